#pragma once

// The designers of record-card formats ("frmFormatosFicheros") and of label formats
// ("frmFormatosEtiquetas"): one window on the shared designer frame, given its family. A format
// is a header (code, description, master file, page or sheet and label measures, three
// pictures) and one grid of items. Its preview and test print run the card or label engines in
// test mode.

#include "printing/disenador/DisenadorFormatos.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace tarnex {

class frmFormatosFicheros : public DisenadorFormatos {
    Q_OBJECT

public:
    // `etiquetas`: the label designer.
    explicit frmFormatosFicheros(bool etiquetas = false, QWidget* padre = nullptr);
    ~frmFormatosFicheros() override;

    bool etiquetas() const { return etiquetas_; }
    QTableWidget* rejilla() const { return gridFormato; }
    // The screen as the save reads it.
    formatos::PantallaFicha pantalla() const;

    // "&V.Previa" and "&Imprimir".
    Q_INVOKABLE void vista_previa();
    Q_INVOKABLE void imprimir() override;

protected:
    formatos::FormatoDocumento formato_de_ventana() const override;
    void muestra_formato(const formatos::FormatoDocumento& f) override;
    QTableWidget* rejilla_de_error(const formatos::ErrorCeldaFormato& e) override;
    QTableWidget* rejilla_visible() const override { return gridFormato; }
    QPushButton* boton_nueva_linea() const override { return btnForNuevo; }
    QPushButton* boton_elimina_linea() const override { return btnForEliminar; }
    void tras_escribir_campo(QTableWidget* g, int fila) override;
    void comFichero_Click() override;
    bool campo_medida(int indice) const override;
    void limpia_todo() override;
    void habilita_todo(bool si) override;
    void imprime_registro() override;

private:
    // The label formats' description length box (`bdCampo25`).
    static constexpr std::size_t CajaLongitudDescripcion = 25;
    void construye_cabecera(QWidget* ficha);
    void construye_botones();
    // The code of the stored format the preview and test print act on, after the save question;
    // none when nothing stored is on screen.
    std::optional<qint32> codigo_para_prueba();

    bool etiquetas_;
    QTableWidget* gridFormato = nullptr;
    QPushButton* btnForNuevo = nullptr;
    QPushButton* btnForEliminar = nullptr;
    QCheckBox* chkTamano = nullptr;
};

// The test samples of a format, every item a run of "X". Record cards: one card written as HTML
// into the program folder and shown as "Vista Previa", or printed on the chosen printer. Labels:
// eight labels laid on the sheet as the format says.
void vista_previa_ficha(qint32 codigo);
void prueba_ficha(qint32 codigo);
void vista_previa_etiquetas(qint32 codigo);
void prueba_etiquetas(qint32 codigo);

}  // namespace tarnex

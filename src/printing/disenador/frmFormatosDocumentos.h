#pragma once

// The designer of document print formats: one format at a time (code, description, kind, page
// measures, images, QR settings, options) with the items of its header, detail and footer bands
// in three grids edited in place; a list tab of every format; commands to add, save, duplicate,
// delete, browse, export and import formats. What it stores and how is decided in
// LogicaFormatos and stored through FormatosDocumentos.

#include "printing/disenador/DisenadorFormatos.h"

#include <QStringList>
#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QTabWidget;

namespace tarnex {

// The designer supplies its header, bands and format commands on the shared designer frame.
class frmFormatosDocumentos : public DisenadorFormatos {
    Q_OBJECT
    Q_PROPERTY(bool ImportacionHecha READ ImportacionHecha WRITE setImportacionHecha)

public:
    // The box of the delivery-note observations text.
    static constexpr int CajaObservacionesAlbaran = 15;

    explicit frmFormatosDocumentos(QWidget* padre = nullptr);
    ~frmFormatosDocumentos() override;

    bool ImportacionHecha() const { return importacion_hecha_; }
    void setImportacionHecha(bool v) { importacion_hecha_ = v; }

    // The format's own commands.
    Q_INVOKABLE void vista_previa();
    Q_INVOKABLE void prueba_impresion();
    // "Exportar Formato" and "Importar Formato".
    Q_INVOKABLE void exportar_formato();
    Q_INVOKABLE void importar_formato();

    // The rows of the band grids.
    void nueva_linea(formatos::Banda b);
    void elimina_linea(formatos::Banda b);

    QTableWidget* rejilla(formatos::Banda b) const;
    // The screen as the save reads it.
    formatos::PantallaFormato pantalla() const;

protected:
    formatos::FormatoDocumento formato_de_ventana() const override;
    void muestra_formato(const formatos::FormatoDocumento& f) override;
    QTableWidget* rejilla_de_error(const formatos::ErrorCeldaFormato& e) override;
    QTableWidget* rejilla_visible() const override;
    QPushButton* boton_nueva_linea() const override;
    QPushButton* boton_elimina_linea() const override;
    void prepara_fila(QTableWidget* g, int fila) override;
    void comFichero_Click() override;
    bool campo_medida(int indice) const override;
    QString clave_ancho(const QTableWidget* g, int columna) const override;
    bool fichero_valido() override;
    void imprime_registro() override;
    void otras_peticiones() override;

private:
    void construye_ficha(QWidget* ficha);
    void construye_botones();
    void tabFichero_Click();
    formatos::Banda banda_visible() const;
    void no_disponible();

    QTabWidget* tabFichero = nullptr;
    std::array<QCheckBox*, formatos::Opciones> chk{};
    QGroupBox* fraQr = nullptr;
    std::array<QTableWidget*, 3> grids{};
    std::array<QPushButton*, 3> btnNuevo{};
    std::array<QPushButton*, 3> btnEliminar{};
    QPushButton* btnImportar = nullptr;
    QPushButton* btnExportar = nullptr;
    bool importacion_hecha_ = false;
};

}  // namespace tarnex

#pragma once

#include "admin/escritorio/Telefonos.h"

#include <QVector>
#include <QWidget>
#include <memory>

class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace Ui {
class frmTelefonos;
}

namespace tarnex {

class ACPRibbon;
class EditorCelda;

// The phone book: the user's contacts in twelve letter tabs, typed straight into the lists. A
// tab's list is stored whole when the user leaves the tab and when the window closes.
class frmTelefonos : public QWidget {
    Q_OBJECT
public:
    explicit frmTelefonos(QWidget* padre = nullptr);
    ~frmTelefonos() override;

    Q_INVOKABLE void salir();
    Q_INVOKABLE void buscar();
    Q_INVOKABLE void importar_telefonos();
    Q_INVOKABLE void nueva_linea();
    Q_INVOKABLE void eliminar_linea(int fila = 0);
    Q_INVOKABLE void enviar_correo();
    Q_INVOKABLE void imprime_telefonos();
    Q_INVOKABLE void exporta_excel();
    Q_INVOKABLE void exporta_word();
    Q_INVOKABLE void exporta_texto();
    Q_INVOKABLE void exporta_web();

    // Copies one master table's names and telephones into the lists and stores the tabs they
    // reached.
    void carga_telefonos_ficheros(const QString& tabla, bool solo_nuevas);
    // The list of a tab as entries (an open editor's text written first, where it may be).
    QVector<FilaTelefono> filas(int pestana);
    int pestana_actual() const;
    QString fichero_exportacion(const QString& extension) const;

    QTabWidget* tabFichero = nullptr;
    QVector<QTableWidget*> gridTelefonos;
    QVector<QPushButton*> btnLinNueva, btnLinEliminar, btnEmail;
    QVector<EditorCelda*> txtEdit;
    QProgressBar* pbImportar = nullptr;
    ACPRibbon* ACPRibbon1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<Ui::frmTelefonos> ui_;
    void inicio_personales();
    void muestra_personales(int pestana);
    bool guarda_personales(int pestana);
    void cambia_pestana(int nueva);
    bool regla_nombre(int pestana, int fila, const QString& texto);
    void pinta_fila(QTableWidget* g, int fila, bool primera);
    QTableWidget* lista() const;
    void cierra_editor(int pestana);
    void pulsa_boton(const QString& rotulo);
    void ordena(int pestana, int columna);

    QVector<bool> leida_;  // a tab whose list could not be read is never stored over its entries
    int anterior_ = 0;
    bool cargada_ = false;
    bool activada_ = false;
    bool cerrada_ = false;
};

}  // namespace tarnex

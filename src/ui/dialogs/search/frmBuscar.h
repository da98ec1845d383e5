#pragma once

// The one search-and-pick dialog over any table of the company: all records, a range of one
// field or a text search, chosen columns, sorting, printing, one key or several back, and
// searches kept by name.

#include "ui/dialogs/search/ConsultaBusqueda.h"

#include <QDialog>
#include <QString>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace Ui {
class frmBuscar;
}

namespace tarnex {

namespace busqueda {
class ModeloRegistros;
}

class frmBuscar : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Tabla MEMBER Tabla)
    Q_PROPERTY(QString Campo1 MEMBER Campo1)
    Q_PROPERTY(QString Campo2 MEMBER Campo2)
    Q_PROPERTY(bool Actualiza MEMBER Actualiza)
    Q_PROPERTY(QString CampoBusqueda MEMBER CampoBusqueda)
    Q_PROPERTY(bool SeleccionMultiple MEMBER SeleccionMultiple)
    Q_PROPERTY(bool NoCompuestos MEMBER NoCompuestos)
    Q_PROPERTY(bool SoloCompuestos MEMBER SoloCompuestos)
    Q_PROPERTY(bool SoloMaterial MEMBER SoloMaterial)
    Q_PROPERTY(bool SoloManodeObra MEMBER SoloManodeObra)
    Q_PROPERTY(QString Resultado1 MEMBER Resultado1)
    Q_PROPERTY(QString Resultado2 MEMBER Resultado2)
    Q_PROPERTY(bool Eleccion MEMBER Eleccion)

public:
    explicit frmBuscar(QWidget* padre = nullptr);
    ~frmBuscar() override;

    QString Tabla, Campo1, Campo2, CampoBusqueda, Resultado1, Resultado2;
    bool Actualiza = false, SeleccionMultiple = false, NoCompuestos = false,
         SoloCompuestos = false, SoloMaterial = false, SoloManodeObra = false, Eleccion = false;

    // The commands of its buttons.
    Q_INVOKABLE void Actualizar();
    Q_INVOKABLE void Seleccionar();
    Q_INVOKABLE void Cancelar();
    Q_INVOKABLE void Imprimir();
    Q_INVOKABLE void GuardarHistorial();

    // The list's rows, for the caller and the tests.
    busqueda::ModeloRegistros* modelo() const { return modelo_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    std::unique_ptr<Ui::frmBuscar> ui_;
    void construye();
    void carga();
    void activa();
    void elige_modo(busqueda::Modo modo, bool foco);
    busqueda::Modo modo() const;
    void ordena(int columna);
    void carga_busqueda_guardada(const QString& nombre);
    void aplica_anchos();
    QString palabra() const;

    bool cargado_ = false;
    bool ventana_activada = false;
    bool definida_ = false;   // the table was found and the window set up

    QTabWidget* tabFichero;
    QRadioButton *optTodos, *optSeleccion, *optBusqueda;
    QButtonGroup* modos_;
    QFrame *frameSeleccion, *frameBusqueda;
    QComboBox *comCampoSeleccion, *comCampoBusqueda, *comOpcionBusqueda;
    QLineEdit *texSeleccion0, *texSeleccion1, *texBusqueda;
    QLabel *etiCampo0, *etiCampo1, *etiCampo2;
    QListWidget *listaCampos, *lvHistorial;
    QCheckBox* chkSoloCompuestos;
    QTableView* lvRegistros;
    QProgressBar* pbBusquedas;
    QPushButton *btnActualizar, *btnHistorial, *btnSeleccionar, *btnCancelar, *btnImprimir;
    busqueda::ModeloRegistros* modelo_;
};

}  // namespace tarnex

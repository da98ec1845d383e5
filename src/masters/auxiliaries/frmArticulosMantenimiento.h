/*
 * Declares a VentanaSencilla window that pairs article filter controls with an editable grid.
 * Pending changes gather in cambios_, an ordered map with one entry per text key, so repeated
 * edits under the same key share a CambiosArticulo. The form belongs to ui_, while the control
 * members are plain pointers.
 */
#pragma once

// Quick maintenance of the description, stock and first price of many articles in one grid.

#include "masters/auxiliaries/MantenimientoArticulos.h"

#include "masters/pricing/VentanaSencilla.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace Ui {
class frmArticulosMantenimiento;
}

namespace tarnex {

class EditorCelda;

class frmArticulosMantenimiento : public VentanaSencilla {
    Q_OBJECT
public:
    explicit frmArticulosMantenimiento(QWidget* padre = nullptr);
    // Has to be defined where Ui::frmArticulosMantenimiento is a complete type, because ui_
    // deletes it and this header only forward-declares it.
    ~frmArticulosMantenimiento() override;

    // Q_INVOKABLE lets these commands be called by name through Qt's meta-object system, so a
    // rename can break such a call without a compile error.
    Q_INVOKABLE void limpia_todo();
    Q_INVOKABLE void limpia_pestana_general();
    Q_INVOKABLE void carga_rejilla();
    Q_INVOKABLE void comando_guardar();
    Q_INVOKABLE void comando_cancelar();
    Q_INVOKABLE void comando_salir();

    QTableWidget* rejilla() const { return gridArticulos; }
    EditorCelda* editor() const { return txtEdit; }

protected:
    void inicializa() override;
    bool centra_en_principal() const override { return false; }
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    FiltroArticulos filtro() const;
    bool pregunta_guardar();
    bool escribe();
    void elige(int opcion);
    void recalcula(int fila, int columna);
    QString celda(int f, int c) const;
    void pon_celda(int f, int c, const QString& t);

    std::map<QString, CambiosArticulo> cambios_;
    std::unique_ptr<Ui::frmArticulosMantenimiento> ui_;
    QRadioButton *optTodos, *optSeleccion, *optBusqueda;
    QRadioButton *optBusEmpieza, *optBusContiene, *optBusTermina;
    QGroupBox *frameSeleccion, *frameBusqueda;
    QComboBox *comCampoSeleccion, *comCampoBusqueda;
    QLineEdit *texSeleccion0, *texSeleccion1, *texBusqueda;
    QTableWidget* gridArticulos;
    EditorCelda* txtEdit;
};

}  // namespace tarnex

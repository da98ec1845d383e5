#pragma once

// Quick maintenance of the description, stock and first price of many articles in one grid.

#include "masters/auxiliaries/MantenimientoArticulos.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace tarnex {

class ACPRibbon;
class EditorCelda;

class frmArticulosMantenimiento : public QWidget {
    Q_OBJECT
public:
    explicit frmArticulosMantenimiento(QWidget* padre = nullptr);

    Q_INVOKABLE void limpia_todo();
    Q_INVOKABLE void limpia_pestana_general();
    Q_INVOKABLE void carga_rejilla();
    Q_INVOKABLE void comando_guardar();
    Q_INVOKABLE void comando_cancelar();
    Q_INVOKABLE void comando_salir();

    bool modificado() const { return modificado_; }
    QTableWidget* rejilla() const { return gridArticulos; }
    EditorCelda* editor() const { return txtEdit; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    FiltroArticulos filtro() const;
    bool pregunta_guardar();
    bool escribe();
    void marca_sin_cambios();
    void marca_modificado();
    void elige(int opcion);
    void recalcula(int fila, int columna);
    QString celda(int f, int c) const;
    void pon_celda(int f, int c, const QString& t);

    bool cargado_ = false, carga_correcta_ = false, modificado_ = false, cerrando_ = false;
    std::map<QString, CambiosArticulo> cambios_;
    ACPRibbon* ACPRibbon1;
    QRadioButton *optTodos, *optSeleccion, *optBusqueda;
    QRadioButton *optBusEmpieza, *optBusContiene, *optBusTermina;
    QGroupBox *frameSeleccion, *frameBusqueda;
    QComboBox *comCampoSeleccion, *comCampoBusqueda;
    QLineEdit *texSeleccion0, *texSeleccion1, *texBusqueda;
    QTableWidget* gridArticulos;
    EditorCelda* txtEdit;
};

}  // namespace tarnex

#pragma once

// The composition of one composite article: its components with quantity, price and discount,
// the cost and amount of each line and the totals, saved as a whole (right "C43") in one
// transaction. No command opens it: a caller sets `ArticuloPadre` and `DescripcionPadre`.

#include <QString>
#include <memory>
#include "masters/pricing/VentanaSencilla.h"

class QComboBox;
class QLabel;
class QTableWidget;
class QToolButton;

namespace Ui {
class frmArticulosCompuestos;
}

namespace tarnex {

class EditorCelda;

class frmArticulosCompuestos : public VentanaSencilla {
    Q_OBJECT
    Q_PROPERTY(QString ArticuloPadre MEMBER ArticuloPadre)
    Q_PROPERTY(QString DescripcionPadre MEMBER DescripcionPadre)

public:
    explicit frmArticulosCompuestos(QWidget* padre = nullptr);
    ~frmArticulosCompuestos() override;

    QString ArticuloPadre, DescripcionPadre;

    Q_INVOKABLE void limpia_todo();
    Q_INVOKABLE void limpia_pestana_general();
    Q_INVOKABLE void comando_guardar();
    Q_INVOKABLE void comando_cancelar();
    Q_INVOKABLE void comando_salir();
    Q_INVOKABLE void imprimir();
    Q_INVOKABLE void componente_nuevo();
    Q_INVOKABLE void componente_eliminar();
    Q_INVOKABLE void ajusta_precio();
    // Asks a quantity for the current line (F9).
    void pide_cantidad();

    QTableWidget* rejilla() const { return gridArticulos; }
    EditorCelda* editor() const { return txtEdit; }

protected:
    void inicializa() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carga_composicion();
    bool guarda();
    bool pregunta_guardar();
    void calcula_totales();
    bool comprueba_referencia(int fila, const QString& referencia);
    void busca_componentes();
    QString celda(int f, int c) const;
    void pon_celda(int f, int c, const QString& t);

    std::unique_ptr<Ui::frmArticulosCompuestos> ui_;
    QLabel *etiNombre0, *etiNombre1, *etiNombre2, *etiNombre7, *etiNombre8, *etiEuro7;
    QTableWidget* gridArticulos;
    EditorCelda* txtEdit;
    QToolButton *btnArtNuevo, *btnArtEliminar;
    QComboBox* comPVP;
};

}  // namespace tarnex

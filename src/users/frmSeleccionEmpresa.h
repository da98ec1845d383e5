#pragma once

#include "users/SeleccionEmpresa.h"

#include <QDialog>
#include <vector>

class QTreeView;
class QToolButton;

namespace tarnex {
class ModeloTextos;
class TamletButton;
}

namespace tarnex {

// The company selection window: opens the chosen company, or in delete mode (`modelo` 1)
// retires its file.
class frmSeleccionEmpresa : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int modelo READ modelo WRITE setModelo)
public:
    explicit frmSeleccionEmpresa(QWidget* padre = nullptr);

    int modelo() const { return modelo_; }
    void setModelo(int m);

    Q_INVOKABLE void lvEmpresas_DblClick();
    Q_INVOKABLE void s_Click(int indice);
    Q_INVOKABLE void chequea_recibospagos_dia();
    // "Nueva Empresa": a company from the template under the first free code, opened at once.
    Q_INVOKABLE void btnNuevaEmpresa_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void carga();
    int modelo_ = 0;
    int recorte_ = 0;   // what a low screen took from the list's height, in pixels
    TamletButton* nueva_ = nullptr;
    QTreeView* lista_ = nullptr;
    ModeloTextos* modelo_lista_ = nullptr;
    TamletButton* salir_ = nullptr;
    std::vector<FilaEmpresa> filas_;
};

}  // namespace tarnex

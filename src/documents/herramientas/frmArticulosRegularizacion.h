#pragma once

// Counted stock: the articles with the stock their documents explain beside the stored one; the
// user types the count or takes the computed figure, then saves.

#include "documents/herramientas/RegularizacionStock.h"

#include <memory>
#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace Ui {
class frmArticulosRegularizacion;
}

namespace tarnex {

class ACPRibbon;
class EditorStock;

class frmArticulosRegularizacion : public QWidget {
    Q_OBJECT
public:
    explicit frmArticulosRegularizacion(QWidget* parent = nullptr);
    ~frmArticulosRegularizacion() override;

    Q_INVOKABLE void carga_stocks();
    Q_INVOKABLE void limpia_todo();
    Q_INVOKABLE void procesar();
    // True when nothing is left to save.
    Q_INVOKABLE bool guardar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void salir() { close(); }
    bool modificado() const { return modificado_; }
    ACPRibbon* ribbon() const { return ACPRibbon1; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void marca(bool modificado);
    // A value still open in the cell editor goes into the grid.
    void confirma_edicion();
    FiltroStock filtro() const;
    std::vector<FilaStock> filas() const;
    void opcion(int cual);

    std::unique_ptr<Ui::frmArticulosRegularizacion> ui;
    ACPRibbon* ACPRibbon1 = nullptr;
    EditorStock* editor_ = nullptr;
    bool modificado_ = false;
    bool llenando_ = false;
};

}  // namespace tarnex

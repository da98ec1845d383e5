#pragma once

// Import from another company: the source chosen with "Examinar ..." (a company of a work folder,
// or in print-format mode a ".FID" file), the masters and print formats of the tab "Ficheros",
// and the carry-over of pending items of the tab "Pagos y Cobros Pendientes".
// `frmImportacionDatos2` is the print designer's modal presentation of the same window.

#include <memory>
#include <QWidget>

namespace Ui {
class frmImportacionDatos;
}

namespace tarnex {

class frmImportacionDatos : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int modelo READ modelo WRITE setModelo)

public:
    explicit frmImportacionDatos(QWidget* parent = nullptr);
    ~frmImportacionDatos() override;

    int modelo() const { return modelo_; }
    void setModelo(int v) { modelo_ = v; }

    Q_INVOKABLE void actualiza_emp_origen();
    Q_INVOKABLE void btnExaminar_Click();
    Q_INVOKABLE void btnProcesar_Click();
    Q_INVOKABLE void cmdComenzar_Click();
    Q_INVOKABLE void btnCerrar_Click();
    void comFichero_Click();

    Ui::frmImportacionDatos* controles() const { return ui.get(); }

protected:
    struct Modal {};
    frmImportacionDatos(Modal, QWidget* parent);

    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void monta();
    void inicializa_formulario();
    bool formatos() const { return modelo_ == 100; }
    void progreso(int valor);

    std::unique_ptr<Ui::frmImportacionDatos> ui;
    int modelo_ = 0;
    bool cargada_ = false;
    const bool modal_;
};

class frmImportacionDatos2 : public frmImportacionDatos {
    Q_OBJECT

public:
    explicit frmImportacionDatos2(QWidget* parent = nullptr);
};

}  // namespace tarnex

#pragma once

// Sales documents of one kind and a number range copied from another company, header and lines;
// numbers the open company has already are left alone.

#include <memory>
#include <QWidget>

namespace Ui {
class frmImportacionDocumentos;
}

namespace tarnex {

class frmImportacionDocumentos : public QWidget {
    Q_OBJECT

public:
    explicit frmImportacionDocumentos(QWidget* parent = nullptr);
    ~frmImportacionDocumentos() override;

    Q_INVOKABLE void actualiza_emp_origen();
    Q_INVOKABLE void btnExaminar_Click();
    Q_INVOKABLE void btnProcesar_Click();
    Q_INVOKABLE void btnCerrar_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void inicializa_formulario();

    std::unique_ptr<Ui::frmImportacionDocumentos> ui;
    bool cargada_ = false;
};

}  // namespace tarnex

#pragma once

#include <memory>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace Ui {
class frmGestorDatos;
}

namespace tarnex {

class ACPRibbon;
class ModeloTextos;

// The company database files of the program folder: repair or conversion of one with a logged
// run, its contents in the SQL viewer, a new company, the settings folder and a direct command.
class frmGestorDatos : public QWidget {
    Q_OBJECT
public:
    explicit frmGestorDatos(QWidget* padre = nullptr);
    ~frmGestorDatos() override;

    Q_INVOKABLE void reparar();
    Q_INVOKABLE void ver_contenido();
    Q_INVOKABLE void crear_base();
    Q_INVOKABLE void instalar_libreria();
    Q_INVOKABLE void ver_registro();
    Q_INVOKABLE void ejecutar();
    Q_INVOKABLE void salir();

    // Refills the list; the open company's row is selected. With `panel`, under the waiting
    // panel.
    void carga_lista_empresas(bool panel = true);
    // The waiting panel over the window, with the operation's text, and the wait pointer.
    void muestra_panel_mensaje(const QString& texto);
    void oculta_panel_mensaje();

    QLineEdit* texComando = nullptr;
    QPushButton* btnEjecutar = nullptr;
    QTreeView* lvEmpresas = nullptr;
    QTreeView* lvLOG = nullptr;
    QPushButton *btnReparar = nullptr, *btnVer = nullptr, *btnCrear = nullptr, *btnLibreria = nullptr,
                *btnRegedit = nullptr;
    QFrame* picMensaje = nullptr;
    QLabel* Label1 = nullptr;
    ACPRibbon* ACPRibbon1 = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool es_supervisor() const;
    void centra_panel();
    void anchos_columnas();

    std::unique_ptr<Ui::frmGestorDatos> ui;
    ModeloTextos* empresas_ = nullptr;  // the company files, as lvEmpresas shows them
    ModeloTextos* log_ = nullptr;       // the steps of the last run, as lvLOG shows them
    bool ocupada_ = false;  // a repair or a refill is running
    bool centrada_ = false;
    bool cargada_ = false;
};

}  // namespace tarnex

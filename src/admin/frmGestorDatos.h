#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tarnex {

// The company database files of the program folder: repair or conversion of one with a logged
// run, its contents in the SQL viewer, a new company, the settings folder and a direct command.
class frmGestorDatos : public QWidget {
    Q_OBJECT
public:
    explicit frmGestorDatos(QWidget* padre = nullptr);

    Q_INVOKABLE void reparar();
    Q_INVOKABLE void ver_contenido();
    Q_INVOKABLE void crear_base();
    Q_INVOKABLE void instalar_libreria();
    Q_INVOKABLE void ver_registro();
    Q_INVOKABLE void ejecutar();
    Q_INVOKABLE void salir();

    // Refills the list; the open company's row is selected.
    void carga_lista_empresas();

    QLineEdit* texComando = nullptr;
    QPushButton* btnEjecutar = nullptr;
    QTreeWidget* lvEmpresas = nullptr;
    QTreeWidget* lvLOG = nullptr;
    QPushButton *btnReparar = nullptr, *btnVer = nullptr, *btnCrear = nullptr, *btnLibreria = nullptr,
                *btnRegedit = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool es_supervisor() const;
};

}  // namespace tarnex

#pragma once

// Turns a warehouse text file into purchase documents and stock. The marks, codes and separator
// are per-user settings, read at load and written at close. Both windows import off the
// interface thread under the progress panel, which stops the run before a line.

#include "exchange/almacen/ImportacionAlmacen.h"

#include <memory>
#include <QWidget>



namespace Ui {
class FrmImportarAlmacen;
class FrmImportarAgua;
}

namespace tarnex {

class FrmImportarAlmacen : public QWidget {
    Q_OBJECT

public:
    explicit FrmImportarAlmacen(QWidget* parent = nullptr);
    ~FrmImportarAlmacen() override;

    Q_INVOKABLE void CmdAbrirFichero_Click();
    Q_INVOKABLE void CmdProceso_Click();

    // The settings as the boxes show them now.
    OpcionesAlmacen opciones() const;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    std::unique_ptr<Ui::FrmImportarAlmacen> ui;
    QString fichero_;
};

// Dispenser card readings into sales delivery notes; the same file choice and run, no settings.
class FrmImportarAgua : public QWidget {
    Q_OBJECT

public:
    explicit FrmImportarAgua(QWidget* parent = nullptr);
    ~FrmImportarAgua() override;

    Q_INVOKABLE void CmdAbrirFichero_Click();
    Q_INVOKABLE void CmdProceso_Click();

private:
    std::unique_ptr<Ui::FrmImportarAgua> ui;
    QString fichero_;
};

}  // namespace tarnex

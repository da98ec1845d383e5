#pragma once

// Master records from a spreadsheet: the workbook and its sheet shown in a preview, the target
// table and the mapping of its fields to the sheet's columns, the options, and "Procesar".

#include "exchange/importaciones/LibroHojas.h"

#include <memory>
#include <QWidget>

class QPlainTextEdit;

namespace Ui {
class frmImportarExternos;
}

namespace tarnex {

class ModeloHoja;

class frmImportarExternos : public QWidget {
    Q_OBJECT

public:
    explicit frmImportarExternos(QWidget* parent = nullptr);
    ~frmImportarExternos() override;

    Q_INVOKABLE void btnExaminar_Click();
    Q_INVOKABLE void btnProcesar_Click();
    Q_INVOKABLE void btnCerrar_Click();
    void carga_fichero_origen(const QString& fichero, const QString& hoja);
    void comFichero_Click();
    // The mapping of a field (empty: none).
    QString columna_de(const QString& campo) const;
    void asigna(const QString& campo, const QString& columna);
    // The choices of the column editor.
    QStringList columnas() const { return columnas_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void inicializa_formulario();
    void coloca_errores();

    std::unique_ptr<Ui::frmImportarExternos> ui;
    ModeloHoja* modelo_;
    CeldasSinValor sin_valor_;  // of the sheet shown
    QPlainTextEdit* t;
    QStringList columnas_;
    bool cargada_ = false;
};

}  // namespace tarnex

#pragma once

// The windows of the issued records: the invoice series master, the user access log, the stored
// versions of documents with their viewer, and the operations log with its seal check.

#include "masters/common/VentanaMaestro.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeView;

namespace tarnex {

class ModeloTextos;

void registra_ventanas_registros();

class frmSerieFacturas : public VentanaMaestro {
    Q_OBJECT
public:
    explicit frmSerieFacturas(QWidget* padre = nullptr);
    QLineEdit* txtSerie = nullptr;
    QLineEdit* txtDescripcion = nullptr;
    QComboBox* cboDocumento = nullptr;
    QCheckBox* chkPredeterminada = nullptr;
    QCheckBox* chkRectificativas = nullptr;  // the series rectifying invoices are proposed

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void limpia_todo() override;
    void habilita_todo(bool activo) override;
    void valores_nuevos() override;
    QLineEdit* campo_codigo() const override { return txtSerie; }
    QString nombre_en_pantalla() const override;
    bool comprueba_obligatorios(bool duplicando) override;
    QWidget* foco_registro() const override;
    QString codigo_propuesto() override { return {}; }
    void guarda_adicional(BaseDatos& bd, const QString& codigo, const QString& origen) override;
};

// Filters and a list, shared by the log windows.
class VentanaHistorico : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    QTreeView* lista() const { return lista_; }
    ModeloTextos* filas() const { return modelo_; }
    // The date filters; none in a log without dates.
    QDateEdit* desde = nullptr;
    QDateEdit* hasta = nullptr;
    Q_INVOKABLE virtual void carga() = 0;

protected:
    QTreeView* lista_ = nullptr;
    ModeloTextos* modelo_ = nullptr;
    QStringList cabeceras_;
    // The form's list with these columns, its date filters and its exit button.
    void prepara(QTreeView* lista, const QStringList& cabeceras, QDateEdit* desde, QDateEdit* hasta,
                 QPushButton* salir);
    // The rows the filters gave.
    void llena(std::vector<QStringList> filas);
    QDate fecha_desde() const;
    QDate fecha_hasta() const;
};

class FrmHistoricoEntrada : public VentanaHistorico {
    Q_OBJECT
public:
    explicit FrmHistoricoEntrada(QWidget* padre = nullptr);
    QLineEdit* txtUsuario = nullptr;
    void carga() override;
};

class FrmHistoricoLey : public VentanaHistorico {
    Q_OBJECT
public:
    explicit FrmHistoricoLey(QWidget* padre = nullptr);
    QComboBox* cboTipo = nullptr;
    QSpinBox* txtNumero = nullptr;
    void carga() override;
    // The viewer of the version on that row, shown modally.
    void abre_version(int fila);
    // The stored version a row lists (0 when none).
    int version(int fila) const;

private:
    std::vector<int> ids_;  // beside the rows
};

class frmHistoricoLeyVisor : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int NumDocumento READ NumDocumento WRITE setNumDocumento)
public:
    explicit frmHistoricoLeyVisor(QWidget* padre = nullptr);
    int NumDocumento() const { return id_; }
    void setNumDocumento(int id);
    QTreeView* cabecera() const { return cabecera_; }
    QTreeView* lineas() const { return lineas_; }

private:
    int id_ = 0;
    QTreeView* cabecera_ = nullptr;
    QTreeView* lineas_ = nullptr;
    ModeloTextos* campos_ = nullptr;  // the header's fields, as lvCabecera shows them
    ModeloTextos* filas_ = nullptr;   // the lines, as lvLineas shows them
};

class historicoHash : public VentanaHistorico {
    Q_OBJECT
public:
    explicit historicoHash(QWidget* padre = nullptr);
    QCheckBox* chkModificadas = nullptr;
    void carga() override;
};

}  // namespace tarnex

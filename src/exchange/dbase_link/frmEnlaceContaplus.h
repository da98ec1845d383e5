#pragma once

// The accounting link windows: the link's accounts (kept in the settings section "ContaPlus",
// shared by both windows), the kind of document and the number range to export, what each end of
// the range designates, and "&Procesar", the export run. `frmEnlaceContabilidad` is the second
// link's window: no payment-method row, no search hint, the window's colours.

#include <memory>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace Ui {
class frmEnlaceContaplus;
}

namespace tarnex {

struct PeticionEnlace;

class frmEnlaceContaplus : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int CreandoAlta MEMBER CreandoAlta)

public:
    explicit frmEnlaceContaplus(QWidget* parent = nullptr);
    ~frmEnlaceContaplus() override;

    Q_INVOKABLE void btnProcesar_Click();
    Q_INVOKABLE void btnSalir_Click();
    void btnAbrir_Click();
    void btnBuscar_Click(int indice);

    void carga_cuentas();
    void guarda_cuentas();
    void limpia_panel_fichero();

    // Fields 0 to 12 (`bdCampo`), their labels and the description labels 10 to 12.
    QLineEdit* campo(int indice) const;
    QLabel* etiqueta_nombre(int indice) const;
    QComboBox* tipos() const;
    // The first panel of the status bar.
    QString texto_panel() const;
    // The request the run gets from the fields.
    PeticionEnlace peticion() const;

    int CreandoAlta = 0;

protected:
    // The second link's window.
    struct Contabilidad {};
    frmEnlaceContaplus(Contabilidad, QWidget* parent);

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void monta();
    void comFichero_Click();
    void entra_campo(int indice);
    void sale_campo(int indice);
    bool tecla_ventana(QKeyEvent* evento);
    QString descripcion_numero(const QString& numero) const;
    int indice_de(const QObject* objeto) const;

    std::unique_ptr<Ui::frmEnlaceContaplus> ui;
    // The boxes by the number in their names (`bdCampo7`).
    enum Campo : int {
        Carpeta = 0,
        CuentaClientes = 1,
        CuentaProveedores = 2,
        IvaRepercutido = 3,
        IvaSoportado = 4,
        Recargo = 5,
        Nivel = 6,
        SubcuentaVentas = 7,
        SubcuentaCompras = 8,
        SubcuentaTesoreria = 9,
        Desde = 10,
        Hasta = 11,
        FormaPago = 12,
        Campos = 13
    };
    QLineEdit* campos_[Campos]{};
    QLabel* panel_ = nullptr;
    QTimer* timerBuscar = nullptr;
    const bool contabilidad_;
    bool cargada_ = false;
    bool mostrada_ = false;
};

class frmEnlaceContabilidad : public frmEnlaceContaplus {
    Q_OBJECT
public:
    explicit frmEnlaceContabilidad(QWidget* parent = nullptr);
};

}  // namespace tarnex

#pragma once

// Successive discounts: the document windows open it on F4 in the prompt-payment discount field
// and put Resultado1, the equivalent percentage, into that field when Eleccion is true.

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;

namespace Ui {
class frmDescuentosSucesivos;
}

namespace tarnex {

class frmDescuentosSucesivos : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Bruto MEMBER Bruto)
    Q_PROPERTY(QString Lineales MEMBER Lineales)
    Q_PROPERTY(QString Resultado1 READ resultado1)
    Q_PROPERTY(bool Eleccion READ eleccion)

public:
    explicit frmDescuentosSucesivos(QWidget* padre = nullptr);
    ~frmDescuentosSucesivos() override;

    QString Bruto, Lineales;
    QString resultado1() const { return Resultado1; }
    bool eleccion() const { return Eleccion; }

    Q_INVOKABLE void Aceptar();
    Q_INVOKABLE void Cancelar();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void inicializa_formulario();
    void calcula_descuentos();
    void sale_de_campo(QLineEdit* campo);

    QString Resultado1;
    bool Eleccion = false;
    bool cargado_ = false;

    std::unique_ptr<Ui::frmDescuentosSucesivos> ui_;
    // The five discounts typed, and the amount after each, by the number in their names.
    static constexpr std::size_t PrimerDescuento = 1, Descuentos = 5;
    // The amounts shown beside them.
    static constexpr std::size_t ImporteBruto = 10, ImporteLineales = 11, ImporteSuma = 12;
    std::array<QLineEdit*, 6> bdCampo{};        // 1 to 5
    std::array<QLabel*, 13> etiImportes{};      // 1 to 5, 10 to 12
    QToolButton *btnAceptar, *btnCancelar;
};

}  // namespace tarnex

#pragma once

// The label printing window. With `Tabla` "Recibos de Clientes" it is the direct-debit disk
// window: a range of client receipts into the bank file of norm 19.

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarnex {

class frmEtiquetas : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Tabla READ Tabla WRITE setTabla)

public:
    explicit frmEtiquetas(QWidget* parent = nullptr);

    QString Tabla() const { return tabla_; }
    void setTabla(const QString& t);

    Q_INVOKABLE void btnImprimir_Click();
    Q_INVOKABLE void btnAbrir_Click();

    QLineEdit* campo(int i) const;
    QLineEdit* TxtFecha = nullptr;
    QComboBox* comEstado = nullptr;
    QRadioButton* opt163 = nullptr;
    QRadioButton* opt164 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QString tabla_;
    QLineEdit* desde_ = nullptr;
    QLineEdit* hasta_ = nullptr;
    QLineEdit* carpeta_ = nullptr;
    QLabel* eti_desde_ = nullptr;
    QLabel* eti_hasta_ = nullptr;
    QLabel* moneda_ = nullptr;
    QPushButton* btnImprimir = nullptr;
};

// Registers the window by name.
void registra_ventana_etiquetas();

}  // namespace tarnex

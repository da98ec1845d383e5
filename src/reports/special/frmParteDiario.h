#pragma once

// The sales summary window: the day's, month's and year's budgets, orders, delivery notes and
// invoices of a date, written to a workbook, printed or mailed.

#include <memory>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QTableWidget;

namespace Ui {
class frmParteDiario;
}

namespace tarnex::informes {

class frmParteDiario : public QWidget {
    Q_OBJECT
public:
    explicit frmParteDiario(QWidget* parent = nullptr);
    ~frmParteDiario() override;

    Q_INVOKABLE void cmdMostrar_Click();
    Q_INVOKABLE void btnExcel_Click();
    Q_INVOKABLE void btnEnviarCorreo_Click();
    Q_INVOKABLE void btnImprimir_Click();

    // "1.234,50", with `porcentaje` "-3,20%".
    Q_INVOKABLE QString Formato(double valor, bool porcentaje) const;

    QStringList TiposDocumento;   // kind names by box index; 3 is empty
    QTableWidget* gridListados = nullptr;
    // The workbook of "&Excel" and "&E-mail" in the program folder.
    static QString ruta_libro();
    bool exporta_parte_excel(const QString& ruta);

private:
    void carga_rejilla_parte();
    QLineEdit* caja(const QString& columna, const QString& periodo, int indice) const;
    void pinta_porcentajes(int indice);
    std::unique_ptr<Ui::frmParteDiario> ui;
    bool ocupado_ = false;
};

}  // namespace tarnex::informes

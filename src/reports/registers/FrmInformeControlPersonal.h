#pragma once

// The time clock report: the events of a date range, for one employee and one action or all, with
// the hours of each entry and exit pair and their total; printed or written to a spreadsheet.

#include <memory>
#include <QWidget>

namespace Ui {
class FrmInformeControlPersonal;
}

namespace tarnex::informes {

class RejillaInforme;

class FrmInformeControlPersonal : public QWidget {
    Q_OBJECT
public:
    explicit FrmInformeControlPersonal(QWidget* parent = nullptr);
    ~FrmInformeControlPersonal() override;

    Q_INVOKABLE void CargarConsulta();
    Q_INVOKABLE void imprime();
    Q_INVOKABLE void exporta();
    RejillaInforme* rejilla() const;

private:
    void lee_consulta();
    std::unique_ptr<Ui::FrmInformeControlPersonal> ui;
    bool cargando_ = true;
    bool ocupado_ = false;
    bool otra_vez_ = false;
};

}  // namespace tarnex::informes

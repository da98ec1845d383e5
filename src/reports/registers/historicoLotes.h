#pragma once

// Lot traceability of one article: stock by lot, sales, purchases and their rectifying invoices.

#include "reports/comun/VentanaInforme.h"

#include <memory>

namespace Ui {
class historicoLotes;
}

namespace tarnex::informes {

class RejillaInforme;

class historicoLotes : public VentanaInforme {
    Q_OBJECT
public:
    explicit historicoLotes(QWidget* parent = nullptr);
    ~historicoLotes() override;

    Q_INVOKABLE void Cargar_Consulta();
    Q_INVOKABLE void imprime();
    Q_INVOKABLE void exporta_excel();
    RejillaInforme* rejilla() const;

protected:
    bool prepara() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::historicoLotes> ui;
};

}  // namespace tarnex::informes

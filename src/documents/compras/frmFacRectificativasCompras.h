#pragma once

// The window of purchase rectifying invoices: the purchase invoice window on its one kind, with
// the invoice's payments, writer and delete (the rectifying invoice's payments kept apart by the
// core), without the copy into a rectifying invoice; it names the invoice it credits ("24/00003",
// or its digits), as a client's credit does, so that its payments settle that invoice's.

#include "documents/compras/frmFacCompras.h"

#include <memory>

namespace Ui {
class frmFacRectificativasCompras;
}

namespace tarnex {

class frmFacRectificativasCompras : public frmFacCompras {
    Q_OBJECT

public:
    explicit frmFacRectificativasCompras(QWidget* parent = nullptr);
    ~frmFacRectificativasCompras() override;

protected:
    bool acepta_tipo(const QString& tipo) const override;
    void cabecera_propia(Ui::FichaCompras& ficha) override;
    std::vector<BotonDocumento> botones_propios() override;
    // Printing a rectifying invoice that is not saved yet says "ningun".
    QString mensaje_no_activa() const override;

private:
    std::unique_ptr<Ui::frmFacRectificativasCompras> ui_rect_;
};

void registra_ventana_fac_rectificativas_compras();

}  // namespace tarnex

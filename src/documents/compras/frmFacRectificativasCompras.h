#pragma once

// The window of purchase rectifying invoices: the purchase invoice window on its one kind, with
// the invoice's payments, writer and delete (the rectifying invoice's payments kept apart by the
// core), without the copy into a rectifying invoice.

#include "documents/compras/frmFacCompras.h"

namespace tarnex {

class frmFacRectificativasCompras : public frmFacCompras {
    Q_OBJECT

public:
    explicit frmFacRectificativasCompras(QWidget* parent = nullptr);

protected:
    bool acepta_tipo(const QString& tipo) const override;
    std::vector<BotonDocumento> botones_propios() override;
    // Printing a rectifying invoice that is not saved yet says "ningun".
    QString mensaje_no_activa() const override;
};

void registra_ventana_fac_rectificativas_compras();

}  // namespace tarnex

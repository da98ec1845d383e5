#pragma once

// Sales or purchase lines article by article with their lot and expiry date, per article
// subtotals (or only them, or none) and the overall sums.

#include "reports/lineas/VentanaLineas.h"

namespace tarnex::informes {

class frmSeleccionLote : public VentanaLineas {
    Q_OBJECT
    Q_PROPERTY(QString tipo MEMBER tipo_)
    Q_PROPERTY(QString modelo MEMBER modelo_)
public:
    explicit frmSeleccionLote(QWidget* parent = nullptr);

protected:
    bool prepara() override;
    PerfilLineas perfil(const CriteriosLineas& c) const override;
    QString nombre_salida() const override { return QStringLiteral("detalle_ventas"); }
    QString titulo_impresion() const override;
    std::optional<Busqueda> busqueda(int fila) const override;

private:
    bool ventas() const { return tipo_ == QLatin1String("Ventas"); }
    QString tipo_, modelo_;
};

}  // namespace tarnex::informes

#pragma once

// The purchase lines charged to each work, with the work's subtotal, the sums and the count of
// listed lines; a supplier range, a work range and a date range; "Solo Subtotales".

#include "reports/lineas/VentanaLineas.h"

namespace tarnex::informes {

class frmSeleccionObras : public VentanaLineas {
    Q_OBJECT
    Q_PROPERTY(QString tipo MEMBER tipo_)
    Q_PROPERTY(QString modelo MEMBER modelo_)
    Q_PROPERTY(QString clase MEMBER clase_)
    Q_PROPERTY(QString EntradaCliente MEMBER entrada_cliente_)
    Q_PROPERTY(QString EntradaArticulo MEMBER entrada_articulo_)
public:
    explicit frmSeleccionObras(QWidget* parent = nullptr);

protected:
    bool prepara() override;
    PerfilLineas perfil(const CriteriosLineas& c) const override;
    QString nombre_salida() const override { return QStringLiteral("seleccion_obras"); }
    std::optional<Busqueda> busqueda(int fila) const override;

private:
    bool ventas() const { return tipo_ == QLatin1String("Ventas"); }
    QString tipo_, modelo_, clase_, entrada_cliente_, entrada_articulo_;
};

}  // namespace tarnex::informes

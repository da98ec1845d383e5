#pragma once

// Sales or purchase lines by article (or family, or work) or, with "Recuento por Clientes", by
// party; the customer-order mode adds the served and pending quantities. Column widths are the
// user's, kept in the settings.

#include "reports/lineas/VentanaLineas.h"

namespace tarnex::informes {

class frmSeleccionVentas : public VentanaLineas {
    Q_OBJECT
    Q_PROPERTY(QString tipo MEMBER tipo_)
    Q_PROPERTY(QString modelo MEMBER modelo_)
    Q_PROPERTY(QString clase MEMBER clase_)
    Q_PROPERTY(QString EntradaCliente MEMBER entrada_cliente_)
    Q_PROPERTY(QString EntradaArticulo MEMBER entrada_articulo_)
public:
    explicit frmSeleccionVentas(QWidget* parent = nullptr);

    // The width of a column from its setting: the default when it is empty, not a whole number
    // or too narrow to see.
    static double ancho_columna(int columna, double defecto);

protected:
    bool prepara() override;
    PerfilLineas perfil(const CriteriosLineas& c) const override;
    QString nombre_salida() const override { return QStringLiteral("seleccion_ventas"); }
    QString titulo_impresion() const override { return QStringLiteral("Selección de ") + tipo_; }
    std::optional<Busqueda> busqueda(int fila) const override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool ventas() const { return tipo_ == QLatin1String("Ventas"); }
    bool modo_obra() const { return !clase_.isEmpty() && clase_ != QLatin1String("Pedidos"); }
    QString tipo_, modelo_, clase_, entrada_cliente_, entrada_articulo_;
    int columnas_sigaus_ = 0;
    // Widths as read, and in pixels: a column the user left alone keeps its width exactly.
    std::vector<std::pair<double, int>> anchos_;
};

}  // namespace tarnex::informes

#pragma once

// The purchase core's tests: the documents company with a supplier paying at 30 and 60 days, the
// tax types, an article, and helpers that build the purchase window's screen and read back the
// tables a purchase touches.

#include "../EmpresaDocumentos.h"
#include "documents/compras/DocumentosCompras.h"

#include <QStringList>
#include <QVariant>

namespace tarnex::pruebas {

class PruebaCompras : public PruebaDocumentos {
protected:
    void SetUp() override;

    // Sets an option of section "Opciones".
    static void opcion(const QString& clave, const QString& valor);
    // An article with stock and average price; `otros` are further columns.
    void articulo(const QString& codigo, double stock, double medio,
                  std::initializer_list<std::pair<QString, QVariant>> otros = {});
    static LineaCompra linea(const QString& articulo, double cantidad, double precio, double descuento = 0,
                             double iva = 21);
    // Document `serie`/`contador` of `tipo` of supplier 7 dated 10-01-2025, the supplier's number
    // "F-118", payment method 3, storing the payments it brings (none unless the test adds them).
    static Documento compra(qint32 serie, qint32 contador, std::vector<LineaCompra> lineas,
                            const QString& tipo = documentos::FacturasCompra);

    QVariant valor(const QString& sql, const QVariantList& p = {});
    double articulo_campo(const QString& codigo, const QString& campo);
    // Every row of the tables a purchase save, delete or copy touches, as text: to compare a
    // before with an after.
    QString foto();
    QString ultima_linea_log() const;
};

}  // namespace tarnex::pruebas

#include "documents/conversion/ConversionDocumentos.h"

#include "core/base/ErrorTarnex.h"

namespace tarnex {

const QStringList& tipos_conversion() {
    static const QStringList t = {
        QStringLiteral("Presupuestos de Venta"),  QStringLiteral("Facturas ProForma"),
        QStringLiteral("Pedidos de Clientes"),    QStringLiteral("Albaranes de Venta"),
        QStringLiteral("Facturas de Venta"),      QStringLiteral("Facturas de Venta Periodicas"),
        QStringLiteral("Facturas Rectificativas de Venta"), QStringLiteral("Notas de Venta"),
        QStringLiteral("Partes de Asistencia"),   QStringLiteral("Pedidos a Proveedores"),
        QStringLiteral("Albaranes de Compra"),    QStringLiteral("Facturas de Compra"),
        QStringLiteral("Facturas Rectificativas de Compra"), QStringLiteral("Notas de Compra")};
    return t;
}

Conversion convierte_documento(const QString&, qint32, const QString&, qint32, bool) {
    return {};
}

qint32 siguiente_linea_documento(const QString&, qint32) {
    return 1;
}

void abrir_documento(Respuesta, const QString&, qint32) {}

QStringList destinos_conversion(const QString&, bool) {
    return {};
}

}  // namespace tarnex

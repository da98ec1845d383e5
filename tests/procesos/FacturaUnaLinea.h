#pragma once

// A sales invoice of one line, saved as the program saves one before its issue: numbered by the
// program's own numbering, its header and line sealed, in one transaction. For the VERI*FACTU
// tests and their second programs, which then issue it through the document service.

#include "core/data/BaseDatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"

#include <QDate>

namespace tarnex::pruebas {

// Its number; `precio` at 21 %, to the template company's client 1.
inline qint32 guarda_factura_una_linea(BaseDatos& e, double precio, const QDate& fecha) {
    const QString factura = QStringLiteral("Facturas de Venta");
    Transaccion t(e);
    const qint32 numero = ServicioDocumentos::numero_nuevo(e, ServicioDocumentos::clase(factura), 26);
    e.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, [Razon Social], Domicilio, "
              "[Codigo Postal], Moneda) VALUES (?, ?, 1, 'CLIENTE ESPAÑOL SA', 'Gran Vía 1', 48001, 2)",
              {numero, fecha});
    e.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
              "Descuento, IVA, RE) VALUES (?, 1, 'A1', 'Tornillo de acero', 1, ?, 0, 21, 0)",
              {numero, precio});
    SelloHashDocumento(factura, numero, true);
    t.confirma();
    return numero;
}

}  // namespace tarnex::pruebas

#pragma once

// The purchase family under the document service: the writer that stores supplier orders,
// purchase delivery notes, invoices, notes and rectifying invoices, and the bridge between the
// purchase windows' screens and the typed model, read through the kinds' field tables.

#include "documents/compras/DocumentosCompras.h"
#include "documents/compras/PedidosAlbaranesCompra.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/servicio/ServicioDocumentos.h"

namespace tarnex {

// The purchase kinds' writer, handed to the document service.
const EscritorDocumentos& escritor_compras();

// A purchase window's screen as the model, its shown plan of payments included (stored as shown),
// and back for the writers that still take a screen.
Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaCompras& p);
Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaDocCompras& p);
PantallaCompras pantalla_compras(const Documento& d);

LineaCompra linea_compra(const LineaDocumento& l);
LineaDocumento linea_documento(const LineaCompra& l);

}  // namespace tarnex

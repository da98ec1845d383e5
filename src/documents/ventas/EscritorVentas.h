#pragma once

// The sales family under the document service: the writer that stores budgets, pro-formas,
// orders, delivery notes, invoices, notes and rectifying invoices, and the bridge between the
// sales windows' screens and the typed model, read through the kinds' field tables.

#include "documents/modelo/CamposDocumento.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/DocumentosVentas.h"
#include "documents/ventas/FacturasVentas.h"

namespace tarnex {

// The sales kinds' writer, handed to the document service.
const EscritorDocumentos& escritor_ventas();

// A sales screen as the model.
Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaVentas& p);
// The invoice window's screen, its shown plan of dues included (stored as shown).
Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaFacVentas& p);

// A due as the dues list shows it, and back.
Vencimiento vencimiento_de(const FilaRecibo& f);
FilaRecibo fila_recibo(const Vencimiento& v);
std::vector<FilaRecibo> filas_recibos(const std::vector<Vencimiento>& plan);

}  // namespace tarnex

#pragma once

// The upgrade steps of the issued records, TicketBAI and electronic invoices: the document
// history tables, the public-body data of e-invoices, the TicketBAI chaining, QR and signature
// columns, the issued series and numbers, the country and activity-heading tables and the row
// seals. Their columns are read by the sales documents long before their own windows exist, so
// every company file and the template carry them.

#include "core/data/Definiciones.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {

struct PasoEsquema;

// The steps in the order of the chain (entries 1, 2, 28 to 34, 36 to 46; entry 44 is two steps).
std::vector<PasoEsquema> pasos_fiscales();
// Adds them to the chain, and the ticket header to the base tables.
void registra_pasos_fiscales();

// [Cabecera Tickets de Venta]: read (issued numbers, TicketBAI), never written by the program;
// no step creates it. It carries `Emitida` from the start: the steps add it to the invoices only.
DefTabla cabecera_tickets_venta();

// The document kinds whose header and line tables carry the row seal (`hash`, `idLin`).
QStringList tipos_documento_sellados();

// The key and texts of the default activity heading.
inline const char* const EpigrafeGenerico = "150130";
inline const char* const DescripcionEpigrafeGenerico = "Epigrafe Generico a modificar";

}  // namespace tarnex

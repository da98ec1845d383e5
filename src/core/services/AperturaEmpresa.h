#pragma once

#include "core/base/RegistroServicios.h"

#include <QString>

namespace tarnex {

// Run once a company has been opened (TicketBAI starts sending what it has waiting); must return
// at once and never fail. Installed by the fiscal area.
extern Servicio<void()> servicio_empresa_abierta;

// Run once a company has been opened, before `servicio_empresa_abierta`, whichever window opened
// it: what a dead run left half-way in it (a bank file on its way) is settled, and the user told.
// Installed by the admin area.
extern Servicio<void()> servicio_restos_empresa;

// While a restore of the company file runs (here or at another workstation), what the user who
// opens that company is told; empty when none runs. Installed by the admin area.
extern Servicio<QString(const QString& fichero)> servicio_restauracion_en_curso;

// Opening a company: the agencies' passes of the one left end first (detiene_envios); then it
// copies the data and options of the company in FicheroEmpresa (its
// [Datos Empresa] record, its tax types and the "Opciones" settings) into the program state, and
// sets the main window's caption. Nothing is written. On a failure the standard error message is
// shown; the values read before it keep their new values, the later ones their previous values.
// Afterwards no database of the company is left open: BaseDatosEmpresa is opened again on demand.
// A company opened without a failure then gets `servicio_restos_empresa` and
// `servicio_empresa_abierta`. A company being restored is not opened: the user is told the restore
// runs (`servicio_restauracion_en_curso`), also where its lock stops the opening half-way.
// Whether the company opened: false after a refusal or a failure, which the caller must not take
// for an open company.
bool abre_empresa();

// What a dead run left half-way in the open company settled, and the user told
// (`servicio_restos_empresa`, a failure shown), as its opening does: whenever its file is replaced
// too (a restore over it, its repair or conversion), whichever window does it.
void asienta_restos_empresa();

class BaseDatos;

// The shared tax rates from [Tipos de Impuestos]: the first four tax types in key order fill
// slots 3, 2, 1 and 4 of TiposIVA and TiposRE; a company with fewer types leaves the missing slots
// at 0. Slot 0 is always 0. A failing read leaves the slots not reached yet as they were.
void lee_tipos_impuestos(BaseDatos& bd);

// Refreshes only the options (not the identity, the company code, the currency rate or the tax
// rates) after they may have changed.
void recarga_opciones_empresa();

}  // namespace tarnex

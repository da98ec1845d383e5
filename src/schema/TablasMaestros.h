#pragma once

// What the master windows read and write that the base tables and the other steps lack: the
// zones, payment methods and works tables, and the fields of the client record (commercial,
// bank, shipping, various), added by the step "campos_clientes" to every company file.

#include <QString>

namespace tarnex {

struct PasoEsquema;

PasoEsquema paso_campos_clientes();
// The agent record's country, commission base, seniority, picture and bank fields.
PasoEsquema paso_campos_representantes();
// The work record's company name, country, phones, e-mail, start date, contact and picture.
PasoEsquema paso_campos_obras();
// Notes on families and zones.
PasoEsquema paso_campos_clasificacion();
// Indexes of the codes the classification figures look rows up by.
PasoEsquema paso_indices_clasificacion();
// The employee record's fax, country, seniority, picture, register and bank fields, the
// time-clock key wide enough for its digest, and the work of each employee payment.
PasoEsquema paso_campos_empleados();
// Adds the tables to the base tables and the step to the chain.
void registra_tablas_maestros();

}  // namespace tarnex

#pragma once

// Creating a company from the template "MODELO.MDB", and saving the template's own row.

#include "users/DatosEmpresa.h"

#include <QString>

namespace tarnex {

// Creates the company file of the code in field 0 as a copy of the template with the typed
// fields in its [Datos Empresa] row. Checks the right C22, the required code and name, the code's
// form and that its file is new; `foco` gets the field to focus after a refusal (-1 none). The
// file is made under a temporary name and put in place whole. True when created (its message
// shown).
bool crea_empresa_desde_modelo(const ValoresEmpresa& valores, const QString& titulo_ventana,
                               int* foco = nullptr);

// The code a new company is offered: the first free one, as the database manager proposes it;
// empty after saying that none is left.
QString codigo_nueva_empresa();

// Saves the fields into the template's own row (right C13). True when stored.
bool guarda_fila_modelo(const ValoresEmpresa& valores);

}  // namespace tarnex

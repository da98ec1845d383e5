#pragma once

// The base tables of a company file: the tables that the upgrade chain completes without
// creating them, in their oldest shape. The template company is these tables brought up by the
// chain; test fixtures of old company files are built from them too.

#include "core/data/BaseDatos.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {

// Version of the base tables. Raise it whenever a base table changes, so that the template
// company is written again.
inline constexpr int VersionTablasBase = 13;

// The ten document kinds whose headers and lines are base tables, in the chain's order.
QStringList tipos_documento_base();

// Every base table, in the order they are created. Areas add the tables they need that no step
// creates with `registra_tabla_base`.
std::vector<DefTabla> tablas_base();
// One base table by name (3265 when there is none).
DefTabla tabla_base(const QString& nombre);
void registra_tabla_base(const DefTabla& tabla);

// Creates the base tables in an empty file, with the one row of [Datos Empresa] and of
// [Tabla Descuentos]. One transaction.
void crea_tablas_base(BaseDatos& bd);

// The rows that a new company starts with and that older company files never had: the Spanish
// VAT types (general, reduced, super-reduced, exempt) with their equivalence surcharges. Only the
// template company gets them; the upgrade chain leaves the rows of existing files alone.
void inserta_filas_plantilla(BaseDatos& bd);

}  // namespace tarnex

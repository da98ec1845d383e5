#pragma once

// What the upgrade steps do to a company file's definitions, over the data layer. Names of
// tables, fields and indexes are found without regard to letter case, as the engine compares
// them: a test that told "nif" from "NIF" would add a second field the engine refuses.

#include "core/data/BaseDatos.h"

#include <QString>
#include <vector>

namespace tarnex::esquema {

// Field definitions in the forms the steps use. Text and Memo take "" as default, numbers 0,
// Yes/No False; dates none.
DefCampo texto(const QString& nombre, int tamano);
DefCampo memo(const QString& nombre);
DefCampo si_no(const QString& nombre);
DefCampo byte_(const QString& nombre);
DefCampo entero(const QString& nombre, int predeterminado = 0);
DefCampo largo(const QString& nombre);
// A Long that the file numbers itself (AutoIncrement).
DefCampo contador(const QString& nombre);
DefCampo simple(const QString& nombre);
DefCampo doble(const QString& nombre);
DefCampo moneda(const QString& nombre);
DefCampo fecha(const QString& nombre);

DefTabla tabla(const QString& nombre, std::vector<DefCampo> campos,
               std::vector<DefIndice> indices = {});

// Whether `tabla` has the field; a table that does not exist fails (3265): the test presumes it.
bool tiene_campo(BaseDatos& bd, const QString& tabla, const QString& campo);
bool tiene_indice(BaseDatos& bd, const QString& tabla, const QString& indice);

// Adds the field after the last one when the table lacks it; true when added. With `valor_filas`
// the rows already stored take that value (else Null).
bool agrega_si_falta(BaseDatos& bd, const QString& tabla, const DefCampo& campo,
                     const QVariant& valor_filas = {});
// Adds each field that the table lacks, each tested on its own.
void agrega_cada_si_falta(BaseDatos& bd, const QString& tabla, const std::vector<DefCampo>& campos);
// A group: the first of its fields that the table has ends it. The fields before it are added
// after the table's last field, in one change. Returns how many were added.
std::size_t agrega_grupo(BaseDatos& bd, const QString& tabla, const std::vector<DefCampo>& campos);
// Adds fields after the last one: the rows stored read Null in them (a Yes/No False), their
// defaults apply to rows stored later. One pass over the rows for all of them.
void agrega_campos(BaseDatos& bd, const QString& tabla, const std::vector<DefCampo>& campos);
// Adds the field at a place (0 = first), in one rebuild.
void agrega_en_posicion(BaseDatos& bd, const QString& tabla, const DefCampo& campo, int posicion);
// Gives the field a new definition and place in one rebuild, keeping every value and index
// (3265 when the table lacks it; a value that does not fit leaves the table as it was).
void redefine_campo(BaseDatos& bd, const QString& tabla, const QString& campo,
                    const DefCampo& nuevo, int posicion);

// Creates the table when the file has none of that name; true when created.
bool crea_si_falta(BaseDatos& bd, const DefTabla& tabla);

// Lets pending window events run, never the user's input.
void deja_pasar_eventos();

}  // namespace tarnex::esquema

#pragma once

// The query of a general listing: from the window's choices to one SELECT over the table, its
// values bound by the fields' types, and the plan of the grid's columns (fields in SELECT order,
// then document totals, then calculated columns).

#include "core/data/Definiciones.h"
#include "reports/listados/DefinicionListado.h"

#include <QString>
#include <QVariantList>
#include <stdexcept>
#include <vector>

namespace tarnex::listados {

enum class ClaseColumna { Campo, Total, Calculado };

struct ColumnaListado {
    QString nombre;
    ClaseColumna clase = ClaseColumna::Campo;
    TipoCampo tipo = TipoCampo::Desconocido;  // of a field column
    bool memo = false;
    int alineacion = 1;       // 1 left-centre, 7 right-centre
    bool suma = false;        // summed
    bool cantidad = false;    // a quantity: shown and summed with the quantities' decimals
    QString tipo_calculado;   // "importe", "apoyo", "fecha" or empty
};

struct ConsultaListado {
    QString sql;
    QVariantList valores;
    // The same records by row id: their ids in the listing's order (bound with `valores`), and
    // the columns of a batch of them, then the id, its one value the ids as a JSON array.
    QString sql_claves;
    QString sql_filas;
    // The first records, then their ids, in the listing's order, up to " LIMIT " (the count
    // follows): the first page shows before every id is read.
    QString sql_primeras;
    // A batch whose ids run one after another: the same columns and id, its rows those of the
    // ids from its first to its last (the two values), by id.
    QString sql_tramo;
    // Where the listing is sorted first by the table's key: the records after the one whose id
    // is bound after `valores`, in the listing's order, as many as the last value says; empty
    // otherwise.
    QString sql_siguientes;
    std::vector<ColumnaListado> columnas;
    int campos_consulta = 0;   // columns that come from the query
    QString clave;             // the table's first field
    int columna_clave = -1;    // its column, -1 when it is not listed ("&Detalle" stays off)
};

// Nothing in the listing can be selected: a master table with no entry marked.
class FaltaCampo : public std::runtime_error {
public:
    FaltaCampo() : std::runtime_error("Falta por elegir al menos un campo") {}
};

inline const char* const TextoFaltaCampo = "Falta por elegir al menos un campo";

// Throws FaltaCampo when nothing is chosen, ErrorTarnex 13 "No coinciden los tipos" for a range
// value that its field's type does not read, and ErrorTarnex for a range or sort field that the
// table lacks. Names in the SQL come from `def` only; values are bound.
ConsultaListado construye_consulta(const DefinicionListado& d, const DefTabla& def);

// A range value as the field's type binds it.
QVariant valor_rango(const DefCampo& campo, const QString& texto, bool hasta);

}  // namespace tarnex::listados

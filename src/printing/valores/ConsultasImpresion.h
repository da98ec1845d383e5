#pragma once

// The SQL texts that the field-value layer and the document engines run, built in one place so
// that every one of them can be checked against the company template.

#include "core/data/Definiciones.h"
#include "printing/formatos/FormatosDocumentos.h"

#include <QString>
#include <vector>

namespace tarnex {
class BaseDatos;
}  // namespace tarnex

namespace tarnex::impresion {

// The column a table is sought by: the first field of its first index ("Numero" without one).
QString columna_clave(const DefTabla* definicion);

// One record of a table by its key column.
QString sql_registro(const QString& tabla, const QString& clave);

enum class OrdenLineas {
    Linea,          // as stored
    ArticuloLinea,  // the format's "Ordenar Articulos"
    TipoLinea       // service reports: work before material
};
// The lines of one document of the kind, by the key column; `con_tipo` adds a second parameter
// for the line's `Tipo`.
QString sql_lineas(const QString& tipo, const QString& clave, OrdenLineas orden,
                   bool con_tipo = false);
// By article when the format says "Ordenar Articulos", else as stored.
OrdenLineas orden_articulos(const formatos::FormatoDocumento& formato);
// The components of a compound article, in their order.
QString sql_componentes();
// The sample lines of the test print.
QString sql_lineas_prueba();
// One receipt of an invoice (of a rectifying invoice with `rectificativa`: the two share numbers
// and the dues table), the due first at offset 0.
QString sql_recibo_factura(bool rectificativa);
// The sum of the quantities of one document's lines, for the kinds that print it.
QString sql_suma_cantidades(const QString& tipo);
bool tiene_suma_cantidades(const QString& tipo);

struct ConsultaImpresion {
    QString uso;   // what runs it, for a failure's message
    QString sql;
};
// Every text the layer runs, for every kind of document it prints, with the key columns that
// the company's definitions give.
std::vector<ConsultaImpresion> consultas_impresion(BaseDatos& bd);

}  // namespace tarnex::impresion

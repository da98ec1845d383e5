#pragma once

// What the search dialog shows and asks, as plain C++: the families of tables it knows, the
// fields it offers, and the statement that one search runs. Table and field names come only from
// the company file's own definitions and every value typed by the user is bound, so nothing the
// user types or a saved search holds ever becomes part of the SQL.

#include "core/data/Definiciones.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace tarnex {

class BaseDatos;
class Recordset;

namespace busqueda {

enum class Familia { Normal, CabeceraVenta, CabeceraCompra };
enum class Modo { Todos, Seleccion, Busqueda };

// The family of a table, by its exact name.
Familia familia_tabla(const QString& tabla);
// "Facturas de Venta" for "Cabecera Facturas de Venta": the document kind of a header table (the
// table without "Cabecera "); any other table as it is.
QString tipo_documento(const QString& tabla);
// The word the captions use: the document kind for the eleven header tables, else the table.
QString palabra_entidad(const QString& tabla);

// The computed columns of a table's document kind, in the order the fields list offers them.
QStringList campos_totales(const QString& tabla);
// A computed column: "Numero Emision", a totals pseudo-field, or "Base R%", "IVA R%", "RE R%" for
// one of the company's rates R (written as the shortest decimal text, "5,2").
bool columnas_totales(const QString& campo);
// The items of the fields list: the table's fields in their order, "Numero Emision" for the
// invoice and ticket headers, then the totals pseudo-fields.
QStringList contenido_lista_campos(const DefTabla& tabla);
// The items selected when the dialog opens: those equal to `campo1` or `campo2`, and the
// table's usual columns.
QStringList campos_iniciales(const QString& tabla, const QString& campo1, const QString& campo2);
// The search-field list: the table's fields, with the virtual fields of the header tables
// inserted at their places; `inicial` receives the item shown when the dialog opens (empty for
// the table's first field).
QStringList contenido_campos_busqueda(const DefTabla& tabla, QString* inicial = nullptr);

// The dialog's state that one search reads.
struct Estado {
    QString Tabla, Campo1, Campo2;
    bool Actualiza = false;
    bool NoCompuestos = false, SoloCompuestos = false, SoloMaterial = false,
         SoloManodeObra = false;
    QStringList campos;  // selected items of the fields list, in list order
    Modo modo = Modo::Busqueda;
    QString campo_seleccion, desde, hasta;
    QString campo_busqueda, opcion_busqueda = QStringLiteral("Contiene"), texto_busqueda;
    bool operator==(const Estado&) const = default;
};

enum class ClaseCampo { Texto, Fecha, SiNo, Numero, Calculada };

// A column of the result list.
struct Columna {
    QString titulo;
    ClaseCampo clase = ClaseCampo::Texto;
    bool derecha = false;  // right-aligned
    bool clave = false;    // the key column (`Campo1`), which carries the sort mark
    int tamano = 0;        // storage size in bytes of a number key (the digits it is padded to)
    int origen = -1;       // its column in the statement's result, -1 for a computed total
};

// One search: the statement, its bound values and the columns of the list.
struct Consulta {
    QString sql;
    QVariantList valores;
    std::vector<Columna> columnas;
    Familia familia = Familia::Normal;
    QString tabla;
    // The statement of one page, when it is not `sql` followed by " LIMIT ? OFFSET ?": its
    // parameters are `valores`, the page's size, its first row, then `valores_pagina`.
    QString sql_pagina;
    QVariantList valores_pagina;
    // When not empty, a page tried first with the same parameters: it stands when it gives a
    // whole page, and sql_pagina gives the page otherwise.
    QString sql_primeras;
};

// Builds the statement of a search. Throws ErrorTarnex for a table or field that the company
// file lacks (3265), for a column list with no table field (3075), and for a bound that is
// not a number or a date where the field needs one (13 "No coinciden los tipos"): nothing runs.
Consulta construye_consulta(BaseDatos& bd, const Estado& e);

// The text of one cell of a found row (`rs` on that row, or the row's values), as the list
// shows it.
QString texto_celda(const Consulta& c, const Columna& col, const Recordset& rs);
QString texto_celda(const Consulta& c, const Columna& col, const std::vector<QVariant>& fila);

// What texto_celda does with a column's value: `Tal` its text as it is (a text key: v.toString()),
// `Formato` formatea(v) with no kind, `Otra` more than the value alone (a code's description, a
// total, an amount in the currency, a padded number key).
enum class ViaCelda { Tal, Formato, Otra };
ViaCelda via_celda(const Consulta& c, const Columna& col);

}  // namespace busqueda
}  // namespace tarnex

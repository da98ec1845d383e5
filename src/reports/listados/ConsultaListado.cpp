/*
 * Turns the choices of the listing window into SQL text, bound values and a column plan.
 * construye_consulta sorts the marked entries into table fields, document totals and calculated
 * columns, builds one filter and one sort order, and derives from them several queries that read
 * the same listing whole, by ids, by batches or page by page. valor_rango converts the typed
 * limits to the type of their field. Two alignments must hold: the SELECT columns match the first
 * grid columns one to one, and the bound values follow the order of the question marks.
 */
#include "reports/listados/ConsultaListado.h"

#include "documents/totales/FacturasVigentes.h"
#include "reports/listados/Nombres.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/ErroresDatos.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "reports/listados/CalculadosListado.h"

#include <QDateTime>

namespace tarnex::listados {

namespace {

// Applies separately to the totals and to the calculated columns: 40 of each are accepted, and the
// 41st of either raises error 9.
constexpr int MaximoCalculados = 40;


// Provider data that the document table does not hold itself: for these names the query selects
// the "Proveedor" field under the requested name.
bool es_proveedor_buscado(const QString& n) {
    return es_uno_de(n, {"NIF Proveedor", "Razon Social Proveedor", "Domicilio Proveedor", "CP Proveedor",
                  "Poblacion Proveedor", "Provincia Proveedor", "Pais Proveedor"});
}

// A field of the definition, by its exact name; its spelling is what goes into the SQL.
const DefCampo& campo_de(const DefTabla& def, const QString& nombre) {
    // The reference points into `def`, so it is valid only as long as that definition lives. A
    // name the table lacks raises an error here, before it can reach the SQL.
    const int p = def.posicion_campo(nombre, true);
    if (p < 0) throw ErrorTarnex(errores::ElementoNoEncontrado, QStringLiteral("Elemento no encontrado en esta colección"));
    return def.Campos[static_cast<std::size_t>(p)];
}

// Names come from the table's definition, which holds no bracket.
QString corchetes(const QString& nombre) {
    return QLatin1Char('[') + nombre + QLatin1Char(']');
}

// Marked as not returning so that callers can read the optional value right after the check.
[[noreturn]] void tipos_no_coinciden() {
    throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
}

bool es_cantidad(const QString& n) {
    return es_uno_de(n, {"Stock", "Stock Minimo", "Stock Inicial", "Stock Maximo", "Stock Optimo", "Horas"});
}

}  // namespace

// `hasta` matters only for dates typed without a time. Text and memo limits go back exactly as
// typed, with their outer spaces, while the other types are read from the trimmed text.
QVariant valor_rango(const DefCampo& campo, const QString& texto, bool hasta) {
    const QString t = texto.trimmed();
    switch (campo.Tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo: return texto;
    case TipoCampo::FechaHora: {
        const auto f = lee_fecha_hora(t);
        if (!f || !f->fecha.isValid()) tipos_no_coinciden();
        // A typed time is respected at both ends; only a bare date is widened, and only as the
        // upper limit.
        if (f->hora.isValid()) return QDateTime(f->fecha, f->hora);
        // The whole last day, whatever time a row keeps.
        return hasta ? QVariant(QDateTime(f->fecha, QTime(23, 59, 59))) : QVariant(f->fecha);
    }
    case TipoCampo::SiNo: {
        if (es_uno_de(t, {"No", "Falso", "False", "0", "Off"}) || t.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
            return 0;
        // Yes is bound as -1 and no as 0, to agree with the negated column in the condition of
        // construye_consulta. A range from "Si" to "No" becomes -1 to 0 and takes in both.
        if (es_uno_de(t, {"Si", "Sí", "Yes", "True", "-1", "On"}) || t.compare(QLatin1String("si"), Qt::CaseInsensitive) == 0)
            return -1;
        const auto n = lee_numero(t);
        if (!n) tipos_no_coinciden();
        return *n;
    }
    default: {
        const auto n = lee_numero(t);
        if (!n) tipos_no_coinciden();
        return *n;
    }
    }
}

// Works in a fixed order: sort the entries, build the filter and order, derive the queries, then
// lay out the columns. An error leaves no partial result, since the structure is returned only at
// the end. It also needs the company database open, because the conditions on valid documents are
// asked from it.
ConsultaListado construye_consulta(const DefinicionListado& d, const DefTabla& def) {
    ConsultaListado c;
    if (def.Campos.empty()) throw FaltaCampo();
    c.clave = def.Campos.front().Nombre;

    // Known before the SELECT is built, because one marked calculated column is enough to make the
    // key the first column.
    bool calculado = false;
    for (const EntradaCampo& e : d.campos)
        if (e.marcado && e.origen == OrigenEntrada::Calculado) calculado = true;
    const bool documento = es_tipo_documento_listado(d.Tabla, d.tabla2);

    QStringList columnas_sql;
    std::vector<ColumnaListado> campos;
    QStringList totales, calculados;
    // Each call goes with exactly one addition to `columnas_sql`; that pairing keeps SELECT
    // position and grid column equal. Without a field definition the type stays Desconocido, which
    // later gives left alignment.
    auto campo_columna = [&](const QString& nombre, const DefCampo* dc) {
        ColumnaListado col;
        col.nombre = nombre;
        if (dc) {
            col.tipo = dc->Tipo;
            col.memo = dc->Tipo == TipoCampo::Memo;
        }
        campos.push_back(col);
    };
    // The key is put first whether or not it was marked. It also keeps the SELECT from being
    // empty, so a document listing with nothing marked, or a master listing with only calculated
    // columns, does not end in FaltaCampo.
    if (calculado || documento) {
        columnas_sql << corchetes(c.clave);
        campo_columna(c.clave, &def.Campos.front());
    }
    for (const EntradaCampo& e : d.campos) {
        if (!e.marcado) continue;
        const QString& n = e.nombre;
        // The origin is tested as well as the name, so a real table field that shares its name
        // with a total is still read from the table. Without a document kind the name goes on to
        // the later branches.
        if (e.origen != OrigenEntrada::Campo && es_total_documento(n) && !d.tabla2.isEmpty()) {
            totales << n;
        } else if (e.origen != OrigenEntrada::Campo && d.Tabla == QLatin1String("Partes de Trabajo") &&
                   n == QLatin1String("Total")) {
            totales << n;
        } else if (e.origen == OrigenEntrada::Campo && n == c.clave) {
            // When the key already leads the SELECT, marking it adds nothing; otherwise it would
            // appear twice.
            if (!(calculado || documento)) {
                columnas_sql << corchetes(campo_de(def, n).Nombre);
                campo_columna(n, &def.Campos.front());
            }
        } else if (n == QLatin1String("NIF Cliente")) {
            // The customer's field is read under the name of the requested column. A table without
            // a "Cliente" field raises the error of campo_de.
            columnas_sql << corchetes(campo_de(def, QStringLiteral("Cliente")).Nombre) + QStringLiteral(" AS ") + corchetes(n);
            campo_columna(n, nullptr);
        } else if (es_proveedor_buscado(n)) {
            columnas_sql << corchetes(campo_de(def, QStringLiteral("Proveedor")).Nombre) + QStringLiteral(" AS ") + corchetes(n);
            campo_columna(n, nullptr);
        } else if (e.origen == OrigenEntrada::Calculado) {
            calculados << n;
        } else {
            const DefCampo& dc = campo_de(def, n);
            columnas_sql << corchetes(dc.Nombre);
            campo_columna(dc.Nombre, &dc);
        }
        if (totales.size() > MaximoCalculados || calculados.size() > MaximoCalculados)
            throw ErrorTarnex(9, QStringLiteral("El subíndice está fuera del intervalo"));
    }
    if (columnas_sql.isEmpty()) throw FaltaCampo();

    QString sql = QStringLiteral("SELECT ") + columnas_sql.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                  corchetes(def.Nombre);
    QStringList condiciones;
    // Only the first three rows can go into the WHERE. prepara_comun points the fourth at a
    // calculated column, which the table does not hold.
    for (int i = 0; i < 3; ++i) {
        const FilaSeleccion& f = d.filas[static_cast<std::size_t>(i)];
        if (!f.activa) continue;
        const DefCampo& dc = campo_de(def, f.campo);
        const QVariant desde = valor_rango(dc, f.desde, false);
        const QVariant hasta = valor_rango(dc, f.hasta, true);
        // The stored flag is negated so that 1 becomes -1, the value that valor_rango gives for
        // yes, and an empty flag counts as no. In the other types a row with a null field falls
        // outside any range.
        if (dc.Tipo == TipoCampo::SiNo)
            condiciones << QStringLiteral("-COALESCE(") + corchetes(dc.Nombre) + QStringLiteral(",0) BETWEEN ? AND ?");
        else
            condiciones << corchetes(dc.Nombre) + QStringLiteral(" BETWEEN ? AND ?");
        // Pushed in the same pass as the condition, so the values stay in the order of their
        // question marks. The conditions added further down bind nothing.
        c.valores << desde << hasta;
    }
    // A listing of documents or dues lists what counts: no cancelled invoice, no due still owed of one.
    {
        BaseDatos& bd = base_datos_empresa();
        const QString vigente = def.Nombre.startsWith(QLatin1String("Cabecera "))
                                    ? condicion_vigente(bd, def.Nombre)
                                    : condicion_vencimiento_vigente(bd, def.Nombre);
        if (!vigente.isEmpty()) condiciones << vigente.mid(5);  // without its leading " AND "
    }
    // Two columns of the same record are compared, so no value is bound; a record where either is
    // null is left out.
    if (d.modelo == 8105 || d.modelo == 8106) condiciones << QStringLiteral("[Stock]<[Stock Minimo]");
    if (d.modelo == 8107) condiciones << QStringLiteral("[Stock]>[Stock Maximo]");
    if (!condiciones.isEmpty()) sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));

    // The key, first-page and following-page queries share this filter and the same order, so they
    // agree on which records are listed and where each one stands.
    QString filtro;
    if (!condiciones.isEmpty()) filtro = QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    // Both sort fields must exist in the table. The second is looked up and added only when it
    // differs from the first.
    const DefCampo& o1 = campo_de(def, d.orden1);
    QString orden = QStringLiteral(" ORDER BY ") + corchetes(o1.Nombre);
    if (d.orden2 != d.orden1) orden += QLatin1Char(',') + corchetes(campo_de(def, d.orden2).Nombre);
    c.sql = sql + orden;
    // The same order as the whole query, so that an index of the sort field serves it alike.
    c.sql_claves = QStringLiteral("SELECT rowid FROM ") + corchetes(def.Nombre) + filtro + orden;
    // A batch: its ids as one JSON array, walked in its order (the array is the outer loop),
    // each record found by its id; every column named with its table, so that none is taken for
    // a column of the array's walk.
    const QString tabla = corchetes(def.Nombre);
    // The prefix also works for renamed columns, since it lands before the field: "[Cliente] AS
    // [NIF Cliente]" becomes "[table].[Cliente] AS [NIF Cliente]".
    QStringList calificadas;
    for (const QString& col : columnas_sql) calificadas << tabla + QLatin1Char('.') + col;
    // The row id comes after the fields, so its position in the record equals `campos_consulta`:
    // with three fields they are at 0 to 2 and the id at 3. The same holds for the other queries
    // that end in rowid.
    c.sql_filas = QStringLiteral("SELECT ") + calificadas.join(QLatin1Char(',')) + QLatin1Char(',') + tabla +
                  QStringLiteral(".rowid FROM json_each(?) AS lote_ids CROSS JOIN ") + tabla + QStringLiteral(" ON ") +
                  tabla + QStringLiteral(".rowid = lote_ids.value");
    c.sql_primeras = QStringLiteral("SELECT ") + columnas_sql.join(QLatin1Char(',')) + QStringLiteral(",rowid FROM ") +
                     tabla + filtro + orden + QStringLiteral(" LIMIT ");
    // Every id between the first and the last is in such a batch: the filter has nothing to add.
    c.sql_tramo = QStringLiteral("SELECT ") + columnas_sql.join(QLatin1Char(',')) + QStringLiteral(",rowid FROM ") +
                  tabla + QStringLiteral(" WHERE rowid BETWEEN ? AND ? ORDER BY rowid");
    // Sorted first by the table's key, a listing goes on after a record by its key alone: the
    // records that follow the first page are read while the ids are still being read.
    const DefIndice* primario = def.primer_indice();
    // The key must be a single field. With a key of several fields the first one can repeat, and
    // "greater than" would skip the records that share its value with the last one read.
    if (primario && primario->Primario && primario->Campos.size() == 1 &&
        primario->Campos.front().compare(o1.Nombre, Qt::CaseInsensitive) == 0) {
        const QString k = corchetes(o1.Nombre);
        // The values are bound as the filter's, then the row id, then the count: one active range
        // makes four in all.
        c.sql_siguientes = QStringLiteral("SELECT ") + columnas_sql.join(QLatin1Char(',')) + QStringLiteral(",rowid FROM ") +
                           tabla + (filtro.isEmpty() ? QStringLiteral(" WHERE ") : filtro + QStringLiteral(" AND ")) + k +
                           QStringLiteral(" > (SELECT ") + k + QStringLiteral(" FROM ") + tabla +
                           QStringLiteral(" WHERE rowid = ?)") + orden + QStringLiteral(" LIMIT ?");
    }

    // The grid's columns.
    const bool asociados = d.asociados;
    for (ColumnaListado& col : campos) {
        const QString& n = col.nombre;
        switch (col.tipo) {
        case TipoCampo::SiNo:
        case TipoCampo::Texto:
        case TipoCampo::FechaHora:
        case TipoCampo::Memo:
        case TipoCampo::Desconocido: col.alineacion = 1; break;
        default: col.alineacion = 7;
        }
        // Codes and document numbers are read as labels, so they go left even when their field is
        // numeric.
        if (es_uno_de(n, {"Codigo", "Numero", "Numero Parte", "Numero Fabricacion", "Numero Recibo", "Numero Ingreso",
                   "Numero Cobro", "Numero Pago", "Numero Gasto", "NIF Cliente"}) ||
            es_proveedor_buscado(n))
            col.alineacion = 1;
        if (asociados && es_uno_de(n, {"Familia", "Tipo Impuesto", "Proveedor 1", "Proveedor 2", "Proveedor 3", "Oferta",
                                "Zona", "Representante", "Forma de Pago", "Cliente", "Empleado", "Obra",
                                "Tipo de Trabajo", "Proveedor", "Caja", "Articulo"}))
            col.alineacion = 1;
        col.suma = es_uno_de(n, {"Stock", "Stock Minimo", "Stock Inicial", "Stock Maximo", "Stock Optimo", "PVP 1", "PVP 2",
                          "PVP 3", "PVP 4", "PVP 5", "PVP 6", "PVP 7", "PVP 8", "PVP 9", "Ultimo Precio Compra",
                          "Riesgo", "Precio Hora", "Horas", "Precio", "Importe"});
        col.cantidad = col.suma && es_cantidad(n);
        // Stays at -1 if no column carries the key's name; otherwise it holds the first position
        // that does.
        if (n == c.clave && c.columna_clave < 0) c.columna_clave = static_cast<int>(c.columnas.size());
        c.columnas.push_back(col);
    }
    // Taken before the totals and calculated columns are added, since those have no counterpart in
    // the query.
    c.campos_consulta = static_cast<int>(c.columnas.size());
    for (const QString& n : totales) {
        ColumnaListado col;
        col.nombre = n;
        col.clase = ClaseColumna::Total;
        col.alineacion = 7;
        // Adding up percentages of different documents would mean nothing, so the rate is the one
        // total left unsummed.
        col.suma = n != QLatin1String("% IRPF");
        col.tipo_calculado = tipo_calculado(n);
        c.columnas.push_back(col);
    }
    // Calculated columns go after all the totals, which can change the order offered: marking
    // "Total", "Coste" and "Importe Retencion" on a sales invoice gives "Total", "Importe
    // Retencion", "Coste".
    for (const QString& n : calculados) {
        ColumnaListado col;
        col.nombre = n;
        col.clase = ClaseColumna::Calculado;
        col.tipo_calculado = tipo_calculado(n);
        col.alineacion = col.tipo_calculado == QLatin1String("fecha") || col.tipo_calculado.isEmpty() ? 1 : 7;
        col.suma = col.tipo_calculado == QLatin1String("importe") || col.tipo_calculado == QLatin1String("apoyo");
        c.columnas.push_back(col);
    }
    return c;
}

}  // namespace tarnex::listados

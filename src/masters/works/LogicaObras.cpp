/*
 * Gathers what the program knows about a work: its card fields, its statistics, its month by month
 * figures and the list of its documents. The three calculations take a list of data files, open
 * each in turn and add up its rows, so a work can span several files. They share the same helpers:
 * `filas_de` picks rows that name the work, `suma_compras` and `compras_por_mes` price purchase
 * lines, and `total_de`, `importe_de` and `trabajo_de` price the rest. Headings and values are
 * returned by separate functions and match only by position, so both sides must change together.
 */
#include "masters/works/LogicaObras.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/data/DocumentosVigentes.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/AbrirFormulario.h"
#include "masters/common/BaseAnalisis.h"

#include <QHash>
#include <map>
#include <optional>

namespace tarnex {

namespace {

// Only a choice in the list of kinds, never a table. The names below it, down to `kPagosNotas`,
// serve both as kinds shown to the user and as table names in the queries, so their spelling must
// follow the database.
const QString kTodos = QStringLiteral("[Todos]");
const QString kPartes = QStringLiteral("Partes de Trabajo");
const QString kRecibos = QStringLiteral("Recibos de Clientes");
const QString kIngresos = QStringLiteral("Ingresos");
const QString kGastos = QStringLiteral("Gastos");
const QString kPagosProv = QStringLiteral("Pagos a Proveedores");
const QString kPagosRep = QStringLiteral("Pagos a Representantes");
const QString kPagosEmp = QStringLiteral("Pagos a Empleados");
const QString kCobrosNotas = QStringLiteral("Cobros de Notas de Venta");
const QString kPagosNotas = QStringLiteral("Pagos de Notas de Compra");
const QString kNoExiste = QStringLiteral(" ¡¡ NO EXISTE !! ");

using T = TipoCampoFicha;

// In the order the boxes are typed.
const TablaFicha kCampos = une_campos({
    {{0, "Codigo", T::Largo, 9, "Código:"},
     {1, "Nombre", T::Texto, 40, "Nombre:"},
     CampoFicha{2, "Cliente", T::Largo, 6, "Cliente:"}.busca_en("Clientes", "Razon Social"),
     {14, "Razon Social", T::Texto, 40, "Razón Social:"}},
    campos_direccion(40),
    {{12, "Fecha Inicio", T::Fecha, 10, "Fecha Inicio:"},
     campo_email(),
     {13, "Persona Contacto", T::Texto, 40, "Persona Contacto:"},
     {18, "Archivo Imagen", T::Texto, 100, "Archivo Imagen:"},
     {19, "Observaciones", T::Texto, 0, "Observaciones:"}},
});

// Accepts a date, a date with time, or text, of which the first ten characters are read:
// "2024-03-05 00:00:00" gives 5 March 2024. Null or unreadable values give an invalid date, so
// callers test `isValid()` before using it.
QDate fecha_de(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// A dated row that names the work: its number, date and one more column.
struct Fila {
    qint32 numero;
    QDate fecha;
    // Null when the caller asked for no extra column, as the query then selects NULL in its place.
    QVariant extra;
};

// The rows of `tabla` whose `Obra` is the work; `numero` empty takes the table's first index.
std::vector<Fila> filas_de(BaseDatos& bd, const QString& tabla, QString numero, const QString& fecha,
                           const QString& extra, qint32 codigo, const FiltroFechas& filtro, bool solo_pagados) {
    std::vector<Fila> r;
    // A file without the table simply has no such rows. The test comes before `clave_tabla`, which
    // needs a table to look at.
    if (!bd.existe_tabla(tabla)) return r;
    if (numero.isEmpty()) numero = clave_tabla(bd, tabla);
    // Values are bound in the order of their question marks: the work first, then whatever
    // `condicion_fechas` adds. A new condition with a value must keep that order.
    QVariantList p{codigo};
    QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE [Obra] = ?")
                      .arg(cita_identificador(numero), cita_identificador(fecha),
                           extra.isEmpty() ? QStringLiteral("NULL") : cita_identificador(extra),
                           cita_identificador(tabla));
    // Only dues marked 'Pagado' are money that has moved, so the treasury figures leave pending
    // ones out.
    if (solo_pagados) sql += QStringLiteral(" AND [Estado] = 'Pagado'");
    // A cancelled document was never a sale nor a purchase; a due still owed of one is none.
    sql += tabla.startsWith(QLatin1String("Cabecera ")) ? condicion_documento_vigente(bd, tabla)
                                                         : condicion_vencimiento_documento_vigente(bd, tabla);
    sql += condicion_fechas(filtro, fecha, p);
    // Highest number first. `estadisticas_obra` relies on this order to choose between invoices of
    // the same date.
    sql += QStringLiteral(" ORDER BY %1 DESC").arg(cita_identificador(numero));
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
    if (rs->RecordCount() == 0) return r;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        r.push_back({rs->valor(0).toInt(), fecha_de(rs->valor(1)), rs->valor(2)});
    return r;
}

// A purchase line of the work as the old figures priced it: quantity times price less the line
// discount, plus VAT and surcharge, less the header's prompt-payment discount, as stored.
const char* kImporteLinea =
    "M.[Cantidad]*M.[Precio]*(1-(M.[Descuento]/100.0))*(1+(M.[IVA]/100.0))*(1+(M.[RE]/100.0))"
    "*(1-(C.[DescuentoPP]/100.0))";

// The purchase lines of the work, of documents that count.
QString origen_lineas_compra(BaseDatos& bd, const QString& tipo) {
    // The header is joined through a subquery that renames its date and discount, so that they
    // cannot clash with columns of the lines. Documents that do not count are removed with NOT IN.
    // A line whose header is absent survives the join, but its discount is null and so is its
    // amount. The `1 = 1` is there because the condition text begins with its own AND, and an
    // empty condition leaves out the whole clause.
    const QString cabecera = QStringLiteral("Cabecera ") + tipo;
    const QString cuenta = condicion_documento_vigente(bd, cabecera, QStringLiteral("H"));
    return QStringLiteral("FROM %1 AS M LEFT JOIN (SELECT [Numero], [Fecha] AS FechaC, [Descuento PP] AS DescuentoPP "
                          "FROM %2) AS C ON M.[Numero] = C.[Numero] WHERE M.[Obra] = ?%3")
        .arg(cita_identificador(QStringLiteral("Lineas ") + tipo), cita_identificador(cabecera),
             cuenta.isEmpty() ? QString()
                              : QStringLiteral(" AND M.[Numero] NOT IN (SELECT H.[Numero] FROM %1 AS H WHERE NOT (1 = 1%2))")
                                    .arg(cita_identificador(cabecera), cuenta));
}

// Both tables are needed, as a line takes its date and prompt-payment discount from the header.
bool hay_compras(BaseDatos& bd, const QString& tipo) {
    return bd.existe_tabla(QStringLiteral("Lineas ") + tipo) && bd.existe_tabla(QStringLiteral("Cabecera ") + tipo);
}

// The purchase lines of the work dated (by their header) in the range; one document when given.
double suma_compras(BaseDatos& bd, const QString& tipo, qint32 codigo, const FiltroFechas& filtro,
                    std::optional<qint32> numero = std::nullopt) {
    // Without the tables there is nothing bought. Otherwise each line is priced in SQL: 10 units
    // at 20 with 10 % discount make 180, with 21 % VAT 217.80, and with 2 % prompt-payment
    // discount 213.444. Nothing is rounded per line.
    if (!hay_compras(bd, tipo)) return 0;
    QVariantList p{codigo};
    QString sql = QStringLiteral("SELECT SUM(") + QLatin1String(kImporteLinea) + QStringLiteral(") ") +
                  origen_lineas_compra(bd, tipo) + condicion_fechas(filtro, QStringLiteral("FechaC"), p);
    // Added after the date condition, so its value is also the last one bound.
    // `documentos_de_tipo` uses it to price one document at a time.
    if (numero) {
        sql += QStringLiteral(" AND C.[Numero] = ?");
        p << *numero;
    }
    return a_doble(formatea(bd.valor_consulta(sql, p)));
}

// The purchase lines of the work by the month of their header, up to `hasta`.
void compras_por_mes(BaseDatos& bd, const QString& tipo, qint32 codigo, const QDate& hasta,
                     const std::function<void(const QDate&, double)>& suma) {
    if (!hay_compras(bd, tipo)) return;
    QVariantList p{codigo};
    // The start is left as a null date, so that only the upper end limits the lines.
    const FiltroFechas f{true, QDate(), hasta};
    // Returns a row for each line, not a sum for each month; the caller's function does the
    // grouping.
    const QString sql = QStringLiteral("SELECT C.FechaC, ") + QLatin1String(kImporteLinea) + QLatin1Char(' ') +
                        origen_lineas_compra(bd, tipo) + condicion_fechas(f, QStringLiteral("FechaC"), p);
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
    if (rs->RecordCount() == 0) return;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QDate d = fecha_de(rs->valor(0));
        // A line without a date has no month to go to, and one without an amount adds nothing,
        // just as SUM skips nulls in `suma_compras`.
        if (d.isValid() && !rs->valor(1).isNull()) suma(d, rs->valor(1).toDouble());
    }
}

// An invoice for what is left of it once its credits are taken off.
double total_de(qint32 numero, const QString& tipo, const QString& fichero) {
    // A document for which no amount comes back is worth zero here; its row still enters the count
    // kept by the caller.
    return importe_documento_vigente(numero, tipo, fichero, QStringLiteral("Total"), true).value_or(Importe()).a_doble();
}

// Reads a treasury row by its number and, like `total_de`, takes a missing amount as zero.
double importe_de(qint32 numero, const QString& tabla, const QString& fichero) {
    return importe_registro_en_moneda(numero, tabla, fichero).value_or(Importe()).a_doble();
}

double trabajo_de(qint32 numero, const QString& fichero) {
    return a_doble(importe_trabajo_en_moneda(numero, kPartes, fichero));
}

// The dues and entries of the treasury: table, date field, paid only.
struct Movimiento {
    QString tabla;
    // Only a pointer is kept, so it must be given a string literal or other text that outlives the
    // struct.
    const char* fecha;
    bool pagados;
};

}  // namespace

// Describes the works table to the common master window: its wording, its rules for code 0, the
// width of codes and the tables that can hold a work.
EntidadMaestro entidad_obras() {
    EntidadMaestro e;
    // Filled by position. The three empty texts keep the later ones in their places.
    e.textos = {QStringLiteral("Obras"), QStringLiteral("obra "), QStringLiteral("de la "),
                QStringLiteral("una "),  QStringLiteral("la "),   QString(),
                QString(),               QString(),               QStringLiteral("nueva "),
                QStringLiteral("Codigo")};
    e.mensaje_modificado =
        QStringLiteral("La obra actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    // Code 0 is protected, in line with the two settings below that keep it out of the list and
    // out of the record moves.
    e.codigos_protegidos = {0};
    e.sin_codigo_cero_en_lista = true;
    // Shown, the row reads as a work of a client that does not exist.
    e.sin_codigo_cero_al_mover = true;
    // List rows take nine digits; a duplicate's code is still cut to six characters.
    e.ancho_codigo = 9;
    e.ancho_copia = 6;
    // Documents, lines, reports and dues name their work; new codes are the highest + 1, so the
    // next work would inherit them.
    for (const ClaseDocumento& c : catalogo_documentos()) {
        // Keeps the documents that carry articles and, as the one exception, `PartesAsistencia`,
        // which also has an `Obra` column in its header.
        if (!c.documento_de_articulos() && c.nombre != documentos::PartesAsistencia) continue;
        // Purchases name the work on each line, because one document can serve several works; the
        // other kinds name it once, in the header. Pointing to the wrong table would let a work in
        // use be deleted.
        e.referencias.push_back({c.es_compra() ? c.tabla_lineas() : c.tabla_cabecera(), QStringLiteral("Obra")});
    }
    // Treasury tables and work reports are not taken from the catalogue, so a new table with an
    // `Obra` column has to be added here by hand.
    for (const QString& t : {kPartes, kRecibos, kIngresos, kGastos, kPagosProv, kPagosRep, kPagosEmp, kCobrosNotas,
                             kPagosNotas})
        e.referencias.push_back({t, QStringLiteral("Obra")});
    e.mensaje_con_referencias = QStringLiteral("Imposible eliminar la obra con documentos o movimientos.");
    return e;
}

const TablaFicha& campos_obra() { return kCampos; }

// Turns a stored value into the text of its box; `valor_campo_obra` goes the other way, so a
// change to one field type usually touches both.
QString texto_campo_obra(const CampoFicha& c, const QVariant& valor) {
    // Codes show "0" for zero; a client never given shows empty.
    if (c.tipo == T::Largo) return valor.isNull() ? QString() : formatea(QVariant(valor.toLongLong()));
    return texto_de_campo(c.tipo, valor);
}

// Turns the text of a box into the value to store, by the type of the field. Postal codes are
// stored as numbers, like codes and integers.
QVariant valor_campo_obra(const CampoFicha& c, const QString& texto) {
    switch (c.tipo) {
    case T::Largo:
    case T::CodigoPostal:
    case T::Entero: return a_largo(texto);
    case T::Simple: return a_doble(texto);
    case T::Fecha:
        // Empty or invalid text becomes a null that still has the date type, so the column is
        // cleared and no made-up date is stored.
        if (texto.trimmed().isEmpty() || !es_fecha(texto)) return QVariant(QMetaType(QMetaType::QDate));
        return a_fecha(texto);
    case T::Texto: return texto;
    }
    // For a type with no case above, the text goes back unchanged.
    return texto;
}

// --- Statistics ----------------------------------------------------------------------------------

QStringList filas_estadisticas_obra(bool modo_b) {
    // These 24 captions pair by position with the values of `estadisticas_obra`. A caption added
    // here needs its value at the same place there.
    QStringList r{QStringLiteral("Saldo Actual"),
                  QStringLiteral("Saldo Tesoreria"),
                  QStringLiteral("Fecha Ultima Factura"),
                  QStringLiteral("Importe Ultima Factura"),
                  QStringLiteral("Nº Total Presupuestos"),
                  QStringLiteral("Importe Total Presupuestos"),
                  QStringLiteral("Nº Total Facturas Venta"),
                  QStringLiteral("Importe Total Facturas Venta"),
                  QStringLiteral("Importe Total Compras"),
                  QStringLiteral("Nº Total Partes Trabajo"),
                  QStringLiteral("Total Horas Partes Trabajo"),
                  QStringLiteral("Importe Total Partes Trabajo"),
                  QStringLiteral("Nº Total Recibos"),
                  QStringLiteral("Importe Total Recibos"),
                  QStringLiteral("Nº Total Ingresos"),
                  QStringLiteral("Importe Total Ingresos"),
                  QStringLiteral("Nº Total Pagos a Proveedores"),
                  QStringLiteral("Importe Total Pagos a Proveedores"),
                  QStringLiteral("Nº Total Pagos a Representantes"),
                  QStringLiteral("Importe Total Pagos a Representantes"),
                  QStringLiteral("Nº Total Pagos a Empleados"),
                  QStringLiteral("Importe Total Pagos a Empleados"),
                  QStringLiteral("Nº Total Gastos"),
                  QStringLiteral("Importe Total Gastos")};
    // Seven more rows, always at the end, so the first 24 keep their places in both modes.
    if (modo_b)
        r << QStringLiteral("Nº Total Notas Venta") << QStringLiteral("Importe Total Notas Venta")
          << QStringLiteral("Importe Total Notas Compra") << QStringLiteral("Nº Total Cobros Notas Venta")
          << QStringLiteral("Importe Total Cobros Notas Venta") << QStringLiteral("Nº Total Pagos Notas Compra")
          << QStringLiteral("Importe Total Pagos Notas Compra");
    return r;
}

// Adds everything up over all the files first and formats it only at the end, so the totals, the
// balances and the latest invoice cover the files together.
QStringList estadisticas_obra(qint32 codigo, const FiltroFechas& filtro, const QStringList& ficheros, bool modo_b) {
    const QString facturas = documentos::FacturasVenta;
    const QString notas = documentos::NotasVenta;
    // Counts and amounts by kind.
    struct Cifra {
        qint64 n = 0;
        double importe = 0;
    };
    // The last three, like `compras_notas`, stay at zero unless `modo_b` is set. That lets the
    // balances below use one formula for both modes.
    Cifra presupuestos, fac, partes, recibos, ingresos, pag_prov, pag_rep, pag_emp, gastos, not_venta, cob_notas,
        pag_notas;
    double compras = 0, compras_notas = 0, horas = 0;
    std::optional<QDate> ultima;
    double imp_ultima = 0;
    // Counts the documents of a kind and adds their totals. Sales invoices have their own loop
    // because they must also yield the latest one.
    auto documentos_de = [&](BaseAnalisis& base, const QString& tipo, Cifra& c) {
        for (const Fila& m : filas_de(base.bd(), QStringLiteral("Cabecera ") + tipo, QStringLiteral("Numero"),
                                      QStringLiteral("Fecha"), QString(), codigo, filtro, false)) {
            ++c.n;
            c.importe += total_de(m.numero, tipo, base.fichero());
        }
    };
    // The same for treasury tables. The number column is passed empty, so `filas_de` looks up the
    // key of each table.
    auto movimientos_de = [&](BaseAnalisis& base, const Movimiento& mv, Cifra& c) {
        for (const Fila& m : filas_de(base.bd(), mv.tabla, QString(), QString::fromLatin1(mv.fecha), QString(), codigo,
                                      filtro, mv.pagados)) {
            ++c.n;
            c.importe += importe_de(m.numero, mv.tabla, base.fichero());
        }
    };
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        BaseDatos& bd = base.bd();
        // The latest invoice: on equal dates the file read first wins.
        for (const Fila& m : filas_de(bd, QStringLiteral("Cabecera ") + facturas, QStringLiteral("Numero"),
                                      QStringLiteral("Fecha"), QString(), codigo, filtro, false)) {
            ++fac.n;
            const double total = total_de(m.numero, facturas, base.fichero());
            fac.importe += total;
            // An undated invoice adds to the totals but can never be the latest. The comparison is
            // strict and rows come highest number first, so with invoices 105 and 104 both dated 3
            // May, 105 is kept.
            if (m.fecha.isValid() && (!ultima || m.fecha > *ultima)) {
                ultima = m.fecha;
                imp_ultima = total;
            }
        }
        documentos_de(base, documentos::Presupuestos, presupuestos);
        compras += suma_compras(bd, documentos::FacturasCompra, codigo, filtro) +
                   suma_compras(bd, documentos::AlbaranesCompra, codigo, filtro);
        // Hours come as the extra column, which saves a second query for each report.
        for (const Fila& m : filas_de(bd, kPartes, QString(), QStringLiteral("Fecha"), QStringLiteral("Horas"), codigo,
                                      filtro, false)) {
            ++partes.n;
            horas += a_doble(formatea(m.extra));
            partes.importe += trabajo_de(m.numero, base.fichero());
        }
        // Dues are placed by their due date and only when paid. Income and expenses have no such
        // state to test, so they count in full by their own date.
        movimientos_de(base, {kRecibos, "Vencimiento", true}, recibos);
        movimientos_de(base, {kIngresos, "Fecha", false}, ingresos);
        movimientos_de(base, {kPagosProv, "Vencimiento", true}, pag_prov);
        movimientos_de(base, {kPagosRep, "Vencimiento", true}, pag_rep);
        movimientos_de(base, {kPagosEmp, "Vencimiento", true}, pag_emp);
        movimientos_de(base, {kGastos, "Fecha", false}, gastos);
        if (modo_b) {
            documentos_de(base, notas, not_venta);
            compras_notas += suma_compras(bd, documentos::NotasCompra, codigo, filtro);
            movimientos_de(base, {kCobrosNotas, "Vencimiento", true}, cob_notas);
            movimientos_de(base, {kPagosNotas, "Vencimiento", true}, pag_notas);
        }
    }
    auto cuenta = [](qint64 n) { return formatea(QVariant(n)); };
    auto importe = [](double v) { return texto_importe_monedas(QVariant(v)); };
    // Sales less purchases and work: invoices of 1000, purchases of 300 and reports of 200 leave
    // 500. Budgets are shown but take no part.
    const double saldo = fac.importe + not_venta.importe - compras - partes.importe - compras_notas;
    // Money in less money out, whatever was invoiced: receipts of 600 and income of 50, less 300
    // paid to suppliers and 20 of expenses, give 330.
    const double tesoreria = recibos.importe + ingresos.importe + cob_notas.importe - pag_prov.importe -
                             pag_rep.importe - pag_emp.importe - gastos.importe - pag_notas.importe;
    // The order is that of the captions in `filas_estadisticas_obra`. With no dated invoice in the
    // range, both the date and the amount of the latest one are left empty, not shown as zero.
    QStringList v{importe(saldo),
                  importe(tesoreria),
                  ultima ? formatea(*ultima) : QString(),
                  ultima ? importe(imp_ultima) : QString(),
                  cuenta(presupuestos.n),
                  importe(presupuestos.importe),
                  cuenta(fac.n),
                  importe(fac.importe),
                  importe(compras),
                  cuenta(partes.n),
                  formatea(QVariant(horas)),
                  importe(partes.importe)};
    // The sequence of this list is what keeps the six pairs of count and amount under the right
    // captions.
    for (const Cifra* c : {&recibos, &ingresos, &pag_prov, &pag_rep, &pag_emp, &gastos})
        v << cuenta(c->n) << importe(c->importe);
    if (modo_b)
        v << cuenta(not_venta.n) << importe(not_venta.importe) << importe(compras_notas) << cuenta(cob_notas.n)
          << importe(cob_notas.importe) << cuenta(pag_notas.n) << importe(pag_notas.importe);
    return v;
}

// --- Accumulated figures -----------------------------------------------------------------------

QStringList columnas_acumulados_obra(bool modo_b) {
    // The month comes first and the figures follow in the order of the column numbers used in
    // `acumulados_obra`, so "Facturas de Venta" is figure 0 and "Gastos" figure 8.
    QStringList r{QStringLiteral("Mes y Año"),         QStringLiteral("Facturas de Venta"),
                  QStringLiteral("Compras"),           QStringLiteral("Partes de Trabajo"),
                  QStringLiteral("Recibos"),           QStringLiteral("Ingresos"),
                  QStringLiteral("Pagos a Proveedores"), QStringLiteral("Pagos a Representantes"),
                  QStringLiteral("Pagos a Empleados"), QStringLiteral("Gastos")};
    // The four note columns take figures 9 to 12.
    if (modo_b)
        r << QStringLiteral("Notas de Venta") << QStringLiteral("Notas de Compra")
          << QStringLiteral("Cobros de Notas Venta") << QStringLiteral("Pagos de Notas Compra");
    return r;
}

std::vector<FormatoFigura> formatos_acumulados_obra(bool modo_b) {
    // One format for each figure, without the month: 9 or 13, the same numbers as `columnas` in
    // `acumulados_obra`.
    return std::vector<FormatoFigura>(modo_b ? 13 : 9, FormatoFigura::Importe);
}

QStringList datos_grafico_obra(bool modo_b) {
    // Drops the month, so that position 0 is now the first figure and position 1 the purchases,
    // renamed in the next step for the chart.
    QStringList r = columnas_acumulados_obra(modo_b).mid(1);
    r[1] = QStringLiteral("Facturas de Compra");
    return r;
}

// Fills a table of months by figures. Each amount goes to the month of its own date, whichever
// file it comes from, and the result runs from the first month found to the month of `hoy`.
std::vector<CifrasMes> acumulados_obra(qint32 codigo, const QStringList& ficheros, bool modo_b, const QDate& hoy) {
    const int columnas = modo_b ? 13 : 9;
    // Holds only the months that received some amount; the range is passed apart to
    // `cifras_meses`.
    std::map<int, std::vector<double>> meses;
    const int actual = clave_mes(hoy);
    // Starts at the current month and can only move back, so a work without documents still has a
    // valid range of one month.
    int inicio = actual;
    // The limit is the end of the month, not today: for 14 February 2024 it is the 29th, so rows
    // dated later in the current month are included.
    const QDate fin_mes(hoy.year(), hoy.month(), hoy.daysInMonth());
    const FiltroFechas hasta_hoy{true, QDate(), fin_mes};
    auto suma = [&](int columna, const QDate& d, double v) {
        if (!d.isValid()) return;
        auto& m = meses[clave_mes(d)];
        // The first amount of a month creates its row filled with zeros. Later calls find the size
        // already right and change nothing.
        m.resize(static_cast<std::size_t>(columnas), 0.0);
        m[static_cast<std::size_t>(columna)] += v;
    };
    // Sales documents and work reports also set the first month; undated ones count nowhere.
    auto primera = [&](const QDate& d) {
        // Takes the earlier of the two month keys, which works because the keys grow with time.
        if (d.isValid()) inicio = std::min(inicio, clave_mes(d));
    };
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        BaseDatos& bd = base.bd();
        auto documentos_de = [&](const QString& tipo, int columna) {
            for (const Fila& m : filas_de(bd, QStringLiteral("Cabecera ") + tipo, QStringLiteral("Numero"),
                                          QStringLiteral("Fecha"), QString(), codigo, hasta_hoy, false)) {
                // Called before the amount is read, so even a document worth zero opens its month.
                primera(m.fecha);
                if (m.fecha.isValid()) suma(columna, m.fecha, total_de(m.numero, tipo, base.fichero()));
            }
        };
        auto movimientos_de = [&](const Movimiento& mv, int columna) {
            for (const Fila& m : filas_de(bd, mv.tabla, QString(), QString::fromLatin1(mv.fecha), QString(), codigo,
                                          hasta_hoy, mv.pagados))
                if (m.fecha.isValid()) suma(columna, m.fecha, importe_de(m.numero, mv.tabla, base.fichero()));
        };
        auto compras_de = [&](const QString& tipo, int columna) {
            // Purchases go through here line by line and do not move the first month.
            compras_por_mes(bd, tipo, codigo, fin_mes, [&](const QDate& d, double v) { suma(columna, d, v); });
        };
        // The second argument is the figure's position in `columnas_acumulados_obra` once the
        // month is dropped. Changing a number here without moving the heading would put amounts
        // under the wrong title.
        documentos_de(documentos::FacturasVenta, 0);
        compras_de(documentos::FacturasCompra, 1);
        // Delivery notes are added to the same figure as purchase invoices, as `estadisticas_obra`
        // does with its purchases.
        compras_de(documentos::AlbaranesCompra, 1);
        for (const Fila& m : filas_de(bd, kPartes, QString(), QStringLiteral("Fecha"), QString(), codigo, hasta_hoy,
                                      false)) {
            primera(m.fecha);
            if (m.fecha.isValid()) suma(2, m.fecha, trabajo_de(m.numero, base.fichero()));
        }
        movimientos_de({kRecibos, "Vencimiento", true}, 3);
        movimientos_de({kIngresos, "Fecha", false}, 4);
        movimientos_de({kPagosProv, "Vencimiento", true}, 5);
        movimientos_de({kPagosRep, "Vencimiento", true}, 6);
        movimientos_de({kPagosEmp, "Vencimiento", true}, 7);
        movimientos_de({kGastos, "Fecha", false}, 8);
        // Without `modo_b` the rows have nine places, so figures 9 to 12 must not be written
        // outside this block.
        if (modo_b) {
            documentos_de(documentos::NotasVenta, 9);
            compras_de(documentos::NotasCompra, 10);
            movimientos_de({kCobrosNotas, "Vencimiento", true}, 11);
            movimientos_de({kPagosNotas, "Vencimiento", true}, 12);
        }
    }
    return cifras_meses(meses, inicio, actual, columnas);
}

// --- Documents -----------------------------------------------------------------------------------

QStringList tipos_documentos_obra(bool modo_b) {
    QStringList r{kTodos,
                  documentos::PartesAsistencia,
                  documentos::Presupuestos,
                  documentos::ProForma,
                  documentos::PedidosClientes,
                  documentos::AlbaranesVenta,
                  documentos::FacturasVenta,
                  documentos::PedidosProveedores,
                  documentos::AlbaranesCompra,
                  documentos::FacturasCompra,
                  kPartes,
                  kRecibos,
                  kIngresos,
                  kPagosProv,
                  kPagosRep,
                  kPagosEmp,
                  kGastos};
    if (modo_b) r << documentos::NotasVenta << kCobrosNotas << documentos::NotasCompra << kPagosNotas;
    return r;
}

namespace {

// The kinds whose lines, not their header, name the work.
bool es_compra(const QString& tipo) {
    return tipo == documentos::PedidosProveedores || tipo == documentos::AlbaranesCompra ||
           tipo == documentos::FacturasCompra || tipo == documentos::NotasCompra;
}

// How a kind is read: its table, date field, party (field, table, description) and amount.
struct LecturaTipo {
    // A "Cabecera " table for documents, or the table named like the kind for treasury rows and
    // work reports.
    QString tabla;
    QString fecha;
    QString tercero;        // the party's field; empty for income and expenses (their `Causante`)
    QString tabla_tercero;
    // The column of the party's table that holds its name.
    QString descripcion;
    // Chooses the function that prices a row in `documentos_de_tipo`. `Compra` also changes the
    // query, as the work is then looked for in the lines.
    enum Importe { Total, Compra, Trabajo, Moneda } importe;
};

// Maps a kind to the way it is read. The special cases are tested first, and what is left is taken
// as a sales document with a client.
LecturaTipo lectura(const QString& tipo) {
    const QString rs = QStringLiteral("Razon Social");
    const QString nombre = QStringLiteral("Nombre");
    // Attendance reports are dated by "Fecha Aviso", so they cannot fall through to the general
    // case, although the rest of their reading is the same.
    if (tipo == documentos::PartesAsistencia)
        return {QStringLiteral("Cabecera ") + tipo, QStringLiteral("Fecha Aviso"), QStringLiteral("Cliente"),
                QStringLiteral("Clientes"), rs, LecturaTipo::Total};
    if (es_compra(tipo))
        return {QStringLiteral("Cabecera ") + tipo, QStringLiteral("Fecha"), QStringLiteral("Proveedor"),
                QStringLiteral("Proveedores"), rs, LecturaTipo::Compra};
    if (tipo == kPartes)
        return {kPartes, QStringLiteral("Fecha"), QStringLiteral("Empleado"), QStringLiteral("Empleados"), nombre,
                LecturaTipo::Trabajo};
    if (tipo == kRecibos || tipo == kCobrosNotas)
        return {tipo, QStringLiteral("Vencimiento"), QStringLiteral("Cliente"), QStringLiteral("Clientes"), rs,
                LecturaTipo::Moneda};
    if (tipo == kPagosProv || tipo == kPagosNotas)
        return {tipo, QStringLiteral("Vencimiento"), QStringLiteral("Proveedor"), QStringLiteral("Proveedores"), rs,
                LecturaTipo::Moneda};
    if (tipo == kPagosRep)
        return {tipo, QStringLiteral("Vencimiento"), QStringLiteral("Representante"), QStringLiteral("Representantes"),
                nombre, LecturaTipo::Moneda};
    if (tipo == kPagosEmp)
        return {tipo, QStringLiteral("Vencimiento"), QStringLiteral("Empleado"), QStringLiteral("Empleados"), nombre,
                LecturaTipo::Moneda};
    // No party table here: the empty field tells the reader to show `Causante` as it was typed.
    if (tipo == kIngresos || tipo == kGastos)
        return {tipo, QStringLiteral("Fecha"), QString(), QString(), QString(), LecturaTipo::Moneda};
    // Budgets, pro formas, orders, delivery notes, invoices and sales notes end here. An unknown
    // kind does too, and gives no rows if its "Cabecera " table does not exist.
    return {QStringLiteral("Cabecera ") + tipo, QStringLiteral("Fecha"), QStringLiteral("Cliente"),
            QStringLiteral("Clientes"), rs, LecturaTipo::Total};
}

// "code - name" of a party in the row's own file, " ¡¡ NO EXISTE !! " for a lost one.
class Terceros {
public:
    // Keeps a reference to the database, so it must not outlive it. One object is made for each
    // file: the cache key does not name the file, and the same code can be another party
    // elsewhere.
    explicit Terceros(BaseDatos& bd) : bd_(bd) {}
    QString texto(const QString& tabla, const QString& campo, const QVariant& codigo) {
        const qint64 c = codigo.toLongLong();
        // For client 12 the key is "Clientes|12". The name column is not part of it, which is
        // enough because `lectura` pairs each table with a single name column.
        const QString k = tabla + QLatin1Char('|') + QString::number(c);
        auto it = cache_.constFind(k);
        if (it != cache_.constEnd()) return *it;
        // Assumed lost until found, so a missing table and a missing party both show the warning
        // text.
        QString nombre = kNoExiste;
        if (bd_.existe_tabla(tabla)) {
            // Reads no invoice: a party's name by its key.
            const QVariant v = bd_.valor_consulta(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                      .arg(cita_identificador(campo), cita_identificador(tabla),
                                                           cita_identificador(clave_tabla(bd_, tabla))),
                                                  {c});
            // A found party with no name still exists.
            if (v.isValid() && !(v.isNull() && !existe(tabla, c))) nombre = v.toString();
        }
        // A party with a null name gives "12 - " with nothing after it, while a lost one ends in
        // the warning.
        const QString r = QString::number(c) + QStringLiteral(" - ") + nombre;
        // Lost parties are remembered too, so a code repeated on many rows is looked up once.
        cache_.insert(k, r);
        return r;
    }

private:
    // Needed because a null name looks the same as no row at all. The constant 1 cannot be null,
    // so a null answer here means that the row is not there.
    bool existe(const QString& tabla, qint64 c) {
        // Reads no invoice: whether the party is there.
        return !bd_.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                       .arg(cita_identificador(tabla), cita_identificador(clave_tabla(bd_, tabla))),
                                   {c})
                    .isNull();
    }
    BaseDatos& bd_;
    QHash<QString, QString> cache_;
};

// Lists the rows of one kind in one file, with their party and amount. The party is looked up and
// the amount worked out row by row, after the query.
std::vector<FilaDocumentoObra> documentos_de_tipo(BaseAnalisis& base, Terceros& terceros, const QString& tipo,
                                                  qint32 codigo, const FiltroFechas& filtro) {
    std::vector<FilaDocumentoObra> r;
    BaseDatos& bd = base.bd();
    const LecturaTipo l = lectura(tipo);
    // Tested before `clave_tabla` is asked for the key of the table.
    if (!bd.existe_tabla(l.tabla)) return r;
    const QString numero = tipo == kPartes || !l.tabla.startsWith(QLatin1String("Cabecera ")) ? clave_tabla(bd, l.tabla)
                                                                                              : QStringLiteral("Numero");
    // Income and expenses have no party code, so the third column is their free text.
    const QString tercero = l.tercero.isEmpty() ? QStringLiteral("Causante") : l.tercero;
    // Both forms of the condition below have exactly one question mark for the work, so this
    // single value serves either.
    QVariantList p{codigo};
    QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE ")
                      .arg(cita_identificador(numero), cita_identificador(l.fecha), cita_identificador(tercero),
                           cita_identificador(l.tabla));
    if (l.importe == LecturaTipo::Compra) {
        // Each purchase document with a line of the work, once.
        if (!bd.existe_tabla(QStringLiteral("Lineas ") + tipo)) return r;
        // With IN, a document that has three lines of the work appears once; a join would repeat
        // it three times.
        sql += QStringLiteral("[Numero] IN (SELECT [Numero] FROM %1 WHERE [Obra] = ?)")
                   .arg(cita_identificador(QStringLiteral("Lineas ") + tipo));
    } else {
        sql += QStringLiteral("[Obra] = ?");
    }
    // As the work's figures count them: no cancelled document, no due still owed of one.
    sql += l.tabla.startsWith(QLatin1String("Cabecera ")) ? condicion_documento_vigente(bd, l.tabla)
                                                          : condicion_vencimiento_documento_vigente(bd, l.tabla);
    sql += condicion_fechas(filtro, l.fecha, p);
    sql += QStringLiteral(" ORDER BY %1 DESC").arg(cita_identificador(numero));
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
    if (rs->RecordCount() == 0) return r;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        FilaDocumentoObra d;
        d.tipo = tipo;
        d.numero = rs->valor(0).toInt();
        d.fecha = fecha_de(rs->valor(1));
        // A party code is turned into "code - name", while free text is shown as stored.
        d.tercero = l.tercero.isEmpty() ? rs->valor(2).toString()
                                        : terceros.texto(l.tabla_tercero, l.descripcion, rs->valor(2));
        d.fichero = base.fichero();
        switch (l.importe) {
        case LecturaTipo::Total: d.importe = total_de(d.numero, tipo, base.fichero()); break;
        // Shows only the part that belongs to the work: of a purchase of 500 with lines of 200 for
        // it, 200. The date filter is left empty because the document has already passed it.
        case LecturaTipo::Compra: d.importe = suma_compras(bd, tipo, codigo, {}, d.numero); break;
        case LecturaTipo::Trabajo: d.importe = trabajo_de(d.numero, base.fichero()); break;
        // `tipo` can stand for the table because in this group both have the same text.
        case LecturaTipo::Moneda: d.importe = importe_de(d.numero, tipo, base.fichero()); break;
        }
        r.push_back(d);
    }
    return r;
}

}  // namespace

// The result is grouped by file, then by kind, with the highest numbers first inside each kind. It
// is not sorted by date.
std::vector<FilaDocumentoObra> documentos_obra(qint32 codigo, const QString& tipo, const FiltroFechas& filtro,
                                               const QStringList& ficheros, bool modo_b) {
    // A single kind is read as given, with no check that it belongs to the list for this mode.
    const QStringList tipos = tipo == kTodos ? tipos_documentos_obra(modo_b).mid(1) : QStringList{tipo};
    std::vector<FilaDocumentoObra> r;
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        // Declared after `base`, so it is destroyed first and its reference to the database stays
        // valid.
        Terceros terceros(base.bd());
        for (const QString& k : tipos) {
            // A kind that cannot be read in a file adds nothing there; the others still load.
            std::vector<FilaDocumentoObra> filas;
            // The rows reach the result only after the whole kind has been read, so a failure
            // halfway leaves no partial rows. Opening the file is outside this block, and an error
            // there goes to the caller.
            try {
                filas = documentos_de_tipo(base, terceros, k, codigo, filtro);
            } catch (const std::exception&) {
                continue;
            }
            r.insert(r.end(), filas.begin(), filas.end());
        }
    }
    return r;
}

// The factor for adding up a list. With one kind shown, amounts add as they are. With all shown, a
// sales invoice of 1000, a purchase invoice of 300 and a work report of 200 give 500, while a
// receipt of 1000 counts 0, since it is the payment and not a new sale.
double signo_documento_obra(const QString& tipo, bool todos) {
    if (!todos) return 1;
    if (tipo == documentos::FacturasVenta || tipo == documentos::NotasVenta) return 1;
    if (tipo == documentos::FacturasCompra || tipo == documentos::NotasCompra || tipo == kPartes) return -1;
    return 0;
}

QString ventana_documento_obra(const QString& tipo) { return formulario_de_documento(tipo); }

// Gives the code of the right tied to a kind. Treasury rows share "C91", the code that also guards
// the income and expense window. A kind without a case gives an empty text, which the caller has
// to be ready for.
QString derecho_documento_obra(const QString& tipo) {
    if (tipo == documentos::AlbaranesVenta || tipo == documentos::FacturasVenta || tipo == documentos::NotasVenta)
        return QStringLiteral("C71");
    if (tipo == documentos::PedidosProveedores || tipo == documentos::AlbaranesCompra) return QStringLiteral("C81");
    if (tipo == kPartes) return QStringLiteral("C51");
    if (tipo == kRecibos || tipo == kIngresos || tipo == kGastos || tipo == kPagosProv || tipo == kPagosRep ||
        tipo == kPagosEmp || tipo == kCobrosNotas || tipo == kPagosNotas)
        return QStringLiteral("C91");
    return {};
}

}  // namespace tarnex

/*
 * Works out the calculated fields of a record (balances, counts, amounts, first and last invoices,
 * stock figures) and gives each as display text, empty when the table or field is not known.
 * campo_calculado picks a function by table, which matches the field name and gathers the record's
 * rows through recorre, extremo or a direct SQL sum. Balances call campo_calculado again for their
 * terms and parse those texts back, so field names and formats are part of the arithmetic. During
 * a listing, MemoriaCalculos::actual() lends shared scans and remembered results; outside one,
 * each request reads the database itself.
 */
#include "documents/totales/CamposCalculados.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/text/ImporteLetra.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/LineasAlbaran.h"
#include "documents/totales/MemoriaCalculos.h"
#include "documents/totales/TotalesNombrados.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace tarnex {

namespace {

using Fila = std::function<double(qint32)>;

BaseDatos& bd() {
    return base_datos_empresa();
}

// Table and column names here hold spaces and accents, so every name put into SQL as an argument
// is quoted first.
QString t(const QString& tabla) {
    return cita_identificador(tabla);
}

// The rows of a source that count: a cancelled document sold or bought nothing, and a due still
// owed of one is owed by nobody (paid ones stay paid).
QString vigente(const QString& tabla, const QString& alias) {
    // The text returned is pasted straight after an existing condition, so it has to bring its own
    // AND and no placeholder: the callers bind no parameter for it.
    if (tabla.startsWith(QLatin1String("Cabecera "))) return condicion_vigente(bd(), tabla, alias);
    return condicion_vencimiento_vigente(bd(), tabla, alias);
}

// Reads a database value as a number that can be added without checks: null, which SUM gives over
// no rows, becomes 0, text goes through the program's own parser, and an infinite or undefined
// result becomes 0 so that one row cannot spoil a whole sum.
double num(const QVariant& v) {
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return a_doble(v.toString());
    const double d = v.toDouble();
    return std::isfinite(d) ? d : 0;
}

// A value passed through the formatter and read back, as every partial value is.
double parcial(double v, std::optional<int> tipo = std::nullopt) {
    return a_doble(formatea(v, tipo));
}

// Rounds to the decimals of the main currency. Balances read this text back, so what they add and
// subtract is the rounded figure and not the double behind it.
QString dinero(double v) {
    return formatea(v, estado().MonedaPrincipal);
}
QString cantidad(double v) {
    return formatea(v, formato::Cantidades);
}
QString cuenta(long n) {
    return formatea(static_cast<double>(n));
}

// Documents of a kind worked out alone in a whole listing before the rest are worked out together:
// a listing of a few owners reads only their documents.
constexpr int SolosAntesDelBloque = 64;

// A document's total from those of its kind worked out together, once a whole listing has asked for
// enough of them; nothing for a document the pass left out.
std::optional<double> total_en_bloque(MemoriaCalculos& m, qint32 numero, const QString& tipo) {
    // Only a run that allows totalling in one block goes on; otherwise the caller totals the
    // document alone.
    if (!m.totales_en_bloque()) return std::nullopt;
    MemoriaCalculos::TotalesEnBloque& b = m.bloque(tipo);
    if (!b.hecho) {
        // Counts requests, not distinct documents: the first 64 for a kind return nothing and are
        // totalled alone, and the 65th starts the pass over the whole kind. The count is kept per
        // kind, so a listing that asks for invoices and notes reaches the limit for each
        // separately.
        if (++b.solos <= SolosAntesDelBloque) return std::nullopt;
        // Read here, so that a pass on the run's worker takes the same answer.
        ajuste_calculos(QStringLiteral("Opciones"), QStringLiteral("Debug"));
        // The work is split in two. The outer function reads into a vector of its own, and the
        // function it returns moves that vector into the shared block, so the block is not touched
        // while the reading goes on.
        m.lectura_larga(QStringLiteral("totales\x1f") + tipo, [&b, tipo]() -> std::function<void()> {
            auto total = std::make_shared<std::vector<std::pair<qint32, double>>>();
            try {
                const AmbitoEmpresa ambito;
                recorre_totales_documentos(tipo, ambito, [&total](qint32 n, const TotalesDocumento& t) {
                    total->emplace_back(n, importe_nombrado(t, QStringLiteral("Total")).value_or(Importe()).a_doble());
                });
                std::sort(total->begin(), total->end());
            } catch (const ErrorTarnex&) {
                total->clear();  // each document read alone, where a fault shows
            }
            return [&b, total] {
                b.total = std::move(*total);
                // Set even when the pass failed and left the list empty, so that the pass is not
                // started again at every later document.
                b.hecho = true;
            };
        });
    }
    if (const double* t = b.busca(numero)) return *t;
    return std::nullopt;
}

// The document's total on its own, before any rectifying invoice. It looks first in the block of
// its kind, then in the listing's memory, and only then computes it; a total that cannot be had
// counts as 0.
double total_propio_doc(qint32 numero, const QString& tipo) {
    const auto calcula = [&] {
        const AmbitoEmpresa ambito;
        return importe_documento(numero, tipo, ambito, QStringLiteral("Total")).value_or(Importe()).a_doble();
    };
    // In a listing the same invoice is asked by the sum, the last invoice and the balance.
    if (MemoriaCalculos* m = MemoriaCalculos::actual()) {
        if (const std::optional<double> t = total_en_bloque(*m, numero, tipo)) return *t;
        // The separator character keeps the kind and the number apart in the key. The remembered
        // row holds exactly one value, so taking its front is valid.
        return m->fila(QStringLiteral("total\x1f") + tipo + QChar(0x1F) + QString::number(numero),
                       [&] { return QVariantList{calcula()}; })
            .front()
            .toDouble();
    }
    return calcula();
}
// An invoice's total as the rectifying invoices that count against it leave it.
double total_doc(qint32 numero, const QString& tipo) {
    // Starts from the document's own total and applies the corrections that still count. The
    // rectifying invoices go through total_propio_doc and not through this function, so a
    // correction is taken at its own total and the calculation does not chain.
    const double propio = total_propio_doc(numero, tipo);
    const ClaseDocumento* clase = clase_documento(tipo);
    const ClaseDocumento* rectificativa = clase ? clase_rectificativa_de(*clase) : nullptr;
    // Kinds outside the catalogue, and kinds with no rectifying kind, have nothing to correct them
    // and keep their own total.
    if (!rectificativa) return propio;
    std::vector<CorreccionImporte> correcciones;
    for (const AbonoDeFactura& a : correcciones_vigentes(bd(), *clase, numero))
        correcciones.push_back({a_importe(total_propio_doc(a.numero, rectificativa->nombre), 4), a.sustitucion});
    // Without corrections the double is returned as it came, with no trip through Importe.
    if (correcciones.empty()) return propio;
    return importe_corregido(a_importe(propio, 4), correcciones).a_doble();
}
// The net sum before taxes, read directly and neither remembered nor corrected: unlike total_doc,
// it does not take rectifying invoices into account.
double neto_doc(qint32 numero, const QString& tipo) {
    const AmbitoEmpresa ambito;
    return importe_documento(numero, tipo, ambito, QStringLiteral("Suma Neto")).value_or(Importe()).a_doble();
}
// The kind is captured by value because the function returned outlives the argument it was made
// from.
Fila total_de(const QString& tipo) {
    return [tipo](qint32 n) { return total_doc(n, tipo); };
}
// Amount of one due or movement by its key. A row that yields no amount adds 0 but still counts as
// a row in recorre.
Fila importe_de(const QString& tabla) {
    return [tabla](qint32 n) {
        const AmbitoEmpresa ambito;
        return importe_registro(n, tabla, ambito).value_or(Importe()).a_doble();
    };
}
Fila trabajo_de() {
    return [](qint32 n) {
        const AmbitoEmpresa ambito;
        return a_doble(importe_trabajo_en_moneda(n, QStringLiteral("Partes de Trabajo"), ambito));
    };
}
// A catalogued kind takes the commission that is in force for the document; a kind the catalogue
// does not know falls back to the plain commission of the record.
Fila comision_de(const QString& tipo) {
    return [tipo](qint32 n) {
        const AmbitoEmpresa ambito;
        const ClaseDocumento* clase = clase_documento(tipo);
        if (!clase) return importe_comision(n, tipo, ambito).value_or(Importe()).a_doble();
        return comision_vigente(ambito, *clase, n).value_or(Importe()).a_doble();
    };
}

// The number column of a source: documents by `Numero`, dues and movements by their key.
QString columna_numero(const QString& tabla) {
    if (tabla.startsWith(QLatin1String("Cabecera "))) return QStringLiteral("Numero");
    return campo_clave_tabla(tabla);
}

// Tells the tables whose rows count only once their Estado is "Pagado". Income, expenses, work
// reports and document headers do not match these beginnings, so their rows count without that
// condition.
bool es_de_pago(const QString& tabla) {
    return tabla.startsWith(QLatin1String("Recibos")) || tabla.startsWith(QLatin1String("Cobros")) ||
           tabla.startsWith(QLatin1String("Pagos"));
}

// The rows of a source tied to the record; `union_` joins the source (as M) when the tie is not a
// column of its own (zones).
struct Fuente {
    // The filter and the owner column describe the same tie in two forms: the filter goes into
    // SQL, while the owner column lets a listing serve the rows from a shared scan. When the owner
    // is left empty, recorre and extremo go to SQL without trying that scan.
    QString tabla;
    QString filtro;    // "M.[Cliente] = ?"
    QString union_;    // extra joins
    QString dueno;     // the owner column when the tie is "M.[dueno] = ?"
};

// Result of one walk over a source: how many rows it has, the sum of the main amount, and the sum
// of a second figure asked for at the same time (commissions for representatives, hours for work
// reports).
struct Recorrido {
    long cuenta = 0;
    double suma = 0;
    double suma2 = 0;
};

// Lists the keys of the rows tied to the record, then calls the given functions once per key and
// adds up their results. Either function may be empty, in which case its sum stays 0 and the rows
// are only counted.
Recorrido recorre(const Fuente& f, const QVariant& clave, const Fila& importe,
                  const Fila& segundo = {}) {
    const QString numero = columna_numero(f.tabla);
    Recorrido r;
    const bool pagados = es_de_pago(f.tabla);
    // In a listing every owner asks for its rows: they come from one scan of the source.
    if (MemoriaCalculos* m = MemoriaCalculos::actual(); m && !f.dueno.isEmpty() && f.union_.isEmpty()) {
        // The shared scan may decline by returning nothing, and then the query below does the
        // work. An owner without rows is a different case: it gets an empty span and ends here
        // with zeros.
        if (const std::optional<std::span<const QVariant>> filas = m->filas_de(f.tabla, f.dueno, numero, pagados, clave)) {
            r.cuenta = static_cast<long>(filas->size());
            for (const QVariant& v : *filas) {
                const qint32 n = static_cast<qint32>(num(v));
                if (importe) r.suma += importe(n);
                if (segundo) r.suma2 += segundo(n);
            }
            return r;
        }
    }
    // Parameters are bound by position: the owner's key belongs to the filter and must come first,
    // and the "Pagado" condition is added at the very end so that its value comes second.
    QString sql = QStringLiteral("SELECT M.%1 FROM %2 AS M %3 WHERE %4%5")
                      .arg(t(numero), t(f.tabla), f.union_, f.filtro, vigente(f.tabla, QStringLiteral("M")));
    QVariantList p{clave};
    if (pagados) {
        sql += QStringLiteral(" AND M.[Estado] = ?");
        p << QStringLiteral("Pagado");
    }
    // Read only: an editable recordset would analyse the whole condition again at every row.
    std::vector<qint32> numeros;
    // All keys are collected and the reader is closed, as it lives only in the loop header, before
    // any amount is worked out. The amount functions run queries of their own, which would
    // otherwise happen inside an open read.
    for (LecturaConsulta rs(bd(), sql, p); rs.siguiente();) numeros.push_back(static_cast<qint32>(num(rs.valor(0))));
    r.cuenta = static_cast<long>(numeros.size());
    for (const qint32 n : numeros) {
        if (importe) r.suma += importe(n);
        if (segundo) r.suma2 += segundo(n);
    }
    return r;
}

// The number and date of the first (ascending) or last (descending) row of a source by date, or
// an empty list when the owner has none.
QVariantList extremo(const Fuente& f, const QVariant& clave, bool ultimo, const QString& fecha = QStringLiteral("Fecha")) {
    // Tries three ways in order: the listing's single scan when the tie is a plain column, then
    // the listing's memory of this same query, then a direct read. The result is either empty or
    // exactly two values, key and date, so callers test for empty before indexing.
    MemoriaCalculos* m = MemoriaCalculos::actual();
    // A whole listing takes every owner's first and last rows from one scan.
    if (m && !f.dueno.isEmpty() && f.union_.isEmpty())
        if (std::optional<QVariantList> e = m->extremo_de(f.tabla, f.dueno, columna_numero(f.tabla), fecha, ultimo, clave))
            return std::move(*e);
    const QString sql = QStringLiteral("SELECT M.%1, M.%2 FROM %3 AS M %4 WHERE %5%7 ORDER BY M.%2 %6 LIMIT 1")
                            .arg(t(columna_numero(f.tabla)), t(fecha), t(f.tabla), f.union_, f.filtro,
                                 ultimo ? QStringLiteral("DESC") : QStringLiteral("ASC"), vigente(f.tabla, QStringLiteral("M")));
    // An owner without rows gives an empty list, and in a listing that answer is remembered too.
    // The key under which it is kept includes the type of the owner's key, so the text "1" and the
    // number 1 do not share an entry.
    const auto lee = [&] {
        LecturaConsulta rs(bd(), sql, {clave});
        return rs.siguiente() ? QVariantList{rs.valor(0), rs.valor(1)} : QVariantList{};
    };
    // The date and the amount of the same invoice are two fields of one listing row.
    if (m)
        return m->fila(sql + QChar(0x1F) + clave.toString() + QChar(0x1F) + QString::number(clave.typeId()), lee);
    return lee();
}

// What a count field needs of each row: nothing; an amount field, `importe`.
Fila para(const QString& campo, Fila importe) {
    // A count field gets an empty function, which spares recorre from totalling every document
    // just to count them.
    return campo.startsWith(QStringLiteral("Nº Total")) ? Fila{} : std::move(importe);
}

// Count and amount fields of one source: "Nº Total ..." gives the count, any other the amount.
QString par(const QString& campo, const Recorrido& r) {
    return campo.startsWith(QStringLiteral("Nº Total")) ? cuenta(r.cuenta) : dinero(r.suma);
}

// A balance from the engine's own texts of other fields of the same record.
QString saldo(const QString& tabla, const QVariant& clave, const QStringList& mas,
              const QStringList& menos, bool alternado = false) {
    Q_UNUSED(alternado);
    double s = 0;
    // Each term goes through the public entry point and comes back as formatted text. The balance
    // is therefore the difference of the figures a user sees: invoices of 121.00 less receipts of
    // 100.00 gives 21.00. The names in both lists must be fields that the same table answers.
    for (const QString& c : mas) s += a_doble(campo_calculado(tabla, clave, c));
    for (const QString& c : menos) s -= a_doble(campo_calculado(tabla, clave, c));
    return dinero(s);
}

// --- document headers --------------------------------------------------------------------

QString cabeceras(const QString& tabla, const QVariant& clave, const QString& campo) {
    // Nine is the length of "Cabecera " with its space, so "Cabecera Facturas de Venta" leaves
    // "Facturas de Venta", from which the name of the lines table is built.
    const QString tipo = tabla.mid(9);
    static const QStringList comunes = {
        QStringLiteral("Cabecera Presupuestos de Venta"), QStringLiteral("Cabecera Facturas ProForma"),
        QStringLiteral("Cabecera Pedidos de Clientes"), QStringLiteral("Cabecera Albaranes de Venta"),
        QStringLiteral("Cabecera Partes de Asistencia")};
    const bool comun = comunes.contains(tabla);
    const bool factura = tabla == QLatin1String("Cabecera Facturas de Venta");
    const bool nota = tabla == QLatin1String("Cabecera Notas de Venta");
    const bool fcompra = tabla == QLatin1String("Cabecera Facturas de Compra");
    const bool ncompra = tabla == QLatin1String("Cabecera Notas de Compra");
    const qint32 numero = static_cast<qint32>(num(clave));
    const QString lineas = t(QStringLiteral("Lineas ") + tipo);
    const bool venta = comun || factura || nota;

    if (venta && campo == QLatin1String("Coste")) {
        if (!factura) {
            // Outside invoices the cost is one sum in the database, rounded once. Lines with a
            // null quantity or cost drop out, as SUM skips null products.
            return dinero(parcial(num(bd().valor_consulta(
                QStringLiteral("SELECT SUM([Cantidad] * [Coste]) FROM %1 WHERE [Numero] = ?").arg(lineas),
                {numero}))));
        }
        // An invoice is walked line by line because a line may stand for a whole delivery note,
        // whose cost is in the note's own lines. For example, a line of 3 units at a cost of 1.50
        // gives 4.50, and a note whose cost is 20.00 brings the invoice to 24.50.
        double s = 0;
        auto rs = bd().OpenRecordset(
            QStringLiteral("SELECT [Articulo], [Cantidad], [Coste] FROM %1 WHERE [Numero] = ?").arg(lineas),
            TipoRecordset::Dinamico, {numero});
        for (; !rs->Eof(); rs->MoveNext()) {
            // The reference to a note is tested first, so that its quantity and cost columns are
            // not used; its cost comes from the note's own calculated field. Other lines with a
            // null factor are skipped, which matches what SUM does for the other kinds.
            const QVariant art = rs->valor(0);
            if (es_linea_albaran(art))
                s += a_doble(campo_calculado(QStringLiteral("Cabecera Albaranes de Venta"),
                                             numero_de_linea_albaran(art.toString()),
                                             QStringLiteral("Coste")));
            else if (!rs->valor(1).isNull() && !rs->valor(2).isNull())
                s += parcial(num(rs->valor(1)) * num(rs->valor(2)));
        }
        return dinero(s);
    }
    // Net sum before taxes less the cost, the cost being read back from its own text. The net is
    // the document's own, so credits issued later do not change the profit shown.
    if (venta && campo == QLatin1String("Beneficio"))
        return dinero(neto_doc(numero, tipo) - a_doble(campo_calculado(tabla, clave, QStringLiteral("Coste"))));
    // An invoice's dues, not those of a rectifying invoice of the same number.
    // What the document's dues of `dues` paid (of a rectifying invoice's with `rectificativa`), in
    // the main currency as its total is: a due of a document in the other currency as its share of
    // the document's euros, as its total is their sum (euros_de_vencimientos); any other converted.
    const auto pagado = [&](const QString& dues, qint32 documento, bool rectificativa) {
        // Sharing out a document's euros only matters when the main currency is the euro;
        // otherwise all dues are summed by currency and converted below.
        const bool en_euros = estado().MonedaPrincipal == formato::Euros;
        std::optional<std::map<qint32, Importe>> partes;
        std::map<qint16, double> por_moneda;
        Importe compartido;
        auto rs = bd().OpenRecordset(
            QStringLiteral("SELECT %1, COALESCE([Moneda], 0), [Importe] FROM %2 WHERE [Factura] = ? AND [Estado] = ?%3")
                .arg(t(columna_numero(dues)), t(dues), filtro_recibos_rectificativa(bd(), dues, rectificativa)),
            TipoRecordset::Dinamico, {documento, QStringLiteral("Pagado")});
        for (; !rs->Eof(); rs->MoveNext()) {
            const qint16 moneda = static_cast<qint16>(num(rs->valor(1)));
            if (en_euros && moneda == formato::Pesetas) {
                // The shares are read at the first paid due in pesetas and kept for the rest, so a
                // document wholly in euros does not pay for that read. A due without a share falls
                // through to the sum by currency.
                if (!partes) partes = euros_de_vencimientos(AmbitoEmpresa(), dues, documento, rectificativa);
                if (const auto p = partes->find(static_cast<qint32>(num(rs->valor(0)))); p != partes->end()) {
                    compartido += p->second;
                    continue;
                }
            }
            // Amounts are gathered by currency and converted once per currency on their sum, not
            // once per due.
            por_moneda[moneda] += num(rs->valor(2));
        }
        double s = compartido.a_doble();
        for (auto [moneda, importe] : por_moneda) {
            double v = importe;
            // Currency 0 is a due with none stored, as the query turns null into 0, and it is
            // taken as being in the main currency already.
            if (moneda != 0 && !a_moneda_principal(importe, moneda, v)) v = importe;
            s += v;
        }
        return parcial(s);
    };
    const auto cobrado = [&](const QString& dues) { return pagado(dues, numero, false); };
    if ((factura || nota) && campo == QLatin1String("Total Cobrado"))
        return dinero(cobrado(factura ? QStringLiteral("Recibos de Clientes")
                                      : QStringLiteral("Cobros de Notas de Venta")));
    // What the credits that count against the invoice gave back of what was paid: what is still
    // owed is its total less its credits, less what was paid net of those refunds. A sales
    // credit's dues are stored with the sign reversed; a raise's, paid, were paid in, not back.
    const auto devuelto = [&](const QString& dues) {
        double d = 0;
        const ClaseDocumento* clase = clase_documento(tipo);
        const ClaseDocumento* rectificativa = clase ? clase_rectificativa_de(*clase) : nullptr;
        if (!rectificativa) return d;
        const double signo = rectificativa->vencimientos == Vencimientos::Cobros ? -1 : 1;
        // The flag asks for the dues of the rectifying invoice and not those of an ordinary
        // invoice with the same number. With the sign: a sales credit whose paid due is stored as
        // -30 gives -1 × -30, so 30 was given back.
        for (qint32 a : abonos_vigentes(bd(), *clase, numero)) d += signo * pagado(dues, a, true);
        return d;
    };
    // Nothing is owed of a cancelled invoice: only what was paid of it, owed back.
    const auto debido = [&] {
        // With nothing owed, the pending amount is just the payments with the sign turned: a
        // cancelled invoice of which 50 was paid shows -50. A kind outside the catalogue is not
        // checked for cancellation and keeps its total.
        const ClaseDocumento* clase = clase_documento(tipo);
        return clase && !documento_vigente(bd(), *clase, numero) ? 0.0 : total_doc(numero, tipo);
    };
    // Worked example: an invoice of 121 fully paid, then credited by 30 that was paid back. The
    // corrected total is 91, the amount collected 121 and the refund 30, so 91 - (121 - 30) leaves
    // 0 pending. Sales notes take no refund into account.
    if ((factura || nota) && campo == QLatin1String("Pendiente Cobro"))
        return dinero(debido() -
                      (a_doble(campo_calculado(tabla, clave, QStringLiteral("Total Cobrado"))) -
                       (factura ? devuelto(QStringLiteral("Recibos de Clientes")) : 0.0)));
    if ((fcompra || ncompra) && campo == QLatin1String("Total Pagado"))
        return dinero(cobrado(fcompra ? QStringLiteral("Pagos a Proveedores")
                                      : QStringLiteral("Pagos de Notas de Compra")));
    // The purchase side of the same reckoning, with supplier payments in place of receipts and
    // refunds only for invoices.
    if ((fcompra || ncompra) && campo == QLatin1String("Pendiente Pago"))
        return dinero(debido() -
                      (a_doble(campo_calculado(tabla, clave, QStringLiteral("Total Pagado"))) -
                       (fcompra ? devuelto(QStringLiteral("Pagos a Proveedores")) : 0.0)));
    if (venta && campo == QLatin1String("Total Cantidad"))
        return cantidad(parcial(num(bd().valor_consulta(
            QStringLiteral("SELECT SUM([Cantidad]) FROM %1 WHERE [Numero] = ?").arg(lineas), {numero}))));
    // What follows is for sales invoices alone; the other kinds give empty text for any name not
    // answered above.
    if (!factura) return {};
    // The n-th receipt of the invoice, by due date.
    static const QStringList prefijos = {QStringLiteral("Numero "), QStringLiteral("Importe "),
                                         QStringLiteral("Importe Letra "),
                                         QStringLiteral("Vencimiento ")};
    for (int p = 0; p < prefijos.size(); ++p)
        for (int n = 1; n <= 6; ++n) {
            // The whole name is compared, so "Importe 2º Recibo" matches only the second prefix
            // with n = 2 and is not mistaken for "Importe Letra 2º Recibo".
            if (campo != prefijos[p] + QString::number(n) + QStringLiteral("º Recibo")) continue;
            const QString recibos = QStringLiteral("Recibos de Clientes");
            auto rs = bd().OpenRecordset(
                QStringLiteral("SELECT * FROM [Recibos de Clientes] WHERE [Factura] = ?%1 ORDER BY [Vencimiento]")
                    .arg(filtro_recibos_rectificativa(bd(), recibos, false)),
                TipoRecordset::Dinamico, {numero});
            // An invoice with fewer receipts than the one asked for gives empty text, so a printed
            // form leaves that place blank instead of showing a zero.
            if (rs->RecordCount() < n) return {};
            for (int i = 1; i < n; ++i) rs->MoveNext();
            const qint16 moneda = static_cast<qint16>(num(rs->valor(QStringLiteral("Moneda"))));
            const double importe = num(rs->valor(QStringLiteral("Importe")));
            // The cases follow the order of the prefixes above, so a prefix added or moved there
            // needs its case changed here. Amounts are shown in the receipt's own currency and not
            // in the main one.
            switch (p) {
                case 0: return formatea(rs->valor(columna_numero(QStringLiteral("Recibos de Clientes"))));
                case 1: return formatea(importe, moneda);
                case 2: return importe_en_letra(importe, moneda);
                default: return formatea(rs->valor(QStringLiteral("Vencimiento")));
            }
        }
    return {};
}

// --- articles ----------------------------------------------------------------------------

struct SumaLineas {
    double cantidad = 0, importe = 0;
};

// Adds the quantity and the discounted amount of one article over several kinds of document. The
// header is joined so that the extra condition can test its columns as C; that condition has to
// start with AND. Example of the amount: 2 units at 10 with a 25 percent discount give 2 × 10 ×
// 0.75 = 15.
SumaLineas suma_lineas(const QStringList& tipos, const QVariant& articulo,
                       const QString& condicion = {}) {
    SumaLineas s;
    for (const QString& tipo : tipos) {
        auto rs = bd().OpenRecordset(
            QStringLiteral("SELECT SUM(L.[Cantidad]), SUM(L.[Cantidad] * L.[Precio] * (1 - L.[Descuento] / 100.0)) "
                           "FROM %1 AS L INNER JOIN %2 AS C ON C.[Numero] = L.[Numero] "
                           "WHERE L.[Articulo] = ? %3%4")
                .arg(t(QStringLiteral("Lineas ") + tipo), t(QStringLiteral("Cabecera ") + tipo), condicion,
                     vigente(QStringLiteral("Cabecera ") + tipo, QStringLiteral("C"))),
            TipoRecordset::Dinamico, {articulo.toString()});
        // A SUM without grouping always returns one row, null when no line matched, so it is read
        // without testing for the end. The quantity is rounded per kind of document, while the
        // amount stays unrounded until it is shown.
        s.cantidad += parcial(num(rs->valor(0)), formato::Cantidades);
        s.importe += num(rs->valor(1));
    }
    return s;
}

// Takes the newest line of each kind and keeps the newest of those, returning its price or its
// date. The price is the line's own, before its discount. No line in any kind gives empty text.
QString ultima_linea(const QStringList& tipos, const QVariant& articulo, bool precio) {
    QDate fecha;
    QString r;
    for (const QString& tipo : tipos) {
        auto rs = bd().OpenRecordset(
            QStringLiteral("SELECT L.[Precio], C.[Fecha] FROM %1 AS L INNER JOIN %2 AS C ON C.[Numero] = "
                           "L.[Numero] WHERE L.[Articulo] = ?%3 ORDER BY C.[Fecha] DESC LIMIT 1")
                .arg(t(QStringLiteral("Lineas ") + tipo), t(QStringLiteral("Cabecera ") + tipo),
                     vigente(QStringLiteral("Cabecera ") + tipo, QStringLiteral("C"))),
            TipoRecordset::Dinamico, {articulo.toString()});
        if (rs->Eof()) continue;
        const QDate f = rs->valor(1).toDate();
        // The comparison is strict, so when two kinds tie on the date the one listed first wins:
        // invoices go before delivery notes.
        if (!fecha.isValid() || f > fecha) {
            fecha = f;
            r = precio ? dinero(num(rs->valor(0))) : formatea(f);
        }
    }
    return r;
}

QString articulos(const QVariant& clave, const QString& campo) {
    static const QString ventas[] = {QStringLiteral("Facturas de Venta"), QStringLiteral("Albaranes de Venta")};
    static const QString compras[] = {QStringLiteral("Facturas de Compra"), QStringLiteral("Albaranes de Compra")};
    // Invoices and delivery notes are added together. An invoice line that stands for a note
    // carries the note's reference in place of an article, so it does not match the article
    // searched for, and the goods of an invoiced note are counted from the note's lines.
    const QStringList v{ventas[0], ventas[1]}, c{compras[0], compras[1]};
    const QString ref = clave.toString();
    // Reads another calculated field of the same article as a number, through its rounded text.
    // The fields built on it therefore agree with the figures shown for their parts, at the price
    // of running those queries again.
    auto de = [&](const QString& f) { return a_doble(campo_calculado(QStringLiteral("Articulos"), clave, f)); };
    auto registro = [&]() {
        return bd().OpenRecordset(QStringLiteral("SELECT * FROM [Articulos] WHERE [Referencia] = ?"),
                                  TipoRecordset::Dinamico, {ref});
    };
    // A column that this database's table does not have reads as 0 instead of failing.
    auto col = [](Recordset& rs, const QString& n) {
        const int p = rs.posicion_campo(n);
        return p < 0 ? 0.0 : num(rs.valor(p));
    };
    if (campo == QLatin1String("Beneficio Actual"))
        return dinero(de("Importe Total Ventas") - de("Importe Total Compras") + de("Importe Notas Venta") +
                      de("Valor Venta Stock Inicial") - de("Importe Notas Compra") -
                      de("Coste Compra Stock Inicial"));
    // Served means delivered on an invoice or note whose header is marked as coming from an order;
    // lines sold without an order stay out of the comparison with what was ordered.
    if (campo == QLatin1String("Cantidad Servida Pedidos"))
        return cantidad(suma_lineas(v, clave, QStringLiteral("AND C.[Pedido Servido] <> 0")).cantidad);
    // With 10 units ordered and 4 served, 6 are pending. Nothing stops the result at zero, so
    // serving more than was ordered shows a negative quantity.
    if (campo == QLatin1String("Cantidad Pendiente Servir"))
        return cantidad(suma_lineas({QStringLiteral("Pedidos de Clientes")}, clave).cantidad -
                        de("Cantidad Servida Pedidos"));
    if (campo == QLatin1String("Cantidad Recibida Pedidos"))
        return cantidad(suma_lineas(c, clave, QStringLiteral("AND C.[Pedido Recibido] <> 0")).cantidad);
    if (campo == QLatin1String("Cantidad Pendiente Recibir"))
        return cantidad(suma_lineas({QStringLiteral("Pedidos a Proveedores")}, clave).cantidad -
                        de("Cantidad Recibida Pedidos"));
    if (campo == QLatin1String("Stock Fabricado"))
        return cantidad(parcial(num(bd().valor_consulta(
            QStringLiteral("SELECT SUM([Cantidad]) FROM [Fabricaciones] WHERE [Articulo] = ?"), {ref})),
                                formato::Cantidades));
    // Each row read gives how much of this article goes with one unit of another, and that is
    // multiplied by the units manufactured of the other. A row of 2 units for an article
    // manufactured 5 times adds 10.
    if (campo == QLatin1String("Stock Obtenido")) {
        double s = 0;
        auto rs = bd().OpenRecordset(
            QStringLiteral("SELECT [Articulo], [Cantidad] FROM [Articulos Compuestos] WHERE [Referencia] = ? "
                           "ORDER BY [Articulo]"),
            TipoRecordset::Dinamico, {ref});
        for (; !rs->Eof(); rs->MoveNext())
            s += parcial(num(rs->valor(1)), formato::Cantidades) *
                 a_doble(campo_calculado(QStringLiteral("Articulos"), rs->valor(0), QStringLiteral("Stock Fabricado")));
        return cantidad(s);
    }
    if (campo == QLatin1String("Stock Cajas") || campo == QLatin1String("Peso Total")) {
        auto rs = registro();
        double cajas = 0, peso = 0;
        if (!rs->Eof()) {
            // Only whole boxes count: a stock of 25 at 10 units per box gives 2 boxes, and a
            // weight of 1.5, multiplied by boxes and not by units, gives 3. Zero units per box
            // would divide by zero, so the boxes, and with them the weight, stay at 0.
            const double bulto = parcial(col(*rs, QStringLiteral("Unidades Bulto")), formato::Cantidades);
            if (bulto != 0)
                cajas = parcial(std::floor(col(*rs, QStringLiteral("Stock")) / bulto), formato::Cantidades);
            peso = col(*rs, QStringLiteral("Peso"));
        }
        return cantidad(campo == QLatin1String("Stock Cajas") ? cajas : peso * cajas);
    }
    struct Grupo {
        const char* cantidad;
        const char* importe;
        QStringList tipos;
    };
    // Each entry pairs the quantity and amount fields that come from the same documents. The names
    // are compared as Latin-1, so they must be plain ASCII; a name with accents or "º" would not
    // match here.
    const Grupo grupos[] = {{"Stock Vendido", "Importe Total Ventas", v},
                            {"Stock Comprado", "Importe Total Compras", c},
                            {"Stock Notas Venta", "Importe Notas Venta", {QStringLiteral("Notas de Venta")}},
                            {"Stock Notas Compra", "Importe Notas Compra", {QStringLiteral("Notas de Compra")}}};
    for (const Grupo& g : grupos) {
        if (campo == QLatin1String(g.cantidad)) return cantidad(suma_lineas(g.tipos, clave).cantidad);
        if (campo == QLatin1String(g.importe)) return dinero(suma_lineas(g.tipos, clave).importe);
    }
    if (campo == QLatin1String("Fecha Ultima Venta")) return ultima_linea(v, clave, false);
    if (campo == QLatin1String("Ultimo Precio Venta")) return ultima_linea(v, clave, true);
    if (campo == QLatin1String("Fecha Ultima Compra")) return ultima_linea(c, clave, false);
    if (campo == QLatin1String("Ultimo Precio Compra")) return ultima_linea(c, clave, true);
    if (campo == QLatin1String("Coste Promedio")) {
        const double p = a_doble(descripcion_codigo(QStringLiteral("Articulos"), ref, QStringLiteral("Precio Medio Compra")));
        double s = a_doble(descripcion_codigo(QStringLiteral("Articulos"), ref, QStringLiteral("Stock")));
        // A stock of 0 is replaced by 1 to avoid dividing by zero, which leaves the numerator as
        // the result. Normal case: purchases of 1000, an average price of 10, 60 sold and 40 in
        // stock give (1000 - 600) / 40 = 10.
        if (s == 0) s = 1;
        return dinero((de("Importe Total Compras") - p * de("Stock Vendido")) / s);
    }
    const struct {
        const char* nombre;
        const char* a;
        const char* b;
        bool a_cantidad;
    } valores[] = {{"Valor Ultimo", "Stock", "Ultimo Precio Compra", false},
                   {"Valor Promedio", "Stock", "Precio Medio Compra", false},
                   {"Valor Venta Stock Inicial", "Stock Inicial", "PVP 1", true},
                   {"Coste Compra Stock Inicial", "Stock Inicial", "Precio Medio Compra", true}};
    for (const auto& x : valores) {
        if (campo != QLatin1String(x.nombre)) continue;
        auto rs = registro();
        // An article that does not exist gives a formatted zero here, not empty text.
        if (rs->Eof()) return dinero(0);
        double a = col(*rs, QString::fromLatin1(x.a));
        if (x.a_cantidad) a = parcial(a, formato::Cantidades);
        // The price is rounded to the main currency before it is multiplied, and the product is
        // rounded again when shown. The quantity is rounded first only in the two entries for the
        // initial stock.
        return dinero(a * parcial(col(*rs, QString::fromLatin1(x.b)), estado().MonedaPrincipal));
    }
    return {};
}

// --- clients, suppliers, agents, zones, works -------------------------------------------------

Fuente por(const QString& tabla, const QString& dueno) {
    // The usual tie: the owner's key in a column of the source itself. The same column fills both
    // the filter and the owner member, which is what allows recorre and extremo to use a listing's
    // shared scan.
    return {tabla, QStringLiteral("M.%1 = ?").arg(t(dueno)), {}, dueno};
}

QString terceros(const QString& tabla, const QVariant& clave, const QString& campo) {
    const bool cli = tabla == QLatin1String("Clientes");
    const bool pro = tabla == QLatin1String("Proveedores");
    // Any table other than the first two is treated as representatives, so the caller must let
    // only these three in. Representatives are tied to sales documents, as clients are.
    const QString dueno = cli ? QStringLiteral("Cliente") : pro ? QStringLiteral("Proveedor")
                                                                : QStringLiteral("Representante");
    const QString facturas = pro ? QStringLiteral("Facturas de Compra") : QStringLiteral("Facturas de Venta");
    const QString notas = pro ? QStringLiteral("Notas de Compra") : QStringLiteral("Notas de Venta");
    const QString pagos = cli ? QStringLiteral("Recibos de Clientes")
                              : pro ? QStringLiteral("Pagos a Proveedores") : QStringLiteral("Pagos a Representantes");
    const QString pagos_notas = cli ? QStringLiteral("Cobros de Notas de Venta") : QStringLiteral("Pagos de Notas de Compra");
    const bool rep = !cli && !pro;
    // Documents less what was paid, where recorre counts only the paid dues. For a client the
    // result is what he still owes, for a supplier what is owed to him, and for a representative
    // the commissions not yet paid.
    if (campo == QLatin1String("Saldo Actual")) {
        if (cli) return saldo(tabla, clave, {"Importe Total Facturas", "Importe Total Notas"},
                              {"Importe Total Recibos", "Importe Total Cobros de Notas"});
        if (pro) return saldo(tabla, clave, {"Importe Total Facturas", "Importe Total Notas"},
                              {"Importe Total Pagos", "Importe Total Pagos de Notas"});
        return saldo(tabla, clave, {"Importe Comisiones Facturas", "Importe Comisiones Notas"},
                     {"Importe Total Pagos"});
    }
    // One walk serves the count, the amount and, for representatives, the commission as the second
    // sum. For clients and suppliers the second function is empty and that sum stays 0.
    auto documentos = [&](const QString& tipo) {
        return recorre(por(QStringLiteral("Cabecera ") + tipo, dueno), clave, para(campo, total_de(tipo)),
                       rep ? comision_de(tipo) : Fila{});
    };
    if (campo == QStringLiteral("Nº Total Facturas") || campo == QLatin1String("Importe Total Facturas"))
        return par(campo, documentos(facturas));
    if (rep && campo == QLatin1String("Importe Comisiones Facturas"))
        return dinero(documentos(facturas).suma2);
    if (cli && (campo == QStringLiteral("Nº Total Recibos") || campo == QLatin1String("Importe Total Recibos")))
        return par(campo, recorre(por(pagos, dueno), clave, para(campo, importe_de(pagos))));
    if (!cli && (campo == QStringLiteral("Nº Total Pagos") || campo == QLatin1String("Importe Total Pagos")))
        return par(campo, recorre(por(pagos, dueno), clave, para(campo, importe_de(pagos))));
    if (campo == QStringLiteral("Nº Total Notas") || campo == QLatin1String("Importe Total Notas"))
        return par(campo, documentos(notas));
    if (rep && campo == QLatin1String("Importe Comisiones Notas")) return dinero(documentos(notas).suma2);
    if ((cli && (campo == QStringLiteral("Nº Total Cobros de Notas") ||
                 campo == QLatin1String("Importe Total Cobros de Notas"))) ||
        (pro && (campo == QStringLiteral("Nº Total Pagos de Notas") ||
                 campo == QLatin1String("Importe Total Pagos de Notas"))))
        return par(campo, recorre(por(pagos_notas, dueno), clave, para(campo, importe_de(pagos_notas))));
    const bool ultima = campo.endsWith(QLatin1String("Ultima Factura"));
    const bool primera = !rep && campo.endsWith(QLatin1String("Primera Factura"));
    if ((ultima || primera) &&
        (campo.startsWith(QLatin1String("Fecha ")) || campo.startsWith(QLatin1String("Importe ")) ||
         (rep && campo == QLatin1String("Comision Ultima Factura")))) {
        // The test above looks only at how the name begins and ends; this one admits the exact
        // names and turns away anything else that happens to fit.
        if (campo != QLatin1String("Fecha Ultima Factura") && campo != QLatin1String("Importe Ultima Factura") &&
            campo != QLatin1String("Comision Ultima Factura") && campo != QLatin1String("Fecha Primera Factura") &&
            campo != QLatin1String("Importe Primera Factura"))
            return {};
        // The source follows the table: purchase invoices for a supplier, sales invoices for the
        // others. The two values are the invoice's number and its date.
        const QVariantList e = extremo(por(QStringLiteral("Cabecera ") + facturas, dueno), clave, ultima);
        if (e.isEmpty()) return {};
        const qint32 n = static_cast<qint32>(num(e[0]));
        if (campo.startsWith(QLatin1String("Fecha "))) return formatea(e[1]);
        if (campo.startsWith(QLatin1String("Comision "))) {
            const AmbitoEmpresa ambito;
            return dinero(importe_comision(n, facturas, ambito).value_or(Importe()).a_doble());
        }
        // Shows the invoice as its rectifying invoices leave it, the same figure that the sum of
        // invoices adds for it.
        return dinero(total_doc(n, facturas));
    }
    return {};
}

QString zonas(const QVariant& clave, const QString& campo) {
    const QString tabla = QStringLiteral("Zonas");
    auto fuente = [](const QString& t_) {
        // The zone's clients first, then their rows through the client index: not every row of
        // the source joined to its client for each zone. A zone of the list always exists.
        return Fuente{t_, QStringLiteral("M.[Cliente] IN (SELECT CL.[Codigo] FROM [Clientes] AS CL WHERE CL.[Zona] = ?)"),
                      {}, {}};
    };
    if (campo == QLatin1String("Saldo Actual"))
        return saldo(tabla, clave, {"Importe Total Facturas", "Importe Total Notas"},
                     {"Importe Total Recibos", "Importe Total Cobros de Notas"});
    const struct {
        const char* sufijo;
        const char* tabla;
        bool documento;
    } fuentes[] = {{"Facturas", "Facturas de Venta", true},
                   {"Recibos", "Recibos de Clientes", false},
                   {"Notas", "Notas de Venta", true},
                   {"Cobros de Notas", "Cobros de Notas de Venta", false}};
    // Whole names are compared, so "Notas" does not catch "Cobros de Notas". The flag tells a
    // document, whose total must be computed from its header and lines, from a movement, whose row
    // holds the amount.
    for (const auto& f : fuentes) {
        const QString s = QString::fromUtf8(f.sufijo), tb = QString::fromUtf8(f.tabla);
        if (campo != QStringLiteral("Nº Total ") + s && campo != QStringLiteral("Importe Total ") + s) continue;
        return par(campo, f.documento ? recorre(fuente(QStringLiteral("Cabecera ") + tb), clave, para(campo, total_de(tb)))
                                      : recorre(fuente(tb), clave, para(campo, importe_de(tb))));
    }
    for (const bool ultima : {true, false}) {
        const QString cual = ultima ? QStringLiteral("Ultima Factura") : QStringLiteral("Primera Factura");
        if (campo != QStringLiteral("Fecha ") + cual && campo != QStringLiteral("Importe ") + cual) continue;
        const QVariantList e = extremo(fuente(QStringLiteral("Cabecera Facturas de Venta")), clave, ultima);
        if (e.isEmpty()) return {};
        if (campo.startsWith(QLatin1String("Fecha "))) return formatea(e[1]);
        return dinero(total_doc(static_cast<qint32>(num(e[0])), QStringLiteral("Facturas de Venta")));
    }
    return {};
}

QString obras(const QVariant& clave, const QString& campo) {
    const QString tabla = QStringLiteral("Obras");
    // What was invoiced on the site less what it cost in purchases and work, whether paid or not.
    if (campo == QLatin1String("Saldo Actual"))
        return saldo(tabla, clave, {"Importe Total Facturas Venta", "Importe Total Notas Venta"},
                     {"Importe Total Facturas Compra", "Importe Total Partes Trabajo", "Importe Total Notas Compra"});
    // The cash view of the same site: money received less money paid out. Receipts, collections
    // and payments count once paid, while income and expense entries count without that condition.
    if (campo == QLatin1String("Saldo Tesoreria"))
        return saldo(tabla, clave, {"Importe Total Recibos", "Importe Total Ingresos", "Importe Total Cobros Notas Venta"},
                     {"Importe Total Pagos a Proveedores", "Importe Total Pagos a Representantes",
                      "Importe Total Pagos a Empleados", "Importe Total Gastos", "Importe Total Pagos Notas Compra"});
    const Fuente venta = por(QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Obra"));
    if (campo == QLatin1String("Fecha Ultima Factura") || campo == QLatin1String("Importe Ultima Factura")) {
        const QVariantList e = extremo(venta, clave, true);
        if (e.isEmpty()) return {};
        if (campo.startsWith(QLatin1String("Fecha "))) return formatea(e[1]);
        return dinero(total_doc(static_cast<qint32>(num(e[0])), QStringLiteral("Facturas de Venta")));
    }
    // Purchases are tied to a site by each line's own column and not by the header, so one
    // purchase can be shared among several sites. A document's total cannot be used for that, so
    // the lines are added in the database and rounded only when shown.
    auto compras = [&](const QStringList& tipos) {
        double s = 0;
        for (const QString& tipo : tipos)
            s += num(bd().valor_consulta(
                QStringLiteral("SELECT SUM(L.[Cantidad] * L.[Precio] * (1 - L.[Descuento] / 100.0) * (1 + L.[IVA] / "
                               "100.0) * (1 + L.[RE] / 100.0) * (1 - C.[Descuento PP] / 100.0)) AS SumaImporte "
                               "FROM %1 AS L INNER JOIN %2 AS C ON C.[Numero] = L.[Numero] WHERE L.[Obra] = ?%3")
                    .arg(t(QStringLiteral("Lineas ") + tipo), t(QStringLiteral("Cabecera ") + tipo),
                         vigente(QStringLiteral("Cabecera ") + tipo, QStringLiteral("C"))),
                {clave}));
        return dinero(s);
    };
    if (campo == QLatin1String("Importe Total Facturas Compra"))
        return compras({QStringLiteral("Facturas de Compra"), QStringLiteral("Albaranes de Compra")});
    if (campo == QLatin1String("Importe Total Notas Compra")) return compras({QStringLiteral("Notas de Compra")});
    if (campo == QLatin1String("Total Horas Partes Trabajo") || campo == QStringLiteral("Nº Total Partes Trabajo") ||
        campo == QLatin1String("Importe Total Partes Trabajo")) {
        const Fuente f = por(QStringLiteral("Partes de Trabajo"), QStringLiteral("Obra"));
        const QString numero = columna_numero(f.tabla);
        // Passed as the second function, so a single walk over the work reports gives their
        // number, their amount and their hours. The column name is captured by value, as the
        // function is stored and called later.
        Fila horas = [numero](qint32 n) {
            return num(bd().valor_consulta(
                QStringLiteral("SELECT [Horas] FROM [Partes de Trabajo] WHERE %1 = ?").arg(t(numero)), {n}));
        };
        const Recorrido r = recorre(f, clave, trabajo_de(), horas);
        // Hours are not money, so they go through the plain formatter and do not take the decimals
        // of the main currency.
        if (campo.startsWith(QLatin1String("Total Horas"))) return formatea(r.suma2);
        return par(campo, r);
    }
    // Purchase documents are not listed because the lambda above has already answered them from
    // their lines; the kinds here are tied to the site by a column of their own.
    const struct {
        const char* sufijo;
        const char* tabla;
        bool documento;
    } fuentes[] = {{"Presupuestos", "Presupuestos de Venta", true},
                   {"Facturas Venta", "Facturas de Venta", true},
                   {"Partes Asistencia", "Partes de Asistencia", true},
                   {"Recibos", "Recibos de Clientes", false},
                   {"Ingresos", "Ingresos", false},
                   {"Pagos a Proveedores", "Pagos a Proveedores", false},
                   {"Pagos a Representantes", "Pagos a Representantes", false},
                   {"Pagos a Empleados", "Pagos a Empleados", false},
                   {"Gastos", "Gastos", false},
                   {"Notas Venta", "Notas de Venta", true},
                   {"Cobros Notas Venta", "Cobros de Notas de Venta", false},
                   {"Pagos Notas Compra", "Pagos de Notas de Compra", false}};
    for (const auto& f : fuentes) {
        const QString s = QString::fromUtf8(f.sufijo), tb = QString::fromUtf8(f.tabla);
        if (campo != QStringLiteral("Nº Total ") + s && campo != QStringLiteral("Importe Total ") + s) continue;
        return par(campo, f.documento ? recorre(por(QStringLiteral("Cabecera ") + tb, QStringLiteral("Obra")), clave,
                                                para(campo, total_de(tb)))
                                      : recorre(por(tb, QStringLiteral("Obra")), clave, para(campo, importe_de(tb))));
    }
    return {};
}

// --- families ----------------------------------------------------------------------------------

QString familias(const QVariant& clave, const QString& campo) {
    const QStringList v{QStringLiteral("Facturas de Venta"), QStringLiteral("Albaranes de Venta")};
    const QStringList c{QStringLiteral("Facturas de Compra"), QStringLiteral("Albaranes de Compra")};
    // Although the joins are left joins, the condition on the family drops every line without an
    // article or a family, including invoice lines that stand for a delivery note. The goods of
    // those notes are counted from the notes' own lines. The text ends in the condition so that
    // more conditions can follow it.
    const QString union_ = QStringLiteral(
        "FROM %1 AS L LEFT JOIN %2 AS C ON C.[Numero] = L.[Numero] LEFT JOIN [Articulos] AS A ON A.[Referencia] = "
        "L.[Articulo] LEFT JOIN [Familias] AS F ON F.[Codigo] = A.[Familia] WHERE F.[Codigo] = ?");
    auto sumas = [&](const QStringList& tipos) {
        SumaLineas s;
        for (const QString& tipo : tipos) {
            auto rs = bd().OpenRecordset(
                QStringLiteral("SELECT SUM(L.[Cantidad]) AS SumaStock, SUM(L.[Cantidad] * L.[Precio] * (1 - "
                               "L.[Descuento] / 100.0)) AS SumaImporte ") +
                    union_.arg(t(QStringLiteral("Lineas ") + tipo), t(QStringLiteral("Cabecera ") + tipo)) +
                    vigente(QStringLiteral("Cabecera ") + tipo, QStringLiteral("C")),
                TipoRecordset::Dinamico, {clave});
            // Both figures are rounded per kind of document before they are added, so the result
            // is a sum of rounded parts.
            s.cantidad += parcial(num(rs->valor(0)), formato::Cantidades);
            s.importe += parcial(num(rs->valor(1)));
        }
        return s;
    };
    auto fecha = [&](const QStringList& tipos) {
        QString r;
        for (const QString& tipo : tipos) {
            auto rs = bd().OpenRecordset(
                QStringLiteral("SELECT C.[Fecha] ") +
                    union_.arg(t(QStringLiteral("Lineas ") + tipo), t(QStringLiteral("Cabecera ") + tipo)) +
                    vigente(QStringLiteral("Cabecera ") + tipo, QStringLiteral("C")) +
                    QStringLiteral(" ORDER BY C.[Fecha] DESC LIMIT 1"),
                TipoRecordset::Dinamico, {clave});
            if (rs->Eof()) continue;
            const QDate f = rs->valor(0).toDate();
            // The newest date so far is kept only as text and read back for the comparison, so the
            // display format must be one that a_fecha can read.
            if (r.isEmpty() || f > a_fecha(r)) r = formatea(f);
        }
        return r;
    };
    if (campo == QLatin1String("Saldo Actual"))
        return saldo(QStringLiteral("Familias"), clave, {"Importe Vendido", "Importe Notas Venta"},
                     {"Importe Comprado", "Importe Notas Compra"});
    if (campo == QLatin1String("Stock Vendido")) return cantidad(sumas(v).cantidad);
    if (campo == QLatin1String("Importe Vendido")) return dinero(sumas(v).importe);
    if (campo == QLatin1String("Stock Comprado")) return cantidad(sumas(c).cantidad);
    if (campo == QLatin1String("Importe Comprado")) return dinero(sumas(c).importe);
    if (campo == QLatin1String("Stock Notas Venta")) return cantidad(sumas({QStringLiteral("Notas de Venta")}).cantidad);
    if (campo == QLatin1String("Importe Notas Venta")) return dinero(sumas({QStringLiteral("Notas de Venta")}).importe);
    if (campo == QLatin1String("Stock Notas Compra")) return cantidad(sumas({QStringLiteral("Notas de Compra")}).cantidad);
    if (campo == QLatin1String("Importe Notas Compra")) return dinero(sumas({QStringLiteral("Notas de Compra")}).importe);
    if (campo == QLatin1String("Fecha Ultima Venta")) return fecha(v);
    if (campo == QLatin1String("Fecha Ultima Compra")) return fecha(c);
    return {};
}

// --- employees and job types ---------------------------------------------------------------------

QString empleados(const QString& tabla, const QVariant& clave, const QString& campo) {
    // Serves employees and job types, which share the work reports through different columns.
    // Balance and payments exist only for employees.
    const bool empleado = tabla == QLatin1String("Empleados");
    const Fuente partes = por(QStringLiteral("Partes de Trabajo"),
                              empleado ? QStringLiteral("Empleado") : QStringLiteral("Tipo de Trabajo"));
    // Value of the work done less the payments made: what is still owed to the employee.
    if (empleado && campo == QLatin1String("Saldo Actual"))
        return saldo(tabla, clave, {"Importe Total P. Trabajo"}, {"Importe Total Pagos"});
    if (campo == QStringLiteral("Nº Total P. Trabajo") || campo == QLatin1String("Importe Total P. Trabajo"))
        return par(campo, recorre(partes, clave, para(campo, trabajo_de())));
    if (empleado && (campo == QStringLiteral("Nº Total Pagos") || campo == QLatin1String("Importe Total Pagos")))
        return par(campo, recorre(por(QStringLiteral("Pagos a Empleados"), QStringLiteral("Empleado")), clave,
                                  para(campo, importe_de(QStringLiteral("Pagos a Empleados")))));
    for (const bool ultimo : {true, false}) {
        const QString cual = ultimo ? QStringLiteral("Ultimo P. Trabajo") : QStringLiteral("Primer P. Trabajo");
        if (campo != QStringLiteral("Fecha ") + cual && campo != QStringLiteral("Importe ") + cual) continue;
        const QVariantList e = extremo(partes, clave, ultimo);
        if (e.isEmpty()) return {};
        if (campo.startsWith(QLatin1String("Fecha "))) return formatea(e[1]);
        return dinero(trabajo_de()(static_cast<qint32>(num(e[0]))));
    }
    return {};
}

// The amount of a box's movements in one table in one pass, each row as the keyed read of
// `importe_de` takes it (rounded to its currency's decimals, in the main currency, as the formatter
// writes it), added in the same order: a balance over 100,000 movements reads them once rather than
// once more each. Nothing in a listing, whose memory answers `recorre`, or when the table cannot be
// read this way (then `recorre` gives what it always gave).
std::optional<double> importe_caja(const QString& tabla, const QVariant& clave) {
    // Returning nothing means "not answered here", which is different from a sum of 0; the caller
    // then goes to recorre.
    if (MemoriaCalculos::actual() || campo_clave_tabla(tabla).isEmpty()) return std::nullopt;
    try {
        // What was paid into the box stays there, whatever its document became.
        QString sql = QStringLiteral("SELECT M.[Moneda], M.[Importe] FROM %1 AS M WHERE M.[Caja] = ?%2")
                          .arg(t(tabla), condicion_vencimiento_vigente(bd(), tabla, QStringLiteral("M")));
        QVariantList p{clave};
        // The same payment condition as in recorre, so that both ways of adding a box take the
        // same rows; a change to one has to be made in the other.
        if (es_de_pago(tabla)) {
            sql += QStringLiteral(" AND M.[Estado] = ?");
            p << QStringLiteral("Pagado");
        }
        LecturaConsulta rs(bd(), sql, p);
        const int principal = estado().MonedaPrincipal;
        double suma = 0;
        while (rs.siguiente()) {
            const qint16 d = static_cast<qint16>(num(rs.valor(0)));
            double v = 0;
            // Order matters: the amount is rounded in its own currency, then converted, then
            // rounded in the main one, so that the sum adds what each row would show. A row that
            // cannot be converted adds nothing.
            if (a_moneda_principal(por_formato(num(rs.valor(1)), d), d, v)) suma += a_doble(formatea(v, principal));
        }
        return suma;
    } catch (const ErrorTarnex&) {
        return std::nullopt;
    }
}

}  // namespace

// Fields of a cash box: its balance is the money that came in less the money that went out. The
// balance asks for its terms through campo_calculado with the same table name, so that name must
// be one which leads back here.
QString campo_calculado_caja(const QString& tabla, const QVariant& clave, const QString& campo) {
    if (campo == QLatin1String("Saldo Actual"))
        return saldo(tabla, clave, {"Importe Total Recibos", "Importe Total Ingresos", "Importe Total Cobros Notas Venta"},
                     {"Importe Total Pagos a Proveedores", "Importe Total Pagos a Representantes",
                      "Importe Total Pagos a Empleados", "Importe Total Gastos", "Importe Total Pagos Notas Compra"});
    const struct {
        const char* sufijo;
        const char* tabla;
    } grupos[] = {{"Recibos", "Recibos de Clientes"},
                  {"Ingresos", "Ingresos"},
                  {"Pagos a Proveedores", "Pagos a Proveedores"},
                  {"Pagos a Representantes", "Pagos a Representantes"},
                  {"Pagos a Empleados", "Pagos a Empleados"},
                  {"Gastos", "Gastos"},
                  {"Cobros Notas Venta", "Cobros de Notas de Venta"},
                  {"Pagos Notas Compra", "Pagos de Notas de Compra"}};
    for (const auto& g : grupos) {
        const QString s = QString::fromUtf8(g.sufijo), tb = QString::fromUtf8(g.tabla);
        if (campo != QStringLiteral("Nº Total ") + s && campo != QStringLiteral("Importe Total ") + s) continue;
        // Only amounts try the single pass. Counts, and amounts it does not answer, go through
        // recorre.
        if (campo.startsWith(QLatin1String("Importe")))
            if (const auto importe = importe_caja(tb, clave)) return dinero(*importe);
        return par(campo, recorre(por(tb, QStringLiteral("Caja")), clave, para(campo, importe_de(tb))));
    }
    return {};
}

// Single entry for every calculated field, called again by the balances and by the cost of
// invoices. Empty text means that there is nothing to show or that the name is unknown; a field
// that was worked out to nothing is a formatted zero.
QString campo_calculado(const QString& tabla, const QVariant& clave, const QString& campo) {
    if (tabla.startsWith(QLatin1String("Cabecera "))) {
        static const QStringList cabeceras_ = {
            QStringLiteral("Cabecera Presupuestos de Venta"), QStringLiteral("Cabecera Facturas ProForma"),
            QStringLiteral("Cabecera Pedidos de Clientes"), QStringLiteral("Cabecera Albaranes de Venta"),
            QStringLiteral("Cabecera Partes de Asistencia"), QStringLiteral("Cabecera Facturas de Venta"),
            QStringLiteral("Cabecera Notas de Venta"), QStringLiteral("Cabecera Facturas de Compra"),
            QStringLiteral("Cabecera Notas de Compra")};
        // Only the listed headers are calculated; any other table with this beginning gives empty
        // text.
        return cabeceras_.contains(tabla) ? cabeceras(tabla, clave, campo) : QString();
    }
    if (tabla == QLatin1String("Articulos")) return articulos(clave, campo);
    if (tabla == QLatin1String("Clientes") || tabla == QLatin1String("Proveedores") ||
        tabla == QLatin1String("Representantes")) {
        // A balance reads every document and due of its owner: one shared lock for all of them.
        TransaccionLectura lectura(bd());
        // A balance comes back into campo_calculado for each term, so the read transaction is
        // opened again inside this one and has to allow nesting. Being a named variable, it lasts
        // until the result has been built.
        return terceros(tabla, clave, campo);
    }
    if (tabla == QLatin1String("Familias")) return familias(clave, campo);
    if (tabla == QLatin1String("Zonas")) return zonas(clave, campo);
    if (tabla == QLatin1String("Obras")) return obras(clave, campo);
    if (tabla == QLatin1String("Empleados") || tabla == QLatin1String("Tipos de Trabajos"))
        return empleados(tabla, clave, campo);
    if (tabla == QLatin1String("Cajas")) {
        TransaccionLectura lectura(bd());  // the box's movements under one shared lock
        return campo_calculado_caja(tabla, clave, campo);
    }
    return {};
}

// Tells apart the dues of an invoice and those of a rectifying invoice, which may carry the same
// number. The text begins with AND, so it can only follow a condition, and it binds no parameter.
QString filtro_recibos_rectificativa(BaseDatos& bd, const QString& tabla_recibos, bool rectificativa) {
    // A table of dues without the column makes no such distinction, so no condition is added,
    // whichever kind is asked for.
    if (bd.definicion_tabla(tabla_recibos).posicion_campo(QStringLiteral("Rectificativa")) < 0) return {};
    // A null mark counts as an ordinary invoice: COALESCE brings it into the second condition, and
    // the first one leaves it out because a comparison with null is not true.
    return rectificativa ? QStringLiteral(" AND [Rectificativa] <> 0")
                         : QStringLiteral(" AND COALESCE([Rectificativa], 0) = 0");
}

}  // namespace tarnex

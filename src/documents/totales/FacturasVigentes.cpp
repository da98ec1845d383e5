/*
 * Decides which invoices and credits count, and works out what is left of an invoice once its
 * credits are taken off. The first half builds SQL fragments from the columns a company file
 * really has, and keeps them per thread until a table definition they read changes. Callers append
 * such a fragment to a WHERE of their own, or ask for one document, and the credits of an invoice
 * are read through the same fragments. The second half totals the invoice and those credits and
 * applies them in date order, since a credit by substitution undoes the ones before it. A rounding
 * margin, read from the lines, then decides whether an invoice is credited in full or beyond. At
 * the end the functions are installed as services and a refusal is put into words for the user.
 */
#include "documents/totales/FacturasVigentes.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/DefinicionCompartida.h"
#include "core/data/DocumentosVigentes.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/MemoriaCalculos.h"
#include "documents/totales/RepartoVencimientos.h"
#include "documents/totales/TotalesNombrados.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace tarnex {

namespace {

// Columns that a company file may lack. Each is looked up with tiene_campo before it is written
// into a statement, because naming a missing column would make the whole statement fail.
const QString kAnulada = QStringLiteral("Anulada");
const QString kOriginal = QStringLiteral("facOriginal");
const QString kSerie = QStringLiteral("SerieE");
const QString kTipo = QStringLiteral("TipoRectificacion");

// The definitions a condition being built read, by table: it stands while they do.
using Leidas = std::vector<std::pair<QString, std::shared_ptr<const DefTabla>>>;
// Null except while guardada is building a condition; then it points at the list of that build,
// and definicion adds to it. Reads made outside a build are not recorded.
thread_local Leidas* leidas = nullptr;

// The connection's own definition, no copy of it (null when the table does not exist).
std::shared_ptr<const DefTabla> definicion(BaseDatos& bd, const QString& tabla) {
    // A missing table is recorded too, as a null definition: if the table is created later, the
    // comparison in guardada sees a different pointer and the condition is built again.
    std::shared_ptr<const DefTabla> d = definicion_compartida_si_existe(bd, tabla);
    // Each table once: a kept condition checks every table it read at every use.
    if (leidas && std::none_of(leidas->begin(), leidas->end(), [&](const auto& l) { return l.first == tabla; }))
        leidas->emplace_back(tabla, d);
    return d;
}

// False both for a missing table and for a missing column, so callers can leave out a piece of SQL
// without a separate check that the table exists.
bool tiene_campo(BaseDatos& bd, const QString& tabla, const QString& campo) {
    const std::shared_ptr<const DefTabla> d = definicion(bd, tabla);
    return d && d->posicion_campo(campo) >= 0;
}

// A condition built once for a file and kept while the definitions it read stand: a listing asks
// for it at every field of every row, and a change of the schema makes new definitions.
template <class F>
QString guardada(BaseDatos& bd, QChar que, const QString& tabla, const QString& alias, const QString& esquema,
                 F construye) {
    // `leidas` holds shared pointers, not just names: while an entry lives, its old definitions
    // stay allocated, so a new definition can never turn up at the same address and pass for the
    // old one.
    struct Guardada {
        Leidas leidas;
        QString texto;
    };
    // One store per thread, like `leidas`, so no lock is needed.
    thread_local std::unordered_map<QString, Guardada> guardadas;
    // The key joins the connection, the letter of the condition's sort and the three names. The
    // 0x1F separators keep the names apart: table "AB" with no alias and table "A" with alias "B"
    // give different keys.
    const QString clave = QString::number(reinterpret_cast<quintptr>(bd.conexion().get()), 16) + que + tabla +
                          QChar(0x1F) + alias + QChar(0x1F) + esquema;
    // An entry is good only if every table read while building it still has the very same
    // definition object. One that differs makes the entry go, and the text is built again below.
    if (const auto it = guardadas.find(clave); it != guardadas.end()) {
        bool vale = true;
        for (const auto& [t, d] : it->second.leidas)
            if (definicion_compartida_si_existe(bd, t) != d) vale = false;
        if (vale) return it->second.texto;
        guardadas.erase(it);
    }
    Guardada g;
    // The earlier collector must come back on both ways out, or `leidas` would go on pointing at
    // the local `g` after it is gone. The builders call predicado directly and not another kept
    // condition, so every table they read lands in their own list; a nested guardada would keep
    // its tables to itself.
    Leidas* antes = leidas;
    leidas = &g.leidas;
    try {
        g.texto = construye();
    } catch (...) {
        leidas = antes;
        throw;
    }
    leidas = antes;
    // A process that walks many files (a folder's statistics) keeps only a few of them.
    if (guardadas.size() > 512) guardadas.clear();
    // Inserted after the clearing, which drops all entries and not just the oldest, so the text
    // returned here belongs to an entry that is surely there.
    return guardadas.emplace(clave, std::move(g)).first->second.texto;
}

// The kind whose header is `tabla`, or nullptr.
const ClaseDocumento* clase_de_cabecera(const QString& tabla) {
    // Names are matched without regard to case. A table that is not the header of a catalogued
    // kind gives nullptr, and predicado then tests nothing but its cancelled mark.
    static const QString prefijo = QStringLiteral("Cabecera ");
    if (!tabla.startsWith(prefijo, Qt::CaseInsensitive)) return nullptr;
    for (const ClaseDocumento& c : catalogo_documentos())
        if (c.nombre.compare(tabla.mid(prefijo.size()), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Whether the file issues `clase`'s kind into series, as SQL: some document it writes of the kinds
// issued in the same series holds an issued series and number (each looked up once a statement,
// through the index of issued numbers). Empty for a kind that is not issued.
QString emite_en_series(BaseDatos& bd, const ClaseDocumento& clase, const QString& esquema) {
    // The text is a test on the whole file, not on a row. One issued document in any kind that
    // shares `serie_de` is enough to make it true for all the kinds of that group.
    if (!clase.escrito || !clase.serie_emitida) return {};
    QStringList hay;
    for (const ClaseDocumento& c : catalogo_documentos())
        if (c.escrito && c.serie_emitida && c.serie_de == clase.serie_de && tiene_campo(bd, c.tabla_cabecera(), kSerie))
            // The index leaves out rows without both: naming the number lets the planner take it,
            // where the series alone read every header at every statement.
            hay << QStringLiteral("EXISTS (SELECT 1 FROM %1%2 WHERE [SerieE] > ''%3)")
                       .arg(esquema, cita_identificador(c.tabla_cabecera()),
                            tiene_campo(bd, c.tabla_cabecera(), QStringLiteral("NumeroE"))
                                ? QStringLiteral(" AND [NumeroE] IS NOT NULL")
                                : QString());
    return hay.isEmpty() ? QString() : QStringLiteral("(%1)").arg(hay.join(QStringLiteral(" OR ")));
}

// The row `q` of `tabla` is issued, or its file issues no document of its kind into series, as a
// bare predicate; empty for a kind that is not issued.
QString emitida_o_sin_series(BaseDatos& bd, const QString& tabla, const QString& q, const QString& esquema) {
    // Empty also when the header has no `SerieE` column: with nowhere to store a series, no row
    // can be told to be a draft.
    const ClaseDocumento* clase = clase_de_cabecera(tabla);
    if (!clase || !tiene_campo(bd, tabla, kSerie)) return {};
    const QString emite = emite_en_series(bd, *clase, esquema);
    // With one issued document in the file, a row whose `SerieE` is '' or null fails both halves
    // and does not count. With none issued, the second half is true and every row passes, whatever
    // its series.
    return emite.isEmpty() ? QString() : QStringLiteral("(COALESCE(%1[SerieE], '') <> '' OR NOT %2)").arg(q, emite);
}

// The row `q` ("C." or "emp1.[Cabecera X].") of `tabla` counts, as a bare predicate; empty when
// every row counts. Each row's mark and the credited invoice's by its primary key.
QString predicado(BaseDatos& bd, const QString& tabla, const QString& q, const QString& esquema, int nivel = 0) {
    // Collects up to three conditions: not cancelled, issued, and not a credit of an invoice that
    // does not count. Each one coalesces its nullable columns, so the result is true or false but
    // never null, and callers can put NOT in front of it.
    QStringList partes;
    if (tiene_campo(bd, tabla, kAnulada))
        partes << QStringLiteral("COALESCE(CAST(%1[Anulada] AS INTEGER), 0) = 0").arg(q);
    const ClaseDocumento* clase = clase_de_cabecera(tabla);
    // In a file that issues into series a document counts once issued: its drafts (and a credit of
    // a credit, never issued) are no invoices yet. A file that never issued reads them as stored.
    if (const QString emitida = emitida_o_sin_series(bd, tabla, q, esquema); !emitida.isEmpty()) partes << emitida;
    // The credited invoice is judged by the same function at `nivel` 1, where this branch is
    // closed, so the nesting stops after one step.
    const ClaseDocumento* abonada = clase ? clase_abonada_de(*clase) : nullptr;
    if (abonada && nivel == 0 && tiene_campo(bd, tabla, kOriginal)) {
        // The subquery needs an alias of its own: its text names both the credited invoice and,
        // through `q`, the outer row.
        const QString o = QStringLiteral("vigente_o%1").arg(nivel);
        const QString de_la_abonada = predicado(bd, abonada->tabla_cabecera(), o + QLatin1Char('.'), esquema, nivel + 1);
        // It is written as "no such invoice that fails" and not as "an invoice that counts": a
        // credit whose `facOriginal` is null or matches no stored number still counts, while one
        // pointing at a cancelled invoice does not.
        if (!de_la_abonada.isEmpty())
            partes << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1%2 AS %3 WHERE %3.[Numero] = %4[facOriginal] AND NOT (%5))")
                          .arg(esquema, cita_identificador(abonada->tabla_cabecera()), o, q, de_la_abonada);
    }
    return partes.join(QStringLiteral(" AND "));
}

// The result ends in a dot and goes straight before a bracketed column name: alias "C" gives
// `C.[Numero]`. The schema matters only when there is no alias.
QString calificador(const QString& tabla, const QString& alias, const QString& esquema) {
    // A bare table by its own name: a subquery's column of the same name never takes its place.
    if (!alias.isEmpty()) return alias + QLatin1Char('.');
    return esquema + cita_identificador(tabla) + QLatin1Char('.');
}

// Finds the schema prefix by quoting a dummy name and cutting it off again: `emp1.[x]` less the
// length of the quoted `x` leaves `emp1.`, dot included, ready to stand before a table name. For
// the company's own database it is empty.
QString esquema_de(const AmbitoEmpresa& ambito) {
    if (!ambito.externo()) return {};
    const QString x = QStringLiteral("x");
    const QString t = ambito.tabla(x);
    return t.left(t.size() - cita_identificador(x).size());
}

// Brings an amount of document `de` to the currency of document `a`. A currency of 0 on either
// side leaves the amount as it is.
Importe en_moneda(const Importe& v, const TotalesDocumento& de, const TotalesDocumento& a) {
    if (de.MonedaDocumento == a.MonedaDocumento || de.MonedaDocumento == 0 || a.MonedaDocumento == 0) return v;
    return importe_en_moneda(v, de.MonedaDocumento, a.MonedaDocumento);
}

}  // namespace

QString esquema_ambito(const AmbitoEmpresa& ambito) { return esquema_de(ambito); }

// Just the sales and the purchase invoice have a kind that credits them. For any other kind this
// is nullptr, and the callers take that as a document without credits.
const ClaseDocumento* clase_rectificativa_de(const ClaseDocumento& factura) {
    if (factura.nombre == documentos::FacturasVenta) return clase_documento(documentos::RectificativasVenta);
    if (factura.nombre == documentos::FacturasCompra) return clase_documento(documentos::RectificativasCompra);
    return nullptr;
}

// The way back, chosen by the `rectificativa` flag and the side of the trade. Being null for an
// invoice is what keeps predicado from looking for a credited document there.
const ClaseDocumento* clase_abonada_de(const ClaseDocumento& rectificativa) {
    if (!rectificativa.rectificativa) return nullptr;
    return clase_documento(rectificativa.es_compra() ? documentos::FacturasCompra : documentos::FacturasVenta);
}

// The leading " AND " is added here and not in predicado, whose bare text is also put inside NOT
// (...). A caller must therefore have some condition before it in its WHERE. Empty means that
// every row counts.
QString condicion_vigente(BaseDatos& bd, const QString& tabla, const QString& alias, const QString& esquema) {
    return guardada(bd, QLatin1Char('c'), tabla, alias, esquema, [&] {
        const QString p = predicado(bd, tabla, calificador(tabla, alias, esquema), esquema);
        return p.isEmpty() ? QString() : QStringLiteral(" AND ") + p;
    });
}

QString condicion_vigente(const AmbitoEmpresa& ambito, const QString& tabla, const QString& alias) {
    return condicion_vigente(ambito.bd(), tabla, alias, esquema_de(ambito));
}

// Tests just the issuing: a cancelled document that was issued passes. Its letter 'e' keeps its
// stored text apart from that of condicion_vigente for the same table.
QString condicion_emitida(BaseDatos& bd, const QString& tabla, const QString& alias, const QString& esquema) {
    return guardada(bd, QLatin1Char('e'), tabla, alias, esquema, [&] {
        const QString p = emitida_o_sin_series(bd, tabla, calificador(tabla, alias, esquema), esquema);
        return p.isEmpty() ? QString() : QStringLiteral(" AND ") + p;
    });
}

// Looks at the cancelled mark alone, with neither series nor credited invoice. It is short enough
// to be built at each call instead of going through guardada.
QString condicion_movimiento_vigente(BaseDatos& bd, const QString& tabla, const QString& alias, const QString& esquema) {
    if (!tiene_campo(bd, tabla, kAnulada)) return {};
    return QStringLiteral(" AND COALESCE(CAST(%1[Anulada] AS INTEGER), 0) = 0").arg(calificador(tabla, alias, esquema));
}

static QString condicion_vencimiento_construida(BaseDatos& bd, const QString& tabla_vencimientos, const QString& alias,
                                                const QString& esquema) {
    if (!tiene_campo(bd, tabla_vencimientos, QStringLiteral("Factura"))) return {};
    const QString q = calificador(tabla_vencimientos, alias, esquema);
    // An invoice and a credit may have the same number, so without this mark a due cannot be told
    // to be a credit's. The loop then leaves the credit kinds out and reads every due as an
    // invoice's.
    const bool marca = tiene_campo(bd, tabla_vencimientos, QStringLiteral("Rectificativa"));
    QStringList casos;
    // An agent's payments are of the sales invoice they name: its commission counts as it does.
    const bool comisiones = tabla_vencimientos.compare(QStringLiteral("Pagos a Representantes"), Qt::CaseInsensitive) == 0;
    for (const ClaseDocumento& c : catalogo_documentos()) {
        const bool suyos = comisiones ? c.nombre == documentos::FacturasVenta
                                      : c.tabla_vencimientos.compare(tabla_vencimientos, Qt::CaseInsensitive) == 0;
        if (!suyos || c.familia != Familia::Documentos) continue;
        if (c.rectificativa && !marca) continue;
        const QString p = predicado(bd, c.tabla_cabecera(), QStringLiteral("vigente_h."), esquema);
        if (p.isEmpty()) continue;
        // Each case says "this due belongs to a stored document of this kind that does not count".
        // Say invoice 15 is cancelled: its pending due meets the case and is dropped, its due
        // marked 'Pagado' stays by the first half of the final condition. A due whose document is
        // not stored meets no case and stays.
        casos << QStringLiteral("(%1 AND EXISTS (SELECT 1 FROM %2%3 AS vigente_h WHERE vigente_h.[Numero] = %4[Factura] AND NOT (%5)))")
                     .arg(!marca ? QStringLiteral("1")
                          : c.rectificativa ? QStringLiteral("COALESCE(%1[Rectificativa], 0) <> 0").arg(q)
                                            : QStringLiteral("COALESCE(%1[Rectificativa], 0) = 0").arg(q),
                          esquema, cita_identificador(c.tabla_cabecera()), q, p);
    }
    if (casos.isEmpty()) return {};
    // Money paid stays paid (owed back when its document no longer counts); a due still owed of a
    // document that does not count is owed by nobody.
    return QStringLiteral(" AND (COALESCE(%1[Estado], '') = 'Pagado' OR NOT (%2))").arg(q, casos.join(QStringLiteral(" OR ")));
}

QString condicion_vencimiento_vigente(BaseDatos& bd, const QString& tabla_vencimientos, const QString& alias,
                                      const QString& esquema) {
    return guardada(bd, QLatin1Char('v'), tabla_vencimientos, alias, esquema,
                    [&] { return condicion_vencimiento_construida(bd, tabla_vencimientos, alias, esquema); });
}

std::set<qint32> vencimientos_no_vigentes(BaseDatos& bd, const QString& tabla_vencimientos,
                                          const std::vector<qint32>& numeros) {
    // Returns those of `numeros` that are stored and fail the condition. A number that is not in
    // the table is not reported, and an empty condition means there is nothing to look for.
    std::set<qint32> r;
    const QString vigente = condicion_vencimiento_vigente(bd, tabla_vencimientos, QStringLiteral("V"));
    if (numeros.empty() || vigente.isEmpty()) return r;
    // The table's own key column, or `Numero` when none is known for it.
    const QString clave = cita_identificador(campo_clave_tabla(tabla_vencimientos).isEmpty()
                                                 ? QStringLiteral("Numero")
                                                 : campo_clave_tabla(tabla_vencimientos));
    // By the key, in blocks that stay within the statement's bound values.
    for (std::size_t i = 0; i < numeros.size(); i += 500) {
        // 1200 numbers make three statements, of 500, 500 and 200 values. The list of marks is
        // rebuilt each time because the last block is usually shorter.
        QVariantList valores;
        QStringList marcas;
        for (std::size_t k = i; k < std::min(numeros.size(), i + 500); ++k) {
            valores << numeros[k];
            marcas << QStringLiteral("?");
        }
        // The condition starts with " AND ", so `1 = 1` gives it something to follow inside the
        // NOT.
        bd.recorre_consulta(QStringLiteral("SELECT V.%1 FROM %2 AS V WHERE V.%1 IN (%3) AND NOT (1 = 1%4)")
                                .arg(clave, cita_identificador(tabla_vencimientos), marcas.join(QLatin1Char(',')), vigente),
                            valores, [&](std::vector<QVariant>& f) { r.insert(f[0].toInt()); });
    }
    return r;
}

// False for a missing table and for a number that is not stored, as well as for a document that
// does not count. A caller that must tell these apart uses motivo_no_vigente.
bool documento_vigente(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    if (!bd.existe_tabla(clase.tabla_cabecera())) return false;
    return bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM %1 AS C WHERE C.[Numero] = ?%2")
                                 .arg(cita_identificador(clase.tabla_cabecera()),
                                      condicion_vigente(bd, clase.tabla_cabecera(), QStringLiteral("C"))),
                             {numero})
               .toInt() > 0;
}

std::vector<AbonoDeFactura> correcciones_vigentes(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero,
                                                  const QString& esquema) {
    std::vector<AbonoDeFactura> r;
    const ClaseDocumento* rectificativa = clase_rectificativa_de(factura);
    if (!rectificativa || !tiene_campo(bd, rectificativa->tabla_cabecera(), kOriginal)) return r;
    const QString tabla = rectificativa->tabla_cabecera();
    // Type 'S' marks a credit by substitution; anything else, null included, is one by
    // differences. Without the column the constant 0 makes them all by differences.
    const QString tipo = tiene_campo(bd, tabla, kTipo) ? QStringLiteral("UPPER(TRIM(COALESCE(R.[TipoRectificacion], ''))) = 'S'")
                                                       : QStringLiteral("0");
    const QString vigente = condicion_vigente(bd, tabla, QStringLiteral("R"), esquema);
    // A listing asks for the credits of every invoice: all of them in one statement, once.
    MemoriaCalculos* m = MemoriaCalculos::actual();
    // The block is kept by the name of the invoice kind alone, so it may serve only the company's
    // own connection with no schema. Credits of another company's file would otherwise mix with
    // these under equal numbers.
    if (m && esquema.isEmpty() && bd.conexion() == base_datos_empresa().conexion()) {
        MemoriaCalculos::AbonosEnBloque& b = m->abonos(factura.nombre);
        if (!b.hecho) {
            // Within each invoice the order is date and then number, the same as in the single
            // statement below. It has to stay the same in both, because importe_corregido gives
            // different results for a different order.
            bd.recorre_consulta(QStringLiteral("SELECT R.[facOriginal], R.[Numero], %1 FROM %2 AS R WHERE R.[facOriginal] <> 0%3 "
                                               "ORDER BY R.[facOriginal], R.[Fecha], R.[Numero]")
                                    .arg(tipo, cita_identificador(tabla), vigente),
                                {}, [&](std::vector<QVariant>& f) {
                                    b.por_factura[f[0].toInt()].emplace_back(f[1].toInt(), f[2].toInt() != 0);
                                });
            b.hecho = true;
        }
        // An invoice absent from the block simply has no credits; constFind does not add an entry
        // for it.
        if (const auto it = b.por_factura.constFind(numero); it != b.por_factura.constEnd())
            for (const auto& [n, sustitucion] : *it) r.push_back({n, sustitucion});
        return r;
    }
    bd.recorre_consulta(QStringLiteral("SELECT R.[Numero], %1 FROM %2%3 AS R WHERE R.[facOriginal] = ?%4 "
                                       "ORDER BY R.[Fecha], R.[Numero]")
                            .arg(tipo, esquema, cita_identificador(tabla), vigente),
                        {numero}, [&](std::vector<QVariant>& f) { r.push_back({f[0].toInt(), f[1].toInt() != 0}); });
    return r;
}

std::vector<qint32> abonos_vigentes(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero, const QString& esquema) {
    std::vector<qint32> r;
    for (const AbonoDeFactura& a : correcciones_vigentes(bd, factura, numero, esquema)) r.push_back(a.numero);
    return r;
}

// Applies the credits in the order given. One by differences takes its amount off what is left;
// one by substitution starts again from the original amount. From 100, a difference of 30 leaves
// 70, then a substitution of 20 leaves 80 (100 - 20, the 30 forgotten), then a difference of 10
// leaves 70.
Importe importe_corregido(const Importe& propio, const std::vector<CorreccionImporte>& correcciones) {
    Importe v = propio;
    for (const CorreccionImporte& c : correcciones) v = c.sustitucion ? propio - c.importe : v - c.importe;
    return v;
}

// The document's own figure before its credits, with the sign it has in a sum: a credit of 50
// gives -50. In euros the totals are converted first and the figure is picked from the result.
Importe CifrasVigentes::cifra_propia(const std::function<Importe(const TotalesDocumento&)>& campo, bool euros) const {
    if (!cuenta) return {};
    const Importe v = campo(euros ? totales_en_euros(propio) : propio);
    return signo < 0 ? -v : v;
}

// The figure less its credits. All amounts must be in one currency before they are subtracted:
// either everything is taken in euros, or each credit is brought to the invoice's currency.
// Credits go in with their stored sign, since importe_corregido does the subtracting.
Importe CifrasVigentes::cifra(const std::function<Importe(const TotalesDocumento&)>& campo, bool euros) const {
    if (!cuenta) return {};
    std::vector<CorreccionImporte> correcciones;
    for (const AbonoVigente& a : abonos)
        correcciones.push_back({euros ? campo(totales_en_euros(a.totales)) : en_moneda(campo(a.totales), a.totales, propio),
                                a.sustitucion});
    return importe_corregido(cifra_propia(campo, euros), correcciones);
}

Importe CifrasVigentes::total(bool euros) const {
    return cifra([](const TotalesDocumento& t) { return total_documento_mostrado(t); }, euros);
}

Importe CifrasVigentes::total_propio(bool euros) const {
    return cifra_propia([](const TotalesDocumento& t) { return total_documento_mostrado(t); }, euros);
}

Importe CifrasVigentes::efecto(qint32 abono) const {
    return efecto(abono, [this](const TotalesDocumento& t) { return en_moneda(total_documento_mostrado(t), t, propio); });
}

// What one credit took off: the amount left just before it less the amount left just after. With
// 100, a difference of 30 and then a substitution of 20, the effects are 30 and -10 (70 goes back
// up to 80), which add up to the 20 really given back. A number that is not among `abonos` has no
// effect. `figura` must return every document in the same currency, as nothing is converted here.
Importe CifrasVigentes::efecto(qint32 abono, const std::function<Importe(const TotalesDocumento&)>& figura) const {
    if (!cuenta) return {};
    const Importe propia = signo < 0 ? -figura(propio) : figura(propio);
    std::vector<CorreccionImporte> hasta;
    for (const AbonoVigente& a : abonos) {
        const Importe antes = importe_corregido(propia, hasta);
        hasta.push_back({figura(a.totales), a.sustitucion});
        if (a.numero == abono) return antes - importe_corregido(propia, hasta);
    }
    return {};
}

Importe CifrasVigentes::comision(bool euros) const {
    return cifra([](const TotalesDocumento& t) { return t.comision; }, euros);
}

// "In full" allows for `holgura`, which is not zero only when the credits return exactly the
// invoice's goods. When some credit is in another currency the comparison is made in euros.
bool CifrasVigentes::abonada_entera() const {
    return cuenta && !abonos.empty() && total(otra_moneda).abs() <= holgura;
}

// Past nothing by more than the margin, seen from the side of the invoice's sign. An invoice of
// 100 credited with 100.02 leaves -0.02: within a margin of 0.05 it is not exceeded, with a margin
// of 0 it is. For an invoice of -100 the remainder is turned round first, so the same test serves.
bool CifrasVigentes::excede() const {
    if (!cuenta || abonos.empty()) return false;
    const Importe queda = total(otra_moneda);
    const int signo_total = total_propio(otra_moneda).signo();
    // An invoice of nothing is given back nothing.
    return (signo_total < 0 ? -queda : queda) < -holgura || (signo_total == 0 && queda.abs() > holgura);
}

namespace {

// A document's lines as a split of its goods compares them: by article (its description when it
// has none), price, discount and rates, their quantities added, in millionths.
using ClaveLinea = std::tuple<QString, qint64, qint64, qint64, qint64>;
// `cuantas` counts the lines as stored, before equal ones are merged in `cantidades`, because each
// stored line was rounded on its own and redondeo_posible needs them all.
struct LineasDocumento {
    std::map<ClaveLinea, qint64> cantidades;
    int cuantas = 0;
};

// Whole numbers make the keys and sums comparable exactly, which doubles would not: 12.5 becomes
// 12500000. Null counts as 0.
qint64 millonesimas(const QVariant& v) { return std::llround((v.isNull() ? 0.0 : v.toDouble()) * 1e6); }

// Lines with the same key are added up, so an invoice with lines of 2 and 3 units equals a credit
// with a single line of 5 at the same price, discount and rates.
LineasDocumento lineas_de(BaseDatos& bd, const QString& esquema, const ClaseDocumento& clase, qint32 numero) {
    LineasDocumento l;
    bd.recorre_consulta(QStringLiteral("SELECT [Articulo], [Descripcion], [Cantidad], [Precio], [Descuento], [IVA], [RE] "
                                       "FROM %1%2 WHERE [Numero] = ?")
                            .arg(esquema, cita_identificador(clase.tabla_lineas())),
                        {numero}, [&](std::vector<QVariant>& f) {
                            const QString articulo = f[0].toString().trimmed();
                            l.cantidades[{articulo.isEmpty() ? f[1].toString().trimmed() : articulo, millonesimas(f[3]),
                                          millonesimas(f[4]), millonesimas(f[5]), millonesimas(f[6])}] += millonesimas(f[2]);
                            ++l.cuantas;
                        });
    return l;
}

// What rounding may leave between a document's total and its exact value: half a unit of the
// last decimal for each figure it rounds (each rate's base, tax and surcharge, what lies outside
// them, the withholding, and in euros the conversion), and a little more for each line, whose
// rounding carries into its taxes.
Importe redondeo_posible(const TotalesDocumento& t, int lineas, bool euros) {
    const int dec_total = euros ? estado().DecEuros : estado().DecTotalDocumento;
    const int dec_lineas = euros ? estado().DecEuros : decimales_formato(moneda_o_principal(t.MonedaDocumento));
    int cifras = 2 + static_cast<int>(t.tramos.size()) * 2 + (euros && t.MonedaDocumento == formato::Pesetas ? 1 : 0);
    for (const TramoImpuesto& x : t.tramos)
        if (x.tipo_re != 0) ++cifras;
    // An example with one rate, no surcharge, two decimals and 3 lines: `cifras` is 4, so the
    // first term is 20 units at three decimals, 0.020; the second is 195 units at four, 0.0195.
    // The margin is 0.0395.
    return Importe::de_unidades(5LL * cifras, dec_total + 1) + Importe::de_unidades(65LL * lineas, dec_lineas + 2);
}

// The rounding a split of the invoice's goods among its credits may leave: when its credits,
// each by differences and on its terms, give back exactly its lines, each document's possible
// rounding; nothing otherwise (their amounts must then add up exactly).
Importe holgura_de(const AmbitoEmpresa& ambito, const ClaseDocumento& factura, qint32 numero, const CifrasVigentes& c) {
    const ClaseDocumento* rectificativa = clase_rectificativa_de(factura);
    if (!rectificativa || c.abonos.empty()) return {};
    // A substitution, or a credit with another prompt-payment discount or withholding rate, is not
    // a plain split of the goods: its difference is no matter of rounding, so no margin is given.
    for (const AbonoVigente& a : c.abonos)
        if (a.sustitucion || a.totales.tasa_dto_pp != c.propio.tasa_dto_pp ||
            a.totales.tasa_retencion != c.propio.tasa_retencion)
            return {};
    BaseDatos& bd = ambito.bd();
    const QString esquema = esquema_de(ambito);
    const LineasDocumento propias = lineas_de(bd, esquema, factura, numero);
    // The margins add up, the invoice's and one for each credit, because each document was rounded
    // separately and all the errors may fall on the same side.
    Importe holgura = redondeo_posible(c.propio, propias.cuantas, c.otra_moneda);
    std::map<ClaveLinea, qint64> devueltas;
    for (const AbonoVigente& a : c.abonos) {
        const LineasDocumento l = lineas_de(bd, esquema, *rectificativa, a.numero);
        for (const auto& [clave, cantidad] : l.cantidades) devueltas[clave] += cantidad;
        holgura += redondeo_posible(a.totales, l.cuantas, c.otra_moneda);
    }
    // Keys whose quantities cancel out are removed on both sides, or a line of quantity 0 in just
    // one of the documents would make equal goods look different.
    std::erase_if(devueltas, [](const auto& e) { return e.second == 0; });
    std::map<ClaveLinea, qint64> vendidas = propias.cantidades;
    std::erase_if(vendidas, [](const auto& e) { return e.second == 0; });
    // The comparison asks for every key and quantity to match: 3 units sold and credits of 1 and 2
    // qualify, while credits of 1 and 1 give no margin at all. Credits are taken to hold
    // quantities with the same sign as the invoice's.
    return devueltas == vendidas ? holgura : Importe();
}

}  // namespace

CifrasVigentes cifras_con_abonos(const AmbitoEmpresa& ambito, const ClaseDocumento& factura, qint32 numero, bool cuenta,
                                 const std::vector<AbonoDeFactura>& abonos) {
    // Works on the credits it is handed and does not check that they count, so a caller can pass a
    // list of its own; they must come in date order, as correcciones_vigentes gives them. The
    // margin is worked out last because it needs the totals of all the credits and `otra_moneda`.
    CifrasVigentes c;
    c.signo = factura.rectificativa ? -1 : 1;
    c.cuenta = cuenta;
    c.propio = calcula_totales_documento(numero, factura.nombre, false, ambito);
    const ClaseDocumento* r = clase_rectificativa_de(factura);
    if (!r) return c;
    for (const AbonoDeFactura& a : abonos) {
        c.abonos.push_back({a.numero, a.sustitucion, calcula_totales_documento(a.numero, r->nombre, false, ambito)});
        if (moneda_o_principal(c.abonos.back().totales.MonedaDocumento) != moneda_o_principal(c.propio.MonedaDocumento))
            c.otra_moneda = true;
    }
    // What is left is worked out exactly; only a split of its goods that rounding leaves short of
    // or past nothing needs the lines read.
    if (!c.abonos.empty() && !c.total(c.otra_moneda).es_cero()) c.holgura = holgura_de(ambito, factura, numero, c);
    return c;
}

CifrasVigentes cifras_vigentes(const AmbitoEmpresa& ambito, const ClaseDocumento& clase, qint32 numero) {
    CifrasVigentes c;
    c.signo = clase.rectificativa ? -1 : 1;
    BaseDatos& bd = ambito.bd();
    const QString esquema = esquema_de(ambito);
    const QString tabla = clase.tabla_cabecera();
    if (!ambito.existe_tabla(tabla)) return c;
    c.cuenta = bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM %1%2 AS C WHERE C.[Numero] = ?%3")
                                     .arg(esquema, cita_identificador(tabla), condicion_vigente(bd, tabla, QStringLiteral("C"), esquema)),
                                 {numero})
                   .toInt() > 0;
    // A document that does not count is not totalled. The figure methods test `cuenta` first and
    // return zero without touching `propio`.
    if (!c.cuenta) return c;
    return cifras_con_abonos(ambito, clase, numero, true, correcciones_vigentes(bd, clase, numero, esquema));
}

CifrasVigentes cifras_vigentes(const ClaseDocumento& clase, qint32 numero) {
    const AmbitoEmpresa ambito;
    return cifras_vigentes(ambito, clase, numero);
}

// For a credit by substitution, the figures of the invoice it replaces; nullopt for any other
// document. The figures include all the invoice's credits, so the caller can ask efecto for the
// share of this one.
std::optional<CifrasVigentes> sustituida_por(const AmbitoEmpresa& ambito, const ClaseDocumento& rectificativa,
                                             qint32 numero) {
    const ClaseDocumento* factura = clase_abonada_de(rectificativa);
    BaseDatos& bd = ambito.bd();
    const QString tabla = rectificativa.tabla_cabecera();
    if (!factura || !ambito.existe_tabla(tabla) || !tiene_campo(bd, tabla, kTipo) || !tiene_campo(bd, tabla, kOriginal))
        return std::nullopt;
    const QVariant original =
        bd.valor_consulta(QStringLiteral("SELECT C.[facOriginal] FROM %1%2 AS C WHERE C.[Numero] = ? AND "
                                         "UPPER(TRIM(COALESCE(C.[TipoRectificacion], ''))) = 'S'%3")
                              .arg(esquema_de(ambito), cita_identificador(tabla),
                                   condicion_vigente(bd, tabla, QStringLiteral("C"), esquema_de(ambito))),
                          {numero});
    // Null when the query finds no row: the credit is not stored, is not of type 'S' or does not
    // count. A 0 names no invoice.
    if (original.isNull() || original.toInt() == 0) return std::nullopt;
    CifrasVigentes c = cifras_vigentes(ambito, *factura, original.toInt());
    // Returned only if the credit is among those applied to the invoice, so that efecto(numero) on
    // the result finds it.
    for (const AbonoVigente& a : c.abonos)
        if (a.numero == numero) return c;
    return std::nullopt;
}

namespace {

// The same netting as CifrasVigentes but for a figure obtained by a call, without totalling whole
// documents. Zero and nullopt mean different things: zero is a document that does not count,
// nullopt a figure that `figura` could not give.
template <class F>
std::optional<Importe> neto_de(const AmbitoEmpresa& ambito, const ClaseDocumento& clase, qint32 numero, bool neto, F figura) {
    BaseDatos& bd = ambito.bd();
    const QString esquema = esquema_de(ambito);
    const QString tabla = clase.tabla_cabecera();
    if (!ambito.existe_tabla(tabla)) return Importe();
    const bool cuenta =
        bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM %1%2 AS C WHERE C.[Numero] = ?%3")
                              .arg(esquema, cita_identificador(tabla), condicion_vigente(bd, tabla, QStringLiteral("C"), esquema)),
                          {numero})
            .toInt() > 0;
    if (!cuenta) return Importe();
    std::optional<Importe> v = figura(clase, numero);
    if (!v || !neto) return v;
    std::vector<CorreccionImporte> correcciones;
    if (const ClaseDocumento* r = clase_rectificativa_de(clase))
        for (const AbonoDeFactura& a : correcciones_vigentes(bd, clase, numero, esquema)) {
            const std::optional<Importe> x = figura(*r, a.numero);
            // One credit without the figure leaves the whole result without value; skipping it
            // would return a net amount that is too high and looks right.
            if (!x) return std::nullopt;
            correcciones.push_back({*x, a.sustitucion});
        }
    return importe_corregido(*v, correcciones);
}

}  // namespace

// With `neto` false the document's own figure is returned, provided it counts, and its credits are
// not read.
std::optional<Importe> importe_vigente(const AmbitoEmpresa& ambito, const ClaseDocumento& clase, qint32 numero,
                                       const QString& nombre, bool neto) {
    return neto_de(ambito, clase, numero, neto, [&](const ClaseDocumento& c, qint32 n) {
        return importe_documento(n, c.nombre, ambito, nombre);
    });
}

std::optional<Importe> comision_vigente(const AmbitoEmpresa& ambito, const ClaseDocumento& clase, qint32 numero) {
    return neto_de(ambito, clase, numero, true,
                   [&](const ClaseDocumento& c, qint32 n) { return importe_comision(n, c.nombre, ambito); });
}

// Fills the service slots with the functions above, so that callers can use them through the slots
// without depending on this module. It has to run before the first of those calls.
void instala_servicios_vigentes() {
    servicio_condicion_vigente.instala(
        [](BaseDatos& bd, const QString& t, const QString& a, const QString& e) { return condicion_vigente(bd, t, a, e); });
    servicio_condicion_vencimiento_vigente.instala([](BaseDatos& bd, const QString& t, const QString& a, const QString& e) {
        return condicion_vencimiento_vigente(bd, t, a, e);
    });
    servicio_condicion_movimiento_vigente.instala([](BaseDatos& bd, const QString& t, const QString& a, const QString& e) {
        return condicion_movimiento_vigente(bd, t, a, e);
    });
    servicio_importe_vigente.instala(
        [](qint32 numero, const QString& tipo, const QString& fichero, const QString& nombre, bool neto) -> std::optional<Importe> {
            // A kind that is not in the catalogue has no rules on what counts, so its figure is
            // returned as it is and `neto` plays no part.
            const ClaseDocumento* c = clase_documento(tipo);
            const AmbitoEmpresa ambito(fichero);
            if (!c) return importe_documento(numero, tipo, ambito, nombre);
            return importe_vigente(ambito, *c, numero, nombre, neto);
        });
    servicio_comision_vigente.instala([](qint32 numero, const QString& tipo, const QString& fichero) -> std::optional<Importe> {
        const ClaseDocumento* c = clase_documento(tipo);
        const AmbitoEmpresa ambito(fichero);
        if (!c) return importe_comision(numero, tipo, ambito);
        return comision_vigente(ambito, *c, numero);
    });
}

// Explains in one sentence for the user why the action `que` is refused. Empty when the document
// counts, and also when its table or its number does not exist, so an empty answer does not prove
// that the document is there.
QString motivo_no_vigente(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, const QString& que) {
    if (!bd.existe_tabla(clase.tabla_cabecera())) return {};
    const QString tabla = cita_identificador(clase.tabla_cabecera());
    if (bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [Numero] = ?").arg(tabla), {numero}).toInt() == 0)
        return {};
    if (documento_vigente(bd, clase, numero)) return {};
    // The two pieces are joined with nothing in between, so any space has to come in
    // `articulo_cambios`. A kind without a singular word goes by its catalogue name.
    const QString nombre = clase.palabras.articulo_cambios +
                           (clase.palabras.singular.isEmpty() ? clase.nombre : clase.palabras.singular);
    const QString ella = clase.palabras.femenino ? QStringLiteral("ella") : QStringLiteral("él");
    // Cancellation is looked at before issuing, so a cancelled draft is described as cancelled and
    // the user is not told to issue it.
    if (tiene_campo(bd, clase.tabla_cabecera(), kAnulada) &&
        bd.valor_consulta(QStringLiteral("SELECT COALESCE(CAST([Anulada] AS INTEGER), 0) FROM %1 WHERE [Numero] = ?").arg(tabla),
                          {numero})
                .toInt() != 0)
        return QStringLiteral("%1 nº %2 está %3: no se puede hacer %4 de %5, porque no cuenta y no se debe nada de %5.")
            .arg(nombre, QString::number(numero),
                 clase.palabras.femenino ? QStringLiteral("anulada") : QStringLiteral("anulado"), que, ella);
    if (tiene_campo(bd, clase.tabla_cabecera(), kSerie) && !emite_en_series(bd, clase, {}).isEmpty() &&
        bd.valor_consulta(QStringLiteral("SELECT COALESCE([SerieE], '') FROM %1 WHERE [Numero] = ?").arg(tabla), {numero})
            .toString()
            .isEmpty())
        return QStringLiteral("%1 nº %2 no está emitida: no se puede hacer %3 de %4 hasta que se emita, porque hasta entonces "
                              "no cuenta.")
            .arg(nombre, QString::number(numero), que, ella);
    return QStringLiteral("%1 nº %2 rectifica una factura anulada o sin emitir: no se puede hacer %3 de %4, porque no cuenta.")
        .arg(nombre, QString::number(numero), que, ella);
}

}  // namespace tarnex

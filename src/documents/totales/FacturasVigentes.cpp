#include "documents/totales/FacturasVigentes.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/data/DocumentosVigentes.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/TotalesNombrados.h"

#include <algorithm>

namespace tarnex {

namespace {

const QString kAnulada = QStringLiteral("Anulada");
const QString kOriginal = QStringLiteral("facOriginal");
const QString kSerie = QStringLiteral("SerieE");

bool tiene_campo(BaseDatos& bd, const QString& tabla, const QString& campo) {
    return bd.existe_tabla(tabla) && bd.definicion_tabla(tabla).posicion_campo(campo) >= 0;
}

// The kind whose header is `tabla`, or nullptr.
const ClaseDocumento* clase_de_cabecera(const QString& tabla) {
    static const QString prefijo = QStringLiteral("Cabecera ");
    if (!tabla.startsWith(prefijo, Qt::CaseInsensitive)) return nullptr;
    for (const ClaseDocumento& c : catalogo_documentos())
        if (c.nombre.compare(tabla.mid(prefijo.size()), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Whether the file issues `clase`'s kind into series, as SQL: some document it writes of the kinds
// issued in the same series holds an issued series (each looked up once a statement, through the
// index of issued numbers). Empty for a kind that is not issued.
QString emite_en_series(BaseDatos& bd, const ClaseDocumento& clase, const QString& esquema) {
    if (!clase.escrito || !clase.serie_emitida) return {};
    QStringList hay;
    for (const ClaseDocumento& c : catalogo_documentos())
        if (c.escrito && c.serie_emitida && c.serie_de == clase.serie_de && tiene_campo(bd, c.tabla_cabecera(), kSerie))
            hay << QStringLiteral("EXISTS (SELECT 1 FROM %1%2 WHERE [SerieE] > '')")
                       .arg(esquema, cita_identificador(c.tabla_cabecera()));
    return hay.isEmpty() ? QString() : QStringLiteral("(%1)").arg(hay.join(QStringLiteral(" OR ")));
}

// The row `q` ("C." or "emp1.[Cabecera X].") of `tabla` counts, as a bare predicate; empty when
// every row counts. Each row's mark and the credited invoice's by its primary key.
QString predicado(BaseDatos& bd, const QString& tabla, const QString& q, const QString& esquema, int nivel = 0) {
    QStringList partes;
    if (tiene_campo(bd, tabla, kAnulada))
        partes << QStringLiteral("COALESCE(CAST(%1[Anulada] AS INTEGER), 0) = 0").arg(q);
    const ClaseDocumento* clase = clase_de_cabecera(tabla);
    // In a file that issues into series a document counts once issued: its drafts (and a credit of
    // a credit, never issued) are no invoices yet. A file that never issued reads them as stored.
    if (clase && tiene_campo(bd, tabla, kSerie))
        if (const QString emite = emite_en_series(bd, *clase, esquema); !emite.isEmpty())
            partes << QStringLiteral("(COALESCE(%1[SerieE], '') <> '' OR NOT %2)").arg(q, emite);
    const ClaseDocumento* abonada = clase ? clase_abonada_de(*clase) : nullptr;
    if (abonada && nivel == 0 && tiene_campo(bd, tabla, kOriginal)) {
        const QString o = QStringLiteral("vigente_o%1").arg(nivel);
        const QString de_la_abonada = predicado(bd, abonada->tabla_cabecera(), o + QLatin1Char('.'), esquema, nivel + 1);
        if (!de_la_abonada.isEmpty())
            partes << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1%2 AS %3 WHERE %3.[Numero] = %4[facOriginal] AND NOT (%5))")
                          .arg(esquema, cita_identificador(abonada->tabla_cabecera()), o, q, de_la_abonada);
    }
    return partes.join(QStringLiteral(" AND "));
}

QString calificador(const QString& tabla, const QString& alias, const QString& esquema) {
    // A bare table by its own name: a subquery's column of the same name never takes its place.
    if (!alias.isEmpty()) return alias + QLatin1Char('.');
    return esquema + cita_identificador(tabla) + QLatin1Char('.');
}

QString esquema_de(const AmbitoEmpresa& ambito) {
    if (!ambito.externo()) return {};
    const QString x = QStringLiteral("x");
    const QString t = ambito.tabla(x);
    return t.left(t.size() - cita_identificador(x).size());
}

Importe en_moneda(const Importe& v, const TotalesDocumento& de, const TotalesDocumento& a) {
    if (de.MonedaDocumento == a.MonedaDocumento || de.MonedaDocumento == 0 || a.MonedaDocumento == 0) return v;
    return importe_en_moneda(v, de.MonedaDocumento, a.MonedaDocumento);
}

}  // namespace

QString esquema_ambito(const AmbitoEmpresa& ambito) { return esquema_de(ambito); }

const ClaseDocumento* clase_rectificativa_de(const ClaseDocumento& factura) {
    if (factura.nombre == documentos::FacturasVenta) return clase_documento(documentos::RectificativasVenta);
    if (factura.nombre == documentos::FacturasCompra) return clase_documento(documentos::RectificativasCompra);
    return nullptr;
}

const ClaseDocumento* clase_abonada_de(const ClaseDocumento& rectificativa) {
    if (!rectificativa.rectificativa) return nullptr;
    return clase_documento(rectificativa.es_compra() ? documentos::FacturasCompra : documentos::FacturasVenta);
}

QString condicion_vigente(BaseDatos& bd, const QString& tabla, const QString& alias, const QString& esquema) {
    const QString p = predicado(bd, tabla, calificador(tabla, alias, esquema), esquema);
    return p.isEmpty() ? QString() : QStringLiteral(" AND ") + p;
}

QString condicion_vigente(const AmbitoEmpresa& ambito, const QString& tabla, const QString& alias) {
    return condicion_vigente(ambito.bd(), tabla, alias, esquema_de(ambito));
}

QString condicion_movimiento_vigente(BaseDatos& bd, const QString& tabla, const QString& alias, const QString& esquema) {
    if (!tiene_campo(bd, tabla, kAnulada)) return {};
    return QStringLiteral(" AND COALESCE(CAST(%1[Anulada] AS INTEGER), 0) = 0").arg(calificador(tabla, alias, esquema));
}

QString condicion_vencimiento_vigente(BaseDatos& bd, const QString& tabla_vencimientos, const QString& alias,
                                      const QString& esquema) {
    if (!bd.existe_tabla(tabla_vencimientos) || !tiene_campo(bd, tabla_vencimientos, QStringLiteral("Factura"))) return {};
    const QString q = calificador(tabla_vencimientos, alias, esquema);
    const bool marca = tiene_campo(bd, tabla_vencimientos, QStringLiteral("Rectificativa"));
    QStringList casos;
    for (const ClaseDocumento& c : catalogo_documentos()) {
        if (c.tabla_vencimientos.compare(tabla_vencimientos, Qt::CaseInsensitive) != 0 || c.familia != Familia::Documentos) continue;
        if (c.rectificativa && !marca) continue;
        const QString p = predicado(bd, c.tabla_cabecera(), QStringLiteral("vigente_h."), esquema);
        if (p.isEmpty()) continue;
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

std::set<qint32> vencimientos_no_vigentes(BaseDatos& bd, const QString& tabla_vencimientos,
                                          const std::vector<qint32>& numeros) {
    std::set<qint32> r;
    const QString vigente = condicion_vencimiento_vigente(bd, tabla_vencimientos, QStringLiteral("V"));
    if (numeros.empty() || vigente.isEmpty()) return r;
    const QString clave = cita_identificador(campo_clave_tabla(tabla_vencimientos).isEmpty()
                                                 ? QStringLiteral("Numero")
                                                 : campo_clave_tabla(tabla_vencimientos));
    // By the key, in blocks that stay within the statement's bound values.
    for (std::size_t i = 0; i < numeros.size(); i += 500) {
        QVariantList valores;
        QStringList marcas;
        for (std::size_t k = i; k < std::min(numeros.size(), i + 500); ++k) {
            valores << numeros[k];
            marcas << QStringLiteral("?");
        }
        bd.recorre_consulta(QStringLiteral("SELECT V.%1 FROM %2 AS V WHERE V.%1 IN (%3) AND NOT (1 = 1%4)")
                                .arg(clave, cita_identificador(tabla_vencimientos), marcas.join(QLatin1Char(',')), vigente),
                            valores, [&](std::vector<QVariant>& f) { r.insert(f[0].toInt()); });
    }
    return r;
}

bool documento_vigente(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    if (!bd.existe_tabla(clase.tabla_cabecera())) return false;
    return bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM %1 AS C WHERE C.[Numero] = ?%2")
                                 .arg(cita_identificador(clase.tabla_cabecera()),
                                      condicion_vigente(bd, clase.tabla_cabecera(), QStringLiteral("C"))),
                             {numero})
               .toInt() > 0;
}

std::vector<qint32> abonos_vigentes(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero, const QString& esquema) {
    std::vector<qint32> r;
    const ClaseDocumento* rectificativa = clase_rectificativa_de(factura);
    if (!rectificativa || !tiene_campo(bd, rectificativa->tabla_cabecera(), kOriginal)) return r;
    const QString tabla = rectificativa->tabla_cabecera();
    bd.recorre_consulta(QStringLiteral("SELECT R.[Numero] FROM %1%2 AS R WHERE R.[facOriginal] = ?%3 ORDER BY R.[Numero]")
                            .arg(esquema, cita_identificador(tabla), condicion_vigente(bd, tabla, QStringLiteral("R"), esquema)),
                        {numero}, [&](std::vector<QVariant>& f) { r.push_back(f[0].toInt()); });
    return r;
}

Importe CifrasVigentes::cifra_propia(const std::function<Importe(const TotalesDocumento&)>& campo, bool euros) const {
    if (!cuenta) return {};
    const Importe v = campo(euros ? totales_en_euros(propio) : propio);
    return signo < 0 ? -v : v;
}

Importe CifrasVigentes::cifra(const std::function<Importe(const TotalesDocumento&)>& campo, bool euros) const {
    if (!cuenta) return {};
    Importe v = cifra_propia(campo, euros);
    for (const TotalesDocumento& a : abonos)
        v -= euros ? campo(totales_en_euros(a)) : en_moneda(campo(a), a, propio);
    return v;
}

Importe CifrasVigentes::total(bool euros) const {
    return cifra([](const TotalesDocumento& t) { return total_documento_mostrado(t); }, euros);
}

Importe CifrasVigentes::total_propio(bool euros) const {
    return cifra_propia([](const TotalesDocumento& t) { return total_documento_mostrado(t); }, euros);
}

Importe CifrasVigentes::comision(bool euros) const {
    return cifra([](const TotalesDocumento& t) { return t.comision; }, euros);
}

bool CifrasVigentes::abonada_entera() const {
    return cuenta && !abonos.empty() && total(true).redondeado(2).es_cero();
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
    if (!c.cuenta) return c;
    c.propio = calcula_totales_documento(numero, clase.nombre, false, ambito);
    if (const ClaseDocumento* r = clase_rectificativa_de(clase))
        for (qint32 a : abonos_vigentes(bd, clase, numero, esquema))
            c.abonos.push_back(calcula_totales_documento(a, r->nombre, false, ambito));
    return c;
}

CifrasVigentes cifras_vigentes(const ClaseDocumento& clase, qint32 numero) {
    const AmbitoEmpresa ambito;
    return cifras_vigentes(ambito, clase, numero);
}

namespace {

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
    if (const ClaseDocumento* r = clase_rectificativa_de(clase))
        for (qint32 a : abonos_vigentes(bd, clase, numero, esquema)) {
            const std::optional<Importe> x = figura(*r, a);
            if (!x) return std::nullopt;
            *v -= *x;
        }
    return v;
}

}  // namespace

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

QString motivo_no_vigente(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, const QString& que) {
    if (!bd.existe_tabla(clase.tabla_cabecera())) return {};
    const QString tabla = cita_identificador(clase.tabla_cabecera());
    if (bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [Numero] = ?").arg(tabla), {numero}).toInt() == 0)
        return {};
    if (documento_vigente(bd, clase, numero)) return {};
    const QString nombre = clase.palabras.articulo_cambios +
                           (clase.palabras.singular.isEmpty() ? clase.nombre : clase.palabras.singular);
    const QString ella = clase.palabras.femenino ? QStringLiteral("ella") : QStringLiteral("él");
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

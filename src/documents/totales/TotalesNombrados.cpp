#include "documents/totales/TotalesNombrados.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/DefinicionCompartida.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/MemoriaCalculos.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstring>
#include <map>

namespace tarnex {

namespace {

// The plain number text of the named totals: "," decimals, no grouping, full precision.
QString texto_plano(double v) {
    if (!std::isfinite(v)) return QStringLiteral("0");
    QString t = QString::number(v, 'g', QLocale::FloatingPointShortest);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

bool mismo_simple(double a, double b) {
    return static_cast<float>(a) == static_cast<float>(b);
}

// texto_tasa of the few rates a company has, kept: the per-rate names are matched for every
// total of every document listed.
const QString& texto_tasa_conocida(double tasa) {
    thread_local QHash<quint64, QString> textos;
    quint64 bits = 0;
    std::memcpy(&bits, &tasa, sizeof bits);
    auto it = textos.constFind(bits);
    if (it != textos.constEnd()) return *it;
    if (textos.size() > 64) textos.clear();
    return *textos.insert(bits, texto_tasa(tasa));
}

struct ValorNombrado {
    Importe valor;
    int tipo = formato::CincoDecimales;
    bool porcentaje = false;
};

} // namespace

// The names with a figure of their own; every other one (the per-rate names, the unknown ones) is
// matched by its text at each call, as the company's rates stand then.
enum class NombreTotal::Clave : unsigned char {
    SumaTrabajos, SumaMateriales, ImporteComision, SumaBruto, DtosLineales, BrutoMenosDto, DtoPPCalculado,
    ImporteDtoPP, SumaNeto, BaseImponible, NoSujeto, ImporteIVA, ImporteRE, Gastos, Portes, Retencion,
    ImporteRetencion, Total, PorTexto
};

namespace {

NombreTotal::Clave clave_de(const QString& nombre) {
    using C = NombreTotal::Clave;
    static const std::pair<const char*, C> fijos[] = {
        {"Suma Trabajos", C::SumaTrabajos},     {"Suma Materiales", C::SumaMateriales},
        {"Importe Comision", C::ImporteComision}, {"Suma Bruto", C::SumaBruto},
        {"Dtos. Lineales", C::DtosLineales},    {"Bruto menos Dto.Lin.", C::BrutoMenosDto},
        {"Dto. PP. Calculado", C::DtoPPCalculado}, {"Importe Dto. PP", C::ImporteDtoPP},
        {"Suma Neto", C::SumaNeto},             {"Base Imponible", C::BaseImponible},
        {"Importe No Sujeto", C::NoSujeto},     {"Importe IVA", C::ImporteIVA},
        {"Importe RE", C::ImporteRE},           {"Gastos", C::Gastos},
        {"Portes", C::Portes},                  {"% IRPF", C::Retencion},
        {"Retencion", C::Retencion},            {"% Retencion", C::Retencion},
        {"Importe IRPF", C::ImporteRetencion},  {"Importe Retencion", C::ImporteRetencion},
        {"Total", C::Total}};
    for (const auto& [texto, clave] : fijos)
        if (nombre == QLatin1String(texto)) return clave;
    return C::PorTexto;
}

// The value of a name in the document's currency, from the breakdown alone (`nombre` is read only
// for a name without a figure of its own).
ValorNombrado valor_por_nombre(const TotalesDocumento& t, NombreTotal::Clave clave, const QString& nombre) {
    using C = NombreTotal::Clave;
    const EstadoPrograma& e = estado();
    constexpr int k7 = formato::CincoDecimales;
    constexpr int k6 = formato::SumasDocumento;

    switch (clave) {
        case C::SumaTrabajos: return {t.trabajos, k7};
        case C::SumaMateriales: return {t.materiales, k7};
        case C::ImporteComision: return {t.comision, k7};
        case C::SumaBruto: return {t.bruto, k7};
        case C::DtosLineales: return {t.dtos_lineales, k6};
        case C::BrutoMenosDto: return {t.bruto - t.dtos_lineales, k7};
        // Unrounded: the display rounds it once to its five decimals.
        case C::DtoPPCalculado: return {porcentaje_dto_pp(t), k7, true};
        case C::ImporteDtoPP: return {t.dto_pp, k6};
        case C::SumaNeto: return {t.neto, k7};
        case C::BaseImponible: return {t.base_imponible, k7};
        case C::NoSujeto: return {t.no_sujeto, k7};
        case C::ImporteIVA: {
            Importe s;
            for (const TramoImpuesto& tr : t.tramos) s += tr.cuota_iva.redondeado(e.DecEuros);
            return {s, k6};
        }
        case C::ImporteRE: return {t.re, k6};
        case C::Gastos: return {t.gastos, k6};
        case C::Portes: return {t.portes, k6};
        case C::Retencion:
            // The header's value at the discount decimals (with SIGAUS, the levy it holds).
            return {a_importe(t.RetencionCabecera, decimales_formato(formato::Descuento)), k7, true};
        case C::ImporteRetencion: return {t.retencion, k7};
        // The total the document shows: the breakdown's, at the document-total decimals.
        case C::Total: return {t.total.redondeado(e.DecTotalDocumento), formato::TotalDocumento};
        case C::PorTexto: break;
    }
    // Names built from the company's rates: the five bases, the five taxes, the five surcharges.
    // The first slot s whose "<prefijo><rate>%" is the name, or -1.
    auto tasa_nombrada = [&nombre](QLatin1String prefijo, const std::array<double, 5>& tasas) {
        if (!nombre.startsWith(prefijo) || !nombre.endsWith(QLatin1Char('%'))) return -1;
        const QStringView tasa = QStringView(nombre).mid(prefijo.size(), nombre.size() - prefijo.size() - 1);
        for (int s = 0; s < 5; ++s)
            if (tasa == texto_tasa_conocida(tasas[s])) return s;
        return -1;
    };
    // A rate's figures add every entry of that rate (one per surcharge rate its lines carry).
    if (const int s = tasa_nombrada(QLatin1String("Base "), e.TiposIVA); s >= 0) {
        Importe v;
        for (const TramoImpuesto& tr : t.tramos)
            if (mismo_simple(tr.tipo_iva, e.TiposIVA[s])) v += tr.base;
        return {v, k7};
    }
    if (const int s = tasa_nombrada(QLatin1String("IVA "), e.TiposIVA); s >= 0) {
        Importe v;
        for (const TramoImpuesto& tr : t.tramos)
            if (mismo_simple(tr.tipo_iva, e.TiposIVA[s])) v += tr.cuota_iva;
        return {v, k7};
    }
    if (const int s = tasa_nombrada(QLatin1String("RE "), e.TiposRE); s >= 0) {
        Importe v;
        for (const TramoImpuesto& tr : t.tramos)
            if (tr.tipo_re != 0 && mismo_simple(tr.tipo_re, e.TiposRE[s])) v += tr.cuota_re;
        return {v, k7};
    }
    return {t.total, k7};
}

ValorNombrado valor_por_nombre(const TotalesDocumento& t, const QString& nombre) {
    return valor_por_nombre(t, clave_de(nombre), nombre);
}

// An amount of currency `moneda` in the main currency; nothing when that is neither 1 nor 2.
std::optional<Importe> en_principal(const Importe& v, qint16 moneda) {
    const EstadoPrograma& e = estado();
    switch (e.MonedaPrincipal) {
        case 1:
            return moneda == 1 ? v : v.por(a_tasa(e.RelacionMonedas));
        case 2:
            if (moneda != 1) return v;
            return e.RelacionMonedas != 0 ? a_importe(v.a_doble() / e.RelacionMonedas) : Importe();
        default:
            return std::nullopt;
    }
}

// The named value in the main currency, unrounded (the percentages as they are). With the euro as
// main currency a document in the other one is taken by the breakdown's one conversion, so that
// every euro figure of it (listings, links, books, fiscal files) is the same.
std::optional<ValorNombrado> nombrado(const TotalesDocumento& t, NombreTotal::Clave clave, const QString& nombre) {
    if (estado().MonedaPrincipal == formato::Euros && t.MonedaDocumento == formato::Pesetas)
        return valor_por_nombre(totales_en_euros(t), clave, nombre);
    ValorNombrado v = valor_por_nombre(t, clave, nombre);
    if (v.porcentaje) return v;
    const std::optional<Importe> c = en_principal(v.valor, t.MonedaDocumento);
    if (!c) return std::nullopt;
    v.valor = *c;
    return v;
}

// A named value rounded as its display text shows it: in the main currency euro, first to the
// document-total decimals, then to those of its format kind.
Importe mostrado(const TotalesDocumento& t, const ValorNombrado& v) {
    const EstadoPrograma& e = estado();
    Importe r = v.valor;
    if (!v.porcentaje && e.MonedaPrincipal == 2 && t.MonedaDocumento != 1) r = r.redondeado(e.DecTotalDocumento);
    return r.redondeado(decimales_formato(v.tipo));
}

// The same in the document's own currency, as its paper shows it: in euros first to the
// document-total decimals, then to those of its format kind.
Importe mostrado_documento(const TotalesDocumento& t, const ValorNombrado& v) {
    Importe r = v.valor;
    if (!v.porcentaje && t.MonedaDocumento != formato::Pesetas) r = r.redondeado(estado().DecTotalDocumento);
    return r.redondeado(decimales_formato(v.tipo));
}

const QStringList& tablas_importe() {
    static const QStringList t = {
        QStringLiteral("Recibos de Clientes"),    QStringLiteral("Cobros de Notas de Venta"),
        QStringLiteral("Pagos a Proveedores"),    QStringLiteral("Pagos de Notas de Compra"),
        QStringLiteral("Pagos a Representantes"), QStringLiteral("Pagos a Empleados"),
        QStringLiteral("Ingresos"),               QStringLiteral("Gastos"),
        QStringLiteral("Partes de Trabajo")};
    return t;
}

}  // namespace

QString texto_tasa(double tasa) {
    return formatea(QVariant(tasa));
}

// The first field of the table's first index in the open company, looked up once per file (and
// per thread: a long run's worker keeps its own).
QString campo_clave_tabla(const QString& tabla) {
    thread_local std::map<QString, QString> cache;
    BaseDatos& bd = base_datos_empresa();
    const QString clave = bd.Name() + QLatin1Char('|') + tabla;
    auto it = cache.find(clave);
    if (it != cache.end()) return it->second;
    const QString campo = bd.definicion_tabla(tabla).campo_clave();
    cache[clave] = campo;
    return campo;
}

namespace {

double numero(const QVariant& v) {
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return a_doble(v.toString());
    const double d = v.toDouble();
    return std::isfinite(d) ? d : 0;
}

// The document a row names (`Factura`, and the `Rectificativa` mark of the tables two kinds share).
struct DocumentoDeFila {
    qint32 numero = 0;
    bool rectificativa = false;
};

// Reads the row's amount (x), currency (D) and the document it names for the amount readers.
bool lee_importe(qint32 clave, const QString& tabla, const AmbitoEmpresa& ambito, bool trabajo,
                 double& x, qint16& d, DocumentoDeFila* documento = nullptr) {
    x = 0;
    d = 0;
    if (!tablas_importe().contains(tabla)) return false;
    const QString campo = campo_clave_tabla(tabla);
    if (campo.isEmpty()) return true;
    auto rs = ambito.bd().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                            .arg(ambito.tabla(tabla), cita_identificador(campo)),
                                        TipoRecordset::Dinamico, {clave});
    if (rs->Eof()) return true;
    d = static_cast<qint16>(numero(rs->valor(QStringLiteral("Moneda"))));
    if (trabajo)
        x = por_formato(numero(rs->valor(QStringLiteral("Precio"))), d) * numero(rs->valor(QStringLiteral("Horas")));
    else
        x = por_formato(numero(rs->valor(QStringLiteral("Importe"))), d);
    if (documento) {
        if (const int f = rs->posicion_campo(QStringLiteral("Factura")); f >= 0)
            documento->numero = static_cast<qint32>(numero(rs->valor(f)));
        if (const int r = rs->posicion_campo(QStringLiteral("Rectificativa")); r >= 0)
            documento->rectificativa = numero(rs->valor(r)) != 0;
    }
    return true;
}

// A due kept in the other currency as its share of its document's euros; nothing for any other
// row, or one that names no document of that currency.
std::optional<Importe> parte_en_euros(qint32 clave, const QString& tabla, const AmbitoEmpresa& ambito, qint16 d,
                                      const DocumentoDeFila& documento) {
    // A due with no currency is in the main one.
    if ((d == 0 ? estado().MonedaPrincipal : d) != formato::Pesetas || documento.numero <= 0) return std::nullopt;
    const std::map<qint32, Importe> euros = euros_de_vencimientos(ambito, tabla, documento.numero, documento.rectificativa);
    const auto it = euros.find(clave);
    if (it == euros.end()) return std::nullopt;
    return it->second;
}

QString en_moneda_principal(double x, qint16 d) {
    double v = 0;
    if (!a_moneda_principal(x, d, v)) return {};
    return formatea(v, estado().MonedaPrincipal);
}

}  // namespace

bool a_moneda_principal(double importe, qint16 moneda, double& convertido) {
    const EstadoPrograma& e = estado();
    switch (e.MonedaPrincipal) {
        case 1:
            convertido = moneda == 1 ? importe : importe * e.RelacionMonedas;
            return true;
        case 2:
            if (moneda != 1)
                convertido = importe;
            else
                convertido = e.RelacionMonedas != 0 ? importe / e.RelacionMonedas : 0;
            return true;
        default:
            return false;
    }
}

QString total_documento(qint32 numero, const QString& tipo, const AmbitoEmpresa& ambito,
                        const QString& nombre, bool formateado) {
    return total_nombrado(calcula_totales_documento(numero, tipo, false, ambito), nombre, formateado);
}

QString total_nombrado(const TotalesDocumento& t, const QString& nombre, bool formateado) {
    const std::optional<ValorNombrado> v = nombrado(t, clave_de(nombre), nombre);
    if (!v) return {};
    if (!formateado) return texto_plano(v->valor.a_doble());
    return formatea(mostrado(t, *v), v->tipo);
}

NombreTotal::NombreTotal(QString nombre) : texto_(std::move(nombre)), clave_(clave_de(texto_)) {}

std::optional<Importe> importe_nombrado(const TotalesDocumento& t, const NombreTotal& nombre, bool redondeado) {
    const std::optional<ValorNombrado> v = nombrado(t, nombre.clave_, nombre.texto_);
    if (!v) return std::nullopt;
    return redondeado ? mostrado(t, *v) : v->valor;
}

std::optional<Importe> importe_nombrado(const TotalesDocumento& t, const QString& nombre, bool redondeado) {
    const std::optional<ValorNombrado> v = nombrado(t, clave_de(nombre), nombre);
    if (!v) return std::nullopt;
    return redondeado ? mostrado(t, *v) : v->valor;
}

QString total_nombrado_documento(const TotalesDocumento& t, const QString& nombre, bool formateado) {
    const ValorNombrado v = valor_por_nombre(t, nombre);
    if (!formateado) return texto_plano(v.valor.a_doble());
    return formatea(mostrado_documento(t, v), v.tipo);
}

Importe importe_nombrado_documento(const TotalesDocumento& t, const QString& nombre) {
    return mostrado_documento(t, valor_por_nombre(t, nombre));
}

Importe total_documento_mostrado(const TotalesDocumento& t) {
    static const QString total = QStringLiteral("Total");
    return mostrado_documento(t, valor_por_nombre(t, NombreTotal::Clave::Total, total));
}

Importe total_mostrado(const TotalesDocumento& t) {
    static const NombreTotal total(QStringLiteral("Total"));
    return importe_nombrado(t, total).value_or(Importe());
}

ImportesLista importes_lista(const TotalesDocumento& t) {
    using C = NombreTotal::Clave;
    // As nombrado takes each name: a document in pesetas, with the euro as main currency, by the
    // breakdown's one conversion (made once here for all of them); any other through en_principal.
    const bool en_euros = estado().MonedaPrincipal == formato::Euros && t.MonedaDocumento == formato::Pesetas;
    std::optional<TotalesDocumento> euros;
    if (en_euros) euros = totales_en_euros(t);
    const TotalesDocumento& x = en_euros ? *euros : t;
    static const QString sin_texto;
    const auto figura = [&](C clave) -> std::optional<ValorNombrado> {
        ValorNombrado v = valor_por_nombre(x, clave, sin_texto);
        if (en_euros) return v;
        const std::optional<Importe> c = en_principal(v.valor, t.MonedaDocumento);
        if (!c) return std::nullopt;
        v.valor = *c;
        return v;
    };
    const auto importe = [&](C clave) -> std::optional<Importe> {
        const std::optional<ValorNombrado> v = figura(clave);
        return v ? std::optional<Importe>(v->valor) : std::nullopt;
    };
    ImportesLista r;
    r.suma_neto = importe(C::SumaNeto);
    r.base = importe(C::BaseImponible);
    r.iva = importe(C::ImporteIVA);
    r.re = importe(C::ImporteRE);
    r.gastos = importe(C::Gastos);
    r.portes = importe(C::Portes);
    if (const std::optional<ValorNombrado> total = figura(C::Total)) r.total = mostrado(t, *total);
    return r;
}

FigurasLista figuras_lista(const TotalesDocumento& t, std::optional<int> decimales) {
    const ImportesLista x = importes_lista(t);
    const auto en = [&](const std::optional<Importe>& v) {
        const Importe i = v.value_or(Importe());
        return (decimales ? i.redondeado(*decimales) : i).a_doble();
    };
    return {en(x.suma_neto), en(x.base), en(x.iva), en(x.re), en(x.gastos), en(x.portes), x.total.a_doble()};
}

std::optional<Importe> importe_documento(qint32 numero, const QString& tipo, const AmbitoEmpresa& ambito,
                                         const QString& nombre, bool redondeado) {
    return importe_nombrado(calcula_totales_documento(numero, tipo, false, ambito), nombre, redondeado);
}

std::optional<Importe> importe_documento_por_clausula(qint32 numero, const QString& tipo, const QString& clausula,
                                                      const QString& nombre) {
    const AmbitoEmpresa ambito(clausula);
    return importe_documento(numero, tipo, ambito, nombre);
}

std::optional<Importe> importe_comision(qint32 numero, const QString& tipo, const AmbitoEmpresa& ambito) {
    const TotalesDocumento t = calcula_totales_documento(numero, tipo, false, ambito);
    const std::optional<Importe> v = en_principal(t.comision, t.MonedaDocumento);
    if (!v) return std::nullopt;
    return v->redondeado(decimales_formato(estado().MonedaPrincipal));
}

QString comision_documento(qint32 numero, const QString& tipo, const AmbitoEmpresa& ambito) {
    const std::optional<Importe> v = importe_comision(numero, tipo, ambito);
    return v ? formatea(*v, estado().MonedaPrincipal) : QString();
}

QString comision_documento(qint32 numero, const QString& tipo) {
    const AmbitoEmpresa ambito;
    return comision_documento(numero, tipo, ambito);
}

std::map<qint32, Importe> euros_de_vencimientos(const AmbitoEmpresa& ambito, const QString& tabla, qint32 documento,
                                                bool rectificativa) {
    std::map<qint32, Importe> r;
    const ClaseDocumento* clase = nullptr;
    for (const ClaseDocumento& c : catalogo_documentos())
        if (c.familia == Familia::Documentos && c.vencimientos != Vencimientos::Ninguno &&
            c.rectificativa == rectificativa && c.tabla_vencimientos.compare(tabla, Qt::CaseInsensitive) == 0) {
            clase = &c;
            break;
        }
    const QString clave = campo_clave_tabla(tabla);
    if (!clase || documento <= 0 || clave.isEmpty() || !ambito.existe_tabla(tabla)) return r;
    // Each due's number and its euros in ten-thousandths, in their order.
    const auto lee = [&] {
        QVariantList v;
        const TotalesDocumento t = calcula_totales_documento(documento, clase->nombre, false, ambito);
        if (t.MonedaDocumento != formato::Pesetas) return v;
        const std::shared_ptr<const DefTabla> def = definicion_compartida_si_existe(ambito.bd(), tabla);
        const bool marca = def && def->posicion_campo(QStringLiteral("Rectificativa")) >= 0;
        std::vector<qint32> suyos;
        std::vector<Importe> importes;
        ambito.bd().recorre_consulta(
            QStringLiteral("SELECT %1, [Importe], [Moneda] FROM %2 WHERE [Factura] = ?%3 ORDER BY [Orden], %1")
                .arg(cita_identificador(clave), ambito.tabla(tabla),
                     marca ? QStringLiteral(" AND (COALESCE([Rectificativa], 0) <> 0) = ?") : QString()),
            marca ? QVariantList{documento, rectificativa} : QVariantList{documento}, [&](std::vector<QVariant>& f) {
                // A due with no currency is in the main one.
                const bool vacia = f[2].isNull() || (f[2].typeId() == QMetaType::QString && f[2].toString().trimmed().isEmpty());
                if ((vacia ? estado().MonedaPrincipal : static_cast<int>(numero(f[2]))) != formato::Pesetas) return;
                suyos.push_back(static_cast<qint32>(numero(f[0])));
                importes.push_back(a_importe(numero(f[1]), 4));
            });
        // A substitution's dues give back what it changes of what stood before it: they share the
        // euros of that change (what the books state of it), not of its own total.
        std::vector<Importe> partes;
        const std::optional<CifrasVigentes> sustituida =
            clase->rectificativa ? sustituida_por(ambito, *clase, documento) : std::nullopt;
        if (sustituida && !sustituida->otra_moneda) {
            const auto total = [](const TotalesDocumento& x) { return total_documento_mostrado(x); };
            partes = vencimientos_en_euros(
                sustituida->efecto(documento, total),
                sustituida->efecto(documento, [&](const TotalesDocumento& x) { return total(totales_en_euros(x)); }),
                importes);
        } else {
            partes = vencimientos_en_euros(t, importes);
        }
        for (std::size_t i = 0; i < suyos.size(); ++i) v << suyos[i] << static_cast<qlonglong>(partes[i].unidades(4));
        return v;
    };
    // A listing asks for each due of a document: the document is shared once for the run.
    MemoriaCalculos* m = ambito.externo() ? nullptr : MemoriaCalculos::actual();
    const QVariantList v = m ? m->fila(QStringLiteral("euros\x1f") + ambito.tabla(tabla) + QChar(0x1F) +
                                           QString::number(documento) + QChar(0x1F) + QString::number(rectificativa),
                                       lee)
                             : lee();
    for (qsizetype i = 0; i + 1 < v.size(); i += 2)
        r.emplace(v[i].toInt(), Importe::de_unidades(v[i + 1].toLongLong(), 4));
    return r;
}

std::optional<Importe> euros_de_vencimiento(const AmbitoEmpresa& ambito, const QString& tabla, qint32 clave,
                                            const QVariant& importe, const QVariant& moneda, qint32 documento,
                                            bool rectificativa) {
    const qint16 d = static_cast<qint16>(numero(moneda));
    if ((d == 0 ? estado().MonedaPrincipal : d) != formato::Pesetas) return std::nullopt;
    if (const std::optional<Importe> e = parte_en_euros(clave, tabla, ambito, d, {documento, rectificativa})) return e;
    return importe_en_euros(a_importe(numero(importe), 4), formato::Pesetas).redondeado(estado().DecEuros);
}

QString importe_en_moneda(qint32 clave, const QString& tabla, const AmbitoEmpresa& ambito) {
    double x = 0;
    qint16 d = 0;
    DocumentoDeFila documento;
    if (tabla == QLatin1String("Partes de Trabajo") ||
        !lee_importe(clave, tabla, ambito, false, x, d, &documento))
        return {};
    if (estado().MonedaPrincipal == formato::Euros)
        if (const std::optional<Importe> e = parte_en_euros(clave, tabla, ambito, d, documento))
            return formatea(e->a_doble(), estado().MonedaPrincipal);
    return en_moneda_principal(x, d);
}

std::optional<Importe> importe_registro(qint32 clave, const QString& tabla, const AmbitoEmpresa& ambito) {
    double x = 0;
    qint16 d = 0;
    DocumentoDeFila documento;
    if (tabla == QLatin1String("Partes de Trabajo") || !lee_importe(clave, tabla, ambito, false, x, d, &documento))
        return std::nullopt;
    if (estado().MonedaPrincipal == formato::Euros)
        if (const std::optional<Importe> e = parte_en_euros(clave, tabla, ambito, d, documento))
            return e->redondeado(decimales_formato(estado().MonedaPrincipal));
    double v = 0;
    if (!a_moneda_principal(x, d, v)) return std::nullopt;
    return a_importe(v, decimales_formato(estado().MonedaPrincipal));
}

QString importe_trabajo_en_moneda(qint32 clave, const QString& tabla,
                                  const AmbitoEmpresa& ambito) {
    double x = 0;
    qint16 d = 0;
    if (tabla != QLatin1String("Partes de Trabajo") || !lee_importe(clave, tabla, ambito, true, x, d))
        return {};
    return en_moneda_principal(x, d);
}

QString total_documento_por_clausula(qint32 numero, const QString& tipo, const QString& clausula,
                                     const QString& nombre, bool formateado) {
    try {
        const AmbitoEmpresa ambito(clausula);
        return total_documento(numero, tipo, ambito, nombre, formateado);
    } catch (const std::exception&) {
        return {};
    }
}

QString importe_en_moneda_por_clausula(qint32 clave, const QString& tabla,
                                       const QString& clausula) {
    try {
        const AmbitoEmpresa ambito(clausula);
        return importe_en_moneda(clave, tabla, ambito);
    } catch (const std::exception&) {
        return {};
    }
}

QString comision_documento_por_clausula(qint32 numero, const QString& tipo, const QString& clausula) {
    try {
        const AmbitoEmpresa ambito(clausula);
        return comision_documento(numero, tipo, ambito);
    } catch (const std::exception&) {
        return {};
    }
}

std::optional<Importe> importe_registro_por_clausula(qint32 clave, const QString& tabla, const QString& clausula) {
    const AmbitoEmpresa ambito(clausula);
    return importe_registro(clave, tabla, ambito);
}

std::optional<Importe> importe_comision_por_clausula(qint32 numero, const QString& tipo, const QString& clausula) {
    const AmbitoEmpresa ambito(clausula);
    return importe_comision(numero, tipo, ambito);
}

QString importe_trabajo_en_moneda_por_clausula(qint32 clave, const QString& tabla,
                                               const QString& clausula) {
    try {
        const AmbitoEmpresa ambito(clausula);
        return importe_trabajo_en_moneda(clave, tabla, ambito);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace tarnex

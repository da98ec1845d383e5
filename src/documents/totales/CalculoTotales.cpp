#include "documents/totales/CalculoTotales.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ErroresDatos.h"
#include "core/data/FilaConsulta.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/text/MensajesEstandar.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/LineasAlbaran.h"
#include "documents/totales/MemoriaCalculos.h"
#include "documents/totales/TotalesNombrados.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>

namespace tarnex {

namespace {

// A number of a row: Null, a missing column (position -1) or empty text count as 0; text that is
// no number, or a value that is not finite, is a damaged row and fails the totals.
double valor_numero(const LecturaConsulta& rs, int pos) {
    const QVariant v = rs.valor(pos);
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        if (t.trimmed().isEmpty()) return 0;
        const std::optional<double> d = lee_numero(t);
        if (!d || !std::isfinite(*d))
            throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
        return *d;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
    return d;
}

QString texto(const LecturaConsulta& rs, int pos) {
    const QVariant v = rs.valor(pos);
    return v.isNull() ? QString() : v.toString();
}

// valor_numero taken by type from the row where it reads as a number or Null (every stored
// figure), without a QVariant; the rest (text, a value that is not finite) the long way.
[[gnu::always_inline]] inline double numero_fila(const LecturaConsulta& rs, const FilaConsulta& f, int pos) {
    FilaConsulta::ValorLeido v;
    switch (f.lee(pos, v)) {
        case FilaConsulta::Nulo: return 0;
        case FilaConsulta::Entero: return static_cast<double>(v.entero);
        case FilaConsulta::Doble:
            if (std::isfinite(v.doble)) return v.doble;
            break;
        default: break;
    }
    return valor_numero(rs, pos);
}

// Whether the column's text is `t` (ASCII), as texto(rs, pos) == t, comparing the stored bytes.
bool texto_es(const LecturaConsulta& rs, const FilaConsulta& f, int pos, QLatin1StringView t) {
    FilaConsulta::ValorLeido v;
    switch (f.lee(pos, v)) {
        case FilaConsulta::Nulo: return t.isEmpty();
        case FilaConsulta::Texto:
            return v.largo == t.size() && (v.largo == 0 || std::memcmp(v.utf8, t.data(), static_cast<std::size_t>(v.largo)) == 0);
        default: return texto(rs, pos) == t;
    }
}

// A whole number of the row (a document's number) as valor(pos).toLongLong() gives it.
qint64 entero_fila(const LecturaConsulta& rs, int pos) {
    FilaConsulta::ValorLeido v;
    if (rs.fila().lee(pos, v) == FilaConsulta::Entero) return v.entero;
    return rs.valor(pos).toLongLong();
}

// What the totals take of a document's header, read once.
struct Cabecera {
    double moneda = 0, descuento_pp = 0, gastos = 0, portes = 0, retencion = 0, comision = 0;
    bool comision_total = false;  // "Aplicar Comision" is "Total": the commission is on the total
};

// Where a header statement holds the fields the totals take (-1: it has not, which reads 0).
struct PosicionesCabecera {
    explicit PosicionesCabecera(const LecturaConsulta& rs)
        : moneda(rs.posicion(QStringLiteral("Moneda"))),
          descuento_pp(rs.posicion(QStringLiteral("Descuento PP"))),
          gastos(rs.posicion(QStringLiteral("Gastos"))),
          portes(rs.posicion(QStringLiteral("Portes"))),
          retencion(rs.posicion(QStringLiteral("Retencion"))),
          aplicar_comision(rs.posicion(QStringLiteral("Aplicar Comision"))),
          comision(rs.posicion(QStringLiteral("Comision"))) {}
    int moneda, descuento_pp, gastos, portes, retencion, aplicar_comision, comision;
};

// What the engine selects of a table: every field, or in a listing, whose memory knows the
// table's fields, only those of `campos` that it has (a missing one reads as 0 either way).
QString seleccion(const QString& origen, const QString& prefijo, std::initializer_list<const char*> campos) {
    MemoriaCalculos* m = MemoriaCalculos::actual();
    if (!m) return prefijo + QLatin1Char('*');
    QString clave = origen + QChar(0x1F) + prefijo;
    for (const char* c : campos) clave += QChar(0x1F) + QLatin1String(c);
    return m->texto(clave, [&] {
        const QString todos = prefijo + QLatin1Char('*');
        const QStringList* hay = m->columnas(origen);
        if (!hay) return todos;
        QStringList r;
        for (const char* c : campos) {
            const QString nombre = QString::fromUtf8(c);
            for (const QString& h : *hay)
                if (h.compare(nombre, Qt::CaseInsensitive) == 0) {
                    r << prefijo + cita_identificador(h);
                    break;
                }
        }
        return r.isEmpty() ? todos : r.join(QLatin1Char(','));
    });
}

QString campos_linea(const QString& lineas, const QString& prefijo) {
    return seleccion(lineas, prefijo, {"Articulo", "Cantidad", "Precio", "pResiduos", "Descuento", "IVA", "RE", "Tipo"});
}

QString campos_cabecera(const QString& cabecera) {
    return seleccion(cabecera, {}, {"Moneda", "Descuento PP", "Gastos", "Portes", "Retencion", "Aplicar Comision", "Comision"});
}

// The statements a document of a kind is read with: its header, and its lines with or without
// their articles' type.
struct SentenciasTipo {
    QString cabecera, lineas_con_tipo, lineas;
};

SentenciasTipo hace_sentencias(const AmbitoEmpresa& ambito, const QString& tipo) {
    SentenciasTipo r;
    const QString cabecera = ambito.tabla(QStringLiteral("Cabecera ") + tipo);
    r.cabecera = QStringLiteral("SELECT %2 FROM %1 WHERE [Numero] = ?").arg(cabecera, campos_cabecera(cabecera));
    const QString lineas = ambito.tabla(QStringLiteral("Lineas ") + tipo);
    r.lineas_con_tipo = QStringLiteral("SELECT %3, A.[Tipo Articulo] AS [TipoArticuloLinea] FROM %1 AS L "
                                       "LEFT JOIN %2 AS A ON A.[Referencia] = L.[Articulo] "
                                       "WHERE L.[Numero] = ? ORDER BY L.[Linea]")
                            .arg(lineas, ambito.tabla(QStringLiteral("Articulos")), campos_linea(lineas, QStringLiteral("L.")));
    r.lineas = QStringLiteral("SELECT %2 FROM %1 WHERE [Numero] = ? ORDER BY [Linea]").arg(lineas, campos_linea(lineas, {}));
    return r;
}

// The open company's statements of a kind are the same texts every time: made once per thread,
// so that a document's (and each of its notes') reads neither build them again nor make the
// connection's cache hash them. Another company's scope, or a listing's memory (which picks the
// fields its file has), makes them for each document in `propias`.
const SentenciasTipo& sentencias_tipo(const AmbitoEmpresa& ambito, const QString& tipo, SentenciasTipo& propias) {
    if (ambito.externo() || MemoriaCalculos::actual()) {
        propias = hace_sentencias(ambito, tipo);
        return propias;
    }
    thread_local std::map<QString, SentenciasTipo> hechas;  // a node each: the references stay
    auto it = hechas.find(tipo);
    if (it == hechas.end()) it = hechas.emplace(tipo, hace_sentencias(ambito, tipo)).first;
    return it->second;
}

// The lines are read forward, converting only the columns the sums take.
std::unique_ptr<LecturaConsulta> lineas_documento(const AmbitoEmpresa& ambito, const SentenciasTipo& sql,
                                                  qint32 numero, bool& con_tipo_articulo) {
    if (con_tipo_articulo) {
        try {
            return std::make_unique<LecturaConsulta>(ambito.bd(), sql.lineas_con_tipo, QVariantList{numero});
        } catch (const ErrorTarnex& e) {
            // Articles without a type (or no articles table): every line counts as work. Any other
            // failure is the document's.
            if (e.numero() != errores::TablaNoEncontrada && e.numero() != errores::ElementoNoEncontrado) throw;
            con_tipo_articulo = false;
        }
    }
    return std::make_unique<LecturaConsulta>(ambito.bd(), sql.lineas, QVariantList{numero});
}

// The lines' nets by pair of rates while a top-level call walks the document and the notes its
// reference lines name: in the top-level result's own entries.
struct Acumulado {
    explicit Acumulado(TotalesDocumento& r) : tramos(r.tramos) {}
    TramosImpuesto& tramos;
    bool encontrado = false;  // the top-level document's header was found
    // What converting the notes kept in the other currency left between their converted nets and
    // their converted bases and part outside VAT (a few units of the last digit an amount keeps):
    // not a part of the document outside VAT.
    Importe resto_conversion;
};

// es_linea_albaran on the text itself, without making a variant of it for every line.
[[gnu::always_inline]] inline bool referencia_albaran(QStringView articulo) {
    if (articulo.size() < 6) return false;
    const QStringView inicio = articulo.left(6);
    return inicio == QLatin1String("Albara") || inicio == QLatin1String("ALBARA");
}

// Whether the row's article names a delivery note, as referencia_albaran(texto(rs, pos)) tells,
// looked at in the stored bytes; `articulo` gets the text only when it does.
[[gnu::always_inline]] inline bool referencia_fila(const LecturaConsulta& rs, const FilaConsulta& f, int pos,
                                                   QString& articulo) {
    FilaConsulta::ValorLeido v;
    switch (f.lee(pos, v)) {
        case FilaConsulta::Nulo: return false;
        case FilaConsulta::Texto:
            // Six ASCII letters lead the text exactly where its first six bytes are they.
            if (v.largo < 6 || (std::memcmp(v.utf8, "Albara", 6) != 0 && std::memcmp(v.utf8, "ALBARA", 6) != 0))
                return false;
            articulo = QString::fromUtf8(v.utf8, v.largo);
            return true;
        default:
            articulo = texto(rs, pos);
            return referencia_albaran(articulo);
    }
}

[[gnu::always_inline]] inline void anota_tramo(Acumulado& a, double iva, double re, const Importe& neto) {
    if (iva == MarcaTipoVacio) return;
    for (TramoImpuesto& t : a.tramos)
        if (t.tipo_iva == iva && t.tipo_re == re) {
            t.base += neto;
            return;
        }
    TramoImpuesto t;
    t.tipo_iva = iva;
    t.tipo_re = re;
    t.base = neto;
    a.tramos.push_back(t);
}

// A line's discount as a rate. The lines of a document mostly repeat a few discounts: the last
// one's rate is kept.
[[gnu::always_inline]] inline Tasa tasa_descuento(double descuento, int dec_descuento) {
    thread_local double ultimo = 0;
    thread_local int ultimos_decimales = -1;
    thread_local Tasa tasa;
    if (descuento != ultimo || dec_descuento != ultimos_decimales) {
        tasa = a_tasa(redondea(descuento, dec_descuento));
        ultimo = descuento;
        ultimos_decimales = dec_descuento;
    }
    return tasa;
}

// A line's figures with the decimals of its currency and of discounts taken by the caller.
// (Inline: it runs once per line of every document.)
[[gnu::always_inline]] inline ImportesLinea figuras_linea(double cantidad, double precio, double descuento,
                                                         int dec_moneda, int dec_descuento) {
    ImportesLinea l;
    l.bruto = a_importe_rapido(cantidad * precio, dec_moneda);
    // A zero discount rounds to itself: the rounding is skipped, not the product.
    if (descuento != 0) l.descuento = l.bruto.porcentaje(tasa_descuento(descuento, dec_descuento));
    l.neto = l.bruto - l.descuento;
    return l;
}

// The decimals the lines of a document round with.
struct DecimalesLinea {
    int moneda, descuento;
    explicit DecimalesLinea(qint16 m) : moneda(decimales_formato(m)), descuento(decimales_formato(formato::Descuento)) {}
};

// One article line into the sums: `precio` already carries the waste levy of a sales line.
// (Inline into each loop over a document's lines, as the two it calls.)
[[gnu::always_inline]] inline void suma_linea(Acumulado& a, const DecimalesLinea& dec, TotalesDocumento& r,
                                              double cantidad, double precio, double descuento, double iva, double re,
                                              bool trabajo) {
    const ImportesLinea l = figuras_linea(cantidad, precio, descuento, dec.moneda, dec.descuento);
    (trabajo ? r.trabajos : r.materiales) += l.neto;
    r.bruto += l.bruto;
    r.dtos_lineales += l.descuento;
    anota_tramo(a, iva, re, l.neto);
}

// The article lines of one document (or of one note) added up on 64-bit whole numbers: each
// gross as a count of the currency's last decimal, each discount as a count of 10^-8 of that
// (the gross × the rate in 10^-6 of a percent, / 100: exact, as the exact path's discount of a
// gross of up to four decimals is). The exact sums get them when the lines are done, or at once
// when a count would overflow; a line whose gross the inline rounding cannot judge, or whose
// discount does not fit 64 bits, goes the exact way (`suma_linea`). The sums are the same to the
// last unit either way: they are whole numbers added in another grouping.
class SumaEnteros {
public:
    explicit SumaEnteros(const DecimalesLinea& dec)
        : dec_(dec),
          activa_(dec.moneda >= 0 && dec.moneda <= 4),
          escala_(activa_ ? detalle::potencias10[dec.moneda] : 0),
          paso_bruto_(activa_ ? detalle::potencias_enteras[Importe::Decimales - dec.moneda] : 0),
          paso_dto_(activa_ ? detalle::potencias_enteras[4 - dec.moneda] : 0) {}

    // One article line, as suma_linea adds it.
    [[gnu::always_inline]] void suma(Acumulado& a, TotalesDocumento& r, double cantidad, double precio,
                                     double descuento, double iva, double re, bool trabajo) {
        if (activa_) {
            const double v = cantidad * precio;
            const double q = detalle::redondeo_binario(v, escala_);
            if (q >= 0) {
                const auto u = static_cast<std::int64_t>(q);
                const std::int64_t bruto = v < 0 ? -u : u;
                std::int64_t dto = 0;
                if (descuento == 0 ||
                    !__builtin_mul_overflow(bruto, tasa_descuento(descuento, dec_.descuento).cuenta(), &dto)) {
                    Par& clase = trabajo ? trabajos_ : materiales_;
                    anade(clase.bruto, bruto, a, r);
                    anade(clase.dto, dto, a, r);
                    if (iva != MarcaTipoVacio) {
                        const std::size_t i = tramo(a, iva, re);
                        if (i < MaxTramos) {
                            anade(tramos_[i].bruto, bruto, a, r);
                            anade(tramos_[i].dto, dto, a, r);
                        } else {
                            a.tramos[i].base += exacto(Par{bruto, dto});
                        }
                    }
                    return;
                }
            }
        }
        suma_linea(a, dec_, r, cantidad, precio, descuento, iva, re, trabajo);
    }

    // What is held into the exact sums (before the document or note is closed).
    void vuelca(Acumulado& a, TotalesDocumento& r) {
        if (!activa_) return;
        for (Par* p : {&trabajos_, &materiales_}) {
            if (p->bruto == 0 && p->dto == 0) continue;
            const Importe bruto = Importe::de_cuenta(static_cast<Importe::Entero>(p->bruto) * paso_bruto_);
            const Importe dto = Importe::de_cuenta(static_cast<Importe::Entero>(p->dto) * paso_dto_);
            r.bruto += bruto;
            r.dtos_lineales += dto;
            (p == &trabajos_ ? r.trabajos : r.materiales) += bruto - dto;
            *p = {};
        }
        for (std::size_t i = 0; i < conocidos_; ++i) {
            if (tramos_[i].bruto == 0 && tramos_[i].dto == 0) continue;
            a.tramos[i].base += exacto(tramos_[i]);
            tramos_[i] = {};
        }
    }

private:
    struct Par {
        std::int64_t bruto = 0, dto = 0;
    };
    static constexpr std::size_t MaxTramos = 8;

    Importe exacto(const Par& p) const {
        return Importe::de_cuenta(static_cast<Importe::Entero>(p.bruto) * paso_bruto_ -
                                  static_cast<Importe::Entero>(p.dto) * paso_dto_);
    }

    [[gnu::always_inline]] void anade(std::int64_t& suma, std::int64_t x, Acumulado& a, TotalesDocumento& r) {
        std::int64_t s;
        if (__builtin_add_overflow(suma, x, &s)) [[unlikely]] {
            vuelca(a, r);
            s = x;
        }
        suma = s;
    }

    // The entry of the pair of rates in the document's list (made where it first appears). The
    // first entries' rates are kept here too, in the list's order; the list may have grown by
    // the exact path or a note since.
    [[gnu::always_inline]] std::size_t tramo(Acumulado& a, double iva, double re) {
        for (std::size_t i = 0; i < conocidos_; ++i)
            if (ivas_[i] == iva && res_[i] == re) return i;
        return otro_tramo(a, iva, re);
    }
    [[gnu::noinline]] std::size_t otro_tramo(Acumulado& a, double iva, double re) {
        const std::size_t n = a.tramos.size();
        for (std::size_t i = conocidos_; i < n; ++i) {
            if (i < MaxTramos) {
                ivas_[i] = a.tramos[i].tipo_iva;
                res_[i] = a.tramos[i].tipo_re;
                conocidos_ = i + 1;
            }
            if (a.tramos[i].tipo_iva == iva && a.tramos[i].tipo_re == re) return i;
        }
        TramoImpuesto t;
        t.tipo_iva = iva;
        t.tipo_re = re;
        a.tramos.push_back(t);
        if (n < MaxTramos) {
            ivas_[n] = iva;
            res_[n] = re;
            conocidos_ = n + 1;
        }
        return n;
    }

    const DecimalesLinea& dec_;
    const bool activa_;
    const double escala_;
    const std::int64_t paso_bruto_, paso_dto_;
    Par trabajos_, materiales_;
    Par tramos_[MaxTramos];
    double ivas_[MaxTramos], res_[MaxTramos];
    std::size_t conocidos_ = 0;
};

// The program's rate between the peseta and the euro, refused when it is not a rate; `hacia`
// names the currency the amount was to go to.
Tasa relacion_monedas(const QString& hacia) {
    const Tasa relacion = a_tasa(estado().RelacionMonedas);
    if (relacion.cuenta() <= 0)
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("No se puede pasar el importe a %1: la relación entre las monedas no es válida.")
                              .arg(hacia));
    return relacion;
}

// An amount of currency `de` in currency `a`, unrounded: between the peseta and any other the
// program's rate, else as it is.
Importe en_moneda(const Importe& v, qint16 de, qint16 a) {
    if ((de == formato::Pesetas) == (a == formato::Pesetas)) return v;
    if (de == formato::Pesetas) return importe_en_euros(v, de);
    return v.por(relacion_monedas(QStringLiteral("pesetas")));
}

// A delivery note's reference line: the note, totalled on its own entries by `nota_en`, added to
// the document's rates and sums in the document's currency `moneda`. A note kept in the other
// currency is converted: its pesetas were otherwise added as euros.
template <class Nota>
void suma_albaran(Acumulado& a, TotalesDocumento& r, qint16 moneda, Nota&& nota_en);

void calcula(qint32 numero, const QString& tipo, bool anidado, const AmbitoEmpresa& ambito, Acumulado& a,
             TotalesDocumento& r, const NotasEnMano* en_mano = nullptr);

bool es_venta(const QString& tipo) {
    // The kind of the last document asked on this thread (documents mostly come in runs of one kind).
    thread_local QString ultimo;
    thread_local bool venta = false;
    if (tipo.isEmpty() || tipo != ultimo) {
        venta = tipo.contains(QLatin1String("Venta"), Qt::CaseInsensitive);
        ultimo = tipo;
    }
    return venta;
}

// A percentage as a_tasa reads it; a whole one (most rates, and every zero) with no rounding to
// work out, as its count is the number itself.
Tasa tasa_de(double v) {
    if (std::fabs(v) < 1e6) {
        const auto entero = static_cast<qint64>(v);
        if (static_cast<double>(entero) == v) return Tasa::de_cuenta(entero * 1000000);
    }
    return a_tasa(v);
}

// The prompt-payment discount of a document or of a note: from its notes' discounts when they
// gave any (already taken off their own rates' bases), else the header's percentage.
void cierra_dto_pp(const Cabecera& cab, TotalesDocumento& r) {
    const Importe base_dto = r.bruto - r.dtos_lineales;
    r.dto_pp_de_albaranes = r.dto_pp_de_albaranes || !r.dto_pp.es_cero();
    if (r.dto_pp_de_albaranes) {
        // Shown only: a percentage worked back from the notes' amounts stands in for none of them.
        r.tasa_dto_pp = r.dto_pp.como_porcentaje_de(base_dto, decimales_formato(formato::Descuento));
    } else {
        r.tasa_dto_pp = tasa_de(cab.descuento_pp);
        r.dto_pp = base_dto.porcentaje(r.tasa_dto_pp);
    }
    r.neto = r.bruto - r.dtos_lineales - r.dto_pp;
}

// "Sigaus" and "Debug" of the options as the engine reads them for a document. Each thread keeps
// what it read while the settings store holds the same files, within the interval in which the
// store looks for others' changes: the options window's save is seen at the next document.
struct AjustesTotales {
    bool sigaus = false, debug = false;
};

// A steady clock in ms; its resolution (a few ms on Linux) is ample for the interval.
qint64 reloj_ms() {
#ifdef CLOCK_MONOTONIC_COARSE
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
#else
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

AjustesTotales ajustes_totales() {
    const auto lee = [](const auto& ajuste) {
        return AjustesTotales{ajuste(QStringLiteral("Sigaus")) == QLatin1String("Si"),
                              ajuste(QStringLiteral("Debug")) == QLatin1String("1")};
    };
    // A listing's memory holds the settings it read for the whole listing.
    if (MemoriaCalculos* m = MemoriaCalculos::actual())
        return lee([m](const QString& clave) { return m->ajuste(QStringLiteral("Opciones"), clave); });
    struct Leidos {
        quint64 revision = 0;
        qint64 cuando = 0;  // ms
        bool validos = false;
        AjustesTotales ajustes;
    };
    thread_local Leidos leidos;
    const quint64 revision = revision_ajustes();
    const qint64 ahora = reloj_ms();
    if (!leidos.validos || leidos.revision != revision || ahora - leidos.cuando >= IntervaloRevisionAjustes) {
        leidos.ajustes = lee([](const QString& clave) { return GetSetting(QStringLiteral("Opciones"), clave); });
        leidos.revision = revision;
        leidos.cuando = ahora;
        leidos.validos = true;
    }
    return leidos.ajustes;
}

// The doubles and, with `tablas`, the program state's tables repeat the exact breakdown.
void repite_en_dobles(TotalesDocumento& r, bool tablas = true) {
    r.SumaBruto = r.bruto.a_doble();
    r.DtosLineales = r.dtos_lineales.a_doble();
    r.PorcentajeDtoPP = r.tasa_dto_pp.a_doble();
    r.ImporteDtoPP = r.dto_pp.a_doble();
    r.SumaNeto = r.neto.a_doble();
    r.BaseImponible = r.base_imponible.a_doble();
    r.ImporteGastos = r.gastos.a_doble();
    r.ImportePortes = r.portes.a_doble();
    r.Total = r.total.a_doble();
    r.ImporteComision = r.comision.a_doble();
    r.ImporteIVA = r.iva.a_doble();
    r.ImporteRE = r.re.a_doble();
    r.SumaTrabajos = r.trabajos.a_doble();
    r.SumaMateriales = r.materiales.a_doble();
    // Slots 1 to 5 by VAT rate and, apart, by surcharge rate, in the order the rates first appear.
    Importe bases[6], cuotas[6], bases_re[6], cuotas_re[6];
    for (int i = 1; i <= 5; ++i) {
        r.TiposIVA[i] = MarcaTipoVacio;
        r.TiposRE[i] = 0;
        r.CuotasIVA[i] = r.BasesIVA[i] = r.CuotasRE[i] = r.BasesRE[i] = 0;
    }
    int usados = 0, usados_re = 0;
    for (const TramoImpuesto& t : r.tramos) {
        int i = 1;
        while (i <= usados && r.TiposIVA[i] != t.tipo_iva) ++i;
        if (i <= 5) {
            if (i > usados) {
                usados = i;
                r.TiposIVA[i] = t.tipo_iva;
            }
            bases[i] += t.base;
            cuotas[i] += t.cuota_iva;
        }
        if (t.tipo_re == 0) continue;
        int j = 1;
        while (j <= usados_re && r.TiposRE[j] != t.tipo_re) ++j;
        if (j > 5) continue;
        if (j > usados_re) {
            usados_re = j;
            r.TiposRE[j] = t.tipo_re;
        }
        bases_re[j] += t.base_re;
        cuotas_re[j] += t.cuota_re;
    }
    for (int i = 1; i <= 5; ++i) {
        r.BasesIVA[i] = bases[i].a_doble();
        r.CuotasIVA[i] = cuotas[i].a_doble();
        r.BasesRE[i] = bases_re[i].a_doble();
        r.CuotasRE[i] = cuotas_re[i].a_doble();
    }
    // The interface thread's readers of the program state's tables; a worker leaves them alone.
    const QCoreApplication* app = QCoreApplication::instance();
    if (tablas && (!app || QThread::currentThread() == app->thread())) {
        EstadoPrograma& e = estado();
        e.MarcaTipoVacio = MarcaTipoVacio;
        for (int i = 1; i <= 5; ++i) {
            e.TablaTiposIVA[i] = r.TiposIVA[i];
            e.TablaCuotasIVA[i] = r.CuotasIVA[i];
            e.TablaBasesIVA[i] = r.BasesIVA[i];
            e.TablaTiposRE[i] = r.TiposRE[i];
            e.TablaCuotasRE[i] = r.CuotasRE[i];
            e.TablaBasesRE[i] = r.BasesRE[i];
        }
    }
}

// A top-level document once every line is in: the prompt-payment discount, each rate's base and
// taxes, expenses, carriage, withholding or the levy, the total and the commission.
void cierra(const Cabecera& cab, Acumulado& a, TotalesDocumento& r, std::optional<bool> sigaus = std::nullopt,
            bool dobles = true) {
    const EstadoPrograma& e = estado();
    const qint16 moneda = static_cast<qint16>(cab.moneda);
    const int dec_moneda = decimales_formato(moneda);
    const int dtd = e.DecTotalDocumento;
    const int eur = e.DecEuros;
    cierra_dto_pp(cab, r);
    r.gastos = a_importe_rapido(cab.gastos, dec_moneda);
    r.portes = a_importe_rapido(cab.portes, dec_moneda);
    Importe bases_sin_redondear;
    for (TramoImpuesto& t : a.tramos) {
        // The notes' discounts came off their own rates as each note was added.
        if (!r.dto_pp_de_albaranes) t.base -= t.base.porcentaje(r.tasa_dto_pp);
        t.base_impresa = t.base.redondeado(dtd);
        // No VAT on the entry: nothing to work out.
        if (t.tipo_iva != 0) t.cuota_iva = t.base.porcentaje(tasa_de(t.tipo_iva), dtd);
        if (t.tipo_re != 0) {
            t.base_re = t.base_impresa;
            t.cuota_re = t.base_re.porcentaje(tasa_de(t.tipo_re), dtd);
        }
        bases_sin_redondear += t.base;
        r.base_imponible += t.base_impresa;
        r.iva += t.cuota_iva;
        r.re += t.cuota_re;
    }
    // The total adds the bases as the invoice shows them, each rounded: rounding their sum
    // instead left the total a cent away from bases plus taxes, and the journal entry unbalanced.
    // What lies outside every base is rounded once too, and the total takes that figure: a half
    // cent there rounded on its own and again inside the total left the paper a cent off.
    r.no_sujeto = (r.neto - bases_sin_redondear - a.resto_conversion).redondeado(dtd);
    r.imponible = r.no_sujeto + r.base_imponible + r.gastos + r.portes;

    r.RetencionCabecera = cab.retencion;
    const AjustesTotales ajustes = sigaus ? AjustesTotales{} : ajustes_totales();
    r.Sigaus = sigaus ? *sigaus : ajustes.sigaus;
    if (r.Sigaus) {
        // The header's Retencion holds the SIGAUS levy, an amount.
        r.canon = a_importe(cab.retencion);
        r.total = r.imponible + r.iva + r.re + r.canon;
    } else {
        if (cab.retencion != 0) {
            r.tasa_retencion = a_tasa(por_formato(cab.retencion, formato::Descuento));
            // In the document's own currency, as every other figure of it: at the main currency's
            // decimals a euro invoice of a peseta company withheld whole euros.
            r.retencion = r.neto.porcentaje(r.tasa_retencion, dec_moneda);
        }
        r.total = r.imponible.redondeado(eur) + r.iva.redondeado(eur) + r.re.redondeado(eur) - r.retencion;
        // The debug message reads its setting again; the total is only formatted when it shows.
        if (!sigaus && ajustes.debug)
            mensaje_debug(formatea(r.total.a_doble()));
    }
    r.MonedaDocumento = moneda;
    if (cab.comision != 0)
        r.comision = (cab.comision_total ? r.total : r.base_imponible).porcentaje(tasa_de(cab.comision), dec_moneda);
    if (dobles) repite_en_dobles(r);
}

// The header's values of a note in hand, as calcula reads them from the stored row.
Cabecera cabecera_dada(const CabeceraTotales& d, double moneda) {
    Cabecera cab;
    cab.moneda = moneda;
    cab.descuento_pp = d.descuento_pp;
    cab.gastos = d.gastos;
    cab.portes = d.portes;
    cab.retencion = d.retencion;
    cab.comision_total = d.aplicar_comision == QLatin1String("Total");
    cab.comision = d.comision;
    return cab;
}

Cabecera cabecera_en_mano(const NotaEnMano& m) {
    return cabecera_dada(m.cabecera, m.cabecera.moneda);
}

// A document's header as its holder gives it: a currency of 0 is the main one.
Cabecera cabecera_dada(const CabeceraTotales& d) {
    return cabecera_dada(d, d.moneda != 0 ? d.moneda : estado().MonedaPrincipal);
}

// A reference line's note as its holder gives it: the same sums as calcula nested on the stored
// note (its lines into the document's rates, its own prompt-payment discount into `r`).
void calcula_en_mano(const NotaEnMano& m, const QString& tipo, Acumulado& a, TotalesDocumento& r) {
    if (!es_tipo_documento(tipo)) return;
    const Cabecera cab = cabecera_en_mano(m);
    const DecimalesLinea dec(static_cast<qint16>(cab.moneda));
    const bool venta = es_venta(tipo);
    SumaEnteros suma(dec);
    for (const LineaTotales& l : m.lineas)
        suma.suma(a, r, l.cantidad, l.precio + (venta ? l.residuo : 0.0), l.descuento, l.iva, l.re, l.trabajo);
    suma.vuelca(a, r);
    cierra_dto_pp(cab, r);
    r.MonedaDocumento = static_cast<qint16>(cab.moneda);
}

// What a note's prompt-payment discount `tasa` takes off its lines, `neto` their net: each rate's
// share of `tramos` (the note's nets by pair of rates), handed to `quita(tramo, share)`, and what
// it has outside VAT. Each share is rounded once at the exact type's last digit, and the whole is
// their sum, so that the rates and what lies outside them add up to the note's net again.
template <class Quita>
Importe descuento_nota(Tasa tasa, const TramosImpuesto& tramos, const Importe& neto, Quita&& quita) {
    Importe en_bases, descontado;
    for (const TramoImpuesto& t : tramos) {
        const Importe menos = t.base.porcentaje(tasa);
        en_bases += t.base;
        descontado += menos;
        quita(t, menos);
    }
    return descontado + (neto - en_bases).porcentaje(tasa);
}

template <class Nota>
void suma_albaran(Acumulado& a, TotalesDocumento& r, qint16 moneda, Nota&& nota_en) {
    TotalesDocumento nota;
    Acumulado propio(nota);
    nota_en(propio, nota);
    const qint16 de = nota.MonedaDocumento;
    const auto pasa = [de, moneda](const Importe& v) { return en_moneda(v, de, moneda); };
    // The note's own prompt-payment discount comes off each of its own rates' bases, and off what
    // it has outside VAT: the invoice's bases are then what its notes' bases add up to, and its
    // discount what theirs do. One percentage worked back from the notes' amounts and taken off
    // every base, the invoice's own lines' included, left a rounding outside every base.
    Importe en_bases, en_bases_pasadas;
    const Importe descontado =
        descuento_nota(nota.tasa_dto_pp, nota.tramos, nota.bruto - nota.dtos_lineales,
                       [&](const TramoImpuesto& t, const Importe& menos) {
                           const Importe pasada = pasa(t.base - menos);
                           en_bases += t.base - menos;
                           en_bases_pasadas += pasada;
                           anota_tramo(a, t.tipo_iva, t.tipo_re, pasada);
                       });
    const Importe bruto = pasa(nota.bruto), dtos = pasa(nota.dtos_lineales), dto_pp = pasa(descontado);
    if (de != moneda) {
        // The note's part outside VAT, exact in its own currency, converted on its own: its
        // converted net less its converted bases was -54,354999999998 for -54,355, and rounded
        // toward zero.
        const Importe fuera = nota.bruto - nota.dtos_lineales - descontado - en_bases;
        a.resto_conversion += bruto - dtos - dto_pp - en_bases_pasadas - pasa(fuera);
    }
    r.trabajos += pasa(nota.trabajos);
    r.materiales += pasa(nota.materiales);
    r.bruto += bruto;
    r.dtos_lineales += dtos;
    r.dto_pp += dto_pp;
    if (!descontado.es_cero()) r.dto_pp_de_albaranes = true;
}

[[noreturn]] void falta_albaran(qint32 n) {
    throw ErrorTarnex(errores::SinRegistroActual,
                      QStringLiteral("No se encuentra el albarán nº ") + QString::number(n));
}

// The header's figures of the current row.
Cabecera lee_cabecera(const LecturaConsulta& rs, const PosicionesCabecera& p) {
    const FilaConsulta& f = rs.fila();
    Cabecera cab;
    cab.moneda = numero_fila(rs, f, p.moneda);
    cab.descuento_pp = numero_fila(rs, f, p.descuento_pp);
    cab.gastos = numero_fila(rs, f, p.gastos);
    cab.portes = numero_fila(rs, f, p.portes);
    cab.retencion = numero_fila(rs, f, p.retencion);
    cab.comision_total = texto_es(rs, f, p.aplicar_comision, QLatin1StringView("Total"));
    cab.comision = numero_fila(rs, f, p.comision);
    return cab;
}

void calcula(qint32 numero, const QString& tipo, bool anidado, const AmbitoEmpresa& ambito, Acumulado& a,
             TotalesDocumento& r, const NotasEnMano* en_mano) {
    if (!es_tipo_documento(tipo)) return;

    SentenciasTipo propias;
    const SentenciasTipo& sql = sentencias_tipo(ambito, tipo, propias);
    Cabecera cab;
    {
        LecturaConsulta rs(ambito.bd(), sql.cabecera, {numero});
        if (!rs.siguiente()) {
            // A document that is not there totals nothing; a note its invoice names must be.
            if (anidado) falta_albaran(numero);
            return;
        }
        if (!anidado) a.encontrado = true;
        cab = lee_cabecera(rs, PosicionesCabecera(rs));
    }
    const DecimalesLinea dec(static_cast<qint16>(cab.moneda));

    const bool venta = es_venta(tipo);
    const bool asistencia = tipo == QLatin1String("Partes de Asistencia");
    bool con_tipo_articulo = !asistencia;
    {
        auto lin = lineas_documento(ambito, sql, numero, con_tipo_articulo);
        const int pArticulo = lin->posicion(QStringLiteral("Articulo"));
        const int pCantidad = lin->posicion(QStringLiteral("Cantidad"));
        const int pPrecio = lin->posicion(QStringLiteral("Precio"));
        const int pResiduos = venta ? lin->posicion(QStringLiteral("pResiduos")) : -1;
        const int pDescuento = lin->posicion(QStringLiteral("Descuento"));
        const int pIva = lin->posicion(QStringLiteral("IVA"));
        const int pRe = lin->posicion(QStringLiteral("RE"));
        const int pTipo = asistencia ? lin->posicion(QStringLiteral("Tipo"))
                                     : (con_tipo_articulo
                                            ? lin->posicion(QStringLiteral("TipoArticuloLinea"))
                                            : -1);
        const QString albaran = tipo_albaran_de(tipo);
        SumaEnteros suma(dec);
        const FilaConsulta& f = lin->fila();
        QString articulo;
        while (lin->siguiente()) {
            if (referencia_fila(*lin, f, pArticulo, articulo)) {
                const qint32 n = numero_de_linea_albaran(articulo);
                suma_albaran(a, r, static_cast<qint16>(cab.moneda), [&](Acumulado& an, TotalesDocumento& nota) {
                    if (const NotaEnMano* m = en_mano && *en_mano ? (*en_mano)(n) : nullptr)
                        calcula_en_mano(*m, albaran, an, nota);
                    else
                        calcula(n, albaran, true, ambito, an, nota);
                });
                continue;
            }
            const bool trabajo = asistencia ? texto_es(*lin, f, pTipo, QLatin1StringView("Trabajo"))
                                            : !texto_es(*lin, f, pTipo, QLatin1StringView("Material"));
            suma.suma(a, r, numero_fila(*lin, f, pCantidad),
                      numero_fila(*lin, f, pPrecio) + numero_fila(*lin, f, pResiduos), numero_fila(*lin, f, pDescuento),
                      numero_fila(*lin, f, pIva), numero_fila(*lin, f, pRe), trabajo);
        }
        suma.vuelca(a, r);
    }
    if (anidado) {
        cierra_dto_pp(cab, r);
        r.MonedaDocumento = static_cast<qint16>(cab.moneda);
    } else
        cierra(cab, a, r);
}

// A document's lines added up into `r` and the rates: a reference line adds its note's totals,
// taken from `notas` when the note is in hand, else read as stored (every such note under one
// shared lock).
// `linea(i)` gives the i-th of `n` lines.
template <class Linea>
void suma_lineas(const QString& tipo, std::size_t n, const Linea& linea, const NotasEnMano& notas,
                 const Cabecera& cab, Acumulado& a, TotalesDocumento& r) {
    const DecimalesLinea dec(static_cast<qint16>(cab.moneda));
    const bool venta = es_venta(tipo);
    std::optional<QString> albaran;  // the kind of the notes, made at the first reference line
    std::optional<AmbitoEmpresa> ambito;
    std::optional<TransaccionLectura> lectura;
    SumaEnteros suma(dec);
    for (std::size_t i = 0; i < n; ++i) {
        const LineaTotales& l = linea(i);
        if (referencia_albaran(l.articulo)) {
            if (!albaran) albaran = tipo_albaran_de(tipo);
            const qint32 numero = numero_de_linea_albaran(l.articulo.toString());
            suma_albaran(a, r, static_cast<qint16>(cab.moneda), [&](Acumulado& an, TotalesDocumento& nota) {
                if (const NotaEnMano* m = notas ? notas(numero) : nullptr) {
                    calcula_en_mano(*m, *albaran, an, nota);
                } else {
                    if (!ambito) {
                        ambito.emplace();
                        lectura.emplace(ambito->bd());
                    }
                    calcula(numero, *albaran, true, *ambito, an, nota);
                }
            });
            continue;
        }
        suma.suma(a, r, l.cantidad, l.precio + (venta ? l.residuo : 0.0), l.descuento, l.iva, l.re, l.trabajo);
    }
    suma.vuelca(a, r);
}

// How many lines ahead the walk over a view asks for what it reads.
constexpr std::size_t AdelantoLineas = 24;

// Whether what a line reads, from `desde` to `hasta`, reaches into a second cache line of some
// line (the same for every line when the records are whole cache lines apart).
bool otra_linea_cache(const char* desde, const char* hasta, std::size_t paso) {
    const auto linea = [](const char* p) { return reinterpret_cast<std::uintptr_t>(p) / 64; };
    return paso % 64 != 0 || linea(desde) != linea(hasta);
}

// What the walk reads of a view's first lines, asked for at once before anything else is done
// for the document.
void anticipa_lineas(const VistaLineas& v) {
    const char* fila = reinterpret_cast<const char*>(v.articulo);
    const char* desde = std::min(fila + 16, reinterpret_cast<const char*>(v.cantidad));
    const char* hasta = std::max(fila + 16, reinterpret_cast<const char*>(v.re)) + 7;
    const bool dos = otra_linea_cache(desde, hasta, v.paso);
    for (std::size_t i = 0; i < v.n && i < AdelantoLineas; ++i) {
        __builtin_prefetch(desde + i * v.paso);
        if (dos) __builtin_prefetch(hasta + i * v.paso);
    }
}

// The lines of a view added up as SumaEnteros adds them, in one pass with the counts kept in
// registers and no hand-over inside it. False, with `a` and `r` untouched, at the first line that
// needs more than that: a reference line, a gross the inline rounding cannot judge, a discount or
// a sum that does not fit 64 bits, a discount rate out of any document's reach, more pairs of
// rates than it keeps; the caller then adds the document up the ordinary way. The six figures lie
// one after another from the quantity on, as the model holds them, so that one distance finds
// them all. `Venta`: the price carries the waste levy.
template <bool Venta>
[[gnu::noinline]] bool suma_vista_enteros(const VistaLineas& v, const DecimalesLinea& dec, Acumulado& a,
                                          TotalesDocumento& r) {
    // Below 2^18 lines of grosses under 10^13 units the gross counts cannot overflow.
    if (dec.moneda < 0 || dec.moneda > 4 || v.n >= (std::size_t{1} << 18)) return false;
    const double escala = detalle::potencias10[dec.moneda];
    const char* fila = reinterpret_cast<const char*>(v.articulo);
    const auto desde = [fila](const double* campo) { return reinterpret_cast<const char*>(campo) - fila; };
    const std::ptrdiff_t oc = desde(v.cantidad), op = oc + 8, ors = oc + 16, od = oc + 24, oi = oc + 32, ore = oc + 40;
    const std::size_t paso = v.paso, n = v.n;
    const auto campo = [](const char* f, std::ptrdiff_t o) { return *reinterpret_cast<const double*>(f + o); };
    constexpr int Max = 8;
    constexpr int SinIva = Max;  // the lines of no VAT: in the sums, in no entry
    double ivas[Max], res[Max];
    std::int64_t brutos[Max + 1] = {}, dtos[Max + 1] = {};
    int usados = 0;
    double ultimo_dto = 0;
    std::int64_t tasa = 0;
    // The nearest whole number of x (|x| below 2^51) is x + 1.5 × 2^52 less that; its bits, less
    // those of 1.5 × 2^52, are the whole number itself (the check is redondeo_binario's).
    constexpr double Desplaza = 6755399441055744.0;
    const std::int64_t bits_desplaza = std::bit_cast<std::int64_t>(Desplaza);
    // The lines of a long document come from memory: what a line some way ahead reads is asked
    // for early (the hardware's own look-ahead stops at each page); the first ones were asked for
    // before the walk (anticipa_lineas).
    const std::ptrdiff_t primero = std::min({std::ptrdiff_t{16}, oc, ore}), ultimo = std::max({std::ptrdiff_t{16}, oc, ore}) + 7;
    const std::size_t adelanto = AdelantoLineas * paso;
    const bool dos = otra_linea_cache(fila + primero, fila + ultimo, paso);
    for (std::size_t i = 0; i < n; ++i, fila += paso) {
        if (i + AdelantoLineas < n) {
            __builtin_prefetch(fila + adelanto + primero);
            if (dos) __builtin_prefetch(fila + adelanto + ultimo);
        }
        const QString& articulo = *reinterpret_cast<const QString*>(fila);
        if (articulo.size() >= 6 && referencia_albaran(articulo)) [[unlikely]]
            return false;
        const double descuento = campo(fila, od), iva = campo(fila, oi), re = campo(fila, ore);
        const double residuo = Venta ? campo(fila, ors) : 0.0;
        const double valor = campo(fila, oc) * (campo(fila, op) + residuo);
        // |valor| × escala, with valor's sign: the product's size is the same either way.
        const double x = valor * escala;
        const double desplazado = x + Desplaza;
        const double resto = x - (desplazado - Desplaza);
        if (!(std::fabs(x) < 1e13) || !(0.5 - std::fabs(resto) > std::fabs(x) * 1e-14)) [[unlikely]]
            return false;
        const std::int64_t bruto = std::bit_cast<std::int64_t>(desplazado) - bits_desplaza;
        std::int64_t dto = 0;
        if (descuento != 0) {
            if (descuento != ultimo_dto) {
                if (!(std::fabs(descuento) < 1e11)) return false;
                tasa = a_tasa(redondea(descuento, dec.descuento)).cuenta();
                ultimo_dto = descuento;
            }
            if (__builtin_mul_overflow(bruto, tasa, &dto)) [[unlikely]]
                return false;
        }
        int k = SinIva;
        if (iva != MarcaTipoVacio) {
            k = 0;
            while (k < usados && !(ivas[k] == iva && res[k] == re)) ++k;
            if (k == usados) {
                if (usados == Max) return false;
                ivas[k] = iva;
                res[k] = re;
                ++usados;
            }
        }
        brutos[k] += bruto;
        if (__builtin_add_overflow(dtos[k], dto, &dtos[k])) [[unlikely]]
            return false;
    }
    const Importe::Entero paso_bruto = detalle::potencias_enteras[Importe::Decimales - dec.moneda];
    const Importe::Entero paso_dto = detalle::potencias_enteras[4 - dec.moneda];
    Importe::Entero bruto = 0, dto = 0;
    a.tramos.reserve(static_cast<std::size_t>(usados));
    for (int k = 0; k <= Max; ++k) {
        bruto += brutos[k];
        dto += dtos[k];
        if (k == SinIva || k >= usados) continue;
        TramoImpuesto t;
        t.tipo_iva = ivas[k];
        t.tipo_re = res[k];
        t.base = Importe::de_cuenta(static_cast<Importe::Entero>(brutos[k]) * paso_bruto -
                                    static_cast<Importe::Entero>(dtos[k]) * paso_dto);
        a.tramos.push_back(t);
    }
    r.bruto = Importe::de_cuenta(bruto * paso_bruto);
    r.dtos_lineales = Importe::de_cuenta(dto * paso_dto);
    r.trabajos = r.bruto - r.dtos_lineales;
    return true;
}

// The same, false at once where the figures do not lie one after another.
bool suma_vista_enteros(const VistaLineas& v, const DecimalesLinea& dec, bool venta, Acumulado& a,
                        TotalesDocumento& r) {
    const auto en = [](const double* campo) { return reinterpret_cast<const char*>(campo); };
    const char* c = en(v.cantidad);
    if (en(v.precio) != c + 8 || en(v.residuo) != c + 16 || en(v.descuento) != c + 24 || en(v.iva) != c + 32 ||
        en(v.re) != c + 40)
        return false;
    return venta ? suma_vista_enteros<true>(v, dec, a, r) : suma_vista_enteros<false>(v, dec, a, r);
}

}  // namespace

ImportesLinea importes_linea(double cantidad, double precio, double descuento, qint16 moneda) {
    return figuras_linea(cantidad, precio, descuento, decimales_formato(moneda), decimales_formato(formato::Descuento));
}

ImportesLinea importes_linea(double cantidad, double precio, double descuento, int decimales_moneda,
                             int decimales_descuento) {
    return figuras_linea(cantidad, precio, descuento, decimales_moneda, decimales_descuento);
}

bool es_tipo_documento(const QString& tipo) {
    return clase_documento(tipo) != nullptr;
}

QString tipo_albaran_de(const QString& tipo) {
    using namespace documentos;
    if (tipo == FacturasVenta || tipo == NotasVenta || tipo == RectificativasVenta || tipo == Periodicas)
        return AlbaranesVenta;
    return AlbaranesCompra;
}

Importe importe_en_euros(const Importe& v, qint16 moneda) {
    if (moneda != formato::Pesetas) return v;
    const Tasa relacion = relacion_monedas(QStringLiteral("euros"));
    // Units of currency 1 over units of it in one euro, both exact: one rounding, at the last
    // digit the amount keeps.
    return Importe::de_cuenta(detalle::divide_redondeando(v.cuenta() * Importe::Entero(1000000), relacion.cuenta()));
}

Importe importe_en_moneda(const Importe& v, qint16 de, qint16 a) {
    return en_moneda(v, static_cast<qint16>(moneda_o_principal(de)), static_cast<qint16>(moneda_o_principal(a)));
}

TotalesDocumento totales_en_euros(const TotalesDocumento& t) {
    if (t.MonedaDocumento != formato::Pesetas) return t;
    const int eur = estado().DecEuros;
    const qint16 m = t.MonedaDocumento;
    const auto exacto = [m](const Importe& v) { return importe_en_euros(v, m); };
    const auto impreso = [&](const Importe& v) { return importe_en_euros(v, m).redondeado(eur); };
    TotalesDocumento r = t;
    r.MonedaDocumento = formato::Euros;
    r.bruto = exacto(t.bruto);
    r.dtos_lineales = exacto(t.dtos_lineales);
    r.dto_pp = exacto(t.dto_pp);
    r.neto = exacto(t.neto);
    r.trabajos = exacto(t.trabajos);
    r.materiales = exacto(t.materiales);
    r.base_imponible = r.iva = r.re = Importe();
    for (TramoImpuesto& x : r.tramos) {
        x.base = exacto(x.base);
        x.base_impresa = impreso(x.base_impresa);
        x.cuota_iva = impreso(x.cuota_iva);
        x.base_re = impreso(x.base_re);
        x.cuota_re = impreso(x.cuota_re);
        r.base_imponible += x.base_impresa;
        r.iva += x.cuota_iva;
        r.re += x.cuota_re;
    }
    r.no_sujeto = impreso(t.no_sujeto);
    r.gastos = impreso(t.gastos);
    r.portes = impreso(t.portes);
    r.retencion = impreso(t.retencion);
    r.canon = impreso(t.canon);
    r.comision = impreso(t.comision);
    // The total is made again of the converted parts, each as a euro document prints it.
    r.imponible = r.base_imponible + r.no_sujeto + r.gastos + r.portes;
    r.total = r.imponible + r.iva + r.re + r.canon - r.retencion;
    repite_en_dobles(r, false);
    return r;
}

std::vector<Importe> vencimientos_en_euros(const TotalesDocumento& t, const std::vector<Importe>& importes) {
    if (t.MonedaDocumento != formato::Pesetas) return importes;
    return vencimientos_en_euros(total_documento_mostrado(t), total_documento_mostrado(totales_en_euros(t)), importes);
}

std::vector<Importe> vencimientos_en_euros(const Importe& importe, const Importe& en_euros,
                                           const std::vector<Importe>& importes) {
    const int eur = estado().DecEuros;
    std::vector<Importe> r;
    r.reserve(importes.size());
    // The dues' currency fields keep four decimals: the shares are worked out on those units.
    const Importe::Entero total = importe.unidades(4);
    if (total == 0) {
        for (const Importe& v : importes) r.push_back(importe_en_euros(v, formato::Pesetas).redondeado(eur));
        return r;
    }
    const Importe::Entero euros = en_euros.unidades(eur);
    // The euro total times the share of the total the dues so far make up, at the euro decimals.
    const auto hasta = [&](Importe::Entero suma) {
        const Importe::Entero n = euros * suma;
        const Importe::Entero c = total < 0 ? detalle::divide_redondeando(-n, -total)
                                            : detalle::divide_redondeando(n, total);
        return Importe::de_cuenta(c * detalle::potencias_diez[static_cast<std::size_t>(Importe::Decimales - eur)]);
    };
    Importe::Entero suma = 0;
    Importe antes;
    for (const Importe& v : importes) {
        suma += v.unidades(4);
        const Importe ahora = hasta(suma);
        r.push_back(ahora - antes);
        antes = ahora;
    }
    return r;
}

Importe porcentaje_dto_pp(const TotalesDocumento& t, int decimales) {
    const Importe base = t.bruto - t.dtos_lineales;
    if (base.es_cero()) return {};
    if (!t.dto_pp_de_albaranes)
        return Importe::de_unidades(t.tasa_dto_pp.cuenta(), Tasa::Decimales).redondeado(decimales);
    return t.dto_pp.como_porcentaje_exacto_de(base, decimales);
}

int decimales_formato(int tipo) {
    const EstadoPrograma& e = estado();
    switch (tipo) {
        case formato::Pesetas: return e.DecPesetas;
        case formato::Euros: return e.DecEuros;
        case formato::Cantidades: return e.DecCantidades;
        case formato::Descuento: return e.DecDescuento;
        case formato::TotalDocumento: return e.DecTotalDocumento;
        case formato::SumasDocumento: return e.DecSumasDocumento;
        case formato::CincoDecimales: return 5;
        case formato::TresDecimales: return 3;
        default: return 0;
    }
}

double por_formato(double valor, int tipo) {
    if (!std::isfinite(valor)) return 0;
    return redondea(valor, decimales_formato(tipo));
}

TotalesDocumento calcula_totales_documento(qint32 numero, const QString& tipo, bool anidado,
                                           const AmbitoEmpresa& ambito) {
    TotalesDocumento r;
    Acumulado a(r);
    {
        // The header and the lines (and the notes they name) under one shared lock.
        const TransaccionLectura lectura(ambito.bd());
        calcula(numero, tipo, anidado, ambito, a, r);
    }
    if (!a.encontrado) {  // zeros, the program state's tables emptied
        r = TotalesDocumento();
        repite_en_dobles(r);
    }
    return r;
}

bool recorre_totales_documentos(const QString& tipo, const AmbitoEmpresa& ambito,
                                const std::function<void(qint32, const TotalesDocumento&)>& cada) {
    // Work reports total by their own rules; a debug message per document would show for documents
    // nobody asked.
    if (!es_tipo_documento(tipo) || tipo == QLatin1String("Partes de Asistencia") || ambito.externo() ||
        ajuste_calculos(QStringLiteral("Opciones"), QStringLiteral("Debug")) == QLatin1String("1"))
        return false;
    BaseDatos& bd = ambito.bd();
    const QString nombre_cabecera = QStringLiteral("Cabecera ") + tipo, nombre_lineas = QStringLiteral("Lineas ") + tipo;
    // A whole-number key finds exactly the rows that store that integer only with integer affinity.
    for (const QString& t : {nombre_cabecera, nombre_lineas}) {
        const QString afinidad = bd.valor_consulta(QStringLiteral("SELECT type FROM pragma_table_info(?, 'main') "
                                                                  "WHERE name = 'Numero' COLLATE NOCASE"),
                                                   {t})
                                     .toString();
        if (!afinidad.contains(QLatin1String("INT"), Qt::CaseInsensitive)) return false;
    }
    const TransaccionLectura lectura(bd);
    const QString cabecera = ambito.tabla(nombre_cabecera), lineas = ambito.tabla(nombre_lineas);
    // The headers first, in one block by number (a pass over 100,000 invoices keeps no node for
    // each); a number stored twice, or a damaged header, is left to its own run.
    struct Documento {
        qint32 numero = 0;
        Cabecera cab;
        bool valido = true;
        bool visto = false;  // its lines came (or it was left out on the way)
    };
    std::vector<Documento> documentos;
    {
        LecturaConsulta rs(bd,
                           QStringLiteral("SELECT [Numero], %2 FROM %1 WHERE typeof([Numero]) = 'integer'")
                               .arg(cabecera, campos_cabecera(cabecera)));
        const PosicionesCabecera posiciones(rs);
        while (rs.siguiente()) {
            const qint64 n = entero_fila(rs, 0);
            if (n != static_cast<qint32>(n)) continue;
            Documento d;
            d.numero = static_cast<qint32>(n);
            try {
                d.cab = lee_cabecera(rs, posiciones);
            } catch (const ErrorTarnex&) {
                d.valido = false;
            }
            documentos.push_back(d);
        }
        std::sort(documentos.begin(), documentos.end(),
                  [](const Documento& x, const Documento& y) { return x.numero < y.numero; });
        std::size_t hechos = 0;
        for (std::size_t i = 0; i < documentos.size();) {
            std::size_t j = i + 1;
            while (j < documentos.size() && documentos[j].numero == documentos[i].numero) ++j;
            documentos[hechos] = documentos[i];
            if (j - i > 1) documentos[hechos].valido = false;
            ++hechos;
            i = j;
        }
        documentos.resize(hechos);
        documentos.shrink_to_fit();
    }
    const auto busca = [&documentos](qint32 numero) -> Documento* {
        const auto it = std::lower_bound(documentos.begin(), documentos.end(), numero,
                                         [](const Documento& d, qint32 n) { return d.numero < n; });
        return it != documentos.end() && it->numero == numero ? &*it : nullptr;
    };
    const auto cierra_documento = [&](qint32 n, Documento& d, Acumulado& a, TotalesDocumento& r) {
        d.visto = true;
        if (!d.valido) return;
        cierra(d.cab, a, r);
        cada(n, r);
    };
    {
        std::unique_ptr<LecturaConsulta> lin;
        try {
            lin = std::make_unique<LecturaConsulta>(
                bd, QStringLiteral("SELECT L.[Numero] AS [NumeroDocumentoLinea], %3, A.[Tipo Articulo] AS [TipoArticuloLinea] "
                                   "FROM %1 AS L LEFT JOIN %2 AS A ON A.[Referencia] = L.[Articulo] "
                                   "WHERE typeof(L.[Numero]) = 'integer' ORDER BY L.[Numero], L.[Linea]")
                        .arg(lineas, ambito.tabla(QStringLiteral("Articulos")), campos_linea(lineas, QStringLiteral("L."))));
        } catch (const ErrorTarnex& e) {
            // Articles without a type: each document's own run reads its lines without them.
            if (e.numero() != errores::TablaNoEncontrada && e.numero() != errores::ElementoNoEncontrado) throw;
            return false;
        }
        const int pArticulo = lin->posicion(QStringLiteral("Articulo"));
        const int pCantidad = lin->posicion(QStringLiteral("Cantidad"));
        const int pPrecio = lin->posicion(QStringLiteral("Precio"));
        const int pResiduos = es_venta(tipo) ? lin->posicion(QStringLiteral("pResiduos")) : -1;
        const int pDescuento = lin->posicion(QStringLiteral("Descuento"));
        const int pIva = lin->posicion(QStringLiteral("IVA"));
        const int pRe = lin->posicion(QStringLiteral("RE"));
        const int pTipo = lin->posicion(QStringLiteral("TipoArticuloLinea"));
        Documento* actual = nullptr;
        qint32 numero = 0;
        std::optional<DecimalesLinea> dec;
        std::optional<SumaEnteros> suma;
        TotalesDocumento r;
        Acumulado a(r);
        const auto cierra_actual = [&] {
            if (actual->valido) try {
                    suma->vuelca(a, r);
                } catch (const ErrorTarnex&) {
                    actual->valido = false;
                }
            cierra_documento(numero, *actual, a, r);
        };
        const FilaConsulta& f = lin->fila();
        QString articulo;
        while (lin->siguiente()) {
            const qint64 n = entero_fila(*lin, 0);
            if (n != static_cast<qint32>(n)) continue;
            if (!actual || static_cast<qint32>(n) != numero) {
                if (actual) cierra_actual();
                numero = static_cast<qint32>(n);
                a.encontrado = false;
                r = TotalesDocumento();
                actual = busca(numero);
                if (!actual) continue;  // lines without a header total nothing
                dec.emplace(static_cast<qint16>(actual->cab.moneda));
                suma.emplace(*dec);
            }
            if (!actual->valido) continue;
            // A line naming a delivery note: the document's own run totals the note with it.
            if (referencia_fila(*lin, f, pArticulo, articulo)) {
                actual->valido = false;
                continue;
            }
            try {
                suma->suma(a, r, numero_fila(*lin, f, pCantidad),
                           numero_fila(*lin, f, pPrecio) + numero_fila(*lin, f, pResiduos),
                           numero_fila(*lin, f, pDescuento), numero_fila(*lin, f, pIva), numero_fila(*lin, f, pRe),
                           !texto_es(*lin, f, pTipo, QLatin1StringView("Material")));
            } catch (const ErrorTarnex&) {
                actual->valido = false;
            }
        }
        if (actual) cierra_actual();
    }
    // The documents without lines.
    for (Documento& d : documentos) {
        if (d.visto) continue;
        TotalesDocumento r;
        Acumulado a(r);
        cierra_documento(d.numero, d, a, r);
    }
    return true;
}

TotalesDocumento calcula_totales_documento(qint32 numero, const QString& tipo, const AmbitoEmpresa& ambito,
                                           const NotasEnMano& notas) {
    TotalesDocumento r;
    Acumulado a(r);
    {
        const TransaccionLectura lectura(ambito.bd());
        calcula(numero, tipo, false, ambito, a, r, &notas);
    }
    if (!a.encontrado) {  // zeros, the program state's tables emptied
        r = TotalesDocumento();
        repite_en_dobles(r);
    }
    return r;
}

TotalesDocumento calcula_totales_documento(const QString& tipo, const NotaEnMano& d, const NotasEnMano& notas) {
    TotalesDocumento r;  // the one result of every return: made in the caller's place
    if (!es_tipo_documento(tipo)) {
        repite_en_dobles(r);
        return r;
    }
    Acumulado a(r);
    const Cabecera cab = cabecera_en_mano(d);
    suma_lineas(tipo, d.lineas.size(), [&](std::size_t i) -> const LineaTotales& { return d.lineas[i]; }, notas, cab, a,
                r);
    cierra(cab, a, r);
    return r;
}

namespace {
// A document given by its header: zeros for a kind the engine does not total, else `suma` adds
// its lines into the entries and the closing follows. The one result is made in the caller's place.
template <class Suma>
TotalesDocumento totales_dados(const CabeceraTotales& d, Suma&& suma) {
    TotalesDocumento r;
    if (!es_tipo_documento(d.tipo)) {
        repite_en_dobles(r);
        return r;
    }
    Acumulado a(r);
    const Cabecera cab = cabecera_dada(d);
    suma(cab, a, r);
    cierra(cab, a, r);
    return r;
}
}  // namespace

TotalesDocumento calcula_totales_documento(const CabeceraTotales& d, const std::vector<LineaTotales>& lineas) {
    return totales_dados(d, [&](const Cabecera& cab, Acumulado& a, TotalesDocumento& r) {
        suma_lineas(d.tipo, lineas.size(), [&](std::size_t i) -> const LineaTotales& { return lineas[i]; }, {}, cab, a, r);
    });
}

TotalesDocumento calcula_totales_documento(const CabeceraTotales& d, std::size_t n, const void* datos,
                                           LineaDeTotales linea) {
    return totales_dados(d, [&](const Cabecera& cab, Acumulado& a, TotalesDocumento& r) {
        suma_lineas(d.tipo, n, [&](std::size_t i) { return linea(datos, i); }, {}, cab, a, r);
    });
}

TotalesDocumento calcula_totales_documento(const CabeceraTotales& d, const VistaLineas& v) {
    anticipa_lineas(v);
    return totales_dados(d, [&](const Cabecera& cab, Acumulado& a, TotalesDocumento& r) {
        if (suma_vista_enteros(v, DecimalesLinea(static_cast<qint16>(cab.moneda)), es_venta(d.tipo), a, r)) return;
        const auto en = [&v]<class T>(const T* campo, std::size_t i) -> const T& {
            return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(campo) + i * v.paso);
        };
        suma_lineas(
            d.tipo, v.n,
            [&](std::size_t i) {
                return LineaTotales{en(v.articulo, i), en(v.cantidad, i),  en(v.precio, i), en(v.residuo, i),
                                    en(v.descuento, i), en(v.iva, i), en(v.re, i), true};
            },
            {}, cab, a, r);
    });
}

TotalesDocumento cierra_totales_documento(const CabeceraTotales& d, bool sigaus, const std::vector<LineaCalculada>& lineas) {
    SumaLineasCalculadas suma;
    int pista = -1;
    for (const LineaCalculada& l : lineas) suma.suma(l.importes, l.iva, l.re, l.trabajo, pista);
    return suma.totales(d, sigaus);
}

void SumaLineasCalculadas::descuenta_nota(Tasa tasa, const TramosImpuesto& netos, const Importe& neto) {
    if (tasa.es_cero()) return;
    const Importe descontado = descuento_nota(tasa, netos, neto, [this](const TramoImpuesto& n, const Importe& menos) {
        for (TramoImpuesto& t : tramos_)
            if (t.tipo_iva == n.tipo_iva && t.tipo_re == n.tipo_re) {
                t.base -= menos;
                return;
            }
    });
    r_.dto_pp += descontado;
    if (!descontado.es_cero()) r_.dto_pp_de_albaranes = true;
}

TotalesDocumento SumaLineasCalculadas::totales(const CabeceraTotales& d, bool sigaus) {
    TotalesDocumento r = std::move(r_);
    r.tramos = std::move(tramos_);
    Acumulado a(r);
    cierra(cabecera_dada(d), a, r, sigaus, false);
    return r;
}

TotalesDocumento calcula_totales_documento(qint32 numero, const QString& tipo, bool anidado) {
    const AmbitoEmpresa ambito;
    return calcula_totales_documento(numero, tipo, anidado, ambito);
}

bool seria_sexto_tipo_iva(const QList<double>& tipos, double iva) {
    if (iva == MarcaTipoVacio) return false;
    QList<double> distintos;
    for (double t : tipos) {
        if (t == MarcaTipoVacio || distintos.contains(t)) continue;
        distintos << t;
    }
    return distintos.size() >= 5 && !distintos.mid(0, 5).contains(iva);
}

bool seria_sexto_tipo_iva(qint32 numero, const QString& tipo, double iva) {
    const TotalesDocumento t = calcula_totales_documento(numero, tipo);
    QList<double> tipos;
    for (const TramoImpuesto& tr : t.tramos) tipos << tr.tipo_iva;
    return seria_sexto_tipo_iva(tipos, iva);
}

}  // namespace tarnex

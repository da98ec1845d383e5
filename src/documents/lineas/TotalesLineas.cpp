#include "documents/lineas/TotalesLineas.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/data/FilaConsulta.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/text/Redondeo.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/ValoresLinea.h"

#include <QVarLengthArray>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <span>
#include <string_view>
#include <unordered_map>

namespace tarnex {

namespace {

// `t` case-folded as QString::toCaseFolded folds it, in `buf` where it had to change: a text of
// ASCII only (nearly every description) is folded here letter by letter.
QStringView pliega(QStringView t, QString& buf) {
    bool mayusculas = false;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            buf = t.toString().toCaseFolded();
            return buf;
        }
        mayusculas |= u >= u'A' && u <= u'Z';
    }
    if (!mayusculas) return t;
    buf.resize(t.size());
    char16_t* d = reinterpret_cast<char16_t*>(buf.data());
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        *d++ = u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + 32) : u;
    }
    return buf;
}

// The same for a text's UTF-8 bytes; false where they are not all ASCII.
bool pliega_ascii(const char* p, int n, QString& buf) {
    buf.resize(n);
    char16_t* d = reinterpret_cast<char16_t*>(buf.data());
    for (int i = 0; i < n; ++i) {
        const auto u = static_cast<unsigned char>(p[i]);
        if (u >= 0x80) return false;
        d[i] = u >= 'A' && u <= 'Z' ? static_cast<char16_t>(u + 32) : u;
    }
    return true;
}

std::u16string_view vista(QStringView t) {
    return {reinterpret_cast<const char16_t*>(t.data()), static_cast<std::size_t>(t.size())};
}

// The SIGAUS levy per unit of an article line: the first article with the line's description
// (letter case aside), when its family is named SIGAUS. The pass hands every line's description
// in order (`agrega`), then the distinct ones are looked up together (`prepara`), and each line
// finds its levy by its place (`por_unidad`).
class Sigaus {
public:
    explicit Sigaus(const QString& valor)
        : valor_(valor.trimmed().isEmpty() ? 0.06 : a_doble(valor)) {}

    // The next line's description; an empty one (or a line left out, `d` null) has no levy.
    void agrega(const QString* d) {
        if (!d || d->isEmpty()) {
            de_linea_.push_back(-1);
            return;
        }
        const QStringView k = pliega(*d, buf_);
        const auto it = distintas_.find(vista(k));
        if (it != distintas_.end()) {
            de_linea_.push_back(it->second);
            return;
        }
        const int i = static_cast<int>(claves_.size());
        claves_.push_back(k.toString());
        const QString& c = claves_.back();
        distintas_.emplace(vista(c), i);
        originales_.push_back(*d);
        de_linea_.push_back(i);
    }

    void prepara() {
        valores_.assign(claves_.size(), 0.0);
        std::vector<bool> vistos(claves_.size(), false);
        for (std::size_t i = 0; i < originales_.size(); i += 400) {
            const std::size_t fin = std::min(originales_.size(), i + 400);
            QVariantList parametros;
            parametros.reserve(static_cast<qsizetype>(fin - i));
            for (std::size_t j = i; j < fin; ++j) parametros << originales_[j];
            try {
                recorre_consulta_directa(
                    base_datos_empresa(),
                    QStringLiteral("SELECT a.[Descripcion], a.[Peso], f.[Nombre] FROM [Articulos] a "
                                   "LEFT JOIN [Familias] f ON f.[Codigo] = a.[Familia] "
                                   "WHERE a.[Descripcion] IN (%1) ORDER BY a.rowid")
                        .arg(QStringList(static_cast<qsizetype>(fin - i), QStringLiteral("?")).join(QLatin1Char(','))),
                    parametros, [&](const FilaConsulta& fila) {
                        const char* p = nullptr;
                        int n = 0;
                        QStringView k;
                        if (fila.utf8(0, p, n) && pliega_ascii(p, n, buf_)) {
                            k = buf_;
                        } else {
                            buf_ = fila.valor(0).toString().toCaseFolded();
                            k = buf_;
                        }
                        const auto it = distintas_.find(vista(k));
                        // A description no line has, or one whose first article is in hand.
                        if (it == distintas_.end() || vistos[static_cast<std::size_t>(it->second)]) return;
                        const auto c = static_cast<std::size_t>(it->second);
                        vistos[c] = true;
                        if (familia_sigaus(fila)) valores_[c] = fila.valor(1).toDouble() * valor_;
                    });
            } catch (const std::exception&) {
                // Articles that cannot be read add no SIGAUS levy; the totals still show.
            }
        }
    }

    // The levy per unit of the i-th line handed.
    double por_unidad(std::size_t i) const {
        const int c = i < de_linea_.size() ? de_linea_[i] : -1;
        return c < 0 ? 0.0 : valores_[static_cast<std::size_t>(c)];
    }

private:
    // The family's name, in capitals, is SIGAUS.
    static bool familia_sigaus(const FilaConsulta& fila) {
        const char* p = nullptr;
        int n = 0;
        if (fila.utf8(2, p, n)) {
            bool ascii = true;
            for (int i = 0; i < n && ascii; ++i) ascii = static_cast<unsigned char>(p[i]) < 0x80;
            if (ascii) return n == 6 && qstrnicmp(p, "SIGAUS", 6) == 0;
        }
        return fila.valor(2).toString().toUpper() == QLatin1String("SIGAUS");
    }

    double valor_;
    QString buf_;
    std::vector<QString> claves_, originales_;  // the distinct descriptions, folded and as typed
    std::unordered_map<std::u16string_view, int> distintas_;  // folded, to their place
    std::vector<int> de_linea_;  // by line handed, its description's place (-1 none)
    std::vector<double> valores_;
};

// The totals labels and the rows of the bases grid: each place keeps the last figure it showed
// (the exact amount, or a rate's bits) with its kind and decimals, and formats again only when
// one of them changes. A text that changed is handed over, not kept: a figure that changes at
// every keystroke costs one text, not a copy and its release; it is kept once it shows again.
constexpr int SinTipo = 0;     // `formatea(v)`

// A figure's text as the pass wrote it from its double: `formatea` with no kind, kind 9's two to six
// decimals, or every decimal of the kind.
QString texto_de_tipo(double v, int tipo, int decimales) {
    if (tipo == SinTipo) return formatea(v);
    if (tipo == formato::DosASeisDecimales) return formatea(v, tipo);
    return texto_fijo(v, decimales);
}

// Whether a kind's text is every one of its `decimales`, written from the whole number of them.
bool fijo_de_unidades(int tipo, int decimales) {
    return tipo > 0 && tipo != formato::DosASeisDecimales && decimales >= 0 && decimales <= Importe::Decimales;
}

class TextosMostrados {
public:
    // An amount rounded to `decimales` (`decimales_formato(tipo)`), shown as the named totals
    // show it: `texto_fijo` of its double, or `formatea` for kind 9.
    QString redondeado(std::size_t sitio, const Importe& v, int tipo, int decimales) {
        return da(sitio, tipo, decimales, v.cuenta(), [&] {
            return fijo_de_unidades(tipo, decimales) ? lineas::texto_fijo_importe(v, decimales)
                                                     : texto_de_tipo(v.redondeado(decimales).a_doble(), tipo, decimales);
        });
    }
    // An amount as it is (a tax quota), at a kind (`decimales` its decimals) or as a plain text at
    // the document's decimals (`decimales` those).
    QString tal_cual(std::size_t sitio, const Importe& v, int tipo, int decimales) {
        return da(sitio, tipo, decimales, v.cuenta(), [&] {
            // Already at those decimals, it is its own rounding there.
            if (fijo_de_unidades(tipo, decimales) && v.redondeado(decimales) == v)
                return lineas::texto_fijo_importe(v, decimales);
            return texto_de_tipo(v.a_doble(), tipo, decimales);
        });
    }
    // A rate, as `formatea(v)` shows it (by its bits: 0 and -0 apart).
    QString tasa(std::size_t sitio, double v) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        return da(sitio, SinTipo, 0, static_cast<Importe::Entero>(bits), [&] { return formatea(v); });
    }

private:
    struct Sitio {
        bool usado = false, guardado = false;
        int tipo = 0, decimales = 0;
        Importe::Entero clave = 0;
        QString texto;
    };
    template <class F>
    QString da(std::size_t sitio, int tipo, int decimales, Importe::Entero clave, F&& haz) {
        if (sitio >= sitios_.size()) sitios_.resize(sitio + 1);
        Sitio& s = sitios_[sitio];
        if (s.usado && s.tipo == tipo && s.decimales == decimales && s.clave == clave) {
            if (!s.guardado) {
                s.texto = haz();
                s.guardado = true;
            }
            return s.texto;
        }
        s.usado = true;
        s.guardado = false;
        s.tipo = tipo;
        s.decimales = decimales;
        s.clave = clave;
        s.texto = QString();
        return haz();
    }
    std::vector<Sitio> sitios_;
};

// One set per thread: the labels by index, the bases grid by row and column.
struct MemoriaTotales {
    TextosMostrados etiquetas, bases;
};

MemoriaTotales& memoria_totales() {
    thread_local MemoriaTotales m;
    return m;
}

}  // namespace

namespace {

// The lines' exact figures added up by their rates before the engine adds them: one sum per pair
// of rates, in the order the pairs first appear, on 64-bit counts (the net as the gross less the
// discount, as each line's is). Whole numbers add up the same in any grouping, and the engine
// makes its rates' entries in the same order, so its sums are the line-by-line ones. A line whose
// figures do not fit 64 bits, or a sum that would overflow, hands every sum so far to the engine
// and the rest of the lines one by one, as they come: the engine's checks then meet the same
// amounts.
class SumaPorTipos {
public:
    explicit SumaPorTipos(SumaLineasCalculadas& motor) : motor_(motor) {}

    // A line's exact figures (`tramo` is where its rates went the pass before).
    [[gnu::always_inline]] void suma(FigurasLinea& x) {
        if (!directo_ && x.cabe64) {
            if (Tipos* t = busca(x.tipo, x.tipo_re, x.tramo)) {
                qint64 sb, sd;
                if (!__builtin_add_overflow(t->bruto, x.bruto64, &sb) &&
                    !__builtin_add_overflow(t->descuento, x.descuento64, &sd)) {
                    t->bruto = sb;
                    t->descuento = sd;
                    return;
                }
            }
        }
        if (!directo_) pasa_a_directo();
        int pista = x.tramo;
        motor_.suma(x.exactos, x.tipo, x.tipo_re, true, pista);
        x.tramo = static_cast<qint16>(pista);
    }

    // Every sum handed to the engine (once, at the end of the lines).
    void cierra() {
        if (!directo_) entrega();
    }

private:
    struct Tipos {
        double iva, re;
        qint64 bruto, descuento;  // the net is their difference
        int pista;  // the engine's entry of the pair
    };
    // The pair's sums, made when it first appears; null past the pairs kept here.
    [[gnu::always_inline]] Tipos* busca(double iva, double re, qint16& pista) {
        const int n = cuantos_;
        if (pista >= 0 && pista < n && tipos_[pista].iva == iva && tipos_[pista].re == re) return &tipos_[pista];
        for (int i = 0; i < n; ++i)
            if (tipos_[i].iva == iva && tipos_[i].re == re) {
                pista = static_cast<qint16>(i);
                return &tipos_[i];
            }
        if (n == MaxTipos) return nullptr;
        tipos_[n] = Tipos{iva, re, 0, 0, -1};
        cuantos_ = n + 1;
        pista = static_cast<qint16>(n);
        return &tipos_[n];
    }
    void entrega() {
        for (int i = 0; i < cuantos_; ++i) {
            Tipos& t = tipos_[i];
            const Importe::Entero neto = static_cast<Importe::Entero>(t.bruto) - t.descuento;
            motor_.suma({Importe::de_cuenta(t.bruto), Importe::de_cuenta(t.descuento), Importe::de_cuenta(neto)},
                        t.iva, t.re, true, t.pista);
        }
    }
    void pasa_a_directo() {
        entrega();
        directo_ = true;
    }

    static constexpr int MaxTipos = 8;
    SumaLineasCalculadas& motor_;
    Tipos tipos_[MaxTipos];
    int cuantos_ = 0;
    bool directo_ = false;
};

ResultadoTotales totaliza(std::span<const GrupoLineas> grupos, const EntradaTotales& e) {
    ResultadoTotales r;
    TotalesPantalla& t = r.pantalla;
    if (grupos.empty()) return r;
    // What is the document's, not a grid's, follows the first grid.
    const PerfilLineas& perfil = *grupos.front().perfil;
    estado().MarcaTipoVacio = MarcaTipoVacio;
    QVarLengthArray<bool, 4> repintaban;
    for (const GrupoLineas& g : grupos) {
        repintaban.push_back(g.modelo->repintado());
        g.modelo->fija_repintado(false);
    }
    static const QString vacio;
    const auto celda = [](const ModeloLineas& m, int f, int c) -> const QString& {
        return c < 0 ? vacio : m.texto(f, c);
    };

    // The document's own currency: a document kept in the other one is stored, printed and
    // totalled in it, and so shown.
    const int moneda = moneda_o_principal(e.moneda);
    const int decimales_moneda = decimales_formato(moneda);
    // A line's amount as its text in that currency reads back (`como_se_muestra`), with the
    // currency's decimals taken once for the pass.
    const RedondeoFijo en_moneda(decimales_moneda);
    // The decimals a line's exact figures round with, as `importes_linea` takes them.
    const int decimales_bruto = decimales_formato(static_cast<qint16>(moneda));
    const int decimales_descuento = decimales_formato(formato::Descuento);
    const auto importe_mostrado = [&](double v) {
        if (!std::isfinite(v)) return 0.0;
        if (std::fabs(v) >= 1e13) return a_doble(formatea(v, moneda));
        return en_moneda(v);
    };
    // The lines as the engine adds them, in a buffer of the thread kept from pass to pass.
    SumaLineasCalculadas lineas_documento;
    SumaPorTipos por_tipos(lineas_documento);
    double bruto = 0, dtos = 0, pronto = 0;
    // A chapter's subtotal adds its lines' amounts as they show, and the levy its lines' levies as
    // they round, both exactly: summed in single precision a subtotal of 250.000,03 and 0,01 showed
    // 250.000,05.
    Importe subtotal, levy;
    // (A figure beyond what an amount holds, typed into the grid, adds nothing; the save refuses it.)
    const auto mostrado = [&](double v) {
        return std::isfinite(v) && std::fabs(v) < 1e15 ? a_importe_rapido(v, decimales_moneda) : Importe();
    };
    // A line's net at the currency's decimals as `mostrado` and `texto_fijo` round it, where both
    // take the same count: an amount below 10^13, in a currency whose text writes every one of its
    // decimals. `escala_cuenta` makes such a count an exact amount.
    const bool neto_por_unidades = moneda != formato::DosASeisDecimales && decimales_moneda >= 0 &&
                                   decimales_moneda <= Importe::Decimales;
    const Importe::Entero escala_cuenta =
        neto_por_unidades ? detalle::potencias_diez[static_cast<std::size_t>(Importe::Decimales - decimales_moneda)] : 0;
    const auto unidades_neto = [&](double v) -> std::optional<std::uint64_t> {
        if (!neto_por_unidades || !(std::fabs(v) < 1e13)) return std::nullopt;
        return unidades_redondeadas(v, decimales_moneda);
    };
    const QString total_partida = texto_total_partida();
    const QString marca_pp = prefijo_pronto_pago();
    std::optional<Sigaus> sigaus;
    if (e.sigaus) {
        sigaus.emplace(e.sigaus_valor);
        for (const GrupoLineas& g : grupos)
            for (int f = 1; f < g.modelo->filas(); ++f) {
                const QString& d = celda(*g.modelo, f, g.perfil->celdas.descripcion);
                sigaus->agrega(perfil.filas_pronto_pago && d.startsWith(marca_pp) ? nullptr : &d);
            }
        sigaus->prepara();
    }

    // The lines of the stored notes shown opened out, by their rows' mark: each note's own
    // prompt-payment discount comes off its own rates once every line is in.
    struct NotaMostrada {
        Tasa tasa;
        TramosImpuesto netos;  // its lines' net by pair of rates
        Importe neto;          // the net of all its lines
    };
    std::map<QString, NotaMostrada> notas;
    const bool con_notas =
        perfil.filas_pronto_pago && e.pronto_pago_albaranes && !e.pronto_pago_albaranes->empty();
    const auto en_nota = [&](const ModeloLineas& m, int f, const FigurasLinea& x) {
        const QString marca = m.marca(f);
        if (marca.isEmpty()) return;
        const auto it = e.pronto_pago_albaranes->find(marca);
        if (it == e.pronto_pago_albaranes->end()) return;
        NotaMostrada& nota = notas[marca];
        nota.tasa = a_tasa(it->second);
        nota.neto += x.exactos.neto;
        if (x.tipo == MarcaTipoVacio) return;
        for (TramoImpuesto& t : nota.netos)
            if (t.tipo_iva == x.tipo && t.tipo_re == x.tipo_re) {
                t.base += x.exactos.neto;
                return;
            }
        TramoImpuesto t;
        t.tipo_iva = x.tipo;
        t.tipo_re = x.tipo_re;
        t.base = x.exactos.neto;
        nota.netos.push_back(t);
    };

    std::size_t linea = 0;  // the line's place among every grid's, as the levy was handed them
    for (std::size_t n = 0; n < grupos.size(); ++n) {
    ModeloLineas& m = *grupos[n].modelo;
    const PerfilLineas& pg = *grupos[n].perfil;
    const CeldasTotales& k = pg.celdas;
    const int columnas = m.columnas();
    // A line's figures from the model's numbers, only the cells the pass takes (each read from
    // its text once); a cell the profile does not have reads 0.
    const auto en = [columnas, &m](int f, int c) { return c < 0 || c >= columnas ? 0.0 : m.numero_en(f, c); };
    const auto texto_en = [columnas, &m](int f, int c) -> const QString& {
        return c < 0 || c >= columnas ? vacio : m.texto_en(f, c);
    };
    // A line's figures are worked out again only where the row changed since the pass before
    // under the same cells, rules and currency; the others are added up as they were kept. The
    // cells the pass writes (amount, quantity's colour) are none of those it reads a line from,
    // so a row the pass left untouched since would give the same figures and the same writes.
    const ClaveFiguras clave = {k.articulo, k.descripcion, k.cantidad, k.precio, k.residuo, k.descuento,
                                k.importe, k.iva, k.re, pg.redondea_bruto, pg.rojo_solo_con_texto,
                                perfil.filas_pronto_pago, e.avisos_cantidad, moneda, decimales_moneda,
                                columnas};
    const auto leida = [&k](int c) {
        return c >= 0 && (c == k.articulo || c == k.descripcion || c == k.cantidad || c == k.precio ||
                          c == k.residuo || c == k.descuento || c == k.iva || c == k.re);
    };
    FigurasLinea* memoria = leida(k.importe) || (k.articulo >= 0 && k.articulo == k.cantidad)
                                ? nullptr
                                : m.figuras(clave);
    // A line worked out anew where the model keeps no figures of it.
    FigurasLinea nuevas;
    // The row whose price the pass may write from the PVP typed (-1 none).
    const int fila_pvp = n == 0 && k.pvp >= 0 && e.columna == k.pvp && !e.mostrando ? e.fila : -1;
    for (int f = 1; f < m.filas(); ++f, ++linea) {
        // A run of kept lines that are neither subtotals nor prompt-payment rows, with no levy to
        // look up, in a loop of its own: their figures are only added up, as below.
        if (memoria && !sigaus && !con_notas) {
            const int filas = m.filas();
            for (; f < filas && f != fila_pvp; ++f, ++linea) {
                FigurasLinea& x = memoria[f];
                if (!x.vigente || x.partida || x.pronto_pago) break;
                subtotal += x.neto_mostrado;
                bruto += x.importe;
                dtos += x.descuento;
                if (!x.en_blanco) por_tipos.suma(x);
            }
            if (f == filas) break;
        }
        // A price worked out from the PVP typed is written into the row, so that line is worked
        // out at every pass and never kept.
        const bool entrada_pvp = n == 0 && k.pvp >= 0 && f == e.fila && e.columna == k.pvp &&
                                 !e.mostrando && !m.texto(f, k.pvp).isEmpty();
        FigurasLinea* guardadas = memoria && memoria[f].vigente && !entrada_pvp ? &memoria[f] : nullptr;
        FigurasLinea* cifras = guardadas ? guardadas : &nuevas;
        if (guardadas) {
            if (guardadas->partida) {
                // The subtotal may have changed above it: writing it forgets the row's figures.
                const FigurasLinea x = *guardadas;
                m.fija_numero(f, k.importe, subtotal.a_doble(), moneda, decimales_moneda);
                subtotal = Importe();
                *guardadas = x;
            } else {
                subtotal += guardadas->neto_mostrado;
            }
        } else {
        // Written straight into the model's slot, field by field and after the pass's own writes
        // to the row: clearing a whole set and copying it over cost more than the line itself.
        const bool guarda = memoria && !entrada_pvp;
        FigurasLinea& x = guarda ? memoria[f] : nuevas;
        const QString& descripcion = texto_en(f, k.descripcion);
        const bool partida = descripcion == total_partida;
        // (Its first letter tells most lines apart before the whole mark is compared.)
        const bool fila_pp = perfil.filas_pronto_pago &&
                             (marca_pp.isEmpty() || (!descripcion.isEmpty() && descripcion.front() == marca_pp.front() &&
                                                     descripcion.startsWith(marca_pp)));
        const QColor color = k.articulo < 0 ? QColor() : m.color(f, k.articulo);
        const double tipo = en(f, k.iva);

        double precio = 0;
        bool precio_pvp = false;
        if (entrada_pvp) {
            const double pvp = a_doble(m.texto(f, k.pvp));
            precio = pvp / (1 + tipo / 100);
            m.fija_texto(f, k.precio, formatea(precio, formato::TotalDocumento));
            m.fija_texto(f, k.pvp, lineas::texto_plano(Redondear(pvp, estado().DecEuros)));
            precio_pvp = !pg.pvp_precio_escrito;
        }
        const double q = en(f, k.cantidad);
        const double p = precio_pvp ? precio : en(f, k.precio);
        const double d = en(f, k.descuento);
        const double tipo_re = en(f, k.re);
        const double residuo = en(f, k.residuo);

        double importe = (residuo + p) * q;
        if (pg.redondea_bruto) importe = importe_mostrado(importe);
        else importe = QString::number(importe, 'g', 15).toDouble();
        const double descuento = d * importe / 100;
        const double neto = importe - descuento;

        m.fija_color(f, k.importe, color);
        m.fija_negrita(f, k.importe, true);
        Importe neto_mostrado;
        if (partida) {
            m.fija_numero(f, k.importe, subtotal.a_doble(), moneda, decimales_moneda);
            subtotal = Importe();
        } else if (const std::optional<std::uint64_t> u = unidades_neto(neto)) {
            // The net rounded once for the chapter's subtotal and for its text.
            neto_mostrado = Importe::de_cuenta(static_cast<Importe::Entero>(*u) * escala_cuenta *
                                               (neto < 0 ? -1 : 1));
            subtotal += neto_mostrado;
            m.fija_numero(f, k.importe, neto, moneda, decimales_moneda,
                          [&] { return texto_unidades(*u, decimales_moneda, neto < 0 && *u != 0); });
        } else {
            neto_mostrado = mostrado(neto);
            subtotal += neto_mostrado;
            m.fija_numero(f, k.importe, neto, moneda, decimales_moneda);
        }

        const bool rojo = e.avisos_cantidad && q == 0 &&
                          (!pg.rojo_solo_con_texto || !texto_en(f, k.cantidad).isEmpty());
        m.fija_color(f, k.cantidad, rojo ? color_cantidad_cero() : color);

        x.partida = partida;
        x.pronto_pago = fila_pp;
        x.cantidad = q;
        x.importe = importe;
        x.descuento = descuento;
        x.neto = neto;
        x.neto_mostrado = neto_mostrado;
        x.tipo = tipo;
        x.tipo_re = tipo_re;
        x.exactos = importes_linea(q, residuo + p, d, decimales_bruto, decimales_descuento);
        {
            const Importe::Entero b = x.exactos.bruto.cuenta(), dto = x.exactos.descuento.cuenta();
            x.cabe64 = b == static_cast<qint64>(b) && dto == static_cast<qint64>(dto) && x.exactos.neto.cuenta() == b - dto;
            x.bruto64 = static_cast<qint64>(b);
            x.descuento64 = static_cast<qint64>(dto);
        }
        x.en_blanco = texto_en(f, k.articulo).isEmpty() && descripcion.isEmpty() &&
                      texto_en(f, k.cantidad).isEmpty() && texto_en(f, k.precio).isEmpty();
        // Kept once the pass's own writes to the row, which forget what it kept, are done.
        x.vigente = guarda;
        cifras = &x;
        }
        FigurasLinea& x = *cifras;

        if (x.pronto_pago) {
            pronto += std::fabs(x.importe);
        } else {
            if (sigaus) {
                const double por_unidad = sigaus->por_unidad(linea);
                if (por_unidad != 0) {
                    const double v = a_doble(formatea(por_unidad * x.cantidad));
                    if (std::isfinite(v) && std::fabs(v) < 1e15) levy += a_importe(v);
                }
            }
            bruto += x.importe;
            dtos += x.descuento;
        }
        if (!x.pronto_pago && !x.en_blanco) {
            por_tipos.suma(x);
            if (con_notas && n == 0) en_nota(m, f, x);
        }
    }
    }

    const double neto_lineas = bruto - dtos;
    QString pct = e.descuento_pp;
    if (pronto != 0 && neto_lineas != 0) {
        // Without a net to take it from, the percentage stays as it was. The field shows it at
        // the discount decimals, as a typed one; the header keeps what the field shows.
        const double porcentaje = pronto * 100 / neto_lineas;
        pct = lineas::texto_plano(porcentaje);
        r.descuento_pp = formatea(porcentaje, formato::Descuento);
    }

    // The document as it would be stored, closed by the engine: the window shows the figures the
    // printout and the files take from the stored document.
    CabeceraTotales cab;
    cab.tipo = perfil.tipo_documento;
    cab.moneda = moneda;
    cab.descuento_pp = lineas::numero_texto(pct);
    cab.gastos = lineas::numero_texto(e.gastos);
    cab.portes = lineas::numero_texto(e.portes);
    cab.comision = lineas::numero_texto(e.comision);
    cab.aplicar_comision = e.aplicar_comision;
    if (e.sigaus) {
        const QString retencion = formatea(levy, moneda);
        r.retencion = retencion;
        cab.retencion = lineas::numero_texto(retencion);
    } else {
        cab.retencion = lineas::numero_texto(e.retencion);
    }
    por_tipos.cierra();
    for (const auto& [marca, nota] : notas) lineas_documento.descuenta_nota(nota.tasa, nota.netos, nota.neto);
    const TotalesDocumento d = lineas_documento.totales(cab, e.sigaus);
    // The notes' own discounts came off their own rates and the header's percentage is not
    // applied: the field shows the one the breakdown works back from their exact amounts, as
    // the paper prints it.
    if (r.descuento_pp && d.dto_pp_de_albaranes) r.descuento_pp = formatea(d.tasa_dto_pp.a_doble(), formato::Descuento);

    // Each figure shown as the named totals show it: rounded to its kind's decimals.
    MemoriaTotales& textos = memoria_totales();
    constexpr int Sumas = formato::SumasDocumento;
    constexpr int Total = formato::TotalDocumento;
    const int dec_sumas = decimales_formato(Sumas), dec_total = decimales_formato(Total);
    const auto etiqueta = [&](int i, const Importe& v, int tipo, int decimales) {
        t.etiquetas[static_cast<std::size_t>(i)] = textos.etiquetas.redondeado(static_cast<std::size_t>(i), v, tipo, decimales);
    };
    etiqueta(1, d.bruto, Sumas, dec_sumas);
    etiqueta(2, d.dtos_lineales, Sumas, dec_sumas);
    etiqueta(3, d.dto_pp, Sumas, dec_sumas);
    etiqueta(4, d.neto, Sumas, dec_sumas);
    etiqueta(5, d.base_imponible, Sumas, dec_sumas);
    etiqueta(6, d.iva, Sumas, dec_sumas);
    etiqueta(7, d.re, Sumas, dec_sumas);
    etiqueta(8, d.total, Total, dec_total);
    etiqueta(13, d.retencion, moneda, decimales_moneda);
    etiqueta(0, d.comision, moneda, decimales_moneda);
    t.total = d.total.redondeado(dec_total);

    // One row per rate of the breakdown, its surcharge beside it; a 0 % rate with nothing on it
    // (a subtotal row's) only where the grid lists 0 % rows.
    // The quotas as money, as the base beside them: «5,00», never «5», and with the thousands.
    const int tipo_cuota = moneda;
    const int dec_cuota = decimales_moneda;
    t.bases.reserve(d.tramos.size());
    for (const TramoImpuesto& tr : d.tramos) {
        if (tr.tipo_iva == 0 && tr.base.es_cero() && !perfil.tipo_cero_con_fila) continue;
        const std::size_t sitio = t.bases.size() * 5;
        FilaBases& b = t.bases.emplace_back();
        b.base = textos.bases.redondeado(sitio, tr.base_impresa, moneda, decimales_moneda);
        b.tipo = textos.bases.tasa(sitio + 1, tr.tipo_iva);
        b.cuota = textos.bases.tal_cual(sitio + 2, tr.cuota_iva, tipo_cuota, dec_cuota);
        if (tr.tipo_re != 0) {
            b.tipo_re = textos.bases.tasa(sitio + 3, tr.tipo_re);
            b.cuota_re = textos.bases.tal_cual(sitio + 4, tr.cuota_re, tipo_cuota, dec_cuota);
        }
    }
    for (std::size_t n = 0; n < grupos.size(); ++n) grupos[n].modelo->fija_repintado(repintaban[static_cast<qsizetype>(n)]);
    return r;
}

}  // namespace

ResultadoTotales calcula_totales_lineas(ModeloLineas& m, const PerfilLineas& perfil,
                                        const EntradaTotales& e) {
    const GrupoLineas grupo{&m, &perfil};
    return totaliza(std::span<const GrupoLineas>(&grupo, 1), e);
}

ResultadoTotales calcula_totales_lineas(const std::vector<GrupoLineas>& grupos, const EntradaTotales& e) {
    return totaliza(grupos, e);
}

}  // namespace tarnex

#include "documents/lineas/TotalesLineas.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/text/Redondeo.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/ValoresLinea.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace tarnex {

namespace {

constexpr double Libre = 888;

// A slot is free while its rate reads as the empty mark in single precision (told once, when
// the rate is set, rather than at every line).
struct Hueco {
    double tipo = Libre;
    double base = 0;
    bool vacio = true;
    bool libre() const { return vacio; }
    void fija_tipo(double t) {
        tipo = t;
        vacio = static_cast<float>(t) == static_cast<float>(Libre);
    }
};
using Huecos = std::array<Hueco, 10>;

// Adds a line's net to the slot of its rate, the first free one taking a new rate; the slot it
// went to, -1 for none. `pista`, the slot the line went to in the pass before, is tried first:
// the slots in use come first and hold different rates, so a slot in use holding the rate is
// the one the search would find.
inline signed char acumula(Huecos& h, double tipo, double neto, bool cero_ocupa, signed char pista) {
    if (pista >= 0) {
        Hueco& x = h[static_cast<std::size_t>(pista)];
        if (!x.libre() && x.tipo == tipo) {
            x.base += neto;
            return pista;
        }
    }
    for (std::size_t i = 0; i < h.size(); ++i) {
        Hueco& x = h[i];
        if (!x.libre() && x.tipo == tipo) {
            x.base += neto;
            return static_cast<signed char>(i);
        }
        if (x.libre()) {
            if (tipo != 0 || cero_ocupa) {
                x.fija_tipo(tipo);
                x.base = neto;
                return static_cast<signed char>(i);
            }
            return -1;
        }
    }
    return -1;
}

// The SIGAUS levy per unit of an article line: the first article with the line's description,
// when its family is named SIGAUS. The descriptions of a pass are looked up together.
class Sigaus {
public:
    explicit Sigaus(const QString& valor)
        : valor_(valor.trimmed().isEmpty() ? 0.06 : a_doble(valor)) {}

    void prepara(const QStringList& descripciones) {
        QStringList pendientes;
        QSet<QString> vistas;
        for (const QString& d : descripciones) {
            const QString k = d.toCaseFolded();
            if (d.isEmpty() || vistas.contains(k)) continue;
            vistas.insert(k);
            pendientes << d;
        }
        for (qsizetype i = 0; i < pendientes.size(); i += 400) {
            const QStringList parte = pendientes.mid(i, 400);
            QVariantList valores;
            for (const QString& d : parte) valores << d;
            try {
                auto rs = base_datos_empresa().OpenRecordset(
                    QStringLiteral("SELECT a.[Descripcion], a.[Peso], f.[Nombre] FROM [Articulos] a "
                                   "LEFT JOIN [Familias] f ON f.[Codigo] = a.[Familia] "
                                   "WHERE a.[Descripcion] IN (%1) ORDER BY a.rowid")
                        .arg(QStringList(parte.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                    TipoRecordset::Dinamico, valores);
                for (; !rs->Eof(); rs->MoveNext()) {
                    const QString k = rs->valor(0).toString().toCaseFolded();
                    if (cache_.contains(k)) continue;  // the first article of that description
                    const bool sigaus =
                        rs->valor(2).toString().toUpper() == QLatin1String("SIGAUS");
                    cache_.insert(k, sigaus ? rs->valor(1).toDouble() * valor_ : 0.0);
                }
            } catch (const std::exception&) {
                // Articles that cannot be read add no SIGAUS levy; the totals still show.
            }
        }
    }

    double por_unidad(const QString& descripcion) const {
        return cache_.value(descripcion.toCaseFolded(), 0.0);
    }

private:
    double valor_;
    QHash<QString, double> cache_;
};

// An amount as its text of that format kind reads back, `a_doble(formatea(v, tipo))`, without
// the text: both round half away on the 15 significant digits. Past 10^13 the text may keep fewer
// digits than the number, so it is made and read.
double como_se_muestra(double v, int tipo) {
    if (!std::isfinite(v)) return 0;
    if (std::fabs(v) >= 1e13) return a_doble(formatea(v, tipo));
    const int decimales = decimales_formato(tipo);
    return decimales < 0 ? redondea(v, decimales) : RedondeoFijo(decimales)(v);
}

// The totals labels and the rows of the bases grid are the same figures pass after pass while the
// user types in a line: each place keeps the last figure it showed and its text, and formats
// again only when the figure, its kind or the kind's decimals change.
constexpr int SinTipo = 0;     // `formatea(v)`
constexpr int TextoPlano = -1;  // `lineas::texto_plano(v)`

class TextosMostrados {
public:
    const QString& texto(std::size_t sitio, double v, int tipo) {
        if (sitio >= sitios_.size()) sitios_.resize(sitio + 1);
        Sitio& s = sitios_[sitio];
        const int dec = tipo > 0 ? decimales_formato(tipo) : 0;
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        if (!s.usado || s.tipo != tipo || s.decimales != dec || s.bits != bits) {
            // A plain text is a tax quota at the document's decimals; every kind but 9 writes
            // the fixed text of its decimals.
            s.texto = tipo == TextoPlano ? lineas::texto_plano_redondeado(v, estado().DecTotalDocumento)
                      : tipo == SinTipo  ? formatea(v)
                      : tipo == formato::DosASeisDecimales ? formatea(v, tipo)
                                                           : texto_fijo(v, dec);
            s.usado = true;
            s.tipo = tipo;
            s.decimales = dec;
            s.bits = bits;
        }
        return s.texto;
    }

private:
    struct Sitio {
        bool usado = false;
        int tipo = 0, decimales = 0;
        quint64 bits = 0;
        QString texto;
    };
    std::vector<Sitio> sitios_;
};

// One set per thread: the labels by index, the bases grid by row and column, the surcharge
// bases looked for in it by their order.
struct MemoriaTotales {
    TextosMostrados etiquetas, bases, bases_re;
};

MemoriaTotales& memoria_totales() {
    thread_local MemoriaTotales m;
    return m;
}

// A value as `a_simple` reads its text back: 0 out of single range.
double como_simple(double v) {
    return std::fabs(v) > std::numeric_limits<float>::max() ? 0.0 : v;
}

}  // namespace

QString comision_lineas(const QString& comision, const QString& aplicar, const TotalesPantalla& t) {
    const double base = aplicar == QLatin1String("Total") ? a_doble(t.etiqueta(8))
                                                          : a_doble(t.etiqueta(5));
    return formatea(a_doble(comision) * base / 100, estado().MonedaPrincipal);
}

QString retencion_lineas(const QString& retencion, const TotalesPantalla& t) {
    const float r = static_cast<float>(a_simple(retencion)) *
                    static_cast<float>(a_simple(t.etiqueta(4))) / 100.0f;
    return formatea(static_cast<double>(r), estado().MonedaPrincipal);
}

namespace {

ResultadoTotales totaliza(std::span<const GrupoLineas> grupos, const EntradaTotales& e) {
    ResultadoTotales r;
    TotalesPantalla& t = r.pantalla;
    if (grupos.empty()) return r;
    // What is the document's, not a grid's, follows the first grid.
    const PerfilLineas& perfil = *grupos.front().perfil;
    estado().MarcaTipoVacio = Libre;
    QVarLengthArray<bool, 4> repintaban;
    for (const GrupoLineas& g : grupos) {
        repintaban.push_back(g.modelo->repintado());
        g.modelo->fija_repintado(false);
    }
    static const QString vacio;
    const auto celda = [](const ModeloLineas& m, int f, int c) -> const QString& {
        return c < 0 ? vacio : m.texto(f, c);
    };

    const int moneda = estado().MonedaPrincipal;
    const int decimales_moneda = decimales_formato(moneda);
    // A line's amount as its text in the main currency reads back (`como_se_muestra`), with the
    // currency's decimals taken once for the pass.
    const RedondeoFijo en_moneda(decimales_moneda);
    const auto importe_mostrado = [&](double v) {
        if (!std::isfinite(v)) return 0.0;
        if (std::fabs(v) >= 1e13) return a_doble(formatea(v, moneda));
        return en_moneda(v);
    };
    Huecos iva, re;
    double bruto = 0, dtos = 0, pronto = 0;
    float subtotal = 0, levy = 0;
    const QString total_partida = texto_total_partida();
    const QString marca_pp = prefijo_pronto_pago();
    std::optional<Sigaus> sigaus;
    if (e.sigaus) {
        sigaus.emplace(e.sigaus_valor);
        QStringList descripciones;
        for (const GrupoLineas& g : grupos)
            for (int f = 1; f < g.modelo->filas(); ++f) {
                const QString& d = celda(*g.modelo, f, g.perfil->celdas.descripcion);
                if (!(perfil.filas_pronto_pago && d.startsWith(marca_pp))) descripciones << d;
            }
        sigaus->prepara(descripciones);
    }

    for (std::size_t n = 0; n < grupos.size(); ++n) {
    ModeloLineas& m = *grupos[n].modelo;
    const PerfilLineas& pg = *grupos[n].perfil;
    const CeldasTotales& k = pg.celdas;
    const int columnas = m.columnas();
    // A line's figures from the model's row of numbers; a cell the profile does not have reads 0.
    const auto en = [columnas](const double* numeros, int c) {
        return c < 0 || c >= columnas ? 0.0 : numeros[c];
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
    for (int f = 1; f < m.filas(); ++f) {
        // A price worked out from the PVP typed is written into the row, so that line is worked
        // out at every pass and never kept.
        const bool entrada_pvp = n == 0 && k.pvp >= 0 && f == e.fila && e.columna == k.pvp &&
                                 !e.mostrando && !m.texto(f, k.pvp).isEmpty();
        FigurasLinea nuevas;
        FigurasLinea* guardadas = memoria && memoria[f].vigente && !entrada_pvp ? &memoria[f] : nullptr;
        FigurasLinea* cifras = guardadas ? guardadas : &nuevas;
        if (guardadas) {
            if (guardadas->partida) {
                // The subtotal may have changed above it: writing it forgets the row's figures.
                const FigurasLinea x = *guardadas;
                m.fija_numero(f, k.importe, static_cast<double>(subtotal), moneda, decimales_moneda);
                subtotal = 0;
                *guardadas = x;
            } else {
                subtotal += static_cast<float>(guardadas->neto);
            }
        } else {
        const double* numeros = m.numeros(f);
        const QString& descripcion = celda(m, f, k.descripcion);
        const bool partida = descripcion == total_partida;
        // (Its first letter tells most lines apart before the whole mark is compared.)
        const bool fila_pp = perfil.filas_pronto_pago &&
                             (marca_pp.isEmpty() || (!descripcion.isEmpty() && descripcion.front() == marca_pp.front() &&
                                                     descripcion.startsWith(marca_pp)));
        const QColor color = k.articulo < 0 ? QColor() : m.color(f, k.articulo);
        const double tipo = en(numeros, k.iva);

        double precio = 0;
        bool precio_pvp = false;
        if (entrada_pvp) {
            const double pvp = a_doble(m.texto(f, k.pvp));
            precio = pvp / (1 + tipo / 100);
            m.fija_texto(f, k.precio, formatea(precio, formato::TotalDocumento));
            m.fija_texto(f, k.pvp, lineas::texto_plano(Redondear(pvp, estado().DecEuros)));
            precio_pvp = !pg.pvp_precio_escrito;
            numeros = m.numeros(f);  // the price written
        }
        const double q = en(numeros, k.cantidad);
        const double p = precio_pvp ? precio : en(numeros, k.precio);
        const double d = en(numeros, k.descuento);
        const double tipo_re = en(numeros, k.re);
        const double residuo = en(numeros, k.residuo);

        double importe = (residuo + p) * q;
        if (pg.redondea_bruto) importe = importe_mostrado(importe);
        else importe = QString::number(importe, 'g', 15).toDouble();
        const double descuento = d * importe / 100;
        const double neto = importe - descuento;

        m.fija_color(f, k.importe, color);
        m.fija_negrita(f, k.importe, true);
        if (partida) {
            m.fija_numero(f, k.importe, static_cast<double>(subtotal), moneda, decimales_moneda);
            subtotal = 0;
        } else {
            subtotal += static_cast<float>(neto);
            m.fija_numero(f, k.importe, neto, moneda, decimales_moneda);
        }

        const bool rojo = e.avisos_cantidad && q == 0 &&
                          (!pg.rojo_solo_con_texto || !celda(m, f, k.cantidad).isEmpty());
        m.fija_color(f, k.cantidad, rojo ? color_cantidad_cero() : color);

        nuevas.partida = partida;
        nuevas.pronto_pago = fila_pp;
        nuevas.cantidad = q;
        nuevas.importe = importe;
        nuevas.descuento = descuento;
        nuevas.neto = neto;
        nuevas.tipo = tipo;
        nuevas.tipo_re = tipo_re;
        // Kept after the pass's own writes to the row, which forget what it kept before.
        if (memoria && !entrada_pvp) {
            nuevas.vigente = true;
            memoria[f] = nuevas;
            cifras = &memoria[f];
        }
        }
        FigurasLinea& x = *cifras;

        if (x.pronto_pago) {
            pronto += std::fabs(x.importe);
        } else {
            if (sigaus) {
                const double por_unidad = sigaus->por_unidad(celda(m, f, k.descripcion));
                if (por_unidad != 0) levy += static_cast<float>(a_doble(formatea(por_unidad * x.cantidad)));
            }
            bruto += x.importe;
            dtos += x.descuento;
        }
        x.hueco_iva = acumula(iva, x.tipo, x.neto, perfil.tipo_cero_con_fila, x.hueco_iva);
        x.hueco_re = acumula(re, x.tipo_re, x.neto, perfil.re_cero_ocupa, x.hueco_re);
    }
    }

    const double neto_lineas = bruto - dtos;
    QString pct = e.descuento_pp;
    double importe_pp = 0;
    if (pronto != 0) {
        // Without a net to take it from, the percentage stays as it was.
        if (neto_lineas != 0) {
            pct = lineas::texto_plano(pronto * 100 / neto_lineas);
            r.descuento_pp = pct;
        }
        importe_pp = pronto;
    } else {
        importe_pp = neto_lineas * a_doble(pct) / 100;
    }
    const double porcentaje = a_doble(pct);

    // Every figure below is computed from the others as their texts read back
    // (`como_se_muestra`), so that the document adds up to what it shows, without reading the
    // texts.
    MemoriaTotales& textos = memoria_totales();
    const auto etiqueta = [&](int i, double v, int tipo) {
        t.etiquetas[static_cast<std::size_t>(i)] = textos.etiquetas.texto(static_cast<std::size_t>(i), v, tipo);
    };
    const auto celda_bases = [&](std::size_t fila, std::size_t columna, double v, int tipo) {
        return textos.bases.texto(fila * 5 + columna, v, tipo);
    };
    constexpr int Sumas = formato::SumasDocumento;
    etiqueta(1, bruto, Sumas);
    etiqueta(2, dtos, Sumas);
    etiqueta(3, importe_pp, Sumas);
    etiqueta(4, bruto - dtos - importe_pp, Sumas);
    const double neto_mostrado = como_se_muestra(bruto - dtos - importe_pp, Sumas);

    double suma_bases = 0, suma_iva = 0, suma_re = 0;
    // The VAT bases as computed and as shown: the total adds them as shown.
    double bases_calculadas = 0, bases_mostradas = 0;
    const int tipo_cuota = perfil.cuotas_en_moneda ? moneda : TextoPlano;
    const int decimales_total = estado().DecTotalDocumento;
    const RedondeoFijo en_total(decimales_total);
    const auto cuota = [&](double v) {
        if (perfil.cuotas_en_moneda) return v;
        return decimales_total < 0 ? Redondear(v, decimales_total) : en_total(v);
    };
    const auto cuota_mostrada = [&](double v) {
        // A plain text keeps 15 significant digits of the rounded figure; past 10^13 it is
        // made and read.
        if (perfil.cuotas_en_moneda) return como_se_muestra(v, moneda);
        const double c = cuota(v);
        if (!std::isfinite(c)) return 0.0;
        return std::fabs(c) >= 1e13 ? a_doble(lineas::texto_plano(c)) : c;
    };
    t.bases.reserve(iva.size() + re.size());
    for (Hueco& h : iva) {
        h.base = h.base - h.base * porcentaje / 100;
        if (h.libre()) break;
        const std::size_t fila = t.bases.size();
        FilaBases b;
        b.base = celda_bases(fila, 0, h.base, moneda);
        const double base_mostrada = como_se_muestra(h.base, moneda);
        suma_bases += base_mostrada;
        bases_calculadas += h.base;
        bases_mostradas += base_mostrada;
        b.tipo = celda_bases(fila, 1, h.tipo, SinTipo);
        b.cuota = celda_bases(fila, 2, cuota(h.base * h.tipo / 100), tipo_cuota);
        suma_iva += cuota_mostrada(h.base * h.tipo / 100);
        t.bases.push_back(std::move(b));
    }
    std::size_t n_re = 0;
    for (Hueco& h : re) {
        h.base = h.base - h.base * porcentaje / 100;
        if (h.libre()) break;
        const QString& base = textos.bases_re.texto(n_re++, h.base, moneda);
        std::size_t fila = 0;
        while (fila < t.bases.size() && t.bases[fila].base != base) ++fila;
        if (fila < t.bases.size()) {
            FilaBases& b = t.bases[fila];
            b.tipo_re = celda_bases(fila, 3, h.tipo, SinTipo);
            b.cuota_re = celda_bases(fila, 4, cuota(h.base * h.tipo / 100), tipo_cuota);
            suma_re += cuota_mostrada(h.base * h.tipo / 100);
        } else if (h.tipo != 0) {
            FilaBases b;
            if (perfil.base_en_fila_recargo || perfil.suma_base_fila_recargo) b.base = base;
            if (perfil.suma_base_fila_recargo) suma_bases += como_se_muestra(h.base, moneda);
            b.tipo_re = celda_bases(fila, 3, h.tipo, SinTipo);
            b.cuota_re = celda_bases(fila, 4, h.base * h.tipo / 100, moneda);
            suma_re += como_se_muestra(h.base * h.tipo / 100, moneda);
            t.bases.push_back(b);
        }
    }
    etiqueta(5, suma_bases, Sumas);
    const double bases_etiqueta = como_se_muestra(suma_bases, Sumas);
    // The withholding, in single precision as the header field and the net label read.
    const double retenido = static_cast<double>(static_cast<float>(a_simple(e.retencion)) *
                                                static_cast<float>(como_simple(neto_mostrado)) / 100.0f);
    etiqueta(13, retenido, moneda);
    etiqueta(6, suma_iva, Sumas);
    etiqueta(7, suma_re, Sumas);
    // The net with each VAT base rounded as its row shows it, so that the total is the bases
    // plus the taxes that the document shows.
    const double neto_total =
        como_se_muestra(bruto - dtos - importe_pp - bases_calculadas + bases_mostradas, Sumas);
    double total = como_se_muestra(suma_iva, Sumas) + neto_total + como_se_muestra(suma_re, Sumas) +
                   a_doble(e.gastos) + a_doble(e.portes);
    constexpr int Total = formato::TotalDocumento;
    if (!e.sigaus) {
        total = como_se_muestra(total, Total) - como_se_muestra(retenido, moneda);
    } else {
        const QString retencion = formatea(static_cast<double>(levy), moneda);
        r.retencion = retencion;
        total = como_se_muestra(total, Total) + como_se_muestra(static_cast<double>(levy), moneda);
    }
    etiqueta(8, total, Total);
    t.total = a_importe(como_se_muestra(total, Total), decimales_formato(Total));
    const double base_comision =
        e.aplicar_comision == QLatin1String("Total") ? como_se_muestra(total, Total) : bases_etiqueta;
    etiqueta(0, a_doble(e.comision) * base_comision / 100, moneda);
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

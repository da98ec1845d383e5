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

}  // namespace

namespace {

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

    const int moneda = estado().MonedaPrincipal;
    const int decimales_moneda = decimales_formato(moneda);
    // A line's amount as its text in the main currency reads back (`como_se_muestra`), with the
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
    // A line's figures from the model's numbers, only the cells the pass takes (each read from
    // its text once); a cell the profile does not have reads 0.
    const auto en = [columnas, &m](int f, int c) { return c < 0 || c >= columnas ? 0.0 : m.numero(f, c); };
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
    for (int f = 1; f < m.filas(); ++f) {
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
                m.fija_numero(f, k.importe, static_cast<double>(subtotal), moneda, decimales_moneda);
                subtotal = 0;
                *guardadas = x;
            } else {
                subtotal += static_cast<float>(guardadas->neto);
            }
        } else {
        // Written straight into the model's slot, field by field and after the pass's own writes
        // to the row: clearing a whole set and copying it over cost more than the line itself.
        const bool guarda = memoria && !entrada_pvp;
        FigurasLinea& x = guarda ? memoria[f] : nuevas;
        const QString& descripcion = celda(m, f, k.descripcion);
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

        x.partida = partida;
        x.pronto_pago = fila_pp;
        x.cantidad = q;
        x.importe = importe;
        x.descuento = descuento;
        x.neto = neto;
        x.tipo = tipo;
        x.tipo_re = tipo_re;
        x.exactos = importes_linea(q, residuo + p, d, decimales_bruto, decimales_descuento);
        x.en_blanco = celda(m, f, k.articulo).isEmpty() && descripcion.isEmpty() &&
                      celda(m, f, k.cantidad).isEmpty() && celda(m, f, k.precio).isEmpty();
        // Kept once the pass's own writes to the row, which forget what it kept, are done.
        x.vigente = guarda;
        cifras = &x;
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
        if (!x.pronto_pago && !x.en_blanco) lineas_documento.suma(x.exactos, x.tipo, x.tipo_re, true, x.tramo);
    }
    }

    const double neto_lineas = bruto - dtos;
    QString pct = e.descuento_pp;
    if (pronto != 0 && neto_lineas != 0) {
        // Without a net to take it from, the percentage stays as it was.
        pct = lineas::texto_plano(pronto * 100 / neto_lineas);
        r.descuento_pp = pct;
    }

    // The document as it would be stored, closed by the engine: the window shows the figures the
    // printout and the files take from the stored document.
    CabeceraTotales cab;
    cab.tipo = perfil.tipo_documento;
    cab.moneda = moneda;
    cab.descuento_pp = a_doble(pct);
    cab.gastos = a_doble(e.gastos);
    cab.portes = a_doble(e.portes);
    cab.comision = a_doble(e.comision);
    cab.aplicar_comision = e.aplicar_comision;
    if (e.sigaus) {
        const QString retencion = formatea(static_cast<double>(levy), moneda);
        r.retencion = retencion;
        cab.retencion = a_doble(retencion);
    } else {
        cab.retencion = a_doble(e.retencion);
    }
    const TotalesDocumento d = lineas_documento.totales(cab, e.sigaus);

    // Each figure shown as the named totals show it: rounded to its kind's decimals.
    MemoriaTotales& textos = memoria_totales();
    const auto como_tipo = [](const Importe& v, int tipo) {
        return v.redondeado(decimales_formato(tipo)).a_doble();
    };
    const auto etiqueta = [&](int i, const Importe& v, int tipo) {
        t.etiquetas[static_cast<std::size_t>(i)] =
            textos.etiquetas.texto(static_cast<std::size_t>(i), como_tipo(v, tipo), tipo);
    };
    const auto celda_bases = [&](std::size_t fila, std::size_t columna, double v, int tipo) {
        return textos.bases.texto(fila * 5 + columna, v, tipo);
    };
    constexpr int Sumas = formato::SumasDocumento;
    constexpr int Total = formato::TotalDocumento;
    etiqueta(1, d.bruto, Sumas);
    etiqueta(2, d.dtos_lineales, Sumas);
    etiqueta(3, d.dto_pp, Sumas);
    etiqueta(4, d.neto, Sumas);
    etiqueta(5, d.base_imponible, Sumas);
    etiqueta(6, d.iva, Sumas);
    etiqueta(7, d.re, Sumas);
    etiqueta(8, d.total, Total);
    etiqueta(13, d.retencion, moneda);
    etiqueta(0, d.comision, moneda);
    t.total = d.total.redondeado(decimales_formato(Total));

    // One row per rate of the breakdown, its surcharge beside it; a 0 % rate with nothing on it
    // (a subtotal row's) only where the grid lists 0 % rows.
    const int tipo_cuota = perfil.cuotas_en_moneda ? moneda : TextoPlano;
    t.bases.reserve(d.tramos.size());
    for (const TramoImpuesto& tr : d.tramos) {
        if (tr.tipo_iva == 0 && tr.base.es_cero() && !perfil.tipo_cero_con_fila) continue;
        const std::size_t fila = t.bases.size();
        FilaBases b;
        b.base = celda_bases(fila, 0, como_tipo(tr.base_impresa, moneda), moneda);
        b.tipo = celda_bases(fila, 1, tr.tipo_iva, SinTipo);
        b.cuota = celda_bases(fila, 2, tr.cuota_iva.a_doble(), tipo_cuota);
        if (tr.tipo_re != 0) {
            b.tipo_re = celda_bases(fila, 3, tr.tipo_re, SinTipo);
            b.cuota_re = celda_bases(fila, 4, tr.cuota_re.a_doble(), tipo_cuota);
        }
        t.bases.push_back(std::move(b));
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

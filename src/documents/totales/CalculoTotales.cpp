#include "documents/totales/CalculoTotales.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/LineasAlbaran.h"
#include "documents/totales/MemoriaCalculos.h"

#include <QCoreApplication>
#include <QThread>

#include <array>
#include <optional>
#include <cmath>

namespace tarnex {

namespace {

// A number of a row: Null, a missing column (position -1) or text that is no number count as 0.
double valor_numero(const LecturaConsulta& rs, int pos) {
    const QVariant v = rs.valor(pos);
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return a_doble(v.toString());
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

QString texto(const LecturaConsulta& rs, int pos) {
    const QVariant v = rs.valor(pos);
    return v.isNull() ? QString() : v.toString();
}

double numero_campo(const LecturaConsulta& rs, const QString& campo) {
    return valor_numero(rs, rs.posicion(campo));
}

QString texto_campo(const LecturaConsulta& rs, const QString& campo) {
    return texto(rs, rs.posicion(campo));
}

// What the totals take of a document's header, read once.
struct Cabecera {
    double moneda = 0, descuento_pp = 0, gastos = 0, portes = 0, retencion = 0, comision = 0;
    QString aplicar_comision;
};

bool mismo_simple(double a, double b) {
    return static_cast<float>(a) == static_cast<float>(b);
}

// Adds an amount to the first slot of its rate, or takes the first free slot; a rate that finds
// neither is left out.
void anota_en_tramo(double tipos[], double cuotas[], double bases[], double tasa, double neto,
                    double libre) {
    for (int i = 1; i <= 5; ++i) {
        if (tipos[i] == tasa) {
            cuotas[i] += neto * tasa / 100;
            bases[i] += neto;
            return;
        }
        if (!mismo_simple(tipos[i], libre)) continue;
        tipos[i] = tasa;
        cuotas[i] = neto * tasa / 100;
        bases[i] = neto;
        return;
    }
}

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

// The lines are read forward, converting only the columns the sums take.
std::unique_ptr<LecturaConsulta> lineas_documento(const AmbitoEmpresa& ambito, const QString& tipo,
                                                  qint32 numero, bool& con_tipo_articulo) {
    const QString lineas = ambito.tabla(QStringLiteral("Lineas ") + tipo);
    if (con_tipo_articulo) {
        try {
            return std::make_unique<LecturaConsulta>(
                ambito.bd(),
                QStringLiteral("SELECT %3, A.[Tipo Articulo] AS [TipoArticuloLinea] FROM %1 AS L "
                               "LEFT JOIN %2 AS A ON A.[Referencia] = L.[Articulo] "
                               "WHERE L.[Numero] = ? ORDER BY L.[Linea]")
                    .arg(lineas, ambito.tabla(QStringLiteral("Articulos")), campos_linea(lineas, QStringLiteral("L."))),
                QVariantList{numero});
        } catch (const ErrorTarnex&) {
            // Articles without a type (or no articles table): every line counts as work.
            con_tipo_articulo = false;
        }
    }
    return std::make_unique<LecturaConsulta>(
        ambito.bd(),
        QStringLiteral("SELECT %2 FROM %1 WHERE [Numero] = ? ORDER BY [Linea]").arg(lineas, campos_linea(lineas, {})),
        QVariantList{numero});
}

// The breakdown being worked out: the program state's on the interface thread, where callers
// read it right after the call; a long run's worker keeps one of its own and never writes the
// interface's.
struct Desglose {
    using Tramos = std::array<double, 6>;
    Tramos& TablaTiposIVA;
    Tramos& TablaCuotasIVA;
    Tramos& TablaBasesIVA;
    Tramos& TablaTiposRE;
    Tramos& TablaCuotasRE;
    Tramos& TablaBasesRE;
};

Desglose desglose() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        EstadoPrograma& e = estado();
        e.MarcaTipoVacio = MarcaTipoVacio;
        return {e.TablaTiposIVA, e.TablaCuotasIVA, e.TablaBasesIVA, e.TablaTiposRE, e.TablaCuotasRE, e.TablaBasesRE};
    }
    thread_local std::array<double, 6> tipos_iva{}, cuotas_iva{}, bases_iva{}, tipos_re{}, cuotas_re{}, bases_re{};
    return {tipos_iva, cuotas_iva, bases_iva, tipos_re, cuotas_re, bases_re};
}

// es_linea_albaran on the text itself, without making a variant of it for every line.
bool referencia_albaran(QStringView articulo) {
    if (articulo.size() < 6) return false;
    const QStringView inicio = articulo.left(6);
    return inicio == QLatin1String("Albara") || inicio == QLatin1String("ALBARA");
}

void vacia_desglose(const Desglose& t) {
    for (int i = 1; i <= 5; ++i) {
        t.TablaTiposIVA[i] = MarcaTipoVacio;
        t.TablaCuotasIVA[i] = t.TablaBasesIVA[i] = 0;
        t.TablaTiposRE[i] = t.TablaCuotasRE[i] = t.TablaBasesRE[i] = 0;
    }
}

// One article line into the sums: `precio` already carries the waste levy of a sales line.
void suma_linea(const Desglose& t, int dec_moneda, TotalesDocumento& r, double cantidad, double precio,
                double descuento, double iva, double re, bool trabajo) {
    const double bruto = redondea(cantidad * precio, dec_moneda);
    // A zero discount rounds to itself: the rounding is skipped, not the product.
    const double dto = bruto * (descuento == 0 ? descuento : por_formato(descuento, formato::Descuento)) / 100;
    const double neto = bruto - dto;
    (trabajo ? r.SumaTrabajos : r.SumaMateriales) += neto;
    r.SumaBruto += bruto;
    r.DtosLineales += dto;
    if (iva != MarcaTipoVacio)
        anota_en_tramo(t.TablaTiposIVA.data(), t.TablaCuotasIVA.data(), t.TablaBasesIVA.data(), iva, neto,
                       MarcaTipoVacio);
    if (re != 0) anota_en_tramo(t.TablaTiposRE.data(), t.TablaCuotasRE.data(), t.TablaBasesRE.data(), re, neto, 0);
}

// A delivery note's reference line: the note's own sums (its taxes went into the slots).
void suma_albaran(TotalesDocumento& r, const TotalesDocumento& nota) {
    r.SumaTrabajos += nota.SumaTrabajos;
    r.SumaMateriales += nota.SumaMateriales;
    r.SumaBruto += nota.SumaBruto;
    r.DtosLineales += nota.DtosLineales;
    r.ImporteDtoPP += nota.ImporteDtoPP;
}

void calcula(qint32 numero, const QString& tipo, bool anidado, const AmbitoEmpresa& ambito,
             TotalesDocumento& r, const NotasEnMano* en_mano = nullptr);

// The header's part once every line is in: the early-payment discount, the rounded bases and
// quotas, expenses, carriage, withholding or the levy, and the commission.
void cierra(const Cabecera& cab, const Desglose& t, bool anidado, TotalesDocumento& r) {
    const EstadoPrograma& e = estado();
    const qint16 moneda = static_cast<qint16>(cab.moneda);
    const int dec_moneda = decimales_formato(moneda);
    const int dtd = e.DecTotalDocumento;
    const int eur = e.DecEuros;
    const double base_dto = r.SumaBruto - r.DtosLineales;
    if (r.ImporteDtoPP != 0) {
        if (base_dto != 0)
            r.PorcentajeDtoPP = por_formato(r.ImporteDtoPP * 100 / base_dto, formato::Descuento);
    } else {
        r.PorcentajeDtoPP = cab.descuento_pp;
        r.ImporteDtoPP = base_dto * r.PorcentajeDtoPP / 100;
    }
    r.SumaNeto = r.SumaBruto - r.DtosLineales - r.ImporteDtoPP;
    r.ImporteGastos = redondea(cab.gastos, dec_moneda);
    r.ImportePortes = redondea(cab.portes, dec_moneda);
    double bases_sin_redondear = 0;
    for (int i = 1; i <= 5 && !mismo_simple(t.TablaTiposIVA[i], MarcaTipoVacio); ++i) {
        double& base = t.TablaBasesIVA[i];
        if (!anidado) base = base - base * r.PorcentajeDtoPP / 100;
        t.TablaCuotasIVA[i] = redondea(base * t.TablaTiposIVA[i] / 100, dtd);
        bases_sin_redondear += base;
        r.BaseImponible += redondea(base, dtd);
        r.ImporteIVA += redondea(t.TablaCuotasIVA[i], dtd);
    }
    // The total adds the bases as the invoice shows them, each rounded: rounding their sum
    // instead left the total a cent away from bases plus taxes, and the journal entry unbalanced.
    const double imponible =
        r.SumaNeto - bases_sin_redondear + r.BaseImponible + r.ImporteGastos + r.ImportePortes;
    for (int i = 1; i <= 5 && t.TablaTiposRE[i] != 0; ++i) {
        double& base = t.TablaBasesRE[i];
        if (!anidado) base = redondea(base - base * r.PorcentajeDtoPP / 100, dtd);
        t.TablaCuotasRE[i] = redondea(base * t.TablaTiposRE[i] / 100, dtd);
        r.ImporteRE += t.TablaCuotasRE[i];
    }

    const double retencion = cab.retencion;
    r.RetencionCabecera = retencion;
    r.Sigaus = ajuste_calculos(QStringLiteral("Opciones"), QStringLiteral("Sigaus")) == QLatin1String("Si");
    if (r.Sigaus) {
        // The header's Retencion holds the SIGAUS levy, an amount.
        r.Total = imponible + r.ImporteIVA + r.ImporteRE + retencion;
    } else {
        double retenido = 0;
        if (retencion != 0)
            retenido = por_formato(por_formato(retencion, formato::Descuento) * r.SumaNeto / 100,
                                   e.MonedaPrincipal);
        r.Total = redondea(imponible, eur) + redondea(r.ImporteIVA, eur) +
                  redondea(r.ImporteRE, eur) - retenido;
        // The debug message reads its setting again; the total is only formatted when it shows.
        if (ajuste_calculos(QStringLiteral("Opciones"), QStringLiteral("Debug")) == QLatin1String("1"))
            mensaje_debug(formatea(r.Total));
    }
    r.MonedaDocumento = moneda;
    const double base_comision =
        cab.aplicar_comision == QLatin1String("Total")
            ? r.Total
            : r.BaseImponible;
    r.ImporteComision =
        redondea(cab.comision * base_comision / 100, dec_moneda);
}

// The header's values of a note in hand, as calcula reads them from the stored row.
Cabecera cabecera_en_mano(const NotaEnMano& m) {
    Cabecera cab;
    cab.moneda = m.cabecera.moneda;
    cab.descuento_pp = m.cabecera.descuento_pp;
    cab.gastos = m.cabecera.gastos;
    cab.portes = m.cabecera.portes;
    cab.retencion = m.cabecera.retencion;
    cab.aplicar_comision = m.cabecera.aplicar_comision;
    cab.comision = m.cabecera.comision;
    return cab;
}

// A reference line's note as its holder gives it: the same sums and roundings as calcula
// nested on the stored note.
void calcula_en_mano(const NotaEnMano& m, const QString& tipo, TotalesDocumento& r) {
    const Desglose t = desglose();
    if (!es_tipo_documento(tipo)) return;
    const Cabecera cab = cabecera_en_mano(m);
    const int dec_moneda = decimales_formato(static_cast<qint16>(cab.moneda));
    const bool venta = tipo.contains(QLatin1String("Venta"), Qt::CaseInsensitive);
    for (const LineaTotales& l : m.lineas)
        suma_linea(t, dec_moneda, r, l.cantidad, l.precio + (venta ? l.residuo : 0.0), l.descuento, l.iva, l.re,
                   l.trabajo);
    cierra(cab, t, true, r);
}

void calcula(qint32 numero, const QString& tipo, bool anidado, const AmbitoEmpresa& ambito,
             TotalesDocumento& r, const NotasEnMano* en_mano) {
    const Desglose t = desglose();
    if (!anidado) vacia_desglose(t);
    if (!es_tipo_documento(tipo)) return;

    Cabecera cab;
    try {
        const QString cabecera = ambito.tabla(QStringLiteral("Cabecera ") + tipo);
        LecturaConsulta rs(ambito.bd(),
                           QStringLiteral("SELECT %2 FROM %1 WHERE [Numero] = ?")
                               .arg(cabecera, seleccion(cabecera, {}, {"Moneda", "Descuento PP", "Gastos", "Portes",
                                                                       "Retencion", "Aplicar Comision", "Comision"})),
                           {numero});
        if (!rs.siguiente()) return;
        cab.moneda = numero_campo(rs, QStringLiteral("Moneda"));
        cab.descuento_pp = numero_campo(rs, QStringLiteral("Descuento PP"));
        cab.gastos = numero_campo(rs, QStringLiteral("Gastos"));
        cab.portes = numero_campo(rs, QStringLiteral("Portes"));
        cab.retencion = numero_campo(rs, QStringLiteral("Retencion"));
        cab.aplicar_comision = texto_campo(rs, QStringLiteral("Aplicar Comision"));
        cab.comision = numero_campo(rs, QStringLiteral("Comision"));
    } catch (const ErrorTarnex&) {
        return;
    }
    const int dec_moneda = decimales_formato(static_cast<qint16>(cab.moneda));

    const bool venta = tipo.contains(QLatin1String("Venta"), Qt::CaseInsensitive);
    const bool asistencia = tipo == QLatin1String("Partes de Asistencia");
    bool con_tipo_articulo = !asistencia;
    try {
        auto lin = lineas_documento(ambito, tipo, numero, con_tipo_articulo);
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
        while (lin->siguiente()) {
            const QString articulo = texto(*lin, pArticulo);
            if (referencia_albaran(articulo)) {
                TotalesDocumento nota;
                const qint32 n = numero_de_linea_albaran(articulo);
                if (const NotaEnMano* m = en_mano && *en_mano ? (*en_mano)(n) : nullptr)
                    calcula_en_mano(*m, albaran, nota);
                else
                    calcula(n, albaran, true, ambito, nota);
                suma_albaran(r, nota);
                continue;
            }
            const QString clase = texto(*lin, pTipo);
            const bool trabajo = asistencia ? clase == QLatin1String("Trabajo")
                                            : clase != QLatin1String("Material");
            suma_linea(t, dec_moneda, r, valor_numero(*lin, pCantidad),
                       valor_numero(*lin, pPrecio) + valor_numero(*lin, pResiduos),
                       valor_numero(*lin, pDescuento), valor_numero(*lin, pIva), valor_numero(*lin, pRe), trabajo);
        }
    } catch (const ErrorTarnex&) {
        // The lines read so far stand.
    }
    cierra(cab, t, anidado, r);
}

// A document's lines added up into `r` and the tax slots: a reference line adds its note's totals,
// taken from `notas` when the note is in hand, else read as stored (every such note under one
// shared lock). A note that cannot be read adds nothing; the lines summed so far stand.
void suma_lineas(const QString& tipo, const std::vector<LineaTotales>& lineas,
                 const NotasEnMano& notas, const Cabecera& cab, const Desglose& t,
                 TotalesDocumento& r) {
    const int dec_moneda = decimales_formato(static_cast<qint16>(cab.moneda));
    const bool venta = tipo.contains(QLatin1String("Venta"), Qt::CaseInsensitive);
    const QString albaran = tipo_albaran_de(tipo);
    try {
        std::optional<AmbitoEmpresa> ambito;
        std::optional<TransaccionLectura> lectura;
        for (const LineaTotales& l : lineas) {
            if (referencia_albaran(l.articulo)) {
                TotalesDocumento nota;
                const qint32 n = numero_de_linea_albaran(l.articulo.toString());
                if (const NotaEnMano* m = notas ? notas(n) : nullptr) {
                    calcula_en_mano(*m, albaran, nota);
                } else {
                    if (!ambito) {
                        ambito.emplace();
                        lectura.emplace(ambito->bd());
                    }
                    calcula(n, albaran, true, *ambito, nota);
                }
                suma_albaran(r, nota);
                continue;
            }
            suma_linea(t, dec_moneda, r, l.cantidad, l.precio + (venta ? l.residuo : 0.0),
                       l.descuento, l.iva, l.re, l.trabajo);
        }
    } catch (const std::exception&) {
    }
}

TotalesDocumento con_desglose(TotalesDocumento r) {
    const Desglose t = desglose();
    for (int i = 1; i <= 5; ++i) {
        r.TiposIVA[i] = t.TablaTiposIVA[i];
        r.CuotasIVA[i] = t.TablaCuotasIVA[i];
        r.BasesIVA[i] = t.TablaBasesIVA[i];
        r.TiposRE[i] = t.TablaTiposRE[i];
        r.CuotasRE[i] = t.TablaCuotasRE[i];
        r.BasesRE[i] = t.TablaBasesRE[i];
    }
    return r;
}

}  // namespace

bool es_tipo_documento(const QString& tipo) {
    return clase_documento(tipo) != nullptr;
}

QString tipo_albaran_de(const QString& tipo) {
    using namespace documentos;
    if (tipo == FacturasVenta || tipo == NotasVenta || tipo == RectificativasVenta || tipo == Periodicas)
        return AlbaranesVenta;
    return AlbaranesCompra;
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
    try {
        // The header and the lines (and the notes they name) under one shared lock.
        const TransaccionLectura lectura(ambito.bd());
        calcula(numero, tipo, anidado, ambito, r);
    } catch (const std::exception&) {
        // What was computed stands; the engine never reports.
    }
    return con_desglose(r);
}

TotalesDocumento calcula_totales_documento(qint32 numero, const QString& tipo, const AmbitoEmpresa& ambito,
                                           const NotasEnMano& notas) {
    TotalesDocumento r;
    try {
        const TransaccionLectura lectura(ambito.bd());
        calcula(numero, tipo, false, ambito, r, &notas);
    } catch (const std::exception&) {
        // What was computed stands; the engine never reports.
    }
    return con_desglose(r);
}

TotalesDocumento calcula_totales_documento(const QString& tipo, const NotaEnMano& d, const NotasEnMano& notas) {
    TotalesDocumento r;
    const Desglose t = desglose();
    vacia_desglose(t);
    if (!es_tipo_documento(tipo)) return con_desglose(r);
    const Cabecera cab = cabecera_en_mano(d);
    suma_lineas(tipo, d.lineas, notas, cab, t, r);
    cierra(cab, t, false, r);
    return con_desglose(r);
}

TotalesDocumento calcula_totales_documento(const CabeceraTotales& d, const std::vector<LineaTotales>& lineas) {
    TotalesDocumento r;
    const Desglose t = desglose();
    vacia_desglose(t);
    if (!es_tipo_documento(d.tipo)) return con_desglose(r);
    const QString& tipo = d.tipo;
    Cabecera cab;
    cab.moneda = d.moneda != 0 ? d.moneda : estado().MonedaPrincipal;
    cab.descuento_pp = d.descuento_pp;
    cab.gastos = d.gastos;
    cab.portes = d.portes;
    cab.retencion = d.retencion;
    cab.aplicar_comision = d.aplicar_comision;
    cab.comision = d.comision;
    suma_lineas(tipo, lineas, {}, cab, t, r);
    cierra(cab, t, false, r);
    return con_desglose(r);
}

TotalesDocumento calcula_totales_documento(qint32 numero, const QString& tipo, bool anidado) {
    try {
        const AmbitoEmpresa ambito;
        return calcula_totales_documento(numero, tipo, anidado, ambito);
    } catch (const std::exception&) {
        return {};
    }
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
    for (int i = 1; i <= 5; ++i)
        if (t.TiposIVA[i] != MarcaTipoVacio) tipos << t.TiposIVA[i];
    return seria_sexto_tipo_iva(tipos, iva);
}

}  // namespace tarnex

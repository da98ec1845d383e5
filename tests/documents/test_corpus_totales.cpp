#include "EmpresaDocumentos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "documents/modelo/Documento.h"
#include "documents/modelo/TotalesModelo.h"
#include "core/text/Formato.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"

#include <random>

namespace tarnex::pruebas {
namespace {

// Exact decimal arithmetic for the check: every value an integer count of 10^-e euros.
using I = __int128;

I p10(int e) {
    I r = 1;
    while (e-- > 0) r *= 10;
    return r;
}

// x (10^-de) to 10^-da, half away from zero.
I redondea_a(I x, int de, int da) {
    if (de <= da) return x * p10(da - de);
    const I d = p10(de - da);
    const I q = (x < 0 ? -x : x);
    const I r = (q + d / 2) / d;
    return x < 0 ? -r : r;
}

// x (10^-de) in 10^-da units without rounding (da >= de).
I escala(I x, int de, int da) {
    return x * p10(da - de);
}

long long a_unidades(double v, int e) {
    return std::llround(redondea(v, e) * static_cast<double>(p10(e)));
}

struct LineaC {
    int cantidad;    // 10^-2
    int precio;      // 10^-4
    int residuos;    // 10^-2
    int descuento;   // 10^-1 percent
    int iva;         // 10^-1 percent
    int re;          // 10^-1 percent
};

struct Esperado {
    I bruto;      // cents
    I imponible;  // cents
    I iva, re, total, comision;  // cents
    I neto;       // 10^-7, rounded
};

// `dec` is the decimals of the document's currency: its lines' grosses, expenses, carriage and
// commission round to them (pesetas whole, euros to the cent).
Esperado calcula_exacto(const std::vector<LineaC>& lineas, int pp /*10^-1 %*/, int gastos,
                        int portes /*cents*/, int retencion /*%*/, int comision /*10^-1 %*/,
                        bool sobre_total, int dec = 2) {
    gastos = static_cast<int>(escala(redondea_a(gastos, 2, dec), dec, 2));
    portes = static_cast<int>(escala(redondea_a(portes, 2, dec), dec, 2));
    // Line net in 10^-5 (cents x 10^-3 fraction); bases likewise. One entry per pair of VAT and
    // surcharge rates, as many as the lines give; a line without VAT makes none.
    I bruto = 0, dtos = 0;  // cents, 10^-5
    struct Tramo {
        int iva, re;
        I base;
    };
    std::vector<Tramo> tramos;
    for (const LineaC& l : lineas) {
        const I precio = l.precio + I(l.residuos) * 100;                          // 10^-4
        const I g = escala(redondea_a(I(l.cantidad) * precio, 6, dec), dec, 2);   // cents
        const I d = g * l.descuento;                                               // 10^-5
        const I neto = escala(g, 2, 5) - d;                                        // 10^-5
        bruto += g;
        dtos += d;
        if (l.iva == 8880) continue;
        bool hay = false;
        for (Tramo& t : tramos)
            if (t.iva == l.iva && t.re == l.re) {
                t.base += neto;
                hay = true;
                break;
            }
        if (!hay) tramos.push_back({l.iva, l.re, neto});
    }
    Esperado r{};
    r.bruto = bruto;
    const I base_dto = escala(bruto, 2, 5) - dtos;                                 // 10^-5
    const I importe_pp = base_dto * pp;                                            // 10^-8
    const I neto = escala(base_dto, 5, 8) - importe_pp;                            // 10^-8
    r.neto = redondea_a(neto, 8, 7);
    I bases = 0;                                                                   // 10^-8
    for (const Tramo& t : tramos) {
        const I b = escala(t.base, 5, 8) - t.base * pp;                            // 10^-8
        bases += b;
        const I impresa = redondea_a(b, 8, 2);                                     // cents
        r.imponible += impresa;
        r.iva += redondea_a(b * t.iva, 11, 2);
        if (t.re != 0) r.re += redondea_a(impresa * t.re, 5, 2);
    }
    // The withholding in the document's own currency, as its lines' grosses.
    const I retenido = escala(redondea_a(neto * retencion, 10, dec), dec, 2);
    // The total is the parts as printed, each rounded once (the bases, what is outside them),
    // plus the taxes.
    r.total = redondea_a(neto - bases, 8, 2) + r.imponible + gastos + portes + r.iva + r.re - retenido;
    const I base_com = sobre_total ? r.total : r.imponible;
    r.comision = escala(redondea_a(base_com * comision, 5, dec), dec, 2);
    return r;
}

class CorpusTotales : public PruebaDocumentos {};

TEST_F(CorpusTotales, RandomInvoicesMatchAnExactComputation) {
    std::mt19937 azar(20260615);
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    const int tasas_iva[] = {210, 100, 40, 0, 8880, 55, 120};
    const int tasas_re[] = {52, 14, 5, 0};
    const int descuentos[] = {0, 0, 50, 75, 100, 125, 333};
    const int pps[] = {0, 0, 10, 20, 25, 30};
    const int retenciones[] = {0, 0, 1, 7, 15, 19};
    const int N = qEnvironmentVariableIntValue("CORPUS_N") ? qEnvironmentVariableIntValue("CORPUS_N") : 300;
    std::vector<std::vector<LineaC>> lineas(N);
    std::vector<std::array<int, 6>> cab(N);
    // One invoice in seven is kept in pesetas (whole units), the company's other currency.
    const auto moneda = [](int n) { return n % 7 == 3 ? 1 : 2; };
    BaseDatos& b = bd();
    // The lines carry their idLin: left to the table's counter, each insert reads the whole
    // table for its maximum and the corpus takes quadratic time to write.
    qint32 id_linea = 0;
    {
        Transaccion tr(b);
        for (int n = 0; n < N; ++n) {
            const int nl = entre(1, 100);
            const int com = entre(0, 100);
            cab[n] = {pps[entre(0, 5)], entre(0, 5000), entre(0, 3000), retenciones[entre(0, 5)], com,
                      entre(0, 1)};
            b.Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Moneda], "
                                     "[Descuento PP], [Gastos], [Portes], [Retencion], [Comision], "
                                     "[Aplicar Comision]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {n + 1, moneda(n), cab[n][0] / 10.0, cab[n][1] / 100.0, cab[n][2] / 100.0, cab[n][3],
                       cab[n][4] / 10.0, cab[n][5] ? QStringLiteral("Total") : QStringLiteral("Base")});
            // One statement per invoice for all its lines.
            QStringList filas;
            QVariantList valores;
            for (int i = 0; i < nl; ++i) {
                LineaC l;
                l.cantidad = entre(-200, 2000);
                l.iva = tasas_iva[entre(0, 6)];
                if (entre(0, 1)) {
                    l.precio = entre(0, 5000000);
                } else {
                    // A price taken from one with tax, to four decimals.
                    const double con_iva = entre(1, 60000) / 100.0;
                    const double tasa = l.iva == 8880 ? 0 : l.iva / 1000.0;
                    l.precio = static_cast<int>(std::llround(con_iva / (1 + tasa) * 10000));
                }
                l.residuos = entre(0, 3) == 0 ? entre(1, 50) : 0;
                l.descuento = descuentos[entre(0, 6)];
                l.re = tasas_re[entre(0, 3)];
                lineas[n].push_back(l);
                filas << QStringLiteral("(?, ?, ?, 'X', ?, ?, ?, ?, ?, ?)");
                valores << n + 1 << i + 1 << ++id_linea << l.cantidad / 100.0 << l.precio / 10000.0
                        << l.residuos / 100.0 << l.descuento / 10.0 << l.iva / 10.0 << l.re / 10.0;
            }
            b.Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], "
                                     "[idLin], [Articulo], [Cantidad], [Precio], [pResiduos], [Descuento], "
                                     "[IVA], [RE]) VALUES ") + filas.join(QLatin1Char(',')),
                      valores);
        }
        tr.confirma();
    }
    // The same invoice as the document model holds it, totalled over its lines: the same figures
    // and the same breakdown as the stored one, bit for bit.
    const auto cargado = [&](int n) {
        Documento d(*clase_documento(QStringLiteral("Facturas de Venta")));
        d.moneda = moneda(n);
        d.descuento_pp = cab[n][0] / 10.0;
        d.gastos = cab[n][1] / 100.0;
        d.portes = cab[n][2] / 100.0;
        d.retencion = cab[n][3];
        d.comision = cab[n][4] / 10.0;
        d.aplicar_comision = cab[n][5] ? QStringLiteral("Total") : QStringLiteral("Base");
        for (const LineaC& c : lineas[n]) {
            LineaDocumento l;
            l.articulo = QStringLiteral("X");
            l.cantidad = c.cantidad / 100.0;
            l.precio = c.precio / 10000.0;
            l.residuo = c.residuos / 100.0;
            l.descuento = c.descuento / 10.0;
            l.iva = c.iva / 10.0;
            l.re = c.re / 10.0;
            d.lineas.push_back(l);
        }
        return d;
    };
    const auto mismas = [](const TotalesDocumento& a, const TotalesDocumento& b) {
        const double ca[] = {a.SumaBruto, a.DtosLineales, a.PorcentajeDtoPP, a.ImporteDtoPP, a.SumaNeto,
                             a.BaseImponible, a.ImporteGastos, a.ImportePortes, a.Total, a.ImporteComision,
                             a.ImporteIVA, a.ImporteRE, a.SumaTrabajos, a.SumaMateriales};
        const double cb[] = {b.SumaBruto, b.DtosLineales, b.PorcentajeDtoPP, b.ImporteDtoPP, b.SumaNeto,
                             b.BaseImponible, b.ImporteGastos, b.ImportePortes, b.Total, b.ImporteComision,
                             b.ImporteIVA, b.ImporteRE, b.SumaTrabajos, b.SumaMateriales};
        for (std::size_t i = 0; i < std::size(ca); ++i)
            if (ca[i] != cb[i]) return false;
        for (int i = 1; i <= 5; ++i)
            if (a.TiposIVA[i] != b.TiposIVA[i] || a.BasesIVA[i] != b.BasesIVA[i] || a.CuotasIVA[i] != b.CuotasIVA[i] ||
                a.TiposRE[i] != b.TiposRE[i] || a.BasesRE[i] != b.BasesRE[i] || a.CuotasRE[i] != b.CuotasRE[i])
                return false;
        return a.MonedaDocumento == b.MonedaDocumento;
    };
    int fallos = 0;
    for (int n = 0; n < N && fallos < 10; ++n) {
        const Esperado e = calcula_exacto(lineas[n], cab[n][0], cab[n][1], cab[n][2], cab[n][3],
                                          cab[n][4], cab[n][5], moneda(n) == 1 ? 0 : 2);
        const TotalesDocumento t = calcula_totales_documento(n + 1, "Facturas de Venta");
        if (!mismas(calcula_totales_documento(cargado(n)), t)) {
            ++fallos;
            ADD_FAILURE() << "factura " << n + 1 << ": the loaded document's totals differ from the stored one's";
        }
        const bool bien = a_unidades(t.SumaBruto, 2) == e.bruto &&
                          a_unidades(t.SumaNeto, 7) == e.neto &&
                          a_unidades(t.BaseImponible, 2) == e.imponible &&
                          a_unidades(t.ImporteIVA, 2) == e.iva && a_unidades(t.ImporteRE, 2) == e.re &&
                          a_unidades(t.Total, 2) == e.total &&
                          a_unidades(t.ImporteComision, 2) == e.comision;
        // The named totals in the document's own currency are the same figures.
        const auto nombrado = [&](const char* nombre) {
            return importe_nombrado_documento(t, QString::fromLatin1(nombre)).unidades(2);
        };
        const bool nombrados = nombrado("Base Imponible") == e.imponible && nombrado("Importe IVA") == e.iva &&
                               nombrado("Importe RE") == e.re && nombrado("Total") == e.total;
        if (!nombrados) {
            ++fallos;
            ADD_FAILURE() << "factura " << n + 1 << " (moneda " << moneda(n) << "): named totals base "
                          << nombrado("Base Imponible") << "/" << static_cast<long long>(e.imponible) << " iva "
                          << nombrado("Importe IVA") << "/" << static_cast<long long>(e.iva) << " total "
                          << nombrado("Total") << "/" << static_cast<long long>(e.total);
        }
        if (!bien) {
            ++fallos;
            ADD_FAILURE() << "factura " << n + 1 << ": total " << t.Total << " esperado "
                          << static_cast<long long>(e.total) << " iva " << t.ImporteIVA << "/"
                          << static_cast<long long>(e.iva) << " re " << t.ImporteRE << "/"
                          << static_cast<long long>(e.re) << " neto " << t.SumaNeto << "/"
                          << static_cast<long long>(e.neto) << " com " << t.ImporteComision << "/"
                          << static_cast<long long>(e.comision);
        }
    }
    EXPECT_EQ(fallos, 0);
}

}  // namespace
}  // namespace tarnex::pruebas

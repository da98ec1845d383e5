// The exact breakdown of the totals engine: rates with their own surcharge, discounts and
// withholding adding up as the document prints them, and an engine that reports what it cannot
// compute instead of totalling short.

#include "EmpresaDocumentos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/text/FormatoImporte.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/EscritorVentas.h"

#include <random>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

Importe I(qint64 unidades, int decimales) { return Importe::de_unidades(unidades, decimales); }

class Desglose : public PruebaDocumentos {
protected:
    TotalesDocumento totales(qint32 n) { return calcula_totales_documento(n, "Facturas de Venta"); }
};

// What must hold inside every breakdown, whatever the document: the lines add up through the
// per-line routine, each rate's base and taxes are its own rounding, the total is the printed
// bases plus taxes (two decimals everywhere in this company).
void comprueba_cuadre(const TotalesDocumento& t, const CabeceraTotales& c, const std::vector<LineaTotales>& lineas) {
    Importe bruto, dtos, sin_iva;
    for (const LineaTotales& l : lineas) {
        const ImportesLinea x = importes_linea(l.cantidad, l.precio + l.residuo, l.descuento, 2);
        EXPECT_EQ(x.bruto - x.descuento, x.neto);
        bruto += x.bruto;
        dtos += x.descuento;
        if (l.iva == MarcaTipoVacio) sin_iva += x.neto;
    }
    EXPECT_EQ(t.bruto, bruto);
    EXPECT_EQ(t.dtos_lineales, dtos);
    EXPECT_EQ(t.neto, t.bruto - t.dtos_lineales - t.dto_pp);
    Importe bases, impresas, iva, re;
    for (const TramoImpuesto& x : t.tramos) {
        EXPECT_EQ(x.base_impresa, x.base.redondeado(2));
        EXPECT_EQ(x.cuota_iva, x.base.porcentaje(a_tasa(x.tipo_iva), 2));
        EXPECT_EQ(x.base_re, x.tipo_re == 0 ? Importe() : x.base_impresa);
        EXPECT_EQ(x.cuota_re, x.base_re.porcentaje(a_tasa(x.tipo_re), 2));
        bases += x.base;
        impresas += x.base_impresa;
        iva += x.cuota_iva;
        re += x.cuota_re;
    }
    // The lines without VAT are the only part of the net outside the rates.
    EXPECT_EQ(t.neto - bases, sin_iva - sin_iva.porcentaje(t.tasa_dto_pp));
    EXPECT_EQ(t.base_imponible, impresas);
    EXPECT_EQ(t.iva, iva);
    EXPECT_EQ(t.re, re);
    EXPECT_EQ(t.retencion, t.neto.porcentaje(a_tasa(c.retencion), 2));
    EXPECT_EQ(t.total, (t.neto - bases + impresas + t.gastos + t.portes).redondeado(2) + iva + re - t.retencion);
    EXPECT_EQ(t.Total, t.total.a_doble());
    EXPECT_EQ(total_mostrado(t), t.total);
}

// The invoice a public body could not be sent: two rates, a 10 % line discount on each.
TEST_F(Desglose, TwoRatesWithALineDiscountAddUpAsPrinted) {
    documento("Facturas de Venta", 1, {}, {{"A", 1, 1.25, 10, 21, 0}, {"B", 1, 1.25, 10, 10, 0}});
    const TotalesDocumento t = totales(1);
    ASSERT_EQ(t.tramos.size(), 2u);
    EXPECT_EQ(t.neto, I(225, 2));
    EXPECT_EQ(t.tramos[0].base, I(1125, 3));
    EXPECT_EQ(t.tramos[0].base_impresa, I(113, 2));
    EXPECT_EQ(t.tramos[0].cuota_iva, I(24, 2));
    EXPECT_EQ(t.tramos[1].cuota_iva, I(11, 2));
    EXPECT_EQ(t.base_imponible, I(226, 2));
    EXPECT_EQ(t.total, I(261, 2));
    EXPECT_EQ(t.base_imponible + t.iva, t.total);
    const AmbitoEmpresa ambito;
    EXPECT_EQ(total_documento(1, "Facturas de Venta", ambito, "Total", true), "2,61");
    EXPECT_EQ(importe_documento(1, "Facturas de Venta", ambito, "Base Imponible"), I(226, 2));
}

// The surcharge goes with the VAT rate of the same lines, not with the slot of the same number:
// a first line at 0 % used to take the first surcharge beside it.
TEST_F(Desglose, EachSurchargeStaysBesideTheVatRateOfItsLines) {
    documento("Facturas de Venta", 1, {},
              {{"E", 1, 40, 0, 0, 0},
               {"A", 1, 100, 0, 10, 1.4},
               {"B", 2, 50, 0, 21, 5.2},
               {"C", 1, 10, 0, 21, 0},
               {"D", 1, 25, 0, 4, 0.5},
               {"B", 1, 100, 0, 21, 5.2}});
    const TotalesDocumento t = totales(1);
    struct Esperado {
        double iva, re;
        Importe base, cuota, cuota_re;
    };
    const Esperado esperado[] = {{0, 0, I(40, 0), Importe(), Importe()},
                                 {10, 1.4, I(100, 0), I(10, 0), I(14, 1)},
                                 {21, 5.2, I(200, 0), I(42, 0), I(104, 1)},
                                 {21, 0, I(10, 0), I(21, 1), Importe()},
                                 {4, 0.5, I(25, 0), I(1, 0), I(13, 2)}};
    ASSERT_EQ(t.tramos.size(), std::size(esperado));
    for (std::size_t i = 0; i < std::size(esperado); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.tramos[i].tipo_iva, esperado[i].iva);
        EXPECT_EQ(t.tramos[i].tipo_re, esperado[i].re);
        EXPECT_EQ(t.tramos[i].base_impresa, esperado[i].base);
        EXPECT_EQ(t.tramos[i].cuota_iva, esperado[i].cuota);
        EXPECT_EQ(t.tramos[i].cuota_re, esperado[i].cuota_re);
    }
    // The old per-slot tables still give one slot per VAT rate, the 21 % taxes summed.
    EXPECT_EQ(t.TiposIVA[3], 21);
    EXPECT_DOUBLE_EQ(t.CuotasIVA[3], 44.1);
    EXPECT_EQ(t.TiposIVA[5], MarcaTipoVacio);
    EXPECT_EQ(t.total, I(375, 0) + I(551, 1) + I(1193, 2));
}

// Line and prompt-payment discounts, expenses, carriage and a withholding: the rounding happens
// once per figure, on the exact amount.
TEST_F(Desglose, DiscountsWithholdingExpensesAndCarriage) {
    documento("Facturas de Venta", 1,
              V{{"Descuento PP", 2}, {"Gastos", 12.30}, {"Portes", 7.70}, {"Retencion", 15}},
              {{"A1", 3, 10.004, 10, 21, 5.2},
               {"A2", 2, 45.50, 0, 10, 1.4, V{{"pResiduos", 0.25}}},
               {"A3", 1, 200, 5, 21, 5.2},
               {"A4", 4, 2.499, 0, 4, 0.5}});
    const TotalesDocumento t = totales(1);
    EXPECT_EQ(t.bruto, I(33151, 2));
    EXPECT_EQ(t.dtos_lineales, I(13001, 3));
    EXPECT_EQ(t.dto_pp, I(637018, 5));
    EXPECT_EQ(t.neto, I(31213882, 5));
    ASSERT_EQ(t.tramos.size(), 3u);
    EXPECT_EQ(t.tramos[0].base, I(21266882, 5));
    EXPECT_EQ(t.tramos[0].cuota_re, I(1106, 2));
    EXPECT_EQ(t.base_imponible, I(31214, 2));
    EXPECT_EQ(t.retencion, I(4682, 2));
    // Expenses and carriage carry no VAT; the withholding is on the net alone.
    EXPECT_EQ(t.total, I(31214, 2) + I(5402, 2) + I(1237, 2) + I(20, 0) - I(4682, 2));
    EXPECT_EQ(t.total, I(35171, 2));
    CabeceraTotales c;
    c.retencion = 15;
    EXPECT_EQ(t.retencion, t.neto.porcentaje(a_tasa(c.retencion), 2));
}

// A seeded run of documents of every shape, totalled from the lines in hand: each adds up inside
// itself to the cent.
TEST_F(Desglose, RandomDocumentsAddUpInsideThemselves) {
    std::mt19937 azar(20261231);
    const auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    const double tipos[][2] = {{21, 5.2}, {10, 1.4}, {4, 0.5}, {0, 0}, {888, 0}};
    for (int n = 0; n < 400; ++n) {
        SCOPED_TRACE(n);
        CabeceraTotales c;
        c.tipo = QStringLiteral("Facturas de Venta");
        c.moneda = 2;
        c.descuento_pp = entre(0, 3) == 0 ? entre(1, 500) / 100.0 : 0;
        c.gastos = entre(0, 2) == 0 ? entre(0, 5000) / 100.0 : 0;
        c.portes = entre(0, 2) == 0 ? entre(0, 3000) / 100.0 : 0;
        c.retencion = entre(0, 3) == 0 ? (entre(0, 1) ? 15 : 7) : 0;
        const bool recargo = entre(0, 2) == 0;
        const int signo = entre(0, 5) == 0 ? -1 : 1;
        std::vector<LineaTotales> lineas(static_cast<std::size_t>(entre(1, 12)));
        for (LineaTotales& l : lineas) {
            const auto& tipo = tipos[entre(0, entre(0, 6) == 0 ? 4 : 3)];
            l.cantidad = signo * entre(1, 4000) / (entre(0, 1) ? 1.0 : 1000.0);
            l.precio = entre(1, 2000000) / 1000.0;
            l.descuento = entre(0, 2) == 0 ? entre(1, 5000) / 100.0 : 0;
            l.iva = tipo[0];
            l.re = recargo ? tipo[1] : 0;
        }
        const TotalesDocumento t = calcula_totales_documento(c, lineas);
        comprueba_cuadre(t, c, lineas);
    }
}

// The figures a list of pending notes takes at once are those each name gives, in either currency
// of the document and whichever the main one is (none of the two gives nothing).
TEST_F(Desglose, AListsFiguresAreThoseOfTheirNames) {
    std::mt19937 azar(7);
    const auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    EstadoPrograma& e = estado();
    const qint16 principal = e.MonedaPrincipal;
    const double relacion = e.RelacionMonedas;
    e.RelacionMonedas = 166.386;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        e.MonedaPrincipal = static_cast<qint16>(n % 3);
        CabeceraTotales c;
        c.tipo = QStringLiteral("Albaranes de Venta");
        c.moneda = entre(1, 2);
        c.gastos = entre(0, 1) ? entre(0, 5000) / 100.0 : 0;
        c.portes = entre(0, 1) ? entre(0, 3000) / 100.0 : 0;
        c.retencion = entre(0, 3) == 0 ? 15 : 0;
        std::vector<LineaTotales> lineas(static_cast<std::size_t>(entre(0, 6)));
        for (LineaTotales& l : lineas) {
            l.cantidad = entre(-5, 400) / (entre(0, 1) ? 1.0 : 1000.0);
            l.precio = entre(1, 2000000) / (c.moneda == 1 ? 1.0 : 1000.0);
            l.iva = entre(0, 1) ? 21 : 10;
            l.re = entre(0, 2) == 0 ? 5.2 : 0;
        }
        const TotalesDocumento t = calcula_totales_documento(c, lineas);
        const ImportesLista x = importes_lista(t);
        EXPECT_EQ(x.suma_neto, importe_nombrado(t, "Suma Neto", false));
        EXPECT_EQ(x.base, importe_nombrado(t, "Base Imponible", false));
        EXPECT_EQ(x.iva, importe_nombrado(t, "Importe IVA", false));
        EXPECT_EQ(x.re, importe_nombrado(t, "Importe RE", false));
        EXPECT_EQ(x.gastos, importe_nombrado(t, "Gastos", false));
        EXPECT_EQ(x.portes, importe_nombrado(t, "Portes", false));
        EXPECT_EQ(x.total, total_mostrado(t));
    }
    e.MonedaPrincipal = principal;
    e.RelacionMonedas = relacion;
}

// A row the engine cannot read: the totals are refused, never a short figure in their place, and
// nothing is issued on them.
TEST_F(Desglose, ADamagedLineIsReportedAndTheInvoiceIsNotIssued) {
    prepara_servicio();
    maestros_servicio(bd());
    documento("Facturas de Venta", 2600001, V{{"Fecha", QDate(2026, 3, 20)}, {"Cliente", 7}},
              {{"A", 1, 100, 0, 21, 0}, {"A", 2, 50, 0, 21, 0}});
    bd().Execute("UPDATE [Lineas Facturas de Venta] SET [Cantidad] = 'dos' WHERE [Numero] = 2600001 AND [Linea] = 2");
    try {
        (void)totales(2600001);
        ADD_FAILURE() << "the engine totalled a damaged row";
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), errores::ConversionNoValida);
        EXPECT_EQ(e.descripcion(), "No coinciden los tipos");
    }
    const AmbitoEmpresa ambito;
    EXPECT_THROW((void)total_documento(2600001, "Facturas de Venta", ambito, "Total", true), ErrorTarnex);
    EXPECT_THROW((void)importe_documento(2600001, "Facturas de Venta", ambito, "Total"), ErrorTarnex);

    const ClaseDocumento& clase = *clase_documento("Facturas de Venta");
    EXPECT_THROW((void)ServicioDocumentos::emite(bd(), escritor_ventas(), clase, 2600001, "A"), ErrorTarnex);
    EXPECT_EQ(bd().valor_consulta("SELECT COALESCE([NumeroE], 0) FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600001")
                  .toInt(),
              0);
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Historico_Cabecera]").toInt(), 0);
}

// A delivery note its invoice names that is gone: the invoice is not totalled without it, and a
// save that would leave it so is rolled back whole.
TEST_F(Desglose, AnInvoiceOfAMissingDeliveryNoteIsNotSaved) {
    prepara_servicio();
    maestros_servicio(bd());
    documento("Albaranes de Venta", 5, V{{"Cliente", 7}}, {{"A", 1, 100, 0, 21, 0}});
    documento("Facturas de Venta", 2600001, V{{"Cliente", 7}}, {{"Albaran 5", 0, 0, 0, 888, 0}});
    EXPECT_EQ(totales(2600001).total, I(121, 0));
    bd().Execute("DELETE FROM [Lineas Albaranes de Venta] WHERE [Numero] = 5");
    bd().Execute("DELETE FROM [Cabecera Albaranes de Venta] WHERE [Numero] = 5");
    try {
        (void)totales(2600001);
        ADD_FAILURE() << "an invoice of a note that is gone was totalled";
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.descripcion(), "No se encuentra el albarán nº 5");
    }
    std::optional<Documento> d = ServicioDocumentos::carga(bd(), *clase_documento("Facturas de Venta"), 2600001);
    ASSERT_TRUE(d);
    d->observaciones = QStringLiteral("cambiada");
    const QString antes = bd().valor_consulta("SELECT [Observaciones] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600001").toString();
    EXPECT_THROW((void)ServicioDocumentos::guarda(bd(), escritor_ventas(), *d, false, false), ErrorTarnex);
    EXPECT_EQ(bd().valor_consulta("SELECT [Observaciones] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600001").toString(),
              antes);
}

}  // namespace
}  // namespace tarnex::pruebas

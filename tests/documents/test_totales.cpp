#include "EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "documents/modelo/Documento.h"
#include "documents/modelo/TotalesModelo.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/RegistroDocumentos.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/PerfilLineas.h"
#include "documents/lineas/TotalesLineas.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/LineasAlbaran.h"
#include "documents/totales/MemoriaCalculos.h"
#include "documents/totales/PrecioCompuesto.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/totales/VencimientosDiasPago.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cmath>
#include <map>
#include <optional>
#include <thread>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// Every exact figure of a breakdown, its entries' included, to compare two ways of reaching it.
std::vector<Importe::Entero> cifras_exactas(const TotalesDocumento& t) {
    std::vector<Importe::Entero> r = {t.bruto.cuenta(), t.dtos_lineales.cuenta(), t.tasa_dto_pp.cuenta(),
                                      t.dto_pp.cuenta(), t.neto.cuenta(), t.trabajos.cuenta(),
                                      t.materiales.cuenta(), t.base_imponible.cuenta(), t.iva.cuenta(),
                                      t.re.cuenta(), t.retencion.cuenta(), t.total.cuenta(), t.comision.cuenta()};
    for (const TramoImpuesto& tr : t.tramos)
        r.insert(r.end(), {static_cast<Importe::Entero>(tr.tipo_iva * 1000), static_cast<Importe::Entero>(tr.tipo_re * 1000),
                           tr.base.cuenta(), tr.base_impresa.cuenta(), tr.cuota_iva.cuenta(), tr.base_re.cuenta(),
                           tr.cuota_re.cuenta()});
    return r;
}

class Totales : public PruebaDocumentos {
protected:
    // Invoice vector A: every rule of the engine at once.
    void factura_a(qint32 numero = 1) {
        documento("Facturas de Venta", numero,
                  V{{"Descuento PP", 2}, {"Gastos", 12.30}, {"Portes", 7.70}, {"Retencion", 15},
                    {"Comision", 5}, {"Aplicar Comision", "Total"}},
                  {{"A1", 3, 10.004, 10, 21, 5.2},
                   {"A2", 2, 45.50, 0, 10, 1.4, V{{"pResiduos", 0.25}}},
                   {"A3", 1, 200, 5, 21, 5.2},
                   {"A4", 4, 2.499, 0, 4, 0.5}});
    }
    QString nombrado(qint32 n, const QString& nombre, const QString& tipo = "Facturas de Venta") {
        const AmbitoEmpresa ambito;
        return total_documento(n, tipo, ambito, nombre, true);
    }
};

TEST_F(Totales, InvoiceVectorAGivesEveryFigureToTheCent) {
    factura_a();
    const TotalesDocumento t = calcula_totales_documento(1, "Facturas de Venta");
    EXPECT_NEAR(t.SumaBruto, 331.51, 1e-9);
    EXPECT_NEAR(t.DtosLineales, 13.001, 1e-9);
    EXPECT_NEAR(t.ImporteDtoPP, 6.37018, 1e-9);
    EXPECT_NEAR(t.SumaNeto, 312.13882, 1e-9);
    const double tipos[] = {21, 10, 4}, bases[] = {212.66882, 89.67, 9.80},
                 cuotas[] = {44.66, 8.97, 0.39}, re[] = {11.06, 1.26, 0.05};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.TiposIVA[i + 1], tipos[i]);
        EXPECT_NEAR(t.BasesIVA[i + 1], bases[i], 1e-9) << i;
        EXPECT_DOUBLE_EQ(t.CuotasIVA[i + 1], cuotas[i]) << i;
        EXPECT_DOUBLE_EQ(t.CuotasRE[i + 1], re[i]) << i;
        EXPECT_DOUBLE_EQ(estado().TablaBasesIVA[i + 1], t.BasesIVA[i + 1]);
    }
    EXPECT_EQ(t.TiposIVA[4], MarcaTipoVacio);
    EXPECT_EQ(t.TiposRE[4], 0);
    EXPECT_DOUBLE_EQ(t.BaseImponible, 312.14);
    EXPECT_DOUBLE_EQ(t.ImporteIVA, 54.02);
    EXPECT_DOUBLE_EQ(t.ImporteRE, 12.37);
    EXPECT_DOUBLE_EQ(t.Total, 351.71);
    EXPECT_DOUBLE_EQ(t.ImporteComision, 17.59);
    EXPECT_EQ(t.MonedaDocumento, 2);

    const std::pair<const char*, const char*> nombres[] = {
        {"Total", "351,71"},           {"Base 21%", "212,67000"},   {"IVA 21%", "44,66000"},
        {"RE 5,2%", "11,06000"},       {"Importe IVA", "54,02"},    {"Dtos. Lineales", "13,00"},
        {"Importe IRPF", "46,82000"},  {"Dto. PP. Calculado", "2,00000"},
        {"Base 10%", "89,67000"},      {"Base Imponible", "312,14000"},
        {"Gastos", "12,30"},           {"% IRPF", "15,00000"},      {"Importe Comision", "17,59000"},
        {"Base 0%", "0,00000"},        {"Base 7%", "351,71000"}};
    for (const auto& [n, esperado] : nombres) EXPECT_EQ(nombrado(1, n), esperado) << n;
    // Through core's hook too, as the search lists ask for it.
    registra_documentos();
    EXPECT_EQ(tarnex::total_documento(1, "Facturas de Venta", QString(), "Total", true), "351,71");
    EXPECT_EQ(tarnex::total_documento(1, "Facturas de Venta", QString(), "Total", false), "351,71");
    servicio_total_documento.instala({});
    servicio_importe_en_moneda.instala({});
}

// A name looked up once gives each figure as its text does, in the main currency and rounded as
// it shows; a peseta document's too, and a name of no figure of its own gives the engine's total.
TEST_F(Totales, ANameLookedUpOnceGivesTheFigureOfItsText) {
    factura_a();
    documento("Facturas de Venta", 2, V{{"Moneda", 1}, {"Gastos", 500}}, {{"A1", 3, 1000, 0, 21, 0}});
    const TotalesDocumento t = calcula_totales_documento(1, "Facturas de Venta");
    const std::pair<const char*, Importe> figuras[] = {
        {"Suma Trabajos", t.trabajos},     {"Suma Materiales", t.materiales}, {"Suma Bruto", t.bruto},
        {"Bruto menos Dto.Lin.", t.bruto - t.dtos_lineales}, {"Importe Dto. PP", t.dto_pp},
        {"Suma Neto", t.neto},             {"Importe No Sujeto", t.no_sujeto}, {"Importe RE", t.re},
        {"Portes", t.portes},              {"Gastos", t.gastos},             {"Importe Retencion", t.retencion},
        {"Importe IRPF", t.retencion},     {"Importe Comision", t.comision}, {"Base Imponible", t.base_imponible},
        {"Dtos. Lineales", t.dtos_lineales}, {"Sin nombre", t.total}};
    for (const auto& [n, v] : figuras)
        EXPECT_EQ(importe_nombrado(t, NombreTotal(n), false), v) << n;
    EXPECT_EQ(importe_nombrado(t, NombreTotal("Importe IVA")), a_importe(54.02));
    EXPECT_EQ(importe_nombrado(t, NombreTotal("Total")), a_importe(351.71));
    for (const char* n : {"Retencion", "% Retencion", "% IRPF"})
        EXPECT_EQ(importe_nombrado(t, NombreTotal(n)), a_importe(15)) << n;
    const TotalesDocumento pesetas = calcula_totales_documento(2, "Facturas de Venta");
    for (const TotalesDocumento* d : {&t, &pesetas})
        for (const char* n : {"Total", "Base 21%", "IVA 21%", "RE 5,2%", "Base 7%", "Gastos", "Suma Neto",
                              "Dto. PP. Calculado", "% IRPF", "Importe IVA", "Sin nombre", ""})
            for (bool redondeado : {true, false})
                EXPECT_EQ(importe_nombrado(*d, NombreTotal(n), redondeado), importe_nombrado(*d, QString(n), redondeado))
                    << n << " " << d->MonedaDocumento;
    EXPECT_EQ(total_mostrado(pesetas), importe_nombrado(pesetas, QString("Total")));
}

// The number of a reference line, in place where it is plain digits, as the text reads otherwise.
TEST_F(Totales, ANoteLinesNumberIsItsDigits) {
    const std::pair<const char*, qint32> casos[] = {
        {"ALBARAN0000123", 123}, {"ALBARAN2600031", 2600031}, {"Albaran0000007", 7}, {"ALBARA5", 5},
        {"ALBARA56", 56},        {"ALBARAN", 0},              {"ALB", 0},           {"ALBARAN999999999", 999999999},
        {"ALBARAN1234567890", 1234567890}, {"ALBARAN00000000042", 42}};
    for (const auto& [texto, numero] : casos) EXPECT_EQ(numero_de_linea_albaran(texto), numero) << texto;
    // Anything but plain digits after the word reads as the number conversion reads it.
    for (const char* texto : {"ALBARANX12", "ALBARAN 77", "ALBARAN12,5", "ALBARAN-3", "ALBARAN12a", "ALBARAN\u0661",
                              "ALBARAN9999999999", "ALBARAN99999999999"})
        EXPECT_EQ(numero_de_linea_albaran(QString::fromUtf8(texto)), a_largo(QString::fromUtf8(texto).mid(7))) << texto;
    EXPECT_EQ(numero_de_linea_albaran(QString::fromUtf16(u"ALBARA\u0661\u0662")), a_largo(QString::fromUtf16(u"\u0661\u0662")));
}

TEST_F(Totales, ALongRunsWorkerGetsTheSameFiguresAndLeavesTheInterfacesBreakdownAlone) {
    factura_a();
    const TotalesDocumento aqui = calcula_totales_documento(1, "Facturas de Venta");
    // A document of one 7 % line leaves another breakdown in the program state.
    documento("Facturas de Venta", 2, {}, {{"A1", 1, 100, 0, 7, 0}});
    const TotalesDocumento otro = calcula_totales_documento(2, "Facturas de Venta");
    const auto antes = estado().TablaBasesIVA;
    TotalesDocumento fuera;
    std::thread hilo([&] { fuera = calcula_totales_documento(1, "Facturas de Venta"); });
    hilo.join();
    EXPECT_DOUBLE_EQ(fuera.Total, aqui.Total);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(fuera.TiposIVA[i], aqui.TiposIVA[i]) << i;
        EXPECT_DOUBLE_EQ(fuera.BasesIVA[i], aqui.BasesIVA[i]) << i;
        EXPECT_DOUBLE_EQ(fuera.CuotasRE[i], aqui.CuotasRE[i]) << i;
    }
    EXPECT_EQ(estado().TablaBasesIVA, antes);
    EXPECT_EQ(estado().TablaTiposIVA[1], 7);
    EXPECT_DOUBLE_EQ(otro.BasesIVA[1], 100);
}

TEST_F(Totales, PartsVectorsOfTheEngine) {
    // Expenses and carriage enter untaxed; withholding on the net only.
    documento("Facturas de Venta", 1, V{{"Gastos", 10}, {"Portes", 5}}, {{"X", 1, 100, 0, 21, 0}});
    documento("Facturas de Venta", 2, V{{"Gastos", 100}, {"Retencion", 15}},
              {{"X", 1, 1000, 0, 21, 0}});
    // Slots in the order of first appearance; 888 takes none.
    documento("Facturas de Venta", 3, V{},
              {{"X", 1, 10, 0, 21, 0}, {"X", 1, 10, 0, 10, 0}, {"X", 1, 10, 0, 21, 0},
               {"X", 1, 10, 0, 888, 0}});
    // Six rates: each has its entry and counts in the bases; the per-slot tables keep five.
    documento("Facturas de Venta", 4, V{},
              {{"X", 1, 100, 0, 1, 0}, {"X", 1, 100, 0, 2, 0}, {"X", 1, 100, 0, 3, 0},
               {"X", 1, 100, 0, 4, 0}, {"X", 1, 100, 0, 5, 0}, {"X", 1, 100, 0, 6, 0}});
    // Prompt-payment discount reduces the bases.
    documento("Facturas de Venta", 5, V{{"Descuento PP", 2}}, {{"X", 1, 1000, 0, 21, 0}});
    // Commission on the base unless "Total".
    documento("Facturas de Venta", 6, V{{"Comision", 5}, {"Aplicar Comision", "Base"}},
              {{"X", 1, 100, 0, 21, 0}});

    TotalesDocumento t = calcula_totales_documento(1, "Facturas de Venta");
    EXPECT_DOUBLE_EQ(t.Total, 136);
    EXPECT_DOUBLE_EQ(t.BaseImponible, 100);
    EXPECT_DOUBLE_EQ(t.ImporteIVA, 21);
    EXPECT_EQ(nombrado(1, "Total"), "136,00");
    EXPECT_EQ(nombrado(1, "Base 21%"), "100,00000");
    EXPECT_EQ(nombrado(1, "Gastos"), "10,00");

    t = calcula_totales_documento(2, "Facturas de Venta");
    EXPECT_DOUBLE_EQ(t.Total, 1000 + 100 + 210 - 150);

    t = calcula_totales_documento(3, "Facturas de Venta");
    EXPECT_EQ(t.TiposIVA[1], 21);
    EXPECT_EQ(t.TiposIVA[2], 10);
    EXPECT_EQ(t.TiposIVA[3], MarcaTipoVacio);
    EXPECT_DOUBLE_EQ(t.SumaNeto, 40);
    EXPECT_DOUBLE_EQ(t.BaseImponible, 30);

    t = calcula_totales_documento(4, "Facturas de Venta");
    EXPECT_DOUBLE_EQ(t.SumaNeto, 600);
    EXPECT_DOUBLE_EQ(t.BaseImponible, 600);
    EXPECT_DOUBLE_EQ(t.ImporteIVA, 1 + 2 + 3 + 4 + 5 + 6);
    EXPECT_DOUBLE_EQ(t.Total, 600 + 21);
    EXPECT_EQ(t.tramos.size(), 6u);
    EXPECT_EQ(t.TiposIVA[5], 5);

    t = calcula_totales_documento(5, "Facturas de Venta");
    EXPECT_DOUBLE_EQ(t.ImporteDtoPP, 20);
    EXPECT_DOUBLE_EQ(t.BaseImponible, 980);
    EXPECT_DOUBLE_EQ(t.ImporteIVA, 205.8);

    t = calcula_totales_documento(6, "Facturas de Venta");
    EXPECT_DOUBLE_EQ(t.ImporteComision, 5);
}

TEST_F(Totales, ReferenceLinesTotalAsTheirNotesAndTheNotesDiscountWins) {
    documento("Albaranes de Venta", 157, V{{"Descuento PP", 10}}, {{"X", 1, 100, 0, 21, 0}});
    documento("Albaranes de Venta", 12, V{}, {{"X", 2, 50, 0, 10, 0}});
    // The invoice's own 50 % gives way to the notes' discount amounts.
    documento("Facturas de Venta", 1, V{{"Descuento PP", 50}},
              {{"X", 1, 100, 0, 21, 0}, {"ALBARA157", 7, 0, 0, 0, 0}, {"Albaran12", 1, 0, 0, 0, 0}});
    const TotalesDocumento t = calcula_totales_documento(1, "Facturas de Venta");
    EXPECT_DOUBLE_EQ(t.SumaBruto, 300);
    EXPECT_DOUBLE_EQ(t.ImporteDtoPP, 10);
    // Shown only: the percentage the notes' amounts make of the lines.
    EXPECT_DOUBLE_EQ(t.PorcentajeDtoPP, 3.33);
    // Each note's discount off its own lines alone: note 157's 10 % off its 100 at 21 %, nothing
    // off the invoice's own line nor off note 12. The bases are the net, with nothing outside.
    EXPECT_EQ(t.tramos[0].base, Importe::de_unidades(190, 0));
    EXPECT_EQ(t.tramos[1].base, Importe::de_unidades(100, 0));
    EXPECT_DOUBLE_EQ(t.SumaNeto, 290);
    EXPECT_DOUBLE_EQ(t.BaseImponible, 290);
    EXPECT_TRUE(t.no_sujeto.es_cero());
    EXPECT_DOUBLE_EQ(t.ImporteIVA, 39.9 + 10);
    // A missing note is reported: the invoice is not totalled without it.
    documento("Facturas de Venta", 2, V{}, {{"ALBARA999", 1, 5, 0, 21, 0}});
    EXPECT_THROW((void)calcula_totales_documento(2, "Facturas de Venta"), ErrorTarnex);
}

// A half cent outside VAT beside a note kept in the other currency rounds away from zero: the
// note's converted bases and net, each converted on its own, left a unit of the last digit
// between them (-54,354999999999 for -54,355), which rounded toward zero and made the TOTAL a cent
// high.
TEST_F(Totales, AHalfCentOutsideVatBesideANoteInTheOtherCurrencyRoundsAwayFromZero) {
    struct Caso {
        double pesetas_21, pesetas_10;  // the note's two lines
    } casos[] = {{102, 103}, {102, 109}, {300, 300}};
    qint32 n = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pesetas_21 * 1000 + c.pesetas_10);
        ++n;
        documento("Albaranes de Venta", n, V{{"Moneda", 1}},
                  {{"X", 1, c.pesetas_21, 0, 21, 0}, {"X", 1, c.pesetas_10, 0, 10, 0}});
        documento("Facturas de Venta", n, V{{"Moneda", 2}},
                  {{"X", 1, -108.71, 50, MarcaTipoVacio, 0},
                   {QStringLiteral("ALBARAN%1").arg(n), 1, 0, 0, 0, 0}});
        const TotalesDocumento t = calcula_totales_documento(n, "Facturas de Venta");
        EXPECT_EQ(t.no_sujeto.unidades(2), -5436);
        EXPECT_EQ(t.imponible, t.no_sujeto + t.base_imponible);
        // The bases are the note's, converted.
        Importe bases;
        for (const TramoImpuesto& tr : t.tramos) bases += tr.base_impresa;
        EXPECT_EQ(bases.unidades(2), std::llround(c.pesetas_21 / 1.66386) + std::llround(c.pesetas_10 / 1.66386));
    }
}

// The withholding is in the document's own currency: a euro invoice of a company whose main
// currency is the peseta (whole units) withholds euros and cents, and a peseta invoice of a euro
// company whole pesetas.
TEST_F(Totales, TheWithholdingTakesTheDocumentsCurrency) {
    const struct {
        int principal, moneda;
        double precio;
        qint64 centimos;  // 15 % withheld, in hundredths of the document's currency
    } casos[] = {{1, 2, 1234.56, 18518}, {2, 1, 123457, 1851900}, {2, 2, 1234.56, 18518}};
    qint32 n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.principal * 10 + c.moneda);
        estado().MonedaPrincipal = static_cast<qint16>(c.principal);
        documento("Facturas de Venta", ++n, V{{"Moneda", c.moneda}, {"Retencion", 15}}, {{"X", 1, c.precio, 0, 21, 0}});
        const TotalesDocumento t = calcula_totales_documento(n, "Facturas de Venta");
        EXPECT_EQ(t.retencion.unidades(2), c.centimos);
        EXPECT_EQ(t.total, t.imponible + t.iva - t.retencion);
    }
}

TEST_F(Totales, DocumentCurrencyKindAndSigausChangeTheTotal) {
    documento("Pedidos de Clientes", 1, V{}, {{"X", 1, 10, 0, 21, 0, V{{"pResiduos", 1}}}});
    documento("Presupuestos de Venta", 1, V{}, {{"X", 1, 10, 0, 21, 0, V{{"pResiduos", 1}}}});
    EXPECT_DOUBLE_EQ(calcula_totales_documento(1, "Pedidos de Clientes").SumaBruto, 10);
    EXPECT_DOUBLE_EQ(calcula_totales_documento(1, "Presupuestos de Venta").SumaBruto, 11);

    documento("Facturas de Venta", 2, V{{"Moneda", 8}, {"Gastos", 2.4}},
              {{"X", 1, 10.6, 0, 0, 0}});
    const TotalesDocumento t = calcula_totales_documento(2, "Facturas de Venta");
    EXPECT_DOUBLE_EQ(t.SumaBruto, 11);
    EXPECT_DOUBLE_EQ(t.ImporteGastos, 2);

    documento("Facturas de Venta", 3, V{{"Retencion", 3.5}}, {{"X", 1, 100, 0, 21, 0}});
    SaveSetting("Opciones", "Sigaus", "Si");
    EXPECT_DOUBLE_EQ(calcula_totales_documento(3, "Facturas de Venta").Total, 124.5);
    EXPECT_EQ(nombrado(3, "Total"), "124,50");
    EXPECT_EQ(nombrado(3, "Importe IRPF"), "0,00000");
    SaveSetting("Opciones", "Sigaus", "No");
    EXPECT_DOUBLE_EQ(calcula_totales_documento(3, "Facturas de Venta").Total, 117.5);
}

// The engine keeps the options it reads between documents: a change made outside the program
// (another copy, by hand) still reaches the next documents once the settings store looks again,
// with no other read of the settings in between.
TEST_F(Totales, SigausChangedOutsideTheProgramReachesTheNextDocuments) {
    documento("Facturas de Venta", 3, V{{"Retencion", 3.5}}, {{"X", 1, 100, 0, 21, 0}});
    SaveSetting("Opciones", "Sigaus", "No");
    ASSERT_DOUBLE_EQ(calcula_totales_documento(3, "Facturas de Venta").Total, 117.5);
    {
        QFile f(AlmacenConfiguracion(titulo_programa()).fichero());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Not the size the program's own write left: the store tells a change by the file's
        // identity, size and time, and the time may not have moved within a few milliseconds.
        f.write("[Opciones]\nSigaus=Si\nCopias=2\n");
    }
    QElapsedTimer t;
    t.start();
    double total = 0;
    // The minute only guards against a hang.
    while ((total = calcula_totales_documento(3, "Facturas de Venta").Total) != 124.5 && t.elapsed() < 60000)
        QThread::msleep(20);
    EXPECT_DOUBLE_EQ(total, 124.5);
}

TEST_F(Totales, MainCurrencyConversion) {
    documento("Facturas de Venta", 1, V{{"Moneda", 1}}, {{"X", 1, 16638.6, 0, 0, 0}});
    // The gross rounds to whole pesetas first: 16639 / 166,386.
    EXPECT_EQ(nombrado(1, "Suma Bruto"), "100,00240");
    EXPECT_EQ(nombrado(1, "Total"), "100,00");
    fila("Recibos de Clientes", {{"Numero", 1}, {"Importe", 16638.6}, {"Moneda", 1}});
    fila("Recibos de Clientes", {{"Numero", 2}, {"Importe", 10}, {"Moneda", 2}});
    fila("Partes de Trabajo", {{"Numero Parte", 1}, {"Precio", 12.346}, {"Horas", 3}, {"Moneda", 2}});
    const AmbitoEmpresa ambito;
    EXPECT_EQ(importe_en_moneda(1, "Recibos de Clientes", ambito), "100,00");
    EXPECT_EQ(importe_en_moneda(99, "Recibos de Clientes", ambito), "0,00");
    EXPECT_EQ(importe_en_moneda(1, "Clientes", ambito), "");
    EXPECT_EQ(importe_trabajo_en_moneda(1, "Partes de Trabajo", ambito), "37,05");
    estado().MonedaPrincipal = 1;
    EXPECT_EQ(importe_en_moneda(2, "Recibos de Clientes", ambito), "1.664");
    estado().MonedaPrincipal = 0;
    EXPECT_EQ(importe_en_moneda(2, "Recibos de Clientes", ambito), "");
    EXPECT_EQ(nombrado(1, "Total"), "");
    EXPECT_EQ(nombrado(1, "Dto. PP. Calculado"), "0,00000");
}

TEST_F(Totales, MissingDocumentsUnknownKindsAndScopes) {
    EXPECT_EQ(nombrado(42, "Total"), "0,00");
    EXPECT_EQ(nombrado(42, "Suma Neto"), "0,00000");
    EXPECT_EQ(calcula_totales_documento(1, "Cosas").MonedaDocumento, 0);
    EXPECT_EQ(total_documento_por_clausula(1, "Facturas de Venta", " IN ../01.MDB ", "Total", true),
              "");
    EXPECT_EQ(total_documento_por_clausula(1, "Facturas de Venta", "x'; DROP", "Total", true), "");
    // The open company's own file is the open company; another file is read through a scope.
    documento("Facturas de Venta", 1, V{}, {{"X", 1, 100, 0, 21, 0}});
    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        documento(*otra, "Facturas de Venta", 1, V{}, {{"X", 1, 200, 0, 10, 0}});
    }
    EXPECT_EQ(total_documento_por_clausula(1, "Facturas de Venta", " IN 01.MDB ", "Total", true),
              "121,00");
    EXPECT_EQ(total_documento_por_clausula(1, "Facturas de Venta", " IN 02.mdb ", "Total", true),
              "220,00");
    EXPECT_EQ(total_documento_por_clausula(1, "Facturas de Venta", "", "Total", true), "121,00");
}

TEST_F(Totales, ReferenceLineRecognition) {
    const struct {
        QVariant articulo;
        bool es;
        qint32 numero;
    } casos[] = {{"ALBARA157", true, 157}, {"ALBARAN157", true, 157}, {"Albaran12", true, 12},
                 {"albaran12", false, 0},  {"ALBAR", false, 0},      {QVariant(), false, 0},
                 {"Albara", true, 0},      {"", false, 0},          {"AlbarA1", false, 0}};
    for (const auto& c : casos) {
        EXPECT_EQ(es_linea_albaran(c.articulo), c.es) << c.articulo.toString().toStdString();
        if (c.es) EXPECT_EQ(numero_de_linea_albaran(c.articulo.toString()), c.numero);
        EXPECT_EQ(tipo_linea(c.articulo.toString()), c.es ? "albaran" : "normal");
    }
    documento("Facturas de Venta", 1, V{}, {{"X", 1, 1, 0, 0, 0}, {"ALBARA3", 1, 0, 0, 0, 0}});
    documento("Facturas de Venta", 2, V{}, {{"X", 1, 1, 0, 0, 0}});
    EXPECT_TRUE(factura_con_albaranes("Lineas Facturas de Venta", 1));
    EXPECT_FALSE(factura_con_albaranes("Lineas Facturas de Venta", 2));
}

TEST_F(Totales, DueDatesMoveToPaymentDays) {
    const struct {
        QDate vence;
        int d1, d2;
        QDate esperado;
    } casos[] = {
        {{2026, 3, 10}, 5, 20, {2026, 3, 20}},  {{2026, 3, 25}, 5, 20, {2026, 4, 5}},
        {{2026, 3, 3}, 5, 20, {2026, 3, 5}},    {{2026, 3, 20}, 5, 20, {2026, 3, 20}},
        {{2026, 12, 15}, 10, 0, {2027, 1, 10}}, {{2026, 1, 31}, 30, 0, {2026, 2, 28}},
        {{2026, 2, 10}, 5, 30, {2026, 2, 28}},  {{2026, 3, 21}, 20, 5, {2026, 4, 20}},
        {{2026, 3, 4}, 20, 5, {2026, 3, 20}},   {{2026, 5, 16}, 0, 15, {2026, 6, 15}},
        {{2026, 5, 17}, 0, 0, {2026, 5, 1}},    {{2026, 4, 2}, 31, 0, {2026, 4, 28}},
        {{2024, 2, 2}, 40, 0, {2024, 2, 28}}};
    for (const auto& c : casos)
        EXPECT_EQ(ajusta_vencimiento_dias_pago(c.vence, c.d1, c.d2), c.esperado)
            << c.vence.toString().toStdString() << " " << c.d1 << " " << c.d2;
}

TEST_F(Totales, CompositePriceFromComponents) {
    fila("Articulos", {{"Referencia", "A"}, {"PVP 2", 5}});
    fila("Articulos", {{"Referencia", "B"}, {"PVP 2", 3}});
    fila("Articulos", {{"Referencia", "K"}, {"Compuesto", true}, {"RecalcularPrecios", true},
                       {"PrecioAplicado", 1}});
    fila("Articulos", {{"Referencia", "K2"}, {"Compuesto", true}, {"RecalcularPrecios", true},
                       {"PrecioAplicado", 1}, {"IncrementoVariable", "10"}, {"IncrementoFijo", "1"}});
    fila("Articulos", {{"Referencia", "K3"}, {"Compuesto", true}, {"RecalcularPrecios", false},
                       {"PrecioAplicado", 1}});
    fila("Articulos", {{"Referencia", "K4"}, {"Compuesto", true}, {"RecalcularPrecios", true}});
    for (const char* k : {"K", "K2", "K3"}) {
        fila("Articulos Compuestos", {{"Articulo", k}, {"Linea", 1}, {"Referencia", "A"},
                                      {"Cantidad", 2}, {"Descuento", 10}});
        fila("Articulos Compuestos",
             {{"Articulo", k}, {"Linea", 2}, {"Referencia", "B"}, {"Cantidad", 1}});
    }
    EXPECT_NEAR(precio_compuesto("K"), 12, 1e-9);
    EXPECT_NEAR(precio_compuesto("K2"), 14.2, 1e-9);
    EXPECT_EQ(precio_compuesto("K3"), 0);
    EXPECT_EQ(precio_compuesto("K4"), 0);
    EXPECT_EQ(precio_compuesto("A"), 0);
    EXPECT_EQ(precio_compuesto(QVariant()), 0);
}

TEST_F(Totales, SixthDistinctRateIsRefusedBeforeItIsLost) {
    EXPECT_FALSE(seria_sexto_tipo_iva({21, 10, 4, 21}, 7));
    EXPECT_TRUE(seria_sexto_tipo_iva({1, 2, 3, 4, 5}, 6));
    EXPECT_FALSE(seria_sexto_tipo_iva({1, 2, 3, 4, 5}, 3));
    EXPECT_FALSE(seria_sexto_tipo_iva({1, 2, 3, 4, 5}, 888));
    EXPECT_FALSE(seria_sexto_tipo_iva({1, 888, 3, 4, 5}, 6));
    documento("Facturas de Venta", 1, V{},
              {{"X", 1, 1, 0, 1, 0}, {"X", 1, 1, 0, 2, 0}, {"X", 1, 1, 0, 3, 0},
               {"X", 1, 1, 0, 4, 0}, {"X", 1, 1, 0, 5, 0}});
    EXPECT_TRUE(seria_sexto_tipo_iva(1, "Facturas de Venta", 21));
    EXPECT_FALSE(seria_sexto_tipo_iva(1, "Facturas de Venta", 4));
}

// A listing reads only the fields the engine uses: every figure stays the same, for each kind of
// document and through reference lines and work/material lines.
TEST_F(Totales, AListingReadsTheSameTotals) {
    factura_a(1);
    documento("Albaranes de Venta", 157, V{{"Descuento PP", 10}}, {{"X", 1, 100, 0, 21, 0}});
    documento("Facturas de Venta", 2, V{{"Descuento PP", 50}}, {{"X", 1, 100, 0, 21, 0}, {"ALBARA157", 7, 0, 0, 0, 0}});
    fila("Articulos", {{"Referencia", "M"}, {"Tipo Articulo", "Material"}});
    documento("Facturas de Venta", 3, V{{"Comision", 5}, {"Aplicar Comision", "Base"}},
              {{"M", 2, 10, 0, 21, 0}, {"W", 1, 30, 0, 21, 0}});
    documento("Partes de Asistencia", 4, V{{"Gastos", 3}},
              {{"X", 2, 15, 0, 21, 0, V{{"Tipo", "Trabajo"}}}, {"Y", 1, 8, 0, 21, 0, V{{"Tipo", "Material"}}}});
    documento("Facturas de Compra", 5, V{{"Retencion", 15}, {"Portes", 4}}, {{"X", 3, 9.99, 10, 10, 1.4}});
    auto cifras = [](qint32 n, const char* tipo) {
        const TotalesDocumento t = calcula_totales_documento(n, tipo);
        std::vector<double> r = {t.SumaBruto,      t.DtosLineales, t.PorcentajeDtoPP, t.ImporteDtoPP,
                                 t.SumaNeto,       t.BaseImponible, t.ImporteGastos,  t.ImportePortes,
                                 t.Total,          t.ImporteComision, t.ImporteIVA,   t.ImporteRE,
                                 double(t.MonedaDocumento), t.SumaTrabajos, t.SumaMateriales,
                                 t.RetencionCabecera};
        for (int i = 1; i <= 5; ++i)
            r.insert(r.end(), {t.TiposIVA[i], t.CuotasIVA[i], t.BasesIVA[i], t.TiposRE[i], t.CuotasRE[i], t.BasesRE[i]});
        return r;
    };
    const std::pair<qint32, const char*> documentos[] = {{1, "Facturas de Venta"}, {2, "Facturas de Venta"},
                                                         {3, "Facturas de Venta"}, {4, "Partes de Asistencia"},
                                                         {5, "Facturas de Compra"}, {9, "Facturas de Venta"}};
    std::vector<std::vector<double>> solos;
    for (const auto& [n, tipo] : documentos) solos.push_back(cifras(n, tipo));
    EXPECT_DOUBLE_EQ(solos[2][13], 30);  // the work line
    EXPECT_DOUBLE_EQ(solos[3][14], 8);   // the material line
    MemoriaCalculos memoria;
    for (std::size_t i = 0; i < std::size(documentos); ++i)
        EXPECT_EQ(cifras(documentos[i].first, documentos[i].second), solos[i]) << documentos[i].first;
}

// The engine reads a stored figure by its stored type: a whole number, a number written as text,
// an empty text or Null (0), an article stored as a number, each read as the same number it
// always was, alone and in a listing's one pass; a figure that is no number, or not finite,
// refuses the totals.
TEST_F(Totales, FiguresStoredAsAnyTypeReadAsTheirNumbers) {
    fila("Articulos", {{"Referencia", "M"}, {"Tipo Articulo", "Material"}});
    const V cabecera{{"Descuento PP", 2}, {"Gastos", 12.3}, {"Retencion", 15}, {"Comision", 5},
                     {"Aplicar Comision", "Total"}};
    const std::vector<Linea> lineas = {{"A1", 2, 12.5, 10, 21, 5.2, V{{"pResiduos", 0.25}}},
                                       {"M", 3, 4.25, 0, 10, 0},
                                       {"12345", 1, 7, 0, 21, 5.2}};
    for (const qint32 n : {10, 11, 12, 13}) documento("Facturas de Venta", n, cabecera, lineas);
    const auto cambia = [&](const QString& sql) { bd().Execute(sql); };
    cambia("UPDATE [Cabecera Facturas de Venta] SET [Descuento PP] = '2', [Gastos] = '12,3', [Portes] = NULL, "
           "[Moneda] = CAST([Moneda] AS INTEGER) WHERE [Numero] = 11");
    cambia("UPDATE [Lineas Facturas de Venta] SET [Precio] = '12,5', [pResiduos] = '0,25' "
           "WHERE [Numero] = 11 AND [Linea] = 1");
    cambia("UPDATE [Lineas Facturas de Venta] SET [Descuento] = '', [RE] = NULL, [IVA] = 10 "
           "WHERE [Numero] = 11 AND [Linea] = 2");
    cambia("UPDATE [Lineas Facturas de Venta] SET [Articulo] = 12345, [Descuento] = '  ' WHERE [Numero] = 11 AND [Linea] = 3");
    cambia("UPDATE [Lineas Facturas de Venta] SET [Precio] = 1e999 WHERE [Numero] = 12 AND [Linea] = 2");
    cambia("UPDATE [Lineas Facturas de Venta] SET [IVA] = 'veintiuno' WHERE [Numero] = 13 AND [Linea] = 3");
    ASSERT_EQ(bd().valor_consulta("SELECT typeof([Precio]) || typeof([pResiduos]) FROM [Lineas Facturas de Venta] "
                                  "WHERE [Numero] = 11 AND [Linea] = 1")
                  .toString(),
              "texttext");
    ASSERT_EQ(bd().valor_consulta("SELECT typeof([Articulo]) FROM [Lineas Facturas de Venta] "
                                  "WHERE [Numero] = 11 AND [Linea] = 3")
                  .toString(),
              "text");

    const TotalesDocumento llano = calcula_totales_documento(10, "Facturas de Venta");
    EXPECT_FALSE(llano.materiales.es_cero());
    EXPECT_FALSE(llano.comision.es_cero());
    EXPECT_EQ(cifras_exactas(calcula_totales_documento(11, "Facturas de Venta")), cifras_exactas(llano));
    for (const qint32 n : {12, 13}) {
        try {
            (void)calcula_totales_documento(n, "Facturas de Venta");
            ADD_FAILURE() << n << ": the engine totalled a figure that is no number";
        } catch (const ErrorTarnex& e) {
            EXPECT_EQ(e.numero(), errores::ConversionNoValida) << n;
        }
    }
    // The listing's one pass over every invoice: the same figures, the damaged ones left out.
    std::map<qint32, std::vector<Importe::Entero>> pasada;
    const AmbitoEmpresa ambito;
    ASSERT_TRUE(recorre_totales_documentos("Facturas de Venta", ambito, [&](qint32 n, const TotalesDocumento& t) {
        pasada[n] = cifras_exactas(t);
    }));
    EXPECT_EQ(pasada.size(), 2u);
    EXPECT_EQ(pasada[10], cifras_exactas(llano));
    EXPECT_EQ(pasada[11], cifras_exactas(llano));
}

// A document loaded into the model totals as its stored self, over the lines it holds: reference
// lines through their stored notes, the levy, work and material told by the caller, and a
// currency of 0 taking the main one.
TEST_F(Totales, ALoadedDocumentTotalsAsItsStoredSelf) {
    factura_a(1);
    documento("Albaranes de Venta", 157, V{{"Descuento PP", 10}}, {{"X", 1, 100, 0, 21, 0}});
    documento("Facturas de Venta", 2, V{{"Descuento PP", 50}}, {{"X", 1, 100, 0, 21, 0}, {"ALBARA157", 7, 0, 0, 0, 0}});
    fila("Articulos", {{"Referencia", "M"}, {"Tipo Articulo", "Material"}});
    documento("Facturas de Venta", 3, V{{"Comision", 5}, {"Aplicar Comision", "Base"}, {"Retencion", 2.5}},
              {{"M", 2, 10, 0, 21, 0}, {"W", 1, 30, 0, 888, 0}});
    documento("Facturas de Compra", 5, V{{"Retencion", 15}, {"Portes", 4}}, {{"X", 3, 9.99, 10, 10, 1.4}});
    const auto cifras = [](const TotalesDocumento& t) {
        std::vector<double> r = {t.SumaBruto, t.DtosLineales, t.PorcentajeDtoPP, t.ImporteDtoPP, t.SumaNeto,
                                 t.BaseImponible, t.ImporteGastos, t.ImportePortes, t.Total, t.ImporteComision,
                                 t.ImporteIVA, t.ImporteRE, double(t.MonedaDocumento), t.SumaTrabajos,
                                 t.SumaMateriales, t.RetencionCabecera};
        for (int i = 1; i <= 5; ++i)
            r.insert(r.end(), {t.TiposIVA[i], t.CuotasIVA[i], t.BasesIVA[i], t.TiposRE[i], t.CuotasRE[i], t.BasesRE[i]});
        return r;
    };
    const auto cargado = [&](qint32 n, const QString& tipo) {
        Documento d(*clase_documento(tipo));
        auto c = bd().OpenRecordset(QStringLiteral("SELECT * FROM [Cabecera %1] WHERE [Numero] = ?").arg(tipo),
                                    TipoRecordset::Dinamico, {n});
        // A field the kind's header lacks reads as empty.
        const auto campo = [&](const char* n) {
            return c->posicion_campo(QString::fromUtf8(n)) >= 0 ? c->valor(QString::fromUtf8(n)) : QVariant();
        };
        d.numero = n;
        d.moneda = campo("Moneda").toInt();
        d.descuento_pp = campo("Descuento PP").toDouble();
        d.gastos = campo("Gastos").toDouble();
        d.portes = campo("Portes").toDouble();
        d.retencion = campo("Retencion").toDouble();
        d.comision = campo("Comision").toDouble();
        d.aplicar_comision = campo("Aplicar Comision").toString();
        auto l = bd().OpenRecordset(QStringLiteral("SELECT * FROM [Lineas %1] WHERE [Numero] = ? ORDER BY [Linea]").arg(tipo),
                                    TipoRecordset::Dinamico, {n});
        for (; !l->Eof(); l->MoveNext()) d.lineas.push_back(linea_de_fila(*l));
        return d;
    };
    const auto material = [](const LineaDocumento& l) { return l.articulo != "M"; };
    for (const char* sigaus : {"No", "Si"}) {
        SaveSetting("Opciones", "Sigaus", sigaus);
        for (const auto& [n, tipo] : {std::pair{1, "Facturas de Venta"}, {2, "Facturas de Venta"},
                                      {3, "Facturas de Venta"}, {5, "Facturas de Compra"}}) {
            const std::vector<double> guardado = cifras(calcula_totales_documento(n, tipo));
            EXPECT_EQ(cifras(calcula_totales_documento(cargado(n, tipo), material)), guardado) << n << sigaus;
            EXPECT_EQ(estado().TablaBasesIVA[1], guardado[16 + 2]) << n;
        }
    }
    SaveSetting("Opciones", "Sigaus", "No");
    Documento nuevo = cargado(1, "Facturas de Venta");
    nuevo.moneda = 0;
    const std::vector<double> sin_moneda = cifras(calcula_totales_documento(nuevo));
    nuevo.moneda = estado().MonedaPrincipal;
    EXPECT_EQ(sin_moneda, cifras(calcula_totales_documento(nuevo)));
    // Without a kind, or of a kind the engine does not total, zeros.
    EXPECT_EQ(calcula_totales_documento(Documento{}).Total, 0);
    Documento sin_tipo;
    sin_tipo.lineas.push_back(LineaDocumento{});
    EXPECT_EQ(cifras(calcula_totales_documento(sin_tipo)), cifras(calcula_totales_documento(99, "Facturas de Venta")));
}

// A document's lines are added up on 64-bit whole numbers where they fit; the figures must be those
// of the exact path (each line's importes_linea added as amounts) in every case: halves and their
// neighbours, many decimals, negative lines and discounts, grosses the inline rounding cannot
// judge, discounts and sums that overflow 64 bits, more rates than the quick sums keep, and
// currencies of 0 to 5 decimals.
TEST_F(Totales, LineSumsOnWholeNumbersAreTheExactPathsToTheLastUnit) {
    struct L {
        double cantidad, precio, descuento, iva, re;
        bool trabajo;
    };
    const auto repite = [](int veces, L l) { return std::vector<L>(static_cast<std::size_t>(veces), l); };
    std::vector<L> muchas_rates;
    for (int i = 0; i < 11; ++i) muchas_rates.push_back({1.0 + i, 3.335 + i, i % 2 ? 7.5 : 0, 1.0 + i, i % 3 ? 0 : 0.5, i % 2 == 0});
    std::vector<L> alternas;  // sums that overflow and come back
    for (int i = 0; i < 40; ++i) alternas.push_back({i % 2 ? -1.0 : 1.0, 92233720368.54, 1, 21, 0, true});
    const struct Caso {
        const char* nombre;
        std::vector<L> lineas;
    } casos[] = {
        {"mitades y vecinas",
         {{1, 2.675, 0, 21, 5.2, true}, {-1, 2.675, 0, 21, 5.2, true}, {3, 0.335, 10, 10, 0, false},
          {1, 0.125, 0, 4, 0, true}, {1.5, 0.01, 0, 4, 0, true}, {1, 2.67499999999, 0, 21, 0, true},
          {1, 2.67500000001, 0, 21, 0, true}, {1, 1.005, 50, 21, 0, true}, {7, 1234567.895, 0, 10, 1.4, false}}},
        {"muchos decimales", {{3, 0.333333333333, 33.33, 21, 0, true}, {0.0001, 0.0001, 0, 21, 0, true},
                              {1e-9, 123456789, 12.345, 10, 0, false}, {2.5, 0.1 + 0.2, 0.004, 21, 5.2, true}}},
        {"negativas", {{-5, 10.01, 12.5, 21, 5.2, true}, {5, -10.01, -10, 21, 5.2, false},
                       {-1, -3.5, 100, 10, 0, true}, {2, 4.99, -150, 888, 0, true}}},
        {"brutos grandes", {{1, 99999999999.99, 0, 21, 0, true}, {1e7, 999999.99, 0, 21, 0, true},
                            {-1, 99999999999.994, 5, 10, 0, false}, {3, 33333333333.333, 1, 21, 0, true}}},
        {"descuento que no cabe", {{1, 90000000000.0, 99.999999, 21, 0, true}, {-1, 91000000000.01, 3.3, 21, 0, false}}},
        {"suma de descuentos que no cabe", repite(3, {1, 92233720368.54, 1, 21, 0, true})},
        {"sumas que van y vuelven", alternas},
        {"más tipos que las sumas rápidas", muchas_rates},
        {"sin IVA y materiales", {{1, 10, 0, 888, 0, false}, {2, 20.005, 5, 888, 0, true}, {1, 1, 0, 0, 0, false}}},
    };
    EstadoPrograma& e = estado();
    const int dec_euros = e.DecEuros;
    const auto exacto = [](const CabeceraTotales& cab, const std::vector<L>& lineas) {
        const int dm = decimales_formato(static_cast<qint16>(cab.moneda));
        const int dd = decimales_formato(formato::Descuento);
        std::vector<LineaCalculada> r;
        for (const L& l : lineas)
            r.push_back({importes_linea(l.cantidad, l.precio, l.descuento, dm, dd), l.iva, l.re, l.trabajo});
        return cierra_totales_documento(cab, false, r);
    };
    const auto rapido = [](const CabeceraTotales& cab, const std::vector<L>& lineas) {
        std::vector<LineaTotales> r;
        for (const L& l : lineas) r.push_back({u"A1", l.cantidad, l.precio, 0, l.descuento, l.iva, l.re, l.trabajo});
        return calcula_totales_documento(cab, r);
    };
    const auto compara = [&](const CabeceraTotales& cab, const std::vector<L>& lineas) {
        std::optional<std::vector<Importe::Entero>> a, b;
        int fallo_a = 0, fallo_b = 0;
        try {
            a = cifras_exactas(exacto(cab, lineas));
        } catch (const ErrorTarnex& x) {
            fallo_a = x.numero();
        }
        try {
            b = cifras_exactas(rapido(cab, lineas));
        } catch (const ErrorTarnex& x) {
            fallo_b = x.numero();
        }
        EXPECT_EQ(fallo_a, fallo_b);
        EXPECT_EQ(a, b);
        return a.has_value();
    };
    int totalizados = 0;
    for (const int decimales : {2, 0, 3, 4, 5}) {
        e.DecEuros = decimales;
        for (const qint32 moneda : {2, 1}) {
            for (const Caso& c : casos) {
                SCOPED_TRACE(std::string(c.nombre) + " a " + std::to_string(decimales) + " decimales, moneda " +
                             std::to_string(moneda));
                CabeceraTotales cab;
                cab.tipo = "Facturas de Venta";
                cab.moneda = moneda;
                cab.descuento_pp = 2.5;
                cab.retencion = 15;
                cab.comision = 3;
                totalizados += compara(cab, c.lineas);
            }
        }
    }
    e.DecEuros = dec_euros;
    EXPECT_GT(totalizados, 60);  // most cases total; the rest fail alike
    // A gross sum past 64 bits: some 923,000 lines of 99,999,999,999.99 each.
    CabeceraTotales cab;
    cab.tipo = "Facturas de Venta";
    cab.moneda = 2;
    EXPECT_TRUE(compara(cab, repite(950000, {1, 99999999999.99, 0, 21, 0, true})));
    EXPECT_TRUE(compara(cab, repite(950000, {-1, 99999999999.99, 0, 21, 0, false})));
}

// A loaded document's lines, read in place, are added up in one pass that leaves any line it cannot
// take to the ordinary way: the figures must be the exact path's whatever the lines, in a sales kind
// (the waste levy in the price) and a purchase one (the levy left out).
TEST_F(Totales, ALoadedDocumentsLinesInPlaceAreTheExactPathsToTheLastUnit) {
    struct L {
        double cantidad, precio, residuo, descuento, iva, re;
    };
    std::vector<L> muchos_tipos;  // more pairs of rates than the one pass keeps, one pair twice
    for (int i = 0; i < 10; ++i) muchos_tipos.push_back({1.0 + i, 2.5, 0.01, i % 2 ? 5.0 : 0.0, 1.0 + i % 9, i % 3 ? 0 : 1.4});
    std::vector<L> mismo_tipo_y_recargo;  // the same VAT rate with and without a surcharge: two entries
    for (int i = 0; i < 6; ++i) mismo_tipo_y_recargo.push_back({1, 10.01 + i, 0, 0, 21, i % 2 ? 5.2 : 0});
    const struct Caso {
        const char* nombre;
        std::vector<L> lineas;
    } casos[] = {
        {"mitades, negativas y residuos",
         {{1, 2.675, 0.005, 0, 21, 5.2}, {-1, 2.675, 0, 0, 21, 5.2}, {3, 0.335, 0.1, 10, 10, 0},
          {-5, 10.01, 0.02, 12.5, 21, 5.2}, {5, -10.01, 0, -10, 4, 0}, {1, 1.005, 0, 50, 21, 0},
          {2, 4.99, 1, -150, 888, 0}, {0, 7, 0, 33, 21, 0}}},
        {"sin IVA solo", {{1, 10, 0.5, 0, 888, 0}, {2, 20.005, 0, 5, 888, 0}}},
        {"bruto que no se juzga en línea", {{1, 12.345, 0, 0, 21, 0}, {1, 2.67499999999999, 0, 0, 21, 0}, {1, 3, 0, 0, 10, 0}}},
        {"brutos grandes", {{1, 99999999999.99, 0, 0, 21, 0}, {-1, 99999999999.994, 0, 5, 10, 0}, {1e7, 999999.99, 0, 0, 21, 0}}},
        {"descuento que no cabe", {{1, 90000000000.0, 0, 99.999999, 21, 0}, {1, 1, 0, 0, 21, 0}}},
        {"suma de descuentos que no cabe",
         {{1, 92233720368.54, 0, 1, 21, 0}, {1, 92233720368.54, 0, 1, 21, 0}, {1, 92233720368.54, 0, 1, 21, 0}}},
        {"descuento fuera de alcance", {{1, 1, 0, 0, 21, 0}, {1, 2, 0, 1e12, 21, 0}}},
        {"muchos tipos", muchos_tipos},
        {"un tipo con y sin recargo", mismo_tipo_y_recargo},
    };
    EstadoPrograma& e = estado();
    const int dec_euros = e.DecEuros;
    const auto exacto = [](const CabeceraTotales& cab, const std::vector<L>& lineas, bool venta) {
        const int dm = decimales_formato(static_cast<qint16>(cab.moneda));
        const int dd = decimales_formato(formato::Descuento);
        std::vector<LineaCalculada> r;
        for (const L& l : lineas)
            r.push_back({importes_linea(l.cantidad, l.precio + (venta ? l.residuo : 0.0), l.descuento, dm, dd), l.iva,
                         l.re, true});
        return cierra_totales_documento(cab, false, r);
    };
    const auto cargado = [](const CabeceraTotales& cab, const std::vector<L>& lineas) {
        Documento d(*clase_documento(cab.tipo));
        d.moneda = cab.moneda;
        d.descuento_pp = cab.descuento_pp;
        d.retencion = cab.retencion;
        d.comision = cab.comision;
        d.aplicar_comision = cab.aplicar_comision;
        for (const L& l : lineas) {
            LineaDocumento x;
            x.articulo = QStringLiteral("ART-%1").arg(d.lineas.size());  // long enough to be looked at
            x.cantidad = l.cantidad;
            x.precio = l.precio;
            x.residuo = l.residuo;
            x.descuento = l.descuento;
            x.iva = l.iva;
            x.re = l.re;
            d.lineas.push_back(x);
        }
        return calcula_totales_documento(d);
    };
    int totalizados = 0;
    for (const int decimales : {2, 0, 4, 5}) {
        e.DecEuros = decimales;
        for (const char* tipo : {"Facturas de Venta", "Facturas de Compra"}) {
            for (const Caso& c : casos) {
                SCOPED_TRACE(std::string(c.nombre) + " a " + std::to_string(decimales) + " decimales, " + tipo);
                CabeceraTotales cab;
                cab.tipo = tipo;
                cab.moneda = 2;
                cab.descuento_pp = 2.5;
                cab.retencion = 15;
                cab.comision = 3;
                cab.aplicar_comision = "Total";
                std::optional<std::vector<Importe::Entero>> a, b;
                int fallo_a = 0, fallo_b = 0;
                try {
                    a = cifras_exactas(exacto(cab, c.lineas, QString(tipo).contains("Venta")));
                } catch (const ErrorTarnex& x) {
                    fallo_a = x.numero();
                }
                try {
                    b = cifras_exactas(cargado(cab, c.lineas));
                } catch (const ErrorTarnex& x) {
                    fallo_b = x.numero();
                }
                EXPECT_EQ(fallo_a, fallo_b);
                EXPECT_EQ(a, b);
                totalizados += a.has_value();
            }
        }
    }
    e.DecEuros = dec_euros;
    EXPECT_GT(totalizados, 50);
}

// A result holds its first entries in place and the rest on the heap: copied, moved or assigned
// from a result of either kind into one of either kind, every entry comes through, in its order.
TEST_F(Totales, EntriesHeldInPlaceOrOnTheHeapComeThroughCopiesAndMoves) {
    const auto totales = [](int pares) {
        CabeceraTotales cab;
        cab.tipo = "Facturas de Venta";
        cab.moneda = 2;
        cab.descuento_pp = 2.5;
        std::vector<LineaTotales> lineas;
        for (int i = 0; i < pares; ++i)
            lineas.push_back({u"A1", 1.0 + i, 10.01 + i, 0, i % 2 ? 5.0 : 0, 1.0 + i, i % 2 ? 0.5 : 0, true});
        return calcula_totales_documento(cab, lineas);
    };
    const auto entradas = [](const TotalesDocumento& t) {
        std::vector<Importe::Entero> r;
        for (const TramoImpuesto& tr : t.tramos)
            r.insert(r.end(), {static_cast<Importe::Entero>(tr.tipo_iva * 1000), static_cast<Importe::Entero>(tr.tipo_re * 1000),
                               tr.base.cuenta(), tr.base_impresa.cuenta(), tr.cuota_iva.cuenta(), tr.cuota_re.cuenta()});
        return r;
    };
    for (const int pares : {0, 1, 4, 5, 9}) {
        SCOPED_TRACE(pares);
        const TotalesDocumento t = totales(pares);
        ASSERT_EQ(t.tramos.size(), static_cast<std::size_t>(pares));
        for (int i = 0; i < pares; ++i) {
            EXPECT_EQ(t.tramos[static_cast<std::size_t>(i)].tipo_iva, 1.0 + i);
            EXPECT_FALSE(t.tramos[static_cast<std::size_t>(i)].cuota_iva.es_cero());
        }
        const std::vector<Importe::Entero> esperadas = entradas(t);
        TotalesDocumento copia = t;
        EXPECT_EQ(entradas(copia), esperadas);
        TotalesDocumento movida = std::move(copia);
        EXPECT_EQ(entradas(movida), esperadas);
        copia = totales(6);  // a result moved from takes another
        EXPECT_EQ(entradas(copia), entradas(totales(6)));
        for (const int otros : {0, 3, 7}) {
            TotalesDocumento a = totales(otros);
            a = t;
            EXPECT_EQ(entradas(a), esperadas) << otros;
            TotalesDocumento b = totales(otros);
            b = std::move(a);
            EXPECT_EQ(entradas(b), esperadas) << otros;
            const TotalesDocumento& mismo = b;
            b = mismo;
            EXPECT_EQ(entradas(b), esperadas) << otros;
        }
    }
}

// Bases whose unrounded parts round the other way from their sum: the total is the bases as
// printed plus the taxes, in the engine, in the named totals a journal entry posts and on screen.
TEST_F(Totales, TotalIsThePrintedBasesPlusTaxesWhateverTheirRounding) {
    const struct Caso {
        const char* nombre;
        std::vector<Linea> lineas;
        double base, iva, re, total;
    } casos[] = {
        // 9,996 a base: each rounds up, their sum 19,992 down.
        {"dos tipos hacia arriba", {{"A", 1, 10, 0.04, 21, 0}, {"B", 1, 10, 0.04, 10, 0}}, 20.00, 3.10, 0, 23.10},
        // 9,994 a base: each rounds down, their sum 19,988 up.
        {"dos tipos hacia abajo", {{"A", 1, 10, 0.06, 21, 0}, {"B", 1, 10, 0.06, 10, 0}}, 19.98, 3.10, 0, 23.08},
        {"tres tipos con recargo", {{"A", 1, 10, 0.04, 21, 5.2}, {"B", 1, 10, 0.04, 10, 0}, {"C", 1, 10, 0.04, 4, 0}},
         30.00, 3.50, 0.52, 34.02},
    };
    const PerfilLineas perfil = PerfilLineas::facturas_venta();
    qint32 numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        documento("Facturas de Venta", ++numero, V{}, c.lineas);
        const TotalesDocumento t = calcula_totales_documento(numero, "Facturas de Venta");
        EXPECT_DOUBLE_EQ(t.BaseImponible, c.base);
        EXPECT_DOUBLE_EQ(t.ImporteIVA, c.iva);
        EXPECT_DOUBLE_EQ(t.ImporteRE, c.re);
        EXPECT_DOUBLE_EQ(t.Total, c.total);
        // What the accounting links post: the client's total against the base and the taxes.
        const auto n = [&](const char* nombre) { return a_doble(nombrado(numero, nombre)); };
        EXPECT_EQ(nombrado(numero, "Total"), formatea(c.total, formato::TotalDocumento));
        EXPECT_NEAR(n("Total"), n("Base Imponible") + n("Importe IVA") + n("Importe RE"), 1e-9);

        // The invoice window's grid shows the same.
        ModeloLineas m;
        m.fija_columnas(static_cast<int>(perfil.columnas.size()));
        m.fija_filas(static_cast<int>(c.lineas.size()) + 1);
        for (int f = 1; f <= static_cast<int>(c.lineas.size()); ++f) {
            const Linea& l = c.lineas[static_cast<size_t>(f - 1)];
            m.fija_texto(f, perfil.celdas.cantidad, formatea(l.cantidad));
            m.fija_texto(f, perfil.celdas.precio, formatea(l.precio));
            m.fija_texto(f, perfil.celdas.descuento, formatea(l.descuento));
            m.fija_texto(f, perfil.celdas.iva, formatea(l.iva));
            m.fija_texto(f, perfil.celdas.re, formatea(l.re));
        }
        const TotalesPantalla p = calcula_totales_lineas(m, perfil, {}).pantalla;
        EXPECT_EQ(p.etiqueta(5), formatea(c.base, formato::SumasDocumento));
        EXPECT_EQ(p.etiqueta(8), formatea(c.total, formato::TotalDocumento));
    }
}

}  // namespace
}  // namespace tarnex::pruebas

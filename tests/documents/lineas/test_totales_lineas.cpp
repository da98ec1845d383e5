/*
 * Runs the totals pass of a sales line grid and compares its amounts, labels and bases rows with
 * hand-worked figures or with the engine that totals stored documents. Fixture tests set header
 * fields on `host` and cells on the grid `l`, call calcula_totales(), then read l->totales(), the
 * cells and the fields written back. Others call calcula_totales_lineas() on a bare ModeloLineas,
 * where a later pass can reuse lines kept from an earlier one. The last check amount texts and the
 * model's numbers. Decimals live in the shared estado(), so tests that change them put them back.
 */
#include "PruebaLineas.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "core/text/Redondeo.h"
#include "documents/RegistroDocumentos.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/TotalesLineas.h"
#include "documents/lineas/ValoresLinea.h"
#include "core/text/FormatoImporte.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

namespace tarnex::pruebas {
namespace {

// A header with every figure that reaches the totals: prompt-payment discount, expenses,
// withholding and a commission on the total.
EntradaTotales entrada_con_cargos() {
    // The figures are texts with a decimal comma, as a user types them.
    // AmountsOfEverySizeShowTheEnginesLineByLineFigures repeats them as numbers (2, 12.3, 15, 3)
    // in its own header for the engine, so a change here has to be made there too.
    EntradaTotales e;
    e.descuento_pp = QStringLiteral("2");
    e.gastos = QStringLiteral("12,30");
    e.retencion = QStringLiteral("15");
    e.comision = QStringLiteral("3");
    e.aplicar_comision = QStringLiteral("Total");
    return e;
}

using V = QVariantMap;

// Reads results back as the texts the user sees, so a wrong rounding, a missing thousands point or
// a lost trailing zero fails a test just as a wrong figure does.
class TotalesLineas : public PruebaLineas {
protected:
    // The amount column of rows 1 to the last; row 0 holds no line and is skipped. Subtotal rows
    // and blank rows are in the list as well, so an expected list needs one entry for each row
    // below row 0.
    QStringList importes() const {
        QStringList r;
        for (int f = 1; f < l->modelo().filas(); ++f) r << l->texto(f, col::Importe);
        return r;
    }
    // Label texts in the order asked for. The indices these tests read are 0 commission, 1 gross,
    // 2 line discounts, 3 prompt-payment discount, 4 net, 5 tax base, 6 VAT, 7 surcharge, 8 total
    // and 13 withholding.
    QStringList etiquetas(std::initializer_list<int> indices) const {
        QStringList r;
        for (int i : indices) r << l->totales().etiqueta(i);
        return r;
    }
    // One bases row as base, VAT rate, VAT quota, surcharge rate, surcharge quota. at() throws on
    // a row that is not there, which is why the tests that expect a given number of rows assert
    // the size first.
    QStringList bases(int fila) const {
        const FilaBases& b = l->totales().bases.at(static_cast<std::size_t>(fila));
        return {b.base, b.tipo, b.cuota, b.tipo_re, b.cuota_re};
    }
};

TEST_F(TotalesLineas, ScreenVectorBShowsEveryFigureAndTheStoredTotalAgrees) {
    opcion("Residuos", "Si");
    lineas();
    host.campos[cabecera::DescuentoPP] = "2";
    host.campos[cabecera::Gastos] = "12,30";
    host.campos[cabecera::Portes] = "7,70";
    host.campos[cabecera::Retencion] = "15";
    host.campos[cabecera::Comision] = "5";
    linea(1, {{0, "A1"}, {6, "3"}, {7, "10,00"}, {9, "10"}, {11, "21"}, {12, "5,2"}});
    linea(2, {{0, "A2"}, {6, "2"}, {7, "45,50"}, {8, "0,25"}, {11, "10"}, {12, "1,4"}});
    linea(3, {{1, "Total Partida"}});
    linea(4, {{0, "A3"}, {6, "1"}, {9, "5"}, {11, "21"}, {12, "5,2"}, {13, "121"}});
    linea(5, {{0, "A4"}, {6, "4"}, {7, "2,50"}, {11, "4"}, {12, "0,5"}});
    l->fija_cursor(4, col::PVP);
    l->calcula_totales();

    EXPECT_EQ(importes(), QStringList({"27,00", "91,50", "118,50", "95,00", "10,00"}));
    EXPECT_EQ(l->texto(4, col::Precio), "100,00");
    EXPECT_EQ(l->texto(4, col::PVP), "121");
    // Gross 30 + 91.50 + 100 + 10 = 231.50, without the subtotal row; line discounts 3 + 5 = 8;
    // prompt payment 2 % of 223.50 = 4.47; net 219.03.
    EXPECT_EQ(etiquetas({1, 2, 3, 4}), QStringList({"231,50", "8,00", "4,47", "219,03"}));
    ASSERT_EQ(l->totales().bases.size(), 3u);
    // The prompt-payment discount is taken off each rate's base before its quotas: (27 + 95) x
    // 0.98 = 119.56, of which 21 % is 25.11 and 5.2 % is 6.22. Rows come in the order their rates
    // first appear in the lines, not sorted.
    EXPECT_EQ(bases(0), QStringList({"119,56", "21", "25,11", "5,2", "6,22"}));
    EXPECT_EQ(bases(1), QStringList({"89,67", "10", "8,97", "1,4", "1,26"}));
    EXPECT_EQ(bases(2), QStringList({"9,80", "4", "0,39", "0,5", "0,05"}));
    EXPECT_EQ(etiquetas({5, 6, 7}), QStringList({"219,03", "34,47", "7,53"}));
    EXPECT_EQ(l->totales().etiqueta(13), "32,85");
    // 219.03 + 34.47 + 7.53 + 12.30 expenses + 7.70 carriage - 32.85 withheld = 248.18. The
    // withholding is 15 % of the base without taxes, and the commission below is 5 % of this
    // total, 12.41.
    EXPECT_EQ(l->totales().etiqueta(8), "248,18");
    EXPECT_EQ(l->totales().etiqueta(0), "12,41");
    // One call, one pass: writing the amounts and the price back into the cells did not start
    // another, and the cursor is still where the user left it.
    EXPECT_EQ(host.pasadas_totales, 1);
    EXPECT_EQ(l->fila(), 4);
    EXPECT_EQ(l->columna(), col::PVP);

    // The same document stored: the shared engine's total agrees with the screen.
    documento("Facturas de Venta", 2600001,
              V{{"Descuento PP", 2}, {"Gastos", 12.30}, {"Portes", 7.70}, {"Retencion", 15},
                {"Comision", 5}, {"Aplicar Comision", "Total"}},
              {{"A1", 3, 10, 10, 21, 5.2},
               {"A2", 2, 45.50, 0, 10, 1.4, V{{"pResiduos", 0.25}}},
               {"A3", 1, 100, 5, 21, 5.2},
               {"A4", 4, 2.50, 0, 4, 0.5}});
    // The stored lines carry the price worked out from the PVP, 100, and the levy in its own
    // field. The subtotal row is not stored, as it only repeats amounts of the lines above it.
    const AmbitoEmpresa ambito;
    EXPECT_EQ(total_documento(2600001, "Facturas de Venta", ambito, "Total", true), "248,18");
}

// The bases grid writes its quotas as money, as the bases beside them: «5,00» and «2,50», never
// «5» and «2,5», and a six-figure quota with its thousands.
TEST_F(TotalesLineas, TheBasesGridShowsItsQuotasAsMoney) {
    // No surcharge is typed, so the last two cells of each row are empty texts and not zeros. 21 %
    // of 790123.43 is 165925.9203, shown as 165.925,92.
    lineas();
    linea(1, {{0, "A1"}, {6, "1"}, {7, "790123,43"}, {11, "21"}});
    linea(2, {{0, "A2"}, {6, "1"}, {7, "50"}, {11, "10"}});
    linea(3, {{0, "A3"}, {6, "1"}, {7, "50"}, {11, "5"}});
    l->calcula_totales();
    ASSERT_EQ(l->totales().bases.size(), 3u);
    EXPECT_EQ(bases(0), QStringList({"790.123,43", "21", "165.925,92", "", ""}));
    EXPECT_EQ(bases(1), QStringList({"50,00", "10", "5,00", "", ""}));
    EXPECT_EQ(bases(2), QStringList({"50,00", "5", "2,50", "", ""}));
}

// The window's totals are the stored document's breakdown to the cent, rate by rate: the same
// lines and header typed into the grid and stored, over a table of documents.
TEST_F(TotalesLineas, WindowTotalsAreTheStoredDocumentsBreakdown) {
    using L = PruebaDocumentos::Linea;
    // Header keys carry the names of the stored fields. A key left out counts as 0, and a missing
    // "Aplicar Comision" as "Total", on both the window's side and the stored side.
    struct Caso {
        const char* nombre;
        V cabecera;  // Descuento PP, Gastos, Portes, Retencion, Comision, Aplicar Comision
        std::vector<L> lineas;
    } casos[] = {
        {"three rates with surcharge", V{},
         {{"A1", 3, 10.35, 0, 21, 5.2}, {"A2", 7, 1.33, 0, 10, 1.4}, {"A3", 1, 0.99, 0, 4, 0.5},
          {"A4", 2, 12.345, 0, 21, 5.2}, {"A5", 1, 7.77, 0, 21, 0}}},
        {"line discounts and prompt payment", V{{"Descuento PP", 3}},
         {{"A1", 1, 1.25, 10, 21, 0}, {"A2", 1, 1.25, 10, 10, 0}, {"A3", 13, 3.17, 7.5, 21, 0}}},
        {"withholding, carriage and expenses",
         V{{"Retencion", 15}, {"Gastos", 12.30}, {"Portes", 7.70}},
         {{"A1", 1, 1234.565, 0, 21, 0}, {"A2", 2.5, 80.01, 5, 10, 0}}},
        {"quantities with decimals and a returned line", V{{"Descuento PP", 2.5}},
         {{"A1", 1.375, 19.99, 12.5, 21, 5.2}, {"A2", -2, 45.5, 0, 21, 5.2}, {"A3", 0.333, 3, 0, 10, 1.4}}},
        {"everything, commission on the bases",
         V{{"Descuento PP", 1.5}, {"Retencion", 7}, {"Gastos", 3.05}, {"Portes", 9.95}, {"Comision", 4.5},
           {"Aplicar Comision", "Base Imponible"}},
         {{"A1", 3, 17.115, 10, 21, 5.2}, {"A2", 1, 0.35, 0, 10, 1.4}, {"A3", 4, 2.675, 33, 4, 0.5},
          {"A4", 1, 100, 0, 0, 0}, {"A5", 6, 4.445, 2.5, 10, 0}}},
    };
    // Types a table figure with three decimals and a comma. Figures in the table must therefore
    // have no more than three decimals: a fourth would be rounded on its way into the grid but
    // stored whole, and the two sides would total different lines.
    const auto texto = [](double v) { return QString::number(v, 'f', 3).replace('.', ','); };
    // Both sides are compared as whole cents, so EXPECT_EQ on doubles is exact: the text "32,67"
    // gives 3267, and so does an amount that rounds to 32.67.
    const auto cifra = [](const QString& t) { return std::round(a_doble(t) * 100); };
    const auto centimos = [](const Importe& v) { return std::round(v.redondeado(2).a_doble() * 100); };
    qint32 numero = 2600100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The host outlives each turn of the loop, so every field is written for every case, with
        // 0 where the case names none. Otherwise the discount or the withholding of one case would
        // reach the next.
        host.campos[cabecera::DescuentoPP] = texto(c.cabecera.value("Descuento PP", 0).toDouble());
        host.campos[cabecera::Gastos] = texto(c.cabecera.value("Gastos", 0).toDouble());
        host.campos[cabecera::Portes] = texto(c.cabecera.value("Portes", 0).toDouble());
        host.campos[cabecera::Retencion] = texto(c.cabecera.value("Retencion", 0).toDouble());
        host.campos[cabecera::Comision] = texto(c.cabecera.value("Comision", 0).toDouble());
        host.aplicar = c.cabecera.value("Aplicar Comision", "Total").toString();
        // Starts the case on a fresh grid, so that rows of a longer case before it do not stay
        // below the new lines. Rows are then added as the lines need them.
        lineas();
        int f = 1;
        for (const L& x : c.lineas) {
            while (l->modelo().filas() <= f) l->modelo().agrega_fila();
            linea(f++, {{0, x.articulo}, {6, texto(x.cantidad)}, {7, texto(x.precio)}, {9, texto(x.descuento)},
                        {11, texto(x.iva)}, {12, texto(x.re)}});
        }
        l->calcula_totales();

        // The default is put into the stored header explicitly, to match the "Total" given to the
        // host above; each case is then stored under a number of its own.
        V cab = c.cabecera;
        if (!cab.contains("Aplicar Comision")) cab.insert("Aplicar Comision", "Total");
        documento("Facturas de Venta", ++numero, cab, c.lineas);
        const TotalesDocumento d = calcula_totales_documento(numero, "Facturas de Venta");
        const TotalesPantalla& t = l->totales();
        EXPECT_EQ(cifra(t.etiqueta(1)), centimos(d.bruto));
        EXPECT_EQ(cifra(t.etiqueta(2)), centimos(d.dtos_lineales));
        EXPECT_EQ(cifra(t.etiqueta(3)), centimos(d.dto_pp));
        EXPECT_EQ(cifra(t.etiqueta(4)), centimos(d.neto));
        EXPECT_EQ(cifra(t.etiqueta(5)), centimos(d.base_imponible));
        EXPECT_EQ(cifra(t.etiqueta(6)), centimos(d.iva));
        EXPECT_EQ(cifra(t.etiqueta(7)), centimos(d.re));
        EXPECT_EQ(cifra(t.etiqueta(13)), centimos(d.retencion));
        EXPECT_EQ(cifra(t.etiqueta(0)), centimos(d.comision));
        EXPECT_EQ(t.etiqueta(8), total_documento(numero, "Facturas de Venta", AmbitoEmpresa(), "Total", true));
        EXPECT_EQ(t.total, total_mostrado(d));
        // Fatal, because the loop below reads the window's rows by the index of the engine's. It
        // also relies on both listing the rates in the same order.
        ASSERT_EQ(t.bases.size(), d.tramos.size());
        // These add up what the rows show, already rounded to cents, and not the engine's inner
        // figures. The checks after the loop can then tell whether a reader adding the printed
        // rows reaches the labels.
        Importe bases, cuotas, recargos;
        for (qsizetype i = 0; i < d.tramos.size(); ++i) {
            const TramoImpuesto& tr = d.tramos[i];
            const FilaBases& b = t.bases[i];
            EXPECT_EQ(cifra(b.base), centimos(tr.base_impresa)) << i;
            EXPECT_EQ(a_doble(b.tipo), tr.tipo_iva) << i;
            EXPECT_EQ(cifra(b.cuota), centimos(tr.cuota_iva)) << i;
            EXPECT_EQ(a_doble(b.tipo_re), tr.tipo_re) << i;
            EXPECT_EQ(cifra(b.cuota_re), centimos(tr.cuota_re)) << i;
            bases += a_importe(a_doble(b.base), 2);
            cuotas += a_importe(a_doble(b.cuota), 2);
            recargos += a_importe(a_doble(b.cuota_re), 2);
        }
        // The window adds up inside itself: rows to labels, bases + taxes - withholding to total.
        EXPECT_EQ(centimos(bases), cifra(t.etiqueta(5)));
        EXPECT_EQ(centimos(cuotas), cifra(t.etiqueta(6)));
        EXPECT_EQ(centimos(recargos), cifra(t.etiqueta(7)));
        // The same sum a reader would do with the printed figures, in cents. Expenses and carriage
        // come from the engine's breakdown, as no label is read for them here. With the figures of
        // the first test: 21903 + 3447 + 753 + 1230 + 770 - 3285 = 24818.
        EXPECT_EQ(cifra(t.etiqueta(5)) + cifra(t.etiqueta(6)) + cifra(t.etiqueta(7)) + centimos(d.gastos) +
                      centimos(d.portes) - cifra(t.etiqueta(13)),
                  cifra(t.etiqueta(8)));
    }
}

TEST_F(TotalesLineas, PartsVectorsOfTheScreenTotals) {
    // One case is a small grid and what a pass must show. Just the cells listed are written, as
    // column and text, and the first inner list is row 1. The cursor matters to the PVP cases
    // alone; the others leave it on column 0 of row 1.
    struct Caso {
        const char* nombre;
        std::vector<std::vector<std::pair<int, QString>>> filas;
        int fila_actual = 1, columna_actual = 0;
        QString descuento_pp;
        // Expected: amounts of column 10, labels by index, first bases row, field 20.
        QStringList importes;
        // No labels listed means none are checked, and an empty first bases row skips that check.
        // Field 20 has no such way out: an empty text there asserts that the pass leaves the
        // prompt-payment field empty.
        std::vector<std::pair<int, QString>> etiquetas;
        QStringList primera_base;
        QString campo20;
        // Further cells to read after the pass, as row, column and text. In the rounded PVP case
        // the price comes from the figure as typed, 12.345 / 1.21 = 10.2025, shown as 10,20; from
        // the rounded 12,35 it would be 10,21.
        std::vector<std::tuple<int, int, QString>> celdas = {};
    } casos[] = {
        {"one line",
         {{{6, "3"}, {7, "10"}, {9, "10"}, {11, "21"}}},
         1, 0, "",
         {"27,00"},
         {{1, "30,00"}, {2, "3,00"}, {4, "27,00"}, {5, "27,00"}, {6, "5,67"}, {7, "0,00"}, {8, "32,67"}},
         {"27,00", "21", "5,67", "", ""}, ""},
        {"gross rounded before the discount",
         {{{6, "3"}, {7, "0,333"}, {11, "21"}}}, 1, 0, "", {"1,00"}, {{1, "1,00"}}, {"1,00", "21", "0,21", "", ""}, ""},
        {"levy counts as price",
         {{{6, "2"}, {7, "10"}, {8, "0,5"}}}, 1, 0, "", {"21,00"}, {{1, "21,00"}}, {}, ""},
        {"prompt-payment row",
         {{{6, "10"}, {7, "100"}, {11, "21"}}, {{1, "Dto. PP: 2,00% s/ 1000"}, {6, "-1"}, {7, "20"}}},
         1, 0, "", {"1.000,00", "-20,00"}, {{3, "20,00"}, {4, "980,00"}},
         {"980,00", "21", "205,80", "", ""}, "2,00"},
        {"tax as money, label grouped",
         {{{6, "1"}, {7, "12345"}, {11, "10"}}}, 1, 0, "", {"12.345,00"}, {{6, "1.234,50"}},
         {"12.345,00", "10", "1.234,50", "", ""}, ""},
        {"subtotal rows",
         {{{6, "1"}, {7, "10"}}, {{6, "1"}, {7, "20"}}, {{1, "Total Partida"}}, {{1, "Total Partida"}},
          {{6, "1"}, {7, "5"}}, {{1, "Total Partida"}}},
         1, 0, "", {"10,00", "20,00", "30,00", "0,00", "5,00", "5,00"}, {}, {}, ""},
        // Each chapter's sum exact: in single precision these showed 250.000,05 and 148.148,05.
        {"subtotal of large lines",
         {{{6, "1"}, {7, "250000,03"}}, {{6, "1"}, {7, "0,01"}}, {{1, "Total Partida"}},
          {{6, "12"}, {7, "12345,67"}}, {{1, "Total Partida"}}},
         1, 0, "", {"250.000,03", "0,01", "250.000,04", "148.148,04", "148.148,04"}, {}, {}, ""},
        {"pvp rounded and price with total decimals",
         {{{6, "1"}, {11, "21"}, {13, "12,345"}}}, 1, col::PVP, "", {"10,20"}, {}, {}, "",
         {{1, col::PVP, "12,35"}, {1, col::Precio, "10,20"}}},
        {"pvp left alone off its cell",
         {{{6, "1"}, {7, "5"}, {11, "21"}, {13, "121"}}}, 1, col::Precio, "", {"5,00"}, {}, {}, "",
         {{1, col::PVP, "121"}}},
        // A 0 % line is a rate of the document as the stored one's breakdown has it: its base
        // counts in the bases and has its row.
        {"zero rate among the bases",
         {{{6, "1"}, {7, "100"}}, {{6, "1"}, {7, "10"}, {11, "21"}}}, 1, 0, "", {"100,00", "10,00"},
         {{4, "110,00"}, {5, "110,00"}, {8, "112,10"}}, {"100,00", "0", "0,00", "", ""}, ""},
    };
    // Some figures of the table: 3 x 0.333 = 0.999 counts as a gross of 1,00. A "Dto. PP" row of
    // -20 over a gross of 1000 becomes label 3 and writes 20 / 1000 = 2,00 % into the header
    // field. A subtotal starts again after the one before it, so two in a row give 30,00 and 0,00.
    // A line with no VAT typed counts at rate 0: 110 + 2.10 = 112.10.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.campos[cabecera::DescuentoPP] = c.descuento_pp;
        lineas();
        int f = 1;
        for (const auto& celdas : c.filas) {
            while (l->modelo().filas() <= f) l->modelo().agrega_fila();
            for (const auto& [columna, t] : celdas) l->modelo().fija_texto(f, columna, t);
            ++f;
        }
        l->fija_cursor(c.fila_actual, c.columna_actual);
        l->calcula_totales();
        EXPECT_EQ(importes(), c.importes);
        for (const auto& [i, t] : c.etiquetas) EXPECT_EQ(l->totales().etiqueta(i), t) << i;
        if (!c.primera_base.isEmpty()) {
            ASSERT_FALSE(l->totales().bases.empty());
            EXPECT_EQ(bases(0), c.primera_base);
        }
        // The field is read after the pass because the pass may write it: a prompt-payment row in
        // the grid puts its percentage there.
        EXPECT_EQ(host.campos[cabecera::DescuentoPP], c.campo20);
        for (const auto& [fila, columna, t] : c.celdas) EXPECT_EQ(l->texto(fila, columna), t);
    }
}

// The surcharge stands beside the VAT of its own lines, as the breakdown pairs them: the lines
// of one rate with and without surcharge make two rows.
TEST_F(TotalesLineas, SurchargeStandsBesideTheRateOfItsOwnLines) {
    lineas();
    // Rows are told apart by the pair of VAT and surcharge rates: (21, 5.2) and (21, none) stay
    // separate. Merged into one row of 150, the 5.2 % would seem to apply to the second line too
    // and give 7.80 in place of 5.20.
    linea(1, {{6, "1"}, {7, "100"}, {11, "21"}, {12, "5,2"}});
    linea(2, {{6, "1"}, {7, "50"}, {11, "21"}});
    l->calcula_totales();
    ASSERT_EQ(l->totales().bases.size(), 2u);
    EXPECT_EQ(bases(0), QStringList({"100,00", "21", "21,00", "5,2", "5,20"}));
    EXPECT_EQ(bases(1), QStringList({"50,00", "21", "10,50", "", ""}));
    EXPECT_EQ(l->totales().etiqueta(5), "150,00");
    EXPECT_EQ(l->totales().etiqueta(7), "5,20");
}

// Pass after pass the labels and the bases rows follow what changed: a figure, the decimals of
// its kind, the rates that make the rows.
TEST_F(TotalesLineas, EachPassShowsTheFiguresAsTheyAreNow) {
    // The three later steps run on the same grid, so each pass starts from what the one before
    // left. A label or a row kept by mistake would show an old figure here.
    lineas();
    linea(1, {{6, "1"}, {7, "100"}, {11, "21"}});
    linea(2, {{6, "1"}, {7, "50"}, {11, "10"}});
    l->calcula_totales();
    ASSERT_EQ(l->totales().bases.size(), 2u);
    EXPECT_EQ(bases(0), QStringList({"100,00", "21", "21,00", "", ""}));
    EXPECT_EQ(bases(1), QStringList({"50,00", "10", "5,00", "", ""}));
    EXPECT_EQ(etiquetas({1, 5, 6, 8}), QStringList({"150,00", "150,00", "26,00", "176,00"}));

    // This setting rules the sums (labels 1, 5 and 6), while the total and the bases rows have
    // decimals of their own and keep two. No cell changes, so the new texts show that a pass
    // notices the setting by itself. The checks before it is put back are not fatal, so the shared
    // state is restored even when one fails.
    estado().DecSumasDocumento = 3;
    l->calcula_totales();
    EXPECT_EQ(etiquetas({1, 5, 6, 8}), QStringList({"150,000", "150,000", "26,000", "176,00"}));
    EXPECT_EQ(bases(0), QStringList({"100,00", "21", "21,00", "", ""}));

    estado().DecSumasDocumento = 2;
    // Rewrites the rate alone; quantity and price stay. The 21 % row loses its single line and has
    // to go, and both lines meet at 10 %: 150 with a quota of 15.
    linea(1, {{11, "10"}});
    l->calcula_totales();
    ASSERT_EQ(l->totales().bases.size(), 1u);
    EXPECT_EQ(bases(0), QStringList({"150,00", "10", "15,00", "", ""}));
    EXPECT_EQ(etiquetas({5, 6, 8}), QStringList({"150,00", "15,00", "165,00"}));

    linea(2, {{6, "3"}, {11, "21"}});
    l->calcula_totales();
    ASSERT_EQ(l->totales().bases.size(), 2u);
    EXPECT_EQ(bases(0), QStringList({"100,00", "10", "10,00", "", ""}));
    EXPECT_EQ(bases(1), QStringList({"150,00", "21", "31,50", "", ""}));
    EXPECT_EQ(etiquetas({1, 6, 8}), QStringList({"250,00", "41,50", "291,50"}));
}

TEST_F(TotalesLineas, SigausLevyGoesIntoFieldTwentySevenAndTheTotal) {
    opcion("Sigaus", "Si");
    fila("Familias", {{"Codigo", 7}, {"Nombre", "Sigaus"}});
    articulo("ACE", "Aceite motor", {{"Familia", 7}, {"Peso", 5}});
    articulo("OTR", "Otro", {{"Familia", 8}, {"Peso", 5}});
    lineas();
    // The 15 is there to be written over. With the levy on, the pass puts the levy in this field
    // and adds it to the total; read as a withholding, it would take 12 off the 80 of the lines.
    host.campos[cabecera::Retencion] = "15";
    linea(1, {{1, "Aceite motor"}, {6, "4"}, {7, "10"}});
    linea(2, {{1, "Otro"}, {6, "4"}, {7, "10"}});
    l->calcula_totales();
    EXPECT_EQ(host.campos[cabecera::Retencion], "1,20");
    EXPECT_EQ(l->totales().etiqueta(8), "81,20");

    opcion("SigausValor", "0,1");
    l->calcula_totales();
    EXPECT_EQ(host.campos[cabecera::Retencion], "2,00");
}

// Each line takes the first article (in stored order) whose description is its own, whatever
// the letter case, accents included; the family's name is compared in capitals.
TEST_F(TotalesLineas, SigausLevyTakesTheFirstArticleOfTheDescriptionWhateverTheCase) {
    opcion("Sigaus", "Si");
    fila("Familias", {{"Codigo", 7}, {"Nombre", "sigaus"}});
    fila("Familias", {{"Codigo", 8}, {"Nombre", "Otros"}});
    articulo("ACE", "Aceite Motor", {{"Familia", 7}, {"Peso", 5}});
    articulo("ACE2", "ACEITE MOTOR", {{"Familia", 8}, {"Peso", 9}});
    articulo("GRA", "Grasa Ñandú", {{"Familia", 7}, {"Peso", 2}});
    articulo("OTR", "Otro", {{"Familia", 8}, {"Peso", 5}});
    articulo("OTR2", "otro", {{"Familia", 7}, {"Peso", 5}});
    lineas();
    linea(1, {{1, "aceite motor"}, {6, "1"}, {7, "10"}});  // 0,30
    linea(2, {{1, "GRASA ÑANDÚ"}, {6, "2"}, {7, "10"}});   // 0,24
    linea(3, {{1, "OTRO"}, {6, "4"}, {7, "10"}});          // none: its first article is not SIGAUS
    linea(4, {{1, "Aceite Motor"}, {6, "3"}, {7, "10"}});  // 0,90
    linea(5, {{6, "5"}, {7, "10"}});                       // no description
    linea(6, {{1, "Dto. PP: Aceite motor"}, {6, "1"}, {7, "10"}});
    l->calcula_totales();
    EXPECT_EQ(host.campos[cabecera::Retencion], "1,44");

    linea(3, {{1, "Sin artículo"}});
    linea(4, {{6, "1"}});
    l->calcula_totales();
    EXPECT_EQ(host.campos[cabecera::Retencion], "0,84");
}

TEST_F(TotalesLineas, ZeroQuantityIsRedOnlyWithWarningsAndText) {
    opcion("chkAvisosCantidad", "Si");
    lineas();
    // A colour of the row's own, set before the pass, shows that red covers the quantity cell
    // alone and that the yellow comes back once the quantity is no longer 0.
    l->modelo().fija_color_fila(1, QColor(Qt::yellow));
    linea(1, {{6, "0"}, {7, "10"}});
    // The quantity is left empty. It counts as 0 in the sums, but with no text typed there is
    // nothing to warn about, so it must not turn red.
    linea(2, {{7, "10"}});
    l->calcula_totales();
    EXPECT_EQ(l->modelo().color(1, col::Cantidad), QColor(255, 0, 0));
    EXPECT_NE(l->modelo().color(2, col::Cantidad), QColor(255, 0, 0));
    EXPECT_EQ(l->modelo().color(1, col::Importe), QColor(Qt::yellow));
    EXPECT_TRUE(l->modelo().negrita(1, col::Importe));
    l->fija_texto(1, col::Cantidad, "2,00");
    l->calcula_totales();
    EXPECT_EQ(l->modelo().color(1, col::Cantidad), QColor(Qt::yellow));
}

TEST_F(TotalesLineas, SalesDocumentProfileKeepsPromptPaymentRowsAsLines) {
    // Under this profile a "Dto. PP" row is an ordinary line: the gross is 100 - 20 = 80 and the
    // header's own 10 % applies to it, 8.00. With the profile lineas() takes by default, the row
    // would feed label 3 and write the header field.
    lineas(PerfilLineas::documentos_venta("Albaranes de Venta"));
    host.campos[cabecera::DescuentoPP] = "10";
    linea(1, {{6, "1"}, {7, "100"}, {11, "21"}});
    linea(2, {{1, "Dto. PP: x"}, {6, "-1"}, {7, "20"}});
    l->calcula_totales();
    EXPECT_EQ(host.campos[cabecera::DescuentoPP], "10");
    EXPECT_EQ(l->totales().etiqueta(1), "80,00");
    EXPECT_EQ(l->totales().etiqueta(3), "8,00");
}

TEST_F(TotalesLineas, CommissionAndWithholdingFollowTheirFields) {
    lineas();
    host.campos[cabecera::Comision] = "10";
    linea(1, {{6, "1"}, {7, "1000"}, {11, "21"}});
    l->calcula_totales();
    EXPECT_EQ(l->totales().etiqueta(8), "1.210,00");
    EXPECT_EQ(l->totales().etiqueta(0), "121,00");
    host.aplicar = "Base Imponible";
    // Works out the commission label again with no full pass: 10 % of the total 1210 was 121, and
    // 10 % of the base 1000 is 100.
    l->calcula_comision();
    EXPECT_EQ(l->totales().etiqueta(0), "100,00");
    host.campos[cabecera::Retencion] = "15";
    l->calcula_totales();
    EXPECT_EQ(l->totales().etiqueta(13), "150,00");
    EXPECT_EQ(l->totales().etiqueta(8), "1.060,00");
}

// A pass works out again only the lines whose rows changed since the pass before; whatever
// changed (a cell, a colour, rows moved, the rules the pass reads lines by), the grid and the
// totals come out as a pass over a new grid holding the same cells gives them.
TEST_F(TotalesLineas, APassAfterAChangeShowsWhatANewGridWithTheSameCellsShows) {
    fila("Familias", {{"Codigo", 7}, {"Nombre", "Sigaus"}});
    articulo("ACE", "Aceite motor", {{"Familia", 7}, {"Peso", 5}});
    // A bare model with no grid around it, so a pass runs just where the test calls one and
    // nothing else touches the cells in between.
    ModeloLineas m;
    m.fija_filas(9);
    const char* tipos[] = {"21", "10", "4"};
    for (int f = 1; f <= 8; ++f) {
        m.fija_texto(f, col::Articulo, QStringLiteral("A%1").arg(f));
        m.fija_texto(f, col::Descripcion, f == 3 ? QStringLiteral("Aceite motor") : QStringLiteral("Linea %1").arg(f));
        m.fija_texto(f, col::Cantidad, QString::number(f));
        m.fija_texto(f, col::Precio, QStringLiteral("%1,333").arg(f * 3));
        m.fija_texto(f, col::Descuento, f % 2 ? QStringLiteral("0") : QStringLiteral("12,5"));
        m.fija_texto(f, col::IVA, QString::fromLatin1(tipos[f % 3]));
        m.fija_texto(f, col::RE, f % 3 ? QStringLiteral("5,2") : QStringLiteral("0"));
    }
    m.fija_texto(4, col::Descripcion, texto_total_partida());
    PerfilLineas perfil = PerfilLineas::facturas_venta();
    EntradaTotales e = entrada_con_cargos();

    // Copies what a cell shows: text, colour and bold, row 0 included. Nothing a model keeps from
    // earlier passes goes across, so a pass over the copy has to work out every line. A new
    // visible property of a cell would have to be copied here too.
    const auto copia = [](const ModeloLineas& de, ModeloLineas& a) {
        a.fija_columnas(de.columnas());
        a.fija_filas(de.filas());
        for (int f = 0; f < de.filas(); ++f)
            for (int c = 0; c < de.columnas(); ++c) {
                a.fija_texto(f, c, de.texto(f, c));
                a.fija_color(f, c, de.color(f, c));
                a.fija_negrita(f, c, de.negrita(f, c));
            }
    };
    const auto comprueba = [&] {
        ModeloLineas nuevo;
        // The copy is taken before the pass on m, because the pass writes amounts, prices and
        // colours into the model. Copied afterwards, it would start from the results under test.
        copia(m, nuevo);
        const ResultadoTotales r = calcula_totales_lineas(m, perfil, e);
        const ResultadoTotales esperado = calcula_totales_lineas(nuevo, perfil, e);
        // A fatal check inside a lambda leaves the lambda alone; the loop over the changes asks
        // HasFatalFailure() to know that it must stop.
        ASSERT_EQ(m.filas(), nuevo.filas());
        for (int f = 1; f < m.filas(); ++f)
            for (int c = 0; c < m.columnas(); ++c) {
                EXPECT_EQ(m.texto(f, c), nuevo.texto(f, c)) << f << "," << c;
                EXPECT_EQ(m.color(f, c), nuevo.color(f, c)) << f << "," << c;
                EXPECT_EQ(m.negrita(f, c), nuevo.negrita(f, c)) << f << "," << c;
            }
        EXPECT_EQ(r.pantalla.etiquetas, esperado.pantalla.etiquetas);
        ASSERT_EQ(r.pantalla.bases.size(), esperado.pantalla.bases.size());
        for (std::size_t i = 0; i < r.pantalla.bases.size(); ++i) {
            const FilaBases &a = r.pantalla.bases[i], &b = esperado.pantalla.bases[i];
            EXPECT_EQ(QStringList({a.base, a.tipo, a.cuota, a.tipo_re, a.cuota_re}),
                      QStringList({b.base, b.tipo, b.cuota, b.tipo_re, b.cuota_re}))
                << i;
        }
        EXPECT_EQ(r.descuento_pp, esperado.descuento_pp);
        EXPECT_EQ(r.retencion, esperado.retencion);
    };

    // Kept for the change that puts the decimals back and for the end of the test, so that other
    // tests find the shared state as it was.
    const int decimales = estado().DecEuros;
    // The changes add up: each acts on the grid, profile and input left by those before it, so
    // their order matters. "Warnings on" needs the zero quantity typed just before. Deleting row 2
    // and then inserting one there puts the levy article back on row 3 and the subtotal on row 4,
    // where later changes expect them.
    struct Cambio {
        const char* nombre;
        std::function<void()> haz;
    } cambios[] = {
        {"nothing", [] {}},
        {"a quantity typed", [&] { m.fija_texto(2, col::Cantidad, QStringLiteral("7")); }},
        {"a line moved to another rate's row", [&] { m.fija_texto(1, col::IVA, QStringLiteral("4")); }},
        {"the last line of a rate moved", [&] {
             // Takes every line off rate 10, so the row of that rate must vanish. The moved lines
             // keep their surcharge of 5,2 and form the pair (21, 5.2), apart from the lines at 21
             // without surcharge.
             for (int f = 1; f < m.filas(); ++f)
                 if (m.texto(f, col::IVA) == QLatin1String("10")) m.fija_texto(f, col::IVA, QStringLiteral("21"));
         }},
        {"a line deleted", [&] { m.elimina_fila(2); }},
        {"a line inserted above the subtotal", [&] {
             // The new row brings rate 10 back, this time with no surcharge. All rows below shift
             // by one, so whatever a pass kept for them has to move along or be worked out again.
             m.inserta_fila(2);
             m.fija_texto(2, col::Cantidad, QStringLiteral("2"));
             m.fija_texto(2, col::Precio, QStringLiteral("1,005"));
             m.fija_texto(2, col::IVA, QStringLiteral("10"));
         }},
        {"a line made a subtotal", [&] { m.fija_texto(6, col::Descripcion, texto_total_partida()); }},
        {"a prompt-payment row", [&] { m.fija_texto(7, col::Descripcion, QStringLiteral("Dto. PP: 2,00%")); }},
        {"the prompt-payment row a line again", [&] { m.fija_texto(7, col::Descripcion, QStringLiteral("Otra")); }},
        {"an article's colour", [&] { m.fija_color(5, col::Articulo, QColor(Qt::yellow)); }},
        {"the amount written over", [&] { m.fija_texto(5, col::Importe, QStringLiteral("1,00")); }},
        {"the amount's colour and weight", [&] {
             // The pass writes these cells itself. A change to them from outside has to be noticed
             // even though no figure of the line changed.
             m.fija_color(6, col::Importe, QColor(Qt::blue));
             m.fija_negrita(6, col::Importe, false);
         }},
        {"a zero quantity, warnings off", [&] { m.fija_texto(1, col::Cantidad, QStringLiteral("0")); }},
        {"warnings on", [&] { e.avisos_cantidad = true; }},
        {"warnings off", [&] { e.avisos_cantidad = false; }},
        {"the gross not rounded", [&] { perfil.redondea_bruto = false; }},
        {"the gross rounded", [&] { perfil.redondea_bruto = true; }},
        {"the currency's decimals", [&] { estado().DecEuros = 3; }},
        {"the currency's decimals back", [&] { estado().DecEuros = decimales; }},
        {"a PVP typed at the cursor, the price unrounded", [&] {
             // Profile and cursor change together with the cell: the pass reads them besides the
             // rows, so a line can need working out again for reasons its own texts do not show.
             perfil.pvp_precio_escrito = false;
             m.fija_texto(3, col::PVP, QStringLiteral("50"));
             e.fila = 3;
             e.columna = col::PVP;
         }},
        {"the cursor gone from the PVP", [&] { e.columna = col::Precio; }},
        {"the levy on", [&] { e.sigaus = true; }},
        {"the levy line's quantity", [&] { m.fija_texto(3, col::Cantidad, QStringLiteral("9")); }},
        {"the levy off", [&] { e.sigaus = false; }},
        {"the last rows removed", [&] { m.fija_filas(5); }},
        {"rows added and filled", [&] {
             // Seven rows after a cut to five: row 5 stays blank and row 6 is filled. Neither may
             // show anything from the lines that stood there before the cut.
             m.fija_filas(7);
             m.fija_texto(6, col::Cantidad, QStringLiteral("1"));
             m.fija_texto(6, col::Precio, QStringLiteral("99,99"));
         }},
        {"the grid emptied and one line written", [&] {
             m.vacia();
             m.fija_texto(1, col::Cantidad, QStringLiteral("3"));
             m.fija_texto(1, col::Precio, QStringLiteral("0,333"));
             m.fija_texto(1, col::IVA, QStringLiteral("21"));
         }},
    };
    // The first entry changes nothing and so gives m its first pass; from the second on, each pass
    // has an earlier one to build on.
    for (const Cambio& c : cambios) {
        SCOPED_TRACE(c.nombre);
        c.haz();
        comprueba();
        // Breaks rather than returns, so that the decimals below are put back even after a
        // failure.
        if (HasFatalFailure()) break;
    }
    estado().DecEuros = decimales;
}

// Lines of every size: the pass's sums by rate give way to the engine's own, line by line, where a
// line or a sum of them does not fit 64 bits, and every figure shown is the engine's over the
// lines one by one, rates in the order they first appear.
TEST_F(TotalesLineas, AmountsOfEverySizeShowTheEnginesLineByLineFigures) {
    using L = std::array<const char*, 4>;  // quantity, price, discount, VAT
    // An amount counts in units of 10^-12, so 64 bits with sign reach about 9.2 million. Two lines
    // of 5000000 fit one by one but their sum does not; 1000 x 9000000000 does not fit even as one
    // line; 200 % of 9000000 is a discount of 18 million over a net of -9 million, which does fit.
    const struct {
        const char* nombre;
        std::vector<L> lineas;
    } casos[] = {
        {"small", {{"3", "10,5", "0", "21"}, {"2", "4,25", "10", "10"}, {"1", "7", "0", "21"}}},
        {"a line past 64 bits",
         {{"1", "1,5", "0", "10"}, {"1000", "9000000000", "0", "21"}, {"2", "3", "5", "4"}, {"1", "2", "0", "10"}}},
        {"sums past 64 bits",
         {{"1", "5000000", "0", "21"}, {"1", "3000000", "10", "10"}, {"1", "5000000", "0", "21"},
          {"1", "3000000,5", "10", "10"}, {"3", "0,5", "0", "4"}}},
        {"a new rate after the sums gave way",
         {{"1", "5000000", "0", "21"}, {"1", "5000000", "0", "21"}, {"1", "1", "0", "4"}, {"2", "2", "0", "21"}}},
        {"a discount past 64 bits on a small net",
         {{"1", "9000000", "200", "21"}, {"1", "9000000", "200", "21"}, {"1", "1", "0", "10"}}},
        {"more pairs of rates than are summed apart",
         {{"1", "1,5", "0", "1"}, {"2", "1,5", "0", "2"}, {"3", "1,5", "0", "3"}, {"4", "1,5", "0", "4"},
          {"5", "1,5", "0", "5"}, {"6", "1,5", "0", "6"}, {"7", "1,5", "0", "7"}, {"8", "1,5", "0", "8"},
          {"9", "1,5", "0", "9"}, {"1", "2", "0", "1"}, {"1", "3", "0", "10"}, {"1", "4", "0", "9"}}},
    };
    const PerfilLineas perfil = PerfilLineas::facturas_venta();
    EntradaTotales e = entrada_con_cargos();
    const int moneda = estado().MonedaPrincipal;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ModeloLineas m;
        m.fija_filas(static_cast<int>(caso.lineas.size()) + 1);
        // The expected side: the same texts turned into numbers and passed line by line to the
        // engine, without the model or its sums by rate.
        std::vector<LineaCalculada> lineas;
        for (std::size_t i = 0; i < caso.lineas.size(); ++i) {
            const L& c = caso.lineas[i];
            const int f = static_cast<int>(i) + 1;
            m.fija_texto(f, col::Articulo, QStringLiteral("A%1").arg(f));
            m.fija_texto(f, col::Cantidad, QString::fromLatin1(c[0]));
            m.fija_texto(f, col::Precio, QString::fromLatin1(c[1]));
            m.fija_texto(f, col::Descuento, QString::fromLatin1(c[2]));
            m.fija_texto(f, col::IVA, QString::fromLatin1(c[3]));
            LineaCalculada l;
            l.importes = importes_linea(a_doble(QString::fromLatin1(c[0])), a_doble(QString::fromLatin1(c[1])),
                                        a_doble(QString::fromLatin1(c[2])), static_cast<qint16>(moneda));
            l.iva = a_doble(QString::fromLatin1(c[3]));
            lineas.push_back(l);
        }
        // Has to mirror entrada_con_cargos() figure by figure. Carriage is set on neither side.
        CabeceraTotales cab;
        cab.tipo = perfil.tipo_documento;
        cab.moneda = moneda;
        cab.descuento_pp = 2;
        cab.gastos = 12.3;
        cab.retencion = 15;
        cab.comision = 3;
        cab.aplicar_comision = e.aplicar_comision;
        const TotalesDocumento d = cierra_totales_documento(cab, false, lineas);
        // Rounds the exact amount to the decimals of its kind and then writes the text, so the
        // comparison covers the rounding and the thousands points too.
        const auto texto = [](const Importe& v, int tipo) {
            const int dec = decimales_formato(tipo);
            return texto_fijo(v.redondeado(dec).a_doble(), dec);
        };
        // Same order as the list of labels checked below: 0 to 8 and then 13. Commission and
        // withholding use the currency's decimals, the total those of its own kind and the rest
        // those of the sums.
        const QStringList esperadas = {texto(d.comision, moneda), texto(d.bruto, formato::SumasDocumento),
                                       texto(d.dtos_lineales, formato::SumasDocumento),
                                       texto(d.dto_pp, formato::SumasDocumento), texto(d.neto, formato::SumasDocumento),
                                       texto(d.base_imponible, formato::SumasDocumento),
                                       texto(d.iva, formato::SumasDocumento), texto(d.re, formato::SumasDocumento),
                                       texto(d.total, formato::TotalDocumento), texto(d.retencion, moneda)};
        // A second pass adds up the lines kept from the first.
        for (int pasada = 0; pasada < 2; ++pasada) {
            const ResultadoTotales r = calcula_totales_lineas(m, perfil, e);
            const TotalesPantalla& t = r.pantalla;
            EXPECT_EQ(QStringList({t.etiqueta(0), t.etiqueta(1), t.etiqueta(2), t.etiqueta(3), t.etiqueta(4),
                                   t.etiqueta(5), t.etiqueta(6), t.etiqueta(7), t.etiqueta(8), t.etiqueta(13)}),
                      esperadas)
                << pasada;
            ASSERT_EQ(t.bases.size(), d.tramos.size()) << pasada;
            for (qsizetype i = 0; i < d.tramos.size(); ++i) {
                EXPECT_EQ(t.bases[i].base, texto(d.tramos[i].base_impresa, moneda)) << pasada << " " << i;
                EXPECT_EQ(t.bases[i].tipo, formatea(d.tramos[i].tipo_iva)) << pasada << " " << i;
                EXPECT_EQ(t.bases[i].cuota, texto(d.tramos[i].cuota_iva, moneda)) << pasada << " " << i;
            }
        }
    }
}

// Each line's amount is the formatter's text of its net: a half of a cent away from zero on the
// net's 15 digits (binary holds 9,045 and 4,025 a little above and below), the thousands, a
// negative line, a net that rounds to nothing; the chapter's subtotal is what its lines show.
// A quantity typed over gives the text of the net it then has, and typed back the first again.
TEST_F(TotalesLineas, EachAmountIsTheFormattersTextOfItsNet) {
    const struct {
        const char *cantidad, *precio, *descuento, *importe;
    } casos[] = {
        {"1", "10,05", "10", "9,05"},   {"3", "2,675", "0", "8,03"},     {"1", "1234567,89", "0", "1.234.567,89"},
        {"-2", "5,125", "0", "-10,25"}, {"-1", "0,004", "0", "0,00"},   {"7", "1,15", "50", "4,03"},
        {"3", "3,35", "10", "9,05"},    {"9", "0,125", "0", "1,13"},    {"2", "1,015", "10", "1,83"},
        {"1", "999999,995", "0", "1.000.000,00"}, {"5", "4,35", "30", "15,23"},
    };
    const int n = static_cast<int>(std::size(casos));
    // The expected texts below assume two decimals for the currency, so the test stops here if the
    // shared state says otherwise.
    ASSERT_EQ(decimales_formato(moneda_o_principal(0)), 2);
    ModeloLineas m;
    // Row 0, the n lines and one row more for the subtotal that closes them.
    m.fija_filas(n + 2);
    for (int f = 1; f <= n; ++f) {
        const auto& c = casos[f - 1];
        m.fija_texto(f, col::Articulo, QStringLiteral("A%1").arg(f));
        m.fija_texto(f, col::Descripcion, QStringLiteral("Linea %1").arg(f));
        m.fija_texto(f, col::Cantidad, QString::fromLatin1(c.cantidad));
        m.fija_texto(f, col::Precio, QString::fromLatin1(c.precio));
        m.fija_texto(f, col::Descuento, QString::fromLatin1(c.descuento));
        m.fija_texto(f, col::IVA, QStringLiteral("21"));
    }
    m.fija_texto(n + 1, col::Descripcion, texto_total_partida());
    const PerfilLineas perfil = PerfilLineas::facturas_venta();
    const EntradaTotales e = entrada_con_cargos();
    const auto importes = [&] {
        QStringList r;
        for (int f = 1; f <= n + 1; ++f) r << m.texto(f, col::Importe);
        return r;
    };
    QStringList esperados;
    for (const auto& c : casos) esperados << QString::fromLatin1(c.importe);
    calcula_totales_lineas(m, perfil, e);
    // The subtotal adds the amounts as shown: 9.05 + 8.03 + 1234567.89 - 10.25 + 0.00 + 4.03 and
    // so on, 2234605.99. Adding the unrounded nets would end some cents lower and not match the
    // column above it.
    EXPECT_EQ(importes(), esperados + QStringList{"2.234.605,99"});
    // 3 x 10.05 less 10 % = 27.135, shown as 27,14. The subtotal rises by 27.14 - 9.05 = 18.09, so
    // it has to be worked out again although its own row was not touched.
    m.fija_texto(1, col::Cantidad, QStringLiteral("3"));
    calcula_totales_lineas(m, perfil, e);
    QStringList tras_teclear = esperados;
    tras_teclear[0] = QStringLiteral("27,14");
    EXPECT_EQ(importes(), tras_teclear + QStringList{"2.234.624,08"});
    m.fija_texto(1, col::Cantidad, QStringLiteral("1"));
    calcula_totales_lineas(m, perfil, e);
    EXPECT_EQ(importes(), esperados + QStringList{"2.234.605,99"});
}

// An amount's fixed text written from its units is the text of its rounded double, at every
// count of decimals, halves, both signs and beyond the 13 digits where the double takes over.
TEST(TextoFijoImporte, IsTheFixedTextOfTheRoundedDouble) {
    using E = Importe::Entero;
    // Counts are units of 10^-12: 500000000000 is exactly one half and the number before it falls
    // one unit short, so they must round apart at 0 decimals; 2675000000000 is 2.675 and
    // 1005000000000 is 1.005.
    std::vector<E> cuentas = {0, 1, -1, 5, 499999999999, 500000000000, 2675000000000, 1005000000000,
                              -2675000000000};
    for (int d = 0; d <= 13; ++d) {
        // Each power of ten from 1 to 10^13, with its neighbours one unit away, its half, one and
        // a half times it, and the last unit before the next power. These are the places where
        // rounding can carry into a new digit or the number of digits changes.
        const E u = detalle::potencias_diez[static_cast<std::size_t>(12 + d)];
        for (E k : {u - 1, u, u + 1, u / 2, 3 * u / 2, 10 * u - 1}) {
            cuentas.push_back(k);
            cuentas.push_back(-k);
        }
    }
    std::mt19937_64 azar(31);
    // Odd turns draw from a wider range than even ones, and the power of ten gives many counts
    // trailing zeros, as real prices have. One in three is negative.
    for (int i = 0; i < 20000; ++i) {
        const E c = static_cast<E>(azar() % (i % 2 ? 100000000000000000ULL : 10000000000000ULL)) *
                    detalle::potencias_diez[azar() % 13];
        cuentas.push_back(i % 3 ? c : -c);
    }
    for (E c : cuentas) {
        const Importe v = Importe::de_cuenta(c);
        // Fatal, so the first amount that differs ends the test: with some twenty thousand counts
        // at 13 settings each, a single error would otherwise fill the log.
        for (int d = 0; d <= 12; ++d)
            ASSERT_EQ(lineas::texto_fijo_importe(v, d), texto_fijo(v.redondeado(d).a_doble(), d))
                << static_cast<double>(c) << " a " << d;
    }
}

// The numbers the totals read beside the texts follow the texts: through writes, rows inserted
// and removed and the grid emptied, while the colours and bold marks stay with the positions.
TEST(NumerosModeloLineas, FollowTheirTextsWhileColoursStay) {
    ModeloLineas m;
    m.fija_filas(4);
    const QColor amarillo(Qt::yellow);
    for (int f = 1; f <= 3; ++f) {
        m.fija_texto(f, col::Cantidad, QString::number(f));
        m.fija_texto(f, col::Precio, QStringLiteral("%1,5").arg(f));
    }
    m.fija_color(2, col::Cantidad, amarillo);
    m.fija_negrita(2, col::Importe, true);
    // Reads each quantity in both ways the model offers, one cell by numero() and the whole row by
    // numeros(), and checks that they agree, so every call after a change tests both.
    const auto cantidades = [&] {
        std::vector<double> r;
        for (int f = 1; f < m.filas(); ++f) {
            r.push_back(m.numero(f, col::Cantidad));
            EXPECT_EQ(m.numeros(f)[col::Cantidad], r.back()) << f;
            EXPECT_EQ(m.numeros(f)[col::Precio], m.numero(f, col::Precio)) << f;
        }
        return r;
    };
    EXPECT_EQ(cantidades(), std::vector<double>({1, 2, 3}));
    m.fija_texto(2, col::Cantidad, QStringLiteral("7,25"));
    // fija_numero() writes number and text together: 1234.5 with three decimals reads "1.234,500".
    // The second, equal call further down must leave the other cells as they are.
    m.fija_numero(3, col::Importe, 1234.5, formato::TresDecimales);
    EXPECT_EQ(m.texto(3, col::Importe), "1.234,500");
    EXPECT_EQ(m.numero(3, col::Importe), 1234.5);
    m.fija_numero(3, col::Importe, 1234.5, formato::TresDecimales);
    EXPECT_EQ(cantidades(), std::vector<double>({1, 7.25, 3}));

    // Texts and numbers move down a row, so the amount of row 3 is now on row 4. The yellow stays
    // on row 2, which now holds the quantity 1.
    m.inserta_fila(1);
    EXPECT_EQ(cantidades(), std::vector<double>({0, 1, 7.25, 3}));
    EXPECT_EQ(m.numero(4, col::Importe), 1234.5);
    EXPECT_EQ(m.color(2, col::Cantidad), amarillo);
    EXPECT_TRUE(m.negrita(2, col::Importe));
    m.elimina_fila(2);
    EXPECT_EQ(cantidades(), std::vector<double>({0, 7.25, 3}));
    EXPECT_EQ(m.numero(3, col::Precio), 3.5);
    EXPECT_EQ(m.numero(4, col::Precio), 0);  // past the rows
    EXPECT_EQ(m.color(2, col::Cantidad), amarillo);
    // An invalid QColor takes the mark away, and the cell reports an invalid colour again, not
    // black or white.
    m.fija_color(2, col::Cantidad, QColor());
    EXPECT_FALSE(m.color(2, col::Cantidad).isValid());

    m.vacia();
    // Row 0 and one blank line are left, so a caller can write row 1 straight after emptying the
    // grid.
    EXPECT_EQ(m.filas(), 2);
    EXPECT_EQ(cantidades(), std::vector<double>({0}));
    // Growing again gives blank rows: neither the old numbers nor the bold that row 2 had before
    // vacia() come back.
    m.fija_filas(3);
    EXPECT_EQ(cantidades(), std::vector<double>({0, 0}));
    EXPECT_FALSE(m.negrita(2, col::Importe));
}

// A cell reads as the conversion reads its text, bit for bit: signs, lone commas, thousands
// points, spaces, exponents, long digit runs and texts that are no number.
TEST(NumerosModeloLineas, ReadAsTheConversionReadsTheText) {
    // The texts crowd the edges of a quick reading of digits: zero with a sign, a comma with
    // nothing on one side, two commas, runs of 15, 16 and 17 digits, leading zeros, and a digit
    // from another script. Whatever a_doble() makes of each, the cell must read the same.
    const QStringList textos = {"0", "-0", "7", "-7", "12,5", "-12,50", ",5", "-,5", "5,", "-", ",", "-,",
                                "+3", "1.234,5", "1.234.567", " 4", "4 ", "1e3", "2,5E-2", "1,2,3",
                                "123456789012345", "1234567890123456", "12345678901234,5", "0,000000000000001",
                                "0000000000000001", "00000000000000001", "99999999999999,9", "abc", "4a",
                                "--1", "1-", "٣", "0,1", "0,3", "2,675", "1,005", "-999999999999999"};
    ModeloLineas m;
    m.fija_filas(static_cast<int>(textos.size()) + 1);
    for (int i = 0; i < textos.size(); ++i) m.fija_texto(i + 1, col::Cantidad, textos[i]);
    for (int i = 0; i < textos.size(); ++i) {
        const double esperado = a_doble(textos[i]), leido = m.numero(i + 1, col::Cantidad);
        // The bytes are compared because == takes 0 and -0 as equal, and "-0" is one of the texts.
        EXPECT_EQ(std::memcmp(&esperado, &leido, sizeof leido), 0) << textos[i].toStdString() << " " << leido;
    }
}

}  // namespace
}  // namespace tarnex::pruebas

// The figures of the job types, families and zones windows with the real totals engine behind
// core's hooks.

#include "AcumuladosPrueba.h"
#include "EmpresaDocumentos.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/data/ModBasedatos.h"
#include "core/data/TotalesDocumento.h"
#include "documents/RegistroDocumentos.h"
#include "masters/articles/FigurasArticulo.h"
#include "masters/classification/FigurasClasificacion.h"
#include "masters/common/BaseAnalisis.h"

#include <QDate>

namespace tarnex::pruebas {
namespace {

// A row of accumulated figures as its caption and its numbers, %g-like.
QStringList cifras(const CifrasMes& f) {
    // The title goes first, so a whole row compares as one list. QString::number ignores the
    // locale and keeps six significant digits here, so 20.08 / 3 reads "6.69333", while the window
    // texts tested below use a decimal comma.
    QStringList r{f.titulo};
    for (double v : f.valores) r << QString::number(v, 'g', 6);
    return r;
}

using V = QVariantMap;

// Fixture for the figures of the three windows. A test writes rows straight into the tables of a
// test company, asks a figure function for its result and compares the texts or numbers, so every
// expected value can be worked out from the rows written just above it.
class FigurasClasificacion : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        registra_documentos();
        // The family accumulations take no closing date as an argument, unlike those of job types
        // and zones, so the clock is fixed: their last month is then March 2024 on whatever day
        // the tests run.
        reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    }
    // The hooks belong to core and not to the fixture, so each one is emptied here; otherwise the
    // engine would stay installed for the next test. The base class is torn down last, in the
    // reverse order of SetUp.
    void TearDown() override {
        for (auto* s : {&servicio_importe_en_moneda, &servicio_comision_documento, &servicio_importe_trabajo_en_moneda})
            s->instala({});
        servicio_total_documento.instala({});
        PruebaDocumentos::TearDown();
    }
    // A report stores no amount: the figures multiply price by hours, so 40 and 2.5 give 100.
    // Price comes before hours in the arguments. Employee 7 and currency 2 are the same for every
    // report, and the type is 3 unless a test asks for another.
    void parte(BaseDatos& b, qint32 n, const QDate& fecha, double precio, double horas, qint32 tipo = 3) {
        fila(b, "Partes de Trabajo", {{"Numero Parte", n}, {"Fecha", fecha}, {"Tipo de Trabajo", tipo},
                                      {"Precio", precio}, {"Horas", horas}, {"Moneda", 2}, {"Empleado", 7}});
    }
    // Another company file from the template, or one whose password was not given in this run.
    std::shared_ptr<BaseDatos> otra_empresa(const QString& fichero, int codigo, bool protegida = false) {
        crea_otra_empresa(fichero, codigo, QStringLiteral("Otra"));
        auto b = BaseDatos::abre(ruta(fichero));
        // The password is written after the file has been opened, so the returned handle still
        // serves to add rows, while ambito_analisis later leaves the file out.
        if (protegida) b->Execute("UPDATE [Datos Empresa] SET [Contraseña] = ?", {cifra_clave("x", 1000)});
        return b;
    }
};

// Type 3 gets reports of 100 and 50, and report 23 of type 4 must appear in none of the three
// results: statistics, listing and months.
TEST_F(FigurasClasificacion, AJobTypeCountsItsWorkReportsAndListsThemWithTheirEmployee) {
    fila("Empleados", {{"Codigo", 7}, {"Nombre", "Ana"}});
    parte(bd(), 21, QDate(2024, 2, 1), 40, 2.5);
    parte(bd(), 22, QDate(2024, 3, 20), 25, 2);
    parte(bd(), 23, QDate(2024, 3, 1), 99, 1, 4);  // another type

    // The six texts are the count, the total, then date and amount of the latest report and date
    // and amount of the earliest one. 40 x 2.5 + 25 x 2 = 150.
    EXPECT_EQ(estadisticas_tipo_trabajo(3, {}, {QString()}),
              QStringList({"2", "150,00", "20-03-2024", "50,00", "01-02-2024", "100,00"}));
    // Both ends of a range count; a type without reports leaves its dates empty.
    EXPECT_EQ(estadisticas_tipo_trabajo(3, {true, QDate(2024, 2, 1), QDate(2024, 2, 1)}, {QString()}).mid(0, 3),
              QStringList({"1", "100,00", "01-02-2024"}));
    // Without reports the count and the total are still written as zeros, but the amounts of the
    // latest and earliest report are left empty like their dates.
    EXPECT_EQ(estadisticas_tipo_trabajo(9, {}, {QString()}), QStringList({"0", "0,00", "", "", "", ""}));

    const auto docs = documentos_tipo_trabajo(3, {}, {QString()});
    ASSERT_EQ(docs.size(), 2u);
    // The later report is listed first: number 22 of 20 March stands before number 21 of 1
    // February.
    EXPECT_EQ(docs[0].fila.numero, 22);
    EXPECT_EQ(docs[1].fila.numero, 21);
    EXPECT_EQ(docs[0].empleado, "7 - Ana");
    EXPECT_DOUBLE_EQ(docs[0].fila.importe, 50);
    EXPECT_EQ(docs[0].fila.tipo, "Partes de Trabajo");

    // The closing date is 15 March, yet the report of 20 March counts, because the last month is
    // taken whole. Two months and the two closing rows make four, and the mean divides by the
    // months: 150 / 2 = 75.
    const auto filas = acumulados_tipo_trabajo(3, {QString()}, QDate(2024, 3, 15));
    ASSERT_EQ(filas.size(), 4u);
    EXPECT_EQ(cifras(filas[0]), QStringList({"febrero 2024", "1", "100"}));
    EXPECT_EQ(cifras(filas[1]), QStringList({"marzo 2024", "1", "50"}));
    EXPECT_EQ(cifras(filas[2]), QStringList({"Suma", "2", "150"}));
    EXPECT_EQ(cifras(filas[3]), QStringList({"Media Mensual", "1", "75"}));
    EXPECT_TRUE(filas[3].media);
}

TEST_F(FigurasClasificacion, MonthsRunFromTheFirstDatedReportToThisMonth) {
    parte(bd(), 1, QDate(2022, 11, 15), 10, 1);
    fila("Partes de Trabajo", {{"Numero Parte", 2}, {"Tipo de Trabajo", 3}, {"Precio", 5}, {"Horas", 1}});
    const auto filas = acumulados_tipo_trabajo(3, {QString()}, QDate(2024, 2, 14));
    // November 2022 to February 2024 is 2 + 12 + 2 = 16 months, at indexes 0 to 15, followed by
    // Suma and Media Mensual. Months without reports keep their row.
    ASSERT_EQ(filas.size(), 18u);
    EXPECT_EQ(filas.front().titulo, "noviembre 2022");
    EXPECT_EQ(filas[15].titulo, "febrero 2024");
    // The undated report starts no month and lies in none.
    EXPECT_EQ(cifras(filas[16]), QStringList({"Suma", "1", "10"}));

    // A report of a coming month neither starts the months nor counts.
    bd().Execute("DELETE FROM [Partes de Trabajo]");
    // The only report left is dated after the closing date of 14 February, so there is nothing to
    // start the months from.
    parte(bd(), 3, QDate(2024, 5, 1), 10, 1);
    const auto futuro = acumulados_tipo_trabajo(3, {QString()}, QDate(2024, 2, 14));
    // With no usable first report the list still holds the closing month, at zero, and the two
    // closing rows.
    ASSERT_EQ(futuro.size(), 3u);
    EXPECT_EQ(cifras(futuro[0]), QStringList({"febrero 2024", "0", "0"}));
}

// Reports of several company files are added together, but each row keeps the file it came from.
// The inner block releases the handles of the other files before the figures are asked for by file
// name.
TEST_F(FigurasClasificacion, OtherCompaniesAddTheirReportsNamedFromTheirOwnFile) {
    fila("Empleados", {{"Codigo", 7}, {"Nombre", "Ana"}});
    parte(bd(), 21, QDate(2024, 2, 1), 40, 2.5);
    {
        auto otra = otra_empresa("02.MDB", 2);
        fila(*otra, "Empleados", {{"Codigo", 7}, {"Nombre", "Eva"}});
        parte(*otra, 21, QDate(2024, 3, 5), 10, 1);
        // This report would show at once if the protected file were read: it would add 1000 to the
        // total and move the first month back to January 2020.
        auto cerrada = otra_empresa("03.MDB", 3, true);
        parte(*cerrada, 1, QDate(2020, 1, 1), 1000, 1);
    }
    const AmbitoAnalisis ambito = ambito_analisis(true);
    // The empty name stands for the company that is open, and it comes first. The protected file
    // is reported among the omitted ones instead of being dropped silently.
    EXPECT_EQ(ambito.ficheros, QStringList({QString(), "02.MDB"}));
    EXPECT_EQ(ambito.omitidas, QStringList({"03.MDB"}));
    EXPECT_EQ(estadisticas_tipo_trabajo(3, {}, ambito.ficheros),
              QStringList({"2", "110,00", "05-03-2024", "10,00", "01-02-2024", "100,00"}));
    const auto docs = documentos_tipo_trabajo(3, {}, ambito.ficheros);
    ASSERT_EQ(docs.size(), 2u);
    // Rows go company by company: the other file's report of 5 March follows the open company's of
    // 1 February, although within one company the later report comes first.
    EXPECT_EQ(docs[1].fila.fichero, "02.MDB");
    // Code 7 is Ana in the open company and Eva in this one, so the name must be looked up in the
    // file of the row.
    EXPECT_EQ(docs[1].empleado, "7 - Eva");
    EXPECT_DOUBLE_EQ(docs[1].fila.importe, 10);
    EXPECT_EQ(acumulados_tipo_trabajo(3, ambito.ficheros, QDate(2024, 3, 15)).front().titulo, "febrero 2024");
}

// Article X of family 6 shares the invoice with T1, so the figures have to pick lines and not
// whole documents. The quantity 1.004 is chosen to show at which point the rounding to two
// decimals takes place.
TEST_F(FigurasClasificacion, AFamilyAddsItsArticlesLinesRoundingEachQuery) {
    fila("Familias", {{"Codigo", 5}, {"Nombre", "Tornillos"}});
    fila("Articulos", {{"Referencia", "T1"}, {"Familia", 5}});
    fila("Articulos", {{"Referencia", "X"}, {"Familia", 6}});
    documento("Facturas de Venta", 1, V{{"Fecha", QDate(2024, 1, 5)}, {"Cliente", 1}},
              {{"T1", 1.004, 10, 0, 21, 0}, {"X", 100, 100, 0, 21, 0}});
    documento("Albaranes de Venta", 1, V{{"Fecha", QDate(2024, 3, 10)}, {"Cliente", 1}}, {{"T1", 1.004, 10, 0, 21, 0}});
    documento("Facturas de Compra", 1, V{{"Fecha", QDate(2024, 2, 1)}, {"Proveedor", 1}}, {{"T1", 10, 4, 10, 21, 0}});
    // A note counts only in series-B mode.
    documento("Notas de Venta", 1, V{{"Fecha", QDate(2023, 12, 1)}, {"Cliente", 1}}, {{"T1", 1, 7, 0, 0, 0}});

    // Invoices and delivery notes are rounded apart and then added: 1.004 becomes 1.00 twice,
    // giving 2,00, where rounding the sum 2.008 would give 2,01. The purchase is 10 x 4 less 10 %
    // = 36, and the balance 20.08 - 36 = -15.92. The dates are those of the last sale and the last
    // purchase.
    EXPECT_EQ(estadisticas_familia(bd(), 5, {}, false, false),
              QStringList({"-15,92", "2,00", "20,08", "10,00", "36,00", "10-03-2024", "01-02-2024"}));
    // Series-B mode adds four values to the seven. The note's quantity and amount take positions 5
    // and 6, where the dates stand in the normal mode, so the indexes of one mode do not serve for
    // the other. The balance rises by the note's 7: -15.92 + 7 = -8.92.
    const QStringList b = estadisticas_familia(bd(), 5, {}, false, true);
    ASSERT_EQ(b.size(), 11);
    EXPECT_EQ(b[0], "-8,92");
    EXPECT_EQ(b.mid(5, 2), QStringList({"1,00", "7,00"}));
    // Both ends of the range count.
    EXPECT_EQ(estadisticas_familia(bd(), 5, {true, QDate(2024, 1, 5), QDate(2024, 2, 1)}, false, false),
              QStringList({"-25,96", "1,00", "10,04", "10,00", "36,00", "05-01-2024", "01-02-2024"}));

    // The months start at the invoice of January and end at the fixture's clock in March, which
    // makes three months and two closing rows.
    const auto filas = acumulados_familia(bd(), 5, false, false);
    ASSERT_EQ(filas.size(), 5u);
    EXPECT_EQ(cifras(filas[0]), QStringList({"enero 2024", "1", "10.04", "0", "0"}));
    EXPECT_EQ(cifras(filas[2]), QStringList({"marzo 2024", "1", "10.04", "0", "0"}));
    // Each sum is divided by the three months: 2 / 3, 20.08 / 3, 10 / 3 and 36 / 3. The mean
    // itself is kept unrounded; only texto_cifra brings it to two decimals.
    EXPECT_EQ(cifras(filas[4]), QStringList({"Media Mensual", "0.666667", "6.69333", "3.33333", "12"}));
    // The list writes them as before: quantities and amounts at two decimals.
    EXPECT_EQ(texto_cifra(FormatoFigura::Cantidad, filas[4].valores[0], true), "0,67");
    EXPECT_EQ(texto_cifra(FormatoFigura::Importe, filas[4].valores[1], true), "6,69");
    // In series-B mode the earlier note starts the months.
    EXPECT_EQ(acumulados_familia(bd(), 5, false, true).front().titulo, "diciembre 2023");

    // Two such lines in one invoice are rounded once.
    fila("Articulos", {{"Referencia", "T2"}, {"Familia", 7}});
    fila("Familias", {{"Codigo", 7}, {"Nombre", "Arandelas"}});
    documento("Facturas de Venta", 2, V{{"Fecha", QDate(2024, 3, 1)}, {"Cliente", 1}},
              {{"T2", 1.004, 1, 0, 0, 0}, {"T2", 1.004, 1, 0, 0, 0}});
    // Both lines belong to the same query, so they are added first: 2.008 becomes 2,01. Rounding
    // line by line would give 2,00.
    EXPECT_EQ(estadisticas_familia(bd(), 7, {}, false, false)[1], "2,01");
    // A delivery note before the first invoice does not start the months.
    documento("Albaranes de Venta", 2, V{{"Fecha", QDate(2023, 6, 1)}, {"Cliente", 1}}, {{"T2", 1, 1, 0, 0, 0}});
    EXPECT_EQ(acumulados_familia(bd(), 7, false, false).front().titulo, "marzo 2024");
}

// The article's and the family's figures read the invoices that count, as the listings' fields of
// the same article do: an invoice cancelled at its agency sold nothing, and in a company that issues
// into series a draft has sold nothing yet; the delivery notes and the purchases stand.
TEST_F(FigurasClasificacion, ElArticuloYSuFamiliaLeenLasFacturasQueCuentan) {
    fila("Familias", {{"Codigo", 5}, {"Nombre", "Tornillos"}});
    fila("Articulos", {{"Referencia", "T1"}, {"Familia", 5}});
    // Having a series and a number marks an invoice as issued, and issued invoices are what make
    // this a company that issues into series. That decides how the third invoice, which has
    // neither, is read.
    documento("Facturas de Venta", 1, V{{"Fecha", QDate(2024, 1, 5)}, {"Cliente", 1}, {"SerieE", "F24"}, {"NumeroE", 1}},
              {{"T1", 2, 10, 0, 21, 0}});
    documento("Facturas de Venta", 2, V{{"Fecha", QDate(2024, 1, 8)}, {"Cliente", 1}, {"SerieE", "F24"}, {"NumeroE", 2},
                                        {"Anulada", "4"}},
              {{"T1", 1, 100, 0, 21, 0}});
    documento("Facturas de Venta", 3, V{{"Fecha", QDate(2024, 1, 9)}, {"Cliente", 1}}, {{"T1", 5, 100, 0, 21, 0}});
    documento("Albaranes de Venta", 1, V{{"Fecha", QDate(2024, 1, 6)}, {"Cliente", 1}}, {{"T1", 1, 10, 0, 21, 0}});
    FiltroFiguras f;
    f.articulo = QStringLiteral("T1");
    const QStringList filas = filas_estadisticas(false);
    const QStringList articulo = calcula_estadisticas(bd(), f, {}, {{std::nullopt}}).front();
    // Two units of invoice 1 and one of the delivery note, at 10 each. The cancelled invoice would
    // add 1 unit and 100, the draft 5 units and 500.
    EXPECT_EQ(articulo[filas.indexOf("Stock Vendido")], "3,00");
    EXPECT_EQ(articulo[filas.indexOf("Importe Total Ventas")], "30,00");
    // The date is the delivery note's, since the invoices of 8 and 9 January do not count although
    // they are later.
    EXPECT_EQ(articulo[filas.indexOf("Fecha Ultima Venta")], "06-01-2024");
    const DocumentosArticulo documentos = calcula_documentos(bd(), f, QStringLiteral("Facturas de Venta"));
    ASSERT_EQ(documentos.filas.size(), 1u);
    EXPECT_EQ(documentos.filas[0].numero, 1);
    EXPECT_EQ(estadisticas_familia(bd(), 5, {}, false, false).mid(1, 2), QStringList({"3,00", "30,00"}));
    const auto meses = acumulados_familia(bd(), 5, false, false);
    ASSERT_FALSE(meses.empty());
    EXPECT_EQ(cifras(meses[0]), QStringList({"enero 2024", "3", "30", "0", "0"}));

    // A company that never issued reads its drafts as stored: the third invoice sold five more.
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [SerieE] = NULL, [NumeroE] = NULL");
    // Invoice 3 now counts: 2 + 1 + 5 = 8 units and 20 + 10 + 500 = 530. Invoice 2 stays out
    // because the update leaves its cancellation mark in place; with it the result would be 9 and
    // 630.
    EXPECT_EQ(estadisticas_familia(bd(), 5, {}, false, false).mid(1, 2), QStringList({"8,00", "530,00"}));
}

// The family is matched by its code within each file, through that file's own articles. T9 exists
// only in the second company and still counts for family 5, whatever name the family has there.
TEST_F(FigurasClasificacion, AFamilyInAnotherCompanyCountsThroughThatFilesOwnFamily) {
    fila("Familias", {{"Codigo", 5}, {"Nombre", "Tornillos"}});
    fila("Articulos", {{"Referencia", "T1"}, {"Familia", 5}});
    documento("Facturas de Venta", 1, V{{"Fecha", QDate(2024, 1, 5)}, {"Cliente", 1}}, {{"T1", 1, 10, 0, 0, 0}});
    {
        auto otra = otra_empresa("02.MDB", 2);
        fila(*otra, "Familias", {{"Codigo", 5}, {"Nombre", "Otra"}});
        fila(*otra, "Articulos", {{"Referencia", "T9"}, {"Familia", 5}});
        documento(*otra, "Facturas de Venta", 1, V{{"Fecha", QDate(2024, 2, 5)}, {"Cliente", 1}},
                  {{"T9", 2, 10, 0, 0, 0}});
        // Here the family has no row: its articles count for none.
        auto sin = otra_empresa("04.MDB", 4);
        // The article carries family code 5, but a code without its row in Familias is not enough.
        // The 50 units would stand out in the totals if they were counted.
        fila(*sin, "Articulos", {{"Referencia", "T1"}, {"Familia", 5}});
        documento(*sin, "Facturas de Venta", 1, V{{"Fecha", QDate(2024, 2, 5)}, {"Cliente", 1}},
                  {{"T1", 50, 10, 0, 0, 0}});
        auto cerrada = otra_empresa("03.MDB", 3, true);
        fila(*cerrada, "Familias", {{"Codigo", 5}, {"Nombre", "Oculta"}});
        fila(*cerrada, "Articulos", {{"Referencia", "T1"}, {"Familia", 5}});
        documento(*cerrada, "Facturas de Venta", 1, V{{"Fecha", QDate(2024, 2, 5)}, {"Cliente", 1}},
                  {{"T1", 100, 10, 0, 0, 0}});
    }
    // The first flag adds the other companies: 1 unit here and 2 in 02.MDB make 3 units and 30.
    // The 50 units of 04.MDB and the 100 of the protected file stay out.
    const QStringList v = estadisticas_familia(bd(), 5, {}, true, false);
    EXPECT_EQ(v.mid(1, 2), QStringList({"3,00", "30,00"}));
    EXPECT_EQ(v[5], "05-02-2024");
    const auto filas = acumulados_familia(bd(), 5, true, false);
    // February holds only the other company's invoice, so this row shows that the months too are
    // added across files.
    EXPECT_EQ(cifras(filas[1]), QStringList({"febrero 2024", "2", "20", "0", "0"}));
}

// Documents store their client but no zone, so a zone's figures are reached through the present
// zone of each client.
TEST_F(FigurasClasificacion, AZoneShowsTheFiguresOfItsClientsWhereverTheyMove) {
    fila("Zonas", {{"Codigo", 2}, {"Nombre", "Norte"}});
    fila("Zonas", {{"Codigo", 3}, {"Nombre", "Sur"}});
    fila("Clientes", {{"Codigo", 10}, {"Zona", 2}});
    fila("Clientes", {{"Codigo", 11}, {"Zona", 9}});  // a zone without its row
    documento("Facturas de Venta", 1, V{{"Fecha", QDate(2024, 1, 5)}, {"Cliente", 10}}, {{"A", 1, 1000, 0, 21, 0}});
    documento("Facturas de Venta", 2, V{{"Fecha", QDate(2024, 2, 20)}, {"Cliente", 10}}, {{"A", 1, 500, 0, 21, 0}});
    documento("Facturas de Venta", 3, V{{"Fecha", QDate(2024, 2, 21)}, {"Cliente", 11}}, {{"A", 1, 70, 0, 0, 0}});
    fila("Recibos de Clientes", {{"Numero", 1}, {"Cliente", 10}, {"Vencimiento", QDate(2024, 2, 5)},
                                 {"Importe", 1210}, {"Moneda", 2}, {"Estado", "Pagado"}});
    fila("Recibos de Clientes", {{"Numero", 2}, {"Cliente", 10}, {"Vencimiento", QDate(2024, 3, 5)},
                                 {"Importe", 605}, {"Moneda", 2}, {"Estado", "Pendiente"}});

    const TerceroAnalisis& t = tercero_clientes();
    // The invoices with VAT are 1210 and 605, 1815 in all. Only the paid receipt of 1210 is
    // subtracted, which leaves 605; the pending one is neither counted nor added. The latest and
    // the earliest invoice follow, each as date and amount.
    EXPECT_EQ(estadisticas_tercero(t, selector_zona(2), {}, {QString()}, false),
              QStringList({"605,00", "2", "1.815,00", "1", "1.210,00", "20-02-2024", "605,00", "05-01-2024",
                           "1.210,00"}));
    // Receipts count by their due date.
    EXPECT_EQ(estadisticas_tercero(t, selector_zona(2), {true, QDate(2024, 2, 1), QDate(2024, 2, 29)}, {QString()},
                                   false)
                  .mid(0, 5),
              QStringList({"-605,00", "1", "605,00", "1", "1.210,00"}));
    // Client 11 has an invoice of 70, but zone 9 has no row in Zonas, so the zone finds no
    // documents.
    EXPECT_EQ(estadisticas_tercero(t, selector_zona(9), {}, {QString()}, false)[1], "0");

    // Three months, January to March, and the two closing rows. The means divide by three: 2
    // invoices give 0,666666666666667 and 1815 gives 605,00; one paid receipt gives
    // 0,333333333333333 and 1210 gives 403,33.
    const auto filas = acumulados_tercero(t, selector_zona(2), {QString()}, false, QDate(2024, 3, 15));
    ASSERT_EQ(filas.size(), 5u);
    EXPECT_EQ(cifras(filas[1]), QStringList({"febrero 2024", "1", "605", "1", "1210"}));
    // The counts' mean as the program's formatter writes a number, the amounts' as amounts.
    EXPECT_EQ(textos_acumulados(filas, formatos_acumulados_tercero(false))[4],
              QStringList({"Media Mensual", "0,666666666666667", "605,00", "0,333333333333333", "403,33"}));

    // The client takes its documents to its new zone.
    bd().Execute("UPDATE Clientes SET Zona = 3 WHERE Codigo = 10");
    // Changing the client's row is enough to move both invoices to zone 3, past ones included, and
    // nothing of them remains in zone 2.
    EXPECT_EQ(estadisticas_tercero(t, selector_zona(3), {}, {QString()}, false)[2], "1.815,00");
    EXPECT_EQ(estadisticas_tercero(t, selector_zona(2), {}, {QString()}, false)[1], "0");
}

// The range is built from the two texts of the window alone, with no database at hand. When it is
// switched off, blank texts are accepted; when it is on, a blank or unreadable date at either end
// throws.
TEST_F(FigurasClasificacion, ARangeNeedsTwoDatesBeforeAnythingIsRead) {
    struct Caso {
        bool activo;
        const char* desde;
        const char* hasta;
        bool falla;
    } casos[] = {{false, "", "", false}, {true, "01-01-2024", "31-12-2024", false}, {true, "", "31-12-2024", true},
                 {true, "01-01-2024", "", true}, {true, "1a", "31-12-2024", true}};
    for (const Caso& c : casos) {
        if (c.falla) {
            // The texts are streamed into the message because all the cases share this line, and a
            // failure would not tell which one it was.
            EXPECT_THROW(rango_figuras(c.activo, c.desde, c.hasta), ErrorTarnex) << c.desde << c.hasta;
            continue;
        }
        const FiltroFechas f = rango_figuras(c.activo, c.desde, c.hasta);
        EXPECT_EQ(f.activo, c.activo);
        if (c.activo) {
            EXPECT_EQ(f.hasta, QDate(2024, 12, 31));
        }
    }
}

}  // namespace
}  // namespace tarnex::pruebas

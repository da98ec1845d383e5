// Recurring invoice templates without widgets: the following date of a period, saving and
// deleting a template, the listing of the due ones and the run that issues them as invoices.

#include "../EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/base/CatalogoDocumentos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/FacturasPeriodicas.h"
#include "documents/totales/TotalesNombrados.h"

#include <QDate>
#include <QDateTime>
#include <stdexcept>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// Units run from 0 to 2 for days, months and years, so both -1 and 3 fall outside. A month step
// lands on the same day or, if that month is shorter, on its last one: 31 January 2025 gives 28
// February, and 29 February 2024 plus a year gives 28 February 2025. The day lost is not
// recovered, as 28 February then gives 28 March. A frequency of 0 returns the same date.
TEST(FechaSiguiente, MovesOnePeriodKeepingTheDayOrTheMonthsLastDay) {
    struct Caso {
        QDate desde;
        int unidad, frecuencia;
        QDate esperada;
    } casos[] = {
        {QDate(2025, 1, 31), periocidad::Meses, 1, QDate(2025, 2, 28)},
        {QDate(2025, 2, 28), periocidad::Meses, 1, QDate(2025, 3, 28)},
        {QDate(2024, 1, 31), periocidad::Meses, 1, QDate(2024, 2, 29)},
        {QDate(2025, 1, 15), periocidad::Meses, 3, QDate(2025, 4, 15)},
        {QDate(2024, 2, 29), periocidad::Anos, 1, QDate(2025, 2, 28)},
        {QDate(2025, 12, 30), periocidad::Dias, 3, QDate(2026, 1, 2)},
        {QDate(2025, 3, 10), periocidad::Meses, 0, QDate(2025, 3, 10)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(sumar_fecha(c.desde, c.unidad, c.frecuencia), c.esperada) << c.desde.toString().toStdString() << c.unidad;
    // No unit chosen (-1) or an unknown one: no date at all, never the zero date.
    EXPECT_FALSE(sumar_fecha(QDate(2025, 1, 1), -1, 1));
    EXPECT_FALSE(sumar_fecha(QDate(2025, 1, 1), 3, 1));
    // A half goes to the even neighbour: 2.5 down to 2 but 3.5 up to 4. Ordinary rounding would
    // give 3 for the first, so the pair tells both rules apart.
    EXPECT_EQ(entero_par(2.5), 2);
    EXPECT_EQ(entero_par(3.5), 4);
}

// Fixture shared by the tests below: the clock stands at 31 January 2025, two clients and two
// articles with 100 units each exist, and invoices already fill series 24 up to 2400041. Tests add
// their own templates with plantilla() and compare the tables through foto().
class Periodicas : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        reloj(QDateTime(QDate(2025, 1, 31), QTime(9, 0)));
        EstadoPrograma& e = estado();
        e.CajaRecibos = 3;
        e.EstadoInicialRecibos = QStringLiteral("Pendiente");
        // Two instalments of 50 %, so an invoice issued with this payment form leaves two rows in
        // Recibos de Clientes. The receipt counts expected further down rest on this.
        fila("Formas de Pago", {{"Codigo", 1}, {"Nombre", "Dos plazos"}, {"Numero Pagos", 2},
                                {"Dias Pago 1", 30}, {"Porcentaje Pago 1", 50.0},
                                {"Dias Pago 2", 60}, {"Porcentaje Pago 2", 50.0}});
        fila("Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete"}});
        fila("Clientes", {{"Codigo", 8}, {"Razon Social", "Cliente Ocho"}});
        fila("Articulos", {{"Referencia", "A"}, {"Descripcion", "Art A"}, {"Stock", 100.0}});
        fila("Articulos", {{"Referencia", "B"}, {"Descripcion", "Art B"}, {"Stock", 100.0}});
        // Numbers 2400001 to 2400041 are taken, so the next invoice in series 24 must be 2400042.
        // They belong to client 8 and have no lines, which keeps them out of the checks on client
        // 7 and on line counts.
        for (int n = 1; n <= 41; ++n)
            documento("Facturas de Venta", 2400000 + n, V{{"Fecha", QDate(2024, 12, 1)}, {"Cliente", 8}}, {});
    }

    // A template with two lines, due on `siguiente`.
    void plantilla(qint32 numero, const QDate& siguiente, V extra = {}) {
        // The defaults describe an active monthly template for client 7. Its own Fecha differs
        // from FechaSiguiente on purpose: only the latter decides when it is due.
        V c{{"Fecha", QDate(2024, 12, 31)}, {"Cliente", 7}, {"Forma de Pago", 1},
            {"Observaciones", "Cuota"}, {"Periocidad", 1}, {"Frecuencia", 1},
            {"FechaSiguiente", siguiente}, {"activo", "1"}};
        // Values in extra replace the defaults of the same key, so a test can also pass a null, as
        // with activo.
        for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
        // These lines total 134,75: 10 x 2.5 = 25 plus 21 % is 30.25, and 100 less 5 % is 95, plus
        // 10 % is 104.50. Issuing the template once takes 10 units of A and 1 of B.
        documento("Facturas de Venta Periodicas", numero, c,
                  {{"A", 10, 2.5, 0, 21, 0}, {"B", 1, 100, 5, 10, 0}});
    }
    QVariant valor(const QString& sql, const QVariantList& p = {}) { return bd().valor_consulta(sql, p); }
    double stock(const QString& a) {
        return valor("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = ?", {a}).toDouble();
    }
    // Only the first ten characters are read, the yyyy-MM-dd part, so a time stored after the date
    // does not upset the ISO parsing.
    QDate siguiente(qint32 n) {
        return QDate::fromString(
            valor("SELECT substr([FechaSiguiente], 1, 10) FROM [Cabecera Facturas de Venta Periodicas] "
                  "WHERE [Numero] = ?", {n}).toString(), Qt::ISODate);
    }
    // Every table the run may write, to compare before and after.
    QString foto() {
        // The order of the queries matters: sections 0 to 2 of the result are the counts of
        // invoices, invoice lines and receipts, 3 describes the templates and 4 the stock.
        // COALESCE is needed because a null inside || would make the whole entry null. The
        // templates' own lines are not included, so tests that care about them query them apart.
        QStringList t;
        for (const char* sql : {"SELECT count(*) FROM [Cabecera Facturas de Venta]",
                                "SELECT count(*) FROM [Lineas Facturas de Venta]",
                                "SELECT count(*) FROM [Recibos de Clientes]",
                                "SELECT group_concat([Numero] || ':' || [FechaSiguiente] || ':' || "
                                "COALESCE([Documento], '') || ':' || COALESCE([Facturado], 0)) "
                                "FROM [Cabecera Facturas de Venta Periodicas]",
                                "SELECT group_concat([Stock]) FROM [Articulos]"})
            t << valor(QString::fromUtf8(sql)).toString();
        return t.join('|');
    }
    // The default range is the first quarter of 2025. A template whose date moves to April drops
    // out of the listing, which the three-run test relies on.
    std::vector<FilaEmision> lista(const QDate& desde = QDate(2025, 1, 1), const QDate& hasta = QDate(2025, 3, 31)) {
        return EmisionPeriodica().listado(desde, hasta);
    }

    // A new fixture is built for each test, so every test begins with its own run object.
    EmisionPeriodica run;
};

// Templates are stored out of order to show the sorting by number. 2400003 and 2400009 fall
// exactly on the first and last day of the range, so both ends are inclusive. An activo of 0 or
// null leaves a template out, while an unknown client does not.
TEST_F(Periodicas, ListingTakesActiveTemplatesDueInTheRangeByNumber) {
    plantilla(2400009, QDate(2025, 3, 31));
    plantilla(2400003, QDate(2025, 1, 1));
    plantilla(2400004, QDate(2025, 4, 1));                 // a day after the range
    plantilla(2400005, QDate(2025, 2, 1), V{{"activo", "0"}});
    plantilla(2400006, QDate(2025, 2, 1), V{{"activo", QVariant()}});
    plantilla(2400007, QDate(2025, 2, 1), V{{"Cliente", 99}});
    // A delivery note of client 7 not yet invoiced.
    documento("Albaranes de Venta", 2400001, V{{"Cliente", 7}, {"Facturado", false}}, {});

    const auto filas = lista();
    // A fatal check, since the lines below index the rows and would read past the end of a shorter
    // list.
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0].numero, 2400003);
    EXPECT_EQ(filas[1].numero, 2400007);
    EXPECT_EQ(filas[2].numero, 2400009);
    // This field holds the date the template will move to once issued, a month after 1 January,
    // whereas the text of the row shows the date now due.
    EXPECT_EQ(filas[0].siguiente, QDate(2025, 2, 1));
    EXPECT_EQ(filas[0].texto(),
              "2400003     7 - Cliente Siete             01-01-2025     134,75 Si");
    // A client that does not exist shows its code alone; client 99 has no notes.
    EXPECT_EQ(filas[1].nombre_cliente, "99");
    EXPECT_FALSE(filas[1].albaranes_pendientes);
    // Each heading stands over its column; the date and the total never run together.
    EXPECT_EQ(EmisionPeriodica::cabecera(),
              "N. Factura  Cliente                       Fecha           Total Alb. Pendientes");
    EXPECT_EQ(EmisionPeriodica::cabecera().indexOf("Fecha"), filas[0].texto().indexOf("01-01-2025"));
    // The amount column is aligned to the right: the end of the five-letter heading must match the
    // end of the six characters of 134,75.
    EXPECT_EQ(EmisionPeriodica::cabecera().indexOf("Total") + 5, filas[0].texto().indexOf("134,75") + 6);
    EXPECT_TRUE(lista(QDate(2026, 1, 1), QDate(2026, 12, 31)).empty());
}

// Each step puts the clock on the day the template is due, lists it afresh and issues it. The next
// date is counted from the stored one, so 31 January goes to 28 February and then stays on the
// 28th.
TEST_F(Periodicas, ThreeRunsIssueThreeInvoicesMovingTheDateAMonthEach) {
    plantilla(2400003, QDate(2025, 1, 31));
    const QString cabecera_antes =
        valor("SELECT [Cliente] || '/' || [Observaciones] || '/' || [Fecha] || '/' || [activo] || '/' || "
              "[Periocidad] || '/' || [Frecuencia] FROM [Cabecera Facturas de Venta Periodicas]").toString();

    struct Paso {
        QDate dia;
        qint32 factura;
        QDate siguiente;
        bool sigue_listada;
    } pasos[] = {
        {QDate(2025, 1, 31), 2400042, QDate(2025, 2, 28), true},
        {QDate(2025, 2, 28), 2400043, QDate(2025, 3, 28), true},
        {QDate(2025, 3, 28), 2400044, QDate(2025, 4, 28), false},
    };
    double esperado_a = 100;
    for (const Paso& p : pasos) {
        reloj(QDateTime(p.dia, QTime(9, 0)));
        const auto filas = lista();
        ASSERT_EQ(filas.size(), 1u);
        // Kept before the run, to prove that the total shown in the listing is the one the issued
        // invoice gets.
        const QString total_plantilla = filas[0].total;
        const auto r = run.procesa(filas);
        EXPECT_TRUE(r.fallos.isEmpty()) << r.fallos.join('\n').toStdString();
        ASSERT_EQ(r.facturas, std::vector<qint32>{p.factura});
        // Stock of A goes 100, 90, 80, 70: the 10 units of the first line leave with each invoice.
        esperado_a -= 10;

        auto c = bd().OpenRecordset("SELECT * FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?",
                                    TipoRecordset::Dinamico, {p.factura});
        ASSERT_FALSE(c->Eof());
        EXPECT_EQ(c->valor("Fecha").toDate(), p.dia);
        EXPECT_EQ(c->valor("Cliente").toInt(), 7);
        EXPECT_EQ(c->valor("Observaciones").toString(), "Cuota");
        EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Facturas de Venta] WHERE [Numero] = ?", {p.factura}).toInt(), 2);
        EXPECT_EQ(valor("SELECT count(*) FROM [Recibos de Clientes] WHERE [Factura] = ?", {p.factura}).toInt(), 2);
        EXPECT_EQ(total_documento_por_clausula(p.factura, "Facturas de Venta", {}, "Total", true), total_plantilla);
        EXPECT_EQ(stock("A"), esperado_a);
        EXPECT_EQ(siguiente(2400003), p.siguiente);
        EXPECT_EQ(lista().size(), p.sigue_listada ? 1u : 0u);
    }
    EXPECT_EQ(total_documento_por_clausula(2400042, "Facturas de Venta", {}, "Total", true), "134,75");
    // The template keeps everything but its next date: no mark of the invoices.
    EXPECT_EQ(valor("SELECT [Cliente] || '/' || [Observaciones] || '/' || [Fecha] || '/' || [activo] || '/' || "
                    "[Periocidad] || '/' || [Frecuencia] FROM [Cabecera Facturas de Venta Periodicas]").toString(),
              cabecera_antes);
    // The text is an empty Documento followed by a Facturado of 0, hence the single 0.
    EXPECT_EQ(valor("SELECT COALESCE([Documento], '') || COALESCE([Facturado], 0) FROM "
                    "[Cabecera Facturas de Venta Periodicas]").toString(), "0");
}

// The series is the number without its last five digits: 500002 belongs to series 5, which has no
// invoices yet and starts at 500001, while 2400003 continues series 24 at 2400042.
TEST_F(Periodicas, EachTemplateIsIssuedInItsOwnSeriesAndAHalfFrequencyGoesToEven) {
    plantilla(500002, QDate(2025, 1, 10), V{{"Frecuencia", 2.5}});
    plantilla(2400003, QDate(2025, 1, 10), V{{"Periocidad", 0}, {"Frecuencia", 3.5}});
    const auto r = run.procesa(lista());
    EXPECT_EQ(r.facturas, (std::vector<qint32>{500001, 2400042}));
    // Counted from the due date of 10 January, not from the clock's 31 January: 2.5 months become
    // 2, giving 10 March. The 3.5 days below become 4, giving 14 January, still in the past, yet a
    // single run issues just one invoice per template.
    EXPECT_EQ(siguiente(500002), QDate(2025, 3, 10));
    EXPECT_EQ(siguiente(2400003), QDate(2025, 1, 14));
}

TEST_F(Periodicas, ARunNeverIssuesATemplateTwiceNorOneNoLongerDueOrActive) {
    plantilla(2400003, QDate(2025, 1, 31));
    plantilla(2400004, QDate(2025, 1, 31));
    // Both listings are taken before anything changes, so they go stale. The run has to check the
    // stored template again instead of trusting the row it receives.
    const auto una = lista();
    const auto otra = lista();  // a second window on the same listing
    // Meanwhile someone deactivates 2400004.
    bd().Execute("UPDATE [Cabecera Facturas de Venta Periodicas] SET [activo] = '0' WHERE [Numero] = 2400004");

    const auto r1 = run.procesa(una);
    EXPECT_EQ(r1.facturas, std::vector<qint32>{2400042});
    ASSERT_EQ(r1.fallos.size(), 1);
    EXPECT_TRUE(r1.fallos[0].startsWith("Factura periódica 2400004")) << r1.fallos[0].toStdString();
    const QString despues = foto();

    // Both rows of the second listing are refused: 2400003 has already moved to 28 February and
    // 2400004 is inactive. Refusals are reported as failures and write nothing.
    const auto r2 = run.procesa(otra);
    EXPECT_TRUE(r2.facturas.empty());
    EXPECT_EQ(r2.fallos.size(), 2);
    EXPECT_EQ(foto(), despues);
}

// Three templates due the same day, of which the first fails through the hook, the second succeeds
// and the third refers to a delivery note that does not exist. Each one stands or falls alone, and
// failures are listed in template order.
TEST_F(Periodicas, AFailingTemplateIsRolledBackAndReportedWhileTheOthersAreIssued) {
    plantilla(2400003, QDate(2025, 1, 31));
    plantilla(2400004, QDate(2025, 1, 31));
    plantilla(2400005, QDate(2025, 1, 31));
    // An article made of ALBARAN and a number stands for that delivery note, so issuing the line
    // requires finding note 2400007.
    bd().Execute("UPDATE [Lineas Facturas de Venta Periodicas] SET [Articulo] = 'ALBARAN2400007' "
                 "WHERE [Numero] = 2400005 AND [Linea] = 1");
    const auto filas = lista();
    const QString antes = foto();
    run.fija_fallo_prueba([](qint32 n) {
        if (n == 2400003) throw ErrorTarnex(3022, QStringLiteral("Fallo forzado"));
    });

    const auto r = run.procesa(filas);

    // 2400003 failed after its invoice was written: the invoice went with it, its number too.
    EXPECT_EQ(r.facturas, std::vector<qint32>{2400042});
    EXPECT_EQ(r.fallos, (QStringList{"Factura periódica 2400003: Fallo forzado",
                                     "Factura periódica 2400005: No se encuentra el albarán nº 2400007"}));
    EXPECT_EQ(siguiente(2400003), QDate(2025, 1, 31));
    EXPECT_EQ(siguiente(2400004), QDate(2025, 2, 28));
    EXPECT_EQ(siguiente(2400005), QDate(2025, 1, 31));
    EXPECT_EQ(valor("SELECT count(*) FROM [Recibos de Clientes]").toInt(), 2);
    // Only the issue of 2400004 counts, 100 less 10; the units taken for 2400003 came back with
    // the rollback.
    EXPECT_EQ(stock("A"), 90);

    // Everything failing leaves every table as it was.
    run.fija_fallo_prueba([](qint32) { throw ErrorTarnex(3022, QStringLiteral("Fallo forzado")); });
    // A new snapshot is needed here, because the first run already issued 2400004 and moved its
    // date. That date, 28 February, is still in the range, so all three templates are tried again.
    const QString ahora = foto();
    EXPECT_TRUE(run.procesa(lista()).facturas.empty());
    EXPECT_EQ(foto(), ahora);
}

// --- Saving and deleting a template ----------------------------------------------------------------

Documento plantilla_nueva(qint32 numero) {
    // The document exists only in memory until guarda() stores it. The class given here is what
    // makes the service treat it as a template.
    Documento d(ServicioDocumentos::clase(documentos::Periodicas));
    d.numero = numero;
    d.fecha = QDate(2025, 1, 15);
    d.tercero = 7;
    d.frecuencia = 1;
    d.fecha_siguiente = QDate(2025, 2, 15);
    d.lineas = {LineaDocVentas{.descripcion = "Art A", .articulo = "A", .cantidad = 2, .precio = 10, .iva = 21}};
    return d;
}

// Templates are a kind of the document service: it numbers them, refuses a taken number and holds
// the one transaction; the template moves no stock and takes no seal or dues.
ResultadoDocumento guarda(Documento& p, bool nuevo, bool solo_cabecera = false,
                          const std::function<void()>& fallo = {}) {
    // The document goes by reference because the service writes back the number it assigns. The
    // fallo callback lets a test throw in the middle of the save, before it is committed.
    return ServicioDocumentos::guarda(base_datos_empresa(), p, nuevo, solo_cabecera, fallo);
}
ResultadoDocumento elimina(qint32 numero, const std::function<void()>& fallo = {}) {
    return ServicioDocumentos::elimina(base_datos_empresa(), ServicioDocumentos::clase(documentos::Periodicas), numero,
                                       true, fallo);
}

TEST_F(Periodicas, SaveStoresThePeriodicityAndLinesWithoutTouchingStockOrDues) {
    FacturasPeriodicas l;
    Documento p = plantilla_nueva(2500001);
    p.periocidad = periocidad::Anos;
    p.frecuencia = 2;
    p.activo = false;
    const QString antes = foto();
    ASSERT_TRUE(guarda(p, true).ok());
    // Saving as new under a number already stored does not overwrite it: the result says so and
    // offers the next free number of the series.
    ResultadoDocumento r = guarda(p, true);
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::NumeroExiste);
    EXPECT_EQ(r.siguiente, 2500002);

    auto leida = l.lee(bd(), 2500001);
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->cabecera.value("Periocidad").toInt(), 2);
    EXPECT_EQ(leida->cabecera.value("Frecuencia").toDouble(), 2);
    EXPECT_EQ(leida->cabecera.value("activo").toString(), "0");
    EXPECT_TRUE(leida->cabecera.value("hash").toString().isEmpty());
    EXPECT_EQ(siguiente(2500001), QDate(2025, 2, 15));
    ASSERT_EQ(leida->lineas.size(), 1u);
    EXPECT_EQ(leida->lineas[0].articulo, "A");
    EXPECT_EQ(stock("A"), 100);
    EXPECT_EQ(valor("SELECT count(*) FROM [Recibos de Clientes]").toInt(), 0);
    EXPECT_NE(foto(), antes);  // only the template table changed
    EXPECT_EQ(foto().section('|', 0, 2), antes.section('|', 0, 2));

    // A header-only save leaves the stored lines as they are.
    p.lineas.clear();
    p.observaciones = "Otra";
    p.fecha_siguiente = QDate(2025, 3, 1);
    ASSERT_TRUE(guarda(p, false, true).ok());
    EXPECT_EQ(l.lee(bd(), 2500001)->lineas.size(), 1u);
    EXPECT_EQ(l.lee(bd(), 2500001)->cabecera.value("Observaciones").toString(), "Otra");
    EXPECT_EQ(siguiente(2500001), QDate(2025, 3, 1));

    // A change that fails half-way leaves the stored template whole: the service's transaction.
    p.lineas = {LineaDocVentas{.descripcion = "Art B", .articulo = "B", .cantidad = 5, .precio = 1, .iva = 21}};
    const QString guardada = foto();
    // The exception reaches the caller instead of becoming a result, so callers must expect both.
    // As foto() does not cover template lines, the article is checked separately below.
    EXPECT_ANY_THROW(guarda(p, false, false, [] { throw std::runtime_error("disco lleno"); }));
    EXPECT_EQ(foto(), guardada);
    EXPECT_EQ(l.lee(bd(), 2500001)->lineas[0].articulo, "A");
    ASSERT_TRUE(guarda(p, false).ok());
    EXPECT_EQ(l.lee(bd(), 2500001)->lineas[0].articulo, "B");
    EXPECT_EQ(stock("B"), 100);

    // A new template with no counter takes the next of its series.
    Documento otra = plantilla_nueva(Documento::compone(25, 0));
    ASSERT_TRUE(guarda(otra, true).ok());
    EXPECT_EQ(otra.numero, 2500002);
}

TEST_F(Periodicas, LinesStandingForDeliveryNotesChangeOnlyWithTheSetting) {
    FacturasPeriodicas l;
    Documento p = plantilla_nueva(2500001);
    p.lineas.push_back(LineaDocVentas{.articulo = "ALBARAN2400007"});
    ASSERT_TRUE(guarda(p, true).ok());
    // Dropping the line that stands for a note is a change to the lines, refused while the setting
    // is off. The stored two lines stay, and a header-only save is still accepted because it
    // leaves lines alone.
    p.lineas.pop_back();
    const ResultadoDocumento r = guarda(p, false);
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
    EXPECT_EQ(r.texto, "Imposible modificar una factura hecha a partir de albaranes.");
    EXPECT_EQ(l.lee(bd(), 2500001)->lineas.size(), 2u);
    EXPECT_TRUE(guarda(p, false, true).ok());
    SaveSetting("Opciones", "ModificarFacturasAlbaranes", "Si");
    EXPECT_TRUE(guarda(p, false).ok());
    EXPECT_EQ(l.lee(bd(), 2500001)->lineas.size(), 1u);
}

TEST_F(Periodicas, DeleteReleasesOnlyTheNotesNoInvoiceStillRefersTo) {
    for (qint32 a : {2400007, 2400008})
        documento("Albaranes de Venta", a,
                  V{{"Cliente", 7}, {"Facturado", true}, {"Documento", "En Factura Periodica nº 2400003"}}, {});
    plantilla(2400003, QDate(2025, 1, 31));
    bd().Execute("UPDATE [Lineas Facturas de Venta Periodicas] SET [Articulo] = CASE [Linea] "
                 "WHEN 1 THEN 'ALBARAN2400007' ELSE 'ALBARA2400008' END WHERE [Numero] = 2400003");
    // An ordinary invoice also refers to note 2400008, which is why deleting the template must
    // leave that note marked as invoiced.
    fila("Lineas Facturas de Venta", {{"Numero", 2400041}, {"Linea", 1}, {"Articulo", "ALBARA2400008"}});

    // A delete that fails after the rows went leaves template and notes as they were.
    const QString antes = foto();
    // Template lines and the note's mark are checked one by one after the failure, since foto()
    // includes neither.
    EXPECT_ANY_THROW(elimina(2400003, [] { throw std::runtime_error("disco lleno"); }));
    EXPECT_EQ(foto(), antes);
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Facturas de Venta Periodicas]").toInt(), 2);
    EXPECT_EQ(valor("SELECT [Facturado] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = 2400007").toInt(), 1);

    ASSERT_TRUE(elimina(2400003).ok());
    EXPECT_EQ(elimina(2400003).estado, ResultadoDocumento::Estado::NoEncontrado);
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Facturas de Venta Periodicas]").toInt(), 0);
    // Releasing a note clears both Facturado and Documento; COALESCE accepts either null or an
    // empty value for them.
    EXPECT_EQ(valor("SELECT COALESCE([Facturado], 0) || '/' || COALESCE([Documento], '') FROM "
                    "[Cabecera Albaranes de Venta] WHERE [Numero] = 2400007").toString(), "0/");
    EXPECT_EQ(valor("SELECT [Facturado] || '/' || [Documento] FROM [Cabecera Albaranes de Venta] "
                    "WHERE [Numero] = 2400008").toString(), "1/En Factura Periodica nº 2400003");
}

}  // namespace
}  // namespace tarnex::pruebas

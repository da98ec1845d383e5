/*
 * Checks the sales and purchase registers at two levels: the report functions that turn delivery
 * note lines into rows of text, and the HistoricoPolicia window that shows, prints and exports
 * them. The Reciclaje fixture seeds the same few notes for each test, and the expected figures are
 * sums over those seeds plus whatever the test adds. Window tests create the window by name, call
 * carga() and then Cargar_Consulta(), and read the outcome from child widgets found by object
 * name. The closing tests cover long reads: progress steps, stops and an interface that stays
 * alive.
 */
#include "../DatosLineas.h"
#include "ImpresionPdf.h"
#include "RespuestaInterfaz.h"
#include "core/base/Avance.h"
#include "core/data/BaseDatos.h"
#include "core/base/Reloj.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/RegistroVentanas.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/registers/HistoricoPolicia.h"
#include "reports/registers/RegistroReciclaje.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <QUrl>

namespace tarnex::pruebas {
namespace {

using informes::CriteriosRegistro;
using informes::HistoricoPolicia;

// March sales come to 2 x 10.5 + 1000 + 203 = 1224 over 3 lines of client 1, and many expectations
// rest on that, so changing a seed here breaks tests all through the file. Note 2, in April, must
// stay out of a March result, and purchase note 3 out of a sales one.
class Reciclaje : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        bd->Execute("UPDATE [Clientes] SET [NIF]='12345678Z' WHERE [Codigo]=1");
        for (const char* a : {"A2", "A3"})
            bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion]) VALUES (?,?)", {a, a});
        cabecera("Albaranes de Venta", 1, QDate(2024, 3, 1), 1);
        // The trailing 50 leaves the register's sum alone: the tests expect 21,00, the plain 2 x
        // 10.5.
        linea("Albaranes de Venta", 1, 1, "A1", "Tornillo", 2, 10.5, 50);
        linea("Albaranes de Venta", 1, 2, "A2", "Tuerca", 1, 1000);
        linea("Albaranes de Venta", 1, 3, "A3", "Arandela", 1, 203);
        cabecera("Albaranes de Venta", 2, QDate(2024, 4, 1), 1);  // a day outside the range
        linea("Albaranes de Venta", 2, 1, "A1", "Tornillo", 5, 1);
        cabecera("Albaranes de Compra", 3, QDate(2024, 3, 31), 7);
        linea("Albaranes de Compra", 3, 1, "A1", "Tornillo", 4, 2);
        // Exported files come to this hook instead of a desktop program; it keeps the path and
        // returns true.
        fija_apertura_escritorio([this](const QUrl& url) {
            abiertos << url.toLocalFile();
            return true;
        });
    }
    // The hook captures the fixture, so it is taken away here; a later export would otherwise call
    // into a destroyed object.
    void TearDown() override {
        fija_apertura_escritorio({});
        for (const QString& f : abiertos) QFile::remove(f);
        PruebaLineas::TearDown();
    }
    // Both ends belong to the range: note 1 falls on the first day, purchase note 3 on the last,
    // and both are found.
    static CriteriosRegistro marzo(bool compra) {
        CriteriosRegistro c;
        c.compra = compra;
        c.desde = QDate(2024, 3, 1);
        c.hasta = QDate(2024, 3, 31);
        return c;
    }
    QStringList abiertos;
};

TEST_F(Reciclaje, LinesSumsAndFilters) {
    auto r = informes::registro_reciclaje(*bd, marzo(false));
    // Three lines, a row of dashes and a row of sums. The sums row writes 1224,00 with no
    // thousands separator, while the separate total has one.
    ASSERT_EQ(r.filas.size(), 5u);
    EXPECT_EQ(r.filas[0], QStringList({"01/03/2024", "Cliente Uno", "12345678Z", "Tornillo", "2", "21,00"}));
    EXPECT_EQ(r.filas[3], QStringList({"", "", "", "", "-----", "-----"}));
    EXPECT_EQ(r.filas[4][4], "4,00");
    EXPECT_EQ(r.filas[4][5], "1224,00");
    EXPECT_EQ(r.total, "1.224,00");

    // filas counts the note lines expected, without the closing rows. A first article alone is
    // matched exactly (A2 gives 1 line, not A2 and A3), and a last article alone filters nothing
    // (3 lines). Text such as 1 OR 1=1 is compared as a value and matches nothing.
    struct Caso {
        const char *desde, *hasta, *tercero;
        size_t filas;
    } casos[] = {{"A2", "", "", 1}, {"A1", "A2", "", 2}, {"", "A1", "", 3}, {"", "", "2", 0},
                 {"1 OR 1=1", "", "", 0}, {"", "", "A'1", 0}, {"", "", "1", 3}};
    for (const Caso& k : casos) {
        CriteriosRegistro c = marzo(false);
        c.articulo = k.desde;
        c.articulo_fin = k.hasta;
        c.tercero = k.tercero;
        const auto x = informes::registro_reciclaje(*bd, c);
        // Closing rows come only with data: 2 lines give 4 rows, 0 lines give 0.
        EXPECT_EQ(x.filas.size(), k.filas ? k.filas + 2 : 0) << k.desde << "-" << k.hasta << " " << k.tercero;
    }

    CriteriosRegistro c = marzo(true);
    // Hiding totals drops the money column, so rows have 5 cells, and empties total. The dashes
    // and the quantity sum stay: 1 + 2 = 3 rows.
    c.ocultar_totales = true;
    r = informes::registro_reciclaje(*bd, c);
    ASSERT_EQ(r.filas.size(), 3u);
    EXPECT_EQ(r.filas[0], QStringList({"31/03/2024", "Suministros Norte SL", "", "Tornillo", "4"}));
    EXPECT_EQ(r.filas[2], QStringList({"", "", "", "", "4,00"}));
    EXPECT_TRUE(r.total.isEmpty());
}

TEST_F(Reciclaje, FormatStrings) {
    const auto cols = informes::analiza_formato(informes::formato_registro(false, false));
    ASSERT_EQ(cols.size(), 6u);
    // The trailing space is part of the title and reaches the exported workbook too.
    EXPECT_EQ(cols[0].titulo, "Fecha ");
    EXPECT_EQ(cols[0].alineacion, 4);
    EXPECT_EQ(cols[1].titulo, "Cliente");
    EXPECT_EQ(cols[1].alineacion, 1);
    EXPECT_EQ(cols[5].titulo, "Total");
    EXPECT_EQ(cols[5].alineacion, -1);
    EXPECT_EQ(informes::analiza_formato(">Nif")[0].alineacion, 7);
}

TEST_F(Reciclaje, WindowLoadsPrintsAndExports) {
    // Set before the window exists, because its default range comes from the clock: 10 February
    // 2024 gives 1 to 29 February, a leap year. The printed issue date follows it as well.
    fija_reloj(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
    std::unique_ptr<QWidget> w(crea_ventana("HistoricoPolicia"));
    fija_propiedad(w.get(), "documento", "Ventas");
    // static_cast checks nothing: it relies on this window name, like the grouped and adviser
    // ones, creating a HistoricoPolicia.
    auto* v = static_cast<HistoricoPolicia*>(w.get());
    ASSERT_TRUE(v->carga());
    EXPECT_EQ(v->windowTitle(), "Informe Ventas");
    EXPECT_EQ(v->findChild<QDateEdit*>("txtFechaInicio")->date(), QDate(2024, 2, 1));
    EXPECT_EQ(v->findChild<QDateEdit*>("txtFechaFin")->date(), QDate(2024, 2, 29));
    EXPECT_EQ(v->findChild<QLabel*>("Label1(3)")->text(), "Cliente:");
    EXPECT_EQ(v->rejilla()->rowCount(), 0);
    v->findChild<QDateEdit*>("txtFechaInicio")->setDate(QDate(2024, 3, 1));
    v->findChild<QDateEdit*>("txtFechaFin")->setDate(QDate(2024, 3, 31));
    // setText alone sets off the name lookup. The 1 left in the box afterwards also filters the
    // query, which still finds all 3 lines because note 1 belongs to that client.
    v->findChild<QLineEdit*>("txtProvee")->setText("9");
    EXPECT_EQ(v->findChild<QLabel*>("lblProveedor")->text(), " ¡¡ NO EXISTE !! ");
    v->findChild<QLineEdit*>("txtProvee")->setText("1");
    EXPECT_EQ(v->findChild<QLabel*>("lblProveedor")->text(), "Cliente Uno");
    v->Cargar_Consulta();
    EXPECT_EQ(v->rejilla()->rowCount(), 5);
    EXPECT_EQ(v->rejilla()->titulo(1), "Cliente");
    EXPECT_EQ(v->findChild<QLineEdit*>("txtTotal")->text(), "1.224,00");

    const QString texto = imprime_en_pdf(ruta("hist.pdf"), [&] { v->imprime(); });
    QFile::remove(ruta("hist.pdf"));
    for (const char* t : {"HISTÓRICO", "CORRESPONDIENTE ENTRE LAS FECHAS 01/03/2024 Y 31/03/2024", "Fecha de emisión: 10/02/24"})
        EXPECT_TRUE(texto.contains(t)) << t << "\n" << texto.toStdString();

    v->exporta_excel();
    v->exporta_excel();
    ASSERT_EQ(abiertos.size(), 2);
    EXPECT_TRUE(abiertos[0].endsWith("/Informe Ventas.xlsx"));
    // Reads the workbook back with another library. 6 is the header plus 5 grid rows, and repr
    // prints a bare 21, so the sum is stored as a number and not as the text 21,00.
    QProcess py;
    py.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {"-c", "import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).active; "
                               "print(ws.max_row, ws.cell(1,1).value, repr(ws.cell(2,6).value))",
                         abiertos[0]});
    py.waitForFinished(30000);
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), "6 Fecha  21");

    v->findChild<QCheckBox*>("chkOcultarTotales")->setChecked(true);
    v->Cargar_Consulta();
    EXPECT_EQ(v->rejilla()->columnCount(), 5);
    EXPECT_TRUE(v->findChild<QLineEdit*>("txtTotal")->text().isEmpty());
}

TEST_F(Reciclaje, GroupedByArticleAndDescription) {
    bd->Execute("INSERT INTO [Familias] ([Codigo],[Nombre]) VALUES (1,'Ferreteria')");
    bd->Execute("UPDATE [Articulos] SET [Familia]=1 WHERE [Referencia]='A1'");
    linea("Albaranes de Venta", 1, 4, "A1", "Tornillo", 2.5, 4);
    // A line without an article is left out of the groups; with it the sums would be 8,50 and
    // 1.242,00.
    linea("Albaranes de Venta", 1, 5, "", "Portes", 1, 7);
    linea("Albaranes de Venta", 1, 6, "A1", "Tornillo largo", 1, 1);
    auto r = informes::registro_agrupado(*bd, marzo(false), "");
    // The order of the groups is not tested, so they are sorted here; the last two rows, dashes
    // and sums, must keep their place.
    std::sort(r.filas.begin(), r.filas.end() - 2);
    ASSERT_EQ(r.filas.size(), 6u);
    EXPECT_EQ(r.filas[0], QStringList({"A1", "Tornillo", "4,5", "31,00"}));  // 2 x 10.5 and 2.5 x 4
    EXPECT_EQ(r.filas[1], QStringList({"A1", "Tornillo largo", "1", "1,00"}));
    EXPECT_EQ(r.filas[5], QStringList({"", "", "7,50", "1.235,00"}));
    EXPECT_EQ(r.total, "1.235,00");
    // The last argument is a family: only A1 belongs to 1, and its 2 groups plus 2 closing rows
    // make 4.
    EXPECT_EQ(informes::registro_agrupado(*bd, marzo(false), "1").filas.size(), 4u);
    EXPECT_TRUE(informes::registro_agrupado(*bd, marzo(false), "1' OR '1'='1").filas.empty());

    std::unique_ptr<QWidget> w(crea_ventana("historicoPoliciaAgrupado"));
    auto* v = static_cast<HistoricoPolicia*>(w.get());
    ASSERT_TRUE(v->carga());
    EXPECT_EQ(v->windowTitle(), "Informe Ventas Agrupado");
    EXPECT_EQ(v->rejilla()->columnCount(), 4);
    // In the grouped window this box takes a family code, not an article.
    v->findChild<QLineEdit*>("txtArticulo")->setText("1");
    EXPECT_EQ(v->findChild<QLabel*>("lblArticulo")->text(), "Ferreteria");
}

// One row per note, tax included: 100 + 21 % = 121 for note 5 and 2 x 50 + 21 % = 121 for note 6,
// together 242.
TEST_F(Reciclaje, AdviserListTotalsEachNote) {
    cabecera("Albaranes de Venta", 5, QDate(2024, 3, 2), 1);
    linea("Albaranes de Venta", 5, 1, "A2", "Tuerca", 1, 100, 0, "[IVA]", {21});
    cabecera("Albaranes de Venta", 6, QDate(2024, 3, 3), 1);
    linea("Albaranes de Venta", 6, 1, "A3", "Arandela", 2, 50, 0, "[IVA]", {21});
    CriteriosRegistro c = marzo(false);
    c.articulo = "A2";
    c.articulo_fin = "A3";
    // Starting on the 2nd leaves out note 1, which also holds A2 and A3 and would add a row.
    c.desde = QDate(2024, 3, 2);
    auto r = informes::registro_asesoria(*bd, c);
    ASSERT_EQ(r.filas.size(), 4u);
    EXPECT_EQ(r.filas[0], QStringList({"5", "02/03/2024", "1", "Cliente Uno", "12345678Z", "121"}));
    EXPECT_EQ(r.filas[3][5], "242,00");
    EXPECT_EQ(r.total, "242,00");
    c.articulo_fin.clear();
    EXPECT_EQ(informes::registro_asesoria(*bd, c).filas.size(), 3u);
    c.articulo = "A1";
    EXPECT_TRUE(informes::registro_asesoria(*bd, c).filas.empty());

    std::unique_ptr<QWidget> w(crea_ventana("HistoricoAsesoria"));
    fija_propiedad(w.get(), "documento", "Ventas");
    auto* v = static_cast<HistoricoPolicia*>(w.get());
    ASSERT_TRUE(v->carga());
    v->findChild<QDateEdit*>("txtFechaInicio")->setDate(QDate(2024, 3, 2));
    v->findChild<QDateEdit*>("txtFechaFin")->setDate(QDate(2024, 3, 31));
    // Here the tick only empties the total box; the six columns and the closing rows stay, unlike
    // in the line register.
    v->findChild<QCheckBox*>("chkOcultarTotales")->setChecked(true);
    v->Cargar_Consulta();
    ASSERT_EQ(v->rejilla()->rowCount(), 4);
    EXPECT_EQ(v->rejilla()->columnCount(), 6);
    EXPECT_TRUE(v->findChild<QLineEdit*>("txtTotal")->text().isEmpty());
    v->findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(v->rejilla()->rowCount(), 4);
    EXPECT_EQ(v->rejilla()->texto(0, 5), "121");
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// A month of many delivery note lines: the register reads them on a worker under the panel, and
// its Cancelar or Escape stops the reading at once, the query under way interrupted.
TEST_F(Reciclaje, ALongRegisterReadsOffTheInterfaceAndStopsAtOnce) {
    {
        // Notes 10 to 4009 with ten lines each make 40000 lines; 1 + n % 28 dates them from 1 to
        // 28 March, all inside the range.
        Transaccion t(*bd);
        for (int n = 10; n < 4010; ++n) {
            cabecera("Albaranes de Venta", n, QDate(2024, 3, 1 + n % 28), 1);
            for (int l = 1; l <= 10; ++l) linea("Albaranes de Venta", n, l, "A1", "Tornillo", 1, 2);
        }
        t.confirma();
    }
    std::unique_ptr<QWidget> w(crea_ventana("HistoricoPolicia"));
    fija_propiedad(w.get(), "documento", "Ventas");
    auto* v = static_cast<HistoricoPolicia*>(w.get());
    ASSERT_TRUE(v->carga());
    v->findChild<QDateEdit*>("txtFechaInicio")->setDate(QDate(2024, 3, 1));
    v->findChild<QDateEdit*>("txtFechaFin")->setDate(QDate(2024, 3, 31));
    v->show();
    // Gives null until the panel is visible, so it can be asked repeatedly while a run starts.
    const auto panel = []() -> QPushButton* {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "frmProgreso" && t->isVisible()) return t->findChild<QPushButton*>("cmdCancelar");
        return nullptr;
    };
    EXPECT_EQ(cancela_al_avanzar([&] { v->Cargar_Consulta(); }, panel), 0);
    EXPECT_EQ(v->rejilla()->rowCount(), 0);
    {
        // The block ends the Escape helper before the measured run below, which has to reach its
        // end.
        EscapeEnEjecucion escape(v, 1);
        v->Cargar_Consulta();
        EXPECT_EQ(escape.ejecuciones(), 1);
    }
    EXPECT_EQ(v->rejilla()->rowCount(), 0);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();

    const RespuestaInterfaz r = mide_respuesta([&] { v->Cargar_Consulta(); });
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(interfaz_viva(r));
    // 40000 new lines, 3 of note 1 and 2 closing rows make 40005.
    EXPECT_GT(v->rejilla()->rowCount(), 40000);
    EXPECT_TRUE(v->findChild<QLineEdit*>("txtProvee")->isEnabled());

    // The window's own bar follows the lines done.
    comprueba_ejecucion_viva([&] { v->Cargar_Consulta(); }, [&] { return v->findChild<QProgressBar*>("Progreso"); },
                             [&] { return static_cast<QWidget*>(v->findChild<QLineEdit*>("txtProvee")); });
    EXPECT_GT(v->rejilla()->rowCount(), 40000);
}

// Each register's steps are the rows of its result, all of them done at its end; a stop asked
// before is taken at the first row.
TEST_F(Reciclaje, EachRegisterStepsThroughItsRowsAndTakesTheStop) {
    const CriteriosRegistro c = marzo(false);
    // filas is the number of steps: 3 lines, 3 articles, or 1 note for the adviser. The two
    // closing rows are not steps.
    const struct {
        const char* nombre;
        std::function<informes::ResultadoRegistro(Avance*)> corre;
        qint64 filas;
    } casos[] = {{"lines", [&](Avance* a) { return informes::registro_reciclaje(*bd, c, a); }, 3},
                 {"grouped", [&](Avance* a) { return informes::registro_agrupado(*bd, c, {}, a); }, 3},
                 {"adviser", [&](Avance* a) { return informes::registro_asesoria(*bd, c, a); }, 1}};
    for (const auto& k : casos) {
        Avance a;
        const informes::ResultadoRegistro r = k.corre(&a);
        EXPECT_EQ(a.total(), k.filas) << k.nombre;
        EXPECT_EQ(a.hecho(), k.filas) << k.nombre;
        EXPECT_EQ(r.filas.size(), static_cast<size_t>(k.filas) + 2) << k.nombre;
        Avance parada;
        parada.cancela();
        EXPECT_THROW(k.corre(&parada), ProcesoCancelado) << k.nombre;
    }
}

}  // namespace
}  // namespace tarnex::pruebas

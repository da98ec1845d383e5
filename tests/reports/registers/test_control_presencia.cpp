/*
 * Checks the staff clock from the paging of its buttons and the employees' keys to the panel
 * window and the hours report. Events go into ControlPersonal, mostly through registra_evento, and
 * the in-or-out check, the colours of the panel and the report all read them back from there. The
 * window tests drive the forms by the object names of their children, under a clock set with
 * reloj, and read the messages shown from msg. The last test loads some 60000 events to see that a
 * long read can be stopped and leaves the window usable.
 */
#include "../PruebaListados.h"
#include "core/codec/ClaveSegura.h"
#include "BaseDatosPrueba.h"
#include "ImpresionPdf.h"
#include "RespuestaInterfaz.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/registers/FrmInformeControlPersonal.h"
#include <QDateEdit>
#include "core/base/EstadoPrograma.h"
#include "core/widgets/RegistroVentanas.h"
#include "reports/registers/ControlPresencia.h"
#include "reports/registers/frmControlPresencia.h"
#include "schema/EdicionEsquema.h"
#include "ui/controls/TamletButton.h"

#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace tarnex::pruebas {
namespace {

using namespace informes;

// The slot texts of a panel of n employees, one string per page ("E" an employee).
QStringList paginas(int n) {
    // huecos_control returns one flat list for all pages, cut here every kHuecosPagina entries. A
    // slot with a code is an employee; one without is an arrow and is kept as its own text.
    std::vector<std::pair<qint32, QString>> e;
    for (int i = 1; i <= n; ++i) e.emplace_back(i, QStringLiteral("N%1").arg(i));
    const auto h = huecos_control(e);
    QStringList r;
    for (size_t i = 0; i < h.size(); ++i) {
        // Index 0 always opens a page, so last() below never meets an empty list. With no
        // employees the loop does not run and the result has no pages.
        if (i % kHuecosPagina == 0) r << QString();
        r.last() += h[i].codigo.isEmpty() ? h[i].texto : QStringLiteral("E");
    }
    return r;
}

// A page has 14 slots and the arrows take theirs from the employees. 14 employees fit without
// arrows, but 15 need a ">" on the first page, which leaves 13 there and 2 after the "<". A middle
// page gives up two slots, so 27 employees split as 13, 12 and 2.
TEST(HuecosControl, PagesAndNavigation) {
    const QString e12 = QString("E").repeated(12), e13 = QString("E").repeated(13);
    const struct {
        int n;
        QStringList paginas;
    } casos[] = {{0, {}},
                 {2, {"EE"}},
                 {14, {QString("E").repeated(14)}},
                 {15, {e13 + ">", "<EE"}},
                 {26, {e13 + ">", "<" + e13}},
                 {27, {e13 + ">", "<" + e12 + ">", "<EE"}}};
    for (const auto& c : casos) EXPECT_EQ(paginas(c.n), c.paginas) << c.n;
    std::vector<std::pair<qint32, QString>> uno{{7, "Ana"}};
    EXPECT_EQ(huecos_control(uno)[0].texto, "7 - Ana");
    EXPECT_EQ(huecos_control(uno)[0].codigo, "7");
}

// Three employees whose [Categoria] holds the key in three forms: a digest for Ana, clear text for
// Luis and NULL for Eva.
class ControlPresencia : public PruebaListados {
protected:
    void SetUp() override {
        PruebaListados::SetUp();
        bd->Execute("INSERT INTO [Empleados] ([Codigo],[Nombre],[Categoria]) VALUES (3,'Ana',?),(4,'Luis','77'),(5,'Eva',NULL)",
                    {cifra_clave("1234", 1000)});
    }
};

// Who is in is read from each employee's latest event: the template indexes events by employee,
// so that a long history is not read whole for every button of the panel.
TEST_F(ControlPresencia, TheTemplateIndexesEventsByEmployee) {
    EXPECT_TRUE(esquema::tiene_indice(*bd, "ControlPersonal", "PersonalID"));
}

// "12345" starts with Ana's key and "7" is the start of Luis's, so comparing only a part would let
// them in. An empty key is right for Eva, who has none, but not for 99, who does not exist: no key
// and no employee must stay different cases.
TEST_F(ControlPresencia, KeysDigestClearEmptyAndMissing) {
    EXPECT_TRUE(identifica_empleado(*bd, 3, "1234"));
    EXPECT_FALSE(identifica_empleado(*bd, 3, "12345"));
    EXPECT_TRUE(identifica_empleado(*bd, 4, "77"));
    EXPECT_FALSE(identifica_empleado(*bd, 4, "7"));
    EXPECT_TRUE(identifica_empleado(*bd, 5, ""));
    EXPECT_FALSE(identifica_empleado(*bd, 5, "1"));
    EXPECT_FALSE(identifica_empleado(*bd, 99, ""));
}

TEST_F(ControlPresencia, LatestEventDecidesAndDateIsThatOfIdentification) {
    // An employee without events counts as out.
    EXPECT_FALSE(esta_dentro(*bd, 3));
    // Identified at 23:59:50 on 05-03, pressed after midnight: still the 5th.
    registra_evento(*bd, "Entrada", 3, QDateTime(QDate(2024, 3, 5), QTime(23, 59, 50)), "it's");
    EXPECT_TRUE(esta_dentro(*bd, 3));
    // Ana's entry does not change the state of Luis.
    EXPECT_FALSE(esta_dentro(*bd, 4));
    auto rs = bd->OpenRecordset("SELECT [fecha],[Hora],[Observaciones],[Personal] FROM [ControlPersonal]");
    EXPECT_EQ(rs->valor(0).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(rs->valor(1).toDateTime().time(), QTime(23, 59, 50));
    // The apostrophe must come back as written, which fails if the note is put into the SQL text
    // without quoting.
    EXPECT_EQ(rs->valor(2).toString(), "it's");
    // An older date with a higher ID is still the latest.
    registra_evento(*bd, "Salida", 3, QDateTime(QDate(2020, 1, 1), QTime(8, 0)), "");
    EXPECT_FALSE(esta_dentro(*bd, 3));
    EXPECT_EQ(mensaje_registro("Entrada"), "Ha Realizado la Entrada\r\n              Con Exito");
    EXPECT_EQ(mensaje_registro("Salida"), "Ha Realizado la Salida\r\n              Con Exito");
}

// An empty reason is not stored, while a repeated one gets a number of its own. Removal goes by
// that number: "1 - Médico" takes away the first entry and leaves the second with its 2, and
// "nada", which has no number, removes nothing.
TEST_F(ControlPresencia, ExitReasons) {
    agrega_motivo(*bd, "Médico");
    agrega_motivo(*bd, "");
    agrega_motivo(*bd, "Médico");
    EXPECT_EQ(motivos_salida(*bd), QStringList({"1 - Médico", "2 - Médico"}));
    elimina_motivo(*bd, "1 - Médico");
    elimina_motivo(*bd, "nada");
    EXPECT_EQ(motivos_salida(*bd), QStringList({"2 - Médico"}));
}

// Adds two users to the employees: "ana" with the right C111 and "pepe", the current one, without
// it. The report window is replaced by a dialog that counts how often it is opened.
class VentanaPresencia : public ControlPresencia {
protected:
    void SetUp() override {
        ControlPresencia::SetUp();
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C111"});
        inserta_usuario(*u, "pepe", {});
        estado().UsuarioActual = "pepe";
        registra_ventana("FrmInformeControlPersonal", [this] {
            ++informes_abiertos;
            auto* d = new QDialog;
            // The rejection is queued and runs when an event loop does, so a dialog opened modally
            // closes by itself and the test does not hang.
            QTimer::singleShot(0, d, &QDialog::reject);
            return d;
        });
    }
    std::unique_ptr<informes::frmControlPresencia> abre() {
        std::unique_ptr<informes::frmControlPresencia> v(
            static_cast<informes::frmControlPresencia*>(crea_ventana("frmControlPresencia")));
        // The unique_ptr owns the window; if closing deleted it as well, it would be destroyed
        // twice.
        v->setAttribute(Qt::WA_DeleteOnClose, false);
        return v;
    }
    QString texto(QWidget& v, const char* n) { return v.findChild<QLabel*>(n)->text(); }
    int informes_abiertos = 0;
};

// Follows one employee through a wrong key, an entry and a second window that offers only the
// exit.
TEST_F(VentanaPresencia, WrongKeyThenEntryThenOnlyExit) {
    auto v = abre();
    ASSERT_NE(v->boton(0), nullptr);
    EXPECT_EQ(v->boton(0)->Caption(), "3 - Ana");
    // The button is 0x000080 while the employee is out and 0x008000 once the entry below is
    // stored.
    EXPECT_EQ(v->boton(0)->BackColor(), 0x000080);
    // Three employees fill slots 0 to 2, so the fourth has no button.
    EXPECT_EQ(v->boton(3), nullptr);
    auto* t = v->findChild<QLineEdit*>("t");
    t->setText("99");
    v->pulsa_hueco(0);
    EXPECT_EQ(texto(*v, "lblTexto"), "Clave Erronea");
    EXPECT_TRUE(v->findChild<QWidget*>("frameMensaje")->isVisibleTo(v.get()));
    EXPECT_FALSE(v->findChild<QWidget*>("frmAlta")->isVisibleTo(v.get()));
    // The rejected key stays in the box.
    EXPECT_EQ(t->text(), "99");
    // The message goes by itself.
    EXPECT_TRUE(espera_a_que([&] { return !v->findChild<QWidget*>("frameMensaje")->isVisibleTo(v.get()); }));

    reloj(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 50)));
    t->setText("1234");
    v->pulsa_hueco(0);
    ASSERT_TRUE(v->findChild<QWidget*>("frmAlta")->isVisibleTo(v.get()));
    EXPECT_EQ(texto(*v, "lblEmpleado"), "Ana");
    EXPECT_EQ(texto(*v, "lblHora"), "23:59:50");
    EXPECT_TRUE(v->findChild<QWidget*>("CmdOperacion(0)")->isVisibleTo(v.get()));
    // The clock passes midnight between identification and the press of the button. The event must
    // carry the 5th, the moment shown in lblHora, and not the time of the press.
    reloj(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 5)));
    v->registra(0);
    EXPECT_EQ(msg.ultimo().texto, "Ha Realizado la Entrada\r\n              Con Exito");
    auto rs = bd->OpenRecordset("SELECT [accion],[Personal],[fecha] FROM [ControlPersonal]");
    EXPECT_EQ(rs->valor(0).toString(), "Entrada");
    EXPECT_EQ(rs->valor(1).toInt(), 3);
    EXPECT_EQ(rs->valor(2).toDate(), QDate(2024, 3, 5));

    // A new window reads the state from the stored events, which shows that the entry reached the
    // database and not just the first window.
    auto w = abre();
    EXPECT_EQ(w->boton(0)->BackColor(), 0x008000);
    w->findChild<QLineEdit*>("t")->setText("1234");
    w->pulsa_hueco(0);
    EXPECT_FALSE(w->findChild<QWidget*>("CmdOperacion(0)")->isVisibleTo(w.get()));
    EXPECT_TRUE(w->findChild<QWidget*>("CmdOperacion(1)")->isVisibleTo(w.get()));
}

TEST_F(VentanaPresencia, PagesReasonsAndReportRight) {
    // Twelve more make fifteen employees, hence two pages: the first ends with ">" in slot 13 and
    // the second holds "<" and two employees, so its slot 3 is empty.
    for (int i = 10; i < 22; ++i)
        bd->Execute("INSERT INTO [Empleados] ([Codigo],[Nombre]) VALUES (?,?)", {i, QString("E%1").arg(i)});
    auto v = abre();
    EXPECT_EQ(v->boton(13)->Caption(), ">");
    EXPECT_EQ(v->boton(13)->BackColor(), 0xE0E0E0);
    v->pulsa_hueco(13);
    EXPECT_EQ(v->pagina(), 1);
    EXPECT_EQ(v->boton(0)->Caption(), "<");
    EXPECT_NE(v->boton(2), nullptr);
    EXPECT_EQ(v->boton(3), nullptr);
    v->pulsa_hueco(0);
    EXPECT_EQ(v->pagina(), 0);

    auto* obs = v->findChild<QLineEdit*>("txtObservaciones");
    auto* lista = v->findChild<QComboBox*>("cmdPlantilla");
    obs->setText("Médico");
    v->agrega_motivo_pulsado();
    EXPECT_EQ(msg.ultimo().texto, "Agregado");
    EXPECT_EQ(lista->itemText(0), "1 - Médico");
    // Adding the reason leaves the note as it was, so it can still go with the event.
    EXPECT_EQ(obs->text(), "Médico");
    obs->setText("otra cosa");
    // This reason exists only in the list, not in the database. Choosing it copies its text
    // without the number: "7 - Gestoría" becomes "Gestoría".
    lista->addItem("7 - Gestoría");
    lista->setCurrentIndex(1);
    EXPECT_EQ(obs->text(), "Gestoría");
    // Removal acts on the chosen item, so the stored reason is selected again first.
    lista->setCurrentIndex(0);
    v->elimina_motivo_pulsado();
    EXPECT_EQ(msg.ultimo().texto, "Eliminado");
    EXPECT_TRUE(informes::motivos_salida(*bd).isEmpty());

    v->abre_informe();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");
    EXPECT_EQ(informes_abiertos, 0);
    // The right is looked up at each opening: the same window refuses pepe and then lets ana in.
    estado().UsuarioActual = "ana";
    v->abre_informe();
    EXPECT_EQ(informes_abiertos, 1);
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// Hours are counted in minute boundaries crossed, not in seconds elapsed. From 8:00:59 to 8:01:00
// is one minute, though only a second passes, and from 8:00:00 to 8:00:59 is none. The dates count
// too, so 22:00 to 6:00 of the next day gives 8 hours.
TEST(HorasControl, MinuteBoundariesAndNights) {
    const QDate d(2024, 3, 5);
    const struct {
        QTime e, s;
        int dias;
        double horas;
    } casos[] = {{QTime(8, 0), QTime(13, 30), 0, 5.5},
                 {QTime(8, 0, 59), QTime(8, 1, 0), 0, 1.0 / 60},
                 {QTime(8, 0), QTime(8, 0, 59), 0, 0},
                 {QTime(22, 0), QTime(6, 0), 1, 8}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(informes::horas_control(QDateTime(d, c.e), QDateTime(d.addDays(c.dias), c.s)), c.horas)
            << c.e.toString().toStdString();
}

// Employee 6 shares the name of employee 3, so pairing by name instead of code would join events
// of two people.
TEST_F(ControlPresencia, ReportPairsTotalsAndFilters) {
    bd->Execute("INSERT INTO [Empleados] ([Codigo],[Nombre]) VALUES (6,'Ana')");
    const QDate d(2024, 3, 5);
    registra_evento(*bd, "Entrada", 3, QDateTime(d, QTime(8, 0)), "");
    registra_evento(*bd, "Salida", 3, QDateTime(d, QTime(13, 30)), "");
    registra_evento(*bd, "Entrada", 3, QDateTime(d, QTime(15, 0)), "");
    registra_evento(*bd, "Salida", 3, QDateTime(d, QTime(19, 15, 30)), "comida");
    // The namesake's exit never pairs with employee 3's entry.
    registra_evento(*bd, "Entrada", 3, QDateTime(d.addDays(1), QTime(9, 0)), "");
    registra_evento(*bd, "Salida", 6, QDateTime(d.addDays(1), QTime(10, 0)), "");
    registra_evento(*bd, "Entrada", 4, QDateTime(d.addDays(30), QTime(9, 0)), "");
    // Employee 0 and an empty state mean no filter.
    const auto filas = informes::informe_control(*bd, d, d.addDays(1), 0, {});
    // Four events of the first day, two of the second, a row of dashes and the total make eight.
    // Luis's entry, thirty days later, is out of the range.
    ASSERT_EQ(filas.size(), 8u);
    EXPECT_EQ(filas[0].textos.mid(1, 5), QStringList({"Entrada", "Ana", "05-03-2024", "08:00:00", ""}));
    EXPECT_EQ(filas[1].textos[5], "5,50");
    // 15:00:00 to 19:15:30 is 4 hours and 15 whole minutes, 4.25; the 30 seconds do not count.
    EXPECT_EQ(filas[3].textos[5], "4,25");
    EXPECT_EQ(filas[3].textos[6], "comida");
    EXPECT_EQ(filas[4].textos[5], "");
    EXPECT_EQ(filas[5].textos[5], "");
    EXPECT_TRUE(filas[6].total);
    EXPECT_EQ(filas[6].textos[5], "--------");
    // 5.50 and 4.25 add up to 9.75; the unpaired entry and exit of the second day add nothing.
    EXPECT_EQ(filas[7].textos[5], "9,75");

    // With the entries filtered out the exits have nothing to pair with, so only the two event
    // rows remain.
    EXPECT_EQ(informes::informe_control(*bd, d, d, 0, "Salida").size(), 2u);   // no hours, no total
    EXPECT_EQ(informes::informe_control(*bd, d.addDays(1), d.addDays(1), 6, {}).size(), 1u);
    EXPECT_TRUE(informes::informe_control(*bd, d.addDays(2), d.addDays(3), 0, {}).empty());
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// The window opens on the whole current month: with the clock on 20 March it already shows the
// event of the 31st. Each change of a filter must reload the grid at once, without a further
// button.
TEST_F(ControlPresencia, ReportWindowReloadsOnEveryChoiceAndPrints) {
    reloj(QDateTime(QDate(2024, 3, 20), QTime(12, 0)));
    registra_evento(*bd, "Entrada", 3, QDateTime(QDate(2024, 3, 5), QTime(8, 0)), "");
    registra_evento(*bd, "Salida", 3, QDateTime(QDate(2024, 3, 5), QTime(13, 30)), "");
    registra_evento(*bd, "Entrada", 4, QDateTime(QDate(2024, 3, 31), QTime(8, 0)), "");
    std::unique_ptr<informes::FrmInformeControlPersonal> v(
        static_cast<informes::FrmInformeControlPersonal*>(crea_ventana("FrmInformeControlPersonal")));
    v->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* g = v->rejilla();
    auto col = [&](int c) {
        QStringList r;
        for (int i = 0; i < g->rowCount(); ++i) r << g->texto(i, c);
        return r;
    };
    // Three events, the dashes and the total; only Ana's exit closes a pair, from 8:00 to 13:30.
    EXPECT_EQ(col(5), QStringList({"", "5,50", "", "--------", "5,50"}));
    EXPECT_EQ(g->fondo(1, 1), QColor(128, 0, 0));
    EXPECT_EQ(g->fondo(0, 1), QColor(0, 128, 0));
    v->findChild<QComboBox*>("cmbEstado")->setCurrentText("Salida");
    EXPECT_EQ(col(1), QStringList({"Salida"}));
    // Index 0 removes a filter. The state is released before the employee is chosen, as otherwise
    // Luis's entry would be hidden.
    v->findChild<QComboBox*>("cmbEstado")->setCurrentIndex(0);
    v->findChild<QComboBox*>("cmbCamareros")->setCurrentText("4 - Luis");
    EXPECT_EQ(col(2), QStringList({"Luis"}));
    // Ending on the 30th leaves out Luis's only event, of the 31st.
    v->findChild<QDateEdit*>("txtFechaFin")->setDate(QDate(2024, 3, 30));
    EXPECT_EQ(g->rowCount(), 0);
    v->findChild<QComboBox*>("cmbCamareros")->setCurrentIndex(0);
    // simplified() turns line breaks and runs of spaces into single spaces, so the checks do not
    // depend on the layout of the page.
    const QString texto = imprime_en_pdf(ruta("log.pdf"), [&] { v->imprime(); }).simplified();
    EXPECT_TRUE(texto.contains("HISTÓRICO DE LOG")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("CORRESPONDIENTE ENTRE LAS FECHAS 01/03/2024 Y 30/03/2024"));
    EXPECT_TRUE(texto.contains("5,50"));
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// Gives the bar of the progress panel while it is visible, and null otherwise. It is handed over
// as a function below because the panel exists only during a run.
QProgressBar* barra_panel() {
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "frmProgreso" && t->isVisible()) return t->findChild<QProgressBar*>("pbProgreso");
    return nullptr;
}

// A month of many clock events: the report reads them on a worker under the panel, whose bar
// follows the events done; a stop leaves the grid empty, as it leaves the file.
TEST_F(ControlPresencia, ALongMonthReadsOffTheInterfaceAndAStopShowsNothing) {
    reloj(QDateTime(QDate(2024, 3, 20), QTime(12, 0)));
    // This single event is the seed of the insert below, which takes its date and time from it.
    registra_evento(*bd, "Entrada", 3, QDateTime(QDate(2024, 3, 1), QTime(8, 0)), "");
    // The 60000 numbers are crossed with the one stored event, which gives 60001 rows in all. Odd
    // numbers are exits of employee 4 and even ones entries of employee 3, so no pair is formed.
    // Adding i % 28 days to 1 March stays within the month that the window shows.
    bd->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                "INSERT INTO [ControlPersonal] ([accion],[Personal],[fecha],[Hora],[Observaciones]) "
                "SELECT CASE i % 2 WHEN 1 THEN 'Salida' ELSE 'Entrada' END, 3 + i % 2, "
                "date(C.[fecha], '+' || (i % 28) || ' days'), C.[Hora], 'x' FROM n, [ControlPersonal] AS C");
    const qint64 antes = bd->OpenRecordset("SELECT COUNT(*) FROM [ControlPersonal]", TipoRecordset::Dinamico)->valor(0).toLongLong();
    std::unique_ptr<informes::FrmInformeControlPersonal> v(
        static_cast<informes::FrmInformeControlPersonal*>(crea_ventana("FrmInformeControlPersonal")));
    v->setAttribute(Qt::WA_DeleteOnClose, false);
    v->show();
    ASSERT_GT(v->rejilla()->rowCount(), 60000);
    {
        EscapeEnEjecucion escape(nullptr, 1);
        // The first load filled the grid, so finding it empty after this stopped one proves that
        // old rows are cleared as well.
        v->CargarConsulta();
        EXPECT_EQ(escape.ejecuciones(), 1);
    }
    EXPECT_EQ(v->rejilla()->rowCount(), 0);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    // The stop ends a read only: the table keeps the same number of events.
    EXPECT_EQ(bd->OpenRecordset("SELECT COUNT(*) FROM [ControlPersonal]", TipoRecordset::Dinamico)->valor(0).toLongLong(), antes);

    // Loads again without a stop, to see that the earlier one does not hinder a later full read.
    comprueba_ejecucion_viva([&] { v->CargarConsulta(); }, barra_panel,
                             [&] { return static_cast<QWidget*>(v->findChild<QComboBox*>("cmbEstado")); });
    EXPECT_GT(v->rejilla()->rowCount(), 60000);
    // Samples the start and the middle of the grid, to catch colours given only to the first rows.
    for (int i : {0, 1, 30000}) {
        auto* g = v->rejilla();
        EXPECT_EQ(g->fondo(i, 1), g->texto(i, 1) == "Salida" ? QColor(128, 0, 0) : QColor(0, 128, 0)) << i;
        EXPECT_EQ(g->color_texto(i, 1), QColor(Qt::white)) << i;
    }
    EXPECT_TRUE(v->findChild<QComboBox*>("cmbEstado")->isEnabled());
}

}  // namespace
}  // namespace tarnex::pruebas

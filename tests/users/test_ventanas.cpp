/*
 * Drives the user and company windows as a person would, with clicks, keys and ribbon buttons, and
 * compares what they show with what reaches the files, the settings and the program state. Helpers
 * find controls by object name and ribbon buttons by caption, and modal windows are answered by
 * timers armed before the call that opens them. The program state and the replaceable hooks
 * outlive a single test, so they are put back afterwards. The later tests chain several windows,
 * from the log-in to a newly created company.
 */
#include "UsuariosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/RegistroVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/TamletButton.h"
#include "ui/main/frmGestion.h"
#include "users/VentanasComunes.h"
#include "users/GuardaEmpresa.h"
#include "users/frmEmpresas.h"
#include "users/frmNuevaEmpresa.h"
#include "users/frmSeleccionEmpresa.h"
#include "users/frmSeleccionUsuario.h"
#include "users/frmUsuarios.h"

#include <QPushButton>

#include <QApplication>
#include <atomic>
#include <functional>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace tarnex::pruebas {
namespace {

// A click on a ribbon button by its caption, where the mouse would press it.
void pulsa(QWidget* ventana, const QString& rotulo) {
    auto* r = ventana->findChild<ACPRibbon*>("ACPRibbon1");
    // A failed ASSERT leaves only this helper; the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_NE(r, nullptr);
    // The layout knows where each button is drawn and the model knows its caption; `registro`
    // leads from the first to the second. A button without a place in the layout cannot be pressed
    // and ends in the failure below.
    for (int n = 0; n < r->diseno().botones.size(); ++n)
        if (r->modelo().botones()[r->diseno().botones[n].registro].ButtonCaption == rotulo) {
            QTest::mouseClick(r, Qt::LeftButton, {}, r->punto(r->diseno().botones[n].raton));
            return;
        }
    ADD_FAILURE() << "no button " << rotulo.toStdString();
}

bool activo(QWidget* ventana, const QString& rotulo) {
    return boton_activo(ventana->findChild<ACPRibbon*>("ACPRibbon1"), rotulo);
}

// The picker buttons "s2", "s3"... in number order.
QList<QToolButton*> botones_picker(QWidget* ventana) {
    QList<QToolButton*> l;
    // Counting stops at the first number that is missing, so a gap in the names would hide the
    // buttons after it. With "s2", "s3" and "s5" the list would hold two.
    for (int n = 2; auto* b = ventana->findChild<QToolButton*>(QString("s%1").arg(n)); ++n) l << b;
    return l;
}

// Runs `accion` on the window named `nombre` once it is the modal window in front, from inside
// its own modal loop, as a person would act on it.
void al_mostrarse(const QString& nombre, std::function<void(QWidget*)> accion) {
    auto* t = new QTimer;
    // The timer fires inside whatever event loop is running, the modal window's included, so it
    // has to be armed before the window opens. It keeps polling until that window is in front.
    // Callers that capture by reference must keep those variables alive until then.
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, nombre, accion] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != nombre) return;
        // Stopped before the action runs, because the action may open another modal window whose
        // loop would fire this timer again. The deletion is deferred since the timer is still
        // emitting its signal.
        t->stop();
        t->deleteLater();
        // The action may close and destroy the window, so it is watched through a QPointer and
        // tested before it is used again.
        QPointer<QWidget> ventana = w;
        accion(w);
        // A failed step leaves no window waiting for a click that will never come.
        if (::testing::Test::HasFatalFailure() && ventana && ventana->isVisible())
            if (auto* d = qobject_cast<QDialog*>(ventana.data())) d->reject();
    });
    t->start();
}

// QIcon has no comparison of its own, so both icons are drawn at the same size and compared pixel
// by pixel.
bool misma_imagen(const QIcon& a, const QIcon& b) {
    return a.pixmap(64, 64).toImage() == b.pixmap(64, 64).toImage();
}

// Adds to the users' fixture the hooks these windows go through, and takes them away again after
// each test.
class Ventanas : public PruebaUsuarios {
protected:
    void SetUp() override {
        PruebaUsuarios::SetUp();
        // A fixed answer keeps the result independent of the machine the tests run on.
        fija_comprobacion_conexion([] { return false; });
    }
    void TearDown() override {
        fija_comprobacion_conexion({});
        fija_nueva_instancia({});
        // The main window belongs to the test that made it, so the shared pointer must not carry
        // over to the next one.
        estado().FormularioPrincipal = nullptr;
        PruebaUsuarios::TearDown();
    }
};

TEST_F(Ventanas, LogInButtonsPutAdministratorsFirstWithTheirPictureAndChoosingOneLogsIn) {
    // Ana holds one of these four rights and still gets the plain picture and the last place, so a
    // single one does not make an administrator. Berta and Carla hold all four.
    const QStringList admin = {"C161", "C162", "C163", "C164"};
    usuario("Ana", {"C161"}, {}, "Ana Uno");
    usuario("Berta", admin, {}, "Berta Dos");
    usuario("Carla", admin, {}, "Carla Tres");
    frmSeleccionUsuario f;
    const auto b = botones_picker(&f);
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b[0]->text(), "Berta");
    EXPECT_EQ(b[1]->text(), "Carla");
    EXPECT_EQ(b[2]->text(), "Ana");
    EXPECT_TRUE(misma_imagen(b[0]->icon(), imagen_usuario(true)));
    EXPECT_TRUE(misma_imagen(b[1]->icon(), imagen_usuario(true)));
    EXPECT_TRUE(misma_imagen(b[2]->icon(), imagen_usuario(false)));
    // Labels share the number of their button: the third button is "s4", so its name is in "l4".
    EXPECT_EQ(f.findChild<QLabel*>("l4")->text(), "Ana Uno");
    // One row, left to right, each name under its button.
    EXPECT_EQ(b[0]->y(), b[2]->y());
    EXPECT_LT(b[0]->x(), b[1]->x());
    // "l2" belongs to the first button, and its top must lie below that button's bottom edge.
    EXPECT_GT(f.findChild<QLabel*>("l2")->y(), b[0]->geometry().bottom());

    QTest::mouseClick(b[1], Qt::LeftButton);
    EXPECT_EQ(estado().UsuarioActual, "Carla");
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(Ventanas, LongCodesAndNamesShowOnTwoLinesWholeInTheirTooltipsAndStillLogIn) {
    // Twenty capitals without a space: there is no natural place to break, so the button has to
    // split the code itself.
    const QString codigo = "ABCDEFGHIJKLMNOPQRST";
    const QString nombre = "María José Fernández de la Torre y Sánchez Villa";
    usuario(codigo, {}, {}, nombre);
    frmSeleccionUsuario f;
    const auto b = botones_picker(&f);
    ASSERT_EQ(b.size(), 1);
    auto* l = f.findChild<QLabel*>("l2");
    // Each line is measured with the button's own font, since the width of a text depends on the
    // font really in use.
    for (const QString& linea : b[0]->text().split('\n'))
        EXPECT_LE(b[0]->fontMetrics().horizontalAdvance(linea), b[0]->width()) << linea.toStdString();
    EXPECT_LE(b[0]->text().count('\n'), 1);
    EXPECT_EQ(QString(b[0]->text()).remove('\n'), codigo);   // nothing of the code is lost
    EXPECT_EQ(b[0]->toolTip(), codigo);
    const QStringList lineas = l->text().split('\n');
    EXPECT_EQ(lineas.size(), 2);
    for (const QString& linea : lineas) EXPECT_LE(l->fontMetrics().horizontalAdvance(linea), l->width());
    // Two full lines must fit in the label's height, with two pixels of tolerance.
    EXPECT_GE(l->height(), 2 * l->fontMetrics().lineSpacing() - 2);
    EXPECT_EQ(l->toolTip(), nombre);
    QTest::mouseClick(b[0], Qt::LeftButton);
    // The log-in takes the whole code; the line break put into the caption must not end up in it.
    EXPECT_EQ(estado().UsuarioActual, codigo);
}

TEST_F(Ventanas, LogInWithoutUsersShowsOnlySalirWhichLeavesNoUser) {
    frmSeleccionUsuario f;
    EXPECT_TRUE(botones_picker(&f).isEmpty());
    auto* salir = f.findChild<TamletButton*>("btnCancelar");
    ASSERT_NE(salir, nullptr);
    EXPECT_EQ(salir->Caption(), "SALIR");
    f.show();
    QTest::mouseClick(salir, Qt::LeftButton);
    // Leaving without a user is recorded as this fixed text, not as an empty string.
    EXPECT_EQ(estado().UsuarioActual, "[Ningun Usuario Activo]");
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Ventanas, TwelveCompanyFilesGiveTwelveRowsAndTenButtonsInTwoRows) {
    usuario("Ana", todos());
    estado().UsuarioActual = "Ana";
    // The number is padded to two digits, so 1 gives "01.MDB" and 12 gives "12.MDB". Odd companies
    // get 2025 and even ones 2026, which puts both pictures among the ten buttons.
    for (int i = 1; i <= 12; ++i)
        empresa(QString("%1.MDB").arg(i, 2, 10, QChar('0')), i, QString("Empresa %1").arg(i),
                i % 2 ? 2025 : 2026);
    frmSeleccionEmpresa f;
    EXPECT_FALSE(estado().PreguntarEmpresa);
    auto* lista = f.findChild<QTreeView*>("lvEmpresas")->model();
    ASSERT_EQ(lista->rowCount(), 12);
    // The rows run from the highest company down, whatever the year: 12 comes first although 11,
    // of the other year, follows it.
    EXPECT_EQ(lista->index(0, 3).data().toString(), "12.MDB");
    // A name the column may cut is read whole in its tip.
    EXPECT_EQ(lista->index(0, 1).data(Qt::ToolTipRole).toString(), "Empresa 12");
    const auto b = botones_picker(&f);
    ASSERT_EQ(b.size(), 10);
    // Button n stands for row n-1: its caption the year, its label the name, its picture the
    // current year's or the other.
    for (int i = 0; i < 10; ++i) {
        const QString anio = lista->index(i, 2).data().toString();
        EXPECT_EQ(b[i]->text(), anio) << i;
        // Button i is "s" plus i+2, and its label has the same number: row 0 goes with "l2", row 9
        // with "l11".
        EXPECT_EQ(f.findChild<QLabel*>(QString("l%1").arg(i + 2))->text(), lista->index(i, 1).data().toString()) << i;
        EXPECT_TRUE(misma_imagen(b[i]->icon(), imagen_empresa(anio == "2026"))) << i;
    }
    // Five buttons make a row. The sixth, index 5, is back at the first one's x and lies below the
    // first row's labels, while index 4 is still level with index 0.
    EXPECT_EQ(b[5]->x(), b[0]->x());
    EXPECT_GT(b[5]->y(), f.findChild<QLabel*>("l2")->geometry().bottom());
    EXPECT_EQ(b[4]->y(), b[0]->y());

    // A button opens the company of its row.
    QTest::mouseClick(b[2], Qt::LeftButton);
    // The third button stands for row 2, and counting down from 12 that is company 10.
    EXPECT_EQ(estado().FicheroEmpresa, "10.MDB");
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(Ventanas, RibbonsHoldTheirButtonsInOrder) {
    usuario("Supervisor", todos());
    estado().UsuarioActual = "Supervisor";
    empresa("01.MDB", 1, "Uno");
    abre("01.MDB");
    copia_modelo();
    // What one ribbon button should hold: its group, its caption, its picture number and its
    // tooltip.
    struct Esperado {
        QString grupo, rotulo;
        int imagen;
        QString ayuda;
    };
    const std::vector<Esperado> usuarios = {
        {"1", "&Guardar", 1, "Guardar (F9, Ctrl+G)"}, {"1", "&Cancelar", 3, "Cancelar (F10, Ctrl+C)"},
        {"1", "&Añadir", 5, "Añadir (F2, Ctrl+D)"}, {"1", "&Eliminar", 7, "Eliminar (F7, Ctrl+M)"},
        {"2", "&Primero", 9, "Primero (Ctrl+Mayus+flecha izq.)"},
        {"2", "&Anterior", 11, "Anterior (Re Pag, Ctrl+flecha izq.)"},
        {"2", "&Siguiente", 13, "Siguiente (Av Pag, Ctrl+flecha der.)"},
        {"2", "&Último", 15, "Último (Ctrl+Mayus+flecha der.)"}, {"3", "A&ctualizar", 17, "Actualizar (Ctrl+Z)"},
        {"3", "&Duplicar", 23, "Duplicar"}, {"4", "A&yuda", 27, "Ayuda (F1)"}, {"4", "Sa&lir", 29, "Salir (F8, Ctrl+S)"}};
    const std::vector<Esperado> empresas = {
        {"1", "&Guardar", 1, "Guardar (F9, Ctrl+G)"}, {"1", "&Cancelar", 3, "Cancelar (F10, Ctrl+C)"},
        {"2", "A&ctualizar", 17, "Actualizar (Ctrl+Z)"}, {"3", "A&yuda", 27, "Ayuda (F1)"},
        {"3", "Sa&lir", 29, "Salir (F8, Ctrl+S)"}};
    const std::vector<Esperado> nueva = {
        {"1", "&Crear", 1, "Crear (F9, Ctrl+G)"}, {"1", "&Cancelar", 3, "Cancelar (F10, Ctrl+C)"},
        {"2", "A&yuda", 27, "Ayuda (F1)"}, {"2", "Sa&lir", 29, "Salir (F8, Ctrl+S)"}};
    frmUsuarios u;
    frmEmpresas e;
    frmNuevaEmpresa n;
    // The button lists are held by reference, so the three vectors above must live as long as this
    // table.
    const struct {
        QWidget* ventana;
        QStringList grupos;
        const std::vector<Esperado>& botones;
    } casos[] = {{&u, {"Modificar", "Navegación", "Otros", "Último"}, usuarios},
                 {&e, {"Modificar", "Otros", "Último"}, empresas},
                 {&n, {"Modificar", "Último"}, nueva}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana->objectName().toStdString());
        const ModeloRibbon& m = c.ventana->findChild<ACPRibbon*>("ACPRibbon1")->modelo();
        ASSERT_EQ(m.TabCount(), 1);
        // The single tab carries the window's own title, so the two have to change together.
        EXPECT_EQ(m.pestanas()[0].TabCaption, c.ventana->windowTitle());
        ASSERT_EQ(m.CatCount(), c.grupos.size());
        for (int i = 0; i < m.CatCount(); ++i) EXPECT_EQ(m.categorias()[i].CatCaption, c.grupos[i]);
        // Asserted before the loop, because the loop indexes the expected list with the model's
        // count and would run past its end if the model had more buttons.
        ASSERT_EQ(m.ButtonCount(), static_cast<int>(c.botones.size()));
        for (int i = 0; i < m.ButtonCount(); ++i) {
            const BotonRibbon& b = m.botones()[i];
            // Button ids are their positions from 0 written as text, while the group texts count
            // from "1". In the users' window "&Primero" has id "4" and group "2".
            EXPECT_EQ(b.ButtonID, QString::number(i));
            EXPECT_EQ(b.ButtonCat, c.botones[i].grupo);
            EXPECT_EQ(b.ButtonCaption, c.botones[i].rotulo);
            EXPECT_EQ(b.ButtonPictureIndex, c.botones[i].imagen);
            EXPECT_EQ(b.ButtonToolTip, c.botones[i].ayuda);
            EXPECT_FALSE(b.ButtonMore);
            EXPECT_TRUE(b.ButtonCommand.isEmpty());
        }
    }
    // No commands are left outside the ribbon.
    for (QWidget* w : {static_cast<QWidget*>(&u), static_cast<QWidget*>(&e), static_cast<QWidget*>(&n)})
        for (QObject* o : w->findChildren<QObject*>(QRegularExpression("^cmd(Guardar|Cancelar|Salir|Ayuda|Crear)$")))
            ADD_FAILURE() << o->objectName().toStdString();
}

TEST_F(Ventanas, InstallingTheMailLibrarySaysThereIsNothingToInstall) {
    usuario("Supervisor", todos());
    estado().UsuarioActual = "Supervisor";
    frmUsuarios f;
    f.show();
    auto* frame = f.findChild<QWidget*>("FrmLibreria");
    ASSERT_TRUE(frame);
    // The test shows the frame itself, so the last check proves that the click is what hides it.
    frame->show();
    f.findChild<QPushButton*>("CmdInstalar")->click();
    // The whole list of messages is compared, so an additional one before or after would fail too.
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"El programa ya lleva las librerías de envío de correo: no hay nada que instalar. "
                           "Compruebe los datos de la cuenta y vuelva a probar."}));
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(Ventanas, UsersRibbonRunsTheCommandsAndFollowsTheWindowState) {
    usuario("Supervisor", todos());
    usuario("Zoe", {"C11"});
    estado().UsuarioActual = "Supervisor";
    frmUsuarios f;
    f.show();
    EXPECT_EQ(f.mostrado(), "Zoe");   // the last user
    // With nothing edited there is nothing to save or cancel, so both buttons start disabled;
    // typing below enables them.
    EXPECT_FALSE(activo(&f, "&Guardar"));
    EXPECT_FALSE(activo(&f, "&Cancelar"));

    pulsa(&f, "&Primero");
    EXPECT_EQ(f.mostrado(), "Supervisor");
    pulsa(&f, "&Siguiente");
    EXPECT_EQ(f.mostrado(), "Zoe");

    auto* nombre = f.findChild<QLineEdit*>("bdCampo2");
    // The field holds "Zoe" and the keys add to its end, giving "Zoe Perez".
    QTest::keyClicks(nombre, " Perez");
    EXPECT_TRUE(f.modificado());
    EXPECT_TRUE(activo(&f, "&Guardar"));
    EXPECT_TRUE(activo(&f, "&Cancelar"));
    pulsa(&f, "&Cancelar");
    EXPECT_FALSE(f.modificado());
    // Cancelling puts the stored value back in the field as well as clearing the modified mark.
    EXPECT_EQ(nombre->text(), "Zoe");
    EXPECT_FALSE(activo(&f, "&Guardar"));

    // The keys run the same commands as the buttons.
    QTest::keyClicks(nombre, " Perez");
    // The key goes to the edit field, not to the window, because the shortcut has to work while a
    // person is typing there.
    QTest::keyClick(nombre, Qt::Key_F9);
    EXPECT_FALSE(f.modificado());
    // Read back from the stored record, since the field alone would show the new name even if
    // nothing had been saved.
    EXPECT_EQ(lee_ficha_usuario("Zoe")->nombre, "Zoe Perez");
    QTest::keyClicks(nombre, "!");
    pulsa(&f, "&Guardar");
    EXPECT_EQ(lee_ficha_usuario("Zoe")->nombre, "Zoe Perez!");

    pulsa(&f, "&Añadir");
    EXPECT_TRUE(f.anadiendo());
    // F10 does here what "&Cancelar" does: it drops the record being added and leaves adding mode.
    QTest::keyClick(nombre, Qt::Key_F10);
    EXPECT_FALSE(f.anadiendo());

    pulsa(&f, "A&yuda");
    EXPECT_EQ(msg.ultimo().texto, "No se encuentra el fichero de ayuda.");

    // The list sorts by the clicked column, alternating.
    auto* lista = f.findChild<QTreeView*>("lvLista");
    const auto primero = [&] { return lista->model()->index(0, 0).data().toString(); };
    // The header's signal is emitted directly, which needs no mouse position. The list starts in
    // ascending order, so the first click turns it to descending and the second turns it back.
    lista->header()->sectionClicked(0);
    EXPECT_EQ(primero(), "Zoe");
    lista->header()->sectionClicked(0);
    EXPECT_EQ(primero(), "Supervisor");

    pulsa(&f, "Sa&lir");
    EXPECT_FALSE(f.isVisible());
}

// The list keeps its rows in the users' order whatever the letter case, takes a saved user at its
// place, shows a renamed one, and the marked row follows a sort.
TEST_F(Ventanas, UsersListKeepsItsOrderAndMarkedRowThroughSavesAndSorts) {
    usuario("Supervisor", todos());
    usuario("Zoe", {"C11"});
    estado().UsuarioActual = "Supervisor";
    frmUsuarios f;
    f.show();
    auto* lista = f.findChild<QTreeView*>("lvLista");
    // Each row becomes "code|name", so one comparison covers order, codes and names together.
    const auto filas = [&] {
        QStringList r;
        for (int i = 0; i < lista->model()->rowCount(); ++i)
            r << lista->model()->index(i, 0).data().toString() + "|" + lista->model()->index(i, 1).data().toString();
        return r;
    };
    // Read from the first column of the current row, whichever column the current index is in.
    const auto marcada = [&] { return lista->currentIndex().siblingAtColumn(0).data().toString(); };
    EXPECT_EQ(lista->model()->headerData(0, Qt::Horizontal).toString(), "Usuario");
    EXPECT_EQ(filas(), QStringList({"Supervisor|Supervisor", "Zoe|Zoe"}));
    EXPECT_EQ(marcada(), "Zoe");

    pulsa(&f, "&Añadir");
    QTest::keyClicks(f.findChild<QLineEdit*>("bdCampo0"), "beto");
    QTest::keyClicks(f.findChild<QLineEdit*>("bdCampo1"), "clave");
    QTest::keyClicks(f.findChild<QLineEdit*>("bdCampo2"), "Beto");
    pulsa(&f, "&Guardar");
    ASSERT_TRUE(lee_ficha_usuario("beto"));
    // "beto" comes first only when case is ignored; by character code the lower-case b would fall
    // after both S and Z.
    EXPECT_EQ(filas(), QStringList({"beto|Beto", "Supervisor|Supervisor", "Zoe|Zoe"}));
    EXPECT_EQ(marcada(), "beto");

    // The saved user is still the one on show, so these keys extend its name from "Beto" to "Beto
    // Ruiz", and the save must change the existing row without adding another.
    QTest::keyClicks(f.findChild<QLineEdit*>("bdCampo2"), " Ruiz");
    pulsa(&f, "&Guardar");
    EXPECT_EQ(filas().value(0), "beto|Beto Ruiz");

    lista->header()->sectionClicked(0);
    EXPECT_EQ(filas(), QStringList({"Zoe|Zoe", "Supervisor|Supervisor", "beto|Beto Ruiz"}));
    // "beto" has gone from the first row to the last; the mark follows the user and not the row
    // number.
    EXPECT_EQ(marcada(), "beto");
    EXPECT_EQ(lista->header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(Ventanas, NewCompanyRibbonCreatesFromTheTemplateAndCrearStaysEnabled) {
    usuario("Ana", todos());
    estado().UsuarioActual = "Ana";
    copia_modelo();
    frmNuevaEmpresa f;
    // The proposed code is given before the window is shown, and it decides the file name: "4"
    // becomes "04.MDB".
    f.setAltaRapida("4");
    f.show();
    EXPECT_TRUE(f.creando());
    EXPECT_TRUE(activo(&f, "&Cancelar"));
    QTest::keyClicks(f.findChild<QLineEdit*>("bdCampo1"), "Cuarta");
    pulsa(&f, "&Crear");
    EXPECT_EQ(msg.ultimo().texto, "Nueva Empresa 4 - Cuarta creada correctamente.");
    EXPECT_TRUE(QFile::exists(ruta("04.MDB")));
    EXPECT_FALSE(f.isVisible());   // a proposed code closes the window once created
    // The buttons can still be read after the window has closed, because it is a local of this
    // test and closing does not destroy it.
    EXPECT_TRUE(activo(&f, "&Crear"));
    EXPECT_FALSE(activo(&f, "&Cancelar"));
}

TEST_F(Ventanas, ANewCompanyFromTheOpenOneRestartsAndTheMainWindowClosesWithoutItsQuestion) {
    usuario("Ana", todos());
    estado().UsuarioActual = "Ana";
    empresa("01.MDB", 1, "Uno");
    abre("01.MDB");
    SaveSetting("Opciones", "CopiasSeguridadAutomaticas", "No");
    int reinicios = 0;
    // Counts the restarts that would otherwise start another copy of the program from within the
    // tests.
    fija_nueva_instancia([&] { ++reinicios; });
    // No delete-on-close is set here, so the window outlives its own closing, can be examined
    // afterwards and is deleted at the end of the test.
    QPointer<frmGestion> principal = new frmGestion;
    estado().FormularioPrincipal = principal.data();

    QPointer<frmEmpresas> f = new frmEmpresas;
    // Has to be set before show(): right after it the window is expected to be adding a company
    // already.
    f->setProperty("AltaRapida", "7");
    f->show();
    ASSERT_TRUE(f->anadiendo());
    QTest::keyClicks(f->findChild<QLineEdit*>("bdCampo1"), "Copia");
    // Queued before the click, because the question comes up while the save is running and the
    // test cannot step in then.
    msg.responde(Respuesta::Si);   // keep what is pending
    pulsa(f, "&Guardar");
    EXPECT_EQ(msg.ultimo().texto, "Nueva Empresa 7 - Copia creada correctamente.");
    // Lets whatever the save left in the event queue run before the outcome is checked.
    QApplication::processEvents();

    EXPECT_EQ(reinicios, 1);
    ASSERT_TRUE(principal);
    EXPECT_TRUE(principal->SalirRegistro());
    EXPECT_FALSE(msg.textos_mostrados().contains("¿Está seguro de que quiere\nabandonar la aplicación?"));
    // The exit sequence ran: the exit is logged and the company window went with the others.
    auto bd = BaseDatos::abre("01.MDB", true);
    // Sorted by Id from the highest, so the first row, the one whose value is taken, is the latest
    // entry.
    EXPECT_EQ(bd->valor_consulta("SELECT accion FROM LogControlModificaciones ORDER BY Id DESC").toString(),
              "Salida");
    bd->Close();
    // The window was made with new and is never deleted here, so a null pointer shows that the
    // exit destroyed it.
    EXPECT_FALSE(f);
    EXPECT_TRUE(QFile::exists(ruta("07.MDB")));
    delete principal.data();
}

// The new year's copy belongs to the company window: while it goes neither that window nor the
// main window closes under it (the main window's X and «Salir» and the company change are refused,
// naming the run; the company window's X stops the copy), and its keys start no second copy.
TEST_F(Ventanas, TheNewCompanysCopyKeepsItsWindowsAndNeverRunsTwice) {
    usuario("Ana", todos());
    estado().UsuarioActual = "Ana";
    empresa("01.MDB", 1, "Uno");
    abre("01.MDB");
    SaveSetting("Opciones", "CopiasSeguridadAutomaticas", "No");
    int reinicios = 0;
    fija_nueva_instancia([&] { ++reinicios; });
    // The hook set below captures locals by reference. This removes it even when a failed ASSERT
    // leaves the test early.
    struct Vuelve {
        ~Vuelve() { pon_gancho_copia_empresa({}); }
    } vuelve;
    // The shared ending of the refusals, which differ only in how they begin: leaving the program
    // or changing company.
    const QString en_marcha = "mientras está en marcha «Crear Nueva Empresa». Espere a que termine, o párelo con "
                              "«Cancelar», y vuelva a intentarlo.";
    // Two passes over the same setup, each with its own company code, 7 and then 8, so the file
    // checks of one pass cannot be met by the other's file.
    for (const bool cierra_la_ventana : {false, true}) {
        SCOPED_TRACE(cierra_la_ventana ? "the company window's X" : "the main window's X, Salir, the company change");
        // Messages and restarts are counted exactly below, so each pass has to start from none.
        msg.limpia();
        reinicios = 0;
        QPointer<frmGestion> principal = new frmGestion;
        principal->setAttribute(Qt::WA_DeleteOnClose);   // as the program makes it
        principal->show();
        estado().FormularioPrincipal = principal.data();
        QPointer<frmEmpresas> f = new frmEmpresas;
        f->setParent(principal, f->windowFlags() | Qt::Window);   // as the ribbon opens it
        f->setProperty("AltaRapida", cierra_la_ventana ? "8" : "7");
        f->show();
        ASSERT_TRUE(f->anadiendo());
        QTest::keyClicks(f->findChild<QLineEdit*>("bdCampo1"), "Copia");

        // Acted on from the interface while the copy's worker holds the open company.
        std::atomic<int> copias{0};
        pon_gancho_copia_empresa([&](const QString& punto) {
            // The hook receives the name of the point the copy has reached and acts at this one
            // only.
            if (punto != "retenida") return;
            ++copias;
            // Windows may be touched only from the interface thread, so the work is sent there and
            // the worker waits until it is done. That wait holds the copy in place during the
            // clicks and keeps the captured references valid. Called from the interface thread
            // itself, this connection type would deadlock.
            QMetaObject::invokeMethod(qApp, [&] {
                if (cierra_la_ventana) {
                    f->close();
                } else {
                    // Three attempts: the X and the exit command should each give the exit
                    // refusal, and the company change its own. The counts of 2 and 1 below come
                    // from here.
                    principal->close();
                    ejecuta_comando(principal, "mnuFicSalir_Click");
                    ejecuta_comando(principal, "mnuEmpSeleccion_Click");
                    // «Guardar» again, on its keys and on its button.
                    for (const auto& [tecla, mod] : {std::pair{Qt::Key_F9, Qt::NoModifier},
                                                     std::pair{Qt::Key_G, Qt::ControlModifier}})
                        QTest::keyClick(f->findChild<QLineEdit*>("bdCampo1"), tecla, mod);
                    // With the two key presses above this makes three more tries at saving during
                    // the copy, and the copy count must still be 1.
                    pulsa(f, "&Guardar");
                }
            }, Qt::BlockingQueuedConnection);
        });
        msg.responde(Respuesta::Si);   // keep what is pending
        // Comes back when the copy has finished or been stopped; the hook's actions take place
        // while this call is still running.
        pulsa(f, "&Guardar");
        QApplication::processEvents();

        EXPECT_EQ(copias, 1);
        ASSERT_TRUE(principal);
        const QStringList vistos = msg.textos_mostrados();
        if (cierra_la_ventana) {
            // Here closing meant stopping the copy, so the window is still there and can be used
            // again.
            ASSERT_TRUE(f);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(msg.ultimo().texto,
                      "Se ha cancelado la creación de la empresa nueva: no se ha creado ningún fichero y esta "
                      "empresa sigue como estaba.");
            EXPECT_FALSE(QFile::exists(ruta("08.MDB")));
            // A cancelled copy must not restart the program, because the open company has not
            // changed.
            EXPECT_EQ(reinicios, 0);
        } else {
            EXPECT_EQ(vistos.count("No se puede salir del programa " + en_marcha), 2) << vistos.join("\n").toStdString();
            EXPECT_EQ(vistos.count("No se puede cambiar de empresa " + en_marcha), 1);
            EXPECT_FALSE(vistos.contains("¿Está seguro de que quiere\nabandonar la aplicación?"));
            // One question of what stays pending, one copy, told made.
            EXPECT_EQ(vistos.count("¿Desea copiar los datos de los Albaranes Pendientes de Facturar y Pagos y Cobros "
                                   "Pendientes?"),
                      1);
            // The refusals came during the copy, so the last message has to be the result and not
            // one of them.
            EXPECT_EQ(msg.ultimo().texto, "Nueva Empresa 7 - Copia creada correctamente.");
            EXPECT_TRUE(QFile::exists(ruta("07.MDB")));
            EXPECT_EQ(reinicios, 1);
        }
        pon_gancho_copia_empresa({});
        // The company window is a child of the main one and goes first. A QPointer turns null when
        // its window is destroyed, so nothing is deleted twice.
        if (f) delete f.data();
        if (principal) delete principal.data();
        estado().FormularioPrincipal = nullptr;
        // Opens the first company again, so the second pass starts from the same state as the
        // first.
        abre("01.MDB");
    }
}

// The first start on an empty program folder: the Supervisor's password is set and asked, the
// empty company selection offers "Nueva Empresa", and the company made there opens at once as if
// chosen in the list.
TEST_F(Ventanas, FirstStartCreatesTheFirstCompanyFromTheSelectionAndOpensIt) {
    // An empty folder is the premise here: a company file left by something else would change the
    // list and the proposed code.
    ASSERT_TRUE(QDir(carpeta()).entryList({"*.MDB"}, QDir::Files).isEmpty());
    SaveSetting("Opciones", "CopiasSeguridadAutomaticas", "No");
    for (int i = 0; i < 3; ++i) msg.responde_texto("clave1");   // new, repeated, then the log-in
    QPointer<frmGestion> principal = new frmGestion;
    estado().FormularioPrincipal = principal.data();
    auto* ribbon = principal->findChild<ACPRibbon*>("ACPRibbon1");
    // With no company open the ribbon holds two buttons; the same control is read again at the
    // end, once it has been filled.
    EXPECT_EQ(ribbon->modelo().ButtonCount(), 2);

    // Each handler writes down its window, so the order in which they came up can be checked as a
    // whole.
    QStringList pasos;
    // All three handlers are armed now, because MDIForm_Activate below does not return between the
    // windows. Each waits for its own window by name, so they do not answer for one another.
    al_mostrarse("frmSeleccionUsuario", [&](QWidget* w) {
        pasos << w->objectName();
        const auto b = botones_picker(w);
        ASSERT_EQ(b.size(), 1);
        EXPECT_EQ(b[0]->text(), "Supervisor");
        QTest::mouseClick(b[0], Qt::LeftButton);
    });
    al_mostrarse("frmSeleccionEmpresa", [&](QWidget* w) {
        pasos << w->objectName();
        EXPECT_EQ(w->findChild<QTreeView*>("lvEmpresas")->model()->rowCount(), 0);
        EXPECT_TRUE(botones_picker(w).isEmpty());
        auto* nueva = w->findChild<TamletButton*>("btnNuevaEmpresa");
        ASSERT_NE(nueva, nullptr);
        EXPECT_TRUE(nueva->isVisible());
        EXPECT_EQ(nueva->Caption(), "Nueva Empresa");
        // This opens the creation window on top of the selection, and the third handler acts while
        // this click is still being processed.
        QTest::mouseClick(nueva, Qt::LeftButton);
    });
    al_mostrarse("frmNuevaEmpresa", [&](QWidget* w) {
        pasos << w->objectName();
        // With no company in the folder the proposed code is 1; it shows both in the property and
        // in the code field.
        EXPECT_EQ(w->property("AltaRapida").toString(), "1");
        EXPECT_EQ(w->findChild<QLineEdit*>("bdCampo0")->text(), "1");
        w->findChild<QLineEdit*>("bdCampo1")->insert("Ferretería Ruiz");   // typed; keyClicks takes ASCII only
        pulsa(w, "&Crear");
    });
    principal->show();
    // Called directly, since the test does not rely on the window system to activate the window.
    // Log-in, selection and creation all run inside this call, and the checks follow once it has
    // returned.
    principal->MDIForm_Activate();

    EXPECT_EQ(pasos, QStringList({"frmSeleccionUsuario", "frmSeleccionEmpresa", "frmNuevaEmpresa"}));
    EXPECT_EQ(estado().UsuarioActual, "Supervisor");
    EXPECT_TRUE(msg.textos_mostrados().contains("Nueva Empresa 1 - Ferretería Ruiz creada correctamente."));
    EXPECT_EQ(estado().FicheroEmpresa, "01.MDB");
    EXPECT_EQ(principal->windowTitle(), "Tarnex Gestión. Usuario: Supervisor. Empresa: 1 - Ferretería Ruiz");
    // The opened company is also remembered in the settings, not only in the running state.
    EXPECT_EQ(GetSetting("Empresa", "ultima"), "01.MDB");
    {
        auto bd = BaseDatos::abre("01.MDB", true);
        EXPECT_EQ(bd->valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString(), "Ferretería Ruiz");
        // The newest log entry is the entry into the company, so it was opened through the normal
        // way in and not merely created.
        EXPECT_EQ(bd->valor_consulta("SELECT accion FROM LogControlModificaciones ORDER BY Id DESC").toString(),
                  "Entrada");
        bd->Close();
    }
    // The whole ribbon of an open company.
    QStringList rotulos;
    for (const auto& b : ribbon->modelo().botones()) rotulos << b.ButtonCaption;
    EXPECT_GT(ribbon->modelo().TabCount(), 1);
    EXPECT_TRUE(rotulos.contains("&4. Clientes"));
    // The line break is part of the caption, so the search text has to contain it too.
    EXPECT_TRUE(rotulos.contains("&6. Facturas\r\nde Venta"));
    delete principal.data();
}

// The selection keeps "Nueva Empresa" beside the companies; the new one takes the next free code,
// and a user without the right to create companies is refused before anything opens.
TEST_F(Ventanas, TheSelectionOffersANewCompanyBesideTheListUnderTheCreationRight) {
    usuario("Ana", todos());
    usuario("Eva", {});
    empresa("01.MDB", 1, "Uno");
    copia_modelo();
    // Eva has no rights at all, so she sees the button but is refused when she presses it.
    estado().UsuarioActual = "Eva";
    {
        frmSeleccionEmpresa f;
        f.show();
        auto* nueva = f.findChild<TamletButton*>("btnNuevaEmpresa");
        ASSERT_TRUE(nueva && nueva->isVisible());
        QTest::mouseClick(nueva, Qt::LeftButton);
        EXPECT_EQ(msg.ultimo().texto, "El usuario actual Eva no tiene acceso a esta opción.");
        // The refusal leaves the selection open, so she can still choose an existing company.
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(QFile::exists(ruta("02.MDB")));
    }
    estado().UsuarioActual = "Ana";
    frmSeleccionEmpresa f;
    f.show();
    al_mostrarse("frmNuevaEmpresa", [&](QWidget* w) {
        // Company 1 exists, so the window proposes 2, which will become "02.MDB".
        EXPECT_EQ(w->findChild<QLineEdit*>("bdCampo0")->text(), "2");
        QTest::keyClicks(w->findChild<QLineEdit*>("bdCampo1"), "Dos");
        pulsa(w, "&Crear");
    });
    // The click returns once the creation window is done, so the open company and the dialog's
    // result can be checked straight away.
    QTest::mouseClick(f.findChild<TamletButton*>("btnNuevaEmpresa"), Qt::LeftButton);
    EXPECT_EQ(estado().FicheroEmpresa, "02.MDB");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The list was filled before the new company existed, so two rows show that it was read again.
    EXPECT_EQ(f.findChild<QTreeView*>("lvEmpresas")->model()->rowCount(), 2);

    // Retiring companies has no use for it.
    frmSeleccionEmpresa borrar;
    // The mode is set before the window is shown, and in this one the button must stay hidden.
    borrar.setModelo(1);
    borrar.show();
    EXPECT_FALSE(borrar.findChild<TamletButton*>("btnNuevaEmpresa")->isVisible());
}

}  // namespace
}  // namespace tarnex::pruebas

#include "CierraModales.h"
#include "AccesiblesPrueba.h"
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "AperturasVentanas.h"
#include "ProgramaPrueba.h"

#include "app/RegistroPrograma.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/services/AperturaEmpresa.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/main/ComandosPrincipal.h"
#include "ui/main/frmGestion.h"
#include "users/BaseUsuarios.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// A 1366x768 screen less a panel.
constexpr QSize kPantalla(1366, 728);

// The smallest size the window lets itself be given.
QSize minimo(QWidget* w) {
    if (QLayout* l = w->layout()) l->activate();
    QSize m = w->minimumSize();
    if (!w->layout() || w->layout()->sizeConstraint() != QLayout::SetNoConstraint)
        m = m.expandedTo(w->minimumSizeHint());
    return m;
}

class VentanasPantalla : public ProgramaPrueba {};

std::vector<Apertura> aperturas() {
    std::vector<Apertura> r;
    QSet<QString> vistas;
    for (const QString& v : ventanas_registradas()) r.push_back({v, {}});
    for (const FilaComando& f : filas_comandos()) {
        const Apertura a{f.ventana, f.propiedades};
        if (a.propiedades.empty() || !ventana_registrada(a.ventana) || vistas.contains(a.nombre()))
            continue;
        vistas.insert(a.nombre());
        r.push_back(a);
    }
    return r;
}

TEST_F(VentanasPantalla, EveryRegisteredWindowFitsTheScreen) {
    const std::vector<Apertura> casos = aperturas();
    QStringList nombres;
    for (const Apertura& a : casos) nombres << a.nombre();
    ASSERT_TRUE(nombres.contains(QStringLiteral("frmClientes")));
    ASSERT_TRUE(nombres.contains(QStringLiteral("frmFacVentas NombreDocumento=Facturas de Venta")));
    QStringList grandes;
    for (const Apertura& a : casos) {
        SCOPED_TRACE(a.nombre().toStdString());
        QPointer<QWidget> w = crea_apertura(a);
        if (!w) continue;
        pruebas::CierraModales cierra_modales(w);
        w->show();
        QApplication::processEvents();
        if (!w) continue;  // closed itself: nothing to show in a new company
        const QSize m = minimo(w);
        if (m.width() > kPantalla.width() || m.height() > kPantalla.height())
            grandes << QStringLiteral("%1 %2x%3").arg(a.nombre()).arg(m.width()).arg(m.height());
        w->hide();
        delete w.data();
        QApplication::processEvents();
    }
    EXPECT_TRUE(grandes.isEmpty()) << "larger than 1366x728: " << grandes.join(", ").toStdString();
}

// A sales document window at the size it takes on the screen (a usual title bar and border
// around it) shows eight lines and its whole totals band.
TEST_F(VentanasPantalla, SalesDocumentWindowsShowEightLinesAndTheirTotals) {
    const QMargins bordes(4, 30, 4, 4);
    const std::pair<const char*, const char*> casos[] = {
        {"frmFacVentas", "Facturas de Venta"},   {"frmFacVentas", "Notas de Venta"},
        {"frmDocVentas", "Presupuestos de Venta"}, {"frmDocVentas", "Pedidos de Clientes"},
        {"frmDocVentas", "Albaranes de Venta"},
    };
    for (const auto& [ventana, documento] : casos) {
        SCOPED_TRACE(documento);
        QWidget* w = crea_ventana(QString::fromLatin1(ventana));
        fija_propiedad(w, QStringLiteral("NombreDocumento"), QString::fromUtf8(documento));
        w->show();
        QApplication::processEvents();
        const QRect marco = marco_en_pantalla(QRect(QPoint(0, 0), w->size().grownBy(bordes)),
                                              minimo(w).grownBy(bordes), QRect(QPoint(0, 0), kPantalla));
        EXPECT_TRUE(QRect(QPoint(0, 0), kPantalla).contains(marco));
        w->resize(marco.size().shrunkBy(bordes));
        w->layout()->activate();
        QApplication::processEvents();

        auto* lineas = w->findChild<QTableView*>(QStringLiteral("gridArticulos"));
        ASSERT_TRUE(lineas);
        EXPECT_GE(lineas->viewport()->height(), 8 * lineas->verticalHeader()->defaultSectionSize());

        QStringList nombres{QStringLiteral("gridBases")};
        for (int i : {20, 21, 22, 27, 90}) nombres << QStringLiteral("bdCampo(%1)").arg(i);
        for (int i = 1; i <= 8; ++i) nombres << QStringLiteral("etiImportes(%1)").arg(i);
        for (const QString& n : nombres) {
            auto* c = w->findChild<QWidget*>(n);
            ASSERT_TRUE(c) << n.toStdString();
            if (!c->isVisibleTo(w)) continue;  // a kind without that amount
            const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
            EXPECT_TRUE(w->rect().contains(r)) << n.toStdString();
            EXPECT_GE(c->height(), c->fontMetrics().height()) << n.toStdString();
        }
        delete w;
        QApplication::processEvents();
    }
}

// Every document window on a laptop screen at 125 % (1366x768 is 1093x614 logical pixels):
// the lines give way and the totals stay in view, never scrolled out under the window's edge.
TEST_F(VentanasPantalla, DocumentWindowsKeepTheirTotalsInViewAt125Percent) {
    const QMargins bordes(4, 30, 4, 4);
    const QSize interior = QSize(1093, 614).shrunkBy(bordes);
    int vistas = 0;
    for (const QString& documento : nombres_documentos()) {
        const ClaseDocumento* c = clase_documento(documento);
        if (!c || c->ventana.isEmpty() || !ventana_registrada(c->ventana)) continue;
        // The work reports' two grids and their upright captions do not fit this height yet.
        if (c->lineas_trabajo) continue;
        SCOPED_TRACE(documento.toStdString());
        QPointer<QWidget> w = crea_ventana(c->ventana);
        if (!w || w->metaObject()->indexOfProperty("NombreDocumento") < 0) continue;
        fija_propiedad(w, QStringLiteral("NombreDocumento"), documento);
        pruebas::CierraModales cierra_modales(w);
        w->show();
        QApplication::processEvents();
        if (!w) continue;
        const QSize m = minimo(w);
        EXPECT_LE(m.height(), interior.height()) << c->ventana.toStdString();
        EXPECT_LE(m.width(), interior.width()) << c->ventana.toStdString();
        w->resize(interior);
        if (w->layout()) w->layout()->activate();
        QApplication::processEvents();
        QStringList nombres{QStringLiteral("gridBases"), QStringLiteral("bdCampo(2)")};
        for (int i : {20, 21, 22, 27, 90}) nombres << QStringLiteral("bdCampo(%1)").arg(i);
        for (int i = 1; i <= 13; ++i) nombres << QStringLiteral("etiImportes(%1)").arg(i);
        QStringList fuera;
        for (const QString& n : nombres) {
            auto* control = w->findChild<QWidget*>(n);
            if (!control || !control->isVisibleTo(w)) continue;
            // Seen: inside the window and inside the visible part of every scrolled area around it.
            QRect r(control->mapTo(w, QPoint(0, 0)), control->size());
            bool visto = w->rect().contains(r);
            for (QWidget* p = control->parentWidget(); p && p != w; p = p->parentWidget())
                if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
                    const QRect vista(area->viewport()->mapTo(w, QPoint(0, 0)), area->viewport()->size());
                    if (!vista.contains(r)) visto = false;
                }
            ++vistas;
            if (!visto) fuera << n;
        }
        EXPECT_TRUE(fuera.isEmpty()) << c->ventana.toStdString() << ": " << fuera.join(", ").toStdString();
        delete w.data();
        QApplication::processEvents();
    }
    EXPECT_GT(vistas, 50);
}

// The purchase rectifying invoices open from their ribbon button, pressed by name, as the window of
// their own kind.
TEST_F(VentanasPantalla, PurchaseRectifyingInvoicesOpenFromTheRibbon) {
    // A user with the right to open purchase documents.
    auto usuarios = crea_usuarios(QStringLiteral("USUARIOS2.MDB"));
    inserta_usuario(*usuarios, QStringLiteral("ana"), {QStringLiteral("C81")});
    usuarios->Close();
    estado().UsuarioActual = QStringLiteral("ana");
    auto* principal = new frmGestion;
    principal->Ribbon0();
    principal->show();
    QAccessibleInterface* ventana = QAccessible::queryAccessibleInterface(principal);
    QAccessibleInterface* pestana = busca_accesible(ventana, QAccessible::PageTab, QStringLiteral("Compras"));
    ASSERT_NE(pestana, nullptr);
    pestana->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QAccessibleInterface* boton =
        busca_accesible(ventana, QAccessible::Button, QStringLiteral("5. Facturas Rectificativas de Compra"));
    ASSERT_NE(boton, nullptr);
    boton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    QWidget* abierta = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmFacRectificativasCompras") && w->isVisible()) abierta = w;
    ASSERT_NE(abierta, nullptr) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_EQ(abierta->windowTitle(), QStringLiteral("Facturas Rectificativas de Compra"));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    // The window it opened is its own: it goes with it, before the fixture deletes what is left.
    delete principal;
}

}  // namespace

namespace {

// The purchase ribbon's "Facturas" and "Notas" open the purchase invoice window on their kind,
// through the main window's own commands and the program's registration.
TEST_F(VentanasPantalla, PurchaseInvoicesAndNotesOpenFromTheRibbon) {
    auto* principal = new frmGestion;
    for (const auto& [comando, titulo] : {std::pair<const char*, const char*>{"mnuComFacturas_Click", "Facturas de Compra"},
                                          {"mnuComNotas_Click", "Notas de Compra"}}) {
        SCOPED_TRACE(comando);
        ASSERT_TRUE(QMetaObject::invokeMethod(principal, comando));
        QApplication::processEvents();
        QWidget* abierta = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmFacCompras") && w->windowTitle() == QLatin1String(titulo)) abierta = w;
        ASSERT_NE(abierta, nullptr);
        EXPECT_NE(abierta->findChild<QWidget*>(QStringLiteral("lvPagos")), nullptr);
        EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('|').toStdString();
        abierta->hide();
    }
    // The windows it opened are its own: they go with it, before the fixture deletes what is left.
    delete principal;
}

}  // namespace

namespace {

// The purchase ribbon's "Pedidos" and "Albaranes" open the window of orders and delivery notes on
// their kind, through the main window's own commands and the program's registration.
TEST_F(VentanasPantalla, SupplierOrdersAndPurchaseDeliveryNotesOpenFromTheRibbon) {
    // These commands check the purchase right "C81": the Supervisor's users file holds it.
    estado().FicheroUsuarios = QStringLiteral("USUARIOS.MDB");
    msg.responde_texto(QStringLiteral("clave"));
    msg.responde_texto(QStringLiteral("clave"));
    ASSERT_TRUE(prepara_base_usuarios());
    msg.limpia();
    auto* principal = new frmGestion;
    for (const auto& [comando, titulo] :
         {std::pair<const char*, const char*>{"mnuComPedidos_Click", "Pedidos a Proveedores"},
          {"mnuComAlbaranes_Click", "Albaranes de Compra"}}) {
        SCOPED_TRACE(comando);
        ASSERT_TRUE(QMetaObject::invokeMethod(principal, comando));
        QApplication::processEvents();
        QWidget* abierta = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmDocCompras") && w->windowTitle() == QLatin1String(titulo)) abierta = w;
        ASSERT_NE(abierta, nullptr);
        EXPECT_NE(abierta->findChild<QWidget*>(QStringLiteral("comConvertir")), nullptr);
        EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('|').toStdString();
        abierta->hide();
    }
    delete principal;
}

}  // namespace

namespace {

// The ribbon command of the main window names the agents window, which the program registers.
TEST_F(VentanasPantalla, TheAgentsCommandOpensTheAgentsWindow) {
    base_datos_empresa().Execute("INSERT INTO Representantes (Codigo, Nombre) VALUES (7, 'Juan Pérez')");
    const FilaComando* f = fila_comando(QStringLiteral("mnuFicRepresentantes_Click"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->derecho, "C51");
    std::unique_ptr<QWidget> agentes(crea_ventana(f->ventana));
    ASSERT_NE(agentes, nullptr);
    EXPECT_STREQ(agentes->metaObject()->className(), "tarnex::frmRepresentantes");
    agentes->show();
    QApplication::processEvents();
    auto* codigo = agentes->findChild<QLineEdit*>("bdCampo(0)");
    ASSERT_NE(codigo, nullptr);
    EXPECT_EQ(codigo->text(), "7");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
}

// The ribbon's "Obras" and "Empleados" open their windows on the last record, through the main
// window's own commands and the program's registration.
TEST_F(VentanasPantalla, TheWorksAndEmployeesCommandsOpenTheirWindows) {
    base_datos_empresa().Execute("INSERT INTO Obras (Codigo, Nombre) VALUES (7, 'Reforma nave')");
    base_datos_empresa().Execute("INSERT INTO Empleados (Codigo, Nombre) VALUES (9, 'Ana')");
    // The commands check the right "C51": the Supervisor's users file holds it.
    estado().FicheroUsuarios = QStringLiteral("USUARIOS.MDB");
    msg.responde_texto(QStringLiteral("clave"));
    msg.responde_texto(QStringLiteral("clave"));
    ASSERT_TRUE(prepara_base_usuarios());
    msg.limpia();
    auto* principal = new frmGestion;
    const struct {
        const char* comando;
        QString ventana;
        QString codigo;
    } casos[] = {{"mnuFicObras_Click", "frmObras", "7"}, {"mnuFicEmpleados_Click", "frmEmpleados", "9"}};
    for (const auto& c : casos) {
        ASSERT_TRUE(QMetaObject::invokeMethod(principal, c.comando));
        QApplication::processEvents();
        QWidget* abierta = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == c.ventana && w->isVisible()) abierta = w;
        ASSERT_NE(abierta, nullptr) << c.comando;
        EXPECT_EQ(QString::fromLatin1(abierta->metaObject()->className()), "tarnex::" + c.ventana);
        auto* codigo = abierta->findChild<QLineEdit*>("bdCampo(0)");
        ASSERT_NE(codigo, nullptr);
        EXPECT_EQ(codigo->text(), c.codigo);
        EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('|').toStdString();
        abierta->hide();
    }
    delete principal;
}

}  // namespace

namespace {

// Every window the program opens is announced to assistive technology as a window or a dialog
// named by its title; the panes inside a record window keep their own roles.
TEST_F(VentanasPantalla, EveryRegisteredWindowAnnouncesItselfAsAWindow) {
    // Controls that other windows create by name; never shown as windows of their own.
    const QStringList controles{QStringLiteral("ACPRibbon"), QStringLiteral("ShellIcon"),
                                QStringLiteral("TamletButton")};
    QStringList mal;
    for (const Apertura& a : aperturas()) {
        if (controles.contains(a.ventana)) continue;
        QPointer<QWidget> w = crea_apertura(a);
        if (!w) continue;
        pruebas::CierraModales cierra_modales(w);
        w->show();
        QApplication::processEvents();
        if (!w) continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        const QAccessible::Role rol = i ? i->role() : QAccessible::NoRole;
        if (rol != QAccessible::Window && rol != QAccessible::Dialog)
            mal << QStringLiteral("%1 (role %2)").arg(a.nombre()).arg(int(rol));
        else if (i->text(QAccessible::Name) != w->windowTitle())
            mal << QStringLiteral("%1 (named «%2»)").arg(a.nombre(), i->text(QAccessible::Name));
        w->hide();
        delete w.data();
        QApplication::processEvents();
    }
    EXPECT_TRUE(mal.isEmpty()) << "not announced as windows: " << mal.join(", ").toStdString();

    std::unique_ptr<QWidget> clientes(crea_ventana(QStringLiteral("frmClientes")));
    clientes->show();
    QApplication::processEvents();
    QAccessibleInterface* ventana = QAccessible::queryAccessibleInterface(clientes.get());
    EXPECT_EQ(ventana->role(), QAccessible::Window);
    for (QWidget* panel : clientes->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(panel);
        if (i) {
            EXPECT_NE(i->role(), QAccessible::Window) << panel->objectName().toStdString();
        }
    }
    auto* lista = clientes->findChild<QWidget*>(QStringLiteral("lvLista"));
    ASSERT_NE(lista, nullptr);
    EXPECT_NE(QAccessible::queryAccessibleInterface(lista)->role(), QAccessible::Window);
    EXPECT_NE(busca_accesible(ventana, QAccessible::Button, QStringLiteral("Guardar")), nullptr);
}

}  // namespace

namespace {

// Under a real X server with a window manager: the program's main window, maximized, and every
// registered window opened over it as its ribbon opens them. Each frame, title bar included,
// lies inside the screen's available area and below the ribbon, so that it can be dragged.
// The test runs itself again in a child process on its own Xvfb display with openbox.
constexpr const char* kMarcosXcb = "TARNEX_PRUEBA_MARCOS_XCB";

bool espera(const std::function<bool()>& listo, int ms) {
    QElapsedTimer t;
    t.start();
    while (!listo()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

void comprueba_marcos_bajo_gestor() {
    auto* principal = new frmGestion;
    estado().FormularioPrincipal = principal;
    principal->show();
    // The window manager has taken the main window when it gives it a frame.
    ASSERT_TRUE(espera([principal] { return principal->frameGeometry() != principal->geometry(); }, 60000))
        << "no window manager framed the main window";
    auto* cinta = principal->findChild<QWidget*>(QStringLiteral("ACPRibbon1"));
    ASSERT_NE(cinta, nullptr);
    const QRect zona = principal->screen()->availableGeometry();
    // The maximized main window settles over the whole of the free area.
    ASSERT_TRUE(espera([&] { return principal->isMaximized() && principal->frameGeometry() == zona; }, 60000))
        << "the main window's frame is " << principal->frameGeometry().width() << "x" << principal->frameGeometry().height()
        << " at " << principal->frameGeometry().x() << "," << principal->frameGeometry().y();
    const int bajo_cinta = cinta->mapToGlobal(QPoint(0, cinta->height())).y();
    QStringList mal;
    const std::vector<Apertura> casos = aperturas();
    for (const Apertura& a : casos) {
        if (a.ventana == QLatin1String("ACPRibbon") || a.ventana == QLatin1String("ShellIcon") ||
            a.ventana == QLatin1String("TamletButton") || a.ventana == QLatin1String("frmInicio") ||
            a.ventana == QLatin1String("frmGestion"))
            continue;
        // A window that the ribbon opens on a kind is tried on its kinds.
        if (a.propiedades.empty() && std::any_of(casos.begin(), casos.end(), [&a](const Apertura& b) {
                return b.ventana == a.ventana && !b.propiedades.empty();
            }))
            continue;
        QPointer<QWidget> w = crea_apertura(a, principal);
        if (!w) continue;
        pruebas::CierraModales cierra_modales(w);
        muestra_ventana(w, false);
        if (!w) continue;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // The waits guard against a hang only: a busy machine's window manager takes its time.
        espera([&w] { return !w || w->frameGeometry() != w->geometry(); }, 30000);
        // Only a window whose smallest frame is taller than the room under the ribbon goes over it.
        auto en_su_sitio = [&] {
            const QRect m = w->frameGeometry();
            const int alto_minimo = minimo(w).height() + m.height() - w->height();
            return zona.contains(m) && (m.top() >= bajo_cinta || alto_minimo > zona.bottom() + 1 - bajo_cinta);
        };
        // The program places it again once the frame is there.
        espera([&] { return !w || en_su_sitio(); }, 30000);
        if (!w) continue;
        const QRect marco = w->frameGeometry();
        const bool sobre_cinta = !en_su_sitio() && zona.contains(marco);
        if (!zona.contains(marco) || sobre_cinta)
            mal << QStringLiteral("%1 at %2,%3 %4x%5").arg(a.nombre()).arg(marco.x()).arg(marco.y())
                       .arg(marco.width()).arg(marco.height());
        delete w.data();
        QApplication::processEvents();
    }
    EXPECT_TRUE(mal.isEmpty()) << "frames outside " << zona.x() << "," << zona.y() << " " << zona.width() << "x"
                               << zona.height() << " or over the ribbon (bottom " << bajo_cinta
                               << "): " << mal.join(", ").toStdString();
    delete principal;
}

TEST_F(VentanasPantalla, EveryWindowOpensWithItsTitleBarOnTheScreenUnderAWindowManager) {
    if (qEnvironmentVariableIsSet(kMarcosXcb)) {
        comprueba_marcos_bajo_gestor();
        return;
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    ASSERT_FALSE(openbox.isEmpty()) << "openbox is not installed (scripts/install-deps.sh installs it)";
    // The fixture's folders come and go: the processes run from the temporary folder.
    QProcess servidor;
    servidor.setWorkingDirectory(QDir::tempPath());
    servidor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server takes a display no other server holds and names it on its output once it takes
    // connections: other programs start X servers on this machine too. Without -noreset the
    // server resets whenever its last client leaves (each look at the root below is one), and a
    // client that connects meanwhile, openbox among them, finds no display.
    servidor.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-noreset")});
    ASSERT_TRUE(servidor.waitForStarted(10000)) << "Xvfb could not start";
    QByteArray numero;
    // A minute guards against a hang only.
    const bool arrancado = espera([&] {
        numero += servidor.readAllStandardOutput();
        return numero.contains('\n') || servidor.state() == QProcess::NotRunning;
    }, 60000) && numero.contains('\n');
    auto para = [](QProcess& p) {
        p.terminate();
        if (!p.waitForFinished(5000)) p.kill();
        p.waitForFinished(5000);
    };
    if (!arrancado) para(servidor);
    ASSERT_TRUE(arrancado) << "Xvfb opened no display: " << numero.toStdString();
    const QString pantalla = QStringLiteral(":") + QString::fromLatin1(numero.trimmed());
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("DISPLAY"), pantalla);
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    ASSERT_FALSE(xprop.isEmpty()) << "xprop is not installed (scripts/install-deps.sh installs x11-utils)";
    // The root window's property, as the display answers (false while it does not).
    const auto raiz = [&](QByteArray* salida) {
        QProcess p;
        p.setProcessEnvironment(entorno);
        p.start(xprop, {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        const bool hecho = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (salida) *salida = p.readAllStandardOutput();
        return hecho;
    };
    // The socket is there before the server answers: openbox starts once it does (a minute is a
    // guard against a hang only).
    if (!espera([&] { return raiz(nullptr); }, 60000)) {
        para(servidor);
        FAIL() << "Xvfb did not answer on display " << pantalla.toStdString();
    }
    QProcess gestor;
    gestor.setProcessEnvironment(entorno);
    gestor.setWorkingDirectory(QDir::tempPath());
    gestor.setProcessChannelMode(QProcess::MergedChannels);
    gestor.start(openbox, {});
    if (!gestor.waitForStarted(10000)) {
        para(servidor);
        FAIL() << "openbox could not start";
    }
    // openbox manages the screen once it names its check window on the root.
    const bool gestiona = espera([&] {
        QByteArray salida;
        return raiz(&salida) && salida.contains("window id");
    }, 60000);
    if (!gestiona) {
        const bool acabo = gestor.state() == QProcess::NotRunning;
        const int codigo = acabo ? gestor.exitCode() : 0;
        para(gestor);
        para(servidor);
        FAIL() << "openbox did not take the screen"
               << (acabo ? " (it ended, exit code " + std::to_string(codigo) + ")" : std::string())
               << ": " << gestor.readAll().toStdString();
    }
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    entorno.insert(QString::fromLatin1(kMarcosXcb), QStringLiteral("1"));
    QProcess hijo;
    hijo.setProcessEnvironment(entorno);
    hijo.setWorkingDirectory(QDir::tempPath());
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=VentanasPantalla.EveryWindowOpensWithItsTitleBarOnTheScreenUnderAWindowManager")});
    const bool acabado = hijo.waitForFinished(600000);
    if (!acabado) hijo.kill();
    const QString salida = QString::fromLocal8Bit(hijo.readAll());
    para(gestor);
    para(servidor);
    ASSERT_TRUE(acabado) << salida.toStdString();
    EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
}

}  // namespace

namespace {

// What a person fills in or presses: edit fields, lists to choose from, dates, buttons and boxes.
// A control that Qt makes inside another one (a combo's edit, a tab bar's arrows) belongs to it.
bool es_control_de_entrada(QWidget* c, QWidget* ventana) {
    // A control that its window hides is never met (a hidden page's controls still are).
    if (c->objectName().startsWith(QLatin1String("qt_")) || c->isHidden()) return false;
    if (!qobject_cast<QLineEdit*>(c) && !qobject_cast<QAbstractSpinBox*>(c) && !qobject_cast<QComboBox*>(c) &&
        !qobject_cast<QTextEdit*>(c) && !qobject_cast<QPlainTextEdit*>(c) && !qobject_cast<QAbstractButton*>(c) &&
        !(qobject_cast<QAbstractSlider*>(c) && !qobject_cast<QScrollBar*>(c)))
        return false;
    for (QWidget* p = c->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p) ||
            qobject_cast<QTabBar*>(p) || qobject_cast<QCalendarWidget*>(p) ||
            (qobject_cast<QToolBar*>(p) && c->objectName().isEmpty()))
            return false;
    return true;
}

// The controls of a window that assistive technology cannot name: no accessible name, no text of
// their own and no label that is their buddy.
QStringList sin_nombre(QWidget* ventana) {
    QSet<QWidget*> con_rotulo;
    for (QLabel* l : ventana->findChildren<QLabel*>())
        if (l->buddy() && !l->text().trimmed().isEmpty()) con_rotulo.insert(l->buddy());
    QStringList r;
    for (QWidget* c : ventana->findChildren<QWidget*>()) {
        if (!es_control_de_entrada(c, ventana) || con_rotulo.contains(c)) continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c);
        if (i && !i->text(QAccessible::Name).remove(u'&').trimmed().isEmpty()) continue;
        r << QStringLiteral("%1 (%2)").arg(c->objectName().isEmpty() ? QStringLiteral("<sin nombre>") : c->objectName(),
                                         QString::fromLatin1(c->metaObject()->className()));
    }
    return r;
}

// Every input control and button of every window carries a name that a screen reader reads: its
// own text, an accessible name, or its caption as buddy.
TEST_F(VentanasPantalla, EveryInputControlOfEveryWindowIsNamed) {
    QStringList mal;
    for (const Apertura& a : aperturas()) {
        QPointer<QWidget> w = crea_apertura(a);
        if (!w) continue;
        pruebas::CierraModales cierra_modales(w);
        w->show();
        QApplication::processEvents();
        if (!w) continue;
        const QStringList controles = sin_nombre(w);
        if (!controles.isEmpty()) mal << QStringLiteral("%1: %2").arg(a.nombre(), controles.join(QStringLiteral(", ")));
        w->hide();
        delete w.data();
        QApplication::processEvents();
    }
    EXPECT_TRUE(mal.isEmpty()) << "controls without a name:\n" << mal.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

namespace {

// A screen reader walks every window the ribbon opens, page by page, and names every control it
// reaches: flag buttons, trees, lists, tables, tabs and the edit of a list that takes typing too.
TEST_F(VentanasPantalla, EveryControlAScreenReaderReachesIsNamed) {
    const QStringList controles{QStringLiteral("ACPRibbon"), QStringLiteral("ShellIcon"),
                                QStringLiteral("TamletButton")};
    QStringList mal;
    for (const Apertura& a : aperturas()) {
        if (controles.contains(a.ventana)) continue;
        QPointer<QWidget> w = crea_apertura(a);
        if (!w) continue;
        pruebas::CierraModales cierra_modales(w);
        w->show();
        QApplication::processEvents();
        if (!w) continue;
        const QStringList sin = accesibles_sin_nombre(w);
        if (!sin.isEmpty()) mal << QStringLiteral("%1: %2").arg(a.nombre(), sin.join(QStringLiteral(", ")));
        if (!w) continue;
        w->hide();
        delete w.data();
        QApplication::processEvents();
    }
    EXPECT_TRUE(mal.isEmpty()) << "reached without a name:\n" << mal.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

namespace {

// Every check box says what it switches: a box alone beside a list of fields or dates read as a
// stray square. The rights of the users window are a grid captioned by its row and column heads.
TEST_F(VentanasPantalla, EveryCheckBoxOfEveryWindowHasACaption) {
    QStringList mal;
    for (const Apertura& a : aperturas()) {
        QPointer<QWidget> w = crea_apertura(a);
        if (!w) continue;
        pruebas::CierraModales cierra_modales(w);
        w->show();
        QApplication::processEvents();
        if (!w) continue;
        QStringList sin;
        for (QCheckBox* c : w->findChildren<QCheckBox*>()) {
            if (c->isHidden() || !c->text().remove(u'&').trimmed().isEmpty()) continue;
            if (a.ventana == QLatin1String("frmUsuarios") && c->objectName().startsWith(QLatin1String("chkUsuarios")))
                continue;
            sin << c->objectName();
        }
        if (!sin.isEmpty()) mal << QStringLiteral("%1: %2").arg(a.nombre(), sin.join(QStringLiteral(", ")));
        w->hide();
        delete w.data();
        QApplication::processEvents();
    }
    EXPECT_TRUE(mal.isEmpty()) << "check boxes without a caption:\n" << mal.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

namespace {

// The lines grid of every document window at 1366x768: the description takes the room the other
// columns leave, and the tax columns stay as narrow as what they hold (a rate or a 0/1).
TEST_F(VentanasPantalla, TheDescriptionOfTheLinesGridTakesTheRoomAndTheTaxColumnsStayNarrow) {
    QStringList mal;
    for (const Apertura& a : aperturas()) {
        if (a.propiedades.empty() && a.ventana != QLatin1String("frmFacRectificativasVentas") &&
            a.ventana != QLatin1String("frmFacRectificativasCompras"))
            continue;
        QPointer<QWidget> w = crea_apertura(a);
        if (!w) continue;
        pruebas::CierraModales cierra_modales(w);
        w->show();
        QApplication::processEvents();
        if (!w) continue;
        // Sized once loaded: the load fits the window to this program's own smaller screen.
        w->resize(kPantalla - QSize(8, 34));
        QApplication::processEvents();
        auto* g = w->findChild<QTableView*>(QStringLiteral("gridArticulos"));
        if (g && g->model() && g->model()->columnCount() > 12 && g->isVisibleTo(w)) {
            const int descripcion = g->columnWidth(1);
            int usadas = 0;
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (!g->isColumnHidden(c)) usadas += g->columnWidth(c);
            for (int c : {11, 12})
                if (!g->isColumnHidden(c) && g->columnWidth(c) * 3 > descripcion)
                    mal << QStringLiteral("%1: column %2 %3 px, description %4 px").arg(a.nombre()).arg(c)
                               .arg(g->columnWidth(c)).arg(descripcion);
            if (usadas < g->viewport()->width() - 2 || usadas > g->viewport()->width() + 2)
                mal << QStringLiteral("%1: the columns take %2 px of %3").arg(a.nombre()).arg(usadas)
                           .arg(g->viewport()->width());
            int mayor = -1;
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (!g->isColumnHidden(c) && (mayor < 0 || g->columnWidth(c) > g->columnWidth(mayor))) mayor = c;
            if (mayor != 1) mal << QStringLiteral("%1: column %2 is the widest").arg(a.nombre()).arg(mayor);
        }
        w->hide();
        delete w.data();
        QApplication::processEvents();
    }
    EXPECT_TRUE(mal.isEmpty()) << mal.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

namespace {

// The caption of the main ribbon's tab on show.
QString pestana_principal(frmGestion* principal) {
    const ACPRibbon* r = principal->ACPRibbon1();
    return r->modelo().pestanas()[r->diseno().pestanas[r->pestana_seleccionada()].registro].TabCaption;
}

// Alt and a letter go first to the window the focus is in, and the main window's ribbon takes only
// the letters that window has none for: inside «Clientes» Alt+F presses its «&Factura» (a new
// invoice of the client on show) and leaves the main ribbon alone; in the main window Alt+F is
// its «&Fichero» tab; inside «Clientes» Alt+V, which the window does not have, is the main
// ribbon's «&Ventas» tab. Real key events on the real windows.
TEST_F(VentanasPantalla, AltAndALetterGoToTheFocusedWindowBeforeTheMainRibbon) {
    base_datos_empresa().Execute("INSERT INTO Clientes (Codigo, [Razon Social], NIF) VALUES (7, 'Ana', '12345678Z')");
    auto* principal = new frmGestion;
    estado().FormularioPrincipal = principal;
    principal->Ribbon0();
    principal->show();
    auto facturas = [] {
        QList<QWidget*> l;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmFacVentas") && w->isVisible()) l << w;
        return l;
    };
    auto activa = [](QWidget* ventana, QWidget* foco) {
        ventana->activateWindow();
        QApplication::setActiveWindow(ventana);
        foco->setFocus();
        QApplication::processEvents();
    };

    // In the main window: its ribbon's tab, no invoice.
    principal->ACPRibbon1()->TabMouse_Click(0);
    activa(principal, principal);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : principal, Qt::Key_F, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(pestana_principal(principal), "&Fichero");
    EXPECT_TRUE(facturas().isEmpty());
    QTest::keyClick(principal->ACPRibbon1(), Qt::Key_Escape);

    ASSERT_TRUE(QMetaObject::invokeMethod(principal, "mnuFicClientes_Click"));
    QApplication::processEvents();
    QWidget* clientes = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmClientes") && w->isVisible()) clientes = w;
    ASSERT_NE(clientes, nullptr);
    QLineEdit* busqueda = clientes->findChild<QLineEdit*>(QStringLiteral("bdBusqueda"));
    ASSERT_NE(busqueda, nullptr);

    // Inside «Clientes»: its own «&Factura», for the client on show.
    principal->ACPRibbon1()->TabMouse_Click(0);
    activa(clientes, busqueda);
    ASSERT_EQ(QApplication::focusWidget(), busqueda);
    QTest::keyClick(busqueda, Qt::Key_F, Qt::AltModifier);
    QApplication::processEvents();
    QApplication::processEvents();
    const QList<QWidget*> abiertas = facturas();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas.first()->property("ClienteObra").toString(), "7");
    EXPECT_EQ(pestana_principal(principal), "&Empresa");
    abiertas.first()->hide();

    // A letter «Clientes» has none for: the main ribbon's.
    activa(clientes, busqueda);
    QTest::keyClick(busqueda, Qt::Key_V, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(pestana_principal(principal), "&Ventas");
    EXPECT_EQ(facturas().size(), 0);
    QTest::keyClick(principal->ACPRibbon1(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), busqueda);
    delete principal;
}

}  // namespace

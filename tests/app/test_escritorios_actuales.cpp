// The program's windows on today's desktops: scaled screens whose logical size is smaller than
// 1366x768, and a dark desktop theme. Each case runs this test program again in a child process
// on a screen of that kind (the offscreen platform with its screen and Qt's scale factor, or the
// desktop's dark style), as the program itself would start there.

#include "CierraModales.h"
#include "AperturasVentanas.h"
#include "ProgramaPrueba.h"
#include "RespuestaInterfaz.h"
#include "../documents/VentanaPrueba.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/config/Configuracion.h"
#include "core/services/AvisosAgencia.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/ventana/VentanaLineasDocumento.h"
#include "documents/ventas/frmFacVentas.h"
#include "ui/main/ComandosPrincipal.h"
#include "ui/main/frmGestion.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

constexpr const char* kHijo = "TARNEX_PRUEBA_ESCRITORIO";

struct Salida {
    bool acabado = false;
    int codigo = -1;
    QString texto;
};

// This test again, alone, in a program of its own with `entorno` added.
Salida en_otro_programa(const QString& prueba, const QMap<QString, QString>& entorno) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (auto it = entorno.cbegin(); it != entorno.cend(); ++it) e.insert(it.key(), it.value());
    e.insert(QString::fromLatin1(kHijo), QStringLiteral("1"));
    QProcess hijo;
    hijo.setProcessEnvironment(e);
    hijo.setWorkingDirectory(QDir::tempPath());
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba});
    Salida s;
    s.acabado = hijo.waitForFinished(900000);
    if (!s.acabado) hijo.kill();
    s.codigo = hijo.exitCode();
    s.texto = QString::fromLocal8Bit(hijo.readAll());
    return s;
}

void comprueba_hijo(const Salida& s) {
    ASSERT_TRUE(s.acabado) << s.texto.toStdString();
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains(QStringLiteral("[  PASSED  ] 1 test"))) << s.texto.toStdString();
}

class EscritoriosActuales : public ProgramaPrueba {};

// The environment of a child on an offscreen screen of `ancho` x `alto` pixels at Qt's scale
// `escala`, its screen described in the file `configuracion`.
QMap<QString, QString> pantalla_escalada(const QString& configuracion, int ancho, int alto, const char* escala) {
    QFile f(configuracion);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral(R"({"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                .arg(ancho)
                .arg(alto)
                .toUtf8());
    f.close();
    return {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + configuracion},
            {QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(escala)}};
}

std::vector<Apertura> aperturas() {
    const QStringList controles{QStringLiteral("ACPRibbon"), QStringLiteral("ShellIcon"),
                                QStringLiteral("TamletButton"), QStringLiteral("frmInicio"),
                                QStringLiteral("frmGestion")};
    std::vector<Apertura> r;
    QSet<QString> vistas;
    for (const FilaComando& f : filas_comandos()) {
        const Apertura a{f.ventana, f.propiedades};
        if (!ventana_registrada(a.ventana) || vistas.contains(a.nombre())) continue;
        vistas.insert(a.nombre());
        r.push_back(a);
    }
    for (const QString& v : ventanas_registradas())
        if (!controles.contains(v) && std::none_of(r.begin(), r.end(), [&v](const Apertura& a) { return a.ventana == v; }))
            r.push_back({v, {}});
    return r;
}

// Every window opened over the main window as its ribbon opens it, on a screen of logical size
// `logico`: each frame lies inside the screen's available area.
void abre_todas(const QSize& logico) {
    const QRect zona = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(zona.size(), logico);
    auto* principal = new frmGestion;
    estado().FormularioPrincipal = principal;
    principal->showMaximized();
    QApplication::processEvents();
    QStringList mal;
    for (const Apertura& a : aperturas()) {
        QPointer<QWidget> w = crea_apertura(a, principal);
        if (!w) continue;
        CierraModales cierra_modales(w);
        muestra_ventana(w, false);
        if (!w) continue;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // The program places the window as its events come; a slow machine takes longer (the wait
        // guards against a hang only).
        espera_a_que([&] { return !w || zona.contains(w->frameGeometry()); }, 30000);
        if (!w) continue;
        const QRect marco = w->frameGeometry();
        if (!zona.contains(marco))
            mal << QStringLiteral("%1 at %2,%3 %4x%5").arg(a.nombre()).arg(marco.x()).arg(marco.y())
                       .arg(marco.width()).arg(marco.height());
        delete w.data();
        QApplication::processEvents();
    }
    EXPECT_TRUE(mal.isEmpty()) << "frames outside " << zona.width() << "x" << zona.height() << ":\n"
                               << mal.join(QLatin1Char('\n')).toStdString();
    delete principal;
}

TEST_F(EscritoriosActuales, EveryWindowFitsScaledScreens) {
    if (qEnvironmentVariableIsSet(kHijo)) {
        const QStringList l = qEnvironmentVariable("TARNEX_PRUEBA_LOGICO").split(QLatin1Char('x'));
        abre_todas(QSize(l.value(0).toInt(), l.value(1).toInt()));
        return;
    }
    const struct {
        int ancho, alto;
        const char* escala;
        const char* logico;
    } pantallas[] = {{2560, 1440, "2", "1280x720"}, {1920, 1080, "1.5", "1280x720"}, {1366, 768, "1.25", "1093x614"},
                     {1366, 768, "1.5", "911x512"}};
    for (const auto& p : pantallas) {
        SCOPED_TRACE(QStringLiteral("%1x%2 at %3").arg(p.ancho).arg(p.alto).arg(QString::fromLatin1(p.escala)).toStdString());
        QMap<QString, QString> entorno =
            pantalla_escalada(ruta(QStringLiteral("pantalla_%1.json").arg(p.ancho)), p.ancho, p.alto, p.escala);
        entorno.insert(QStringLiteral("TARNEX_PRUEBA_LOGICO"), QString::fromLatin1(p.logico));
        comprueba_hijo(en_otro_programa(QStringLiteral("EscritoriosActuales.EveryWindowFitsScaledScreens"), entorno));
    }
}

// The highest contrast between a pixel of the text and the pixel at the same place without it:
// the text's strokes against the ground they are written on.
double contraste_texto(QLineEdit* campo) {
    const QString texto = campo->text();
    const QImage con = campo->grab().toImage();
    campo->setText(QString());
    const QImage sin = campo->grab().toImage();
    campo->setText(texto);
    double maximo = 1;
    for (int y = 0; y < con.height(); ++y)
        for (int x = 0; x < con.width(); ++x)
            if (con.pixel(x, y) != sin.pixel(x, y))
                maximo = std::max(maximo, contraste(con.pixelColor(x, y), sin.pixelColor(x, y)));
    return maximo;
}

// A dark desktop (the dark style a desktop's dark setting gives Qt programs): a saved client's
// code, tax number and name read on the data colour.
TEST_F(EscritoriosActuales, AClientReadsUnderADarkDesktopTheme) {
    if (!qEnvironmentVariableIsSet(kHijo)) {
        ASSERT_TRUE(QStyleFactory::keys().contains(QStringLiteral("Adwaita-Dark"), Qt::CaseInsensitive))
            << "the dark style is missing (scripts/install-deps.sh installs adwaita-qt6)";
        comprueba_hijo(en_otro_programa(QStringLiteral("EscritoriosActuales.AClientReadsUnderADarkDesktopTheme"),
                                        {{QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("Adwaita-Dark")}}));
        return;
    }
    ASSERT_EQ(QApplication::style()->name().toLower(), QStringLiteral("adwaita-dark"));
    ASSERT_LT(QApplication::palette().color(QPalette::Window).lightness(), 128);
    base_datos_empresa().Execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social], NIF) VALUES (?, ?, ?)"),
                                 {1, QStringLiteral("FERRETERÍA LÓPEZ SL"), QStringLiteral("B12345674")});
    std::unique_ptr<QWidget> v(crea_ventana(QStringLiteral("frmClientes")));
    v->show();
    QApplication::processEvents();
    for (const char* nombre : {"bdCampo(0)", "bdCampo(1)", "bdCampo(13)"}) {
        auto* campo = v->findChild<QLineEdit*>(QString::fromLatin1(nombre));
        ASSERT_NE(campo, nullptr) << nombre;
        ASSERT_FALSE(campo->text().isEmpty()) << nombre;
        EXPECT_GE(contraste_texto(campo), 4.5) << nombre << " " << campo->text().toStdString();
    }
}

// The ground a text is drawn on: the colour that covers most of `zona` (in the window's
// coordinates) of the window as painted.
QColor fondo_en(const QImage& ventana, const QRect& zona) {
    QHash<QRgb, int> cuenta;
    const QRect r = zona.intersected(ventana.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++cuenta[ventana.pixel(x, y) | 0xff000000u];
    QRgb mas = 0;
    int veces = -1;
    for (auto it = cuenta.cbegin(); it != cuenta.cend(); ++it)
        if (it.value() > veces) mas = it.key(), veces = it.value();
    return QColor::fromRgb(mas);
}

// Every text of `ventana` in use and in view (captions, group box titles, buttons, check boxes) whose colour
// reads below 4.5:1 on the ground it is painted on, named with both colours.
QStringList textos_ilegibles(QWidget* ventana) {
    const QImage pintada = ventana->grab().toImage();
    QStringList mal;
    auto mide = [&](QWidget* c, const QString& texto, QPalette::ColorRole rol, QRect zona) {
        // A control out of use is written in the desktop's own paler colour, as every program's.
        if (texto.trimmed().isEmpty() || !c->isVisible() || !c->isEnabled()) return;
        // Only what is in view: a text scrolled out of its page is read when it is scrolled in.
        const QRect en_ventana(c->mapTo(ventana, zona.topLeft()), zona.size());
        if (!c->visibleRegion().boundingRect().contains(zona) || !ventana->rect().contains(en_ventana)) return;
        const QColor color = c->palette().color(QPalette::Active, rol);
        const QColor fondo = fondo_en(pintada, en_ventana);
        const double r = contraste(color, fondo);
        if (r < 4.5)
            mal << QStringLiteral("%1 «%2» %3 on %4 %5:1")
                       .arg(c->objectName(), texto.simplified(), color.name(), fondo.name())
                       .arg(r, 0, 'f', 2);
    };
    for (QLabel* l : ventana->findChildren<QLabel*>())
        if (!l->pixmap().isNull() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) continue;
        else mide(l, l->text(), l->foregroundRole(), l->contentsRect());
    for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>()) {
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
        QRect zona = b->rect();
        if (qobject_cast<QCheckBox*>(b) || b->inherits("QRadioButton")) {
            QStyleOptionButton o;
            o.initFrom(b);
            zona = b->style()->subElementRect(b->inherits("QRadioButton") ? QStyle::SE_RadioButtonContents
                                                                           : QStyle::SE_CheckBoxContents, &o, b);
        } else {
            // The face inside the button's frame.
            zona = zona.adjusted(4, 4, -4, -4);
        }
        mide(b, b->text().remove(QLatin1Char('&')), b->foregroundRole(), zona);
    }
    for (QGroupBox* g : ventana->findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.subControls = QStyle::SC_GroupBoxLabel;
        mide(g, g->title().remove(QLatin1Char('&')), QPalette::WindowText,
             g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g));
    }
    return mal;
}

// Every window of the census under a dark desktop theme, each page of its tabs in turn: every
// text of ours reads on its ground.
TEST_F(EscritoriosActuales, EveryWindowReadsUnderADarkDesktopTheme) {
    if (!qEnvironmentVariableIsSet(kHijo)) {
        ASSERT_TRUE(QStyleFactory::keys().contains(QStringLiteral("Adwaita-Dark"), Qt::CaseInsensitive))
            << "the dark style is missing (scripts/install-deps.sh installs adwaita-qt6)";
        comprueba_hijo(en_otro_programa(QStringLiteral("EscritoriosActuales.EveryWindowReadsUnderADarkDesktopTheme"),
                                        {{QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("Adwaita-Dark")}}));
        return;
    }
    ASSERT_LT(QApplication::palette().color(QPalette::Window).lightness(), 128);
    auto* principal = new frmGestion;
    estado().FormularioPrincipal = principal;
    principal->showMaximized();
    QApplication::processEvents();
    QStringList mal;
    int medidas = 0;
    for (const Apertura& a : aperturas()) {
        QPointer<QWidget> w = crea_apertura(a, principal);
        if (!w) continue;
        CierraModales cierra_modales(w);
        muestra_ventana(w, false);
        QApplication::processEvents();
        if (!w) continue;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        auto apunta = [&] {
            if (!w) return;
            ++medidas;
            for (const QString& m : textos_ilegibles(w)) mal << a.nombre() + QStringLiteral(": ") + m;
        };
        apunta();
        for (QPointer<QTabWidget> t : w->findChildren<QTabWidget*>()) {
            const int actual = t ? t->currentIndex() : -1;
            for (int i = 0; t && w && i < t->count(); ++i) {
                if (i == actual || !t->isVisible() || !t->isTabEnabled(i)) continue;
                t->setCurrentIndex(i);
                QApplication::processEvents();
                apunta();
            }
        }
        delete w.data();
        QApplication::processEvents();
    }
    EXPECT_GT(medidas, 100);
    mal.removeDuplicates();
    EXPECT_TRUE(mal.isEmpty()) << mal.size() << " texts below 4.5:1:\n" << mal.join(QLatin1Char('\n')).toStdString();
    delete principal;
}

}  // namespace

namespace {

// In the test's own program: the test again in a program of its own on a laptop's 1366x768 screen
// at `escala`, under the desktop's default style and then the dark one; true there. False in
// those programs, where the test does its work.
// A screen of that many pixels at a scale.
struct Pantalla {
    int ancho, alto;
    const char* escala;
};

// In the test's own program: the test again in a program of its own on each screen at its
// scale, under the desktop's default style and then the dark one; true there. False in those
// programs, where the test does its work.
bool en_pantallas(const QString& ruta_pantalla, std::initializer_list<Pantalla> pantallas) {
    if (qEnvironmentVariableIsSet(kHijo)) return false;
    const ::testing::TestInfo* i = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString prueba = QStringLiteral("%1.%2").arg(QString::fromLatin1(i->test_suite_name()), QString::fromLatin1(i->name()));
    EXPECT_TRUE(QStyleFactory::keys().contains(QStringLiteral("Adwaita-Dark"), Qt::CaseInsensitive))
        << "the dark style is missing (scripts/install-deps.sh installs adwaita-qt6)";
    for (const Pantalla& p : pantallas) {
        QFile f(ruta_pantalla);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(R"({"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                    .arg(p.ancho)
                    .arg(p.alto)
                    .toUtf8());
        f.close();
        for (const char* estilo : {"", "Adwaita-Dark"}) {
            SCOPED_TRACE(QStringLiteral("style «%1» on %2x%3 at %4")
                             .arg(QString::fromLatin1(estilo))
                             .arg(p.ancho)
                             .arg(p.alto)
                             .arg(QString::fromLatin1(p.escala))
                             .toStdString());
            comprueba_hijo(en_otro_programa(
                prueba, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + ruta_pantalla},
                         {QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(p.escala)},
                         {QStringLiteral("QT_STYLE_OVERRIDE"), QString::fromLatin1(estilo)}}));
        }
    }
    return true;
}

// The same on a laptop's 1366x768 screen at `escala`.
bool en_portatil(const QString& ruta_pantalla, const char* escala) {
    return en_pantallas(ruta_pantalla, {{1366, 768, escala}});
}

// Whether the whole of `control` can be seen: inside its window, inside what every scroll area
// around it shows, and inside the screen's available area.
bool a_la_vista(const QWidget* control) {
    if (!control || !control->isVisible()) return false;
    const QWidget* ventana = control->window();
    const QRect r(control->mapTo(ventana, QPoint(0, 0)), control->size());
    if (!ventana->rect().contains(r)) return false;
    for (const QWidget* p = control->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p))
            if (!QRect(area->viewport()->mapTo(ventana, QPoint(0, 0)), area->viewport()->size()).contains(r))
                return false;
    const QRect zona = QGuiApplication::primaryScreen()->availableGeometry();
    return zona.contains(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()));
}

// The label that reads `texto` in `ventana`.
QLabel* rotulo(const QWidget* ventana, const QString& texto) {
    for (QLabel* l : ventana->findChildren<QLabel*>())
        if (l->text() == texto) return l;
    return nullptr;
}

// What a window shown a moment ago still has to do has been done: the fields it built as it was
// shown have come up and the program has placed it for them.
void asienta() {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(atiende_lo_pendiente());
}

// The main window shown as the program shows it, maximized.
frmGestion* principal_maximizada() {
    auto* principal = new frmGestion;
    estado().FormularioPrincipal = principal;
    principal->showMaximized();
    QApplication::processEvents();
    return principal;
}

// A window opened over the main window as its ribbon opens it, placed by the program: null when
// it closed itself.
QPointer<QWidget> abre_sobre(frmGestion* principal, const Apertura& a) {
    QPointer<QWidget> w = crea_apertura(a, principal);
    if (!w) return w;
    muestra_ventana(w, false);
    if (w) w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

// Every document window with lines, opened over the main window on the screen this program has,
// keeps «TOTAL:» and its figure in view, as the print-format designer keeps its bands, under the
// style this program runs with; and with them the header's page tabs, the way to every page, and
// the commands that finish the document («Emitir Factura» and its like), which never scroll away
// with the header.
TEST_F(EscritoriosActuales, DocumentWindowsKeepTheirTotalsAndCommandsInViewOnScaledScreens) {
    if (en_pantallas(ruta(QStringLiteral("pantalla.json")), {{1366, 768, "1.25"}, {1920, 1080, "1.5"}})) return;
    const QSize logico = QGuiApplication::primaryScreen()->availableGeometry().size();
    ASSERT_TRUE(logico == QSize(1093, 614) || logico == QSize(1280, 720)) << logico.width() << "x" << logico.height();
    frmGestion* principal = principal_maximizada();
    // What the sender cannot send is told at the main window's foot, under every window.
    AvisosAgencia::instancia().no_se_envia("rechazo", "La AEAT ha rechazado registros de VERI*FACTU (1 sin corregir).");
    QApplication::processEvents();
    const QWidget* pie = principal->statusBar();
    ASSERT_TRUE(pie->isVisible());
    const int pie_arriba = pie->mapToGlobal(QPoint(0, 0)).y();
    QStringList fuera;
    int vistas = 0, ordenes = 0;
    for (const QString& documento : nombres_documentos()) {
        const ClaseDocumento* c = clase_documento(documento);
        // The work reports' two grids and their upright captions do not fit this height yet.
        if (!c || c->ventana.isEmpty() || !ventana_registrada(c->ventana) || c->lineas_trabajo) continue;
        QPointer<QWidget> w = abre_sobre(principal, {c->ventana, {{"NombreDocumento", documento}}});
        ASSERT_TRUE(w) << documento.toStdString();
        CierraModales cierra_modales(w);
        asienta();
        ++vistas;
        const QString marco = QStringLiteral(" in a frame %1x%2 at %3")
                                  .arg(w->frameGeometry().width()).arg(w->frameGeometry().height())
                                  .arg(w->frameGeometry().y());
        if (!a_la_vista(rotulo(w, QStringLiteral("TOTAL:"))) ||
            !a_la_vista(w->findChild<QWidget*>(QStringLiteral("etiImportes(8)")))) {
            const QWidget* total = w->findChild<QWidget*>(QStringLiteral("etiImportes(8)"));
            fuera << QStringLiteral("%1: TOTAL at %2").arg(documento)
                         .arg(total ? total->mapToGlobal(QPoint(0, total->height())).y() : -1) + marco;
        }
        if (auto* paginas = w->findChild<QTabWidget*>(QStringLiteral("tabFichero")); paginas && !a_la_vista(paginas->tabBar()))
            fuera << documento + QStringLiteral(": the page tabs") + marco;
        // Where it fits above the notice keeping its page tabs and a row of the page, the notice
        // stays in view: every sales document does on these screens in the default style (a
        // purchase one, a row of totals taller, and the dark style's taller fields still take the
        // whole height).
        if (c->es_venta() && !QApplication::style()->name().contains("dark", Qt::CaseInsensitive) &&
            w->frameGeometry().bottom() >= pie_arriba)
            fuera << documento + QStringLiteral(": over the notice at %1").arg(pie_arriba) + marco;
        // The commands that finish the document stay in view whichever page is shown, and so do
        // the page tabs after the user goes to another page.
        if (auto* paginas = w->findChild<QTabWidget*>(QStringLiteral("tabFichero"))) {
            // A new document, as the user makes one: the pages' fields take the focus.
            QMetaObject::invokeMethod(w, "anadir");
            asienta();
            for (int pagina = paginas->count() - 1; pagina >= 0; --pagina) {
                if (!paginas->isTabEnabled(pagina)) continue;
                paginas->setCurrentIndex(pagina);
                asienta();
                if (!a_la_vista(paginas->tabBar()))
                    fuera << documento + QStringLiteral(": the page tabs after going to page %1").arg(pagina + 1) + marco;
            }
        }
        for (const char* nombre : {"cmdMandarTbai", "cmdFacEle", "btnSMS", "btnCobrarPendiente", "btnPagarPendiente", "btnServir"}) {
            const QWidget* orden = w->findChild<QWidget*>(QString::fromLatin1(nombre));
            if (!orden || orden->isHidden()) continue;
            ++ordenes;
            if (!a_la_vista(orden)) fuera << documento + QStringLiteral(": ") + QString::fromLatin1(nombre) + marco;
        }
        delete w.data();
        QApplication::processEvents();
    }
    // The invoices' and the notes' commands were looked at.
    EXPECT_GE(ordenes, 8);
    EXPECT_GE(vistas, 12);
    EXPECT_TRUE(fuera.isEmpty()) << QApplication::style()->name().toStdString() << ":\n"
                                 << fuera.join(QLatin1Char('\n')).toStdString();

    // The designer of print formats opens fitted to the screen: its band grids in view, not under
    // a scroll bar of the whole window.
    QPointer<QWidget> disenador = abre_sobre(principal, {QStringLiteral("frmFormatosDocumentos"), {}});
    ASSERT_TRUE(disenador);
    CierraModales cierra_modales(disenador);
    asienta();
    EXPECT_TRUE(a_la_vista(disenador->findChild<QWidget*>(QStringLiteral("gridCabecera"))))
        << "frame " << disenador->frameGeometry().height() << " px high";
    delete disenador.data();
    AvisosAgencia::instancia().olvida();
    delete principal;
}

// The designer of label formats on a laptop at 125 %, under either style: the sheet and label
// measures give way, not the whole window, so that the items' grid stays in view with a few rows
// to work on.
TEST_F(EscritoriosActuales, TheLabelDesignerKeepsItsItemsInViewOnALaptopAt125Percent) {
    if (en_portatil(ruta(QStringLiteral("portatil.json")), "1.25")) return;
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1093, 614));
    frmGestion* principal = principal_maximizada();
    QPointer<QWidget> w = abre_sobre(principal, {QStringLiteral("frmFormatosEtiquetas"), {}});
    ASSERT_TRUE(w);
    CierraModales cierra_modales(w);
    asienta();
    const QString estilo = QApplication::style()->name();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(w->frameGeometry()))
        << estilo.toStdString() << ": frame " << w->frameGeometry().height() << " px high";
    auto* grid = w->findChild<QTableView*>(QStringLiteral("gridFormato"));
    ASSERT_TRUE(grid);
    EXPECT_TRUE(a_la_vista(grid)) << estilo.toStdString() << ": frame " << w->frameGeometry().height() << " px high";
    EXPECT_GE(grid->viewport()->height(), 3 * grid->verticalHeader()->defaultSectionSize()) << estilo.toStdString();
    // Its line buttons and the measures' first fields too.
    for (const char* nombre : {"btnForNuevo", "bdCampo0"})
        EXPECT_TRUE(a_la_vista(w->findChild<QWidget*>(QString::fromLatin1(nombre)))) << estilo.toStdString() << " " << nombre;
    delete w.data();
    delete principal;
}

// The shortcuts panel over the main window on a laptop at 125 %: it lays its tiles out wider
// rather than run past the work area below the ribbon, where the desktop pushed it up over the
// ribbon's first buttons.
TEST_F(EscritoriosActuales, TheShortcutsPanelStaysBelowTheRibbonOnALaptopAt125Percent) {
    if (en_portatil(ruta(QStringLiteral("portatil.json")), "1.25")) return;
    frmGestion* principal = principal_maximizada();
    const QWidget* fondo = principal->findChild<QWidget*>(QStringLiteral("imgFondo"));
    ASSERT_TRUE(fondo);
    const QRect area(fondo->mapToGlobal(QPoint(0, 0)), fondo->size());
    QPointer<QWidget> panel = abre_sobre(principal, {QStringLiteral("frmAccesosDirectos"), {}});
    ASSERT_TRUE(panel);
    asienta();
    const QRect marco = panel->frameGeometry();
    EXPECT_TRUE(area.contains(marco)) << "work area from " << area.y() << ", " << area.height() << " px high; panel from "
                                      << marco.y() << ", " << marco.height() << " px high";
    for (const QAbstractButton* b : panel->findChildren<QAbstractButton*>())
        EXPECT_TRUE(panel->rect().contains(b->geometry())) << b->objectName().toStdString();
    EXPECT_TRUE(panel->rect().contains(panel->findChild<QWidget*>(QStringLiteral("CmdControlPresencia"))->geometry()));
    delete panel.data();
    delete principal;
}

}  // namespace

namespace {

// Where the room a text needs is more than a cell or a label gives it.
bool cortado(const QWidget* donde, const QString& texto, int ancho) {
    return !texto.isEmpty() && donde->fontMetrics().elidedText(texto, Qt::ElideRight, ancho) != texto;
}

// An invoice whose lines make five- and six-figure bases at two tax rates, on a laptop at
// 125 % and at the window's least width: the bases grid beside the totals shows every figure
// whole, and so do the totals.
TEST_F(EscritoriosActuales, TheBasesGridShowsEveryFigureWholeOnALaptopAt125Percent) {
    if (en_portatil(ruta(QStringLiteral("portatil.json")), "1.25")) return;
    base_datos_empresa().Execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social], NIF) VALUES (1, 'FERRETERÍA LÓPEZ SL', 'B12345674')"));
    for (const char* a : {"A1", "A2"})
        base_datos_empresa().Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, Stock) VALUES (?, ?, 100)"),
                                     {QString::fromLatin1(a), QStringLiteral("Máquina %1").arg(QString::fromLatin1(a))});
    frmGestion* principal = principal_maximizada();
    QPointer<QWidget> w = abre_sobre(principal, {QStringLiteral("frmFacVentas"), {{"NombreDocumento", "Facturas de Venta"}}});
    ASSERT_TRUE(w);
    CierraModales cierra_modales(w);
    asienta();
    auto* factura = qobject_cast<frmFacVentas*>(w.data());
    ASSERT_TRUE(factura);
    factura->anadir();
    teclea_en(factura->campo(4), QStringLiteral("1"));
    LineasDocumento& l = factura->rejilla()->lineas();
    l.fija_cursor(1, 0);
    const std::pair<const char*, const char*> lineas[] = {{"A1", "123456,78"}, {"A2", "12345,67"}};
    for (const auto& [articulo, precio] : lineas) {
        if (l.fila() > 1 || !l.texto(1, col::Articulo).isEmpty()) l.nuevo_articulo();
        teclea_en_celda(l, l.fila(), col::Articulo, QString::fromLatin1(articulo));
        teclea_en_celda(l, l.fila(), col::Cantidad, QStringLiteral("1"));
        teclea_en_celda(l, l.fila(), col::Precio, QString::fromLatin1(precio));
        teclea_en_celda(l, l.fila(), col::IVA, QString::fromLatin1(articulo) == QLatin1String("A1") ? QStringLiteral("21") : QStringLiteral("10"));
    }
    // At the window's least width, as under a window manager's frame or narrowed by the user;
    // that width, with a usual frame around it, still fits the screen.
    const int minimo = w->minimumSizeHint().width();
    EXPECT_LE(minimo + 8, QGuiApplication::primaryScreen()->availableGeometry().width());
    w->resize(minimo, w->height());
    asienta();
    auto* bases = w->findChild<QTableWidget*>(QStringLiteral("gridBases"));
    ASSERT_TRUE(bases);
    ASSERT_EQ(bases->item(0, 0) ? bases->item(0, 0)->text() : QString(), QStringLiteral("123.456,78"));
    QStringList cortadas;
    const int margen = bases->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, bases) + 1;
    for (int f = 0; f < bases->rowCount(); ++f)
        for (int c = 0; c < bases->columnCount(); ++c)
            if (const QTableWidgetItem* i = bases->item(f, c); i && cortado(bases, i->text(), bases->columnWidth(c) - 2 * margen))
                cortadas << QStringLiteral("%1 in %2 px").arg(i->text()).arg(bases->columnWidth(c));
    // What the grid's columns take is what it shows: none runs under its edge.
    int columnas = 0;
    for (int c = 0; c < bases->columnCount(); ++c) columnas += bases->columnWidth(c);
    EXPECT_LE(columnas, bases->viewport()->width());
    for (int i = 1; i <= 8; ++i)
        if (auto* e = w->findChild<QLabel*>(QStringLiteral("etiImportes(%1)").arg(i)); e && e->isVisible())
            if (cortado(e, e->text(), e->contentsRect().width())) cortadas << e->objectName() + QStringLiteral(" ") + e->text();
    EXPECT_TRUE(cortadas.isEmpty()) << QApplication::style()->name().toStdString() << ": "
                                    << cortadas.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(a_la_vista(bases)) << "bases grid out of view";
    delete w.data();
    delete principal;
}

}  // namespace

namespace {

// The field of `ventana` that assistive technology reads as `nombre`.
QLineEdit* campo_llamado(const QWidget* ventana, const QString& nombre) {
    for (QLineEdit* e : ventana->findChildren<QLineEdit*>())
        if (e->accessibleName() == nombre) return e;
    return nullptr;
}

// A supplier order typed line by line at 100 % under either style, the user at work in it from the
// first moment (the program no longer places it): the window grows to what its fields need and
// still stands on the screen, its totals in view after the lines.
TEST_F(EscritoriosActuales, ASupplierOrderStaysOnTheScreenAsItsLinesAreTyped) {
    if (en_portatil(ruta(QStringLiteral("portatil.json")), "1")) return;
    base_datos_empresa().Execute(
        QStringLiteral("INSERT INTO Proveedores (Codigo, [Razon Social], NIF) VALUES (1, 'SUMINISTROS NORTE SL', 'B12345674')"));
    for (int i = 1; i <= 6; ++i)
        base_datos_empresa().Execute(
            QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, Coste, Stock) VALUES (?, ?, ?, 100)"),
            {QStringLiteral("A%1").arg(i), QStringLiteral("Artículo %1").arg(i), 1234.5 * i});
    frmGestion* principal = principal_maximizada();
    QPointer<QWidget> w = abre_sobre(principal, {QStringLiteral("frmDocCompras"), {{"NombreDocumento", "Pedidos a Proveedores"}}});
    ASSERT_TRUE(w);
    CierraModales cierra_modales(w);
    // The user's first key comes at once, before the fields the window built as it was shown are
    // up: from here on the window is the user's to place.
    QTest::keyClick(w->windowHandle(), Qt::Key_Shift);
    auto* pedido = qobject_cast<VentanaLineasDocumento*>(w.data());
    ASSERT_TRUE(pedido);
    pedido->anadir();
    teclea_en(campo_llamado(w, QStringLiteral("Proveedor")), QStringLiteral("1"));
    LineasDocumento& l = pedido->rejilla()->lineas();
    l.fija_cursor(1, 0);
    for (int i = 1; i <= 6; ++i) {
        if (i > 1) l.nuevo_articulo();
        teclea_linea(l, QStringLiteral("A%1").arg(i), QStringLiteral("%1").arg(i));
    }
    asienta();
    ASSERT_EQ(l.texto(6, col::Articulo), QStringLiteral("A6"));
    const QRect zona = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(zona.contains(w->frameGeometry()))
        << QApplication::style()->name().toStdString() << ": frame " << w->frameGeometry().y() << "+"
        << w->frameGeometry().height() << " on a screen " << zona.height() << " high";
    EXPECT_TRUE(a_la_vista(rotulo(w, QStringLiteral("TOTAL:"))) &&
                a_la_vista(w->findChild<QWidget*>(QStringLiteral("etiImportes(8)"))))
        << QApplication::style()->name().toStdString();
    delete w.data();
    delete principal;
}

}  // namespace

namespace {

// The figures of a row of the lines grid (its first line is row 0) that do not show whole in their cells, in the font each
// cell is drawn in (the line amount is bold), each with its column's width.
QStringList cifras_cortadas(const QTableView* g, int fila) {
    QStringList r;
    const int margen = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    for (int c = 0; c < g->model()->columnCount(); ++c) {
        const QModelIndex i = g->model()->index(fila, c);
        // A column out of use is a sliver of no pixels, as hidden.
        if (g->isColumnHidden(c) || g->columnWidth(c) == 0 || !(i.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight)) continue;
        const QString texto = i.data().toString();
        const QFont fuente = i.data(Qt::FontRole).value<QFont>().resolve(g->font());
        if (!texto.isEmpty() && QFontMetrics(fuente).elidedText(texto, Qt::ElideRight, g->columnWidth(c) - 2 * margen) != texto)
            r << QStringLiteral("%1 in %2 px").arg(texto).arg(g->columnWidth(c));
    }
    return r;
}

// Every document window with lines on a laptop at 125 %, under either style: a line of a
// six-figure price shows its price and its amount whole at the grid's own widths; a width the user
// stored for a column is kept, whatever it cuts.
TEST_F(EscritoriosActuales, TheLinesGridShowsSixFigureAmountsWholeOnALaptopAt125Percent) {
    if (en_portatil(ruta(QStringLiteral("portatil.json")), "1.25")) return;
    base_datos_empresa().Execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social], NIF) VALUES (1, 'FERRETERÍA LÓPEZ SL', 'B12345674')"));
    base_datos_empresa().Execute(
        QStringLiteral("INSERT INTO Proveedores (Codigo, [Razon Social], NIF) VALUES (1, 'SUMINISTROS NORTE SL', 'B12345674')"));
    base_datos_empresa().Execute(
        QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, Stock, [Tipo Impuesto]) VALUES ('A1', 'Máquina', 100, 1)"));
    frmGestion* principal = principal_maximizada();
    QStringList cortadas;
    int vistas = 0;
    // The user's own width for the invoices' price column, once the invoice has been seen.
    const auto abre = [&](const QString& documento, const QString& ventana) -> QTableView* {
        QPointer<QWidget> w = abre_sobre(principal, {ventana, {{"NombreDocumento", documento}}});
        if (!w) return nullptr;
        auto* v = qobject_cast<VentanaLineasDocumento*>(w.data());
        if (!v) return nullptr;
        asienta();
        v->anadir();
        for (const QString& parte : {QStringLiteral("Cliente"), QStringLiteral("Proveedor")})
            if (QLineEdit* e = campo_llamado(w, parte); e && e->isEnabled()) teclea_en(e, QStringLiteral("1"));
        LineasDocumento& l = v->rejilla()->lineas();
        l.fija_cursor(1, 0);
        teclea_linea(l, QStringLiteral("A1"), QStringLiteral("1"));
        teclea_en_celda(l, 1, l.perfil().celdas.de(col::Precio), QStringLiteral("123456,78"));
        asienta();
        return v->rejilla();
    };
    for (const QString& documento : nombres_documentos()) {
        const ClaseDocumento* c = clase_documento(documento);
        if (!c || c->ventana.isEmpty() || !ventana_registrada(c->ventana) || c->lineas_trabajo) continue;
        QTableView* g = abre(documento, c->ventana);
        if (!g) continue;
        QWidget* w = g->window();
        CierraModales cierra_modales(w);
        ++vistas;
        const int importe = qobject_cast<RejillaLineas*>(g)->lineas().perfil().celdas.de(col::Importe);
        EXPECT_EQ(g->model()->index(0, importe).data().toString(), QStringLiteral("123.456,78")) << documento.toStdString();
        for (const QString& m : cifras_cortadas(g, 0)) cortadas << documento + QStringLiteral(": ") + m;
        delete w;
        QApplication::processEvents();
    }
    EXPECT_GE(vistas, 12);
    EXPECT_TRUE(cortadas.isEmpty()) << QApplication::style()->name().toStdString() << ":\n"
                                    << cortadas.join(QLatin1Char('\n')).toStdString();

    // A price column the user narrowed to 40 pixels stays so.
    SaveSetting(QStringLiteral("Opciones"), QStringLiteral("AnchoCol7FacVentas"), QStringLiteral("600"));
    SaveSetting(QStringLiteral("Opciones"), QStringLiteral("PrimeraVez34FacVentas"), QStringLiteral("No"));
    QTableView* g = abre(QStringLiteral("Facturas de Venta"), QStringLiteral("frmFacVentas"));
    ASSERT_TRUE(g);
    CierraModales cierra_modales(g->window());
    EXPECT_EQ(g->columnWidth(col::Precio), std::max(40, g->horizontalHeader()->sectionSizeHint(col::Precio)));
    delete g->window();
    delete principal;
}

}  // namespace

namespace {

// Whether all of `c` is in view: shown, inside every widget it lies in (a page scrolled inside
// its area cuts what is below the area's view), and inside the screen.
QString fuera_de_vista(QWidget* c) {
    if (!c->isVisible()) return QStringLiteral("hidden");
    for (QWidget* p = c->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        const QRect r(c->mapTo(p, QPoint(0, 0)), c->size());
        if (!p->rect().contains(r))
            return QStringLiteral("cut by %1 (%2,%3 %4x%5 in %6x%7)")
                .arg(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName())
                .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(p->width()).arg(p->height());
    }
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect global(c->mapToGlobal(QPoint(0, 0)), c->size());
    if (!pantalla.contains(global)) return QStringLiteral("off the screen");
    return {};
}

}  // namespace

// What a rectifying invoice's record reads of its page «3. Varios» (why and how it rectifies) is in
// view as the page opens, without scrolling, on the screens and scales of today's desktops, in the
// default style and the dark one.
TEST_F(EscritoriosActuales, TheRectificationsCauseAndKindAreInViewWithoutScrolling) {
    if (qEnvironmentVariableIsSet(kHijo)) {
        auto* principal = new frmGestion;
        estado().FormularioPrincipal = principal;
        principal->showMaximized();
        QApplication::processEvents();
        const FilaComando* f = fila_comando(QStringLiteral("mnuVenFacturasRectificativas_Click"));
        ASSERT_NE(f, nullptr);
        QPointer<QWidget> w = crea_apertura({f->ventana, f->propiedades}, principal);
        ASSERT_TRUE(w);
        CierraModales cierra_modales(w);
        muestra_ventana(w, false);
        ASSERT_TRUE(w);
        QApplication::processEvents();
        auto* varios = w->findChild<QWidget*>(QStringLiteral("tabVarios"));
        ASSERT_NE(varios, nullptr);
        QTabWidget* pestanas = nullptr;
        for (QWidget* p = varios->parentWidget(); p && !pestanas; p = p->parentWidget()) pestanas = qobject_cast<QTabWidget*>(p);
        ASSERT_NE(pestanas, nullptr);
        // The page as its tab holds it (within the area that scrolls it).
        for (int i = 0; i < pestanas->count(); ++i)
            if (pestanas->widget(i) == varios || pestanas->widget(i)->isAncestorOf(varios)) pestanas->setCurrentIndex(i);
        QApplication::processEvents();
        if (const QString captura = qEnvironmentVariable("TARNEX_CAPTURA"); !captura.isEmpty()) w->grab().save(captura);
        // Put there, they leave the rest of the window as wide as the screen lets it be.
        EXPECT_LE(w->minimumSizeHint().width(), QGuiApplication::primaryScreen()->availableGeometry().width());
        for (const char* nombre : {"cmbCausaRectificacion", "cmbTipoRectificacion", "etiCausaRectificacion",
                                   "etiTipoRectificacion"}) {
            auto* c = w->findChild<QWidget*>(QString::fromLatin1(nombre));
            ASSERT_NE(c, nullptr) << nombre;
            EXPECT_EQ(fuera_de_vista(c).toStdString(), "") << nombre;
        }
        delete w.data();
        delete principal;
        return;
    }
    const struct {
        int ancho, alto;
        const char* escala;
        const char* estilo;   // empty: the default one
    } casos[] = {{1366, 768, "1", ""},       {1366, 768, "1.25", ""}, {1366, 768, "1.25", "Adwaita-Dark"},
                 {1366, 768, "1.5", ""},     {1920, 1080, "1.5", ""}, {1920, 1080, "1.5", "Adwaita-Dark"}};
    for (const auto& p : casos) {
        SCOPED_TRACE(QStringLiteral("%1x%2 at %3 %4").arg(p.ancho).arg(p.alto).arg(QString::fromLatin1(p.escala),
                                                                                      QString::fromLatin1(p.estilo))
                         .toStdString());
        QMap<QString, QString> entorno = pantalla_escalada(
            ruta(QStringLiteral("pantalla_%1_%2.json").arg(p.ancho).arg(QString::fromLatin1(p.escala))), p.ancho, p.alto, p.escala);
        if (*p.estilo) entorno.insert(QStringLiteral("QT_STYLE_OVERRIDE"), QString::fromLatin1(p.estilo));
        comprueba_hijo(en_otro_programa(QStringLiteral("EscritoriosActuales.TheRectificationsCauseAndKindAreInViewWithoutScrolling"),
                                        entorno));
    }
}

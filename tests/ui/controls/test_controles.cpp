/*
 * Drives the window controls with simulated mouse, key and tray messages and checks the signals,
 * texts, geometry and enabled states that come out. The tests share a fixture that empties the
 * window registry after each one, since the code search finds its dialog there by name. Two
 * helpers support them: a log that keeps a button's signals in order, and a scripted search dialog
 * that answers by itself. Other tests call plain functions for layout, sorting, numeric keys and
 * toolbar positions and compare the results with worked cases.
 */
#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"
#include "core/config/Configuracion.h"
#include "core/widgets/RegistroVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/ShellIcon.h"
#include "ui/controls/TamletButton.h"
#include "ui/controls/frmTeclado.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tarnex;

class ControlesPrueba : public pruebas::PruebaTarnex {
protected:
    void TearDown() override {
        // Registrations outlive a single test, so a factory left behind could hand the scripted
        // dialog to a later one.
        borra_registro_ventanas();
        pruebas::PruebaTarnex::TearDown();
    }
};

namespace {

// Keeps the signals of a button in order of arrival, so a test can compare both order and count.
// The connected lambdas hold this, so the object must stay in place while the button emits.
struct Diario {
    QStringList lineas;
    void conecta(TamletButton& b) {
        QObject::connect(&b, &TamletButton::Click, [this] { lineas << "Click"; });
        QObject::connect(&b, &TamletButton::MouseUp, [this](int bt, int, float, float) { lineas << QString("MouseUp%1").arg(bt); });
        QObject::connect(&b, &TamletButton::KeyDown, [this](int k, int) { lineas << QString("KeyDown%1").arg(k); });
    }
    int clics() const { return static_cast<int>(lineas.count("Click")); }
};

// Stands in for the search dialog until it exists: answers as scripted when shown.
class BuscarDePrueba : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Tabla MEMBER Tabla)
    Q_PROPERTY(QString Campo1 MEMBER Campo1)
    Q_PROPERTY(QString Campo2 MEMBER Campo2)
    Q_PROPERTY(bool Actualiza MEMBER Actualiza)
    Q_PROPERTY(QString CampoBusqueda MEMBER CampoBusqueda)
    Q_PROPERTY(bool SeleccionMultiple MEMBER SeleccionMultiple)
    Q_PROPERTY(bool SoloCompuestos MEMBER SoloCompuestos)
    Q_PROPERTY(bool Eleccion MEMBER Eleccion)
    Q_PROPERTY(QString Resultado1 MEMBER Resultado1)
    Q_PROPERTY(QString Resultado2 MEMBER Resultado2)
public:
    // Static because buscar_codigo opens an instance the test never holds: the answer is set
    // beforehand, and the requested table read afterwards, through the class.
    static inline bool elige = true;
    static inline QString tabla_pedida;
    QString Tabla, Campo1, Campo2, CampoBusqueda, Resultado1, Resultado2;
    bool Actualiza = false, SeleccionMultiple = false, SoloCompuestos = false, Eleccion = false;
protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        tabla_pedida = Tabla;
        // The answer is put off to the event loop, so the dialog is not closed from inside its own
        // showEvent. With this as context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this] {
            Eleccion = elige;
            if (elige) {
                Resultado1 = "0007";
                Resultado2 = "Zona Norte";
            }
            elige ? accept() : reject();
        });
    }
};

}  // namespace

TEST_F(ControlesPrueba, TamletClickComesFirstAndOnlyFromARealClick) {
    TamletButton b;
    b.resize(100, 40);
    b.show();
    Diario d;
    d.conecta(b);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(d.lineas, (QStringList{"Click", "MouseUp1"}));
    QTest::keyPress(&b, Qt::Key_Return);
    QTest::keyRelease(&b, Qt::Key_Return);
    // The first two entries come from the mouse click, hence mid(2, 2). Return is reported as 13,
    // not as Qt's own key code, and its Click comes before the KeyDown.
    EXPECT_EQ(d.lineas.mid(2, 2), (QStringList{"Click", "KeyDown13"}));

    d.lineas.clear();
    QTest::mouseClick(&b, Qt::RightButton, {}, QPoint(50, 20));
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_TRUE(b.pulsado());
    // The button is only 100 wide, so a release at x 300 is outside it; a click needs the release
    // inside as well as the press.
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(300, 20));   // dragged off
    EXPECT_EQ(d.clics(), 0);

    // A held Space clicks once; the desktop's repeats are not new presses.
    QTest::keyPress(&b, Qt::Key_Space);
    // The last argument marks the event as an automatic repeat. Neither the repeated release nor
    // the repeated press ends the hold, so pulsado() stays true and only the real release clicks.
    QKeyEvent repite_suelta(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
    QKeyEvent repite_pulsa(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QCoreApplication::sendEvent(&b, &repite_suelta);
    QCoreApplication::sendEvent(&b, &repite_pulsa);
    EXPECT_TRUE(b.pulsado());
    QTest::keyRelease(&b, Qt::Key_Space);
    EXPECT_FALSE(b.pulsado());
    EXPECT_EQ(d.clics(), 1);

    d.lineas.clear();
    // A double click as the desktop delivers it: press, release, double click, release.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                           QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // The double click event stands in for the second press, so it has to count as one to give
        // the second Click. The left button is held during a press and no longer at a release.
        const bool abajo = t != QEvent::MouseButtonRelease;
        QMouseEvent ev(t, QPointF(50, 20), b.mapToGlobal(QPointF(50, 20)), Qt::LeftButton,
                       abajo ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&b, &ev);
    }
    EXPECT_EQ(d.clics(), 2);
}

TEST_F(ControlesPrueba, TamletPictureAndCaptionStandAsThePositionSays) {
    // Face 100 x 60 (inner 92 x 52 from 4, 4), picture 32 x 32, caption 40 x 14.
    const QSize cara(100, 60), imagen(32, 32), texto(40, 14);
    struct Caso {
        int posicion;
        QPoint imagen, texto;
    };
    // The expected points fit a picture and caption centred as one block with a gap of 4. Position
    // 0 stacks 32 + 4 + 14 = 50, so the picture starts at (60 - 50) / 2 = 5 and the caption at 5 +
    // 36 = 41. Position 1 sets them side by side, 32 + 4 + 40 = 76, starting at (100 - 76) / 2 =
    // 12 and 12 + 36 = 48. Positions 2 and 3 swap the order.
    const Caso casos[] = {
        {0, {34, 5}, {30, 41}},
        {1, {12, 14}, {48, 23}},
        {2, {56, 14}, {12, 23}},
        {3, {34, 23}, {30, 5}},
    };
    for (const Caso& c : casos) {
        const RectsTamlet r = calcula_rects_tamlet(cara, true, imagen, true, texto, c.posicion, {});
        EXPECT_EQ(r.imagen.topLeft(), c.imagen) << c.posicion;
        EXPECT_EQ(r.texto.topLeft(), c.texto) << c.posicion;
    }
    // Another position keeps the picture where it was and the caption centred.
    const RectsTamlet previo{QRect(1, 2, 32, 32), {}};
    // The caption lands at (100 - 40) / 2 = 30 and (60 - 14) / 2 = 23, while the picture rectangle
    // comes back exactly as passed in.
    const RectsTamlet r = calcula_rects_tamlet(cara, true, imagen, true, texto, 7, previo);
    EXPECT_EQ(r.imagen, previo.imagen);
    EXPECT_EQ(r.texto.topLeft(), QPoint(30, 23));
}

TEST_F(ControlesPrueba, TamletSettingsBagWithoutEnabledGivesADisabledButton) {
    TamletButton b;
    b.setObjectName("cmdAceptar");
    b.ReadProperties({{"Caption", "&Aceptar"}, {"URL", "https://ejemplo.es"}});
    EXPECT_FALSE(b.isEnabled());
    EXPECT_EQ(b.Caption(), "&Aceptar");
    EXPECT_EQ(b.url(), "https://ejemplo.es");
    EXPECT_EQ(b.accessibleName(), "Aceptar");
    // This bag is not merged with the earlier one: with no Caption in it, "&Aceptar" is lost and
    // the object name takes its place.
    b.ReadProperties({{"Enabled", true}});
    EXPECT_TRUE(b.isEnabled());
    EXPECT_EQ(b.Caption(), "cmdAceptar");   // the name the window gives it
    const QVariantMap escrito = b.WriteProperties();
    EXPECT_EQ(escrito.value("Enabled").toBool(), true);
    EXPECT_FALSE(escrito.contains("PicturePosition"));   // at its default
}

TEST_F(ControlesPrueba, TecladoMasksAndHandsBackTheClearText) {
    frmTeclado t;
    t.setModelo("1");
    t.show();
    auto* contrasena = t.findChild<QLabel*>("etiContraseña");
    QTest::mouseClick(t.tecla(4), Qt::LeftButton);   // Q
    QTest::mouseClick(t.tecla(0), Qt::LeftButton);   // space bar
    // Upper case applies only to keys pressed from here on, so the result mixes a small q with a
    // capital Ñ.
    t.findChild<QToolButton*>("mayus")->click();
    QTest::mouseClick(t.tecla(40), Qt::LeftButton);  // Ñ
    EXPECT_TRUE(contrasena->isVisible());
    EXPECT_EQ(contrasena->text(), "***");
    EXPECT_EQ(contrasena->geometry(), t.findChild<QLabel*>("etiNumero")->geometry());
    QTest::mouseClick(t.findChild<QPushButton*>("btnAceptar"), Qt::LeftButton);
    EXPECT_TRUE(t.Eleccion());
    EXPECT_EQ(t.Resultado1(), "q Ñ");
    EXPECT_TRUE(t.Resultado2().isEmpty());
}

TEST_F(ControlesPrueba, TecladoTakesTypedKeysFirst) {
    frmTeclado t;
    t.setModelo("2");
    t.setProperty("TextoInicial", "ab");
    t.show();
    // The keys are all sent to this button, so the test passes only if the form gets them before
    // the button acts on them.
    auto* aceptar = t.findChild<QPushButton*>("btnAceptar");
    QTest::keyClick(aceptar, Qt::Key_Space);   // typed, not a click of the focused button
    EXPECT_TRUE(t.isVisible());
    QTest::keyClick(aceptar, 'x');
    QTest::keyClick(aceptar, Qt::Key_CapsLock);
    EXPECT_TRUE(t.logica().mayus);
    // Removes the x, so "ab x" goes back to "ab " before the next key adds the A.
    QTest::keyClick(aceptar, Qt::Key_Backspace);
    QTest::mouseClick(t.tecla(1), Qt::LeftButton);   // A, upper case now
    EXPECT_EQ(t.logica().entrada, "ab A");
    QTest::mouseClick(aceptar, Qt::LeftButton);       // the first accept after a space accepts
    EXPECT_TRUE(t.Eleccion());
    EXPECT_EQ(t.Resultado1(), "ab A");
}

TEST_F(ControlesPrueba, TecladoEscapeAndCloseBoxGiveNothing) {
    // Both ways out must drop the text: "abc" is loaded at the start, yet Resultado1 stays empty.
    for (bool por_escape : {true, false}) {
        frmTeclado t;
        t.setModelo("2");
        t.setProperty("TextoInicial", "abc");
        t.show();
        if (por_escape)
            QTest::keyClick(t.findChild<QPushButton*>("btnAceptar"), Qt::Key_Escape);
        else
            t.close();
        EXPECT_FALSE(t.isVisible());
        EXPECT_FALSE(t.Eleccion());
        EXPECT_TRUE(t.Resultado1().isEmpty());
    }
    LogicaTeclado l;
    l.carga("3", "no se usa");
    EXPECT_TRUE(l.entrada.isEmpty());
    l.entrada = "x";
    l.borrar();
    l.borrar();
    EXPECT_TRUE(l.entrada.isEmpty());
}

TEST_F(ControlesPrueba, ShellIconTellsSingleFromDoubleClicks) {
    ShellIcon s;
    QStringList e;
    QObject::connect(&s, &ShellIcon::MouseDown, [&](int b) { e << QString("Down%1").arg(b); });
    QObject::connect(&s, &ShellIcon::MouseUp, [&](int b) { e << QString("Up%1").arg(b); });
    QObject::connect(&s, &ShellIcon::Click, [&](int b) { e << QString("Click%1").arg(b); });
    QObject::connect(&s, &ShellIcon::DblClick, [&](int b) { e << QString("Dbl%1").arg(b); });
    QObject::connect(&s, &ShellIcon::SingleClick, [&](int b) { e << QString("Single%1").arg(b); });
    // SingleClick waits for this timer, since only its expiry shows that no second click is
    // coming; 5 ms keeps the wait short.
    s.tmrMenu().setInterval(5);
    s.mensaje_raton(513);
    s.mensaje_raton(514);
    EXPECT_EQ(e, (QStringList{"Down1", "Up1", "Click1"}));
    ASSERT_TRUE(pruebas::espera_a_que([&] { return e.size() >= 4; })) << e.join('|').toStdString();
    EXPECT_EQ(e.size(), 4);
    EXPECT_EQ(e.last(), "Single1");

    e.clear();
    // 515 reports the double click and stops the pending timer, so no Single1 can follow. The
    // closing 514 still gives its own Up1 and Click1.
    for (int m : {513, 514, 515, 514}) s.mensaje_raton(m);
    EXPECT_EQ(e, (QStringList{"Down1", "Up1", "Click1", "Dbl1", "Up1", "Click1"}));
    EXPECT_FALSE(s.tmrMenu().isActive());

    e.clear();
    s.setSysMenu(false);
    s.mensaje_raton(516);
    s.mensaje_raton(517);
    s.mensaje_raton(600);
    EXPECT_EQ(e, (QStringList{"Down2", "Up2", "Click2"}));
}

TEST_F(ControlesPrueba, ShellIconKeepsTheWholeTooltipAndGivesTheTray63) {
    ShellIcon s;
    const QString largo(100, QLatin1Char('x'));
    s.setToolTipText(largo);
    EXPECT_EQ(s.ToolTipText(), largo);
    EXPECT_EQ(s.texto_bandeja().size(), 63);
    s.setVisible_(true);
    // Shown twice but hidden once below: the state is a flag, not a count.
    s.setVisible_(true);
    EXPECT_TRUE(s.IconShown());
    s.setVisible_(false);
    EXPECT_FALSE(s.IconShown());
    EXPECT_EQ(s.size(), QSize(32, 32));
}

TEST_F(ControlesPrueba, RibbonModesSwitchTheirButtonsAndRefreshOnlyForKnownModes) {
    ListaImagenes lista = listaimagenesribbon();
    ACPRibbon r;
    r.setImageList(&lista);
    r.AddTab("1", "T");
    r.AddCat("1", "1", "G", false);
    for (const char* c : {"&Guardar", "&Cancelar", "&Añadir", "A&yuda", "Sa&lir"}) r.AddButton(QString::number(r.modelo().ButtonCount()), "1", c, 1);
    r.Refresh();
    struct Caso {
        int modo;
        bool activo;
        QVector<bool> esperado;   // Guardar, Cancelar, Añadir, Ayuda, Salir
        bool refresca;
    };
    // The cases share one ribbon, so their order matters: 0 and 4 change nothing and expect every
    // button enabled, which holds only before mode 2 switches some off. Going from 3 to 1 shows
    // that a mode also switches buttons back on.
    const Caso casos[] = {
        {0, false, {true, true, true, true, true}, false},
        {4, false, {true, true, true, true, true}, false},
        {2, false, {false, false, true, true, true}, true},
        {3, false, {false, false, true, false, false}, true},
        {1, true, {false, false, true, true, true}, true},
    };
    for (const Caso& c : casos) {
        // The new button enters the model at once but the layout only on a refresh. A layout that
        // has grown after the call therefore shows that the function refreshed.
        r.AddButton(QString::number(r.modelo().ButtonCount()), "1", "Extra", 1);
        const auto antes = r.diseno().botones.size();
        botones_ribbon_modo(&r, c.modo, c.activo);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(r.modelo().botones()[i].ButtonEnabled, c.esperado[i]) << c.modo << " " << i;
        EXPECT_EQ(r.diseno().botones.size() > antes, c.refresca) << c.modo;
    }
}

TEST_F(ControlesPrueba, ListSortingTogglesTheClickedColumnAndClearsTheOthers) {
    QTreeWidget l;
    l.setColumnCount(2);
    for (auto fila : {QStringList{"b", "2"}, QStringList{"a", "3"}, QStringList{"c", "1"}})
        l.addTopLevelItem(new QTreeWidgetItem(fila));
    auto columna = [&l](int c) {
        QString s;
        for (int i = 0; i < l.topLevelItemCount(); ++i) s += l.topLevelItem(i)->text(c);
        return s;
    };
    struct Paso {
        int clic;
        QString orden0;
        int marca0, marca1;
    };
    // Mark 1 is ascending, 2 descending and 0 unsorted. Clicks on column 0 alternate between 1 and
    // 2. The click on column 1 sorts it as 1, 2, 3, which leaves column 0 as c, b, a with its mark
    // cleared.
    const Paso pasos[] = {{0, "abc", 1, 0}, {0, "cba", 2, 0}, {0, "abc", 1, 0}, {0, "cba", 2, 0}, {1, "cba", 0, 1}};
    for (const Paso& p : pasos) {
        ordenar_columna_lista(&l, p.clic);
        EXPECT_EQ(columna(0), p.orden0);
        EXPECT_EQ(marca_columna(&l, 0), p.marca0);
        EXPECT_EQ(marca_columna(&l, 1), p.marca1);
    }
    EXPECT_EQ(columna(1), "123");
}

TEST_F(ControlesPrueba, NumericKeysFollowTheRegionalSetting) {
    struct Caso {
        int tecla;
        bool negativos;
        QString texto;
        QString regional;
        int esperado;
    };
    // A result of 0 refuses the key. With the setting empty a point turns into a comma, and a
    // second comma is refused, so '.' on "1,5" gives 0. With "Si" the point stays a point, even on
    // "1.5". A minus passes only when negatives are allowed.
    const Caso casos[] = {
        {'.', false, "", "", ','},
        {'.', false, "1.5", "Si", '.'},
        {',', false, "1,5", "", 0},
        {'.', false, "1,5", "", 0},
        {'-', false, "", "", 0},
        {'-', true, "12", "", '-'},
        {'+', true, "", "", 0},
        {'*', true, "", "", 0},
        {'/', true, "", "", 0},
        {'a', true, "", "", 0},
        {'7', false, "", "", '7'},
        {8, false, "1,5", "", 8},
    };
    for (const Caso& c : casos) {
        SaveSetting("Opciones", "NoConfiguracionRegional", c.regional);
        EXPECT_EQ(tecla_numerica(c.tecla, c.negativos, c.texto), c.esperado) << char(c.tecla) << " " << c.texto.toStdString();
    }
}

TEST_F(ControlesPrueba, ToolbarPositionMissesTheLeftEdgeAndHitsTheRightEdge) {
    QToolBar barra;
    barra.addAction("Uno");
    barra.addAction("Dos");
    barra.show();
    const QRect g1 = barra.widgetForAction(barra.actions()[0])->geometry();
    const QRect g2 = barra.widgetForAction(barra.actions()[1])->geometry();
    // A button covers left < x <= left + width, and the answer counts from 1, with 0 for no
    // button. left() + width() is one more than QRect's right(), and that point still belongs to
    // the first button.
    EXPECT_EQ(boton_en_posicion(&barra, g1.left()), 0);
    EXPECT_EQ(boton_en_posicion(&barra, g1.left() + g1.width()), 1);
    EXPECT_EQ(boton_en_posicion(&barra, g2.left() + 1), 2);
    EXPECT_EQ(boton_en_posicion(&barra, g2.left() + g2.width() + 50), 0);
}

TEST_F(ControlesPrueba, CodeSearchFillsTheFieldsAndRunsTheLeaveCheck) {
    registra_ventana("frmBuscar", [] { return new BuscarDePrueba; });
    for (bool elige : {true, false}) {
        BuscarDePrueba::elige = elige;
        QWidget v;
        auto* capa = new QVBoxLayout(&v);
        auto* codigo = new QLineEdit(&v);
        auto* nombre = new QLabel(&v);
        auto* siguiente = new QLineEdit(&v);
        capa->addWidget(codigo);
        capa->addWidget(nombre);
        capa->addWidget(siguiente);
        int comprobaciones = 0;
        QObject::connect(codigo, &QLineEdit::editingFinished, [&] { ++comprobaciones; });
        v.show();
        v.activateWindow();
        // Keyboard focus can only be checked in the active window, and activation may arrive some
        // time after the request.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v, 60000));
        // Focus starts on the next field, as if the user had already left codigo, and must be
        // there again after the search.
        siguiente->setFocus();
        buscar_codigo(codigo, nombre, "Zonas", "Codigo", "Nombre", true, "");
        QCoreApplication::processEvents();
        EXPECT_EQ(BuscarDePrueba::tabla_pedida, "Zonas");
        if (elige) {
            EXPECT_EQ(codigo->text(), "0007");
            EXPECT_EQ(nombre->text(), "Zona Norte");
            // Setting a line edit's text by program does not emit editingFinished, so the search
            // has to set off this check itself.
            EXPECT_EQ(comprobaciones, 1);
            EXPECT_EQ(QApplication::focusWidget(), siguiente);
        } else {
            EXPECT_TRUE(codigo->text().isEmpty());
            EXPECT_TRUE(nombre->text().isEmpty());
            EXPECT_EQ(comprobaciones, 0);
        }
    }
}

#include "test_controles.moc"

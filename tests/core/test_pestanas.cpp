/*
 * Checks how a QTabWidget is painted once its style and colour are set and pestanas_enganchar has
 * hooked it, and how colours are translated and brightened. Settings live in properties of the tab
 * widget, and the hook adds a child object named PielPestanas that holds the fade timer. The fade
 * test advances the level by direct calls, so its results do not depend on the clock.
 */
#include "PruebaTarnex.h"
#include "core/widgets/modRutinasSSTab.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using namespace tarnex;

namespace {

// Red sits in the low byte: 13749688 is 0xD1CDB8, so B8 = 184 is red, CD = 205 green and D1 = 209
// blue.
constexpr qint32 kColorVentana = 13749688;   // red 184, green 205, blue 209

// The stretch below the two fields leaves the foot of the first page bare, and that is where the
// painting test reads its pixel. The pages belong to the tab widget and go with it.
std::unique_ptr<QTabWidget> pestanas() {
    auto t = std::make_unique<QTabWidget>();
    auto* pagina = new QWidget;
    auto* capa = new QVBoxLayout(pagina);
    capa->addWidget(new QLabel("Nombre"));
    capa->addWidget(new QLineEdit("x"));
    capa->addStretch();
    t->addTab(pagina, "Ficha");
    t->addTab(new QWidget, "Lista");
    t->resize(300, 200);
    t->show();
    return t;
}

// The fade level is program state: the base fixture starts each test from level 0.
using PielPrueba = pruebas::PruebaTarnex;

}  // namespace

TEST_F(PielPrueba, PlainStylePaintsThePageInTheWindowColourAndLeavesFieldsAlone) {
    auto t = pestanas();
    const QColor base = t->findChild<QLineEdit*>()->palette().color(QPalette::Base);
    const QColor texto = t->findChild<QLabel*>()->palette().color(QPalette::WindowText);
    pestanas_poner_estilo(t.get(), estilo_pestanas::Color);
    pestanas_poner_color(t.get(), kColorVentana);
    pestanas_enganchar(t.get());
    pestanas_enganchar(t.get());
    EXPECT_EQ(t->property("Hooked").toInt(), -1);
    // Hooking twice must still leave a single skin object.
    EXPECT_EQ(t->findChildren<QObject*>(QStringLiteral("PielPestanas")).size(), 1);

    const QImage img = t->grab().toImage();
    QWidget* pagina = t->widget(0);
    // Five pixels above the foot of the page, halfway across, in the coordinates of the tab widget
    // because that is what was grabbed.
    const QPoint abajo = pagina->mapTo(t.get(), QPoint(pagina->width() / 2, pagina->height() - 5));
    EXPECT_EQ(img.pixelColor(abajo), QColor(184, 205, 209));
    EXPECT_EQ(t->tabBar()->palette().color(QPalette::Button), QColor(184, 205, 209));
    EXPECT_EQ(t->findChild<QLineEdit*>()->palette().color(QPalette::Base), base);
    EXPECT_EQ(t->findChild<QLabel*>()->palette().color(QPalette::WindowText), texto);

    // A later change of the colour property repaints with it.
    pestanas_poner_color(t.get(), 0x0000FF);
    const QImage rojo = t->grab().toImage();
    // 0x0000FF fills only the low byte, which is red.
    EXPECT_EQ(rojo.pixelColor(abajo), QColor(255, 0, 0));
}

TEST_F(PielPrueba, SystemColoursAreStoredAsTheirValueAtTheTimeOfTheCall) {
    auto t = pestanas();
    const QColor cara = QApplication::palette().color(QPalette::Button);
    pestanas_poner_color(t.get(), qint32(0x8000000F));   // button face
    // The property holds the resolved colour, not the system code 0x8000000F.
    EXPECT_EQ(qcolor_de(t->property("MySolidColor").toInt()), cara);
    EXPECT_EQ(traduce_color(kColorVentana), kColorVentana);
    // 0xFF is no valid system colour index, and gives 0.
    EXPECT_EQ(traduce_color(qint32(0x800000FF)), 0);
}

TEST_F(PielPrueba, BrighteningAddsTheLevelToRedAndGreenAndLessToBlue) {
    struct Caso { qint32 color; int nivel; qint32 esperado; };
    // In the second case red goes from 32 to 42 (0x2A) and green from 64 to 74 (0x4A). In the last
    // one blue would be 128 - 133, so it stops at 0 as well.
    const Caso casos[] = {
        {0x000000, 0, 0x000000},
        {0x604020, 10, 0x654A2A},    // 0xBBGGRR: blue 96 + 96 * 10 / 192 = 101
        {0xC0F0FA, 10, 0xCAFAFF},    // red stops at 255; blue 192 + 10
        {0xFFFFFF, 255, 0xFFFFFF},
        {0x808080, -200, 0x000000},  // a negative level darkens, down to 0
    };
    for (const Caso& c : casos)
        EXPECT_EQ(aclara_color(c.color, c.nivel), c.esperado) << std::hex << c.color;
}

TEST_F(PielPrueba, FadeClimbsToWhiteAndBackAndStopsWithTheControl) {
    auto t = pestanas();
    t->setProperty("MyGradientColor1", 0x000000);
    t->setProperty("MyGradientColor2", 0x404040);
    t->setProperty("MyFadeTime", 100);
    pestanas_poner_estilo(t.get(), estilo_pestanas::Desvanecido);
    pestanas_enganchar(t.get());
    QList<int> niveles;
    for (int i = 0; i < 7; ++i) {
        pestanas_avanza_desvanecido(t.get());
        niveles << pestanas_nivel_desvanecido();
    }
    // The level moves by 100 a call and is held within 0 and 255: 300 becomes 255, the way down
    // starts there, and 55 - 100 becomes 0 before it climbs again.
    EXPECT_EQ(niveles, QList<int>({100, 200, 255, 155, 55, 0, 100}));
    auto* piel = t->findChild<QObject*>(QStringLiteral("PielPestanas"));
    ASSERT_NE(piel, nullptr);
    auto* reloj = piel->findChild<QTimer*>();
    ASSERT_NE(reloj, nullptr);
    EXPECT_TRUE(reloj->isActive());
    pestanas_poner_estilo(t.get(), estilo_pestanas::Color);
    // Leaving the fade style must stop the timer at once, with the control still alive.
    EXPECT_FALSE(reloj->isActive());
}

/*
 * Exercises the width, keystroke and refresh helpers on real widgets, so it needs a running Qt
 * application and, for the keys, a window that can become active.
 */
#include "PruebaTarnex.h"
#include "core/base/ErrorTarnex.h"
#include "core/widgets/FuncionesNuevoWindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace tarnex;

namespace {
// Stands for the ribbon control of the windows.
class ACPRibbon : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Theme MEMBER Theme)
public:
    // Starts at a value other than the 3 expected after the refresh, so the test cannot pass
    // unless the refresh wrote it.
    int Theme = 1;
};
}  // namespace

using FuncionesNuevoWindows = pruebas::PruebaTarnex;

TEST_F(FuncionesNuevoWindows, ColumnWidthOnlyWidens) {
    const qint32 corto = AnchoTexto("ab", 0, 0.5);
    const qint32 largo = AnchoTexto("Una descripción bastante más larga", 0, 0.5);
    EXPECT_GT(corto, qint32(0.5 * 567) - 1);
    EXPECT_GT(largo, corto);
    // A current width above what the text needs comes back unchanged; one unit below the need, as
    // in the next check, is raised to it.
    EXPECT_EQ(AnchoTexto("ab", 100000, 0.5), 100000);
    EXPECT_EQ(AnchoTexto("ab", corto - 1, 0.5), corto);
    EXPECT_EQ(AnchoTexto("ab", 0, 1.5) - AnchoTexto("ab", 0, 0.5), 567);
}

TEST_F(FuncionesNuevoWindows, KeysGoToTheFocusedControl) {
    QWidget w;
    auto* capa = new QVBoxLayout(&w);
    auto* a = new QLineEdit(&w);
    auto* b = new QLineEdit(&w);
    capa->addWidget(a);
    capa->addWidget(b);
    w.show();
    // Keys follow the focus, which only an active window has, so the test stops here if activation
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000));
    a->setFocus();

    EnviarTeclas("12{TAB}", true);
    EXPECT_EQ(a->text(), "12");
    EXPECT_TRUE(b->hasFocus());

    // The plus sign is Shift: x goes into b, then Shift+Tab takes the focus back to a.
    EnviarTeclas("x+{TAB}", false);  // queued: nothing happens until events run
    EXPECT_EQ(b->text(), "");
    QCoreApplication::processEvents();
    EXPECT_EQ(b->text(), "x");
    EXPECT_TRUE(a->hasFocus());

    EXPECT_THROW(EnviarTeclas("{NADA}"), ErrorTarnex);
    EXPECT_THROW(EnviarTeclas("{TAB"), ErrorTarnex);
}

TEST_F(FuncionesNuevoWindows, RefreshPutsTheRibbonBackToItsPlainTheme) {
    QWidget w;
    auto* r = new ACPRibbon;
    r->setParent(&w);
    RefrescarControles(&w);
    EXPECT_EQ(r->Theme, 3);
}

#include "test_funciones_nuevo_windows.moc"

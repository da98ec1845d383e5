#include "PruebaTarnex.h"
#include "core/platform/modRutinasScroll.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>
#include <memory>

using namespace tarnex;

namespace {

std::unique_ptr<QTableWidget> rejilla() {
    auto t = std::make_unique<QTableWidget>(200, 3);
    t->resize(300, 200);
    t->show();
    return t;
}

// One wheel message over the grid's cells; a negative delta turns towards the user.
void rueda(QAbstractScrollArea* t, int delta) {
    const QPointF p(20, 20);
    QWheelEvent e(p, t->viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(t->viewport(), &e);
}

int linea(QAbstractScrollArea* t) { return t->verticalScrollBar()->value(); }

}  // namespace

class RuedaRejilla : public pruebas::PruebaTarnex {};

TEST_F(RuedaRejilla, EachWheelMessageScrollsOneLineWhateverItsSize) {
    auto t = rejilla();
    enganchar_rueda_rejilla(t.get());
    enganchar_rueda_rejilla(t.get());   // a second hook changes nothing
    rueda(t.get(), -120);
    EXPECT_EQ(linea(t.get()), 1);
    rueda(t.get(), -480);
    EXPECT_EQ(linea(t.get()), 2);
    rueda(t.get(), 120);
    EXPECT_EQ(linea(t.get()), 1);
    // Parts of a notch add up to one line.
    rueda(t.get(), -40);
    rueda(t.get(), -40);
    EXPECT_EQ(linea(t.get()), 1);
    rueda(t.get(), -40);
    EXPECT_EQ(linea(t.get()), 2);
}

TEST_F(RuedaRejilla, KeysReachAHookedGridAsBefore) {
    auto t = rejilla();
    enganchar_rueda_rejilla(t.get());
    t->setCurrentCell(5, 0);
    QKeyEvent abajo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(t.get(), &abajo);
    EXPECT_EQ(t->currentRow(), 6);
}

TEST_F(RuedaRejilla, AnUnhookedGridScrollsAsTheDesktopSays) {
    auto t = rejilla();
    enganchar_rueda_rejilla(t.get());
    rueda(t.get(), -120);
    soltar_rueda_rejilla(t.get());
    const int antes = linea(t.get());
    rueda(t.get(), -120);
    EXPECT_EQ(linea(t.get()), antes + QApplication::wheelScrollLines());
}

TEST_F(RuedaRejilla, TwoHookedGridsScrollAndClosingOneLeavesTheOther) {
    auto a = rejilla();
    auto b = rejilla();
    enganchar_rueda_rejilla(a.get());
    enganchar_rueda_rejilla(b.get());
    rueda(a.get(), -120);
    rueda(b.get(), -120);
    EXPECT_EQ(linea(a.get()), 1);
    EXPECT_EQ(linea(b.get()), 1);
    a.reset();   // destroyed while hooked
    rueda(b.get(), -120);
    EXPECT_EQ(linea(b.get()), 2);
    EXPECT_EQ(clase_ventana(b.get()), "QTableWidget");
}

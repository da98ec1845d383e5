#include "PruebaTarnex.h"
#include "core/widgets/FuncionesNuevoWindows.h"
#include "core/widgets/RutinasVentanas.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace tarnex;

namespace {

TEST(ColocacionVentanas, FrameIsKeptInsideTheAvailableArea) {
    const QRect zona(0, 40, 1366, 688);   // a 1366x768 screen with a panel above and below
    const struct {
        const char* caso;
        QRect marco;
        QSize minimo;
        QRect esperado;
    } casos[] = {
        {"fits", {100, 100, 800, 500}, {200, 100}, {100, 100, 800, 500}},
        {"title bar above the screen", {100, -60, 800, 500}, {200, 100}, {100, 40, 800, 500}},
        {"under the panel", {100, 10, 800, 500}, {200, 100}, {100, 40, 800, 500}},
        {"past the right and bottom edges", {900, 500, 800, 500}, {200, 100}, {566, 228, 800, 500}},
        {"taller than the area", {120, -40, 1120, 900}, {400, 300}, {120, 40, 1120, 688}},
        {"minimum taller than the area", {0, -100, 900, 900}, {600, 800}, {0, 40, 900, 800}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(marco_en_pantalla(c.marco, c.minimo, zona), c.esperado) << c.caso;
}

class VentanaColocada : public tarnex::pruebas::PruebaTarnex {};

// Builds itself at its first showing, taller than the screen.
class CreceAlMostrarse : public QWidget {
protected:
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        if (layout()) return;
        (new QVBoxLayout(this))->addWidget(new QLineEdit);
        const QRect zona = QGuiApplication::primaryScreen()->availableGeometry();
        resize(zona.width(), zona.height() + 400);
    }
};

TEST_F(VentanaColocada, CentringALargeWindowKeepsItsTitleBarOnTheScreen) {
    const QRect zona = QGuiApplication::primaryScreen()->availableGeometry();
    auto w = std::make_unique<QWidget>();
    auto* capa = new QVBoxLayout(w.get());
    capa->addWidget(new QLineEdit);
    w->resize(zona.width() + 300, zona.height() + 200);
    centra_formulario(w.get(), true);
    w->show();
    EXPECT_GE(w->frameGeometry().top(), zona.top());
    EXPECT_GE(w->frameGeometry().left(), zona.left());
    EXPECT_LE(w->height(), zona.height());
    EXPECT_LE(w->width(), zona.width());

    // Shown through the program's routine, also when the window takes its size as it is shown.
    auto v = std::make_unique<CreceAlMostrarse>();
    muestra_ventana(v.get(), false);
    v->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_LE(v->height(), zona.height());
    EXPECT_GE(v->frameGeometry().top(), zona.top());
}

// The window manager may place a window whenever it likes, long after it was shown: each of its
// moves reaches the window, which goes back inside the screen. Once the user has worked in the
// window, the user's own moves stand.
TEST_F(VentanaColocada, AWindowPlacedLateByItsManagerComesBackInsideTheScreen) {
    const QRect zona = QGuiApplication::primaryScreen()->availableGeometry();
    auto w = std::make_unique<QWidget>();
    auto* campo = new QLineEdit;
    (new QVBoxLayout(w.get()))->addWidget(campo);
    w->resize(zona.width() / 2, zona.height() / 2);
    muestra_ventana(w.get(), false);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QApplication::processEvents();
    // The keys the program sends itself at opening are not the user's.
    campo->setFocus();
    EnviarTeclas(QStringLiteral("{TAB}"), false);
    EnviarTeclas(QStringLiteral("x"), true);
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        // Long after: its bottom past the screen's.
        QTest::qWait(50);
        w->move(zona.left() + 20, zona.bottom() - w->height() / 3);
        QApplication::processEvents();
        EXPECT_TRUE(zona.contains(w->frameGeometry())) << i;
    }
    QTest::mouseClick(campo, Qt::LeftButton);
    w->move(zona.left() + 20, zona.bottom() - w->height() / 3);
    QApplication::processEvents();
    EXPECT_EQ(w->pos(), QPoint(zona.left() + 20, zona.bottom() - w->height() / 3));

    // Shown anew, it is placed again.
    w->hide();
    muestra_ventana(w.get(), false);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QApplication::processEvents();
    EXPECT_TRUE(zona.contains(w->frameGeometry()));
}

// A form that cannot be made as small as the screen scrolls inside a window that fits it; its
// fields keep their size and every one of them can be reached.
TEST_F(VentanaColocada, AFormLargerThanTheScreenScrollsInsideAWindowThatFits) {
    const QRect zona = QGuiApplication::primaryScreen()->availableGeometry();
    auto w = std::make_unique<QWidget>();
    auto* capa = new QVBoxLayout(w.get());
    std::vector<QLineEdit*> campos;
    for (int i = 0; i < 3; ++i) {
        auto* c = new QLineEdit;
        c->setObjectName(QStringLiteral("bdCampo(%1)").arg(i));
        c->setMinimumSize(zona.width() + 100, zona.height() / 2);
        capa->addWidget(c);
        campos.push_back(c);
    }
    QWidget::setTabOrder(campos[2], campos[0]);
    muestra_ventana(w.get(), false);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QApplication::processEvents();
    EXPECT_TRUE(zona.contains(w->frameGeometry()));
    auto* area = w->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    for (QLineEdit* c : campos) {
        EXPECT_TRUE(area->widget()->isAncestorOf(c));
        EXPECT_EQ(c->window(), w.get());
        EXPECT_GE(c->width(), zona.width() + 100);
        area->ensureWidgetVisible(c);
        QApplication::processEvents();
        const QRect visible(c->mapTo(w.get(), QPoint(0, 0)), QSize(1, 1));
        EXPECT_TRUE(area->geometry().contains(visible)) << c->objectName().toStdString();
    }
    // Tab goes through the fields in the form's order, and nowhere else.
    QWidget* siguiente = campos[2]->nextInFocusChain();
    while (siguiente && !(siguiente->focusPolicy() & Qt::TabFocus)) siguiente = siguiente->nextInFocusChain();
    EXPECT_EQ(siguiente, campos[0]) << (siguiente ? siguiente->metaObject()->className() : "none");
}


// A header part that gives way keeping its page tabs: a field that takes the focus low on a page
// (after a change of page, from the keys or the program) is brought into view by the page, and
// the tabs, the way to the other pages, stay where they are.
TEST_F(VentanaColocada, APartThatKeepsItsTabsNeverScrollsThemAwayForAFocusedField) {
    auto w = std::make_unique<QWidget>();
    auto* capa = new QVBoxLayout(w.get());
    auto* pestanas = new QTabWidget;
    std::vector<QLineEdit*> ultimos;
    for (int p = 0; p < 2; ++p) {
        auto* pagina = new QWidget;
        auto* campos = new QVBoxLayout(pagina);
        QLineEdit* c = nullptr;
        for (int i = 0; i < 10; ++i) campos->addWidget(c = new QLineEdit);
        ultimos.push_back(c);
        anade_pagina_compacta(pestanas, pagina, QStringLiteral("&%1. Página").arg(p + 1));
    }
    capa->addWidget(pestanas);
    capa->addWidget(new QLineEdit);
    QScrollArea* parte = parte_que_cede(capa, 0, 1, QStringLiteral("paginasDocumento"), pestanas->tabBar());
    ASSERT_NE(parte, nullptr);
    // Low, as on a small screen: the tabs and a sliver of the page.
    parte->setFixedHeight(pestanas->tabBar()->sizeHint().height() + 30);
    w->show();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    for (int p : {1, 0}) {
        SCOPED_TRACE(p);
        pestanas->setCurrentIndex(p);
        ultimos[static_cast<std::size_t>(p)]->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), ultimos[static_cast<std::size_t>(p)]);
        const QRect barra(pestanas->tabBar()->mapTo(parte->viewport(), QPoint(0, 0)), pestanas->tabBar()->size());
        EXPECT_TRUE(parte->viewport()->rect().contains(barra)) << barra.y();
    }
}

}  // namespace

#include "PruebaTarnex.h"
#include "core/widgets/RutinasVentanas.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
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

}  // namespace

/*
 * Times the ribbon control on its own, without a main window: once rebuilding all its content and
 * painting it, once only setting a theme. The rebuild reuses one control and one image across
 * passes, which works because the filling starts by emptying the control.
 */
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include "PrincipalQt.h"

#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

// A ribbon the size of the main window's: 11 tabs, 24 groups, 95 buttons.
void llena(ACPRibbon& r) {
    // Without this, each pass would add to the content of the one before.
    r.Reset();
    r.setImageList(&listaimagenesribbon());
    r.setButtonCenter(false);
    for (int t = 1; t <= 11; ++t) r.AddTab(QString::number(t), QStringLiteral("&Pestaña %1").arg(t));
    // Groups go round the tabs: 1 to 11 take tabs 1 to 11, 12 returns to tab 1 and 24 lands on tab
    // 2.
    for (int g = 1; g <= 24; ++g)
        r.AddCat(QString::number(g), QString::number((g - 1) % 11 + 1), QStringLiteral("Grupo %1").arg(g), false);
    for (int b = 0; b < 95; ++b)
        r.AddButton(QString::number(b), QString::number(b % 24 + 1),
                    QStringLiteral("&%1. Botón\r\nde prueba").arg(b % 10), static_cast<qint16>((b % 36) * 2 + 1),
                    false, {}, QStringLiteral("mnuPrueba_Click"));
    r.Refresh();
}

void BM_ReconstruyeRibbonPrincipal(benchmark::State& estado) {
    ACPRibbon r;
    r.resize(1280, r.sizeHint().height());
    r.setTheme(3);
    QImage imagen(r.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estado) {
        llena(r);
        // Painting into an image puts the drawing inside the measured time with no window shown.
        r.render(&imagen);
        benchmark::DoNotOptimize(imagen.bits());
    }
}
BENCHMARK(BM_ReconstruyeRibbonPrincipal)->Unit(benchmark::kMillisecond);

void BM_AplicaTema(benchmark::State& estado) {
    ACPRibbon r;
    for (auto _ : estado) r.setTheme(1);
}
BENCHMARK(BM_AplicaTema)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()

/*
 * Times loading a ribbon page and painting it, for the main page and for one sub-page. Each
 * benchmark prepares one control and one image off the clock, then on each pass sets the page
 * again and renders it into that same image, so the figure covers both steps.
 */
#include "ui/controls/ACPRibbon.h"
#include "ui/main/RibbonPrincipal.h"

#include <QApplication>
#include <QImage>
#include "PrincipalQt.h"

#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

// The main ribbon as Ribbon0 builds it (tables, pictures, layout) and drawn once.
void BM_Ribbon0(benchmark::State& estado) {
    ACPRibbon r;
    r.resize(1280, r.sizeHint().height());
    // Taken from the control after its resize, so the whole ribbon fits.
    QImage imagen(r.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estado) {
        pon_pagina(r, ribbon_principal(true));
        r.render(&imagen);
        benchmark::DoNotOptimize(imagen.bits());
    }
}
BENCHMARK(BM_Ribbon0)->Unit(benchmark::kMillisecond);

// The widest sub-page, the sales reports.
void BM_SubpaginaInformesVentas(benchmark::State& estado) {
    ACPRibbon r;
    r.resize(1280, r.sizeHint().height());
    QImage imagen(r.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estado) {
        pon_pagina(r, pagina_ribbon(QStringLiteral("RibbonInformesVentas"), true));
        r.render(&imagen);
        benchmark::DoNotOptimize(imagen.bits());
    }
}
BENCHMARK(BM_SubpaginaInformesVentas)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()

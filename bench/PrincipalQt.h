/*
 * Holds one macro that expands to a complete main, so a benchmark source uses it once, at global
 * scope, and defines no main of its own.
 */
#pragma once

// The main of a benchmark that needs a widget application: offscreen unless a platform is named.

#include "core/base/NumerosFicheros.h"

#include <benchmark/benchmark.h>
#include <QApplication>

// The platform variable must be set before QApplication is built, because its constructor loads
// the platform plugin. Qt takes its own options out of argv, and the benchmark library reads the
// rest.
#define TARNEX_BENCHMARK_MAIN_QT()                                                       \
    int main(int argc, char** argv) {                                                    \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                              \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                     \
        QApplication app(argc, argv);                                                    \
        tarnex::numeros_de_ficheros_en_c();                                              \
        benchmark::Initialize(&argc, argv);                                              \
        benchmark::RunSpecifiedBenchmarks();                                             \
        benchmark::Shutdown();                                                           \
        return 0;                                                                        \
    }

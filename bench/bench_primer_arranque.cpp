// The first start on an empty program folder with the splash off ("Atajo" "1"): from the start-up
// sequence to the question for the Supervisor's new password, through the real main window
// offscreen. The main window writes the template company and its update databases on the way.

#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/startup/Main.h"

#include "PrincipalQt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace tarnex;

namespace {

const QString PreguntaSupervisor = QStringLiteral("Nueva contraseña del usuario Supervisor:");

// Answers Cancel to everything; notes when the Supervisor's password is asked.
class Respuestas : public InterfazMensajes {
public:
    Respuesta mensaje(const QString&, Botones, Icono, const QString&) override {
        return Respuesta::Cancelar;
    }
    std::optional<QString> pide_texto(const QString& pregunta, const QString&, const QString&,
                                      bool) override {
        if (pregunta == PreguntaSupervisor && !preguntado) {
            preguntado = true;
            hora = std::chrono::steady_clock::now();
        }
        return std::nullopt;
    }
    std::optional<QString> pide_serie_numero(const QString&, const QString&, const QString&,
                                             const QString&) override {
        return std::nullopt;
    }
    void muestra_espera(const QString&) override {}
    void oculta_espera() override {}
    void puntero(Puntero) override {}

    bool preguntado = false;
    std::chrono::steady_clock::time_point hora;
};

void cierra_ventanas() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
    QApplication::processEvents();
}

void BM_PrimerArranqueHastaSupervisor(benchmark::State& state) {
    Respuestas respuestas;
    fija_interfaz_mensajes(&respuestas);
    for (auto _ : state) {
        QTemporaryDir carpeta;
        qputenv("TARNEX_HOME", carpeta.path().toUtf8());
        fija_carpeta_configuracion(carpeta.path() + QStringLiteral("/configuracion"));
        reinicia_estado();
        SaveSetting(QStringLiteral("Opciones"), QStringLiteral("Atajo"), QStringLiteral("1"));
        respuestas.preguntado = false;

        const auto inicio = std::chrono::steady_clock::now();
        registra_programa();
        if (!Main()) {
            state.SkipWithError("Main failed");
            break;
        }
        QElapsedTimer espera;
        espera.start();
        while (!respuestas.preguntado && espera.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!respuestas.preguntado) {
            state.SkipWithError("the Supervisor's password was never asked");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(respuestas.hora - inicio).count());
        cierra_ventanas();
        fija_carpeta_configuracion({});
    }
    fija_interfaz_mensajes(nullptr);
}
BENCHMARK(BM_PrimerArranqueHastaSupervisor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()

// The first start on an empty program folder with the splash off ("Atajo" "1"): from the start of
// the process to the question for the Supervisor's new password, through the real main window
// offscreen. The main window writes the template company and its update databases on the way.
// The process part (loading, the application object: `proceso_ms`, from the kernel's start time
// of the process to the first start-up sequence) is measured once and added to every repetition.
// Beside it, the template company written alone from nothing (`plantilla_ms`, in a folder where
// the update databases were written first, outside the clock, as the start writes them before
// it); the aim is `margen_ms` (the start over the template) of 300 ms at most.
//
// And the template company from nothing beside its yardstick: the `.dump` of the template the
// program wrote (tables, indexes and rows, taken with the sqlite3 shell outside the clock) run
// bare in one transaction into a new file with the same journal mode (`razon`, program / dump).
// The template is checked (every step of the chain recorded, the program's version) and, apart,
// written once more by the chain itself (`cadena_ms`, what the program did before it carried the
// template's script).

#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/startup/Main.h"
#include "schema/GuionPlantilla.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosActualizacion.h"
#include "schema/PlantillaEmpresa.h"
#include "core/data/BaseDatos.h"

#include "PrincipalQt.h"
#include "comun/Desnuda.h"

#include <QApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <QFile>
#include <ctime>
#include <unistd.h>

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

// Milliseconds since the process started, from the kernel's record of its start (Linux); -1 when
// it cannot be read.
double ms_desde_inicio_proceso() {
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray t = f.readAll();
    // Fields after the command's closing parenthesis; the start time is field 22.
    const QList<QByteArray> campos = t.mid(t.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 20) return -1;
    const double inicio_s = campos[19].toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec ahora{};
    clock_gettime(CLOCK_BOOTTIME, &ahora);
    return (static_cast<double>(ahora.tv_sec) + static_cast<double>(ahora.tv_nsec) / 1e9 - inicio_s) * 1e3;
}

void cierra_ventanas() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
    QApplication::processEvents();
}

void BM_PrimerArranqueHastaSupervisor(benchmark::State& state) {
    static const double proceso_ms = ms_desde_inicio_proceso();
    if (proceso_ms < 0) return state.SkipWithError("the process start time cannot be read");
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
        const double arranque_ms =
            proceso_ms + std::chrono::duration<double, std::milli>(respuestas.hora - inicio).count();
        state.SetIterationTime(arranque_ms / 1e3);
        cierra_ventanas();
        fija_carpeta_configuracion({});

        // The yardstick: the template alone, in a folder of its own.
        QTemporaryDir otra;
        estado().CarpetaPrograma = otra.path();
        registra_esquema();
        if (!escribe_act3213() || !escribe_act340()) {
            state.SkipWithError("the update databases were not written");
            break;
        }
        QElapsedTimer reloj;
        reloj.start();
        if (!escribe_modelo(QStringLiteral("MODELO.MDB"))) {
            state.SkipWithError("the template was not written");
            break;
        }
        const double plantilla_ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        state.counters["proceso_ms"] = proceso_ms;
        state.counters["plantilla_ms"] = plantilla_ms;
        state.counters["margen_ms"] = arranque_ms - plantilla_ms;
        state.counters["objetivo_margen_ms"] = 300;
    }
    fija_interfaz_mensajes(nullptr);
}
BENCHMARK(BM_PrimerArranqueHastaSupervisor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The template is whole: every key of the chain recorded, the version the program writes, and
// the default formats imported.
bool plantilla_completa(const QString& ruta) {
    try {
        auto bd = BaseDatos::abre(ruta, true);
        return claves_pendientes(*bd).isEmpty() &&
               bd->valor_consulta(QStringLiteral("PRAGMA user_version")).toInt() == version_plantillas() &&
               bd->valor_consulta(QStringLiteral("SELECT count(*) FROM [Formatos Impresion Documentos]")).toInt() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

void BM_PlantillaDesdeNada(benchmark::State& state) {
    registra_programa();
    double cadena_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir carpeta;
        estado().CarpetaPrograma = carpeta.path();
        // As at the start, the update databases are there before the template.
        if (!escribe_act3213() || !escribe_act340()) return state.SkipWithError("the update databases were not written");
        state.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        if (!escribe_modelo(QStringLiteral("MODELO.MDB"))) return state.SkipWithError("the template was not written");
        const double programa_ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (!plantilla_completa(carpeta.filePath(QStringLiteral("MODELO.MDB"))))
            return state.SkipWithError("the template written is not whole");
        usa_guiones_embebidos(false);
        reloj.restart();
        const bool por_cadena = escribe_modelo(QStringLiteral("CADENA.MDB"));
        cadena_ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        usa_guiones_embebidos(true);
        if (!por_cadena) return state.SkipWithError("the chain did not write the template");
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {carpeta.filePath(QStringLiteral("MODELO.MDB")), QStringLiteral(".dump")});
        shell.waitForFinished(-1);
        const QByteArray volcado = shell.readAllStandardOutput();
        if (shell.exitCode() != 0 || !volcado.contains("CREATE TABLE"))
            return state.SkipWithError("no dump of the template (is the sqlite3 shell installed?)");
        const QString nuevo = carpeta.filePath(QStringLiteral("DESNUDA.MDB"));
        QFile(nuevo).open(QIODevice::WriteOnly);  // an empty file is an empty database
        double desnuda_ms = 0;
        try {
            medida::Desnuda d(nuevo);
            reloj.restart();
            // The dump is one transaction of its own ("BEGIN TRANSACTION" ... "COMMIT").
            d.ejecuta(volcado.constData());
            desnuda_ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
            if (d.entero(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) < 10)
                return state.SkipWithError("the dump made no tables");
        } catch (const std::exception& e) {
            static std::string texto;  // SkipWithError keeps the pointer
            texto = e.what();
            return state.SkipWithError(texto.c_str());
        }
        state.counters["desnuda_ms"] = desnuda_ms;
        state.counters["cadena_ms"] = cadena_ms;
        state.counters["razon"] = programa_ms / desnuda_ms;
        state.counters["objetivo_razon"] = 2;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlantillaDesdeNada)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()

// The first start on an empty program folder with the splash off ("Atajo" "1"): from the start-up
// sequence to the question for the Supervisor's new password, through the real main window
// offscreen. The main window writes the template company and its update databases on the way.

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/startup/Main.h"
#include "core/widgets/VentanasNucleo.h"
#include "documents/RegistroDocumentos.h"
#include "fiscal/registros/VentanasRegistros.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "masters/clients/frmClientes.h"
#include "masters/suppliers/frmProveedores.h"
#include "printing/VentanasImpresion.h"
#include "schema/PlantillaEmpresa.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/dialogs/VentanasDialogos.h"
#include "ui/main/VentanasPrincipal.h"
#include "users/RegistroUsuarios.h"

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

// What src/app/main.cpp registers before it calls Main.
void registra_todo() {
    registra_ventanas_nucleo();
    registra_ventanas_controles();
    registra_esquema();
    registra_usuarios();
    registra_ventanas_dialogos();
    registra_ventanas_maestros();
    registra_ventanas_proveedores();
    registra_documentos();
    registra_ventanas_impresion();
    registra_ventanas_principal();
    registra_tbai();
    registra_ventanas_registros();
}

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
        registra_todo();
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

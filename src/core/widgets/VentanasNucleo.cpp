#include "core/widgets/VentanasNucleo.h"

#include "core/base/TurnoSistema.h"
#include "core/codec/ClaveSegura.h"
#include "core/widgets/AccesiblesVentanas.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/IntroEnBotones.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/frmPreguntaContrasena.h"
#include "core/widgets/frmPreguntaSerieNumero.h"

#include <QApplication>
#include <QThread>

namespace tarnex {

void registra_ventanas_nucleo() {
    servicio_calculo_digesto.instala([](const std::function<void()>& trabajo) {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app || QThread::currentThread() != app->thread()) return trabajo();
        // One step: a stop waits for it, and its result stands.
        ejecuta_en_fondo(QApplication::activeWindow(), [&trabajo](Avance&) { trabajo(); });
    });
    // A turn another workstation holds is a network wait: the interface stays alive and can stop it.
    servicio_espera_turno.instala([](const QString& texto, const std::function<void(const std::function<bool()>&)>& espera) {
        return espera_red(QStringLiteral("Esperando turno"), texto, espera);
    });
    instala_accesibles_ventanas();
    instala_intro_en_botones();
    registra_ventana(frmPreguntaContrasena::Nombre, [] { return new frmPreguntaContrasena; });
    registra_ventana(frmPreguntaSerieNumero::Nombre, [] { return new frmPreguntaSerieNumero; });
}

}  // namespace tarnex

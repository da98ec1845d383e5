/*
 * Runs an import routine through ejecuta_en_fondo with a percent callback and turns its three
 * endings, finished, failed or stopped, into a message and a bool.
 */
#include "exchange/importaciones/ImportacionEnFondo.h"

#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"

#include <QWidget>

namespace tarnex {

bool importa_en_fondo(QWidget* ventana, QProgressBar* barra,
                      const std::function<void(const std::function<void(int)>&)>& importa) {
    OpcionesEjecucion o;
    o.barra = barra;
    o.escribe = true;
    o.texto = QStringLiteral("Importando ...");
    bool completa = true;
    try {
        completa = ejecuta_en_fondo(ventana, [&](Avance& a) { importa(progreso_porcentaje(a)); }, o);
    } catch (const std::exception& e) {
        muestra_error(e);
        // The failure has already been shown, so it gives true: false stands only for a stop by
        // the user.
        return true;
    }
    if (!completa)
        MsgBox(mensaje_cancelado(QStringLiteral("No se ha importado ningún registro.")), Botones::Aceptar,
               Icono::Informacion, ventana ? ventana->windowTitle() : QString());
    return completa;
}

}  // namespace tarnex

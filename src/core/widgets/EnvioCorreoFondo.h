#pragma once

// A mail sent as a long run of the window that sends it: the conversation with the server goes
// on a worker thread, the window stays alive with the run's panel («Cancelar», Escape), and the
// status lines reach the window on the interface thread as they come.

#include "core/services/EnvioCorreo.h"

#include <QString>
#include <functional>

class QWidget;

namespace tarnex {

// Sends `mensaje` through `cuenta` off the interface thread. `estado` is called on the interface
// thread with each line of the conversation, all of them told before this returns. A stop by the
// user gives a result with `cancelado` set, with `quiza_enviado` too when the message's end had
// already gone; a server that confirmed the message first makes it a sent one.
ResultadoCorreo envia_correo_en_fondo(QWidget* ventana, const CuentaCorreo& cuenta, const MensajeCorreo& mensaje,
                                      const std::function<void(const QString&)>& estado);

}  // namespace tarnex

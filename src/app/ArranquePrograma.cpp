/*
 * Puts the process-wide settings in place through a fixed sequence of calls, with no result for
 * the caller to check.
 */
#include "app/ArranquePrograma.h"

#include "app/IdentidadEscritorio.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/widgets/MensajesQt.h"
#include "core/widgets/TraduccionesQt.h"

#include <QApplication>

namespace tarnex {

void prepara_aplicacion() {
    numeros_de_ficheros_en_c();
    QApplication::setApplicationName(titulo_programa());
    instala_identidad_escritorio();
    carga_traducciones_qt();
    instala_interfaz_escritorio();
}

}  // namespace tarnex

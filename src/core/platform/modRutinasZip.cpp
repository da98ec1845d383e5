/*
 * Answers an archiver's callbacks with fixed results and keeps no state, so none of them
 * interrupts a backup.
 */
#include "core/platform/modRutinasZip.h"

namespace tarnex {

int zip_aviso(char* texto, unsigned long largo) {
    Q_UNUSED(texto);
    Q_UNUSED(largo);
    return 0;
}

int zip_contrasena(char* clave, int largo, const char* pregunta, const char* nombre) {
    Q_UNUSED(clave);
    Q_UNUSED(largo);
    Q_UNUSED(pregunta);
    Q_UNUSED(nombre);
    return 0;
}

char* zip_comentario(char* comentario) {
    // A null buffer is returned as it came.
    if (comentario) comentario[0] = '\0';
    return comentario;
}

quintptr direccion_de(quintptr direccion) { return direccion; }

}  // namespace tarnex

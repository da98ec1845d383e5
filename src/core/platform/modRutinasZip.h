#pragma once

#include <QtGlobal>

namespace tarnex {

// Callbacks that the backup window hands to an archiver when it makes a compressed backup on
// request. None shows anything or waits.

// Size of the archive-comment buffer, without its terminating NUL.
constexpr int LargoComentarioZip = 4096;

// A message of the archiver: ignored, answers 0.
int zip_aviso(char* texto, unsigned long largo);
// A password request: none is given, answers 0.
int zip_contrasena(char* clave, int largo, const char* pregunta, const char* nombre);
// The archive comment: the archive gets none (the buffer's first character becomes NUL).
char* zip_comentario(char* comentario);

// The callback record, in the archiver's order.
struct RetrollamadasZip {
    int (*aviso)(char*, unsigned long) = &zip_aviso;
    int (*contrasena)(char*, int, const char*, const char*) = &zip_contrasena;
    char* (*comentario)(char*) = &zip_comentario;
    int (*aviso_servicio)(char*, unsigned long) = &zip_aviso;
};

// The address of a procedure, as the backup window stores it in the record.
quintptr direccion_de(quintptr direccion);

}  // namespace tarnex

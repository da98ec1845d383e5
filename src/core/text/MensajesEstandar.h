#pragma once

#include "core/base/ErrorTarnex.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

namespace tarnex {

// The standard error message (an ErrorImpresion shows its own words alone): "Se ha producido el error nº " + number + "." + LF + description
// + "." with the information icon and the program title, after putting the default pointer back.
void muestra_error(long numero, const QString& descripcion);
void muestra_error(const ErrorTarnex& e);
// Any other exception that reaches a window's command (a Rechazo shows its own words alone).
void muestra_error(const std::exception& e);
// The error being handled: called inside a catch block it shows that exception; outside one it
// shows error 0 with an empty description, as there is no error to report.
void muestra_error();

// The shared wait window, shown with the hourglass before a long operation and closed on every
// exit path of it.
void muestra_mensaje_espera(const QString& texto);
void oculta_mensaje_espera();

// Shows `texto` only when the setting "Debug" of "Opciones" is "1".
void mensaje_debug(const QString& texto);

// True when the system has at least one printer installed.
bool hay_impresoras();
// The installed printers, from the same list.
QStringList impresoras_instaladas();
// What the desktop's print system says of itself when it cannot list its printers ("El servicio
// de impresión no responde."); empty when it answers, or when the printers are not the desktop's.
QString estado_impresoras_sistema();
// "No existe ninguna impresora instalada en este equipo.", or what the desktop's print system
// says of its empty list ("El servicio de impresión no responde.").
void aviso_sin_impresora();

// Where hay_impresoras reads the installed printers from. By default the system's list; tests
// install their own. An empty function puts the system's list back.
void fija_lista_impresoras(std::function<QStringList()> lista);
// The desktop's list, which the desktop interface installs at start-up (until then, none), and
// what the notice says instead when that list is empty for another reason than having no
// printers (empty: there are none).
void fija_lista_impresoras_sistema(std::function<QStringList()> lista,
                                   std::function<QString()> aviso = {});

}  // namespace tarnex

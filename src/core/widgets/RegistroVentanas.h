#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace tarnex {

// Windows are created by name. Each area registers its windows at start-up; a window of a higher
// area is opened through here and never by including its headers. Public properties are set by
// name (Q_PROPERTY) and commands run by name (Q_INVOKABLE).
using FabricaVentana = std::function<QWidget*()>;

void registra_ventana(const QString& nombre, FabricaVentana fabrica);
bool ventana_registrada(const QString& nombre);
// Every registered name, sorted.
QStringList ventanas_registradas();
// Forgets every registration (tests).
void borra_registro_ventanas();

// A new instance of the named window, not shown yet. Throws ErrorTarnex for a name that no area
// has registered.
QWidget* crea_ventana(const QString& nombre);

// Sets a public property by name; throws ErrorTarnex when the window has no such property or
// refuses the value.
void fija_propiedad(QObject* ventana, const QString& propiedad, const QVariant& valor);
// Reads a public property by name; throws ErrorTarnex when the window has no such property.
QVariant lee_propiedad(QObject* ventana, const QString& propiedad);
bool tiene_propiedad(const QObject* ventana, const QString& propiedad);

// A window that no area has registered yet: every command that would open it shows this one
// message instead (information icon, program title), with the default pointer back, and opens
// nothing. Later areas only register their windows.
QString texto_ventana_no_disponible();
void muestra_ventana_no_disponible();
// A new instance of the named window when some area has registered it; otherwise that message
// and nullptr.
QWidget* crea_ventana_o_avisa(const QString& nombre);

// Runs a public command (a Q_INVOKABLE without arguments) by name; throws ErrorTarnex when the
// window has no such command. An error raised by the command reaches the caller.
void ejecuta_comando(QObject* ventana, const QString& comando);

}  // namespace tarnex

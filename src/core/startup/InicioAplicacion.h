#pragma once

#include <QString>
#include <QWidget>

namespace tarnex {

// The title under which an older installation kept its settings.
QString titulo_programa_anterior();

// The main window's start-up work, called once from its load: screen fonts, the settings left
// empty under this title copied from the older title, the program folder and the main window,
// the defaults of the company values, the options "ModoB" and "PreguntarLote", the ribbon and
// the window colours. Each step that fails is skipped; nothing is ever reported.
void inicia_aplicacion(QWidget* principal);

// Copies into the current title every setting of the older title that is absent or empty here;
// a setting with a value is never overwritten and the older title is left as it is.
void copia_configuracion_anterior();

}  // namespace tarnex

#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace tarnex {

// The folder-browse dialog behind the "..." / "Examinar ..." buttons beside folder fields.
// Returns the chosen folder, or empty text when the user cancels (callers then keep their field).
QString buscar_carpeta(const QString& carpeta_inicial, QWidget* propietario, const QString& titulo);

// The dialog itself: initial folder, owner, title -> chosen folder or empty text. By default the
// platform's folder dialog; tests install a scripted one. An empty function puts the default back.
using DialogoCarpeta =
    std::function<QString(const QString& carpeta_inicial, QWidget* propietario, const QString& titulo)>;
void fija_dialogo_carpeta(DialogoCarpeta dialogo);

}  // namespace tarnex

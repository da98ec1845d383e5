#pragma once

// Pieces shared by the windows of this area: the command bar, the pictures of the pickers and
// the layout of picture buttons.

#include <QIcon>
#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace tarnex {

// A command button of the window's bar, its caption the command's.
QPushButton* boton_comando(QWidget* ventana, QBoxLayout* barra, const QString& rotulo,
                           const QString& ayuda);

// The enabled state of a mode's buttons, found by caption: 1 "&Añadir", "A&yuda", "Sa&lir";
// 2 "&Guardar", "&Cancelar"; 3 "A&yuda", "Sa&lir".
void botones_modo(QWidget* ventana, int modo, bool habilitado);

// Pictures of the picker buttons.
QIcon imagen_usuario(bool administrador);
QIcon imagen_empresa(bool de_este_anio);
QIcon imagen_salir();

// Context help of a window.
void ayuda_ventana(const QString& ventana);

}  // namespace tarnex

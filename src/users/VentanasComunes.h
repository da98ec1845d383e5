#pragma once

// Pieces shared by the windows of this area: the ribbon of the record windows, the pictures of
// the pickers.

#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QFont;
class QLabel;
class QToolButton;
class QWidget;

namespace tarnex {

class ACPRibbon;

// One small button of a record window's ribbon: its group id, caption, picture in the shared
// list, tooltip and the command a click runs.
struct BotonVentana {
    QString grupo;
    QString rotulo;
    qint16 imagen;
    QString ayuda;
    std::function<void()> accion;
};

// The ribbon "ACPRibbon1" of a record window: theme 3, the shared pictures, buttons not centred,
// one tab "1" captioned with the window's caption holding the groups (ids "1", "2"... in order)
// and the buttons (ids "0", "1"... in order), laid out. A click runs the button's command, found
// by caption. The caller places it in its layout.
ACPRibbon* crea_ribbon(QWidget* ventana, const QStringList& grupos, std::vector<BotonVentana> botones);

// Whether the ribbon's button with that caption is enabled (false when there is none).
bool boton_activo(const ACPRibbon* ribbon, const QString& rotulo);

// A text laid out on at most two lines of `ancho` pixels in that font, broken between words where
// it can and inside a word where it must; what does not fit ends in "…".
QStringList dos_lineas(const QString& texto, const QFont& letra, int ancho);
// The text of a picker's label or button on at most two lines of its width, the whole text in
// its tooltip and accessible name. Call it once the control has its size.
void rotulo_dos_lineas(QLabel* etiqueta, const QString& texto);
void rotulo_dos_lineas(QToolButton* boton, const QString& texto);

// Pictures of the picker buttons.
QIcon imagen_usuario(bool administrador);
QIcon imagen_empresa(bool de_este_anio);
QPixmap imagen_salir();

}  // namespace tarnex

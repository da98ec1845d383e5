#pragma once

#include "ui/controls/rejilla/CeldasTabla.h"

// What the desk windows share: their ribbon, keys, the space bar over a grid cell, the standard
// error message for any failure, and the printing and exports of a list.

#include <QKeySequence>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>

class QEvent;
class QKeyEvent;
class QTableWidget;
class QWidget;

namespace tarnex {

class ACPRibbon;

// Paints one colour role of a control with a colour of the program state (0xBBGGRR).
void pinta_color(QWidget* control, QPalette::ColorRole papel, qint32 color);

// The standard error message for a failure of any kind.
void muestra_error_de(const std::exception& e);

// A key of the window, wherever the focus is inside it.
void atajo(QWidget* ventana, const QKeySequence& tecla, std::function<void()> accion);

// How a key opens a desk grid's cell editor: the space bar, like a double click, on the cell's
// text; other keys as every grid does.
std::optional<QString> apertura_escritorio(const QKeyEvent& tecla);

struct BotonCinta {
    const char* grupo;
    const char* rotulo;
    qint16 imagen;
    const char* ayuda;
};
// One tab captioned with the window's caption, the groups "1", "2"... with the captions given,
// and the buttons with ids "0", "1"... in order; clicks reach `pulsa` by caption.
void construye_cinta(ACPRibbon* cinta, QWidget* ventana, const QStringList& grupos,
                     std::initializer_list<BotonCinta> botones, std::function<void(const QString&)> pulsa);

// The ribbon of a window whose own commands are its buttons: the group "Último" with help (by the
// window's name) and exit.
void cinta_ayuda_salir(ACPRibbon* cinta, QWidget* ventana);
// The keys of the administration windows, which see them before their controls: Ctrl+S closes
// the window, Enter moves to the next control, Esc does nothing. True when the key was taken.
bool tecla_administracion(QWidget* ventana, QEvent* e);

// The grid as shown, heading row included, into `base` + the extension of the kind ("xlsx", "odt",
// "txt" with tabs, "htm"), then opened with its program.
void exporta_lista(QTableWidget* lista, const QString& base, const QString& extension);
// The grid on the chosen printer, under two title lines; nothing when the printer dialog is
// cancelled.
void imprime_lista(QTableWidget* lista, const QString& titulo1, const QString& titulo2);

}  // namespace tarnex

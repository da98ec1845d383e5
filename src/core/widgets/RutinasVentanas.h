#pragma once

#include <QScrollArea>
#include <QString>

class QBoxLayout;
class QKeyEvent;
class QRect;
class QSize;
class QTabWidget;
class QTableView;
class QWidget;

namespace tarnex {

// Gestures shared by every record and prompt window.

// Moves the window so that it stands in the middle of the main window's inner area
// (`sobre_principal`, when there is a main window) or of the screen, always inside the screen's
// available area (title bar on screen); a window taller or wider than that area is made smaller,
// down to its minimum size.
void centra_formulario(QWidget* ventana, bool sobre_principal);

// Where a window goes on a screen whose available area is `zona`: `marco` (its frame, title bar
// included) cut to the area, never below `minimo`, and moved inside it; a frame that still does
// not fit keeps its top left corner in the area, so that the title bar can be reached.
QRect marco_en_pantalla(const QRect& marco, const QSize& minimo, const QRect& zona);

// The size `deseado` cut to what fits the screen's available area with the window's frame around
// it (never below its minimum size): a big window is sized so before it is shown, whenever its
// window manager gets to frame it.
QSize tamano_en_pantalla(const QWidget* ventana, const QSize& deseado);

// A window about to be shown fits its screen's available area (see marco_en_pantalla) and, when
// it opens over the main window, lies above its foot (fija_pie_principal) and below its ribbon
// (fija_zona_trabajo) where it fits there. A window that was never placed is centred in that
// area; with no main window shown, it keeps the position its window manager gives it when it
// already fits. A window too tall for
// the area first has its parts that give way (parte_que_cede) give up what it lacks; one whose
// content still cannot be made as small as the area gets that content in a scroll area, so that
// the window fits and every field can still be reached. The window stays so placed through
// whatever its window manager does to it, however late, until the user first works in it.
void encaja_en_pantalla(QWidget* ventana);
// The main window's area under its ribbon: the top of the area where its windows open.
void fija_zona_trabajo(QWidget* area);
// The main window's foot (its status bar): a window that opens over the main window and fits
// above it leaves it in view, whether it shows something now or not.
void fija_pie_principal(QWidget* pie);

// A record page that may be taller or wider than the window: inside a frameless scroll area
// whose contents stretch with it, so that every field can be reached. The area takes no focus of
// its own and keeps the field that gets the focus in view, by Tab, Return or a click.
QScrollArea* pagina_desplazable(QWidget* pagina);

// `cuantos` items of `capa` from `desde` on (fields, rows of fields, tabs) go, in their place and
// focus order, into a frameless scroll area: a part of the window that gives way on a low screen.
// It asks for its whole height while the window fits its screen; when the window's smallest size
// would not, encaja_en_pantalla takes from it what the window lacks, measured in the style's own
// field heights, down to one row of its fields, which then scroll. What stands outside it (a
// document's lines and totals) keeps its place in view. Named `nombre`. With a `cabeza` (its
// first line, a strip of page tabs) it gives way keeping that line in view, and gives all of it
// only when the window needs more than the rest.
QScrollArea* parte_que_cede(QBoxLayout* capa, int desde, int cuantos, const QString& nombre,
                            QWidget* cabeza = nullptr);

// The fields of a page already in its tabs go into a frameless scroll area filling the page: the
// tabs no longer ask for the page's whole height, and a page lower than its fields scrolls them.
// The page keeps its place and name; its width is still asked for, so that only the height scrolls.
void desplaza_contenido_pagina(QWidget* pagina);

// Adds `pagina` to `pestanas` as a page that scrolls when the tabs are lower than it. Only the
// first page asks for its height; a taller later page scrolls instead of making every page tall.
void anade_pagina_compacta(QTabWidget* pestanas, QWidget* pagina, const QString& titulo);

// The grid never gets lower than its column titles, `filas` rows and a horizontal scroll bar.
void muestra_filas(QTableView* rejilla, int filas);

// Key filter of whole-number fields: digits and control keys pass; the blank, punctuation up to
// "/" and everything above "9" are swallowed (0).
int tecla_entera(int tecla);

// Enter (13) moves the focus to the next control as Tab does; Escape (27) only lets pending window
// events run. The key itself is left to the caller to swallow. Failures are ignored.
void tecla_intro_tabulador(int tecla);

// Selects the whole text of the control that has the focus, so that typing replaces it. Does
// nothing when there is no such control or it holds no text.
void selecciona_texto();
void selecciona_texto(QWidget* control);

// The character code of a typed key as the key filters take it (8 Backspace, 13 Enter, 27 Escape,
// the character otherwise), or -1 for keys that type nothing (arrows, function keys...).
int codigo_tecla(const QKeyEvent* evento);

// The program's window colour (ColorVentana) as the background of a window; a colour not read
// yet (0) leaves the desktop's own.
void colorea_ventana(QWidget* ventana);

// Shows a window. Modeless: it deletes itself when closed and this returns at once. Modal: this
// returns when the window has been closed or hidden; the caller still owns it.
void muestra_ventana(QWidget* ventana, bool modal);

}  // namespace tarnex

#pragma once

// Pieces every document window with a line grid puts together the same way, whatever its side:
// the grid on the record page, the tax-bases grid beside the totals, the rows of a shown document
// painted once, names read from the file the document is in, the list tab filled from its rows,
// the line keys and the header tabs made to scroll.

#include "documents/lineas/FilaMostrada.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QLayout;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace tarnex {

class CursorDocumentos;
class HostLineas;
class RejillaLineas;
struct PerfilLineas;

// The line grid of a record page: laid out from the settings ("chkAvisosCantidad" and the widths),
// never fewer than three rows shown, put in `capa`; the search button follows its column.
RejillaLineas* crea_rejilla_documento(const PerfilLineas& perfil, HostLineas& host, QWidget* pagina, QLayout* capa,
                                      QPushButton* buscar);
// The tax-bases grid: five columns of the grid's captions, read-only, every figure whole (each
// column as wide as the style draws its widest figure) and the captions whole where the room
// allows, as high as the totals beside it.
void configura_bases_documento(QTableWidget* bases, const RejillaLineas& rejilla);
// The totals labels as narrow as a document's figures let them be, measured in their own font.
void anchos_importes(const std::array<QLabel*, 14>& importes);
// A totals label shows `texto`, widened when the figure is wider than the others.
void pon_importe(QLabel* importe, const QString& texto);
// The strip of `pestanas` is no stop of Tab: its pages are changed by their letters and keys.
void pestanas_sin_parada(QTabWidget* pestanas);
// The stops of Tab inside `dentro`, in their order, come right after `antes`; gives the last of
// them (`antes` when there is none).
QWidget* encadena_tras(QWidget* antes, QWidget* dentro);
// The pages of the header tabs scroll instead of making every tab as tall as the tallest; Tab
// goes from the header's fields into the page shown, never stopping on the tabs themselves. On a
// low screen the header gives way: its fields above the tabs scroll down to one row and the page
// shown to one row of its own, while the tabs themselves, the way to every page, stay in view.
void pestanas_compactas(QTabWidget* pestanas);

// Paints a shown document's rows into the grid at once: their cells and marks, the rows
// alternating white and `alterno` (a row that is a note gone keeps no colour), subtotal
// descriptions in bold; then the cursor on the first line and the totals when there are lines.
void pinta_filas_documento(RejillaLineas& rejilla, const std::vector<FilaMostrada>& filas, const QColor& alterno);
// The program's window colour, else the desktop's alternate base.
QColor color_alterno(const QWidget* ventana);

// A field of the record `codigo` of `tabla` as the window shows it: from the open company (with
// the missing marker), or from the other company's file the cursor reads.
QString nombre_en_documento(CursorDocumentos& cursor, const QString& tabla, const QString& clave, qint32 codigo,
                            const QString& columna);

// The line keys of a document window (Ctrl+N, keypad +, F5: a new line; Ctrl+E: delete it;
// Ctrl+P: a subtotal line), while `nuevo` / `eliminar` are enabled; read-only, the key is taken
// and nothing happens. Nothing when the key is not one of them.
std::optional<bool> tecla_lineas(QKeyEvent* e, RejillaLineas& rejilla, const QPushButton* nuevo,
                                 const QPushButton* eliminar, bool solo_lectura);

}  // namespace tarnex

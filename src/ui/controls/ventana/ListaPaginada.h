#pragma once

// The list tab of a record window over a table of any size: its first page read at once, the
// others as the view shows them; sorted by the key, a heading click sorting by that column's
// stored value. Saves and deletes read the rows again, in the same order; the marked record is
// found wherever it stands.

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {

class BaseDatos;
class VentanaRegistro;
struct OrigenListaPaginada;

// The window's list shows the rows of `origen` in `bd`: captions, widths in twips, the columns
// aligned to the right; the row of `actual` is the current one. Throws ErrorTarnex when the table
// cannot be read.
void pagina_lista(VentanaRegistro& ventana, const QStringList& cabeceras, const std::vector<int>& anchos, BaseDatos& bd,
                  OrigenListaPaginada origen, const QString& actual, const QSet<int>& derecha = {});

}  // namespace tarnex

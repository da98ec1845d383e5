#pragma once

// List grids and combo boxes filled from the company database.

#include <QString>
#include <QVariant>
#include <QVariantList>

class QComboBox;
class QTableWidget;

namespace tarnex {

// Fills the grid with the result of `sql` (its parameters bound to `valores`): one row per record,
// each column taking the field whose name is that column's header text (a header naming no field
// leaves the column empty). Errors are ignored: a query that cannot be opened adds no rows.
void MostrarGrid(QTableWidget* grid, const QString& sql, const QVariantList& valores = {});
// Fills a combo box with "code - name" of the rows of `tabla` (a Null or numeric 0 code left out),
// after "0 - [Sin Seleccionar]" when `anadir_ninguno`, and selects the first entry. `condicion`
// is a fixed text of the calling window and may end with an ordering clause; the values it
// compares with travel in `valores`, bound to its parameters. Errors are ignored. The result is
// empty: callers ignore it.
QVariant CargarCombo(QComboBox* combo, const QString& tabla, const QString& campo_codigo,
                     const QString& campo_nombre, bool anadir_ninguno, const QString& condicion,
                     const QVariantList& valores = {});

// Fills a combo box with the table's field names, in field order.
void carga_campos_tabla_combo(QComboBox* combo, const QString& tabla);
// Fills a combo box with `primera` and then "code - name" of every record in first-index order.
void carga_combo_tabla(QComboBox* combo, const QString& tabla, const QString& campo_codigo,
                       const QString& campo_nombre, const QString& primera);
// Selects the first entry whose code (the number before its " - ") equals the number in `codigo`;
// with no such entry, the first entry. An empty combo is left alone.
void SeleccionarEnCombo(QComboBox* combo, const QString& codigo);

}  // namespace tarnex

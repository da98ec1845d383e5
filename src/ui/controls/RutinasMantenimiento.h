#pragma once

#include <QString>

class QObject;
class QToolBar;
class QTreeWidget;

namespace tarnex {

class ACPRibbon;

// Gestures of the record windows that drive their ribbon and lists.

// Mode 1 switches "&Añadir", "A&yuda", "Sa&lir"; mode 2 "&Guardar", "&Cancelar"; mode 3
// "A&yuda", "Sa&lir"; then the ribbon is laid out again. Any other mode does nothing at all.
void botones_ribbon_modo(ACPRibbon* ribbon, int modo, bool activo);

// A click on a list's column header: that column sorts ascending, or descending when it was
// ascending; every other column loses its mark. Rows sort as text.
void ordenar_columna_lista(QTreeWidget* lista, int columna);
// The sort mark of a column: 0 none, 1 ascending, 2 descending.
int marca_columna(const QTreeWidget* lista, int columna);

// Lets the user pick a record in "frmBuscar". On a pick the code goes into `campo`, the
// description into `etiqueta`, and the focus leaves the code field as if the user had typed the
// code, so its own leave check runs. A cancelled search writes nothing.
void buscar_codigo(QObject* campo, QObject* etiqueta, const QString& tabla,
                   const QString& campo_codigo, const QString& campo_descripcion, bool actualiza,
                   const QString& campo_busqueda, bool seleccion_multiple = false,
                   bool solo_compuestos = false);

// The 1-based index of the toolbar's button under `x` (its left edge excluded, its right edge
// included), or 0.
int boton_en_posicion(const QToolBar* barra, double x);

// Key filter of decimal fields: digits, one "," ("." becomes "," unless the setting
// "NoConfiguracionRegional" is "Si"), "-" when negatives are allowed, and control keys pass; the
// result 0 swallows the key. `texto` is the field's current text; the first form reads the
// focused control's.
int tecla_numerica(int tecla, bool negativos);
int tecla_numerica(int tecla, bool negativos, const QString& texto);

}  // namespace tarnex

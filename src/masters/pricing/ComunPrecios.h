#pragma once

#include "ui/controls/rejilla/CeldasTabla.h"

// Pieces that the pricing windows share: their labels and buttons, the ribbon of the
// special-price windows, the rights refusal, and the print and spreadsheet helpers of a grid.

#include <QString>
#include <QStringList>
#include <optional>
#include <initializer_list>
#include <utility>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QTableWidget;
class QToolButton;
class QWidget;

namespace tarnex {

class ACPRibbon;

QLabel* etiqueta_precios(QWidget* padre, const char* nombre, const QString& texto);
// A label that shows a value (sunken, selectable).
QLabel* valor_precios(QWidget* padre, const char* nombre);
QToolButton* boton_precios(QWidget* padre, QBoxLayout* lado, const char* nombre,
                           const QString& texto, const QString& ayuda);

// One ribbon button: category, caption, picture, tool tip.
struct BotonSimple {
    const char* categoria;
    QString texto;
    int imagen;
    QString ayuda;
};
// The ribbon of the windows without records: one tab captioned `titulo`, its categories ("1",
// "2"... in order) and buttons numbered from "0", theme 3, the shared pictures, not centred.
void construye_ribbon_simple(ACPRibbon* ribbon, const QString& titulo, const QStringList& categorias,
                             const std::vector<BotonSimple>& botones);
// The ribbon of the discount table and the tax types: "&Guardar", "&Cancelar" in "Mostrar",
// "&Ayuda", "Sa&lir" in "Último".
void construye_ribbon_tabla(ACPRibbon* ribbon, const QString& titulo);
// "&Guardar", "&Cancelar", ("&Imprimir", "Excel"), "A&yuda", "Sa&lir" in "Modificar" and "Último".
void construye_ribbon_precios(ACPRibbon* ribbon, const QString& titulo, bool imprimir_excel);
bool boton_ribbon_activo(const ACPRibbon* ribbon, const QString& titulo);

// The code and name labels over a grid: `Label2` and `Label3` with `etiNombre0` and `etiNombre1`.
void cabecera_precios(QWidget* padre, QGridLayout* capa, QLabel*& Label2, QLabel*& Label3,
                      QLabel*& etiNombre0, QLabel*& etiNombre1, bool en_una_linea = false);
// The writing of a cell, aligned right from `derecha`.
void pon_celda(QTableWidget* grid, int fila, int columna, const QString& texto, int derecha);

// The refusal of a right: "El usuario actual " + user + " no tiene acceso a esta opción.".
void muestra_sin_acceso();

// Widens the columns (index, margin in twips) to their longest text plus the margin.
void ensancha_columnas(QTableWidget* grid, std::initializer_list<std::pair<int, int>> columnas);
// The spreadsheet of a window: the program folder + its caption + ".xlsx".
QString fichero_excel_precios(const QString& titulo);
// Writes the grid into the file and opens it after a success.
void exporta_precios(QTableWidget* grid, const QString& fichero);

}  // namespace tarnex

class QKeyEvent;
class QLineEdit;
namespace tarnex {
// The codes picked in the search dialog (several with `multiple`), or nothing when the user
// closed it without a choice.
std::optional<QStringList> elige_en_busqueda(const QString& tabla, const QString& campo1,
                                             const QString& campo2, const QString& campo_busqueda,
                                             bool multiple = false);
// The decimal key filter on a box (negatives allowed): true when the key was swallowed or
// replaced ("." written as ",").
bool filtra_tecla_decimal(QLineEdit* caja, QKeyEvent* k);
}  // namespace tarnex

#pragma once

// What the line pages of the article window (composition, lots, bar codes, serial numbers) read
// and write, without widgets: each page is a grid of texts, one row per stored line in `Linea`
// order, saved by replacing the article's lines with the grid's rows numbered from 1. The lots and
// serial numbers pages, which document saves also move, refuse to save over rows that changed
// since they were loaded.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;

// How a column is shown and stored.
enum class TipoColumnaLinea { Texto, Fecha, Cantidad, Precio, Descuento };

struct ColumnaLinea {
    const char* titulo;     // grid caption
    const char* campo;      // stored field; nullptr for a column shown only
    TipoColumnaLinea tipo;
    int largo;              // edit box maximum length
};

using FilaLinea = QStringList;

struct DefinicionLineas {
    const char* tabla;
    std::vector<ColumnaLinea> columnas;
    // Columns any of which must hold something for the row to be stored.
    std::vector<int> columnas_clave;
    // Numeric key columns count only when not 0 (a lot row with a quantity is kept).
    bool vigila_cambios = false;   // refuse to save over rows changed since the load
    const char* prefijo_fichero;   // "lotes_" ...
    const char* titulo_impresion;
};

const DefinicionLineas& lineas_lotes();
const DefinicionLineas& lineas_codigos_barras();
const DefinicionLineas& lineas_numeros_serie();

// The stored lines as grid texts (one empty row when there are none).
std::vector<FilaLinea> lee_lineas(BaseDatos& bd, const DefinicionLineas& d, const QString& articulo);
// A text that changes whenever the article's stored rows change (every field, in Linea order).
QString huella_lineas(BaseDatos& bd, const DefinicionLineas& d, const QString& articulo);
// The row is stored by `escribe_lineas`.
bool fila_se_guarda(const DefinicionLineas& d, const FilaLinea& fila);
// Replaces the article's lines by the grid's rows, `Linea` = the row number (skipped rows leave
// a gap). With `huella` given, the stored rows must still be those of the load: otherwise nothing
// is written and ErrorTarnex ErrorLineasCambiadas is thrown. Runs in the caller's transaction.
void escribe_lineas(BaseDatos& bd, const DefinicionLineas& d, const QString& articulo,
                    const std::vector<FilaLinea>& filas,
                    const std::optional<QString>& huella = std::nullopt);

inline constexpr long ErrorLineasCambiadas = 3197;
inline const char* const TextoLineasCambiadas =
    "Los lotes o números de serie del artículo han cambiado desde que se cargaron.";

// A typed cell's text as the column shows it: numbers with their decimals; dates as
// "dd-mm-yyyy" (a text of more than 5 characters without separators gets "-" after the day and
// the month first). A date that is no date gives nothing; an empty date stays empty.
std::optional<QString> texto_celda(TipoColumnaLinea tipo, const QString& texto);

// The sum of the lots' quantity column, as a quantity.
QString suma_lotes(const std::vector<FilaLinea>& filas);

// Safe file name for an export: the article code with every character but letters, digits, "-"
// and blanks replaced by "_", so that no code leaves the folder or names a device.
QString nombre_fichero_exportacion(const QString& prefijo, const QString& articulo);

// ---- Composition ----

struct LineaComposicion {
    QString referencia;
    QString descripcion;
    double coste = 0;
    double cantidad = 0;
    double precio = 0;
    double descuento = 0;
};

struct TotalesComposicion {
    std::vector<double> importes;   // per line
    double suma_coste = 0;          // unit costs, not multiplied by the quantities
    double cantidades = 0;
    double total = 0;               // fijo + (1 + variable / 100) * sum of amounts
};

TotalesComposicion calcula_composicion(const std::vector<LineaComposicion>& lineas, double fijo,
                                       double variable);

// The stored components of an article, each with its component's current average purchase price
// as cost and, with `recalcular`, its current sale price of tariff `tarifa` (1 to 9) as price.
std::vector<LineaComposicion> lee_composicion(BaseDatos& bd, const QString& articulo,
                                              bool recalcular, int tarifa);
// Replaces the components; rows whose code and description are both empty are not stored.
void escribe_composicion(BaseDatos& bd, const QString& articulo,
                         const std::vector<LineaComposicion>& lineas);

}  // namespace tarnex

#pragma once

// Stock kept beside an article's own `Stock`: by lot and expiry date ([Articulos por Lotes]), by
// serial number ([Articulos por Numeros de Serie]) and, for a composite article, in the `Stock`
// of its components. Document saves and deletes call `mueve_stock_linea` once per line, or
// `mueve_stock_lineas` once for all their lines.
//
// Every movement runs in a transaction of its own, or as a savepoint of the caller's: the write
// lock is taken first (BEGIN IMMEDIATE), quantities change by relative updates and a new `Linea`
// is read and used inside it, so that two copies of the program working on one company file
// never lose a unit nor number two rows alike. Failures reach the caller as ErrorTarnex, with
// nothing of that movement written.
//
// Direction texts are "mas" (into stock) and "menos" (out of stock), compared exactly; any other
// text moves nothing.

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

namespace tarnex {

class BaseDatos;

inline const char* const SentidoMas = "mas";
inline const char* const SentidoMenos = "menos";

// +1 for "mas", -1 for "menos", 0 for any other text.
int signo_sentido(const QString& sentido);

// The next `Linea` of the article in [Articulos por Lotes] / [Articulos por Numeros de Serie]: the
// highest number plus one (gaps are not reused), 1 for the first row.
qint32 siguiente_linea_lotes(BaseDatos& bd, const QString& articulo);
qint32 siguiente_linea_series(BaseDatos& bd, const QString& articulo);

// Moves `cantidad` of the lot `lote` (an empty lot is a lot like any other). With an expiry date
// only a row of that date qualifies; without one (null or day 0) the first row of the lot does,
// whatever its date. The first qualifying row (lowest `Linea`) moves and may go below 0; with no
// row one is added at the moved quantity (negative for a sale), so that the give-back restores
// it. A row goes when it reaches 0 at the company's quantity decimals.
void movimiento_lote(BaseDatos& bd, const QString& articulo, double cantidad, const QString& lote,
                     const QDate& caducidad, const QString& sentido);

// "mas" adds a row with the number; "menos" removes one row with it (the lowest `Linea`). An
// empty number moves nothing, and so does removing a number that is not there.
void movimiento_numero_serie(BaseDatos& bd, const QString& articulo, const QString& numero_serie,
                             const QString& sentido);

// Moves the `Stock` of a composite article's components by their `Cantidad` times `cantidad`
// (one level only; a Null stock or quantity counts as 0). Nothing when the setting
// "StockComponentes" of "Opciones" is "No", or the article is missing or not composite. With
// `siempre` every composition line moves whatever the setting and the article's mark say (a
// manufacture).
void movimiento_stock_componentes(BaseDatos& bd, const QString& articulo, double cantidad,
                                  const QString& sentido, bool siempre = false);

// Moves the article's own `Stock` (a Null stock counts as 0).
void movimiento_stock_articulo(BaseDatos& bd, const QString& articulo, double cantidad,
                               const QString& sentido);

// What one line moves, by its caller: documents move everything; receiving and serving orders
// and copying invoices leave the serial number out; converting a document moves the article and
// its components only.
enum MovimientoLinea : unsigned {
    MueveStock = 1,
    MueveComponentes = 2,
    MueveLote = 4,
    MueveSerie = 8,
    MueveTodo = MueveStock | MueveComponentes | MueveLote | MueveSerie,
    MueveSinSerie = MueveStock | MueveComponentes | MueveLote,
    MueveArticuloYComponentes = MueveStock | MueveComponentes,
};

struct LineaStock {
    QString articulo;
    double cantidad = 0;
    QString lote;
    QDate caducidad;     // null: no expiry date
    QString numero_serie;
};

// One document line's whole movement, in this order: the article's `Stock`, its components, the
// lot, the serial number (those that `que` names). A line whose article does not exist (text
// lines) or is marked `No Actualizar Stock` moves nothing and gives false. One transaction, or a
// savepoint of the caller's.
bool mueve_stock_linea(BaseDatos& bd, const LineaStock& linea, const QString& sentido,
                       unsigned que = MueveTodo);
// The lines of one document moved in order, each as mueve_stock_linea moves it, under one
// transaction (or savepoint of the caller's) for them all.
void mueve_stock_lineas(BaseDatos& bd, const std::vector<LineaStock>& lineas, const QString& sentido,
                        unsigned que = MueveTodo);

// The stock that the documents explain, for every article: `Stock Inicial` plus what purchase
// invoices and purchase delivery notes brought in, less what sales invoices and sales delivery
// notes took out, in one grouped pass, rounded to the quantity decimals. In reference order.
std::vector<std::pair<QString, double>> stock_calculado_articulos(BaseDatos& bd);

}  // namespace tarnex

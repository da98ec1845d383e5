#pragma once

// What a purchase window shows of a document, without any widget: the kind's words, the grid
// rows of a document read by the purchase core (delivery notes opened out, each row marked with
// where it came from so that a save stores a note as its one reference line) and the list tab's
// rows.

#include "documents/compras/DocumentosCompras.h"
#include "documents/lineas/FilaMostrada.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace tarnex {

class BaseDatos;
struct OrigenListaPaginada;

// The words a purchase kind adds to the catalogue's: the caption and column of the supplier's
// own number, the payments table and its noun in a payment's description.
struct PalabrasCompra {
    QString rotulo_su_numero;   // "Su Nº Factura:"
    QString columna_su_numero;  // "Su Factura"
    QString tabla_pagos;        // "Pagos a Proveedores"; empty: the kind has no payments
    QString palabra_pago;       // "Factura" ("Pago su Factura nº ...")
};
// The words of a purchase kind (throws for a kind that is not a purchase).
PalabrasCompra palabras_compra(const QString& tipo);

// Row marks of a shown document (`ModeloLineas::marca`): a delivery note's title row carries the
// stored reference line ("ALBARAN..."), the note's other rows `marca_expansion(n)`, n its place
// among the document's notes, so that the totals tell one note's rows from another's; the
// document's own lines carry nothing.
inline QString marca_expansion(int nota) {
    return QStringLiteral("+") + QString::number(nota);
}
inline bool es_marca_expansion(const QString& marca) {
    return marca.startsWith(QLatin1Char('+'));
}

// The grid rows of a document as read: cells by `col::` / `col_compras::`, amounts in the
// currency of the document each row comes from; the amount cell is the totals pass's. Each note
// with a prompt-payment discount is in `pronto_pago` by its rows' mark with its own percentage:
// the totals take it off that note's own rates, as the stored invoice does.
struct FilasCompra {
    std::vector<FilaMostrada> filas;
    std::map<QString, double> pronto_pago;
};
FilasCompra filas_compra(const DocCompraLeido& d);

// A grid row back as the line it stores; nothing for an empty row.
std::optional<LineaCompra> linea_de_celdas(const QStringList& celdas);
// The lines a save stores from the grid's rows and marks: a note opened out becomes its one
// reference line again, its rows are never stored; empty rows are left out.
std::vector<LineaCompra> lineas_de_filas(const std::vector<std::pair<QStringList, QString>>& filas);

// The rows of the list tab, read a page at a time: number (seven digits), date, supplier ("7.
// Name", or the code and the missing marker), the supplier's own number.
OrigenListaPaginada origen_lista_compras(const TipoCompras& tipo);

}  // namespace tarnex

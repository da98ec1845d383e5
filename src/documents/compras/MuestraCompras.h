#pragma once

// What a purchase window shows of a stored document, read without any widget: the kind's words,
// the header row, the grid rows (delivery notes referred to by a line opened out into their own
// lines), the payments and the list tab's rows.

#include "documents/lineas/FilaMostrada.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;

// The words a purchase kind adds to the catalogue's: the caption and column of the supplier's
// own number, the payments table and its noun in a payment's description.
struct PalabrasCompra {
    QString rotulo_su_numero;   // "Su Nº Factura:"
    QString columna_su_numero;  // "Su Factura"
    QString tabla_pagos;        // "Pagos a Proveedores"; empty: the kind has no payments
    QString palabra_pago;       // "Factura" ("Pago su Factura nº ...")
};
// The words of a purchase kind; empty ones for a kind that is not a purchase.
PalabrasCompra palabras_compra(const QString& tipo);

// Grid cells of the purchase grids beyond the common ones (`col::`).
namespace celda_compras {
constexpr int Obra = 14;
constexpr int NombreObra = 15;
constexpr int Columnas = 16;
}  // namespace celda_compras

// A stored purchase document as the window shows it.
struct DocumentoCompraMostrado {
    QVariantMap cabecera;
    std::vector<FilaMostrada> filas;
};

// Reads document `numero` of kind `tipo` from `bd` (the open company, or another company's file
// shown read-only, named `fichero_otra`); nothing when it is not there. With `expande_albaranes`,
// a line referring to a purchase delivery note shows as the note: "Albarán nº 13/00045 del ...",
// its lines, and a "Dto. PP: " row (quantity "-1") when the note has a prompt-payment discount;
// a note that is gone leaves one empty row. Names of works are looked up in the open company.
std::optional<DocumentoCompraMostrado> lee_documento_compra(BaseDatos& bd, const QString& tipo, qint32 numero,
                                                            bool expande_albaranes,
                                                            const QString& fichero_otra = QString());

// A row of the list tab: number (seven digits), date, supplier ("7. Name", or the code and the
// missing marker), the supplier's own number.
struct FilaListaCompras {
    QString numero, fecha, proveedor, su_numero;
};
std::vector<FilaListaCompras> lista_compras(BaseDatos& bd, const QString& tipo);

}  // namespace tarnex

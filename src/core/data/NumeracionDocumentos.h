#pragma once

#include <QString>

namespace tarnex {

class BaseDatos;

// The number to propose for a new record of `tabla` in the company database.
//
// Series 99 numbers plainly: the first field of the table's last record in first-index order plus
// one ("1" for an empty table; a key that is not a number comes back unchanged). Any other series
// gives the five-digit counter that follows the highest number between series·00000 and
// series·99999 ("00001" when there is none); the caller joins it to the series.
//
// A filter other than 0 gives "1" without reading the table. Nothing is reserved: two windows may
// be offered the same number.
//
// Throws ErrorTarnex when the table cannot be read (never a made-up number), and ErrorTarnex 6
// when the series is full (its counter 99999 is taken).
QString siguiente_numero(const QString& tabla, qint32 filtro, qint32 serie);

// Whether a document of the header table `tabla_cabecera` in `bd` holds `numero`: the one look-up
// of a taken number, made by the document service (which refuses it) and by every window that
// asks before it saves. Errors reach the caller.
bool numero_documento_tomado(BaseDatos& bd, const QString& tabla_cabecera, qint32 numero);

// Document `numero` of the header table `tabla_cabecera` in `bd` as the user sees it: its issued
// number («F27 - 3») once it has one, else its own («27/00002»), as `documento_visto` writes them.
// A header that cannot be read gives its own number.
QString numero_documento_visto(BaseDatos& bd, const QString& tabla_cabecera, qint32 numero);

}  // namespace tarnex

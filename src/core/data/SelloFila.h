#pragma once

// The row seal (`hash`) of sealed documents and client receipts, where both the document service
// and the upgrade chain can compute it.

#include <QString>

#include <string>

namespace tarnex {

class Recordset;

// The seal of the current row: the MD5 (32 upper-case hexadecimal digits) of each column's text
// but `hash`, each followed by U+001F, then `cola` (a header's lines' seals in order).
QString sello_fila(const Recordset& rs, const QString& cola = {});

// The text that seal digests, as UTF-8, of the current row's columns from `desde` on (each but
// `hash`, followed by U+001F), without `cola`. Each value's text ends in that separator, so the
// text of a row whose table got columns at its end is its old text followed by theirs.
std::string texto_sello_fila(const Recordset& rs, int desde = 0);
// The seal of such a text followed by `cola`: sello_fila(rs, cola) is
// sello_de_texto(texto_sello_fila(rs), cola).
QString sello_de_texto(const std::string& texto, const QString& cola = {});

}  // namespace tarnex

#pragma once

// The row seal (`hash`) of sealed documents and client receipts, where both the document service
// and the upgrade chain can compute it.

#include <QString>

namespace tarnex {

class Recordset;

// The seal of the current row: the MD5 (32 upper-case hexadecimal digits) of each column's text
// but `hash`, each followed by U+001F, then `cola` (a header's lines' seals in order).
QString sello_fila(const Recordset& rs, const QString& cola = {});

}  // namespace tarnex

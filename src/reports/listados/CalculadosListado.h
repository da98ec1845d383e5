#pragma once

// The calculated columns of the listings: which names each table and document kind offers, their
// kinds, and which of them are document totals. The per-rate names follow the company's rates.

#include <QString>
#include <QStringList>

namespace tarnex::listados {

// "Base r%" and "IVA r%" for the five VAT slots, then "RE r%" for the five surcharge slots, each
// group in slot order (two slots of one rate give two equal names).
QStringList nombres_por_tasa();
// The calculated columns of a master table ("Articulos", "Clientes"...), in the order offered;
// the note-document names only while the series B is on.
QStringList calculados_maestro(const QString& tabla);
// Those of a work-report table or a document kind (`tabla2`), in the order offered.
QStringList calculados_documento(const QString& tabla, const QString& tabla2);

// "importe", "apoyo", "fecha" or the empty text.
QString tipo_calculado(const QString& nombre);
// A name that the totals engine computes from the document's lines.
bool es_total_documento(const QString& nombre);
// One of the lines-bearing kinds whose listings put the key first.
bool es_tipo_documento_listado(const QString& tabla, const QString& tabla2);

}  // namespace tarnex::listados

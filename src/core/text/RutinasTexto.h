#pragma once

#include <QString>
#include <QtGlobal>

namespace tarnex {

// Small text routines for composing captions from an entity's words and for taking apart the items
// of lists and combo boxes. None changes its argument and none throws: a text without the expected
// separator gives the empty text (or 0).

// The plural word made singular the simple way: the last letter goes, and an "e" before it too
// ("Facturas" -> "Factura", "Albaranes" -> "Albaran", "Clientes" -> "Client").
QString singular_palabra(const QString& palabra);

// The first word of a name made singular, the rest unchanged: "Albaranes de Compra" ->
// "Albaran de Compra". A one-word name is just that word made singular.
QString singular_nombre(const QString& nombre);

// Grammatical gender of an entity's word (usually a plural): feminine when its singular ends in
// "a", for captions such as "Todos los " / "Todas las ".
bool es_masculino(const QString& palabra);

// The code of a list item written code + " - " + name; 0 when the code part is not a number.
qint32 codigo_de_texto(const QString& texto);

// The characters before the first ".".
QString texto_antes_punto(const QString& texto);

// "Madrid (28)" -> "Madrid"; a text that does not end with ")" comes back unchanged.
QString quita_parentesis(const QString& texto);

// "Madrid (28)" -> "28": after the first "(" up to, not including, the last character.
QString texto_entre_parentesis(const QString& texto);

// The text without any of the given characters (exact comparison, case counts).
QString QuitarCaracteres(const QString& texto, const QString& caracteres);

// The number in `ancho` digits with leading zeros, as QString::arg(numero, ancho, 10, '0') writes
// it (a negative or longer number too). The document numbers' parts are written with it many times
// over in a run.
QString con_ceros(qint32 numero, int ancho);

}  // namespace tarnex

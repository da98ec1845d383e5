#pragma once

#include <QString>
#include <QVariant>

namespace tarnex {

// An amount for an XML message: two decimals, "." as decimal point, no grouping, at least one digit
// before the point ("1234.50", "0.00", "-3.10"). The value is a number or a text in the program's
// number format; it is rounded half away from zero to cents and written from the cents as a
// 64-bit whole number, so no binary fraction reaches the text.
QString FormatoDecimal2(const QVariant& valor);
// The same text from a count of cents.
QString FormatoDecimal2Centimos(qint64 centimos);
// Cents of a value as FormatoDecimal2 rounds it.
qint64 centimos(const QVariant& valor);
// The same with four and eight decimals ("2.0313", "0.00000000"), from the value rounded to them.
QString FormatoDecimal4(const QVariant& valor);
QString FormatoDecimal8(const QVariant& valor);

}  // namespace tarnex

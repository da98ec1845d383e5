#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace tarnex {

// Writes a value as JSON text, in the exact form the TicketBAI sending program receives:
// - a Dictionary (held by reference in the variant) is an object whose members follow its Keys;
//   keys are written as they are, unescaped (the program's keys are plain identifiers);
// - a QVariantList or QStringList is an array; a list of lists is a two-dimensional array;
// - texts are quoted, with every character outside " " to "~" escaped as \uXXXX except "ñ",
//   "/" never escaped; numbers with "." as decimal point; booleans true/false; valor_nulo()
//   null; dates as ConvertToIso text;
// - an empty variant or a null Dictionary reference is undefined: left out of an object and
//   written as null inside an array.
// `indent` absent gives compact text; a text indents by its first character per level; a
// number by that many spaces per level, with CR LF between lines. `depth` is the level of
// `value` (0 for the outermost one).
// Errors of the date conversion reach the caller, except inside arrays (the element is null).
QString ConvertirJson(const QVariant& value, const QVariant& indent = {}, qint32 depth = 0);

// A local date and time in UTC, milliseconds dropped. Throws ErrorTarnex 10012 for an invalid date.
QDateTime ConvertToUtc(const QDateTime& local);
// "yyyy-mm-ddThh:mm:ss.000Z" of the UTC moment of a local date and time. Throws ErrorTarnex 10014.
QString ConvertToIso(const QDateTime& fecha);

constexpr long ErrorConversionUtc = 10012;
constexpr long ErrorConversionIso = 10014;

}  // namespace tarnex

#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>
#include <optional>

namespace tarnex {

// Format kinds of `formatea`. Kinds 1 to 6 take their decimals from the program state.
namespace formato {
constexpr int Pesetas = 1;         // DecPesetas
constexpr int Euros = 2;           // DecEuros
constexpr int Cantidades = 3;      // DecCantidades
constexpr int Descuento = 4;       // DecDescuento
constexpr int TotalDocumento = 5;  // DecTotalDocumento
constexpr int SumasDocumento = 6;  // DecSumasDocumento
constexpr int CincoDecimales = 7;
constexpr int DosASeisDecimales = 9;
constexpr int TresDecimales = 10;
constexpr int Codigo = 99;  // whole numbers padded with zeros to five digits
}  // namespace formato

// Display text of a value of any type: numbers with "," as decimal and "." as thousands separator,
// dates "dd-mm-yyyy", Booleans "Si"/"No", null and the zero date as the empty text, text as it is.
// Whole numbers (16, 32 and 64 bits) are never grouped and only kind 99 pads them; real numbers
// take the decimals of their kind. `digitos` zero-pads a whole number; `agrupado` false gives
// plain two-decimal output.
QString formatea(const QVariant& valor, std::optional<int> tipo = std::nullopt, qint16 digitos = 0,
                 bool agrupado = true);
// formatea(v) of a real number (no kind) written as Latin-1 into `destino`, which has room for 40:
// its length (0 for the empty text), or -1 for a value it leaves to formatea (a whole number
// from 10^15 on or not held exactly, a number below 10^-17).
int texto_real_breve(double v, char* destino);
// The decimals a real number of format kind `tipo` is shown with (0 for a kind outside the list).
int decimales_de_formato(int tipo);
// The format kind of a document's currency: its own (`Moneda` 1 or 2), any other value the
// company's main one.
int moneda_o_principal(int moneda);
// A postal code as the printed company data show it: a whole number as five digits ("08001" for
// 8001), a text as it is stored; an empty code, which the company keeps as 0 or Null, prints as
// nothing rather than "00000".
QString formatea_codigo_postal(const QVariant& valor);

// Safe conversions of typed text. Numbers are read as `formatea` writes them (1.234,50); empty or
// invalid text, or a value out of range, gives 0. Whole-number conversions round a half to even.
double a_doble(const QString& texto);
// Single-precision values are kept as double; out of single range gives 0, and a leading "--" is
// dropped.
double a_simple(const QString& texto);
qint16 a_entero(const QString& texto);
qint32 a_largo(const QString& texto);
// 0 for the empty text; any other text that is not a whole number 0 to 255 throws ErrorTarnex
// (13 "No coinciden los tipos" for text that is not a number, 6 "Desbordamiento" out of range).
quint8 a_byte(const QString& texto);
// The zero date (a null QDate) for the empty text; text that is not a date throws ErrorTarnex 13.
// Read day before month; a time after the date is allowed and dropped.
QDate a_fecha(const QString& texto);

// Rounds half away from zero on the value's decimal digits (its 15 significant digits), so that
// binary representation errors don't count: 2.675 -> 2.68, 1.005 -> 1.01, 0.125 -> 0.13.
// Every rounding of amounts goes through here.
double redondea(double valor, int decimales);
// The document totals' and print engines' name for the same rounding.
// Nearest whole number, a half to the even neighbour (2.5 gives 2, 3.5 gives 4).
double redondeo_par(double v);

inline double Redondear(double valor, int decimales) {
    return redondea(valor, decimales);
}

// A number in the program's format (sign, "." thousands, "," decimals, exponent), or nothing.
std::optional<double> lee_numero(QStringView texto);
// The text is a number as `lee_numero` reads it.
inline bool es_numero(QStringView texto) {
    return lee_numero(texto).has_value();
}

// A date and/or a time read from typed text: day, month, year in that order (separated by "-",
// "/", "." or blanks; a two-digit year is 1930-2029; day and month alone take the current year;
// the month may be a Spanish month name), then optionally "h:mm" or "h:mm:ss" with AM/PM.
struct FechaHoraLeida {
    QDate fecha;  // null when the text holds only a time
    QTime hora;   // null when the text holds only a date
};
std::optional<FechaHoraLeida> lee_fecha_hora(QStringView texto);
// The text is a date, a time or both.
inline bool es_fecha(QStringView texto) {
    return lee_fecha_hora(texto).has_value();
}

// Day 0 (30-12-1899) stands for no date, as the null QDate does.
inline QDate fecha_base() {
    return QDate(1899, 12, 30);
}
inline bool es_fecha_cero(const QDate& f) {
    return !f.isValid() || f == fecha_base();
}

}  // namespace tarnex

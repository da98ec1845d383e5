#pragma once

// The numbers an issuer has taken, in any of its company files of the folder: every issued number,
// every number an agency holds for it (the AEAT's answer, a chain's head) and the last one the user
// gave as declared, kept in the folder's ledger (LibroSalidas, table Numeros) by issuer, series and
// the year of the invoice, and written through one writer. A series' next number comes after them
// year by year; no company file is opened to know them. The company file's [Numeros Declarados]
// is a cache of the numbers it does not hold itself (never carried to the new year's company).

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnex {

class BaseDatos;

// A number found, with the date it was given (dd-mm-yyyy) and the company file that holds it.
struct NumeroHallado {
    qint64 numero = 0;
    QString fecha, empresa;
};

// `otro` when it is above `mayor` (or `mayor` has none).
void toma_mayor(std::optional<NumeroHallado>& mayor, const std::optional<NumeroHallado>& otro);

// The issuer's NIF as both agencies name it (no "-" nor blanks, upper-cased); empty without one.
QString nif_emisor(BaseDatos& empresa);

// "SERIE - N", as VERI*FACTU's NumSerieFactura writes an issued number, taken apart; false for a
// text of another shape.
bool separa_num_serie(const QString& num_serie, QString* serie, qint64* numero);

// The largest number series `serie` can hold: the header's number is a Long, and VERI*FACTU's
// NumSerieFactura («serie - número») holds 60 characters.
qint64 mayor_numero_serie(const QString& serie);

// Why the number was taken.
namespace origen_numero {
inline const QString Emitida = QStringLiteral("Emitida");      // issued by a company file
inline const QString Agencia = QStringLiteral("Agencia");      // the agency holds it (its answer)
inline const QString Registro = QStringLiteral("Registro");    // a record of the chain holds it
inline const QString Cadena = QStringLiteral("Cadena");        // a chain's head holds it
inline const QString Usuario = QStringLiteral("Usuario");      // the last one declared, as the user gave it
}  // namespace origen_numero

// The one writer of the numbers taken, in company file `bd`'s write transaction (the ledger's turn
// taken): number `numero` of series `serie` of issuer `nif`, dated by its invoice (`fecha`, whose
// year is the one it counts in). Refused (false, why in `rechazo`) when the NIF is not the file's,
// the number is outside what the series holds, or the date is none. `num_serie` as the agency
// names it (empty: "SERIE - N"). Besides the ledger, a number the file does not hold as issued goes
// into its [Numeros Declarados].
bool toma_numero(BaseDatos& bd, const QString& nif, const QString& serie, qint64 numero, const QDate& fecha,
                 const QString& origen, const QString& estado = {}, const QString& num_serie = {},
                 QString* rechazo = nullptr);

// The highest number of series `serie` in year `anio` that issuer `nif` took, with the file that
// took it: one probe of the ledger's index by issuer, series and year. Without the ledger (a file
// not upgraded), the file's own [Numeros Declarados] of that year.
std::optional<NumeroHallado> mayor_numero_tomado(BaseDatos& bd, const QString& nif, const QString& serie, int anio);

// Why series `serie` of issuer `nif` gives no number in year `anio` now: a company file of the NIF
// came from elsewhere and the AEAT has not yet said what it holds (a question owed), and the user
// has not given the last number declared of the series; empty when it may.
QString numeracion_retenida(BaseDatos& bd, const QString& nif, const QString& serie, int anio);

// The user gives the last number of series `serie` declared in year `anio` (what the AEAT's office
// shows): the series numbers after it, and no longer waits for the AEAT's answer. In a transaction
// of its own. False, why in `rechazo`, as toma_numero.
bool da_ultimo_numero_declarado(BaseDatos& bd, const QString& serie, int anio, qint64 numero, QString* rechazo = nullptr);

}  // namespace tarnex

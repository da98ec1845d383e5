#pragma once

// The numbers of an issued series that an issuer holds beyond one company file: the other
// company files of the folder with the issuer's NIF (the new year's company and the one it was
// made from), whose issued documents and [Numeros Declarados] a series' next number must come
// after, year by year.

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

// The highest number of series `serie` dated in year `anio` among the folder's other company files
// of issuer `nif` (their issued headers of `tablas` and their [Numeros Declarados]). A file that
// cannot be read now adds nothing.
std::optional<NumeroHallado> mayor_numero_otras_empresas(const QString& empresa, const QString& nif, const QString& serie,
                                                         int anio, const QStringList& tablas);

}  // namespace tarnex

#pragma once

// The fingerprint (Huella) of a VERI*FACTU record, by the AEAT's algorithm: SHA-256 of the UTF-8
// text of the record's own values, exactly as written in it, in upper-case hexadecimal.

#include <QDateTime>
#include <QString>

namespace tarnex {

QString huella_alta_verifactu(const QString& nif, const QString& num_serie, const QString& fecha,
                              const QString& tipo_factura, const QString& cuota_total,
                              const QString& importe_total, const QString& huella_anterior,
                              const QString& fecha_hora_huso);

QString huella_anulacion_verifactu(const QString& nif, const QString& num_serie, const QString& fecha,
                                   const QString& huella_anterior, const QString& fecha_hora_huso);

// `YYYY-MM-DDThh:mm:ss±hh:mm` of the moment in Europe/Madrid, with that day's real offset.
QString fecha_hora_huso_verifactu(const QDateTime& momento);

// An amount as the records write it: a point, two decimals, a minus sign for a negative one.
QString importe_verifactu(double v);

}  // namespace tarnex

/*
 * Compares the day of the month with `dia1` first and `dia2` second, and rolls into the next month
 * when the configured days have passed.
 */
#include "documents/totales/VencimientosDiasPago.h"

#include "core/text/MensajesEstandar.h"

namespace tarnex {

QDate ajusta_vencimiento_dias_pago(const QDate& vencimiento, qint16 dia1, qint16 dia2) {
    if (!vencimiento.isValid()) {
        muestra_error(errores::ArgumentoNoValido,
                      QStringLiteral("Llamada a procedimiento o argumento no válido"));
        return {};
    }
    const int d = vencimiento.day();
    int mes = vencimiento.month();
    int anio = vencimiento.year();
    auto mes_siguiente = [&] {
        if (++mes > 12) {
            mes = 1;
            ++anio;
        }
    };
    int dia = 1;
    // With days 10 and 25, the 8th becomes the 10th, the 18th the 25th, and the 28th the 10th of
    // the next month.
    if (dia1 != 0) {
        if (d <= dia1) {
            dia = dia1;
        } else if (dia2 != 0 && d <= dia2) {
            dia = dia2;
        } else {
            dia = dia1;
            mes_siguiente();
        }
    } else if (dia2 != 0) {
        dia = dia2;
        if (d > dia2) mes_siguiente();
    }
    // 31 January with `dia1` 30 gives 30 February, which is invalid, so 28 February is returned.
    const QDate candidata(anio, mes, dia);
    return candidata.isValid() ? candidata : QDate(anio, mes, 28);
}

}  // namespace tarnex

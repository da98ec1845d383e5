#pragma once

// When the total of a stored sales invoice or sales note changes, its dues still to be collected
// take the difference, so that the dues keep adding up to the total. Collected dues never change.

#include "documents/totales/CamposCalculados.h"

#include <QString>

namespace tarnex {

enum class ResultadoRecibos {
    SinRecibos,      // the document has no dues at all: nothing to keep in line
    SinDiferencia,   // the dues already add up to the total
    Actualizados,    // the pending dues took the difference
    NoActualizados,  // no pending due, or one would fall below 0: nothing changed
};

class BaseDatos;

// "no se ha podido actualizar los recibos " (final blank included).
QString texto_recibos_no_actualizados();

// Spreads total − dues over the pending dues (`Estado` "Pendiente") of document `numero` of kind
// `tipo` ("Facturas de Venta" or "Notas de Venta"): each takes the difference divided by their
// number, rounded to the document-total decimals, and the last (highest `Orden`) the remainder.
// One transaction, or a savepoint of the caller's; a sealed receipt whose seal held is resealed.
// A spread over dues one of which was changed outside the program is refused (RecibosAlterados,
// naming it) with nothing written. Shows nothing; errors reach the caller (ErrorTarnex 5 for
// another kind).
ResultadoRecibos reparte_diferencia_recibos(qint32 numero, const QString& tipo);

// The same, telling the user when the dues could not be brought in line (information icon,
// program title). Errors reach the caller.
ResultadoRecibos ActualizarRecibos(qint32 numero, const QString& tipo);

}  // namespace tarnex

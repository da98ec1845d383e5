#pragma once

#include <QDate>

namespace tarnex {

// A due date moved forward to the next of a client's (or supplier's) payment days; 0 is no day.
// A payment day that its month lacks (30 February, 31 April, above 31) gives the 28th of that
// month. Both days 0 give the first day of the due date's month.
QDate ajusta_vencimiento_dias_pago(const QDate& vencimiento, qint16 dia1, qint16 dia2);

}  // namespace tarnex

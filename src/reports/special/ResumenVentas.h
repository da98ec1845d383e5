#pragma once

// The sales summary: for the day, month and year of a date, the count, total with taxes, bases and
// costs of the budgets, orders, delivery notes and invoices of sale.

#include <QDate>
#include <QString>
#include <array>

namespace tarnex {
class Avance;
class BaseDatos;
}

namespace tarnex::informes {

struct CifrasPeriodo {
    int cantidad = 0;
    double total = 0, bases = 0, costes = 0;
};

struct ResumenTipo {
    int indice = 0;   // index of the window's boxes: 0, 1, 2, 4
    QString tipo;     // "Facturas de Venta"
    CifrasPeriodo dia, mes, anyo;
};

// The kinds in their order, with their box index.
const std::array<ResumenTipo, 4>& tipos_resumen();

// `omitir` leaves delivery-note reference lines ("ALBARAN…" at zero base) unexpanded. With
// `avance` it moves 100 steps per kind (the kind's rows read, in their share) and takes the
// user's stop at once (ProcesoCancelado: the summary only reads).
constexpr qint64 PasosPorTipoResumen = 100;
std::array<ResumenTipo, 4> resumen_ventas(BaseDatos& bd, const QDate& fecha, bool omitir, Avance* avance = nullptr);

// "1.234,50"; with `porcentaje` a trailing "%".
QString formato_resumen(double valor, bool porcentaje);
// The "% Ben." text of a period: "0" when it has no bases (the division has no meaning).
QString porcentaje_resumen(const CifrasPeriodo& c);

}  // namespace tarnex::informes

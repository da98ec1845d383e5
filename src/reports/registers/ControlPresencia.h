#pragma once

// The staff time clock: the employee panel's slots, who is in, the key check and the recording of
// an entry or exit, and the list of exit reasons.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace tarnex {
class Avance;
class BaseDatos;
}

namespace tarnex::informes {

inline constexpr int kHuecosPagina = 14;   // 2 rows of 7

struct Hueco {
    QString texto;    // "<", ">" or "code - name"
    QString codigo;   // empty for "<" and ">"
};

// The panel's slots for the employees in that order: a page holds 14; with more, page 0 ends in
// ">", every later page starts with "<" and every middle page ends in ">".
std::vector<Hueco> huecos_control(const std::vector<std::pair<qint32, QString>>& empleados);
std::vector<Hueco> huecos_control(BaseDatos& bd);

// The employee's latest event is an entry (the highest ID decides).
bool esta_dentro(BaseDatos& bd, qint32 codigo);

// The typed key against the employee's stored one (digest or clear); an employee that no longer
// exists is refused. The key is never logged or shown.
bool identifica_empleado(BaseDatos& bd, qint32 codigo, const QString& tecleada);

// One event: dated and timed at the identification, whenever the button is pressed.
void registra_evento(BaseDatos& bd, const QString& accion, qint32 codigo, const QDateTime& identificado,
                     const QString& observaciones);
// "Ha Realizado la Entrada" / "...Salida" and "Con Exito" on the next line.
QString mensaje_registro(const QString& accion);

// The reasons as the list shows them: "ID - Motivo".
QStringList motivos_salida(BaseDatos& bd);
void agrega_motivo(BaseDatos& bd, const QString& motivo);
// The reason of a list item ("3 - Médico"); an item without a number deletes nothing.
void elimina_motivo(BaseDatos& bd, const QString& elemento);

}  // namespace tarnex::informes

namespace tarnex::informes {

struct FilaControl {
    QStringList textos;   // ID, Accion, Nombre, fecha, Hora, Calculo, Observaciones
    bool total = false;   // the separator and the total rows
};

// The events of the range (both days included) for one employee (0: all) and one action (empty:
// both), by employee, date and time, each exit after its employee's entry carrying the hours
// between them (whole minute boundaries passed, dates included), then "--------" and the total
// when it is above 0. With `avance` it moves with the events done and takes the user's stop.
std::vector<FilaControl> informe_control(BaseDatos& bd, const QDate& desde, const QDate& hasta, qint32 empleado,
                                         const QString& accion, Avance* avance = nullptr);
// Hours between two moments as the report counts them.
double horas_control(const QDateTime& entrada, const QDateTime& salida);

}  // namespace tarnex::informes

#pragma once

// What the agenda decides, without widgets: the quarter-hour rows, the employee columns, and a
// day read and stored whole (its cells and its tasks) in one transaction; the once-per-company
// copy of the old agenda file.

#include "core/data/BaseDatos.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>
#include <functional>

namespace tarnex {

inline constexpr int FilasAgenda = 57;  // 8:00 to 22:00 in quarters

// "8:00", "8:15" ... "22:00": row r (1..57) is index r - 1.
QStringList horas_agenda();
// The first row of the hour of `hora` (8:00 is 1), 0 outside 8 to 22.
int fila_de_hora(const QTime& hora);

struct EmpleadoAgenda {
    qint32 codigo = 0;
    QString titulo;  // code + " - " + name
};
// The employees in code order.
QVector<EmpleadoAgenda> empleados_agenda(BaseDatos& bd);

// One day as the window holds it: cells[column][row - 1] for each employee column, and the tasks
// in their rows.
struct DiaAgenda {
    QDate dia;
    QVector<qint32> empleados;
    QVector<QStringList> celdas;
    QStringList tareas;
};

// A day emptied: 57 empty cells per employee and one empty task.
DiaAgenda dia_vacio(const QDate& dia, const QVector<qint32>& empleados);
// The stored day. Rows of employees without a column, or with a row outside 1..57, are left out;
// tasks fill rows 0.. in `Linea` order. Errors reach the caller.
DiaAgenda lee_dia(BaseDatos& bd, const QDate& dia, const QVector<qint32>& empleados);
// Replaces the stored day by the one given, in one transaction: a failure leaves the stored day
// as it was and reaches the caller. Empty cells and empty tasks are not stored.
void guarda_dia(BaseDatos& bd, const DiaAgenda& d);

// The old agenda file's entries merged into the company's agenda (first employee's column, the
// hour's first quarter, " " + text appended) and the marker "Agenda340" recorded, all in one
// transaction. A missing file, or one that is not a database of this program, counts as copied
// (one LOG line for the unreadable one). `progreso` gets 0..100. Errors reach the caller and
// leave the company as it was. True when the marker was written now.
inline constexpr const char* MarcaAgendaAntigua = "Agenda340";
bool importa_agenda_antigua(BaseDatos& bd, const QString& fichero_antiguo,
                            const std::function<void(int)>& progreso = {});

}  // namespace tarnex

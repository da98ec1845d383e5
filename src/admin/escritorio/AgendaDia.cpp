#include "admin/escritorio/AgendaDia.h"

#include "core/data/Recordset.h"
#include "core/data/modLog.h"
#include "schema/Actualizaciones.h"

#include <QFile>
#include <QFileInfo>
#include <map>

namespace tarnex {

QStringList horas_agenda() {
    QStringList l;
    for (int r = 0; r < FilasAgenda; ++r)
        l << QString::number(8 + r / 4) + QLatin1Char(':') + QString::number(r % 4 * 15).rightJustified(2, '0');
    return l;
}

int fila_de_hora(const QTime& hora) {
    if (!hora.isValid() || hora.hour() < 8 || hora.hour() > 22) return 0;
    return (hora.hour() - 8) * 4 + 1;
}

QVector<EmpleadoAgenda> empleados_agenda(BaseDatos& bd) {
    QVector<EmpleadoAgenda> l;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT Codigo, Nombre FROM Empleados ORDER BY Codigo"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint32 c = rs->valor(0).toInt();
        l.push_back({c, QString::number(c) + QStringLiteral(" - ") + rs->valor(1).toString()});
    }
    return l;
}

DiaAgenda dia_vacio(const QDate& dia, const QVector<qint32>& empleados) {
    DiaAgenda d;
    d.dia = dia;
    d.empleados = empleados;
    QStringList vacia;
    for (int r = 0; r < FilasAgenda; ++r) vacia << QString();
    d.celdas = QVector<QStringList>(empleados.size(), vacia);
    d.tareas = QStringList{QString()};
    return d;
}

DiaAgenda lee_dia(BaseDatos& bd, const QDate& dia, const QVector<qint32>& empleados) {
    DiaAgenda d = dia_vacio(dia, empleados);
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT Empleado, Linea, Texto FROM Agenda WHERE Fecha = ?"), TipoRecordset::Dinamico, {dia});
    for (; !rs->Eof(); rs->MoveNext()) {
        const int c = static_cast<int>(empleados.indexOf(rs->valor(0).toInt()));
        const int linea = rs->valor(1).toInt();
        // A row outside the grid would land on the heading or on nothing.
        if (c < 0 || linea < 1 || linea > FilasAgenda) continue;
        d.celdas[c][linea - 1] = rs->valor(2).toString();
    }
    auto t = bd.OpenRecordset(
        QStringLiteral("SELECT Texto FROM Tareas WHERE Fecha = ? ORDER BY Linea, rowid"), TipoRecordset::Dinamico, {dia});
    QStringList tareas;
    for (; !t->Eof(); t->MoveNext()) tareas << t->valor(0).toString();
    if (!tareas.isEmpty()) d.tareas = tareas;
    return d;
}

void guarda_dia(BaseDatos& bd, const DiaAgenda& d) {
    Transaccion t(bd);
    bd.Execute(QStringLiteral("DELETE FROM Agenda WHERE Fecha = ?"), {d.dia});
    bd.Execute(QStringLiteral("DELETE FROM Tareas WHERE Fecha = ?"), {d.dia});
    const QString agenda =
        QStringLiteral("INSERT INTO Agenda (Fecha, Empleado, Linea, Texto) VALUES (?, ?, ?, ?)");
    for (int c = 0; c < d.empleados.size() && c < d.celdas.size(); ++c)
        for (int r = 0; r < d.celdas[c].size() && r < FilasAgenda; ++r)
            if (!d.celdas[c][r].isEmpty())
                bd.Execute(agenda, {d.dia, d.empleados[c], r + 1, d.celdas[c][r]});
    const QString tareas = QStringLiteral("INSERT INTO Tareas (Fecha, Linea, Texto) VALUES (?, ?, ?)");
    for (int r = 0; r < d.tareas.size(); ++r)
        if (!d.tareas[r].isEmpty()) bd.Execute(tareas, {d.dia, r, d.tareas[r]});
    t.confirma();
}

namespace {

QString texto_hora(const QVariant& v) {
    if (v.userType() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("H:mm"));
    if (v.userType() == QMetaType::QDateTime)
        return v.toDateTime().time().toString(QStringLiteral("H:mm"));
    return v.toString();
}

struct EntradaAntigua {
    int fila;
    QString texto;
};

}  // namespace

bool importa_agenda_antigua(BaseDatos& bd, const QString& fichero_antiguo,
                            const std::function<void(int)>& progreso) {
    if (clave_registrada(bd, QString::fromLatin1(MarcaAgendaAntigua))) return false;
    // Days in the order the file first names them; entries of a day in file order.
    std::vector<QDate> orden;
    std::map<QDate, std::vector<EntradaAntigua>> dias;
    if (QFileInfo(fichero_antiguo).isFile()) {
        try {
            auto vieja = BaseDatos::abre(fichero_antiguo, true);
            auto rs = vieja->OpenRecordset(QStringLiteral("SELECT Fecha, Hora, Texto FROM Agenda"));
            const QStringList horas = horas_agenda();
            for (; !rs->Eof(); rs->MoveNext()) {
                const QVariant f = rs->valor(0);
                const QDate dia = f.userType() == QMetaType::QDateTime ? f.toDateTime().date() : f.toDate();
                if (!dia.isValid()) continue;
                const QString hora = texto_hora(rs->valor(1)).section(QLatin1Char(':'), 0, 0);
                // The hour as the row labels write it: "9", never "09".
                int fila = 0;
                for (int r = 0; r < horas.size() && !hora.isEmpty(); ++r)
                    if (horas[r].section(QLatin1Char(':'), 0, 0) == hora) {
                        fila = r + 1;
                        break;
                    }
                if (fila == 0) continue;
                if (!dias.count(dia)) orden.push_back(dia);
                dias[dia].push_back({fila, rs->valor(2).toString()});
            }
        } catch (const std::exception& e) {
            // Not a file this program can read: as if there were none.
            escribe_log(QStringLiteral("Agenda antigua"), fichero_antiguo, QString::fromUtf8(e.what()));
            orden.clear();
            dias.clear();
        }
    }
    Transaccion t(bd);
    const QVector<EmpleadoAgenda> emp = empleados_agenda(bd);
    if (!emp.isEmpty() && !orden.empty()) {
        // The first employee's stored cells in one pass (the table has no index to seek a day
        // by), then each cell appended to in place or added.
        const qint32 primero = emp.front().codigo;
        std::map<std::pair<QDate, int>, std::pair<qint64, QString>> celdas;
        {
            auto rs = bd.OpenRecordset(
                QStringLiteral("SELECT rowid, Fecha, Linea, Texto FROM Agenda WHERE Empleado = ?"),
                TipoRecordset::Dinamico, {primero});
            for (; !rs->Eof(); rs->MoveNext()) {
                const QDate dia = rs->valor(1).toDate();
                if (dias.count(dia)) celdas[{dia, rs->valor(2).toInt()}] = {rs->valor(0).toLongLong(), rs->valor(3).toString()};
            }
        }
        for (const QDate& dia : orden)
            for (const EntradaAntigua& e : dias[dia]) {
                auto& c = celdas[{dia, e.fila}];
                c.second += QLatin1Char(' ') + e.texto;
            }
        const QString actualiza = QStringLiteral("UPDATE Agenda SET Texto = ? WHERE rowid = ?");
        const QString inserta =
            QStringLiteral("INSERT INTO Agenda (Fecha, Empleado, Linea, Texto) VALUES (?, ?, ?, ?)");
        int hechos = 0;
        for (const auto& [clave, valor] : celdas) {
            if (!dias.count(clave.first)) continue;
            if (valor.first > 0) bd.Execute(actualiza, {valor.second, valor.first});
            else bd.Execute(inserta, {clave.first, primero, clave.second, valor.second});
            if (progreso) progreso(static_cast<int>(++hechos * 100 / celdas.size()));
        }
    }
    registra_clave_directa(bd, QString::fromLatin1(MarcaAgendaAntigua));
    t.confirma();
    return true;
}

}  // namespace tarnex

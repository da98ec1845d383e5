/*
 * Keeps the staff clock in [ControlPersonal] and turns its events into a panel state, messages and
 * a report of hours. At the clock, huecos_control lays out the employees, identifica_empleado
 * compares the typed key, esta_dentro reads the latest event and registra_evento adds the next
 * one. registra_evento writes what it is given, so the key check and the choice of action belong
 * before that call. Later informe_control joins the stored date and time again and pairs exits
 * with entries. The literal words "Entrada" and "Salida" link these steps, and they are compared
 * exactly, case included.
 */
#include "reports/registers/ControlPresencia.h"

#include "core/codec/ClaveSegura.h"
#include "core/data/BaseDatos.h"

namespace tarnex::informes {

// Navigation places are pushed into the same list as employees, so a page is simply a run of
// kHuecosPagina entries. With 14 employees the last one takes place 13 and no arrows appear. With
// 15, place 13 becomes ">", place 14 "<" opens the second page, and the two employees left follow
// it.
std::vector<Hueco> huecos_control(const std::vector<std::pair<qint32, QString>>& empleados) {
    std::vector<Hueco> r;
    const size_t n = empleados.size();
    for (size_t i = 0; i < n; ++i) {
        // The page's last place goes to navigation unless only this employee is left.
        if (r.size() % kHuecosPagina == kHuecosPagina - 1 && n - i > 1) {
            r.push_back({QStringLiteral(">"), {}});
            r.push_back({QStringLiteral("<"), {}});
        }
        r.push_back({QString::number(empleados[i].first) + QStringLiteral(" - ") + empleados[i].second,
                     QString::number(empleados[i].first)});
    }
    return r;
}

std::vector<Hueco> huecos_control(BaseDatos& bd) {
    std::vector<std::pair<qint32, QString>> e;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Empleados]"), TipoRecordset::Dinamico);
    for (; !rs->Eof(); rs->MoveNext()) e.emplace_back(rs->valor(0).toInt(), rs->valor(1).toString());
    return huecos_control(e);
}

// An employee without events counts as outside, because the query then returns no row.
bool esta_dentro(BaseDatos& bd, qint32 codigo) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [accion] FROM [ControlPersonal] WHERE [Personal] = ? "
                                              "ORDER BY [ID] DESC LIMIT 1"),
                               TipoRecordset::Dinamico, {codigo});
    return !rs->Eof() && rs->valor(0).toString() == QLatin1String("Entrada");
}

bool identifica_empleado(BaseDatos& bd, qint32 codigo, const QString& tecleada) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Categoria] FROM [Empleados] WHERE [Codigo] = ?"),
                               TipoRecordset::Dinamico, {codigo});
    // This test must come before the empty key case: otherwise an unknown code with an empty key
    // box would read as identified.
    if (rs->Eof()) return false;
    const QString almacenada = rs->valor(0).toString();
    // No key stored: the empty key box identifies.
    if (almacenada.isEmpty()) return tecleada.isEmpty();
    return clave_coincide(almacenada, tecleada);
}

void registra_evento(BaseDatos& bd, const QString& accion, qint32 codigo, const QDateTime& identificado,
                     const QString& observaciones) {
    // The moment is split into [fecha] and [Hora], which informe_control puts together again. [ID]
    // is left for the table to assign, and esta_dentro relies on it growing with each event.
    bd.Execute(QStringLiteral("INSERT INTO [ControlPersonal] ([accion],[Personal],[fecha],[Hora],[Observaciones]) "
                              "VALUES (?,?,?,?,?)"),
               {accion, codigo, identificado.date(), identificado.time(), observaciones});
}

QString mensaje_registro(const QString& accion) {
    // Any action other than "Salida" gets the entry text.
    return (accion == QLatin1String("Salida") ? QStringLiteral("Ha Realizado la Salida")
                                              : QStringLiteral("Ha Realizado la Entrada")) +
           QStringLiteral("\r\n              Con Exito");
}

QStringList motivos_salida(BaseDatos& bd) {
    QStringList r;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [ID], [Motivo] FROM [MotivoSalidas] ORDER BY [ID]"),
                               TipoRecordset::Dinamico);
    // elimina_motivo reads the ID back from this text, so the " - " after the number must stay in
    // step with it.
    for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toString() + QStringLiteral(" - ") + rs->valor(1).toString();
    return r;
}

void agrega_motivo(BaseDatos& bd, const QString& motivo) {
    if (motivo.isEmpty()) return;
    bd.Execute(QStringLiteral("INSERT INTO [MotivoSalidas] ([Motivo]) VALUES (?)"), {motivo});
}

void elimina_motivo(BaseDatos& bd, const QString& elemento) {
    bool ok = false;
    // Only the part before the first " -" is converted, so "12 - Baja - tarde" gives 12 even
    // though the reason has a dash of its own.
    const qint32 id = elemento.section(QStringLiteral(" -"), 0, 0).trimmed().toInt(&ok);
    if (ok) bd.Execute(QStringLiteral("DELETE FROM [MotivoSalidas] WHERE [ID] = ?"), {id});
}

}  // namespace tarnex::informes

#include "core/base/EstadoPrograma.h"
#include "reports/comun/AvanceFilas.h"
#include "core/text/Formato.h"

#include <QTimeZone>

namespace tarnex::informes {

double horas_control(const QDateTime& entrada, const QDateTime& salida) {
    // Minute boundaries passed: seconds are left aside; the dates count, so a night shift is positive.
    const auto minuto = [](const QDateTime& m) {
        // Date and time are read as UTC so that every day lasts 24 hours and a clock change in the
        // night neither adds nor removes an hour.
        const qint64 s = QDateTime(m.date(), m.time(), QTimeZone::utc()).toSecsSinceEpoch();
        // Integer division truncates towards zero, so moments before 1970 need the -59 to round
        // down: second -1 falls in minute -1, not 0.
        return s >= 0 ? s / 60 : (s - 59) / 60;
    };
    return static_cast<double>(minuto(salida) - minuto(entrada)) / 60.0;
}

std::vector<FilaControl> informe_control(BaseDatos& bd, const QDate& desde, const QDate& hasta, qint32 empleado,
                                         const QString& accion, Avance* avance) {
    QString sql = QStringLiteral(
        "SELECT C.[ID], C.[accion], E.[Nombre], C.[fecha], C.[Hora], C.[Observaciones], C.[Personal] "
        "FROM [Empleados] AS E INNER JOIN [ControlPersonal] AS C ON E.[Codigo] = C.[Personal] "
        "WHERE C.[fecha] >= ? AND C.[fecha] < ?");
    // The upper limit is the day after `hasta` with "<", which keeps events of the last day even
    // if [fecha] carries a time. The values are bound by position, so each condition added below
    // must append its value in the same order.
    QVariantList ps{desde, hasta.addDays(1)};
    if (empleado != 0) {
        sql += QStringLiteral(" AND C.[Personal] = ?");
        ps << empleado;
    }
    if (!accion.isEmpty()) {
        sql += QStringLiteral(" AND C.[accion] = ?");
        ps << accion;
    }
    // Sorting by employee first keeps one person's events together, which is why a single open
    // entry is enough for the pairing; [ID] settles events with the same date and time.
    sql += QStringLiteral(" ORDER BY E.[Codigo], C.[fecha], C.[Hora], C.[ID]");
    std::vector<FilaControl> r;
    double total = 0;
    // The open entry: its employee code and moment; paired by code, so namesakes never pair.
    std::optional<std::pair<qint32, QDateTime>> entrada;
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, ps);
    AvanceFilas pasos(avance);
    pasos.suma_total(rs->RecordCount());
    for (; !rs->Eof(); rs->MoveNext(), pasos.paso()) {
        const QString a = rs->valor(1).toString();
        const QDate f = rs->valor(3).toDate();
        const QTime h = rs->valor(4).toDateTime().time();
        const qint32 codigo = rs->valor(6).toInt();
        FilaControl fila{{rs->valor(0).toString(), a, rs->valor(2).toString(), formatea(QVariant(f)),
                          h.toString(QStringLiteral("HH:mm:ss")), QString(), rs->valor(5).toString()}};
        if (a == QLatin1String("Salida") && entrada && entrada->first == codigo) {
            const double horas = horas_control(entrada->second, QDateTime(f, h));
            // The hours are added before they are formatted, so three stays of 20 minutes total 1
            // hour rather than three rounded thirds.
            total += horas;
            fila.textos[5] = formatea(horas, 2);
        } else {
            entrada.reset();
        }
        // A second entry in a row replaces the first: entries at 8:00 and 9:00 with an exit at
        // 10:00 give 1 hour.
        if (a == QLatin1String("Entrada")) entrada = std::make_pair(codigo, QDateTime(f, h));
        r.push_back(std::move(fila));
    }
    if (total > 0) {
        QStringList raya(7), suma(7);
        raya[5] = QStringLiteral("--------");
        suma[5] = formatea(total, 2);
        r.push_back({raya, true});
        r.push_back({suma, true});
    }
    return r;
}

}  // namespace tarnex::informes

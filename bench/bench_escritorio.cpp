// The desk windows: an agenda day change (the day left stored, the next one shown) among 50
// employees and 100,000 stored cells, beside bare prepared statements doing the same; the copy of
// an old agenda file of 20,000 entries; a phone book opening on 10,000 entries; 10,000 clients
// copied into the phone book.

#include "admin/escritorio/AgendaDia.h"
#include "admin/escritorio/Telefonos.h"
#include "admin/escritorio/frmTelefonos.h"
#include "admin/escritorio/frmUtiAgenda.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "schema/Actualizaciones.h"

#include <QDate>
#include <QFile>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr int Empleados = 50;
constexpr int Celdas = 100000;
// The cells run from here to 2026-09-26. The old agenda benchmark clears everything before 2012,
// so this date must stay later than that.
const QDate Inicio(2024, 1, 1);

bool prepara() {
    // A static local runs the lambda once per process and keeps its result, so the benchmarks
    // share one filled company and a failed opening is not tried again.
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        Transaccion tr(*bd);
        for (int e = 1; e <= Empleados; ++e)
            bd->Execute(QStringLiteral("INSERT INTO Empleados (Codigo, Nombre) VALUES (?, ?)"),
                        {e, QStringLiteral("Empleado %1").arg(e)});
        // 100 cells a day over 1,000 days.
        for (int i = 0; i < Celdas; ++i)
            bd->Execute(QStringLiteral("INSERT INTO Agenda (Fecha, Empleado, Linea, Texto) VALUES (?, ?, ?, ?)"),
                        {Inicio.addDays(i / 100), 1 + i % Empleados, 1 + (i / Empleados) % 57,
                         QStringLiteral("Cita %1").arg(i)});
        for (int i = 0; i < 10000; ++i)
            bd->Execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social], [Telefono 1]) VALUES (?, ?, ?)"),
                        {i + 1, QStringLiteral("Cliente %1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("600000000")});
        // With both marks recorded, the old agenda and phone book count as already brought in; the
        // import benchmark removes its own mark before each run.
        registra_clave(*bd, QString::fromLatin1(MarcaAgendaAntigua));
        registra_clave(*bd, QString::fromLatin1(MarcaTelefonosAntiguos));
        tr.confirma();
        return true;
    }();
    return hecho;
}

void BM_CambioDiaAgenda(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("sin empresa");
    frmUtiAgenda w;
    w.cambia_dia(Inicio);
    // The window already shows day 0, so the pre-increment asks for day 1 first, then 0, then 1:
    // each iteration is a real change of day.
    int i = 0;
    for (auto _ : s) w.cambia_dia(Inicio.addDays(++i % 2));
}
BENCHMARK(BM_CambioDiaAgenda)->Unit(benchmark::kMillisecond);

// The same work with bare statements: delete the day, insert its cells, read the next day.
void BM_CambioDiaSentencias(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("sin empresa");
    sqlite3* h = nullptr;
    sqlite3_open_v2(base_datos_empresa().Name().toUtf8().constData(), &h,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    struct Celda {
        int empleado, linea;
        QByteArray texto;
    };
    // Both days are held in memory before timing starts, so the loop can put back exactly the rows
    // it deletes.
    std::vector<Celda> dia[2];
    for (int d = 0; d < 2; ++d) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(h, "SELECT Empleado, Linea, Texto FROM Agenda WHERE Fecha = ?", -1, &q, nullptr);
        const QByteArray f = Inicio.addDays(d).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(q, 1, f.constData(), -1, SQLITE_TRANSIENT);
        // SQLite's text pointer lasts only until the next step or finalize, hence the copy into a
        // QByteArray.
        while (sqlite3_step(q) == SQLITE_ROW)
            dia[d].push_back({sqlite3_column_int(q, 0), sqlite3_column_int(q, 1),
                              QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(q, 2)))});
        sqlite3_finalize(q);
    }
    // Prepared once outside the loop, so compiling the SQL is not part of the measured time.
    sqlite3_stmt *borra = nullptr, *borra_t = nullptr, *inserta = nullptr, *lee = nullptr;
    sqlite3_prepare_v2(h, "DELETE FROM Agenda WHERE Fecha = ?", -1, &borra, nullptr);
    sqlite3_prepare_v2(h, "DELETE FROM Tareas WHERE Fecha = ?", -1, &borra_t, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Agenda (Fecha, Empleado, Linea, Texto) VALUES (?, ?, ?, ?)", -1, &inserta, nullptr);
    sqlite3_prepare_v2(h, "SELECT Empleado, Linea, Texto FROM Agenda WHERE Fecha = ?", -1, &lee, nullptr);
    int i = 0;
    for (auto _ : s) {
        // d is the day left and 1 - d the day shown: the first iteration rewrites 2024-01-01 and
        // reads 2024-01-02, the second does the reverse.
        const int d = i % 2;
        ++i;
        const QByteArray f = Inicio.addDays(d).toString(Qt::ISODate).toUtf8();
        const QByteArray g = Inicio.addDays(1 - d).toString(Qt::ISODate).toUtf8();
        // One transaction covers the two deletes and the inserts; without it each statement would
        // commit on its own and the commits would dominate the figure.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* b : {borra, borra_t}) {
            // SQLITE_STATIC makes no copy, so the buffer must outlive the step. The bindings
            // survive the reset and point to freed memory once the iteration ends, so every
            // statement is bound again before it is stepped.
            sqlite3_bind_text(b, 1, f.constData(), -1, SQLITE_STATIC);
            sqlite3_step(b);
            sqlite3_reset(b);
        }
        for (const Celda& c : dia[d]) {
            sqlite3_bind_text(inserta, 1, f.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int(inserta, 2, c.empleado);
            sqlite3_bind_int(inserta, 3, c.linea);
            sqlite3_bind_text(inserta, 4, c.texto.constData(), -1, SQLITE_STATIC);
            sqlite3_step(inserta);
            sqlite3_reset(inserta);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_bind_text(lee, 1, g.constData(), -1, SQLITE_STATIC);
        int n = 0;
        while (sqlite3_step(lee) == SQLITE_ROW) n += sqlite3_column_bytes(lee, 2);
        // Ends the read; a statement that has not been reset cannot be bound again.
        sqlite3_reset(lee);
        benchmark::DoNotOptimize(n);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    for (sqlite3_stmt* q : {borra, borra_t, inserta, lee}) sqlite3_finalize(q);
    sqlite3_close(h);
}
BENCHMARK(BM_CambioDiaSentencias)->Unit(benchmark::kMillisecond);

void BM_AgendaAntigua20000(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("sin empresa");
    const QString vieja = carpeta().filePath(QStringLiteral("AGENDA.MDB"));
    if (!QFile::exists(vieja)) {
        auto v = BaseDatos::crea(vieja);
        v->Execute(QStringLiteral("CREATE TABLE Agenda (Fecha DATETIME, Hora VARCHAR(10), Texto LONGTEXT)"));
        Transaccion t(*v);
        // Forty entries a day for 500 days, ending on 2011-05-15. Hours go from 8:30 to 21:30 and
        // repeat within a day: entries 0, 14 and 28 all fall at 8:30 on the first.
        for (int i = 0; i < 20000; ++i)
            v->Execute(QStringLiteral("INSERT INTO Agenda VALUES (?, ?, ?)"),
                       {QDate(2010, 1, 1).addDays(i / 40), QStringLiteral("%1:30").arg(8 + i % 14),
                        QStringLiteral("Antigua %1").arg(i)});
        t.confirma();
        v->Close();
    }
    BaseDatos& bd = base_datos_empresa();
    for (auto _ : s) {
        s.PauseTiming();
        // Untimed undoing of the previous import: its entries all predate 2012, so the seeded
        // cells stay.
        bd.Execute(QStringLiteral("DELETE FROM Agenda WHERE Fecha < '2012-01-01'"));
        bd.Execute(QStringLiteral("DELETE FROM Actualizaciones WHERE [Numero Actualizacion] = ?"),
                   {QString::fromLatin1(MarcaAgendaAntigua)});
        s.ResumeTiming();
        importa_agenda_antigua(bd, vieja);
    }
}
BENCHMARK(BM_AgendaAntigua20000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AbreTelefonos10000(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("sin empresa");
    BaseDatos& bd = base_datos_empresa();
    QVector<FilaTelefono> filas;
    for (int i = 0; i < 10000; ++i)
        filas.push_back({QStringLiteral("Contacto %1").arg(i), QStringLiteral("600%1").arg(i), {}, {}, {}});
    guarda_pestana(bd, 0, filas);
    // Building and destroying the window are both timed.
    for (auto _ : s) {
        frmTelefonos w;
        benchmark::DoNotOptimize(w.gridTelefonos[0]->rowCount());
    }
    bd.Execute(QStringLiteral("DELETE FROM Telefonos"));
}
BENCHMARK(BM_AbreTelefonos10000)->Unit(benchmark::kMillisecond);

void BM_CopiaClientes10000(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("sin empresa");
    BaseDatos& bd = base_datos_empresa();
    for (auto _ : s) {
        s.PauseTiming();
        bd.Execute(QStringLiteral("DELETE FROM Telefonos"));
        // Built while the clock is stopped and over an empty table; the pointer lets the window be
        // destroyed off the clock too.
        auto w = std::make_unique<frmTelefonos>();
        s.ResumeTiming();
        w->carga_telefonos_ficheros(QStringLiteral("Clientes"), false);
        s.PauseTiming();
        w.reset();
        // The library expects the timer to be running when an iteration ends.
        s.ResumeTiming();
    }
}
BENCHMARK(BM_CopiaClientes10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }

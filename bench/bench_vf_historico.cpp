// The «Registros VERI*FACTU» window over a company of 1,000, 10,000 and 100,000 records: its list
// read (`carga`, what it does at opening and after every command: its first page and the status
// line's counts) beside a bare yardstick reading the same page through the chain's index and the
// same counts through the state's index on the sqlite3 C API, every cell made a QString, in
// alternating rounds; and the whole window opened, shown and painted, then closed
// (`apertura_ms`; the view asks for a second page as it lays out).

#include "comun/Alternadas.h"
#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"
#include "core/data/BaseDatos.h"
#include "core/services/AvisosAgencia.h"
#include "fiscal/verifactu/frmVerifactuHistorico.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using namespace tarnex;

// The company's records: one chain, answered long ago but for a refused one in every thousand and
// the last ten, still waiting.
void llena(BaseDatos& bd, int n) {
    bd.BeginTrans();
    bd.Execute(QStringLiteral("DELETE FROM [Registros VeriFactu]"));
    bd.Execute(medida::serie(n) +
               QStringLiteral("INSERT INTO [Registros VeriFactu] (Orden, Cadena, TipoDocumento, Numero, Operacion, "
                              "IDEmisorFactura, NumSerieFactura, FechaExpedicionFactura, TipoFactura, Huella, Estado, "
                              "Codigo, Descripcion, CSV, FechaEnvio, Intentos, FechaHoraHusoGenRegistro) SELECT n, "
                              "'B00000034|1', 'Facturas de Venta', n, 'Alta', 'B00000034', 'F/' || n, '15-01-2026', "
                              "'F1', printf('%064d', n), CASE WHEN n > ? - 10 THEN 'Pendiente' WHEN n % 1000 = 500 "
                              "THEN 'Incorrecto' ELSE 'Correcto' END, CASE WHEN n % 1000 = 500 THEN '1109' END, "
                              "'Respuesta de la AEAT', 'A-' || n, '2026-01-15 10:00:00', 1, "
                              "'2026-01-15T10:00:00+01:00' FROM s"),
               {n});
    bd.CommitTrans();
}

// The bare read of what the window shows first, its statements prepared once.
struct LecturaDesnuda {
    sqlite3_stmt* cabeza;
    sqlite3_stmt* pagina;
    sqlite3_stmt* cuenta;
    sqlite3_stmt* rechazados;
};

LecturaDesnuda prepara_lectura(medida::Desnuda& d) {
    static const char* const filas =
        "SELECT r.ID, r.Orden, r.Cadena, r.TipoDocumento, r.Numero, r.NumSerieFactura, r.FechaExpedicionFactura, "
        "r.TipoFactura, r.Operacion, r.Subsanacion, r.RechazoPrevio, r.Estado, r.Codigo, substr(r.Descripcion, 1, 200), "
        "r.CSV, strftime('%d-%m-%Y %H:%M:%S', r.FechaEnvio), r.Intentos, strftime('%d-%m-%Y %H:%M:%S', r.ProximoIntento), "
        "r.EstadoRegistroDuplicado, CASE WHEN r.Estado = 'Incorrecto' "
        "THEN EXISTS (SELECT 1 FROM [Registros VeriFactu] s WHERE s.TipoDocumento = r.TipoDocumento AND s.Numero = "
        "r.Numero AND +s.Cadena = r.Cadena AND +s.Orden > r.Orden) ELSE 0 END FROM [Registros VeriFactu] r WHERE "
        "r.Cadena = ? AND r.Orden < ? ORDER BY r.Orden DESC LIMIT 201";
    sqlite3_stmt* cabeza = d.prepara(QStringLiteral("SELECT min(Cadena) FROM [Registros VeriFactu]"));
    sqlite3_stmt* pagina = d.prepara(QString::fromLatin1(filas));
    sqlite3_stmt* cuenta = d.prepara(QStringLiteral("SELECT count(*) FROM [Registros VeriFactu] WHERE Estado = ?"));
    sqlite3_stmt* rechazados = d.prepara(QStringLiteral(
        "SELECT count(*) FROM [Registros VeriFactu] r WHERE r.Estado = 'Incorrecto' AND NOT EXISTS (SELECT 1 FROM "
        "[Registros VeriFactu] s WHERE s.TipoDocumento = r.TipoDocumento AND s.Numero = r.Numero AND +s.Cadena = r.Cadena "
        "AND +s.Orden > r.Orden)"));
    return {cabeza, pagina, cuenta, rechazados};
}

int lectura_desnuda(const LecturaDesnuda& l) {
    auto [cabeza, pagina, cuenta, rechazados] = l;
    int leidas = 0;
    if (sqlite3_step(cabeza) == SQLITE_ROW) {
        const QString cadena = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(cabeza, 0)));
        const QByteArray c = cadena.toUtf8();
        sqlite3_bind_text(pagina, 1, c.constData(), static_cast<int>(c.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(pagina, 2, std::numeric_limits<qint64>::max());
        QStringList celdas;
        while (sqlite3_step(pagina) == SQLITE_ROW) {
            celdas.clear();
            for (int i = 0; i < 20; ++i)
                celdas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pagina, i)),
                                            sqlite3_column_bytes(pagina, i));
            ++leidas;
        }
        sqlite3_reset(pagina);
    }
    sqlite3_reset(cabeza);
    for (const char* e : {"Pendiente", "Enviando"}) {
        sqlite3_bind_text(cuenta, 1, e, -1, SQLITE_STATIC);
        sqlite3_step(cuenta);
        benchmark::DoNotOptimize(sqlite3_column_int(cuenta, 0));
        sqlite3_reset(cuenta);
    }
    sqlite3_step(rechazados);
    benchmark::DoNotOptimize(sqlite3_column_int(rechazados, 0));
    sqlite3_reset(rechazados);
    return leidas;
}

void BM_AperturaRegistrosVerifactu(benchmark::State& state) {
    auto bd = medida::abre_empresa_plantilla();
    if (!bd) {
        state.SkipWithError("no company");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    llena(*bd, n);
    medida::Desnuda desnuda(bd->Name());
    const LecturaDesnuda lectura = prepara_lectura(desnuda);
    bool ok = true;
    for (auto _ : state) {
        frmVerifactuHistorico w;
        const medida::Alternadas a = medida::alterna(
            9, 20,
            [&](int) {
                w.carga();
                return w.lista()->model()->rowCount() == std::min(n, 200);
            },
            [&](int) {
                const int leidas = lectura_desnuda(lectura);   // the page and the row that tells it goes on
                return leidas == std::min(n, 201);
            });
        ok = ok && a.ok;
        medida::anota(state, a, 2);
        // The whole window as the user opens it: built, its list read, shown and painted.
        std::vector<double> aperturas;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            {
                frmVerifactuHistorico v;
                v.resize(1300, 520);
                v.show();
                QApplication::processEvents();
                ok = ok && v.lista()->model()->rowCount() >= std::min(n, 200);
            }
            aperturas.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
        state.counters["apertura_ms"] = medida::mediana_de(aperturas);
        state.counters["objetivo_apertura_ms"] = 250;
    }
    if (!ok) state.SkipWithError("the window did not show its first page");
}
BENCHMARK(BM_AperturaRegistrosVerifactu)
    ->ArgName("registros")
    ->Arg(1000)
    ->Arg(medida::a_escala(10000, 2000))
    ->Arg(medida::a_escala(100000, 5000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The window open during a send, its list scrolled to its end (every page read): each answer of the
// send, 1,000 records written answered by the sender's connection, tells the window, which shows
// what changed. `respuesta_ms`: the median of nine answers, from the sender's word to the window
// shown again (what the window is frozen for).
void BM_RespuestaConVentanaDesplazada(benchmark::State& state) {
    auto bd = medida::abre_empresa_plantilla();
    if (!bd) return state.SkipWithError("no company");
    const int n = static_cast<int>(state.range(0));
    const int enviados = std::min(1000, n / 2);
    llena(*bd, n);
    medida::Desnuda emisor(bd->Name());
    const auto espera = [&] {
        emisor.ejecuta(QStringLiteral("UPDATE [Registros VeriFactu] SET Estado = 'Pendiente' WHERE Orden > %1").arg(n - enviados));
    };
    espera();
    bool ok = true;
    for (auto _ : state) {
        frmVerifactuHistorico v;
        v.resize(1300, 520);
        v.show();
        QApplication::processEvents();
        QAbstractItemModel* m = v.lista()->model();
        while (m->canFetchMore({})) m->fetchMore({});
        v.lista()->scrollToBottom();
        QApplication::processEvents();
        std::vector<double> respuestas;
        for (int i = 0; i < 9; ++i) {
            espera();
            emisor.ejecuta(QStringLiteral("UPDATE [Registros VeriFactu] SET Estado = 'Correcto' WHERE Orden > %1").arg(n - enviados));
            QElapsedTimer t;
            t.start();
            AvisosAgencia::instancia().registros_cambiados();
            QApplication::processEvents();
            respuestas.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            ok = ok && m->rowCount() > 200;
        }
        state.counters["respuesta_ms"] = medida::mediana_de(respuestas);
        state.counters["respuesta_max_ms"] = *std::max_element(respuestas.begin(), respuestas.end());
        state.counters["objetivo_respuesta_max_ms"] = 100;
        state.counters["filas"] = m->rowCount();
    }
    if (!ok) state.SkipWithError("the window did not keep its rows");
}
BENCHMARK(BM_RespuestaConVentanaDesplazada)
    ->ArgName("registros")
    ->Arg(medida::a_escala(100000, 5000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }

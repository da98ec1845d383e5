// The warehouse import of a large file, and a real bulk modification of every article against a
// bare table-recordset edit of the same field in one transaction.

#include "comun/EmpresaMedida.h"
#include "comun/HuecoInterfaz.h"

#include "admin/modificar/ModificacionMasiva.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "exchange/almacen/ImportacionAlmacen.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

constexpr int Articulos = 100000;

BaseDatos& empresa() {
    static std::shared_ptr<BaseDatos> bd = [] {
        auto b = medida::abre_empresa_plantilla();
        if (!b) return b;
        Transaccion tr(*b);
        for (int i = 1; i <= Articulos; ++i)
            b->Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, Stock, [PVP 1]) VALUES (?, ?, 0, 10)"),
                       {QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Artículo %1").arg(i)});
        tr.confirma();
        return b;
    }();
    return *bd;
}

// 100,000 lines: a header, then goods-entry rows and inventory rows over the articles.
QByteArray fichero_almacen() {
    QByteArray f = "13;Fac;1;A-1\r\n";
    for (int i = 1; i < Articulos; ++i) {
        const QByteArray ref = QStringLiteral("A%1").arg((i % Articulos) + 1, 6, 10, QLatin1Char('0')).toLatin1();
        f += (i % 2 ? "23" + ref + ";2;1.50\r\n" : "21" + ref + ";1\r\n");
    }
    return f;
}

void BM_ImportacionAlmacen(benchmark::State& state) {
    BaseDatos& bd = empresa();
    const QByteArray f = fichero_almacen();
    for (auto _ : state) importa_almacen(bd, f, {});
    state.counters["lineas/s"] = benchmark::Counter(double(Articulos) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportacionAlmacen)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ModificacionReal(benchmark::State& state) {
    BaseDatos& bd = empresa();
    ReglasModificar r;
    r.opcion = OpcionCambio::AumentaFijo;
    r.valor = QStringLiteral("1");
    for (auto _ : state) {
        const ResultadoModificacion res = ejecuta_modificacion(bd, QStringLiteral("Articulos"), QStringLiteral("PVP 1"), {}, r, false);
        if (res.modificados != Articulos) state.SkipWithError("not every article was changed");
    }
}
BENCHMARK(BM_ModificacionReal)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same run as the window makes it, on its worker with a connection of its own: "hueco_ms" is
// the longest the window went without answering.
void BM_ModificacionEnFondo(benchmark::State& state) {
    const QString fichero = empresa().Name();
    ReglasModificar r;
    r.opcion = OpcionCambio::AumentaFijo;
    r.valor = QStringLiteral("1");
    double hueco = 0;
    for (auto _ : state) {
        int modificados = 0;
        hueco = medida::hueco_interfaz_ms([&](Avance& a) {
            auto bd = BaseDatos::abre(fichero);
            modificados = ejecuta_modificacion(*bd, QStringLiteral("Articulos"), QStringLiteral("PVP 1"), {}, r, false, &a)
                              .modificados;
        });
        if (modificados != Articulos) state.SkipWithError("not every article was changed");
    }
    state.counters["hueco_ms"] = hueco;
    state.counters["objetivo_hueco_ms"] = 100;
}
BENCHMARK(BM_ModificacionEnFondo)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same field edited through a bare table recordset, in one transaction.
void BM_EdicionTablaPvp(benchmark::State& state) {
    BaseDatos& bd = empresa();
    for (auto _ : state) {
        Transaccion tr(bd);
        auto rs = bd.OpenRecordset(QStringLiteral("Articulos"), TipoRecordset::Tabla);
        for (; !rs->Eof(); rs->MoveNext()) {
            rs->Edit();
            rs->fija(QStringLiteral("PVP 1"), rs->valor(QStringLiteral("PVP 1")).toDouble() + 1);
            rs->Update();
        }
        rs.reset();
        tr.confirma();
    }
}
BENCHMARK(BM_EdicionTablaPvp)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    return medida::ejecuta_con_ventanas(argc, argv);
}

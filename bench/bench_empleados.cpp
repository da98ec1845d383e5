// The employees window: opening it on 100,000 employees beside the suppliers window on as many
// suppliers; an employee's statistics over 5,000 work reports spread over 500 works, with one
// column per work and with the "[Todos]" column alone; a save with a typed time-clock key beside
// the key's digest alone and a save without one.

#include "core/codec/ClaveSegura.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/RegistroDocumentos.h"
#include "masters/employees/LogicaEmpleados.h"
#include "masters/employees/frmEmpleados.h"
#include "masters/suppliers/frmProveedores.h"

#include <QDate>
#include <benchmark/benchmark.h>

#include "comun/AperturaVentana.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// Every benchmark here except the bare digest first calls prepara, which builds the company once
// per process and afterwards returns the remembered outcome, so windows, statistics and saves all
// run on the same data. The window benchmarks hand that outcome to mide_apertura, while
// estadisticas and guarda hold the loops shared by their two variants, which differ only in the
// argument passed. All work reports belong to employee 1, the one the statistics read and the
// saves update.
constexpr int Partes = 5000;
constexpr int Obras = 500;

bool prepara() {
    // The static keeps the lambda's result, false included, so a template that could not be opened
    // is not tried again by later benchmarks.
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        registra_documentos();
        Transaccion tr(*bd);
        for (int i = 1; i <= 100000; ++i) {
            bd->Execute(QStringLiteral("INSERT INTO Empleados (Codigo, Nombre) VALUES (?, ?)"),
                        {i, QStringLiteral("Empleado %1").arg(i)});
        }
        for (int o = 1; o <= Obras; ++o)
            bd->Execute(QStringLiteral("INSERT INTO Obras (Codigo, Nombre) VALUES (?, ?)"),
                        {o, QStringLiteral("Obra %1").arg(o)});
        const QDate inicio(2023, 1, 2);
        // The remainders spread the reports evenly: report 499 goes to work 500 and report 500 to
        // work 1, which gives each of the 500 works ten reports. Dates repeat after 700 days, from
        // 2 January 2023 to 1 December 2024.
        for (int n = 1; n <= Partes; ++n)
            bd->Execute(QStringLiteral("INSERT INTO [Partes de Trabajo] ([Numero Parte], Fecha, Empleado, Obra, "
                                       "Precio, Horas) VALUES (?, ?, 1, ?, 20, 8)"),
                        {n, inicio.addDays(n % 700), 1 + n % Obras});
        inserta_proveedores(*bd, 100000);
        tr.confirma();
        usuario_con_derechos(QStringLiteral("PEPE"), {"C51", "C52", "C53", "C54"});
        return true;
    }();
    return hecho;
}

void BM_AbreProveedoresJunto(benchmark::State& s) { mide_apertura<frmProveedores>(s, prepara()); }
BENCHMARK(BM_AbreProveedoresJunto)->Unit(benchmark::kMillisecond);

void BM_AbreEmpleados(benchmark::State& s) { mide_apertura<frmEmpleados>(s, prepara()); }
BENCHMARK(BM_AbreEmpleados)->Unit(benchmark::kMillisecond);

void estadisticas(benchmark::State& s, const QList<qint32>& obras) {
    // SkipWithError does not leave the function, but a benchmark loop entered after it runs no
    // iterations.
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        const auto columnas = estadisticas_empleado(1, {}, {QString()}, obras);
        // One column more than the works asked for is expected: 501 for the 500 works, 1 for the
        // empty list.
        if (columnas.size() != static_cast<std::size_t>(obras.size()) + 1) s.SkipWithError("unexpected columns");
        benchmark::DoNotOptimize(columnas.data());
    }
}

void BM_EstadisticasEmpleadoQuinientasObras(benchmark::State& s) {
    QList<qint32> obras;
    for (int o = 1; o <= Obras; ++o) obras << o;
    estadisticas(s, obras);
}
BENCHMARK(BM_EstadisticasEmpleadoQuinientasObras)->Unit(benchmark::kMillisecond);

void BM_EstadisticasEmpleadoSinObras(benchmark::State& s) { estadisticas(s, {}); }
BENCHMARK(BM_EstadisticasEmpleadoSinObras)->Unit(benchmark::kMillisecond);

// The key's digest alone: what a save with a typed key adds to one without.
void BM_CifraClave(benchmark::State& s) {
    // The key is the one BM_GuardaEmpleadoConClave types, so the two figures can be compared.
    for (auto _ : s) benchmark::DoNotOptimize(cifra_clave(QStringLiteral("4321")));
}
BENCHMARK(BM_CifraClave)->Unit(benchmark::kMillisecond);

void guarda(benchmark::State& s, const QString& clave) {
    if (!prepara()) s.SkipWithError("no company");
    BaseDatos& bd = base_datos_empresa();
    for (auto _ : s) {
        Transaccion tr(bd);
        // The key is digested with the transaction already open, and the commit is timed too, so
        // the figure covers the whole save.
        const std::optional<QString> cifrada = clave_a_guardar(clave);
        // The digest goes into Categoria. Without one, the UPDATE leaves that column out and its
        // stored value stays as it was.
        if (cifrada)
            bd.Execute(QStringLiteral("UPDATE Empleados SET Nombre = ?, Categoria = ? WHERE Codigo = 1"),
                       {QStringLiteral("Empleado 1"), *cifrada});
        else
            bd.Execute(QStringLiteral("UPDATE Empleados SET Nombre = ? WHERE Codigo = 1"), {QStringLiteral("Empleado 1")});
        tr.confirma();
    }
}

void BM_GuardaEmpleadoSinClave(benchmark::State& s) { guarda(s, QString()); }
BENCHMARK(BM_GuardaEmpleadoSinClave)->Unit(benchmark::kMillisecond);

void BM_GuardaEmpleadoConClave(benchmark::State& s) { guarda(s, QStringLiteral("4321")); }
BENCHMARK(BM_GuardaEmpleadoConClave)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }

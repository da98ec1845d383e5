// The suppliers window: opening it on 100,000 suppliers (the list filled), and saving a changed
// supplier (its transaction, its list row and its log line).

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "masters/suppliers/frmProveedores.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// The template company with 100,000 suppliers and a user holding every right, made once.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        bd->BeginTrans();
        for (int i = 1; i <= 100000; ++i)
            bd->Execute(QStringLiteral("INSERT INTO Proveedores (Codigo, [Razon Social], NIF) VALUES (?, ?, ?)"),
                        {i, QStringLiteral("Proveedor %1").arg(i), QStringLiteral("B%1").arg(i)});
        bd->CommitTrans();
        usuario_con_derechos(QStringLiteral("PEPE"), {"C51", "C52", "C53", "C54"});
        return true;
    }();
    return hecho;
}

void BM_AbreProveedores(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        frmProveedores f;
        benchmark::DoNotOptimize(&f);
    }
}
BENCHMARK(BM_AbreProveedores)->Unit(benchmark::kMillisecond);

void BM_GuardaProveedor(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmProveedores f;
    int n = 0;
    for (auto _ : s) {
        f.campo(2)->setText(QStringLiteral("Titular %1").arg(++n));
        f.guardar();
        if (f.modificado()) s.SkipWithError("not saved");
    }
}
BENCHMARK(BM_GuardaProveedor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }

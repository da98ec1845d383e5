// The clients window: opening it on 20,000 clients (the list filled) with the first client shown.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "masters/clients/frmClientes.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// The template company with 20,000 clients and a user holding every right, made once.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        bd->BeginTrans();
        for (int i = 1; i <= 20000; ++i)
            bd->Execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social], NIF, Zona, [Forma de Pago]) "
                                       "VALUES (?, ?, ?, 1, 1)"),
                        {i, QStringLiteral("Cliente %1").arg(i), QStringLiteral("B%1").arg(i)});
        bd->CommitTrans();
        usuario_con_derechos(QStringLiteral("PEPE"), {"C51", "C52", "C53", "C54"});
        return true;
    }();
    return hecho;
}

void BM_AbreClientes(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        frmClientes f;
        if (f.campo(0)->text().isEmpty()) s.SkipWithError("no client shown");
    }
}
BENCHMARK(BM_AbreClientes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }

// A log-in: open the users database, seek the user and check the password's digest.
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/codec/ClaveSegura.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "users/BaseUsuarios.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarnex;

// The library may call this function several times while it settles the number of iterations; each
// call makes its own temporary folder and users file, outside the timed loop.
static void BM_AccesoUsuario(benchmark::State& st) {
    QTemporaryDir dir;
    reinicia_estado();
    estado().CarpetaPrograma = dir.path();
    estado().FicheroUsuarios = "USUARIOS.MDB";
    {
        // The inner block releases the recordset and this handle before timing starts, so the loop
        // works through handles of its own.
        auto bd = BaseDatos::crea("USUARIOS.MDB");
        bd->crea_tabla(tabla_usuarios());
        auto rs = bd->OpenRecordset("Usuarios", TipoRecordset::Tabla);
        // Makes users U0 to U9, so the U7 sought below exists.
        for (int i = 0; i < 10; ++i) {
            rs->AddNew();
            rs->fija("Usuario", QString("U%1").arg(i));
            rs->fija("Nombre", "Usuario");
            rs->fija("Contraseña", cifra_clave("clave"));
            rs->Update();
        }
    }
    for (auto _ : st) {
        // Opening the file is inside the loop: it is part of the time of each log-in.
        auto bd = base_datos_usuarios(true);
        auto rs = busca_clave(*bd, "Usuarios", "U7");
        benchmark::DoNotOptimize(clave_coincide(rs->valor("Contraseña").toString(), "clave"));
    }
}
BENCHMARK(BM_AccesoUsuario)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

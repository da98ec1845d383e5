// The restore of a company of 100,000 VERI*FACTU records and invoices (about 400 MB) from its
// backup while a colleague at another workstation (this program run again, a process of its own)
// saves a delivery note every 20 ms, each in its own write transaction that waits the data layer's
// usual 5 s for the file. Figures: the colleague's longest save (`espera_max_ms`, from its write's
// start to its commit), its refused saves (`rechazos`), its saves during the run (`guardados`), the
// whole run (`segundos`) and, for the program's restore on its worker as the window runs it, the
// interface thread's longest gap (`hueco_max_ms`). Beside it in the same iteration, with the same
// colleague, the yardstick: the new content's writing alone by SQLite's backup API on a bare
// connection (the least any replacement holds the file for); apart, the writing as it was (the
// safety copy taken inside the hold, then the new content). Under the suite's run the company
// holds 2,000 records.

#include "comun/ColegaMedida.h"
#include "comun/EmpresaMedida.h"
#include "comun/HuecoInterfaz.h"

#include "admin/CopiaSeguridad.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ReemplazoBase.h"
#include "core/platform/LibroSalidas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

using namespace tarnex;

namespace {

QString fichero_empresa() { return ruta_programa(QStringLiteral("01.MDB")); }
QString archivo() { return ruta_programa(QStringLiteral("Copia_Tarnex_medida.ZIP")); }
// The backup's content as a file, for the runs that write it without the restore's extraction.
QString fichero_nuevo() { return ruta_programa(QStringLiteral("tmp/nuevo.MDB")); }

int registros() { return medida::a_escala(100000, 2000); }

// The company: `registros()` invoices of two lines and as many VERI*FACTU records answered long
// ago, each with its XML (about 3 KB, as the AEAT's record is); its backup made once.
bool prepara() {
    static const bool lista = [] {
        auto bd = BaseDatos::abre(fichero_empresa());
        const int n = registros();
        {
            Transaccion t(*bd);
            medida::inserta_facturas_clientes(*bd, n, 1000);
            bd->Execute(medida::serie(n) +
                        QStringLiteral("INSERT INTO [Registros VeriFactu] (Orden, Cadena, TipoDocumento, Numero, Operacion, "
                                       "IDEmisorFactura, NumSerieFactura, FechaExpedicionFactura, TipoFactura, Huella, "
                                       "Estado, CSV, FechaEnvio, Intentos, Xml) SELECT n, 'B00000034', 'Facturas de Venta', "
                                       "n, 'Alta', 'B00000034', 'F/' || n, '15-01-2026', 'F1', printf('%064d', n), "
                                       "'Correcto', 'A-' || n, '2026-01-15 10:00:00', 1, "
                                       "'<sum1:RegistroAlta>' || hex(randomblob(600)) || "
                                       "replace(hex(zeroblob(90)), '00', '<sum1:Desglose/>') || '</sum1:RegistroAlta>' "
                                       "FROM s"));
            t.confirma();
        }
        // Its identity, and its records in the folder's ledger of what left, as its issues wrote
        // them: the ledger made again from the company file.
        identidad_salidas(*bd, true);
        bd->Close();
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        QFile::remove(ruta_libro_salidas(fichero_empresa()));
        olvida_libros_conocidos();
        if (!prepara_libro_salidas(carpeta_empresas_de(fichero_empresa()), nullptr)) return false;
        QDir().mkpath(ruta_programa(QStringLiteral("tmp")));
        if (!hace_copia_zip(archivo(), {QStringLiteral("01.MDB")})) return false;
        return copia_base_datos(fichero_empresa(), fichero_nuevo());
    }();
    return lista;
}

using medida::JuntoAColega;

JuntoAColega junto_a_colega(const std::function<bool()>& trabajo) {
    return medida::junto_a_colega(fichero_empresa(), trabajo);
}

void anota(benchmark::State& state, const JuntoAColega& c) {
    state.counters["MB"] = double(QFileInfo(fichero_empresa()).size()) / (1 << 20);
    state.counters["registros"] = registros();
    state.counters["espera_max_ms"] = c.espera;
    state.counters["rechazos"] = c.rechazos;
    state.counters["guardados"] = c.guardados;
    state.counters["segundos"] = c.segundos;
}

// The yardstick: the new content written into the live file by SQLite's backup API on a bare
// connection, nothing else (no check, no safety copy, no reconciliation).
bool escritura_desnuda() {
    sqlite3 *de = nullptr, *a = nullptr;
    bool bien =
        sqlite3_open_v2(QFile::encodeName(fichero_nuevo()).constData(), &de, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_open_v2(QFile::encodeName(fichero_empresa()).constData(), &a, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (bien) {
        sqlite3_busy_timeout(a, 5000);
        sqlite3_backup* b = sqlite3_backup_init(a, "main", de, "main");
        bien = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        bien = sqlite3_backup_finish(b) == SQLITE_OK && bien;
    }
    sqlite3_close_v2(de);
    sqlite3_close_v2(a);
    return bien;
}

// The program's restore, on its worker as «Restaurar» runs it, then the yardstick's writing, each
// beside the colleague: `razon_espera` is the colleague's longest save beside the restore over
// its longest beside the bare writing (`espera_desnuda_ms`).
void BM_RestauracionJuntoAGuardados(benchmark::State& state) {
    if (!prepara()) state.SkipWithError("no company");
    medida::RespuestasMedida r;
    fija_interfaz_mensajes(&r);
    double hueco = 0;
    JuntoAColega programa, desnuda;
    for (auto _ : state) {
        programa = junto_a_colega([&hueco] {
            int restauradas = 0;
            hueco = medida::hueco_interfaz_ms(
                [&restauradas](Avance& a) { restauradas = restaura_copia(archivo(), {QStringLiteral("01.MDB")}, &a); });
            return restauradas == 1;
        });
        desnuda = junto_a_colega(escritura_desnuda);
        if (!programa.hecho || !desnuda.hecho) {
            state.SkipWithError(qPrintable(QStringLiteral("the run did not end: ") + r.ultimo));
            break;
        }
    }
    fija_interfaz_mensajes(nullptr);
    anota(state, programa);
    state.counters["espera_desnuda_ms"] = desnuda.espera;
    state.counters["razon_espera"] = desnuda.espera > 0 ? programa.espera / desnuda.espera : 0;
    state.counters["hueco_max_ms"] = hueco;
    state.counters["objetivo_razon_espera"] = 1.5;
    state.counters["objetivo_hueco_max_ms"] = 100;
    state.counters["objetivo_rechazos"] = 0;
}

// The writing as it was: the file held, then its safety copy and the new content's writing.
void BM_CopiaDeSeguridadEnLaRetencion(benchmark::State& state) {
    if (!prepara()) state.SkipWithError("no company");
    JuntoAColega c;
    for (auto _ : state) {
        c = junto_a_colega([] {
            ReservaEscritura reserva(fichero_empresa());
            return reemplaza_contenido_base(fichero_empresa(), fichero_nuevo(), &reserva);
        });
        if (!c.hecho) {
            state.SkipWithError("the run did not end");
            break;
        }
    }
    anota(state, c);
}

BENCHMARK(BM_RestauracionJuntoAGuardados)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CopiaDeSeguridadEnLaRetencion)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return medida::ejecuta_junto_a_colega(argc, argv);
}

// Database administration, in one run so the figures compare: the repair of a company of 200 MB
// beside what it cannot do without (a compaction into a new file and SQLite's integrity check of
// it); the list of 100 company files; the SQL viewer's first screen on a table of 1,000,000 rows.

#include "admin/AdministracionBases.h"
#include "admin/ModeloFilas.h"
#include "admin/frmVerMDB.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr qint64 MegasEmpresa = 200;
constexpr int FilasVisor = 1000000;
const QString Visor = QStringLiteral("VISOR_1M.MDB");  // a longer name: not listed as a company

QString en_carpeta(const QString& nombre) {
    return QDir(carpeta().path()).filePath(nombre);
}

// "01.MDB" grown to 200 MB with agenda entries of 700 characters; 99 more company files from
// the template; a copy of the template with 1,000,000 articles for the viewer.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        QFile::copy(en_carpeta(QStringLiteral("01.MDB")), en_carpeta(Visor));
        for (int i = 2; i <= 99; ++i)
            QFile::copy(en_carpeta(QStringLiteral("01.MDB")), en_carpeta(QStringLiteral("%1.MDB").arg(i, 2, 10, QLatin1Char('0'))));
        QFile::copy(en_carpeta(QStringLiteral("01.MDB")), en_carpeta(QStringLiteral("A1.MDB")));
        const qint64 filas = MegasEmpresa * 1200;  // about 850 bytes a row on disk
        bd->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                   "INSERT INTO Agenda (Fecha, Empleado, Linea, Texto) "
                                   "SELECT date('2024-01-01', '+' || (i / 100) || ' days'), 1 + i % 50, i % 57, "
                                   "hex(randomblob(350)) FROM n"),
                    {filas});
        auto visor = BaseDatos::abre(Visor);
        visor->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                      "INSERT INTO Articulos (Referencia, Descripcion, [PVP 1]) "
                                      "SELECT printf('R%07d', i), 'Artículo ' || i, i * 0.01 FROM n"),
                       {FilasVisor});
        estado().UsuarioActual = QStringLiteral("Supervisor");
        return true;
    }();
    return hecho;
}

void BM_CompactacionYComprobacion200MB(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("sin empresa");
    const QString destino = en_carpeta(QStringLiteral("MEDIDA.MDB"));
    for (auto _ : s) {
        QFile::remove(destino);
        BaseDatos::abre(QStringLiteral("01.MDB"), true)->compacta_en(destino);
        auto copia = BaseDatos::abre(destino, true);
        benchmark::DoNotOptimize(copia->valor_consulta(QStringLiteral("PRAGMA integrity_check")));
    }
    QFile::remove(destino);
    s.counters["MB"] = static_cast<double>(QFileInfo(en_carpeta(QStringLiteral("01.MDB"))).size()) / 1e6;
}
BENCHMARK(BM_CompactacionYComprobacion200MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Reparacion200MB(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("sin empresa");
    for (auto _ : s) {
        if (!repara_base_datos(QStringLiteral("01.MDB")).correcto) return s.SkipWithError("falló la reparación");
    }
}
BENCHMARK(BM_Reparacion200MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Lista100Empresas(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("sin empresa");
    for (auto _ : s) {
        const auto filas = filas_bases_empresa();
        if (filas.size() != 100) return s.SkipWithError("no son 100 ficheros");
    }
}
BENCHMARK(BM_Lista100Empresas)->Unit(benchmark::kMillisecond);

// Built, loaded on its opening table of 1,000,000 rows and painted.
void BM_VisorPrimeraPantalla1M(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("sin empresa");
    for (auto _ : s) {
        auto* v = new frmVerMDB;
        v->setAttribute(Qt::WA_DeleteOnClose, false);
        v->setNombreMDB(Visor);
        v->show();
        QApplication::processEvents();
        if (!v->cargada() || v->modelo()->rowCount() == 0) return s.SkipWithError("visor vacío");
        delete v;
    }
}
BENCHMARK(BM_VisorPrimeraPantalla1M)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }

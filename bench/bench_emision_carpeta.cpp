// Issuing a 10-line sales invoice into series F in a program folder of 1, 10, 50 and 200 company
// files (`archivos`), with VERI*FACTU off and on (`verifactu`): an adviser's folder of client firms,
// and a firm's company per year. Four of the other files are of the issuer's own NIF, each a
// year of 20,000 invoices of the same series (2022-2025); the rest are other firms. The issuer's
// own file holds 2025's 20,000 invoices too. Yardstick: the same issue, alternating round by round
// in the same process, in a folder that holds the issuer's file alone (made the same way), so
// `razon` is what the folder's other files cost an issue (1 when they cost nothing). The issue runs
// on the interface thread, as «Emitir» does: its longest single issue is the interface thread's
// longest gap (`hueco_max_ms`). Under the suite's run the years hold 500 invoices, and the folders
// 3, 5 and 8 files.
//
// To read the figures: `build/bench/bench_emision_carpeta --benchmark_repetitions=3`, then
// `con_ms` (an issue in the full folder) against `sola_ms` (the issue alone) at every size.

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/platform/LibroSalidas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/verifactu/AjustesVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/PlantillaEmpresa.h"

#include "comun/EmpresaMedida.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

using namespace tarnex;

constexpr const char* Nif = "B00000034";

int por_anio() { return medida::a_escala(20000, 500); }

// A company file's name in the folder: 01 to 99, then A0 to J9.
QString nombre_fichero(int i) {
    const QString dos = i < 100 ? QString::number(i).rightJustified(2, QLatin1Char('0'))
                                : QString(QChar('A' + (i - 100) / 10)) + QString::number((i - 100) % 10);
    return dos + QStringLiteral(".MDB");
}

// The template, written once for every folder.
const QString& modelo() {
    static QTemporaryDir dir;
    static const QString f = [] {
        const QString m = dir.path() + QStringLiteral("/MODELO.MDB");
        escribe_modelo(m);
        return m;
    }();
    return f;
}

// Company `fichero` from the template, of `nif`, with its own identity, and `anio`'s invoices of
// series F (none when `anio` is 0).
void empresa(const QString& fichero, int codigo, const QString& nif, int anio) {
    QFile::copy(modelo(), fichero);
    auto bd = BaseDatos::abre(fichero);
    Transaccion t(*bd);
    bd->Execute("DELETE FROM [Datos Empresa]");
    bd->Execute("INSERT INTO [Datos Empresa] (Codigo, [Razon Social], NIF, IdentidadEmpresa) VALUES (?, ?, ?, ?)",
                {codigo, QStringLiteral("EMPRESA %1 SL").arg(codigo), nif, identidad_nueva()});
    bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social], NIF, PaisAlfa2) VALUES (1, 'CLIENTE', '12345678Z', 'ES')");
    bd->Execute("DELETE FROM SeriesFacturacion");
    bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) VALUES ('F', 'F', "
                "'Facturas de Venta', 1)");
    if (anio > 0)
        bd->Execute(medida::serie(por_anio()) +
                        QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda, SerieE, "
                                       "NumeroE) SELECT ? + n, date(?, '+' || (n * 365 / ?) || ' days'), 1, 2, 'F', n FROM s"),
                    {anio * 100000, QStringLiteral("%1-01-01").arg(anio), por_anio() + 1});
    t.confirma();
}

// A program folder: the issuer's file 01.MDB and `otros` more.
struct Carpeta {
    QTemporaryDir dir;
    std::shared_ptr<BaseDatos> bd;
    qint32 numero = 2600000;

    Carpeta(int otros, bool verifactu) {
        empresa(dir.filePath("01.MDB"), 1, QString::fromLatin1(Nif), 2025);
        for (int i = 2; i <= otros + 1; ++i) {
            const bool propia = i <= 5;
            empresa(dir.filePath(nombre_fichero(i)), i, propia ? QString::fromLatin1(Nif) : QStringLiteral("B%1").arg(i, 8, 10, QChar('0')),
                    propia ? 2027 - i : 0);
        }
        bd = BaseDatos::abre(dir.filePath("01.MDB"));
        usa();
        GuardarConfiguracion("VeriFactu", "Activar", verifactu ? "1" : "0");
        // The first issue makes what the folder keeps beside the files; off the clock.
        emite(guarda());
    }
    void usa() {
        qputenv("TARNEX_HOME", dir.path().toUtf8());
        estado().CarpetaPrograma = dir.path();
        estado().FicheroEmpresa = QStringLiteral("01.MDB");
        estado().BaseDatosEmpresa = bd;
    }
    qint32 guarda() {
        const qint32 n = ++numero;
        bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda) VALUES (?, ?, 1, 2)",
                    {n, QDate(2026, 6, 15)});
        for (int l = 1; l <= 10; ++l)
            bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
                        "Descuento, IVA, RE) VALUES (?, ?, 'A1', 'Articulo', 2, 10.5, 0, ?, 0)",
                        {n, l, l % 2 ? 21 : 10});
        SelloHashDocumento(*bd, QStringLiteral("Facturas de Venta"), n, true);
        return n;
    }
    void emite(qint32 n) {
        const ResultadoDocumento r =
            ServicioDocumentos::emite(*bd, *clase_documento(QStringLiteral("Facturas de Venta")), n, "F");
        if (r.estado != ResultadoDocumento::Estado::Hecho) throw std::runtime_error(r.texto.toStdString());
    }
    // One issue, timed (ns).
    double mide() {
        usa();
        const qint32 n = guarda();
        QElapsedTimer t;
        t.start();
        emite(n);
        return double(t.nsecsElapsed());
    }
};

void BM_EmisionEnCarpeta(benchmark::State& state) {
    static const bool registrado = [] {
        registra_esquema();
        registra_documentos();
        registra_servicios_verifactu();
        return true;
    }();
    (void)registrado;
    estado().MonedaPrincipal = 2;
    estado().DecEuros = estado().DecDescuento = estado().DecTotalDocumento = estado().DecSumasDocumento = 2;
    const int archivos = static_cast<int>(state.range(0));
    const bool verifactu = state.range(1) != 0;
    double con = 0, sola = 0, hueco = 0;
    try {
        Carpeta sola_c(0, verifactu), llena(archivos - 1, verifactu);
        int ronda = 0;
        for (auto _ : state) {
            // The order swapped every round, so that both meet the same load.
            double a = 0, b = 0;
            if (ronda++ % 2) {
                a = llena.mide();
                b = sola_c.mide();
            } else {
                b = sola_c.mide();
                a = llena.mide();
            }
            con += a;
            sola += b;
            hueco = std::max(hueco, a / 1e6);
        }
        // Each series goes on after the highest number the issuer gave, whichever file holds it.
        const qint64 ultimo =
            llena.bd->valor_consulta("SELECT MAX(NumeroE) FROM [Cabecera Facturas de Venta] WHERE SerieE = 'F'").toLongLong();
        if (ultimo != por_anio() + 1 + static_cast<qint64>(state.iterations()))
            throw std::runtime_error("la serie no sigue al mayor número del emisor");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    estado().BaseDatosEmpresa.reset();
    const double n = static_cast<double>(std::max<qint64>(1, state.iterations()));
    state.counters["archivos"] = archivos;
    state.counters["verifactu"] = verifactu ? 1 : 0;
    state.counters["con_ms"] = con / 1e6 / n;
    state.counters["sola_ms"] = sola / 1e6 / n;
    state.counters["razon"] = sola > 0 ? con / sola : 0;
    state.counters["objetivo_razon"] = 1.25;
    state.counters["hueco_max_ms"] = hueco;
    state.counters["objetivo_hueco_max_ms"] = 100;
}
BENCHMARK(BM_EmisionEnCarpeta)
    ->ArgNames({"archivos", "verifactu"})
    ->ArgsProduct({{1, medida::a_escala(10, 3), medida::a_escala(50, 5), medida::a_escala(200, 8)}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(medida::a_escala(40, 4));

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    QTemporaryDir ajustes;
    tarnex::fija_carpeta_configuracion(ajustes.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

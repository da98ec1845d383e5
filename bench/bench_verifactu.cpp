// Issuing a 10-line sales invoice with its VERI*FACTU record (the chain's turn, the fiscal view,
// the fingerprint, the schema check, the sealed row and the header's QR) beside the same issue
// with VERI*FACTU off, alternating, one invoice each round (`razon`: the issue with its record
// over the bare issue, summed over the rounds).

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "documents/RegistroDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "schema/CuadernoSepa.h"
#include "schema/PlantillaEmpresa.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace tarnex;

qint32 guarda(BaseDatos& bd, qint32 numero) {
    bd.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda) VALUES (?, ?, 1, 2)",
               {numero, QDate(2026, 6, 15)});
    for (int l = 1; l <= 10; ++l)
        bd.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
                   "Descuento, IVA, RE) VALUES (?, ?, 'A1', 'Articulo', 2, 10.5, 0, ?, 0)",
                   {numero, l, l % 2 ? 21 : 10});
    SelloHashDocumento(QStringLiteral("Facturas de Venta"), numero, true);
    return numero;
}

void emite(BaseDatos& bd, qint32 numero) {
    const ResultadoDocumento r =
        ServicioDocumentos::emite(bd, *clase_documento(QStringLiteral("Facturas de Venta")), numero, "F26");
    if (r.estado != ResultadoDocumento::Estado::Hecho) throw std::runtime_error(r.texto.toStdString());
}

void BM_EmisionConRegistroVerifactu(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("TARNEX_HOME", dir.path().toUtf8());
    estado().CarpetaPrograma = dir.path();
    fija_carpeta_configuracion(dir.path() + "/ajustes");
    registra_esquema();
    registra_documentos();
    registra_servicios_verifactu();
    escribe_modelo(dir.path() + "/MODELO.MDB");
    QFile::copy(dir.path() + "/MODELO.MDB", dir.path() + "/01.MDB");
    estado().FicheroEmpresa = "01.MDB";
    auto bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
    estado().MonedaPrincipal = 2;
    estado().DecEuros = estado().DecDescuento = estado().DecTotalDocumento = estado().DecSumasDocumento = 2;
    bd->Execute("DELETE FROM [Datos Empresa]");
    bd->Execute("INSERT INTO [Datos Empresa] (Codigo, [Razon Social], NIF) VALUES (1, 'EMPRESA SL', 'B00000034')");
    bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social], NIF, PaisAlfa2) VALUES (1, 'CLIENTE', '12345678Z', 'ES')");
    bd->Execute("DELETE FROM SeriesFacturacion");
    bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) VALUES ('F26', 'F', "
                "'Facturas de Venta', 1)");
    qint32 numero = 2600000;
    double con = 0, sin = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint32 a = guarda(*bd, ++numero), b = guarda(*bd, ++numero);
        GuardarConfiguracion("VeriFactu", "Activar", "0");
        QElapsedTimer t;
        t.start();
        emite(*bd, a);
        sin += t.nsecsElapsed();
        GuardarConfiguracion("VeriFactu", "Activar", "1");
        state.ResumeTiming();
        t.restart();
        emite(*bd, b);
        con += t.nsecsElapsed();
    }
    state.counters["razon"] = sin > 0 ? con / sin : 0;
    state.counters["sin_registro_ms"] = sin / 1e6 / static_cast<double>(state.iterations());
    estado().BaseDatosEmpresa.reset();
}
BENCHMARK(BM_EmisionConRegistroVerifactu)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

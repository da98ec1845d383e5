// Issuing a 10-line sales invoice with its VERI*FACTU record (the chain's turn, the fiscal view,
// the fingerprint, the schema check, the sealed row and the header's QR) beside the same issue
// with VERI*FACTU off, alternating, one invoice each round (`razon`: the issue with its record
// over the bare issue, summed over the rounds). Again over a company file that already holds
// 1,000, 10,000 and 100,000 records of the chain: the chain's head is read by its key through the
// index, so the issue costs the same at every size.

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
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"

#include "AlmacenesAnteriores.h"

#include "comun/AgenciaMedida.h"
#include "comun/EmpresaMedida.h"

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

std::shared_ptr<BaseDatos> prepara(const QTemporaryDir& dir) {
    qputenv("TARNEX_HOME", dir.path().toUtf8());
    estado().CarpetaPrograma = dir.path();
    fija_carpeta_configuracion(dir.path() + "/ajustes");
    static const bool registrado = [] {
        registra_esquema();
        registra_documentos();
        registra_servicios_verifactu();
        return true;
    }();
    (void)registrado;
    auto bd = medida::abre_modelo_en(dir.path());
    estado().MonedaPrincipal = 2;
    estado().DecEuros = estado().DecDescuento = estado().DecTotalDocumento = estado().DecSumasDocumento = 2;
    bd->Execute("DELETE FROM [Datos Empresa]");
    bd->Execute("INSERT INTO [Datos Empresa] (Codigo, [Razon Social], NIF) VALUES (1, 'EMPRESA SL', 'B00000034')");
    bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social], NIF, PaisAlfa2) VALUES (1, 'CLIENTE', '12345678Z', 'ES')");
    bd->Execute("DELETE FROM SeriesFacturacion");
    bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) VALUES ('F26', 'F', "
                "'Facturas de Venta', 1)");
    return bd;
}

// The rounds: a bare issue off the clock, then an issue with its record; the sums of each, in ns.
std::pair<double, double> rondas(benchmark::State& state, BaseDatos& bd, qint32& numero) {
    double con = 0, sin = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint32 a = guarda(bd, ++numero), b = guarda(bd, ++numero);
        // Switched off as the window does: the chain of this year would keep a bare setting declaring.
        activa_verifactu(false);
        QElapsedTimer t;
        t.start();
        emite(bd, a);
        sin += t.nsecsElapsed();
        QString motivo;
        if (!activa_verifactu(true, &motivo)) throw std::runtime_error(motivo.toStdString());
        state.ResumeTiming();
        t.restart();
        emite(bd, b);
        con += t.nsecsElapsed();
    }
    return {con, sin};
}

void BM_EmisionConRegistroVerifactu(benchmark::State& state) {
    QTemporaryDir dir;
    auto bd = prepara(dir);
    qint32 numero = 2600000;
    const auto [con, sin] = rondas(state, *bd, numero);
    state.counters["razon"] = sin > 0 ? con / sin : 0;
    state.counters["sin_registro_ms"] = sin / 1e6 / static_cast<double>(state.iterations());
    estado().BaseDatosEmpresa.reset();
}
BENCHMARK(BM_EmisionConRegistroVerifactu)->Unit(benchmark::kMillisecond)->Iterations(200);

// The same alternating rounds on a company file whose chain already holds `state.range(0)`
// records (the folder's ledger made from the previous version's stores of them, with the first
// issue, off the clock: `primera_ms`).
void BM_EmisionSobreRegistros(benchmark::State& state) {
    const int registros = medida::a_escala(static_cast<int>(state.range(0)), 100);
    QTemporaryDir dir;
    auto bd = prepara(dir);
    {
        Transaccion t(*bd);
        bd->Execute(medida::serie(registros) +
                    QStringLiteral("INSERT INTO [Registros VeriFactu] (Orden, Cadena, TipoDocumento, Numero, Operacion, "
                                   "IDEmisorFactura, NumSerieFactura, FechaExpedicionFactura, TipoFactura, CuotaTotal, "
                                   "ImporteTotal, Huella, HuellaAnterior, FechaHoraHusoGenRegistro, Xml, Estado) SELECT n, "
                                   "'B00000034|BENCH', 'Facturas de Venta', 1000000 + n, 'Alta', 'B00000034', "
                                   "'H26 - ' || n, '15-06-2026', 'F1', '2.10', '12.10', printf('%064d', n), "
                                   "printf('%064d', n - 1), '2026-06-15T10:00:00+02:00', '<RegistroAlta/>', 'Correcto' "
                                   "FROM s"));
        t.confirma();
    }
    qint32 numero = 2600000;
    GuardarConfiguracion("VeriFactu", "Activar", "1");
    bd->Execute("UPDATE [Datos Empresa] SET IdentidadEmpresa = 'MEDIDA'");
    // Left as the version before the folder's ledger left it (its stores beside the file); the
    // first opening makes the ledger from them and the file is upgraded, then the first issue
    // (once per installation).
    const QString fichero = bd->Name();
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    pruebas::deja_como_version_anterior(dir.path());
    QElapsedTimer primera;
    primera.start();
    if (!ComprobarEstructuraBaseDatos(fichero) || !prepara_libro_salidas(dir.path(), nullptr))
        throw std::runtime_error("no se ha hecho el libro de salidas");
    bd = BaseDatos::abre(fichero);
    estado().BaseDatosEmpresa = bd;
    emite(*bd, guarda(*bd, ++numero));
    const double primera_ms = primera.nsecsElapsed() / 1e6;
    const auto [con, sin] = rondas(state, *bd, numero);
    const qint64 ultimo = bd->valor_consulta("SELECT MAX(Orden) FROM [Registros VeriFactu]").toLongLong();
    if (ultimo != registros + 1 + static_cast<qint64>(state.iterations()))
        throw std::runtime_error("la cadena no sigue a sus registros");
    state.counters["registros"] = registros;
    state.counters["primera_ms"] = primera_ms;
    state.counters["razon"] = sin > 0 ? con / sin : 0;
    state.counters["objetivo_razon"] = 4;
    state.counters["con_registro_ms"] = con / 1e6 / static_cast<double>(state.iterations());
    state.counters["sin_registro_ms"] = sin / 1e6 / static_cast<double>(state.iterations());
    estado().BaseDatosEmpresa.reset();
}
BENCHMARK(BM_EmisionSobreRegistros)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// Service reports: the totals of 200 labour and 200 material lines (the models only), saving a
// report of 500 lines over its stored self, and showing a stored report of 200 lines in its window.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/PerfilLineas.h"
#include "documents/lineas/TotalesLineas.h"
#include "documents/partes/PartesAsistencia.h"
#include "documents/partes/frmPartesAsistencia.h"

#include "PrincipalQt.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// Measures service reports at three levels: the totals calculation on line models in memory,
// saving through the document service, and showing a stored report in its window. prepara opens
// the template company and sets the currency once, and its result decides whether each benchmark
// runs. llena feeds the models of the totals benchmark, while parte builds the documents the other
// two store. Those two use different report numbers, so neither changes what the other reads.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        return true;
    }();
    return hecho;
}

// Lines start at row 1, so one row more than filas is reserved. The cell positions come from the
// profile, which lets one function fill both labour and material models. Values are text with a
// decimal comma, as typed: row 3 is quantity 4, price "3,25", discount 10 and rate "21".
void llena(ModeloLineas& m, const PerfilLineas& p, int filas) {
    const char* tipos[] = {"21", "10", "4"};
    m.fija_columnas(static_cast<int>(p.columnas.size()));
    m.fija_filas(filas + 1);
    for (int f = 1; f <= filas; ++f) {
        m.fija_texto(f, p.celdas.cantidad, QString::number(1 + f % 9));
        m.fija_texto(f, p.celdas.precio, QStringLiteral("%1,25").arg(f));
        m.fija_texto(f, p.celdas.descuento, f % 3 ? QStringLiteral("0") : QStringLiteral("10"));
        m.fija_texto(f, p.celdas.iva, QString::fromLatin1(tipos[f % 3]));
        m.fija_texto(f, p.celdas.re, QStringLiteral("0"));
    }
}

Documento parte(qint32 numero, int lineas) {
    Documento p(ServicioDocumentos::clase(documentos::PartesAsistencia));
    p.numero = numero;
    p.tercero = 1;
    p.fecha = QDate(2024, 5, 3);
    for (int i = 0; i < lineas; ++i) {
        LineaParte l;
        // Labour and material alternate in one list, beginning with labour, so 500 lines hold 250
        // of each.
        l.tipo = i % 2 ? partes::tipo_material() : partes::tipo_trabajo();
        l.articulo = QStringLiteral("A%1").arg(i);
        l.descripcion = QStringLiteral("Línea %1").arg(i);
        l.hora_inicio = QStringLiteral("08:00");
        l.hora_fin = QStringLiteral("10:30");
        l.cantidad = 1 + i % 5;
        l.precio = 10.5;
        l.iva = 21;
        p.lineas_parte.push_back(l);
    }
    return p;
}

void BM_TotalesParte200y200(benchmark::State& st) {
    if (!prepara()) return st.SkipWithError("no se ha podido crear la empresa");
    const PerfilLineas pt = PerfilLineas::partes_trabajo(), pm = PerfilLineas::partes_material();
    ModeloLineas t, m;
    llena(t, pt, 200);
    llena(m, pm, 200);
    EntradaTotales e;
    e.descuento_pp = QStringLiteral("2");
    e.gastos = QStringLiteral("12,30");
    for (auto _ : st) {
        // Each model travels with its own profile, and both are passed as pointers, so they must
        // outlive the call.
        ResultadoTotales r = calcula_totales_lineas({{&t, &pt}, {&m, &pm}}, e);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_TotalesParte200y200)->Unit(benchmark::kMillisecond);

void BM_GuardarParte500(benchmark::State& st) {
    if (!prepara()) return st.SkipWithError("no se ha podido crear la empresa");
    Documento p = parte(2400500, 500);
    // The function may be entered several times, so the report is inserted only if it isn't stored
    // yet. The timed saves pass false and write over it.
    if (!existe_parte(p.numero)) ServicioDocumentos::guarda(base_datos_empresa(), p, true);
    for (auto _ : st) ServicioDocumentos::guarda(base_datos_empresa(), p, false);
}
BENCHMARK(BM_GuardarParte500)->Unit(benchmark::kMillisecond);

void BM_MostrarParte200(benchmark::State& st) {
    if (!prepara()) return st.SkipWithError("no se ha podido crear la empresa");
    if (!existe_parte(2400200)) {
        Documento p = parte(2400200, 200);
        ServicioDocumentos::guarda(base_datos_empresa(), p, true);
    }
    frmPartesAsistencia w;
    w.NombreDocumento = QStringLiteral("Partes de Asistencia");
    w.carga();
    // The cursor is placed once, outside the loop; each pass shows the same record again.
    w.cursor().busca(2400200);
    for (auto _ : st) {
        w.muestra_registro();
        // Handles the events that showing the record left queued, so their cost counts in the same
        // pass.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_MostrarParte200)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()

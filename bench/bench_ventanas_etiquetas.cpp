// The label windows over a company of 100,000 clients: every client listed (beside a bare walk of
// the same table), "Contiene" over them, 10,000 labels walked through a recording engine, and
// 1,000 labels of five items printed to a PDF printer.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/etiquetas/frmImprimirEtiArticulos.h"
#include "printing/etiquetas/frmImprimirEtiquetas.h"
#include "printing/lienzo/LienzoGrabacion.h"
#include "printing/lienzo/LienzoPintor.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include "comun/EmpresaMedida.h"

#include <benchmark/benchmark.h>

using namespace tarnex;
using namespace tarnex::medida;
using impresion::VentanaEtiquetas;

namespace {

// Also the row count that both list benchmarks must reach, so the fill has to keep every client
// matching the "Contiene" search.
constexpr int Clientes = 100000;
// The PDF benchmark looks this format up by the text "70 - Cinco"; change the code or the
// description here and that text must follow.
constexpr qint32 Formato = 70;

// Runs once per process and keeps its result. The whole fill sits in one transaction, which spares
// a commit for each of the 100,000 inserts.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        bd->BeginTrans();
        // Codes run without gaps, so the range 1 to 1000 picks exactly 1,000 clients. Client 7
        // gets the holder "Titular 7 abab", which contains "ab" twice yet must be listed once.
        for (int i = 1; i <= Clientes; ++i)
            bd->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Titular], [Razon Social], "
                                       "[Poblacion]) VALUES (?, ?, ?, 'Soria')"),
                        {i, QStringLiteral("Titular %1 abab").arg(i), QStringLiteral("Cliente %1 SL").arg(i)});
        bd->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion]) VALUES ('A1', 'Camisa')"));
        // A 21 by 29.7 page with labels of 7 by 3.5 and a top margin of 1 has room for three
        // across and eight down.
        bd->Execute(QStringLiteral(
            "INSERT INTO [Formatos Impresion Etiquetas] ([Codigo], [Descripcion], [Fichero], "
            "[Tamaño Pagina Ancho], [Tamaño Pagina Alto], [Tamaño Etiqueta Ancho], "
            "[Tamaño Etiqueta Alto], [Margen Pagina Superior], [Margen Pagina Izquierdo], "
            "[Pagina Predeterminada]) VALUES (?, 'Cinco', 'Clientes', 21, 29.7, 7, 3.5, 1, 0, 1)"),
                    {Formato});
        const char* campos[] = {"Razon Social", "Titular", "Poblacion", "Codigo", "Nombre Empresa"};
        // The five items are stacked at heights 0.2, 0.7, 1.2, 1.7 and 2.2, inside the label's
        // 3.5.
        for (int i = 0; i < 5; ++i)
            bd->Execute(QStringLiteral("INSERT INTO [Campos Impresion Etiquetas] ([Codigo], [Linea], "
                                       "[Campo], [Horizontal], [Vertical], [Fuente], [Tamaño]) "
                                       "VALUES (?, ?, ?, 0.2, ?, 'Arial', 9)"),
                        {Formato, i + 1, QString::fromUtf8(campos[i]), 0.2 + i * 0.5});
        bd->CommitTrans();
        // Answers the printer choice in code, so no dialog waits for a person during a run.
        // value(0) gives an empty value when no printer is installed instead of reading out of
        // range.
        fija_dialogo_impresora([](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
            EleccionImpresora e;
            e.impresora = p.instaladas.value(0);
            return e;
        });
        return true;
    }();
    return hecho;
}

void BM_RecorridoSelectClientes(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no company");
    int filas = 0;
    for (auto _ : s) {
        // Reset at each pass, so the counter reports one walk and not the sum of them.
        filas = 0;
        auto rs = base_datos_empresa().OpenRecordset(QStringLiteral("SELECT * FROM [Clientes]"),
                                                     TipoRecordset::Dinamico);
        for (; !rs->Eof(); rs->MoveNext()) {
            benchmark::DoNotOptimize(rs->valor(0));
            benchmark::DoNotOptimize(rs->valor(1));
            ++filas;
        }
    }
    s.counters["filas"] = filas;
}
BENCHMARK(BM_RecorridoSelectClientes)->Unit(benchmark::kMillisecond);

void BM_ListaEtiquetasClientes(benchmark::State& s, bool contiene) {
    if (!prepara()) return s.SkipWithError("no company");
    int filas = 0;
    for (auto _ : s) {
        // The window is built, shown, filled and destroyed inside the loop, so the time covers
        // opening it as well as listing.
        impresion::frmImprimirEtiquetas w;
        w.setTabla(QStringLiteral("Clientes"));
        w.show();
        if (contiene) {
            w.optBusqueda->setChecked(true);
            w.comCampoBusqueda->setCurrentText(QStringLiteral("Titular"));
            w.texBusqueda->setText(QStringLiteral("ab"));
        } else {
            w.optTodos->setChecked(true);
        }
        // The option, field and search text have to be set before this call for the list to
        // reflect them.
        w.actualizar();
        filas = w.lvRegistros->model()->rowCount();
    }
    // Holds for both variants, since "ab" appears in every holder; a search that lost rows would
    // otherwise look fast.
    if (filas != Clientes) s.SkipWithError("the list does not hold every client");
    s.counters["filas"] = filas;
}
BENCHMARK_CAPTURE(BM_ListaEtiquetasClientes, todos, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListaEtiquetasClientes, contiene, true)->Unit(benchmark::kMillisecond);

void BM_Recorrido10000Etiquetas(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no company");
    int etiquetas = 0;
    // The hook is shared by the label windows and captures a local counter by reference, so it
    // must be cleared before this function returns. It counts the label and returns true without
    // drawing.
    VentanaEtiquetas::fija_impresion([&](impresion::Lienzo&, qint32, const QString&, int, int,
                                         const QString&, const QString&) {
        ++etiquetas;
        return true;
    });
    VentanaEtiquetas::fija_lienzo([] {
        auto l = std::make_unique<impresion::LienzoGrabacion>();
        // The recording canvas then asks for no printer.
        l->necesita_impresora_ = false;
        return l;
    });
    impresion::frmImprimirEtiArticulos w;
    w.setTabla(QStringLiteral("Articulos"));
    w.setCodigoRegistro(QStringLiteral("A1"));
    w.show();
    // Column 3 of the single row, article A1, takes the number of labels; the check after the loop
    // expects that same 10,000.
    static_cast<seleccion::ModeloSeleccion*>(w.lvRegistros->model())->fija_columna(0, 3, QStringLiteral("10000"));
    for (auto _ : s) {
        etiquetas = 0;
        w.imprimir();
    }
    // Empty hooks are put back while the counter still exists; left in place, they would reach
    // later benchmarks.
    VentanaEtiquetas::fija_impresion({});
    VentanaEtiquetas::fija_lienzo({});
    if (etiquetas != 10000) s.SkipWithError("not every label was walked");
    s.counters["etiquetas"] = etiquetas;
}
BENCHMARK(BM_Recorrido10000Etiquetas)->Unit(benchmark::kMillisecond);

void BM_MilEtiquetasPdf(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no company");
    const QString pdf = carpeta().path() + QStringLiteral("/etiquetas.pdf");
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(pdf);
    // Each canvas paints on the local printer, captured by reference, so this hook too is removed
    // before the function ends.
    VentanaEtiquetas::fija_lienzo([&] {
        auto l = std::make_unique<impresion::LienzoPintor>(impresora);
        return l;
    });
    impresion::frmImprimirEtiquetas w;
    w.setTabla(QStringLiteral("Clientes"));
    w.show();
    w.texDesde[0]->setText(QStringLiteral("1"));
    w.texHasta[0]->setText(QStringLiteral("1000"));
    // Fills the list from the range just typed; marking comes afterwards because it acts on the
    // rows then present.
    w.actualizar();
    w.marcar_todos();
    w.comFormato->setCurrentIndex(w.comFormato->findText(QStringLiteral("70 - Cinco")));
    // Only printing is timed; listing, marking and choosing the format are done once beforehand.
    for (auto _ : s) w.imprimir();
    VentanaEtiquetas::fija_lienzo({});
    s.counters["filas"] = w.lvRegistros->model()->rowCount();
    // Read after the last pass, as the size of the finished file.
    s.counters["KB"] = static_cast<double>(QFileInfo(pdf).size()) / 1024;
}
BENCHMARK(BM_MilEtiquetasPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return ejecuta_con_ventanas(argc, argv); }

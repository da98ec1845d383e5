// Closing a grid after a screen reader walked its cells. The reader asks the grid's accessible
// table for each cell (`cellAt`), and the accessibility cache keeps a persistent index for every
// cell it was given; closing the grid frees them all.
//
// `BM_CierreRejillaAncha`: the program's list of texts, 40 columns, after N cells visited; timed is
// the close. In alternating rounds the same walk and close over a bare Qt table model of 16 columns
// (where Qt's own hash already keeps the cells apart), the same number of cells: `razon` is the
// program's close over that one (aim: at most 1.5). `BM_CierreRejillaAnchaDesnuda`: a bare Qt table
// model of 40 columns, the cells' ids left at 0, as every table model of the program was: the
// fault, at sizes that still end. Counters: `cierre_ms` (the close), `recorrido_ms` (the walk),
// `por_celda_us`.

#include "ui/controls/ModeloTextos.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <memory>
#include "PrincipalQt.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Ancho = 40;
constexpr int Estrecho = 16;

class ModeloDesnudo : public QAbstractTableModel {
public:
    ModeloDesnudo(int filas, int columnas) : filas_(filas), columnas_(columnas) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : filas_; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : columnas_; }
    QVariant data(const QModelIndex& i, int rol) const override {
        return rol == Qt::DisplayRole ? QVariant(QString::number(i.row()) + QLatin1Char('-') + QString::number(i.column()))
                                      : QVariant();
    }

private:
    int filas_, columnas_;
};

std::unique_ptr<tarnex::ModeloTextos> modelo_programa(int filas, int columnas) {
    QStringList cabeceras;
    for (int c = 0; c < columnas; ++c) cabeceras << QStringLiteral("Col%1").arg(c);
    std::vector<QStringList> datos(static_cast<size_t>(filas));
    for (int f = 0; f < filas; ++f)
        for (int c = 0; c < columnas; ++c) datos[size_t(f)] << QString::number(f) + QLatin1Char('-') + QString::number(c);
    auto m = std::make_unique<tarnex::ModeloTextos>();
    m->fija(cabeceras, std::move(datos));
    return m;
}

struct Tiempos {
    double recorrido_ms = 0, cierre_ms = 0;
    bool bien = true;
};

// Walks every cell of `modelo` through a view's accessible table, reading each one's name, then
// closes the view.
Tiempos recorre_y_cierra(QAbstractItemModel& modelo) {
    Tiempos t;
    auto* vista = new QTableView;
    vista->setModel(&modelo);
    vista->resize(600, 400);
    vista->show();
    QApplication::processEvents();
    QElapsedTimer reloj;
    reloj.start();
    QAccessibleInterface* rejilla = QAccessible::queryAccessibleInterface(vista);
    QAccessibleTableInterface* tabla = rejilla ? rejilla->tableInterface() : nullptr;
    if (!tabla) t.bien = false;
    for (int f = 0; tabla && f < modelo.rowCount(); ++f)
        for (int c = 0; c < modelo.columnCount(); ++c) {
            QAccessibleInterface* celda = tabla->cellAt(f, c);
            if (!celda || celda->text(QAccessible::Name).isEmpty()) t.bien = false;
        }
    t.recorrido_ms = double(reloj.nsecsElapsed()) / 1e6;
    reloj.restart();
    delete vista;
    t.cierre_ms = double(reloj.nsecsElapsed()) / 1e6;
    return t;
}

void BM_CierreRejillaAncha(benchmark::State& s) {
    QAccessible::setActive(true);
    const int celdas = static_cast<int>(s.range(0));
    double programa = 0, desnuda = 0, recorrido = 0;
    for (auto _ : s) {
        auto m = modelo_programa(celdas / Ancho, Ancho);
        const Tiempos p = recorre_y_cierra(*m);
        ModeloDesnudo estrecho(celdas / Estrecho, Estrecho);
        const Tiempos d = recorre_y_cierra(estrecho);
        if (!p.bien || !d.bien) {
            s.SkipWithError("a cell could not be read");
            break;
        }
        s.SetIterationTime(p.cierre_ms / 1e3);
        programa += p.cierre_ms;
        desnuda += d.cierre_ms;
        recorrido += p.recorrido_ms;
    }
    const double n = double(s.iterations());
    s.counters["cierre_ms"] = programa / n;
    s.counters["recorrido_ms"] = recorrido / n;
    s.counters["por_celda_us"] = programa / n * 1e3 / celdas;
    s.counters["razon"] = desnuda > 0 ? programa / desnuda : 0;
    s.counters["objetivo_razon"] = 1.5;
}

void BM_CierreRejillaAnchaDesnuda(benchmark::State& s) {
    QAccessible::setActive(true);
    const int celdas = static_cast<int>(s.range(0));
    double cierre = 0, recorrido = 0;
    for (auto _ : s) {
        ModeloDesnudo m(celdas / Ancho, Ancho);
        const Tiempos t = recorre_y_cierra(m);
        if (!t.bien) {
            s.SkipWithError("a cell could not be read");
            break;
        }
        s.SetIterationTime(t.cierre_ms / 1e3);
        cierre += t.cierre_ms;
        recorrido += t.recorrido_ms;
    }
    const double n = double(s.iterations());
    s.counters["cierre_ms"] = cierre / n;
    s.counters["recorrido_ms"] = recorrido / n;
    s.counters["por_celda_us"] = cierre / n * 1e3 / celdas;
}

}  // namespace

BENCHMARK(BM_CierreRejillaAncha)
    ->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CierreRejillaAnchaDesnuda)
    ->Arg(1000)->Arg(2000)->Arg(4000)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

TARNEX_BENCHMARK_MAIN_QT()

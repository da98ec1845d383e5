// The print-format designers on a company made from the template: showing a format of 300 items,
// saving it, and filling the list tab with 1,000 formats, for documents, record cards and labels;
// and moving to a record card of another file, which rebuilds the item catalogue.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "printing/formatos/FormatosDocumentos.h"
#include "printing/disenador/frmFormatosDocumentos.h"
#include "printing/disenador/frmFormatosFicheros.h"
#include "schema/PlantillaEmpresa.h"

#include "PrincipalQt.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

using namespace tarnex;
using namespace tarnex::formatos;

namespace {

// Size of the large format and the large card, both under code 1; the other formats and cards get
// three items.
constexpr int Items = 300;
constexpr int Formatos = 1000;

// An item of a sample format.
ElementoFormato elemento(int linea) {
    ElementoFormato e;
    e.Linea = static_cast<qint16>(linea);
    e.fija(Col::Campo, TextoFijo);
    e.fija(Col::Texto, QStringLiteral("Texto %1").arg(linea));
    e.fija(Col::Horizontal, 1.5);
    e.fija(Col::Tamano, 10);
    e.fija(Col::Color, QStringLiteral("Rojo"));
    return e;
}

// Builds the company on the first call and returns the same database afterwards, so what one
// benchmark saves is there for the next. carpeta is declared before bd because the lambda needs
// its path, and being older it is also destroyed after bd.
BaseDatos& empresa() {
    static QTemporaryDir carpeta;
    static std::shared_ptr<BaseDatos> bd = [] {
        // Set before anything is written: the template and the company are named without a folder,
        // and the copy below looks for both files in this one.
        estado().CarpetaPrograma = carpeta.path();
        estado().FicheroEmpresa = QStringLiteral("01.MDB");
        registra_esquema();
        escribe_modelo(QStringLiteral("MODELO.MDB"));
        QFile::copy(carpeta.path() + QStringLiteral("/MODELO.MDB"),
                    carpeta.path() + QStringLiteral("/01.MDB"));
        auto b = BaseDatos::abre(estado().FicheroEmpresa);
        // The windows are constructed without a database argument, so the company is put in the
        // shared state before any of them exists.
        estado().BaseDatosEmpresa = b;
        for (int c = 1; c <= Formatos; ++c) {
            FormatoDocumento f;
            f.fila = {{"Codigo", c}, {"Descripcion", QStringLiteral("Formato %1").arg(c)},
                      {"Fichero", QStringLiteral("Facturas de Venta")}, {"Ancho", 21.0}};
            const int items = c == 1 ? Items : 3;
            // i % 3 deals the items over bands 0, 1 and 2: 100 in each for format 1, one in each
            // for the others.
            for (int i = 1; i <= items; ++i) f.banda(static_cast<Banda>(i % 3)).push_back(elemento(i));
            // The last argument is true for formats added here and false in the save benchmarks,
            // which write back one already stored.
            escribe_formato(*b, f, true);
        }
        // Record cards: 300 items on the first, two more of other files; labels: 1,000.
        for (int c = 1; c <= 3; ++c) {
            FormatoDocumento f;
            f.fila = {{"Codigo", c}, {"Descripcion", QStringLiteral("Ficha %1").arg(c)},
                      {"Fichero", c == 2 ? QStringLiteral("Articulos") : QStringLiteral("Clientes")},
                      {"Ancho", 21.0}, {"Alto", 29.7}};
            for (int i = 1; i <= (c == 1 ? Items : 3); ++i) f.banda(Banda::Cabecera).push_back(elemento(i));
            escribe_formato(*b, familia_fichas(), f, true);
        }
        // Codes 100 to 1099, apart from the cards' 1 to 3. The labels carry no items, since only
        // their list is measured.
        for (int c = 100; c < 100 + Formatos; ++c) {
            FormatoDocumento f;
            f.fila = {{"Codigo", c}, {"Descripcion", QStringLiteral("Etiqueta %1").arg(c)},
                      {"Fichero", QStringLiteral("Articulos")}};
            escribe_formato(*b, familia_etiquetas(), f, true);
        }
        return b;
    }();
    return *bd;
}

// Created on first use, inside a running benchmark, because a widget needs the application object
// to exist already. empresa() goes first so the window finds its company.
frmFormatosDocumentos& ventana() {
    empresa();
    // Kept until the program ends, past the application object.
    static auto* w = new frmFormatosDocumentos;
    return *w;
}

void MuestraFormato300(benchmark::State& s) {
    frmFormatosDocumentos& w = ventana();
    for (auto _ : s) {
        // Going through the three-item format 2 makes each pass load format 1 afresh; the time
        // reported covers both moves.
        w.muestra_codigo(2);
        w.muestra_codigo(1);
    }
}
BENCHMARK(MuestraFormato300)->Unit(benchmark::kMillisecond);

void GuardaFormato300(benchmark::State& s) {
    frmFormatosDocumentos& w = ventana();
    // Loaded once, untimed. Each pass then times reading the 300 items off the screen and writing
    // them to the database.
    w.muestra_codigo(1);
    for (auto _ : s) {
        const FormatoDocumento f = formato_de_pantalla(w.pantalla());
        escribe_formato(empresa(), f, false);
    }
}
BENCHMARK(GuardaFormato300)->Unit(benchmark::kMillisecond);

void ListaMilFormatos(benchmark::State& s) {
    frmFormatosDocumentos& w = ventana();
    for (auto _ : s) w.carga_lista();
}
BENCHMARK(ListaMilFormatos)->Unit(benchmark::kMillisecond);

// The constructor flag picks the family: false here for cards, true below for labels. Each has its
// own window, so neither disturbs what the other shows.
frmFormatosFicheros& fichas() {
    empresa();
    static auto* w = new frmFormatosFicheros(false);
    return *w;
}

frmFormatosFicheros& etiquetas() {
    empresa();
    static auto* w = new frmFormatosFicheros(true);
    return *w;
}

void MuestraFicha300(benchmark::State& s) {
    frmFormatosFicheros& w = fichas();
    for (auto _ : s) {
        // Cards 3 and 1 are both of "Clientes", so this measures the items without a change of
        // file.
        w.muestra_codigo(3);
        w.muestra_codigo(1);
    }
}
BENCHMARK(MuestraFicha300)->Unit(benchmark::kMillisecond);

void GuardaFicha300(benchmark::State& s) {
    frmFormatosFicheros& w = fichas();
    w.muestra_codigo(1);
    for (auto _ : s) {
        const FormatoDocumento f = ficha_de_pantalla(familia_fichas(), w.pantalla());
        escribe_formato(empresa(), familia_fichas(), f, false);
    }
}
BENCHMARK(GuardaFicha300)->Unit(benchmark::kMillisecond);

void ListaMilEtiquetas(benchmark::State& s) {
    frmFormatosFicheros& w = etiquetas();
    for (auto _ : s) w.carga_lista();
}
BENCHMARK(ListaMilEtiquetas)->Unit(benchmark::kMillisecond);

// "&Siguiente" from a card of "Articulos" to one of "Clientes", and back by "&Anterior".
void SiguienteOtroFichero(benchmark::State& s) {
    frmFormatosFicheros& w = fichas();
    for (auto _ : s) {
        // Each pass changes file twice: showing 2 leaves "Clientes" for "Articulos", and the next
        // card, 3, returns to "Clientes". Only the first pass may differ, as it starts from
        // whatever card the shared window had.
        w.muestra_codigo(2);
        w.siguiente();
    }
}
BENCHMARK(SiguienteOtroFichero)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()

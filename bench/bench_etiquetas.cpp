// Labels and card PDFs: 1,000 article labels of a 15-item format on the recording back end and
// into the HTML label sheet (beside writing the sheet's lines at once), 500 client cards of 30
// items into one PDF with and without a 300 KB logo, one bar-code symbol, and the Code 128 text
// of 1,000 characters.

#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/ClsCodigoBarras.h"
#include "printing/etiquetas/CodificacionBarras.h"
#include "printing/etiquetas/FormatoEtiqueta.h"
#include "printing/etiquetas/MotorEtiquetas.h"
#include "printing/fichas/FichaPdf.h"
#include "printing/lienzo/LienzoGrabacion.h"
#include "printing/valores/BloquesHtml.h"

#include "PrincipalQt.h"
#include "comun/EmpresaMedida.h"
#include "comun/FichasMedida.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr int Articulos = 1000;
// Code of the label format that prepara_etiquetas inserts. It keys both the format row and its
// fifteen field rows, and every label call below passes it.
constexpr qint32 FormatoArticulos = 60;
constexpr qint32 FichaConLogo = 61;

// The index gives each item its place on the label and its [Linea], which is i + 1. The accented
// names are read back with fromUtf8, and the insert loop repeats the 15, so the two must change
// together.
const char* const ItemsEtiqueta[15] = {
    "Texto Fijo",   "Descripcion",         "PVP 1 con IVA",      "Codigo Barras 128 AB",
    "Línea",        "Cuadro",              "Nombre Empresa",     "Referencia",
    "PVP 3 con IVA", "Codigo Barras Code 39", "Cuadro Sombreado", "NIF Empresa",
    "Talla",        "Color",               "Relación Precio/Peso"};

// Article keys in insertion order, filled once by prepara_etiquetas. The label loops read them, so
// that call must come first.
QStringList claves;

// Builds the shared data once per process. Each benchmark that touches the database calls it, and
// the static flag keeps a second call from inserting the same codes again or doubling claves.
void prepara_etiquetas() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    prepara_fichas();
    BaseDatos& bd = base_datos_empresa();
    // One transaction around all the inserts avoids a commit for every row.
    Transaccion tr(bd);
    for (int a = 1; a <= Articulos; ++a) {
        // Padding to five digits keeps the keys equally long: 42 becomes ART00042.
        const QString r = QStringLiteral("ART%1").arg(a, 5, 10, QLatin1Char('0'));
        claves << r;
        bd.Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [PVP 1], "
                                  "[PVP 3], [Peso]) VALUES (?, ?, 12.5, 9.95, 1.5)"),
                   {r, QStringLiteral("Artículo %1").arg(a)});
    }
    bd.Execute(QStringLiteral(
        "INSERT INTO [Formatos Impresion Etiquetas] ([Codigo], [Descripcion], [Fichero], "
        "[Tamaño Pagina Ancho], [Tamaño Pagina Alto], [Tamaño Etiqueta Ancho], "
        "[Tamaño Etiqueta Alto], [Margen Pagina Superior], [Margen Pagina Izquierdo], "
        "[Margen Etiqueta Superior], [Margen Etiqueta Izquierdo], [Pagina Predeterminada]) "
        "VALUES (?, 'Articulos', 'Articulos', 21, 29.7, 7, 3.7, 0.5, 0, 0.2, 0.2, 1)"),
               {FormatoArticulos});
    for (int i = 0; i < 15; ++i) {
        // Lays the items out three to a row in five rows; i / 3 must stay an integer division.
        // Item 7 gets x = 2.2 and y = 1.2 and ends at 4.2 and 1.6. The last one ends at 6.4 and
        // 2.8, inside the 7 by 3.7 label.
        const double x = (i % 3) * 2.2, y = (i / 3) * 0.6;
        bd.Execute(QStringLiteral("INSERT INTO [Campos Impresion Etiquetas] ([Codigo], [Linea], "
                                  "[Campo], [Texto], [Horizontal], [Vertical], [Fuente], "
                                  "[Tamaño], [FinHorizontal], [FinVertical], [Color]) "
                                  "VALUES (?, ?, ?, 'Oferta', ?, ?, 'Arial', 8, ?, ?, 'Azul')"),
                   {FormatoArticulos, i + 1, QString::fromUtf8(ItemsEtiqueta[i]), x, y, x + 2,
                    y + 0.4});
    }
    // The card format of the 500 clients again, with a logo of about 300 KB.
    QImage logo(320, 320, QImage::Format_RGB32);
    // Random pixels barely compress, so the PNG stays near its raw size: 320 x 320 x 3 bytes is
    // 300 KB. A plain picture would shrink to almost nothing and the logo would cost little to
    // embed.
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, QRandomGenerator::global()->generate() | 0xFF000000u);
    logo.save(carpeta().path() + QStringLiteral("/logo.png"));
    bd.Execute(QStringLiteral("INSERT INTO [Formatos Impresion Ficheros] ([Codigo], [Descripcion], "
                              "[Fichero], [Ancho], [Alto], [Pagina Predeterminada], "
                              "[Archivo Imagen 1], [Horizontal Imagen 1], [Vertical Imagen 1]) "
                              "VALUES (?, 'Logo', 'Clientes', 21, 29.7, 1, 'logo.png', 15, 1)"),
               {FichaConLogo});
    // Copies the field lines of card format 1, so both card benchmarks print the same fields.
    // Format 1 must exist by now, or the SELECT copies nothing.
    bd.Execute(QStringLiteral("INSERT INTO [Campos Impresion Ficheros] ([Codigo], [Linea], "
                              "[Campo], [Texto], [Horizontal], [Vertical], [Fuente], [Tamaño], "
                              "[FinHorizontal], [FinVertical], [Color]) SELECT ?, [Linea], "
                              "[Campo], [Texto], [Horizontal], [Vertical], [Fuente], [Tamaño], "
                              "[FinHorizontal], [FinVertical], [Color] "
                              "FROM [Campos Impresion Ficheros] WHERE [Codigo] = 1"),
               {FichaConLogo});
    tr.confirma();
    estado().MonedaPrincipal = 2;
}

void EtiquetasGrabadas(benchmark::State& st) {
    prepara_etiquetas();
    const int across = impresion::etiquetas_por_fila(FormatoArticulos);
    const int down = impresion::etiquetas_por_columna(FormatoArticulos);
    for (auto _ : st) {
        // A new recorder for each iteration, so the strokes counted below belong to a single run
        // of 1,000 labels.
        impresion::LienzoGrabacion l;
        l.necesita_impresora_ = false;
        int fila = 1, columna = 1;
        for (const QString& c : claves) {
            impresion::imprime_etiqueta(l, FormatoArticulos, c, fila, columna, false, "XL", "Rojo");
            // Positions count from 1. With three labels across, column 4 wraps to 1 and moves down
            // a row; a new page starts only when the row also passes the last one.
            if (++columna > across) {
                columna = 1;
                if (++fila > down) {
                    fila = 1;
                    l.NewPage();
                }
            }
        }
        l.EndDoc();
        // Set inside the loop because the recorder dies with the iteration; the last run's value
        // is the one reported.
        st.counters["trazos"] = static_cast<double>(l.trazos.size());
    }
}
BENCHMARK(EtiquetasGrabadas)->Unit(benchmark::kMillisecond);

// Writes the whole sheet, one call per key, and returns the path given by the last call. It walks
// the positions as EtiquetasGrabadas does, but counts pages in a number it passes on.
QString hoja_etiquetas() {
    const int across = impresion::etiquetas_por_fila(FormatoArticulos);
    const int down = impresion::etiquetas_por_columna(FormatoArticulos);
    int fila = 1, columna = 1, pagina = 1;
    QString ruta;
    for (const QString& c : claves) {
        // The first key goes with every call, and the comparison is true for the first label alone
        // because the keys do not repeat.
        ruta = impresion::etiqueta_html(FormatoArticulos, claves.front(), fila, columna, false,
                                        pagina, c == claves.front(), c, "XL", "Rojo");
        if (++columna > across) {
            columna = 1;
            if (++fila > down) {
                fila = 1;
                ++pagina;
            }
        }
    }
    return ruta;
}

void EtiquetasHtml(benchmark::State& st) {
    prepara_etiquetas();
    QString ruta;
    for (auto _ : st) ruta = hoja_etiquetas();
    st.counters["KB"] = static_cast<double>(QFileInfo(ruta).size()) / 1024;
}
BENCHMARK(EtiquetasHtml)->Unit(benchmark::kMillisecond);

// The same sheet's lines written at once: the floor of what the sheet can cost.
void LineasHojaDeUnaVez(benchmark::State& st) {
    prepara_etiquetas();
    // The sheet is generated and read before the timed loop, so only the writing is measured.
    QFile f(hoja_etiquetas());
    f.open(QIODevice::ReadOnly);
    const QStringList lineas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    const QString destino = carpeta().path() + QStringLiteral("/tmp/de_una_vez.htm");
    for (auto _ : st) impresion::escribe_lineas_html(destino, lineas);
}
BENCHMARK(LineasHojaDeUnaVez)->Unit(benchmark::kMillisecond);

// The same lines written as the engine writes them, label by label.
void LineasHojaPorEtiquetas(benchmark::State& st) {
    prepara_etiquetas();
    QFile f(hoja_etiquetas());
    f.open(QIODevice::ReadOnly);
    const QStringList lineas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    // Starts with one empty block and opens another after each closing line, so n closing lines
    // give n + 1 blocks. The last holds whatever follows the final one.
    std::vector<QStringList> etiquetas(1);
    for (const QString& l : lineas) {
        etiquetas.back() << l;
        if (l == QStringLiteral("</html>")) etiquetas.emplace_back();
    }
    const QString destino = carpeta().path() + QStringLiteral("/tmp/por_etiquetas.htm");
    // The flag is false for the first block of each iteration and true for the blocks that
    // continue the same file.
    for (auto _ : st)
        for (std::size_t i = 0; i < etiquetas.size(); ++i)
            impresion::escribe_lineas_html(destino, etiquetas[i], i != 0);
    // Leaves out the trailing block, which is not a label.
    st.counters["etiquetas"] = static_cast<double>(etiquetas.size() - 1);
}
BENCHMARK(LineasHojaPorEtiquetas)->Unit(benchmark::kMillisecond);

// Runs for either card format. It needs prepara_etiquetas, not just prepara_fichas, because the
// logo format is created there. The logo size is reported in both cases, even when the format does
// not use it.
void FichasPdf(benchmark::State& st, qint32 formato) {
    prepara_etiquetas();
    QStringList marcadas;
    for (int c = 1; c <= Clientes; ++c) marcadas << QString::number(c);
    impresion::ResultadoFichaPdf r;
    for (auto _ : st) r = impresion::ficha_pdf(formato, 1, marcadas);
    st.counters["paginas"] = r.paginas;
    st.counters["KB"] = static_cast<double>(QFileInfo(r.ruta).size()) / 1024;
    st.counters["logo_KB"] =
        static_cast<double>(QFileInfo(carpeta().path() + QStringLiteral("/logo.png")).size()) / 1024;
}
BENCHMARK_CAPTURE(FichasPdf, sin_logo, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FichasPdf, con_logo, FichaConLogo)->Unit(benchmark::kMillisecond);

// Needs no database. DoNotOptimize keeps the compiler from dropping the unused result.
void UnSimbolo(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(
            ClsCodigoBarras::GetPictureBarCode(Simbologia::Code128, "ART00042", 1, 38));
}
BENCHMARK(UnSimbolo)->Unit(benchmark::kMicrosecond);

void Codigo128MilCaracteres(benchmark::State& st) {
    QString t;
    // Cycles through characters 33 to 122, printable ASCII without the space: i = 89 gives 122 and
    // i = 90 starts again at 33. The text is built outside the timed loop.
    for (int i = 0; i < 1000; ++i) t += QChar(33 + i % 90);
    for (auto _ : st) benchmark::DoNotOptimize(impresion::codigo_barras_128(t));
}
BENCHMARK(Codigo128MilCaracteres)->Unit(benchmark::kMicrosecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()

// One letter of 60 placeholders (30 of the company, 30 of the client) made into a PDF from its
// HTML template, as "&Generar" does: the data read, the working copy filled and written, the PDF
// written, the copy deleted. Beside it the filling alone.

#include "core/base/EstadoPrograma.h"
#include "core/data/Recordset.h"
#include "reports/registers/DocumentosPlantilla.h"

#include "comun/EmpresaMedida.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// Measures making a letter from an HTML template, once as the whole PDF job and once as the
// substitutions alone. The first call to prepara opens the company, takes the placeholders from
// the real column names of two tables and writes the template under the program folder. Both
// benchmarks depend on that file and on client 1, and both are skipped with an error when prepara
// returns null.
constexpr int MarcadoresPorTabla = 30;

// The first 30 fields of a table, as its placeholders.
QStringList campos(BaseDatos& bd, const QString& tabla, const QString& sufijo) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [%1] LIMIT 1").arg(tabla));
    QStringList salida;
    // The limit counts accepted placeholders, not columns, so a skipped column does not use up a
    // place. A table with too few columns gives a shorter list, which prepara checks for.
    for (int i = 0; i < rs->Campos() && salida.size() < MarcadoresPorTabla; ++i) {
        const QString n = rs->Campo(i).Nombre;
        // The suffix keeps equal column names apart: NIF becomes "{NIF empresa}" for the company
        // and "{NIF}" for the client.
        if (n != QStringLiteral("Contraseña")) salida << QLatin1Char('{') + n + sufijo + QLatin1Char('}');
    }
    return salida;
}

// The company, client 1 and "Carta.htm": a page of text with each placeholder in a sentence.
BaseDatos* prepara() {
    // Runs once, and the static pointer keeps the database open for both benchmarks. A failure is
    // remembered as null and not tried again.
    static std::shared_ptr<BaseDatos> bd = [] {
        auto b = abre_empresa_plantilla();
        if (!b) return b;
        b->Execute(QStringLiteral("UPDATE [Datos Empresa] SET [NIF] = 'B11111111', [Razon Social] = 'Empresa SL', "
                                  "[Domicilio] = 'C/ Mayor 1', [Poblacion] = 'Bilbao'"));
        // The angle brackets in the last value are markup characters in HTML, so this is not plain
        // text that could be pasted into the page unchanged.
        b->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo],[Razon Social],[NIF],[Domicilio],[Poblacion],"
                                  "[Observaciones]) VALUES (1,'Bar Pepe','B95000000','C/ Nueva 2','Bilbao','Cliente <fiel>')"));
        QStringList marcas = campos(*b, QStringLiteral("Datos Empresa"), QStringLiteral(" empresa"));
        marcas << campos(*b, QStringLiteral("Clientes"), QString());
        QString html = QStringLiteral("<html><body><h1>Carta</h1>");
        for (const QString& m : marcas)
            html += QStringLiteral("<p>En este párrafo figura el dato %1 dentro de una frase de la carta.</p>").arg(m);
        html += QStringLiteral("</body></html>");
        const QString carpeta = QDir(estado().CarpetaPrograma).filePath(QStringLiteral("Plantillas/Clientes"));
        QDir().mkpath(carpeta);
        QFile f(QDir(carpeta).filePath(QStringLiteral("Carta.htm")));
        // Both tables must give their full 30, 60 in all; with 59 the result is null, so the
        // reported counter never overstates the letter.
        if (!f.open(QIODevice::WriteOnly) || marcas.size() != 2 * MarcadoresPorTabla) return std::shared_ptr<BaseDatos>();
        // The file is flushed and closed when f goes out of scope at the end of the lambda, before
        // a benchmark reads it.
        f.write(html.toUtf8());
        return b;
    }();
    return bd.get();
}

void CartaSesentaMarcadoresPdf(benchmark::State& st) {
    BaseDatos* bd = prepara();
    if (!bd) {
        st.SkipWithError("no company");
        return;
    }
    // A fixed moment, so the letter does not vary with the day or hour of the run.
    const QDateTime momento(QDate(2024, 3, 5), QTime(19, 7));
    for (auto _ : st) {
        const auto pdf = informes::genera_documento(*bd, QStringLiteral("Clientes"), QStringLiteral("1"),
                                                    QStringLiteral("1 - Bar Pepe"), QStringLiteral("Carta.htm"), momento);
        if (!pdf) st.SkipWithError("no PDF");
        benchmark::DoNotOptimize(pdf);
    }
    st.counters["marcadores"] = 2 * MarcadoresPorTabla;
}
BENCHMARK(CartaSesentaMarcadoresPdf)->Unit(benchmark::kMillisecond);

void SoloSustituciones(benchmark::State& st) {
    BaseDatos* bd = prepara();
    if (!bd) {
        st.SkipWithError("no company");
        return;
    }
    QFile f(QDir(estado().CarpetaPrograma).filePath(QStringLiteral("Plantillas/Clientes/Carta.htm")));
    f.open(QIODevice::ReadOnly);
    // Read and decoded before the loop, so file access to the template is not timed.
    const QString texto = QString::fromUtf8(f.readAll());
    for (auto _ : st) {
        // The values are gathered again each round, so their cost is measured along with the
        // filling.
        const auto valores = informes::sustituciones_documento(*bd, QStringLiteral("Clientes"), QStringLiteral("1"));
        benchmark::DoNotOptimize(informes::rellena_plantilla(texto, valores, informes::FormatoPlantilla::Html));
    }
}
BENCHMARK(SoloSustituciones)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return ejecuta_con_ventanas(argc, argv);
}

// The template company written from nothing, the chain check on a current company, and a large
// old company brought up to date. Errors are not ignored: a message, a step left pending or a
// file that is not what it should be fails the benchmark instead of timing a shortcut.

#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "schema/Actualizaciones.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "schema/TablasBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

QTemporaryDir* carpeta = nullptr;

// An error the run shows, or a question it asks, is a failure of the benchmark; notices and
// values asked for (the country code of old rows, taken as proposed) are counted apart.
class MensajesAnotados : public InterfazMensajes {
public:
    QStringList textos;
    int avisos = 0;
    Respuesta mensaje(const QString& texto, Botones botones, Icono icono, const QString&) override {
        if (icono == Icono::Critico || botones != Botones::Aceptar ||
            texto.contains(QStringLiteral("error"), Qt::CaseInsensitive))
            textos << texto;
        else
            ++avisos;
        return Respuesta::Cancelar;
    }
    // A value asked for (the country code of old rows) is accepted as proposed.
    std::optional<QString> pide_texto(const QString&, const QString&, const QString& defecto, bool) override {
        ++avisos;
        return defecto;
    }
    std::optional<QString> pide_serie_numero(const QString& p, const QString&, const QString&,
                                             const QString&) override {
        textos << p;
        return std::nullopt;
    }
    void muestra_espera(const QString&) override {}
    void oculta_espera() override {}
    void puntero(Puntero) override {}
};
MensajesAnotados* anotados = nullptr;

// The file is a company brought wholly up to date, with `articulos` articles, and no error was
// shown.
bool comprueba(benchmark::State& state, const QString& fichero, int articulos = -1) {
    QString fallo;
    if (!anotados->textos.isEmpty()) fallo = anotados->textos.join(QStringLiteral(" / "));
    try {
        auto bd = BaseDatos::abre(fichero, true);
        if (fallo.isEmpty() && !claves_pendientes(*bd).isEmpty())
            fallo = QStringLiteral("steps left: ") + claves_pendientes(*bd).join(',');
        if (fallo.isEmpty() && articulos >= 0 &&
            bd->valor_consulta(QStringLiteral("SELECT count(*) FROM Articulos")).toInt() != articulos)
            fallo = QStringLiteral("articles lost");
        if (fallo.isEmpty() &&
            bd->valor_consulta(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
            fallo = QStringLiteral("integrity check failed");
        bd->Close();
    } catch (const std::exception& e) {
        fallo = QString::fromUtf8(e.what());
    }
    if (fallo.isEmpty()) return true;
    state.SkipWithError(fallo.toStdString().c_str());
    return false;
}

void limpia_carpeta() {
    QDir d(carpeta->path());
    for (const QString& f : d.entryList(QDir::Files)) d.remove(f);
}

void BM_ModeloDesdeCero(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        limpia_carpeta();
        state.ResumeTiming();
        escribe_plantillas_si_faltan();
        state.PauseTiming();
        if (version_fichero(QString::fromLatin1(FicheroModelo)) != version_plantillas()) {
            state.SkipWithError("the template was not written");
            break;
        }
        if (!comprueba(state, QString::fromLatin1(FicheroModelo), 0)) break;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModeloDesdeCero)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CadenaEmpresaAlDia(benchmark::State& state) {
    limpia_carpeta();
    escribe_plantillas_si_faltan();
    QFile::copy(carpeta->filePath("MODELO.MDB"), carpeta->filePath("01.MDB"));
    for (auto _ : state)
        if (!ComprobarEstructuraBaseDatos("01.MDB")) {
            state.SkipWithError("the chain failed");
            break;
        }
    comprueba(state, "01.MDB");
}
BENCHMARK(BM_CadenaEmpresaAlDia)->Unit(benchmark::kMillisecond);

void BM_EmpresaAntiguaGrande(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        limpia_carpeta();
        // The program always has its users database when it opens a company; one step adds a
        // field to it.
        medida::usuario_con_derechos(QStringLiteral("Supervisor"), {});
        {
            auto bd = BaseDatos::crea("01.MDB");
            crea_tablas_base(*bd);
            crea_registro_si_falta(*bd);
            Transaccion tr(*bd);
            for (int i = 0; i < 100000; ++i)
                bd->Execute("INSERT INTO Articulos (Referencia, Descripcion, PVP1, [Referencia Proveedor]) "
                            "VALUES (?, ?, ?, ?)",
                            {QStringLiteral("A%1").arg(i), QStringLiteral("Articulo %1").arg(i), i * 0.5,
                             QStringLiteral("P%1").arg(i)});
            for (int i = 0; i < 200000; ++i)
                bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Cantidad, Precio) "
                            "VALUES (?, ?, ?, 1, 2)",
                            {i / 4, i % 4, QStringLiteral("A%1").arg(i % 100000)});
            tr.confirma();
            bd->Close();
        }
        state.ResumeTiming();
        const bool al_dia = ComprobarEstructuraBaseDatos("01.MDB");
        state.PauseTiming();
        if (!al_dia) {
            state.SkipWithError(("the chain failed: " + anotados->textos.join(" / ")).toStdString().c_str());
            break;
        }
        if (!comprueba(state, "01.MDB", 100000)) break;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EmpresaAntiguaGrande)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    carpeta = &dir;
    qputenv("TARNEX_HOME", dir.path().toUtf8());
    fija_carpeta_configuracion(dir.path() + "/configuracion");
    estado().CarpetaPrograma = dir.path();
    MensajesAnotados m;
    anotados = &m;
    fija_interfaz_mensajes(&m);
    registra_esquema();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fija_interfaz_mensajes(nullptr);
    return 0;
}

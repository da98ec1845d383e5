// The new year's company made of a company file of 50, 450 and 900 MB while a colleague at another
// workstation (this program run again, a process of its own) saves a delivery note every 20 ms,
// each in its own write transaction that waits the data layer's usual 5 s for the file. Figures:
// the colleague's longest save (`espera_max_ms`, from its write's start to its commit), its
// refused saves (`rechazos`), its saves during the run (`guardados`) and the whole run
// (`segundos`); beside them the same figures with the copy the program made before, the whole file
// compacted inside the write hold. Under the suite's run the file is 1 to 7 MB.

#include "comun/EmpresaMedida.h"

#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/NumerosFicheros.h"
#include "core/data/BaseDatos.h"
#include "users/GuardaEmpresa.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

using namespace tarnex;

namespace {

constexpr const char* Colega = "TARNEX_COLEGA_MEDIDA";

QString fichero_empresa() { return ruta_programa(QStringLiteral("01.MDB")); }
QString fichero_basta() { return ruta_programa(QStringLiteral("basta-colega")); }

// The colleague: a note saved every 20 ms until told to stop; then its figures on one line.
int colega(const QString& fichero) {
    auto bd = BaseDatos::abre(fichero);
    qint64 maximo = 0, guardados = 0, rechazos = 0;
    std::fputs("listo\n", stdout);
    std::fflush(stdout);
    const qint32 desde =
        bd->valor_consulta(QStringLiteral("SELECT MAX([Numero]) FROM [Cabecera Albaranes de Venta]")).toInt() + 1;
    for (qint32 n = std::max(desde, 3000001); !QFileInfo::exists(QFileInfo(fichero).absoluteDir().filePath(QStringLiteral("basta-colega"))); ++n) {
        QElapsedTimer t;
        t.start();
        try {
            Transaccion tr(*bd);
            bd->Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Fecha, Cliente, Moneda) "
                                       "VALUES (?, '2026-06-01', 1, 2)"),
                        {n});
            bd->Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea, Articulo, Cantidad, "
                                       "Precio) VALUES (?, 1, 'A1', 1, 100)"),
                        {n});
            tr.confirma();
            ++guardados;
        } catch (const std::exception& e) {
            ++rechazos;
            std::fprintf(stderr, "rechazado: %s\n", e.what());
        }
        maximo = std::max(maximo, t.elapsed());
        QThread::msleep(20);
    }
    std::printf("cifras %lld %lld %lld\n", static_cast<long long>(maximo), static_cast<long long>(guardados),
                static_cast<long long>(rechazos));
    std::fflush(stdout);
    return 0;
}

// Messages answered as the user would: keep what is pending, accept the rest.
class Respuestas : public InterfazMensajes {
public:
    Respuesta mensaje(const QString& texto, Botones botones, Icono, const QString&) override {
        ultimo = texto;
        return botones == Botones::SiNo || botones == Botones::SiNoCancelar ? Respuesta::Si : Respuesta::Aceptar;
    }
    std::optional<QString> pide_texto(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
    std::optional<QString> pide_serie_numero(const QString&, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> pide_fichero_guardar(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void muestra_espera(const QString&) override {}
    void oculta_espera() override {}
    void puntero(Puntero) override {}
    QString ultimo;
};

// The company grown to `mb` MB: rows of a table of its own under an index (rebuilt by a
// compaction, as a company's documents are), kept from one size to the next.
bool crece_hasta(int mb) {
    auto bd = BaseDatos::abre(fichero_empresa());
    if (!bd->existe_tabla(QStringLiteral("Historico Medida"))) {
        bd->Execute(QStringLiteral("CREATE TABLE [Historico Medida] ([Clave] TEXT, [Datos] TEXT)"));
        bd->Execute(QStringLiteral("CREATE INDEX [Historico Medida Clave] ON [Historico Medida] ([Clave])"));
    }
    while (QFileInfo(fichero_empresa()).size() < (qint64(mb) << 20)) {
        Transaccion t(*bd);
        bd->Execute(medida::serie(mb < 100 ? 5000 : 100000) + QStringLiteral("INSERT INTO [Historico Medida] ([Clave], [Datos]) "
                                                           "SELECT hex(randomblob(12)), hex(randomblob(100)) FROM s"));
        t.confirma();
    }
    return true;
}

void quita_empresa_nueva() {
    QFile::remove(ruta_programa(QStringLiteral("07.MDB")));
    BaseDatos::abre(fichero_empresa())->Execute(QStringLiteral("DELETE FROM [Traspasos Empresa Nueva]"));
}

// `trabajo` run once per iteration while the colleague saves; its figures into `state`.
void junto_a_colega(benchmark::State& state, const std::function<bool()>& trabajo, const std::function<void()>& limpia) {
    const int mb = medida::a_escala(int(state.range(0)), int(state.range(0)) / 150 + 1);
    if (!crece_hasta(mb)) state.SkipWithError("no company");
    Respuestas r;
    fija_interfaz_mensajes(&r);
    double espera = 0, guardados = 0, rechazos = 0, segundos = 0;
    for (auto _ : state) {
        QFile::remove(fichero_basta());
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QString::fromLatin1(Colega), fichero_empresa());
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral("/proc/self/exe"), {});
        if (!p.waitForReadyRead(60000)) {
            state.SkipWithError("the colleague did not start");
            break;
        }
        p.readLine();
        QThread::msleep(200);   // a few saves before the run
        QElapsedTimer t;
        t.start();
        const bool hecho = trabajo();
        segundos = t.elapsed() / 1000.0;
        QThread::msleep(200);
        QFile(fichero_basta()).open(QIODevice::WriteOnly);
        p.waitForFinished(-1);
        QFile::remove(fichero_basta());
        const QList<QByteArray> cifras = p.readAll().trimmed().split(' ');
        if (!hecho || cifras.size() != 4 || cifras[0] != "cifras") {
            state.SkipWithError(qPrintable(QStringLiteral("the run did not end: ") + r.ultimo));
            break;
        }
        espera = cifras[1].toDouble();
        guardados = cifras[2].toDouble();
        rechazos = cifras[3].toDouble();
        state.PauseTiming();
        limpia();
        state.ResumeTiming();
    }
    fija_interfaz_mensajes(nullptr);
    state.counters["MB"] = double(QFileInfo(fichero_empresa()).size()) / (1 << 20);
    state.counters["espera_max_ms"] = espera;
    state.counters["rechazos"] = rechazos;
    state.counters["guardados"] = guardados;
    state.counters["segundos"] = segundos;
}

// The program's run, as «Guardar» of a new company with what is pending kept makes it.
void BM_EmpresaNuevaJuntoAGuardados(benchmark::State& state) {
    junto_a_colega(
        state,
        [] {
            return crea_copia_empresa(
                {{0, QStringLiteral("7")}, {1, QStringLiteral("Nueva")}, {28, QStringLiteral("2026")}}, true);
        },
        quita_empresa_nueva);
    state.counters["objetivo_espera_max_ms"] = 1000;
    state.counters["objetivo_rechazos"] = 0;
}

// What the copy did before: the snapshot of the whole file (a compaction into a new file, by a
// reader of its own) taken inside the write hold of the company; the colleague's figures beside
// it, for comparison.
void BM_CopiaEnteraEnLaRetencion(benchmark::State& state) {
    const QString destino = ruta_programa(QStringLiteral("tmp/entera.MDB"));
    junto_a_colega(
        state,
        [&destino] {
            QDir().mkpath(ruta_programa(QStringLiteral("tmp")));
            auto bd = BaseDatos::abre(fichero_empresa());
            Transaccion retencion(*bd);
            std::thread lector([&destino] { BaseDatos::abre(fichero_empresa())->compacta_en(destino); });
            lector.join();
            retencion.confirma();
            return QFileInfo::exists(destino);
        },
        [&destino] { QFile::remove(destino); });
}
// Size by size, the program's run and then the former copy on the same file.
BENCHMARK(BM_EmpresaNuevaJuntoAGuardados)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CopiaEnteraEnLaRetencion)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_EmpresaNuevaJuntoAGuardados)->Arg(450)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CopiaEnteraEnLaRetencion)->Arg(450)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_EmpresaNuevaJuntoAGuardados)->Arg(900)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CopiaEnteraEnLaRetencion)->Arg(900)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (const QString f = qEnvironmentVariable(Colega); !f.isEmpty()) {
        QCoreApplication app(argc, argv);
        numeros_de_ficheros_en_c();
        return colega(f);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    numeros_de_ficheros_en_c();
    registra_programa();
    if (!medida::abre_empresa_plantilla()) return 1;
    estado().BaseDatosEmpresa.reset();
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    estado().BaseDatosEmpresa.reset();
    return 0;
}

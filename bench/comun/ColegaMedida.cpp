/*
 * Runs a piece of work while a second process keeps saving into the same company file, and
 * measures how both fare. junto_a_colega starts this same executable with an environment variable
 * set, which sends ejecuta_junto_a_colega into colega_guarda. The child reports on its standard
 * output, first a "listo" line and at the end a "cifras" line; the parent stops it by creating a
 * marker file.
 */
#include "comun/ColegaMedida.h"

#include "comun/EmpresaMedida.h"

#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/data/BaseDatos.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace tarnex::medida {

namespace {

// The marker lies in the company file's own folder, so parent and child work out the same path
// from the same name.
QString basta(const QString& fichero) {
    return QFileInfo(fichero).absoluteDir().filePath(QStringLiteral("basta-colega"));
}

}  // namespace

int colega_guarda(const QString& fichero) {
    auto bd = BaseDatos::abre(fichero);
    qint64 maximo = 0, guardados = 0, rechazos = 0;
    std::fputs("listo\n", stdout);
    // Output to a pipe is buffered, and the parent waits for this line before it starts its work.
    std::fflush(stdout);
    while (!QFileInfo::exists(basta(fichero))) {
        QElapsedTimer t;
        t.start();
        try {
            // Numbered inside the save: a run may replace what the file holds meanwhile.
            Transaccion tr(*bd);
            // The two-argument MAX sets a floor: an empty table gives 3000001, and a highest
            // number of 3000004 gives 3000005.
            const qint32 numero =
                bd->valor_consulta(QStringLiteral("SELECT MAX(COALESCE(MAX([Numero]), 0), 3000000) + 1 FROM [Cabecera Albaranes de Venta]"))
                    .toInt();
            bd->Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Fecha, Cliente, Moneda) "
                                       "VALUES (?, '2026-06-01', 1, 2)"),
                        {numero});
            bd->Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea, Articulo, Cantidad, "
                                       "Precio) VALUES (?, 1, 'A1', 1, 100)"),
                        {numero});
            tr.confirma();
            ++guardados;
        } catch (const std::exception& e) {
            ++rechazos;
            std::fprintf(stderr, "rechazado: %s\n", e.what());
        }
        // Taken after the catch, so a refused save's waiting time counts towards the longest one
        // too.
        maximo = std::max(maximo, t.elapsed());
        QThread::msleep(20);
    }
    std::printf("cifras %lld %lld %lld\n", static_cast<long long>(maximo), static_cast<long long>(guardados),
                static_cast<long long>(rechazos));
    std::fflush(stdout);
    return 0;
}

JuntoAColega junto_a_colega(const QString& fichero, const std::function<bool()>& trabajo) {
    JuntoAColega r;
    // A marker left by an earlier run would end the child's loop before its first save.
    QFile::remove(basta(fichero));
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QString::fromLatin1(VariableColega), fichero);
    p.setProcessEnvironment(e);
    // Refusals are printed on stderr, which is passed through so that it does not mix with the
    // figures read from standard output.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("/proc/self/exe"), {});
    if (!p.waitForReadyRead(60000)) return r;
    // Takes the "listo" line out of the way, so that the readAll below finds the figures alone.
    p.readLine();
    QThread::msleep(200);   // a few saves before the run
    QElapsedTimer t;
    t.start();
    const bool hecho = trabajo();
    r.segundos = t.elapsed() / 1000.0;
    QThread::msleep(200);
    // Opening for writing creates the file, and its mere existence is what the child looks for
    // between saves.
    QFile(basta(fichero)).open(QIODevice::WriteOnly);
    p.waitForFinished(-1);
    QFile::remove(basta(fichero));
    const QList<QByteArray> cifras = p.readAll().trimmed().split(' ');
    // A line such as "cifras 35 12 0" splits into four parts: the word, the longest save in ms,
    // the saves and the refusals. Anything else leaves hecho false.
    if (!hecho || cifras.size() != 4 || cifras[0] != "cifras") return r;
    r.hecho = true;
    r.espera = cifras[1].toDouble();
    r.guardados = cifras[2].toDouble();
    r.rechazos = cifras[3].toDouble();
    return r;
}

int ejecuta_junto_a_colega(int argc, char** argv) {
    if (const QString f = qEnvironmentVariable(VariableColega); !f.isEmpty()) {
        QCoreApplication app(argc, argv);
        numeros_de_ficheros_en_c();
        return colega_guarda(f);
    }
    // Has to be set before QApplication is built, which is when Qt picks its platform; a choice
    // already made outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    numeros_de_ficheros_en_c();
    registra_programa();
    if (!abre_empresa_plantilla()) return 1;
    estado().BaseDatosEmpresa.reset();
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    estado().BaseDatosEmpresa.reset();
    return 0;
}

}  // namespace tarnex::medida

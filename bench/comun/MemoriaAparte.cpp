/*
 * Measures a piece of work by running this same executable as child processes and comparing their
 * memory peaks. The parent passes the work's name in a command-line option and its data in an
 * environment variable; the child answers with one pico_kb= line on its standard output. Both ends
 * of that exchange are here, so a change to the option or to the line must be made on both sides.
 * It relies on Linux's /proc.
 */
#include "MemoriaAparte.h"
#include "core/base/MemoriaProceso.h"
#include "core/base/NumerosFicheros.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tarnex::medida {

namespace {

constexpr const char* Opcion = "--tarnex-hijo-memoria=";
// The set-up only child's name for its work.
const QString SoloPreparacion = QStringLiteral("-");

double pico_kb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // A line such as "VmHWM:   51200 kB" gives 51200: the label is cut, the padding trimmed and
    // the unit dropped.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toDouble();
    return -1;
}

// From here on the peak counts only what comes after (Linux 4.0 and later).
bool reinicia_pico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// The peak the child reported, in kB; -1 when it failed.
double corre_hijo(const QString& medida, const QString& entorno) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TARNEX_HIJO_DATO"), entorno);
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("/proc/self/exe"), {QString::fromLatin1(Opcion) + medida});
    // Waits without a time limit, since the work may be long.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
    // The work may print lines of its own, so only the one with the prefix is read.
    for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
        if (l.startsWith("pico_kb=")) return l.mid(8).toDouble();
    return -1;
}

}  // namespace

QString dato_hijo() { return qEnvironmentVariable("TARNEX_HIJO_DATO"); }

double memoria_aparte_mb(const QString& medida, const QString& entorno) {
    const double base = corre_hijo(SoloPreparacion, entorno);
    const double con = corre_hijo(medida, entorno);
    if (base < 0 || con < 0) return -1;
    // From kB to MB: peaks of 51200 and 153600 give 100.
    return (con - base) / 1024.0;
}

int hijo_memoria(int argc, char** argv, const std::function<bool()>& prepara,
                 const std::function<bool(const QString&)>& mide) {
    QString medida;
    bool hijo = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], Opcion, std::strlen(Opcion)) == 0) {
            medida = QString::fromLocal8Bit(argv[i] + std::strlen(Opcion));
            hijo = true;
        }
    if (!hijo) return -1;
    tarnex::limites_de_memoria_del_proceso();  // as the program runs
    // Must be set before QApplication is built, which picks its platform plugin then; a platform
    // already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    if (!prepara()) {
        std::fprintf(stderr, "memory child: the set-up failed\n");
        return 1;
    }
    if (!reinicia_pico()) {
        std::fprintf(stderr, "memory child: the peak cannot be reset\n");
        return 1;
    }
    if (medida != SoloPreparacion && !mide(medida)) {
        std::fprintf(stderr, "memory child: %s did not do its work\n", medida.toLocal8Bit().constData());
        return 1;
    }
    std::printf("pico_kb=%.0f\n", pico_kb());
    // _Exit does not flush stdio buffers, and output to a pipe is buffered: without this the
    // parent would find no figure and return -1.
    std::fflush(stdout);
    // What the work left is not freed: the process ends here.
    std::_Exit(0);
}

}  // namespace tarnex::medida

// Reads one sheet of a workbook and tells what came of it and the process's peak memory, for the
// test that feeds the reader hostile workbooks. Arguments: workbook, sheet.
// Prints "filas N" or "error TEXT", then "memoria KB": the peak resident size of this program's own
// memory (VmHWM). Not ru_maxrss: on Linux that keeps the size of the process that forked this one,
// so a child of a large test program would report the parent's memory.

#include "core/base/ErrorTarnex.h"
#include "core/base/NumerosFicheros.h"
#include "exchange/importaciones/LibroHojas.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace tarnex;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("uso: lee_libro_medido <libro> <hoja>\n", stderr);
        return 2;
    }
    try {
        const FilasHoja filas = lee_hoja(args[1], args[2]);
        std::printf("filas %zu\n", filas.size());
    } catch (const ErrorTarnex& e) {
        std::printf("error %s\n", e.descripcion().toUtf8().constData());
    }
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly)) {
        std::fputs("no se puede leer /proc/self/status\n", stderr);
        return 1;
    }
    for (const QByteArray& linea : estado.readAll().split('\n')) {
        if (!linea.startsWith("VmHWM:")) continue;
        std::printf("memoria %lld\n", linea.mid(6).trimmed().split(' ').value(0).toLongLong());
        return 0;
    }
    std::fputs("/proc/self/status no dice VmHWM\n", stderr);
    return 1;
}

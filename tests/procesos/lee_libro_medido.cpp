// Reads one sheet of a workbook and tells what came of it and the process's peak memory, for the
// test that feeds the reader hostile workbooks. Arguments: workbook, sheet.
// Prints "filas N" or "error TEXT", then "memoria KB" (ru_maxrss).

#include "core/base/ErrorTarnex.h"
#include "exchange/importaciones/LibroHojas.h"

#include <QCoreApplication>
#include <cstdio>
#include <sys/resource.h>

using namespace tarnex;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("memoria %ld\n", uso.ru_maxrss);
    return 0;
}

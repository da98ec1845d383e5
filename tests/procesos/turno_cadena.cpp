// Takes the turn of a chain of fiscal records at the lock given, as an issue does, for the tests of
// what cannot be waited for (a full disk, a folder that refuses files, a lock that is no file).
// Prints "tomado" when it has the turn; else the error's number and description on the error
// output, and ends with 1.

#include "core/base/ErrorTarnex.h"
#include "core/platform/CerrojosEjecucion.h"

#include <QCoreApplication>
#include <QLockFile>
#include <cstdio>

using namespace tarnex;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fputs("uso: turno_cadena <cerrojo>\n", stderr);
        return 2;
    }
    try {
        const auto turno = espera_turno_cadena(args[1], QStringLiteral("Otro puesto está encadenando"));
        std::fputs("tomado\n", stdout);
        return 0;
    } catch (const ErrorTarnex& e) {
        std::fprintf(stderr, "%ld %s\n", e.numero(), e.descripcion().toUtf8().constData());
        return 1;
    }
}

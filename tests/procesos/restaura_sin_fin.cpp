// Restores the company "01.MDB" of the program folder from an archive again and again, for the
// test that kills a program in the middle of a restore. Arguments: the program folder and the
// archive. Prints "restaurando" when the first restore starts.

#include "admin/CopiaSeguridad.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

using namespace tarnex;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("uso: restaura_sin_fin <carpeta del programa> <archivo>\n", stderr);
        return 2;
    }
    try {
        estado().CarpetaPrograma = args[1];
        std::fputs("restaurando\n", stdout);
        std::fflush(stdout);
        for (;;) restaura_copia(args[2], {QStringLiteral("01.MDB")});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

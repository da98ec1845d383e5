// Repairs a company of the program folder and stops for good between the compaction and the
// writing back, for the test that kills a repair there. Arguments: the program folder and the
// company file. Prints "copiando" when it has stopped.

#include "admin/AdministracionBases.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

using namespace tarnex;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("uso: repara_a_medias <carpeta del programa> <fichero>\n", stderr);
        return 2;
    }
    estado().CarpetaPrograma = args[1];
    pon_gancho_reparacion([] {
        std::fputs("copiando\n", stdout);
        std::fflush(stdout);
        for (;;) QThread::sleep(60);
    });
    const ResultadoOperacion r = repara_base_datos(args[2]);
    for (const PasoLog& p : r.pasos) std::fprintf(stderr, "%s: %s\n", qPrintable(p.paso), qPrintable(p.resultado));
    return 1;
}

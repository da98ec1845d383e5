// Backs up the company "01.MDB" of the program folder again and again, for the tests that kill a
// program in the middle of a backup. Arguments: the program folder, "zip" (the backup on request)
// or "nube" (the automatic one), and the destination folder. Prints "copiando" when the first
// backup starts. A backup that fails ends it, its error's number and description on the error
// output.

#include "admin/CopiaSeguridad.h"
#include "admin/CopiaSeguridadNube.h"
#include "core/base/ErrorTarnex.h"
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
    if (args.size() != 4 || (args[2] != QLatin1String("zip") && args[2] != QLatin1String("nube"))) {
        std::fputs("uso: copia_sin_fin <carpeta del programa> zip|nube <destino>\n", stderr);
        return 2;
    }
    try {
        estado().CarpetaPrograma = args[1];
        estado().CarpetaCopias = args[3];
        estado().NumeroCopias = 3;
        std::fputs("copiando\n", stdout);
        std::fflush(stdout);
        for (;;) {
            if (args[2] == QLatin1String("zip"))
                hace_copia_zip(ruta_copia(args[3], nombre_copia_propuesto()), {QStringLiteral("01.MDB")});
            else if (!copia_seguridad_nube(QStringLiteral("01.MDB")))
                return 1;
        }
    } catch (const ErrorTarnex& e) {
        std::fprintf(stderr, "%ld %s\n", e.numero(), e.descripcion().toUtf8().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

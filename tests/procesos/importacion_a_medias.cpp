// Imports the articles of one company file into another, for the test that kills an import at
// random moments. Arguments: source and target company files (absolute paths).

#include "core/base/NumerosFicheros.h"
#include "schema/ImportaTabla.h"

#include <QCoreApplication>
#include <cstdio>

using namespace tarnex;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("uso: importacion_a_medias <origen> <destino>\n", stderr);
        return 2;
    }
    OpcionesImportacion op;
    op.conserva_dependientes = true;
    return importa_tabla(args[1], args[2], QStringLiteral("Articulos"), op) >= 0 ? 0 : 1;
}

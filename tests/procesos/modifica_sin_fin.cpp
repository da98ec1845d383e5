// Raises PVP 1 of every article by 10 % again and again, each run a real bulk modification, for
// the test that kills a program in the middle of one. Argument: the company file (absolute path).
// Prints "modificando" when the first run starts.

#include "admin/modificar/ModificacionMasiva.h"
#include "core/base/NumerosFicheros.h"
#include "core/data/BaseDatos.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

using namespace tarnex;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fputs("uso: modifica_sin_fin <fichero de empresa>\n", stderr);
        return 2;
    }
    try {
        auto bd = BaseDatos::abre(args[1]);
        ReglasModificar r;
        r.opcion = OpcionCambio::AumentaPorcentaje;
        r.valor = QStringLiteral("10");
        std::fputs("modificando\n", stdout);
        std::fflush(stdout);
        for (;;) ejecuta_modificacion(*bd, QStringLiteral("Articulos"), QStringLiteral("PVP 1"), {}, r, false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

// Saves the special prices of client 7 again and again, each save 5,000 rows in one transaction,
// for the test that kills a program in the middle of such a save. Argument: the company file
// (absolute path). The rows of save n carry the price n; it prints "guardando" once the first
// save has started.

#include "core/base/NumerosFicheros.h"
#include "core/data/BaseDatos.h"
#include "masters/pricing/PreciosEspeciales.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

using namespace tarnex;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fputs("uso: guarda_precios_sin_fin <fichero de empresa>\n", stderr);
        return 2;
    }
    try {
        auto bd = BaseDatos::abre(args[1]);
        for (int n = 2;; ++n) {
            std::vector<FilaPrecio> filas;
            for (int i = 1; i <= 5000; ++i)
                filas.push_back({QStringLiteral("A%1").arg(i), {}, QString::number(n), {}, QStringLiteral("5")});
            Transaccion tr(*bd);
            escribe_precios_parte(*bd, lado_venta(), 7, filas);
            if (n == 2) {
                std::fputs("guardando\n", stdout);
                std::fflush(stdout);
            }
            tr.confirma();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

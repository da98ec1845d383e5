// Makes the new year's company (code 7) of a company of the program folder and stops for good at
// a named point of the copy ("compactada", "modificada"), for the test that kills it there.
// Arguments: the program folder, the company file and the point. Prints "parado" when it has
// stopped; a copy that ends instead exits with 1.

#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "users/GuardaEmpresa.h"

#include <QApplication>
#include <cstdio>
#include <future>

using namespace tarnex;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("uso: empresa_nueva_a_medias <carpeta del programa> <fichero> <punto>\n", stderr);
        return 2;
    }
    estado().CarpetaPrograma = args[1];
    estado().FicheroEmpresa = args[2];
    registra_programa();
    const QString parada = args[3];
    pon_gancho_copia_empresa([&](const QString& punto) {
        if (punto != parada) return;
        std::fputs("parado\n", stdout);
        std::fflush(stdout);
        // Held here until the test kills it: a wait on nothing that ever comes, not on time.
        std::promise<void> nunca;
        nunca.get_future().wait();
    });
    crea_copia_empresa({{0, QStringLiteral("7")}, {1, QStringLiteral("Nueva")}, {28, QStringLiteral("2025")}}, true);
    std::fputs("terminado\n", stderr);
    return 1;
}

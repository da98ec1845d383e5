// Writes a bank file of receipts 1 to 3 of a company and stops for good at a named point of its
// delivery, for the tests that kill a program there. Arguments: the program folder, the company
// file in it, the kind ("sepa", "csb19" or "1914"), the destination folder and the point
// ("temporal", "anotado", "renombrado"). Prints "parado" when it has stopped; a run that ends
// instead prints its error and exits with 1.

#include "../treasury/EntradasRemesa.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "treasury/remesas/FicheroRegistros.h"
#include "treasury/remesas/Norma1914.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <cstdio>
#include <exception>

using namespace tarnex;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fputs("uso: fichero_banco_a_medias <carpeta> <empresa> <sepa|csb19|1914> <destino> <punto>\n", stderr);
        return 2;
    }
    const QString tipo = args[3], destino = args[4], parada = args[5];
    EstadoPrograma& e = estado();
    e.CarpetaPrograma = args[1];
    e.FicheroEmpresa = args[2];
    e.MonedaPrincipal = 2;
    e.DecEuros = 2;
    e.EmpNIF = QStringLiteral("B46123451");
    e.EmpRazonSocial = QStringLiteral("Talleres Uno SL");
    pon_gancho_entrega([&](const QString& punto) {
        if (punto != parada) return;
        std::fputs("parado\n", stdout);
        std::fflush(stdout);
        for (;;) QThread::sleep(60);
    });
    try {
        if (tipo == QLatin1String("sepa"))
            escribe_fichero_sepa(pruebas::datos_sepa_remesa({1, 2, 3}), QDir(destino).filePath(QStringLiteral("remesa.xml")));
        else if (tipo == QLatin1String("csb19"))
            genera_disco_csb19(pruebas::entrada_csb19_remesa(destino, 1, 3),
                               {QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"),
                                QStringLiteral("0200051332")},
                               ahora());
        else
            genera_norma1914(pruebas::entrada_norma1914_remesa(destino, {1, 2, 3}), ahora());
        std::fputs("terminado\n", stderr);
        return 1;
    } catch (const RemesaRechazada& r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.texto()));
        return 1;
    } catch (const std::exception& x) {
        std::fprintf(stderr, "%s\n", x.what());
        return 1;
    }
}

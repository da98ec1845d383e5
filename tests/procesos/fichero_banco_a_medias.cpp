// Writes a bank file of receipts 1 to 3 of a company and stops for good at a named point of its
// delivery, for the tests that kill a program there. Arguments: the program folder, the company
// file in it, the kind ("sepa", "csb19" or "1914"), the destination folder and the point
// ("temporal", "anotado", "renombrado"). Prints "parado" when it has stopped; a run that ends
// instead prints its error and exits with 1.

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
        if (tipo == QLatin1String("sepa")) {
            DatosFicheroSepa d;
            d.fecha = QDate(2024, 6, 10);
            d.titulo = QStringLiteral("Remesa");
            d.cc = QStringLiteral("ES9121000418450200051332");
            d.id = identificador_acreedor_empresa(d.cc, QStringLiteral("000"), false);
            d.nm = e.EmpRazonSocial;
            for (int n = 1; n <= 3; ++n)
                d.lineas << LineaRemesa{QString::number(n), QStringLiteral("CLIENTE %1").arg(n),
                                        QStringLiteral("ES7000491500010512345678"), QString::number(10 * n),
                                        QStringLiteral("Pendiente"), false};
            escribe_fichero_sepa(d, QDir(destino).filePath(QStringLiteral("remesa.xml")));
        } else if (tipo == QLatin1String("csb19")) {
            EntradaCsb19 c;
            c.desde = 1;
            c.hasta = 3;
            c.estado = QStringLiteral("Todos");
            c.cargo = QDate(2024, 6, 10);
            c.carpeta = destino;
            genera_disco_csb19(c, {QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"),
                                   QStringLiteral("0200051332")},
                               ahora());
        } else {
            EntradaNorma1914 n;
            n.version = QStringLiteral("19143");
            n.cargo = QDate(2024, 6, 10);
            n.carpeta = destino;
            n.nombre = QStringLiteral("Remesa1914");
            n.acreedor = {e.EmpRazonSocial, identificador_acreedor_empresa(QStringLiteral("ES91"), QStringLiteral("000"), false),
                          QStringLiteral("000"), QStringLiteral("ES91"), QStringLiteral("2100"), QStringLiteral("0418"),
                          QStringLiteral("45"), QStringLiteral("0200051332"), false};
            for (const ReciboEmision& r : seleccion_emision(QStringLiteral("Todos"), QDate(2024, 1, 1), QDate(2024, 12, 31)))
                if (r.numero <= 3) n.recibos.push_back(r);
            genera_norma1914(n, ahora());
        }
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

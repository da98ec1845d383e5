// Saves a sales invoice into a company file and stops in the middle of its transaction, for the
// tests that kill a program during a save. Arguments: the company file (absolute path) and the
// invoice number. When the header (with a long note, so that the changes no longer fit the cache
// and reach the file) and some lines are written, it prints "a medias" and waits to be killed.

#include "core/base/NumerosFicheros.h"
#include "core/data/BaseDatos.h"

#include <QCoreApplication>
#include <QDate>
#include <QThread>
#include <cstdio>
#include <exception>

using namespace tarnex;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("uso: guardado_a_medias <fichero de empresa> <numero de factura>\n", stderr);
        return 2;
    }
    try {
        const int numero = args[2].toInt();
        auto bd = BaseDatos::abre(args[1]);
        bd->BeginTrans();
        bd->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] "
                                   "([Numero], [Fecha], [Cliente], [Observaciones]) "
                                   "VALUES (?, ?, ?, ?)"),
                    {numero, QDate(2026, 6, 15), 1, QString(4'000'000, QLatin1Char('x'))});
        for (int linea = 1; linea <= 50; ++linea)
            bd->Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] "
                                       "([Numero], [Linea], [Descripcion], [Cantidad], [Precio]) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {numero, linea, QStringLiteral("Línea a medias"), 1, 10});
        std::fputs("a medias\n", stdout);
        std::fflush(stdout);
        for (;;) QThread::sleep(60);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

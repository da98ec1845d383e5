// Writes the cards of many records into one PDF, for the test that kills a program while the PDF
// is being made. Arguments: the program folder, the company file in it, the card format and how
// many cards. It prints "dibujando" when the run starts.

#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/data/BaseDatos.h"
#include "printing/fichas/FichaPdf.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

using namespace tarnex;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fputs("uso: fichas_pdf_a_medias <carpeta> <empresa> <formato> <fichas>\n", stderr);
        return 2;
    }
    try {
        EstadoPrograma& e = estado();
        e.CarpetaPrograma = args[1];
        e.FicheroEmpresa = args[2];
        e.BaseDatosEmpresa = BaseDatos::abre(args[1] + QLatin1Char('/') + args[2]);
        QStringList claves;
        for (int i = 0; i < args[4].toInt(); ++i) claves << QStringLiteral("1");
        std::fputs("dibujando\n", stdout);
        std::fflush(stdout);
        impresion::ficha_pdf(args[3].toInt(), 1, claves);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

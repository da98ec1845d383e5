// Writes the cards of many records into one PDF, for the test that kills a program while the PDF
// is being made. Arguments: the program folder, the company file in it, the card format and how
// many cards. It prints "dibujando" when the run starts and "a medias" once some cards are drawn.

#include "core/base/Avance.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/data/BaseDatos.h"
#include "printing/fichas/FichaPdf.h"

#include <QGuiApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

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
        // Told once some cards are drawn: the test kills the program in the middle of the drawing.
        Avance avance;
        std::atomic<bool> fin{false};
        std::thread mira([&] {
            while (!fin && avance.hecho() < 100) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (fin) return;
            std::fputs("a medias\n", stdout);
            std::fflush(stdout);
        });
        impresion::ficha_pdf(args[3].toInt(), 1, claves, &avance);
        fin = true;
        mira.join();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

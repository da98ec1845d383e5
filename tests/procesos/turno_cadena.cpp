// Another workstation that takes a turn, as the program does: turn <turno> (0 unless given) of the
// lock file given, waited for as a chain's turn is. Prints "tomado" when it has it and ends
// (letting it go); with <parada> it stops at that point of the taking ("hecho", "nombrado",
// "tomado"), printing "parado <parada>", until it is killed or its input closes. What cannot be
// waited for ends it with 1, the error's number and description on the error output.

#include "core/base/ErrorTarnex.h"
#include "core/platform/CerrojosEjecucion.h"

#include <QCoreApplication>
#include <cstdio>

using namespace tarnex;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 4) {
        std::fputs("uso: turno_cadena <cerrojo> [<parada> [<turno>]]\n", stderr);
        return 2;
    }
    const QByteArray parada = args.size() > 2 ? args[2].toUtf8() : QByteArray();
    fija_pausa_turnos([&](const char* punto, const QString&) {
        if (parada != punto) return;
        std::printf("parado %s\n", punto);
        std::fflush(stdout);
        // Until the test kills it (or, should the test die first, its input closes).
        while (std::getchar() != EOF) {
        }
        std::exit(3);
    });
    fija_aviso_espera_turno([] {
        std::puts("esperando");
        std::fflush(stdout);
    });
    try {
        PeticionTurno p{args[1], uso_turno_cadena(), {}, QStringLiteral("Otro puesto está encadenando")};
        if (args.size() > 3) p.posicion = args[3].toULongLong();
        const TurnoSistema turno = espera_turno(p);
        std::fputs("tomado\n", stdout);
        return 0;
    } catch (const ErrorTarnex& e) {
        std::fprintf(stderr, "%ld %s\n", e.numero(), e.descripcion().toUtf8().constData());
        return 1;
    }
}

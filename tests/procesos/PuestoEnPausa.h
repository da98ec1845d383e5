#pragma once

// The main of a second workstation that does one document action as its user does and stops
// inside its write's own transaction until the test tells it to go on. Arguments: the program
// folder, the company file in it, the action, the document, the number it types, and where it
// stops: "guarda" (a save of the document service, written and not yet committed), "convierte" (a
// conversion, likewise) or "-" (nowhere). Stopped, it prints "parado" and waits for a line on its
// input; it prints "esperando" the first time its write waits for a lock another program holds.
// Every message shown is printed as "mensaje: <text>" and answered as `Mensajes` says; it prints
// "fin <0|1>" at the end (1: it wrote).

#include "../documents/PuestoAlbaranes.h"

#include "PuestoPrueba.h"
#include "SalidaHijo.h"

#include <exception>
#include <functional>
#include <utility>

namespace tarnex::pruebas {

// `haz` does the action with the arguments (the program's name first) and says whether it wrote.
template <class Mensajes>
int puesto_en_pausa(int argc, char** argv, const char* uso, const std::function<bool(const QStringList&)>& haz) {
    const ProgramaHijo programa(argc, argv);
    const std::optional<QStringList> argumentos = programa.argumentos(6, uso);
    if (!argumentos) return 2;
    const QStringList& args = *argumentos;
    const QString parada = args[6];
    prepara_puesto(args[1], args[2], QStringLiteral("configuracion-hijo"));
    estado().FicheroUsuarios = QStringLiteral("USUARIOS.MDB");
    prepara_puesto_albaranes();
    Mensajes mensajes;
    fija_interfaz_mensajes(&mensajes);
    bool parado = false;
    ServicioDocumentos::fija_pausa_prueba([&](const QString& punto) {
        if (parado || punto != parada) return;
        parado = true;
        espera_al_test();
    });
    bool esperado = false;
    fija_aviso_espera_bloqueo([&esperado] {
        if (!std::exchange(esperado, true)) escribe_hijo(QStringLiteral("esperando"));
    });
    bool hecho = false;
    try {
        hecho = haz(args);
    } catch (const std::exception& ex) {
        escribe_hijo(QStringLiteral("error: ") + QString::fromUtf8(ex.what()));
    }
    ServicioDocumentos::fija_pausa_prueba({});
    fija_aviso_espera_bloqueo({});
    escribe_hijo(QStringLiteral("fin %1").arg(hecho ? 1 : 0));
    fija_interfaz_mensajes(nullptr);
    return 0;
}

}  // namespace tarnex::pruebas

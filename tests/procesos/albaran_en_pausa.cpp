// A second workstation invoicing one delivery note as its user does (tests/documents/
// PuestoAlbaranes.h), that stops inside its write's own transaction until told to go on: for the
// tests of two workstations invoicing one note. Arguments: the program folder, the company file in
// it, what it does ("convierte", "cliente"...), the note, the number it types, and where it stops:
// "guarda" (a save of the document service, written and not yet committed), "convierte" (a
// conversion, likewise) or "-" (nowhere). Stopped, it prints "parado" and waits for a line on its
// input. Every message shown is printed as "mensaje: <text>" (line breaks as " | ") and answered
// with its first button, the question "Nuevo Documento" with No. Prints "fin <0|1>" at the end
// (1: it wrote its document).

#include "../documents/PuestoAlbaranes.h"
#include "core/config/Configuracion.h"

#include "PuestoPrueba.h"
#include "SalidaHijo.h"

#include <QDir>

using namespace tarnex;
using pruebas::escribe_hijo;

namespace {

class MensajesAlbaran : public pruebas::MensajesHijo {
protected:
    Respuesta responde(Botones botones, const QString& titulo) override {
        if (titulo == QLatin1String("Nuevo Documento")) return Respuesta::No;
        if (botones == Botones::ReintentarCancelar) return Respuesta::Cancelar;
        return MensajesHijo::responde(botones, titulo);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const pruebas::ProgramaHijo programa(argc, argv);
    const std::optional<QStringList> argumentos = programa.argumentos(6, "uso: albaran_en_pausa <carpeta> <empresa> <accion> <albaran> <numero> <parada|->");
    if (!argumentos) return 2;
    const QStringList& args = *argumentos;
    const QString parada = args[6];
    pruebas::prepara_puesto(args[1], args[2], QStringLiteral("configuracion-hijo"));
    estado().FicheroUsuarios = QStringLiteral("USUARIOS.MDB");
    pruebas::prepara_puesto_albaranes();
    MensajesAlbaran mensajes;
    fija_interfaz_mensajes(&mensajes);
    bool parado = false;
    ServicioDocumentos::fija_pausa_prueba([&](const QString& punto) {
        if (parado || punto != parada) return;
        parado = true;
        pruebas::espera_al_test();
    });
    bool hecho = false;
    try {
        hecho = pruebas::factura_albaran({args[3], args[4].toInt(), args[5].toInt()}, {});
    } catch (const std::exception& ex) {
        escribe_hijo(QStringLiteral("error: ") + QString::fromUtf8(ex.what()));
    }
    ServicioDocumentos::fija_pausa_prueba({});
    escribe_hijo(QStringLiteral("fin %1").arg(hecho ? 1 : 0));
    fija_interfaz_mensajes(nullptr);
    return 0;
}

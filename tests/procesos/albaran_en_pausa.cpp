// A second workstation invoicing one delivery note as its user does (tests/documents/
// PuestoAlbaranes.h), that stops inside its write's own transaction until told to go on: for the
// tests of two workstations invoicing one note. Arguments: the program folder, the company file in
// it, what it does ("convierte", "cliente"...), the note, the number it types, and where it stops:
// "guarda" (a save of the document service, written and not yet committed), "convierte" (a
// conversion, likewise) or "-" (nowhere). Stopped, it prints "parado" and waits for a line on its
// input. Every message shown is printed as "mensaje: <text>" (line breaks as " | ") and answered
// with its first button, the question "Nuevo Documento" with No. Prints "fin <0|1>" at the end
// (1: it wrote its document).

#include "PuestoEnPausa.h"

using namespace tarnex;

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
    return pruebas::puesto_en_pausa<MensajesAlbaran>(
        argc, argv, "uso: albaran_en_pausa <carpeta> <empresa> <accion> <albaran> <numero> <parada|->",
        [](const QStringList& args) {
            // A delete says when it goes for the file, which the test may be holding.
            std::function<void()> dice;
            if (args[3].startsWith(QLatin1String("borra"))) dice = [] { pruebas::escribe_hijo(QStringLiteral("borrando")); };
            return pruebas::factura_albaran({args[3], args[4].toInt(), args[5].toInt()}, dice);
        });
}

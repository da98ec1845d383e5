// A user's run of a bank file of receipts 1 to 3, as its window makes it, that stops at one point
// until told to go on: a second workstation for the tests of two files at once. Arguments: the
// program folder, the company file in it, the kind ("sepa", "csb19" or "1914"), the destination
// folder and where to stop: a point of the delivery ("comienzo"...) or a text of a question
// ("Guardar fichero", "entidad", "pagados"). Stopped, it prints "parado" and waits for a line on
// its input. Every message shown is printed as "mensaje: <text>" (line breaks as " | ") and
// answered with its first button; the questions of the run are answered as a user would.
// Prints "fin <0|1>" at the end (1: a file was written).

#include "../treasury/EntradasRemesa.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "treasury/remesas/Norma1914.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"

#include "PuestoPrueba.h"
#include "SalidaHijo.h"

#include <QDir>

using namespace tarnex;
using pruebas::escribe_hijo;

namespace {

QString parada;
bool parado = false;

// Once, at the first place that matches: until the test writes a line.
void para_si(const QString& donde) {
    if (parado || parada.isEmpty() || !donde.contains(parada, Qt::CaseInsensitive)) return;
    parado = true;
    pruebas::espera_al_test();
}

class MensajesRemesa : public pruebas::MensajesHijo {
public:
    explicit MensajesRemesa(QString destino) : destino_(std::move(destino)) {}
    Respuesta mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo) override {
        para_si(texto);
        return MensajesHijo::mensaje(texto, botones, icono, titulo);
    }
    std::optional<QString> pide_texto(const QString& pregunta, const QString&, const QString& defecto, bool) override {
        para_si(pregunta);
        // The ordering account of the disk, part by part, when nothing is kept yet.
        if (!defecto.trimmed().isEmpty()) return defecto;
        if (pregunta.contains(QLatin1String("entidad"))) return QStringLiteral("2100");
        if (pregunta.contains(QLatin1String("sucursal"))) return QStringLiteral("0418");
        if (pregunta.contains(QLatin1String("control"))) return QStringLiteral("45");
        return QStringLiteral("0200051332");
    }
    std::optional<QString> pide_fichero_guardar(const QString& titulo, const QString&, const QString&) override {
        para_si(titulo);
        return QDir(destino_).filePath(QStringLiteral("remesa.xml"));
    }

protected:
    Respuesta responde(Botones botones, const QString& titulo) override {
        if (botones == Botones::ReintentarCancelar) return Respuesta::Cancelar;
        return MensajesHijo::responde(botones, titulo);
    }

private:
    QString destino_;
};

}  // namespace

int main(int argc, char** argv) {
    const pruebas::ProgramaHijo programa(argc, argv);
    const std::optional<QStringList> argumentos = programa.argumentos(5, "uso: remesa_en_pausa <carpeta> <empresa> <sepa|csb19|1914> <destino> <parada>");
    if (!argumentos) return 2;
    const QStringList& args = *argumentos;
    const QString tipo = args[3], destino = args[4];
    parada = args[5];
    pruebas::prepara_puesto(args[1], args[2], QStringLiteral("configuracion-") + tipo);
    EstadoPrograma& e = estado();
    e.EmpNIF = QStringLiteral("B46123451");
    e.EmpRazonSocial = QStringLiteral("Talleres Uno SL");
    e.EmpDomicilio = QStringLiteral("C/ Mayor 1");
    MensajesRemesa mensajes(destino);
    fija_interfaz_mensajes(&mensajes);
    pon_gancho_entrega([](const QString& punto) { para_si(punto); });
    bool hecho = false;
    const QString titulo = QStringLiteral("Remesa");
    if (tipo == QLatin1String("sepa"))
        hecho = !generarSepa(pruebas::datos_sepa_remesa({1, 2, 3})).isEmpty();
    else if (tipo == QLatin1String("csb19"))
        hecho = ejecuta_disco_csb19(pruebas::entrada_csb19_remesa(destino, 1, 3), titulo);
    else
        hecho = ejecuta_norma1914(pruebas::entrada_norma1914_remesa(destino, {1, 2, 3}), titulo);
    pon_gancho_entrega({});
    escribe_hijo(QStringLiteral("fin %1").arg(hecho ? 1 : 0));
    fija_interfaz_mensajes(nullptr);
    return 0;
}

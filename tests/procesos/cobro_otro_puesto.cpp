// A second workstation collecting at the counter through the receipts window, for the tests of a
// collection made while another write holds the company file: the stored receipt `recibo` marked
// «Pagado» ("pagado"), or a new receipt `recibo` of invoice `factura` for `importe` ("nuevo").
// Arguments: the program folder, the company file in it, the mode, the receipt and, for a new
// one, the invoice and the amount. With the receipt on screen it saves it, and prints "esperando"
// once that save waits for a lock another program holds; every message shown is printed as
// "mensaje: <text>" (line breaks as " | ") and answered with its first button; "fin <0|1>" at the
// end (1: saved).

#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "treasury/recibos/frmRecibosPagos.h"

#include "PuestoPrueba.h"
#include "SalidaHijo.h"

#include <utility>

using namespace tarnex;
using pruebas::escribe_hijo;

namespace {

class MensajesCobro : public pruebas::MensajesHijo {
public:
    std::optional<QString> pide_texto(const QString&, const QString&, const QString& defecto, bool) override {
        return defecto;
    }
};

void procesa() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    const pruebas::ProgramaHijo programa(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool nuevo = args.size() == 7 && args[3] == QLatin1String("nuevo");
    if (!nuevo && !(args.size() == 5 && args[3] == QLatin1String("pagado"))) {
        std::fputs("uso: cobro_otro_puesto <carpeta> <empresa> pagado <recibo>\n"
                   "     cobro_otro_puesto <carpeta> <empresa> nuevo <recibo> <factura> <importe>\n",
                   stderr);
        return 2;
    }
    pruebas::prepara_puesto(args[1], args[2], QStringLiteral("configuracion-cobro"));
    EstadoPrograma& e = estado();
    e.EstadoInicialRecibos = QStringLiteral("Pendiente");
    e.FicheroUsuarios = QStringLiteral("USUARIOS.MDB");
    e.UsuarioActual = QStringLiteral("PEPE");
    // The other workstation's write is waited for however long the test holds it.
    fija_espera_bloqueo(120000);
    MensajesCobro mensajes;
    fija_interfaz_mensajes(&mensajes);
    registra_programa();
    bool hecho = false;
    {
        frmRecibosPagos v;
        v.setNombreDocumento(QStringLiteral("Recibos de Clientes"));
        if (nuevo) v.setAltaRapida(args[4]);
        else v.setCodigoBusqueda(args[4]);
        v.show();
        procesa();
        if (nuevo) {
            const qint32 factura = args[5].toInt();
            v.rellenaCampo(24, QStringLiteral("%1").arg(factura / 100000, 2, 10, QLatin1Char('0')));
            v.rellenaCampo(8, QStringLiteral("%1").arg(factura % 100000, 5, 10, QLatin1Char('0')));
            v.rellenaCampo(1, args[6]);
        } else {
            v.propone_cobro();
        }
        // Once its save waits for the file, the test lets its own write go.
        bool dicho = false;
        fija_aviso_espera_bloqueo([&dicho] {
            if (!std::exchange(dicho, true)) escribe_hijo(QStringLiteral("esperando"));
        });
        hecho = v.guardar();
        fija_aviso_espera_bloqueo({});
    }
    escribe_hijo(QStringLiteral("fin %1").arg(hecho ? 1 : 0));
    fija_interfaz_mensajes(nullptr);
    return 0;
}

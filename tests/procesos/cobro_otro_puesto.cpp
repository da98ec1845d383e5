// A second workstation collecting or paying at the counter, for the tests of a collection or a
// payment made while another write holds the company file. Modes:
//   pagado <due> [table]                    the stored due marked «Pagado» in the receipts window
//   nuevo <due> <document> <amount> [table] a new due of that document for that amount
//   alta <table> <party> <amount>           a new due under the number the window proposes
//   pendiente <kind> <document>             «Pagar el Importe Pendiente» in the purchase invoice
//                                           window, and the receipts window it opens saved
//   quita_albaran <invoice> <note>          the sales invoice gives up that note of its own (the
//                                           refusal printed as "rechazo: <text>")
//   anula <invoice> <reason>                the sales invoice cancelled at its agency (3 TicketBAI,
//                                           4 VERI*FACTU), what the user is told printed as
//                                           "anulada: <text>" (a refusal as "rechazo: <text>")
// The table is "Recibos de Clientes" unless named. Arguments: the program folder, the company file
// in it, then the mode's. With the due on screen it saves it, and prints "esperando" once that save
// waits for a lock another program holds; every message shown is printed as "mensaje: <text>"
// (line breaks as " | ") and answered with its first button; "fin <0|1>" at the end (1: saved).

#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "documents/compras/frmFacCompras.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/ModBasedatos.h"
#include "documents/ventas/GestionAlbaranes.h"
#include "treasury/recibos/frmRecibosPagos.h"

#include "PuestoPrueba.h"
#include "SalidaHijo.h"

#include <QPointer>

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

// The receipts window a command of another window opened.
frmRecibosPagos* abierta() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<frmRecibosPagos*>(w); r && r->isVisible()) return r;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const pruebas::ProgramaHijo programa(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString modo = args.value(3);
    const bool valido = (modo == QLatin1String("pagado") && (args.size() == 5 || args.size() == 6)) ||
                        (modo == QLatin1String("nuevo") && (args.size() == 7 || args.size() == 8)) ||
                        (modo == QLatin1String("alta") && args.size() == 7) ||
                        (modo == QLatin1String("pendiente") && args.size() == 6) ||
                        (modo == QLatin1String("quita_albaran") && args.size() == 6) ||
                        (modo == QLatin1String("anula") && args.size() == 6);
    if (!valido) {
        std::fputs("uso: cobro_otro_puesto <carpeta> <empresa> pagado <recibo> [tabla]\n"
                   "     cobro_otro_puesto <carpeta> <empresa> nuevo <recibo> <factura> <importe> [tabla]\n"
                   "     cobro_otro_puesto <carpeta> <empresa> alta <tabla> <tercero> <importe>\n"
                   "     cobro_otro_puesto <carpeta> <empresa> pendiente <tipo> <documento>\n"
                   "     cobro_otro_puesto <carpeta> <empresa> quita_albaran <factura> <albaran>\n"
                   "     cobro_otro_puesto <carpeta> <empresa> anula <factura> <motivo>\n",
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
    if (modo == QLatin1String("anula")) {
        bool dicho = false;
        fija_aviso_espera_bloqueo([&dicho] {
            if (!std::exchange(dicho, true)) escribe_hijo(QStringLiteral("esperando"));
        });
        try {
            const QString texto = ServicioDocumentos::anula(base_datos_empresa(),
                                                            ServicioDocumentos::clase(documentos::FacturasVenta),
                                                            args[4].toInt(), args[5].toInt());
            escribe_hijo(QStringLiteral("anulada: ") + QString(texto).replace(QLatin1Char('\n'), QStringLiteral(" | ")));
            hecho = true;
        } catch (const ErrorTarnex& e) {
            escribe_hijo(QStringLiteral("rechazo: ") + QString(e.descripcion()).replace(QLatin1Char('\n'), QStringLiteral(" | ")));
        }
        fija_aviso_espera_bloqueo({});
        escribe_hijo(QStringLiteral("fin %1").arg(hecho ? 1 : 0));
        fija_interfaz_mensajes(nullptr);
        return 0;
    }
    if (modo == QLatin1String("quita_albaran")) {
        const qint32 factura = args[4].toInt(), nota = args[5].toInt();
        std::vector<qint32> quedan;
        for (const FilaAlbaran& f : albaranes_seleccionados(factura))
            if (f.numero.toInt() != nota) quedan.push_back(f.numero.toInt());
        bool dicho = false;
        fija_aviso_espera_bloqueo([&dicho] {
            if (!std::exchange(dicho, true)) escribe_hijo(QStringLiteral("esperando"));
        });
        try {
            acepta_albaranes(factura, {nota}, quedan);
            hecho = true;
        } catch (const RecibosEnBanco& r) {
            escribe_hijo(QStringLiteral("rechazo: ") + QString(r.texto()).replace(QLatin1Char('\n'), QStringLiteral(" | ")));
        }
        fija_aviso_espera_bloqueo({});
        escribe_hijo(QStringLiteral("fin %1").arg(hecho ? 1 : 0));
        fija_interfaz_mensajes(nullptr);
        return 0;
    }
    {
        std::unique_ptr<frmFacCompras> documento;
        std::unique_ptr<frmRecibosPagos> propia;
        QPointer<frmRecibosPagos> v;
        if (modo == QLatin1String("pendiente")) {
            documento = std::make_unique<frmFacCompras>();
            documento->NombreDocumento = args[4];
            documento->setCodigoBusqueda(args[5]);
            documento->show();
            procesa();
            documento->pagar_pendiente();
            procesa();
            v = abierta();
        } else {
            propia = std::make_unique<frmRecibosPagos>();
            v = propia.get();
            const QString tabla = modo == QLatin1String("alta") ? args[4]
                                  : modo == QLatin1String("nuevo") ? args.value(7, QStringLiteral("Recibos de Clientes"))
                                                                   : args.value(5, QStringLiteral("Recibos de Clientes"));
            v->setNombreDocumento(tabla);
            if (modo == QLatin1String("nuevo")) v->setAltaRapida(args[4]);
            else if (modo == QLatin1String("pagado")) v->setCodigoBusqueda(args[4]);
            v->show();
            procesa();
            if (modo == QLatin1String("nuevo")) {
                const qint32 factura = args[5].toInt();
                v->rellenaCampo(24, QStringLiteral("%1").arg(factura / 100000, 2, 10, QLatin1Char('0')));
                v->rellenaCampo(8, QStringLiteral("%1").arg(factura % 100000, 5, 10, QLatin1Char('0')));
                v->rellenaCampo(1, args[6]);
            } else if (modo == QLatin1String("alta")) {
                v->anadir();
                procesa();
                escribe_hijo(QStringLiteral("propuesto %1").arg(v->campo(0)->text()));
                v->rellenaCampo(3, args[5]);
                v->rellenaCampo(1, args[6]);
            } else {
                v->propone_cobro();
            }
        }
        if (v) {
            // Once its save waits for the file, the test lets its own write go.
            bool dicho = false;
            fija_aviso_espera_bloqueo([&dicho] {
                if (!std::exchange(dicho, true)) escribe_hijo(QStringLiteral("esperando"));
            });
            hecho = v->guardar();
            fija_aviso_espera_bloqueo({});
            if (!propia) delete v.data();
        }
    }
    escribe_hijo(QStringLiteral("fin %1").arg(hecho ? 1 : 0));
    fija_interfaz_mensajes(nullptr);
    return 0;
}

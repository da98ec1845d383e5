// A second workstation serving part of a customer order into an invoice, that stops inside its
// write's own transaction (the invoice written, not yet committed) until told to go on: for the
// tests of two workstations serving one order paid on account. Arguments: the program folder, the
// company file in it, the order, the number it types, the quantity of article "A" it serves and
// where it stops ("guarda", or "-" for nowhere). Stopped, it prints "parado" and waits for a line
// on its input. Prints "fin <0|1>" at the end (1: it wrote its invoice).

#include "../documents/PuestoAlbaranes.h"
#include "documents/ventas/ServirPedidos.h"

#include "PuestoPrueba.h"
#include "SalidaHijo.h"

using namespace tarnex;
using pruebas::escribe_hijo;

int main(int argc, char** argv) {
    const pruebas::ProgramaHijo programa(argc, argv);
    const std::optional<QStringList> argumentos =
        programa.argumentos(6, "uso: pedido_en_pausa <carpeta> <empresa> <pedido> <numero> <cantidad> <parada|->");
    if (!argumentos) return 2;
    const QStringList& args = *argumentos;
    const QString parada = args[6];
    pruebas::prepara_puesto(args[1], args[2], QStringLiteral("configuracion-hijo"));
    pruebas::prepara_puesto_albaranes();
    pruebas::MensajesHijo mensajes;
    fija_interfaz_mensajes(&mensajes);
    bool parado = false;
    ServicioDocumentos::fija_pausa_prueba([&](const QString& punto) {
        if (parado || punto != parada) return;
        parado = true;
        pruebas::espera_al_test();
    });
    bool hecho = false;
    try {
        PeticionServir p;
        p.pedido = args[3].toInt();
        p.destino = QStringLiteral("Factura de Venta");
        p.numero = args[4].toInt();
        p.descuento_pp = p.gastos = p.portes = QStringLiteral("0");
        LineaDocVentas l;
        l.articulo = QStringLiteral("A");
        l.descripcion = QStringLiteral("Artículo A");
        l.cantidad = args[5].toDouble();
        l.precio = 100;
        l.iva = 21;
        p.lineas = {l};
        hecho = ServirPedido(p) == ResultadoServir::Hecho;
    } catch (const std::exception& ex) {
        escribe_hijo(QStringLiteral("error: ") + QString::fromUtf8(ex.what()));
    }
    ServicioDocumentos::fija_pausa_prueba({});
    escribe_hijo(QStringLiteral("fin %1").arg(hecho ? 1 : 0));
    fija_interfaz_mensajes(nullptr);
    return 0;
}

// A second workstation on one company file, for the tests of two workstations taking the same
// thing: it serves a customer order or receives a supplier order whole (what is pending, as its
// window proposes it), makes a whole rectifying invoice of an invoice ("rectifica"), or saves a
// client while the test runs a long run. Arguments: the program
// folder, the company file in it, what it does ("sirve", "recibe", "guarda"), the order (or the
// client's code), the number it types, and where it stops; "sirve-factura=<cantidad>" serves that
// quantity of article "A" of the order into an invoice; "convierte=<origen>|<destino>" converts
// document <pedido> of kind <origen> whole into kind <destino> («Convertir») (an order paid on account served in parts), and
// "recibe-factura=<cantidad>" receives it so into a purchase invoice; "borra=<tipo>" deletes
// document <pedido> of kind <tipo> with its dues (stopping at "elimina", written and not yet
// committed). Where it stops: "guarda" (a save of the document
// service, written and not yet committed), "convierte" (a conversion, likewise) or "-" (nowhere). Stopped, it prints "parado" and waits
// for a line on its input; "guarda" first prints "listo" and waits for a line before its save.
// Every message shown is printed as "mensaje: <text>"; it prints "fin <0|1>" at the end (1: it
// wrote).

#include "PuestoEnPausa.h"

#include "documents/compras/RecepcionPedidos.h"
#include "documents/ventas/ServirPedidos.h"

#include <algorithm>

using namespace tarnex;
using pruebas::escribe_hijo;

namespace {

bool sirve(qint32 pedido, qint32 numero) {
    const PedidoServir mostrado = CargaPedido(pedido);
    PeticionServir p;
    p.pedido = pedido;
    p.destino = QStringLiteral("Albaran de Venta");
    p.numero = numero;
    p.gastos = p.portes = p.descuento_pp = QStringLiteral("0");
    for (const LineaPedidoServir& l : mostrado.lineas) {
        LineaDocVentas d = l.linea;
        d.cantidad = cantidad_propuesta(l);
        p.lineas.push_back(d);
    }
    p.mostrado = mostrado.lineas;
    // As a user would: an order shown with nothing pending is not served at all.
    if (std::all_of(p.lineas.begin(), p.lineas.end(), [](const LineaDocVentas& d) { return d.cantidad <= 0; })) {
        pruebas::escribe_mensaje_hijo(QStringLiteral("nada pendiente"));
        return false;
    }
    QString rechazo;
    const ResultadoServir r = ServirPedido(p, nullptr, &rechazo);
    if (!rechazo.isEmpty()) pruebas::escribe_mensaje_hijo(rechazo);
    return r == ResultadoServir::Hecho;
}

bool recibe(qint32 pedido, qint32 numero) {
    const std::optional<PedidoRecepcion> mostrado = lee_pedido_recepcion(pedido);
    if (!mostrado) return false;
    Recepcion r;
    r.pedido = pedido;
    r.entrada = QStringLiteral("Albaran de Compra");
    r.numero_texto = QString::number(numero);
    r.gastos = r.portes = r.descuento_pp = QStringLiteral("0");
    for (const LineaPedidoRecepcion& l : mostrado->lineas)
        r.lineas.push_back({l.articulo, l.descripcion, l.coste, l.lote, l.caducidad, formatea(l.a_recibir, 3), l.precio,
                            l.descuento, l.iva, l.re, l.obra});
    r.mostrado = mostrado->lineas;
    if (std::all_of(mostrado->lineas.begin(), mostrado->lineas.end(),
                    [](const LineaPedidoRecepcion& l) { return l.a_recibir <= 0; })) {
        pruebas::escribe_mensaje_hijo(QStringLiteral("nada pendiente"));
        return false;
    }
    ResultadoDocumento rechazo;
    const ResultadoRecepcion hecha = recibir_pedido(r, &rechazo);
    if (!rechazo.texto.isEmpty()) pruebas::escribe_mensaje_hijo(rechazo.texto);
    return hecha == ResultadoRecepcion::Hecha;
}

// Part of the order, `cantidad` of article "A" at 100 + 21 % VAT, served into invoice `numero`.
bool sirve_factura(qint32 pedido, qint32 numero, double cantidad) {
    PeticionServir p;
    p.pedido = pedido;
    p.destino = QStringLiteral("Factura de Venta");
    p.numero = numero;
    p.descuento_pp = p.gastos = p.portes = QStringLiteral("0");
    LineaDocVentas l;
    l.articulo = QStringLiteral("A");
    l.descripcion = QStringLiteral("Artículo A");
    l.cantidad = cantidad;
    l.precio = 100;
    l.iva = 21;
    p.lineas = {l};
    return ServirPedido(p) == ResultadoServir::Hecho;
}

// Part of the supplier order, `cantidad` of article "A" at 100 + 21 % VAT, received into purchase
// invoice `numero`.
bool recibe_factura(qint32 pedido, qint32 numero, double cantidad) {
    Recepcion r;
    r.pedido = pedido;
    r.entrada = QStringLiteral("Factura de Compra");
    r.numero_texto = QString::number(numero);
    r.gastos = r.portes = r.descuento_pp = QStringLiteral("0");
    r.lineas = {{QStringLiteral("A"), QStringLiteral("Artículo A"), QStringLiteral("0"), {}, {}, formatea(cantidad, 3),
                 QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("21"), QStringLiteral("0"),
                 QStringLiteral("0")}};
    return recibir_pedido(r) == ResultadoRecepcion::Hecha;
}

// «Crear Rectificativa» of the whole invoice `factura`, numbered `numero`.
bool rectifica(qint32 factura, qint32 numero) {
    const ResultadoDocumento r = ServicioDocumentos::convierte(
        base_datos_empresa(), ServicioDocumentos::clase(documentos::FacturasVenta), factura,
        ServicioDocumentos::clase(documentos::RectificativasVenta), numero);
    if (!r.texto.isEmpty()) pruebas::escribe_mensaje_hijo(r.texto);
    return r.ok();
}

// «Convertir» of the whole document `origen` of kind `tipos` "<origen>|<destino>", numbered `numero`.
bool convierte(const QString& tipos, qint32 origen, qint32 numero) {
    const ResultadoDocumento r = ServicioDocumentos::convierte(
        base_datos_empresa(), ServicioDocumentos::clase(tipos.section(QLatin1Char('|'), 0, 0)), origen,
        ServicioDocumentos::clase(tipos.section(QLatin1Char('|'), 1, 1)), numero);
    if (!r.texto.isEmpty()) pruebas::escribe_mensaje_hijo(r.texto);
    return r.ok();
}

// The delete of document `numero` of kind `tipo` («Eliminar», its dues with it).
bool borra(const QString& tipo, qint32 numero) {
    const ResultadoDocumento r =
        ServicioDocumentos::elimina(base_datos_empresa(), ServicioDocumentos::clase(tipo), numero, true);
    if (!r.texto.isEmpty()) pruebas::escribe_mensaje_hijo(r.texto);
    return r.ok();
}

// A colleague's save, once the test says: one client, in its own transaction.
bool guarda(qint32 codigo) {
    pruebas::espera_al_test(QStringLiteral("listo"));
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    bd.Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social]) VALUES (?, ?)"),
               {codigo, QStringLiteral("Cliente de otro puesto")});
    tr.confirma();
    escribe_hijo(QStringLiteral("guardado"));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    return pruebas::puesto_en_pausa<pruebas::MensajesHijo>(
        argc, argv, "uso: pedido_en_pausa <carpeta> <empresa> <accion> <pedido> <numero> <parada|->",
        [](const QStringList& args) {
            const QString& accion = args[3];
            const qint32 pedido = args[4].toInt(), numero = args[5].toInt();
            if (accion == QLatin1String("sirve")) return sirve(pedido, numero);
            if (accion == QLatin1String("recibe")) return recibe(pedido, numero);
            if (accion == QLatin1String("guarda")) return guarda(pedido);
            if (accion == QLatin1String("rectifica")) return rectifica(pedido, numero);
            if (accion.startsWith(QLatin1String("convierte=")))
                return convierte(accion.section(QLatin1Char('='), 1), pedido, numero);
            if (accion.startsWith(QLatin1String("borra=")))
                return borra(accion.section(QLatin1Char('='), 1), pedido);
            if (accion.startsWith(QLatin1String("sirve-factura=")))
                return sirve_factura(pedido, numero, accion.section(QLatin1Char('='), 1).toDouble());
            if (accion.startsWith(QLatin1String("recibe-factura=")))
                return recibe_factura(pedido, numero, accion.section(QLatin1Char('='), 1).toDouble());
            escribe_hijo(QStringLiteral("error: acción desconocida ") + accion);
            return false;
        });
}

#include "core/data/BaseDatos.h"
#include "documents/conversion/ConversionInterna.h"

namespace tarnex::conversion {

namespace {

// Which column of the mapping applies: a purchase target first (it names the service-report
// source itself), then purchase to sales, then a service-report source, else any other pair.
enum class Columna { Compra, CompraAVenta, Parte, Otra };

Columna columna(const Contexto& c) {
    if (c.compra_destino) return Columna::Compra;
    if (c.compra_a_venta) return Columna::CompraAVenta;
    if (c.origen_parte) return Columna::Parte;
    return Columna::Otra;
}

}  // namespace

void copia_cabecera(Contexto& c) {
    const FilaLeida& o = c.cabecera_origen;
    FilaNueva f(c.cabecera_destino);
    const Columna col = columna(c);
    const bool compra = col == Columna::Compra, cv = col == Columna::CompraAVenta,
               parte = col == Columna::Parte, otra = col == Columna::Otra;

    f.pon(QStringLiteral("Numero"), c.numero_nuevo);
    f.pon(QStringLiteral("Fecha"), c.hoy);
    if (compra || cv) f.copia(o, QStringLiteral("Proveedor"));
    for (const char* n : {"Obra", "Cliente"}) {
        if (cv) f.pon(QString::fromLatin1(n), 0);
        else if (parte || otra) f.copia(o, QString::fromLatin1(n));
    }
    if (c.entre_partes)
        for (const char* n : {"Fecha Aviso", "Fecha Inicio", "Fecha Fin", "Persona Contacto",
                              "Garantia", "Nombre Asistencia", "Domicilio Asistencia",
                              "Codigo Postal Asistencia", "Poblacion Asistencia", "Telefono 1",
                              "Telefono 2", "Fax"})
            f.copia(o, QString::fromLatin1(n));
    f.copia(o, QStringLiteral("Observaciones"));
    if (cv) f.copia(o, QStringLiteral("Su Albaran"), QStringLiteral("Su Factura"));
    if (cv || parte) {
        f.pon(QStringLiteral("Representante"), 0);
        f.pon(QStringLiteral("Comision"), 0);
        f.pon(QStringLiteral("Aplicar Comision"), QStringLiteral("Total"));
    } else if (otra) {
        for (const char* n : {"Representante", "Comision", "Aplicar Comision"})
            f.copia(o, QString::fromLatin1(n));
    }
    f.copia(o, QStringLiteral("Forma de Pago"));
    if (c.mueve_entrega) f.pon(QStringLiteral("EntregaCuenta"), c.entrega_lleva.a_doble());
    else f.copia(o, QStringLiteral("EntregaCuenta"));
    if (cv || parte) {
        f.pon(QStringLiteral("Fecha Caducidad"), QVariant());  // the zero date
        f.vacio(QStringLiteral("Realizado por"));
    } else if (otra) {
        f.copia(o, QStringLiteral("Fecha Caducidad"));
        f.copia(o, QStringLiteral("Realizado por"));
    }
    f.pon(QStringLiteral("Facturado"), false);
    for (const char* n : {"Razon Social", "Domicilio", "Codigo Postal", "Poblacion", "Provincia"}) {
        if (cv) f.vacio(QString::fromLatin1(n));
        else if (parte || otra) f.copia(o, QString::fromLatin1(n));
    }
    if (cv || parte) {
        f.vacio(QStringLiteral("Pais"));
    } else if (otra) {
        f.copia(o, QStringLiteral("Pais"));
    }
    if (cv) f.vacio(QStringLiteral("Telefono"));
    else if (parte) f.copia(o, QStringLiteral("Telefono 1"), QStringLiteral("Telefono"));
    else if (otra) f.copia(o, QStringLiteral("Telefono"));
    if (cv || parte) f.vacio(QStringLiteral("Notas"));
    else if (otra) f.copia(o, QStringLiteral("Notas"));
    // Carriage: a service report carries none of its own.
    if (c.origen_parte && !cv) {
        f.vacio(QStringLiteral("Transportista"));
        f.pon(QStringLiteral("Tipo Portes"), QStringLiteral("D"));
    } else {
        f.copia(o, QStringLiteral("Transportista"));
        f.copia(o, QStringLiteral("Tipo Portes"));
    }
    for (const char* n : {"Descuento PP", "Gastos", "Portes", "Moneda", "Retencion"})
        f.copia(o, QString::fromLatin1(n));
    // A rectifying invoice made from an invoice rectifies it; a copy of one rectifies the same
    // invoice as its source.
    if (c.destino == QLatin1String("Facturas Rectificativas de Venta") ||
        c.destino == QLatin1String("Facturas Rectificativas de Compra")) {
        if (c.origen == c.destino) f.copia(o, QStringLiteral("facOriginal"));
        else f.pon(QStringLiteral("facOriginal"), c.numero_origen);
    }
    // What an order converted into a delivery note or invoice served (or received) counts as
    // served from it, as serving counts its own.
    if (const QString pedido = columna_pedido_servido(c.origen, c.destino); !pedido.isEmpty())
        f.pon(pedido, c.numero_origen);
    // The part of its money on account that came from its source (an order, a pro-forma, a budget)
    // is kept, to give it back to the source if the document goes.
    f.pon(QStringLiteral("Entrega Pedido"), c.mueve_entrega ? c.entrega_lleva.a_doble() : 0.0);
    f.inserta(*c.bd);
}

}  // namespace tarnex::conversion

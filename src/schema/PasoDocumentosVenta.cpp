#include "schema/PasoDocumentosVenta.h"

#include "core/data/BaseDatos.h"
#include "schema/EdicionEsquema.h"
#include "schema/TablasBase.h"

namespace tarnex {

using namespace esquema;

namespace {

void trabajo(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const QString& tabla : bd.TableDefs()) {
        if (!tabla.startsWith(QLatin1String("Cabecera "), Qt::CaseInsensitive)) continue;
        const DefTabla def = bd.definicion_tabla(tabla);
        const int i = def.posicion_campo(QStringLiteral("Documento"));
        if (i < 0) continue;
        const DefCampo& c = def.Campos.at(static_cast<std::size_t>(i));
        if (c.Tipo != TipoCampo::Texto || c.Tamano >= 64) continue;
        DefCampo nuevo = c;
        nuevo.Tamano = 64;
        redefine_campo(bd, tabla, c.Nombre, nuevo, i);
    }
    for (const char* t : {"Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes",
                          "Albaranes de Venta"}) {
        const QString tipo = QString::fromUtf8(t);
        const QString cab = QStringLiteral("Cabecera ") + tipo;
        const QString lin = QStringLiteral("Lineas ") + tipo;
        if (bd.existe_tabla(cab))
            agrega_cada_si_falta(bd, cab, {simple(QStringLiteral("Retencion")),
                                           simple(QStringLiteral("EntregaCuenta"))});
        if (bd.existe_tabla(lin))
            agrega_cada_si_falta(bd, lin, {texto(QStringLiteral("Lote"), 25),
                                           fecha(QStringLiteral("Caducidad")),
                                           texto(QStringLiteral("Numero Serie"), 30),
                                           simple(QStringLiteral("pResiduos"))});
    }
    if (bd.existe_tabla(QStringLiteral("Cabecera Albaranes de Venta")))
        agrega_si_falta(bd, QStringLiteral("Cabecera Albaranes de Venta"), si_no(QStringLiteral("Pagado")));
    if (bd.existe_tabla(QStringLiteral("Cabecera Presupuestos de Venta")))
        agrega_si_falta(bd, QStringLiteral("Cabecera Presupuestos de Venta"),
                        texto(QStringLiteral("Estado"), 50));
}

}  // namespace

PasoEsquema paso_documentos_venta() {
    PasoEsquema p;
    p.numero = 70;
    p.nombre = QStringLiteral("documentos_venta_64");
    p.clave = QStringLiteral("documentos_venta_64");
    p.politica = PoliticaError::Mensaje;
    p.trabajo = trabajo;
    return p;
}

}  // namespace tarnex

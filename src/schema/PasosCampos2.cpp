// comprueba_campos2: codes, references and descriptions widened, the desk-utility tables, and
// serial numbers in the document lines.

#include "core/data/AmpliacionCampos.h"
#include "schema/AmpliacionTextos.h"
#include "schema/EdicionEsquema.h"
#include "schema/PasosActualizacion.h"
#include "schema/TablasPasos.h"

namespace tarnex {

using namespace esquema;

namespace {

// Shown while the step runs: the step builder at the end hands it over as mensaje_espera.
const QString EsperaCampos = QStringLiteral("Verificando estructura de campos ...");

// One widening block: nothing when the table is missing or its guard field has its width.
void bloque(BaseDatos& bd, const QString& tabla, const QString& guarda, int ancho,
            const std::vector<Ampliacion>& campos) {
    if (!bd.existe_tabla(tabla)) return;
    // The guard speaks for the whole list: once it has its width, the other fields are not looked
    // at. So the guard has to be one of the fields in `campos`, or its width would stay as it is
    // and the block would run again each time.
    if (tiene_ancho(bd, tabla, guarda, ancho)) return;
    amplia_textos(bd, tabla, campos);
    deja_pasar_eventos();
}

// Tables that hold an article code beside [Articulos].[Referencia]: at 13 an article with a
// longer code could get no special price, lot or manufacturing run.
void codigos_articulo(BaseDatos& bd) {
    // No width is checked here, since the caller has already found [Articulos] too narrow. 25 is
    // also the width its Referencia gets, so these columns can hold any code that fits there.
    for (const char* t :
         {"Precios Compra", "Precios Venta", "Articulos por Lotes", "Fabricaciones"})
        if (bd.existe_tabla(QString::fromUtf8(t)))
            amplia_textos(bd, QString::fromUtf8(t), {{QStringLiteral("Articulo"), 25}});
}

void trabajo_campos2(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // These are document kinds, not table names, and ampliar_campos_lineas gets them bare.
    // "Pruebas Impresion" is in this list but not in the serial number list below.
    for (const char* tipo : {"Albaranes de Compra", "Albaranes de Venta", "Facturas de Compra",
                             "Facturas de Venta", "Facturas ProForma", "Notas de Compra",
                             "Notas de Venta", "Pedidos a Proveedores", "Pedidos de Clientes",
                             "Presupuestos de Venta", "Pruebas Impresion", "Partes de Asistencia"})
        ampliar_campos_lineas(bd, QString::fromUtf8(tipo));

    bloque(bd, QStringLiteral("Campos Impresion Documentos"), QStringLiteral("Texto"), 255,
           {{QStringLiteral("Texto"), 255}});
    bloque(bd, QStringLiteral("Articulos por Codigos de Barras"), QStringLiteral("Articulo"), 25,
           {{QStringLiteral("Articulo"), 25},
            {QStringLiteral("Codigo Barras"), 25},
            {QStringLiteral("Descripcion"), 60}});
    bloque(bd, QStringLiteral("Articulos Compuestos"), QStringLiteral("Referencia"), 25,
           {{QStringLiteral("Articulo"), 25},
            {QStringLiteral("Referencia"), 25},
            {QStringLiteral("Descripcion"), 60}});
    const QString art = QStringLiteral("Articulos");
    // Not a call to bloque, because the field list varies with the file and the tables of
    // codigos_articulo have to follow in the same pass. Once Referencia has 25, neither
    // [Articulos] nor those tables are touched here.
    if (bd.existe_tabla(art) && !tiene_ancho(bd, art, QStringLiteral("Referencia"), 25)) {
        std::vector<Ampliacion> campos = {{QStringLiteral("Referencia"), 25},
                                          {QStringLiteral("Descripcion"), 60},
                                          {QStringLiteral("Referencia Proveedor 1"), 25}};
        // Not taken for granted like the three fields above: it joins the list only if the table
        // has it.
        if (tiene_campo(bd, art, QStringLiteral("Articulo Descuento")))
            campos.push_back({QStringLiteral("Articulo Descuento"), 25});
        amplia_textos(bd, art, campos);
        codigos_articulo(bd);
        deja_pasar_eventos();
    }
    bloque(bd, QStringLiteral("Anotaciones"), QStringLiteral("Codigo"), 25,
           {{QStringLiteral("Codigo"), 25}});

    crea_si_falta(bd, tabla_telefonos());
    crea_si_falta(bd, tabla_tareas());
    crea_si_falta(bd, tabla_agenda());

    // The table name is built from the kind: "Notas de Venta" gives "Lineas Notas de Venta". A
    // kind added here needs the exact spelling of its table, blanks included.
    for (const char* tipo :
         {"Partes de Asistencia", "Notas de Compra", "Facturas de Compra", "Albaranes de Compra",
          "Pedidos a Proveedores", "Notas de Venta", "Facturas de Venta", "Albaranes de Venta",
          "Pedidos de Clientes", "Facturas ProForma", "Presupuestos de Venta"})
        agrega_si_falta(bd, QStringLiteral("Lineas ") + QString::fromUtf8(tipo),
                        texto(QStringLiteral("Numero Serie"), 30));
    agrega_si_falta(bd, QStringLiteral("Datos Empresa"),
                    si_no(QStringLiteral("Preguntar Numero Serie")));
}

}  // namespace

// Only describes the step; the file is touched when `trabajo` runs with its context.
PasoEsquema paso_comprueba_campos2() {
    PasoEsquema p;
    p.numero = 10;
    p.nombre = QStringLiteral("comprueba_campos2");
    p.clave = QStringLiteral("comprueba_campos2");
    p.politica = PoliticaError::Silenciosa;
    p.mensaje_espera = EsperaCampos;
    p.trabajo = trabajo_campos2;
    return p;
}

}  // namespace tarnex

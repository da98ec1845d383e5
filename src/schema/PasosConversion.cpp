/*
 * Builds two upgrade steps that adapt existing tables and create none. Step 75 walks the document
 * catalogue and widens Documento in the headers; step 76 completes the payment terms and the
 * tables of receipts and payments. In both, the change to each table is its own ctx.sentencia
 * under the Continuar policy, and a table that is not in the file is passed over.
 */
#include "schema/PasosConversion.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "schema/AmpliacionTextos.h"
#include "schema/EdicionEsquema.h"

namespace tarnex {

namespace {

void trabajo(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const ClaseDocumento& d : catalogo_documentos()) {
        // Kinds not marked as written are left out before their header table is even named.
        if (!d.escrito) continue;
        const QString tabla = d.tabla_cabecera();
        if (!bd.existe_tabla(tabla) ||
            bd.definicion_tabla(tabla).posicion_campo(QStringLiteral("Documento")) < 0)
            continue;
        // The field keeps its default: only its width changes.
        ctx.sentencia([&] {
            // The lambda refers to `tabla`, which lives for one turn of the loop, so it has to run
            // before that turn ends and must not be stored for later.
            esquema::amplia_textos(bd, tabla, {{QStringLiteral("Documento"), 64, false}});
        });
    }
}

void trabajo_vencimientos(ContextoPaso& ctx) {
    using namespace esquema;
    BaseDatos& bd = ctx.bd();
    const QString formas = QStringLiteral("Formas de Pago");
    if (bd.existe_tabla(formas)) {
        // 25 columns in all: the number of payments, then 12 for days and 12 for percentages. The
        // names run from "Dias Pago 1" to "Dias Pago 12" without a leading zero, and code that
        // reads them has to build them the same way.
        std::vector<DefCampo> c = {entero(QStringLiteral("Numero Pagos"))};
        for (int i = 1; i <= 12; ++i) c.push_back(entero(QStringLiteral("Dias Pago %1").arg(i)));
        for (int i = 1; i <= 12; ++i)
            c.push_back(simple(QStringLiteral("Porcentaje Pago %1").arg(i)));
        ctx.sentencia([&] { agrega_cada_si_falta(bd, formas, c); });
    }
    for (const char* t : {"Recibos de Clientes", "Cobros de Notas de Venta", "Pagos a Proveedores",
                          "Pagos de Notas de Compra"}) {
        const QString tabla = QString::fromUtf8(t);
        if (!bd.existe_tabla(tabla)) continue;
        // One list serves the four tables, and each takes only what it lacks. [Recibos de
        // Clientes], for example, already has Rectificativa from comprueba_campos5, so that column
        // is passed over there. The 34 of IBAN is the longest an IBAN can be.
        std::vector<DefCampo> c = {largo(QStringLiteral("Factura")),
                                   entero(QStringLiteral("Orden")),
                                   largo(QStringLiteral("Obra")),
                                   largo(QStringLiteral("Caja")),
                                   texto(QStringLiteral("Lugar Libramiento"), 40),
                                   fecha(QStringLiteral("Fecha Libramiento")),
                                   texto(QStringLiteral("Descripcion"), 50),
                                   texto(QStringLiteral("Clausulas"), 100),
                                   si_no(QStringLiteral("Rectificativa")),
                                   texto(QStringLiteral("Banco"), 40),
                                   texto(QStringLiteral("Domicilio Banco"), 40),
                                   largo(QStringLiteral("Codigo Postal Banco")),
                                   texto(QStringLiteral("Poblacion Banco"), 40),
                                   texto(QStringLiteral("Provincia Banco"), 25),
                                   texto(QStringLiteral("IBAN"), 34)};
        ctx.sentencia([&] { agrega_cada_si_falta(bd, tabla, c); });
    }
}

}  // namespace

PasoEsquema paso_campos_vencimientos() {
    PasoEsquema p;
    p.numero = 76;
    p.nombre = QStringLiteral("campos_vencimientos");
    p.clave = QStringLiteral("campos_vencimientos");
    // Goes with the separate ctx.sentencia for each table in the job above.
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_vencimientos;
    return p;
}

PasoEsquema paso_ancho_documento() {
    PasoEsquema p;
    // The lower number puts this step before campos_vencimientos, whatever the order of the two
    // functions here.
    p.numero = 75;
    p.nombre = QStringLiteral("ancho_documento");
    p.clave = QStringLiteral("ancho_documento");
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo;
    return p;
}

}  // namespace tarnex

/*
 * Adds to the Proveedores table the columns a company file still lacks, as schema step 51.
 * registra_tablas_proveedores hands the step to the chain, and nothing touches a database until
 * the chain runs the step's work. That work walks the list of definitions in order and passes them
 * one at a time to agrega_si_falta.
 */
#include "schema/TablasProveedores.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

// The supplier fields the supplier window writes, in its order; the ones a file already has stay
// as they are.
std::vector<DefCampo> campos_proveedores() {
    return {texto("Tipo Proveedor", 40),
            texto("Codigo Cliente", 12),
            texto("Web", 50),
            entero("Tabla Descuento"),
            simple("Descuento PP"),
            texto("Telefono Contacto", 17),
            texto("Archivo Imagen", 100),
            texto("Impuestos", 1),
            entero("Dia Pago 1"),
            entero("Dia Pago 2"),
            texto("Banco", 40),
            texto("Domicilio Banco", 40),
            largo("Codigo Postal Banco"),
            texto("Poblacion Banco", 40),
            texto("Provincia Banco", 25),
            texto("Pais Banco", 25),
            texto("Portes", 1),
            texto("Domicilio Envio", 40),
            largo("Codigo Postal Envio"),
            texto("Poblacion Envio", 40),
            texto("Provincia Envio", 25),
            texto("Pais Envio", 25),
            fecha("Antiguedad"),
            simple("Riesgo"),
            texto("Aviso", 40)};
}

void trabajo_campos_proveedores(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString proveedores = QStringLiteral("Proveedores");
    // One statement per column, not one for the whole list, so a column is tried apart from its
    // neighbours.
    for (const DefCampo& c : campos_proveedores())
        ctx.sentencia([&] { agrega_si_falta(bd, proveedores, c); });
}

}  // namespace

// Only fills in the description of the step: the work is stored as a function here, not called.
PasoEsquema paso_campos_proveedores() {
    PasoEsquema p;
    p.numero = 51;
    p.nombre = QStringLiteral("campos_proveedores");
    p.clave = QStringLiteral("campos_proveedores");
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_campos_proveedores;
    return p;
}

void registra_tablas_proveedores() { registra_paso(paso_campos_proveedores()); }

}  // namespace tarnex

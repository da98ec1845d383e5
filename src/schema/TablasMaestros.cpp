/*
 * Brings the master tables of a company file up to what the master windows write.
 * registra_tablas_maestros() hands three whole tables to the base list and six steps to the
 * upgrade chain. Each paso_ function fills in a step's number, name, key and error policy and
 * points it at a trabajo_ function, which does the work on the open file through ContextoPaso. The
 * work functions look at what the file already has and add or widen just what it lacks, so running
 * a step again on an upgraded file changes nothing. Every change is passed to ctx.sentencia
 * separately.
 */
#include "schema/TablasMaestros.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"
#include "schema/TablasBase.h"

namespace tarnex {

using namespace esquema;

namespace {

// Same helper as in TablasBase.cpp; both sit in unnamed namespaces, so the two definitions do not
// clash.
DefIndice primario(const QString& nombre, QStringList campos) {
    return DefIndice(nombre, std::move(campos), true, true);
}

// The client fields the client window writes, in its order; the ones a file already has stay
// as they are.
std::vector<DefCampo> campos_clientes() {
    DefCampo inactivo = si_no("Inactivo");
    // None of these names is in the field list that TablasBase.cpp writes out for [Clientes].
    // [Descuento PP] is a field apart from the base table's [Descuento].
    return {texto("Web", 50),
            texto("Telefono Contacto", 17),
            texto("Archivo Imagen", 100),
            entero("Tarifa", 1),
            entero("Tabla Descuento"),
            simple("Descuento PP"),
            texto("Impuestos", 1),
            entero("Copias", 1),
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
            texto("Aviso", 40),
            si_no("Publicidad"),
            si_no("Intracomunitario"),
            inactivo};
}

// Adds the client fields, then widens three text fields, then adds [Obra] to the collection
// tables. [Clientes] is a base table, so its existence is not checked; the collection tables are.
void trabajo_campos_clientes(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString clientes = QStringLiteral("Clientes");
    // The lambda captures `c` by reference, so it is valid only during this turn of the loop and
    // has to be run inside the call to sentencia.
    for (const DefCampo& c : campos_clientes())
        ctx.sentencia([&] { agrega_si_falta(bd, clientes, c); });
    // Names and addresses of 250 characters, as the window lets them be typed.
    const DefTabla t = bd.definicion_tabla(clientes);
    // The definition is read once, after the fields have been added. Each field is redefined under
    // its own name at its own position, so the positions taken from `t` stay right for the next
    // one. In a base file Razon Social is at 2 with 40 characters: 40 < 250, so it is redefined at
    // 2 with 250. On a second run the width is 250 and the field is left alone.
    for (const char* nombre : {"Razon Social", "Titular", "Domicilio"}) {
        const int p = t.posicion_campo(QString::fromUtf8(nombre));
        // posicion_campo gives a negative number when the table has no such field; using it as an
        // index would read outside Campos.
        if (p < 0) continue;
        const DefCampo& c = t.Campos[static_cast<std::size_t>(p)];
        // A field that is already wider, or is not of type Texto, stays as it is, so the step
        // never narrows a column.
        if (c.Tipo == TipoCampo::Texto && c.Tamano < 250)
            ctx.sentencia([&] { redefine_campo(bd, clientes, c.Nombre, texto(c.Nombre, 250), p); });
    }
    // The work of each receipt and note collection, which the client's analysis tabs filter on.
    for (const char* nombre : {"Recibos de Clientes", "Cobros de Notas de Venta"}) {
        // From here on `tabla` is this local name and hides the esquema function that builds a
        // DefTabla.
        const QString tabla = QString::fromUtf8(nombre);
        if (bd.existe_tabla(tabla)) ctx.sentencia([&] { agrega_si_falta(bd, tabla, largo("Obra")); });
    }
}

// The agent fields the agents window writes that older files lack.
std::vector<DefCampo> campos_representantes() {
    // Same fields and order as the end of [Representantes] in TablasBase.cpp. A new field goes
    // into both lists, so that new and upgraded files agree.
    return {texto("Pais", 25),           texto("Aplicar Comision", 15), fecha("Antiguedad"),
            texto("Archivo Imagen", 100), texto("Banco", 40),           texto("Domicilio Banco", 40),
            texto("Poblacion Banco", 40), largo("Codigo Postal Banco")};
}

// Works without an existence check because [Representantes] is one of the built-in base tables.
void trabajo_campos_representantes(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString tabla = QStringLiteral("Representantes");
    for (const DefCampo& c : campos_representantes())
        ctx.sentencia([&] { agrega_si_falta(bd, tabla, c); });
}

// The work fields the works window writes that older files lack.
std::vector<DefCampo> campos_obras() {
    // These are also the last columns of [Obras] as registered below, so a file created with that
    // table gains nothing from this step.
    return {texto("Razon Social", 40), texto("Pais", 25),         texto("Telefono 1", 17),
            texto("Telefono 2", 17),   texto("Fax", 17),          texto("E-Mail", 50),
            fecha("Fecha Inicio"),     texto("Persona Contacto", 40), texto("Archivo Imagen", 100)};
}

void trabajo_campos_obras(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString tabla = QStringLiteral("Obras");
    // [Obras] is a registered table and not a built-in one, so a file may lack it; the step then
    // ends without doing anything.
    if (!bd.existe_tabla(tabla)) return;
    for (const DefCampo& c : campos_obras())
        ctx.sentencia([&] { agrega_si_falta(bd, tabla, c); });
}

// The employee fields the employees window writes that older files lack; the time-clock key
// holds a digest, which the first width of 40 cut short.
std::vector<DefCampo> campos_empleados() {
    // Categoria is not in this list because it may need widening as well as adding;
    // trabajo_campos_empleados() handles it.
    return {texto("Fax", 17),          texto("Pais", 25),           fecha("Antiguedad"),
            texto("Archivo Imagen", 100), texto("Registro", 25),    texto("Afiliacion", 15),
            texto("Banco", 40),        texto("Domicilio Banco", 40), largo("Codigo Postal Banco"),
            texto("Poblacion Banco", 40), texto("Provincia Banco", 25), texto("Pais Banco", 25)};
}

// Adds the plain fields first and then settles Categoria by one of three cases: without the field
// it is added with 128 characters, a narrower text field is widened to 128, and anything else is
// kept.
void trabajo_campos_empleados(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString tabla = QStringLiteral("Empleados");
    for (const DefCampo& c : campos_empleados())
        ctx.sentencia([&] { agrega_si_falta(bd, tabla, c); });
    const DefTabla t = bd.definicion_tabla(tabla);
    const int p = t.posicion_campo(QStringLiteral("Categoria"));
    if (p < 0) {
        ctx.sentencia([&] { agrega_si_falta(bd, tabla, texto("Categoria", 128)); });
    } else {
        const DefCampo& c = t.Campos[static_cast<std::size_t>(p)];
        // A width of 40 passes this test and becomes 128. Keys that were cut short before stay
        // cut, since widening cannot bring back the lost characters.
        if (c.Tipo == TipoCampo::Texto && c.Tamano < 128)
            ctx.sentencia([&] { redefine_campo(bd, tabla, c.Nombre, texto(c.Nombre, 128), p); });
    }
    const QString pagos = QStringLiteral("Pagos a Empleados");
    // The table is not one of the built-in ones, hence the check.
    if (bd.existe_tabla(pagos)) ctx.sentencia([&] { agrega_si_falta(bd, pagos, largo("Obra")); });
}

}  // namespace

// The trabajo_ function is just stored here; nothing touches the file until the chain runs the
// step.
PasoEsquema paso_campos_empleados() {
    PasoEsquema p;
    p.numero = 107;
    p.nombre = QStringLiteral("campos_empleados");
    p.clave = QStringLiteral("campos_empleados");
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_campos_empleados;
    return p;
}

PasoEsquema paso_campos_obras() {
    PasoEsquema p;
    p.numero = 106;
    p.nombre = QStringLiteral("campos_obras");
    p.clave = QStringLiteral("campos_obras");
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_campos_obras;
    return p;
}

// Families and zones keep notes, as job types do since the treasury tables.
static void trabajo_campos_clasificacion(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // [Zonas] is registered below without Observaciones, so new files get the field from this step
    // too.
    for (const char* t : {"Familias", "Zonas"}) {
        const QString tabla = QString::fromUtf8(t);
        if (bd.existe_tabla(tabla)) ctx.sentencia([&] { agrega_si_falta(bd, tabla, memo("Observaciones")); });
    }
}

PasoEsquema paso_campos_clasificacion() {
    PasoEsquema p;
    p.numero = 108;
    p.nombre = QStringLiteral("campos_clasificacion");
    p.clave = QStringLiteral("campos_clasificacion");
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_campos_clasificacion;
    return p;
}

// The figures of job types, families and zones look their rows up by these codes.
static void trabajo_indices_clasificacion(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const struct {
        const char* tabla;
        const char* indice;
        const char* campo;
    } indices[] = {{"Partes de Trabajo", "PTR_TIP", "Tipo de Trabajo"},
                   {"Articulos", "ART_FAM", "Familia"},
                   {"Clientes", "CLI_ZON", "Zona"}};
    // An index is created when the table and the field exist and no index of that name is there
    // yet. [Partes de Trabajo] in its base shape has no [Tipo de Trabajo], so without the field
    // check PTR_TIP would be asked for on a column that does not exist.
    for (const auto& i : indices) {
        const QString tabla = QString::fromUtf8(i.tabla);
        const QString indice = QString::fromUtf8(i.indice);
        if (bd.existe_tabla(tabla) && tiene_campo(bd, tabla, QString::fromUtf8(i.campo)) &&
            !tiene_indice(bd, tabla, indice))
            ctx.sentencia([&] { bd.crea_indice(tabla, DefIndice(indice, {QString::fromUtf8(i.campo)})); });
    }
}

PasoEsquema paso_indices_clasificacion() {
    PasoEsquema p;
    p.numero = 109;
    p.nombre = QStringLiteral("indices_clasificacion");
    p.clave = QStringLiteral("indices_clasificacion");
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_indices_clasificacion;
    return p;
}

PasoEsquema paso_campos_representantes() {
    PasoEsquema p;
    p.numero = 104;
    p.nombre = QStringLiteral("campos_representantes");
    p.clave = QStringLiteral("campos_representantes");
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_campos_representantes;
    return p;
}

PasoEsquema paso_campos_clientes() {
    PasoEsquema p;
    p.numero = 49;
    p.nombre = QStringLiteral("campos_clientes");
    p.clave = QStringLiteral("campos_clientes");
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_campos_clientes;
    return p;
}

// Has to be called before the base tables are created and before the chain is run. Calling it
// again replaces the three tables by name.
void registra_tablas_maestros() {
    registra_tabla_base(tabla("Zonas", {largo("Codigo"), texto("Nombre", 40)},
                              {primario("ZON_COD", {"Codigo"}), DefIndice("ZON_NOM", {"Nombre"})}));
    registra_tabla_base(tabla("Formas de Pago",
                              {largo("Codigo"), texto("Nombre", 40), entero("Numero Vencimientos"),
                               entero("Dias Primer Vencimiento"), entero("Dias Entre Vencimientos")},
                              {primario("FPA_COD", {"Codigo"}), DefIndice("FPA_NOM", {"Nombre"})}));
    registra_tabla_base(tabla("Obras",
                              {largo("Codigo"), texto("Nombre", 40), texto("Domicilio", 40),
                               largo("Codigo Postal"), texto("Poblacion", 40),
                               texto("Provincia", 25), largo("Cliente"), memo("Observaciones"),
                               texto("Razon Social", 40), texto("Pais", 25), texto("Telefono 1", 17),
                               texto("Telefono 2", 17), texto("Fax", 17), texto("E-Mail", 50),
                               fecha("Fecha Inicio"), texto("Persona Contacto", 40),
                               texto("Archivo Imagen", 100)},
                              {primario("OBR_COD", {"Codigo"}), DefIndice("OBR_NOM", {"Nombre"}),
                               DefIndice("OBR_CLI", {"Cliente"})}));
    // Registered in ascending order of `numero`: 49, 104, 106, 107, 108 and 109.
    registra_paso(paso_campos_clientes());
    registra_paso(paso_campos_representantes());
    registra_paso(paso_campos_obras());
    registra_paso(paso_campos_empleados());
    registra_paso(paso_campos_clasificacion());
    registra_paso(paso_indices_clasificacion());
}

}  // namespace tarnex

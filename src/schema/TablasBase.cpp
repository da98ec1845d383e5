/*
 * Defines the base tables of a company file as data and writes them to an empty file. propias()
 * builds the built-in list on each call, taking the document headers and lines from
 * catalogo_documentos(), and registradas() holds the tables that other areas add; tablas_base()
 * joins both, built-in ones first. tabla_base() searches the joined list and crea_tablas_base()
 * creates it in one transaction. Registrations have to be done before either of them runs, because
 * the list is put together at the moment of the call. inserta_filas_plantilla() needs [Tipos de
 * Impuestos] to exist, so it comes after crea_tablas_base().
 */
#include "schema/TablasBase.h"

#include "core/base/CatalogoDocumentos.h"
#include "schema/CuentasBancarias.h"
#include "schema/EdicionEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

// The registered tables, in the order they were first registered. The vector is a function-local
// static, built on the first call, so a registration made during program start-up already finds it
// constructed.
std::vector<DefTabla>& registradas() {
    static std::vector<DefTabla> t;
    return t;
}

// Sets both closing flags of DefIndice, which the two-argument form used for the name indexes
// leaves at their defaults. The order of `campos` is the order of the key.
DefIndice primario(const QString& nombre, QStringList campos) {
    return DefIndice(nombre, std::move(campos), true, true);
}

// Header of a sales document: `tipo` completes the table name and `indice` names the key on
// Numero. Name, address and phone are columns of the header itself, beside the Cliente code, so a
// document can hold values that differ from the client record.
DefTabla cabecera_venta(const QString& tipo, const QString& indice) {
    return tabla(QStringLiteral("Cabecera ") + tipo,
                 {largo("Numero"), fecha("Fecha"), largo("Obra"), largo("Cliente"),
                  memo("Observaciones"), largo("Representante"), simple("Comision"),
                  texto("Aplicar Comision", 15), largo("Forma de Pago"), fecha("Fecha Caducidad"),
                  texto("Realizado por", 40), si_no("Facturado"), texto("Documento", 64),
                  texto("Razon Social", 40), texto("Domicilio", 40), largo("Codigo Postal"),
                  texto("Poblacion", 40), texto("Provincia", 25), texto("Pais", 25),
                  texto("Telefono", 17), texto("Notas", 40), texto("Transportista", 40),
                  texto("Tipo Portes", 1), simple("Descuento PP"), simple("Gastos"),
                  simple("Portes"), entero("Moneda", 1)},
                 {primario(indice, {"Numero"})});
}

// Header of a purchase document. Unlike the sales header it has no name or address columns, just
// the Proveedor code. [Obra] is not here either: purchases keep it per line, see lineas().
DefTabla cabecera_compra(const QString& tipo, const QString& indice) {
    return tabla(QStringLiteral("Cabecera ") + tipo,
                 {largo("Numero"), fecha("Fecha"), largo("Proveedor"), texto("Su Factura", 25),
                  memo("Observaciones"), largo("Forma de Pago"), si_no("Facturado"),
                  texto("Documento", 64), texto("Transportista", 40), texto("Tipo Portes", 1),
                  simple("Descuento PP"), simple("Gastos"), simple("Portes"),
                  entero("Moneda", 1)},
                 {primario(indice, {"Numero"})});
}

DefTabla lineas(const QString& tipo, const QString& indice, bool compra) {
    std::vector<DefCampo> c = {largo("Numero"),      largo("Linea"),    texto("Articulo", 13),
                               texto("Descripcion", 40), simple("Coste"), simple("Cantidad"),
                               simple("Precio"),     simple("Descuento"), simple("IVA"),
                               simple("RE")};
    // Sales documents have one Obra in the header, so their lines go without it. It is added last,
    // which keeps the ten columns before it at the same positions in both kinds.
    if (compra) c.push_back(simple("Obra"));
    return tabla(QStringLiteral("Lineas ") + tipo, std::move(c),
                 {primario(indice, {"Numero", "Linea"})});
}

// Builds the built-in tables from scratch and returns them by value. The order of the vector is
// the order of creation, and the order of the fields is the order of the columns. Noted positions
// count from zero, and a field put in before one of them would shift it; that is why the bank
// account fields are appended at the end of their tables.
std::vector<DefTabla> propias() {
    std::vector<DefTabla> r;
    // Columns in the order of the company data window; NIF at 15.
    r.push_back(tabla("Datos Empresa",
                      {largo("Codigo"), texto("Nombre", 40), texto("Razon Social", 40),
                       largo("Año"), texto("Actividad", 40), texto("Domicilio", 40),
                       largo("Codigo Postal"), texto("Poblacion", 40), texto("Provincia", 25),
                       texto("Pais", 25), texto("Telefono 1", 17), texto("Telefono 2", 17),
                       texto("Fax", 17), texto("E-Mail", 50), texto("Web", 50),
                       texto("NIF", 12), texto("Afiliacion", 15),
                       texto("Registro Mercantil", 80), texto("Archivo Imagen", 100),
                       // The company's options, read when it is opened: euros as main currency,
                       // two decimals for amounts, quantities and discounts.
                       entero("Moneda Principal", 2), si_no("Dual"),
                       DefCampo("Decimales Pesetas", TipoCampo::Byte, 0, 0),
                       DefCampo("Decimales Euros", TipoCampo::Byte, 0, 2),
                       DefCampo("Decimales Cantidades", TipoCampo::Byte, 0, 2),
                       DefCampo("Decimales Descuento", TipoCampo::Byte, 0, 2),
                       si_no("Avisar Riesgo"), si_no("Actualizar PVP"), largo("Caja Recibos"),
                       largo("Caja Pagos"), texto("Estado", 25), memo("Observaciones")}));
    // NIF at 13.
    r.push_back(tabla("Clientes",
                      {largo("Codigo"), texto("Titular", 40), texto("Razon Social", 40),
                       texto("Domicilio", 40), largo("Codigo Postal"), texto("Poblacion", 40),
                       texto("Provincia", 25), texto("Pais", 25), texto("Telefono 1", 17),
                       texto("Telefono 2", 17), texto("Fax", 17), texto("E-Mail", 50),
                       texto("Persona Contacto", 40), texto("NIF", 12), largo("Forma de Pago"),
                       largo("Representante"), largo("Zona"), simple("Descuento"),
                       doble("Riesgo"), fecha("Fecha Alta"), memo("Observaciones")},
                      {primario("CLI_COD", {"Codigo"}),
                       DefIndice("CLI_NOM", {"Razon Social"})}));
    // NIF at 14.
    r.push_back(tabla("Proveedores",
                      {largo("Codigo"), texto("Titular", 40), texto("Razon Social", 40),
                       texto("Domicilio", 40), largo("Codigo Postal"), texto("Poblacion", 40),
                       texto("Provincia", 25), texto("Pais", 25), texto("Telefono 1", 17),
                       texto("Telefono 2", 17), texto("Fax", 17), texto("E-Mail", 50),
                       texto("Persona Contacto", 40), largo("Forma de Pago"), texto("NIF", 12),
                       simple("Descuento"), fecha("Fecha Alta"), memo("Observaciones")},
                      {primario("PRO_COD", {"Codigo"}),
                       DefIndice("PRO_NOM", {"Razon Social"})}));
    // NIF at 11.
    r.push_back(tabla("Representantes",
                      {largo("Codigo"), texto("Nombre", 40), texto("Domicilio", 40),
                       largo("Codigo Postal"), texto("Poblacion", 40), texto("Provincia", 25),
                       texto("Telefono 1", 17), texto("Telefono 2", 17), texto("Fax", 17),
                       texto("E-Mail", 50), simple("Comision"), texto("NIF", 12),
                       memo("Observaciones"), texto("Pais", 25), texto("Aplicar Comision", 15),
                       fecha("Antiguedad"), texto("Archivo Imagen", 100), texto("Banco", 40),
                       texto("Domicilio Banco", 40), texto("Poblacion Banco", 40),
                       largo("Codigo Postal Banco")},
                      {primario("REP_COD", {"Codigo"}), DefIndice("REP_NOM", {"Nombre"})}));
    // NIF is at 11, as in [Representantes]. The fields after Observaciones are the ones
    // campos_empleados() in TablasMaestros.cpp adds to older files, in the same order, so a file
    // created from this definition has them from the start. Categoria is left to that step.
    r.push_back(tabla("Empleados",
                      {largo("Codigo"), texto("Nombre", 40), texto("Domicilio", 40),
                       largo("Codigo Postal"), texto("Poblacion", 40), texto("Provincia", 25),
                       texto("Telefono 1", 17), texto("Telefono 2", 17), texto("E-Mail", 50),
                       fecha("Fecha Alta"), simple("Precio Hora"), texto("NIF", 12),
                       memo("Observaciones"), texto("Fax", 17), texto("Pais", 25),
                       fecha("Antiguedad"), texto("Archivo Imagen", 100), texto("Registro", 25),
                       texto("Afiliacion", 15), texto("Banco", 40), texto("Domicilio Banco", 40),
                       largo("Codigo Postal Banco"), texto("Poblacion Banco", 40),
                       texto("Provincia Banco", 25), texto("Pais Banco", 25)},
                      {primario("EMP_COD", {"Codigo"}), DefIndice("EMP_NOM", {"Nombre"})}));
    // Referencia at 0 (the key), Descripcion at 1 (the next index), Referencia Proveedor at 16.
    r.push_back(tabla("Articulos",
                      {texto("Referencia", 13), texto("Descripcion", 40), largo("Familia"),
                       largo("Proveedor"), simple("Coste"), doble("PVP1"), doble("PVP2"),
                       doble("PVP3"), simple("IVA"), doble("Stock"), doble("Stock Minimo"),
                       doble("Stock Maximo"), doble("Ultimo Precio Compra"),
                       texto("Unidad", 10), texto("Ubicacion", 25), memo("Observaciones"),
                       texto("Referencia Proveedor", 13), fecha("Fecha Alta")},
                      {primario("ART_REF", {"Referencia"}),
                       DefIndice("ART_DES", {"Descripcion"})}));
    // One Articulo holds as many rows as it has values of Linea. Articulo and Referencia both have
    // the 13 characters of [Articulos].Referencia, so widening that key means widening these two
    // as well.
    r.push_back(tabla("Articulos Compuestos",
                      {texto("Articulo", 13), largo("Linea"), texto("Referencia", 13),
                       texto("Descripcion", 40), simple("Cantidad"), simple("Precio")},
                      {primario("ACO_NUM", {"Articulo", "Linea"})}));
    // Codigo is the first part of the key of [Campos Impresion Documentos], which holds the
    // printed fields of each format.
    r.push_back(tabla("Formatos Impresion Documentos",
                      {largo("Codigo"), texto("Descripcion", 40), texto("Fichero", 40),
                       simple("Ancho"), simple("Alto"), simple("Alto Cabecera"),
                       simple("Alto Pie"), texto("Archivo Imagen", 100),
                       simple("Horizontal Imagen"), simple("Vertical Imagen"), si_no("Detalle")},
                      {primario("FID_COD", {"Codigo"}), DefIndice("FID_NOM", {"Descripcion"})}));
    r.push_back(tabla("Campos Impresion Documentos",
                      {largo("Codigo"), texto("Ubicacion", 20), entero("Linea"),
                       texto("Campo", 25), texto("Texto", 60), simple("Horizontal"),
                       simple("Vertical"), texto("Alineacion", 10), texto("Fuente", 25),
                       byte_("Tamaño"), si_no("Negrita"), si_no("Cursiva"), si_no("Subrayado"),
                       simple("FinHorizontal"), simple("FinVertical"), texto("Color", 25)},
                      {primario("CID_COD", {"Codigo", "Ubicacion", "Linea"})}));
    // Each document kind adds two tables, its header and then its lines, with the index names the
    // catalogue gives them.
    for (const ClaseDocumento& d : catalogo_documentos()) {
        // Kinds without the flag get no table here; tipos_documento_base() filters by the same
        // flag.
        if (!d.tabla_base) continue;
        r.push_back(d.es_compra() ? cabecera_compra(d.nombre, d.indice_cabecera)
                                  : cabecera_venta(d.nombre, d.indice_cabecera));
        r.push_back(lineas(d.nombre, d.indice_lineas, d.es_compra()));
    }
    // [Tipo de Trabajo], the field of the index PTR_TIP, is not among these columns, so the step
    // that creates that index checks for the field first.
    r.push_back(tabla("Partes de Trabajo",
                      {largo("Numero"), fecha("Fecha"), largo("Empleado"), largo("Cliente"),
                       largo("Obra"), simple("Horas"), texto("Descripcion", 40),
                       memo("Observaciones")},
                      {primario("PTR_NUM", {"Numero"})}));
    // The step "campos_clientes" adds [Obra] to this table, so the column is not listed here.
    r.push_back(tabla("Recibos de Clientes",
                      {largo("Numero"), largo("Cliente"), fecha("Fecha"), fecha("Vencimiento"),
                       simple("Importe"), largo("Forma de Pago"), texto("Documento", 40),
                       texto("Estado", 20), fecha("Fecha Cobro"), entero("Moneda", 1),
                       memo("Observaciones")},
                      {primario("REC_NUM", {"Numero"}), DefIndice("REC_CLI", {"Cliente"})}));
    // Same layout as [Recibos de Clientes], position by position, with Proveedor in place of
    // Cliente and Fecha Pago in place of Fecha Cobro.
    r.push_back(tabla("Pagos a Proveedores",
                      {largo("Numero"), largo("Proveedor"), fecha("Fecha"), fecha("Vencimiento"),
                       simple("Importe"), largo("Forma de Pago"), texto("Documento", 40),
                       texto("Estado", 20), fecha("Fecha Pago"), entero("Moneda", 1),
                       memo("Observaciones")},
                      {primario("PAG_NUM", {"Numero"}), DefIndice("PAG_PRO", {"Proveedor"})}));
    // crea_tablas_base() leaves this table empty; its rows come from inserta_filas_plantilla().
    r.push_back(tabla("Tipos de Impuestos",
                      {largo("Codigo"), texto("Nombre", 40), simple("IVA"), simple("Recargo"),
                       texto("Observaciones", 40)},
                      {primario("TIM_COD", {"Codigo"})}));
    // The 25 cells of a 5 by 5 matrix are columns of one row, named by the two loop numbers: f = 2
    // and c = 3 give C23. Both numbers stay at one digit, which keeps the names unambiguous.
    std::vector<DefCampo> celdas;
    for (int f = 1; f <= 5; ++f)
        for (int c = 1; c <= 5; ++c) celdas.push_back(simple(QStringLiteral("C%1%2").arg(f).arg(c)));
    // No index: the table works with the single row that crea_tablas_base() inserts.
    r.push_back(tabla("Tabla Descuentos", std::move(celdas)));
    // The Spanish bank account of masters, receipts and payments (their IBAN prefix comes later,
    // from the IBAN step).
    for (DefTabla& t : r)
        if (tablas_con_cuenta_bancaria().contains(t.Nombre))
            for (const DefCampo& c : campos_cuenta_bancaria()) t.Campos.push_back(c);
    return r;
}

}  // namespace

// Names of the kinds that propias() makes tables for, in catalogue order.
QStringList tipos_documento_base() {
    return nombres_documentos([](const ClaseDocumento& d) { return d.tabla_base; });
}

// A new list on each call, so it reflects the registrations made up to then. A registered table
// does not override a built-in one of the same name: both would be in the list, so areas have to
// register names that propias() does not use.
std::vector<DefTabla> tablas_base() {
    std::vector<DefTabla> r = propias();
    for (const DefTabla& t : registradas()) r.push_back(t);
    return r;
}

// Compares names without regard to case and returns the first match, which is the built-in table
// when a registered one shares its name. The result is a copy, since the list it comes from lives
// just for the loop.
DefTabla tabla_base(const QString& nombre) {
    for (const DefTabla& t : tablas_base())
        if (t.Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return t;
    throw ErrorTarnex(errores::ElementoNoEncontrado,
                      QStringLiteral("No se encuentra '%1' en esta colección").arg(nombre));
}

// Adds a table or replaces the one registered earlier under the same name, ignoring case.
// Registering a table twice therefore leaves a single entry, so the list does not ask for it to be
// created twice.
void registra_tabla_base(const DefTabla& tabla) {
    auto& r = registradas();
    for (DefTabla& t : r)
        if (t.Nombre.compare(tabla.Nombre, Qt::CaseInsensitive) == 0) {
            // Overwritten in place, so the table keeps its turn in the order of creation.
            t = tabla;
            return;
        }
    r.push_back(tabla);
}

// Expects a file that has none of these tables yet. An exception from any statement leaves the
// function before confirma(), so a half-made set of tables is not committed.
void crea_tablas_base(BaseDatos& bd) {
    Transaccion tr(bd);
    for (const DefTabla& t : tablas_base()) bd.crea_tabla(t);
    // The row takes the defaults of the fields: Decimales Euros starts at 2 and Decimales Pesetas
    // at 0. The options are read from this row, so it has to exist from the beginning.
    bd.Execute(QStringLiteral("INSERT INTO [Datos Empresa] DEFAULT VALUES"));
    bd.Execute(QStringLiteral("INSERT INTO [Tabla Descuentos] DEFAULT VALUES"));
    tr.confirma();
}

// To be run once per file: Codigo is the primary key, so a second run would collide on code 1. The
// four rows are committed together.
void inserta_filas_plantilla(BaseDatos& bd) {
    struct Tipo {
        int codigo;
        const char* nombre;
        double iva, recargo;
    };
    // In code order: opening a company reads the first four into its tax slots.
    static const Tipo tipos[] = {{1, "General", 21, 5.2},
                                 {2, "Reducido", 10, 1.4},
                                 {3, "Superreducido", 4, 0.5},
                                 {4, "Exento", 0, 0}};
    Transaccion tr(bd);
    // The values go in as parameters, in the order of the column list, so the decimals of 5.2 or
    // 1.4 do not depend on how a number is written as text.
    for (const Tipo& t : tipos)
        bd.Execute(QStringLiteral("INSERT INTO [Tipos de Impuestos] (Codigo, Nombre, IVA, Recargo) "
                                  "VALUES (?, ?, ?, ?)"),
                   {t.codigo, QString::fromUtf8(t.nombre), t.iva, t.recargo});
    tr.confirma();
}

}  // namespace tarnex

/*
 * Brings the tables of a company file up to the shape needed, in two upgrade steps numbered 8 and
 * 9. Each step is a PasoEsquema that names its work function; registra_pasos_campos adds both to
 * the register, and comprueba_campos0 and comprueba_campos run one of them on a given file. Step 8
 * may first convert a file of an old format and then adds tables and fields; step 9 adds more,
 * moves withholding figures, renames a supplier field and imports default formats. The work looks
 * for what is already there before adding, so it can meet files at different stages.
 */
#include "schema/ComprobacionCampos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/services/ConversionBaseDatos.h"
#include "core/text/MensajesEstandar.h"
#include "schema/Actualizaciones.h"
#include "schema/EdicionEsquema.h"
#include "schema/ImportaTabla.h"
#include "schema/PasoEsquema.h"

#include <QFileInfo>

namespace tarnex {

using namespace esquema;

namespace {

const QString FID = QStringLiteral("Formatos Impresion Documentos");

DefIndice primario(const QString& nombre, QStringList campos) {
    return DefIndice(nombre, std::move(campos), true, true);
}

// --- comprueba_campos0 ---------------------------------------------------------------------

// A company file of an old format is told by its article code of 13: it is compacted into the
// current format (a copy "COPIA_" + name is kept), while nothing holds the file.
void conversion_formato_antiguo(ContextoPaso& ctx) {
    // The template is written new, in the current format, and held open by its writer.
    if (ctx.plantilla()) return;
    BaseDatos& bd = ctx.bd();
    if (!bd.existe_tabla(QStringLiteral("Articulos"))) return;
    const DefTabla t = bd.definicion_tabla(QStringLiteral("Articulos"));
    const DefCampo* ref = t.campo(QStringLiteral("Referencia"));
    // Only a text of exactly 13 starts the conversion. A file whose reference is 25 wide goes on
    // untouched, as does one without the table or the field.
    if (!ref || ref->Tipo != TipoCampo::Texto || ref->Tamano != 13) return;
    // The file is let go so that it can be replaced, so the reference taken above must not be used
    // from here on; after the reopening the database is asked of ctx again.
    ctx.libera();
    muestra_mensaje_espera(QStringLiteral("Comprobando Base de Datos ..."));
    // Only the file name is passed on, without its folder.
    convierte_base_datos(QFileInfo(ruta_base_datos(ctx.fichero())).fileName());
    deja_pasar_eventos();
    oculta_mensaje_espera();
    ctx.reabre();
}

DefTabla articulos_numeros_serie() {
    return tabla("Articulos por Numeros de Serie",
                 {texto("Articulo", 25), largo("Linea"), texto("Numero Serie", 30),
                  texto("Descripcion", 60), texto("Notas", 40)},
                 {primario("ART_NSE", {"Articulo", "Linea"})});
}

DefTabla articulos_codigos_barras() {
    return tabla("Articulos por Codigos de Barras",
                 {texto("Articulo", 13), largo("Linea"), texto("Codigo Barras", 13),
                  texto("Descripcion", 40), texto("Notas", 40)},
                 {primario("ART_CBA", {"Articulo", "Linea"})});
}

DefTabla formatos_ficheros() {
    return tabla("Formatos Impresion Ficheros",
                 {largo("Codigo"), texto("Descripcion", 40), texto("Fichero", 30),
                  simple("Ancho"), simple("Alto"), texto("Archivo Imagen 1", 100),
                  simple("Horizontal Imagen 1"), simple("Vertical Imagen 1"),
                  texto("Archivo Imagen 2", 100), simple("Horizontal Imagen 2"),
                  simple("Vertical Imagen 2"), texto("Archivo Imagen 3", 100),
                  simple("Horizontal Imagen 3"), simple("Vertical Imagen 3"),
                  si_no("Pagina Predeterminada")},
                 {primario("FIF_COD", {"Codigo"}), DefIndice("FIF_NOM", {"Descripcion"})});
}

// One row per printed field: the code is that of the format and the line tells its fields apart,
// so a format can have many.
DefTabla campos_ficheros() {
    return tabla("Campos Impresion Ficheros",
                 {largo("Codigo"), entero("Linea"), texto("Campo", 25), texto("Texto", 60),
                  simple("Horizontal"), simple("Vertical"), texto("Alineacion", 10),
                  texto("Fuente", 25), byte_("Tamaño"), si_no("Negrita"), si_no("Cursiva"),
                  si_no("Subrayado"), simple("FinHorizontal"), simple("FinVertical"),
                  texto("Color", 25)},
                 {primario("CIF_COD", {"Codigo", "Linea"})});
}

// Used both by step 8 and by campos_formatos_documentos_pasos, so a change here reaches the two.
std::vector<DefCampo> imagenes_formatos() {
    return {texto("Archivo Imagen 2", 100), simple("Horizontal Imagen 2"),
            simple("Vertical Imagen 2"),    texto("Archivo Imagen 3", 100),
            simple("Horizontal Imagen 3"),  simple("Vertical Imagen 3")};
}

// Shared by representatives, suppliers and clients, which keeps the three tables alike.
std::vector<DefCampo> campos_libres() {
    return {texto("Campo Libre 1", 50), texto("Campo Libre 2", 50), texto("Campo Libre 3", 50)};
}

// Sample lines for previewing print formats: the shape of the sales invoice lines as it stands,
// and two lines of document 0.
void lineas_pruebas_impresion(BaseDatos& bd) {
    const QString nombre = QStringLiteral("Lineas Pruebas Impresion");
    // An existing table is left as it is, so the sample lines are written only once, when it is
    // created.
    if (bd.existe_tabla(nombre)) return;
    // The definition is copied at this moment; a field that the invoice lines gain later does not
    // reach this table from here.
    DefTabla t = bd.definicion_tabla(QStringLiteral("Lineas Facturas de Venta"));
    t.Nombre = nombre;
    for (DefCampo& c : t.Campos) {
        // The rows below set their own numbers and leave many fields without a value, which an
        // automatic or a required field would not allow.
        c.AutoIncremento = false;
        c.Requerido = false;
    }
    for (DefIndice& i : t.Indices) i.IgnorarNulos = false;
    bd.crea_tabla(t);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Lineas Pruebas Impresion]"));
    // Each line is one unit at 10 with no discount, so the sample document comes to 20 before tax.
    // The cost of 1 leaves room to show a margin.
    for (int linea = 1; linea <= 2; ++linea) {
        rs->AddNew();
        rs->fija(QStringLiteral("Numero"), 0);
        rs->fija(QStringLiteral("Linea"), linea);
        rs->fija(QStringLiteral("Articulo"), QStringLiteral("99"));
        rs->fija(QStringLiteral("Descripcion"), QStringLiteral("XX"));
        rs->fija(QStringLiteral("Coste"), 1);
        rs->fija(QStringLiteral("Cantidad"), 1);
        rs->fija(QStringLiteral("Precio"), 10);
        rs->fija(QStringLiteral("Descuento"), 0);
        rs->fija(QStringLiteral("IVA"), 16);
        rs->fija(QStringLiteral("RE"), 0);
        rs->Update();
    }
}

void trabajo_campos0(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    crea_si_falta(bd, articulos_numeros_serie());
    agrega_si_falta(bd, QStringLiteral("Articulos"), texto("Web", 50));
    // The web address and the three free fields go in as one list, but each is looked for by
    // itself, so a table that has some of them gets the rest.
    std::vector<DefCampo> rep = {texto("Web", 50)};
    for (const DefCampo& c : campos_libres()) rep.push_back(c);
    agrega_cada_si_falta(bd, QStringLiteral("Representantes"), rep);
    agrega_cada_si_falta(bd, QStringLiteral("Proveedores"), campos_libres());
    lineas_pruebas_impresion(bd);
    deja_pasar_eventos();
    agrega_cada_si_falta(bd, FID, imagenes_formatos());
    crea_si_falta(bd, formatos_ficheros());
    crea_si_falta(bd, campos_ficheros());
    agrega_cada_si_falta(bd, QStringLiteral("Clientes"), campos_libres());
    crea_si_falta(bd, articulos_codigos_barras());
    // The register is there: the driver makes it before any step asks it.
}

// --- comprueba_campos --------------------------------------------------------------------------

DefTabla precios(const QString& nombre, const QString& otro, const QString& indice) {
    // One shape serves purchase and sale prices: with "Proveedor" the second column is the
    // supplier, with "Cliente" the client, and the index covers the article together with that
    // column.
    return tabla(nombre,
                 {texto("Articulo", 13), largo(otro), simple("Precio"), simple("Descuento")},
                 {DefIndice(indice, {"Articulo", otro})});
}

// The key joins file, code and line, so one table holds the notes of records of many files,
// several to a record.
DefTabla anotaciones() {
    return tabla("Anotaciones",
                 {texto("Fichero", 20), texto("Codigo", 13), largo("Linea"), texto("Fecha", 20),
                  texto("Descripcion", 50)},
                 {primario("ANO_NUM", {"Fichero", "Codigo", "Linea"})});
}

// Kept apart from the table's definition because it is added both to a table that already exists
// and to one just created.
std::vector<DefCampo> grupo_partes_asistencia() {
    return {largo("Responsable"), si_no("Facturado"), texto("Documento", 40)};
}

DefTabla lineas_partes_asistencia() {
    return tabla("Lineas Partes de Asistencia",
                 {largo("Numero"), texto("Tipo", 10), largo("Linea"), largo("Empleado"),
                  texto("Nombre", 50), texto("Articulo", 13), texto("Descripcion", 40),
                  fecha("Hora Inicio"), fecha("Hora Fin"), simple("Coste"), simple("Cantidad"),
                  simple("Precio"), simple("Descuento"), simple("IVA"), simple("RE")},
                 {primario("LPA_NUM", {"Numero", "Tipo", "Linea"})});
}

// Responsable, Facturado and Documento are not in this definition; crea_o_completa adds them from
// grupo_partes_asistencia straight after creating the table.
DefTabla cabecera_partes_asistencia() {
    return tabla(
        "Cabecera Partes de Asistencia",
        {largo("Numero"), fecha("Fecha Aviso"), fecha("Fecha Inicio"), fecha("Fecha Fin"),
         largo("Obra"), largo("Cliente"), memo("Observaciones"), largo("Forma de Pago"),
         texto("Persona Contacto", 50), si_no("Garantia"), texto("Nombre Asistencia", 50),
         texto("Domicilio Asistencia", 50), largo("Codigo Postal Asistencia"),
         texto("Poblacion Asistencia", 50), texto("Telefono 1", 17), texto("Telefono 2", 17),
         texto("Fax", 17), texto("Razon Social", 40), texto("Domicilio", 40),
         largo("Codigo Postal"), texto("Poblacion", 40), texto("Provincia", 25),
         simple("Descuento PP"), simple("Gastos"), simple("Portes"), entero("Moneda", 1)},
        {primario("CPA_NUM", {"Numero"})});
}

// Goes to the manufacturing table and to the line tables of the documents, so a lot and its expiry
// date are described alike in all of them.
std::vector<DefCampo> grupo_lote() { return {texto("Lote", 25), fecha("Caducidad")}; }

DefTabla articulos_lotes() {
    return tabla("Articulos por Lotes",
                 {texto("Articulo", 13), largo("Linea"), texto("Lote", 25), fecha("Caducidad"),
                  simple("Cantidad"), texto("Notas", 40)},
                 {primario("APL_COM", {"Articulo", "Linea"})});
}

// The lot and its expiry date are missing here for the same reason as in the assistance header:
// crea_o_completa adds them.
DefTabla fabricaciones() {
    return tabla("Fabricaciones",
                 {largo("Numero Fabricacion"), fecha("Fecha"), texto("Articulo", 13),
                  simple("Cantidad"), memo("Observaciones")},
                 {primario("FAB_NUM", {"Numero Fabricacion"})});
}

// A table created in this run gets the group that completes it when it is present, so that a
// new company has it as an old one does.
void crea_o_completa(BaseDatos& bd, const DefTabla& t, const std::vector<DefCampo>& grupo) {
    // The table has to exist before its group can be added.
    crea_si_falta(bd, t);
    agrega_grupo(bd, t.Nombre, grupo);
}

// The company's withholding figure: an absent field, a Null, or no company row read as 0.
double irpf_empresa(BaseDatos& bd) {
    if (!tiene_campo(bd, QStringLiteral("Datos Empresa"), QStringLiteral("IRPF"))) return 0;
    return bd.valor_consulta(QStringLiteral("SELECT [IRPF] FROM [Datos Empresa] LIMIT 1"))
        .toDouble();
}

// Sales notes and invoices keep their withholding in a field of its own; older files kept it in
// Gastos when the company applies withholding.
void retencion(BaseDatos& bd, const QString& cabecera) {
    // The field itself marks the move as done. With Gastos at 15, the first run leaves Retencion
    // 15 and Gastos 0; a second one would copy that 0 over the 15.
    if (tiene_campo(bd, cabecera, QStringLiteral("Retencion"))) return;
    bd.agrega_campo(cabecera, simple("Retencion"));
    deja_pasar_eventos();
    const bool con_irpf = irpf_empresa(bd) != 0;
    estado().ConIRPF = con_irpf;
    // Without withholding, Gastos holds real expenses, so the amounts stay where they are and the
    // new field stays unfilled.
    if (!con_irpf) return;
    // In an SQL update the right-hand sides read the row as it was, so Retencion gets the old
    // Gastos although the same statement sets it to 0. Portes is cleared as well.
    bd.Execute(QStringLiteral("UPDATE %1 SET [Retencion] = [Gastos], [Gastos] = 0, [Portes] = 0")
                   .arg(cita_identificador(bd.definicion_tabla(cabecera).Nombre)));
    deja_pasar_eventos();
}

// The tax number of a master as a text of 15 at its place, the values kept.
void nif_15(BaseDatos& bd, const QString& tabla_nif, int posicion) {
    const DefTabla t = bd.definicion_tabla(tabla_nif);
    const DefCampo* nif = t.campo(QStringLiteral("NIF"));
    // A field already of this type and width is left alone, so the table is not redefined at every
    // run.
    if (nif && nif->Tipo == TipoCampo::Texto && nif->Tamano == 15) return;
    redefine_campo(bd, tabla_nif, QStringLiteral("NIF"), texto("NIF", 15), posicion);
    deja_pasar_eventos();
}

// The first supplier reference is indexed under whichever name it has now; the rename of the
// group below carries the index along.
void indice_referencia_proveedor(BaseDatos& bd) {
    const QString art = QStringLiteral("Articulos");
    // The index name decides: once it exists nothing is done, whichever of the two field names it
    // stands on.
    if (tiene_indice(bd, art, QStringLiteral("ART_ZRPRO"))) return;
    QString campo = QStringLiteral("Referencia Proveedor 1");
    if (!tiene_campo(bd, art, campo) && tiene_campo(bd, art, QStringLiteral("Referencia Proveedor")))
        campo = QStringLiteral("Referencia Proveedor");
    bd.crea_indice(art, DefIndice(QStringLiteral("ART_ZRPRO"), {campo}));
}

void proveedores_articulo(BaseDatos& bd) {
    const QString art = QStringLiteral("Articulos");
    const std::vector<DefCampo> grupo = {texto("Referencia Proveedor 2", 13),
                                         texto("Referencia Proveedor 3", 13),
                                         simple("Precio Compra Proveedor 1"),
                                         simple("Precio Compra Proveedor 2"),
                                         simple("Precio Compra Proveedor 3")};
    DefTabla n = bd.definicion_tabla(art);
    // A single one of the five fields is enough to take the whole change, the rename included, as
    // already made.
    for (const DefCampo& c : grupo)
        if (n.posicion_campo(c.Nombre) >= 0) return;
    for (const DefCampo& c : grupo) n.Campos.push_back(c);
    // Maps a new field name to the one its values come from. Without the entry, the rebuild would
    // see "Referencia Proveedor 1" as a new field and the old references would not be carried
    // over.
    std::map<QString, QString> origen;
    if (n.posicion_campo(QStringLiteral("Referencia Proveedor 1")) < 0) {
        const QString nuevo = QStringLiteral("Referencia Proveedor 1");
        // Looked up after the five additions, because growing the list may move its elements and
        // leave an earlier pointer dangling.
        DefCampo* viejo = n.campo(QStringLiteral("Referencia Proveedor"));
        if (!viejo)
            throw ErrorTarnex(errores::ElementoNoEncontrado,
                              QStringLiteral("No se encuentra 'Referencia Proveedor' en esta "
                                             "colección"));
        // Copied before the next line overwrites it: the index fields and the map below still need
        // the old name.
        const QString antes = viejo->Nombre;
        viejo->Nombre = nuevo;
        // An index that kept the old name would point at a field the rebuilt table no longer has.
        // Names are compared without regard to case.
        for (DefIndice& i : n.Indices)
            for (QString& f : i.Campos)
                if (f.compare(antes, Qt::CaseInsensitive) == 0) f = nuevo;
        origen[nuevo] = antes;
    }
    // The five fields and the rename in one rebuild of the table.
    bd.reconstruye_tabla(art, n, origen);
}

std::vector<DefCampo> grupo_empleados() {
    return {simple("Precio Hora Extra"),   simple("Precio Venta 1"),
            simple("Precio Venta Extra 1"), simple("Precio Venta 2"),
            simple("Precio Venta Extra 2"), simple("Precio Venta 3"),
            simple("Precio Venta Extra 3"), texto("Tipo Contrato", 40),
            fecha("Fecha Inicio Contrato"), fecha("Fecha Final Contrato"),
            fecha("Fecha Ultima Revision")};
}

// The discount grid from five by five to ten by ten: C00 stands for the 75 new cells.
void celdas_descuento(BaseDatos& bd) {
    const QString t = QStringLiteral("Tabla Descuentos");
    // The new cells are added together, so C00 being there means that all of them are.
    if (tiene_campo(bd, t, QStringLiteral("C00"))) return;
    std::vector<DefCampo> celdas;
    // Row and column run from 0 to 9, which gives 100 names. C11 to C55 with both digits between 1
    // and 5 are the 25 old cells and are skipped: C34 is passed over, while C03 and C36 are added.
    for (int f = 0; f <= 9; ++f)
        for (int c = 0; c <= 9; ++c)
            if (!(f >= 1 && f <= 5 && c >= 1 && c <= 5))
                celdas.push_back(simple(QStringLiteral("C%1%2").arg(f).arg(c)));
    agrega_campos(bd, t, celdas);
}

// One field on two headers: the invoice's decides for both.
void grupo_pedido(BaseDatos& bd, const QString& facturas, const QString& albaranes,
                  const QString& campo) {
    // When the invoice header has the field, the delivery note header is not even looked at.
    // Otherwise the invoice gets it, and the delivery note only if it lacks it.
    if (tiene_campo(bd, facturas, campo)) return;
    bd.agrega_campo(facturas, largo(campo));
    agrega_si_falta(bd, albaranes, largo(campo));
}

// Default document formats of the update database, once per file.
void formatos_act3213(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString clave = QString::fromLatin1(ClaveAct3213);
    if (clave_registrada(bd, clave)) return;
    const QString act = ruta_base_datos(QString::fromLatin1(FicheroAct3213));
    // Without the update file nothing is imported and the key is not recorded either, so a later
    // run tries again.
    if (!QFileInfo::exists(act)) return;
    // A failed import throws before the key is recorded, so the file is not marked as having
    // formats it never received.
    if (!importa_tabla(act, ctx.fichero(), FID))
        throw ErrorNotificado(errores::ErrorBaseDatos,
                              QStringLiteral("No se han importado los formatos de documento"));
    registra_clave_directa(bd, clave);
}

void trabajo_campos(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString art = QStringLiteral("Articulos");
    agrega_cada_si_falta(bd, QStringLiteral("Partes de Trabajo"),
                         {fecha("Hora Inicio"), fecha("Hora Fin"), texto("Documento", 50)});
    crea_si_falta(bd, precios("Precios Compra", "Proveedor", "PRC_NUM"));
    crea_si_falta(bd, precios("Precios Venta", "Cliente", "PRV_NUM"));
    retencion(bd, QStringLiteral("Cabecera Notas de Venta"));
    retencion(bd, QStringLiteral("Cabecera Facturas de Venta"));
    agrega_cada_si_falta(bd, FID,
                         {si_no("Cabecera Solo Pagina 1"), si_no("Ordenar Articulos"),
                          si_no("Impresion Horizontal")});
    agrega_si_falta(bd, QStringLiteral("Articulos Compuestos"), simple("Descuento"));
    // The field goes to a given place in the table instead of the end, so its presence is tested
    // here first.
    if (!tiene_campo(bd, art, QStringLiteral("Stock Inicial")))
        agrega_en_posicion(bd, art, doble("Stock Inicial"), 13);
    indice_referencia_proveedor(bd);
    agrega_si_falta(bd, QStringLiteral("Empleados"), texto("Categoria", 40));
    crea_si_falta(bd, anotaciones());
    // Only for a file that already has the table; where it is missing, crea_o_completa further
    // down creates it and adds the same group.
    if (bd.existe_tabla(QStringLiteral("Cabecera Partes de Asistencia")))
        agrega_grupo(bd, QStringLiteral("Cabecera Partes de Asistencia"),
                     grupo_partes_asistencia());
    // Bar codes are drawn by the program itself: no font to install.
    nif_15(bd, QStringLiteral("Representantes"), 11);
    // The last argument is the place of the field, which differs from table to table, so each call
    // carries its own.
    nif_15(bd, QStringLiteral("Proveedores"), 14);
    nif_15(bd, QStringLiteral("Datos Empresa"), 15);
    nif_15(bd, QStringLiteral("Empleados"), 11);
    nif_15(bd, QStringLiteral("Clientes"), 13);
    crea_si_falta(bd, lineas_partes_asistencia());
    crea_o_completa(bd, cabecera_partes_asistencia(), grupo_partes_asistencia());
    // Comes after indice_referencia_proveedor, so the index may still be on the old field name
    // here and is renamed together with the field.
    proveedores_articulo(bd);
    agrega_grupo(bd, QStringLiteral("Recibos de Clientes"),
                 {si_no("Negociado"), fecha("Fecha Negociacion"), simple("Importe Descontado")});
    agrega_grupo(bd, QStringLiteral("Empleados"), grupo_empleados());
    agrega_si_falta(bd, art, texto("Articulo Descuento", 13));
    // Like the assistance header above: an existing table gets its lot fields here, a missing one
    // when it is created below.
    if (bd.existe_tabla(QStringLiteral("Fabricaciones")))
        agrega_grupo(bd, QStringLiteral("Fabricaciones"), grupo_lote());
    // Document classes without tabla_base are passed over; the line tables of the others all get
    // the lot and the expiry date.
    for (const ClaseDocumento& d : catalogo_documentos())
        if (d.tabla_base) agrega_grupo(bd, d.tabla_lineas(), grupo_lote());
    crea_si_falta(bd, articulos_lotes());
    celdas_descuento(bd);
    agrega_si_falta(bd, QStringLiteral("Datos Empresa"), simple("IRPF"));
    // Wide enough for the stored digest of the company password.
    agrega_si_falta(bd, QStringLiteral("Datos Empresa"), texto("Contraseña", 255));
    grupo_pedido(bd, QStringLiteral("Cabecera Facturas de Compra"),
                 QStringLiteral("Cabecera Albaranes de Compra"), QStringLiteral("Pedido Recibido"));
    crea_o_completa(bd, fabricaciones(), grupo_lote());
    agrega_si_falta(bd, FID, si_no("Pagina Predeterminada"));
    agrega_si_falta(bd, art, texto("Notas", 40));
    agrega_si_falta(bd, art, si_no("Incluir Observaciones"));
    grupo_pedido(bd, QStringLiteral("Cabecera Facturas de Venta"),
                 QStringLiteral("Cabecera Albaranes de Venta"), QStringLiteral("Pedido Servido"));
    agrega_si_falta(bd, FID, si_no("Sin Cabecera"));
    agrega_si_falta(bd, art, simple("Precio Medio Compra"));
    // Runs last, when the format table has all the fields this step adds, so the imported formats
    // go into its full shape.
    formatos_act3213(ctx);
}

}  // namespace

// The fields that the two steps add to the document formats: the images of step 8 and the five
// switches of step 9. The switches are written out again here, so one added in trabajo_campos must
// be added to this list too.
std::vector<DefCampo> campos_formatos_documentos_pasos() {
    std::vector<DefCampo> r = imagenes_formatos();
    for (const DefCampo& c : {si_no("Cabecera Solo Pagina 1"), si_no("Ordenar Articulos"),
                              si_no("Impresion Horizontal"), si_no("Pagina Predeterminada"),
                              si_no("Sin Cabecera")})
        r.push_back(c);
    return r;
}

// Give the definitions to code outside this unit, so the same shape is not written twice.
DefTabla tabla_formatos_ficheros() { return formatos_ficheros(); }
DefTabla tabla_campos_ficheros() { return campos_ficheros(); }

PasoEsquema paso_comprueba_campos0() {
    PasoEsquema p;
    p.numero = 8;
    p.nombre = QStringLiteral("comprueba_campos0");
    p.clave = QStringLiteral("comprueba_campos0");
    p.politica = PoliticaError::Mensaje;
    // Set as previo and not as part of trabajo, because the conversion closes and reopens the file
    // that the work then uses.
    p.previo = conversion_formato_antiguo;
    p.trabajo = trabajo_campos0;
    return p;
}

// Has no previo: any conversion of an old file belongs to step 8, which comes before it by number.
PasoEsquema paso_comprueba_campos() {
    PasoEsquema p;
    p.numero = 9;
    p.nombre = QStringLiteral("comprueba_campos");
    p.clave = QStringLiteral("comprueba_campos");
    p.politica = PoliticaError::Mensaje;
    p.trabajo = trabajo_campos;
    return p;
}

void registra_pasos_campos() {
    registra_paso(paso_comprueba_campos0());
    registra_paso(paso_comprueba_campos());
}

// Builds the step afresh and runs it on the one file, without going through the register.
void comprueba_campos0(const QString& fichero) { ejecuta_paso(paso_comprueba_campos0(), fichero); }

void comprueba_campos(const QString& fichero) { ejecuta_paso(paso_comprueba_campos(), fichero); }

}  // namespace tarnex

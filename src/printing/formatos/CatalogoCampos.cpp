/*
 * Builds the lists of field names that a print format's items can carry. Fixed groups are made
 * once, on first use, and returned by reference; catalogo_campos joins a document table's columns,
 * the names nombres_fijos picks for kind and band, and the drawing items. catalogo_ficha does the
 * same for record cards and labels, with the table's columns taken from a cache guarded by a
 * mutex. The texts are matched exactly elsewhere, so changing a single letter here breaks the link
 * with stored formats.
 */
#include "printing/formatos/CatalogoCampos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"

#include <QHash>
#include <mutex>

namespace tarnex::formatos {

namespace {

// Decodes as UTF-8, which the names with accents or signs such as º need to come out whole.
QStringList lista(std::initializer_list<const char*> nombres) {
    QStringList r;
    for (const char* n : nombres) r << QString::fromUtf8(n);
    return r;
}

// The width of `Campo`.
constexpr int AnchoCampo = 25;

}  // namespace

// Like the other groups, a local static: built on the first call, even if several threads arrive
// together, and valid until the program ends. Callers that need a different list must copy it, as
// CamposEmpresaFicha does.
const QStringList& CamposEmpresa() {
    static const QStringList l = lista(
        {"Nombre Empresa", "Razon Social Empresa", "Actividad Empresa", "Domicilio Empresa",
         "Codigo Postal Empresa", "Poblacion Empresa", "Provincia Empresa", "Pais Empresa",
         "Telefono 1 Empresa", "Telefono 2 Empresa", "Fax Empresa", "E-Mail Empresa",
         "Web Empresa", "NIF Empresa", "Afiliacion Empresa", "Reg. Mercantil Empresa",
         "Observaciones Empresa"});
    return l;
}

const QStringList& CamposCliente() {
    static const QStringList l = lista(
        {"Razon Social Cliente", "Titular Cliente", "Domicilio Cliente", "Codigo Postal Cliente",
         "Poblacion Cliente", "Provincia Cliente", "Pais Cliente", "Telefono 1 Cliente",
         "Telefono 2 Cliente", "Fax Cliente", "E-Mail Cliente", "Web Cliente", "NIF Cliente",
         "Zona Cliente", "Persona Contacto Cliente", "Telefono Contacto Cliente", "Banco Cliente",
         "Domicilio Banco Cliente", "Poblacion Banco Cliente", "Provincia Banco Cliente",
         "Entidad Banco Cliente", "Sucursal Banco Cliente", "DC Banco Cliente",
         "Cuenta Banco Cliente", "IBAN Banco Cliente", "CC Para Imprimir Cliente"});
    return l;
}

const QStringList& CamposProveedor() {
    static const QStringList l = lista(
        {"Razon Social Proveedor", "Domicilio Proveedor", "Codigo Postal Proveedor",
         "Poblacion Proveedor", "Provincia Proveedor", "Pais Proveedor", "Telefono 1 Proveedor",
         "Telefono 2 Proveedor", "Fax Proveedor", "E-Mail Proveedor", "Web Proveedor",
         "NIF Proveedor"});
    return l;
}

const QStringList& CamposArticulo() {
    static const QStringList l = lista(
        {"Familia Articulo", "Nombre Familia Articulo", "Ubicacion Articulo",
         "Ref. Proveedor Articulo", "Ref. Proveedor 2 Articulo", "Ref. Proveedor 3 Articulo",
         "Ref. Proveedor Actual", "Medida Articulo", "Unidad Medida Articulo", "Peso Articulo",
         "Color Articulo", "Talla Articulo", "Fecha Alta Articulo", "Fecha Caducidad Articulo",
         "Dias Garantia Articulo", "Unidades Bulto Articulo", "Notas Articulo",
         "Observaciones Articulo"});
    return l;
}

const QStringList& CamposLinea() {
    static const QStringList l = lista(
        {"Articulo", "Descripcion", "Lote", "Caducidad", "Cantidad", "Precio", "Precio Residuo",
         "Precio con IVA", "Descuento", "IVA", "Importe", "Importe con IVA", "Cantidad Cajas",
         "Numero Serie"});
    return l;
}

const QStringList& CamposPie() {
    // 51 names: 15 totals, 25 numbered names and 11 more.
    static const QStringList l = [] {
        QStringList r = lista({"Suma Materiales", "Suma Mano de Obra", "Suma Bruto",
                               "Dtos. Lineales", "Bruto menos Dto.Lin.", "% Dto. PP.",
                               "Importe Dto. PP.", "Abs. % Dto. PP.", "Abs. Importe Dto. PP.",
                               "Suma Neto", "Total IVA", "Total RE", "Gastos", "Portes", "Total"});
        // Grouped by name, not by number: \"Base Imponible 1\" to \"Base Imponible 5\" come first,
        // then \"IVA 1\" to \"IVA 5\", and so on.
        for (const char* g : {"Base Imponible %1", "IVA %1", "Importe IVA %1", "RE %1",
                              "Importe RE %1"})
            for (int i = 1; i <= 5; ++i) r << QString::fromUtf8(g).arg(i);
        r << lista({"Total Base Imponible", "Total Euros", "% IRPF", "Importe IRPF",
                    "Importe Retencion", "Total Cantidad", "Nombre Forma de Pago", "Qr",
                    "Qr Tbai", "Total No Sujeto", "Simbolo Moneda"});
        return r;
    }();
    return l;
}

const QStringList& CamposTrabajo() {
    static const QStringList l = lista({"Empleado", "Nombre", "Hora Inicio", "Hora Fin"});
    return l;
}

const QStringList& nombres_recibos() {
    static const QStringList l = [] {
        QStringList r;
        // Grouped by receipt, the other way round from the numbered names of CamposPie: the four
        // names of receipt 1, then those of receipt 2, up to 24 names in all.
        for (int i = 1; i <= 6; ++i)
            for (const char* g : {"Numero %1º Recibo", "Importe %1º Recibo",
                                  "Importe Letra %1º Recibo", "Vencimiento %1º Recibo"})
                r << QString::fromUtf8(g).arg(i);
        return r;
    }();
    return l;
}

// Uses the same constants that Ficha::elemento compares an item's Campo with, so the list and the
// drawing code cannot drift apart.
const QStringList& elementos_dibujo() {
    static const QStringList l = {TextoFijo, Cuadro, CuadroSombreado, Linea};
    return l;
}

// Combines two sources: the flags of the document class, when the kind has one, and the kind's
// exact name for the kinds that are told apart one by one. The lists are joined as they are, and
// repeated names are not removed.
QStringList nombres_fijos(const TipoDocumento& tipo, Banda banda) {
    const QString& k = tipo.nombre;
    const auto es = [&k](std::initializer_list<const char*> nombres) {
        for (const char* n : nombres)
            if (k == QString::fromUtf8(n)) return true;
        return false;
    };
    // Only the kinds the designer keeps formats for print as documents.
    const ClaseDocumento* clase = clase_documento(k);
    // From here on a class without formats counts as no class, so the four flags below are all
    // false and only the comparisons by name can add something for the kind.
    if (clase && !clase->con_formatos()) clase = nullptr;
    const bool venta = clase && clase->es_venta();
    const bool compra = clase && clase->es_compra();
    const bool parte = clase && clase->lineas_trabajo;
    // The kinds whose dues are client receipts print them in the footer.
    const bool con_recibos =
        clase && clase->tabla_vencimientos == QLatin1String("Recibos de Clientes");
    // The names shared by receipts, collections and payments in the header.
    const QStringList Q = lista({"Importe en Letra", "Importe en Euros", "Nombre Obra",
                                 "Nombre Caja", "Simbolo Moneda"});
    QStringList r;
    switch (banda) {
        case Banda::Cabecera: {
            r << CamposEmpresa();
            // Stands apart from the chain further down, so a sales kind can get these names and
            // also the QR ones.
            if (venta)
                r << CamposCliente()
                  << lista({"Importe Comision", "Nombre Obra", "Observaciones Obra",
                            "Nombre Representante", "Nombre Forma de Pago", "Numero Pagina"});
            // An independent test too: a corrective sales invoice gets these four names and then
            // FacturaRectificada from the next test.
            if (es({"Facturas de Venta", "Facturas Rectificativas de Venta", "Tickets de Venta"}))
                r << QrVerifactu << UrlQrVerifactu << TextoQrTributario << TextoVerifactu;
            // Starts a chain in which the first match wins, so a kind gets the names of one branch
            // at most. Sales kinds other than the corrective invoice match none of the names
            // below. A new kind must be added as another else-if, or the branches after it would
            // hang from the wrong test.
            if (es({"Facturas Rectificativas de Venta"})) r << FacturaRectificada;
            else if (compra)
                r << CamposProveedor()
                  << lista({"Nombre Obra", "Nombre Forma de Pago", "Numero Pagina"});
            else if (es({"Partes de Trabajo"}))
                r << lista({"Nombre Empleado", "Nombre Obra", "Observaciones Obra",
                            "Nombre Tipo de Trabajo", "Importe Parte"});
            else if (es({"Recibos de Clientes", "Cobros de Notas de Venta"}))
                r << Q << CamposCliente();
            else if (es({"Pagos a Proveedores", "Pagos de Notas de Compra"}))
                r << Q << CamposProveedor();
            else if (es({"Pagos a Representantes"}))
                r << Q << QStringLiteral("Nombre Representante");
            else if (es({"Pagos a Empleados"}))
                r << Q << QStringLiteral("Nombre Empleado");
            else if (es({"Ingresos", "Gastos"}))
                r << lista({"Importe en Letra", "Importe en Euros", "Nombre Caja"});
            break;
        }
        case Banda::Detalle:
            // The lines of a work document get the employee and hours, those of a purchase the
            // site name; a class with both flags gets only the former. The line and article names
            // follow for every kind.
            if (parte)
                r << CamposTrabajo();
            else if (compra)
                r << QStringLiteral("Nombre Obra");
            r << CamposLinea() << CamposArticulo();
            break;
        case Banda::Pie:
            r << CamposPie();
            // Again only one branch applies, and receipts go first: a sales kind with client
            // receipts gets the client fields once, from here, and not a second time from the
            // sales branch.
            if (con_recibos)
                r << QStringLiteral("Dto. PP. Calculado") << nombres_recibos() << CamposCliente()
                  << QStringLiteral("Nombre Representante");
            else if (parte)
                r << QStringLiteral("Suma Trabajos") << QStringLiteral("Suma Materiales")
                  << CamposCliente();
            else if (venta)
                r << CamposCliente() << QStringLiteral("Nombre Representante");
            r << CamposEmpresa();
            break;
    }
    return r;
}

QStringList catalogo_campos(BaseDatos& bd, const QString& tipo, Banda banda) {
    QStringList r;
    const TipoDocumento* t = tipo_documento(tipo);
    // A column name of 25 characters stays and one of 26 is dropped. The limit is applied to table
    // columns only, not to the fixed names.
    if (t && bd.existe_tabla(t->tabla))
        for (const DefCampo& c : bd.definicion_tabla(t->tabla).Campos)
            if (c.Nombre.size() <= AnchoCampo) r << c.Nombre;
    // An unknown kind gives a null pointer and skips this too, so its list holds just the drawing
    // items.
    if (t) r << nombres_fijos(*t, banda);
    r << elementos_dibujo();
    return r;
}

const QStringList& ficheros_familia(const FamiliaFormatos& fam) {
    static const QStringList fichas = lista(
        {"Articulos", "Familias", "Clientes", "Proveedores", "Representantes", "Obras", "Empleados",
         "Ofertas", "Formas de Pago", "Tipos de Impuestos", "Zonas"});
    static const QStringList etiquetas =
        lista({"Articulos", "Familias", "Clientes", "Proveedores", "Empleados", "Representantes"});
    // The family is recognised by its address, so fam must be the very object that
    // familia_etiquetas returns. A copy of it, or any other family, gets the record-card files.
    return &fam == &familia_etiquetas() ? etiquetas : fichas;
}

const QStringList& CamposEmpresaFicha() {
    static const QStringList l = [] {
        QStringList r = CamposEmpresa();
        // The only difference from the document list: 22 characters become 26, one more than a
        // table column may have here. The short name must stay in CamposEmpresa, since indexOf
        // would otherwise give -1, which is no valid position for replace.
        r.replace(r.indexOf(QStringLiteral("Reg. Mercantil Empresa")),
                  QStringLiteral("Registro Mercantil Empresa"));
        return r;
    }();
    return l;
}

const QStringList& codigos_barras() {
    static const QStringList l = lista({"Codigo Barras Code 39", "Codigo Barras 128 AB",
                                        "Codigo Barras 128 AB Bajo", "Codigo Barras 128 AB Alto"});
    return l;
}

namespace {

// The items of a file of its own, after its columns.
QStringList propios_fichero(bool etiquetas, const QString& fichero) {
    // Labels get 13 names for articles (size, colour, nine prices with tax, picture and the price
    // and weight ratio), while record cards get the picture alone.
    if (fichero == QStringLiteral("Articulos")) {
        if (!etiquetas) return {QStringLiteral("Imagen Articulo")};
        QStringList r = {QStringLiteral("Talla"), QStringLiteral("Color")};
        for (int i = 1; i <= 9; ++i) r << QStringLiteral("PVP %1 con IVA").arg(i);
        r << QStringLiteral("Imagen Articulo") << QStringLiteral("Relación Precio/Peso");
        return r;
    }
    if (fichero == QStringLiteral("Clientes")) return {QStringLiteral("Imagen Cliente")};
    if (fichero == QStringLiteral("Proveedores")) return {QStringLiteral("Imagen Proveedor")};
    if (fichero == QStringLiteral("Representantes")) return {QStringLiteral("Imagen Representante")};
    if (fichero == QStringLiteral("Empleados")) return {QStringLiteral("Imagen Empleado")};
    if (fichero == QStringLiteral("Obras") && !etiquetas)
        return {QStringLiteral("Razon Social Cliente"), QStringLiteral("Imagen Obra")};
    return {};
}

// The printable columns of a file's table, read once per run for each company file.
QStringList columnas_fichero(BaseDatos& bd, const QString& tabla) {
    static std::mutex m;
    static QHash<QString, QStringList> cache;
    // The control character keeps the two parts apart: without it \"ab\" with \"c\" and \"a\" with
    // \"bc\" would share one key.
    const QString clave = bd.Name() + QChar(0x1F) + tabla;
    {
        // The lock ends with this block, so the database is read without holding it. Two threads
        // may then read the same table at once; the second insert just replaces the first.
        std::lock_guard l(m);
        if (auto i = cache.constFind(clave); i != cache.constEnd()) return *i;
    }
    QStringList r;
    // A table that does not exist leaves the list empty, and that empty list is cached as well.
    if (bd.existe_tabla(tabla))
        for (const DefCampo& c : bd.definicion_tabla(tabla).Campos)
            if (c.Nombre.size() <= AnchoCampo) r << c.Nombre;
    std::lock_guard l(m);
    cache.insert(clave, r);
    return r;
}

}  // namespace

QStringList catalogo_ficha(BaseDatos& bd, const FamiliaFormatos& fam, const QString& fichero) {
    const bool etiquetas = &fam == &familia_etiquetas();
    QStringList r;
    if (etiquetas) r << codigos_barras();
    // The file name doubles as the table name. One that is not in the family's list never reaches
    // the database and adds neither columns nor items of its own.
    if (ficheros_familia(fam).contains(fichero)) {
        r << columnas_fichero(bd, fichero);
        r << propios_fichero(etiquetas, fichero);
    }
    r << CamposEmpresaFicha() << elementos_dibujo();
    return r;
}

}  // namespace tarnex::formatos

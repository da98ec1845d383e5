/*
 * Creates small company and users databases for tests, defining tables with DefTabla and writing
 * rows through table recordsets, as the data layer offers them. The table builders are joined by
 * EmpresaPrueba, which holds a company's values as plain data that a test can change before
 * construye writes them. crea leaves a closed file and does not touch the program's state, while
 * crea_empresa and crea_usuarios also point estado() at what they made and return the connection
 * open.
 */
#include "BaseDatosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/IndiceBusqueda.h"
#include "core/data/Recordset.h"

namespace tarnex::pruebas {

std::shared_ptr<BaseDatos> crea_base(const QString& fichero) {
    return BaseDatos::crea(fichero);
}

// The lists are taken by value and moved into the definition, so a caller that has finished with
// its own can pass it with std::move.
void crea_tabla(BaseDatos& bd, const QString& nombre, std::vector<DefCampo> campos,
                std::vector<DefIndice> indices) {
    DefTabla t;
    t.Nombre = nombre;
    t.Campos = std::move(campos);
    t.Indices = std::move(indices);
    bd.crea_tabla(t);
}

// Fields not named in `valores` are left as AddNew starts them. The row is written by Update, so a
// field must be set before it.
void inserta(BaseDatos& bd, const QString& tabla,
             std::initializer_list<std::pair<QString, QVariant>> valores) {
    auto rs = bd.OpenRecordset(tabla, TipoRecordset::Tabla);
    rs->AddNew();
    for (const auto& [campo, valor] : valores) rs->fija(campo, valor);
    rs->Update();
}

void crea_articulos(BaseDatos& bd) {
    crea_tabla(bd, QStringLiteral("Articulos"),
               {{"Referencia", TipoCampo::Texto, 25},
                {"Descripcion", TipoCampo::Texto, 60},
                {"Referencia Proveedor 1", TipoCampo::Texto, 25},
                {"Stock", TipoCampo::Doble, 0, 0},
                {"PVP1", TipoCampo::Doble, 0, 0},
                {"Ultimo Precio Compra", TipoCampo::Doble, 0, 0},
                {"Precio Medio Compra", TipoCampo::Doble, 0, 0},
                {"Precio Compra Proveedor 1", TipoCampo::Doble, 0, 0},
                {"Precio Compra Proveedor 3", TipoCampo::Doble, 0, 0},
                {"Familia", TipoCampo::Largo}},
               {{"PrimaryKey", {"Referencia"}, true},
                {"Descripcion", {"Descripcion"}},
                {"ART_ZRPRO", {"Referencia Proveedor 1"}}});
}

void crea_clientes(BaseDatos& bd) {
    crea_tabla(bd, QStringLiteral("Clientes"),
               {{"Codigo", TipoCampo::Largo},
                {"Razon Social", TipoCampo::Texto, 250},
                {"NIF", TipoCampo::Texto, 15},
                {"Riesgo", TipoCampo::Doble},
                {"Inactivo", TipoCampo::SiNo}},
               {{"PrimaryKey", {"Codigo"}, true}, {"Razon Social", {"Razon Social"}}});
}

// `tipo` is the tail of the table's name: "Facturas de Venta" gives [Cabecera Facturas de Venta].
// Use the same text for crea_lineas, because the shared Numero and the matching names are all that
// tie header and lines together here.
void crea_cabecera(BaseDatos& bd, const QString& tipo) {
    crea_tabla(bd, QStringLiteral("Cabecera ") + tipo,
               {{"Numero", TipoCampo::Largo},
                {"Fecha", TipoCampo::FechaHora},
                {"Cliente", TipoCampo::Largo},
                {"Total", TipoCampo::Doble, 0, 0},
                {"Facturado", TipoCampo::SiNo},
                {"Documento", TipoCampo::Texto, 50}},
               {{"PrimaryKey", {"Numero"}, true}});
}

void crea_lineas(BaseDatos& bd, const QString& tipo, int ancho_articulo, int ancho_descripcion) {
    crea_tabla(bd, QStringLiteral("Lineas ") + tipo,
               {{"Numero", TipoCampo::Largo},
                {"Linea", TipoCampo::Largo},
                {"Cantidad", TipoCampo::Doble, 0, 0},
                {"Articulo", TipoCampo::Texto, ancho_articulo, QString()},
                {"Descripcion", TipoCampo::Texto, ancho_descripcion, QString()},
                {"Precio", TipoCampo::Doble, 0, 0}},
               {{"PrimaryKey", {"Numero", "Linea"}, true}, {"Articulo", {"Articulo"}}});
}

// The codes have gaps (C11 is followed by C13), so they are listed, not generated. crea_usuarios
// turns each into a column, which makes this list the set of names that inserta_usuario can be
// given.
QStringList derechos_usuario() {
    return {"C11",  "C13",  "C22",  "C24",  "C31",  "C41",  "C42",  "C43",  "C44",  "C51",
            "C52",  "C53",  "C54",  "C71",  "C72",  "C73",  "C74",  "C81",  "C82",  "C83",
            "C84",  "C91",  "C92",  "C93",  "C94",  "C101", "C111", "C121", "C131", "C132",
            "C133", "C134", "C141", "C151", "C153", "C161", "C162", "C163", "C164"};
}

std::shared_ptr<BaseDatos> crea_usuarios(const QString& fichero) {
    auto bd = crea_base(fichero);
    // The three fixed fields come first and the rights follow in list order, so adding a code to
    // derechos_usuario() adds its column here too.
    std::vector<DefCampo> campos{{"Usuario", TipoCampo::Texto, 20},
                                 {"Contraseña", TipoCampo::Texto, 255, QString()},
                                 {"Nombre", TipoCampo::Texto, 50}};
    for (const QString& d : derechos_usuario()) campos.push_back({d, TipoCampo::SiNo});
    crea_tabla(*bd, QStringLiteral("Usuarios"), std::move(campos),
               {{"PrimaryKey", {"Usuario"}, true}});
    // The program's state gets the name exactly as passed, once the table is there to be read.
    estado().FicheroUsuarios = fichero;
    return bd;
}

// The user's name doubles as Nombre, and Contraseña is not set. A right that has no column in
// [Usuarios] cannot be stored, so `derechos` must hold codes from derechos_usuario().
void inserta_usuario(BaseDatos& bd, const QString& usuario, const QStringList& derechos) {
    auto rs = bd.OpenRecordset(QStringLiteral("Usuarios"), TipoRecordset::Tabla);
    rs->AddNew();
    rs->fija(QStringLiteral("Usuario"), usuario);
    rs->fija(QStringLiteral("Nombre"), usuario);
    for (const QString& d : derechos) rs->fija(d, true);
    rs->Update();
}

EmpresaPrueba EmpresaPrueba::normal(int codigo, const QString& nombre) {
    EmpresaPrueba e;
    // Each key must be the name of a column that construye defines, as the map is written field by
    // field. Fax and Contraseña have columns but no entry here, so they stay unset unless a test
    // adds them to `datos`.
    e.datos = {{"Codigo", codigo},
               {"Nombre", nombre},
               {"Razon Social", nombre + " S.L."},
               {"Domicilio", "Calle Mayor 1"},
               {"Provincia", "Madrid"},
               {"Telefono 1", "910000000"},
               {"NIF", "B12345678"},
               {"E-Mail", "info@acme.es"},
               {"Codigo Postal", "28001"},
               {"Poblacion", "Madrid"},
               {"Registro Mercantil", "Tomo 1"},
               {"Año", 2026},
               {"Dual", false},
               {"Avisar Riesgo", true},
               {"Actualizar PVP", true},
               {"Preguntar Numero Serie", true},
               {"IRPF", 0.0},
               {"Caja Recibos", 3},
               {"Caja Pagos", 4},
               {"Estado", "Pendiente"},
               {"Decimales Pesetas", 0},
               {"Decimales Euros", 2},
               {"Decimales Cantidades", 3},
               {"Decimales Descuento", 2},
               {"Moneda Principal", 1}};
    // The position gives the code: 21 with 5.2 becomes code 1, 10 code 2, 4 code 3 and 0 code 4.
    // Reordering the list changes the code of each type moved.
    e.tipos = {{21, 5.2}, {10, 1.4}, {4, 0.5}, {0, 0}};
    return e;
}

// Expects a database without these tables, since each one is created outright. The record and the
// tax rows are inserted as soon as their own tables exist.
void EmpresaPrueba::construye(BaseDatos& bd) const {
    crea_articulos(bd);
    crea_clientes(bd);

    std::vector<DefCampo> campos = {
        {"Codigo", TipoCampo::Largo},
        {"Nombre", TipoCampo::Texto, 50},
        {"Razon Social", TipoCampo::Texto, 250},
        {"Domicilio", TipoCampo::Texto, 250},
        {"Provincia", TipoCampo::Texto, 30},
        {"Telefono 1", TipoCampo::Texto, 20},
        {"Fax", TipoCampo::Texto, 20},
        {"NIF", TipoCampo::Texto, 15},
        {"E-Mail", TipoCampo::Texto, 50},
        {"Codigo Postal", TipoCampo::Texto, 10},
        {"Poblacion", TipoCampo::Texto, 50},
        {"Registro Mercantil", TipoCampo::Texto, 100},
        {"Año", TipoCampo::Entero},
        {"Dual", TipoCampo::SiNo},
        {"Avisar Riesgo", TipoCampo::SiNo},
        {"Actualizar PVP", TipoCampo::SiNo},
        {"IRPF", TipoCampo::Simple, 0, 0},
        {"Caja Recibos", TipoCampo::Largo},
        {"Caja Pagos", TipoCampo::Largo},
        {"Estado", TipoCampo::Texto, 20},
        {"Decimales Pesetas", TipoCampo::Byte},
        {"Decimales Euros", TipoCampo::Byte, 0, 2},
        {"Decimales Cantidades", TipoCampo::Byte},
        {"Decimales Descuento", TipoCampo::Byte},
        {"Moneda Principal", TipoCampo::Entero},
        {"Contraseña", TipoCampo::Texto, 120}};
    // The optional column has to be added before `campos` is moved into crea_tabla.
    if (con_numero_serie) campos.push_back({"Preguntar Numero Serie", TipoCampo::SiNo});
    crea_tabla(bd, QStringLiteral("Datos Empresa"), std::move(campos),
               {{"PrimaryKey", {"Codigo"}, true}});
    // Without the record the table still exists but is empty, which lets a test tell a company
    // with no data from a file with no such table.
    if (con_registro) {
        auto rs = bd.OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        rs->AddNew();
        for (auto it = datos.begin(); it != datos.end(); ++it) {
            // normal() always supplies this value, so it is passed over when the column was left
            // out; there would be no field to take it.
            if (!con_numero_serie && it.key() == u"Preguntar Numero Serie") continue;
            rs->fija(it.key(), it.value());
        }
        rs->Update();
    }

    // Sales invoices are the one document type created here; a test that needs another calls the
    // two builders with its name.
    crea_cabecera(bd, QStringLiteral("Facturas de Venta"));
    crea_lineas(bd, QStringLiteral("Facturas de Venta"));

    crea_tabla(bd, QStringLiteral("Tipos de Impuestos"),
               {{"Codigo", TipoCampo::Largo}, {"IVA", TipoCampo::Simple},
                {"Recargo", TipoCampo::Simple}},
               {{"PrimaryKey", {"Codigo"}, true}});
    // Stored in reverse so that key order, not insertion order, is what counts.
    for (int i = static_cast<int>(tipos.size()) - 1; i >= 0; --i) {
        // With four types `i` runs 3, 2, 1, 0 and the codes are written 4, 3, 2, 1. It is a signed
        // int so that it can drop below zero and end the loop, and so that an empty list writes no
        // rows.
        const auto& [iva, recargo] = tipos[static_cast<std::size_t>(i)];
        inserta(bd, QStringLiteral("Tipos de Impuestos"),
                {{"Codigo", i + 1}, {"IVA", iva}, {"Recargo", recargo}});
    }
}

// The connection is closed before returning, so the caller gets a finished file and has to open it
// anew to read it.
void EmpresaPrueba::crea(const QString& fichero) const {
    auto bd = crea_base(fichero);
    construye(*bd);
    bd->Close();
}

std::shared_ptr<BaseDatos> crea_empresa(const QString& fichero) {
    auto bd = crea_base(fichero);
    auto empresa = EmpresaPrueba::normal(1, QStringLiteral("Empresa de Pruebas"));
    // Replaces the name that normal() derives, "Empresa de Pruebas S.L.", with the form that has a
    // comma.
    empresa.datos["Razon Social"] = QStringLiteral("Empresa de Pruebas, S.L.");
    empresa.construye(*bd);
    // The state is set after construye, so the program never sees the company half built. Both
    // fields are set together because one names the file and the other is the connection open on
    // it.
    estado().FicheroEmpresa = fichero;
    estado().BaseDatosEmpresa = bd;
    return bd;
}

QStringList hallados_por_indice(BaseDatos& bd, const QString& tabla, const QString& clave,
                                const QString& columna, const QString& texto) {
    // A row must pass both tests: its rowid comes from the search index and its column matches the
    // LIKE. A row that the index lacks is therefore missing from the result even though its text
    // matches, which shows whether the index follows the table. The bound values go in the order
    // of the text, index query first and pattern second; "orn" becomes "%orn%" in both. A % or _
    // inside `texto` acts as a wildcard in the LIKE.
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3) AND %4 LIKE ? ORDER BY 1")
            .arg(cita_identificador(clave), cita_identificador(tabla),
                 filas_indice_busqueda(tabla, columna), cita_identificador(columna)),
        TipoRecordset::Dinamico,
        {consulta_indice_busqueda(u'%' + texto + u'%'), u'%' + texto + u'%'});
    QStringList r;
    // Keys come back as text but keep the order of the column's own type, so numeric keys 9 and 10
    // give "9", "10".
    for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toString();
    return r;
}

}  // namespace tarnex::pruebas

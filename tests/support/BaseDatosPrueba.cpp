#include "BaseDatosPrueba.h"

#include "core/base/EstadoPrograma.h"

namespace tarnex::pruebas {

std::shared_ptr<BaseDatos> crea_base(const QString& fichero) {
    return BaseDatos::crea(fichero);
}

void crea_tabla(BaseDatos& bd, const QString& nombre, std::vector<DefCampo> campos,
                std::vector<DefIndice> indices) {
    DefTabla t;
    t.Nombre = nombre;
    t.Campos = std::move(campos);
    t.Indices = std::move(indices);
    bd.crea_tabla(t);
}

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

void crea_datos_empresa(BaseDatos& bd) {
    crea_tabla(bd, QStringLiteral("Datos Empresa"),
               {{"Nombre", TipoCampo::Texto, 50},
                {"Razon Social", TipoCampo::Texto, 250},
                {"Domicilio", TipoCampo::Texto, 250},
                {"NIF", TipoCampo::Texto, 15},
                {"Decimales Euros", TipoCampo::Byte, 0, 2},
                {"IRPF", TipoCampo::Doble, 0, 0}});
    inserta(bd, QStringLiteral("Datos Empresa"),
            {{"Nombre", "Empresa de Pruebas"},
             {"Razon Social", "Empresa de Pruebas, S.L."},
             {"NIF", "B12345678"}});
}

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

QStringList derechos_usuario() {
    return {"C11",  "C13",  "C22",  "C24",  "C31",  "C41",  "C42",  "C43",  "C44",  "C51",
            "C52",  "C53",  "C54",  "C71",  "C72",  "C73",  "C74",  "C81",  "C82",  "C83",
            "C84",  "C91",  "C92",  "C93",  "C94",  "C101", "C111", "C121", "C131", "C132",
            "C133", "C134", "C141", "C151", "C153", "C161", "C162", "C163", "C164"};
}

std::shared_ptr<BaseDatos> crea_usuarios(const QString& fichero) {
    auto bd = crea_base(fichero);
    std::vector<DefCampo> campos{{"Usuario", TipoCampo::Texto, 20},
                                 {"Contraseña", TipoCampo::Texto, 255, QString()},
                                 {"Nombre", TipoCampo::Texto, 50}};
    for (const QString& d : derechos_usuario()) campos.push_back({d, TipoCampo::SiNo});
    crea_tabla(*bd, QStringLiteral("Usuarios"), std::move(campos),
               {{"PrimaryKey", {"Usuario"}, true}});
    estado().FicheroUsuarios = fichero;
    return bd;
}

void inserta_usuario(BaseDatos& bd, const QString& usuario, const QStringList& derechos) {
    auto rs = bd.OpenRecordset(QStringLiteral("Usuarios"), TipoRecordset::Tabla);
    rs->AddNew();
    rs->fija(QStringLiteral("Usuario"), usuario);
    rs->fija(QStringLiteral("Nombre"), usuario);
    for (const QString& d : derechos) rs->fija(d, true);
    rs->Update();
}

std::shared_ptr<BaseDatos> crea_empresa(const QString& fichero) {
    auto bd = crea_base(fichero);
    crea_articulos(*bd);
    crea_clientes(*bd);
    crea_datos_empresa(*bd);
    crea_cabecera(*bd, QStringLiteral("Facturas de Venta"));
    crea_lineas(*bd, QStringLiteral("Facturas de Venta"));
    estado().FicheroEmpresa = fichero;
    estado().BaseDatosEmpresa = bd;
    return bd;
}

}  // namespace tarnex::pruebas

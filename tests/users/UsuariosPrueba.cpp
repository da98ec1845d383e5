#include "UsuariosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/data/ModBasedatos.h"
#include "core/services/AperturaEmpresa.h"
#include "core/widgets/RegistroVentanas.h"
#include "schema/PlantillaEmpresa.h"
#include "users/BaseUsuarios.h"
#include "users/RegistroUsuarios.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tarnex::pruebas {

namespace {

// The system's temporary folder, taken before any test points TMPDIR into its own folder.
const QString TemporalSistema = QDir::tempPath();

// The template is written once and copied into each test's folder.
QString modelo_en_cache() {
    static QTemporaryDir dir(TemporalSistema + "/tarnex_modelo_XXXXXX");
    static QString ruta;
    if (ruta.isEmpty()) {
        const QString anterior = estado().CarpetaPrograma;
        estado().CarpetaPrograma = dir.path();
        ruta = dir.path() + "/MODELO.MDB";
        escribe_modelo(ruta);
        estado().CarpetaPrograma = anterior;
    }
    return ruta;
}

}  // namespace

void PruebaUsuarios::SetUp() {
    PruebaTarnex::SetUp();
    static bool registrado = false;
    if (!registrado) {
        registrado = true;
        registra_esquema();
        registra_usuarios();
    }
    estado().FicheroUsuarios = "USUARIOS.MDB";
    estado().ExtensionBaseDatos = "MDB";
}

void PruebaUsuarios::TearDown() {
    cierra_base_datos_auxiliar();
    PruebaTarnex::TearDown();
}

std::shared_ptr<BaseDatos> PruebaUsuarios::crea_usuarios() {
    auto bd = BaseDatos::crea("USUARIOS.MDB");
    bd->crea_tabla(tabla_usuarios());
    return bd;
}

void PruebaUsuarios::usuario(const QString& codigo, const QStringList& derechos,
                             const QString& clave, const QString& nombre) {
    if (!QFile::exists(ruta("USUARIOS.MDB"))) crea_usuarios();
    auto bd = BaseDatos::abre("USUARIOS.MDB");
    auto rs = bd->OpenRecordset("Usuarios", TipoRecordset::Tabla);
    rs->AddNew();
    rs->fija("Usuario", codigo);
    rs->fija("Nombre", nombre.isEmpty() ? codigo : nombre);
    rs->fija("Contraseña", clave);
    for (const QString& d : derechos) rs->fija(d, true);
    rs->Update();
}

QStringList PruebaUsuarios::todos() { return codigos_derechos(); }

void PruebaUsuarios::copia_modelo() {
    ASSERT_TRUE(QFile::copy(modelo_en_cache(), ruta("MODELO.MDB")));
}

void PruebaUsuarios::empresa(const QString& fichero, int codigo, const QString& nombre, int anio,
                             const QString& clave) {
    ASSERT_TRUE(QFile::copy(modelo_en_cache(), ruta(fichero)));
    auto bd = BaseDatos::abre(fichero);
    // The options a company opens with, where the template does not carry them yet.
    const std::pair<const char*, TipoCampo> opciones[] = {
        {"Decimales Pesetas", TipoCampo::Byte}, {"Decimales Euros", TipoCampo::Byte},
        {"Decimales Cantidades", TipoCampo::Byte}, {"Decimales Descuento", TipoCampo::Byte},
        {"Moneda Principal", TipoCampo::Entero}, {"Dual", TipoCampo::SiNo},
        {"Avisar Riesgo", TipoCampo::SiNo}, {"Actualizar PVP", TipoCampo::SiNo},
        {"Preguntar Numero Serie", TipoCampo::SiNo}, {"Caja Recibos", TipoCampo::Largo},
        {"Caja Pagos", TipoCampo::Largo}, {"IRPF", TipoCampo::Doble}};
    const DefTabla def = bd->definicion_tabla("Datos Empresa");
    for (const auto& [c, t] : opciones)
        if (!def.campo(c)) bd->agrega_campo("Datos Empresa", DefCampo(c, t));
    if (!def.campo("Estado")) bd->agrega_campo("Datos Empresa", DefCampo("Estado", TipoCampo::Texto, 20));
    bd->Execute("UPDATE [Datos Empresa] SET [Codigo] = ?, [Nombre] = ?, [Año] = ?, [Contraseña] = ?, "
                "[Decimales Euros] = 2, [Decimales Pesetas] = 0, [Decimales Cantidades] = 2, "
                "[Decimales Descuento] = 2, [Moneda Principal] = 2, [Dual] = 0, [Avisar Riesgo] = 0, "
                "[Actualizar PVP] = 0, [Preguntar Numero Serie] = 0, [Caja Recibos] = 1, "
                "[Caja Pagos] = 1, [Estado] = 'Pendiente'",
                {codigo, nombre, anio, clave});
}

void PruebaUsuarios::abre(const QString& fichero) {
    estado().FicheroEmpresa = fichero;
    abre_empresa();
}

QString PruebaUsuarios::digest(const QString& clave) { return cifra_clave(clave, 1000); }

}  // namespace tarnex::pruebas

/*
 * Prepares the ground for the users tests: registers the program areas they need and makes the
 * users database and company files they open. SetUp names the users file in the program state,
 * usuario() and empresa() then add rows and files, and abre() makes one company the current one.
 * Bare file names given to BaseDatos and paths from ruta() lead to the same folder.
 */
#include "UsuariosPrueba.h"

#include "PlantillaPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/data/ModBasedatos.h"
#include "core/services/AperturaEmpresa.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "schema/PlantillaEmpresa.h"
#include "treasury/RegistroTesoreria.h"
#include "users/BaseUsuarios.h"
#include "users/RegistroUsuarios.h"

#include <QFile>

namespace tarnex::pruebas {

// The base fixture comes first because the rest writes to the state it prepares. The schema is
// registered once per process, guarded by the static flag, while the window and service
// registrations are repeated for each test.
void PruebaUsuarios::SetUp() {
    PruebaTarnex::SetUp();
    static bool registrado = false;
    if (!registrado) {
        registrado = true;
        registra_esquema();
    }
    // The windows again for every test: each test leaves the window registry empty behind it.
    registra_usuarios();
    // A new company's copy has its documents purged by the document service, installed by the
    // documents area's registration as the program does.
    registra_documentos();
    // Its bank files on their way are the treasury's to follow.
    registra_tesoreria();
    estado().FicheroUsuarios = "USUARIOS.MDB";
    estado().ExtensionBaseDatos = "MDB";
}

// The auxiliary database is closed while the base fixture's surroundings still stand.
void PruebaUsuarios::TearDown() {
    cierra_base_datos_auxiliar();
    PruebaTarnex::TearDown();
}

std::shared_ptr<BaseDatos> PruebaUsuarios::crea_usuarios() {
    auto bd = BaseDatos::crea("USUARIOS.MDB");
    bd->crea_tabla(tabla_usuarios());
    return bd;
}

// Makes the users database on first use, so a test can start with this call. Each right is the
// name of a column set to true: {"C161"} sets C161 and leaves the other rights unwritten. An empty
// nombre takes the code.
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
    // A fatal check in a helper leaves just the helper; the calling test goes on.
    ASSERT_TRUE(copia_plantilla(ruta("MODELO.MDB")));
}

void PruebaUsuarios::empresa(const QString& fichero, int codigo, const QString& nombre, int anio,
                             const QString& clave) {
    ASSERT_TRUE(copia_plantilla(ruta(fichero)));
    auto bd = BaseDatos::abre(fichero);
    // The four placeholders take the values in the order of the list below. The fixed settings
    // make results predictable: two euro decimals, for instance, let an amount of 100 read
    // "100,00".
    bd->Execute("UPDATE [Datos Empresa] SET [Codigo] = ?, [Nombre] = ?, [Año] = ?, [Contraseña] = ?, "
                "[Decimales Euros] = 2, [Decimales Pesetas] = 0, [Decimales Cantidades] = 2, "
                "[Decimales Descuento] = 2, [Moneda Principal] = 2, [Dual] = 0, [Avisar Riesgo] = 0, "
                "[Actualizar PVP] = 0, [Preguntar Numero Serie] = 0, [Caja Recibos] = 1, "
                "[Caja Pagos] = 1, [Estado] = 'Pendiente'",
                {codigo, nombre, anio, clave});
}

// abre_empresa() takes no argument, so the file must be in the state before the call.
void PruebaUsuarios::abre(const QString& fichero) {
    estado().FicheroEmpresa = fichero;
    abre_empresa();
}

QString PruebaUsuarios::digest(const QString& clave) { return cifra_clave(clave, 1000); }

}  // namespace tarnex::pruebas

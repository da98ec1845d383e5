#include "schema/ConfiguracionEmpresa.h"
#include "schema/SecretosConfiguracion.h"

#include "core/base/EstadoPrograma.h"
#include "core/codec/modMD5.h"
#include "core/config/Configuracion.h"
#include "core/config/SecretoGuardado.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QThread>

namespace tarnex {

using namespace esquema;
using namespace secretos_configuracion;

namespace {

const QString TablaConfiguraciones = QStringLiteral("Configuraciones");

std::shared_ptr<BaseDatos> abre(const QString& fichero) {
    return BaseDatos::abre(fichero.isEmpty() ? estado().FicheroEmpresa : fichero);
}

// On the interface thread a read of the open company's settings goes through the company's own
// connection (opened once, and kept, when nothing holds it yet): finding the file again by its
// name lists the whole program folder, and opening it anew reads its schema, at every read. A
// worker keeps no connection of its reads.
std::shared_ptr<BaseDatos> abre_para_leer(const QString& fichero) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (fichero.isEmpty() && !estado().FicheroEmpresa.isEmpty() && app && QThread::currentThread() == app->thread()) {
        BaseDatos& bd = base_datos_empresa();
        // Another company's file written meanwhile (the new year's) is not the open company.
        if (bd.abierta() && QString::compare(bd.Name(), ruta_programa(estado().FicheroEmpresa), Qt::CaseInsensitive) == 0)
            return std::shared_ptr<BaseDatos>(std::shared_ptr<BaseDatos>(), &bd);
    }
    return abre(fichero);
}

// The stored value, when the row exists.
std::optional<QString> lee(BaseDatos& bd, const QString& seccion, const QString& llave,
                           const QString& grupo) {
    if (!bd.existe_tabla(TablaConfiguraciones)) return std::nullopt;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [valor] FROM [Configuraciones] WHERE "
                                              "[Seccion] = ? AND [Grupo] = ? AND [llave] = ?"),
                               TipoRecordset::Dinamico, {seccion, grupo, llave});
    if (rs->Eof()) return std::nullopt;
    return rs->valor(0).toString();
}

DefTabla def_configuraciones() {
    DefCampo id(QStringLiteral("ID_Configuraciones"), TipoCampo::Largo);
    id.AutoIncremento = true;
    return tabla(TablaConfiguraciones,
                 {id, DefCampo("Seccion", TipoCampo::Texto, 50), DefCampo("Grupo", TipoCampo::Texto, 50),
                  DefCampo("llave", TipoCampo::Texto, 50), DefCampo("valor", TipoCampo::Texto, 255)},
                 {DefIndice("valores", {"Seccion", "Grupo", "llave"}, true, true)});
}

DefTabla def_remesa_cabecera() {
    DefCampo id(QStringLiteral("ID_remesa_cabecera"), TipoCampo::Largo);
    id.AutoIncremento = true;
    return tabla("Remesa_cabecera",
                 {id, DefCampo("Titulo", TipoCampo::Texto, 50), DefCampo("Estado", TipoCampo::Largo),
                  DefCampo("cc", TipoCampo::Texto, 50), DefCampo("MsgId", TipoCampo::Texto, 35),
                  DefCampo("CreDtTm", TipoCampo::Texto, 19), DefCampo("NbOfTxs", TipoCampo::Texto, 15),
                  DefCampo("CtrlSum", TipoCampo::Texto, 18), DefCampo("Nm", TipoCampo::Texto, 70),
                  DefCampo("OrgId_Id", TipoCampo::Texto, 35)});
}

DefTabla def_remesa_linea() {
    DefCampo id(QStringLiteral("ID_remesa_lineas"), TipoCampo::Largo);
    id.AutoIncremento = true;
    return tabla("Remesa_linea",
                 {id, DefCampo("ID_remesa_cabecera", TipoCampo::Largo),
                  DefCampo("Recibo", TipoCampo::Largo), DefCampo("IBAN", TipoCampo::Texto, 35),
                  DefCampo("Nm", TipoCampo::Texto, 70), DefCampo("instdAmt", TipoCampo::Texto, 18),
                  DefCampo("BIC", TipoCampo::Texto, 11)});
}

void comprueba_configuNue(ContextoPaso& ctx) {
    for (const DefTabla& t : {def_configuraciones(), def_remesa_cabecera(), def_remesa_linea()})
        ctx.sentencia([&] { crea_si_falta(ctx.bd(), t); });
}

struct Copia {
    const char* seccion_origen;
    const char* llave_origen;
    const char* seccion;
    const char* llave;
};

const Copia copias[] = {
    {"tBai", "Pre", "tBai", "Pre"},
    {"tBai", "tbaiAlt", "tBai", "tbaiAlt"},
    {"tBai", "tbaiAnu", "tBai", "tbaiAnu"},
    {"tBai", "tbaiQr", "tBai", "tbaiQr"},
    {"tBai", "NumSerieDispositivo", "tBai", "NumSerieDispositivo"},
    {"tBai", "Epigrafe", "tBai", "Epigrafe"},
    {"tBai", "Activar", "tBai", "Activar"},
    {"tBai", "foral", "tBai", "foral"},
    {"Firma", "FicheroFirma", "tBai", "FicheroFirma"},
    {"Firma", "FicheroPass", "tBai", "FicheroPass"},
    {"Firma", "FicheroFirma", "Firma", "FicheroFirma"},
    {"Firma", "FicheroPass", "Firma", "FicheroPass"},
    {"face", "Impuesto", "face", "Impuesto"},
    {"face", "Persona", "face", "Persona"},
};

void comprueba_configReg2(ContextoPaso& ctx) {
    // The template company takes nothing from whoever runs the program.
    if (ctx.plantilla()) return;
    const AlmacenConfiguracion almacen(titulo_programa());
    bool pass_claro = false;
    for (const Copia& c : copias) {
        const QString so = QString::fromUtf8(c.seccion_origen), lo = QString::fromUtf8(c.llave_origen);
        if (!almacen.existe_clave(so, lo)) continue;
        const QString s = QString::fromUtf8(c.seccion), l = QString::fromUtf8(c.llave);
        if (existe_configuracion(s, l, QStringLiteral("General"), ctx.fichero())) continue;
        QString v = almacen.lee(so, lo);
        if (es_clave_secreta(lo)) {
            if (es_secreto_cifrado(v)) {
                // Stored encrypted for its own setting: the company's store keeps the clear
                // text, encrypted again for its new place. One that cannot be read stays behind.
                const std::optional<QString> claro = descifra_secreto(v, so, lo);
                if (!claro) continue;
                v = *claro;
            } else {
                pass_claro = true;
            }
        }
        GuardarConfiguracion(s, l, v, QStringLiteral("General"), ctx.fichero());
    }
    // The password in clear goes once it is safe in this company's store.
    if (pass_claro)
        ctx.al_confirmar([] { DeleteSetting(QStringLiteral("Firma"), QStringLiteral("FicheroPass")); });
}

}  // namespace

bool existe_configuracion(const QString& seccion, const QString& llave, const QString& grupo,
                          const QString& fichero) {
    auto bd = abre_para_leer(fichero);
    return lee(*bd, seccion.toUpper(), llave.toUpper(), grupo).has_value();
}

QString LeerConfiguracion(const QString& seccion, const QString& llave, const QString& defecto,
                          const QString& grupo, const QString& fichero) {
    auto bd = abre_para_leer(fichero);
    const QString s = seccion.toUpper(), l = llave.toUpper();
    const auto v = lee(*bd, s, l, grupo);
    if (!v) return defecto;
    if (es_clave_secreta(l)) {
        // Under the firm, else under the file's path (kept by an earlier version, or before the
        // NIF was corrected).
        QString clave = clave_secreto(*bd, s, l);
        QString guardado = GetSetting(SeccionSecretos, clave);
        if (const QString ruta = clave_secreto_ruta(*bd, s, l); guardado.isEmpty() && ruta != clave) {
            clave = ruta;
            guardado = GetSetting(SeccionSecretos, clave);
        }
        // A value that an earlier version left in the table is read as it stands.
        const std::optional<QString> claro =
            descifra_secreto(guardado.isEmpty() ? *v : guardado, SeccionSecretos, clave);
        // Telling the caller nothing was stored would let it go on without the password.
        if (!claro)
            throw ErrorTarnex(errores::ErrorEntradaSalida,
                              QStringLiteral("No se puede descifrar la contraseña guardada del "
                                             "certificado: vuelva a escribirla"));
        if (!guardado.isEmpty() && !claro->isEmpty()) completa_secreto(*bd, s, l, *claro);
        return *claro;
    }
    return *v;
}

QString GuardarConfiguracion(const QString& seccion, const QString& llave, const QString& valor,
                             const QString& grupo, const QString& fichero) {
    auto bd = abre(fichero);
    const QString s = seccion.toUpper(), l = llave.toUpper();
    QString almacenado = valor;
    if (es_clave_secreta(l)) {
        if (valor.size() > 255)
            throw ErrorTarnex(errores::CampoDemasiadoPequeno,
                              QStringLiteral("El campo 'valor' es demasiado pequeño para el texto "
                                             "que se intentó guardar"));
        almacenado.clear();
    }
    Transaccion tr(*bd);
    if (lee(*bd, s, l, grupo))
        bd->Execute(QStringLiteral("UPDATE [Configuraciones] SET [valor] = ? WHERE [Seccion] = ? "
                                   "AND [Grupo] = ? AND [llave] = ?"),
                    {almacenado, s, grupo, l});
    else
        bd->Execute(QStringLiteral("INSERT INTO [Configuraciones] ([Seccion], [llave], [valor], "
                                   "[Grupo]) VALUES (?, ?, ?, ?)"),
                    {s, l, almacenado, grupo});
    if (es_clave_secreta(l)) {
        // Under the firm, and under the file's path too (see completa_secreto).
        guarda_secreto(SeccionSecretos, clave_secreto(*bd, s, l), valor);
        const QString ruta = clave_secreto_ruta(*bd, s, l);
        if (ruta != clave_secreto(*bd, s, l)) guarda_secreto(SeccionSecretos, ruta, valor);
    }
    tr.confirma();
    return QStringLiteral("0");
}

void registra_pasos_configuracion() {
    PasoEsquema nue;
    nue.numero = 47;
    nue.nombre = QStringLiteral("comprueba_configuNue");
    nue.clave = QStringLiteral("configuNue");
    nue.politica = PoliticaError::ContinuarONinguna;
    nue.trabajo = comprueba_configuNue;
    registra_paso(nue);

    PasoEsquema reg;
    reg.numero = 48;
    reg.nombre = QStringLiteral("comprueba_configReg2");
    reg.clave = QStringLiteral("configReg2");
    reg.politica = PoliticaError::Ninguna;
    reg.trabajo = comprueba_configReg2;
    registra_paso(reg);
}

}  // namespace tarnex

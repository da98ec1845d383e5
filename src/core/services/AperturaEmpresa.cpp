#include "core/services/AperturaEmpresa.h"

#include "core/data/BaseDatos.h"
#include "core/data/EnviosEnCurso.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/config/Configuracion.h"
#include "core/data/OpcionesFichero.h"
#include "core/data/Recordset.h"

#include <QVariant>
#include <cmath>
#include <limits>

namespace tarnex {

Servicio<void()> servicio_empresa_abierta("empresa_abierta", "fiscal");
Servicio<void()> servicio_restos_empresa("restos_empresa", "admin");
Servicio<QString(const QString&)> servicio_restauracion_en_curso("restauracion_en_curso", "admin");

namespace {

const QString Opciones = QStringLiteral("Opciones");

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A setting of "Opciones" as a whole number, or `defecto` when absent or empty.
template <typename T>
T ajuste_entero(const QString& clave, T defecto) {
    const QString t = GetSetting(Opciones, clave);
    if (t.isEmpty()) return defecto;
    return entero_opcion<T>(t);
}

// Step 6 and 7: the document options of the settings, the main currency and the caption.
void lee_ajustes_y_titulo(Recordset& rs) {
    auto& e = estado();
    e.NumeroCopias = ajuste_entero<qint16>(QStringLiteral("num_copias_automaticas"), 5);
    e.DecTotalDocumento = ajuste_entero<quint8>(QStringLiteral("DecimalesTotalDocumento"), 2);
    e.DecSumasDocumento = ajuste_entero<quint8>(QStringLiteral("DecimalesSumasDocumento"), 2);
    e.MonedaPrincipal = entero_opcion<qint16>(rs.valor(QStringLiteral("Moneda Principal")));
    if (e.FormularioPrincipal) {
        e.FormularioPrincipal->setProperty(
            "windowTitle",
            titulo_programa() + QStringLiteral(". Empresa: ") + texto(rs.valor(QStringLiteral("Nombre"))));
    }
}

}  // namespace

void lee_tipos_impuestos(BaseDatos& bd) { lee_tipos_impuestos(bd, estado()); }

namespace {

// A restore of the company is running: the user is told so, never of the lock it holds.
bool avisa_restauracion(const QString& fichero) {
    if (!servicio_restauracion_en_curso || fichero.isEmpty()) return false;
    const QString texto = servicio_restauracion_en_curso(fichero);
    if (texto.isEmpty()) return false;
    mensajes().puntero(Puntero::Normal);
    MsgBox(texto, Botones::Aceptar, Icono::Informacion);
    return true;
}

}  // namespace

bool abre_empresa() {
    auto& e = estado();
    // The agencies' passes of the company left end first: what they have under way is answered
    // there, and the company opened starts its own.
    detiene_envios(QString());
    // Whatever happens below, the shared database of a company opened before is let go: after a
    // failure the next routine must open FicheroEmpresa, never keep working on the other company.
    e.BaseDatosEmpresa.reset();
    if (avisa_restauracion(e.FicheroEmpresa)) return false;
    try {
        const QString fichero = e.FicheroEmpresa;
        auto bd = BaseDatos::abre(fichero, true);
        auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        rs->MoveFirst();

        lee_opciones_registro(*rs, true, *bd, e);

        e.EmpNombre = texto(rs->valor(QStringLiteral("Nombre")));
        e.EmpRazonSocial = texto(rs->valor(QStringLiteral("Razon Social")));
        e.EmpDomicilio = texto(rs->valor(QStringLiteral("Domicilio")));
        e.EmpProvincia = texto(rs->valor(QStringLiteral("Provincia")));
        e.EmpTelefono = texto(rs->valor(QStringLiteral("Telefono 1")));
        e.EmpNIF = texto(rs->valor(QStringLiteral("NIF")));
        e.EmpEmail = texto(rs->valor(QStringLiteral("E-Mail")));
        e.EmpCodigoPostal = texto(rs->valor(QStringLiteral("Codigo Postal")));
        e.EmpPoblacion = texto(rs->valor(QStringLiteral("Poblacion")));
        e.EmpRegistroMercantil = texto(rs->valor(QStringLiteral("Registro Mercantil")));

        // Also lets go of the shared company database, so that the next routine that needs it
        // opens this company.
        e.DescripcionEmpresa = datos_empresa_fichero(fichero, false, 1);

        lee_ajustes_y_titulo(*rs);

        // Only a positive rate is taken; anything else keeps the rate in use.
        const QString relacion = GetSetting(Opciones, QStringLiteral("RelacionPrincipalSecundaria"));
        if (!relacion.isEmpty()) {
            const double r = a_simple(relacion);
            if (r > 0) e.RelacionMonedas = r;
        }

        lee_tipos_impuestos(*bd);
        rs->Close();
        bd->Close();
    } catch (const std::exception& ex) {
        if (!avisa_restauracion(e.FicheroEmpresa)) muestra_error(ex);
        return false;
    }
    // Settled before anything is sent or shown: what a killed run left is put right first.
    if (servicio_restos_empresa) {
        asienta_restos_empresa();
        // As the opening leaves it: the shared database is opened again on demand.
        e.BaseDatosEmpresa.reset();
    }
    if (servicio_empresa_abierta) servicio_empresa_abierta();
    return true;
}

void asienta_restos_empresa() {
    if (!servicio_restos_empresa || estado().FicheroEmpresa.isEmpty()) return;
    try {
        servicio_restos_empresa();
    } catch (const std::exception& ex) {
        if (!avisa_restauracion(estado().FicheroEmpresa)) muestra_error(ex);
    }
}

void recarga_opciones_empresa() {
    try {
        auto bd = BaseDatos::abre(estado().FicheroEmpresa, true);
        auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        rs->MoveFirst();
        lee_opciones_registro(*rs, false, *bd, estado());
        lee_ajustes_y_titulo(*rs);
        rs->Close();
        bd->Close();
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
}

}  // namespace tarnex

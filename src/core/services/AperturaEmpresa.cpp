#include "core/services/AperturaEmpresa.h"

#include "core/data/BaseDatos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/config/Configuracion.h"

#include <QVariant>
#include <cmath>
#include <limits>

namespace tarnex {

Servicio<void()> servicio_empresa_abierta("empresa_abierta", "fiscal");

namespace {

constexpr long UsoNoValidoNull = 94;

const QString Opciones = QStringLiteral("Opciones");

[[noreturn]] void no_coinciden() {
    throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
}

// A stored or typed value as a number; Null and text that is not a number are errors, as a value
// that a number was expected from.
double numero(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        throw ErrorTarnex(UsoNoValidoNull, QStringLiteral("Uso no válido de Null"));
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1 : 0;
    case QMetaType::QString: {
        const auto n = lee_numero(v.toString().trimmed());
        if (!n) no_coinciden();
        return *n;
    }
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) no_coinciden();
        return d;
    }
    }
}

// A whole number of type T, rounded half to even as the old conversions did.
template <typename T>
T entero(const QVariant& v) {
    const double d = std::nearbyint(numero(v));
    if (!std::isfinite(d) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d > static_cast<double>(std::numeric_limits<T>::max()))
        throw ErrorTarnex(errores::Desbordamiento, QStringLiteral("Desbordamiento"));
    return static_cast<T>(d);
}

double simple(const QVariant& v) {
    const double d = numero(v);
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw ErrorTarnex(errores::Desbordamiento, QStringLiteral("Desbordamiento"));
    return d;
}

bool si_no(const QVariant& v) { return !v.isNull() && v.toBool(); }

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A setting of "Opciones" as a whole number, or `defecto` when absent or empty.
template <typename T>
T ajuste_entero(const QString& clave, T defecto) {
    const QString t = GetSetting(Opciones, clave);
    if (t.isEmpty()) return defecto;
    return entero<T>(t);
}

// Steps shared by both routines: the flags, cash boxes and decimals of the record.
void lee_opciones(Recordset& rs, bool buscar_numero_serie, BaseDatos& bd) {
    auto& e = estado();
    e.MonedaDual = si_no(rs.valor(QStringLiteral("Dual")));
    e.AvisoRiesgo = si_no(rs.valor(QStringLiteral("Avisar Riesgo")));
    e.PvpAutomatico = si_no(rs.valor(QStringLiteral("Actualizar PVP")));
    const QString serie = QStringLiteral("Preguntar Numero Serie");
    // A company not yet upgraded lacks this field: opening it still works.
    if (!buscar_numero_serie ||
        bd.definicion_tabla(QStringLiteral("Datos Empresa")).posicion_campo(serie, true) >= 0)
        e.PedirNumeroSerie = si_no(rs.valor(serie));

    e.ConIRPF = a_simple(formatea(rs.valor(QStringLiteral("IRPF")))) != 0;
    e.CajaRecibos = entero<qint32>(rs.valor(QStringLiteral("Caja Recibos")));
    e.CajaPagos = entero<qint32>(rs.valor(QStringLiteral("Caja Pagos")));
    e.EstadoInicialRecibos = texto(rs.valor(QStringLiteral("Estado")));
    e.DecPesetas = entero<quint8>(rs.valor(QStringLiteral("Decimales Pesetas")));
    e.DecEuros = entero<quint8>(rs.valor(QStringLiteral("Decimales Euros")));
    e.DecCantidades = entero<quint8>(rs.valor(QStringLiteral("Decimales Cantidades")));
    e.DecDescuento = entero<quint8>(rs.valor(QStringLiteral("Decimales Descuento")));
}

// Step 6 and 7: the document options of the settings, the main currency and the caption.
void lee_ajustes_y_titulo(Recordset& rs) {
    auto& e = estado();
    e.NumeroCopias = ajuste_entero<qint16>(QStringLiteral("num_copias_automaticas"), 5);
    e.DecTotalDocumento = ajuste_entero<quint8>(QStringLiteral("DecimalesTotalDocumento"), 2);
    e.DecSumasDocumento = ajuste_entero<quint8>(QStringLiteral("DecimalesSumasDocumento"), 2);
    e.MonedaPrincipal = entero<qint16>(rs.valor(QStringLiteral("Moneda Principal")));
    if (e.FormularioPrincipal) {
        e.FormularioPrincipal->setProperty(
            "windowTitle",
            titulo_programa() + QStringLiteral(". Empresa: ") + texto(rs.valor(QStringLiteral("Nombre"))));
    }
}

}  // namespace

void lee_tipos_impuestos(BaseDatos& bd) {
    auto& e = estado();
    static constexpr int Huecos[4] = {3, 2, 1, 4};
    auto rs = bd.OpenRecordset(QStringLiteral("Tipos de Impuestos"), TipoRecordset::Tabla);
    int leidos = 0;
    if (!rs->Eof()) {
        rs->MoveFirst();
        for (; leidos < 4 && !rs->Eof(); ++leidos) {
            e.TiposIVA[Huecos[leidos]] = simple(rs->valor(QStringLiteral("IVA")));
            e.TiposRE[Huecos[leidos]] = simple(rs->valor(QStringLiteral("Recargo")));
            rs->MoveNext();
        }
    }
    rs->Close();
    for (int i = leidos; i < 4; ++i) e.TiposIVA[Huecos[i]] = e.TiposRE[Huecos[i]] = 0;
    e.TiposIVA[0] = e.TiposRE[0] = 0;
}

void abre_empresa() {
    auto& e = estado();
    // Whatever happens below, the shared database of a company opened before is let go: after a
    // failure the next routine must open FicheroEmpresa, never keep working on the other company.
    e.BaseDatosEmpresa.reset();
    try {
        const QString fichero = e.FicheroEmpresa;
        auto bd = BaseDatos::abre(fichero, true);
        auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        rs->MoveFirst();

        lee_opciones(*rs, true, *bd);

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
        muestra_error(ex);
        return;
    }
    if (servicio_empresa_abierta) servicio_empresa_abierta();
}

void recarga_opciones_empresa() {
    try {
        auto bd = BaseDatos::abre(estado().FicheroEmpresa, true);
        auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        rs->MoveFirst();
        lee_opciones(*rs, false, *bd);
        lee_ajustes_y_titulo(*rs);
        rs->Close();
        bd->Close();
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
}

}  // namespace tarnex

/*
 * Loads, checks and saves the company options, which live partly in the single record of a
 * database table and partly in the settings. The values travel as typed text in a ValoresEmpresa,
 * so comprueba_empresa has to pass before guarda_empresa converts them to numbers. Saving goes
 * from record to settings to a refresh of the running program, and a failure in the record stops
 * the rest.
 */
#include "ui/dialogs/options/OpcionesEmpresa.h"

#include "core/base/ErrorTarnex.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/services/AperturaEmpresa.h"
#include "core/text/Formato.h"
#include "ui/dialogs/options/ClavesOpciones.h"

namespace tarnex::opciones {

namespace {

const QString Tabla = QStringLiteral("Datos Empresa");
// The order matches the indexes of ValoresEmpresa::decimales, both when loading and when saving.
const std::array<const char*, 4> CamposDecimales = {"Decimales Pesetas", "Decimales Euros",
                                                    "Decimales Cantidades", "Decimales Descuento"};
const QString NumeroSerie = QStringLiteral("Preguntar Numero Serie");

// Empty text passes, which lets the checks below accept an empty box. Only 0 to 9 count, so a
// sign, a space or a separator fails.
bool es_digitos(const QString& t) {
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool booleano(const Recordset& rs, const char* campo) {
    return rs.valor(QString::fromUtf8(campo)).toBool();
}

}  // namespace

// The secondary currency comes first: index 0 belongs to entry 1 of the main currency choice and
// index 1 to entry 2.
std::array<QString, 2> textos_monedas() {
    const QString sec = GetSetting(SeccionOpciones, QStringLiteral("TextoMonedaSecundaria"));
    const QString pri = GetSetting(SeccionOpciones, QStringLiteral("TextoMonedaPrincipal"));
    return {sec.isEmpty() ? QStringLiteral("Pesetas") : sec,
            pri.isEmpty() ? QStringLiteral("Euros") : pri};
}

QString texto_dual(int moneda_principal) {
    const auto m = textos_monedas();
    // The chosen currency is named first. With the default texts, 2 gives "Información Dual (Euros
    // y Pesetas)" and any other number gives "Información Dual (Pesetas y Euros)".
    const QString& elegida = moneda_principal == 2 ? m[1] : m[0];
    const QString& otra = moneda_principal == 2 ? m[0] : m[1];
    return QStringLiteral("Información Dual (") + elegida + QStringLiteral(" y ") + otra +
           QStringLiteral(")");
}

QString corrige_serie(const QString& serie) {
    // Only the exact text "99" changes; "099" stays as it is.
    return serie == QLatin1String("99") ? QStringLiteral("98") : serie;
}

ValoresEmpresa carga_empresa() {
    ValoresEmpresa v;
    auto rs = base_datos_empresa().OpenRecordset(Tabla, TipoRecordset::Tabla);
    v.hay_registro = !rs->Eof();
    // Looked up by column, not by record, because the table of a company may lack this field;
    // reading and writing it both depend on the result.
    v.hay_numero_serie = rs->posicion_campo(NumeroSerie) >= 0;
    if (v.hay_registro) {
        rs->MoveFirst();
        for (std::size_t i = 0; i < CamposDecimales.size(); ++i)
            v.decimales[i] = formatea(rs->valor(QString::fromUtf8(CamposDecimales[i])));
        // Anything but 2 loads as 1, so the rest of the code meets only these two values.
        v.moneda_principal = rs->valor(QStringLiteral("Moneda Principal")).toInt() == 2 ? 2 : 1;
        v.dual = booleano(*rs, "Dual");
        v.riesgo = booleano(*rs, "Avisar Riesgo");
        v.beneficio = booleano(*rs, "Actualizar PVP");
        if (v.hay_numero_serie) v.numero_serie = rs->valor(NumeroSerie).toBool();
        v.contrasena_guardada = rs->valor(QStringLiteral("Contraseña")).toString();
        // The switch is derived from the stored text: a non-empty one means the company has a
        // password.
        v.con_contrasena = !v.contrasena_guardada.isEmpty();
        v.caja_recibos = formatea(rs->valor(QStringLiteral("Caja Recibos")));
        v.caja_pagos = formatea(rs->valor(QStringLiteral("Caja Pagos")));
        v.estado = rs->valor(QStringLiteral("Estado")).toString();
    }
    rs->Close();
    v.decimales_totales = texto_opcion(DecimalesTotalDocumento);
    // An unset series stays empty: new documents then take the year's.
    v.serie_defecto = GetSetting(SeccionOpciones, SerieDefecto);
    v.serie_rectificativa = GetSetting(SeccionOpciones, SerieRectificativa);
    return v;
}

std::optional<QString> comprueba_empresa(const ValoresEmpresa& v) {
    // Each box holds at most one digit: "" and "9" pass, "10" fails by length and "x" by content.
    for (const QString& d : v.decimales)
        if (d.size() > 1 || !es_digitos(d))
            return QStringLiteral("Los decimales deben ser un número entre 0 y 9.");
    if (v.decimales_totales.size() > 1 || !es_digitos(v.decimales_totales))
        return QStringLiteral("Los decimales deben ser un número entre 0 y 9.");
    if (!es_digitos(v.caja_recibos) || !es_digitos(v.caja_pagos))
        return QStringLiteral("El código de la caja debe ser un número.");
    if (!es_digitos(v.serie_defecto) || !es_digitos(v.serie_rectificativa))
        return QStringLiteral("La serie debe ser un número.");
    return std::nullopt;
}

// A cleared switch gives empty text, which removes the password. With the switch on and no new
// password, the stored text goes back untouched; passing it through cifra_clave again would spoil
// it. A new but empty password also removes it.
QString contrasena_a_guardar(const ValoresEmpresa& v) {
    if (!v.con_contrasena) return {};
    if (!v.contrasena_nueva) return v.contrasena_guardada;
    return v.contrasena_nueva->isEmpty() ? QString() : cifra_clave(*v.contrasena_nueva);
}

void guarda_empresa(const ValoresEmpresa& v) {
    if (v.hay_registro) {
        BaseDatos& bd = base_datos_empresa();
        // The digest is made before the transaction: it takes a moment.
        const QString contrasena = contrasena_a_guardar(v);
        Transaccion t(bd);
        auto rs = bd.OpenRecordset(Tabla, TipoRecordset::Tabla);
        // hay_registro dates from the loading, so the record is looked for again; throwing here
        // leaves the transaction unconfirmed.
        if (rs->Eof()) throw ErrorTarnex(3021, QStringLiteral("No hay ningún registro activo"));
        rs->MoveFirst();
        rs->Edit();
        for (std::size_t i = 0; i < CamposDecimales.size(); ++i)
            rs->fija(QString::fromUtf8(CamposDecimales[i]), a_byte(v.decimales[i]));
        rs->fija(QStringLiteral("Moneda Principal"), v.moneda_principal == 2 ? 2 : 1);
        rs->fija(QStringLiteral("Dual"), v.dual);
        rs->fija(QStringLiteral("Avisar Riesgo"), v.riesgo);
        rs->fija(QStringLiteral("Actualizar PVP"), v.beneficio);
        // Asks the table opened now instead of relying on the flag from the loading.
        if (rs->posicion_campo(NumeroSerie) >= 0) rs->fija(NumeroSerie, v.numero_serie);
        rs->fija(QStringLiteral("Contraseña"), contrasena);
        rs->fija(QStringLiteral("Caja Recibos"), a_largo(v.caja_recibos));
        rs->fija(QStringLiteral("Caja Pagos"), a_largo(v.caja_pagos));
        rs->fija(QStringLiteral("Estado"), v.estado);
        rs->Update();
        rs->Close();
        t.confirma();
    }
    // Reached only once the record is confirmed, so a database error leaves these settings as they
    // were. An empty box is stored as "2".
    SaveSetting(SeccionOpciones, DecimalesTotalDocumento,
                v.decimales_totales.isEmpty() ? QStringLiteral("2") : v.decimales_totales);
    SaveSetting(SeccionOpciones, SerieDefecto, v.serie_defecto);
    SaveSetting(SeccionOpciones, SerieRectificativa, v.serie_rectificativa);
    // Comes last so that the refresh finds both the new record and the new settings.
    recarga_opciones_empresa();
}

}  // namespace tarnex::opciones

/*
 * Keeps the table that records, by key and date, which one-time changes a company file has had.
 * The other functions expect the table to exist; crea_registro_si_falta is the one that makes it.
 * They work on a database already open, while ActualizacionAplicada opens the file itself and then
 * either asks or records.
 */
#include "schema/Actualizaciones.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"

namespace tarnex {

DefTabla definicion_actualizaciones() {
    DefTabla t;
    t.Nombre = QStringLiteral("Actualizaciones");
    t.Campos = {DefCampo(QStringLiteral("Numero Actualizacion"), TipoCampo::Texto,
                         LongitudClaveActualizacion, QString()),
                DefCampo(QStringLiteral("Fecha"), TipoCampo::FechaHora)};
    t.Indices = {DefIndice(QStringLiteral("ACT_NUM"), {QStringLiteral("Numero Actualizacion")},
                           true, true)};
    return t;
}

bool crea_registro_si_falta(BaseDatos& bd) {
    if (bd.existe_tabla(QStringLiteral("Actualizaciones"))) return false;
    bd.crea_tabla(definicion_actualizaciones());
    return true;
}

// Selects the constant 1, so a Null answer can only mean that no row matched.
bool clave_registrada(BaseDatos& bd, const QString& clave) {
    // Text columns compare without regard to letter case: "=" finds "CAMPOSFACE" for
    // "CamposFace", and no character of a key is a pattern.
    return !bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Actualizaciones] WHERE "
                                             "[Numero Actualizacion] = ?"),
                              {clave})
                .isNull();
}

// Does not look first: a key already there makes the insert fail on the unique index.
void registra_clave(BaseDatos& bd, const QString& clave) {
    bd.Execute(QStringLiteral("INSERT INTO [Actualizaciones] ([Numero Actualizacion], [Fecha]) "
                              "VALUES (?, ?)"),
               {clave, hoy()});
}

void registra_clave_directa(BaseDatos& bd, const QString& clave) {
    // A repeated call writes nothing, so the date of the first record stays.
    if (!clave_registrada(bd, clave)) registra_clave(bd, clave);
}

QStringList claves_registradas(BaseDatos& bd) {
    QStringList r;
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT [Numero Actualizacion] FROM [Actualizaciones]"));
    for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toString();
    return r;
}

bool ActualizacionAplicada(const QString& clave, qint16 consulta, const QString& fichero) {
    auto bd = BaseDatos::abre(fichero.isEmpty() ? estado().FicheroEmpresa : fichero);
    // Only 0 writes. In that case true means recorded now, not found, and a key that was already
    // there raises an error.
    if (consulta != 0) return clave_registrada(*bd, clave);
    registra_clave(*bd, clave);
    return true;
}

}  // namespace tarnex

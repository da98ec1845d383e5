/*
 * Puts an invoice's stored JSON back into the company's tables in two stages: the rows now held
 * under that number are deleted, then the JSON's header, lines and dues are inserted. One helper
 * does the inserting for the three tables, matching JSON keys to columns by name. Only the dues
 * pass it a key column, which turns on the renumbering and resealing of rows whose number is
 * taken. No transaction is opened here, so a failure halfway is undone only by the caller's.
 */
#include "documents/servicio/DocumentoGuardado.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "documents/emision/RegistrosEmitidos.h"

#include <QSet>

#include <vector>

namespace tarnex {

namespace {

// The invoice's rows of `tabla` from the store's JSON (`ruta`: "$.cabecera"), with the columns
// both the JSON and the file hold. Dues whose number another document took since get the next one.
void inserta_filas(BaseDatos& bd, const QString& tabla, const QString& json, const QString& ruta, const QString& clave = {},
                   std::vector<std::pair<qint32, qint32>>* renumerados = nullptr) {
    if (!bd.existe_tabla(tabla)) return;
    QSet<QString> claves;
    // Keys are gathered over all the rows: one that only some rows hold is still inserted, as NULL
    // for the others. A column no row names is left out of the INSERT and takes its default.
    bd.recorre_consulta(QStringLiteral("SELECT DISTINCT j.key FROM json_each(?, ?) f, json_each(f.value) j"), {json, ruta},
                        [&](std::vector<QVariant>& f) { claves.insert(f[0].toString().toLower()); });
    QStringList cols, valores;
    for (const DefCampo& c : bd.definicion_tabla(tabla).Campos) {
        if (!claves.contains(c.Nombre.toLower())) continue;
        QString k = c.Nombre;
        k.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        cols << cita_identificador(c.Nombre);
        // Every column reads the same ?1, so one bound row fills the whole INSERT.
        valores << QStringLiteral("json_extract(?1, '$.\"%1\"')").arg(k.replace(QLatin1Char('\''), QStringLiteral("''")));
    }
    if (cols.isEmpty()) return;
    const bool tiene_sello = !clave.isEmpty() && bd.definicion_tabla(tabla).posicion_campo(QStringLiteral("hash")) >= 0;
    std::vector<QString> filas;
    bd.recorre_consulta(QStringLiteral("SELECT value FROM json_each(?, ?) ORDER BY key"), {json, ruta},
                        [&](std::vector<QVariant>& f) { filas.push_back(f[0].toString()); });
    const QString inserta = QStringLiteral("INSERT INTO %1 (%2) SELECT %3").arg(cita_identificador(tabla), cols.join(", "), valores.join(", "));
    for (QString fila : filas) {
        if (!clave.isEmpty()) {
            const QVariant n = bd.valor_consulta(QStringLiteral("SELECT json_extract(?, ?)"),
                                                 {fila, QStringLiteral("$.\"%1\"").arg(clave)});
            // A row with no number in the JSON skips this and is inserted as it comes.
            if (!n.isNull() && !bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                                      .arg(cita_identificador(tabla), cita_identificador(clave)),
                                                  {n})
                                   .isNull()) {
                // Asked again for each row, so it counts those just inserted. With 7 taken and 9
                // the highest, due 7 becomes 10 and the pair (7, 10) is noted; a second taken one
                // becomes 11.
                const QVariant nuevo = bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2")
                                                             .arg(cita_identificador(clave), cita_identificador(tabla)));
                // The number is changed inside the JSON, so the same INSERT serves both cases.
                fila = bd.valor_consulta(QStringLiteral("SELECT json_set(?, ?, ?)"), {fila, QStringLiteral("$.\"%1\"").arg(clave), nuevo})
                           .toString();
                if (renumerados) renumerados->emplace_back(n.toInt(), nuevo.toInt());
                bd.Execute(inserta, {fila});
                // Sealed under its new number, as the copy of a document reseals what it renumbers.
                if (tiene_sello) SelloHashDocumento(bd, tabla, nuevo.toInt(), true);
                continue;
            }
        }
        bd.Execute(inserta, {fila});
    }
}

}  // namespace

// The invoice as the store kept it at its issue, put in place of what the file holds of it (a
// draft of it, or nothing): its header, lines and dues.
bool pon_documento_guardado(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, const QString& json,
                            std::vector<std::pair<qint32, qint32>>* renumerados) {
    // Checked before any delete, so a refusal leaves the draft in place. A missing header list
    // counts as 0 and is refused too.
    if (json.isEmpty() ||
        bd.valor_consulta(QStringLiteral("SELECT json_array_length(?, '$.cabecera')"), {json}).toInt() != 1)
        return false;
    const QString cabecera = clase.tabla_cabecera(), lineas = clase.tabla_lineas();
    bd.Execute(QStringLiteral("DELETE FROM %1 WHERE [Numero] = ?").arg(cita_identificador(cabecera)), {numero});
    if (bd.existe_tabla(lineas)) bd.Execute(QStringLiteral("DELETE FROM %1 WHERE [Numero] = ?").arg(cita_identificador(lineas)), {numero});
    QString clave;
    if (!clase.tabla_vencimientos.isEmpty() && bd.existe_tabla(clase.tabla_vencimientos)) {
        // From here on, a filled key also means that the dues table exists.
        clave = bd.definicion_tabla(clase.tabla_vencimientos).campo_clave();
        if (clave.isEmpty()) clave = QStringLiteral("Numero");
        // The draft's own dues go: the issued invoice's come with it.
        QString donde = QStringLiteral("[Factura] = ?");
        // Both kinds of invoice share this table, so ordinary invoice 12 must not delete the dues
        // of rectifying invoice 12. An empty mark counts as ordinary.
        if (bd.definicion_tabla(clase.tabla_vencimientos).posicion_campo(QStringLiteral("Rectificativa")) >= 0)
            donde += clase.rectificativa ? QStringLiteral(" AND [Rectificativa] <> 0") : QStringLiteral(" AND COALESCE([Rectificativa], 0) = 0");
        bd.Execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(cita_identificador(clase.tabla_vencimientos), donde), {numero});
    }
    inserta_filas(bd, cabecera, json, QStringLiteral("$.cabecera"));
    inserta_filas(bd, lineas, json, QStringLiteral("$.lineas"));
    // Runs after the draft's dues are gone, so a number only they held is free and is kept.
    if (!clave.isEmpty()) inserta_filas(bd, clase.tabla_vencimientos, json, QStringLiteral("$.vencimientos"), clave, renumerados);
    return true;
}


}  // namespace tarnex

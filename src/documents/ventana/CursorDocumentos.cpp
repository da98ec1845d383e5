/*
 * Walks the numbers of a header table with a fresh MIN or MAX query for each move, so gaps in the
 * numbering are skipped. The moves read through `valor` and keep the number found in `actual_`,
 * which `primero` and `ultimo` leave empty when the table has no rows.
 */
#include "documents/ventana/CursorDocumentos.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"

#include <QVariant>

namespace tarnex {

CursorDocumentos::CursorDocumentos(QString tabla, std::shared_ptr<BaseDatos> otra)
    : otra_(std::move(otra)), tabla_(std::move(tabla)) {}

BaseDatos& CursorDocumentos::bd() const { return otra_ ? *otra_ : base_datos_empresa(); }

std::optional<qint32> CursorDocumentos::valor(const QString& sql, const QVariantList& p) const {
    // A table name cannot be a bound parameter, so it is put into the text; the numbers are bound.
    const QVariant v = bd().valor_consulta(sql.arg(tabla_), p);
    // MIN and MAX over no rows still return one row, holding NULL, which must not turn into number
    // 0.
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

bool CursorDocumentos::hay_registros() const {
    return valor(QStringLiteral("SELECT [Numero] FROM [%1] LIMIT 1")).has_value();
}

bool CursorDocumentos::primero() {
    actual_ = valor(QStringLiteral("SELECT MIN([Numero]) FROM [%1]"));
    return actual_.has_value();
}

bool CursorDocumentos::ultimo() {
    actual_ = valor(QStringLiteral("SELECT MAX([Numero]) FROM [%1]"));
    return actual_.has_value();
}

bool CursorDocumentos::anterior() {
    if (!actual_) return primero();
    if (auto n = valor(QStringLiteral("SELECT MAX([Numero]) FROM [%1] WHERE [Numero] < ?"), {*actual_})) {
        actual_ = n;
        return true;
    }
    // Nothing lies below: if 5 was current and has been deleted, leaving 8, this lands on 8.
    return primero();
}

bool CursorDocumentos::siguiente() {
    if (!actual_) return ultimo();
    if (auto n = valor(QStringLiteral("SELECT MIN([Numero]) FROM [%1] WHERE [Numero] > ?"), {*actual_})) {
        actual_ = n;
        return true;
    }
    return ultimo();
}

bool CursorDocumentos::busca(qint32 numero) {
    // A failed search returns before `actual_` is touched, so the position stays.
    if (!valor(QStringLiteral("SELECT [Numero] FROM [%1] WHERE [Numero] = ?"), {numero})) return false;
    actual_ = numero;
    return true;
}

bool CursorDocumentos::busca_desde(qint32 numero) {
    // With 4, 7 and 9 stored, 5 lands on 7 and 10 falls back to 4.
    if (auto n = valor(QStringLiteral("SELECT MIN([Numero]) FROM [%1] WHERE [Numero] >= ?"), {numero})) {
        actual_ = n;
        return true;
    }
    return primero();
}

}  // namespace tarnex

#pragma once

// What the electronic invoice window stores: one field of the invoice's header at a time, each
// write resealing an issued invoice, and the register of public bodies.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

namespace tarnex {

// The header fields the window edits, as the table names them.
QStringList campos_face();

// Stores one field of the sales invoice `numero` (one statement, in its own transaction, the
// invoice's seal kept when it held). Throws ErrorTarnex for a field outside campos_face() and
// when the write fails; nothing is written then.
void guarda_campo_face(qint32 numero, const QString& campo, const QVariant& valor);

// The seven columns of the register, in their order.
QStringList columnas_organismos();
// The row of a centre code, its seven values as text; no value when there is none.
std::optional<QStringList> busca_organismo(const QString& codigo);
// Updates the rows of values[0]'s code, or adds one; one transaction.
void guarda_organismo(const QStringList& valores);
// (code, name) of every body, in the order the rows come.
QList<std::pair<QString, QString>> lista_organismos();

}  // namespace tarnex

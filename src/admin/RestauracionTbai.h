#pragma once

// A company under TicketBAI restored from an older copy: an invoice signed after the copy is in
// the client's hands with its QR, and its message is at the agency or on its way. It comes back
// from the company file the restore replaces, whole (lines, receipts), with its queue rows and its
// chain's head, so that the sender goes on with what it had not sent and the books keep it.
// An invoice whose number the copy gives to another signed one (the copy is newer than the file it
// replaces) comes under the next free number. Receipts brought back whose numbers the copy gives
// to others take new ones; one that a bank file carried keeps that file's record under its new
// number, and the user is told which.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tarnex {

class BaseDatos;

using RecibosRenumerados = std::vector<std::pair<qint32, qint32>>;   // number it had, number it takes

struct ConciliacionTbai {
    QStringList facturas;     // brought back whole
    QStringList firmadas;     // held unsigned in the copy, given their issue's marks
    QStringList mensajes;     // queue rows brought back or brought up to their sender's state
    QStringList no_traidas;   // could not be brought: they stay in the replaced file
    RecibosRenumerados recibos;
    bool vacia() const {
        return facturas.empty() && firmadas.empty() && mensajes.empty() && no_traidas.empty() && recibos.empty();
    }
};

// Whether `destino`'s document of that number is `fuente`'s (same client, same lines), as the copy
// holds it before its issue, and not another document saved under the number since.
bool mismo_documento(BaseDatos& destino, BaseDatos& fuente, const QString& cabecera, const QString& lineas, qint32 numero);

// Into `destino` (what is restored, before it is put in place) from `fuente` (the company file it
// replaces, held for writing by the restore), in one transaction of `destino`.
ConciliacionTbai concilia_tbai(BaseDatos& destino, const QString& fuente);

// The receipts renumbered by a restore that a bank file carried under their old number (per the
// replaced file `fuente`): their record of that file is written under the new number, so the next
// remittance leaves them out. One line each for the user. In a transaction of `destino`.
QStringList recibos_renumerados_de_vuelta(BaseDatos& destino, const QString& fuente, const RecibosRenumerados& r);

// What was written back, for the user; `banco` the lines of recibos_renumerados_de_vuelta.
QString texto_conciliacion_tbai(const ConciliacionTbai& c, const QStringList& banco = {});
// The renumbered receipts alone, as the user is told of them.
QString texto_recibos_renumerados(const RecibosRenumerados& r, const QStringList& banco);

// For the restore's question: the TicketBAI messages the company file at `vivo` signed after
// `desde`, one line each, and what the restore does with them; empty when none.
QStringList lineas_tbai_desde(const QString& vivo, const QDateTime& desde);
QString texto_tbai_desde(const QStringList& lineas);

}  // namespace tarnex

#pragma once

// A company file that comes back from elsewhere (a restore from an older copy, a file put in
// place by hand) is reconciled with what the program folder's store (DiarioSalidas) knows left
// it, before anyone writes to it, taking from the store only what vouches for itself elsewhere:
// - a VERI*FACTU record it lacks, when the issuer's chain store holds it (its fingerprint
//   recomputed from its values, its previous the chain's record before it), is written back as
//   it was (sealed, in its chain's order) with its invoice: the one the file holds issued under
//   its number, or the invoice whole as it was issued (from the file a restore replaces, or as
//   the store kept it at the issue) in place of a draft of it or of nothing; where nothing holds
//   it whole, the user is told which invoice and what to do, and the record stays out;
// - their invoices' numbers, within the series' bounds, go into [Numeros Declarados], so that
//   the series' next number goes past them;
// - the marks of what other companies took from it come back, of the items it holds, towards a
//   company of the folder that holds the item carried, so it refuses to take them again;
// - a row that does not hold is never written into the company: kept aside in the store and told
//   once. Keyed by the company's identity, never by the file's name.

#include "core/platform/DiarioSalidas.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tarnex {

class BaseDatos;

struct ConciliacionSalidas {
    std::vector<RegistroSalido> registros;   // written back
    QStringList numeros;                     // numbers held, now past the series' count
    QStringList recuperadas;                 // invoices brought from the replaced file
    QStringList perdidas;                    // invoices issued that nothing holds whole
    std::vector<TraspasoSalido> traspasos;   // marks written back
    QStringList apartados;                   // rows of the store that did not hold, kept aside (the first)
    int apartados_total = 0;                 // how many
    int banco = 0;                           // receipts given back their bank files' record
    QString sin_escritura;                   // the store's folder, when it cannot be written
    std::vector<std::pair<qint32, qint32>> recibos;   // receipts brought back under a new number (had, takes)
    QStringList no_traidas;   // invoices whose number the file gives to another document: they stay in the replaced file
    bool vacia() const {
        return registros.empty() && numeros.empty() && recuperadas.empty() && perdidas.empty() && traspasos.empty() &&
               apartados_total == 0 && banco == 0 && sin_escritura.isEmpty() && no_traidas.empty();
    }
};

// In one transaction of `destino` (the company file named `nombre` in the program folder), held
// for writing from its first read. With `completo` every record of the store is looked at (a
// restore); else only those past the file's last of each chain (an opening). `fuente`, when given,
// is the company file the restore replaces, held for writing: the invoices of the records written
// back come from it.
ConciliacionSalidas concilia_salidas(BaseDatos& destino, const QString& nombre, bool completo,
                                     const QString& fuente = {});

// What was written back, one line an item, for the user.
QString texto_conciliacion(const ConciliacionSalidas& c);

// The open company's, at its opening, as a restore does it (a file put back by hand is one): the
// store first learns what the file holds, then the file what the store vouches for, and the bank
// files' record; the user is told what came back, what did not hold, and a folder where the
// store cannot be written. Never fails.
void concilia_empresa_abierta();

// For the restore's question: what left company file `nombre` after `desde` (its copy's time),
// and what the restore does with it; empty when nothing did.
QString texto_salidas_desde(const QString& nombre, const QDateTime& desde);

}  // namespace tarnex

#pragma once

// A company file that comes back from elsewhere (a restore from an older copy, a file put in
// place by hand) is reconciled with what the folder's ledger of what left it (LibroSalidas)
// knows, before anyone writes to it, in one commit with the ledger. Its incarnation tells it
// apart first (a copy made by hand becomes a company of its own and takes nothing of the other).
// One rule for a record taken back: its fingerprint recomputes from its values and follows the
// chain's record before it, it names this file's installation, identity and incarnation, its
// sequence lies after the file's last (and within what the ledger knows of the file), and its
// invoice, once in place (the one the file holds issued under its number, or the invoice whole as
// the replaced file or the ledger keeps it), adds up to what its fingerprint covers: its amounts
// as its lines give them, its dues to its total. Then the record is written back as it was
// (sealed, in its chain's order), and its number goes through the one writer of the numbers
// taken. A row that does not hold is never written into the company: kept aside in the ledger and
// told once, naming it. The marks of what other companies took come back, of the items it holds,
// towards a company of the folder that holds the item carried.

#include "core/platform/LibroSalidas.h"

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
    QString reconocido;       // what became of the file at its opening (a copy made by hand, one from elsewhere)
    CasoFichero caso = CasoFichero::Conocido;
    bool vacia() const {
        return reconocido.isEmpty() && registros.empty() && numeros.empty() && recuperadas.empty() && perdidas.empty() && traspasos.empty() &&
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

#pragma once

// A company file that comes back from elsewhere (a restore from an older copy, a file put in
// place by hand) is reconciled with what the program folder's store (DiarioSalidas) knows left
// it, before anyone writes to it:
// - the VERI*FACTU records it lacks are written back as they were (sealed, in their chain's
//   order), so that the sender goes on with those the AEAT has not taken and the records window
//   shows them; a record it has in an older state takes the later one;
// - their invoices' numbers go into [Numeros Declarados], so that the series' next number goes
//   past them; an invoice the file lacks comes from the file a restore replaces, as it was
//   issued (the AEAT holds it); one the file still holds unissued, which its record declared,
//   takes that record's number;
// - the marks of what other companies took from it come back (of the items it holds, towards
//   companies that still stand), so it refuses to take them again, naming the company.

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
    QStringList emitidas;                    // invoices given their record's number
    QStringList recuperadas;                 // invoices brought from the replaced file
    std::vector<TraspasoSalido> traspasos;   // marks written back
    std::vector<std::pair<qint32, qint32>> recibos;   // receipts brought back under a new number (had, takes)
    QStringList no_traidas;   // invoices whose number the file gives to another document: they stay in the replaced file
    bool vacia() const {
        return registros.empty() && numeros.empty() && emitidas.empty() && recuperadas.empty() && traspasos.empty() &&
               no_traidas.empty();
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

// The open company's, at its opening: the store first learns what the file holds, then the file
// what the store holds; the user is told what came back. Never fails.
void concilia_empresa_abierta();

// For the restore's question: what left company file `nombre` after `desde` (its copy's time),
// and what the restore does with it; empty when nothing did.
QString texto_salidas_desde(const QString& nombre, const QDateTime& desde);

}  // namespace tarnex

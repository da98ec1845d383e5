#pragma once

// A bank file (SEPA, CSB 19, norm 19-14) and the record of the receipts it carried land together or
// not at all. The file is written under a temporary name beside its destination; one transaction
// records its receipts with a pending mark in [Ficheros Banco Pendientes] that names the file, the
// temporary and the digest of its bytes; the temporary then takes the final name and the mark goes.
// A run that dies or fails on the way leaves at most a mark, which the next opening of the company
// settles: a final file with that digest is the file (the mark goes), anything else is no file (the
// receipts' record and the temporary go with the mark).
// While its run lives the mark is held by a lock under the program's "tmp" ("banco-<id>.lock",
// beside "banco-<id>.fuera", the record of its temporary), named as the program's clean-up of dead
// runs expects: a dead run's lock and temporary go at the next start.

#include <QString>
#include <functional>

class QByteArray;

namespace tarnex {

class BaseDatos;

// "tmp/banco-" under the program folder: the start of the names of a delivery's lock and record.
QString prefijo_ficheros_banco();

// Writes the file `destino` of a bank file of `formato` for the open company, in one write
// transaction of its own (none may be open on the company): `prepara` gives the file's bytes (it may
// read and write the company, and throw to stop the run: nothing stays then) and `anota` records
// what the file carried in [Recibos Remesados]. When it returns, the file stands under its final
// name (an earlier file of that name replaced) and its receipts are recorded; when it throws,
// neither (ErrorTarnex 75 when the file cannot be written or take its name), and no temporary is
// left behind. With `solo_propietario` the file is readable by its owner alone.
void entrega_fichero_banco(const QString& formato, const QString& destino,
                           const std::function<QByteArray()>& prepara, const std::function<void()>& anota,
                           bool solo_propietario = false);

// Settles the deliveries of the open company that a run left half-way and that no live run holds,
// and says what it did in one message (none when there was nothing). Gives how many it settled.
int resuelve_ficheros_banco();

// The same in the copy `copia` of the open company (the new year's company), without a word: the
// marks of dead runs settle there as they settle in the open company; those of live runs stay in
// the copy, whose own opening settles them once their run has ended. Gives how many it settled.
int resuelve_ficheros_banco_copia(BaseDatos& copia);

// For the tests: called on the thread of a delivery at each of its points: "temporal" (the
// temporary written and the record made, not committed), "anotado" (committed, the temporary not
// renamed yet) and "renombrado" (under its final name, the mark not cleared yet). It may stop
// there for good, or throw. Empty: nothing is called.
void pon_gancho_entrega(std::function<void(const QString& punto)> gancho);

}  // namespace tarnex

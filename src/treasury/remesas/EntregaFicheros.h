#pragma once

// A bank file (SEPA, CSB 19, norm 19-14) and the record of the receipts it carried land together or
// not at all. The file is made outside the write hold and written under a temporary name beside its
// destination; one transaction checks again what it takes and records its receipts with a pending
// mark in [Ficheros Banco Pendientes] that names the file, the temporary and the digest of its
// bytes; the temporary then takes the final name and the mark goes.
// A run that dies or fails on the way leaves at most a mark, which the next opening of the company
// settles: a final file with that digest is the file (the mark goes), anything else is no file (the
// receipts' record and the temporary go with the mark).
// While its run lives the mark is held by the run's lock under the program's "tmp" (its turn on
// "ejecuciones.lock" and its note "banco-<id>.lock", beside "banco-<id>.fuera", the record of its
// temporary, and "banco-<id>.objeto", the company it is of), named as the program's clean-up of
// dead runs expects: a dead run's note and temporary go at the next start. The new year's company is not made of a company while one of its files is on
// its way, and no file of it is recorded while that company is made (empresa_nueva_en_curso).

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QByteArray;

namespace tarnex {

class BaseDatos;

// A delivered file whose mark stays after the file took its name, while the work that completes
// it is to come (the 19-14 marking of its receipts, after its question): its run keeps holding the
// mark, so no opening settles it meanwhile; a run that dies there leaves it for the next opening,
// which finds the file written and that work not done. `cierra` clears the mark in the caller's
// transaction with that work; dropped without it, the mark is cleared on its own (the work was
// given up, and the run says so).
class EntregaAbierta {
public:
    struct Estado;
    explicit EntregaAbierta(std::unique_ptr<Estado> e);
    ~EntregaAbierta();
    EntregaAbierta(const EntregaAbierta&) = delete;
    EntregaAbierta& operator=(const EntregaAbierta&) = delete;
    void cierra(BaseDatos& bd);

private:
    std::unique_ptr<Estado> e_;
};

// "tmp/banco-" under the program folder: the start of the names of a delivery's lock and record.
QString prefijo_ficheros_banco();

// What a bank file's writer gives its delivery. `compone` gives the file's bytes from the company
// as it stands; it runs outside the write hold (it reads, and must not write) and may throw to stop
// the run (nothing stays then). `comprueba` runs in the hold: it checks again what decides what
// the file may take and whether what `compone` read still stands, leaving out for the next
// `compone` what was taken meanwhile; false makes the file again. `anota` records in
// [Recibos Remesados] what the file carried, in the hold.
struct PartesFicheroBanco {
    std::function<QByteArray()> compone;
    std::function<bool()> comprueba;
    std::function<void()> anota;
};

// Writes the file `destino` of a bank file of `formato` for the open company, its record in one
// write transaction of its own (none may be open on the company). When it returns, the file
// stands under its final name (an earlier file of that name replaced) and its receipts are
// recorded; when it throws, neither (ErrorTarnex 75 when the file cannot be written or take its
// name; RemesaRechazada while the new year's company is being made from this one), and no
// temporary is left behind. With `solo_propietario` the file is readable by its owner alone. With
// `abierta`, the mark is handed over there instead of cleared (EntregaAbierta).
void entrega_fichero_banco(const QString& formato, const QString& destino, const PartesFicheroBanco& partes,
                           bool solo_propietario = false, std::unique_ptr<EntregaAbierta>* abierta = nullptr);

// Whether a bank file of the company file `fichero` is on its way, here or at another
// workstation (its run lives, from its start to the clearing of its mark), giving the computer
// whose run it is (empty when its lock names none).
std::optional<QString> puesto_fichero_banco_en_camino(const QString& fichero);

// Settles the deliveries of the open company that a run left half-way and that no live run holds,
// and says what it did in one message (none when there was nothing). A 19-14 file that stands
// but whose receipts its run did not mark is told, and its receipts are marked as the user
// chooses then (remata_norma1914). Gives how many it settled.
int resuelve_ficheros_banco();

// The same in the copy `copia` of the open company (the new year's company), without a word: the
// marks of dead runs settle there as they settle in the open company; those of live runs stay in
// the copy, whose own opening settles them once their run has ended. Gives how many it settled.
int resuelve_ficheros_banco_copia(BaseDatos& copia);

// For the tests: called on the thread of a delivery at each of its points: "comienzo" (before its
// run, what the window checked already), "compuesto" (the file made and its temporary written,
// outside the hold; each time it is made there), "retenido" (made again in the hold, each time),
// "temporal" (the temporary written and the record
// made in the hold, not committed), "anotado" (committed, the temporary not
// renamed yet) and "renombrado" (under its final name, the mark not cleared yet). It may stop
// there for good, or throw. Empty: nothing is called.
void pon_gancho_entrega(std::function<void(const QString& punto)> gancho);

}  // namespace tarnex

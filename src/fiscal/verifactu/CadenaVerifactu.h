#pragma once

// The VERI*FACTU chains of this installation: one per issuer NIF and installation, across every
// series and every company file of the NIF (the new year's company continues the chain of the one
// it was made from). Its head, the installation's number and every record's identity (NIF, number,
// date, fingerprint, the file that made it) are kept in the folder's ledger of what left the
// company files (LibroSalidas), where every workstation that opens them meets the same ones and
// where restoring or deleting a company file does not reach; each company file keeps its own
// records in [Registros VeriFactu]. The head moves in the issue's own transaction, which commits
// the company file and the ledger together.

#include "core/platform/NumerosEmisor.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;
class Libro;

// The last record generated on a chain (accepted by the AEAT or not).
struct CabezaVerifactu {
    qint64 orden = 0;
    QString nif, num_serie, fecha, huella;
};

// The chain's key in [Registros VeriFactu]: "NIF|NumeroInstalacion".
QString clave_cadena_verifactu(const QString& nif, const QString& instalacion);

// Test hook: called with the name of each point of an issue's record ("turno", "cabeza", "registro",
// "confirmado"), so that a test can stop or kill a program there.
void fija_pausa_verifactu(void (*pausa)(const char* punto));
void pausa_verifactu(const char* punto);

// The turn of one record on the issuer's chain, inside the (or cancellation's) write
// transaction of its company file: the ledger's write lock, held until that transaction ends, is
// the chain's turn (another record of any file of the folder waits; refused after a minute), so
// that the head read is still the head when the issue lands. The head is read by the chain's key
// through the ledger's index: the same at every size.
class TurnoCadenaVerifactu {
public:
    TurnoCadenaVerifactu(const QString& nif, BaseDatos& empresa);
    ~TurnoCadenaVerifactu();
    TurnoCadenaVerifactu(const TurnoCadenaVerifactu&) = delete;
    TurnoCadenaVerifactu& operator=(const TurnoCadenaVerifactu&) = delete;

    const std::optional<CabezaVerifactu>& cabeza() const { return cabeza_; }
    // The installation's number: made the first time, the same for every workstation, company
    // file and firm of the installation; a store made again takes it back from the keys of the
    // records (a company file brought from elsewhere, first on the store, brings its own).
    const QString& instalacion() const { return instalacion_; }

    // The number `num_serie` of the year of `fecha` (dd-mm-yyyy) when the chain already holds a
    // record of it for another invoice than document `tipo` `numero` of `empresa`, told for the
    // user («la del 15-01-2027 en la empresa 01.MDB», the file's path in `dada_en`); empty when it
    // holds none, or only records of this very invoice (a correction). Two files of the issuer
    // may have given one number at once: the second is refused here.
    QString numero_ya_dado(const QString& num_serie, const QString& fecha, const QString& tipo, qint32 numero,
                           BaseDatos& empresa, QString* dada_en = nullptr) const;

    // The record as the head, in the transaction.
    void propone(const CabezaVerifactu& nueva);
    // Kept for the callers: the head moved with the issue's own commit.
    void confirma() {}

    // What the AEAT holds of the issuer that this installation did not know (a company file
    // brought from another computer): its records count as made, so their numbers are never given
    // to another invoice, and `ultima` (the AEAT's last record) becomes the head when it is past
    // the head, so the next record chains after it. In the company file's transaction.
    void adopta(const std::vector<CabezaVerifactu>& de_la_aeat, const CabezaVerifactu& ultima);

private:
    QString nif_, empresa_, instalacion_;
    std::optional<CabezaVerifactu> cabeza_;
    std::unique_ptr<Libro> libro_;
    BaseDatos& bd_;
};

// Which company file of the folder made each record of the installation's chains, as the ledger
// recorded it when the record's issue landed: read-only, no lock taken (the file a record names
// never changes once the record is made).
class EmisorasVerifactu {
public:
    // The ledger beside the company file `empresa`.
    explicit EmisorasVerifactu(const QString& empresa);
    // The absolute path of the file that made `nif`'s record of fingerprint `huella`; empty when
    // the ledger holds no such record or cannot be read now.
    QString de(const QString& nif, const QString& huella);

private:
    QString empresa_;
    std::shared_ptr<BaseDatos> bd_;
    bool probado_ = false;
};

}  // namespace tarnex

#pragma once

// The heads of the TicketBAI chains of this installation, one per issuer (NIF) and chain, kept in
// the folder's ledger of what left the company files (LibroSalidas), with every message signed
// (issuer, identifier, series, number, date, the file that signed it, its invoice whole). Every
// company file of one issuer (the new year's company and the one it was made from) thus chains
// onto the same last invoice: the agency sees one unbroken chain, whichever file issues next. A
// company file's own [cadena] keeps following its issues; it is the head only until the ledger has
// one. The head moves in the issue's own transaction, which commits both files together.

#include "core/platform/NumerosEmisor.h"

#include <QString>

#include <memory>
#include <optional>

namespace tarnex {

class BaseDatos;
class Libro;

struct CabezaCadenaTbai {
    QString tbai;    // identifier of the last invoice chained
    QString serie, numero, fecha, firma;
};

// The issuer's key: its NIF without "-" and blanks, upper-cased.
QString emisor_cadena_tbai(const QString& nif);

// The chain a kind of document is signed on: each issued series keeps its own, and rectifying
// invoices chain with the invoices.
QString cadena_tbai_de(const QString& tipo);

// The head of `cadena` of `emisor` as it stands now: the ledger's, else the company file's own.
std::optional<CabezaCadenaTbai> lee_cabeza_tbai(const QString& emisor, const QString& cadena, BaseDatos& empresa);

// The turn of one issue on a chain, inside the write transaction of its company file: the
// ledger's write lock, held until that transaction ends, is the chain's turn (another issue of any
// file waits; refused after a minute), so that the head read is still the head when the issue
// lands.
class TurnoCadenaTbai {
public:
    // `reconoce` false: a turn that issues nothing (the heads seeded before a copy), which a file
    // its opening has not reconciled yet may take.
    TurnoCadenaTbai(const QString& emisor, const QString& cadena, BaseDatos& empresa, bool reconoce = true);
    ~TurnoCadenaTbai();
    TurnoCadenaTbai(const TurnoCadenaTbai&) = delete;
    TurnoCadenaTbai& operator=(const TurnoCadenaTbai&) = delete;

    const std::optional<CabezaCadenaTbai>& cabeza() const { return cabeza_; }
    // The message as the head, and kept with the document `tipo` `numero` whole, in the
    // issue's transaction.
    void propone(const CabezaCadenaTbai& nueva, const QString& tipo = {}, qint32 numero = 0);
    // Kept for the callers: the head moved with the issue's own commit.
    void confirma() {}
    // The number `numero` of series `serie`, of the year of `fecha` (dd-mm-yyyy), when a message
    // signed on the issuer's chains already took it, told for the user («la del 15-06-2026 en la
    // empresa 01.MDB», the file's path in `empresa`); empty when none did. Asked before a
    // document's first message: two files of the issuer may have given one number at once.
    QString numero_ya_dado(const QString& serie, const QString& numero, const QString& fecha,
                           QString* empresa = nullptr) const;
    // `cabeza` becomes the ledger's head where it has none yet.
    bool siembra(const CabezaCadenaTbai& cabeza);

private:
    QString emisor_, cadena_, empresa_;
    std::optional<CabezaCadenaTbai> cabeza_;
    std::unique_ptr<Libro> libro_;
    BaseDatos& bd_;
};

// Before a copy of the company leaves its heads behind: each head of the company file (its
// [cadena] rows) becomes the ledger's for `emisor` where it has none yet.
void siembra_cadenas_tbai(BaseDatos& empresa, const QString& emisor);

}  // namespace tarnex

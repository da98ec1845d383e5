#pragma once

// The heads of the TicketBAI chains of this installation, one per issuer (NIF) and chain, kept
// in "Tbai/Cadenas.db" of the program folder where the company files live. Every company file of one issuer (the new year's
// company and the one it was made from) thus chains onto the same last invoice: the agency sees
// one unbroken chain, whichever file issues next. It also keeps every message signed (table
// Emitidos: issuer, identifier, series, number, date, company file). A company file's own [cadena] keeps following
// its issues; it is the head only until the installation has one. The store only repeats what the
// company files hold: found without its table or damaged, it is made again from them (the damaged
// one kept as "Cadenas.db.dañado").

#include "core/base/TurnoSistema.h"
#include "core/platform/NumerosEmisor.h"

#include <QString>

#include <memory>
#include <optional>

namespace tarnex {

class BaseDatos;

struct CabezaCadenaTbai {
    QString tbai;    // identifier of the last invoice chained
    QString serie, numero, fecha, firma;
};

// The issuer's key: its NIF without "-" and blanks, upper-cased.
QString emisor_cadena_tbai(const QString& nif);

// The head of `cadena` of `emisor` as it stands now (no lock taken): the installation's, else
// the company file's own.
std::optional<CabezaCadenaTbai> lee_cabeza_tbai(const QString& emisor, const QString& cadena, BaseDatos& empresa);

// The turn of one issue on a chain: holds the installation's chain lock while it lives (another
// issue waits for it; 3045 after a minute; a folder it cannot write is told at once), so that the head read is still the head when the
// issue lands. A head left proposed by a run that died before it was confirmed is settled first:
// it stands when its company file holds it as its own head (its issue was committed).
class TurnoCadenaTbai {
public:
    TurnoCadenaTbai(const QString& emisor, const QString& cadena, BaseDatos& empresa);
    // A proposal not confirmed goes; the lock is let go.
    ~TurnoCadenaTbai();
    TurnoCadenaTbai(const TurnoCadenaTbai&) = delete;
    TurnoCadenaTbai& operator=(const TurnoCadenaTbai&) = delete;

    const std::optional<CabezaCadenaTbai>& cabeza() const { return cabeza_; }
    // The invoice as the head to be, recorded at once with the company file's path.
    void propone(const CabezaCadenaTbai& nueva);
    // After the company file's commit: the proposal becomes the head.
    void confirma();
    // The number `numero` of series `serie`, of the year of `fecha` (dd-mm-yyyy), when a message
    // signed on the issuer's chains already took it, told for the user («la del 15-06-2026 en la
    // empresa 01.MDB», the file's path in `empresa`); empty when none did. Asked before a
    // document's first message: two files of the issuer may have given one number at once.
    QString numero_ya_dado(const QString& serie, const QString& numero, const QString& fecha,
                           QString* empresa = nullptr) const;
    // `cabeza` becomes the installation's head where it has none yet.
    bool siembra(const CabezaCadenaTbai& cabeza);

private:
    void toma_cabeza(BaseDatos& bd, BaseDatos& empresa);

    QString emisor_, cadena_, empresa_;
    std::optional<CabezaCadenaTbai> cabeza_;
    TurnoSistema cerrojo_;
    std::shared_ptr<BaseDatos> bd_;   // the installation's file, open while the turn lives
    bool propuesta_ = false;
};

// The highest number of series `serie` in year `anio` that a message signed on issuer `emisor`'s
// chains took, with the company file that signed it; read through the store's index on series,
// year and number (no lock taken: the turn refuses a number taken meanwhile).
std::optional<NumeroHallado> mayor_numero_tbai(const QString& emisor, const QString& serie, int anio, BaseDatos& empresa);

// Before a copy of the company leaves its heads behind: each head of the company file (its
// [cadena] rows) becomes the installation's for `emisor` where the installation has none yet.
void siembra_cadenas_tbai(BaseDatos& empresa, const QString& emisor);

}  // namespace tarnex

#pragma once

// The AEAT's wait between two requests of one issuer (the answer's TiempoEsperaEnvio), kept in the
// folder's ledger of what left the company files (LibroSalidas, table Esperas) by the issuer's NIF:
// every company file of the issuer (the new year's company declaring the old one's records) and
// every workstation honours the wait the last answer set, whichever sender got it.

#include <QDateTime>
#include <QString>

namespace tarnex {

class BaseDatos;

// The longest wait the AEAT may ask: its answer's TiempoEsperaEnvio has four digits. A longer one
// (a damaged or forged value, in an answer or a file) is taken as this, so that nothing stops the
// declaring for longer.
inline constexpr int MaximaEsperaAeat = 9999;

// When the last request of the issuer was answered, and the wait the AEAT asked with it.
struct EsperaAeat {
    QDateTime ultimo;
    int segundos = 0;
    // When the next request may go: invalid when no wait holds. Never later than the AEAT may ask
    // from now: a last answer stored as later than `ahora` (another workstation's clock ahead of
    // this one's, a clock put back, a forged value) counts from the moment this program first
    // found it so, and holds no longer than the wait it asked.
    QDateTime proximo(const QDateTime& ahora) const;
    // Whether the stored last answer is later than `ahora`: told as such, not as the AEAT's wait.
    bool adelantada(const QDateTime& ahora) const { return ultimo.isValid() && segundos > 0 && ultimo > ahora; }
};

// What the ledger holds for `nif` beside the company file `empresa` (nothing when it cannot be read).
EsperaAeat espera_aeat(const QString& empresa, const QString& nif);
// Keeps the wait of the answer just read, in the answer's own transaction of company file `bd`
// (the company file's own row holds it too, for that file).
void guarda_espera_aeat(BaseDatos& bd, const QString& nif, const QDateTime& ultimo, int segundos);

}  // namespace tarnex

#pragma once

// A client receipt that a bank file carried and that is not recorded as returned: the bank collects
// what it was asked for, whatever the receipt says afterwards. Its writers (the dues writer, the
// invoice's spread of a new total and its deletion) never change its amount or delete it with no
// word: they refuse (RecibosEnBanco, naming each receipt, its file and what the bank was asked for)
// unless the user was told and chose to go on, which the window says by holding an
// AceptaRecibosEnBanco over the write it makes again. Judged in the write's own transaction.

#include "core/base/ErrorTarnex.h"
#include "core/base/Importe.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace tarnex {

class BaseDatos;

struct ReciboEnBanco {
    qint32 numero = 0;
    Importe banco;      // what the last file asked the bank for, in euros
    QString formato, fichero;
    QDateTime fecha;    // when that file was written
    qint64 id = 0;      // its row in [Recibos Remesados]
};

// Those among `numeros` that a bank file carried and that were not returned since, each with the
// last file that carried it, in number order. Nothing when the company keeps no such record.
std::vector<ReciboEnBanco> recibos_en_banco(BaseDatos& bd, const std::vector<qint32>& numeros);

// One a line: "- Recibo 5 (124,03): fichero SEPA «remesa.xml» del 05/06/2024".
QString lista_recibos_en_banco(const std::vector<ReciboEnBanco>& recibos);

// A write refused because it would change or delete receipts the bank holds: the text says which,
// for how much, and what the write would do with them; the window asks whether to go on.
class RecibosEnBanco : public Rechazo {
public:
    RecibosEnBanco(const QString& texto, std::vector<ReciboEnBanco> recibos)
        : Rechazo(texto), recibos_(std::move(recibos)) {}
    const std::vector<ReciboEnBanco>& recibos() const { return recibos_; }

private:
    std::vector<ReciboEnBanco> recibos_;
};

// While one lives on the thread, the writes it covers take those receipts as the user was told of
// them: one carried again by another file since (another record) is refused again.
class AceptaRecibosEnBanco {
public:
    explicit AceptaRecibosEnBanco(const std::vector<ReciboEnBanco>& recibos);
    ~AceptaRecibosEnBanco();
    AceptaRecibosEnBanco(const AceptaRecibosEnBanco&) = delete;
    AceptaRecibosEnBanco& operator=(const AceptaRecibosEnBanco&) = delete;
    // Whether the receipt, as the bank holds it now, was accepted.
    static bool aceptado(const ReciboEnBanco& r);

private:
    std::map<qint32, qint64> anterior_;
};

// The receipts among `numeros` that the bank holds and the user did not accept; throws
// RecibosEnBanco naming them, followed by `consecuencia` (what the write does with them).
// Gives every one the bank holds, accepted ones included.
std::vector<ReciboEnBanco> exige_recibos_fuera_del_banco(BaseDatos& bd, const std::vector<qint32>& numeros,
                                                         const QString& consecuencia);

// What the deletion of such a receipt does, as its writer and the windows tell it.
inline const QString kBorraReciboEnBanco = QStringLiteral("Si se borra, el banco lo cobrará igualmente.");

// The question a window asks of a refusal: its text and whether to go on.
QString pregunta_recibos_en_banco(const RecibosEnBanco& r);

}  // namespace tarnex

namespace tarnex {

// Runs `escribe`; refused for receipts the bank holds, it asks the user (the refusal's text and
// «¿Desea continuar?», Sí/No, in a message titled `titulo`) and on Sí runs it again accepting
// them, and asks again for any another file carried meanwhile. False when the user said No
// (nothing written).
bool escribe_aceptando_recibos_en_banco(const QString& titulo, const std::function<void()>& escribe);

}  // namespace tarnex

#pragma once

// The records of the clients that a walk over all clients shows, read on the walk's own thread in
// batches of the clients with pending notes, each client once per walk: what the window copies
// into the invoice (the names of agents and payment methods looked up once per code) and the
// copies printed of its invoice. Kept while no other connection has changed the file (SQLite's
// data version); once one has, nothing is given from hand and each client is read afresh.

#include "documents/ventas/DocumentosVentas.h"

#include <QString>
#include <map>
#include <optional>
#include <utility>

namespace tarnex {

class ClientesPaseo {
public:
    // On the walk's thread, as every other call.
    ClientesPaseo();

    struct Cliente {
        DatosClienteDoc datos;  // as datos_cliente_doc gives them, without the risk warning
        qint32 copias = 0;      // the record's `Copias` as a whole number
    };
    // The client's record as read for the walk; null when it has none or the file was changed by
    // another connection. `version`: the file's version as the caller looked at it a moment
    // before in the same step of the walk (one look per step); none: looked at here.
    const Cliente* cliente(qint32 codigo, std::optional<qint64> version = std::nullopt);

private:
    bool vigente(std::optional<qint64> version);
    void lee_desde(qint32 codigo);

    std::map<qint32, Cliente> clientes_;
    // The codes the last batch covered, from its first to its last (open when it was the last).
    std::optional<std::pair<qint32, std::optional<qint32>>> leidos_;
    std::map<std::pair<QString, qint32>, QString> nombres_;
    std::map<QString, std::optional<std::pair<QString, QString>>> comisiones_;
    qint64 version_ = 0;
    bool valido_ = true;
};

}  // namespace tarnex

#pragma once

// An article traced through its lots: stock by lot and expiry, then the units sold, returned on
// sales rectifying invoices, bought and returned on purchase rectifying invoices, each grouped by
// party, lot and expiry and closed by its total.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarnex {
class Avance;
class BaseDatos;
}

namespace tarnex::informes {

struct CriteriosLotes {
    QString articulo;
    QString lote;                     // empty: every lot
    std::optional<QDate> caducidad;   // none: every expiry
    QDate desde, hasta;               // the documents' dates, both included
};

inline QString formato_lotes() {
    return QStringLiteral("<Cliente|>Lote|>Caducidad |>Unidades");
}

// The grid's rows below its header. With `avance` it moves with the five sections read (stock,
// then each document section) and takes the user's stop between them.
std::vector<QStringList> trazabilidad_lotes(BaseDatos& bd, const CriteriosLotes& c, Avance* avance = nullptr);

}  // namespace tarnex::informes

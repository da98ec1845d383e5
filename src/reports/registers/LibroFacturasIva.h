#pragma once

// The issued invoices and rectifying invoices of a date range, one row per invoice and tax rate
// (with the surcharge of that rate's lines), bases and taxes at the cent as the invoice prints
// them, and one more for what the invoice holds outside VAT (its lines without VAT, carriage,
// expenses), declared not subject; with the accounting code and account of the client's kind
// (intra-community or not). Every amount is in euros (an invoice in the other currency
// converted as its breakdown converts). A rectifying invoice's amounts count against the period:
// they are shown negative.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {
class Avance;
class BaseDatos;
}

namespace tarnex::informes {

struct CodigosConta {
    QString comuni_cod = QStringLiteral("01"), comuni_cc = QStringLiteral("7000000");
    QString intra_cod = QStringLiteral("02"), intra_cc = QStringLiteral("7000001");
    bool total_suma = false;  // the row total is base + VAT of its rate, not the invoice total
};

struct FilaFacturaIva {
    QStringList textos;  // the 13 columns
    QString tipo;        // "Facturas de Venta" or "Facturas Rectificativas de Venta"
    qint32 numero = 0;
};

// The rate column of the row of what is outside VAT.
inline QString texto_no_sujeta() {
    return QStringLiteral("No sujeta");
}

inline QString formato_libro_iva() {
    return QStringLiteral("Numero|>Fecha |<Cliente|>Nif|^Impuesto % |>Base Imponible |>Importe Iva|>Importe RE|>Total|"
                          "intracomunitaria |C.C. | C.P.|Pais");
}

// Invoices by number, then rectifying invoices by number, each totalled once. With `avance` it
// moves with the invoices done and takes the user's stop between them.
std::vector<FilaFacturaIva> libro_facturas_iva(BaseDatos& bd, const QDate& desde, const QDate& hasta,
                                               const CodigosConta& codigos, Avance* avance = nullptr);

}  // namespace tarnex::informes

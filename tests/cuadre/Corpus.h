#pragma once

// A seeded random corpus of sales invoices and rectifying invoices, stored through the document
// service and issued in a company made from the program's template: one to four VAT rates with
// and without surcharge, lines outside VAT, line and prompt-payment discounts, withholding,
// carriage and expenses, quantities with decimals, negative invoices, one to three dues. The breakdown of each document
// as the totals engine gives it, in cents, is what every file is held against.

#include "core/data/BaseDatos.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace tarnex::pruebas::cuadre {

// `iva` MarcaTipoVacio (888): a line outside VAT.
struct LineaCorpus {
    double cantidad = 0, precio = 0, descuento = 0, iva = 0, re = 0;
};

// A delivery note a corpus invoice stands for whole, through its reference line: its own
// prompt-payment discount and its lines.
struct AlbaranCorpus {
    double descuento_pp = 0;
    std::vector<LineaCorpus> lineas;
};

struct DocumentoCorpus {
    QString tipo;            // "Facturas de Venta" or "Facturas Rectificativas de Venta"
    qint32 numero = 0;       // as stored
    qint32 original = 0;     // the invoice a rectifying invoice rectifies
    QDate fecha;
    qint32 cliente = 0;
    qint32 forma_pago = 0;
    double descuento_pp = 0, retencion = 0, portes = 0, gastos = 0;
    qint32 moneda = 0;       // 0: the company's; 1 the other currency
    std::vector<LineaCorpus> lineas;
    // An invoice of delivery notes: each note stored first, for the invoice's client, and named
    // by a reference line after the invoice's own lines.
    std::vector<AlbaranCorpus> albaranes;
    bool rectificativa() const;
};

// The documents of a seed, dated in order through 2026; rectifying invoices name an earlier
// invoice of the list by its place (`original` is then an index until stored).
std::vector<DocumentoCorpus> genera_corpus(unsigned semilla, int cuantos);

// The company's data, clients, payment methods and issue series the corpus needs.
void prepara_empresa(BaseDatos& bd);
// Saves and issues each document through the document service, numbered in the document series
// `serie` and issued in `emitida` (invoices) or `rectificadas`; the numbers are filled in. Empty
// when all went in, else what the service said of the first refused.
QString guarda_corpus(BaseDatos& bd, std::vector<DocumentoCorpus>& corpus, int serie = 26,
                      const QString& emitida = QStringLiteral("F26"),
                      const QString& rectificadas = QStringLiteral("R26"));

// One VAT rate of a breakdown with the surcharge booked beside it. Cents; rates in hundredths.
struct TramoCuadre {
    qint64 tipo_iva = 0, base = 0, cuota = 0, tipo_re = 0, cuota_re = 0;
    auto operator<=>(const TramoCuadre&) const = default;
};
struct Cuadre {
    std::vector<TramoCuadre> tramos;   // by VAT rate, then surcharge rate
    qint64 base = 0, no_sujeto = 0, iva = 0, re = 0, portes = 0, gastos = 0, retencion = 0, total = 0;
};
// The breakdown the totals engine gives the stored document, as it is stored (positive for a
// rectifying invoice, whose paper prints it negative), in the document's currency.
Cuadre cuadre_de(qint32 numero, const QString& tipo);
// The same in euros, as the books and fiscal files state it (`totales_en_euros`).
Cuadre cuadre_en_euros(qint32 numero, const QString& tipo);
// The entries sorted, a surcharge rate that yields nothing taken as none (a writer may leave out
// a surcharge of 0,00).
std::vector<TramoCuadre> normaliza(std::vector<TramoCuadre> t);
// Readable form, for failures.
QString texto(const Cuadre& c);
QString texto(const std::vector<TramoCuadre>& t);

}  // namespace tarnex::pruebas::cuadre

#pragma once

// Totals of a stored document by name ("Total", "Base Imponible", "IVA 21%"...), and single
// amounts of one record (commission, due, payment, work report), all in the main currency.

#include "core/base/Importe.h"

#include <QString>
#include <map>
#include <optional>

namespace tarnex {

class AmbitoEmpresa;
struct TotalesDocumento;

// One named total of the document in the main currency: display text with `formateado`, else the
// plain number ("," decimals, no grouping, every digit). For display only: code that needs the
// figure takes it from the breakdown (`importe_nombrado`). A missing document gives 0; an unknown
// name gives the engine's Total; a main currency other than 1 or 2 gives "" for every name but the
// percentages. A document whose totals cannot be computed throws, as the engine does.
QString total_documento(qint32 numero, const QString& tipo, const AmbitoEmpresa& ambito,
                        const QString& nombre, bool formateado);

// A tax rate as the per-rate names write it ("21", "5,2", "0").
QString texto_tasa(double tasa);

// The same named total of totals already computed (several names of one document, one run): the
// formatting of the breakdown's figure.
QString total_nombrado(const TotalesDocumento& t, const QString& nombre, bool formateado);
// The figure of a named total in the main currency, rounded as its display text shows it (the
// decimals of its format kind; with `redondeado` false, unrounded as the plain text gives it), for
// code that needs the number: never parse the text back. Nothing when the main currency is
// neither 1 nor 2 (the percentage names aside).
std::optional<Importe> importe_nombrado(const TotalesDocumento& t, const QString& nombre, bool redondeado = true);
// A name looked up once, for code that takes the same names of many documents: importe_nombrado
// of it gives what importe_nombrado of its text gives.
class NombreTotal {
public:
    explicit NombreTotal(QString nombre);
    const QString& texto() const { return texto_; }
    enum class Clave : unsigned char;

private:
    friend std::optional<Importe> importe_nombrado(const TotalesDocumento&, const NombreTotal&, bool);
    QString texto_;
    Clave clave_;
};
std::optional<Importe> importe_nombrado(const TotalesDocumento& t, const NombreTotal& nombre, bool redondeado = true);
// The document's "Total" as it shows in the main currency; 0 when that is neither 1 nor 2.
Importe total_mostrado(const TotalesDocumento& t);
// What a list of pending documents takes of each: importe_nombrado, unrounded, of "Suma Neto",
// "Base Imponible", "Importe IVA", "Importe RE", "Gastos" and "Portes", and total_mostrado, the
// document taken into the main currency once and no name looked up by its text.
struct ImportesLista {
    std::optional<Importe> suma_neto, base, iva, re, gastos, portes;
    Importe total;
};
ImportesLista importes_lista(const TotalesDocumento& t);
// The same as the figures a list or a totals band keeps: each amount rounded to `decimales` when
// given (a name with no figure 0), the total as shown.
struct FigurasLista {
    double suma_neto = 0, base = 0, iva = 0, re = 0, gastos = 0, portes = 0, total = 0;
};
FigurasLista figuras_lista(const TotalesDocumento& t, std::optional<int> decimales = std::nullopt);
// The same named totals in the document's own currency (`Moneda`), unconverted, as its paper, its
// receipts and its window state them.
QString total_nombrado_documento(const TotalesDocumento& t, const QString& nombre, bool formateado);
Importe importe_nombrado_documento(const TotalesDocumento& t, const QString& nombre);
Importe total_documento_mostrado(const TotalesDocumento& t);
// importe_nombrado of a stored document's breakdown.
std::optional<Importe> importe_documento(qint32 numero, const QString& tipo, const AmbitoEmpresa& ambito,
                                         const QString& nombre, bool redondeado = true);
// The same over a scope text (empty, or a company file), for the service of core.
std::optional<Importe> importe_documento_por_clausula(qint32 numero, const QString& tipo, const QString& clausula,
                                                      const QString& nombre);
// The agent commission of a document as display text in the main currency.
QString comision_documento(qint32 numero, const QString& tipo, const AmbitoEmpresa& ambito);
QString comision_documento(qint32 numero, const QString& tipo);
// The same commission as a figure: the breakdown's, in the main currency, rounded as its text
// shows it; nothing when the main currency is neither 1 nor 2.
std::optional<Importe> importe_comision(qint32 numero, const QString& tipo, const AmbitoEmpresa& ambito);

// `Importe` of the row of a dues, payments, incomes or expenses table whose key (the first field
// of the table's first index) is `clave`, rounded to the row's own currency and shown in the main
// currency: a due of a document in the other currency, with the euro as main currency, as its
// share of the document's euros (euros_de_vencimientos). No row gives 0; a table outside that
// list gives "".
QString importe_en_moneda(qint32 clave, const QString& tabla, const AmbitoEmpresa& ambito);
// The same amount as a figure, rounded as its text shows it; nothing where the text is "".
std::optional<Importe> importe_registro(qint32 clave, const QString& tabla, const AmbitoEmpresa& ambito);
// The euros of the dues in `tabla_vencimientos` of the document `documento` (of the rectifying
// kind of that table when `rectificativa`), by due, when the document is kept in the other
// currency: its breakdown's one euro total shared among its dues of that currency in their order
// (vencimientos_en_euros), so that dues that come to its total come to its euros, and a document
// paid whole was paid its euros. What the bank files ask for them and what every reader of a due
// in euros takes. Empty for a document in euros or not stored, and for a table whose rows name no
// document of its own (an agent's payments).
std::map<qint32, Importe> euros_de_vencimientos(const AmbitoEmpresa& ambito, const QString& tabla_vencimientos,
                                                qint32 documento, bool rectificativa);
// A due of `tabla` (its key `clave`, `importe` and `moneda` as stored) kept in the other
// currency, in euros as the files that speak euros state it (the bank's, the accounting links'):
// its share of the euros of the document it names (`documento`, of the rectifying kind when
// `rectificativa`; euros_de_vencimientos), or `importe` converted alone when that is no document
// of that currency. Nothing for a due kept in euros (`moneda` 2, or none in a company in euros):
// its amount is its euros. Throws ErrorTarnex when the rate between the currencies is not valid.
std::optional<Importe> euros_de_vencimiento(const AmbitoEmpresa& ambito, const QString& tabla, qint32 clave,
                                            const QVariant& importe, const QVariant& moneda, qint32 documento,
                                            bool rectificativa);
// `Precio` (rounded to the row's currency) × `Horas` of a work report, in the main currency.
QString importe_trabajo_en_moneda(qint32 clave, const QString& tabla, const AmbitoEmpresa& ambito);

// An amount held in currency `moneda` (1 or 2) in the main currency; false when the main currency
// is neither 1 nor 2.
bool a_moneda_principal(double importe, qint16 moneda, double& convertido);

// The first field of the table's first index (the key of receipts, payments, reports...).
QString campo_clave_tabla(const QString& tabla);

// The hooks of core (search lists, masters' tabs) get the engine: the scope text there is empty or
// names a company file.
QString total_documento_por_clausula(qint32 numero, const QString& tipo, const QString& clausula,
                                     const QString& nombre, bool formateado);
QString importe_en_moneda_por_clausula(qint32 clave, const QString& tabla,
                                       const QString& clausula);
QString comision_documento_por_clausula(qint32 numero, const QString& tipo, const QString& clausula);
std::optional<Importe> importe_registro_por_clausula(qint32 clave, const QString& tabla, const QString& clausula);
std::optional<Importe> importe_comision_por_clausula(qint32 numero, const QString& tipo, const QString& clausula);
QString importe_trabajo_en_moneda_por_clausula(qint32 clave, const QString& tabla,
                                               const QString& clausula);

}  // namespace tarnex

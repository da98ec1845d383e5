#pragma once

// The totals of a stored document, computed from its header and lines (totals are never stored).
//
// The breakdown is exact (core/base/Importe.h): every amount from a line's net to the total is an
// `Importe`, rounded only where the totals rules round it, half away from zero: a line's gross to
// the document currency, each rate's base and taxes to the document-total decimals, the total's
// parts to the euro decimals, withholding to the document currency. Every figure a writer needs is in
// `TotalesDocumento`, and a file that needs figures per line takes them from `importes_linea`,
// the routine whose results the breakdown adds up. The double fields repeat the exact ones for
// the readers not yet moved to them.
//
// A document whose totals cannot be computed (a lock, a failed read, a damaged row) throws
// ErrorTarnex; nothing is made up in its place. A document that is not found gives zeros.
//
// The engine still leaves the first five VAT and surcharge rates in the six per-rate tables of
// the program state (TablaTiposIVA ... TablaBasesRE) on the interface thread, for the readers
// that take them from there.

#include "core/base/Importe.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace tarnex {

class AmbitoEmpresa;

// One VAT rate of a document with the surcharge of the same lines: the lines of one VAT rate and
// one surcharge rate make one entry, in the order in which the pair first appears in the lines.
// Lines whose VAT rate is `MarcaTipoVacio` (no VAT) make no entry and carry no surcharge.
struct TramoImpuesto {
    double tipo_iva = 0;  // percent, as the lines hold it
    double tipo_re = 0;   // percent, 0 when the lines carry no surcharge
    Importe base;          // the lines' net less the prompt-payment discount, unrounded
    Importe base_impresa;  // `base` rounded to the document-total decimals, as the document shows it
    Importe cuota_iva;     // `base` (unrounded) × tipo_iva / 100, rounded to those decimals
    Importe base_re;       // `base_impresa` when tipo_re is not 0, else 0
    Importe cuota_re;      // `base_re` × tipo_re / 100, rounded to the document-total decimals
};

// A document's entries, the first few held in place: most documents have one to four pairs of
// rates, and totalling one then asks nothing of the heap.
// Qt 6.4's move assignment takes the other array's heap buffer over its own without freeing it;
// this one goes back to its place first, so a result moved onto one that had spilled loses nothing.
class TramosImpuesto : public QVarLengthArray<TramoImpuesto, 4> {
    using Base = QVarLengthArray<TramoImpuesto, 4>;

public:
    TramosImpuesto() = default;
    TramosImpuesto(const TramosImpuesto&) = default;
    TramosImpuesto(TramosImpuesto&&) noexcept = default;
    TramosImpuesto& operator=(const TramosImpuesto&) = default;
    TramosImpuesto& operator=(TramosImpuesto&& otro) noexcept {
        if (this != &otro) {
            clear();
            squeeze();  // an empty array back in its own place frees the buffer it had spilled to
            Base::operator=(std::move(otro));
        }
        return *this;
    }
};

// A line's figures as the breakdown adds them: the gross (quantity × price rounded to the
// document currency), the discount amount (gross × discount rounded to the discount decimals,
// / 100) and the net (gross − discount), the last two unrounded.
struct ImportesLinea {
    Importe bruto, descuento, neto;
};
// `precio` already carries the waste levy where the kind adds it (`Precio` + `pResiduos` in the
// kinds whose name holds "Venta", `Precio` alone in the others); `moneda` is the document's
// currency (1 or 2, any other value whole units). The prompt-payment discount is the document's,
// not the lines': it reduces each rate's base (`TramoImpuesto::base`).
ImportesLinea importes_linea(double cantidad, double precio, double descuento, qint16 moneda);
// The same with the decimals of the currency and of discounts (`decimales_formato`) taken once by
// a caller that works out many lines.
ImportesLinea importes_linea(double cantidad, double precio, double descuento, int decimales_moneda,
                             int decimales_descuento);

struct TotalesDocumento {
    double SumaBruto = 0;
    double DtosLineales = 0;
    double PorcentajeDtoPP = 0;
    double ImporteDtoPP = 0;
    double SumaNeto = 0;
    double BaseImponible = 0;
    double ImporteGastos = 0;
    double ImportePortes = 0;
    double Total = 0;
    double ImporteComision = 0;
    double ImporteIVA = 0;
    double ImporteRE = 0;
    qint16 MonedaDocumento = 0;  // 0 when the document is not found
    double SumaTrabajos = 0;
    double SumaMateriales = 0;
    // The header's Retencion as stored (a withholding percentage, or the SIGAUS levy amount).
    double RetencionCabecera = 0;
    // "Sigaus" as the engine read it for this document: the named totals read it from here
    // rather than from the settings file again.
    bool Sigaus = false;

    // The first five VAT rates and, independently, the first five surcharge rates, as the
    // program state's tables hold them (slots 1 to 5; index 0 unused).
    double TiposIVA[6]{}, CuotasIVA[6]{}, BasesIVA[6]{}, TiposRE[6]{}, CuotasRE[6]{}, BasesRE[6]{};

    // The exact breakdown, in the document's currency.
    Importe bruto;           // Σ lines' gross
    Importe dtos_lineales;   // Σ lines' discount amounts
    Tasa tasa_dto_pp;        // prompt-payment discount applied, percent
    Importe dto_pp;          // prompt-payment discount amount (unrounded)
    // The amount is the notes' own discounts, each already taken off its note's own rates (the
    // invoice's own lines bear none), and tasa_dto_pp was worked back from it at the discount
    // decimals for the paper alone; otherwise tasa_dto_pp is the header's percentage, taken off
    // every rate's base.
    bool dto_pp_de_albaranes = false;
    Importe neto;            // bruto − dtos_lineales − dto_pp
    Importe trabajos, materiales;  // the net of the work lines and of the material ones
    Importe gastos, portes;  // the header's, rounded to the document currency; no VAT on them
    TramosImpuesto tramos;
    Importe base_imponible;  // Σ tramos' base_impresa
    // What the lines add outside every rate's base (the lines without VAT, `MarcaTipoVacio`, less
    // their share of the prompt-payment discount), rounded to the document-total decimals: the
    // paper prints it beside the bases, and TicketBAI and the VAT book declare it not subject.
    Importe no_sujeto;
    Importe iva;             // Σ tramos' cuota_iva
    Importe re;              // Σ tramos' cuota_re
    Tasa tasa_retencion;     // the withholding percentage (0 with the levy)
    Importe retencion;       // withholding on `neto`, rounded to the document currency (0 with the levy)
    Importe canon;           // the SIGAUS levy when "Sigaus" is on (the header's Retencion), else 0
    // The taxable part of the total: the parts as printed (each entry's base, what lies outside
    // them) plus expenses and carriage.
    Importe imponible;
    // Without the levy: imponible, iva and re each rounded to the euro decimals, less retencion.
    // With it: imponible + iva + re + canon.
    Importe total;
    Importe comision;        // agent commission, rounded to the document currency
};

inline constexpr double MarcaTipoVacio = 888;

// The prompt-payment discount as a percentage of the lines' net (bruto − dtos_lineales), rounded
// once to `decimales` (0 to 12): the header's percentage, or the notes' amounts over that net
// (not tasa_dto_pp, already rounded to the discount decimals: rounded again to fewer, its last
// decimal can move). 0 when the net is 0.
Importe porcentaje_dto_pp(const TotalesDocumento& t, int decimales = Importe::Decimales);

// `tipo` is the stem of the document's tables ("Facturas de Venta"); `anidado` is true only for
// the engine's own call on the delivery note of a reference line.
TotalesDocumento calcula_totales_documento(qint32 numero, const QString& tipo, bool anidado,
                                           const AmbitoEmpresa& ambito);
TotalesDocumento calcula_totales_documento(qint32 numero, const QString& tipo,
                                           bool anidado = false);
// Every document of a kind totalled in one pass over its headers and its lines, each as
// calcula_totales_documento totals it, for a run that asks the totals of most of them: `cada` gets
// each document the pass could total. One with a line naming a delivery note, or a damaged row, is
// left out, for the caller to total on its own (where its fault shows). False, with nothing handed,
// when the kind or its tables are not read this way.
bool recorre_totales_documentos(const QString& tipo, const AmbitoEmpresa& ambito,
                                const std::function<void(qint32, const TotalesDocumento&)>& cada);

// A document as its holder gives it, for the totals of one that need not be read: the header's
// figures and, per line, its article (valid for the call) and numbers. `tipo` is the kind's stem;
// a `moneda` of 0 is the main currency. documents/modelo/TotalesModelo.h gives it from the model.
struct CabeceraTotales {
    QString tipo;
    qint32 moneda = 0;
    double descuento_pp = 0, gastos = 0, portes = 0, retencion = 0, comision = 0;
    QString aplicar_comision;
};
struct LineaTotales {
    QStringView articulo;
    double cantidad = 0, precio = 0, residuo = 0, descuento = 0, iva = 0, re = 0;
    bool trabajo = true;  // a work line, not a material one
};
// The same sums and roundings as a stored document's, with no read of its lines; a delivery
// note's reference line adds the stored note's sums. A kind the engine does not total gives zeros.
TotalesDocumento calcula_totales_documento(const CabeceraTotales& cabecera, const std::vector<LineaTotales>& lineas);
// The same over lines its holder gives one at a time, `linea(datos, i)` for each i below `n`, with
// no copy of them made first.
using LineaDeTotales = LineaTotales (*)(const void* datos, std::size_t i);
TotalesDocumento calcula_totales_documento(const CabeceraTotales& cabecera, std::size_t n, const void* datos,
                                           LineaDeTotales linea);
// Lines its holder keeps in an array of records `paso` bytes apart, each field given by where it
// is in the first record: the same sums with no copy of the lines and no call per line. Every
// line is a work line.
struct VistaLineas {
    std::size_t n = 0, paso = 0;
    const QString* articulo = nullptr;
    const double *cantidad = nullptr, *precio = nullptr, *residuo = nullptr, *descuento = nullptr, *iva = nullptr,
                 *re = nullptr;
};
TotalesDocumento calcula_totales_documento(const CabeceraTotales& cabecera, const VistaLineas& lineas);

// A line whose figures its holder already took from `importes_linea` (a line grid keeps them
// between passes), with its rates and kind.
struct LineaCalculada {
    ImportesLinea importes;
    double iva = 0, re = 0;
    bool trabajo = true;
};
// The same sums and closing as a stored document's over lines already worked out, `sigaus` as
// the caller read the setting (with it the header's `retencion` is the levy). No read at all; only
// the exact figures are filled (the doubles and the program state's tables are left alone).
TotalesDocumento cierra_totales_documento(const CabeceraTotales& cabecera, bool sigaus,
                                          const std::vector<LineaCalculada>& lineas);

// The same, the lines added up one by one as their holder walks them, with no list of them made.
class SumaLineasCalculadas {
public:
    // `pista` is where the holder's line found its rates the last time (any value at first): a
    // hint, tried before the others; it is left on the entry the line went to.
    [[gnu::always_inline]] void suma(const ImportesLinea& l, double iva, double re, bool trabajo, int& pista) {
        (trabajo ? r_.trabajos : r_.materiales) += l.neto;
        r_.bruto += l.bruto;
        r_.dtos_lineales += l.descuento;
        if (iva == MarcaTipoVacio) return;
        const int n = static_cast<int>(tramos_.size());
        if (pista >= 0 && pista < n) {
            TramoImpuesto& t = tramos_[static_cast<std::size_t>(pista)];
            if (t.tipo_iva == iva && t.tipo_re == re) {
                t.base += l.neto;
                return;
            }
        }
        for (int i = 0; i < n; ++i) {
            TramoImpuesto& t = tramos_[static_cast<std::size_t>(i)];
            if (t.tipo_iva == iva && t.tipo_re == re) {
                t.base += l.neto;
                pista = i;
                return;
            }
        }
        TramoImpuesto t;
        t.tipo_iva = iva;
        t.tipo_re = re;
        t.base = l.neto;
        tramos_.push_back(t);
        pista = n;
    }
    // A delivery note's own prompt-payment discount `tasa` on its lines, already added: `netos`
    // its lines' net by pair of rates, `neto` the net of all its lines (those outside VAT too).
    // Each of its rates' bases loses its share, as a stored invoice takes the note's discount.
    void descuenta_nota(Tasa tasa, const TramosImpuesto& netos, const Importe& neto);
    // The document closed over the lines added (once).
    TotalesDocumento totales(const CabeceraTotales& cabecera, bool sigaus);

private:
    TotalesDocumento r_;
    TramosImpuesto tramos_;
};

// A delivery note as a run holds it, for the reference lines that name it: its header (`moneda`
// as stored, 0 when it has none) and its lines in their order, none of them a reference line
// itself. The lines' `articulo` is not read; `trabajo` is taken as given.
struct SellosNota;
struct NotaEnMano {
    CabeceraTotales cabecera;
    std::vector<LineaTotales> lineas;
    // What the run read of the note's rows for their seals, when it did (bulk invoicing).
    std::shared_ptr<const SellosNota> sellos;
};
// The note of that number in hand, or nullptr to have it read as stored.
using NotasEnMano = std::function<const NotaEnMano*(qint32 albaran)>;
// A stored document's totals, each reference line's note taken from `notas` when it gives one:
// the same sums and roundings as reading every note, with one read of the header and lines.
TotalesDocumento calcula_totales_documento(qint32 numero, const QString& tipo, const AmbitoEmpresa& ambito,
                                           const NotasEnMano& notas);
// A document its writer holds as stored (its header's values, `moneda` 0 when it has none, and
// its lines' articles and figures in their order): the same sums and roundings as reading it,
// with no read at all when every line is a reference to a note in `notas`. A line that is not
// a reference takes `trabajo` as given.
TotalesDocumento calcula_totales_documento(const QString& tipo, const NotaEnMano& documento, const NotasEnMano& notas);

// An amount of currency `moneda` (1 or 2, as `Moneda` stores it) in euros at the program's rate
// (`RelacionMonedas`, units of currency 1 in one euro), unrounded: one in euros, or in a currency
// other than 1, as it is. Throws ErrorTarnex when the rate is not a positive number.
Importe importe_en_euros(const Importe& v, qint16 moneda);
// An amount of currency `de` in currency `a` (1 or 2 as `Moneda` stores them; 0 the main one),
// unrounded: between the peseta and the euro at the program's rate, exact; else as it is. Throws ErrorTarnex when the rate is not a positive
// number.
Importe importe_en_moneda(const Importe& v, qint16 de, qint16 a);
// A document's breakdown in euros, the one conversion of the files and books that speak euros
// (Facturae, the VAT book, form 347): a document in euros as it is; one in currency 1 with each
// base, tax, surcharge, carriage, expense, not-subject amount, withholding, levy and commission
// converted and rounded to the euro decimals, the line sums converted unrounded, and its total
// made again of those parts, so that the euro figures add up as the paper's do.
TotalesDocumento totales_en_euros(const TotalesDocumento& t);
// The euro amounts of a document's dues, for the files that speak euros (the bank's): `importes`
// are the dues' amounts in the document's currency, in their order. A document in currency 1 shares
// its euro total (that of totales_en_euros, which the VAT book and Facturae state) among them in
// proportion to their amounts, rounded to the euro decimals on the running sum: dues that add up
// to its total add up to its euro total. A document in euros gives them as they are; one whose
// total is 0 gives each one converted on its own.
std::vector<Importe> vencimientos_en_euros(const TotalesDocumento& t, const std::vector<Importe>& importes);
// The same share of `en_euros` among dues in currency 1 that come to `importe` (what a document
// counts for in both currencies when its dues are not its total: a substitution's, what it changes).
std::vector<Importe> vencimientos_en_euros(const Importe& importe, const Importe& en_euros,
                                           const std::vector<Importe>& importes);

// Kinds of document the engine totals, and the delivery-note kind of each.
bool es_tipo_documento(const QString& tipo);
QString tipo_albaran_de(const QString& tipo);

// Decimals of a format kind of `formatea` (1 pesetas, 2 euros ... 7 five); 0 for any other kind,
// as the formatter shows whole units then.
int decimales_formato(int tipo);
// A value rounded as its display text with that kind would show it.
double por_formato(double valor, int tipo);

// The per-rate tables and names hold five VAT rates: a line whose rate is not among the first
// five distinct rates of its document would make a sixth, which the line grid refuses (the
// breakdown and the paper take every entry). `tipos` are the rates of the document's lines in
// order (888, no VAT, takes no slot).
bool seria_sexto_tipo_iva(const QList<double>& tipos, double iva);
// The same for a line about to join a stored document.
bool seria_sexto_tipo_iva(qint32 numero, const QString& tipo, double iva);

}  // namespace tarnex

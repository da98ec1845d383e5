/*
 * Turns one invoice, receipt or payment into the journal rows and sub-account rows of an
 * accounting entry. For an invoice, `totales_enlace` first reduces the document's totals to the
 * figures to book, and `asiento_venta` or `asiento_compra` then runs them through the shared
 * `asiento_factura`, which writes the party's row, the rows against it and a final balance check.
 * Receipts and payments need no totals and become two mirrored rows in `asiento_cobro_pago`.
 * Exchange rate and decimals come from the global `estado()`, so they must be set before any call.
 * The functions only build and return rows; they write no file.
 */
#include "exchange/dbase_link/AsientosEnlace.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/Formato.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"

#include <cmath>

namespace tarnex {

namespace {

// Rates are kept in single precision: two rates are the same when they are as singles.
bool misma_tasa(double a, double b) {
    // A 5.2 kept as a single reads back as 5.1999998..., which differs from the double 5.2;
    // narrowing both sides makes them equal again.
    return static_cast<float>(a) == static_cast<float>(b);
}

QString texto(const QVariant& v) {
    return formatea(v);
}

// The columns every journal row writes, amounts at 0, in the order of the file.
FilaDbf fila_diario(int asien, const QDate& fecha, const QString& subcta, const QString& contra,
                    const QString& concepto) {
    FilaDbf f;
    f.fija(QStringLiteral("ASIEN"), asien);
    f.fija(QStringLiteral("FECHA"), fecha);
    f.fija(QStringLiteral("SUBCTA"), subcta);
    f.fija(QStringLiteral("CONTRA"), contra);
    f.fija(QStringLiteral("PTADEBE"), 0.0);
    f.fija(QStringLiteral("CONCEPTO"), concepto);
    f.fija(QStringLiteral("PTAHABER"), 0.0);
    return f;
}

// Replaces the zeros the row was created with. Callers pass one side as 0, so a row is either a
// debit or a credit, with pesetas and euros on the same side.
void importes(FilaDbf& f, double pta_debe, double pta_haber, double euro_debe, double euro_haber) {
    f.fija(QStringLiteral("PTADEBE"), pta_debe);
    f.fija(QStringLiteral("PTAHABER"), pta_haber);
    f.fija(QStringLiteral("EURODEBE"), euro_debe);
    f.fija(QStringLiteral("EUROHABER"), euro_haber);
}

// The base goes in twice, BASEIMPO in pesetas and BASEEURO in euros; callers convert it, nothing
// is converted here.
void impuesto(FilaDbf& f, const QVariant& factura, double baseimpo, double iva, double recequiv,
              const QVariant& baseeuro) {
    f.fija(QStringLiteral("FACTURA"), factura);
    f.fija(QStringLiteral("BASEIMPO"), baseimpo);
    f.fija(QStringLiteral("IVA"), iva);
    f.fija(QStringLiteral("RECEQUIV"), recequiv);
    f.fija(QStringLiteral("BASEEURO"), baseeuro);
}

// Invoice rows start with the tax columns at 0, so the party, withholding and sales or purchases
// rows carry them too; only VAT and surcharge rows call `impuesto` again with real figures.
FilaDbf fila_documento(int asien, const QDate& fecha, const QString& subcta, const QString& contra,
                       const QString& concepto, const QString& documento) {
    FilaDbf f = fila_diario(asien, fecha, subcta, contra, concepto);
    impuesto(f, 0, 0, 0, 0, 0.0);
    f.fija(QStringLiteral("DOCUMENTO"), documento);
    f.fija(QStringLiteral("MONEDAUSO"), QStringLiteral("2"));
    f.fija(QStringLiteral("EURODEBE"), 0.0);
    f.fija(QStringLiteral("EUROHABER"), 0.0);
    f.fija(QStringLiteral("BASEEURO"), 0.0);
    return f;
}

// A slot and the tax type that books it.
struct Reserva {
    // Points into the caller's vector of tax types, which must outlive the booking and not be
    // resized meanwhile.
    const TipoImpuesto* tipo;
    TramoEnlace tramo;
};

// Each slot in use is booked once, by the first tax type of its VAT rate (and, when the slot has a
// surcharge, of its surcharge rate); the bookings come by tax type, then by slot.
std::vector<Reserva> reservas(const TotalesEnlace& t, const std::vector<TipoImpuesto>& tipos) {
    // With types A (21), B (10) and C (21) and slots 10 then 21, both without surcharge, A takes
    // the 21 slot and B the 10 slot, and the result is A:21, B:10. C gets nothing, because slots
    // are matched to a type by address and not by rate. A slot that no type matches yields no
    // booking, so its tax stays in the entry's difference.
    std::vector<Reserva> r;
    std::vector<const TipoImpuesto*> de_tramo(t.tramos.size(), nullptr);
    for (std::size_t i = 0; i < t.tramos.size(); ++i) {
        const TramoEnlace& s = t.tramos[i];
        for (const TipoImpuesto& ti : tipos)
            if (misma_tasa(ti.IVA, s.tipo) && (s.cuota_re == 0 || misma_tasa(ti.Recargo, s.tipo_re))) {
                de_tramo[i] = &ti;
                break;
            }
    }
    for (const TipoImpuesto& ti : tipos)
        for (std::size_t i = 0; i < t.tramos.size(); ++i)
            if (de_tramo[i] == &ti) r.push_back({&ti, t.tramos[i]});
    return r;
}

// Sales with and without surcharge at one VAT rate go to different sub-accounts: the first end in
// the type's code, the others in the rate. With prefix 477 and level 8, code 3 gives 47700003 and
// rate 21 gives 47700021.
QString subcuenta_impuesto(const QString& prefijo, const TipoImpuesto& ti, bool con_recargo,
                           const QString& nivel) {
    return subcuenta_tercero(prefijo, con_recargo ? ti.Codigo : QVariant(ti.IVA), nivel);
}

// The way back from `pesetas`, unrounded; a rate of 0 gives 0 instead of a division by zero.
double euros_de_pesetas(double pts) {
    const double r = estado().RelacionMonedas;
    return r != 0 ? pts / r : 0;
}

}  // namespace

// The two links side by side: every point where they part.
const VarianteEnlace& variante_contaplus() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The entry functions here read only the sales text, the purchase text, the difference, the
    // sub-account and the cents settings.
    static const VarianteEnlace v{.plantilla_diario = QStringLiteral("XDIARIO_CONTAPLUS.DBF"),
                                  .plantilla_subcuentas = QStringLiteral("XSUBCTA_CONTAPLUS.DBF"),
                                  .trabajo_diario = QStringLiteral("XDIARIO.DBF"),
                                  .trabajo_subcuentas = QStringLiteral("XSUBCTA.DBF"),
                                  .marca_documento = QStringLiteral("En ContaPlus con fecha "),
                                  .recibos_pendientes = true,
                                  .concepto_ventas = QStringLiteral("Factura n. "),
                                  .compras_su_factura = true,
                                  .descuadre_ultima_fila = false,
                                  .subcuentas_iva = true,
                                  .iva_ventas_en_centimos = true};
    return v;
}

const VarianteEnlace& variante_contabilidad() {
    static const VarianteEnlace v{.plantilla_diario = QStringLiteral("XDIARIO_CONTABILIDAD.DBF"),
                                  .plantilla_subcuentas = QStringLiteral("XSUBCTA_CONTABILIDAD.DBF"),
                                  .trabajo_diario = QStringLiteral("XDIARIOC.DBF"),
                                  .trabajo_subcuentas = QStringLiteral("XSUBCTAC.DBF"),
                                  .marca_documento = QStringLiteral("En ContaPlus con fecha "),
                                  .recibos_pendientes = false,
                                  .concepto_ventas = QStringLiteral("Mi Factura n. "),
                                  .compras_su_factura = false,
                                  .descuadre_ultima_fila = true,
                                  .subcuentas_iva = false,
                                  .iva_ventas_en_centimos = false};
    return v;
}

TotalesEnlace totales_enlace(const TotalesDocumento& t, const std::vector<TipoImpuesto>&) {
    TotalesEnlace r;
    // A total the document does not have counts as nothing, so an invoice without withholding
    // needs no special case.
    const auto nombrado = [&t](const char* nombre) {
        return importe_nombrado(t, QString::fromLatin1(nombre)).value_or(Importe());
    };
    const Importe total = total_mostrado(t);
    const Importe base = nombrado("Base Imponible");
    r.Total = total.a_doble();
    r.Base = base.a_doble();
    Importe impuestos;
    // Each VAT rate with the surcharge of its own lines, the bases as the invoice prints them.
    for (const TramoImpuesto& x : t.tramos) {
        TramoEnlace s;
        s.tipo = x.tipo_iva;
        s.base = x.base_impresa.a_doble();
        s.cuota = x.cuota_iva.a_doble();
        // Without a surcharge rate the three surcharge figures stay at 0, and `asiento_factura`
        // tells from a zero `cuota_re` that there is no surcharge row to write.
        if (x.tipo_re != 0) {
            s.tipo_re = x.tipo_re;
            s.base_re = x.base_re.a_doble();
            s.cuota_re = x.cuota_re.a_doble();
        }
        r.tramos.push_back(s);
        // Added up as `Importe`, and turned into double only once `Otros` is worked out, so the
        // subtraction does not pick up binary fractions.
        impuestos += x.cuota_iva + (x.tipo_re != 0 ? x.cuota_re : Importe());
    }
    // Rounded as the total rounds it before taking it off.
    const Importe retencion = nombrado("Importe Retencion").redondeado(estado().DecTotalDocumento);
    r.Retencion = retencion.a_doble();
    // Taken from the same figures the rows book, so that the entry balances at the cent.
    r.Otros = (total - base - impuestos + retencion).a_doble();
    return r;
}

// Each amount is rounded on its own, so converted parts need not add up to the converted total;
// `asiento_factura` follows that difference separately.
double pesetas(double importe) {
    const EstadoPrograma& e = estado();
    return redondea(importe * e.RelacionMonedas, e.DecPesetas);
}

QString subcuenta_tercero(const QString& prefijo, const QVariant& codigo, const QString& nivel) {
    const QString c = texto(codigo);
    // Level 8 and code 25 give 8 - 2 - 3 = 3 zeros: 430 becomes 43000025. A five-character code
    // fits with no zeros; a six-character one gives -1 and throws.
    const int n = static_cast<int>(std::trunc(a_doble(nivel))) - static_cast<int>(c.size()) - 3;
    if (n < 0)
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("El código %1 no cabe en una subcuenta de nivel %2").arg(c, nivel));
    return prefijo + QString(n, QLatin1Char('0')) + c;
}

FilaDbf fila_subcuenta_tercero(const QString& cod, const std::optional<DatosTercero>& t) {
    FilaDbf f;
    f.fija(QStringLiteral("COD"), cod);
    // A party that was not found does not stop the entry: its sub-account row still goes out, with
    // the code alone.
    if (!t) return f;
    f.fija(QStringLiteral("TITULO"), texto(t->RazonSocial).left(30));
    f.fija(QStringLiteral("NIF"), texto(t->NIF));
    f.fija(QStringLiteral("DOMICILIO"), texto(t->Domicilio).left(35));
    f.fija(QStringLiteral("POBLACION"), texto(t->Poblacion).left(25));
    f.fija(QStringLiteral("PROVINCIA"), texto(t->Provincia).left(20));
    f.fija(QStringLiteral("CODPOSTAL"), formatea(t->CodigoPostal, formato::Codigo));
    return f;
}

FilaDbf fila_subcuenta_fija(const QString& cod, const QString& titulo) {
    FilaDbf f;
    f.fija(QStringLiteral("COD"), cod);
    f.fija(QStringLiteral("TITULO"), titulo);
    return f;
}

QString subcuenta_retencion(bool venta, const QString& nivel) {
    const QString prefijo = venta ? QStringLiteral("473") : QStringLiteral("4751");
    // The prefix's real length counts here, unlike in `subcuenta_tercero`. At level 8 a sale gives
    // 47300001 and a purchase 47510001.
    const int n = static_cast<int>(std::trunc(a_doble(nivel))) - static_cast<int>(prefijo.size()) - 1;
    if (n < 0)
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("La subcuenta de retenciones no cabe en el nivel %1").arg(nivel));
    return prefijo + QString(n, QLatin1Char('0')) + QLatin1Char('1');
}

namespace {

// The entry of a sales (`venta`) or purchase invoice: the party and its withholding against sales
// or purchases, then a VAT row and a surcharge row per booked slot. A sale debits the client and credits the rest; a
// purchase the other way round.
Asiento asiento_factura(bool venta, const DocumentoEnlace& d, const TotalesEnlace& t,
                        const std::vector<TipoImpuesto>& tipos, const CuentasEnlace& c, int asien,
                        const std::optional<DatosTercero>& tercero, const VarianteEnlace& v) {
    Asiento a;
    const QString n = texto(d.Numero);
    QString concepto, doc, concepto_contra;
    if (venta) {
        concepto = QStringLiteral("Mi Factura n. ") + n;
        doc = QStringLiteral("F.") + n;
        concepto_contra = v.concepto_ventas + n;
    } else {
        // A purchase without the supplier's number falls back to its own, so the text and the
        // document column are not left blank. A long reference is cut to 10 characters in the
        // document column only; the text keeps it whole.
        QString referencia = texto(d.SuFactura);
        if (referencia.isEmpty()) referencia = n;
        concepto = v.compras_su_factura ? QStringLiteral("Su Factura N. ") + referencia : QStringLiteral("Entrada n. ") + n;
        doc = v.compras_su_factura ? referencia.left(10) : QStringLiteral("E.") + n;
        concepto_contra = concepto;
    }
    // A purchase's surcharge row speaks of the entry of goods whatever the link.
    const QString concepto_re = venta ? concepto : QStringLiteral("Entrada n. ") + n;
    const QString doc_re = venta ? doc : QStringLiteral("E.") + n;
    const QString contra = venta ? c.Ventas : c.Compras;
    const QString tercera = subcuenta_tercero(venta ? c.Clientes : c.Proveedores, d.Tercero, c.Nivel);
    const QString rotulo = venta ? QStringLiteral("IVA REPERCUTIDO AL ") : QStringLiteral("IVA SOPORTADO AL ");
    // The party's side of an amount, and the other side.
    auto lado_tercero = [&](FilaDbf& f, double importe) {
        if (venta)
            importes(f, pesetas(importe), 0, importe, 0);
        else
            importes(f, 0, pesetas(importe), 0, importe);
    };
    // The euros are a separate argument because a sale's VAT row may show them rounded to cents
    // while its pesetas still come from the unrounded amount.
    auto otro_lado = [&](FilaDbf& f, double importe, double euros) {
        if (venta)
            importes(f, 0, pesetas(importe), 0, euros);
        else
            importes(f, pesetas(importe), 0, euros, 0);
    };

    // The party's row comes first and the later rows name the party as their counterpart. Amounts
    // keep their sign, so a negative total stays on the same side as a negative figure.
    FilaDbf f = fila_documento(asien, d.Fecha, tercera, contra, concepto, doc);
    lado_tercero(f, t.Total);
    a.diario.push_back(f);
    a.subcuentas.push_back(fila_subcuenta_tercero(tercera, tercero));
    // The party's side less the other side, in euros and in pesetas.
    double resto = t.Total;
    // Kept apart from `resto` because every amount is rounded to pesetas by itself: an entry can
    // balance in euros and still be off in pesetas.
    double descuadre = pesetas(t.Total);
    auto descuenta = [&](double importe) {
        resto -= importe;
        descuadre -= pesetas(importe);
    };
    // The withholding stands on the party's side: the total is net of it, and without this row
    // the entry would not balance.
    if (t.Retencion != 0) {
        const QString ret = subcuenta_retencion(venta, c.Nivel);
        f = fila_documento(asien, d.Fecha, ret, tercera, concepto, doc);
        lado_tercero(f, t.Retencion);
        a.diario.push_back(f);
        a.subcuentas.push_back(fila_subcuenta_fija(ret, QStringLiteral("RETENCIONES")));
        // Negative because this row adds to the party's side. With base 100, VAT 21, carriage 5
        // and 15 withheld the total is 111: 111 + 15 - 100 - 5 - 21 = 0.
        descuenta(-t.Retencion);
    }

    // Written even when the base is 0, so the last row of the entry is on the side opposite the
    // party, which the correction at the end relies on.
    f = fila_documento(asien, d.Fecha, contra, tercera, concepto_contra, doc);
    otro_lado(f, t.Base, t.Base);
    a.diario.push_back(f);
    a.subcuentas.push_back(fila_subcuenta_fija(contra, venta ? QStringLiteral("VENTAS") : QStringLiteral("COMPRAS")));
    descuenta(t.Base);
    // Carriage and expenses carry no VAT: with the sales or purchases, on a row of their own.
    if (t.Otros != 0) {
        // No second sub-account row: the one added with the base covers this account.
        f = fila_documento(asien, d.Fecha, contra, tercera, concepto_contra, doc);
        otro_lado(f, t.Otros, t.Otros);
        a.diario.push_back(f);
        descuenta(t.Otros);
    }

    for (const Reserva& r : reservas(t, tipos)) {
        const TipoImpuesto& ti = *r.tipo;
        const TramoEnlace& s = r.tramo;
        const bool con_recargo = s.cuota_re != 0;
        const QString titulo = rotulo + texto(ti.IVA) + QStringLiteral(" %");
        // A slot with a surcharge gets its VAT row even if the VAT amount is 0; a slot with
        // neither amount gets no row.
        if (s.cuota != 0 || con_recargo) {
            const QString iva =
                subcuenta_impuesto(venta ? c.IvaRepercutido : c.IvaSoportado, ti, con_recargo, c.Nivel);
            f = fila_documento(asien, d.Fecha, iva, tercera, concepto, doc);
            otro_lado(f, s.cuota, venta && v.iva_ventas_en_centimos ? redondea(s.cuota, 2) : s.cuota);
            // The rates written are those of the matched tax type, not the slot's own; they agree
            // only in single precision.
            impuesto(f, d.Numero, pesetas(s.base), ti.IVA, con_recargo ? ti.Recargo : 0, s.base);
            a.diario.push_back(f);
            if (v.subcuentas_iva) a.subcuentas.push_back(fila_subcuenta_fija(iva, titulo));
            descuenta(s.cuota);
        }
        if (con_recargo) {
            // The account is built from the type's code, not its rate. The row leaves IVA at 0 and
            // puts the rate in RECEQUIV, over the surcharge's own base.
            const QString re = subcuenta_tercero(c.Recargo, ti.Codigo, c.Nivel);
            f = fila_documento(asien, d.Fecha, re, tercera, concepto_re, doc_re);
            otro_lado(f, s.cuota_re, s.cuota_re);
            impuesto(f, d.Numero, pesetas(s.base_re), 0, ti.Recargo, s.base_re);
            a.diario.push_back(f);
            if (v.subcuentas_iva) a.subcuentas.push_back(fila_subcuenta_fija(re, titulo));
            descuenta(s.cuota_re);
        }
    }
    // Only sales of a link that does not correct the last row end in a beep, with the rows left as
    // they are. Purchases take the other branch whatever the link.
    if (venta && !v.descuadre_ultima_fila) {
        // Only a remainder that shows in cents: sums of doubles rarely end at exactly 0.
        a.pitido = std::fabs(resto) >= 0.005;
    } else if (descuadre != 0) {
        // The last row takes up the difference in pesetas; its euros follow them.
        FilaDbf& u = a.diario.back();
        const QString pta = venta ? QStringLiteral("PTAHABER") : QStringLiteral("PTADEBE");
        // At 166.386 and no decimals, a total of 4.84 is 805 while base 4 and VAT 0.84 are 666 +
        // 140 = 806. The difference is -1, so the last row drops to 139 and its euros become 139 /
        // 166.386, about 0.8354.
        const double pts = u.valor(pta).toDouble() + descuadre;
        u.fija(pta, pts);
        u.fija(venta ? QStringLiteral("EUROHABER") : QStringLiteral("EURODEBE"), euros_de_pesetas(pts));
    }
    return a;
}

}  // namespace

Asiento asiento_venta(const DocumentoEnlace& d, const TotalesEnlace& t, const std::vector<TipoImpuesto>& tipos,
                      const CuentasEnlace& c, int asien, const std::optional<DatosTercero>& cliente,
                      const VarianteEnlace& v) {
    return asiento_factura(true, d, t, tipos, c, asien, cliente, v);
}

// Does not set `pitido`: a purchase that is off in pesetas has its last debit corrected under both
// links.
Asiento asiento_compra(const DocumentoEnlace& d, const TotalesEnlace& t, const std::vector<TipoImpuesto>& tipos,
                       const CuentasEnlace& c, int asien, const std::optional<DatosTercero>& proveedor,
                       const VarianteEnlace& v) {
    return asiento_factura(false, d, t, tipos, c, asien, proveedor, v);
}

Asiento asiento_cobro_pago(bool recibo, const DocumentoEnlace& d, const CuentasEnlace& c, int asien,
                           const std::optional<DatosTercero>& tercero) {
    // Checked first because a null would convert to 0 and produce an entry with no amount.
    if (d.Importe.isNull()) throw ErrorTarnex(94, QStringLiteral("Uso no válido de Null"));
    Asiento a;
    const QString n = texto(d.Numero);
    const double importe = d.Importe.toDouble();
    const double pts = pesetas(importe);
    const QString parte = subcuenta_tercero(recibo ? c.Clientes : c.Proveedores, d.Tercero, c.Nivel);
    QString tesoreria = c.Tesoreria;
    if (recibo) {
        // A receipt may name its own treasury sub-account in its clauses.
        const QString clausulas = texto(d.Clausulas);
        QString propia = clausulas;
        while (propia.startsWith(QLatin1Char(' '))) propia.remove(0, 1);
        // Leading blanks are dropped before use, so clauses made only of blanks leave the window's
        // treasury account in place. Any other text is taken whole as the account, with no check
        // of its form.
        if (!clausulas.isEmpty() && clausulas != QLatin1String(" ") && !propia.isEmpty()) tesoreria = propia;
    }
    const QString concepto = (recibo ? QStringLiteral("Mi Recibo n. ") : QStringLiteral("Mi Pago n. ")) + n;
    const QString doc = (recibo ? QStringLiteral("R.") : QStringLiteral("P.")) + n;

    // Starts from the plain journal row, so the invoice and tax columns are not set on receipts
    // and payments.
    FilaDbf f = fila_diario(asien, d.Fecha, parte, tesoreria, concepto);
    f.fija(QStringLiteral("DOCUMENTO"), doc);
    f.fija(QStringLiteral("MONEDAUSO"), QStringLiteral("2"));
    if (recibo)
        importes(f, 0, pts, 0, importe);
    else
        importes(f, pts, 0, importe, 0);
    a.diario.push_back(f);
    a.subcuentas.push_back(fila_subcuenta_tercero(parte, tercero));

    // The same two amounts with sides and accounts swapped, so the entry balances in both
    // currencies and needs no correction.
    f = fila_diario(asien, d.Fecha, tesoreria, parte, concepto);
    f.fija(QStringLiteral("DOCUMENTO"), doc);
    f.fija(QStringLiteral("MONEDAUSO"), QStringLiteral("2"));
    if (recibo)
        importes(f, pts, 0, importe, 0);
    else
        importes(f, 0, pts, 0, importe);
    a.diario.push_back(f);
    // Only a payment adds a row for the treasury account; a receipt adds none, even when the
    // account came from its clauses.
    if (!recibo) a.subcuentas.push_back(fila_subcuenta_fija(tesoreria, QStringLiteral("TESORERIA")));
    return a;
}

}  // namespace tarnex

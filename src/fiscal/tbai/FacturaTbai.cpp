/*
 * Gathers from the database what a TicketBAI message says about one sales document.
 * carga_factura_tbai reads header, company, customer, rectified invoice and lines in turn, and
 * throws if the document is missing or not issued. The lines also yield a map from surcharge rate
 * to VAT rate, which desglose_de_totales needs to pair the separate VAT and surcharge slots of the
 * totals engine. For a rectifying invoice the signs are turned at the end, once all amounts are in
 * place.
 */
#include "fiscal/tbai/FacturaTbai.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "documents/totales/CalculoTotales.h"
#include "schema/CuadernoSepa.h"

#include <map>

namespace tarnex {

namespace {

// Shared by all the refusals below; the text tells them apart.
const long ErrorDocumento = 31002;

// A column that the table lacks gives an empty value, which then reads as 0, false or an empty
// text, so document kinds with different columns can share the same loading code.
QVariant campo(const Recordset& rs, const QString& nombre) {
    return rs.posicion_campo(nombre) >= 0 ? rs.valor(nombre) : QVariant();
}

QString texto(const Recordset& rs, const QString& nombre) {
    return campo(rs, nombre).toString().trimmed();
}

// Returns the recordset standing on the document's row, never an empty one. The table name depends
// on the kind and cannot be a query parameter, so it is checked for existence and quoted.
std::unique_ptr<Recordset> cabecera(BaseDatos& bd, const QString& tipo, qint32 numero) {
    const QString tabla = QStringLiteral("Cabecera ") + tipo;
    if (!bd.existe_tabla(tabla))
        throw ErrorTarnex(ErrorDocumento, QStringLiteral("No existe la tabla ") + tabla);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Numero = ?")
                                   .arg(cita_identificador(tabla)),
                               TipoRecordset::Dinamico, {numero});
    if (rs->Eof())
        throw ErrorTarnex(ErrorDocumento,
                          QStringLiteral("No existe el documento ") + QString::number(numero));
    return rs;
}

// Rates are compared in single precision: a 5.2 that has passed through a float is 5.1999998 as a
// double and would not equal 5.2.
bool mismo_tipo(double a, double b) {
    return static_cast<float>(a) == static_cast<float>(b);
}

// The breakdown, the amount outside VAT, the total and the withholding as the totals engine gives
// them for the document, so that the message says what the printed invoice says: its rounding,
// its prompt-payment discount, its withholding or SIGAUS levy. A VAT slot whose lines carry a
// surcharge only in part is split in two details, each with its own base and tax.
void desglose_de_totales(FacturaTbai& f, const TotalesDocumento& t, const std::map<double, double>& iva_de_re) {
    const EstadoPrograma& e = estado();
    const int dtd = e.DecTotalDocumento;
    double bases = 0;
    // The engine's slots run from 1 to 5, hence six places with the first unused. A surcharge slot
    // is used up by the first VAT slot it matches, so its tax is not declared twice.
    std::vector<bool> re_usado(6, false);
    for (int i = 1; i <= 5 && !mismo_tipo(t.TiposIVA[i], MarcaTipoVacio); ++i) {
        // Added up unrounded, because it is later subtracted from the unrounded net sum.
        bases += t.BasesIVA[i];
        double base = redondea(t.BasesIVA[i], dtd);
        double cuota = redondea(t.CuotasIVA[i], dtd);
        std::vector<TipoDesgloseTbai> partes;
        // Looks for surcharge slots that belong to this VAT rate. With a 21 % base of 1000 and a
        // 5.2 % surcharge on 400 of it, the part is base 400, tax 84, surcharge 20.80.
        for (int j = 1; j <= 5 && t.TiposRE[j] != 0; ++j) {
            const auto it = iva_de_re.find(t.TiposRE[j]);
            if (re_usado[static_cast<std::size_t>(j)] || it == iva_de_re.end() || !mismo_tipo(it->second, t.TiposIVA[i]))
                continue;
            re_usado[static_cast<std::size_t>(j)] = true;
            TipoDesgloseTbai p;
            p.tipo_iva = t.TiposIVA[i];
            p.tipo_re = t.TiposRE[j];
            p.base = redondea(t.BasesRE[j], dtd);
            p.cuota = redondea(p.base * p.tipo_iva / 100, dtd);
            p.cuota_re = redondea(t.CuotasRE[j], dtd);
            partes.push_back(p);
        }
        // What the parts leave is the share without surcharge: in that example, base 600 and tax
        // 126.
        for (const TipoDesgloseTbai& p : partes) {
            base = redondea(base - p.base, dtd);
            cuota = redondea(cuota - p.cuota, dtd);
        }
        // A slot without surcharge always gives one detail, even with a zero base. Otherwise a
        // remainder is added just when some base is left.
        if (partes.empty() || base != 0) {
            TipoDesgloseTbai p;
            p.tipo_iva = t.TiposIVA[i];
            p.base = base;
            p.cuota = cuota;
            // Recomputing tax from the part's base can differ by a cent from the engine's. If the
            // slot says 21.01 and the part 21.00, the 0.01 left goes to the last part, so the sum
            // still matches.
            partes.push_back(p);
        } else {
            // All of the slot carries a surcharge: the slot's tax stands whole.
            partes.back().cuota = redondea(partes.back().cuota + cuota, dtd);
        }
        f.desglose.insert(f.desglose.end(), partes.begin(), partes.end());
    }
    // A surcharge whose VAT rate has no slot stays in the total, outside the breakdown.
    double re_suelto = 0;
    for (int j = 1; j <= 5 && t.TiposRE[j] != 0; ++j)
        if (!re_usado[static_cast<std::size_t>(j)]) re_suelto += redondea(t.CuotasRE[j], dtd);

    // Lines without VAT, expenses and carriage, and the SIGAUS levy, are outside VAT.
    const double sin_iva = redondea(t.SumaNeto - bases, dtd);
    double levy = 0;
    // RetencionCabecera has two meanings: with Sigaus it is an amount, added outside VAT;
    // otherwise it is a percentage of the net sum, so 15 on 1000 withholds 150.
    if (t.Sigaus) {
        levy = redondea(t.RetencionCabecera, dtd);
        f.retencion = 0;
    } else {
        f.retencion = por_formato(por_formato(t.RetencionCabecera, formato::Descuento) * t.SumaNeto / 100,
                                  e.MonedaPrincipal);
    }
    f.no_sujeto = redondea(sin_iva + t.ImporteGastos + t.ImportePortes + levy + re_suelto, 2);
    // The invoice's total before withholding.
    f.total = redondea(t.Total + f.retencion, 2);
}

// A sales rectifying invoice keeps the amounts of the lines it rectifies, and the books count it
// as a reduction (its receipts are negative, form 347 subtracts it): declared by differences, each
// amount goes with the opposite sign, or the message would tell the agency that sales grew.
void invierte_signo(FacturaTbai& f) {
    // Zero is handled apart because negating it gives -0.0, which can be printed as "-0".
    auto inv = [](double& v) { v = v == 0 ? 0.0 : -v; };
    // The price keeps its sign, so quantity times price still agrees with the total: 2 x 50 with
    // 121 in total becomes -2 x 50 with -121. A line that was already negative turns positive.
    for (LineaTbai& l : f.lineas) {
        inv(l.cantidad);
        inv(l.descuento);
        inv(l.total);
    }
    for (TipoDesgloseTbai& t : f.desglose) {
        inv(t.base);
        inv(t.cuota);
        inv(t.cuota_re);
    }
    inv(f.no_sujeto);
    inv(f.total);
    inv(f.retencion);
}

}  // namespace

// Loads the document by its internal number; series and issued number are read from its header.
// Throws ErrorTarnex if a required record is missing, so a returned invoice has at least its
// series and issuer data read.
FacturaTbai carga_factura_tbai(BaseDatos& bd, const QString& tipo, qint32 numero) {
    FacturaTbai f;
    f.tipo = tipo;
    f.numero = numero;
    f.simplificada = tipo == QLatin1String("Tickets de Venta");
    auto cab = cabecera(bd, tipo, numero);
    f.serie = texto(*cab, QStringLiteral("SerieE"));
    // The series is what marks a document as issued; without it there is no number to declare.
    if (f.serie.isEmpty())
        throw ErrorTarnex(ErrorDocumento, QStringLiteral("El documento ") + QString::number(numero) +
                                              QStringLiteral(" no está emitido"));
    f.numero_emitido = QString::number(campo(*cab, QStringLiteral("NumeroE")).toLongLong());
    f.fecha = campo(*cab, QStringLiteral("Fecha")).toDate();
    // The time is that of this call, not one stored with the document, so loading it twice gives
    // different times.
    f.hora = hora_actual();
    f.inversion_sujeto_pasivo = campo(*cab, QStringLiteral("InversionSujetoPasivo")).toBool();

    auto emp = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Datos Empresa]"));
    if (emp->Eof())
        throw ErrorTarnex(ErrorDocumento, QStringLiteral("Faltan los datos de la empresa"));
    f.emisor_nif = texto(*emp, QStringLiteral("NIF")).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    f.emisor_nombre = texto(*emp, QStringLiteral("Razon Social"));
    // For a natural person the name is put together as surnames and then first name; if all three
    // are blank, the company name stays.
    if (LeerConfiguracion(QStringLiteral("face"), QStringLiteral("Persona"), QString()) ==
        QLatin1String("Fisica")) {
        const QString n = (texto(*emp, QStringLiteral("1apellido")) + QLatin1Char(' ') +
                           texto(*emp, QStringLiteral("2apellido")) + QLatin1Char(' ') +
                           texto(*emp, QStringLiteral("NombreF")))
                              .simplified();
        if (!n.isEmpty()) f.emisor_nombre = n;
    }

    const qint32 cliente = campo(*cab, QStringLiteral("Cliente")).toInt();
    // Simplified invoices carry no recipient. For the others it is set if the customer exists and
    // has a tax number; otherwise the field is left as it was.
    if (!f.simplificada && bd.existe_tabla(QStringLiteral("Clientes"))) {
        auto cli = bd.OpenRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Codigo = ?"),
                                    TipoRecordset::Dinamico, {cliente});
        if (!cli->Eof()) {
            DestinatarioTbai d;
            d.nif = texto(*cli, QStringLiteral("NIF")).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
            const QString pais = texto(*cli, QStringLiteral("PaisAlfa2")).toUpper();
            d.pais = pais.isEmpty() ? QStringLiteral("ES") : pais;
            // Name and address come from the document, so they are those it was made out to; the
            // customer record gives tax number and country, and the name if the document has none.
            d.nombre = texto(*cab, QStringLiteral("Razon Social"));
            if (d.nombre.isEmpty()) d.nombre = texto(*cli, QStringLiteral("Razon Social"));
            const QVariant cp = campo(*cab, QStringLiteral("Codigo Postal"));
            // A null or zero postcode is left empty instead of being given as "0".
            d.codigo_postal = cp.isNull() || cp.toInt() == 0 ? QString() : cp.toString();
            d.direccion = texto(*cab, QStringLiteral("Domicilio"));
            if (!d.nif.isEmpty()) f.destinatario = d;
        }
    }

    if (tipo == QLatin1String("Facturas Rectificativas de Venta")) {
        const qint32 original = campo(*cab, QStringLiteral("facOriginal")).toInt();
        auto o = bd.OpenRecordset(
            QStringLiteral("SELECT SerieE, NumeroE, Fecha FROM [Cabecera Facturas de Venta] "
                           "WHERE Numero = ?"),
            TipoRecordset::Dinamico, {original});
        // The original is looked up by internal number among the sales invoices, and must be
        // issued, since the message quotes its series and number.
        if (o->Eof() || o->valor(0).toString().trimmed().isEmpty())
            throw ErrorTarnex(ErrorDocumento,
                              QStringLiteral("La factura rectificada ") + QString::number(original) +
                                  QStringLiteral(" no existe o no está emitida"));
        f.rectificada = FacturaOriginalTbai{o->valor(0).toString().trimmed(),
                                            QString::number(o->valor(1).toLongLong()),
                                            o->valor(2).toDate()};
    }

    // The lines as the message lists them; which VAT rate each surcharge rate goes with.
    std::map<double, double> iva_de_re;
    auto lin = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Numero = ? ORDER BY Linea")
                                    .arg(cita_identificador(QStringLiteral("Lineas ") + tipo)),
                                TipoRecordset::Dinamico, {numero});
    for (; !lin->Eof(); lin->MoveNext()) {
        LineaTbai l;
        l.descripcion = texto(*lin, QStringLiteral("Descripcion"));
        if (l.descripcion.isEmpty()) l.descripcion = texto(*lin, QStringLiteral("Articulo"));
        l.cantidad = redondea(campo(*lin, QStringLiteral("Cantidad")).toDouble(), 6);
        l.precio = redondea(campo(*lin, QStringLiteral("Precio")).toDouble(), 6);
        // The percentage is first brought to the discount format, so the line is worked out with
        // the rounded figure.
        const double dto = por_formato(campo(*lin, QStringLiteral("Descuento")).toDouble(), formato::Descuento);
        const double iva = campo(*lin, QStringLiteral("IVA")).toDouble();
        const double re = campo(*lin, QStringLiteral("RE")).toDouble();
        // The first line with a given surcharge rate fixes its VAT rate; later ones do not change
        // it. Lines without VAT are left out of the pairing.
        if (re != 0 && iva != MarcaTipoVacio) iva_de_re.try_emplace(re, iva);
        const double sin_iva = iva == MarcaTipoVacio ? 0 : iva;
        const double bruto = l.cantidad * l.precio;
        const double importe = bruto * (1 - dto / 100);
        // The discount is an amount, not a percentage. For 3 x 10 less 10 %: gross 30, net 27,
        // discount 3; with 21 % VAT and 5.2 % surcharge the total is 27 x 1.262 = 34.07.
        l.descuento = redondea(bruto - importe, 8);
        l.total = redondea(importe * (1 + (sin_iva + re) / 100), 2);
        // Skips just the lines with neither quantity, price nor text. A line of text alone stays,
        // with zero amounts.
        if (l.cantidad == 0 && l.precio == 0 && l.descripcion.isEmpty()) continue;
        f.lineas.push_back(l);
    }
    lin.reset();
    desglose_de_totales(f, calcula_totales_documento(numero, tipo), iva_de_re);
    // Has to follow the breakdown, whose figures it turns along with the lines, and to run once: a
    // second pass would undo it.
    if (f.rectificada) invierte_signo(f);

    // Line breaks and repeated blanks in the remarks become single spaces. Without remarks, series
    // A and number 15 give "Factura A-15".
    const QString obs = texto(*cab, QStringLiteral("Observaciones")).simplified();
    f.descripcion = !obs.isEmpty() ? obs
                                   : (f.simplificada ? QStringLiteral("Ticket ") : QStringLiteral("Factura ")) +
                                         f.serie + QLatin1Char('-') + f.numero_emitido;
    if (bd.existe_tabla(QStringLiteral("tbai"))) {
        const QVariant clave = bd.valor_consulta(
            QStringLiteral("SELECT ClaveRegimenIvaOpTrascendencia FROM tbai LIMIT 1"));
        // A blank or missing setting leaves the regime key that FacturaTbai starts with.
        if (!clave.toString().trimmed().isEmpty()) f.clave_regimen = clave.toString().trimmed();
    }
    return f;
}

}  // namespace tarnex

/*
 * Turns the name of a footer item into its text and lengthens the footer when the tax breakdown
 * has more rates than the format has rows. texto_campo_pie asks the totals, the receipts, the
 * parties and last the header's own columns: nullopt passes the name on, while an engaged but
 * empty text ends the search. The totals are read from the breakdown that ctx.cache gives for the
 * document's number and file. elementos_pie and por_tipo are tied by the item names: the first
 * makes up names that the second must be able to parse. Blanking zeros is a separate step,
 * texto_impreso_pie, applied to a finished text.
 */
#include "printing/valores/CamposPie.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/text/ImporteLetra.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/RepartoVencimientos.h"
#include "documents/totales/TotalesNombrados.h"
#include "printing/valores/CamposCabecera.h"
#include "printing/valores/ConsultasImpresion.h"
#include "printing/valores/RutinasImpresion.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace tarnex::impresion {

namespace {

// DosDecimales prints with two decimals whatever the document's currency; TalCual takes the text
// as the totals engine writes it.
enum class Forma { DosDecimales, TalCual };

// One row of the table of plain totals: where the figure comes from, how it is written, and the
// sample that a test print shows in its place.
struct Total {
    QString nombre;   // as the totals engine names it
    Forma forma;
    QString prueba;
};

// The key is the name in the format and the first member the engine's, and they can differ:
// "Importe Dto. PP." loses its final dot, "Total IVA" asks for "Importe IVA", and "Suma Mano de
// Obra" shares the figure of "Suma Trabajos".
const QHash<QString, Total>& totales() {
    static const QHash<QString, Total> m = {
        {"Suma Trabajos", {"Suma Trabajos", Forma::DosDecimales, "999,99"}},
        {"Suma Mano de Obra", {"Suma Trabajos", Forma::DosDecimales, "999,99"}},
        {"Suma Materiales", {"Suma Materiales", Forma::DosDecimales, "999,99"}},
        {"Suma Bruto", {"Suma Bruto", Forma::DosDecimales, "999,99"}},
        {"Dtos. Lineales", {"Dtos. Lineales", Forma::TalCual, "999,99"}},
        {"Bruto menos Dto.Lin.", {"Bruto menos Dto.Lin.", Forma::TalCual, "999,99"}},
        {"Importe Dto. PP.", {"Importe Dto. PP", Forma::TalCual, "999,99"}},
        {"Suma Neto", {"Suma Neto", Forma::DosDecimales, "999,99"}},
        {"Total IVA", {"Importe IVA", Forma::TalCual, "999,99"}},
        {"Total RE", {"Importe RE", Forma::TalCual, "99,99"}},
        {"Gastos", {"Gastos", Forma::TalCual, "99,99"}},
        {"Portes", {"Portes", Forma::TalCual, "99,99"}},
        {"Total", {"Total", Forma::TalCual, "999,99"}},
        {"Total Base Imponible", {"Base Imponible", Forma::DosDecimales, "999,99"}},
        {"Total No Sujeto", {"Importe No Sujeto", Forma::DosDecimales, "999,99"}},
        {"Dto. PP. Calculado", {"Dto. PP. Calculado", Forma::TalCual, "99,99"}},
    };
    return m;
}

// A null currency becomes 0, which is neither of the two currency kinds; moneda_documento replaces
// it by the main currency.
int tipo_moneda(const QVariant& moneda) {
    return moneda.isNull() ? 0 : moneda.toInt();
}

// The per-rate names: "Base Imponible 3" is the base of the breakdown's third entry.
const QRegularExpression& nombre_por_tipo() {
    // Anchored at both ends, and the number runs from 1 to 99 without a leading zero. "IVA 0" and
    // "IVA 100" therefore do not match, and n - 1 is never negative where it is used as an index.
    static const QRegularExpression re(
        QStringLiteral("^(Base Imponible|IVA|Importe IVA|RE|Importe RE) ([1-9][0-9]?)$"));
    return re;
}

// The rates of the footer are the breakdown's entries in order, each with the surcharge of its
// own lines; a slot the document does not fill prints nothing.
std::optional<QString> por_tipo(ContextoDocumento& ctx, const QString& campo) {
    const auto m = nombre_por_tipo().match(campo);
    // Not a per-rate name, so the caller goes on looking; from here on the name is answered, if
    // only with an empty text.
    if (!m.hasMatch()) return std::nullopt;
    const QString clase = m.captured(1);
    const int n = m.captured(2).toInt();
    if (ctx.prueba) {
        if (clase == QStringLiteral("IVA") || clase == QStringLiteral("RE")) return QStringLiteral("99");
        if (clase == QStringLiteral("Importe RE")) return QStringLiteral("99,99");
        return QStringLiteral("999,99");
    }
    if (!ctx.encontrado()) return QString();
    const TotalesDocumento* t = ctx.cache.totales(ctx.numero, ctx.fichero);
    // Entries count from 1 in the names and from 0 in the vector: "Importe IVA 2" reads tramos[1]
    // and prints nothing when the document has a single rate. The size is checked before the index
    // is used.
    if (!t || n > t->tramos.size()) return QString();
    const TramoImpuesto& tramo = t->tramos[static_cast<std::size_t>(n - 1)];
    const int moneda = tipo_moneda(ctx.cab(QStringLiteral("Moneda")));
    if (clase == QStringLiteral("Base Imponible")) return formatea(tramo.base_impresa, moneda);
    if (clase == QStringLiteral("Importe IVA")) return formatea(tramo.cuota_iva, moneda);
    if (clase == QStringLiteral("IVA")) return formatea(tramo.tipo_iva);
    // A rate whose lines carry no surcharge leaves both surcharge columns blank.
    if (tramo.tipo_re == 0) return QString();
    if (clase == QStringLiteral("Importe RE")) return formatea(tramo.cuota_re, moneda);
    return formatea(Redondear(tramo.tipo_re, estado().DecTotalDocumento), std::nullopt, 0, false);
}

// A named total of the document's breakdown, in the document's own currency as every figure of
// its paper; nothing when the breakdown cannot be computed.
std::optional<Importe> importe_total(ContextoDocumento& ctx, const QString& nombre) {
    const TotalesDocumento* t = ctx.cache.totales(ctx.numero, ctx.fichero);
    if (!t) return std::nullopt;
    return importe_nombrado_documento(*t, nombre);
}

// The format kind of the document's currency (1 or 2; the main one when the header has none).
int moneda_documento(ContextoDocumento& ctx) {
    const int m = ctx.encontrado() ? tipo_moneda(ctx.cab(QStringLiteral("Moneda"))) : 0;
    return moneda_o_principal(m);
}

// The fixed table goes first, then the per-rate names, then the names that need handling of their
// own. In each branch the sample of the test print is returned before the document is read, except
// for the withheld amount, whose sample still passes a setting.
std::optional<QString> texto_totales(ContextoDocumento& ctx, const QString& campo) {
    const EstadoPrograma& e = estado();
    if (auto it = totales().constFind(campo); it != totales().cend()) {
        if (ctx.prueba) return it->prueba;
        const TotalesDocumento* t = ctx.cache.totales(ctx.numero, ctx.fichero);
        // An empty text rather than nullopt: the name is known, and a header column of the same
        // name must not stand in for a total that could not be computed.
        if (!t) return QString();
        if (it->forma == Forma::TalCual) return total_nombrado_documento(*t, it->nombre, true);
        return con_decimales(importe_nombrado_documento(*t, it->nombre), 2);
    }
    if (auto t = por_tipo(ctx, campo)) return t;
    if (campo == QStringLiteral("% Dto. PP.") || campo == QStringLiteral("Abs. % Dto. PP.")) {
        if (ctx.prueba) return QStringLiteral("99,99");
        if (!ctx.encontrado()) return QString();
        double v = ctx.cab(QStringLiteral("Descuento PP")).toDouble();
        // Only the "Abs." name drops the sign: a stored -3 prints as 3 there and keeps its minus
        // under "% Dto. PP.".
        if (campo.startsWith(QStringLiteral("Abs."))) v = std::abs(v);
        return formatea(v, formato::Descuento);
    }
    if (campo == QStringLiteral("Abs. Importe Dto. PP.")) {
        if (ctx.prueba) return QStringLiteral("999,99");
        const std::optional<Importe> v = importe_total(ctx, QStringLiteral("Importe Dto. PP"));
        return v ? formatea(v->abs(), moneda_documento(ctx)) : QString();
    }
    if (campo == QStringLiteral("Total Euros")) {
        if (ctx.prueba) return QStringLiteral("999999");
        const TotalesDocumento* totales = ctx.cache.totales(ctx.numero, ctx.fichero);
        // Both the breakdown and a positive rate are required, also for a document in pesetas,
        // whose euro figure comes from the breakdown restated in euros and not from a conversion
        // of its final total.
        if (!totales || !(e.RelacionMonedas > 0)) return QString();
        // The total in the other currency than the document's: in euros the one the books and
        // fiscal files state; in pesetas a conversion, shown as such. Both exact: at the rate
        // in single precision 600.000,02 € printed 99.831.604 pts for 99.831.603.
        if (moneda_documento(ctx) == formato::Pesetas)
            return formatea(total_documento_mostrado(totales_en_euros(*totales)), formato::Euros);
        return formatea(importe_en_moneda(total_documento_mostrado(*totales), formato::Euros, formato::Pesetas),
                        formato::Pesetas);
    }
    if (campo == formatos::SimboloMoneda) {
        if (ctx.prueba) return QStringLiteral("€");
        return simbolo_moneda(moneda_documento(ctx));
    }
    if (campo == QStringLiteral("% IRPF") || campo == QStringLiteral("Retencion") ||
        campo == QStringLiteral("% Retencion")) {
        if (ctx.prueba) return QStringLiteral("99");
        // The column is checked first because a header may lack it; the three names print the same
        // percentage.
        if (!ctx.encontrado() || !ctx.cabecera->tiene(QStringLiteral("Retencion"))) return QString();
        return formatea(ctx.cab(QStringLiteral("Retencion")).toDouble(), formato::Descuento);
    }
    if (campo == QStringLiteral("Importe IRPF") || campo == QStringLiteral("Importe Retencion")) {
        QString t = QStringLiteral("99,99");
        if (!ctx.prueba) {
            // In the document's currency, as the breakdown withholds it.
            const std::optional<Importe> r = importe_total(ctx, QStringLiteral("Importe Retencion"));
            t = r ? formatea(*r, moneda_documento(ctx)) : QString();
        }
        // This comes after both ways of filling t, so the setting blanks the amount in test prints
        // too. The percentage names above do not look at it.
        if (GetSetting(QStringLiteral("Opciones"), QStringLiteral("Sigaus")) == QStringLiteral("Si"))
            t.clear();
        return t;
    }
    if (campo == QStringLiteral("Total Cantidad")) {
        if (ctx.prueba) return QStringLiteral("99");
        // Files without a quantity sum are turned away before a query is built for them.
        if (!tiene_suma_cantidades(ctx.fichero)) return QString();
        try {
            const QVariant s =
                ctx.bd().valor_consulta(sql_suma_cantidades(ctx.fichero), {ctx.numero});
            return formatea(s.toDouble(), formato::Cantidades);
        } catch (const std::exception&) {
            // A query that fails leaves this one field blank and the rest of the footer goes on
            // printing.
            return QString();
        }
    }
    return std::nullopt;
}

// Answers the payment method's name and the fields of up to six dues. A name ending in a higher
// ordinal, such as "Importe 7º Recibo", does not match and is passed on.
std::optional<QString> texto_recibos(ContextoDocumento& ctx, const QString& campo) {
    static const QRegularExpression re(
        QStringLiteral("^(Numero|Importe|Importe Letra|Vencimiento) ([1-6])º Recibo$"));
    if (campo == QStringLiteral("Nombre Forma de Pago")) {
        if (ctx.prueba)
            return ctx.cache.marcador(QStringLiteral("Formas de Pago"), QStringLiteral("Nombre"));
        return ctx.cache.descripcion(QStringLiteral("Formas de Pago"),
                                     formatea(ctx.cab(QStringLiteral("Forma de Pago"))),
                                     QStringLiteral("Nombre"));
    }
    const auto m = re.match(campo);
    if (!m.hasMatch()) return std::nullopt;
    const QString clase = m.captured(1);
    const int n = m.captured(2).toInt();
    if (ctx.prueba) {
        if (clase == QStringLiteral("Numero")) return n == 1 ? "9999" : "999,99";
        if (clase == QStringLiteral("Importe")) return QStringLiteral("999,99");
        if (clase == QStringLiteral("Importe Letra")) return QString(40, QLatin1Char('X'));
        return QStringLiteral("99-99-9999");
    }
    // Each document prints its own dues: a rectifying invoice may share its number with an
    // invoice, and both keep their receipts in one table.
    const bool rectificativa = ctx.fichero == documentos::RectificativasVenta;
    // The dues are looked up for sales invoices and rectifying sales invoices; for documents of
    // other files these names print empty.
    if (ctx.fichero != documentos::FacturasVenta && !rectificativa) return QString();
    try {
        // The name counts dues from 1 and the query from 0, so "Vencimiento 3º Recibo" asks for 2.
        // The flag picks between the two kinds of invoice that can share a number.
        auto rs = ctx.bd().OpenRecordset(sql_recibo_factura(rectificativa), TipoRecordset::Dinamico,
                                         {ctx.numero, n - 1});
        if (rs->Eof()) return QString();
        // Columns are read by position: 0 the receipt's number, 1 its amount, 2 its currency, 3
        // its due date. The column order of sql_recibo_factura cannot change without changing the
        // indexes here.
        const QVariant moneda = rs->valor(2);
        if (clase == QStringLiteral("Numero")) return formatea(rs->valor(0));
        // With the decimals of the TOTAL where the currency has fewer: the last due completes it.
        if (clase == QStringLiteral("Importe")) return formatea(rs->valor(1), formato_vencimiento(tipo_moneda(moneda)));
        if (clase == QStringLiteral("Importe Letra"))
            return importe_en_letra(rs->valor(1).toDouble(), static_cast<qint16>(moneda.toInt()));
        return formatea(rs->valor(3));
    } catch (const std::exception&) {
        return QString();
    }
}

std::optional<QString> texto_partes(ContextoDocumento& ctx, const QString& campo) {
    // Client, agent and company names are those of the header catalogue; the footer differs in
    // a client's postal code printed from a number, an empty zone, and the test print.
    static const QStringList de_empresa = {"Nombre Empresa", "Razon Social Empresa", "Actividad Empresa",
        "Domicilio Empresa", "Codigo Postal Empresa", "Poblacion Empresa", "Provincia Empresa",
        "Pais Empresa", "Telefono 1 Empresa", "Telefono 2 Empresa", "Fax Empresa",
        "E-Mail Empresa", "Web Empresa", "NIF Empresa", "Afiliacion Empresa",
        "Registro Mercantil Empresa", "Reg. Mercantil Empresa", "Registro Mercantil Empres",
        "Observaciones Empresa"};
    // Company fields are answered before ctx.prueba is looked at here. The shared result below is
    // dereferenced without a test, so a name added to the list must be one that
    // texto_campo_cabecera answers.
    if (de_empresa.contains(campo)) {
        if (campo == QStringLiteral("Codigo Postal Empresa"))
            return formatea_codigo_postal(a_largo(
                ctx.cache.texto_registro(QStringLiteral("Datos Empresa"), QStringLiteral("Codigo Postal"))));
        return texto_campo_cabecera(ctx, campo, Destino::Impresora)->texto;
    }
    // The blank in " Cliente" matters: it takes names such as "Fax Cliente" and leaves out a
    // column called just "Cliente", which prints further on as a header column.
    const bool cliente = campo.endsWith(QStringLiteral(" Cliente"));
    if (!cliente && campo != QStringLiteral("Nombre Representante")) return std::nullopt;
    auto t = texto_campo_cabecera(ctx, campo, Destino::Impresora);
    if (!t) return std::nullopt;
    // In a test print two client names keep their sample and the others are empty. Returning an
    // empty text, not nullopt, keeps the header columns from filling the gap with a row of X.
    if (ctx.prueba)
        return campo == QStringLiteral("Razon Social Cliente") ||
                       campo == QStringLiteral("CC Para Imprimir Cliente")
                   ? t->texto
                   : QString();
    if (campo == QStringLiteral("Zona Cliente")) {
        // The zone code itself is read here because t already holds the header's wording for the
        // zone, from which an absent code could not be told with certainty.
        const QString zona = ctx.cache.descripcion(QStringLiteral("Clientes"),
                                                   formatea(ctx.cab(QStringLiteral("Cliente"))),
                                                   QStringLiteral("Zona"));
        if (zona.isEmpty()) return QString();
    }
    return t->texto;
}

// The last group, so it returns a plain TextoCampo: a name that is not a column of the document's
// definition ends as an empty text.
TextoCampo texto_cabecera_pie(ContextoDocumento& ctx, const QString& campo) {
    if (campo == QStringLiteral("Tipo Portes")) {
        if (ctx.prueba || !ctx.encontrado() || !ctx.cabecera->tiene(campo)) return {};
        // "P" alone means paid; any other content of the column, an empty one included, prints
        // "DEBIDOS".
        return {ctx.cab(campo).toString() == QStringLiteral("P") ? "PAGADOS" : "DEBIDOS"};
    }
    if (campo == QStringLiteral("Numero")) {
        if (ctx.prueba) return {"99/99999"};
        if (!ctx.encontrado()) return {};
        return {numero_impreso(ctx.cab(campo).toLongLong())};
    }
    const DefCampo* col = ctx.definicion ? ctx.definicion->campo(campo) : nullptr;
    if (!col) return {};
    // The sample is as wide as the column: a width of 25 gives 25 X, which shows on a test print
    // whether the item has room for it.
    if (ctx.prueba) return {QString(tamano_definido(*col), QLatin1Char('X'))};
    if (!ctx.encontrado()) return {};
    // The second member marks a memo as long text; the samples above leave it unset.
    return {formatea(ctx.cab(campo)), col->Tipo == TipoCampo::Memo};
}

}  // namespace

QString con_decimales(const Importe& valor, int decimales) {
    // Rounded while still an Importe, so the double carries a figure already reduced to the
    // decimals asked for and the second rounding has nothing left to decide.
    return con_decimales(valor.redondeado(decimales).a_doble(), decimales);
}

QString con_decimales(double valor, int decimales) {
    const double r = Redondear(valor, decimales);
    // The digits are written without their sign, so that the grouping below counts digits only.
    QString t = QString::number(std::abs(r), 'f', decimales);
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    QString entero = punto >= 0 ? t.left(punto) : t;
    const QString dec = punto >= 0 ? t.mid(punto + 1) : QString();
    // Dots go in from the right, so the positions still to come are not shifted. For 1234567.891
    // with two decimals, "1234567" gets a dot at 4 and then at 1, giving "1.234.567,89"; "100"
    // starts at 0 and gets none.
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, QLatin1Char('.'));
    // The sign comes from the rounded value: -0.004 with two decimals prints "0,00" and not
    // "-0,00".
    QString s = (r < 0 ? QStringLiteral("-") : QString()) + entero;
    if (!dec.isEmpty()) s += QLatin1Char(',') + dec;
    return s;
}

QString texto_impreso_pie(const ContextoDocumento& ctx, const QString& campo, QString texto) {
    // The exception needs a real document: in a test print, or when the header was not found, a
    // zero under "Total" is blanked like the others.
    const bool total = campo == QLatin1String("Total") && !ctx.prueba && ctx.encontrado();
    if (!total && es_numero(texto.trimmed()) && a_doble(texto) == 0) texto.clear();
    return texto;
}

std::vector<formatos::ElementoFormato> elementos_pie(ContextoDocumento& ctx) {
    using formatos::Col;
    using formatos::ElementoFormato;
    std::vector<ElementoFormato> r = ctx.formato.banda(formatos::Banda::Pie);
    // A test print and a missing document have no breakdown to compare with, so the format's items
    // go out as they are.
    if (ctx.prueba || !ctx.encontrado()) return r;
    // The format's per-rate items by name and row.
    std::map<QString, std::map<int, const ElementoFormato*>> filas;
    int ultima = 0;
    for (const ElementoFormato& e : ctx.formato.banda(formatos::Banda::Pie)) {
        const auto m = nombre_por_tipo().match(e.texto(Col::Campo));
        if (!m.hasMatch()) continue;
        const int n = m.captured(2).toInt();
        // emplace keeps the first item when a format repeats the same name and row, so the later
        // one does not serve as a model.
        filas[m.captured(1)].emplace(n, &e);
        // The highest row over all the names, not one per name: the extra rows begin at the same
        // number for each column of the table.
        ultima = std::max(ultima, n);
    }
    // A format without per-rate items needs no extra rows, and the breakdown is not asked for.
    if (ultima == 0) return r;
    const TotalesDocumento* t = ctx.cache.totales(ctx.numero, ctx.fichero);
    // With no breakdown the count is 0 and the loop below adds nothing.
    const int entradas = t ? static_cast<int>(t->tramos.size()) : 0;
    for (const auto& [clase, por_fila] : filas) {
        const auto u = por_fila.find(ultima);
        // A name that stops short of the last row has no model there and is not continued. With
        // bases up to row 5 and surcharges up to row 3, only the bases get a row 6.
        if (u == por_fila.end()) continue;
        const ElementoFormato& modelo = *u->second;
        // The step from the row before to the last one, or a line of the item's font.
        double dx = 0, dy = alto_fila(modelo.numero(Col::Tamano));
        if (const auto a = por_fila.find(ultima - 1); a != por_fila.end()) {
            dx = modelo.numero(Col::Horizontal) - a->second->numero(Col::Horizontal);
            dy = modelo.numero(Col::Vertical) - a->second->numero(Col::Vertical);
        }
        // With rows 4 and 5 at heights 130 and 140 and seven entries, dy is 10 and rows 6 and 7 go
        // to 150 and 160. Offsets are taken from the model each time, so the step does not build
        // up an error.
        for (int n = ultima + 1; n <= entradas; ++n) {
            ElementoFormato e = modelo;
            // The new name must match nombre_por_tipo: "IVA 6" is what makes por_tipo read the
            // sixth entry.
            e.fija(Col::Campo, clase + QLatin1Char(' ') + QString::number(n));
            e.fija(Col::Horizontal, modelo.numero(Col::Horizontal) + (n - ultima) * dx);
            e.fija(Col::Vertical, modelo.numero(Col::Vertical) + (n - ultima) * dy);
            r.push_back(std::move(e));
        }
    }
    return r;
}

// The order decides names that two groups could answer: "Retencion" is also a header column, and
// being taken by the totals first is what prints it in the discount format.
TextoCampo texto_campo_pie(ContextoDocumento& ctx, const QString& campo) {
    if (auto t = texto_totales(ctx, campo)) return {*t};
    if (auto t = texto_recibos(ctx, campo)) return {*t};
    if (auto t = texto_partes(ctx, campo)) return {*t};
    return texto_cabecera_pie(ctx, campo);
}

}  // namespace tarnex::impresion

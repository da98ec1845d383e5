/*
 * Builds sales invoices from a seed, stores and issues them through the document service, and
 * reduces what the totals engine says of each to whole cents. The order is prepara_empresa,
 * genera_corpus, guarda_corpus, and then cuadre_de or cuadre_en_euros for a stored number. The
 * list of documents is shared between the steps: storing writes the numbers back into it and turns
 * each `original` from a place in the list into a number. Documents carry just a client code, so
 * storing looks the name and address up in the client table that prepara_empresa wrote to the
 * company.
 */
#include "Corpus.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "documents/modelo/Documento.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/ventas/EscritorVentas.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cmath>
#include <map>
#include <random>
#include <set>

namespace tarnex::pruebas::cuadre {

namespace {

// Both rates are in percent. They are kept together so that a line with surcharge takes the one
// that belongs to its VAT rate.
struct Tipo {
    double iva, re;
};
// The rates of the Spanish VAT and the surcharge that goes with each.
const Tipo Tipos[] = {{21, 5.2}, {10, 1.4}, {4, 0.5}, {0, 0}};

// The texts are UTF-8 literals, decoded with fromUtf8 wherever they reach the database or a
// document.
struct Cliente {
    qint32 codigo;
    const char *razon, *nif, *domicilio;
    int codigo_postal;
    const char *poblacion, *provincia;
};
// The order counts: genera_corpus draws a place from 0 to 5, so a client added before the seventh
// changes what the random invoices use. guarda_corpus dereferences its search by code without a
// test, so every client a corpus names has to be here.
const Cliente Clientes[] = {
    {1, "FERRETERIA NORTE SL", "B12345674", "Calle Mayor 1", 48001, "Bilbao", "Bizkaia"},
    {2, "TALLERES SUR SA", "A23456783", "Avenida del Puerto 22", 11001, "Cadiz", "Cadiz"},
    {3, "ASESORIA CENTRO SL", "B11111119", "Plaza de Espana 3", 28013, "Madrid", "Madrid"},
    {4, "COMERCIAL ESTE SL", "B22222228", "Carrer Gran 45", 46001, "Valencia", "Valencia"},
    {5, "DISTRIBUCIONES OESTE SA", "A33333337", "Rua Nova 8", 15701, "Santiago", "A Coruna"},
    {6, "SUMINISTROS RIOJA SL", "B44444446", "Calle Laurel 12", 26001, "Logrono", "La Rioja"},
    // Invoiced by delivery notes only (the random corpus draws from the six above).
    {7, "COMERCIAL DE ALBARANES SL", "B55555551", "Calle Nueva 7", 20001, "Donostia", "Gipuzkoa"},
};

// Draws a value and rounds it at the given number of decimals: 12.3456 with 2 becomes 1234.56,
// then 1235, then 12.35.
double con_decimales(std::mt19937& g, double desde, double hasta, int decimales) {
    std::uniform_real_distribution<double> d(desde, hasta);
    const double escala = std::pow(10.0, decimales);
    return std::round(d(g) * escala) / escala;
}

// The list must not be empty, as size() - 1 would wrap round. The result refers into `v`: a caller
// that passes a temporary list has to copy the value in the same expression, as the discounts
// below do.
template <class T>
const T& uno_de(std::mt19937& g, const std::vector<T>& v) {
    return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(g)];
}

bool sale(std::mt19937& g, double probabilidad) {
    return std::bernoulli_distribution(probabilidad)(g);
}

// Rounds instead of cutting, because a rate such as 5.2 has no exact double and its product by 100
// may fall a hair beside 520.
qint64 centesimas(double tasa) {
    return std::llround(tasa * 100);
}

}  // namespace

bool DocumentoCorpus::rectificativa() const {
    return tipo == documentos::RectificativasVenta;
}

// One generator serves every choice, in a fixed order, so a draw added, removed or moved changes
// all the documents after it. The standard leaves the algorithms of the distributions to each
// library, so the same seed may give another corpus under another standard library.
std::vector<DocumentoCorpus> genera_corpus(unsigned semilla, int cuantos) {
    std::mt19937 g(semilla);
    std::vector<DocumentoCorpus> r;
    // Dates through the year in order, a few documents a day.
    QDate dia(2026, 1, 2);
    // Places in `r` of the invoices that no credit has taken yet. A credit removes the one it
    // rectifies, which keeps it to one credit an invoice.
    std::vector<std::size_t> facturas;
    for (int i = 0; i < cuantos; ++i) {
        // The day moves on in three cases of ten and stops at 30 December: from the 29th it can
        // still step once, from the 30th no more.
        if (sale(g, 0.3) && dia < QDate(2026, 12, 30)) dia = dia.addDays(1);
        DocumentoCorpus d;
        // While there is nothing to rectify the test stops at its first half and takes no draw, so
        // the first document is an invoice.
        const bool rectifica = !facturas.empty() && sale(g, 0.12);
        d.tipo = rectifica ? documentos::RectificativasVenta : documentos::FacturasVenta;
        d.fecha = dia;
        d.cliente = Clientes[std::uniform_int_distribution<int>(0, 5)(g)].codigo;
        d.forma_pago = std::uniform_int_distribution<int>(1, 3)(g);
        if (rectifica) {
            d.original = static_cast<qint32>(uno_de(g, facturas));
            // A credit goes to the client of its invoice. The client drawn above is replaced,
            // though its draw has been spent.
            d.cliente = r[static_cast<std::size_t>(d.original)].cliente;
        }
        if (sale(g, 0.3)) d.descuento_pp = uno_de(g, std::vector<double>{2, 3, 3.5, 5});
        if (sale(g, 0.25)) d.retencion = uno_de(g, std::vector<double>{7, 15, 19});
        if (sale(g, 0.2)) d.portes = con_decimales(g, 1, 60, 2);
        if (sale(g, 0.2)) d.gastos = con_decimales(g, 0.5, 30, 2);
        // One to four rates, each line at one of them.
        std::vector<Tipo> tipos(std::begin(Tipos), std::end(Tipos));
        // Shuffling and then cutting gives distinct rates, which drawing one to four times would
        // not.
        std::shuffle(tipos.begin(), tipos.end(), g);
        tipos.resize(static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 4)(g)));
        const bool recargo = sale(g, 0.35);
        const bool negativa = !rectifica && sale(g, 0.06);
        // At least as many lines as rates, so that each chosen rate gets a line: with 3 rates and
        // 5 lines, the first three lines take one each and the last two draw among the three.
        const int lineas = std::uniform_int_distribution<int>(static_cast<int>(tipos.size()), 7)(g);
        for (int k = 0; k < lineas; ++k) {
            const Tipo& t = k < static_cast<int>(tipos.size()) ? tipos[static_cast<std::size_t>(k)] : uno_de(g, tipos);
            LineaCorpus l;
            l.cantidad = sale(g, 0.5) ? std::uniform_int_distribution<int>(1, 12)(g) : con_decimales(g, 0.01, 40, 2);
            if (negativa) l.cantidad = -l.cantidad;
            // Two decimals or four, so that some gross amounts need rounding to the cent.
            l.precio = con_decimales(g, 0.05, 900, sale(g, 0.4) ? 4 : 2);
            if (sale(g, 0.35)) l.descuento = uno_de(g, std::vector<double>{5, 10, 12.5, 15, 33});
            l.iva = t.iva;
            // The surcharge is decided once for the document, so its lines carry it together; at 0
            // % the table's surcharge is 0 as well.
            l.re = recargo ? t.re : 0;
            d.lineas.push_back(l);
        }
        // A fee outside VAT now and then, amid the other lines.
        if (sale(g, 0.1)) {
            LineaCorpus l;
            l.cantidad = negativa ? -1 : 1;
            l.precio = con_decimales(g, 0.5, 80, 2);
            l.iva = MarcaTipoVacio;
            // The place runs from 0 to size() inclusive, so the fee may come first, in the middle
            // or last. Its surcharge stays at the default 0.
            d.lineas.insert(d.lineas.begin() + std::uniform_int_distribution<int>(0, static_cast<int>(d.lineas.size()))(g), l);
        }
        // A credit gives back part of what its invoice billed, on its invoice's terms (a credit past
        // what is left of its invoice is refused): half of each of its own lines, once.
        if (rectifica) {
            const DocumentoCorpus& o = r[static_cast<std::size_t>(d.original)];
            d.lineas = o.lineas;
            for (LineaCorpus& l : d.lineas) {
                // Half the quantity, cut to two decimals towards zero: 5 gives 250 and then 2.50,
                // and 0.03 gives 1 and then 0.01. For 0.01 the half is cut to 0, and the quantity
                // is kept whole so that the line is not empty.
                const double mitad = std::trunc(l.cantidad * 50.0) / 100.0;
                l.cantidad = mitad != 0 ? mitad : l.cantidad;
            }
            d.descuento_pp = o.descuento_pp;
            d.retencion = o.retencion;
            d.portes = d.gastos = 0;
            facturas.erase(std::find(facturas.begin(), facturas.end(), static_cast<std::size_t>(d.original)));
        }
        // r.size() is the place this document is about to take, so it has to be read before the
        // push_back.
        if (!rectifica) facturas.push_back(r.size());
        r.push_back(std::move(d));
    }
    return r;
}

void prepara_empresa(BaseDatos& bd) {
    bd.Execute(QStringLiteral("UPDATE [Datos Empresa] SET [Nombre] = 'Cuadre', [Razon Social] = 'EMPRESA DE PRUEBAS SL', "
                              "[NIF] = 'B00000034', [Domicilio] = 'Calle Mayor 1', [Codigo Postal] = 8001, "
                              "[Poblacion] = 'Barcelona', [Provincia] = 'Barcelona'"));
    for (const Cliente& c : Clientes)
        bd.Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], [NIF], [Domicilio], [Codigo Postal], "
                                  "[Poblacion], [Provincia], [PaisAlfa2]) VALUES (?, ?, ?, ?, ?, ?, ?, 'ES')"),
                   {c.codigo, QString::fromUtf8(c.razon), QString::fromUtf8(c.nif), QString::fromUtf8(c.domicilio),
                    c.codigo_postal, QString::fromUtf8(c.poblacion), QString::fromUtf8(c.provincia)});
    // One, two and three dues.
    bd.Execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Numero Pagos], [Dias Pago 1], "
                              "[Porcentaje Pago 1]) VALUES (1, 'Contado', 1, 0, 100)"));
    bd.Execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Numero Pagos], [Dias Pago 1], "
                              "[Dias Pago 2], [Porcentaje Pago 1], [Porcentaje Pago 2]) VALUES (2, '30-60', 2, 30, 60, 50, 50)"));
    // The thirds are 33, 33 and 34 so that they add up to 100. The code of each payment method
    // equals its number of dues, which the receipts test relies on.
    bd.Execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Numero Pagos], [Dias Pago 1], "
                              "[Dias Pago 2], [Dias Pago 3], [Porcentaje Pago 1], [Porcentaje Pago 2], [Porcentaje Pago 3]) "
                              "VALUES (3, '30-60-90', 3, 30, 60, 90, 33, 33, 34)"));
    // The template's own series go first, so that the two inserted below are all there are.
    bd.Execute(QStringLiteral("DELETE FROM [SeriesFacturacion]"));
    bd.Execute(QStringLiteral("INSERT INTO [SeriesFacturacion] ([SerieE], [Descripcion], [Documento], [Predeterminada]) "
                              "VALUES ('F26', 'General', 'Facturas de Venta', 1), "
                              "('R26', 'Rectificativas', 'Facturas de Venta', 0)"));
}

// Goes through the list in order, because a rectifying invoice needs the stored number of an
// earlier one. It stops at the first refusal and leaves what was stored before it. A list can be
// stored once: afterwards `original` holds numbers, no longer places.
QString guarda_corpus(BaseDatos& bd, std::vector<DocumentoCorpus>& corpus, int serie, const QString& emitida,
                      const QString& rectificadas) {
    for (DocumentoCorpus& c : corpus) {
        const ClaseDocumento& clase = ServicioDocumentos::clase(c.tipo);
        Documento d(clase);
        d.numero = Documento::compone(serie, 0);
        d.fecha = c.fecha;
        d.tercero = c.cliente;
        const Cliente& cli = *std::find_if(std::begin(Clientes), std::end(Clientes),
                                           [&](const Cliente& x) { return x.codigo == c.cliente; });
        d.razon_social = QString::fromUtf8(cli.razon);
        d.domicilio = QString::fromUtf8(cli.domicilio);
        d.codigo_postal = cli.codigo_postal;
        d.poblacion = QString::fromUtf8(cli.poblacion);
        d.provincia = QString::fromUtf8(cli.provincia);
        d.forma_pago = c.forma_pago;
        d.descuento_pp = c.descuento_pp;
        d.retencion = c.retencion;
        d.portes = c.portes;
        d.gastos = c.gastos;
        d.moneda = c.moneda;
        if (c.rectificativa()) {
            c.original = corpus[static_cast<std::size_t>(c.original)].numero;
            d.rectificada = c.original;
        }
        // Article numbers start again at ART1 for each list, so an invoice and its notes each
        // count their own lines.
        const auto lineas_de = [](const std::vector<LineaCorpus>& lineas) {
            std::vector<LineaDocumento> r;
            int n = 0;
            for (const LineaCorpus& l : lineas) {
                LineaDocumento x;
                x.articulo = QStringLiteral("ART%1").arg(++n);
                x.descripcion = QStringLiteral("Artículo %1").arg(n);
                x.cantidad = l.cantidad;
                x.precio = l.precio;
                x.descuento = l.descuento;
                x.iva = l.iva;
                x.re = l.re;
                r.push_back(x);
            }
            return r;
        };
        d.lineas = lineas_de(c.lineas);
        std::vector<qint32> notas;
        for (const AlbaranCorpus& a : c.albaranes) {
            // The note starts as a copy of the invoice, for the same client, date and address, and
            // then takes its own class, number, discount and lines. Withholding, carriage and
            // expenses are cleared, as they belong to the invoice.
            Documento nota = d;
            nota.clase = &ServicioDocumentos::clase(documentos::AlbaranesVenta);
            nota.numero = Documento::compone(serie, 0);
            nota.descuento_pp = a.descuento_pp;
            nota.retencion = nota.portes = nota.gastos = 0;
            nota.lineas = lineas_de(a.lineas);
            const ResultadoDocumento g = ServicioDocumentos::guarda(bd, escritor_ventas(), nota, true);
            if (!g.ok()) return QStringLiteral("albarán %1: %2").arg(static_cast<int>(g.estado)).arg(g.texto);
            notas.push_back(nota.numero);
        }
        const ResultadoDocumento g = ServicioDocumentos::guarda(bd, escritor_ventas(), d, true);
        if (!g.ok()) return QStringLiteral("guardado %1: %2").arg(static_cast<int>(g.estado)).arg(g.texto);
        // The number asked for above was place 0 of the series; the one stored is read back from
        // the document after the save.
        c.numero = d.numero;
        if (!notas.empty()) {
            // The notes go into the saved invoice as the user takes them, marked invoiced by it.
            Documento con_notas(clase);
            // This second save carries just the number and one reference line for each note. It
            // needs the invoice stored first, since both the reference and the mark on the notes
            // use its number.
            con_notas.numero = c.numero;
            for (const qint32 n : notas) con_notas.lineas.push_back(LineaDocumento::de_albaran(n));
            AlbaranesDeFactura a;
            a.marcas = {QStringLiteral("En Facturas de Venta nº %1").arg(c.numero, 7, 10, QLatin1Char('0'))};
            const ResultadoDocumento t =
                ServicioDocumentos::guarda(bd, *escritor_albaranes_factura(std::move(a)), con_notas, false);
            if (!t.ok()) return QStringLiteral("albaranes de %1: %2").arg(c.numero).arg(t.texto);
        }
        // Issued last, once the notes are in, so that what is issued is the whole invoice.
        const ResultadoDocumento e = ServicioDocumentos::emite(bd, escritor_ventas(), clase, c.numero,
                                                               c.rectificativa() ? rectificadas : emitida);
        if (!e.ok()) return QStringLiteral("emisión de %1: %2").arg(c.numero).arg(e.texto);
    }
    return {};
}

namespace {

// Takes each rate's base as it prints (`base_impresa`). The entries are sorted so that two
// breakdowns can be compared with == whatever order the engine lists them in.
Cuadre cuadre(const TotalesDocumento& t) {
    Cuadre c;
    for (const TramoImpuesto& x : t.tramos)
        c.tramos.push_back({centesimas(x.tipo_iva), x.base_impresa.unidades(2), x.cuota_iva.unidades(2),
                            centesimas(x.tipo_re), x.cuota_re.unidades(2)});
    std::sort(c.tramos.begin(), c.tramos.end());
    c.base = t.base_imponible.unidades(2);
    c.no_sujeto = t.no_sujeto.unidades(2);
    c.iva = t.iva.unidades(2);
    c.re = t.re.unidades(2);
    c.portes = t.portes.unidades(2);
    c.gastos = t.gastos.unidades(2);
    c.retencion = t.retencion.unidades(2);
    c.total = t.total.unidades(2);
    return c;
}

}  // namespace

Cuadre cuadre_de(qint32 numero, const QString& tipo) {
    return cuadre(calcula_totales_documento(numero, tipo));
}

Cuadre cuadre_en_euros(qint32 numero, const QString& tipo) {
    return cuadre(totales_en_euros(calcula_totales_documento(numero, tipo)));
}

// The rate is cleared before sorting because it is part of the sort order: {2100, 1000, 210, 520,
// 0} becomes {2100, 1000, 210, 0, 0}, equal to the entry of a writer that leaves the surcharge
// out.
std::vector<TramoCuadre> normaliza(std::vector<TramoCuadre> t) {
    for (TramoCuadre& x : t)
        if (x.cuota_re == 0) x.tipo_re = 0;
    std::sort(t.begin(), t.end());
    return t;
}

QString texto(const std::vector<TramoCuadre>& t) {
    QStringList r;
    for (const TramoCuadre& x : t)
        r << QStringLiteral("[%1%: %2 + %3, RE %4%: %5]")
                 .arg(x.tipo_iva / 100.0)
                 .arg(x.base / 100.0, 0, 'f', 2)
                 .arg(x.cuota / 100.0, 0, 'f', 2)
                 .arg(x.tipo_re / 100.0)
                 .arg(x.cuota_re / 100.0, 0, 'f', 2);
    return r.join(QLatin1Char(' '));
}

// The summed base, VAT and surcharge are not in the text, so comparing two texts compares those
// through the rates alone.
QString texto(const Cuadre& c) {
    return QStringLiteral("%1 no sujeto %2 portes %3 gastos %4 retención %5 total %6")
        .arg(texto(c.tramos))
        .arg(c.no_sujeto / 100.0, 0, 'f', 2)
        .arg(c.portes / 100.0, 0, 'f', 2)
        .arg(c.gastos / 100.0, 0, 'f', 2)
        .arg(c.retencion / 100.0, 0, 'f', 2)
        .arg(c.total / 100.0, 0, 'f', 2);
}

}  // namespace tarnex::pruebas::cuadre

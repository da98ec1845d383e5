#include "printing/FormatosPredeterminados.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosActualizacion.h"
#include "schema/PlantillaEmpresa.h"

#include <algorithm>
#include <cmath>

namespace tarnex::formatos {

namespace {

// Measures in centimetres on an A4 page; the right margin ends at 19,5.
constexpr double Izquierda = 1.5;
constexpr double Derecha = 19.5;
const QString Fuente = QStringLiteral("Arial");
const QString Negro = QStringLiteral("Negro");
const QString Gris = QStringLiteral("Gris");
const QString Azul = QStringLiteral("Azul");
const QString Sombra = QStringLiteral("Blanco");   // the palette's light grey

enum class Alinea { Izquierda, Derecha };

struct Estilo {
    int tamano = 9;
    bool negrita = false;
    Alinea alinea = Alinea::Izquierda;
    QString color = Negro;
};

const Estilo Normal{};
const Estilo Rotulo{7, false, Alinea::Izquierda, Gris};
const Estilo Titulo{8, true};
const Estilo Cifra{9, false, Alinea::Derecha};
const Estilo Fuerte{9, true};

// Writes the items of one format band by band, numbering each band from 1. The outputs draw
// lines and boxes 1,5 mm above their stated place; texts stand where they are put.
class Disenio {
public:
    Disenio(qint32 codigo, const QString& descripcion, const QString& fichero) {
        f_.fila = {{"Codigo", codigo},
                   {"Descripcion", descripcion},
                   {"Fichero", fichero},
                   {"Ancho", 21.0},
                   {"Alto", 29.7},
                   {"Alto Cabecera", 0.0},
                   {"Alto Pie", 0.0},
                   {"Archivo Imagen", QString()},
                   {"Horizontal Imagen", 0.0},
                   {"Vertical Imagen", 0.0},
                   {"Pagina Predeterminada", false},
                   {"Impresion Horizontal", false},
                   {"Ordenar Articulos", false},
                   {"Detalle Compuesto", false},
                   {"Detalle", false},
                   {"Sin Cabecera", false},
                   {"Cabecera Solo Pagina 1", false},
                   {"urlQr", false},
                   {"urlQrCorte", 35},
                   {"urlQrSize", 100.0},
                   {"urlQrmargen", 2.0}};
    }

    void fija(const QString& columna, const QVariant& valor) { f_.fila.insert(columna, valor); }

    void campo(Banda b, const QString& campo, double x, double y, const Estilo& e = Normal) {
        elemento(b, campo, {}, x, y, 0, 0, e);
    }
    void texto(Banda b, const QString& texto, double x, double y, const Estilo& e = Normal) {
        elemento(b, TextoFijo, texto, x, y, 0, 0, e);
    }
    void linea(Banda b, double x1, double y1, double x2, double y2) {
        elemento(b, Linea, {}, x1, y1, x2, y2, Estilo{0, false, Alinea::Izquierda, Gris});
    }
    void cuadro(Banda b, double x1, double y1, double x2, double y2, bool sombreado = false) {
        elemento(b, sombreado ? CuadroSombreado : Cuadro, {}, x1, y1, x2, y2,
                 Estilo{0, false, Alinea::Izquierda, sombreado ? Sombra : Gris});
    }

    FormatoDocumento fin() { return std::move(f_); }

    // Every header item but the title `titulo` goes `bajada` down, and so does the lines' start.
    void desplaza_cabecera(double bajada, const QString& titulo) {
        for (ElementoFormato& e : f_.banda(Banda::Cabecera)) {
            if (e.texto(Col::Campo) == TextoFijo && e.texto(Col::Texto) == titulo) continue;
            e.fija(Col::Vertical, e.numero(Col::Vertical) + bajada);
            if (e.numero(Col::FinVertical) != 0) e.fija(Col::FinVertical, e.numero(Col::FinVertical) + bajada);
        }
        f_.fila.insert(QStringLiteral("Alto Cabecera"), f_.numero(QStringLiteral("Alto Cabecera")) + bajada);
    }
    // An item put first in its band, the others numbered after it.
    void primero(Banda b, const QString& campo, double x, double y, const Estilo& e) {
        elemento(b, campo, {}, x, y, 0, 0, e);
        auto& banda = f_.banda(b);
        std::rotate(banda.begin(), banda.end() - 1, banda.end());
        for (std::size_t i = 0; i < banda.size(); ++i) banda[i].Linea = static_cast<qint16>(i + 1);
    }

private:
    void elemento(Banda b, const QString& campo, const QString& texto, double x, double y,
                  double x2, double y2, const Estilo& e) {
        auto& banda = f_.banda(b);
        ElementoFormato el;
        el.Linea = static_cast<qint16>(banda.size() + 1);
        el.fija(Col::Campo, campo);
        el.fija(Col::Texto, texto);
        el.fija(Col::Horizontal, x);
        el.fija(Col::Vertical, y);
        el.fija(Col::Alineacion, e.alinea == Alinea::Derecha ? QStringLiteral("Derecha")
                                                             : QStringLiteral("Izquierda"));
        el.fija(Col::Fuente, Fuente);
        el.fija(Col::Tamano, e.tamano);
        el.fija(Col::Negrita, e.negrita);
        el.fija(Col::Cursiva, false);
        el.fija(Col::Subrayado, false);
        el.fija(Col::FinHorizontal, x2);
        el.fija(Col::FinVertical, y2);
        el.fija(Col::Color, e.color);
        banda.push_back(std::move(el));
    }

    FormatoDocumento f_;
};

// A party's address ("Empresa" or "Cliente") from (x, y) down, then its tax number.
void direccion(Disenio& d, const QString& parte, double x, double y) {
    const Banda c = Banda::Cabecera;
    const QString p = QLatin1Char(' ') + parte;
    d.campo(c, "Domicilio" + p, x, y);
    d.campo(c, "Codigo Postal" + p, x, y + 0.45);
    d.campo(c, "Poblacion" + p, x + 1.05, y + 0.45);
    d.campo(c, "Provincia" + p, x, y + 0.9);
    d.texto(c, "NIF:", x, y + 1.4, Fuerte);
    d.campo(c, "NIF" + p, x + 0.9, y + 1.4);
}

// The company's name, address and tax number, top left; the document's title, top right.
void membrete(Disenio& d, const QString& titulo) {
    const Banda c = Banda::Cabecera;
    d.campo(c, "Nombre Empresa", Izquierda, 1.2, {15, true});
    d.campo(c, "Razon Social Empresa", Izquierda, 1.95);
    direccion(d, "Empresa", Izquierda, 2.4);
    d.texto(c, "Tel.:", Izquierda, 4.25, Fuerte);
    d.campo(c, "Telefono 1 Empresa", Izquierda + 0.9, 4.25);
    d.campo(c, "E-Mail Empresa", Izquierda, 4.7);
    d.texto(c, titulo, Derecha, 1.1, {18, true, Alinea::Derecha, Azul});
}

// The client's name, address and tax number in a box on the right.
void bloque_cliente(Disenio& d) {
    const Banda c = Banda::Cabecera;
    const double x = 10.8;
    d.cuadro(c, 10.5, 2.45, Derecha, 5.75);
    d.texto(c, "Cliente", x, 2.6, Rotulo);
    d.campo(c, "Razon Social Cliente", x, 3.0, {10, true});
    direccion(d, "Cliente", x, 3.6);
}

// A strip of boxed data under the addresses: each pair is a caption and the field below it.
void franja(Disenio& d, const std::vector<std::pair<QString, QString>>& datos,
            const std::vector<double>& columnas) {
    const Banda c = Banda::Cabecera;
    d.cuadro(c, Izquierda, 6.3, Derecha, 7.4);
    for (std::size_t i = 0; i < datos.size(); ++i) {
        const double x = columnas[i];
        if (i > 0) d.linea(c, x - 0.3, 6.3, x - 0.3, 7.4);
        d.texto(c, datos[i].first, x, 6.45, Rotulo);
        d.campo(c, datos[i].second, x, 6.85, {10, false});
    }
}

// Columns of the lines: code, description, quantity, price, discount and amount.
// The amounts are kept to the right so that a description of about 58 characters has its room.
constexpr double ColCodigo = 1.7, ColDescripcion = 3.9, ColCantidad = 14.6, ColPrecio = 16.4,
                 ColDescuento = 17.5, ColImporte = 19.3;

void lineas(Disenio& d) {
    const Banda c = Banda::Cabecera;
    d.cuadro(c, Izquierda, 7.9, Derecha, 8.5, true);
    d.texto(c, "Código", ColCodigo, 7.92, Titulo);
    d.texto(c, "Descripción", ColDescripcion, 7.92, Titulo);
    const Estilo t{8, true, Alinea::Derecha};
    d.texto(c, "Cantidad", ColCantidad, 7.92, t);
    d.texto(c, "Precio", ColPrecio, 7.92, t);
    d.texto(c, "Dto.", ColDescuento, 7.92, t);
    d.texto(c, "Importe", ColImporte, 7.92, t);
    d.fija("Alto Cabecera", 8.8);

    const Banda l = Banda::Detalle;
    d.campo(l, "Articulo", ColCodigo, 0);
    d.campo(l, "Descripcion", ColDescripcion, 0);
    d.campo(l, "Cantidad", ColCantidad, 0, Cifra);
    d.campo(l, "Precio", ColPrecio, 0, Cifra);
    d.campo(l, "Descuento", ColDescuento, 0, Cifra);
    d.campo(l, "Importe", ColImporte, 0, Cifra);
}

// An invoice issued under VERI*FACTU starts with its tax QR, top left: the code with its texts
// takes the first 4,6 cm, so the letterhead, the client, the strip and the lines' heading go
// down by this much; the title stays top right, beside the code.
constexpr double BajadaQrVerifactu = 4.0;

void qr_verifactu(Disenio& d, const QString& titulo) {
    d.desplaza_cabecera(BajadaQrVerifactu, titulo);
    d.primero(Banda::Cabecera, QrVerifactu, Izquierda, 0.4, Normal);
}

// The footer starts this far above the page's bottom.
constexpr double AltoPie = 8.0;

// The layouts the default formats have had: a company keeps the one it was given until the
// upgrade step below finds it untouched.
enum class Version { Primera, ConRetencion, ConNoSujeto, ConQrVerifactu };
constexpr Version Actual = Version::ConQrVerifactu;

// The tax breakdown by rate on the left, the totals on the right.
void totales(Disenio& d, Version v) {
    const Banda p = Banda::Pie;
    d.fija("Alto Pie", AltoPie);
    d.linea(p, Izquierda, 0.1, Derecha, 0.1);

    // Base, VAT and surcharge of each of the five rates; a free slot prints nothing.
    const double base = 4.4, iva = 5.9, cuota = 8.0, re = 9.6, cuota_re = 11.8;
    const double fin = v == Version::Primera ? 3.15 : v == Version::ConRetencion ? 3.7 : 4.1;
    d.cuadro(p, Izquierda, 0.4, 12.0, fin);
    const Estilo t{8, true, Alinea::Derecha};
    d.texto(p, "Base imponible", base, 0.55, t);
    d.texto(p, "% IVA", iva, 0.55, t);
    d.texto(p, "Cuota IVA", cuota, 0.55, t);
    d.texto(p, "% R.E.", re, 0.55, t);
    d.texto(p, "Cuota R.E.", cuota_re, 0.55, t);
    d.linea(p, Izquierda, 1.15, 12.0, 1.15);
    for (int i = 1; i <= 5; ++i) {
        const double y = 1.15 + (i - 1) * 0.4;
        d.campo(p, QStringLiteral("Base Imponible %1").arg(i), base, y, Cifra);
        d.campo(p, QStringLiteral("IVA %1").arg(i), iva, y, Cifra);
        d.campo(p, QStringLiteral("Importe IVA %1").arg(i), cuota, y, Cifra);
        d.campo(p, QStringLiteral("RE %1").arg(i), re, y, Cifra);
        d.campo(p, QStringLiteral("Importe RE %1").arg(i), cuota_re, y, Cifra);
    }

    const double x = 12.8, cifra = 19.2;
    d.cuadro(p, 12.5, 0.4, Derecha, fin);
    if (v == Version::Primera) {
        d.texto(p, "Base imponible", x, 0.6);
        d.campo(p, "Total Base Imponible", cifra, 0.6, Cifra);
        d.texto(p, "IVA", x, 1.05);
        d.campo(p, "Total IVA", cifra, 1.05, Cifra);
        d.texto(p, "Recargo de equivalencia", x, 1.5);
        d.campo(p, "Total RE", cifra, 1.5, Cifra);
        d.linea(p, 12.5, 2.2, Derecha, 2.2);
        d.texto(p, "TOTAL", x, 2.3, {12, true});
        d.campo(p, "Total", 18.75, 2.3, {12, true, Alinea::Derecha});
        d.texto(p, "€", 18.85, 2.3, {12, true});
        return;
    }
    // Every part of the total, so that the paper adds up: the bases, what is outside VAT, carriage
    // and expenses (which bear no VAT), the taxes, less the withholding; the TOTAL in the
    // document's currency.
    std::vector<std::pair<const char*, const char*>> partes = {
        {"Base imponible", "Total Base Imponible"}, {"Portes", "Portes"},
        {"Gastos", "Gastos"}, {"IVA", "Total IVA"},
        {"Recargo de equivalencia", "Total RE"}, {"Retención", "Importe Retencion"}};
    if (v != Version::ConRetencion) partes.insert(partes.begin() + 1, {"Base no sujeta", "Total No Sujeto"});
    double y = 0.55;
    for (const auto& [rotulo, campo] : partes) {
        d.texto(p, QString::fromUtf8(rotulo), x, y);
        d.campo(p, QString::fromUtf8(campo), cifra, y, Cifra);
        y += 0.42;
    }
    const double raya = v == Version::ConRetencion ? 3.05 : 3.47;
    d.linea(p, 12.5, raya, Derecha, raya);
    d.texto(p, "TOTAL", x, raya + 0.07, {12, true});
    d.campo(p, "Total", 18.75, raya + 0.07, {12, true, Alinea::Derecha});
    if (v == Version::ConRetencion)
        d.texto(p, "€", 18.85, raya + 0.07, {12, true});
    else
        d.campo(p, SimboloMoneda, 18.85, raya + 0.07, {12, true});
}

// How far the pieces under the totals go down in each layout.
double bajada_pie(Version v) {
    switch (v) {
        case Version::Primera: return 0;
        case Version::ConRetencion: return 0.55;
        case Version::ConNoSujeto:
        case Version::ConQrVerifactu: return 0.97;
    }
    return 0;
}

// The due date and amount of each receipt of the invoice, under the totals.
void vencimientos(Disenio& d, Version v) {
    const Banda p = Banda::Pie;
    const double x = 12.8, cifra = 19.2;
    const double bajada = v == Version::Primera ? 0 : v == Version::ConRetencion ? 0.6 : 1.02;
    d.texto(p, "Vencimientos", x, 3.55 + bajada, Titulo);
    d.texto(p, "Importe", cifra, 3.55 + bajada, {8, true, Alinea::Derecha});
    d.linea(p, 12.5, 4.1 + bajada, Derecha, 4.1 + bajada);
    for (int i = 1; i <= 6; ++i) {
        const double y = 4.15 + bajada + (i - 1) * 0.42;
        d.campo(p, QStringLiteral("Vencimiento %1º Recibo").arg(i), x, y);
        d.campo(p, QStringLiteral("Importe %1º Recibo").arg(i), cifra, y, Cifra);
    }
}

// The kinds' own A4 formats (codes 1 to 6 in the order of the kinds, the rectifying invoice 8);
// the receipt is 7.
FormatoDocumento documento(const ClaseDocumento& k, Version v = Actual) {
    const FormatoInicial& f = k.formato_predeterminado;
    // The issued invoices print their dues and their TicketBAI code; a rectifying invoice names
    // the invoice it rectifies.
    const bool rectificativa = k.nombre == documentos::RectificativasVenta;
    const bool factura = k.nombre == documentos::FacturasVenta || rectificativa;
    Disenio d(f.codigo, f.descripcion, k.nombre);
    membrete(d, f.titulo);
    bloque_cliente(d);
    if (rectificativa)
        franja(d,
               {{"Número", "Numero"},
                {"Fecha", "Fecha"},
                {"Código cliente", "Cliente"},
                {"Rectifica a", FacturaRectificada},
                {"Forma de pago", "Nombre Forma de Pago"}},
               {1.8, 4.9, 7.6, 10.3, 13.2});
    else
        franja(d,
               {{"Número", "Numero"},
                {"Fecha", "Fecha"},
                {"Código cliente", "Cliente"},
                {"Forma de pago", "Nombre Forma de Pago"}},
               {1.8, 5.8, 9.0, 12.4});
    lineas(d);
    totales(d, v);
    if (factura && v >= Version::ConQrVerifactu) qr_verifactu(d, f.titulo);
    const Banda p = Banda::Pie;
    const double bajada = bajada_pie(v);
    if (factura) {
        vencimientos(d, v);
        // With TicketBAI on, the invoice's code and identifier; without it, nothing.
        d.campo(p, QrTbai, Izquierda, 3.55 + bajada, {8, false});
    } else {
        d.texto(p, "Observaciones", Izquierda, 3.55 + bajada, Titulo);
        d.campo(p, "Observaciones", Izquierda, 4.0 + bajada, {8, false});
    }
    return d.fin();
}

// The receipt; the first one marked every amount as euros. The first ones also named its date and
// concept by columns a receipt does not have, and printed both empty (`propios` false).
FormatoDocumento recibo(Version v = Actual, bool propios = true) {
    Disenio d(7, QStringLiteral("Recibo A4"), QStringLiteral("Recibos de Clientes"));
    membrete(d, QStringLiteral("RECIBO"));
    bloque_cliente(d);
    franja(d,
           {{"Nº recibo", "Numero"},
            {"Fecha", propios ? "Fecha Libramiento" : "Fecha"},
            {"Vencimiento", "Vencimiento"},
            {"Concepto", propios ? "Descripcion" : "Documento"}},
           {1.8, 5.0, 8.2, 11.4});
    const Banda c = Banda::Cabecera;
    d.cuadro(c, Izquierda, 7.9, Derecha, 10.4);
    d.texto(c, "Importe", 1.8, 8.05, Rotulo);
    d.campo(c, "Importe", 4.9, 8.45, {14, true, Alinea::Derecha});
    if (v == Version::Primera)
        d.texto(c, "€", 5.0, 8.45, {14, true});
    else
        d.campo(c, SimboloMoneda, 5.0, 8.45, {14, true});
    // The amount in words takes the whole width: a large one runs to some ninety letters.
    d.texto(c, "Importe en letra", 1.8, 9.25, Rotulo);
    d.campo(c, "Importe en Letra", 1.8, 9.6, {8, false});
    d.texto(c, "Recibí,", 12.5, 11.0);
    d.linea(c, 12.5, 13.5, Derecha, 13.5);
    d.texto(c, "Firma y sello", 12.5, 13.65, Rotulo);
    return d.fin();
}

// A record card: the company's letterhead, a title, then each caption with its field beside it,
// one under the other, and the record's notes at the foot.
FormatoDocumento ficha(qint32 codigo, const QString& fichero, const QString& descripcion,
                       const QString& titulo, const std::vector<std::pair<QString, QString>>& datos) {
    Disenio d(codigo, descripcion, fichero);
    const Banda c = Banda::Cabecera;
    membrete(d, titulo);
    d.linea(c, Izquierda, 5.4, Derecha, 5.4);
    double y = 6.0;
    for (const auto& [rotulo, campo] : datos) {
        d.texto(c, rotulo, Izquierda, y, Fuerte);
        d.campo(c, campo, Izquierda + 4.5, y);
        y += 0.6;
    }
    d.texto(c, "Observaciones", Izquierda, y + 0.4, Rotulo);
    d.cuadro(c, Izquierda, y + 0.8, Derecha, y + 4.8);
    d.campo(c, "Observaciones", Izquierda + 0.2, y + 1.0);
    return d.fin();
}

std::vector<std::pair<QString, QString>> datos_tercero(const QString& nombre) {
    return {{"Código:", "Codigo"},
            {nombre + ":", "Razon Social"},
            {"Titular:", "Titular"},
            {"NIF:", "NIF"},
            {"Domicilio:", "Domicilio"},
            {"Código Postal:", "Codigo Postal"},
            {"Población:", "Poblacion"},
            {"Provincia:", "Provincia"},
            {"Teléfono:", "Telefono 1"},
            {"Teléfono 2:", "Telefono 2"},
            {"E-Mail:", "E-Mail"},
            {"Persona de contacto:", "Persona Contacto"},
            {"Forma de pago:", "Forma de Pago"},
            {"IBAN:", "IBAN"},
            {"Fecha de alta:", "Fecha Alta"}};
}

bool mismo_elemento(const ElementoFormato& a, const ElementoFormato& b) {
    for (int i = 0; i < ColumnasElemento; ++i) {
        const Col c = static_cast<Col>(i);
        const QVariant x = a.valor(c), y = b.valor(c);
        switch (c) {
        case Col::Horizontal: case Col::Vertical: case Col::Tamano: case Col::FinHorizontal:
        case Col::FinVertical:
            // Stored in single precision.
            if (std::abs(x.toDouble() - y.toDouble()) > 1e-4) return false;
            break;
        case Col::Negrita: case Col::Cursiva: case Col::Subrayado:
            if (x.toBool() != y.toBool()) return false;
            break;
        default:
            if (x.toString() != y.toString()) return false;
        }
    }
    return true;
}

bool misma_banda(const std::vector<ElementoFormato>& a, const std::vector<ElementoFormato>& b) {
    return std::ranges::equal(a, b, mismo_elemento);
}

// The kinds whose default format came with the first version (the rectifying invoice's came
// later).
bool de_primera_version(const ClaseDocumento& c) {
    return c.formato_predeterminado.codigo > 0 && c.nombre != documentos::RectificativasVenta;
}

// A company given an earlier footer printed less than the whole total: the first no carriage,
// expenses or withholding, the second nothing of the lines outside VAT, and both marked every
// TOTAL as euros; on such an invoice the parts did not add up to the TOTAL. Each default format
// still as it was given gets the footer of now, and the receipt its currency; one the user has
// changed in any item is left as it stands.
void pies_completos(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    if (!bd.existe_tabla(TablaFormatos) || !bd.existe_tabla(TablaCampos)) return;
    const auto como_se_dio = [](const FormatoDocumento& guardado, const FormatoDocumento& dado, Banda b) {
        return guardado.fichero() == dado.fichero() &&
               guardado.valor(QStringLiteral("Descripcion")).toString() ==
                   dado.valor(QStringLiteral("Descripcion")).toString() &&
               misma_banda(guardado.banda(b), dado.banda(b));
    };
    for (const ClaseDocumento& c : catalogo_documentos()) {
        if (c.formato_predeterminado.codigo <= 0) continue;
        std::optional<FormatoDocumento> guardado = lee_formato(bd, c.formato_predeterminado.codigo);
        if (!guardado) continue;
        for (Version v : {Version::Primera, Version::ConRetencion}) {
            if (!como_se_dio(*guardado, documento(c, v), Banda::Pie)) continue;
            guardado->banda(Banda::Pie) = documento(c).banda(Banda::Pie);
            escribe_formato(bd, *guardado, false);
            break;
        }
    }
    const FormatoDocumento primero = recibo(Version::Primera, false);
    std::optional<FormatoDocumento> guardado = lee_formato(bd, primero.codigo());
    if (guardado && como_se_dio(*guardado, primero, Banda::Cabecera)) {
        guardado->banda(Banda::Cabecera) = recibo().banda(Banda::Cabecera);
        escribe_formato(bd, *guardado, false);
    }
}

// A company made before rectifying invoices had a default format could not print one at all:
// the print selection found no format for the kind. One without a format of its own for them gets
// the default, under its code when that is free, else under the next one.
void formato_rectificativas(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // The template takes its formats from the update database.
    if (ctx.plantilla() || !bd.existe_tabla(TablaFormatos) || !bd.existe_tabla(TablaCampos)) return;
    const ClaseDocumento* c = clase_documento(documentos::RectificativasVenta);
    if (!c) return;
    const QString formatos = cita_identificador(TablaFormatos);
    if (!bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [Fichero] = ? LIMIT 1").arg(formatos), {c->nombre})
             .isNull())
        return;
    FormatoDocumento f = documento(*c);
    if (!bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [Codigo] = ?").arg(formatos), {f.codigo()}).isNull())
        f.fila[QStringLiteral("Codigo")] =
            bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX([Codigo]), 0) + 1 FROM %1").arg(formatos)).toInt();
    escribe_formato(bd, f, true);
}

// The rectifying invoice's default format first named the rectified invoice by its record
// number, which the client never sees. A format of the kind whose header is still as it was given
// names it by its issued series and number; one the user has changed is left as it stands.
void rectifica_emitida(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    if (ctx.plantilla() || !bd.existe_tabla(TablaFormatos) || !bd.existe_tabla(TablaCampos)) return;
    const ClaseDocumento* c = clase_documento(documentos::RectificativasVenta);
    if (!c) return;
    // The layout of that time, and the same with the tax QR (a company whose step comes after it).
    for (Version v : {Version::ConNoSujeto, Actual}) {
        const FormatoDocumento ahora = documento(*c, v);
        std::vector<ElementoFormato> antes = ahora.banda(Banda::Cabecera);
        for (ElementoFormato& e : antes)
            if (e.texto(Col::Campo) == FacturaRectificada) e.fija(Col::Campo, QStringLiteral("facOriginal"));
        for (const ResumenFormato& r : lista_formatos(bd, c->nombre)) {
            std::optional<FormatoDocumento> guardado = lee_formato(bd, r.codigo);
            if (!guardado || !misma_banda(guardado->banda(Banda::Cabecera), antes)) continue;
            guardado->banda(Banda::Cabecera) = ahora.banda(Banda::Cabecera);
            escribe_formato(bd, *guardado, false);
        }
    }
}

// The receipt's default format first printed its date and concept from columns a receipt does not
// have, so both came out empty. A receipt format whose header is still as it was given, in either
// of its versions, prints the receipt's own date and description; one the user changed is left.
void recibo_con_fecha_concepto(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    if (ctx.plantilla() || !bd.existe_tabla(TablaFormatos) || !bd.existe_tabla(TablaCampos)) return;
    const FormatoDocumento ahora = recibo();
    for (const ResumenFormato& r : lista_formatos(bd, ahora.fichero())) {
        std::optional<FormatoDocumento> guardado = lee_formato(bd, r.codigo);
        if (!guardado) continue;
        for (Version v : {Version::Primera, Actual}) {
            if (!misma_banda(guardado->banda(Banda::Cabecera), recibo(v, false).banda(Banda::Cabecera))) continue;
            guardado->banda(Banda::Cabecera) = ahora.banda(Banda::Cabecera);
            escribe_formato(bd, *guardado, false);
            break;
        }
    }
}

// Invoices issued under VERI*FACTU carry their tax QR first on the first page: the sales
// invoices, rectifying invoices and tickets keep its address, and each default invoice format
// still as it was given gets the code at the top, its header moved down under it; one the user
// changed is left as it stands (the engines then put the code at its top left corner).
void qr_verifactu_formatos(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const char* t : {"Cabecera Facturas de Venta", "Cabecera Facturas Rectificativas de Venta",
                          "Cabecera Tickets de Venta"})
        if (bd.existe_tabla(QString::fromLatin1(t)))
            esquema::agrega_cada_si_falta(bd, QString::fromLatin1(t), {esquema::memo(QStringLiteral("QrVerifactu"))});
    if (ctx.plantilla() || !bd.existe_tabla(TablaFormatos) || !bd.existe_tabla(TablaCampos)) return;
    for (const QString& tipo : {documentos::FacturasVenta, documentos::RectificativasVenta}) {
        const ClaseDocumento* c = clase_documento(tipo);
        if (!c) continue;
        const FormatoDocumento antes = documento(*c, Version::ConNoSujeto), ahora = documento(*c);
        const QString alto = QStringLiteral("Alto Cabecera");
        for (const ResumenFormato& r : lista_formatos(bd, c->nombre)) {
            std::optional<FormatoDocumento> guardado = lee_formato(bd, r.codigo);
            if (!guardado || !misma_banda(guardado->banda(Banda::Cabecera), antes.banda(Banda::Cabecera)) ||
                std::abs(guardado->numero(alto) - antes.numero(alto)) > 1e-4)
                continue;
            guardado->banda(Banda::Cabecera) = ahora.banda(Banda::Cabecera);
            guardado->fila.insert(alto, ahora.valor(alto));
            escribe_formato(bd, *guardado, false);
        }
    }
}

}  // namespace

std::vector<FormatoDocumento> fichas_predeterminadas() {
    return {ficha(1, QStringLiteral("Clientes"), QStringLiteral("Ficha de cliente A4"),
                  QStringLiteral("FICHA DE CLIENTE"), datos_tercero(QStringLiteral("Cliente"))),
            ficha(2, QStringLiteral("Proveedores"), QStringLiteral("Ficha de proveedor A4"),
                  QStringLiteral("FICHA DE PROVEEDOR"), datos_tercero(QStringLiteral("Proveedor"))),
            ficha(3, QStringLiteral("Articulos"), QStringLiteral("Ficha de artículo A4"),
                  QStringLiteral("FICHA DE ARTÍCULO"),
                  {{"Referencia:", "Referencia"},
                   {"Descripción:", "Descripcion"},
                   {"Familia:", "Familia"},
                   {"Proveedor:", "Proveedor"},
                   {"Coste:", "Coste"},
                   {"PVP 1:", "PVP 1"},
                   {"PVP 2:", "PVP 2"},
                   {"PVP 3:", "PVP 3"},
                   {"Stock:", "Stock"},
                   {"Stock mínimo:", "Stock Minimo"},
                   {"Unidad:", "Unidad"},
                   {"Ubicación:", "Ubicacion"},
                   {"Fecha de alta:", "Fecha Alta"}})};
}

void escribe_fichas_predeterminadas(BaseDatos& bd) {
    for (const FormatoDocumento& f : fichas_predeterminadas()) escribe_formato(bd, familia_fichas(), f, true);
}

void registra_fichas_predeterminadas() {
    registra_formatos_act340(QStringLiteral("fichas"), VersionFichasPredeterminadas, escribe_fichas_predeterminadas);
}

std::vector<FormatoDocumento> formatos_predeterminados() {
    std::vector<FormatoDocumento> r;
    std::vector<const ClaseDocumento*> clases;
    for (const ClaseDocumento& c : catalogo_documentos())
        if (c.formato_predeterminado.codigo > 0) clases.push_back(&c);
    std::ranges::sort(clases, {},
                      [](const ClaseDocumento* c) { return c->formato_predeterminado.codigo; });
    for (const ClaseDocumento* c : clases) r.push_back(documento(*c));
    r.push_back(recibo());
    std::ranges::sort(r, {}, [](const FormatoDocumento& f) { return f.codigo(); });
    return r;
}

void escribe_formatos_predeterminados(BaseDatos& bd) {
    for (const FormatoDocumento& f : formatos_predeterminados()) escribe_formato(bd, f, true);
}

void registra_formatos_documentos_predeterminados() {
    registra_formatos_predeterminados(QStringLiteral("formatos de documentos"),
                                      VersionFormatosPredeterminados,
                                      escribe_formatos_predeterminados);
    registra_paso({.numero = 139, .nombre = QStringLiteral("comprueba_PiesFormatos"),
                   .clave = QStringLiteral("PiesFormatosCompletos"), .trabajo = pies_completos});
    registra_paso({.numero = 140, .nombre = QStringLiteral("comprueba_FormatoRectificativas"),
                   .clave = QStringLiteral("FormatoRectificativas"), .trabajo = formato_rectificativas});
    registra_paso({.numero = 141, .nombre = QStringLiteral("comprueba_PiesNoSujeto"),
                   .clave = QStringLiteral("PiesFormatosNoSujeto"), .trabajo = pies_completos});
    registra_paso({.numero = 142, .nombre = QStringLiteral("comprueba_RectificaEmitida"),
                   .clave = QStringLiteral("FormatoRectificaEmitida"), .trabajo = rectifica_emitida});
    registra_paso({.numero = 143, .nombre = QStringLiteral("comprueba_ReciboFechaConcepto"),
                   .clave = QStringLiteral("FormatoReciboConcepto"), .trabajo = recibo_con_fecha_concepto});
    registra_paso({.numero = 155, .nombre = QStringLiteral("comprueba_QrVerifactu"),
                   .clave = QStringLiteral("FormatosQrVerifactu"), .trabajo = qr_verifactu_formatos});
}

std::vector<FormatoDocumento> formatos_predeterminados_segundos() {
    std::vector<FormatoDocumento> r;
    for (const ClaseDocumento& c : catalogo_documentos())
        if (de_primera_version(c)) r.push_back(documento(c, Version::ConRetencion));
    r.push_back(recibo(Version::Primera, false));
    return r;
}

std::vector<FormatoDocumento> formatos_predeterminados_primeros() {
    std::vector<FormatoDocumento> r;
    for (const ClaseDocumento& c : catalogo_documentos())
        if (de_primera_version(c)) r.push_back(documento(c, Version::Primera));
    return r;
}

}  // namespace tarnex::formatos

/*
 * Draws record cards into a PDF, one page for each key of the selection. escribe owns its
 * document, names it and saves it once every card is drawn, while dibuja_fichas_pdf draws into the
 * caller's document and saves nothing. Both go through dibuja, which gives each card its own
 * context and hands the items one by one to elemento. An Ejecucion carries what the cards share:
 * pictures, errors already shown and the line limit. Format positions are centimetres, multiplied
 * by ten on their way to the document.
 */
#include "printing/fichas/FichaPdf.h"

#include "core/base/Avance.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "printing/cabecera/CabeceraDocumento.h"
#include "printing/pdf/PdfDoc.h"
#include "printing/valores/ContextoFicha.h"
#include "printing/valores/NombresSalida.h"
#include "printing/valores/RutinasImpresion.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace tarnex::impresion {

using formatos::Col;
using formatos::ElementoFormato;

namespace {

// Millimetres per pixel of a picture at the screen's 96 dots per inch: its natural size.
constexpr double MmPorPixel = 25.4 / 96.0;

// What one run keeps: every picture is read once and drawn as the same image, so a logo on
// 500 cards is stored once in the file; each distinct error is shown once.
struct Ejecucion {
    explicit Ejecucion(PdfDoc& d) : doc(d) {}

    PdfDoc& doc;
    QHash<QString, QImage> imagenes;
    QSet<QString> errores;
    int limite = 70;

    // Failed loads are kept as null images too, so a missing picture is tried once in a run. The
    // reference points into the hash and should be used before the next insertion.
    const QImage& imagen(const QString& guardada) {
        auto it = imagenes.find(guardada);
        if (it == imagenes.end()) it = imagenes.insert(guardada, carga_imagen(guardada));
        return *it;
    }
    // At its natural size: nothing in a format scales a picture.
    void dibuja(const QString& guardada, double x_cm, double y_cm) {
        const QImage& img = imagen(guardada);
        if (img.isNull()) return;
        // A picture 96 pixels wide comes out 25.4 mm wide.
        doc.DrawImage(img, x_cm * 10, y_cm * 10, img.width() * MmPorPixel,
                      img.height() * MmPorPixel);
    }
    void error(const ErrorTarnex& e) {
        // Number and description together form the key: the same failure on 500 cards gives one
        // message, while another description under the same number is shown as well.
        const QString clave = QString::number(e.numero()) + QLatin1Char('|') + e.descripcion();
        if (errores.contains(clave)) return;
        errores.insert(clave);
        muestra_error(e);
    }
};

// A missing coordinate counts as 0, the edge of the page.
double num(const ElementoFormato& e, Col c) {
    const QVariant v = e.valor(c);
    return v.isNull() ? 0.0 : v.toDouble();
}

void celda_texto(PdfDoc& doc, const QString& texto, int alineacion) {
    if (!texto.isEmpty()) doc.DrawCell(1, 1, texto, 0, 0, alineacion, 0);
}

void elemento(Ejecucion& x, ContextoFicha& ctx, const ElementoFormato& e) {
    PdfDoc& doc = x.doc;
    const double h = num(e, Col::Horizontal), v = num(e, Col::Vertical);
    const QString fuente = formatea(e.valor(Col::Fuente));
    const double tamano = a_doble(formatea(e.valor(Col::Tamano)));
    QString estilo;
    if (e.si(Col::Negrita)) estilo += QLatin1Char('B');
    if (e.si(Col::Cursiva)) estilo += QLatin1Char('I');
    if (e.si(Col::Subrayado)) estilo += QLatin1Char('U');
    // DrawCell takes no position, so the texts and boxes below start where this leaves the pen.
    doc.MoveTo(h * 10, v * 10);
    const QString bgr = color_html_bgr(formatea(e.valor(Col::Color)));
    // The pairs stand in the order blue, green, red: "FF8000" gives red 0, green 128 and blue 255.
    // A pair that is missing or not hexadecimal reads as 0.
    const int r = bgr.mid(4, 2).toInt(nullptr, 16), g = bgr.mid(2, 2).toInt(nullptr, 16),
              b = bgr.mid(0, 2).toInt(nullptr, 16);
    doc.LoadFont(fuente);
    doc.SetFont(fuente, estilo, tamano);
    // One colour is set for text, lines and fill alike, because the kind of item is only told
    // apart further down.
    doc.SetTextColor(r, g, b);
    doc.SetLineColor(r, g, b);
    doc.SetFillColor(r, g, b);

    const int alineacion = formatos::alineado_derecha(e.texto(Col::Alineacion)) ? AlineaDerecha
                                                                               : AlineaIzquierda;
    const QString campo = e.texto(Col::Campo);
    // Sizes come from the distance between the corners: a box from 2 to 7 cm is 50 mm wide.
    const double ancho = (num(e, Col::FinHorizontal) - h) * 10;
    const double alto = (num(e, Col::FinVertical) - v) * 10;
    if (campo == formatos::TextoFijo) return celda_texto(doc, formatea(e.valor(Col::Texto)), alineacion);
    if (campo == formatos::Linea) {
        doc.Polyline({h * 10, num(e, Col::FinHorizontal) * 10}, {v * 10, num(e, Col::FinVertical) * 10});
        return doc.Stroke();
    }
    if (campo == formatos::Cuadro) return doc.DrawCell(ancho, alto, {}, MarcoCompleto, 0, 0, 0);
    // The last argument, the fill, is all that sets this apart from the plain box.
    if (campo == formatos::CuadroSombreado)
        return doc.DrawCell(ancho, alto, {}, MarcoCompleto, 0, 0, 1);

    const ValorCampo valor = valor_campo_ficha(ctx, campo, Perfil::FichaPdf);
    if (valor.imagen) return x.dibuja(*valor.imagen, h, v);
    if (!valor.largo) return celda_texto(doc, valor.texto, alineacion);
    QString pendiente = valor.texto;
    // The loop ends when the rest fits the limit, so it relies on parte_texto taking a piece off
    // pendiente at each turn. An empty text makes one turn and draws nothing. With rows of 0.5 cm
    // the third line stands 1 cm below the item's place.
    for (int k = 0;; ++k) {
        const bool ultima = pendiente.size() <= x.limite;
        const QString linea = ultima ? pendiente : parte_texto(pendiente, x.limite);
        doc.MoveTo(h * 10, (v + k * alto_fila(tamano)) * 10);
        celda_texto(doc, linea, alineacion);
        if (ultima) break;
    }
}

// Each row holds file, horizontal and vertical in that order; dibuja reads them by index.
const char* const ImagenesFormato[3][3] = {
    {"Archivo Imagen 1", "Horizontal Imagen 1", "Vertical Imagen 1"},
    {"Archivo Imagen 2", "Horizontal Imagen 2", "Vertical Imagen 2"},
    {"Archivo Imagen 3", "Horizontal Imagen 3", "Vertical Imagen 3"},
};

// A failed read is shown to the user, while a format that does not exist comes back empty without
// a message. Callers treat both as nothing to draw.
std::optional<FormatoFicha> formato_de(qint32 codigo) {
    try {
        return lee_formato_ficha(base_datos_empresa(), codigo);
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    return std::nullopt;
}

int dibuja(PdfDoc& doc, const FormatoFicha& f, const QStringList& marcadas, bool articulos,
           Avance* avance = nullptr) {
    CacheImpresion cache(base_datos_empresa());
    Ejecucion x(doc);
    x.limite = limite_linea();
    int paginas = 0;
    if (avance) avance->fija_total(marcadas.size());
    for (const QString& texto : marcadas) {
        if (avance) {
            // At this point paginas is the number of cards finished. A stop is looked for before
            // the new page is opened, so it does not leave a card half drawn.
            avance->fija_hecho(paginas);
            if (avance->para()) return paginas;
        }
        doc.NewPage(1);
        ++paginas;
        // Each card looks its own record up: one not found prints nothing of another's.
        const QVariant clave = articulos ? QVariant(texto) : QVariant(a_largo(texto));
        ContextoFicha ctx(cache, f, clave, false);
        // The pictures are painted first, so the items lie over them.
        for (const auto& im : ImagenesFormato)
            x.dibuja(formatea(f.valor(QString::fromUtf8(im[0]))),
                     f.numero(QString::fromUtf8(im[1])), f.numero(QString::fromUtf8(im[2])));
        deja_pasar_eventos();
        for (const ElementoFormato& e : f.elementos) {
            // Each item has its own handler: one that fails is missing from its card, and the
            // remaining items and cards are still drawn.
            try {
                elemento(x, ctx, e);
            } catch (const ErrorTarnex& err) {
                x.error(err);
            } catch (const std::exception& err) {
                // Other exceptions are wrapped under number 0 so that they pass through the same
                // filter for repeated messages.
                x.error(ErrorTarnex(0, QString::fromUtf8(err.what())));
            }
        }
    }
    return paginas;
}

// An empty selection or a format that cannot be read returns the untouched result before any
// document exists.
ResultadoFichaPdf escribe(qint32 formato, const QString& clave, const QStringList& marcadas,
                          bool articulos, Avance* avance) {
    ResultadoFichaPdf r;
    if (marcadas.isEmpty()) return r;
    const std::optional<FormatoFicha> f = formato_de(formato);
    if (!f) return r;
    // The whole document is kept in memory and lands in one step: a run cut short leaves no
    // file under the name, nor half of one.
    PdfDocQt doc(0, 0);
    r.paginas = dibuja(doc, *f, marcadas, articulos, avance);
    // A stopped run returns a new result, so the pages drawn up to then are not reported.
    if (avance && avance->detenida()) return {};
    const QString nombre = articulos ? nombre_pdf_listado(f->fichero(), clave)
                                     : nombre_pdf_documento(f->fichero(), clave);
    // The table's name comes from a file: it never takes the PDF out of the program folder.
    const QString ruta = ruta_programa(QFileInfo(nombre).fileName());
    // The path is filled in only after a successful save. When the folder or the file fails,
    // error_escritura is set and the page count stays.
    if (QDir().mkpath(QFileInfo(ruta).absolutePath()) && doc.SaveToFile(ruta))
        r.ruta = ruta;
    else
        r.error_escritura = true;
    return r;
}

}  // namespace

// Returns the pages added, or 0 when there is no format. No progress object is passed, so this run
// cannot be stopped midway.
int dibuja_fichas_pdf(PdfDoc& doc, qint32 formato, const QStringList& marcadas, bool articulos) {
    const std::optional<FormatoFicha> f = formato_de(formato);
    return f ? dibuja(doc, *f, marcadas, articulos) : 0;
}

// The number becomes text because escribe uses the key only to name the file; the records come
// from marcadas.
ResultadoFichaPdf ficha_pdf(qint32 formato, qint32 clave, const QStringList& marcadas, Avance* avance) {
    return escribe(formato, QString::number(clave), marcadas, false, avance);
}

ResultadoFichaPdf ficha_articulo_pdf(qint32 formato, const QString& clave,
                                     const QStringList& marcadas, Avance* avance) {
    return escribe(formato, clave, marcadas, true, avance);
}

}  // namespace tarnex::impresion

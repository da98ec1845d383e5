/*
 * Prints one record on a Lienzo as a single page. The public functions wrap the key in a QVariant
 * and, where no Lienzo is given, run on the program's printer; imprime then loads the format,
 * prepares page and job name, has Ficha draw pictures and items, and closes the job. Ficha draws
 * straight on the Lienzo, whose position, font and colour carry over from one item to the next, so
 * the order of the items matters. Field values come from valor_campo_ficha through one
 * ContextoFicha per job.
 */
#include "printing/fichas/ImpresionFicha.h"

#include "core/base/Twips.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "printing/cabecera/CabeceraDocumento.h"
#include "printing/valores/ContextoFicha.h"
#include "printing/valores/RutinasImpresion.h"

#include <cmath>

namespace tarnex::impresion {

namespace {

using formatos::Col;
using formatos::ElementoFormato;

struct Imagen {
    const char* archivo;
    const char* horizontal;
    const char* vertical;
};
// These names must match the picture columns of familia_fichas, numbered from 1. The document
// formats name their first picture without a number, so this table does not fit them.
constexpr Imagen Imagenes[] = {
    {"Archivo Imagen 1", "Horizontal Imagen 1", "Vertical Imagen 1"},
    {"Archivo Imagen 2", "Horizontal Imagen 2", "Vertical Imagen 2"},
    {"Archivo Imagen 3", "Horizontal Imagen 3", "Vertical Imagen 3"}};

// Centimetres as twips, halves to the even neighbour (10.5 cm: 5953.5 gives 5954).
double a_twips(double cm) { return std::nearbyint(cm * TwipsPorCm); }

// A picture drawn at its own size with its top left at (x, y); a name that is empty, no regular
// image file or too large draws nothing.
void dibuja_imagen(Lienzo& lz, const QString& guardada, double x, double y) {
    const QImage img = carga_imagen(guardada);
    // Leaves before the position is touched, so a picture that cannot be loaded does not move the
    // items after it.
    if (img.isNull()) return;
    deja_pasar_eventos();
    lz.CurrentX = x;
    lz.CurrentY = y;
    lz.PaintPicture(img, x, y);
    deja_pasar_eventos();
}

// Keeps references only: the Lienzo, the context and the measure must outlive it, as they do
// inside one call of imprime.
class Ficha {
public:
    Ficha(Lienzo& l, ContextoFicha& c, const MedidaTexto& m) : lz(l), ctx(c), medida(m) {}

    void imagenes_formato();
    void elemento(const ElementoFormato& e);

private:
    void forma(const ElementoFormato& e, const QString& campo);
    // Prints a memo line by line at the item's place, each line aligned by itself.
    void texto_partido(const ElementoFormato& e, const QString& texto);
    // A right-aligned text ends at its place, measured in its own font as «Crear PDF» measures it.
    void alinea(const ElementoFormato& e, const QString& texto) {
        // On entry CurrentX is the right edge, on return the left one: at 12 with a text 3 wide,
        // printing starts at 9. Call it once per text, after place and font are set, as a second
        // call would shift the text again.
        if (!formatos::alineado_derecha(e.texto(Col::Alineacion)) || texto.isEmpty()) return;
        lz.CurrentX -= medida ? medida(texto) : lz.ancho_texto(texto);
    }

    Lienzo& lz;
    ContextoFicha& ctx;
    const MedidaTexto& medida;
};

void Ficha::imagenes_formato() {
    const FormatoFicha& f = ctx.formato;
    for (const Imagen& im : Imagenes) {
        const QVariant h = f.valor(QString::fromUtf8(im.horizontal));
        const QVariant v = f.valor(QString::fromUtf8(im.vertical));
        // A picture with no place is not drawn.
        if (h.isNull() || v.isNull()) continue;
        dibuja_imagen(lz, formatea(f.valor(QString::fromUtf8(im.archivo))), h.toDouble(),
                      v.toDouble());
    }
}

// Place, font and colour are set before the content is looked up, because alinea measures in the
// font in force and shapes and pictures start at the current position.
void Ficha::elemento(const ElementoFormato& e) {
    // An empty setting keeps what the item before left.
    if (!e.valor(Col::Horizontal).isNull()) lz.CurrentX = e.numero(Col::Horizontal);
    if (!e.valor(Col::Vertical).isNull()) lz.CurrentY = e.numero(Col::Vertical);
    // The font left by the item before is handed in, so the result can depend on the order of the
    // items.
    lz.Fuente = fuente_elemento(e, lz.Fuente);
    if (!e.valor(Col::Color).isNull()) lz.ForeColor = color_de_nombre(e.texto(Col::Color));

    const QString campo = e.texto(Col::Campo);
    QString texto;
    if (campo == formatos::TextoFijo) {
        texto = formatea(e.valor(Col::Texto));
    } else if (campo == formatos::Linea || campo == formatos::Cuadro ||
               campo == formatos::CuadroSombreado) {
        forma(e, campo);
    } else {
        // The value is a picture name, a long text or a plain text, tested in that order. An empty
        // picture name draws nothing.
        const ValorCampo v = valor_campo_ficha(ctx, campo, Perfil::FichaImpresora);
        if (v.imagen) {
            if (!v.imagen->isEmpty())
                dibuja_imagen(lz, *v.imagen, lz.CurrentX, lz.CurrentY);
        } else if (v.largo) {
            texto_partido(e, v.texto);
            return;   // printed already
        } else {
            texto = v.texto;
        }
    }
    // Shapes and pictures get here with an empty text: alinea then leaves the position alone, and
    // Print still runs.
    alinea(e, texto);
    lz.Print(texto);
}

void Ficha::forma(const ElementoFormato& e, const QString& campo) {
    // Both end coordinates are needed; if either is null nothing is drawn and the position stays
    // at the start point.
    if (e.valor(Col::FinHorizontal).isNull() || e.valor(Col::FinVertical).isNull()) return;
    const double x = lz.CurrentX, y = lz.CurrentY;
    const double x2 = e.numero(Col::FinHorizontal), y2 = e.numero(Col::FinVertical);
    if (campo == formatos::Linea) {
        // Unlike a box, a line without a colour of its own takes the one in force, which an
        // earlier item may have set.
        lz.Line(x, y, x2, y2, lz.ForeColor);
    } else {
        // A box takes its own colour, black when it has none.
        const qint32 color = color_de_nombre(formatea(e.valor(Col::Color)));
        if (campo == formatos::Cuadro)
            lz.Cuadro(x, y, x2, y2, color);
        else
            lz.CuadroRelleno(x, y, x2, y2, color);
    }
    // The position moves to the end point, so the empty Print in elemento runs from there.
    lz.CurrentX = x2;
    lz.CurrentY = y2;
}

void Ficha::texto_partido(const ElementoFormato& e, const QString& texto) {
    const QStringList trozos = trozos_texto(texto, ctx.caracteres_linea);
    // Without a size of its own the item takes that of the font in force, so that the row height
    // fits the letters printed.
    const double tamano = e.valor(Col::Tamano).isNull() ? lz.Fuente.tamano : e.numero(Col::Tamano);
    for (int n = 0; n < trozos.size(); ++n) {
        // Set again for each line, since alinea has moved it left by the width of the line before.
        lz.CurrentX = e.numero(Col::Horizontal);
        alinea(e, trozos[n]);
        // Rows are counted from the item's own place: with Vertical 5 and a row height of 0.5, the
        // third line (n = 2) goes at 6.
        lz.CurrentY = static_cast<float>(e.numero(Col::Vertical) + n * alto_fila(tamano));
        lz.Print(trozos[n]);
    }
}

ResultadoImpresion imprime(Lienzo& lienzo, qint32 formato, const QVariant& clave, bool prueba,
                           const MedidaTexto& medida) {
    ResultadoImpresion res;
    const int caracteres = limite_linea();
    std::optional<FormatoFicha> f;
    try {
        f = lee_formato_ficha(base_datos_empresa(), formato);
    } catch (const std::exception&) {
        // A format that cannot be read is a format that is not there.
    }
    if (!f) {
        res.estado = EstadoImpresion::FormatoInexistente;
        return res;
    }
    // Tested after the format, so a missing format raises no printer notice, and only for a Lienzo
    // that needs a printer.
    if (lienzo.necesita_impresora() && !hay_impresoras()) {
        aviso_sin_impresora();
        res.estado = EstadoImpresion::SinImpresora;
        return res;
    }

    CacheImpresion cache(base_datos_empresa());
    ContextoFicha ctx(cache, *f, clave, prueba);
    ctx.caracteres_linea = caracteres;

    // Left empty unless the format's default-page setting is false. A card of 21 by 29.7 cm then
    // gives 11907 by 16840 twips.
    std::optional<QSizeF> pagina;
    if (es_falso(f->valor(QStringLiteral("Pagina Predeterminada"))))
        pagina = QSizeF(a_twips(f->numero(QStringLiteral("Ancho"))),
                        a_twips(f->numero(QStringLiteral("Alto"))));
    lienzo.fija_pagina(pagina, false);
    lienzo.nombre_trabajo = prueba ? QStringLiteral("Prueba del formato ") +
                                         formatea(f->fila.value(QStringLiteral("Descripcion")))
                                   : singular_tipo(f->fichero()) + QLatin1Char(' ') + formatea(clave);

    // The pictures go first, so that the items are drawn over them.
    Ficha ficha(lienzo, ctx, medida);
    ficha.imagenes_formato();
    deja_pasar_eventos();
    for (const ElementoFormato& e : f->elementos) {
        // Caught per item, inside the loop. Whatever place, font or colour the item had set before
        // it failed stays in force for the next one.
        try {
            ficha.elemento(e);
        } catch (const std::exception&) {
            // An item that cannot be drawn is left out; the card goes on.
        }
    }
    // Set before the job is closed, so a refused job also reports one page; callers must look at
    // estado.
    res.paginas = 1;
    const bool ok = lienzo.EndDoc();
    lienzo.restaura();
    if (!ok) {
        res.estado = EstadoImpresion::ImpresoraRechazada;
        res.mensaje = lienzo.fallo();
    }
    return res;
}

}  // namespace

ResultadoImpresion imprime_ficha(Lienzo& lienzo, qint32 formato, qint32 codigo, bool prueba,
                                 const MedidaTexto& medida) {
    return imprime(lienzo, formato, QVariant(codigo), prueba, medida);
}

ResultadoImpresion imprime_ficha_articulo(Lienzo& lienzo, qint32 formato,
                                          const QString& referencia, bool prueba,
                                          const MedidaTexto& medida) {
    return imprime(lienzo, formato, QVariant(referencia), prueba, medida);
}

ResultadoImpresion imprime_ficha(qint32 formato, qint32 codigo, bool prueba) {
    // No measure is passed, so right alignment uses the Lienzo's own ancho_texto.
    return en_impresora_programa(
        [&](Lienzo& l) { return imprime_ficha(l, formato, codigo, prueba); });
}

ResultadoImpresion imprime_ficha_articulo(qint32 formato, const QString& referencia, bool prueba) {
    return en_impresora_programa(
        [&](Lienzo& l) { return imprime_ficha_articulo(l, formato, referencia, prueba); });
}

}  // namespace tarnex::impresion

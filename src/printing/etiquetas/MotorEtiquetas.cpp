#include "printing/etiquetas/MotorEtiquetas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Twips.h"
#include "core/codec/Ansi.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ClsCodigoBarras.h"
#include "printing/cabecera/CabeceraDocumento.h"
#include "printing/etiquetas/FormatoEtiqueta.h"
#include "printing/etiquetas/ValoresEtiqueta.h"
#include "printing/formatos/LogicaFormatos.h"
#include "printing/lienzo/Lienzo.h"
#include "printing/valores/BloquesHtml.h"
#include "printing/valores/NombresSalida.h"
#include "printing/valores/RutinasImpresion.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>

namespace tarnex::impresion {

using formatos::Col;
using formatos::ElementoFormato;

namespace {

// A printed symbol's size: pixels of 96 dots per inch in centimetres.
constexpr double CmPorPixel = 2.54 / 96.0;
// Pixels of a symbol's picture in the sheet for each pixel it takes on the screen.
constexpr int DensidadPng = 3;
// Pages of an HTML sheet whose format gives no page height lie one A4 apart.
constexpr double AltoPaginaA4 = 29.7;

// What one call of an engine reads: the format, where the label lies, the record.
struct Llamada {
    Llamada(BaseDatos& bd, FormatoFicha f) : cache(bd), formato(std::move(f)), datos(cache) {}

    CacheImpresion cache;
    FormatoFicha formato;
    OrigenEtiqueta origen;
    DatosEtiqueta datos;
    int limite = 70;
};

std::unique_ptr<Llamada> prepara(qint32 codigo, const QString& clave, int fila, int columna,
                                 bool prueba, const QString& talla, const QString& color) {
    try {
        BaseDatos& bd = base_datos_empresa();
        std::optional<FormatoFicha> f = lee_formato_etiqueta(bd, codigo);
        if (!f) return nullptr;
        auto ll = std::make_unique<Llamada>(bd, std::move(*f));
        ll->limite = limite_linea();
        ll->origen = origen_etiqueta(ll->formato, fila, columna);
        DatosEtiqueta& d = ll->datos;
        d.fichero = ll->formato.fichero();
        // Only a table the schema holds is read: any other name finds no record.
        d.definicion = ll->cache.definicion(d.fichero);
        d.registro = d.definicion ? ll->cache.registro(d.definicion->Nombre, clave) : nullptr;
        d.clave = clave;
        d.prueba = prueba;
        d.talla = talla;
        d.color = color;
        return ll;
    } catch (const std::exception&) {
        return nullptr;
    }
}

const char* const ImagenesFormato[3][3] = {
    {"Archivo Imagen 1", "Horizontal Imagen 1", "Vertical Imagen 1"},
    {"Archivo Imagen 2", "Horizontal Imagen 2", "Vertical Imagen 2"},
    {"Archivo Imagen 3", "Horizontal Imagen 3", "Vertical Imagen 3"},
};

bool es_derecha(const ElementoFormato& e) {
    return formatos::alineado_derecha(e.texto(Col::Alineacion));
}

double num(const ElementoFormato& e, Col c) {
    const QVariant v = e.valor(c);
    return v.isNull() ? 0.0 : v.toDouble();
}

// The room a label leaves an item from its place: to the label's right edge, or to its left
// edge for a right-aligned one. Centimetres.
double sitio_item(const Llamada& ll, const ElementoFormato& e) {
    const FormatoFicha& f = ll.formato;
    const double izquierda = ll.origen.izquierda - f.numero(QStringLiteral("Margen Etiqueta Izquierdo"));
    const double derecha = izquierda + f.numero(QStringLiteral("Tamaño Etiqueta Ancho")) -
                           f.numero(QStringLiteral("Margen Etiqueta Derecho"));
    const double x = ll.origen.izquierda + num(e, Col::Horizontal);
    return es_derecha(e) ? x - izquierda : derecha - x;
}

// The label's bottom edge inside its bottom margin, cm down the page (a sheet's page offset left
// out, as the label's origin leaves it).
double bajo_etiqueta(const Llamada& ll) {
    const FormatoFicha& f = ll.formato;
    return ll.origen.arriba - f.numero(QStringLiteral("Margen Etiqueta Superior")) +
           f.numero(QStringLiteral("Tamaño Etiqueta Alto")) - f.numero(QStringLiteral("Margen Etiqueta Inferior"));
}

// An item's text in the lines it prints in: its own lines, and a memo's wrapped at the line limit.
QStringList lineas_texto(const QString& texto, bool largo, int limite) {
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList r;
    for (const QString& linea : t.split(QLatin1Char('\n'))) {
        if (largo) r << trozos_texto(linea, limite);
        else r << linea;
    }
    return r;
}

// What of an item's lines prints within its label, each line `paso` below the one before and
// `alto` high: every line cut at the label's edge across, and from the first line that would run
// past the label's bottom on, none (a line is never printed over the label below). `cortado`
// when any text was left out so.
struct LineasEnEtiqueta {
    QStringList lineas;
    bool cortado = false;
};

LineasEnEtiqueta en_etiqueta(const Llamada& ll, const ElementoFormato& e, const QStringList& lineas, double paso,
                             double alto, const std::function<double(const QString&)>& ancho) {
    LineasEnEtiqueta r;
    const double sitio = sitio_item(ll, e);
    const bool derecha = es_derecha(e);
    const double arriba = ll.origen.arriba + num(e, Col::Vertical);
    const double bajo = bajo_etiqueta(ll);
    for (qsizetype k = 0; k < lineas.size(); ++k) {
        if (arriba + k * paso + alto > bajo + 1e-9) {
            r.cortado = std::any_of(lineas.begin() + k, lineas.end(), [](const QString& t) { return !t.isEmpty(); });
            break;
        }
        r.lineas << parte_que_cabe(lineas[k], sitio, derecha, ancho);
        if (r.lineas.back() != lineas[k]) r.cortado = true;
    }
    return r;
}

// A bar code drawn within its room: the item's own module, or a narrower one down to one pixel
// of 96 dots per inch (0,26 mm, still wide for a scanner) when it does not fit; never cut.
struct SimboloDibujado {
    QImage imagen;
    enum class Fallo { Ninguno, NoValido, NoCabe } fallo = Fallo::Ninguno;
};

SimboloDibujado dibuja_simbolo(const SimboloEtiqueta& s, double sitio_cm, int densidad = 1) {
    SimboloDibujado r;
    const QImage uno = ClsCodigoBarras::GetPictureBarCode(s.tipo, s.datos, 1, 1);
    if (uno.isNull()) {
        r.fallo = SimboloDibujado::Fallo::NoValido;
        return r;
    }
    const int cabe = static_cast<int>(std::floor(sitio_cm / (uno.width() * CmPorPixel) + 1e-9));
    const int modulo = std::min(s.modulo, cabe);
    if (modulo < 1) {
        r.fallo = SimboloDibujado::Fallo::NoCabe;
        return r;
    }
    r.imagen = ClsCodigoBarras::GetPictureBarCode(s.tipo, s.datos, modulo * densidad, s.alto * densidad);
    return r;
}

// --- Printer ---

void imprime_simbolo(Lienzo& l, const QImage& img, bool derecha) {
    double x = l.CurrentX;
    // A symbol right-aligned ends at the item's place.
    if (derecha) x -= img.width() * CmPorPixel;
    l.PaintPicture(img, x, l.CurrentY);
}

void escribe_linea(Lienzo& l, const QString& texto, double x, double y, bool derecha) {
    l.CurrentX = x;
    l.CurrentY = y;
    if (texto.isEmpty()) return;
    if (derecha) l.CurrentX -= 1.1 * l.ancho_texto(texto);
    l.Print(texto);
}

void elemento_impresora(Lienzo& l, Llamada& ll, const ElementoFormato& e) {
    const OrigenEtiqueta& o = ll.origen;
    const double x = o.izquierda + num(e, Col::Horizontal), y = o.arriba + num(e, Col::Vertical);
    const double x2 = o.izquierda + num(e, Col::FinHorizontal);
    const double y2 = o.arriba + num(e, Col::FinVertical);
    l.CurrentX = x;
    l.CurrentY = y;
    l.Fuente = fuente_elemento(e, l.Fuente);
    // No colour keeps the last one; an empty name is black.
    if (!e.valor(Col::Color).isNull()) l.ForeColor = color_de_nombre(e.texto(Col::Color));
    const QString campo = e.texto(Col::Campo);
    const bool derecha = es_derecha(e);
    // Measured as it is drawn, in the item's font on this page: what passes its label's edges is
    // left out.
    const auto escribe = [&](const QString& texto, bool largo) {
        const double paso = alto_fila(l.Fuente.tamano);
        const LineasEnEtiqueta r = en_etiqueta(ll, e, lineas_texto(texto, largo, ll.limite), paso, l.alto_linea(),
                                               [&l](const QString& p) { return l.ancho_texto(p); });
        for (qsizetype k = 0; k < r.lineas.size(); ++k) escribe_linea(l, r.lineas[k], x, y + k * paso, derecha);
    };
    if (campo == formatos::TextoFijo) {
        escribe(formatea(e.valor(Col::Texto)), false);
    } else if (campo == formatos::Linea) {
        l.Line(x, y, x2, y2, l.ForeColor);
    } else if (campo == formatos::Cuadro) {
        // A box takes its own colour: none is black, not the colour the item before left.
        l.Cuadro(x, y, x2, y2, color_de_nombre(e.texto(Col::Color)));
    } else if (campo == formatos::CuadroSombreado) {
        l.CuadroRelleno(x, y, x2, y2, color_de_nombre(e.texto(Col::Color)));
    } else {
        const ValorEtiqueta v =
            valor_campo_etiqueta(ll.datos, campo, l.Fuente.tamano, MotorEtiqueta::Impresora);
        if (v.imagen) {
            const QImage img = carga_imagen(*v.imagen);
            if (!img.isNull()) l.PaintPicture(img, x, y);
            deja_pasar_eventos();
            return;
        }
        if (v.simbolo) {
            // A code that cannot be drawn whole prints nothing (the user was told before the
            // print), never the bar-code font's control characters.
            const SimboloDibujado d = dibuja_simbolo(*v.simbolo, sitio_item(ll, e));
            if (!d.imagen.isNull()) imprime_simbolo(l, d.imagen, derecha);
            return;
        }
        escribe(v.texto, v.largo);
    }
}

// --- HTML ---

QString p(double v) {
    return numero_con_punto(v);
}

// The markup of a line or a box in the item's colour; a slanted line has none.
QString dibujo_html(const ElementoFormato& e, const QString& campo) {
    const QString color = formatea(e.valor(Col::Color));
    const double h = num(e, Col::Horizontal), v = num(e, Col::Vertical);
    const double fh = num(e, Col::FinHorizontal), fv = num(e, Col::FinVertical);
    if (campo == formatos::Cuadro || campo == formatos::CuadroSombreado)
        return cuadro(cm_a_pixeles(fh - h), cm_a_pixeles(fv - v),
                      campo == formatos::CuadroSombreado, color);
    if (v == fv) return regla_horizontal(cm_a_pixeles(fh - h), color);
    if (h == fh) return regla_vertical(cm_a_pixeles(fv - v), color);
    return {};
}

struct Hoja {
    QStringList lineas;
    double desplazamiento = 0;   // the page's offset down the sheet
};

// The two lines of an item: the font tag and its styles, the placed block, the content.
void bloque(Hoja& h, const ElementoFormato& e, const QString& cara, double izquierda, double arriba,
            const QString& contenido) {
    EstiloBloque estilo;
    estilo.fuente = cara;
    estilo.tamano = escapa_html(formatea(e.valor(Col::Tamano)));
    estilo.negrita = e.si(Col::Negrita);
    estilo.cursiva = e.si(Col::Cursiva);
    estilo.subrayado = e.si(Col::Subrayado);
    estilo.color = formatea(e.valor(Col::Color));
    estilo.forma = FormaBloque::Ficha;
    bloque_texto(h.lineas, estilo, izquierda, arriba, contenido);
}

double ancho_html(const QString& texto, const ElementoFormato& e) {
    return ancho_en_fuente(texto, fuente_elemento(e, FuenteLienzo{}));
}

void elemento_html(Hoja& h, Llamada& ll, const ElementoFormato& e) {
    const OrigenEtiqueta& o = ll.origen;
    const double izquierda = o.izquierda + num(e, Col::Horizontal);
    const double arriba = o.arriba + num(e, Col::Vertical) + h.desplazamiento;
    const QString fuente = formatea(e.valor(Col::Fuente));
    const QString campo = e.texto(Col::Campo);
    const bool derecha = es_derecha(e);
    // "Derecha" moves a text by 1.1 times its width in the item's font; markup stays in place.
    // As on paper, what passes its label's edges is left out.
    const auto texto = [&](const QString& entero, bool largo) {
        const FuenteLienzo f = fuente_elemento(e, FuenteLienzo{});
        const double paso = alto_fila(f.tamano);
        const LineasEnEtiqueta r = en_etiqueta(ll, e, lineas_texto(entero, largo, ll.limite), paso, alto_en_fuente(f),
                                               [&e](const QString& p) { return ancho_html(p, e); });
        // A text that shows nothing still has its block, as an empty one has.
        if (r.lineas.isEmpty() && !largo) return bloque(h, e, fuente, izquierda, arriba, QString());
        for (qsizetype k = 0; k < r.lineas.size(); ++k) {
            const QString& t = r.lineas[k];
            const double x = derecha ? izquierda - 1.1 * ancho_html(t, e) : izquierda;
            bloque(h, e, fuente, x, arriba + k * paso, escapa_html(t, false));
        }
    };
    if (campo == formatos::TextoFijo) return texto(formatea(e.valor(Col::Texto)), false);
    if (campo == formatos::Linea || campo == formatos::Cuadro ||
        campo == formatos::CuadroSombreado)
        return bloque(h, e, fuente, izquierda, arriba, dibujo_html(e, campo));
    const ValorEtiqueta v = valor_campo_etiqueta(ll.datos, campo, num(e, Col::Tamano),
                                                 MotorEtiqueta::Html);
    if (v.imagen) {
        // The sheet lies in "tmp": a picture is named by its full path.
        if (!carga_imagen(*v.imagen).isNull())
            bloque_imagen(h.lineas, izquierda, arriba, ruta_imagen(*v.imagen));
        return bloque(h, e, fuente, izquierda, arriba, QString());
    }
    if (v.simbolo) {
        // Drawn at three times the screen's density, shown at the symbol's size: sharp on any
        // screen and readable by a scanner held to it.
        const SimboloEtiqueta& s = *v.simbolo;
        const QImage img = dibuja_simbolo(s, sitio_item(ll, e), DensidadPng).imagen;
        // As on paper: a code that cannot be drawn whole leaves its place empty.
        if (img.isNull()) return bloque(h, e, fuente, izquierda, arriba, QString());
        {
            QByteArray png;
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "PNG");
            const int ancho = img.width() / DensidadPng;
            const double x = derecha ? izquierda - ancho * CmPorPixel : izquierda;
            return bloque(h, e, v.fuente_barras, x, arriba,
                          QStringLiteral("<img src='data:image/png;base64,") +
                              QString::fromLatin1(png.toBase64()) + QStringLiteral("' width=") +
                              QString::number(ancho) + QStringLiteral(" height=") +
                              QString::number(s.alto) + QStringLiteral(" alt='") +
                              escapa_html(v.texto) + QStringLiteral("'>"));
        }
    }
    texto(v.texto, v.largo);
}

void contorno(Hoja& h, const Llamada& ll) {
    const FormatoFicha& f = ll.formato;
    const double izquierda = ll.origen.izquierda - f.numero(QStringLiteral("Margen Etiqueta Izquierdo"));
    const double arriba = ll.origen.arriba - f.numero(QStringLiteral("Margen Etiqueta Superior")) +
                          h.desplazamiento;
    h.lineas << QStringLiteral("<div style='LEFT: ") + p(izquierda) +
                    QStringLiteral(" cm; POSITION: absolute; TOP: ") + p(arriba) +
                    QStringLiteral(" cm;'>")
             << QStringLiteral("<table border=0 cellpadding=0 cellspacing=0 style='border-collapse:"
                               "collapse; border:dotted .5pt ;'><tr><td style='border:dotted .5pt; "
                               "width:") +
                    p(f.numero(QStringLiteral("Tamaño Etiqueta Ancho"))) +
                    QStringLiteral("cm; height:") +
                    p(f.numero(QStringLiteral("Tamaño Etiqueta Alto"))) +
                    QStringLiteral("cm;'></td></tr></table></div>");
}

}  // namespace

bool imprime_etiqueta(Lienzo& lienzo, qint32 formato, const QString& clave, int fila,
                      int columna, bool prueba, const QString& talla, const QString& color) {
    std::unique_ptr<Llamada> ll = prepara(formato, clave, fila, columna, prueba, talla, color);
    if (!ll) return false;
    if (lienzo.necesita_impresora() && !hay_impresoras()) {
        aviso_sin_impresora();
        return false;
    }
    const FormatoFicha& f = ll->formato;
    if (!f.valor(QStringLiteral("Pagina Predeterminada")).toBool()) {
        // Twips, rounded half to even.
        const double ancho = std::nearbyint(f.numero(QStringLiteral("Tamaño Pagina Ancho")) * TwipsPorCm);
        const double alto = std::nearbyint(f.numero(QStringLiteral("Tamaño Pagina Alto")) * TwipsPorCm);
        if (ancho > 0 && alto > 0) lienzo.fija_pagina(QSizeF(ancho, alto), false);
    }
    for (const auto& im : ImagenesFormato) {
        const QImage img = carga_imagen(formatea(f.valor(QString::fromUtf8(im[0]))));
        if (img.isNull()) continue;
        lienzo.PaintPicture(img, ll->origen.izquierda + f.numero(QString::fromUtf8(im[1])),
                            ll->origen.arriba + f.numero(QString::fromUtf8(im[2])));
        deja_pasar_eventos();
    }
    deja_pasar_eventos();
    for (const ElementoFormato& e : f.elementos) {
        try {
            elemento_impresora(lienzo, *ll, e);
        } catch (const std::exception&) {
            // A step that fails leaves its item out; the label goes on.
        }
    }
    return true;
}

namespace {

// The record a label is of, as the message names it.
QString nombre_registro(const QString& fichero) {
    static const QHash<QString, QString> nombres = {
        {QStringLiteral("Articulos"), QStringLiteral("del artículo")},
        {QStringLiteral("Clientes"), QStringLiteral("del cliente")},
        {QStringLiteral("Proveedores"), QStringLiteral("del proveedor")},
        {QStringLiteral("Empleados"), QStringLiteral("del empleado")},
        {QStringLiteral("Representantes"), QStringLiteral("del representante")},
        {QStringLiteral("Familias"), QStringLiteral("de la familia")}};
    return nombres.value(fichero, QStringLiteral("del registro"));
}

QString nombre_simbologia(Simbologia s) {
    switch (s) {
        case Simbologia::Code39: return QStringLiteral("Code 39");
        case Simbologia::Ean13: return QStringLiteral("EAN-13");
        case Simbologia::Code128: return QStringLiteral("Code 128");
    }
    return {};
}

}  // namespace

namespace {

// Each record's label, as the engine reads it, item by item: `ver` gets the item, its font and its
// value (nothing for a line or a box). For the checks made before a print.
void recorre_etiquetas(qint32 formato, const QStringList& claves, bool prueba,
                       const std::function<void(Llamada&, const QString& clave, const ElementoFormato&,
                                                const FuenteLienzo&, const ValorEtiqueta&)>& ver) {
    std::unique_ptr<Llamada> ll = prepara(formato, QString(), 1, 1, prueba, {}, {});
    if (!ll) return;
    DatosEtiqueta& d = ll->datos;
    const QStringList todas = prueba ? QStringList{QString()} : claves;
    for (const QString& clave : todas) {
        if (!prueba) {
            d.clave = clave;
            d.registro = d.definicion ? ll->cache.registro(d.definicion->Nombre, clave) : nullptr;
        }
        // The font an item leaves empty is the one before it, as on paper.
        FuenteLienzo fuente;
        for (const ElementoFormato& e : ll->formato.elementos) {
            fuente = fuente_elemento(e, fuente);
            const QString campo = e.texto(Col::Campo);
            if (campo == formatos::Linea || campo == formatos::Cuadro || campo == formatos::CuadroSombreado)
                continue;
            try {
                ValorEtiqueta v;
                if (campo == formatos::TextoFijo)
                    v.texto = formatea(e.valor(Col::Texto));
                else
                    v = valor_campo_etiqueta(d, campo, fuente.tamano, MotorEtiqueta::Impresora);
                ver(*ll, clave, e, fuente, v);
            } catch (const std::exception&) {
                // An item that cannot be read prints nothing either; the others are still checked.
            }
        }
    }
}

}  // namespace

QStringList avisos_codigos_barras(qint32 formato, const QStringList& claves, bool prueba) {
    QStringList r;
    recorre_etiquetas(formato, claves, prueba,
                      [&](Llamada& ll, const QString& clave, const ElementoFormato& e, const FuenteLienzo&,
                          const ValorEtiqueta& v) {
        if (!v.simbolo || !es_campo_barras(e.texto(Col::Campo))) return;
        const SimboloEtiqueta& s = *v.simbolo;
        // The test pattern of an EAN-13 is no number: it stands for one.
        if (prueba && s.tipo == Simbologia::Ean13) return;
        const SimboloDibujado dib = dibuja_simbolo(s, sitio_item(ll, e));
        const QString quien = prueba ? QStringLiteral("Un código de %1 caracteres").arg(s.datos.size())
                                     : QStringLiteral("El código ") + nombre_registro(ll.datos.fichero) +
                                           QLatin1Char(' ') + clave;
        if (dib.fallo == SimboloDibujado::Fallo::NoCabe)
            r << quien + QStringLiteral(" no cabe en la etiqueta como código de barras ") + nombre_simbologia(s.tipo) +
                     QLatin1Char('.');
        else if (dib.fallo == SimboloDibujado::Fallo::NoValido)
            r << quien + QStringLiteral(" no se puede representar en ") + nombre_simbologia(s.tipo) +
                     (s.tipo == Simbologia::Ean13
                          ? QStringLiteral(" (hacen falta 12 cifras, o 13 con su dígito de control).")
                          : QStringLiteral("."));
    });
    return r;
}

QStringList avisos_textos_etiqueta(qint32 formato, const QStringList& claves, bool prueba) {
    QStringList r;
    recorre_etiquetas(formato, claves, prueba,
                      [&](Llamada& ll, const QString& clave, const ElementoFormato& e, const FuenteLienzo& fuente,
                          const ValorEtiqueta& v) {
        if (v.imagen || v.simbolo || v.texto.isEmpty()) return;
        // As the paper measures it: across and down, in the item's font.
        if (!en_etiqueta(ll, e, lineas_texto(v.texto, v.largo, ll.limite), alto_fila(fuente.tamano),
                         alto_en_fuente(fuente), [&fuente](const QString& t) { return ancho_en_fuente(t, fuente); })
                 .cortado)
            return;
        const QString campo = e.texto(Col::Campo);
        if (campo == formatos::TextoFijo)
            r << QStringLiteral("El texto «%1» no cabe en la etiqueta.").arg(v.texto);
        else if (prueba)
            r << QStringLiteral("El campo %1 no cabe en la etiqueta.").arg(campo);
        else
            r << QStringLiteral("El campo %1 %2 %3 no cabe en la etiqueta.")
                     .arg(campo, nombre_registro(ll.datos.fichero), clave);
    });
    return r;
}

QString texto_avisos_etiquetas(const QStringList& barras, const QStringList& textos) {
    constexpr int Mostrados = 10;
    QStringList partes;
    for (const auto& [avisos, consecuencia] :
         {std::pair{barras, QStringLiteral("Esas etiquetas saldrán sin código de barras.")},
          std::pair{textos, QStringLiteral("Esos textos saldrán cortados en el borde de la etiqueta.")}}) {
        if (avisos.isEmpty()) continue;
        QString t = avisos.mid(0, Mostrados).join(QLatin1Char('\n'));
        if (avisos.size() > Mostrados) t += QStringLiteral("\n... y %1 más.").arg(avisos.size() - Mostrados);
        partes << t + QStringLiteral("\n\n") + consecuencia;
    }
    return partes.join(QStringLiteral("\n\n"));
}

QString nombre_etiquetas(const QString& fichero, qint32 formato, const QString& clave_fichero,
                         bool prueba) {
    // The table's name comes from a file: the sheet never leaves "tmp".
    return QFileInfo(prueba ? nombre_htm(QStringLiteral("Formato_Etiqueta_"), formato)
                            : nombre_htm(fichero, clave_fichero))
        .fileName();
}

QString etiqueta_html(qint32 formato, const QString& clave_fichero, int fila, int columna,
                      bool prueba, int pagina, bool nuevo, const QString& clave_registro,
                      const QString& talla, const QString& color) {
    const QString clave = clave_registro.isEmpty() ? clave_fichero : clave_registro;
    std::unique_ptr<Llamada> ll = prepara(formato, clave, fila, columna, prueba, talla, color);
    if (!ll) return {};
    const FormatoFicha& f = ll->formato;
    const QString nombre = nombre_etiquetas(f.fichero(), formato, clave_fichero, prueba);
    const QString ruta = ruta_programa(QStringLiteral("tmp/") + nombre);
    Hoja h;
    if (nuevo) inicio_html(h.lineas, nombre);
    const double alto_pagina = f.numero(QStringLiteral("Tamaño Pagina Alto"));
    h.desplazamiento = (pagina - 1) * (alto_pagina > 0 ? alto_pagina : AltoPaginaA4);
    contorno(h, *ll);
    for (const auto& im : ImagenesFormato) {
        const QString guardada = formatea(f.valor(QString::fromUtf8(im[0])));
        if (carga_imagen(guardada).isNull()) continue;
        bloque_imagen(h.lineas, ll->origen.izquierda + f.numero(QString::fromUtf8(im[1])),
                      h.desplazamiento + ll->origen.arriba + f.numero(QString::fromUtf8(im[2])),
                      ruta_imagen(guardada));
    }
    for (const ElementoFormato& e : f.elementos) {
        try {
            elemento_html(h, *ll, e);
        } catch (const std::exception&) {
            // A step that fails leaves its item out; the label goes on.
        }
    }
    fin_html(h.lineas);
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    // A later label goes at the end of the sheet, which is not written again.
    return escribe_lineas_html(ruta, h.lineas, !nuevo) ? ruta : QString();
}

namespace {

constexpr int EtiquetasPrueba = 8;

std::vector<formatos::PosicionEtiqueta> recorrido_prueba(qint32 formato) {
    return formatos::recorrido_etiquetas(EtiquetasPrueba, etiquetas_por_fila(formato),
                                         etiquetas_por_columna(formato));
}

bool existe_formato_etiqueta(qint32 formato) {
    try {
        return lee_formato_etiqueta(base_datos_empresa(), formato).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

QString hoja_prueba_etiquetas(qint32 formato) {
    QString ruta;
    bool primera = true;
    for (const formatos::PosicionEtiqueta& p : recorrido_prueba(formato)) {
        ruta = etiqueta_html(formato, {}, p.fila, p.columna, true, p.pagina, primera);
        // A sheet missing a label would show an older or a broken file.
        if (ruta.isEmpty()) return {};
        primera = false;
    }
    return ruta;
}

ResultadoImpresion imprime_prueba_etiquetas(Lienzo& lienzo, qint32 formato) {
    ResultadoImpresion r;
    if (!existe_formato_etiqueta(formato)) {
        r.estado = EstadoImpresion::FormatoInexistente;
        return r;
    }
    if (lienzo.necesita_impresora() && !hay_impresoras()) {
        aviso_sin_impresora();
        r.estado = EstadoImpresion::SinImpresora;
        return r;
    }
    lienzo.nombre_trabajo = QStringLiteral("Prueba del formato de etiquetas %1").arg(formato);
    int pagina = 1;
    for (const formatos::PosicionEtiqueta& p : recorrido_prueba(formato)) {
        // A page is started only for a label that goes on it: no empty page at the end.
        if (p.pagina != pagina) {
            lienzo.NewPage();
            pagina = p.pagina;
        }
        imprime_etiqueta(lienzo, formato, {}, p.fila, p.columna, true);
    }
    r.paginas = pagina;
    if (!lienzo.EndDoc()) {
        r.estado = EstadoImpresion::ImpresoraRechazada;
        r.mensaje = lienzo.fallo();
    }
    return r;
}

}  // namespace tarnex::impresion

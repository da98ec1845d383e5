/*
 * Renders one record card per call as HTML lines, placing each item of a stored format by its
 * centimetres. The two public writers differ in the type of their key and meet in escribe_ficha,
 * which reads the format, builds a new context and lets PaginaFicha collect the lines before the
 * file is touched. A run therefore needs its calls in page order, starting at 1. The designer's
 * preview takes the same path with placeholders and then opens the file.
 */
#include "printing/fichas/FichaHtml.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "printing/cabecera/CabeceraDocumento.h"
#include "printing/html/DocumentoHtml.h"
#include "printing/valores/BloquesHtml.h"
#include "printing/valores/ContextoFicha.h"
#include "printing/valores/ContextoImpresion.h"
#include "printing/valores/NombresSalida.h"
#include "printing/valores/RutinasImpresion.h"

#include <QVariant>
#include <cmath>

namespace tarnex::impresion {

namespace {

using formatos::Col;
using formatos::ElementoFormato;

// Both the writer and ruta_prueba_ficha_html build the name from this prefix and the format
// number, so the preview opens the file just written.
const QString NombrePrueba = QStringLiteral("Formato_Fichero_");
// A page with no height would lay every card over the first.
constexpr double AltoPorOmision = 29.7;

// One page of a run: the state that the items share, new for every call.
class PaginaFicha {
public:
    // Only references to the context and the measuring function are kept, so both must outlive the
    // object; escribe_ficha uses it within a single statement.
    PaginaFicha(ContextoFicha& ctx, double desplazamiento, const MedidaTexto& medida)
        : ctx_(ctx), desplazamiento_(desplazamiento), medida_(medida) {}

    void escribe(QStringList& lineas);

private:
    void imagen(QStringList& lineas, const QString& guardada, const QVariant& x,
                const QVariant& y) const;
    void elemento(QStringList& lineas, const ElementoFormato& e);
    // The rule or box of a drawn item; empty for a slanting line or a missing corner.
    static QString forma(const ElementoFormato& e, const QString& campo);

    ContextoFicha& ctx_;
    double desplazamiento_;
    const MedidaTexto& medida_;
};

void PaginaFicha::imagen(QStringList& lineas, const QString& guardada, const QVariant& x,
                         const QVariant& y) const {
    // A picture that cannot be loaded is left out, so the page gets no reference to it.
    if (carga_imagen(guardada).isNull()) return;
    bloque_imagen(lineas, x.toDouble(), desplazamiento_ + y.toDouble(), ruta_imagen(guardada));
}

QString PaginaFicha::forma(const ElementoFormato& e, const QString& campo) {
    // Null is what marks a missing corner; a stored 0 is a valid position at the edge of the page.
    for (Col c : {Col::Horizontal, Col::Vertical, Col::FinHorizontal, Col::FinVertical})
        if (e.valor(c).isNull()) return {};
    const double x = e.numero(Col::Horizontal), y = e.numero(Col::Vertical);
    const double x2 = e.numero(Col::FinHorizontal), y2 = e.numero(Col::FinVertical);
    const QString color = formatea(e.valor(Col::Color));
    if (campo == formatos::Linea) {
        // A line from 2 to 7 cm at one height becomes a horizontal rule 5 cm long. This test comes
        // first, so a line whose two ends coincide counts as horizontal.
        if (y2 == y) return regla_horizontal(cm_a_pixeles(x2 - x), color);
        if (x2 == x) return regla_vertical(cm_a_pixeles(y2 - y), color);
        return {};
    }
    return cuadro(cm_a_pixeles(x2 - x), cm_a_pixeles(y2 - y), campo == formatos::CuadroSombreado,
                  color);
}

void PaginaFicha::elemento(QStringList& lineas, const ElementoFormato& e) {
    const QString campo = e.texto(Col::Campo);
    const EstiloBloque estilo{formatea(e.valor(Col::Fuente)), formatea(e.valor(Col::Tamano)),
                              e.si(Col::Negrita),
                              e.si(Col::Cursiva),
                              e.si(Col::Subrayado),
                              formatea(e.valor(Col::Color)),
                              FormaBloque::Ficha};
    const double x = e.numero(Col::Horizontal);
    const double arriba = e.numero(Col::Vertical) + desplazamiento_;
    // Drawn items leave here, before any record value is looked up. Their markup goes in as it is,
    // whereas the texts further down pass through escapa_html.
    if (campo == formatos::Linea || campo == formatos::Cuadro ||
        campo == formatos::CuadroSombreado) {
        // Markup stays where the item starts, whatever its alignment.
        bloque_texto(lineas, estilo, x, arriba, forma(e, campo));
        return;
    }
    const bool derecha = formatos::alineado_derecha(e.texto(Col::Alineacion));
    const auto izquierda = [&](const QString& texto) {
        if (!derecha || texto.isEmpty()) return x;
        // As on paper: the text ends at its place, measured in the item's own font.
        return x - (medida_ ? medida_(texto) : ancho_en_fuente(texto, fuente_elemento(e, FuenteLienzo{})));
    };
    ValorCampo v;
    if (campo == formatos::TextoFijo)
        v.texto = formatea(e.valor(Col::Texto));
    else
        v = valor_campo_ficha(ctx_, campo, Perfil::FichaHtml);
    // The stored vertical position is passed, not arriba, because imagen adds the page offset
    // itself; with arriba it would count twice.
    if (v.imagen) imagen(lineas, *v.imagen, e.valor(Col::Horizontal), e.valor(Col::Vertical));
    // A long value is cut into lines, each aligned by its own width and one row height below the
    // last: with a step of 0.5 cm the third line stands 1 cm under the first. A placeholder stays
    // in one block.
    if (v.largo && !ctx_.prueba) {
        const QStringList trozos = trozos_texto(v.texto, ctx_.caracteres_linea);
        const double paso = alto_fila(e.numero(Col::Tamano));
        for (int n = 0; n < trozos.size(); ++n)
            bloque_texto(lineas, estilo, izquierda(trozos[n]), arriba + paso * n,
                         escapa_html(trozos[n]));
        return;
    }
    bloque_texto(lineas, estilo, izquierda(v.texto), arriba, escapa_html(v.texto));
}

void PaginaFicha::escribe(QStringList& lineas) {
    const FormatoFicha& f = ctx_.formato;
    // The format's own three pictures go ahead of the items in the markup.
    for (int n = 1; n <= 3; ++n)
        imagen(lineas, formatea(f.valor(QStringLiteral("Archivo Imagen %1").arg(n))),
               f.valor(QStringLiteral("Horizontal Imagen %1").arg(n)),
               f.valor(QStringLiteral("Vertical Imagen %1").arg(n)));
    for (const ElementoFormato& e : f.elementos) {
        try {
            elemento(lineas, e);
        } catch (const std::exception&) {
            // An item that cannot be written is left out; the card goes on.
        }
    }
}

bool escribe_ficha(qint32 formato, const QVariant& inicial, bool prueba, qint32 pagina,
                   const QVariant& clave, const MedidaTexto& medida) {
    try {
        BaseDatos& bd = base_datos_empresa();
        const std::optional<FormatoFicha> f = lee_formato_ficha(bd, formato);
        if (!f) return false;
        // The name comes from the run's first code and not from clave, so the pages of a run go to
        // one file.
        const QString nombre = prueba ? nombre_htm(NombrePrueba, formato)
                                      : nombre_htm(f->fichero(), inicial);
        double alto = f->numero(QStringLiteral("Alto"));
        // Written as a negation so that a height that is not a number is replaced too, as zero and
        // negative ones are.
        if (!(alto > 0)) alto = AltoPorOmision;
        QStringList lineas;
        if (pagina == 1) inicio_html(lineas, nombre);
        CacheImpresion cache(bd);
        ContextoFicha ctx(cache, *f, clave, prueba);
        ctx.caracteres_linea = limite_linea();
        // Offsets count from page 1 at zero: with a height of 29.7, page 3 starts at 59.4 cm.
        PaginaFicha(ctx, (pagina - 1) * alto, medida).escribe(lineas);
        fin_html(lineas);
        // The file is written last, so an exception while building the lines leaves the disk as it
        // was. The final argument is true from the second page on, which adds to the file.
        return escribe_lineas_html(ruta_programa(nombre), lineas, pagina != 1);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool ficha_html(qint32 formato, qint32 codigo_inicial, bool prueba, qint32 pagina, qint32 codigo,
                const MedidaTexto& medida) {
    return escribe_ficha(formato, codigo_inicial, prueba, pagina,
                         codigo == 0 ? codigo_inicial : codigo, medida);
}

bool ficha_articulo_html(qint32 formato, const QString& codigo_inicial, bool prueba,
                         qint32 pagina, const QString& codigo, const MedidaTexto& medida) {
    return escribe_ficha(formato, codigo_inicial, prueba, pagina,
                         codigo.isEmpty() ? codigo_inicial : codigo, medida);
}

// A run names its file after the format's fichero(), so tabla has to be that same name for this
// path to match.
QString ruta_ficha_html(const QString& tabla, const QString& codigo) {
    return ruta_programa(nombre_htm(tabla, codigo));
}

QString ruta_prueba_ficha_html(qint32 formato) {
    return ruta_programa(nombre_htm(NombrePrueba, formato));
}

bool vista_previa_ficha(qint32 formato) {
    if (!ficha_html(formato, 0, true, 1, 0)) return false;
    // The card fitted to its page's width, whatever its placeholders run past it.
    double ancho = 0;
    // The card is already written here, so a failed read of the width has its own handler: the
    // preview still opens, with the width at 0.
    try {
        if (const std::optional<FormatoFicha> f = lee_formato_ficha(base_datos_empresa(), formato))
            ancho = f->numero(QStringLiteral("Ancho"));
    } catch (const std::exception&) {
        // Unknown: the preview fits what it shows.
    }
    muestra_navegador(QStringLiteral("Vista Previa"), ruta_prueba_ficha_html(formato), ancho);
    return true;
}

}  // namespace tarnex::impresion

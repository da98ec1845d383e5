/*
 * Prints one or more stored documents on a canvas, following a stored format made of bands of
 * positioned items. The entry points pick the canvas and run every check before the page is set
 * up; then each document gets its own context and draws header, detail lines and footer in that
 * order. The detail code shares one row counter, ctx.fila: rows are placed from it, wrapped texts
 * and components push it on, and salto_pagina either advances it or turns the page. An item that
 * throws is skipped, while failures of the whole job travel back in ResultadoImpresion, which
 * texto_resultado turns into a message for the user.
 */
#include "printing/document_printer/ImpresionDocumento.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ClsQrCode.h"
#include "core/widgets/Impresora.h"
#include "printing/cabecera/CabeceraDocumento.h"
#include "printing/lienzo/LienzoPintor.h"
#include "printing/valores/CamposLinea.h"
#include "printing/valores/CamposPie.h"
#include "printing/valores/ConsultasImpresion.h"
#include "printing/valores/RutinasImpresion.h"

#include <cmath>

namespace tarnex::impresion {

namespace {

using formatos::Col;
using formatos::ElementoFormato;

// The item name that gets special treatment: its text may wrap over several rows, and it is also
// where the title of a delivery note is printed.
const QString Detalle = QStringLiteral("Descripcion");

// One document printed on the page it is handed.
class Documento {
public:
    Documento(Lienzo& l, ContextoDocumento& c, ResultadoImpresion& r)
        : lz(l), ctx(c), res(r), f(c.formato) {
        alto_cabecera_ = f.valor(QStringLiteral("Alto Cabecera"));
        solo_pagina1_ = es_cierto(f.valor(QStringLiteral("Cabecera Solo Pagina 1")));
    }

    void imprime();

private:
    // Top of the detail area on this page.
    std::optional<double> arriba() const {
        // With the header on page 1 alone, later pages have nothing above the detail, so rows
        // start at 1.0 instead of below the header height.
        if (solo_pagina1_ && ctx.pagina > 1) return 1.0;
        if (alto_cabecera_.isNull()) return std::nullopt;
        return alto_cabecera_.toDouble();
    }
    // Rows count from 1, so row 1 sits exactly at the top of the detail area. With a top of 8 and
    // a row height of 0.5, row 3 starts at 8 + 2 * 0.5 = 9. Without a header height or an item
    // size there is no position, and callers then leave the pen's Y as it was.
    std::optional<double> posicion(int fila, const QVariant& tamano) const {
        const auto t = arriba();
        if (!t || tamano.isNull()) return std::nullopt;
        return *t + (fila - 1) * alto_fila(tamano.toDouble());
    }
    void viste(const ElementoFormato& e) {
        lz.Fuente = fuente_elemento(e, lz.Fuente);
        lz.ForeColor = color_de_nombre(formatea(e.valor(Col::Color)));
    }
    void coloca(const ElementoFormato& e, int fila) {
        // An empty horizontal position leaves the pen where the previous item left it.
        if (!e.valor(Col::Horizontal).isNull()) lz.CurrentX = e.numero(Col::Horizontal);
        if (const auto y = posicion(fila, e.valor(Col::Tamano))) lz.CurrentY = *y;
    }
    // Moves the pen left so that the text ends just short of the item's X: a text 2 wide at X 10
    // starts at 7.8. It shifts the current X and measures with the current font, so both must be
    // set before the call, and a second call shifts again.
    void alinea(const ElementoFormato& e, const QString& texto) {
        if (formatos::alineado_derecha(e.texto(Col::Alineacion)))
            lz.CurrentX -= 1.1 * lz.ancho_texto(texto);
    }

    void cabecera() {
        estado().PaginaActual = ctx.pagina;
        imprime_cabecera_documento(lz, ctx);
    }
    void pasada(const std::vector<Fila>& lineas, bool segunda);
    void linea(const Fila& l, int indice, bool segunda);
    void fila_detalle(const ElementoFormato& e, const LineaImpresa& l);
    void texto_largo(const ElementoFormato& e, const QString& texto);
    void texto_campo(const ElementoFormato& e, QString texto);
    // Run once all the items of a line are printed, so that the columns beside a wrapped
    // description stay on its first row. A description of three pieces on row 5 leaves 2 extra
    // rows: the counter goes to 7, and salto_pagina then moves it to 8. The reset keeps those rows
    // from being added again for the next line.
    void fin_filas_descripcion() {
        ctx.fila += extra_descripcion_;
        extra_descripcion_ = 0;
    }
    void salto_pagina();
    void componentes(const Fila& l, bool en_albaran);
    void albaran(const Fila& l);
    void pie();
    void qr(const ElementoFormato& e, bool tbai);

    Lienzo& lz;
    ContextoDocumento& ctx;
    ResultadoImpresion& res;
    const formatos::FormatoDocumento& f;
    // Kept as a QVariant because an empty height differs from 0: when empty, rows have no computed
    // position and salto_pagina does not turn the page.
    QVariant alto_cabecera_;
    bool solo_pagina1_ = false;
    // Rows the description took beyond its first one. It waits here, apart from ctx.fila, until
    // the whole line is printed.
    int extra_descripcion_ = 0;
    const Fila* cabecera_albaran_ = nullptr;
};

// A kind that es_tipo_documento does not accept gets its header and nothing else. Attendance
// reports make two passes, work and then materials, over the same row counter, so the second
// continues below the first. The footer is drawn once, on whichever page is current when the lines
// run out.
void Documento::imprime() {
    cabecera();
    if (!es_tipo_documento(ctx.fichero)) return;
    const bool asistencia = ctx.fichero == documentos::PartesAsistencia;
    pasada(lineas_documento(ctx, asistencia ? QStringLiteral("Trabajo") : QString()), false);
    if (asistencia) pasada(lineas_documento(ctx, QStringLiteral("Material")), true);
    pie();
}

// The index restarts at 0 in each pass; linea relies on that to print a title at the head of each.
void Documento::pasada(const std::vector<Fila>& lineas, bool segunda) {
    for (std::size_t i = 0; i < lineas.size(); ++i) linea(lineas[i], static_cast<int>(i), segunda);
}

// Prints one stored line with whatever hangs from it, and leaves ctx.fila on the next free row. A
// line whose article stands for a delivery note is handed over to albaran, which does its own row
// counting.
void Documento::linea(const Fila& l, int indice, bool segunda) {
    ctx.linea_total_partida = false;
    if (es_linea_albaran(l.valor(QStringLiteral("Articulo")))) {
        albaran(l);
        return;
    }
    const auto& campos = f.banda(formatos::Banda::Detalle);
    // The section title borrows font, colour and row height from the first detail item. A pass
    // without lines never gets here, so it has no title.
    if (ctx.fichero == documentos::PartesAsistencia && indice == 0 && !campos.empty()) {
        const ElementoFormato& e = campos.front();
        lz.CurrentX = lz.ScaleWidth() / 3;
        if (const auto y = posicion(ctx.fila, e.valor(Col::Tamano))) lz.CurrentY = *y;
        viste(e);
        lz.Fuente.negrita = true;
        lz.Fuente.cursiva = false;
        lz.Fuente.subrayado = false;
        // The row is used up only when the title is printed; with the setting at "Si" the first
        // line takes its place.
        if (GetSetting(QStringLiteral("Opciones"), QStringLiteral("NoEncabezadosPartesAsistencia")) !=
            QStringLiteral("Si")) {
            lz.Print(segunda ? QStringLiteral("MATERIALES") : QStringLiteral("TRABAJOS"));
            ++ctx.fila;
        }
    }
    // The document's own header serves as both the currency and the supplier source of its lines;
    // both are null when the document has no header.
    const Fila* proveedor = ctx.cabecera ? &*ctx.cabecera : nullptr;
    const LineaImpresa li{l, proveedor, proveedor, false};
    for (const ElementoFormato& e : campos) fila_detalle(e, li);
    fin_filas_descripcion();
    // Components are placed below ctx.fila, so the wrapped rows must already be counted. The page
    // check comes last and sees the row of the last component.
    componentes(l, false);
    salto_pagina();
}

// Places and styles the pen first, because the text routines align with the current font and X.
// Long texts advance ctx.fila at once, so later items of the same line print on the last row of
// the long text; wrapped descriptions do not.
void Documento::fila_detalle(const ElementoFormato& e, const LineaImpresa& l) {
    try {
        coloca(e, ctx.fila);
        viste(e);
        const QString campo = e.texto(Col::Campo);
        if (campo == formatos::TextoFijo) {
            texto_campo(e, formatea(e.valor(Col::Texto)));
            return;
        }
        if (campo == formatos::Linea) {
            // The start of the next row is the lower edge of this one, so the rule runs under the
            // text.
            const auto y = posicion(ctx.fila + 1, e.valor(Col::Tamano));
            if (y && !e.valor(Col::Horizontal).isNull() && !e.valor(Col::FinHorizontal).isNull())
                lz.Line(e.numero(Col::Horizontal), *y, e.numero(Col::FinHorizontal), *y,
                        lz.ForeColor);
            texto_campo(e, QString());
            return;
        }
        const TextoCampo t = texto_campo_linea(ctx, l, campo);
        if (t.largo)
            texto_largo(e, t.texto);
        else
            texto_campo(e, t.texto);
    } catch (const std::exception&) {
        // A row that cannot be printed is left out; the line goes on.
    }
}

// Prints a long text in pieces of at most ctx.caracteres_linea characters, one per row. The loop
// depends on parte_texto taking each piece off pendiente. The counter moves between pieces and not
// after the last: three pieces starting on row 4 leave it at 6, and salto_pagina adds the usual
// step.
void Documento::texto_largo(const ElementoFormato& e, const QString& texto) {
    QString pendiente = texto;
    const double x = e.numero(Col::Horizontal);
    while (true) {
        const bool ultimo = pendiente.size() <= ctx.caracteres_linea;
        QString trozo = ultimo ? pendiente : parte_texto(pendiente, ctx.caracteres_linea);
        lz.CurrentX = x;
        alinea(e, trozo);
        // The last piece prints at the Y where the pen already stands; for a text of a single
        // piece that is the one coloca set.
        if (!ultimo)
            if (const auto y = posicion(ctx.fila, e.valor(Col::Tamano))) lz.CurrentY = *y;
        if (ctx.prueba) trozo = texto_de_prueba(trozo);
        lz.Print(trozo);
        if (ultimo) break;
        ++ctx.fila;
    }
}

void Documento::texto_campo(const ElementoFormato& e, QString texto) {
    alinea(e, texto);
    texto = quita_saltos_linea(texto);
    if (e.texto(Col::Campo) != Detalle) {
        lz.Print(texto);
        return;
    }
    extra_descripcion_ = 0;
    const QStringList trozos = trozos_texto(texto, ctx.caracteres_articulos);
    for (int k = 0; k < trozos.size(); ++k) {
        deja_pasar_eventos();
        QString trozo = trozos[k];
        // X starts afresh for each piece, since alinea has already moved it above and for the
        // piece before; otherwise the shifts would add up.
        lz.CurrentX = e.numero(Col::Horizontal);
        alinea(e, trozo);
        if (const auto y = posicion(ctx.fila + extra_descripcion_, e.valor(Col::Tamano)))
            lz.CurrentY = *y;
        if (ctx.prueba) trozo = texto_de_prueba(trozo);
        lz.Print(trozo);
        // Counted only when another piece follows, so a description that fits on one row adds
        // nothing.
        if (k + 1 < trozos.size()) ++extra_descripcion_;
    }
}

// Called once a row is finished. It tests the bottom of the row just printed: if that is still
// above the footer the counter moves on one row, otherwise the page is turned and rows start again
// at 1.
void Documento::salto_pagina() {
    const QVariant a = f.valor(QStringLiteral("Alto")), p = f.valor(QStringLiteral("Alto Pie"));
    // An empty footer height is none; an empty page height is the page's own.
    const double alto = a.isNull() || a.toDouble() <= 0 ? lz.ScaleHeight() : a.toDouble();
    const double pie = p.isNull() ? 0 : p.toDouble();
    // The rows' own measure, not where the printer's font left the pen: the PDF breaks alike.
    const auto& detalle = f.banda(formatos::Banda::Detalle);
    const QVariant t = detalle.empty() ? QVariant() : detalle.back().valor(Col::Tamano);
    const double tamano = t.isNull() ? lz.Fuente.tamano : t.toDouble();
    const auto tope = arriba();
    // Without a top for the detail area there is nothing to measure against, so the page is not
    // turned.
    if (!tope || !pagina_llena(*tope, ctx.fila, tamano, alto, pie)) {
        ++ctx.fila;
        return;
    }
    lz.CurrentY = pie_fila(*tope, ctx.fila, tamano) + 1;
    lz.CurrentX = lz.ScaleWidth() - 8;
    lz.Print(TextoContinua);
    // The number must change before the header is drawn, because both cabecera and arriba read
    // ctx.pagina.
    ++ctx.pagina;
    ctx.fila = 1;
    lz.NewPage();
    ++res.paginas;
    if (!solo_pagina1_) cabecera();
    // cabecera also sets this, but it is skipped when the header belongs to page 1 alone.
    estado().PaginaActual = ctx.pagina;
}

// Prints the parts of a compound article, one row each, in the columns of the detail band. It
// needs "Si" in both the format and the article. Items other than article, fixed text, quantity
// and description stay blank on these rows.
void Documento::componentes(const Fila& l, bool en_albaran) {
    const QString articulo = l.valor(QStringLiteral("Articulo")).toString();
    if (formatea(f.valor(QStringLiteral("Detalle Compuesto"))) != QStringLiteral("Si")) return;
    const Fila* art = ctx.cache.registro(QStringLiteral("Articulos"), articulo);
    if (!art || formatea(art->valor(QStringLiteral("Compuesto"))) != QStringLiteral("Si")) return;
    const std::vector<Fila> comp =
        lee_filas(ctx.bd(), sql_componentes(), {articulo});
    if (comp.empty()) return;
    for (std::size_t k = 1; k <= comp.size(); ++k) {
        const Fila& c = comp[k - 1];
        for (const ElementoFormato& e : f.banda(formatos::Banda::Detalle)) {
            try {
                // In a plain line ctx.fila is still the row of the article, so on row 5 the first
                // component goes to row 6. In a delivery note salto_pagina has already moved on,
                // so with the counter at 6 the first component takes row 6 itself.
                const int s = ctx.fila + static_cast<int>(k) - (en_albaran ? 2 : 1);
                coloca(e, s + 1);
                viste(e);
                const QString campo = e.texto(Col::Campo);
                QString t;
                if (campo == QStringLiteral("Articulo"))
                    t = formatea(c.valor(QStringLiteral("Referencia")));
                else if (campo == formatos::TextoFijo)
                    t = formatea(e.valor(Col::Texto));
                else if (campo == QStringLiteral("Cantidad"))
                    t = cantidad_componente(l.valor(QStringLiteral("Cantidad")),
                                            c.valor(QStringLiteral("Cantidad")));
                else if (campo == Detalle)
                    t = formatea(c.valor(QStringLiteral("Descripcion")));
                alinea(e, t);
                lz.Print(quita_saltos_linea(t));
            } catch (const std::exception&) {
                // A component item that cannot be printed is left out; the line goes on.
            }
        }
    }
    // Leaves the counter on the last component in a plain line, where salto_pagina follows, and on
    // the next free row in a delivery note.
    ctx.fila += static_cast<int>(comp.size());
}

// Expands a line that stands for a delivery note. If the format turns detail off, the note becomes
// one row with its title and total; otherwise its own lines are read and printed under the title.
// Kinds that are not sales take the purchase notes. A note whose header is not found prints
// nothing and uses no row.
void Documento::albaran(const Fila& l) {
    const qint32 numero = numero_de_linea_albaran(l.valor(QStringLiteral("Articulo")).toString());
    const bool venta = es_tipo_venta(ctx.fichero);
    const QString tipo = venta ? documentos::AlbaranesVenta : documentos::AlbaranesCompra;
    const Fila* cab = ctx.cache.registro(QStringLiteral("Cabecera ") + tipo, numero);
    if (!cab) return;
    QString titulo = QStringLiteral("Albarán nº ") + formatea(numero) + QStringLiteral(" del ") +
                     formatea(cab->valor(QStringLiteral("Fecha")));
    // The cut to 20 characters applies to the remarks alone, not to the whole title.
    if (es_cierto(f.valor(QStringLiteral("IncluirObser"))))
        titulo += QStringLiteral(" ") + formatea(f.valor(QStringLiteral("TextoObserva"))) +
                  QStringLiteral(": ") + formatea(cab->valor(QStringLiteral("Observaciones"))).left(20);
    const auto& campos = f.banda(formatos::Banda::Detalle);

    if (es_falso(f.valor(QStringLiteral("Detalle")))) {
        for (const ElementoFormato& e : campos) {
            try {
                coloca(e, ctx.fila);
                viste(e);
                const QString campo = e.texto(Col::Campo);
                QString t;
                if (campo == formatos::TextoFijo)
                    t = formatea(e.valor(Col::Texto));
                else if (campo == Detalle)
                    t = titulo;
                else if (campo == QStringLiteral("Importe"))
                    t = ctx.prueba ? QStringLiteral("999,99")
                                   : ctx.cache.total(numero, tipo, QStringLiteral("Total"));
                alinea(e, t);
                if (ctx.prueba && campo != formatos::TextoFijo) t = texto_de_prueba(t);
                lz.Print(t);
            } catch (const std::exception&) {
                // An item that cannot be printed is left out; the line goes on.
            }
        }
        salto_pagina();
        return;
    }

    const DefTabla* def = ctx.cache.definicion(QStringLiteral("Lineas ") + tipo);
    const std::vector<Fila> lineas = lee_filas(
        ctx.bd(), sql_lineas(tipo, columna_clave(def), orden_articulos(f)), {numero});
    // Leaving before the title means that a note without lines shows no title either.
    if (lineas.empty()) return;
    if (es_falso(f.valor(QStringLiteral("Sin Cabecera"))) && !titulo.isEmpty()) {
        for (const ElementoFormato& e : campos) {
            if (e.texto(Col::Campo) != Detalle) continue;
            coloca(e, ctx.fila);
            lz.Fuente = fuente_elemento(e, lz.Fuente);
            lz.ForeColor = color_de_nombre(formatea(e.valor(Col::Color)));
            // Bold comes after the item's font, because that assignment replaces the whole font.
            lz.Fuente.negrita = true;
            lz.Print(titulo);
            salto_pagina();
            break;
        }
    }
    // Lines of a note take their currency from the note's header, not from the document being
    // printed. Only purchase notes have a supplier.
    const LineaImpresa base{lineas.front(), cab, venta ? nullptr : cab, true};
    for (const Fila& ln : lineas) {
        ctx.linea_total_partida = false;
        const LineaImpresa li{ln, base.moneda, base.proveedor, true};
        for (const ElementoFormato& e : campos) fila_detalle(e, li);
        fin_filas_descripcion();
        // The row is closed before the components, the reverse of linea; the `true` passed to
        // componentes makes up for that one row.
        salto_pagina();
        componentes(ln, true);
    }
}

void Documento::pie() {
    const QVariant a = f.valor(QStringLiteral("Alto")), p = f.valor(QStringLiteral("Alto Pie"));
    const double origen = (a.isNull() || a.toDouble() <= 0 ? lz.ScaleHeight() : a.toDouble()) -
                          (p.isNull() ? 0 : p.toDouble());
    for (const ElementoFormato& e : elementos_pie(ctx)) {
        try {
            if (!e.valor(Col::Horizontal).isNull()) lz.CurrentX = e.numero(Col::Horizontal);
            if (!e.valor(Col::Vertical).isNull()) lz.CurrentY = origen + e.numero(Col::Vertical);
            viste(e);
            const QString campo = e.texto(Col::Campo);
            const bool derecha = formatos::alineado_derecha(e.texto(Col::Alineacion));
            if (campo == formatos::QrTbai || campo == formatos::Qr) {
                qr(e, campo == formatos::QrTbai);
                continue;
            }
            if (campo == formatos::Linea || campo == formatos::Cuadro ||
                campo == formatos::CuadroSombreado) {
                // A line or box needs both end coordinates; without them the item is passed over.
                if (!e.valor(Col::FinHorizontal).isNull() && !e.valor(Col::FinVertical).isNull()) {
                    const double x = lz.CurrentX, y = lz.CurrentY;
                    const double x2 = e.numero(Col::FinHorizontal);
                    const double y2 = origen + e.numero(Col::FinVertical);
                    if (campo == formatos::Linea)
                        lz.Line(x, y, x2, y2, lz.ForeColor);
                    else if (campo == formatos::Cuadro)
                        lz.Cuadro(x, y, x2, y2, lz.ForeColor);
                    else
                        lz.CuadroRelleno(x, y, x2, y2, lz.ForeColor);
                }
                continue;
            }
            TextoCampo t;
            if (campo == formatos::TextoFijo)
                t.texto = limpia_texto_fijo(formatea(e.valor(Col::Texto)));
            else
                t = texto_campo_pie(ctx, campo);
            if (t.largo) {
                const QStringList trozos = trozos_texto(t.texto, ctx.caracteres_linea);
                for (int n = 0; n < trozos.size(); ++n) {
                    lz.CurrentX = e.numero(Col::Horizontal);
                    if (derecha) lz.CurrentX -= 1.1 * lz.ancho_texto(trozos[n]);
                    // Pieces go down from the item's own position, one row height apart, without
                    // touching ctx.fila.
                    lz.CurrentY = origen + e.numero(Col::Vertical) + n * alto_fila(e.numero(Col::Tamano));
                    lz.Print(trozos[n]);
                }
                continue;
            }
            // The final text is settled before aligning, so the width measured is that of what is
            // printed.
            t.texto = texto_impreso_pie(ctx, campo, std::move(t.texto));
            if (derecha) lz.CurrentX -= 1.1 * lz.ancho_texto(t.texto);
            lz.Print(t.texto);
        } catch (const std::exception&) {
            // An item that cannot be printed is left out; the band goes on.
        }
    }
}

// Draws a QR code with its label beneath. For the `tbai` kind, content and label come from the
// document's stored record, and stay empty if the document was not found. The other kind encodes
// the item's text, or the configured address when there is none, and uses it as the label too.
void Documento::qr(const ElementoFormato& e, bool tbai) {
    QString texto, etiqueta;
    int tamano = 130;
    if (tbai) {
        if (ctx.encontrado()) {
            texto = ctx.cache.descripcion(ctx.tabla, ctx.cab(QStringLiteral("Numero")),
                                          QStringLiteral("QrContenido"));
            etiqueta = ctx.cache.descripcion(ctx.tabla, ctx.cab(QStringLiteral("Numero")),
                                             QStringLiteral("QrLabel"));
        }
    } else {
        texto = formatea(e.valor(Col::Texto));
        if (texto.isEmpty()) texto = direccion_qr_por_defecto();
        etiqueta = texto;
        tamano = a_largo(formatea(f.valor(QStringLiteral("urlQrSize"))));
    }
    // No content, no code: nothing is drawn, not even its label.
    if (texto.isEmpty()) return;
    const QImage imagen = ClsQrCode().GetPictureQrCode(texto, tamano, tamano);
    double alto = 0;
    // A code that cannot be built does not stop the document: it is counted for texto_resultado to
    // report, and the label moves up because the picture's height stays 0.
    if (imagen.isNull())
        ++res.qr_fallidos;
    else
        alto = lz.PaintPicture(imagen, lz.CurrentX, lz.CurrentY);
    lz.CurrentY += alto + 0.1;
    if (formatos::alineado_derecha(e.texto(Col::Alineacion))) {
        // Checks that the row has the column before reading it. Tickets shift the label by its
        // exact width, other formats by a tenth more.
        const bool ticket = f.fila.contains(QStringLiteral("Ticket")) &&
                            !es_falso(f.valor(QStringLiteral("Ticket")));
        const double w = lz.ancho_texto(etiqueta);
        lz.CurrentX -= ticket ? w : 1.1 * w;
    }
    if (tbai || es_cierto(f.valor(QStringLiteral("urlQr")))) lz.Print(etiqueta);
}

}  // namespace

// Kinds in the catalogue bring their own singular. For others only the first word changes, and
// "nes" is tested before the plain "s": "Ordenes de Carga" becomes "Orden de Carga", where
// dropping just the "s" would give "Ordene".
QString singular_tipo(const QString& tipo) {
    if (const ClaseDocumento* c = clase_documento(tipo)) return c->palabras.singular.trimmed();
    const qsizetype blanco = tipo.indexOf(QLatin1Char(' '));
    QString primera = blanco < 0 ? tipo : tipo.left(blanco);
    if (primera.endsWith(QStringLiteral("nes")))
        primera.chop(2);
    else if (primera.endsWith(QLatin1Char('s')))
        primera.chop(1);
    return primera + (blanco < 0 ? QString() : tipo.mid(blanco));
}

// Sales invoices are named by series and issued number, such as "Factura A - 125". Those without
// an issued number, and all other kinds, use the singular of the kind and the number passed in.
QString nombre_trabajo_documento(const QString& tipo, const QVariant& numero) {
    if (tipo == documentos::FacturasVenta) {
        const QString tabla = QStringLiteral("Cabecera Facturas de Venta");
        const QString serie = descripcion_codigo(tabla, numero, QStringLiteral("SerieE"));
        QString emitido = descripcion_codigo(tabla, numero, QStringLiteral("NumeroE"));
        // Number 0 is never an issued number: the column may hold it as its default.
        if (emitido == QStringLiteral("0")) emitido.clear();
        if (!emitido.isEmpty())
            return QStringLiteral("Factura ") + serie + QStringLiteral(" - ") + emitido;
    }
    return singular_tipo(tipo) + QLatin1Char(' ') + formatea(numero);
}

// Prints all the documents as a single job. Each early return comes before fija_pagina, so a
// refused job leaves the canvas as it was. An empty list still sets up the page and calls EndDoc.
ResultadoImpresion imprime_documentos_formato(Lienzo& lienzo, qint32 formato,
                                              const QList<qint32>& numeros, bool prueba) {
    ResultadoImpresion res;
    estado().PaginaActual = 1;
    if (lienzo.necesita_impresora() && !hay_impresoras()) {
        aviso_sin_impresora();
        res.estado = EstadoImpresion::SinImpresora;
        return res;
    }
    const auto f = formato_documento(formato);
    if (!f) {
        res.estado = EstadoImpresion::FormatoInexistente;
        return res;
    }
    // `Fichero` names the tables read: only the program's own kinds print.
    if (!formatos::tipo_documento(f->fichero())) {
        res.estado = EstadoImpresion::TipoDesconocido;
        return res;
    }
    // Every document's totals before the first page: a job is never left half printed.
    if (!prueba)
        for (qint32 n : numeros)
            if (auto fallo = fallo_totales(f->fichero(), n)) {
                res.estado = EstadoImpresion::SinTotales;
                res.mensaje = *fallo;
                return res;
            }
    std::optional<QSizeF> pagina;
    // The format's own measures count only when the default page is switched off; otherwise
    // `pagina` stays empty. A width of 21 becomes 21 * 567 = 11907.
    if (es_falso(f->valor(QStringLiteral("Pagina Predeterminada"))))
        pagina = QSizeF(std::round(f->numero(QStringLiteral("Ancho")) * 567),
                        std::round(f->numero(QStringLiteral("Alto")) * 567));
    lienzo.fija_pagina(pagina, es_cierto(f->valor(QStringLiteral("Impresion Horizontal"))));
    if (prueba)
        lienzo.nombre_trabajo = QStringLiteral("Prueba del formato ") + formatea(f->valor(QStringLiteral("Descripcion")));
    else if (!numeros.isEmpty())
        lienzo.nombre_trabajo =
            nombre_trabajo_documento(f->fichero(), numeros.front()) +
            (numeros.size() > 1 ? QStringLiteral(" y %1 más").arg(numeros.size() - 1) : QString());

    // One cache serves the whole job, so documents share the records it has already read.
    CacheImpresion cache(base_datos_empresa());
    const int linea = limite_linea(), articulos = limite_articulos();
    res.paginas = 1;
    for (qsizetype i = 0; i < numeros.size(); ++i) {
        if (i > 0) {
            lienzo.NewPage();
            ++res.paginas;
        }
        // A new context for each document keeps its page and row counters apart, while res.paginas
        // goes on counting for the whole job.
        ContextoDocumento ctx(cache, *f, numeros[i], prueba);
        ctx.caracteres_linea = linea;
        ctx.caracteres_articulos = articulos;
        Documento d(lienzo, ctx, res);
        d.imprime();
    }
    const bool ok = lienzo.EndDoc();
    // Restores the canvas whether or not the job was accepted.
    lienzo.restaura();
    if (!ok) {
        res.estado = EstadoImpresion::ImpresoraRechazada;
        res.mensaje = lienzo.fallo();
    }
    return res;
}

ResultadoImpresion imprime_documento_formato(Lienzo& lienzo, qint32 formato, qint32 numero,
                                             bool prueba) {
    return imprime_documentos_formato(lienzo, formato, {numero}, prueba);
}

// Runs a job on the program's printer while holding its turn. The canvas is declared after the
// turn, so it is destroyed first and the printer is not released while the canvas still uses it.
// When the turn is refused, `run` is not called.
ResultadoImpresion en_impresora_programa(const std::function<ResultadoImpresion(Lienzo&)>& run) {
    Impresora& impresora = Printer();
    // Another print still on the printer keeps it: this job cannot start on it.
    const TurnoImpresora turno(impresora);
    if (!turno) {
        ResultadoImpresion r;
        r.estado = EstadoImpresion::ImpresoraRechazada;
        r.mensaje = texto_impresora_ocupada();
        return r;
    }
    LienzoPintor lienzo(impresora);
    return run(lienzo);
}

ResultadoImpresion imprime_documento_formato(qint32 formato, qint32 numero, bool prueba) {
    return en_impresora_programa(
        [&](Lienzo& l) { return imprime_documento_formato(l, formato, numero, prueba); });
}

// An empty result means there is nothing to tell. A job that printed can still bring a message if
// a QR code failed.
QString texto_resultado(const ResultadoImpresion& r, qint32 formato) {
    switch (r.estado) {
        case EstadoImpresion::Impreso:
            return r.qr_fallidos > 0
                       ? QStringLiteral("No se ha podido dibujar algún código QR del documento.")
                       : QString();
        // The user was already told by aviso_sin_impresora; a text here would show a second box.
        case EstadoImpresion::SinImpresora: return {};
        case EstadoImpresion::FormatoInexistente:
            return QStringLiteral("No existe el formato de impresión nº %1.").arg(formato);
        case EstadoImpresion::TipoDesconocido:
            return QStringLiteral("El formato de impresión nº %1 no es de ningún tipo de documento "
                                  "conocido.")
                .arg(formato);
        case EstadoImpresion::ImpresoraRechazada:
            return r.mensaje.isEmpty()
                       ? QStringLiteral("La impresora no ha aceptado el trabajo de impresión.")
                       : r.mensaje;
        case EstadoImpresion::SinTotales: return r.mensaje;
    }
    return {};
}

void avisa_resultado(const ResultadoImpresion& r, qint32 formato) {
    const QString t = texto_resultado(r, formato);
    if (!t.isEmpty()) MsgBox(t, Botones::Aceptar, Icono::Informacion, titulo_programa());
}

// Bottom edge of a row, which is also where the next one starts: with a top of 8 and a height of
// 0.5, row 3 ends at 9.5.
double pie_fila(double arriba, int fila, double tamano) {
    return arriba + fila * alto_fila(tamano);
}

// With a page of 29.7 and a footer of 4.2 the limit is 25.5. From a top of 8 with rows of 0.5, row
// 35 ends at 25.5 and fits, even with a small rounding error; row 36 ends at 26 and fills the
// page.
bool pagina_llena(double arriba, int fila, double tamano, double alto, double alto_pie) {
    // A ten-thousandth of slack: a row that ends on the footer's top still fits.
    return pie_fila(arriba, fila, tamano) > alto - alto_pie + 1e-4;
}

// Used by qr for items without a text of their own; if this is empty as well, no code is drawn.
QString direccion_qr_por_defecto() {
    return GetSetting(QStringLiteral("Instalación"), QStringLiteral("DireccionQr"));
}

}  // namespace tarnex::impresion

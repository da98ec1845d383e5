/*
 * Turns a stored format and a document number into a list of HTML lines, and on request writes
 * them to a file or opens them in a preview window. `lineas_documento_html` sets up a fresh cache,
 * context and `Representacion`; that object appends the header, the detail rows and then the
 * footer to one shared list. `ctx.fila` is the row cursor which the detail methods advance, while
 * `exceso` notes how far the rows push the footer down. The footer must therefore come last.
 * `documento_html` adds the file handling, and `vista_previa_formato` joins writing and showing in
 * test mode.
 */
#include "printing/html/DocumentoHtml.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "printing/cabecera/CabeceraDocumento.h"
#include "printing/valores/BloquesHtml.h"
#include "printing/valores/CamposLinea.h"
#include "printing/valores/CamposPie.h"
#include "printing/valores/ConsultasImpresion.h"
#include "printing/valores/NombresSalida.h"
#include "printing/valores/RutinasImpresion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>
#include <memory>

namespace tarnex::impresion {

namespace {

using formatos::Col;
using formatos::ElementoFormato;

const QString Descripcion = QStringLiteral("Descripcion");

// Without `con_estilos` bold, italic and underline are dropped, but font, size and colour still
// come from the item.
EstiloBloque estilo_de(const ElementoFormato& e, bool con_estilos = true) {
    EstiloBloque s{formatea(e.valor(Col::Fuente)), formatea(e.valor(Col::Tamano)),
                   con_estilos && e.si(Col::Negrita), con_estilos && e.si(Col::Cursiva),
                   con_estilos && e.si(Col::Subrayado), formatea(e.valor(Col::Color))};
    return s;
}

// In test mode the name depends on the format code alone and `numero` is ignored, so each new
// preview of a format takes the place of the previous one.
QString nombre_fichero(const formatos::FormatoDocumento& f, qint32 numero, bool prueba) {
    return prueba ? nombre_htm(QStringLiteral("Formato_Documento_"), formatea(f.codigo()))
                  : nombre_htm(f.fichero(), numero);
}

// One rendering: the state that the bands share lives here, new for every call.
class Representacion {
public:
    Representacion(ContextoDocumento& c, QStringList& l) : ctx(c), lineas(l), f(c.formato) {
        alto_cabecera_ = f.numero(QStringLiteral("Alto Cabecera"));
        // The footer's top edge before any shift: a page 29.7 high with a footer of 5 starts it at
        // 24.7.
        origen_pie_ = f.numero(QStringLiteral("Alto")) - f.numero(QStringLiteral("Alto Pie"));
    }

    void escribe();

private:
    // Rows count from 1, and row 1 starts right at the header's height. The step is the height for
    // this item's own font size, so items of different sizes on one row drift apart further down.
    // With a header of 10 and a row height of 0.5, row 3 is at 11.
    double fila_y(int fila, const ElementoFormato& e) const {
        return alto_cabecera_ + (fila - 1) * alto_fila(e.numero(Col::Tamano));
    }
    // Left edge of a text: the item's, or for a right-aligned item its text's width (in the
    // item's own font) times 1.1 before it.
    double izquierda(const ElementoFormato& e, const QString& texto) const {
        // For a right-aligned item `x` is the right edge: at 10, a text 2 cm wide starts at 10 -
        // 2.2 = 7.8. An empty text has no width to subtract and stays at `x`.
        const double x = e.numero(Col::Horizontal);
        if (!formatos::alineado_derecha(e.texto(Col::Alineacion)) || texto.isEmpty()) return x;
        return x - 1.1 * ancho_en_fuente(texto, fuente_elemento(e, FuenteLienzo{}));
    }
    // A row that reaches past the top of the footer moves the footer below it, 1 cm to spare;
    // the first item of a row decides for the row.
    void exceso(const ElementoFormato& e) {
        // With the footer at 24.7, a row at 25 gives 0.3 and a shift of 1.3. Each later row that
        // overruns replaces the shift with its own, measured from the unshifted footer, so shifts
        // do not add up.
        const double o = fila_y(ctx.fila, e) - origen_pie_;
        if (o <= 0) return;
        if (fila_exceso_ == 0 || fila_exceso_ != ctx.fila) desplazamiento_pie_ = o + 1;
        fila_exceso_ = ctx.fila;
    }
    // One block of a raw text on a detail row.
    void bloque_fila(const ElementoFormato& e, const QString& texto, int fila,
                     bool con_estilos = true) {
        // The position is measured on the raw text and only the written text is escaped; measuring
        // "&amp;" in place of "&" would push right-aligned texts too far left.
        bloque_texto(lineas, estilo_de(e, con_estilos), izquierda(e, texto), fila_y(fila, e),
                     escapa_html(texto));
    }

    void pasada(const std::vector<Fila>& filas, bool materiales);
    void linea(const Fila& l, bool primera, bool materiales);
    void campo_detalle(const ElementoFormato& e, const LineaImpresa& l, bool en_albaran);
    void observaciones(const ElementoFormato& e, const QString& texto);
    void albaran(const Fila& l);
    void pie();
    void pie_elemento(const ElementoFormato& e);

    ContextoDocumento& ctx;
    QStringList& lineas;
    const formatos::FormatoDocumento& f;
    double alto_cabecera_ = 0;
    double origen_pie_ = 0;
    // Rows taken by the last description that `campo_detalle` wrapped, its first row included. It
    // keeps its value between lines, so `linea` reads it only when `texto_partido_` is set.
    int filas_extra_ = 0;
    bool texto_partido_ = false;
    // Last row found to run into the footer; 0 means none yet, which cannot clash with a real row
    // because they count from 1.
    int fila_exceso_ = 0;
    double desplazamiento_pie_ = 0;
};

void Representacion::escribe() {
    ctx.pagina = 1;
    estado().PaginaActual = 1;
    cabecera_documento_html(lineas, ctx);
    // Kinds that are not documents have no detail lines or footer here, so they end with the
    // header band.
    if (!es_tipo_documento(ctx.fichero)) return;

    const bool asistencia = ctx.fichero == documentos::PartesAsistencia;
    ctx.fila = 1;
    pasada(lineas_documento(ctx, asistencia ? QStringLiteral("Trabajo") : QString()), false);
    // `ctx.fila` is not reset between the passes, so the materials go on below the last row of the
    // work lines.
    if (asistencia) pasada(lineas_documento(ctx, QStringLiteral("Material")), true);
    // The shift of the footer is final only after every detail row has been through `exceso`.
    pie();
}

void Representacion::pasada(const std::vector<Fila>& filas, bool materiales) {
    // "First" is counted within each pass, which lets the work and the materials each get their
    // own heading in `linea`.
    for (std::size_t i = 0; i < filas.size(); ++i) linea(filas[i], i == 0, materiales);
}

// Writes one detail line at `ctx.fila` and leaves the cursor on the row where the next one starts.
// A line that stands for a delivery note is handed over whole to `albaran`, which moves the cursor
// itself.
void Representacion::linea(const Fila& l, bool primera, bool materiales) {
    // A subtotal mark lasts for the line that carries it, as on paper.
    ctx.linea_total_partida = false;
    if (es_linea_albaran(l.valor(QStringLiteral("Articulo")))) {
        albaran(l);
        return;
    }
    const auto& campos = f.banda(formatos::Banda::Detalle);
    if (!campos.empty() && primera && ctx.fichero == documentos::PartesAsistencia &&
        GetSetting(QStringLiteral("Opciones"), QStringLiteral("NoEncabezadosPartesAsistencia")) !=
            QStringLiteral("Si")) {
        const ElementoFormato& e = campos.front();
        // The heading borrows the style of the band's first item but not its position: it starts a
        // third of the way across, at 7 on a page 21 wide.
        bloque_texto(lineas, estilo_de(e), f.numero(QStringLiteral("Ancho")) / 3,
                     fila_y(ctx.fila, e),
                     materiales ? QStringLiteral("MATERIALES") : QStringLiteral("TRABAJOS"));
        ++ctx.fila;
    }
    const Fila* cab = ctx.cabecera ? &*ctx.cabecera : nullptr;
    const LineaImpresa li{l, cab, cab, false};
    for (const ElementoFormato& e : campos) campo_detalle(e, li, false);
    ++ctx.fila;
    // The wrapped rows are added on top of the normal step. A description on 3 rows from row 5
    // fills rows 5 to 7, and the next line starts at 5 + 1 + 3 = 9, leaving one row blank.
    if (texto_partido_) ctx.fila += filas_extra_;
    texto_partido_ = false;
}

// Writes one item of a detail line. Rules and ordinary texts leave `ctx.fila` alone, a memo moves
// it through `observaciones`, and a wrapped description only reports its rows in `filas_extra_`.
// Inside a delivery note (`en_albaran`) the description stays on a single row.
void Representacion::campo_detalle(const ElementoFormato& e, const LineaImpresa& l,
                                   bool en_albaran) {
    try {
        const QString campo = e.texto(Col::Campo);
        if (campo == formatos::Linea) {
            exceso(e);
            const double ancho = cm_a_pixeles(e.numero(Col::FinHorizontal) - e.numero(Col::Horizontal));
            bloque_texto(lineas, estilo_de(e), e.numero(Col::Horizontal), fila_y(ctx.fila, e),
                         regla_horizontal(ancho));
            return;
        }
        TextoCampo t;
        if (campo == formatos::TextoFijo)
            t.texto = formatea(e.valor(Col::Texto));
        else
            t = texto_campo_linea(ctx, l, campo);
        if (t.largo) {
            exceso(e);
            observaciones(e, t.texto);
            return;
        }
        QString texto = quita_saltos_linea(t.texto);
        exceso(e);
        if (campo != Descripcion || en_albaran) {
            bloque_fila(e, texto, ctx.fila);
            return;
        }
        // A description longer than the limit goes on as many rows as it needs.
        filas_extra_ = 0;
        QString pendiente = texto;
        while (true) {
            deja_pasar_eventos();
            // A text of exactly the limit still counts as the last piece: with a limit of 50, 50
            // characters give one row and 51 are split. The loop relies on `parte_texto` taking
            // each piece off `pendiente`.
            const bool ultimo = pendiente.size() <= ctx.caracteres_articulos;
            QString trozo = ultimo ? pendiente : parte_texto(pendiente, ctx.caracteres_articulos);
            if (!ultimo) texto_partido_ = true;
            // Test text replaces each piece after the split, so the number of rows still follows
            // the real text.
            if (ctx.prueba) trozo = texto_de_prueba(trozo);
            // The offset is added to the row without moving `ctx.fila`, so the line's other items
            // stay level with the description's first row.
            bloque_fila(e, trozo, ctx.fila + filas_extra_);
            ++filas_extra_;
            if (ultimo) break;
        }
    } catch (const std::exception&) {
        // An item that cannot be written is left out; the line goes on.
    }
}

// Unlike a wrapped description, a memo moves `ctx.fila` itself and leaves it on its last row.
// Three pieces from row 4 end with the cursor on 6, and the caller's own step makes it 7. Items
// that come later in the band are written on that last row, so the order of the items matters.
void Representacion::observaciones(const ElementoFormato& e, const QString& texto) {
    QString pendiente = texto;
    while (pendiente.size() > ctx.caracteres_linea) {
        QString trozo = parte_texto(pendiente, ctx.caracteres_linea);
        if (ctx.prueba) trozo = texto_de_prueba(trozo);
        bloque_fila(e, trozo, ctx.fila);
        ++ctx.fila;
    }
    if (ctx.prueba) pendiente = texto_de_prueba(pendiente);
    bloque_fila(e, pendiente, ctx.fila);
}

// Prints a delivery note in place of the line that refers to it, either as one summary row or as a
// heading followed by the note's own lines, depending on "Detalle".
void Representacion::albaran(const Fila& l) {
    const qint32 numero = numero_de_linea_albaran(l.valor(QStringLiteral("Articulo")).toString());
    const bool venta = es_tipo_venta(ctx.fichero);
    const QString tipo =
        venta ? documentos::AlbaranesVenta : documentos::AlbaranesCompra;
    const Fila* cab = ctx.cache.registro(QStringLiteral("Cabecera ") + tipo, numero);
    // When the note's header is not found nothing is written and no row is used up.
    if (!cab) return;
    QString titulo = QStringLiteral("Albarán nº ") + formatea(numero) + QStringLiteral(" del ") +
                     formatea(cab->valor(QStringLiteral("Fecha")));
    // The heading takes at most the first 20 characters of the note's remarks, after the format's
    // own label.
    if (es_cierto(f.valor(QStringLiteral("IncluirObser"))))
        titulo += QStringLiteral(" ") + formatea(f.valor(QStringLiteral("TextoObserva"))) +
                  QStringLiteral(": ") +
                  formatea(cab->valor(QStringLiteral("Observaciones"))).left(20);
    const auto& campos = f.banda(formatos::Banda::Detalle);

    if (es_falso(f.valor(QStringLiteral("Detalle")))) {
        // One summary row: the heading, the note's total and the fixed texts, without styles.
        for (const ElementoFormato& e : campos) {
            try {
                const QString campo = e.texto(Col::Campo);
                QString t;
                if (campo == formatos::TextoFijo)
                    t = formatea(e.valor(Col::Texto));
                else if (campo == Descripcion)
                    t = titulo;
                else if (campo == QStringLiteral("Importe"))
                    t = ctx.prueba ? QStringLiteral("999,99")
                                   : ctx.cache.total(numero, tipo, QStringLiteral("Total"));
                // Fixed texts belong to the format and not to a document, so test mode shows them
                // as they are.
                if (ctx.prueba && campo != formatos::TextoFijo) t = texto_de_prueba(t);
                exceso(e);
                bloque_fila(e, t, ctx.fila, false);
            } catch (const std::exception&) {
                // An item that cannot be written is left out; the line goes on.
            }
        }
        ++ctx.fila;
        return;
    }

    const DefTabla* def = ctx.cache.definicion(QStringLiteral("Lineas ") + tipo);
    const std::vector<Fila> filas = lee_filas(
        ctx.bd(), sql_lineas(tipo, columna_clave(def), orden_articulos(f)), {numero});
    // Leaving before the heading is written means that a note without lines does not leave a
    // heading alone on the page.
    if (filas.empty()) return;
    if (es_falso(f.valor(QStringLiteral("Sin Cabecera"))) && !titulo.isEmpty()) {
        for (const ElementoFormato& e : campos) {
            // The heading goes where the first description item stands and takes one row. A band
            // without that item gets no heading and uses no row for it.
            if (e.texto(Col::Campo) != Descripcion) continue;
            exceso(e);
            bloque_titulo(lineas, estilo_de(e), e.numero(Col::Horizontal), fila_y(ctx.fila, e),
                          escapa_html(titulo));
            ++ctx.fila;
            break;
        }
    }
    for (const Fila& ln : filas) {
        ctx.linea_total_partida = false;
        // The header passed along is the note's own, not that of the document being printed; for a
        // sales note the third member stays null.
        const LineaImpresa li{ln, cab, venta ? nullptr : cab, true};
        for (const ElementoFormato& e : campos) campo_detalle(e, li, true);
        ++ctx.fila;
    }
}

void Representacion::pie() {
    for (const ElementoFormato& e : elementos_pie(ctx)) {
        try {
            pie_elemento(e);
        } catch (const std::exception&) {
            // An item that cannot be written is left out; the footer goes on.
        }
    }
}

// Writes one footer item. Its vertical position is relative to the footer's top, and every item
// gets the same shift, so the footer moves as one piece.
void Representacion::pie_elemento(const ElementoFormato& e) {
    const QString campo = e.texto(Col::Campo);
    const double x = e.numero(Col::Horizontal), y = e.numero(Col::Vertical);
    // With the footer at 24.7, an item at 2 and a shift of 1.3, the block goes at 28.
    const double arriba = origen_pie_ + y + desplazamiento_pie_;
    const EstiloBloque estilo = estilo_de(e);
    if (campo == formatos::Linea || campo == formatos::Cuadro ||
        campo == formatos::CuadroSombreado) {
        const double x2 = e.numero(Col::FinHorizontal), y2 = e.numero(Col::FinVertical);
        QString marca;   // the engine's own markup, not escaped
        if (campo == formatos::Linea) {
            // Only exactly horizontal or vertical lines get a mark; a slanted one leaves `marca`
            // empty. Lengths are turned into pixels here, while the block's position stays in
            // centimetres.
            if (y == y2)
                marca = regla_horizontal(cm_a_pixeles(x2 - x));
            else if (x == x2)
                marca = regla_vertical(cm_a_pixeles(y2 - y));
        } else {
            marca = cuadro(cm_a_pixeles(x2 - x), cm_a_pixeles(y2 - y),
                           campo == formatos::CuadroSombreado);
        }
        bloque_texto(lineas, estilo, x, arriba, marca);
        return;
    }
    TextoCampo t;
    if (campo == formatos::TextoFijo)
        t.texto = limpia_texto_fijo(formatea(e.valor(Col::Texto)));
    else if (campo != formatos::Qr && campo != formatos::QrTbai)
        t = texto_campo_pie(ctx, campo);
    if (t.largo) {
        // Memo lines move with the rest of the footer.
        const QStringList trozos = trozos_texto(t.texto, ctx.caracteres_linea);
        // Each piece goes one row height below the one before: at 0.5 per row the third is 1 cm
        // under the first. Other footer items are not pushed down, so the format must leave room
        // for them.
        for (int n = 0; n < trozos.size(); ++n)
            bloque_texto(lineas, estilo, izquierda(e, trozos[n]),
                         arriba + n * alto_fila(e.numero(Col::Tamano)), escapa_html(trozos[n]));
        return;
    }
    // This has to come before the block is placed, because `izquierda` must measure the text that
    // is really written. QR items arrive here with an empty text.
    t.texto = texto_impreso_pie(ctx, campo, std::move(t.texto));
    bloque_texto(lineas, estilo, izquierda(e, t.texto), arriba, escapa_html(t.texto));
}

QString carpeta_tmp() {
    return ruta_programa(QStringLiteral("tmp"));
}

}  // namespace

// Builds the path from the same folder and name as `documento_html`, which returns no path;
// `vista_previa_formato` depends on both giving the same one.
QString ruta_documento_html(qint32 formato, qint32 numero, bool prueba) {
    const auto f = formato_documento(formato);
    if (!f) return {};
    return QDir(carpeta_tmp()).filePath(nombre_fichero(*f, numero, prueba));
}

// In test mode the check of the totals is skipped, as `numero` then need not belong to any
// document: the preview passes 0.
std::optional<QStringList> lineas_documento_html(qint32 formato, qint32 numero, bool prueba,
                                                 bool cabeza) {
    const auto f = formato_documento(formato);
    if (!f) return std::nullopt;
    // A document whose totals cannot be computed gives no rendering, rather than blanks.
    if (!prueba)
        if (auto fallo = fallo_totales(f->fichero(), numero)) throw ErrorTarnex(errores::ConversionNoValida, *fallo);
    QStringList lineas;
    if (cabeza) inicio_html(lineas, nombre_fichero(*f, numero, prueba));
    // The cache lasts for this call only, so a later rendering reads the data again instead of
    // showing old values.
    CacheImpresion cache(base_datos_empresa());
    ContextoDocumento ctx(cache, *f, numero, prueba);
    // Both limits must be set before `escribe`, since the wrapping of memos and descriptions reads
    // them from the context.
    ctx.caracteres_linea = limite_linea();
    ctx.caracteres_articulos = limite_articulos();
    Representacion(ctx, lineas).escribe();
    fin_html(lineas);
    return lineas;
}

bool documento_html(qint32 formato, qint32 numero, bool prueba, qint32 modo) {
    const auto f = formato_documento(formato);
    if (!f) return false;
    const QString ruta = QDir(carpeta_tmp()).filePath(nombre_fichero(*f, numero, prueba));
    const bool anadir = modo != 1;
    std::optional<QStringList> lineas;
    // The reason for a failure is lost here, since only false comes back. A caller that needs it
    // has to use `lineas_documento_html`, which lets the exception through.
    try {
        lineas = lineas_documento_html(formato, numero, prueba, !anadir);
    } catch (const std::exception&) {
        // No lines to write: the answer says so and the caller tells the user.
    }
    // The order matters: `*lineas` is read only once it is known to hold something, and the folder
    // is created before the write. On failure the file is removed in append mode too, together
    // with any renderings already in it.
    bool ok = lineas && QDir().mkpath(carpeta_tmp()) &&
              escribe_lineas_html(ruta, *lineas, anadir);
    // A preview must never show an older file (maybe another client's) in place of this one.
    if (!ok && QFileInfo(ruta).isFile()) QFile::remove(ruta);
    return ok;
}

// The window is owned here and destroyed on return, which works because it is shown modally: the
// call that shows it comes back only after it is closed.
void muestra_navegador(const QString& titulo, const QString& ruta, double ancho_pagina) {
    std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmNavegador")));
    if (!w) return;
    w->setWindowTitle(titulo);
    // Qt accepts `setProperty` for an undeclared name and merely stores a dynamic property, so the
    // declared ones are looked up first.
    if (ancho_pagina > 0 && w->metaObject()->indexOfProperty("AnchoPagina") >= 0)
        w->setProperty("AnchoPagina", ancho_pagina);
    const QUrl url = QUrl::fromLocalFile(ruta);
    // The preview window takes the file by its `Direccion`, which shows it as the web engine
    // reads it; otherwise the browser control takes it, or a window without one itself.
    if (w->metaObject()->indexOfProperty("Direccion") >= 0)
        w->setProperty("Direccion", ruta);
    else if (QObject* b = w->findChild<QObject*>(QStringLiteral("brwWebBrowser")))
        b->setProperty("url", url);
    else
        w->setProperty("url", url);
    muestra_ventana(w.get(), true);
}

bool vista_previa_formato(qint32 formato) {
    const QString ruta = ruta_documento_html(formato, 0, true);
    QString fallo;
    if (ruta.isEmpty())
        fallo = QStringLiteral("No existe el formato de impresión nº %1.").arg(formato);
    else if (!documento_html(formato, 0, true, 1))
        fallo = QStringLiteral("No se ha podido escribir el fichero de la vista previa %1.")
                    .arg(QDir::toNativeSeparators(ruta));
    if (!fallo.isEmpty()) {
        MsgBox(fallo, Botones::Aceptar, Icono::Informacion, titulo_programa());
        return false;
    }
    // The designer's page, fitted to the window: its placeholders may run past the paper's edge.
    const auto f = formato_documento(formato);
    // If the format can no longer be read the width is 0, which `muestra_navegador` takes as
    // unknown and does not set.
    muestra_navegador(QStringLiteral("Vista Previa"), ruta, f ? f->numero(QStringLiteral("Ancho")) : 0);
    return true;
}

}  // namespace tarnex::impresion

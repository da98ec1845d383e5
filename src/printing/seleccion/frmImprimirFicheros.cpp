/*
 * Prints, previews, saves as PDF or mails the cards of the checked records, choosing between two
 * sets of engine calls: one for articles, keyed by text, and one for the other tables, keyed by
 * number. The table name decides this, both in the column widths and in clave(), which turns a
 * listed code into the key the engines take. It must therefore be set before carga() and stay the
 * same while the window is in use. The checked codes are read before the background work starts.
 * Mailing reuses crear_pdf() with opening turned off and goes on only if it gets a path.
 */
#include "printing/seleccion/frmImprimirFicheros.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BusquedasClave.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/fichas/FichaHtml.h"
#include "printing/fichas/FichaPdf.h"
#include "printing/fichas/ImpresionFicha.h"
#include "printing/html/DocumentoHtml.h"
#include "printing/valores/ContextoImpresion.h"

#include <QDir>
#include <QPushButton>
#include <memory>
#include <vector>

namespace tarnex::seleccion {

namespace {

// Shared by all windows of this class and created on the first call. An empty function means that
// imprime() goes to the card engine.
frmImprimirFicheros::ImpresionFicha& impresion() {
    static frmImprimirFicheros::ImpresionFicha f;
    return f;
}

// The type held in the key picks the engine, not its content: the text "42" is printed as an
// article, the number 42 as a record of another table. Keys must therefore come from clave(). A
// function set through fija_impresion() gets the same key and replaces both engines.
bool imprime(qint32 formato, const QVariant& clave) {
    if (impresion()) return impresion()(formato, clave);
    using namespace impresion;
    const ResultadoImpresion r =
        clave.typeId() == QMetaType::QString
            ? imprime_ficha_articulo(formato, clave.toString(), false)
            : imprime_ficha(formato, clave.toInt(), false);
    // A missing printer has been told already; a missing format prints nothing, as the preview.
    if (r.estado == EstadoImpresion::ImpresoraRechazada) avisa_resultado(r, formato);
    return r.impreso();
}

}  // namespace

// An empty function restores the card engine. Set it before printing starts, as imprime() reads it
// for each card.
void frmImprimirFicheros::fija_impresion(ImpresionFicha f) {
    impresion() = std::move(f);
}

frmImprimirFicheros::frmImprimirFicheros(QWidget* padre) : VentanaSeleccion(padre) {
    setObjectName(QStringLiteral("frmImprimirFicheros"));
    btnImprimir = boton_salida(QStringLiteral("btnImprimir"), QStringLiteral("&Imprimir"));
    btnVer = boton_salida(QStringLiteral("btnVer"), QStringLiteral(" &Vista  Previa"));
    btnPDF = boton_salida(QStringLiteral("btnPDF"), QStringLiteral("   Crear   &PDF"));
    btnCorreo = boton_salida(QStringLiteral("btnCorreo"), QStringLiteral("&E-Mail"));
    connect(btnImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(btnVer, &QPushButton::clicked, this, [this] { vista_previa(); });
    // The lambda drops the checked state that clicked carries. Connected directly, that false
    // would arrive as `abrir` and the PDF would be made but not opened.
    connect(btnPDF, &QPushButton::clicked, this, [this] { crear_pdf(); });
    connect(btnCorreo, &QPushButton::clicked, this, [this] { correo(); });
    connect(btnFormato, &QPushButton::clicked, this, [this] { editar_formato(); });
    resize(860, 460);
}

// Needs tabla_ already set, since labels, formats, search fields and columns all come from it. The
// columns go in before the list is filled.
void frmImprimirFicheros::carga() {
    aplica_rotulos(rotulos_fichas(tabla_));
    carga_formatos(formatos_de(tabla_, false));
    carga_campos(tabla_);
    // This local hides the method articulos() for the rest of the function, so the method cannot
    // be called by its plain name here.
    const bool articulos = tabla_ == QLatin1String("Articulos");
    modelo()->fija_columnas(columnas_fichas(tabla_), {});
    // Both pairs add up to 3400: an article gives 250 more to its first column and takes it from
    // the second.
    ajusta_columnas(articulos ? QList<int>{1200, 2200} : QList<int>{950, 2450});
    actualiza_lista();
}

void frmImprimirFicheros::actualiza_lista() {
    const Criterios c = criterios();
    refresca(QStringLiteral("Actualizando lista de ") + tabla_,
             [&] { modelo()->fija_filas(filas_fichas(tabla_, codigo_, c)); });
}

// Articles keep their reference as text, so leading zeros and letters survive. For the other
// tables "000042" becomes 42, and the cast makes the variant hold a 32-bit integer, which
// imprime() tells apart from text.
QVariant frmImprimirFicheros::clave(const QString& texto) const {
    if (articulos()) return texto;
    return static_cast<qint32>(a_largo(texto));
}

void frmImprimirFicheros::imprimir() {
    const auto formato = formato_elegido();
    // Without a format or without rows it ends quietly, before the printer dialog opens.
    if (!formato || modelo()->filas().empty()) return;
    if (!dialogo_impresora(0)) return;
    // The cards are printed on a worker, one job each, the window alive with «Cancelar» and
    // Escape; a stop comes between two cards.
    std::vector<QVariant> claves;
    const QStringList codigos = marcadas();
    // The keys are converted before the work starts, so the worker handles finished values and
    // does not depend on the window's table or marks.
    for (const QString& c : codigos) claves.push_back(clave(c));
    qint64 impresas = 0;
    OpcionesEjecucion o;
    o.texto = QStringLiteral("Imprimiendo fichas...");
    try {
        const bool completo = ejecuta_en_fondo(this, [&](Avance& a) {
            a.fija_total(static_cast<qint64>(claves.size()));
            for (const QVariant& c : claves) {
                // The stop is checked before a card is sent, so a card already handed to the
                // engine is finished and counted.
                if (a.para()) return;
                // A refused job has said why; the next ones would only say it again.
                if (!imprime(*formato, c)) return;
                // Counted after the job succeeds: if 5 cards are checked and the stop comes after
                // the second, the message says 2 of 5.
                ++impresas;
                a.avanza();
            }
        }, o);
        if (!completo)
            MsgBox(mensaje_cancelado(QStringLiteral("Impresas %1 de %2 fichas.").arg(impresas).arg(claves.size())),
                   Botones::Aceptar, Icono::Informacion, windowTitle());
    } catch (...) {
        muestra_error();
    }
}

// Writes the cards one by one, then shows the page filed under the first checked key. Each call
// gets that first key, the card's position from 1 and the card's own key. With 000042 and 000007
// checked, the calls carry 42, 1, 42 and then 42, 2, 7, and the page shown is the one for 42.
void frmImprimirFicheros::vista_previa() {
    const auto formato = formato_elegido();
    const QStringList codigos = marcadas();
    if (!formato || codigos.isEmpty()) return;
    const QVariant primero = clave(codigos.front());
    std::vector<QVariant> claves;
    for (const QString& c : codigos) claves.push_back(clave(c));
    // Decided once before the work starts, so all the cards go through the same engine.
    const bool por_articulo = articulos();
    // The page is written on a worker, the window alive; a stopped or failed page is not shown.
    bool escritas = true;
    OpcionesEjecucion o;
    o.texto = QStringLiteral("Preparando la vista previa...");
    bool completo = false;
    try {
        completo = ejecuta_en_fondo(this, [&](Avance& a) {
            a.fija_total(static_cast<qint64>(claves.size()));
            for (qint32 n = 1; n <= static_cast<qint32>(claves.size()); ++n) {
                if (a.para()) return;
                // Positions start at 1 for the engine, while the vector starts at 0.
                const QVariant& c = claves[static_cast<std::size_t>(n - 1)];
                const bool escrita =
                    por_articulo ? impresion::ficha_articulo_html(*formato, primero.toString(), false, n, c.toString())
                                 : impresion::ficha_html(*formato, primero.toInt(), false, n, c.toInt());
                // A card that did not land would show an incomplete or an older file.
                if (!escrita) {
                    escritas = false;
                    return;
                }
                a.avanza();
            }
        }, o);
    } catch (...) {
        muestra_error();
        return;
    }
    if (!completo) {
        MsgBox(mensaje_cancelado({}), Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    if (!escritas) return;
    // The path is built from the same first key that was passed with each card; using another
    // card's key here would point to a different page.
    impresion::muestra_navegador(windowTitle(),
                                 impresion::ruta_ficha_html(tabla_, formatea(primero)));
}

// The path is returned whether or not the file was opened, which lets correo() use the same steps.
// An exception is reported here and becomes the empty path, so callers have a single failure to
// check for.
QString frmImprimirFicheros::crear_pdf(bool abrir) {
    try {
        const auto formato = formato_elegido();
        const QStringList codigos = marcadas();
        if (!formato || codigos.isEmpty()) return {};
        // The cards are made on a worker, the window alive; a stop writes no file.
        impresion::ResultadoFichaPdf r;
        const bool por_articulo = articulos();
        OpcionesEjecucion o;
        o.texto = QStringLiteral("Creando el fichero PDF...");
        const bool completo = ejecuta_en_fondo(this, [&](Avance& a) {
            // Both engines take the full list of codes as text plus the first one apart, as text
            // for an article and as a number otherwise. The result is kept outside the lambda
            // because it is read once the work is over.
            r = por_articulo ? impresion::ficha_articulo_pdf(*formato, codigos.front(), codigos, &a)
                             : impresion::ficha_pdf(*formato, a_largo(codigos.front()), codigos, &a);
        }, o);
        if (!completo) {
            MsgBox(mensaje_cancelado(QStringLiteral("No se ha generado el fichero PDF.")), Botones::Aceptar,
                   Icono::Informacion, windowTitle());
            return {};
        }
        if (r.error_escritura)
            MsgBox(QStringLiteral("No se ha podido guardar el fichero PDF."), Botones::Aceptar,
                   Icono::Informacion, titulo_programa());
        impresion::deja_pasar_eventos();
        // Only a file this run wrote is opened: never an older one of the same name.
        if (abrir && !r.ruta.isEmpty() && !abre_asociado(r.ruta, QStringLiteral("open")))
            MsgBox(QStringLiteral("Se ha creado el fichero ") + QDir::toNativeSeparators(r.ruta) +
                       QStringLiteral("."),
                   Botones::Aceptar, Icono::Informacion, titulo_programa());
        // Empty when no file was written, which is what correo() tests.
        return r.ruta;
    } catch (...) {
        muestra_error();
        return {};
    }
}

void frmImprimirFicheros::correo() {
    // Taken before the PDF is made, because the window stays alive during that time and the marks
    // could change; the address has to match the cards in the file.
    const QStringList codigos = marcadas();
    const QString ruta = crear_pdf(false);
    // Also covers an empty selection, for which crear_pdf() returns no path.
    if (ruta.isEmpty()) return;
    EstadoPrograma& e = estado();
    // Several cards have no one address: the user types it.
    e.CorreoDireccion = !articulos() && codigos.size() == 1
                            ? descripcion_codigo(tabla_, a_largo(codigos.front()),
                                                 QStringLiteral("E-Mail"))
                            : QString();
    e.CorreoAdjunto = ruta;
    // The pointer owns the e-mail window and destroys it on leaving this function, so the window
    // must be finished with when muestra_ventana() returns.
    std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmCorreos")));
    if (w) muestra_ventana(w.get(), true);
}

// Does not look at the chosen format, so the designer can be opened with none selected.
void frmImprimirFicheros::editar_formato() {
    abre_disenador_formato(QStringLiteral("frmFormatosFicheros"));
}

}  // namespace tarnex::seleccion

/*
 * Gives document windows with article lines their header fields, amounts, line grid and keys.
 * `toma_controles` collects the controls of the form page into `campos_ficha_` and its companion
 * lists, and the look-ups by index, the clearing, the enabling and the key handling all work from
 * those, so it must run first. Leaving a field goes through `deja_control`, which settles the
 * series and counter itself and passes other known fields to the shared field rules. Line work and
 * totals are handed to `gridArticulos`.
 */
#include "documents/ventana/VentanaLineasDocumento.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BusquedasClave.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/FechasHoras.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/lineas/TotalesPantalla.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/ventana/PiezasDocumento.h"
#include "documents/ventana/SalidaCampo.h"
#include "ui/controls/NombresIndexados.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QAbstractItemView>

namespace tarnex {

VentanaLineasDocumento::VentanaLineasDocumento(QWidget* parent) : VentanaDocumento(parent) {}

VentanaLineasDocumento::~VentanaLineasDocumento() = default;

// Looked up from `NombreDocumento` at each call, so it follows the property. It can be null, and
// the callers test for that.
const ClaseDocumento* VentanaLineasDocumento::clase_ventana() const { return clase_documento(NombreDocumento); }

void VentanaLineasDocumento::deja_control(int indice) {
    if (!preparada() || SoloLectura) return;
    QLineEdit* e = campo(indice);
    const ClaseDocumento* clase = clase_ventana();
    if (!e || !clase) return;
    try {
        if (indice == IndiceSerie) {
            // A one-time pass: the flag is used up by this exit from the series field, which
            // leaves the counter and the article search button as they are.
            if (ignorar_serie_) {
                ignorar_serie_ = false;
                return;
            }
            if (Creando) {
                // Leaving the series of a new document takes the next counter of that series and
                // pads the text to two digits: "3" becomes "03". A stored document keeps its
                // number.
                const qint32 serie = a_largo(e->text());
                campo(IndiceContador)->setText(siguiente_contador(serie));
                e->setText(QStringLiteral("%1").arg(serie, 2, 10, QLatin1Char('0')));
            }
        } else if (indice == IndiceContador) {
            // Padded to five digits, "42" to "00042", before `numero_en_pantalla` reads the series
            // and counter back as one number.
            e->setText(QStringLiteral("%1").arg(a_largo(e->text()), 5, 10, QLatin1Char('0')));
            const qint32 n = numero_en_pantalla();
            if (Creando && existe_en_empresa(n) && !pregunta_guardar()) {
                // What was typed is asked about first; the stored document then shows.
                Creando = false;
                if (cursor().busca(n)) mostrar();
            }
        } else if (const CampoTabla* def = def_campo_indice(*clase, indice)) {
            tarnex::sale_de_campo(*this, def->campo);
        }
    } catch (...) {
        muestra_error();
    }
    // Leaving a header field disables the article search.
    btnArtBuscar->setEnabled(false);
}

// Goes from the field's meaning to its row in the kind's table, then by that row's index to the
// control. Null when the kind is unknown, does not have the field, or the page has no control for
// it.
QLineEdit* VentanaLineasDocumento::control_de(Campo c) const {
    const ClaseDocumento* clase = clase_ventana();
    const CampoTabla* def = clase ? def_campo(*clase, c) : nullptr;
    return def ? campo(def->indice) : nullptr;
}

QLabel* VentanaLineasDocumento::nombre_de_campo(Campo c) const {
    const ClaseDocumento* clase = clase_ventana();
    const CampoTabla* def = clase ? def_campo(*clase, c) : nullptr;
    return def ? nombre(def->indice) : nullptr;
}

void VentanaLineasDocumento::cambia_comision() { gridArticulos->lineas().calcula_comision(); }

void VentanaLineasDocumento::cambian_totales() { gridArticulos->lineas().calcula_totales(); }

int VentanaLineasDocumento::formato_importes() const {
    // The currency's name stands beside the date.
    const QLabel* moneda = nombre_de_campo(Campo::Fecha);
    // The label's text decides, so it must hold exactly the name loaded by `pon_portes_y_monedas`.
    // Any other text, or no label, gives euros.
    return moneda && moneda->text() == texto_moneda_secundaria_ ? formato::Pesetas : formato::Euros;
}

// The pointer leads into `campos_ficha_` and stops being valid when `toma_controles` resizes or
// extends that vector, so it is not to be kept.
const VentanaLineasDocumento::CampoFicha* VentanaLineasDocumento::fila(int indice) const {
    for (const CampoFicha& d : campos_ficha_)
        if (d.indice == indice) return &d;
    return nullptr;
}

QLineEdit* VentanaLineasDocumento::campo(int indice) const {
    const CampoFicha* d = fila(indice);
    return d ? d->control : nullptr;
}

QLabel* VentanaLineasDocumento::nombre(int indice) const {
    const CampoFicha* d = fila(indice);
    return d ? d->nombre : nullptr;
}

QToolButton* VentanaLineasDocumento::boton_busca(int indice) const {
    const CampoFicha* d = fila(indice);
    return d ? d->busca : nullptr;
}

QLabel* VentanaLineasDocumento::etiqueta(int indice) const {
    // Caption numbers are separate from field numbers, and -1 marks a field without caption.
    // Without this test a search for -1 would match the first such field.
    if (indice < 0) return nullptr;
    for (const CampoFicha& d : campos_ficha_)
        if (d.etiqueta == indice) return d.rotulo;
    // A caption of a field the kind's table leaves out (the rectifying mark of a rectifying invoice).
    return pagina_controles_ ? control_indexado<QLabel>(pagina_controles_, "etiCampo", indice) : nullptr;
}

QLabel* VentanaLineasDocumento::importe(int indice) const {
    // Null both for an index out of range and for an amount whose label is not on the page.
    return indice >= 0 && indice < static_cast<int>(importes_.size()) ? importes_[static_cast<std::size_t>(indice)]
                                                                      : nullptr;
}

bool VentanaLineasDocumento::tiene_marca(int indice, unsigned marca) const {
    const CampoFicha* d = fila(indice);
    // `marca` may join several bits; one of them set in the field is enough.
    return d && (d->marcas & marca) != 0;
}

void VentanaLineasDocumento::toma_controles(QWidget* p) {
    // Comes first because the rest of the method finds its controls by name and index.
    restaura_nombres_indexados(p);
    pagina_controles_ = p;
    // Cuts off the rows a former call added for fields outside the kind's table, so that they are
    // gathered afresh from this page.
    campos_ficha_.resize(filas_de_tabla_);
    const auto toma = [p](CampoFicha& d) {
        d.control = control_indexado<QLineEdit>(p, "bdCampo", d.indice);
        if (d.etiqueta >= 0) d.rotulo = control_indexado<QLabel>(p, "etiCampo", d.etiqueta);
        d.nombre = control_indexado<QLabel>(p, "etiNombre", d.indice);
        d.busca = control_indexado<QToolButton>(p, "btnBuscar", d.indice);
    };
    for (CampoFicha& d : campos_ficha_) toma(d);
    lineas_.clear();
    nombres_.clear();
    busquedas_.clear();
    for (const auto& [i, e] : controles_indexados<QLineEdit>(p, QStringLiteral("bdCampo"))) {
        lineas_.push_back(e);
        if (!fila(i)) {
            // A field on the page that the table leaves out gets a bare row: `campo` finds it and
            // it is cleared and enabled with the others, but the loop over the table's rows below
            // gives it no caption, key index or change tracking.
            CampoFicha d{i, -1, "", 0, false};
            toma(d);
            campos_ficha_.push_back(d);
        }
    }
    for (const auto& [i, l] : controles_indexados<QLabel>(p, QStringLiteral("etiNombre"))) nombres_.push_back(l);
    for (std::size_t i = 0; i < importes_.size(); ++i)
        importes_[i] = control_indexado<QLabel>(p, "etiImportes", static_cast<int>(i));
    anchos_importes(importes_);
    // The series field has its own caption ("/"): it is named for what it holds.
    constexpr int kSerie = IndiceSerie;
    // Covers the kind's own rows, which come first in the vector. Each of them must have its
    // `bdCampo` control on the page.
    for (std::size_t f = 0; f < filas_de_tabla_; ++f) {
        const CampoFicha& d = campos_ficha_[f];
        QLineEdit* e = d.control;
        const QString texto = QString::fromUtf8(d.texto);
        if (d.rotulo) d.rotulo->setText(texto);
        // `tecla_propia` reads this property to know which field has the focus.
        e->setProperty("indiceCampo", d.indice);
        // The caption without its colon is the accessible name: "Fecha:" gives "Fecha".
        e->setAccessibleName(d.indice == kSerie ? QStringLiteral("Serie") : QString(texto).remove(QLatin1Char(':')));
        // Marks the field where Enter offers to save in place of moving on.
        if (d.ultimo) e->setProperty("Tag", QStringLiteral("ULTIMO"));
        // `textChanged` also fires when code sets the text, so loading a document passes through
        // here too and the editing flags are cleared after it.
        connect(e, &QLineEdit::textChanged, this, [this] { enter_modificado_por_control(); });
    }
    // Every look-up button of the form, a kind's own beside no field too (a payment's).
    for (const auto& [i, b] : controles_indexados<QToolButton>(p, QStringLiteral("btnBuscar"))) {
        busquedas_.push_back(b);
        connect(b, &QToolButton::clicked, this, [this, i] {
            // The right is checked at the click and not when the button is wired, so it is that of
            // the user current at that moment.
            if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C51"))) {
                muestra_sin_permiso();
                return;
            }
            busca_desde_boton(i);
        });
    }
}

void VentanaLineasDocumento::lee_en_cursor(const std::function<bool(qint32)>& lee) {
    try {
        // `lee` returns false when the document can no longer be read. With no records, or no
        // current number, it is not called at all.
        bool leido = HayRegistros && cursor().actual() && lee(*cursor().actual());
        if (!leido && HayRegistros) {
            // The document went meanwhile: the first one that is left.
            HayRegistros = cursor().primero();
            if (HayRegistros) lee(*cursor().actual());
        }
    } catch (...) {
        muestra_error();
    }
}

void VentanaLineasDocumento::showEvent(QShowEvent* e) {
    // Loads before the base class handles the event, so that it finds the window filled;
    // `cargada_` keeps later shows from loading again.
    if (!cargada_) carga();
    VentanaDocumento::showEvent(e);
}

void VentanaLineasDocumento::pasa_pestanas(QTabWidget* origen) {
    // Takes tab 0 each time, since removing it moves the others down, and so keeps their order.
    // `removeTab` does not delete the page, and `addTab` gives it its new parent. `origen` must
    // not be `tabFichero` itself, or the loop would never end.
    while (origen->count() > 0) {
        const QString titulo = origen->tabText(0);
        QWidget* pagina = origen->widget(0);
        origen->removeTab(0);
        tabFichero->addTab(pagina, titulo);
    }
}

void VentanaLineasDocumento::tab_solo_en_editables() {
    // A read-only field is skipped by Tab but still takes the focus with a click, so its text can
    // be selected and copied.
    for (QLineEdit* e : lineas_) e->setFocusPolicy(e->isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus);
}

void VentanaLineasDocumento::limpia_cabecera_y_lineas() {
    // Works on every field found on the page, also those outside the kind's table. Clearing a
    // tracked field that has text fires its `textChanged`, so the caller settles the editing flags
    // afterwards.
    for (QLineEdit* e : lineas_) e->clear();
    for (QLabel* l : nombres_) l->clear();
    comPortes->setCurrentIndex(0);
    gridArticulos->lineas().limpia();
    btnArtBuscar->setEnabled(false);
    limpia_bases();
    for (QLabel* l : importes_)
        if (l) l->clear();
}

void VentanaLineasDocumento::habilita_cabecera_y_lineas(bool activo) {
    for (QLineEdit* e : lineas_) e->setEnabled(activo);
    for (QLabel* l : nombres_) l->setEnabled(activo);
    for (QToolButton* b : busquedas_) b->setEnabled(activo);
    for (QWidget* w : std::initializer_list<QWidget*>{comPortes, gridArticulos, gridBases, btnArtNuevo, btnArtEliminar,
                                                      btnArtBuscar})
        w->setEnabled(activo);
}

void VentanaLineasDocumento::muestra_importes(const TotalesPantalla& t, std::size_t primero) {
    // Writes amounts 0 to 8 and 13, starting at `primero`; with 3 it writes 3 to 8 and 13. Labels
    // 9 to 12 and those above 13 keep their text, and a label the page lacks is skipped.
    for (std::size_t i = primero; i < importes_.size(); ++i)
        if (importes_[i] && (i <= 8 || i == 13)) pon_importe(importes_[i], t.etiqueta(static_cast<int>(i)));
    if (gridBases) gridArticulos->muestra_bases(gridBases);
}

void VentanaLineasDocumento::pon_portes_y_monedas() {
    const QString opciones = QStringLiteral("Opciones");
    // Emptied first, so that calling this again does not repeat the two choices. Index 0,
    // "Debidos", is also what `limpia_cabecera_y_lineas` returns to.
    comPortes->clear();
    comPortes->addItems({QStringLiteral("Debidos"), QStringLiteral("Pagados")});
    comPortes->setCurrentIndex(0);
    texto_moneda_secundaria_ = GetSetting(opciones, QStringLiteral("TextoMonedaSecundaria"));
    if (texto_moneda_secundaria_.isEmpty()) texto_moneda_secundaria_ = QStringLiteral("Pesetas");
    texto_moneda_principal_ = GetSetting(opciones, QStringLiteral("TextoMonedaPrincipal"));
    if (texto_moneda_principal_.isEmpty()) texto_moneda_principal_ = QStringLiteral("Euros");
}

QString VentanaLineasDocumento::texto_moneda() const {
    // 1 stands for the secondary currency; any other value gives the main one.
    return moneda_ == 1 ? texto_moneda_secundaria_ : texto_moneda_principal_;
}

QString VentanaLineasDocumento::campo_cabecera(int indice) const {
    QLineEdit* c = campo(indice);
    // An index without a control reads as empty text, and `fija_campo_cabecera` ignores it, so
    // callers can name fields a kind does not have.
    return c ? c->text() : QString();
}

void VentanaLineasDocumento::fija_campo_cabecera(int indice, const QString& texto) {
    if (QLineEdit* c = campo(indice)) c->setText(texto);
}

void VentanaLineasDocumento::foco_nuevo_articulo() { btnArtNuevo->setFocus(); }

void VentanaLineasDocumento::limpia_bases() {
    // Keeps the column headers, and the row count then leaves a single empty row.
    gridBases->clearContents();
    gridBases->setRowCount(1);
}

void VentanaLineasDocumento::nuevo_articulo() {
    if (!SoloLectura) gridArticulos->lineas().nuevo_articulo();
}
void VentanaLineasDocumento::eliminar_articulo() {
    if (!SoloLectura) gridArticulos->lineas().eliminar_articulo();
}
void VentanaLineasDocumento::articulo_descuento() {
    if (!SoloLectura) gridArticulos->lineas().articulo_descuento();
}

// True means the key is used up, false leaves it to the usual handling. The line keys are tried
// first, then those of the derived window, then Enter and Escape here.
bool VentanaLineasDocumento::tecla_propia(QKeyEvent* e) {
    if (!preparada()) return false;
    QWidget* foco = QApplication::focusWidget();
    const QVariant indice = foco ? foco->property("indiceCampo") : QVariant();
    // -1 when the focus is on nothing or on a control that `toma_controles` gave no index.
    const int i = indice.isValid() ? indice.toInt() : -1;
    const bool en_rejilla = foco && (foco == gridArticulos || foco == gridArticulos->txtEdit());
    // An empty result means the key was not for the lines and the search goes on. A result that
    // holds false also ends it here.
    if (const auto r = tecla_lineas(e, *gridArticulos, btnArtNuevo, btnArtEliminar, SoloLectura)) return *r;
    if (const auto r = tecla_lado(e, i)) return *r;
    const ClaseDocumento* clase = clase_ventana();
    const CampoTabla* fecha = clase ? def_campo(*clase, Campo::Fecha) : nullptr;
    const int kFecha = fecha ? fecha->indice : -1;
    constexpr int kSerie = IndiceSerie;
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // In the grid, or in the editor over its cells, Enter is left to the grid.
            if (en_rejilla || !foco) return false;
            if (foco->property("Tag").toString() == QLatin1String("ULTIMO")) {
                // On the last field Enter asks whether to save when there is something unsaved. It
                // is used up whatever the answer, so the focus does not move on.
                if ((Creando || Modificado) && !SoloLectura &&
                    MsgBox(mensaje_guardar(), Botones::SiNo, Icono::Pregunta, windowTitle()) == Respuesta::Si)
                    guardar();
                return true;
            }
            // Buttons and lists keep their own Enter; other controls of the form page pass the
            // focus to the next one.
            if (qobject_cast<QPushButton*>(foco) || qobject_cast<QAbstractItemView*>(foco)) return false;
            if (pagina_ficha()->isAncestorOf(foco)) {
                intro_al_siguiente();
                return true;
            }
            return false;
        case Qt::Key_Escape:
            // Escape cancels from the series, and from the date while a stored document is shown,
            // when the number fields are locked. In a new document Escape on the date does not
            // cancel.
            if (i == kSerie || (i == kFecha && !Creando)) {
                cancelar();
                return true;
            }
            return false;
        default: break;
    }
    return false;
}

bool VentanaLineasDocumento::fecha_incorrecta() {
    const ClaseDocumento* clase = clase_ventana();
    if (!clase) return false;
    for (const CampoTabla& d : campos_documento(*clase)) {
        // Goes by the conversion of each field, so every date the kind defines is checked and not
        // just the document's own. An empty date passes here; whether it is required is for
        // `faltan_obligatorios`.
        if (d.conversion != ConversionCampo::Fecha) continue;
        QLineEdit* e = control_de(d.campo);
        if (!e || e->text().isEmpty() || revisa_fecha(e->text()).valido) continue;
        MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion, windowTitle());
        // Set after the message closes, so that the focus stays on the wrong date. The first one
        // found ends the check.
        e->setFocus();
        return true;
    }
    return false;
}

void VentanaLineasDocumento::al_activar() {
    if (!alta_articulo_pendiente_) return;
    // Cleared first, so that one pending article reopens the code cell once, even if the window is
    // activated again meanwhile. The grid needs the focus before its cell is opened for editing.
    alta_articulo_pendiente_ = false;
    gridArticulos->setFocus();
    gridArticulos->lineas().reabre_codigo();
}

void VentanaLineasDocumento::al_cerrar() {
    // A window closed before its grid was built has no column widths to store.
    if (gridArticulos) gridArticulos->guarda_anchos();
}

}  // namespace tarnex

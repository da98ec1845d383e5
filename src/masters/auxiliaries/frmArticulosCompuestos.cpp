/*
 * Edits the component lines of one composite article in a grid whose cell texts are the working
 * copy. Loading fills the grid from the stored composition, and an editor laid over the cells
 * changes it. The totals are worked out again from the texts after changes that affect them, and a
 * save hands over all rows at once. The modified flag decides whether saving, cancelling and the
 * question on closing have anything to do. ArticuloPadre must be set before the window
 * initialises, because both the load and the save use it as their key.
 */
#include "masters/auxiliaries/frmArticulosCompuestos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/articles/frmArticulos.h"
#include "masters/auxiliaries/Composicion.h"
#include "masters/pricing/ComunPrecios.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/modRutinas34.h"
#include "ui/controls/rejilla/EditorCelda.h"
#include "ui_frmArticulosCompuestos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace tarnex {

namespace {

const QString Pregunta = QStringLiteral(
    "El artículo compuesto actual ha sufrido modificaciones. ¿Desea guardar los cambios?");

}  // namespace

frmArticulosCompuestos::frmArticulosCompuestos(QWidget* padre)
    : VentanaSencilla(QStringLiteral("frmArticulosCompuestos"), QStringLiteral("Artículos Compuestos"), padre),
      ui_(std::make_unique<Ui::frmArticulosCompuestos>()) {

    // The body is a form under the frame's ribbon.
    auto* cuerpo = new QWidget(this);
    cuerpo->setObjectName(QStringLiteral("cuerpo"));
    ui_->setupUi(cuerpo);
    raiz->addWidget(cuerpo, 1);
    etiNombre0 = ui_->etiNombre0;
    etiNombre1 = ui_->etiNombre1;
    gridArticulos = ui_->gridArticulos;
    // The widths are divided by 15 to get pixels: 1500 gives a column of 100.
    const int anchos[7] = {1500, 2800, 1000, 1000, 1000, 500, 1000};
    for (int c = 0; c < 7; ++c) gridArticulos->setColumnWidth(c, anchos[c] / 15);
    btnArtNuevo = ui_->btnArtNuevo;
    btnArtEliminar = ui_->btnArtEliminar;
    QToolButton* btnAjustar = ui_->btnAjustar;
    comPVP = ui_->comPVP;
    etiNombre8 = ui_->etiNombre8;
    etiNombre2 = ui_->etiNombre2;
    etiNombre7 = ui_->etiNombre7;
    etiEuro7 = ui_->etiEuro7;

    txtEdit = new EditorCelda(gridArticulos, QStringLiteral("txtEdit"));
    // Columns 2 and 6 cannot be typed in; column 6 is filled by calcula_totales.
    txtEdit->editable = [](int c) { return c != 2 && c != 6; };
    txtEdit->largo = [](int c) { return c == 0 ? 13 : c == 1 ? 40 : 14; };
    txtEdit->numerica = [](int c) { return c >= 2; };
    // Reference and description are taken as typed; from column 2 on, the text is read as a number
    // and rewritten in the format of its column.
    txtEdit->valida = [](int c, const QString& t) -> std::optional<QString> {
        if (c <= 1) return t;
        return texto_columna_composicion(c, a_simple(t));
    };
    connect(txtEdit, &EditorCelda::editado, this, &frmArticulosCompuestos::marca_modificado);
    // A new reference or description leaves the totals alone here; after Enter on a reference,
    // comprueba_referencia recalculates once the whole line is filled.
    connect(txtEdit, &EditorCelda::celda_escrita, this, [this](int, int c) {
        if (c >= 2) calcula_totales();
    });
    // The box needs the filter too, so that the shortcuts work during an edit and Enter on a
    // reference starts the lookup.
    txtEdit->caja()->installEventFilter(this);

    connect(btnArtNuevo, &QToolButton::clicked, this, &frmArticulosCompuestos::componente_nuevo);
    connect(btnArtEliminar, &QToolButton::clicked, this, &frmArticulosCompuestos::componente_eliminar);
    connect(btnAjustar, &QToolButton::clicked, this, &frmArticulosCompuestos::ajusta_precio);
    // A button is recognised by its caption, ampersand included, so these texts must stay equal to
    // the ones inicializa gives the ribbon.
    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this, [this](const QString&, const QString& r) {
        if (r == QLatin1String("&Guardar")) comando_guardar();
        else if (r == QLatin1String("&Cancelar")) comando_cancelar();
        else if (r == QLatin1String("&Imprimir")) imprimir();
        else if (r == QLatin1String("A&yuda")) AbrirAyuda(objectName());
        else if (r == QLatin1String("Sa&lir")) comando_salir();
    });
    recibe_teclas();
    resize(720, 480);
}

frmArticulosCompuestos::~frmArticulosCompuestos() = default;

void frmArticulosCompuestos::inicializa() {
    // Beside the article window it belongs to, when one is open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmArticulos*>(w) && w->isVisible()) {
            // Only the height follows the article window: 1250 / 15 is 83 in whole numbers, so
            // this one sits 83 pixels below its top.
            move(x(), w->y() + 1250 / 15);
            break;
        }
    const bool dual = estado().MonedaDual;
    etiEuro7->setVisible(dual);
    construye_ribbon_simple(
        ACPRibbon1, windowTitle(),
        {QStringLiteral("Modificar"), QStringLiteral("Otros"), QStringLiteral("Último")},
        {{"1", QStringLiteral("&Guardar"), 1, QStringLiteral("Guardar (Ctrl+G)")},
         {"1", QStringLiteral("&Cancelar"), 3, QStringLiteral("Cancelar (Ctrl+C)")},
         {"2", QStringLiteral("&Imprimir"), 21, QStringLiteral("Prueba de Impresión (Ctrl+I)")},
         {"3", QStringLiteral("A&yuda"), 27, QStringLiteral("Ayuda (F1)")},
         {"3", QStringLiteral("Sa&lir"), 29, QStringLiteral("Salir (Ctrl+S)")}});
    carga_composicion();
    gridArticulos->setFocus();
}

QString frmArticulosCompuestos::celda(int f, int c) const {
    return texto_celda(gridArticulos, f, c);
}

void frmArticulosCompuestos::pon_celda(int f, int c, const QString& t) {
    // The qualified name is needed: the member hides the free function of the same name, and a
    // plain call would look only at the member.
    tarnex::pon_celda(gridArticulos, f, c, t, 2);
}

void frmArticulosCompuestos::limpia_todo() {
    limpia_pestana_general();
}

void frmArticulosCompuestos::limpia_pestana_general() {
    txtEdit->oculta(false);
    etiNombre0->clear();
    etiNombre1->clear();
    for (QLabel* l : {etiNombre2, etiNombre7, etiNombre8, etiEuro7}) l->clear();
    gridArticulos->clearContents();
    // One empty row always stays, so that there is a line to type the first component in.
    gridArticulos->setRowCount(1);
}

// Shows the stored composition and drops whatever the grid held; comando_cancelar relies on this
// to undo edits, and guarda to show what was stored. Column 6 is not part of a stored line and
// comes from calcula_totales. The window is marked unchanged last, once all cells are in place.
void frmArticulosCompuestos::carga_composicion() {
    limpia_todo();
    etiNombre0->setText(ArticuloPadre);
    etiNombre1->setText(DescripcionPadre);
    setWindowTitle(QStringLiteral("Composición del Artículo ") + ArticuloPadre +
                   QStringLiteral(" - ") + DescripcionPadre);
    const auto lineas = lee_composicion(base_datos_empresa(), ArticuloPadre);
    // An article without components still gets one row to type in.
    gridArticulos->setRowCount(std::max<int>(1, static_cast<int>(lineas.size())));
    for (int f = 0; f < static_cast<int>(lineas.size()); ++f)
        for (int c = 0; c < 6; ++c) pon_celda(f, c, lineas[static_cast<std::size_t>(f)][c]);
    calcula_totales();
    gridArticulos->setCurrentCell(0, 0);
    marca_sin_cambios();
}

// Collects the rows from top to bottom, blank ones included, so that line f of the totals belongs
// to row f of the grid. Skipping a row here would put the later amounts on the wrong lines.
void frmArticulosCompuestos::calcula_totales() {
    std::vector<LineaComposicion> lineas;
    for (int f = 0; f < gridArticulos->rowCount(); ++f) {
        LineaComposicion l;
        for (int c = 0; c < 6; ++c) l[c] = celda(f, c);
        lineas.push_back(l);
    }
    const TotalesComposicionTextos t = totales_composicion(lineas);
    for (int f = 0; f < gridArticulos->rowCount(); ++f) pon_celda(f, 6, t.importes[static_cast<std::size_t>(f)]);
    etiNombre2->setText(t.cantidades);
    etiNombre7->setText(t.total);
    etiNombre8->setText(t.coste);
    etiEuro7->setText(t.otra_moneda);
}

// Fills row `f` from the article with that reference. An unknown one empties the row, beeps,
// returns the cursor to column 0 and gives false. A known one replaces columns 0 to 5, taking the
// quantity already in column 3 into account, and leaves the cursor on the quantity as the next
// thing to type.
bool frmArticulosCompuestos::comprueba_referencia(int f, const QString& referencia) {
    if (!existe_registro(QStringLiteral("Articulos"), referencia)) {
        for (int c = 0; c < 7; ++c) pon_celda(f, c, {});
        QApplication::beep();
        gridArticulos->setCurrentCell(f, 0);
        return false;
    }
    const LineaComposicion l = linea_de_articulo(referencia, celda(f, 3));
    for (int c = 0; c < 6; ++c) pon_celda(f, c, l[c]);
    gridArticulos->setCurrentCell(f, 3);
    calcula_totales();
    return true;
}

void frmArticulosCompuestos::busca_componentes() {
    // The row is noted now, while the editor is still open on it.
    const int f = txtEdit->fila();
    const auto elegidos = elige_en_busqueda(QStringLiteral("Articulos"), QStringLiteral("Referencia"),
                                            QStringLiteral("Descripcion"), QStringLiteral("Descripcion"),
                                            true);
    if (!elegidos || elegidos->isEmpty()) return;
    // A single choice only goes into the editor's box; the line is filled when the user presses
    // Enter there.
    if (elegidos->size() == 1) {
        txtEdit->caja()->setText(elegidos->first());
        marca_modificado();
        txtEdit->caja()->setFocus();
        return;
    }
    txtEdit->oculta();
    marca_modificado();
    comprueba_referencia(f, elegidos->first());
    // The first choice takes row `f` and each further one a new row below: three choices end on f,
    // f + 1 and f + 2. The previous row is made current first because componente_nuevo inserts
    // below the current row, and only if that row is filled.
    for (int i = 1; i < elegidos->size(); ++i) {
        gridArticulos->setCurrentCell(f + i - 1, 0);
        componente_nuevo();
        comprueba_referencia(f + i, elegidos->at(i));
    }
    calcula_totales();
}

// Works on the row being edited, or on the current one when no editor is open. Cancelling or
// leaving the text empty keeps the old quantity; a text that is no number brings a message and the
// question again.
void frmArticulosCompuestos::pide_cantidad() {
    const int f = txtEdit->abierto() ? txtEdit->fila() : gridArticulos->currentRow();
    txtEdit->oculta();
    while (true) {
        std::optional<QString> r = mensajes().pide_texto(QStringLiteral("Introduzca Cantidad: "),
                                                         windowTitle(), QString(), false);
        if (!r || r->isEmpty()) break;
        // Only the first 9 characters count, and the number check sees the shortened text:
        // "1234567890" is taken as "123456789".
        const QString t = r->left(9);
        if (!es_numero(t)) {
            MsgBox(QStringLiteral("Solo se permiten números"), Botones::Aceptar, Icono::Informacion,
                   windowTitle());
            continue;
        }
        pon_celda(f, 3, t);
        marca_modificado();
        calcula_totales();
        break;
    }
    gridArticulos->setFocus();
}

// Opens a line below the current one, unless the current one has neither reference nor
// description; then the cursor stays there, and repeated use does not pile up blank rows. A cell
// text the editor refuses stops it before anything changes.
void frmArticulosCompuestos::componente_nuevo() {
    if (txtEdit->abierto()) {
        if (!txtEdit->escribe()) return;
        txtEdit->oculta();
    }
    marca_modificado();
    const int f = gridArticulos->currentRow();
    if (f >= 0 && (!celda(f, 0).isEmpty() || !celda(f, 1).isEmpty())) {
        gridArticulos->insertRow(f + 1);
        gridArticulos->setCurrentCell(f + 1, 0);
    }
    gridArticulos->setFocus();
}

void frmArticulosCompuestos::componente_eliminar() {
    txtEdit->oculta(false);
    marca_modificado();
    const int f = gridArticulos->currentRow();
    // The last remaining row is emptied and not removed, which keeps the grid at one row or more.
    if (gridArticulos->rowCount() <= 1) {
        for (int c = 0; c < 7; ++c) pon_celda(0, c, {});
    } else if (f >= 0) {
        gridArticulos->removeRow(f);
    }
    // After a removal the same index holds the next line, or lies past the end: deleting row 2 of
    // three leaves rows 0 and 1, and the cursor goes to 1. With no current row, -1 becomes 0.
    gridArticulos->setCurrentCell(std::clamp(f, 0, gridArticulos->rowCount() - 1), 0);
    calcula_totales();
    gridArticulos->setFocus();
}

// Returns true once the composition is committed. A refused cell text, a missing right or a failed
// write gives false and leaves the grid as the user had it, so the edits can be saved later.
bool frmArticulosCompuestos::guarda() {
    // The open cell goes first, because the lines below are read from the grid and not from the
    // editor.
    if (txtEdit->abierto()) {
        if (!txtEdit->escribe()) return false;
        txtEdit->oculta();
    }
    // Like the article window's own save.
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C43"))) {
        muestra_sin_acceso();
        return false;
    }
    std::vector<LineaComposicion> lineas;
    for (int f = 0; f < gridArticulos->rowCount(); ++f) {
        LineaComposicion l;
        for (int c = 0; c < 6; ++c) l[c] = celda(f, c);
        lineas.push_back(l);
    }
    try {
        BaseDatos& bd = base_datos_empresa();
        Transaccion tr(bd);
        escribe_composicion(bd, ArticuloPadre, lineas);
        // Reached only if the write did not throw; an exception leaves the transaction
        // unconfirmed.
        tr.confirma();
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    // The reload has its own try because the data is already committed: an error here is shown,
    // but the save still counts as done.
    try {
        carga_composicion();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    return true;
}

void frmArticulosCompuestos::comando_guardar() {
    if (modificado_) guarda();
}

void frmArticulosCompuestos::comando_cancelar() {
    if (!modificado_) return;
    try {
        carga_composicion();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmArticulosCompuestos::comando_salir() {
    close();
}

// True means that the caller must stop: the user cancelled, or said yes and the save failed.
// Without changes nothing is asked.
bool frmArticulosCompuestos::pregunta_guardar() {
    if (!modificado_) return false;
    switch (MsgBox(Pregunta, Botones::SiNoCancelar, Icono::Pregunta, windowTitle())) {
    case Respuesta::Si:
        return !guarda();
    case Respuesta::No:
        modificado_ = false;
        return false;
    default:
        return true;
    }
}

void frmArticulosCompuestos::closeEvent(QCloseEvent* e) {
    if (carga_correcta()) {
        // The open cell is written before the question, so that its text is part of what gets
        // saved. If the editor refuses it, it stays open, and a yes then fails in guarda and keeps
        // the window.
        if (txtEdit->abierto() && txtEdit->escribe()) txtEdit->oculta();
        if (pregunta_guardar()) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

void frmArticulosCompuestos::imprimir() {
    // The print takes the grid as it stands, unsaved edits included, so an open cell is written
    // back first.
    if (txtEdit->abierto() && txtEdit->escribe()) txtEdit->oculta();
    imprime_rejilla(gridArticulos, QStringLiteral("Composición de Artículos"),
                    QStringLiteral("Artículo: ") + ArticuloPadre,
                    QStringLiteral("Descripción: ") + DescripcionPadre,
                    QStringLiteral("Cantidades: ") + etiNombre2->text() + QStringLiteral(".  Total: ") +
                        etiNombre7->text(),
                    QString(), true, true);
}

void frmArticulosCompuestos::ajusta_precio() {
    // The price number is the last character of the chosen text: one ending in 3 gives 3, and one
    // not ending in a digit gives 0.
    const int tarifa = comPVP->currentText().right(1).toInt();
    // Only an article window showing this very article takes the total.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* a = qobject_cast<frmArticulos*>(w);
        if (a && a->isVisible() && a->texto(0) == ArticuloPadre) {
            a->actualiza_pvp(tarifa, etiNombre7->text());
            return;
        }
    }
}

bool frmArticulosCompuestos::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // The keypad flag is left out, so that Ctrl combinations count the same with keypad keys.
    const auto m = k->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = m == Qt::ControlModifier;
    const int key = k->key();
    QLineEdit* caja = txtEdit->caja();
    if (ctrl && key == Qt::Key_G) {
        comando_guardar();
        return true;
    }
    if (ctrl && key == Qt::Key_S) {
        comando_salir();
        return true;
    }
    // Only the plus of the numeric keypad adds a line; the one of the main keyboard can still be
    // typed into a text.
    const bool mas = key == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier);
    if ((ctrl && key == Qt::Key_N) || key == Qt::Key_F5 || mas) {
        componente_nuevo();
        return true;
    }
    if ((ctrl && key == Qt::Key_E) || key == Qt::Key_F11) {
        componente_eliminar();
        return true;
    }
    if (key == Qt::Key_F9 && (o == caja || o == gridArticulos)) {
        pide_cantidad();
        return true;
    }
    if (key == Qt::Key_F4 && (o == caja || o == gridArticulos)) {
        // From the grid the editor has to be opened first, since busca_componentes takes the row
        // from it and writes a single choice into its box.
        if (o == gridArticulos && gridArticulos->currentColumn() == 0) txtEdit->edita();
        if (txtEdit->abierto() && txtEdit->columna() == 0) busca_componentes();
        return true;
    }
    const bool intro = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (o == caja && intro && txtEdit->columna() == 0) {
        // Write back, look the reference up on the edited row, then move.
        const int f = txtEdit->fila();
        // Row and text are taken before the editor is written back and hidden; the lookup then
        // works on them and not on wherever the cursor is by then.
        const QString referencia = caja->text();
        if (!txtEdit->escribe()) return true;
        txtEdit->oculta();
        // Without a reference there is nothing to look up, and the cursor goes on to the
        // description.
        if (referencia.isEmpty()) gridArticulos->setCurrentCell(f, 1);
        else comprueba_referencia(f, referencia);
        return true;
    }
    // Outside the grid and the editor Enter acts like Tab; the grid and the editor's other columns
    // keep their own handling of it.
    if (intro && o != gridArticulos && o != caja) {
        focusNextChild();
        return true;
    }
    // Esc is swallowed everywhere but in the editor's box, where it passes on.
    if (key == Qt::Key_Escape && o != caja) return true;
    return false;
}

}  // namespace tarnex

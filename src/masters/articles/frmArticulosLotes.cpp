/*
 * Lets the user edit one article's lots in a grid and stores them as a whole. ArticuloPadre and
 * DescripcionPadre must be set before the first show, when the ribbon is built and carga_lotes()
 * fills the grid and takes the fingerprint in huella_. Edits live in the cells; filas() turns them
 * back into rows, and graba() writes those in one transaction against the fingerprint, then
 * reloads. modificado_ marks unsaved edits, and closing passes through pregunta_guardar(), which
 * can refuse it.
 */
#include "masters/articles/frmArticulosLotes.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/rejilla/EditorCelda.h"
#include "ui_frmArticulosLotes.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

namespace tarnex {

namespace {

// Rounds to the nearest pixel at 15 twips each, for values from zero up: 2500 gives 2507 / 15 =
// 167, where plain division would give 166.
int px(int twips) {
    return (twips + 7) / 15;
}

const QString PreguntaGuardar = QStringLiteral(
    "Los lotes y caducidad del artículo actual han sufrido modificaciones. ¿Desea guardar los "
    "cambios?");

const ColumnaLinea& columna(int c) {
    return lineas_lotes().columnas[static_cast<std::size_t>(c)];
}

}  // namespace

frmArticulosLotes::frmArticulosLotes(QWidget* padre)
    : QWidget(padre, Qt::Window), ui_(std::make_unique<Ui::frmArticulosLotes>()) {
    construye();
}

frmArticulosLotes::~frmArticulosLotes() = default;

void frmArticulosLotes::construye() {
    ui_->setupUi(this);
    ACPRibbon1 = ui_->ACPRibbon1;
    etiNombre0 = ui_->etiNombre0;
    etiNombre1 = ui_->etiNombre1;
    etiNombre7 = ui_->etiNombre7;
    gridArticulos = ui_->gridArticulos;
    btnArtNuevo = ui_->btnArtNuevo;
    btnArtEliminar = ui_->btnArtEliminar;

    txtEdit = new EditorCelda(gridArticulos, QStringLiteral("txtEdit"));
    txtEdit->largo = [](int c) { return columna(c).largo; };
    // Quantities take digits, one decimal comma and the minus sign.
    txtEdit->numerica = [](int c) { return c == 2; };
    txtEdit->valida = [this](int c, const QString& tecleado) {
        const auto texto = texto_celda(columna(c).tipo, tecleado);
        // The expiry date is checked as its cell is left.
        if (!texto)
            MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion,
                   windowTitle());
        return texto;
    };

    // Buttons are told apart by caption, so these strings must match those given to AddButton
    // exactly, ampersand included.
    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this, [this](const QString&, const QString& r) {
        if (r == QLatin1String("&Guardar")) guardar();
        else if (r == QLatin1String("&Cancelar")) cancelar();
        else if (r == QLatin1String("A&yuda")) AbrirAyuda(objectName());
        else if (r == QLatin1String("Sa&lir")) salir();
    });
    connect(btnArtNuevo, &QToolButton::clicked, this, &frmArticulosLotes::lote_nuevo);
    connect(btnArtEliminar, &QToolButton::clicked, this, &frmArticulosLotes::lote_eliminar);
    connect(txtEdit, &EditorCelda::editado, this, &frmArticulosLotes::marca_modificado);
    connect(txtEdit, &EditorCelda::celda_escrita, this, [this](int, int c) {
        if (c == 2) suma_cantidades();
    });

    // The window sees every key before its controls.
    installEventFilter(this);
    // This reaches the whole widget tree, but only as it exists now: a child created later would
    // get its keys before the window does.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    resize(px(7890), px(5790));
}

void frmArticulosLotes::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Qt sends this event at each new show, and a second load would throw away the user's edits.
    // The mark is set before the work, so a failed load is not tried again.
    if (cargado_) return;
    cargado_ = true;
    centra_formulario(this, true);
    carga_correcta_ = true;
    try {
        construye_ribbon();
        gridArticulos->setColumnCount(4);
        QStringList titulos;
        for (int c = 0; c < 4; ++c) titulos << QString::fromUtf8(columna(c).titulo);
        gridArticulos->setHorizontalHeaderLabels(titulos);
        const int anchos[] = {1800, 1200, 1000, 2500};
        for (int c = 0; c < 4; ++c) gridArticulos->setColumnWidth(c, px(anchos[c]));
        carga_lotes();
    } catch (const std::exception& ex) {
        carga_correcta_ = false;
        muestra_error(ex);
    }
    // After a failed load the close is queued to run once this event has finished; closeEvent then
    // asks nothing, because carga_correcta_ is false.
    if (carga_correcta_)
        gridArticulos->setFocus();
    else
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void frmArticulosLotes::construye_ribbon() {
    ACPRibbon1->setTheme(3);
    ACPRibbon1->setImageList(&listaimagenesribbon());
    ACPRibbon1->setButtonCenter(false);
    // The tab takes the title the form has at this moment; carga_lotes() adds the article to the
    // window title only afterwards.
    ACPRibbon1->AddTab(QStringLiteral("1"), windowTitle());
    ACPRibbon1->AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Modificar"), false);
    ACPRibbon1->AddCat(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Último"), false);
    ACPRibbon1->AddButton(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("&Guardar"), 1,
                          false, QStringLiteral("Guardar (Ctrl+G)"));
    ACPRibbon1->AddButton(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("&Cancelar"), 3,
                          false, QStringLiteral("Cancelar"));
    ACPRibbon1->AddButton(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("A&yuda"), 27,
                          false, QStringLiteral("Ayuda"));
    ACPRibbon1->AddButton(QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("Sa&lir"), 29,
                          false, QStringLiteral("Salir (Ctrl+S)"));
    ACPRibbon1->Refresh();
}

bool frmArticulosLotes::guardar_activo() const {
    for (const BotonRibbon& b : ACPRibbon1->modelo().botones())
        if (b.ButtonCaption == QLatin1String("&Guardar")) return b.ButtonEnabled;
    return false;
}

void frmArticulosLotes::carga_lotes() {
    etiNombre0->setText(ArticuloPadre);
    etiNombre1->setText(DescripcionPadre);
    setWindowTitle(QStringLiteral("Lotes y Caducidad del Artículo ") + ArticuloPadre +
                   QStringLiteral(" - ") + DescripcionPadre);
    BaseDatos& bd = base_datos_empresa();
    // What the save must still find, so that it never erases a document's movement.
    huella_ = huella_lineas(bd, lineas_lotes(), ArticuloPadre);
    // The rows are read after the fingerprint: a change falling between the two reads leaves an
    // older fingerprint, which the save can notice, while the reverse order would hide it.
    pon_filas(lee_lineas(bd, lineas_lotes(), ArticuloPadre), 0);
    suma_cantidades();
    // The flag and the ribbon go back together, because marca_modificado() touches the ribbon only
    // when it finds the flag off.
    modificado_ = false;
    botones_ribbon_modo(ACPRibbon1, 2, false);
}

// Reads what the cells hold, not the text in an open editor, so graba() and lote_nuevo() write the
// editor to its cell first. A cell without an item counts as empty.
std::vector<FilaLinea> frmArticulosLotes::filas() const {
    std::vector<FilaLinea> r;
    for (int f = 0; f < gridArticulos->rowCount(); ++f) {
        FilaLinea l;
        for (int c = 0; c < 4; ++c) {
            const QTableWidgetItem* i = gridArticulos->item(f, c);
            l << (i ? i->text() : QString());
        }
        r.push_back(l);
    }
    return r;
}

// Replaces the whole grid. An empty list still leaves one blank row to type in, and actual is
// brought into range: asking for row 2 when two rows remain selects row 1.
void frmArticulosLotes::pon_filas(const std::vector<FilaLinea>& filas, int actual) {
    txtEdit->oculta(false);
    // Filling the cells is not a user's edit, so the table emits no signals meanwhile.
    const QSignalBlocker bloqueo(gridArticulos);
    gridArticulos->setRowCount(std::max(1, static_cast<int>(filas.size())));
    for (int f = 0; f < gridArticulos->rowCount(); ++f)
        for (int c = 0; c < 4; ++c) {
            auto* i = new QTableWidgetItem(
                f < static_cast<int>(filas.size()) ? filas[static_cast<std::size_t>(f)].value(c)
                                                   : QString());
            if (c == 2) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gridArticulos->setItem(f, c, i);
        }
    gridArticulos->setCurrentCell(std::clamp(actual, 0, gridArticulos->rowCount() - 1), 0);
}

void frmArticulosLotes::suma_cantidades() {
    etiNombre7->setText(suma_lotes(filas()));
}

// Returns true only once the rows are stored and reloaded; a cell that is refused stops the save
// before the database is touched.
bool frmArticulosLotes::graba() {
    if (txtEdit->abierto()) {
        if (!txtEdit->escribe()) return false;
        txtEdit->oculta();
    }
    try {
        BaseDatos& bd = base_datos_empresa();
        Transaccion tr(bd);
        escribe_lineas(bd, lineas_lotes(), ArticuloPadre, filas(), huella_);
        tr.confirma();
    } catch (const ErrorTarnex& e) {
        // Nothing was written; the grid keeps what the user typed.
        if (e.numero() == ErrorLineasCambiadas)
            MsgBox(e.descripcion(), Botones::Aceptar, Icono::Exclamacion, windowTitle());
        else
            muestra_error(e);
        return false;
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    // The reload takes the fingerprint of what was just written; with the old one, the next save
    // would be compared with lines this save has replaced.
    carga_lotes();
    return true;
}

void frmArticulosLotes::guardar() {
    graba();
}

void frmArticulosLotes::cancelar() {
    txtEdit->oculta();
    try {
        carga_lotes();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmArticulosLotes::salir() {
    close();
}

// True means that the window may close. After a yes that depends on the save, so a refused cell or
// a failed write keeps it open with the edits.
bool frmArticulosLotes::pregunta_guardar() {
    if (!modificado_) return true;
    switch (MsgBox(PreguntaGuardar, Botones::SiNoCancelar, Icono::Pregunta, windowTitle())) {
        case Respuesta::Si:
            return graba();
        case Respuesta::No:
            modificado_ = false;
            return true;
        default:
            return false;   // the edits and the changed mark stay
    }
}

void frmArticulosLotes::closeEvent(QCloseEvent* e) {
    if (carga_correcta_) {
        // The open cell is written first so that its text is part of what a yes would save. A
        // refused cell does not end the close by itself: the question still follows.
        if (txtEdit->abierto() && txtEdit->escribe()) txtEdit->oculta();
        if (!pregunta_guardar()) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

void frmArticulosLotes::limpia_todo() {
    limpia_pestana_general();
}

// Empties the screen only; the stored lots, the fingerprint and the changed mark stay as they are.
void frmArticulosLotes::limpia_pestana_general() {
    etiNombre0->clear();
    etiNombre1->clear();
    etiNombre7->clear();
    pon_filas({}, 0);
}

void frmArticulosLotes::lote_nuevo() {
    if (txtEdit->abierto()) {
        if (!txtEdit->escribe()) return;
        txtEdit->oculta();
    }
    auto f = filas();
    // The new row goes below the current one: with row 1 current it is inserted at 2 and becomes
    // current. Without a current row, -1 + 1 puts it at the top.
    const int actual = gridArticulos->currentRow() + 1;
    f.insert(f.begin() + std::clamp(actual, 0, static_cast<int>(f.size())), FilaLinea(4));
    pon_filas(f, actual);
    marca_modificado();
    gridArticulos->setFocus();
}

void frmArticulosLotes::lote_eliminar() {
    // Text still being typed is dropped, not validated, so a half-typed date cannot block the
    // deletion.
    txtEdit->oculta();
    auto f = filas();
    const int actual = gridArticulos->currentRow();
    if (f.size() <= 1)
        f = {FilaLinea(4)};
    else if (actual >= 0 && actual < static_cast<int>(f.size()))
        f.erase(f.begin() + actual);
    pon_filas(f, actual);
    marca_modificado();
    gridArticulos->setFocus();
}

void frmArticulosLotes::marca_modificado() {
    if (modificado_) return;
    modificado_ = true;
    botones_ribbon_modo(ACPRibbon1, 2, true);
}

bool frmArticulosLotes::tecla_ventana(QObject* o, QKeyEvent* k) {
    // Ctrl must be the only modifier, so Ctrl+Shift+G is not taken; the keypad flag is ignored.
    const bool ctrl = (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    const int key = k->key();
    if (ctrl && key == Qt::Key_G) {
        guardar();
        return true;
    }
    if (ctrl && key == Qt::Key_N && btnArtNuevo->isEnabled()) {
        lote_nuevo();
        return true;
    }
    if (ctrl && key == Qt::Key_E && btnArtEliminar->isEnabled()) {
        lote_eliminar();
        return true;
    }
    if (ctrl && key == Qt::Key_S) {
        salir();
        return true;
    }
    const bool intro = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter moves the focus on like Tab, except in the grid and the cell editor, which receive the
    // key themselves.
    if (intro && o != gridArticulos && o != txtEdit->caja()) {
        focusNextChild();
        return true;
    }
    if (key == Qt::Key_Escape && o != txtEdit->caja()) return true;
    return false;
}

bool frmArticulosLotes::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    return tecla_ventana(o, static_cast<QKeyEvent*>(e));
}

void registra_ventana_articulos_lotes() {
    registra_ventana(QStringLiteral("frmArticulosLotes"), [] { return new frmArticulosLotes; });
}

}  // namespace tarnex

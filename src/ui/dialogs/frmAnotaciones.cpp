/*
 * Edits the dated annotations of one record, named by `fichero` and `Codigo`, in a two-column
 * grid. The first show does the loading, so both values must be set before it. Lines travel as a
 * vector: lineas reads them from the grid, helpers change or store them, and pon_lineas writes
 * them back. `modificado_` decides whether saving, cancelling and closing have anything to do, and
 * the ribbon buttons are switched along with it. Saving, closing, adding and deleting lines first
 * finish an open cell editor, since its text isn't in the grid yet.
 */
#include "ui/dialogs/frmAnotaciones.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/modRutinas34.h"
#include "ui/controls/rejilla/EditorCelda.h"
#include "ui/dialogs/BotonesDialogos.h"
#include "ui_frmAnotaciones.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace tarnex {

using namespace anotaciones;

namespace {

QString PreguntaGuardar() {
    return QStringLiteral(
        "La anotación actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
}

}  // namespace

frmAnotaciones::frmAnotaciones(QWidget* padre)
    : QWidget(padre, Qt::Window), ui_(std::make_unique<Ui::frmAnotaciones>()) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    construye();
}

// Destroying `ui_` needs the complete Ui class, which this source file includes.
frmAnotaciones::~frmAnotaciones() = default;

void frmAnotaciones::construye() {
    ui_->setupUi(this);
    ACPRibbon1 = ui_->ACPRibbon1;
    Label2 = ui_->Label2;
    Label3 = ui_->Label3;
    etiNombre0 = ui_->etiNombre0;
    etiNombre1 = ui_->etiNombre1;
    gridArticulos = ui_->gridArticulos;
    gridArticulos->verticalHeader()->hide();
    gridArticulos->verticalHeader()->setDefaultSectionSize(gridArticulos->fontMetrics().height() + 8);
    btnArtNuevo = ui_->btnArtNuevo;
    btnArtEliminar = ui_->btnArtEliminar;
    // The signs a third larger than the window's text.
    for (QToolButton* b : {btnArtNuevo, btnArtEliminar}) {
        QFont f = b->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        b->setFont(f);
    }

    txtEdit = new EditorCelda(gridArticulos, QStringLiteral("txtEdit"));
    txtEdit->largo = largo_maximo;
    txtEdit->edita_aunque_igual = false;
    // Enter, Backspace and the blank open the cell's text; other characters replace it.
    txtEdit->apertura = [](const QKeyEvent& k) -> std::optional<QString> {
        if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return std::nullopt;
        const int codigo = codigo_tecla(&k);
        if (codigo < 0 || codigo == 9 || codigo == 27) return std::nullopt;   // moves, Tab, Esc
        return codigo > 32 ? k.text() : QString();
    };

    // Buttons are told apart by their caption, "&" included, so the texts in construye_ribbon and
    // pulsa_boton must stay the same.
    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this,
            [this](const QString&, const QString& rotulo) { pulsa_boton(rotulo); });
    connect(btnArtNuevo, &QToolButton::clicked, this, &frmAnotaciones::anotacion_nueva);
    connect(btnArtEliminar, &QToolButton::clicked, this, &frmAnotaciones::anotacion_eliminar);
    // Enter in the last column leaves the grid for the new-line button.
    txtEdit->tras_ultima_columna = [this] { btnArtNuevo->setFocus(); };
    connect(txtEdit, &EditorCelda::editado, this, &frmAnotaciones::marca_modificado);

    // The window sees every key before its controls.
    installEventFilter(this);
    // Reaches the widgets that exist at this moment, so it has to come after the cell editor is
    // made. A control added later needs the filter installed on it too.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    resize(twips(7200), twips(5400));
}

void frmAnotaciones::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A window can be shown many times, but it loads once. The flag goes up before the loading, so
    // a show event that arrives meanwhile doesn't start it again.
    if (cargado_) return;
    cargado_ = true;
    inicializa_formulario();
    centra_formulario(this, true);
    // Then into the main window's lower right corner.
    if (auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal.data());
        principal && principal != this) {
        const QRect g = principal->frameGeometry();
        // With the main window's right edge at 1900 and this window 480 wide, the left edge falls
        // at 1420 less the margin; the height works the same way.
        move(g.right() - frameGeometry().width() - twips(200),
             g.bottom() - frameGeometry().height() - twips(200));
    }
    // Taken as good until something throws. closeEvent reads it too, so a window that failed to
    // load closes without asking to save.
    carga_correcta_ = true;
    try {
        // The ribbon and the columns come before the annotations, because loading them switches
        // ribbon buttons and writes cells in both columns.
        construye_ribbon();
        // The annotations table must be there before anything is shown.
        base_datos_empresa().OpenRecordset(QStringLiteral("Anotaciones"), TipoRecordset::Tabla);
        inicializa_rejilla();
        carga_anotaciones();
    } catch (const std::exception& ex) {
        carga_correcta_ = false;
        muestra_error(ex);
    }
    if (carga_correcta_) {
        gridArticulos->setFocus();
    } else {
        // Queued, so the window closes from the event loop once this show event is over, not in
        // the middle of it.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

// The tab comes first, then its categories, then the buttons, as each names its parent by id:
// "&Guardar" and "&Cancelar" go in category "1", "&Imprimir" in "2", the other two in "3".
void frmAnotaciones::construye_ribbon() {
    ACPRibbon1->setTheme(3);
    ACPRibbon1->setImageList(&listaimagenesribbon());
    ACPRibbon1->setButtonCenter(false);
    ACPRibbon1->AddTab(QStringLiteral("1"), QStringLiteral("Anotaciones"));
    ACPRibbon1->AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Modificar"), false);
    ACPRibbon1->AddCat(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Otros"), false);
    ACPRibbon1->AddCat(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("Último"), false);
    ACPRibbon1->AddButton(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("&Guardar"), 1,
                          false, QStringLiteral("Guardar (Ctrl+G)"));
    ACPRibbon1->AddButton(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("&Cancelar"), 3,
                          false, QStringLiteral("Cancelar (Ctrl+C)"));
    ACPRibbon1->AddButton(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("&Imprimir"), 21,
                          false, QStringLiteral("Prueba de Impresión (Ctrl+I)"));
    ACPRibbon1->AddButton(QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("A&yuda"), 27,
                          false, QStringLiteral("Ayuda (F1)"));
    ACPRibbon1->AddButton(QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("Sa&lir"), 29,
                          false, QStringLiteral("Salir (Ctrl+S)"));
    ACPRibbon1->Refresh();
}

// A caption that matches none of the five does nothing.
void frmAnotaciones::pulsa_boton(const QString& rotulo) {
    if (rotulo == QLatin1String("&Guardar")) Guardar();
    else if (rotulo == QLatin1String("&Cancelar")) Cancelar();
    else if (rotulo == QLatin1String("&Imprimir")) Imprimir();
    else if (rotulo == QLatin1String("A&yuda")) Ayuda();
    else if (rotulo == QLatin1String("Sa&lir")) Salir();
}

// Asks the ribbon itself instead of `modificado_`. It gives false as well while the button hasn't
// been added.
bool frmAnotaciones::guardar_activo() const {
    for (const BotonRibbon& b : ACPRibbon1->modelo().botones())
        if (b.ButtonCaption == QLatin1String("&Guardar")) return b.ButtonEnabled;
    return false;
}

void frmAnotaciones::inicializa_formulario() {
    // Kept for carga_anotaciones, which also chooses between showing a name and showing the code
    // alone.
    entidad_ = entidad(fichero);
    // A table outside the six has no name field: only its code is shown.
    const QString clave = entidad_ ? entidad_->campo_clave : QStringLiteral("Codigo");
    Label2->setText(clave + QLatin1Char(':'));
    Label3->setText(entidad_ ? entidad_->campo_nombre + QLatin1Char(':') : QString());
    Label3->setVisible(entidad_.has_value());
    etiNombre1->setVisible(entidad_.has_value());
}

void frmAnotaciones::inicializa_rejilla() {
    gridArticulos->setColumnCount(2);
    gridArticulos->setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Descripción")});
    gridArticulos->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gridArticulos->setColumnWidth(0, twips(1500));
    gridArticulos->setColumnWidth(1, twips(4000));
    gridArticulos->horizontalHeader()->setStretchLastSection(true);
    // Leaves one blank line, so the grid has a current cell before anything is read.
    pon_lineas({LineaAnotacion{}}, 0);
}

// Replaces the whole content of the grid and selects `actual`. The open editor is hidden without
// writing its text, so a caller that wants that text must call termina_edicion first.
void frmAnotaciones::pon_lineas(const std::vector<LineaAnotacion>& lineas, int actual) {
    txtEdit->oculta();
    // Keeps the grid's own signals quiet while rows and cells are replaced.
    const QSignalBlocker bloqueo(gridArticulos);
    // An empty list still gives one row, filled below with a blank line, so there is somewhere to
    // type.
    gridArticulos->setRowCount(static_cast<int>(std::max<std::size_t>(lineas.size(), 1)));
    for (int f = 0; f < gridArticulos->rowCount(); ++f) {
        const LineaAnotacion l = f < static_cast<int>(lineas.size()) ? lineas[static_cast<std::size_t>(f)]
                                                            : LineaAnotacion{};
        // The grid owns the new item and deletes the one it replaces.
        gridArticulos->setItem(f, 0, new QTableWidgetItem(l.fecha));
        gridArticulos->setItem(f, 1, new QTableWidgetItem(l.descripcion));
    }
    gridArticulos->setCurrentCell(actual, 0);
}

std::vector<LineaAnotacion> frmAnotaciones::lineas() const {
    std::vector<LineaAnotacion> r;
    auto texto = [this](int f, int c) {
        const QTableWidgetItem* i = gridArticulos->item(f, c);
        // A cell that was never given an item reads as empty text.
        return i ? i->text() : QString();
    };
    for (int f = 0; f < gridArticulos->rowCount(); ++f) r.push_back({texto(f, 0), texto(f, 1)});
    return r;
}

void frmAnotaciones::carga_anotaciones() {
    etiNombre0->setText(Codigo + QLatin1Char(' '));
    if (entidad_) {
        etiNombre1->setText(
            descripcion_codigo(fichero, Codigo, entidad_->campo_nombre, false, true) +
            QLatin1Char(' '));
        setWindowTitle(QStringLiteral("Anotaciones de ") + fichero + QStringLiteral(": ") +
                       descripcion_codigo(fichero, Codigo, entidad_->campo_nombre, true, true));
    } else {
        setWindowTitle(QStringLiteral("Anotaciones de ") + fichero + QStringLiteral(": ") + Codigo);
    }
    std::vector<LineaAnotacion> leidas;
    try {
        leidas = lee_anotaciones(base_datos_empresa(), fichero, Codigo);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    // Selects the last line: three lines give row 2, and none gives row 0, the blank one.
    pon_lineas(leidas, static_cast<int>(std::max<std::size_t>(leidas.size(), 1)) - 1);
    // What is on screen now is a fresh load, so earlier edits no longer count.
    modificado_ = false;
    botones_modo(false);
}

// True means there is nothing left to save, either because it was stored or because nothing had
// changed. pregunta_guardar passes this on to decide whether the window may close.
bool frmAnotaciones::guardar() {
    // Comes before the check below, so that a change the open cell reports through `editado` is
    // counted.
    termina_edicion();
    if (!modificado_) return true;
    try {
        guarda(base_datos_empresa(), fichero, Codigo, lineas());
    } catch (const std::exception& e) {
        // Nothing was written: the grid keeps the edits to be saved again.
        muestra_error(e);
        return false;
    }
    modificado_ = false;
    botones_modo(false);
    // Shows the lines as stored, with the last one selected.
    carga_anotaciones();
    return true;
}

void frmAnotaciones::Guardar() {
    guardar();
}

void frmAnotaciones::Cancelar() {
    // Hides the editor without writing it, so the text being typed is dropped even when there is
    // nothing to reload.
    txtEdit->oculta();
    if (!modificado_) return;
    modificado_ = false;
    carga_anotaciones();
}

void frmAnotaciones::Imprimir() {
    imprime_rejilla(gridArticulos, QStringLiteral("Anotaciones de ") + fichero,
                    Label2->text() + QLatin1Char(' ') + etiNombre0->text(),
                    Label3->text() + QLatin1Char(' ') + etiNombre1->text(), QString(), QString(),
                    true, true);
}

void frmAnotaciones::Ayuda() {
    AbrirAyuda(objectName());
}

void frmAnotaciones::Salir() {
    close();
}

// True lets the closing go on. "No" gives up the edits, and any answer other than yes or no counts
// as cancelling.
bool frmAnotaciones::pregunta_guardar() {
    if (!modificado_) return true;
    switch (MsgBox(PreguntaGuardar(), Botones::SiNoCancelar, Icono::Pregunta, windowTitle())) {
        case Respuesta::Si:
            return guardar();   // a failed save keeps the window open
        case Respuesta::No:
            return true;
        default:
            return false;
    }
}

void frmAnotaciones::closeEvent(QCloseEvent* e) {
    if (carga_correcta_) {
        // The cell being typed in has to be written before the question, or its text could be lost
        // without being asked about.
        termina_edicion();
        if (!pregunta_guardar()) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

void frmAnotaciones::limpia_todo() {
    limpia_pestana_general();
}

void frmAnotaciones::limpia_pestana_general() {
    etiNombre0->clear();
    etiNombre1->clear();
    pon_lineas({LineaAnotacion{}}, 0);
}

// The order matters: the open cell is written, the lines are read, `inserta` changes that copy and
// gives the row to select, and the grid is filled again from it.
void frmAnotaciones::anotacion_nueva() {
    termina_edicion();
    auto l = lineas();
    const int actual = inserta(l, gridArticulos->currentRow());
    pon_lineas(l, actual);
    gridArticulos->setFocus();
}

void frmAnotaciones::anotacion_eliminar() {
    termina_edicion();
    auto l = lineas();
    // `elimina` works on the copy and gives the row to select afterwards; pon_lineas puts back a
    // blank line if none is left.
    const int actual = elimina(l, gridArticulos->currentRow());
    pon_lineas(l, actual);
    gridArticulos->setFocus();
}

void frmAnotaciones::termina_edicion() {
    if (txtEdit->abierto()) {
        // Written before it is hidden, as hiding alone is how Cancelar discards the text.
        txtEdit->escribe();
        txtEdit->oculta();
    }
}

void frmAnotaciones::marca_modificado() {
    // Only the first edit after a load or a save switches the buttons.
    if (modificado_) return;
    modificado_ = true;
    botones_modo(true);
}

void frmAnotaciones::botones_modo(bool activo) {
    botones_ribbon_modo(ACPRibbon1, 2, activo);
}

// True means the key is used up and the control doesn't receive it; false lets it go on its normal
// way.
bool frmAnotaciones::tecla_ventana(QObject* o, QKeyEvent* k) {
    // The keypad mark is taken out so that Ctrl with a keypad key still counts as Ctrl alone.
    // Ctrl+Shift doesn't match.
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const int key = k->key();
    if (ctrl && key == Qt::Key_G) {
        Guardar();
        return true;
    }
    // The plus sign counts only from the keypad; the one on the main keys remains a character to
    // type.
    if ((ctrl && key == Qt::Key_N) || key == Qt::Key_F5 ||
        (key == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier))) {
        // With the button disabled, its shortcuts do nothing here and the key goes on to the
        // control.
        if (!btnArtNuevo->isEnabled()) return false;
        anotacion_nueva();
        return true;
    }
    if ((ctrl && key == Qt::Key_E) || key == Qt::Key_F11) {
        if (!btnArtEliminar->isEnabled()) return false;
        anotacion_eliminar();
        return true;
    }
    if (ctrl && key == Qt::Key_S) {
        Salir();
        return true;
    }
    const bool intro = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter moves to the next control except in the grid and its editor, which need it to open a
    // cell and to move on from it.
    if (intro && o != gridArticulos && o != txtEdit->caja()) {
        focusNextChild();
        return true;
    }
    // Escape is swallowed everywhere but in the cell editor's box, so there it reaches the editor.
    if (key == Qt::Key_Escape && o != txtEdit->caja()) return true;
    return false;
}

bool frmAnotaciones::eventFilter(QObject* o, QEvent* e) {
    // Only key presses are looked at; other events follow the base class.
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    return tecla_ventana(o, static_cast<QKeyEvent*>(e));
}

}  // namespace tarnex

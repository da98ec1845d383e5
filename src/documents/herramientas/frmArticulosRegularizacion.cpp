/*
 * Fills a grid with articles and their stock figures, lets the user edit the stored stock, and
 * sends the counts to be written. `carga_stocks` gives each stock cell its text as read under
 * `RolLeido`; typing or `procesar` changes the shown text, and `guardar` passes both on to
 * `graba_stock`. `modificado_` drives the ribbon and the question on closing, while `llenando_`
 * keeps the filling of the grid from counting as an edit. Saving, clearing, copying and closing
 * first call `confirma_edicion`, or a value still being typed would be missed.
 */
#include "documents/herramientas/frmArticulosRegularizacion.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Mensajes.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/MensajesEstandar.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/ventana/VentanaRegistro.h"
#include "ui_frmArticulosRegularizacion.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <functional>

namespace tarnex {

namespace {
// Last of the seven columns, just after the computed stock in column 5, and the one column whose
// cells are editable.
constexpr int ColActual = 6;
// Item data of the stock cell: its text as read or last saved, kept apart from the text shown.
constexpr int RolLeido = Qt::UserRole + 1;
}  // namespace

// The editor of "Stock Actual": a number with "," as decimal; stored as a quantity text.
class EditorStock : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The editor now open, or null. As a `QPointer` it also turns null if the widget is destroyed
    // by another path, so `confirma_edicion` can test it at any moment.
    QPointer<QLineEdit> abierto;
    // Called on the user's edits before the value reaches the cell; it may be empty, and is looked
    // at when an editor is created.
    std::function<void()> al_cambiar;

    void destroyEditor(QWidget* editor, const QModelIndex& i) const override {
        // Qt declares these virtuals const, yet the delegate has to record which editor is open,
        // hence the casts here and in `createEditor`.
        const_cast<EditorStock*>(this)->abierto = nullptr;
        QStyledItemDelegate::destroyEditor(editor, i);
    }
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* e = new QLineEdit(padre);
        e->setObjectName(QStringLiteral("txtEdit"));
        e->setMaxLength(14);
        e->installEventFilter(const_cast<EditorStock*>(this));
        const_cast<EditorStock*>(this)->abierto = e;
        // `textEdited` follows the user's edits but not `setText`, so merely opening the editor on
        // a cell marks nothing. Typing marks the change at once, without waiting for the cell to
        // be left.
        if (al_cambiar) QObject::connect(e, &QLineEdit::textEdited, e, [f = al_cambiar] { f(); });
        return e;
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& i) const override {
        // The text goes through a number and back, so the cell ends up in the standard quantity
        // format whatever was typed. Equal text is not written again, which avoids a needless
        // change in the model.
        const QString texto = formatea(a_simple(static_cast<QLineEdit*>(editor)->text()), formato::Cantidades);
        if (modelo->data(i).toString() != texto) modelo->setData(i, texto);
    }
    bool eventFilter(QObject* o, QEvent* ev) override {
        auto* e = qobject_cast<QLineEdit*>(o);
        if (e && ev->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(ev);
            // Keys without text count as 0. Like the control characters below 32 (Backspace is 8,
            // Enter 13), they skip the numeric test and reach the base class, which handles
            // leaving the editor.
            const int codigo = k->text().isEmpty() ? 0 : k->text().at(0).unicode();
            if (codigo >= 32) {
                // The answer depends on the text so far: 0 refuses the key, the same code lets it
                // through, and another code is inserted in its place. In the first and last cases
                // the event must stop here, or the original character would be typed too.
                const int t = tecla_numerica(codigo, true, e->text());
                if (t == 0) return true;
                if (t != codigo) {
                    e->insert(QString(QChar(t)));
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(o, ev);
    }
};

frmArticulosRegularizacion::frmArticulosRegularizacion(QWidget* parent)
    : QWidget(parent), ui(new Ui::frmArticulosRegularizacion) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmArticulosRegularizacion"));
    setMinimumSize(900, 560);
    ACPRibbon1 = new ACPRibbon(this);
    ACPRibbon1->setObjectName(QStringLiteral("ACPRibbon1"));
    ACPRibbon1->setTheme(3);
    ACPRibbon1->setImageList(&listaimagenesribbon());
    ACPRibbon1->setButtonCenter(false);
    ACPRibbon1->AddTab(QStringLiteral("1"), windowTitle());
    ACPRibbon1->AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Modificar"), false);
    ACPRibbon1->AddCat(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Último"), false);
    ACPRibbon1->AddButton(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("&Guardar"), 1, false,
                          QStringLiteral("Guardar (Ctrl+G)"));
    ACPRibbon1->AddButton(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("&Cancelar"), 3, false,
                          QStringLiteral("Cancelar (Ctrl+C)"));
    ACPRibbon1->AddButton(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("&Ayuda"), 27, false,
                          QStringLiteral("Ayuda (F1)"));
    ACPRibbon1->AddButton(QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("Sa&lir"), 29, false,
                          QStringLiteral("Salir (Ctrl+S)"));
    ACPRibbon1->Refresh();
    ui->capaVentana->insertWidget(0, ACPRibbon1);
    // Buttons are told apart by caption, so these strings must match those given to `AddButton`
    // exactly, "&" included.
    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this, [this](const QString&, const QString& c) {
        if (c == QLatin1String("&Guardar")) guardar();
        else if (c == QLatin1String("&Cancelar")) cancelar();
        else if (c == QLatin1String("Sa&lir")) salir();
        else if (c == QLatin1String("&Ayuda")) AbrirAyuda(objectName());
    });

    QTableWidget* g = ui->gridArticulos;
    // The grid is the parent and so deletes the delegate; `setItemDelegateForColumn` does not take
    // ownership.
    editor_ = new EditorStock(g);
    editor_->al_cambiar = [this] { marca(true); };
    g->setItemDelegateForColumn(ColActual, editor_);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                       QAbstractItemView::EditKeyPressed);
    g->verticalHeader()->hide();
    const int anchos[] = {1500, 3000, 900, 1100, 1000, 1100, 1100};
    // Widths are divided by 15 to give pixels: 1500 becomes 100 and 3000 becomes 200.
    for (int c = 0; c < 7; ++c) g->setColumnWidth(c, anchos[c] / 15);
    connect(g, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (!llenando_ && i->column() == ColActual) marca(true);
    });

    connect(ui->toolActualizar, &QToolButton::clicked, this, &frmArticulosRegularizacion::carga_stocks);
    connect(ui->toolLimpiar, &QToolButton::clicked, this, &frmArticulosRegularizacion::limpia_todo);
    connect(ui->btnProcesar, &QPushButton::clicked, this, &frmArticulosRegularizacion::procesar);
    connect(ui->optTodos, &QRadioButton::clicked, this, [this] { opcion(0); });
    connect(ui->optSeleccion, &QRadioButton::clicked, this, [this] { opcion(1); });
    connect(ui->optBusqueda, &QRadioButton::clicked, this, [this] { opcion(2); });
    connect(ui->texSeleccion1, &QLineEdit::returnPressed, this, &frmArticulosRegularizacion::carga_stocks);
    connect(ui->texBusqueda, &QLineEdit::returnPressed, this, &frmArticulosRegularizacion::carga_stocks);
    try {
        for (const DefCampo& c : base_datos_empresa().definicion_tabla(QStringLiteral("Articulos")).Campos) {
            ui->comCampoSeleccion->addItem(c.Nombre);
            ui->comCampoBusqueda->addItem(c.Nombre);
        }
        // Preselects the second field. With a single field the index is 0, and with none it is -1,
        // which Qt takes as no selection.
        ui->comCampoBusqueda->setCurrentIndex(std::min(1, ui->comCampoBusqueda->count() - 1));
    } catch (...) {
        muestra_error();
    }
    // The window's keys, whichever control has the focus.
    const std::pair<QKeySequence, void (frmArticulosRegularizacion::*)()> teclas[] = {
        {QKeySequence(Qt::Key_F5), &frmArticulosRegularizacion::carga_stocks},
        {QKeySequence(Qt::Key_F10), &frmArticulosRegularizacion::limpia_todo},
        {QKeySequence(Qt::CTRL | Qt::Key_S), &frmArticulosRegularizacion::salir}};
    for (const auto& [tecla, orden] : teclas) {
        auto* a = new QShortcut(tecla, this);
        a->setContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QShortcut::activated, this, orden);
    }
    // Set up apart from the table above because `guardar` returns a bool and does not fit its type
    // of pointer to a void method.
    auto* ctrl_g = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    ctrl_g->setContext(Qt::WidgetWithChildrenShortcut);
    connect(ctrl_g, &QShortcut::activated, this, [this] { guardar(); });
    limpia_todo();
    marca(false);
}

frmArticulosRegularizacion::~frmArticulosRegularizacion() = default;

void frmArticulosRegularizacion::opcion(int cual) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui->frameSeleccion}) w->setEnabled(cual == 1);
    if (cual != 0) ui->frameBusqueda->setEnabled(cual == 2);
    if (cual == 1) ui->comCampoSeleccion->setFocus();
    if (cual == 2) ui->comCampoBusqueda->setFocus();
}

// Every later change of `modificado_` goes through here, so the flag and the ribbon buttons cannot
// disagree.
void frmArticulosRegularizacion::marca(bool modificado) {
    modificado_ = modificado;
    botones_ribbon_modo(ACPRibbon1, 2, modificado);
}

// Emitting the delegate's signals makes the view act as if the cell had been left: `commitData`
// runs `setModelData`, then `closeEditor` removes the widget. The order matters, since a closed
// editor has nothing left to commit.
void frmArticulosRegularizacion::confirma_edicion() {
    if (editor_->abierto) {
        QWidget* e = editor_->abierto;
        emit editor_->commitData(e);
        emit editor_->closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

void frmArticulosRegularizacion::limpia_todo() {
    confirma_edicion();
    llenando_ = true;
    ui->gridArticulos->clearContents();
    // One row without items remains, so code that walks the grid must expect `item()` to be null.
    ui->gridArticulos->setRowCount(1);
    llenando_ = false;
}

FiltroStock frmArticulosRegularizacion::filtro() const {
    FiltroStock f;
    if (ui->optSeleccion->isChecked()) {
        f.tipo = FiltroStock::Tipo::Seleccion;
        f.campo = ui->comCampoSeleccion->currentText();
        f.desde = ui->texSeleccion0->text();
        f.hasta = ui->texSeleccion1->text();
    } else if (ui->optBusqueda->isChecked()) {
        f.tipo = FiltroStock::Tipo::Busqueda;
        f.campo = ui->comCampoBusqueda->currentText();
        f.texto = ui->texBusqueda->text();
        f.modo = ui->optBusEmpieza->isChecked()   ? ModoBusquedaStock::Empieza
                 : ui->optBusTermina->isChecked() ? ModoBusquedaStock::Termina
                                                  : ModoBusquedaStock::Contiene;
    }
    return f;
}

void frmArticulosRegularizacion::carga_stocks() {
    // Clearing comes before reading, so a failed read leaves a blank grid and not the rows of an
    // earlier filter.
    limpia_todo();
    std::vector<FilaStock> filas;
    try {
        filas = lee_stocks(base_datos_empresa(), filtro());
    } catch (...) {
        muestra_error();
        return;
    }
    QTableWidget* g = ui->gridArticulos;
    llenando_ = true;
    // An empty result still gets one blank row, which gives `setCurrentCell(0, 0)` a cell to go
    // to.
    g->setRowCount(std::max<int>(1, static_cast<int>(filas.size())));
    for (int r = 0; r < static_cast<int>(filas.size()); ++r) {
        const FilaStock& f = filas[static_cast<std::size_t>(r)];
        const QString textos[] = {f.referencia, f.descripcion, f.inicial, f.comprado, f.vendido, f.calculado, f.actual};
        for (int c = 0; c < 7; ++c) {
            auto* i = new QTableWidgetItem(textos[c]);
            if (c >= 2) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The stock cell alone stays editable, and it alone carries the text as read.
            if (c != ColActual) i->setFlags(i->flags() & ~Qt::ItemIsEditable);
            else i->setData(RolLeido, f.leido);
            g->setItem(r, c, i);
        }
    }
    llenando_ = false;
    g->setCurrentCell(0, 0);
    g->setFocus();
}

// Fills in the reference, the shown stock and the stock as read; the other texts stay empty. A
// blank row yields an entry with all three empty.
std::vector<FilaStock> frmArticulosRegularizacion::filas() const {
    std::vector<FilaStock> r;
    QTableWidget* g = ui->gridArticulos;
    for (int f = 0; f < g->rowCount(); ++f) {
        const auto texto = [&](int c) { return g->item(f, c) ? g->item(f, c)->text() : QString(); };
        FilaStock s;
        s.referencia = texto(0);
        s.actual = texto(ColActual);
        s.leido = g->item(f, ColActual) ? g->item(f, ColActual)->data(RolLeido).toString() : QString();
        r.push_back(s);
    }
    return r;
}

void frmArticulosRegularizacion::procesar() {
    confirma_edicion();
    QTableWidget* g = ui->gridArticulos;
    bool alguna = false;
    for (int f = 0; f < g->rowCount(); ++f) {
        // Skips the blank row, which has no items to copy between.
        if (!g->item(f, 5) || !g->item(f, ColActual)) continue;
        g->item(f, ColActual)->setText(g->item(f, 5)->text());
        alguna = true;
    }
    // Marked explicitly because setting a cell to the text it already has emits no `itemChanged`.
    if (alguna) marca(true);
}

// Nothing changed counts as success. On failure the grid and the mark stay as they were, so the
// user can try again.
bool frmArticulosRegularizacion::guardar() {
    confirma_edicion();
    if (!modificado_) return true;
    try {
        graba_stock(base_datos_empresa(), filas());
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
        return false;
    } catch (...) {
        muestra_error();
        return false;
    }
    // What is stored now is what a later save compares with.
    QTableWidget* g = ui->gridArticulos;
    // Example: a cell read as 10 is saved as 12. If `RolLeido` still said 10, typing 10 again
    // would look like no change and 12 would stay stored.
    for (int f = 0; f < g->rowCount(); ++f)
        if (QTableWidgetItem* i = g->item(f, ColActual)) i->setData(RolLeido, i->text());
    // Must follow the loop: `setData` emits `itemChanged` for the stock column, which marks the
    // grid as modified again.
    marca(false);
    return true;
}

void frmArticulosRegularizacion::cancelar() {
    // Reloading commits any open editor, which can set the mark, so the mark is cleared
    // afterwards.
    carga_stocks();
    marca(false);
}

void frmArticulosRegularizacion::closeEvent(QCloseEvent* e) {
    confirma_edicion();
    if (!modificado_) return e->accept();
    // A true answer keeps the window open. The two callbacks save the changes or drop the mark so
    // that they are discarded.
    if (VentanaRegistro::pregunta_guardar_cambios(
            QStringLiteral("Los artículos actuales han sufrido modificaciones. ¿Desea guardar los cambios?"),
            windowTitle(),
            [this] { return guardar(); }, [this] { marca(false); }))
        return e->ignore();
    e->accept();
}

}  // namespace tarnex

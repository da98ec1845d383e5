/*
 * Builds a table of article lines with its edit box and buttons, and keeps the table's cell texts
 * as the one copy of the lines. Adding or deleting a line reads them out with filas, changes that
 * vector and hands it back to pon_filas, which rebuilds every row. The edit box is settled or
 * hidden before rows move, and pages are told through signals and asked through callbacks that
 * they may leave unset. Exports write an open edit back first and stop when it is refused.
 */
#include "masters/articles/RejillaLineasArticulo.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "ui/controls/impresion/modRutinas34.h"
#include "ui/controls/rejilla/EditorCelda.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tarnex {

namespace {

// Converts at 15 twips to the pixel and rounds to the nearest: 1507 gives 1514 / 15 = 100, while
// 1508 gives 1515 / 15 = 101.
int px(int twips) {
    return (twips + 7) / 15;
}

// Decides two things at once: the right alignment that pinta gives a column and the answer the
// edit box gets from its numerica callback. A new numeric column type has to be added here.
bool numerica(TipoColumnaLinea t) {
    return t == TipoColumnaLinea::Cantidad || t == TipoColumnaLinea::Precio ||
           t == TipoColumnaLinea::Descuento;
}

}  // namespace

RejillaLineasArticulo::RejillaLineasArticulo(OpcionesRejillaLineas opciones, QWidget* parent)
    : QWidget(parent), op_(std::move(opciones)) {
    const int n = static_cast<int>(op_.columnas.size());
    grid_ = new QTableWidget(1, n, this);
    grid_->setObjectName(QStringLiteral("grid") + op_.nombre);
    grid_->setAccessibleName(op_.titulo_impresion);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: blue; color: white; }"));
    grid_->horizontalHeader()->setSectionsClickable(true);
    QStringList titulos;
    for (const ColumnaLinea& c : op_.columnas) titulos << QString::fromUtf8(c.titulo);
    grid_->setHorizontalHeaderLabels(titulos);
    // The shorter of the two lists sets the end, so columns without a width of their own keep the
    // table's default.
    for (int c = 0; c < n && c < static_cast<int>(op_.anchos.size()); ++c)
        grid_->setColumnWidth(c, px(op_.anchos[static_cast<std::size_t>(c)]));
    grid_->horizontalHeader()->setStretchLastSection(true);

    celda_ = new EditorCelda(grid_, QStringLiteral("txt") + op_.nombre);
    celda_->caja()->setStyleSheet(estilo_fondo(QStringLiteral("QLineEdit"), Qt::white) +
                                  QStringLiteral(" QLineEdit { border: 2px solid rgb(255,128,0); }"));
    celda_->editable = [this](int c) { return editable(c); };
    // The column is looked up in op_ at each call, so the callbacks hold no copies. They capture
    // this and rely on op_.columnas keeping its size after construction.
    auto columna = [this](int c) -> const ColumnaLinea& {
        return op_.columnas[static_cast<std::size_t>(c)];
    };
    celda_->largo = [columna](int c) { return columna(c).largo; };
    celda_->numerica = [columna](int c) { return numerica(columna(c).tipo); };
    celda_->valida = [this, columna](int c, const QString& tecleado) {
        const auto t = texto_celda(columna(c).tipo, tecleado);
        // A date is checked as its cell is left.
        if (!t)
            MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion,
                   window()->windowTitle());
        return t;
    };
    // The keypad's plus is the page's new line.
    celda_->apertura = [](const QKeyEvent& k) -> std::optional<QString> {
        // Only the keypad's key is turned away here; a plus from the main keyboard goes on to the
        // ordinary opening rule.
        if (k.key() == Qt::Key_Plus && (k.modifiers() & Qt::KeypadModifier)) return std::nullopt;
        return EditorCelda::apertura_corriente(k);
    };
    // Enter and Escape belong to the grid's edit, not to the window's field moves.
    grid_->setProperty("sinIntro", true);
    celda_->caja()->setProperty("sinIntro", true);

    auto herramienta = [this](const QString& nombre, const QString& texto, const QString& ayuda) {
        auto* b = new QToolButton(this);
        b->setObjectName(nombre);
        b->setText(texto);
        b->setToolTip(ayuda);
        b->setAccessibleName(ayuda);
        // habilita works from this list, so a tool made by this helper is switched on and off with
        // the grid without further code.
        controles_ << b;
        return b;
    };
    auto* imprimir = herramienta(QStringLiteral("tool") + op_.nombre + QStringLiteral("Imprimir"),
                                 QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
    auto* excel = herramienta(QStringLiteral("tool") + op_.nombre + QStringLiteral("Excel"),
                              QStringLiteral("Excel"), QStringLiteral("Hoja de cálculo Excel"));
    auto* word = herramienta(QStringLiteral("tool") + op_.nombre + QStringLiteral("Word"),
                             QStringLiteral("Word"), QStringLiteral("Documento Word"));
    auto* nuevo = herramienta(op_.boton_nuevo, QStringLiteral("+"), op_.ayuda_nuevo);
    auto* eliminar = herramienta(op_.boton_eliminar, QStringLiteral("−"), op_.ayuda_eliminar);
    for (QToolButton* b : {nuevo, eliminar}) b->setFixedSize(30, 30);

    herramientas_ = new QHBoxLayout;
    herramientas_->addWidget(imprimir);
    herramientas_->addWidget(excel);
    herramientas_->addWidget(word);
    herramientas_->addStretch();
    auto* lado = new QVBoxLayout;
    lado->addWidget(nuevo);
    lado->addWidget(eliminar);
    lado->addStretch();
    auto* centro = new QHBoxLayout;
    centro->addWidget(grid_, 1);
    centro->addLayout(lado);
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->addLayout(herramientas_);
    todo->addLayout(centro, 1);

    connect(nuevo, &QToolButton::clicked, this, &RejillaLineasArticulo::linea_nueva);
    connect(eliminar, &QToolButton::clicked, this, &RejillaLineasArticulo::linea_eliminar);
    connect(imprimir, &QToolButton::clicked, this, [this] {
        // The callbacks are tested at the click and not at construction, because a page assigns
        // them after the grid exists, and calling an empty std::function throws.
        imprime(titulo_articulo ? titulo_articulo() : QString());
    });
    connect(excel, &QToolButton::clicked, this, [this] { exporta_hoja(referencia ? referencia() : QString()); });
    connect(word, &QToolButton::clicked, this, [this] { exporta_documento(referencia ? referencia() : QString()); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &RejillaLineasArticulo::ordena);
    connect(celda_, &EditorCelda::editado, this, &RejillaLineasArticulo::cambiado);
    connect(celda_, &EditorCelda::celda_escrita, this, &RejillaLineasArticulo::celda_escrita);
    // Installed after the edit box's own filter, so the page's keys come first.
    grid_->installEventFilter(this);
    celda_->caja()->installEventFilter(this);
    controles_ << grid_;
    // Comes last because pon_filas uses both grid_ and celda_. It leaves the grid with its one
    // blank, painted line.
    limpia();
}

// An empty list opens every column. Otherwise a column past the end of the list is closed: {true,
// false} on three columns lets only column 0 be edited.
bool RejillaLineasArticulo::editable(int columna) const {
    return op_.editables.empty() || (columna >= 0 && columna < static_cast<int>(op_.editables.size()) &&
                                     op_.editables[static_cast<std::size_t>(columna)]);
}

void RejillaLineasArticulo::pinta(int fila) {
    // Alternate lines: white, then the window colour.
    const QColor c = fila % 2 == 0 ? QColor(Qt::white) : color_rgb(estado().ColorVentana ? estado().ColorVentana : 0xF0F0F0);
    for (int col = 0; col < grid_->columnCount(); ++col) {
        QTableWidgetItem* it = grid_->item(fila, col);
        // Missing items are created here, and pon_filas counts on that: it paints a row before it
        // sets texts through item(), which would return null for a cell not yet filled.
        if (!it) {
            it = new QTableWidgetItem;
            grid_->setItem(fila, col, it);
        }
        pon_fondo(it, c);
        const auto t = op_.columnas[static_cast<std::size_t>(col)].tipo;
        it->setTextAlignment((numerica(t) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
}

// Reads the cells only. Text still in an open edit box is not part of the result until
// termina_edicion has written it back.
std::vector<FilaLinea> RejillaLineasArticulo::filas() const {
    std::vector<FilaLinea> r;
    for (int f = 0; f < grid_->rowCount(); ++f) {
        FilaLinea l;
        for (int c = 0; c < grid_->columnCount(); ++c) {
            const QTableWidgetItem* i = grid_->item(f, c);
            l << (i ? i->text() : QString());
        }
        r.push_back(l);
    }
    return r;
}

void RejillaLineasArticulo::pon_filas(const std::vector<FilaLinea>& filas) {
    // The edit box goes first, since the row it stands over is about to be destroyed.
    oculta_editor();
    llenando_ = true;
    // Dropping to 0 rows deletes the old items, so no text of the former lines survives. An empty
    // vector still gives one blank line, which leaves a row to type in.
    grid_->setRowCount(0);
    grid_->setRowCount(std::max(1, static_cast<int>(filas.size())));
    for (int f = 0; f < grid_->rowCount(); ++f) {
        pinta(f);
        if (f < static_cast<int>(filas.size()))
            for (int c = 0; c < grid_->columnCount(); ++c)
                grid_->item(f, c)->setText(filas[static_cast<std::size_t>(f)].value(c));
    }
    grid_->setCurrentCell(0, 0);
    llenando_ = false;
}

void RejillaLineasArticulo::limpia() {
    pon_filas({});
}

void RejillaLineasArticulo::texto(int fila, int columna, const QString& t) {
    if (QTableWidgetItem* it = grid_->item(fila, columna)) it->setText(t);
}

void RejillaLineasArticulo::linea_nueva() {
    if (celda_->abierto()) {
        // A refused text stops the insertion: rebuilding the rows now would lose what the user
        // still has to correct.
        if (!termina_edicion()) return;
        oculta_editor();
    }
    auto f = filas();
    // The new line goes below the current one: row 2 of 5 gives 3. Without a current row,
    // currentRow() is -1 and the line goes in at 0.
    const int nueva = std::clamp(grid_->currentRow() + 1, 0, static_cast<int>(f.size()));
    f.insert(f.begin() + nueva, FilaLinea(grid_->columnCount()));
    pon_filas(f);
    // pon_filas leaves cell (0, 0) current, so the new line has to be selected again.
    grid_->setCurrentCell(nueva, 0);
    grid_->setFocus();
    emit cambiado();
}

void RejillaLineasArticulo::linea_eliminar() {
    oculta_editor();
    auto f = filas();
    // Read before pon_filas, which moves the current cell back to the first row.
    const int actual = grid_->currentRow();
    // The last remaining line is replaced by a blank one instead of being removed, so the grid
    // keeps at least one row.
    if (f.size() <= 1) f = {FilaLinea(grid_->columnCount())};
    else if (actual >= 0 && actual < static_cast<int>(f.size())) f.erase(f.begin() + actual);
    pon_filas(f);
    // Deleting row 2 of three leaves rows 0 and 1, and the clamp selects 1; a deletion higher up
    // selects the line that moved into the gap.
    grid_->setCurrentCell(std::clamp(actual, 0, grid_->rowCount() - 1), 0);
    grid_->setFocus();
    emit cambiado();
}

void RejillaLineasArticulo::ordena(int columna) {
    // Sorting moves the rows under the edit box, so an open edit is written to its own cell first,
    // and a refused text cancels the sort.
    if (celda_->abierto()) {
        if (!termina_edicion()) return;
        oculta_editor();
    }
    ordenar_columna_rejilla(grid_, static_cast<qint16>(columna));
    // The colours follow the rows' new places.
    for (int f = 0; f < grid_->rowCount(); ++f) pinta(f);
    // The next save stores the lines in their new order.
    emit cambiado();
}

bool RejillaLineasArticulo::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress || (objeto != grid_ && objeto != celda_->caja()))
        return QWidget::eventFilter(objeto, evento);
    const auto* k = static_cast<QKeyEvent*>(evento);
    // The page's handler sees the key before the grid or the edit box does, and its true ends the
    // key here.
    if (tecla && tecla(*k, objeto == celda_->caja())) return true;
    // The window has already seen the keys it passes on; they end here rather than climb
    // through the page to the window again.
    switch (k->key()) {
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F11:
    case Qt::Key_F12:
        return true;
    default:
        // False passes the key on to the edit box's own filter and then to the widget.
        return false;
    }
}

QLineEdit* RejillaLineasArticulo::editor() const {
    return celda_->caja();
}

void RejillaLineasArticulo::edita_celda(const QString& tecleado) {
    celda_->edita(tecleado);
}

bool RejillaLineasArticulo::termina_edicion() {
    return celda_->escribe();
}

void RejillaLineasArticulo::oculta_editor() {
    celda_->oculta();
}

void RejillaLineasArticulo::habilita(bool activo) {
    // The edit box is not in controles_, so it is hidden separately. Controls that a page adds
    // through herramientas() are not in the list either and have to be enabled by that page.
    if (!activo) oculta_editor();
    for (QWidget* w : controles_) w->setEnabled(activo);
}

void RejillaLineasArticulo::imprime(const QString& titulo2) {
    if (!dialogo_impresora(0)) return;
    imprime_rejilla(grid_, op_.titulo_impresion, titulo2, QString(), QString(), QString(), true, true);
}

void RejillaLineasArticulo::exporta_hoja(const QString& ref) {
    // With a refused text no file is written, so an exported sheet does not leave out what is
    // being typed.
    if (!termina_edicion()) return;
    // In the program folder: "tmp" is emptied at exit, and the user may keep the file.
    const QString ruta = ruta_programa(nombre_fichero_exportacion(op_.prefijo_fichero, ref));
    if (exporta_rejilla_excel(ruta, grid_)) abre_asociado(ruta);
}

void RejillaLineasArticulo::exporta_documento(const QString& ref) {
    if (!termina_edicion()) return;
    QString nombre = nombre_fichero_exportacion(op_.prefijo_fichero, ref);
    // The shared name builder is given the same prefix and reference as for the sheet; only its
    // .xlsx ending is exchanged, so both exports of an article share their name.
    nombre.replace(QStringLiteral(".xlsx"), QStringLiteral(".odt"));
    const QString ruta = ruta_programa(nombre);
    const ExportacionOdf r = exporta_rejilla_odf(ruta, grid_);
    // Cancelling is the user's own choice and ends without a message, while a failed write is
    // reported; neither of them opens a document.
    if (r == ExportacionOdf::Cancelada) return;
    if (r == ExportacionOdf::Fallida) {
        MsgBox(QStringLiteral("No se ha podido escribir el documento ") + ruta, Botones::Aceptar, Icono::Critico);
        return;
    }
    abre_asociado(ruta);
}

}  // namespace tarnex

#include "documents/lineas/RejillaLineas.h"

#include "core/widgets/RutinasVentanas.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>

namespace tarnex {

namespace {
// The editor's frame height (270 twips).
constexpr int AltoMarco = 270;
}  // namespace

int RejillaLineas::a_pixeles(int twips) {
    return (twips + 7) / 15;
}

int RejillaLineas::a_twips(int pixeles) {
    return pixeles * 15;
}

RejillaLineas::RejillaLineas(const PerfilLineas& perfil, HostLineas& host, QWidget* padre)
    : QTableView(padre), lineas_(std::make_unique<LineasDocumento>(perfil, host)) {
    setObjectName(QStringLiteral("gridArticulos"));
    setAccessibleName(QStringLiteral("Líneas"));
    setModel(&lineas_->modelo());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(0, 0, 255); color: white; "
                       "border: 1px solid rgb(0, 0, 160); padding: 1px 2px; }"));
    horizontalHeader()->setStretchLastSection(true);

    pic1_ = new QFrame(viewport());
    pic1_->setObjectName(QStringLiteral("Pic1"));
    pic1_->setStyleSheet(QStringLiteral("#Pic1 { border: 2px solid rgb(255, 128, 0); background: white; }"));
    pic1_->hide();
    txtEdit_ = new QLineEdit(pic1_);
    txtEdit_->setObjectName(QStringLiteral("txtEdit"));
    txtEdit_->setAccessibleName(QStringLiteral("Celda"));
    txtEdit_->setFrame(false);
    txtEdit_->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    txtEdit_->installEventFilter(this);

    LineasDocumento* l = lineas_.get();
    connect(l, &LineasDocumento::cursor_movido, this, &RejillaLineas::sigue_cursor);
    connect(l, &LineasDocumento::editor_abierto, this, &RejillaLineas::muestra_editor);
    connect(l, &LineasDocumento::editor_cerrado, this, &RejillaLineas::oculta_editor);
    connect(l, &LineasDocumento::foco_rejilla, this, [this] {
        if (isVisible()) setFocus(Qt::OtherFocusReason);
    });
    connect(txtEdit_, &QLineEdit::textEdited, l, &LineasDocumento::texto_editor);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { coloca_editor(); });
    connect(&lineas_->modelo(), &QAbstractItemModel::modelReset, this,
            [this] { sigue_cursor(lineas_->fila(), lineas_->columna()); });
    sigue_cursor(1, 0);
}

RejillaLineas::~RejillaLineas() {
    // The logic's signals must not reach a half-destroyed view.
    lineas_->disconnect(this);
    txtEdit_->removeEventFilter(this);
}

void RejillaLineas::configura_rejilla() {
    lineas_->configura();
    horizontalHeader()->setMinimumSectionSize(0);
    // The last column takes what is left only when it keeps no width of its own (the PVP).
    const int ultima = lineas_->modelo().columnas() - 1;
    horizontalHeader()->setStretchLastSection(!lineas_->ancho_guardado(ultima));
    pixeles_leidos_.assign(static_cast<std::size_t>(lineas_->modelo().columnas()), 0);
    const auto& columnas = lineas_->perfil().columnas;
    for (int c = 0; c < lineas_->modelo().columnas(); ++c) {
        // A cell this window lacks is never shown.
        const bool nunca = static_cast<std::size_t>(c) < columnas.size() &&
                           columnas[static_cast<std::size_t>(c)].uso == ColumnaLineas::Uso::Nunca;
        setColumnHidden(c, nunca);
        if (nunca || !lineas_->ancho_guardado(c)) continue;
        const int twips = lineas_->ancho(c);
        int px = a_pixeles(twips);
        // A column in use is never narrower than its caption: the desktop's font is wider than
        // the one the stored widths were made with.
        if (twips > 2 && !lineas_->modelo().titulo(c).trimmed().isEmpty())
            px = std::max(px, horizontalHeader()->sectionSizeHint(c));
        setColumnWidth(c, px);
        pixeles_leidos_[static_cast<std::size_t>(c)] = columnWidth(c);
    }
}

void RejillaLineas::guarda_anchos() {
    std::vector<int> anchos(pixeles_leidos_.size(), 0);
    for (int c = 0; c < static_cast<int>(anchos.size()); ++c) {
        if (!lineas_->ancho_guardado(c)) continue;
        const int px = columnWidth(c);
        // An unchanged column keeps the twips it was read with.
        anchos[static_cast<std::size_t>(c)] =
            px == pixeles_leidos_[static_cast<std::size_t>(c)] ? lineas_->ancho(c) : a_twips(px);
    }
    lineas_->guarda_anchos(anchos);
}

int RejillaLineas::ancho_twips(int c) const {
    if (lineas_->ancho_guardado(c) && c < static_cast<int>(pixeles_leidos_.size()) &&
        columnWidth(c) == pixeles_leidos_[static_cast<std::size_t>(c)])
        return lineas_->ancho(c);
    return a_twips(columnWidth(c));
}

void RejillaLineas::configura_bases(QTableWidget* b) const {
    if (!b) return;
    const QStringList titulos = lineas_->titulos_bases();
    b->setColumnCount(5);
    b->setRowCount(1);
    b->setHorizontalHeaderLabels(titulos);
    b->verticalHeader()->hide();
    b->verticalHeader()->setDefaultSectionSize(a_pixeles(210) + 4);
    b->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int anchos[] = {1100, 450, 825, 400, 825};
    for (int c = 0; c < 5; ++c) b->setColumnWidth(c, a_pixeles(anchos[c]));
}

void RejillaLineas::muestra_bases(QTableWidget* b) const {
    if (!b) return;
    const auto& filas = lineas_->totales().bases;
    b->clearContents();
    b->setRowCount(std::max<int>(1, static_cast<int>(filas.size())));
    for (int f = 0; f < static_cast<int>(filas.size()); ++f) {
        const FilaBases& x = filas[static_cast<std::size_t>(f)];
        const QString textos[] = {x.base, x.tipo, x.cuota, x.tipo_re, x.cuota_re};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            b->setItem(f, c, item);
        }
    }
}

void RejillaLineas::configura_recibos(QTreeWidget* l) {
    if (!l) return;
    struct Columna {
        const char* titulo;
        int ancho;
    };
    static const Columna columnas[] = {{"Num.", 550},  {"Vencimiento", 1050}, {"Importe", 1050},
                                       {"Estado", 900}, {"Banco", 1450},      {"Domicilio Banco", 1400},
                                       {"Ent.", 575},  {"Suc.", 575},         {"DC", 400},
                                       {"Cuenta", 1150}, {"IBAN", 1150}};
    l->clear();
    l->setRootIsDecorated(false);
    l->setColumnCount(11);
    QStringList titulos;
    for (const Columna& c : columnas) titulos << QString::fromUtf8(c.titulo);
    l->setHeaderLabels(titulos);
    for (int i = 0; i < 11; ++i) l->setColumnWidth(i, a_pixeles(columnas[i].ancho));
    l->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
}

void RejillaLineas::sigue_cursor(int fila, int columna) {
    const QModelIndex i = model()->index(fila - 1, columna);
    if (i.isValid() && i != currentIndex()) {
        sincronizando_ = true;
        setCurrentIndex(i);
        sincronizando_ = false;
    }
    if (i.isValid()) scrollTo(i);
    emit busqueda_habilitada(lineas_->busqueda_habilitada());
}

void RejillaLineas::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
    QTableView::currentChanged(actual, anterior);
    if (sincronizando_ || !actual.isValid()) return;
    const int f = actual.row() + 1, c = actual.column();
    if (f != lineas_->fila() || c != lineas_->columna()) lineas_->mueve_a(f, c);
    emit busqueda_habilitada(lineas_->busqueda_habilitada());
}

void RejillaLineas::keyPressEvent(QKeyEvent* e) {
    const int tecla = e->key();
    // The window's key preview has already seen these keys; they end here, or they would go up
    // through the window's widgets and reach its preview once for each of them.
    switch (tecla) {
    case Qt::Key_F4:
        lineas_->tecla_abajo_rejilla(tecla);
        e->accept();
        return;
    case Qt::Key_F12:
        // The window's F12 may have shown its list: the discount field is then out of sight.
        if (isVisible()) lineas_->tecla_abajo_rejilla(tecla);
        e->accept();
        return;
    case Qt::Key_F5:
    case Qt::Key_F6:
        e->accept();
        return;
    default:
        break;
    }
    if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab || (e->modifiers() & Qt::ControlModifier)) {
        QTableView::keyPressEvent(e);
        return;
    }
    const int codigo = codigo_tecla(e);
    if (codigo > 0 && codigo != 27) {
        lineas_->tecla_rejilla(codigo);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void RejillaLineas::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    if (!i.isValid()) return;
    lineas_->doble_clic(i.row() + 1, i.column());
}

void RejillaLineas::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    emit busqueda_habilitada(lineas_->busqueda_habilitada());
}

void RejillaLineas::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    coloca_editor();
}

void RejillaLineas::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    coloca_editor();
}

bool RejillaLineas::eventFilter(QObject* o, QEvent* e) {
    if (o != txtEdit_) return QTableView::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_F4:
            lineas_->tecla_editor(k->key());
            return true;
        case Qt::Key_F12:
            if (isVisible()) lineas_->tecla_editor(k->key());
            return true;
        case Qt::Key_F5:
        case Qt::Key_F6:
            return true;
        default:
            break;
        }
        const int codigo = codigo_tecla(k);
        if (codigo > 0 && !(k->modifiers() & Qt::ControlModifier)) {
            const int filtrado = lineas_->filtra_tecla_editor(codigo);
            if (filtrado == 0) return true;
            if (filtrado != codigo) {
                txtEdit_->insert(QString(QChar(filtrado)));
                lineas_->texto_editor(txtEdit_->text());
                return true;
            }
        }
        return false;
    }
    if (e->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent*>(e)->reason();
        // A dialog or another window coming up is not the end of the edit.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason &&
            lineas_->editor().visible)
            lineas_->foco_fuera();
    }
    return false;
}

void RejillaLineas::coloca_editor() {
    if (!pic1_ || !lineas_->editor().visible) return;
    const auto& ed = lineas_->editor();
    const QRect r = visualRect(model()->index(ed.fila - 1, ed.columna));
    const int alto = std::max(r.height(), a_pixeles(AltoMarco));
    pic1_->setGeometry(r.x(), r.y() + (r.height() - alto) / 2, std::max(r.width(), 8), alto);
    txtEdit_->setGeometry(2, 2, pic1_->width() - 4, pic1_->height() - 4);
}

void RejillaLineas::muestra_editor() {
    const auto& ed = lineas_->editor();
    txtEdit_->setMaxLength(ed.limite > 0 ? ed.limite : 32767);
    txtEdit_->setText(ed.texto);
    txtEdit_->setCursorPosition(std::min(ed.posicion, static_cast<int>(ed.texto.size())));
    coloca_editor();
    pic1_->show();
    pic1_->raise();
    txtEdit_->setFocus(Qt::OtherFocusReason);
    emit busqueda_habilitada(lineas_->busqueda_habilitada());
}

void RejillaLineas::oculta_editor() {
    const bool tenia_foco = txtEdit_->hasFocus();
    pic1_->hide();
    if (tenia_foco && isVisible()) setFocus(Qt::OtherFocusReason);
}

}  // namespace tarnex

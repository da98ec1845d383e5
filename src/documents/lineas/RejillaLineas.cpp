#include "documents/lineas/RejillaLineas.h"

#include "core/text/Formato.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/controls/rejilla/CajaCelda.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QTableWidget>
#include <QTreeView>
#include <algorithm>

namespace tarnex {

namespace {
// The editor's frame height (270 twips).
constexpr int AltoMarco = 270;

// The cell shows an amount: a price, the line amount or the levy's price.
bool celda_importe(const CeldasTotales& k, int celda) {
    return celda >= 0 && (celda == k.de(col::Precio) || celda == k.de(col::Importe) || celda == k.de(col::Residuo));
}
}  // namespace

void RejillaLineas::colorea_titulos(QHeaderView* titulos) {
    titulos->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: rgb(0, 0, 255); color: white; "
                                          "border: 1px solid rgb(0, 0, 160); padding: 1px 2px; }"));
}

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
    colorea_titulos(horizontalHeader());
    horizontalHeader()->setStretchLastSection(true);

    CajaCelda::Forma forma;
    forma.nombre = QStringLiteral("txtEdit");
    forma.accesible = QStringLiteral("Celda");
    forma.marco = true;
    forma.minimo = QSize(8, a_pixeles(AltoMarco));
    editor_ = new CajaCelda(viewport(), forma);
    txtEdit()->installEventFilter(this);

    LineasDocumento* l = lineas_.get();
    connect(l, &LineasDocumento::cursor_movido, this, &RejillaLineas::sigue_cursor);
    connect(l, &LineasDocumento::editor_abierto, this, &RejillaLineas::muestra_editor);
    connect(l, &LineasDocumento::editor_cerrado, this, &RejillaLineas::oculta_editor);
    connect(l, &LineasDocumento::foco_rejilla, this, [this] {
        if (isVisible()) setFocus(Qt::OtherFocusReason);
    });
    connect(txtEdit(), &QLineEdit::textEdited, l, &LineasDocumento::texto_editor);
    // A column the user widens or narrows gives or takes the description's room; the description
    // widened by hand keeps that width as its own.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int ancho) {
        if (rellenando_ || descripcion_propia_ < 0) return;
        if (c == col::Descripcion) descripcion_propia_ = ancho;
        else rellena_descripcion();
    });
    connect(&lineas_->modelo(), &QAbstractItemModel::modelReset, this,
            [this] { sigue_cursor(lineas_->fila(), lineas_->columna()); });
    sigue_cursor(1, 0);
}

RejillaLineas::~RejillaLineas() {
    // The logic's signals must not reach a half-destroyed view.
    lineas_->disconnect(this);
    txtEdit()->removeEventFilter(this);
}

QLineEdit* RejillaLineas::txtEdit() const {
    return editor_->caja();
}

QFrame* RejillaLineas::Pic1() const {
    return editor_->marco();
}

void RejillaLineas::configura_rejilla() {
    lineas_->configura();
    horizontalHeader()->setMinimumSectionSize(0);
    // The description, not the last column, takes the room left: a last tax column or the PVP
    // stretched over half the grid while the description was cut.
    horizontalHeader()->setStretchLastSection(false);
    descripcion_propia_ = -1;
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
        // Nor is the discount narrower than its widest figure, so that it never shows cut.
        if (twips > 2 && c == lineas_->perfil().celdas.de(col::Descuento))
            px = std::max(px, ancho_cifra(formatea(100.0, formato::Descuento)));
        // Nor an amount's narrower than a six-figure amount, unless the user chose its width;
        // the line amount is written in bold.
        const CeldasTotales& k = lineas_->perfil().celdas;
        if (twips > 2 && celda_importe(k, c) && !lineas_->ancho_elegido(c))
            px = std::max(px, ancho_cifra(ImporteMuestra, c == k.de(col::Importe)));
        setColumnWidth(c, px);
        pixeles_leidos_[static_cast<std::size_t>(c)] = columnWidth(c);
    }
    // A column that keeps no width of its own (the PVP, an amount) is as wide as the line amount.
    for (int c = 0; c < lineas_->modelo().columnas(); ++c)
        if (!isColumnHidden(c) && !lineas_->ancho_guardado(c) && c != col::Descripcion)
            setColumnWidth(c, std::max(columnWidth(col::Importe), horizontalHeader()->sectionSizeHint(c)));
    if (col::Descripcion < lineas_->modelo().columnas() && !isColumnHidden(col::Descripcion) &&
        lineas_->ancho_guardado(col::Descripcion)) {
        descripcion_propia_ = columnWidth(col::Descripcion);
        rellena_descripcion();
    } else {
        horizontalHeader()->setStretchLastSection(true);
    }
}

void RejillaLineas::rellena_descripcion() {
    if (descripcion_propia_ < 0 || rellenando_) return;
    int otras = 0;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (c != col::Descripcion && !isColumnHidden(c)) otras += columnWidth(c);
    const int ancho = std::max(descripcion_propia_, viewport()->width() - otras);
    if (ancho == columnWidth(col::Descripcion)) return;
    rellenando_ = true;
    setColumnWidth(col::Descripcion, ancho);
    rellenando_ = false;
}

void RejillaLineas::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    rellena_descripcion();
}

int RejillaLineas::ancho_cifra(const QString& cifra, bool negrita) const {
    // The cell's text margins, as the view's style leaves them on both sides.
    const int margen = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    QFont f = font();
    f.setBold(negrita);
    return QFontMetrics(f).horizontalAdvance(cifra) + 2 * margen + 2;
}

void RejillaLineas::guarda_anchos() {
    std::vector<int> anchos(pixeles_leidos_.size(), 0);
    for (int c = 0; c < static_cast<int>(anchos.size()); ++c) {
        if (!lineas_->ancho_guardado(c)) continue;
        const int px = c == col::Descripcion && descripcion_propia_ >= 0 ? descripcion_propia_ : columnWidth(c);
        // An unchanged column keeps the twips it was read with.
        anchos[static_cast<std::size_t>(c)] =
            px == pixeles_leidos_[static_cast<std::size_t>(c)] ? lineas_->ancho(c) : a_twips(px);
    }
    lineas_->guarda_anchos(anchos);
}

int RejillaLineas::ancho_twips(int c) const {
    const int px = c == col::Descripcion && descripcion_propia_ >= 0 ? descripcion_propia_ : columnWidth(c);
    if (lineas_->ancho_guardado(c) && c < static_cast<int>(pixeles_leidos_.size()) &&
        px == pixeles_leidos_[static_cast<std::size_t>(c)])
        return lineas_->ancho(c);
    return a_twips(px);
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

void RejillaLineas::muestra_recibos(QTreeView* lista, ModeloTextos* modelo, std::vector<QStringList> filas,
                                    bool holgada) {
    if (!lista || !modelo) return;
    struct Columna {
        const char* titulo;
        int ancho;
    };
    static const Columna columnas[] = {{"Num.", 550},  {"Vencimiento", 1050}, {"Importe", 1050},
                                       {"Estado", 900}, {"Banco", 1450},      {"Domicilio Banco", 1400},
                                       {"Ent.", 575},  {"Suc.", 575},         {"DC", 400},
                                       {"Cuenta", 1150}, {"IBAN", 1150}};
    QStringList titulos;
    for (const Columna& c : columnas) titulos << QString::fromUtf8(c.titulo);
    modelo->alinea_derecha({2});
    modelo->fija(titulos, std::move(filas));
    if (lista->model() != modelo) lista->setModel(modelo);
    lista->setRootIsDecorated(false);
    // A refilled list keeps the widths of its columns.
    for (int i = 0; i < 11; ++i)
        lista->setColumnWidth(i, holgada ? columnas[i].ancho / 15 + 8 : a_pixeles(columnas[i].ancho));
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

bool RejillaLineas::eventFilter(QObject* o, QEvent* e) {
    if (o != txtEdit()) return QTableView::eventFilter(o, e);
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
                txtEdit()->insert(QString(QChar(filtrado)));
                lineas_->texto_editor(txtEdit()->text());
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

void RejillaLineas::muestra_editor() {
    const auto& ed = lineas_->editor();
    editor_->abre(this, model()->index(ed.fila - 1, ed.columna), ed.texto, ed.posicion, ed.limite);
    emit busqueda_habilitada(lineas_->busqueda_habilitada());
}

void RejillaLineas::oculta_editor() {
    if (editor_->cierra() && isVisible()) setFocus(Qt::OtherFocusReason);
}

}  // namespace tarnex

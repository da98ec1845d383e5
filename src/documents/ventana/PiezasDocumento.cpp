#include "documents/ventana/PiezasDocumento.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/ventana/CursorDocumentos.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>

namespace tarnex {

RejillaLineas* crea_rejilla_documento(const PerfilLineas& perfil, HostLineas& host, QWidget* pagina, QLayout* capa,
                                      QPushButton* buscar) {
    auto* r = new RejillaLineas(perfil, host, pagina);
    r->setObjectName(QStringLiteral("gridArticulos"));
    r->setAccessibleName(QStringLiteral("Líneas"));
    r->lineas().fija_avisos_cantidad(GetSetting(QStringLiteral("Opciones"), QStringLiteral("chkAvisosCantidad")) ==
                                     QLatin1String("Si"));
    r->configura_rejilla();
    // The lines get what the window has to spare: on a small screen they give way, down to
    // three, before the totals under them would scroll out of view.
    muestra_filas(r, 3);
    capa->addWidget(r);
    QObject::connect(r, &RejillaLineas::busqueda_habilitada, buscar, &QWidget::setEnabled);
    return r;
}

namespace {

// The room a text takes in a cell, with the margins the item views draw on each side of it.
int ancho_en_celda(const QTableView* rejilla, const QString& texto) {
    const int margen = rejilla->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, rejilla) + 1;
    return static_cast<int>(std::ceil(QFontMetricsF(rejilla->font()).horizontalAdvance(texto))) + 2 * margen + 1;
}

// Keeps each column of a grid of figures as wide as its widest figure, so that no figure is ever
// cut short, and asks for that width; the room the grid gets beyond it goes first to the captions
// that do not show whole, then to every column alike.
class AnchosCifras : public QObject {
public:
    // Owned by the grid's header, which goes before the grid's model: a model that empties itself
    // as it goes finds no one listening.
    explicit AnchosCifras(QTableView* rejilla) : QObject(rejilla->horizontalHeader()), rejilla_(rejilla) {
        rejilla->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        rejilla->horizontalHeader()->setStretchLastSection(false);
        rejilla->installEventFilter(this);
        // The room shown changes with the scroll bars too, the grid keeping its size.
        rejilla->viewport()->installEventFilter(this);
        QAbstractItemModel* m = rejilla->model();
        for (auto senal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(m, senal, this, [this] { ajusta(); });
        connect(m, &QAbstractItemModel::dataChanged, this, [this] { ajusta(); });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { ajusta(); });
        connect(m, &QAbstractItemModel::headerDataChanged, this, [this] { ajusta(); });
        ajusta();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Resize:
            case QEvent::FontChange:
            case QEvent::StyleChange:
            case QEvent::Polish: ajusta(); break;
            default: break;
        }
        return false;
    }

private:
    void ajusta() {
        const QAbstractItemModel* m = rejilla_->model();
        const int columnas = m->columnCount();
        std::vector<int> cifra(static_cast<std::size_t>(columnas)), titulo(cifra.size()), ancho(cifra.size());
        int cifras = 0;
        // The header's own least width would widen a column past what is worked out here.
        const int minimo = ancho_en_celda(rejilla_, QStringLiteral("0"));
        if (rejilla_->horizontalHeader()->minimumSectionSize() != minimo)
            rejilla_->horizontalHeader()->setMinimumSectionSize(minimo);
        for (int c = 0; c < columnas; ++c) {
            const auto i = static_cast<std::size_t>(c);
            cifra[i] = minimo;
            for (int f = 0; f < m->rowCount(); ++f)
                cifra[i] = std::max(cifra[i], ancho_en_celda(rejilla_, m->index(f, c).data().toString()));
            titulo[i] = std::max(cifra[i], rejilla_->horizontalHeader()->sectionSizeHint(c));
            ancho[i] = cifra[i];
            cifras += cifra[i];
        }
        const int marco = 2 * rejilla_->frameWidth() +
                          (rejilla_->verticalScrollBar()->isVisible() ? rejilla_->verticalScrollBar()->width() : 0);
        if (rejilla_->minimumWidth() != cifras + marco) rejilla_->setMinimumWidth(cifras + marco);
        // The captions, as far as the room goes, each in proportion to what it lacks.
        int sobra = std::max(0, rejilla_->viewport()->width() - cifras);
        int faltan = 0;
        for (int c = 0; c < columnas; ++c) faltan += titulo[static_cast<std::size_t>(c)] - cifra[static_cast<std::size_t>(c)];
        const int a_titulos = std::min(sobra, faltan);
        for (int c = 0, dado = 0, pedido = 0; c < columnas && faltan > 0; ++c) {
            const auto i = static_cast<std::size_t>(c);
            pedido += titulo[i] - cifra[i];
            const int hasta = static_cast<int>(static_cast<qint64>(a_titulos) * pedido / faltan);
            ancho[i] += hasta - dado;
            dado = hasta;
        }
        sobra -= a_titulos;
        // Then every column alike, the last one taking what the division leaves.
        for (int c = 0, dado = 0; c < columnas && sobra > 0; ++c) {
            const int hasta = sobra * (c + 1) / columnas;
            ancho[static_cast<std::size_t>(c)] += hasta - dado;
            dado = hasta;
        }
        for (int c = 0; c < columnas; ++c)
            if (rejilla_->columnWidth(c) != ancho[static_cast<std::size_t>(c)])
                rejilla_->setColumnWidth(c, ancho[static_cast<std::size_t>(c)]);
    }

    QTableView* rejilla_;
};

}  // namespace

void configura_bases_documento(QTableWidget* bases, const RejillaLineas& rejilla) {
    bases->setRowCount(2);
    bases->setColumnCount(5);
    bases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Read-only figures: Tab goes past them to the footer's fields rather than cell by cell.
    bases->setTabKeyNavigation(false);
    rejilla.configura_bases(bases);
    bases->verticalHeader()->hide();
    // Every figure whole, and every caption as far as the room goes, whatever the widths the grid
    // set up.
    new AnchosCifras(bases);
    // As high as the totals beside it, which set the band's height.
    bases->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
}

namespace {

// The width a label needs to show `texto` whole: the text, its frame and its margins.
int ancho_de_importe(const QLabel* l, const QString& texto) {
    const QMargins m = l->contentsMargins();
    return static_cast<int>(std::ceil(QFontMetricsF(l->font()).horizontalAdvance(texto))) + m.left() + m.right() +
           2 * l->margin() + 2;
}

}  // namespace

void anchos_importes(const std::array<QLabel*, 14>& importes) {
    for (QLabel* l : importes)
        if (l) l->setMinimumWidth(ancho_de_importe(l, ImporteMuestra));
}

void pon_importe(QLabel* importe, const QString& texto) {
    importe->setText(texto);
    // A larger figure than the sample widens its label rather than losing its first digits.
    if (const int ancho = ancho_de_importe(importe, texto); ancho > importe->minimumWidth())
        importe->setMinimumWidth(ancho);
}

void pestanas_sin_parada(QTabWidget* pestanas) {
    // The tabs are changed by their letters and keys; as a stop of Tab they took what was typed.
    pestanas->tabBar()->setFocusPolicy(Qt::NoFocus);
    // So are the arrows that scroll a strip too long for the window.
    for (QToolButton* flecha : pestanas->tabBar()->findChildren<QToolButton*>()) flecha->setFocusPolicy(Qt::NoFocus);
}

QWidget* encadena_tras(QWidget* antes, QWidget* dentro) {
    std::vector<QWidget*> paradas;
    const QWidget* ventana = dentro->window();
    for (QWidget* w = ventana->nextInFocusChain(); w != ventana; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && dentro->isAncestorOf(w)) paradas.push_back(w);
    for (QWidget* w : paradas) {
        QWidget::setTabOrder(antes, w);
        antes = w;
    }
    return antes;
}

void pestanas_compactas(QTabWidget* pestanas) {
    std::vector<std::pair<QWidget*, QString>> paginas;
    while (pestanas->count() > 0) {
        paginas.emplace_back(pestanas->widget(0), pestanas->tabText(0));
        pestanas->removeTab(0);
    }
    for (auto& [pagina, titulo] : paginas) anade_pagina_compacta(pestanas, pagina, titulo);
    // One row of fields at the least: on a small screen the header's pages scroll before the
    // totals under the lines would.
    if (auto* e = pestanas->findChild<QLineEdit*>())
        for (int i = 0; i < pestanas->count(); ++i) pestanas->widget(i)->setMinimumHeight(e->sizeHint().height() + 2);
    pestanas_sin_parada(pestanas);
    // Tab goes from the fields above the tabs into the page shown, then on to the lines: the new
    // pages would otherwise come last, after the totals.
    QWidget* antes = pestanas->previousInFocusChain();
    while (antes != pestanas->window() && (!(antes->focusPolicy() & Qt::TabFocus) || pestanas->isAncestorOf(antes)))
        antes = antes->previousInFocusChain();
    if (antes != pestanas->window())
        for (int i = 0; i < pestanas->count(); ++i) antes = encadena_tras(antes, pestanas->widget(i));
    // The header is what gives way on a low screen, so that the lines and their totals under it
    // stay in view: first its fields above the tabs, then the page shown, the tabs staying where
    // the user pages from; only a screen too low for them takes the tabs too.
    if (auto* capa = qobject_cast<QBoxLayout*>(pestanas->parentWidget()->layout()))
        if (const int i = capa->indexOf(pestanas); i > 0) {
            parte_que_cede(capa, 0, i, QStringLiteral("cabeceraDocumento"));
            parte_que_cede(capa, 1, 1, QStringLiteral("paginasDocumento"), pestanas->tabBar());
        }
}

QColor color_alterno(const QWidget* ventana) {
    const qint32 bgr = estado().ColorVentana;
    // A company without its own window colour alternates with the desktop's.
    if (bgr == 0) return ventana->palette().color(QPalette::AlternateBase);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void pinta_filas_documento(RejillaLineas& rejilla, const std::vector<FilaMostrada>& filas, const QColor& alterno) {
    ModeloLineas& m = rejilla.modelo();
    m.fija_repintado(false);
    const int n = static_cast<int>(filas.size());
    m.fija_filas(std::max(2, n + 1));
    const QColor blanco(Qt::white);
    int colores = 0;
    for (int i = 0; i < n; ++i) {
        const FilaMostrada& f = filas[static_cast<std::size_t>(i)];
        m.fija_fila(i + 1, f.celdas);
        m.fija_marca(i + 1, f.marca);
        if (f.vacia) continue;
        m.fija_color_fila(i + 1, colores++ % 2 == 0 ? blanco : alterno);
        if (f.negrita) m.fija_negrita(i + 1, col::Descripcion, true);
        // A delivery note's title row is underlined.
        if (f.cabecera_albaran) m.fija_subrayado(i + 1, col::Descripcion, true);
    }
    m.fija_repintado(true);
    rejilla.lineas().fija_cursor(1, 0);
    if (n > 0) rejilla.lineas().calcula_totales();
}

QString nombre_en_documento(CursorDocumentos& cursor, const QString& tabla, const QString& clave, qint32 codigo,
                            const QString& columna) {
    if (!cursor.en_otra_base()) return descripcion_codigo(tabla, codigo, columna, false, true);
    BaseDatos& bd = cursor.bd();
    // Table and column names are the program's own.
    const QVariant v =
        bd.valor_consulta(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(columna, tabla, clave), {codigo});
    return v.isNull() &&
                   bd.valor_consulta(QStringLiteral("SELECT 1 FROM [%1] WHERE [%2] = ?").arg(tabla, clave), {codigo})
                       .isNull()
               ? marca_no_existe()
               : formatea(v);
}

std::optional<bool> tecla_lineas(QKeyEvent* e, RejillaLineas& rejilla, const QPushButton* nuevo,
                                 const QPushButton* eliminar, bool solo_lectura) {
    const bool ctrl = (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    const auto linea = [&](const QPushButton* boton, void (LineasDocumento::*accion)()) {
        if (solo_lectura) return true;
        if (!boton->isEnabled()) return false;
        (rejilla.lineas().*accion)();
        return true;
    };
    switch (e->key()) {
        case Qt::Key_N:
            if (ctrl) return linea(nuevo, &LineasDocumento::btnArtNuevo_Click);
            break;
        case Qt::Key_Plus:
            if (e->modifiers() & Qt::KeypadModifier) return linea(nuevo, &LineasDocumento::btnArtNuevo_Click);
            break;
        case Qt::Key_F5: return linea(nuevo, &LineasDocumento::btnArtNuevo_Click);
        case Qt::Key_E:
            if (ctrl) return linea(eliminar, &LineasDocumento::btnArtEliminar_Click);
            break;
        case Qt::Key_P:
            if (ctrl) return linea(nuevo, &LineasDocumento::btnArtPartida_Click);
            break;
        default: break;
    }
    return std::nullopt;
}

}  // namespace tarnex

/*
 * Lays a line box, framed or bare, over one cell of a grid and keeps it there. Opening binds the
 * box to the grid through its scroll bars, headers and viewport, remembers the cell as a
 * persistent index, and then places, shows and focuses it; later scrolling and resizing go back to
 * the same placing step. Closing only hides the box and forgets the cell, so the bindings stay for
 * the next opening on the same grid.
 */
#include "ui/controls/rejilla/CajaCelda.h"

#include "core/widgets/ColoresFondo.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace tarnex {

namespace {

// The width of the orange frame's border.
constexpr int Borde = 2;

// The cell's rectangle in the coordinates of the control's parent, grown to the minimum size.
// Extra height is split above and below: a cell at y 100, 18 pixels high, with a minimum of 24
// gives y 97 and height 24. Extra width goes only to the right.
QRect sobre_celda(QWidget* control, QAbstractItemView* vista, const QModelIndex& celda, QSize minimo) {
    const QRect r = vista->visualRect(celda);
    QWidget* capa = control->parentWidget();
    const QPoint p = capa ? vista->viewport()->mapTo(capa, r.topLeft()) : r.topLeft();
    const int alto = std::max(r.height(), minimo.height());
    return {p.x(), p.y() + (r.height() - alto) / 2, std::max(r.width(), minimo.width()), alto};
}

}  // namespace

CajaCelda::CajaCelda(QWidget* capa, const Forma& forma) : QObject(capa), forma_(forma), capa_(capa) {
    QWidget* padre = capa;
    if (forma_.marco) {
        marco_ = new QFrame(capa);
        marco_->setObjectName(QStringLiteral("Pic1"));
        marco_->setStyleSheet(
            QStringLiteral("#Pic1 { border: %1px solid rgb(255, 128, 0); background: white; }").arg(Borde));
        marco_->hide();
        padre = marco_;
    }
    caja_ = new QLineEdit(padre);
    caja_->setObjectName(forma_.nombre);
    caja_->setAccessibleName(forma_.accesible);
    if (forma_.marco) {
        caja_->setFrame(false);
        caja_->setStyleSheet(estilo_fondo(QStringLiteral("QLineEdit"), Qt::white));
    }
    if (forma_.negrita) {
        QFont f = caja_->font();
        f.setBold(true);
        caja_->setFont(f);
    }
    // Framed, the box shows with its frame.
    if (!marco_) caja_->hide();
}

QWidget* CajaCelda::exterior() const {
    return marco_ ? static_cast<QWidget*>(marco_) : caja_;
}

bool CajaCelda::abierta() const {
    return exterior()->isVisible();
}

void CajaCelda::abre(QAbstractItemView* vista, const QModelIndex& celda, const QString& texto, int cursor,
                     int largo) {
    if (!vista || !celda.isValid()) return;
    sigue(vista);
    celda_ = celda;
    // The limit comes before the text because it also cuts the text set next: with 5, "abcdefg"
    // opens as "abcde". 32767 is the line edit's own default.
    caja_->setMaxLength(largo > 0 ? largo : 32767);
    caja_->setText(texto);
    caja_->setCursorPosition(cursor < 0 ? static_cast<int>(caja_->text().size())
                                        : std::min(cursor, static_cast<int>(caja_->text().size())));
    coloca();
    exterior()->show();
    exterior()->raise();
    caja_->setFocus(Qt::OtherFocusReason);
}

bool CajaCelda::cierra() {
    // Read before hiding, since a hidden widget loses the focus.
    const bool tenia_foco = caja_->hasFocus();
    exterior()->hide();
    celda_ = QPersistentModelIndex();
    return tenia_foco;
}

void CajaCelda::coloca() {
    // A persistent index turns invalid when its row is removed; the box then stays where it was.
    if (!vista_ || !celda_.isValid()) return;
    QWidget* fuera = exterior();
    fuera->setGeometry(sobre_celda(fuera, vista_, celda_, forma_.minimo));
    if (marco_) caja_->setGeometry(Borde, Borde, marco_->width() - 2 * Borde, marco_->height() - 2 * Borde);
}

void CajaCelda::coloca_sobre(QWidget* control, QAbstractItemView* vista, const QModelIndex& celda,
                             QSize minimo) {
    if (!control || !vista || !celda.isValid()) return;
    control->setGeometry(sobre_celda(control, vista, celda, minimo));
}

void CajaCelda::sigue(QAbstractItemView* vista) {
    // The same grid keeps its connections; connecting again would place the box several times per
    // movement.
    if (vista_ == vista) return;
    for (const QMetaObject::Connection& c : std::as_const(seguimiento_)) disconnect(c);
    seguimiento_.clear();
    if (area_) area_->removeEventFilter(this);
    vista_ = vista;
    area_ = vista->viewport();
    const auto recoloca = [this] {
        // A closed box has no cell to follow; abre places it afresh.
        if (abierta()) coloca();
    };
    seguimiento_ << connect(vista->horizontalScrollBar(), &QScrollBar::valueChanged, this, recoloca)
                 << connect(vista->verticalScrollBar(), &QScrollBar::valueChanged, this, recoloca);
    if (auto* tabla = qobject_cast<QTableView*>(vista)) {
        seguimiento_ << connect(tabla->horizontalHeader(), &QHeaderView::sectionResized, this, recoloca)
                     << connect(tabla->verticalHeader(), &QHeaderView::sectionResized, this, recoloca);
    }
    area_->installEventFilter(this);
}

bool CajaCelda::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Resize && area_ && objeto == area_ && vista_ && abierta()) coloca();
    return QObject::eventFilter(objeto, evento);
}

}  // namespace tarnex

#include "documents/compras/ListasCompras.h"

#include "core/base/EstadoPrograma.h"
#include "core/widgets/Impresora.h"
#include "documents/lineas/RejillaLineas.h"

#include <QHeaderView>
#include <QTableWidget>

namespace tarnex {

void configura_lista(QTableWidget* g, std::initializer_list<ColumnaLista> columnas, int oculta) {
    g->setColumnCount(static_cast<int>(columnas.size()));
    int c = 0;
    for (const ColumnaLista& x : columnas) {
        g->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(x.titulo)));
        g->setColumnWidth(c, RejillaLineas::a_pixeles(x.twips));
        ++c;
    }
    if (oculta >= 0) g->setColumnHidden(oculta, true);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #0000FF; color: white; }"));
}

void celda_lista(QTableWidget* g, int fila, int columna, const QString& texto, Qt::Alignment alineacion,
                 const QColor& color) {
    auto* it = new QTableWidgetItem(texto);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    it->setTextAlignment(alineacion | Qt::AlignVCenter);
    it->setBackground(color);
    g->setItem(fila, columna, it);
}

void colorea_datos(QWidget* w) {
    if (estado().ColorDatos == 0) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color_rgb(estado().ColorDatos));
    w->setPalette(p);
}

}  // namespace tarnex

#include "reports/comun/RejillaInforme.h"

#include "core/base/Twips.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

namespace tarnex::informes {

namespace {
constexpr int RolSuma = Qt::UserRole + 1;
constexpr int RolAlineacion = Qt::UserRole + 2;
constexpr int RolOrden = Qt::UserRole + 3;
}  // namespace

Qt::Alignment alineacion_qt(int codigo) {
    const Qt::Alignment h = codigo >= 6 ? Qt::AlignRight : codigo >= 3 ? Qt::AlignHCenter : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

RejillaInforme::RejillaInforme(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(0,0,255); color: white; }"));
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
}

void RejillaInforme::vacia() {
    clear();
    setRowCount(0);
    setColumnCount(0);
    cierre_ = 0;
}

int RejillaInforme::agrega_columna(const QString& titulo, double ancho_twips, int alineacion, bool suma) {
    const int c = columnCount();
    setColumnCount(c + 1);
    auto* cab = new QTableWidgetItem(titulo);
    cab->setTextAlignment(Qt::AlignCenter);
    cab->setBackground(QColor(0, 0, 255));
    cab->setForeground(Qt::white);
    cab->setData(RolSuma, suma ? 1 : 0);
    cab->setData(RolAlineacion, alineacion);
    setHorizontalHeaderItem(c, cab);
    fija_ancho(c, ancho_twips);
    return c;
}

void RejillaInforme::fija_ancho(int columna, double ancho_twips) {
    setColumnWidth(columna, qRound(ancho_twips / TwipsPorPixel));
}

double RejillaInforme::ancho(int columna) const {
    return columnWidth(columna) * TwipsPorPixel;
}

bool RejillaInforme::suma(int columna) const {
    const QTableWidgetItem* c = horizontalHeaderItem(columna);
    return c && c->data(RolSuma).toInt() == 1;
}

int RejillaInforme::alineacion(int columna) const {
    const QTableWidgetItem* c = horizontalHeaderItem(columna);
    return c ? c->data(RolAlineacion).toInt() : 1;
}

int RejillaInforme::agrega_fila(const QStringList& textos, const QColor& fondo, bool negrita, int mas_puntos) {
    const int f = rowCount();
    setRowCount(f + 1);
    for (int c = 0; c < columnCount(); ++c) {
        auto* it = new QTableWidgetItem(textos.value(c));
        it->setBackground(fondo);
        it->setTextAlignment(alineacion_qt(alineacion(c)));
        if (negrita || mas_puntos) {
            QFont fuente = font();
            fuente.setBold(negrita);
            if (mas_puntos) fuente.setPointSizeF(fuente.pointSizeF() + mas_puntos);
            it->setFont(fuente);
        }
        setItem(f, c, it);
    }
    return f;
}

void RejillaInforme::agrega_filas(const std::vector<QStringList>& filas, const QColor& primero,
                                  const QColor& segundo) {
    const int desde = rowCount();
    const int n = static_cast<int>(filas.size());
    const int columnas = columnCount();
    std::vector<QVariant> alineaciones;
    for (int c = 0; c < columnas; ++c) alineaciones.push_back(QVariant(int(alineacion_qt(alineacion(c)))));
    const bool actualiza = updatesEnabled();
    setUpdatesEnabled(false);
    const bool senales = blockSignals(true);
    setRowCount(desde + n);
    const QBrush fondos[2] = {QBrush(primero), QBrush(segundo)};
    for (int f = 0; f < n; ++f) {
        const QStringList& textos = filas[static_cast<std::size_t>(f)];
        for (int c = 0; c < columnas; ++c) {
            auto* it = new QTableWidgetItem(textos.value(c));
            it->setData(Qt::BackgroundRole, fondos[(desde + f) % 2]);
            it->setData(Qt::TextAlignmentRole, alineaciones[static_cast<std::size_t>(c)]);
            setItem(desde + f, c, it);
        }
    }
    blockSignals(senales);
    setUpdatesEnabled(actualiza);
}

int RejillaInforme::ordena(int columna) {
    const int datos = std::max(0, rowCount() - cierre_);
    QStringList textos;
    for (int f = 0; f < datos; ++f) textos << (item(f, columna) ? item(f, columna)->text() : QString());
    const int orden = direccion_orden_rejilla(static_cast<qint16>(columna));
    const std::vector<int> nuevo = orden_textos_rejilla(textos, static_cast<qint16>(orden));
    setUpdatesEnabled(false);
    std::vector<std::vector<QTableWidgetItem*>> filas(static_cast<std::size_t>(datos));
    for (int f = 0; f < datos; ++f)
        for (int c = 0; c < columnCount(); ++c) filas[static_cast<std::size_t>(f)].push_back(takeItem(f, c));
    for (int f = 0; f < datos; ++f)
        for (int c = 0; c < columnCount(); ++c)
            setItem(f, c, filas[static_cast<std::size_t>(nuevo[static_cast<std::size_t>(f)])][static_cast<std::size_t>(c)]);
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* cab = horizontalHeaderItem(c);
        if (!cab) continue;
        const int marca = c == columna ? orden : 0;
        cab->setData(RolOrden, marca);
        cab->setIcon(marca == 0 ? QIcon()
                     : QApplication::style()->standardIcon(marca == 1 ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    }
    setUpdatesEnabled(true);
    return orden;
}

int RejillaInforme::marca_orden(int columna) const {
    const QTableWidgetItem* c = horizontalHeaderItem(columna);
    return c ? c->data(RolOrden).toInt() : 0;
}

std::vector<ColumnaFormato> analiza_formato(const QString& formato) {
    std::vector<ColumnaFormato> r;
    for (const QString& parte : formato.split(QLatin1Char('|'))) {
        ColumnaFormato c;
        c.titulo = parte;
        if (!parte.isEmpty()) {
            const QChar m = parte.at(0);
            if (m == QLatin1Char('^') || m == QLatin1Char('<') || m == QLatin1Char('>')) {
                c.alineacion = m == QLatin1Char('^') ? 4 : m == QLatin1Char('<') ? 1 : 7;
                c.titulo = parte.mid(1);
            }
        }
        r.push_back(c);
    }
    return r;
}

void aplica_formato(RejillaInforme* grid, const QString& formato, const std::vector<double>& anchos) {
    grid->vacia();
    const auto cols = analiza_formato(formato);
    for (size_t i = 0; i < cols.size(); ++i)
        grid->agrega_columna(cols[i].titulo, i < anchos.size() ? anchos[i] : 1000,
                             cols[i].alineacion < 0 ? 7 : cols[i].alineacion, false);
}

}  // namespace tarnex::informes

#include "masters/common/GraficoAcumulados.h"

#include "masters/common/ListasAnalisis.h"

#include "core/text/Formato.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

namespace tarnex {

GraficoAcumulados::GraficoAcumulados(QWidget* parent) : QChartView(parent), tipo_(tipos().first()) {
    setRenderHint(QPainter::Antialiasing);
    dibuja();
}

QStringList GraficoAcumulados::tipos() {
    return {QStringLiteral("B. Verticales"), QStringLiteral("Líneas"), QStringLiteral("Area"),
            QStringLiteral("Paso")};
}

void GraficoAcumulados::fija_tipo(const QString& tipo) {
    if (!tipos().contains(tipo)) return;
    tipo_ = tipo;
    dibuja();
}

void GraficoAcumulados::pon_puntos(const QStringList& etiquetas, const QVector<double>& valores) {
    etiquetas_ = etiquetas;
    valores_ = valores;
    dibuja();
}

void GraficoAcumulados::dibuja() {
    // A new chart each time: axes removed from a chart left their labels drawn behind.
    auto* c = new QChart;
    c->legend()->hide();
    // The page gives the chart little height: the bars take what the frame's margins would.
    c->setMargins(QMargins(4, 10, 4, 4));
    c->layout()->setContentsMargins(0, 0, 0, 0);
    c->setBackgroundRoundness(0);
    auto* x = new QBarCategoryAxis;
    x->append(etiquetas_);
    x->setTitleVisible(false);
    // Month names whole: turned upright when they do not fit side by side (ajusta_etiquetas).
    x->setTruncateLabels(false);
    // The amounts in the program's own format ("12.000"): Qt's axis writes them with printf.
    QValueAxis escala;
    double minimo = 0, maximo = 0;
    for (double v : valores_) {
        minimo = std::min(minimo, v);
        maximo = std::max(maximo, v);
    }
    escala.setRange(minimo, maximo > minimo ? maximo : minimo + 1);
    escala.applyNiceNumbers();
    auto* y = new QCategoryAxis;
    y->setTitleVisible(false);
    // Amounts whole, never cut to "...".
    y->setTruncateLabels(false);
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    y->setRange(escala.min(), escala.max());
    y->setStartValue(escala.min());
    const int marcas = std::max(2, escala.tickCount());
    for (int i = 0; i < marcas; ++i) {
        const double v = escala.min() + (escala.max() - escala.min()) * i / (marcas - 1);
        y->append(formatea(QVariant(redondea(v, 2))), v);
    }
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    const int n = static_cast<int>(valores_.size());
    QAbstractSeries* serie = nullptr;
    if (tipo_ == QLatin1String("B. Verticales")) {
        auto* barras = new QBarSeries;
        auto* conjunto = new QBarSet(QStringLiteral("Importe"));
        for (double v : valores_) *conjunto << v;
        barras->append(conjunto);
        serie = barras;
    } else {
        // Category i sits at x = i on the category axis.
        auto* linea = new QLineSeries;
        if (tipo_ == QLatin1String("Paso")) {
            for (int i = 0; i < n; ++i) {
                linea->append(i - 0.5, valores_[i]);
                linea->append(i + 0.5, valores_[i]);
            }
        } else {
            for (int i = 0; i < n; ++i) linea->append(i, valores_[i]);
        }
        if (tipo_ == QLatin1String("Area")) {
            auto* area = new QAreaSeries(linea);
            linea->setParent(area);
            serie = area;
        } else {
            serie = linea;
        }
    }
    c->addSeries(serie);
    serie->attachAxis(x);
    serie->attachAxis(y);
    QChart* viejo = chart();
    setChart(c);
    delete viejo;
    ajusta_etiquetas();
}

void GraficoAcumulados::resizeEvent(QResizeEvent* e) {
    QChartView::resizeEvent(e);
    ajusta_etiquetas();
}

namespace {

// The short form of a row's caption: the month's first three letters and the year's last two
// ("septiembre 2026" -> "sep 26").
QString etiqueta_corta(const QString& t) {
    const QStringList partes = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (partes.isEmpty()) return t;
    QString r = partes.first().left(3);
    const QString& ultima = partes.last();
    if (partes.size() > 1 && ultima.size() == 4 && ultima.toInt() > 0) r += QLatin1Char(' ') + ultima.right(2);
    return r;
}

}  // namespace

void GraficoAcumulados::ajusta_etiquetas() {
    const auto ejes = chart()->axes(Qt::Horizontal);
    if (ejes.isEmpty() || etiquetas_.isEmpty()) return;
    auto* x = qobject_cast<QBarCategoryAxis*>(ejes.first());
    if (!x) return;
    const QFontMetrics medida(x->labelsFont());
    auto mas_ancha = [&](const QStringList& l) {
        int ancho = 0;
        for (const QString& t : l) ancho = std::max(ancho, medida.horizontalAdvance(t));
        return ancho;
    };
    // The room of one category: the plot area less the value axis' labels, shared out.
    const qreal hueco = (width() - 2 * medida.horizontalAdvance(QStringLiteral("000.000"))) / etiquetas_.size();
    QStringList mostradas = etiquetas_;
    int ancho = mas_ancha(mostradas);
    bool de_pie = ancho + medida.averageCharWidth() > hueco;
    // Upright captions taller than a third of the chart leave the bars no room: the short form.
    if (de_pie && ancho > height() / 3) {
        for (QString& t : mostradas) t = etiqueta_corta(t);
        ancho = mas_ancha(mostradas);
        de_pie = ancho + medida.averageCharWidth() > hueco;
    }
    if (x->categories() != mostradas) x->setCategories(mostradas);
    const int angulo = de_pie ? -90 : 0;
    if (x->labelsAngle() != angulo) x->setLabelsAngle(angulo);
}

void puntos_acumulados(const ModeloAcumulados& modelo, int columna, QStringList& etiquetas,
                       QVector<double>& valores) {
    etiquetas.clear();
    valores.clear();
    const int filas = modelo.rowCount() - 2;
    for (int i = 0; i < filas; ++i) {
        etiquetas << modelo.titulo(i);
        valores << modelo.valor(i, columna);
    }
}

}  // namespace tarnex

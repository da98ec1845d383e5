#include "PruebaTarnex.h"

#include "masters/common/GraficoAcumulados.h"
#include "masters/common/ListasAnalisis.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using GraficoMeses = PruebaTarnex;

// What the chart shows as text: its axis labels as drawn.
QStringList textos(GraficoAcumulados& g) {
    QStringList r;
    for (QGraphicsItem* i : g.scene()->items()) {
        if (!i->isVisible()) continue;
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i)) r << t->document()->toPlainText();
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i)) r << t->text();
    }
    return r;
}

// At the size it takes in a record window, every kind of chart shows the month names whole and
// the amounts with the thousands separator.
TEST_F(GraficoMeses, MonthNamesShowWholeAndAmountsWithThousands) {
    const QStringList meses{"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                            "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    const QVector<double> valores{1200, 25000, 3100.5, 0, 48000, 12000, 9000, 15000, 7000, 30000, 41000, 22000};
    for (const QString& tipo : GraficoAcumulados::tipos()) {
        SCOPED_TRACE(tipo.toStdString());
        GraficoAcumulados g;
        g.resize(520, 260);
        g.fija_tipo(tipo);
        g.pon_puntos(meses, valores);
        g.show();
        QApplication::processEvents();
        const QStringList t = textos(g);
        for (const QString& m : meses) EXPECT_TRUE(t.contains(m)) << m.toStdString() << ": " << t.join('|').toStdString();
        EXPECT_TRUE(t.contains("50.000")) << t.join('|').toStdString();
        EXPECT_FALSE(t.contains("50000"));
    }
}

// The points come from the month rows of the list's model, never from the sum and mean rows: the
// amount in front of the other currency, thousands and cents read back as the list shows them.
TEST_F(GraficoMeses, PointsAreTheMonthRowsOfTheAccumulatedModel) {
    ModeloFiguras m;
    m.fija_derecha({"Mes y Año", "Nº Facturas", "Importe Facturas"},
                   {{"enero 2026", "2", "1.234,56 (205.413 Pts)"},
                    {"febrero 2026", "0", "0,00"},
                    {"marzo 2026", "1", "-0,01"},
                    {"Suma", "3", "1.234,55"},
                    {"Media Mensual", "1", "411,52"}});
    QStringList etiquetas;
    QVector<double> valores;
    puntos_acumulados(m, 2, etiquetas, valores);
    EXPECT_EQ(etiquetas, QStringList({"enero 2026", "febrero 2026", "marzo 2026"}));
    EXPECT_EQ(valores, QVector<double>({1234.56, 0, -0.01}));
    puntos_acumulados(m, 1, etiquetas, valores);
    EXPECT_EQ(valores, QVector<double>({2, 0, 1}));

    // No rows, or the totals alone: no points, and nothing left from before.
    m.quita_filas();
    puntos_acumulados(m, 2, etiquetas, valores);
    EXPECT_TRUE(etiquetas.isEmpty());
    EXPECT_TRUE(valores.isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas

#include "PruebaTarnex.h"

#include "core/base/EstadoPrograma.h"
#include "masters/common/GraficoAcumulados.h"
#include "masters/common/ListasAnalisis.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <tuple>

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
// numbers it holds, whatever the list shows beside them (the other currency, thousands, cents).
TEST_F(GraficoMeses, PointsAreTheMonthRowsOfTheAccumulatedModel) {
    EstadoPrograma& e = estado();
    const auto antes = std::make_tuple(e.MonedaDual, e.MonedaPrincipal, e.RelacionMonedas);
    e.MonedaDual = true;
    e.MonedaPrincipal = 2;   // euros, pesetas beside them
    e.RelacionMonedas = 166.386;
    ModeloAcumulados m;
    m.fija_columnas({"Mes y Año", "Nº Facturas", "Importe Facturas"}, formatos_cuenta_importe(1));
    m.anade(std::vector<CifrasMes>{{"enero 2026", {2, 1234.56}},
                                   {"febrero 2026", {0, 0}},
                                   {"marzo 2026", {1, -0.01}},
                                   {"Suma", {3, 1234.55}},
                                   {"Media Mensual", {1, 411.52}, true}});
    EXPECT_TRUE(m.texto(0, 2).contains(" (")) << m.texto(0, 2).toStdString();
    QStringList etiquetas;
    QVector<double> valores;
    puntos_acumulados(m, 2, etiquetas, valores);
    EXPECT_EQ(etiquetas, QStringList({"enero 2026", "febrero 2026", "marzo 2026"}));
    EXPECT_EQ(valores, QVector<double>({1234.56, 0, -0.01}));
    puntos_acumulados(m, 1, etiquetas, valores);
    EXPECT_EQ(valores, QVector<double>({2, 0, 1}));
    std::tie(e.MonedaDual, e.MonedaPrincipal, e.RelacionMonedas) = antes;

    // No rows, or the totals alone: no points, and nothing left from before.
    m.vacia();
    puntos_acumulados(m, 2, etiquetas, valores);
    EXPECT_TRUE(etiquetas.isEmpty());
    EXPECT_TRUE(valores.isEmpty());
    m.anade(std::vector<CifrasMes>{{"Suma", {0, 0}}, {"Media Mensual", {0, 0}, true}});
    puntos_acumulados(m, 2, etiquetas, valores);
    EXPECT_TRUE(valores.isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas

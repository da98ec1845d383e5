#include "PruebaTarnex.h"

#include "masters/common/GraficoAcumulados.h"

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

}  // namespace
}  // namespace tarnex::pruebas

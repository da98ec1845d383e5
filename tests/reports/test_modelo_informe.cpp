#include "reports/comun/ModeloInforme.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarnex::pruebas {
namespace {

using namespace informes;

// A row of texts made as a listing makes it: the cells' UTF-8 one after another.
void espera(ModeloInforme& m, const QStringList& textos) {
    std::string datos;
    std::vector<ModeloInforme::Celda> celdas;
    for (const QString& t : textos) {
        const QByteArray u = t.toUtf8();
        celdas.emplace_back(static_cast<quint32>(datos.size()), static_cast<quint32>(u.size()));
        datos.append(u.constData(), static_cast<std::size_t>(u.size()));
    }
    m.espera_utf8(datos.data(), celdas.data(), static_cast<int>(celdas.size()));
}

QStringList fila(const ModeloInforme& m, int f) {
    QStringList r;
    for (int c = 0; c < m.columnCount(); ++c) r << m.texto(f, c);
    return r;
}

// Rows waiting across several of the list's blocks while other rows come, go and are cut: the
// views see only the rows shown, those put in later land after them in their order and looks,
// and emptying the rows drops those still waiting.
TEST(ModeloInformeEspera, LasFilasEnEsperaSeMuestranDetrasDeLasDemas) {
    ModeloInforme m;
    m.agrega_columnas({{QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("C")}});
    EstiloCelda blanco, gris;
    blanco.fondo = Qt::white;
    gris.fondo = Qt::gray;
    m.agrega_fila({QStringLiteral("primera"), QString(), QStringLiteral("ñ")}, blanco);
    constexpr int Esperan = 2500;
    for (int i = 0; i < Esperan; ++i)
        espera(m, {QString::number(i), QStringLiteral("b%1").arg(i), QStringLiteral("c€%1").arg(i)});
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.en_espera(), static_cast<std::size_t>(Esperan));
    EXPECT_TRUE(m.texto(1, 0).isEmpty());

    QSignalSpy insertadas(&m, &QAbstractItemModel::rowsInserted);
    // Rows shown meanwhile go before those waiting.
    m.agrega_fila({QStringLiteral("segunda")}, gris);
    m.fija_filas(5);
    m.fija_filas(3);
    m.fija_texto(2, 1, QStringLiteral("puesta"));
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.en_espera(), static_cast<std::size_t>(Esperan));
    // Cut while waiting, and back: what was cut stays empty in every row.
    m.fija_columnas(2);
    m.fija_columnas(3);

    EXPECT_EQ(m.muestra_en_espera({blanco, gris}), 3);
    ASSERT_EQ(m.rowCount(), 3 + Esperan);
    EXPECT_EQ(m.en_espera(), 0u);
    ASSERT_EQ(insertadas.count(), 3);
    EXPECT_EQ(insertadas.at(2).at(1).toInt(), 3);
    EXPECT_EQ(insertadas.at(2).at(2).toInt(), 3 + Esperan - 1);
    EXPECT_EQ(fila(m, 0), (QStringList{QStringLiteral("primera"), QString(), QString()}));
    EXPECT_EQ(fila(m, 1), (QStringList{QStringLiteral("segunda"), QString(), QString()}));
    EXPECT_EQ(fila(m, 2), (QStringList{QString(), QStringLiteral("puesta"), QString()}));
    EXPECT_GT(m.origen(3), m.origen(2));
    for (int i : {0, 1, 1023, 1024, 2047, 2048, Esperan - 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fila(m, 3 + i), (QStringList{QString::number(i), QStringLiteral("b%1").arg(i), QString()}));
        EXPECT_EQ(m.estilo(3 + i, 0).fondo, i % 2 == 0 ? QColor(Qt::white) : QColor(Qt::gray));
        EXPECT_EQ(m.origen(3 + i), m.origen(3) + i);
    }

    // Sorted backwards, each row keeps its texts and its place of origin.
    std::vector<int> orden;
    for (int f = m.rowCount() - 1; f >= 0; --f) orden.push_back(f);
    const int origen_ultima = m.origen(m.rowCount() - 1);
    m.reordena(orden);
    EXPECT_EQ(fila(m, 0).at(0), QString::number(Esperan - 1));
    EXPECT_EQ(m.origen(0), origen_ultima);
    EXPECT_EQ(fila(m, m.rowCount() - 1).at(0), QStringLiteral("primera"));

    // Rows only waiting are dropped with the rest, and the views hear of nothing shown.
    m.vacia_filas();
    espera(m, {QStringLiteral("nunca")});
    QSignalSpy reinicios(&m, &QAbstractItemModel::modelReset);
    m.vacia_filas();
    EXPECT_EQ(reinicios.count(), 0);
    EXPECT_EQ(m.en_espera(), 0u);
    EXPECT_EQ(m.muestra_en_espera({blanco}), 0);
    EXPECT_EQ(m.rowCount(), 0);
}

}  // namespace
}  // namespace tarnex::pruebas

#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/codec/modMD5.h"
#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/Recordset.h"
#include "core/data/SelloFila.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <cmath>
#include <limits>

using namespace tarnex;

namespace {

// The seal as it was first written, value by value through QString: stored seals were made
// with it, so every seal made now must give the very same digits.
QString texto_referencia(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
                return QString::number(static_cast<qint64>(d));
            return QString::number(d, 'g', QLocale::FloatingPointShortest)
                .replace(QLatin1Char('.'), QLatin1Char(','));
        }
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        default:
            return v.toString();
    }
}

QString sello_referencia(const std::vector<QVariant>& valores, int omitido, const QString& cola) {
    QString t;
    for (std::size_t i = 0; i < valores.size(); ++i) {
        if (static_cast<int>(i) == omitido) continue;
        t += texto_referencia(valores[i]);
        t += QChar(0x1F);
    }
    return Md5Hex(t + cola).toUpper();
}

std::vector<QVariant> valores_dificiles() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    return {
        QVariant(), QVariant(QMetaType(QMetaType::QString)), QVariant(QString()), QString(""),
        QVariant(QMetaType(QMetaType::Double)), QVariant(QMetaType(QMetaType::QDate)),
        // Numbers: whole, just past the whole range, sums that do not come out round, tiny ones.
        0.0, -0.0, 1.0, -7.0, 1e15, -1e15, 1e15 - 1, -(1e15 - 1), 999999999999999.5, 1e16, 1e21,
        1e22, 0.1 + 0.2, 0.1, 1.0 / 3, -2.5, 12.345, 100.01, 1e-5, 1.5e-7, 5e-324, 2.2250738585072014e-308,
        std::numeric_limits<double>::max(), nan, inf, -inf, QVariant(0.1f), QVariant(3.0f),
        QVariant(-1.25f), QVariant(1e20f),
        // Whole numbers of the other widths.
        QVariant(0), QVariant(-5), QVariant(std::numeric_limits<int>::min()),
        QVariant(static_cast<qlonglong>(std::numeric_limits<qint64>::max())),
        QVariant(static_cast<qlonglong>(std::numeric_limits<qint64>::min())),
        QVariant(std::numeric_limits<uint>::max()),
        QVariant(static_cast<qulonglong>(std::numeric_limits<quint64>::max())),
        QVariant::fromValue<short>(-300), QVariant::fromValue<ushort>(65535),
        true, false,
        // Dates in and out of the four-digit years, and invalid ones.
        QDate(2024, 2, 29), QDate(1, 1, 1), QDate(5, 1, 2), QDate(999, 12, 31), QDate(9999, 12, 31),
        QDate(10000, 1, 1), QDate(-44, 3, 15), QDate(),
        QDateTime(QDate(2024, 3, 31), QTime(2, 30, 5)), QDateTime(QDate(2024, 1, 9), QTime(23, 59, 59, 999)),
        QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(2024, 6, 1), QTime(12, 0), QTimeZone(3600)),
        QDateTime(QDate(12000, 1, 1), QTime(1, 2, 3)), QDateTime(), QDateTime(QDate(2024, 1, 1), QTime()),
        // Texts: plain, non-ASCII, outside the BMP, a lone surrogate, the separator itself.
        QString("Cliente 1"), QString::fromUtf8("Ñandú € á"), QString::fromUtf8("\xF0\x9F\x98\x80 x"),
        QString(QChar(0xD800)), QString(QChar(0xDC00)) + QStringLiteral("b"), QString(QChar(0x1F)),
        QString::fromUtf8("línea\nsegunda\t"),
        // Others go as their text.
        QByteArray("bytes"), QTime(8, 5, 3), QVariant(QVariantList{1, 2}),
    };
}

TEST(SelloValores, EveryValueSealsAsTheFirstImplementationDid) {
    const std::vector<QVariant> todos = valores_dificiles();
    const QString colas[] = {QString(), QStringLiteral("ABCDEF0123"), QString::fromUtf8("ñ\xF0\x9F\x98\x80")};
    for (std::size_t i = 0; i < todos.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("valor %1: %2").arg(i).arg(texto_referencia(todos[i])).toStdString());
        const std::vector<QVariant> uno{todos[i]};
        for (const QString& cola : colas) EXPECT_EQ(sello_valores(uno, -1, cola), sello_referencia(uno, -1, cola));
        // Beside others: the separators and the UTF-8 pieces join as one text would.
        const std::vector<QVariant> entre{QString::fromUtf8("á"), todos[i], QString(QChar(0xDC00))};
        EXPECT_EQ(sello_valores(entre, -1, colas[2]), sello_referencia(entre, -1, colas[2]));
    }
    for (int omitido : {-1, 0, 5, static_cast<int>(todos.size()) - 1})
        EXPECT_EQ(sello_valores(todos, omitido, colas[1]), sello_referencia(todos, omitido, colas[1]));
    EXPECT_EQ(sello_valores({}, -1, {}), sello_referencia({}, -1, {}));
    EXPECT_EQ(sello_valores({}, -1, colas[2]), sello_referencia({}, -1, colas[2]));
    // The digits themselves: the MD5 of "1" U+001F, upper case.
    EXPECT_EQ(sello_valores({QVariant(1.0)}, -1), Md5Hex(QStringLiteral("1\x1F")).toUpper());
}

// A row's seal text kept and sealed again with some values changed seals as the changed row does:
// changes at the ends, beside and over the omitted value, given out of order or twice.
TEST(SelloValores, ARowsKeptTextSealsAsTheRowChanged) {
    const std::vector<QVariant> todos = valores_dificiles();
    const int n = static_cast<int>(todos.size());
    const QString cola = QString::fromUtf8("ñ\xF0\x9F\x98\x80");
    for (int omitido : {-1, 0, 7, n - 1}) {
        const TextoSelloFila t = texto_sello_valores(todos, omitido);
        EXPECT_EQ(sello_de_texto(t, cola), sello_valores(todos, omitido, cola));
        EXPECT_EQ(sello_de_texto(t), sello_valores(todos, omitido));
        const std::vector<std::vector<std::pair<int, QVariant>>> cambios = {
            {},
            {{0, QVariant(true)}},
            {{n - 1, QString::fromUtf8("En Factura nº 2600001")}},
            {{n - 1, QVariant()}, {0, QVariant(false)}, {n / 2, 12.5}},
            {{6, QString(QChar(0x1F))}, {7, QDate(2026, 3, 10)}, {8, QString()}},
            {{3, QVariant(1)}, {3, QVariant(2)}},
            {{-1, QVariant(1)}, {n, QVariant(1)}},
        };
        for (const auto& c : cambios) {
            std::vector<QVariant> cambiada = todos;
            std::vector<bool> visto(todos.size(), false);
            for (const auto& [i, v] : c)
                if (i >= 0 && i < n && i != omitido && !visto[static_cast<std::size_t>(i)]) {
                    cambiada[static_cast<std::size_t>(i)] = v;
                    visto[static_cast<std::size_t>(i)] = true;
                }
            EXPECT_EQ(sello_con_cambios(t, c, cola), sello_valores(cambiada, omitido, cola))
                << "omitted " << omitido << ", " << c.size() << " changes";
        }
    }
    const TextoSelloFila vacio = texto_sello_valores({}, -1);
    EXPECT_EQ(sello_con_cambios(vacio, {{0, QVariant(1)}}), sello_valores({}, -1));
}

class SelloFilaTabla : public pruebas::PruebaTarnex {};

// A stored row read through a recordset seals as its values did.
TEST_F(SelloFilaTabla, ARecordsetRowSealsAsItsValues) {
    auto bd = pruebas::crea_base(QStringLiteral("SELLOS.MDB"));
    pruebas::crea_tabla(*bd, QStringLiteral("Filas"),
                        {{"Numero", TipoCampo::Largo},
                         {"Nombre", TipoCampo::Texto, 40},
                         {"Importe", TipoCampo::Moneda},
                         {"Precio", TipoCampo::Doble},
                         {"Fecha", TipoCampo::FechaHora},
                         {"Pagado", TipoCampo::SiNo},
                         {"hash", TipoCampo::Texto, 32}});
    pruebas::inserta(*bd, "Filas",
                     {{"Numero", 7}, {"Nombre", QString::fromUtf8("Peña €")}, {"Importe", 0.1 + 0.2},
                      {"Precio", -1e-7}, {"Fecha", QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9))},
                      {"Pagado", true}});
    pruebas::inserta(*bd, "Filas", {{"Numero", 8}, {"Fecha", QDate(2025, 1, 2)}});
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT * FROM Filas ORDER BY Numero"));
    for (; !rs->Eof(); rs->MoveNext()) {
        std::vector<QVariant> valores;
        for (int i = 0; i < rs->Campos(); ++i) valores.push_back(rs->valor(i));
        EXPECT_EQ(sello_fila(*rs, QStringLiteral("COLA")), sello_referencia(valores, rs->Campos() - 1, QStringLiteral("COLA")));
    }
}

}  // namespace

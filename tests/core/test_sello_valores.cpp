/*
 * Proves that the ways of computing a row's seal agree with one slow reference written here. The
 * reference turns each value into text, ends it with U+001F, appends a tail and takes the
 * upper-case MD5. sello_valores is compared with that reference first, and the later tests then
 * use it, or the text from texto_sello_valores, as the measure for kept texts with changes, for
 * recordset rows and for LecturaSellos, which reads tables straight from storage. A seal leaves
 * out one column, the one that holds the stored seal, given by its index or -1 for none.
 */
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/codec/modMD5.h"
#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/Recordset.h"
#include "core/data/SelloFila.h"

#include <QDate>
#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <limits>

using namespace tarnex;

namespace {

// The seal as it was first written, value by value through QString: stored seals were made
// with it, so every seal made now must give the very same digits.
QString texto_referencia(const QVariant& v) {
    // An empty text still gets its separator in the caller, so a null keeps its place in the row
    // and seals the same as an empty string.
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            // Whole numbers below 1e15 go as integers, so 3.0 gives "3" and -0.0 gives "0". The
            // isfinite test comes first because converting an infinity or NaN to qint64 is
            // undefined. 1e15 itself falls to the branch below.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
                return QString::number(static_cast<qint64>(d));
            // The decimal mark is a comma: 12.5 gives "12,5", and 0.1 + 0.2 gives
            // "0,30000000000000004" because the shortest text that reads back the same needs all
            // those digits.
            return QString::number(d, 'g', QLocale::FloatingPointShortest)
                .replace(QLatin1Char('.'), QLatin1Char(','));
        }
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        // Integers of any width come here and not through double, so the largest 64-bit values
        // keep all their digits.
        default:
            return v.toString();
    }
}

QString sello_referencia(const std::vector<QVariant>& valores, int omitido, const QString& cola) {
    QString t;
    for (std::size_t i = 0; i < valores.size(); ++i) {
        // The omitted value leaves neither text nor separator. With -1 no index matches and the
        // whole row is sealed.
        if (static_cast<int>(i) == omitido) continue;
        t += texto_referencia(valores[i]);
        // The separator follows each value, the last included, so {"ab", "c"} and {"a", "bc"} give
        // different texts and the tail never touches the last value.
        t += QChar(0x1F);
    }
    return Md5Hex(t + cola).toUpper();
}

// Values where a faster writer is likeliest to part from Qt. Other tests use positions in this
// list: 6, 7 and 8 are 0.0, -0.0 and 1.0, so an insertion near the front changes what those tests
// alter or omit.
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
        // The trace carries the position and reference text of the value, since the seals in a
        // failure message are only digests.
        SCOPED_TRACE(QStringLiteral("valor %1: %2").arg(i).arg(texto_referencia(todos[i])).toStdString());
        const std::vector<QVariant> uno{todos[i]};
        // Each value alone is sealed with no tail, an ASCII tail and one that needs two- and
        // four-byte UTF-8.
        for (const QString& cola : colas) EXPECT_EQ(sello_valores(uno, -1, cola), sello_referencia(uno, -1, cola));
        // Beside others: the separators and the UTF-8 pieces join as one text would.
        const std::vector<QVariant> entre{QString::fromUtf8("á"), todos[i], QString(QChar(0xDC00))};
        // The last neighbour is a low surrogate. When the tested value is the lone high one, the
        // separator between them must keep the two from joining into one character.
        EXPECT_EQ(sello_valores(entre, -1, colas[2]), sello_referencia(entre, -1, colas[2]));
    }
    // Nothing omitted, then the first, an inner and the last value. The last is the usual place of
    // a seal column in the tables below.
    for (int omitido : {-1, 0, 5, static_cast<int>(todos.size()) - 1})
        EXPECT_EQ(sello_valores(todos, omitido, colas[1]), sello_referencia(todos, omitido, colas[1]));
    // With no values there is no separator either, so the digest covers the tail alone, or the
    // empty text.
    EXPECT_EQ(sello_valores({}, -1, {}), sello_referencia({}, -1, {}));
    EXPECT_EQ(sello_valores({}, -1, colas[2]), sello_referencia({}, -1, colas[2]));
    // The digits themselves: the MD5 of "1" U+001F, upper case.
    EXPECT_EQ(sello_valores({QVariant(1.0)}, -1), Md5Hex(QStringLiteral("1\x1F")).toUpper());
}

// Real numbers of few decimals, as amounts are, and any others: each writes the shortest text that
// reads back the same, as Qt writes it.
TEST(SelloValores, RealNumbersWriteTheirShortestText) {
    // Hand-picked cases: amounts around a cent, values close to 1e9 on both sides, and sums whose
    // binary result is not the decimal one would write.
    std::vector<double> numeros = {0.01, -0.01, 0.0099999, 0.015, 0.0125, 0.05, 0.1, 0.1 + 0.2, 1.005, 2.675,
                                   999999999.9999, 999999999.5, 1e9 + 0.5, 1e9 - 0.25, 123456789.1234, 0.00999,
                                   100.01, -12.5, 4503599627370495.5, 1e14 + 0.125, 0.005, 0.0005, 0.0012,
                                   -0.0001, 0.001, 0.00005, 1e-4 + 1e-5};
    // A fixed seed makes each run try the same numbers, so a failure can be repeated. The unsigned
    // arithmetic wraps modulo 2^32 by definition.
    std::uint32_t semilla = 7;
    const auto azar = [&semilla] {
        semilla = semilla * 1664525u + 1013904223u;
        return semilla;
    };
    for (int k = 0; k < 200000; ++k) {
        const int lugares = static_cast<int>(azar() % 7);
        // An integer of up to eight digits, at times moved up by 100000, is divided by a power of
        // ten from 10^0 to 10^6. For instance 12345 with two places becomes 123.45.
        const double cifras = static_cast<double>(azar() % 100000000) * ((azar() % 3 == 0) ? 100000.0 : 1.0);
        const double d = cifras / std::pow(10.0, lugares);
        numeros.push_back(azar() % 2 ? -d : d);
        // Any bits at all, and sums as an invoice makes them.
        const quint64 bits = (static_cast<quint64>(azar()) << 32) | azar();
        // Arbitrary bits can also give NaN, infinities and subnormals. That is no trouble here
        // because the comparison is between texts, not between doubles.
        numeros.push_back(std::bit_cast<double>(bits));
        numeros.push_back(d * 1.21 + 0.1);
    }
    int distintos = 0;
    for (double d : numeros) {
        const std::string hecho = texto_sello_valores({QVariant(d)}, -1).texto;
        const std::string esperado = (texto_referencia(QVariant(d)) + QChar(0x1F)).toStdString();
        // Only a mismatch raises the count, and only the first ten are printed. The count goes on
        // beyond that, so the final check shows how widespread a difference is without flooding
        // the output.
        if (hecho != esperado && ++distintos <= 10)
            ADD_FAILURE() << QString::number(d, 'g', 17).toStdString() << ": " << hecho << " / " << esperado;
    }
    EXPECT_EQ(distintos, 0);
}

// A row's seal text kept and sealed again with some values changed seals as the changed row does:
// changes at the ends, beside and over the omitted value, given out of order or twice.
TEST(SelloValores, ARowsKeptTextSealsAsTheRowChanged) {
    const std::vector<QVariant> todos = valores_dificiles();
    const int n = static_cast<int>(todos.size());
    const QString cola = QString::fromUtf8("ñ\xF0\x9F\x98\x80");
    // Position 7 is the inner case: one of the change lists below alters 6, 7 and 8, so it changes
    // the omitted value and both of its neighbours.
    for (int omitido : {-1, 0, 7, n - 1}) {
        const TextoSelloFila t = texto_sello_valores(todos, omitido);
        // A kept text with nothing changed must seal as the values do, with a tail and without
        // one, before changes are tried on it.
        EXPECT_EQ(sello_de_texto(t, cola), sello_valores(todos, omitido, cola));
        EXPECT_EQ(sello_de_texto(t), sello_valores(todos, omitido));
        // The lists cover no change, either end, an unordered trio, three neighbours, one position
        // given twice, and positions just outside the row. Some texts grow, some shrink to
        // nothing, and one is the separator character itself.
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
            // This loop spells out the rules expected of sello_con_cambios: positions outside the
            // row and the omitted one are ignored, and the first change to a position wins. {3, 1}
            // followed by {3, 2} therefore seals with 1.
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
    // An empty row has no position 0, so the change is ignored and the seal stays that of no
    // values.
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
    // The columns not given here stay at whatever the table stores for them, so the second row
    // covers values nobody set, and a date with no time in a FechaHora column.
    pruebas::inserta(*bd, "Filas", {{"Numero", 8}, {"Fecha", QDate(2025, 1, 2)}});
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT * FROM Filas ORDER BY Numero"));
    for (; !rs->Eof(); rs->MoveNext()) {
        std::vector<QVariant> valores;
        for (int i = 0; i < rs->Campos(); ++i) valores.push_back(rs->valor(i));
        // sello_fila is not told which column to leave out, whereas the reference is given the
        // last index. They agree only if sello_fila skips "hash" by itself.
        EXPECT_EQ(sello_fila(*rs, QStringLiteral("COLA")), sello_referencia(valores, rs->Campos() - 1, QStringLiteral("COLA")));
    }
}

// A table's rows read for their seals, each column sealed straight from what is stored, seal as
// their values read by type do: every declared type with what another program may have left in
// it (another storage class, text that is no number or date, bytes that are not UTF-8), whichever
// columns the reader makes values of.
TEST_F(SelloFilaTabla, RowsReadForTheirSealsSealAsTheirValues) {
    auto bd = pruebas::crea_base(QStringLiteral("LECTURA.MDB"));
    // Per column, the SQL of the values its rows take in turn.
    const std::vector<std::pair<DefCampo, QStringList>> columnas = {
        {{"Largo", TipoCampo::Largo},
         {"NULL", "0", "-5", "9223372036854775807", "-9223372036854775808", "1.5", "'12'", "' 7 '", "'abc'",
          "''", "X'00'", "1e300"}},
        {{"Entero", TipoCampo::Entero}, {"NULL", "-32768", "2.0", "'x'"}},
        {{"Byte", TipoCampo::Byte}, {"255", "NULL", "-0.0"}},
        {{"Texto", TipoCampo::Texto, 50},
         {"NULL", "''", "'abc'", "'Ñandú €'", "CAST(X'F09F9880' AS TEXT)", "CAST(X'C3' AS TEXT)",
          "CAST(X'EDA080' AS TEXT)", "CAST(X'C0AF' AS TEXT)", "CAST(X'EFBBBF41' AS TEXT)", "CAST(X'41EFBBBF' AS TEXT)",
          "CAST(X'EFBFBE' AS TEXT)", "CAST(X'EFBFBF' AS TEXT)", "CAST(X'EFB790' AS TEXT)", "CAST(X'F48FBFBF' AS TEXT)",
          "CAST(X'F4908080' AS TEXT)", "CAST(X'610062' AS TEXT)", "CAST(X'E282' AS TEXT)", "X'4142'", "X'C3'", "12",
          "1.5", "' espacios '", "char(31)"}},
        {{"Memo", TipoCampo::Memo}, {"'línea\nsegunda\t'", "NULL", "CAST(X'FF' AS TEXT)", "-0.0"}},
        {{"SiNo", TipoCampo::SiNo}, {"NULL", "0", "1", "-1", "2", "'true'", "'Sí'", "0.5", "'x'", "''", "X'01'"}},
        {{"Moneda", TipoCampo::Moneda},
         {"NULL", "0.1 + 0.2", "1e15", "-1e15", "1e16", "-0.0", "12.34567", "0.00005", "1e-7", "5e-324", "'abc'",
          "'1,5'", "'12.5'", "9223372036854775807", "1e308 * 10", "999999999999999.5"}},
        {{"Doble", TipoCampo::Doble},
         {"-0.0", "1e15", "999999999999999.5", "1e21", "1e-5", "5e-324", "2.2250738585072014e-308",
          "1.7976931348623157e308", "'x'", "'12.5'", "9007199254740993", "NULL", "0.1", "-1e308 * 10", "-2.5"}},
        {{"Simple", TipoCampo::Simple}, {"0.1", "3", "NULL", "1e20", "'  '"}},
        {{"Fecha", TipoCampo::FechaHora},
         {"'2026-03-10'", "'0001-01-01'", "'9999-12-31'", "'2024-02-29'", "'2023-02-29'", "'2024-02-30'",
          "'0000-01-01'", "' 2026-03-10'", "'2026-03-10 '", "'2026-03-10 12:30:00'", "'2026-03-31 02:30:00'",
          "'2026-03-10T12:30:00'", "'2026-3-10'", "'2026-13-01'", "45000.5", "45000", "'texto'", "'12:30:00'",
          "NULL", "''", "X'00'"}},
        {{"Binario", TipoCampo::Binario}, {"X'0102'", "NULL", "'txt'", "7"}},
        {{"hash", TipoCampo::Texto, 32}, {"NULL", "''", "'0123456789ABCDEF0123456789ABCDEF'", "X'41'", "5"}},
    };
    std::vector<DefCampo> campos;
    qsizetype filas = 0;
    for (const auto& [c, v] : columnas) {
        campos.push_back(c);
        // The longest list sets the number of rows, 23 from the "Texto" column, so each listed
        // value is stored at least once.
        filas = std::max(filas, v.size());
    }
    pruebas::crea_tabla(*bd, QStringLiteral("Filas"), campos);
    for (qsizetype k = 0; k < filas; ++k) {
        QStringList nombres, valores;
        for (const auto& [c, v] : columnas) {
            nombres << "[" + c.Nombre + "]";
            // Shorter lists start again: "Byte" has three values, so the fourth row (k = 3) takes
            // "255" once more.
            valores << v[k % v.size()];
        }
        // The values go in as SQL text, not as bound parameters, because the literals and CASTs
        // are what fix the storage class and put invalid UTF-8 into a text column.
        bd->Execute("INSERT INTO [Filas] (" + nombres.join(", ") + ") VALUES (" + valores.join(", ") + ")");
    }
    // One row with the seal it should have, so that a stored seal that holds is seen to hold.
    const int hash = static_cast<int>(columnas.size()) - 1;
    // Reads one row again by its rowid through lee_filas, independently of the reader under test.
    // Its values are the expected side of the comparisons below; at(0) throws if the row is not
    // there.
    const auto fila = [&](qint64 rowid) {
        return lee_filas(*bd, "SELECT * FROM [Filas] WHERE rowid = ?", {rowid}).filas.at(0);
    };
    // The seal omits the hash column, so writing the seal there does not alter the row's own seal.
    // No other row holds its own, which is why each pass below expects exactly one match.
    bd->Execute("UPDATE [Filas] SET [hash] = ? WHERE rowid = 2", {sello_valores(fila(2), hash)});

    const QString cola = QString::fromUtf8("ABC ñ");
    // An empty list asks for values of all columns. The other three lists split the twelve columns
    // between them, so each column is tested both as a value that is made and as one sealed
    // without making it.
    const std::vector<std::vector<int>> leidas = {{}, {0}, {3, 9, hash}, {1, 2, 4, 5, 6, 7, 8, 10}};
    for (const std::vector<int>& l : leidas) {
        LecturaSellos lectura(*bd, "Filas", "ORDER BY rowid", {}, l);
        ASSERT_TRUE(lectura.con_hash());
        int vistas = 0, sellos_que_valen = 0;
        while (lectura.siguiente()) {
            ++vistas;
            const std::vector<QVariant> v = fila(lectura.rowid());
            SCOPED_TRACE(QStringLiteral("fila %1, %2 leídas").arg(lectura.rowid()).arg(l.size()).toStdString());
            const TextoSelloFila esperado = texto_sello_valores(v, hash);
            const TextoSelloFila hecho = lectura.texto_sello();
            // Compared as hex because the texts may hold control characters or NUL, which a
            // failure message would not show clearly.
            EXPECT_EQ(QByteArray::fromStdString(hecho.texto).toHex(' '), QByteArray::fromStdString(esperado.texto).toHex(' '));
            EXPECT_EQ(hecho.limites, esperado.limites);
            EXPECT_EQ(lectura.sello(), sello_valores(v, hash));
            EXPECT_EQ(lectura.sello(cola), sello_valores(v, hash, cola));
            // Exactly 32 digits are written with no terminator, so later uses of the buffer must
            // give its length.
            char hex[32];
            // The string_view below points into this array, so it has to stay alive through the
            // call.
            const QByteArray u = cola.toUtf8();
            lectura.sello(hex, std::string_view(u.constData(), static_cast<std::size_t>(u.size())));
            EXPECT_EQ(QString::fromLatin1(hex, 32), sello_valores(v, hash, cola));
            EXPECT_EQ(lectura.guardado(), v[static_cast<std::size_t>(hash)].toString());
            // The buffer is filled again without the tail, since the seal stored in row 2 was made
            // without one. Left as it was, that row would no longer match.
            lectura.sello(hex);
            EXPECT_EQ(lectura.guardado_es(hex), lectura.guardado() == QLatin1String(hex, 32));
            sellos_que_valen += lectura.guardado_es(hex);
            for (std::size_t i = 0; i < v.size(); ++i) {
                const bool hecha = l.empty() || std::find(l.begin(), l.end(), static_cast<int>(i)) != l.end();
                const QVariant& x = lectura.valores()[i];
                // A value that was asked for must match in type and in seal text. One that was not
                // asked for must stay an invalid QVariant, so that a caller cannot take it for
                // data.
                if (hecha)
                    EXPECT_TRUE(x.typeId() == v[i].typeId() &&
                                texto_sello_valores({x}, -1).texto == texto_sello_valores({v[i]}, -1).texto)
                        << "column " << i;
                else EXPECT_FALSE(x.isValid()) << "column " << i;
            }
        }
        EXPECT_EQ(vistas, filas);
        // Just row 2 counts. Zero would mean a valid seal is not recognised, and more than one
        // that a wrong seal is accepted.
        EXPECT_EQ(sellos_que_valen, 1);
    }
}

// Texts of any bytes another program may have stored: those kept as they are and those Qt reads
// otherwise seal alike either way.
TEST_F(SelloFilaTabla, AnyStoredBytesSealAsTheirTextReads) {
    auto bd = pruebas::crea_base(QStringLiteral("BYTES.MDB"));
    pruebas::crea_tabla(*bd, QStringLiteral("Textos"), {{"Texto", TipoCampo::Memo}, {"Otro", TipoCampo::Largo}});
    const unsigned char bytes[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBB, 0xBF, 0xC0, 0xC1, 0xC2,
                                   0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xBE, 0xB7};
    std::uint32_t semilla = 12345;
    const auto azar = [&semilla](std::uint32_t n) {
        semilla = semilla * 1103515245u + 12345u;
        // The upper 16 bits are used because the low bits of this kind of generator repeat with
        // short periods. n must not be zero.
        return (semilla >> 16) % n;
    };
    // One transaction holds the roughly 80,000 inserts that follow, which would otherwise each be
    // committed separately.
    Transaccion tr(*bd);
    for (int k = 0; k < 4000; ++k) {
        QByteArray b;
        const std::uint32_t largo = 1 + azar(6);
        // The table's elements are single bytes, so sizeof is also their number.
        for (std::uint32_t i = 0; i < largo; ++i) b.append(static_cast<char>(bytes[azar(sizeof bytes)]));
        // The bytes travel as a hex literal, and CAST to TEXT keeps them unchecked, so malformed
        // sequences and NUL reach the column as they are.
        bd->Execute(QStringLiteral("INSERT INTO [Textos] ([Texto], [Otro]) VALUES (CAST(X'%1' AS TEXT), %2)")
                        .arg(QString::fromLatin1(b.toHex()))
                        .arg(k));
    }
    // Every code point's UTF-8, surrogates and the byte-order mark included.
    for (char32_t u = 0x80; u <= 0x10FFFF; u += (u < 0x10000 ? 1 : 97)) {
        // Code points up to U+FFFF are taken one by one and those above in steps of 97. The bytes
        // are built by hand because QString would not give back a surrogate's three-byte form.
        QByteArray b;
        if (u < 0x800) {
            b.append(static_cast<char>(0xC0 | (u >> 6)));
        } else if (u < 0x10000) {
            // U+20AC, for example, gives E2 and 82 here, and the shared last line adds AC.
            b.append(static_cast<char>(0xE0 | (u >> 12)));
            b.append(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        } else {
            b.append(static_cast<char>(0xF0 | (u >> 18)));
            b.append(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
            b.append(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        }
        // The low six bits form the last byte for each length, so the branches above write only
        // what comes before it.
        b.append(static_cast<char>(0x80 | (u & 0x3F)));
        bd->Execute(QStringLiteral("INSERT INTO [Textos] ([Texto], [Otro]) VALUES (CAST(X'%1' AS TEXT), 0)")
                        .arg(QString::fromLatin1(b.toHex())));
    }
    tr.confirma();
    const std::vector<std::vector<QVariant>> filas = lee_filas(*bd, "SELECT * FROM [Textos] ORDER BY rowid").filas;
    // Only "Otro" is made a value, so "Texto" is sealed straight from its stored bytes, while the
    // expected text comes from rows read as QVariant.
    LecturaSellos lectura(*bd, "Textos", "ORDER BY rowid", {}, {1});
    std::size_t k = 0;
    int distintas = 0;
    while (lectura.siguiente()) {
        // Stops the test before filas is indexed past its end, should the reader give more rows
        // than the query.
        ASSERT_LT(k, filas.size());
        const std::string esperado = texto_sello_valores(filas[k], -1).texto;
        if (lectura.texto_sello().texto != esperado && ++distintas <= 10)
            ADD_FAILURE() << "row " << k + 1 << ": " << QByteArray::fromStdString(esperado).toHex(' ').toStdString();
        ++k;
    }
    // Catches a reader that ends early, which the comparisons inside the loop would not notice.
    EXPECT_EQ(k, filas.size());
    EXPECT_EQ(distintas, 0);
}

}  // namespace

#include "PruebaTarnex.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "core/text/Redondeo.h"

#include <QDateTime>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace tarnex;

namespace {

class Formato : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        // The decimals the program starts with before a company is opened.
        auto& e = estado();
        e.DecPesetas = 0;
        e.DecEuros = e.DecCantidades = e.DecDescuento = 2;
        e.DecTotalDocumento = e.DecSumasDocumento = 2;
    }
};

struct Caso {
    QVariant valor;
    std::optional<int> tipo;
    qint16 digitos;
    bool agrupado;
    const char* esperado;
};

}  // namespace

TEST_F(Formato, EachTypeAndKindGivesItsText) {
    const QVariant nulo;
    const QVariant campo_nulo(QMetaType(QMetaType::Double));
    const Caso casos[] = {
        // empty, null, text, Booleans
        {nulo, {}, 0, true, ""},
        {campo_nulo, 2, 0, true, ""},
        {QString(), {}, 0, true, ""},
        {QString("007"), 2, 0, true, "007"},
        {true, {}, 0, true, "Si"},
        {false, 2, 0, true, "No"},
        // whole numbers: never grouped, kinds 1 to 10 don't apply, 99 pads to five
        {qint32(1234567), {}, 0, true, "1234567"},
        {qint32(0), {}, 0, true, "0"},
        {qint16(-42), {}, 0, true, "-42"},
        {qint32(5), 2, 0, true, "5"},
        {qint32(12), 99, 0, true, "00012"},
        {qint32(-12), 99, 0, true, "-00012"},
        {qint32(1234567), 99, 0, true, "1234567"},
        {qint32(5), {}, 2, true, "05"},
        {qint32(1234), {}, 7, true, "0001234"},
        {qint32(-5), {}, 3, true, "-005"},
        {qint32(5), {}, 2, false, "5,00"},
        {qint64(1234567), {}, 0, true, "1234567"},
        {QVariant::fromValue<quint8>(200), 99, 3, true, "200"},
        // real numbers without a kind
        {1234.0, {}, 0, true, "1.234"},
        {1234567.0, {}, 0, false, "1234567"},
        {1234.5, {}, 0, true, "1234,5"},
        {-1234.5, {}, 0, false, "-1234,5"},
        {0.0, {}, 0, true, "0"},
        {0.1 + 0.2, {}, 0, true, "0,3"},
        {0.000123, {}, 0, true, "0,000123"},
        {1e15, {}, 0, false, "1000000000000000"},
        {QVariant::fromValue(0.1f), {}, 0, true, "0,1"},
        {1500.0, {}, 5, true, "1.500"},   // digits only pad whole numbers
        // real numbers with a kind
        {1234567.891, 2, 0, true, "1.234.567,89"},
        {0.0, 2, 0, true, "0,00"},
        {-5.0, 2, 0, true, "-5,00"},
        {-1234.5, 2, 0, true, "-1.234,50"},
        {1500.6, 1, 0, true, "1.501"},
        {1234567.891, 2, 0, false, "1234567,89"},
        {1234567.891, 7, 0, false, "1234567,89"},
        {1.5, 9, 0, true, "1,50"},
        {1.1234567, 9, 0, true, "1,123457"},
        {1.12345, 9, 0, true, "1,12345"},
        {2.0, 10, 0, true, "2,000"},
        {1.0, 7, 0, true, "1,00000"},
        {12.7, 99, 0, true, "13"},
        {1234.4, 8, 0, true, "1.234"},
        {-0.001, 2, 0, true, "0,00"},
        {999999.995, 2, 0, true, "1.000.000,00"},
        // half away from zero on the decimal value, not on the binary one
        {0.125, 2, 0, true, "0,13"},
        {1.005, 2, 0, true, "1,01"},
        {2.675, 2, 0, true, "2,68"},
        {-2.675, 2, 0, true, "-2,68"},
        {0.5, 1, 0, true, "1"},
        {-0.5, 1, 0, true, "-1"},
        // dates: day 0 is no date; a time of day alone shows that day
        {QDate(2024, 3, 5), {}, 0, true, "05-03-2024"},
        {QDate(), {}, 0, true, ""},
        {QDate(1899, 12, 30), {}, 0, true, ""},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59)), 2, 0, true, "31-12-2024"},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), {}, 0, true, ""},
        {QTime(10, 30), {}, 0, true, "30-12-1899"},
        {QDate(812, 1, 9), {}, 0, true, "09-01-0812"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(formatea(c.valor, c.tipo, c.digitos, c.agrupado), QString::fromUtf8(c.esperado))
            << c.valor.typeName() << " " << c.valor.toString().toStdString() << " tipo "
            << c.tipo.value_or(-1) << " digitos " << c.digitos << " agrupado " << c.agrupado;
    }
}

TEST_F(Formato, KindsOneToSixFollowTheCompanyDecimals) {
    auto& e = estado();
    e.DecPesetas = 1;
    e.DecEuros = 3;
    e.DecCantidades = 0;
    e.DecDescuento = 4;
    e.DecTotalDocumento = 1;
    e.DecSumasDocumento = 5;
    const double v = 1234.56789;
    EXPECT_EQ(formatea(v, 1), "1.234,6");
    EXPECT_EQ(formatea(v, 2), "1.234,568");
    EXPECT_EQ(formatea(v, 3), "1.235");
    EXPECT_EQ(formatea(v, 4), "1.234,5679");
    EXPECT_EQ(formatea(v, 5), "1.234,6");
    EXPECT_EQ(formatea(v, 6), "1.234,56789");
}

TEST_F(Formato, OddValuesNeverFail) {
    EXPECT_EQ(formatea(std::numeric_limits<double>::quiet_NaN(), 2), "");
    EXPECT_EQ(formatea(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(formatea(1e300, 2).size(), 301 + 100 + 3);   // every digit, grouped, two decimals
    EXPECT_EQ(formatea(std::numeric_limits<qint64>::min()), "-9223372036854775808");
    EXPECT_EQ(formatea(QVariant::fromValue(std::numeric_limits<quint64>::max())),
              "18446744073709551615");
    EXPECT_EQ(formatea(qint32(7), {}, -3), "7");
}

TEST_F(Formato, RoundingIsHalfAwayFromZeroOnTheDecimalValue) {
    struct {
        double valor;
        int decimales;
        double esperado;
    } casos[] = {
        {0.125, 2, 0.13},   {1.005, 2, 1.01},     {2.675, 2, 2.68},   {-2.675, 2, -2.68},
        {-1.25, 1, -1.3},   {1.2345, 2, 1.23},    {1.2344, 2, 1.23},  {0.30000000000000004, 2, 0.3},
        {1.015, 2, 1.02},   {8.345, 2, 8.35},     {1234.5, 0, 1235},  {-0.5, 0, -1},
        {0.49999, 0, 0},    {1500.6, 0, 1501},    {12.0, 2, 12.0},    {1.5, 6, 1.5},
        {123456789.125, 2, 123456789.13},         {0.0049, 2, 0},     {1e20, 2, 1e20},
        {3 * 0.335, 2, 1.01},                     {2.5, -1, 3},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(redondea(c.valor, c.decimales), c.esperado) << c.valor << " a " << c.decimales;
        EXPECT_EQ(Redondear(c.valor, c.decimales), c.esperado);
    }
    EXPECT_FALSE(std::signbit(redondea(-0.001, 2)));   // no "-0"
    EXPECT_TRUE(std::isnan(redondea(std::nan(""), 2)));
}

// The rounding rule written the long way, on the 15 significant digits of the value: what the
// formatter and redondea must give whatever shortcut they take.
double redondeo_decimal(double v, int decimales) {
    if (v == 0 || !std::isfinite(v)) return v;
    char buf[40];
    const auto fin = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14).ptr;
    std::string mantisa(buf, 1);
    mantisa.append(buf + 2, 14);
    const int exponente = std::stoi(std::string(buf + 17, fin));
    const int fraccion = 14 - exponente;
    if (fraccion <= decimales) return v;
    const int quitar = fraccion - decimales;
    if (quitar > 15) return 0.0;
    unsigned long long q = quitar == 15 ? 0 : std::stoull(mantisa.substr(0, 15 - quitar));
    if (mantisa[static_cast<std::size_t>(15 - quitar)] >= '5') ++q;
    if (q == 0) return 0.0;
    const std::string texto = std::to_string(q) + "e-" + std::to_string(decimales);
    double r = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), r);
    return v < 0 ? -r : r;
}

// The same double, bit for bit (a -0 is not a 0; two NaNs are the same).
bool mismo_doble(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// The fixed text of `decimales` written the long way: the decimal rule's value printed with
// that many decimals, "," and the integer part grouped.
QString texto_fijo_largo(double v, int decimales) {
    QString t = QString::number(redondeo_decimal(v, decimales), 'f', decimales);
    if (t.startsWith(QLatin1Char('-')) && redondeo_decimal(v, decimales) == 0) t.remove(0, 1);
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    if (punto >= 0) t[punto] = QLatin1Char(',');
    const qsizetype inicio = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype i = (punto >= 0 ? punto : t.size()) - 3; i > inicio; i -= 3) t.insert(i, QLatin1Char('.'));
    return t;
}

// The rounding for many values of one count of decimals and the fixed texts give what redondea
// and the formatter give, on the values where a shortcut could go wrong: halves that binary
// holds a little below or above, the doubles next to them, negatives, the largest amounts, the
// edges of the binary way (10^13 scaled) and what is not a number.
TEST_F(Formato, FixedDecimalsRoundAndWriteAsTheDecimalRule) {
    std::vector<double> valores = {
        0.0, -0.0, 0.125, 1.005, 2.675, 1.015, 8.345, 1.255, 10.075, 0.285, 1234.565, 4.35,
        3 * 0.335, 0.1 + 0.2, 1.1 * 1.1, 19.99 * 3, 0.5, 1.5, 2.5, 0.49999999999999994,
        0.0049, 0.005, 0.0050000000000000001, 99.995, 999999.995, 123456789.125,
        123456789012.345, 9999999999.995, 99999999999.995, 9999999999999.5, 1e13, 1e13 - 0.005,
        4503599627370495.5, 9007199254740993.0, 1e15 + 0.3, 1e20, 1e300,
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()};
    for (double x : std::vector<double>(valores)) {
        valores.push_back(-x);
        valores.push_back(std::nextafter(x, 1e308));   // half an ulp and more either side
        valores.push_back(std::nextafter(x, -1e308));
    }
    for (double v : valores) {
        for (int d : {-1, 0, 1, 2, 3, 4, 6, 10, 15, 16}) {
            const double r = redondea(v, d);
            ASSERT_TRUE(mismo_doble(RedondeoFijo(d)(v), r)) << std::to_string(v) << " a " << d;
            if (std::isfinite(v))
                ASSERT_EQ(r, redondeo_decimal(v, std::max(d, 0))) << std::to_string(v) << " a " << d;
        }
        for (int d : {0, 1, 2, 3, 4, 6}) {
            if (!std::isfinite(v)) {
                EXPECT_EQ(texto_fijo(v, d), "");
                continue;
            }
            // (The long way prints the binary value's digits, which past 10^13 units are more
            // than the 15 that count.)
            if (std::fabs(v) * std::pow(10.0, d) < 1e13)
                ASSERT_EQ(texto_fijo(v, d), texto_fijo_largo(v, d)) << std::to_string(v) << " a " << d;
        }
    }
    // Past the binary way the text is the 15-digit one, as it always was.
    EXPECT_EQ(texto_fijo(123456789012345678.0, 2), "123.456.789.012.346.000,00");
    EXPECT_EQ(texto_fijo(-0.004, 2), "0,00");
    EXPECT_EQ(texto_fijo(-1234567.891, 2), "-1.234.567,89");
    EXPECT_EQ(texto_fijo(999.9995, 3), "1.000,000");
    EXPECT_EQ(texto_fijo(7, 0), "7");
}

TEST_F(Formato, RoundingAndReadingGiveTheDecimalRuleForEveryKindOfValue) {
    std::mt19937_64 azar(85);
    std::vector<double> valores;
    // Amounts in cents and tenths of a cent, halves among them, products of quantity and price,
    // sums that carry binary noise, and values of every size.
    for (int i = 0; i < 20000; ++i) {
        const double centimos = static_cast<double>(azar() % 100000000) / 100;
        const double milesimas = static_cast<double>(azar() % 10000000) / 1000;
        const double cantidad = static_cast<double>(azar() % 1000) / 4, precio = static_cast<double>(azar() % 100000) / 100;
        const double escala = std::pow(10.0, static_cast<int>(azar() % 30) - 15);
        for (double v : {centimos, milesimas, milesimas + 0.0005, cantidad * precio, cantidad * precio * 0.9,
                         centimos * 0.21, centimos + 0.1 + 0.2, escala * static_cast<double>(azar() % 1000000007),
                         std::nextafter(milesimas, 0.0), std::nextafter(milesimas + 0.0005, 1e300)})
            valores.push_back(azar() % 2 ? -v : v);
    }
    estado().DecEuros = 2;
    estado().DecDescuento = 4;
    for (double v : valores) {
        for (int d : {0, 1, 2, 3, 4, 6, 9}) {
            ASSERT_EQ(redondea(v, d), redondeo_decimal(v, d)) << std::to_string(v) << " a " << d;
            ASSERT_TRUE(mismo_doble(RedondeoFijo(d)(v), redondea(v, d))) << std::to_string(v) << " a " << d;
        }
        for (int d : {0, 2, 3, 4})
            if (std::fabs(v) * std::pow(10.0, d) < 1e13)
                ASSERT_EQ(texto_fijo(v, d), texto_fijo_largo(v, d)) << std::to_string(v) << " a " << d;
        // The formatter writes the digits of the rounded value.
        if (std::fabs(v) < 1e12) {
            ASSERT_EQ(a_doble(formatea(v, formato::Euros)), redondeo_decimal(v, 2)) << std::to_string(v);
            ASSERT_EQ(a_doble(formatea(v, formato::Descuento)), redondeo_decimal(v, 4)) << std::to_string(v);
        }
        // Reading back: the short texts and the long ones give the correctly rounded double.
        const QString texto = QString::number(v, 'f', 6).replace(QLatin1Char('.'), QLatin1Char(','));
        double esperado = 0;
        const std::string c = QString::number(v, 'f', 6).toStdString();
        std::from_chars(c.data(), c.data() + c.size(), esperado);
        ASSERT_EQ(a_doble(texto), esperado) << c;
    }
}

TEST_F(Formato, NumbersReadBackWhatTheFormatterWrites) {
    struct {
        const char* texto;
        double doble;
        qint16 entero;
        qint32 largo;
    } casos[] = {
        {"", 0, 0, 0},
        {"abc", 0, 0, 0},
        {"-", 0, 0, 0},
        {"1.234,50", 1234.5, 1234, 1234},
        {"-1.234.567,89", -1234567.89, 0, -1234568},
        {"  12 ", 12, 12, 12},
        {"+7", 7, 7, 7},
        {"2,5", 2.5, 2, 2},
        {"3,5", 3.5, 4, 4},
        {"-2,5", -2.5, -2, -2},
        {",5", 0.5, 0, 0},
        {"40000", 40000, 0, 40000},
        {"32767,5", 32767.5, 0, 32768},
        {"-32768", -32768, -32768, -32768},
        {"3000000000", 3e9, 0, 0},
        {"1,5E3", 1500, 1500, 1500},
        {"1e400", 0, 0, 0},
        {"12abc", 0, 0, 0},
        {"1,2,3", 0, 0, 0},
        {"05-03-2024", 0, 0, 0},
    };
    for (const auto& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(a_doble(t), c.doble) << c.texto;
        EXPECT_EQ(a_entero(t), c.entero) << c.texto;
        EXPECT_EQ(a_largo(t), c.largo) << c.texto;
    }
    for (double v : {1234567.891, -0.05, 0.125, 1e-7, 98765.4321})
        EXPECT_EQ(a_doble(formatea(v)), v);
    EXPECT_EQ(a_doble(formatea(1234567.891, 2)), 1234567.89);

    EXPECT_EQ(a_simple("-"), 0);
    EXPECT_EQ(a_simple("--3,5"), 3.5);
    EXPECT_EQ(a_simple("--5"), 5);
    EXPECT_EQ(a_simple("0,1"), 0.1);   // kept as double
    EXPECT_EQ(a_simple("1e39"), 0);    // beyond single precision
}

TEST_F(Formato, ByteAndDateFailOnlyOnNonEmptyBadText) {
    EXPECT_EQ(a_byte(""), 0);
    EXPECT_EQ(a_byte("255"), 255);
    EXPECT_EQ(a_byte("2,5"), 2);
    auto numero_error = [](auto&& f) -> long {
        try {
            f();
        } catch (const ErrorTarnex& e) {
            return e.numero();
        }
        return 0;
    };
    EXPECT_EQ(numero_error([] { a_byte("abc"); }), 13);
    EXPECT_EQ(numero_error([] { a_byte(" "); }), 13);
    EXPECT_EQ(numero_error([] { a_byte("300"); }), 6);
    EXPECT_EQ(numero_error([] { a_byte("-1"); }), 6);
    try {
        a_fecha("abc");
        ADD_FAILURE() << "a_fecha(abc) did not fail";
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), 13);
        EXPECT_EQ(e.descripcion(), "No coinciden los tipos");
    }
    EXPECT_EQ(numero_error([] { a_fecha("31-02-2024"); }), 13);
    EXPECT_TRUE(a_fecha("").isNull());
    EXPECT_EQ(formatea(a_fecha("")), "");
    EXPECT_EQ(a_fecha("5/3/2024 10:30"), QDate(2024, 3, 5));
    EXPECT_TRUE(a_fecha("10:30").isNull());   // a time alone is day 0
}

TEST_F(Formato, DatesAndTimesAreReadDayFirst) {
    struct {
        const char* texto;
        QDate fecha;
        QTime hora;
    } validos[] = {
        {"05-03-2024", {2024, 3, 5}, {}},
        {"5/3/2024", {2024, 3, 5}, {}},
        {"5.3.24", {2024, 3, 5}, {}},
        {"05-03-29", {2029, 3, 5}, {}},
        {"05-03-30", {1930, 3, 5}, {}},
        {"5 marzo 2024", {2024, 3, 5}, {}},
        {"5-MAR-2024", {2024, 3, 5}, {}},
        {"1-sept-2024", {2024, 9, 1}, {}},
        {"5-3", {2026, 3, 5}, {}},   // the clock's year
        {"2024-03-05", {2024, 3, 5}, {}},
        {"29-02-2024", {2024, 2, 29}, {}},
        {" 05-03-2024  10:30 ", {2024, 3, 5}, {10, 30}},
        {"9:30", {}, {9, 30}},
        {"23:59:59", {}, {23, 59, 59}},
        {"9:05 PM", {}, {21, 5}},
        {"12:00 a. m.", {}, {0, 0}},
    };
    for (const auto& c : validos) {
        const auto r = lee_fecha_hora(QString::fromUtf8(c.texto));
        ASSERT_TRUE(r.has_value()) << c.texto;
        EXPECT_EQ(r->fecha, c.fecha) << c.texto;
        EXPECT_EQ(r->hora, c.hora) << c.texto;
    }
    for (const char* t : {"", "abc", "0503", "050324", "31-02-2024", "29-02-2023", "13-13-2024",
                          "5-3-2024-1", "-5-3-2024", "5-3-", "25:60", "24:00", "10:", "10:30:00:00",
                          "13:00 PM", "05-03-202410:30", "1234", "5 marzito 2024", "05-03-12345"})
        EXPECT_FALSE(es_fecha(QString::fromUtf8(t))) << t;
}

// The short text of a real number written without a QString is formatea's own, or left to it.
TEST_F(Formato, ShortRealTextIsFormateasOrNone) {
    std::vector<double> valores = {0.0, -0.0, 1.0, -1.0, 7.0, 1000.0, -1234567.0, 999999999999999.0,
                                   1e15, -1e15, 1e300, 0.1, 0.2 + 0.1, 1.0 / 3, -2.0 / 7, 14285.714285714286,
                                   2.0000000000000004, 0.5, 1e-5, 1.5e-16, 1e-17, 123456789012.345,
                                   -0.000123, 1e14 + 0.5, 5e-324, std::numeric_limits<double>::max(),
                                   999999999999999.9, 0.99999999999999994, 99999999999999.95, 1e-8,
                                   9.9999999999999995e-9, 1e14, 1e14 - 0.015625, 123456789012312.5,
                                   1234567890123.125, 0.30000000000000004, 9.5, 0.15, 1.005, 2.675,
                                   std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 azar(20270101);
    for (int i = 0; i < 100000; ++i) {
        // Every magnitude a price, a stock or a quotient of them takes, and whole numbers of each.
        const double e = std::uniform_real_distribution<double>(-18, 17)(azar);
        double v = std::pow(10.0, e) * (azar() % 2 ? 1 : -1);
        if (i % 4 == 0) v = std::round(v);
        if (i % 4 == 1) v = static_cast<double>(static_cast<qint64>(azar() % 100000000)) / 7.0;
        valores.push_back(v);
    }
    // Quotients whose digits repeat past the fifteenth (a seventh's fall near a half of it), and
    // values whose fifteen digits sit a half of the last one away from the next, as binary holds
    // them and a place either side.
    for (int i = 1; i < 20000; ++i) {
        valores.push_back(i / 7.0);
        valores.push_back(-i * 1000 / 7.0);
        valores.push_back(i / 3.0);
        const double medio = (123456789012345.0 + 2 * i + 0.5) / std::pow(10.0, i % 20);
        for (const double v : {medio, std::nextafter(medio, 0.0), std::nextafter(medio, 1e300)}) valores.push_back(v);
    }
    int rapidos = 0;
    for (const double v : valores) {
        char t[40];
        const int n = texto_real_breve(v, t);
        if (n < 0) continue;
        ++rapidos;
        ASSERT_EQ(QString::fromLatin1(t, n), formatea(QVariant(v))) << std::to_string(v);
    }
    EXPECT_GT(rapidos, 150000);  // all but the very large and the very small
}

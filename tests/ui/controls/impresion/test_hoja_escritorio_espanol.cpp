#include "Herramientas.h"
#include "PruebaTarnex.h"

#include "core/base/NumerosFicheros.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tarnex::pruebas {
namespace {

// The C library's locale as the test program had it, back when the test ends however it ends.
class LocaleC {
public:
    LocaleC() : antes_(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleC() { std::setlocale(LC_ALL, antes_.c_str()); }

private:
    std::string antes_;
};

using HojaEscritorioEspanol = PruebaTarnex;

// On a Spanish desktop Qt's application object sets the C library's locale from the
// environment, and the spreadsheet writer prints its numbers with printf: the program's start-up
// routine puts numbers back to "C", so another reader gets the numbers, dates and widths.
TEST_F(HojaEscritorioEspanol, NumbersAndDatesKeepTheirFileFormOnASpanishDesktop) {
    const LocaleC guarda;
    ASSERT_NE(std::setlocale(LC_ALL, "es_ES.UTF-8"), nullptr)
        << "the es_ES.UTF-8 locale is missing (scripts/install-deps.sh makes it)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    numeros_de_ficheros_en_c();   // as the program calls it once its application object exists
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");

    QTableWidget g(2, 4);
    g.setHorizontalHeaderLabels({"Importe", "Fecha", "Momento", "Cantidad"});
    const QStringList filas[] = {{"100,5", "16-03-2027", "16-03-2027 10:30", "0,25"},
                                 {"1.234,56", "28-03-2027", "31-10-2027 02:30", "-3,125"}};
    for (int f = 0; f < 2; ++f)
        for (int c = 0; c < 4; ++c) g.setItem(f, c, new QTableWidgetItem(filas[f][c]));
    const QString xlsx = ruta("importes.xlsx");
    ASSERT_TRUE(exporta_rejilla_excel(xlsx, &g));

    const QByteArray guion = R"(
import json, sys, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([[c.value.isoformat() if isinstance(c.value, datetime.datetime) else c.value for c in r]
                  for r in ws.iter_rows(min_row=2)]))
)";
    const QJsonArray leido = QJsonDocument::fromJson(ejecuta("python3", {"-c", guion, xlsx})).array();
    ASSERT_EQ(leido.size(), 2);
    const QJsonArray a = leido[0].toArray(), b = leido[1].toArray();
    EXPECT_DOUBLE_EQ(a[0].toDouble(), 100.5);
    EXPECT_DOUBLE_EQ(b[0].toDouble(), 1234.56);
    EXPECT_DOUBLE_EQ(a[3].toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(b[3].toDouble(), -3.125);
    EXPECT_EQ(a[1].toString(), "2027-03-16T00:00:00");
    EXPECT_EQ(b[1].toString(), "2027-03-28T00:00:00");
    EXPECT_EQ(a[2].toString(), "2027-03-16T10:30:00");
    EXPECT_EQ(b[2].toString(), "2027-10-31T02:30:00");
}

}  // namespace
}  // namespace tarnex::pruebas

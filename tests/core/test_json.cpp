/*
 * Checks the ordered Dictionary and the JSON text that ConvertirJson makes from it and from plain
 * values. Dictionaries travel as shared pointers, wrapped by objeto() for the converter. Absent
 * values are the delicate part: what an object drops, an array keeps as null, and an invalid date
 * throws from an object but not from an array.
 */
#include "core/base/ErrorTarnex.h"
#include "core/codec/Dictionary.h"
#include "core/codec/JsonConverter.h"

#include <gtest/gtest.h>

using namespace tarnex;

TEST(Dictionary, KeepsKeyOrderSharesNestedObjectsAndRenames) {
    Dictionary d;
    d.Add("Ruta", "c:\\x");
    d.Add("NombreFichero", "f.xml");
    d.Add("Epigrafe", 1);
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d.Keys(), QVariantList({"Ruta", "NombreFichero", "Epigrafe"}));
    EXPECT_EQ(d.items(), QVariantList({"c:\\x", "f.xml", 1}));

    auto hijo = std::make_shared<Dictionary>();
    // Added while still empty and filled afterwards: the dictionary holds the same object, not a
    // copy.
    d.Add("drs", hijo);
    hijo->Add("ejer", "2023");
    EXPECT_EQ(como_dictionary(d["drs"]).get(), hijo.get());

    // A rename keeps the value and the place: Carpeta stands first, where Ruta was.
    d.Key("Ruta", "Carpeta");
    EXPECT_FALSE(d.Exists("Ruta"));
    EXPECT_EQ(d.Item("Carpeta"), "c:\\x");
    EXPECT_EQ(d.Keys().first(), "Carpeta");

    d.Remove("NombreFichero");
    EXPECT_EQ(d.Keys(), QVariantList({"Carpeta", "Epigrafe", "drs"}));
    EXPECT_EQ(d.Item("Epigrafe"), 1);
    // Item with two arguments replaces the value of a key that exists and appends a key that does
    // not.
    d.Item("Epigrafe", 2);
    d.Item("Nuevo", "x");
    EXPECT_EQ(d.Item("Epigrafe"), 2);
    EXPECT_EQ(d.Keys().last(), "Nuevo");
    d.RemoveAll();
    EXPECT_EQ(d.Count(), 0);
}

TEST(Dictionary, KeyErrors) {
    Dictionary d;
    d.Add("a", 1);
    EXPECT_THROW(d.Add("a", 2), ErrorTarnex);
    EXPECT_THROW(d.Remove("b"), ErrorTarnex);
    EXPECT_THROW(d.Key("b", "c"), ErrorTarnex);
    d.Add("b", 2);
    EXPECT_THROW(d.Key("a", "b"), ErrorTarnex);
    EXPECT_FALSE(d.Exists("A"));
    EXPECT_FALSE(d.Item("zz").isValid());
    EXPECT_EQ(d.Count(), 2);  // reading an absent key adds nothing
    // The comparison mode cannot change once there are keys; the next test sets it while the
    // dictionary is empty.
    EXPECT_THROW(d.CompareMode(1), ErrorTarnex);
}

TEST(Dictionary, TextComparisonIgnoresLetterCase) {
    Dictionary t;
    t.CompareMode(1);
    t.Add("Clave", 1);
    EXPECT_TRUE(t.Exists("CLAVE"));
    EXPECT_THROW(t.Add("clave", 2), ErrorTarnex);
}

namespace {

DictionaryRef ejemplo() {
    auto d = std::make_shared<Dictionary>();
    d->Add("Modelo", "240");
    d->Add("VersionEnvio", 1);
    auto drs = std::make_shared<Dictionary>();
    drs->Add("ejer", "2023");
    d->Add("drs", drs);
    return d;
}

}  // namespace

TEST(Json, CompactAndIndentedForms) {
    EXPECT_EQ(ConvertirJson(objeto(ejemplo())),
              R"({"Modelo":"240","VersionEnvio":1,"drs":{"ejer":"2023"}})");
    EXPECT_EQ(ConvertirJson(objeto(ejemplo()), 2),
              "{\r\n  \"Modelo\": \"240\",\r\n  \"VersionEnvio\": 1,\r\n  \"drs\": {\r\n"
              "    \"ejer\": \"2023\"\r\n  }\r\n}");
    // A text indents by its first character only.
    EXPECT_EQ(ConvertirJson(QVariantList{1, QVariantList{2}}, "\tx"),
              "[\r\n\t1,\r\n\t[\r\n\t\t2\r\n\t]\r\n]");
    EXPECT_EQ(ConvertirJson(objeto(std::make_shared<Dictionary>())), "{}");
    EXPECT_EQ(ConvertirJson(QVariantList{}), "[]");
    // The third argument acts as the starting depth: at depth 1 with an indent of 2, even an empty
    // list breaks the line and closes after 1 x 2 spaces.
    EXPECT_EQ(ConvertirJson(QVariantList{}, 2, 1), "[\r\n  ]");
}

TEST(Json, TextEscaping) {
    const std::pair<QString, QString> casos[] = {
        {"a\r\nb", R"("a\r\nb")"},
        {"a/b", R"("a/b")"},
        {"\"\\", R"("\"\\")"},
        {QString("\b\t\f") + QChar(1) + QChar(0x1F), R"("\b\t\f\u0001\u001F")"},
        {QString::fromUtf8("Piña"), QString::fromUtf8("\"Piña\"")},
        {QString::fromUtf8("Ñandú"), R"("\u00D1and\u00FA")"},
        {QString::fromUtf8("€") + QChar(0x7F), R"("\u20AC\u007F")"},
        {"", R"("")"},
    };
    for (const auto& [texto, json] : casos) EXPECT_EQ(ConvertirJson(texto), json);
}

// An empty QVariant and a null DictionaryRef vanish from an object, so vacio and nada are missing
// from the text; valor_nulo() gets a member written as null. On its own an empty QVariant gives an
// empty text.
TEST(Json, ValueKindsAndUndefinedMembers) {
    auto d = std::make_shared<Dictionary>();
    d->Add("vacio", QVariant());
    d->Add("nada", DictionaryRef());
    d->Add("real", 1234.5);
    d->Add("si", true);
    d->Add("nulo", valor_nulo());
    d->Add("byte", QVariant::fromValue<uchar>(7));
    d->Add("lista", QVariantList{QVariant(), "x", objeto(nullptr)});
    d->Add("\"k", "v");  // keys are written as they are
    EXPECT_EQ(ConvertirJson(objeto(d)),
              R"({"real":1234.5,"si":true,"nulo":null,"byte":7,"lista":[null,"x",null],""k":"v"})");
    EXPECT_EQ(ConvertirJson(QVariant()), "");
    EXPECT_EQ(ConvertirJson(QStringList{"a", "b"}), R"(["a","b"])");
}

TEST(Json, DatesAreWrittenInUtc) {
    const QDateTime utc(QDate(2023, 7, 1), QTime(9, 5, 7, 450), Qt::UTC);
    EXPECT_EQ(ConvertirJson(utc), R"("2023-07-01T09:05:07.000Z")");
    // Local times follow the zone's summer and winter rules.
    const QByteArray tz = qgetenv("TZ");
    // One hour ahead of UTC in winter and two in summer: 12:00 in July becomes 10:00, and 00:30 on
    // 1 January becomes 23:30 of the day before.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(ConvertToIso(QDateTime(QDate(2023, 7, 1), QTime(12, 0))), "2023-07-01T10:00:00.000Z");
    EXPECT_EQ(ConvertToIso(QDateTime(QDate(2024, 1, 1), QTime(0, 30))), "2023-12-31T23:30:00.000Z");
    // qgetenv gives a null array for a variable that was not set, which differs from one set to
    // nothing.
    if (tz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", tz);

    try {
        ConvertToIso(QDateTime());
        ADD_FAILURE();
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), ErrorConversionIso);
        EXPECT_TRUE(e.descripcion().startsWith(
            "ISO 8601 conversion error: 10012 - UTC conversion error: "));
    }
    auto d = std::make_shared<Dictionary>();
    d->Add("f", QDateTime());
    EXPECT_THROW(ConvertirJson(objeto(d)), ErrorTarnex);
    // Inside an array the error is not passed on.
    EXPECT_EQ(ConvertirJson(QVariantList{QDateTime(), 1}), "[null,1]");
}

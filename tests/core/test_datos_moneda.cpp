#include "BaseDatosPrueba.h"
#include "ErroresPrueba.h"
#include "PruebaTarnex.h"
#include "core/data/ErroresDatos.h"
#include "core/data/BaseDatos.h"

#include <limits>

using namespace tarnex;
using namespace tarnex::pruebas;

class DatosMoneda : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = crea_empresa();
        crea_tabla(*bd, "Cobros",
                   {{"Numero", TipoCampo::Largo},
                    {"Importe", TipoCampo::Moneda},
                    {"Tasa", TipoCampo::Doble}},
                   {{"PrimaryKey", {"Numero"}, true}});
    }
    std::shared_ptr<BaseDatos> bd;
};

TEST_F(DatosMoneda, AnAmountIsRoundedToFourDecimalsWhenWrittenAndWhenRead) {
    // Half away from zero on the decimal value, as every amount of the program.
    const struct {
        double dado, guardado;
    } casos[] = {{0.00015, 0.0002}, {-0.00015, -0.0002}, {1.23455, 1.2346}, {0.1, 0.1}, {7, 7}};
    auto rs = bd->OpenRecordset("Cobros", TipoRecordset::Tabla);
    int n = 0;
    for (const auto& c : casos) {
        rs->AddNew();
        rs->fija("Numero", ++n);
        rs->fija("Importe", c.dado);
        EXPECT_EQ(rs->valor("Importe").toDouble(), c.guardado) << c.dado;
        rs->Update();
        EXPECT_EQ(bd->valor_consulta("SELECT Importe FROM Cobros WHERE Numero = ?", {n}).toDouble(),
                  c.guardado)
            << c.dado;
    }
    // Stored with more decimals by a statement: read as an amount, wherever it is read.
    bd->Execute("INSERT INTO Cobros (Numero, Importe, Tasa) VALUES (?, ?, ?)",
                {100, 0.123456, 0.123456});
    EXPECT_EQ(bd->valor_consulta("SELECT Importe FROM Cobros WHERE Numero = 100").toDouble(),
              0.1235);
    EXPECT_EQ(bd->valor_consulta("SELECT Tasa FROM Cobros WHERE Numero = 100").toDouble(),
              0.123456);  // a Double is not an amount
    auto sql = bd->OpenRecordset("SELECT * FROM Cobros WHERE Numero = ?", TipoRecordset::Dinamico,
                                 {100});
    EXPECT_EQ(sql->valor("Importe").toDouble(), 0.1235);
    rs->Seek("=", 100);
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->valor("Importe").toDouble(), 0.1235);
}

TEST_F(DatosMoneda, AnAggregateOfAnAmountColumnReadsAsAnAmount) {
    for (const auto& [n, v] : {std::pair{1, 0.10}, std::pair{2, 0.20}})
        inserta(*bd, "Cobros", {{"Numero", n}, {"Importe", v}, {"Tasa", v}});
    const char* sumas[] = {
        "SELECT SUM(Importe) FROM Cobros",
        "SELECT sum(ALL [Importe]) AS Suma FROM Cobros WHERE Numero > ?",
        "SELECT TOTAL(c.Importe) Suma FROM Cobros c ORDER BY Suma",
        "SELECT SUM(Cobros.\"Importe\") FROM Cobros GROUP BY Numero > 0",
    };
    for (const char* s : sumas) {
        EXPECT_EQ(bd->valor_consulta(s, {0}).toDouble(), 0.3) << s;  // exactly the double 0.3
        auto rs = bd->OpenRecordset(s, TipoRecordset::Dinamico, {0});
        EXPECT_EQ(rs->valor(0).toDouble(), 0.3) << s;
    }
    auto rs = bd->OpenRecordset(
        "SELECT count(*) AS n, AVG(Importe) AS media, MAX(Importe), SUM(Tasa) FROM Cobros");
    EXPECT_EQ(rs->valor("n").toInt(), 2);
    EXPECT_EQ(rs->valor("media").toDouble(), 0.15);
    EXPECT_EQ(rs->valor(2).toDouble(), 0.2);
    // A sum of a column that is not an amount stays as SQLite gives it.
    EXPECT_EQ(rs->valor(3).toDouble(), 0.1 + 0.2);
}

// A value beyond what its field holds is refused, named, before anything is stored: a Single took
// 1e308 and read back a number no single holds, and an amount beyond the Currency range read back
// another amount. Added or edited, the record keeps what it had.
class DatosRangos : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = crea_empresa();
        crea_tabla(*bd, "Medidas",
                   {{"Numero", TipoCampo::Largo},
                    {"Peso", TipoCampo::Simple},
                    {"Importe", TipoCampo::Moneda},
                    {"Cantidad", TipoCampo::Entero}},
                   {{"PrimaryKey", {"Numero"}, true}});
    }
    std::shared_ptr<BaseDatos> bd;
};

TEST_F(DatosRangos, AValueBeyondItsFieldIsRefusedAndNothingIsStored) {
    const double mayor_simple = static_cast<double>(std::numeric_limits<float>::max());
    const struct {
        const char* campo;
        double valor;
        bool cabe;
    } casos[] = {
        {"Peso", mayor_simple, true},          {"Peso", -mayor_simple, true},
        {"Peso", mayor_simple * 2, false},     {"Peso", -1e308, false},
        {"Importe", 922337203685477.0, true},  {"Importe", -922337203685477.0, true},
        {"Importe", 922337203685478.0, false}, {"Importe", -1e16, false},
        {"Cantidad", 32767, true},             {"Cantidad", 32768, false},
    };
    int n = 0;
    for (const auto& c : casos) {
        ++n;
        auto rs = bd->OpenRecordset("Medidas", TipoRecordset::Tabla);
        const long nuevo = numero_error([&] {
            rs->AddNew();
            rs->fija("Numero", n);
            rs->fija(c.campo, c.valor);
            rs->Update();
        });
        if (nuevo != 0) rs->CancelUpdate();
        // An existing record edited to the value keeps its old one when it is refused.
        bd->Execute("INSERT INTO Medidas (Numero, Peso, Importe, Cantidad) VALUES (?, 1, 1, 1)", {n + 1000});
        auto fila = bd->OpenRecordset(QStringLiteral("SELECT * FROM Medidas WHERE Numero = %1").arg(n + 1000),
                                      TipoRecordset::Dinamico);
        const long editado = numero_error([&] {
            fila->Edit();
            fila->fija(c.campo, c.valor);
            fila->Update();
        });
        if (editado != 0) fila->CancelUpdate();
        for (const long e : {nuevo, editado}) {
            if (c.cabe)
                EXPECT_EQ(e, 0) << c.campo << " " << c.valor;
            else
                EXPECT_EQ(e, errores::DesbordamientoCampo) << c.campo << " " << c.valor;
        }
        EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM Medidas WHERE Numero = ?", {n}).toInt(), c.cabe ? 1 : 0)
            << c.campo << " " << c.valor;
        const double guardado =
            bd->valor_consulta(QStringLiteral("SELECT [%1] FROM Medidas WHERE Numero = ?").arg(QLatin1String(c.campo)),
                               {n + 1000})
                .toDouble();
        EXPECT_EQ(guardado, c.cabe ? c.valor : 1.0) << c.campo << " " << c.valor;
    }
}

#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"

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

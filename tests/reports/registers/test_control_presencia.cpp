#include "../PruebaListados.h"
#include "core/codec/ClaveSegura.h"
#include "reports/registers/ControlPresencia.h"

namespace tarnex::pruebas {
namespace {

using namespace informes;

// The slot texts of a panel of n employees, one string per page ("E" an employee).
QStringList paginas(int n) {
    std::vector<std::pair<qint32, QString>> e;
    for (int i = 1; i <= n; ++i) e.emplace_back(i, QStringLiteral("N%1").arg(i));
    const auto h = huecos_control(e);
    QStringList r;
    for (size_t i = 0; i < h.size(); ++i) {
        if (i % kHuecosPagina == 0) r << QString();
        r.last() += h[i].codigo.isEmpty() ? h[i].texto : QStringLiteral("E");
    }
    return r;
}

TEST(HuecosControl, PagesAndNavigation) {
    const QString e12 = QString("E").repeated(12), e13 = QString("E").repeated(13);
    const struct {
        int n;
        QStringList paginas;
    } casos[] = {{0, {}},
                 {2, {"EE"}},
                 {14, {QString("E").repeated(14)}},
                 {15, {e13 + ">", "<EE"}},
                 {26, {e13 + ">", "<" + e13}},
                 {27, {e13 + ">", "<" + e12 + ">", "<EE"}}};
    for (const auto& c : casos) EXPECT_EQ(paginas(c.n), c.paginas) << c.n;
    std::vector<std::pair<qint32, QString>> uno{{7, "Ana"}};
    EXPECT_EQ(huecos_control(uno)[0].texto, "7 - Ana");
    EXPECT_EQ(huecos_control(uno)[0].codigo, "7");
}

class ControlPresencia : public PruebaListados {
protected:
    void SetUp() override {
        PruebaListados::SetUp();
        bd->Execute("INSERT INTO [Empleados] ([Codigo],[Nombre],[Categoria]) VALUES (3,'Ana',?),(4,'Luis','77'),(5,'Eva',NULL)",
                    {cifra_clave("1234", 1000)});
    }
};

TEST_F(ControlPresencia, KeysDigestClearEmptyAndMissing) {
    EXPECT_TRUE(identifica_empleado(*bd, 3, "1234"));
    EXPECT_FALSE(identifica_empleado(*bd, 3, "12345"));
    EXPECT_TRUE(identifica_empleado(*bd, 4, "77"));
    EXPECT_FALSE(identifica_empleado(*bd, 4, "7"));
    EXPECT_TRUE(identifica_empleado(*bd, 5, ""));
    EXPECT_FALSE(identifica_empleado(*bd, 5, "1"));
    EXPECT_FALSE(identifica_empleado(*bd, 99, ""));
}

TEST_F(ControlPresencia, LatestEventDecidesAndDateIsThatOfIdentification) {
    EXPECT_FALSE(esta_dentro(*bd, 3));
    // Identified at 23:59:50 on 05-03, pressed after midnight: still the 5th.
    registra_evento(*bd, "Entrada", 3, QDateTime(QDate(2024, 3, 5), QTime(23, 59, 50)), "it's");
    EXPECT_TRUE(esta_dentro(*bd, 3));
    EXPECT_FALSE(esta_dentro(*bd, 4));
    auto rs = bd->OpenRecordset("SELECT [fecha],[Hora],[Observaciones],[Personal] FROM [ControlPersonal]");
    EXPECT_EQ(rs->valor(0).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(rs->valor(1).toDateTime().time(), QTime(23, 59, 50));
    EXPECT_EQ(rs->valor(2).toString(), "it's");
    // An older date with a higher ID is still the latest.
    registra_evento(*bd, "Salida", 3, QDateTime(QDate(2020, 1, 1), QTime(8, 0)), "");
    EXPECT_FALSE(esta_dentro(*bd, 3));
    EXPECT_EQ(mensaje_registro("Entrada"), "Ha Realizado la Entrada\r\n              Con Exito");
    EXPECT_EQ(mensaje_registro("Salida"), "Ha Realizado la Salida\r\n              Con Exito");
}

TEST_F(ControlPresencia, ExitReasons) {
    agrega_motivo(*bd, "Médico");
    agrega_motivo(*bd, "");
    agrega_motivo(*bd, "Médico");
    EXPECT_EQ(motivos_salida(*bd), QStringList({"1 - Médico", "2 - Médico"}));
    elimina_motivo(*bd, "1 - Médico");
    elimina_motivo(*bd, "nada");
    EXPECT_EQ(motivos_salida(*bd), QStringList({"2 - Médico"}));
}

}  // namespace
}  // namespace tarnex::pruebas

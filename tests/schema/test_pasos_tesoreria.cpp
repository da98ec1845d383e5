// The step that gives a company its cash boxes, job types, incomes and expenses, and the work of
// every payment.

#include "PasosPrueba.h"

namespace tarnex::pruebas {
namespace {

class PasosTesoreria : public PruebaEsquema {};

TEST_F(PasosTesoreria, MissingTablesAreMadeAndEarlierIncomesKeepTheirRows) {
    // An earlier file: incomes keyed `Numero`, without work, box or party; no expenses at all.
    crea_empresa_antigua([](BaseDatos& bd) {
        DefTabla t;
        t.Nombre = "Ingresos";
        t.Campos = {DefCampo("Numero", TipoCampo::Largo), DefCampo("Fecha", TipoCampo::FechaHora),
                    DefCampo("Importe", TipoCampo::Simple), DefCampo("Moneda", TipoCampo::Entero)};
        t.Indices = {DefIndice("ING_NUM", {"Numero"}, true, true)};
        bd.crea_tabla(t);
        bd.Execute("INSERT INTO [Ingresos] (Numero, Fecha, Importe, Moneda) VALUES (4, '2024-03-01', 12.5, 2)");
    });
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_TRUE(claves().contains("TablasTesoreria"));
    EXPECT_TRUE(claves().contains("MaestrosTesoreria"));
    EXPECT_EQ(campos("Cajas"), QStringList({"Codigo", "Nombre", "Ubicacion", "Observaciones"}));
    EXPECT_EQ(campos("Tipos de Trabajos"), QStringList({"Codigo", "Nombre", "Observaciones"}));
    for (const char* t : {"Pagos a Representantes", "Pagos a Empleados"}) EXPECT_TRUE(campos(t).contains("Obra")) << t;
    const QStringList resto = {"Fecha", "Moneda", "Importe", "Obra", "Caja", "Causante", "Descripcion",
                               "Observaciones"};
    EXPECT_EQ(campos("Gastos"), QStringList{"Numero Gasto"} + resto);
    const QStringList ingresos = campos("Ingresos");
    EXPECT_EQ(ingresos.first(), "Numero Ingreso");
    for (const QString& c : resto) EXPECT_TRUE(ingresos.contains(c)) << c.toStdString();
    {
        auto bd = abre();
        EXPECT_EQ(bd->valor_consulta("SELECT Importe FROM [Ingresos] WHERE [Numero Ingreso] = 4").toDouble(), 12.5);
        EXPECT_TRUE(bd->valor_consulta("SELECT Caja FROM [Ingresos] WHERE [Numero Ingreso] = 4").isNull());
        // The key is the first index, which numbering and look-ups seek on.
        EXPECT_EQ(bd->definicion_tabla("Gastos").primer_indice()->Campos, QStringList{"Numero Gasto"});
        // What a new company starts with: the general cash box and payment in cash.
        EXPECT_EQ(bd->valor_consulta("SELECT Nombre FROM [Cajas] WHERE Codigo = 0").toString(), "CAJA GENERAL");
        EXPECT_EQ(bd->valor_consulta("SELECT [Numero Pagos] || '/' || [Dias Pago 1] || '/' || [Porcentaje Pago 1] "
                                     "FROM [Formas de Pago] WHERE Codigo = 0").toString(),
                  "1/0/100.0");
        EXPECT_TRUE(bd->definicion_tabla("Tipos de Trabajos").Indices.size() == 2);
        bd->Close();
    }
    const QStringList antes = campos("Ingresos");
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_EQ(campos("Ingresos"), antes);
    auto bd = abre();
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM [Cajas]").toInt(), 1);
}

}  // namespace
}  // namespace tarnex::pruebas

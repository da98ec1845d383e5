// The state new receipts and payments start in: a template and a company that never chose one
// start them "Pendiente"; a state chosen is kept, and no stored receipt is touched.

#include "PasosPrueba.h"
#include "SqliteDirecta.h"

#include "schema/PlantillaEmpresa.h"

namespace tarnex::pruebas {
namespace {

// Writes real database files through the template writer and the upgrade check, then reads the
// stored values back with SQL, so the tests judge what reached the file.
class EstadoRecibos : public PasosPosteriores {};

TEST_F(EstadoRecibos, ANewTemplateStartsReceiptsPending) {
    escribe_plantillas_si_faltan();
    SqliteDirecta d(ruta("MODELO.MDB"));
    EXPECT_EQ(d.columna("SELECT Estado FROM [Datos Empresa]"), QStringList({"Pendiente"}));
}

TEST_F(EstadoRecibos, OnlyABlankStateIsFilledAndStoredReceiptsStayAsFound) {
    // Each case pairs the state stored before the upgrade with the one expected after it; NULL,
    // empty and spaces-only all count as never chosen.
    const struct {
        QVariant guardado;
        const char* queda;
    } casos[] = {{QVariant(), "Pendiente"}, {QString(""), "Pendiente"}, {QString("  "), "Pendiente"},
                 {QString("Pagado"), "Pagado"}, {QString("Pendiente"), "Pendiente"}};
    int i = 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.guardado.toString().toStdString());
        // The counter rises before use, so the first case gets 01.MDB and no case reuses another's
        // file.
        const QString fichero = QStringLiteral("%1.MDB").arg(++i, 2, 10, QLatin1Char('0'));
        crea_empresa_antigua([&](BaseDatos& bd) {
            bd.Execute("UPDATE [Datos Empresa] SET Estado = ?", {k.guardado});
            bd.Execute("INSERT INTO [Recibos de Clientes] (Numero, Importe, Estado) VALUES (1, 10, ''), (2, 20, NULL)");
        }, fichero);
        ASSERT_TRUE(ComprobarEstructuraBaseDatos());
        EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
        EXPECT_TRUE(claves(fichero).contains("EstadoInicialRecibos"));
        auto bd = abre(fichero);
        EXPECT_EQ(bd->valor_consulta("SELECT Estado FROM [Datos Empresa]").toString(), k.queda);
        // group_concat skips NULLs, so COALESCE names them first: the untouched rows '' and NULL
        // give "|nulo", while filling the first would give "Pendiente|nulo".
        EXPECT_EQ(bd->valor_consulta("SELECT group_concat(e, '|') FROM (SELECT COALESCE(Estado, 'nulo') AS e FROM [Recibos de Clientes] "
                                    "ORDER BY Numero)")
                      .toString(),
                  "|nulo");
    }
}

}  // namespace
}  // namespace tarnex::pruebas

// The upgrade check on a company file whose company record another tool turned into a view or
// gave a trigger: it refuses the file before any step writes into it.

#include "EmpresasManipuladas.h"
#include "EsquemaPrueba.h"
#include "SqliteDirecta.h"

#include "schema/PasoEsquema.h"

namespace tarnex::pruebas {
namespace {

class EmpresaManipulada : public PruebaEsquema {};

TEST_F(EmpresaManipulada, TheUpgradeCheckRefusesACraftedCompanyRecordAndRunsNoStep) {
    int i = 0;
    for (const auto& c : casos_manipulados()) {
        const QString fichero = QStringLiteral("%1.MDB").arg(++i, 2, 10, QLatin1Char('0'));
        crea_empresa_antigua([](BaseDatos& bd) { bd.Execute("INSERT INTO [Clientes] ([Codigo]) VALUES (1)"); },
                             fichero);
        manipula_datos_empresa(ruta(fichero), c.manipulacion);
        msg.limpia();
        {
            Vigia vigia(QString("the upgrade check, ") + c.nombre);
            EXPECT_FALSE(ComprobarEstructuraBaseDatos()) << c.nombre;
        }
        ASSERT_EQ(msg.textos_mostrados().size(), 1) << c.nombre;
        EXPECT_TRUE(msg.textos_mostrados().first().contains(
            QString("Formato de base de datos no reconocido o archivo dañado '%1'").arg(fichero)))
            << msg.textos_mostrados().first().toStdString();
        SqliteDirecta d(ruta(fichero));
        EXPECT_EQ(d.valor("SELECT count(*) FROM [Clientes]").toInt(), 1) << c.nombre;
        EXPECT_EQ(d.valor("SELECT count(*) FROM [Actualizaciones]").toInt(), 0) << c.nombre;
    }
}

}  // namespace
}  // namespace tarnex::pruebas

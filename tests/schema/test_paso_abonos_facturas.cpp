// The rectifying invoices indexed by the invoice they credit: in the template and in an upgraded
// company, the credits of one invoice are read through the index, not by a scan.

#include "PasosPrueba.h"
#include "SqliteDirecta.h"

#include "schema/PlantillaEmpresa.h"

namespace tarnex::pruebas {
namespace {

class AbonosFacturas : public PasosPosteriores {};

TEST_F(AbonosFacturas, TheCreditsOfAnInvoiceAreReadThroughTheirIndex) {
    escribe_plantillas_si_faltan();
    crea_empresa_antigua();
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_TRUE(claves().contains("AbonosFacturas"));
    for (const QString& fichero : {QStringLiteral("MODELO.MDB"), QStringLiteral("01.MDB")}) {
        SCOPED_TRACE(fichero.toStdString());
        bool con_indice = false;
        for (const DefIndice& i : def("Cabecera Facturas Rectificativas de Venta", fichero).Indices)
            con_indice |= i.Nombre == QLatin1String("CFRV_ORI") && i.Campos == QStringList{"facOriginal"};
        EXPECT_TRUE(con_indice);
        SqliteDirecta d(ruta(fichero));
        QStringList plan;
        for (const QVariantList& f : d.filas("EXPLAIN QUERY PLAN SELECT Numero FROM \"Cabecera Facturas Rectificativas de "
                                             "Venta\" WHERE facOriginal = 7"))
            plan << f.value(3).toString();
        EXPECT_TRUE(plan.join(' ').contains("CFRV_ORI")) << plan.join(" | ").toStdString();
    }
}

}  // namespace
}  // namespace tarnex::pruebas

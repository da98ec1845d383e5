// The step that ties client receipts to their invoice, on an old company file.

#include "PasosPrueba.h"

#include "schema/Actualizaciones.h"

namespace tarnex::pruebas {
namespace {

class PasosRecibosFactura : public PruebaEsquema {};

TEST_F(PasosRecibosFactura, ReceiptsGetTheirInvoiceAndPlaceOnce) {
    crea_empresa_antigua([](BaseDatos& bd) {
        bd.Execute("INSERT INTO [Recibos de Clientes] (Numero, Importe) VALUES (7, 12.5)");
    });
    // Makes sure the old file starts without the field; otherwise the checks after the run would
    // pass even if the step did nothing.
    ASSERT_FALSE(campos("Recibos de Clientes").contains("Factura"));
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_TRUE(campos("Recibos de Clientes").contains("Factura"));
    EXPECT_TRUE(campos("Recibos de Clientes").contains("Orden"));
    EXPECT_TRUE(claves().contains("RecibosFactura"));
    {
        auto bd = abre();
        bool indexada = false;
        // Only an index that has Factura as its first field counts, since a look-up by invoice
        // cannot seek on a later one; value(0) gives an empty string for an index without fields.
        for (const DefIndice& i : bd->definicion_tabla("Recibos de Clientes").Indices)
            indexada = indexada || i.Campos.value(0) == "Factura";
        EXPECT_TRUE(indexada);
        EXPECT_DOUBLE_EQ(bd->valor_consulta("SELECT Importe FROM [Recibos de Clientes] WHERE Numero = 7").toDouble(), 12.5);
        bd->Close();
    }
    // Taken after the first run, in column order, so a field added twice or moved by the second
    // run would show.
    const QStringList antes = campos("Recibos de Clientes");
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_EQ(campos("Recibos de Clientes"), antes);
}

}  // namespace
}  // namespace tarnex::pruebas

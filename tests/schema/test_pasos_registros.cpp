// The issued-records step on an old company file, with the steps it stands on.

#include "PasosPrueba.h"

#include "core/data/Recordset.h"
#include "core/data/SelloFila.h"
#include "schema/Actualizaciones.h"

namespace tarnex::pruebas {
namespace {

class PasosRegistros : public PruebaEsquema {};

TEST_F(PasosRegistros, AnOldFileGetsVersionIdsReceiptSealsAndTheYearsSeries) {
    crea_empresa_antigua([](BaseDatos& bd) {
        // The document history as an older program made it: lines by document number only.
        bd.crea_tabla(DefTabla("Historico_Lineas", {DefCampo("Numero", TipoCampo::Largo),
                                                    DefCampo("Linea", TipoCampo::Largo),
                                                    DefCampo("Articulo", TipoCampo::Texto, 13)}));
        bd.Execute("INSERT INTO Historico_Lineas (Numero, Linea, Articulo) VALUES (1, 1, 'A')");
        bd.Execute("INSERT INTO [Recibos de Clientes] (Numero) VALUES (7)");
        // Two receipts, so that a counter giving every row the same number is told apart from one
        // that really counts.
        bd.Execute("INSERT INTO [Recibos de Clientes] (Numero) VALUES (8)");
    });
    ASSERT_FALSE(campos("Recibos de Clientes").contains("hash"));
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    // A step may show its error and still let the chain go on, so the absence of messages is
    // checked apart from the result.
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();

    EXPECT_TRUE(campos("Historico_Lineas").contains("IdCabecera"));
    EXPECT_TRUE(campos("Recibos de Clientes").contains("hash"));
    EXPECT_TRUE(campos("Recibos de Clientes").contains("idLin"));
    EXPECT_TRUE(claves().contains("RegistrosEmitidos"));
    {
        auto bd = abre();
        // The line made before the step must still be there once its table has gained IdCabecera.
        EXPECT_EQ(bd->valor_consulta("SELECT Articulo FROM Historico_Lineas").toString(), "A");
        // The counter numbers the receipts stored already.
        EXPECT_EQ(bd->valor_consulta("SELECT COUNT(DISTINCT idLin) FROM [Recibos de Clientes] "
                                     "WHERE idLin IS NOT NULL").toInt(), 2);
        // The receipts stored already carry the seal of their row.
        auto r = bd->OpenRecordset("SELECT * FROM [Recibos de Clientes] ORDER BY Numero");
        int sellados = 0;
        // The expected seal is computed again from the row as read now, so a sealed value changed
        // after the sealing would break the match.
        for (; !r->Eof(); r->MoveNext(), ++sellados)
            EXPECT_EQ(r->valor("hash").toString(), sello_fila(*r)) << r->valor("Numero").toInt();
        // Without this count an empty table would pass, as the loop would compare nothing.
        EXPECT_EQ(sellados, 2);
        r.reset();
        QStringList series;
        auto rs = bd->OpenRecordset("SELECT SerieE, Documento, Predeterminada FROM SeriesFacturacion ORDER BY SerieE");
        for (; !rs->Eof(); rs->MoveNext())
            series << rs->valor(0).toString() + "|" + rs->valor(1).toString() + "|" +
                          (rs->valor(2).toBool() ? "1" : "0");
        // Ordered by SerieE, so the list compares in a fixed order. F26 and R26 share the document
        // Facturas de Venta, and only F26 is its default.
        EXPECT_EQ(series, QStringList({"F26|Facturas de Venta|1", "FS26|Tickets de Venta|1", "R26|Facturas de Venta|0"}));
        bd->Close();
    }

    // A second run finds every key and changes nothing.
    const QStringList antes_historico = campos("Historico_Lineas");
    const QStringList antes_recibos = campos("Recibos de Clientes");
    const QStringList antes_claves = claves();
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_EQ(campos("Historico_Lineas"), antes_historico);
    EXPECT_EQ(campos("Recibos de Clientes"), antes_recibos);
    EXPECT_EQ(claves(), antes_claves);
    auto bd = abre();
    // Rows added again would not show in the field lists or the keys: series inserted a second
    // time would make this more than 3.
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM SeriesFacturacion").toInt(), 3);
    bd->Close();
}

}  // namespace
}  // namespace tarnex::pruebas

#include "EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "documents/emision/RegistrosEmitidos.h"

#include <QRegularExpression>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

class Emision : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        documento("Facturas de Venta", 1, V{{"Cliente", 1}}, {{"X", 2, 50, 0, 21, 0}});
        documento("Facturas de Venta", 2, V{{"Cliente", 1}}, {{"X", 1, 10, 0, 21, 0}});
        bd().Execute("DELETE FROM [SeriesFacturacion]");
        fila("SeriesFacturacion", {{"SerieE", "A"}, {"Documento", "Facturas de Venta"},
                                   {"Predeterminada", true}});
    }
};

TEST_F(Emision, IssuedNumbersFollowTheSeriesOncePerDocument) {
    EXPECT_FALSE(TieneSerieEmitida(1, "Facturas de Venta"));
    EXPECT_TRUE(AsignarNumeroEmitido(1, "Facturas de Venta"));
    EXPECT_FALSE(AsignarNumeroEmitido(1, "Facturas de Venta"));
    EXPECT_TRUE(AsignarNumeroEmitido(2, "Facturas de Venta"));
    EXPECT_FALSE(AsignarNumeroEmitido(9, "Facturas de Venta"));
    EXPECT_FALSE(AsignarNumeroEmitido(1, "Cosas"));
    EXPECT_TRUE(TieneSerieEmitida(1, "Facturas de Venta"));
    EXPECT_EQ(NumeroFacturaEmitida(1, "Facturas de Venta"), "A - 1");
    EXPECT_EQ(NumeroFacturaEmitida(2, "Facturas de Venta"), "A - 2");
    EXPECT_EQ(NumeroFacturaEmitida(9, "Facturas de Venta"), "");
    EXPECT_EQ(NumeroFacturaEmitida(9, "Facturas de Venta", true), "9");
    // The index refuses a repeated issued number.
    EXPECT_ANY_THROW(bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [NumeroE] = 1 WHERE [Numero] = 2"));
}

TEST_F(Emision, SealsCatchAChangedOrDeletedLine) {
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 1, false), "NO Controlado");
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 1, true), "Emitida");
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 1, false), "Emitida");
    const QString sello = bd().valor_consulta("SELECT [hash] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 1").toString();
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(sello).hasMatch()) << sello.toStdString();
    bd().Execute("UPDATE [Lineas Facturas de Venta] SET [Cantidad] = 3 WHERE [Numero] = 1");
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 1, false), "Modificada");
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 1, true), "Emitida");
    bd().Execute("DELETE FROM [Lineas Facturas de Venta] WHERE [Numero] = 1");
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 1, false), "Modificada");
    EXPECT_EQ(SelloHashDocumento("Pedidos de Clientes", 1, true), "");
}

TEST_F(Emision, HistoryStoresHeaderTotalAndLinesInTheCallersTransaction) {
    estado().UsuarioActual = "ana";
    {
        Transaccion tr(bd());
        GuardarHistoricoDocumento(1, "Facturas de Venta", "Creada");
        GuardarHistoricoDocumento(7, "Facturas de Venta", "Creada");
    }  // rolled back
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Historico_Cabecera]").toInt(), 0);
    GuardarHistoricoDocumento(1, "Facturas de Venta", "Modificacion");
    auto rs = bd().OpenRecordset("SELECT * FROM [Historico_Cabecera]");
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->valor("Accion").toString(), "Modificacion");
    EXPECT_EQ(rs->valor("Usuario").toString(), "ana");
    EXPECT_DOUBLE_EQ(rs->valor("Total").toDouble(), 121);
    EXPECT_EQ(rs->valor("Numero").toInt(), 1);
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Historico_Lineas] WHERE [IdCabecera] = ?",
                                  {rs->valor("ID")}).toInt(), 1);
}

}  // namespace
}  // namespace tarnex::pruebas

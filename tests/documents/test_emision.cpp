#include "EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "schema/PasoSeriesEmitidas.h"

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

// The history copies the columns both tables have as they are at each save: a field added to a
// document's lines and to the history between two saves is copied by the next, and one the
// history loses is left out.
TEST_F(Emision, HistoryFollowsTheFieldsOfItsTablesBetweenSaves) {
    const auto marcas = [&] {
        QStringList r;
        auto rs = bd().OpenRecordset("SELECT * FROM [Historico_Lineas] ORDER BY [ID]");
        const int p = rs->posicion_campo("Marca");
        for (; !rs->Eof(); rs->MoveNext()) r << (p < 0 ? QStringLiteral("-") : rs->valor(p).toString());
        return r;
    };
    GuardarHistoricoDocumento(1, "Facturas de Venta", "Creada");
    bd().Execute("ALTER TABLE [Lineas Facturas de Venta] ADD COLUMN [Marca] TEXT");
    bd().Execute("ALTER TABLE [Historico_Lineas] ADD COLUMN [Marca] TEXT");
    bd().Execute("UPDATE [Lineas Facturas de Venta] SET [Marca] = 'm'");
    GuardarHistoricoDocumento(1, "Facturas de Venta", "Modificacion");
    EXPECT_EQ(marcas(), (QStringList{"", "m"}));
    bd().Execute("ALTER TABLE [Historico_Lineas] DROP COLUMN [Marca]");
    GuardarHistoricoDocumento(2, "Facturas de Venta", "Modificacion");
    EXPECT_EQ(marcas(), (QStringList{"-", "-", "-"}));
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Historico_Cabecera]").toInt(), 3);
}

// A series is issued in date order: a document dated before the last one issued in its series is
// refused with nothing written, naming the date it must reach; the rectifying invoices, which
// draw on the invoices' series, count too. A later series is free of another's dates.
TEST_F(Emision, IssuingFollowsTheDatesOfTheSeries) {
    reloj(QDateTime(QDate(2026, 6, 17), QTime(9, 0)));
    fila("SeriesFacturacion", {{"SerieE", "B"}, {"Documento", "Facturas de Venta"}, {"Predeterminada", false}});
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [Fecha] = ? WHERE [Numero] = 1", {QDate(2026, 6, 19)});
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [Fecha] = ? WHERE [Numero] = 2", {QDate(2026, 6, 17)});
    documento("Facturas Rectificativas de Venta", 1300001, V{{"Cliente", 1}, {"Fecha", QDate(2026, 6, 20)}},
              {{"X", 1, 10, 0, 21, 0}});
    documento("Facturas de Venta", 3, V{{"Cliente", 1}, {"Fecha", QDate(2026, 6, 20)}}, {{"X", 1, 10, 0, 21, 0}});
    documento("Facturas de Venta", 4, V{{"Cliente", 1}, {"Fecha", QDate(2026, 6, 19)}}, {{"X", 1, 10, 0, 21, 0}});

    ASSERT_TRUE(AsignarNumeroEmitido(1, "Facturas de Venta"));
    msg.limpia();
    EXPECT_FALSE(AsignarNumeroEmitido(2, "Facturas de Venta"));
    EXPECT_EQ(msg.ultimo().texto.toStdString(),
              "No se puede emitir el documento con fecha 17/06/2026: la serie A tiene emitido un documento con "
              "fecha 19/06/2026.\nLa fecha del documento debe ser el 19/06/2026 o posterior.");
    EXPECT_FALSE(TieneSerieEmitida(2, "Facturas de Venta"));
    // Another series keeps its own order; the same date as the last one is in order.
    EXPECT_TRUE(AsignarNumeroEmitido(2, "Facturas de Venta", "B"));
    EXPECT_TRUE(AsignarNumeroEmitido(4, "Facturas de Venta"));
    EXPECT_TRUE(AsignarNumeroEmitido(1300001, "Facturas Rectificativas de Venta", "A"));
    // After the rectifying invoice of the 20th, an invoice of the same day still follows.
    EXPECT_TRUE(AsignarNumeroEmitido(3, "Facturas de Venta"));
    EXPECT_EQ(NumeroFacturaEmitida(1, "Facturas de Venta"), "A - 1");
    EXPECT_EQ(NumeroFacturaEmitida(4, "Facturas de Venta"), "A - 2");
    EXPECT_EQ(NumeroFacturaEmitida(1300001, "Facturas Rectificativas de Venta"), "A - 3");
    EXPECT_EQ(NumeroFacturaEmitida(3, "Facturas de Venta"), "A - 4");
    EXPECT_EQ(NumeroFacturaEmitida(2, "Facturas de Venta"), "B - 1");
}

// Headers not issued carry no issued series: any number of them sit beside issued ones, in
// every table that draws issued numbers.
TEST_F(Emision, DraftsSitBesideIssuedDocuments) {
    ASSERT_TRUE(AsignarNumeroEmitido(1, "Facturas de Venta"));
    documento("Facturas Rectificativas de Venta", 1300001, V{{"Cliente", 1}}, {{"X", 1, 10, 0, 21, 0}});
    ASSERT_TRUE(AsignarNumeroEmitido(1300001, "Facturas Rectificativas de Venta", "A"));
    for (int n : {5, 6, 7}) documento("Facturas de Venta", n, V{{"Cliente", 1}}, {{"X", 1, 10, 0, 21, 0}});
    for (int n : {1300002, 1300003}) documento("Facturas Rectificativas de Venta", n, V{{"Cliente", 1}}, {{"X", 1, 10, 0, 21, 0}});
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Cabecera Facturas de Venta] WHERE [SerieE] IS NULL").toInt(), 4);
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Cabecera Facturas Rectificativas de Venta] "
                                  "WHERE [SerieE] IS NULL").toInt(), 2);
    EXPECT_FALSE(TieneSerieEmitida(5, "Facturas de Venta"));
    EXPECT_EQ(NumeroFacturaEmitida(5, "Facturas de Venta"), "");
    EXPECT_TRUE(AsignarNumeroEmitido(5, "Facturas de Venta"));
    EXPECT_EQ(NumeroFacturaEmitida(5, "Facturas de Venta"), "A - 3");
}

// An older company stored '' and 0 on every draft, with those defaults in the table: the upgrade
// step leaves its drafts without a series, keeps every seal and issued number, and then drafts
// and issues go on side by side.
TEST_F(Emision, TheUpgradeMendsDraftsOfAnOlderCompany) {
    const QString t = "Cabecera Facturas de Venta";
    bd().Execute("DELETE FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2");
    bd().borra_indice(t, "SerieNumeroEmitido");
    for (const char* c : {"SerieE", "NumeroE"}) {
        DefCampo d = *bd().definicion_tabla(t).campo(c);
        d.ValorPredeterminado = QString(c) == "SerieE" ? QVariant(QString("")) : QVariant(0);
        bd().modifica_campo(t, c, d);
    }
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [SerieE] = '', [NumeroE] = 0");
    ASSERT_TRUE(AsignarNumeroEmitido(1, "Facturas de Venta"));
    bd().borra_indice(t, "SerieNumeroEmitido");
    bd().crea_indice(t, DefIndice("SerieNumeroEmitido", {"SerieE", "NumeroE"}, false, true));
    documento("Facturas de Venta", 3, V{{"Cliente", 1}}, {{"X", 1, 10, 0, 21, 0}});
    // As the older program left it: the second draft repeats ('', 0).
    EXPECT_ANY_THROW(documento("Facturas de Venta", 4, V{{"Cliente", 1}}, {}));
    {
        Transaccion tr(bd());
        for (int n : {1, 3}) SelloHashDocumento("Facturas de Venta", n, true);
        tr.confirma();
    }
    bd().Execute("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = 'series_Emitidas'");

    ASSERT_EQ(ejecuta_paso(paso_series_emitidas()), ResultadoPaso::Aplicado);
    EXPECT_EQ(bd().valor_consulta("SELECT group_concat(COALESCE([SerieE], '-') || ':' || [NumeroE], ' ') FROM "
                                  "(SELECT * FROM [Cabecera Facturas de Venta] ORDER BY [Numero])").toString(),
              "A:1 -:0");
    for (int n : {1, 3}) EXPECT_EQ(SelloHashDocumento("Facturas de Venta", n, false), "Emitida") << n;
    documento("Facturas de Venta", 4, V{{"Cliente", 1}}, {{"X", 1, 10, 0, 21, 0}});
    documento("Facturas de Venta", 5, V{{"Cliente", 1}}, {{"X", 1, 10, 0, 21, 0}});
    EXPECT_TRUE(bd().valor_consulta("SELECT [NumeroE] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 5").isNull());
    EXPECT_TRUE(AsignarNumeroEmitido(3, "Facturas de Venta"));
    EXPECT_TRUE(AsignarNumeroEmitido(5, "Facturas de Venta"));
    EXPECT_EQ(NumeroFacturaEmitida(5, "Facturas de Venta"), "A - 3");
    EXPECT_ANY_THROW(bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [NumeroE] = 1 WHERE [Numero] = 5"));
    // Run again it finds its key and does nothing.
    EXPECT_EQ(ejecuta_paso(paso_series_emitidas()), ResultadoPaso::YaAplicado);
}

}  // namespace
}  // namespace tarnex::pruebas

#include "../EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/ActualizacionRecibos.h"

#include "core/text/Formato.h"

#include <QDateTime>
#include <functional>
#include <vector>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

struct Recibo {
    qint32 numero;
    int orden;
    const char* estado;
    double importe;
};

struct Caso {
    const char* nombre;
    double total;                      // the invoice's one line, no tax
    std::vector<Recibo> recibos;
    ResultadoRecibos resultado;
    std::vector<double> despues;       // the receipts' amounts afterwards, by number
};

class ActualizacionRecibos : public PruebaDocumentos {
protected:
    void prepara(const Caso& c) {
        documento("Facturas de Venta", 7, V{{"Cliente", 1}}, {{"X", 1, c.total, 0, 0, 0}});
        for (const Recibo& r : c.recibos)
            fila("Recibos de Clientes", {{"Numero", r.numero}, {"Factura", 7}, {"Orden", r.orden},
                                         {"Estado", r.estado}, {"Importe", r.importe},
                                         {"Moneda", 2}});
    }
    std::vector<double> importes() {
        std::vector<double> r;
        auto rs = bd().OpenRecordset("SELECT [Importe] FROM [Recibos de Clientes] ORDER BY [Numero]");
        for (; !rs->Eof(); rs->MoveNext()) r.push_back(rs->valor(0).toDouble());
        return r;
    }
};

TEST_F(ActualizacionRecibos, TheDifferenceGoesToThePendingReceiptsOnly) {
    const Caso casos[] = {
        // The remainder of the rounding lands on the last receipt (highest Orden), so the dues
        // add up to the total.
        {"three pending", 100,
         {{1, 1, "Pendiente", 30}, {2, 3, "Pendiente", 30}, {3, 2, "Pendiente", 30}},
         ResultadoRecibos::Actualizados, {33.33, 33.34, 33.33}},
        {"collected stays", 100,
         {{1, 1, "Cobrado", 50}, {2, 2, "Pendiente", 40}},
         ResultadoRecibos::Actualizados, {50, 50}},
        {"lower total", 60,
         {{1, 1, "Pendiente", 50}, {2, 2, "pendiente", 40}},
         ResultadoRecibos::Actualizados, {35, 25}},
        {"in line already", 90,
         {{1, 1, "Pendiente", 45}, {2, 2, "Pendiente", 45}},
         ResultadoRecibos::SinDiferencia, {45, 45}},
        {"none pending", 100,
         {{1, 1, "Cobrado", 90}},
         ResultadoRecibos::NoActualizados, {90}},
        {"one would fall below 0", 10,
         {{1, 1, "Pendiente", 50}, {2, 2, "Pendiente", 10}},
         ResultadoRecibos::NoActualizados, {50, 10}},
        {"no receipts", 100, {}, ResultadoRecibos::SinRecibos, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd().Execute("DELETE FROM [Recibos de Clientes]");
        bd().Execute("DELETE FROM [Lineas Facturas de Venta]");
        bd().Execute("DELETE FROM [Cabecera Facturas de Venta]");
        prepara(c);
        msg.limpia();
        EXPECT_EQ(ActualizarRecibos(7, "Facturas de Venta"), c.resultado);
        const std::vector<double> despues = importes();
        ASSERT_EQ(despues.size(), c.despues.size());
        for (std::size_t i = 0; i < despues.size(); ++i) EXPECT_NEAR(despues[i], c.despues[i], 1e-9) << i;
        if (c.resultado == ResultadoRecibos::NoActualizados)
            EXPECT_EQ(msg.textos_mostrados(), QStringList{"no se ha podido actualizar los recibos "});
        else
            EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    }
}

// A receipt changed outside the program refuses the spread, naming it, and nothing is written: its
// seal keeps telling so. Sealed again (reviewed), the spread goes through and reseals both.
TEST_F(ActualizacionRecibos, AnAlteredReceiptRefusesTheSpreadAndSealedOnesAreResealed) {
    prepara({"", 100, {{1, 1, "Pendiente", 40}, {2, 2, "Pendiente", 40}}, {}, {}});
    SelloHashDocumento("Recibos de Clientes", 1, true);
    SelloHashDocumento("Recibos de Clientes", 2, true);
    bd().Execute("UPDATE [Recibos de Clientes] SET [Vencimiento] = '2026-01-01' WHERE [Numero] = 2");
    try {
        ActualizarRecibos(7, "Facturas de Venta");
        ADD_FAILURE() << "spread";
    } catch (const RecibosAlterados& e) {
        EXPECT_TRUE(e.texto().contains("- Recibo 2 (40,00): modificado fuera del programa")) << e.texto().toStdString();
    }
    EXPECT_EQ(importes(), (std::vector<double>{40, 40}));
    EXPECT_EQ(SelloHashDocumento("Recibos de Clientes", 1, false), "Emitida");
    EXPECT_EQ(SelloHashDocumento("Recibos de Clientes", 2, false), "Modificada");

    SelloHashDocumento("Recibos de Clientes", 2, true);
    EXPECT_EQ(ActualizarRecibos(7, "Facturas de Venta"), ResultadoRecibos::Actualizados);
    EXPECT_EQ(importes(), (std::vector<double>{50, 50}));
    for (int n : {1, 2}) EXPECT_EQ(SelloHashDocumento("Recibos de Clientes", n, false), "Emitida") << n;
}

// A pending receipt a bank file carried (and the bank did not return) keeps what the bank was
// asked for: the spread is refused, naming it, until the user accepts; then the difference goes to
// the other pending receipts, or to a receipt of its own.
struct CasoBanco {
    const char* nombre;
    double total;
    std::vector<Recibo> recibos;
    std::vector<qint32> en_banco;
    bool devuelto;                  // the bank returned them: the spread goes on with no word
    ResultadoRecibos resultado;
    std::vector<double> despues;    // by number, a new receipt last
    const char* consecuencia;
};

TEST_F(ActualizacionRecibos, AReceiptTheBankHoldsKeepsWhatTheBankWasAskedFor) {
    const CasoBanco casos[] = {
        {"the difference in a receipt of its own", 148.23, {{1, 1, "Pendiente", 124.03}}, {1}, false,
         ResultadoRecibos::Actualizados, {124.03, 24.20}, "la diferencia de 24,20 con el total del documento va en un recibo nuevo"},
        {"to the other pending one", 100, {{1, 1, "Pendiente", 40}, {2, 2, "Pendiente", 40}}, {1}, false,
         ResultadoRecibos::Actualizados, {40, 60}, "pasa a los demás recibos pendientes (2)"},
        // Lowered by more than an equal share of the smaller one holds: the later ones take what
        // they hold, one left at 0,00 goes, and the receipts add up to the total.
        {"lowered past an equal share", 70, {{1, 1, "Pendiente", 40}, {2, 2, "Pendiente", 50}, {3, 3, "Pendiente", 10}},
         {1}, false, ResultadoRecibos::Actualizados, {40, 30}, "pasa a los demás recibos pendientes (2, 3)"},
        // Lowered past all the others hold: they go, and the user is told what the bank charges over.
        {"lowered past the others", 30, {{1, 1, "Pendiente", 40}, {2, 2, "Pendiente", 20}}, {1}, false,
         ResultadoRecibos::Actualizados, {40}, "el banco cobrará 10,00 de más, que habrá que devolver al cliente"},
        {"a lower total cannot come off it", 100, {{1, 1, "Pendiente", 120}}, {1}, false,
         ResultadoRecibos::NoActualizados, {120}, "no se puede quitar de ellos"},
        {"returned by the bank", 100, {{1, 1, "Pendiente", 80}}, {1}, true, ResultadoRecibos::Actualizados, {100}, ""},
    };
    for (const CasoBanco& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"Recibos de Clientes", "Recibos Remesados", "Lineas Facturas de Venta", "Cabecera Facturas de Venta"})
            bd().Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        prepara({"", c.total, c.recibos, {}, {}});
        for (const Recibo& r : c.recibos) SelloHashDocumento("Recibos de Clientes", r.numero, true);
        for (qint32 n : c.en_banco)
            fila("Recibos Remesados", {{"Recibo", n}, {"Importe", c.recibos[std::size_t(n - 1)].importe}, {"Formato", "SEPA"},
                                       {"Fichero", "/remesas/junio.xml"}, {"Fecha", QDateTime(QDate(2024, 6, 5), QTime(10, 0))},
                                       {"Devuelto", c.devuelto}});
        std::vector<double> antes;
        for (const Recibo& r : c.recibos) antes.push_back(r.importe);
        if (!c.devuelto) {
            try {
                reparte_diferencia_recibos(7, "Facturas de Venta");
                ADD_FAILURE() << "changed with no word";
            } catch (const RecibosEnBanco& r) {
                EXPECT_TRUE(r.texto().contains(QStringLiteral("- Recibo 1 (%1): fichero SEPA «junio.xml» del 05/06/2024")
                                                   .arg(formatea(c.recibos[0].importe, formato::Euros))))
                    << r.texto().toStdString();
                EXPECT_TRUE(r.texto().contains(QString::fromUtf8(c.consecuencia))) << r.texto().toStdString();
                ASSERT_EQ(r.recibos().size(), 1u);
                EXPECT_EQ(importes(), antes);
                AceptaRecibosEnBanco acepta(r.recibos());
                EXPECT_EQ(reparte_diferencia_recibos(7, "Facturas de Venta"), c.resultado);
            }
        } else {
            EXPECT_EQ(reparte_diferencia_recibos(7, "Facturas de Venta"), c.resultado);
        }
        const std::vector<double> despues = importes();
        ASSERT_EQ(despues.size(), c.despues.size());
        for (std::size_t i = 0; i < despues.size(); ++i) EXPECT_NEAR(despues[i], c.despues[i], 1e-9) << i;
        if (despues.size() > c.recibos.size()) {
            const qint32 nuevo = bd().valor_consulta("SELECT MAX([Numero]) FROM [Recibos de Clientes]").toInt();
            auto rs = bd().OpenRecordset(QStringLiteral("SELECT [Factura], [Estado], [Orden] FROM [Recibos de Clientes] WHERE [Numero] = %1").arg(nuevo));
            EXPECT_EQ(rs->valor(0).toInt(), 7);
            EXPECT_EQ(rs->valor(1).toString(), "Pendiente");
            EXPECT_EQ(rs->valor(2).toInt(), 2);
            EXPECT_EQ(SelloHashDocumento("Recibos de Clientes", nuevo, false), "Emitida");
        }
    }
}

// Deleted with its invoice, deleted alone or given another amount: a receipt the bank holds is
// refused with what the bank was asked for until the user accepts; its state changes freely.
TEST_F(ActualizacionRecibos, AReceiptTheBankHoldsIsNotDeletedOrChangedWithNoWord) {
    prepara_servicio();
    const auto prepara_banco = [&] {
        for (const char* t : {"Recibos de Clientes", "Recibos Remesados", "Lineas Facturas de Venta", "Cabecera Facturas de Venta"})
            bd().Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        prepara({"", 100, {{1, 1, "Pendiente", 100}}, {}, {}});
        SelloHashDocumento("Recibos de Clientes", 1, true);
        fila("Recibos Remesados", {{"Recibo", 1}, {"Importe", 100.0}, {"Formato", "CSB 19"}, {"Fichero", "/d/CSB19_80"},
                                   {"Fecha", QDateTime(QDate(2024, 6, 5), QTime(10, 0))}, {"Devuelto", false}});
    };
    const ClaseDocumento& facturas = ServicioDocumentos::clase("Facturas de Venta");
    const std::vector<std::pair<const char*, std::function<void()>>> escrituras{
        {"the invoice with its receipts", [&] { ServicioDocumentos::elimina(bd(), facturas, 7, true); }},
        {"the receipt", [&] { elimina_vencimiento(bd(), "Recibos de Clientes", 1); }},
        {"its amount", [&] { cambia_vencimientos(bd(), "Recibos de Clientes", {1}, {{"Importe", 90.0}}); }},
    };
    for (const auto& [que, escribe] : escrituras) {
        SCOPED_TRACE(que);
        prepara_banco();
        std::vector<ReciboEnBanco> en_banco;
        try {
            escribe();
            ADD_FAILURE() << "written with no word";
        } catch (const RecibosEnBanco& r) {
            EXPECT_TRUE(r.texto().contains("- Recibo 1 (100,00): fichero CSB 19 «CSB19_80» del 05/06/2024")) << r.texto().toStdString();
            en_banco = r.recibos();
        }
        EXPECT_EQ(importes(), std::vector<double>{100});
        EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 1);
        AceptaRecibosEnBanco acepta(en_banco);
        escribe();
        EXPECT_NE(importes(), std::vector<double>{100});
    }
    // What is not its amount is not the bank's.
    prepara_banco();
    cambia_vencimientos(bd(), "Recibos de Clientes", {1}, {{"Observaciones", QStringLiteral("llamar")}});
    // Kept when the invoice goes: nothing of it is deleted.
    EXPECT_EQ(ServicioDocumentos::elimina(bd(), facturas, 7, false).estado, ResultadoDocumento::Estado::Hecho);
    EXPECT_EQ(importes(), std::vector<double>{100});
}

TEST_F(ActualizacionRecibos, AnotherKindIsAnError) {
    EXPECT_THROW(reparte_diferencia_recibos(7, "Pedidos de Clientes"), ErrorTarnex);
}

}  // namespace
}  // namespace tarnex::pruebas

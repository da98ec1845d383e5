#include "../EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/ventas/ActualizacionRecibos.h"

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

TEST_F(ActualizacionRecibos, AnotherKindIsAnError) {
    EXPECT_THROW(reparte_diferencia_recibos(7, "Pedidos de Clientes"), ErrorTarnex);
}

}  // namespace
}  // namespace tarnex::pruebas

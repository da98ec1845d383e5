// An invoice cancelled while a SEPA file held its receipt, the bank returning the receipt since:
// the receipt reads pending again, but nothing is owed of a cancelled invoice. Neither of the new
// year's carries takes it: the copy of the company that keeps the pending items («Sí» to its
// question) and the import of the pending items («Comenzar») leave it out of the new company and
// out of the old company's marks, and carry the live invoice's receipt returned with it.

#include "PruebaRemesasCliente.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modRutinasAPI.h"
#include "core/platform/TraspasosEmpresaNueva.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "exchange/importaciones/ImportacionDatos.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "users/GuardaEmpresa.h"

#include <QUrl>
#include <ostream>
#include <string>

namespace tarnex::pruebas {
namespace {

constexpr qint32 Anulada = 2400001;  // its receipt 1, 121,00
constexpr qint32 Viva = 2400002;     // its receipt 2, 40,00

struct Agencia {
    const char* nombre;
    int motivo;
};
void PrintTo(const Agencia& a, std::ostream* os) { *os << a.nombre; }

class AnulacionEmpresaNueva : public PruebaRemesasCliente, public ::testing::WithParamInterface<Agencia> {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        remesadora_del_dia();
        for (const qint32 f : {Anulada, Viva})
            inserta(QStringLiteral("Cabecera Facturas de Venta"),
                    {{"Numero", f}, {"Fecha", QDate(2024, 6, 1)}, {"Cliente", 45}, {"Moneda", 2}, {"Anulada", "0"},
                     {"SerieE", "F24"}, {"NumeroE", f - 2400000}});
        recibo(1, 121);
        recibo(2, 40);
        EscrituraSellada(Recibos, 2, [&] {
            base_datos_empresa().Execute("UPDATE [Recibos de Clientes] SET [Factura] = ? WHERE [Numero] = 2", {Viva});
        });
        // Both go to the bank; the invoice of receipt 1 is cancelled meanwhile, and the bank
        // returns them both.
        procesa_remesa(remesa({1, 2}), "junio.xml", {Respuesta::Aceptar, Respuesta::No});
        emision.reset();
        ASSERT_EQ(lleva_sin_validar("junio.xml"), QStringList({"1", "2"})) << dicho().toStdString();
        const QString texto = ServicioDocumentos::anula(base_datos_empresa(),
                                                        ServicioDocumentos::clase(documentos::FacturasVenta), Anulada,
                                                        GetParam().motivo);
        ASSERT_TRUE(texto.contains("el banco cobrará igualmente")) << texto.toStdString();
        cambia_estado_recibos({1, 2}, QStringLiteral("Pendiente"));
        ASSERT_EQ(base_datos_empresa()
                      .valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Estado] = 'Pendiente'")
                      .toInt(),
                  2);
        msg.limpia();
    }
    // The receipts of the open company: "number:amount:invoice".
    QString recibos() {
        return base_datos_empresa()
            .valor_consulta("SELECT group_concat(t, ' ') FROM (SELECT [Numero] || ':' || [Importe] || ':' || [Factura] AS t "
                            "FROM [Recibos de Clientes] ORDER BY [Numero])")
            .toString();
    }
    // Whether the old company refuses the receipt as carried.
    bool llevado(qint32 recibo) {
        auto vieja = BaseDatos::abre(ruta("01.MDB"));
        return !texto_traspasados(*vieja, Recibos, {recibo}).isEmpty();
    }
};

TEST_P(AnulacionEmpresaNueva, LaCopiaDelNuevoAnoNoSeLlevaElReciboDeLaFacturaAnulada) {
    empresa_nueva(true);
    EXPECT_EQ(recibos(), "1:40.0:2400002");
    EXPECT_FALSE(llevado(1));
    EXPECT_TRUE(llevado(2));
}

TEST_P(AnulacionEmpresaNueva, ComenzarNoTraeElReciboDeLaFacturaAnulada) {
    empresa_nueva(false);
    ASSERT_EQ(recibos(), QString());
    msg.responde(Respuesta::Si);
    ASSERT_TRUE(traspasa_pendientes(QStringLiteral("01.MDB"), QStringLiteral("Comenzar"))) << dicho().toStdString();
    EXPECT_EQ(recibos(), "2:40.0:2400002");
    EXPECT_FALSE(llevado(1));
    EXPECT_TRUE(llevado(2));
}

INSTANTIATE_TEST_SUITE_P(Agencias, AnulacionEmpresaNueva,
                         ::testing::Values(Agencia{"TicketBAI", AnuladaTbai}, Agencia{"VeriFactu", AnuladaVerifactu}),
                         [](const ::testing::TestParamInfo<Agencia>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace tarnex::pruebas

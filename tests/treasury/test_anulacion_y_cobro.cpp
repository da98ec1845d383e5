// An invoice cancelled at its agency at one workstation while another collects it at the counter,
// in both agencies' cancellations. The other workstation is a real program. This one holds the
// cancellation inside its transaction: the collection waits for the file and, once the
// cancellation landed, is refused naming it, nothing saved. This one holds the collection: the
// cancellation waits, then finds the receipt paid and says it is owed back, leaving it paid.

#include "PruebaTesoreria.h"
#include "ProgramaExterno.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "treasury/recibos/frmRecibosPagos.h"

#include <QProcess>

namespace tarnex::pruebas {
namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");
constexpr qint32 Factura = 2400009;

struct Agencia {
    const char* nombre;
    int motivo;
    const char* dicho;  // how the refusal names the cancellation
};

class AnulacionYCobro : public PruebaTesoreria, public ::testing::WithParamInterface<Agencia> {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        decimales_e_impuestos();
        inserta_cliente(45, QStringLiteral("CLIENTE UNO SA"));
        // Invoice 24/00009 of 151,25 with no receipt.
        Documento d(ServicioDocumentos::clase(documentos::FacturasVenta));
        d.numero = Factura;
        d.fecha = QDate(2024, 6, 5);
        d.tercero = 45;
        LineaDocumento l;
        l.descripcion = QStringLiteral("Revisión");
        l.cantidad = 1;
        l.precio = 125;
        l.iva = 21;
        d.lineas.push_back(l);
        ASSERT_TRUE(ServicioDocumentos::guarda(base_datos_empresa(), d, true).ok());
    }
    void TearDown() override {
        ServicioDocumentos::fija_pausa_prueba({});
        PruebaTesoreria::TearDown();
    }
    // The other program, started now, until its write waits for the file this one holds.
    void arranca(QProcess& hijo, const QStringList& modo) {
        hijo.start(TARNEX_COBRO_OTRO_PUESTO, QStringList{carpeta(), QStringLiteral("01.MDB")} + modo);
        ASSERT_TRUE(lee_hasta(hijo, {"esperando"}));
    }
    int recibos() {
        return base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = ?", {Factura}).toInt();
    }
    bool anulada() {
        return ServicioDocumentos::anulada(base_datos_empresa(), ServicioDocumentos::clase(documentos::FacturasVenta), Factura);
    }
};

TEST_P(AnulacionYCobro, ElCobroQueEsperaALaAnulacionSeRechaza) {
    const Agencia a = GetParam();
    QProcess hijo;
    // Held at the end of the cancellation's transaction, the invoice marked and its dues settled.
    ServicioDocumentos::fija_pausa_prueba([&](const QString& punto) {
        if (punto == QLatin1String("anula")) arranca(hijo, {"nuevo", "1", QString::number(Factura), "151,25"});
    });
    (void)ServicioDocumentos::anula(base_datos_empresa(), ServicioDocumentos::clase(documentos::FacturasVenta), Factura,
                                    a.motivo);
    ServicioDocumentos::fija_pausa_prueba({});
    if (HasFatalFailure()) return;
    const QString salida = termina(hijo);
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 0"));
    EXPECT_TRUE(salida.contains(QStringLiteral("No se ha guardado el recibo: La Factura de Venta nº 24/00009 está anulada%1")
                                    .arg(QString::fromUtf8(a.dicho))));
    EXPECT_EQ(recibos(), 0);
    EXPECT_TRUE(anulada());
}

TEST_P(AnulacionYCobro, LaAnulacionQueEsperaAlCobroDiceQueSeDebeDevolver) {
    const Agencia a = GetParam();
    BaseDatos& bd = base_datos_empresa();
    QProcess hijo;
    {
        Transaccion t(bd);
        guarda_vencimiento(bd, Recibos,
                           {{"Numero", 1}, {"Factura", Factura}, {"Cliente", 45}, {"Importe", 151.25}, {"Estado", "Pagado"},
                            {"Vencimiento", hoy()}, {"Moneda", 2}},
                           true);
        arranca(hijo, {"anula", QString::number(Factura), QString::number(a.motivo)});
        if (HasFatalFailure()) return;
        t.confirma();
    }
    const QString salida = termina(hijo);
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_TRUE(salida.contains("El cliente ya pagó 151,25 de la factura: se le debe devolver."));
    EXPECT_TRUE(anulada());
    EXPECT_EQ(bd.valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = ? AND [Estado] = 'Pagado'",
                                {Factura})
                  .toInt(),
              1)
        << "what was paid stays paid";
}

INSTANTIATE_TEST_SUITE_P(Agencias, AnulacionYCobro,
                         ::testing::Values(Agencia{"TicketBAI", AnuladaTbai, " en TicketBAI"},
                                           Agencia{"VeriFactu", AnuladaVerifactu, " en VERI*FACTU"}),
                         [](const ::testing::TestParamInfo<Agencia>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace tarnex::pruebas

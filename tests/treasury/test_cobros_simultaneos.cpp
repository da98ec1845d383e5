// Two workstations collecting the same money: this one holds its write (a CSB 19 disk of the
// receipt, the receipt marked paid, the invoice collected at the counter) inside its transaction
// while a second program shows the receipt in its receipts window and saves the collection. The
// second save waits for the file; once this one's write lands it finds what was done and refuses,
// naming it.

#include "EntradasRemesa.h"
#include "PruebaTesoreria.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "treasury/remesas/RecibosRemesados.h"

#include <QDir>
#include <QProcess>

#include <functional>
#include <ostream>

namespace tarnex::pruebas {
namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");
constexpr qint32 Factura = 2400009;

enum class Primero { Disco, Pagado, Cobro };
struct Caso {
    const char* nombre;
    Primero primero;      // what this workstation holds
    QStringList segundo;  // what the second one collects (cobro_otro_puesto's mode and numbers)
    const char* dicho;    // what the second one is told
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class CobrosSimultaneos : public PruebaTesoreria, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        // Receipt 1 of 10,00, pending and sealed; invoice 24/00009 of 151,25 with no receipt.
        recibos_sellados(1);
        EstadoPrograma& e = estado();
        e.DecCantidades = 2;
        e.DecDescuento = 2;
        e.DecSumasDocumento = 2;
        e.TiposIVA = {21, 10, 4, 0, 0};
        e.TiposRE = {5.2, 1.4, 0.5, 0, 0};
        inserta_cliente(45, QStringLiteral("CLIENTE UNO SA"));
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
        QDir(carpeta()).mkpath(QStringLiteral("banco"));
    }

    // The second program, started now, until its save waits for the file this one holds.
    void arranca(QProcess& hijo, const QStringList& cobro) {
        hijo.start(TARNEX_COBRO_OTRO_PUESTO, QStringList{carpeta(), QStringLiteral("01.MDB")} + cobro);
        for (;;) {
            ASSERT_TRUE(hijo.canReadLine() || hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
            const QByteArray l = hijo.readLine().trimmed();
            if (l == "esperando") return;
            ASSERT_FALSE(l.startsWith("fin")) << "ended without waiting: " << l.toStdString();
        }
    }
};

TEST_P(CobrosSimultaneos, ElCobroDelOtroPuestoEsperaYSeRechazaNombrandoLoHecho) {
    const Caso c = GetParam();
    BaseDatos& bd = base_datos_empresa();
    QProcess hijo;
    const auto mientras = [&] { arranca(hijo, c.segundo); };
    switch (c.primero) {
        case Primero::Disco:
            // Held with the disk written and its receipt recorded, not committed.
            pon_gancho_entrega([&](const QString& punto) {
                if (punto == QLatin1String("temporal")) mientras();
            });
            genera_disco_csb19(entrada_csb19_remesa(ruta("banco"), 1, 1), {"2100", "0418", "45", "0200051332"}, ahora());
            pon_gancho_entrega({});
            break;
        case Primero::Pagado: {
            Transaccion t(bd);
            cambia_vencimientos(bd, Recibos, {1}, {{QStringLiteral("Estado"), QStringLiteral("Pagado")}});
            mientras();
            t.confirma();
            break;
        }
        case Primero::Cobro: {
            Transaccion t(bd);
            guarda_vencimiento(bd, Recibos,
                               {{"Numero", 2}, {"Factura", Factura}, {"Cliente", 45}, {"Importe", 151.25},
                                {"Estado", "Pagado"}, {"Vencimiento", hoy()}, {"Moneda", 2}},
                               true);
            mientras();
            t.confirma();
            break;
        }
    }
    if (HasFatalFailure()) return;
    ASSERT_TRUE(hijo.waitForFinished(120000));
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 0"));
    EXPECT_TRUE(salida.contains(QString::fromUtf8(c.dicho)));

    // What the first workstation did stands, and nothing of the second's.
    const QVariantMap uno = fila(Recibos, "Numero", 1);
    EXPECT_EQ(uno.value("Estado").toString(), c.primero == Primero::Pagado ? "Pagado" : "Pendiente");
    EXPECT_EQ(SelloHashDocumento(Recibos, 1, false), "Emitida");
    EXPECT_EQ(recibos_ya_remesados({1}).size(), c.primero == Primero::Disco ? 1u : 0u);
    EXPECT_EQ(bd.valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = ?", {Factura}).toInt(),
              c.primero == Primero::Cobro ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Parejas, CobrosSimultaneos,
    ::testing::Values(
        Caso{"DiscoCsb19", Primero::Disco, {"pagado", "1"},
             "Otro puesto ha llevado este recibo al banco mientras estaba en pantalla: | - Recibo 1 (10,00): fichero "
             "CSB 19 «CSB19_80» del 05/06/2024 | El banco se lo cargará al cliente: no se ha marcado «Pagado»."},
        Caso{"CobradoEnOtraVentana", Primero::Pagado, {"pagado", "1"},
             "Otro puesto ha cambiado este recibo mientras estaba en pantalla: ahora está «Pagado»."},
        Caso{"FacturaCobradaEnCaja", Primero::Cobro, {"nuevo", "3", QString::number(Factura), "151,25"},
             "No se ha guardado el recibo: los recibos de la Factura de Venta nº 24/00009 sumarían 302,50 y su total "
             "es 151,25. | Ya tiene estos: | - Recibo 2 (151,25): «Pagado»"}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace tarnex::pruebas

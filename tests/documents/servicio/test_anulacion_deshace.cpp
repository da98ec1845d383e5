// An invoice issued by mistake is cancelled at its agency and issued again, as a firm corrects one.
// The cancellation gives back what the invoice did to the rest of the firm, as deleting it would,
// and keeps its record: the goods and the serial number come back into stock, the delivery note
// it billed is pending again for its window and for bulk invoicing, its order (and the deposit it
// took from it) is free to be converted or served again, and what the note was paid leaves the
// invoice, so that the money reaches the invoice issued again once. When TicketBAI refuses the
// cancellation, the invoice counts again and takes back what it gave, unless another document
// took it meanwhile: that stays with the other, and is named. At two workstations the refusal's
// reading of the note runs inside its own write, overlapping another's conversion of it.

#include "../EmpresaDocumentos.h"
#include "../PuestoAlbaranes.h"

#include "ProgramaExterno.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/ventas/FacturacionAlbaranes.h"
#include "documents/ventas/ServirPedidos.h"

#include <QProcess>
#include <cmath>
#include <ostream>
#include <string>

namespace tarnex::pruebas {
namespace {

constexpr qint32 Nota = 2600001;
constexpr qint32 Pedido = 2600002;
constexpr qint32 Anulada = 2600010;   // the invoice issued by mistake
constexpr qint32 Nueva = 2600020;     // the invoice issued again
constexpr qint32 Otra = 2600030;      // another workstation's

struct Agencia {
    const char* nombre;
    int motivo;
};
void PrintTo(const Agencia& a, std::ostream* os) { *os << a.nombre; }
const auto Agencias = ::testing::Values(Agencia{"TicketBAI", AnuladaTbai}, Agencia{"VeriFactu", AnuladaVerifactu});
std::string nombre_agencia(const ::testing::TestParamInfo<Agencia>& i) { return i.param.nombre; }

// The document's currency, and what its note or order was paid on account in it.
struct Moneda {
    const char* nombre;
    int moneda;
    double entrega;
};
void PrintTo(const Moneda& m, std::ostream* os) { *os << m.nombre; }

class AnulacionDeshace : public PruebaDosPuestos {
protected:
    void SetUp() override {
        PruebaDosPuestos::SetUp();
        ServicioDocumentos::fija_pausa_prueba({});
        // Article S is kept by serial number: SN1 is the one in the shop.
        fila("Articulos", {{"Referencia", "S"}, {"Descripcion", "Artículo con número de serie"}, {"Stock", 1.0}});
        fila("Articulos por Numeros de Serie", {{"Articulo", "S"}, {"Linea", 1}, {"Numero Serie", "SN1"}});
    }
    void TearDown() override {
        ServicioDocumentos::fija_pausa_prueba({});
        PruebaDosPuestos::TearDown();
    }

    const ClaseDocumento& facturas() { return ServicioDocumentos::clase(documentos::FacturasVenta); }

    LineaDocumento linea(const QString& articulo, double cantidad, double precio, const QString& serie = {}) {
        LineaDocumento l;
        l.articulo = articulo;
        l.descripcion = articulo;
        l.cantidad = cantidad;
        l.precio = precio;
        l.iva = 21;
        l.numero_serie = serie;
        return l;
    }
    // A document of client 7 saved as its window saves it (stock moved, dues planned), in `moneda`
    // with `entrega` paid on account.
    void guarda(const QString& tipo, qint32 numero, const std::vector<LineaDocumento>& lineas, int moneda = 2,
                double entrega = 0) {
        Documento d(ServicioDocumentos::clase(tipo));
        d.numero = numero;
        d.fecha = QDate(2026, 6, 15);
        d.tercero = 7;
        d.forma_pago = 2;
        d.moneda = moneda;
        d.entrega_cuenta = entrega;
        d.lineas = lineas;
        const ResultadoDocumento r = ServicioDocumentos::guarda(bd(), d, true);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
    }
    void emite(qint32 numero) {
        const ResultadoDocumento r = ServicioDocumentos::emite(bd(), facturas(), numero);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
    }
    QString anula(qint32 numero, int motivo) { return ServicioDocumentos::anula(bd(), facturas(), numero, motivo); }

    double stock(const QString& articulo) {
        return bd().valor_consulta("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = ?", {articulo}).toDouble();
    }
    int series(const QString& numero) {
        return bd().valor_consulta("SELECT COUNT(*) FROM [Articulos por Numeros de Serie] WHERE [Articulo] = 'S' AND "
                                   "[Numero Serie] = ?",
                                   {numero})
            .toInt();
    }
    // The note's invoiced mark: empty while it is pending.
    QString marca_nota(qint32 nota = Nota) {
        auto rs = bd().OpenRecordset("SELECT COALESCE([Facturado], 0), COALESCE([Documento], '') FROM [Cabecera Albaranes de "
                                     "Venta] WHERE [Numero] = ?",
                                     TipoRecordset::Dinamico, {nota});
        if (rs->Eof()) return QStringLiteral("(no existe)");
        return rs->valor(0).toBool() ? rs->valor(1).toString() : QString();
    }
    bool pendiente_en_facturacion(qint32 nota = Nota) {
        for (const AlbaranPendiente& a : albaranes_pendientes(7, true))
            if (a.numero == nota) return true;
        return false;
    }
    // What the receipts of an invoice in that state add up to, in cents.
    qint64 recibos(qint32 factura, const QString& estado) {
        return std::llround(bd().valor_consulta("SELECT COALESCE(SUM([Importe]), 0) FROM [Recibos de Clientes] WHERE "
                                                "[Factura] = ? AND [Estado] = ? AND COALESCE([Rectificativa], 0) = 0",
                                                {factura, estado})
                                .toDouble() *
                            100);
    }
    double entrega_pedido() {
        return bd().valor_consulta("SELECT [EntregaCuenta] FROM [Cabecera Pedidos de Clientes] WHERE [Numero] = ?", {Pedido})
            .toDouble();
    }
    ResultadoDocumento convierte_pedido(qint32 numero) {
        return ServicioDocumentos::convierte(bd(), ServicioDocumentos::clase(documentos::PedidosClientes), Pedido, facturas(),
                                             numero);
    }
};

class AnulacionPorAgencia : public AnulacionDeshace, public ::testing::WithParamInterface<Agencia> {};

// Sold by mistake and sold again: the goods and the serial number went out once. Without the
// cancellation's give-back the second sale would take two units of A for one, and S would read
// -1 with SN1 gone twice.
TEST_P(AnulacionPorAgencia, ElStockYElNumeroDeSerieVuelvenYLaFacturaNuevaLosTomaUnaVez) {
    guarda(documentos::FacturasVenta, Anulada, {linea("A", 2, 10), linea("S", 1, 300, "SN1")});
    emite(Anulada);
    ASSERT_EQ(stock("A"), 8);
    ASSERT_EQ(stock("S"), 0);
    ASSERT_EQ(series("SN1"), 0);
    (void)anula(Anulada, GetParam().motivo);
    EXPECT_TRUE(ServicioDocumentos::anulada(bd(), facturas(), Anulada));
    EXPECT_EQ(stock("A"), 10);
    EXPECT_EQ(stock("S"), 1);
    EXPECT_EQ(series("SN1"), 1);
    // Cancelled again (the agency asked a second time): nothing comes back twice.
    (void)anula(Anulada, GetParam().motivo);
    EXPECT_EQ(stock("A"), 10);
    EXPECT_EQ(series("SN1"), 1);
    guarda(documentos::FacturasVenta, Nueva, {linea("A", 2, 10), linea("S", 1, 300, "SN1")});
    emite(Nueva);
    EXPECT_EQ(stock("A"), 8);
    EXPECT_EQ(stock("S"), 0);
    EXPECT_EQ(series("SN1"), 0);
    // The record stays, as issued.
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE [Numero] = ?", {Anulada}).toInt(), 2);
}

// The note billed by the cancelled invoice is pending again, whichever way the firm invoices it
// next: the note's window, «Facturar un cliente», «Facturación General». Its goods stay out: the
// note holds them.
TEST_P(AnulacionPorAgencia, ElAlbaranFacturadoVuelveAEstarPendienteParaCadaCaminoQueLoFactura) {
    qint32 i = 0;
    for (const char* camino : {"convierte", "cliente", "general"}) {
        SCOPED_TRACE(camino);
        ++i;
        const qint32 nota = Nota + 1000 * i, anulada = Anulada + 1000 * i, nueva = Nueva + 1000 * i;
        guarda(documentos::AlbaranesVenta, nota, {linea("A", 1, 100)});
        const double en_almacen = stock("A");
        ASSERT_TRUE(factura_albaran({"convierte", nota, anulada}, {})) << msg.textos_mostrados().join(" / ").toStdString();
        emite(anulada);
        ASSERT_TRUE(ServicioDocumentos::marca_nombra(marca_nota(nota), facturas(), anulada));
        ASSERT_FALSE(pendiente_en_facturacion(nota));
        const QString dicho = anula(anulada, GetParam().motivo);
        const QString libre = QStringLiteral("El albarán nº %1 vuelve a estar pendiente de facturar.").arg(documento_visto(nota));
        EXPECT_TRUE(dicho.contains(libre)) << dicho.toStdString();
        EXPECT_EQ(marca_nota(nota), QString());
        EXPECT_TRUE(pendiente_en_facturacion(nota));
        EXPECT_EQ(stock("A"), en_almacen);
        msg.limpia();
        EXPECT_TRUE(factura_albaran({camino, nota, nueva}, {})) << msg.textos_mostrados().join(" / ").toStdString();
        EXPECT_TRUE(ServicioDocumentos::marca_nombra(marca_nota(nota), facturas(), nueva)) << marca_nota(nota).toStdString();
        EXPECT_EQ(stock("A"), en_almacen);
    }
}

// The order converted into the cancelled invoice can be converted again, and served again; the
// deposit it gave goes back to it and reaches the invoice issued again once.
TEST_P(AnulacionPorAgencia, ElPedidoYSuEntregaVuelvenParaConvertirseOServirseOtraVez) {
    documento(documentos::PedidosClientes, Pedido,
              {{"Fecha", QDate(2026, 6, 1)}, {"Cliente", 7}, {"Forma de Pago", 2}, {"EntregaCuenta", 50.0}},
              {{"A", 2, 50, 0, 21}});
    ResultadoDocumento r = convierte_pedido(Anulada);
    ASSERT_TRUE(r.ok()) << r.texto.toStdString();
    emite(Anulada);
    ASSERT_EQ(entrega_pedido(), 0);
    ASSERT_EQ(recibos(Anulada, "Pagado"), 5000);
    const QString dicho = anula(Anulada, GetParam().motivo);
    EXPECT_FALSE(dicho.contains("se le debe devolver")) << "the deposit went back to the order: " << dicho.toStdString();
    EXPECT_EQ(entrega_pedido(), 50);
    EXPECT_EQ(recibos(Anulada, "Pagado"), 0);
    // Served again: all of it is pending.
    const PedidoServir servir = CargaPedido(Pedido);
    ASSERT_EQ(servir.lineas.size(), 1U);
    EXPECT_EQ(servir.lineas[0].pendiente(), 2);
    r = convierte_pedido(Nueva);
    ASSERT_TRUE(r.ok()) << r.texto.toStdString();
    EXPECT_EQ(recibos(Nueva, "Pagado"), 5000);
    EXPECT_EQ(entrega_pedido(), 0);
    EXPECT_EQ(bd().valor_consulta("SELECT COALESCE(SUM([Importe]), 0) FROM [Recibos de Clientes] WHERE [Estado] = 'Pagado'")
                  .toDouble(),
              50)
        << "the deposit is paid once";
}

// The agent's commission of the cancelled invoice: what was still to pay the agent goes (and so
// never reaches the new year's company), what was paid is told as owed back; the work report it
// billed is free again and billed by the invoice issued again, once: a third document that takes
// it is refused. Refused by the agency, the cancellation gives the invoice back its receipts, its
// agent's payment and its report, unless another document bills the report by then: that one
// keeps it, named.
TEST_P(AnulacionPorAgencia, LaComisionSeQuitaYElParteSeFacturaOtraVezUnaSolaVez) {
    fila("Partes de Trabajo", {{"Numero Parte", 31}, {"Descripcion", "Revisión de la caldera"}, {"Horas", 2.0},
                               {"Precio", 30.0}});
    const auto con_parte = [&](qint32 numero) {
        Documento d(facturas());
        d.numero = numero;
        d.fecha = QDate(2026, 6, 15);
        d.tercero = 7;
        d.forma_pago = 2;
        d.moneda = 2;
        LineaDocumento l = linea(QString(), 2, 30);
        l.descripcion = QStringLiteral("Parte: 31 - Revisión de la caldera");
        d.lineas = {l};
        d.partes = {31};
        return ServicioDocumentos::guarda(bd(), d, true);
    };
    const auto parte = [&] {
        return bd().valor_consulta("SELECT COALESCE([Documento], '') FROM [Partes de Trabajo] WHERE [Numero Parte] = 31")
            .toString();
    };
    const auto pagos = [&](const char* estado) {
        return std::llround(bd().valor_consulta("SELECT COALESCE(SUM([Importe]), 0) FROM [Pagos a Representantes] WHERE "
                                                "[Factura] = ? AND [Estado] = ?",
                                                {Anulada, estado})
                                .toDouble() *
                            100);
    };
    ResultadoDocumento r = con_parte(Anulada);
    ASSERT_TRUE(r.ok()) << r.texto.toStdString();
    emite(Anulada);
    const QString suya = parte();
    ASSERT_TRUE(suya.endsWith("nº 00010")) << suya.toStdString();
    fila("Pagos a Representantes", {{"Numero Pago", 1}, {"Factura", Anulada}, {"Orden", 1}, {"Representante", 1},
                                    {"Vencimiento", QDate(2026, 7, 15)}, {"Estado", "Pendiente"}, {"Importe", 5.0},
                                    {"Moneda", 2}});
    fila("Pagos a Representantes", {{"Numero Pago", 2}, {"Factura", Anulada}, {"Orden", 2}, {"Representante", 1},
                                    {"Vencimiento", QDate(2026, 6, 15)}, {"Estado", "Pagado"}, {"Importe", 3.0},
                                    {"Moneda", 2}});
    const qint64 recibido = recibos(Anulada, "Pendiente");
    ASSERT_GT(recibido, 0);

    QString dicho = anula(Anulada, GetParam().motivo);
    EXPECT_TRUE(dicho.contains("Sus pagos pendientes al representante (5,00) se han quitado")) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains("Ya se pagó al representante 3,00 de comisión")) << dicho.toStdString();
    EXPECT_EQ(pagos("Pendiente"), 0);
    EXPECT_EQ(pagos("Pagado"), 300);
    EXPECT_EQ(parte(), QString());
    EXPECT_EQ(recibos(Anulada, "Pendiente"), 0);

    EXPECT_EQ(ServicioDocumentos::anulacion_rechazada(bd(), facturas(), Anulada), QString());
    EXPECT_EQ(pagos("Pendiente"), 500) << "the agent is owed the commission of an invoice that counts";
    EXPECT_EQ(recibos(Anulada, "Pendiente"), recibido);
    EXPECT_EQ(parte(), suya);

    (void)anula(Anulada, GetParam().motivo);
    ASSERT_EQ(parte(), QString());
    r = con_parte(Nueva);
    ASSERT_TRUE(r.ok()) << r.texto.toStdString();
    const QString nueva = parte();
    EXPECT_TRUE(nueva.endsWith("nº 00020")) << nueva.toStdString();
    r = con_parte(Otra);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.texto.contains("El parte de trabajo nº 31 ya lo factura otro documento (" + nueva + ")"))
        << r.texto.toStdString();
    EXPECT_EQ(parte(), nueva);

    dicho = ServicioDocumentos::anulacion_rechazada(bd(), facturas(), Anulada);
    EXPECT_TRUE(dicho.contains("El parte de trabajo nº 31 ya lo factura otro documento (" + nueva + ")")) << dicho.toStdString();
    EXPECT_EQ(parte(), nueva) << "never billed twice";

    // A payment an older version left to a cancelled invoice is owed by nobody: no reader, nor
    // the new year's carry, takes it.
    (void)anula(Anulada, GetParam().motivo);
    fila("Pagos a Representantes", {{"Numero Pago", 3}, {"Factura", Anulada}, {"Orden", 3}, {"Representante", 1},
                                    {"Vencimiento", QDate(2026, 7, 15)}, {"Estado", "Pendiente"}, {"Importe", 5.0},
                                    {"Moneda", 2}});
    EXPECT_EQ(vencimientos_no_vigentes(bd(), "Pagos a Representantes", {2, 3}), (std::set<qint32>{3}));
}

INSTANTIATE_TEST_SUITE_P(Agencias, AnulacionPorAgencia, Agencias, nombre_agencia);

// An invoice of 10 units corrected in chains: a rectifying invoice by differences takes its own
// units back, one by substitution restates the invoice (what it credits replaces what the
// corrections before it credited), so each write, edit, deletion, cancellation or refused
// cancellation moves only what it changes of what the invoice keeps. The stock always reads
// what the invoice comes to after its corrections.
TEST_F(AnulacionDeshace, LasSustitucionesEncadenadasMuevenSoloLoQueCambian) {
    enum class Paso { Nueva, Edita, Anula, Repone, Borra };
    struct Accion {
        Paso paso;
        int abono;        // which credit of the chain (0, 1, 2...)
        double cantidad;  // the units it credits
        bool sustitucion;
    };
    struct Caso {
        const char* nombre;
        std::vector<Accion> acciones;
        double queda;  // the units the invoice keeps at the end
    };
    const auto nueva = [](double c, bool s) { return Accion{Paso::Nueva, 0, c, s}; };
    const std::vector<Caso> casos = {
        {"a 7", {nueva(3, true)}, 7},
        {"a 7 y a 8", {nueva(3, true), nueva(2, true)}, 8},
        {"dos diferencias", {nueva(3, false), nueva(2, false)}, 5},
        {"a 7 y una diferencia", {nueva(3, true), nueva(1, false)}, 6},
        {"una diferencia y a 8", {nueva(1, false), nueva(2, true)}, 8},
        {"a 7, a 8, a 6", {nueva(3, true), nueva(2, true), nueva(4, true)}, 6},
        {"a 7 y a 8, la última anulada", {nueva(3, true), nueva(2, true), {Paso::Anula, 1, 0, false}}, 7},
        {"a 7 y a 8, la primera anulada", {nueva(3, true), nueva(2, true), {Paso::Anula, 0, 0, false}}, 8},
        {"a 7 y a 8, la última anulada y la anulación rechazada",
         {nueva(3, true), nueva(2, true), {Paso::Anula, 1, 0, false}, {Paso::Repone, 1, 0, false}},
         8},
        {"a 7 y a 8, la última borrada", {nueva(3, true), nueva(2, true), {Paso::Borra, 1, 0, false}}, 7},
        {"a 7 y a 8, la primera cambiada a 6", {nueva(3, true), nueva(2, true), {Paso::Edita, 0, 4, true}}, 8},
        {"a 7 y a 8, la última cambiada a 6", {nueva(3, true), nueva(2, true), {Paso::Edita, 1, 4, true}}, 6},
        {"una diferencia cambiada a sustitución", {nueva(3, false), nueva(2, true), {Paso::Edita, 0, 3, true}}, 8},
        {"a 7 cambiada a diferencia", {nueva(3, true), nueva(2, false), {Paso::Edita, 0, 3, false}}, 5},
    };
    const ClaseDocumento& abonos = ServicioDocumentos::clase(documentos::RectificativasVenta);
    qint32 factura = Anulada;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        factura += 100;
        fila("Articulos", {{"Referencia", QString::number(factura)}, {"Descripcion", "Tuerca"}, {"Stock", 100.0}});
        const QString articulo = QString::number(factura);
        guarda(documentos::FacturasVenta, factura, {linea(articulo, 10, 10)});
        emite(factura);
        ASSERT_EQ(stock(articulo), 90);
        std::vector<qint32> hechos;
        const auto escribe = [&](qint32 numero, double cantidad, bool sustitucion, bool nuevo) {
            Documento d(abonos);
            d.numero = numero;
            d.fecha = QDate(2026, 6, 15);
            d.tercero = 7;
            d.forma_pago = 2;
            d.moneda = 2;
            d.rectificada = factura;
            d.tipo_rectificacion = sustitucion ? QStringLiteral("S") : QStringLiteral("I");
            d.lineas = {linea(articulo, cantidad, 10)};
            return ServicioDocumentos::guarda(bd(), d, nuevo);
        };
        for (const Accion& a : c.acciones) {
            ResultadoDocumento r;
            switch (a.paso) {
                case Paso::Nueva:
                    hechos.push_back(factura + 1 + static_cast<qint32>(hechos.size()));
                    r = escribe(hechos.back(), a.cantidad, a.sustitucion, true);
                    break;
                case Paso::Edita: r = escribe(hechos.at(a.abono), a.cantidad, a.sustitucion, false); break;
                case Paso::Anula: (void)ServicioDocumentos::anula(bd(), abonos, hechos.at(a.abono), AnuladaVerifactu); break;
                case Paso::Repone: (void)ServicioDocumentos::anulacion_rechazada(bd(), abonos, hechos.at(a.abono)); break;
                case Paso::Borra: r = ServicioDocumentos::elimina(bd(), abonos, hechos.at(a.abono)); break;
            }
            ASSERT_TRUE(r.ok()) << r.texto.toStdString();
        }
        EXPECT_EQ(stock(articulo), 100 - c.queda);
    }
}

class AnulacionEnMoneda : public AnulacionDeshace, public ::testing::WithParamInterface<Moneda> {};

// What the note was paid on account reached the invoice as a «Pagado» receipt: cancelled, the
// invoice gives it up with the note (it is not owed back to the client, who paid the note), and
// the invoice issued again takes it once, in euros and in pesetas.
TEST_P(AnulacionEnMoneda, LoPagadoDelAlbaranLlegaUnaVezALaFacturaNueva) {
    const Moneda m = GetParam();
    estado().RelacionMonedas = 166.386;
    guarda(documentos::AlbaranesVenta, Nota, {linea("A", 1, m.moneda == 1 ? 16000 : 100)}, m.moneda, m.entrega);
    ASSERT_TRUE(factura_albaran({"convierte", Nota, Anulada}, {})) << msg.textos_mostrados().join(" / ").toStdString();
    emite(Anulada);
    const qint64 pagado = recibos(Anulada, "Pagado");
    ASSERT_EQ(pagado, std::llround(m.entrega * 100));
    const QString dicho = anula(Anulada, AnuladaVerifactu);
    EXPECT_FALSE(dicho.contains("se le debe devolver")) << dicho.toStdString();
    EXPECT_EQ(recibos(Anulada, "Pagado"), 0);
    ASSERT_TRUE(factura_albaran({"convierte", Nota, Nueva}, {})) << msg.textos_mostrados().join(" / ").toStdString();
    EXPECT_EQ(recibos(Nueva, "Pagado"), pagado);
    EXPECT_EQ(recibos(Anulada, "Pagado") + recibos(Nueva, "Pagado"), pagado);
}

INSTANTIATE_TEST_SUITE_P(Monedas, AnulacionEnMoneda,
                         ::testing::Values(Moneda{"Euros", 2, 40}, Moneda{"Pesetas", 1, 6000}),
                         [](const ::testing::TestParamInfo<Moneda>& i) { return std::string(i.param.nombre); });

// TicketBAI refused the cancellation: the invoice counts again and takes back its goods, its note,
// its order's deposit and the note's payment, as they were.
TEST_F(AnulacionDeshace, RechazadaLaAnulacionLaFacturaVuelveATomarLoQueDevolvio) {
    guarda(documentos::AlbaranesVenta, Nota, {linea("A", 1, 100)}, 2, 30);
    ASSERT_TRUE(factura_albaran({"convierte", Nota, Anulada}, {})) << msg.textos_mostrados().join(" / ").toStdString();
    emite(Anulada);
    documento(documentos::PedidosClientes, Pedido,
              {{"Fecha", QDate(2026, 6, 1)}, {"Cliente", 7}, {"Forma de Pago", 2}, {"EntregaCuenta", 50.0}},
              {{"A", 1, 300, 0, 21}});
    ASSERT_TRUE(convierte_pedido(Nueva).ok());
    emite(Nueva);
    const QString nota = marca_nota();
    const double a = stock("A"), s = stock("S");
    const qint64 pagado_nota = recibos(Anulada, "Pagado"), pagado_pedido = recibos(Nueva, "Pagado");
    const qint64 pendiente = recibos(Anulada, "Pendiente") + recibos(Nueva, "Pendiente");
    for (const qint32 f : {Anulada, Nueva}) (void)anula(f, AnuladaTbai);
    ASSERT_EQ(marca_nota(), QString());
    ASSERT_EQ(entrega_pedido(), 50);
    for (const qint32 f : {Anulada, Nueva})
        EXPECT_EQ(ServicioDocumentos::anulacion_rechazada(bd(), facturas(), f), QString());
    EXPECT_FALSE(ServicioDocumentos::anulada(bd(), facturas(), Anulada));
    EXPECT_FALSE(ServicioDocumentos::anulada(bd(), facturas(), Nueva));
    EXPECT_TRUE(ServicioDocumentos::marca_nombra(marca_nota(), facturas(), Anulada)) << nota.toStdString();
    EXPECT_FALSE(pendiente_en_facturacion());
    EXPECT_EQ(stock("A"), a);
    EXPECT_EQ(stock("S"), s);
    EXPECT_EQ(entrega_pedido(), 0);
    EXPECT_EQ(recibos(Anulada, "Pagado"), pagado_nota);
    EXPECT_EQ(recibos(Nueva, "Pagado"), pagado_pedido);
    EXPECT_EQ(recibos(Anulada, "Pendiente") + recibos(Nueva, "Pendiente"), pendiente);
    EXPECT_FALSE(convierte_pedido(Otra).ok()) << "the order is taken again";
}

// Refused after another document took the note and the order's deposit: they stay with it (the
// note is never billed twice, the deposit never paid twice), the invoice counts again without
// them, and the user is told what to correct.
TEST_F(AnulacionDeshace, RechazadaLaAnulacionLoQueTomoOtroDocumentoSeQuedaEnElYSeNombra) {
    guarda(documentos::AlbaranesVenta, Nota, {linea("A", 1, 100)});
    ASSERT_TRUE(factura_albaran({"convierte", Nota, Anulada}, {}));
    emite(Anulada);
    (void)anula(Anulada, AnuladaTbai);
    ASSERT_TRUE(factura_albaran({"general", Nota, Otra}, {})) << msg.textos_mostrados().join(" / ").toStdString();
    const QString dicho = ServicioDocumentos::anulacion_rechazada(bd(), facturas(), Anulada);
    EXPECT_FALSE(ServicioDocumentos::anulada(bd(), facturas(), Anulada));
    EXPECT_TRUE(ServicioDocumentos::marca_nombra(marca_nota(), facturas(), Otra)) << marca_nota().toStdString();
    EXPECT_TRUE(dicho.contains("vuelve a contar")) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains("El albarán nº 26/00001 lo ha facturado mientras tanto otro documento (" + marca_nota() + ")"))
        << dicho.toStdString();

    documento(documentos::PedidosClientes, Pedido,
              {{"Fecha", QDate(2026, 6, 1)}, {"Cliente", 7}, {"Forma de Pago", 2}, {"EntregaCuenta", 50.0}},
              {{"A", 1, 50, 0, 21}});
    ASSERT_TRUE(convierte_pedido(Nueva).ok());
    emite(Nueva);
    (void)anula(Nueva, AnuladaTbai);
    ASSERT_TRUE(convierte_pedido(Otra + 1).ok());
    const QString pedido = ServicioDocumentos::anulacion_rechazada(bd(), facturas(), Nueva);
    EXPECT_EQ(entrega_pedido(), 0);
    EXPECT_EQ(recibos(Nueva, "Pagado"), 0) << "the deposit is paid once, in the other invoice";
    EXPECT_EQ(recibos(Otra + 1, "Pagado"), 5000);
    EXPECT_TRUE(pedido.contains("La entrega a cuenta de 50,00 que tomó del pedido de clientes nº 26/00002 ya no está allí"))
        << pedido.toStdString();
    EXPECT_TRUE(pedido.contains("El pedido de cliente nº 26/00002 se ha servido mientras tanto en Facturas de Venta nº 26/00031"))
        << pedido.toStdString();
}

// Two workstations: the refusal brings the invoice back while another workstation converts the
// note the cancellation freed. Each reads the note inside its own write, once the file is held:
// whichever commits first bills the note, and the other does not bill it again.
class RechazoYConversion : public AnulacionDeshace {
protected:
    void SetUp() override {
        AnulacionDeshace::SetUp();
        guarda(documentos::AlbaranesVenta, Nota, {linea("A", 1, 100)});
        ASSERT_TRUE(factura_albaran({"convierte", Nota, Anulada}, {}));
        emite(Anulada);
        (void)anula(Anulada, AnuladaTbai);
        ASSERT_EQ(marca_nota(), QString());
    }
    void TearDown() override {
        fija_aviso_espera_bloqueo({});
        AnulacionDeshace::TearDown();
    }
};

TEST_F(RechazoYConversion, LaConversionQueLlegaAntesSeQuedaConElAlbaran) {
    QProcess hijo;
    hijo.start(TARNEX_ALBARAN_EN_PAUSA,
               {carpeta(), "01.MDB", "convierte", QString::number(Nota), QString::number(Otra), "convierte"});
    ASSERT_TRUE(lee_hasta(hijo, {"parado"}));
    // Held inside its conversion, the note billed and not committed: the refusal waits for the file.
    bool soltado = false;
    fija_aviso_espera_bloqueo([&] {
        if (std::exchange(soltado, true)) return;
        hijo.write("sigue\n");
        hijo.waitForBytesWritten(60000);
    });
    const QString dicho = ServicioDocumentos::anulacion_rechazada(bd(), facturas(), Anulada);
    fija_aviso_espera_bloqueo({});
    const QString salida = termina(hijo);
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(soltado) << "the refusal never waited for the other's write";
    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_TRUE(marca_nota().endsWith(QString::number(Otra))) << marca_nota().toStdString();
    EXPECT_TRUE(dicho.contains("El albarán nº 26/00001 lo ha facturado mientras tanto")) << dicho.toStdString();
    EXPECT_FALSE(ServicioDocumentos::anulada(bd(), facturas(), Anulada));
}

TEST_F(RechazoYConversion, LaConversionQueLlegaDespuesSeRechazaConElAlbaran) {
    QProcess hijo;
    // Held inside the refusal's write, the note taken again and not committed: the other
    // workstation's window finds it pending, and its conversion waits for the file.
    ServicioDocumentos::fija_pausa_prueba([&](const QString& punto) {
        if (punto != QLatin1String("repone")) return;
        hijo.start(TARNEX_ALBARAN_EN_PAUSA,
                   {carpeta(), "01.MDB", "convierte", QString::number(Nota), QString::number(Otra), "-"});
        ASSERT_TRUE(lee_hasta(hijo, {"esperando"}));
    });
    const QString dicho = ServicioDocumentos::anulacion_rechazada(bd(), facturas(), Anulada);
    ServicioDocumentos::fija_pausa_prueba({});
    if (HasFatalFailure()) return;
    const QString salida = termina(hijo);
    SCOPED_TRACE(salida.toStdString());
    EXPECT_EQ(dicho, QString());
    EXPECT_TRUE(salida.contains("fin 0"));
    EXPECT_TRUE(salida.contains("El albarán nº 26/00001 ya lo ha facturado otro puesto")) << salida.toStdString();
    EXPECT_TRUE(ServicioDocumentos::marca_nombra(marca_nota(), facturas(), Anulada)) << marca_nota().toStdString();
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?", {Otra}).toInt(), 0);
}

}  // namespace
}  // namespace tarnex::pruebas

// Documents made from others carry the others' money to the cent: an invoice made from delivery
// notes or orders (in bulk, one per article, converted, served) and a supplier invoice registered
// from purchase notes. What the sources were paid reaches the new documents as paid, and the bank
// file asks only for the rest; one invoice per article comes to what its notes came to, in its
// own currency and at their discounts; a supplier invoice carries its notes' charges. Each
// figure is read back from the stored rows and from a SEPA file, against the totals engine's
// breakdown of the sources.

#include "Corpus.h"
#include "EmpresaCuadre.h"
#include "Lectores.h"

#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "SqliteDirecta.h"
#include "app/RegistroPrograma.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/CodigosBancarios.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/compras/RecepcionPedidos.h"
#include "documents/compras/RegistroAlbaranesCompra.h"
#include "documents/servicio/CobrosDocumento.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/EscritorVentas.h"
#include "documents/ventas/FacturacionAlbaranes.h"
#include "documents/ventas/GestionAlbaranes.h"
#include "documents/ventas/ServirPedidos.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"

#include <QFile>
#include <cmath>
#include <functional>
#include <tuple>

namespace tarnex::pruebas::cuadre {
namespace {

constexpr qint32 Cliente = 50;
constexpr qint32 Proveedor = 70;

struct LineaNota {
    const char* articulo;
    double cantidad, precio, iva;
};

qint64 centimos(double v) { return std::llround(v * 100); }

class CuadreOrigenes : public EmpresaCuadre {
protected:
    void SetUp() override {
        EmpresaCuadre::SetUp();
        if (HasFatalFailure()) return;
        EstadoPrograma& e = estado();
        e.EstadoInicialRecibos = QStringLiteral("Pendiente");
        e.CajaRecibos = 1;
        prepara_empresa(bd());
        // A client whose receipts the bank debits, and a supplier.
        bd().Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], [NIF], [Domicilio], "
                                    "[Codigo Postal], [Poblacion], [Provincia], [PaisAlfa2], [Forma de Pago], [IBAN], "
                                    "[Entidad], [Sucursal], [DC], [Cuenta]) VALUES (?, 'CLIENTE CINCUENTA SL', "
                                    "'B00000042', 'Calle Uno 1', 8001, 'Barcelona', 'Barcelona', 'ES', 2, 'ES70', "
                                    "'0049', '1500', '01', '0512345678')"),
                     {Cliente});
        bd().Execute(QStringLiteral("INSERT INTO [Proveedores] ([Codigo], [Razon Social], [Forma de Pago]) "
                                    "VALUES (?, 'SUMINISTROS SETENTA SL', 1)"),
                     {Proveedor});
        for (const char* a : {"A", "B", "C"})
            bd().Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion]) VALUES (?, ?)"),
                         {QString::fromLatin1(a), QStringLiteral("Artículo %1").arg(QString::fromLatin1(a))});
    }

    // A sales document with its lines, straight into its tables (`tipo` the stem).
    void documento(const QString& tipo, qint32 numero, const QVariantMap& cabecera, const std::vector<LineaNota>& lineas) {
        QStringList campos{QStringLiteral("[Numero]"), QStringLiteral("[Fecha]")};
        QVariantList valores{numero, QDate(2026, 6, 1)};
        for (auto it = cabecera.begin(); it != cabecera.end(); ++it) {
            campos << QStringLiteral("[%1]").arg(it.key());
            valores << it.value();
        }
        QStringList marcas;
        for (int i = 0; i < campos.size(); ++i) marcas << QStringLiteral("?");
        bd().Execute(QStringLiteral("INSERT INTO [Cabecera %1] (%2) VALUES (%3)")
                         .arg(tipo, campos.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                     valores);
        int n = 0;
        for (const LineaNota& l : lineas)
            bd().Execute(QStringLiteral("INSERT INTO [Lineas %1] ([Numero], [Linea], [Articulo], [Descripcion], "
                                        "[Cantidad], [Precio], [Descuento], [IVA], [RE]) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0)")
                             .arg(tipo),
                         {numero, ++n, QString::fromLatin1(l.articulo),
                          QStringLiteral("Artículo %1").arg(QString::fromLatin1(l.articulo)), l.cantidad, l.precio, l.iva});
    }
    void albaran(qint32 numero, QVariantMap cabecera, const std::vector<LineaNota>& lineas) {
        cabecera.insert(QStringLiteral("Cliente"), Cliente);
        cabecera.insert(QStringLiteral("Facturado"), false);
        if (!cabecera.contains(QStringLiteral("Moneda"))) cabecera.insert(QStringLiteral("Moneda"), 2);
        cabecera.insert(QStringLiteral("Forma de Pago"), 2);
        documento(documentos::AlbaranesVenta, numero, cabecera, lineas);
    }

    // The run's invoice of the client's notes, as the windows hand it over.
    FacturaDeAlbaranes factura(const FacturacionAlbaranes& run, const std::vector<qint32>& notas) {
        FacturaDeAlbaranes f;
        f.documento = Documento(run.clase());
        f.documento.numero = Documento::compone(27, 1);
        f.documento.fecha = QDate(2026, 6, 15);
        f.documento.tercero = Cliente;
        f.documento.razon_social = QStringLiteral("CLIENTE CINCUENTA SL");
        f.documento.forma_pago = 2;
        f.albaranes = notas;
        std::vector<AlbaranPendiente> elegidos;
        for (const AlbaranPendiente& a : albaranes_pendientes(Cliente, false))
            if (std::find(notas.begin(), notas.end(), a.numero) != notas.end()) elegidos.push_back(a);
        f.totales = totaliza_seleccion(elegidos);
        f.hoy = QDate(2026, 6, 15);
        return f;
    }

    // What the sales invoices of the client came to, and their receipts by state, in cents; each
    // invoice's receipts must add up to its own total.
    struct Deudas {
        qint64 total = 0, pendiente = 0, pagado = 0;
        int facturas = 0;
    };
    Deudas deudas() {
        Deudas d;
        auto rs = bd().OpenRecordset(
            QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta] WHERE [Cliente] = ? ORDER BY [Numero]"),
            TipoRecordset::Dinamico, {Cliente});
        for (; !rs->Eof(); rs->MoveNext()) {
            const qint32 n = rs->valor(0).toInt();
            const qint64 total = cuadre_de(n, documentos::FacturasVenta).total;
            qint64 suma = 0;
            auto r = bd().OpenRecordset(QStringLiteral("SELECT [Importe], [Estado] FROM [Recibos de Clientes] WHERE "
                                                       "[Factura] = ? AND COALESCE([Rectificativa], 0) = 0"),
                                        TipoRecordset::Dinamico, {n});
            for (; !r->Eof(); r->MoveNext()) {
                const qint64 c = centimos(r->valor(0).toDouble());
                suma += c;
                (r->valor(1).toString() == QLatin1String("Pagado") ? d.pagado : d.pendiente) += c;
            }
            EXPECT_EQ(suma, total) << "the receipts of invoice " << n << " against its total";
            d.total += total;
            ++d.facturas;
        }
        return d;
    }

    // What a SEPA file of every pending receipt asks the bank for, in cents (its control sum,
    // checked against its debits).
    qint64 cargo_sepa() {
        DatosFicheroSepa sepa{QDate(2026, 9, 1), QStringLiteral("Remesa"), QStringLiteral("ES9121000418450200051332"),
                              CalcularIdentificadorAcreedor(QStringLiteral("B00000034"), QStringLiteral("000"),
                                                            QStringLiteral("ES"), false),
                              QStringLiteral("EMPRESA DE PRUEBAS SL"), {}, 0};
        for (const ReciboEncontrado& r : busca_recibos(QStringLiteral("Pendiente"), QDate(2026, 1, 1),
                                                       QDate(2027, 12, 31))
                                             .recibos)
            sepa.lineas << LineaRemesa{r.NumeroRecibo, r.NombreCliente, r.CC, r.Importe, r.Estado, false};
        if (sepa.lineas.isEmpty()) return 0;
        const QString xml = ruta(QStringLiteral("remesa.xml"));
        escribe_fichero_sepa(sepa, xml);
        for (const auto& [f, que] : rechazados_por_esquema(QStringLiteral(TARNEX_ESQUEMAS_SEPA "/pain.008.001.02.xsd"), {xml}))
            ADD_FAILURE() << f.toStdString() << ": " << que.left(300).toStdString();
        QFile x(xml);
        EXPECT_TRUE(x.open(QIODevice::ReadOnly));
        const auto remesa = lee_xml(x.readAll());
        if (!remesa) {
            ADD_FAILURE() << "the SEPA file cannot be read";
            return -1;
        }
        qint64 suma = 0;
        for (const Nodo* t : remesa->todos(QStringLiteral("CstmrDrctDbtInitn/PmtInf/DrctDbtTxInf")))
            suma += centimos_de(t->valor(QStringLiteral("InstdAmt")), QLatin1Char('.')).value_or(-1000000);
        EXPECT_EQ(centimos_de(remesa->valor(QStringLiteral("CstmrDrctDbtInitn/GrpHdr/CtrlSum")), QLatin1Char('.')), suma);
        return suma;
    }
};

// One note paid at the counter (121,00) and 50,00 left on account of another (242,00): every
// path that invoices them leaves 192,00 for the bank and 171,00 paid.
TEST_F(CuadreOrigenes, NotesPaidOrLeftOnAccountAreNeverDebitedAgain) {
    const struct Camino {
        const char* nombre;
        std::function<FacturacionAlbaranes::Resultado()> factura;
        int facturas;
    } caminos[] = {
        {"Facturación General",
         [this] {
             FacturacionAlbaranes run(documentos::FacturasVenta, true);
             return run.genera_factura(factura(run, {2700001, 2700002}));
         },
         1},
        {"Facturar un cliente",
         [this] {
             FacturacionAlbaranes run(documentos::FacturasVenta, false);
             return run.genera_factura(factura(run, {2700001, 2700002}));
         },
         1},
        {"one invoice per article",
         [this] {
             FacturacionAlbaranes run(documentos::FacturasVenta, false);
             return run.genera_por_articulo(factura(run, {2700001, 2700002}));
         },
         2},
        // The list was read before another workstation took the payment at the counter: the
        // run reads what was paid as the file stands when it writes.
        {"Facturar un cliente, a note paid after it was listed",
         [this] {
             FacturacionAlbaranes run(documentos::FacturasVenta, false);
             bd().Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Pagado] = 0 WHERE [Numero] = 2700001"));
             const FacturaDeAlbaranes f = factura(run, {2700001, 2700002});
             SqliteDirecta(ruta(QStringLiteral("01.MDB")), true)
                 .ejecuta(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Pagado] = 1 WHERE [Numero] = 2700001"));
             return run.genera_factura(f);
         },
         1},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        bd().Execute(QStringLiteral("DELETE FROM [Recibos de Clientes]"));
        bd().Execute(QStringLiteral("DELETE FROM [Recibos Remesados]"));
        for (const char* t : {"Cabecera Facturas de Venta", "Lineas Facturas de Venta", "Cabecera Albaranes de Venta",
                              "Lineas Albaranes de Venta"})
            bd().Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        albaran(2700001, {{QStringLiteral("Pagado"), true}}, {{"A", 1, 100, 21}});
        albaran(2700002, {{QStringLiteral("EntregaCuenta"), 50.0}}, {{"A", 1, 100, 21}, {"B", 1, 100, 21}});
        const FacturacionAlbaranes::Resultado r = c.factura();
        ASSERT_TRUE(r.rechazo.isEmpty()) << r.rechazo.toStdString();
        const Deudas d = deudas();
        EXPECT_EQ(d.facturas, c.facturas);
        EXPECT_EQ(d.total, 36300);
        EXPECT_EQ(d.pagado, 17100);
        EXPECT_EQ(d.pendiente, 19200);
        EXPECT_EQ(cargo_sepa(), 19200);
    }
}

// An order of 242,00 with 100,00 on account, and a note with the same advance: converted into an
// invoice, served into one, or served into a note invoiced in bulk, the invoice owes 142,00 and
// holds 100,00 paid; a served order gives its advance away once.
TEST_F(CuadreOrigenes, AnAdvanceOnAnOrderOrANoteReachesTheInvoiceAsPaid) {
    const auto servir = [](const QString& destino, qint32 numero) {
        PeticionServir p;
        p.pedido = 2700010;
        p.destino = destino;
        p.numero = numero;
        p.descuento_pp = p.gastos = p.portes = QStringLiteral("0");
        LineaDocVentas l;
        l.articulo = QStringLiteral("A");
        l.descripcion = QStringLiteral("Artículo A");
        l.cantidad = 2;
        l.precio = 100;
        l.iva = 21;
        p.lineas = {l};
        return ServirPedido(p);
    };
    const struct Camino {
        const char* nombre;
        std::function<void()> factura;
    } caminos[] = {
        {"the order converted",
         [this] {
             const ResultadoDocumento r = ServicioDocumentos::convierte(
                 bd(), ServicioDocumentos::clase(documentos::PedidosClientes), 2700010,
                 ServicioDocumentos::clase(documentos::FacturasVenta), Documento::compone(27, 5));
             ASSERT_TRUE(r.ok()) << r.texto.toStdString();
         }},
        {"the note converted",
         [this] {
             const ResultadoDocumento r = ServicioDocumentos::convierte(
                 bd(), ServicioDocumentos::clase(documentos::AlbaranesVenta), 2700030,
                 ServicioDocumentos::clase(documentos::FacturasVenta), Documento::compone(27, 5));
             ASSERT_TRUE(r.ok()) << r.texto.toStdString();
         }},
        {"the order served",
         [&] {
             ASSERT_EQ(servir(QStringLiteral("Factura de Venta"), Documento::compone(27, 5)), ResultadoServir::Hecho);
         }},
        {"the order served into a note, invoiced in bulk",
         [&] {
             ASSERT_EQ(servir(QStringLiteral("Albaran de Venta"), 2700020), ResultadoServir::Hecho);
             FacturacionAlbaranes run(documentos::FacturasVenta, true);
             const FacturacionAlbaranes::Resultado r = run.genera_factura(factura(run, {2700020}));
             ASSERT_TRUE(r.rechazo.isEmpty()) << r.rechazo.toStdString();
         }},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        bd().Execute(QStringLiteral("DELETE FROM [Recibos de Clientes]"));
        bd().Execute(QStringLiteral("DELETE FROM [Recibos Remesados]"));
        for (const char* t : {"Cabecera Facturas de Venta", "Lineas Facturas de Venta", "Cabecera Albaranes de Venta",
                              "Lineas Albaranes de Venta", "Cabecera Pedidos de Clientes", "Lineas Pedidos de Clientes"})
            bd().Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        documento(documentos::PedidosClientes, 2700010,
                  {{QStringLiteral("Cliente"), Cliente}, {QStringLiteral("Forma de Pago"), 2},
                   {QStringLiteral("Moneda"), 2}, {QStringLiteral("EntregaCuenta"), 100.0},
                   {QStringLiteral("Facturado"), false}},
                  {{"A", 2, 100, 21}});
        albaran(2700030, {{QStringLiteral("EntregaCuenta"), 100.0}}, {{"A", 2, 100, 21}});
        ASSERT_NO_FATAL_FAILURE(c.factura());
        const Deudas d = deudas();
        EXPECT_EQ(d.facturas, 1);
        EXPECT_EQ(d.total, 24200);
        EXPECT_EQ(d.pagado, 10000);
        EXPECT_EQ(d.pendiente, 14200);
        EXPECT_EQ(cargo_sepa(), 14200);
        // What the order gave away it holds no more.
        if (QString::fromLatin1(c.nombre).contains(QLatin1String("served")))
            EXPECT_EQ(bd().valor_consulta(QStringLiteral("SELECT [EntregaCuenta] FROM [Cabecera Pedidos de Clientes] "
                                                         "WHERE [Numero] = 2700010"))
                          .toDouble(),
                      0.0);
    }
}

// An order of 100,00 € + VAT, kept in euros or as 16.638,6 pts + VAT, in a company of either
// currency: served into an invoice, converted into one, or served into a note invoiced in bulk,
// the invoice's receipts are in the invoice's currency (the order's, where it is made from the
// order itself), add up to its total, and the SEPA file asks the bank for 121,00. Served from a
// peseta order, the receipts were stored as euros: 20.132,71 € for a 121,00 € invoice.
TEST_F(CuadreOrigenes, AnOrderInEitherCurrencyIsInvoicedAndDebitedInIt) {
    const auto servir = [](const QString& destino, qint32 numero, double precio) {
        PeticionServir p;
        p.pedido = 2700010;
        p.destino = destino;
        p.numero = numero;
        p.descuento_pp = p.gastos = p.portes = QStringLiteral("0");
        LineaDocVentas l;
        l.articulo = QStringLiteral("A");
        l.descripcion = QStringLiteral("Artículo A");
        l.cantidad = 1;
        l.precio = precio;
        l.iva = 21;
        p.lineas = {l};
        return ServirPedido(p);
    };
    const struct Camino {
        const char* nombre;
        bool del_pedido;  // the invoice is in the order's currency
        std::function<void(double)> factura;
    } caminos[] = {
        {"the order served", true,
         [&](double precio) {
             ASSERT_EQ(servir(QStringLiteral("Factura de Venta"), Documento::compone(27, 5), precio), ResultadoServir::Hecho);
         }},
        {"the order converted", true,
         [this](double) {
             const ResultadoDocumento r = ServicioDocumentos::convierte(
                 bd(), ServicioDocumentos::clase(documentos::PedidosClientes), 2700010,
                 ServicioDocumentos::clase(documentos::FacturasVenta), Documento::compone(27, 5));
             ASSERT_TRUE(r.ok()) << r.texto.toStdString();
         }},
        {"the order served into a note, invoiced in bulk", false,
         [&](double precio) {
             ASSERT_EQ(servir(QStringLiteral("Albaran de Venta"), 2700020, precio), ResultadoServir::Hecho);
             FacturacionAlbaranes run(documentos::FacturasVenta, true);
             const FacturacionAlbaranes::Resultado r = run.genera_factura(factura(run, {2700020}));
             ASSERT_TRUE(r.rechazo.isEmpty()) << r.rechazo.toStdString();
         }},
    };
    for (const int principal : {2, 1})
        for (const int moneda : {1, 2})
            for (const Camino& c : caminos) {
                SCOPED_TRACE(testing::Message() << c.nombre << ", company " << principal << ", order " << moneda);
                estado().MonedaPrincipal = principal;
                bd().Execute(QStringLiteral("DELETE FROM [Recibos de Clientes]"));
                bd().Execute(QStringLiteral("DELETE FROM [Recibos Remesados]"));
                for (const char* t : {"Cabecera Facturas de Venta", "Lineas Facturas de Venta", "Cabecera Albaranes de Venta",
                                      "Lineas Albaranes de Venta", "Cabecera Pedidos de Clientes", "Lineas Pedidos de Clientes"})
                    bd().Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
                const double precio = moneda == 1 ? 16638.6 : 100;
                documento(documentos::PedidosClientes, 2700010,
                          {{QStringLiteral("Cliente"), Cliente}, {QStringLiteral("Forma de Pago"), 2},
                           {QStringLiteral("Moneda"), moneda}, {QStringLiteral("Facturado"), false}},
                          {{"A", 1, precio, 21}});
                ASSERT_NO_FATAL_FAILURE(c.factura(precio));
                const auto n = bd().valor_consulta(QStringLiteral("SELECT MAX([Numero]) FROM [Cabecera Facturas de Venta]"));
                ASSERT_FALSE(n.isNull());
                const qint32 factura = n.toInt();
                const int suya = bd().valor_consulta(QStringLiteral("SELECT [Moneda] FROM [Cabecera Facturas de Venta] "
                                                                    "WHERE [Numero] = ?"),
                                                     {factura})
                                     .toInt();
                EXPECT_EQ(suya, c.del_pedido ? moneda : principal);
                auto rs = bd().OpenRecordset(QStringLiteral("SELECT [Moneda] FROM [Recibos de Clientes] WHERE [Factura] = ?"),
                                             TipoRecordset::Dinamico, {factura});
                int recibos = 0;
                for (; !rs->Eof(); rs->MoveNext(), ++recibos) EXPECT_EQ(rs->valor(0).toInt(), suya);
                EXPECT_GT(recibos, 0);
                const Deudas d = deudas();
                // 16.638,6 pts a unit bill 16.639 pts; 100,00 € converted are 16.638,6.
                EXPECT_EQ(d.total, suya == 2 ? 12100 : moneda == 1 ? 2013319 : 2013271);
                EXPECT_EQ(d.pendiente, d.total);
                EXPECT_EQ(cuadre_en_euros(factura, documentos::FacturasVenta).total, 12100);
                EXPECT_EQ(cargo_sepa(), 12100);
            }
}

// An order of two units of 16.638,6 pts + VAT with 30.000 pts on account, served one unit at a
// time into two invoices of 20.133,19 pts: the first is paid whole, the second takes the 9.866,81
// the order kept and owes 10.266,38, and the order keeps nothing. Read back in whole pesetas, the
// order's rest paid 9.867 and left it -0,19.
TEST_F(CuadreOrigenes, APesetaOrderServedInPartsGivesItsAdvanceToTheCent) {
    documento(documentos::PedidosClientes, 2700010,
              {{QStringLiteral("Cliente"), Cliente}, {QStringLiteral("Forma de Pago"), 2}, {QStringLiteral("Moneda"), 1},
               {QStringLiteral("EntregaCuenta"), 30000.0}, {QStringLiteral("Facturado"), false}},
              {{"A", 2, 16638.6, 21}});
    const ClaseDocumento& facturas = ServicioDocumentos::clase(documentos::FacturasVenta);
    const struct {
        qint32 factura;
        qint64 pagado, pendiente, queda;
    } entregas[] = {{Documento::compone(27, 5), 2013319, 0, 986681}, {Documento::compone(27, 6), 986681, 1026638, 0}};
    for (const auto& e : entregas) {
        SCOPED_TRACE(e.factura);
        PeticionServir p;
        p.pedido = 2700010;
        p.destino = QStringLiteral("Factura de Venta");
        p.numero = e.factura;
        p.descuento_pp = p.gastos = p.portes = QStringLiteral("0");
        LineaDocVentas l;
        l.articulo = QStringLiteral("A");
        l.descripcion = QStringLiteral("Artículo A");
        l.cantidad = 1;
        l.precio = 16638.6;
        l.iva = 21;
        p.lineas = {l};
        ASSERT_EQ(ServirPedido(p), ResultadoServir::Hecho);
        const std::optional<CobrosDocumento> c = cobros_documento(bd(), facturas, e.factura);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->total.unidades(2), 2013319);
        EXPECT_TRUE(c->pendiente().es_cero());
        qint64 pagado = 0, pendiente = 0;
        for (const auto& x : c->cobros) (x.estado == QLatin1String("Pagado") ? pagado : pendiente) += x.importe.unidades(2);
        EXPECT_EQ(pagado, e.pagado);
        EXPECT_EQ(pendiente, e.pendiente);
        EXPECT_EQ(centimos(bd().valor_consulta(QStringLiteral("SELECT [EntregaCuenta] FROM [Cabecera Pedidos de "
                                                              "Clientes] WHERE [Numero] = 2700010"))
                               .toDouble()),
                  e.queda);
    }
}

// Notes paid at the counter, kept in either currency, in a company of either: every path that
// invoices them leaves each invoice paid whole, nothing pending in its currency and nothing for
// the bank. A peseta total with cents (20.132,71 pts) was taken as paid in whole pesetas and left
// -0,29 pts pending (CSB 19 refuses a negative receipt, SEPA one of 0,00 €); two notes of 12,12
// whose invoice, taxed once on their bases together, comes to 24,25 left a cent pending.
TEST_F(CuadreOrigenes, NotesPaidWholeInEitherCurrencyLeaveNothingPendingOnAnyPath) {
    const struct Caso {
        const char* nombre;
        std::vector<LineaNota> lineas;  // of each note
        int notas;
    } casos[] = {
        {"a note of 16.638,6 or 100,00 + VAT", {{"A", 1, 16638.6, 21}}, 1},
        {"two notes of 10,02 + VAT", {{"A", 1, 10.02, 21}}, 2},
    };
    const ClaseDocumento& facturas = ServicioDocumentos::clase(documentos::FacturasVenta);
    const struct Camino {
        const char* nombre;
        std::function<void(const std::vector<qint32>&)> factura;
    } caminos[] = {
        {"converted",
         [this](const std::vector<qint32>& notas) {
             for (std::size_t i = 0; i < notas.size(); ++i) {
                 const ResultadoDocumento r = ServicioDocumentos::convierte(
                     bd(), ServicioDocumentos::clase(documentos::AlbaranesVenta), notas[i],
                     ServicioDocumentos::clase(documentos::FacturasVenta), Documento::compone(27, 5 + static_cast<int>(i)));
                 ASSERT_TRUE(r.ok()) << r.texto.toStdString();
             }
         }},
        {"Facturación General",
         [this](const std::vector<qint32>& notas) {
             FacturacionAlbaranes run(documentos::FacturasVenta, true);
             const FacturacionAlbaranes::Resultado r = run.genera_factura(factura(run, notas));
             ASSERT_TRUE(r.rechazo.isEmpty()) << r.rechazo.toStdString();
         }},
        {"Facturar un cliente",
         [this](const std::vector<qint32>& notas) {
             FacturacionAlbaranes run(documentos::FacturasVenta, false);
             const FacturacionAlbaranes::Resultado r = run.genera_factura(factura(run, notas));
             ASSERT_TRUE(r.rechazo.isEmpty()) << r.rechazo.toStdString();
         }},
        {"one invoice per article",
         [this](const std::vector<qint32>& notas) {
             FacturacionAlbaranes run(documentos::FacturasVenta, false);
             const FacturacionAlbaranes::Resultado r = run.genera_por_articulo(factura(run, notas));
             ASSERT_TRUE(r.rechazo.isEmpty()) << r.rechazo.toStdString();
         }},
        {"taken into a stored invoice",
         [&](const std::vector<qint32>& notas) {
             Documento d(facturas);
             d.numero = Documento::compone(27, 5);
             d.fecha = QDate(2026, 6, 15);
             d.tercero = Cliente;
             d.forma_pago = 2;
             ASSERT_TRUE(ServicioDocumentos::guarda(bd(), escritor_ventas(), d, true).ok());
             ASSERT_EQ(acepta_albaranes(d.numero, {}, notas), ResultadoRecibos::Actualizados);
         }},
    };
    for (const int principal : {2, 1})
        for (const int moneda : {1, 2})
            for (const Caso& k : casos)
                for (const Camino& c : caminos) {
                    SCOPED_TRACE(testing::Message() << k.nombre << ", " << c.nombre << ", company " << principal
                                                    << ", notes " << moneda);
                    estado().MonedaPrincipal = principal;
                    bd().Execute(QStringLiteral("DELETE FROM [Recibos de Clientes]"));
                    bd().Execute(QStringLiteral("DELETE FROM [Recibos Remesados]"));
                    for (const char* t : {"Cabecera Facturas de Venta", "Lineas Facturas de Venta",
                                          "Cabecera Albaranes de Venta", "Lineas Albaranes de Venta"})
                        bd().Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
                    std::vector<qint32> notas;
                    for (int i = 0; i < k.notas; ++i) {
                        notas.push_back(2700001 + i);
                        albaran(notas.back(), {{QStringLiteral("Pagado"), true}, {QStringLiteral("Moneda"), moneda}},
                                k.lineas);
                    }
                    ASSERT_NO_FATAL_FAILURE(c.factura(notas));
                    const Deudas d = deudas();
                    EXPECT_GT(d.facturas, 0);
                    EXPECT_NE(d.total, 0);
                    EXPECT_EQ(d.pagado, d.total);
                    EXPECT_EQ(d.pendiente, 0);
                    EXPECT_EQ(bd().valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes] "
                                                                 "WHERE [Estado] <> 'Pagado'"))
                                  .toInt(),
                              0);
                    EXPECT_EQ(cargo_sepa(), 0);
                }
}

// Notes whose lines are a chapter with its «Total Partida» row and texts, invoiced one invoice
// per article: each invoice holds lines that bill, none is made of the chapter rows or texts (nor
// of an article at no price), each note's charges go with its goods, and together they come to
// what the notes came to. The chapter rows and texts were an invoice of their own, of 0,00 or
// holding the note's charges and no goods, or went into that of the lines with no article.
TEST_F(CuadreOrigenes, OneInvoicePerArticleBillsGoodsAndLeavesChapterRowsWithTheirNotes) {
    for (const int moneda : {2, 1}) {
        SCOPED_TRACE(testing::Message() << "notes in " << moneda);
        for (const char* t : {"Recibos de Clientes", "Cabecera Facturas de Venta", "Lineas Facturas de Venta",
                              "Cabecera Albaranes de Venta", "Lineas Albaranes de Venta"})
            bd().Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        const double x = moneda == 1 ? 166.386 : 1;
        albaran(2700001, {{QStringLiteral("Moneda"), moneda}, {QStringLiteral("Gastos"), 10 * x}},
                {{"A", 2, 50 * x, 21}, {"B", 1, 30 * x, 10}});
        // A line with no article that bills: the Part's «Referencia: » document holds it.
        albaran(2700002, {{QStringLiteral("Moneda"), moneda}}, {{"A", 1, 100 * x, 21}, {"C", 3, 0, 21}, {"", 1, 5 * x, 21}});
        // The chapter rows and a text, as the grid stores them.
        for (const auto& [nota, linea, texto] : {std::tuple{2700001, 3, "Total Partida"},
                                                 std::tuple{2700001, 4, "Entregado en obra"},
                                                 std::tuple{2700002, 4, "Total Partida"}})
            bd().Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] ([Numero], [Linea], [Descripcion]) "
                                        "VALUES (?, ?, ?)"),
                         {nota, linea, QString::fromUtf8(texto)});
        qint64 notas = 0;
        for (qint32 n : {2700001, 2700002}) notas += cuadre_en_euros(n, documentos::AlbaranesVenta).total;
        FacturacionAlbaranes run(documentos::FacturasVenta, false);
        const FacturacionAlbaranes::Resultado r = run.genera_por_articulo(factura(run, {2700001, 2700002}));
        ASSERT_TRUE(r.rechazo.isEmpty()) << r.rechazo.toStdString();
        ASSERT_EQ(r.documentos.size(), 3u);
        // The line with no article, A with the first note's expenses, B.
        const qint64 esperado[] = {605, 12100 * 2 + 1000, 3300};
        for (std::size_t i = 0; i < r.documentos.size(); ++i) {
            const qint32 n = r.documentos[i];
            EXPECT_EQ(cuadre_de(n, documentos::FacturasVenta).total, esperado[i]) << n;
            auto rs = bd().OpenRecordset(QStringLiteral("SELECT [Articulo], [Descripcion], [Cantidad], [Precio] FROM "
                                                        "[Lineas Facturas de Venta] WHERE [Numero] = ? AND [Linea] > 1"),
                                         TipoRecordset::Dinamico, {n});
            int lineas = 0;
            for (; !rs->Eof(); rs->MoveNext(), ++lineas) {
                EXPECT_NE(rs->valor(1).toString(), QStringLiteral("Total Partida")) << n;
                EXPECT_NE(rs->valor(2).toDouble() * rs->valor(3).toDouble(), 0.0) << n;
            }
            EXPECT_GT(lineas, 0) << n;
        }
        const Deudas d = deudas();
        EXPECT_EQ(d.total, notas);
        EXPECT_EQ(cargo_sepa(), notas);
    }
}

// Two notes at 2 % (1.437,96 with 10,00 of expenses and 5,00 of carriage, and 355,74) and one
// kept in pesetas worth 121,00 €, one invoice per article: in euros, each note's discount and
// charges kept, the invoices come to what the notes came to, their receipts to each total.
// A note with charges and no line to invoice by article is left pending, not marked billed.
TEST_F(CuadreOrigenes, OneInvoicePerArticleLeavesANoteOfChargesAlonePending) {
    albaran(2700004, {{QStringLiteral("Gastos"), 10.0}, {QStringLiteral("Portes"), 5.0}}, {});
    FacturacionAlbaranes run(documentos::FacturasVenta, false);
    const FacturacionAlbaranes::Resultado r = run.genera_por_articulo(factura(run, {2700004}));
    EXPECT_TRUE(r.documentos.empty());
    EXPECT_TRUE(r.rechazo.contains("El albarán nº 2700004 no tiene líneas que facturar")) << r.rechazo.toStdString();
    EXPECT_FALSE(bd().valor_consulta("SELECT COALESCE([Facturado], 0) FROM [Cabecera Albaranes de Venta] WHERE [Numero] = ?",
                                     {2700004})
                     .toBool());
}

TEST_F(CuadreOrigenes, OneInvoicePerArticleComesToTheNotesInItsOwnCurrencyAndAtTheirDiscounts) {
    albaran(2700001,
            {{QStringLiteral("Descuento PP"), 2.0}, {QStringLiteral("Gastos"), 10.0}, {QStringLiteral("Portes"), 5.0}},
            {{"A", 1, 1000, 21}, {"B", 1, 200, 21}});
    albaran(2700002, {{QStringLiteral("Descuento PP"), 2.0}}, {{"A", 1, 300, 21}});
    albaran(2700003, {{QStringLiteral("Moneda"), 1}}, {{"C", 1, 16638.6, 21}});
    qint64 notas = 0;
    for (qint32 n : {2700001, 2700002, 2700003}) notas += cuadre_en_euros(n, documentos::AlbaranesVenta).total;
    EXPECT_EQ(notas, 143796 + 35574 + 12100);

    FacturacionAlbaranes run(documentos::FacturasVenta, false);
    const FacturacionAlbaranes::Resultado r = run.genera_por_articulo(factura(run, {2700001, 2700002, 2700003}));
    ASSERT_TRUE(r.rechazo.isEmpty()) << r.rechazo.toStdString();
    ASSERT_EQ(r.documentos.size(), 3u);
    const Deudas d = deudas();
    EXPECT_EQ(d.total, notas);
    EXPECT_EQ(d.pagado, 0);
    // Article by article: A at the notes' 2 % with the first note's charges, B at 2 %, C in euros.
    const struct {
        qint64 total;
        double descuento_pp;
    } esperado[] = {{155654, 2}, {23716, 2}, {12100, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        const qint32 n = r.documentos[i];
        const Cuadre c = cuadre_de(n, documentos::FacturasVenta);
        EXPECT_EQ(c.total, esperado[i].total) << n << ": " << texto(c).toStdString();
        EXPECT_EQ(c.base + c.no_sujeto + c.portes + c.gastos + c.iva + c.re - c.retencion, c.total) << texto(c).toStdString();
        EXPECT_EQ(bd().valor_consulta(QStringLiteral("SELECT [Descuento PP] FROM [Cabecera Facturas de Venta] WHERE "
                                                     "[Numero] = ?"),
                                      {n})
                      .toDouble(),
                  esperado[i].descuento_pp);
        EXPECT_EQ(bd().valor_consulta(QStringLiteral("SELECT [Moneda] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"),
                                      {n})
                      .toInt(),
                  2);
    }
    EXPECT_EQ(bd().valor_consulta(QStringLiteral("SELECT [Precio] FROM [Lineas Facturas de Venta] WHERE [Numero] = ? "
                                                 "AND [Articulo] = 'Alb. 2700003'"),
                                  {r.documentos[2]})
                  .toDouble(),
              100.0);
    EXPECT_EQ(cargo_sepa(), notas);
}

// A supplier note of 500 € + VAT with 15 € of expenses, 10 € of carriage and 100 € left on
// account, stored as such or received from an order that was paid that much: the invoice
// registered from it comes to 630,00 and owes 530,00, 100,00 paid.
TEST_F(CuadreOrigenes, ASupplierInvoiceFromNotesCarriesTheirChargesAndAdvances) {
    const struct Camino {
        const char* nombre;
        std::function<void()> albaran;
    } caminos[] = {
        {"the note stored",
         [this] {
             documento(documentos::AlbaranesCompra, 2700040,
                       {{QStringLiteral("Proveedor"), Proveedor}, {QStringLiteral("Moneda"), 2},
                        {QStringLiteral("Gastos"), 15.0}, {QStringLiteral("Portes"), 10.0},
                        {QStringLiteral("EntregaCuenta"), 100.0}, {QStringLiteral("Facturado"), false}},
                       {{"A", 1, 500, 21}});
         }},
        {"the note received from an order",
         [this] {
             documento(QStringLiteral("Pedidos a Proveedores"), 2700041,
                       {{QStringLiteral("Proveedor"), Proveedor}, {QStringLiteral("Moneda"), 2},
                        {QStringLiteral("EntregaCuenta"), 100.0}, {QStringLiteral("Facturado"), false}},
                       {{"A", 1, 500, 21}});
             Recepcion r;
             r.pedido = 2700041;
             r.entrada = QStringLiteral("Albaran de Compra");
             r.numero_texto = QStringLiteral("2700040");
             r.descuento_pp = QStringLiteral("0");
             r.gastos = QStringLiteral("15");
             r.portes = QStringLiteral("10");
             r.lineas = {{QStringLiteral("A"), QStringLiteral("Artículo A"), QStringLiteral("0"), {}, {},
                          QStringLiteral("1"), QStringLiteral("500"), QStringLiteral("0"), QStringLiteral("21"),
                          QStringLiteral("0"), QStringLiteral("0")}};
             ASSERT_EQ(recibir_pedido(r), ResultadoRecepcion::Hecha);
         }},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"Cabecera Facturas de Compra", "Lineas Facturas de Compra", "Pagos a Proveedores",
                              "Cabecera Albaranes de Compra", "Lineas Albaranes de Compra"})
            bd().Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        ASSERT_NO_FATAL_FAILURE(c.albaran());
        Documento d = factura_de_albaranes(Documento::compone(27, 9), {2700040});
        d.fecha = QDate(2026, 6, 15);
        d.tercero = Proveedor;
        d.forma_pago = 1;
        const std::optional<FigurasLista> sumas = sumas_factura(d);
        ASSERT_TRUE(sumas);
        EXPECT_EQ(centimos(sumas->total), 63000);
        d.vencimientos = plan_pagos_registro(d, sumas->total);
        double planeado = 0;
        for (const Vencimiento& v : d.vencimientos) planeado += v.importe;
        EXPECT_EQ(centimos(planeado), 63000);
        ASSERT_EQ(registra_albaranes(d).tipo, ResultadoRegistro::Hecho);

        const Cuadre cf = cuadre_de(d.numero, documentos::FacturasCompra);
        EXPECT_EQ(cf.total, 63000) << texto(cf).toStdString();
        EXPECT_EQ(cf.gastos, 1500);
        EXPECT_EQ(cf.portes, 1000);
        qint64 pendiente = 0, pagado = 0;
        auto rs = bd().OpenRecordset(
            QStringLiteral("SELECT [Importe], [Estado] FROM [Pagos a Proveedores] WHERE [Factura] = ?"),
            TipoRecordset::Dinamico, {d.numero});
        for (; !rs->Eof(); rs->MoveNext())
            (rs->valor(1).toString() == QLatin1String("Pagado") ? pagado : pendiente) += centimos(rs->valor(0).toDouble());
        EXPECT_EQ(pendiente, 53000);
        EXPECT_EQ(pagado, 10000);
    }
}

// An order of two units with 200,00 on account, received in two notes of one unit (121,00 each):
// the advance goes once, as far as each note comes to, and the order keeps nothing of it.
TEST_F(CuadreOrigenes, AnOrderReceivedInPartsGivesItsAdvanceOnce) {
    documento(QStringLiteral("Pedidos a Proveedores"), 2700051,
              {{QStringLiteral("Proveedor"), Proveedor}, {QStringLiteral("Moneda"), 2},
               {QStringLiteral("EntregaCuenta"), 200.0}, {QStringLiteral("Facturado"), false}},
              {{"A", 2, 100, 21}});
    for (const char* nota : {"2700052", "2700053"}) {
        Recepcion r;
        r.pedido = 2700051;
        r.entrada = QStringLiteral("Albaran de Compra");
        r.numero_texto = QString::fromLatin1(nota);
        r.descuento_pp = r.gastos = r.portes = QStringLiteral("0");
        r.lineas = {{QStringLiteral("A"), QStringLiteral("Artículo A"), QStringLiteral("0"), {}, {},
                     QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("21"),
                     QStringLiteral("0"), QStringLiteral("0")}};
        ASSERT_EQ(recibir_pedido(r), ResultadoRecepcion::Hecha) << nota;
    }
    const auto entrega = [&](const char* tabla, qint32 n) {
        return centimos(bd().valor_consulta(QStringLiteral("SELECT [EntregaCuenta] FROM [%1] WHERE [Numero] = ?")
                                                .arg(QString::fromLatin1(tabla)),
                                            {n})
                            .toDouble());
    };
    EXPECT_EQ(entrega("Cabecera Albaranes de Compra", 2700052), 12100);
    EXPECT_EQ(entrega("Cabecera Albaranes de Compra", 2700053), 7900);
    EXPECT_EQ(entrega("Cabecera Pedidos a Proveedores", 2700051), 0);

    // In pesetas, 30.000 on account of two units of 20.133,19: the second note takes the
    // 9.866,81 left to the cent (read back in whole pesetas it took 9.867, leaving the order -0,19).
    documento(QStringLiteral("Pedidos a Proveedores"), 2700054,
              {{QStringLiteral("Proveedor"), Proveedor}, {QStringLiteral("Moneda"), 1},
               {QStringLiteral("EntregaCuenta"), 30000.0}, {QStringLiteral("Facturado"), false}},
              {{"A", 2, 16638.6, 21}});
    for (const char* nota : {"2700055", "2700056"}) {
        Recepcion r;
        r.pedido = 2700054;
        r.entrada = QStringLiteral("Albaran de Compra");
        r.numero_texto = QString::fromLatin1(nota);
        r.descuento_pp = r.gastos = r.portes = QStringLiteral("0");
        r.lineas = {{QStringLiteral("A"), QStringLiteral("Artículo A"), QStringLiteral("0"), {}, {},
                     QStringLiteral("1"), QStringLiteral("16638,6"), QStringLiteral("0"), QStringLiteral("21"),
                     QStringLiteral("0"), QStringLiteral("0")}};
        ASSERT_EQ(recibir_pedido(r), ResultadoRecepcion::Hecha) << nota;
    }
    EXPECT_EQ(entrega("Cabecera Albaranes de Compra", 2700055), 2013319);
    EXPECT_EQ(entrega("Cabecera Albaranes de Compra", 2700056), 986681);
    EXPECT_EQ(entrega("Cabecera Pedidos a Proveedores", 2700054), 0);
}

// The same order received in two purchase invoices of one unit (121,00 each) with 150,00 on
// account: each invoice holds what it took as one payment «Pagado», so what is left to pay of it
// is its total less that, and the order keeps the rest until the last one takes it.
TEST_F(CuadreOrigenes, AnOrderReceivedIntoInvoicesLeavesOnlyTheRestToPay) {
    documento(QStringLiteral("Pedidos a Proveedores"), 2700061,
              {{QStringLiteral("Proveedor"), Proveedor}, {QStringLiteral("Moneda"), 2},
               {QStringLiteral("EntregaCuenta"), 150.0}, {QStringLiteral("Facturado"), false}},
              {{"A", 2, 100, 21}});
    const ClaseDocumento& facturas = ServicioDocumentos::clase(documentos::FacturasCompra);
    const struct {
        qint32 factura;
        qint64 pagado, pendiente, queda;
    } recepciones[] = {{2700062, 12100, 0, 2900}, {2700063, 2900, 9200, 0}};
    for (const auto& e : recepciones) {
        SCOPED_TRACE(e.factura);
        Recepcion r;
        r.pedido = 2700061;
        r.entrada = QStringLiteral("Factura de Compra");
        r.numero_texto = QString::number(e.factura);
        r.descuento_pp = r.gastos = r.portes = QStringLiteral("0");
        r.lineas = {{QStringLiteral("A"), QStringLiteral("Artículo A"), QStringLiteral("0"), {}, {},
                     QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("21"),
                     QStringLiteral("0"), QStringLiteral("0")}};
        ASSERT_EQ(recibir_pedido(r), ResultadoRecepcion::Hecha);
        const std::optional<CobrosDocumento> c = cobros_documento(bd(), facturas, e.factura);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->total.unidades(2), 12100);
        EXPECT_EQ(c->pendiente().unidades(2), e.pendiente);
        ASSERT_EQ(c->cobros.size(), 1u);
        EXPECT_EQ(c->cobros[0].importe.unidades(2), e.pagado);
        EXPECT_EQ(c->cobros[0].estado, QStringLiteral("Pagado"));
        EXPECT_EQ(centimos(bd().valor_consulta(QStringLiteral("SELECT [EntregaCuenta] FROM [Cabecera Pedidos a "
                                                              "Proveedores] WHERE [Numero] = 2700061"))
                               .toDouble()),
                  e.queda);
    }
}

}  // namespace
}  // namespace tarnex::pruebas::cuadre


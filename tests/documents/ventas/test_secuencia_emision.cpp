// Documents made in the order a business makes them, after one invoice has been issued: drafts
// saved through the invoice window, delivery notes converted, the walk over all clients, a
// periodic run, and more issues. Every document is stored and the issued numbers follow on.
// Beside it, the dates a run or a window may issue on.

#include "RespuestaInterfaz.h"
#include "../VentanaPrueba.h"
#include "../lineas/PruebaLineas.h"

#include "BaseDatosPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/emision/ImpresionDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/ventas/DuplicacionFacturas.h"
#include "documents/ventas/FacturacionAlbaranes.h"
#include "documents/ventas/FacturasPeriodicas.h"
#include "documents/ventas/ServirPedidos.h"
#include "documents/ventas/frmFacturarAlbaranes.h"
#include "documents/ventas/frmFacVentas.h"
#include "documents/modelo/CamposDocumento.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// Fixture shared by the tests below: a stopped clock, one user, one article, three clients and a
// single invoice series, so that dates, clients and issued numbers can be checked as literal
// values. The helpers write delivery notes straight to the database or drive the real invoice
// window. The tests then issue through AsignarNumeroEmitido or through the window and read the
// tables back with SQL.
class SecuenciaEmision : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        // This day is the "hoy (15/03/2026)" of the expected messages. Documents dated the 16th or
        // 17th count as future ones only because of it, so moving the clock means changing those
        // dates and texts too.
        reloj(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C51", "C72", "C73"});
        estado().UsuarioActual = "ana";
        estado().EstadoInicialRecibos = "Pendiente";
        estado().CajaRecibos = 1;
        articulo("A", "Artículo A", {{"PVP 1", 40.0}, {"Tipo Impuesto", 1}, {"Stock", 100.0}});
        // One payment of 100 % at 0 days. The clients below and the documents built by hand refer
        // to it as code 2.
        fila("Formas de Pago", {{"Codigo", 2}, {"Nombre", "Contado"}, {"Numero Pagos", 1}, {"Dias Pago 1", 0},
                                {"Porcentaje Pago 1", 100.0}});
        for (int c : {30, 31, 32})
            fila("Clientes", {{"Codigo", c}, {"Razon Social", QString("Cliente %1").arg(c)},
                              {"Domicilio", "Calle Mayor 1"}, {"Forma de Pago", 2}});
        // The table is emptied first so that F26 is the only series as well as the default one.
        // The tests count on its numbers starting at 1.
        bd().Execute("DELETE FROM [SeriesFacturacion]");
        fila("SeriesFacturacion", {{"SerieE", "F26"}, {"Descripcion", "General"}, {"Documento", "Facturas de Venta"},
                                   {"Predeterminada", true}});
        // Printing is replaced by a function that does nothing. TearDown installs an empty one
        // again, so the replacement does not outlive the test.
        servicio_impresion_documento_formato.instala([](qint32, qint32, bool) {});
    }
    // Fixture members would otherwise live until the destructor, which runs after TearDown. Both
    // windows are destroyed here, while what the base class set up is still in place, and the base
    // teardown comes last.
    void TearDown() override {
        w.reset();
        todo.reset();
        servicio_impresion_documento_formato.instala({});
        PruebaLineas::TearDown();
    }
    // The values in `p` fill the `?` marks of the query in order.
    QVariant valor(const QString& sql, const QVariantList& p = {}) { return bd().valor_consulta(sql, p); }
    // One unit of A at 40 with 21 % tax, not yet invoiced. It is dated 10 March, before the
    // clock's day, so the note itself is never the future document in a test.
    void albaran(qint32 numero, int cliente) {
        documento("Albaranes de Venta", numero,
                  V{{"Cliente", cliente}, {"Fecha", QDate(2026, 3, 10)}, {"Facturado", false}},
                  {{"A", 1, 40, 0, 21, 0}});
    }
    // The invoice window shown on `numero`.
    void abre_en(const QString& numero) {
        // Any window already open is replaced. The document kind and the number to find are set
        // before show(), and pending events are run before the fields are read. The series and
        // counter fields joined together must spell `numero`. A failed ASSERT here leaves only
        // this helper, and the calling test goes on.
        w = std::make_unique<frmFacVentas>();
        w->NombreDocumento = "Facturas de Venta";
        w->setCodigoBusqueda(numero);
        w->show();
        EXPECT_TRUE(atiende_lo_pendiente());
        ASSERT_EQ(w->campo(IndiceSerie)->text() + w->campo(IndiceContador)->text(), numero);
    }
    // A new invoice for `cliente` with one line of A, saved through the window.
    void factura_en_ventana(const QString& cliente) {
        // Needs `w` open already. The client is typed and its field left before the line is
        // entered, as a user would do it. After a successful save the window must no longer be
        // creating, which lets the next call start with anadir() again.
        w->anadir();
        teclea_en(w->campo(def_campo(*clase_documento(documentos::FacturasVenta), Campo::Tercero)->indice), cliente);
        sale_de(w->campo(def_campo(*clase_documento(documentos::FacturasVenta), Campo::Tercero)->indice));
        w->rejilla()->lineas().fija_cursor(1, 0);
        pruebas::teclea_linea(w->rejilla()->lineas(), "A", "1");
        ASSERT_TRUE(w->guardar()) << msg.ultimo().texto.toStdString();
        EXPECT_FALSE(w->creando());
    }

    // The fixture owns both windows. A test may reset one early to close it before the next step.
    std::unique_ptr<frmFacVentas> w;
    std::unique_ptr<frmFacturarTodo> todo;
};

// Nine invoices come out of this test: 1 issued at the start, 2 from the window, 2 converted, 3
// from the walk and 1 periodic. Only the first has a series until the last step, so eight rows
// without one stand beside it.
TEST_F(SecuenciaEmision, DraftsOfEveryRoadSitBesideIssuedInvoices) {
    documento("Facturas de Venta", 2600001, V{{"Cliente", 30}, {"Fecha", QDate(2026, 3, 15)}},
              {{"A", 1, 40, 0, 21, 0}});
    ASSERT_TRUE(AsignarNumeroEmitido(2600001, "Facturas de Venta"));

    // Two drafts through the window.
    abre_documento(w, "Facturas de Venta");
    // The window picks the numbers of these drafts. The conversions below ask for 2600004 and
    // 2600005, which leaves 2600002 and 2600003 free for them, and 2600002 is issued at the end.
    factura_en_ventana("30");
    factura_en_ventana("31");
    w.reset();

    // Two delivery notes converted.
    albaran(2600001, 31);
    albaran(2600002, 32);
    for (auto [nota, factura] : {std::pair{2600001, 2600004}, std::pair{2600002, 2600005}})
        EXPECT_TRUE(convierte_documento("Albaranes de Venta", nota, "Facturas de Venta", factura, false).ok()) << nota;

    // The walk over all clients, three of them.
    for (int c : {30, 31, 32}) albaran(2600010 + c, c);
    // The notes for the walk are 2600040, 2600041 and 2600042, one for each client.
    todo = std::make_unique<frmFacturarTodo>();
    todo->NombreDocumento = "Facturas de Venta";
    ASSERT_TRUE(todo->carga());
    todo->findChild<QPushButton*>("btnIniciar")->click();
    for (int i = 0; i < 3; ++i) {
        // click() runs the button's handler before it returns, so the answer has to be waiting
        // beforehand. One is given for each of the three clients.
        msg.responde(Respuesta::No);
        todo->findChild<QPushButton*>("btnFacturar")->click();
    }
    EXPECT_EQ(msg.ultimo().texto.toStdString(), "Proceso terminado.");
    todo.reset();

    // A periodic run.
    documento("Facturas de Venta Periodicas", 2600050,
              V{{"Fecha", QDate(2026, 2, 15)}, {"Cliente", 32}, {"Forma de Pago", 2}, {"Periocidad", 1},
                {"Frecuencia", 1}, {"FechaSiguiente", QDate(2026, 3, 15)}, {"activo", "1"}},
              {{"A", 2, 40, 0, 21, 0}});
    // The next date of the periodic invoice, 15 March, falls inside the listed range of 1 to 31
    // March, so the run makes exactly one invoice.
    const auto informe = EmisionPeriodica().procesa(EmisionPeriodica().listado(QDate(2026, 3, 1), QDate(2026, 3, 31)));
    EXPECT_EQ(informe.facturas.size(), 1u) << informe.fallos.join("; ").toStdString();

    // None of the steps may have brought up a message about values that would be repeated, even
    // where the step itself succeeded.
    for (const auto& m : msg.registro())
        EXPECT_FALSE(m.texto.contains("repetirían")) << m.texto.toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(), 9);
    // A draft is recognised by a NULL series, not by an empty text.
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta] WHERE [SerieE] IS NULL").toInt(), 8);

    // Two more issued: the series goes on from the first.
    const qint32 ultima = valor("SELECT max([Numero]) FROM [Cabecera Facturas de Venta]").toInt();
    // Issued numbers follow the order of issue, not the document numbers: 2600002 becomes F26-2
    // and the highest-numbered invoice F26-3, with the drafts between them skipped.
    EXPECT_TRUE(AsignarNumeroEmitido(2600002, "Facturas de Venta"));
    EXPECT_TRUE(AsignarNumeroEmitido(ultima, "Facturas de Venta"));
    // The inner SELECT sorts the issued rows so that the joined text comes out in number order.
    EXPECT_EQ(valor("SELECT group_concat([SerieE] || '-' || [NumeroE], ' ') FROM (SELECT * FROM "
                    "[Cabecera Facturas de Venta] WHERE [SerieE] IS NOT NULL ORDER BY [NumeroE])").toString(),
              "F26-1 F26-2 F26-3");
    // NumeroFacturaEmitida puts spaces around the hyphen, unlike the text joined in the query
    // above.
    EXPECT_EQ(NumeroFacturaEmitida(ultima, "Facturas de Venta"), "F26 - 3");
}

// One document from its window dated after today: asked first, and No leaves it as it was.
TEST_F(SecuenciaEmision, IssuingAheadOfTodayFromTheWindowAsksFirst) {
    documento("Facturas de Venta", 2600001, V{{"Cliente", 30}, {"Fecha", QDate(2026, 3, 17)}},
              {{"A", 1, 40, 0, 21, 0}});
    abre_en("2600001");
    ASSERT_EQ(w->campo(def_campo(*clase_documento(documentos::FacturasVenta), Campo::Fecha)->indice)->text(), "17-03-2026");
    // The log is cleared after opening the window, so that its first entry is the question asked
    // by emitir_factura.
    msg.limpia();
    msg.responde(Respuesta::No);
    w->emitir_factura("F26");
    // An ASSERT, because front() on an empty log would be undefined.
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_EQ(msg.registro().front().texto.toStdString(),
              "La fecha del documento (17/03/2026) es posterior a hoy (15/03/2026). Una vez emitido, ningún "
              "documento de la serie podrá emitirse con fecha anterior al 17/03/2026.\n¿Desea emitirlo con esa fecha?");
    EXPECT_EQ(msg.registro().front().botones, Botones::SiNo);
    EXPECT_FALSE(TieneSerieEmitida(2600001, "Facturas de Venta"));

    // The same draft is tried again with Yes. It gets number 1, which shows that the refused
    // attempt used up no number.
    msg.responde(Respuesta::Si);
    w->emitir_factura("F26");
    EXPECT_EQ(NumeroFacturaEmitida(2600001, "Facturas de Venta"), "F26 - 1");

    // Today's invoice now comes before the series' last date: refused, naming the date to reach.
    documento("Facturas de Venta", 2600002, V{{"Cliente", 30}, {"Fecha", QDate(2026, 3, 15)}},
              {{"A", 1, 40, 0, 21, 0}});
    abre_en("2600002");
    msg.limpia();
    w->emitir_factura("F26");
    EXPECT_EQ(msg.ultimo().texto.toStdString(),
              "No se puede emitir el documento con fecha 15/03/2026: la serie F26 tiene emitido un documento con "
              "fecha 17/03/2026.\nLa fecha del documento debe ser el 17/03/2026 o posterior.");
    EXPECT_FALSE(TieneSerieEmitida(2600002, "Facturas de Venta"));
}

// A run never asks: dated after today it is refused before anything is written, naming the date.
TEST_F(SecuenciaEmision, InvoicingRunsDatedAheadAreRefusedBeforeStarting) {
    albaran(2600001, 30);
    // Both rounds use the same note and the same invoice number. That works only because a refused
    // run writes nothing.
    for (bool general : {false, true}) {
        SCOPED_TRACE(general);
        FacturacionAlbaranes logica("Facturas de Venta", general);
        FacturaDeAlbaranes f;
        f.documento = Documento(logica.clase());
        f.documento.numero = 2600001;
        f.documento.fecha = QDate(2026, 3, 16);
        f.documento.tercero = 30;
        f.documento.forma_pago = 2;
        f.albaranes = {2600001};
        msg.limpia();
        // Both ways of generating run while this list is built, before the first check in the
        // body. The second therefore also meets whatever the first left behind.
        for (const auto& r : {logica.genera_factura(f), logica.genera_por_articulo(f)}) {
            EXPECT_TRUE(r.documentos.empty());
            EXPECT_EQ(r.rechazo.toStdString(),
                      "La fecha de la factura (16/03/2026) es posterior a hoy (15/03/2026). La facturación de "
                      "albaranes no genera facturas con fecha futura: ponga como fecha el 15/03/2026 o una anterior.");
        }
        // The refusal travels back in `rechazo`; the run itself shows no message.
        EXPECT_TRUE(msg.registro().empty());
        EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(), 0);
        EXPECT_EQ(valor("SELECT [Facturado] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = 2600001").toBool(), false);
    }

    // The window's walk is refused at «Iniciar», before any client shows.
    todo = std::make_unique<frmFacturarTodo>();
    todo->NombreDocumento = "Facturas de Venta";
    ASSERT_TRUE(todo->carga());
    // The field takes the date with hyphens, while the message writes it with slashes.
    todo->campo(Campo::Fecha)->setText("16-03-2026");
    msg.limpia();
    todo->findChild<QPushButton*>("btnIniciar")->click();
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("La fecha de la factura (16/03/2026) es posterior a hoy"));
    // The note of client 30 is still pending, so an empty client field means that the walk never
    // reached it.
    EXPECT_TRUE(todo->campo(Campo::Tercero)->text().isEmpty());
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(), 0);
}

// Every road that makes a sales invoice without its window seals it as it is made, so that issuing
// it keeps a seal that holds. A rectifying invoice is not a sealed kind.
TEST_F(SecuenciaEmision, InvoicesMadeOutsideTheWindowAreSealedAndStaySealedWhenIssued) {
    // The remainder by 3 spreads the notes over the clients: 2600001 gives 0 and client 30,
    // 2600002 client 31, 2600003 client 32. The loop below repeats the sum so that each invoice
    // carries its note's client.
    for (qint32 n : {2600001, 2600002, 2600003}) albaran(n, 30 + n % 3);
    // Pairs the way each invoice was made with its number. The text only serves to name the
    // culprit when a check fails.
    std::vector<std::pair<const char*, qint32>> hechas;
    for (bool por_articulo : {false, true}) {
        const qint32 nota = por_articulo ? 2600002 : 2600001;
        FacturacionAlbaranes logica("Facturas de Venta", false);
        FacturaDeAlbaranes f;
        f.documento = Documento(logica.clase());
        f.documento.numero = por_articulo ? 2600002 : 2600001;
        f.documento.fecha = QDate(2026, 3, 15);
        f.documento.tercero = 30 + nota % 3;
        f.documento.forma_pago = 2;
        f.albaranes = {nota};
        const auto r = por_articulo ? logica.genera_por_articulo(f) : logica.genera_factura(f);
        // Exactly one invoice is required before documentos[0] is read.
        ASSERT_EQ(r.documentos.size(), 1u) << r.rechazo.toStdString();
        hechas.emplace_back(por_articulo ? "albaranes por artículo" : "albaranes", r.documentos[0]);
    }
    ASSERT_TRUE(convierte_documento("Albaranes de Venta", 2600003, "Facturas de Venta", 2600020, false).ok());
    hechas.emplace_back("conversión", 2600020);
    documento("Facturas de Venta Periodicas", 2600050,
              V{{"Fecha", QDate(2026, 2, 15)}, {"Cliente", 32}, {"Forma de Pago", 2}, {"Periocidad", 1},
                {"Frecuencia", 1}, {"FechaSiguiente", QDate(2026, 3, 15)}, {"activo", "1"}},
              {{"A", 2, 40, 0, 21, 0}});
    const auto informe = EmisionPeriodica().procesa(EmisionPeriodica().listado(QDate(2026, 3, 1), QDate(2026, 3, 31)));
    ASSERT_EQ(informe.facturas.size(), 1u) << informe.fallos.join("; ").toStdString();
    hechas.emplace_back("emisión periódica", informe.facturas[0]);
    // The duplicate starts from the periodic invoice just made and goes to client 31. The returned
    // number is checked like the others.
    hechas.emplace_back("duplicado", duplica_factura(informe.facturas[0], 31));
    documento("Pedidos de Clientes", 2600060, V{{"Cliente", 30}, {"Fecha", QDate(2026, 3, 12)}, {"Forma de Pago", 2}},
              {{"A", 3, 40, 0, 21, 0}});
    // The request serves the whole order, 3 units of A at 40 with 21 %, into an invoice numbered
    // 2600070.
    PeticionServir p;
    p.pedido = 2600060;
    p.destino = "Factura de Venta";
    p.numero = 2600070;
    p.lineas.resize(1);
    p.lineas[0].articulo = "A";
    p.lineas[0].cantidad = 3;
    p.lineas[0].precio = 40;
    p.lineas[0].iva = 21;
    ASSERT_EQ(ServirPedido(p), ResultadoServir::Hecho);
    hechas.emplace_back("pedido servido", 2600070);

    // "Emitida" is expected here although no invoice has been issued yet: it is the answer for a
    // seal that holds, not a sign of an issued number.
    for (const auto& [camino, n] : hechas)
        EXPECT_EQ(SelloHashDocumento("Facturas de Venta", n, false).toStdString(), "Emitida") << camino << " " << n;
    // Issued in date order: the issued number is written under a seal that still holds.
    const auto fecha = [&](qint32 n) {
        // The dates are compared as text, which matches calendar order as long as the year comes
        // first, then month and day.
        return valor("SELECT [Fecha] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?", {n}).toString();
    };
    // A series refuses a date earlier than its last issued one, so the oldest invoices must go
    // first. The stable sort keeps those of equal date in the order they were made.
    std::stable_sort(hechas.begin(), hechas.end(), [&](const auto& a, const auto& b) { return fecha(a.second) < fecha(b.second); });
    for (const auto& [camino, n] : hechas) {
        ASSERT_TRUE(AsignarNumeroEmitido(n, "Facturas de Venta")) << camino << " " << msg.ultimo().texto.toStdString();
        EXPECT_EQ(SelloHashDocumento("Facturas de Venta", n, false).toStdString(), "Emitida") << camino << " " << n;
    }

    ASSERT_TRUE(convierte_documento("Facturas de Venta", 2600020, "Facturas Rectificativas de Venta", 2600080, false).ok());
    // NULL and empty text both count as unsealed. The ASSERT on the conversion matters, since a
    // count of 0 would also come from an empty table.
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas Rectificativas de Venta] WHERE COALESCE([hash], '') <> ''").toInt(), 0);
}

}  // namespace
}  // namespace tarnex::pruebas

// Two workstations collecting the same money: this one holds its write (a CSB 19 disk of the
// receipt, the receipt marked paid, the invoice collected at the counter) inside its transaction
// while a second program shows the receipt in its receipts window and saves the collection. The
// second save waits for the file; once this one's write lands it finds what was done and refuses,
// naming it.

#include "EntradasRemesa.h"
#include "PruebaTesoreria.h"
#include "ProgramaExterno.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/compras/frmFacCompras.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "core/data/NumeracionVencimientos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "treasury/remesas/RecibosRemesados.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QPointer>
#include <QProcess>

#include <functional>
#include <ostream>

namespace tarnex::pruebas {
namespace {

// The table name is passed to the dues functions and to fila. The SELECT COUNT texts spell it out
// again, so both must change together.
const QString Recibos = QStringLiteral("Recibos de Clientes");
// Shown to the user as 24/00009: the first two digits come before the slash, the other five after
// it.
constexpr qint32 Factura = 2400009;

// Names the write this workstation holds. It picks the branch of the switch and also the expected
// results, where receipt 1 ends paid, sent to the bank or untouched.
enum class Primero { Disco, Pagado, Cobro };
struct Caso {
    const char* nombre;
    Primero primero;      // what this workstation holds
    QStringList segundo;  // what the second one collects (cobro_otro_puesto's mode and numbers)
    // Searched for as a substring of the second program's output, so it may be a part of what is
    // printed; the separators " | " are matched literally.
    const char* dicho;    // what the second one is told
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Caso. Without it a failing case would be printed as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class CobrosSimultaneos : public PruebaTesoreria, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        // Receipt 1 of 10,00, pending and sealed; invoice 24/00009 of 151,25 with no receipt.
        recibos_sellados(1);
        decimales_e_impuestos();
        inserta_cliente(45, QStringLiteral("CLIENTE UNO SA"));
        Documento d(ServicioDocumentos::clase(documentos::FacturasVenta));
        d.numero = Factura;
        d.fecha = QDate(2024, 6, 5);
        d.tercero = 45;
        LineaDocumento l;
        l.descripcion = QStringLiteral("Revisión");
        l.cantidad = 1;
        // With 21 % tax this gives 125 + 26,25 = 151,25, the total that one receipt of 151,25 uses
        // up completely.
        l.precio = 125;
        l.iva = 21;
        d.lineas.push_back(l);
        // A fatal failure in SetUp keeps the test body from running, so the cases never start
        // without the invoice.
        ASSERT_TRUE(ServicioDocumentos::guarda(base_datos_empresa(), d, true).ok());
        // Destination of the disk written in the Disco case.
        QDir(carpeta()).mkpath(QStringLiteral("banco"));
    }

    // The second program, started now, until its save waits for the file this one holds.
    void arranca(QProcess& hijo, const QStringList& cobro) {
        // The folder and database name come first, then the mode and its numbers. Both programs
        // therefore open the same company file.
        hijo.start(TARNEX_COBRO_OTRO_PUESTO, QStringList{carpeta(), QStringLiteral("01.MDB")} + cobro);
        // Returning here means the other program has printed "esperando". The assertion leaves
        // just this helper on failure, so the caller has to ask HasFatalFailure.
        ASSERT_TRUE(lee_hasta(hijo, {"esperando"}));
    }
};

TEST_P(CobrosSimultaneos, ElCobroDelOtroPuestoEsperaYSeRechazaNombrandoLoHecho) {
    const Caso c = GetParam();
    BaseDatos& bd = base_datos_empresa();
    QProcess hijo;
    // Shared by the three branches: called from the hook for the disk and directly for the two
    // explicit transactions.
    const auto mientras = [&] { arranca(hijo, c.segundo); };
    switch (c.primero) {
        case Primero::Disco:
            // Held with the disk written and its receipt recorded, not committed.
            pon_gancho_entrega([&](const QString& punto) {
                // The hook is told the name of the point reached. Acting on any other name as well
                // could start the same process a second time.
                if (punto == QLatin1String("temporal")) mientras();
            });
            genera_disco_csb19(entrada_csb19_remesa(ruta("banco"), 1, 1), {"2100", "0418", "45", "0200051332"}, ahora());
            // The hook holds references to locals of this test, so it must be cleared before they
            // go out of scope.
            pon_gancho_entrega({});
            break;
        case Primero::Pagado: {
            Transaccion t(bd);
            cambia_vencimientos(bd, Recibos, {1}, {{QStringLiteral("Estado"), QStringLiteral("Pagado")}});
            // Started between the write and confirma: by the time the commit runs, the other
            // program has shown the old state and its save is waiting. Started after the commit,
            // it would simply load the paid receipt and nothing would collide.
            mientras();
            t.confirma();
            break;
        }
        case Primero::Cobro: {
            Transaccion t(bd);
            // Receipt 2 covers the whole invoice of 151,25. The second program's receipt 3 for the
            // same amount would bring the sum to 302,50, and it has a different number, so the
            // refusal comes from the sum and not from a repeated number.
            guarda_vencimiento(bd, Recibos,
                               {{"Numero", 2}, {"Factura", Factura}, {"Cliente", 45}, {"Importe", 151.25},
                                {"Estado", "Pagado"}, {"Vencimiento", hoy()}, {"Moneda", 2}},
                               true);
            mientras();
            t.confirma();
            break;
        }
    }
    // A failed wait inside arranca does not stop the switch, which still goes on to its end.
    // Without this check the test would continue with a process that never reached its save.
    if (HasFatalFailure()) return;
    // Waiting has to come after the write has ended. Inside the transaction this process would
    // wait for the other one while that one waits for the file, until the 120 seconds ran out.
    ASSERT_TRUE(hijo.waitForFinished(120000));
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
    // Adds the second program's whole output to any failure below.
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 0"));
    EXPECT_TRUE(salida.contains(QString::fromUtf8(c.dicho)));

    // What the first workstation did stands, and nothing of the second's.
    const QVariantMap uno = fila(Recibos, "Numero", 1);
    // Writing the disk leaves the receipt pending, and the counter collection concerns another
    // receipt, so just the Pagado case changes this status.
    EXPECT_EQ(uno.value("Estado").toString(), c.primero == Primero::Pagado ? "Pagado" : "Pendiente");
    // Expected in all three cases, including the one that changes the status through
    // cambia_vencimientos: a change of status must not leave the receipt with a broken seal.
    EXPECT_EQ(SelloHashDocumento(Recibos, 1, false), "Emitida");
    EXPECT_EQ(recibos_ya_remesados({1}).size(), c.primero == Primero::Disco ? 1u : 0u);
    // Counts receipts 2 and 3 alike. A result of 2 would mean that both collections were saved.
    EXPECT_EQ(bd.valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = ?", {Factura}).toInt(),
              c.primero == Primero::Cobro ? 1 : 0);
}

// The first two cases try to mark receipt 1 paid, against a disk and against a change of status;
// the third adds a receipt to a fully collected invoice. The last argument turns nombre into the
// test name, so names must be unique and hold just letters, digits or underscores.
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

// A paid note given up by its invoice while another workstation records that the bank collected
// the invoice's receipt: the give-up waits for the file and, once that write lands, finds the
// receipt paid through a bank file and refuses to change it, naming it.
class NotaQuitadaMientrasCobro : public PruebaTesoreria {};

// The invoice is worth 150,00: its own line of 50 plus note 10, worth 100, with no tax. Giving up
// the note would leave 50,00, so a receipt still at 150,00 shows that it was not recalculated.
TEST_F(NotaQuitadaMientrasCobro, LaNotaNoTocaElReciboQueElBancoCobro) {
    estado().EstadoInicialRecibos = QStringLiteral("Pendiente");
    inserta_cliente(45, QStringLiteral("CLIENTE UNO SA"));
    inserta("Cabecera Albaranes de Venta",
            {{"Numero", 10}, {"Fecha", QDate(2024, 6, 1)}, {"Cliente", 45}, {"Moneda", 2}, {"Facturado", true},
             {"Documento", "En Facturas de Venta nº 2400009"}, {"Pagado", true}});
    inserta("Lineas Albaranes de Venta",
            {{"Numero", 10}, {"Linea", 1}, {"Descripcion", "Revisión"}, {"Cantidad", 1}, {"Precio", 100}, {"IVA", 0}});
    inserta("Cabecera Facturas de Venta",
            {{"Numero", Factura}, {"Fecha", QDate(2024, 6, 1)}, {"Cliente", 45}, {"Moneda", 2}});
    inserta("Lineas Facturas de Venta",
            {{"Numero", Factura}, {"Linea", 1}, {"Descripcion", "Montaje"}, {"Cantidad", 1}, {"Precio", 50}, {"IVA", 0}});
    // This line brings note 10 into the invoice through its article code, which ends in the note's
    // number; it carries no price of its own.
    inserta("Lineas Facturas de Venta", {{"Numero", Factura}, {"Linea", 2}, {"Articulo", "ALBARA0000010"}});
    inserta(Recibos, {{"Numero", 1}, {"Factura", Factura}, {"Orden", 1}, {"Cliente", 45}, {"Importe", 150.0},
                      {"Estado", "Pendiente"}, {"Vencimiento", QDate(2024, 6, 1)}, {"Moneda", 2}});
    SelloHashDocumento(Recibos, 1, true);
    // Source of the words expected later: format, file name without its folder, and date, giving
    // "fichero SEPA «junio.xml» del 03/06/2024".
    inserta("Recibos Remesados", {{"Recibo", 1}, {"Importe", 150.0}, {"Formato", "SEPA"}, {"Fichero", "/banco/junio.xml"},
                                  {"Fecha", QDateTime(QDate(2024, 6, 3), QTime(10, 0))}, {"Devuelto", false}});
    BaseDatos& bd = base_datos_empresa();
    // Declared outside the block so that it outlives the transaction. The process can finish its
    // save only after that block has ended.
    QProcess hijo;
    {
        Transaccion t(bd);
        cambia_vencimientos(bd, Recibos, {1}, {{QStringLiteral("Estado"), QStringLiteral("Pagado")}});
        hijo.start(TARNEX_COBRO_OTRO_PUESTO, {carpeta(), QStringLiteral("01.MDB"), QStringLiteral("quita_albaran"),
                                              QString::number(Factura), QStringLiteral("10")});
        // Failing here leaves the test without reaching confirma, and the status change is not
        // committed.
        ASSERT_TRUE(lee_hasta(hijo, {"esperando"}));
        t.confirma();
    }
    // Called after the commit, as the other program cannot end while its save waits for the file.
    const QString salida = termina(hijo);
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 0"));
    EXPECT_TRUE(salida.contains("- Recibo 1 (150,00): fichero SEPA «junio.xml» del 03/06/2024 | Si se cambia su importe, "
                                "el banco cobrará igualmente lo que se le pidió."));
    const QVariantMap uno = fila(Recibos, "Numero", 1);
    EXPECT_DOUBLE_EQ(uno.value("Importe").toDouble(), 150);
    EXPECT_EQ(uno.value("Estado").toString(), "Pagado");
    // The refusal covers the whole operation: the note still counts as invoiced, as well as the
    // receipt keeping its amount.
    EXPECT_TRUE(bd.valor_consulta("SELECT [Facturado] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = 10").toBool());
}

// Two workstations paying the same money: this one pays (through the purchase invoice's «Pagar el
// Importe Pendiente» and the payments window it opens, or through the dues writer as that window
// saves), its write held inside its transaction, while a second program pays the same thing
// through its own windows. The second save waits for the file and, once this one's write lands,
// finds what was done and refuses, naming it; a new due's number taken meanwhile is named too.
const QString Pagos = QStringLiteral("Pagos a Proveedores");
constexpr qint32 ConPlan = 2400005;     // 305,02, one payment planned by its payment method
constexpr qint32 SinPlan = 2400006;     // 74,42, no payment method: no payment planned
constexpr qint32 DeVenta = 2400009;     // a sales invoice of 151,25, its agent 3
constexpr qint32 Nota = 2400007;        // a purchase note of 74,42, no payment planned
constexpr qint32 ConComision = 2400010; // a sales invoice of 1.210,00, its agent 3 on 10 % of the base: 100,00
// Payments of purchase notes live in a table of their own, though the document's number is still
// in the column [Factura]. pagar_pendiente uses this name to choose which kind of document to
// open.
const QString PagosNotas = QStringLiteral("Pagos de Notas de Compra");

// Ways in which this workstation makes its write: through the windows, as a new payment row, by
// marking row 1 paid, or as a new receipt. The checks at the end of the test switch on the same
// value.
enum class PrimerPago { PagarPendiente, NuevoPago, Marcado, NuevoRecibo };
struct CasoPago {
    const char* nombre;
    PrimerPago primero;
    QString tabla;        // the dues table this workstation writes
    // Zero makes the test skip the count and sum taken beforehand, as such a case marks row 1 or
    // adds a receipt with no invoice.
    qint32 documento;     // the document whose dues both take (0: none)
    QStringList segundo;  // cobro_otro_puesto's mode and arguments
    const char* dicho;    // what the second one is told
};
void PrintTo(const CasoPago& c, std::ostream* os) { *os << c.nombre; }

class PagosSimultaneos : public PruebaTesoreria, public ::testing::WithParamInterface<CasoPago> {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        reloj(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
        decimales_e_impuestos();
        estado().EstadoInicialRecibos = QStringLiteral("Pendiente");
        // One payment of 100 % at 30 days. Just the ConPlan purchase uses this method, so it is
        // the one purchase that starts with a payment planned.
        inserta("Formas de Pago", {{"Codigo", 7}, {"Nombre", "TRANSFERENCIA 30 DIAS"}, {"Numero Pagos", 1},
                                   {"Dias Pago 1", 30}, {"Porcentaje Pago 1", 100.0}});
        inserta("Proveedores", {{"Codigo", 7}, {"Razon Social", "SUMINISTROS SIETE SL"}});
        inserta_cliente(45, QStringLiteral("CLIENTE UNO SA"));
        inserta("Representantes", {{"Codigo", 3}, {"Nombre", "ANA REPRESENTANTE"}});
        inserta("Empleados", {{"Codigo", 4}, {"Nombre", "LUIS EMPLEADO"}});
        // Totals with 21 % tax: 252,08 gives 305,0168, rounded to 305,02, and 61,50 gives 74,415,
        // rounded to 74,42. A second payment of 74,42 makes the 148,84 of the expected messages.
        compra(ConPlan, 7, 252.08);
        compra(SinPlan, 0, 61.50);
        compra(Nota, 0, 61.50, documentos::NotasCompra);
        Documento d(ServicioDocumentos::clase(documentos::FacturasVenta));
        d.numero = DeVenta;
        d.fecha = QDate(2024, 6, 5);
        d.tercero = 45;
        d.lineas.push_back(linea(125));
        ASSERT_TRUE(ServicioDocumentos::guarda(base_datos_empresa(), d, true).ok());
        Documento dc(ServicioDocumentos::clase(documentos::FacturasVenta));
        dc.numero = ConComision;
        dc.fecha = QDate(2024, 6, 5);
        dc.tercero = 45;
        dc.representante = 3;
        // 10 % of a base of 1.000,00 is 100,00. Two payments of 74,42 add up to 148,84, which
        // passes that limit but fits easily in the invoice's 1.210,00, so this invoice shows which
        // of the two limits was applied.
        dc.comision = 10;
        dc.aplicar_comision = QStringLiteral("Base Imponible");
        dc.lineas.push_back(linea(1000));
        ASSERT_TRUE(ServicioDocumentos::guarda(base_datos_empresa(), dc, true).ok());
        // An agent's and an employee's payment, pending; three receipts, the last one deleted.
        inserta("Pagos a Representantes", {{"Numero Pago", 1}, {"Factura", DeVenta}, {"Representante", 3},
                                           {"Importe", 15.0}, {"Estado", "Pendiente"}, {"Vencimiento", QDate(2024, 7, 5)},
                                           {"Moneda", 2}});
        inserta("Pagos a Empleados", {{"Numero Pago", 1}, {"Empleado", 4}, {"Importe", 900.0},
                                      {"Estado", "Pendiente"}, {"Vencimiento", QDate(2024, 7, 5)}, {"Moneda", 2}});
        for (int n = 1; n <= 3; ++n)
            guarda_vencimiento(base_datos_empresa(), Recibos,
                               {{"Numero", n}, {"Cliente", 45}, {"Importe", 10.0}, {"Estado", "Pendiente"},
                                {"Vencimiento", QDate(2024, 7, 5)}, {"Moneda", 2}},
                               true);
        // Leaves receipts 1 and 2 stored with number 3 already used. The next number must be 4,
        // which would come out as 3 if it were worked out from the highest stored row.
        elimina_vencimiento(base_datos_empresa(), Recibos, 3);
    }
    void TearDown() override {
        // The payments windows are opened by the document, not by the fixture, so they are found
        // by object name. They go before the document that opened them.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmRecibosPagos")) delete w;
        // Must come before the base teardown; left to the fixture's destructor, the form would
        // outlive whatever the base class takes down.
        documento_.reset();
        PruebaTesoreria::TearDown();
    }
    // Quantity 1 at 21 %, so a document with one such line totals its price times 1,21.
    static LineaDocumento linea(double precio) {
        LineaDocumento l;
        l.descripcion = QStringLiteral("Material");
        l.cantidad = 1;
        l.precio = precio;
        l.iva = 21;
        return l;
    }
    // With forma_pago 0 no payment is planned. The supplier's own number is built from numero,
    // which keeps it different for each purchase.
    void compra(qint32 numero, qint32 forma_pago, double precio, const QString& tipo = documentos::FacturasCompra) {
        Documento d(ServicioDocumentos::clase(tipo));
        d.numero = numero;
        d.fecha = QDate(2024, 6, 5);
        d.tercero = 7;
        d.su_numero = QStringLiteral("F-%1").arg(numero);
        d.forma_pago = forma_pago;
        d.lineas.push_back(linea(precio));
        ASSERT_TRUE(ServicioDocumentos::guarda(base_datos_empresa(), d, true).ok());
    }
    // This workstation's «Pagar el Importe Pendiente» on the invoice: the payments window it
    // opened, the payment proposed as paid.
    frmRecibosPagos* pagar_pendiente(qint32 numero, const QString& tabla) {
        documento_ = std::make_unique<frmFacCompras>();
        documento_->NombreDocumento = tabla == PagosNotas ? documentos::NotasCompra : documentos::FacturasCompra;
        // The number is set before show, and events are processed before paying, so the form has
        // the document loaded when pagar_pendiente runs.
        documento_->setCodigoBusqueda(QString::number(numero));
        documento_->show();
        procesa();
        documento_->pagar_pendiente();
        procesa();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<frmRecibosPagos*>(w); r && r->isVisible()) {
                // An entry that is missing would give index -1 and leave the combo with no
                // selection, not raise an error.
                r->estado_combo()->setCurrentIndex(r->estado_combo()->findText(QStringLiteral("Pagado")));
                return r;
            }
        // No payments window came up. The caller asserts on the pointer and prints the messages
        // shown, which may tell why.
        return nullptr;
    }
    // Lines read while waiting are kept in salida_, because the final read returns just what is
    // left in the pipe. The number printed as "propuesto 4" would otherwise be lost if it came
    // before "esperando".
    void arranca(QProcess& hijo, const QStringList& modo) {
        hijo.start(TARNEX_COBRO_OTRO_PUESTO, QStringList{carpeta(), QStringLiteral("01.MDB")} + modo);
        ASSERT_TRUE(lee_hasta(hijo, {"esperando"},
                              [this](const QByteArray& l) { salida_ += QString::fromUtf8(l) + QLatin1Char('\n'); }))
            << salida_.toStdString();
    }
    qint32 cuantos(const QString& tabla, qint32 documento) {
        return base_datos_empresa()
            .valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [Factura] = ?").arg(tabla), {documento})
            .toInt();
    }
    // SUM over no rows is NULL; COALESCE makes it 0, the starting value for a document with no
    // payments.
    double suma(const QString& tabla, qint32 documento) {
        return base_datos_empresa()
            .valor_consulta(QStringLiteral("SELECT COALESCE(SUM([Importe]), 0) FROM [%1] WHERE [Factura] = ?").arg(tabla),
                            {documento})
            .toDouble();
    }

    // Kept in the fixture so that the document stays alive after pagar_pendiente returns, while
    // its payments window is still in use.
    std::unique_ptr<frmFacCompras> documento_;
    QString salida_;
};

TEST_P(PagosSimultaneos, ElPagoDelOtroPuestoEsperaYSeRechazaNombrandoLoHecho) {
    const CasoPago c = GetParam();
    BaseDatos& bd = base_datos_empresa();
    // Taken before the transaction, since the agent's table already holds 15,00 for DeVenta. The
    // final checks compare with this start and not with zero.
    const double antes = c.documento ? suma(c.tabla, c.documento) : 0;
    const qint32 cuantos_antes = c.documento ? cuantos(c.tabla, c.documento) : 0;
    // Number of the payment planned in SetUp. A missing row converts to 0, which the assertion
    // below catches in every case, not just in the one that pays it.
    const qint32 planeado =
        bd.valor_consulta("SELECT [Numero] FROM [Pagos a Proveedores] WHERE [Factura] = ?", {ConPlan}).toInt();
    ASSERT_GT(planeado, 0);
    QProcess hijo;
    qint32 numero_propio = 0;
    {
        Transaccion t(bd);
        switch (c.primero) {
            case PrimerPago::PagarPendiente: {
                frmRecibosPagos* r = pagar_pendiente(c.documento, c.tabla);
                ASSERT_TRUE(r) << msg.textos_mostrados().join('|').toStdString();
                // Field 0 holds the number of the payment on screen. For ConPlan it is compared
                // later with planeado, to show that the window took the existing payment and did
                // not propose a new one.
                numero_propio = r->campo(0)->text().toInt();
                ASSERT_TRUE(r->guardar()) << msg.textos_mostrados().join('|').toStdString();
                break;
            }
            case PrimerPago::NuevoPago:
                numero_propio = numero_vencimiento_siguiente(bd, c.tabla);
                // One row serves two tables: suppliers' payments are looked up by Numero and
                // agents' by Numero Pago, so both carry the same value. For DeVenta the amount
                // brings 15,00 to 89,42, still under 151,25; the other program's 74,42 would reach
                // 163,84.
                guarda_vencimiento(bd, c.tabla,
                                   {{"Numero", numero_propio}, {"Numero Pago", numero_propio}, {"Factura", c.documento},
                                    {"Proveedor", 7}, {"Representante", 3}, {"Importe", 74.42}, {"Estado", "Pagado"},
                                    {"Vencimiento", hoy()}, {"Moneda", 2}},
                                   true);
                break;
            case PrimerPago::Marcado:
                // Row 1 is the payment that SetUp left pending in the agents' or the employees'
                // table.
                cambia_vencimientos(bd, c.tabla, {1}, {{QStringLiteral("Estado"), QStringLiteral("Pagado")}});
                break;
            case PrimerPago::NuevoRecibo:
                // Takes number 4 inside the transaction, after the deleted 3. The second program
                // cannot see it yet and proposes 4 too.
                numero_propio = numero_vencimiento_siguiente(bd, Recibos);
                guarda_vencimiento(bd, Recibos,
                                   {{"Numero", numero_propio}, {"Cliente", 45}, {"Importe", 20.0},
                                    {"Estado", "Pendiente"}, {"Vencimiento", hoy()}, {"Moneda", 2}},
                                   true);
                break;
        }
        // Comes after the write and before the commit, so the other program loads its windows with
        // the old data and then waits to save.
        arranca(hijo, c.segundo);
        // Returning from inside the block drops the transaction without confirming it.
        if (HasFatalFailure()) return;
        t.confirma();
    }
    ASSERT_TRUE(hijo.waitForFinished(120000));
    // Appended to the lines gathered by arranca, so the checks search the complete output.
    salida_ += QString::fromUtf8(hijo.readAllStandardOutput());
    SCOPED_TRACE(salida_.toStdString());
    EXPECT_TRUE(salida_.contains("fin 0"));
    EXPECT_TRUE(salida_.contains(QString::fromUtf8(c.dicho)));

    // What the first workstation did stands, and nothing of the second's.
    switch (c.primero) {
        // With a plan, the one existing payment changes to paid and no row is added. Without it,
        // the document goes from no payments to exactly one of 74,42.
        case PrimerPago::PagarPendiente:
            if (c.documento == ConPlan) {
                // The planned payment itself was paid: no other beside it.
                EXPECT_EQ(numero_propio, planeado);
                EXPECT_EQ(cuantos(Pagos, ConPlan), 1);
                EXPECT_EQ(fila(Pagos, "Numero", planeado).value("Estado").toString(), "Pagado");
                EXPECT_DOUBLE_EQ(suma(Pagos, ConPlan), 305.02);
            } else {
                EXPECT_EQ(cuantos(c.tabla, c.documento), 1);
                EXPECT_DOUBLE_EQ(suma(c.tabla, c.documento), 74.42);
            }
            break;
        case PrimerPago::NuevoPago:
            EXPECT_EQ(cuantos(c.tabla, c.documento), cuantos_antes + 1);
            EXPECT_DOUBLE_EQ(suma(c.tabla, c.documento), antes + 74.42);
            break;
        case PrimerPago::Marcado:
            EXPECT_EQ(fila(c.tabla, "Numero Pago", 1).value("Estado").toString(), "Pagado");
            // Still the single row from SetUp: the second program was marking it too, so nothing
            // should have been added.
            EXPECT_EQ(bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(c.tabla)).toInt(), 1);
            break;
        case PrimerPago::NuevoRecibo:
            // The deleted receipt's number was given to neither.
            EXPECT_EQ(numero_propio, 4);
            EXPECT_TRUE(salida_.contains("propuesto 4"));
            EXPECT_TRUE(fila(Recibos, "Numero", 3).isEmpty());
            // Receipts 1, 2 and 4. The refused receipt left no row, and the next number is the 5
            // that its window was offered.
            EXPECT_EQ(bd.valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes]").toInt(), 3);
            EXPECT_EQ(numero_vencimiento_siguiente(bd, Recibos), 5);
            break;
    }
}

// Where a payment is planned, both windows hold the same row and the refusal speaks of a change;
// where none is, each brings its own and the refusal speaks of the sum. The "nuevo" cases use
// number 9, which is free, so a taken number cannot be the reason. The "alta" case has no invoice
// to exceed and collides on the number alone.
INSTANTIATE_TEST_SUITE_P(
    Parejas, PagosSimultaneos,
    ::testing::Values(
        CasoPago{"DosPagarPendienteSobreElPagoPlaneado", PrimerPago::PagarPendiente, Pagos, ConPlan,
                 {"pendiente", documentos::FacturasCompra, QString::number(ConPlan)},
                 "Otro puesto ha cambiado este pago mientras estaba en pantalla: ahora está «Pagado»."},
        CasoPago{"DosPagarPendienteSinPagoPlaneado", PrimerPago::PagarPendiente, Pagos, SinPlan,
                 {"pendiente", documentos::FacturasCompra, QString::number(SinPlan)},
                 "No se ha guardado el pago: los pagos de la Factura de Compra nº 24/00006 sumarían 148,84 y su "
                 "total es 74,42. | Ya tiene estos: | - Pago 2 (74,42): «Pagado» | Si ya ha pagado uno de ellos, "
                 "márquelo «Pagado» en lugar de añadir otro."},
        CasoPago{"DosPagarPendienteEnUnaNotaDeCompra", PrimerPago::PagarPendiente, PagosNotas, Nota,
                 {"pendiente", documentos::NotasCompra, QString::number(Nota)},
                 "No se ha guardado el pago: los pagos de la Nota de Compra nº 24/00007 sumarían 148,84 y su total "
                 "es 74,42."},
        CasoPago{"PagosAProveedoresJuntoAPagarPendiente", PrimerPago::PagarPendiente, Pagos, SinPlan,
                 {"nuevo", "9", QString::number(SinPlan), "74,42", Pagos},
                 "No se ha guardado el pago: los pagos de la Factura de Compra nº 24/00006 sumarían 148,84"},
        CasoPago{"PagarPendienteJuntoAPagosAProveedores", PrimerPago::NuevoPago, Pagos, SinPlan,
                 {"pendiente", documentos::FacturasCompra, QString::number(SinPlan)},
                 "No se ha guardado el pago: los pagos de la Factura de Compra nº 24/00006 sumarían 148,84"},
        CasoPago{"PagoARepresentantePasadoDeSuFactura", PrimerPago::NuevoPago,
                 QStringLiteral("Pagos a Representantes"), DeVenta,
                 {"nuevo", "9", QString::number(DeVenta), "74,42", "Pagos a Representantes"},
                 "No se ha guardado el pago: los pagos de la Factura de Venta nº 24/00009 sumarían 163,84 y su "
                 "total es 151,25."},
        // Capped at the commission, not at the invoice's 1.210,00.
        CasoPago{"PagoARepresentantePasadoDeSuComision", PrimerPago::NuevoPago,
                 QStringLiteral("Pagos a Representantes"), ConComision,
                 {"nuevo", "9", QString::number(ConComision), "74,42", "Pagos a Representantes"},
                 "No se ha guardado el pago: los pagos de la Factura de Venta nº 24/00010 sumarían 148,84 y su "
                 "comisión es 100,00."},
        CasoPago{"PagoARepresentanteYaPagado", PrimerPago::Marcado, QStringLiteral("Pagos a Representantes"), 0,
                 {"pagado", "1", "Pagos a Representantes"},
                 "Otro puesto ha cambiado este pago mientras estaba en pantalla: ahora está «Pagado»."},
        CasoPago{"PagoAEmpleadoYaPagado", PrimerPago::Marcado, QStringLiteral("Pagos a Empleados"), 0,
                 {"pagado", "1", "Pagos a Empleados"},
                 "Otro puesto ha cambiado este pago mientras estaba en pantalla: ahora está «Pagado»."},
        CasoPago{"DosRecibosNuevosTrasEliminarElUltimo", PrimerPago::NuevoRecibo, Recibos, 0,
                 {"alta", Recibos, "45", "10,00"},
                 "Otro puesto ha dado el número 4 a otro recibo mientras creaba este: no se ha guardado. | Se le "
                 "propone el número 5: pulse «Guardar» de nuevo."}),
    [](const ::testing::TestParamInfo<CasoPago>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace tarnex::pruebas

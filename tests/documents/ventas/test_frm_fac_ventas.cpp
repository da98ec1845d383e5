// The sales invoice window through its widgets, offscreen, and the receipt plan beside it: the
// whole life of an invoice with its receipts, refusals that keep what was typed, a save that fails
// half-way, delivery notes shown expanded, deleting, the risk warning, issuing and the commands
// that reach other windows.

#include "RespuestaInterfaz.h"
#include "core/text/FormatoImporte.h"
#include "ListaPrueba.h"
#include "../VentanaPrueba.h"
#include "../lineas/PruebaLineas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/text/Formato.h"
#include "core/text/RutinasTexto.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosTbai.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/FacturasVentas.h"
#include "documents/ventas/frmFacVentas.h"
#include "schema/ConfiguracionEmpresa.h"
#include "ui/controls/ACPRibbon.h"
#include "BaseDatosPrueba.h"
#include "SqliteDirecta.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QStyle>
#include <QTabWidget>

namespace tarnex::pruebas {
namespace {

// The receipts window as the invoice window sees it: two properties, its fields and state combo.
class RecibosFalsa : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento MEMBER documento)
    Q_PROPERTY(QString AltaRapida MEMBER alta)
    Q_PROPERTY(QString CodigoBusqueda MEMBER codigo)
    Q_PROPERTY(bool RefrescoBlanco MEMBER refresco)
public:
    RecibosFalsa() {
        ultima() = this;
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 48}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString("bdCampo(%1)").arg(i));
        }
        auto* c = new QComboBox(this);
        c->setObjectName("comEstado");
        c->addItems({"Cobrado", "Pendiente"});
    }
    ~RecibosFalsa() override {
        if (ultima() == this) ultima() = nullptr;
    }
    QString campo(int i) const { return findChild<QLineEdit*>(QString("bdCampo(%1)").arg(i))->text(); }
    static RecibosFalsa*& ultima() {
        static RecibosFalsa* v = nullptr;
        return v;
    }
    QString documento, alta, codigo;
    bool refresco = false;
};

class VentanaFacVentas : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        reloj(QDateTime(QDate(2026, 1, 10), QTime(10, 0)));
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C51", "C72", "C73", "C74"});
        inserta_usuario(*u, "luis", {"C51", "C72"});
        estado().UsuarioActual = "ana";
        estado().EstadoInicialRecibos = "Pendiente";
        estado().CajaRecibos = 1;
        articulo("A", "Artículo A", {{"PVP 1", 40.0}, {"Tipo Impuesto", 1}, {"Stock", 10.0}});
        articulo("B", "Artículo B", {{"PVP 1", 5.11}, {"Tipo Impuesto", 1}, {"Stock", 10.0}});
        for (const char* a : {"A1", "A2", "A3", "A4"}) articulo(a, QString("Artículo ") + a, {{"Stock", 10.0}});
        fila("Formas de Pago", {{"Codigo", 3}, {"Nombre", "30-60-90"}, {"Numero Pagos", 3}, {"Dias Pago 1", 30},
                                {"Dias Pago 2", 60}, {"Dias Pago 3", 90}, {"Porcentaje Pago 1", 33.33},
                                {"Porcentaje Pago 2", 33.33}, {"Porcentaje Pago 3", 33.34}});
        fila("Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete"}, {"Domicilio", "Calle Mayor 1"},
                          {"Forma de Pago", 3}, {"Dia Pago 1", 5}, {"Dia Pago 2", 20}, {"Banco", "Banco Uno"},
                          {"IBAN", "ES91"}});
        // Another invoice's receipt: the new ones come after it.
        fila("Recibos de Clientes", {{"Numero", 119}, {"Factura", 2500001}, {"Importe", 5.0},
                                     {"Estado", "Cobrado"}});
    }
    void TearDown() override {
        w.reset();
        PruebaLineas::TearDown();
    }

    frmFacVentas& abre(const QString& tipo = "Facturas de Venta") {
        w = std::make_unique<frmFacVentas>();
        w->NombreDocumento = tipo;
        w->carga();
        return *w;
    }
    void teclea_linea(const QString& codigo, const QString& cantidad) {
        pruebas::teclea_linea(w->rejilla()->lineas(), codigo, cantidad);
    }
    // Types one cell: a key opens the editor where the grid takes one, a double click elsewhere
    // (surcharge, price with tax).
    void teclea_celda(int fila, int columna, const QString& texto) {
        LineasDocumento& l = w->rejilla()->lineas();
        l.fija_cursor(fila, columna);
        l.tecla_rejilla(texto.at(0).unicode());
        if (!l.editor().visible) l.doble_clic(fila, columna);
        l.texto_editor(texto);
        l.tecla_editor(Qt::Key_Return);
    }
    // A header field by its model field, found by the objectName the kind's field table gives it.
    QLineEdit* campo(Campo c) {
        return w->findChild<QLineEdit*>(def_campo(*clase_documento(w->NombreDocumento), c)->control);
    }
    QLineEdit* serie() { return w->campo(IndiceSerie); }
    QLineEdit* contador() { return w->campo(IndiceContador); }
    void sale(Campo c) { sale_de(campo(c)); }
    void teclea(Campo c, const QString& texto) {
        campo(c)->setFocus();
        campo(c)->setText(texto);
        emit campo(c)->textEdited(texto);
        sale(c);
    }
    QString etiqueta(int i) { return w->importe(i)->text(); }
    double stock(const QString& a) {
        return bd().valor_consulta("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = ?", {a}).toDouble();
    }
    QString ultima_linea_log() {
        QFile f(ruta("LOG"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QStringList l = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        return l.isEmpty() ? QString() : l.last();
    }
    int cuenta(const QString& sql) { return bd().valor_consulta(sql).toInt(); }
    QStringList columna_recibos(int c) { return tarnex::pruebas::columna_de(w->recibos(), c); }
    // The new invoice 26/00001 for client 7 with 5 × A and 1 × B: 248,18.
    void factura_nueva() {
        w->anadir();
        teclea(Campo::Tercero, "7");
        w->rejilla()->lineas().fija_cursor(1, 0);
        teclea_linea("A", "5");
        w->rejilla()->lineas().nuevo_articulo();
        teclea_linea("B", "1");
    }

    std::unique_ptr<frmFacVentas> w;
};

// --- Receipt plan ---------------------------------------------------------------------------------

TEST_F(VentanaFacVentas, ReceiptPlanCases) {
    bd().Execute("DELETE FROM [Recibos de Clientes]");
    fila("Formas de Pago", {{"Codigo", 1}, {"Numero Pagos", 3}, {"Dias Pago 1", 30}, {"Dias Pago 2", 60},
                            {"Dias Pago 3", 90}, {"Porcentaje Pago 1", 33.33}, {"Porcentaje Pago 2", 33.33},
                            {"Porcentaje Pago 3", 33.33}});
    fila("Formas de Pago", {{"Codigo", 2}, {"Numero Pagos", 1}, {"Dias Pago 1", 0}, {"Porcentaje Pago 1", 100.0}});
    fila("Formas de Pago", {{"Codigo", 4}, {"Numero Pagos", 2}, {"Dias Pago 1", 10}, {"Dias Pago 2", 20},
                            {"Porcentaje Pago 1", 50.0}, {"Porcentaje Pago 2", 30.0}});
    fila("Formas de Pago", {{"Codigo", 5}, {"Numero Pagos", 0}});
    fila("Clientes", {{"Codigo", 8}, {"Razon Social", "Sin días"}, {"Dia Pago 1", 0}, {"Dia Pago 2", 0}});
    struct Caso {
        const char* que;
        QString forma, fecha, cliente, total;
        qint32 ultimo;  // highest receipt stored before (0: none)
        QStringList numeros, vencimientos, importes;
        QString suma, pendiente;
        qint16 moneda = formato::Euros;  // the document's
        qint16 principal = formato::Euros;
    } casos[] = {
        {"worked example", "1", "15-03-2023", "8", "1.000,00", 119, {"120", "121", "122"},
         {"14-04-2023", "14-05-2023", "13-06-2023"}, {"333,30", "333,30", "333,40"}, "1.000,00", "0,00"},
        {"one instalment on the day", "2", "15-03-2023", "8", "200,00", 0, {"1"}, {"15-03-2023"}, {"200,00"},
         "200,00", "0,00"},
        {"percentages short of 100", "4", "15-03-2023", "99", "200,00", 0, {"1", "2"}, {"25-03-2023", "04-04-2023"},
         {"100,00", "100,00"}, "200,00", "0,00"},
        {"thirds of 100", "1", "15-03-2023", "8", "100,00", 0, {"1", "2", "3"},
         {"14-04-2023", "14-05-2023", "13-06-2023"}, {"33,33", "33,33", "33,34"}, "100,00", "0,00"},
        {"payment days move every due", "1", "10-01-2026", "7", "248,18", 0, {"1", "2", "3"},
         {"20-02-2026", "20-03-2026", "20-04-2026"}, {"82,72", "82,72", "82,74"}, "248,18", "0,00"},
        {"no payment method", "", "15-03-2023", "8", "50,00", 0, {}, {}, {}, "0,00", "50,00"},
        {"unknown payment method", "77", "15-03-2023", "8", "50,00", 0, {}, {}, {}, "0,00", "50,00"},
        {"no instalments", "5", "15-03-2023", "8", "50,00", 0, {}, {}, {}, "0,00", "50,00"},
        // Whole pesetas by instalment, the last one completing a TOTAL with cents, shown with them.
        {"thirds in pesetas", "1", "15-03-2023", "8", "2.336.739,90", 0, {"1", "2", "3"},
         {"14-04-2023", "14-05-2023", "13-06-2023"}, {"778.835,00", "778.835,00", "779.069,90"}, "2.336.739,90",
         "0,00", formato::Pesetas},
        // A euro document of a peseta company: its dues and their sums with its cents.
        {"thirds in euros of a peseta company", "1", "15-03-2023", "8", "100,00", 0, {"1", "2", "3"},
         {"14-04-2023", "14-05-2023", "13-06-2023"}, {"33,33", "33,33", "33,34"}, "100,00", "0,00", formato::Euros,
         formato::Pesetas},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        estado().MonedaPrincipal = c.principal;
        bd().Execute("DELETE FROM [Recibos de Clientes]");
        if (c.ultimo) fila("Recibos de Clientes", {{"Numero", c.ultimo}, {"Factura", 1}});
        const Importe total = *lee_importe(QString(c.total));
        const auto filas = plan_recibos(c.forma, c.fecha, c.cliente, total, "Recibos de Clientes", c.moneda);
        QStringList n, v, i;
        for (const FilaRecibo& f : filas) {
            const QStringList t = textos_recibo(f, c.moneda);
            // What the list shows is what a save reads back.
            EXPECT_EQ(recibo_de_textos(t).importe, f.importe);
            n << t[0];
            v << t[1];
            i << t[2];
        }
        EXPECT_EQ(n, c.numeros);
        EXPECT_EQ(v, c.vencimientos);
        EXPECT_EQ(i, c.importes);
        const auto [suma, pendiente] = suma_recibos(filas, total, c.moneda);
        EXPECT_EQ(suma, c.suma);
        EXPECT_EQ(pendiente, c.pendiente);
        // Only a known client gives the state and its bank.
        if (!filas.empty()) EXPECT_EQ(filas[0].estado.isEmpty(), c.cliente == "99");
    }
}

// --- Whole flow -----------------------------------------------------------------------------------

// An impossible date is refused as the field is left and again at F9, in the same words, the
// focus on the date: never a type error, and nothing is stored.
TEST_F(VentanaFacVentas, AnImpossibleDateIsRefusedAtTheSaveAsWhenItsFieldIsLeft) {
    abre();
    w->show();
    QApplication::setActiveWindow(w.get());
    factura_nueva();
    teclea(Campo::Fecha, "31-02-2027");
    EXPECT_EQ(msg.textos_mostrados().last(), "Fecha incorrecta.");
    campo(Campo::Observaciones)->setFocus();
    msg.limpia();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Fecha incorrecta."}));
    EXPECT_EQ(QApplication::focusWidget(), campo(Campo::Fecha));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]"), 0);
    EXPECT_TRUE(w->creando());
}

TEST_F(VentanaFacVentas, InvoiceFromNewToReopened) {
    opcion("Residuos", "Si");
    abre();
    EXPECT_FALSE(w->hay_registros());
    w->anadir();
    EXPECT_EQ(serie()->text(), "26");
    EXPECT_EQ(contador()->text(), "00001");
    EXPECT_EQ(campo(Campo::Fecha)->text(), "10-01-2026");
    teclea(Campo::Tercero, "7");
    EXPECT_EQ(campo(Campo::Domicilio)->text(), "Calle Mayor 1");
    EXPECT_EQ(campo(Campo::FormaPago)->text(), "3");
    // Nothing owed yet: no receipt is planned until the lines make a total.
    EXPECT_EQ(columna_recibos(1), QStringList());
    // Prompt-payment discount, expenses, carriage, withholding and a commission on the total.
    teclea(Campo::DescuentoPP, "2");
    teclea(Campo::Gastos, "12,30");
    teclea(Campo::Portes, "7,70");
    teclea(Campo::Retencion, "15");
    teclea(Campo::Comision, "5");
    ASSERT_EQ(w->aplicar_comision(), "Total");
    LineasDocumento& l = w->rejilla()->lineas();
    struct Celda {
        int columna;
        QString texto;
    };
    const auto teclea_fila = [&](std::initializer_list<Celda> celdas) {
        for (const Celda& c : celdas) teclea_celda(l.fila(), c.columna, c.texto);
    };
    l.fija_cursor(1, 0);
    teclea_fila({{col::Articulo, "A1"}, {col::Cantidad, "3"}, {col::Precio, "10,00"}, {col::Descuento, "10"},
                 {col::IVA, "21"}, {col::RE, "5,2"}});
    l.nuevo_articulo();
    teclea_fila({{col::Articulo, "A2"}, {col::Cantidad, "2"}, {col::Precio, "45,50"}, {col::Residuo, "0,25"},
                 {col::IVA, "10"}, {col::RE, "1,4"}});
    l.btnArtPartida_Click();
    l.nuevo_articulo();
    // The price with tax last: leaving its cell gives the price.
    teclea_fila({{col::Articulo, "A3"}, {col::Cantidad, "1"}, {col::Descuento, "5"}, {col::IVA, "21"},
                 {col::RE, "5,2"}, {col::PVP, "121"}});
    EXPECT_EQ(w->rejilla()->modelo().texto(4, col::Precio), "100,00");
    l.nuevo_articulo();
    teclea_fila({{col::Articulo, "A4"}, {col::Cantidad, "4"}, {col::Precio, "2,50"}, {col::IVA, "4"},
                 {col::RE, "0,5"}});
    EXPECT_EQ(w->rejilla()->modelo().texto(3, col::Descripcion), "Total Partida");
    EXPECT_EQ(etiqueta(8), "248,18");
    EXPECT_EQ(etiqueta(0), "12,41");
    EXPECT_EQ(columna_recibos(2), QStringList({"82,72", "82,72", "82,74"}));
    EXPECT_EQ(columna_recibos(1), QStringList({"20-02-2026", "20-03-2026", "20-04-2026"}));
    // What a line stores (the residue and price with tax are shown as a stored line shows them).
    const auto guardado = [&](int r) {
        QStringList c = w->rejilla()->modelo().fila(r);
        c.removeAt(13);
        c.removeAt(8);
        return c;
    };
    const QStringList fila1 = guardado(1);

    w->guardar();
    EXPECT_FALSE(w->creando());
    EXPECT_TRUE(ultima_linea_log().endsWith(";CREACION Factura de Venta N. 2600001")) << ultima_linea_log().toStdString();
    EXPECT_DOUBLE_EQ(stock("A1"), 7);
    EXPECT_DOUBLE_EQ(stock("A4"), 6);
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 2600001, false), "Emitida");
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Historico_Cabecera] WHERE [Accion] = 'Creada' AND [Numero] = 2600001"), 1);
    auto r = bd().OpenRecordset("SELECT * FROM [Recibos de Clientes] WHERE [Factura] = 2600001 ORDER BY [Numero]");
    QStringList numeros, importes, vencimientos;
    while (!r->Eof()) {
        numeros << r->valor("Numero").toString();
        importes << formatea(r->valor("Importe"), 2);
        vencimientos << formatea(r->valor("Vencimiento"));
        EXPECT_EQ(r->valor("Descripcion").toString(), "Cobro Factura nº 2600001 del 10-01-2026");
        EXPECT_EQ(r->valor("Cliente").toInt(), 7);
        // The save seals the receipts it writes.
        EXPECT_EQ(SelloHashDocumento("Recibos de Clientes", r->valor("Numero").toInt(), false), "Emitida");
        r->MoveNext();
    }
    r.reset();
    EXPECT_EQ(numeros, QStringList({"120", "121", "122"}));
    EXPECT_EQ(importes, QStringList({"82,72", "82,72", "82,74"}));
    EXPECT_EQ(vencimientos, QStringList({"20-02-2026", "20-03-2026", "20-04-2026"}));

    abre();
    EXPECT_EQ(contador()->text(), "00001");
    EXPECT_EQ(guardado(1), fila1);
    EXPECT_EQ(w->rejilla()->modelo().texto(3, col::Descripcion), "Total Partida");
    EXPECT_EQ(w->rejilla()->modelo().texto(5, col::Articulo), "A4");
    EXPECT_EQ(etiqueta(8), "248,18");
    EXPECT_EQ(w->total_impresion(), "248,18");
    EXPECT_EQ(etiqueta(9), "248,18");
    EXPECT_EQ(etiqueta(10), "0,00");
    EXPECT_EQ(columna_recibos(0), QStringList({"120", "121", "122"}));
    EXPECT_EQ(w->boton_emitir()->text(), "Emitir Factura");
}

// --- Saving ---------------------------------------------------------------------------------------

// Receipts written at the save name the invoice by its own number, the only one it has then; once
// it is issued they name the number its client holds and its paper shows, sealed again. A
// description the user wrote is left as it is.
TEST_F(VentanaFacVentas, ReceiptsMadeAtTheSaveNameTheIssuedNumberOnceIssued) {
    abre();
    factura_nueva();
    w->guardar();
    ASSERT_FALSE(w->creando()) << msg.textos_mostrados().join("|").toStdString();
    const auto recibos = [&] {
        QStringList r;
        auto rs = bd().OpenRecordset("SELECT [Numero], [Descripcion] FROM [Recibos de Clientes] WHERE [Factura] = 2600001 "
                                     "ORDER BY [Numero]");
        for (; !rs->Eof(); rs->MoveNext()) {
            r << rs->valor(1).toString();
            EXPECT_EQ(SelloHashDocumento("Recibos de Clientes", rs->valor(0).toInt(), false), "Emitida") << rs->valor(0).toInt();
        }
        return r;
    };
    ASSERT_EQ(recibos(), QStringList(3, "Cobro Factura nº 2600001 del 10-01-2026"));
    bd().Execute("UPDATE [Recibos de Clientes] SET [Descripcion] = 'Entrega a cuenta' WHERE [Numero] = 122");
    SelloHashDocumento("Recibos de Clientes", 122, true);
    const ResultadoDocumento r = ServicioDocumentos::emite(bd(), ServicioDocumentos::clase("Facturas de Venta"), 2600001, "F26");
    ASSERT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
    EXPECT_EQ(recibos(), QStringList({"Cobro Factura nº F26 - 1 del 10-01-2026", "Cobro Factura nº F26 - 1 del 10-01-2026",
                                      "Entrega a cuenta"}));
}

// Money paid on account as the invoice is typed comes off its receipts as one «Pagado»: the
// preview shows it, and the save stores it as shown, so no bank file asks for it again.
TEST_F(VentanaFacVentas, MoneyPaidOnAccountIsAPaidReceiptInThePreviewAndTheSave) {
    abre();
    factura_nueva();
    EXPECT_EQ(etiqueta(8), "248,18");
    teclea(Campo::EntregaCuenta, "50");
    EXPECT_EQ(columna_recibos(3), QStringList({"Pendiente", "Pendiente", "Pendiente", "Pagado"}));
    EXPECT_EQ(columna_recibos(2).last(), "50,00");
    double pendiente = 0;
    for (int i = 0; i < 3; ++i) pendiente += a_doble(columna_recibos(2).at(i));
    EXPECT_NEAR(pendiente, 198.18, 0.001);
    // Paid beyond the total: the total at most, nothing left for the bank.
    teclea(Campo::EntregaCuenta, "300");
    EXPECT_EQ(columna_recibos(3), QStringList({"Pagado"}));
    EXPECT_EQ(columna_recibos(2), QStringList({"248,18"}));
    teclea(Campo::EntregaCuenta, "50");
    w->guardar();
    EXPECT_NEAR(bd().valor_consulta("SELECT SUM([Importe]) FROM [Recibos de Clientes] WHERE [Factura] = 2600001 "
                                    "AND [Estado] = 'Pendiente'")
                    .toDouble(),
                198.18, 0.001);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = 2600001 AND [Estado] = 'Pagado' "
                     "AND [Importe] = 50"),
              1);
}

TEST_F(VentanaFacVentas, SaveMovesStockBothWaysAndSpreadsTheTotal) {
    abre();
    factura_nueva();
    w->guardar();
    ASSERT_DOUBLE_EQ(stock("A"), 5);
    LineasDocumento& l = w->rejilla()->lineas();
    l.fija_cursor(1, col::Cantidad);
    l.tecla_rejilla('3');
    l.texto_editor("3");
    l.tecla_editor(Qt::Key_Return);
    EXPECT_TRUE(w->modificado());
    w->guardar();
    EXPECT_DOUBLE_EQ(stock("A"), 7);
    const int versiones = cuenta("SELECT count(*) FROM [Historico_Cabecera]");
    // Unchanged: nothing moves and nothing is versioned or logged.
    w->guardar();
    w->guardar();
    EXPECT_DOUBLE_EQ(stock("A"), 7);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Historico_Cabecera]"), versiones);
    // The total fell to 3 × 40 + 5,11 = 151,51 with VAT: the pending receipts take it.
    EXPECT_NEAR(bd().valor_consulta("SELECT SUM([Importe]) FROM [Recibos de Clientes] WHERE [Factura] = 2600001").toDouble(),
                151.38, 0.02);
}

TEST_F(VentanaFacVentas, SerialNumbersFollowTheSavedLines) {
    Linea vendida{"A", 1, 40, 0, 21};
    vendida.extra.insert("Numero Serie", "S1");
    documento("Facturas de Venta", 2600001, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}},
              {vendida, {"B", 1, 5, 0, 21}});
    const auto ofrecidas = [&] {
        return cuenta("SELECT count(*) FROM [Articulos por Numeros de Serie] WHERE [Numero Serie] = 'S1'");
    };
    abre();
    // Saving the line unchanged keeps it sold.
    teclea(Campo::Observaciones, "x");
    w->guardar();
    EXPECT_EQ(ofrecidas(), 0);
    w->rejilla()->lineas().fija_cursor(1, 0);
    w->rejilla()->lineas().btnArtEliminar_Click();
    // Deleting the line alone gives nothing back until the save.
    EXPECT_EQ(ofrecidas(), 0);
    w->guardar();
    EXPECT_EQ(ofrecidas(), 1);
    teclea(Campo::Observaciones, "y");
    w->guardar();
    EXPECT_EQ(ofrecidas(), 1);
    EXPECT_TRUE(w->rejilla()->lineas().series_liberadas().empty());
}

TEST_F(VentanaFacVentas, ChangedTotalSpreadsOverPendingReceipts) {
    documento("Facturas de Venta", 2600005, {{"Fecha", QDate(2026, 1, 2)}, {"Cliente", 7}}, {{"", 1, 90, 0, 0}});
    // Stored through the program's sealed write, as a receipt of the program.
    for (int i = 0; i < 3; ++i)
        EscrituraSellada("Recibos de Clientes", 200 + i, [&] {
            fila("Recibos de Clientes", {{"Numero", 200 + i}, {"Factura", 2600005}, {"Orden", i + 1},
                                         {"Importe", 30.0}, {"Estado", "Pendiente"}, {"Moneda", 2}});
        });
    abre();
    ASSERT_EQ(contador()->text(), "00005");
    LineasDocumento& l = w->rejilla()->lineas();
    l.fija_cursor(1, col::Precio);
    l.tecla_rejilla('1');
    l.texto_editor("100");
    l.tecla_editor(Qt::Key_Return);
    w->guardar();
    EXPECT_EQ(columna_recibos(2), QStringList({"33,33", "33,33", "33,34"}));
    for (int n : {200, 201, 202}) EXPECT_EQ(SelloHashDocumento("Recibos de Clientes", n, false), "Emitida") << n;
}

// The invoice corrected after a bank file carried its receipt (124,03 asked of the bank, the new
// total 148,23): the save tells what the bank holds and asks. No keeps what was typed and writes
// nothing; Sí keeps the receipt as the bank was asked for and puts the 24,20 in a receipt of its
// own. Deleting the invoice with its receipts asks the same.
TEST_F(VentanaFacVentas, ACorrectedInvoiceWhoseReceiptTheBankHoldsAsksAndKeepsIt) {
    documento("Facturas de Venta", 2600005, {{"Fecha", QDate(2026, 1, 2)}, {"Cliente", 7}}, {{"", 1, 124.03, 0, 0}});
    EscrituraSellada("Recibos de Clientes", 200, [&] {
        fila("Recibos de Clientes", {{"Numero", 200}, {"Factura", 2600005}, {"Orden", 1}, {"Cliente", 7},
                                     {"Importe", 124.03}, {"Estado", "Pendiente"}, {"Moneda", 2}});
    });
    fila("Recibos Remesados", {{"Recibo", 200}, {"Importe", 124.03}, {"Formato", "SEPA"}, {"Fichero", "/r/enero.xml"},
                               {"Fecha", QDateTime(QDate(2026, 1, 5), QTime(9, 0))}, {"Devuelto", false}});
    const auto recibos = [&] {
        return bd().valor_consulta("SELECT group_concat([Numero] || ':' || [Importe] || ':' || [Estado]) FROM (SELECT * "
                                   "FROM [Recibos de Clientes] WHERE [Numero] >= 200 ORDER BY [Numero])").toString();
    };
    const QString pregunta = "- Recibo 200 (124,03): fichero SEPA «enero.xml» del 05/01/2026";
    for (const Respuesta r : {Respuesta::No, Respuesta::Si}) {
        abre();
        msg.limpia();
        LineasDocumento& l = w->rejilla()->lineas();
        l.fija_cursor(1, col::Precio);
        l.tecla_rejilla('1');
        l.texto_editor("148,23");
        l.tecla_editor(Qt::Key_Return);
        msg.responde(r);
        w->guardar();
        const QString dicho = msg.textos_mostrados().join("|");
        EXPECT_TRUE(dicho.contains(pregunta)) << dicho.toStdString();
        EXPECT_TRUE(dicho.contains("la diferencia de 24,20 con el total del documento va en un recibo nuevo.\n¿Desea continuar?"))
            << dicho.toStdString();
        EXPECT_EQ(w->modificado(), r == Respuesta::No);
        EXPECT_EQ(recibos(), r == Respuesta::No ? "200:124.03:Pendiente" : "200:124.03:Pendiente,201:24.2:Pendiente");
    }
    abre();
    msg.limpia();
    msg.responde(Respuesta::Si);   // delete it
    msg.responde(Respuesta::Si);   // with its receipts
    msg.responde(Respuesta::No);   // not while the bank holds one
    w->eliminar();
    EXPECT_TRUE(msg.ultimo().texto.contains(pregunta)) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_TRUE(msg.ultimo().texto.contains("Si se borran con la factura, el banco los cobrará igualmente."));
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600005").toInt(), 1);
    EXPECT_EQ(recibos(), "200:124.03:Pendiente,201:24.2:Pendiente");
}

// A receipt changed outside the program is not covered by a save or a deletion that would rewrite
// or delete it: the change of total spread over the dues, the dues moved to another client, the
// invoice deleted with its receipts or without them. Each is refused naming the receipt, nothing
// written, and what was typed stays; a save that leaves the dues alone goes through.
TEST_F(VentanaFacVentas, AReceiptChangedOutsideTheProgramRefusesWhatWouldRewriteIt) {
    fila("Clientes", {{"Codigo", 8}, {"Razon Social", "Cliente Ocho"}});
    documento("Facturas de Venta", 2600005, {{"Fecha", QDate(2026, 1, 2)}, {"Cliente", 7}}, {{"A", 1, 90, 0, 0}});
    for (int i = 0; i < 3; ++i)
        EscrituraSellada("Recibos de Clientes", 200 + i, [&] {
            fila("Recibos de Clientes", {{"Numero", 200 + i}, {"Factura", 2600005}, {"Orden", i + 1}, {"Cliente", 7},
                                         {"Importe", 30.0}, {"Estado", i == 0 ? "Cobrado" : "Pendiente"}, {"Moneda", 2}});
        });
    bd().Execute("UPDATE [Recibos de Clientes] SET [Vencimiento] = '2026-06-30' WHERE [Numero] = 201");
    const auto guardado = [&] {
        QStringList r;
        for (const char* sql : {"SELECT group_concat([Numero] || ':' || [Importe] || ':' || [Cliente] || ':' || [Factura]) "
                                "FROM (SELECT * FROM [Recibos de Clientes] WHERE [Numero] >= 200 ORDER BY [Numero])",
                                "SELECT [Precio] || ':' || [Cantidad] FROM [Lineas Facturas de Venta] WHERE [Numero] = 2600005",
                                "SELECT [Cliente] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600005",
                                "SELECT count(*) FROM [Historico_Cabecera]"})
            r << bd().valor_consulta(sql).toString();
        return r.join(" | ");
    };
    const QString antes = guardado();
    const QString nombrado = "- Recibo 201 (30,00): modificado fuera del programa";
    struct Caso {
        const char* que;
        std::function<void()> hace;
    };
    const Caso casos[] = {
        {"total changed",
         [&] {
             LineasDocumento& l = w->rejilla()->lineas();
             l.fija_cursor(1, col::Precio);
             l.tecla_rejilla('1');
             l.texto_editor("100");
             l.tecla_editor(Qt::Key_Return);
             w->guardar();
         }},
        {"client changed",
         [&] {
             teclea(Campo::Tercero, "8");
             w->guardar();
         }},
        {"deleted with its receipts",
         [&] {
             msg.responde(Respuesta::Si);
             msg.responde(Respuesta::Si);
             w->eliminar();
         }},
        {"deleted keeping its receipts",
         [&] {
             msg.responde(Respuesta::Si);
             msg.responde(Respuesta::No);
             w->eliminar();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        abre();
        ASSERT_EQ(contador()->text(), "00005");
        msg.limpia();
        c.hace();
        EXPECT_TRUE(msg.ultimo().texto.contains(nombrado)) << msg.textos_mostrados().join("|").toStdString();
        EXPECT_EQ(guardado(), antes);
        EXPECT_EQ(SelloHashDocumento("Recibos de Clientes", 201, false), "Modificada");
        EXPECT_EQ(contador()->text(), "00005");
        if (!QString(c.que).startsWith("deleted")) EXPECT_TRUE(w->modificado());
    }
    EXPECT_FALSE(ultima_linea_log().contains("2600005"));

    // Remarks only: the dues still add up to the total and are not written; the save goes through.
    abre();
    msg.limpia();
    teclea(Campo::Observaciones, "revisar el recibo 201");
    w->guardar();
    EXPECT_FALSE(w->modificado()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(bd().valor_consulta("SELECT [Observaciones] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600005").toString(),
              "revisar el recibo 201");
}

TEST_F(VentanaFacVentas, RefusalsKeepWhatWasTyped) {
    for (int n = 1; n <= 20; ++n) documento("Facturas de Venta", 2600000 + n, {{"Fecha", QDate(2026, 1, 2)}, {"Cliente", 7}}, {});
    abre();
    w->anadir();
    ASSERT_EQ(contador()->text(), "00021");
    teclea(Campo::Observaciones, "nota escrita");
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Cliente:. Campo a rellenar obligatorio.");
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(campo(Campo::Observaciones)->text(), "nota escrita");

    contador()->setText("00007");
    teclea(Campo::Tercero, "7");
    msg.responde(Respuesta::Cancelar);
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Este número ya existe.");
    EXPECT_EQ(contador()->text(), "00021");
    EXPECT_EQ(campo(Campo::Observaciones)->text(), "nota escrita");
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Cabecera Facturas de Venta]"), 20);
    w->cancelar();

    // Without "C73" a change is refused and stays on screen.
    estado().UsuarioActual = "luis";
    teclea(Campo::Observaciones, "cambio");
    EXPECT_TRUE(w->modificado());
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual luis no tiene acceso a esta opción.");
    EXPECT_TRUE(w->modificado());
    EXPECT_EQ(campo(Campo::Observaciones)->text(), "cambio");
    estado().UsuarioActual = "ana";
    w->cancelar();

    // An issued invoice is shown again as stored.
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [SerieE] = 'F26', [NumeroE] = 1, [Emitida] = 1 WHERE [Numero] = 2600020");
    w->ultimo();
    teclea(Campo::Observaciones, "no vale");
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Este documento ya ha sido emitido, no se puede alterar");
    EXPECT_EQ(campo(Campo::Observaciones)->text(), "");
    EXPECT_FALSE(w->modificado());
}

// Two copies of the program on one company propose the same next number. The other copy saves
// first, on its own connection to the file: this one's save is told so over its own window, and
// its number field holds the next free number, under which the next save goes through.
TEST_F(VentanaFacVentas, ANumberTakenByAnotherCopyIsToldOverThisWindowWithTheNextOne) {
    for (int n = 1; n <= 20; ++n) documento("Facturas de Venta", 2600000 + n, {{"Fecha", QDate(2026, 1, 2)}, {"Cliente", 7}}, {});
    abre();
    w->show();
    w->anadir();
    ASSERT_EQ(contador()->text(), "00021");
    teclea(Campo::Tercero, "7");
    w->rejilla()->lineas().fija_cursor(1, 0);
    teclea_linea("A", "2");

    SqliteDirecta otra_copia(bd().Name(), true);
    otra_copia.ejecuta("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Fecha], [Cliente], [Observaciones]) "
                       "VALUES (2600021, '2026-01-10', 7, 'de la otra copia')");
    msg.limpia();
    EXPECT_FALSE(w->guardar());
    // It says that another user took the number and that the next one is in the field now.
    ASSERT_EQ(msg.textos_mostrados(), QStringList({"Este número ya existe.\nOtro usuario ha guardado un documento con este número mientras se creaba este.\nEl siguiente número libre está ahora en el campo: pulse Guardar de nuevo."}));
    EXPECT_EQ(msg.ultimo().ventana, w.get());
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(contador()->text(), "00022");
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::Articulo), "A");
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Lineas Facturas de Venta] WHERE [Numero] = 2600021"), 0);
    EXPECT_EQ(otra_copia.valor("SELECT [Observaciones] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600021"),
              "de la otra copia");

    EXPECT_TRUE(w->guardar());
    EXPECT_FALSE(w->creando());
    EXPECT_EQ(otra_copia.valor("SELECT group_concat([Articulo]) FROM [Lineas Facturas de Venta] WHERE [Numero] = 2600022"),
              "A");
}

// An invoice made in bulk stores work 0 and agent 0. On a company made from the template they name
// no work and no agent: nothing reads as missing and leaving them offers no creation.
TEST_F(VentanaFacVentas, DefaultCodeZeroNamesNoneAndOffersNothing) {
    documento("Facturas de Venta", 2600001,
              {{"Fecha", QDate(2026, 1, 2)}, {"Cliente", 7}, {"Obra", 0}, {"Representante", 0}}, {{"A", 1, 40, 0, 21}});
    abre();
    w->show();
    ASSERT_EQ(contador()->text(), "00001");
    for (Campo c : {Campo::Obra, Campo::Representante}) {
        EXPECT_EQ(campo(c)->text(), "0");
        // The name label beside the field.
        const QString control = campo(c)->objectName();
        EXPECT_EQ(w->findChild<QLabel*>(QString(control).replace("bdCampo", "etiNombre"))->text(), "[Sin Seleccionar]");
    }
    msg.limpia();
    for (Campo c : {Campo::Obra, Campo::Representante}) sale(c);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_EQ(campo(Campo::Tercero)->text(), "7");
}

// A row added with «Nuevo Artículo» above which nothing was typed is no line of the invoice.
TEST_F(VentanaFacVentas, AnUntouchedRowIsNotStored) {
    abre();
    w->anadir();
    teclea(Campo::Tercero, "7");
    w->rejilla()->lineas().fija_cursor(1, 0);
    w->findChild<QPushButton*>("btnArtNuevo")->click();
    teclea_linea("A", "2");
    ASSERT_EQ(w->rejilla()->modelo().texto(1, col::Importe), "0,00");
    ASSERT_TRUE(w->guardar());
    EXPECT_EQ(bd().valor_consulta("SELECT group_concat([Linea] || ':' || [Articulo]) FROM [Lineas Facturas de Venta] "
                                  "WHERE [Numero] = 2600001")
                  .toString(),
              "1:A");
}

TEST_F(VentanaFacVentas, ReferenceLineSavesTheHeaderOnly) {
    documento("Albaranes de Venta", 2400157, {{"Fecha", QDate(2023, 3, 15)}, {"Cliente", 7}}, {{"A", 1, 50, 0, 21}});
    documento("Facturas de Venta", 2600003, {{"Fecha", QDate(2026, 1, 2)}, {"Cliente", 7}},
              {{"B", 2, 5, 0, 21}, {"ALBARA2400157", 0, 0, 0, 0}});
    abre();
    teclea(Campo::Observaciones, "cabecera");
    LineasDocumento& l = w->rejilla()->lineas();
    l.fija_cursor(1, col::Cantidad);
    l.tecla_rejilla('9');
    l.texto_editor("9");
    l.tecla_editor(Qt::Key_Return);
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Solo Se Guardarán los datos de la Cabecera");
    EXPECT_EQ(bd().valor_consulta("SELECT [Observaciones] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600003").toString(),
              "cabecera");
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Lineas Facturas de Venta] WHERE [Numero] = 2600003"), 2);
    EXPECT_DOUBLE_EQ(bd().valor_consulta("SELECT [Cantidad] FROM [Lineas Facturas de Venta] WHERE [Numero] = 2600003 AND [Linea] = 1").toDouble(), 2);
    EXPECT_DOUBLE_EQ(stock("B"), 10);
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::Cantidad), "2,00");
}

TEST_F(VentanaFacVentas, FailureAfterTheLinesLeavesTheDatabaseAsItWas) {
    abre();
    factura_nueva();
    w->logica().fija_fallo_prueba([] { throw ErrorTarnex(3000, "forzado"); });
    w->guardar();
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error")) << msg.ultimo().texto.toStdString();
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::Articulo), "A");
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Cabecera Facturas de Venta]"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Lineas Facturas de Venta]"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Recibos de Clientes] WHERE [Factura] = 2600001"), 0);
    EXPECT_DOUBLE_EQ(stock("A"), 10);
    EXPECT_FALSE(ultima_linea_log().contains("CREACION"));
    w->logica().fija_fallo_prueba({});
    w->guardar();
    EXPECT_FALSE(w->creando());
    EXPECT_DOUBLE_EQ(stock("A"), 5);
}

// --- Unsaved question -----------------------------------------------------------------------------

TEST_F(VentanaFacVentas, LeavingAChangedDocumentAsks) {
    for (const char* tipo : {"Facturas de Venta", "Notas de Venta"}) {
        SCOPED_TRACE(tipo);
        documento(tipo, 2600001, {{"Fecha", QDate(2026, 1, 2)}, {"Cliente", 7}}, {});
        documento(tipo, 2600002, {{"Fecha", QDate(2026, 1, 3)}, {"Cliente", 7}}, {});
        abre(tipo);
        teclea(Campo::Observaciones, "escrito");
        msg.limpia();
        msg.responde(Respuesta::Cancelar);
        w->anterior();
        EXPECT_EQ(msg.ultimo().texto, QString("La ") + singular_nombre(QString::fromUtf8(tipo)) +
                                          " actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        EXPECT_EQ(contador()->text(), "00002");
        EXPECT_EQ(campo(Campo::Observaciones)->text(), "escrito");
        w->cancelar();
    }
}

// --- Delete ---------------------------------------------------------------------------------------

TEST_F(VentanaFacVentas, DeleteGivesStockBackAndReleasesNotes) {
    documento("Albaranes de Venta", 2400157, {{"Fecha", QDate(2023, 3, 15)}, {"Cliente", 7}, {"Facturado", true},
                                              {"Documento", "Factura 2600001"}}, {});
    // Notes this invoice names but another document holds now, in the words each writer uses.
    // Their reference lines have the bulk runs' long form, which the invoice history must hold too.
    const std::vector<std::pair<int, QString>> ajenos = {{2400158, "En Facturas de Venta nº 2600002"},
                                                         {2400159, "En Factura de Venta nº 2500009"},
                                                         {2400160, "En Facturas Rectificativas de Venta nº 2600001"}};
    for (const auto& [n, marca] : ajenos)
        documento("Albaranes de Venta", n, {{"Fecha", QDate(2023, 3, 15)}, {"Cliente", 7}, {"Facturado", true},
                                            {"Documento", marca}}, {});
    documento("Albaranes de Venta", 2400161, {{"Fecha", QDate(2023, 3, 15)}, {"Cliente", 7}, {"Facturado", true},
                                              {"Documento", "En Factura de Venta nº 2600001"}}, {});
    documento("Facturas de Venta", 2500009, {{"Fecha", QDate(2025, 12, 2)}, {"Cliente", 7}}, {});
    documento("Facturas de Venta", 2600001, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}},
              {{"A", 3, 10, 0, 21}, {"ALBARA2400157", 0, 0, 0, 0}, {"ALBARAN2400158", 0, 0, 0, 0},
               {"ALBARAN2400159", 0, 0, 0, 0}, {"ALBARAN2400160", 0, 0, 0, 0}, {"ALBARAN2400161", 0, 0, 0, 0}});
    EscrituraSellada("Recibos de Clientes", 300, [&] {
        fila("Recibos de Clientes", {{"Numero", 300}, {"Factura", 2600001}, {"Importe", 1.0}, {"Estado", "Cobrado"}});
    });
    abre();
    ASSERT_EQ(contador()->text(), "00001");
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [SerieE] = 'F26' WHERE [Numero] = 2600001");
    w->eliminar();
    EXPECT_EQ(msg.ultimo().texto, "Esta Factura ya ha sido enviada, No se puede Alterar");
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [SerieE] = NULL WHERE [Numero] = 2600001");

    msg.limpia();
    msg.responde(Respuesta::Si);
    msg.responde(Respuesta::No);
    w->eliminar();
    ASSERT_GE(msg.textos_mostrados().size(), 2);
    EXPECT_EQ(msg.textos_mostrados()[0], "Confirma la eliminación  del Factura de Venta\n nº 26/00001 de fecha 10-01-2026");
    EXPECT_EQ(msg.textos_mostrados()[1], "¿Desea eliminar también los recibos de la factura?");
    EXPECT_EQ(msg.textos_mostrados().size(), 2) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_DOUBLE_EQ(stock("A"), 13);
    EXPECT_FALSE(bd().valor_consulta("SELECT [Facturado] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = 2400157").toBool());
    EXPECT_EQ(bd().valor_consulta("SELECT [Documento] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = 2400157").toString(), "");
    EXPECT_FALSE(bd().valor_consulta("SELECT [Facturado] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = 2400161").toBool());
    for (const auto& [n, marca] : ajenos) {
        EXPECT_TRUE(bd().valor_consulta("SELECT [Facturado] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = ?", {n}).toBool()) << n;
        EXPECT_EQ(bd().valor_consulta("SELECT [Documento] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = ?", {n}).toString(), marca);
    }
    // Kept receipts no longer point at the number.
    EXPECT_EQ(bd().valor_consulta("SELECT [Factura] FROM [Recibos de Clientes] WHERE [Numero] = 300").toInt(), 0);
    EXPECT_EQ(SelloHashDocumento("Recibos de Clientes", 300, false), "Emitida");
    EXPECT_TRUE(ultima_linea_log().endsWith(";ELIMINACION Factura de Venta N. 2600001"));
    EXPECT_EQ(contador()->text(), "00009");

    // A note asks about its collections and deletes them on Yes.
    documento("Notas de Venta", 2600004, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}}, {});
    bd().Execute(QString("INSERT INTO [Cobros de Notas de Venta] ([%1], [Factura], [Importe]) VALUES (1, 2600004, 2)")
                     .arg(campo_clave_tabla("Cobros de Notas de Venta")));
    abre("Notas de Venta");
    msg.limpia();
    msg.responde(Respuesta::Si);
    msg.responde(Respuesta::Si);
    w->eliminar();
    EXPECT_EQ(msg.textos_mostrados()[1], "¿Desea eliminar también los cobros de la nota?");
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Cobros de Notas de Venta]"), 0);
    EXPECT_FALSE(w->hay_registros());
}

// An invoice served from an order paid 50,00 on account, deleted keeping its receipts: the deposit's
// payment stays among them and the user is told that the order does not get it back.
TEST_F(VentanaFacVentas, ADeleteKeepingTheReceiptsSaysWhereTheOrdersDepositStays) {
    documento("Pedidos de Clientes", 2600010, {{"Fecha", QDate(2026, 1, 5)}, {"Cliente", 7}, {"EntregaCuenta", 0.0}},
              {{"A", 1, 100, 0, 21}});
    documento("Facturas de Venta", 2600001,
              {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}, {"Pedido Servido", 2600010}, {"EntregaCuenta", 50.0},
               {"Entrega Pedido", 50.0}},
              {{"A", 1, 100, 0, 21}});
    abre();
    msg.limpia();
    msg.responde(Respuesta::Si);
    msg.responde(Respuesta::No);
    w->eliminar();
    ASSERT_EQ(msg.textos_mostrados().size(), 3) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(msg.textos_mostrados()[2], "La entrega a cuenta de 50,00 que tomó del pedido de clientes nº 26/00010 queda "
                                         "entre los recibos conservados: el pedido de clientes no la recupera.");
    EXPECT_EQ(bd().valor_consulta("SELECT [EntregaCuenta] FROM [Cabecera Pedidos de Clientes] WHERE [Numero] = 2600010")
                  .toDouble(),
              0.0);
}

// --- Show -----------------------------------------------------------------------------------------

TEST_F(VentanaFacVentas, DeliveryNotesShowExpanded) {
    documento("Albaranes de Venta", 2400157, {{"Fecha", QDate(2023, 3, 15)}, {"Cliente", 7}, {"Descuento PP", 2.0}},
              {{"A", 1, 60, 0, 21}, {"B", 2, 20, 0, 21}});
    Linea partida{"", 0, 0, 0, 0};
    partida.extra.insert("Descripcion", "Total Partida");
    documento("Facturas de Venta", 2600001, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}, {"Anulada", 1}},
              {{"A", 1, 1, 0, 21}, {"B", 1, 1, 0, 21}, partida, {"ALBARA2400157", 0, 0, 0, 0}});
    abre();
    const ModeloLineas& m = w->rejilla()->modelo();
    EXPECT_EQ(m.texto(1, col::Articulo), "A");
    EXPECT_TRUE(m.negrita(3, col::Descripcion));
    EXPECT_EQ(m.texto(4, col::Descripcion), "Albarán nº 24/00157 del 15-03-2023");
    EXPECT_EQ(m.texto(5, col::Articulo), "A");
    EXPECT_EQ(m.texto(6, col::Articulo), "B");
    EXPECT_EQ(m.texto(7, col::Descripcion), "Dto. PP: 2,00% s/ 100,00000");
    EXPECT_EQ(m.texto(7, col::Cantidad), "-1");
    EXPECT_EQ(m.texto(7, col::Precio), "2,00");
    for (int r = 1; r <= 7; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(m.color(r, col::Articulo) == QColor(Qt::white), r % 2 == 1);
    }
    EXPECT_EQ(w->baja()->text(), "Factura anulada: Manulamente");
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [Anulada] = 3");
    w->actualizar();
    EXPECT_EQ(w->baja()->text(), "Factura anulada: En TBAI");
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [Anulada] = 4");
    w->actualizar();
    EXPECT_EQ(w->baja()->text(), "Factura anulada: En VERI*FACTU");
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [Anulada] = 0");
    w->actualizar();
    EXPECT_TRUE(w->baja()->isHidden());
}

// An invoice of notes at their own prompt-payment discounts shows, beside its own line, what it
// stores: each note's discount off its own lines, the bases and taxes its notes and line add up
// to, nothing outside VAT. 1.000 less 2 % and 2.000 less 3 % beside 500 of its own make 3.420,00
// at 21 %, the second note's 100 at 10 % less 3 % 97,00.
TEST_F(VentanaFacVentas, NotesAtTheirOwnDiscountsShowTheStoredFigures) {
    documento("Albaranes de Venta", 2400157, {{"Fecha", QDate(2023, 3, 15)}, {"Cliente", 7}, {"Descuento PP", 2.0}},
              {{"A", 1, 1000, 0, 21}});
    documento("Albaranes de Venta", 2400158, {{"Fecha", QDate(2023, 3, 16)}, {"Cliente", 7}, {"Descuento PP", 3.0}},
              {{"A", 1, 2000, 0, 21}, {"B", 1, 100, 0, 10}});
    documento("Facturas de Venta", 2600001, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}, {"Forma de Pago", 3}},
              {{"A", 1, 500, 0, 21}, {"ALBARA2400157", 0, 0, 0, 0}, {"ALBARA2400158", 0, 0, 0, 0}});
    abre();
    const TotalesDocumento guardado = calcula_totales_documento(2600001, "Facturas de Venta");
    ASSERT_EQ(guardado.tramos.size(), 2u);
    EXPECT_EQ(guardado.tramos[0].base_impresa.unidades(2), 342000);
    EXPECT_EQ(guardado.tramos[1].base_impresa.unidades(2), 9700);
    EXPECT_TRUE(guardado.no_sujeto.es_cero());
    const TotalesPantalla& t = w->rejilla()->lineas().totales();
    EXPECT_EQ(t.etiqueta(3), "83,00");
    EXPECT_EQ(t.etiqueta(4), "3.517,00");
    EXPECT_EQ(t.etiqueta(5), "3.517,00");
    EXPECT_EQ(t.etiqueta(6), "727,90");
    EXPECT_EQ(t.etiqueta(8), "4.244,90");
    EXPECT_EQ(t.total.unidades(2), total_documento_mostrado(guardado).unidades(2));
    ASSERT_EQ(t.bases.size(), 2u);
    EXPECT_EQ(t.bases[0].base, "3.420,00");
    EXPECT_EQ(t.bases[1].base, "97,00");
    // The percentage field shows the notes' 83,00 over the lines' 3.600,00 at the discount
    // decimals; saved, the header keeps that and the figures stay the notes' own.
    EXPECT_EQ(campo(Campo::DescuentoPP)->text(), "2,31");
    teclea(Campo::Observaciones, "Revisada");
    w->guardar();
    EXPECT_FLOAT_EQ(bd().valor_consulta("SELECT [Descuento PP] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600001")
                        .toFloat(),
                    2.31f)
        << msg.textos_mostrados().join('|').toStdString();
    EXPECT_EQ(calcula_totales_documento(2600001, "Facturas de Venta").total, guardado.total);
}

// --- Risk -----------------------------------------------------------------------------------------

TEST_F(VentanaFacVentas, RiskWarning) {
    estado().AvisoRiesgo = true;
    bd().Execute("UPDATE [Clientes] SET [Riesgo] = 1000, [Aviso] = 'Paga tarde' WHERE [Codigo] = 7");
    documento("Facturas de Venta", 2500001, {{"Fecha", QDate(2025, 1, 2)}, {"Cliente", 7}}, {{"", 1, 1000.01, 0, 0}});
    fila("Recibos de Clientes", {{"Numero", 500}, {"Factura", 2500001}, {"Cliente", 7}, {"Importe", 1000.01},
                                 {"Estado", "Pendiente"}, {"Moneda", 2}});
    abre();
    w->anadir();
    msg.limpia();
    teclea(Campo::Tercero, "7");
    ASSERT_EQ(msg.textos_mostrados().size(), 2);
    EXPECT_EQ(msg.textos_mostrados()[0], "AVISO: Paga tarde");
    EXPECT_EQ(msg.textos_mostrados()[1],
              "Riesgo máximo superado.\nRiesgo máximo del cliente: 1.000,00\nSaldo actual del cliente: 1.000,01");
    EXPECT_EQ(msg.registro()[1].titulo, "Cliente 7. Cliente Siete");
}

// --- Issue ----------------------------------------------------------------------------------------

TEST_F(VentanaFacVentas, IssueWithTicketBaiOff) {
    bd().Execute("DELETE FROM [SeriesFacturacion]");
    fila("SeriesFacturacion", {{"SerieE", "A26"}, {"Descripcion", "Otra"}, {"Documento", "Facturas de Venta"},
                               {"Predeterminada", false}});
    fila("SeriesFacturacion", {{"SerieE", "F26"}, {"Descripcion", "General"}, {"Documento", "Facturas de Venta"},
                               {"Predeterminada", true}});
    fila("SeriesFacturacion", {{"SerieE", "P26"}, {"Descripcion", "Proformas"}, {"Documento", "Facturas ProForma"},
                               {"Predeterminada", true}});
    documento("Facturas de Venta", 2600001, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}}, {{"A", 1, 10, 0, 21}});
    abre();
    w->mandar_tbai();
    EXPECT_FALSE(w->marco_serie()->isHidden());
    ASSERT_EQ(w->series()->count(), 2);
    EXPECT_EQ(w->series()->itemText(0), "F26 - General");
    w->seleccionar_serie();
    EXPECT_EQ(bd().valor_consulta("SELECT [NumeroE] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600001").toInt(), 1);
    EXPECT_EQ(w->boton_emitir()->text(), "Factura Emitida");
    EXPECT_EQ(w->campo(IndiceEmitido)->text(), "F26 - 1");
    msg.limpia();
    w->mandar_tbai();
    EXPECT_TRUE(w->marco_serie()->isHidden());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    w->emitir_factura("F26");
    EXPECT_EQ(msg.ultimo().texto, "Documento ya emitido no se puede volver a mandar");

    // A note offers no issue.
    abre("Notas de Venta");
    EXPECT_TRUE(w->boton_emitir()->isHidden());
}

// An invoice with nothing on it takes no number of the series, however it is issued; once it
// has a line it is issued with the series' next number.
TEST_F(VentanaFacVentas, AnInvoiceWithNoLineIsNotIssued) {
    bd().Execute("DELETE FROM [SeriesFacturacion]");
    fila("SeriesFacturacion", {{"SerieE", "F27"}, {"Descripcion", "General"}, {"Documento", "Facturas de Venta"},
                               {"Predeterminada", true}});
    const auto emitida = [&] {
        return bd().valor_consulta("SELECT COALESCE([SerieE], '') || '/' || COALESCE([NumeroE], 0) "
                                   "FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600001").toString();
    };
    abre();
    w->anadir();
    teclea(Campo::Tercero, "7");
    ASSERT_TRUE(w->guardar());
    ASSERT_EQ(serie()->text() + contador()->text(), "2600001");
    msg.limpia();
    w->emitir_factura("F27");
    EXPECT_EQ(msg.ultimo().texto, "La Factura de Venta no tiene ninguna línea: no se puede emitir.");
    EXPECT_EQ(emitida(), "/0");
    EXPECT_EQ(w->campo(IndiceEmitido)->text(), "");
    EXPECT_EQ(w->boton_emitir()->text(), "Emitir Factura");
    // Nor through the document service, which every other road takes.
    const ResultadoDocumento r =
        ServicioDocumentos::emite(bd(), ServicioDocumentos::clase("Facturas de Venta"), 2600001, "F27");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.texto, "La Factura de Venta no tiene ninguna línea: no se puede emitir.");
    EXPECT_EQ(emitida(), "/0");
    // The number stays free for the next invoice with something on it.
    documento("Facturas de Venta", 2600002, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}}, {{"A", 1, 10, 0, 21}});
    EXPECT_TRUE(ServicioDocumentos::emite(bd(), ServicioDocumentos::clase("Facturas de Venta"), 2600002, "F27").ok());
    EXPECT_EQ(bd().valor_consulta("SELECT [NumeroE] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600002").toInt(), 1);
}

// The fiscal area's services as the window meets them: each call recorded; issuing stores an
// identifier as the real one does.
struct TbaiFalso {
    QString motivo;               // the pre-check's answer
    QStringList llamadas;
    TbaiFalso() {
        servicio_comprobacion_tbai.instala([this](qint32 numero, const QString& tipo) {
            llamadas << QString("comprueba %1 %2").arg(tipo).arg(numero);
            return motivo;
        });
        servicio_tbai_documento.instala([this](const QString& tipo, qint32 numero) {
            llamadas << QString("envia %1 %2").arg(tipo).arg(numero);
            base_datos_empresa().Execute("UPDATE [Cabecera Facturas de Venta] SET [QrLabel] = 'TBAI-X' WHERE [Numero] = ?",
                                         {numero});
            return true;
        });
        servicio_rectificativa_tbai.instala([this](qint32 numero) {
            llamadas << QString("rectifica %1").arg(numero);
            return 1300001;
        });
    }
    ~TbaiFalso() {
        servicio_comprobacion_tbai.instala({});
        servicio_tbai_documento.instala({});
        servicio_rectificativa_tbai.instala({});
    }
};

TEST_F(VentanaFacVentas, TicketBaiFollowsTheCompanySettingAndItsServices) {
    TbaiFalso tbai;
    documento("Facturas de Venta", 2600001, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}}, {{"A", 1, 10, 0, 21}});
    // Only the company's setting counts: a per-user one left by an older version does not.
    SaveSetting("tBai", "Activar", "1");
    abre();
    EXPECT_EQ(w->boton_emitir()->text(), "Emitir Factura");
    SaveSetting("tBai", "Activar", "0");
    GuardarConfiguracion("tBai", "Activar", "1");
    abre();
    EXPECT_EQ(w->boton_emitir()->text(), "Mandar Tbai");

    // A pre-check reason stops it before anything is saved or numbered.
    tbai.motivo = "DNI/NIF del cliente no es correcto";
    w->mandar_tbai();
    ASSERT_FALSE(w->marco_serie()->isHidden());
    w->seleccionar_serie();
    EXPECT_EQ(msg.ultimo().texto, "DNI/NIF del cliente no es correcto");
    EXPECT_EQ(msg.ultimo().titulo, "Error de validacion");
    EXPECT_EQ(msg.ultimo().icono, Icono::Critico);
    EXPECT_FALSE(TieneSerieEmitida(2600001, "Facturas de Venta"));
    EXPECT_EQ(tbai.llamadas, QStringList({"comprueba Facturas de Venta 2600001"}));

    // Numbered, then sent with its kind; the caption follows the stored identifier.
    tbai.motivo.clear();
    tbai.llamadas.clear();
    w->mandar_tbai();
    w->seleccionar_serie();
    EXPECT_TRUE(TieneSerieEmitida(2600001, "Facturas de Venta"));
    // Checked again once saved, on the stored date, before a number is drawn.
    EXPECT_EQ(tbai.llamadas, QStringList({"comprueba Facturas de Venta 2600001", "comprueba Facturas de Venta 2600001",
                                          "envia Facturas de Venta 2600001"}));
    EXPECT_EQ(w->boton_emitir()->text(), "Mostrar Tbai");

    // With its mark, the history is what opens (not registered here: the standard message).
    msg.limpia();
    w->mandar_tbai();
    EXPECT_EQ(msg.ultimo().texto, texto_ventana_no_disponible());
    EXPECT_TRUE(w->marco_serie()->isHidden());
    EXPECT_EQ(tbai.llamadas.size(), 3);

    // The rectifying invoice is the fiscal area's while TicketBAI is on.
    w->rectificar();
    EXPECT_EQ(tbai.llamadas.last(), "rectifica 2600001");
}

// --- Commands -------------------------------------------------------------------------------------

TEST_F(VentanaFacVentas, CommandsTellWhatStopsThem) {
    documento("Facturas de Venta", 2600001, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}}, {{"A", 1, 10, 0, 21}});
    documento("Facturas Rectificativas de Venta", 1300001, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}}, {});
    abre();
    msg.responde_texto("2600001");
    w->duplicar();
    EXPECT_EQ(msg.ultimo().texto, "Ya existe un Factura de Venta con ese código.");
    msg.responde_texto("1300001");
    w->rectificar();
    EXPECT_EQ(msg.ultimo().texto, "Ya existe una Factura Rectificativa con ese código.");
    w->anadir();
    w->imprimir();
    EXPECT_EQ(msg.ultimo().texto,
              "No existe ningun Factura de Venta activa.\nDebe de guardar la Factura de Venta que se está creando.");
    w->cancelar();
}

// A cancelled invoice, and one a rectifying invoice credits whole already, are refused their
// rectification before its series and number are asked, named by the numbers the user reads on
// them, in the program's words: nothing is made.
TEST_F(VentanaFacVentas, ARectificationThatCannotBeMadeIsRefusedBeforeItsNumberIsAsked) {
    const QVariantMap emitida{{"Fecha", QDate(2026, 1, 2)}, {"Cliente", 7}, {"SerieE", "F26"}, {"Emitida", 1}};
    QVariantMap anulada = emitida, abonada = emitida;
    anulada.insert({{"NumeroE", 3}, {"Anulada", "4"}});
    abonada.insert("NumeroE", 4);
    documento("Facturas de Venta", 2600001, anulada, {{"A", 1, 40, 0, 21}});
    documento("Facturas de Venta", 2600002, abonada, {{"A", 1, 40, 0, 21}});
    documento("Facturas Rectificativas de Venta", 1300001,
              {{"Fecha", QDate(2026, 1, 3)}, {"Cliente", 7}, {"facOriginal", 2600002}, {"SerieE", "R26"}, {"NumeroE", 1},
               {"Emitida", 1}},
              {{"A", 1, 40, 0, 21}});
    const struct {
        const char* numero;
        const char* dicho;
    } casos[] = {
        {"2600001", "La factura nº F26 - 3 está anulada: no hay nada que rectificar.\nNo se ha generado ningún documento."},
        {"2600002", "La factura nº F26 - 4 ya está rectificada por la factura rectificativa nº R26 - 1: otra rectificativa "
                    "completa la abonaría dos veces.\nNo se ha generado ningún documento."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        w = std::make_unique<frmFacVentas>();
        w->NombreDocumento = "Facturas de Venta";
        w->setCodigoBusqueda(c.numero);
        w->show();
        ASSERT_TRUE(atiende_lo_pendiente());
        msg.limpia();
        w->rectificar();
        EXPECT_EQ(msg.textos_mostrados(), QStringList{QString::fromUtf8(c.dicho)});
        for (const auto& r : msg.registro()) EXPECT_NE(r.tipo, MensajesGuionizados::Tipo::SerieNumero) << r.texto.toStdString();
        EXPECT_EQ(cuenta("SELECT count(*) FROM [Cabecera Facturas Rectificativas de Venta]"), 1);
    }
}

TEST_F(VentanaFacVentas, UnknownNumberAndReadOnlyView) {
    documento("Facturas de Venta", 2600001, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}}, {});
    w = std::make_unique<frmFacVentas>();
    w->NombreDocumento = "Facturas de Venta";
    w->setCodigoBusqueda("2600009");
    w->show();
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_EQ(msg.ultimo().texto, "No se encontró el Factura de Venta con número 2600009");

    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        fila(*otra, "Clientes", {{"Codigo", 8}, {"Razon Social", "Cliente de la otra"}});
        documento(*otra, "Facturas de Venta", 2600007, {{"Fecha", QDate(2026, 1, 3)}, {"Cliente", 8}}, {{"A", 2, 10, 0, 21}});
        fila(*otra, "Recibos de Clientes", {{"Numero", 1}, {"Factura", 2600007}, {"Importe", 24.2}, {"Moneda", 2}});
        otra->Close();
    }
    w = std::make_unique<frmFacVentas>();
    w->NombreDocumento = "Facturas de Venta";
    w->FicheroMDB = "02.MDB";
    w->setCodigoBusqueda("2600007");
    w->show();
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_EQ(w->windowTitle(), "Facturas de Venta. [SOLO LECTURA. FICHERO 02.MDB]");
    EXPECT_EQ(contador()->text(), "00007");
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::Articulo), "A");
    EXPECT_EQ(columna_recibos(2), QStringList({"24,20"}));
    // Names and the print total come from that file too.
    EXPECT_EQ(w->findChild<QLabel*>(QString(campo(Campo::Tercero)->objectName()).replace("bdCampo", "etiNombre"))->text(), "Cliente de la otra");
    EXPECT_EQ(w->total_impresion(), "24,20");
    w->eliminar();
    w->anadir();
    w->mandar_tbai();
    EXPECT_FALSE(w->creando());
    EXPECT_TRUE(w->marco_serie()->isHidden());
}

TEST_F(VentanaFacVentas, CollectingOpensAFilledReceipt) {
    registra_ventana("frmRecibosPagos", [] { return new RecibosFalsa; });
    fila("Clientes", {{"Codigo", 9}, {"Razon Social", "Nueve"}, {"Banco", "Banco Nueve"}, {"Codigo Postal Banco", 801}});
    documento("Notas de Venta", 2600002, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 9}}, {{"", 1, 100, 0, 0}});
    abre("Notas de Venta");
    ASSERT_EQ(etiqueta(10), "100,00");
    w->cobrar_pendiente();
    RecibosFalsa* r = RecibosFalsa::ultima();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->documento, "Cobros de Notas de Venta");
    EXPECT_EQ(r->alta, "1");
    EXPECT_EQ(r->campo(1), "100,00");
    EXPECT_EQ(r->campo(3), "9");
    EXPECT_EQ(r->campo(9), "1");
    EXPECT_EQ(r->campo(10), "Cobro Nota nº 2600002 del 10-01-2026");
    EXPECT_EQ(r->campo(12), "Banco Nueve");
    EXPECT_EQ(r->campo(14), "00801");
    EXPECT_EQ(r->findChild<QComboBox*>("comEstado")->currentText(), "Pendiente");
    r->close();
    delete r;
    borra_registro_ventanas();
}

// «Cobrar» of an invoice cancelled at its agency opens no receipt: it says the invoice is
// cancelled and that nothing of it is left to collect.
TEST_F(VentanaFacVentas, CollectingACancelledInvoiceOpensNoReceipt) {
    registra_ventana("frmRecibosPagos", [] { return new RecibosFalsa; });
    fila("Clientes", {{"Codigo", 9}, {"Razon Social", "Nueve"}});
    documento("Facturas de Venta", 2600003, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 9}, {"Anulada", "4"}},
              {{"", 1, 100, 0, 21}});
    w = std::make_unique<frmFacVentas>();
    w->NombreDocumento = "Facturas de Venta";
    w->setCodigoBusqueda("2600003");
    w->show();
    ASSERT_TRUE(atiende_lo_pendiente());
    ASSERT_EQ(contador()->text(), "00003");
    msg.limpia();
    w->cobrar_pendiente();
    EXPECT_EQ(RecibosFalsa::ultima(), nullptr);
    EXPECT_TRUE(msg.ultimo().texto.contains("está anulada en VERI*FACTU: no debió existir y no queda nada de ella por cobrar"))
        << msg.ultimo().texto.toStdString();
    borra_registro_ventanas();
}

// A double click on a due opens that receipt; F6 opens the current one, the first when none is.
// The list tab finds an invoice by the number the client holds and names the client as the
// invoice does: its issued series and number, and the header's own «Razon Social» (the client's
// record may have been renamed since).
TEST_F(VentanaFacVentas, TheListTabShowsTheIssuedNumberAndTheInvoicesOwnClientName) {
    documento("Facturas de Venta", 2700004,
              {{"Fecha", QDate(2027, 1, 2)}, {"Cliente", 7}, {"Obra", 0}, {"Razon Social", "Siete Antiguo SL"},
               {"Domicilio", "Calle Vieja 2"}, {"SerieE", "F27"}, {"NumeroE", 3}},
              {});
    documento("Facturas de Venta", 2700005,
              {{"Fecha", QDate(2027, 1, 3)}, {"Cliente", 7}, {"Obra", 0}, {"Razon Social", "Cliente Siete"},
               {"Domicilio", "Calle Mayor 1"}},
              {});
    abre();
    w->pestanas()->setCurrentIndex(1);
    QTreeView* lista = w->lista();
    ASSERT_EQ(lista->model()->rowCount(), 2);
    QStringList titulos;
    for (int c = 0; c < lista->model()->columnCount(); ++c)
        titulos << lista->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({"Num.", "Fac. emitida", "Fecha", "Obra", "Cliente", "Domicilio"}));
    EXPECT_EQ(fila_de(lista, 0), QStringList({"2700004", "F27 - 3", "02-01-2027", "0. [Sin Seleccionar]",
                                              "7. Siete Antiguo SL", "Calle Vieja 2"}));
    EXPECT_EQ(fila_de(lista, 1), QStringList({"2700005", "", "03-01-2027", "0. [Sin Seleccionar]", "7. Cliente Siete",
                                              "Calle Mayor 1"}));
    // Sorted by the issued column, the issued one goes last of all ascending.
    lista->header()->setSortIndicator(1, Qt::DescendingOrder);
    lista->model()->sort(1, Qt::DescendingOrder);
    EXPECT_EQ(fila_de(lista, 0).value(1), "F27 - 3");
}

TEST_F(VentanaFacVentas, TheDuesListOpensTheReceiptClickedOrCurrent) {
    fila("Clientes", {{"Codigo", 9}, {"Razon Social", "Nueve"}});
    documento("Facturas de Venta", 2600003, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 9}}, {{"A", 1, 10, 0, 21}});
    for (int n : {130, 131, 132})
        fila("Recibos de Clientes", {{"Numero", n}, {"Factura", 2600003}, {"Importe", 4.0}, {"Moneda", 2}});
    w = std::make_unique<frmFacVentas>();
    w->NombreDocumento = "Facturas de Venta";
    w->setCodigoBusqueda("2600003");
    w->show();
    EXPECT_TRUE(atiende_lo_pendiente());
    QTreeView* lista = w->recibos();
    ASSERT_EQ(columna_recibos(0), QStringList({"130", "131", "132"}));
    EXPECT_EQ(cabecera_de(lista, 2), "Importe");
    EXPECT_EQ(lista->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->widget(i)->isAncestorOf(lista)) t->setCurrentIndex(i);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 60000));

    // F6 from the list itself, which lets the key go on to the controls around it: one receipt.
    int abiertos = 0;
    registra_ventana("frmRecibosPagos", [&abiertos] {
        ++abiertos;
        return new RecibosFalsa;
    });
    QTest::keyClick(lista, Qt::Key_F6);
    EXPECT_EQ(abiertos, 1);
    ASSERT_NE(RecibosFalsa::ultima(), nullptr);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(RecibosFalsa::ultima()->codigo, "130");
    EXPECT_EQ(RecibosFalsa::ultima()->documento, "Recibos de Clientes");
    delete RecibosFalsa::ultima();

    const QPoint p = lista->visualRect(lista->model()->index(1, 1)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, p);   // a double-click's first half
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, p);
    ASSERT_NE(RecibosFalsa::ultima(), nullptr);
    EXPECT_EQ(RecibosFalsa::ultima()->codigo, "131");
    delete RecibosFalsa::ultima();
    lista->setCurrentIndex(lista->model()->index(2, 0));
    QTest::keyClick(lista, Qt::Key_F6);
    ASSERT_NE(RecibosFalsa::ultima(), nullptr);
    EXPECT_EQ(RecibosFalsa::ultima()->codigo, "132");
    delete RecibosFalsa::ultima();
    borra_registro_ventanas();
}

// A client code that no client has is refused as an empty one: nothing is stored and the number
// stays free, whether or not the window was told to create the client.
TEST_F(VentanaFacVentas, AClientThatDoesNotExistIsRefusedAsAMissingOne) {
    abre();
    w->anadir();
    const QString numero = contador()->text();
    msg.responde(Respuesta::No);
    teclea(Campo::Tercero, "99");
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_EQ(msg.registro().front().texto, "El código 99 no existe.\n¿Desea darlo de alta?");
    msg.limpia();
    w->guardar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Cliente:. Campo a rellenar obligatorio."});
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Cabecera Facturas de Venta]"), 0);
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(campo(Campo::Tercero)->text(), "99");

    // With the client there, the same invoice goes in under the same number.
    msg.limpia();
    teclea(Campo::Tercero, "7");
    w->guardar();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('|').toStdString();
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Cabecera Facturas de Venta] WHERE [Cliente] = 7 AND [Numero] = " +
                     QString::number(2600000 + numero.toInt())),
              1);
}

// The discount column shows its figure whole at its stored width.
TEST_F(VentanaFacVentas, TheDiscountColumnShowsItsFigureWhole) {
    abre();
    w->show();
    w->anadir();
    teclea(Campo::Tercero, "7");
    w->rejilla()->lineas().fija_cursor(1, 0);
    teclea_linea("A", "1");
    teclea_celda(1, col::Descuento, "10,50");
    RejillaLineas& g = *w->rejilla();
    const QString texto = g.modelo().texto(1, col::Descuento);
    ASSERT_EQ(texto, "10,50");
    const int margen = g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1;
    const int ancho = g.columnWidth(g.lineas().perfil().celdas.de(col::Descuento)) - 2 * margen;
    EXPECT_EQ(g.fontMetrics().elidedText(texto, Qt::ElideRight, ancho), texto) << ancho;
    EXPECT_EQ(g.fontMetrics().elidedText("100,00", Qt::ElideRight, ancho), "100,00") << ancho;
}

// The stops of Tab from `desde` round to it again (never more than a hundred).
std::vector<QWidget*> paradas_tab(QWidget* desde) {
    std::vector<QWidget*> r;
    desde->setFocus();
    QApplication::processEvents();
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        if (!f || f == desde) break;
        r.push_back(f);
    }
    return r;
}

std::ptrdiff_t posicion(const std::vector<QWidget*>& paradas, const QWidget* w) {
    const auto i = std::find(paradas.begin(), paradas.end(), w);
    return i == paradas.end() ? -1 : i - paradas.begin();
}

// What is wrong with a stop of Tab: no name for assistive technology, a kind of control that
// takes no key (a scroll area, a tab bar), or a field or grid that lets a typed character go.
QString falla_parada(QWidget* w, LineasDocumento& lineas) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    const QString nombre = i ? i->text(QAccessible::Name).remove(u'&').trimmed() : QString();
    if (w->objectName().isEmpty() || nombre.isEmpty())
        return QStringLiteral("unnamed %1 '%2'").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QString antes = e->text();
        QTest::keyClick(e, Qt::Key_7);
        const bool tomado = e->text().contains(u'7');
        e->setText(antes);
        return tomado ? QString() : nombre + QStringLiteral(": the typed 7 went nowhere");
    }
    if (w->inherits("tarnex::RejillaLineas")) {
        // The typed letter starts the cell: in its editor, or in the cell once the editor closed.
        QTest::keyClick(w, Qt::Key_A);
        const auto es_a = [](const QString& t) { return t.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0; };
        const bool tomado = (lineas.editor().visible && es_a(lineas.editor().texto)) ||
                            es_a(lineas.texto(lineas.fila(), col::Articulo));
        if (lineas.editor().visible) lineas.tecla_editor(Qt::Key_Escape);
        return tomado ? QString() : nombre + QStringLiteral(": the typed A opened no cell");
    }
    // Commands are pressed, lists and read-only grids are read: they take no text.
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w))
        return QString();
    return nombre + QStringLiteral(": a ") + QString::fromLatin1(w->metaObject()->className()) +
           QStringLiteral(" takes no key");
}

// Tab and Return through the invoice as the user fills it: every stop a named control that
// takes what it is for, the header's page between the header and the lines, the issue's series
// picker right after «Emitir Factura», and «Cobrar el Importe Pendiente» the stop after the totals.
TEST_F(VentanaFacVentas, TabAndReturnGoFromFieldToFieldThroughTheInvoice) {
    bd().Execute("DELETE FROM [SeriesFacturacion]");
    fila("SeriesFacturacion", {{"SerieE", "F26"}, {"Descripcion", "General"}, {"Documento", "Facturas de Venta"},
                               {"Predeterminada", true}});
    documento("Facturas de Venta", 2600001, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}}, {{"A", 1, 10, 0, 21}});
    abre();
    w->show();
    QApplication::setActiveWindow(w.get());
    auto* pestanas = w->findChild<QTabWidget*>(QStringLiteral("tabFichero"));
    ASSERT_TRUE(pestanas);
    pestanas->setCurrentIndex(0);
    w->anadir();
    const std::vector<QWidget*> paradas = paradas_tab(serie());
    QStringList fallos;
    for (QWidget* p : paradas)
        if (const QString f = falla_parada(p, w->rejilla()->lineas()); !f.isEmpty()) fallos << f;
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(QStringLiteral("\n")).toStdString();
    const auto en = [&](QWidget* x) { return posicion(paradas, x); };
    EXPECT_EQ(en(campo(Campo::RazonSocial)), en(campo(Campo::Observaciones)) + 1);
    EXPECT_EQ(en(w->rejilla()), en(campo(Campo::Telefono)) + 1);
    EXPECT_LT(en(w->rejilla()), en(campo(Campo::EntregaCuenta)));
    // Return walks the same road to the lines, passing the command buttons.
    std::vector<QWidget*> con_intro;
    serie()->setFocus();
    for (int i = 0; i < 40 && QApplication::focusWidget() != w->rejilla(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        con_intro.push_back(QApplication::focusWidget());
    }
    std::vector<QWidget*> campos;
    for (QWidget* p : paradas) {
        if (!qobject_cast<QAbstractButton*>(p)) campos.push_back(p);
        if (p == w->rejilla()) break;
    }
    EXPECT_EQ(con_intro, campos);
    w->cancelar();

    // Issuing: the series is what the user chooses next, then accepts or cancels.
    w->mostrar_publico();
    w->mandar_tbai();
    ASSERT_FALSE(w->marco_serie()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), w->series());
    const std::vector<QWidget*> con_serie = paradas_tab(w->boton_emitir());
    ASSERT_GE(con_serie.size(), 4u);
    QStringList tras_emitir;
    for (int i = 0; i < 4; ++i) tras_emitir << con_serie[static_cast<std::size_t>(i)]->objectName();
    EXPECT_EQ(tras_emitir.join(u' ').toStdString(), "cmbSerie btnSeleccionar btnCancelar cmdFacEle");
    // The SMS to the client is a stop of its own, right after the e-invoice.
    {
        const std::vector<QWidget*> tras_ele = paradas_tab(w->findChild<QWidget*>(QStringLiteral("cmdFacEle")));
        ASSERT_FALSE(tras_ele.empty());
        EXPECT_EQ(tras_ele.front()->objectName(), QStringLiteral("btnSMS"));
    }
    QTest::keyClick(con_serie[2], Qt::Key_Space);
    EXPECT_TRUE(w->marco_serie()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), w->boton_emitir());

    // Collecting comes right after the totals, whichever page is shown.
    for (int pagina = 0; pagina < pestanas->count(); ++pagina) {
        pestanas->setCurrentIndex(pagina);
        const std::vector<QWidget*> tras_totales = paradas_tab(campo(Campo::EntregaCuenta));
        EXPECT_EQ(posicion(tras_totales, w->findChild<QWidget*>(QStringLiteral("btnCobrarPendiente"))), 0) << pagina;
    }
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_frm_fac_ventas.moc"

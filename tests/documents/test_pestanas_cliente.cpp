// The client window's statistics, monthly figures and documents tabs, driven through the real
// frmClientes with the real totals engine behind core's hook and scripted messages.

#include "EmpresaDocumentos.h"
#include "VistasPrueba.h"

#include <QToolButton>
#include "BaseDatosPrueba.h"
#include "DocumentoAbierto.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/TotalesDocumento.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "masters/clients/frmClientes.h"
#include "masters/common/GraficoAcumulados.h"
#include "masters/suppliers/frmProveedores.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>
#include <gtest/gtest.h>

// Kept in the global namespace, where QString lives, so that gtest finds it through its argument
// and a failed comparison prints readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// Gives client 1 a small, fixed set of works, invoices and receipts. A test opens the window on
// one tab with abre, loads it with f5 and reads the lists as text; the expected amounts in the
// tests all start from the rows stored in SetUp.
class PestanasCliente : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        // Emptied before registering, so that a window name registered by an earlier test cannot
        // remain.
        borra_registro_ventanas();
        registra_documentos();
        // Today decides where the monthly figures end: with this date the last month row is
        // February 2026.
        fija_reloj(QDateTime(QDate(2026, 2, 15), QTime(10, 0)));
        estado().ModoBActivo = false;
        estado().ExtensionBaseDatos = QStringLiteral("MDB");
        auto u = crea_usuarios();
        inserta_usuario(*u, QStringLiteral("PEPE"), derechos_usuario());
        estado().UsuarioActual = QStringLiteral("PEPE");
        bd().Execute("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (1, 'Cliente Uno')");
        fila("Obras", {{"Codigo", 1}, {"Nombre", "Obra Uno"}, {"Cliente", 1}});
        fila("Obras", {{"Codigo", 2}, {"Nombre", "Obra Dos"}, {"Cliente", 1}});
        // This work belongs to client 7, so it must not show up among the columns, combos or rows
        // of client 1.
        fila("Obras", {{"Codigo", 3}, {"Nombre", "De otro"}, {"Cliente", 7}});
        // Invoices of 121 (work 1, January), 50 (work 2, February) and 10 (no work, November);
        // a paid receipt of 30 (work 1, due in January) and a pending one of 20.
        factura(1, QDate(2026, 1, 10), 100, 21, 1);
        factura(2, QDate(2026, 2, 5), 50, 0, 2);
        factura(3, QDate(2025, 11, 20), 10, 0, {});
        recibo(1, QDate(2026, 1, 20), 30, "Pagado", 1);
        recibo(2, QDate(2026, 1, 25), 20, "Pendiente", 1);
    }
    void TearDown() override {
        // The window goes first, while the hooks, the registry and the database it works with are
        // still in place. The base class is torn down last for the same reason.
        ventana.reset();
        servicio_total_documento.instala({});
        servicio_importe_en_moneda.instala({});
        servicio_campo_calculado.instala({});
        borra_registro_ventanas();
        fija_reloj({});
        PruebaDocumentos::TearDown();
    }
    // Stores a document with a single line of one unit, so neto is its price and iva a percentage:
    // 100 with 21 gives a total of 121. An invalid obra leaves the document without a work.
    void factura(qint32 n, const QDate& fecha, double neto, double iva, const QVariant& obra,
                 const QString& tipo = QStringLiteral("Facturas de Venta")) {
        documento(tipo, n, V{{"Fecha", fecha}, {"Cliente", 1}, {"Moneda", 2}, {"Obra", obra}},
                  {{"A1", 1, neto, 0, iva, 0}});
    }
    void recibo(qint32 n, const QDate& vence, double importe, const char* estado_, const QVariant& obra) {
        fila("Recibos de Clientes", {{"Numero", n}, {"Cliente", 1}, {"Vencimiento", vence}, {"Obra", obra},
                                     {"Importe", importe}, {"Moneda", 2}, {"Estado", estado_}});
    }
    // Replaces any earlier window and checks that client 1 is the one shown. Messages are cleared
    // at the end, so a test sees only those caused by what it does afterwards. Nothing is loaded
    // yet: the lists fill on f5.
    frmClientes& abre(int tab) {
        ventana = std::make_unique<frmClientes>();
        ventana->show();
        QApplication::processEvents();
        EXPECT_EQ(ventana->campo(0)->text(), "1");
        ventana->pestanas()->setCurrentIndex(tab);
        QApplication::processEvents();
        msg.limpia();
        return *ventana;
    }
    void f5() {
        QTest::keyClick(ventana.get(), Qt::Key_F5);
        QApplication::processEvents();
    }
    template <class T>
    T* hijo(const char* nombre) {
        // A missing widget is reported by name, but the check does not stop the test and the
        // pointer is returned as found.
        T* w = ventana->findChild<T*>(nombre);
        EXPECT_TRUE(w) << nombre;
        return w;
    }
    QTreeView* lista(const char* nombre) { return hijo<QTreeView>(nombre); }
    QStringList cabecera(QTreeView* l) { return prueba::cabeceras(l); }
    QStringList fila_lista(QTreeView* l, int i) { return prueba::fila(l, i); }
    // Caption -> one column of the statistics list.
    QMap<QString, QString> columna(int c) {
        QMap<QString, QString> r;
        // Rows are keyed by caption, so a test need not know their positions. Reading a caption
        // the list does not hold gives an empty text, which fails against any expected figure.
        QTreeView* l = lista("lvEstadisticas");
        for (int i = 0; i < prueba::filas(l); ++i) r[prueba::texto(l, i, 0)] = prueba::texto(l, i, c);
        return r;
    }
    // Picks an entry as a user would. Setting the index from code does not emit activated, which
    // Qt keeps for user choices, so the signal is sent by hand. The assertion leaves only this
    // helper, not the calling test.
    void elige(const char* combo, const QString& texto) {
        auto* c = hijo<QComboBox>(combo);
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // Owned here so that TearDown can destroy it before the services it uses.
    std::unique_ptr<frmClientes> ventana;
};

TEST_F(PestanasCliente, StatisticsPerWorkWithRangeAndPassword) {
    abre(4);
    f5();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    QTreeView* l = lista("lvEstadisticas");
    // One column for each work of the client after the caption and the total; work 3 is absent.
    EXPECT_EQ(cabecera(l), QStringList({"Obra", "[Todos]", "1. Obra Uno", "2. Obra Dos"}));
    ASSERT_EQ(prueba::filas(l), 9);
    struct Caso {
        const char* fila;
        const char* todos;
        const char* obra1;
        const char* obra2;
    };
    // The "[Todos]" column also counts the invoice without a work; the pending receipt counts nowhere.
    const Caso casos[] = {
        {"Saldo Actual", "151,00", "91,00", "50,00"},
        {"Nº Total Facturas", "3", "1", "1"},
        {"Importe Total Facturas", "181,00", "121,00", "50,00"},
        {"Nº Total Recibos", "1", "1", "0"},
        {"Importe Total Recibos", "30,00", "30,00", "0,00"},
        {"Fecha Ultima Factura", "05-02-2026", "10-01-2026", "05-02-2026"},
        {"Importe Ultima Factura", "50,00", "121,00", "50,00"},
        {"Fecha Primera Factura", "20-11-2025", "10-01-2026", "05-02-2026"},
        {"Importe Primera Factura", "10,00", "121,00", "50,00"},
    };
    // The balance is invoices less paid receipts: 181 - 30 = 151 for all, 121 - 30 = 91 for work
    // 1, and 50 for work 2, which has no receipt. The total of 181 is 121 + 50 + 10, the last
    // being the invoice without a work, so the two work columns do not add up to the first.
    for (int c = 1; c <= 3; ++c) {
        const auto col = columna(c);
        for (const Caso& k : casos)
            EXPECT_EQ(col.value(k.fila), QString::fromUtf8(c == 1 ? k.todos : c == 2 ? k.obra1 : k.obra2))
                << k.fila << " column " << c;
    }

    // A range holds both end days; receipts go by their due date. Any change empties the list.
    hijo<QCheckBox>("chkFecha(1)")->setChecked(true);
    EXPECT_EQ(prueba::filas(l), 0);
    // Invoice 1 is dated on the first day of the range and counts. Receipt 1 falls due on the
    // 20th, one day after the end, so nothing is taken from the balance and it stays at 121.
    hijo<QLineEdit>("texFecha(2)")->setText("10-01-2026");
    hijo<QLineEdit>("texFecha(3)")->setText("19-01-2026");
    f5();
    auto col = columna(1);
    EXPECT_EQ(col["Nº Total Facturas"], "1");
    EXPECT_EQ(col["Nº Total Recibos"], "0");
    EXPECT_EQ(col["Saldo Actual"], "121,00");
    EXPECT_EQ(col["Fecha Primera Factura"], "10-01-2026");

    // A wrong password leaves the list as it was; a right one is not asked again.
    SaveSetting("Opciones", "Contraseña0", cifra_clave("clave", 1000));
    // The answer is queued before f5, because the load asks for the password while it runs.
    msg.responde_texto("mala");
    f5();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Contraseña incorrecta. Acceso denegado."}));
    // col still holds the figures of the date range, so this proves that the refused load neither
    // emptied nor recomputed the list.
    EXPECT_EQ(columna(1), col);
    msg.limpia();
    msg.responde_texto("clave");
    f5();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    ventana->pestanas()->setCurrentIndex(5);
    f5();
    // The single queued answer was used by the load on the statistics tab, and the monthly tab
    // then filled with no answer left to give.
    EXPECT_EQ(msg.respuestas_pendientes(), 0u);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_GT(prueba::filas(lista("lvAcumulados")), 0);

    // A filter of one tab empties that tab alone.
    hijo<QCheckBox>("chkIncluir(1)")->setChecked(true);
    // This check box belongs to the monthly tab, so the statistics list keeps its nine rows.
    EXPECT_EQ(prueba::filas(lista("lvAcumulados")), 0);
    EXPECT_EQ(prueba::filas(l), 9);

    // A client without works: "Obra" and "[Todos]" alone, and a work list of "[Todos]".
    bd().Execute("DELETE FROM Obras WHERE Cliente = 1");
    ventana->pestanas()->setCurrentIndex(4);
    f5();
    // The columns are built again on each load, so the deleted works are gone without opening a
    // new window.
    EXPECT_EQ(cabecera(l), QStringList({"Obra", "[Todos]"}));
    ventana->pestanas()->setCurrentIndex(5);
    f5();
    EXPECT_EQ(hijo<QComboBox>("comObra(0)")->count(), 1);
}

TEST_F(PestanasCliente, AccumulatedMonthsFromTheFirstInvoiceWithChartAndWorkFilter) {
    // An invoice after this month neither moves nor adds to anything.
    factura(4, QDate(2026, 3, 2), 500, 0, {});
    abre(5);
    f5();
    QTreeView* l = lista("lvAcumulados");
    // The captions are compared exactly, including the trailing space of the last one.
    EXPECT_EQ(cabecera(l), QStringList({"Mes y Año", "Nº Facturas", "Importe Facturas", "Nº Recibos",
                                        "Importe Recibos "}));
    const QStringList esperadas[] = {
        {"noviembre 2025", "1", "10,00", "0", "0,00"},
        {"diciembre 2025", "0", "0,00", "0", "0,00"},
        {"enero 2026", "1", "121,00", "1", "30,00"},
        {"febrero 2026", "1", "50,00", "0", "0,00"},
        {"Suma", "3", "181,00", "1", "30,00"},
        {"Media Mensual", "0,75", "45,25", "0,25", "7,50"},
    };
    // Four months, November to February, then the sum and the mean. December is listed although it
    // has nothing, and it counts in the mean: 3 / 4 = 0,75 invoices, 181 / 4 = 45,25 and 30 / 4 =
    // 7,50.
    ASSERT_EQ(prueba::filas(l), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(fila_lista(l, i), esperadas[i]) << i;

    // The chart: one point per month row, the column the data list names.
    auto* g = hijo<GraficoAcumulados>("graAcumulados");
    EXPECT_EQ(g->etiquetas(), QStringList({"noviembre 2025", "diciembre 2025", "enero 2026", "febrero 2026"}));
    // Before any choice the chart draws the invoice amounts; the sum and mean rows are left out of
    // it.
    EXPECT_EQ(g->valores(), QVector<double>({10, 0, 121, 50}));
    elige("comAcumulados1", "Recibos de Cliente");
    EXPECT_EQ(g->valores(), QVector<double>({0, 0, 30, 0}));
    elige("comAcumulados2", "Líneas");
    EXPECT_EQ(g->tipo(), "Líneas");

    // A work clears the figures; the next computation keeps it and starts at its first invoice.
    elige("comObra(0)", "1. Obra Uno");
    // The choice alone only empties the list; the figures for the work come with the next f5.
    EXPECT_EQ(prueba::filas(l), 0);
    f5();
    EXPECT_EQ(hijo<QComboBox>("comObra(0)")->currentText(), "1. Obra Uno");
    ASSERT_EQ(prueba::filas(l), 4);
    EXPECT_EQ(fila_lista(l, 0), QStringList({"enero 2026", "1", "121,00", "1", "30,00"}));
    // Work 1 has its first invoice in January, so only two months divide the sums: 121 / 2 = 60,50
    // and 30 / 2 = 15,00. Row 2, between the months and this one, is the sum.
    EXPECT_EQ(fila_lista(l, 3), QStringList({"Media Mensual", "0,5", "60,50", "0,5", "15,00"}));
    // The load also puts the chart's data choice back to the invoices, although receipts had been
    // chosen above.
    EXPECT_EQ(hijo<QComboBox>("comAcumulados1")->currentText(), "Facturas de Venta");
}

TEST_F(PestanasCliente, DocumentsBalanceSelectionKindsAndWorks) {
    // Work 9 is not in the table, so this row shows how a document naming a missing work is
    // listed.
    documento("Albaranes de Venta", 7, V{{"Fecha", QDate(2026, 2, 1)}, {"Cliente", 1}, {"Moneda", 2}, {"Obra", 9}},
              {{"A1", 1, 30, 0, 0, 0}});
    abre(6);
    f5();
    QTreeView* l = lista("lvDocumentos");
    EXPECT_EQ(cabecera(l), QStringList({"Documento", "Numero", "Fecha", "Obra", "Importe"}));
    // Kinds in list order, numbers descending; pending receipts are listed and counted.
    ASSERT_EQ(prueba::filas(l), 6);
    EXPECT_EQ(fila_lista(l, 0), QStringList({"Albaranes de Venta", "7", "01-02-2026", "9 -  ¡¡ NO EXISTE !! ", "30,00"}));
    EXPECT_EQ(fila_lista(l, 1), QStringList({"Facturas de Venta", "3", "20-11-2025", "", "10,00"}));
    EXPECT_EQ(fila_lista(l, 3), QStringList({"Facturas de Venta", "1", "10-01-2026", "1 - Obra Uno", "121,00"}));
    EXPECT_EQ(fila_lista(l, 4).first(), "Recibos de Clientes");
    auto* saldo = hijo<QLabel>("etiNombre(50)");
    auto* seleccion = hijo<QLabel>("etiNombre(51)");
    EXPECT_EQ(saldo->text(), "131,00");      // 181 - 30 - 20; the delivery note does not count
    EXPECT_EQ(seleccion->text(), "30,00");   // the first row's amount after a load

    struct Sel {
        std::vector<int> filas;
        const char* valor;
    };
    // Invoices add, receipts subtract and the delivery note counts as zero. Rows 3 and 4 are
    // invoice 1 and receipt 2: 121 - 20 = 101. Rows 1, 4 and 5 are invoice 3 and both receipts: 10
    // - 20 - 30 = -40. The selection is cleared before each case so that no row of the previous
    // one is left in the sum.
    for (const Sel& s : {Sel{{3, 4}, "101,00"}, Sel{{0}, "0,00"}, Sel{{1, 4, 5}, "-40,00"}}) {
        l->clearSelection();
        prueba::selecciona(l, s.filas);
        EXPECT_EQ(seleccion->text(), s.valor);
    }

    // One kind: "Suma", the list emptied until the next load.
    elige("comTipDocumentos", "Albaranes de Venta");
    EXPECT_EQ(hijo<QLabel>("Label50")->text(), "Suma:");
    EXPECT_EQ(hijo<QLabel>("Label51")->text(), "Suma Seleccionados:");
    EXPECT_EQ(prueba::filas(l), 0);
    f5();
    // With a single kind chosen the label is a plain sum, so the delivery note that counted as
    // zero in the balance now gives its 30.
    EXPECT_EQ(saldo->text(), "30,00");

    // A work filter, kept after the load; nothing found gives "[Ninguno]".
    elige("comTipDocumentos", "[Todos]");
    f5();
    elige("comObra(1)", "2. Obra Dos");
    f5();
    EXPECT_EQ(hijo<QComboBox>("comObra(1)")->currentText(), "2. Obra Dos");
    // Only invoice 2 carries work 2.
    ASSERT_EQ(prueba::filas(l), 1);
    EXPECT_EQ(fila_lista(l, 0)[1], "2");
    hijo<QCheckBox>("chkFecha(0)")->setChecked(true);
    hijo<QLineEdit>("texFecha(0)")->setText("01-01-2026");
    // The range ends one day before invoice 2, dated 5 February. The list then holds one row that
    // is no document, so a row count of 1 does not by itself mean that something was found.
    hijo<QLineEdit>("texFecha(1)")->setText("04-02-2026");
    f5();
    ASSERT_EQ(prueba::filas(l), 1);
    EXPECT_EQ(prueba::texto(l, 0, 0), "[Ninguno]");
    EXPECT_EQ(saldo->text(), "0,00");
}

using prueba::DocumentoAbierto;

TEST_F(PestanasCliente, DocumentSumsToTheCentFollowTheirRowsThroughASortAndADoubleClickOpensTheRow) {
    // Amounts whose cents a text round trip or a float would lose: 33,33 and 0,01 more.
    factura(4, QDate(2026, 2, 10), 33.33, 0, {});
    factura(5, QDate(2026, 2, 11), 0.01, 0, {});
    abre(6);
    f5();
    QTreeView* l = lista("lvDocumentos");
    ASSERT_EQ(prueba::filas(l), 7);
    EXPECT_EQ(hijo<QLabel>("etiNombre(50)")->text(), "164,34");   // 131 + 33,33 + 0,01

    // Finds a row by kind and number together, since an invoice and a receipt can share a number.
    // It reads the list at the time of the call, so it also gives correct positions after a sort;
    // -1 means not found.
    auto fila_de = [&](const QString& tipo, const QString& numero) {
        for (int i = 0; i < prueba::filas(l); ++i)
            if (prueba::texto(l, i, 0) == tipo && prueba::texto(l, i, 1) == numero) return i;
        return -1;
    };
    const int cuatro = fila_de("Facturas de Venta", "4");
    const int cinco = fila_de("Facturas de Venta", "5");
    const int recibo = fila_de("Recibos de Clientes", "2");
    // The smallest of the three is enough to show that none is -1.
    ASSERT_GE(std::min({cuatro, cinco, recibo}), 0);
    prueba::selecciona(l, {cuatro, cinco, recibo});
    EXPECT_EQ(hijo<QLabel>("etiNombre(51)")->text(), "13,34");   // 33,33 + 0,01 - 20

    // A click on "Importe" sorts by what it shows; the selection stays on the same documents.
    QHeaderView* cabecera = l->header();
    // A real click on the header, five pixels inside the left edge of column 4 and at half its
    // height, so the test goes through the same path as a user's sort.
    QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                      QPoint(cabecera->sectionViewportPosition(4) + 5, cabecera->height() / 2));
    QStringList importes;
    for (int i = 0; i < prueba::filas(l); ++i) importes << prueba::texto(l, i, 4);
    // The order is that of the texts and not of the amounts: "121,00" comes before "20,00" because
    // its first character is smaller.
    EXPECT_EQ(importes, QStringList({"0,01", "10,00", "121,00", "20,00", "30,00", "33,33", "50,00"}));
    EXPECT_TRUE(cabecera->isSortIndicatorShown());
    QStringList elegidas;
    for (const QModelIndex& i : l->selectionModel()->selectedRows())
        elegidas << prueba::texto(l, i.row(), 0) + ' ' + prueba::texto(l, i.row(), 1);
    // Sorted because the selection model promises no order for its rows.
    elegidas.sort();
    EXPECT_EQ(elegidas, QStringList({"Facturas de Venta 4", "Facturas de Venta 5", "Recibos de Clientes 2"}));
    // The positions are looked up again, as the sort has moved the rows. 33,33 - 20 = 13,33 shows
    // that each amount moved with its document.
    prueba::selecciona(l, {fila_de("Facturas de Venta", "4"), fila_de("Recibos de Clientes", "2")});
    EXPECT_EQ(hijo<QLabel>("etiNombre(51)")->text(), "13,33");

    // A double click opens the row's document by its number and kind, in the open company.
    registra_ventana("frmFacVentas", [] { return new DocumentoAbierto; });
    const int fila = fila_de("Facturas de Venta", "4");
    const QRect celda = l->visualRect(l->model()->index(fila, 0));
    // The view accepts a double click only on the item it last saw pressed, so a plain click on
    // the same cell goes first.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, celda.center());
    QApplication::processEvents();
    ASSERT_EQ(DocumentoAbierto::abiertos().size(), 1) << msg.textos_mostrados().join("|").toStdString();
    DocumentoAbierto* d = DocumentoAbierto::abiertos().front();
    EXPECT_EQ(d->CodigoBusqueda, "4");
    EXPECT_EQ(d->NombreDocumento, "Facturas de Venta");
    EXPECT_EQ(d->FicheroMDB, "");
    // Deleted here so that abiertos() is empty again for the last check of the test.
    delete d;

    // Nothing found: the "[Ninguno]" row opens nothing.
    hijo<QCheckBox>("chkFecha(0)")->setChecked(true);
    // A start date later than every stored document.
    hijo<QLineEdit>("texFecha(0)")->setText("01-01-2030");
    f5();
    ASSERT_EQ(prueba::fila(l, 0).first(), "[Ninguno]");
    // Return acts on the current row, so the "[Ninguno]" row is made current before the key is
    // sent.
    prueba::hace_actual(l, 0);
    QTest::keyClick(l, Qt::Key_Return);
    EXPECT_TRUE(DocumentoAbierto::abiertos().isEmpty());
}

TEST_F(PestanasCliente, TheWorksTabListsTheClientsWorksAndADoubleClickOpensTheWork) {
    fila("Obras", {{"Codigo", 12}, {"Nombre", "Obra Doce"}, {"Cliente", 1}, {"Domicilio", "Calle Mayor 3"}});
    abre(3);
    f5();
    QTreeView* l = lista("lvObras");
    EXPECT_EQ(cabecera(l), QStringList({"Obra", "Nombre"}));
    ASSERT_EQ(prueba::filas(l), 3);
    // Name and address share one column, and the label stays even when the work has no address.
    EXPECT_EQ(fila_lista(l, 0), QStringList({"1", "Obra Uno. Domicilio: "}));
    EXPECT_EQ(fila_lista(l, 2), QStringList({"12", "Obra Doce. Domicilio: Calle Mayor 3"}));

    registra_ventana("frmObras", [] { return new DocumentoAbierto; });
    // The click lands on the name column, yet the work is opened by its code, 12, which is in the
    // other column of the row.
    const QRect celda = l->visualRect(l->model()->index(2, 1));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, celda.center());
    QApplication::processEvents();
    ASSERT_EQ(DocumentoAbierto::abiertos().size(), 1) << msg.textos_mostrados().join("|").toStdString();
    // Owned from here on, so it is deleted however the test ends.
    std::unique_ptr<DocumentoAbierto> d(DocumentoAbierto::abiertos().front());
    EXPECT_EQ(d->CodigoBusqueda, "12");

    // Another client shown empties the list.
    bd().Execute("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (2, 'Cliente Dos')");
    // Client 2 is added with the window already open, and moving to the next record must reach it.
    QTest::keyClick(ventana.get(), Qt::Key_PageDown);
    QApplication::processEvents();
    EXPECT_EQ(ventana->campo(0)->text(), "2");
    EXPECT_EQ(prueba::filas(l), 0);
}

TEST_F(PestanasCliente, OtherCompaniesAddTheirFiguresAndNameTheirRows) {
    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        // Opened in its own block, so that this connection is released before the window reads the
        // file.
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        documento(*otra, "Facturas de Venta", 9, V{{"Fecha", QDate(2026, 2, 10)}, {"Cliente", 1}, {"Moneda", 2}},
                  {{"A1", 2, 50, 0, 0, 0}});
    }
    abre(4);
    hijo<QCheckBox>("chkIncluir(0)")->setChecked(true);
    f5();
    auto col = columna(1);
    EXPECT_EQ(col["Nº Total Facturas"], "4");
    // Two units of 50 without tax make 100, added to the 181 of the open company. The new invoice
    // is later than the others, so it becomes the last one, while the first is still the one of
    // November.
    EXPECT_EQ(col["Importe Total Facturas"], "281,00");
    EXPECT_EQ(col["Fecha Ultima Factura"], "10-02-2026");
    EXPECT_EQ(col["Fecha Primera Factura"], "20-11-2025");

    ventana->pestanas()->setCurrentIndex(6);
    // Each tab has its own box for the other companies, so the one ticked on the statistics tab
    // does not serve here.
    hijo<QCheckBox>("chkIncluir(2)")->setChecked(true);
    elige("comTipDocumentos", "Facturas de Venta");
    f5();
    QTreeView* l = lista("lvDocumentos");
    // The sixth column names the company of each row and appears along with the other companies'
    // documents.
    ASSERT_EQ(prueba::columnas(l), 6);
    QStringList empresas;
    for (int i = 0; i < prueba::filas(l); ++i) empresas << prueba::texto(l, i, 5);
    EXPECT_EQ(empresas.filter("(02.MDB)").size(), 1);
    EXPECT_EQ(empresas.filter("(01.MDB)").size(), 3);
    EXPECT_EQ(hijo<QLabel>("etiNombre(50)")->text(), "281,00");

    // A company file that cannot be read: the standard error message, and the open company's
    // figures, read first, stay.
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        // Without the column it expects, reading the invoices of the second file fails.
        otra->Execute("ALTER TABLE [Cabecera Facturas de Venta] RENAME COLUMN [Obra] TO [Otra]");
    }
    ventana->pestanas()->setCurrentIndex(4);
    msg.limpia();
    f5();
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados().first().startsWith("Se ha producido el error")) << msg.textos_mostrados().first().toStdString();
    col = columna(1);
    // The box for other companies is still ticked, but the figures are those of the open company
    // alone: three invoices and 181 - 30 = 151.
    EXPECT_EQ(col["Nº Total Facturas"], "3");
    EXPECT_EQ(col["Saldo Actual"], "151,00");
}

TEST_F(PestanasCliente, SeriesBAddsNotesAndCollectionsToEveryTab) {
    // Needs no restoring at the end, as SetUp turns it off before each test.
    estado().ModoBActivo = true;
    // A note of 20 older than every invoice, a paid collection of 5 and a pending one of 7.
    factura(1, QDate(2025, 10, 3), 20, 0, {}, QStringLiteral("Notas de Venta"));
    for (auto [n, importe, estado_] : {std::tuple{1, 5.0, "Pagado"}, std::tuple{2, 7.0, "Pendiente"}})
        fila("Cobros de Notas de Venta", {{"Numero Cobro", n}, {"Cliente", 1}, {"Vencimiento", QDate(2026, 1, 5)},
                                          {"Importe", importe}, {"Moneda", 2}, {"Estado", estado_}});
    abre(4);
    f5();
    QTreeView* l = lista("lvEstadisticas");
    // The nine usual rows plus a count and an amount for notes and for their collections. The four
    // go in before the dates, which is why "Fecha Ultima Factura" is found at row 9.
    ASSERT_EQ(prueba::filas(l), 13);
    auto col = columna(1);
    EXPECT_EQ(col["Saldo Actual"], "166,00");   // 181 + 20 - 30 - 5
    EXPECT_EQ(col["Nº Total Notas"], "1");
    EXPECT_EQ(col["Importe Total Cobros de Notas"], "5,00");
    EXPECT_EQ(prueba::texto(l, 9, 0), "Fecha Ultima Factura");

    ventana->pestanas()->setCurrentIndex(5);
    f5();
    l = lista("lvAcumulados");
    EXPECT_EQ(prueba::columnas(l), 9);
    EXPECT_EQ(prueba::cabeceras(l).value(8), "Importe Cobros de Notas");
    // The note of October is older than the first invoice, so the months begin one earlier than
    // without it.
    EXPECT_EQ(prueba::texto(l, 0, 0), "octubre 2025");
    EXPECT_EQ(hijo<QComboBox>("comAcumulados1")->count(), 4);
    elige("comAcumulados1", "Cobros de Notas");
    // Five months from October to February; the paid collection, due in January, is the fourth.
    // The pending one of 7 is left out.
    EXPECT_EQ(hijo<GraficoAcumulados>("graAcumulados")->valores(), QVector<double>({0, 0, 0, 5, 0}));

    ventana->pestanas()->setCurrentIndex(6);
    f5();
    // Unlike the statistics, this balance also subtracts what is pending, so both collections
    // count here.
    EXPECT_EQ(hijo<QLabel>("etiNombre(50)")->text(), "139,00");   // 131 + 20 - 5 - 7
}

}  // namespace
}  // namespace tarnex::pruebas

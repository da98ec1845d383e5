// Invoicing pending delivery notes through the two real windows, offscreen: one client's notes
// into an invoice or a sales note (a reference line per note, notes marked, receipts), receipts
// from the written total, a note taken meanwhile elsewhere, one document per article, the walk
// over all clients, the refusals, and a failure inside the write that leaves every table as it was.

#include "ListaPrueba.h"
#include "../EmpresaDocumentos.h"

#include "BaseDatosPrueba.h"
#include "RespuestaInterfaz.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/emision/ImpresionDocumentos.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/ClientesPaseo.h"
#include "documents/ventas/DocumentosVentas.h"
#include "documents/ventas/FacturacionAlbaranes.h"
#include "documents/ventas/frmFacturarAlbaranes.h"
#include "ui/controls/ACPRibbon.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QProcess>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QKeyEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <cstdio>
#include <QComboBox>
#include <QFile>
#include <QDialog>
#include <QTabBar>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTreeView>
#include <atomic>
#include <memory>
#include <thread>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// A clients window in quick-creation mode: it stores the code it was given and closes.
class AltaClientePrueba : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AltaRapida MEMBER AltaRapida)
public:
    QString AltaRapida;
    std::function<void(const QString&)> al_guardar;

protected:
    void showEvent(QShowEvent*) override {
        if (al_guardar) al_guardar(AltaRapida);
        QTimer::singleShot(0, this, &QWidget::close);
    }
};

// Holds every run started while it lives on its worker, before its work, until the window has
// shown the progress panel of a run that is felt (its controls disabled, the focus hopping over
// them): whatever the machine's speed, each step then goes the long way, and only a window whose
// interface thread is alive gets there. With `escape_en`, that run (1: the first) is first told
// Escape, sent to the window as the user's key.
class PasosLentos {
public:
    explicit PasosLentos(QWidget* ventana, int escape_en = 0) {
        QPointer<QWidget> w(ventana);
        fija_vigia_ejecuciones([c = cuenta_, w, escape_en](bool fuera) {
            const int n = ++c->ejecuciones;
            if (!fuera) return;  // a run on the interface thread cannot wait for it
            ++c->fuera;
            if (n == escape_en)
                QMetaObject::invokeMethod(qApp, [w] {
                    QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    if (w) QApplication::sendEvent(w, &k);
                }, Qt::BlockingQueuedConnection);
            // A guard against a hang only: the panel comes after a fraction of a second.
            for (int i = 0; i < 20000; ++i) {
                bool panel = false;
                QMetaObject::invokeMethod(qApp, [&panel] {
                    for (QWidget* t : QApplication::topLevelWidgets())
                        panel = panel || (t->objectName() == QLatin1String("frmProgreso") && t->isVisible());
                }, Qt::BlockingQueuedConnection);
                if (panel) {
                    ++c->con_panel;
                    return;
                }
                QThread::msleep(2);
            }
        });
    }
    ~PasosLentos() { fija_vigia_ejecuciones({}); }
    int ejecuciones() const { return cuenta_->ejecuciones; }
    int fuera() const { return cuenta_->fuera; }
    int con_panel() const { return cuenta_->con_panel; }

private:
    struct Cuenta {
        std::atomic<int> ejecuciones{0}, fuera{0}, con_panel{0};
    };
    std::shared_ptr<Cuenta> cuenta_ = std::make_shared<Cuenta>();
};

class FacturacionAlbaranesTest : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        reloj(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C51", "C72"});
        inserta_usuario(*u, "luis", {"C51"});
        estado().UsuarioActual = "ana";
        estado().EstadoInicialRecibos = "Pendiente";
        estado().CajaRecibos = 1;
        fila("Formas de Pago", {{"Codigo", 2}, {"Nombre", "70-30"}, {"Numero Pagos", 2}, {"Dias Pago 1", 30},
                                {"Dias Pago 2", 60}, {"Porcentaje Pago 1", 70.0}, {"Porcentaje Pago 2", 30.0}});
        fila("Formas de Pago", {{"Codigo", 3}, {"Nombre", "Tercios"}, {"Numero Pagos", 3}, {"Dias Pago 1", 30},
                                {"Dias Pago 2", 60}, {"Dias Pago 3", 90}, {"Porcentaje Pago 1", 33.33},
                                {"Porcentaje Pago 2", 33.33}, {"Porcentaje Pago 3", 33.34}});
        cliente(30, 2, 2);
        fila("Formatos Impresion Documentos", {{"Codigo", 3}, {"Descripcion", "Factura"}, {"Fichero", "Facturas de Venta"}});
        fila("Formatos Impresion Documentos", {{"Codigo", 4}, {"Descripcion", "Nota"}, {"Fichero", "Notas de Venta"}});
        servicio_impresion_documento_formato.instala([this](qint32 formato, qint32 numero, bool prueba) {
            EXPECT_FALSE(prueba);
            impresas.push_back({formato, numero});
        });
    }
    void TearDown() override {
        w.reset();
        servicio_impresion_documento_formato.instala({});
        PruebaDocumentos::TearDown();
    }

    void cliente(int codigo, int forma_pago, int copias = 0) {
        fila("Clientes", {{"Codigo", codigo}, {"Razon Social", QString("Cliente %1").arg(codigo)},
                          {"Domicilio", "Calle Mayor 1"}, {"Forma de Pago", forma_pago}, {"Copias", copias},
                          {"Banco", "Banco Uno"}});
    }
    // A pending note of client `c`, sealed as the delivery-note window leaves it.
    void albaran(qint32 numero, int c, const std::vector<Linea>& lineas, V extra = {}) {
        extra["Cliente"] = c;
        extra["Fecha"] = QDate(2026, 3, 10);
        extra["Facturado"] = false;
        documento("Albaranes de Venta", numero, extra, lineas);
        Transaccion tr(bd());
        SelloHashDocumento("Albaranes de Venta", numero, true);
        tr.confirma();
    }

    frmFacturarAlbaranes& abre(bool general, const QString& tipo = "Facturas de Venta") {
        if (general)
            w = std::make_unique<frmFacturarTodo>();
        else
            w = std::make_unique<frmFacturarCliente>();
        w->NombreDocumento = tipo;
        EXPECT_TRUE(w->carga());
        return *w;
    }
    // A new invoice of the one-client window for client `c`, counter typed.
    void empieza(const QString& c, const QString& contador = {}) {
        w->nueva_facturacion();
        if (!contador.isEmpty()) w->campo_contador()->setText(contador);
        w->campo(Campo::Tercero)->setText(c);
        sale_de_campo(*w, Campo::Tercero);
    }
    QTableView* rejilla(const char* n) { return w->findChild<QTableView*>(n); }
    int filas_rejilla(const char* n) { return rejilla(n)->model()->rowCount(); }
    QString celda(const char* n, int fila, int columna) {
        return rejilla(n)->model()->index(fila, columna).data().toString();
    }
    QString importe(int i) { return w->findChild<QLabel*>(QString("etiImportes(%1)").arg(i))->text(); }
    QStringList columna_recibos(int c) { return tarnex::pruebas::columna_de(w->findChild<QTreeView*>("lvRecibos"), c); }
    QVariant valor(const QString& sql, const QVariantList& p = {}) { return bd().valor_consulta(sql, p); }
    QStringList filas(const QString& sql, const QVariantList& p = {}) {
        QStringList r;
        auto rs = bd().OpenRecordset(sql, TipoRecordset::Dinamico, p);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs->Campos(); ++i) c << formatea(rs->valor(i));
            r << c.join(" | ");
        }
        return r;
    }
    QString ultima_linea_log() {
        QFile f(ruta("LOG"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QStringList l = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        return l.isEmpty() ? QString() : l.last();
    }
    // Every row of the tables a run may write, to compare before and after.
    QStringList foto() {
        QStringList r;
        for (const char* t : {"Cabecera Facturas de Venta", "Lineas Facturas de Venta", "Recibos de Clientes",
                              "Cabecera Albaranes de Venta"})
            r << filas(QString("SELECT * FROM [%1] ORDER BY _ROWID_").arg(t));
        return r;
    }

    std::unique_ptr<frmFacturarAlbaranes> w;
    std::vector<std::pair<qint32, qint32>> impresas;
};

// One client's note into an invoice and into a sales note: the reference line, the note's mark
// (its seal still holding), receipts 70/30 of the total, the announcement, two copies, the log.
TEST_F(FacturacionAlbaranesTest, OneClientsNoteBecomesAnInvoiceOrASalesNote) {
    struct Caso {
        const char* tipo;
        const char* marca;
        const char* recibos;
        const char* clave;
        const char* descripcion;
        qint32 formato;
        const char* log;
    } casos[] = {
        {"Facturas de Venta", "En Factura de Venta nº 2600012", "Recibos de Clientes", "Numero",
         "Cobro Factura nº 2600012 del 15-03-2026", 3, "CREACION Factura de Venta N. 2600012"},
        {"Notas de Venta", "En Nota de Venta nº 2600012", "Cobros de Notas de Venta", "Numero Cobro",
         "Cobro Nota nº 2600012 del 15-03-2026", 4, "CREACION Nota de Venta N. 2600012"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        bd().Execute("DELETE FROM [Cabecera Albaranes de Venta]");
        bd().Execute("DELETE FROM [Lineas Albaranes de Venta]");
        albaran(2600007, 30, {{"A1", 1, 100, 0, 21, 0}});
        impresas.clear();
        msg.limpia();
        abre(false, c.tipo);
        if (QString(c.tipo) == "Notas de Venta") {
            EXPECT_EQ(w->windowTitle(), "Generar Notas de Venta con Albaranes");
        }
        empieza("30", "00012");
        EXPECT_EQ(w->campo_serie()->text(), "26");
        EXPECT_EQ(w->campo(Campo::Fecha)->text(), "15-03-2026");
        EXPECT_EQ(w->campo(Campo::RazonSocial)->text(), "Cliente 30");
        ASSERT_EQ(filas_rejilla("gridAlbaranesDisponibles"), 1);
        EXPECT_EQ(celda("gridAlbaranesDisponibles", 0, 0), "2600007");
        w->agregar();
        EXPECT_EQ(importe(8), "121,00");
        EXPECT_EQ(columna_recibos(2), QStringList({"84,70", "36,30"}));
        EXPECT_EQ(importe(10), "0,00");

        ASSERT_TRUE(w->generar());   // "Preguntar": the first button, Yes, prints
        EXPECT_EQ(msg.ultimo().texto, "Factura nº 26/00012 creada correctamente.\n¿Desea imprimirla ahora?");
        const std::vector<std::pair<qint32, qint32>> dos = {{c.formato, 2600012}, {c.formato, 2600012}};
        EXPECT_EQ(impresas, dos);
        const QString cab = QString("Cabecera ") + c.tipo, lin = QString("Lineas ") + c.tipo;
        EXPECT_EQ(filas(QString("SELECT [Cliente], [Razon Social], [Forma de Pago] FROM [%1]").arg(cab)),
                  QStringList({"30 | Cliente 30 | 2"}));
        EXPECT_EQ(filas(QString("SELECT [Linea], [Articulo] FROM [%1] WHERE [Numero] = 2600012").arg(lin)),
                  QStringList({"1 | ALBARAN2600007"}));
        EXPECT_EQ(filas("SELECT [Facturado], [Documento] FROM [Cabecera Albaranes de Venta]"),
                  QStringList({QString("Si | ") + c.marca}));
        EXPECT_EQ(SelloHashDocumento("Albaranes de Venta", 2600007, false), "Emitida");
        EXPECT_EQ(filas(QString("SELECT [Orden], [Factura], [Descripcion], [Importe], [Vencimiento] FROM [%1] "
                                "ORDER BY [Orden]")
                            .arg(c.recibos)),
                  QStringList({QString("1 | 2600012 | %1 | 84,7 | 14-04-2026").arg(c.descripcion),
                               QString("2 | 2600012 | %1 | 36,3 | 14-05-2026").arg(c.descripcion)}));
        EXPECT_TRUE(ultima_linea_log().endsWith(c.log)) << ultima_linea_log().toStdString();
        // Back to idle, empty.
        EXPECT_FALSE(w->nuevo());
        EXPECT_EQ(w->campo(Campo::Tercero)->text(), "");
        EXPECT_EQ(filas_rejilla("gridAlbaranesSeleccionados"), 0);
        bd().Execute(QString("DELETE FROM [%1]").arg(cab));
        bd().Execute(QString("DELETE FROM [%1]").arg(lin));
    }
}

// The notes' lists as the user reads them: the five headings with the third hidden, each note's
// number in seven digits, date, work and amount, aligned by column, rows white and the window
// colour in turn (the hidden column uncoloured), no check box, the last note current and
// selected; a note moved goes to the end of the other list, which is coloured the same way.
TEST_F(FacturacionAlbaranesTest, TheNotesListsShowEachNoteInItsRow) {
    estado().ColorVentana = 0xC0E0FF;
    albaran(2600009, 30, {{"A1", 1, 10, 0, 21, 0}}, V{{"Obra", 4}, {"Moneda", 2}});
    albaran(2600007, 30, {{"A1", 2, 1000, 0, 21, 0}}, V{{"Moneda", 2}});
    albaran(2600008, 30, {{"A1", 1, 5, 0, 21, 0}}, V{{"Moneda", 2}});
    abre(false);
    empieza("30");
    QTableView* g = rejilla("gridAlbaranesDisponibles");
    QAbstractItemModel* m = g->model();
    auto filas = [&](const char* n) {
        QStringList r;
        QAbstractItemModel* mm = rejilla(n)->model();
        for (int f = 0; f < mm->rowCount(); ++f) {
            QStringList c;
            for (int k = 0; k < mm->columnCount(); ++k) c << mm->index(f, k).data().toString();
            r << c.join(" | ");
        }
        return r;
    };
    QStringList titulos;
    for (int k = 0; k < m->columnCount(); ++k) titulos << m->headerData(k, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({"Num.", "Fecha", "", "Obra", "Importe"}));
    for (const char* n : {"gridAlbaranesDisponibles", "gridAlbaranesSeleccionados"}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(rejilla(n)->isColumnHidden(2));
        EXPECT_FALSE(rejilla(n)->isColumnHidden(4));
        EXPECT_EQ(rejilla(n)->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(rejilla(n)->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(rejilla(n)->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    // By number in the one-client window.
    EXPECT_EQ(filas("gridAlbaranesDisponibles"),
              QStringList({"2600007 | 10-03-2026 |  | 0 | 2.420,00", "2600008 | 10-03-2026 |  | 0 | 6,05",
                           "2600009 | 10-03-2026 |  | 4 | 12,10"}));
    const QColor blanco(Qt::white), ventana = color_rgb(estado().ColorVentana);
    auto colores = [&](const char* n) {
        QStringList r;
        QAbstractItemModel* mm = rejilla(n)->model();
        for (int f = 0; f < mm->rowCount(); ++f) {
            QStringList c;
            for (int k = 0; k < mm->columnCount(); ++k) {
                const QVariant v = mm->index(f, k).data(Qt::BackgroundRole);
                c << (!v.isValid() ? "-" : v.value<QColor>() == blanco ? "b" : v.value<QColor>() == ventana ? "v" : "?");
            }
            r << c.join("");
        }
        return r;
    };
    EXPECT_EQ(colores("gridAlbaranesDisponibles"), QStringList({"bb-bb", "vv-vv", "bb-bb"}));
    const Qt::Alignment alineaciones[] = {Qt::AlignRight, Qt::AlignCenter, Qt::AlignRight, Qt::AlignRight,
                                          Qt::AlignRight};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(m->index(0, k).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), alineaciones[k] | Qt::AlignVCenter) << k;
        EXPECT_FALSE(m->index(0, k).data(Qt::CheckStateRole).isValid()) << k;
    }
    EXPECT_EQ(g->currentIndex().row(), 2);
    ASSERT_EQ(g->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(g->selectionModel()->selectedRows().front().row(), 2);

    g->setCurrentIndex(m->index(1, 0));
    w->agregar();
    EXPECT_EQ(filas("gridAlbaranesDisponibles"),
              QStringList({"2600007 | 10-03-2026 |  | 0 | 2.420,00", "2600009 | 10-03-2026 |  | 4 | 12,10"}));
    EXPECT_EQ(filas("gridAlbaranesSeleccionados"), QStringList({"2600008 | 10-03-2026 |  | 0 | 6,05"}));
    // A note keeps the colours it was loaded with, in whichever list it goes.
    EXPECT_EQ(colores("gridAlbaranesDisponibles"), QStringList({"bb-bb", "bb-bb"}));
    EXPECT_EQ(colores("gridAlbaranesSeleccionados"), QStringList({"vv-vv"}));
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_EQ(rejilla("gridAlbaranesSeleccionados")->currentIndex().row(), 0);
    EXPECT_EQ(importe(8), "6,05");
    EXPECT_EQ(importe(1), "2.432,10");
    w->quitar_todos();
    EXPECT_EQ(filas("gridAlbaranesDisponibles").last(), "2600008 | 10-03-2026 |  | 0 | 6,05");
    EXPECT_EQ(colores("gridAlbaranesDisponibles"), QStringList({"bb-bb", "bb-bb", "vv-vv"}));
    EXPECT_EQ(filas_rejilla("gridAlbaranesSeleccionados"), 0);
    EXPECT_EQ(importe(8), "");
}

// The receipts split the invoice's written total, which carries the notes' carriage; the
// preview gives each instalment its percentage in both windows (the all-clients window once its
// page is shown).
TEST_F(FacturacionAlbaranesTest, ReceiptsSplitTheWrittenTotal) {
    albaran(2600007, 30, {{"A1", 1, 100, 0, 21, 0}}, V{{"Portes", 10.0}});
    for (bool general : {false, true}) {
        SCOPED_TRACE(general);
        abre(general);
        empieza("30");
        if (!general) w->agregar_todos();
        EXPECT_EQ(importe(8), "131,00");
        if (general) {
            EXPECT_EQ(columna_recibos(2), QStringList());
            w->findChild<QTabWidget*>("tabFichero")->setCurrentIndex(3);
        }
        EXPECT_EQ(columna_recibos(2), QStringList({"91,70", "39,30"}));
        EXPECT_EQ(importe(10), "0,00");
    }
    // The all-clients window writes it.
    msg.responde(Respuesta::No);
    ASSERT_TRUE(w->generar());
    EXPECT_EQ(valor("SELECT [Portes] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600001").toDouble(), 10.0);
    EXPECT_EQ(total_documento(2600001, "Facturas de Venta", AmbitoEmpresa(), "Total", true), "131,00");
    EXPECT_EQ(filas("SELECT [Importe] FROM [Recibos de Clientes] ORDER BY [Orden]"), QStringList({"91,7", "39,3"}));
    EXPECT_EQ(valor("SELECT [Documento] FROM [Cabecera Albaranes de Venta]").toString(), "En Factura nº 2600001");
    EXPECT_TRUE(impresas.empty());
}

// Both windows show, and plan their receipts from, the invoice the notes make, which works its
// taxes out on their summed bases: two notes of 10,02 at 21 % (VAT 2,10 each) make 20,04 and
// 4,21, TOTAL 24,25 where the notes' own totals add up to 24,24; two of 1.000,10 less 5 % (each
// 950,10 and 199,52) make 1.900,19 and 399,04, 2.299,23 against 2.299,24. The run then writes
// that TOTAL and those receipts.
TEST_F(FacturacionAlbaranesTest, TheWindowsShowTheTotalOfTheInvoiceTheNotesMake) {
    struct Caso {
        const char* que;
        double precio, descuento_pp;
        QStringList importes;  // labels 2 to 8
        QStringList recibos;
    } casos[] = {
        {"VAT of each note rounded down, of their sum up", 10.02, 0,
         {"20,04", "20,04", "4,21", "0,00", "0,00", "0,00", "24,25"}, {"16,98", "7,27"}},
        {"notes less 5 %, each base rounded up", 1000.10, 5,
         {"1.900,19", "1.900,19", "399,04", "0,00", "0,00", "0,00", "2.299,23"}, {"1.609,46", "689,77"}},
    };
    for (const Caso& c : casos)
        for (bool general : {false, true}) {
            SCOPED_TRACE(std::string(c.que) + (general ? ", all clients" : ", one client"));
            for (const char* t : {"Cabecera Albaranes de Venta", "Lineas Albaranes de Venta", "Cabecera Facturas de Venta",
                                  "Lineas Facturas de Venta", "Recibos de Clientes"})
                bd().Execute(QString("DELETE FROM [%1]").arg(t));
            for (qint32 n : {2600007, 2600008})
                albaran(n, 30, {{"A1", 1, c.precio, 0, 21, 0}}, V{{"Descuento PP", c.descuento_pp}});
            abre(general);
            empieza("30");
            if (!general) w->agregar_todos();
            QStringList importes;
            for (int i = 2; i <= 8; ++i) importes << importe(i);
            EXPECT_EQ(importes, c.importes);
            w->findChild<QTabWidget*>("tabFichero")->setCurrentWidget(w->findChild<QWidget*>("pagRecibos"));
            EXPECT_EQ(columna_recibos(2), c.recibos);
            EXPECT_EQ(importe(9), c.importes.last());
            EXPECT_EQ(importe(10), "0,00");

            msg.responde(Respuesta::No);
            ASSERT_TRUE(w->generar());
            const qint32 factura = valor("SELECT [Numero] FROM [Cabecera Facturas de Venta]").toInt();
            EXPECT_EQ(total_documento(factura, "Facturas de Venta", AmbitoEmpresa(), "Total", true), c.importes.last());
            QStringList guardados;
            for (const QString& r : filas("SELECT [Importe] FROM [Recibos de Clientes] ORDER BY [Orden]"))
                guardados << formatea(a_doble(r), formato::Euros);
            EXPECT_EQ(guardados, c.recibos);
        }
}

// A note whose lines cannot be totalled any more (a row damaged since the list was read) leaves
// the invoice without figures and without a plan, told, rather than with the others' sum.
TEST_F(FacturacionAlbaranesTest, ANoteThatCannotBeTotalledLeavesNoFigures) {
    albaran(2600007, 30, {{"A1", 1, 100, 0, 21, 0}});
    albaran(2600008, 30, {{"A1", 1, 50, 0, 21, 0}});
    abre(false);
    empieza("30");
    bd().Execute("UPDATE [Lineas Albaranes de Venta] SET [Cantidad] = 'doce' WHERE [Numero] = 2600008");
    msg.limpia();
    w->agregar_todos();
    EXPECT_FALSE(msg.textos_mostrados().empty());
    for (int i = 2; i <= 10; ++i) EXPECT_EQ(importe(i), "") << i;
    EXPECT_EQ(columna_recibos(2), QStringList());
    msg.limpia();
    EXPECT_FALSE(w->generar());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 0);
}

// What was collected on the notes comes off the planned receipts and stands as a paid row.
// On a laptop screen at 125 % (1366x768 is 1093x614 logical pixels, less a title bar and a
// border) the receipts' page shows its tab, its list and both sums inside the window, in either
// window, in the program's font and in the larger ones desktops use.
TEST_F(FacturacionAlbaranesTest, TheReceiptsPageFitsItsWindowAt125Percent) {
    const QSize interior = QSize(1093, 614).shrunkBy(QMargins(4, 30, 4, 4));
    for (int mas : {0, 1, 2}) {
        for (bool general : {false, true}) {
            SCOPED_TRACE(QString("%1, font +%2").arg(general ? "frmFacturarTodo" : "frmFacturarCliente").arg(mas).toStdString());
            abre(general);
            QFont fuente = w->font();
            fuente.setPointSizeF(fuente.pointSizeF() + mas);
            w->setFont(fuente);
            w->show();
            QApplication::processEvents();
            if (QLayout* l = w->layout()) l->activate();
            const QSize minimo = w->minimumSize().expandedTo(w->minimumSizeHint());
            EXPECT_LE(minimo.height(), interior.height());
            EXPECT_LE(minimo.width(), interior.width());
            w->resize(interior);
            auto* pestanas = w->findChild<QTabWidget*>("tabFichero");
            ASSERT_TRUE(pestanas);
            pestanas->setCurrentWidget(w->findChild<QWidget*>("pagRecibos"));
            QApplication::processEvents();
            QTabBar* barra = pestanas->tabBar();
            QStringList fuera;
            const auto mira = [&](const QString& n, QWidget* c, QRect r) {
                r.moveTo(c->mapTo(w.get(), r.topLeft()));
                // Seen: inside the window and inside the visible part of every scrolled area around it.
                bool visto = w->rect().contains(r);
                for (QWidget* p = c->parentWidget(); p && p != w.get(); p = p->parentWidget())
                    if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
                        const QRect vista(area->viewport()->mapTo(w.get(), QPoint(0, 0)), area->viewport()->size());
                        if (!vista.contains(r)) visto = false;
                    }
                if (!visto)
                    fuera << QString("%1 %2,%3 %4x%5").arg(n).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            };
            mira("tab", barra, barra->tabRect(pestanas->indexOf(w->findChild<QWidget*>("pagRecibos"))));
            EXPECT_TRUE(barra->rect().contains(barra->tabRect(barra->count() - 1)));
            for (const char* n : {"lvRecibos", "Label12", "etiImportes(9)", "Label11", "etiImportes(10)"}) {
                auto* c = w->findChild<QWidget*>(n);
                ASSERT_TRUE(c && c->isVisible()) << n;
                mira(n, c, c->rect());
            }
            EXPECT_TRUE(fuera.isEmpty()) << fuera.join(", ").toStdString() << " in " << w->width() << "x" << w->height();
            EXPECT_GE(w->findChild<QWidget*>("lvRecibos")->height(), 3 * w->fontMetrics().height());
            w.reset();
        }
    }
}

TEST_F(FacturacionAlbaranesTest, CollectedAmountsStandApart) {
    albaran(2600007, 30, {{"A1", 1, 100, 0, 21, 0}}, V{{"EntregaCuenta", 21.0}});
    abre(false);
    empieza("30");
    w->agregar();
    EXPECT_EQ(columna_recibos(2), QStringList({"70,00", "30,00", "21,00"}));
    EXPECT_EQ(columna_recibos(3), QStringList({"Pendiente", "Pendiente", "Pagado"}));
    EXPECT_EQ(importe(10), "0,00");
    msg.responde(Respuesta::No);
    ASSERT_TRUE(w->generar());
    EXPECT_EQ(valor("SELECT [EntregaCuenta] FROM [Cabecera Facturas de Venta]").toDouble(), 21.0);
    EXPECT_EQ(filas("SELECT [Importe], [Estado] FROM [Recibos de Clientes] ORDER BY [Orden]"),
              QStringList({"70 | Pendiente", "30 | Pendiente", "21 | Pagado"}));
}

// Refusals keep the invoice on screen and write nothing.
TEST_F(FacturacionAlbaranesTest, RefusalsKeepTheInvoiceAndWriteNothing) {
    albaran(2600007, 30, {{"A1", 1, 100, 0, 21, 0}}, V{{"Retencion", 15.0}});
    albaran(2600008, 30, {{"A1", 1, 100, 0, 21, 0}});
    documento("Facturas de Venta", 2600001, V{{"Cliente", 1}}, {});
    abre(false);
    const QStringList antes = foto();

    estado().UsuarioActual = "luis";
    w->nueva_facturacion();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual luis no tiene acceso a esta opción.");
    EXPECT_FALSE(w->nuevo());
    EXPECT_FALSE(w->generar());   // idle: nothing at all
    estado().UsuarioActual = "ana";

    empieza("30");
    EXPECT_EQ(w->campo_contador()->text(), "00002");
    w->campo_contador()->setText("00001");
    EXPECT_FALSE(w->generar());
    EXPECT_EQ(msg.ultimo().texto, "Este número ya existe.");
    EXPECT_EQ(w->campo_contador()->text(), "00002");
    EXPECT_FALSE(w->generar());
    EXPECT_EQ(msg.ultimo().texto, "No hay ningún albarán seleccionado para facturar.");
    w->agregar_todos();
    EXPECT_FALSE(w->generar());
    EXPECT_EQ(msg.ultimo().texto, "Los albaranes seleccionados tienen distinta retención.");
    // Invoiced meanwhile in another window: the whole run rolls back.
    w->quitar();   // the last selected, 2600008, back
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = 1 WHERE [Numero] = 2600007");
    const QStringList tomada = foto();
    EXPECT_FALSE(w->generar());
    EXPECT_EQ(msg.ultimo().texto, "El albarán nº 26/00007 ya lo ha facturado otro puesto.\nNo se ha generado ningún "
                                  "documento.");
    EXPECT_EQ(foto(), tomada);
    EXPECT_TRUE(w->nuevo());
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = 0 WHERE [Numero] = 2600007");
    EXPECT_EQ(foto(), antes);

    // Closing asks; Cancel keeps the window and what was typed.
    msg.responde(Respuesta::Cancelar);
    w->show();
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->nuevo());
    msg.responde(Respuesta::No);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(foto(), antes);
}

// Each field of the kind's table that the form shows is named by the caption the form lays out as
// its buddy (the form numbers its captions apart from its fields), and an empty required field is
// refused by that caption.
TEST_F(FacturacionAlbaranesTest, EachFieldIsNamedByItsOwnCaption) {
    abre(false);
    int vistos = 0;
    for (const CampoTabla& t : campos_documento(ServicioDocumentos::clase(documentos::FacturasVenta))) {
        QWidget* control = w->findChild<QWidget*>(t.control);
        if (!control) continue;
        ++vistos;
        QLabel* rotulo = w->etiqueta(t.campo);
        ASSERT_NE(rotulo, nullptr) << t.control.toStdString();
        EXPECT_EQ(rotulo->buddy(), control) << t.control.toStdString() << " " << rotulo->text().toStdString();
    }
    EXPECT_EQ(vistos, 17);

    empieza("30");
    const std::pair<QLineEdit*, QString> obligatorios[] = {{w->campo_serie(), "Número:"},
                                                           {w->campo_contador(), "Número:"},
                                                           {w->campo(Campo::Fecha), "Fecha:"},
                                                           {w->campo(Campo::Tercero), "Cliente:"}};
    for (const auto& [campo, rotulo] : obligatorios) {
        const QString antes = campo->text();
        campo->clear();
        EXPECT_FALSE(w->generar());
        EXPECT_EQ(msg.ultimo().texto, rotulo + ". Campo a rellenar obligatorio.");
        campo->setText(antes);
    }
    EXPECT_TRUE(w->nuevo());
}

// A failure inside the write, in either mode, leaves every table as it was.
TEST_F(FacturacionAlbaranesTest, AFailureInsideTheWriteChangesNoTable) {
    albaran(2600007, 30, {{"A1", 1, 100, 0, 21, 0}, {"B2", 2, 10, 0, 21, 0}});
    for (bool por_articulo : {false, true}) {
        SCOPED_TRACE(por_articulo);
        const QStringList antes = foto();
        FacturacionAlbaranes f("Facturas de Venta", false);
        f.fija_fallo_prueba([] { throw ErrorTarnex(3022, "Fallo forzado"); });
        FacturaDeAlbaranes d;
        d.documento = Documento(f.clase());
        d.documento.numero = 2600005;
        d.documento.fecha = QDate(2026, 3, 15);
        d.documento.tercero = 30;
        d.documento.forma_pago = 2;
        d.albaranes = {2600007};
        d.totales = totaliza_seleccion(albaranes_pendientes(30, false));
        EXPECT_THROW(por_articulo ? f.genera_por_articulo(d) : f.genera_factura(d), ErrorTarnex);
        EXPECT_EQ(foto(), antes);
    }
}

// A number taken meanwhile is the service's refusal, told by its state (not by its text), with
// the next number offered and nothing written; a note no longer pending is a plain refusal.
TEST_F(FacturacionAlbaranesTest, ARefusalIsToldByTheServicesState) {
    albaran(2600007, 30, {{"A1", 1, 100, 0, 21, 0}});
    documento("Facturas de Venta", 2600005, V{{"Cliente", 1}}, {});
    FacturacionAlbaranes f("Facturas de Venta", false);
    FacturaDeAlbaranes d;
    d.documento = Documento(f.clase());
    d.documento.numero = 2600005;
    d.documento.fecha = QDate(2026, 3, 15);
    d.documento.tercero = 30;
    d.documento.forma_pago = 2;
    d.albaranes = {2600007};
    d.totales = totaliza_seleccion(albaranes_pendientes(30, false));
    const QStringList antes = foto();
    FacturacionAlbaranes::Resultado r = f.genera_factura(d);
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::NumeroExiste);
    EXPECT_EQ(r.siguiente, 2600006);
    EXPECT_TRUE(r.documentos.empty());
    EXPECT_EQ(foto(), antes);

    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = 1 WHERE [Numero] = 2600007");
    d.documento.numero = 2600006;
    r = f.genera_factura(d);
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
    EXPECT_FALSE(r.rechazo.isEmpty());
}

// One document per article of the selected notes' lines; notes left out stay out and pending.
TEST_F(FacturacionAlbaranesTest, OneDocumentPerArticle) {
    cliente(31, 3);
    albaran(2600007, 31, {{"A1", 1, 50, 0, 21, 0}, {"B2", 2, 10, 0, 21, 0}});
    albaran(2600008, 31, {{"A1", 1, 50, 0, 21, 0}});
    albaran(2600009, 31, {{"C3", 1, 10, 0, 21, 0}});
    abre(false);
    empieza("31");
    auto* g = rejilla("gridAlbaranesDisponibles");
    g->setCurrentIndex(g->model()->index(0, 0));
    w->agregar();
    g->setCurrentIndex(g->model()->index(0, 0));
    w->agregar();
    w->findChild<QCheckBox*>("chkArticulo")->setChecked(true);
    // The documents are made off the interface thread. Stopped with Escape at its first step, the
    // run leaves every table as it was and the invoice on screen.
    const QStringList antes = foto();
    {
        EscapeEnEjecucion escape(w.get(), 1);
        EXPECT_FALSE(w->generar());
        EXPECT_EQ(escape.ejecuciones(), 1);
    }
    EXPECT_EQ(msg.ultimo().texto, "Proceso cancelado. No se ha generado ningún documento.");
    EXPECT_EQ(foto(), antes);
    EXPECT_TRUE(w->nuevo());
    msg.responde(Respuesta::No);
    msg.responde(Respuesta::No);
    const RespuestaInterfaz vivo = mide_respuesta([&] { ASSERT_TRUE(w->generar()); });
    EXPECT_EQ(vivo.ejecuciones, 1);
    EXPECT_EQ(vivo.en_interfaz, 0);
    EXPECT_EQ(msg.textos_mostrados().mid(msg.textos_mostrados().size() - 2),
              QStringList({"Factura nº 2600001 creada correctamente.\n¿Desea imprimirla ahora?",
                           "Factura nº 2600002 creada correctamente.\n¿Desea imprimirla ahora?"}));
    EXPECT_EQ(filas("SELECT [Numero], [Linea], [Articulo], [Descripcion], [Cantidad], [Precio] "
                    "FROM [Lineas Facturas de Venta] ORDER BY [Numero], [Linea]"),
              QStringList({"2600001 | 1 |  | Referencia: A1 | 0 | 0", "2600001 | 2 | Alb. 2600007 |  | 1 | 50",
                           "2600001 | 3 | Alb. 2600008 |  | 1 | 50", "2600002 | 1 |  | Referencia: B2 | 0 | 0",
                           "2600002 | 2 | Alb. 2600007 |  | 2 | 10"}));
    EXPECT_EQ(filas("SELECT [Numero], [Facturado], [Documento] FROM [Cabecera Albaranes de Venta] ORDER BY [Numero]"),
              QStringList({"2600007 | Si | FACTURADO", "2600008 | Si | FACTURADO", "2600009 | No | "}));
    EXPECT_EQ(filas("SELECT [Importe] FROM [Recibos de Clientes] WHERE [Factura] = 2600001 ORDER BY [Orden]"),
              QStringList({"40,33", "40,33", "40,34"}));
    // Thirds of 24,20 round to 8,07 each: the last one takes what makes them the total.
    EXPECT_EQ(filas("SELECT [Importe] FROM [Recibos de Clientes] WHERE [Factura] = 2600002 ORDER BY [Orden]"),
              QStringList({"8,07", "8,07", "8,06"}));
    EXPECT_TRUE(ultima_linea_log().endsWith("CREACION Factura de Venta N. 2600001"));
}

// One article's lines from notes of two prompt-payment discounts go into one invoice per
// discount, each with its notes' own: one invoice with either rate would bill a note's lines at
// the other note's discount.
TEST_F(FacturacionAlbaranesTest, OneDocumentPerArticleKeepsEachNotesPromptPaymentDiscount) {
    cliente(31, 3);
    albaran(2600007, 31, {{"A1", 1, 50, 0, 21, 0}}, V{{"Descuento PP", 2}});
    albaran(2600008, 31, {{"A1", 1, 50, 0, 21, 0}}, V{{"Descuento PP", 5}});
    abre(false);
    empieza("31");
    auto* g = rejilla("gridAlbaranesDisponibles");
    for (int i = 0; i < 2; ++i) {
        g->setCurrentIndex(g->model()->index(0, 0));
        w->agregar();
    }
    w->findChild<QCheckBox*>("chkArticulo")->setChecked(true);
    msg.responde(Respuesta::No);
    msg.responde(Respuesta::No);
    ASSERT_TRUE(w->generar());
    EXPECT_EQ(filas("SELECT [Numero], [Descuento PP] FROM [Cabecera Facturas de Venta] ORDER BY [Numero]"),
              QStringList({"2600001 | 2", "2600002 | 5"}));
    EXPECT_EQ(filas("SELECT [Numero], [Articulo], [Cantidad], [Precio] FROM [Lineas Facturas de Venta] "
                    "WHERE [Articulo] <> '' ORDER BY [Numero], [Linea]"),
              QStringList({"2600001 | Alb. 2600007 | 1 | 50", "2600002 | Alb. 2600008 | 1 | 50"}));
    // 50 less 2 % and less 5 %, each with its 21 %: 59,29 and 57,48.
    EXPECT_EQ(filas("SELECT [Factura], SUM([Importe]) FROM [Recibos de Clientes] GROUP BY [Factura] ORDER BY [Factura]"),
              QStringList({"2600001 | 59,29", "2600002 | 57,48"}));
}

// The keys and the ribbon as the user meets them: Ctrl+D starts, a code field takes digits only,
// Enter leaves the client field (its notes listed), the ribbon's "&Generar" writes.
TEST_F(FacturacionAlbaranesTest, KeysAndRibbonDriveTheWindow) {
    albaran(2600007, 30, {{"A1", 1, 100, 0, 21, 0}});
    abre(false);
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(w->nuevo());
    QLineEdit* c = w->campo(Campo::Tercero);
    c->setFocus();
    QTest::keyClicks(c, "3x0");
    EXPECT_EQ(c->text(), "30");
    QTest::keyClick(c, Qt::Key_Return);
    ASSERT_EQ(filas_rejilla("gridAlbaranesDisponibles"), 1);
    w->findChild<QPushButton*>("btnAgregarTodos")->click();
    msg.responde(Respuesta::No);
    emit w->ribbon()->ButtonClick("0", "&Generar");
    EXPECT_EQ(valor("SELECT [Documento] FROM [Cabecera Albaranes de Venta]").toString(), "En Factura de Venta nº 2600001");
    EXPECT_FALSE(w->nuevo());
    emit w->ribbon()->ButtonClick("0", "&Añadir");
    EXPECT_TRUE(w->nuevo());
}

// A client created from the client field sends the focus back to that field once the window is
// active again, in both windows; leaving it then shows the new client's name.
TEST_F(FacturacionAlbaranesTest, BackFromAQuickCreationTheFocusReturnsToTheFieldThatAskedForIt) {
    registra_ventana("frmClientes", [this] {
        auto* a = new AltaClientePrueba;
        a->al_guardar = [this](const QString& codigo) { cliente(codigo.toInt(), 2); };
        return a;
    });
    for (bool general : {false, true}) {
        SCOPED_TRACE(general ? "frmFacturarTodo" : "frmFacturarCliente");
        const QString codigo = general ? "78" : "77";
        abre(general);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 60000));
        if (!general) w->nueva_facturacion();
        QLineEdit* c = w->campo(Campo::Tercero);
        if (general) c->setEnabled(true);
        c->setFocus();
        c->setText(codigo);
        msg.limpia();
        msg.responde(Respuesta::Si);   // "¿Desea darlo de alta?"
        QTest::keyClick(c, Qt::Key_Return);
        EXPECT_EQ(msg.registro().front().texto, "El código " + codigo + " no existe.\n¿Desea darlo de alta?");
        EXPECT_EQ(w->property("CreandoAlta").toInt(), 4);
        // The creation window has closed; the invoicing window is active again.
        QApplication::setActiveWindow(w.get());
        QEvent activacion(QEvent::ActivationChange);
        QApplication::sendEvent(w.get(), &activacion);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c);
        EXPECT_EQ(w->property("CreandoAlta").toInt(), 0);
        // Once handled, a later activation leaves the focus where the user put it.
        w->campo(Campo::Representante)->setEnabled(true);
        w->campo(Campo::Representante)->setFocus();
        QApplication::sendEvent(w.get(), &activacion);
        EXPECT_EQ(QApplication::focusWidget(), w->campo(Campo::Representante));
        sale_de_campo(*w, Campo::Tercero);
        EXPECT_EQ(w->findChild<QLabel*>("etiNombre(4)")->text(), "Cliente " + codigo);
        w->cancelar();
        w.reset();
    }
    borra_registro_ventanas();
}

// Activated from another window of the program the focus goes to the tabs; back from a dialog it
// stays on the field the user was in.
TEST_F(FacturacionAlbaranesTest, ActivatedFromAnotherWindowTheFocusGoesToTheTabs) {
    abre(false);
    w->show();
    QWidget otra;
    otra.setObjectName("otra");
    otra.show();
    const auto activa = [](QWidget* v) {
        v->activateWindow();
        QApplication::setActiveWindow(v);
        return QTest::qWaitForWindowActive(v, 60000);
    };
    ASSERT_TRUE(activa(w.get()));
    w->nueva_facturacion();
    QLineEdit* c = w->campo(Campo::Tercero);
    c->setFocus();
    ASSERT_TRUE(activa(&otra));
    ASSERT_TRUE(activa(w.get()));
    QApplication::processEvents();
    EXPECT_TRUE(w->findChild<QTabWidget*>("tabFichero")->hasFocus());

    c->setFocus();
    {
        QDialog dialogo;
        dialogo.show();
        ASSERT_TRUE(activa(&dialogo));
        dialogo.close();
    }
    ASSERT_TRUE(activa(w.get()));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), c);
    w->cancelar();
    w.reset();
}

// Without a print engine the standard error is told once for the run; every document stays.
TEST_F(FacturacionAlbaranesTest, PrintingWithoutAnEngineIsToldOnce) {
    servicio_impresion_documento_formato.instala({});
    albaran(2600007, 30, {{"A1", 1, 50, 0, 21, 0}, {"B2", 2, 10, 0, 21, 0}});
    abre(false);
    empieza("30");
    w->agregar_todos();
    w->findChild<QCheckBox*>("chkArticulo")->setChecked(true);
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("Si");
    msg.limpia();
    ASSERT_TRUE(w->generar());
    const QStringList t = msg.textos_mostrados();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0], "Factura nº 2600001 creada correctamente.");
    EXPECT_TRUE(t[1].startsWith("Se ha producido el error nº ")) << t[1].toStdString();
    EXPECT_EQ(t[2], "Factura nº 2600002 creada correctamente.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 2);
}

// The walk: numeric order of clients, Skip moves on, Invoice returns to the lowest pending
// client, the end and the empty start.
TEST_F(FacturacionAlbaranesTest, WalkOverAllClients) {
    for (int c : {3, 5, 9, 10}) {
        cliente(c, 2);
        albaran(2600000 + c, c, {{"A1", 1, 100, 0, 21, 0}});
    }
    abre(true);
    auto cliente_mostrado = [this] { return w->campo(Campo::Tercero)->text(); };
    auto boton = [this](const char* n) { return w->findChild<QPushButton*>(n); };
    EXPECT_TRUE(boton("btnIniciar")->isEnabled());
    EXPECT_FALSE(boton("btnFacturar")->isEnabled());
    w->no_facturar();   // with no client shown, Skip starts the walk
    EXPECT_EQ(cliente_mostrado(), "3");
    EXPECT_FALSE(boton("btnIniciar")->isEnabled());
    EXPECT_EQ(filas_rejilla("gridAlbaranesSeleccionados"), 1);
    // The collected and pending amounts are the one-client window's: this one has neither.
    for (const char* n : {"bdCampo(120)", "bdCampo(122)"}) EXPECT_TRUE(w->findChild<QLineEdit*>(n)->text().isEmpty()) << n;
    boton("btnNoFacturar")->click();
    EXPECT_EQ(cliente_mostrado(), "5");
    msg.responde(Respuesta::No);
    boton("btnFacturar")->click();
    EXPECT_EQ(cliente_mostrado(), "3");
    EXPECT_EQ(valor("SELECT [Documento] FROM [Cabecera Albaranes de Venta] WHERE [Cliente] = 5").toString(),
              "En Factura nº 2600001");
    boton("btnNoFacturar")->click();
    EXPECT_EQ(cliente_mostrado(), "9");
    boton("btnNoFacturar")->click();
    EXPECT_EQ(cliente_mostrado(), "10");   // 10 after 9, not as text
    // Without the right the invoice is refused and the client stays.
    estado().UsuarioActual = "luis";
    boton("btnFacturar")->click();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual luis no tiene acceso a esta opción.");
    EXPECT_EQ(cliente_mostrado(), "10");
    estado().UsuarioActual = "ana";
    boton("btnNoFacturar")->click();
    EXPECT_EQ(msg.ultimo().texto, "Proceso terminado.");
    EXPECT_FALSE(w->nuevo());
    EXPECT_TRUE(boton("btnIniciar")->isEnabled());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 1);

    // Every client invoiced in turn, then nothing left to start.
    boton("btnIniciar")->click();
    for (int i = 0; i < 3; ++i) {
        msg.responde(Respuesta::No);
        boton("btnFacturar")->click();
    }
    EXPECT_EQ(msg.ultimo().texto, "Proceso terminado.");
    EXPECT_FALSE(w->campo(Campo::Tercero)->isEnabled());
    EXPECT_TRUE(w->campo(Campo::Tercero)->text().isEmpty());
    EXPECT_EQ(filas("SELECT [Cliente], [Numero] FROM [Cabecera Facturas de Venta] ORDER BY [Numero]"),
              QStringList({"5 | 2600001", "3 | 2600002", "9 | 2600003", "10 | 2600004"}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Recibos de Clientes]").toInt(), 8);
    boton("btnIniciar")->click();
    EXPECT_EQ(msg.ultimo().texto, "No hay ningún albarán pendiente de facturar.");
}

// «Cancelar Proceso», and Escape anywhere in the window while a client is shown, end the walk
// saying how many of the clients with pending notes at its start it invoiced; Escape of an idle
// walk says nothing.
TEST_F(FacturacionAlbaranesTest, AStoppedWalkSaysHowManyClientsItInvoiced) {
    for (int c : {3, 5}) {
        cliente(c, 2);
        albaran(2600000 + c, c, {{"A1", 1, 100, 0, 21, 0}});
    }
    // Many more clients with a pending note each, never reached by the walk.
    bd().Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
                 "INSERT INTO [Cabecera Albaranes de Venta] ([Numero], [Cliente], [Facturado]) "
                 "SELECT 2700000 + i, 1000 + i, 0 FROM n");
    abre(true);
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    auto boton = [this](const char* n) { return w->findChild<QPushButton*>(n); };
    boton("btnIniciar")->click();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "3");
    msg.responde(Respuesta::No);
    boton("btnFacturar")->click();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "5");
    msg.limpia();
    QTest::keyClick(rejilla("gridAlbaranesSeleccionados"), Qt::Key_Escape);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Proceso cancelado. Facturados 1 de 1.202 clientes."}));
    EXPECT_EQ(msg.ultimo().titulo, "Facturación General");
    EXPECT_FALSE(w->nuevo());
    EXPECT_TRUE(boton("btnIniciar")->isEnabled());
    EXPECT_FALSE(boton("btnCancelar")->isEnabled());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 1);
    msg.limpia();
    QTest::keyClick(boton("btnIniciar"), Qt::Key_Escape);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());

    // A new walk counts afresh, also from a field, and the button says the same.
    boton("btnIniciar")->click();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "5");
    w->campo(Campo::Fecha)->setFocus();
    QTest::keyClick(w->campo(Campo::Fecha), Qt::Key_Escape);
    EXPECT_EQ(msg.ultimo().texto, "Proceso cancelado. Facturados 0 de 1.201 clientes.");
    msg.limpia();
    boton("btnIniciar")->click();
    boton("btnCancelar")->click();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Proceso cancelado. Facturados 0 de 1.201 clientes."}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 1);

    // Stopped from the series, where the walk leaves the focus at each client: the window is left
    // empty (the series losing the focus as the fields were disabled did not fill the counter).
    msg.limpia();
    boton("btnIniciar")->click();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "5");
    w->campo_serie()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->campo_serie());
    QTest::keyClick(w->campo_serie(), Qt::Key_Escape);
    EXPECT_EQ(msg.ultimo().texto, "Proceso cancelado. Facturados 0 de 1.201 clientes.");
    EXPECT_EQ(w->campo_serie()->text(), "");
    EXPECT_EQ(w->campo_contador()->text(), "");
    EXPECT_EQ(w->campo(Campo::Tercero)->text(), "");
}

// Every step of the walk, its start and small invoices included, reads and writes off the
// interface thread on the walk's own connection, the window alive meanwhile; an Escape while an
// invoice is written ends the walk once that invoice stands whole, with what was done told, and
// the other clients' notes left pending. Each step is held until its panel shows, as on a loaded
// machine: the focus hopping over the disabled fields runs no field's leave code (the client's
// warning is not asked again, nothing is read in mid-write).
TEST_F(FacturacionAlbaranesTest, TheWalkWritesOffTheInterfaceAndAStopLeavesWholeInvoices) {
    constexpr int Clientes = 5, Notas = 3;
    for (int c = 1; c <= Clientes; ++c) {
        cliente(100 + c, 2);
        for (int k = 0; k < Notas; ++k) albaran(2600000 + c * 100 + k, 100 + c, {{"A1", 1, 10.0 + k, 0, 21, 0}});
    }
    bd().Execute("UPDATE [Clientes] SET [Aviso] = 'Llamar antes' WHERE [Codigo] = 103");
    abre(true);
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("No");
    {
        PasosLentos pasos(w.get());
        w->iniciar();
        EXPECT_EQ(w->campo(Campo::Tercero)->text(), "101");
        for (int i = 0; i < 2; ++i) w->facturar();
        EXPECT_EQ(pasos.ejecuciones(), 3);
        EXPECT_EQ(pasos.fuera(), 3);
        EXPECT_EQ(pasos.con_panel(), 3);
    }
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "103");
    EXPECT_EQ(msg.ultimo().texto, "AVISO: Llamar antes");

    msg.limpia();
    {
        PasosLentos pasos(w.get(), 1);
        w->facturar();
        EXPECT_EQ(pasos.ejecuciones(), 1);
        EXPECT_EQ(pasos.con_panel(), 1);
    }
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Factura nº 26/00003 creada correctamente.",
                                                   "Proceso cancelado. Facturados 3 de 5 clientes."}));
    EXPECT_TRUE(w->findChild<QPushButton*>("btnIniciar")->isEnabled());
    EXPECT_FALSE(w->findChild<QPushButton*>("btnFacturar")->isEnabled());
    EXPECT_FALSE(w->campo(Campo::Tercero)->isEnabled());
    const QStringList facturas = filas("SELECT [Numero] FROM [Cabecera Facturas de Venta] ORDER BY [Numero]");
    ASSERT_EQ(facturas, QStringList({"2600001", "2600002", "2600003"}));
    for (const QString& f : facturas) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE [Numero] = ?", {f.toInt()}).toInt(), Notas);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta] WHERE [Documento] = ?",
                        {"En Factura nº " + f}).toInt(), Notas);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = ?", {f.toInt()}).toInt(), 2);
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta] WHERE [Facturado] = 0").toInt(),
              (Clientes - 3) * Notas);
}

// What the user does while a quick step of the walk runs is taken at the step's end by the step's
// own rules, as during a slow one: a click on «Facturar» is dropped, and Escape ends the walk once
// the invoice stands, before the next client is shown.
TEST_F(FacturacionAlbaranesTest, InputDuringAQuickStepIsTakenAsDuringASlowOne) {
    for (int c = 1; c <= 3; ++c) {
        cliente(100 + c, 2);
        albaran(2600000 + c, 100 + c, {{"A1", 1, 10.0, 0, 21, 0}});
    }
    abre(true);
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("No");
    QPointer<QWidget> facturar = w->findChild<QPushButton*>("btnFacturar"), tercero = w->campo(Campo::Tercero);
    // As each step starts on the walk's thread, `accion` runs on the interface thread, and the
    // step waits for it: the input comes while the step is under way however the machine
    // schedules the two threads (left queued, a step that ended first took it as after the step).
    const auto durante_paso = [](std::function<void()> accion) {
        fija_vigia_ejecuciones([accion](bool fuera) {
            if (fuera) QMetaObject::invokeMethod(qApp, accion, Qt::BlockingQueuedConnection);
        });
    };
    const QString facturas = "SELECT [Cliente] FROM [Cabecera Facturas de Venta] ORDER BY [Numero]";
    w->iniciar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "101");

    durante_paso([facturar] {
        if (facturar) QTest::mouseClick(facturar, Qt::LeftButton);
    });
    w->facturar();
    fija_vigia_ejecuciones({});
    QCoreApplication::processEvents();
    EXPECT_EQ(w->campo(Campo::Tercero)->text(), "102");
    EXPECT_EQ(filas(facturas), QStringList({"101"}));

    msg.limpia();
    durante_paso([tercero] {
        if (tercero) QTest::keyClick(tercero, Qt::Key_Escape);
    });
    w->facturar();
    fija_vigia_ejecuciones({});
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Factura nº 26/00002 creada correctamente.",
                                                   "Proceso cancelado. Facturados 2 de 3 clientes."}));
    EXPECT_EQ(w->campo(Campo::Tercero)->text(), "");
    QCoreApplication::processEvents();
    EXPECT_EQ(filas(facturas), QStringList({"101", "102"}));
    EXPECT_TRUE(w->findChild<QPushButton*>("btnIniciar")->isEnabled());
}

// The next client's amounts, equal as they may be to the last client's, are in the format of the
// moment: decimals changed in the options meanwhile show.
TEST_F(FacturacionAlbaranesTest, TheNextClientsAmountsTakeTheDecimalsOfTheMoment) {
    for (int c = 1; c <= 2; ++c) {
        cliente(100 + c, 2);
        albaran(2600000 + c, 100 + c, {{"A1", 1, 10.0, 0, 21, 0}});
    }
    abre(true);
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("No");
    w->iniciar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "101");
    // The commission, then the second tax and the expenses.
    for (int i : {0, 5, 6}) EXPECT_EQ(importe(i), "0,00") << i;
    const auto decimales = estado().DecEuros;
    estado().DecEuros = 3;
    w->facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "102");
    for (int i : {0, 5, 6}) EXPECT_EQ(importe(i), "0,000") << i;
    estado().DecEuros = decimales;
}

// The walk reads every client's pending notes once: each note as the per-client read gives it
// (texts, amounts, currency, paid, advance, withholding, expenses, carriage, discounts, a note
// without currency), clients in numeric order; once another connection has changed the file, each
// client is read afresh.
TEST_F(FacturacionAlbaranesTest, TheWalksOneReadGivesTheNotesAsEachClientsRead) {
    for (int c : {4, 9, 10}) cliente(c, 2);
    albaran(2600001, 9, {{"A1", 3, 10.005, 12.5, 21, 5.2}, {"A2", 1.5, 7.1, 0, 10, 0}},
            {{"Moneda", 2}, {"Gastos", 3.333}, {"Portes", 1.25}, {"Descuento PP", 2}, {"Obra", 7}});
    albaran(2600002, 9, {{"A1", 1, 99.99, 0, 4, 0}},
            {{"Moneda", 2}, {"Pagado", true}, {"Fecha", QDate(2026, 3, 1)}});
    albaran(2600003, 10, {{"A3", 2, 0.335, 0, 21, 0}}, {{"Moneda", 2}, {"EntregaCuenta", 20}, {"Retencion", 15}});
    albaran(2600004, 4, {{"A3", 2, 1.005, 0, 21, 0}});  // no currency
    albaran(2600005, 4, {{"A3", 1, 1, 0, 21, 0}}, {{"Moneda", 1}});
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Fecha] = '2026-03-01' WHERE [Numero] = 2600002");
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Moneda] = NULL WHERE [Numero] = 2600004");
    auto texto = [](const std::vector<AlbaranPendiente>& l) {
        QStringList r;
        for (const AlbaranPendiente& a : l)
            r << QStringList{a.texto_numero, a.fecha, a.obra, a.importe, QString::number(a.suma_neto, 'g', 17),
                             QString::number(a.base, 'g', 17), QString::number(a.iva, 'g', 17),
                             QString::number(a.re, 'g', 17), QString::number(a.gastos, 'g', 17),
                             QString::number(a.portes, 'g', 17), QString::number(a.total, 'g', 17),
                             a.pagado ? "pagado" : "-", QString::number(a.entrega_cuenta),
                             QString::number(a.retencion)}
                     .join(" | ");
        return r;
    };
    PendientesPaseo p;
    EXPECT_EQ(p.clientes(), 3);
    EXPECT_EQ(p.cliente(std::nullopt), 4);
    EXPECT_EQ(p.cliente(9), 10);
    EXPECT_EQ(p.cliente(10), std::nullopt);
    for (int c : {4, 9, 10}) {
        SCOPED_TRACE(c);
        const QStringList leidas = texto(p.notas(c));
        EXPECT_EQ(leidas, texto(albaranes_pendientes(c, true)));
        EXPECT_FALSE(leidas.isEmpty());
    }
    EXPECT_EQ(texto(p.notas(9)).value(0).left(7), "2600002");  // by date first

    // Another connection adds a note and invoices one: the walk sees both.
    std::thread([&] {
        BaseDatos& otra = base_datos_empresa();  // a thread's own connection
        documento(otra, "Albaranes de Venta", 2600006, {{"Cliente", 5}, {"Facturado", false}}, {{"A1", 1, 5, 0, 21, 0}});
        otra.Execute("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = 1 WHERE [Numero] = 2600003");
        suelta_base_datos_empresa_hilo();
    }).join();
    EXPECT_EQ(p.cliente(4), 5);
    EXPECT_EQ(p.cliente(9), std::nullopt);
    EXPECT_EQ(p.clientes(), 3);
    EXPECT_EQ(texto(p.notas(5)), texto(albaranes_pendientes(5, true)));
}

// A client's notes in the walk come by date, then number, as the file orders what it holds: a
// missing date, dates as numbers (whole and real, equal or not), as text with and without a time,
// empty, as bytes; equal dates by number.
TEST_F(FacturacionAlbaranesTest, TheWalksNotesComeInTheOrderOfTheirStoredDatesAndNumbers) {
    const std::vector<std::pair<int, const char*>> fechas = {
        {2600010, "NULL"},      {2600003, "'2026-03-10'"}, {2600002, "'2026-03-10'"}, {2600004, "'2026-03-10 08:00:00'"},
        {2600005, "'2026-3-9'"}, {2600006, "46000"},        {2600001, "46000.0"},      {2600007, "45999.5"},
        {2600008, "''"},        {2600009, "X'00'"},        {2600011, "NULL"},         {2600012, "-1"},
        {2600013, "'2026-03-1'"}};
    for (const auto& [n, f] : fechas) {
        albaran(n, 4, {{"A1", 1, 10, 0, 21, 0}});
        bd().Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Fecha] = %1 WHERE [Numero] = %2")
                         .arg(QLatin1String(f))
                         .arg(n));
    }
    albaran(2600020, 5, {{"A1", 1, 10, 0, 21, 0}});
    PendientesPaseo p;
    // The walk's own read, not the one for each client.
    ASSERT_NE(p.en_mano()(2600003), nullptr);
    QStringList paseo, leidas;
    for (const AlbaranPendiente& a : p.notas(4)) paseo << a.texto_numero;
    for (const AlbaranPendiente& a : albaranes_pendientes(4, true)) leidas << a.texto_numero;
    EXPECT_EQ(paseo, leidas);
    EXPECT_EQ(paseo.size(), static_cast<qsizetype>(fechas.size()));
    EXPECT_EQ(p.notas(5).size(), 1u);
}

// The walk reads the records of the clients it shows once, in batches of those with pending notes:
// each client's data as the client field's own read gives them (shipping address over the
// client's, an agent with its name and commission, a payment method with its name, copies), a
// client without a record and clients beyond the first batch; once another connection has changed
// the file, nothing is given from hand. The walk then shows what the file holds.
TEST_F(FacturacionAlbaranesTest, TheWalksClientsAreReadOnceAsTheClientFieldReadsThem) {
    fila("Representantes", {{"Codigo", 7}, {"Nombre", "Ana Ruiz"}, {"Comision", 2.5}, {"Aplicar Comision", "Base Imponible"}});
    fila("Clientes", {{"Codigo", 4}, {"Razon Social", "Cuatro"}, {"Domicilio", "Mayor 4"}, {"Domicilio Envio", "Almacén 9"},
                      {"Codigo Postal", 28001}, {"Poblacion", "Madrid"}, {"Representante", 7}, {"Forma de Pago", 3},
                      {"Copias", 3}, {"Aviso", "Llamar"}, {"Portes", "P"}, {"Telefono 1", "910000000"}});
    cliente(9, 2);
    for (int c = 500; c < 760; ++c) cliente(c, 2, c % 3);
    for (int c : {4, 5, 9, 500, 699, 700, 759}) albaran(2600000 + c, c, {{"A1", 1, 10, 0, 21, 0}});
    auto texto = [](const DatosClienteDoc& d) {
        return QStringList{d.existe ? "existe" : "-", d.razon_social, d.aviso, d.domicilio, d.codigo_postal, d.poblacion,
                           d.provincia, d.pais, d.telefono, d.portes_pagados ? "P" : "D",
                           QString::number(d.tabla_descuento), d.impuestos, QString::number(d.tarifa), d.descuento_pp,
                           d.representante, d.nombre_representante, d.comision.value_or("-"),
                           d.aplicar_comision.value_or("-"), d.forma_pago, d.nombre_forma_pago}
            .join(" | ");
    };
    ClientesPaseo p;
    EXPECT_EQ(p.cliente(5), nullptr);  // pending notes, no record
    for (int c : {4, 9, 500, 699, 700, 759, 4}) {
        SCOPED_TRACE(c);
        const ClientesPaseo::Cliente* leido = p.cliente(c);
        ASSERT_NE(leido, nullptr);
        EXPECT_EQ(texto(leido->datos), texto(datos_cliente_doc(QString::number(c))));
        EXPECT_EQ(leido->copias, c == 4 ? 3 : c % 3 * (c >= 500));
    }
    EXPECT_EQ(p.cliente(600), nullptr);  // a record, but no pending note
    EXPECT_TRUE(texto(p.cliente(4)->datos).contains("Almacén 9 | 28001 | Madrid"));
    EXPECT_TRUE(texto(p.cliente(4)->datos).contains("7 | Ana Ruiz | 2,50 | Base Imponible | 3 | Tercios"));

    std::thread([&] {
        base_datos_empresa().Execute("UPDATE [Clientes] SET [Razon Social] = 'Nueve y medio' WHERE [Codigo] = 9");
        suelta_base_datos_empresa_hilo();
    }).join();
    EXPECT_EQ(p.cliente(9), nullptr);
    EXPECT_EQ(p.cliente(4), nullptr);

    // Through the window: the walk shows each client's data, and a record changed meanwhile as changed.
    abre(true);
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("No");
    msg.limpia();
    w->iniciar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "4");
    EXPECT_EQ(w->nombre_de_campo(Campo::Tercero)->text(), "Cuatro");
    EXPECT_EQ(w->campo(Campo::Domicilio)->text(), "Almacén 9");
    EXPECT_EQ(w->nombre_de_campo(Campo::Representante)->text(), "Ana Ruiz");
    EXPECT_EQ(w->campo(Campo::Comision)->text(), "2,50");
    EXPECT_EQ(w->nombre_de_campo(Campo::FormaPago)->text(), "Tercios");
    EXPECT_EQ(msg.ultimo().texto, "AVISO: Llamar");
    EXPECT_EQ(msg.ultimo().titulo, "Cliente 4. Cuatro");
    msg.responde(Respuesta::Aceptar);  // the announcement
    msg.responde(Respuesta::No);       // the offer to create client 5
    w->facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "5");
    EXPECT_EQ(w->nombre_de_campo(Campo::Tercero)->text(), " ¡¡ NO EXISTE !! ");
    bd().Execute("UPDATE [Clientes] SET [Razon Social] = 'Nueve' WHERE [Codigo] = 9");
    w->no_facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "9");
    EXPECT_EQ(w->nombre_de_campo(Campo::Tercero)->text(), "Nueve");
    EXPECT_EQ(w->campo(Campo::RazonSocial)->text(), "Nueve");
    EXPECT_EQ(w->campo_contador()->text(), "00002");
}

// After an invoice the walk shows the next client over the written one's fields: every field,
// name, choice, amount and list then reads as when that client is shown afresh (no agent's
// commission, work, observations or carriage left over from the client before), each field set
// once; a record another connection changed while the client before was shown is shown changed.
TEST_F(FacturacionAlbaranesTest, TheNextClientAfterAnInvoiceReadsAsWhenShownAfresh) {
    fila("Representantes", {{"Codigo", 7}, {"Nombre", "Ana Ruiz"}, {"Comision", 2.5}, {"Aplicar Comision", "Base Imponible"}});
    fila("Clientes", {{"Codigo", 4}, {"Razon Social", "Cuatro"}, {"Domicilio", "Mayor 4"}, {"Codigo Postal", 28001},
                      {"Poblacion", "Madrid"}, {"Representante", 7}, {"Forma de Pago", 3}, {"Portes", "P"},
                      {"Telefono 1", "910000000"}});
    cliente(6, 2);
    cliente(8, 3);
    albaran(2600004, 4, {{"A1", 2, 10, 0, 21, 0}});
    albaran(2600005, 4, {{"A2", 1, 7.5, 10, 10, 0}});
    albaran(2600006, 6, {{"A1", 1, 3, 0, 4, 0}});
    albaran(2600008, 8, {{"A3", 4, 1.25, 0, 21, 0}});
    bd().Execute("UPDATE [Clientes] SET [Razon Social] = 'Ocho nuevo' WHERE [Codigo] = 8");
    abre(true);
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("No");
    // What the window shows, but the counter (the next free number, checked apart).
    auto ventana = [this] {
        QCoreApplication::processEvents();
        QStringList r;
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e != w->campo_contador())
                r << e->objectName() + "=" + e->text() + (e->isEnabled() ? "" : " (off)") + " @" +
                         QString::number(e->cursorPosition()) + " [" + e->selectedText() + "]";
        for (QLabel* l : w->findChildren<QLabel*>()) r << l->objectName() + "=" + l->text();
        for (QComboBox* c : w->findChildren<QComboBox*>()) r << c->objectName() + "=" + c->currentText();
        for (QPlainTextEdit* t : w->findChildren<QPlainTextEdit*>()) r << t->objectName() + "=" + t->toPlainText();
        for (const char* g : {"gridAlbaranesSeleccionados", "gridAlbaranesDisponibles"})
            for (int f = 0; f < filas_rejilla(g); ++f)
                for (int c = 0; c < rejilla(g)->model()->columnCount(); ++c)
                    r << QString("%1[%2,%3]=%4 %5").arg(g).arg(f).arg(c).arg(celda(g, f, c))
                             .arg(rejilla(g)->model()->index(f, c).data(Qt::BackgroundRole).toString());
        // The current row and what is selected, in every column.
        for (const char* g : {"gridAlbaranesSeleccionados", "gridAlbaranesDisponibles"}) {
            QStringList elegidas;
            for (const QModelIndex& i : rejilla(g)->selectionModel()->selectedIndexes())
                elegidas << QString("%1,%2").arg(i.row()).arg(i.column());
            elegidas.sort();
            r << QString("%1 current=%2 selected=%3").arg(g).arg(rejilla(g)->currentIndex().row()).arg(elegidas.join(" "));
        }
        r << QString("nuevo=%1 modificado=%2").arg(w->nuevo()).arg(w->modificado());
        return r.join("\n").toStdString();
    };
    // Each client shown afresh: the walk's Skip empties the window before it shows the next.
    std::map<int, std::string> afresh;
    w->iniciar();
    for (int c : {4, 6, 8}) {
        ASSERT_EQ(w->campo(Campo::Tercero)->text(), QString::number(c));
        afresh[c] = ventana();
        w->no_facturar();
    }
    ASSERT_EQ(msg.ultimo().texto, "Proceso terminado.");
    bd().Execute("UPDATE [Clientes] SET [Razon Social] = 'Ocho' WHERE [Codigo] = 8");

    w->iniciar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "4");
    EXPECT_EQ(w->campo(Campo::Comision)->text(), "2,50");
    EXPECT_EQ(w->findChild<QComboBox*>("comPortes")->currentText(), "Pagados");
    w->findChild<QPlainTextEdit*>()->setPlainText("Entregar por la tarde");
    w->campo(Campo::Obra)->setText("12");
    QSignalSpy razon(w->campo(Campo::RazonSocial), &QLineEdit::textChanged);
    w->facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "6");
    EXPECT_EQ(razon.count(), 1);
    EXPECT_EQ(ventana(), afresh[6]);
    EXPECT_EQ(w->campo_contador()->text(), "00002");

    // Changed by another connection while client 6 is shown.
    bd().Execute("UPDATE [Clientes] SET [Razon Social] = 'Ocho nuevo' WHERE [Codigo] = 8");
    w->campo(Campo::Obra)->setText("3");
    w->facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "8");
    EXPECT_EQ(w->nombre_de_campo(Campo::Tercero)->text(), "Ocho nuevo");
    EXPECT_EQ(ventana(), afresh[8]);
    EXPECT_EQ(w->campo_contador()->text(), "00003");
    msg.limpia();
    w->facturar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Factura nº 26/00003 creada correctamente.", "Proceso terminado."}));
    EXPECT_EQ(filas("SELECT [Cliente], [Numero], [Obra] FROM [Cabecera Facturas de Venta] ORDER BY [Numero]"),
              QStringList({"4 | 2600001 | 12", "6 | 2600002 | 3", "8 | 2600003 | 0"}));
}

// The next client's last note is the current row and alone selected, however the user left the
// list of the client before with as many notes.
TEST_F(FacturacionAlbaranesTest, TheNextClientsLastNoteIsSelectedWhateverTheUserLeft) {
    for (int c : {6, 8, 9}) cliente(c, 2);
    albaran(2600006, 6, {{"A1", 1, 3, 0, 4, 0}});
    albaran(2600007, 6, {{"A1", 2, 3, 0, 4, 0}});
    albaran(2600008, 8, {{"A3", 4, 1.25, 0, 21, 0}});
    albaran(2600009, 8, {{"A3", 1, 1.25, 0, 21, 0}});
    albaran(2600010, 9, {{"A2", 1, 2, 0, 21, 0}});
    albaran(2600011, 9, {{"A2", 3, 2, 0, 21, 0}});
    abre(true);
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("No");
    QTableView* g = rejilla("gridAlbaranesSeleccionados");
    const auto elegidas = [g] {
        QStringList r;
        for (const QModelIndex& i : g->selectionModel()->selectedRows()) r << QString::number(i.row());
        return QString("current=%1 selected=%2").arg(g->currentIndex().row()).arg(r.join(" ")).toStdString();
    };
    w->iniciar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "6");
    EXPECT_EQ(elegidas(), "current=1 selected=1");
    // The last row current but unselected, as a control-click leaves it.
    g->selectionModel()->select(g->currentIndex(), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    ASSERT_EQ(elegidas(), "current=1 selected=");
    w->facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "8");
    EXPECT_EQ(elegidas(), "current=1 selected=1");
    // Another row current and selected.
    g->setCurrentIndex(g->model()->index(0, 0));
    ASSERT_EQ(elegidas(), "current=0 selected=0");
    w->facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "9");
    EXPECT_EQ(elegidas(), "current=1 selected=1");
}

// A step of the walk takes its day from one reading of the clock: a date typed after that day is
// refused and writes nothing, and when midnight passes while a client is shown, its invoice keeps
// the date on it and the next client's invoice opens on the new day, in the new year's series.
TEST_F(FacturacionAlbaranesTest, AStepOfTheWalkTakesItsDayFromOneReadingOfTheClock) {
    for (int c : {3, 5}) {
        cliente(c, 2);
        albaran(2600000 + c, c, {{"A1", 1, 100, 0, 21, 0}});
    }
    reloj(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 50)));
    abre(true);
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("No");
    w->iniciar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "3");
    EXPECT_EQ(w->campo(Campo::Fecha)->text(), formatea(QDate(2026, 12, 31)));
    const QStringList antes = foto();
    w->campo(Campo::Fecha)->setText(formatea(QDate(2027, 1, 1)));
    msg.limpia();
    w->facturar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({texto_fecha_futura_facturacion(QDate(2027, 1, 1))}));
    EXPECT_EQ(foto(), antes);
    EXPECT_EQ(w->campo(Campo::Tercero)->text(), "3");

    w->campo(Campo::Fecha)->setText(formatea(QDate(2026, 12, 31)));
    reloj(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 5)));
    w->facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "5");
    EXPECT_EQ(w->campo(Campo::Fecha)->text(), formatea(QDate(2027, 1, 1)));
    EXPECT_EQ(w->campo_serie()->text(), "27");
    EXPECT_EQ(w->campo_contador()->text(), "00001");
    msg.limpia();
    w->facturar();
    EXPECT_EQ(msg.ultimo().texto, "Proceso terminado.");
    EXPECT_EQ(filas("SELECT [Cliente], [Numero], [Fecha] FROM [Cabecera Facturas de Venta] ORDER BY [Numero]"),
              QStringList({"3 | 2600001 | " + formatea(QDate(2026, 12, 31)),
                           "5 | 2700001 | " + formatea(QDate(2027, 1, 1))}));
}

// The walk numbers each invoice after the one it wrote without asking the file again, but only
// while nothing else has changed it: an invoice another connection stores meanwhile moves the next
// counter past it, and an invoice undone on the walk's own connection leaves its number free.
TEST_F(FacturacionAlbaranesTest, TheWalksNextCounterFollowsTheFileNotWhatItKept) {
    for (int c : {3, 4, 5, 6, 7}) {
        cliente(c, 2);
        albaran(2600000 + c, c, {{"A1", 1, 10, 0, 21, 0}});
    }
    // The invoice of client 6 cannot be stored: its header is refused inside the transaction.
    bd().Execute("CREATE TRIGGER [rechaza 6] BEFORE INSERT ON [Cabecera Facturas de Venta] WHEN NEW.[Cliente] = 6 "
                 "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    abre(true);
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("No");
    w->iniciar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "3");
    EXPECT_EQ(w->campo_contador()->text(), "00001");
    w->facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "4");
    EXPECT_EQ(w->campo_contador()->text(), "00002");
    // Another connection stores invoice 8 and a second note of client 5 while client 4 is shown.
    documento("Facturas de Venta", 2600008, {{"Cliente", 9}}, {});
    albaran(2600015, 5, {{"A1", 2, 10, 0, 21, 0}});
    w->facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "5");
    EXPECT_EQ(w->campo_contador()->text(), "00009");
    EXPECT_EQ(filas_rejilla("gridAlbaranesSeleccionados"), 2);
    w->facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "6");
    EXPECT_EQ(w->campo_contador()->text(), "00010");
    msg.limpia();
    w->facturar();  // refused and rolled back: client 6 stays shown
    EXPECT_FALSE(msg.textos_mostrados().isEmpty());
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "6");
    w->no_facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "7");
    EXPECT_EQ(w->campo_contador()->text(), "00010");
    w->facturar();
    EXPECT_EQ(filas("SELECT [Cliente], [Numero] FROM [Cabecera Facturas de Venta] ORDER BY [Numero]"),
              QStringList({"3 | 2600001", "4 | 2600002", "9 | 2600008", "5 | 2600009", "7 | 2600010"}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta] WHERE [Cliente] = 5 AND [Facturado] = 1").toInt(), 2);
}

// A number another copy stored while the walk showed it is refused by the save itself: the
// message, the next number in the field, the client still shown and nothing of it written.
TEST_F(FacturacionAlbaranesTest, TheWalkRefusesANumberTakenMeanwhile) {
    for (int c : {3, 4}) {
        cliente(c, 2);
        albaran(2600000 + c, c, {{"A1", 1, 10, 0, 21, 0}});
    }
    abre(true);
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("No");
    w->iniciar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "3");
    ASSERT_EQ(w->campo_contador()->text(), "00001");
    documento("Facturas de Venta", 2600001, {{"Cliente", 9}}, {});
    msg.limpia();
    w->facturar();
    EXPECT_EQ(msg.ultimo().texto, "Este número ya existe.");
    EXPECT_EQ(w->campo_contador()->text(), "00002");
    EXPECT_EQ(w->campo(Campo::Tercero)->text(), "3");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta] WHERE [Facturado] = 1").toInt(), 0);
    w->facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "4");
    EXPECT_EQ(valor("SELECT [Cliente] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2600002").toInt(), 3);
}

// An invoice's totals made from the notes the walk holds are those read from the stored notes,
// value for value: each note's own rounding of its lines (pesetas, no currency), its early-payment
// discount, the levy, equivalence surcharge, cents that round apart per note and together, a sixth
// rate left out, the invoice's expenses and withholding; a note with a reference line of its own
// is read. Once another connection has written the file, nothing is taken from hand.
TEST_F(FacturacionAlbaranesTest, AnInvoicesTotalFromTheNotesInHandIsTheStoredOne) {
    cliente(4, 2);
    albaran(2600001, 4, {{"A1", 1, 0.07, 0, 21, 0}, {"A2", 3, 10.005, 12.5, 10, 1.4}},
            {{"Moneda", 2}, {"Descuento PP", 3}});
    albaran(2600002, 4, {{"A1", 1, 0.07, 0, 21, 0}, {"A3", 2, 1.5, 0, 4, 0.5, {{"pResiduos", 0.2}}}}, {{"Moneda", 2}});
    albaran(2600003, 4, {{"A4", 7, 33.335, 0, 21, 0}, {"A5", 1, 2, 0, 5, 0}}, {{"Moneda", 1}});
    albaran(2600004, 4, {{"A6", 1.5, 0.335, 0, 21, 0}, {"A7", 1, 1, 0, 7.5, 0}});
    albaran(2600005, 4, {{"A8", 1, 4.44, 0, 2, 0}, {"ALBARAN2600003", 0, 0, 0, 0, 0}}, {{"Moneda", 2}});
    // A note's own reference line names a purchase note (the engine's rule for a note's kind);
    // one that is there, since a note that is gone fails the totals.
    documento("Albaranes de Compra", 2600003, {{"Moneda", 2}}, {{"C1", 2, 3.5, 0, 21, 0}});
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Moneda] = NULL WHERE [Numero] = 2600004");
    std::vector<Linea> referencias;
    for (qint32 n = 2600001; n <= 2600005; ++n) referencias.push_back({"ALBARAN" + QString::number(n)});
    documento("Facturas de Venta", 2600101, {{"Cliente", 4}, {"Moneda", 2}, {"Gastos", 1.005}, {"Portes", 2},
                                             {"Retencion", 15}},
              referencias);

    auto cifras = [](const TotalesDocumento& t) {
        QStringList r;
        for (double x : {t.SumaBruto, t.DtosLineales, t.PorcentajeDtoPP, t.ImporteDtoPP, t.SumaNeto, t.BaseImponible,
                         t.ImporteGastos, t.ImportePortes, t.Total, t.ImporteIVA, t.ImporteRE})
            r << QString::number(x, 'g', 17);
        for (int i = 1; i <= 5; ++i)
            for (double x : {t.TiposIVA[i], t.CuotasIVA[i], t.BasesIVA[i], t.TiposRE[i], t.CuotasRE[i], t.BasesRE[i]})
                r << QString::number(x, 'g', 17);
        return r.join(" ");
    };
    PendientesPaseo p;
    int dados = 0;
    NotasEnMano mano = p.en_mano();
    const NotasEnMano contadas = [&](qint32 n) {
        const NotaEnMano* m = mano(n);
        dados += m != nullptr;
        return m;
    };
    const QString leidas = cifras(calcula_totales_documento(2600101, "Facturas de Venta"));
    EXPECT_EQ(cifras(calcula_totales_documento(2600101, "Facturas de Venta", AmbitoEmpresa(), contadas)), leidas);
    EXPECT_EQ(dados, 4);  // all but the note that names another
    // The invoice's own header and lines as its writer holds them: nothing of it read.
    NotaEnMano escrita;
    escrita.cabecera.moneda = 2;
    escrita.cabecera.gastos = 1.005;
    escrita.cabecera.portes = 2;
    escrita.cabecera.retencion = 15;
    for (const Linea& l : referencias) escrita.lineas.push_back(LineaTotales{l.articulo});
    EXPECT_EQ(cifras(calcula_totales_documento("Facturas de Venta", escrita, contadas)), leidas);

    std::thread([&] {
        base_datos_empresa().Execute("UPDATE [Lineas Albaranes de Venta] SET [Precio] = 9 WHERE [Numero] = 2600001");
        suelta_base_datos_empresa_hilo();
    }).join();
    const NotasEnMano tarde = p.en_mano();
    EXPECT_EQ(tarde(2600002), nullptr);
    EXPECT_EQ(cifras(calcula_totales_documento(2600101, "Facturas de Venta", AmbitoEmpresa(), tarde)),
              cifras(calcula_totales_documento(2600101, "Facturas de Venta")));
}

// Each receipt of an invoice of notes carries its client's bank (name, address with postcode,
// town and province, account) and its due dates moved to the client's pay day; a client whose
// bank fields are empty leaves them empty (the postcode, a number, 0), one with no record
// leaves them as the table's defaults.
TEST_F(FacturacionAlbaranesTest, ReceiptsCarryTheClientsBankAddressAndPayDays) {
    fila("Clientes", {{"Codigo", 31}, {"Razon Social", "Con banco"}, {"Forma de Pago", 2}, {"Dia Pago 1", 5},
                      {"Banco", "Banco Dos"}, {"Domicilio Banco", "Calle Ancha 3"}, {"Codigo Postal Banco", 28801},
                      {"Poblacion Banco", "Alcalá de Henares"}, {"Provincia Banco", "Madrid"}, {"Entidad", "2100"},
                      {"Sucursal", "0001"}, {"DC", "12"}, {"Cuenta", "1234567890"},
                      {"IBAN", "ES76"}});
    fila("Clientes", {{"Codigo", 32}, {"Razon Social", "Sin banco"}, {"Forma de Pago", 2}});
    albaran(2600011, 31, {{"A1", 1, 100, 0, 21, 0}});
    albaran(2600012, 32, {{"A1", 1, 100, 0, 21, 0}});
    albaran(2600013, 33, {{"A1", 1, 100, 0, 21, 0}});
    const FacturacionAlbaranes f("Facturas de Venta", true);
    PendientesPaseo paseo;
    qint32 numero = 2600001;
    for (int c : {31, 32, 33}) {
        FacturaDeAlbaranes n;
        n.documento = Documento(f.clase());
        n.documento.numero = numero++;
        n.documento.fecha = QDate(2026, 3, 15);
        n.documento.tercero = c;
        n.documento.forma_pago = 2;
        n.albaranes = {2600000 + 11 + (c - 31)};
        n.totales = totaliza_seleccion(paseo.notas(c));
        n.notas = paseo.en_mano();
        ASSERT_TRUE(f.genera_factura(n).rechazo.isEmpty()) << c;
    }
    EXPECT_EQ(filas("SELECT [Factura], [Vencimiento], [Importe], [Banco], [Domicilio Banco], [Codigo Postal Banco], "
                    "[Poblacion Banco], [Provincia Banco], [Entidad], [Sucursal], [DC], [Cuenta], [IBAN] "
                    "FROM [Recibos de Clientes] ORDER BY _ROWID_")
                  .join("\n")
                  .toStdString(),
              QStringList({"2600001 | 05-05-2026 | 84,7 | Banco Dos | Calle Ancha 3 | 28801 | Alcalá de Henares | Madrid | "
                           "2100 | 0001 | 12 | 1234567890 | ES76",
                           "2600001 | 05-06-2026 | 36,3 | Banco Dos | Calle Ancha 3 | 28801 | Alcalá de Henares | Madrid | "
                           "2100 | 0001 | 12 | 1234567890 | ES76",
                           "2600002 | 14-04-2026 | 84,7 |  |  | 0 |  |  |  |  |  |  | ",
                           "2600002 | 14-05-2026 | 36,3 |  |  | 0 |  |  |  |  |  |  | ",
                           "2600003 | 14-04-2026 | 84,7 |  |  |  |  |  |  |  |  |  | ",
                           "2600003 | 14-05-2026 | 36,3 |  |  |  |  |  |  |  |  |  | "})
                  .join("\n")
                  .toStdString());
    EXPECT_EQ(filas("SELECT [Numero] FROM [Recibos de Clientes] ORDER BY _ROWID_"),
              QStringList({"1", "2", "3", "4", "5", "6"}));
}

// What the writer works out once of the tables' fields follows each change of their definition,
// on its own connection or on another: a field moved (the header's carriage read for the total
// from its new place), a field gone from the receipts, a field the lines lose and gain again
// (the rows stored before it came back read Null in it; the last invoice writes it).
TEST_F(FacturacionAlbaranesTest, AnInvoiceOfNotesFollowsTheTablesAsTheyAreNow) {
    const FacturacionAlbaranes f("Facturas de Venta", true);
    qint32 numero = 2600001;
    auto factura = [&](qint32 nota) {
        albaran(nota, 30, {{"A1", 1, 100, 0, 21, 0}}, V{{"Portes", 10.0}});
        PendientesPaseo paseo;
        FacturaDeAlbaranes n;
        n.documento = Documento(f.clase());
        n.documento.numero = numero;
        n.documento.fecha = QDate(2026, 3, 15);
        n.documento.tercero = 30;
        n.documento.forma_pago = 2;
        n.albaranes = {nota};
        n.totales = totaliza_seleccion(paseo.notas(30));
        n.notas = paseo.en_mano();
        EXPECT_TRUE(f.genera_factura(n).rechazo.isEmpty());
        const QVariantList p{numero++};
        return filas("SELECT [Portes] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?", p) +
               filas("SELECT [Importe] FROM [Recibos de Clientes] WHERE [Factura] = ? ORDER BY [Orden]", p);
    };
    const QStringList esperado{"10", "91,7", "39,3"};
    EXPECT_EQ(factura(2600011), esperado);
    bd().mueve_campo("Cabecera Facturas de Venta", "Portes", 1);
    EXPECT_EQ(factura(2600012), esperado);
    std::thread([] {
        base_datos_empresa().borra_campo("Recibos de Clientes", "Provincia Banco");
        suelta_base_datos_empresa_hilo();
    }).join();
    EXPECT_EQ(factura(2600013), esperado);
    bd().borra_campo("Lineas Facturas de Venta", "Descripcion");
    EXPECT_EQ(factura(2600014), esperado);
    bd().agrega_campo("Lineas Facturas de Venta", DefCampo("Descripcion", TipoCampo::Texto, 50));
    EXPECT_EQ(factura(2600015), esperado);
    EXPECT_EQ(filas("SELECT [Numero], COALESCE([Descripcion], '-') FROM [Lineas Facturas de Venta] ORDER BY [Numero]"),
              QStringList({"2600001 | -", "2600002 | -", "2600003 | -", "2600004 | -", "2600005 | "}));
    // A field taken away inside a transaction that is rolled back, with an invoice written in it:
    // the next invoice writes the field again.
    {
        Transaccion tr(bd());
        bd().borra_campo("Lineas Facturas de Venta", "Lote");
        EXPECT_EQ(factura(2600016), esperado);
    }
    --numero;
    EXPECT_EQ(factura(2600017), esperado);
    EXPECT_EQ(filas("SELECT [Numero], COALESCE([Lote], '-') FROM [Lineas Facturas de Venta] WHERE [Numero] >= 2600005 "
                    "ORDER BY [Numero]"),
              QStringList({"2600005 | ", "2600006 | "}));
}

// A note whose rows were changed outside the program keeps showing it once invoiced: only the
// notes whose seals held are sealed again with their mark.
TEST_F(FacturacionAlbaranesTest, OnlyNotesWhoseSealHeldAreResealedWhenInvoiced) {
    cliente(3, 2);
    for (qint32 n : {2600001, 2600002, 2600003}) albaran(n, 3, {{"A1", 1, 10, 0, 21, 0}, {"A2", 2, 5, 0, 21, 0}});
    bd().Execute("UPDATE [Lineas Albaranes de Venta] SET [Cantidad] = 9 WHERE [Numero] = 2600002 AND [Linea] = 2");
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Obra] = 4 WHERE [Numero] = 2600003");
    abre(true);
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("No");
    w->iniciar();
    w->facturar();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta] WHERE [Documento] = 'En Factura nº 2600001'")
                  .toInt(),
              3);
    EXPECT_EQ(SelloHashDocumento("Albaranes de Venta", 2600001, false), "Emitida");
    EXPECT_EQ(SelloHashDocumento("Albaranes de Venta", 2600002, false), "Modificada");
    EXPECT_EQ(SelloHashDocumento("Albaranes de Venta", 2600003, false), "Modificada");
}

// Granted once in a walk, the right to invoice holds to its end for that user; a new walk asks again.
TEST_F(FacturacionAlbaranesTest, TheWalkAsksForTheRightOnce) {
    for (int c : {3, 5, 7}) {
        cliente(c, 2);
        albaran(2600000 + c, c, {{"A1", 1, 100, 0, 21, 0}});
    }
    abre(true);
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("No");
    w->iniciar();
    w->facturar();
    ASSERT_EQ(w->campo(Campo::Tercero)->text(), "5");
    // The right taken away mid-walk: the walk goes on; the next walk is refused.
    base_datos_usuarios()->Execute("UPDATE [Usuarios] SET [C72] = 0 WHERE [Usuario] = 'ana'");
    w->facturar();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 2);
    w->cancelar_proceso();
    msg.limpia();
    w->iniciar();
    w->facturar();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual ana no tiene acceso a esta opción.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 2);
}

// The template company finds a client's pending notes by index.
TEST_F(FacturacionAlbaranesTest, TheTemplateIndexesNotesByClientAndFlag) {
    QStringList indices;
    for (const DefIndice& i : bd().definicion_tabla("Cabecera Albaranes de Venta").Indices)
        indices << i.Campos.join(",");
    EXPECT_TRUE(indices.contains("Cliente,Facturado")) << indices.join(" ").toStdString();
}

// Both windows open by the names the main window's ribbon gives them.
TEST_F(FacturacionAlbaranesTest, WindowsOpenByTheirNames) {
    registra_documentos();
    for (const auto& [nombre, titulo] : {std::pair{"frmFacturarCliente", "Facturar un cliente"},
                                         std::pair{"frmFacturarTodo", "Facturación General"}}) {
        QPointer<QWidget> v = crea_ventana(nombre);
        ASSERT_TRUE(v);
        v->setProperty("NombreDocumento", "Facturas de Venta");
        v->show();
        EXPECT_EQ(v->windowTitle(), titulo);
        EXPECT_TRUE(v->isVisible());
        delete v.data();
    }
}

// The all-clients walk run by a child process (the test program itself) on this company, which
// is killed mid-run: reopened, the file is sound, each invoice is whole or absent and the other
// notes pending; a second run finishes the work, each note referenced once.
TEST_F(FacturacionAlbaranesTest, AWalkKilledMidRunLeavesWholeInvoices) {
    constexpr int Clientes = 40;
    for (int c = 1; c <= Clientes; ++c) {
        cliente(100 + c, 2);
        for (int k = 0; k < 3; ++k) albaran(2600000 + c * 10 + k, 100 + c, {{"A1", 1, 10.0 + k, 0, 21, 0}, {"B2", 2, 3, 0, 10, 0}});
    }
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARNEX_PRUEBA_CAIDA", ruta("01.MDB"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    hijo.setProcessEnvironment(env);
    hijo.start(QCoreApplication::applicationFilePath(),
               {"--gtest_also_run_disabled_tests", "--gtest_filter=FacturacionAlbaranesTest.DISABLED_WalkRunByTheChildProcess"});
    ASSERT_TRUE(hijo.waitForStarted());
    int escritas = 0;
    while (escritas < 5 && hijo.state() == QProcess::Running) {
        hijo.waitForReadyRead(2000);
        while (hijo.canReadLine())
            if (hijo.readLine().startsWith("FACTURA")) ++escritas;
    }
    QThread::msleep(3);
    hijo.kill();   // SIGKILL: no cleanup, a journal may be left hot
    hijo.waitForFinished();
    ASSERT_GE(escritas, 5);

    EXPECT_EQ(valor("PRAGMA integrity_check").toString(), "ok");
    const QStringList facturas = filas("SELECT [Numero] FROM [Cabecera Facturas de Venta] ORDER BY [Numero]");
    ASSERT_GE(facturas.size(), 5);
    for (const QString& f : facturas) {
        SCOPED_TRACE(f.toStdString());
        const qint32 n = f.toInt();
        const int lineas = valor("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE [Numero] = ?", {n}).toInt();
        EXPECT_EQ(lineas, 3);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta] WHERE [Documento] = ?",
                        {"En Factura nº " + f}).toInt(), lineas);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = ?", {n}).toInt(), 2);
        EXPECT_EQ(formatea(valor("SELECT SUM([Importe]) FROM [Recibos de Clientes] WHERE [Factura] = ?", {n}).toDouble(),
                           formato::TotalDocumento),
                  total_documento(n, "Facturas de Venta", AmbitoEmpresa(), "Total", true));
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta] WHERE [Facturado] = 0").toInt(),
              3 * (Clientes - facturas.size()));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] NOT IN "
                    "(SELECT [Numero] FROM [Cabecera Facturas de Venta])").toInt(), 0);

    // A second run finishes; a third finds nothing left.
    abre(true);
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("No");
    msg.limpia();
    w->iniciar();
    while (!msg.textos_mostrados().contains("Proceso terminado.")) w->facturar();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), Clientes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Lineas Facturas de Venta]").toInt(), 3 * Clientes);
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT [Articulo]) FROM [Lineas Facturas de Venta]").toInt(), 3 * Clientes);
    w->iniciar();
    EXPECT_EQ(msg.ultimo().texto, "No hay ningún albarán pendiente de facturar.");
}

// The child of the test above (run only by it): the walk on the company file it is given, a line
// per invoice.
TEST_F(FacturacionAlbaranesTest, DISABLED_WalkRunByTheChildProcess) {
    const QString fichero = QString::fromLocal8Bit(qgetenv("TARNEX_PRUEBA_CAIDA"));
    if (fichero.isEmpty()) GTEST_SKIP() << "run by AWalkKilledMidRunLeavesWholeInvoices";
    estado().BaseDatosEmpresa.reset();
    estado().FicheroEmpresa = fichero;
    abre(true);
    w->findChild<QComboBox*>("comOpcionesImpresion")->setCurrentText("No");
    msg.limpia();
    w->iniciar();
    while (!msg.textos_mostrados().contains("Proceso terminado.")) {
        w->facturar();
        std::printf("FACTURA\n");
        std::fflush(stdout);
    }
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_facturacion_albaranes.moc"

// The periodic invoice window and the issue-run window through their widgets, offscreen: a new
// template from the defaults to stored and shown again with its totals, refusals, delete, the
// column widths it shares with the invoice window, and the run issuing what the user selects.

#include "../VentanaPrueba.h"
#include "ListaPrueba.h"
#include "../lineas/PruebaLineas.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/ventas/frmEmisionFPeriodica.h"
#include "documents/ventas/frmFacPeriodica.h"
#include "ui/controls/ACPRibbon.h"
#include "BaseDatosPrueba.h"
#include "RespuestaInterfaz.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;
// Used as the window's document kind and, by documento(), as the kind of the stored rows. The SQL
// in the tests spells the same words out in the table names, "Cabecera " and "Lineas " before
// them, so both must change together.
const QString kTipo = QStringLiteral("Facturas de Venta Periodicas");

// The print selection as the template window sees it: what it was given, then closed.
class ImpresionFalsa : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Tabla MEMBER tabla)
    Q_PROPERTY(QString CodigoRegistro MEMBER codigo)
public:
    // The queued reject runs at the next turn of the event loop, so a modal run of this dialog
    // ends by itself and the test doesn't wait for a user.
    ImpresionFalsa() { QTimer::singleShot(0, this, &QDialog::reject); }
    // Noted on destruction and not on construction, because the properties are set on the finished
    // object; in the constructor both strings would still be empty.
    ~ImpresionFalsa() override { vistas() << tabla + '|' + codigo; }
    // The list is static so that it outlives the dialogs that write to it. It also outlives a
    // test, so whoever counts entries must clear it first.
    static QStringList& vistas() {
        static QStringList v;
        return v;
    }
    // Written by property name, as Tabla and CodigoRegistro, through the MEMBER declarations;
    // renaming a property would leave its string empty in the record.
    QString tabla, codigo;
};

// Fixture with one template window over a fresh company. The fixtures of the issue run derive from
// it and reuse its articles, client 7, users and plantilla().
class VentanaPeriodica : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        // The fixed day decides what a new template proposes: series "25" and the date 15-01-2025.
        reloj(QDateTime(QDate(2025, 1, 15), QTime(10, 0)));
        auto u = crea_usuarios();
        // Only ana holds all four codes. luis lacks "C73" and eva lacks "C72", which is what the
        // refusal tests rely on when they switch the user.
        inserta_usuario(*u, "ana", {"C51", "C72", "C73", "C74"});
        inserta_usuario(*u, "luis", {"C51", "C72"});
        inserta_usuario(*u, "eva", {"C51", "C73"});
        estado().UsuarioActual = "ana";
        estado().CajaRecibos = 3;
        // Tax type 1 gives 21 % and type 2 gives 10 % for an ordinary client, so a document with
        // both articles has two tax bases.
        articulo("A", "Artículo A", {{"PVP 1", 2.5}, {"Tipo Impuesto", 1}, {"Stock", 100.0}});
        articulo("B", "Artículo B", {{"PVP 1", 100.0}, {"Tipo Impuesto", 2}, {"Stock", 100.0}});
        fila("Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete"}, {"Forma de Pago", 1}});
        // A single instalment of 100 % at 0 days: an invoice issued to client 7 makes exactly one
        // receipt.
        fila("Formas de Pago", {{"Codigo", 1}, {"Nombre", "Contado"}, {"Numero Pagos", 1},
                                {"Dias Pago 1", 0}, {"Porcentaje Pago 1", 100.0}});
    }
    void TearDown() override {
        // The window goes first, while the company and the program state set up by the base
        // fixture still stand.
        w.reset();
        PruebaLineas::TearDown();
    }

    // Replaces the window of the test, so pointers and references taken from the earlier one are
    // dead afterwards. The kind is set before loading, since it tells the window which documents
    // to load. Without `mostrar` the load is called directly and nothing is shown.
    frmFacPeriodica& abre(bool mostrar = false) {
        w = std::make_unique<frmFacPeriodica>();
        w->NombreDocumento = kTipo;
        if (mostrar) {
            w->show();
            QCoreApplication::processEvents();
        } else {
            w->carga();
        }
        return *w;
    }
    // The template of the totals: 10 x 2,50 at 21 %, 1 x 100 at 10 % less 5 %.
    void plantilla(qint32 numero, const QDate& siguiente, V extra = {}) {
        // By default an active monthly template of client 7: unit 1 reads as "Mes", and a
        // frequency of 1 means every month.
        V c{{"Fecha", QDate(2025, 1, 15)}, {"Cliente", 7}, {"Forma de Pago", 1}, {"Periocidad", 1},
            {"Frecuencia", 1}, {"FechaSiguiente", siguiente}, {"activo", "1"}, {"Tipo Portes", "D"}};
        // A value in `extra` replaces the default of the same name, so {"activo", "0"} turns the
        // template into an inactive one.
        for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
        documento(kTipo, numero, c, {{"A", 10, 2.5, 0, 21, 0}, {"B", 1, 100, 5, 10, 0}});
    }
    void teclea_linea(const QString& codigo, const QString& cantidad) {
        // The qualified name is needed: unqualified, the call would find this member, which hides
        // the free function.
        pruebas::teclea_linea(w->rejilla()->lineas(), codigo, cantidad);
    }
    // A header field by its model name, where the template's field table places it.
    QLineEdit* campo(Campo c) { return w->campo(def_campo(*clase_documento(documentos::Periodicas), c)->indice); }
    // A number is shown in two fields, the series and a counter of five digits: 2500001 reads as
    // "25" and "00001".
    QLineEdit* serie() { return w->campo(IndiceSerie); }
    QLineEdit* contador() { return w->campo(IndiceContador); }
    // setText alone doesn't leave a field. The tests call this where they need what happens on
    // leaving it: the client's data copied into the header, or the date checked.
    void sale(Campo c) { sale_de(campo(c)); }
    // Index 1 is the sum of the lines, 2 the discounts, 4 what is left of them and 8 the total
    // with tax. The label must exist, as the result is used without a check.
    QString importe(int i) { return w->findChild<QLabel*>(QStringLiteral("etiImportes(%1)").arg(i))->text(); }
    // Empty when the log can't be opened or has no line. Skipping empty parts matters: the text
    // ends in a line break, and the piece after it would otherwise be taken as the last line.
    QString ultima_linea_log() {
        QFile f(ruta("LOG"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QStringList l = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        return l.isEmpty() ? QString() : l.last();
    }
    QVariant valor(const QString& sql, const QVariantList& p = {}) { return bd().valor_consulta(sql, p); }

    // Null until abre() is called; the helpers above that reach into the window need it open.
    std::unique_ptr<frmFacPeriodica> w;
};

TEST_F(VentanaPeriodica, NewTemplateFromItsDefaultsToStoredAndShownAgainWithItsTotals) {
    abre();
    EXPECT_FALSE(w->hay_registros());
    QTabWidget* pestanas = w->findChild<QTabWidget*>("tabFichero");
    ASSERT_GE(pestanas->count(), 4);
    EXPECT_EQ(pestanas->tabText(3), "&Periocidad");

    w->anadir();
    EXPECT_EQ(serie()->text(), "25");
    EXPECT_EQ(contador()->text(), "00001");
    EXPECT_EQ(campo(Campo::Fecha)->text(), "15-01-2025");
    EXPECT_EQ(w->periocidad()->currentText(), "Mes");
    EXPECT_EQ(campo(Campo::Frecuencia)->text(), "1");
    // The first invoice goes out at the next run.
    EXPECT_EQ(campo(Campo::FechaSiguiente)->text(), "15-01-2025");
    EXPECT_TRUE(w->activo()->isChecked());
    EXPECT_TRUE(w->marco_estado()->isEnabled());
    EXPECT_EQ(w->findChild<QComboBox*>("comAplicar")->currentText(), "Total");
    EXPECT_EQ(w->findChild<QComboBox*>("comPortes")->currentText(), "Debidos");

    // The required client first.
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Cliente:. Campo a rellenar obligatorio.");
    // A refused save leaves the template as a new one, so the test goes on filling in the same
    // one.
    EXPECT_TRUE(w->creando());

    campo(Campo::Tercero)->setText("7");
    sale(Campo::Tercero);
    // teclea_linea() types where the cursor is, so the cursor is put on the first line before it
    // and nuevo_articulo() moves on to a second line for "B".
    w->rejilla()->lineas().fija_cursor(1, 0);
    teclea_linea("A", "10");
    w->rejilla()->lineas().nuevo_articulo();
    teclea_linea("B", "1");
    LineasDocumento& l = w->rejilla()->lineas();
    l.fija_cursor(2, col::Descuento);
    // The key opens the cell's editor, texto_editor() gives the whole text, and only Return takes
    // it into the line and its totals.
    l.tecla_rejilla('5');
    l.texto_editor("5");
    l.tecla_editor(Qt::Key_Return);
    // 10 x 2,50 = 25,00, with 21 % 30,25; 100,00 less 5 % = 95,00, with 10 % 104,50; together
    // 134,75.
    EXPECT_EQ(importe(8), "134,75");
    w->periocidad()->setCurrentIndex(2);

    w->guardar();
    EXPECT_FALSE(w->creando());
    EXPECT_TRUE(ultima_linea_log().endsWith(";CREACION Factura de Venta Periodicas N. 2500001"))
        << ultima_linea_log().toStdString();
    auto c = bd().OpenRecordset("SELECT * FROM [Cabecera Facturas de Venta Periodicas]");
    ASSERT_EQ(c->RecordCount(), 1);
    EXPECT_EQ(c->valor("Periocidad").toInt(), 2);
    EXPECT_EQ(c->valor("activo").toString(), "1");
    EXPECT_EQ(c->valor("FechaSiguiente").toDate(), QDate(2025, 1, 15));
    // A template moves no stock and owes nothing.
    EXPECT_EQ(valor("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = 'A'").toDouble(), 100);
    EXPECT_EQ(valor("SELECT count(*) FROM [Recibos de Clientes]").toInt(), 0);

    // Shown again in a new window: the same lines, periodicity and totals.
    const QStringList fila1 = w->rejilla()->modelo().fila(1);
    // The row was copied just above because this call destroys the window, and the model with it.
    abre();
    EXPECT_EQ(contador()->text(), "00001");
    EXPECT_EQ(w->rejilla()->modelo().fila(1), fila1);
    EXPECT_EQ(w->periocidad()->currentText(), "Año");
    EXPECT_EQ(campo(Campo::FechaSiguiente)->text(), "15-01-2025");
    // 25,00 + 100,00 = 125,00 before discounts; 5 % of the second line is 5,00, which leaves
    // 120,00 before tax.
    EXPECT_EQ(importe(1), "125,00");
    EXPECT_EQ(importe(2), "5,00");
    EXPECT_EQ(importe(4), "120,00");
    EXPECT_EQ(importe(8), "134,75");
    // Filling the widgets from the stored row must not count as an edit, or leaving an untouched
    // template would ask to save it.
    EXPECT_FALSE(w->modificado());

    // Unticking "Activo" is an edit and takes the period's controls with it.
    w->activo()->click();
    EXPECT_TRUE(w->modificado());
    EXPECT_FALSE(w->marco_estado()->isEnabled());
    EXPECT_FALSE(serie()->isEnabled());
    // The answer is set before the call that asks, because the question is put and answered inside
    // that call.
    msg.responde(Respuesta::Cancelar);
    w->pregunta_guardar();
    EXPECT_EQ(msg.ultimo().texto,
              "La Factura de Venta Periodicas actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
}

TEST_F(VentanaPeriodica, LinesArePricedFromTheClientCopiedIntoTheHeader) {
    articulo("T", "Tarifas", {{"PVP 1", 1.0}, {"PVP 9", 9.0}, {"Tipo Impuesto", 1}, {"Stock", 100.0}});
    // The client's rate and tax code go in; the price, VAT and surcharge that the line of article
    // "T" must show come out. Rate 9 takes "PVP 9", while 0 and 10, which have no price of their
    // own on the article, take "PVP 1". The code alone changes the taxes of the same article: 21,
    // 21 with 5,2, or 10.
    struct Caso {
        int tarifa;
        const char* impuestos;
        const char* precio;
        const char* iva;
        const char* re;
    } casos[] = {
        {9, "I", "9,00", "21", "0"},
        {0, "R", "1,00", "21", "5,2"},
        {10, "P", "1,00", "10", "0"},
    };
    int cliente = 20;
    for (const Caso& c : casos) {
        // Each case has a client of its own, 21 to 23, clear of client 7 from the fixture.
        fila("Clientes", {{"Codigo", ++cliente}, {"Razon Social", "Tarifa"}, {"Tarifa", c.tarifa},
                          {"Impuestos", c.impuestos}});
        abre();
        w->anadir();
        campo(Campo::Tercero)->setText(QString::number(cliente));
        sale(Campo::Tercero);
        w->rejilla()->lineas().fija_cursor(1, 0);
        teclea_linea("T", "1");
        const ModeloLineas& m = w->rejilla()->modelo();
        EXPECT_EQ(m.texto(1, col::Precio), c.precio) << c.tarifa;
        EXPECT_EQ(m.texto(1, col::IVA), c.iva) << c.tarifa;
        EXPECT_EQ(m.texto(1, col::RE), c.re) << c.tarifa;
        // Drops the unsaved template, so the next case starts again from a company with none
        // stored.
        w->cancelar();
    }
}

TEST_F(VentanaPeriodica, RefusedSavesKeepTheStoredTemplate) {
    for (int n = 1; n <= 7; ++n) plantilla(2500000 + n, QDate(2025, 2, 1));
    // An article code made of this word and a note's number makes the line stand for that delivery
    // note. Only the last template gets one, so the first can serve later for the permission
    // check.
    bd().Execute("UPDATE [Lineas Facturas de Venta Periodicas] SET [Articulo] = 'ALBARAN2400007' "
                 "WHERE [Numero] = 2500007 AND [Linea] = 2");
    abre();
    // The window opens on the highest number, here the template with the delivery note line; the
    // steps that follow depend on it.
    ASSERT_EQ(contador()->text(), "00007");

    // Lines standing for delivery notes: a change of the lines is refused, the header saves.
    w->rejilla()->lineas().fija_cursor(1, col::Cantidad);
    w->rejilla()->lineas().tecla_rejilla('3');
    w->rejilla()->lineas().texto_editor("3");
    w->rejilla()->lineas().tecla_editor(Qt::Key_Return);
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Imposible modificar una factura hecha a partir de albaranes.");
    EXPECT_TRUE(w->modificado());
    // Takes the refused quantity back, so that the next save carries a change of the header alone.
    w->cancelar();
    campo(Campo::Observaciones)->setText("Cuota anual");
    w->guardar();
    EXPECT_FALSE(w->modificado());
    EXPECT_EQ(valor("SELECT [Observaciones] FROM [Cabecera Facturas de Venta Periodicas] WHERE [Numero] = 2500007").toString(),
              "Cuota anual");
    // Still 10: neither the refused 3 nor the header's save touched the lines.
    EXPECT_EQ(valor("SELECT [Cantidad] FROM [Lineas Facturas de Venta Periodicas] WHERE [Numero] = 2500007 AND [Linea] = 1")
                  .toDouble(), 10);

    // An active template needs its unit: without one it would never fall due.
    w->periocidad()->setCurrentIndex(-1);
    campo(Campo::Observaciones)->setText("sin periodo");
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Periocidad:. Campo a rellenar obligatorio.");
    EXPECT_TRUE(w->modificado());
    w->cancelar();
    // The stored unit 1 is back on screen, so the empty choice was never written.
    EXPECT_EQ(w->periocidad()->currentText(), "Mes");

    // A next date that is no date.
    campo(Campo::FechaSiguiente)->setText("31-02-2025");
    sale(Campo::FechaSiguiente);
    EXPECT_EQ(msg.ultimo().texto, "Fecha incorrecta.");
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Fecha incorrecta.");
    // Only the first ten characters are compared, the day itself, whatever the column holds after
    // it.
    EXPECT_EQ(valor("SELECT substr([FechaSiguiente], 1, 10) FROM [Cabecera Facturas de Venta Periodicas] "
                    "WHERE [Numero] = 2500007").toString(), "2025-02-01");
    w->cancelar();

    // A number taken meanwhile.
    w->anadir();
    ASSERT_EQ(contador()->text(), "00008");
    campo(Campo::Tercero)->setText("7");
    sale(Campo::Tercero);
    // Stored behind the window's back once it has proposed 00008, as another copy of the program
    // would do between «Añadir» and the save.
    plantilla(2500008, QDate(2025, 2, 1));
    w->guardar();
    // The number the window proposed went to another copy: the message says so and where the
    // next one is.
    EXPECT_EQ(msg.ultimo().texto,
              "Este número ya existe.\nOtro usuario ha guardado un documento con este número mientras se creaba "
              "este.\nEl siguiente número libre está ahora en el campo: pulse Guardar de nuevo.");
    EXPECT_EQ(contador()->text(), "00009");
    w->cancelar();

    // Without "C73" a stored template is not changed.
    estado().UsuarioActual = "luis";
    // The first template has no delivery note line, so the refusal that follows can only come from
    // the user's missing permission.
    w->primero();
    campo(Campo::Observaciones)->setText("otra");
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual luis no tiene acceso a esta opción.");
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta Periodicas] WHERE [Observaciones] = 'otra'").toInt(), 0);
}

TEST_F(VentanaPeriodica, DeleteAsksAndTakesTheRowOutOfTheList) {
    for (int n = 1; n <= 3; ++n) plantilla(2400000 + n, QDate(2025, 2, 1));
    abre();
    ASSERT_EQ(contador()->text(), "00003");
    // The list is shown before deleting, so that the last check sees a list already filled losing
    // its row.
    w->findChild<QTabWidget*>("tabLista")->setCurrentIndex(1);
    ASSERT_EQ(w->lista()->model()->rowCount(), 3);
    msg.responde(Respuesta::Si);
    w->eliminar();
    EXPECT_EQ(msg.ultimo().texto,
              "Confirma la eliminación  del Factura de Venta Periodicas\n nº 24/00003 de fecha 15-01-2025");
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Facturas de Venta Periodicas] WHERE [Numero] = 2400003").toInt(), 0);
    EXPECT_TRUE(ultima_linea_log().endsWith(";ELIMINACION Factura de Venta Periodicas N. 2400003"));
    EXPECT_EQ(columna_de(w->lista(), 0), (QStringList{"2400001", "2400002"}));
}

TEST_F(VentanaPeriodica, CtrlIPrintsTheStoredTemplateOnly) {
    plantilla(2400003, QDate(2025, 2, 1));
    // The window opens its print selection by this registered name, so the fake takes its place
    // without the window knowing.
    registra_ventana("frmImprimirDocumentos", [] { return new ImpresionFalsa; });
    ImpresionFalsa::vistas().clear();
    abre(true);
    QTest::keyClick(campo(Campo::Observaciones), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(ImpresionFalsa::vistas(), QStringList{"Cabecera Facturas de Venta Periodicas|2400003"});

    // A new template cannot be printed before it is stored.
    w->anadir();
    QTest::keyClick(campo(Campo::Observaciones), Qt::Key_I, Qt::ControlModifier);
    // Guards the index below: two messages are expected, and size() - 2 on a shorter list would
    // wrap round.
    ASSERT_GE(msg.registro().size(), 2u);
    // Printing a new template tries to store it first. The save's own refusal comes first, for
    // want of a client, and then the notice that there is nothing to print.
    EXPECT_EQ(msg.registro()[msg.registro().size() - 2].texto, "Cliente:. Campo a rellenar obligatorio.");
    EXPECT_EQ(msg.ultimo().texto, "No existe ningun Factura de Venta Periodicas activa.\nDebe de guardar la "
                                  "Factura de Venta Periodicas que se está creando.");
    EXPECT_EQ(ImpresionFalsa::vistas().size(), 1);
    w->cancelar();
}

TEST_F(VentanaPeriodica, WidthsAreTheInvoiceWindowsKeysByMeaning) {
    SaveSetting("Opciones", "PrimeraVez34FacVentas", "No");
    SaveSetting("Opciones", "AnchoCol8FacVentas", "2");
    abre();
    // The discount column doesn't take the 2 stored under key 8: the keys number the invoice
    // window's columns, and this grid's columns are matched to them by what they show, not by
    // position.
    EXPECT_EQ(w->rejilla()->lineas().ancho(col::Descuento), 600);
    EXPECT_TRUE(w->rejilla()->isColumnHidden(col::Residuo));
    w->close();
    // Key 8 is left out on purpose: this window writes the other widths and must leave that one as
    // it found it, which the next check confirms.
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12})
        EXPECT_FALSE(GetSetting("Opciones", QStringLiteral("AnchoCol%1FacVentas").arg(k)).isEmpty()) << k;
    EXPECT_EQ(GetSetting("Opciones", "AnchoCol8FacVentas"), "2");
    EXPECT_EQ(GetSetting("Opciones", "PrimeraVez34FacVentas"), "No");
}

// --- The issue run -------------------------------------------------------------------------------

class VentanaEmision : public VentanaPeriodica {
protected:
    // The 41 invoices have no lines and end at 2400041. The template's series is 24, so the first
    // invoice issued is 2400042 although the clock is in 2025, and any line stored above 2400041
    // comes from the run.
    void SetUp() override {
        VentanaPeriodica::SetUp();
        reloj(QDateTime(QDate(2025, 1, 31), QTime(10, 0)));
        for (int n = 1; n <= 41; ++n)
            documento("Facturas de Venta", 2400000 + n, V{{"Fecha", QDate(2024, 12, 1)}, {"Cliente", 7}}, {});
        plantilla(2400003, QDate(2025, 1, 31));
        // Its date lies inside the range that emision() sets, so it's missing from the list only
        // because it's inactive.
        plantilla(2400004, QDate(2025, 3, 1), V{{"activo", "0"}});
    }
    std::unique_ptr<frmEmisionFPeriodica> e;

    // The range reaches the end of March so that a template moved from 31-01 to 28-02 is still
    // listed after a run.
    frmEmisionFPeriodica& emision() {
        e = std::make_unique<frmEmisionFPeriodica>();
        e->inicio()->setDate(QDate(2025, 1, 1));
        e->fin()->setDate(QDate(2025, 3, 31));
        return *e;
    }
    // Row 0 is the heading and templates start at row 1. The click goes to the viewport, whose
    // coordinates visualRect() uses, so the list must be shown and filled before.
    void clic(int fila) {
        QListView* l = e->resultados();
        const QRect r = l->visualRect(l->model()->index(fila, 0));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(VentanaEmision, RegistrarOpensOneMoreRunWindowEachTime) {
    registra_ventanas_periodicas();
    abre();
    const auto abiertas = [] {
        int n = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "frmEmisionFPeriodica" && t->isVisible()) ++n;
        return n;
    };
    w->registrar_facturas();
    w->registrar_facturas();
    EXPECT_EQ(abiertas(), 2);
    // These windows belong to no fixture member; left open, they would be found by whatever looks
    // through the top level windows next.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "frmEmisionFPeriodica") t->close();
}

TEST_F(VentanaEmision, ListingAndProcessingTheSelectedRows) {
    emision().show();
    EXPECT_FALSE(e->procesar()->isEnabled());
    e->cmdMostrar_Click();
    // The heading and the one active template; the inactive one isn't listed.
    ASSERT_EQ(e->resultados()->model()->rowCount(), 2);
    EXPECT_EQ(e->resultados()->model()->index(0, 0).data().toString(), EmisionPeriodica::cabecera());
    EXPECT_TRUE(e->resultados()->model()->index(1, 0).data().toString().contains("31-01-2025"));
    EXPECT_TRUE(e->procesar()->isEnabled());

    // Nothing selected: nothing issued, and the run says why.
    msg.limpia();
    e->cmdProcesar_Click();
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"No hay ninguna plantilla seleccionada: seleccione en la lista las facturas a emitir."});
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(), 41);

    // The heading row selects every row.
    clic(0);
    EXPECT_TRUE(e->resultados()->selectionModel()->isRowSelected(1));
    e->cmdProcesar_Click();
    EXPECT_EQ(msg.ultimo().texto, "Proceso Completado.");
    EXPECT_EQ(valor("SELECT [Cliente] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2400042").toInt(), 7);
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Facturas de Venta] WHERE [Numero] = 2400042").toInt(), 2);
    // 100 in stock less the 10 of the template's first line: unlike the template, the invoice does
    // move stock.
    EXPECT_EQ(valor("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = 'A'").toDouble(), 90);
    EXPECT_EQ(valor("SELECT count(*) FROM [Recibos de Clientes] WHERE [Factura] = 2400042").toInt(), 1);
    // Relisted with the moved date, nothing selected.
    ASSERT_EQ(e->resultados()->model()->rowCount(), 2);
    // One month after 31-01 is the last day of February.
    EXPECT_TRUE(e->resultados()->model()->index(1, 0).data().toString().contains("28-02-2025"));
    EXPECT_FALSE(e->resultados()->selectionModel()->isRowSelected(1));

    // A failure is told before the end, and the template stays as it was.
    e->emision().fija_fallo_prueba([](qint32) { throw ErrorTarnex(3022, QStringLiteral("Fallo forzado")); });
    clic(1);
    e->cmdProcesar_Click();
    EXPECT_EQ(msg.ultimo().texto,
              "No se han emitido:\nFactura periódica 2400003: Fallo forzado\n\nProceso Completado.");
    // 41 from the fixture and the one issued above; the failed one left no invoice behind.
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(), 42);
    EXPECT_TRUE(e->resultados()->model()->index(1, 0).data().toString().contains("28-02-2025"));

    // Without "C72" the run is refused.
    estado().UsuarioActual = "eva";
    // Without the forced failure, what stops this run can only be the permission.
    e->emision().fija_fallo_prueba({});
    clic(1);
    e->cmdProcesar_Click();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual eva no tiene acceso a esta opción.");
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(), 42);
}

// A run that cannot work on the company (its file gone from under it) ends with its error alone,
// and the list still shows the template as due.
TEST_F(VentanaEmision, ARunThatFailsEndsWithItsErrorAndNoCompletion) {
    emision().show();
    e->cmdMostrar_Click();
    clic(0);
    const QString fichero = bd().Name();
    // Moved away after the listing and the selection, so that only the run meets the missing file.
    ASSERT_TRUE(QFile::rename(fichero, fichero + ".aparte"));
    msg.limpia();
    e->cmdProcesar_Click();
    // Put back before anything else is checked, as the queries below and the teardown need the
    // company.
    ASSERT_TRUE(QFile::rename(fichero + ".aparte", fichero));
    ASSERT_EQ(msg.textos_mostrados().size(), 1) << msg.textos_mostrados().join('|').toStdString();
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº ")) << msg.ultimo().texto.toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(), 41);
    ASSERT_EQ(e->resultados()->model()->rowCount(), 2);
    EXPECT_TRUE(e->resultados()->model()->index(1, 0).data().toString().contains("31-01-2025"));
}

TEST_F(VentanaEmision, TheRangeStartsAtTheOldestDueTemplateAndEndsToday) {
    // Opened on the day the only template falls due: today to today.
    e = std::make_unique<frmEmisionFPeriodica>();
    EXPECT_EQ(e->inicio()->date(), QDate(2025, 1, 31));
    EXPECT_EQ(e->fin()->date(), QDate(2025, 1, 31));
    // One that fell due on a day the run was not opened is proposed too; an inactive one is not.
    plantilla(2400005, QDate(2025, 1, 10));
    // Older than every active template: if inactive ones counted, the range would start on this
    // day.
    plantilla(2400006, QDate(2024, 11, 1), V{{"activo", "0"}});
    // The range is proposed when the window is built, so the new templates need a new window to
    // show in it.
    e = std::make_unique<frmEmisionFPeriodica>();
    EXPECT_EQ(e->inicio()->date(), QDate(2025, 1, 10));
    EXPECT_EQ(e->fin()->date(), QDate(2025, 1, 31));
    e->cmdMostrar_Click();
    EXPECT_EQ(e->resultados()->model()->rowCount(), 3);
}

// Many templates due, listed and all selected.
class EmisionLarga : public VentanaEmision {
protected:
    // With the fixture's own template 151 are due, and the list has 152 rows counting the heading.
    static constexpr int kPlantillas = 150;
    void SetUp() override {
        VentanaEmision::SetUp();
        // All the templates go in under one transaction, confirmed before any window reads them.
        Transaccion t(bd());
        for (int n = 0; n < kPlantillas; ++n) plantilla(2400100 + n, QDate(2025, 1, 31));
        t.confirma();
    }
    // Needs emision() called and its window shown before, since it ends in a click on the heading,
    // which selects every row.
    void lista_y_elige_todas() {
        e->cmdMostrar_Click();
        ASSERT_EQ(e->resultados()->model()->rowCount(), kPlantillas + 2);
        clic(0);
    }
    int facturas() { return valor("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(); }
    QProgressBar* barra() { return e->findChild<QProgressBar*>("pbListados"); }
};

TEST_F(EmisionLarga, TheInvoicesAreMadeOffTheInterfaceWithTheWindowsBarMoving) {
    emision().show();
    lista_y_elige_todas();
    // The bar and the button are passed as functions, so that they are looked up while the run is
    // going and not before it.
    comprueba_ejecucion_viva([&] { e->procesar()->click(); }, [&] { return barra(); },
                             [&] { return e->findChild<QPushButton*>("cmdMostrar"); });
    EXPECT_EQ(msg.ultimo().texto, "Proceso Completado.");
    EXPECT_EQ(facturas(), 41 + kPlantillas + 1);
    // Each invoice whole, numbered on in the series as the run on the interface numbered them.
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Facturas de Venta] WHERE [Numero] > 2400041").toInt(),
              2 * (kPlantillas + 1));
    // 151 invoices and a highest number of 2400192: together with the count above, the series has
    // no gap.
    EXPECT_EQ(valor("SELECT max([Numero]) FROM [Cabecera Facturas de Venta]").toInt(), 2400041 + kPlantillas + 1);
    EXPECT_FALSE(barra()->isVisible());
    EXPECT_TRUE(e->procesar()->isEnabled());
}

TEST_F(EmisionLarga, CancelarStopsBetweenTwoTemplatesKeepingTheInvoicesMadeWhole) {
    emision().show();
    lista_y_elige_todas();
    // «Cancelar» is found by name at the moment it's needed, because the button exists only while
    // the run lasts.
    EXPECT_GE(cancela_al_avanzar([&] { e->procesar()->click(); },
                                 [&] { return e->findChild<QPushButton*>("cmdCancelar"); }, [&] { return barra(); }),
              1);
    const int hechas = facturas() - 41;
    EXPECT_GE(hechas, 1);
    // Fewer than 151: a run that got to its end before the cancel would show nothing about
    // stopping half-way.
    EXPECT_LT(hechas, kPlantillas + 1);
    EXPECT_EQ(msg.ultimo().texto,
              QString("Proceso cancelado. Emitidas %1 de %2 facturas.").arg(hechas).arg(kPlantillas + 1));
    // The invoices made are whole, each with its template moved on; the rest are still due.
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Facturas de Venta] WHERE [Numero] > 2400041").toInt(), 2 * hechas);
    // Every active template was due on 31-01 and moves to 28-02 when its invoice is made, so this
    // count must match the invoices. The inactive one, at 01-03, stays out of it.
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta Periodicas] "
                    "WHERE substr([FechaSiguiente], 1, 10) = '2025-02-28'")
                  .toInt(),
              hechas);
    // Both the moved templates and those still due fall inside the range up to 31-03, so none
    // leaves the list.
    EXPECT_EQ(e->resultados()->model()->rowCount(), kPlantillas + 2);
    EXPECT_FALSE(barra()->isVisible());
    EXPECT_EQ(e->findChild<QPushButton*>("cmdCancelar"), nullptr);
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_frm_fac_periodica.moc"

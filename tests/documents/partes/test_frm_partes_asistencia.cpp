// The service report window through its widgets, offscreen: a report typed and saved as a new
// user would, the labour grid's checks, totals on screen, conversion, duplication, the read-only
// look at another company and the column widths.

#include "RespuestaInterfaz.h"
#include "../lineas/PruebaLineas.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/partes/frmPartesAsistencia.h"
#include "ui/controls/ACPRibbon.h"
#include "BaseDatosPrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace tarnex::pruebas {
namespace {

using namespace col_trabajo;
using P = CampoParte;

// The search dialog: records what it was asked for and chooses "MO".
class BuscarArticulos : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Tabla MEMBER tabla)
    Q_PROPERTY(QString Campo1 MEMBER campo1)
    Q_PROPERTY(QString Campo2 MEMBER campo2)
    Q_PROPERTY(QString CampoBusqueda MEMBER campo_busqueda)
    Q_PROPERTY(bool Actualiza MEMBER actualiza)
    Q_PROPERTY(bool SoloMaterial MEMBER solo_material)
    Q_PROPERTY(bool SoloManodeObra MEMBER solo_mano_obra)
    Q_PROPERTY(bool SeleccionMultiple MEMBER multiple)
    Q_PROPERTY(bool Eleccion MEMBER eleccion)
    Q_PROPERTY(QString Resultado1 MEMBER resultado1)
public:
    // Opens nothing and waits for nobody: the request is noted, a choice is marked and the dialog
    // accepts at once, so the key that started the search returns with a code already chosen. Any
    // table other than "Empleados" gets "MO", even for a material search.
    int exec() override {
        // With neither flag set the entry is the bare table name, as for "Empleados"; an article
        // search for labour gives "Articulos/mano de obra".
        pedidos().push_back(tabla + (solo_mano_obra ? "/mano de obra" : "") + (solo_material ? "/material" : ""));
        eleccion = true;
        resultado1 = tabla == "Empleados" ? "3" : "MO";
        return Accepted;
    }
    // The list is shared by every instance, so it outlives the dialog that wrote to it and a test
    // can read it after the search has closed. It also keeps what earlier searches added: clear it
    // before counting.
    static QStringList& pedidos() {
        static QStringList v;
        return v;
    }
    QString tabla, campo1, campo2, campo_busqueda, resultado1;
    // These are the values exec() reads when the caller sets no property: both kind flags start
    // false, so a request without a kind is recorded with no suffix.
    bool actualiza = true, solo_material = false, solo_mano_obra = false, eleccion = false, multiple = false;
};

// Common ground of the window tests: users, two articles, a client and an employee. The window is
// not opened in SetUp but by abre(), so that a test can first add rows, change settings or store
// the report it wants to see loaded.
class VentanaPartes : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        // The fixed clock is what makes the expected texts stable: series "24" and the date
        // 03-05-2024 of a new report come from it.
        reloj(QDateTime(QDate(2024, 5, 3), QTime(10, 0)));
        auto u = crea_usuarios();
        // The users differ in their rights: "luis" lacks "C73" and has a change refused, "sinalta"
        // lacks "C72" and cannot convert. "ana" holds the three codes and is the current user
        // unless a test says otherwise.
        inserta_usuario(*u, "ana", {"C72", "C73", "C74"});
        inserta_usuario(*u, "luis", {"C72"});
        inserta_usuario(*u, "sinalta", {"C73"});
        estado().UsuarioActual = "ana";
        articulo("MO", "Mano de obra", {{"PVP 1", 20.0}, {"Tipo Impuesto", 1}});
        // Tax type 1 is the one the tests expect to see as 21 %. The price of 5 and the labour
        // price of 20 above are the base of the amounts checked further down.
        articulo("A1", "Tubo", {{"PVP 1", 5.0}, {"Tipo Impuesto", 1}, {"Stock", 10.0}, {"Precio Medio Compra", 2.0}});
        // The postal code is stored as the number 8001 and must come out as "08001" on screen. The
        // text in "Aviso" makes leaving the client field show a message, so tests that count
        // messages must allow for it.
        fila("Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete"}, {"Domicilio", "Calle Mayor 1"},
                          {"Codigo Postal", 8001}, {"Poblacion", "Barcelona"}, {"Aviso", "Paga tarde"}});
        fila("Empleados", {{"Codigo", 3}, {"Nombre", "Luis Pérez"}});
    }
    void TearDown() override {
        // The window goes first, while the base fixture's data still stand, because it works
        // through a cursor on them.
        w.reset();
        PruebaLineas::TearDown();
    }

    frmPartesAsistencia& abre() {
        // The new window is built before the assignment destroys the one held until then. Calling
        // this twice in a test therefore shows what was stored, not what was typed, and leaves any
        // ModeloLineas reference or widget pointer taken from the earlier window dangling: take
        // them again from w.
        w = std::make_unique<frmPartesAsistencia>();
        w->NombreDocumento = "Partes de Asistencia";
        w->carga();
        return *w;
    }
    QLineEdit* campo(CampoParte c) { return w->campo(c); }
    void sale(CampoParte i) {
        // The event goes straight to the field, so the window need be neither shown nor active.
        // sendEvent returns after the handler has run, and the caller can check the results on the
        // next line.
        QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(campo(i), &salida);
    }
    // Types into a cell (line row from 1) as the user does: Enter on it opens the grid's editor,
    // the text typed, Enter confirms it.
    void celda(ModeloLineas& m, int fila, int columna, const QString& texto) {
        LineasDocumento& l = w->lineas(&m == &w->trabajos());
        while (m.filas() <= fila) m.agrega_fila();
        l.mueve_a(fila, columna);
        // The grid takes a character code here, 13 being the carriage return, while the editor
        // further down takes a Qt key.
        l.tecla_rejilla(13);
        // A failed ASSERT leaves this helper, not the test that called it: the text is not typed
        // and the caller goes on to its own checks.
        ASSERT_TRUE(l.editor().visible) << "column " << columna;
        l.texto_editor(texto);
        l.tecla_editor(Qt::Key_Return);
    }
    QString texto(ModeloLineas& m, int fila, int columna) { return m.texto(fila, columna); }
    // The indices the tests use are 1 for the sum of the lines, 3 for the prompt payment discount,
    // 4 for the sum less that discount and 8 for the total.
    QString etiqueta(int i) { return w->importe(i)->text(); }
    QString ultima_linea_log() {
        QFile f(ruta("LOG"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        // Lines end in CR LF and their fields are parted by semicolons; tests take section(';',
        // 6), that is, everything from the seventh field on. A file that is absent or empty gives
        // an empty string, which fails the comparison instead of crashing.
        const QStringList l = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        return l.isEmpty() ? QString() : l.last();
    }
    // A stored report of series 24 with one labour and one material line.
    void parte_guardado(qint32 numero) {
        // The report is written through the service and not through the window, so a test of the
        // window starts from rows that the window did not produce. The amounts are 2,5 × 20 = 50
        // and 2 × 5 = 10, hence the 60,00 seen in several tests.
        Documento p(ServicioDocumentos::clase(documentos::PartesAsistencia));
        p.numero = numero;
        // Just the client's code is given. Its name stays empty in the header, which the test of
        // the failed save relies on.
        p.tercero = 7;
        p.fecha = QDate(2024, 5, 3);
        LineaParte t;
        t.tipo = partes::tipo_trabajo();
        t.articulo = "MO";
        t.descripcion = "Mano de obra";
        t.hora_inicio = "09:00";
        t.hora_fin = "11:30";
        // The hours are set by hand to agree with the times: 09:00 to 11:30 is 2,5.
        t.cantidad = 2.5;
        t.precio = 20;
        t.iva = 21;
        LineaParte m;
        m.tipo = partes::tipo_material();
        m.articulo = "A1";
        m.descripcion = "Tubo";
        m.cantidad = 2;
        m.precio = 5;
        m.iva = 21;
        p.lineas_parte = {t, m};
        ASSERT_TRUE(ServicioDocumentos::guarda(base_datos_empresa(), p, true).ok());
    }

    // Three material lines of those prices, shown as stored.
    void materiales_de_precio(double a, double b, double c) {
        ModeloLineas& m = w->materiales();
        // Four rows are row 0 and the three lines.
        m.fija_filas(4);
        for (int f = 1; f <= 3; ++f) {
            // The texts go straight into the model, past the editor, so the price typed here is
            // not replaced by the one that entering the article would load.
            m.fija_texto(f, col_material::Articulo, "A1");
            m.fija_texto(f, col_material::Precio, formatea(f == 1 ? a : f == 2 ? b : c, 2));
        }
    }

    // Owns the window shown; abre() replaces it and TearDown() releases it.
    std::unique_ptr<frmPartesAsistencia> w;
};

// Every header field of the table stands in the form with its label and, for a code, its name
// label; each field of the model is in the table once.
TEST_F(VentanaPartes, FieldTableMatchesTheForm) {
    abre();
    for (int i = 0; i <= static_cast<int>(P::Portes); ++i) {
        const CampoFichaParte& d = def_parte(static_cast<P>(i));
        SCOPED_TRACE(d.control().toStdString());
        // A field's position in the table must equal its enumerator, since the enumerator is what
        // def_parte() is asked with.
        EXPECT_EQ(static_cast<int>(d.campo), i);
        // Addresses are compared, not contents: if two entries shared an index, the lookup could
        // return just one of them and the other would fail here.
        EXPECT_EQ(def_parte_indice(d.indice), &d);
        EXPECT_NE(w->findChild<QWidget*>(d.control()), nullptr);
        // A negative label index means that the field has no label to look for.
        if (d.etiqueta >= 0) EXPECT_NE(w->findChild<QLabel*>(d.control_etiqueta()), nullptr);
        if (d.busca_nombre()) EXPECT_NE(w->nombre(d.campo), nullptr);
    }
    // Portes has to stay the last enumerator. One added after it would escape the loop above, and
    // an entry for it would break this count.
    EXPECT_EQ(campos_parte().size(), static_cast<std::size_t>(P::Portes) + 1);
    EXPECT_NE(w->moneda_nombre(), nullptr);
}

TEST_F(VentanaPartes, NewReportTypedSavedAndReopened) {
    abre();
    w->anadir();
    ASSERT_TRUE(w->creando());
    // With no report stored, the counter starts at 1 and is shown with five digits.
    EXPECT_EQ(campo(P::Serie)->text(), "24");
    EXPECT_EQ(campo(P::Contador)->text(), "00001");
    EXPECT_EQ(campo(P::FechaAviso)->text(), "03-05-2024");
    // Six digits without separators are read as day, month and two-digit year, and are rewritten
    // in full when the field is left.
    campo(P::FechaFin)->setText("070524");
    sale(P::FechaFin);
    EXPECT_EQ(campo(P::FechaFin)->text(), "07-05-2024");
    campo(P::FechaInicio)->setText("32-13-2024");
    sale(P::FechaInicio);
    EXPECT_EQ(msg.ultimo().texto, "Fecha incorrecta.");
    campo(P::FechaInicio)->setText("03-05-2024");
    // The work brings its client; leaving the client copies its data after its notice.
    fila("Obras", {{"Codigo", 5}, {"Nombre", "Nave"}, {"Cliente", 7}});
    campo(P::Obra)->setText("5");
    // Leaving the work fills in the client's code; the name and address come when the client field
    // itself is left, two steps below.
    sale(P::Obra);
    EXPECT_EQ(campo(P::Cliente)->text(), "7");
    sale(P::Cliente);
    EXPECT_EQ(msg.ultimo().texto, "AVISO: Paga tarde");
    EXPECT_EQ(msg.ultimo().titulo, "Cliente 7. Cliente Siete");
    EXPECT_EQ(campo(P::RazonSocial)->text(), "Cliente Siete");
    EXPECT_EQ(campo(P::DomicilioAsistencia)->text(), "Calle Mayor 1");
    EXPECT_EQ(campo(P::CodigoPostal)->text(), "08001");
    // Back on the same client: what was typed stays.
    campo(P::DomicilioAsistencia)->setText("Otra calle");
    // The address is copied when the client changes, not each time the field is left; otherwise
    // passing through it with Tab would wipe a hand-typed address.
    sale(P::Cliente);
    EXPECT_EQ(campo(P::DomicilioAsistencia)->text(), "Otra calle");

    ModeloLineas& t = w->trabajos();
    celda(t, 1, Empleado, "3");
    EXPECT_EQ(texto(t, 1, Nombre), "Luis Pérez");
    celda(t, 1, Articulo, "MO");
    EXPECT_EQ(texto(t, 1, Descripcion), "Mano de obra");
    // Seconds are dropped and the hour gets its leading zero, so this is 08:30; "1100" below is
    // read as 11:00. From 08:30 to 11:00 are 2,5 hours, which fill in the quantity.
    celda(t, 1, HoraInicio, "8:30:45");
    celda(t, 1, HoraFin, "1100");
    EXPECT_EQ(texto(t, 1, HoraInicio), "08:30");
    EXPECT_EQ(texto(t, 1, Cantidad), "2,50");
    ModeloLineas& m = w->materiales();
    celda(m, 1, col_material::Articulo, "A1");
    EXPECT_EQ(texto(m, 1, col_material::Precio), "5,00");
    EXPECT_EQ(texto(m, 1, col_material::IVA), "21");
    celda(m, 1, col_material::Cantidad, "2");
    // 2,5 h at 20 and 2 at 5, at 21 %.
    EXPECT_EQ(texto(t, 1, col_trabajo::Importe), "50,00");
    EXPECT_EQ(etiqueta(4), "60,00");
    // 60 plus 21 % of it, 12,60.
    EXPECT_EQ(etiqueta(8), "72,60");

    ASSERT_TRUE(w->guardar());
    EXPECT_FALSE(w->creando());
    EXPECT_EQ(ultima_linea_log().section(';', 6), "CREACION Parte de Asitencia  N. 2400001");
    // The column holds a date and time; only the time counts for a labour line, so the date part
    // is left out of the comparison.
    EXPECT_EQ(bd().valor_consulta("SELECT [Hora Inicio] FROM [Lineas Partes de Asistencia] WHERE [Tipo] = 'Trabajo'")
                  .toDateTime()
                  .time(),
              QTime(8, 30));

    // A new window, so the values checked from here on have been through the database.
    abre();
    EXPECT_EQ(campo(P::Contador)->text(), "00001");
    EXPECT_EQ(campo(P::RazonSocial)->text(), "Cliente Siete");
    EXPECT_EQ(texto(w->trabajos(), 1, Nombre), "Luis Pérez");
    EXPECT_EQ(texto(w->trabajos(), 1, HoraFin), "11:00");
    EXPECT_EQ(texto(w->materiales(), 1, col_material::Cantidad), "2,00");
    EXPECT_EQ(etiqueta(8), "72,60");
    // Loading fills cells and works out totals, and none of that may count as a change: a report
    // merely looked at would otherwise ask to be saved.
    EXPECT_FALSE(w->modificado());
}

TEST_F(VentanaPartes, RemovingALineAndRefusals) {
    parte_guardado(2400012);
    abre();
    ModeloLineas& m = w->materiales();
    celda(m, 2, col_material::Articulo, "A1");
    celda(m, 3, col_material::Articulo, "A1");
    celda(m, 3, col_material::Cantidad, "7");
    EXPECT_TRUE(w->modificado());
    w->rejilla(false)->setCurrentIndex(m.index(1, 0));
    w->elimina_linea_material();
    w->show();
    w->activateWindow();
    // Focus takes effect only in an active window, and the shortcut below needs it. The 60000 ms
    // are a ceiling, not a pause: the call returns as soon as the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 60000));
    w->rejilla(false)->setFocus();
    QTest::keyClick(w->rejilla(false), Qt::Key_N, Qt::ControlModifier);  // an empty row, its amount shown, is no line
    // Row 0, the two lines left and the empty one just added. The empty one must not reach the
    // table.
    ASSERT_EQ(m.filas(), 4);
    w->calcula_totales();
    ASSERT_TRUE(w->guardar());
    // The lines are stored as 1 and 2, with no gap where the removed one was. The ordered subquery
    // is there because group_concat promises no order of its own.
    EXPECT_EQ(bd().valor_consulta("SELECT group_concat([Linea] || ':' || [Cantidad]) FROM (SELECT * FROM "
                                  "[Lineas Partes de Asistencia] WHERE [Tipo] = 'Material' ORDER BY [Linea])")
                  .toString(),
              "1:2.0,2:7.0");

    // Without "C73" a change is refused and stays marked.
    estado().UsuarioActual = "luis";
    // Stored at 20 and typed as 30, so the check on the table below shows whether the refused save
    // wrote anything.
    celda(w->trabajos(), 1, Precio, "30");
    EXPECT_FALSE(w->guardar());
    EXPECT_TRUE(w->modificado());
    EXPECT_DOUBLE_EQ(bd().valor_consulta("SELECT [Precio] FROM [Lineas Partes de Asistencia] WHERE [Tipo] = 'Trabajo'")
                         .toDouble(),
                     20);
    // A failure after the header leaves everything as it was.
    estado().UsuarioActual = "ana";
    campo(P::RazonSocial)->setText("Otro nombre");
    // The trigger lets the header through and aborts on the first line inserted, which is the
    // point where a save that is not one transaction would leave half a report.
    bd().Execute("CREATE TRIGGER falla BEFORE INSERT ON [Lineas Partes de Asistencia] "
                 "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    // Cleared so that the error looked at next can only come from this save.
    msg.limpia();
    EXPECT_FALSE(w->guardar());
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error")) << msg.ultimo().texto.toStdString();
    bd().Execute("DROP TRIGGER falla");
    // The report was stored without a client name: empty here means that "Otro nombre" was rolled
    // back with the rest.
    EXPECT_TRUE(bd().valor_consulta("SELECT [Razon Social] FROM [Cabecera Partes de Asistencia]").toString().isEmpty());
    // One labour line and the two material lines saved earlier.
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Lineas Partes de Asistencia]").toInt(), 3);
}

TEST_F(VentanaPartes, LabourGrid) {
    parte_guardado(2400012);
    abre();
    ModeloLineas& t = w->trabajos();
    // Times as typed and the hours they must give. 08:15 to 08:35 is 20 minutes, 0,33. Seconds are
    // cut before subtracting: 10:00:40 to 10:30:10 counts as 10:00 to 10:30, 0,50, where 29 and a
    // half minutes would give 0,49. 22:00 to 02:00 runs past midnight and is 4 hours, not a
    // negative figure.
    struct Caso {
        const char *inicio, *fin, *horas;
    } casos[] = {{"09:00", "11:30", "2,50"}, {"08:15", "08:35", "0,33"}, {"10:00:40", "10:30:10", "0,50"},
                 {"22:00", "02:00", "4,00"}};
    for (const Caso& c : casos) {
        // The cases reuse one line, so the start is typed against the previous case's end. The
        // hours are checked after both times are in.
        celda(t, 1, HoraInicio, c.inicio);
        celda(t, 1, HoraFin, c.fin);
        EXPECT_EQ(texto(t, 1, Cantidad), c.horas) << c.inicio << "-" << c.fin;
    }
    msg.limpia();
    celda(t, 1, HoraFin, "25:99");
    EXPECT_EQ(msg.ultimo().texto, "Hora incorrecta.");
    // The refused time leaves the hours of the last case, 22:00 to 02:00.
    EXPECT_EQ(texto(t, 1, Cantidad), "4,00");

    // A name is put in by hand first, so that finding it empty afterwards proves that an unknown
    // employee clears the name along with the code.
    celda(t, 1, Nombre, "Alguien");
    celda(t, 1, Empleado, "9");
    EXPECT_EQ(msg.ultimo().texto, "Este Empleado no existe.");
    EXPECT_TRUE(texto(t, 1, Empleado).isEmpty());
    EXPECT_TRUE(texto(t, 1, Nombre).isEmpty());
    celda(t, 1, Empleado, "3");
    EXPECT_EQ(texto(t, 1, Nombre), "Luis Pérez");
    // The name has been filled in by the code, so the cursor goes on to the description.
    EXPECT_EQ(w->rejilla(true)->currentIndex().column(), Descripcion);

    celda(t, 1, Articulo, "NOPE");
    EXPECT_EQ(msg.ultimo().texto, "Este Artículo no existe.");
    EXPECT_EQ(texto(t, 1, Cantidad), "4,00");
}

TEST_F(VentanaPartes, LongDescriptionAndAmountPrompt) {
    parte_guardado(2400012);
    abre();
    ModeloLineas& t = w->trabajos();
    // A description holds 60 characters and is cut after a blank rather than inside a word: the
    // first line keeps the 57 letters and the blank, 58 in all, and "abc" moves to a line of its
    // own.
    const QString largo = QString(57, 'x') + " " + "abc";  // 61 characters, its blank at 58
    celda(t, 1, Descripcion, largo);
    EXPECT_EQ(t.texto(1, Descripcion), QString(57, 'x') + " ");
    EXPECT_EQ(t.texto(2, Descripcion), "abc");
    // The line added for the rest of the text carries no article, which marks it as a
    // continuation.
    EXPECT_EQ(t.texto(2, Articulo), "");

    // F4 on the amount: the price that gives it.
    celda(t, 1, Cantidad, "2");
    w->rejilla(true)->setCurrentIndex(t.index(0, col_trabajo::Importe));
    // The answers are queued before the key is pressed, because the prompts open and close within
    // that key press. The first is not a number, so the question must come back and take the
    // second.
    msg.responde_texto("abc");
    msg.responde_texto("50");
    QTest::keyClick(w->rejilla(true), Qt::Key_F4);
    QStringList vistos;
    for (const auto& x : msg.registro()) vistos << x.texto;
    // Earlier steps may have left messages in the record, so just the last three are compared.
    EXPECT_EQ(vistos.mid(vistos.size() - 3), (QStringList{"Introduzca el importe: ", "Solo se permiten valores numéricos",
                                                          "Introduzca el importe: "}));
    // 50 divided by the quantity 2.
    EXPECT_EQ(t.texto(1, Precio), "25,00");
    EXPECT_EQ(t.texto(1, col_trabajo::Importe), "50,00");
}

TEST_F(VentanaPartes, MaterialEntry) {
    articulo("A2", "Tubo corto", {{"PVP 1", 3.0}, {"Tipo Impuesto", 1}});
    articulo("M12", "Caja", {{"PVP 1", 1.0}, {"Tipo Impuesto", 1}, {"Minimo Vender", 12.0}, {"Stock", 100.0}});
    // Ten in stock and a minimum of nine: taking 1 leaves 9, which is allowed, and taking 2 leaves
    // 8, which must warn.
    articulo("S9", "Escaso", {{"PVP 1", 1.0}, {"Tipo Impuesto", 1}, {"Stock", 10.0}, {"Stock Minimo", 9.0}});
    articulo("ABCDEFGHIJKLMNOPQRST", "Código largo", {{"PVP 1", 1.0}, {"Tipo Impuesto", 1}});
    // One bar code stands for two articles, A2 entered first. Typing it must give A1, so the order
    // of entry does not decide.
    fila("Articulos por Codigos de Barras", {{"Articulo", "A2"}, {"Codigo Barras", "8400"}});
    fila("Articulos por Codigos de Barras", {{"Articulo", "A1"}, {"Codigo Barras", "8400"}});
    fila("Clientes", {{"Codigo", 8}, {"Razon Social", "Promotora"}, {"Impuestos", "P"}});
    parte_guardado(2400012);
    abre();
    ModeloLineas& m = w->materiales();
    namespace cm = col_material;

    celda(m, 2, cm::Articulo, "NOPE");
    EXPECT_EQ(msg.ultimo().texto, "Este Artículo no existe.");
    celda(m, 2, cm::Articulo, "8400");
    EXPECT_EQ(m.texto(2, cm::Articulo), "A1");
    celda(m, 2, cm::Articulo, "M12");
    EXPECT_EQ(m.texto(2, cm::Cantidad), "12,00");
    // Less than the minimum of 12 is put back to 12. The 20 typed next is accepted, so the minimum
    // is a floor and not a pack size.
    celda(m, 2, cm::Cantidad, "5");
    EXPECT_EQ(m.texto(2, cm::Cantidad), "12,00");
    celda(m, 2, cm::Cantidad, "20");
    EXPECT_EQ(m.texto(2, cm::Cantidad), "20,00");

    celda(m, 3, cm::Articulo, "S9");
    // Entering the article may leave messages; without this the empty record expected after
    // quantity 1 would prove nothing.
    msg.limpia();
    celda(m, 3, cm::Cantidad, "1");
    EXPECT_TRUE(msg.registro().empty());
    celda(m, 3, cm::Cantidad, "2");
    EXPECT_EQ(msg.ultimo().texto, "Stock inferior al mínimo.");
    EXPECT_EQ(msg.ultimo().titulo, "Artículo S9 - Escaso");

    // Twenty characters: the code must be looked up whole to find its description.
    celda(m, 4, cm::Articulo, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(m.texto(4, cm::Descripcion), "Código largo");

    // A promoter client: a fixed 8 % and no surcharge.
    campo(P::Cliente)->setText("8");
    sale(P::Cliente);
    // The same article gave 21 % to an ordinary client in the first test; the client's tax letter
    // "P" overrides the article's rate.
    celda(m, 5, cm::Articulo, "A1");
    EXPECT_EQ(m.texto(5, cm::IVA), "8");
    EXPECT_EQ(m.texto(5, cm::RE), "0");

    // The price heading sorts the lines, then the other way, and the report is to be saved.
    msg.responde(Respuesta::No);
    // Answers No to the save question, dropping the lines typed so far, so that the sorting starts
    // from an unmodified report.
    w->cancelar();
    // From here m refers to the window just destroyed, which is why the model is taken from w
    // again.
    abre();
    ASSERT_FALSE(w->modificado());
    materiales_de_precio(4, 1, 9);
    // The signal is emitted directly instead of clicking on the heading. Prices 4, 1, 9 become 1,
    // 4, 9, and the second time 9, 4, 1.
    emit w->rejilla(false)->horizontalHeader()->sectionClicked(cm::Precio);
    EXPECT_EQ(w->materiales().texto(1, cm::Precio), "1,00");
    EXPECT_EQ(w->materiales().texto(3, cm::Precio), "9,00");
    EXPECT_TRUE(w->modificado());
    emit w->rejilla(false)->horizontalHeader()->sectionClicked(cm::Precio);
    EXPECT_EQ(w->materiales().texto(1, cm::Precio), "9,00");
}

// A client's terms that cannot be read are not taken from the report shown before: the
// standard error is shown and no line is priced until they can be read.
TEST_F(VentanaPartes, UnreadableClientTermsPriceNoLine) {
    // Tariff 2 sets the two cases apart: A1 costs 9 with client 7's terms and 5 with those of a
    // report without client, so the price shows whose terms were used.
    bd().Execute("UPDATE [Clientes] SET [Tarifa] = 2 WHERE [Codigo] = 7");
    bd().Execute("UPDATE [Articulos] SET [PVP 2] = 9 WHERE [Descripcion] = 'Tubo'");
    parte_guardado(2400012);
    // The next report in number order, with no client, so that moving on to it has to replace the
    // terms of client 7.
    Documento sin_cliente(ServicioDocumentos::clase(documentos::PartesAsistencia));
    sin_cliente.numero = 2400013;
    sin_cliente.fecha = QDate(2024, 5, 3);
    ASSERT_TRUE(ServicioDocumentos::guarda(base_datos_empresa(), sin_cliente, true).ok());
    abre();
    w->primero();
    ASSERT_EQ(campo(P::Cliente)->text(), "7");
    ModeloLineas& m = w->materiales();
    namespace cm = col_material;
    celda(m, 3, cm::Articulo, "A1");
    EXPECT_EQ(m.texto(3, cm::Precio), "9,00");
    msg.responde(Respuesta::No);
    w->cancelar();

    // Renaming makes reads of the table fail while its rows are kept, and renaming it back ends
    // the failure.
    bd().Execute("ALTER TABLE [Clientes] RENAME TO [Clientes Ocultos]");
    msg.limpia();
    w->siguiente();
    // The test moves on only if the other report is really shown; on the first one, a price of
    // 9,00 would be right.
    ASSERT_TRUE(campo(P::Cliente)->text().isEmpty());
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error")) << msg.ultimo().texto.toStdString();
    msg.limpia();
    celda(m, 3, cm::Articulo, "A1");
    // Empty, and not 9,00: an old price would look valid and be saved, whereas a missing one is
    // noticed.
    EXPECT_TRUE(m.texto(3, cm::Precio).isEmpty()) << m.texto(3, cm::Precio).toStdString();
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error"));

    // Once the client's table reads again, the line takes the prices of a report without client.
    bd().Execute("ALTER TABLE [Clientes Ocultos] RENAME TO [Clientes]");
    // Typing the same code again is enough to retry; the failed attempt does not count as the
    // article already loaded.
    celda(m, 3, cm::Articulo, "A1");
    EXPECT_EQ(m.texto(3, cm::Precio), "5,00");

    // A client typed while its table cannot be read: the standard error, nothing copied from it
    // and no line priced at the terms read before.
    bd().Execute("ALTER TABLE [Clientes] RENAME TO [Clientes Ocultos]");
    msg.limpia();
    campo(P::Cliente)->setText("7");
    sale(P::Cliente);
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error")) << msg.ultimo().texto.toStdString();
    EXPECT_TRUE(campo(P::RazonSocial)->text().isEmpty());
    celda(m, 4, cm::Articulo, "A1");
    EXPECT_TRUE(m.texto(4, cm::Precio).isEmpty()) << m.texto(4, cm::Precio).toStdString();
    bd().Execute("ALTER TABLE [Clientes Ocultos] RENAME TO [Clientes]");
    // The code has not changed since the last time the field was left, yet now the data are
    // copied: a failed read must not be remembered as a client already handled.
    sale(P::Cliente);
    EXPECT_EQ(campo(P::RazonSocial)->text(), "Cliente Siete");
    celda(m, 4, cm::Articulo, "A1");
    EXPECT_EQ(m.texto(4, cm::Precio), "9,00");
}

// On either grid: an article that includes its observations spreads them over its own line and
// new ones below it; a confirmed quantity applies the offer's quantity rule to the tariff price.
TEST_F(VentanaPartes, ObservationsAndTheQuantityOfferOnBothGrids) {
    // The phrase has 32 characters with its blank; four of them less the last blank are 127. Two
    // lines of 60 cannot hold that, so three are needed.
    const QString obs = QString("Revisión completa de la caldera ").repeated(4).trimmed();
    ASSERT_GT(obs.size(), 120);
    articulo("OB", "Caldera", {{"PVP 1", 50.0}, {"Tipo Impuesto", 1}, {"Incluir Observaciones", true},
                               {"Observaciones", obs}});
    // An offer of three for the price of two, with an amount of its own, 9, that differs from the
    // tariff price of 6. The two figures tell which one a price was worked out from.
    fila("Ofertas", {{"Codigo", 5}, {"Importe", 9.0}, {"Cantidad 1", 3.0}, {"Cantidad 2", 2.0}});
    articulo("OF", "De oferta", {{"PVP 1", 6.0}, {"Tipo Impuesto", 1}, {"Oferta", 5}});
    parte_guardado(2400012);
    abre();
    // The same steps run on both grids; this carries the column numbers, which belong to each
    // grid.
    struct Rejilla {
        bool trabajo;
        int articulo, descripcion, cantidad, precio;
    };
    for (const Rejilla r : {Rejilla{true, Articulo, Descripcion, Cantidad, Precio},
                            Rejilla{false, col_material::Articulo, col_material::Descripcion,
                                    col_material::Cantidad, col_material::Precio}}) {
        SCOPED_TRACE(r.trabajo ? "trabajos" : "materiales");
        ModeloLineas& m = r.trabajo ? w->trabajos() : w->materiales();
        // Taken before typing: the row count, with row 0 in it, is also the number of the next
        // line to be added.
        const int filas = m.filas();
        celda(m, filas, r.articulo, "OB");
        QStringList trozos;
        for (int f = filas; f < m.filas(); ++f) {
            EXPECT_LE(m.texto(f, r.descripcion).size(), 60);
            trozos << m.texto(f, r.descripcion);
        }
        EXPECT_EQ(trozos.size(), 3);
        // Joined with nothing between them, the pieces give back the text exactly: the blank at
        // each cut stays in its piece.
        EXPECT_EQ(trozos.join(""), obs);
        EXPECT_EQ(m.texto(filas, r.precio), "50,00");
        // The price and the code stand on the first line alone, so the continuation lines add
        // nothing to the total.
        EXPECT_TRUE(m.texto(filas + 1, r.articulo).isEmpty());

        const int oferta = m.filas();
        celda(m, oferta, r.articulo, "OF");
        EXPECT_EQ(m.texto(oferta, r.precio), "9,00");   // the offer's amount, quantity 1
        celda(m, oferta, r.cantidad, "3");
        EXPECT_EQ(m.texto(oferta, r.precio), "4,00");   // 2 x 6 / 3, from the tariff price
        // Written past the editor, so no rule runs. If the quantity 2 below triggered the offer or
        // reloaded the tariff, the price would turn into another figure instead of staying at
        // 9,00.
        m.fija_texto(oferta, r.precio, "9,00");
        celda(m, oferta, r.cantidad, "2");
        EXPECT_EQ(m.texto(oferta, r.precio), "9,00");   // below the offer's quantity
    }
}

// F4 on an article cell searches the articles of the grid's kind, on a labour line's employee the
// employees; the code chosen waits in the editor for Enter, which loads it.
TEST_F(VentanaPartes, SearchesByColumn) {
    // The window asks for its search dialog by name, so registering this one under that name puts
    // it in the real one's place.
    registra_ventana("frmBuscar", [] { return new BuscarArticulos; });
    // Two exact requests are expected below, so nothing from before may remain.
    BuscarArticulos::pedidos().clear();
    parte_guardado(2400012);
    abre();
    // A child of a hidden window reports itself as not visible, and the checks on the editor would
    // fail without this.
    w->show();
    for (bool trabajo : {true, false}) {
        RejillaLineas* g = w->rejilla(trabajo);
        const int articulo = trabajo ? Articulo : col_material::Articulo;
        // The number the new line will have; its model index is one less.
        const int nueva = w->lineas(trabajo).modelo().filas();
        w->lineas(trabajo).modelo().agrega_fila();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(nueva - 1, articulo));
        QTest::keyClick(g, Qt::Key_F4);
        // The editor is still open with the code in it, and nothing has been loaded into the line.
        // Enter then takes the same path as a code typed by hand.
        ASSERT_TRUE(g->Pic1()->isVisible());
        EXPECT_EQ(g->txtEdit()->text(), "MO");
        QTest::keyClick(g->txtEdit(), Qt::Key_Return);
        EXPECT_EQ(w->lineas(trabajo).texto(nueva, trabajo ? Descripcion : col_material::Descripcion), "Mano de obra");
    }
    // The order is that of the loop, labour first. Each grid limits the search to its own kind of
    // article.
    EXPECT_EQ(BuscarArticulos::pedidos(), (QStringList{"Articulos/mano de obra", "Articulos/material"}));

    RejillaLineas* g = w->rejilla(true);
    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, Empleado));
    QTest::keyClick(g, Qt::Key_F4);
    // An employee search sets neither kind flag, so the entry has no suffix.
    EXPECT_EQ(BuscarArticulos::pedidos().last(), "Empleados");
    ASSERT_TRUE(g->Pic1()->isVisible());
    QTest::keyClick(g->txtEdit(), Qt::Key_Return);
    EXPECT_EQ(w->trabajos().texto(1, Nombre), "Luis Pérez");
    EXPECT_EQ(g->currentIndex().column(), Descripcion);
}

// Enter confirms a cell and goes on to the next column in use, passing over the cost cells;
// a description goes on to the times of a labour line and to the quantity of a material line.
TEST_F(VentanaPartes, EnterGoesOnColumnByColumn) {
    parte_guardado(2400012);
    abre();
    w->show();
    struct Caso {
        bool trabajo;
        int desde;
        const char* texto;
        int hasta;
    };
    namespace cm = col_material;
    // Run in this order on the first line, with each case leaving its value for the next: 0900 and
    // 1000 work out one hour, which the 2 typed afterwards replaces.
    const Caso casos[] = {
        {true, Descripcion, "Revision", HoraInicio}, {true, HoraInicio, "0900", HoraFin},
        {true, HoraFin, "1000", Cantidad},           {true, Cantidad, "2", Precio},
        {true, Descuento, "5", col_trabajo::Importe},             {false, cm::Descripcion, "Tubo", cm::Cantidad},
        {false, cm::Cantidad, "3", cm::Precio},      {false, cm::Descuento, "0", cm::Importe},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        RejillaLineas* g = w->rejilla(c.trabajo);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, c.desde));
        // The first character goes to the grid, whose part is to open the editor with it; the rest
        // go to the editor. Sending the whole text to one of them would not be what a user does.
        QTest::keyClicks(g, QString::fromUtf8(c.texto).left(1));
        ASSERT_TRUE(g->Pic1()->isVisible());
        QTest::keyClicks(g->txtEdit(), QString::fromUtf8(c.texto).mid(1));
        QTest::keyClick(g->txtEdit(), Qt::Key_Return);
        EXPECT_FALSE(g->Pic1()->isVisible());
        EXPECT_EQ(g->currentIndex().column(), c.hasta);
        // Going on to the next column must not change the line, not even from the amount's
        // neighbour.
        EXPECT_EQ(g->currentIndex().row(), 0);
    }
    EXPECT_EQ(w->trabajos().texto(1, HoraFin), "10:00");
    // The typed quantity stands, although the times on the line amount to 1,00.
    EXPECT_EQ(w->trabajos().texto(1, Cantidad), "2,00");
    EXPECT_EQ(w->materiales().texto(1, col_material::Cantidad), "3,00");
    // Escape drops what was typed.
    RejillaLineas* g = w->rejilla(false);
    g->setCurrentIndex(g->model()->index(0, col_material::Cantidad));
    // Opens the editor on a cell that holds 3,00, so a 9 left behind would show.
    QTest::keyClicks(g, "9");
    QTest::keyClick(g->txtEdit(), Qt::Key_Escape);
    EXPECT_EQ(w->materiales().texto(1, col_material::Cantidad), "3,00");
}

TEST_F(VentanaPartes, TotalsOnScreen) {
    parte_guardado(2400012);
    abre();
    // 2,5 × 20 + 2 × 5 = 60 at 21 %; expenses and carriage untaxed.
    EXPECT_EQ(etiqueta(1), "60,00");
    // One row for the single rate: base 60, rate 21 and tax 12,60.
    EXPECT_EQ(w->bases()->item(0, 0)->text(), "60,00");
    EXPECT_EQ(w->bases()->item(0, 1)->text(), "21");
    EXPECT_EQ(w->bases()->item(0, 2)->text(), "12,60");
    campo(P::Gastos)->setText("10");
    sale(P::Gastos);
    campo(P::Portes)->setText("5");
    sale(P::Portes);
    // 60 + 12,60 + 10 + 5. With tax on the last two it would be 90,75.
    EXPECT_EQ(etiqueta(8), "87,60");
    campo(P::DescuentoPP)->setText("2");
    sale(P::DescuentoPP);
    // 2 % of 60, the lines alone; taken on the 75 that include expenses and carriage it would be
    // 1,50.
    EXPECT_EQ(etiqueta(3), "1,20");
    EXPECT_EQ(etiqueta(4), "58,80");
}

TEST_F(VentanaPartes, ConversionIntoDeliveryNoteThenInvoice) {
    parte_guardado(2400012);
    // A delivery note with no lines, used twice: it makes 2400031 the next number proposed, and
    // later it is the number already taken.
    fila("Cabecera Albaranes de Venta", {{"Numero", 2400030}, {"Cliente", 7}});
    estado().ModoBActivo = false;
    abre();
    EXPECT_EQ(w->lista_conversion()->count(), 5);
    w->lista_conversion()->setCurrentText("Albaranes de Venta");
    // Two answers in the order they are used: the number for the note, then No to looking at it
    // now, which keeps the report on screen.
    msg.responde_texto("2400031");
    msg.responde(Respuesta::No);
    w->convertir();
    const auto& r = msg.registro();
    // Other messages follow the question about the number, so it is looked up by type.
    auto pregunta = std::find_if(r.begin(), r.end(), [](const auto& x) {
        return x.tipo == MensajesGuionizados::Tipo::SerieNumero;
    });
    ASSERT_NE(pregunta, r.end());
    EXPECT_EQ(pregunta->texto, "Introduzca la serie y el número de Albaran de Venta");
    // One more than the highest note stored, 2400030.
    EXPECT_EQ(pregunta->defecto.right(5), "00031");
    EXPECT_EQ(msg.ultimo().texto, "Proceso terminado con éxito.\nSe ha generado el Albaranes de Venta con número "
                                  "2400031.\n¿Desea comprobarlo ahora?");
    EXPECT_EQ(campo(P::Documento)->text(), "En Albaranes de Venta nº 2400031");
    // Each kind of line is preceded by a heading line in the delivery note, labour first.
    EXPECT_EQ(bd().valor_consulta("SELECT group_concat([Descripcion], '|') FROM (SELECT * FROM "
                                  "[Lineas Albaranes de Venta] WHERE [Numero] = 2400031 ORDER BY [Linea])")
                  .toString(),
              "---Trabajo---|Mano de obra|---Material---|Tubo");

    w->lista_conversion()->setCurrentText("Facturas de Venta");
    msg.responde_texto("2400040");
    msg.responde(Respuesta::No);
    w->convertir();
    // The invoice sets this mark, and it is what refuses a second invoice a few lines below.
    EXPECT_TRUE(w->findChild<QCheckBox*>("chkFacturado")->isChecked());
    // Showing the report again put the list back on its first kind.
    EXPECT_EQ(w->lista_conversion()->currentIndex(), 0);
    // Without choosing again, the conversion would go to the first kind of the list and the
    // refusal would not be tested.
    w->lista_conversion()->setCurrentText("Facturas de Venta");
    msg.limpia();
    w->convertir();
    // Refused before any number is asked.
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_EQ(msg.ultimo().texto, "Imposible facturar un parte ya facturado.");
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(), 1);

    // A taken number writes nothing.
    w->lista_conversion()->setCurrentText("Albaranes de Venta");
    msg.responde_texto("2400030");
    w->convertir();
    EXPECT_EQ(msg.ultimo().texto, "Ya existe un Albaran de Venta con ese código.");
    // The note stored at the start had no lines, so any found here would have been written by the
    // refused conversion.
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Lineas Albaranes de Venta] WHERE [Numero] = 2400030").toInt(), 0);
    // Edits pending: the save question comes first; Cancel stops.
    celda(w->trabajos(), 1, Precio, "30");
    msg.limpia();
    // A single answer is queued and a single message expected: after Cancel, no number may be
    // asked.
    msg.responde(Respuesta::Cancelar);
    w->convertir();
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_EQ(msg.ultimo().texto, "El Parte de Asitencia  actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    msg.responde(Respuesta::No);
    // Drops the pending price; otherwise the next conversion would stop at the save question
    // before reaching the check on rights.
    w->cancelar();
    // Without the right to add, no conversion.
    estado().UsuarioActual = "sinalta";
    msg.limpia();
    w->convertir();
    EXPECT_EQ(msg.registro().size(), 1u);
    // Notes 2400030 and 2400031, the same two as before.
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Cabecera Albaranes de Venta]").toInt(), 2);
    // Adding a report needs the right that "sinalta" lacks.
    estado().UsuarioActual = "ana";

    // While a new report is typed, nothing to convert.
    w->anadir();
    w->convertir();
    EXPECT_EQ(msg.ultimo().texto, "No existe ningún Parte de Asitencia  activo. Debe de guardar el Parte de "
                                  "Asitencia  que se está añadiendo.");
}

TEST_F(VentanaPartes, DuplicateAndTexts) {
    parte_guardado(2400012);
    abre();
    // The report has two units of A1, so a copy that moved stock would change this figure.
    const double antes = bd().valor_consulta("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = 'A1'").toDouble();
    // The report's own number, to see that one in use is refused; the message queue then supplies
    // a free one.
    msg.responde_texto("2400012");
    w->duplicar();
    EXPECT_EQ(msg.ultimo().texto, "Ya existe un Parte de Asitencia con ese código.");
    msg.responde_texto("2400013");
    msg.responde(Respuesta::No);
    w->duplicar();
    // Both lines are copied, the labour and the material one.
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Lineas Partes de Asistencia] WHERE [Numero] = 2400013").toInt(), 2);
    EXPECT_DOUBLE_EQ(bd().valor_consulta("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = 'A1'").toDouble(), antes);
    EXPECT_EQ(ultima_linea_log().section(';', 6), "DUPLICADO Parte de Asitencia  N. 2400013");

    celda(w->trabajos(), 1, Precio, "21");
    msg.responde(Respuesta::Cancelar);
    // Cancel must stop the move to the next report and keep the edit, which is why the window is
    // still modified. The No given next discards it.
    w->siguiente();
    EXPECT_EQ(msg.ultimo().texto, "El Parte de Asitencia  actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    EXPECT_TRUE(w->modificado());
    msg.responde(Respuesta::No);
    w->cancelar();

    msg.responde(Respuesta::No);
    w->eliminar();
    // The number appears split into series and counter, 24/00012: answering No after the copy left
    // the original on screen.
    EXPECT_EQ(msg.ultimo().texto, "Confirma la eliminación  del Parte de Asitencia \n nº 24/00012 de fecha 03-05-2024");
    w->anadir();
    w->imprimir();
    EXPECT_EQ(msg.ultimo().texto, "No existe ningun Parte de Asitencia activa.\nDebe de guardar la Parte de "
                                  "Asitencia que se está creando.");
}

TEST_F(VentanaPartes, ReadOnlyLookAtAnotherCompany) {
    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        fila(*otra, "Cabecera Partes de Asistencia", {{"Numero", 2400009}, {"Cliente", 7}});
        fila(*otra, "Lineas Partes de Asistencia",
             {{"Numero", 2400009}, {"Tipo", "Material"}, {"Linea", 1}, {"Articulo", "Z9"}, {"Cantidad", 1.0}});
        // The file is closed before the window opens it, and so is this connection, so that the
        // later count reads what is on disk.
        otra->Close();
    }
    // The current company has a report too, with another counter, so "00009" can come only from
    // the other file.
    parte_guardado(2400001);
    // abre() is not used, because the file and the number to look for must be set before anything
    // is loaded; the loading then follows from showing the window and attending to the pending
    // events.
    w = std::make_unique<frmPartesAsistencia>();
    w->NombreDocumento = "Partes de Asistencia";
    w->FicheroMDB = "02.MDB";
    w->setCodigoBusqueda("2400009");
    w->show();
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_EQ(w->windowTitle(), "Partes de Asistencia. [SOLO LECTURA. FICHERO 02.MDB]");
    EXPECT_EQ(campo(P::Contador)->text(), "00009");
    EXPECT_EQ(texto(w->materiales(), 1, col_material::Articulo), "Z9");
    // These keys and the two calls after them must leave both the file and the window's state
    // untouched, although "ana" has the rights in her own company.
    QTest::keyClick(w->rejilla(false), Qt::Key_F7);
    QTest::keyClick(w->rejilla(false), Qt::Key_D, Qt::ControlModifier);
    w->eliminar();
    w->anadir();
    EXPECT_FALSE(w->creando());
    // Read through a connection of its own, independent of the window's.
    auto otra = BaseDatos::abre(ruta("02.MDB"));
    EXPECT_EQ(otra->valor_consulta("SELECT count(*) FROM [Cabecera Partes de Asistencia]").toInt(), 1);
    QTest::keyClick(w->rejilla(false), Qt::Key_PageDown);
    QTest::keyClick(w->rejilla(false), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(campo(P::Contador)->text(), "00009");
    // The connection itself refuses to write, so the protection does not rest on the window's
    // handlers alone.
    EXPECT_ANY_THROW(w->cursor().bd().Execute("DELETE FROM [Lineas Partes de Asistencia]"));
    // A second activation neither reloads nor repeats the suffix.
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(w.get(), &activa);
    EXPECT_EQ(w->windowTitle(), "Partes de Asistencia. [SOLO LECTURA. FICHERO 02.MDB]");
    QTest::keyClick(w->rejilla(false), Qt::Key_F8);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(VentanaPartes, WidthsKeptAndWindowOpensByName) {
    registra_ventana_partes_asistencia();
    // The factory hands over a plain window pointer. If the name led to another class the cast
    // would give null, and the assertion below stops the test before it is used.
    w.reset(qobject_cast<frmPartesAsistencia*>(crea_ventana("frmPartesAsistencia")));
    ASSERT_TRUE(w);
    w->NombreDocumento = "Partes de Asistencia";
    w->show();
    // Lets the events of showing the window run first, so that a late load cannot overwrite the
    // widths set next.
    QApplication::processEvents();
    w->rejilla(true)->setColumnWidth(1, 150);
    w->rejilla(false)->setColumnWidth(1, 250);
    w->close();
    // Widths are stored at 15 units per pixel: 150 × 15 = 2250 and 250 × 15 = 3750.
    EXPECT_EQ(GetSetting("Opciones", "AnchoCol1TraAsistencia"), "2250");
    EXPECT_EQ(GetSetting("Opciones", "AnchoCol1ArtAsistencia"), "3750");
    // The widths are read back by a window that did not set them.
    abre();
    EXPECT_EQ(w->rejilla(true)->columnWidth(1), 150);
    EXPECT_EQ(w->rejilla(false)->columnWidth(1), 250);
}

// The report only reads its first-run flag: "No" takes the serial number's width from the key of
// the column after it; closing writes each width under its own column and leaves the flag alone.
TEST_F(VentanaPartes, TheFirstRunFlagPicksTheSerialNumbersWidthKey) {
    // The serial number column is at stake here, so the setting that asks for it is turned on
    // before any window opens.
    estado().PedirNumeroSerie = true;
    for (const char* bandera : {"", "No"}) {
        // Written again in each round, because closing the window stores its own widths. Column
        // 3's key stands for 100 pixels and column 4's for 120, so the width shown tells which was
        // read.
        SaveSetting("Opciones", "AnchoCol3ArtAsistencia", "1500");
        SaveSetting("Opciones", "AnchoCol4ArtAsistencia", "1800");
        SaveSetting("Opciones", "PrimeraVez34PartesAsistencia", bandera);
        abre();
        EXPECT_EQ(w->rejilla(false)->columnWidth(3), QByteArray(bandera).isEmpty() ? 100 : 120) << bandera;
        w->rejilla(false)->setColumnWidth(3, 70);
        w->close();
        EXPECT_EQ(GetSetting("Opciones", "PrimeraVez34PartesAsistencia"), QString::fromLatin1(bandera));
        // 70 × 15, under column 3's own key in both rounds, even when the width was read from
        // column 4's.
        EXPECT_EQ(GetSetting("Opciones", "AnchoCol3ArtAsistencia"), "1050") << bandera;
    }
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_frm_partes_asistencia.moc"

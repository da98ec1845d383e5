/*
 * Drives the label window for master records and the one for articles through their own widgets,
 * and compares what they list, print, preview and refuse. The fixture swaps the printer dialog,
 * the canvas, the drawing of a label and the preview for recorders, so a click on a button ends as
 * strings in etiquetas or vistas. A test inserts its rows, opens a window with clientes or
 * articulos, refreshes the list where the opening has not filled it, ticks rows and clicks. Ticks
 * come after a refresh or a sort, because they are set by row position.
 */
#include "EtiquetasPrueba.h"
#include "RespuestaInterfaz.h"

#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/etiquetas/frmImprimirEtiArticulos.h"
#include "printing/etiquetas/frmImprimirEtiquetas.h"
#include "printing/etiquetas/MotorEtiquetas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using impresion::frmImprimirEtiArticulos;
using impresion::frmImprimirEtiquetas;
using impresion::VentanaEtiquetas;

// The hooks set here belong to VentanaEtiquetas, not to one window, so a window built later in the
// test uses them without being told.
class VentanasEtiquetas : public PruebaEtiquetas {
protected:
    void SetUp() override {
        PruebaEtiquetas::SetUp();
        // Answers with the first installed printer and counts the call, so a test can tell one
        // dialog per run from one per page. With no printer installed, value(0) gives a default
        // entry instead of failing.
        fija_dialogo_impresora([this](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
            ++dialogos;
            EleccionImpresora e;
            e.impresora = p.instaladas.value(0);
            return e;
        });
        // Each label as page:key@row,column; the recording canvas counts the pages.
        VentanaEtiquetas::fija_impresion([this](impresion::Lienzo& l, qint32, const QString& clave,
                                                int fila, int columna, const QString&,
                                                const QString&) {
            // The cast holds because fija_lienzo below makes the canvas a LienzoGrabacion; a
            // change to one hook needs the same change in the other.
            const int pagina = static_cast<LienzoGrabacion&>(l).pagina;
            etiquetas << QStringLiteral("%1:%2@%3,%4").arg(pagina).arg(clave).arg(fila).arg(columna);
            return true;
        });
        VentanaEtiquetas::fija_lienzo([] { return std::make_unique<LienzoGrabacion>(); });
        VentanaEtiquetas::fija_vista([this](const QString& titulo, const QString& ruta) {
            vistas << titulo + QStringLiteral("|") + ruta;
        });
        // Three across and eight down.
        formato_etiqueta(10, "Clientes",
                         {{"Margen Pagina Izquierdo", 0.0}, {"Margen Pagina Derecho", 0.0}});
        // One item per format is enough: the recorder replaces the drawing, so the tests look at
        // places and keys, not at the content of the label.
        item(10, 1, "Razon Social", 0, 0);
        formato_etiqueta(1, "Articulos",
                         {{"Margen Pagina Izquierdo", 0.0}, {"Margen Pagina Derecho", 0.0}});
        item(1, 1, "Descripcion", 0, 0);
    }
    void TearDown() override {
        // The drawing and preview hooks capture this fixture, so they are cleared before it is
        // destroyed; left in place, a later print would write into a dead object.
        VentanaEtiquetas::fija_impresion({});
        VentanaEtiquetas::fija_lienzo({});
        VentanaEtiquetas::fija_vista({});
        borra_registro_ventanas();
        PruebaEtiquetas::TearDown();
    }

    // The table and the code are set before show, so the window opens on them: with a code, its
    // row is already listed and ticked and a caller can print or preview without calling
    // actualizar.
    std::unique_ptr<frmImprimirEtiquetas> clientes(const QString& codigo = {}) {
        auto w = std::make_unique<frmImprimirEtiquetas>();
        w->setTabla("Clientes");
        w->setCodigoRegistro(codigo);
        w->show();
        return w;
    }
    // Properties are set by name, and before show, so that the window opens with them. This is how
    // tests hand over the record or the purchase document the labels are for.
    std::unique_ptr<frmImprimirEtiArticulos> articulos(const QVariantMap& propiedades = {}) {
        auto w = std::make_unique<frmImprimirEtiArticulos>();
        w->setTabla("Articulos");
        for (auto it = propiedades.cbegin(); it != propiedades.cend(); ++it)
            w->setProperty(it.key().toUtf8(), it.value());
        w->show();
        return w;
    }
    // The display text of one row across its columns, so that a whole row is compared at once and
    // a moved column shows up.
    static QStringList fila(const QAbstractItemModel* m, int r) {
        QStringList l;
        for (int c = 0; c < m->columnCount(); ++c) l << m->index(r, c).data().toString();
        return l;
    }
    // Writes the tick of each row, not only of those in filas, so ticks left by a refresh or by an
    // earlier call are removed. Row numbers are positions in the current order of the list.
    static void marca(QAbstractItemModel* m, const QList<int>& filas) {
        for (int r = 0; r < m->rowCount(); ++r)
            m->setData(m->index(r, 0), filas.contains(r) ? Qt::Checked : Qt::Unchecked,
                       Qt::CheckStateRole);
    }

    int dialogos = 0;
    // Both lists grow from click to click; a test that prints or previews more than once clears
    // them in between.
    QStringList etiquetas, vistas;
};

// Row, column and copies take the whole text on focus, by Tab or by a click, so typing replaces it.
TEST_F(VentanasEtiquetas, RowColumnAndCopiesSelectTheirTextOnFocus) {
    auto w = articulos();
    QApplication::setActiveWindow(w.get());
    for (const char* nombre : {"bdCampo3", "bdCampo4", "bdCampo0"}) {
        SCOPED_TRACE(nombre);
        auto* campo = w->findChild<QLineEdit*>(nombre);
        ASSERT_NE(campo, nullptr);
        // setText may leave text selected and the field may hold the focus already. Deselecting
        // and moving the focus to the window makes sure that the selection found below comes from
        // the click.
        campo->setText("12");
        campo->deselect();
        w->setFocus();
        // The click lands near the left edge, on the text. An ordinary click puts the cursor there
        // and drops the selection, so the selection has to survive the press and the release.
        QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(2, campo->height() / 2));
        // Lets anything the focus change has queued run before the selection is read.
        QApplication::processEvents();
        EXPECT_EQ(campo->selectedText(), "12");
        // With 12 selected, typing 3 leaves 3; without the selection the digit would be added to
        // the 12.
        QTest::keyClicks(campo, "3");
        EXPECT_EQ(campo->text(), "3");
    }
}

TEST_F(VentanasEtiquetas, MasterWindowOpensOnItsRecord) {
    inserta("Clientes", {{"Codigo", 7}, {"Titular", "Siete SL"}, {"Razon Social", "Siete SL"}});
    auto w = clientes("7");
    EXPECT_EQ(w->windowTitle(), "Etiquetas de Clientes");
    EXPECT_EQ(w->etiLista->text(), "Clientes para Imprimir:");
    EXPECT_EQ(w->optTodos->text(), "Todos los Clientes");
    EXPECT_EQ(w->btnBuscar[0]->toolTip(), "Buscar Client");
    EXPECT_EQ(w->comFormato->currentText(), "10 - Etiquetas 10");
    EXPECT_TRUE(w->chkSeleccion[0]->isChecked());
    EXPECT_EQ(w->texDesde[0]->text(), "7");
    EXPECT_EQ(w->texHasta[0]->text(), "7");
    auto* m = w->lvRegistros->model();
    ASSERT_EQ(m->rowCount(), 1);
    // The code is shown padded to six digits, 7 as 000007, and the printed key has the same form.
    EXPECT_EQ(fila(m, 0), QStringList({"000007", "Siete SL"}));
    EXPECT_EQ(m->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // The application has no focus widget when no window is active, which depends on the platform
    // the tests run on; the window's own focus child is then asked instead.
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : w->focusWidget()->objectName(),
              "bdCampo3");
    // Ticking row 1 with the record pending shows nothing.
    w->chkSeleccion[1]->setChecked(true);
    EXPECT_TRUE(w->texDesde[1]->isHidden());

    // Printing at once prints that label at the sheet's start.
    w->btnImprimir->click();
    EXPECT_EQ(etiquetas, QStringList({"1:000007@1,1"}));

    // Client 9 was not inserted, yet its row is listed, with the padded code and an empty name.
    auto otro = clientes("9");
    ASSERT_EQ(otro->lvRegistros->model()->rowCount(), 1);
    EXPECT_EQ(fila(otro->lvRegistros->model(), 0), QStringList({"000009", ""}));
    // Text that is not a number counts as zero and is padded like one; a number longer than six
    // digits is kept whole, not cut.
    EXPECT_EQ(frmImprimirEtiquetas::formatea_codigo("x"), "000000");
    EXPECT_EQ(frmImprimirEtiquetas::formatea_codigo("1234567"), "1234567");
}

TEST_F(VentanasEtiquetas, BoundSearchNeedsItsRight) {
    // Takes the user's rights away before the window is built. The direct call, Shift+F4 in a
    // bound and a press on the button must then all end in the refusal.
    derechos({});
    auto w = clientes();
    w->buscar(1);
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");
    // Cleared so that the counts below start at zero: the key brings them to 1 and the mouse press
    // to 2.
    msg.limpia();
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::ShiftModifier);
    QApplication::sendEvent(w->texDesde[0], &f4);
    EXPECT_EQ(msg.textos_mostrados().size(), 1);
    // Any mouse button meets the refusal.
    QMouseEvent derecho(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton,
                        Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w->btnBuscar[2], &derecho);
    EXPECT_EQ(msg.textos_mostrados().size(), 2);
}

TEST_F(VentanasEtiquetas, LabelsWalkTheSheetFromTheStartAndBreakPagesOnlyForALabel) {
    // The codes equal the row number plus one, so ticking rows 0, 2 and 3 prints clients 1, 3 and
    // 4.
    for (qint32 c : {1, 2, 3, 4}) inserta("Clientes", {{"Codigo", c}, {"Titular", QString("C%1").arg(c)}});
    auto w = clientes();
    w->optTodos->setChecked(true);
    w->actualizar();
    auto* m = w->lvRegistros->model();
    ASSERT_EQ(m->rowCount(), 4);
    // Unticked rows do not move the place.
    marca(m, {0, 2, 3});
    // Row 8, column 3 is the last place of a sheet of three by eight. The first label fills it, so
    // the second opens page 2 at 1,1 and the third follows at 1,2.
    w->bdFila->setText("8");
    w->bdColumna->setText("3");
    w->btnImprimir->click();
    // One dialog for the run, although it covers two pages.
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(etiquetas, QStringList({"1:000001@8,3", "2:000003@1,1", "2:000004@1,2"}));

    // The last label on the last place: one page, nothing after it.
    etiquetas.clear();
    // The start fields still hold 8 and 3, so client 2 takes the last place of page 1.
    marca(m, {1});
    w->btnImprimir->click();
    EXPECT_EQ(etiquetas, QStringList({"1:000002@8,3"}));

    // Sorted by name descending, the labels follow the list.
    etiquetas.clear();
    w->bdFila->setText("1");
    w->bdColumna->setText("1");
    // The names now run C4, C3, C2, C1. The ticks are set after the sort, so rows 0 and 1 mean
    // clients 4 and 3.
    m->sort(1, Qt::DescendingOrder);
    marca(m, {0, 1});
    w->btnImprimir->click();
    EXPECT_EQ(etiquetas, QStringList({"1:000004@1,1", "1:000003@1,2"}));
}

// The key alone must refresh the list, since actualizar is not called. Both bounds are included,
// and codes compare as numbers: 5 to 10 keeps 5 and 10 out of 4, 5, 10 and 11, while compared as
// text that range would be empty.
TEST_F(VentanasEtiquetas, EnterInTheUpperBoundRefreshesTicksAllAndGoesToTheStart) {
    for (qint32 c : {4, 5, 10, 11}) inserta("Clientes", {{"Codigo", c}});
    auto w = clientes();
    w->texDesde[0]->setText("5");
    w->texHasta[0]->setText("10");
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->texHasta[0], &intro);
    auto* m = w->lvRegistros->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(fila(m, 0).value(0), "000005");
    EXPECT_EQ(fila(m, 1).value(0), "000010");
    for (int r = 0; r < 2; ++r) EXPECT_EQ(m->index(r, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(VentanasEtiquetas, ListBySearchAndRanges) {
    const struct {
        int codigo;
        const char* titular;
    } clientes_[] = {{12, "abab"}, {120, "GARCIA"}, {312, "Garcia"}, {5, "García"},
                     {6, "O'Brien"}, {7, "P"},      {8, "[x]"}};
    for (const auto& c : clientes_) inserta("Clientes", {{"Codigo", c.codigo}, {"Titular", c.titular}});
    auto w = clientes();
    // Begins-with works on the unpadded code: 12 finds 12 and 120 but not 312. The name abab holds
    // ab twice and is listed once. Without case, garcia finds GARCIA and Garcia but not the
    // accented García; with case it finds none of them.
    const struct {
        const char *campo, *texto;
        bool contiene, mayusculas;
        QStringList codigos;
    } busquedas[] = {
        {"Codigo", "12", false, false, {"000012", "000120"}},
        {"Titular", "ab", true, false, {"000012"}},
        {"Titular", "garcia", true, false, {"000120", "000312"}},
        {"Titular", "garcia", true, true, {}},
    };
    // Asks the view for its model at each call, so it reads the list as the latest refresh left
    // it.
    const auto codigos = [&] {
        QStringList l;
        for (int r = 0; r < w->lvRegistros->model()->rowCount(); ++r)
            l << w->lvRegistros->model()->index(r, 0).data().toString();
        return l;
    };
    w->optBusqueda->setChecked(true);
    for (const auto& b : busquedas) {
        w->comCampoBusqueda->setCurrentText(b.campo);
        w->texBusqueda->setText(b.texto);
        (b.contiene ? w->optBusContiene : w->optBusEmpieza)->setChecked(true);
        w->chkBusMayusculas->setChecked(b.mayusculas);
        w->actualizar();
        EXPECT_EQ(codigos(), b.codigos) << b.texto;
    }
    // Bounds are parameters: quotes and brackets are text like any other.
    w->optSeleccion->setChecked(true);
    w->chkSeleccion[0]->setChecked(true);
    w->comCampoSeleccion[0]->setCurrentText("Titular");
    // From O'Brien to P gives clients 6 and 7: client 7 is named exactly P, so the upper bound is
    // included.
    w->texDesde[0]->setText("O'Brien");
    w->texHasta[0]->setText("P");
    w->actualizar();
    EXPECT_EQ(codigos(), QStringList({"000006", "000007"}));
    // Equal bounds select a single value. In a LIKE pattern the brackets would stand for the
    // character x; here they match only the name written with them.
    w->texDesde[0]->setText("[x]");
    w->texHasta[0]->setText("[x]");
    w->actualizar();
    EXPECT_EQ(codigos(), QStringList({"000008"}));
}

TEST_F(VentanasEtiquetas, PreviewWritesTheSheetOnlyWhenALabelWasWritten) {
    inserta("Clientes", {{"Codigo", 7}, {"Titular", "Siete SL"}, {"Razon Social", "Siete SL"}});
    auto w = clientes("7");
    // The sheet is written on a worker; the preview opens on the interface afterwards.
    const auto r = mide_respuesta([&] { w->btnVer->click(); });
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    ASSERT_EQ(vistas.size(), 1);
    // An entry is the title, a bar and the path. Its start and end are checked apart because the
    // folder between them belongs to the run.
    EXPECT_TRUE(vistas[0].startsWith("Etiquetas de Clientes|"));
    EXPECT_TRUE(vistas[0].endsWith("tmp/cliente000007.htm")) << vistas[0].toStdString();
    EXPECT_TRUE(lineas("tmp/cliente000007.htm").join("\n").contains("Siete SL"));

    // Stopped as it begins: nothing is shown, and the end says so.
    vistas.clear();
    {
        // The inner block ends the life of escape before the next click, which must not be
        // stopped.
        EscapeEnEjecucion escape(w.get(), 1);
        w->btnVer->click();
    }
    EXPECT_TRUE(vistas.isEmpty());
    // The whole list of messages is compared, so this also shows that the first preview gave no
    // message.
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Proceso cancelado."});

    // A format that is gone writes nothing and shows no older sheet.
    vistas.clear();
    // The window still has format 10 chosen. The first preview left a file for the same client, so
    // an empty vistas shows that the old file is not opened in place of a new one.
    bd->Execute("DELETE FROM [Formatos Impresion Etiquetas] WHERE [Codigo] = 10");
    w->btnVer->click();
    EXPECT_TRUE(vistas.isEmpty());
}

TEST_F(VentanasEtiquetas, ArticleCountsTimesCopiesInListOrder) {
    for (const char* r : {"A1", "A2", "A3"}) inserta("Articulos", {{"Referencia", r}, {"Descripcion", QString("Art %1").arg(r)}});
    auto w = articulos();
    w->optTodos->setChecked(true);
    w->actualizar();
    auto* m = w->lvRegistros->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), "Cant.");
    EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(), "Ubic.");
    // The cast relies on the list's model being a ModeloSeleccion, as the selection windows use
    // it.
    auto* modelo = static_cast<seleccion::ModeloSeleccion*>(m);
    // fija_columna counts from the column after the first: its 3 is model column 4, the one headed
    // Cant.
    modelo->fija_columna(0, 3, "2");
    modelo->fija_columna(1, 3, "1");
    marca(m, {0, 1});
    w->bdCopias->setText("2");
    w->btnImprimir->click();
    // Counts times copies: 2 x 2 gives four labels of A1, then 1 x 2 gives two of A2. With three
    // across, the fourth A1 falls on row 2, column 1, and A2 goes on from there.
    EXPECT_EQ(etiquetas, QStringList({"1:A1@1,1", "1:A1@1,2", "1:A1@1,3", "1:A1@2,1", "1:A2@2,2",
                                      "1:A2@2,3"}));

    // The decimal sign is a comma and halves go to the even number: 1,5 and 2,5 both give 2. An
    // empty quantity is zero, while empty or zero copies count as one, so 3 with no copies gives 3
    // labels.
    const struct {
        const char *cantidad, *copias;
        int esperadas;
    } casos[] = {{"1,5", "1", 2}, {"2,5", "1", 2}, {"", "1", 0}, {"0", "3", 0},
                 {"3", "", 3},    {"3", "0", 3}};
    // Only A1 stays ticked, so the number of labels is that of its row alone.
    marca(m, {0});
    for (const auto& c : casos) {
        etiquetas.clear();
        modelo->fija_columna(0, 3, c.cantidad);
        w->bdCopias->setText(c.copias);
        w->btnImprimir->click();
        EXPECT_EQ(etiquetas.size(), c.esperadas) << c.cantidad << " x " << c.copias;
    }
}

TEST_F(VentanasEtiquetas, CopiesKeepWhatWasTypedAndAPrintBeyondTheLimitIsRefusedWithIt) {
    inserta("Articulos", {{"Referencia", "A1"}, {"Descripcion", "Uno"}});
    auto w = articulos();
    w->optTodos->setChecked(true);
    w->actualizar();
    marca(w->lvRegistros->model(), {0});
    // Typed key by key and not set, so that a limit on what the field accepts would show; all four
    // digits must stay.
    w->bdCopias->clear();
    QTest::keyClicks(w->bdCopias, "2400");
    EXPECT_EQ(w->bdCopias->text(), "2400");
    msg.limpia();
    w->btnImprimir->click();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"El número máximo de copias es 99."});
    EXPECT_TRUE(etiquetas.isEmpty());
    // The refusal comes before the printer dialog, and the typed number stays in the field so the
    // user can correct it.
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(w->bdCopias->text(), "2400");
}

TEST_F(VentanasEtiquetas, ArticleListByStockAndAdding) {
    inserta("Articulos", {{"Referencia", "A1"}, {"Descripcion", "Uno"}, {"Stock", 0.0}, {"Ubicacion", "P1"}});
    inserta("Articulos", {{"Referencia", "A2"}, {"Descripcion", "Dos"}, {"Stock", 7.5}});
    auto w = articulos();
    EXPECT_EQ(w->chkAgregar->text(), "Modo Agregar Articulos");
    w->optTodos->setChecked(true);
    w->chkStock->setChecked(true);
    w->actualizar();
    auto* m = w->lvRegistros->model();
    ASSERT_EQ(m->rowCount(), 2);
    // With counts taken from the stock, a stock of 0 still gives one label. The blanks are columns
    // without a value for this article, and the place comes last.
    EXPECT_EQ(fila(m, 0), QStringList({"A1", "Uno", "", "", "1", "P1"}));
    // A stock of 7.5 gives 7: the fraction is dropped, where rounding a half to the even number,
    // as for typed quantities, would give 8.
    EXPECT_EQ(fila(m, 1).value(4), "7");
    // In this mode a refresh adds to the list instead of replacing it, and articles already listed
    // are added again: 2 rows become 4.
    w->chkAgregar->setChecked(true);
    w->actualizar();
    EXPECT_EQ(m->rowCount(), 4);
}

TEST_F(VentanasEtiquetas, PurchaseDocumentLinesGiveTheCounts) {
    // Halves go to the even number, so 2.5 gives 2 and 3.5 gives 4; a negative line gives no
    // labels.
    const struct {
        double cantidad;
        const char* cuenta;
    } lineas_doc[] = {{2.5, "2"}, {3.5, "4"}, {-1, "0"}};
    int n = 1;
    // The body is a single expression: the comma runs the increment after the insert, so n numbers
    // the line, the article and the description alike.
    for (const auto& l : lineas_doc)
        inserta("Lineas Albaranes de Compra", {{"Numero", 2300012}, {"Linea", n}, {"Articulo", QString("A%1").arg(n)},
                                               {"Descripcion", QString("L%1").arg(n)}, {"Cantidad", l.cantidad}}),
            ++n;
    // The document's name and number are both needed. With the number alone, at the end of this
    // test, the window keeps its general title and an empty list.
    auto w = articulos({{"NombreDocumento", "Albaranes de Compra"}, {"NumeroDocumento", "2300012"}});
    EXPECT_EQ(w->windowTitle(), "Etiquetas del Albarán de Compra número 2300012");
    auto* m = w->lvRegistros->model();
    ASSERT_EQ(m->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(fila(m, r).value(4), lineas_doc[r].cuenta);
        EXPECT_EQ(m->index(r, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    }
    // The preview file is named after the first row that gives a label.
    static_cast<seleccion::ModeloSeleccion*>(m)->fija_columna(0, 3, "0");
    w->btnVer->click();
    ASSERT_EQ(vistas.size(), 1);
    // Row 0 now has a count of 0 and gives no label, so the name comes from A2 in the next row.
    EXPECT_TRUE(vistas[0].endsWith("tmp/articuloA2.htm")) << vistas[0].toStdString();

    auto solo = articulos({{"NumeroDocumento", "2300012"}});
    EXPECT_EQ(solo->windowTitle(), "Etiquetas de Articulos");
    EXPECT_EQ(solo->lvRegistros->model()->rowCount(), 0);
}

TEST_F(VentanasEtiquetas, QuantityCommandTakesSixDigitsAndRefusesText) {
    inserta("Articulos", {{"Referencia", "A1"}, {"Descripcion", "Camisa"}});
    auto w = articulos({{"CodigoRegistro", "A1"}});
    auto* m = w->lvRegistros->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(fila(m, 0).value(4), "1");
    // The command works on the current row, not on the ticked ones, so a row has to be made
    // current first.
    w->lvRegistros->setCurrentIndex(m->index(0, 0));
    // The answer is set before the key is sent, because the question is asked while the event is
    // handled.
    msg.responde_texto(QString("abc"));
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(w->lvRegistros, &f9);
    ASSERT_FALSE(msg.registro().empty());
    // The first message recorded is the question and the last is the refusal, after which the
    // count is still 1.
    EXPECT_EQ(msg.registro()[0].texto, "Introduzca Cantidad de Etiquetas: ");
    EXPECT_EQ(msg.registro()[0].titulo, "A1 - Camisa");
    EXPECT_EQ(msg.ultimo().texto, "Solo se permiten números");
    EXPECT_EQ(fila(m, 0).value(4), "1");
    // Seven digits are cut to the first six, 123456, without a refusal.
    msg.responde_texto(QString("1234567"));
    w->cambiar_cantidad();
    EXPECT_EQ(fila(m, 0).value(4), "123456");
    // No answer at all leaves the count as it was.
    msg.responde_texto(std::nullopt);
    w->cambiar_cantidad();
    EXPECT_EQ(fila(m, 0).value(4), "123456");
}

TEST_F(VentanasEtiquetas, BusinessNameItemPrintsTheNameOfEmployeesAndAgents) {
    for (const char* tabla : {"Empleados", "Representantes"}) {
        // Format 30 is written again for the second table, so the items and the format of the
        // first pass are removed before.
        bd->Execute("DELETE FROM [Campos Impresion Etiquetas] WHERE [Codigo] = 30");
        bd->Execute("DELETE FROM [Formatos Impresion Etiquetas] WHERE [Codigo] = 30");
        formato_etiqueta(30, tabla);
        // The item asks for Razon Social, but the row inserted below fills only Nombre; the
        // printed text has to come from there.
        item(30, 1, "Razon Social", 0, 0);
        inserta(tabla, {{"Codigo", 3}, {"Nombre", QString("Ana %1").arg(tabla)}});
        LienzoGrabacion l;
        // Calls the drawing function directly on a canvas of its own, past the recorder set in
        // SetUp, so the texts really drawn can be searched.
        EXPECT_TRUE(impresion::imprime_etiqueta(l, 30, "000003", 1, 1, false));
        EXPECT_NE(l.busca(QString("Ana %1").arg(tabla)), nullptr) << tabla;
    }
}

}  // namespace
}  // namespace tarnex::pruebas

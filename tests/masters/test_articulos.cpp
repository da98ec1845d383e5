/*
 * Exercises the article window and the price functions behind it on a test company database:
 * numbering, saving, deleting, duplicating, rights, prices, pictures, keys and lists. A test
 * usually inserts its rows, opens the window, acts through keys or direct calls, and compares
 * fields, messages, rows and log lines. Setting a field's text doesn't run its exit rules, so
 * tests call `sale_campo` where a user would leave the field. Replies to questions are queued
 * before the command that asks them. A small fake dialog takes the place of the search window and
 * talks to it through Qt properties.
 */
#include "PruebaArticulos.h"
#include "ListaPrueba.h"

#include "BaseDatosPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/ControlesDatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "masters/articles/LogicaArticulos.h"
#include "masters/articles/frmArticulos.h"
#include "schema/PlantillaEmpresa.h"
#include "ui/controls/ModeloListaPaginada.h"
#include "ui/dialogs/Anotaciones.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, so it must stand in the global namespace,
// where QString lives. Without it a failed comparison wouldn't print the string as plain text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tarnex::pruebas {
namespace {

using Articulos = PruebaArticulos;

// Gives null when no check box has that object name. The callers use the result at once, so the
// name must match exactly.
QCheckBox* casilla(frmArticulos& v, const char* nombre) {
    return v.findChild<QCheckBox*>(QString::fromLatin1(nombre));
}

TEST_F(Articulos, NewArticleIsProposedRefusedWithoutDescriptionThenCreatedAndChangedWithLogLines) {
    frmArticulos& v = abre_articulos();
    // With an empty table there is no article to edit, so the description stays closed until F2
    // starts one.
    EXPECT_FALSE(v.campo(1)->isEnabled());

    pulsa(Qt::Key_F2);
    ASSERT_TRUE(v.creando());
    EXPECT_EQ(v.campo(0)->text(), "00001");
    EXPECT_EQ(v.tipo_articulo()->currentText(), "Material");
    EXPECT_EQ(v.campo(3)->text(), "1");
    EXPECT_EQ(v.nombre(3)->text(), "General");
    EXPECT_TRUE(casilla(v, "chkNoAvisar")->isChecked());
    EXPECT_FALSE(casilla(v, "chkNoActualizar")->isChecked());
    EXPECT_EQ(v.campo(32)->text(), "0");
    EXPECT_EQ(v.campo(33)->text(), "15-06-2026");

    // The description is missing, so the save stops with a message, the creation goes on and
    // nothing reaches the log.
    pulsa(Qt::Key_F9);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Descripción:. Campo a rellenar obligatorio."}));
    EXPECT_TRUE(v.creando());
    EXPECT_TRUE(log().isEmpty());

    v.campo(1)->setText("Tornillo");
    v.campo(15)->setText("10");
    pulsa(Qt::Key_F9);
    EXPECT_FALSE(v.creando());
    // One line for two presses of F9: the refused save left none.
    ASSERT_EQ(log().size(), 1);
    EXPECT_TRUE(log().last().endsWith("CREACION articulo  cod. 00001")) << log().last().toStdString();
    EXPECT_EQ(valor("SELECT [Tipo Impuesto] FROM Articulos WHERE Referencia = '00001'").toInt(), 1);
    EXPECT_EQ(valor("SELECT [No Avisar Stock] FROM Articulos").toBool(), true);
    // 10,00 without tax at the template's General type (21 %).
    EXPECT_EQ(v.campo(60)->text(), "12,10");

    v.campo(1)->setText("Tornillo largo");
    EXPECT_TRUE(v.modificado());
    // While a change to a stored article is pending its reference is locked, so the save can't
    // land on another one.
    EXPECT_FALSE(v.campo(0)->isEnabled());
    // Ctrl+G saves just as F9 does.
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v.modificado());
    EXPECT_TRUE(log().last().endsWith("MODIFICACION articulo  cod. 00001"));
    EXPECT_EQ(valor("SELECT Descripcion FROM Articulos").toString(), "Tornillo largo");
}

TEST_F(Articulos, ATakenReferenceProposesTheNextAndABarCodeIsToldButStored) {
    inserta_articulo("00041", "Tuerca");
    // B77 is a bar code of article 00041, not a reference. The second half of the test depends on
    // that difference.
    base_datos_empresa().Execute("INSERT INTO [Articulos por Codigos de Barras] (Articulo, Linea, "
                                 "[Codigo Barras]) VALUES ('00041', 1, 'B77')");
    frmArticulos& v = abre_articulos();
    v.anadir();
    // The highest reference plus one, with the width kept: 00041 gives 00042.
    EXPECT_EQ(v.campo(0)->text(), "00042");
    v.campo(0)->setText("00041");
    v.campo(1)->setText("Otra");
    v.guardar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Este código ya existe."}));
    // After the refusal the next free number is put in the field, this time without leading zeros,
    // and the creation continues.
    EXPECT_EQ(v.campo(0)->text(), "42");
    EXPECT_TRUE(v.creando());

    msg.limpia();
    // This clashes with a bar code and with no reference. The user is told, but the article is
    // stored all the same.
    v.campo(0)->setText("B77");
    v.guardar();
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"El artículo con referencia 00041\nya contiene el Código de Barras B77"}));
    EXPECT_EQ(valor("SELECT Descripcion FROM Articulos WHERE Referencia = 'B77'").toString(), "Otra");
}

// A stand-in search dialog that confirms the reference it is told.
class BuscarFalso : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Tabla MEMBER Tabla)
    Q_PROPERTY(QString Campo1 MEMBER Campo1)
    Q_PROPERTY(QString Campo2 MEMBER Campo2)
    Q_PROPERTY(QString CampoBusqueda MEMBER CampoBusqueda)
    Q_PROPERTY(bool Actualiza MEMBER Actualiza)
    Q_PROPERTY(bool Eleccion MEMBER Eleccion)
    Q_PROPERTY(QString Resultado1 MEMBER Resultado1)
public:
    // Static, because the window builds the dialog through the registry and the test never holds
    // the instance. The test fills `elegido` before the search and reads `tabla_pedida` after it.
    static inline QString elegido;
    static inline QString tabla_pedida;
    // Reached through the property names declared above: the caller fills in the request before
    // showing the dialog and reads `Resultado1` afterwards.
    QString Tabla, Campo1, Campo2, CampoBusqueda, Resultado1;
    // `Actualiza` starts as true so that a 0 at the end of `tabla_pedida` proves that the caller
    // switched it off.
    bool Actualiza = true, Eleccion = false;

protected:
    void showEvent(QShowEvent*) override {
        tabla_pedida = Tabla + "|" + Campo1 + "|" + Campo2 + "|" + (Actualiza ? "1" : "0");
        // These two stand for the user's choice: one says that something was chosen, the other
        // what.
        Eleccion = true;
        Resultado1 = elegido;
        // Queued, so the close runs after the show event has been handled and not in the middle of
        // it.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
};

TEST_F(Articulos, F3FindsAnArticleThroughTheSearchDialog) {
    inserta_articulo("A1", "Uno");
    inserta_articulo("B2", "Dos");
    inserta_articulo("C3", "Tres");
    // Must be registered before F3, since the window finds the dialog by this name.
    registra_ventana("frmBuscar", [] { return new BuscarFalso; });
    // Given in lower case on purpose: the article found is B2.
    BuscarFalso::elegido = "b2";
    frmArticulos& v = abre_articulos();
    EXPECT_EQ(v.campo(0)->text(), "C3");
    pulsa(Qt::Key_F3);
    EXPECT_EQ(BuscarFalso::tabla_pedida, "Articulos|Referencia|Descripcion|0");
    EXPECT_EQ(v.campo(0)->text(), "B2");
    EXPECT_EQ(v.campo(1)->text(), "Dos");
}

TEST_F(Articulos, SalePricesFollowTariffsDiscountsTaxAndMargins) {
    inserta_articulo("P", "Precios");
    frmArticulos& v = abre_articulos();
    // Each case sets texts, leaves some fields in order and reads one. With 21 % tax, 100 less 10
    // % is 90, and 108,90 with tax; less 0,4 % it is 99,6, shown as 120,52. Backwards, 60,5 / 1,21
    // is 50. On a cost of 60, a margin of 25 gives 60 x 1,25 = 75 as a markup and 60 / 0,75 = 80
    // as a commercial margin.
    struct Caso {
        const char* nombre;
        std::vector<std::pair<int, QString>> escribe;
        // The order matters: leaving 80 and then 15 gives 121,00, because leaving the price drops
        // a discount as small as 0,4, while leaving 80 alone keeps it.
        std::vector<int> sale;
        int campo;
        QString esperado;
        QString margen_comercial = "No";
        QString tarifa;
    } casos[] = {
        {"pvp with discount", {{15, "100"}, {80, "10"}}, {15}, 60, "108,90"},
        {"discount box left", {{15, "100"}, {80, "0,4"}}, {80}, 60, "120,52"},
        {"price left after a small discount", {{15, "100"}, {80, "0,4"}}, {80, 15}, 60, "121,00"},
        {"purchase with tax", {{37, "50"}}, {37}, 69, "60,50"},
        {"purchase from tax", {{37, "1"}, {69, "60,5"}}, {69}, 37, "50"},
        {"price from tax", {{15, "1"}, {80, ""}, {60, "121"}}, {60}, 15, "100"},
        {"markup", {{37, "60"}, {39, "25"}}, {}, 16, "75", "No", "PVP 2"},
        {"commercial", {{37, "60"}, {39, "25"}}, {}, 16, "80", "Si", "PVP 2"},
        {"commercial 33", {{37, "10"}, {40, "33"}}, {}, 17, "14,93", "Si", "PVP 3"},
        {"big price regrouped", {{18, "1500"}}, {18}, 18, "1.500"},
        {"empty price", {{17, ""}}, {17}, 62, "0,00"},
    };
    // The cases share one window, so a case starts from the fields the earlier ones left. That is
    // why "price from tax" empties field 80 before it begins.
    for (const Caso& c : casos) {
        for (const auto& [i, t] : c.escribe) v.campo(i)->setText(t);
        for (int i : c.sale) v.sale_campo(i);
        // A tariff marks the margin cases. The setting is saved before `ajusta_precio`, which
        // works by it, and the combo chooses the price to write: PVP 2 goes to field 16, PVP 3 to
        // field 17.
        if (!c.tarifa.isEmpty()) {
            SaveSetting("Opciones", "UsarMargenComercial", c.margen_comercial);
            v.findChild<QComboBox*>("comPVP")->setCurrentText(c.tarifa);
            v.ajusta_precio();
        }
        EXPECT_EQ(v.campo(c.campo)->text(), c.esperado) << c.nombre;
    }
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());

    // A commercial margin of 100 has no price.
    v.campo(16)->setText("5");
    // The commercial mode is still on from the last margin case. The price would be the cost
    // divided by 1 - 100/100, which is zero, so the window refuses and leaves the 5 as it was.
    v.campo(39)->setText("100");
    v.findChild<QComboBox*>("comPVP")->setCurrentText("PVP 2");
    v.ajusta_precio();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"El margen comercial debe ser menor que 100."}));
    EXPECT_EQ(v.campo(16)->text(), "5");

    // The reverse of a discounted tariff left untouched changes no price; typed, it takes the
    // discount off too.
    v.campo(15)->setText("12,345");
    v.campo(80)->setText("10");
    // Gives 12,345 x 0,9 x 1,21 = 13,44 once rounded. Working back from 13,44 would yield about
    // 12,342, so leaving field 60 untouched must not recompute the price.
    v.sale_campo(15);
    v.sale_campo(60);
    EXPECT_EQ(v.campo(15)->text(), "12,345");
    v.campo(60)->setText("108,9");
    // Now the value was typed: 108,9 / 1,21 is 90, and 90 / 0,9 is 100.
    v.sale_campo(60);
    EXPECT_EQ(v.campo(15)->text(), "100");

    // Picking another tax type recomputes every price with tax, discounts included.
    QComboBox* tipo = v.tipo_impuesto();
    tipo->setCurrentIndex(1);
    // setCurrentIndex() doesn't emit activated(), the signal of a user's choice, so it is emitted
    // by hand.
    emit tipo->activated(1);
    EXPECT_EQ(v.campo(3)->text(), "2");
    // The discounted 90 with the reduced type's 10 % makes 99.
    EXPECT_EQ(v.campo(60)->text(), "99,00");
    EXPECT_EQ(v.nombre(3)->text(), "Reducido");
}

TEST_F(Articulos, PriceRulesAreTheSameFunctionsEverywhere) {
    // `precio` is empty where no price exists: a commercial margin of 100 or more would divide by
    // zero or give a negative price. A plain markup has no such limit, and a cost of 0 gives 0.
    struct {
        double coste, margen;
        bool comercial;
        std::optional<double> precio;
    } margenes[] = {{60, 25, false, 75}, {60, 25, true, 80}, {10, 33, true, 14.92537}, {12, 0, false, 12},
                    {10, 100, true, std::nullopt}, {10, 150, true, std::nullopt}, {0, 50, false, 0}};
    for (const auto& m : margenes) {
        const auto p = precio_por_margen(m.coste, m.margen, m.comercial);
        ASSERT_EQ(p.has_value(), m.precio.has_value()) << m.coste << " " << m.margen;
        // The expected 10 / 0,67 is written with five decimals, so an exact comparison would fail.
        if (p) EXPECT_NEAR(*p, *m.precio, 1e-4);
    }
    // A tax of -100 % would mean dividing by zero, so there is no result.
    EXPECT_FALSE(precio_sin_impuesto(10, -100).has_value());
    EXPECT_DOUBLE_EQ(*precio_sin_impuesto(60.5, 21), 50);
    EXPECT_DOUBLE_EQ(precio_con_impuesto(precio_neto(100, 10), 21), 108.9);
    // The discount must be above 0,5 to count when a price is left: 0,5 itself doesn't, 0,6 does,
    // and text that is no number counts as none. This is the rule behind the 0,4 cases of the
    // price test.
    for (auto [texto, aplica] : std::vector<std::pair<QString, bool>>{
             {"", false}, {"0", false}, {"0,4", false}, {"0,5", false}, {"0,6", true}, {"12,5", true}, {"x", false}})
        EXPECT_EQ(descuento_al_salir_precio(texto), aplica) << texto.toStdString();
    // Plain text has a decimal comma but no grouping, unlike the 1.500 a field shows after it is
    // left.
    EXPECT_EQ(texto_plano(1500), "1500");
    EXPECT_EQ(texto_plano(12.345), "12,345");
    // Characters with a meaning in paths become underscores and dots stay, so "../x" names a file
    // inside the pictures folder and not one above it.
    EXPECT_EQ(nombre_imagen_articulo("../x"), ".._x");
    EXPECT_EQ(nombre_imagen_articulo("A:B*C"), "A_B_C");
}

TEST_F(Articulos, DeleteAsksAboutCompositionsRefusesDocumentLinesAndTakesItsRowsAlong) {
    for (const char* r : {"A1", "K1", "K2", "C1", "C2", "C3", "D1"}) inserta_articulo(r, QString(r) + " desc");
    BaseDatos& bd = base_datos_empresa();
    // Adds one unit of `componente` to `compuesto`. C1 ends up in A1, K1 and K2, while A1 is both
    // a compound of three articles and a component of K1.
    auto compone = [&](const char* compuesto, int linea, const char* componente) {
        bd.Execute("INSERT INTO [Articulos Compuestos] (Articulo, Linea, Referencia, Cantidad) VALUES (?, ?, ?, 1)",
                   {compuesto, linea, componente});
    };
    compone("A1", 1, "C1");
    compone("A1", 2, "C2");
    compone("A1", 3, "C3");
    compone("K1", 1, "C1");
    compone("K2", 1, "C1");
    compone("K1", 2, "A1");
    // A sales invoice line is what makes D1 impossible to delete.
    bd.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo) VALUES (1, 1, 'D1')");
    // The price and the note hang from A1, to see whether they go with it.
    bd.Execute("INSERT INTO [Precios Venta] (Articulo, Cliente, Precio) VALUES ('A1', 1, 5)");
    escribe_anotaciones(bd, "Articulos", "A1", {{"01-01-2026", "Nota"}});
    frmArticulos& v = abre_articulos();

    ASSERT_TRUE(v.registro().busca("D1"));
    // `busca` moves the record and this call brings it to the screen, so both come before a
    // command on that article.
    v.muestra_registro();
    v.eliminar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Imposible eliminar el articulo con líneas de documentos."}));

    msg.limpia();
    ASSERT_TRUE(v.registro().busca("C1"));
    v.muestra_registro();
    msg.responde(Respuesta::Si);
    // Deleting C1 asks twice, first the plain confirmation and then the one listing its compounds.
    // The No to the second has to keep the article.
    msg.responde(Respuesta::No);
    v.eliminar();
    ASSERT_EQ(msg.textos_mostrados().size(), 2);
    EXPECT_EQ(msg.textos_mostrados().at(1),
              "Este artículo forma parte en la composición de los siguientes artículos compuestos:\r"
              "A1 - A1 desc\rK1 - K1 desc\rK2 - K2 desc\r\r¿Realmente confirma la eliminación de este artículo?\r");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Articulos WHERE Referencia = 'C1'").toInt(), 1);

    msg.limpia();
    ASSERT_TRUE(v.registro().busca("A1"));
    v.muestra_registro();
    // A1 needs three answers: the confirmation, the warning that K1 contains it, and the one about
    // its own three components.
    for (int i = 0; i < 3; ++i) msg.responde(Respuesta::Si);
    v.eliminar();
    ASSERT_EQ(msg.textos_mostrados().size(), 3);
    EXPECT_EQ(msg.textos_mostrados().at(0), "Confirma la eliminación del articulo \nA1 - A1 desc");
    EXPECT_EQ(msg.textos_mostrados().at(2),
              "Este artículo es compuesto y lo forman 3 artículo(s) componente(s)\r"
              "¿Realmente confirma la eliminación de este artículo?\r");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Articulos WHERE Referencia = 'A1'").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Articulos Compuestos] WHERE Articulo = 'A1'").toInt(), 0);
    // The rows that describe A1's own composition go with it. K1's line naming A1 as a component
    // stays.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Articulos Compuestos] WHERE Referencia = 'A1'").toInt(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Anotaciones").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Precios Venta]").toInt(), 0);
    EXPECT_TRUE(log().last().endsWith("ELIMINACION articulo  A1")) << log().last().toStdString();
}

TEST_F(Articulos, DuplicateCutsTheAnswerRefusesATakenReferenceAndCopiesTheComposition) {
    inserta_articulo("A1", "Kit", 30);
    base_datos_empresa().Execute("UPDATE Articulos SET Compuesto = 1");
    base_datos_empresa().Execute("INSERT INTO [Articulos Compuestos] (Articulo, Linea, Referencia, Cantidad, "
                                 "Precio, Descuento) VALUES ('A1', 1, 'X', 2, 3, 15)");
    frmArticulos& v = abre_articulos();
    // Queues the reply to the prompt for the new reference. A1 is taken, so nothing is copied.
    msg.responde_texto("A1");
    v.duplicar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Ya existe un articulo con ese código."}));

    msg.limpia();
    // An edit not yet saved: it must reach the copy, while the stored A1 keeps "Kit".
    v.campo(1)->setText("Kit cambiado");
    msg.responde_texto("A2");
    v.duplicar();
    const auto& pregunta = msg.registro().front();
    EXPECT_EQ(pregunta.texto, "Introduzca la referencia del nuevo articulo ");
    EXPECT_EQ(valor("SELECT Descripcion FROM Articulos WHERE Referencia = 'A2'").toString(), "Kit cambiado");
    EXPECT_EQ(valor("SELECT Descripcion FROM Articulos WHERE Referencia = 'A1'").toString(), "Kit");
    // The composition lines are copied with their values, here the discount of 15.
    EXPECT_EQ(valor("SELECT Descuento FROM [Articulos Compuestos] WHERE Articulo = 'A2'").toDouble(), 15);
    EXPECT_TRUE(log().last().endsWith("DUPLICADO articulo  A2"));
    // After duplicating, the window shows the copy.
    EXPECT_EQ(v.campo(0)->text(), "A2");

    msg.limpia();
    // These 31 characters are cut to the first 25, and the article is stored under the shortened
    // reference.
    msg.responde_texto("B123456789012345678901234567890");
    v.duplicar();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Articulos WHERE Referencia = 'B123456789012345678901234'").toInt(), 1);
}

TEST_F(Articulos, CommandsWithoutTheirRightChangeNothing) {
    inserta_articulo("A1", "Uno");
    frmArticulos& v = abre_articulos();
    const QString refusal = "El usuario actual PEPE no tiene acceso a esta opción.";
    struct {
        const char* falta;
        // The replies are queued inside the command so that, if the right weren't checked, the
        // duplicate or the deletion would go through and the table checks would catch it.
        std::function<void()> orden;
    } casos[] = {
        {"C42", [&] { v.anadir(); }},
        {"C42", [&] { msg.responde_texto("A9"); v.duplicar(); }},
        {"C43", [&] { v.campo(1)->setText("Cambio"); v.guardar(); }},
        {"C44", [&] { msg.responde(Respuesta::Si); v.eliminar(); }},
    };
    for (auto& c : casos) {
        QStringList d = derechos_usuario();
        // The other rights stay, so the refusal can come from the missing one alone.
        d.removeAll(c.falta);
        derechos(d);
        msg.limpia();
        c.orden();
        EXPECT_EQ(msg.textos_mostrados(), QStringList{refusal}) << c.falta;
        EXPECT_EQ(valor("SELECT COUNT(*) FROM Articulos").toInt(), 1) << c.falta;
        EXPECT_EQ(valor("SELECT Descripcion FROM Articulos").toString(), "Uno") << c.falta;
        // Drops the unsaved description of the C43 case, which would otherwise follow into the
        // next one.
        v.cancelar();
    }
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(Articulos, RequestsHandedOverAreActedOnOnce) {
    inserta_articulo("B7", "Propio");
    // Quick creation.
    frmArticulos& v = abre_articulos("AltaRapida", "A-100");
    // The handed-over reference opens the window already in creation. The focus goes to the
    // description, as the code is known.
    EXPECT_TRUE(v.creando());
    EXPECT_EQ(v.campo(0)->text(), "A-100");
    EXPECT_EQ(QApplication::focusWidget(), v.campo(1));
    for (int t = 2; t < 10; ++t) EXPECT_FALSE(v.pestanas()->isTabEnabled(t)) << t;
    v.campo(1)->setText("Rapido");
    // A second activation must not start the creation again, which would wipe the description just
    // typed.
    v.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(v.campo(1)->text(), "Rapido");
    v.guardar();
    // A quick creation ends with its save, and the window closes.
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(valor("SELECT Descripcion FROM Articulos WHERE Referencia = 'A-100'").toString(), "Rapido");

    // An article that is not there is told once.
    msg.limpia();
    frmArticulos& w = abre_articulos("CodigoBusqueda", "X1");
    // Activated once more, to see that the missing article isn't reported a second time.
    w.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"No se encontró el articulo  con código X1"}));

    // Another company's article, read-only.
    const QString otra = ruta("02.MDB");
    QFile::copy(ruta("01.MDB"), otra);
    {
        // The other company gets the same reference with another description, so the text on
        // screen shows which database was read. The block ends before the window opens that file.
        auto bd = BaseDatos::abre(otra);
        bd->Execute("DELETE FROM Articulos");
        bd->Execute("INSERT INTO Articulos (Referencia, Descripcion, [Tipo Impuesto]) VALUES ('B7', 'Ajeno', 1)");
    }
    msg.limpia();
    frmArticulos& r = abre_articulos("CodigoBusqueda", "B7", "FicheroMDB", "02.MDB");
    r.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(r.windowTitle(), "Artículos. [SOLO LECTURA. FICHERO 02.MDB]");
    EXPECT_EQ(r.campo(1)->text(), "Ajeno");
    EXPECT_FALSE(r.campo(1)->isEnabled());
    for (int t = 2; t <= 8; ++t) EXPECT_FALSE(r.pestanas()->isTabEnabled(t));
    // Text is forced into the closed field and replies are queued, so that save, create, delete
    // and duplicate have all they need. None of them may change either database.
    r.campo(1)->setText("Tocado");
    pulsa(Qt::Key_F9);
    pulsa(Qt::Key_F2);
    msg.responde(Respuesta::Si);
    pulsa(Qt::Key_F7);
    msg.responde_texto("NUEVO");
    r.duplicar();
    // B7 and the quickly created A-100.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Articulos").toInt(), 2);
    EXPECT_EQ(valor("SELECT Descripcion FROM Articulos WHERE Referencia = 'B7'").toString(), "Propio");
    auto bd = BaseDatos::abre(otra, true);
    EXPECT_EQ(bd->valor_consulta("SELECT Descripcion FROM Articulos").toString(), "Ajeno");
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM Articulos").toInt(), 1);
    EXPECT_TRUE(log().size() == 1);  // only the quick creation
}

TEST_F(Articulos, FieldExitsNormaliseDatesNumbersAndTheArticleType) {
    inserta_articulo("A1", "Uno", 0, 5);
    frmArticulos& v = abre_articulos();
    // Eight digits typed without separators are split into day, month and year on leaving the
    // field.
    v.campo(33)->setText("01022024");
    v.sale_campo(33);
    EXPECT_EQ(v.campo(33)->text(), "01-02-2024");
    v.campo(34)->setText("32012024");
    v.sale_campo(34);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Fecha incorrecta."}));
    // There is no day 32. The user is told, and the text stays as typed so that it can be
    // corrected.
    EXPECT_EQ(v.campo(34)->text(), "32012024");

    v.campo(29)->setText("1500");
    v.sale_campo(29);
    EXPECT_EQ(v.campo(29)->text(), "1.500");
    v.campo(8)->setText("");
    v.sale_campo(8);
    // An empty number stays empty and isn't turned into 0.
    EXPECT_EQ(v.campo(8)->text(), "");
    v.campo(26)->setText("9");
    v.sale_campo(26);
    // A code without a row in its table isn't refused; the label beside it says that it doesn't
    // exist.
    EXPECT_EQ(v.nombre(26)->text(), " ¡¡ NO EXISTE !! ");

    v.campo(55)->setText("3");
    v.tipo_articulo()->setCurrentText("Mano de Obra");
    EXPECT_EQ(v.campo(28)->text(), "Horas");
    // Labour closes and empties fields 7 to 11, stock in field 8 among them, and ticks and locks
    // the check box. Field 55 lies outside that group and keeps its 3.
    for (int i = 7; i <= 11; ++i) {
        EXPECT_FALSE(v.campo(i)->isEnabled()) << i;
        EXPECT_TRUE(v.campo(i)->text().isEmpty()) << i;
    }
    EXPECT_TRUE(casilla(v, "chkNoActualizar")->isChecked());
    EXPECT_FALSE(casilla(v, "chkNoActualizar")->isEnabled());
    EXPECT_EQ(v.campo(55)->text(), "3");
    v.tipo_articulo()->setCurrentText("Material");
    EXPECT_TRUE(v.campo(8)->isEnabled());
    // Back to Material the fields open again, and the "Horas" that the other type had filled in is
    // taken out.
    EXPECT_EQ(v.campo(28)->text(), "");
}

TEST_F(Articulos, APictureIsStoredAsAJpegNamedAfterTheReferenceInsideThePicturesFolder) {
    estado().DescripcionEmpresa = "EMPRESA";
    inserta_articulo("A1", "Uno");
    inserta_articulo("../x", "Raro");
    QImage png(300, 200, QImage::Format_RGB32);
    png.fill(Qt::red);
    const QString origen = ruta("foto.png");
    ASSERT_TRUE(png.save(origen));
    frmArticulos& v = abre_articulos();
    // The second reference contains a path, to check that its picture still lands in the same
    // folder.
    for (const char* ref : {"A1", "../x"}) {
        ASSERT_TRUE(v.registro().busca(ref));
        v.muestra_registro();
        v.campo(25)->setText(origen);
        v.sale_campo(25);
        v.guardar();
        EXPECT_FALSE(v.modificado()) << ref;
    }
    const QImage jpg(ruta("EMPRESAARTICULOS/A1.jpg"));
    // The stored picture is 800 x 800 although the source was 300 x 200.
    EXPECT_EQ(jpg.size(), QSize(800, 800));
    // The database holds a path relative to the data folder and written with a backslash, while
    // the file is looked up with a slash.
    EXPECT_EQ(valor("SELECT [Archivo Imagen] FROM Articulos WHERE Referencia = 'A1'").toString(),
              "EMPRESAARTICULOS\\A1.jpg");
    EXPECT_TRUE(QFile::exists(ruta("EMPRESAARTICULOS/.._x.jpg")));
    // This is where "../x" would have led if it had been used as a path.
    EXPECT_FALSE(QFile::exists(ruta("x.jpg")));
    ASSERT_TRUE(v.registro().busca("A1"));
    v.muestra_registro();
    // Shown again from the stored path, so the relative name has to be resolved when the article
    // is loaded.
    EXPECT_FALSE(v.imagen()->pixmap().isNull());
}

TEST_F(Articulos, APictureThatCannotBeWrittenIsToldAndTheRestOfTheArticleIsStored) {
    estado().DescripcionEmpresa = "EMPRESA";
    inserta_articulo("A1", "Uno");
    // An earlier picture path, to see that a failed copy doesn't overwrite it.
    base_datos_empresa().Execute("UPDATE Articulos SET [Archivo Imagen] = 'viejo.jpg'");
    QImage png(40, 30, QImage::Format_RGB32);
    png.fill(Qt::blue);
    const QString origen = ruta("foto.png");
    ASSERT_TRUE(png.save(origen));
    // A folder where the picture's file should go: no file can be written there.
    ASSERT_TRUE(QDir().mkpath(ruta("EMPRESAARTICULOS/A1.jpg")));
    frmArticulos& v = abre_articulos();
    v.campo(25)->setText(origen);
    v.sale_campo(25);
    v.campo(1)->setText("Otro");
    v.guardar();
    // One message for the picture, and the save goes on: the new description is stored, the record
    // no longer counts as changed and the old picture path remains.
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados().first().startsWith("Se ha producido el error nº 75."))
        << msg.textos_mostrados().first().toStdString();
    EXPECT_FALSE(v.modificado());
    EXPECT_EQ(valor("SELECT Descripcion FROM Articulos").toString(), "Otro");
    EXPECT_EQ(valor("SELECT [Archivo Imagen] FROM Articulos").toString(), "viejo.jpg");
}

TEST_F(Articulos, AHandedOverSearchThatFailsIsTold) {
    inserta_articulo("A1", "Uno");
    // Built by hand because the table has to disappear between construction and show().
    art = std::make_unique<frmArticulos>();
    art->setProperty("CodigoBusqueda", "A1");
    // The table goes away under the open window: its seek fails.
    base_datos_empresa().Execute("ALTER TABLE Articulos RENAME TO Retirados");
    art->show();
    art->activateWindow();
    QApplication::processEvents();
    QApplication::processEvents();
    // The failed search must reach the user as one message, neither silently lost nor repeated by
    // the second round of events.
    ASSERT_EQ(msg.textos_mostrados().size(), 1) << msg.textos_mostrados().join('|').toStdString();
    EXPECT_TRUE(msg.textos_mostrados().first().startsWith("Se ha producido el error nº "));
}

TEST_F(Articulos, StockMovedMeanwhileSurvivesTheSaveOfAnotherField) {
    inserta_articulo("A1", "Uno", 10, 5);
    frmArticulos& v = abre_articulos();
    // Changes the row behind the open window, which still shows the stock of 5 it read.
    base_datos_empresa().Execute("UPDATE Articulos SET Stock = 2, [Ultimo Precio Compra] = 7");
    v.campo(1)->setText("Uno nuevo");
    v.guardar();
    // Saving a new description must not write the old 5 back over the 2.
    EXPECT_EQ(valor("SELECT Stock FROM Articulos").toDouble(), 2);
    EXPECT_EQ(valor("SELECT [Ultimo Precio Compra] FROM Articulos").toDouble(), 7);
    EXPECT_EQ(valor("SELECT Descripcion FROM Articulos").toString(), "Uno nuevo");

    // A stock typed by the user is a real change and does get stored.
    v.campo(8)->setText("9");
    v.guardar();
    EXPECT_EQ(valor("SELECT Stock FROM Articulos").toDouble(), 9);
}

TEST_F(Articulos, ASaveTheDatabaseRefusesShowsTheErrorLogsNothingAndKeepsTheEdits) {
    inserta_articulo("A1", "Uno");
    // Makes SQLite refuse an UPDATE of the table, so the save fails after the window's own checks
    // have passed.
    base_datos_empresa().Execute("CREATE TRIGGER no_cambia BEFORE UPDATE ON Articulos "
                                 "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    frmArticulos& v = abre_articulos();
    v.campo(1)->setText("Otro");
    v.guardar();
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados().first().startsWith("Se ha producido el error nº "));
    EXPECT_TRUE(v.modificado());
    EXPECT_EQ(v.campo(1)->text(), "Otro");
    EXPECT_TRUE(log().isEmpty());

    // The save question answers Cancel when its Yes stored nothing.
    msg.limpia();
    msg.responde(Respuesta::Si);
    // True tells the caller to stay where it is. Without it a move to another article would follow
    // the failed save and lose the edits.
    EXPECT_TRUE(v.pregunta_guardar());
    EXPECT_TRUE(v.modificado());
}

TEST_F(Articulos, KeysMatchTheirShiftStateExactly) {
    inserta_articulo("A1", "Uno");
    inserta_articulo("A2", "Dos");
    frmArticulos& v = abre_articulos();
    // The rows run in sequence on one window, so each starts from the article the one before left.
    // The window opens on A2, the last. A key with an extra modifier does nothing: Shift+F9 and
    // Alt+F2 leave A1 as it was. Ctrl+D starts a new article with an empty reference, and F10
    // cancels it and returns to A1.
    struct {
        int tecla;
        Qt::KeyboardModifiers m;
        QString referencia;
        bool creando;
    } casos[] = {
        {Qt::Key_PageUp, Qt::NoModifier, "A1", false},
        {Qt::Key_PageDown, Qt::ShiftModifier, "A1", false},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, "A2", false},
        {Qt::Key_Left, Qt::ControlModifier, "A1", false},
        {Qt::Key_F9, Qt::ShiftModifier, "A1", false},
        {Qt::Key_F2, Qt::AltModifier, "A1", false},
        {Qt::Key_D, Qt::ControlModifier, "", true},  // the last reference is no number
        {Qt::Key_F10, Qt::NoModifier, "A1", false},
    };
    for (const auto& c : casos) {
        pulsa(c.tecla, c.m);
        EXPECT_EQ(v.campo(0)->text(), c.referencia) << c.tecla;
        EXPECT_EQ(v.creando(), c.creando) << c.tecla;
    }

    // F12 fills the list once and shows the row of the article; F11 goes back.
    pulsa(Qt::Key_F12);
    EXPECT_TRUE(v.lista_cargada());
    EXPECT_EQ(v.pestanas_lista()->currentIndex(), 1);
    ASSERT_EQ(v.lista()->model()->rowCount(), 2);
    EXPECT_EQ(fila_de(v.lista(), fila_actual(v.lista())).value(0), "A1");
    pulsa(Qt::Key_F11);
    EXPECT_EQ(v.pestanas_lista()->currentIndex(), 0);
    pulsa(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "bdBusqueda");
}

TEST_F(Articulos, TheListShowsEveryArticleAndFollowsSavesWithoutTouchingThePendingChange) {
    base_datos_empresa().Execute("INSERT INTO Familias (Codigo, Nombre) VALUES (3, 'Tornilleria')");
    inserta_articulo("A1", "Uno", 12.5, 4);
    // There is no WHERE, so this has to run before A2 is inserted; it then touches A1 alone.
    base_datos_empresa().Execute("UPDATE Articulos SET Familia = 3");
    inserta_articulo("A2", "Dos");
    // No family 8 is inserted, which gives the list a code without a name to show.
    base_datos_empresa().Execute("UPDATE Articulos SET Familia = 8 WHERE Referencia = 'A2'");
    frmArticulos& v = abre_articulos();
    // The change is pending while the list is read. Loading must neither save nor drop it.
    v.campo(1)->setText("Dos cambiado");
    v.carga_lista();
    EXPECT_TRUE(v.modificado());
    ASSERT_EQ(v.lista()->model()->rowCount(), 2);
    const QStringList f = fila_de(v.lista(), 0);
    EXPECT_EQ(f.value(2), "3 - Tornilleria");
    EXPECT_EQ(f.value(3), "4,00");
    EXPECT_EQ(f.value(5), "12,50");
    EXPECT_EQ(fila_de(v.lista(), 1).value(2), "8 -  ¡¡ NO EXISTE !! ");
    v.guardar();
    // The save updates the row already in the list, with no new load.
    EXPECT_EQ(fila_de(v.lista(), 1).value(1), "Dos cambiado");

    // The search box asks before leaving a changed article.
    v.campo(1)->setText("Otra vez");
    v.findChild<QLineEdit*>("bdBusqueda")->setText("Un");
    msg.responde(Respuesta::Cancelar);
    v.busqueda_directa();
    // Cancel gives up the search, so the changed A2 stays on screen.
    EXPECT_EQ(v.campo(0)->text(), "A2");
    msg.responde(Respuesta::No);
    v.findChild<QLineEdit*>("bdBusqueda")->setText("Un");
    v.busqueda_directa();
    // No discards the change and lets the search run: "Un" leads to the article described as
    // "Uno".
    EXPECT_EQ(v.campo(0)->text(), "A1");
}

// Passing through the empty quick-search box, while an article is typed or changed, is no
// search: no save question (whose «Sí» a Return would take) and no move.
TEST_F(Articulos, AnEmptyQuickSearchBoxNeitherAsksToSaveNorMoves) {
    inserta_articulo("A1", "Uno");
    inserta_articulo("A2", "Dos");
    frmArticulos& v = abre_articulos();
    auto* busqueda = v.findChild<QLineEdit*>("bdBusqueda");
    // One round with a new article and one with a changed one, since both have something to lose.
    for (const bool nuevo : {true, false}) {
        SCOPED_TRACE(nuevo ? "new" : "changed");
        if (nuevo) v.anadir();
        v.campo(1)->setFocus();
        v.campo(1)->clear();
        QTest::keyClicks(v.campo(1), "A medio escribir");
        // Blanks alone count as an empty box.
        for (const QString& texto : {QString(), QString("  ")}) {
            busqueda->setFocus();
            busqueda->setText(texto);
            // Leaving the box is the moment when a search could start, so the focus goes in and
            // out for each text.
            v.campo(1)->setFocus();
            QApplication::processEvents();
        }
        EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
        EXPECT_EQ(v.creando(), nuevo);
        EXPECT_TRUE(v.creando() || v.modificado());
        EXPECT_EQ(v.campo(1)->text(), "A medio escribir");
        if (!nuevo) EXPECT_EQ(v.campo(0)->text(), "A2");
        // Ends the pending work, so that the second round starts from a stored article.
        v.cancelar();
        msg.limpia();
    }
    // Still the two inserted at the start: the new article never got stored.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Articulos").toInt(), 2);
}

TEST_F(Articulos, TheListReadsAPageAtATimeAndMarksAnArticleFarDown) {
    // 2000 articles, their descriptions running the other way ("Art 0001" is R2000's).
    base_datos_empresa().Execute(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 2000) "
        "INSERT INTO Articulos (Referencia, Descripcion, Familia, Stock) "
        "SELECT printf('R%04d', n), printf('Art %04d', 2001 - n), 0, n FROM s");
    frmArticulos& v = abre_articulos();
    v.carga_lista();
    QTreeView* l = v.lista();
    auto* m = qobject_cast<ModeloListaPaginada*>(l->model());
    // The calls on `m` further down need the paged model, so the test stops here if the list has
    // another one.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(fila_de(l, fila_actual(l)).value(0), v.campo(0)->text());
    v.ultimo();
    ASSERT_EQ(v.campo(0)->text(), "R2000");
    // In order of reference R2000 is the last of 2000 rows, so marking it means reaching a row far
    // beyond the start of the list.
    EXPECT_EQ(fila_actual(l), 1999);
    EXPECT_EQ(fila_de(l, 1999), QStringList({"R2000", "Art 0001", "0 -  ¡¡ NO EXISTE !! ", "2.000,00", "0,00", "0,00"}));
    // Sorted by description the marked article stays marked, now first; a stock heading sorts
    // by the stored number, not its text.
    emit l->header()->sectionClicked(1);
    // R2000 has "Art 0001" as its description, the first in that order.
    EXPECT_EQ(fila_actual(l), 0);
    emit l->header()->sectionClicked(3);
    EXPECT_EQ(fila_de(l, 0).value(0), "R0001");
    // The stock equals the article's number, so the tenth row is R0010. Sorted as text, 10 would
    // come right after 1.
    EXPECT_EQ(fila_de(l, 9).value(0), "R0010");
    EXPECT_EQ(fila_actual(l), 1999);
    // Deleted, its row goes.
    msg.responde(Respuesta::Si);
    v.eliminar();
    EXPECT_EQ(m->rowCount(), 1999);
    // The model answers -1 for a text it doesn't find.
    EXPECT_EQ(m->fila_de_texto("R2000"), -1);
}

TEST_F(Articulos, EpigraphComboSelectsByCodeOrTheFirstEntry) {
    QComboBox c;
    SeleccionarEnCombo(&c, "3");
    // An empty combo has no first entry to fall back on, so nothing is selected.
    EXPECT_EQ(c.currentIndex(), -1);
    c.addItems({"1 - Uno", "12 - Doce", "3 - Tres"});
    // The whole code before the dash has to match: "12" finds "12 - Doce" and isn't taken for "1 -
    // Uno". The unknown "7" and the empty code fall back to entry 0.
    for (auto [codigo, indice] : std::vector<std::pair<QString, int>>{{"3", 2}, {"12", 1}, {"7", 0}, {"", 0}}) {
        // Moved to the last entry before each call, so that a result of 0 or 1 can only come from
        // the call itself.
        c.setCurrentIndex(2);
        SeleccionarEnCombo(&c, codigo);
        EXPECT_EQ(c.currentIndex(), indice) << codigo.toStdString();
    }
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_articulos.moc"

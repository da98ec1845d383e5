/*
 * Tests the record search window and the list model behind it against a company database made from
 * the template. A test inserts its rows through bd, sets the table and field names on the window,
 * and only then shows it. Seleccionar() ends a search by filling Eleccion, Resultado1 and
 * Resultado2, or the shared list of selected keys when several rows can be checked. The two tests
 * of column widths leave the window out and load ModeloRegistros straight from a query built out
 * of an Estado. The last tests cover searches saved under a name and brought back from the
 * history.
 */
#include "ui/dialogs/search/frmBuscar.h"

#include "AnchosBusqueda.h"
#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "ui/dialogs/search/HistorialBusquedas.h"
#include "ui/dialogs/search/ModeloRegistros.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace tarnex {
namespace {

class FrmBuscar : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = pruebas::empresa_de_plantilla();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null bd.
        ASSERT_TRUE(bd);
    }

    // With actualiza true the search runs while the window is being shown and the model has its
    // rows on return. With false the list stays without rows, and the controls can be checked on
    // their own.
    std::unique_ptr<frmBuscar> abre(const QString& tabla, const QString& c1, const QString& c2,
                                    bool actualiza) {
        auto f = std::make_unique<frmBuscar>();
        f->Tabla = tabla;
        f->Campo1 = c1;
        f->Campo2 = c2;
        f->Actualiza = actualiza;
        f->show();
        return f;
    }

    template <typename T>
    static T* hijo(QWidget* w, const char* nombre) {
        T* c = w->findChild<T*>(QString::fromLatin1(nombre));
        // ASSERT_ macros need a function returning void, so a missing child is reported here by
        // name and the null pointer still goes back to the caller.
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }

    // Reads through the model, so the texts come in the order on display and follow each sort.
    static QStringList columna(frmBuscar& f, int c) {
        QStringList l;
        for (int i = 0; i < f.modelo()->rowCount(); ++i) l << f.modelo()->texto(i, c);
        return l;
    }

    std::shared_ptr<BaseDatos> bd;
};

TEST_F(FrmBuscar, CaptionsFollowTheEntityWordAndItsGender) {
    struct Caso {
        const char* tabla;
        const char* titulo;
        const char* todos;
    };
    // The article follows the gender of the word, as in "Todas las Obras", and the leading
    // "Cabecera" of a table name does not reach the captions.
    const Caso casos[] = {
        {"Clientes", "Buscar Clientes", "&Todos los Clientes"},
        {"Obras", "Buscar Obras", "&Todas las Obras"},
        {"Cabecera Facturas de Venta", "Buscar Facturas de Venta", "&Todos los Facturas de Venta"},
    };
    for (const Caso& c : casos) {
        auto f = abre(c.tabla, "Numero", "Fecha", false);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(hijo<QRadioButton>(f.get(), "optTodos")->text(), QString::fromUtf8(c.todos));
        EXPECT_TRUE(hijo<QRadioButton>(f.get(), "optBusqueda")->isChecked());
    }
    auto f = abre("Clientes", "Codigo", "Razon Social", false);
    EXPECT_EQ(hijo<QRadioButton>(f.get(), "optSeleccion")->text(), "&Selección de Clientes");
    EXPECT_EQ(hijo<QRadioButton>(f.get(), "optBusqueda")->text(), "&Búsqueda de Clientes");
}

TEST_F(FrmBuscar, TheSearchFieldIsFoundWhateverItsLetterCase) {
    auto f = std::make_unique<frmBuscar>();
    f->Tabla = "Clientes";
    f->Campo1 = "Codigo";
    f->Campo2 = "Razon Social";
    // Differs from Campo2 in one letter, the small "s". The combo box must select its own entry
    // and show that spelling, not the one given here.
    f->CampoBusqueda = "Razon social";
    f->show();
    EXPECT_EQ(hijo<QComboBox>(f.get(), "comCampoBusqueda")->currentText(), "Razon Social");
}

// Each column is as wide as its widest text measured whole (kerned pairs, accents, letters past
// Latin-1, many narrow letters against few wide ones), though most texts are not measured.
TEST_F(FrmBuscar, ColumnWidthsAreThoseOfTheWidestTextMeasuredWhole) {
    const QStringList nombres = {"iiiiiiiiiiiiiiii", "AVATAR WAVE", "Tomás Ñúñez", "MMMMMMMM", "",
                                 "日本語の名前です", "llllllllllllllllllllllll", "To Vo Ta Yo", "Ávila ÑANDÚ",
                                 "mmmmmmmmmm", "A", "WWWWWWWWWW", "ffffffffffffffffff"};
    const QStringList poblaciones = {"Ñ", "Valladolid", "Ĳssel Ŧown", "AV", "ñ ñ ñ ñ ñ ñ", "Zaragoza"};
    // There are 13 names and 6 towns, so the towns repeat: the row with i = 12 takes town 0 again.
    // Each column thus has its widest text in a different place.
    for (int i = 0; i < nombres.size(); ++i)
        bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social],[Poblacion]) VALUES (?,?,?)",
                    {i + 1, nombres[i], poblaciones[i % poblaciones.size()]});
    busqueda::Estado e;
    e.Tabla = "Clientes";
    e.Campo1 = "Codigo";
    e.Campo2 = "Razon Social";
    e.campos = QStringList{"Codigo", "Razon Social", "Poblacion"};
    e.campo_busqueda = "Razon Social";
    // One list searched again in another font measures anew.
    busqueda::ModeloRegistros otra_vez;
    for (const QString& familia : {QString("Sans Serif"), QString("Serif"), QString("Monospace")}) {
        QFont fuente(familia, 11);
        // This model is new for each font while otra_vez is kept, so equal widths show that
        // nothing measured in the previous font is carried over.
        busqueda::ModeloRegistros m;
        m.carga(*bd, busqueda::construye_consulta(*bd, e), fuente);
        otra_vez.carga(*bd, busqueda::construye_consulta(*bd, e), fuente);
        EXPECT_EQ(otra_vez.anchos(), m.anchos()) << familia.toStdString();
        ASSERT_EQ(m.rowCount(), nombres.size());
        const QFontMetrics medida(fuente);
        for (int c = 0; c < m.columnCount(); ++c) {
            // The expected width is found the slow way: start from the title, measure each text of
            // the column whole and keep the largest. The model has to reach the same figure, to
            // the twip.
            int esperado = prueba::ancho_titulo_busqueda(medida, m, c);
            for (int f = 0; f < m.rowCount(); ++f)
                esperado = std::max(esperado, busqueda::ancho_twips(medida, m.texto(f, c)));
            EXPECT_EQ(m.anchos()[static_cast<std::size_t>(c)], esperado) << familia.toStdString() << " " << c;
        }
    }
}

// A text taken as the sum of its letters' widths is as wide as measured whole: kerned pairs and
// ligatures in it (Lato joins "ff" and "fi"), or none, and the fractions of a pixel its letters
// leave.
TEST_F(FrmBuscar, AWidthAddedUpFromItsLettersIsTheTextsOwn) {
    const QStringList textos = {"1.234.567.890,1234567.890",
                                "AVAVAVAVAVAVAVAVAVAVAVAV",
                                "ffffffffffffffffffffffffffffffffffffff",
                                "Tomás Ñúñez y Ávila, Tomás",
                                "To Vo Ta Yo Te Wa Ya Av",
                                "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii1",
                                "mmmmmmmmmmmmmmmmmmm;",
                                "ñññññññññññññññññññññ",
                                "fifl office affluent fjord Th"};
    // The codes run from 1 to 9, so a search for codes that start with one digit finds a single
    // row. A tenth text would get code 10, which starts with 1 as well.
    for (int i = 0; i < textos.size(); ++i)
        bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social]) VALUES (?,?)", {i + 1, textos[i]});
    busqueda::Estado e;
    e.Tabla = "Clientes";
    e.Campo1 = "Codigo";
    e.Campo2 = "Razon Social";
    // Only the name is listed, which makes it column 0, while the search goes by Codigo, a field
    // that is not on display.
    e.campos = QStringList{"Razon Social"};
    e.campo_busqueda = "Codigo";
    e.opcion_busqueda = "Empieza por";
    for (const QString& familia :
         {QString("Sans Serif"), QString("Serif"), QString("Monospace"), QString("Lato")})
        for (int tamano : {9, 11, 14}) {
            const QFont fuente(familia, tamano);
            const QFontMetrics medida(fuente);
            // One list for every search: what it learnt of the font serves the next.
            busqueda::ModeloRegistros m;
            for (int i = 0; i < textos.size(); ++i) {
                e.texto_busqueda = QString::number(i + 1);
                m.carga(*bd, busqueda::construye_consulta(*bd, e), fuente);
                // Confirms that the search found the intended row, since a width compared with
                // another text would say nothing. It is fatal because the next check relies on it.
                ASSERT_EQ(m.texto(0, 0), textos[i]);
                // A column is never narrower than its title, and the sort arrow counts as part of
                // that title. A text shorter than "Razon Social ▲" therefore expects the width of
                // the title.
                EXPECT_EQ(m.anchos()[0], std::max(busqueda::ancho_twips(medida, textos[i]),
                                                  busqueda::ancho_twips(medida, QStringLiteral("Razon Social ▲"))))
                    << familia.toStdString() << " " << tamano << " " << textos[i].toStdString();
            }
        }
}

TEST_F(FrmBuscar, AnEmptyResultOffersNoneAndAnEmptyListChoosesNothing) {
    auto f = abre("Clientes", "Codigo", "Razon Social", false);
    // No search has run, so even the "[Ninguno]" row is absent and Seleccionar() has nothing to
    // take.
    EXPECT_EQ(f->modelo()->rowCount(), 0);
    f->Seleccionar();
    EXPECT_FALSE(f->Eleccion);
    // The search field is remembered even when nothing was chosen.
    EXPECT_EQ(GetSetting("Empresa", "Clientes"), "Codigo");

    f = abre("Clientes", "Codigo", "Razon Social", true);
    EXPECT_EQ(columna(*f, 0), QStringList{"[Ninguno]"});
    // Taking "[Ninguno]" is a real choice: Eleccion turns true and both results stay empty. A
    // caller has to look at Eleccion to tell it from no choice at all, where the results are empty
    // too.
    f->Seleccionar();
    EXPECT_TRUE(f->Eleccion);
    EXPECT_TRUE(f->Resultado1.isEmpty());
    EXPECT_TRUE(f->Resultado2.isEmpty());
}

TEST_F(FrmBuscar, KeysShowPaddedAndComeBackAsTheFieldHoldsThem) {
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 7}, {"Razon Social", "Siete"}});
    // [BIC] has a four-digit text key; the template fills it, the test wants its one row alone.
    bd->Execute("DELETE FROM BIC");
    // The zeros of this key belong to the stored text, so "0049" has to come back whole. The 7 of
    // Clientes is a number that is only padded for display, and comes back as "7". Stripping zeros
    // from each key would break the first case.
    pruebas::inserta(*bd, "BIC", {{"NRBE", "0049"}, {"Nombre", "Banco"}});
    auto f = abre("Clientes", "Codigo", "Razon Social", true);
    EXPECT_EQ(columna(*f, 0), QStringList{"0007"});
    f->Seleccionar();
    EXPECT_EQ(f->Resultado1, "7");
    EXPECT_EQ(f->Resultado2, "Siete");

    f = abre("BIC", "NRBE", "Nombre", true);
    f->Seleccionar();
    EXPECT_EQ(f->Resultado1, "0049");
}

TEST_F(FrmBuscar, SortingIsByTextAndTheKeyColumnFirstGoesDescending) {
    // The template has work 0; the test wants its own works alone.
    bd->Execute("DELETE FROM Obras");
    // Inserted out of order, so neither sort direction can pass by showing the rows as they were
    // stored.
    for (int c : {9, 10, 2})
        pruebas::inserta(*bd, "Obras", {{"Codigo", c}, {"Nombre", QString("Obra %1").arg(c)}});
    auto f = abre("Obras", "Codigo", "Nombre", true);
    auto* cabecera = hijo<QTableView>(f.get(), "lvRegistros")->horizontalHeader();
    auto pulsa = [&](int seccion) {
        // Mouse positions are relative to the viewport, hence sectionViewportPosition(). The 5
        // pixels keep the click inside the section.
        QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                          QPoint(cabecera->sectionViewportPosition(seccion) + 5, 5));
    };
    // The list opens sorted by key, ascending, which is why the first click on that column
    // reverses it. Padding makes the text order agree with the numbers here, whereas in the names
    // "Obra 10" comes before "Obra 2".
    EXPECT_EQ(columna(*f, 0), (QStringList{"0002", "0009", "0010"}));
    pulsa(0);
    EXPECT_EQ(columna(*f, 0), (QStringList{"0010", "0009", "0002"}));
    // Another column starts ascending, then descending, then ascending again; as text.
    const QStringList ascendente = {"Obra 10", "Obra 2", "Obra 9"};
    const QStringList descendente = {"Obra 9", "Obra 2", "Obra 10"};
    for (const QStringList& esperado : {ascendente, descendente, ascendente}) {
        pulsa(1);
        EXPECT_EQ(columna(*f, 1), esperado);
    }
    // Coming back from another column starts ascending again, although this column was descending
    // when it was left.
    pulsa(0);
    EXPECT_EQ(columna(*f, 0), (QStringList{"0002", "0009", "0010"}));
}

TEST_F(FrmBuscar, MultipleSelectionReturnsTheCheckedKeysInDisplayedOrder) {
    bd->Execute("DELETE FROM Obras");
    // Code 1 is named N4 and code 4 is named N1, so sorting by name turns the codes round and
    // display order differs from key order.
    for (int c = 1; c <= 4; ++c)
        pruebas::inserta(*bd, "Obras", {{"Codigo", c}, {"Nombre", QString("N%1").arg(5 - c)}});
    // Emptied first so that the keys compared at the end can only come from this selection.
    estado().ClavesSeleccionadas.clear();
    auto f = std::make_unique<frmBuscar>();
    f->Tabla = "Obras";
    f->Campo1 = "Codigo";
    f->Campo2 = "Nombre";
    f->Actualiza = true;
    f->SeleccionMultiple = true;
    f->show();
    f->modelo()->sort(1, Qt::AscendingOrder);   // N1..N4: codes 4, 3, 2, 1
    // Row 3 is code 1 and row 0 is code 4. The lower row is checked first, so a result in the
    // order of checking would be 0001, 0004 instead of the expected 0004, 0001. These keys keep
    // their padding.
    f->modelo()->setData(f->modelo()->index(3, 0), Qt::Checked, Qt::CheckStateRole);
    f->modelo()->setData(f->modelo()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    f->Seleccionar();
    EXPECT_EQ(estado().ClavesSeleccionadas, (QStringList{"0004", "0001"}));
}

TEST_F(FrmBuscar, ASavedSearchRestoresTheControlsAndRunsNothing) {
    busqueda::BusquedaGuardada b;
    b.Tabla = "Clientes";
    b.campos = {"Codigo", "NIF"};
    b.modo = busqueda::Modo::Seleccion;
    b.campo_seleccion = "Codigo";
    b.desde = "1";
    b.hasta = "9";
    busqueda::guarda_historial("Clientes", "Rango", b);
    // The second search goes into the history of Clientes too, but the table recorded inside it is
    // another one.
    b.Tabla = "Proveedores";
    busqueda::guarda_historial("Clientes", "Ajena", b);

    auto f = abre("Clientes", "Codigo", "Razon Social", false);
    auto* historial = hijo<QListWidget>(f.get(), "lvHistorial");
    ASSERT_EQ(historial->count(), 2);
    const auto fila = [&](const QString& nombre) {
        // value(0) gives null when no item has that name, where indexing an empty list would be an
        // error.
        return historial->findItems(nombre, Qt::MatchExactly).value(0);
    };
    // The signal is emitted by hand, so the handler runs without the item having to be visible or
    // clicked.
    emit historial->itemClicked(fila("Rango"));
    EXPECT_TRUE(hijo<QRadioButton>(f.get(), "optSeleccion")->isChecked());
    EXPECT_EQ(hijo<QLineEdit>(f.get(), "texSeleccion1")->text(), "9");
    QStringList elegidos;
    for (auto* i : hijo<QListWidget>(f.get(), "listaCampos")->selectedItems()) elegidos << i->text();
    EXPECT_EQ(elegidos, (QStringList{"Codigo", "NIF"}));
    EXPECT_EQ(f->modelo()->rowCount(), 0);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());

    // Both searches are listed, and the table is compared only when one is picked. The mismatch
    // gives a single message that names the other table.
    emit historial->itemClicked(fila("Ajena"));
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.ultimo().texto.contains("Proveedores"));
}

TEST_F(FrmBuscar, SavingAsksANameAndAnEmptyAnswerWritesNothing) {
    auto f = abre("Clientes", "Codigo", "Razon Social", false);
    // The answer has to be queued before GuardarHistorial(), which asks for the name while it
    // runs.
    msg.responde_texto(QString());
    f->GuardarHistorial();
    EXPECT_TRUE(busqueda::lista_historial("Clientes").isEmpty());
    msg.responde_texto(QStringLiteral("Busqueda_01"));
    f->GuardarHistorial();
    EXPECT_EQ(busqueda::lista_historial("Clientes"), QStringList{"Busqueda_01"});
    // The list in the open window gains the new entry at once, without being shown again.
    EXPECT_EQ(hijo<QListWidget>(f.get(), "lvHistorial")->count(), 1);
}

}  // namespace
}  // namespace tarnex

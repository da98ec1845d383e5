/*
 * Checks the lists offered for an article (prices, price discounts, the discount table, lots and
 * serial numbers), first as plain data and then through the dialog. llena builds a list from the
 * company database, resultados takes the two values of a chosen row, and OrdenColumnas with ordena
 * handles sorting by header. The dialog tests set the mode, article and client as properties, act
 * with keys and mouse, and read the choice back from properties once the window has closed. The
 * database fixture supplies the same two articles and two clients to both groups.
 */
#include "ui/dialogs/TarifaDescuento.h"
#include "ui/dialogs/frmTarifaDescuento.h"

#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/widgets/RegistroVentanas.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

namespace tarnex {
namespace {

using namespace tarifa;

// Sets up data in which the expected text reveals its source: the discounts encode their group and
// row, and the articles and clients cover both present and absent groups.
class TarifaDescuento : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = pruebas::empresa_de_plantilla();
        ASSERT_TRUE(bd);
        auto& e = estado();
        // These settings decide the number of decimals in the lists: 12.5 shows as "12,50", a
        // discount of 10 as "10,00" and a quantity of 1.5 as "1,500".
        e.MonedaPrincipal = 2;
        e.DecEuros = 2;
        e.DecDescuento = 2;
        e.DecCantidades = 3;
        // The discount group 3 is what makes row 3 the preselected one in the discount table.
        pruebas::inserta(*bd, "Articulos",
                         {{"Referencia", "TORN"}, {"Descripcion", "Tornillo"},
                          {"Tabla Descuento", 3}, {"PVP 1", 12.5}, {"PVP 2", 1234.5},
                          {"PVP 4", QVariant()},   // Null, as in a row older than the column
                          {"pvp1dto", 5}, {"pvp9dto", 7}});
        // This article has a quote in its reference and no discount group, so it serves both the
        // quoting tests and the case with no row selected.
        pruebas::inserta(*bd, "Articulos",
                         {{"Referencia", "O'BRIEN"}, {"Descripcion", "Tuerca"}, {"PVP 1", 3.0}});
        pruebas::inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "Sin grupo"},
                                           {"Tabla Descuento", 0}});
        pruebas::inserta(*bd, "Clientes", {{"Codigo", 2}, {"Razon Social", "Grupo 4"},
                                           {"Tabla Descuento", 4}});
        // The template's one row of the discount matrix.
        auto rs = bd->OpenRecordset("Tabla Descuentos", TipoRecordset::Tabla);
        ASSERT_FALSE(rs->Eof());
        // Edit opens the existing row for changes and Update writes it. A column name joins the
        // client group and the row, so C43 holds 43 and a wrong column shows up at once in the
        // value.
        rs->Edit();
        for (int d = 0; d <= 9; ++d) {
            rs->fija(QString("C1%1").arg(d), 10 + d);   // client group 1
            rs->fija(QString("C4%1").arg(d), 40 + d);   // client group 4
        }
        rs->Update();
    }

    // value() gives an empty string when a row has fewer columns, so the one-cell "[Ninguno]" row
    // can be read too.
    static QStringList columna(const Lista& l, int c) {
        QStringList r;
        for (const QStringList& f : l.filas) r << f.value(c);
        return r;
    }

    std::shared_ptr<BaseDatos> bd;
};

TEST_F(TarifaDescuento, PricesAndPriceDiscountsListNineRowsInTheMainCurrency) {
    Lista l = llena(Tarifas, "TORN", 0, false);
    // The list has a fixed length: prices that were not given still get their row.
    ASSERT_EQ(l.filas.size(), 9u);
    EXPECT_EQ(l.filas[0], (QStringList{"PVP 1", "12,50"}));
    EXPECT_EQ(l.filas[1], (QStringList{"PVP 2", "1.234,50"}));
    EXPECT_EQ(l.filas[3], (QStringList{"PVP 4", ""}));   // empty price, empty cell
    EXPECT_EQ(l.seleccionada, -1);

    // Client 99 does not exist, yet no message appears, because this list depends on the article
    // alone.
    l = llena(DescuentosPrecios, "TORN", 99, false);
    EXPECT_EQ(columna(l, 0).first(), "dto 1");
    EXPECT_EQ(l.filas[0][1], "5");   // whole percents: the column holds integers
    EXPECT_EQ(l.filas[8], (QStringList{"dto 9", "7"}));
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(TarifaDescuento, DiscountTableReadsTheClientsColumnAndSelectsTheArticlesGroup) {
    QStringList digitos;
    for (int d = 0; d <= 9; ++d) digitos << QString::number(d);
    struct Caso {
        qint32 cliente;
        const char* referencia;
        const char* primera;
        int seleccionada;
    };
    // The first discount tells which column was read: "10,00" comes from C10 and "40,00" from C40.
    // The selected row depends on the article, not on the client.
    const Caso casos[] = {
        {1, "TORN", "10,00", 3},      // group 0 reads as group 1
        {999, "TORN", "10,00", 3},    // a client that does not exist too
        {2, "TORN", "40,00", 3},
        {2, "NADA", "40,00", -1},     // no article: ten rows, none selected
        {2, "O'BRIEN", "40,00", -1},  // no group
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cliente);
        const Lista l = llena(TablaDescuentos, c.referencia, c.cliente, false);
        EXPECT_EQ(columna(l, 0), digitos);
        EXPECT_EQ(l.filas[0][1], c.primera);
        EXPECT_EQ(l.seleccionada, c.seleccionada);
    }
    // A purchase line gives the supplier's group, which wins over the client the code would name;
    // a group outside 0 to 9 reads as group 1.
    EXPECT_EQ(llena(TablaDescuentos, "TORN", 2, false, 1).filas[0][1], "10,00");
    // Client 1 alone would lead to group 1. The explicit group 4 has to win, so the value comes
    // from C40.
    EXPECT_EQ(llena(TablaDescuentos, "TORN", 1, false, 4).filas[0][1], "40,00");
    EXPECT_EQ(llena(TablaDescuentos, "TORN", 2, false, 12).filas[0][1], "10,00");
    const Lista l = llena(TablaDescuentos, "TORN", 1, false);
    // Row 3 of group 1 is C13, which the fixture filled with 10 + 3.
    EXPECT_EQ(l.filas[3][1], "13,00");
    EXPECT_EQ(resultados(l, 3), (std::pair<QString, QString>{"3", "13,00"}));
}

TEST_F(TarifaDescuento, LotsInStockOnlyEarliestExpiryFirst) {
    int linea = 0;
    // The counter is captured by reference, so each inserted lot gets its own line number, even
    // across different articles.
    auto lote = [&](const char* ref, const char* nombre, QVariant caducidad, double cantidad) {
        pruebas::inserta(*bd, "Articulos por Lotes",
                         {{"Articulo", ref}, {"Linea", ++linea}, {"Lote", nombre},
                          {"Caducidad", caducidad}, {"Cantidad", cantidad}, {"Notas", "n"}});
    };
    // The later expiry goes in first, so a list left in insertion order would fail.
    lote("TORN", "L-TARDE", QDate(2027, 3, 1), 5);
    // This lot expires earliest but has no stock, so it would head the list if the quantity were
    // ignored.
    lote("TORN", "L-AGOTADO", QDate(2026, 1, 1), 0);
    lote("TORN", "L-PRONTO", QDateTime(QDate(2026, 7, 1), QTime(8, 30)), 1.5);
    lote("OTRO", "L-AJENO", QDate(2026, 1, 2), 9);
    const Lista l = llena(Lotes, "TORN", 0, false);
    ASSERT_EQ(l.filas.size(), 2u);
    // The expiry was stored with a time of 8:30, which the list drops, and the quantity is padded
    // to three decimals.
    EXPECT_EQ(l.filas[0], (QStringList{"L-PRONTO", "01-07-2026", "1,500", "n"}));
    EXPECT_EQ(l.filas[1][0], "L-TARDE");
    EXPECT_EQ(resultados(l, 0), (std::pair<QString, QString>{"L-PRONTO", "01-07-2026"}));
}

TEST_F(TarifaDescuento, SerialNumbersHideSoldOnesUnlessAsked) {
    int linea = 0;
    // The numbers are inserted out of alphabetical order, and the expected lists keep S3 first:
    // the order is that of the lines, not of the serial texts.
    for (auto [serie, vendido] : {std::pair{"S3", 0}, {"S1", 1}, {"S2", 0}})
        pruebas::inserta(*bd, "Articulos por Numeros de Serie",
                         {{"Articulo", "TORN"}, {"Linea", ++linea}, {"Numero Serie", serie},
                          {"Descripcion", QString("Serie %1").arg(serie)}, {"vendido", vendido}});
    EXPECT_EQ(columna(llena(NumerosSerie, "TORN", 0, false), 0), (QStringList{"S3", "S2"}));
    EXPECT_EQ(columna(llena(NumerosSerie, "TORN", 0, true), 0), (QStringList{"S3", "S1", "S2"}));
    EXPECT_EQ(llena(NumerosSerie, "TORN", 0, true).filas[1][1], "Serie S1");
}

TEST_F(TarifaDescuento, ReferencesAreValuesNotStatementText) {
    // A quote is part of the reference; a crafted one finds nothing.
    EXPECT_EQ(llena(Tarifas, "O'BRIEN", 0, false).filas[0], (QStringList{"PVP 1", "3,00"}));
    // Pasted into the statement, the first reference would match any article and the second would
    // cut the statement off after TORN. Treated as values, both are just references that do not
    // exist.
    for (const char* ref : {"x' OR '1'='1", "TORN'--", "NADA"}) {
        // The discount table is left out because it shows its ten rows even for an unknown
        // article. These four modes give the single "[Ninguno]" row instead.
        for (const QString& m : {Tarifas, Lotes, NumerosSerie, DescuentosPrecios})
            EXPECT_EQ(llena(m, ref, 0, true).filas, (std::vector<QStringList>{{Ninguno}})) << ref;
    }
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_EQ(titulo(Tarifas, "O'BRIEN"), "Tarifa del artículo O'BRIEN - Tuerca");
    EXPECT_EQ(titulo(Lotes, "NADA"), "Lotes y Caducidad del artículo NADA -  ¡¡ NO EXISTE !! ");
    EXPECT_EQ(titulo(DescuentosPrecios, "TORN"), "Descuentos de: TORN - Tornillo");
    // The placeholder row must not hand its own text to the caller as a price or a reference.
    EXPECT_EQ(resultados(llena(Tarifas, "NADA", 0, false), 0), (std::pair<QString, QString>{}));
}

TEST_F(TarifaDescuento, AnOlderDatabaseWithoutAFieldShowsOneErrorAndKeepsTheRows) {
    // Error 3265 is the DAO code for an item not found in a collection. The missing field costs
    // one message and leaves its own cell empty, while the remaining prices are still read.
    bd->borra_campo("Articulos", "PVP 5");
    const Lista l = llena(Tarifas, "TORN", 0, false);
    ASSERT_EQ(l.filas.size(), 9u);
    EXPECT_EQ(l.filas[0][1], "12,50");
    EXPECT_EQ(l.filas[4], (QStringList{"PVP 5", ""}));
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados()[0].startsWith("Se ha producido el error nº 3265"));
}

// Needs no database, so it runs without the fixture.
TEST(OrdenColumnasTarifa, HeaderClicksSwapTrianglesAndSortByText) {
    OrdenColumnas o(columnas(Lotes));   // "Caducidad" opens with the up triangle
    EXPECT_EQ(o.imagen(1), OrdenColumnas::Arriba);
    EXPECT_FALSE(o.ordenada());
    // pulsa returns true when the new order is descending. A repeated click on one column reverses
    // it, and a click on another starts ascending.
    EXPECT_TRUE(o.pulsa(1));    // the column with the up triangle: descending first
    EXPECT_EQ(o.imagen(1), OrdenColumnas::Abajo);
    EXPECT_FALSE(o.pulsa(0));   // another: ascending, every other header loses its picture
    EXPECT_EQ(o.imagen(0), OrdenColumnas::Arriba);
    EXPECT_EQ(o.imagen(1), OrdenColumnas::Ninguna);
    EXPECT_TRUE(o.pulsa(0));
    EXPECT_FALSE(o.pulsa(0));

    std::vector<QStringList> filas{{"b", "1"}, {"A", "2"}, {"a", "3"}, {"10", "4"}, {"9", "5"}};
    // Row 1 holds "A". The sorted order is 10, 9, A, a, b, so the function returns its new index,
    // 2, which lets the dialog keep the same row selected.
    EXPECT_EQ(ordena(filas, 0, false, 1), 2);   // follows the row "A"
    QStringList orden;
    for (const auto& f : filas) orden << f[1];
    // "10" comes before "9" because the comparison is by characters. "A" and "a" count as equal
    // and stay in their original order, so the sort has to be stable.
    EXPECT_EQ(orden, (QStringList{"4", "5", "2", "3", "1"}));   // text order, equal texts kept
    ordena(filas, 0, true);
    EXPECT_EQ(filas.front()[0], "b");
}

class FrmTarifaDescuento : public TarifaDescuento {
protected:
    // Sets the properties before show(), so that the window opens with the list for that mode,
    // article and client. It returns the dialog without running it modally, which leaves the test
    // free to send events.
    std::unique_ptr<QDialog> abre(const QVariant& modelo, const QString& ref, qint32 cliente = 0) {
        std::unique_ptr<QDialog> f(qobject_cast<QDialog*>(crea_ventana("frmTarifaDescuento")));
        fija_propiedad(f.get(), "modelo", modelo);   // callers pass the digit as a number
        fija_propiedad(f.get(), "RefArticulo", ref);
        fija_propiedad(f.get(), "CodCliente", cliente);
        f->show();
        return f;
    }
    static QTreeView* lista(QWidget* f) { return f->findChild<QTreeView*>("lvRegistros"); }
    // The current index may be in another column, so the first cell of its row is taken.
    static QString actual(QWidget* f) { return lista(f)->currentIndex().siblingAtColumn(0).data().toString(); }
    static QString texto(QWidget* f, int fila, int columna) {
        return lista(f)->model()->index(fila, columna).data().toString();
    }
    static bool con_triangulo(QWidget* f, int columna) {
        return !lista(f)->model()->headerData(columna, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull();
    }
};

TEST_F(FrmTarifaDescuento, EnterChoosesTheSelectedRowAndEscCancels) {
    registra_ventana("frmTarifaDescuento", [] { return new frmTarifaDescuento; });
    // Client 1 has group 0, which reads as group 1, and TORN selects row 3. Enter without moving
    // must therefore return "3" and "13,00".
    auto f = abre(2, "TORN", 1);
    EXPECT_EQ(f->windowTitle(), "Descuentos del artículo TORN - Tornillo");
    EXPECT_EQ(lista(f.get())->model()->rowCount(), 10);
    EXPECT_EQ(actual(f.get()), "3");
    QTest::keyClick(lista(f.get()), Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    // Accepting hides the dialog without destroying it, so the results can still be read from its
    // properties.
    EXPECT_TRUE(lee_propiedad(f.get(), "Eleccion").toBool());
    EXPECT_EQ(lee_propiedad(f.get(), "Resultado1").toString(), "3");
    EXPECT_EQ(lee_propiedad(f.get(), "Resultado2").toString(), "13,00");

    // A double click chooses the row clicked.
    f = abre(2, "TORN", 1);
    const QString primera = texto(f.get(), 0, 0);
    // Row 0 must differ from the preselected row; otherwise the double click could pass without
    // having moved the selection.
    ASSERT_NE(primera, "3");
    // Cell positions and mouse events are dependable only once the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get(), 60000));
    // visualRect is relative to the viewport, so the mouse events below are sent to the viewport
    // and not to the tree view.
    const QPoint p = lista(f.get())->visualRect(lista(f.get())->model()->index(0, 1)).center();
    QTest::mouseClick(lista(f.get())->viewport(), Qt::LeftButton, {}, p);   // a double-click's first half
    QTest::mouseDClick(lista(f.get())->viewport(), Qt::LeftButton, {}, p);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(lee_propiedad(f.get(), "Resultado1").toString(), primera);

    f = abre(1, "TORN");
    QTest::keyClick(lista(f.get()), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(lee_propiedad(f.get(), "Eleccion").toBool());
    EXPECT_TRUE(lee_propiedad(f.get(), "Resultado1").toString().isEmpty());

    // "[Ninguno]" is a choice with two empty results.
    f = abre(3, "NADA");
    EXPECT_EQ(actual(f.get()), "[Ninguno]");
    QTest::mouseClick(f->findChild<QWidget*>("btnSeleccionar"), Qt::LeftButton);
    // Eleccion is what separates this case from Esc: both leave the two results empty, but only
    // here was something chosen.
    EXPECT_TRUE(lee_propiedad(f.get(), "Eleccion").toBool());
    EXPECT_TRUE(lee_propiedad(f.get(), "Resultado1").toString().isEmpty());
    EXPECT_TRUE(lee_propiedad(f.get(), "Resultado2").toString().isEmpty());
}

TEST_F(FrmTarifaDescuento, HeaderClicksSortTheListAndKeepItSortedWhenRefilled) {
    registra_ventana("frmTarifaDescuento", [] { return new frmTarifaDescuento; });
    auto f = abre(1, "TORN");
    auto* cabecera = lista(f.get())->header();
    // The section position is its left edge in viewport coordinates, so five pixels further in
    // lands inside the wanted header.
    auto pulsa = [&](int seccion) {
        QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                          QPoint(cabecera->sectionViewportPosition(seccion) + 5, 5));
    };
    pulsa(1);   // "Precio", ascending by text
    EXPECT_EQ(texto(f.get(), 0, 1), "");
    // In text order "1.234,50" sorts before "12,50", because the dot comes before the digit 2. A
    // numeric sort would put the larger price last instead.
    EXPECT_EQ(texto(f.get(), 8, 1), "12,50");
    EXPECT_FALSE(con_triangulo(f.get(), 0));   // "Tarifa" lost its triangle
    EXPECT_TRUE(con_triangulo(f.get(), 1));
    auto* orden = static_cast<frmTarifaDescuento*>(f.get())->orden();
    EXPECT_EQ(orden->imagen(1), OrdenColumnas::Arriba);
    pulsa(0);   // so it sorts ascending first
    pulsa(0);
    EXPECT_EQ(orden->imagen(0), OrdenColumnas::Abajo);
    EXPECT_FALSE(con_triangulo(f.get(), 1));
    // F5 reads the list from the database again, where PVP 1 comes first. PVP 9 on top shows that
    // the descending order was applied once more.
    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_EQ(texto(f.get(), 0, 0), "PVP 9");
}

TEST_F(FrmTarifaDescuento, TheSoldSerialsBoxOpensTickedAndIsRemembered) {
    registra_ventana("frmTarifaDescuento", [] { return new frmTarifaDescuento; });
    // The only serial number is a sold one, so the list is either that row or "[Ninguno]",
    // depending on the box.
    pruebas::inserta(*bd, "Articulos por Numeros de Serie",
                     {{"Articulo", "TORN"}, {"Linea", 1}, {"Numero Serie", "S1"}, {"vendido", 1}});
    auto f = abre(4, "TORN");
    auto* caja = f->findChild<QCheckBox*>("Chk_Vendidos");
    ASSERT_TRUE(caja->isVisible());
    EXPECT_TRUE(caja->isChecked());   // never stored: ticked
    EXPECT_EQ(actual(f.get()), "S1");
    QTest::mouseClick(caja, Qt::LeftButton);
    // Unticking refills the list at once, with no need for F5.
    EXPECT_EQ(actual(f.get()), "[Ninguno]");
    f->close();   // the close box stores the box too
    EXPECT_EQ(GetSetting("Opciones", "Chk_Vendidos"), "0");
    f = abre(4, "TORN");
    EXPECT_FALSE(f->findChild<QCheckBox*>("Chk_Vendidos")->isChecked());
    // Closing the window stored the box, but it does not count as choosing a row.
    EXPECT_FALSE(lee_propiedad(f.get(), "Eleccion").toBool());

    // Other kinds neither show nor store it.
    f = abre(1, "TORN");
    EXPECT_FALSE(f->findChild<QCheckBox*>("Chk_Vendidos")->isVisible());
    // The setting changes while the window is open, after its hidden box was set up with "0"
    // stored. If closing wrote that box back, the "1" would be lost.
    SaveSetting("Opciones", "Chk_Vendidos", "1");
    f->close();
    EXPECT_EQ(GetSetting("Opciones", "Chk_Vendidos"), "1");
}

}  // namespace
}  // namespace tarnex

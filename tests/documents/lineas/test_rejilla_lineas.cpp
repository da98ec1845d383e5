#include "PruebaLineas.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "documents/lineas/RejillaLineas.h"
#include "ui/controls/ModeloTextos.h"

#include <QFrame>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeView>
#include <QTest>
#include <QVBoxLayout>

namespace tarnex::pruebas {
namespace {

// Keeps one window with one grid in it. A test may call rejilla() again to see how changed
// settings or another profile are taken up; the former window and grid are destroyed then, so
// nothing obtained from them may be kept across the call.
class Rejilla : public PruebaLineas {
protected:
    // Builds the grid, lays out its columns and shows the window. The showing matters: Qt reports
    // a child as not visible while its window is hidden, so the checks on Pic1 would fail. Focus
    // and the pending events are settled before returning, so that the first key finds the grid
    // ready.
    RejillaLineas& rejilla(const PerfilLineas& perfil = PerfilLineas::facturas_venta()) {
        ventana = std::make_unique<QWidget>();
        ventana->resize(1100, 360);
        auto* capa = new QVBoxLayout(ventana.get());
        g = new RejillaLineas(perfil, host, ventana.get());
        capa->addWidget(g);
        g->configura_rejilla();
        ventana->show();
        ventana->activateWindow();
        g->setFocus();
        QApplication::processEvents();
        return *g;
    }
    LineasDocumento& lg() { return g->lineas(); }
    // Types text on the grid (opens the editor) or in the open editor.
    void escribe(const QString& texto) {
        for (QChar ch : texto) {
            // Chosen anew for each character, because the first one typed on the grid opens the
            // editor and the rest have to go there. In "10", the 1 goes to the grid and the 0 to
            // the editor.
            QWidget* destino = g->Pic1()->isVisible() ? static_cast<QWidget*>(g->txtEdit()) : g;
            QTest::keyClick(destino, ch.toLatin1());
        }
    }
    void tecla(Qt::Key k) {
        QWidget* destino = g->Pic1()->isVisible() ? static_cast<QWidget*>(g->txtEdit()) : g;
        QTest::keyClick(destino, k);
    }
    std::unique_ptr<QWidget> ventana;
    // Owned by `ventana` as its Qt child, so it is not deleted here and is valid as long as that
    // window.
    RejillaLineas* g = nullptr;
};

TEST_F(Rejilla, EnterWalksAlongTheLine) {
    articulo("A", "Artículo", {{"PVP 1", 10}, {"Stock", 100}, {"Tipo Impuesto", 1}});
    rejilla();
    std::vector<int> visitadas{lg().columna()};
    escribe("A");
    tecla(Qt::Key_Return);
    visitadas.push_back(lg().columna());
    for (const char* valor : {"2", "5", "10"}) {
        escribe(valor);
        tecla(Qt::Key_Return);
        visitadas.push_back(lg().columna());
    }
    // Enter goes from code to quantity, price, discount and amount, passing over cost, batch,
    // expiry, serial number and levy, whose options are off here. The amount is 2 * 5 less 10 % =
    // 9,00.
    EXPECT_EQ(visitadas, std::vector<int>({0, 6, 7, 9, 10}));
    EXPECT_EQ(lg().texto(1, col::Importe), "9,00");
    EXPECT_FALSE(g->Pic1()->isVisible());
    EXPECT_TRUE(g->hasFocus());

    // From a free description typed in column 1.
    lg().nuevo_articulo();
    QApplication::processEvents();
    tecla(Qt::Key_Right);
    visitadas = {lg().columna()};
    escribe("Portes");
    tecla(Qt::Key_Return);
    visitadas.push_back(lg().columna());
    for (const char* valor : {"1", "7", "0"}) {
        escribe(valor);
        tecla(Qt::Key_Return);
        visitadas.push_back(lg().columna());
    }
    // A line without an article code follows the same path once its description is confirmed.
    EXPECT_EQ(visitadas, std::vector<int>({1, 6, 7, 9, 10}));
    // Enter on the amount moves right; on the surcharge it goes to the new-line button.
    tecla(Qt::Key_Return);
    EXPECT_EQ(lg().columna(), col::IVA);
    tecla(Qt::Key_Right);
    tecla(Qt::Key_Return);
    EXPECT_EQ(host.focos_nuevo, 1);
}

TEST_F(Rejilla, TypedKeySpaceAndEscape) {
    rejilla();
    lg().fija_texto(1, col::Cantidad, "2,00");
    lg().fija_cursor(1, col::Cantidad);
    // A typed character replaces the cell's text in the editor, while Space opens it with that
    // text and the cursor at its end. Escape drops the edit in both cases.
    escribe("5");
    EXPECT_TRUE(g->Pic1()->isVisible());
    EXPECT_EQ(g->txtEdit()->text(), "5");
    EXPECT_EQ(g->Pic1()->objectName(), "Pic1");
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(g->Pic1()->isVisible());
    EXPECT_EQ(lg().texto(1, col::Cantidad), "2,00");
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(g->txtEdit()->text(), "2,00");
    EXPECT_EQ(g->txtEdit()->cursorPosition(), 4);
    // A letter is refused by the numeric filter and the editor keeps what it had.
    escribe("x");
    EXPECT_EQ(g->txtEdit()->text(), "2,00");
    tecla(Qt::Key_Escape);
    // Here the editor is closed when the letter arrives: it opens all the same, with the cell's
    // text and without the letter.
    escribe("x");
    EXPECT_EQ(g->txtEdit()->text(), "2,00");
    tecla(Qt::Key_Escape);
    // A "." types a ",".
    escribe("1.5");
    EXPECT_EQ(g->txtEdit()->text(), "1,5");
    // Down confirms the edit as Enter does, and the cell gets its two decimals.
    tecla(Qt::Key_Down);
    EXPECT_EQ(lg().texto(1, col::Cantidad), "1,50");
}

TEST_F(Rejilla, TypingOnTheSurchargeAndPriceWithTaxOpensTheEditor) {
    rejilla();
    lg().fija_texto(1, col::RE, "5,2");
    lg().fija_texto(1, col::PVP, "48,40");
    struct Caso {
        int columna;
        Qt::Key tecla;
        const char* editor;  // nullptr: no editor
    };
    // A character the filter refuses still opens the editor, showing the old text. Enter differs
    // by column: it opens the editor on the price with tax but not on the surcharge.
    const Caso casos[] = {
        {col::RE, Qt::Key_1, "1"},        {col::RE, Qt::Key_X, "5,2"},
        {col::RE, Qt::Key_Space, "5,2"},  {col::RE, Qt::Key_Return, nullptr},
        {col::PVP, Qt::Key_7, "7"},       {col::PVP, Qt::Key_Minus, "-"},
        {col::PVP, Qt::Key_X, "48,40"},   {col::PVP, Qt::Key_Return, "48,40"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.columna) + " " + std::to_string(c.tecla));
        lg().fija_cursor(1, c.columna);
        g->setFocus();
        QTest::keyClick(g, c.tecla);
        EXPECT_EQ(g->Pic1()->isVisible(), c.editor != nullptr);
        if (c.editor) EXPECT_EQ(g->txtEdit()->text(), c.editor);
        // Sent only with the editor open, so that Escape does not reach the grid in the case that
        // opens none.
        if (g->Pic1()->isVisible()) tecla(Qt::Key_Escape);
    }
    // Enter on the surcharge still goes to the new-line button.
    EXPECT_EQ(host.focos_nuevo, 1);
}

TEST_F(Rejilla, PriceWithTaxTypedGivesThePrice) {
    articulo("A", "Artículo", {{"PVP 1", 10}, {"Stock", 100}, {"Tipo Impuesto", 1}});
    rejilla();
    escribe("A");
    tecla(Qt::Key_Return);
    lg().fija_cursor(1, col::PVP);
    escribe("121");
    tecla(Qt::Key_Return);
    // The tax is taken out of the typed figure: 121 / 1,21 = 100,00 at the rate of 21.
    EXPECT_EQ(lg().texto(1, col::Precio), "100,00");
    EXPECT_EQ(lg().texto(1, col::Importe), "100,00");
}

TEST_F(Rejilla, LockedColumnsAndTheSearchButton) {
    opcion("BloqueoDatos", "Si");
    rejilla();
    bool habilitada = false;
    QObject::connect(g, &RejillaLineas::busqueda_habilitada, [&](bool si) { habilitada = si; });
    for (int c : {col::Descripcion, col::Precio, col::Descuento}) {
        SCOPED_TRACE(c);
        lg().fija_cursor(1, c);
        escribe("5");
        EXPECT_FALSE(g->Pic1()->isVisible());
        // visualRect() answers in viewport coordinates, so the double click has to go to the
        // viewport and not to the grid itself.
        const QRect r = g->visualRect(g->model()->index(0, c));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_FALSE(g->Pic1()->isVisible());
    }
    host.tarifa_descuento = {true, "2", "12,00", {}};
    lg().fija_cursor(1, col::Precio);
    tecla(Qt::Key_F4);
    // The lock stops typing and double clicks, but F4 still brings a picked price into the editor.
    EXPECT_TRUE(g->Pic1()->isVisible());
    EXPECT_EQ(g->txtEdit()->text(), "12,00");
    tecla(Qt::Key_Escape);

    // Lifts the lock on the discount although BloqueoDatos stays on.
    opcion("PermitirDescuentos", "Si");
    lg().fija_cursor(1, col::Descuento);
    escribe("7");
    EXPECT_TRUE(g->Pic1()->isVisible());
    tecla(Qt::Key_Escape);

    std::vector<int> con_busqueda;
    for (int c = 0; c < col::Total; ++c) {
        // Moving the current cell is what makes the grid signal whether a search exists there;
        // `habilitada` holds the last answer. Code, batch, expiry, serial number, price and
        // discount have one.
        g->setCurrentIndex(g->model()->index(0, c));
        if (habilitada) con_busqueda.push_back(c);
    }
    EXPECT_EQ(con_busqueda, std::vector<int>({0, 3, 4, 5, 7, 9}));
}

TEST_F(Rejilla, LongDescriptionIsSplitAtTheLastBlank) {
    rejilla();
    // One character over the limit of 250, with the single blank at position 200. The first piece
    // keeps that blank, giving 200 and 51.
    const QString texto = QString(199, 'a') + ' ' + QString(51, 'b');
    ASSERT_EQ(texto.size(), 251);
    lg().fija_cursor(1, col::Descripcion);
    escribe("a");
    g->txtEdit()->setText(texto);
    // setText() does not emit textEdited, so the line object is told of the new text here. What it
    // was last told is what Enter confirms.
    lg().texto_editor(texto);
    tecla(Qt::Key_Return);
    ASSERT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(lg().texto(1, col::Descripcion).size(), 200);
    EXPECT_EQ(lg().texto(2, col::Descripcion), QString(51, 'b'));
    EXPECT_EQ(lg().fila(), 1);
    EXPECT_EQ(lg().columna(), col::Cantidad);

    // No blank: cut at 250.
    lg().fija_cursor(2, col::Descripcion);
    escribe("c");
    lg().texto_editor(QString(260, 'c'));
    tecla(Qt::Key_Return);
    EXPECT_EQ(lg().texto(2, col::Descripcion).size(), 250);
    EXPECT_EQ(lg().texto(3, col::Descripcion), QString(10, 'c'));
}

TEST_F(Rejilla, PromptsBoxesAmountAndDate) {
    articulo("B", "Cajas", {{"PVP 1", 1}, {"Unidades Bulto", 12}, {"Stock", 1000}});
    // Set before the grid is built, as the expiry column used further down depends on it.
    estado().PedirLote = true;
    rejilla();
    lg().fija_texto(1, col::Articulo, "B");
    lg().fija_cursor(1, col::Cantidad);
    // Answers are taken in order: the x brings an error message and a second prompt, which gets
    // the 3. That makes at least three entries in the register, with the error between the two
    // prompts.
    msg.responde_texto("x");
    msg.responde_texto("3");
    tecla(Qt::Key_F4);
    ASSERT_GE(msg.registro().size(), 3u);
    EXPECT_EQ(msg.registro()[0].texto, "Introduzca el número de cajas (1 caja = 12 unidades): ");
    EXPECT_EQ(msg.registro()[0].defecto, "1");
    EXPECT_EQ(msg.registro()[0].titulo, "Facturas de Venta");
    EXPECT_EQ(msg.registro()[1].texto, "Solo se permiten valores numéricos");
    // 3 boxes of 12 units. The result waits in the open editor as a plain 36 and becomes 36,00
    // when Enter confirms it.
    EXPECT_EQ(lg().texto(1, col::Cantidad), "36");
    EXPECT_TRUE(g->Pic1()->isVisible());
    EXPECT_EQ(g->txtEdit()->text(), "36");
    tecla(Qt::Key_Return);
    EXPECT_EQ(lg().texto(1, col::Cantidad), "36,00");
    // Half a box is half its units.
    lg().fija_cursor(1, col::Cantidad);
    msg.responde_texto("1,5");
    tecla(Qt::Key_F4);
    tecla(Qt::Key_Return);
    EXPECT_EQ(lg().texto(1, col::Cantidad), "18,00");
    lg().fija_cursor(1, col::Cantidad);
    msg.responde_texto("0,25");
    tecla(Qt::Key_F4);
    tecla(Qt::Key_Return);
    EXPECT_EQ(lg().texto(1, col::Cantidad), "3,00");

    msg.limpia();
    lg().fija_texto(1, col::Cantidad, "4,00");
    lg().fija_texto(1, col::Importe, "4,00");
    lg().fija_cursor(1, col::Importe);
    msg.responde_texto("100");
    tecla(Qt::Key_F4);
    EXPECT_EQ(msg.registro().front().texto, "Introduzca el importe: ");
    EXPECT_EQ(msg.registro().front().defecto, "4,00");
    // The typed amount is divided by the quantity, 100 / 4 = 25,00, and the amount is then worked
    // out from that price. The cursor stays on the amount, which the next F4 relies on.
    EXPECT_EQ(lg().texto(1, col::Precio), "25,00");
    EXPECT_EQ(lg().texto(1, col::Importe), "100,00");
    EXPECT_EQ(lg().columna(), col::Importe);
    // A large amount keeps its cents in the price worked back from it.
    msg.limpia();
    lg().fija_texto(1, col::Cantidad, "1,00");
    msg.responde_texto("1234567,89");
    tecla(Qt::Key_F4);
    EXPECT_EQ(lg().texto(1, col::Precio), "1.234.567,89");
    EXPECT_EQ(lg().texto(1, col::Importe), "1.234.567,89");

    msg.limpia();
    lg().fija_cursor(1, col::Caducidad);
    escribe("31-02-2026");
    tecla(Qt::Key_Return);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Fecha incorrecta."}));
    EXPECT_EQ(msg.ultimo().titulo, "Facturas de Venta");
    // An impossible date leaves the cell empty and the cursor in place, so the next date can be
    // typed at once. A short form such as 1/3/26 is accepted and written out in full.
    EXPECT_EQ(lg().texto(1, col::Caducidad), "");
    EXPECT_EQ(lg().columna(), col::Caducidad);
    escribe("1/3/26");
    tecla(Qt::Key_Return);
    EXPECT_EQ(lg().texto(1, col::Caducidad), "01-03-2026");
    EXPECT_EQ(lg().columna(), col::Cantidad);
}

TEST_F(Rejilla, LineCommandsMoveTextsAndMarkTheDocument) {
    rejilla();
    for (int f = 1; f <= 5; ++f) {
        while (lg().modelo().filas() <= f) lg().modelo().agrega_fila();
        lg().fija_texto(f, col::Articulo, QString::number(f));
        lg().fija_texto(f, col::Cantidad, "1");
        lg().fija_texto(f, col::Precio, QString::number(f * 10));
        // Odd lines are white and even ones grey, to tell a colour that stays with its position
        // from one that travels with the texts.
        lg().modelo().fija_color(f, col::Articulo, f % 2 ? QColor(Qt::white) : QColor(Qt::gray));
    }
    auto codigos = [&] {
        QStringList r;
        for (int f = 1; f < lg().modelo().filas(); ++f) r << lg().texto(f, col::Articulo);
        return r;
    };
    lg().fija_cursor(2, col::Precio);
    lg().btnArtNuevo_Click();
    EXPECT_EQ(codigos(), QStringList({"1", "2", "", "3", "4", "5"}));
    EXPECT_EQ(lg().fila(), 3);
    EXPECT_EQ(lg().modelo().color(3, col::Articulo), QColor(Qt::white));  // colours stay put
    EXPECT_EQ(host.modificados, 1);

    lg().fija_cursor(3, col::Articulo);
    lg().btnArtPartida_Click();
    EXPECT_EQ(codigos(), QStringList({"1", "2", "", "", "3", "4", "5"}));
    // The subtotal goes in below the current line and adds up the lines above it: 1 * 10 + 1 * 20
    // = 30,00.
    EXPECT_EQ(lg().texto(4, col::Descripcion), "Total Partida");
    EXPECT_EQ(lg().texto(4, col::Importe), "30,00");

    lg().fija_texto(2, col::Serie, "SN-9");
    lg().fija_cursor(2, col::Precio);
    lg().btnArtEliminar_Click();
    EXPECT_EQ(codigos(), QStringList({"1", "", "", "3", "4", "5"}));
    EXPECT_EQ(lg().fila(), 2);
    EXPECT_EQ(lg().columna(), col::Articulo);
    // Deleting a line that has a serial number records the pair of article code and number.
    ASSERT_EQ(lg().series_liberadas().size(), 1u);
    EXPECT_EQ(lg().series_liberadas()[0], std::make_pair(QString("2"), QString("SN-9")));

    lg().eliminar_articulo(6);
    EXPECT_EQ(codigos(), QStringList({"1", "", "", "3", "4"}));
    // With the last line deleted, the cursor moves up to the new last one.
    EXPECT_EQ(lg().fila(), 5);
    while (lg().modelo().filas() > 2) lg().eliminar_articulo(1);
    // The last remaining line is emptied and not removed, so the grid keeps one row to type in.
    lg().eliminar_articulo(1);
    EXPECT_EQ(codigos(), QStringList({""}));
    EXPECT_EQ(g->model()->rowCount(), 1);

    // The sales documents' window sends a new line opened on the first one to the end.
    rejilla(PerfilLineas::documentos_venta("Pedidos de Clientes"));
    lg().fija_texto(1, col::Articulo, "a");
    lg().modelo().agrega_fila();
    lg().fija_texto(2, col::Articulo, "b");
    lg().fija_cursor(1, col::Articulo);
    lg().nuevo_articulo();
    EXPECT_EQ(lg().fila(), 3);
    EXPECT_EQ(lg().texto(2, col::Articulo), "b");
}

// What makes a row a line for the save: something typed in the article, description, quantity or
// price; the amount the totals write, a rate or a discount alone do not.
TEST(FilaSinDatos, OnlyTheTypedColumnsCount) {
    struct Caso {
        int columna;
        const char* texto;
        bool sin_datos;
    } casos[] = {{-1, "", true},           {col::Importe, "0,00", true}, {col::IVA, "21", true},
                 {col::Descuento, "5", true}, {col::Cantidad, "0", true}, {col::Precio, "0,00", true},
                 {col::Articulo, "A", false}, {col::Descripcion, "Portes", false},
                 {col::Cantidad, "2", false}, {col::Precio, "0,5", false}, {col::Cantidad, "-1", false}};
    for (const Caso& c : casos) {
        QStringList celdas;
        // Makes the row one cell longer than the standard columns, as a profile with a column of
        // its own does.
        for (int i = 0; i < col::Total + 1; ++i) celdas << (i == c.columna ? QString::fromUtf8(c.texto) : QString());
        EXPECT_EQ(fila_sin_datos(celdas), c.sin_datos) << c.columna << " " << c.texto;
    }
    // A list without cells also counts as a row without data.
    EXPECT_TRUE(fila_sin_datos({}));
}

TEST_F(Rejilla, WidthsComeFromTheSettingsAndGoBackOnClose) {
    rejilla();
    // Columns whose option is off get 2 twips. The list ends at column 12 because the price with
    // tax, column 13, keeps no width in the settings.
    const int defecto[] = {2100, 3300, 2, 2, 2, 2, 800, 950, 2, 600, 1000, 400, 400};
    for (int c = 0; c <= 12; ++c) EXPECT_EQ(g->ancho_twips(c), defecto[c]) << c;
    g->guarda_anchos();
    for (int c = 0; c <= 12; ++c)
        EXPECT_EQ(GetSetting("Opciones", QString("AnchoCol%1FacVentas").arg(c)), QString::number(defecto[c])) << c;
    EXPECT_EQ(GetSetting("Opciones", "PrimeraVez34FacVentas"), "No");

    // The first run of this layout reads the shifted keys.
    SaveSetting("Opciones", "PrimeraVez34FacVentas", "");
    SaveSetting("Opciones", "AnchoCol8FacVentas", "1300");
    SaveSetting("Opciones", "AnchoCol7FacVentas", "700");
    SaveSetting("Opciones", "AnchoCol2FacVentas", "2.100");
    SaveSetting("Opciones", "AnchoCol4FacVentas", "5");
    SaveSetting("Opciones", "AnchoCol6FacVentas", "abc");
    estado().PedirLote = true;
    estado().PedirNumeroSerie = true;
    opcion("Residuos", "Si");
    opcion("TextoImpuesto1", "IGIC");
    rejilla();
    // Amount is column 10 but takes the width stored under 8, and discount, column 9, the one
    // under 7.
    EXPECT_EQ(g->ancho_twips(col::Importe), 1300);
    EXPECT_EQ(g->ancho_twips(col::Descuento), 700);
    // The point in "2.100" is read as a thousands separator, not as a decimal.
    EXPECT_EQ(g->ancho_twips(col::Coste), 2100);
    EXPECT_EQ(g->ancho_twips(col::Lote), 2100);
    // With its option on, the serial number column gets a usable width, although the one saved for
    // it earlier was 2.
    EXPECT_EQ(g->ancho_twips(col::Serie), 1200);
    // Price takes the text stored under 6, and "abc" counts as 0.
    EXPECT_EQ(g->ancho_twips(col::Precio), 0);
    EXPECT_EQ(g->ancho_twips(col::Residuo), 600);
    EXPECT_EQ(g->model()->headerData(col::IVA, Qt::Horizontal).toString(), "IGIC");
    EXPECT_EQ(g->model()->headerData(col::Residuo, Qt::Horizontal).toString(), "P. Residuo");
    EXPECT_EQ(g->model()->headerData(col::Lote, Qt::Horizontal).toString(), "Lote");
    QTableWidget bases;
    g->configura_bases(&bases);
    EXPECT_EQ(bases.horizontalHeaderItem(1)->text(), "%IGIC");
    EXPECT_EQ(bases.horizontalHeaderItem(3)->text(), "%RE");
    QTreeView recibos;
    ModeloTextos modelo;
    // The receipt has three texts for eleven columns. View and model stay owned by the caller, as
    // setting a model on a Qt view does not hand it over.
    RejillaLineas::muestra_recibos(&recibos, &modelo, {{"1", "20-02-2026", "82,72"}});
    ASSERT_EQ(recibos.model(), &modelo);
    ASSERT_EQ(modelo.columnCount(), 11);
    EXPECT_EQ(modelo.headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), "Domicilio Banco");
    EXPECT_EQ(modelo.headerData(10, Qt::Horizontal, Qt::DisplayRole).toString(), "IBAN");
    EXPECT_EQ(modelo.texto(0, 2), "82,72");
    EXPECT_EQ(modelo.index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    EXPECT_EQ(recibos.columnWidth(1), 70);
    RejillaLineas::muestra_recibos(&recibos, &modelo, {}, true);
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_EQ(recibos.columnWidth(1), 78);
}

TEST_F(Rejilla, AProfileLaysOutItsOwnColumns) {
    // A grid of its own: the quantity captioned otherwise and a cell of its own after the PVP.
    PerfilLineas p = PerfilLineas::facturas_venta();
    // A suffix and first-run key of its own keep this profile's widths apart from those of the
    // sales invoices, which is checked below.
    p.sufijo_anchos = "Prueba";
    p.clave_primera_vez = "PrimeraVezPrueba";
    p.columnas[col::Cantidad].titulo = "Unidades";
    p.columnas.push_back({"Obra", 900, true, ColumnaLineas::Uso::Siempre, ColumnaLineas::Rotulo::Propio, 14});
    // The added column takes the first index after the standard ones, 14, which is also the number
    // its width is stored under.
    const int obra = col::Total;
    rejilla(p);
    ASSERT_EQ(g->model()->columnCount(), 15);
    EXPECT_EQ(g->model()->headerData(col::Cantidad, Qt::Horizontal).toString(), "Unidades");
    EXPECT_EQ(g->model()->headerData(obra, Qt::Horizontal).toString(), "Obra");
    EXPECT_EQ(g->ancho_twips(obra), 900);

    // Its cells move with their rows like the others.
    ModeloLineas& m = lg().modelo();
    m.fija_texto(1, obra, "7");
    m.fija_texto(1, col::Articulo, "A");
    m.inserta_fila(1);
    EXPECT_EQ(m.fila(2).mid(obra), QStringList({"7"}));
    EXPECT_EQ(m.texto(2, col::Articulo), "A");
    EXPECT_EQ(g->model()->data(g->model()->index(1, obra), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    m.elimina_fila(1);
    EXPECT_EQ(m.texto(1, obra), "7");

    // Its width is kept under its profile's keys; the PVP keeps none.
    g->guarda_anchos();
    EXPECT_EQ(GetSetting("Opciones", "AnchoCol14Prueba"), "900");
    EXPECT_EQ(GetSetting("Opciones", "AnchoCol13Prueba"), "");
    EXPECT_EQ(GetSetting("Opciones", "AnchoCol6FacVentas"), "");
    SaveSetting("Opciones", "AnchoCol14Prueba", "1500");
    rejilla(p);
    EXPECT_EQ(g->ancho_twips(obra), 1500);
}

TEST_F(Rejilla, LooksRightOnScreen) {
    articulo("A", "Tornillo de acero inoxidable", {{"PVP 1", 0.35}, {"Stock", 1000}, {"Tipo Impuesto", 1}});
    opcion("Residuos", "Si");
    estado().PedirLote = true;
    rejilla();
    ventana->resize(1250, 300);
    escribe("A");
    tecla(Qt::Key_Return);
    // With batches on, Enter passes through batch and expiry before the quantity.
    for (const char* valor : {"L-2026", "01-12-2026", "100"}) {
        escribe(valor);
        tecla(Qt::Key_Return);
    }
    lg().nuevo_articulo();
    lg().fija_texto(2, col::Descripcion, "Total Partida");
    lg().calcula_totales();
    lg().fija_cursor(1, col::Precio);
    // No Enter follows, so the editor is still open over the cell when the picture is taken.
    escribe("0,4");
    QApplication::processEvents();
    const QImage imagen = ventana->grab().toImage();
    // With TARNEX_CAPTURA set to a path, the picture is also saved there for viewing; the checks
    // are the same either way.
    const QString fichero = qEnvironmentVariable("TARNEX_CAPTURA");
    if (!fichero.isEmpty()) imagen.save(fichero);
    // The editor's orange frame stands over the price cell.
    const QRect celda = g->visualRect(g->model()->index(0, col::Precio));
    EXPECT_TRUE(g->Pic1()->geometry().contains(celda.center()));
    // The editor's geometry is relative to the viewport and the picture shows the whole window, so
    // the point is converted first. Five pixels down from the corner lies on the left side of the
    // frame.
    const QPoint borde = g->viewport()->mapTo(ventana.get(), g->Pic1()->geometry().topLeft() + QPoint(0, 5));
    EXPECT_EQ(imagen.pixelColor(borde), QColor(255, 128, 0));
}

}  // namespace
}  // namespace tarnex::pruebas

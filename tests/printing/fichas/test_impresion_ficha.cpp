/*
 * Checks how a card is printed by running it against a recording canvas and comparing the strokes
 * left behind: kind, position in centimetres, colour and text. A test stores a format and its
 * numbered items, prints a key, and reads the strokes in drawing order, where an end stroke closes
 * the job. Text widths and line heights come from functions set on the canvas, so expected
 * positions can be worked out by hand. The last test prints to a real PDF and compares the words
 * found there with a recording that measures like the printer.
 */
#include "FichasPrueba.h"

#include "core/config/Configuracion.h"
#include "core/text/MensajesEstandar.h"
#include "printing/fichas/ImpresionFicha.h"
#include "printing/lienzo/LienzoPintor.h"

#include <QImage>
#include <QPageLayout>
#include <QPrinter>

namespace tarnex::pruebas {

using impresion::EstadoImpresion;

// Gives the tests one way to print a card with fixed measures, filters over the recorded strokes
// and a maker of picture files. A test that needs its own canvas measures must call the print
// routine directly, because imprime sets them again on each call.
class ImpresionFicha : public PruebaFichas {
protected:
    // A recording page: each character 0.2 cm wide, each line 0.5 cm; right alignment measures
    // 0.1 cm a character unless told.
    impresion::ResultadoImpresion imprime(LienzoGrabacion& l, qint32 formato, const QVariant& clave,
                                          bool prueba = false,
                                          impresion::MedidaTexto medida = {}) {
        l.fija_medidas([](const QString& t, const impresion::FuenteLienzo&) { return t.size() * 0.2; },
                       [](const impresion::FuenteLienzo&) { return 0.5; });
        // This width differs from the 0.2 set on the canvas, so a right-aligned x shows which
        // measure was used: four characters shift by 0.4, not 0.8.
        if (!medida) medida = [](const QString& t) { return t.size() * 0.1; };
        // The type of the key picks the routine: a QString is taken as an article reference, and
        // any other type is read as an integer code.
        if (clave.typeId() == QMetaType::QString)
            return impresion::imprime_ficha_articulo(l, formato, clave.toString(), prueba, medida);
        return impresion::imprime_ficha(l, formato, clave.toInt(), prueba, medida);
    }
    // The texts drawn, in order, with their positions.
    static std::vector<const Trazo*> textos(const LienzoGrabacion& l) {
        // The pointers lead into the canvas's own stroke list, so use them only while that canvas
        // lives and its list is unchanged.
        std::vector<const Trazo*> r;
        for (const Trazo& t : l.trazos)
            if (t.tipo == Trazo::Tipo::Texto) r.push_back(&t);
        return r;
    }
    static std::vector<const Trazo*> de_tipo(const LienzoGrabacion& l, Trazo::Tipo tipo) {
        std::vector<const Trazo*> r;
        for (const Trazo& t : l.trazos)
            if (t.tipo == tipo) r.push_back(&t);
        return r;
    }
    // A PNG of that many pixels in the test folder; its stored name.
    QString png(const QString& nombre, int ancho, int alto) {
        QImage img(ancho, alto, QImage::Format_RGB32);
        img.fill(Qt::red);
        EXPECT_TRUE(img.save(ruta(nombre), "PNG"));
        return ruta(nombre);
    }
};

TEST_F(ImpresionFicha, LineLimitComesFromTheSetting) {
    // A hundred characters with a blank at every fifth place: a break can fall exactly at 35 or
    // 70, so the first line's length equals the limit. An empty or non-numeric setting falls back
    // to 70.
    bd->Execute("UPDATE [Obras] SET [Observaciones] = ? WHERE [Codigo] = 1",
                {QString("aaaa ").repeated(20)});
    formato_ficha(1, "Obras");
    item_ficha(1, 1, "Observaciones", 1, 1);
    const struct {
        QString ajuste;
        int primera;
    } casos[] = {{"", 70}, {"35", 35}, {"abc", 70}};
    for (const auto& c : casos) {
        SaveSetting("Opciones", "ImprimirCaracteresLinea", c.ajuste);
        LienzoGrabacion l;
        ASSERT_TRUE(imprime(l, 1, 1).impreso());
        ASSERT_FALSE(textos(l).empty());
        EXPECT_EQ(textos(l).front()->texto.size(), c.primera) << qPrintable(c.ajuste);
    }
}

TEST_F(ImpresionFicha, MissingFormatOrPrinter) {
    formato_ficha(1, "Obras");
    item_ficha(1, 1, "Nombre Empresa", 1, 1);
    fija_lista_impresoras([] { return QStringList(); });
    LienzoGrabacion l;
    // The format is looked for before the printer: a missing one says nothing.
    EXPECT_EQ(imprime(l, 5, 1).estado, EstadoImpresion::FormatoInexistente);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(imprime(l, 1, 1).estado, EstadoImpresion::SinImpresora);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"No existe ninguna impresora instalada en este equipo."});
    EXPECT_TRUE(l.trazos.empty());
}

TEST_F(ImpresionFicha, PageSizeHoldsForTheJobAlone) {
    // Sizes are in twips, 567 to the centimetre: 21 cm is 11907, and 10.5 cm gives 5953.5, held as
    // 5954. With the default page flag set, the format's own size is ignored and the page stays as
    // it was.
    const struct {
        QVariant predeterminada;
        double ancho;
        std::optional<QSizeF> durante;
    } casos[] = {{false, 21, QSizeF(11907, 16840)},
                 {false, 10.5, QSizeF(5954, 16840)},
                 {true, 21, std::nullopt}};
    qint32 codigo = 0;
    for (const auto& c : casos) {
        ++codigo;
        formato_ficha(codigo, "Obras",
                      {{"Pagina Predeterminada", c.predeterminada}, {"Ancho", c.ancho}});
        item_ficha(codigo, 1, "Nombre", 1, 1);
        const QSizeF antes(11000, 15000);
        LienzoGrabacion espia;
        espia.pagina_twips = antes;
        std::optional<QSizeF> durante;
        // The line height function serves as a probe: it is called while the card is being drawn,
        // when the job's page size is in force. If it were never called, durante would stay empty
        // and the comparison below would fail.
        espia.fija_medidas({}, [&](const impresion::FuenteLienzo&) {
            durante = espia.pagina_twips;
            return 0.5;
        });
        ASSERT_TRUE(impresion::imprime_ficha(espia, codigo, 1, false).impreso());
        EXPECT_EQ(durante, c.durante ? c.durante : std::optional<QSizeF>(antes)) << codigo;
        EXPECT_EQ(espia.pagina_twips, antes);
    }
}

TEST_F(ImpresionFicha, PicturesFirstThenItemsInLineOrder) {
    const QString dos = png("dos.png", 96, 48), tres = png("tres.png", 192, 96);
    // The first picture names a file that does not exist: it is passed over, and the other two are
    // still drawn.
    formato_ficha(1, "Obras",
                  {{"Archivo Imagen 1", ruta("no-esta.png")}, {"Horizontal Imagen 1", 1.0},
                   {"Vertical Imagen 1", 1.0}, {"Archivo Imagen 2", dos},
                   {"Horizontal Imagen 2", 2.0}, {"Vertical Imagen 2", 3.0},
                   {"Archivo Imagen 3", tres}, {"Horizontal Imagen 3", 5.0},
                   {"Vertical Imagen 3", 6.0}});
    // Stored as 3, 1, 2, so the order of insertion cannot pass for the order of line numbers.
    item_ficha(1, 3, "Texto Fijo", 1, 3, {{"Texto", "tres"}});
    item_ficha(1, 1, "Texto Fijo", 1, 1, {{"Texto", "uno"}});
    item_ficha(1, 2, "Texto Fijo", 1, 2, {{"Texto", "dos"}});
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 1).impreso());
    ASSERT_EQ(l.trazos.size(), 6u);
    const auto imagenes = de_tipo(l, Trazo::Tipo::Imagen);
    ASSERT_EQ(imagenes.size(), 2u);
    EXPECT_EQ(imagenes[0], &l.trazos[0]);
    // At 96 dots an inch: 96 pixels are 2.54 cm.
    EXPECT_NEAR(imagenes[0]->x, 2, Tol);
    EXPECT_NEAR(imagenes[0]->y, 3, Tol);
    EXPECT_NEAR(imagenes[0]->x2, 2 + 2.54, Tol);
    EXPECT_NEAR(imagenes[0]->y2, 3 + 1.27, Tol);
    EXPECT_NEAR(imagenes[1]->x, 5, Tol);
    EXPECT_NEAR(imagenes[1]->x2, 5 + 5.08, Tol);
    EXPECT_EQ(l.textos(), (QStringList{"uno", "dos", "tres"}));
    EXPECT_EQ(l.trazos.back().tipo, Trazo::Tipo::Fin);
}

TEST_F(ImpresionFicha, KeyNotFoundStillPrintsTheCardAndEachCardIsAJob) {
    formato_ficha(1, "Obras");
    item_ficha(1, 1, "Nombre Empresa", 1, 1);
    item_ficha(1, 2, "Nombre", 1, 2);
    item_ficha(1, 3, "Razon Social Cliente", 1, 3);
    LienzoGrabacion l;
    // No works record has code 99: the company name does not depend on the record and is printed,
    // while the two other fields add no text.
    ASSERT_TRUE(imprime(l, 1, 99).impreso());
    EXPECT_EQ(l.textos(), QStringList{"Tarnex Pruebas SL"});
    ASSERT_TRUE(imprime(l, 1, 1).impreso());
    EXPECT_EQ(de_tipo(l, Trazo::Tipo::Fin).size(), 2u);
    EXPECT_EQ(l.textos().mid(1), (QStringList{"Tarnex Pruebas SL", "Nave", "Cliente Siete SA"}));
}

TEST_F(ImpresionFicha, ArticleCardsSeekTheReferenceAndDrawTheRecordsPicture) {
    const QString foto = png("a1.png", 48, 48);
    // A script renamed as a picture, and a picture too large to be a logo.
    QFile guion(ruta("guion.jpg"));
    // The name ends in .jpg but the content is no image, so the card for A2 prints without a
    // picture.
    ASSERT_TRUE(guion.open(QIODevice::WriteOnly));
    guion.write("#!/bin/sh\nrm -rf /\n");
    guion.close();
    const QString enorme = png("enorme.png", 20000, 10);
    inserta("Articulos", {{"Referencia", "A1"}, {"Descripcion", "Tornillo"}, {"Archivo Imagen", foto}});
    inserta("Articulos", {{"Referencia", "A2"}, {"Archivo Imagen", ruta("guion.jpg")}});
    inserta("Articulos", {{"Referencia", "A3"}, {"Archivo Imagen", enorme}});
    formato_ficha(1, "Articulos");
    // On an article card both names draw the picture of the article's own record, hence two images
    // from the single file of A1.
    item_ficha(1, 1, "Imagen Cliente", 2, 2);
    item_ficha(1, 2, "Imagen Articulo", 8, 9);
    item_ficha(1, 3, "Descripcion", 1, 12);
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, QString("A1")).impreso());
    const auto imagenes = de_tipo(l, Trazo::Tipo::Imagen);
    ASSERT_EQ(imagenes.size(), 2u);
    EXPECT_NEAR(imagenes[0]->x, 2, Tol);
    EXPECT_NEAR(imagenes[1]->y, 9, Tol);
    EXPECT_EQ(l.textos(), QStringList{"Tornillo"});
    for (const char* ref : {"A2", "A3", "A9"}) {
        LienzoGrabacion otra;
        ASSERT_TRUE(imprime(otra, 1, QString(ref)).impreso());
        EXPECT_TRUE(de_tipo(otra, Trazo::Tipo::Imagen).empty()) << ref;
    }
}

TEST_F(ImpresionFicha, RightAlignmentEndsTheTextAtItsPlaceMeasuredInItsOwnFont) {
    formato_ficha(1, "Obras");
    item_ficha(1, 1, "Texto Fijo", 15, 1,
               {{"Texto", "Total"}, {"Alineacion", "Derecha"}, {"Tamaño", 20}, {"Negrita", true}});
    item_ficha(1, 2, "Texto Fijo", 15, 2, {{"Texto", "Total"}, {"Alineacion", "Derecha"}, {"Tamaño", 10}});
    item_ficha(1, 3, "Texto Fijo", 15, 3, {{"Texto", "Total"}, {"Alineacion", "derecha"}});
    // A hundredth of a centimetre a character and a point, twice that in bold.
    LienzoGrabacion l;
    l.fija_medidas([](const QString& t, const impresion::FuenteLienzo& f) {
        return t.size() * f.tamano * (f.negrita ? 0.02 : 0.01);
    }, [](const impresion::FuenteLienzo&) { return 0.5; });
    ASSERT_TRUE(impresion::imprime_ficha(l, 1, 1, false).impreso());
    const auto t = textos(l);
    ASSERT_EQ(t.size(), 3u);
    // "Total" has five characters: 5 * 20 * 0.02 = 2 puts the first at 13, and 5 * 10 * 0.01 = 0.5
    // puts the second at 14.5. The third stays at 15, because "derecha" in lower case does not
    // count as right alignment.
    EXPECT_NEAR(t[0]->x, 13, Tol);
    EXPECT_NEAR(t[1]->x, 14.5, Tol);
    EXPECT_NEAR(t[2]->x, 15, Tol);
    // A measure handed in is used as it is.
    LienzoGrabacion dada;
    ASSERT_TRUE(imprime(dada, 1, 1, false, [](const QString&) { return 0.8; }).impreso());
    ASSERT_EQ(textos(dada).size(), 3u);
    EXPECT_NEAR(textos(dada)[0]->x, 14.2, Tol);
}

TEST_F(ImpresionFicha, MemoValuesWrapAtBlanksOneLinePitchApart) {
    // A break comes after the last blank that fits in the limit, and that blank stays on the line:
    // with a limit of 3, "ab  cd" gives "ab " and then " cd". A run without blanks is cut at the
    // limit. The pitch is 280 / 567 = 0.4938 cm, not the 0.5 that the canvas reports as line
    // height.
    const struct {
        QString valor;
        QString limite;
        bool derecha;
        QStringList lineas;
        std::vector<double> y;
    } casos[] = {
        {"abc def ghij", "5", false, {"abc ", "def ", "ghij"}, {3, 3.4938, 3.9877}},
        {"ab  cd", "3", false, {"ab ", " cd"}, {3, 3.4938}},
        {QString(30, 'w'), "10", false, {QString(10, 'w'), QString(10, 'w'), QString(10, 'w')},
         {3, 3.4938, 3.9877}},
        {"abc def ghij", "5", true, {"abc ", "def ", "ghij"}, {3, 3.4938, 3.9877}},
    };
    for (const auto& c : casos) {
        bd->Execute("UPDATE [Obras] SET [Observaciones] = ? WHERE [Codigo] = 1", {c.valor});
        bd->Execute("DELETE FROM [Formatos Impresion Ficheros]");
        bd->Execute("DELETE FROM [Campos Impresion Ficheros]");
        formato_ficha(1, "Obras");
        item_ficha(1, 1, "Observaciones", 6, 3,
                   {{"Tamaño", 10}, {"Alineacion", c.derecha ? "Derecha" : "Izquierda"}});
        SaveSetting("Opciones", "ImprimirCaracteresLinea", c.limite);
        LienzoGrabacion l;
        ASSERT_TRUE(imprime(l, 1, 1).impreso());
        const auto t = textos(l);
        ASSERT_EQ(t.size(), c.lineas.size()) << qPrintable(c.valor);
        // The trailing blank counts in the width: "abc " aligned right starts at 6 - 0.4 = 5.6.
        for (std::size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i]->texto, c.lineas[static_cast<int>(i)]);
            EXPECT_NEAR(t[i]->y, c.y[i], 1e-4);
            // Each line is aligned by itself.
            EXPECT_NEAR(t[i]->x, c.derecha ? 6 - 0.1 * t[i]->texto.size() : 6, Tol);
        }
    }
    // In a test print the placeholder is one line.
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 1, true).impreso());
    EXPECT_EQ(l.textos(), QStringList{QString(40, 'X')});
}

TEST_F(ImpresionFicha, LinesBoxesAndColours) {
    formato_ficha(1, "Obras");
    int n = 0;
    const auto item = [&](const QString& campo, double x, double y, const QVariantMap& otros) {
        item_ficha(1, ++n, campo, x, y, otros);
    };
    item("Línea", 2, 5, {{"FinHorizontal", 12.0}, {"FinVertical", 5.0}, {"Color", "Azul"}});
    // White outlines and fills come out as light grey, 0xC0C0C0.
    item("Cuadro", 1, 1, {{"FinHorizontal", 3.0}, {"FinVertical", 2.0}, {"Color", "Blanco"}});
    item("Cuadro Sombreado", 1, 3, {{"FinHorizontal", 3.0}, {"FinVertical", 4.0}, {"Color", "Blanco"}});
    item("Texto Fijo", 1, 6, {{"Texto", "rojo"}, {"Color", "Rojo"}});
    // A text with no colour keeps the one in use before it, red here; a box with no colour is
    // drawn in black even after red text.
    item("Texto Fijo", 1, 7, {{"Texto", "sigue"}, {"Color", QVariant()}});
    item("Cuadro", 1, 8, {{"FinHorizontal", 3.0}, {"FinVertical", 9.0}, {"Color", QVariant()}});
    // A line lacking an end coordinate is not drawn at all.
    item("Línea", 1, 10, {{"FinHorizontal", 3.0}, {"FinVertical", QVariant()}});
    item("Linea", 1, 11, {});   // no drawing kind: a column the table lacks
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 1).impreso());
    // Eight items leave seven strokes: the incomplete line and the unknown name draw nothing, and
    // the end of the job adds one.
    ASSERT_EQ(l.trazos.size(), 7u);
    const Trazo& linea = l.trazos[0];
    EXPECT_EQ(linea.tipo, Trazo::Tipo::Linea);
    EXPECT_EQ(std::tie(linea.x, linea.y, linea.x2, linea.y2), std::make_tuple(2.0, 5.0, 12.0, 5.0));
    EXPECT_EQ(linea.color, 0x800000);   // "Azul", as 0xBBGGRR
    EXPECT_EQ(l.trazos[1].tipo, Trazo::Tipo::Cuadro);
    EXPECT_EQ(l.trazos[1].color, 0xC0C0C0);
    EXPECT_EQ(l.trazos[2].tipo, Trazo::Tipo::CuadroRelleno);
    EXPECT_EQ(l.trazos[2].color, 0xC0C0C0);
    EXPECT_EQ(l.trazos[3].texto, "rojo");
    EXPECT_EQ(l.trazos[3].color, 0x000080);
    EXPECT_EQ(l.trazos[4].texto, "sigue");
    EXPECT_EQ(l.trazos[4].color, 0x000080);
    EXPECT_EQ(l.trazos[5].tipo, Trazo::Tipo::Cuadro);
    EXPECT_EQ(l.trazos[5].color, 0);
    EXPECT_EQ(l.trazos[6].tipo, Trazo::Tipo::Fin);
    // In a test print the unknown name shows its placeholder.
    LienzoGrabacion prueba;
    ASSERT_TRUE(imprime(prueba, 1, 0, true).impreso());
    EXPECT_EQ(prueba.textos(), (QStringList{"rojo", "sigue", QString(40, 'X')}));
}

TEST_F(ImpresionFicha, RealPrinterPutsTheTextsWhereTheRecordingDoes) {
    formato_ficha(1, "Obras", {{"Pagina Predeterminada", false}, {"Ancho", 21.0}, {"Alto", 29.7}});
    item_ficha(1, 1, "Nombre Empresa", 2, 3, {{"Tamaño", 12}});
    item_ficha(1, 2, "Codigo Postal Cliente", 5, 6);
    item_ficha(1, 3, "Cuadro", 1, 1, {{"FinHorizontal", 19.0}, {"FinVertical", 8.0}});
    const QString ruta_pdf = ruta("ficha.pdf");
    {
        // The user's printer is on Letter: the card's page is set for its own job alone.
        auto impresora = impresora_pdf(ruta_pdf);
        impresora->setPageSize(QPageSize(QPageSize::Letter));
        {
            // The canvas is destroyed before the printer's layout is checked, and the printer
            // before the file is read, so the PDF is complete when pdfinfo opens it.
            impresion::LienzoPintor pdf(*impresora);
            ASSERT_TRUE(impresion::imprime_ficha(pdf, 1, 1, false).impreso());
        }
        EXPECT_EQ(impresora->pageLayout().pageSize().id(), QPageSize::Letter);
    }
    // 11907 x 16840 twips; the PDF writer keeps whole points.
    const QString info = ejecuta("pdfinfo", {ruta_pdf});
    // At 20 twips a point, 11907 is 595.35 and 16840 is 842; Letter would have shown 612 x 792.
    EXPECT_TRUE(info.contains("595 x 842 pts")) << qPrintable(info);

    // A second printer, with a file of its own so that the card's PDF is not overwritten, supplies
    // the page size and text measures for the recording.
    auto medidor_impresora = impresora_pdf(ruta("medidas.pdf"));
    impresion::LienzoPintor medidor(*medidor_impresora);
    LienzoGrabacion grabado(medidor.ScaleWidth(), medidor.ScaleHeight());
    mide_como(grabado, medidor);
    ASSERT_TRUE(impresion::imprime_ficha(grabado, 1, 1, false).impreso());
    const std::vector<Palabra> leidas = palabras(ruta_pdf);
    // The PDF is read word by word, while a stroke holds the whole text, so a stroke is matched by
    // its first word, whose left edge is the text's x.
    for (const char* texto : {"Tarnex", "08001"}) {
        const Trazo* t = nullptr;
        for (const Trazo& tr : grabado.trazos)
            if (tr.tipo == Trazo::Tipo::Texto && tr.texto.startsWith(texto)) t = &tr;
        ASSERT_TRUE(t) << texto;
        const auto p = std::find_if(leidas.begin(), leidas.end(),
                                    [&](const Palabra& w) { return w.texto == texto; });
        ASSERT_NE(p, leidas.end()) << texto;
        EXPECT_NEAR(p->x, t->x, 0.05) << texto;
        EXPECT_NEAR(p->y, t->y, 0.05) << texto;
    }
}

}  // namespace tarnex::pruebas

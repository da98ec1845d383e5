/*
 * Checks the PDF cards from two sides: some checks draw into a recording document and read back
 * its operations in millimetres, others write a real file and inspect it with outside tools. Each
 * test stores a format and its items, then prints keys against rows in the test database.
 * Positions are stored in centimetres, so a recorded value is ten times the stored one. The last
 * test kills a separate process midway and looks at what it left in the folder.
 */
#include "FichasPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "printing/fichas/FichaPdf.h"
#include "printing/pdf/PdfDoc.h"

#include <QFileInfo>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using impresion::OperacionPdf;
using impresion::PdfDocGrabacion;

class FichaPdf : public PruebaFichas {
protected:
    void SetUp() override {
        PruebaFichas::SetUp();
        // Code 7 is renamed below instead of inserted, because the base fixture already supplies
        // that client; afterwards codes 1 to 10 all follow the same pattern.
        for (int n = 1; n <= 10; ++n)
            if (n != 7)
                inserta("Clientes", {{"Codigo", n}, {"Razon Social", QString("Cliente%1").arg(n)}});
        bd->Execute("UPDATE [Clientes] SET [Razon Social] = 'Cliente7' WHERE [Codigo] = 7");
    }
};

TEST_F(FichaPdf, CadaElementoLlegaAlEscritorEnMilimetros) {
    SaveSetting("Opciones", "ImprimirCaracteresLinea", "5");
    formato_ficha(1, "Obras");
    item_ficha(1, 1, "Texto Fijo", 2.5, 4,
               {{"Texto", "Hola"}, {"Negrita", true}, {"Subrayado", true}, {"Color", "Azul"},
                {"Fuente", "Courier New"}, {"Tamaño", 12}});
    item_ficha(1, 2, "Cuadro", 1, 1, {{"FinHorizontal", 5.0}, {"FinVertical", 3.0}});
    item_ficha(1, 3, "Cuadro Sombreado", 1, 1,
               {{"FinHorizontal", 5.0}, {"FinVertical", 3.0}, {"Color", "Rojo claro"}});
    item_ficha(1, 4, "Línea", 2, 5, {{"FinHorizontal", 12.0}, {"FinVertical", 5.0}});
    item_ficha(1, 5, "Razon Social Cliente", 18, 6, {{"Alineacion", "Derecha"}});
    item_ficha(1, 6, "Observaciones", 1, 3);

    PdfDocGrabacion doc;
    // Key 2 has no works record, yet it still counts as a drawn card, hence 2.
    ASSERT_EQ(impresion::dibuja_fichas_pdf(doc, 1, {"1", "2"}, false), 2);
    const OperacionPdf* hola = doc.busca("Hola");
    ASSERT_TRUE(hola);
    EXPECT_EQ(hola->pagina, 1);
    EXPECT_DOUBLE_EQ(hola->x, 25);
    EXPECT_DOUBLE_EQ(hola->y, 40);
    EXPECT_EQ(hola->estado.estilo, "BU");
    EXPECT_EQ(hola->estado.fuente, "Courier New");
    EXPECT_DOUBLE_EQ(hola->estado.tamano, 12);
    EXPECT_EQ(hola->estado.texto, (impresion::ColorPdf{0, 0, 128}));
    EXPECT_TRUE(doc.fuentes_cargadas.contains("Courier New"));

    const auto celdas = doc.de_tipo(OperacionPdf::Tipo::Celda);
    const auto cuadro = std::find_if(celdas.begin(), celdas.end(),
                                     [](const OperacionPdf* o) { return o->marco == 15 && !o->relleno; });
    ASSERT_NE(cuadro, celdas.end());
    EXPECT_DOUBLE_EQ((*cuadro)->x, 10);
    // The stored end is a corner, not a size: (5 - 1) cm gives 40 mm of width and (3 - 1) cm gives
    // 20 mm of height.
    EXPECT_DOUBLE_EQ((*cuadro)->ancho, 40);
    EXPECT_DOUBLE_EQ((*cuadro)->alto, 20);
    EXPECT_EQ((*cuadro)->texto, "");
    const auto sombra = std::find_if(celdas.begin(), celdas.end(),
                                     [](const OperacionPdf* o) { return o->relleno; });
    ASSERT_NE(sombra, celdas.end());
    EXPECT_EQ((*sombra)->estado.relleno, (impresion::ColorPdf{255, 0, 0}));
    const auto lineas = doc.de_tipo(OperacionPdf::Tipo::Linea);
    // One line per card: fixed drawings appear on the page of the missing works too.
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0]->px, (std::vector<double>{20, 120}));
    EXPECT_EQ(lineas[0]->py, (std::vector<double>{50, 50}));

    // Works 1 belongs to client 7; works 2 does not exist: its card has nothing of the first.
    const auto cliente = doc.todos("Cliente7");
    ASSERT_EQ(cliente.size(), 1u);
    EXPECT_EQ(cliente[0]->pagina, 1);
    EXPECT_EQ(cliente[0]->alineacion, impresion::AlineaDerecha);
    // The recorded x stays at the 18 cm anchor, because the alignment is passed on as a flag and
    // not subtracted beforehand.
    EXPECT_DOUBLE_EQ(cliente[0]->x, 180);
    // The memo wraps at five characters, a line pitch lower each time.
    const auto abc = doc.busca("abc ");
    const auto ghij = doc.busca("ghij");
    ASSERT_TRUE(abc && ghij);
    EXPECT_DOUBLE_EQ(abc->y, 30);
    // The text breaks into "abc ", "def " and "ghij", so the last line is two pitches down: 30 + 2
    // * 4.938 = 39.877 mm.
    EXPECT_NEAR(ghij->y, 30 + 2 * 10 * 280.0 / 567, 1e-9);
    EXPECT_EQ(doc.todos("abc ").size(), 1u);
}

TEST_F(FichaPdf, LasFichasMarcadasVanAUnPdfDeUnaPaginaCadaUna) {
    formato_ficha(2, "Clientes");
    item_ficha(2, 1, "Razon Social", 2, 2, {{"Tamaño", 14}});
    // The first argument picks the format and the second goes into the file name; the zero-padded
    // keys still find codes 2, 5 and 9.
    const auto r = impresion::ficha_pdf(2, 2, {"000002", "000005", "000009"});
    EXPECT_EQ(r.ruta, ruta("cliente2.pdf"));
    EXPECT_EQ(r.paginas, 3);
    EXPECT_TRUE(ejecuta("pdfinfo", {r.ruta}).contains(QRegularExpression("Pages:\\s+3\\n")));
    const auto leidas = palabras(r.ruta);
    ASSERT_EQ(leidas.size(), 3u);
    const char* nombres[] = {"Cliente2", "Cliente5", "Cliente9"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(leidas[i].pagina, i + 1);
        EXPECT_EQ(leidas[i].texto, nombres[i]);
        EXPECT_NEAR(leidas[i].x, 2, 0.05);
        EXPECT_NEAR(leidas[i].y, 2, 0.05);
    }
    // Nothing checked, or no such format: no file.
    EXPECT_TRUE(impresion::ficha_pdf(2, 3, {}).ruta.isEmpty());
    EXPECT_TRUE(impresion::ficha_pdf(99, 3, {"000003"}).ruta.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ruta("cliente3.pdf")));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

TEST_F(FichaPdf, ArticulosPorReferenciaYUnLogoGuardadoUnaVez) {
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(ruta("logo.png")));
    inserta("Articulos", {{"Referencia", "AB-12"}, {"Descripcion", "Tornillo"}});
    formato_ficha(3, "Articulos", {{"Archivo Imagen 1", "logo.png"}, {"Horizontal Imagen 1", 1.0},
                                   {"Vertical Imagen 1", 1.0}});
    item_ficha(3, 1, "Descripcion", 2, 6);
    QStringList claves;
    // Repeated keys are not merged: the same reference twenty times gives twenty pages.
    for (int i = 0; i < 20; ++i) claves << "AB-12";
    const auto r = impresion::ficha_articulo_pdf(3, "AB-12", claves);
    EXPECT_EQ(r.ruta, ruta("articuloAB-12.pdf"));
    EXPECT_EQ(r.paginas, 20);
    // Twenty pages show the logo, stored once.
    const QStringList lista =
        ejecuta("pdfimages", {"-list", r.ruta}).split('\n', Qt::SkipEmptyParts).mid(2);
    // The two heading lines of the pdfimages listing were dropped above, which leaves one row per
    // image shown.
    EXPECT_EQ(lista.size(), 20);
    QSet<QString> objetos;
    // Fields 10 and 11, counted from 0 once runs of blanks are collapsed, are the object number
    // and generation; one distinct pair means a single stored image.
    for (const QString& l : lista) objetos.insert(l.simplified().section(' ', 10, 11));
    EXPECT_EQ(objetos.size(), 1) << qPrintable(lista.join('\n'));
    // At its natural size at 96 dots per inch.
    PdfDocGrabacion doc;
    impresion::dibuja_fichas_pdf(doc, 3, {"AB-12"}, true);
    const auto img = doc.de_tipo(OperacionPdf::Tipo::Imagen);
    ASSERT_EQ(img.size(), 1u);
    EXPECT_DOUBLE_EQ(img[0]->x, 10);
    EXPECT_NEAR(img[0]->ancho, 200 * 25.4 / 96, 1e-9);
}

// The document lands in one step: a run killed while the cards are drawn leaves no file under
// the name, nor a piece of one.
TEST_F(FichaPdf, UnaEjecucionMatadaNoDejaFichero) {
    formato_ficha(4, "Clientes");
    for (int i = 1; i <= 30; ++i) item_ficha(4, i, "Razon Social", 1, i * 0.5);
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(TARNEX_FICHAS_A_MEDIAS, {carpeta(), "01.MDB", "4", "200000"});
    // Output can arrive in pieces, so it is gathered until the marker is complete. The loop also
    // ends if the child exits or stays silent for a minute, and the assertion below then fails.
    QByteArray dicho;
    while (!dicho.contains("a medias\n") && hijo.waitForReadyRead(60000)) dicho += hijo.readAll();
    ASSERT_TRUE(dicho.startsWith("dibujando\na medias\n")) << dicho.toStdString();
    // The child must still be at work, or the kill would prove nothing about an interrupted run.
    ASSERT_EQ(hijo.state(), QProcess::Running);
    hijo.kill();
    hijo.waitForFinished(10000);
    // The patterns also take in hidden files and names with something after .pdf, so a partial
    // file under such a name would fail the test.
    EXPECT_TRUE(QDir(carpeta()).entryList({"*.pdf*", ".*.pdf*", "cliente*"}, QDir::Files | QDir::Hidden)
                    .isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas

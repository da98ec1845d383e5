/*
 * Checks what the PDF writer is handed for header items: lines, boxes, fixed texts, wrapped notes,
 * catalogue fields and pictures. Each test saves a format in centimetres, records an invoice and
 * compares the operations, with their position in millimetres and the style and colours in force
 * when they were drawn. The wrap limit is a saved option read at drawing time, so it can change
 * between two recordings of the same format.
 */
#include "PdfPrueba.h"

#include "core/config/Configuracion.h"
#include "printing/valores/RutinasImpresion.h"

#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using formatos::Banda;
using Tipo = OperacionPdf::Tipo;

class DibujoPdf : public PruebaPdf {};

TEST_F(DibujoPdf, HeaderItemsReachTheWriterInMillimetres) {
    SaveSetting("Opciones", "ImprimirCaracteresLinea", "10");
    factura(2400001, {}, {{"Observaciones", "abc def ghij klmnop"}});
    auto f = formato_de(1, "Facturas de Venta");
    // Lines and boxes are raised 1,5 mm and texts are not. This line, at 3 cm, is drawn at 28,5 mm
    // and the boxes, at 1 cm, start at 8,5 mm.
    pon(f, Banda::Cabecera, item("Línea", 2, 3, 10, {{"FinHorizontal", 10.0}, {"FinVertical", 3.0}}));
    pon(f, Banda::Cabecera, item("Cuadro", 1, 1, 10, {{"FinHorizontal", 5.0}, {"FinVertical", 2.0}}));
    pon(f, Banda::Cabecera, item("Cuadro Sombreado", 1, 1, 10,
                                 {{"FinHorizontal", 5.0}, {"FinVertical", 2.0}, {"Color", "Rojo"}}));
    pon(f, Banda::Cabecera, item("Texto Fijo", 3, 4, 12,
                                 {{"Texto", "Hola"}, {"Negrita", true}, {"Subrayado", true},
                                  {"Alineacion", "Derecha"}}));
    pon(f, Banda::Cabecera, item("Observaciones", 2, 5));
    guarda(f);
    PdfDocGrabacion pdf;
    ASSERT_TRUE(graba(pdf, 1, {2400001}).escrito());

    const auto lineas = pdf.de_tipo(Tipo::Linea);
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0]->px, (std::vector<double>{20, 100}));
    EXPECT_NEAR(lineas[0]->py[0], 28.5, TolMm);
    EXPECT_NEAR(lineas[0]->py[1], 28.5, TolMm);

    std::vector<const OperacionPdf*> cuadros;
    // Boxes reach the writer as cells with a full frame, which tells them from the cells that
    // carry text. They keep the order of the items, so the plain one comes first.
    for (const OperacionPdf& o : pdf.operaciones)
        if (o.tipo == Tipo::Celda && o.marco == impresion::MarcoCompleto) cuadros.push_back(&o);
    ASSERT_EQ(cuadros.size(), 2u);
    for (const OperacionPdf* c : cuadros) {
        EXPECT_NEAR(c->x, 10, TolMm);
        EXPECT_NEAR(c->y, 8.5, TolMm);
        // From 1 to 5 cm across and from 1 to 2 cm down.
        EXPECT_NEAR(c->ancho, 40, TolMm);
        EXPECT_NEAR(c->alto, 10, TolMm);
    }
    EXPECT_FALSE(cuadros[0]->relleno);
    EXPECT_TRUE(cuadros[1]->relleno);
    const impresion::ColorPdf rojo{128, 0, 0};
    // The item's colour is set for text, line and fill alike.
    EXPECT_EQ(cuadros[1]->estado.texto, rojo);
    EXPECT_EQ(cuadros[1]->estado.linea, rojo);
    EXPECT_EQ(cuadros[1]->estado.relleno, rojo);

    const OperacionPdf* hola = pdf.busca("Hola");
    ASSERT_NE(hola, nullptr);
    EXPECT_EQ(hola->estado.estilo, "BU");
    EXPECT_EQ(hola->estado.tamano, 12);
    EXPECT_EQ(hola->alineacion, impresion::AlineaDerecha);
    // Right alignment goes to the writer as a flag; the position stays that of the item.
    EXPECT_NEAR(hola->x, 30, TolMm);
    EXPECT_NEAR(hola->y, 40, TolMm);

    // The limit of 10 reaches "abc def gh" and cuts after "def ". From the rest, "ghij klmno" is
    // cut after "ghij ". Each piece goes one row lower at the same left edge.
    const QStringList trozos{"abc def ", "ghij ", "klmnop"};
    for (int i = 0; i < trozos.size(); ++i) {
        const OperacionPdf* o = pdf.busca(trozos[i]);
        ASSERT_NE(o, nullptr) << qPrintable(trozos[i]);
        EXPECT_NEAR(o->y, 50 + i * impresion::alto_fila(10) * 10, TolMm);
        EXPECT_NEAR(o->x, 20, TolMm);
    }
}

TEST_F(DibujoPdf, WrapWithoutBlanksCutsAtTheLimitAndEnds) {
    SaveSetting("Opciones", "ImprimirCaracteresLinea", "4");
    factura(2400001, {}, {{"Observaciones", "abcdefghij"}});
    auto f = formato_de(1, "Facturas de Venta");
    pon(f, Banda::Cabecera, item("Observaciones", 2, 5));
    guarda(f);
    PdfDocGrabacion pdf;
    ASSERT_TRUE(graba(pdf, 1, {2400001}).escrito());
    // With no blank to cut at, each piece takes exactly four characters until the rest fits.
    EXPECT_EQ(pdf.lista_textos(), (QStringList{"abcd", "efgh", "ij"}));

    // A limit below 1 counts as 70.
    SaveSetting("Opciones", "ImprimirCaracteresLinea", "0");
    PdfDocGrabacion otro;
    ASSERT_TRUE(graba(otro, 1, {2400001}).escrito());
    EXPECT_EQ(otro.lista_textos(), QStringList{"abcdefghij"});
}

TEST_F(DibujoPdf, HeaderFieldsOfTheCatalogue) {
    bd->Execute("UPDATE [Datos Empresa] SET [Registro Mercantil] = 'Tomo 1, folio 2', "
                "[Observaciones] = 'Gracias'");
    factura(2400001);
    struct Caso {
        QString campo, esperado;
    };
    // The register can be asked for under two names. Case counts, so "nombre Empresa" is an
    // unknown field and prints empty text. "Numero" gives "Borrador" for this invoice instead of
    // its number.
    const Caso casos[] = {{"Reg. Mercantil Empresa", "Tomo 1, folio 2"},
                          {"Registro Mercantil Empres", "Tomo 1, folio 2"},
                          {"Observaciones Empresa", "Gracias"},
                          {"Numero", "Borrador"},
                          {"Numero Pagina", "1"},
                          // An invoice header has no time of its own.
                          {"Hora", ""},
                          {"nombre Empresa", ""}};
    for (const Caso& c : casos) {
        // The format is built anew under the same code for each case, so the first text recorded
        // belongs to the field being checked.
        auto f = formato_de(5, "Facturas de Venta");
        pon(f, Banda::Cabecera, item(c.campo, 2, 3.25));
        guarda(f);
        PdfDocGrabacion pdf;
        ASSERT_TRUE(graba(pdf, 5, {2400001}).escrito());
        const auto t = pdf.textos();
        ASSERT_FALSE(t.empty()) << qPrintable(c.campo);
        EXPECT_EQ(t.front()->texto, c.esperado) << qPrintable(c.campo);
    }
}

TEST_F(DibujoPdf, PartyPictureComesFromTheMasterRecord) {
    QImage img(48, 96, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(ruta("logo.png")));
    inserta("Clientes", {{"Codigo", 1}, {"Razon Social", "Sol"}, {"Archivo Imagen", ruta("logo.png")}});
    factura(2400001, {}, {{"Cliente", 1}});
    // This invoice has no customer and so no picture, which leaves a single image for the two
    // documents.
    factura(2400002);
    auto f = formato_de(1, "Facturas de Venta");
    pon(f, Banda::Cabecera, item("Imagen Cliente", 2, 3));
    guarda(f);
    PdfDocGrabacion pdf;
    ASSERT_TRUE(graba(pdf, 1, {2400001, 2400002}).escrito());
    const auto imgs = pdf.de_tipo(Tipo::Imagen);
    ASSERT_EQ(imgs.size(), 1u);
    EXPECT_EQ(imgs[0]->pagina, 1);
    EXPECT_NEAR(imgs[0]->x, 20, TolMm);
    EXPECT_NEAR(imgs[0]->y, 30, TolMm);
    // Pixels become millimetres at 96 per inch: 48 give 12,7 mm and 96 give 25,4 mm.
    EXPECT_NEAR(imgs[0]->ancho, 48 / 96.0 * 25.4, TolMm);
    EXPECT_NEAR(imgs[0]->alto, 96 / 96.0 * 25.4, TolMm);
}

}  // namespace
}  // namespace tarnex::pruebas

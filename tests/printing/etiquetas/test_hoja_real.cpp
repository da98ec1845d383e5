/*
 * Fills a whole sheet with 24 client labels, three across and eight down, and checks that names
 * and Code 128 symbols can be read back where they belong. One test prints to a PDF and compares
 * word positions and cropped label images with sums worked out by hand; the other builds the HTML
 * sheet and decodes its embedded images. Both rely on the format and the clients 1 to 24 that the
 * fixture inserts.
 */
#include "EtiquetasPrueba.h"

#include "core/widgets/ClsCodigoBarras.h"
#include "printing/etiquetas/FormatoEtiqueta.h"
#include "printing/etiquetas/MotorEtiquetas.h"
#include "printing/lienzo/LienzoPintor.h"

#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class HojaReal : public PruebaEtiquetas {
protected:
    void SetUp() override {
        PruebaEtiquetas::SetUp();
        // Three across (21 cm, no side margins), eight down.
        formato_etiqueta(9, "Clientes",
                         {{"Margen Pagina Izquierdo", 0.0}, {"Margen Pagina Derecho", 0.0}});
        item(9, 1, "Razon Social", 0.2, 0.2);
        item(9, 2, "Codigo Barras 128 AB", 0.2, 1.2);
        for (int n = 1; n <= 24; ++n)
            inserta("Clientes", {{"Codigo", n}, {"Razon Social", QString("Cliente%1").arg(n)}});
    }
};

// A sheet of 24 client labels walked as the label windows walk it.
TEST_F(HojaReal, VeinticuatroEtiquetasEnUnPdfSeLeenEnSuSitio) {
    // Checked first because the sums below use 3 columns and 8 rows as plain numbers.
    const int across = impresion::etiquetas_por_fila(9), down = impresion::etiquetas_por_columna(9);
    ASSERT_EQ(across, 3);
    ASSERT_EQ(down, 8);
    const QString pdf = ruta("etiquetas.pdf");
    auto impresora = impresora_pdf(pdf);
    {
        // The canvas is finished and destroyed in this block, before the PDF is read.
        impresion::LienzoPintor lienzo(*impresora);
        // Integer division gives the row and the remainder the column: n = 5 goes to 4 / 3 + 1 = 2
        // and 4 % 3 + 1 = 2.
        for (int n = 1; n <= 24; ++n)
            ASSERT_TRUE(impresion::imprime_etiqueta(lienzo, 9, QString::number(n), (n - 1) / across + 1,
                                                    (n - 1) % across + 1, false));
        ASSERT_TRUE(lienzo.EndDoc());
    }
    // Each name at its label's origin plus the item's place.
    const auto leidas = palabras(pdf);
    for (int n = 1; n <= 24; ++n) {
        // For n = 5, x is 7 + 0.3 + 0.2 = 7.5 cm and y is 3.5 + 1.2 + 0.2 = 4.9 cm.
        const double x = ((n - 1) % 3) * 7 + 0.3 + 0.2, y = ((n - 1) / 3) * 3.5 + 1.2 + 0.2;
        const QString nombre = QString("Cliente%1").arg(n);
        const auto p = std::find_if(leidas.begin(), leidas.end(),
                                    [&](const Palabra& w) { return w.texto == nombre; });
        ASSERT_NE(p, leidas.end()) << qPrintable(nombre);
        EXPECT_NEAR(p->x, x, 0.05) << qPrintable(nombre);
        EXPECT_NEAR(p->y, y, 0.05) << qPrintable(nombre);
    }
    // Rendered at 300 dpi, every code reads, each inside its own label in sheet order.
    ASSERT_EQ(ejecuta("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, ruta("hoja")}), "");
    const QString leidos = ejecuta("zbarimg", {"-q", ruta("hoja.png")});
    EXPECT_EQ(leidos.count("CODE-128:"), 24) << qPrintable(leidos);
    const QImage hoja(ruta("hoja.png"));
    ASSERT_FALSE(hoja.isNull());
    const double px = 300 / 2.54;
    for (int n = 1; n <= 24; ++n) {
        // Cells start below the 1 cm top margin. For n = 5 the corner is at 7 and 4.5 cm, which is
        // pixel 826, 531 once truncated.
        const QRect etiqueta(int((((n - 1) % 3) * 7) * px), int((1 + ((n - 1) / 3) * 3.5) * px),
                             int(7 * px), int(3.5 * px));
        QString leido;
        EXPECT_TRUE(ClsCodigoBarras::DecodeFromPicture(hoja.copy(etiqueta), leido)) << n;
        EXPECT_EQ(leido, QString("CODE-128:%1").arg(n));
    }
}

TEST_F(HojaReal, EnLaHojaHtmlCadaPngLlevaLoQueDiceSuTexto) {
    // The key "1" names one shared file, created by the first call and extended by the rest; the
    // last argument picks the client.
    for (int n = 1; n <= 24; ++n)
        ASSERT_FALSE(impresion::etiqueta_html(9, "1", (n - 1) / 3 % 8 + 1, (n - 1) % 3 + 1, false,
                                              1, n == 1, QString::number(n))
                         .isEmpty());
    QFile f(ruta("tmp/cliente1.htm"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so the alt text loses nothing on reading.
    const QString hoja = QString::fromLatin1(f.readAll());
    static const QRegularExpression re(
        QStringLiteral("<img src='data:image/png;base64,([^']*)' width=[0-9]+ height=[0-9]+ alt='([^']*)'>"));
    int vistos = 0;
    // Matches come in file order, the order the labels were added, so the running count equals the
    // client's code.
    for (auto it = re.globalMatch(hoja); it.hasNext();) {
        const auto m = it.next();
        ++vistos;
        QImage img;
        ASSERT_TRUE(img.loadFromData(QByteArray::fromBase64(m.captured(1).toLatin1())));
        QString leido;
        ASSERT_TRUE(ClsCodigoBarras::DecodeFromPicture(img, leido));
        // The text keeps the old font layout: start, data, check, stop.
        QString alt = m.captured(2);
        alt.replace("&lt;", "<").replace("&gt;", ">").replace("&#39;", "'").replace("&quot;", "\"");
        // The ampersand is restored last; done earlier, an escaped "&amp;lt;" would end up as "<"
        // instead of "&lt;".
        alt.replace("&amp;", "&");
        // Drops one character in front and two behind: five characters leave the two data digits.
        EXPECT_EQ(leido, "CODE-128:" + alt.mid(1, alt.size() - 3));
        EXPECT_EQ(leido, QString("CODE-128:%1").arg(vistos));
    }
    // Without this count, a sheet with no matching image would pass, as the loop would never run.
    EXPECT_EQ(vistos, 24);
}

}  // namespace
}  // namespace tarnex::pruebas

/*
 * Checks what a label field prints for an article or employee, first as a bare value and then as
 * drawn by the printer and HTML engines. SetUp stores articles that differ in tax, weight and
 * reference, and valor() asks for a single field without any format. The later tests store a
 * format with its items, print it on a recording canvas and into a sheet under tmp, and decode or
 * measure what comes out. Expected positions are sums of the page margin, the label margin and the
 * item's own offset.
 */
#include "EtiquetasPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/widgets/ClsCodigoBarras.h"
#include "printing/etiquetas/CodificacionBarras.h"
#include "printing/etiquetas/MotorEtiquetas.h"
#include "printing/etiquetas/ValoresEtiqueta.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using impresion::MotorEtiqueta;
using impresion::ValorEtiqueta;

class CamposEtiqueta : public PruebaEtiquetas {
protected:
    void SetUp() override {
        PruebaEtiquetas::SetUp();
        inserta("Tipos de Impuestos", {{"Codigo", 77}, {"IVA", 21.0}});
        // "ab-12" is the complete case: 10.00 plus 21% is 12.10, and divided by its weight of 2 it
        // gives 6.05. Its letters and hyphen also make it a reference that EAN-13 cannot carry.
        inserta("Articulos", {{"Referencia", "ab-12"}, {"PVP 1", 10.0}, {"PVP 3", 10.0},
                              {"Tipo Impuesto", 77}, {"Peso", 2.0}});
        // This article's tax type is not the one stored above, and its expected price stays at
        // 10,00. It has no weight either, so its price per weight is expected as "0" and not as a
        // division by zero.
        inserta("Articulos", {{"Referencia", "SIN-IVA"}, {"PVP 3", 10.0}, {"Tipo Impuesto", 99}});
        inserta("Articulos", {{"Referencia", "4006381333931"}});
        // A price whose VAT-inclusive figure single precision does not hold to the cent.
        inserta("Articulos", {{"Referencia", "GRANDE"}, {"PVP 2", 1020304.04}, {"Tipo Impuesto", 77}, {"Peso", 1.0}});
    }

    ValorEtiqueta valor(const QString& clave, const QString& campo, MotorEtiqueta motor,
                        bool prueba = false) {
        // A new cache for each call, so rows that a test inserted just before are read. It is
        // declared before `d`, which is built on it, and so outlives it.
        impresion::CacheImpresion cache(*bd);
        impresion::DatosEtiqueta d(cache);
        d.fichero = QStringLiteral("Articulos");
        d.definicion = cache.definicion(d.fichero);
        d.registro = cache.registro(d.fichero, clave);
        d.clave = clave;
        d.prueba = prueba;
        d.talla = QStringLiteral("XL");
        d.color = QStringLiteral("Verde");
        return impresion::valor_campo_etiqueta(d, campo, 10, motor);
    }
};

TEST_F(CamposEtiqueta, ValoresQueSoloTienenLasEtiquetas) {
    const auto I = MotorEtiqueta::Impresora;
    const auto H = MotorEtiqueta::Html;
    // The template's `Referencia` holds 25 characters.
    const QString x25(25, QLatin1Char('X'));
    // Each row is one call of valor(). Many fields appear under both engines or with and without
    // `prueba`, because the expected text depends on them: the EAN-13 of "ab-12" is capitals
    // between characters 1 and 2 on the printer, but the plain reference in HTML.
    const struct {
        const char* clave;
        const char* campo;
        MotorEtiqueta motor;
        bool prueba;
        QString esperado;
    } casos[] = {
        {"ab-12", "PVP 3 con IVA", I, false, "12,10"},
        {"GRANDE", "PVP 2 con IVA", I, false, "1.234.567,89"},
        {"SIN-IVA", "PVP 3 con IVA", H, false, "10,00"},
        {"ab-12", "PVP 3 con IVA", H, true, "99999,99"},
        {"ab-12", "Relación Precio/Peso", H, false, "6,05"},
        {"SIN-IVA", "Relación Precio/Peso", H, false, "0"},
        {"ab-12", "Relación Precio/Peso", H, true, "999,99"},
        // The printer knows no such field, and the table no such column.
        {"ab-12", "Relación Precio/Peso", I, false, ""},
        {"ab-12", "Talla", I, false, "XL"},
        {"ab-12", "Color", H, false, "Verde"},
        {"no-esta", "Talla", I, false, ""},
        {"", "Talla", I, true, QString(15, QLatin1Char('X'))},
        {"ab-12", "Codigo Barras Code 39", I, false, "*AB-12*"},
        {"ab-12", "Codigo Barras EAN 13", I, false, QChar(1) + QString("AB-12") + QChar(2)},
        {"ab-12", "Codigo Barras EAN 13", H, false, "ab-12"},
        {"ab-12", "Codigo Barras 128 C Bajo", H, false, impresion::codigo_barras_128("ab-12")},
        {"", "Codigo Barras Code 39", H, true, "*" + x25 + "*"},
        {"", "Codigo Barras EAN 13", I, true, x25 + "0"},
        {"", "Codigo Barras EAN 13", H, true, x25},
        {"", "Codigo Barras 128 AB Alto", I, true, impresion::codigo_barras_128(x25)},
        {"no-esta", "Codigo Barras 128 AB", I, false, ""},
        {"ab-12", "Campo Mal Escrito", I, false, ""},
        {"ab-12", "Campo Mal Escrito", H, true, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(valor(c.clave, c.campo, c.motor, c.prueba).texto, c.esperado)
            << c.campo << " " << c.clave << (c.prueba ? " (prueba)" : "");
    // A record not found has no symbol; a test has one for the pattern.
    EXPECT_FALSE(valor("no-esta", "Codigo Barras Code 39", I).simbolo);
    // ASSERT stops the test here if there is no symbol, because the next line dereferences it. The
    // symbol's data is the bare pattern, without the asterisks that the Code 39 text carries.
    ASSERT_TRUE(valor("", "Codigo Barras Code 39", I, true).simbolo);
    EXPECT_EQ(valor("", "Codigo Barras Code 39", I, true).simbolo->datos, x25);
}

TEST_F(CamposEtiqueta, PrecioEnMonedaPrincipalDePesetas) {
    estado().MonedaPrincipal = 1;
    // No tax type is given, so the price stays at 1000. With this main currency it is written
    // without decimals, "1.000", where the cases above have two.
    inserta("Articulos", {{"Referencia", "PTS"}, {"PVP 2", 1000.0}});
    EXPECT_EQ(valor("PTS", "PVP 2 con IVA", MotorEtiqueta::Impresora).texto, "1.000");
}

// The symbols of a sheet: each PNG read back, its alternative text and its height.
struct Simbolo {
    QString cara, alt, leido;
    int alto = 0;
};

std::vector<Simbolo> simbolos(const QStringList& l) {
    // The dot does not match a line break, so a match is a font line followed directly by its
    // image line. A barcode field printed without an image is therefore not counted.
    static const QRegularExpression re(QStringLiteral(
        "<font face='([^']*)'>.*\\n<img src='data:image/png;base64,([^']*)' width=[0-9]+ height=[0-9]+ alt='([^']*)'>"));
    std::vector<Simbolo> r;
    for (auto it = re.globalMatch(l.join("\n")); it.hasNext();) {
        const auto m = it.next();
        QImage img;
        img.loadFromData(QByteArray::fromBase64(m.captured(2).toLatin1()));
        Simbolo s{m.captured(1), m.captured(3), {}, img.height()};
        // Decoding the picture shows that the bars themselves carry the data; the alternative text
        // alone would not.
        ClsCodigoBarras::DecodeFromPicture(img, s.leido);
        r.push_back(s);
    }
    return r;
}

TEST_F(CamposEtiqueta, LosSimbolosSeLeenEnLaHojaYEnLaImpresora) {
    formato_etiqueta(1, "Articulos");
    item(1, 1, "Codigo Barras Code 39", 0, 0);
    item(1, 2, "Codigo Barras 128 AB", 0, 1);
    item(1, 3, "Codigo Barras 128 C Alto", 0, 2);
    item(1, 4, "Codigo Barras EAN 13", 0, 4);
    // Two labels go to one sheet, in columns 1 and 2. The second keeps the key "ab-12" but
    // receives its own code, and its symbols are expected to read as that code.
    impresion::etiqueta_html(1, "ab-12", 1, 1, false, 1, true);
    impresion::etiqueta_html(1, "ab-12", 1, 2, false, 1, false, "4006381333931");
    const QStringList l = lineas("tmp/articuloab-12.htm");
    const auto s = simbolos(l);
    // The EAN-13 of "ab-12" cannot be: its place stays empty, as on paper.
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0].cara, "3 of 9 Barcode");
    EXPECT_EQ(s[0].alt, "*AB-12*");
    EXPECT_EQ(s[0].leido, "CODE-39:AB-12");
    EXPECT_EQ(s[1].cara, "Code 128AB HR");
    EXPECT_EQ(s[1].leido, "CODE-128:ab-12");
    EXPECT_EQ(s[2].cara, "Code 128C HR Tall");
    EXPECT_EQ(s[2].leido, "CODE-128:ab-12");
    // Both hold the same data in Code 128, so the difference in height comes from the "Alto"
    // field.
    EXPECT_GT(s[2].alto, s[1].alto);
    EXPECT_FALSE(l.join("\n").contains("ab-12</div></font>"));
    EXPECT_EQ(s[5].leido, "CODE-128:4006381333931");
    EXPECT_EQ(s[6].cara, "EAN-13");
    EXPECT_EQ(s[6].alt, "4006381333931");
    EXPECT_EQ(s[6].leido, "EAN-13:4006381333931");

    // On the printer each symbol is one picture that reads back; refused data prints as text.
    LienzoGrabacion p;
    // This key is a valid EAN-13, so the fourth item has a symbol to draw as well.
    ASSERT_TRUE(impresion::imprime_etiqueta(p, 1, "4006381333931", 1, 1, false));
    for (const Trazo& t : p.trazos) {
        ASSERT_EQ(t.tipo, Trazo::Tipo::Imagen);
        // Page margin 0.5 plus label margin 0.3 plus the item's own 0.
        EXPECT_DOUBLE_EQ(t.x, 0.8);
    }
    // The test pattern is a 25-character code: none of its three symbols fits the 7 cm label, and
    // the EAN-13 stand-in is no number. Nothing is cut or printed as text; the designer is told.
    LienzoGrabacion prueba;
    ASSERT_TRUE(impresion::imprime_etiqueta(prueba, 1, "", 1, 1, true));
    EXPECT_TRUE(prueba.textos().isEmpty()) << prueba.textos().join("|").toStdString();
    EXPECT_TRUE(prueba.trazos.empty());
    EXPECT_EQ(impresion::avisos_codigos_barras(1, {}, true),
              QStringList({"Un código de 25 caracteres no cabe en la etiqueta como código de barras Code 39.",
                           "Un código de 25 caracteres no cabe en la etiqueta como código de barras Code 128.",
                           "Un código de 25 caracteres no cabe en la etiqueta como código de barras Code 128."}));
}

TEST_F(CamposEtiqueta, LaImagenDelRegistroSeDibujaDentroDeSuEtiqueta) {
    QImage foto(96, 48, QImage::Format_RGB32);
    foto.fill(Qt::red);
    ASSERT_TRUE(foto.save(ruta("foto.png")));
    inserta("Empleados", {{"Codigo", 4}, {"Nombre", "Ana"}, {"Archivo Imagen", "foto.png"}});
    formato_etiqueta(2, "Empleados");
    item(2, 1, "Imagen Empleado", 1, 1);

    LienzoGrabacion l;
    ASSERT_TRUE(impresion::imprime_etiqueta(l, 2, "4", 1, 2, false));
    ASSERT_EQ(l.trazos.size(), 1u);
    EXPECT_EQ(l.trazos[0].tipo, Trazo::Tipo::Imagen);
    // Column 2 starts one label width further: 0.5 + 7.0 + 0.3 + 1 = 8.8. Row 1 adds no height:
    // 1.0 + 0.2 + 1 = 2.2.
    EXPECT_DOUBLE_EQ(l.trazos[0].x, 8.8);
    EXPECT_DOUBLE_EQ(l.trazos[0].y, 2.2);
    // The picture is 96 pixels wide and is drawn at 96 to the inch, which is 2.54 cm.
    EXPECT_NEAR(l.trazos[0].x2 - l.trazos[0].x, 2.54, 1e-9);

    impresion::etiqueta_html(2, "4", 1, 2, false, 1, true);
    const QString hoja = lineas("tmp/empleado4.htm").join("\n");
    EXPECT_TRUE(hoja.contains("<div style='LEFT: 8.8 cm; POSITION: absolute; TOP: 2.2 cm'><img src='" +
                              ruta("foto.png") + "' alt='" + ruta("foto.png") + "'></div>"))
        << qPrintable(hoja);
    // Once in src and once in alt: the picture appears on the sheet a single time, although the
    // label is in column 2.
    EXPECT_EQ(hoja.count("foto.png"), 2);

    // What is no picture is not drawn: a text named ".png", a device.
    QFile texto(ruta("falsa.png"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("no soy una imagen");
    texto.close();
    for (const char* falsa : {"falsa.png", "/dev/zero", "no-existe.png"}) {
        // The same record is pointed at each file in turn, so the format and its item stay as they
        // were. The canvas is new each time, and the sheet is written again before it is read.
        bd->Execute("UPDATE [Empleados] SET [Archivo Imagen] = ?", {QString::fromUtf8(falsa)});
        LienzoGrabacion v;
        impresion::imprime_etiqueta(v, 2, "4", 1, 1, false);
        EXPECT_TRUE(v.trazos.empty()) << falsa;
        impresion::etiqueta_html(2, "4", 1, 1, false, 1, true);
        EXPECT_FALSE(lineas("tmp/empleado4.htm").join("\n").contains("<img")) << falsa;
    }
}

}  // namespace
}  // namespace tarnex::pruebas

#include "../html/LecturaHtml.h"
#include "EtiquetasPrueba.h"

#include "core/config/Configuracion.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ClsCodigoBarras.h"
#include "core/widgets/RegistroVentanas.h"
#include "printing/cabecera/CabeceraDocumento.h"
#include "printing/disenador/frmFormatosFicheros.h"
#include "printing/etiquetas/FormatoEtiqueta.h"
#include "printing/etiquetas/MotorEtiquetas.h"
#include "printing/lienzo/LienzoPintor.h"
#include "printing/valores/RutinasImpresion.h"

#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using impresion::etiqueta_html;
using impresion::imprime_etiqueta;

class MotorEtiquetas : public PruebaEtiquetas {};

// Where one label of a record goes on the sheet.
struct EtiquetaEn {
    QString referencia;
    int fila, columna;
};

// Two labels of a format printed on a PDF printer, as one job.
bool imprime_dos(const QString& pdf, int formato, const EtiquetaEn& a, const EtiquetaEn& b) {
    auto q = impresora_pdf(pdf);
    impresion::LienzoPintor l(*q);
    return imprime_etiqueta(l, formato, a.referencia, a.fila, a.columna, false) &&
           imprime_etiqueta(l, formato, b.referencia, b.fila, b.columna, false) && l.EndDoc();
}

TEST_F(MotorEtiquetas, LaHojaColocaCadaEtiquetaPorFilaColumnaYPagina) {
    formato_etiqueta(5, "Clientes");
    item(5, 1, "Texto Fijo", 1, 0.5, {{"Texto", "Hola"}});
    item(5, 2, "Línea", 1, 1, {{"FinHorizontal", 4.0}, {"FinVertical", 1.0}, {"Color", "Azul"}});
    item(5, 3, "Cuadro", 1, 1, {{"FinHorizontal", 3.0}, {"FinVertical", 2.0}});
    item(5, 4, "Línea", 1, 1, {{"FinHorizontal", 2.0}, {"FinVertical", 2.0}});
    item(5, 5, "Línea", 1, 1, {{"FinHorizontal", 1.0}, {"FinVertical", 3.0}});
    item(5, 6, "Cuadro Sombreado", 0, 0, {{"FinHorizontal", 1.0}, {"FinVertical", 1.0}, {"Color", "Rojo"}});

    const QString r = etiqueta_html(5, "27", 2, 3, false, 2, true);
    EXPECT_EQ(r, ruta("tmp/cliente27.htm"));
    const QStringList l = lineas("tmp/cliente27.htm");
    ASSERT_GE(l.size(), 9);
    EXPECT_EQ(l.mid(0, 5), (QStringList{"<html>", "<head>", "<title>cliente27.htm</title>",
                                        "</head>", "<body>"}));
    EXPECT_EQ(l[5], "<div style='LEFT: 14.5 cm; POSITION: absolute; TOP: 34.2 cm;'>");
    EXPECT_TRUE(l[6].contains("<td style='border:dotted .5pt; width:7cm; height:3.5cm;'>"));

    const auto b = bloques(l);
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(b[0].contenido, "Hola");
    EXPECT_DOUBLE_EQ(b[0].izquierda, 15.8);
    EXPECT_DOUBLE_EQ(b[0].arriba, 34.9);
    EXPECT_EQ(b[0].apertura, "<font face='Arial'><div style='LEFT: 15.8 cm; POSITION: absolute; "
                             "TOP: 34.9 cm; font-size: 10 pt; color: #000000'>");
    EXPECT_TRUE(b[1].contenido.contains("<td width=113.4 style='border:none;border-top:solid .5pt #000080;'>"))
        << qPrintable(b[1].contenido);
    EXPECT_TRUE(b[2].contenido.contains("border:solid .5pt #000000;'><tr><td width=75.6 height=37.8 "))
        << qPrintable(b[2].contenido);
    EXPECT_EQ(b[3].contenido, "");   // a slanted line: the empty block alone
    EXPECT_TRUE(b[4].contenido.contains("<td height=75.6 style='border:none;border-left:solid .5pt #000000;'>"));
    EXPECT_TRUE(b[5].contenido.startsWith("<table border=1 style='background:#800000;"));
    EXPECT_EQ(l.mid(l.size() - 2), (QStringList{"</body>", "</html>"}));

    // An empty page height lays pages 29.7 cm apart all the same.
    formato_etiqueta(6, "Clientes", {{"Tamaño Pagina Alto", QVariant()}});
    item(6, 1, "Texto Fijo", 0, 0, {{"Texto", "P3"}});
    etiqueta_html(6, "1", 1, 1, false, 3, true);
    const auto p3 = bloques(lineas("tmp/cliente1.htm"));
    ASSERT_EQ(p3.size(), 1u);
    EXPECT_NEAR(p3[0].arriba, 1.2 + 2 * 29.7, 1e-9);
}

TEST_F(MotorEtiquetas, LaHojaSeCreaConLaPrimeraYCreceConLasDemas) {
    formato_etiqueta(3, "Clientes");
    inserta("Clientes", {{"Codigo", 31}, {"Razon Social", "Cliente treinta y uno"}});
    item(3, 1, "Razon Social", 0, 0);

    const QString hoja = etiqueta_html(3, "27", 1, 1, false, 1, true, "31");
    etiqueta_html(3, "27", 1, 2, false, 1, false, "28");
    etiqueta_html(3, "27", 1, 3, false, 1, false, "31");
    EXPECT_EQ(hoja, ruta("tmp/cliente27.htm"));
    QStringList l = lineas("tmp/cliente27.htm");
    EXPECT_EQ(l.count("<html>"), 1);
    EXPECT_EQ(l.count("</html>"), 3);
    // The file is named after the sheet's key; each label shows its own record.
    const auto b = bloques(l);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].contenido, "Cliente treinta y uno");
    EXPECT_EQ(b[1].contenido, "");
    EXPECT_EQ(b[2].contenido, "Cliente treinta y uno");

    // A new sheet of the same name replaces the old one.
    etiqueta_html(3, "27", 1, 1, false, 1, true, "31");
    EXPECT_EQ(lineas("tmp/cliente27.htm").count("</html>"), 1);

    // A test names the sheet after the format.
    EXPECT_EQ(etiqueta_html(3, "", 1, 1, true, 1, true), ruta("tmp/formato_etiqueta3.htm"));
    EXPECT_TRUE(lineas("tmp/formato_etiqueta3.htm").contains("<title>formato_etiqueta3.htm</title>"));

    // A key made to climb out of "tmp" stays inside it; a missing format writes nothing.
    const QString fuera = etiqueta_html(3, "../../x", 1, 1, false, 1, true);
    EXPECT_EQ(QFileInfo(fuera).absolutePath(), QFileInfo(ruta("tmp/a")).absolutePath());
    EXPECT_EQ(etiqueta_html(99, "27", 1, 1, false, 1, true), "");
}

TEST_F(MotorEtiquetas, LoQueVieneDeDatosSeEscapa) {
    formato_etiqueta(2, "Clientes");
    inserta("Clientes", {{"Codigo", 1}, {"Razon Social", "<script>"}});
    item(2, 1, "Texto Fijo", 0, 0,
         {{"Texto", "A<B & C's"}, {"Negrita", true}, {"Cursiva", true}, {"Subrayado", true}});
    item(2, 2, "Razon Social", 0, 1, {{"Fuente", "Arial'><script>"}});
    etiqueta_html(2, "1", 1, 1, false, 1, true);
    const QStringList l = lineas("tmp/cliente1.htm");
    const auto b = bloques(l);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].contenido, "A&lt;B &amp; C's");
    EXPECT_TRUE(b[0].apertura.startsWith("<font face='Arial'><b><i><u><div "));
    const qsizetype i = l.indexOf(b[0].apertura);
    EXPECT_EQ(l[i + 1], "A&lt;B &amp; C's</div></u></i></b></font>");
    EXPECT_EQ(b[1].contenido, "&lt;script&gt;");
    EXPECT_FALSE(l.join("\n").contains("<script>"));

    // A `Fichero` that is no table finds no record and runs no SQL of its own; the sheet stays
    // in "tmp".
    formato_etiqueta(3, "../C]; DELETE FROM [Clientes");
    item(3, 1, "Razon Social", 0, 0);
    const QString hoja = etiqueta_html(3, "1", 1, 1, false, 1, true);
    EXPECT_EQ(QFileInfo(hoja).absolutePath(), QFileInfo(ruta("tmp/a")).absolutePath());
    ASSERT_EQ(bloques(lineas("tmp/" + QFileInfo(hoja).fileName())).size(), 1u);
    EXPECT_EQ(bloques(lineas("tmp/" + QFileInfo(hoja).fileName()))[0].contenido, "");
    EXPECT_EQ(filas("SELECT [Codigo] FROM [Clientes] WHERE [Codigo] = 1").size(), 1);
}

TEST_F(MotorEtiquetas, TextoLargoEnLineasYAlineacionDerecha) {
    SaveSetting("Opciones", "ImprimirCaracteresLinea", "10");
    formato_etiqueta(4, "Clientes");
    inserta("Clientes", {{"Codigo", 1}, {"Observaciones", "uno dos tres cuatro"}});
    item(4, 1, "Observaciones", 1, 0.5);
    item(4, 2, "Texto Fijo", 3, 2, {{"Texto", "Derecha"}, {"Alineacion", "Derecha"}});
    item(4, 3, "Texto Fijo", 3, 2.5, {{"Texto", "Izquierda"}, {"Alineacion", "derecha"}});
    etiqueta_html(4, "1", 1, 1, false, 1, true);
    const auto b = bloques(lineas("tmp/cliente1.htm"));
    ASSERT_EQ(b.size(), 5u);
    const double paso = 10 * 28.0 / 567;
    const char* trozos[] = {"uno dos ", "tres ", "cuatro"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(b[k].contenido, trozos[k]);
        EXPECT_DOUBLE_EQ(b[k].izquierda, 1.8);
        EXPECT_NEAR(b[k].arriba, 1.7 + k * paso, 1e-9);
    }
    EXPECT_NEAR(paso, 0.4938, 1e-4);
    const double ancho = impresion::ancho_en_fuente("Derecha", impresion::FuenteLienzo{});
    ASSERT_GT(ancho, 0.5);
    EXPECT_NEAR(b[3].izquierda, 3.8 - 1.1 * ancho, 1e-9);
    EXPECT_DOUBLE_EQ(b[4].izquierda, 3.8);
}

TEST_F(MotorEtiquetas, LaImpresoraDibujaEnLaPaginaQueLeDan) {
    SaveSetting("Opciones", "ImprimirCaracteresLinea", "10");
    formato_etiqueta(7, "Clientes", {{"Pagina Predeterminada", false}});
    inserta("Clientes", {{"Codigo", 1}, {"Razon Social", "Uno"}, {"Observaciones", "uno dos tres cuatro"}});
    item(7, 1, "Texto Fijo", 0, 0, {{"Texto", "Origen"}, {"Color", "Rojo"}});
    item(7, 2, "Texto Fijo", 3, 0, {{"Texto", "Dos"}, {"Alineacion", "Derecha"}, {"Color", QVariant()}});
    item(7, 3, "Línea", 1, 1, {{"FinHorizontal", 2.0}, {"FinVertical", 2.0}, {"Color", "Azul"}});
    item(7, 4, "Cuadro Sombreado", 1, 1, {{"FinHorizontal", 2.0}, {"FinVertical", 2.0}, {"Color", QVariant()}});
    item(7, 5, "Razon Social", 0, 1, {{"Fuente", "Courier New"}, {"Tamaño", 12}});
    item(7, 6, "Campo Mal Escrito", 0, 2);
    item(7, 7, "Observaciones", 4, 1.5, {{"Alineacion", "Derecha"}});

    LienzoGrabacion l;
    l.fija_medidas([](const QString&, const impresion::FuenteLienzo&) { return 2.0; },
                   [](const impresion::FuenteLienzo&) { return 0.5; });
    ASSERT_TRUE(imprime_etiqueta(l, 7, "1", 2, 3, false));
    // The format's page on this job; no page started or ended.
    ASSERT_TRUE(l.pagina_twips);
    EXPECT_EQ(*l.pagina_twips, QSizeF(11907, 16840));
    for (const Trazo& t : l.trazos)
        EXPECT_TRUE(t.tipo != Trazo::Tipo::NuevaPagina && t.tipo != Trazo::Tipo::Fin);

    const Trazo* origen = l.busca("Origen");
    ASSERT_TRUE(origen);
    EXPECT_DOUBLE_EQ(origen->x, 14.8);
    EXPECT_DOUBLE_EQ(origen->y, 4.7);
    EXPECT_EQ(origen->color, 0x000080);
    // 2 cm of text right-aligned starts 2.2 cm left, in the colour the item before left.
    const Trazo* dos = l.busca("Dos");
    ASSERT_TRUE(dos);
    EXPECT_NEAR(dos->x, 14.8 + 3 - 2.2, 1e-9);
    EXPECT_EQ(dos->color, 0x000080);
    ASSERT_EQ(l.trazos.size(), 8u);
    EXPECT_EQ(l.trazos[2].tipo, Trazo::Tipo::Linea);
    EXPECT_EQ(l.trazos[2].color, 0x800000);
    EXPECT_DOUBLE_EQ(l.trazos[2].x2, 16.8);
    EXPECT_EQ(l.trazos[3].tipo, Trazo::Tipo::CuadroRelleno);
    EXPECT_EQ(l.trazos[3].color, 0);   // a box with no colour is black
    const Trazo* nombre = l.busca("Uno");
    ASSERT_TRUE(nombre);
    EXPECT_EQ(nombre->fuente.nombre, "Courier New");
    EXPECT_EQ(nombre->fuente.tamano, 12);
    // A memo in lines of ten, each a pitch lower, each measured by itself.
    const char* trozos[] = {"uno dos ", "tres ", "cuatro"};
    for (int k = 0; k < 3; ++k) {
        const Trazo* t = l.busca(trozos[k]);
        ASSERT_TRUE(t) << trozos[k];
        EXPECT_NEAR(t->x, 14.8 + 4 - 2.2, 1e-9);
        EXPECT_NEAR(t->y, 4.7 + 1.5 + k * 10 * 28.0 / 567, 1e-9);
    }

    // A missing format draws and says nothing; no printer: the message, nothing drawn.
    LienzoGrabacion vacio;
    EXPECT_FALSE(imprime_etiqueta(vacio, 99, "1", 1, 1, false));
    fija_lista_impresoras([] { return QStringList(); });
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_FALSE(imprime_etiqueta(vacio, 7, "1", 1, 1, false));
    EXPECT_TRUE(vacio.trazos.empty());
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"No existe ninguna impresora instalada en este equipo."});
}

// The designer's samples: eight test labels, across, down, then a new page.
TEST_F(MotorEtiquetas, MuestrasDelDisenadorEnLaHojaYEnLaImpresora) {
    // 21 / 7 = 3 across, (8.5 - 1) / 3.5 = 2 down: six on page 1, two on page 2.
    formato_etiqueta(3, "Clientes", {{"Margen Pagina Izquierdo", 0.0}, {"Margen Pagina Derecho", 0.0},
                                     {"Tamaño Pagina Alto", 8.5}});
    item(3, 1, "Razon Social", 0, 0);
    const QString hoja = impresion::hoja_prueba_etiquetas(3);
    EXPECT_EQ(hoja, ruta("tmp/formato_etiqueta3.htm"));
    const QStringList l = lineas("tmp/formato_etiqueta3.htm");
    EXPECT_EQ(l.count("<html>"), 1);
    EXPECT_EQ(l.count("</html>"), 8);
    const auto b = bloques(l);
    ASSERT_EQ(b.size(), 8u);
    // The test pattern: the column's width in "X".
    EXPECT_FALSE(b[0].contenido.isEmpty());
    EXPECT_EQ(b[0].contenido, QString(b[0].contenido.size(), 'X'));
    const double esperado[8][2] = {{0.3, 1.2}, {7.3, 1.2}, {14.3, 1.2}, {0.3, 4.7},
                                   {7.3, 4.7}, {14.3, 4.7}, {0.3, 9.7}, {7.3, 9.7}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(b[i].izquierda, esperado[i][0], 1e-9) << i;
        EXPECT_NEAR(b[i].arriba, esperado[i][1], 1e-9) << i;
    }
    // The designer's preview shows that sheet.
    registra_ventana("frmNavegador", [] { return new NavegadorGrabado; });
    NavegadorGrabado::titulos.clear();
    NavegadorGrabado::direcciones.clear();
    vista_previa_etiquetas(3);
    EXPECT_EQ(NavegadorGrabado::titulos, QStringList{"Vista Previa"});
    EXPECT_EQ(NavegadorGrabado::direcciones, QStringList{hoja});
    borra_registro_ventanas();

    LienzoGrabacion p;
    EXPECT_TRUE(impresion::imprime_prueba_etiquetas(p, 3).impreso());
    std::vector<int> paginas;
    for (const Trazo& t : p.trazos)
        if (t.tipo == Trazo::Tipo::Texto) paginas.push_back(t.pagina);
    EXPECT_EQ(paginas, (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2}));
    EXPECT_EQ(p.trazos.back().tipo, Trazo::Tipo::Fin);

    // Eight that fill the page exactly leave no empty page behind.
    formato_etiqueta(4, "Clientes", {{"Tamaño Etiqueta Ancho", 10.0}});
    item(4, 1, "Razon Social", 0, 0);
    LienzoGrabacion q;
    EXPECT_TRUE(impresion::imprime_prueba_etiquetas(q, 4).impreso());
    for (const Trazo& t : q.trazos) EXPECT_NE(t.tipo, Trazo::Tipo::NuevaPagina);
    EXPECT_EQ(impresion::imprime_prueba_etiquetas(q, 99).estado,
              impresion::EstadoImpresion::FormatoInexistente);
    EXPECT_EQ(impresion::hoja_prueba_etiquetas(99), "");
}

TEST_F(MotorEtiquetas, CuentasDeEtiquetasPorHoja) {
    const struct {
        QVariantMap medidas;
        int fila, columna;
    } casos[] = {
        {{}, 2, 8},   // 20 / 7 across, 28.7 / 3.5 down
        {{{"Margen Pagina Izquierdo", 0.0}, {"Margen Pagina Derecho", 0.0}}, 3, 8},
        {{{"Margen Pagina Izquierdo", 0.0}, {"Margen Pagina Derecho", 0.0}, {"Tamaño Etiqueta Ancho", 7.01}}, 2, 8},
        {{{"Tamaño Etiqueta Ancho", 5.0}, {"Distancia Etiqueta Horizontal", 0.5}}, 4, 8},
        {{{"Tamaño Etiqueta Ancho", 6.67}}, 2, 8},
        {{{"Tamaño Etiqueta Ancho", 25.0}}, 0, 8},
        // Exact fits that single precision puts a hair below the whole count.
        {{{"Tamaño Pagina Ancho", 29.7}, {"Margen Pagina Izquierdo", 0.35}, {"Margen Pagina Derecho", 0.35}, {"Tamaño Etiqueta Ancho", 7.25}}, 4, 8},
        {{{"Tamaño Pagina Alto", 20.3}, {"Margen Pagina Superior", 0.0}, {"Margen Pagina Inferior", 0.0}, {"Tamaño Etiqueta Alto", 2.9}}, 2, 7},
        {{{"Tamaño Pagina Ancho", 10.0}, {"Margen Pagina Izquierdo", 6.0}, {"Margen Pagina Derecho", 6.0}, {"Tamaño Etiqueta Ancho", 5.0}}, -1, 8},
        {{{"Tamaño Etiqueta Ancho", QVariant()}, {"Tamaño Etiqueta Alto", 0.0}}, 1, 1},
    };
    qint32 codigo = 10;
    for (const auto& c : casos) {
        formato_etiqueta(codigo, "Clientes", c.medidas);
        EXPECT_EQ(impresion::etiquetas_por_fila(codigo), c.fila) << codigo;
        EXPECT_EQ(impresion::etiquetas_por_columna(codigo), c.columna) << codigo;
        ++codigo;
    }
    EXPECT_EQ(impresion::etiquetas_por_fila(999), 1);
    EXPECT_EQ(impresion::etiquetas_por_columna(999), 1);
}


// A text longer than its small label is cut at the label's edge, on paper and in the preview, as
// its bar code is kept within it, and the user is told before the print; a short one is whole.
TEST_F(MotorEtiquetas, UnTextoQueNoCabeSeCortaEnElBordeDeSuEtiquetaYSeAvisa) {
    formato_etiqueta(6, "Articulos", {{"Margen Etiqueta Derecho", 0.2}});
    item(6, 1, "Descripcion", 0.2, 0.2, {{"Tamaño", 14}});
    item(6, 2, "Referencia", 0.2, 1.2);
    const QString larga = "Tornillería inoxidable para exterior";
    inserta("Articulos", {{"Referencia", "LARGO"}, {"Descripcion", larga}});
    inserta("Articulos", {{"Referencia", "CORTO"}, {"Descripcion", "Tuerca M8"}});
    EXPECT_EQ(impresion::avisos_textos_etiqueta(6, {"LARGO", "CORTO"}),
              QStringList{"El campo Descripcion del artículo LARGO no cabe en la etiqueta."});

    // Two labels side by side on a PDF printer: the first ends 0,2 cm inside its 7,5 cm edge.
    const QString pdf = ruta("etiquetas.pdf");
    ASSERT_TRUE(imprime_dos(pdf, 6, {"LARGO", 1, 1}, {"CORTO", 1, 2}));
    QStringList primera;
    for (const Palabra& p : palabras(pdf)) {
        if (p.x >= 7.5) continue;
        EXPECT_LE(p.x_fin, 7.3 + 0.02) << p.texto.toStdString();
        if (p.texto != "LARGO") primera << p.texto;
    }
    const QString impresa = primera.join(' ');
    EXPECT_TRUE(larga.startsWith(impresa) && impresa.size() < larga.size() && impresa.size() > 10) << impresa.toStdString();
    QStringList segunda;
    for (const Palabra& p : palabras(pdf))
        if (p.x >= 7.5) segunda << p.texto;
    EXPECT_EQ(segunda, QStringList({"Tuerca", "M8", "CORTO"}));

    // The preview cuts it as the paper does.
    ASSERT_FALSE(etiqueta_html(6, "LARGO", 1, 1, false, 1, true).isEmpty());
    const QString hoja = lineas("tmp/" + impresion::nombre_etiquetas("Articulos", 6, "LARGO", false)).join('\n');
    EXPECT_TRUE(hoja.contains("Tornillería")) << hoja.toStdString();
    EXPECT_FALSE(hoja.contains(larga)) << hoja.toStdString();
}

// A memo wrapped in more lines than its label has room for stops at the label's bottom edge, on
// paper and in the preview, and the user is told before the print; the label below keeps its own
// text. A line break of the memo starts a line of its own.
TEST_F(MotorEtiquetas, UnTextoEnVariasLineasNoBajaALaEtiquetaDeDebajoYSeAvisa) {
    SaveSetting("Opciones", "ImprimirCaracteresLinea", "30");
    formato_etiqueta(8, "Articulos", {{"Margen Etiqueta Inferior", 0.2}});
    item(8, 1, "Referencia", 0.2, 0.2);
    item(8, 2, "Observaciones", 0.2, 1.5);
    inserta("Articulos", {{"Referencia", "LARGA"},
                          {"Observaciones", "Motor de doble potencia con ruedas reforzadas\r\nGarantía de cinco "
                                            "años\r\nMontaje incluido en obra sin cargo alguno"}});
    inserta("Articulos", {{"Referencia", "CORTA"}, {"Observaciones", "Tuerca M8"}});
    const QStringList avisos = impresion::avisos_textos_etiqueta(8, {"LARGA", "CORTA"});
    EXPECT_EQ(impresion::texto_avisos_etiquetas({}, avisos),
              "El campo Observaciones del artículo LARGA no cabe en la etiqueta.\n\nEsos textos saldrán cortados en "
              "el borde de la etiqueta.");
    // What the label has room for: three lines from 1,5 cm down a label that ends 3,1 cm below its
    // origin (the label 1,2 cm down the page, 3,5 cm high less its margins).
    const QStringList caben = {"Motor de doble potencia con ", "ruedas reforzadas", "Garantía de cinco años"};

    // One label under the other on a PDF printer: the first ends 4,3 cm down the page, the second
    // starts at 4,5 cm.
    const QString pdf = ruta("etiquetas.pdf");
    ASSERT_TRUE(imprime_dos(pdf, 8, {"LARGA", 1, 1}, {"CORTA", 2, 1}));
    QStringList primera, segunda;
    QSet<int> renglones;
    for (const Palabra& p : palabras(pdf)) {
        if (p.y >= 4.5) {
            segunda << p.texto;
            continue;
        }
        EXPECT_LE(p.y_fin, 4.3 + 0.02) << p.texto.toStdString();
        if (p.texto == "LARGA") continue;
        primera << p.texto;
        renglones.insert(qRound(p.y * 100));
    }
    EXPECT_EQ(primera.join(QLatin1Char(' ')), caben.join(QLatin1Char(' ')).simplified());
    EXPECT_EQ(renglones.size(), 3);
    EXPECT_EQ(segunda, QStringList({"CORTA", "Tuerca", "M8"}));

    // The preview stops where the paper does.
    ASSERT_FALSE(etiqueta_html(8, "LARGA", 1, 1, false, 1, true).isEmpty());
    const auto b = bloques(lineas("tmp/" + impresion::nombre_etiquetas("Articulos", 8, "LARGA", false)));
    QStringList vistas;
    const double alto = impresion::alto_en_fuente(impresion::FuenteLienzo{});
    for (const Bloque& x : b) {
        if (x.contenido == "LARGA" || x.contenido.startsWith('<')) continue;
        vistas << x.contenido;
        EXPECT_LE(x.arriba + alto, 4.3 + 1e-9) << x.contenido.toStdString();
    }
    EXPECT_EQ(vistas, caben);
}

}  // namespace
}  // namespace tarnex::pruebas

#include "EmpresaFormatos.h"
#include "ListaPrueba.h"

#include "BaseDatosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/formatos/CatalogoCampos.h"
#include "printing/formatos/LogicaFormatos.h"
#include "printing/disenador/frmFormatosFicheros.h"
#include "ui/controls/ACPRibbon.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTreeView>
#include <memory>

using namespace tarnex;
using namespace tarnex::formatos;

namespace {

// ------------------------------------------------------------------------------------------
// What the card and label designers decide, without widgets

using FichaPantalla = pruebas::PruebaFormatos;

TEST_F(FichaPantalla, TheScreenConvertsToEveryColumnOfTheTemplate) {
    PantallaFicha p;
    p.campos = {{0, "7"}, {1, "Etiqueta A"}, {2, "2,5"}, {4, "abc"}, {6, "logo.jpg"}, {25, "0"}};
    p.fichero = "Articulos";
    FilaBanda fila{};
    fila[0] = "Registro Mercantil Empresa";
    fila[1] = QString(70, 'x');
    fila[6] = "12";
    for (const auto& [si, almacenado] : std::vector<std::pair<const char*, bool>>{
             {"Si", true}, {"si", false}, {"", false}}) {
        fila[7] = si;
        p.filas = {fila};
        const FormatoDocumento f = ficha_de_pantalla(familia_etiquetas(), p);
        const ElementoFormato& e = f.banda(Banda::Cabecera).at(0);
        EXPECT_EQ(e.si(Col::Negrita), almacenado) << si;
        EXPECT_EQ(e.texto(Col::Campo), "Registro Mercantil Empres");
        EXPECT_EQ(e.texto(Col::Texto), QString(60, 'x'));
        EXPECT_EQ(f.valor("Codigo").toInt(), 7);
        EXPECT_DOUBLE_EQ(f.numero("Tamaño Pagina Ancho"), 2.5);
        EXPECT_DOUBLE_EQ(f.numero("Tamaño Etiqueta Ancho"), 0);
        EXPECT_EQ(f.valor("Archivo Imagen 1").toString(), "logo.jpg");
    }
    // Every column of the format row is written on each save.
    for (const FamiliaFormatos* fam : {&familia_fichas(), &familia_etiquetas()}) {
        QStringList escritas = ficha_de_pantalla(*fam, p).fila.keys();
        QStringList columnas = fam->columnas;
        escritas.sort();
        columnas.sort();
        EXPECT_EQ(escritas, columnas) << fam->tabla_formatos.toStdString();
        for (const QString& c : columnas)
            EXPECT_GE(bd->definicion_tabla(fam->tabla_formatos).posicion_campo(c), 0)
                << c.toStdString();
    }
    for (const auto& [texto, guardado] :
         std::vector<std::pair<const char*, int>>{{"0", 1}, {"", 1}, {"55", 40}, {"12", 12}}) {
        p.campos[25] = texto;
        EXPECT_EQ(ficha_de_pantalla(familia_etiquetas(), p).valor("Longitud Descripcion").toInt(), guardado)
            << texto;
    }
    // A size that is no byte names its row and column, with no band.
    FilaBanda vacia{};
    fila[6] = "300";
    p.filas = {vacia, vacia, fila};
    try {
        ficha_de_pantalla(familia_fichas(), p);
        FAIL() << "a size of 300 was taken";
    } catch (const ErrorCeldaFormato& e) {
        EXPECT_EQ(e.mensaje(), "El valor de la columna Tamaño de la fila 3 no es válido: debe ser un "
                               "número entero de 0 a 255.");
    }
}

TEST(LogicaFichas, LongTextsGoOnInPiecesCutAtTheirLastBlank) {
    const QString a = QString(54, 'a') + ' ';
    const QString b = QString(54, 'b') + ' ';
    const QString c = QString(20, 'c');
    struct Caso {
        QString texto;
        QStringList trozos;
    } casos[] = {
        {a + b + c, {a, b, c}},
        {QString(60, 'z'), {QString(60, 'z')}},
        {QString(70, 'z'), {QString(60, 'z'), QString(10, 'z')}},   // no blank: cut at 60
        {QString(), {QString()}},
    };
    for (const Caso& k : casos) EXPECT_EQ(trozos_texto(k.texto), k.trozos) << k.texto.size();
}

TEST(LogicaFichas, EightLabelsWalkTheSheetAcrossThenDownThenOn) {
    using P = PosicionEtiqueta;
    struct Caso {
        int por_fila, por_columna;
        std::vector<P> esperado;
    } casos[] = {
        {3, 2, {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 2, 1}, {1, 2, 2}, {1, 2, 3}, {2, 1, 1}, {2, 1, 2}}},
        {2, 4, {{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {1, 2, 2}, {1, 3, 1}, {1, 3, 2}, {1, 4, 1}, {1, 4, 2}}},
        {1, 3, {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {2, 1, 1}, {2, 2, 1}, {2, 3, 1}, {3, 1, 1}, {3, 2, 1}}},
        {0, 0, {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}, {5, 1, 1}, {6, 1, 1}, {7, 1, 1}, {8, 1, 1}}},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(recorrido_etiquetas(8, k.por_fila, k.por_columna), k.esperado)
            << k.por_fila << "x" << k.por_columna;
}

class VentanaFichas : public pruebas::PruebaDisenador<frmFormatosFicheros> {
protected:
    void abre(bool etiquetas = false, const QString& codigo = {}) {
        auto v = std::make_unique<frmFormatosFicheros>(etiquetas);
        if (!codigo.isEmpty()) v->setProperty("CodigoBusqueda", codigo);
        muestra(std::move(v));
    }
    QTableWidget* g() { return w->rejilla(); }
    QString celda(int f, int c) {
        auto* i = g()->item(f, c);
        return i ? i->text() : QString();
    }
    void fija(int f, int c, const QString& t) {
        if (!g()->item(f, c)) g()->setItem(f, c, new QTableWidgetItem);
        g()->item(f, c)->setText(t);
    }
    // A record card of `items` fixed texts.
    void ficha(qint32 codigo, const QString& descripcion, const QString& fichero, int items = 1) {
        FormatoDocumento f;
        f.fila = {{"Codigo", codigo}, {"Descripcion", descripcion}, {"Fichero", fichero},
                  {"Ancho", 21.0}, {"Alto", 29.7}};
        for (int i = 1; i <= items; ++i) {
            ElementoFormato e;
            e.Linea = static_cast<qint16>(i);
            e.fija(Col::Campo, TextoFijo);
            e.fija(Col::Texto, QString("Texto %1").arg(i));
            e.fija(Col::Tamano, 10);
            f.banda(Banda::Cabecera).push_back(e);
        }
        escribe_formato(*bd, familia_fichas(), f, true);
    }
};

TEST_F(VentanaFichas, ANewUserLaysOutTheFirstCard) {
    abre();
    EXPECT_FALSE(campo(1)->isEnabled());
    EXPECT_FALSE(control<QComboBox>("comFichero")->isEnabled());
    tecla(campo(1), Qt::Key_F2);
    ASSERT_TRUE(w->creando());
    EXPECT_EQ(campo(0)->text(), "1");
    tecla(campo(0), Qt::Key_F9);
    EXPECT_EQ(msg.ultimo().texto, "Descripción:. Campo a rellenar obligatorio.");

    campo(1)->setText("Ficha cliente");
    control<QComboBox>("comFichero")->setCurrentText("Clientes");
    campo(2)->setText("21");
    fija(0, 0, "Razon Social");
    tecla(g(), Qt::Key_F5);
    fija(1, 0, "Texto Fijo");
    fija(1, 1, "Tel.:");
    fija(1, 6, "10");
    tecla(campo(1), Qt::Key_F9);
    EXPECT_FALSE(w->creando());
    EXPECT_EQ(filas("SELECT [Codigo], [Descripcion], [Fichero], [Ancho] FROM [Formatos Impresion Ficheros]"),
              QStringList({"1|Ficha cliente|Clientes|21"}));
    EXPECT_EQ(filas("SELECT [Linea], [Campo], [Texto], [Tamaño] FROM [Campos Impresion Ficheros]"),
              QStringList({"1|Razon Social||0", "2|Texto Fijo|Tel.:|10"}));
    // Nothing reached the other families' tables.
    EXPECT_EQ(filas("SELECT COUNT(*) FROM [Formatos Impresion Documentos]"), QStringList({"0"}));

    tecla(campo(1), Qt::Key_F12);
    auto* lista = control<QTreeView>("lvLista");
    ASSERT_EQ(lista->model()->rowCount(), 1);
    EXPECT_EQ(pruebas::fila_de(lista, 0), QStringList({"0001", "Ficha cliente", "Clientes"}));
}

TEST_F(VentanaFichas, CodesPastFourDigitsStayWhole) {
    ficha(7, "Ficha A", "Clientes");
    ficha(9999, "Ficha B", "Clientes");
    abre();
    EXPECT_EQ(campo(0)->text(), "7");
    w->anadir();
    EXPECT_EQ(campo(0)->text(), "10000");
    // A stored code typed while creating asks first; Cancel keeps the typing, No shows it.
    campo(1)->setText("Nueva");
    campo(0)->setText("7");
    msg.responde(Respuesta::Cancelar);
    campo(1)->setFocus();
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(campo(1)->text(), "Nueva");
    msg.responde(Respuesta::No);
    campo(0)->setFocus();
    campo(1)->setFocus();
    EXPECT_FALSE(w->creando());
    EXPECT_EQ(campo(1)->text(), "Ficha A");
    EXPECT_EQ(msg.textos_mostrados().count(
                  "El formato actual ha sufrido modificaciones. ¿Desea guardar los cambios?"),
              2);
    msg.responde_texto(QString("1234567"));
    w->duplicar();
    EXPECT_EQ(*w->codigo_mostrado(), 123456);
    EXPECT_EQ(campo(0)->text(), "123456");
    EXPECT_EQ(filas("SELECT COUNT(*) FROM [Campos Impresion Ficheros] WHERE [Codigo] = 123456"),
              QStringList({"1"}));
}

TEST_F(VentanaFichas, RowsWithoutAnItemAreLeftOutAndRemovedRowsLeaveTheTable) {
    ficha(5, "Ficha A4", "Clientes", 4);
    abre();
    EXPECT_EQ(campo(3)->text(), "29,7");
    for (const auto& [tecleado, mostrado] :
         std::vector<std::pair<QString, QString>>{{"2.5", "2,5"}, {"1234", "1.234"}, {"", ""}}) {
        campo(2)->clear();
        campo(2)->setFocus();
        QTest::keyClicks(campo(2), tecleado);
        campo(1)->setFocus();
        EXPECT_EQ(campo(2)->text(), mostrado) << tecleado.toStdString();
    }
    fija(2, 0, "");
    campo(1)->setText("Cambiada");
    ASSERT_TRUE(w->guardar());
    EXPECT_EQ(filas("SELECT [Linea], [Texto] FROM [Campos Impresion Ficheros] ORDER BY [Linea]"),
              QStringList({"1|Texto 1", "2|Texto 2", "4|Texto 4"}));
    w->actualizar();
    ASSERT_EQ(g()->rowCount(), 3);
    EXPECT_EQ(celda(2, 1), "Texto 4");

    g()->setCurrentCell(0, 0);
    control<QWidget>("btnForEliminar")->setFocus();
    QTest::mouseClick(control<QWidget>("btnForEliminar"), Qt::LeftButton);
    ASSERT_TRUE(w->guardar());
    EXPECT_EQ(filas("SELECT [Linea], [Texto] FROM [Campos Impresion Ficheros] ORDER BY [Linea]"),
              QStringList({"1|Texto 2", "2|Texto 4"}));
}

TEST_F(VentanaFichas, CellEditorsWriteBackMoveAndSplitLongTexts) {
    ficha(5, "Ficha A4", "Clientes", 2);
    abre();
    auto* pic = control<QFrame>("Pic1");
    auto* txt = control<QLineEdit>("txtEdit");

    g()->setCurrentCell(0, 2);
    g()->setFocus();
    QTest::keyClicks(g(), "7");
    ASSERT_TRUE(pic->isVisible());
    EXPECT_EQ(txt->text(), "7");
    QTest::keyClicks(txt, "234");
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(celda(0, 2), "7.234");
    EXPECT_EQ(g()->currentColumn(), 3);

    g()->setCurrentCell(0, 2);
    g()->setFocus();
    QTest::keyClicks(g(), "9");
    QTest::keyClick(txt, Qt::Key_Escape);
    EXPECT_EQ(celda(0, 2), "7.234");

    // Up on the first row and Down on the last add no row.
    g()->setCurrentCell(0, 3);
    g()->setFocus();
    QTest::keyClick(g(), Qt::Key_Space);
    QTest::keyClick(txt, Qt::Key_Up);
    EXPECT_EQ(g()->currentRow(), 0);
    g()->setCurrentCell(1, 3);
    g()->setFocus();
    QTest::keyClick(g(), Qt::Key_Space);
    QTest::keyClick(txt, Qt::Key_Down);
    EXPECT_EQ(g()->currentRow(), 1);
    EXPECT_EQ(g()->rowCount(), 2);

    // Enter on the last column stays there; empty cells start their lists on the first item.
    for (const auto& [columna, lista, primero] : std::vector<std::tuple<int, QString, QString>>{
             {4, "comAlineacion", "Izquierda"}, {8, "comSiNo", "No"}, {12, "comColor", "Negro"}}) {
        fija(1, columna, "");
        g()->setCurrentCell(1, columna);
        g()->setFocus();
        QTest::keyClick(g(), Qt::Key_Space);
        auto* l = control<QComboBox>(lista);
        EXPECT_EQ(l->currentText(), primero);
        QTest::keyClick(l, Qt::Key_Return);
        EXPECT_EQ(celda(1, columna), primero);
    }
    EXPECT_EQ(g()->currentColumn(), 12);

    // A list left by a click writes into its own row.
    g()->setCurrentCell(0, 12);
    g()->setFocus();
    QTest::keyClick(g(), Qt::Key_Space);
    auto* color = control<QComboBox>("comColor");
    color->setCurrentText("Rojo");
    g()->setCurrentCell(1, 12);
    g()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(celda(0, 12), "Rojo");
    EXPECT_EQ(celda(1, 12), "Negro");

    // "Texto" opens on fixed texts only, and a long one goes on over new rows.
    fija(1, 0, "Razon Social");
    g()->setCurrentCell(1, 1);
    g()->setFocus();
    QTest::keyClicks(g(), "x");
    EXPECT_FALSE(pic->isVisible());
    g()->setCurrentCell(0, 1);
    g()->setFocus();
    QTest::keyClick(g(), Qt::Key_Space);
    txt->setText(QString(54, 'a') + ' ' + QString(54, 'b') + ' ' + QString(20, 'c'));
    QTest::keyClick(txt, Qt::Key_Return);
    ASSERT_EQ(g()->rowCount(), 4);
    EXPECT_EQ(celda(0, 1).size(), 55);
    EXPECT_EQ(celda(1, 1).size(), 55);
    EXPECT_EQ(celda(2, 1), QString(20, 'c'));
    EXPECT_EQ(celda(1, 0), "");
    EXPECT_EQ(celda(3, 0), "Razon Social");
}

TEST_F(VentanaFichas, TheCatalogueFollowsTheFileAndTheSameFileIsNoChange) {
    ficha(5, "Ficha obra", "Obras", 2);
    abre();
    auto* campos = control<QComboBox>("comCampo");
    QStringList catalogo;
    for (int i = 0; i < campos->count(); ++i) catalogo << campos->itemText(i);
    QStringList columnas;
    for (const DefCampo& c : bd->definicion_tabla("Obras").Campos)
        if (c.Nombre.size() <= 25) columnas << c.Nombre;
    EXPECT_EQ(catalogo, columnas + QStringList({"Razon Social Cliente", "Imagen Obra"}) +
                            CamposEmpresaFicha() + elementos_dibujo());
    EXPECT_TRUE(catalogo.contains("Registro Mercantil Empresa"));

    auto* ficheros = control<QComboBox>("comFichero");
    ficheros->setCurrentText("Obras");
    QMetaObject::invokeMethod(ficheros, "activated", Q_ARG(int, ficheros->currentIndex()));
    EXPECT_FALSE(w->cambiado());
    ficheros->setCurrentText("Zonas");
    EXPECT_TRUE(w->cambiado());
    EXPECT_EQ(celda(1, 1), "Texto 2");
}

TEST_F(VentanaFichas, LabelsOfferBarCodesThatTakeTheirFont) {
    abre(true);
    ASSERT_TRUE(w->hay_registros());   // the template's eight label formats
    EXPECT_LE(w->minimumSizeHint().width(), 1366);
    EXPECT_LE(w->minimumSizeHint().height(), 768 - 40);
    EXPECT_EQ(campo(25)->text(), "40");
    QTest::mouseClick(control<QWidget>("updownCampo25Arriba"), Qt::LeftButton);
    EXPECT_EQ(campo(25)->text(), "40");
    QTest::mouseClick(control<QWidget>("updownCampo25Abajo"), Qt::LeftButton);
    EXPECT_EQ(campo(25)->text(), "39");
    EXPECT_TRUE(w->cambiado());
    auto* campos = control<QComboBox>("comCampo");
    QStringList catalogo;
    for (int i = 0; i < campos->count(); ++i) catalogo << campos->itemText(i);
    EXPECT_EQ(catalogo.mid(0, 4), codigos_barras());
    for (const char* c : {"Talla", "Color", "PVP 1 con IVA", "PVP 9 con IVA", "Imagen Articulo",
                          "Relación Precio/Peso", "Nombre Empresa", "Línea"})
        EXPECT_TRUE(catalogo.contains(c)) << c;

    g()->setCurrentCell(1, 0);
    g()->setFocus();
    QTest::keyClick(g(), Qt::Key_Space);
    campos->setCurrentText("Codigo Barras 128 AB Bajo");
    QTest::keyClick(campos, Qt::Key_Return);
    EXPECT_EQ(celda(1, 0), "Codigo Barras 128 AB Bajo");
    EXPECT_EQ(celda(1, 5), "Code 128AB Short HR");
    EXPECT_EQ(celda(1, 6), "18");
    EXPECT_EQ(g()->currentRow(), 1);
    EXPECT_EQ(g()->currentColumn(), 1);
    ASSERT_TRUE(w->guardar());
    EXPECT_EQ(filas("SELECT [Campo], [Fuente], [Tamaño] FROM [Campos Impresion Etiquetas] "
                    "WHERE [Codigo] = 1 AND [Linea] = 2"),
              QStringList({"Codigo Barras 128 AB Bajo|Code 128AB Short HR|18"}));
}

TEST_F(VentanaFichas, AFileOutsideTheListIsKeptUnlessAnotherIsPicked) {
    ficha(5, "Antigua", "Bancos", 1);
    abre();
    campo(1)->setText("Renombrada");
    ASSERT_TRUE(w->guardar());
    EXPECT_EQ(filas("SELECT [Fichero] FROM [Formatos Impresion Ficheros]"), QStringList({"Bancos"}));
    control<QComboBox>("comFichero")->setCurrentText("Clientes");
    ASSERT_TRUE(w->guardar());
    EXPECT_EQ(filas("SELECT [Fichero] FROM [Formatos Impresion Ficheros]"), QStringList({"Clientes"}));
}

TEST_F(VentanaFichas, ClosingKeepsTheWidthsEvenWhenCancelled) {
    SaveSetting("Opciones", "AnchoCol3FormatosFicheros", "abc");
    ficha(5, "Ficha A4", "Clientes");
    abre();
    EXPECT_EQ(g()->columnWidth(3), 0);
    campo(1)->setText("Cambiada");
    msg.responde(Respuesta::Cancelar);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->cambiado());
    for (int c = 0; c <= 12; ++c)
        EXPECT_FALSE(GetSetting("Opciones", QString("AnchoCol%1FormatosFicheros").arg(c)).isEmpty()) << c;
    EXPECT_EQ(GetSetting("Opciones", "AnchoCol3FormatosFicheros"), "0");
}

TEST_F(VentanaFichas, TheOpenersCodeActsOnceAndPageDownPagesTheGrid) {
    for (int c : {7, 8}) ficha(c, QString("F%1").arg(c), "Clientes", 30);
    abre(false, "7");
    EXPECT_EQ(*w->codigo_mostrado(), 7);
    tecla(campo(1), Qt::Key_PageDown);
    EXPECT_EQ(*w->codigo_mostrado(), 8);
    QEvent e(QEvent::ActivationChange);
    QApplication::sendEvent(w.get(), &e);
    QCoreApplication::processEvents();
    EXPECT_EQ(*w->codigo_mostrado(), 8);
    g()->setCurrentCell(0, 0);
    tecla(g(), Qt::Key_PageDown);
    EXPECT_EQ(*w->codigo_mostrado(), 8);
    EXPECT_GT(g()->currentRow(), 0);
}

// The preview window, keeping what it was shown.
class NavegadorVisto : public QDialog {
public:
    NavegadorVisto() {
        auto* b = new QObject(this);
        b->setObjectName("brwWebBrowser");
    }
    int exec() override {
        vistos << windowTitle() + "|" + findChild<QObject*>("brwWebBrowser")->property("url").toUrl().toLocalFile();
        return 0;
    }
    static inline QStringList vistos;
};

TEST_F(VentanaFichas, PreviewShowsTheStoredCardOnly) {
    registra_ventana("frmNavegador", [] { return new NavegadorVisto; });
    NavegadorVisto::vistos.clear();
    ficha(12, "Ficha A4", "Clientes");
    abre();
    fija(0, 0, "Razon Social");
    fija(0, 6, "10");
    w->marca_modificado();
    msg.responde(Respuesta::Si);
    emit control<ACPRibbon>("ACPRibbon1")->ButtonClick(QString(), "&V.Previa");
    const QString fichero = ruta("formato_fichero12.htm");
    EXPECT_EQ(NavegadorVisto::vistos, QStringList({"Vista Previa|" + fichero}));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("<title>formato_fichero12.htm</title>"));
    EXPECT_FALSE(html.contains("Texto 1"));   // the saved screen, not the format before it
    f.close();

    // A new format answered No has nothing stored to render, nor does the file come back.
    QFile::remove(fichero);
    NavegadorVisto::vistos.clear();
    w->anadir();
    msg.limpia();
    msg.responde(Respuesta::No);
    w->vista_previa();
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"El formato actual ha sufrido modificaciones. ¿Desea guardar los cambios?"}));
    EXPECT_TRUE(NavegadorVisto::vistos.isEmpty());
    EXPECT_FALSE(QFile::exists(fichero));
    EXPECT_FALSE(QFile::exists(ruta("formato_fichero13.htm")));
}

TEST_F(VentanaFichas, TestPrintAsksForThePrinterThenPrintsOneSampleCard) {
    ficha(12, "Ficha A4", "Clientes");
    const QString pdf = imprime_en_pdf("prueba.pdf");
    abre();

    dialogo_acepta(false);
    tecla(campo(1), Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(pdf));

    dialogo_acepta(true);
    emit control<ACPRibbon>("ACPRibbon1")->ButtonClick(QString(), "&Imprimir");
    EXPECT_TRUE(texto_pdf(pdf).contains("Texto 1"));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << qPrintable(msg.textos_mostrados().join("|"));
}

// Run by the test below as a child process: saves format 1 over and over, alternating its two
// versions, until it is killed.
TEST(GuardadoFormatoInterrumpido, Hijo) {
    const QByteArray fichero = qgetenv("TARNEX_FORMATO_HIJO");
    if (fichero.isEmpty()) GTEST_SKIP() << "only run as the child of the interrupted save";
    auto b = BaseDatos::abre(QString::fromUtf8(fichero));
    for (int vuelta = 0;; ++vuelta) {
        FormatoDocumento f;
        const int items = vuelta % 2 ? 40 : 3;
        f.fila = {{"Codigo", 1}, {"Descripcion", QString("Version %1").arg(items)}, {"Fichero", "Clientes"}};
        for (int i = 1; i <= items; ++i) {
            ElementoFormato e;
            e.Linea = static_cast<qint16>(i);
            e.fija(Col::Campo, TextoFijo);
            f.banda(Banda::Cabecera).push_back(e);
        }
        escribe_formato(*b, familia_fichas(), f, false);
        if (vuelta == 0) {
            std::fputs("guardando\n", stdout);
            std::fflush(stdout);
        }
    }
}

TEST_F(VentanaFichas, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFormatWhole) {
    ficha(1, "Version 3", "Clientes", 3);
    const QString ruta_bd = QFileInfo(ruta("01.MDB")).absoluteFilePath();
    for (int intento = 0; intento < 3; ++intento) {
        bd.reset();
        QProcess hijo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARNEX_FORMATO_HIJO", ruta_bd);
        hijo.setProcessEnvironment(env);
        hijo.setWorkingDirectory(QFileInfo(ruta_bd).absolutePath());
        hijo.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=GuardadoFormatoInterrumpido.Hijo"});
        // Past the test program's own lines, the child says when its first save is in.
        QByteArray salida;
        while (!salida.contains("guardando\n") && hijo.waitForReadyRead(60000))
            salida += hijo.readAllStandardOutput();
        ASSERT_TRUE(salida.contains("guardando\n"))
            << salida.toStdString() << hijo.readAllStandardError().toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(5, 60));
        hijo.kill();
        ASSERT_TRUE(hijo.waitForFinished(30000));
        bd = BaseDatos::abre(ruta_bd);
        const QString descripcion =
            bd->valor_consulta("SELECT [Descripcion] FROM [Formatos Impresion Ficheros] WHERE [Codigo] = 1")
                .toString();
        const int items =
            bd->valor_consulta("SELECT COUNT(*) FROM [Campos Impresion Ficheros] WHERE [Codigo] = 1").toInt();
        EXPECT_EQ(descripcion, QString("Version %1").arg(items));
    }
}

}  // namespace

/*
 * Tests how documents and record cards are chosen for output and what each output yields:
 * captions, searches, ranges, copies, printing, PDF, signing, mail and the HTML preview. Plain
 * functions are checked with tables of cases, while the windows are driven as a user would, with
 * hooks taking the print job, the printer dialog and the opening of files. SeleccionImpresion
 * stores two clients and five invoices, and SalidasSeleccion adds a format and a record of opened
 * files. The expected lists rest on that data, so changing it moves the results of many tests. The
 * hooks outlive a test and are cleared in TearDown.
 */
#include "../impresion/ImpresionPrueba.h"
#include "CorreoPrueba.h"
#include "RespuestaInterfaz.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/fichas/FichaHtml.h"
#include "printing/lienzo/LienzoPintor.h"
#include "printing/pdf/FirmaPdf.h"
#include "printing/seleccion/SeleccionRegistros.h"
#include "printing/seleccion/frmImprimirDocumentos.h"
#include "printing/seleccion/frmImprimirFicheros.h"
#include "printing/seleccion/frmNavegador.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/EnvioCorreo.h"
#include "schema/ConfiguracionEmpresa.h"
#include "ui/dialogs/correo/frmCorreos.h"
#include "ui/dialogs/options/FavoritosFormatos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QThread>
#include <QPlainTextEdit>
#include <QTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using namespace tarnex::seleccion;

TEST(RotulosSeleccion, CaptionsFollowTheKindAndItsFirstWord) {
    struct Caso {
        const char* tabla;
        bool documentos;
        const char *ventana, *actual, *todos, *lista;
    } casos[] = {
        {"Cabecera Facturas de Venta", true, "Imprimir Facturas de Venta", "Factura de Venta actual",
         "Todas las Facturas de Venta", "Facturas de Venta para Imprimir:"},
        {"Ingresos", true, "Imprimir Ingresos", "Ingreso actual", "Todos los Ingresos",
         "Ingresos para Imprimir:"},
        {"Recibos de Clientes", true, "Imprimir Recibos de Clientes", "Recibo de Clientes actual",
         "Todos los Recibos de Clientes", "Recibos de Clientes para Imprimir:"},
        {"Cabecera Pedidos a Proveedores", true, "Imprimir Pedidos a Proveedores",
         "Pedido a Proveedores actual", "Todos los Pedidos a Proveedores",
         "Pedidos a Proveedores para Imprimir:"},
        {"Clientes", false, "Imprimir Clientes", "Client actual", "Todos los Clientes",
         "Clientes para Imprimir:"},
        {"Obras", false, "Imprimir Obras", "Obra actual", "Todas las Obras", "Obras para Imprimir:"},
    };
    // The table name is streamed into each check because the loop runs through one shared set of
    // lines, and a failure would not otherwise tell which case it was.
    for (const Caso& c : casos) {
        const Rotulos r = c.documentos ? rotulos_documentos(c.tabla) : rotulos_fichas(c.tabla);
        EXPECT_EQ(r.ventana, c.ventana) << c.tabla;
        EXPECT_EQ(r.actual, c.actual) << c.tabla;
        EXPECT_EQ(r.todos, c.todos) << c.tabla;
        EXPECT_EQ(r.lista, c.lista) << c.tabla;
    }
    EXPECT_EQ(rotulos_documentos("Cabecera Facturas de Venta").seleccion,
              "Selección de Facturas de Venta");
    EXPECT_EQ(rotulos_documentos("Cabecera Facturas de Venta").busqueda,
              "Búsqueda de Facturas de Venta");
    EXPECT_EQ(tipo_de_tabla("Partes de Trabajo"), "Partes de Trabajo");
}

// An empty search text passes for a value such as "anything", and a text longer than the value
// fails in all three kinds. For Empieza the position counts, not mere presence: "05-" stands
// inside "15-05-2024", at the month, yet the value is refused because it begins with 15. Letter
// case matters only when mayusculas is true, as the two PEREZ rows show.
TEST(BusquedaSeleccion, TheTextMustStandWhereTheKindSays) {
    struct Caso {
        const char *valor, *texto;
        TipoBusqueda tipo;
        bool mayusculas, pasa;
    } casos[] = {
        {"Ferretería López", "López", TipoBusqueda::Contiene, false, true},   // at the very end
        {"López", "López", TipoBusqueda::Contiene, false, true},
        {"ab", "abc", TipoBusqueda::Empieza, false, false},                 // shorter never passes
        {"ab", "abc", TipoBusqueda::Contiene, false, false},
        {"ab", "abc", TipoBusqueda::Termina, false, false},
        {"PEREZ", "perez", TipoBusqueda::Empieza, false, true},
        {"PEREZ", "perez", TipoBusqueda::Empieza, true, false},
        {"05-03-2024", "05-", TipoBusqueda::Empieza, false, true},
        {"15-05-2024", "05-", TipoBusqueda::Empieza, false, false},
        {"anything", "", TipoBusqueda::Termina, true, true},
        {"Garcia", "cia", TipoBusqueda::Termina, false, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(pasa_busqueda(c.valor, c.texto, c.tipo, c.mayusculas), c.pasa)
            << c.valor << " / " << c.texto;
}

// Five invoices spread over two clients and three dates, so that each filter picks a different
// subset. The print and dialog hooks a test installs are shared by the whole process and may refer
// to that test's local variables, so TearDown drops them before anything else can call them.
class SeleccionImpresion : public PruebaImpresion {
protected:
    void SetUp() override {
        PruebaImpresion::SetUp();
        inserta("Clientes", {{"Codigo", 1}, {"Razon Social", "Alfa SL"}, {"E-Mail", "alfa@example.com"}});
        inserta("Clientes", {{"Codigo", 2}, {"Razon Social", "O'Neill SA"}, {"E-Mail", "oneill@example.com"}});
        // Odd numbers fall in March and even ones in May, on day 5 except for 2400025. That gives
        // 05-03 for 2400005 and 2400015, 05-05 for 2400010 and 2400020, and 15-03 for 2400025.
        // Only 2400020 belongs to client 2, whose name carries an apostrophe.
        for (qint32 n : {2400005, 2400010, 2400015, 2400020, 2400025})
            factura(n, {{1, 10}},
                    {{"Cliente", n == 2400020 ? 2 : 1},
                     {"Razon Social", n == 2400020 ? "O'Neill SA" : "Alfa SL"},
                     {"Fecha", QDate(2024, n % 2 ? 3 : 5, n == 2400025 ? 15 : 5)}});
    }
    void TearDown() override {
        frmImprimirDocumentos::fija_impresion({});
        fija_dialogo_impresora({});
        PruebaImpresion::TearDown();
    }
    // Calls the listing function directly, without a window, so the list modes can be checked
    // apart from the model and the widgets.
    std::vector<Fila> lista(const Criterios& c, const QString& codigo = "2400010") {
        return filas_documentos("Cabecera Facturas de Venta", codigo, c);
    }
    static QStringList numeros(const std::vector<Fila>& f) {
        QStringList l;
        for (const Fila& x : f) l << x.numero;
        return l;
    }
    // The table and the record are set before show(), so the window already knows what to list
    // when it appears.
    std::unique_ptr<frmImprimirDocumentos> ventana(const QString& tabla, const QString& codigo) {
        auto w = std::make_unique<frmImprimirDocumentos>();
        w->setTabla(tabla);
        w->setCodigoRegistro(codigo);
        w->show();
        return w;
    }
};

// The current mode gives a single row, already checked, while the all-documents mode gives every
// invoice in number order with none checked. The range and search modes then narrow the same five
// invoices.
TEST_F(SeleccionImpresion, ListModesTableOfCases) {
    Criterios actual;
    auto f = lista(actual);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_TRUE(f[0].marcada);
    // Client code and name are joined with " - ", which is why a document that is not stored
    // leaves just the separator in the next case.
    EXPECT_EQ(f[0].columnas.value(1), "1 - Alfa SL");
    // A number no longer stored still lists, with " - ".
    f = lista(actual, "2499999");
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].columnas.value(1), " - ");

    totales({{"Total", 12.1}});
    Criterios todos;
    todos.modo = Modo::Todos;
    f = lista(todos);
    EXPECT_EQ(numeros(f), QStringList({"2400005", "2400010", "2400015", "2400020", "2400025"}));
    for (const Fila& x : f) EXPECT_FALSE(x.marcada);
    // The total is formatted text, with a decimal comma and two decimals, so 12.1 reads "12,10".
    EXPECT_EQ(total_fila("Cabecera Facturas de Venta", f[0].numero), "12,10");

    // The apostrophe in O'Neill SA would end a quoted SQL text early, so that row also proves the
    // value reaches the query intact. The date row takes the two May invoices, 2400010 and
    // 2400020, because the March ones lie before 05-05-2024. Text that is no number, or a field
    // that does not exist, yields an empty list instead of an error.
    struct Caso {
        const char* campo;
        const char *desde, *hasta;
        QStringList esperado;
    } rangos[] = {
        {"Numero", "2400010", "2400020", {"2400010", "2400015", "2400020"}},   // both ends in
        {"Numero", "abc", "2400020", {}},                                      // silently nothing
        {"Razon Social", "O'Neill SA", "O'Neill SA", {"2400020"}},
        {"Fecha", "05-05-2024", "31-12-2024", {"2400010", "2400020"}},
        {"NoEsCampo", "1", "2", {}},
    };
    for (const Caso& c : rangos) {
        Criterios r;
        r.modo = Modo::Seleccion;
        // The first range keeps its default state, so a filter must not depend on the row above it
        // being in use.
        r.rangos[1] = {true, c.campo, c.desde, c.hasta};   // a lone second row filters alone
        EXPECT_EQ(numeros(lista(r)), c.esperado) << c.campo << " " << c.desde;
    }

    Criterios b;
    b.modo = Modo::Busqueda;
    b.campo_busqueda = "Fecha";
    b.texto_busqueda = "05-";
    // The date is searched as the text the user sees, day first. Four invoices fall on day 05,
    // while 2400025 reads 15-03-2024 and drops out.
    EXPECT_EQ(numeros(lista(b)), QStringList({"2400005", "2400010", "2400015", "2400020"}));
    b.campo_busqueda = "Razon Social";
    b.texto_busqueda = "sa";
    b.tipo_busqueda = TipoBusqueda::Contiene;
    // Without regard to case, "sa" is found in "O'Neill SA" but not in "Alfa SL", where the S is
    // followed by an L. Turning mayusculas on then empties the list, since the stored letters are
    // capitals.
    EXPECT_EQ(numeros(lista(b)), QStringList({"2400020"}));
    b.mayusculas = true;
    EXPECT_TRUE(lista(b).empty());
    b.texto_busqueda = "";
    EXPECT_EQ(lista(b).size(), 5u);
}

TEST_F(SeleccionImpresion, CopiesAndFavouriteFormat) {
    // Between the setting and the client's own Copias the larger number wins: 3 and 5 give 5, 3
    // and 2 give 3, and a null in the client's record leaves the 3 of the setting.
    struct Caso {
        const char* ajuste;
        QVariant copias_cliente;
        const char* esperado;
    } casos[] = {{"", QVariant(), "2"}, {"3", 5, "5"}, {"3", 2, "3"}, {"3", QVariant(), "3"}};
    for (const Caso& c : casos) {
        SaveSetting("Opciones", "txtNFactura", c.ajuste);
        // Client 1 is the party of invoice 2400010, so this is the record whose copies are read.
        bd->Execute("UPDATE [Clientes] SET [Copias] = ? WHERE [Codigo] = 1", {c.copias_cliente});
        EXPECT_EQ(copias_iniciales("Cabecera Facturas de Venta", "2400010"), c.esperado)
            << c.ajuste << " " << c.copias_cliente.toString().toStdString();
    }
    EXPECT_EQ(copias_iniciales("Ingresos", "1"), "1");

    // Stored out of order on purpose: the list must come back as 3, 7, 9 whatever the order of
    // insertion.
    for (qint32 codigo : {9, 3, 7}) guarda(formato_de(codigo, "Facturas de Venta"));
    const auto& filas = opciones::filas_favoritos();
    const auto fila = std::find_if(filas.begin(), filas.end(), [](const opciones::FilaFavorito& f) {
        return QString::fromUtf8(f.fichero) == QLatin1String("Facturas de Venta");
    });
    // Fatal, because the iterator is dereferenced below and must not be the end of the list.
    ASSERT_NE(fila, filas.end());
    for (auto [guardado, elegido] : {std::pair{"7", 7}, {"8", 3}, {"", 3}}) {
        SaveSetting("Opciones", opciones::clave_favorito(*fila), guardado);
        const Formatos f = formatos_de("Facturas de Venta", true);
        ASSERT_EQ(f.codigos, QVector<qint32>({3, 7, 9}));
        // seleccion is a position in codigos, not a format code. A stored favourite of 7 selects
        // position 1, while 8 matches no format and the choice falls back to the first one, 3.
        EXPECT_EQ(f.codigos[f.seleccion], elegido) << guardado;
    }
}

// Follows one window through its life: the current document, then all of them, then printing.
// Copies come out grouped by document, so two copies of three invoices are 05, 05, 15, 15, 25, 25
// and not the whole set twice.
TEST_F(SeleccionImpresion, WindowListsTheCurrentDocumentAndPrintsEachCopyInOrder) {
    guarda(formato_de(3, "Facturas de Venta"));
    auto w = ventana("Cabecera Facturas de Venta", "2400010");
    EXPECT_EQ(w->windowTitle(), "Imprimir Facturas de Venta");
    EXPECT_EQ(w->optActual->text(), "Factura de Venta actual");
    EXPECT_TRUE(w->chkCopias->isVisibleTo(w.get()));
    const QAbstractItemModel* m = w->lvRegistros->model();
    ASSERT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Num.");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Fecha");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Cliente");
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "Total");
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The list has been filled by now, so a wait message still on view would mean that the window
    // had not taken it down.
    EXPECT_FALSE(msg.espera_visible());

    // All documents: the wait message names the kind; the copies column comes with its box.
    w->optTodos->setChecked(true);
    w->actualizar();
    EXPECT_EQ(m->rowCount(), 5);
    bool espera = false;
    // The wait message is already gone when actualizar() returns, so it is looked up in the record
    // of past messages instead of on screen.
    for (const auto& r : msg.registro())
        if (r.tipo == MensajesGuionizados::Tipo::Espera &&
            r.texto == "Actualizando lista de Facturas de Venta")
            espera = true;
    EXPECT_TRUE(espera);
    w->chkCopias->setChecked(true);
    EXPECT_EQ(m->columnCount(), 5);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), "Copias");

    QStringList llamadas;
    // Takes the place of the real job and notes format and document number for each call, so one
    // entry stands for one printed copy.
    frmImprimirDocumentos::fija_impresion([&](qint32 formato, qint32 numero) {
        llamadas << QStringLiteral("%1:%2").arg(formato).arg(numero);
        return true;
    });
    fija_dialogo_impresora([](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
        EleccionImpresora e;
        e.impresora = p.instaladas.value(0);
        return e;
    });
    // m was declared as pointer to const for the reading checks. The model itself is not const, so
    // the cast is valid and lets the test tick rows.
    auto* lista = const_cast<QAbstractItemModel*>(m);
    // Rows 0, 2 and 4 are invoices 2400005, 2400015 and 2400025.
    for (int r : {0, 2, 4}) lista->setData(lista->index(r, 0), Qt::Checked, Qt::CheckStateRole);
    w->txtNCopias->setText("2");
    w->imprimir();
    EXPECT_EQ(llamadas, QStringList({"3:2400005", "3:2400005", "3:2400015", "3:2400015",
                                     "3:2400025", "3:2400025"}));
    llamadas.clear();
    w->txtNCopias->setText("0");
    w->imprimir();
    EXPECT_TRUE(llamadas.isEmpty());
    w->txtNCopias->setText("");   // an empty box prints one copy
    // Returning no choice is what a cancelled printer dialog gives, and no job may reach the hook
    // after that.
    fija_dialogo_impresora([](const PeticionImpresora&) { return std::nullopt; });
    w->imprimir();
    EXPECT_TRUE(llamadas.isEmpty());   // cancelled
}

// The checked documents are printed on a worker by the real engine, each into a PDF of its own
// here, and read back; a stop as the run begins prints none and says so.
TEST_F(SeleccionImpresion, ASelectionPrintsOffTheInterfaceAndAStopPrintsNothing) {
    // The client's name is put in the header so that the text read back from each PDF tells whose
    // invoice it is.
    auto f = formato_de(3, "Facturas de Venta");
    pon(f, formatos::Banda::Cabecera, item("Razon Social", 2, 1));
    guarda(f);
    fija_dialogo_impresora([](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
        EleccionImpresora e;
        e.impresora = p.instaladas.value(0);
        return e;
    });
    frmImprimirDocumentos::fija_impresion([this](qint32 formato, qint32 numero) {
        // The printer is created before the canvas that paints on it. Locals are destroyed in
        // reverse order, so the canvas ends first, while its printer still exists. Naming the file
        // after the document keeps one job from overwriting another.
        auto p = impresora_pdf(ruta(QStringLiteral("doc%1.pdf").arg(numero)));
        impresion::LienzoPintor l(*p);
        return impresion::imprime_documento_formato(l, formato, numero, false).impreso();
    });
    auto w = ventana("Cabecera Facturas de Venta", "2400010");
    w->optTodos->setChecked(true);
    w->actualizar();
    auto* m = w->lvRegistros->model();
    ASSERT_EQ(m->rowCount(), 5);
    for (int r = 0; r < 5; ++r) m->setData(m->index(r, 0), Qt::Checked, Qt::CheckStateRole);
    // Drops the messages from filling the list, so that the check after printing sees only what
    // the run itself showed.
    msg.limpia();
    const auto r = mide_respuesta([&] { w->imprimir(); });
    EXPECT_EQ(r.ejecuciones, 1);
    // No part of the job may run on the interface thread, and the next check asks that the
    // interface kept responding meanwhile.
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(interfaz_viva(r));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    for (qint32 n : {2400005, 2400010, 2400015, 2400020, 2400025}) {
        const QString pdf = ruta(QStringLiteral("doc%1.pdf").arg(n));
        ASSERT_TRUE(QFile::exists(pdf)) << n;
        const QString texto = ejecuta("pdftotext", {pdf, "-"});
        EXPECT_TRUE(texto.contains(n == 2400020 ? "O'Neill SA" : "Alfa SL")) << n << texto.toStdString();
        // Removing each file once read leaves the folder without doc*.pdf files, which is what
        // lets the check after the stopped run prove that it wrote none.
        QFile::remove(pdf);
    }

    {
        // The inner block limits the life of the Escape helper to this one run.
        EscapeEnEjecucion escape(w.get(), 1);
        w->imprimir();
    }
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Proceso cancelado. Impresos 0 de 5 documentos."}));
    EXPECT_TRUE(QDir(ruta("")).entryList({"doc*.pdf"}, QDir::Files).isEmpty());
    // A stopped run must leave the window usable, with its print button enabled again.
    EXPECT_TRUE(w->btnImprimir->isEnabled());
}

// A kind with no format: each output that needs one says so, rather than doing nothing.
TEST_F(SeleccionImpresion, OutputsWithoutAFormatSaySo) {
    auto w = ventana("Cabecera Facturas de Venta", "2400010");
    ASSERT_EQ(w->comFormato->count(), 0);
    for (QPushButton* b : {w->btnImprimir, w->btnPDF, w->btnFormato}) {
        // Cleared for each button, so the comparison with a one-item list proves that every click
        // gives exactly one message.
        msg.limpia();
        b->click();
        EXPECT_EQ(msg.textos_mostrados(),
                  QStringList{"No hay ningún formato de impresión para este documento."})
            << b->objectName().toStdString();
    }
}

TEST_F(SeleccionImpresion, EditingAFormatNeedsTheRight) {
    // A format has to exist here. Without one, the format button answers that there is none, and
    // the check on the user's rights would not be what is seen.
    guarda(formato_de(3, "Facturas de Venta"));
    derechos({});
    auto w = ventana("Cabecera Facturas de Venta", "2400010");
    w->editar_formato();
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"El usuario actual pepe no tiene acceso a esta opción."});
}

// The code is padded to six digits for display only: the window is opened with "42" and the row
// reads "000042". Clients 1 and 2 of the fixture stay out, because the window starts on the
// current record alone.
TEST_F(SeleccionImpresion, RecordCardListShowsPartyCodesWithSixDigits) {
    inserta("Clientes", {{"Codigo", 42}, {"Titular", "Cuarenta y Dos SL"}});
    frmImprimirFicheros w;
    w.setTabla("Clientes");
    w.setCodigoRegistro("42");
    w.show();
    EXPECT_EQ(w.optActual->text(), "Client actual");
    const QAbstractItemModel* m = w.lvRegistros->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 0).data().toString(), "000042");
    EXPECT_EQ(m->index(0, 1).data().toString(), "Cuarenta y Dos SL");
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Cod.");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Titular");
}

// The text of a file as the preview window shows it, once it has loaded.
QString texto_mostrado(const QString& fichero) {
    // Loading and reading the text both finish later, through the event loop, so each has a loop
    // of its own to wait in. Each timer ends its loop after 30 seconds, so a page that never loads
    // makes the comparison fail instead of hanging the run. The timers have the loop as receiver
    // and are dropped with it.
    frmNavegador w;
    QEventLoop espera;
    // Connected before the address is set, so the end of the load cannot go by unnoticed.
    QObject::connect(w.brwWebBrowser, &QWebEngineView::loadFinished, &espera, &QEventLoop::quit);
    QTimer::singleShot(30000, &espera, &QEventLoop::quit);
    w.setWindowTitle("Vista Previa");
    fija_propiedad(&w, "Direccion", fichero);
    espera.exec();
    QString texto;
    QEventLoop lee;
    // The callback writes to texto and lee by reference, so the function must not return before
    // lee has finished waiting.
    w.brwWebBrowser->page()->toPlainText([&](const QString& t) {
        texto = t;
        lee.quit();
    });
    QTimer::singleShot(30000, &lee, &QEventLoop::quit);
    lee.exec();
    return texto.trimmed();
}

TEST_F(SeleccionImpresion, PreviewShowsAWindows1252PageAsWritten) {
    const QString fichero = ruta("tmp_prueba.htm");
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The page names no character set. In Windows-1252 the byte F1 is ñ and 80 is €. The literal
    // is split after \xf1 because a hexadecimal escape takes in every hex digit that follows, and
    // the "a" of Peña would be read as one.
    f.write("<html>\r\n<head>\r\n<title>x</title>\r\n</head>\r\n<body>\r\n"
            "<div>Pe\xf1" "a \x80</div>\r\n</body>\r\n</html>\r\n");
    f.close();
    EXPECT_EQ(texto_mostrado(fichero), QString::fromUtf8("Peña €"));
}

TEST_F(SeleccionImpresion, ACardShowsItsValuesAsStored) {
    // A card with one item, the client's name, rendered for client 2. The apostrophe of O'Neill
    // must come through the HTML and back as the same character.
    inserta("Formatos Impresion Ficheros", {{"Codigo", 1}, {"Fichero", "Clientes"}, {"Alto", 29.7}});
    inserta("Campos Impresion Ficheros", {{"Codigo", 1}, {"Linea", 1}, {"Campo", "Razon Social"},
                                          {"Horizontal", 1.0}, {"Vertical", 1.0}});
    ASSERT_TRUE(impresion::ficha_html(1, 2, false, 1, 0));
    EXPECT_EQ(texto_mostrado(ruta("cliente2.htm")), "O'Neill SA");
}

// The pages carry record data: no script of theirs runs and nothing remote is fetched.
TEST_F(SeleccionImpresion, PreviewRunsNoScriptAndReachesNoServer) {
    // A listener on the local machine stands for the remote server. The page points to it in three
    // ways, with a stylesheet, an image and a frame, and any one of them being fetched would raise
    // the counter. The script would add the word "Guion" to the text, so an exact "Fijo" shows
    // that it did not run.
    QTcpServer servidor;
    // No port is given, so the system picks a free one, which the page then takes from
    // serverPort().
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    int conexiones = 0;
    QObject::connect(&servidor, &QTcpServer::newConnection, [&] {
        ++conexiones;
        servidor.nextPendingConnection()->deleteLater();
    });
    const QByteArray remoto = "http://127.0.0.1:" + QByteArray::number(servidor.serverPort());
    const QString fichero = ruta("ficha_hostil.htm");
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><head><link rel=stylesheet href='" + remoto + "/s.css'></head><body>"
            "<div>Fijo</div><img src='" + remoto + "/x.png'><iframe src='" + remoto + "/m.htm'></iframe>"
            "<script>document.body.appendChild(document.createTextNode('Guion'));</script>"
            "</body></html>");
    f.close();
    EXPECT_EQ(texto_mostrado(fichero), "Fijo");
    EXPECT_EQ(conexiones, 0);
}

// The renderings keep their "2.5 cm" measures on disk; the preview still places each block.
TEST_F(SeleccionImpresion, PreviewPlacesBlocksWhoseMeasuresCarryABlank) {
    // CSS does not accept a blank between number and unit, so "2.5 cm" as written would be ignored
    // and the block left unplaced. The preview therefore works on a corrected copy, and the test
    // checks three things: the block's position, the untouched file on disk, and the copy's
    // removal.
    const QString fichero = ruta("tmp_medidas.htm");
    const QByteArray pagina =
        "<html>\r\n<body>\r\n<font face='Arial'><div id='b' style='LEFT: 2.5 cm; POSITION: absolute; "
        "TOP: 3 cm; font-size: 10 pt; color: #000000'>\r\n2 cm de ancho</div></font>\r\n</body>\r\n</html>\r\n";
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pagina);
    f.close();
    // Taken after the page is written and before the window exists, so any difference at the end
    // comes from the preview.
    const QStringList antes = QDir(ruta("")).entryList(QDir::Files);
    {
        frmNavegador w;
        QEventLoop espera;
        QObject::connect(w.brwWebBrowser, &QWebEngineView::loadFinished, &espera, &QEventLoop::quit);
        QTimer::singleShot(30000, &espera, &QEventLoop::quit);
        fija_propiedad(&w, "Direccion", fichero);
        espera.exec();
        // The window still reports the file it was given, although what it shows is the corrected
        // copy.
        EXPECT_EQ(w.direccion(), fichero);
        QVariant caja;
        QEventLoop mide;
        // Pages run no script; the test measures from the application's own world.
        w.brwWebBrowser->page()->runJavaScript(
            "(function(){var r=document.getElementById('b').getBoundingClientRect();"
            "return [r.left, r.top, document.getElementById('b').textContent.trim()];})()",
            QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
                caja = v;
                mide.quit();
            });
        QTimer::singleShot(30000, &mide, &QEventLoop::quit);
        mide.exec();
        const QVariantList l = caja.toList();
        // If the script gave no answer in time the list is empty, and this stops the test before
        // the elements are read.
        ASSERT_EQ(l.size(), 3);
        // CSS counts 96 pixels to the inch and an inch is 2.54 cm, so 2.5 cm is about 94.5 pixels
        // and 3 cm about 113.4.
        EXPECT_NEAR(l[0].toDouble(), 2.5 / 2.54 * 96, 0.5);
        EXPECT_NEAR(l[1].toDouble(), 3.0 / 2.54 * 96, 0.5);
        EXPECT_EQ(l[2].toString(), "2 cm de ancho");   // text outside the style stays as written
    }
    QFile leido(fichero);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    EXPECT_EQ(leido.readAll(), pagina);
    EXPECT_EQ(QDir(ruta("")).entryList(QDir::Files), antes);   // the shown copy went with the window
}

// A page wider than the window (an A4 rendering) opens fitted to the window's width; a narrow
// one, or one just as wide as the view (0), opens at its own size.
TEST_F(SeleccionImpresion, PreviewOpensFittedToTheWindowsWidth) {
    // The 0 stands for the view's own width, which is known only once the window is shown. It
    // tests the edge where page and view are equally wide and no reduction is due.
    for (const int pedido : {1600, 300, 0}) {
        SCOPED_TRACE(pedido);
        frmNavegador w;
        w.show();
        const int ancho = pedido > 0 ? pedido : w.brwWebBrowser->width();
        const QString fichero = ruta(QStringLiteral("tmp_ancho%1.htm").arg(ancho));
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body style='margin: 0'><div style='LEFT: 0 cm; POSITION: absolute; TOP: 1 cm; width: " +
                QByteArray::number(ancho) + "px'>Cabecera</div></body></html>");
        f.close();
        QEventLoop espera;
        QObject::connect(w.brwWebBrowser, &QWebEngineView::loadFinished, &espera, &QEventLoop::quit);
        bool cargada = false;
        QObject::connect(w.brwWebBrowser, &QWebEngineView::loadFinished, &espera, [&cargada] { cargada = true; });
        QTimer::singleShot(60000, &espera, &QEventLoop::quit);
        fija_propiedad(&w, "Direccion", fichero);
        // The load may already have finished while the address was being set. Its quit would then
        // have reached a loop not yet running, and exec() would wait for the timer in vain.
        if (!cargada) espera.exec();
        ASSERT_TRUE(cargada);
        // Twenty pixels of the view are kept free. In a view 820 wide, a page of 1600 would open
        // at 800 / 1600 = 0.5. The comparison is strict, so a page exactly as wide as the view
        // stays at 1.0.
        const double esperado = ancho > w.brwWebBrowser->width() ? double(w.brwWebBrowser->width() - 20) / ancho : 1.0;
        // The page is laid out after it has loaded: the zoom follows it (a guard against a hang only).
        QElapsedTimer t;
        t.start();
        // The zoom changes some time after the load signal, so it is polled while events are
        // processed. The loop ends on reaching the value or after 60 seconds, and the check below
        // decides which it was.
        while (std::abs(w.brwWebBrowser->zoomFactor() - esperado) > 0.01 && t.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_NEAR(w.brwWebBrowser->zoomFactor(), esperado, 0.01);
        // Shown, the page is no wider than the view: nothing to scroll sideways.
        EXPECT_LE(w.brwWebBrowser->page()->contentsSize().width() * w.brwWebBrowser->zoomFactor(),
                  w.brwWebBrowser->width());
        // And it stays so once laid out again at that zoom.
        for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_NEAR(w.brwWebBrowser->zoomFactor(), esperado, 0.01);
    }
}

// A page of known width (a designer's format, whose placeholder lines run past the paper's edge)
// opens fitted to that width, not to its overflowing lines; the zoom keys and the zoom list
// change its scale, and Ctrl+0 fits it again.
TEST_F(SeleccionImpresion, ThePreviewFitsItsPageAndZooms) {
    // Key presses go to the widget with the focus, and there is none unless the window is active,
    // so the test waits for activation before doing anything else.
    frmNavegador w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Given in centimetres and set before the address, so the width is known when the page loads.
    // 21 cm is 21 * 96 / 2.54, about 794 pixels.
    fija_propiedad(&w, "AnchoPagina", 21.0);
    const QString fichero = ruta(QStringLiteral("tmp_pagina.htm"));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The 400 unbroken letters make the content far wider than the paper. Fitting to the content
    // would give a much smaller zoom than fitting to the page, so the two cannot be confused.
    f.write("<html><body style='margin: 0'><div style='LEFT: 1 cm; POSITION: absolute; TOP: 1 cm'>Cabecera</div>"
            "<div style='LEFT: 2 cm; POSITION: absolute; TOP: 2 cm; white-space: nowrap'>" +
            QByteArray(400, 'X') + "</div></body></html>");
    f.close();
    bool cargada = false;
    QObject::connect(w.brwWebBrowser, &QWebEngineView::loadFinished, &w, [&cargada] { cargada = true; });
    fija_propiedad(&w, "Direccion", fichero);
    QWebEnginePage* p = w.brwWebBrowser->page();
    const double pagina = 21 * 96 / 2.54;
    // True once the page, at its current zoom, fills the view less 20 pixels, give or take 2. The
    // content width must be above zero so that a page not yet laid out does not count.
    auto ajustada = [&] { return cargada && p->contentsSize().width() > 0 && std::abs(p->zoomFactor() * pagina - (w.brwWebBrowser->width() - 20)) < 2; };
    // The zoom follows the page as it is laid out (a guard against a hang only).
    ASSERT_TRUE(espera_a_que(ajustada, 60000)) << p->zoomFactor() << " " << w.brwWebBrowser->width();
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(ajustada()) << p->zoomFactor();
    EXPECT_GT(p->contentsSize().width(), pagina * 2);   // the placeholder line does run past the page
    // Entry 0 of the zoom list is the fitted state; the entries after it are fixed scales.
    EXPECT_EQ(w.cboZoom->currentIndex(), 0);

    const double ajustado = p->zoomFactor();
    // The keys work from the page itself, where the focus is while reading it.
    w.brwWebBrowser->setFocus();
    QApplication::processEvents();
    // Fatal, because the key presses below are sent to this widget and need one to exist.
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_GT(p->zoomFactor(), ajustado + 0.01);
    EXPECT_NE(w.cboZoom->currentIndex(), 0);
    const double mayor = p->zoomFactor();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
    // Two steps down, because one may only undo the step up. If the fitted zoom were 1.0, the keys
    // would go to 1.25, back to 1.0 and then to 0.75; only the second is sure to end below the
    // fitted zoom.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_LT(p->zoomFactor(), mayor - 0.01);
    EXPECT_LT(p->zoomFactor(), ajustado);
    // A zoom of one's own stays while the page is laid out again.
    const double propio = p->zoomFactor();
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_DOUBLE_EQ(p->zoomFactor(), propio);
    const int doble = w.cboZoom->findText(QStringLiteral("200 %"));
    // findText gives -1 when the entry is missing, and 0 is the fitted entry, so only a positive
    // index is a fixed scale.
    ASSERT_GT(doble, 0);
    w.cboZoom->setCurrentIndex(doble);
    // setCurrentIndex does not raise activated, which Qt keeps for choices made by the user, so
    // the signal is sent by hand to act as one.
    emit w.cboZoom->activated(doble);
    EXPECT_DOUBLE_EQ(p->zoomFactor(), 2.0);
    // Leaves the fixed scale of 200 % and goes back to the fitted state, both in the zoom and in
    // the list's entry 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_NEAR(p->zoomFactor(), ajustado, 0.005);
    EXPECT_EQ(w.cboZoom->currentIndex(), 0);
}

// paso_zoom returns a position in the window's zoom list, where 0 is the fitted entry, hence the -
// 1 to index zooms(). From 0.9, which is not in the list, a step goes to the nearest scale in that
// direction, 1.0 or 0.75, rather than first rounding and then moving.
TEST(PrevisualizacionHtml, ZoomStepsAndThePageFit) {
    // One step from a zoom in the list, and from one between two of them.
    EXPECT_DOUBLE_EQ(frmNavegador::zooms()[frmNavegador::paso_zoom(1.0, 1) - 1], 1.25);
    EXPECT_DOUBLE_EQ(frmNavegador::zooms()[frmNavegador::paso_zoom(1.0, -1) - 1], 0.75);
    EXPECT_DOUBLE_EQ(frmNavegador::zooms()[frmNavegador::paso_zoom(0.9, 1) - 1], 1.0);
    EXPECT_DOUBLE_EQ(frmNavegador::zooms()[frmNavegador::paso_zoom(0.9, -1) - 1], 0.75);
    // The ends hold.
    EXPECT_DOUBLE_EQ(frmNavegador::zooms()[frmNavegador::paso_zoom(4.0, 1) - 1], 4.0);
    EXPECT_DOUBLE_EQ(frmNavegador::zooms()[frmNavegador::paso_zoom(0.25, -1) - 1], 0.25);
    // A page narrower than the view grows to it; a wide one shrinks.
    EXPECT_NEAR(frmNavegador::zoom_pagina(10, 20 + 2 * 378), 2.0, 0.01);
    // Both cases take 20 pixels from the view before dividing. 10 cm is about 378 pixels, so 756 /
    // 378 is 2, and 21 cm is about 794 pixels, so 397 / 794 is 0.5. Unlike zoom_ajustado, this fit
    // may enlarge the page.
    EXPECT_NEAR(frmNavegador::zoom_pagina(21, 20 + 397), 0.5, 0.01);
}

TEST(PrevisualizacionHtml, TheZoomFitsTheWidthWithoutGrowingAPageOrShrinkingItPastAQuarter) {
    // (520 - 20) / 1000 is 0.5. A page of 300 would reach 1.67 and is held at 1.0, and one of
    // 100000 would fall to 0.005 and is held at 0.25. A width of 0, as before any layout, gives
    // 1.0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(frmNavegador::zoom_ajustado(1000, 520), 0.5);
    EXPECT_DOUBLE_EQ(frmNavegador::zoom_ajustado(300, 520), 1.0);
    EXPECT_DOUBLE_EQ(frmNavegador::zoom_ajustado(100000, 520), 0.25);
    EXPECT_DOUBLE_EQ(frmNavegador::zoom_ajustado(0, 520), 1.0);
}

TEST(PrevisualizacionHtml, GrowsWithTheMainWindowOnlyBeyond200Twips) {
    // Both cases fit a margin of 1700 taken from the main window's height. With 3000 extra, 1300
    // is left and the window grows by it; with 1800 only 100 is left, which is under the 200
    // needed, so the height stays.
    EXPECT_EQ(frmNavegador::alto_ajustado(6420, 6420 + 3000), 6420 + 1300);
    EXPECT_EQ(frmNavegador::alto_ajustado(6420, 6420 + 1800), 6420);
}

// The PDF and e-mail outputs, on a format whose header shows the document's number.
class SalidasSeleccion : public SeleccionImpresion {
protected:
    // Everything the base fixture stores must be there first, since the format is meant for its
    // invoices and the UPDATE rewrites their client names.
    void SetUp() override {
        SeleccionImpresion::SetUp();
        auto f = formato_de(3, "Facturas de Venta");
        pon(f, formatos::Banda::Cabecera, item("Razon Social", 2, 1));
        guarda(f);
        // Each invoice names its client differently, so each page tells its document.
        bd->Execute("UPDATE [Cabecera Facturas de Venta] SET [Razon Social] = 'Cliente ' || Numero");
        // Notes the path instead of starting a viewer. Returning true tells the program that the
        // desktop opened the file; one test below returns false to see the other answer.
        fija_apertura_escritorio([this](const QUrl& u) {
            abiertos << u.toLocalFile();
            return true;
        });
    }
    void TearDown() override {
        fija_apertura_escritorio({});
        SeleccionImpresion::TearDown();
    }
    // The window on invoice 2400010 in the all-documents mode with those rows checked.
    std::unique_ptr<frmImprimirDocumentos> marcadas(std::initializer_list<int> filas) {
        // The order matters: the window starts with one row, and rows 1 to 4 exist only after the
        // mode is changed and the list reloaded. Checking them earlier would address rows that are
        // not there.
        auto w = ventana("Cabecera Facturas de Venta", "2400010");
        w->optTodos->setChecked(true);
        w->actualizar();
        auto* m = w->lvRegistros->model();
        for (int r : filas) m->setData(m->index(r, 0), Qt::Checked, Qt::CheckStateRole);
        return w;
    }
    // A PKCS#12 made here with that password.
    QString certificado(const QString& clave) {
        const QString cert = ruta("firma.pem"), key = ruta("firma.key"), p12 = ruta("firma.p12");
        // The key and certificate are made afresh for each run and last two days.
        // QProcess::execute gives a negative result when the program cannot be started, so
        // expecting 0 also catches a machine without openssl.
        EXPECT_EQ(QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                                "-keyout", key, "-out", cert, "-days", "2",
                                                "-subj", "/CN=Tarnex Pruebas"}),
                  0);
        // openssl takes the export password from the environment variable CLAVE_P12, which the
        // caller has to set before this call.
        EXPECT_EQ(QProcess::execute("openssl", {"pkcs12", "-export", "-in", cert, "-inkey", key,
                                                "-out", p12, "-passout", "env:CLAVE_P12"}),
                  0);
        return p12;
    }
    static QString texto_pdf(const QString& pdf) {
        QProcess p;
        // The "-" sends the extracted text to standard output, so no text file is left among the
        // test's files.
        p.start("pdftotext", {pdf, "-"});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QStringList abiertos;
};

// The file is named after the first checked document, 2400005, although it holds three. Invoice
// 2400010 is the one the window was opened on but is not checked, so finding it in the text would
// mean the wrong selection was used.
TEST_F(SalidasSeleccion, OnePdfHoldsTheCheckedDocumentsAndOpensOnlyWhenWritten) {
    auto w = marcadas({0, 2, 4});
    // Drawn on a worker.
    const auto r = mide_respuesta([&] { w->crear_pdf(); });
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    const QString pdf = QDir(carpeta()).filePath("tmp/factura_Borrador_2400005.pdf");
    ASSERT_EQ(abiertos, QStringList{pdf});
    const QString texto = texto_pdf(pdf);
    for (const char* n : {"Cliente 2400005", "Cliente 2400015", "Cliente 2400025"})
        EXPECT_TRUE(texto.contains(n)) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Cliente 2400010"));

    // Stopped as it begins: the file made before stays as it was and nothing is opened.
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are kept so that the stopped run can be shown to have left the earlier file whole,
    // neither cut short nor replaced.
    const QByteArray antes = f.readAll();
    f.close();
    abiertos.clear();
    msg.limpia();
    {
        EscapeEnEjecucion escape(w.get(), 1);
        w->crear_pdf();
    }
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Proceso cancelado. No se ha generado el fichero PDF."});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);

    // The engine fails (the format went away meanwhile): a message, the older file is not opened.
    abiertos.clear();
    // The window goes on offering format 3, so the failure arises while the PDF is being made. The
    // earlier PDF is still on disk, and opening it would pass old content off as the new result.
    bd->Execute("DELETE FROM [Formatos Impresion Documentos] WHERE [Codigo] = 3");
    msg.limpia();
    w->crear_pdf();
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_FALSE(msg.textos_mostrados().isEmpty());
}

// The desktop opened the PDF: nothing to say. It opened nothing: the user is told where it is.
TEST_F(SalidasSeleccion, APdfNothingOpenedIsNamed) {
    auto w = marcadas({0});
    const QString pdf = QDir(carpeta()).filePath("tmp/factura_Borrador_2400005.pdf");
    msg.limpia();
    w->crear_pdf();
    EXPECT_EQ(abiertos, QStringList{pdf});
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());

    // Answers as a desktop with no program for the file. The PDF has still been created, so the
    // message gives its path in the platform's own notation and the file must remain.
    fija_apertura_escritorio([](const QUrl&) { return false; });
    w->btnPDF->click();
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"Se ha creado el fichero " + QDir::toNativeSeparators(pdf) + "."});
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

// Signing is on for the setting "1" and not for "Si". When it is on, a second file with _signed
// before the extension is made, and that one alone is opened.
TEST_F(SalidasSeleccion, SigningFollowsTheCompanySettingExactly) {
    // Has to come before certificado(), whose openssl call reads the password from here.
    qputenv("CLAVE_P12", "clave-de-prueba");
    const QString p12 = certificado("clave-de-prueba");
    GuardarConfiguracion("firma", "FicheroFirma", p12);
    GuardarConfiguracion("firma", "FicheroPass", "clave-de-prueba");
    auto w = marcadas({1});
    const QString pdf = QDir(carpeta()).filePath("tmp/factura_Borrador_2400010.pdf");
    const QString firmado = QDir(carpeta()).filePath("tmp/factura_Borrador_2400010_signed.pdf");

    GuardarConfiguracion("firma", "FirmarPDF", "Si");
    w->crear_pdf();
    EXPECT_EQ(abiertos, QStringList{pdf});
    EXPECT_FALSE(QFile::exists(firmado));

    abiertos.clear();
    GuardarConfiguracion("firma", "FirmarPDF", "1");
    w->crear_pdf();
    ASSERT_EQ(abiertos, QStringList{firmado});
    QProcess sig;
    sig.start("pdfsig", {firmado});
    sig.waitForFinished(30000);
    const QString salida = QString::fromUtf8(sig.readAllStandardOutput());
    // Exactly one signature, checked by an outside tool rather than by the code that wrote it.
    EXPECT_EQ(salida.count("Signature #"), 1) << salida.toStdString();
    EXPECT_TRUE(salida.contains("Signature is Valid.")) << salida.toStdString();

    // A wrong password: a message and nothing opened.
    abiertos.clear();
    msg.limpia();
    // The signed file of the previous run is still there, so an empty list also shows that the
    // failure did not fall back on opening it, nor on opening the unsigned PDF.
    GuardarConfiguracion("firma", "FicheroPass", "otra");
    w->crear_pdf();
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_FALSE(msg.textos_mostrados().isEmpty());
    qunsetenv("CLAVE_P12");
}

// Only the extension at the end of the path is changed. Replacing every ".pdf" would also rename
// the folder a.pdf.d and lead to a place that does not exist.
TEST_F(SalidasSeleccion, SignedPathKeepsAFolderNamedLikeAPdf) {
    EXPECT_EQ(impresion::ruta_firmada("/p/a.pdf.d/tmp/factura12.pdf"), "/p/a.pdf.d/tmp/factura12_signed.pdf");
}

// An address is given only when all the checked documents share one party. Invoices 2400005 and
// 2400015 both belong to client 1, but adding 2400020 brings in client 2 and leaves no recipient,
// so nobody is sent another client's papers.
TEST_F(SalidasSeleccion, RecipientIsTheCheckedDocumentsPartyOrNone) {
    EXPECT_EQ(destinatario_correo("Cabecera Facturas de Venta", {"2400020"}), "oneill@example.com");
    EXPECT_EQ(destinatario_correo("Cabecera Facturas de Venta", {"2400005", "2400015"}),
              "alfa@example.com");
    EXPECT_EQ(destinatario_correo("Cabecera Facturas de Venta", {"2400005", "2400020"}), "");
    EXPECT_EQ(destinatario_correo("Ingresos", {"1"}), "");

    inserta("Empleados", {{"Codigo", 7}, {"Nombre", "Luis"}, {"E-Mail", "luis@example.com"}});
    inserta("Empleados", {{"Codigo", 8}, {"Nombre", "Eva"}, {"E-Mail", "eva@example.com"}});
    // For work reports the party is the employee. Reports 1 and 2 share employee 7, report 3
    // belongs to 8, and report 4 names 99, who is not stored here and so has no address to give.
    for (auto [parte, empleado] : {std::pair{1, 7}, {2, 7}, {3, 8}, {4, 99}})
        inserta("Partes de Trabajo", {{"Numero Parte", parte}, {"Empleado", empleado}});
    EXPECT_EQ(destinatario_correo("Partes de Trabajo", {"1", "2"}), "luis@example.com");
    EXPECT_EQ(destinatario_correo("Partes de Trabajo", {"1", "3"}), "");
    EXPECT_EQ(destinatario_correo("Partes de Trabajo", {"4"}), "");
}

// The composer, through the local SMTP server of tests/support.
TEST_F(SalidasSeleccion, MailGoesToTheCheckedDocumentsClientWithItsPdf) {
    ServidorCorreoPrueba correo(carpeta());
    ASSERT_FALSE(correo.puerto.isEmpty());
    // The mail window is opened by its name through the registry, so it has to be registered
    // before correo() is called.
    registra_ventana("frmCorreos", [] { return new frmCorreos; });

    // Opened on client A's invoice, B's invoice checked alone.
    auto w = marcadas({3});
    const auto [para, adjunto] = correo.envia([&] { w->correo(); }, "Su factura");
    const QStringList l = correo.primer_mensaje();

    EXPECT_EQ(para, "oneill@example.com");
    EXPECT_EQ(adjunto, QDir(carpeta()).filePath("tmp/factura_Borrador_2400020.pdf"));
    EXPECT_EQ(l.value(1), "TO:oneill@example.com");
    EXPECT_EQ(l.value(2), "SUBJECT:Su factura");
    // mid(8) removes the label "ADJUNTO:", eight characters long, and leaves the attachment's file
    // name. The PDF is then read from the mailbox, so the text checked is what arrived and not the
    // file that was sent.
    const QString adjuntado = l.filter("ADJUNTO:").value(0).mid(8);
    ASSERT_FALSE(adjuntado.isEmpty());
    const QString texto = texto_pdf(ruta("buzon/" + adjuntado));
    EXPECT_TRUE(texto.contains("Cliente 2400020")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Cliente 2400010"));
    EXPECT_EQ(estado().CorreoAdjunto, "");   // a sent mail empties the hand-over
}

TEST(CuerpoCorreo, LineBreaksBecomeBreaksAndTheSignatureFollows) {
    // Each CR LF pair becomes one <br>, and another <br> separates the body from the signature.
    // That one is added even when no signature follows, so "Hola" alone ends in <br>.
    EXPECT_EQ(frmCorreos::cuerpo_html("Hola\r\nAdiós", "Atentamente\r\nVentas"),
              "Hola<br>Adiós<br>Atentamente<br>Ventas");
    EXPECT_EQ(frmCorreos::cuerpo_html("Hola", ""), "Hola<br>");
}

}  // namespace
}  // namespace tarnex::pruebas

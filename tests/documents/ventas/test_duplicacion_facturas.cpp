/*
 * Tests the copying of one stored invoice to each client in a range of codes, first through
 * ejecuta_duplicacion() and then through its window. A request names the source, the range and the
 * printing option; each copy gets a new number, the client's address, the source's lines and its
 * own stock movement. One fixture stores clients, articles and the source invoice, and the
 * window's fixture builds on it, adding print formats before it opens the window. Both share the
 * message recorder msg, where an answer must be queued before the step that asks for it.
 */
#include "../EmpresaDocumentos.h"

#include "BaseDatosPrueba.h"
#include "RespuestaInterfaz.h"
#include "core/base/EstadoPrograma.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/emision/ImpresionDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/ventas/DuplicacionFacturas.h"
#include "documents/ventas/frmDuplicarFacturas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <memory>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;
// The captions of the window's three fields.
constexpr const char* Factura = "Num. Factura:";
// The tests find a field by its exact caption, colon included, and the message for an empty field
// starts with the same text: "Desde Cliente:. Campo a rellenar obligatorio."
constexpr const char* Desde = "Desde Cliente:";
constexpr const char* Hasta = "Hasta Cliente:";

class DuplicarFacturas : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        // The clients differ in what a copy depends on: Copias is null, 3 and 0 for clients 1 to
        // 3, and client 3 has no postal code. Client 9 owns the source invoice and lies outside
        // the range, so it must receive no copy.
        const struct {
            int codigo;
            const char *nombre, *domicilio;
            QVariant cp;
            QVariant copias;
        } clientes[] = {{1, "Alfa SL", "Calle Uno 1", 20001, QVariant()},
                        {2, "Beta SA", "Calle Dos 2", 48002, 3},
                        {3, "Gamma CB", "Calle Tres 3", QVariant(), 0},
                        {9, "Fuera", "Lejos", 1000, 1}};
        for (const auto& c : clientes)
            fila("Clientes", {{"Codigo", c.codigo}, {"Razon Social", c.nombre},
                              {"Domicilio", c.domicilio}, {"Codigo Postal", c.cp},
                              {"Poblacion", "Pueblo"}, {"Provincia", "Gipuzkoa"}, {"Pais", "España"},
                              {"Telefono 1", "943000000"}, {"Copias", c.copias}});
        fila("Articulos", {{"Referencia", "A1"}, {"Descripcion", "Tornillo"}, {"Stock", 100},
                           {"No Actualizar Stock", false}});
        fila("Articulos", {{"Referencia", "A2"}, {"Descripcion", "Servicio"}, {"Stock", 50},
                           {"No Actualizar Stock", true}});
        fila("Articulos por Lotes", {{"Articulo", "A1"}, {"Linea", 1}, {"Lote", "L1"},
                                     {"Caducidad", QDate(2027, 1, 31)}, {"Cantidad", 20}});
        // The source carries things that are easy to lose in a copy: a quantity with a third
        // decimal, a batch with its expiry, a pResiduos amount and a line of text without an
        // article. Its SerieE is filled in so that a copy can be seen to leave it empty.
        documento("Facturas de Venta", 2400001,
                  V{{"Cliente", 9}, {"Fecha", QDate(2026, 5, 4)}, {"Fecha Caducidad", QDate(2026, 6, 4)},
                    {"Representante", 4}, {"Forma de Pago", 2}, {"Retencion", 1.5},
                    {"Razon Social", "Fuera"}, {"SerieE", "A"}, {"NumeroE", 12}},
                  {{"A1", 2.004, 10, 0, 21, 5.2,
                    V{{"Lote", "L1"}, {"Caducidad", QDate(2027, 1, 31)}, {"pResiduos", 0.25},
                      {"Descripcion", "Tornillo"}}},
                   {"A2", 1, 30, 0, 21, 0},
                   {"", 0, 0, 0, 0, 0, V{{"Descripcion", "Texto libre"}}}});
        // This is the highest number stored, so the copies begin at 2500008 although their source
        // is in series 24.
        documento("Facturas de Venta", 2500007, V{{"Cliente", 1}}, {});
        fila("Recibos de Clientes", {{"Numero", 1}, {"Factura", 2400001}, {"Importe", 10}});
        auto usuarios = crea_usuarios();
        inserta_usuario(*usuarios, "ANA", {"C72"});
        inserta_usuario(*usuarios, "LUIS", {});
        estado().UsuarioActual = "ANA";
    }
    void TearDown() override {
        // The print service is global and a test may have installed a function that refers to its
        // own local variables, so it is emptied before the next test can call it.
        servicio_impresion_documento_formato.instala({});
        PruebaDocumentos::TearDown();
    }
    QVariant valor(const QString& sql, const QVariantList& p = {}) { return bd().valor_consulta(sql, p); }
    // Asks for clients 1 to 3, hence three copies. The print format is left unset; a test that
    // prints has to set it.
    DuplicacionFacturas peticion(OpcionImpresion o = OpcionImpresion::No) {
        DuplicacionFacturas d;
        d.factura = "2400001";
        d.desde = 1;
        d.hasta = 3;
        d.impresion = o;
        return d;
    }
};

TEST_F(DuplicarFacturas, EachClientGetsTheNextNumberItsAddressAndTheStockMoves) {
    EXPECT_EQ(ejecuta_duplicacion(peticion()), 3);
    EXPECT_EQ(msg.textos_mostrados(),
              (QStringList{"Factura nº 25/00008\npara el cliente 1 - Alfa SL\ncreada correctamente.",
                           "Factura nº 25/00009\npara el cliente 2 - Beta SA\ncreada correctamente.",
                           "Factura nº 25/00010\npara el cliente 3 - Gamma CB\ncreada correctamente."}));
    EXPECT_EQ(msg.ultimo().titulo, "Duplicar Facturas");
    const struct {
        int numero, cliente;
        const char* nombre;
        int cp;
    } copias[] = {{2500008, 1, "Alfa SL", 20001}, {2500009, 2, "Beta SA", 48002}, {2500010, 3, "Gamma CB", 0}};
    for (const auto& c : copias) {
        SCOPED_TRACE(c.numero);
        // Name, postal code and telephone come from each client's record, while dates,
        // representative, payment method and retention come from the source. Client 3's missing
        // postal code reads as 0.
        auto cab = bd().OpenRecordset("SELECT * FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?",
                                      TipoRecordset::Dinamico, {c.numero});
        ASSERT_FALSE(cab->Eof());
        EXPECT_EQ(cab->valor("Cliente").toInt(), c.cliente);
        EXPECT_EQ(cab->valor("Razon Social").toString(), c.nombre);
        EXPECT_EQ(cab->valor("Codigo Postal").toInt(), c.cp);
        EXPECT_EQ(cab->valor("Telefono").toString(), "943000000");
        EXPECT_EQ(cab->valor("Poblacion").toString(), "Pueblo");
        EXPECT_EQ(cab->valor("Fecha").toDate(), QDate(2026, 5, 4));
        EXPECT_EQ(cab->valor("Fecha Caducidad").toDate(), QDate(2026, 6, 4));
        EXPECT_EQ(cab->valor("Representante").toInt(), 4);
        EXPECT_EQ(cab->valor("Forma de Pago").toInt(), 2);
        EXPECT_DOUBLE_EQ(cab->valor("Retencion").toDouble(), 1.5);
        // A copy is not issued; it is sealed as it is made, so that issuing it keeps the seal.
        EXPECT_TRUE(cab->valor("SerieE").toString().isEmpty());
        EXPECT_EQ(SelloHashDocumento("Facturas de Venta", c.numero, false).toStdString(), "Emitida");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE [Numero] = ?", {c.numero}).toInt(), 3);
        EXPECT_DOUBLE_EQ(valor("SELECT [pResiduos] FROM [Lineas Facturas de Venta] WHERE [Numero] = ? AND [Linea] = 1",
                               {c.numero}).toDouble(), 0.25);
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE [Cliente] = 9").toInt(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Recibos de Clientes]").toInt(), 1);
    // 2,004 counts as 2,00 at two quantity decimals, once per copy; A2 keeps its stock.
    EXPECT_DOUBLE_EQ(valor("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = 'A1'").toDouble(), 94);
    EXPECT_DOUBLE_EQ(valor("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = 'A2'").toDouble(), 50);
    // The batch gives up the same rounded quantity as the article: 20 - 3 × 2 = 14.
    EXPECT_DOUBLE_EQ(valor("SELECT [Cantidad] FROM [Articulos por Lotes] WHERE [Articulo] = 'A1'").toDouble(), 14);
}

TEST_F(DuplicarFacturas, PrintsFollowTheOptionAndTheClientsCopies) {
    const struct {
        const char* nombre;
        OpcionImpresion opcion;
        std::optional<qint32> formato;
        std::vector<Respuesta> respuestas;
        std::vector<qint32> impresas;
    } casos[] = {
        // Client 1 has no Copias, 2 has 3, 3 has 0: at least one each.
        {"si", OpcionImpresion::Si, 5, {}, {2500008, 2500009, 2500009, 2500009, 2500010}},
        {"si without format", OpcionImpresion::Si, std::nullopt, {}, {}},
        {"no", OpcionImpresion::No, 5, {}, {}},
        {"ask", OpcionImpresion::Preguntar, 5, {Respuesta::No, Respuesta::Si, Respuesta::No},
         {2500009, 2500009, 2500009}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removing the previous case's copies takes the highest number back to 2500007, so each
        // case numbers its copies from 2500008 again and the expected numbers hold. Stock is not
        // restored, and this test does not look at it.
        bd().Execute("DELETE FROM [Cabecera Facturas de Venta] WHERE [Numero] > 2500007");
        bd().Execute("DELETE FROM [Lineas Facturas de Venta] WHERE [Numero] > 2500007");
        std::vector<qint32> impresas;
        servicio_impresion_documento_formato.instala([&](qint32 formato, qint32 numero, bool prueba) {
            EXPECT_EQ(formato, 5);
            EXPECT_FALSE(prueba);
            impresas.push_back(numero);
        });
        // The answers are queued before limpia() runs, so this order relies on limpia() emptying
        // the record of messages and leaving the queue. The asking case answers for clients 1, 2
        // and 3 in turn, and its one Si prints client 2's copy three times.
        for (Respuesta r : c.respuestas) msg.responde(r);
        msg.limpia();
        DuplicacionFacturas d = peticion(c.opcion);
        d.formato = c.formato;
        EXPECT_EQ(ejecuta_duplicacion(d), 3);
        EXPECT_EQ(impresas, c.impresas);
        // There are three messages even when asking, because the question is added to the notice
        // of the copy instead of being shown apart.
        ASSERT_EQ(msg.textos_mostrados().size(), 3);
        if (c.opcion == OpcionImpresion::Preguntar) {
            EXPECT_TRUE(msg.ultimo().texto.endsWith("creada correctamente.\n¿Desea imprimirla ahora?"));
            EXPECT_EQ(msg.ultimo().botones, Botones::SiNo);
        }
    }
}

TEST_F(DuplicarFacturas, AFailureStopsTheRunAndLeavesNoHalfCopy) {
    // Without the printing engine a print is an error: the copies are stored before any print,
    // so each is still told and the error is told once, after the first.
    DuplicacionFacturas d = peticion(OpcionImpresion::Si);
    d.formato = 1;
    EXPECT_EQ(ejecuta_duplicacion(d), 3);
    const QStringList textos = msg.textos_mostrados();
    ASSERT_EQ(textos.size(), 4);
    EXPECT_TRUE(textos[1].startsWith("Se ha producido el error nº 429."));
    EXPECT_TRUE(textos[3].endsWith("creada correctamente."));
    EXPECT_EQ(valor("SELECT MAX([Numero]) FROM [Cabecera Facturas de Venta]").toInt(), 2500010);

    // A line that cannot be written takes its copy's header and stock back with it and stops the
    // run: the copy made before it stays, and is told before the error.
    bd().Execute("CREATE TRIGGER rechaza BEFORE INSERT ON [Lineas Facturas de Venta] "
                 "WHEN NEW.[Numero] = 2500012 BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    msg.limpia();
    // The run above ended at 2500010, so this one makes 2500011 and meets the trigger at its
    // second copy, 2500012. It returns 1 and does not go on to client 3.
    EXPECT_EQ(ejecuta_duplicacion(peticion()), 1);
    EXPECT_EQ(valor("SELECT MAX([Numero]) FROM [Cabecera Facturas de Venta]").toInt(), 2500011);
    // Four copies have been stored, 100 - 4 × 2 = 92; the 2 units of the failed one were given
    // back when it was undone.
    EXPECT_DOUBLE_EQ(valor("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = 'A1'").toDouble(), 92);
    ASSERT_EQ(msg.textos_mostrados().size(), 2);
    EXPECT_TRUE(msg.textos_mostrados()[0].startsWith("Factura nº 25/00011"));
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº "));
}

TEST_F(DuplicarFacturas, AMissingSourceOrAnEmptyRangeWritesNothing) {
    DuplicacionFacturas d = peticion();
    d.factura = "77";
    EXPECT_EQ(ejecuta_duplicacion(d), 0);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"No se ha encontrado la factura num. 77"});
    msg.limpia();
    d = peticion();
    // A range whose start is above its end holds no client, so the run makes nothing and says
    // nothing, unlike a missing source.
    d.desde = 4;
    d.hasta = 2;
    EXPECT_EQ(ejecuta_duplicacion(d), 0);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 2);
    // The pointer must be back to normal also when the run ends without making a copy.
    EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
}

class VentanaDuplicar : public DuplicarFacturas {
protected:
    void SetUp() override {
        DuplicarFacturas::SetUp();
        fila("Formatos Impresion Documentos", {{"Codigo", 7}, {"Descripcion", "Otra"}, {"Fichero", "Facturas de Venta"}});
        fila("Formatos Impresion Documentos", {{"Codigo", 3}, {"Descripcion", "Factura A4"}, {"Fichero", "Facturas de Venta"}});
        fila("Formatos Impresion Documentos", {{"Codigo", 1}, {"Descripcion", "Albarán"}, {"Fichero", "Albaranes de Venta"}});
        w = std::make_unique<frmDuplicarFacturas>();
        w->show();
    }
    void TearDown() override {
        // The window goes first, while what the base fixture takes down is still there.
        w.reset();
        DuplicarFacturas::TearDown();
    }
    // A field as the user finds it, by the caption of its label.
    QLineEdit* campo(const char* rotulo) {
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == QLatin1String(rotulo) && l->buddy()) return qobject_cast<QLineEdit*>(l->buddy());
        ADD_FAILURE() << "no field " << rotulo;
        return nullptr;
    }
    // The name shown beside that field, in its row of the form.
    QLabel* nombre(const char* rotulo) {
        // Looks up where the field sits in the grid and takes the widget one column to its right,
        // so it depends on the form keeping each name label next to its field.
        auto* capa = w->findChild<QGridLayout*>("capaCampos");
        int fila = 0, columna = 0, filas = 0, columnas = 0;
        capa->getItemPosition(capa->indexOf(campo(rotulo)), &fila, &columna, &filas, &columnas);
        return qobject_cast<QLabel*>(capa->itemAtPosition(fila, columna + 1)->widget());
    }
    QComboBox* lista(const char* n) { return w->findChild<QComboBox*>(n); }
    // Sends the field the event it gets when the user tabs out of it. sendEvent() delivers it at
    // once, so the look-up has run by the time the next line reads the name.
    void sal(const char* rotulo) {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(campo(rotulo), &e);
    }
    void rellena(const char* f, const char* d, const char* h) {
        campo(Factura)->setText(f);
        campo(Desde)->setText(d);
        campo(Hasta)->setText(h);
    }
    std::unique_ptr<frmDuplicarFacturas> w;
};

TEST_F(VentanaDuplicar, ListsAndSummaryShowWhatIsStored) {
    EXPECT_EQ(w->windowTitle(), "Duplicar Facturas");
    EXPECT_EQ(lista("comOpcionesImpresion")->currentText(), "Preguntar");
    EXPECT_EQ(lista("comOpcionesImpresion")->count(), 3);
    ASSERT_EQ(lista("comFormatoImpresion")->count(), 2);
    // Format 3 comes before 7 although it was stored later, and format 1 is absent because its
    // Fichero is another kind of document.
    EXPECT_EQ(lista("comFormatoImpresion")->currentText(), "3 - Factura A4");
    EXPECT_EQ(lista("comFormatoImpresion")->itemText(1), "7 - Otra");

    campo(Factura)->setText("2400001");
    sal(Factura);
    EXPECT_TRUE(nombre(Factura)->text().startsWith("Fecha: 04-05-2026\nCliente: 9 - Fuera\nImporte: "));
    bd().Execute("DELETE FROM [Clientes] WHERE [Codigo] = 9");
    sal(Factura);
    EXPECT_TRUE(nombre(Factura)->text().contains("Cliente: 9 -  ¡¡ NO EXISTE !! \n"));
    campo(Factura)->clear();
    sal(Factura);
    EXPECT_EQ(nombre(Factura)->text(), " ¡¡ NO EXISTE !! ");

    campo(Desde)->setText("2");
    sal(Desde);
    EXPECT_EQ(nombre(Desde)->text(), "Beta SA");
    // Queued before the field is left, since an unknown code such as 44 asks at once whether to
    // create it.
    msg.responde(Respuesta::No);
    campo(Hasta)->setText("44");
    sal(Hasta);
    EXPECT_EQ(msg.ultimo().texto, "El código 44 no existe.\n¿Desea darlo de alta?");
    EXPECT_EQ(nombre(Hasta)->text(), " ¡¡ NO EXISTE !! ");
    // Letters never reach the client fields.
    QString letra = "a";
    int pos = 0;
    EXPECT_EQ(campo(Desde)->validator()->validate(letra, pos), QValidator::Invalid);
    EXPECT_EQ(campo(Factura)->validator(), nullptr);
}

TEST_F(VentanaDuplicar, ProcesarChecksRightFieldsAndConfirmation) {
    // No right: nothing asked, nothing written.
    estado().UsuarioActual = "LUIS";
    // The fields are valid, so the missing right is what stops the run, and it does so before the
    // confirmation is asked.
    rellena("2400001", "1", "3");
    w->findChild<QPushButton*>("btnAceptar")->click();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"El usuario actual LUIS no tiene acceso a esta opción."});
    estado().UsuarioActual = "ANA";

    msg.limpia();
    rellena("2400001", "", "3");
    w->procesar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Desde Cliente:. Campo a rellenar obligatorio."});

    msg.limpia();
    rellena("2400001", "1", "3");
    msg.responde(Respuesta::No);
    w->procesar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"¿Confirma el inicio del proceso?"});
    // Declining leaves the fields filled in, and the count of 2 is the source and the invoice
    // 2500007 from SetUp().
    EXPECT_EQ(campo(Desde)->text(), "1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 2);

    msg.limpia();
    // Without printing, the copies ask nothing, so the one queued answer serves the confirmation.
    lista("comOpcionesImpresion")->setCurrentText("No");
    msg.responde(Respuesta::Si);
    w->procesar();
    // One confirmation and three notices. Once done, the three text fields are emptied for the
    // next run and the print option stays as chosen; the invoices go from 2 to 5.
    ASSERT_EQ(msg.registro().size(), 4u);
    EXPECT_EQ(msg.registro()[0].botones, Botones::SiNo);
    EXPECT_EQ(msg.registro()[3].texto,
              "Factura nº 25/00010\npara el cliente 3 - Gamma CB\ncreada correctamente.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 5);
    for (const char* i : {Factura, Desde, Hasta}) EXPECT_TRUE(campo(i)->text().isEmpty());
    EXPECT_EQ(lista("comOpcionesImpresion")->currentText(), "No");
}

// The copies are made off the interface thread; Escape at the run's first step makes none and
// says so, and a run let go makes all of them.
TEST_F(VentanaDuplicar, TheRunGoesOffTheInterfaceAndStopsBetweenCopies) {
    lista("comOpcionesImpresion")->setCurrentText("No");
    rellena("2400001", "1", "3");
    msg.responde(Respuesta::Si);
    {
        // The block limits the Escape to the first run; the second one below has to go through to
        // the end.
        EscapeEnEjecucion escape(w.get(), 1);
        w->procesar();
        EXPECT_EQ(escape.ejecuciones(), 1);
    }
    EXPECT_EQ(msg.ultimo().texto, "Proceso cancelado. Creadas 0 de 3 facturas.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 2);

    msg.limpia();
    rellena("2400001", "1", "3");
    msg.responde(Respuesta::Si);
    const RespuestaInterfaz vivo = mide_respuesta([&] { w->procesar(); });
    EXPECT_EQ(vivo.ejecuciones, 1);
    EXPECT_EQ(vivo.en_interfaz, 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 5);
}

TEST_F(VentanaDuplicar, TheWindowIsRegisteredByName) {
    // Registration has to come first, as crea_ventana() finds the window by this name. The pointer
    // it returns is owned by the test.
    registra_ventana_duplicar_facturas();
    std::unique_ptr<QWidget> v(crea_ventana("frmDuplicarFacturas"));
    EXPECT_EQ(v->objectName(), "frmDuplicarFacturas");
    EXPECT_TRUE(tiene_propiedad(v.get(), "CreandoAlta"));
}

}  // namespace
}  // namespace tarnex::pruebas

// The import window as the user meets it: its two modes, the choice of the source and its runs.

#include "PruebaImportacion.h"

#include "PlantillaPrueba.h"
#include "RespuestaInterfaz.h"
#include "core/base/EstadoPrograma.h"
#include "core/platform/ModCmnDlg.h"
#include "exchange/importaciones/frmImportacionDatos.h"
#include "exchange/importaciones/frmImportacionDocumentos.h"
#include "core/widgets/AccesiblesVentanas.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "printing/disenador/frmFormatosDocumentos.h"
#include "users/frmMDBOrigen.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

using namespace tarnex;

namespace {

// Each test owns at most one import window, held in `w`. `abre` replaces it and returns the
// controls found inside, so a Controles is good only until the next `abre` or the teardown.
class FrmImportacionDatos : public pruebas::PruebaImportacion {
protected:
    void TearDown() override {
        // The window is destroyed before the base fixture takes down its own state, so its
        // destructor still runs with that state in place.
        w.reset();
        pruebas::PruebaImportacion::TearDown();
    }
    // The window's controls, by name.
    struct Controles {
        // Must stay the first member. The initialisers below run in declaration order and search
        // through `w`, so a control declared above it would search through an unset pointer.
        QWidget* w;
        template <typename T>
        T* c(const char* n) const {
            T* r = w->findChild<T*>(QString::fromLatin1(n));
            // A wrong name is reported with the name itself. The check is an EXPECT because an
            // ASSERT cannot be used in a function that returns a value.
            EXPECT_TRUE(r) << n;
            return r;
        }
        QComboBox *comFichero = c<QComboBox>("comFichero"), *comSobreescribir = c<QComboBox>("comSobreescribir");
        QCheckBox *chkResumen = c<QCheckBox>("chkResumen"), *chkPrecios = c<QCheckBox>("chkPrecios");
        QPushButton *btnProcesar = c<QPushButton>("btnProcesar"), *cmdComenzar = c<QPushButton>("cmdComenzar"),
                    *btnExaminar = c<QPushButton>("btnExaminar");
        QLineEdit* bdCampo0 = c<QLineEdit>("bdCampo0");
        QLabel *etiNombre0 = c<QLabel>("etiNombre0"), *etiNombre1 = c<QLabel>("etiNombre1"),
               *etiNombre2 = c<QLabel>("etiNombre2"), *etiNombre3 = c<QLabel>("etiNombre3"),
               *etiCampo2 = c<QLabel>("etiCampo2"), *etiCampo4 = c<QLabel>("etiCampo4");
        QGroupBox *fraOrigen = c<QGroupBox>("fraOrigen"), *fraDatos = c<QGroupBox>("fraDatos");
        QProgressBar* pbTraspaso = c<QProgressBar>("pbTraspaso");
    };
    // A `modelo` of 0 leaves setModelo uncalled, so the window opens in the mode it starts with.
    // `modal` builds the derived frmImportacionDatos2, which the same pointer can hold. The mode
    // is set before show, and the controls are looked up last, when the window is complete.
    std::unique_ptr<Controles> abre(int modelo, bool modal = false) {
        w.reset(modal ? new frmImportacionDatos2 : new frmImportacionDatos);
        if (modelo) w->setModelo(modelo);
        w->show();
        return std::make_unique<Controles>(Controles{w.get()});
    }
    // The source-company window, when it shows, picks `fichero` (or leaves with "&Salir").
    void elige_en_origen(const QString& fichero) {
        // The source window is modal and holds the caller inside btnExaminar_Click, so the answer
        // is queued beforehand and runs once that window's event loop turns. `fichero` is captured
        // by value because this function has returned by then.
        QTimer::singleShot(0, [fichero] {
            auto* o = qobject_cast<frmMDBOrigen*>(QApplication::activeModalWidget());
            ASSERT_TRUE(o);
            auto* lista = o->findChild<QTreeView*>("lvLista");
            ASSERT_TRUE(lista);
            const QAbstractItemModel* m = lista->model();
            // Column 3 carries the file name, but the row is selected through its column 0. A name
            // that is not listed leaves the selection as it was.
            for (int i = 0; i < m->rowCount(); ++i)
                if (m->index(i, 3).data().toString() == fichero) lista->setCurrentIndex(m->index(i, 0));
            // The slots are called directly, and either of them has to end the modal loop for the
            // test to go on.
            if (fichero.isEmpty())
                o->btnSalir_Click();
            else
                o->btnSeleccionar_Click();
        });
    }
    std::unique_ptr<frmImportacionDatos> w;
};

TEST_F(FrmImportacionDatos, CompanyModeChoosesASourceAndImports) {
    auto ui = abre(0);
    EXPECT_EQ(w->windowTitle(), "Importación de Datos de otras Empresas");
    EXPECT_EQ(ui->comFichero->count(), 20);
    EXPECT_EQ(ui->comFichero->currentText(), "Articulos");
    EXPECT_EQ(ui->comSobreescribir->currentText(), "Si");
    EXPECT_TRUE(ui->chkResumen->isChecked());
    EXPECT_TRUE(ui->chkPrecios->isEnabled());
    EXPECT_FALSE(ui->btnProcesar->isEnabled());
    EXPECT_FALSE(ui->cmdComenzar->isEnabled());
    // Ticked on purpose: moving to "Clientes" must both disable the box and clear it, and an
    // unticked box would not show the second.
    ui->chkPrecios->setChecked(true);
    ui->comFichero->setCurrentText("Clientes");
    EXPECT_FALSE(ui->chkPrecios->isEnabled());
    EXPECT_FALSE(ui->chkPrecios->isChecked());

    // Leaving the source window changes nothing.
    elige_en_origen({});
    // The answer queued on the line before must exist by now, as this call returns only once the
    // source window has closed.
    w->btnExaminar_Click();
    EXPECT_TRUE(ui->bdCampo0->text().isEmpty());
    EXPECT_FALSE(ui->btnProcesar->isEnabled());

    // The source's identity and its single client are written before the choice, because choosing
    // the file is what fills the four labels checked below.
    pruebas::fija_datos_empresa(*origen, {{"Codigo", 2}, {"Nombre", "ACME"}, {"Razon Social", "ACME S.L."}, {"Año", 2025}});
    en_origen("Clientes", {{"Codigo", 4}, {"Razon Social", "Cuatro"}});
    elige_en_origen("02.MDB");
    w->btnExaminar_Click();
    EXPECT_EQ(ui->bdCampo0->text(), ruta_origen());
    EXPECT_EQ(ui->etiNombre0->text() + "|" + ui->etiNombre1->text() + "|" + ui->etiNombre2->text() + "|" +
                  ui->etiNombre3->text(),
              "2|ACME|ACME S.L.|2025");
    // A screen reader hears each value with its caption, and the lists by their captions.
    instala_accesibles_ventanas();
    // The caption and the value live in different labels, so the name read for etiNombre1 is its
    // caption "Nombre:" and its own text "ACME" comes back as the value.
    QAccessibleInterface* nombre = QAccessible::queryAccessibleInterface(ui->etiNombre1);
    EXPECT_EQ(nombre->text(QAccessible::Name), "Nombre:");
    EXPECT_EQ(nombre->text(QAccessible::Value), "ACME");
    EXPECT_EQ(nombre->text(QAccessible::Description), "ACME");
    QAccessibleInterface* datos = QAccessible::queryAccessibleInterface(ui->comFichero);
    EXPECT_EQ(datos->text(QAccessible::Name), "Datos a importar");
    EXPECT_EQ(datos->text(QAccessible::Value), "Clientes");
    EXPECT_TRUE(ui->btnProcesar->isEnabled());
    EXPECT_TRUE(ui->cmdComenzar->isEnabled());

    // The list still stands on "Clientes" from the earlier step, so this run imports clients. The
    // source holds one, code 4, hence the total of 1.
    ui->btnProcesar->click();
    EXPECT_EQ(msg.ultimo().texto, "Importación finalizada correctamente.\nTotal de Clientes importados: 1");
    EXPECT_EQ(msg.ultimo().titulo, w->windowTitle());
    EXPECT_FALSE(ui->pbTraspaso->isVisible());
    EXPECT_EQ(cuenta("Clientes"), 1);

    // An empty identity leaves the labels empty, with no message.
    origen->Execute("DELETE FROM [Datos Empresa]");
    // Clears the message of the run above, so an empty record afterwards speaks for the refresh
    // alone.
    msg.limpia();
    w->actualiza_emp_origen();
    EXPECT_TRUE(ui->etiNombre1->text().isEmpty());
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(FrmImportacionDatos, ABigImportRunsOffTheInterfaceAndAStopImportsNothing) {
    {
        // One transaction spares 8000 separate commits. The block ends before the window opens, so
        // the rows are confirmed by the time the import reads them.
        Transaccion t(*origen);
        // The number is padded to five digits: 1 gives reference A00001 with price 0.5, and 8000
        // gives A08000 with price 4000.
        for (int i = 1; i <= 8000; ++i)
            origen->Execute("INSERT INTO Articulos (Referencia, Descripcion, [PVP 1]) VALUES (?, ?, ?)",
                            {QString("A%1").arg(i, 5, 10, QChar('0')), QString("Artículo %1").arg(i), i * 0.5});
        t.confirma();
    }
    auto ui = abre(0);
    elige_en_origen("02.MDB");
    w->btnExaminar_Click();
    ASSERT_TRUE(ui->btnProcesar->isEnabled());

    // The click returns when the run is over, so the message and the row count can be read
    // straight after it. One run is expected, and none on the interface thread.
    const auto r = pruebas::mide_respuesta([&] { ui->btnProcesar->click(); });
    EXPECT_EQ(msg.ultimo().texto, "Importación finalizada correctamente.\nTotal de Articulos importados: 8000");
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(pruebas::interfaz_viva(r));
    EXPECT_EQ(cuenta("Articulos"), 8000);
    // The controls must be usable again after a run, as the second run below starts from the same
    // window.
    EXPECT_TRUE(ui->comFichero->isEnabled());

    // «Cancelar» once the bar has moved: the import is one transaction, nothing of it stays.
    destino->Execute("DELETE FROM Articulos");
    msg.limpia();
    // The button and the bar are passed as functions, so they are looked up while the run is
    // going. A result of at least 1 means that the stop came after some progress, which makes the
    // empty table below a rollback and not a run that never began.
    EXPECT_GE(pruebas::cancela_al_avanzar([&] { ui->btnProcesar->click(); },
                                          [&] { return w->findChild<QPushButton*>("cmdCancelar"); },
                                          [&] { return ui->pbTraspaso; }),
              1);
    EXPECT_EQ(msg.ultimo().texto, "Proceso cancelado. No se ha importado ningún registro.");
    EXPECT_EQ(msg.ultimo().titulo, w->windowTitle());
    EXPECT_EQ(cuenta("Articulos"), 0);
    EXPECT_FALSE(ui->pbTraspaso->isVisible());
}

TEST_F(FrmImportacionDatos, PrintFormatModeReadsAFormatFileAndTellsTheDesigner) {
    ASSERT_TRUE(pruebas::copia_plantilla("FORMATO.FID"));
    {
        // The block drops this handle before the window opens the same file.
        auto fid = BaseDatos::abre(ruta("FORMATO.FID"));
        inserta_en(*fid, "Formatos Impresion Documentos", {{"Codigo", 3}, {"Descripcion", "Factura A4"}});
        inserta_en(*fid, "Campos Impresion Documentos", {{"Codigo", 3}, {"Ubicacion", "Cabecera"}, {"Linea", 1}});
    }
    QString titulo;
    // The title is captured by reference, so it can be checked after the click that asks for the
    // file.
    auto dialogo = pruebas::dialogo_abrir_fichero([&](const PeticionAbrirFichero& p) {
        titulo = p.titulo;
        return std::optional<EleccionFichero>(EleccionFichero{ruta("FORMATO.FID"), 0});
    });
    // The designer exists before the import runs, because the last checks ask it whether it was
    // told.
    frmFormatosDocumentos disenador;
    disenador.setObjectName("frmFormatosDocumentos");
    auto ui = abre(100, true);
    EXPECT_EQ(w->objectName(), "frmImportacionDatos2");
    EXPECT_EQ(w->windowTitle(), "Importar Formato de Impresión");
    EXPECT_EQ(ui->fraOrigen->title(), " Formato de Impresión ");
    // isHidden tells whether this control itself was hidden; isVisible would also be false because
    // of a hidden parent.
    EXPECT_TRUE(ui->etiNombre2->isHidden());
    EXPECT_TRUE(ui->etiCampo4->isHidden());
    EXPECT_TRUE(ui->chkPrecios->isHidden());
    EXPECT_FALSE(ui->etiCampo2->isHidden());
    EXPECT_EQ(ui->comFichero->currentText(), "Formatos Impresion Documentos");
    // The data frame stays closed until a format file has been chosen. After the choice,
    // btnProcesar opens but cmdComenzar does not, unlike in the company mode.
    EXPECT_FALSE(ui->fraDatos->isEnabled());

    ui->btnExaminar->click();
    EXPECT_EQ(titulo, " Seleccionar fichero Formato Impresión para importar");
    EXPECT_EQ(ui->etiNombre0->text() + "|" + ui->etiNombre1->text(), "3|Factura A4");
    EXPECT_TRUE(ui->btnProcesar->isEnabled());
    EXPECT_FALSE(ui->cmdComenzar->isEnabled());
    ui->comSobreescribir->setCurrentText("Añadir");
    ui->btnProcesar->click();
    // With "Añadir" the format gets a new code in the destination: 3 in the file becomes 1 here,
    // and its one field row comes along.
    EXPECT_EQ(valor("SELECT Codigo FROM [Formatos Impresion Documentos]").toInt(), 1);
    EXPECT_EQ(cuenta("Campos Impresion Documentos"), 1);
    EXPECT_TRUE(disenador.ImportacionHecha());
    // Choosing and importing a file must leave the working directory at the program folder.
    EXPECT_EQ(QDir::currentPath(), QDir(estado().CarpetaPrograma).absolutePath());
}

TEST_F(FrmImportacionDatos, SourcePickerListsTheFolderAndRefusesADamagedFile) {
    {
        // Plain text under a database name makes the damaged file. The block closes it before the
        // picker reads the folder.
        QFile roto(ruta("03.MDB"));
        ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
        roto.write("no es una base de datos");
    }
    frmMDBOrigen o;
    auto* lista = o.findChild<QTreeView*>("lvLista");
    ASSERT_TRUE(lista);
    const QAbstractItemModel* m = lista->model();
    // The damaged file is listed and not skipped: it is the third row, with "Error" in column 4
    // where its state is told.
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->index(2, 3).data().toString(), "03.MDB");
    EXPECT_EQ(m->index(2, 4).data().toString(), "Error");
    lista->setCurrentIndex(m->index(2, 0));
    o.btnSeleccionar_Click();
    EXPECT_TRUE(msg.ultimo().texto.startsWith("La base de datos 03.MDB está estropeada."));
    EXPECT_FALSE(o.Eleccion());
    // The refusal leaves the picker usable: a good row chosen next is accepted, and Resultado
    // gives its full path.
    lista->setCurrentIndex(m->index(1, 0));
    o.btnSeleccionar_Click();
    EXPECT_TRUE(o.Eleccion());
    EXPECT_EQ(o.Resultado(), ruta("02.MDB"));
}

TEST_F(FrmImportacionDatos, DocumentsWindowCopiesTheTypedRange) {
    // The window is made by its registered name and seen as a plain QWidget, so the test reaches
    // it through control names and clicks.
    std::unique_ptr<QWidget> d(crea_ventana("frmImportacionDocumentos"));
    d->show();
    auto campo = [&](const char* n) { return d->findChild<QLineEdit*>(n); };
    auto* tipos = d->findChild<QComboBox*>("comFichero");
    EXPECT_EQ(tipos->currentText(), "Presupuestos de Venta");
    EXPECT_FALSE(d->findChild<QComboBox*>("comSobreescribir")->isEnabled());
    // Real key presses, because setText would go round the handling of keys. Of "1a-2" the letter
    // and the dash are dropped, leaving "12".
    QTest::keyClicks(campo("bdCampo1"), "1a-2");
    EXPECT_EQ(campo("bdCampo1")->text(), "12");

    // Note 7 lies inside the typed range 5 to 9. The total in the message counts documents, so a
    // note with one line gives 1.
    en_origen("Cabecera Albaranes de Venta", {{"Numero", 7}});
    en_origen("Lineas Albaranes de Venta", {{"Numero", 7}, {"Linea", 1}, {"Articulo", "A"}});
    campo("bdCampo0")->setText(ruta_origen());
    tipos->setCurrentText("Albaranes de Venta");
    campo("bdCampo1")->setText("5");
    campo("bdCampo2")->setText("9");
    d->findChild<QPushButton*>("btnProcesar")->click();
    EXPECT_EQ(msg.ultimo().texto, "Importación finalizada correctamente.\nTotal de Albaranes de Venta importados: 1");
    EXPECT_EQ(msg.ultimo().titulo, "Importación de Documentos");
    EXPECT_EQ(cuenta("Lineas Albaranes de Venta"), 1);
}

TEST_F(FrmImportacionDatos, PhoneBookOptionsAreReadBackAsAnswered) {
    const char* props[] = {"Eleccion", "ImportarClientes", "ImportarProveedores", "ImportarEmpleados",
                           "ImportarRepresentantes", "RegistrosNuevos"};
    auto lee = [&](QWidget* d) {
        QString r;
        // One digit for each property, in the order of `props`: "100101" reads as Eleccion,
        // ImportarEmpleados and RegistrosNuevos true, the rest false.
        for (const char* p : props) r += lee_propiedad(d, p).toBool() ? '1' : '0';
        return r;
    };
    struct Caso {
        const char* boton;
        const char* marca;  // a master ticked first, or nullptr
        const char* esperado;
    };
    // Accepting without a tick still gives RegistrosNuevos. The last case ticks a master and
    // cancels, and the tick must not be read back.
    const Caso casos[] = {{"btnImportar", nullptr, "100001"},
                          {"btnImportar", "chkImportarEmpleados", "100101"},
                          {"btnCancelar", "chkImportarClientes", "000000"}};
    for (const Caso& c : casos) {
        std::unique_ptr<QWidget> d(crea_ventana("frmImportarTelefonos"));
        EXPECT_EQ(lee(d.get()), "000000");
        if (c.marca) d->findChild<QCheckBox*>(c.marca)->setChecked(true);
        // Queued before the modal show, which blocks until the button closes the window. Capturing
        // by reference holds because `d` and `c` live until that call has returned.
        QTimer::singleShot(0, [&] { d->findChild<QPushButton*>(c.boton)->click(); });
        muestra_ventana(d.get(), true);
        EXPECT_EQ(lee(d.get()), c.esperado) << c.boton;
    }
}

}  // namespace

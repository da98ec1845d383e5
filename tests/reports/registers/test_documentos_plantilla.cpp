/*
 * Checks the window that fills a template with the data of a record and of the company and makes a
 * PDF of it. The tests work on real files: templates under "Plantillas" and results under
 * "Documentos", each in a folder named after the table. The text of a result is read back with the
 * external program pdftotext. The clock is fixed because the time goes into the name of the PDF,
 * and the file dialog, the desktop and the mail server are replaced so that no test waits for a
 * user.
 */
#include "../PruebaListados.h"
#include "../../printing/seleccion/CorreoPrueba.h"
#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/RegistroVentanas.h"
#include "reports/registers/DocumentosPlantilla.h"
#include "reports/registers/frm_Documentos.h"
#include "ui/controls/TamletButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QFrame>
#include <QListWidget>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace tarnex::pruebas {
namespace {

using informes::frm_Documentos;

// Finds a child by object name. EXPECT is used because ASSERT cannot stand in a function that
// returns a value; a missing child is reported by its name before the caller uses the null
// pointer.
template <class T>
T* hijo(QWidget& v, const char* nombre) {
    T* h = v.findChild<T*>(nombre);
    EXPECT_TRUE(h) << nombre;
    return h;
}

QString texto_pdf(const QString& pdf) {
    QProcess p;
    // The final "-" sends the text to the standard output. If the program cannot run, the result
    // is empty and the checks for expected text fail.
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Creates the folders on the way and replaces an existing file. The content is on disk when the
// function returns, as the QFile closes at its end.
void escribe(const QString& ruta, const QByteArray& contenido) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

class DocumentosPlantilla : public PruebaListados {
protected:
    void SetUp() override {
        PruebaListados::SetUp();
        // The company's password is stored so that the tests can prove it never reaches a
        // document.
        fija_datos_empresa(*bd, {{"NIF", "B11111111"}, {"Razon Social", "Empresa SL"}, {"Contraseña", "secreta"}});
        // The address carries HTML tags to show that a value is printed as text and not read as
        // markup.
        bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social],[NIF],[Domicilio],[E-Mail]) VALUES "
                    "(1,'Bar Pepe','B95000000','<b>Mayor</b> 1','bar@pepe.example')");
        bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social]) VALUES (12,'Otro')");
        // This moment gives the ending 20240305190700 in the names of the PDFs.
        reloj(QDateTime(QDate(2024, 3, 5), QTime(19, 7)));
        plantillas = ruta("Plantillas/Clientes");
        // The placeholders differ in case from the field names on purpose, and the last paragraph
        // has one that does not exist and one that asks for the password.
        escribe(plantillas + "/Carta.htm",
                "<html><body><p>De {NIF empresa} a {nif}, {Razon Social}.</p><p>Calle {DOMICILIO}</p>"
                "<p>{Nada} {Contraseña empresa}</p></body></html>");
    }
    void TearDown() override {
        // The window goes first, before the base fixture takes down what it was opened on.
        ventana.reset();
        PruebaListados::TearDown();
    }
    // Opens the window on a record, with table and code set before it is shown. A second call
    // destroys the earlier window, so a reference from the first call must not be used after it.
    frm_Documentos& abre(const QString& tabla, const QString& codigo) {
        ventana = std::make_unique<frm_Documentos>();
        ventana->setTabla(tabla);
        ventana->setCodigo(codigo);
        ventana->show();
        return *ventana;
    }
    QStringList elementos(QListWidget* l) {
        QStringList s;
        for (int i = 0; i < l->count(); ++i) s << l->item(i)->text();
        return s;
    }
    QString plantillas;
    std::unique_ptr<frm_Documentos> ventana;
};

TEST_F(DocumentosPlantilla, MakesThePdfWithBothDataAndNoSecrets) {
    frm_Documentos& v = abre("Clientes", "1");
    EXPECT_EQ(hijo<QLabel>(v, "lbl_texto")->text(), "1 - Bar Pepe");
    EXPECT_EQ(elementos(hijo<QListWidget>(v, "FileRegistro")), QStringList({"Carta.htm"}));
    EXPECT_TRUE(elementos(hijo<QListWidget>(v, "FileCreados")).isEmpty());

    v.cmdProcesar_Click();
    // The name is made of code, name, template and time, joined by " - ".
    const QString pdf = ruta("Documentos/Clientes/1 - Bar Pepe - Carta - 20240305190700.pdf");
    EXPECT_EQ(v.UltimoPDF(), pdf);
    EXPECT_EQ(msg.ultimo().texto, " Plantilla Creada Correctamente ");
    EXPECT_EQ(msg.ultimo().icono, Icono::Informacion);
    EXPECT_EQ(hijo<QLabel>(v, "lblMensaje")->text(), " Proceso Completado");
    EXPECT_TRUE(hijo<TamletButton>(v, "btnPDF")->isVisible());
    EXPECT_TRUE(hijo<TamletButton>(v, "btnEmail")->isVisible());

    const QString t = texto_pdf(pdf).simplified();
    EXPECT_TRUE(t.contains("De B11111111 a B95000000, Bar Pepe.")) << t.toStdString();
    EXPECT_TRUE(t.contains("Calle <b>Mayor</b> 1")) << t.toStdString();
    // An unknown field and a withheld one look the same in the document: both placeholders stay as
    // written.
    EXPECT_TRUE(t.contains("{Nada} {Contraseña empresa}")) << t.toStdString();
    EXPECT_FALSE(t.contains("secreta"));
    // The working folder must be left empty after a PDF is made.
    EXPECT_TRUE(QDir(ruta("Plantillas/tmp")).isEmpty());
    // The document is listed at once; another record's never is.
    escribe(ruta("Documentos/Clientes/12 - Otro - Carta - 20240101000000.pdf"), "x");
    v.cargarDocumentos();
    // Code 1 is also the beginning of "12 - Otro", so a filter on the bare digits would list that
    // file too.
    EXPECT_EQ(elementos(hijo<QListWidget>(v, "FileCreados")), QStringList({QFileInfo(pdf).fileName()}));
}

// Placeholders match whole and in any case, so {nif empresa} is not taken for {NIF}, and {{NIF}}
// keeps its outer braces. Each format escapes values in its own way: HTML turns "&" into "&amp;"
// and a line break into <br>, Markdown puts a backslash before its marks, and plain text changes
// nothing.
TEST_F(DocumentosPlantilla, FillsEachKindOfTemplate) {
    const std::vector<informes::Sustitucion> valores{
        {"{NIF empresa}", "B1"}, {"{NIF}", "B2"}, {"{Nombre}", "A & *B* {NIF}\nC/ 2"}};
    const struct {
        informes::FormatoPlantilla formato;
        const char *plantilla, *esperado;
    } casos[] = {
        {informes::FormatoPlantilla::Texto, "{nif empresa}/{Nif}x{NIF}{Otro}{{NIF}}", "B1/B2xB2{Otro}{B2}"},
        // A value's own text is never searched again.
        {informes::FormatoPlantilla::Texto, "{Nombre}", "A & *B* {NIF}\nC/ 2"},
        {informes::FormatoPlantilla::Html, "<p title=\"{nombre}\">{NOMBRE}</p>",
         "<p title=\"A &amp; *B* {NIF}<br>C/ 2\">A &amp; *B* {NIF}<br>C/ 2</p>"},
        {informes::FormatoPlantilla::Markdown, "# {Nombre}", "# A \\& \\*B\\* \\{NIF\\}\nC\\/ 2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(informes::rellena_plantilla(c.plantilla, valores, c.formato), c.esperado) << c.plantilla;
}

TEST_F(DocumentosPlantilla, EmployeesMarkdownNamesInsideTheirFoldersAndMissingRecords) {
    // Slashes in the name would lead out of the folder, so they become underscores in the file
    // name: "../A/B" gives ".._A_B". In the text of the document the name stays whole.
    bd->Execute("INSERT INTO [Empleados] ([Codigo],[Nombre],[Categoria]) VALUES (3,'../A/B','clave1234')");
    escribe(ruta("Plantillas/Empleados/Nómina.md"), "# Hoja de {Nombre}\n\nClave: {Categoria}\n\nNIF {NIF empresa}\n");
    // A .doc is not a kind of template the window lists.
    escribe(ruta("Plantillas/Empleados/notas.doc"), "no");
    frm_Documentos& v = abre("Empleados", "3");
    EXPECT_EQ(elementos(hijo<QListWidget>(v, "FileRegistro")), QStringList({"Nómina.md"}));
    v.cmdProcesar_Click();
    const QString pdf = v.UltimoPDF();
    EXPECT_EQ(QFileInfo(pdf).path(), ruta("Documentos/Empleados"));
    EXPECT_EQ(QFileInfo(pdf).fileName(), "3 - .._A_B - Nómina - 20240305190700.pdf");
    const QString t = texto_pdf(pdf).simplified();
    EXPECT_TRUE(t.contains("Hoja de ../A/B")) << t.toStdString();
    // An employee's [Categoria] holds the key to the staff clock, so its placeholder is left
    // unfilled.
    EXPECT_TRUE(t.contains("Clave: {Categoria}")) << t.toStdString();
    EXPECT_FALSE(t.contains("clave1234"));

    // A record that is not there: its placeholders stay, the company's are filled.
    frm_Documentos& w = abre("Empleados", "99");
    EXPECT_EQ(hijo<QLabel>(w, "lbl_texto2")->text(), "99 -  ¡¡ NO EXISTE !! ");
    w.cmdProcesar_Click();
    const QString t2 = texto_pdf(w.UltimoPDF()).simplified();
    EXPECT_TRUE(t2.contains("Hoja de {Nombre}")) << t2.toStdString();
    EXPECT_TRUE(t2.contains("NIF B11111111")) << t2.toStdString();

    // Only the three tables reach the database.
    EXPECT_THROW(informes::sustituciones_documento(*bd, "Clientes]; DROP TABLE [Clientes", "1"), ErrorTarnex);
}

TEST_F(DocumentosPlantilla, ReadsTemplatesSavedInWindows1252) {
    // In Windows-1252 the bytes F1 and 80 are "ñ" and "€". Here they are not valid UTF-8, so the
    // text comes out right only if the reader falls back to that encoding.
    escribe(plantillas + "/Aviso.txt", "Se\xF1or de {Razon Social}: \x80 100");
    frm_Documentos& v = abre("Clientes", "1");
    QListWidget* lista = hijo<QListWidget>(v, "FileRegistro");
    // The fixture's Carta.htm is in the list too, so the template is chosen by name.
    lista->setCurrentItem(lista->findItems("Aviso.txt", Qt::MatchExactly).value(0));
    v.cmdProcesar_Click();
    const QString t = texto_pdf(v.UltimoPDF());
    EXPECT_TRUE(t.contains("Señor de Bar Pepe: € 100")) << t.toStdString();
}

TEST_F(DocumentosPlantilla, AFailedPdfLeavesNothingToViewOrMail) {
    // A folder where the PDF should go: the file cannot be written.
    QDir().mkpath(ruta("Documentos/Clientes/1 - Bar Pepe - Carta - 20240305190700.pdf"));
    frm_Documentos& v = abre("Clientes", "1");
    v.cmdProcesar_Click();
    // An empty path is what tells that there is no document, and the buttons to view and mail it
    // stay hidden with it.
    EXPECT_TRUE(v.UltimoPDF().isEmpty());
    EXPECT_EQ(msg.ultimo().icono, Icono::Critico);
    EXPECT_FALSE(msg.textos_mostrados().contains(" Plantilla Creada Correctamente "));
    EXPECT_FALSE(hijo<TamletButton>(v, "btnPDF")->isVisible());
    EXPECT_FALSE(hijo<TamletButton>(v, "btnEmail")->isVisible());
    EXPECT_TRUE(hijo<TamletButton>(v, "cmdAceptar")->isVisible());
    EXPECT_TRUE(QDir(ruta("Plantillas/tmp")).isEmpty());
    // After a failure the accept button is the way out: it closes the state panel.
    hijo<TamletButton>(v, "cmdAceptar")->Click();
    EXPECT_FALSE(hijo<QFrame>(v, "FrmEstado")->isVisible());
}

TEST_F(DocumentosPlantilla, AddingATemplateCopiesItOrChangesNothing) {
    escribe(ruta("fuera/Oferta.txt"), "Oferta para {Razon Social}");
    // The dialog reads this variable by reference, so the test changes the answer between clicks.
    // Without a value it stands for a cancelled dialog.
    std::optional<EleccionFichero> respuesta;
    QStringList filtros;
    fija_dialogo_abrir_fichero([&](const PeticionAbrirFichero& p) {
        filtros = p.filtros;
        return respuesta;
    });
    frm_Documentos& v = abre("Clientes", "1");
    // Moves the current folder away, as a file dialog may do; even after a cancel it must be back
    // at the program folder.
    QDir::setCurrent(ruta("fuera"));
    v.btnAgregarPlantilla_Click();
    EXPECT_EQ(elementos(hijo<QListWidget>(v, "FileRegistro")), QStringList({"Carta.htm"}));
    EXPECT_EQ(QDir::currentPath(), QDir(carpeta()).absolutePath());
    ASSERT_EQ(filtros.size(), 1);
    EXPECT_TRUE(filtros[0].contains("*.htm *.html *.md *.txt")) << filtros[0].toStdString();

    respuesta = EleccionFichero{ruta("fuera/Oferta.txt"), 0};
    v.btnAgregarPlantilla_Click();
    // The hook refers to local variables, so it is removed before they go out of scope.
    fija_dialogo_abrir_fichero({});
    EXPECT_EQ(elementos(hijo<QListWidget>(v, "FileRegistro")), QStringList({"Carta.htm", "Oferta.txt"}));
    EXPECT_TRUE(QFile::exists(plantillas + "/Oferta.txt"));
}

TEST_F(DocumentosPlantilla, ViewsAndMailsTheDocument) {
    QStringList abiertos;
    // Records the file instead of opening it; returning true reports success to the caller.
    fija_apertura_escritorio([&](const QUrl& u) {
        abiertos << u.toLocalFile();
        return true;
    });
    auto u = crea_usuarios();
    inserta_usuario(*u, "ana", {"C141"});
    estado().UsuarioActual = "ana";
    frm_Documentos& v = abre("Clientes", "1");
    v.cmdProcesar_Click();
    const QString pdf = v.UltimoPDF();
    v.btnPDF_Click();
    v.btnVerPDF_Click();
    fija_apertura_escritorio({});
    // The two view buttons open the same file, the last PDF made.
    EXPECT_EQ(abiertos, QStringList({pdf, pdf}));

    QDir().mkpath(ruta("smtp"));
    ServidorCorreoPrueba servidor(ruta("smtp"));
    ASSERT_FALSE(servidor.puerto.isEmpty());
    const auto mostrado = servidor.envia([&] { v.btnEmail_Click(); }, "Su carta");
    // The recipient is the client's own [E-Mail], filled in without typing.
    EXPECT_EQ(mostrado.para, "bar@pepe.example");
    EXPECT_EQ(mostrado.adjunto, pdf);
    const QString mensaje = servidor.primer_mensaje().join('\n');
    EXPECT_TRUE(mensaje.contains("bar@pepe.example"));
    EXPECT_TRUE(mensaje.contains("Su carta"));
    EXPECT_TRUE(mensaje.contains("Carta - 20240305190700.pdf")) << mensaje.toStdString();
}

TEST_F(DocumentosPlantilla, TheRecordWindowsOpenItOnTheirRecord) {
    bd->Execute("INSERT INTO [Proveedores] ([Codigo],[Razon Social]) VALUES (7,'Suministros Norte SL')");
    bd->Execute("INSERT INTO [Empleados] ([Codigo],[Nombre]) VALUES (3,'Ana')");
    const struct {
        const char *ventana, *codigo, *tabla, *etiqueta;
    } casos[] = {{"frmClientes", "1", "Clientes", "1 - Bar Pepe"},
                 {"frmProveedores", "7", "Proveedores", "7 - Suministros Norte SL"},
                 {"frmEmpleados", "3", "Empleados", "3 - Ana"}};
    for (const auto& c : casos) {
        std::unique_ptr<QWidget> ficha(crea_ventana(c.ventana));
        ficha->setProperty("CodigoBusqueda", c.codigo);
        ficha->show();
        QApplication::processEvents();
        // The activation is sent by hand, so that the record window gets it even where the
        // platform does not activate windows.
        QEvent activacion(QEvent::ActivationChange);
        QApplication::sendEvent(ficha.get(), &activacion);
        QApplication::processEvents();
        QString tabla, etiqueta;
        // The command opens a modal dialog and does not return until it closes, so the reading is
        // queued beforehand and runs inside the dialog's own loop. If no such dialog is active,
        // both texts stay empty and the comparisons below fail.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frm_Documentos*>(QApplication::activeModalWidget());
            if (!d) return;
            tabla = d->Tabla();
            etiqueta = hijo<QLabel>(*d, "lbl_texto")->text();
            // Closing the dialog is what lets ejecuta_comando return.
            d->reject();
        });
        ejecuta_comando(ficha.get(), "PlantillaDocumento");
        EXPECT_EQ(tabla, c.tabla) << c.ventana;
        EXPECT_EQ(etiqueta, c.etiqueta) << c.ventana;
    }
}

}  // namespace
}  // namespace tarnex::pruebas

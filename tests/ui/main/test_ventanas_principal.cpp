/*
 * Checks the start-up window, the two about windows, the launch of an external updater and the
 * export of a print format to a file of its own. Files are made in the fixture's program folder,
 * reached through ruta(), and the program's messages are read back through msg. Settings go in
 * with SaveSetting before the code that depends on them is called. The fixture adds one thing to
 * its base: it restores the application version, which is shared by the whole process. The export
 * is read back with Python's sqlite3, so a python3 must be on the path.
 */
#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/MedidaTexto.h"
#include "ui/main/ExportaFormato.h"
#include "ui/main/frmAcerca.h"
#include "ui/main/frmAcercaFinal.h"
#include "fiscal/verifactu/IdentidadSistema.h"
#include "ui/controls/TamletButton.h"
#include "ui/main/frmInicio.h"
#include "core/config/Configuracion.h"
#include "AccesiblesPrueba.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>

using namespace tarnex;

// Puts the application version back after each test. QCoreApplication holds a single version for
// the process, so a test that set "1.2.3" would otherwise pass it on to whichever test runs next.
class VentanasPrincipal : public pruebas::PruebaTarnex {
protected:
    void TearDown() override {
        QCoreApplication::setApplicationVersion(version_);
        PruebaTarnex::TearDown();
    }
    // Read when the fixture object is built, which googletest does anew for each test and before
    // its body runs, so this is the value from before any change.
    QString version_ = QCoreApplication::applicationVersion();
};

TEST_F(VentanasPrincipal, SplashAndAboutBoxShowTheVersion) {
    QCoreApplication::setApplicationVersion("8.6.12");
    // The version must be set before the window is built, since its label is read straight after
    // construction. A second value is set before the about window, so a version kept from the
    // first one would show up as a mismatch.
    frmInicio inicio;
    EXPECT_EQ(inicio.lblVersion()->text(), "Versión 8.6.12");
    EXPECT_EQ(inicio.Timer1().interval(), 5000);
    // The timer already runs once the window is built; no show() is needed to start it.
    EXPECT_TRUE(inicio.Timer1().isActive());
    QCoreApplication::setApplicationVersion("1.2.3");
    frmAcercaFinal acerca;
    EXPECT_EQ(acerca.lblVersion->text(), "Tarnex V 1.2.3.");
    EXPECT_EQ(acerca.windowTitle(), "Acerca de " + titulo_programa());
    EXPECT_EQ(acerca.banderas.size(), 6);

    // A screen reader meets «Aceptar» as a button it can press, and the flags as buttons too.
    acerca.show();
    // The interface belongs to Qt's accessibility cache, so the test must not delete it.
    QAccessibleInterface* ventana = QAccessible::queryAccessibleInterface(&acerca);
    QAccessibleInterface* aceptar = pruebas::busca_accesible(ventana, QAccessible::Button, "Aceptar");
    ASSERT_NE(aceptar, nullptr);
    EXPECT_TRUE(aceptar->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Presses the button through its accessible action, the way an assistive tool does, rather
    // than with a mouse click. The window closing proves that the action is wired to the button's
    // real handler.
    aceptar->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(acerca.isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(acerca.banderas.value(0))->role(), QAccessible::Button);
}

// «Acerca de» carries the producer's declaración responsable, made from the same identity that
// the invoice records send as their SistemaInformatico, and the producer's postal contact with it.
TEST_F(VentanasPrincipal, TheAboutBoxShowsTheDeclarationOfTheIdentityTheRecordsSend) {
    frmAcercaFinal acerca;
    const IdentidadSistema& i = identidad_sistema();
    ASSERT_NE(acerca.txtDeclaracion, nullptr);
    const QString d = acerca.txtDeclaracion->toPlainText();
    // Both sides of this comparison come from the same function, so it proves that the window
    // shows the whole text, paragraphs parted by a blank line. The loop below then checks that the
    // identity's own values are in that text.
    EXPECT_EQ(d, declaracion_responsable(i).join("\n\n"));
    for (const QString& t : {i.nombre_sistema, i.id_sistema, i.version, i.nombre_razon_productor, i.nif_productor})
        EXPECT_TRUE(d.contains(t)) << t.toStdString();
    EXPECT_TRUE(acerca.txtDeclaracion->isReadOnly());
    EXPECT_EQ(acerca.txtDeclaracion->accessibleName(), "Declaración responsable");
    EXPECT_TRUE(acerca.lblProductor->text().startsWith(i.nombre_razon_productor + "\n" + i.domicilio_productor));
    // The address spans several lines. Each is looked for by itself, so the declaration is free to
    // join them with something other than a line break.
    for (const QString& linea : i.domicilio_productor.split('\n')) EXPECT_TRUE(d.contains(linea));
}

TEST_F(VentanasPrincipal, TheUpdaterStartsOnlyWhenNamedAndItsDigestMatches) {
    // The updater starts only with this flag on: the last check turns it off again and, with the
    // same name and a matching digest, gets a refusal.
    estado().IgnorarErrores = true;
    EXPECT_FALSE(inicia_actualizador());   // none named
    QFile f(ruta("actualiza.sh"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    // The script is started as a program in its own right, so its owner needs the execute
    // permission that a newly written file lacks.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    SaveSetting("Instalación", "ProgramaActualizador", "actualiza.sh");
    EXPECT_FALSE(inicia_actualizador());   // no digest pinned
    // A SHA-256 digest in hexadecimal has 64 digits, so these two can't match whatever the script
    // holds.
    SaveSetting("Instalación", "HuellaActualizador", "00");
    EXPECT_FALSE(inicia_actualizador());
    QFile g(ruta("actualiza.sh"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // The digest is taken from the bytes on disk and stored as lower-case hexadecimal, which is
    // what toHex() gives.
    SaveSetting("Instalación", "HuellaActualizador",
                QCryptographicHash::hash(g.readAll(), QCryptographicHash::Sha256).toHex());
    EXPECT_TRUE(inicia_actualizador());
    estado().IgnorarErrores = false;
    EXPECT_FALSE(inicia_actualizador());
}

TEST_F(VentanasPrincipal, AboutWindowContactLinesAndMeasuring) {
    SaveSetting("Instalación", "TelefonoContacto", "91 1");
    frmAcerca a;
    const QStringList l = a.lblDisclaimer->text().split('\n');
    // Fatal on purpose: the lines below index the list, and reading past its end is undefined.
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[3], " ");
    EXPECT_EQ(l[4], "91 1  ");
    QFont normal("DejaVu Sans", 10);
    QFont negrita = normal;
    negrita.setBold(true);
    const double w = a.mide("Factura 2024", normal);
    EXPECT_GT(w, 0);
    // A second measure must give the same width, so the first leaves nothing behind that shifts
    // later ones. The bold copy must come out wider, which shows that the font given takes part,
    // and ancho_impreso must agree with the window's own measure.
    EXPECT_DOUBLE_EQ(a.mide("Factura 2024", normal), w);
    EXPECT_GT(a.mide("Factura 2024", negrita), w);
    EXPECT_DOUBLE_EQ(ancho_impreso("Factura 2024", normal), w);
}

TEST_F(VentanasPrincipal, AFormatExportHoldsOnlyThatFormatAndNeverOverwritesACompany) {
    auto bd = pruebas::empresa_de_plantilla("01.MDB");
    ASSERT_TRUE(bd);
    // Formats 5 and 7 get two field rows each, but just 7 is exported. Were the filter on Codigo
    // lost, the rows of 5 would appear in the lists printed below.
    for (int c : {5, 7}) {
        pruebas::inserta(*bd, "Formatos Impresion Documentos", {{"Codigo", c}, {"Descripcion", QString("F%1").arg(c)}});
        for (int l = 1; l <= 2; ++l)
            pruebas::inserta(*bd, "Campos Impresion Documentos", {{"Codigo", c}, {"Linea", l}, {"Campo", "x"}});
    }
    const QString fid = ruta("exportado.FID");
    ASSERT_TRUE(exporta_formato(7, fid));
    QProcess py;
    // A separate process reads the file through another SQLite binding, so it sees what was really
    // written to disk and not what the program's connection holds. The table list also shows that
    // no other table came along.
    py.start("python3", {"-c",
                         "import sqlite3,sys\n"
                         "c=sqlite3.connect(sys.argv[1])\n"
                         "print(sorted(r[0] for r in c.execute(\"select name from sqlite_master where type='table'\")))\n"
                         "print(list(c.execute('select Codigo, Descripcion from [Formatos Impresion Documentos]')))\n"
                         "print(list(c.execute('select Codigo, Linea from [Campos Impresion Documentos] order by Linea')))\n",
                         fid});
    ASSERT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
              "['Campos Impresion Documentos', 'Formatos Impresion Documentos']\n"
              "[(7, 'F7')]\n"
              "[(7, 1), (7, 2)]");

    // A row the file would lack (one the company has not committed yet): the export fails in the
    // program's words and leaves no file, neither under the chosen name nor a passing one.
    bd->BeginTrans();
    // Format 7 had two field rows and this makes three within the open transaction. The export
    // counts 3 in the company and 2 in the file, the two figures its message quotes.
    pruebas::inserta(*bd, "Campos Impresion Documentos", {{"Codigo", 7}, {"Linea", 3}, {"Campo", "y"}});
    const QString incompleto = ruta("incompleto.FID");
    // Stands in for the save dialog, so no window waits for a person. The function holds a
    // reference to incompleto, so it is taken out again below, before that variable goes out of
    // scope.
    fija_dialogo_guardar_fichero([&](QWidget*, const QString&, const QString&, const QString&) {
        return incompleto;
    });
    // The dialog route is given just a parent window; the format number travels in the program
    // state and has to be set first.
    estado().FormatoExportar = 7;
    exporta_formato_dialogo(nullptr);
    fija_dialogo_guardar_fichero({});
    // Takes the third row away, so the company is back to two field rows for the checks that
    // follow.
    bd->Rollback();
    EXPECT_TRUE(msg.ultimo().texto.contains(
        "No se ha guardado el formato de impresión: la tabla 'Campos Impresion Documentos' tiene 3 "
        "filas del formato y en el fichero se han escrito 2"))
        << msg.ultimo().texto.toStdString();
    EXPECT_FALSE(QFile::exists(incompleto));
    EXPECT_TRUE(QDir(ruta("")).entryList({"*.tmp"}).isEmpty());

    ASSERT_TRUE(pruebas::copia_plantilla("02.MDB"));
    QFile f(ruta("02.MDB"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The company's bytes are kept to be compared after the refused export: an unchanged size or
    // date would not prove that the contents were left alone.
    const QByteArray antes = f.readAll();
    f.close();
    EXPECT_FALSE(exporta_formato(7, ruta("02.MDB")));
    EXPECT_EQ(msg.ultimo().icono, Icono::Exclamacion);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    // The users database's name is refused as a target too, here in lower case, though this test
    // wrote no such file.
    EXPECT_FALSE(exporta_formato(7, ruta("usuarios.mdb")));
}

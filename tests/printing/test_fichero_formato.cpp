// The ".FID" file of a format, written by the main window's export as the designer asks for it.

#include "EmpresaFormatos.h"

#include "core/base/EstadoPrograma.h"
#include "printing/disenador/frmFormatosDocumentos.h"
#include "schema/ImportaTabla.h"
#include "ui/main/ExportaFormato.h"
#include "ui/main/frmGestion.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <memory>

using namespace tarnex;

namespace {

const QString kFormatos = QStringLiteral("Formatos Impresion Documentos");
const QString kCampos = QStringLiteral("Campos Impresion Documentos");

class FicheroFormato : public pruebas::PruebaFormatos {
protected:
    void TearDown() override {
        if (w) {
            msg.responde(Respuesta::No);
            w->close();
            w.reset();
        }
        delete principal.data();
        estado().FormularioPrincipal = nullptr;
        fija_dialogo_guardar_fichero({});
        pruebas::PruebaFormatos::TearDown();
    }

    // The designer on the first format, with the real main window behind it; the save dialog
    // answers `destino` and keeps the name it proposed.
    void exporta_desde_disenador(const QString& destino) {
        fija_dialogo_guardar_fichero([this, destino](QWidget*, const QString&, const QString&,
                                                     const QString& fichero) {
            propuesto = fichero;
            return destino;
        });
        if (!principal) {
            principal = new frmGestion;
        }
        estado().FormularioPrincipal = principal.data();
        if (!w) {
            w = std::make_unique<frmFormatosDocumentos>();
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 60000));
        }
        w->exportar_formato();
    }

    // A format's row and its items as stored in the open company, items sorted.
    QStringList contenido(qint32 codigo) {
        QStringList items = filas("SELECT * FROM [Campos Impresion Documentos] WHERE [Codigo] = ?", {codigo});
        items.sort();
        return filas("SELECT * FROM [Formatos Impresion Documentos] WHERE [Codigo] = ?", {codigo}) + items;
    }

    // Files of a folder that a failed write could leave behind.
    static QStringList restos(const QString& carpeta) {
        return QDir(carpeta).entryList({"*.tmp", "*-journal", "*.FID"}, QDir::Files);
    }

    std::unique_ptr<frmFormatosDocumentos> w;
    QPointer<frmGestion> principal;
    QString propuesto;
};

TEST_F(FicheroFormato, TheFileHoldsOneFormatAndItsItemsAndImportsIntoAnotherCompany) {
    formato(7, "Factura A4", "Facturas de Venta", 3);
    formato(8, "Albarán", "Albaranes de Venta", 2);
    const QStringList origen = contenido(7);
    ASSERT_EQ(origen.size(), 1 + 3 + 1);   // the row, three header items, a footer line

    const QString fid = ruta("7-Factura A4.FID");
    exporta_desde_disenador(fid);
    EXPECT_EQ(propuesto, "7-Factura A4");
    ASSERT_TRUE(QFileInfo(fid).isFile()) << msg.textos_mostrados().join('\n').toStdString();
    EXPECT_EQ(restos(carpeta()), QStringList({"7-Factura A4.FID"}));
    EXPECT_EQ(contenido(7), origen);   // the company stays open and as it was

    // Read by another program: exactly the two tables, one format row, its four items.
    if (QFileInfo::exists("/usr/bin/python3")) {
        QProcess py;
        py.start("/usr/bin/python3",
                 {"-c",
                  "import sqlite3,sys\n"
                  "c=sqlite3.connect(sys.argv[1])\n"
                  "print(sorted(r[0] for r in c.execute(\"select name from sqlite_master where type='table'\")))\n"
                  "print(list(c.execute('select Codigo, Descripcion from [Formatos Impresion Documentos]')))\n"
                  "print(list(c.execute('select Codigo, count(*) from [Campos Impresion Documentos] group by Codigo')))\n",
                  fid});
        ASSERT_TRUE(py.waitForFinished(30000));
        EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed().toStdString(),
                  "['Campos Impresion Documentos', 'Formatos Impresion Documentos']\n"
                  "[(7, 'Factura A4')]\n"
                  "[(7, 4)]");
    }

    // A second company holds an older format 7 with other items, and a format 9 of its own.
    delete principal.data();
    w.reset();
    bd = empresa("02.MDB");
    formato(7, "Vieja", "Presupuestos de Venta", 4);
    formato(9, "Otra", "Pedidos de Venta", 2);
    const QStringList propio = contenido(9);
    ASSERT_TRUE(importa_tabla(fid, ruta("02.MDB"), kFormatos)) << msg.textos_mostrados().join('\n').toStdString();
    EXPECT_EQ(contenido(7), origen);
    EXPECT_EQ(contenido(9), propio);
    EXPECT_TRUE(filas("SELECT * FROM [Formatos Impresion Documentos] WHERE [Codigo] = 8").isEmpty());
}

TEST_F(FicheroFormato, AnUnwritableTargetLeavesNoFileAndShowsTheStandardError) {
    formato(7, "Factura A4", "Facturas de Venta", 3);
    QDir(carpeta()).mkdir("ocupado.FID");   // a folder where the file should go
    const char* const casos[] = {
        "falta/7.FID",   // a folder that does not exist
        "ocupado.FID",   // the name is taken by a folder
    };
    for (const char* nombre : casos) {
        SCOPED_TRACE(nombre);
        msg.limpia();
        const QString destino = ruta(nombre);
        exporta_desde_disenador(destino);
        EXPECT_FALSE(QFileInfo(destino).isFile());
        EXPECT_TRUE(restos(carpeta()).isEmpty()) << restos(carpeta()).join(' ').toStdString();
        ASSERT_FALSE(msg.textos_mostrados().isEmpty());
        EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº ")) << msg.ultimo().texto.toStdString();
    }
    EXPECT_TRUE(QFileInfo(ruta("ocupado.FID")).isDir());
    // The company is still open and whole.
    EXPECT_EQ(filas("SELECT [Descripcion] FROM [Formatos Impresion Documentos] WHERE [Codigo] = 7"),
              QStringList({"Factura A4"}));
}

}  // namespace

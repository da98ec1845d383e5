// A company file made elsewhere (received from someone, restored from a copy) whose rows name
// files of this computer: opening it and collecting its receipts never delete, open or wait on
// anything but the program's own locks and temporaries.

#include "PruebaTesoreria.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/TraspasosEmpresaNueva.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/EntregaFicheros.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace tarnex::pruebas {
namespace {

class FilasAjenas : public PruebaTesoreria {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        fuera_ = ruta("documentos");
        QDir().mkpath(fuera_);
        // The user's own files, an hour old (a lock naming no owner is taken for cut short after a
        // minute), and a FIFO, which a read would wait on for ever.
        for (const char* n : {"contrato.odt", "banco-abc.lock", "banco-abc.fuera", "banco-abc.objeto", "fotos.zip",
                              "remesa.xml.abc.tmp"}) {
            QFile f(fuera_ + "/" + n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("del usuario");
            f.flush();
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        }
        ASSERT_EQ(::mkfifo(QFile::encodeName(fuera_ + "/tuberia").constData(), 0600), 0);
    }
    QString en(const char* n) const { return fuera_ + "/" + n; }
    QStringList quedan() const {
        return QDir(fuera_).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QString fuera_;
};

TEST_F(FilasAjenas, RowsNamingTheUsersFilesNeitherDeleteNorOpenThem) {
    const QStringList antes = quedan();
    ASSERT_EQ(antes.size(), 7);
    BaseDatos& bd = base_datos_empresa();
    // Marks of bank files: a lock and a temporary that are any file, a lock of the program's form in
    // another folder, and a FIFO for a lock and for a file.
    struct Marca {
        QString fichero, temporal, cerrojo;
    };
    const Marca marcas[] = {
        {en("remesa.xml"), en("fotos.zip"), en("contrato.odt")},
        {en("remesa.xml"), en("remesa.xml.abc.tmp"), en("banco-abc.lock")},
        {en("tuberia"), en("fotos.zip"), ruta_programa("tmp/banco-muerta.lock")},
        {en("remesa.xml"), en("fotos.zip"), en("tuberia")},
    };
    for (const Marca& m : marcas)
        bd.Execute("INSERT INTO [Ficheros Banco Pendientes] ([Formato], [Fichero], [Temporal], [Cerrojo], [Huella], "
                   "[Desde], [Hasta], [Fecha]) VALUES ('SEPA', ?, ?, ?, 'x', 0, 0, ?)",
                   {m.fichero, m.temporal, m.cerrojo, ahora()});
    // Receipts carried to a new year's company, under locks that are the user's files.
    int numero = 0;
    for (const char* cerrojo : {"contrato.odt", "banco-abc.lock", "tuberia"})
        bd.Execute("INSERT INTO [Traspasos Empresa Nueva] ([Tabla], [Numero], [Nuevo], [Empresa], [Nombre], "
                   "[Cerrojo], [Fecha]) VALUES ('Recibos de Clientes', ?, ?, '02.MDB', 'Nueva', ?, ?)",
                   {++numero, numero, en(cerrojo), ahora()});

    // As the company's opening settles what dead runs left, and a collection asks what went.
    resuelve_ficheros_banco();
    texto_traspasados(bd, QStringLiteral("Recibos de Clientes"), {1, 2, 3});
    EXPECT_EQ(quedan().join(" ").toStdString(), antes.join(" ").toStdString());
    for (const char* n : {"contrato.odt", "banco-abc.lock", "fotos.zip", "remesa.xml.abc.tmp"}) {
        QFile f(en(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
        EXPECT_EQ(f.readAll(), "del usuario") << n;
    }
    EXPECT_FALSE(QFileInfo(en("tuberia")).isFile());
}

}  // namespace
}  // namespace tarnex::pruebas

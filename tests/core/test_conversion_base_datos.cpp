#include "BaseDatosPrueba.h"
#include "OtroPrograma.h"
#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/ReemplazoBase.h"
#include "core/services/ConversionBaseDatos.h"
#include "core/base/EstadoPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

using namespace tarnex;
using pruebas::otro_programa_escribe;

namespace {

class ConversionBaseDatos : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        estado().ExtensionBaseDatos = "MDB";
    }
    // A company with many rows added and most of them deleted: compaction makes it smaller.
    void crea_empresa(const QString& nombre = "03.MDB") {
        pruebas::EmpresaPrueba::normal(3).crea(ruta(nombre));
        auto bd = BaseDatos::abre(ruta(nombre));
        bd->BeginTrans();
        for (int i = 10; i < 3000; ++i)
            bd->Execute("INSERT INTO [Tipos de Impuestos] (Codigo, IVA, Recargo) VALUES (?, ?, ?)",
                        {i, 21.0, 0});
        bd->CommitTrans();
        bd->Execute("DELETE FROM [Tipos de Impuestos] WHERE Codigo > 100");
        bd->Close();
    }
    QByteArray lee(const QString& nombre) const {
        QFile f(ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void escribe(const QString& nombre, const QByteArray& datos) const {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    QStringList ficheros() const {
        return QDir(carpeta()).entryList(QDir::Files, QDir::Name);
    }
    qint64 filas(const QString& nombre) {
        auto bd = BaseDatos::abre(ruta(nombre), true);
        const qint64 n = bd->valor_consulta("SELECT COUNT(*) FROM [Tipos de Impuestos]").toLongLong();
        bd->Close();
        return n;
    }
};

}  // namespace

TEST_F(ConversionBaseDatos, CompactsTheFileAndKeepsACopyOfTheOldOne) {
    crea_empresa();
    const QByteArray antes = lee("03.MDB");
    const qint64 n = filas("03.MDB");
    convierte_base_datos("03.MDB");
    EXPECT_EQ(ficheros(), QStringList({"03.MDB", "COPIA_03.MDB"}));
    // The copy holds the old file's pages, not a compaction of them.
    EXPECT_EQ(lee("COPIA_03.MDB").size(), antes.size());
    EXPECT_EQ(filas("COPIA_03.MDB"), n);
    EXPECT_LT(lee("03.MDB").size(), antes.size());
    EXPECT_EQ(filas("03.MDB"), n);
    EXPECT_TRUE(msg.registro().empty());

    // A later conversion replaces the copy.
    const QByteArray compactado = lee("03.MDB");
    convierte_base_datos("03.MDB");
    EXPECT_EQ(lee("COPIA_03.MDB").size(), compactado.size());
    EXPECT_EQ(filas("COPIA_03.MDB"), n);
    EXPECT_EQ(filas("03.MDB"), n);

    // A file in the current format only gets its copy, as it stands.
    convierte_base_datos("03.MDB", Compactacion::SiFormatoAntiguo);
    EXPECT_EQ(lee("COPIA_03.MDB"), lee("03.MDB"));
}

TEST_F(ConversionBaseDatos, ClearsLeftoversOfAnEarlierRunFirst) {
    crea_empresa();
    escribe("REPARADO_03.MDB", "a stale compaction");
    escribe("ORIGINAL_03.MDB", "an old version");
    const qint64 n = filas("03.MDB");
    convierte_base_datos("03.mdb");
    EXPECT_EQ(ficheros(), QStringList({"03.MDB", "COPIA_03.MDB"}));
    EXPECT_EQ(filas("03.MDB"), n);
}

TEST_F(ConversionBaseDatos, CompanyLeftUnderItsOriginalNameIsPutBack) {
    crea_empresa("ORIGINAL_03.MDB");
    const qint64 n = filas("ORIGINAL_03.MDB");
    convierte_base_datos("03.MDB");
    EXPECT_EQ(ficheros(), QStringList({"03.MDB", "COPIA_03.MDB"}));
    EXPECT_EQ(filas("03.MDB"), n);
}

TEST_F(ConversionBaseDatos, FileInUseIsNotTouched) {
    crea_empresa();
    const QByteArray antes = lee("03.MDB");
    estado().FicheroEmpresa = "03.MDB";
    estado().BaseDatosEmpresa = BaseDatos::abre(ruta("03.MDB"));
    {
        auto rs = estado().BaseDatosEmpresa->OpenRecordset("SELECT * FROM [Datos Empresa]");
        convierte_base_datos("03.MDB");
        EXPECT_EQ(ficheros(), QStringList({"03.MDB"}));
        EXPECT_EQ(lee("03.MDB"), antes);
        EXPECT_TRUE(estado().BaseDatosEmpresa);
    }
    // Another holder of the file in this run.
    auto otra = BaseDatos::abre(ruta("03.MDB"), true);
    convierte_base_datos("03.MDB");
    EXPECT_EQ(lee("03.MDB"), antes);
    EXPECT_EQ(ficheros(), QStringList({"03.MDB"}));
    otra->Close();
    otra.reset();
    // Now only the idle company database holds it: it is let go and the file converted.
    convierte_base_datos("03.MDB");
    EXPECT_FALSE(estado().BaseDatosEmpresa);
    EXPECT_EQ(ficheros(), QStringList({"03.MDB", "COPIA_03.MDB"}));
    EXPECT_EQ(lee("COPIA_03.MDB").size(), antes.size());
}

// Closing a descriptor of our own on the file drops every lock this program holds on it: the
// format check and the copy read it through SQLite, and leave a lock held here in place.
TEST_F(ConversionBaseDatos, TheCheckAndTheCopyKeepTheLocksThisProgramHolds) {
    crea_empresa();
    ReservaEscritura reserva(ruta("03.MDB"));
    ASSERT_EQ(otro_programa_escribe(ruta("03.MDB")), "espera");
    EXPECT_TRUE(en_formato_actual(ruta("03.MDB")));
    EXPECT_EQ(otro_programa_escribe(ruta("03.MDB")), "espera");
    convierte_base_datos("03.MDB", Compactacion::SiFormatoAntiguo);
    EXPECT_EQ(otro_programa_escribe(ruta("03.MDB")), "espera");
    EXPECT_EQ(ficheros(), QStringList({"03.MDB", "COPIA_03.MDB"}));
    EXPECT_EQ(lee("COPIA_03.MDB"), lee("03.MDB"));
    reserva.libera();
    EXPECT_EQ(otro_programa_escribe(ruta("03.MDB")), "escribe");
}

// From the counting to the writing back no other program writes (what it saved would be
// lost), and one that holds the file open writes into the compacted file once it is done.
TEST_F(ConversionBaseDatos, OtherProgramsWaitForTheCompactionAndWriteIntoItsResult) {
    crea_empresa();
    const qint64 n = filas("03.MDB");
    QProcess otro;
    otro.start("python3", {"-c",
                           "import sqlite3, sys\n"
                           "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                           "c.execute('SELECT count(*) FROM Clientes').fetchone()\n"
                           "print('lista', flush=True)\n"
                           "sys.stdin.readline()\n"
                           "c.execute(\"INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (77, 'Python')\")\n",
                           ruta("03.MDB")});
    ASSERT_TRUE(otro.waitForReadyRead(60000)) << otro.readAllStandardError().toStdString();
    ASSERT_EQ(otro.readLine().trimmed(), "lista");

    // Runs at the first moment the conversion lets events through, after the counting.
    QByteArray durante;
    QTimer::singleShot(0, [&] { durante = otro_programa_escribe(ruta("03.MDB")); });
    convierte_base_datos("03.MDB");
    EXPECT_EQ(durante, "espera");
    EXPECT_EQ(otro_programa_escribe(ruta("03.MDB")), "escribe");
    EXPECT_EQ(ficheros(), QStringList({"03.MDB", "COPIA_03.MDB"}));

    otro.write("\n");
    ASSERT_TRUE(otro.waitForFinished(10000));
    EXPECT_EQ(otro.exitCode(), 0) << otro.readAllStandardError().toStdString();
    auto bd = BaseDatos::abre(ruta("03.MDB"), true);
    EXPECT_EQ(bd->valor_consulta("SELECT [Razon Social] FROM Clientes WHERE Codigo = 77").toString(), "Python");
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM [Tipos de Impuestos]").toLongLong(), n);
    EXPECT_EQ(bd->valor_consulta("PRAGMA integrity_check").toString(), "ok");
}

TEST_F(ConversionBaseDatos, FailedCompactionLeavesTheFileUnchanged) {
    const QByteArray danado(8192, 'z');
    escribe("03.MDB", danado);
    convierte_base_datos("03.MDB");
    EXPECT_EQ(lee("03.MDB"), danado);
    for (const QString& f : ficheros())
        EXPECT_FALSE(f.startsWith("ORIGINAL_") || f.startsWith("REPARADO_")) << f.toStdString();
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(ConversionBaseDatos, NothingToConvert) {
    convierte_base_datos("");
    convierte_base_datos("09.MDB");
    convierte_base_datos("../03.MDB");
    EXPECT_TRUE(ficheros().isEmpty());
}

// Downloads into the program folder and programs started with their arguments as given.

#include "PruebaTbai.h"
#include "RespuestaInterfaz.h"
#include "core/base/EstadoPrograma.h"
#include "fiscal/registros/DescargaFicheros.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace tarnex::pruebas {
namespace {

const QByteArray Cuerpo = QByteArray("contenido de prueba\n").repeated(1000);

class DescargaFicheros : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        estado().CarpetaPrograma = carpeta();
        const CertificadosPrueba& c = certificados();
        servidor_.start("python3", {QStringLiteral(TARNEX_DATOS_FISCAL) + "/../servidor_descargas.py",
                                    dir_.path(), c.servidor, c.clave_servidor});
        ASSERT_TRUE(servidor_.waitForReadyRead(60000)) << servidor_.readAllStandardError().toStdString();
        puerto_ = servidor_.readLine().trimmed().toInt();
        ASSERT_GT(puerto_, 0);
    }
    void TearDown() override {
        servidor_.kill();
        servidor_.waitForFinished(5000);
        PruebaTarnex::TearDown();
    }
    QString url(const QString& r) const { return QString("https://127.0.0.1:%1/%2").arg(puerto_).arg(r); }
    int peticiones() const {
        QFile f(dir_.path() + "/peticiones");
        return f.open(QIODevice::ReadOnly) ? f.readAll().toInt() : 0;
    }
    QStringList ficheros() const { return QDir(carpeta()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir_;
    QProcess servidor_;
    int puerto_ = 0;
};

TEST_F(DescargaFicheros, AWholeFileOfTheRightDigestLandsAndNothingElseDoes) {
    const QString suma = QCryptographicHash::hash(Cuerpo, QCryptographicHash::Sha256).toHex();
    const QString ca = certificados().ca;
    const QStringList antes = ficheros();
    struct Caso {
        const char* nombre;
        QString fichero, direccion, sha, motivo;
    };
    const Caso fallidos[] = {
        {"wrong digest", "a.bin", url("fichero"), QString(64, '0'),
         "El fichero descargado no es el esperado (su huella no coincide): no se ha guardado"},
        {"plain http", "a.bin", QString("http://127.0.0.1:%1/fichero").arg(puerto_), suma,
         "La dirección de la descarga no es segura (https)"},
        {"a folder in the name", "sub/a.bin", url("fichero"), suma, "El nombre del fichero no es válido"},
        {"a parent in the name", "..a.bin", url("fichero"), suma, "El nombre del fichero no es válido"},
        {"dropped connection", "a.bin", url("cortado"), suma,
         "Se ha cortado la conexión antes de terminar la descarga: el fichero no se ha guardado"},
        {"not found", "a.bin", url("nada"), suma, "El servidor ha respondido con el estado 404: el fichero no se ha descargado"},
    };
    for (const Caso& c : fallidos) {
        SCOPED_TRACE(c.nombre);
        QString motivo;
        EXPECT_FALSE(DescargarFichero(c.fichero, c.direccion, c.sha, ca, &motivo));
        EXPECT_EQ(motivo, c.motivo);
        EXPECT_EQ(ficheros(), antes);
    }
    ASSERT_TRUE(DescargarFichero("a.bin", url("fichero"), suma, ca));
    QFile f(QDir(carpeta()).filePath("a.bin"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Cuerpo);
    // There already: no request.
    const int hechas = peticiones();
    EXPECT_TRUE(DescargarFichero("a.bin", url("nada"), QString(64, '0'), ca));
    EXPECT_EQ(peticiones(), hechas);
}

// The download is a run off the interface thread, the window alive; a server that holds the file
// is left with «Cancelar», and nothing is kept.
TEST_F(DescargaFicheros, ADownloadIsARunThatCancelarEndsKeepingNothing) {
    const QString suma = QCryptographicHash::hash(Cuerpo, QCryptographicHash::Sha256).toHex();
    const QString ca = certificados().ca;
    const RespuestaInterfaz r = mide_respuesta([&] { EXPECT_TRUE(DescargarFichero("a.bin", url("fichero"), suma, ca)); });
    EXPECT_TRUE(interfaz_viva(r));
    const QStringList antes = ficheros();
    const int hechas = peticiones();
    QString motivo;
    EXPECT_TRUE(cancela_cuando([&] { EXPECT_FALSE(DescargarFichero("b.bin", url("retenido"), suma, ca, &motivo)); },
                               cancelar_del_panel, [&] { return peticiones() > hechas; },
                               [&] { QFile(dir_.path() + "/suelta").open(QIODevice::WriteOnly); }));
    EXPECT_EQ(motivo, "Descarga cancelada: el fichero no se ha guardado");
    EXPECT_EQ(ficheros(), antes);
}

TEST_F(DescargaFicheros, ProgramsGetTheirArgumentsUnchanged) {
    const QString salida = QDir(carpeta()).filePath("argumentos.txt");
    const QString programa = QDir(carpeta()).filePath("eco.sh");
    {
        QFile f(programa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n").arg(salida).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    const QStringList args = {"con blancos", "con \"comillas\"", "$HOME;ls", "'simple'"};
    AbrirConShell(programa, "open", args, true);
    // The program runs on its own: its list is whole once the last argument's line ends.
    const auto escritos = [&] {
        QFile f(salida);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    ASSERT_TRUE(espera_a_que([&] { return escritos().endsWith("'simple'\n"); })) << escritos().toStdString();
    EXPECT_EQ(escritos().split('\n', Qt::SkipEmptyParts), args);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas

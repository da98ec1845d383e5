#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/platform/Descargas.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/widgets/ClsQrCode.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

using namespace tarnex;

namespace {

// A local web server over a folder: python3 -m http.server on 127.0.0.1 and a free port.
class Servidor {
public:
    explicit Servidor(const QString& carpeta) {
        QTcpServer libre;
        libre.listen(QHostAddress::LocalHost, 0);
        puerto_ = libre.serverPort();
        libre.close();
        p_.setWorkingDirectory(carpeta);
        p_.start("python3", {"-m", "http.server", QString::number(puerto_), "--bind", "127.0.0.1"});
        p_.waitForStarted(10000);
        for (int i = 0; i < 100; ++i) {
            QTcpSocket s;
            s.connectToHost("127.0.0.1", puerto_);
            if (s.waitForConnected(100)) return;
            QThread::msleep(50);
        }
    }
    ~Servidor() {
        p_.kill();
        p_.waitForFinished(5000);
    }
    QString url() const { return QString("http://127.0.0.1:%1/").arg(puerto_); }

private:
    QProcess p_;
    quint16 puerto_ = 0;
};

// The tests' own HTTP server over a folder, which can make a file wait (servidor_http.py).
class ServidorLento {
public:
    explicit ServidorLento(const QString& carpeta) : carpeta_(carpeta) {
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                 {QString(TARNEX_SOPORTE) + "/servidor_http.py", carpeta});
        if (p_.waitForReadyRead(60000)) puerto_ = QString::fromLatin1(p_.readLine()).trimmed();
    }
    ~ServidorLento() { para(); }
    void para() {
        p_.kill();
        p_.waitForFinished(5000);
    }
    QString url() const { return "http://127.0.0.1:" + puerto_ + "/"; }
    // Whether the server has been asked for `camino`.
    bool pedido(const QString& camino) const {
        QFile f(carpeta_ + "/peticiones.txt");
        return f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains("/" + camino);
    }

private:
    QProcess p_;
    QString carpeta_, puerto_;
};

void escribe(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

QByteArray lee(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Descargas : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        QDir().mkpath(ruta("web"));
        fija_comprobacion_conexion([] { return true; });
    }
    void TearDown() override {
        fija_comprobacion_conexion({});
        PruebaTarnex::TearDown();
    }
};

}  // namespace

TEST_F(Descargas, TheBackgroundPictureIsFetchedWhenMissingOrOnTheFirstAndOnlyWhenItIsAPicture) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(ruta("web/fondo.png"));
    escribe(ruta("web/falso.png"), "<html>no es una imagen</html>");
    Servidor web(ruta("web"));
    SaveSetting("Instalación", "DireccionFondos", web.url());
    estado().ImagenFondo = "fondo.png";

    DescargarFondo();
    EXPECT_EQ(lee(ruta("fondo.png")), lee(ruta("web/fondo.png")));

    escribe(ruta("fondo.png"), "antiguo");   // present, on the 15th: left alone
    DescargarFondo();
    EXPECT_EQ(lee(ruta("fondo.png")), "antiguo");
    reloj(QDateTime(QDate(2026, 7, 1), QTime(9, 0)));
    DescargarFondo();
    EXPECT_EQ(lee(ruta("fondo.png")), lee(ruta("web/fondo.png")));

    estado().ImagenFondo = "falso.png";
    DescargarFondo();
    EXPECT_FALSE(QFile::exists(ruta("falso.png")));
    EXPECT_TRUE(QDir(carpeta()).entryList({"*.descarga"}).isEmpty());

    fija_comprobacion_conexion([] { return false; });
    estado().ImagenFondo = "fondo.png";
    QFile::remove(ruta("fondo.png"));
    DescargarFondo();
    EXPECT_FALSE(QFile::exists(ruta("fondo.png")));
}

TEST_F(Descargas, TheInstallerIsKeptOnlyWhenItsDigestMatches) {
    const QByteArray programa = "instalador";
    escribe(ruta("web/multi.exe"), programa);
    Servidor web(ruta("web"));
    SaveSetting("Instalación", "DireccionMultipuesto", web.url() + "multi.exe");
    SaveSetting("Instalación", "HuellaMultipuesto", QString(64, '0'));
    DescargarMultipuesto();
    EXPECT_FALSE(QFile::exists(ruta(fichero_multipuesto())));
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_EQ(msg.registro()[0].texto, "El fichero Comenzará a descargarse cuando pulse aceptar,\r\n espere a que finalice ");
    EXPECT_FALSE(msg.textos_mostrados().contains("Fichero Descargado"));

    msg.limpia();
    SaveSetting("Instalación", "HuellaMultipuesto",
                QCryptographicHash::hash(programa, QCryptographicHash::Sha256).toHex().toUpper());
    DescargarMultipuesto();
    EXPECT_EQ(lee(ruta(fichero_multipuesto())), programa);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"El fichero Comenzará a descargarse cuando pulse aceptar,\r\n espere a que finalice ",
                           "Fichero Descargado"}));
    msg.limpia();
    DescargarMultipuesto();   // already there: only the last message
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Fichero Descargado"}));
}

TEST_F(Descargas, RemoteAssistanceRunsOnlyAProgramThatMatchesItsPinnedDigest) {
    // A program this desktop can start: it leaves a mark in the program folder.
    const QByteArray programa = "#!/bin/sh\ntouch \"$(dirname \"$0\")/arrancado\"\n";
    escribe(ruta("web/remoto"), programa);
    const QString huella = QCryptographicHash::hash(programa, QCryptographicHash::Sha256).toHex();
    const QString remoto = ruta(fichero_asistencia_remota());
    const auto arrancado = [this] {
        // The program runs on its own; the minute only guards against a hang.
        for (int i = 0; i < 1200 && !QFile::exists(ruta("arrancado")); ++i) QThread::msleep(50);
        return QFile::exists(ruta("arrancado"));
    };

    // Nothing to fetch it from, or no digest pinned: the program is never there.
    AsistenciaRemota();
    Servidor web(ruta("web"));
    SaveSetting("Instalación", "DireccionAsistenciaRemota", web.url() + "remoto");
    AsistenciaRemota();
    EXPECT_FALSE(QFile::exists(remoto));
    const QString no_disponible = "Esta opción todavía no está disponible en esta versión del programa.";
    EXPECT_EQ(msg.textos_mostrados(), QStringList({no_disponible, no_disponible}));

    // Fetched, checked and started.
    msg.limpia();
    SaveSetting("Instalación", "HuellaAsistenciaRemota", huella.toUpper());
    AsistenciaRemota();
    EXPECT_EQ(lee(remoto), programa);
    EXPECT_TRUE(arrancado());
    EXPECT_TRUE(msg.registro().empty());

    // A file in its place that is not the pinned program is not run: it is not even made runnable,
    // and a file with no permission to run is started by no one, so nothing is left to wait for.
    QFile::remove(ruta("arrancado"));
    QFile::remove(remoto);
    escribe(remoto, "#!/bin/sh\ntouch \"$(dirname \"$0\")/arrancado\"\n# otro\n");
    AsistenciaRemota();
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados()[0].startsWith("Se ha producido el error nº "));
    EXPECT_EQ(QFile::permissions(remoto) & (QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup |
                                            QFileDevice::ExeOther),
              QFileDevice::Permissions{});
    EXPECT_FALSE(QFile::exists(ruta("arrancado")));

    // The pinned program that this desktop cannot run (a Windows program here).
    msg.limpia();
    const QByteArray windows = "MZ no es de este escritorio";
    escribe(remoto, windows);
    SaveSetting("Instalación", "HuellaAsistenciaRemota",
                QCryptographicHash::hash(windows, QCryptographicHash::Sha256).toHex());
    AsistenciaRemota();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({no_disponible}));
}

// A download site that stalls once it has the request: the wait runs off the interface thread
// under the run's panel, «Cancelar» ends it and nothing is kept or started; a site silent for
// longer than the step's bound ends the wait by itself.
TEST_F(Descargas, AStalledDownloadLeavesTheProgramAliveAndCancelarOrTheBoundEndsItKeepingNothing) {
    const QByteArray instalador = "instalador", remoto = "#!/bin/sh\ntouch \"$(dirname \"$0\")/arrancado\"\n";
    escribe(ruta("web/multi.exe"), instalador);
    escribe(ruta("web/multi.exe.retraso"), "espera");
    escribe(ruta("web/remoto"), remoto);
    escribe(ruta("web/remoto.retraso"), "espera");
    ServidorLento web(ruta("web"));
    SaveSetting("Instalación", "DireccionMultipuesto", web.url() + "multi.exe");
    SaveSetting("Instalación", "HuellaMultipuesto", QCryptographicHash::hash(instalador, QCryptographicHash::Sha256).toHex());
    SaveSetting("Instalación", "DireccionAsistenciaRemota", web.url() + "remoto");
    SaveSetting("Instalación", "HuellaAsistenciaRemota", QCryptographicHash::hash(remoto, QCryptographicHash::Sha256).toHex());
    struct Caso {
        std::function<void()> accion;
        QString camino, fichero, mensaje;
    };
    const Caso casos[] = {
        {[] { DescargarMultipuesto(); }, "multi.exe", fichero_multipuesto(),
         "Descarga cancelada: el fichero no se ha guardado."},
        {[] { AsistenciaRemota(); }, "remoto", fichero_asistencia_remota(),
         "Descarga cancelada: el programa de asistencia remota no se ha descargado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.camino.toStdString());
        msg.limpia();
        bool pulsado = false;
        const auto r = pruebas::mide_respuesta([&] {
            pulsado = pruebas::cancela_cuando(c.accion, pruebas::cancelar_del_panel, [&] { return web.pedido(c.camino); },
                                              [&] { web.para(); });
        });
        EXPECT_TRUE(pulsado);
        EXPECT_EQ(r.ejecuciones, 1);
        EXPECT_TRUE(pruebas::interfaz_viva(r));
        EXPECT_EQ(msg.textos_mostrados().value(msg.textos_mostrados().size() - 1), c.mensaje);
        EXPECT_FALSE(QFile::exists(ruta(c.fichero)));
        EXPECT_TRUE(QDir(carpeta()).entryList({"*.descarga"}).isEmpty());
    }
    EXPECT_FALSE(QFile::exists(ruta("arrancado")));

    // No «Cancelar»: the site's silence outlasts the bound of the wait for the file's data.
    msg.limpia();
    SaveSetting("Opciones", "EsperaDescargaDatos", "1");
    DescargarMultipuesto();
    EXPECT_EQ(msg.textos_mostrados().value(1), "No se ha podido descargar el fichero.");
    EXPECT_FALSE(QFile::exists(ruta(fichero_multipuesto())));
}

// A QR picture fetched over the network is read off the interface thread, the window alive, a late
// answer within the bound waited for; a server that holds it is left with «Cancelar»; each failure
// is told in the program's words.
TEST_F(Descargas, AQrPictureIsFetchedAsARunThatCancelarEnds) {
    ClsQrCode qr;
    ASSERT_TRUE(qr.GetPictureQrCode("TBAI-PRUEBA", 200, 200).save(ruta("web/qr.png")));
    QImage blanco(200, 200, QImage::Format_RGB32);
    blanco.fill(Qt::white);
    ASSERT_TRUE(blanco.save(ruta("web/blanco.png")));
    ServidorLento web(ruta("web"));
    // The late answer: the server holds it until the interface, still turning, has seen it asked for.
    escribe(ruta("web/qr.png.retraso"), "espera");
    QString texto, motivo;
    {
        pruebas::SondaRespuesta tic([&] {
            if (web.pedido("qr.png")) QFile::remove(ruta("web/qr.png.retraso"));
        });
        const pruebas::RespuestaInterfaz r =
            pruebas::mide_respuesta([&] { EXPECT_TRUE(qr.DecodeFromUrl(web.url() + "qr.png", texto, &motivo)); });
        EXPECT_TRUE(pruebas::interfaz_viva(r));
    }
    EXPECT_EQ(texto, "TBAI-PRUEBA");

    const struct {
        const char* fichero;
        const char* prepara;   // a file that makes the server misbehave
        QString motivo;
    } casos[] = {
        {"blanco.png", nullptr, "La imagen no contiene ningún código QR"},
        {"qr.png", "qr.png.corta", "Se ha cortado la conexión antes de recibir la imagen"},
        {"qr.png", "estado", "El servidor ha respondido con el estado 404"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo.toStdString());
        QFile::remove(ruta("web/qr.png.retraso"));
        if (c.prepara) escribe(ruta(QString("web/") + c.prepara), "404");
        motivo.clear();
        EXPECT_FALSE(qr.DecodeFromUrl(web.url() + c.fichero, texto, &motivo));
        EXPECT_EQ(motivo, c.motivo);
        if (c.prepara) QFile::remove(ruta(QString("web/") + c.prepara));
    }

    escribe(ruta("web/qr.png.retraso"), "espera");
    motivo.clear();
    EXPECT_TRUE(pruebas::cancela_cuando([&] { EXPECT_FALSE(qr.DecodeFromUrl(web.url() + "qr.png", texto, &motivo)); },
                                        pruebas::cancelar_del_panel, [&] { return web.pedido("qr.png"); },
                                        [&] { web.para(); }));
    EXPECT_EQ(motivo, "Descarga de la imagen cancelada");
}

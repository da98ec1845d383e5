/*
 * Checks the users area's test e-mail against real SMTP servers run as Python child processes on
 * this machine. SetUp makes a certificate, starts the server and reads its port, and each test
 * then sends either through prueba_correo or through the button of the users window. Whether a
 * message arrived is judged by the file the server writes to its mailbox folder, and what the user
 * is told by msg or by the returned result. The mail authorities are shared state: a test that
 * needs the server to be believed sets them, and TearDown clears them. Both openssl and python3
 * must be installed.
 */
#include "RespuestaInterfaz.h"
#include "UsuariosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/services/EnvioCorreo.h"
#include "users/GestionUsuarios.h"
#include "users/frmUsuarios.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>

namespace tarnex::pruebas {
namespace {

// The local SMTP server of tests/support, with a certificate made for 127.0.0.1.
class Correo : public PruebaUsuarios {
protected:
    void SetUp() override {
        PruebaUsuarios::SetUp();
        usuario("Ana", todos());
        const QString cert = ruta("cert.pem"), clave = ruta("key.pem");
        // Makes a self-signed certificate. The address goes into subjectAltName because a TLS
        // client compares the IP address it connects to with that entry, and -nodes leaves the key
        // without a passphrase, so the server can load it unattended.
        ASSERT_EQ(QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                                "-keyout", clave, "-out", cert, "-days", "2",
                                                "-subj", "/CN=127.0.0.1", "-addext",
                                                "subjectAltName=IP:127.0.0.1"}),
                  0);
        QDir().mkpath(ruta("buzon"));
        // Errors from the server go to the test's own output, while its standard output stays on
        // the pipe, where the port is read.
        servidor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // Debian's Python carries aiosmtpd
        servidor_.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {QString(TARNEX_SOPORTE) + "/servidor_smtp.py", "--carpeta",
                                    ruta("buzon"), "--usuario", "cuenta", "--clave", "s3creta",
                                    "--cert", cert, "--key", clave});
        // The server's first line is its port. Without this wait the line could be read before it
        // was written, leaving an empty port.
        ASSERT_TRUE(servidor_.waitForReadyRead(60000));
        puerto_ = QString::fromLatin1(servidor_.readLine()).trimmed();
        ca_ = cert;
    }
    void TearDown() override {
        // Set for the whole program by some tests, so it is emptied here; the untrusted
        // certificate case relies on starting without any.
        fija_autoridades_correo({});
        // Closing its standard input lets the server end by itself; one still running after five
        // seconds is killed so that no process outlives the test.
        servidor_.closeWriteChannel();
        if (!servidor_.waitForFinished(5000)) servidor_.kill();
        PruebaUsuarios::TearDown();
    }
    // An account that matches the server started in SetUp, its host being the address written in
    // the certificate. Tests change one field to get a failing case. The signature has two lines
    // to show how a line break reaches the message.
    FichaUsuario ficha() {
        FichaUsuario f;
        f.usuario = "Ana";
        f.nombre = "Ana";
        f.smtp = "127.0.0.1";
        f.puerto = puerto_;
        f.usuario_correo = "cuenta";
        f.mail = "ana@example.com";
        f.auth = 2;
        f.firma = "Línea 1\nLínea 2";
        return f;
    }
    // The server that stops answering, at the step `modo` names (servidor_smtp_mudo.py); its port.
    QString arranca_mudo(QProcess& mudo, const QStringList& modo) {
        // The caller owns the process and has to end it. An empty result means that no port came
        // within 60 seconds, which callers check before going on.
        mudo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mudo.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                   QStringList{QString(TARNEX_SOPORTE) + "/servidor_smtp_mudo.py"} + modo +
                       QStringList{"--cert", ca_, "--key", ruta("key.pem")});
        if (!mudo.waitForReadyRead(60000)) return {};
        return QString::fromLatin1(mudo.readLine()).trimmed();
    }
    // Ana's users window, shown, its account on this machine's `puerto`.
    void cuenta_en_ventana(frmUsuarios& w, const QString& puerto) {
        // The current user is set before the window is shown. The fields are found by object name,
        // and findChild gives null for a name that is gone, so renaming one in the form breaks
        // these lines.
        estado().UsuarioActual = "Ana";
        w.show();
        w.findChild<QLineEdit*>("bdCampo4")->setText("127.0.0.1");
        w.findChild<QLineEdit*>("bdCampo7")->setText(puerto);
        w.findChild<QLineEdit*>("bdCampo6")->setText("ana@example.com");
    }
    QProcess servidor_;
    // The certificate's path, used both as the authority the client trusts and as the file the
    // silent servers present: being self-signed, it vouches for itself.
    QString puerto_, ca_;
};

TEST_F(Correo, TheTestMessageReachesTheServerAndTheStatusHoldsNoSecret) {
    fija_autoridades_correo(ca_);
    QStringList estado;
    // The callback gathers the status lines for the checks below. The local list hides the
    // program's estado() function within this test.
    const auto r = prueba_correo(ficha(), "Ana", QString("s3creta"), [&](const QString& t) { estado << t; });
    // Two levels of result: an empty one means that no sending was tried, a filled one with
    // enviado false that it was tried and failed.
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->enviado) << r->descripcion.toStdString() << estado.join("\n").toStdString();
    QFile m(ruta("buzon/mensaje1.txt"));
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    const QStringList l = QString::fromUtf8(m.readAll()).split('\n');
    EXPECT_EQ(l.value(0), "FROM:ana@example.com");
    EXPECT_EQ(l.value(1), "TO:ana@example.com");
    EXPECT_EQ(l.value(2), "SUBJECT:Tarnex Viradiz - Mensaje enviado con exito");
    // The signature's line break arrives as <br>, since the body is sent as HTML.
    EXPECT_EQ(l.value(3), "BODY:Prueba de correo Línea 1<br>Línea 2");
    const QString todo = estado.join("\n");
    EXPECT_FALSE(todo.contains("s3creta"));
    EXPECT_FALSE(todo.contains(QByteArray("s3creta").toBase64()));
    // This is the single token of AUTH PLAIN: a zero byte, the user, a zero byte, the password.
    // The length is given as 1 + 6 + 1 + 7 = 15 because the text begins with a zero byte and would
    // otherwise be taken as empty.
    EXPECT_FALSE(todo.contains(QByteArray("\0cuenta\0s3creta", 15).toBase64()));
    // Shows that the exchange was really recorded, so the checks for absent text above are not met
    // by an empty status.
    EXPECT_TRUE(todo.contains("STARTTLS"));
}

TEST_F(Correo, ARefusedAccountReportsTheErrorAndNothingArrives) {
    fija_autoridades_correo(ca_);
    QStringList estado;
    const auto r = prueba_correo(ficha(), "Ana", QString("mala"), [&](const QString& t) { estado << t; });
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->enviado);
    // The server's refusal ends the exchange: a refused login, not a timeout waiting for a reply.
    EXPECT_EQ(r->numero, 67) << r->descripcion.toStdString();
    EXPECT_EQ(r->descripcion, "El servidor de correo ha rechazado el usuario o la contraseña de la cuenta.");
    // 535 is the SMTP reply for failed authentication. It must reach both the result and the
    // status lines, while the password that was tried stays out of them.
    EXPECT_TRUE(r->respuesta.startsWith("535")) << r->respuesta.toStdString();
    EXPECT_TRUE(estado.join("\n").contains("535")) << estado.join("\n").toStdString();
    EXPECT_FALSE(estado.join("\n").contains("mala"));
    EXPECT_FALSE(QFile::exists(ruta("buzon/mensaje1.txt")));
}

TEST_F(Correo, AnUntrustedCertificateStopsBeforeAuthAndAnEmptyPortSendsNothing) {
    QStringList estado;
    // No authority has been set here, so the self-signed certificate can't be verified. The result
    // is filled in but not sent, and the status must lack the line that marks the start of
    // authentication.
    const auto r = prueba_correo(ficha(), "Ana", QString("s3creta"), [&](const QString& t) { estado << t; });
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->enviado);
    EXPECT_FALSE(estado.join("\n").contains("AUTH ..."));
    FichaUsuario f = ficha();
    // Without a port nothing is tried: the result itself is empty, unlike the failed attempt
    // above.
    f.puerto.clear();
    EXPECT_FALSE(prueba_correo(f, "Ana", QString("s3creta"), {}));
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// The users window's test message against a server that never greets: sent off the interface
// thread under the run's panel, the window answering, and «Cancelar» ends it in the program's words.
TEST_F(Correo, TheTestMessageToASilentServerLeavesTheWindowAliveAndCancelarEndsIt) {
    QProcess mudo;
    const QString puerto = arranca_mudo(mudo, {"--nunca"});
    ASSERT_FALSE(puerto.isEmpty());
    frmUsuarios w;
    cuenta_en_ventana(w, puerto);
    // Starts at a value other than the expected 0, so a helper that did not assign it would be
    // noticed.
    int pulsado = -1;
    // The click runs inside the measurement, which reports how many background runs there were and
    // whether the window kept answering. The cancel button is found through a callback when it is
    // needed, and the last callback can kill the silent server, so the wait need not go on for
    // good.
    const auto r = mide_respuesta([&] {
        pulsado = cancela_al_avanzar([&] { w.cmdProbarCorreo_Click(); },
                                     [&] { return w.findChild<QPushButton*>("cmdCancelar"); }, {},
                                     [&] { mudo.kill(); });
    });
    EXPECT_EQ(pulsado, 0);
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_TRUE(interfaz_viva(r));
    EXPECT_EQ(msg.ultimo().texto, "Envío cancelado: el mensaje no se ha enviado.");
    mudo.closeWriteChannel();
    if (!mudo.waitForFinished(5000)) mudo.kill();
}

// A test message whose end went and whose confirmation never came may have reached the mailbox:
// the window says so, never that it could not be sent.
TEST_F(Correo, AnUnconfirmedTestMessageIsToldAsOneThatMayHaveArrived) {
    fija_autoridades_correo(ca_);
    // Shortens the wait for the final confirmation to one second, which is also the figure the
    // expected message quotes.
    SaveSetting("Opciones", "EsperaCorreoFin", "1");
    QProcess mudo;
    const QString puerto = arranca_mudo(mudo, {"--sin-confirmar"});
    ASSERT_FALSE(puerto.isEmpty());
    frmUsuarios w;
    cuenta_en_ventana(w, puerto);
    // The certificate the silent server presents is the one trusted above, so the secure
    // connection succeeds and the exchange gets as far as the missing confirmation.
    w.findChild<QCheckBox*>("chkSSL")->setChecked(true);
    w.cmdProbarCorreo_Click();
    // The whole list is compared, so a second message claiming success or failure would fail the
    // test too.
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"El servidor de correo \"127.0.0.1\" no ha confirmado el mensaje en 1 segundo: puede "
                          "haberse enviado.\n\nAntes de enviarlo otra vez, compruebe si ha llegado: mire la carpeta "
                          "de enviados de su cuenta de correo o pregunte al destinatario."});
    mudo.closeWriteChannel();
    if (!mudo.waitForFinished(5000)) mudo.kill();
}

// A test message the server refuses once its data is in is told as not sent, in the server's words,
// though the server then answers the farewell: never «Mensaje enviado satisfactoriamente».
TEST_F(Correo, ATestMessageRefusedAfterItsDataIsToldNotSent) {
    fija_autoridades_correo(ca_);
    // A folder apart from the one of SetUp's server, which is still running, so a message file
    // found here could come from this server alone.
    QDir().mkpath(ruta("rechazo"));
    QProcess rechaza;
    rechaza.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The same server script, told to answer the message data with the given refusal. That text
    // must come back word for word at the end of the window's message.
    rechaza.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                  {QString(TARNEX_SOPORTE) + "/servidor_smtp.py", "--carpeta", ruta("rechazo"), "--usuario", "cuenta",
                   "--clave", "s3creta", "--cert", ca_, "--key", ruta("key.pem"), "--rechaza-datos",
                   "554 5.7.1 Mensaje rechazado como spam"});
    ASSERT_TRUE(rechaza.waitForReadyRead(60000));
    const QString puerto = QString::fromLatin1(rechaza.readLine()).trimmed();
    frmUsuarios w;
    cuenta_en_ventana(w, puerto);
    // Drops messages shown while the window was being prepared, leaving those of the click.
    msg.limpia();
    w.cmdProbarCorreo_Click();
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"Compruebe los datos. El mensaje no pudo enviarse.\n\nEl servidor de correo ha rechazado el "
                          "mensaje: no se ha enviado.\n\nRespuesta del servidor: 554 5.7.1 Mensaje rechazado como spam"});
    // The window's words are checked against the mailbox: no message was stored.
    EXPECT_FALSE(QFile::exists(ruta("rechazo/mensaje1.txt")));
    rechaza.closeWriteChannel();
    if (!rechaza.waitForFinished(5000)) rechaza.kill();
}

}  // namespace
}  // namespace tarnex::pruebas

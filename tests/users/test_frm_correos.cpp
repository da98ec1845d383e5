#include "RespuestaInterfaz.h"
#include "UsuariosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/config/SecretoGuardado.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/services/EnvioCorreo.h"
#include "ui/dialogs/correo/frmCorreos.h"
#include "users/GestionUsuarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace tarnex::pruebas {
namespace {

// The composer against the local SMTP server (implicit TLS, account "cuenta" / "s3creta"), with
// Ana's stored account pointing at it.
class Composer : public PruebaUsuarios {
protected:
    void SetUp() override {
        PruebaUsuarios::SetUp();
        usuario("Ana", todos());
        usuario("pepe", {});
        estado().UsuarioActual = "Ana";
        empresa("01.MDB", 1, "Uno");
        abre("01.MDB");
        cert_ = ruta("cert.pem");
        const QString clave = ruta("key.pem");
        ASSERT_EQ(QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", clave,
                                                "-out", cert_, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                                "subjectAltName=IP:127.0.0.1"}),
                  0);
        puerto_ = arranca(servidor_, "buzon");
        fija_autoridades_correo(cert_);
        auto f = lee_ficha_usuario("Ana");
        ASSERT_TRUE(f);
        f->smtp = "127.0.0.1";
        f->puerto = puerto_;
        f->usuario_correo = "cuenta";
        f->mail = "yo@x.test";
        f->auth = 2;
        f->ssl = 1;
        f->firma = "Atentamente\r\nVentas";
        ASSERT_TRUE(guarda_usuario(*f, false, std::nullopt, QString("s3creta"), "Usuarios"));
    }
    void TearDown() override {
        fija_autoridades_correo({});
        for (QProcess* p : {&servidor_, &otro_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->closeWriteChannel();
            if (!p->waitForFinished(5000)) p->kill();
        }
        PruebaUsuarios::TearDown();
    }
    // Implicit TLS, or STARTTLS with a login required; `mas`, further options of the server.
    QString arranca(QProcess& p, const QString& buzon, bool starttls = false, const QStringList& mas = {}) {
        QDir().mkpath(ruta(buzon));
        QStringList a{QString(TARNEX_SOPORTE) + "/servidor_smtp.py", "--carpeta", ruta(buzon), "--usuario", "cuenta",
                      "--clave", "s3creta", "--cert", cert_, "--key", ruta("key.pem")};
        a << (starttls ? "--exige-auth" : "--implicito") << mas;
        return puerto_de(p, a);
    }
    // The server that stops answering (implicit TLS): "--nunca" greets never, "--calla" and a
    // command never answers it, "--no-lee-datos" stops reading the message's data, "--sin-confirmar"
    // never confirms the message it took.
    QString mudo(QProcess& p, const QStringList& modo) {
        return puerto_de(p, QStringList{QString(TARNEX_SOPORTE) + "/servidor_smtp_mudo.py"} + modo +
                                QStringList{"--cert", cert_, "--key", ruta("key.pem")});
    }
    static QString puerto_de(QProcess& p, const QStringList& a) {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", a);
        if (!p.waitForReadyRead(60000)) return {};
        return QString::fromLatin1(p.readLine()).trimmed();
    }
    // The send's bounds, each but `salvo` set to `segundos` (0: the program's own).
    static void fija_esperas(int segundos, const char* salvo = nullptr) {
        for (const char* a : {"EsperaCorreoSaludo", "EsperaCorreoOrden", "EsperaCorreoDatos", "EsperaCorreoBloque",
                              "EsperaCorreoFin"}) {
            if (salvo && qstrcmp(a, salvo) == 0) continue;
            if (segundos > 0) SaveSetting("Opciones", a, QString::number(segundos));
            else DeleteSetting("Opciones", a);
        }
    }
    QStringList recibido(const QString& fichero) {
        QFile f(ruta(fichero));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n');
    }
    QProcess servidor_, otro_;
    QString puerto_, cert_;
};

TEST_F(Composer, SendsTheHandedOverMailWithBlindCopySignatureAndAttachmentThenCloses) {
    QFile pdf(ruta("factura.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    const QByteArray bytes("%PDF-1.4\n\x01\x02\xff binario\n%%EOF\n");
    pdf.write(bytes);
    pdf.close();
    estado().CorreoDireccion = "cli@x.test";
    estado().CorreoAdjunto = ruta("factura.pdf");
    frmCorreos w;
    EXPECT_TRUE(estado().CorreoDireccion.isEmpty());
    EXPECT_TRUE(estado().CorreoAdjunto.isEmpty());
    EXPECT_EQ(w.ddlAuthenticationType->currentText(), "AUTH LOGIN");
    EXPECT_TRUE(w.chkSSL->isChecked());
    EXPECT_EQ(w.txtBCC->text(), "yo@x.test");
    EXPECT_EQ(w.txtTo->text(), "cli@x.test");
    EXPECT_TRUE(w.txtPassword->text().isEmpty());  // the stored password never reaches a widget
    w.txtSubject->setText("Pedido");
    w.txtMsg->setPlainText("Hola\nAdiós");
    w.enviar();
    EXPECT_TRUE(w.txtStatus->toPlainText().contains("AUTH")) << w.txtStatus->toPlainText().toStdString();
    EXPECT_EQ(msg.ultimo().texto, "Mensaje enviado satisfactoriamente");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const QStringList l = recibido("buzon/mensaje1.txt");
    EXPECT_EQ(l.value(1), "TO:cli@x.test,yo@x.test");
    EXPECT_EQ(l.value(3), "BODY:Hola<br>Adiós<br>Atentamente<br>Ventas");
    EXPECT_EQ(l.value(5), "BCC:");
    const QString adjunto = l.filter("ADJUNTO:").value(0).mid(8);
    QFile a(ruta("buzon/" + adjunto));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly)) << adjunto.toStdString();
    EXPECT_EQ(a.readAll(), bytes);
}

TEST_F(Composer, TheBodyIsEscapedAndTheSignatureGoesOnce) {
    const QString firma = "Atentamente\r\nVentas";
    EXPECT_EQ(frmCorreos::cuerpo_html("a<b & c", firma), "a&lt;b &amp; c<br>Atentamente<br>Ventas");
    EXPECT_EQ(frmCorreos::cuerpo_html("Oferta\n\nAtentamente\nVentas", firma), "Oferta<br><br>Atentamente<br>Ventas");
    EXPECT_EQ(frmCorreos::cuerpo_html("Hola", ""), "Hola<br>");
}

TEST_F(Composer, AFailedSendKeepsTheWindowAndShowsNoSecretAndAnotherServerGetsNoStoredPassword) {
    // The same account on another server (STARTTLS, login required).
    const QString otro = arranca(otro_, "buzon2", true);
    ASSERT_FALSE(otro.isEmpty());
    frmCorreos w;
    w.txtTo->setText("cli@x.test");
    w.chkSSL->setChecked(false);
    w.TXTPORT->setText(otro);
    w.txtPassword->setText("mala");
    w.enviar();
    const QString estado_envio = w.txtStatus->toPlainText();
    EXPECT_TRUE(estado_envio.contains(QRegularExpression("Error \\d+: "))) << estado_envio.toStdString();
    EXPECT_FALSE(estado_envio.contains("mala"));
    EXPECT_FALSE(estado_envio.contains(QByteArray("mala").toBase64()));
    EXPECT_NE(w.result(), QDialog::Accepted);

    // With the box empty the stored password would open the account: it stays home.
    w.txtPassword->clear();
    w.enviar();
    EXPECT_TRUE(w.txtStatus->toPlainText().contains("Error ")) << w.txtStatus->toPlainText().toStdString();
    EXPECT_FALSE(QFile::exists(ruta("buzon2/mensaje1.txt")));
    EXPECT_NE(w.result(), QDialog::Accepted);
}

// A server that takes the connection and never speaks: the send runs off the interface thread
// under the run's panel, the window answering all along, and «Cancelar» ends it at once with the
// program's words; the window stays to be corrected.
TEST_F(Composer, ASilentServerLeavesTheWindowAliveAndCancelarEndsTheSend) {
    const QString puerto = mudo(otro_, {"--nunca"});
    ASSERT_FALSE(puerto.isEmpty());
    frmCorreos w;
    w.show();
    w.txtTo->setText("cli@x.test");
    w.TXTPORT->setText(puerto);
    int pulsado = -1;
    const auto r = pruebas::mide_respuesta([&] {
        pulsado = pruebas::cancela_al_avanzar([&] { w.enviar(); },
                                              [&] { return w.findChild<QPushButton*>("cmdCancelar"); }, {},
                                              [&] { otro_.kill(); });
    });
    EXPECT_EQ(pulsado, 0);
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_TRUE(pruebas::interfaz_viva(r));
    EXPECT_EQ(msg.ultimo().texto, "Envío cancelado: el mensaje no se ha enviado.");
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.cmdSend->isEnabled());
    EXPECT_TRUE(w.txtTo->isEnabled());
}

// Presses the run panel's «Cancelar» of `w` once `cuando` holds while `accion` runs. Gives
// whether it pressed.
// `desatasca` ends from outside a send that goes on after the press (GuardaCancelacion).
bool cancela_cuando(QWidget& w, const std::function<bool()>& cuando, const std::function<void()>& accion,
                    const std::function<void()>& desatasca = {}) {
    return pruebas::cancela_cuando(accion, [&w] { return w.findChild<QPushButton*>("cmdCancelar"); }, cuando,
                                   desatasca);
}

// Every wait is bounded by its own step, set in the options: the server goes silent at one step,
// only that step's bound is short, and the message names the step. A wait that no bound ended is
// cut by the test's hang guard, which tells a cancelled send instead. Once the message's end has
// gone, an unconfirmed end may have delivered it.
TEST_F(Composer, EachWaitIsEndedByTheBoundOfItsStepAndTheMessageNamesIt) {
    QFile grande(ruta("grande.bin"));   // more than the connection's buffers hold unread
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    grande.write(QByteArray(24 * 1024 * 1024, 'x'));
    grande.close();
    const QString no_responde = "El servidor de correo \"127.0.0.1\" no responde: ";
    const QString no_enviado = ". El mensaje no se ha enviado.";
    struct Caso {
        QStringList modo;
        const char* ajuste;
        QString mensaje;
        bool adjunto = false;
    };
    const Caso casos[] = {
        {{"--nunca"}, "EsperaCorreoSaludo", no_responde + "no ha enviado su saludo en 1 segundo" + no_enviado},
        {{"--calla", "EHLO"}, "EsperaCorreoOrden", no_responde + "no ha contestado a la orden EHLO en 1 segundo" + no_enviado},
        {{"--calla", "RCPT"}, "EsperaCorreoOrden", no_responde + "no ha contestado a la orden RCPT TO en 1 segundo" + no_enviado},
        {{"--calla", "DATA"}, "EsperaCorreoDatos", no_responde + "no ha contestado a la orden DATA en 1 segundo" + no_enviado},
        {{"--no-lee-datos"}, "EsperaCorreoBloque", no_responde + "no ha recogido los datos del mensaje en 1 segundo" + no_enviado, true},
        {{"--sin-confirmar"}, "EsperaCorreoFin",
         "El servidor de correo \"127.0.0.1\" no ha confirmado el mensaje en 1 segundo: puede haberse enviado.\n\n"
         "Antes de enviarlo otra vez, compruebe si ha llegado: mire si ha recibido la copia enviada a su dirección "
         "o pregunte al destinatario."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo.join(' ').toStdString());
        fija_esperas(0);
        SaveSetting("Opciones", c.ajuste, "1");
        QProcess servidor;
        const QString puerto = mudo(servidor, c.modo);
        ASSERT_FALSE(puerto.isEmpty());
        msg.limpia();
        frmCorreos w;
        w.show();
        w.txtTo->setText("cli@x.test");
        w.TXTPORT->setText(puerto);
        if (c.adjunto) w.txtAttach->setText(ruta("grande.bin"));
        QElapsedTimer guarda;
        guarda.start();
        cancela_cuando(w, [&] { return guarda.elapsed() > 60000; }, [&] { w.enviar(); });
        EXPECT_EQ(msg.textos_mostrados(), QStringList{c.mensaje}) << w.txtStatus->toPlainText().toStdString();
        EXPECT_NE(w.result(), QDialog::Accepted);
        servidor.closeWriteChannel();
        if (!servidor.waitForFinished(5000)) servidor.kill();
    }
}

// A slow server that answers every step, each within its bound, is waited for however long the
// whole connection takes: greeting, EHLO, STARTTLS, EHLO again and the login together last longer
// than any one bound. Each reply comes well inside its bound, so that a busy machine does not
// take a step past it.
TEST_F(Composer, ASlowServerThatAnswersEveryStepInTimeGetsTheMessage) {
    fija_esperas(6);
    const QString lento = arranca(otro_, "lento", true, {"--responde-tarde", "2"});
    ASSERT_FALSE(lento.isEmpty());
    frmCorreos w;
    w.txtTo->setText("cli@x.test");
    w.chkSSL->setChecked(false);
    w.TXTPORT->setText(lento);
    w.txtPassword->setText("s3creta");
    w.enviar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Mensaje enviado satisfactoriamente"})
        << w.txtStatus->toPlainText().toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(recibido("lento/mensaje1.txt").value(1), "TO:cli@x.test,yo@x.test");
}

// A server that stores the message when its end arrives and confirms it late (it scans the
// attachments): the confirmation is waited for under its own bound, longer than a command's; a
// «Cancelar» pressed in that wait ends the send at once and says the message may already be
// delivered, as it is.
TEST_F(Composer, ALateConfirmationIsAwaitedAndACancelWhileAwaitingItSaysTheMessageMayHaveGone) {
    fija_esperas(1, "EsperaCorreoFin");
    const QString tarde = arranca(otro_, "tarde", false, {"--confirma-tarde", "2"});
    ASSERT_FALSE(tarde.isEmpty());
    {
        frmCorreos w;
        w.txtTo->setText("cli@x.test");
        w.TXTPORT->setText(tarde);
        w.enviar();
        EXPECT_EQ(msg.textos_mostrados(), QStringList{"Mensaje enviado satisfactoriamente"})
            << w.txtStatus->toPlainText().toStdString();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }

    QProcess muy_tarde;
    const QString puerto = arranca(muy_tarde, "muy_tarde", false, {"--confirma-tarde", "600"});
    ASSERT_FALSE(puerto.isEmpty());
    msg.limpia();
    frmCorreos w;
    w.show();
    w.txtTo->setText("cli@x.test");
    w.txtBCC->clear();
    w.TXTPORT->setText(puerto);
    // Pressed once the server holds the message and is still to confirm it.
    EXPECT_TRUE(cancela_cuando(w, [&] { return QFile::exists(ruta("muy_tarde/mensaje1.txt")); }, [&] { w.enviar(); },
                               [&] { muy_tarde.kill(); }));
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"Envío cancelado cuando el mensaje ya había salido: el servidor de correo puede haberlo "
                          "entregado ya.\n\nAntes de enviarlo otra vez, compruebe si ha llegado: mire la carpeta de "
                          "enviados de su cuenta de correo o pregunte al destinatario."})
        << w.txtStatus->toPlainText().toStdString();
    EXPECT_EQ(msg.ultimo().icono, Icono::Exclamacion);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.cmdSend->isEnabled());
    muy_tarde.kill();
    muy_tarde.waitForFinished(5000);
}

// A server that stores the message and then drops the connection without confirming it, at once,
// a moment later, or by its own idle limit while it checks the message: libcurl's farewell on the
// dead connection is no new step, and the user is told the message may have gone, not that it failed.
TEST_F(Composer, AConnectionDroppedAfterTheDataIsToldAsAMessageThatMayHaveGone) {
    const QStringList modos[] = {{"--corta-tras-datos", "0"},
                                 {"--corta-tras-datos", "1"},
                                 {"--confirma-tarde", "600", "--limite-inactividad", "1"}};
    int n = 0;
    for (const QStringList& modo : modos) {
        SCOPED_TRACE(modo.join(' ').toStdString());
        QProcess cae;
        const QString buzon = QString("cae%1").arg(++n);
        const QString puerto = arranca(cae, buzon, false, modo);
        ASSERT_FALSE(puerto.isEmpty());
        msg.limpia();
        frmCorreos w;
        w.txtTo->setText("cli@x.test");
        w.txtBCC->clear();
        w.TXTPORT->setText(puerto);
        w.enviar();
        EXPECT_EQ(msg.textos_mostrados(),
                  QStringList{"Se ha cortado la conexión con el servidor de correo antes de que confirmara el "
                              "mensaje: puede haberse enviado.\n\nAntes de enviarlo otra vez, compruebe si ha "
                              "llegado: mire la carpeta de enviados de su cuenta de correo o pregunte al "
                              "destinatario."})
            << w.txtStatus->toPlainText().toStdString();
        EXPECT_EQ(msg.ultimo().icono, Icono::Exclamacion);
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_EQ(recibido(buzon + "/mensaje1.txt").value(1), "TO:cli@x.test");
        cae.kill();
        cae.waitForFinished(5000);
    }
}

// A message the server refuses once its data is in (a spam, virus, size or quota check) is not
// sent: the window says so with the server's words and stays open, though the server answers the
// farewell with "221". A server that closes with "421" refused nobody, and a connection dropped
// while the data goes is no refusal of the message.
TEST_F(Composer, AMessageRefusedOrCutBeforeItsConfirmationIsNeverToldSent) {
    QFile grande(ruta("grande.bin"));   // more than the connection's buffers take unread
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    grande.write(QByteArray(8 * 1024 * 1024, 'x'));
    grande.close();
    struct Caso {
        QStringList modo;
        bool mudo;
        QString mensaje;
        bool adjunto = false;
    };
    const QString rechazado = "El servidor de correo ha rechazado el mensaje: no se ha enviado.\n\nRespuesta del servidor: ";
    const Caso casos[] = {
        {{"--rechaza-datos", "554 5.7.1 Mensaje rechazado como spam"}, false, rechazado + "554 5.7.1 Mensaje rechazado como spam"},
        {{"--rechaza-datos", "451 4.3.0 Error temporal del servidor"}, false, rechazado + "451 4.3.0 Error temporal del servidor"},
        {{"--rechaza-datos", "552 5.2.2 Buzon lleno"}, false, rechazado + "552 5.2.2 Buzon lleno"},
        {{"--cierra-en-rcpt"}, true,
         "El servidor de correo no atiende ahora y ha cerrado la conexión: el mensaje no se ha enviado. Inténtelo más "
         "tarde.\n\nRespuesta del servidor: 421 4.3.2 Servicio no disponible, cerrando la conexion"},
        {{"--corta-en-datos"}, true,
         "Se ha cortado la conexión con el servidor de correo mientras salía el mensaje: no se ha enviado.", true},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo.join(' ').toStdString());
        QProcess servidor;
        const QString buzon = QString("rechazo%1").arg(++n);
        const QString puerto = c.mudo ? mudo(servidor, c.modo) : arranca(servidor, buzon, false, c.modo);
        ASSERT_FALSE(puerto.isEmpty());
        msg.limpia();
        frmCorreos w;
        w.txtTo->setText("cli@x.test");
        w.TXTPORT->setText(puerto);
        if (c.adjunto) w.txtAttach->setText(ruta("grande.bin"));
        w.enviar();
        EXPECT_EQ(msg.textos_mostrados(), QStringList{c.mensaje}) << w.txtStatus->toPlainText().toStdString();
        EXPECT_EQ(msg.ultimo().icono, Icono::Critico);
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_FALSE(QFile::exists(ruta(buzon + "/mensaje1.txt")));
        servidor.closeWriteChannel();
        if (!servidor.waitForFinished(5000)) servidor.kill();
    }
}

// A recipient the server refuses is told by its address, whether the others got the message (the
// window then closes: sending again would repeat it to them) or nobody did.
TEST_F(Composer, RefusedRecipientsAreToldByAddressWhetherOrNotTheOthersGotIt) {
    QProcess rechazo;
    const QString puerto = arranca(rechazo, "buzon3", false, {"--rechaza", "nadie@x.test", "--rechaza", "otro@x.test"});
    ASSERT_FALSE(puerto.isEmpty());
    struct Caso {
        QString para, bcc, mensaje, recibido;
        bool cierra;
    };
    const Caso casos[] = {
        {"cli@x.test, nadie@x.test", "yo@x.test",
         "El mensaje se ha enviado, pero el servidor de correo ha rechazado el destinatario nadie@x.test: a esa "
         "dirección no le llegará.",
         "TO:cli@x.test,yo@x.test", true},
        {"nadie@x.test, otro@x.test", "yo@x.test",
         "El mensaje se ha enviado, pero el servidor de correo ha rechazado los destinatarios nadie@x.test, "
         "otro@x.test: a esas direcciones no les llegará.",
         "TO:yo@x.test", true},
        {"nadie@x.test, otro@x.test", "",
         "El servidor de correo ha rechazado los destinatarios nadie@x.test, otro@x.test.", "", false},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.para.toStdString());
        msg.limpia();
        frmCorreos w;
        w.txtTo->setText(c.para);
        w.txtBCC->setText(c.bcc);
        w.TXTPORT->setText(puerto);
        w.enviar();
        ASSERT_EQ(msg.textos_mostrados().size(), 1) << w.txtStatus->toPlainText().toStdString();
        EXPECT_TRUE(msg.ultimo().texto.startsWith(c.mensaje + "\n\nRespuesta del servidor: 550"))
            << msg.ultimo().texto.toStdString();
        EXPECT_EQ(msg.ultimo().icono, c.cierra ? Icono::Exclamacion : Icono::Critico);
        EXPECT_EQ(w.result() == QDialog::Accepted, c.cierra);
        if (c.cierra) EXPECT_EQ(recibido(QString("buzon3/mensaje%1.txt").arg(++n)).value(1), c.recibido);
    }
    EXPECT_FALSE(QFile::exists(ruta(QString("buzon3/mensaje%1.txt").arg(n + 1))));
    rechazo.closeWriteChannel();
    if (!rechazo.waitForFinished(5000)) rechazo.kill();
}

// The server's refusals are told in a message box in the program's words, with the server's own
// reply after them, and nothing of libcurl's English reaches the window.
TEST_F(Composer, RefusalsOfTheServerAreToldInTheProgramsWords) {
    // One server that refuses a recipient, one that refuses the login or wants one (STARTTLS).
    QProcess rechazo;
    const QString rechaza = arranca(rechazo, "buzon3", false, {"--rechaza", "nadie@x.test"});
    const QString otro = arranca(otro_, "buzon2", true);
    ASSERT_FALSE(rechaza.isEmpty());
    ASSERT_FALSE(otro.isEmpty());
    struct Caso {
        QString para, puerto, clave, mensaje, respuesta;
    };
    const Caso casos[] = {
        {"nadie@x.test", rechaza, "", "El servidor de correo ha rechazado el destinatario nadie@x.test.", "550"},
        {"cli@x.test", otro, "mala", "El servidor de correo ha rechazado el usuario o la contraseña de la cuenta.",
         "535"},
        // No password: no login, and the server wants one before it takes mail from anybody.
        {"cli@x.test", otro, "",
         "El servidor de correo exige autenticación: marque el tipo de autenticación de la cuenta y escriba su "
         "usuario y contraseña.",
         "530"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        msg.limpia();
        frmCorreos w;
        w.txtTo->setText(c.para);
        w.txtBCC->clear();   // the own copy alone would still go
        w.TXTPORT->setText(c.puerto);
        if (c.puerto == otro) w.chkSSL->setChecked(false);
        w.txtPassword->setText(c.clave);
        w.enviar();
        ASSERT_EQ(msg.textos_mostrados().size(), 1) << w.txtStatus->toPlainText().toStdString();
        const QString texto = msg.ultimo().texto;
        EXPECT_TRUE(texto.startsWith(c.mensaje + "\n\nRespuesta del servidor: " + c.respuesta)) << texto.toStdString();
        EXPECT_EQ(msg.ultimo().icono, Icono::Critico);
        const QString estado_envio = w.txtStatus->toPlainText();
        EXPECT_TRUE(estado_envio.contains(c.mensaje)) << estado_envio.toStdString();
        for (const char* ingles : {"failed", "denied", "Login"})
            EXPECT_FALSE(estado_envio.contains(ingles) || texto.contains(ingles)) << ingles;
        EXPECT_NE(w.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(QFile::exists(ruta("buzon3/mensaje1.txt")));
    EXPECT_FALSE(QFile::exists(ruta("buzon2/mensaje1.txt")));
    rechazo.closeWriteChannel();
    if (!rechazo.waitForFinished(5000)) rechazo.kill();
}

// A mail password stored clear by an earlier version goes back encrypted after the first use the
// server accepts, from the composer or from the users window's test message; a refused one stays.
TEST_F(Composer, AnOldClearPasswordIsEncryptedOnceTheServerTakesIt) {
    const auto guardada = [] {
        auto bd = base_datos_usuarios(true);
        return busca_clave(*bd, "Usuarios", "Ana")->valor("PASS CORREO").toString();
    };
    const auto fija = [](const QString& v) {
        base_datos_usuarios()->Execute("UPDATE Usuarios SET [PASS CORREO] = ? WHERE Usuario = 'Ana'", {v});
    };
    const auto envia = [] {
        frmCorreos w;
        w.txtTo->setText("cli@x.test");
        w.enviar();
        return w.result() == QDialog::Accepted;
    };
    fija("mala");
    EXPECT_FALSE(envia());
    EXPECT_EQ(guardada(), "mala");

    fija("s3creta");
    EXPECT_TRUE(envia());
    EXPECT_TRUE(es_secreto_cifrado(guardada())) << guardada().toStdString();
    EXPECT_EQ(correo_usuario("Ana")->cuenta.clave, "s3creta");

    fija("s3creta");
    const auto f = lee_ficha_usuario("Ana");
    ASSERT_TRUE(f);
    const auto r = prueba_correo(*f, "Ana", std::nullopt, {});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->enviado) << r->descripcion.toStdString();
    EXPECT_TRUE(es_secreto_cifrado(guardada())) << guardada().toStdString();
    EXPECT_EQ(correo_usuario("Ana")->cuenta.clave, "s3creta");
}

TEST_F(Composer, TemplatesAreAddedPickedByTypedIdAndDeleted) {
    frmCorreos w;
    ASSERT_EQ(w.cmbPlantilla->count(), 1);
    EXPECT_EQ(w.cmbPlantilla->itemText(0), "0 - [Sin Seleccionar]");
    w.txtSubject->setText("Oferta");
    w.txtMsg->setPlainText("Precios nuevos");
    w.crearPlantilla();
    ASSERT_EQ(w.cmbPlantilla->count(), 2);
    EXPECT_EQ(w.cmbPlantilla->itemText(1), "1 - Oferta");
    EXPECT_EQ(w.cmbPlantilla->currentIndex(), 0);
    EXPECT_EQ(w.txtSubject->text(), "Oferta");
    EXPECT_EQ(w.txtMsg->toPlainText(), "Precios nuevos");

    const auto teclea = [&](const QString& t) {
        w.cmbPlantilla->lineEdit()->clear();
        QTest::keyClicks(w.cmbPlantilla->lineEdit(), t);
    };
    w.txtSubject->clear();
    w.txtMsg->clear();
    teclea("1-");
    EXPECT_EQ(w.txtSubject->text(), "Oferta");
    EXPECT_EQ(w.txtMsg->toPlainText(), "Precios nuevos\nAtentamente\nVentas");
    EXPECT_EQ(frmCorreos::cuerpo_html(w.txtMsg->toPlainText(), "Atentamente\r\nVentas"),
              "Precios nuevos<br>Atentamente<br>Ventas");
    w.txtSubject->setText("mío");
    teclea("9-");
    EXPECT_EQ(w.txtSubject->text(), "mío");

    w.cmbPlantilla->setCurrentIndex(1);
    w.borrarPlantilla();
    EXPECT_EQ(w.cmbPlantilla->count(), 1);
    EXPECT_TRUE(w.txtSubject->text().isEmpty());
    EXPECT_EQ(w.txtMsg->toPlainText(), w.texto_firma());
    EXPECT_FALSE(plantilla_correo(1));
}

TEST_F(Composer, AUserWithoutTheRightIsRefusedWhoeverOpensIt) {
    estado().UsuarioActual = "pepe";
    estado().CorreoAdjunto = "x.pdf";
    frmCorreos w;
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");
    EXPECT_TRUE(w.txtAttach->text().isEmpty());
    EXPECT_TRUE(estado().CorreoAdjunto.isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas

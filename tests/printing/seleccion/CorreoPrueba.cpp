/*
 * Drives a real mail exchange for tests: it starts an SMTP server process with a fresh
 * certificate, fills in and sends the composer from a timer while the caller's action runs, and
 * reads back what the server stored. The constructor leaves the port empty on failure, so callers
 * check it first. Reading the first message ends the server, so sending has to come before it.
 */
#include "CorreoPrueba.h"

#include "core/services/EnvioCorreo.h"
#include "ui/dialogs/correo/frmCorreos.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace tarnex::pruebas {

ServidorCorreoPrueba::ServidorCorreoPrueba(const QString& carpeta) : carpeta_(carpeta) {
    const QString cert = carpeta + "/smtp.pem", clave = carpeta + "/smtp.key";
    // The client connects by IP address, and TLS checks such a host against the subjectAltName
    // entry, hence the extra extension.
    if (QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                      clave, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                                      "-addext", "subjectAltName=IP:127.0.0.1"}) != 0)
        return;
    QDir().mkpath(carpeta + "/buzon");
    servidor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    servidor_.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                    {QString(TARNEX_SOPORTE) + "/servidor_smtp.py", "--carpeta", carpeta + "/buzon",
                     "--usuario", "cuenta", "--clave", "s3creta", "--cert", cert, "--key", clave});
    // The first line the server prints is its port, so waiting for output also waits until it has
    // started.
    if (!servidor_.waitForReadyRead(60000)) return;
    puerto = QString::fromLatin1(servidor_.readLine()).trimmed();
    // This setting outlives the object unless undone, which is why the destructor clears it.
    fija_autoridades_correo(cert);
}

ServidorCorreoPrueba::~ServidorCorreoPrueba() {
    fija_autoridades_correo({});
    if (servidor_.state() == QProcess::NotRunning) return;
    servidor_.closeWriteChannel();
    if (!servidor_.waitForFinished(5000)) servidor_.kill();
}

ServidorCorreoPrueba::Mostrado ServidorCorreoPrueba::envia(const std::function<void()>& accion,
                                                           const QString& asunto) {
    Mostrado m;
    QTimer espera;
    // The outputs let events through before the composer opens: wait for it.
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto* c = qobject_cast<frmCorreos*>(QApplication::activeModalWidget());
        if (!c) return;
        // Stopped before the form is filled and sent, so that events handled during the sending
        // cannot run this a second time.
        espera.stop();
        m.para = c->txtTo->text();
        m.adjunto = c->txtAttach->text();
        c->txtServer->setText("127.0.0.1");
        c->TXTPORT->setText(puerto);
        c->txtUserName->setText("cuenta");
        c->txtPassword->setText("s3creta");
        c->ddlAuthenticationType->setCurrentIndex(2);
        c->txtFrom->setText("ventas@example.com");
        c->txtBCC->clear();
        c->txtSubject->setText(asunto);
        c->txtMsg->setPlainText("Adjunta");
        c->enviar();
        // A composer still open after sending would keep its modal loop, and with it the action,
        // from returning.
        if (c->isVisible()) c->reject();
    });
    espera.start(20);
    accion();
    espera.stop();
    return m;
}

QStringList ServidorCorreoPrueba::primer_mensaje() {
    servidor_.closeWriteChannel();
    // Once the process has ended, the destructor finds it not running and has nothing left to
    // close.
    if (!servidor_.waitForFinished(5000)) servidor_.kill();
    QFile m(buzon("mensaje1.txt"));
    if (!m.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(m.readAll()).split('\n');
}

}  // namespace tarnex::pruebas

#pragma once

// Mail for real in the print selection tests: the local SMTP server of tests/support over TLS,
// with a certificate made for the test, and the e-mail composer filled in and sent through it.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace tarnex::pruebas {

class ServidorCorreoPrueba {
public:
    // Starts the server with its mailbox and certificate in `carpeta`; `puerto` stays empty when
    // it could not start.
    explicit ServidorCorreoPrueba(const QString& carpeta);
    ~ServidorCorreoPrueba();

    // Runs `accion` and, as soon as the composer shows, fills in the server, the account, the
    // sender, `asunto` and a message, and sends. What the composer showed first.
    struct Mostrado {
        QString para, adjunto;
    };
    Mostrado envia(const std::function<void()>& accion, const QString& asunto);
    // Waits for the server to finish; the lines of the first message received.
    QStringList primer_mensaje();
    // The path of a file in the mailbox.
    QString buzon(const QString& nombre) const { return carpeta_ + "/buzon/" + nombre; }

    QString puerto;

private:
    QString carpeta_;
    QProcess servidor_;
};

}  // namespace tarnex::pruebas

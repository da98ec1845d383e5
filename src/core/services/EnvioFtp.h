#pragma once

#include <QString>
#include <functional>

namespace tarnex {

// FTP uploads with libcurl. The control and the data connections go over TLS (AUTH TLS) unless the
// destination allows plain FTP, and then TLS is still used whenever the server offers it. User and
// password travel only in the login, never in an address. Blocking: callers run it on a worker
// thread.

struct DestinoFtp {
    QString servidor;   // "host" or "host:port"; nothing else (no user, no path)
    QString usuario;    // empty: anonymous
    QString clave;
    bool permite_sin_cifrar = false;
};

// The states reported while a transfer runs, numbered as the old transfer control numbered them,
// which the windows' state lines follow.
enum EstadoFtp : int {
    FtpResolviendo = 1,
    FtpResuelto = 2,
    FtpConectando = 3,
    FtpConectado = 4,
    FtpDesconectando = 9,
    FtpDesconectado = 10,
    FtpError = 11,
    FtpRespuesta = 12,
};

struct ResultadoFtp {
    bool enviado = false;
    bool cancelado = false;  // stopped by the caller
    bool quiza_enviado = false;  // the rename to its name went unanswered: the file may be there
    long numero = 0;        // libcurl's code when not sent
    QString descripcion;    // why not sent; never holds the password
};

// Uploads the local file `fichero` as "/" + `nombre` in the root folder of the account: under a
// provisional name ("<nombre>.<random>.subiendo"), renamed to `nombre` once the server has it whole,
// so that a stop or a failure halfway leaves nothing under `nombre`; the provisional part is then
// deleted on a connection of its own, and where the server keeps it the reason says so, naming it.
// `aviso`
// receives each state with its text: the server's last reply for FtpRespuesta, the reason for
// FtpError, empty otherwise. It is called on the calling thread. `parar`, asked at least once a
// second in every wait, ends the upload when it answers true; a stop once the rename has gone
// says the file may have arrived.
ResultadoFtp sube_fichero_ftp(const DestinoFtp& destino, const QString& fichero, const QString& nombre,
                              const std::function<void(int estado, const QString& texto)>& aviso = {},
                              const std::function<bool()>& parar = {});

// Certificate authorities to trust in place of the system's (a PEM file), for a private server;
// empty: the system's. Tests point it at their own authority.
void fija_autoridades_ftp(const QString& fichero_pem);

}  // namespace tarnex

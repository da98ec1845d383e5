#pragma once

// HTTPS delivery to the tax agencies (TicketBAI's and the AEAT's) with the company's client
// certificate (libcurl).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tarnex {

struct OpcionesEnvioAgencia {
    QString certificado;   // PKCS#12 file of the client certificate
    QString clave;         // its password
    QString ca;            // CA bundle that the server's certificate must chain to; empty: system's
    int segundos_conexion = 10;   // to connect, shake hands and hand the message over
    int segundos_espera = 120;    // for the answer, between two signs of life of it
    QList<QPair<QByteArray, QByteArray>> cabeceras;
    // The most an answer may weigh: past it the answer is not read, and the error says so.
    qint64 tope_respuesta = 16 * 1024 * 1024;
    // Where the answer's body goes, block by block as it comes, instead of into `cuerpo`: an
    // answer that may be far larger than is wise to hold whole is read as it comes.
    std::function<void(const char* datos, qint64 tamano)> recibe;
};

struct RespuestaHttpAgencia {
    bool entregado = false;   // the server answered with a 2xx status
    long estado_http = 0;
    QByteArray cuerpo;
    QList<QPair<QByteArray, QByteArray>> cabeceras;   // names in lower case
    QString error;            // why it was not delivered, in the program's words
    // The message had gone whole and no answer said what became of it (a stop, a wait over its
    // bound, a dropped connection, a server error 500, 502, 503 or 504): the agency may hold it.
    bool quiza = false;
    QByteArray cabecera(const QByteArray& nombre) const;
};

// What the user reads of a number of bytes ("16 MB", "9,8 GB").
QString tamano_texto(qint64 bytes);

// POSTs `cuerpo`. Each wait is bounded by its step (`segundos_conexion` to connect and hand the
// message over, `segundos_espera` between two signs of life of the answer); `parar`, asked every
// tenth of a second, ends it. Never throws.
RespuestaHttpAgencia envia_https_agencia(const QString& url, const QByteArray& cuerpo,
                                   const OpcionesEnvioAgencia& opciones, const std::function<bool()>& parar = {});

// gzip of a body (Bizkaia wants its batches so) and back.
QByteArray comprime_gzip(const QByteArray& datos);
QByteArray descomprime_gzip(const QByteArray& datos);

}  // namespace tarnex

#pragma once

// HTTPS delivery to the tax offices with the company's client certificate (libcurl), and the
// reading of their answers.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tarnex {

struct OpcionesEnvioTbai {
    QString certificado;   // PKCS#12 file of the client certificate
    QString clave;         // its password
    QString ca;            // CA bundle that the server's certificate must chain to; empty: system's
    int segundos_conexion = 10;   // to connect, shake hands and hand the message over
    int segundos_espera = 120;    // for the answer, between two signs of life of it
    QList<QPair<QByteArray, QByteArray>> cabeceras;
};

struct RespuestaHttpTbai {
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

// POSTs `cuerpo`. Each wait is bounded by its step (`segundos_conexion` to connect and hand the
// message over, `segundos_espera` between two signs of life of the answer); `parar`, asked every
// tenth of a second, ends it. Never throws.
RespuestaHttpTbai envia_https_tbai(const QString& url, const QByteArray& cuerpo,
                                   const OpcionesEnvioTbai& opciones, const std::function<bool()>& parar = {});

// The agency's answer to a message (`TicketBaiResponse`): its state ("00" accepted), its
// description and the validation codes with their texts.
struct RespuestaTbai {
    QString estado;
    QString descripcion;
    QStringList codigos;   // "code: description"
    bool aceptada() const { return estado == QLatin1String("00"); }
};
std::optional<RespuestaTbai> lee_respuesta_tbai(const QByteArray& cuerpo);

// gzip of a body (Bizkaia wants its batches so) and back.
QByteArray comprime_gzip(const QByteArray& datos);
QByteArray descomprime_gzip(const QByteArray& datos);

}  // namespace tarnex

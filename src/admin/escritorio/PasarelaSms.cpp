#include "admin/escritorio/PasarelaSms.h"

#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"
#include "core/data/Recordset.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace tarnex {

namespace {

const QString Instalacion = QStringLiteral("Instalación");
constexpr qsizetype TopeRespuesta = 64 * 1024;

QString cod(const QString& v) {
    return QString::fromLatin1(QUrl::toPercentEncoding(v));
}

QString lista(bool xml, const QStringList& destinos) {
    QStringList l;
    for (const QString& d : destinos) {
        if (d.trimmed().isEmpty()) continue;  // an empty row would send a bare "34"
        l << cod(xml ? QStringLiteral("34") + d : d);
    }
    return l.join(QLatin1Char(','));
}

// The text of the first `hijo` under the document element "response".
std::optional<QString> de_respuesta(const QByteArray& respuesta, const QString& hijo) {
    QXmlStreamReader x(respuesta);
    if (!x.readNextStartElement() || x.name() != QLatin1String("response")) return std::nullopt;
    while (x.readNextStartElement()) {
        if (x.name() == hijo) return x.readElementText();
        x.skipCurrentElement();
    }
    return std::nullopt;
}

// What the user can do about a message that may have gone: look before sending it again.
QString comprueba_llegada() {
    return QStringLiteral("Antes de enviarlo otra vez, compruebe si ha llegado: mire los mensajes enviados en su "
                          "cuenta del servicio de SMS o pregunte al destinatario.");
}

QString base(bool xml) {
    QString b = GetSetting(Instalacion, xml ? DireccionPasarelaSMSXML : DireccionPasarelaSMSTexto).trimmed();
    while (b.endsWith(QLatin1Char('/'))) b.chop(1);
    return b;
}

}  // namespace

CuentaSms cuenta_sms(const QString& texto) {
    CuentaSms c;
    c.total = static_cast<int>(texto.size());
    if (c.total <= 160) {
        c.caracteres = c.total;
        c.restantes = 160 - c.total;
        return c;
    }
    const int e = c.total - 160;
    c.mensajes = 1 + (e + 152) / 153;
    c.caracteres = e % 153 == 0 ? 153 : e % 153;
    c.restantes = 153 - c.caracteres;
    return c;
}

bool pasarela_xml(const QString& usuario) {
    return usuario.contains(QLatin1Char('@'));
}

QString ruta_envio_sms(bool xml, const PeticionSms& p) {
    if (xml)
        return QStringLiteral("/get/send.php?username=") + cod(p.usuario) + QStringLiteral("&password=") +
               cod(p.contrasena) + QStringLiteral("&message=") + cod(p.texto) + QStringLiteral("&msisdn=") +
               lista(true, p.destinos) + QStringLiteral("&sender=") + cod(p.remitente);
    return QStringLiteral("/APIv2/sendsms.php?username=") + cod(p.usuario) + QStringLiteral("&password=") +
           cod(p.contrasena) + QStringLiteral("&remitente=") + cod(p.remitente) + QStringLiteral("&mensaje=") +
           cod(p.texto) + QStringLiteral("&destino=") + lista(false, p.destinos);
}

QString ruta_saldo_sms(bool xml, const QString& usuario, const QString& contrasena) {
    if (xml)
        return QStringLiteral("/get/balance.php?username=") + cod(usuario) + QStringLiteral("&password=") +
               cod(contrasena);
    return QStringLiteral("/APIv2/quotesms.php?username=") + cod(usuario) + QStringLiteral("&password=") +
           cod(contrasena) + QStringLiteral("&mensaje=prueba&destino=666666666");
}

std::optional<int> codigo_envio_xml(const QByteArray& respuesta) {
    const auto t = de_respuesta(respuesta, QStringLiteral("code"));
    if (!t) return std::nullopt;
    bool ok = false;
    const int c = t->trimmed().toInt(&ok);
    return ok ? std::optional<int>(c) : std::nullopt;
}

std::optional<QString> saldo_xml(const QByteArray& respuesta) {
    return de_respuesta(respuesta, QStringLiteral("messages"));
}

std::optional<QString> saldo_texto(const QByteArray& respuesta) {
    // code|text|account|balance
    constexpr int PosicionSaldo = 3;
    const QStringList partes = QString::fromUtf8(respuesta).split(QLatin1Char('|'));
    if (partes.size() <= PosicionSaldo) return std::nullopt;
    return partes[PosicionSaldo];
}

EsperasHttp esperas_sms() {
    EsperasHttp e;
    lee_espera(QStringLiteral("EsperaSmsConexion"), e.conexion);
    lee_espera(QStringLiteral("EsperaSmsRespuesta"), e.respuesta);
    return e;
}

QByteArray obtiene_url(const QString& direccion, const std::function<bool()>& parar) {
    using Fin = ResultadoHttp::Fin;
    QByteArray cuerpo;
    const ResultadoHttp r = pide_http(direccion, esperas_sms(), en_memoria(cuerpo, TopeRespuesta), parar);
    // The address carries the account's password: it never goes into the message.
    switch (r.fin) {
    case Fin::Respondida:
        if (r.estado < 200 || r.estado > 299)
            throw ErrorTarnex(r.estado, QStringLiteral("La pasarela de SMS respondió con el estado %1").arg(r.estado));
        return cuerpo;
    case Fin::NoConecta:
        throw ErrorTarnex(r.numero, QStringLiteral("No se puede conectar con la pasarela de SMS"));
    case Fin::Vencida:
        throw ErrorTarnex(r.numero, QStringLiteral("La pasarela de SMS no ha contestado en %1").arg(duracion_texto(r.limite)));
    case Fin::Cancelada:
        throw ErrorTarnex(r.numero, QStringLiteral("Consulta cancelada"));
    case Fin::Cortada:
        throw ErrorTarnex(r.numero, QStringLiteral("Se ha cortado la conexión con la pasarela de SMS"));
    case Fin::Fallida:
        break;
    }
    throw ErrorTarnex(r.numero, QStringLiteral("No se ha podido consultar la pasarela de SMS"));
}

ResultadoSms envia_sms(const PeticionSms& p, bool xml, const std::function<bool()>& parar) {
    using Fin = ResultadoHttp::Fin;
    ResultadoSms s;
    const QString b = base(xml);
    if (b.isEmpty()) {
        s.fin = ResultadoSms::Fin::SinPasarela;
        return s;
    }
    QByteArray cuerpo;
    const ResultadoHttp r = pide_http(b + ruta_envio_sms(xml, p), esperas_sms(), en_memoria(cuerpo, TopeRespuesta), parar);
    s.numero = r.numero;
    const auto quiza = [&](const QString& que) {
        s.fin = ResultadoSms::Fin::QuizaEnviado;
        s.descripcion = que + QStringLiteral("\n\n") + comprueba_llegada();
        return s;
    };
    const auto no_enviado = [&](const QString& que) {
        s.fin = ResultadoSms::Fin::NoEnviado;
        s.descripcion = que;
        return s;
    };
    if (r.fin == Fin::Respondida) {
        s.numero = r.estado;
        // A proxy's "bad gateway" or "gateway timeout" after the request reached it: the gateway
        // behind it may have had the message and sent it.
        if (r.estado == 502 || r.estado == 504)
            return quiza(QStringLiteral("La pasarela de SMS ha contestado con el error %1 sin decir si ha enviado el "
                                        "mensaje: puede haberse enviado.")
                             .arg(r.estado));
        if (r.estado < 200 || r.estado > 299)
            return no_enviado(
                QStringLiteral("La pasarela de SMS ha rechazado el mensaje (estado %1): no se ha enviado.").arg(r.estado));
        if (!xml) {
            s.fin = ResultadoSms::Fin::Enviado;
            return s;
        }
        const auto codigo = codigo_envio_xml(cuerpo);
        if (codigo && *codigo == 0) {
            s.fin = ResultadoSms::Fin::Enviado;
            return s;
        }
        if (codigo) {
            s.numero = *codigo;
            return no_enviado(
                QStringLiteral("La pasarela de SMS ha rechazado el mensaje (código %1): no se ha enviado.").arg(*codigo));
        }
        return quiza(QStringLiteral("La pasarela de SMS ha dado una respuesta que no dice si ha enviado el mensaje: "
                                    "puede haberse enviado."));
    }
    if (r.peticion_ida) {
        switch (r.fin) {
        case Fin::Cancelada:
            return quiza(QStringLiteral("Envío cancelado cuando el mensaje ya había salido: la pasarela de SMS puede "
                                        "haberlo enviado ya."));
        case Fin::Vencida:
            return quiza(QStringLiteral("La pasarela de SMS no ha contestado en %1: puede haberse enviado.")
                             .arg(duracion_texto(r.limite)));
        case Fin::Fallida:
            return quiza(QStringLiteral("La pasarela de SMS ha dado una respuesta que no se puede leer: puede haberse "
                                        "enviado."));
        default:
            return quiza(QStringLiteral("Se ha cortado la conexión con la pasarela de SMS antes de que contestara: "
                                        "puede haberse enviado."));
        }
    }
    switch (r.fin) {
    case Fin::Cancelada:
        s.fin = ResultadoSms::Fin::Cancelado;
        s.descripcion = QStringLiteral("Envío cancelado: el mensaje no se ha enviado.");
        return s;
    case Fin::Vencida:
        return no_enviado(QStringLiteral("La pasarela de SMS no responde: no se ha podido conectar en %1. El mensaje "
                                         "no se ha enviado.")
                              .arg(duracion_texto(r.limite)));
    case Fin::Fallida:
        return no_enviado(QStringLiteral("La dirección de la pasarela de SMS no es válida: el mensaje no se ha enviado."));
    default:
        return no_enviado(QStringLiteral("No se puede conectar con la pasarela de SMS: el mensaje no se ha enviado."));
    }
}

std::optional<QString> consulta_saldo_sms(const QString& usuario, const QString& contrasena, bool xml,
                                          const std::function<bool()>& parar) {
    const QString b = base(xml);
    if (b.isEmpty()) return std::nullopt;
    const QByteArray r = obtiene_url(b + ruta_saldo_sms(xml, usuario, contrasena), parar);
    return xml ? saldo_xml(r) : saldo_texto(r);
}

QString solo_digitos(const QString& telefono) {
    QString s;
    for (const QChar c : telefono)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) s += c;
    return s;
}

QStringList telefonos_suscritos(BaseDatos& bd) {
    QStringList l;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Telefono 2] FROM Clientes WHERE Publicidad = 1"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString d = solo_digitos(rs->valor(0).toString());
        if (!d.isEmpty()) l << d;
    }
    return l;
}

QStringList plantillas_sms(BaseDatos& bd) {
    QStringList l;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT Texto FROM SMS ORDER BY Id"));
    for (; !rs->Eof(); rs->MoveNext()) l << rs->valor(0).toString();
    return l;
}

void guarda_plantilla_sms(BaseDatos& bd, const QString& texto) {
    bd.Execute(QStringLiteral("INSERT INTO SMS (Texto) VALUES (?)"), {texto});
}

bool borra_plantilla_sms(BaseDatos& bd, const QString& texto) {
    // Exact text: the table compares text without regard to case.
    return bd.Execute(QStringLiteral("DELETE FROM SMS WHERE Id = (SELECT Id FROM SMS WHERE "
                                     "CAST(Texto AS BLOB) = CAST(? AS BLOB) ORDER BY Id LIMIT 1)"),
                      {texto}) > 0;
}

}  // namespace tarnex

#include "admin/escritorio/PasarelaSms.h"

#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"
#include "core/data/Recordset.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <curl/curl.h>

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

size_t escribe(char* datos, size_t tam, size_t n, void* destino) {
    auto* b = static_cast<QByteArray*>(destino);
    if (b->size() + static_cast<qsizetype>(tam * n) > TopeRespuesta) return 0;
    b->append(datos, static_cast<qsizetype>(tam * n));
    return tam * n;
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

QByteArray obtiene_url(const QString& direccion) {
    CURL* c = curl_easy_init();
    if (!c) throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("No se puede iniciar la conexión"));
    QByteArray cuerpo;
    const QByteArray u = direccion.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, escribe);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &cuerpo);
    const CURLcode r = curl_easy_perform(c);
    long estado = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
    curl_easy_cleanup(c);
    // The address carries the account's password: it never goes into the message.
    if (r != CURLE_OK)
        throw ErrorTarnex(static_cast<long>(r), QString::fromUtf8(curl_easy_strerror(r)));
    if (estado < 200 || estado > 299)
        throw ErrorTarnex(estado, QStringLiteral("La pasarela de SMS respondió con el estado %1").arg(estado));
    return cuerpo;
}

bool envia_sms(const PeticionSms& p, bool xml) {
    const QString b = base(xml);
    if (b.isEmpty()) return false;
    const QByteArray r = obtiene_url(b + ruta_envio_sms(xml, p));
    if (!xml) return true;
    const auto codigo = codigo_envio_xml(r);
    if (codigo && *codigo == 0) return true;
    throw ErrorTarnex(codigo.value_or(-1),
                      codigo ? QStringLiteral("La pasarela de SMS rechazó el mensaje (código %1)").arg(*codigo)
                             : QStringLiteral("La pasarela de SMS dio una respuesta que no se entiende"));
}

std::optional<QString> consulta_saldo_sms(const QString& usuario, const QString& contrasena, bool xml) {
    const QString b = base(xml);
    if (b.isEmpty()) return std::nullopt;
    const QByteArray r = obtiene_url(b + ruta_saldo_sms(xml, usuario, contrasena));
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

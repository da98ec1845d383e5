#include "core/services/EnvioCorreo.h"

#include "core/base/Reloj.h"
#include "core/services/IniciaCurl.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>
#include <curl/curl.h>

namespace tarnex {

namespace {

QString& autoridades() {
    static QString f;
    return f;
}

// A header value in RFC 2047 form when it is not plain ASCII.
QByteArray cabecera(const QString& texto) {
    bool ascii = true;
    for (QChar c : texto)
        if (c.unicode() > 126 || c.unicode() < 32) ascii = false;
    if (ascii) return texto.toLatin1();
    return "=?UTF-8?B?" + texto.toUtf8().toBase64() + "?=";
}

// What the progress text may show: the conversation without the authentication exchange and
// without anything that holds the secret in any of its encodings.
class Conversacion {
public:
    Conversacion(const CuentaCorreo& c, const std::function<void(const QString&)>& salida)
        : salida_(salida) {
        if (!c.clave.isEmpty()) {
            secretos_ << c.clave.toUtf8() << c.clave.toUtf8().toBase64();
            const QByteArray plain = QByteArray(1, '\0') + c.usuario.toUtf8() + '\0' + c.clave.toUtf8();
            secretos_ << plain.toBase64();
        }
    }

    void linea(QByteArray texto, bool saliente) {
        while (texto.endsWith('\n') || texto.endsWith('\r')) texto.chop(1);
        if (texto.isEmpty()) return;
        if (saliente && texto.toUpper().startsWith("AUTH")) {
            en_auth_ = true;
            emite("AUTH ...");
            return;
        }
        if (en_auth_) {
            if (saliente || texto.startsWith("334")) return;
            en_auth_ = false;   // the server's verdict ends the exchange
        }
        for (const QByteArray& s : secretos_)
            if (texto.contains(s)) return;
        emite(QString::fromUtf8(texto));
    }

private:
    void emite(const QString& t) {
        if (salida_) salida_(t);
    }

    const std::function<void(const QString&)>& salida_;
    QList<QByteArray> secretos_;
    bool en_auth_ = false;
};

int depura(CURL*, curl_infotype tipo, char* datos, size_t tamano, void* propio) {
    auto* c = static_cast<Conversacion*>(propio);
    if (tipo != CURLINFO_HEADER_IN && tipo != CURLINFO_HEADER_OUT) return 0;
    const QByteArray bloque(datos, static_cast<qsizetype>(tamano));
    for (const QByteArray& l : bloque.split('\n')) c->linea(l, tipo == CURLINFO_HEADER_OUT);
    return 0;
}

struct Lista {
    curl_slist* l = nullptr;
    ~Lista() { curl_slist_free_all(l); }
    void agrega(const QByteArray& t) { l = curl_slist_append(l, t.constData()); }
};

}  // namespace

void fija_autoridades_correo(const QString& fichero_pem) { autoridades() = fichero_pem; }

ResultadoCorreo envia_correo(const CuentaCorreo& cuenta, const MensajeCorreo& mensaje,
                             const std::function<void(const QString&)>& estado) {
    ResultadoCorreo r;
    inicia_curl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.numero = CURLE_FAILED_INIT;
        r.descripcion = QStringLiteral("No se puede iniciar el envío de correo");
        return r;
    }
    Conversacion conversacion(cuenta, estado);
    char error[CURL_ERROR_SIZE] = {0};
    const int puerto = cuenta.puerto > 0 ? cuenta.puerto : (cuenta.ssl ? 465 : 587);
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(cuenta.ssl ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    cuenta.servidor.trimmed())
                               .arg(puerto)
                               .toUtf8();
    const QByteArray usuario = cuenta.usuario.toUtf8(), clave = cuenta.clave.toUtf8();
    const QByteArray remitente = "<" + mensaje.remitente.trimmed().toUtf8() + ">";
    const QByteArray ca = autoridades().toUtf8();

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 180L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (cuenta.autenticacion != 0 && !usuario.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, clave.constData());
        if (cuenta.autenticacion == 2) curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
        if (cuenta.autenticacion == 3) curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=PLAIN");
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, remitente.constData());
    Lista rcpt;
    for (const QString& d : mensaje.destinatarios + mensaje.copias + mensaje.copias_ocultas)
        if (!d.trimmed().isEmpty()) rcpt.agrega("<" + d.trimmed().toUtf8() + ">");
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt.l);

    Lista cabeceras;
    cabeceras.agrega("Date: " + QLocale::c()
                                    .toString(ahora().toUTC(),
                                              QStringLiteral("ddd, dd MMM yyyy HH:mm:ss +0000"))
                                    .toLatin1());
    cabeceras.agrega("From: " + remitente);
    cabeceras.agrega("To: " + ("<" + mensaje.destinatarios.join(QStringLiteral(">, <")) + ">").toUtf8());
    if (!mensaje.copias.isEmpty())
        cabeceras.agrega("Cc: " + ("<" + mensaje.copias.join(QStringLiteral(">, <")) + ">").toUtf8());
    cabeceras.agrega("Subject: " + cabecera(mensaje.asunto));
    const QByteArray dominio = mensaje.remitente.section(QLatin1Char('@'), 1).toUtf8();
    cabeceras.agrega("Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" +
                     (dominio.isEmpty() ? QByteArray("localhost") : dominio) + ">");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabeceras.l);

    curl_mime* mime = curl_mime_init(curl);
    curl_mimepart* cuerpo = curl_mime_addpart(mime);
    const QByteArray html = mensaje.html.toUtf8();
    curl_mime_data(cuerpo, html.constData(), static_cast<size_t>(html.size()));
    curl_mime_type(cuerpo, "text/html; charset=UTF-8");
    curl_mime_encoder(cuerpo, "quoted-printable");
    for (const QString& a : mensaje.adjuntos) {
        if (a.trimmed().isEmpty()) continue;
        curl_mimepart* parte = curl_mime_addpart(mime);
        const QByteArray ruta = QFileInfo(a).absoluteFilePath().toUtf8();
        curl_mime_filedata(parte, ruta.constData());
        curl_mime_encoder(parte, "base64");
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);

    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, depura);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &conversacion);

    const CURLcode c = curl_easy_perform(curl);
    r.enviado = c == CURLE_OK;
    if (!r.enviado) {
        r.numero = static_cast<long>(c);
        r.descripcion = QString::fromUtf8(error[0] ? error : curl_easy_strerror(c));
        // The description of a refused login may quote what was sent; keep it out.
        if (!cuenta.clave.isEmpty() &&
            (r.descripcion.contains(cuenta.clave) ||
             r.descripcion.contains(QString::fromLatin1(clave.toBase64()))))
            r.descripcion = QString::fromUtf8(curl_easy_strerror(c));
    }
    curl_mime_free(mime);
    curl_easy_cleanup(curl);
    return r;
}

}  // namespace tarnex

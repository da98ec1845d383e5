#include "core/services/EnvioCorreo.h"

#include "core/base/Reloj.h"
#include "core/services/IniciaCurl.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>
#include <atomic>
#include <curl/curl.h>

namespace tarnex {

namespace {

QString& autoridades() {
    static QString f;
    return f;
}

std::atomic<int> g_espera{30};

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
            comando_ = QStringLiteral("AUTH");
            respuesta_.clear();
            emite("AUTH ...");
            return;
        }
        if (en_auth_) {
            if (saliente || texto.startsWith("334")) return;
            en_auth_ = false;   // the server's verdict ends the exchange
        }
        for (const QByteArray& s : secretos_)
            if (texto.contains(s)) return;
        const QString t = QString::fromUtf8(texto);
        // The farewell after a failure says nothing of it: the step that failed stays the one told.
        if (saliente && t.startsWith(QLatin1String("QUIT"), Qt::CaseInsensitive)) despedida_ = true;
        if (!despedida_) {
            if (saliente) {
                comando_ = t;
                respuesta_.clear();
            } else {
                respuesta_ = t;   // of a reply of several lines, the last one says how it ended
            }
        }
        emite(t);
    }

    // The last command sent ("AUTH" for the login) and the server's reply to it so far.
    const QString& comando() const { return comando_; }
    const QString& respuesta() const { return respuesta_; }

private:
    void emite(const QString& t) {
        if (salida_) salida_(t);
    }

    const std::function<void(const QString&)>& salida_;
    QList<QByteArray> secretos_;
    bool en_auth_ = false;
    bool despedida_ = false;
    QString comando_, respuesta_;
};

// The address of a "MAIL FROM:<...>" or "RCPT TO:<...>" command.
QString direccion_de(const QString& comando) {
    const qsizetype a = comando.indexOf(QLatin1Char('<')), b = comando.lastIndexOf(QLatin1Char('>'));
    return a >= 0 && b > a ? comando.mid(a + 1, b - a - 1) : QString();
}

// A failure in the program's words, from libcurl's code and the step of the conversation where
// it happened.
QString explica(CURLcode c, const Conversacion& conv, const CuentaCorreo& cuenta, int puerto) {
    const QString comando = conv.comando().toUpper();
    const QString servidor = cuenta.servidor.trimmed();
    switch (c) {
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("El nombre del servidor de correo \"%1\" no es válido.").arg(servidor);
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("No se encuentra el servidor de correo \"%1\".").arg(servidor);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("No se puede conectar con el servidor de correo \"%1\" en el puerto %2.")
            .arg(servidor)
            .arg(puerto);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("El servidor de correo \"%1\" no responde.").arg(servidor);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("El servidor de correo ha rechazado el usuario o la contraseña de la cuenta.");
    case CURLE_AUTH_ERROR:
        return QStringLiteral("El servidor de correo no admite el tipo de autenticación elegido.");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("El servidor de correo no admite la conexión segura (STARTTLS). Marque la conexión "
                              "segura SSL/TLS si el servidor la usa desde el principio.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("No se puede comprobar el certificado del servidor de correo: la conexión no es segura.");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("No se ha podido establecer la conexión segura con el servidor de correo.");
    case CURLE_READ_ERROR:
        return QStringLiteral("No se puede leer un archivo adjunto.");
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Envío cancelado: el mensaje no se ha enviado.");
    case CURLE_SEND_ERROR:
        if (comando.startsWith(QLatin1String("RCPT")))
            return QStringLiteral("El servidor de correo ha rechazado el destinatario %1.").arg(direccion_de(conv.comando()));
        if (comando.startsWith(QLatin1String("MAIL")))
            return QStringLiteral("El servidor de correo ha rechazado el remitente %1.").arg(direccion_de(conv.comando()));
        if (comando.startsWith(QLatin1String("DATA")))
            return QStringLiteral("El servidor de correo no ha aceptado el mensaje.");
        return QStringLiteral("Se ha cortado la conexión con el servidor de correo.");
    case CURLE_WEIRD_SERVER_REPLY:
        if (comando.startsWith(QLatin1String("DATA")))
            return QStringLiteral("El servidor de correo no ha aceptado el mensaje.");
        return QStringLiteral("El servidor de correo ha dado una respuesta que no se esperaba.");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
        return QStringLiteral("El servidor de correo ha cerrado la conexión.");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("No hay memoria suficiente para enviar el mensaje.");
    default:
        return QStringLiteral("No se ha podido enviar el mensaje (error %1 del envío de correo).").arg(int(c));
    }
}

// Asked by libcurl while it waits and transfers: the user's stop ends the send.
int avance_curl(void* propio, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* parar = static_cast<const std::function<bool()>*>(propio);
    return *parar && (*parar)() ? 1 : 0;
}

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

void fija_espera_correo(int segundos) { g_espera = segundos > 0 ? segundos : 30; }

QString ResultadoCorreo::explicacion() const {
    if (respuesta.isEmpty()) return descripcion;
    return descripcion + QStringLiteral("\n\nRespuesta del servidor: ") + respuesta;
}

ResultadoCorreo envia_correo(const CuentaCorreo& cuenta, const MensajeCorreo& mensaje,
                             const std::function<void(const QString&)>& estado,
                             const std::function<bool()>& parar) {
    ResultadoCorreo r;
    if (cuenta.servidor.trimmed().isEmpty()) {
        r.numero = CURLE_URL_MALFORMAT;
        r.descripcion = QStringLiteral("Falta el servidor de correo.");
        return r;
    }
    // An attachment that cannot be read is told by its name before anything goes out.
    for (const QString& a : mensaje.adjuntos) {
        if (a.trimmed().isEmpty()) continue;
        const QFileInfo f(a);
        if (!f.isFile() || !f.isReadable()) {
            r.numero = CURLE_READ_ERROR;
            r.descripcion = QStringLiteral("No se puede leer el archivo adjunto %1.").arg(QDir::toNativeSeparators(a));
            return r;
        }
    }
    inicia_curl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.numero = CURLE_FAILED_INIT;
        r.descripcion = QStringLiteral("No se puede iniciar el envío de correo");
        return r;
    }
    Conversacion conversacion(cuenta, estado);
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
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    // Every wait has its end: to connect and be greeted, for each reply, and while nothing moves
    // (a server that takes the message and never confirms it). The whole send is bounded too,
    // loosely, as a big attachment on a slow line takes its time.
    const long espera = g_espera;
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, espera);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 2 * espera);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 2 * espera);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 40 * espera);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, avance_curl);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &parar);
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
        r.cancelado = c == CURLE_ABORTED_BY_CALLBACK;
        r.descripcion = explica(c, conversacion, cuenta, puerto);
        // The server's reply to the step that failed, already cleared of anything secret.
        if (!r.cancelado && c != CURLE_OPERATION_TIMEDOUT) r.respuesta = conversacion.respuesta();
    }
    curl_mime_free(mime);
    curl_easy_cleanup(curl);
    return r;
}

}  // namespace tarnex

#include "core/services/EnvioCorreo.h"

#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/services/IniciaCurl.h"
#include "core/services/PeticionHttp.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>
#include <curl/curl.h>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#include <unistd.h>
#endif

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

// The address of a "MAIL FROM:<...>" or "RCPT TO:<...>" command.
QString direccion_de(const QString& comando) {
    const qsizetype a = comando.indexOf(QLatin1Char('<')), b = comando.lastIndexOf(QLatin1Char('>'));
    return a >= 0 && b > a ? comando.mid(a + 1, b - a - 1) : QString();
}

// The step of the conversation whose answer the send waits for.
// The greeting's wait covers the connection and, with implicit TLS, its handshake.
enum class Paso { Saludo, Orden, Datos, Bloque, FinDatos };

// What the progress text may show: the conversation without the authentication exchange and
// without anything that holds the secret in any of its encodings. It also follows the steps, for
// the bound of each wait and for what the end of the send means: which recipients the server
// refused, whether the message's end went and whether the server confirmed it.
class Conversacion {
public:
    Conversacion(const CuentaCorreo& c, const std::function<void(const QString&)>& salida)
        : salida_(salida) {
        if (!c.clave.isEmpty()) {
            secretos_ << c.clave.toUtf8() << c.clave.toUtf8().toBase64();
            const QByteArray plain = QByteArray(1, '\0') + c.usuario.toUtf8() + '\0' + c.clave.toUtf8();
            secretos_ << plain.toBase64();
        }
        desde_.start();
    }

    void linea(QByteArray texto, bool saliente) {
        while (texto.endsWith('\n') || texto.endsWith('\r')) texto.chop(1);
        if (texto.isEmpty()) return;
        sigue(texto, saliente);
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

    // The message's data going out (`total`: its size, every part being in base64): every block
    // that goes is a sign of life, and once the whole of it has gone its end follows, and the wait
    // is for the server's confirmation.
    void subida(curl_off_t total, curl_off_t hecho) {
        if (paso_ != Paso::Bloque || detenida_) return;
        if (total > 0) total_ = total;
        if (hecho != subido_) {
            subido_ = hecho;
            desde_.restart();
        }
        if (total > 0 && hecho >= total) {
            paso_ = Paso::FinDatos;
            desde_.restart();
        }
    }
    // The send is being ended: the steps stay as they were (the farewell that libcurl may still
    // try is no step of the send).
    void detiene() { detenida_ = true; }
    // What libcurl counts as gone once the send has ended: every byte of the data may have gone
    // after the last progress call, and then its end may have gone too.
    void subido_al_final(curl_off_t hecho) {
        if (paso_ == Paso::Bloque && total_ > 0 && hecho >= total_) paso_ = Paso::FinDatos;
    }

    // True once the current wait has lasted longer than its step allows.
    bool vencida(const EsperasCorreo& e) const { return desde_.elapsed() > 1000LL * limite(e); }
    int limite(const EsperasCorreo& e) const {
        switch (paso_) {
            case Paso::Saludo: return e.saludo;
            case Paso::Orden: return e.orden;
            case Paso::Datos: return e.datos;
            case Paso::Bloque: return e.bloque;
            case Paso::FinDatos: return e.fin;
        }
        return e.orden;
    }
    Paso paso() const { return paso_; }
    // The command whose reply is awaited ("MAIL FROM", "RCPT TO", "AUTH" ...).
    const QString& orden() const { return orden_; }
    // The message's end went and the server has not answered it.
    bool fin_sin_respuesta() const { return paso_ == Paso::FinDatos && !confirmado_ && !rechazado_; }
    // The server's reply to the message's end said yes, or no (then `respuesta_fin`, its words).
    bool confirmado() const { return confirmado_; }
    bool rechazado() const { return rechazado_; }
    const QString& respuesta_fin() const { return respuesta_fin_; }
    // The connection dropped while the message's data was going, before all of it had gone.
    bool cortada_en_datos() const { return paso_ == Paso::Bloque; }
    // The server said it was closing (421) before the message's data: its words.
    const QString& cierre() const { return cierre_; }
    const QStringList& rechazados() const { return rechazados_; }
    const QString& respuesta_rechazo() const { return respuesta_rechazo_; }

    // The last command sent ("AUTH" for the login) and the server's reply to it so far.
    const QString& comando() const { return comando_; }
    const QString& respuesta() const { return respuesta_; }

private:
    void emite(const QString& t) {
        if (salida_) salida_(t);
    }

    // Follows the steps: what goes out starts the wait for its reply, what comes in is a sign of
    // life, and a reply's last line says how the step ended.
    void sigue(const QByteArray& texto, bool saliente) {
        if (detenida_) return;
        desde_.restart();
        if (saliente) {
            if (en_auth_) return;   // the login's own lines stay under "AUTH"
            // Once the message's data has gone the send awaits its confirmation alone: what libcurl
            // still sends (its farewell on a connection that died) starts no step of its own.
            if (paso_ == Paso::Bloque || paso_ == Paso::FinDatos) return;
            const QByteArray verbo = texto.left(texto.indexOf(' ') < 0 ? texto.size() : texto.indexOf(' ')).toUpper();
            if (verbo == "MAIL") orden_ = QStringLiteral("MAIL FROM");
            else if (verbo == "RCPT") orden_ = QStringLiteral("RCPT TO");
            else orden_ = QString::fromLatin1(verbo.left(16));
            if (verbo == "RCPT") destinatario_ = direccion_de(QString::fromUtf8(texto));
            paso_ = verbo == "DATA" ? Paso::Datos : Paso::Orden;
            return;
        }
        const bool ultima = texto.size() >= 3 && (texto.size() == 3 || texto[3] == ' ');
        if (!ultima) return;
        const char clase = texto[0];
        if (paso_ == Paso::Datos && texto.startsWith("354")) {
            paso_ = Paso::Bloque;
        } else if (paso_ == Paso::Bloque || paso_ == Paso::FinDatos) {
            // The answer to the message's end (it can come before the last block was counted).
            // Only the first one says what became of the message: what follows answers the
            // farewell ("221 Bye" after a refusal is no confirmation).
            paso_ = Paso::FinDatos;
            if (fin_respondido_) return;
            fin_respondido_ = true;
            if (clase == '2') {
                confirmado_ = true;
            } else if (clase == '4' || clase == '5') {
                rechazado_ = true;
                respuesta_fin_ = QString::fromUtf8(texto);
            }
        } else if (texto.startsWith("421")) {
            // The server is closing the connection, whatever the command: nobody was refused.
            if (cierre_.isEmpty()) cierre_ = QString::fromUtf8(texto);
        } else if (paso_ == Paso::Orden && orden_ == QLatin1String("RCPT TO") && clase != '2') {
            rechazados_ << destinatario_;
            if (respuesta_rechazo_.isEmpty()) respuesta_rechazo_ = QString::fromUtf8(texto);
        }
    }
    const std::function<void(const QString&)>& salida_;
    QList<QByteArray> secretos_;
    bool en_auth_ = false;
    bool despedida_ = false;
    QString comando_, respuesta_;
    Paso paso_ = Paso::Saludo;
    QString orden_, destinatario_;
    QElapsedTimer desde_;   // since the last sign of life of the step
    curl_off_t subido_ = 0, total_ = 0;
    bool confirmado_ = false, rechazado_ = false, detenida_ = false, fin_respondido_ = false;
    QString respuesta_fin_, cierre_;
    QStringList rechazados_;
    QString respuesta_rechazo_;
};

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
        // 530: the server takes mail only from an account that has logged in (RFC 4954).
        if (conv.respuesta().startsWith(QLatin1String("530")))
            return QStringLiteral("El servidor de correo exige autenticación: marque el tipo de autenticación de la "
                                  "cuenta y escriba su usuario y contraseña.");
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

// What the user can do about a message that may have gone: look before sending it again.
QString comprueba_llegada(const MensajeCorreo& m) {
    const QString propia = m.remitente.trimmed();
    bool copia = false;
    for (const QString& d : m.copias + m.copias_ocultas)
        if (!propia.isEmpty() && d.trimmed().compare(propia, Qt::CaseInsensitive) == 0) copia = true;
    return copia ? QStringLiteral("Antes de enviarlo otra vez, compruebe si ha llegado: mire si ha recibido la "
                                  "copia enviada a su dirección o pregunte al destinatario.")
                 : QStringLiteral("Antes de enviarlo otra vez, compruebe si ha llegado: mire la carpeta de enviados "
                                  "de su cuenta de correo o pregunte al destinatario.");
}

// The wait that ran out, in the program's words.
QString espera_vencida(const Conversacion& conv, const EsperasCorreo& e, const QString& servidor) {
    const QString t = duracion_texto(conv.limite(e));
    QString que;
    switch (conv.paso()) {
        case Paso::Saludo: que = QStringLiteral("no ha enviado su saludo en %1").arg(t); break;
        case Paso::Orden:
        case Paso::Datos: que = QStringLiteral("no ha contestado a la orden %1 en %2").arg(conv.orden(), t); break;
        case Paso::Bloque: que = QStringLiteral("no ha recogido los datos del mensaje en %1").arg(t); break;
        case Paso::FinDatos: break;   // told as a message that may have gone, by envia_correo
    }
    return QStringLiteral("El servidor de correo \"%1\" no responde: %2. El mensaje no se ha enviado.").arg(servidor, que);
}

QString lista_direcciones(const QStringList& d) {
    return d.size() == 1 ? QStringLiteral("el destinatario %1").arg(d.front())
                         : QStringLiteral("los destinatarios %1").arg(d.join(QStringLiteral(", ")));
}

// What the send's callback looks at: the user's stop and the bound of the current wait.
struct Control {
    Conversacion* conversacion = nullptr;
    const std::function<bool()>* parar = nullptr;
    EsperasCorreo esperas;
    enum class Motivo { Ninguno, Cancelado, Vencido } motivo = Motivo::Ninguno;
    QList<curl_socket_t> conexiones;   // the sockets libcurl has open for the send
};

int abre_socket(void* propio, curl_socket_t s, curlsocktype) {
    static_cast<Control*>(propio)->conexiones << s;
    return CURL_SOCKOPT_OK;
}

int cierra_socket(void* propio, curl_socket_t s) {
    static_cast<Control*>(propio)->conexiones.removeAll(s);
#ifdef Q_OS_WIN
    return ::closesocket(s);
#else
    return ::close(s);
#endif
}

// Ends the connection under libcurl's feet: a farewell after a stop would wait for a server that
// is busy with the message, and nothing more may reach it.
void corta(const Control& c) {
    for (const curl_socket_t s : c.conexiones)
#ifdef Q_OS_WIN
        ::shutdown(s, SD_BOTH);
#else
        ::shutdown(s, SHUT_RDWR);
#endif
}

// Asked by libcurl in every wait, at least once a second, and while the data goes: the user's stop
// and a wait longer than its step allows end the send.
int avance_curl(void* propio, curl_off_t, curl_off_t, curl_off_t subida_total, curl_off_t subido) {
    auto* c = static_cast<Control*>(propio);
    Conversacion& conv = *c->conversacion;
    conv.subida(subida_total, subido);
    if (c->motivo == Control::Motivo::Ninguno) {
        if (*c->parar && (*c->parar)()) c->motivo = Control::Motivo::Cancelado;
        else if (conv.vencida(c->esperas)) c->motivo = Control::Motivo::Vencido;
    }
    if (c->motivo == Control::Motivo::Ninguno) return 0;
    conv.detiene();
    corta(*c);
    return 1;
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

EsperasCorreo esperas_correo() {
    EsperasCorreo e;
    lee_espera(QStringLiteral("EsperaCorreoSaludo"), e.saludo);
    lee_espera(QStringLiteral("EsperaCorreoOrden"), e.orden);
    lee_espera(QStringLiteral("EsperaCorreoDatos"), e.datos);
    lee_espera(QStringLiteral("EsperaCorreoBloque"), e.bloque);
    lee_espera(QStringLiteral("EsperaCorreoFin"), e.fin);
    return e;
}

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
    // Every wait is bounded by its own step, here (avance_curl); libcurl's bounds would end a slow
    // but working server's connection (its connect limit covers greeting, EHLO, STARTTLS and the
    // login together) or the wait for the message's confirmation, so they are set out of the way.
    Control control;
    control.conversacion = &conversacion;
    control.parar = &parar;
    control.esperas = esperas_correo();
    constexpr long UnDia = 24L * 3600L;
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, UnDia);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, UnDia);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, avance_curl);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &control);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, abre_socket);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &control);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, cierra_socket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &control);
    // The connection ends with the send: a connection kept would say its farewell at clean-up,
    // where no stop and no bound reach it.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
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
    // A refused recipient does not keep the message from the others; each one refused is told.
#if LIBCURL_VERSION_NUM >= 0x080200
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT_ALLOWFAILS, 1L);
#else
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L);
#endif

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
    // Base64 for the body too: its size is then known beforehand, so the send can tell when the
    // whole message has gone and only its confirmation is awaited.
    curl_mime_encoder(cuerpo, "base64");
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

    // The multi interface hands control back every tenth of a second while a reply is awaited,
    // so the stop and the bounds are looked at all along; where libcurl itself waits (for the
    // message's confirmation) it asks avance_curl once a second.
    CURLcode c = CURLE_FAILED_INIT;
    CURLM* multi = curl_multi_init();
    if (multi && curl_multi_add_handle(multi, curl) == CURLM_OK) {
        int vivas = 1;
        while (vivas > 0) {
            if (curl_multi_perform(multi, &vivas) != CURLM_OK) break;
            if (vivas > 0 && curl_multi_poll(multi, nullptr, 0, 100, nullptr) != CURLM_OK) break;
        }
        int quedan = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &quedan))
            if (m->msg == CURLMSG_DONE && m->easy_handle == curl) c = m->data.result;
        curl_multi_remove_handle(multi, curl);
    }
    if (multi) curl_multi_cleanup(multi);
    curl_off_t subido = 0;
    if (curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &subido) == CURLE_OK) conversacion.subido_al_final(subido);

    const QString servidor = cuenta.servidor.trimmed();
    r.rechazados = conversacion.rechazados();
    using Motivo = Control::Motivo;
    if (conversacion.rechazado()) {
        // Refused once its data had gone (a spam, virus, size or quota check): not sent, in the
        // server's own words, whatever libcurl made of the end.
        r.numero = conversacion.respuesta_fin().left(3).toLong();
        r.descripcion = QStringLiteral("El servidor de correo ha rechazado el mensaje: no se ha enviado.");
        r.respuesta = conversacion.respuesta_fin();
    } else if (c == CURLE_OK || conversacion.confirmado()) {
        // Confirmed is sent, whatever came after (a stop during the farewell).
        r.enviado = true;
        if (!r.rechazados.isEmpty()) {
            r.descripcion = QStringLiteral("El mensaje se ha enviado, pero el servidor de correo ha rechazado %1: %2")
                                .arg(lista_direcciones(r.rechazados),
                                     r.rechazados.size() == 1 ? QStringLiteral("a esa dirección no le llegará.")
                                                              : QStringLiteral("a esas direcciones no les llegará."));
            r.respuesta = conversacion.respuesta_rechazo();
        }
    } else if (conversacion.fin_sin_respuesta()) {
        // The message's end went: the server may have taken it, and only looking can tell.
        r.quiza_enviado = true;
        r.cancelado = control.motivo == Motivo::Cancelado;
        r.numero = control.motivo == Motivo::Cancelado ? CURLE_ABORTED_BY_CALLBACK
                   : control.motivo == Motivo::Vencido ? CURLE_OPERATION_TIMEDOUT
                                                       : static_cast<long>(c);
        QString que;
        if (control.motivo == Motivo::Cancelado)
            que = QStringLiteral("Envío cancelado cuando el mensaje ya había salido: el servidor de correo puede "
                                 "haberlo entregado ya.");
        else if (control.motivo == Motivo::Vencido)
            que = QStringLiteral("El servidor de correo \"%1\" no ha confirmado el mensaje en %2: puede haberse "
                                 "enviado.")
                      .arg(servidor, duracion_texto(control.esperas.fin));
        else
            que = QStringLiteral("Se ha cortado la conexión con el servidor de correo antes de que confirmara el "
                                 "mensaje: puede haberse enviado.");
        r.descripcion = que + QStringLiteral("\n\n") + comprueba_llegada(mensaje);
    } else if (control.motivo == Motivo::Cancelado) {
        r.cancelado = true;
        r.numero = CURLE_ABORTED_BY_CALLBACK;
        r.descripcion = QStringLiteral("Envío cancelado: el mensaje no se ha enviado.");
    } else if (control.motivo == Motivo::Vencido) {
        r.numero = CURLE_OPERATION_TIMEDOUT;
        r.descripcion = espera_vencida(conversacion, control.esperas, servidor);
    } else if (!conversacion.cierre().isEmpty()) {
        r.numero = 421;
        r.descripcion = QStringLiteral("El servidor de correo no atiende ahora y ha cerrado la conexión: el mensaje no "
                                       "se ha enviado. Inténtelo más tarde.");
        r.respuesta = conversacion.cierre();
    } else if (conversacion.cortada_en_datos()) {
        r.numero = static_cast<long>(c);
        r.descripcion = QStringLiteral("Se ha cortado la conexión con el servidor de correo mientras salía el mensaje: "
                                       "no se ha enviado.");
    } else {
        r.numero = static_cast<long>(c);
        if (!r.rechazados.isEmpty() && c == CURLE_SEND_ERROR &&
            conversacion.comando().startsWith(QLatin1String("RCPT"), Qt::CaseInsensitive)) {
            r.descripcion = QStringLiteral("El servidor de correo ha rechazado %1.").arg(lista_direcciones(r.rechazados));
            r.respuesta = conversacion.respuesta_rechazo();
        } else {
            r.descripcion = explica(c, conversacion, cuenta, puerto);
            // The server's reply to the step that failed, already cleared of anything secret.
            if (c != CURLE_OPERATION_TIMEDOUT) r.respuesta = conversacion.respuesta();
        }
    }
    curl_mime_free(mime);
    curl_easy_cleanup(curl);
    return r;
}

}  // namespace tarnex

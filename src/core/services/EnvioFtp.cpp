#include "core/services/EnvioFtp.h"

#include "core/services/IniciaCurl.h"

#include <QByteArray>
#include <QFile>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>

namespace tarnex {

namespace {

QString& autoridades() {
    static QString f;
    return f;
}

struct Transferencia {
    const std::function<void(int, const QString&)>* aviso = nullptr;
    const std::function<bool()>* parar = nullptr;
    QFile* fichero = nullptr;
    bool conectando = false, conectado = false;
    QString respuesta;   // the server's last reply line
    // The data's end: the server's reply once the file's transfer ended ("226", or its refusal).
    bool transfiriendo = false;
    QString fin_transferencia;
    // The upload's command went: from then on the server may hold part of the file under its
    // provisional name.
    bool stor_ido = false;
    // The rename to the file's own name went, and whether the server answered it.
    bool renombre_ido = false, renombre_respondido = false;

    void avisa(int estado, const QString& texto = {}) const {
        if (*aviso) (*aviso)(estado, texto);
    }
};

// The first socket of the session is the control connection: its name was resolved by then.
int al_abrir(void* propio, curl_socket_t, curlsocktype) {
    auto* t = static_cast<Transferencia*>(propio);
    if (!t->conectando) {
        t->conectando = true;
        t->avisa(FtpResuelto);
        t->avisa(FtpConectando);
    }
    return CURL_SOCKOPT_OK;
}

int depura(CURL*, curl_infotype tipo, char* datos, size_t tamano, void* propio) {
    auto* t = static_cast<Transferencia*>(propio);
    if (tipo == CURLINFO_HEADER_OUT) {
        // What goes out holds the login: only the rename is looked at, never shown.
        const QByteArray orden = QByteArray(datos, static_cast<qsizetype>(tamano)).toUpper();
        if (orden.startsWith("STOR")) t->stor_ido = true;
        if (orden.startsWith("RNTO")) t->renombre_ido = true;
        return 0;
    }
    if (tipo != CURLINFO_HEADER_IN) return 0;
    if (!t->conectado) {
        t->conectado = true;   // the server's greeting
        t->avisa(FtpConectado);
    }
    for (const QByteArray& l : QByteArray(datos, static_cast<qsizetype>(tamano)).split('\n')) {
        const QString linea = QString::fromUtf8(l).trimmed();
        if (linea.isEmpty()) continue;
        t->respuesta = linea;
        // Of a reply of several lines, the last one ("226 ..." after "226-...") says how it ended.
        if (linea.size() < 3 || (linea.size() > 3 && linea[3] != QLatin1Char(' '))) continue;
        if (t->renombre_ido) {
            t->renombre_respondido = true;
        } else if (linea.startsWith(QLatin1String("150")) || linea.startsWith(QLatin1String("125"))) {
            t->transfiriendo = true;
        } else if (t->transfiriendo && t->fin_transferencia.isEmpty()) {
            t->fin_transferencia = linea;
        }
    }
    return 0;
}

size_t lee(char* destino, size_t tamano, size_t n, void* propio) {
    auto* t = static_cast<Transferencia*>(propio);
    const qint64 leidos = t->fichero->read(destino, static_cast<qint64>(tamano * n));
    return leidos < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(leidos);
}

// Asked by libcurl at least once a second in every wait: the caller's stop ends the transfer.
int avance(void* propio, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transferencia*>(propio);
    return *t->parar && (*t->parar)() ? 1 : 0;
}

// Only a host with an optional port: a user, a path or a query typed into the box would change
// what is sent where.
bool servidor_valido(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c.isSpace() || QStringLiteral("@/\\?#").contains(c)) return false;
    const QUrl u(QStringLiteral("ftp://") + s);
    return u.isValid() && !u.host().isEmpty();
}

// The reason in the program's words, with the server's own reply where it gave one.
QString motivo(CURLcode c, const QString& respuesta) {
    QString t;
    switch (c) {
    case CURLE_COULDNT_RESOLVE_HOST: t = QStringLiteral("No se encuentra el servidor"); break;
    case CURLE_COULDNT_CONNECT: t = QStringLiteral("El servidor no acepta la conexión"); break;
    case CURLE_OPERATION_TIMEDOUT: t = QStringLiteral("El servidor no responde"); break;
    case CURLE_USE_SSL_FAILED: t = QStringLiteral("El servidor no admite conexiones cifradas"); break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: t = QStringLiteral("El certificado del servidor no es válido"); break;
    case CURLE_SSL_CONNECT_ERROR: t = QStringLiteral("No se puede establecer la conexión cifrada"); break;
    case CURLE_LOGIN_DENIED: t = QStringLiteral("Usuario o clave incorrectos"); break;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED: t = QStringLiteral("El servidor no admite el fichero"); break;
    case CURLE_READ_ERROR: t = QStringLiteral("No se puede leer el fichero"); break;
    default: t = QStringLiteral("Fallo en la transferencia (%1)").arg(static_cast<int>(c)); break;
    }
    return respuesta.isEmpty() ? t : t + QStringLiteral(" (") + respuesta + QLatin1Char(')');
}

// The replies to the commands a clean-up sends, each by the command it answers.
struct Limpieza {
    QByteArray ultima_orden;
    QString respuesta_dele, respuesta_size;
};

int depura_limpieza(CURL*, curl_infotype tipo, char* datos, size_t tamano, void* propio) {
    auto* l = static_cast<Limpieza*>(propio);
    const QByteArray texto(datos, static_cast<qsizetype>(tamano));
    if (tipo == CURLINFO_HEADER_OUT) {
        l->ultima_orden = texto.left(4).toUpper();
        return 0;
    }
    if (tipo != CURLINFO_HEADER_IN) return 0;
    for (const QByteArray& linea : texto.split('\n')) {
        const QString r = QString::fromUtf8(linea).trimmed();
        if (r.size() < 3 || (r.size() > 3 && r[3] != QLatin1Char(' '))) continue;
        if (l->ultima_orden == "DELE")
            l->respuesta_dele = r;
        else if (l->ultima_orden == "SIZE")
            l->respuesta_size = r;
    }
    return 0;
}

// What every connection to the server shares: its address, FTP alone, encrypted unless the
// destination allows a plain one, the server's certificate checked, the login, and a bounded
// connection (libcurl keeps its own copies of the texts).
void conecta(CURL* curl, const QByteArray& url, const DestinoFtp& destino) {
    const QByteArray usuario = destino.usuario.toUtf8(), clave = destino.clave.toUtf8();
    const QByteArray ca = autoridades().toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     static_cast<long>(destino.permite_sin_cifrar ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    if (!usuario.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, clave.constData());
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
}

// Deletes the provisional file an upload that did not end left on the server, on a connection of
// its own (the upload's may be gone), as securely as the upload went and bounded in time. True when
// the server no longer holds it: deleted, or answered that no such file is there.
bool borra_provisional(const DestinoFtp& destino, const QString& servidor,
                       const QString& provisional) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    Limpieza l;
    struct Ordenes {
        curl_slist* l = nullptr;
        ~Ordenes() { curl_slist_free_all(l); }
    } ordenes;
    // Each may fail without ending the rest: a refused delete is told by the size that follows.
    ordenes.l = curl_slist_append(ordenes.l, "*TYPE I");
    ordenes.l = curl_slist_append(ordenes.l, ("*DELE " + provisional).toUtf8().constData());
    ordenes.l = curl_slist_append(ordenes.l, ("*SIZE " + provisional).toUtf8().constData());
    const QByteArray url = "ftp://" + servidor.toUtf8() + "/";
    conecta(curl, url, destino);
    curl_easy_setopt(curl, CURLOPT_FTP_RESPONSE_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_QUOTE, ordenes.l);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, depura_limpieza);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &l);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return l.respuesta_dele.startsWith(QLatin1Char('2')) ||
           l.respuesta_size.startsWith(QLatin1String("550"));
}

}  // namespace

void fija_autoridades_ftp(const QString& fichero_pem) { autoridades() = fichero_pem; }

ResultadoFtp sube_fichero_ftp(const DestinoFtp& destino, const QString& fichero, const QString& nombre,
                              const std::function<void(int, const QString&)>& aviso,
                              const std::function<bool()>& parar) {
    ResultadoFtp r;
    Transferencia t;
    t.aviso = &aviso;
    t.parar = &parar;
    auto falla = [&](long numero, const QString& descripcion) {
        r.numero = numero;
        r.descripcion = descripcion;
        t.avisa(FtpError, descripcion);
        return r;
    };
    const QString servidor = destino.servidor.trimmed();
    if (!servidor_valido(servidor)) return falla(CURLE_URL_MALFORMAT, QStringLiteral("Servidor FTP no válido"));
    if (nombre.isEmpty() || nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) ||
        nombre.contains(QLatin1Char('\r')) || nombre.contains(QLatin1Char('\n')) || nombre == QLatin1String("..") ||
        nombre == QLatin1String("."))
        return falla(CURLE_URL_MALFORMAT, QStringLiteral("Nombre de fichero no válido"));
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return falla(CURLE_READ_ERROR, QStringLiteral("No se puede leer el fichero ") + fichero);
    t.fichero = &f;

    inicia_curl();
    CURL* curl = curl_easy_init();
    if (!curl) return falla(CURLE_FAILED_INIT, QStringLiteral("No se puede iniciar la transferencia"));
    // The file goes under a name of its own and takes its real name only once the server has it
    // whole: a stop, a drop or a refusal halfway leaves nothing under the name the peer takes.
    const QString provisional =
        nombre + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".subiendo");
    const QByteArray url = "ftp://" + servidor.toUtf8() + "/" + QUrl::toPercentEncoding(provisional);
    struct Ordenes {
        curl_slist* l = nullptr;
        ~Ordenes() { curl_slist_free_all(l); }
    } renombra;
    renombra.l = curl_slist_append(renombra.l, ("RNFR " + provisional).toUtf8().constData());
    renombra.l = curl_slist_append(renombra.l, ("RNTO " + nombre).toUtf8().constData());

    conecta(curl, url, destino);
    curl_easy_setopt(curl, CURLOPT_FTP_RESPONSE_TIMEOUT, 60L);
    // A stalled transfer ends instead of holding the window for ever.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, renombra.l);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(f.size()));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, lee);
    curl_easy_setopt(curl, CURLOPT_READDATA, &t);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, al_abrir);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, avance);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, depura);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &t);

    t.avisa(FtpResolviendo);
    const CURLcode c = curl_easy_perform(curl);
    // Why it was not sent, told once the server holds nothing more of it.
    auto no_enviado = [&](long numero, const QString& descripcion) {
        r.numero = numero;
        r.descripcion = descripcion;
    };
    r.enviado = c == CURLE_OK;
    // Only the rename gives the file its name: once it has gone unanswered, the file may be there.
    const bool renombre_sin_respuesta = t.renombre_ido && !t.renombre_respondido;
    const QChar clase_fin = t.fin_transferencia.isEmpty() ? QChar() : t.fin_transferencia[0];
    if (r.enviado) {
        t.avisa(FtpRespuesta, t.respuesta);
    } else if (c == CURLE_ABORTED_BY_CALLBACK) {
        r.cancelado = true;
        r.quiza_enviado = renombre_sin_respuesta;
        no_enviado(static_cast<long>(c),
                   r.quiza_enviado ? QStringLiteral("Envío cancelado cuando el fichero ya había salido: puede haber llegado al "
                                                    "servidor")
                                   : QStringLiteral("Envío cancelado: el fichero no se ha enviado"));
    } else if (renombre_sin_respuesta) {
        r.quiza_enviado = true;
        no_enviado(static_cast<long>(c), QStringLiteral("Sin confirmación del servidor cuando el fichero ya había salido: "
                                                   "puede haber llegado (") +
                                        motivo(c, {}) + QLatin1Char(')'));
    } else if (clase_fin == QLatin1Char('4') || clase_fin == QLatin1Char('5')) {
        // Refused at the end of its data (a quota, a full disk, a check of the file): not kept.
        no_enviado(static_cast<long>(c), QStringLiteral("El servidor no admite el fichero (") + t.fin_transferencia +
                                        QStringLiteral("): no se ha enviado"));
    } else if (c == CURLE_QUOTE_ERROR) {
        no_enviado(static_cast<long>(c), QStringLiteral("El servidor no deja dar al fichero su nombre (") + t.respuesta +
                                        QStringLiteral("): no se ha enviado"));
    } else if (t.transfiriendo) {
        // Ended before the rename: whatever the server holds has another name.
        no_enviado(static_cast<long>(c), QStringLiteral("Se ha cortado la conexión con el servidor antes de que confirmara "
                                                   "el fichero: no se ha enviado (") +
                                        motivo(c, {}) + QLatin1Char(')'));
    } else {
        // Only replies that answer the server's own failures: the one to the greeting or the
        // login is no news once the connection failed.
        const bool del_servidor = c == CURLE_LOGIN_DENIED || c == CURLE_REMOTE_ACCESS_DENIED || c == CURLE_UPLOAD_FAILED;
        QString respuesta = del_servidor ? t.respuesta : QString();
        if (!destino.clave.isEmpty() && respuesta.contains(destino.clave)) respuesta.clear();
        no_enviado(static_cast<long>(c), motivo(c, respuesta));
    }
    if (t.conectado) t.avisa(FtpDesconectando);
    curl_easy_cleanup(curl);
    if (t.conectado) t.avisa(FtpDesconectado);
    // Once the upload's command went, the server may hold part of the file under its provisional
    // name: it is deleted, and where that cannot be done the user is told it may remain.
    if (!r.enviado && t.stor_ido && !borra_provisional(destino, servidor, provisional))
        r.descripcion += QStringLiteral("; puede quedar en el servidor un fichero parcial «") + provisional +
                         QStringLiteral("», que puede borrar");
    if (!r.enviado) t.avisa(FtpError, r.descripcion);
    return r;
}

}  // namespace tarnex

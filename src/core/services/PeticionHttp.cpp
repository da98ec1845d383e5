#include "core/services/PeticionHttp.h"

#include "core/config/Configuracion.h"
#include "core/services/IniciaCurl.h"

#include <QElapsedTimer>
#include <QUrl>
#include <curl/curl.h>

namespace tarnex {

namespace {

// What the transfer's callbacks follow: whether the request has gone, and the last sign of life.
struct Marcha {
    QElapsedTimer desde;
    bool ida = false;
    bool contesta = false;   // a byte of the answer came
    const RecibeHttp* recibe = nullptr;
    const std::function<void(const QByteArray&)>* cabecera = nullptr;
};

size_t cabecera_recibida(char* datos, size_t tam, size_t n, void* propio) {
    auto* m = static_cast<Marcha*>(propio);
    m->desde.restart();
    if (*m->cabecera) (*m->cabecera)(QByteArray(datos, static_cast<qsizetype>(tam * n)));
    return tam * n;
}

size_t escribe(char* datos, size_t tam, size_t n, void* propio) {
    auto* m = static_cast<Marcha*>(propio);
    m->desde.restart();
    if (*m->recibe && !(*m->recibe)(datos, tam * n)) return 0;
    return tam * n;
}

int depura(CURL*, curl_infotype tipo, char*, size_t, void* propio) {
    auto* m = static_cast<Marcha*>(propio);
    if (tipo == CURLINFO_HEADER_OUT) {
        // From here on the peer holds the request.
        m->ida = true;
        m->desde.restart();
    } else if (tipo == CURLINFO_HEADER_IN || tipo == CURLINFO_DATA_IN) {
        m->contesta = true;
        m->desde.restart();
    }
    return 0;
}

}  // namespace

RecibeHttp en_memoria(QByteArray& destino, qsizetype tope) {
    return [&destino, tope](const char* datos, size_t tam) {
        if (destino.size() + static_cast<qsizetype>(tam) > tope) return false;
        destino.append(datos, static_cast<qsizetype>(tam));
        return true;
    };
}

QString duracion_texto(int segundos) {
    if (segundos % 60 == 0) {
        const int m = segundos / 60;
        return m == 1 ? QStringLiteral("1 minuto") : QStringLiteral("%1 minutos").arg(m);
    }
    return segundos == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(segundos);
}

void lee_espera(const QString& clave, int& valor) {
    bool ok = false;
    const int v = GetSetting(QStringLiteral("Opciones"), clave).trimmed().toInt(&ok);
    if (ok && v > 0) valor = v;
}

ResultadoHttp pide_http(const QString& direccion, const EsperasHttp& esperas, const RecibeHttp& recibe,
                        const std::function<bool()>& parar, bool redirige) {
    PeticionHttp p;
    p.direccion = direccion;
    p.redirige = redirige;
    return pide_http(p, esperas, recibe, parar);
}

ResultadoHttp pide_http(const PeticionHttp& p, const EsperasHttp& esperas, const RecibeHttp& recibe,
                        const std::function<bool()>& parar) {
    using Fin = ResultadoHttp::Fin;
    ResultadoHttp r;
    const QUrl url(p.direccion);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        r.numero = CURLE_URL_MALFORMAT;
        return r;
    }
    inicia_curl();
    CURL* c = curl_easy_init();
    if (!c) {
        r.numero = CURLE_FAILED_INIT;
        return r;
    }
    Marcha marcha;
    marcha.recibe = &recibe;
    marcha.cabecera = &p.cabecera;
    const QByteArray u = url.toEncoded();
    const QByteArray cert = p.certificado.toLocal8Bit(), clave = p.clave.toUtf8(), ca = p.ca.toLocal8Bit();
    curl_slist* cabeceras = nullptr;
    for (const QByteArray& h : p.cabeceras) cabeceras = curl_slist_append(cabeceras, h.constData());
    char detalle[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, p.redirige ? 1L : 0L);
    if (p.post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, p.cuerpo.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(p.cuerpo.size()));
    }
    if (cabeceras) curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras);
    if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (!cert.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_SSLCERT, cert.constData());
        curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
        curl_easy_setopt(c, CURLOPT_KEYPASSWD, clave.constData());
    }
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalle);
    if (p.cabecera) {
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, cabecera_recibida);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &marcha);
    }
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The bounds are the steps' own, here; libcurl's would cut a slow but living answer.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 24L * 3600L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, escribe);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &marcha);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, depura);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &marcha);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);

    CURLcode res = CURLE_FAILED_INIT;
    bool cancelada = false, vencida = false;
    CURLM* multi = curl_multi_init();
    marcha.desde.start();
    if (multi && curl_multi_add_handle(multi, c) == CURLM_OK) {
        int vivas = 1;
        while (vivas > 0) {
            // Asked before each turn: a stop made before the first one sends nothing.
            if (parar && parar()) {
                cancelada = true;
                break;
            }
            if (curl_multi_perform(multi, &vivas) != CURLM_OK || vivas == 0) break;
            const int limite = marcha.ida ? esperas.respuesta : esperas.conexion;
            if (marcha.desde.elapsed() > 1000LL * limite) {
                vencida = true;
                r.limite = limite;
                break;
            }
            if (curl_multi_poll(multi, nullptr, 0, 100, nullptr) != CURLM_OK) break;
        }
        int quedan = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &quedan))
            if (m->msg == CURLMSG_DONE && m->easy_handle == c) res = m->data.result;
        // Taken out unfinished, the transfer ends and its connection closes.
        curl_multi_remove_handle(multi, c);
    }
    if (multi) curl_multi_cleanup(multi);
    r.peticion_ida = marcha.ida;
    if (cancelada) {
        r.fin = Fin::Cancelada;
        r.numero = CURLE_ABORTED_BY_CALLBACK;
    } else if (vencida) {
        r.fin = Fin::Vencida;
        r.numero = CURLE_OPERATION_TIMEDOUT;
    } else if (res == CURLE_OK) {
        r.fin = Fin::Respondida;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.estado);
    } else {
        r.numero = static_cast<long>(res);
        if (res == CURLE_WRITE_ERROR || res == CURLE_URL_MALFORMAT || res == CURLE_UNSUPPORTED_PROTOCOL ||
            res == CURLE_FAILED_INIT || res == CURLE_OUT_OF_MEMORY)
            r.fin = Fin::Fallida;
        else
            r.fin = marcha.ida ? Fin::Cortada : Fin::NoConecta;
        // A peer that refuses the client certificate says so with an alert: during the handshake,
        // or under TLS 1.3 after the request has left, its secure layer turning the connection away
        // before anything read it. Which of the two depends on timing; either way nothing went.
        const QByteArray texto(detalle);
        const bool alerta_certificado =
            texto.contains(" alert ") && (texto.contains("certificate") || texto.contains("unknown ca"));
        if (!marcha.contesta && alerta_certificado &&
            ((r.fin == Fin::Cortada && res == CURLE_RECV_ERROR) || r.fin == Fin::NoConecta)) {
            r.fin = Fin::NoConecta;
            r.peticion_ida = false;
            r.rechazo_seguro = true;
        }
    }
    curl_slist_free_all(cabeceras);
    curl_easy_cleanup(c);
    return r;
}

}  // namespace tarnex

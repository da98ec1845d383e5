/*
 * Posts a message over HTTPS with libcurl, reads the XML answer and packs or unpacks gzip bodies.
 * The transfer gathers body and headers through callbacks into one result, and a failure comes
 * back as text in that result. A 2xx status just means delivery: whether the message was accepted
 * is told by the body, which the caller passes to lee_respuesta_tbai. The gzip functions stand
 * apart, and the caller applies them to the body when needed.
 */
#include "fiscal/tbai/EnvioTbai.h"

#include <QXmlStreamReader>

#include <curl/curl.h>
#include <zlib.h>

#include <mutex>

namespace tarnex {

namespace {

// libcurl may call this many times for one answer, so it appends. Returning anything but the size
// received would make libcurl abort the transfer.
size_t recibe(char* datos, size_t tam, size_t n, void* destino) {
    static_cast<QByteArray*>(destino)->append(datos, static_cast<qsizetype>(tam * n));
    return tam * n;
}

size_t cabecera_recibida(char* datos, size_t tam, size_t n, void* destino) {
    const QByteArray linea = QByteArray(datos, static_cast<qsizetype>(tam * n)).trimmed();
    const int dos = linea.indexOf(':');
    // The status line and the blank line that ends the headers also arrive here; having no colon,
    // they are skipped. Names are stored in lower case, which the lookup in cabecera relies on.
    if (dos > 0)
        static_cast<QList<QPair<QByteArray, QByteArray>>*>(destino)->append(
            {linea.left(dos).trimmed().toLower(), linea.mid(dos + 1).trimmed()});
    return tam * n;
}

// Turns a libcurl code into the program's wording and adds libcurl's own detail in brackets when
// there is one.
QString motivo(CURLcode c, const char* detalle) {
    QString base;
    switch (c) {
    case CURLE_OPERATION_TIMEDOUT:
        base = QStringLiteral("Tiempo de espera agotado");
        break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
        base = QStringLiteral("No se puede conectar con el servidor");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        base = QStringLiteral("El certificado del servidor no es de confianza");
        break;
    case CURLE_SSL_CERTPROBLEM:
        base = QStringLiteral("No se puede usar el certificado de cliente");
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        base = QStringLiteral("Conexión segura rechazada");
        break;
    default:
        base = QStringLiteral("Error de comunicación");
    }
    const QString d = QString::fromUtf8(detalle).trimmed();
    return d.isEmpty() ? base : base + QStringLiteral(" (") + d + QLatin1Char(')');
}

}  // namespace

// Gives the first header of that name, whatever its case, or an empty array; an empty value looks
// the same as a missing header.
QByteArray RespuestaHttpTbai::cabecera(const QByteArray& nombre) const {
    for (const auto& [n, v] : cabeceras)
        if (n == nombre.toLower()) return v;
    return {};
}

RespuestaHttpTbai envia_https_tbai(const QString& url, const QByteArray& cuerpo,
                                   const OpcionesEnvioTbai& o) {
    static std::once_flag iniciado;
    // libcurl's global start must happen once, before any handle exists; call_once also holds back
    // other threads until it has finished.
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    RespuestaHttpTbai r;
    CURL* c = curl_easy_init();
    if (!c) {
        r.error = QStringLiteral("Error de comunicación");
        return r;
    }
    char error[CURL_ERROR_SIZE] = {};
    // These buffers must live until the transfer ends. libcurl copies most string options but not
    // the posted body, so cuerpo has to stay unchanged as well.
    const QByteArray u = url.toUtf8(), cert = o.certificado.toUtf8(), clave = o.clave.toUtf8(),
                     ca = o.ca.toUtf8();
    curl_slist* lista = nullptr;
    lista = curl_slist_append(lista, "Content-Type: application/xml;charset=UTF-8");
    for (const auto& [n, v] : o.cabeceras) lista = curl_slist_append(lista, (n + ": " + v).constData());
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, cuerpo.constData());
    // The explicit size keeps a body with zero bytes, such as a gzip one, from being cut at the
    // first of them.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(cuerpo.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, lista);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Zero would mean libcurl's default here and no limit at all in CURLOPT_TIMEOUT, so both are
    // raised to at least one second.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(std::max(1, o.segundos_conexion)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(std::max(1, o.segundos_espera)));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (!cert.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_SSLCERT, cert.constData());
        curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
        curl_easy_setopt(c, CURLOPT_KEYPASSWD, clave.constData());
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recibe);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.cuerpo);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, cabecera_recibida);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &r.cabeceras);
    const CURLcode res = curl_easy_perform(c);
    if (res == CURLE_OK) {
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.estado_http);
        r.entregado = r.estado_http >= 200 && r.estado_http < 300;
        if (!r.entregado)
            r.error = QStringLiteral("El servidor respondió con el error HTTP ") +
                      QString::number(r.estado_http);
    } else {
        r.error = motivo(res, error);
    }
    // The list is freed after the transfer because libcurl keeps the pointer without copying it.
    curl_slist_free_all(lista);
    curl_easy_cleanup(c);
    return r;
}

// Reads element by element, going by local names, so the namespace prefix does not matter. No
// value comes back if the XML is broken, the root name was not seen or the state is empty.
std::optional<RespuestaTbai> lee_respuesta_tbai(const QByteArray& cuerpo) {
    QXmlStreamReader x(cuerpo);
    RespuestaTbai r;
    bool vista = false;
    QString codigo;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        const auto n = x.name();
        if (n == QLatin1String("TicketBaiResponse")) vista = true;
        else if (n == QLatin1String("Estado") && r.estado.isEmpty()) r.estado = x.readElementText().trimmed();
        else if (n == QLatin1String("ResultadosValidacion")) codigo.clear();
        else if (n == QLatin1String("Codigo")) codigo = x.readElementText().trimmed();
        else if (n == QLatin1String("Descripcion")) {
            const QString d = x.readElementText().trimmed();
            // A description that follows a code belongs to that code and uses it up; the first one
            // without a code is the general description. Codigo 005 and then Descripcion "X" give
            // "005: X".
            if (!codigo.isEmpty()) {
                r.codigos << codigo + QStringLiteral(": ") + d;
                codigo.clear();
            } else if (r.descripcion.isEmpty()) {
                r.descripcion = d;
            }
        }
    }
    if (!vista || x.hasError() || r.estado.isEmpty()) return std::nullopt;
    return r;
}

QByteArray comprime_gzip(const QByteArray& datos) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray salida(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(datos.size())) + 32), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
    z.avail_in = static_cast<uInt>(datos.size());
    z.next_out = reinterpret_cast<Bytef*>(salida.data());
    z.avail_out = static_cast<uInt>(salida.size());
    // The buffer was sized with deflateBound, so a single call can finish the stream; total_out
    // then gives the real length.
    deflate(&z, Z_FINISH);
    salida.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return salida;
}

QByteArray descomprime_gzip(const QByteArray& datos) {
    z_stream z{};
    // Adding 32 makes zlib recognise a gzip or a zlib header by itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK) return {};
    QByteArray salida;
    char trozo[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
    z.avail_in = static_cast<uInt>(datos.size());
    int res = Z_OK;
    // Unpacks in pieces: 40000 bytes come out as 16384, 16384 and 7232. Cut or damaged input ends
    // the loop with another code, and the result is then empty, not partial.
    while (res == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(trozo);
        z.avail_out = sizeof trozo;
        res = inflate(&z, Z_NO_FLUSH);
        salida.append(trozo, static_cast<qsizetype>(sizeof trozo - z.avail_out));
    }
    inflateEnd(&z);
    return res == Z_STREAM_END ? salida : QByteArray();
}

}  // namespace tarnex

#include "fiscal/agencia/EnvioAgencia.h"

#include "core/base/FicheroAcotado.h"
#include "core/services/PeticionHttp.h"

#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>

namespace tarnex {

namespace {

// Why nothing reached the agency, in the program's words.
QString sin_conexion(const ResultadoHttp& r) {
    if (r.rechazo_seguro) return QStringLiteral("El servidor ha rechazado el certificado de cliente");
    switch (r.numero) {
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("El certificado del servidor no es de confianza");
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("No se puede usar el certificado de cliente");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Conexión segura rechazada");
    default:
        return QStringLiteral("No se puede conectar con el servidor");
    }
}

}  // namespace

QString tamano_texto(qint64 bytes) {
    constexpr qint64 Mega = 1024 * 1024;
    if (bytes >= 1024 * Mega) return QString::number(double(bytes) / double(1024 * Mega), 'f', 1).replace('.', ',') + QStringLiteral(" GB");
    return QString::number((bytes + Mega - 1) / Mega) + QStringLiteral(" MB");
}

QByteArray RespuestaHttpAgencia::cabecera(const QByteArray& nombre) const {
    for (const auto& [n, v] : cabeceras)
        if (n == nombre.toLower()) return v;
    return {};
}

RespuestaHttpAgencia envia_https_agencia(const QString& url, const QByteArray& cuerpo, const OpcionesEnvioAgencia& o,
                                   const std::function<bool()>& parar) {
    using Fin = ResultadoHttp::Fin;
    RespuestaHttpAgencia r;
    // The files come from settings: the connection would read a FIFO or a device named there and
    // never come back. Nothing goes while either cannot be read as the file it should be.
    for (const auto& [fichero, que] : {std::pair{o.certificado, QStringLiteral("certificado de cliente")},
                                       std::pair{o.ca, QStringLiteral("fichero de autoridades de confianza")}}) {
        if (fichero.isEmpty()) continue;
        if (const QString por = rechazo_fichero_acotado(fichero); !por.isEmpty()) {
            r.error = QStringLiteral("No se puede usar el %1 («%2»): %3").arg(que, fichero, por);
            return r;
        }
    }
    PeticionHttp p;
    p.direccion = url;
    p.post = true;
    p.cuerpo = cuerpo;
    // A caller's own content type (SOAP's text/xml) replaces the plain XML one.
    const bool tipo_propio = std::any_of(o.cabeceras.begin(), o.cabeceras.end(), [](const auto& c) {
        return c.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    });
    if (!tipo_propio) p.cabeceras << QByteArrayLiteral("Content-Type: application/xml;charset=UTF-8");
    for (const auto& [n, v] : o.cabeceras) p.cabeceras << n + ": " + v;
    p.certificado = o.certificado;
    p.clave = o.clave;
    p.ca = o.ca;
    p.cabecera = [&r](const QByteArray& l) {
        const QByteArray linea = l.trimmed();
        // A new answer (a 100 Continue before the real one) starts its headers afresh.
        if (linea.startsWith("HTTP/")) r.cabeceras.clear();
        const int dos = linea.indexOf(':');
        if (dos > 0) r.cabeceras.append({linea.left(dos).trimmed().toLower(), linea.mid(dos + 1).trimmed()});
    };
    EsperasHttp e;
    e.conexion = std::max(1, o.segundos_conexion);
    e.respuesta = std::max(1, o.segundos_espera);
    // An answer past its bound is cut there and told by its size, never as a failure of the line.
    qint64 leidos = 0;
    bool excedida = false;
    const RecibeHttp recibe = [&](const char* datos, size_t tamano) {
        if (leidos + static_cast<qint64>(tamano) > o.tope_respuesta) {
            excedida = true;
            return false;
        }
        leidos += static_cast<qint64>(tamano);
        if (o.recibe) o.recibe(datos, static_cast<qint64>(tamano));
        else r.cuerpo.append(datos, static_cast<qsizetype>(tamano));
        return true;
    };
    const ResultadoHttp h = pide_http(p, e, recibe, parar);
    switch (h.fin) {
    case Fin::Respondida:
        r.estado_http = h.estado;
        r.entregado = h.estado >= 200 && h.estado < 300;
        if (!r.entregado) r.error = QStringLiteral("El servidor respondió con el error HTTP ") + QString::number(h.estado);
        // A server error or a proxy's one once the whole message had gone: the agency may have
        // logged it before the failure, and only asking it can tell.
        if (h.peticion_ida && (h.estado == 500 || h.estado == 502 || h.estado == 503 || h.estado == 504))
            r.quiza = true;
        return r;
    case Fin::NoConecta:
        r.error = sin_conexion(h);
        return r;
    case Fin::Vencida:
        r.error = h.peticion_ida ? QStringLiteral("Tiempo de espera agotado: el servidor no ha contestado en %1")
                                       .arg(duracion_texto(h.limite))
                                 : QStringLiteral("Tiempo de espera agotado: no se ha podido conectar con el servidor en %1")
                                       .arg(duracion_texto(h.limite));
        break;
    case Fin::Cortada:
        r.error = QStringLiteral("Se ha cortado la conexión con el servidor antes de que contestara");
        break;
    case Fin::Cancelada:
        r.error = h.peticion_ida ? QStringLiteral("Envío cancelado cuando el mensaje ya había salido")
                                 : QStringLiteral("Envío cancelado antes de que saliera el mensaje");
        break;
    case Fin::Fallida:
        if (excedida) {
            r.error = QStringLiteral("La respuesta del servidor pasa de %1, más de lo que puede ocupar una respuesta suya: "
                                     "no se ha leído")
                          .arg(tamano_texto(o.tope_respuesta));
            break;
        }
        r.error = h.numero == CURLE_URL_MALFORMAT || h.numero == CURLE_UNSUPPORTED_PROTOCOL
                      ? QStringLiteral("La dirección del servidor no es válida")
                      : QStringLiteral("Error de comunicación");
        break;
    }
    // Once the message had gone whole, only the agency's answer says what it did with it.
    r.quiza = h.peticion_ida;
    r.cabeceras.clear();
    r.cuerpo.clear();
    return r;
}

QByteArray comprime_gzip(const QByteArray& datos) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray salida(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(datos.size())) + 32), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
    z.avail_in = static_cast<uInt>(datos.size());
    z.next_out = reinterpret_cast<Bytef*>(salida.data());
    z.avail_out = static_cast<uInt>(salida.size());
    deflate(&z, Z_FINISH);
    salida.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return salida;
}

QByteArray descomprime_gzip(const QByteArray& datos) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) return {};
    QByteArray salida;
    char trozo[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
    z.avail_in = static_cast<uInt>(datos.size());
    int res = Z_OK;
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

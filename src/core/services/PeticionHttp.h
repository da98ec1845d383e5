#pragma once

// One HTTP(S) request that a window waits for off the interface thread (libcurl): every wait is
// bounded by its step, the caller's stop ends it within a tenth of a second, and the result says
// whether the request had gone whole, so that a peer that acts on it (an SMS gateway) may have
// done so though no answer came. Certificates are verified; only http and https are followed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace tarnex {

// Seconds each wait may last: to connect (the TLS handshake too) and send the request, and then
// between two signs of life of the answer (its first byte, and each block after it).
struct EsperasHttp {
    int conexion = 30;
    int respuesta = 120;
};

struct ResultadoHttp {
    enum class Fin {
        Respondida,  // the whole answer came (`estado` says which)
        NoConecta,   // no connection: nothing went
        Cortada,     // the connection ended before the whole answer
        Vencida,     // a wait outlasted its bound
        Cancelada,   // the caller stopped it
        Fallida,     // anything else (a bad address, an answer over the cap, a write refused)
    };
    Fin fin = Fin::Fallida;
    bool peticion_ida = false;   // the request went whole: the peer may have acted on it
    long estado = 0;             // the HTTP status of the answer
    long numero = 0;             // libcurl's code when not Respondida
    int limite = 0;              // the bound, in seconds, of the wait that ran out
    bool rechazo_seguro = false; // the peer's secure layer turned the connection away (a certificate)
    bool fin_respondida() const { return fin == Fin::Respondida; }
};

// What `pide_http` does with the answer's body: it gets every block; false ends the transfer
// (Fallida).
using RecibeHttp = std::function<bool(const char* datos, size_t tamano)>;

// What is asked: a GET, or a POST of `cuerpo`, with the caller's headers, and for a peer that
// wants one, the client certificate that identifies the caller.
struct PeticionHttp {
    QString direccion;
    bool post = false;
    QByteArray cuerpo;
    QList<QByteArray> cabeceras;   // "Nombre: valor"
    QString certificado;           // PKCS#12 file of a client certificate
    QString clave;                 // its password
    QString ca;                    // CA bundle the peer's certificate must chain to; empty: the system's
    bool redirige = false;         // follow https redirections
    // Each header line of the answer, as it comes.
    std::function<void(const QByteArray& linea)> cabecera;
};

// `parar` is asked at least every tenth of a second on the calling thread. Never throws.
ResultadoHttp pide_http(const PeticionHttp& peticion, const EsperasHttp& esperas, const RecibeHttp& recibe,
                        const std::function<bool()>& parar = {});
// GET `direccion`.
ResultadoHttp pide_http(const QString& direccion, const EsperasHttp& esperas, const RecibeHttp& recibe,
                        const std::function<bool()>& parar = {}, bool redirige = false);

// A receiver that keeps the answer's body in `destino`, refusing it (the request ends) once it would
// pass `tope` bytes.
RecibeHttp en_memoria(QByteArray& destino, qsizetype tope);

// A length of time as the messages say it ("5 minutos", "1 segundo").
QString duracion_texto(int segundos);

// A wait set in "Opciones" under `clave`, in seconds: `valor` takes it when it is a positive whole
// number, and keeps its own otherwise.
void lee_espera(const QString& clave, int& valor);

}  // namespace tarnex

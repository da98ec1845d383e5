#pragma once

// What the SMS sender decides, without widgets: the message counter, the recipients list, the
// two gateways' requests and replies, templates and subscribed clients.

#include "core/data/BaseDatos.h"
#include "core/services/PeticionHttp.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tarnex {

inline constexpr int LargoTextoSms = 1000;

struct CuentaSms {
    int mensajes = 1;
    int caracteres = 0;   // in the last message
    int restantes = 160;  // left in the last message
    int total = 0;
};
// The first message holds 160 characters, each further one 153.
CuentaSms cuenta_sms(const QString& texto);

// Installation settings holding each gateway's base address (scheme and host); none is built in.
inline const QString DireccionPasarelaSMSXML = QStringLiteral("DireccionPasarelaSMSXML");
inline const QString DireccionPasarelaSMSTexto = QStringLiteral("DireccionPasarelaSMSTexto");

// The XML gateway serves accounts whose user name holds "@".
bool pasarela_xml(const QString& usuario);

struct PeticionSms {
    QString usuario, contrasena, remitente, texto;
    QStringList destinos;  // as typed; empty rows are left out
};
// Path and query of each request, values percent-encoded (UTF-8), "," between numbers literal.
QString ruta_envio_sms(bool xml, const PeticionSms& p);
QString ruta_saldo_sms(bool xml, const QString& usuario, const QString& contrasena);

// Reading the replies: the XML send's code, the balance of either gateway; nothing when the
// reply does not say.
std::optional<int> codigo_envio_xml(const QByteArray& respuesta);
std::optional<QString> saldo_xml(const QByteArray& respuesta);
std::optional<QString> saldo_texto(const QByteArray& respuesta);

// How long each wait of the gateway may last, in seconds: to connect and send the request, and
// for its answer ("EsperaSmsConexion", "EsperaSmsRespuesta" of "Opciones" when set).
EsperasHttp esperas_sms();

// One GET into memory (http/https only, certificates verified, each wait bounded, capped), ended
// within a tenth of a second when `parar` answers true. Throws ErrorTarnex, in the program's words,
// on any failure, an HTTP error status included; the address is never in the text.
QByteArray obtiene_url(const QString& direccion, const std::function<bool()>& parar = {});

struct ResultadoSms {
    enum class Fin {
        Enviado,       // the gateway said it took the message
        NoEnviado,     // it never reached the gateway, or the gateway refused it
        QuizaEnviado,  // the request reached the gateway and no answer said what it did
        Cancelado,     // stopped before the request went
        SinPasarela,   // no gateway address configured: nothing was sent
    };
    Fin fin = Fin::NoEnviado;
    long numero = 0;
    QString descripcion;   // what happened, in the program's words (empty when sent)
};

// Sends through the configured gateway (`xml`: the one the window chose when it opened). Sent only
// when the gateway said it took the message (code 0, or an HTTP 2xx from the text gateway). Once
// the request has reached the gateway, an end without its answer (a stop, a wait over its bound,
// a dropped connection, an answer that does not say) is one that may have sent the message. Runs
// on whatever thread calls it; windows call it off the interface thread. Never throws.
ResultadoSms envia_sms(const PeticionSms& p, bool xml, const std::function<bool()>& parar = {});
// The balance; nothing when there is no gateway address or the reply does not say. Throws on a
// failed request.
std::optional<QString> consulta_saldo_sms(const QString& usuario, const QString& contrasena, bool xml,
                                          const std::function<bool()>& parar = {});

// Only the digits of a telephone.
QString solo_digitos(const QString& telefono);
// The digits of `Telefono 2` of every client accepting publicity, those with none left out.
QStringList telefonos_suscritos(BaseDatos& bd);

// Templates in table SMS: every text in stored order; a new one; the first row holding exactly
// `texto` deleted (true when a row went).
QStringList plantillas_sms(BaseDatos& bd);
void guarda_plantilla_sms(BaseDatos& bd, const QString& texto);
bool borra_plantilla_sms(BaseDatos& bd, const QString& texto);

}  // namespace tarnex

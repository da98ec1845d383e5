#pragma once

// TicketBAI submission: the services the invoice windows call, the durable queue of signed
// messages in the company file and its sender, cancellations and the Bizkaia LROE batches.
//
// Issuing (`emite_tbai`) builds, signs and chains the message of an issued invoice in one write
// transaction of the company file: the chain head moves, the header gets its identifier, QR and
// signature, and the message is queued. Only then are the files put in place and the queue sent,
// in chain order, by one sender per company file. A message that could not be delivered stays
// queued for the next pass (after an issue, at start, every few minutes, on request); one that
// the agency rejected is marked so, with its codes, and never reads as sent. The agency's answer
// is written on the message it answers, found by the signed message itself wherever the file
// holds it then (a restore may have brought it back under other numbers), never by the numbers
// read before the delivery; an answer that cannot be written when it comes (a restore of the
// file, the file held past the wait, the message not in the file) is kept beside the company
// files (RespuestasTbai.h) and written before the message would go again, so it never goes twice.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarnex {

class BaseDatos;

// The company's "tBai" settings and its signing certificate.
struct AjustesTbai {
    bool activo = false;   // "Activar" = "1"
    int provincia = -1;    // "foral": 0 Araba, 1 Bizkaia, 2 Gipuzkoa
    bool pruebas = false;  // "Pre" = "1"
    QString certificado;   // "firma"/"FicheroFirma"
    QString clave;         // "firma"/"FicheroPass" (kept per user, encrypted)
    QString ca;            // this computer's "tBai"/"CertificadoCA" (CertificadoCaTbai), else the system's
    int segundos_conexion = 10;   // "tBai"/"TiempoConexion"
    int segundos_espera = 120;    // "tBai"/"TiempoEspera": for the answer, between two signs of life
};
AjustesTbai lee_ajustes_tbai();

// What this computer lacks to send the invoices of the company file `fichero` (full path) to
// TicketBAI: its signing certificate, whose file stays on the computer where it was chosen, and
// the certificate's password, kept encrypted for one user of one computer. Each missing piece is
// a phrase ("el certificado de firma («...»)", "la contraseña del certificado"); empty when the
// company does not send to TicketBAI or nothing is missing.
QStringList faltas_tbai_en_equipo(const QString& fichero);
// The notice of those pieces for the company `nombre`, or the empty text when none is missing.
QString aviso_faltas_tbai(const QString& nombre, const QStringList& faltas);

// The address of an operation ("Alta", "anulacion", "QR") for the company's province and
// environment, from the program's tables (IniciarUrlsTbai: built in, or as this computer replaces them).
QString UrlTbai(const QString& operacion);

// The chain a kind of document belongs to: invoices and rectifying invoices share one.
QString cadena_de(const QString& tipo);

// The refusal to regenerate a message the agency may hold.
inline constexpr long ErrorTbaiQuizaEnviado = 31018;

enum class EstadoEnvioTbai { Aceptado, Rechazado, EnCola, EnLote, Fallo };
struct ResultadoTbai {
    EstadoEnvioTbai estado = EstadoEnvioTbai::Fallo;
    QString motivo;          // codes of a rejection, reason of a pending delivery, error
    QString identificador;
    // Still queued, but its message had reached the agency when the answer was lost (or the user
    // stopped the wait): the agency may hold it. It stays queued as it is, so that the queue sends
    // that same message again, never a second, different one.
    bool quiza_enviado = false;
    // A cancellation: what the user is told of the invoice's receipts (those the bank holds, what
    // is owed back).
    QString recibos;
};

// Builds, signs and chains the message of the issued document and queues it, in one write
// transaction; false when the document had its identifier already.
bool encola_tbai(const QString& tipo, qint32 numero);

// Builds, signs, chains and queues the message of the issued document, then sends the queue
// (Bizkaia: puts it in an LROE batch). A document that has its identifier already is only sent.
// No usable certificate, or a document that cannot be read: nothing is written.
ResultadoTbai emite_tbai(const QString& tipo, qint32 numero);

// What the user is told of a message that may be at the agency (`quiza_enviado`): never that it
// was not sent, since declaring the invoice again by hand would declare it twice.
QString texto_quiza_enviado_tbai(const QString& motivo, bool anulacion = false);

// The same, telling the user the outcome: "Envio Realizado Correctamente." only on the agency's
// acceptance; "Ha ocurrido un error con en el envio" with its codes on a rejection. True when the
// agency accepted it.
bool EnviarFacturaTbai(const QString& tipo, qint32 numero);

struct ResultadoColaTbai {
    int enviados = 0;        // answered by the agency in this pass (accepted or rejected)
    QString motivo;          // why the pass stopped early; empty when the queue is empty
    QList<qint64> quiza;     // queue rows whose message went and got no answer that said what became of it
    bool cancelado = false;  // the user stopped the pass
    // Cancellations the agency refused whose invoices came back without what another document
    // took meanwhile: what the user is told of each.
    QStringList anulaciones_rechazadas;
};
// Sends what the queue of the open company holds, oldest first; stops at the first message that
// cannot be delivered. Another sender working on the same file: nothing is done. A pass running
// in this program ends first. On the interface thread the waits are a run under the run's panel,
// whose «Cancelar» stops the pass (`cancelado`).
ResultadoColaTbai procesa_cola_tbai();

// Starts sending what the open company has waiting (its queue; in Bizkaia, its batches) and
// returns at once: the deliveries run on a worker thread, their answers are written on the
// interface thread. False when TicketBAI is off, no company is open or a pass is running.
bool inicia_envio_tbai();

// Signs and queues the cancellation of a sent document and sends it. Accepted: `Anulada` "3".
// Where no cancellation can be sent (Bizkaia) it throws ErrorTarnex with `rechazo_anulacion_tbai`
// before anything is written.
ResultadoTbai anula_tbai(const QString& tipo, qint32 numero);
// Why the company's province takes no cancellation from the program; empty when it takes one.
QString rechazo_anulacion_tbai();

// Builds the message again for a document that the agency has not accepted and that is still
// the head of its chain (its QR has not left with a later invoice), re-signs and re-queues it.
// A queued message that went without an answer is not replaced: ErrorTarnex
// `ErrorTbaiQuizaEnviado`, nothing written.
ResultadoTbai regenera_tbai(const QString& tipo, qint32 numero);

// Bizkaia: puts the queued invoices (or tickets) into a new LROE batch under
// "Tbai/Lore/Facturas" (or "Tickets") + a dated folder, sends it gzipped and sets each record's
// state from the answer. Returns the batch's state ("Correcto", "Parcialmente correcto",
// "Incorrecto") or the reason it was not delivered. Records of a batch that went without an answer
// may be filed already: they wait out of every new batch unless `con_sin_respuesta`, which the user
// asks for once they have checked that the agency does not hold them.
QString GenerarLoteLroe(bool tickets, bool con_sin_respuesta = false);

// How many queued invoices (or tickets) wait on a batch that went without an answer.
int registros_lote_sin_respuesta(bool tickets);

// The reason the invoice cannot be sent, or the empty text.
QString ComprobarNifCliente(qint32 numero, const QString& tipo);

// A rectifying invoice made from the sales invoice by the document conversion (stock back, its
// receipts written): new number in the series of the setting "SerieRectificativa" ("13" if
// unset), `facOriginal` = the invoice; no fiscal column copied. Returns its number (0 when it
// failed, after telling why).
qint32 CrearRectificativaDesdeFactura(qint32 numero);

// The message of a document as a file (unsigned), its signed copy, its identifier and QR read
// back from a signed file, and the plain sending of a file; for the history window.
QString GenerarXmlTbai(const QString& tipo, qint32 numero, bool regenerar);
QString FirmarXmlTbai(const QString& certificado, const QString& clave, const QString& fichero,
                      bool forzar);
QString GuardarQrTbai(const QString& fichero, qint32 numero, const QString& tipo);
QString EnviarTbai(const QString& certificado, const QString& clave, const QString& fichero,
                   const QString& url, qint32 numero, bool marca);

// For the tests: called when an answer could not be written into its company file and was kept
// ("guardada").
void fija_pausa_respuesta_tbai(void (*pausa)(const char* punto));

// Start-up: the windows of TicketBAI, the services of the document windows and the sender, which
// starts when a company is opened and then every few minutes.
void registra_tbai();
// The services alone (`servicio_comprobacion_tbai`, `servicio_tbai_documento`,
// `servicio_rectificativa_tbai`).
void registra_servicios_tbai();

}  // namespace tarnex

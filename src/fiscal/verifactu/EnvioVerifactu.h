#pragma once

// Declaring the company's VERI*FACTU records to the AEAT.
//
// The records wait in [Registros VeriFactu] («Pendiente») in their chain order (`Orden`). One
// sender per company file (the sending lock beside it, whichever process or workstation runs it)
// sends them, at most 1,000 a request, to the VerifactuSOAP port with the company's client
// certificate, and writes each record's answer on its row: «Correcto», «AceptadoConErrores» or
// «Incorrecto» with the AEAT's code and text, the request's CSV. The row keeps the last answer
// only: an attempt never adds a row. Before a request goes its records are marked «Enviando» in
// their own transaction; an answer lost after that (a late or unreadable answer, a dropped
// connection, «Cancelar», a kill) leaves them so, and the next pass asks the AEAT what it holds of
// their invoices (by the month and number) before any of them goes again. The AEAT keeps
// one record an invoice, its latest: a record is held when that one has its fingerprint, or is a
// later record of the invoice; otherwise it goes again. An answer that the AEAT holds a record of
// the invoice already (3000) is asked the same way: the same fingerprint is «Duplicado» (held,
// with the state the AEAT keeps); another invoice's under the same number is «Incorrecto» 3000,
// told so, and cannot be mended by a record of this invoice. That query reads its month's pages
// as they come, whatever they weigh, each paging key once and a bounded number of them.
//
// A cancellation names its invoice by number and date alone: it goes only once the AEAT's answer
// said it holds the invoice's alta from this installation (never in the alta's own request), or,
// made with SinRegistroPrevio, after the AEAT was found to hold nothing under them; otherwise it
// never goes, told why, and its invoice counts again.
//
// A chain's records reach the AEAT in chain order: a request starts at the chain's first record
// not yet declared and ends before the first one that cannot go now, and a record waiting out its
// retry holds every later one of its chain (their rows say why). Every way a request can end
// without settling its records (refused whole, a 401, never delivered, not held by the AEAT when
// asked) leads to a growing wait; `ya` lets a record go before its wait ends once a pass. Each
// answer's TiempoEsperaEnvio is kept per issuer in the folder's ledger of what left (LibroSalidas)
// and in the file's [Envio VeriFactu]: the issuer's next request, from any of its company files,
// waits that long (never more than the 9,999 s its answer can ask, counted from now at the latest: a
// stored time ahead of the clock is told as such) unless 1,000 records are waiting. A record that
// goes near or past the AEAT's 240 s after its FechaHoraHusoGenRegistro (a minute is left for the
// request's way and for a clock behind the AEAT's) (held back by an outage, or by the
// program being closed) goes in a request of its own kind, marked `Incidencia` «S», never beside
// records on time; the row's `Incidencia` is set in the write that takes it for that request, and
// the record itself, with its time, is never rewritten.
//
// A chain goes on across the company files of its issuer (the new year's company continues the
// old one's): before this file's next records of a chain, the sender looks in the folder's other
// company files holding that chain (read-only) for its earlier records not yet declared, and
// declares those first by the same pass on their own file, under that file's sending lock and in
// its write hold, so that one sender of any workstation declares each of them once. While they
// cannot go (the AEAT down, that file's sending held by another program, a restore of it), this
// file's later records wait, and their rows say why. A file that cannot be read, or written, now
// holds nothing back: its records go from its own sender.
//
// Two files may hold the same record (a company file copied by hand holds every record of the one
// it was copied from: the same chain, place and fingerprint): it goes once. Declared or refused
// from one of them, the others' copies take that state, naming the file it went from; sent from
// one with its answer unknown, that one settles it; waiting in several, the file that made it
// sends it (the installation's store names it), else the first of them by name, so that every
// sender of them agrees. A file holding only copies of records another file sends has that file's
// pass declare them. An answer is written on the record it is for, found by its chain, place and
// fingerprint, never by the row ID read before the request (a restore may give it to another).

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tarnex {

class BaseDatos;
struct OpcionesEnvioAgencia;

namespace verifactu {
inline const QString Pendiente = QStringLiteral("Pendiente");
inline const QString Enviando = QStringLiteral("Enviando");
inline const QString Correcto = QStringLiteral("Correcto");
inline const QString AceptadoConErrores = QStringLiteral("AceptadoConErrores");
inline const QString Incorrecto = QStringLiteral("Incorrecto");
inline const QString Duplicado = QStringLiteral("Duplicado");
}  // namespace verifactu

struct ResultadoEnvioVerifactu {
    int enviados = 0;      // records the AEAT answered for in this pass
    int consultados = 0;   // records that went without an answer, settled by asking the AEAT
    int correctos = 0;     // of those answered: held by the AEAT (correct, with errors, duplicate)
    int incorrectos = 0;   // of those answered: refused
    int invalidos = 0;     // records that do not hold against their row or invoice: never sent
    QString motivo;        // why the pass stopped early; empty when nothing is left to send now
    bool cancelado = false;
    // What `motivo` said when it only told that a record waits out its retry after an earlier
    // failure (a later failure of the pass may have told another `motivo` since).
    QString motivo_reintento;
    // Records wait because the AEAT asked for a wait between requests: until when.
    QDateTime espera_hasta;
    // The stored time of the issuer's last answer that this wait counts from, when it is later
    // than this computer's clock (then the wait is no longer than the AEAT asked, from now).
    QDateTime ultimo_adelantado;
    // The company's documents whose last record the AEAT refused, or that never goes for not
    // being the program's own, when the pass ended (-1: not counted): they cannot go until
    // corrected, and are told until then.
    int rechazados_sin_corregir = -1;
    int invalidos_sin_corregir = -1;
};

// Sends what the open company has waiting and returns when done. `ya`: the records waiting out
// their growing wait after a failure go now too, once (the user asked for the send); the AEAT's
// wait between requests is always kept. A pass running in this program ends first; another sender on
// the same file: nothing is done, and `motivo` says so. The pass's reads and writes run on a worker
// of its own with its own connection; on the interface thread the waits are a run under the run's
// panel, whose «Cancelar» stops the pass.
ResultadoEnvioVerifactu envia_cola_verifactu(bool ya = false);

// Starts sending what the open company has waiting and returns at once (after an issue, when a
// company opens, every few minutes). False when VERI*FACTU is off, no company is open or a pass
// runs.
bool inicia_envio_verifactu();

struct AjustesVerifactu;
// Whether a PKCS#12 certificate is a seal certificate (of a legal person, by its ETSI marks).
bool es_certificado_de_sello(const QString& fichero, const QString& clave);
// The address the records go to: the WSDL's VerifactuSOAP port of the environment («Pre»), www10 /
// prewww10 for a seal certificate (the setting «Sello» «1» or «0» decides instead of the
// certificate). Under «Pre», this computer's setting «VeriFactu»/«UrlPruebas» (a local test
// AEAT's) replaces it; nothing a company file holds ever does.
QString direccion_verifactu(const AjustesVerifactu& a);
// The authorities the AEAT's server certificate must chain to: this computer's setting
// «VeriFactu»/«CertificadoCA» (a local test AEAT's), else the system's (empty).
QString autoridades_verifactu();
// How a request to the AEAT goes: the company's certificate, those authorities, its waits and the
// SOAP headers.
OpcionesEnvioAgencia opciones_verifactu(const AjustesVerifactu& a);

// `cambios` written into the record `id` of the open file, its seal kept where it held; with
// `solo_desde`, only while the record is in that state (another workstation may have moved it).
bool escribe_registro_verifactu(BaseDatos& bd, qint64 id, const std::vector<std::pair<QString, QVariant>>& cambios,
                                const QString& solo_desde = {});

// What the user reads of a pass's outcome.
QString texto_resultado_verifactu(const ResultadoEnvioVerifactu& r);

// The marks of the record that corrects record `id` (FACTS of the AEAT: a held record is mended with
// Subsanacion «S»; a refused alta with «S» and RechazoPrevio «X», a refused correction of a held
// record with «S» and «S»; a refused cancellation is cancelled again with RechazoPrevio «S»; an alta
// that never went for not being the program's own is made anew with no marks). No value
// when the record cannot be corrected now (its answer is awaited, or it is not the document's last
// record).
struct MarcasCorreccion {
    QString operacion;       // «Alta» or «Anulacion»: what the new record is
    QString subsanacion;     // «S» or empty
    QString rechazo_previo;  // «X», «S» or empty
};
std::optional<MarcasCorreccion> marcas_correccion(BaseDatos& bd, qint64 id);

// The maker of a new record at the chain head for a document (the records' own writer installs
// it): it makes, in one write transaction of its own, the record of that document with those marks
// and returns its ID.
using HacedorCorreccionVerifactu =
    std::function<qint64(const QString& tipo, qint32 numero, const MarcasCorreccion& marcas)>;
void instala_hacedor_correcciones_verifactu(HacedorCorreccionVerifactu hacedor);

// Corrects record `id` by a new record made by the installed maker, then starts sending it.
// ErrorTarnex when it cannot be corrected now, or no maker is installed; nothing is written.
qint64 corrige_registro_verifactu(qint64 id);

// Asks the AEAT what it holds of record `id` and writes it on the row when the AEAT holds it; the
// text of what it said, for the user.
QString consulta_registro_verifactu(qint64 id);

// For the tests that kill a sender: called at each point of a send ("antes_peticion": its records
// marked, the request not gone; "respuesta_recibida": the answer in, nothing of it written;
// "respuesta_escrita" and "consulta_leida": written, not committed), on the thread that does the
// pass's database work (the pass's worker, when it started on the interface thread).
void pon_gancho_envio_verifactu(std::function<void(const QString& punto)> gancho);

// The windows of VERI*FACTU and the sender's start-up (at opening a company, then every few
// minutes).
void registra_verifactu_envio();

}  // namespace tarnex

#pragma once

// What the AEAT holds of a company file's issuer that the program folder cannot vouch for.
//
// The folder's ledger of what left the company files (LibroSalidas) knows every record this folder
// made. A company file whose last record it does not know (restored on another computer, brought from a
// lost or older program folder, put in place by hand) may be behind the AEAT: invoices declared
// after its copy are there and not in the file. Such a file is asked about before its first issue
// (at its opening, a run with «Cancelar»): the AEAT's records of the issuer in every month in which
// the file's series may still date an invoice (from the earliest date the issue would accept in
// any of them), page after page, each page read as it comes whatever it weighs, each paging key
// followed once and at most a bounded number of pages a month. Each record is judged by whose it
// is: only this NIF's and this installation's (its SistemaInformatico), with a number that fits its
// series, are taken. A number the file does not hold goes through the one writer of the numbers
// taken (the series' count goes past it, and the chain's guard refuses it), and the AEAT's last
// record becomes the chain's head, so the next record chains after it; an invoice the AEAT holds
// cancelled is cancelled in the file too, and a record waiting to go that the AEAT holds already
// is settled as held. The user is told what was found.
//
// When it cannot be asked (no certificate or its password, no network, the AEAT down or faulty,
// «Cancelar»), the question is kept owed in the ledger and asked by the sender before
// its first record goes; meanwhile the file gives no number the AEAT may hold: an issue into the
// issuer's series, or a cancellation, is refused and told what to do, unless the user gave the
// last number the AEAT holds of that series. A number the file gave again before (an older
// version, a number typed too low) is told, its record kept from going, with the way out.

#include "fiscal/agencia/PaseEnvio.h"
#include "fiscal/verifactu/SoapVerifactu.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tarnex {

class BaseDatos;

// At the open company's opening, before anything is issued: asks the AEAT when the folder does not
// cover the file, and tells the user what it found or why it could not ask (then offering to type
// the last number of each series). Never fails.
void consulta_salidas_al_abrir();

// For the sender's pass, before any record of the company file goes: the next request of the
// question still owed for it, or nothing. `dice` gets what the user must be told (the question
// could not be asked, numbers given twice). `del_usuario`: the user asked for the send, and the
// question is asked even where the user cancelled it before or the AEAT refused it a while ago.
// `esperan`, when given, is set when nothing is asked now while the records must wait for it.
std::optional<PeticionAgencia> consulta_salidas_pendiente(BaseDatos& bd, const QString& url,
                                                          const OpcionesEnvioAgencia& opciones,
                                                          const std::function<void(const QString&)>& dice,
                                                          bool del_usuario = false, bool* esperan = nullptr);

// Whether a question is owed for the company file (tests, the records window).
bool consulta_salidas_debida(BaseDatos& bd);

// Why a new record of the company file must wait for the question owed (an issue into `serie`;
// with `serie` empty, a cancellation): the text told, empty when it may be made.
QString espera_consulta_salidas(BaseDatos& bd, const QString& serie);

// The user types the last number the AEAT holds of each series of the open company whose file
// cannot be vouched for (its sede shows it): those series may issue again, after that number.
// What the user is told at the end; empty when nothing was given.
QString indica_ultimos_numeros_verifactu();

// The options of a query's request whose answer goes into `lector` as it comes, whatever it weighs.
OpcionesEnvioAgencia opciones_consulta(const OpcionesEnvioAgencia& o, const std::shared_ptr<verifactu::LectorConsulta>& lector);
// Why a query's answer was not read (`c`, read from the answer `h`), as the user is told it.
QString motivo_sin_respuesta(const verifactu::RespuestaConsulta& c, const RespuestaHttpAgencia& h);

// What the AEAT holds under invoice `id` (its number and date), asked now in a run with
// «Cancelar»: nothing, a record of this invoice (one of `huellas`, the fingerprints of its records
// in the file), another invoice's, or it could not be asked (`motivo`).
struct TenidoAeat {
    enum class Que { Nada, Esta, Otra, NoSePudo };
    Que que = Que::NoSePudo;
    QString motivo;
};
TenidoAeat que_tiene_la_aeat(const verifactu::IdFactura& id, const QStringList& huellas);

}  // namespace tarnex

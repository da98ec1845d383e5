#pragma once

// The direct-debit file of client receipts in the CSB 19 layout: one presenter, one ordering
// party, one record per pending receipt of a number range. It changes no receipt.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/base/Importe.h"
#include "treasury/remesas/RecibosRemesados.h"
#include <set>
#include <vector>

class QWidget;

namespace tarnex {

class Avance;

struct EntradaCsb19 {
    qint32 desde = 0;
    qint32 hasta = 0;
    QString estado;          // "Todos", or the state a receipt must have
    QDate cargo;             // the charge date
    QString carpeta;
    int longitud = 163;      // 162 or 163 characters a record
    std::set<qint32> fuera;  // receipts of the range left out (an earlier file carried them)
    EleccionRemesados remesados{};  // what the user chose about receipts earlier files carried
    // The pending receipts the user was shown before the questions: one that is no longer pending
    // when the disk is written (another run took it meanwhile) is left out, named.
    std::vector<qint32> revisados;
    // The user reviewed the range: `revisados` is all the disk may carry, even when it is none.
    bool revisado = false;
};

// The amount the disk carries for that receipt, in euros (a peseta company's too: banks take
// euros only): what the window shows beside the receipt's number. Nothing when it is not stored.
std::optional<Importe> importe_disco_csb19(qint32 numero);

// The receipts of the range and state filter, in number order.
std::vector<qint32> recibos_disco_csb19(const EntradaCsb19& entrada);

// The company's account that receives the money, each part as given (blank-padded to its width
// when written).
struct CuentaOrdenante {
    QString entidad, sucursal, dc, cuenta;
};

inline const QString kNombreCsb19 = QStringLiteral("CSB19_80");

// Writes "CSB19_80" in the folder with the pending receipts of the range and filter (one collected
// or sent already, "Pagado" or "Remesa", is left out: the run names them first) and records the
// receipts it carried, the file and its record landing together (EntregaFicheros); gives its path.
// Each debit is what the bank is asked for (importes_banco) in euro cents, whatever the company's
// main currency, under the euro record codes; the record keeps the euros. Names are in the file's
// set (JuegoCaracteres::Csb19) and the file is read back, record by record, before it is handed over.
// A receipt whose amount the layout cannot hold (negative, more than ten digits), one whose
// client's name has nothing left in the set, one changed outside the program, an empty charge
// date or a record that reads wrong refuse the run (RemesaRechazada) before the file exists; any other failure throws ErrorTarnex and leaves no file. With `avance`, it moves by one
// for each receipt written, and a stop there throws ProcesoCancelado, leaving no file.
// The disk is made outside the write hold; in the file's transaction the receipts are checked
// again: one collected or sent meanwhile is left out, and so is one another file carried, as
// `entrada.remesados` holds; those left out go to `dejados`. One changed meanwhile makes the disk
// again.
// The disk carries the receipts the user reviewed (`entrada.revisados`, none when the review showed
// none; with no review, the range as it reads when the run starts), never one added meanwhile; one deleted meanwhile is left out, and
// so is one of 0,00 (nothing to collect), each named in `dejados`. `escritos` gets how many
// receipts the disk carries.
QString genera_disco_csb19(const EntradaCsb19& entrada, const CuentaOrdenante& cuenta,
                           const QDateTime& momento, Avance* avance = nullptr,
                           RecibosDejados* dejados = nullptr, std::size_t* escritos = nullptr);

// Asks the four parts of the ordering account, each offering the stored setting (the company's
// collection account when that is empty, as the emission window or the remittance history keep
// it); a part must be
// digits only ("Introduzca solo valores numéricos." and the question again). The four are stored
// once all are answered; None, and nothing stored, when the user cancels any of them.
std::optional<CuentaOrdenante> pide_cuenta_ordenante(const QString& titulo);

}  // namespace tarnex

namespace tarnex {

// The whole run of the direct-debit disk window after its range checks: the folder (a missing
// one named and refused before any question), the ordering account, the file and the closing
// message, each refusal told in the window's caption `titulo`. The file is written off the
// interface thread under `ventana`; «Cancelar» (or Escape) stops it and leaves no file.
// True when the file was written.
bool ejecuta_disco_csb19(const EntradaCsb19& entrada, const QString& titulo, QWidget* ventana = nullptr);

}  // namespace tarnex

#pragma once

// The SEPA core direct-debit file (ISO 20022 pain.008.001.02) of one remittance, as the bank takes
// it: one payment information block, one transaction per line.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "treasury/remesas/RecibosRemesados.h"

class QWidget;

namespace tarnex {

class Avance;

// One line of a remittance as the window holds it: every value as shown.
struct LineaRemesa {
    QString recibo;   // "Numero" of [Recibos de Clientes]
    QString cliente;  // the debtor's name
    QString cc;       // the debtor's IBAN
    QString importe;  // the amount in euros, in the program's number format
    QString estado;   // the receipt's state (shown only)
    bool marcada = false;
};

// The header values that the file takes.
struct DatosFicheroSepa {
    QDate fecha;       // collection date
    QString titulo;    // names the file
    QString cc;        // creditor IBAN
    QString id;        // creditor identifier
    QString nm;        // creditor name
    QList<LineaRemesa> lineas;
    qint32 remesa = 0;  // the stored remittance, recorded with the receipts the file carried
    EleccionRemesados remesados{};  // what the user chose about receipts earlier files carried
};

// IBAN with its MOD 97-10 check holding: two capital letters, two digits, up to 30 capitals or
// digits, no blanks.
bool iban_valido(const QString& iban);
// SEPA creditor identifier: country, check digits, three-character business code and national
// identifier, the check digits MOD 97-10 over the national identifier and the country.
bool identificador_acreedor_valido(const QString& id);

// The file name for a remittance title: blanks as "_", characters a file name may not hold
// dropped, no leading dots; empty when nothing is left.
QString nombre_fichero_remesa(const QString& titulo);

// What keeps the file from being made from the creditor's data (account "CC:" and identifier
// "Identificacion:"), naming each field to fix; empty when both are right.
QString errores_acreedor(const QString& cc, const QString& id);

// The moment that names the next file of the open company: the clock, or one second after the last
// file's when that one was not earlier, so no two files share a message identifier. Recorded in
// the company's settings, under its write lock, before it is given.
QDateTime momento_fichero_sepa();

// The document, or an empty array with `error` set to the message for the user. `momento` is the
// creation time written into the identifiers. Reads the receipts, clients, banks and the setting
// "RellenarBic" of the open company. Every amount is in euros: a line of a receipt kept in the
// other currency must carry its euro amount (importes_banco, as the search lists it), or the file
// is refused naming it. Names and the address are in SEPA's set (LimpiarNombreSepa); a creditor or
// debtor whose name has nothing left there refuses the file, naming the receipts, and so does a
// document that does not validate against the pain.008.001.02 schema when it is read back.
QByteArray documento_pain008(const DatosFicheroSepa& datos, const QDateTime& momento, QString& error);

// Writes the remittance's file at `destino` with no question: what «Procesar» checks and reads
// refuses it (RemesaRechazada with the message for the user), and so does a receipt changed
// outside the program; one not pending is left out (all of them: refused); the file and the
// record of its receipts land together (EntregaFicheros). With `avance`, a stop there throws ProcesoCancelado and leaves no file.
void escribe_fichero_sepa(const DatosFicheroSepa& datos, const QString& destino, Avance* avance = nullptr);

// "&Procesar": checks the remittance, asks where to save it (proposing the title's name in the
// last folder used, else the user's documents folder), writes it (only then a previous file of
// that name is replaced), says where it went and opens it. Shows every refusal and failure;
// returns the path written, or empty. The check and the writing run off the interface thread
// under `ventana`, and «Cancelar» (or Escape) stops either: no file then, and the moment of the
// next file stays as it was. Before all that, receipts changed outside the program refuse the
// file, those that are not pending ("Pagado", "Remesa") are left out, each named with its state,
// and those an earlier file carried are left out unless the user sends them again
// (revisa_recibos_fichero); the document is made outside the write hold, and the writing checks
// the receipts again with the file held for writing: one collected or sent meanwhile is left out
// and named, and one another workstation's file carried meanwhile refuses the file, naming it, or
// is left out and named when the user chose to leave out what earlier files carried; one deleted or
// changed since it was read (the lines would debit what it held then) is left out and named. A
// line the bank would refuse (no receipt, 0,00 or less, no valid IBAN) refuses the file, each
// receipt named with why. The file and the record of
// the receipts it carried land together (EntregaFicheros); those are handed back in `escritas`.
QString generarSepa(const DatosFicheroSepa& datos, QWidget* ventana = nullptr, QList<LineaRemesa>* escritas = nullptr);

}  // namespace tarnex

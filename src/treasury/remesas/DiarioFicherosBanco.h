#pragma once

// What each bank file took to the bank, kept in the folder's ledger of what left the company files
// (LibroSalidas: FicherosBanco and RecibosBanco) as well as inside them: a restore brings back a
// company's file as it was, and the bank files made since, with the receipts they carried, would
// go with it. The restore names them and writes their record back into what it restores, so the
// next remittance leaves those receipts out unless its user chooses to send them again. They are
// kept by the company's identity, never by its file's name, and each receipt by its own client,
// amount and invoice: a receipt of the same number of another client or invoice is another one.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace tarnex {

class BaseDatos;

struct ReciboAnotado {
    qint32 numero = 0;
    double euros = 0;          // asked of the bank
    double importe = 0;        // the receipt's own amount when it went
    QString cliente, factura;  // its client's code and its invoice («F27 - 3»; «#12» a draft's number)
};

struct FicheroBancoAnotado {
    QString empresa;   // the company file ("01.MDB") that made it
    QString formato, fichero;
    QDateTime fecha;   // when the file was written
    QDate cargo;
    qint32 remesa = 0;
    std::vector<ReciboAnotado> recibos;
};

// In the bank file's own transaction (the one that writes its receipts' rows of [Recibos
// Remesados] of `bd` with `desde` < ID <= `hasta`): the file and its receipts, into the ledger.
void anota_diario_ficheros_banco(BaseDatos& bd, qint64 desde, qint64 hasta);
// In the transaction that takes that record back (the file never got its name): the ledger's too.
void olvida_diario_ficheros_banco(BaseDatos& bd, qint64 desde, qint64 hasta);

// The bank files of company file `empresa` (its identity) written after `desde`, in the order they
// were written.
std::vector<FicheroBancoAnotado> ficheros_banco_desde(const QString& empresa, const QDateTime& desde);

// One a line: "- Fichero SEPA «remesa.xml» del 05/06/2024 10:30: recibos 1 (10,00), 2 (20,00)".
QString lista_ficheros_banco(const std::vector<FicheroBancoAnotado>& ficheros);

// Writes into `bd` (a restored company, before it is put in place) the record of those files for
// the receipts it holds, of the same client, amount and invoice, that its own record does not name
// as carried by them. Gives how many receipts' records were written. In a transaction of its own.
int reanota_ficheros_banco(BaseDatos& bd, const std::vector<FicheroBancoAnotado>& ficheros);

}  // namespace tarnex

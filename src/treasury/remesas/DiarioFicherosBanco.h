#pragma once

// What each bank file took to the bank, kept beside the companies as well as inside them
// ("cnfg/ficheros_banco.txt" of the program folder, one line a file): a restore brings back a
// company's file as it was, and the bank files made since, with the receipts they carried, would
// go with it. The restore names them and writes their record back into what it restores, so the
// next remittance leaves those receipts out unless its user chooses to send them again.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace tarnex {

class BaseDatos;

struct FicheroBancoAnotado {
    QString empresa;   // the company file ("01.MDB")
    QString formato, fichero;
    QDateTime fecha;   // when the file was written
    QDate cargo;
    qint32 remesa = 0;
    std::vector<std::pair<qint32, double>> recibos;  // number, euros asked of the bank
};

// Adds the file whose receipts are the rows of [Recibos Remesados] of `bd` with `desde` < ID <=
// `hasta`, once it stands under its name. A failure to write it is no failure of the file.
void anota_diario_ficheros_banco(BaseDatos& bd, qint64 desde, qint64 hasta);

// The bank files of company file `empresa` written after `desde`, in the order they were written.
std::vector<FicheroBancoAnotado> ficheros_banco_desde(const QString& empresa, const QDateTime& desde);

// One a line: "- Fichero SEPA «remesa.xml» del 05/06/2024 10:30: recibos 1 (10,00), 2 (20,00)".
QString lista_ficheros_banco(const std::vector<FicheroBancoAnotado>& ficheros);

// Writes into `bd` (a restored company, before it is put in place) the record of those files for
// the receipts it holds that its own record does not name as carried by them. Gives how many
// receipts' records were written. In a transaction of its own.
int reanota_ficheros_banco(BaseDatos& bd, const std::vector<FicheroBancoAnotado>& ficheros);

}  // namespace tarnex

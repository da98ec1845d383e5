#pragma once

// The SEPA direct-debit file of client receipts in the norm 19-14 flat layout (records of 600
// characters), and the mark that the written receipts carry afterwards.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "treasury/remesas/RecibosRemesados.h"

class QWidget;

namespace tarnex {

class Avance;
class EntregaAbierta;

// One receipt of the emission window's list, as stored but for its amount.
struct ReciboEmision {
    qint32 numero = 0;
    QString entidad, sucursal, dc, cuenta, iban;
    double importe = 0;  // what the file asks the bank for, in euros (importes_banco)
    qint32 cliente = 0;
    QVariant factura;
    QDate vencimiento;
    QString estado;

    // IBAN head, bank, branch, control digits and account joined.
    QString iban_completo() const { return iban + entidad + sucursal + dc + cuenta; }
    // Every part of a Spanish account at its length.
    bool cuenta_completa() const;
    bool sin_datos_bancarios() const;
};

// The receipts due between the two dates (both included) in that state ("Todos": any), in
// number order.
std::vector<ReciboEmision> seleccion_emision(const QString& estado, const QDate& desde, const QDate& hasta);

// The fixed-pitch line of the list: heading and one receipt.
QString cabecera_lista_emision();
QString linea_emision(const ReciboEmision& r);

struct DatosAcreedor {
    QString nombre;
    QString identificador;      // without separators
    QString codigo_comercial;   // "000"
    QString iban, entidad, sucursal, dc, cuenta;
    bool rellenar_bic = false;
};

struct EntradaNorma1914 {
    QString version;            // "19143" or "19154"
    QDate cargo;
    QString carpeta;
    QString nombre;             // the remittance's file name
    DatosAcreedor acreedor;
    std::vector<ReciboEmision> recibos;   // the marked ones, in list order
    EleccionRemesados remesados{};  // what the user chose about receipts earlier files carried
};

inline constexpr int kMaximoRecibosNorma1914 = 999;

// A plain file name (no folder, no "..", no separators).
bool nombre_fichero_valido(const QString& nombre);

// Writes the file, in euros, and records the receipts it carried with their amounts as they stand
// (importes_banco), the two landing together
// (EntregaFicheros); gives its path. Refuses (RemesaRechazada, naming the receipts) a name that is
// not a plain file name, more than 999 receipts, receipts changed outside the program, receipts
// without a positive amount, a valid IBAN, a client or
// an invoice number, and a creditor or debtor whose name has nothing left in SEPA's set (every
// text of the records is in that set, JuegoCaracteres::Sepa), before the file exists; the records
// are read back before the file is handed over, and one that reads wrong refuses it too. Other failures throw ErrorTarnex and leave no file.
// With `avance`, it moves by one for each receipt written, and a stop there throws
// ProcesoCancelado, leaving no file.
// The file is made outside the write hold; in the file's transaction the receipts are checked
// again: one collected or sent meanwhile ("Pagado", "Remesa") is left out, and so is one another
// file carried, as `entrada.remesados` holds; those left out go to `dejados` (all of them: refused).
// One changed meanwhile makes the file again. With `abierta`, the file's mark is kept for the
// marking of its receipts (EntregaAbierta).
QString genera_norma1914(const EntradaNorma1914& entrada, const QDateTime& momento, Avance* avance = nullptr,
                         RecibosDejados* dejados = nullptr, std::unique_ptr<EntregaAbierta>* abierta = nullptr);

// The written receipts become "Pagado" (or "Remesa") with the note of the remittance `nombre`
// appended to their remarks, all in one transaction (the file recorded them already). With
// `avance`, it moves by one for each receipt, and a stop there throws ProcesoCancelado: no receipt
// is marked.
void marca_remesa(const std::vector<ReciboEmision>& recibos, bool pagados, const QDate& cargo,
                  const QString& nombre, Avance* avance = nullptr);

// The emission window's run once its fields are read: the receipts checked (revisa_recibos_fichero),
// the file written off the interface under `ventana`, then «¿Desea marcar todos los registros como
// pagados?» and the marking, the file's mark kept until the marking lands (a run that dies at the
// question leaves it for the next opening), each refusal, stop and failure told under `titulo`.
// True when the file was written.
bool ejecuta_norma1914(EntradaNorma1914 entrada, const QString& titulo, QWidget* ventana = nullptr);

// For the settling of a dead run's 19-14 file that stands (its mark `marca`, its record the rows
// after `desde` up to `hasta` of [Recibos Remesados]): its receipts still pending are named and
// the run's question is asked again (Sí «Pagado», No «Remesa», Cancelar: they stay «Pendiente»,
// carried by the file); the marking and the mark's clearing land together, and a refused marking
// is told. The mark goes in every case.
void remata_norma1914(qint64 marca, const QString& fichero, qint64 desde, qint64 hasta);

}  // namespace tarnex

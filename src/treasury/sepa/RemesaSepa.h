#pragma once

// Stored SEPA remittances ([Remesa_cabecera], [Remesa_linea]), the receipts search that fills
// them, the creditor settings and the state changes of client receipts.

#include "treasury/remesas/AjustesRemesa.h"
#include "treasury/sepa/FicheroSepa.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarnex {

class Avance;

struct CabeceraRemesa {
    qint32 numero = 0;  // ID_remesa_cabecera; 0 while not stored
    QString titulo;
    int estado = 0;  // 0 "Abierta", 1 "Cerrada"
    QDate fecha;
    QString recibos = QStringLiteral("0");
    QString total = QStringLiteral("0.00");
    QString cc, nm, id;
};

struct Remesa {
    CabeceraRemesa cabecera;
    QList<LineaRemesa> lineas;
};

// A client receipt found by the search, every field as shown.
struct ReciboEncontrado {
    QString NumeroRecibo, CC, Importe, NombreCliente, Factura, Vencimiento, Estado;
    bool marcado = false;
};

struct BusquedaRecibos {
    QList<ReciboEncontrado> recibos;
    bool filasSinMarcar = false;  // a receipt without an account was left unmarked
    bool importeCero = false;
    bool importeNegativo = false;  // a refund was listed and left unmarked
};


// The company's creditor identifier as the settings tab computes it: its tax number, that business
// code and the country of the collection account's IBAN prefix; `guiones` gives the form shown.
QString identificador_acreedor_empresa(const QString& iban, const QString& codigo, bool guiones);

// The header of a new remittance: today, the company's cleaned name, the collection account of
// the settings and the creditor identifier (the personalised one when it is ticked).
CabeceraRemesa cabecera_nueva();
// A stored remittance, its lines in stored order with their receipts' current states; the count
// and total recomputed from the lines when it has any. Empty optional when it is not stored.
std::optional<Remesa> lee_remesa(qint32 numero);
// Stores header and lines in one transaction (lines replaced); gives the remittance's number.
// Errors reach the caller with nothing stored.
qint32 guarda_remesa(const Remesa& r);

// Number text as the window shows it: no grouping, "," decimals, no trailing zeros.
QString texto_numero(double valor);
// Count and total of lines (total rounded to DecimalesTotalDocumento).
void totales_remesa(const QList<LineaRemesa>& lineas, QString& recibos, QString& total);

// Client receipts due between the two days, of that state ("Todos": any), by number, each with
// the amount the file will ask the bank for, in euros (importes_banco); those with a valid IBAN
// are marked, save refunds (a negative amount), which a direct debit cannot collect.
// With `avance` it moves a step per receipt and takes the user's stop at once (ProcesoCancelado).
BusquedaRecibos busca_recibos(const QString& estado, const QDate& desde, const QDate& hasta, Avance* avance = nullptr);
// Appends the marked receipts that are not among the lines yet; gives how many were added.
int agrega_marcados(const BusquedaRecibos& b, QList<LineaRemesa>& lineas);

// Sets the state of those receipts, resealed, in one transaction; those put back to "Pendiente"
// from "Remesa" or "Pagado" count as returned for the next file. One changed outside the program
// refuses the change (RecibosAlterados, naming them). Errors reach the caller.
void cambia_estado_recibos(const QList<qint32>& numeros, const QString& estado);
// The state of a receipt, or " ¡¡ NO EXISTE !! ".
QString estado_recibo(const QString& numero);

}  // namespace tarnex

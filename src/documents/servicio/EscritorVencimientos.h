#pragma once

// The writer of dues rows beside the document service, for what is written on them outside their
// document's save: the rows of the receipts and payments window, the states and notes that
// remittances set, a receipt's bank account, the accounting link's posted mark and the carry-over
// of pending dues into a new company. Each write is one transaction (a savepoint of the caller's
// when one is open). A client receipt is written as the program's own writes seal it: its seal is
// checked first and the row sealed again only when it held (one the write creates is sealed), and
// a write that collects, sends or changes it is refused when it was changed outside the program
// (RecibosAlterados, naming it). The other dues tables carry no seal. For every kind the writer
// keeps a document's dues within its total, a due marked paid as it was shown, and each number
// given once (core/data/NumeracionVencimientos).

#include "core/base/ErrorTarnex.h"
#include "core/data/DepuracionDocumentos.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;

// What a window showed of a stored due: its state and amount as they were read.
struct VencimientoMostrado {
    QString estado;
    QVariant importe;
    // A client receipt: the bank file that carried it as it was shown (its [Recibos Remesados]
    // row, 0 none). Marked «Pagado» while another file carries it, the bank would charge it too.
    qint64 remesa = 0;
};

// A due marked «Pagado» over one another workstation changed since it was shown: the text says
// what it is now.
class VencimientoCambiado : public Rechazo {
public:
    using Rechazo::Rechazo;
};

// A whole row of a dues table as a window gives it (column -> value; the columns the table lacks
// are passed over): a new row when `nuevo`, else the stored row of the same key changed. A row not
// stored is refused with the data layer's error; a new row's number stored meanwhile, or given
// before to a due since deleted, is refused (NumeroVencimientoTomado, naming it). A write that
// takes a document's dues further past its total (a second collection or payment of what was
// collected or paid) is refused (CobrosSobreTotal, naming them); one that marks a stored due
// «Pagado» when it no longer stands as `mostrado` says is refused (VencimientoCambiado). All is
// judged in the write's transaction, with the file held for writing.
void guarda_vencimiento(BaseDatos& bd, const QString& tabla, const QVariantMap& valores, bool nuevo,
                        const std::optional<VencimientoMostrado>& mostrado = std::nullopt);
// While one lives on a thread, the dues it writes are a credit's settlement of its invoice
// (SaldoFacturas): they bring the invoice's dues back to its total, as its paper says, past what
// is left of it to collect, which the limit above would refuse.
class SaldoDeAbonos {
public:
    SaldoDeAbonos();
    ~SaldoDeAbonos();
    SaldoDeAbonos(const SaldoDeAbonos&) = delete;
    SaldoDeAbonos& operator=(const SaldoDeAbonos&) = delete;
};

// A due a write took away put back as it was, under its own number (which it keeps: it was never
// given to another due): a cancellation its agency refused. False when a row holds that number.
bool repone_vencimiento(BaseDatos& bd, const QString& tabla, const QVariantMap& valores);

// What the bank goes on with when a receipt it holds changes in those words ("importe",
// "vencimiento", "cliente", "cuenta"): the text its writers give the user with the receipts.
QString consecuencia_cambio_en_banco(const QStringList& palabras);

// The row of that key, gone (nothing when it is not stored; its number is not given again); a
// client receipt changed outside the program is refused (RecibosAlterados).
void elimina_vencimiento(BaseDatos& bd, const QString& tabla, const QVariant& numero);

// One column changed on stored rows: its value, or the value appended to the text it holds.
struct CambioVencimiento {
    QString columna;
    QVariant valor;
    bool anade = false;
};

// The columns changed on the rows of those keys, each row in the order given, in one transaction;
// a key not stored is passed over. `paso` runs before each row (a stop thrown there takes it all
// back). A column the table lacks is refused (ErrorTarnex) with nothing written.
void cambia_vencimientos(BaseDatos& bd, const QString& tabla, const std::vector<qint32>& numeros,
                         const std::vector<CambioVencimiento>& cambios, const std::function<void()>& paso = {});

// A mark that another area keeps on dues rows (the accounting link's `contabilidado`), on the rows
// of those keys: nothing of what they hold changes, so no row is refused, and the seal keeps
// saying what it said (sealed again only where it held). `paso` as in cambia_vencimientos.
void marca_vencimientos(BaseDatos& bd, const QString& tabla, const std::vector<qint32>& numeros,
                        const QString& columna, const QVariant& valor, const std::function<void()>& paso = {});

// The carry-over: the rows of `tabla` in `origen` that `condicion` picks (SQL over its columns,
// `parametros` bound) added to the same table of `destino` as they stand, column by column for
// the columns both share. A client receipt whose seal holds in `origen` is sealed as `destino`
// stores it; one changed or unsealed there keeps the seal it came with, so the change stays
// visible. A key `destino` holds already, or a text refused (counted in `no_validos` when it was
// not valid UTF-8), stops it with the data layer's error. In the caller's transaction of
// `destino` or one of its own.
void copia_vencimientos(BaseDatos& origen, BaseDatos& destino, const QString& tabla, const QString& condicion,
                        const QVariantList& parametros, long* no_validos);

// The dues a company's copy keeps for its new year (servicio_traspasa_vencimientos): the rows of
// `tabla` that `condicion` picks go (every row when it is empty), the others take 1, 2... in the
// order of their former numbers; a client receipt whose seal held is sealed again under its new
// number, and one changed outside the program keeps showing it. One transaction of `bd`; errors
// reach the caller with nothing written.
NumerosTraspasados traspasa_vencimientos(BaseDatos& bd, const QString& tabla, const QString& condicion = {},
                                         const QVariantList& parametros = {});

}  // namespace tarnex

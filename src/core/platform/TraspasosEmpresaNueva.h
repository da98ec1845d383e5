#pragma once

// What the new year's company took from this one: each pending delivery note, receipt and payment
// that its copy carried is marked here, in [Traspasos Empresa Nueva], in the same write hold as the
// copy's snapshot, so that this company never invoices, collects, pays, sends to the bank, changes
// or deletes it again. The writers of those rows (the document service, the dues' writer, a bank
// file's delivery) ask exige_no_traspasados inside their own transaction.
// While the copy's run lives its marks name its lock (`Cerrojo`): the items are on their way. Once
// the new company stands under its name the lock is cleared. A mark whose run died is settled by
// the first writer that meets it: it stands when the new company's file is there, else it goes.

#include "core/base/ErrorTarnex.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;

// The table of the marks.
QString tabla_traspasos();
// The prefix of the runs of the pending items' import ("tmp/traspaso-"), whose lock its marks name.
QString prefijo_traspaso_pendientes();
// The kinds of the marks that are not a dues table (a dues table is named by itself).
QString traspaso_albaranes_venta();
QString traspaso_albaranes_compra();

// A write refused because what it takes went to the new year's company; its text names that
// company and the items.
class TraspasadoEmpresaNueva : public Rechazo {
public:
    using Rechazo::Rechazo;
};

// How the user names one item a carry took ("Albarán nº 0000012", "Recibo nº 5"...).
QString nombre_item_traspasado(const QString& tabla, qint32 numero);

// The refusal's text for the items of `tabla` among `numeros` that went (or are going) to a new
// year's company, or the empty text when none did. Read in the caller's write transaction; marks
// of a dead copy are settled there.
QString texto_traspasados(BaseDatos& bd, const QString& tabla, const std::vector<qint32>& numeros);
// The same, thrown as TraspasadoEmpresaNueva.
void exige_no_traspasados(BaseDatos& bd, const QString& tabla, const std::vector<qint32>& numeros);

// The refusal of a copy that would carry the pending items again: another new year's company
// took them already (its marks stand) or is taking them now; empty when none did. Marks of a dead
// copy are settled as above.
QString texto_traspaso_anterior(BaseDatos& bd);

// What a carry of pending items into another company (the new year's copy, the import of the
// pending items) takes from this one.
struct Traspaso {
    QString fichero;   // the company that takes them: its file name in the program folder
    QString nombre;    // how the user names it
    QString cerrojo;   // the carry's run lock
    std::vector<QString> tablas_vencimientos;
    bool renumera = true;          // the dues take 1, 2... there in the order of their numbers; else their own
    bool solo_pendientes = false;  // only the dues «Pendiente»; else every due not «Pagado»
    // A carry of chosen documents (the documents' import) takes those of kind `tipo` numbered
    // `desde`..`hasta` that are not in `fuera` (those the company that takes them has already),
    // and nothing else: no pending note nor due, and it neither refuses nor is refused by a carry
    // of every pending item, only by a carry that took one of those documents.
    struct Documentos {
        QString tipo;
        qint64 desde = 0, hasta = 0;
        std::vector<qint32> fuera;
    };
    std::optional<Documentos> documentos{};
};

// The one place a carry decides and marks what it takes, in `bd` (the old company, inside the
// carry's write hold of it): refused (TraspasadoEmpresaNueva) when another carry took them already
// or is taking them; else every pending delivery note (but those a carry of chosen documents
// took) and the dues `t` says of documents that count (never a cancelled invoice's), each with its
// number in the company that takes them; or, for a carry of chosen documents, those. Gives how
// many were marked.
long marca_traspasos(BaseDatos& bd, const Traspaso& t);
// The condition over a table's key `clave` that picks, of the rows of a table, those the carry
// marked: bound with the mark's table name (as marked) and the carry's lock.
QString filtro_traspasados(const QString& clave);
// In the company that takes them, inside the transaction that writes them: the carry's items
// arrived. A run that died is settled by it.
void anota_traspaso_recibido(BaseDatos& nueva, const QString& cerrojo, const QString& origen);
// Whether the items of the carry with that lock reached the company of file `fichero`.
bool traspaso_llegado(const QString& fichero, const QString& cerrojo);
// Once the new company stands: its marks no longer name the run.
void confirma_traspasos(BaseDatos& bd, const QString& cerrojo);
// A copy stopped or failed: its marks go.
void deshace_traspasos(BaseDatos& bd, const QString& cerrojo);

// The company of file `fichero` has been deleted: every company file of the program folder drops
// the marks that name it, so that what it carried is taken again where it came from (and a new
// copy may carry it). Gives the files whose marks could not be dropped (a company whose password
// was not given in this run is not written).
QStringList olvida_traspasos_a(const QString& fichero);

}  // namespace tarnex

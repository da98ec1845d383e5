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
#include <vector>

namespace tarnex {

class BaseDatos;

// The table of the marks.
QString tabla_traspasos();
// The kinds of the marks that are not a dues table (a dues table is named by itself).
QString traspaso_albaranes_venta();
QString traspaso_albaranes_compra();

// A write refused because what it takes went to the new year's company; its text names that
// company and the items.
class TraspasadoEmpresaNueva : public Rechazo {
public:
    using Rechazo::Rechazo;
};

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

// The copy's marks, written in `bd` (the old company, inside the copy's hold): every pending
// delivery note and every due not paid, as the copy carries them, each with its number in the new
// company; `fichero` is the new company's file name in the program folder, `nombre` how the user
// names it, `cerrojo` the copy's run lock. Gives how many were marked.
long marca_traspasos(BaseDatos& bd, const QString& fichero, const QString& nombre, const QString& cerrojo,
                     const std::vector<QString>& tablas_vencimientos);
// Once the new company stands: its marks no longer name the run.
void confirma_traspasos(BaseDatos& bd, const QString& cerrojo);
// A copy stopped or failed: its marks go.
void deshace_traspasos(BaseDatos& bd, const QString& cerrojo);

}  // namespace tarnex

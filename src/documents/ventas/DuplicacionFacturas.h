#pragma once

// Copying one stored sales invoice to a range of clients: each copy is a new invoice made from the
// stored one as a model and saved through the document service. It gets the next number of the
// table, its client's name, address and telephone, and takes its lines' stock out (serial numbers
// are not copied). No receipts and no issued number; sealed, with its creation version, as any
// new invoice.

#include <QString>

class QWidget;

#include <optional>

namespace tarnex {

enum class OpcionImpresion { Si, No, Preguntar };

struct DuplicacionFacturas {
    QString factura;                  // the source number as typed
    qint32 desde = 0, hasta = 0;      // client codes, both included
    OpcionImpresion impresion = OpcionImpresion::Preguntar;
    std::optional<qint32> formato;    // print format; none prints nothing
    QString titulo = QStringLiteral("Duplicar Facturas");
};

// The right that the run needs.
inline QString derecho_duplicar_facturas() { return QStringLiteral("C72"); }

// One copy of invoice `origen` for client `cliente`, in one transaction (header, lines, stock
// movements, version and seal, or nothing). Gives the new number. Errors reach the caller; a source
// whose reference lines bill delivery notes is refused (Rechazo, the note named): a copy never
// bills a note again.
qint32 duplica_factura(qint32 origen, qint32 cliente);

// "Factura nº " + N + LF + "para el cliente " + code + " - " + name + LF + "creada correctamente."
QString texto_factura_duplicada(qint32 numero, qint32 cliente);

// The run once the user confirmed it: a missing source is told; then one copy per client in
// ascending code, each its own transaction, made off the interface thread when `ventana` is given
// («Cancelar» or Escape stops between two copies); then each copy made is told and printed as
// the print option says (`Copias` times, at least once). An error stops the run with the standard
// error message, a stop says how many were made; the copies made before either stay. Gives the
// number of copies made.
int ejecuta_duplicacion(const DuplicacionFacturas& d, QWidget* ventana = nullptr);

}  // namespace tarnex

#pragma once

// The receipts and payments window opened on a new due for what an invoice still owes: the
// sales invoices' receipt and the purchase invoices' payment, its fields filled by index from the
// document and from the party's bank; or on a stored due to collect it.

#include <QString>
#include <utility>
#include <vector>

namespace tarnex {

struct VencimientoNuevo {
    QString tabla;           // the dues table ("Recibos de Clientes", "Pagos a Proveedores")
    QString alta_rapida;     // the number the new due takes
    QString tabla_tercero;   // "Clientes" or "Proveedores"
    QString tercero;         // the party's code as typed
    QString caja;            // the default cash box
    QString importe;         // the amount still owed, as shown
    QString serie, contador; // the document's number
    QString orden;           // the due's place among the document's
    QString descripcion;
    // A rectifying invoice's receipt carries its mark.
    bool rectificativa = false;
    // The document's currency (1 or 2), which the due is in; 0 the main one.
    qint16 moneda = 0;
    // Further fields of the kind, by index.
    std::vector<std::pair<int, QString>> otros;
};

// Opens the window modeless and fills the new due; false when it could not be opened (told
// there). Throws what reading the company or the party throws.
bool abre_vencimiento_nuevo(const VencimientoNuevo& v);

// Opens the window modeless on the stored due `numero` of `tabla`, proposed as collected (its
// state «Pagado», to be saved there); false when it could not be opened (told there).
bool abre_vencimiento_a_cobrar(const QString& tabla, qint32 numero);

}  // namespace tarnex

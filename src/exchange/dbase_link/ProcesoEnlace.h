#pragma once

// The export run of the accounting links: one kind of document over a number range becomes the
// journal and sub-account files of the link folder. Both files are built in a folder of the run's
// own, copied into the link folder under temporary names, the documents are marked in one
// transaction and only then do the copies take the files' names; any failure leaves the link
// folder and the marks as they were.

#include "core/base/Avance.h"
#include "exchange/dbase_link/AsientosEnlace.h"

#include <QString>
#include <functional>

namespace tarnex {

// What the window hands to the run: the kind ("Facturas de Venta", "Facturas de Compra",
// "Recibos de Clientes", "Pagos a Proveedores") and its field texts.
struct PeticionEnlace {
    QString tipo;
    QString carpeta;   // field 0
    CuentasEnlace cuentas;
    QString desde, hasta, forma_pago;   // fields 10 to 12
};

// Runs the export and gives the number of documents transferred. Failures throw ErrorTarnex; a
// client receipt changed outside the program refuses the run (RecibosAlterados, naming it) with
// nothing exported or marked. The selection is read and marked in one write transaction.
// `pitido` sounds for an entry that does not balance. With `avance`, it moves by one for each
// document read and each one marked, and a stop there throws ProcesoCancelado: nothing marked,
// the link folder as it was.
int exporta_enlace(const PeticionEnlace& p, const VarianteEnlace& v, const std::function<void()>& pitido,
                   Avance* avance = nullptr);

// "<program folder>/Enlace", the link folder of a fresh installation.
QString carpeta_enlace_predeterminada();

// The beep of an unbalanced entry: the desktop's by default; tests install their own. An empty
// function puts the desktop's back.
void fija_aviso_sonoro(std::function<void()> aviso);
void aviso_sonoro();

}  // namespace tarnex

#pragma once

// The numbers of receipts and payments of every kind: a number once given is never given again,
// not even after its due is deleted (a bank file, a printed receipt or the books may still name
// it). The company keeps, for each dues table, the last number given ([Numeracion Vencimientos]);
// the next is one more than that or than the highest stored, whichever is higher. The writes take
// them inside the caller's transaction, with the file held for writing.

#include "core/base/ErrorTarnex.h"

#include <QString>

namespace tarnex {

class BaseDatos;

// What a due of `tabla` is called: "recibo", "cobro" (a sales note's) or "pago".
QString palabra_vencimiento(const QString& tabla);

// The number a new due of `tabla` would take now: proposed, nothing taken.
qint32 numero_vencimiento_siguiente(BaseDatos& bd, const QString& tabla);

// `numero` as a number of `tabla`: refused (ErrorTarnex, with a message naming the kind of due)
// past the largest number a due can take. Numbers given one after another go through it.
qint32 numero_vencimiento_valido(const QString& tabla, qint64 numero);

// `cuantos` numbers of `tabla` taken from the next one on: the first of them.
qint32 toma_numeros_vencimiento(BaseDatos& bd, const QString& tabla, int cuantos);

// Numbers up to `ultimo` given in `tabla` (rows just written with numbers of their own).
void anota_numeros_vencimiento(BaseDatos& bd, const QString& tabla, qint32 ultimo);

// Every number stored in `tabla` so far kept as given: before rows of it are deleted.
void recuerda_numeros_vencimiento(BaseDatos& bd, const QString& tabla);

// After the new year's copy numbered its dues 1, 2...: the numbers go on after `ultimo`.
void reinicia_numeros_vencimiento(BaseDatos& bd, const QString& tabla, qint32 ultimo);

// A number chosen for a new due refused: another workstation gave it meanwhile, or it was given
// to a due since deleted. The text names it and the number to use instead.
class NumeroVencimientoTomado : public Rechazo {
public:
    NumeroVencimientoTomado(const QString& texto, qint32 propuesto) : Rechazo(texto), propuesto_(propuesto) {}
    qint32 propuesto() const { return propuesto_; }

private:
    qint32 propuesto_;
};

// Number `numero` taken for a new due of `tabla` (typed or proposed earlier); refused
// (NumeroVencimientoTomado) when a due holds it or it was given before.
void toma_numero_vencimiento(BaseDatos& bd, const QString& tabla, qint32 numero);

}  // namespace tarnex

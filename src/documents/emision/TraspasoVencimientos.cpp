/*
 * Deletes the picked rows of a dues table and closes the gaps in the numbering of the rest, in one
 * transaction. The rows left are first read into memory with the outcome of their seal check, then
 * updated one by one by rowid. The check has to come before the renumbering, because a new number
 * changes what the seal must be.
 */
#include "documents/emision/TraspasoVencimientos.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"

#include <optional>

namespace tarnex {

namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");

struct FilaTraspasada {
    qint64 rowid = 0;
    qint32 numero = 0;
    std::optional<TextoSelloFila> sello;  // a receipt whose seal held: its seal's text
};

}  // namespace

NumerosTraspasados traspasa_vencimientos(BaseDatos& bd, const QString& tabla, const QString& condicion,
                                         const QVariantList& parametros) {
    NumerosTraspasados r;
    if (!bd.existe_tabla(tabla)) return r;
    const DefTabla def = bd.definicion_tabla(tabla);
    // The number column is the first field of the table's first index.
    const DefIndice* indice = def.primer_indice();
    if (!indice || indice->Campos.isEmpty())
        throw ErrorTarnex(errores::ElementoNoEncontrado, QStringLiteral("La tabla %1 no tiene clave").arg(tabla));
    const QString columna = indice->Campos.first();
    const int pos = def.posicion_campo(columna);
    const QString t = cita_identificador(def.Nombre);
    const QString n = cita_identificador(columna);
    const bool recibos = def.Nombre.compare(Recibos, Qt::CaseInsensitive) == 0;

    Transaccion tr(bd);
    bd.Execute(condicion.isEmpty() ? QStringLiteral("DELETE FROM %1").arg(t)
                                   : QStringLiteral("DELETE FROM %1 WHERE %2").arg(t, condicion),
               condicion.isEmpty() ? QVariantList{} : parametros);
    std::vector<FilaTraspasada> filas;
    {
        // The inner block ends the reading before the updates to the same table begin.
        LecturaSellos l(bd, def.Nombre, QStringLiteral("ORDER BY %1").arg(n), {});
        const bool sellada = recibos && l.con_hash();
        while (l.siguiente()) {
            FilaTraspasada f;
            f.rowid = l.rowid();
            f.numero = l.valores()[static_cast<std::size_t>(pos)].toInt();
            // A receipt with an empty or mismatched seal gets no text here, so its [hash] is left
            // untouched below and its new number does not hide the change.
            if (sellada && !l.guardado().isEmpty() && l.guardado() == l.sello()) f.sello = l.texto_sello();
            filas.push_back(std::move(f));
        }
    }
    // Going up, a row never takes a number that a later row still holds: the i-th number is at
    // least i.
    r.reserve(filas.size());
    const QString numera = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(t, n);
    const QString numera_y_sella = QStringLiteral("UPDATE %1 SET %2 = ?, [hash] = ? WHERE rowid = ?").arg(t, n);
    // Former numbers 3, 7 and 9 become 1, 2 and 3; 3 is free by then because its row moved first.
    // This relies on former numbers that are distinct and start at 1 or above.
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const FilaTraspasada& f = filas[i];
        const qint32 nuevo = static_cast<qint32>(i + 1);
        // Rows that keep their number are recorded too, so the result pairs the old and new number
        // of each row left.
        r.emplace_back(f.numero, nuevo);
        if (nuevo == f.numero) continue;
        // The new seal comes from the text already read with only the number replaced, and is
        // written in the same UPDATE as that number.
        if (f.sello)
            bd.Execute(numera_y_sella, {nuevo, sello_con_cambios(*f.sello, {{pos, QVariant(nuevo)}}), f.rowid});
        else
            bd.Execute(numera, {nuevo, f.rowid});
    }
    tr.confirma();
    return r;
}

}  // namespace tarnex

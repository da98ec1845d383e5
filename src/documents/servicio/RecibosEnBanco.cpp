/*
 * Finds the receipts a bank file still holds and keeps a write from touching them until the user
 * agrees. A writer calls the check, which throws for receipts not accepted on this thread. The
 * retry loop at the end catches that, asks, and runs the write again with the acceptance in force.
 * The two meet only through a per-thread map, so the write must run on the thread that asked.
 */
#include "documents/servicio/RecibosEnBanco.h"

#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace tarnex {

namespace {

// What the user accepted on this thread: receipt -> the record of the file as the user was told.
std::map<qint32, qint64>& aceptados() {
    thread_local std::map<qint32, qint64> a;
    return a;
}

}  // namespace

std::vector<ReciboEnBanco> recibos_en_banco(BaseDatos& bd, const std::vector<qint32>& numeros) {
    std::vector<ReciboEnBanco> r;
    if (numeros.empty() || !bd.existe_tabla(QStringLiteral("Recibos Remesados"))) return r;
    // Sorted and without repeats, each number falls in one block and the blocks follow in
    // ascending order, which the check against the last result relies on.
    std::vector<qint32> unicos(numeros);
    std::sort(unicos.begin(), unicos.end());
    unicos.erase(std::unique(unicos.begin(), unicos.end()), unicos.end());
    por_bloques(unicos, 500, [&](const QString& marcas, const QVariantList& valores) {
        // A null [Devuelto] counts as not returned. Newest first within each receipt, with [ID]
        // settling equal dates.
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Recibo], [Importe], [Formato], [Fichero], [Fecha], [ID] FROM "
                                                  "[Recibos Remesados] WHERE NOT COALESCE([Devuelto], 0) AND [Recibo] "
                                                  "IN (%1) ORDER BY [Recibo], [Fecha] DESC, [ID] DESC")
                                       .arg(marcas),
                                   TipoRecordset::Dinamico, valores);
        for (; !rs->Eof(); rs->MoveNext()) {
            const qint32 n = rs->valor(0).toInt();
            if (!r.empty() && r.back().numero == n) continue;  // the last file is what the bank holds
            r.push_back({n, a_importe(rs->valor(1).toDouble(), 2), rs->valor(2).toString(), rs->valor(3).toString(),
                         rs->valor(4).toDateTime(), rs->valor(5).toLongLong()});
        }
    });
    return r;
}

QString lista_recibos_en_banco(const std::vector<ReciboEnBanco>& recibos) {
    QStringList l;
    for (const ReciboEnBanco& y : recibos)
        l << QStringLiteral("- Recibo %1 (%2): fichero %3 «%4» del %5")
                 .arg(y.numero)
                 .arg(formatea(y.banco.a_doble(), formato::Euros), y.formato, QFileInfo(y.fichero).fileName(),
                      y.fecha.date().toString(QStringLiteral("dd/MM/yyyy")));
    return l.join(QLatin1Char('\n'));
}

// `anterior_` copies the map before the body adds to it, so a nested scope keeps what the outer
// one accepted.
AceptaRecibosEnBanco::AceptaRecibosEnBanco(const std::vector<ReciboEnBanco>& recibos) : anterior_(aceptados()) {
    for (const ReciboEnBanco& r : recibos) aceptados()[r.numero] = r.id;
}

// Puts the whole earlier map back, so scopes must end in the reverse order of their creation.
AceptaRecibosEnBanco::~AceptaRecibosEnBanco() { aceptados() = anterior_; }

bool AceptaRecibosEnBanco::aceptado(const ReciboEnBanco& r) {
    const auto i = aceptados().find(r.numero);
    // The record must match too: receipt 5 accepted under record 10 is not accepted once record 14
    // carries it.
    return i != aceptados().end() && i->second == r.id;
}

std::vector<ReciboEnBanco> exige_recibos_fuera_del_banco(BaseDatos& bd, const std::vector<qint32>& numeros,
                                                         const QString& consecuencia) {
    std::vector<ReciboEnBanco> todos = recibos_en_banco(bd, numeros);
    std::vector<ReciboEnBanco> sin_aceptar;
    for (const ReciboEnBanco& r : todos)
        if (!AceptaRecibosEnBanco::aceptado(r)) sin_aceptar.push_back(r);
    if (!sin_aceptar.empty())
        throw RecibosEnBanco(QStringLiteral("Estos recibos los llevó al banco un fichero y no constan como devueltos: el "
                                            "banco los cobrará por lo que se le pidió:\n") +
                                 lista_recibos_en_banco(sin_aceptar) + QLatin1Char('\n') + consecuencia,
                             sin_aceptar);
    return todos;
}

QString pregunta_recibos_en_banco(const RecibosEnBanco& r) {
    return r.texto() + QStringLiteral("\n¿Desea continuar?");
}

}  // namespace tarnex

namespace tarnex {

bool escribe_aceptando_recibos_en_banco(const QString& titulo, const std::function<void()>& escribe) {
    // Kept outside the loop so that each retry still covers what was accepted in earlier rounds.
    std::vector<ReciboEnBanco> aceptados;
    for (;;) {
        try {
            // It lives only inside the try: by the time the question is shown the acceptance has
            // been withdrawn. Errors other than this refusal leave through here to the caller.
            AceptaRecibosEnBanco acepta(aceptados);
            // Runs from the start after each Sí, so `escribe` must be repeatable and leave nothing
            // behind when it throws.
            escribe();
            return true;
        } catch (const RecibosEnBanco& r) {
            if (MsgBox(pregunta_recibos_en_banco(r), Botones::SiNo, Icono::Pregunta, titulo) != Respuesta::Si)
                return false;
            // A receipt refused again under a newer record is appended after its older entry, and
            // the later one wins when the map is filled.
            aceptados.insert(aceptados.end(), r.recibos().cbegin(), r.recibos().cend());
        }
    }
}

}  // namespace tarnex

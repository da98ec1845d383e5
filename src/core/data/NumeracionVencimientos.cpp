/*
 * Works out, takes and records the numbers of dues from three sources: the counter row of the dues
 * table, the highest key stored in that table and, for client receipts, the highest number the
 * bank tables name. Sums and comparisons run in 64 bits and are checked before they are narrowed
 * to qint32. Looking a number up and recording it are separate statements and no transaction is
 * opened here, so the caller's transaction is what keeps two takers apart.
 */
#include "core/data/NumeracionVencimientos.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"

#include <algorithm>
#include <limits>

namespace tarnex {

namespace {

// The SQL texts below spell this table name out themselves, so a change here has to be made there
// too.
const QString Contadores = QStringLiteral("Numeracion Vencimientos");

// The table's key ("Numero" for a table without fields).
QString clave_de(BaseDatos& bd, const QString& tabla) {
    const QString campo = bd.definicion_tabla(tabla).campo_clave();
    return campo.isEmpty() ? QStringLiteral("Numero") : campo;
}

// Highest key among the rows stored now, 0 for an empty table. It falls when the last rows are
// deleted, which is why it cannot give the next number alone.
qint64 ultimo_guardado(BaseDatos& bd, const QString& tabla) {
    return bd
        .valor_consulta(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2")
                            .arg(cita_identificador(clave_de(bd, tabla)), cita_identificador(tabla)))
        .toLongLong();
}

// The highest client receipt number a bank record names (what a file carried, a stored SEPA
// remittance's lines), even of a receipt deleted since: a new receipt under it would read as carried.
qint64 ultimo_en_banco(BaseDatos& bd, const QString& tabla) {
    if (tabla.compare(QLatin1String("Recibos de Clientes"), Qt::CaseInsensitive) != 0) return 0;
    qint64 r = 0;
    for (const char* t : {"Recibos Remesados", "Remesa_linea"}) {
        const QString nombre = QString::fromLatin1(t);
        // Either bank table may be absent from a company file; the maximum is then taken over the
        // one that exists.
        if (!bd.existe_tabla(nombre)) continue;
        r = std::max(r, bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX([Recibo]), 0) FROM %1").arg(cita_identificador(nombre)))
                            .toLongLong());
    }
    return r;
}

// The larger of the counter and the bank's highest number: counter 41 and bank 45 give 45. A table
// with no counter row counts as 0, and a file without the counter table relies on the bank number
// alone.
qint64 ultimo_dado(BaseDatos& bd, const QString& tabla) {
    const qint64 banco = ultimo_en_banco(bd, tabla);
    if (!bd.existe_tabla(Contadores)) return banco;
    return std::max(banco, bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX([Ultimo]), 0) FROM [Numeracion "
                                                            "Vencimientos] WHERE [Tabla] = ?"),
                                             {tabla})
                               .toLongLong());
}

// The numbers of `tabla` up to `ultimo` are numbers a due can take; refused with a
// message when they go past the largest one (a counter at its end, or one changed outside the
// program): a number never wraps round to a negative one.
void exige_numeros(const QString& tabla, qint64 ultimo) {
    // 2147483647 still passes; 2147483648 is refused.
    if (ultimo <= std::numeric_limits<qint32>::max()) return;
    throw ErrorTarnex(errores::Desbordamiento,
                      QStringLiteral("Se han agotado los números de %1: el siguiente pasaría del mayor posible (%2). No "
                                     "se ha guardado nada")
                          .arg(palabra_vencimiento(tabla))
                          .arg(std::numeric_limits<qint32>::max()));
}

// Writes the counter of `tabla`. With `solo_si_sube` a lower value leaves it alone (50 stored, 30
// given: stays 50); without it the value replaces the stored one (30). A file with no counter
// table is left as it is.
void fija(BaseDatos& bd, const QString& tabla, qint32 ultimo, bool solo_si_sube) {
    if (!bd.existe_tabla(Contadores)) return;
    const long n = bd.Execute(solo_si_sube
                                  ? QStringLiteral("UPDATE [Numeracion Vencimientos] SET [Ultimo] = MAX(COALESCE([Ultimo], 0), ?) "
                                                   "WHERE [Tabla] = ?")
                                  : QStringLiteral("UPDATE [Numeracion Vencimientos] SET [Ultimo] = ? WHERE [Tabla] = ?"),
                              {ultimo, tabla});
    // No row updated means that this dues table has no counter yet, so its first one is inserted.
    if (n == 0)
        bd.Execute(QStringLiteral("INSERT INTO [Numeracion Vencimientos] ([Tabla], [Ultimo]) VALUES (?, ?)"), {tabla, ultimo});
}

}  // namespace

QString palabra_vencimiento(const QString& tabla) {
    if (tabla.compare(QLatin1String("Recibos de Clientes"), Qt::CaseInsensitive) == 0) return QStringLiteral("recibo");
    if (tabla.compare(QLatin1String("Cobros de Notas de Venta"), Qt::CaseInsensitive) == 0) return QStringLiteral("cobro");
    return QStringLiteral("pago");
}

qint32 numero_vencimiento_valido(const QString& tabla, qint64 numero) {
    // The check has to come before the cast, which would otherwise turn a number too large into
    // another one.
    exige_numeros(tabla, numero);
    return static_cast<qint32>(numero);
}

qint32 numero_vencimiento_siguiente(BaseDatos& bd, const QString& tabla) {
    // Last given 45 and highest stored 38 give 46; with nothing given or stored the result is 1. A
    // counter at the qint32 maximum gives 2147483648 here, which the next line refuses.
    const qint64 siguiente = std::max<qint64>({ultimo_dado(bd, tabla), ultimo_guardado(bd, tabla), 0}) + 1;
    exige_numeros(tabla, siguiente);
    return static_cast<qint32>(siguiente);
}

qint32 toma_numeros_vencimiento(BaseDatos& bd, const QString& tabla, int cuantos) {
    const qint32 primero = numero_vencimiento_siguiente(bd, tabla);
    // For 3 numbers from 46 on, the last is 48: the counter goes to 48 and 46 is returned. A count
    // of 0 or less records nothing and still returns the next number.
    if (cuantos > 0) {
        const qint64 ultimo = qint64(primero) + cuantos - 1;
        exige_numeros(tabla, ultimo);
        fija(bd, tabla, static_cast<qint32>(ultimo), true);
    }
    return primero;
}

void anota_numeros_vencimiento(BaseDatos& bd, const QString& tabla, qint32 ultimo) {
    if (ultimo > 0) fija(bd, tabla, ultimo, true);
}

void recuerda_numeros_vencimiento(BaseDatos& bd, const QString& tabla) {
    const qint64 u = ultimo_guardado(bd, tabla);
    // A key beyond the qint32 range is not recorded, since the cast would change it.
    if (u > 0 && u <= std::numeric_limits<qint32>::max()) anota_numeros_vencimiento(bd, tabla, static_cast<qint32>(u));
}

// The one writer here that may lower the counter: a counter of 900 with new dues 1 to 12 goes down
// to 12. The highest stored key still counts, so the counter does not end below a row that exists.
void reinicia_numeros_vencimiento(BaseDatos& bd, const QString& tabla, qint32 ultimo) {
    const qint64 u = std::max<qint64>(ultimo, ultimo_guardado(bd, tabla));
    fija(bd, tabla, static_cast<qint32>(std::min<qint64>(u, std::numeric_limits<qint32>::max())), false);
}

void toma_numero_vencimiento(BaseDatos& bd, const QString& tabla, qint32 numero) {
    const QString clave = clave_de(bd, tabla);
    // The query gives Null when no row holds the number.
    const bool guardado = !bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                                 .arg(cita_identificador(tabla), cita_identificador(clave)),
                                             {numero})
                               .isNull();
    const QString p = palabra_vencimiento(tabla);
    // Looked at before the counter, because a number that is held is normally also at or below the
    // last one given and would get the message about a deleted due.
    if (guardado) {
        const qint32 otro = numero_vencimiento_siguiente(bd, tabla);
        throw NumeroVencimientoTomado(
            QStringLiteral("Otro puesto ha dado el número %1 a otro %2 mientras creaba este: no se ha guardado.\nSe le "
                           "propone el número %3: pulse «Guardar» de nuevo.")
                .arg(numero)
                .arg(p)
                .arg(otro),
            otro);
    }
    // No row holds the number, yet it is not above the last one given: with 45 given, a free 40 is
    // refused and a number after 45 is proposed.
    if (numero <= ultimo_dado(bd, tabla)) {
        const qint32 otro = numero_vencimiento_siguiente(bd, tabla);
        throw NumeroVencimientoTomado(
            QStringLiteral("El número %1 ya se dio a un %2 que se eliminó, y un número no se vuelve a dar (un fichero "
                           "del banco o un papel ya impreso pueden nombrarlo): no se ha guardado.\nSe le propone el "
                           "número %3: pulse «Guardar» de nuevo.")
                .arg(numero)
                .arg(p)
                .arg(otro),
            otro);
    }
    // Reached only with a number above the last one given, so this raises the counter.
    anota_numeros_vencimiento(bd, tabla, numero);
}

}  // namespace tarnex

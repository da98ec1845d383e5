/*
 * Recomputes the seals of client receipts and compares them with the stored ones, so that callers
 * can list the receipts that fail or refuse to touch them. lee_sellos runs a query and gives each
 * receipt its verdict; revisa keeps only the failures, while sellos_recibos keeps every receipt
 * read. The refusals build on the same check: a list of numbers, or a condition first resolved to
 * numbers, is narrowed to the "Modificada" receipts, which are thrown as RecibosAlterados.
 */
#include "documents/emision/SellosRecibos.h"

#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"
#include "core/text/Formato.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace tarnex {

namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");
constexpr std::size_t Bloque = 500;

// The receipts the rest of the query picks, each as it stands, in the query's order.
template <typename F>
void lee_sellos(BaseDatos& bd, const QString& resto, const QVariantList& parametros, F&& cada) {
    LecturaSellos l(bd, Recibos, resto, parametros);
    const DefTabla def = bd.definicion_tabla(Recibos);
    const int pn = def.posicion_campo(QStringLiteral("Numero"));
    const int pe = def.posicion_campo(QStringLiteral("Estado"));
    const int pi = def.posicion_campo(QStringLiteral("Importe"));
    const int pf = def.posicion_campo(QStringLiteral("Fecha"));
    // A position below zero gives a null QVariant, so that field reads as 0, empty text or an
    // invalid date instead of indexing out of range.
    const auto columna = [](const std::vector<QVariant>& v, int i) { return i >= 0 ? v[static_cast<std::size_t>(i)] : QVariant(); };
    while (l.siguiente()) {
        const std::vector<QVariant>& v = l.valores();
        SelloRecibo r;
        r.numero = columna(v, pn).toInt();
        r.sello = l.sello();
        // When con_hash() is false the verdict stays empty, which revisa passes over like
        // "Emitida". The empty stored seal is tested before the comparison, or an unsealed receipt
        // would come out as "Modificada".
        if (l.con_hash()) {
            const QString guardado = l.guardado();
            r.comprobacion = guardado.isEmpty()     ? QStringLiteral("NO Controlado")
                             : guardado != r.sello ? QStringLiteral("Modificada")
                                                   : QStringLiteral("Emitida");
        }
        r.estado = columna(v, pe).toString();
        r.importe = columna(v, pi).toDouble();
        cada(r, columna(v, pf).toDate());
    }
}

void revisa(BaseDatos& bd, const QString& resto, const QVariantList& parametros, std::vector<ReciboAlterado>& r) {
    lee_sellos(bd, resto, parametros, [&](const SelloRecibo& s, const QDate& fecha) {
        if (s.comprobacion.isEmpty() || s.comprobacion == QLatin1String("Emitida")) return;
        r.push_back({s.numero, s.comprobacion, fecha, s.importe});
    });
}

// Turns {7, 3, 7} into {3, 7}. Sorting keeps the joined blocks in number order, and dropping
// repeats stops a number that falls in two blocks from being reported twice.
std::vector<qint32> ordenados(const std::vector<qint32>& numeros) {
    std::vector<qint32> r(numeros);
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

}  // namespace

std::vector<ReciboAlterado> recibos_alterados(BaseDatos& bd, const std::vector<qint32>* numeros) {
    std::vector<ReciboAlterado> r;
    if (!bd.existe_tabla(Recibos)) return r;
    if (!numeros) {
        qint64 desde = std::numeric_limits<qint64>::min();
        for (;;) {
            // Finds the last number of the next window of up to 2000 rows. With receipts 1 to 4500
            // the windows end at 2000, 4000 and 4500; gaps in the numbering do not shrink a
            // window, since it counts rows.
            const QVariant hasta = bd.valor_consulta(
                QStringLiteral("SELECT MAX([Numero]) FROM (SELECT [Numero] FROM [Recibos de Clientes] WHERE [Numero] > ? "
                               "ORDER BY [Numero] LIMIT %1)")
                    .arg(Bloque * 4),
                {desde});
            // MAX over no rows is NULL: nothing is left above `desde`.
            if (hasta.isNull()) break;
            revisa(bd, QStringLiteral("WHERE [Numero] > ? AND [Numero] <= ? ORDER BY [Numero]"), {desde, hasta}, r);
            desde = hasta.toLongLong();
        }
        return r;
    }
    por_bloques(ordenados(*numeros), Bloque, [&](const QString& marcas, const QVariantList& valores) {
        revisa(bd, QStringLiteral("WHERE [Numero] IN (%1) ORDER BY [Numero]").arg(marcas), valores, r);
    });
    return r;
}

std::vector<SelloRecibo> sellos_recibos(BaseDatos& bd, const std::vector<qint32>& numeros) {
    std::vector<SelloRecibo> r;
    if (!bd.existe_tabla(Recibos)) return r;
    // A number that is not stored yields no entry, so the result can be shorter than `numeros` and
    // must be matched by `numero`, not by position.
    por_bloques(ordenados(numeros), Bloque, [&](const QString& marcas, const QVariantList& valores) {
        lee_sellos(bd, QStringLiteral("WHERE [Numero] IN (%1) ORDER BY [Numero]").arg(marcas), valores,
                   [&](const SelloRecibo& s, const QDate&) { r.push_back(s); });
    });
    return r;
}

std::vector<ReciboAlterado> recibos_modificados(BaseDatos& bd, const std::vector<qint32>& numeros) {
    std::vector<ReciboAlterado> r = recibos_alterados(bd, &numeros);
    std::erase_if(r, [](const ReciboAlterado& a) { return a.comprobacion != QLatin1String("Modificada"); });
    return r;
}

QString texto_recibos_alterados(const std::vector<ReciboAlterado>& alterados) {
    if (alterados.empty()) return {};
    QStringList l;
    // Both verdicts are worded because a caller may pass the full list of recibos_alterados; the
    // refusals below pass only "Modificada" ones.
    for (const ReciboAlterado& a : alterados)
        l << QStringLiteral("- Recibo %1 (%2): %3")
                 .arg(a.numero)
                 .arg(formatea(a.importe, formato::Euros), a.comprobacion == QLatin1String("Modificada")
                                                               ? QStringLiteral("modificado fuera del programa")
                                                               : QStringLiteral("sin sello del programa"));
    return QStringLiteral("Hay recibos cambiados fuera del programa: su sello no se corresponde con lo que guardan. "
                          "No se incluye ninguno hasta que se revisen:\n") +
           l.join(QLatin1Char('\n'));
}

// The order matters: the base class reads the parameter before it is moved from, and texto_ is
// built from alterados_, which is declared, and so initialised, before it.
RecibosAlterados::RecibosAlterados(std::vector<ReciboAlterado> alterados)
    : std::runtime_error(texto_recibos_alterados(alterados).toStdString()),
      alterados_(std::move(alterados)),
      texto_(texto_recibos_alterados(alterados_)) {}

void exige_recibos_sin_alterar(BaseDatos& bd, const std::vector<qint32>& numeros) {
    std::vector<ReciboAlterado> r = recibos_modificados(bd, numeros);
    if (!r.empty()) throw RecibosAlterados(std::move(r));
}

void exige_recibos_sin_alterar(BaseDatos& bd, const QString& tabla, const QString& condicion,
                               const QVariantList& valores) {
    if (tabla.compare(Recibos, Qt::CaseInsensitive) != 0 || !bd.existe_tabla(Recibos)) return;
    std::vector<qint32> numeros;
    // `condicion` goes into the SQL as it is and cannot be empty, since it follows WHERE. The
    // numbers are collected first and then checked by the other overload.
    bd.recorre_consulta(QStringLiteral("SELECT [Numero] FROM [Recibos de Clientes] WHERE ") + condicion, valores,
                        [&](std::vector<QVariant>& fila) { numeros.push_back(fila[0].toInt()); });
    if (!numeros.empty()) exige_recibos_sin_alterar(bd, numeros);
}

}  // namespace tarnex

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

void revisa(BaseDatos& bd, const QString& resto, const QVariantList& parametros, std::vector<ReciboAlterado>& r) {
    LecturaSellos l(bd, Recibos, resto, parametros);
    if (!l.con_hash()) return;
    const DefTabla def = bd.definicion_tabla(Recibos);
    const int pn = def.posicion_campo(QStringLiteral("Numero"));
    const int pf = def.posicion_campo(QStringLiteral("Fecha"));
    const int pi = def.posicion_campo(QStringLiteral("Importe"));
    while (l.siguiente()) {
        const QString guardado = l.guardado();
        QString veredicto;
        if (guardado.isEmpty()) veredicto = QStringLiteral("NO Controlado");
        else if (guardado != l.sello()) veredicto = QStringLiteral("Modificada");
        else continue;
        const std::vector<QVariant>& v = l.valores();
        ReciboAlterado a;
        a.numero = v[static_cast<std::size_t>(pn)].toInt();
        a.comprobacion = veredicto;
        if (pf >= 0) a.fecha = v[static_cast<std::size_t>(pf)].toDate();
        if (pi >= 0) a.importe = v[static_cast<std::size_t>(pi)].toDouble();
        r.push_back(std::move(a));
    }
}

}  // namespace

std::vector<ReciboAlterado> recibos_alterados(BaseDatos& bd, const std::vector<qint32>* numeros) {
    std::vector<ReciboAlterado> r;
    if (!bd.existe_tabla(Recibos)) return r;
    if (!numeros) {
        qint64 desde = std::numeric_limits<qint64>::min();
        for (;;) {
            const QVariant hasta = bd.valor_consulta(
                QStringLiteral("SELECT MAX([Numero]) FROM (SELECT [Numero] FROM [Recibos de Clientes] WHERE [Numero] > ? "
                               "ORDER BY [Numero] LIMIT %1)")
                    .arg(Bloque * 4),
                {desde});
            if (hasta.isNull()) break;
            revisa(bd, QStringLiteral("WHERE [Numero] > ? AND [Numero] <= ? ORDER BY [Numero]"), {desde, hasta}, r);
            desde = hasta.toLongLong();
        }
        return r;
    }
    std::vector<qint32> ordenados(*numeros);
    std::sort(ordenados.begin(), ordenados.end());
    ordenados.erase(std::unique(ordenados.begin(), ordenados.end()), ordenados.end());
    por_bloques(ordenados, Bloque, [&](const QString& marcas, const QVariantList& valores) {
        revisa(bd, QStringLiteral("WHERE [Numero] IN (%1) ORDER BY [Numero]").arg(marcas), valores, r);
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
    bd.recorre_consulta(QStringLiteral("SELECT [Numero] FROM [Recibos de Clientes] WHERE ") + condicion, valores,
                        [&](std::vector<QVariant>& fila) { numeros.push_back(fila[0].toInt()); });
    if (!numeros.empty()) exige_recibos_sin_alterar(bd, numeros);
}

}  // namespace tarnex

#include "treasury/remesas/RecibosRemesados.h"

#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/emision/SellosRecibos.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace tarnex {

namespace {

constexpr std::size_t Bloque = 500;

QString importe(double v) { return formatea(v, formato::Euros); }

// Receipts whose seal no longer matches what they hold; one stored unsealed by another program
// ("NO Controlado") is shown in the operations log but not refused.
std::vector<ReciboAlterado> modificados(const std::vector<qint32>& numeros) {
    std::vector<ReciboAlterado> r = recibos_alterados(base_datos_empresa(), &numeros);
    std::erase_if(r, [](const ReciboAlterado& a) { return a.comprobacion != QLatin1String("Modificada"); });
    return r;
}

}  // namespace

void anota_recibos_remesados(const QString& formato, const QString& fichero, const QDate& cargo,
                             const std::vector<std::pair<qint32, double>>& recibos, qint32 remesa) {
    BaseDatos& bd = base_datos_empresa();
    const QDateTime momento = ahora();
    const QString nombre = fichero.left(255);
    Transaccion t(bd);
    for (const auto& [numero, cantidad] : recibos)
        bd.Execute(QStringLiteral("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], "
                                  "[Cargo], [Remesa], [Devuelto]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {numero, cantidad, formato, nombre, momento, cargo.isValid() ? QVariant(cargo) : QVariant(), remesa,
                    false});
    t.confirma();
}

std::vector<ReciboRemesado> recibos_ya_remesados(const std::vector<qint32>& numeros) {
    std::vector<ReciboRemesado> r;
    BaseDatos& bd = base_datos_empresa();
    std::vector<qint32> ordenados(numeros);
    std::sort(ordenados.begin(), ordenados.end());
    ordenados.erase(std::unique(ordenados.begin(), ordenados.end()), ordenados.end());
    por_bloques(ordenados, Bloque, [&](const QString& marcas, const QVariantList& valores) {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Recibo], [Importe], [Formato], [Fichero], [Fecha] FROM "
                                                  "[Recibos Remesados] WHERE NOT COALESCE([Devuelto], 0) AND [Recibo] "
                                                  "IN (%1) ORDER BY [Recibo], [Fecha] DESC, [ID] DESC")
                                       .arg(marcas),
                                   TipoRecordset::Dinamico, valores);
        for (; !rs->Eof(); rs->MoveNext()) {
            const qint32 n = rs->valor(0).toInt();
            if (!r.empty() && r.back().recibo == n) continue;  // the last file is enough
            r.push_back({n, rs->valor(1).toDouble(), rs->valor(2).toString(), rs->valor(3).toString(),
                         rs->valor(4).toDateTime()});
        }
    });
    return r;
}

void anota_devoluciones(const std::vector<qint32>& numeros, const QString& nuevo_estado) {
    if (nuevo_estado != QLatin1String("Pendiente") || numeros.empty()) return;
    BaseDatos& bd = base_datos_empresa();
    por_bloques(numeros, Bloque, [&](const QString& marcas, const QVariantList& valores) {
        bd.Execute(QStringLiteral("UPDATE [Recibos Remesados] SET [Devuelto] = ? WHERE NOT COALESCE([Devuelto], 0) AND "
                                  "[Recibo] IN (SELECT [Numero] FROM [Recibos de Clientes] WHERE [Numero] IN (%1) AND "
                                  "[Estado] IN ('Remesa', 'Pagado'))")
                       .arg(marcas),
                   QVariantList{true} + valores);
    });
}

bool recibos_sin_alterar(const std::vector<qint32>& numeros, const QString& titulo) {
    const QString alterados = texto_recibos_alterados(modificados(numeros));
    if (alterados.isEmpty()) return true;
    MsgBox(alterados, Botones::Aceptar, Icono::Exclamacion, titulo);
    return false;
}

RevisionRecibos revision_recibos(const std::vector<qint32>& numeros) {
    RevisionRecibos r;
    r.alterados = modificados(numeros);
    if (r.alterados.empty()) r.ya_remesados = recibos_ya_remesados(numeros);
    return r;
}

std::optional<std::set<qint32>> revisa_recibos_fichero(const std::vector<qint32>& numeros, const QString& titulo) {
    return decide_recibos_fichero(revision_recibos(numeros), numeros, titulo);
}

std::optional<std::set<qint32>> decide_recibos_fichero(const RevisionRecibos& revision,
                                                       const std::vector<qint32>& numeros, const QString& titulo) {
    const QString alterados = texto_recibos_alterados(revision.alterados);
    if (!alterados.isEmpty()) {
        MsgBox(alterados + QStringLiteral("\nNo se ha generado el fichero."), Botones::Aceptar, Icono::Exclamacion,
               titulo);
        return std::nullopt;
    }
    std::set<qint32> fuera;
    const std::vector<ReciboRemesado>& ya = revision.ya_remesados;
    if (ya.empty()) return fuera;
    QStringList l;
    for (const ReciboRemesado& y : ya)
        l << QStringLiteral("- Recibo %1 (%2): fichero %3 «%4» del %5")
                 .arg(y.recibo)
                 .arg(importe(y.importe), y.formato, QFileInfo(y.fichero).fileName(),
                      y.fecha.date().toString(QStringLiteral("dd/MM/yyyy")));
    const Respuesta r =
        MsgBox(QStringLiteral("Estos recibos ya los llevó al banco un fichero anterior y no constan como devueltos "
                              "(un recibo devuelto se vuelve a poner «Pendiente»):\n") +
                   l.join(QLatin1Char('\n')) +
                   QStringLiteral("\nSi se envían otra vez, el banco los cargará de nuevo a los clientes.\n"
                                  "¿Desea dejarlos fuera de este fichero?\n"
                                  "(Sí: se dejan fuera. No: se envían otra vez. Cancelar: no se genera el fichero.)"),
               Botones::SiNoCancelar, Icono::Pregunta, titulo);
    if (r == Respuesta::Cancelar) return std::nullopt;
    if (r == Respuesta::No) return fuera;
    for (const ReciboRemesado& y : ya) fuera.insert(y.recibo);
    if (std::all_of(numeros.cbegin(), numeros.cend(), [&](qint32 n) { return fuera.count(n) != 0; })) {
        MsgBox(QStringLiteral("No queda ningún recibo para el fichero: todos los llevó ya un fichero anterior."),
               Botones::Aceptar, Icono::Informacion, titulo);
        return std::nullopt;
    }
    return fuera;
}

}  // namespace tarnex

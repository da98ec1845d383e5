#include "treasury/remesas/DiarioFicherosBanco.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <map>
#include <tuple>

namespace tarnex {

namespace {

QString ruta_diario() { return ruta_programa(QStringLiteral("cnfg/ficheros_banco.txt")); }

QString fecha_texto(const QDateTime& f) { return f.toString(Qt::ISODate); }

}  // namespace

void anota_diario_ficheros_banco(BaseDatos& bd, qint64 desde, qint64 hasta) {
    if (hasta <= desde || !bd.existe_tabla(QStringLiteral("Recibos Remesados"))) return;
    try {
        // One file a run, even when its rows name two (a 19-14 file is named by its name).
        std::map<std::tuple<QString, QString, QString>, FicheroBancoAnotado> ficheros;
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Recibo], [Importe], [Formato], [Fichero], [Fecha], [Cargo], "
                                                  "COALESCE([Remesa], 0) FROM [Recibos Remesados] WHERE [ID] > ? AND "
                                                  "[ID] <= ? ORDER BY [ID]"),
                                   TipoRecordset::Dinamico, {desde, hasta});
        for (; !rs->Eof(); rs->MoveNext()) {
            const QDateTime fecha = rs->valor(4).toDateTime();
            FicheroBancoAnotado& f =
                ficheros[{rs->valor(2).toString(), rs->valor(3).toString(), fecha_texto(fecha)}];
            f.empresa = QFileInfo(bd.Name()).fileName().toUpper();
            f.formato = rs->valor(2).toString();
            f.fichero = rs->valor(3).toString();
            f.fecha = fecha;
            f.cargo = rs->valor(5).toDate();
            f.remesa = rs->valor(6).toInt();
            f.recibos.emplace_back(rs->valor(0).toInt(), rs->valor(1).toDouble());
        }
        QByteArray lineas;
        for (const auto& [clave, f] : ficheros) {
            QJsonArray recibos;
            for (const auto& [numero, euros] : f.recibos) recibos.append(QJsonArray{numero, euros});
            QJsonObject o{{"empresa", f.empresa},       {"formato", f.formato},
                          {"fichero", f.fichero},       {"fecha", fecha_texto(f.fecha)},
                          {"cargo", f.cargo.toString(Qt::ISODate)}, {"remesa", f.remesa},
                          {"recibos", recibos}};
            lineas += QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
        }
        QDir().mkpath(QFileInfo(ruta_diario()).absolutePath());
        QFile d(ruta_diario());
        if (d.open(QIODevice::Append)) d.write(lineas);
    } catch (const std::exception&) {
        // The company's own record stands: only a later restore would miss it.
    }
}

std::vector<FicheroBancoAnotado> ficheros_banco_desde(const QString& empresa, const QDateTime& desde) {
    std::vector<FicheroBancoAnotado> r;
    QFile d(ruta_diario());
    if (!d.open(QIODevice::ReadOnly)) return r;
    while (!d.atEnd()) {
        const QJsonObject o = QJsonDocument::fromJson(d.readLine()).object();
        if (o.isEmpty() || o.value("empresa").toString().compare(empresa, Qt::CaseInsensitive) != 0) continue;
        FicheroBancoAnotado f;
        f.empresa = o.value("empresa").toString();
        f.formato = o.value("formato").toString();
        f.fichero = o.value("fichero").toString();
        f.fecha = QDateTime::fromString(o.value("fecha").toString(), Qt::ISODate);
        f.cargo = QDate::fromString(o.value("cargo").toString(), Qt::ISODate);
        f.remesa = o.value("remesa").toInt();
        for (const QJsonValue& v : o.value("recibos").toArray())
            f.recibos.emplace_back(v.toArray().at(0).toInt(), v.toArray().at(1).toDouble());
        if (f.fecha.isValid() && f.fecha > desde && !f.recibos.empty()) r.push_back(std::move(f));
    }
    return r;
}

QString lista_ficheros_banco(const std::vector<FicheroBancoAnotado>& ficheros) {
    QStringList l;
    for (const FicheroBancoAnotado& f : ficheros) {
        QStringList recibos;
        for (const auto& [numero, euros] : f.recibos)
            recibos << QStringLiteral("%1 (%2)").arg(numero).arg(formatea(euros, formato::Euros));
        l << QStringLiteral("- Fichero %1 «%2» del %3: %4 %5")
                 .arg(f.formato, QFileInfo(f.fichero).fileName(), f.fecha.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                      f.recibos.size() == 1 ? QStringLiteral("recibo") : QStringLiteral("recibos"),
                      recibos.join(QLatin1String(", ")));
    }
    return l.join(QLatin1Char('\n'));
}

int reanota_ficheros_banco(BaseDatos& bd, const std::vector<FicheroBancoAnotado>& ficheros) {
    if (ficheros.empty() || !bd.existe_tabla(QStringLiteral("Recibos Remesados"))) return 0;
    int n = 0;
    Transaccion t(bd);
    for (const FicheroBancoAnotado& f : ficheros)
        for (const auto& [numero, euros] : f.recibos) {
            // A receipt the copy does not hold is nobody's to mark; one it names as carried by that
            // file already is marked.
            if (bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Recibos de Clientes] WHERE [Numero] = ?"), {numero}).isNull())
                continue;
            if (!bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Recibos Remesados] WHERE [Recibo] = ? AND [Formato] = ? "
                                                  "AND [Fichero] = ? AND [Fecha] = ?"),
                                   {numero, f.formato, f.fichero, f.fecha})
                     .isNull())
                continue;
            bd.Execute(QStringLiteral("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], "
                                      "[Cargo], [Remesa], [Devuelto]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {numero, euros, f.formato, f.fichero, f.fecha, f.cargo.isValid() ? QVariant(f.cargo) : QVariant(),
                        f.remesa == 0 ? QVariant() : QVariant(f.remesa), false});
            ++n;
        }
    t.confirma();
    return n;
}

}  // namespace tarnex

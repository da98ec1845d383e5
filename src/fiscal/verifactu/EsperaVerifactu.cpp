#include "fiscal/verifactu/EsperaVerifactu.h"

#include "core/data/BaseDatos.h"
#include "core/platform/AlmacenCadenas.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <exception>
#include <mutex>

namespace tarnex {

namespace {

QString fichero_de(const QString& empresa) {
    return QFileInfo(empresa).absolutePath() + QStringLiteral("/VeriFactu/Esperas.db");
}

// The store, made the first time, and made again when found without its table or damaged (it only
// repeats what the company files' own rows hold, each for its own requests).
std::shared_ptr<BaseDatos> abre_esperas(const QString& empresa, bool danado = false) {
    const QString f = fichero_de(empresa);
    QDir().mkpath(QFileInfo(f).absolutePath());
    return abre_almacen_cadenas(
        f, 2,
        [](BaseDatos& bd) {
            bd.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Esperas (Emisor VARCHAR(9) NOT NULL PRIMARY KEY, "
                                      "UltimoEnvio DATETIME, TiempoEsperaEnvio INTEGER)"));
        },
        danado);
}

}  // namespace

QDateTime EsperaAeat::proximo(const QDateTime& ahora) const {
    if (!ultimo.isValid() || segundos <= 0) return {};
    QDateTime desde = ultimo;
    if (ultimo > ahora) {
        // Counted from when it was first found ahead (each pass would otherwise put it off again);
        // a clock put back since starts it again from now.
        static std::mutex m;
        static QHash<QString, QDateTime> vistas;
        const std::lock_guard<std::mutex> l(m);
        QDateTime& vista = vistas[ultimo.toString(Qt::ISODateWithMs) + QLatin1Char('|') + QString::number(segundos)];
        if (!vista.isValid() || vista > ahora) vista = ahora;
        desde = vista;
    }
    return desde.addSecs(std::min(segundos, MaximaEsperaAeat));
}

EsperaAeat espera_aeat(const QString& empresa, const QString& nif) {
    EsperaAeat e;
    try {
        lee_almacen_cadenas([&](bool danado) { return abre_esperas(empresa, danado); },
                            [&](BaseDatos& bd) {
                                auto rs = bd.OpenRecordset(
                                    QStringLiteral("SELECT UltimoEnvio, TiempoEsperaEnvio FROM Esperas WHERE Emisor = ?"),
                                    TipoRecordset::Dinamico, {nif});
                                if (!rs->Eof()) {
                                    e.ultimo = rs->valor(0).toDateTime();
                                    e.segundos = rs->valor(1).toInt();
                                }
                            });
    } catch (const std::exception&) {
        // Unreadable now (held by another program): the company file's own row holds the wait for its
        // own requests.
    }
    return e;
}

bool guarda_espera_aeat(const QString& empresa, const QString& nif, const QDateTime& ultimo, int segundos) {
    try {
        auto bd = abre_esperas(empresa);
        bd->Execute(QStringLiteral("INSERT OR REPLACE INTO Esperas (Emisor, UltimoEnvio, TiempoEsperaEnvio) VALUES (?, ?, ?)"),
                    {nif, ultimo, segundos});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tarnex

#include "fiscal/tbai/RespuestasTbai.h"

#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"

#include <QDir>
#include <QFileInfo>

namespace tarnex {

namespace {

QString ruta_de(const QString& empresa) {
    const QFileInfo i(empresa);
    const QString c = i.canonicalFilePath();
    return c.isEmpty() ? i.absoluteFilePath() : c;
}

QString almacen_de(const QString& empresa) {
    return QFileInfo(ruta_de(empresa)).absolutePath() + QStringLiteral("/Tbai/Respuestas.db");
}

// The store, made when `crear` and missing; none when it is missing and not to be made.
std::shared_ptr<BaseDatos> almacen(const QString& empresa, bool crear) {
    const QString f = almacen_de(empresa);
    if (!QFileInfo::exists(f)) {
        if (!crear) return nullptr;
        QDir().mkpath(QFileInfo(f).absolutePath());
    }
    auto bd = QFileInfo::exists(f) ? BaseDatos::abre(f) : BaseDatos::crea(f);
    bd->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Respuestas (Firma VARCHAR(200) NOT NULL, Empresa LONGTEXT NOT "
                               "NULL, Operacion VARCHAR(20), Url LONGTEXT, Entregado BOOLEAN, EstadoHttp INTEGER, Quiza "
                               "BOOLEAN, Error LONGTEXT, Cuerpo BLOB, Fecha DATETIME, PRIMARY KEY (Empresa, Firma))"));
    return bd;
}

const QString Columnas = QStringLiteral("Firma, Empresa, Operacion, Url, Entregado, EstadoHttp, Quiza, Error, Cuerpo");

RespuestaGuardadaTbai de_fila(Recordset& rs) {
    RespuestaGuardadaTbai r;
    r.firma = rs.valor(0).toString();
    r.empresa = rs.valor(1).toString();
    r.operacion = rs.valor(2).toString();
    r.url = rs.valor(3).toString();
    r.respuesta.entregado = rs.valor(4).toBool();
    r.respuesta.estado_http = rs.valor(5).toLongLong();
    r.respuesta.quiza = rs.valor(6).toBool();
    r.respuesta.error = rs.valor(7).toString();
    r.respuesta.cuerpo = rs.valor(8).toByteArray();
    return r;
}

}  // namespace

void guarda_respuesta_tbai(const RespuestaGuardadaTbai& r) {
    auto bd = almacen(r.empresa, true);
    bd->Execute(QStringLiteral("INSERT OR REPLACE INTO Respuestas (%1, Fecha) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(Columnas),
                {r.firma, ruta_de(r.empresa), r.operacion, r.url, r.respuesta.entregado,
                 static_cast<qint64>(r.respuesta.estado_http), r.respuesta.quiza, r.respuesta.error, r.respuesta.cuerpo, ahora()});
}

std::optional<RespuestaGuardadaTbai> respuesta_guardada_tbai(const QString& empresa, const QString& firma) {
    auto bd = almacen(empresa, false);
    if (!bd) return std::nullopt;
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT %1 FROM Respuestas WHERE Empresa = ? AND Firma = ?").arg(Columnas),
                                TipoRecordset::Dinamico, {ruta_de(empresa), firma});
    if (rs->Eof()) return std::nullopt;
    return de_fila(*rs);
}

std::vector<RespuestaGuardadaTbai> respuestas_guardadas_tbai(const QString& empresa) {
    std::vector<RespuestaGuardadaTbai> r;
    auto bd = almacen(empresa, false);
    if (!bd) return r;
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT %1 FROM Respuestas WHERE Empresa = ? ORDER BY Fecha, rowid").arg(Columnas),
                                TipoRecordset::Dinamico, {ruta_de(empresa)});
    for (; !rs->Eof(); rs->MoveNext()) r.push_back(de_fila(*rs));
    return r;
}

void olvida_respuesta_tbai(const QString& empresa, const QString& firma) {
    auto bd = almacen(empresa, false);
    if (bd) bd->Execute(QStringLiteral("DELETE FROM Respuestas WHERE Empresa = ? AND Firma = ?"), {ruta_de(empresa), firma});
}

}  // namespace tarnex

#include "fiscal/tbai/RespuestasTbai.h"

#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/platform/LibroSalidas.h"

#include <QFileInfo>

namespace tarnex {

namespace {

QString ruta_de(const QString& empresa) {
    const QFileInfo i(empresa);
    const QString c = i.canonicalFilePath();
    return c.isEmpty() ? i.absoluteFilePath() : c;
}

// The file's name in the folder, as the ledger keeps it.
QString nombre_de(const QString& empresa) { return QFileInfo(empresa).fileName().toUpper(); }

const QString Columnas = QStringLiteral("Firma, Fichero, Operacion, Url, Entregado, EstadoHttp, Quiza, Error, Cuerpo");

RespuestaGuardadaTbai de_fila(Recordset& rs, const QString& empresa) {
    RespuestaGuardadaTbai r;
    r.firma = rs.valor(0).toString();
    r.empresa = ruta_de(empresa);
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
    escribe_libro_aparte(r.empresa, [&](BaseDatos& bd) {
        bd.Execute(QStringLiteral("INSERT OR REPLACE INTO Respuestas (%1, Fecha) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(Columnas),
                   {r.firma, nombre_de(r.empresa), r.operacion, r.url, r.respuesta.entregado,
                    static_cast<qint64>(r.respuesta.estado_http), r.respuesta.quiza, r.respuesta.error, r.respuesta.cuerpo, ahora()});
    });
}

std::optional<RespuestaGuardadaTbai> respuesta_guardada_tbai(const QString& empresa, const QString& firma) {
    std::optional<RespuestaGuardadaTbai> r;
    lee_libro_aparte(empresa, [&](BaseDatos& bd) {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1 FROM Respuestas WHERE Fichero = ? AND Firma = ?").arg(Columnas),
                                   TipoRecordset::Dinamico, {nombre_de(empresa), firma});
        if (!rs->Eof()) r = de_fila(*rs, empresa);
    });
    return r;
}

std::vector<RespuestaGuardadaTbai> respuestas_guardadas_tbai(const QString& empresa) {
    std::vector<RespuestaGuardadaTbai> r;
    lee_libro_aparte(empresa, [&](BaseDatos& bd) {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1 FROM Respuestas WHERE Fichero = ? ORDER BY Fecha, rowid").arg(Columnas),
                                   TipoRecordset::Dinamico, {nombre_de(empresa)});
        for (; !rs->Eof(); rs->MoveNext()) r.push_back(de_fila(*rs, empresa));
    });
    return r;
}

void olvida_respuesta_tbai(const QString& empresa, const QString& firma) {
    escribe_libro_aparte(empresa, [&](BaseDatos& bd) {
        bd.Execute(QStringLiteral("DELETE FROM Respuestas WHERE Fichero = ? AND Firma = ?"), {nombre_de(empresa), firma});
    });
}

}  // namespace tarnex

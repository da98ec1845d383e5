#pragma once

// What the windows of the issued records show, without widgets: the invoice series, the user
// access log, the stored versions of documents and the operations log with each document's
// seal check.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace tarnex {

class BaseDatos;

// --- invoice series ----------------------------------------------------------------------
struct SerieFacturacion {
    QString serie, descripcion, documento;
    bool predeterminada = false;
};
// Stores a series (new or over the one of that code); a default clears its kind's other default,
// in the same transaction. Throws ErrorTarnex when the code is empty or longer than 6.
void guarda_serie(BaseDatos& bd, const SerieFacturacion& s);
// The series of a kind as the issuing picker lists them: the default first, then by code.
QList<SerieFacturacion> series_de(BaseDatos& bd, const QString& documento);

// --- user access log ---------------------------------------------------------------------
struct AccesoUsuario {
    QDateTime fecha;
    QString usuario, evento, accion, observaciones;
};
// Newest first; an empty user or a null date does not filter.
QList<AccesoUsuario> accesos_usuarios(BaseDatos& bd, const QString& usuario, const QDate& desde,
                                      const QDate& hasta);

// --- stored versions ---------------------------------------------------------------------
struct VersionDocumento {
    qint64 id = 0;
    QDateTime fecha;
    QString usuario, tipo, accion;
    qint32 numero = 0;
    double total = 0;
};
// Newest first; an empty kind, a number 0 or a null date does not filter.
QList<VersionDocumento> versiones_documentos(BaseDatos& bd, const QString& tipo, qint32 numero,
                                             const QDate& desde, const QDate& hasta);

struct VersionGuardada {
    bool encontrada = false;
    QVariantMap cabecera;
    QList<QVariantMap> lineas;  // in line order
};
// The version of that `ID` of Historico_Cabecera, with its own lines.
VersionGuardada lee_version(BaseDatos& bd, qint64 id);

// --- operations log ------------------------------------------------------------------------
struct OperacionComprobada {
    VersionDocumento version;
    QString comprobacion;  // the document as stored now; empty for "Eliminada" lines
};
// Every stored version, newest first, each with the check of its document (made once per
// document). With `solo_modificadas`, the operations of the documents that read "Modificada".
// Before them, one line for each client receipt whose seal does not hold ("Modificada", or "NO
// Controlado" unless `solo_modificadas`): receipts keep no versions of their own.
QList<OperacionComprobada> operaciones_comprobadas(BaseDatos& bd, bool solo_modificadas);

}  // namespace tarnex

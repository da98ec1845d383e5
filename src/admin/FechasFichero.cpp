/*
 * Reads a file's time stamps into day-first texts, turns such a text back into an instant, and
 * sets chosen stamps on a file. texto and instante both follow UseLocalTime, so a text must be
 * read back under the setting it was written with. AsignarFechaHora takes the present times first,
 * then checks its input, and opens the file for writing last.
 */
#include "admin/FechasFichero.h"

#include "core/base/ErrorTarnex.h"
#include "core/text/Formato.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

namespace tarnex {

QString cFileTime::texto(const QDateTime& t) const {
    const QDateTime v = UseLocalTime ? t.toLocalTime() : t.toUTC();
    const QDate d = v.date();
    const QTime h = v.time();
    return QStringLiteral("%1/%2/%3 %4:%5:%6")
        .arg(d.day())
        .arg(d.month())
        .arg(d.year())
        .arg(h.hour())
        .arg(h.minute())
        .arg(h.second());
}

QDateTime cFileTime::instante(const QString& t) const {
    static const QRegularExpression forma(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4}) (\\d{1,2}):(\\d{1,2}):(\\d{1,2})$"));
    const auto m = forma.match(t);
    if (!m.hasMatch()) return {};
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime h(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern bounds only the number of digits: "31/2/2024 9:7:2" matches it and is turned
    // down here, as February has no such day.
    if (!d.isValid() || !h.isValid()) return {};
    return UseLocalTime ? QDateTime(d, h) : QDateTime(d, h, QTimeZone::utc());
}

bool cFileTime::LeerFechaHora(const QString& FileName) {
    QFile f(FileName.trimmed());
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QDateTime escritura = f.fileTime(QFileDevice::FileModificationTime);
    const QDateTime acceso = f.fileTime(QFileDevice::FileAccessTime);
    QDateTime creacion = f.fileTime(QFileDevice::FileBirthTime);
    if (!escritura.isValid() || !acceso.isValid()) return false;
    // A file system that keeps no creation time: the last write is the earliest time known.
    if (!creacion.isValid()) creacion = escritura;
    // The three texts are set together once the checks have passed, so a failed read cannot leave
    // a mix of two files.
    Creation = texto(creacion);
    LastWrite = texto(escritura);
    LastAccess = texto(acceso);
    return true;
}

bool cFileTime::AsignarFechaHora(const QString& FileName, const QString& NuevaFecha, const QString& NuevaHora,
                                 bool AsignarCreation, bool AsignarLastAccess, bool AsignarLastWrite) {
    const QString nombre = FileName.trimmed();
    const QFileInfo info(nombre);
    if (!info.exists() || !info.isFile() || info.isHidden()) return false;
    LeerFechaHora(nombre);

    // Both texts are read before the file is touched, so a bad one changes nothing.
    const QDate fecha = a_fecha(NuevaFecha);
    const auto hora = lee_fecha_hora(NuevaHora);
    if (!fecha.isValid() || !hora || !hora->hora.isValid())
        throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
    const QDateTime nueva = UseLocalTime ? QDateTime(fecha, hora->hora) : QDateTime(fecha, hora->hora, QTimeZone::utc());

    QFile f(nombre);
    if (!f.open(QIODevice::ReadWrite)) return false;
    // Times not chosen are left alone, which keeps them as they were read.
    bool bien = true;
    // The call stands before "&& bien" so that it runs even after an earlier one failed: each
    // chosen time is tried, and one failure is enough to give false.
    if (AsignarCreation) bien = f.setFileTime(nueva, QFileDevice::FileBirthTime) && bien;
    if (AsignarLastAccess) bien = f.setFileTime(nueva, QFileDevice::FileAccessTime) && bien;
    if (AsignarLastWrite) bien = f.setFileTime(nueva, QFileDevice::FileModificationTime) && bien;
    return bien;
}

}  // namespace tarnex

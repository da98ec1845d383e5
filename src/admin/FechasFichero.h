#pragma once

#include <QDateTime>
#include <QString>

namespace tarnex {

// The three time stamps of a file as texts "d/M/yyyy h:m:s" (no leading zeros, day first), and
// the setting of chosen ones. Reading works on files that another program holds open.
class cFileTime {
public:
    // Times are shown and taken in local time; false: in coordinated universal time.
    bool UseLocalTime = true;
    // Texts of the last successful read; a failed read leaves them as they were.
    QString Creation;
    QString LastAccess;
    QString LastWrite;

    // Sets each chosen time to NuevaFecha at NuevaHora (both read day first). False when the file
    // is missing, cannot be written or a time cannot be set (this platform's file systems take
    // no creation time). A text that is not a date or a time throws ErrorTarnex and changes
    // nothing. The texts keep the times read before the change.
    bool AsignarFechaHora(const QString& FileName, const QString& NuevaFecha, const QString& NuevaHora,
                          bool AsignarCreation, bool AsignarLastAccess, bool AsignarLastWrite);
    // Reads the three times into the texts; false when the file cannot be opened.
    bool LeerFechaHora(const QString& FileName);

    // The instant a text of this object stands for, under the object's UseLocalTime; invalid for
    // any other text.
    QDateTime instante(const QString& texto) const;

private:
    QString texto(const QDateTime& t) const;
};

}  // namespace tarnex

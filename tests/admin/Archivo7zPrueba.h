#pragma once

// A small sound 7z archive for the pruning tests, which count only archives that read back.

#include "admin/CopiaSeguridadNube.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace tarnex::pruebas {

// Writes `archivo` holding one small entry, under the password that the automatic backup gives
// its base name, last written at `fecha`.
inline void escribe_7z(const QString& archivo, const QDateTime& fecha) {
    const QString relleno = archivo + ".txt";
    {
        QFile f(relleno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QFileInfo(archivo).fileName().toUtf8());
    }
    QProcess p;
    p.start(programa_archivador(), {"a", "-t7z", archivo, relleno, "-p" + clave_copia(QFileInfo(archivo).completeBaseName()),
                                    "-bd", "-bso0"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile::remove(relleno);
    QFile a(archivo);
    ASSERT_TRUE(a.open(QIODevice::ReadWrite));
    a.setFileTime(fecha, QFileDevice::FileModificationTime);
}

}  // namespace tarnex::pruebas

#include "admin/CopiaSeguridadNube.h"

#include "core/base/Avance.h"

#include "admin/FechasFichero.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ReemplazoBase.h"
#include "core/data/modLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <limits>

namespace tarnex {

namespace {

QString raiz(const QString& fichero_empresa) { return fichero_empresa.left(fichero_empresa.size() - 4); }

QString carpeta_absoluta(const QString& carpeta) {
    return carpeta.isEmpty() ? ruta_programa(QStringLiteral("COPIAS")) : ruta_programa(carpeta);
}

}  // namespace

QString programa_archivador() { return QStandardPaths::findExecutable(QStringLiteral("7za")); }

void crea_directorio(const QString& carpeta) {
    const QString ruta = ruta_programa(carpeta);
    if (QFileInfo(ruta).exists()) return;
    // A folder that cannot be made is not told here: whoever writes into it finds it missing.
    QDir().mkdir(ruta);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString nombre_copia(const QString& fichero_empresa) {
    const QDateTime ahora_ = ahora();
    return raiz(fichero_empresa) + QLatin1Char('_') + ahora_.date().toString(QStringLiteral("ddMMyyyy")) +
           QLatin1Char('_') + ahora_.time().toString(QStringLiteral("HHmm"));
}

QString clave_copia(const QString& nombre_base) {
    return GetSetting(QStringLiteral("Instalación"), QStringLiteral("ClaveCopias"),
                      QStringLiteral("Tarnex")) +
           nombre_base;
}

void borra_copias_antiguas(const QString& carpeta, const QString& fichero_empresa) {
    const QDir dir(carpeta_absoluta(carpeta));
    const QFileInfoList copias = dir.entryInfoList({raiz(fichero_empresa) + QStringLiteral("*.7z")},
                                                   QDir::Files, QDir::Unsorted);
    if (copias.isEmpty() || copias.size() < estado().NumeroCopias) return;
    // Last writes read through the file times, compared as instants (as texts "10/3/2024" would
    // come before "9/3/2024"); an archive whose time cannot be read is never taken as the oldest.
    cFileTime tiempos;
    auto momento = [&tiempos](const QFileInfo& f) {
        const QDateTime t = tiempos.LeerFechaHora(f.absoluteFilePath()) ? tiempos.instante(tiempos.LastWrite)
                                                                          : QDateTime();
        return t.isValid() ? t.toSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    };
    qsizetype candidata = 0;
    qint64 menor = momento(copias.at(0));
    for (qsizetype i = 1; i < copias.size(); ++i) {
        const qint64 m = momento(copias.at(i));
        if (m < menor) {
            menor = m;
            candidata = i;
        }
    }
    // An old archive that cannot be removed stays; the new one is written all the same.
    QFile::remove(copias.at(candidata).absoluteFilePath());
}

namespace {

// The failure goes to the activity log; a log that cannot be written must not stop the exit.
bool falla_copia(const QString& motivo) {
    try {
        escribe_log(QStringLiteral("ERROR"), QStringLiteral("COPIA SEGURIDAD"), motivo);
    } catch (const std::exception&) {
        // The exit goes on without the log line.
    }
    return false;
}

}  // namespace

bool copia_seguridad_nube(const QString& fichero_empresa, Avance* avance) {
    if (fichero_empresa.size() <= 4) return falla_copia(QStringLiteral("sin empresa"));
    const QString archivador = programa_archivador();
    if (archivador.isEmpty()) return falla_copia(QStringLiteral("no se encuentra el archivador 7za"));
    const QString origen = ruta_base_datos(fichero_empresa);
    if (!QFileInfo::exists(origen)) return falla_copia(QStringLiteral("no existe ") + fichero_empresa);
    const QString carpeta = carpeta_absoluta(estado().CarpetaCopias);
    crea_directorio(carpeta);
    borra_copias_antiguas(carpeta, fichero_empresa);

    // A consistent copy under the company file's own name, so that the archive holds "01.MDB".
    QTemporaryDir tmp(QDir(carpeta).filePath(QStringLiteral(".copia-XXXXXX")));
    if (!tmp.isValid()) return falla_copia(QStringLiteral("no se puede escribir en ") + carpeta);
    const QString copia = tmp.filePath(QFileInfo(origen).fileName());
    // The bar: the copy page by page, then the archiver.
    if (avance) avance->fija_total(200);
    SeguimientoCopia seguimiento;
    if (avance)
        seguimiento = [avance](qint64 hechas, qint64 total) {
            avance->fija_hecho(total > 0 ? 100 * std::min(hechas, total) / total : 0);
            return !avance->para();
        };
    try {
        if (!copia_base_datos(origen, copia, seguimiento)) return false;
    } catch (const std::exception& e) {
        return falla_copia(QString::fromUtf8(e.what()));
    }
    if (avance) {
        avance->fija_hecho(100);
        if (avance->para()) return false;
    }

    const QString base = nombre_copia(fichero_empresa);
    QProcess p;
    p.setWorkingDirectory(tmp.path());
    p.setProgram(archivador);
    // "-p" without a value makes the archiver read the password from its standard input, so it
    // never shows in the process list.
    p.setArguments({QStringLiteral("a"), QDir(carpeta).filePath(base + QStringLiteral(".7z")),
                    QFileInfo(copia).fileName(), QStringLiteral("-p"), QStringLiteral("-y"),
                    QStringLiteral("-bd")});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    // The copy must outlive the archiver: the exit waits, under its wait message.
    if (!p.waitForStarted(10000)) return falla_copia(QStringLiteral("no se pudo iniciar 7za"));
    p.write((clave_copia(base) + QLatin1Char('\n')).toUtf8());
    p.closeWriteChannel();
    const QString archivo = QDir(carpeta).filePath(base + QStringLiteral(".7z"));
    QElapsedTimer espera;
    espera.start();
    // Waited for in short turns, so that a stop of the user ends the archiver and its archive.
    while (!p.waitForFinished(100)) {
        if (avance && avance->para()) {
            p.kill();
            p.waitForFinished(5000);
            QFile::remove(archivo);
            return false;
        }
        if (espera.elapsed() > 30 * 60 * 1000 || p.state() == QProcess::NotRunning) break;
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        return falla_copia(QStringLiteral("7za no ha terminado"));
    }
    if (avance) avance->fija_hecho(200);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return falla_copia(QStringLiteral("7za ha terminado con el código ") + QString::number(p.exitCode()));
    return true;
}

}  // namespace tarnex

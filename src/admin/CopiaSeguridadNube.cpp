#include "admin/CopiaSeguridadNube.h"

#include "core/base/Avance.h"

#include "admin/FechasFichero.h"
#include "admin/RestosEjecuciones.h"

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
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#if defined(Q_OS_LINUX)
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace tarnex {

namespace {

QString raiz(const QString& fichero_empresa) { return fichero_empresa.left(fichero_empresa.size() - 4); }

QString carpeta_absoluta(const QString& carpeta) {
    return carpeta.isEmpty() ? ruta_programa(QStringLiteral("COPIAS")) : ruta_programa(carpeta);
}

// The archiver ends with the program, killed or not: left alive it would go on writing an
// archive that the next backup of that minute takes for its own.
void muere_con_el_programa(QProcess& p) {
#if defined(Q_OS_LINUX)
    const pid_t padre = getpid();
    p.setChildProcessModifier([padre] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program died before the line above took hold.
        if (getppid() != padre) _exit(127);
    });
#else
    Q_UNUSED(p);
#endif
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

bool copia_7z_sana(const QString& archivo) {
    const QString archivador = programa_archivador();
    if (archivador.isEmpty()) return false;
    QProcess p;
    muere_con_el_programa(p);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // The listing reads the archive's headers, which a run cut short never wrote; no password is
    // asked for, as the names are not encrypted.
    p.start(archivador, {QStringLiteral("l"), archivo, QStringLiteral("-bd")});
    if (!p.waitForStarted(10000)) return false;
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void borra_copias_antiguas(const QString& carpeta, const QString& fichero_empresa, const QString& nueva) {
    const QDir dir(carpeta_absoluta(carpeta));
    QFileInfoList copias;
    for (const QFileInfo& f :
         dir.entryInfoList({raiz(fichero_empresa) + QStringLiteral("*.7z")}, QDir::Files, QDir::Unsorted)) {
        // Only sound archives are kept copies: a broken one never pushes a sound one out.
        if (!nueva.isEmpty() && QFileInfo(nueva).absoluteFilePath() == f.absoluteFilePath()) continue;
        if (copia_7z_sana(f.absoluteFilePath())) copias << f;
    }
    if (copias.isEmpty() || copias.size() < estado().NumeroCopias) return;
    // Last writes read through the file times, compared as instants (as texts "10/3/2024" would
    // come before "9/3/2024"); an archive whose time cannot be read is never taken as the oldest.
    // Read in UTC: a local time of the hour the clock goes back stands for two instants.
    cFileTime tiempos;
    tiempos.UseLocalTime = false;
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
    // An old archive that cannot be removed stays.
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

// Runs the archiver in the run's folder with the password on its standard input, the bar moving
// from `base` over `tramo` with the percent that the archiver tells (-bsp1). A stop of the user
// ends it (false, the Avance says stopped); a failure is logged (false).
bool ejecuta_archivador(QStringList argumentos, const QString& carpeta, const QString& clave, Avance* avance,
                        qint64 base, qint64 tramo) {
    QProcess p;
    muere_con_el_programa(p);
    p.setWorkingDirectory(carpeta);
    p.setProgram(programa_archivador());
    argumentos << QStringLiteral("-y") << QStringLiteral("-bsp1") << QStringLiteral("-bso0");
    p.setArguments(argumentos);
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(10000)) return falla_copia(QStringLiteral("no se pudo iniciar 7za"));
    p.write((clave + QLatin1Char('\n')).toUtf8());
    p.closeWriteChannel();
    static const QRegularExpression porcentaje(QStringLiteral("(\\d{1,3})%"));
    QByteArray salida;
    int visto = 0;
    auto lee = [&] {
        salida += p.readAllStandardOutput();
        // Only up to the last complete percent: a number cut between two reads waits.
        const qsizetype fin = salida.lastIndexOf('%');
        if (fin < 0) return;
        const QString texto = QString::fromLatin1(salida.left(fin + 1));
        salida = salida.mid(fin + 1);
        for (auto it = porcentaje.globalMatch(texto); it.hasNext();) visto = std::max(visto, it.next().captured(1).toInt());
        if (avance) avance->fija_hecho(base + tramo * std::min(visto, 100) / 100);
    };
    QElapsedTimer espera;
    espera.start();
    // Waited for in short turns, so that a stop of the user ends the archiver.
    while (!p.waitForFinished(100)) {
        lee();
        if (avance && avance->para()) {
            p.kill();
            p.waitForFinished(5000);
            return false;
        }
        if (espera.elapsed() > 30 * 60 * 1000 || p.state() == QProcess::NotRunning) break;
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        return falla_copia(QStringLiteral("7za no ha terminado"));
    }
    lee();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return falla_copia(QStringLiteral("7za ha terminado con el código ") + QString::number(p.exitCode()));
    if (avance) avance->fija_hecho(base + tramo);
    return true;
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
    try {
        // What a killed backup left goes first. The copy of the company lives in the program's
        // work folder, never in the backup folder, which may be synchronised with the cloud, and
        // goes with the run however it ends.
        limpia_restos_ejecuciones();
        const EjecucionConRestos ejecucion(prefijo_copia_nube());
        const QDir instantanea(ejecucion.carpeta(QStringLiteral("-empresa")));
        // Under the company file's own name, so that the archive holds "01.MDB".
        const QString copia = instantanea.filePath(QFileInfo(origen).fileName());
        const qint64 tamano = std::max<qint64>(QFileInfo(origen).size(), 1);
        // The bar in bytes: the copy page by page, the archiving, the testing; the archiving
        // counts four times, as it takes about that much longer than either of the others.
        if (avance) avance->fija_total(6 * tamano);
        SeguimientoCopia seguimiento;
        if (avance)
            seguimiento = [avance, tamano](qint64 hechas, qint64 total) {
                avance->fija_hecho(total > 0 ? tamano * std::min(hechas, total) / total : 0);
                return !avance->para();
            };
        const QString base = nombre_copia(fichero_empresa);
        const QString archivo = QDir(carpeta).filePath(base + QStringLiteral(".7z"));
        if (avance) avance->fija_texto(QStringLiteral("Copiando ") + fichero_empresa);
        // A copy that cannot be written is told as the backup's, the file the user looks for.
        if (!copia_base_datos(origen, copia, seguimiento, archivo)) return false;
        if (avance) {
            avance->fija_hecho(tamano);
            if (avance->para()) return false;
        }

        // Written under a name of this run beside the archive and put in place once it tests
        // whole: two backups of one minute never write one file, and a run cut short leaves at
        // most the temporary, which the next run removes.
        const QString temporal = ejecucion.temporal_junto_a(archivo);
        const QString clave = clave_copia(base);
        if (avance) avance->fija_texto(QStringLiteral("Comprimiendo ..."));
        // The password goes on the archiver's standard input, so it never shows in the process
        // list: asked for by "-p" without a value when adding, and by the encrypted archive
        // itself when testing (there "-p" alone would mean an empty password).
        if (!ejecuta_archivador({QStringLiteral("a"), temporal, QFileInfo(copia).fileName(), QStringLiteral("-t7z"),
                                 QStringLiteral("-p")},
                                instantanea.path(), clave, avance, tamano, 4 * tamano))
            return false;
        if (avance) avance->fija_texto(QStringLiteral("Comprobando ..."));
        if (!ejecuta_archivador({QStringLiteral("t"), temporal}, instantanea.path(), clave, avance, 5 * tamano, tamano))
            return false;
        // In one step: an archive of the same minute stays whole until the new one replaces it.
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(temporal.toStdU16String()),
                                std::filesystem::path(archivo.toStdU16String()), error);
        if (error) return falla_copia(QStringLiteral("no se puede escribir ") + archivo);
        if (avance) avance->fija_hecho(6 * tamano);
        // Only now, with the new archive in place, does the oldest give way.
        borra_copias_antiguas(carpeta, fichero_empresa, archivo);
        return true;
    } catch (const std::exception& e) {
        return falla_copia(QString::fromUtf8(e.what()));
    }
}

}  // namespace tarnex

// Backups cut short by a kill, archivers that outlive or fool the program, and the bars of both
// backups: a backup is whole under its final name or not there, and nothing of the company is
// left readable in the destination.

#include "Archivo7zPrueba.h"
#include "PruebaTarnex.h"
#include "plantilla/PlantillaPrueba.h"

#include "admin/CopiaSeguridad.h"
#include "admin/CopiaSeguridadNube.h"
#include "admin/RestosEjecuciones.h"
#include "core/base/Avance.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include <csignal>

using namespace tarnex;

namespace {

bool es_empresa_en_claro(const QString& f) {
    QFile a(f);
    return a.open(QIODevice::ReadOnly) && a.read(16) == QByteArray("SQLite format 3\0", 16);
}

// The whole archive reads back: `7za t` with its password, or Python's zipfile.
bool archivo_sano(const QString& f) {
    QProcess p;
    if (f.endsWith(".7z")) {
        p.start(programa_archivador(), {"t", f, "-p" + clave_copia(QFileInfo(f).completeBaseName())});
    } else {
        p.start("python3", {"-c", "import sys, zipfile\nsys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)", f});
    }
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A process that is gone, or that only waits to be reaped.
bool terminado(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray s = stat.readAll();
    const qsizetype fin = s.lastIndexOf(')');
    return fin < 0 || s.mid(fin + 2, 1) == "Z";
}

// Locks named with no owner (a kill while they were written) are kept for a minute in case they
// are still being written: that minute is made to have passed.
void envejece_cerrojos(const QString& carpeta) {
    for (const QString& n : QDir(carpeta).entryList({"*.lock"}, QDir::Files | QDir::Hidden)) {
        QFile l(carpeta + "/" + n);
        if (l.open(QIODevice::ReadWrite))
            l.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime);
    }
}

}  // namespace

class CopiasCortadas : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        if (programa_archivador().isEmpty()) GTEST_SKIP() << "7za is not installed (p7zip-full)";
        destino = ruta("Nube");
        QDir().mkpath(destino);
        estado().CarpetaCopias = destino;
        estado().NumeroCopias = 3;
    }
    // The company, of some megabytes so that its backup takes a while.
    void empresa(int articulos) {
        auto bd = pruebas::empresa_de_plantilla("01.MDB");
        ASSERT_TRUE(bd);
        bd->BeginTrans();
        for (int i = 1; i <= articulos; ++i)
            bd->Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES (?, ?)",
                        {QString("A%1").arg(i, 6, 10, QChar('0')), QString("Artículo de relleno número %1").arg(i)});
        bd->CommitTrans();
        bd->Close();
        estado().BaseDatosEmpresa.reset();
    }
    // Every entry of the destination, folders included, however deep.
    QStringList en_destino() const {
        QStringList r;
        QDirIterator it(destino, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) r << QDir(destino).relativeFilePath(it.next());
        r.sort();
        return r;
    }
    QStringList en_tmp() const {
        return pruebas::sin_cerrojo_ejecuciones(
            QDir(ruta("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
    // A stub archiver first on the child's PATH.
    QProcessEnvironment con_archivador(const QString& guion) {
        const QString dir = ruta("stub");
        QDir().mkpath(dir);
        QFile f(dir + "/7za");
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + guion).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("PATH", dir + ":" + e.value("PATH"));
        return e;
    }

    QString destino;
};

// Each backup killed at random moments, the destination being the cloud folder: no clear company
// and no folder there at any time, every archive under a final name whole, and once the next run
// has cleared what the dead ones left, nothing in "tmp" and nothing but whole archives in the
// destination.
TEST_F(CopiasCortadas, AKilledBackupLeavesNoCompanyInTheDestinationAndTheNextRunNothing) {
    empresa(60000);
    std::srand(96);
    for (const char* modo : {"zip", "nube"}) {
        SCOPED_TRACE(modo);
        for (int vez = 0; vez < 8; ++vez) {
            QProcess hijo;
            hijo.start(TARNEX_COPIA_SIN_FIN, {carpeta(), modo, destino});
            ASSERT_TRUE(hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
            QThread::msleep(static_cast<unsigned long>(std::rand() % 1500));
            hijo.kill();
            ASSERT_TRUE(hijo.waitForFinished(30000));
            for (const QString& n : en_destino()) {
                const QString f = destino + "/" + n;
                EXPECT_FALSE(QFileInfo(f).isDir()) << vez << " " << n.toStdString();
                EXPECT_FALSE(es_empresa_en_claro(f)) << vez << " " << n.toStdString();
                if (n.endsWith(".7z") || n.endsWith(".ZIP")) {
                    EXPECT_TRUE(archivo_sano(f)) << vez << " " << n.toStdString();
                }
            }
        }
        envejece_cerrojos(ruta("tmp"));
        limpia_restos_ejecuciones();
        EXPECT_EQ(en_tmp().join(" ").toStdString(), "");
        for (const QString& n : en_destino()) {
            EXPECT_TRUE(n.endsWith(".7z") || n.endsWith(".ZIP")) << n.toStdString();
            EXPECT_TRUE(archivo_sano(destino + "/" + n)) << n.toStdString();
        }
    }
}

// The program killed while its archiver works: the archiver does not live on to write into the
// archive that the next backup of that minute writes too.
TEST_F(CopiasCortadas, TheArchiverEndsWithTheProgram) {
    empresa(10);
    QProcess hijo;
    hijo.setProcessEnvironment(con_archivador(QString("echo $$ > '%1'\nexec sleep 600\n").arg(ruta("pid"))));
    hijo.start(TARNEX_COPIA_SIN_FIN, {carpeta(), "nube", destino});
    ASSERT_TRUE(hijo.waitForStarted(60000));
    qint64 pid = 0;
    for (int i = 0; i < 600 && pid == 0; ++i) {
        QThread::msleep(100);
        QFile f(ruta("pid"));
        if (f.open(QIODevice::ReadOnly)) pid = f.readAll().trimmed().toLongLong();
    }
    ASSERT_GT(pid, 0) << hijo.readAllStandardError().toStdString();
    ASSERT_FALSE(terminado(pid));
    hijo.kill();
    ASSERT_TRUE(hijo.waitForFinished(30000));
    bool fin = false;
    // A minute guards against a hang: a busy machine may take a while to end it.
    for (int i = 0; i < 600 && !(fin = terminado(pid)); ++i) QThread::msleep(100);
    EXPECT_TRUE(fin);
    if (!fin) ::kill(static_cast<pid_t>(pid), SIGKILL);
}

// An archiver that ends well on an archive that is not whole: nothing under the final name, no
// older archive given up for it. And an archive left broken under a final name by an earlier run
// is not counted among those kept: the sound older ones all stay.
TEST_F(CopiasCortadas, ABrokenArchiveIsNeverPutInPlaceNorCountedAsKept) {
    empresa(10);
    reloj(QDateTime(QDate(2024, 3, 12), QTime(10, 0)));
    const QDateTime antes(QDate(2024, 3, 1), QTime(9, 0));
    const QStringList viejas = {"01_01032024_0900.7z", "01_02032024_0900.7z", "01_03032024_0900.7z"};
    for (int i = 0; i < viejas.size(); ++i) pruebas::escribe_7z(destino + "/" + viejas[i], antes.addDays(i));
    {
        // The real archiver writes, then the file is cut to half its length.
        const QString real = programa_archivador();
        QProcessEnvironment e = con_archivador(
            QString("'%1' \"$@\" || exit $?\n[ \"$1\" = a ] || exit 0\n"
                    "n=$(wc -c < \"$2\"); truncate -s $((n / 2)) \"$2\"\n").arg(real));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", e.value("PATH").toUtf8());
        const bool hecha = copia_seguridad_nube("01.MDB");
        qputenv("PATH", path);
        EXPECT_FALSE(hecha);
    }
    EXPECT_EQ(en_destino().join(" ").toStdString(), viejas.join(" ").toStdString());

    // A broken one of an earlier run, the newest by date.
    QFile::copy(destino + "/" + viejas[2], destino + "/01_04032024_0900.7z");
    QFile::resize(destino + "/01_04032024_0900.7z", QFileInfo(destino + "/01_04032024_0900.7z").size() / 2);
    ASSERT_FALSE(archivo_sano(destino + "/01_04032024_0900.7z"));
    estado().NumeroCopias = 4;
    ASSERT_TRUE(copia_seguridad_nube("01.MDB"));
    EXPECT_EQ(en_destino().join(" ").toStdString(),
              (viejas + QStringList({"01_04032024_0900.7z", "01_12032024_1000.7z"})).join(" ").toStdString());
    EXPECT_TRUE(archivo_sano(destino + "/01_12032024_1000.7z"));
}

// Both bars move with the bytes: sampled while the backup runs, the bar never leaps by more
// than a quarter, and it goes through the middle of the run.
TEST_F(CopiasCortadas, BothBarsFollowTheBytesArchived) {
    empresa(80000);
    for (const char* modo : {"zip", "nube"}) {
        SCOPED_TRACE(modo);
        Avance a;
        std::atomic<bool> fin{false};
        bool hecha = false;
        std::thread t([&] {
            if (QString(modo) == "zip")
                hecha = hace_copia_zip(destino + "/copia.ZIP", {"01.MDB"}, &a);
            else
                hecha = copia_seguridad_nube("01.MDB", &a);
            fin = true;
        });
        std::vector<int> muestras;
        while (!fin) {
            muestras.push_back(a.porcentaje());
            QThread::usleep(500);
        }
        t.join();
        muestras.push_back(a.porcentaje());
        QFile log(ruta("LOG"));
        ASSERT_TRUE(hecha) << (log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : "");
        EXPECT_EQ(muestras.back(), 100);
        int salto = 0;
        int entre = 0;
        for (std::size_t i = 1; i < muestras.size(); ++i) {
            salto = std::max(salto, muestras[i] - muestras[i - 1]);
            if (muestras[i] > 55 && muestras[i] < 90 && muestras[i] != muestras[i - 1]) ++entre;
        }
        EXPECT_LE(salto, 25);
        EXPECT_GE(entre, 3);
    }
}

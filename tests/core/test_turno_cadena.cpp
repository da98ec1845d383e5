// The turn of a chain of fiscal records that every workstation shares («Cadenas.lock»): a lock a
// dead workstation left, even empty (killed at its first write to it), is taken at once; a live
// owner's is waited for, and taken once its owner dies; what cannot be waited for (a full disk, a
// folder that takes no file, a lock that is no plain file) is told at once, naming the folder or
// the file.

#include "PruebaTarnex.h"

#include "core/base/ErrorTarnex.h"
#include "core/platform/CerrojosEjecucion.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>

#include <sys/stat.h>

namespace tarnex::pruebas {
namespace {

class TurnoCadena : public PruebaTarnex {
protected:
    void TearDown() override {
        fija_aviso_espera_turno({});
        PruebaTarnex::TearDown();
    }
    QString cerrojo() const { return ruta("VeriFactu/Cadenas.lock"); }
    void deja_vacio() const {
        ASSERT_TRUE(QDir().mkpath(ruta("VeriFactu")));
        QFile f(cerrojo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Salida {
        int codigo;
        QString error;
    };
    // The turn taken by another program; with `antes`, that run first by the shell in a mount
    // namespace of its own where it may mount a memory disk on `punto` ("$0"); 77 when it cannot.
    static Salida en_otro_programa(const QString& punto, const QString& antes, const QString& cerrojo) {
        QProcess p;
        if (antes.isEmpty())
            p.start(TARNEX_TURNO_CADENA, {cerrojo});
        else
            p.start("unshare", {"-rm", "sh", "-c", antes + "; exec \"$1\" \"$2\"", punto, TARNEX_TURNO_CADENA, cerrojo});
        // The bound only keeps a broken program from hanging the test.
        if (!p.waitForFinished(120000)) p.kill();
        p.waitForFinished(-1);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }
};

TEST_F(TurnoCadena, AnEmptyLockOfADeadWorkstationIsTakenAtOnceALiveOnesWhenItsOwnerDies) {
    // Left empty by a workstation killed at its first write: nobody holds it, and it is not waited for.
    ASSERT_NO_FATAL_FAILURE(deja_vacio());
    bool esperado = false;
    fija_aviso_espera_turno([&] { esperado = true; });
    {
        const auto turno = espera_turno_cadena(cerrojo(), "Otro puesto está encadenando");
        ASSERT_TRUE(turno && turno->isLocked());
    }
    EXPECT_FALSE(esperado);

    // Empty too, but its owner lives: it holds the file's native lock, as the program does from the
    // moment it makes the file. Waited for while it lives; taken once it has died.
    ASSERT_NO_FATAL_FAILURE(deja_vacio());
    QProcess dueno;
    dueno.start("python3", {"-c",
                            "import fcntl, sys\n"
                            "f = open(sys.argv[1], 'a')\n"
                            "fcntl.flock(f, fcntl.LOCK_EX)\n"
                            "print('listo', flush=True)\n"
                            "sys.stdin.read()\n",
                            cerrojo()});
    ASSERT_TRUE(dueno.waitForReadyRead(60000)) << dueno.readAllStandardError().toStdString();
    ASSERT_EQ(dueno.readLine().trimmed(), "listo");
    bool vivo_al_esperar = false;
    fija_aviso_espera_turno([&] {
        vivo_al_esperar = dueno.state() == QProcess::Running;
        dueno.kill();
        dueno.waitForFinished(60000);
    });
    const auto turno = espera_turno_cadena(cerrojo(), "Otro puesto está encadenando");
    EXPECT_TRUE(vivo_al_esperar);
    EXPECT_EQ(dueno.state(), QProcess::NotRunning);
    EXPECT_TRUE(turno->isLocked());
}

TEST_F(TurnoCadena, WhatCannotBeWaitedForIsToldAtOnceNamingTheFolderOrTheFile) {
    // A FIFO in place of the lock: refused, never opened (whoever opened it would wait for good).
    ASSERT_TRUE(QDir().mkpath(ruta("VeriFactu")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(cerrojo()).constData(), 0600), 0);
    {
        const Salida s = en_otro_programa({}, {}, cerrojo());
        EXPECT_EQ(s.codigo, 1) << s.error.toStdString();
        EXPECT_EQ(s.error.toStdString(), ("75 «" + QDir::toNativeSeparators(cerrojo()) +
                                          "», donde se lleva el turno del encadenamiento de los registros fiscales de "
                                          "todos los puestos, no es un fichero normal. Pida que lo quiten de la carpeta " +
                                          QDir::toNativeSeparators(ruta("VeriFactu")) + ".")
                                             .toStdString());
    }
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "a memory disk is mounted with Linux's unshare and tmpfs";
#else
    const QString punto = ruta("disco");
    ASSERT_TRUE(QDir().mkpath(punto));
    if (en_otro_programa(punto, "mount -t tmpfs -o size=64k tmpfs \"$0\" || exit 77", "/").codigo == 77)
        GTEST_SKIP() << "no memory disk can be mounted here (unshare -rm, mount -t tmpfs)";
    const QString carpeta_turno = QDir::toNativeSeparators(punto + "/VeriFactu");
    const struct {
        const char* que;
        QString antes;
        QString dice;
    } casos[] = {
        {"a full disk",
         "mount -t tmpfs -o size=64k tmpfs \"$0\" || exit 77; mkdir \"$0/VeriFactu\"; "
         "dd if=/dev/zero of=\"$0/relleno\" bs=4k 2>/dev/null; true",
         ": su disco está lleno. Libere espacio en él y vuelva a intentarlo."},
        {"a folder on a disk that writes nothing",
         "mkdir -p \"$0/VeriFactu\" && mount -t tmpfs -o ro tmpfs \"$0/VeriFactu\" || exit 77",
         ". Pida que den permiso de escritura en ella a este usuario."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const Salida s = en_otro_programa(punto, c.antes, punto + "/VeriFactu/Cadenas.lock");
        EXPECT_EQ(s.codigo, 1) << s.error.toStdString();
        EXPECT_EQ(s.error.toStdString(), ("75 No se puede escribir en la carpeta " + carpeta_turno +
                                          ", donde se lleva el turno del encadenamiento de los registros fiscales de "
                                          "todos los puestos" + c.dice)
                                             .toStdString());
    }
#endif
}

}  // namespace
}  // namespace tarnex::pruebas

// The one routine that gives a turn between workstations (the chain's «Cadenas.lock», a sender's,
// the runs' and the waiters' of a company file): the system's lock on a file made once and never
// removed. A program killed at any point of taking a turn leaves it to the next at once; a turn
// held is held for every other program and thread, whatever else of the program opens its file;
// an earlier version's lock found in its place is its turn while its owner lives and is taken at
// once when it is dead or was cut short, and an earlier version never takes a turn of this one;
// what cannot be waited for (a full disk, a folder that takes no file, a lock that is no plain
// file) is told at once, naming the folder or the file.

#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/TurnoSistema.h"
#include "core/platform/CerrojosEjecucion.h"
#include "core/widgets/VentanasNucleo.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QThread>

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
    // Another program asking for turn `turno` of `fichero`, stopped at `parada` of its taking when
    // given: what it printed first ("parado <parada>", "esperando" or "tomado").
    static QString pide_en_otro_programa(QProcess& p, const QString& fichero, const QString& parada = "-",
                                         quint64 turno = 0) {
        p.start(TARNEX_TURNO_CADENA, {fichero, parada, QString::number(turno)});
        // The bound only keeps a broken program from hanging the test.
        if (!p.waitForReadyRead(120000)) return QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readLine()).trimmed();
    }
};

TEST_F(TurnoCadena, AnEarlierVersionsLockIsTakenAtOnceWhenDeadOrCutShortALiveOnesWhenItsOwnerDies) {
    // Left empty by a workstation of an earlier version killed at its first write: nobody holds it,
    // and it is not waited for.
    ASSERT_NO_FATAL_FAILURE(deja_vacio());
    bool esperado = false;
    fija_aviso_espera_turno([&] { esperado = true; });
    {
        const TurnoSistema turno = espera_turno_cadena(cerrojo(), "Otro puesto está encadenando");
        ASSERT_TRUE(turno);
    }
    EXPECT_FALSE(esperado);

    // An earlier version's live owner: it holds the file's native lock, as that version does from
    // the moment it makes the file. Waited for while it lives; taken once it has died.
    ASSERT_TRUE(QFile::remove(cerrojo()));
    ASSERT_NO_FATAL_FAILURE(deja_vacio());
    QProcess dueno;
    dueno.start("python3", {"-c",
                            "import fcntl, sys\n"
                            "f = open(sys.argv[1], 'a')\n"
                            "fcntl.flock(f, fcntl.LOCK_EX)\n"
                            "f.write('4242\\ntarnex\\notro-puesto\\n'); f.flush()\n"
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
    {
        const TurnoSistema turno = espera_turno_cadena(cerrojo(), "Otro puesto está encadenando");
        EXPECT_TRUE(vivo_al_esperar);
        EXPECT_EQ(dueno.state(), QProcess::NotRunning);
        EXPECT_TRUE(turno);
    }

    // The file is this version's from then on, and stays: an earlier version (its lock never
    // stale by age, as it kept it) reads an owner it cannot judge dead and never takes the turn,
    // held or not.
    ASSERT_TRUE(QFileInfo(cerrojo()).isFile());
    QLockFile anterior(cerrojo());
    anterior.setStaleLockTime(0);
    EXPECT_FALSE(anterior.tryLock(0));
    // It names an owner, so that version never takes it for one cut short and removes it.
    EXPECT_TRUE(anterior.getLockInfo(nullptr, nullptr, nullptr));
    EXPECT_TRUE(QFileInfo(cerrojo()).isFile());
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

// Each lock file the program keeps (a chain's, a sender's, the runs' of a folder and the waiters'
// of a company file), a program killed at each point of taking or holding its turn: the next
// program takes it at once, and the file stays.
TEST_F(TurnoCadena, AProgramKilledAtEachPointOfTakingATurnLeavesItToTheNextAtOnce) {
    const struct {
        const char* fichero;
        quint64 turno;
    } cerrojos[] = {{"VeriFactu/Cadenas.lock", 0},
                    {"01.MDB.envio.lock", 0},
                    {"tmp/ejecuciones.lock", posicion_turno("banco-0123456789ab.lock")},
                    {"01.MDB.turnos.lock", 987654321}};
    for (const char* punto : {"hecho", "nombrado", "tomado"}) {
        for (const auto& c : cerrojos) {
            SCOPED_TRACE(std::string(punto) + " " + c.fichero);
            // A folder of its own: the point "hecho" comes only while the file is being made.
            const QString fichero = ruta(QStringLiteral("%1/%2").arg(QString::fromLatin1(punto), QString::fromLatin1(c.fichero)));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(fichero).absolutePath()));
            QProcess otro;
            ASSERT_EQ(pide_en_otro_programa(otro, fichero, punto, c.turno), QStringLiteral("parado %1").arg(punto));
            otro.kill();
            ASSERT_TRUE(otro.waitForFinished(60000));
            std::optional<TurnoSistema> turno = intenta_turno(fichero, uso_turno_cadena(), c.turno);
            EXPECT_TRUE(turno.has_value());
            EXPECT_TRUE(QFileInfo(fichero).isFile());
            // And another program after it, once it is free again.
            turno.reset();
            QProcess siguiente;
            EXPECT_EQ(pide_en_otro_programa(siguiente, fichero, "-", c.turno), "tomado");
            siguiente.waitForFinished(60000);
        }
    }
}

// A turn held by this program is held for another program and for another thread of this one,
// whatever else of the program opens and closes its file meanwhile (a record lock would go with
// that close); let go, the waiting program takes it.
TEST_F(TurnoCadena, ATurnHeldIsHeldForEveryOtherProgramAndThreadWhateverElseOpensItsFile) {
    std::optional<TurnoSistema> turno = intenta_turno(cerrojo(), uso_turno_cadena());
    ASSERT_TRUE(turno.has_value());
    {
        QFile leido(cerrojo());
        ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
        leido.readAll();
    }
    bool en_otro_hilo = true;
    QThread* hilo = QThread::create([&] { en_otro_hilo = intenta_turno(cerrojo(), uso_turno_cadena()).has_value(); });
    hilo->start();
    hilo->wait();
    delete hilo;
    EXPECT_FALSE(en_otro_hilo);
    EXPECT_TRUE(turno_ocupado(cerrojo()));
    QProcess otro;
    EXPECT_EQ(pide_en_otro_programa(otro, cerrojo()), "esperando");
    turno.reset();
    // The bound only keeps a broken test from hanging.
    ASSERT_TRUE(otro.waitForFinished(120000));
    EXPECT_EQ(QString::fromUtf8(otro.readAll()).trimmed(), "tomado");
    EXPECT_EQ(otro.exitCode(), 0);
    EXPECT_FALSE(turno_ocupado(cerrojo()));
}

// On the interface thread a turn another program holds is waited for under the run's panel,
// which shows what it waits for; its «Cancelar» stops the wait, and the turn is refused with the
// words that say who holds it, while that program goes on holding it.
TEST_F(TurnoCadena, AWaitForATurnAnotherHoldsStopsAtTheUsersCancelar) {
    registra_ventanas_nucleo();
    QProcess otro;
    ASSERT_EQ(pide_en_otro_programa(otro, cerrojo(), "tomado"), "parado tomado");
    QString error, texto;
    const bool pulsado = cancela_cuando(
        [&] {
            try {
                const TurnoSistema turno = espera_turno_cadena(cerrojo(), "Otro puesto está encadenando");
                error = "tomado";
            } catch (const ErrorTarnex& e) {
                error = QString::number(e.numero()) + " " + e.descripcion();
            }
        },
        [&]() -> QPushButton* {
            QPushButton* b = cancelar_del_panel();
            if (b && b->window()) {
                const QStringList l = [&] {
                    QStringList r;
                    for (const QLabel* e : b->window()->findChildren<QLabel*>()) r << e->text();
                    return r;
                }();
                texto = l.join(" | ");
            }
            return b;
        },
        [] { return true; }, [&] { otro.kill(); });
    EXPECT_TRUE(pulsado);
    EXPECT_EQ(error, "3045 Otro puesto está encadenando");
    EXPECT_TRUE(texto.contains("Esperando a que otro puesto termine de encadenar su registro fiscal")) << texto.toStdString();
    EXPECT_TRUE(turno_ocupado(cerrojo()));
    otro.kill();
    otro.waitForFinished(60000);
}

}  // namespace
}  // namespace tarnex::pruebas

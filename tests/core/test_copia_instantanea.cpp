// The copy of a file taken beside another program's commits (python3's own sqlite3, as a second
// running copy of the program would write): a valid database, row for row the file as one of the
// other program's commits left it, with no commit of the other program refused; inside a write
// transaction it is brought to the file as it stands.

#include "PruebaTarnex.h"
#include "ProgramaExterno.h"
#include "core/data/BaseDatos.h"
#include "core/data/CopiaInstantanea.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <map>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// Commit n of the writer: row n added, an earlier row touched, the count moved. The test's rows
// come from the same commits, so the file after commit k is known row for row.
constexpr int Iniciales = 20000;   // 60 MB
qint64 tocada(qint64 n) { return (n * 7919) % (n - 1) + 1; }
QString datos(qint64 n) { return QStringLiteral("%1").arg(n, 3000, 10, QLatin1Char('0')); }

const char* const Escritor = R"(
import os, sys, sqlite3, time
fichero, desde = sys.argv[1], int(sys.argv[2])
c = sqlite3.connect(fichero, timeout=5, isolation_level=None)
n = desde
while not os.path.exists(fichero + '.basta'):
    try:
        c.execute('BEGIN IMMEDIATE')
        c.execute('INSERT INTO Filas (Id, Toque, Datos) VALUES (?, ?, ?)', (n, n, '%03000d' % n))
        c.execute('UPDATE Filas SET Toque = ? WHERE Id = ?', (n, (n * 7919) % (n - 1) + 1))
        c.execute('UPDATE Resumen SET Cuenta = ?', (n,))
        c.execute('COMMIT')
    except Exception as e:
        print('error', e, flush=True)
        sys.exit(1)
    if n == desde:
        print('escribiendo', flush=True)
    n += 1
    # Bursts of commits with short gaps between them, as a few colleagues saving.
    time.sleep(0.2 if n % 20 == 0 else 0.002)
print('fin', n - 1, flush=True)
)";

class CopiaInstantaneaCapa : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        auto bd = BaseDatos::crea(QStringLiteral("01.MDB"));
        bd->Execute(QStringLiteral("CREATE TABLE Filas (Id INTEGER PRIMARY KEY, Toque INTEGER, Datos TEXT)"));
        bd->Execute(QStringLiteral("CREATE INDEX Filas_Toque ON Filas (Toque)"));
        bd->Execute(QStringLiteral("CREATE TABLE Resumen (Cuenta INTEGER)"));
        Transaccion t(*bd);
        bd->Execute(QStringLiteral("INSERT INTO Resumen (Cuenta) VALUES (0)"));
        for (qint64 n = 1; n <= Iniciales; ++n) {
            bd->Execute(QStringLiteral("INSERT INTO Filas (Id, Toque, Datos) VALUES (?, ?, ?)"), {n, n, datos(n)});
            if (n > 1) bd->Execute(QStringLiteral("UPDATE Filas SET Toque = ? WHERE Id = ?"), {n, tocada(n)});
            bd->Execute(QStringLiteral("UPDATE Resumen SET Cuenta = ?"), {n});
        }
        t.confirma();
    }

    void arranca_escritor(QProcess& p) {
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(Escritor), ruta(QStringLiteral("01.MDB")),
                                             QString::number(Iniciales + 1)});
        ASSERT_TRUE(lee_hasta(p, {"escribiendo"}));
    }
    QString para_escritor(QProcess& p) {
        QFile(ruta(QStringLiteral("01.MDB.basta"))).open(QIODevice::WriteOnly);
        const QString salida = termina(p);
        QFile::remove(ruta(QStringLiteral("01.MDB.basta")));
        return salida;
    }

    // The copy in `fichero` is a whole database and holds exactly what commit k left, k read from
    // it; gives k.
    static qint64 comprueba_commit(const QString& fichero) {
        auto c = BaseDatos::abre(fichero, true);
        EXPECT_EQ(c->valor_consulta(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        const qint64 k = c->valor_consulta(QStringLiteral("SELECT Cuenta FROM Resumen")).toLongLong();
        std::map<qint64, qint64> toque;
        for (qint64 n = 1; n <= k; ++n) {
            toque[n] = n;
            if (n > 1) toque[tocada(n)] = n;
        }
        qint64 filas = 0, distintas = 0;
        c->recorre_consulta(QStringLiteral("SELECT Id, Toque, Datos FROM Filas ORDER BY Id"), {},
                            [&](std::vector<QVariant>& f) {
                                const qint64 id = f[0].toLongLong();
                                ++filas;
                                if (id != filas || f[1].toLongLong() != toque[id] || f[2].toString() != datos(id))
                                    ++distintas;
                            });
        EXPECT_EQ(filas, k);
        EXPECT_EQ(distintas, 0);
        c->Close();
        return k;
    }
};

TEST_F(CopiaInstantaneaCapa, BesideAnotherProgramsCommitsTheCopyIsTheFileAsOneCommitLeftIt) {
    QProcess escritor;
    arranca_escritor(escritor);
    if (HasFatalFailure()) return;
    auto bd = BaseDatos::abre(QStringLiteral("01.MDB"));
    // Taken without any write hold: whole as of one commit, or told it is not.
    const QString a = ruta(QStringLiteral("a.copia")), b = ruta(QStringLiteral("b.copia"));
    CopiaInstantanea::Estado estado_a;
    {
        CopiaInstantanea c(*bd, a);
        estado_a = c.copia({});
        c.conserva();
    }
    // Brought up to date under a write transaction, the other program's commits waiting, after
    // one of them came once the copy was made.
    qint64 al_cerrar = 0;
    {
        CopiaInstantanea c(*bd, b);
        c.copia({});
        while (CopiaInstantanea::contador_de(*bd) == c.contador())
            if (escritor.state() == QProcess::NotRunning || escritor.waitForFinished(1)) break;
        Transaccion t(*bd);
        EXPECT_FALSE(c.quieta());
        EXPECT_FALSE(c.al_dia({}));
        al_cerrar = bd->valor_consulta(QStringLiteral("SELECT Cuenta FROM Resumen")).toLongLong();
        c.conserva();
    }
    const QString salida = para_escritor(escritor);
    EXPECT_TRUE(salida.contains("fin")) << salida.toStdString();
    EXPECT_FALSE(salida.contains("error")) << salida.toStdString();
    if (estado_a == CopiaInstantanea::Estado::Coherente) comprueba_commit(a);
    EXPECT_EQ(comprueba_commit(b), al_cerrar);
    EXPECT_GT(al_cerrar, Iniciales);

    // Once nobody writes, one pass is enough and the copy is the file.
    const qint64 final = bd->valor_consulta(QStringLiteral("SELECT Cuenta FROM Resumen")).toLongLong();
    const QString quieta = ruta(QStringLiteral("c.copia"));
    {
        CopiaInstantanea c(*bd, quieta);
        EXPECT_EQ(c.copia({}), CopiaInstantanea::Estado::Coherente);
        EXPECT_EQ(c.pasadas_hechas(), 1);
        EXPECT_EQ(c.contador(), CopiaInstantanea::contador_de(*bd));
        Transaccion t(*bd);
        EXPECT_TRUE(c.quieta());
        EXPECT_TRUE(c.al_dia({}));
        c.conserva();
    }
    EXPECT_EQ(comprueba_commit(quieta), final);
}

// A stop answered by the follow-up leaves no file; a destination that exists is refused untouched.
TEST_F(CopiaInstantaneaCapa, AStoppedCopyLeavesNothingAndAnExistingFileIsKept) {
    auto bd = BaseDatos::abre(QStringLiteral("01.MDB"));
    const QString destino = ruta(QStringLiteral("d.copia"));
    {
        CopiaInstantanea c(*bd, destino);
        qint64 visto = 0;
        EXPECT_EQ(c.copia([&](qint64 hecho, qint64) {
                      visto = hecho;
                      return hecho < (4 << 20);
                  }),
                  CopiaInstantanea::Estado::Detenida);
        EXPECT_EQ(visto, 4 << 20);
    }
    EXPECT_FALSE(QFileInfo::exists(destino));
    {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("suyo");
    }
    try {
        CopiaInstantanea c(*bd, destino);
        ADD_FAILURE() << "an existing file was taken";
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), errores::BaseDatosYaExiste);
    }
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("suyo"));
}

}  // namespace

// An import killed at any moment leaves the company with none of its rows or all of them.

#include "PruebaImportacion.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

using namespace tarnex;

namespace {

class ImportacionInterrumpida : public pruebas::PruebaImportacion {
protected:
    // Big enough that a kill lands inside the run's one transaction, small enough that twenty runs
    // stay within the suite's time limit on a busy machine.
    static constexpr int N = 20000;
    // Runs the import in another program; killed after `ms` milliseconds unless negative.
    void importa(qint64 ms) {
        QProcess hijo;
        hijo.start(TARNEX_IMPORTACION_A_MEDIAS, {ruta_origen(), ruta("01.MDB")});
        ASSERT_TRUE(hijo.waitForStarted());
        if (ms >= 0 && !hijo.waitForFinished(static_cast<int>(ms))) hijo.kill();
        hijo.waitForFinished(120000);
    }
    void comprueba() {
        EXPECT_EQ(valor("PRAGMA integrity_check").toString(), "ok");
        const qlonglong articulos = cuenta("Articulos");
        EXPECT_TRUE(articulos == 0 || articulos == N) << articulos;
        EXPECT_EQ(cuenta("Articulos por Codigos de Barras"), articulos);
    }
};

TEST_F(ImportacionInterrumpida, NoneOrAllAfterAKill) {
    {
        Transaccion t(*origen);
        for (int i = 0; i < N; ++i) {
            const QString ref = QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0'));
            origen->Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES (?, 'x')", {ref});
            origen->Execute("INSERT INTO [Articulos por Codigos de Barras] (Articulo, Linea, [Codigo Barras]) "
                            "VALUES (?, 1, ?)",
                            {ref, ref});
        }
        t.confirma();
    }
    origen.reset();
    QElapsedTimer reloj;
    reloj.start();
    importa(-1);
    const qint64 duracion = reloj.elapsed();
    ASSERT_EQ(cuenta("Articulos"), N);
    for (int vez = 0; vez < 20; ++vez) {
        destino->Execute("DELETE FROM Articulos");
        destino->Execute("DELETE FROM [Articulos por Codigos de Barras]");
        importa(QRandomGenerator::global()->bounded(duracion + 1));
        SCOPED_TRACE(vez);
        comprueba();
    }
}

}  // namespace

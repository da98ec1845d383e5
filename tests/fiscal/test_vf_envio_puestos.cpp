// VERI*FACTU senders in other programs: two at once on one company while records are made, and one
// killed at each point of a send; the queue stays consistent and each record reaches the AEAT once.

#include "PruebaVerifactu.h"
#include "ProgramaExterno.h"
#include "RespuestaInterfaz.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace tarnex;
using namespace tarnex::pruebas;
using namespace tarnex::verifactu;

namespace {

class EnvioVerifactuPuestos : public PruebaEmpresaVerifactu {
protected:
    std::unique_ptr<QProcess> lanza(const QString& punto, int segundos = 0) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QStringLiteral(TARNEX_ENVIO_VERIFACTU),
                 {carpeta(), QStringLiteral("01.MDB"), punto, QString::number(segundos)});
        p->waitForStarted();
        return p;
    }
    void todos_una_vez(const QStringList& numeros) {
        for (const QString& n : numeros) EXPECT_EQ(aeat.veces(n), 1) << n.toStdString();
        EXPECT_EQ(filas(), numeros.size());
        EXPECT_EQ(aeat.problemas().toStdString(), "");
    }
};

}  // namespace

TEST_F(EnvioVerifactuPuestos, TwoSendersAtOnceSendEachRecordOnceWhileRecordsAreMade) {
    QStringList numeros;
    // The first ones were made while no program sent, long enough ago to go marked Incidencia.
    DatosRegistro retrasado;
    retrasado.generado = QDateTime::currentDateTime().addSecs(-300);
    for (int i = 1; i <= 10; ++i) {
        retrasado.num_serie = numeros.emplace_back(QStringLiteral("D/%1").arg(i));
        registro(retrasado.num_serie, retrasado);
    }
    auto uno = lanza(QStringLiteral("ninguno"));
    auto otro = lanza(QStringLiteral("ninguno"));
    // Records made here while both send: their write transactions overlap the senders' own. Each
    // batch is made once the AEAT holds the one before, so the senders are at work meanwhile.
    ASSERT_TRUE(espera_a_que([&] { return aeat.peticiones() > 0; }));
    for (int i = 11; i <= 40; ++i) {
        registro(numeros.emplace_back(QStringLiteral("D/%1").arg(i)));
        if (i % 5 == 0) {
            const QString ultimo = numeros.last();
            ASSERT_TRUE(espera_a_que([&] { return aeat.veces(ultimo) > 0; })) << ultimo.toStdString();
        }
    }
    QFile(ruta(QStringLiteral("basta"))).open(QIODevice::WriteOnly);
    const QString a = termina(*uno), b = termina(*otro);
    EXPECT_TRUE(a.contains("fin")) << a.toStdString() << uno->readAllStandardError().toStdString();
    EXPECT_TRUE(b.contains("fin")) << b.toStdString() << otro->readAllStandardError().toStdString();
    // None taken as late (2004): the delayed ones went by themselves with Incidencia, the rest without.
    EXPECT_EQ(filas("Estado = 'Correcto'"), 40);
    for (const QString& l : aeat.recibidos()) {
        const QString num = l.section('|', 0, 0);
        EXPECT_EQ(l.section('|', 4, 4), num.section('/', 1).toInt() <= 10 ? "S" : "N") << l.toStdString();
    }
    EXPECT_EQ(filas("Incidencia = 1"), 10);
    todos_una_vez(numeros);
}

TEST_F(EnvioVerifactuPuestos, ASenderKilledAtAnyPointLeavesTheQueueForTheNextPassToSettle) {
    const struct {
        const char* punto;
        const char* modo;   // the AEAT's
        bool guardados;     // the AEAT kept the records before the kill
    } casos[] = {
        {"antes_peticion", "acepta", false},
        {"en_el_cable", "guarda_y_retiene", true},
        {"respuesta_recibida", "acepta", true},
        {"respuesta_escrita", "acepta", true},
        {"consulta_leida", "acepta", true},
    };
    QStringList numeros;
    int n = 0;
    for (const auto& c : casos) {
        const QString punto = QString::fromLatin1(c.punto);
        QList<qint64> ids;
        for (int i = 0; i < 3; ++i) ids << registro(numeros.emplace_back(QStringLiteral("K/%1").arg(++n)));
        if (punto == QLatin1String("consulta_leida")) {
            // The records went with no answer: the killed program is the one asking about them.
            aeat.modo("corta");
            envia_cola_verifactu(true);
        }
        aeat.modo(c.modo);
        auto hijo = lanza(punto == QLatin1String("en_el_cable") ? QStringLiteral("ninguno") : punto,
                          punto == QLatin1String("en_el_cable") ? 100 : 0);
        if (punto == QLatin1String("en_el_cable")) {
            // Killed once the AEAT holds the request and before any answer.
            ASSERT_TRUE(espera_a_que([&] { return aeat.veces(numeros.last()) > 0; })) << c.punto;
            ASSERT_EQ(aeat.veces(numeros.last()), 1) << c.punto;
        } else {
            ASSERT_TRUE(lee_hasta(*hijo, {QByteArrayLiteral("parado")})) << c.punto;
        }
        hijo->kill();
        hijo->waitForFinished(10000);
        GuardarConfiguracion("VeriFactu", "EsperaRespuesta", "30");
        aeat.suelta();
        for (qint64 id : ids) EXPECT_EQ(columna(id, "Estado"), "Enviando") << c.punto;
        QFile::remove(aeat.carpeta() + "/suelta");
        aeat.modo("acepta");
        const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
        EXPECT_TRUE(r.motivo.isEmpty()) << c.punto << ": " << r.motivo.toStdString();
        EXPECT_EQ(r.consultados, 3) << c.punto;
        EXPECT_EQ(r.enviados, c.guardados ? 0 : 3) << c.punto;
        for (qint64 id : ids) EXPECT_EQ(columna(id, "Estado"), "Correcto") << c.punto;
    }
    todos_una_vez(numeros);
}

// A sender killed at each point of taking its company's sending lock (at its first write, the
// lock file written under its temporary name; the file in place and not held yet; held): the
// next pass takes the lock at once and sends everything.
TEST_F(EnvioVerifactuPuestos, ASenderKilledWhileTakingItsLockLeavesTheNextPassToSend) {
    QStringList numeros;
    int n = 0;
    for (const char* punto : {"hecho", "nombrado", "tomado"}) {
        SCOPED_TRACE(punto);
        // Its first write comes only while the lock file is made, the first time.
        if (std::string(punto) == "hecho") ASSERT_TRUE(!QFile::exists(ruta("01.MDB.envio.lock")) || QFile::remove(ruta("01.MDB.envio.lock")));
        QList<qint64> ids;
        for (int i = 0; i < 3; ++i) ids << registro(numeros.emplace_back(QStringLiteral("L/%1").arg(++n)));
        auto hijo = lanza(QStringLiteral("cerrojo:") + QLatin1String(punto));
        ASSERT_TRUE(lee_hasta(*hijo, {QByteArrayLiteral("parado")}));
        hijo->kill();
        hijo->waitForFinished(10000);
        const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
        EXPECT_TRUE(r.motivo.isEmpty()) << r.motivo.toStdString();
        EXPECT_EQ(r.enviados, 3);
        for (qint64 id : ids) EXPECT_EQ(columna(id, "Estado"), "Correcto");
    }
    todos_una_vez(numeros);
}

// VERI*FACTU across the new year: what the old company had waiting when the new year's company was
// made goes to the AEAT before the new company's later records of the same chain, whichever sender
// runs (the new company's alone, or both at once in two programs), each record once.

#include "ProgramaExterno.h"
#include "PruebaVerifactu.h"
#include "RespuestaInterfaz.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/DepuracionDocumentos.h"
#include "documents/RegistroDocumentos.h"
#include "fiscal/agencia/CerrojoEnvio.h"
#include "fiscal/verifactu/AjustesVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/frmVerifactuHistorico.h"
#include "schema/ConfiguracionEmpresa.h"
#include "users/GuardaEmpresa.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QAbstractItemModel>
#include <QPushButton>
#include <QTreeView>

using namespace tarnex;
using namespace tarnex::pruebas;
using namespace tarnex::verifactu;

namespace {

class EnvioVerifactuEmpresas : public PruebaEmpresaVerifactu {
protected:
    // The new year's company made by the program's own routine from the open one («07.MDB»),
    // left open; `vieja` keeps the old one.
    void nueva_empresa() {
        vieja = abre_empresa_del_ano();
        ASSERT_FALSE(testing::Test::HasFailure());
        ASSERT_EQ(filas(), 0);
    }
    // A record of the new company: the first follows the old company's last.
    qint64 nuevo(const QString& num_serie) {
        DatosRegistro d;
        d.sigue_a = vieja.get();
        return registro(num_serie, d);
    }
    QString en_vieja(const QString& num_serie, const QString& c) {
        return vieja->valor_consulta("SELECT " + c + " FROM [Registros VeriFactu] WHERE NumSerieFactura = ?", {num_serie})
            .toString();
    }
    void dos_programas(bool la_nueva_antes);
    std::shared_ptr<BaseDatos> vieja;
};

}  // namespace

// The old company's record left waiting by an outage goes first, from the new company's sender
// alone; while it cannot go (the AEAT down, the old file's sending held), the new company's records
// wait and say why, and nothing of them reaches the AEAT.
TEST_F(EnvioVerifactuEmpresas, TheNewCompanysSenderDeclaresTheOldCompanysWaitingRecordsFirst) {
    registro("A/1");
    aeat.modo("error503");
    EXPECT_EQ(envia_cola_verifactu(true).enviados, 0);
    ASSERT_EQ(columna(1, "Estado"), "Enviando");   // a 503 came back: it may have gone
    ASSERT_NO_FATAL_FAILURE(nueva_empresa());
    const QList<qint64> ids{nuevo("N/1"), nuevo("N/2")};
    EXPECT_EQ(columna(ids[0], "Orden"), "2");
    // A file of the folder that is no company file (damaged) stops nothing.
    {
        QFile roto(ruta(QStringLiteral("09.MDB")));
        ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
        roto.write(QByteArray(8192, '\x5a'));
    }

    // The AEAT still down, sent from the records window: the old record fails again, the new ones
    // wait for it, and the window says so on each of them.
    {
        frmVerifactuHistorico w;
        w.resize(1300, 520);
        w.show();
        w.findChild<QPushButton*>("cmdEnviar")->click();
        EXPECT_TRUE(msg.ultimo().texto.contains("Esperando a que se declaren los registros anteriores de la empresa "
                                                "«Empresa»: El servidor de la AEAT respondió con el error HTTP 503"))
            << msg.ultimo().texto.toStdString();
        ASSERT_EQ(w.lista()->model()->rowCount(), 2);
        for (int fila = 0; fila < 2; ++fila) {
            EXPECT_EQ(w.lista()->model()->index(fila, 6).data().toString(), "Pendiente");
            EXPECT_TRUE(w.lista()->model()->index(fila, 8).data().toString().startsWith(
                "Esperando a que se declaren los registros anteriores de la empresa «Empresa»"))
                << w.lista()->model()->index(fila, 8).data().toString().toStdString();
        }
    }
    EXPECT_EQ(aeat.recibidos().size(), 0);
    ResultadoEnvioVerifactu r;
    aeat.modo("acepta");
    {
        // Another program sends the old company: the new company's records wait.
        CerrojoEnvio otro(QFileInfo(vieja->Name()).absoluteFilePath());
        ASSERT_TRUE(otro.tomado());
        r = envia_cola_verifactu(true);
        EXPECT_TRUE(r.motivo.contains("otro envío los está declarando")) << r.motivo.toStdString();
        EXPECT_EQ(r.enviados, 0);
        EXPECT_EQ(aeat.recibidos().size(), 0);
    }

    // The AEAT back: the new company's sender alone declares the whole chain, in order.
    r = envia_cola_verifactu(true);
    EXPECT_TRUE(r.motivo.isEmpty()) << r.motivo.toStdString();
    EXPECT_EQ(r.enviados, 3);
    EXPECT_EQ(aeat.numeros_recibidos(), (QStringList{"A/1", "N/1", "N/2"}));
    EXPECT_EQ(en_vieja("A/1", "Estado"), "Correcto");
    for (qint64 id : ids) EXPECT_EQ(columna(id, "Estado"), "Correcto");
    EXPECT_EQ(aeat.problemas().toStdString(), "");

    // Nothing goes twice: the old company's own sender has nothing left either.
    estado().BaseDatosEmpresa = vieja;
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    r = envia_cola_verifactu(true);
    EXPECT_EQ(r.enviados, 0);
    EXPECT_EQ(aeat.recibidos().size(), 3);
}

// Once the old company's records went, the new company's records no longer say they wait for
// them, even while the AEAT's wait between requests holds them back.
TEST_F(EnvioVerifactuEmpresas, WhatSaidTheRecordsWaitedForTheOldCompanysGoesOnceThoseWent) {
    registro("A/1");
    aeat.modo("error503");
    envia_cola_verifactu(true);
    ASSERT_NO_FATAL_FAILURE(nueva_empresa());
    const qint64 n1 = nuevo("N/1");
    envia_cola_verifactu(true);
    ASSERT_TRUE(columna(n1, "Descripcion").startsWith("Esperando a que se declaren")) << columna(n1, "Descripcion").toStdString();
    aeat.modo("acepta");
    aeat.pon("espera", "60");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_EQ(en_vieja("A/1", "Estado"), "Correcto");
    EXPECT_EQ(columna(n1, "Estado"), "Pendiente");
    EXPECT_TRUE(r.espera_hasta.isValid());
    EXPECT_FALSE(columna(n1, "Descripcion").startsWith("Esperando a que se declaren")) << columna(n1, "Descripcion").toStdString();
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

// Two programs, one sending the old company and one the new year's, their write transactions on
// the old company's file overlapping: each record reaches the AEAT once, the old company's before
// the new one's. `la_nueva_antes`: the old company's sender starts once the new company's is at
// work on the old company's records (which it then declares itself); else both start at once.
void EnvioVerifactuEmpresas::dos_programas(bool la_nueva_antes) {
    QStringList numeros;
    aeat.modo("error503");
    for (int i = 1; i <= 20; ++i) registro(numeros.emplace_back(QStringLiteral("A/%1").arg(i)));
    envia_cola_verifactu(true);
    ASSERT_NO_FATAL_FAILURE(nueva_empresa());
    for (int i = 1; i <= 20; ++i) nuevo(numeros.emplace_back(QStringLiteral("N/%1").arg(i)));
    aeat.modo("acepta");
    const auto lanza = [&](const QString& empresa) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QStringLiteral(TARNEX_ENVIO_VERIFACTU), {carpeta(), empresa, QStringLiteral("ninguno"), QStringLiteral("0")});
        p->waitForStarted();
        return p;
    };
    const int antes = aeat.peticiones();
    auto nueva = lanza(QStringLiteral("07.MDB"));
    if (la_nueva_antes) {
        ASSERT_TRUE(espera_a_que([&] { return aeat.peticiones() > antes; }));
    }
    auto antigua = lanza(QStringLiteral("01.MDB"));
    // Records made here meanwhile in the new company: their write transactions overlap the senders'.
    for (int i = 21; i <= 25; ++i) nuevo(numeros.emplace_back(QStringLiteral("N/%1").arg(i)));
    QFile(ruta(QStringLiteral("basta"))).open(QIODevice::WriteOnly);
    const QString a = termina(*nueva), b = termina(*antigua);
    EXPECT_TRUE(a.contains("fin")) << a.toStdString() << nueva->readAllStandardError().toStdString();
    EXPECT_TRUE(b.contains("fin")) << b.toStdString() << antigua->readAllStandardError().toStdString();
    // The new company's sender declared the old company's twenty and its own.
    if (la_nueva_antes) EXPECT_EQ(a.trimmed().toStdString(), "fin 45");
    EXPECT_EQ(aeat.numeros_recibidos(), numeros);
    EXPECT_EQ(aeat.problemas().toStdString(), "");
    EXPECT_EQ(filas("Estado = 'Correcto'"), 25);
    EXPECT_EQ(vieja->valor_consulta("SELECT count(*) FROM [Registros VeriFactu] WHERE Estado = 'Correcto'").toInt(), 20);
}

TEST_F(EnvioVerifactuEmpresas, TheOldAndTheNewCompanysSendersAtOnceDeclareTheChainInOrderOnce) {
    dos_programas(false);
}

TEST_F(EnvioVerifactuEmpresas, TheNewCompanysSenderAtWorkOnTheOldRecordsKeepsTheOldSenderOff) {
    dos_programas(true);
}

// The AEAT's wait is the issuer's: once the new company's sender declared the old company's record,
// the AEAT's answer to it holds the new company's next request, in this pass and in the next.
TEST_F(EnvioVerifactuEmpresas, TheWaitTheOldCompanysAnswerSetHoldsTheNewCompanysNextRequest) {
    registro("A/1");
    aeat.modo("error503");
    envia_cola_verifactu(true);
    ASSERT_NO_FATAL_FAILURE(nueva_empresa());
    const qint64 n = nuevo("N/1");
    aeat.modo("acepta");
    aeat.pon("espera", "60");
    for (int pase = 1; pase <= 2; ++pase) {
        const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
        EXPECT_EQ(en_vieja("A/1", "Estado"), "Correcto") << pase;
        EXPECT_EQ(columna(n, "Estado"), "Pendiente") << pase;
        EXPECT_TRUE(r.espera_hasta.isValid()) << pase;
    }
    EXPECT_EQ(aeat.numeros_recibidos(), QStringList{"A/1"});
}

// The old company's record declared by its own sender in another program: the wait the AEAT's
// answer set there holds this program's request of the new company.
TEST_F(EnvioVerifactuEmpresas, TheWaitAnotherProgramsAnswerSetHoldsThisProgramsNextRequest) {
    reloj(QDateTime());   // the other program's clock is the machine's
    registro("A/1");
    ASSERT_NO_FATAL_FAILURE(nueva_empresa());
    const qint64 n = nuevo("N/1");
    aeat.pon("espera", "60");
    QFile(ruta(QStringLiteral("basta"))).open(QIODevice::WriteOnly);
    QProcess otro;
    otro.start(QStringLiteral(TARNEX_ENVIO_VERIFACTU), {carpeta(), QStringLiteral("01.MDB"), QStringLiteral("ninguno"),
                                                        QStringLiteral("0")});
    ASSERT_TRUE(otro.waitForStarted());
    const QString dicho = termina(otro);
    ASSERT_TRUE(dicho.contains("fin 1")) << dicho.toStdString() << otro.readAllStandardError().toStdString();
    ASSERT_EQ(en_vieja("A/1", "Estado"), "Correcto");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_EQ(columna(n, "Estado"), "Pendiente");
    EXPECT_TRUE(r.espera_hasta.isValid());
    EXPECT_EQ(aeat.numeros_recibidos(), QStringList{"A/1"});
}

// The new year's company declares with the user's certificate from its first record: the password
// kept for the old company is the new one's, never typed again.
TEST_F(EnvioVerifactuEmpresas, TheNewYearsCompanyDeclaresWithoutRetypingThePassword) {
    ASSERT_NO_FATAL_FAILURE(nueva_empresa());
    EXPECT_EQ(lee_ajustes_verifactu().clave, "secreto");
    const qint64 id = nuevo("N/1");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_EQ(columna(id, "Estado"), "Correcto") << r.motivo.toStdString();
    EXPECT_EQ(aeat.veces("N/1"), 1);
}

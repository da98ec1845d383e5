// VERI*FACTU with a company file copied by hand: both files hold the same records, and each record
// still reaches the AEAT once, in chain order, from one of them, whichever file's sender runs; the
// other file's copy takes the state the AEAT gave it. Two programs, one in each file, issuing and
// sending at once, declare every record once and leave none waiting.

#include "PruebaVerifactu.h"
#include "ProgramaExterno.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/ReemplazoBase.h"
#include "fiscal/verifactu/EnvioVerifactu.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace tarnex;
using namespace tarnex::pruebas;
using namespace tarnex::verifactu;

namespace {

const QString Original = QStringLiteral("01.MDB");

class EnvioVerifactuCopias : public PruebaEmpresaVerifactu {
protected:
    void SetUp() override {
        PruebaEmpresaVerifactu::SetUp();
        // The AEAT's own clock judges when a record was made: the program runs on the real one, as
        // the second programs do.
        reloj(QDateTime());
        emite_como_el_programa();
    }
    // Invoices issued in the open company as the program issues them: their numbers.
    QStringList emite(int cuantas) {
        QStringList r;
        for (int i = 0; i < cuantas; ++i) r << num_serie(emite_una_linea(100 + i, QDate::currentDate()));
        return r;
    }
    // The open company's file copied in the file manager.
    void copia_a_mano() {
        estado().BaseDatosEmpresa.reset();
        bd.reset();
        ASSERT_TRUE(QFile::copy(ruta(Original), ruta(copia_)));
        abre(Original);
    }
    int sin_declarar(const QString& fichero) {
        return BaseDatos::abre(ruta(fichero), true)
            ->valor_consulta("SELECT count(*) FROM [Registros VeriFactu] WHERE Estado IN ('Pendiente', 'Enviando')")
            .toInt();
    }
    std::string estado_en(const QString& fichero, const QString& num_serie, const QString& c = QStringLiteral("Estado")) {
        return BaseDatos::abre(ruta(fichero), true)
            ->valor_consulta("SELECT " + c + " FROM [Registros VeriFactu] WHERE NumSerieFactura = ?", {num_serie})
            .toString()
            .toStdString();
    }
    ResultadoEnvioVerifactu envia_desde(const QString& fichero) {
        abre(fichero);
        return envia_cola_verifactu(true);
    }
    void en_orden_desde(const QString& primero);
    // The copy's name: after the original's, or before it.
    QString copia_ = QStringLiteral("05.MDB");
};

}  // namespace

// The records made before the copy are the original's: they go once, from the original's file,
// whichever sender runs first (`primero`), and never stop the chain; the copy's own records and the
// original's later ones go in chain order, each from the file that made it.
void EnvioVerifactuCopias::en_orden_desde(const QString& primero) {
    const QStringList antes = emite(3);
    ASSERT_NO_FATAL_FAILURE(copia_a_mano());
    ASSERT_EQ(sin_declarar(copia_), 3);

    // Three passes: the chain never stalls on the records both files hold.
    int enviados = 0;
    for (int pase = 0; pase < 3; ++pase) enviados += envia_desde(primero).enviados;
    EXPECT_EQ(enviados, 3);
    EXPECT_EQ(aeat.numeros_recibidos(), antes);
    EXPECT_EQ(envia_desde(primero == Original ? copia_ : Original).enviados, 0);
    for (const QString& f : {Original, copia_}) {
        EXPECT_EQ(sin_declarar(f), 0) << f.toStdString();
        for (const QString& n : antes) EXPECT_EQ(estado_en(f, n), "Correcto") << f.toStdString() << " " << n.toStdString();
    }
    // The file that made them sent them, whatever the copy is called; the copy took their state.
    for (const QString& n : antes) {
        EXPECT_EQ(estado_en(Original, n, "Descripcion").rfind("Enviado desde", 0), std::string::npos) << n.toStdString();
        EXPECT_EQ(estado_en(copia_, n, "Descripcion").rfind("Enviado desde la empresa «Empresa»", 0), 0) << n.toStdString();
        EXPECT_EQ(estado_en(copia_, n, "CSV"), estado_en(Original, n, "CSV"));
    }

    // Then each file issues on the one chain: the copy, the original, the copy again.
    abre(copia_);
    const QStringList c1 = emite(1);
    abre(Original);
    const QStringList o1 = emite(1);
    abre(copia_);
    const QStringList c2 = emite(1);
    // The original's sender declares the copy's earlier record before its own; the copy's later
    // one goes from the copy.
    EXPECT_EQ(envia_desde(Original).enviados, 2);
    EXPECT_EQ(envia_desde(copia_).enviados, 1);
    EXPECT_EQ(aeat.numeros_recibidos(), antes + c1 + o1 + c2);
    EXPECT_EQ(estado_en(copia_, c1.front()), "Correcto");
    EXPECT_EQ(estado_en(Original, o1.front()), "Correcto");
    EXPECT_EQ(estado_en(copia_, c2.front()), "Correcto");
    for (const QString& f : {Original, copia_}) EXPECT_EQ(sin_declarar(f), 0) << f.toStdString();
}

TEST_F(EnvioVerifactuCopias, TheOriginalsSenderDeclaresTheRecordsBothFilesHoldOnceAndTheCopyTakesTheirState) {
    en_orden_desde(Original);
}

TEST_F(EnvioVerifactuCopias, TheCopysSenderHasTheOriginalsRecordsGoFromTheOriginalOnce) {
    en_orden_desde(copia_);
}

TEST_F(EnvioVerifactuCopias, ACopyNamedBeforeTheOriginalStillLeavesItsRecordsToTheOriginal) {
    copia_ = QStringLiteral("00.MDB");
    en_orden_desde(copia_);
}

// The original down with the AEAT refusing one of its records: the copy takes the refusal as the
// AEAT gave it, never sends the record itself, and the later records of both files still go.
TEST_F(EnvioVerifactuCopias, ARefusalTheOriginalGotIsTheCopysTooAndHoldsNothingBack) {
    const QStringList antes = emite(2);
    ASSERT_NO_FATAL_FAILURE(copia_a_mano());
    aeat.pon("rechazar", antes.front());
    EXPECT_EQ(envia_desde(copia_).enviados, 2);
    EXPECT_EQ(estado_en(Original, antes.front()), "Incorrecto");
    EXPECT_EQ(estado_en(copia_, antes.front()), "Incorrecto");
    EXPECT_EQ(estado_en(copia_, antes.back()), "Correcto");
    abre(copia_);
    const QStringList suya = emite(1);
    EXPECT_EQ(envia_desde(copia_).enviados, 1);
    EXPECT_EQ(aeat.numeros_recibidos(), antes + suya);
    EXPECT_EQ(aeat.veces(antes.front()), 1);
    EXPECT_EQ(sin_declarar(copia_), 0);
}

// Two programs, one working in the company and one in its copy by hand, each issuing invoices on the
// one chain at the same time and sending until nothing is left: every record reaches the AEAT once,
// in chain order, and neither file keeps a record waiting.
TEST_F(EnvioVerifactuCopias, TwoProgramsIssuingAtOnceInACompanyAndItsCopyDeclareEveryRecordOnce) {
    const QStringList antes = emite(3);
    ASSERT_NO_FATAL_FAILURE(copia_a_mano());
    estado().BaseDatosEmpresa.reset();
    bd.reset();
    const auto lanza = [&](const QString& empresa) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QStringLiteral(TARNEX_EMITE_VERIFACTU), {carpeta(), empresa, QStringLiteral("10")});
        p->waitForStarted();
        return p;
    };
    auto original = lanza(Original);
    auto copia = lanza(copia_);
    // Both ready before either issues: then both go at once.
    for (QProcess* p : {original.get(), copia.get()}) ASSERT_TRUE(lee_hasta(*p, {"listo"})) << p->readAllStandardError().toStdString();
    for (QProcess* p : {original.get(), copia.get()}) p->write("sigue\n");
    QFile(ruta(QStringLiteral("basta"))).open(QIODevice::WriteOnly);
    const QString a = termina(*original), b = termina(*copia);
    EXPECT_TRUE(a.contains("fin")) << a.toStdString() << original->readAllStandardError().toStdString();
    EXPECT_TRUE(b.contains("fin")) << b.toStdString() << copia->readAllStandardError().toStdString();

    abre(Original);
    const QStringList recibidos = aeat.numeros_recibidos();
    EXPECT_EQ(recibidos.size(), 23);
    EXPECT_EQ(QSet<QString>(recibidos.begin(), recibidos.end()).size(), 23) << recibidos.join(", ").toStdString();
    EXPECT_EQ(recibidos.mid(0, 3), antes);
    // In chain order: the AEAT follows the chain and finds it whole.
    EXPECT_EQ(aeat.problemas().toStdString(), "");
    for (const QString& f : {Original, copia_}) EXPECT_EQ(sin_declarar(f), 0) << f.toStdString();
}

// The file's content replaced while a request is at the AEAT (a restore at another workstation of a
// copy made before the request's record), and a new record made that takes the record's row ID: the
// answer is written on the record it is for, which the file no longer holds, never on the new one,
// which has not gone.
TEST_F(EnvioVerifactuCopias, AnAnswerIsWrittenOnItsRecordNeverOnOneThatTookItsRowAfterARestore) {
    for (int i = 1; i <= 4; ++i) registro(QStringLiteral("A/%1").arg(i));
    envia_todo();
    ASSERT_EQ(filas("Estado = 'Correcto'"), 4);
    const QString antes = ruta(QStringLiteral("antes.MDB"));
    ASSERT_TRUE(copia_base_datos(ruta(Original), antes));
    const qint64 quinto = registro(QStringLiteral("A/5"));
    qint64 nuevo = 0;
    pon_gancho_envio_verifactu([&](const QString& punto) {
        if (punto != QLatin1String("respuesta_recibida")) return;
        // On the pass's thread, as another workstation would: the older content back, and a record
        // made on it.
        ASSERT_TRUE(reemplaza_contenido_base(ruta(Original), antes));
        auto otra = BaseDatos::abre(ruta(Original));
        DatosRegistro d;
        d.num_serie = QStringLiteral("A/6");
        d.numero = 6;
        nuevo = escribe_registro_prueba(*otra, d);
        // It waits out a retry: it does not go in this pass.
        otra->Execute("UPDATE [Registros VeriFactu] SET ProximoIntento = ? WHERE ID = ?", {ahora().addDays(1), nuevo});
        resella_registro(*otra, nuevo);
    });
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(false);
    pon_gancho_envio_verifactu({});
    EXPECT_EQ(r.enviados, 1);
    ASSERT_EQ(nuevo, quinto);
    EXPECT_EQ(columna(nuevo, "NumSerieFactura"), "A/6");
    EXPECT_EQ(columna(nuevo, "Estado").toStdString(), "Pendiente");
    EXPECT_EQ(aeat.numeros_recibidos(), (QStringList{"A/1", "A/2", "A/3", "A/4", "A/5"}));
}

// Two workstations on one company making bank files of the same receipts: one is a real second
// program stopped at a question (or just before its file is written) while this one makes its
// file; what the first then writes carries no receipt the second took, and it says which. A 19-14
// run killed at its last question leaves its receipts to be marked at the next opening.

#include "EntradasRemesa.h"
#include "PruebaTesoreria.h"

#include "admin/RestosEjecuciones.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/Norma1914.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <set>

namespace tarnex::pruebas {
namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");

struct Caso {
    const char* nombre;
    const char* pausado;   // the second program's kind of file
    const char* parada;    // where it stops
    const char* otro;      // the kind this program writes meanwhile
    bool anterior;         // an earlier file carried receipt 1, which the second program leaves out
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// One company of three sealed receipts, each its own client and invoice, and the folders of the
// files of each workstation.
class DosPuestos : public PruebaTesoreria {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        recibos_sellados(3);
        for (const char* c : {"antes", "otro", "hijo"}) QDir(carpeta()).mkpath(c);
    }

    // This workstation's run of that kind ("sepa", "csb19" or "1914") over `numeros`, as its window makes it; true when it
    // wrote its file.
    bool ejecuta(const QString& tipo, const QString& carpeta_destino, const std::vector<qint32>& numeros) {
        const QString titulo = QStringLiteral("Remesa");
        if (tipo == QLatin1String("sepa")) {
            msg.responde_texto(QDir(carpeta_destino).filePath(QStringLiteral("remesa.xml")));
            return !generarSepa(datos_sepa_remesa(numeros)).isEmpty();
        }
        if (tipo == QLatin1String("1914")) {
            // «¿Desea marcar todos los registros como pagados?»: left as sent to the bank.
            msg.responde(Respuesta::No);
            return ejecuta_norma1914(entrada_norma1914_remesa(carpeta_destino, numeros), titulo);
        }
        for (const char* r : {"2100", "0418", "45", "0200051332"}) msg.responde_texto(QString::fromLatin1(r));
        return ejecuta_disco_csb19(entrada_csb19_remesa(carpeta_destino, numeros.front(), numeros.back()), titulo);
    }

    // The receipts a bank file debits, read back from the file itself (a SEPA file checked
    // against its schema on the way).
    std::set<qint32> lleva(const QString& fichero) { return recibos_del_fichero(fichero, ruta("pain.008.001.02.xsd")); }
    // The bank files in a folder of the test (no temporaries).
    QStringList ficheros(const char* c) const {
        QStringList r;
        for (const QString& n : QDir(ruta(c)).entryList(QDir::Files))
            if (!n.endsWith(".tmp")) r << QDir(ruta(c)).filePath(n);
        return r;
    }
    std::set<qint32> anotados_en(const QString& carpeta_fichero) {
        std::set<qint32> r;
        auto rs = base_datos_empresa().OpenRecordset("SELECT [Fichero], [Recibo] FROM [Recibos Remesados]",
                                                     TipoRecordset::Dinamico);
        for (; !rs->Eof(); rs->MoveNext())
            if (rs->valor(0).toString().startsWith(carpeta_fichero)) r.insert(rs->valor(1).toInt());
        return r;
    }

    // The second program, started and stopped where it was told.
    void arranca(QProcess& hijo, const QString& tipo, const QString& parada) {
        hijo.start(TARNEX_REMESA_EN_PAUSA, {carpeta(), "01.MDB", tipo, ruta("hijo"), parada});
        for (;;) {
            ASSERT_TRUE(hijo.canReadLine() || hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
            const QByteArray l = hijo.readLine().trimmed();
            if (l == "parado") return;
            ASSERT_FALSE(l.startsWith("fin")) << "ended before its stop: " << l.toStdString();
        }
    }
};

class RemesasSimultaneas : public DosPuestos, public ::testing::WithParamInterface<Caso> {};

// Whichever kind waits and whichever kind writes meanwhile: no receipt is in two files, and the
// later file names what the other took, and writes nothing (or leaves it out, as its user chose
// for the receipts an earlier file carried).
TEST_P(RemesasSimultaneas, UnReciboQueOtroFicheroTomoMientrasTantoNoVaEnDosFicheros) {
    const Caso c = GetParam();
    if (c.anterior) {
        ASSERT_TRUE(ejecuta(QStringLiteral("sepa"), ruta("antes"), {1}));
    }
    msg.limpia();

    QProcess hijo;
    arranca(hijo, c.pausado, c.parada);
    if (HasFatalFailure()) return;
    const std::vector<qint32> otros = c.anterior ? std::vector<qint32>{2} : std::vector<qint32>{1, 2, 3};
    ASSERT_TRUE(ejecuta(c.otro, ruta("otro"), otros)) << msg.textos_mostrados().join(" / ").toStdString();
    hijo.write("sigue\n");
    ASSERT_TRUE(hijo.waitForFinished(60000));
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
    SCOPED_TRACE(salida.toStdString());

    const std::set<qint32> esperado = c.anterior ? std::set<qint32>{3} : std::set<qint32>{};
    EXPECT_TRUE(salida.contains(esperado.empty() ? "fin 0" : "fin 1"));
    // A 19-14 run marks its receipts «Remesa» once its file stands: the waiting run finds them no
    // longer pending, which refuses them as surely.
    EXPECT_TRUE(salida.contains(c.otro == std::string("1914") ? "no están pendientes de cobro"
                                                              : "los ha llevado al banco otro fichero mientras se preparaba este"));
    for (qint32 n : otros) EXPECT_TRUE(salida.contains(QStringLiteral("- Recibo %1 (").arg(n))) << "receipt " << n;
    // The second program's file holds what no other file carried, and so does its record.
    std::set<qint32> suyos;
    for (const QString& f : ficheros("hijo"))
        for (qint32 n : lleva(f)) suyos.insert(n);
    EXPECT_EQ(suyos, esperado);
    EXPECT_EQ(anotados_en(ruta("hijo")), esperado);
    std::map<qint32, int> veces;
    for (const char* d : {"antes", "otro", "hijo"})
        for (const QString& f : ficheros(d))
            for (qint32 n : lleva(f)) ++veces[n];
    for (qint32 n : {1, 2, 3}) EXPECT_EQ(veces[n], 1) << "receipt " << n;
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Ficheros Banco Pendientes]").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Parejas, RemesasSimultaneas,
    ::testing::Values(Caso{"SepaEnGuardarCsb19", "sepa", "Guardar fichero", "csb19", false},
                      Caso{"Csb19EnLaCuentaSepa", "csb19", "entidad", "sepa", false},
                      Caso{"Norma1914AlEscribirSepa", "1914", "comienzo", "sepa", false},
                      Caso{"Norma1914AlEscribirCsb19", "1914", "comienzo", "csb19", false},
                      Caso{"SepaEnGuardarNorma1914", "sepa", "Guardar fichero", "1914", false},
                      Caso{"Csb19EnLaCuentaNorma1914", "csb19", "entidad", "1914", false},
                      Caso{"SepaQueDejaFueraLoAnteriorCsb19", "sepa", "Guardar fichero", "csb19", true}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// A 19-14 run killed at «¿Desea marcar todos los registros como pagados?»: the next opening says
// the file stands with its receipts not marked, asks the question again and leaves them as
// answered: Sí «Pagado», No «Remesa», Cancelar «Pendiente» (kept out of the next files).
struct Respuesta1914 {
    const char* nombre;
    Respuesta respuesta;
    const char* estado;
};
void PrintTo(const Respuesta1914& c, std::ostream* os) { *os << c.nombre; }

class NormaCortadaEnLaPregunta : public DosPuestos, public ::testing::WithParamInterface<Respuesta1914> {};

TEST_P(NormaCortadaEnLaPregunta, LaSiguienteAperturaPreguntaYDejaLosRecibosComoSeElige) {
    const Respuesta1914 c = GetParam();
    QProcess hijo;
    arranca(hijo, QStringLiteral("1914"), QStringLiteral("pagados"));
    if (HasFatalFailure()) return;
    hijo.kill();
    ASSERT_TRUE(hijo.waitForFinished(30000));
    const QString fichero = QDir::toNativeSeparators(QDir(ruta("hijo")).filePath("Remesa1914"));
    ASSERT_EQ(lleva(fichero), (std::set<qint32>{1, 2, 3}));
    for (qint32 n : {1, 2, 3}) EXPECT_EQ(fila(Recibos, "Numero", n).value("Estado").toString(), "Pendiente");

    msg.limpia();
    msg.responde(Respuesta::Aceptar);
    msg.responde(c.respuesta);
    limpia_restos_ejecuciones();
    EXPECT_EQ(limpia_restos_empresa(), 1);
    ASSERT_EQ(msg.registro().size(), 2u);
    EXPECT_TRUE(msg.registro()[0].texto.contains("quedó escrito: sus 3 recibos constan como llevados al banco, pero "
                                                 "no llegaron a marcarse"))
        << msg.registro()[0].texto.toStdString();
    EXPECT_TRUE(msg.registro()[1].texto.contains(fichero));
    EXPECT_TRUE(msg.registro()[1].texto.contains("¿Desea marcar todos los registros como pagados?"));
    EXPECT_EQ(msg.registro()[1].botones, Botones::SiNoCancelar);
    const bool marcados = c.respuesta != Respuesta::Cancelar;
    for (qint32 n : {1, 2, 3}) {
        const QVariantMap f = fila(Recibos, "Numero", n);
        EXPECT_EQ(f.value("Estado").toString(), c.estado);
        EXPECT_EQ(f.value("Observaciones").toString().contains("Con el nombre de fichero: 'Remesa1914'"), marcados);
        EXPECT_EQ(SelloHashDocumento(Recibos, n, false), "Emitida");
    }
    // Whatever the answer, the file took them to the bank: the next files leave them out.
    EXPECT_EQ(recibos_ya_remesados({1, 2, 3}).size(), 3u);
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Ficheros Banco Pendientes]").toInt(), 0);
    // Settled once: the opening after says nothing.
    msg.limpia();
    EXPECT_EQ(limpia_restos_empresa(), 0);
    EXPECT_TRUE(msg.registro().empty());
}

INSTANTIATE_TEST_SUITE_P(Respuestas, NormaCortadaEnLaPregunta,
                         ::testing::Values(Respuesta1914{"Si", Respuesta::Si, "Pagado"},
                                           Respuesta1914{"No", Respuesta::No, "Remesa"},
                                           Respuesta1914{"Cancelar", Respuesta::Cancelar, "Pendiente"}),
                         [](const ::testing::TestParamInfo<Respuesta1914>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace tarnex::pruebas

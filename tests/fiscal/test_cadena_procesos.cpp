// Two copies of the program issuing TicketBAI invoices on one company file at the same time:
// one chain, each message naming the one before it, none twice, none left out.

#include "core/platform/LibroSalidas.h"
#include "PruebaTbai.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/services/ModuloTbaiInicio.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "fiscal/tbai/FirmaTbai.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <functional>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString Factura = QStringLiteral("Facturas de Venta");
constexpr int PorCopia = 50;
constexpr int EsperaBloqueo = 60000;
constexpr int EsperaPredeterminada = 5000;

QString elemento(const QString& xml, const QString& nombre) {
    const QRegularExpression e(QStringLiteral("<%1>([^<]*)</%1>").arg(nombre));
    return e.match(xml).captured(1);
}

class CadenaOtroProceso : public PruebaTarnex {};

// Run by the test below in another process: numbers and chains the invoices it is given of the
// company file it is given, with settings of its own.
TEST_F(CadenaOtroProceso, DISABLED_Emite) {
    const QString fichero = qEnvironmentVariable("TARNEX_EMPRESA_CADENA");
    const int desde = qEnvironmentVariableIntValue("TARNEX_DESDE_CADENA");
    ASSERT_FALSE(fichero.isEmpty());
    fija_espera_bloqueo(EsperaBloqueo);
    estado().FicheroEmpresa = fichero;
    decimales_tbai();
    IniciarUrlsTbai();
    // The certificate's password is kept per user.
    GuardarConfiguracion("firma", "FicheroPass", "secreto");
    int encadenadas = 0;
    for (int n = desde; n < desde + PorCopia; ++n)
        if (AsignarNumeroEmitido(n, Factura) && encola_tbai(Factura, n)) ++encadenadas;
    estado().BaseDatosEmpresa.reset();
    EXPECT_EQ(encadenadas, PorCopia);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
}

class CadenaDosProcesos : public PruebaEmpresaTbai {
protected:
    void TearDown() override {
        fija_espera_bloqueo(EsperaPredeterminada);
        PruebaEmpresaTbai::TearDown();
    }
};

}  // namespace

TEST_F(CadenaDosProcesos, TwoProgramsIssuingAtOnceKeepOneUnbrokenChain) {
    fija_espera_bloqueo(EsperaBloqueo);
    bd->Execute("DELETE FROM SeriesFacturacion");
    bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) "
                "VALUES ('F26', 'Facturas 2026', 'Facturas de Venta', 1)");
    {
        Transaccion t(*bd);
        for (int n = 1; n <= 2 * PorCopia; ++n) {
            bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda) VALUES (?, ?, 1, 2)",
                        {n, QDate(2026, 6, 15)});
            bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, "
                        "Precio, IVA, RE) VALUES (?, 1, 'A1', 'Tornillo', 1, ?, 21, 0)",
                        {n, 10 + n});
            SelloHashDocumento(Factura, n, true);
        }
        t.confirma();
    }

    std::vector<std::unique_ptr<QProcess>> copias;
    for (int desde : {1, 1 + PorCopia}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARNEX_EMPRESA_CADENA", ruta("01.MDB"));
        env.insert("TARNEX_DESDE_CADENA", QString::number(desde));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        copias.push_back(std::move(p));
    }
    for (auto& p : copias)
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=CadenaOtroProceso.DISABLED_Emite", "--gtest_also_run_disabled_tests"});
    for (auto& p : copias) {
        ASSERT_TRUE(p->waitForFinished(600000));
        const QString salida = QString::fromLocal8Bit(p->readAll());
        ASSERT_EQ(p->exitCode(), 0) << salida.toStdString();
        ASSERT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
    }

    // The queue holds the messages in the order the chain head moved.
    QStringList mensajes;
    auto rs = bd->OpenRecordset("SELECT Mensaje FROM ColaTbai WHERE Operacion = 'Alta' ORDER BY ID");
    for (; !rs->Eof(); rs->MoveNext()) mensajes << rs->valor(0).toString();
    rs.reset();
    ASSERT_EQ(mensajes.size(), 2 * PorCopia);
    QSet<QString> numeros;
    for (int i = 0; i < mensajes.size(); ++i) {
        const QString& m = mensajes[i];
        numeros.insert(elemento(m, "NumFactura"));
        if (i == 0) {
            EXPECT_FALSE(m.contains("EncadenamientoFacturaAnterior"));
            continue;
        }
        const QString& antes = mensajes[i - 1];
        EXPECT_EQ(elemento(m, "SerieFacturaAnterior"), elemento(antes, "SerieFactura")) << i;
        EXPECT_EQ(elemento(m, "NumFacturaAnterior"), elemento(antes, "NumFactura")) << i;
        EXPECT_EQ(elemento(m, "FechaExpedicionFacturaAnterior"), elemento(antes, "FechaExpedicionFactura")) << i;
        EXPECT_EQ(elemento(m, "SignatureValueFirmaFacturaAnterior"),
                  valor_firma_tbai(antes.toUtf8()).left(100)) << i;
    }
    // Every issued number once: 1 to 100.
    EXPECT_EQ(numeros.size(), 2 * PorCopia);
    for (int n = 1; n <= 2 * PorCopia; ++n) EXPECT_TRUE(numeros.contains(QString::number(n))) << n;
    // The head is the last message, and every invoice still reads as issued.
    EXPECT_EQ(valor("SELECT NumFacturaAnterior FROM cadena WHERE Documento = 'Facturas de Venta'").toString(),
              elemento(mensajes.last(), "NumFactura"));
    for (int n = 1; n <= 2 * PorCopia; ++n) EXPECT_EQ(SelloHashDocumento(Factura, n, false), "Emitida") << n;
}

// The folder's ledger found without its tables (a kill while it was being made), empty or damaged:
// the next opening keeps it aside and makes it again from the company files, the next message
// naming the last one signed.
TEST_F(CadenaDosProcesos, TheLedgerFoundEmptyOrDamagedIsMadeAgainFromTheCompanyFiles) {
    const QString carpeta = QFileInfo(ruta("01.MDB")).absolutePath();
    const QString libro = carpeta + "/LibroSalidas.db";
    bd->Execute("DELETE FROM SeriesFacturacion");
    bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) "
                "VALUES ('F26', 'Facturas 2026', 'Facturas de Venta', 1)");
    const auto mensaje = [&](qint32 n) {
        return valor("SELECT Mensaje FROM ColaTbai WHERE Numero = ? AND Operacion = 'Alta'", {n}).toString();
    };
    factura(1, {{{1, 10, 21, 0}}});
    ASSERT_TRUE(encola_tbai(Factura, 1));
    qint32 n = 1;
    for (const AlmacenEstropeado& c : almacenes_estropeados()) {
        SCOPED_TRACE(c.nombre);
        estado().BaseDatosEmpresa.reset();
        bd.reset();
        ASSERT_NO_FATAL_FAILURE(c.estropea(libro));
        // The opening makes it again (here without its run's window).
        olvida_libros_conocidos();
        ASSERT_TRUE(prepara_libro_salidas(carpeta, nullptr));
        bd = BaseDatos::abre(QStringLiteral("01.MDB"));
        estado().BaseDatosEmpresa = bd;
        factura(++n, {{{1, double(10 + n), 21, 0}}});
        ASSERT_TRUE(encola_tbai(Factura, n));
        const QString m = mensaje(n), antes = mensaje(n - 1);
        EXPECT_EQ(elemento(m, "NumFacturaAnterior"), elemento(antes, "NumFactura"));
        EXPECT_EQ(elemento(m, "SignatureValueFirmaFacturaAnterior"), valor_firma_tbai(antes.toUtf8()).left(100));
    }
    EXPECT_TRUE(QFile::exists(libro + ".dañado"));
}

// A company file restored from a backup older than its last invoice gives that invoice's number
// again: its first message is refused, naming the invoice that took it, and nothing is signed.
TEST_F(CadenaDosProcesos, ANumberTheChainHoldsIsNotSignedForAnotherInvoiceAfterARestore) {
    bd->Execute("DELETE FROM SeriesFacturacion");
    bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) "
                "VALUES ('F26', 'Facturas 2026', 'Facturas de Venta', 1)");
    const auto reabre = [&] {
        estado().BaseDatosEmpresa.reset();
        bd = BaseDatos::abre(QStringLiteral("01.MDB"));
        estado().BaseDatosEmpresa = bd;
    };
    factura(1, {{{1, 10, 21, 0}}});
    ASSERT_TRUE(encola_tbai(Factura, 1));
    estado().BaseDatosEmpresa.reset();
    bd.reset();
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("copia.tmp")));
    reabre();
    factura(2, {{{1, 20, 21, 0}}});
    ASSERT_TRUE(encola_tbai(Factura, 2));
    estado().BaseDatosEmpresa.reset();
    bd.reset();
    ASSERT_TRUE(QFile::remove(ruta("01.MDB")));
    ASSERT_TRUE(QFile::copy(ruta("copia.tmp"), ruta("01.MDB")));
    reabre();
    factura(3, {{{1, 99, 21, 0}}});
    ASSERT_EQ(valor("SELECT NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = 3").toInt(), 2);
    QString texto;
    try {
        encola_tbai(Factura, 3);
    } catch (const ErrorTarnex& e) {
        texto = e.descripcion();
    }
    EXPECT_TRUE(texto.contains("el número F26-2 ya se dio a otra factura (la del 15-06-2026 en la empresa 01.MDB)"))
        << texto.toStdString();
    // What happened and what to do, never a cause the program cannot know.
    EXPECT_TRUE(texto.contains("Esta empresa (01.MDB) no guarda ya esa factura, pero su mensaje sigue en la cadena. Vuelva a "
                               "emitir la factura: tomará el número siguiente libre de la serie."))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains("copia de seguridad")) << texto.toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM ColaTbai").toInt(), 1);
    EXPECT_TRUE(valor("SELECT tbai FROM [Cabecera Facturas de Venta] WHERE Numero = 3").toString().isEmpty());
}

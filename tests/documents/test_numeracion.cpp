/*
 * Checks that issuing invoices gives consecutive series numbers with no repeats, both within one
 * process and between two. The fixture leaves two series for sales invoices, F26 as the default
 * and R26. The first test issues documents one after another. The second stores 200 invoices and
 * starts this same executable twice, filtered to the disabled test, passing the company file and
 * the first invoice number through environment variables. The parent reads the numbers back from
 * the shared file only after both children have ended.
 */
#include "EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

const QString Factura = "Facturas de Venta";
const QString Rectificativa = "Facturas Rectificativas de Venta";

class Numeracion : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        // Emptied first, so that F26 and R26 are the only series and F26 the only default.
        bd().Execute("DELETE FROM [SeriesFacturacion]");
        fila("SeriesFacturacion", {{"SerieE", "F26"}, {"Documento", Factura}, {"Predeterminada", true}});
        fila("SeriesFacturacion", {{"SerieE", "R26"}, {"Documento", Factura}, {"Predeterminada", false}});
    }
};

TEST_F(Numeracion, InvoicesAndRectifyingInvoicesShareTheirSeriesNumbers) {
    for (int n = 1; n <= 3; ++n) {
        documento(Factura, n, V{{"Cliente", 1}}, {{"X", 1, 10, 0, 21, 0}});
        documento(Rectificativa, n, V{{"Cliente", 1}}, {{"X", -1, 10, 0, 21, 0}});
    }
    for (int n = 1; n <= 3; ++n) {
        // The calls alternate, so invoice n takes 2n - 1 and rectifying invoice n takes 2n: for n
        // = 2, F26 - 3 and F26 - 4. The rectifying call names its series because the fixture gives
        // that kind no default.
        EXPECT_TRUE(AsignarNumeroEmitido(n, Factura));
        EXPECT_TRUE(AsignarNumeroEmitido(n, Rectificativa, "F26"));
    }
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(NumeroFacturaEmitida(n, Factura), QString("F26 - %1").arg(2 * n - 1));
        EXPECT_EQ(NumeroFacturaEmitida(n, Rectificativa), QString("F26 - %1").arg(2 * n));
    }
    // Issued already: refused and left as it was.
    EXPECT_FALSE(AsignarNumeroEmitido(2, Factura, "R26"));
    EXPECT_EQ(NumeroFacturaEmitida(2, Factura), "F26 - 3");
    EXPECT_TRUE(bd().valor_consulta("SELECT Emitida FROM [Cabecera Facturas de Venta] WHERE Numero = 2").toBool());
    // Another series starts at 1.
    documento(Factura, 4, V{{"Cliente", 1}}, {{"X", 1, 10, 0, 21, 0}});
    EXPECT_TRUE(AsignarNumeroEmitido(4, Factura, "R26"));
    EXPECT_EQ(NumeroFacturaEmitida(4, Factura), "R26 - 1");
    // No default series: nothing done.
    bd().Execute("UPDATE [SeriesFacturacion] SET Predeterminada = 0");
    documento(Factura, 5, V{{"Cliente", 1}}, {{"X", 1, 10, 0, 21, 0}});
    EXPECT_FALSE(AsignarNumeroEmitido(5, Factura));
    EXPECT_FALSE(TieneSerieEmitida(5, Factura));
    EXPECT_EQ(NumeroFacturaEmitida(5, Factura), "");
    // With the last argument true, an invoice without a series shows its own document number.
    EXPECT_EQ(NumeroFacturaEmitida(5, Factura, true), "5");
    // Number 99 was never stored, and the test stores no document of the second kind.
    EXPECT_FALSE(AsignarNumeroEmitido(99, Factura, "F26"));
    EXPECT_FALSE(AsignarNumeroEmitido(1, "Pedidos de Clientes", "F26"));
}

// Run by the test below in another process: issues 100 invoices of the company it is given.
TEST(NumeracionOtroProceso, DISABLED_Emite) {
    const QString fichero = qEnvironmentVariable("TARNEX_EMPRESA_EMISION");
    const int desde = qEnvironmentVariableIntValue("TARNEX_DESDE_EMISION");
    ASSERT_FALSE(fichero.isEmpty());
    estado().FicheroEmpresa = fichero;
    // What is tested is the numbering: on a loaded machine the other copy's commits can hold the
    // file past the normal lock wait, which is the user's message, not a shared number.
    fija_espera_bloqueo(60000);
    int emitidas = 0;
    for (int n = desde; n < desde + 100; ++n) emitidas += AsignarNumeroEmitido(n, Factura) ? 1 : 0;
    estado().BaseDatosEmpresa.reset();
    EXPECT_EQ(emitidas, 100);
}

TEST_F(Numeracion, TwoProgramsIssuingAtOnceNeverShareANumber) {
    // Committed before the children start, because another process cannot see rows of an open
    // transaction.
    Transaccion tr(bd());
    for (int n = 1; n <= 200; ++n) documento(Factura, n, V{{"Cliente", 1}}, {{"X", 1, 10, 0, 21, 0}});
    tr.confirma();
    QList<QProcess*> hijos;
    // The ranges 1-100 and 101-200 do not overlap, so the children compete for series numbers and
    // not for invoices.
    for (int desde : {1, 101}) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARNEX_EMPRESA_EMISION", ruta("01.MDB"));
        env.insert("TARNEX_DESDE_EMISION", QString::number(desde));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        hijos << p;
    }
    // Both are started before either is waited for, so that their work can overlap.
    for (QProcess* p : hijos)
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=NumeracionOtroProceso.DISABLED_Emite", "--gtest_also_run_disabled_tests"});
    for (QProcess* p : hijos) {
        EXPECT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        delete p;
    }
    // A set drops repeats, so one shared number would leave fewer than 200.
    QSet<int> numeros;
    auto rs = bd().OpenRecordset("SELECT NumeroE FROM [Cabecera Facturas de Venta] WHERE SerieE = 'F26'");
    for (; !rs->Eof(); rs->MoveNext()) numeros.insert(rs->valor(0).toInt());
    EXPECT_EQ(numeros.size(), 200);
    EXPECT_TRUE(numeros.contains(1) && numeros.contains(200));
}

}  // namespace
}  // namespace tarnex::pruebas

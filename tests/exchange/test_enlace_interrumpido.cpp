// A run killed in the middle: the company keeps no mark and the link folder keeps its old files.

#include "PruebaEnlace.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <iostream>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

constexpr int Facturas = 2000;

// The size of the journal work file that a run is filling under `carpeta`.
qint64 diario_en_curso(const QString& carpeta) {
    QDirIterator it(carpeta + "/tmp", {"XDIARIO*.DBF"}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? QFileInfo(it.next()).size() : 0;
}

class EnlaceOtroProceso : public PruebaEnlace {};

// Run by the test below in another process: exports the invoices of the company it is given into
// its link folder, with the link it is given.
TEST_F(EnlaceOtroProceso, DISABLED_Exporta) {
    const QString origen = qEnvironmentVariable("TARNEX_CARPETA_ENLACE_PRUEBA");
    ASSERT_FALSE(origen.isEmpty());
    const bool segundo = qEnvironmentVariable("TARNEX_VARIANTE_ENLACE_PRUEBA") == "CONTABILIDAD";
    plantillas(segundo ? "CONTABILIDAD" : "CONTAPLUS");
    estado().FicheroEmpresa = QDir(origen).filePath("01.MDB");
    // The killed process cannot clean its own folder: the test that kills it does.
    std::cout << "carpeta:" << carpeta().toStdString() << std::endl;
    PeticionEnlace p = peticion("Facturas de Venta", 1, Facturas);
    p.carpeta = QDir(origen).filePath("Enlace");
    exporta(p, segundo ? variante_contabilidad() : variante_contaplus());
}

class EnlaceInterrumpido : public PruebaEnlace {};

}  // namespace

TEST_F(EnlaceInterrumpido, KilledRunMarksNothingAndLeavesTheOldFiles) {
    plantillas("CONTABILIDAD");
    fila("Clientes", {{"Codigo", 1}, {"Razon Social", QStringLiteral("Uno")}});
    {
        BaseDatos& bd = base_datos_empresa();
        Transaccion t(bd);
        for (int n = 1; n <= Facturas + 1; ++n) {
            bd.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda) VALUES (?, ?, 1, 2)",
                       {n, QDate(2024, 3, 15)});
            bd.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Cantidad, Precio, IVA, RE) "
                       "VALUES (?, 1, 'A1', 1, ?, 21, 0)",
                       {n, 10 + n});
        }
        t.confirma();
    }
    for (const char* enlace : {"CONTAPLUS", "CONTABILIDAD"}) {
        SCOPED_TRACE(enlace);
        const VarianteEnlace& v = QByteArray(enlace) == "CONTAPLUS" ? variante_contaplus() : variante_contabilidad();
        // The old files: one earlier invoice.
        ASSERT_EQ(exporta(peticion("Facturas de Venta", Facturas + 1, Facturas + 1), v), 1);
        base_datos_empresa().Execute("UPDATE [Cabecera Facturas de Venta] SET Facturado = 0");
        const QByteArray antes_diario = huella(carpeta_enlace() + "/XDIARIO.DBF");
        const QByteArray antes_subcuentas = huella(carpeta_enlace() + "/XSUBCTA.DBF");

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARNEX_CARPETA_ENLACE_PRUEBA", carpeta());
        env.insert("TARNEX_VARIANTE_ENLACE_PRUEBA", enlace);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=EnlaceOtroProceso.DISABLED_Exporta", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(p.waitForStarted());
        QByteArray salida;
        auto dice_carpeta = [&] {
            const int c = salida.indexOf("carpeta:");
            return c >= 0 && salida.indexOf('\n', c) > c;
        };
        while (!dice_carpeta() && p.state() == QProcess::Running) {
            p.waitForReadyRead(1000);
            salida += p.readAllStandardOutput();
        }
        const int i = salida.indexOf("carpeta:");
        ASSERT_GE(i, 0) << salida.toStdString();
        const QString suya = QString::fromLocal8Bit(salida.mid(i + 8, salida.indexOf('\n', i) - i - 8)).trimmed();
        // Killed when about half the entries are in its work file (three rows of 189 bytes each).
        while (diario_en_curso(suya) < Facturas / 2 * 3 * 189 && p.state() == QProcess::Running) QThread::msleep(5);
        ASSERT_EQ(p.state(), QProcess::Running) << salida.toStdString() << p.readAll().toStdString();
        p.kill();
        p.waitForFinished();
        if (suya.startsWith(QDir::tempPath())) QDir(suya).removeRecursively();

        EXPECT_EQ(base_datos_empresa().valor_consulta(
                          "SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Facturado <> 0").toInt(),
                  0);
        EXPECT_EQ(huella(carpeta_enlace() + "/XDIARIO.DBF"), antes_diario);
        EXPECT_EQ(huella(carpeta_enlace() + "/XSUBCTA.DBF"), antes_subcuentas);
        EXPECT_EQ(diario().filas.size(), 3);
    }
}

// The new year's company killed while it is made: its temporaries stay while the run lives and
// the next start clears them once it is dead; no half company takes the new code's name.

#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"

#include "admin/RestosEjecuciones.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/platform/TraspasosEmpresaNueva.h"

#include <QDir>
#include <QProcess>

namespace tarnex {
namespace {

// The names the copy of company 7 may leave: beside the companies, and its run's under "tmp".
QStringList restos_copia(const QString& carpeta) {
    QStringList r;
    for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden))
        if (n.startsWith("07.MDB", Qt::CaseInsensitive)) r << n;
    for (const QString& n : QDir(carpeta + "/tmp").entryList(QDir::Files | QDir::Hidden))
        if (n.startsWith("nueva-")) r << "tmp/" + n;
    return r;
}

class EmpresaNuevaAMedias : public pruebas::PruebaTarnex {};

TEST_F(EmpresaNuevaAMedias, AKilledCopyLeavesNothingAfterTheNextStart) {
    // A pending receipt, which the copy marks as carried once it has its snapshot.
    pruebas::empresa_de_plantilla("01.MDB")->Execute(
        "INSERT INTO [Recibos de Clientes] ([Numero], [Estado]) VALUES (5, 'Pendiente')");
    estado().BaseDatosEmpresa.reset();
    // Killed in the company's hold before its marks (the copy made, nothing marked), or later.
    const struct {
        const char* punto;
        int marcas;
    } casos[] = {{"retenida", 0}, {"compactada", 1}, {"modificada", 1}};
    for (const auto& [punto, marcas] : casos) {
        QProcess hijo;
        hijo.start(TARNEX_EMPRESA_NUEVA_A_MEDIAS, {carpeta(), "01.MDB", punto});
        ASSERT_TRUE(hijo.waitForReadyRead(60000)) << punto << hijo.readAllStandardError().toStdString();
        ASSERT_EQ(hijo.readLine().trimmed(), "parado") << punto;
        const QStringList vivos = restos_copia(carpeta());
        // The temporary, its lock and its record, and the journal once the copy is being changed.
        EXPECT_GE(vivos.size(), 3) << punto << ": " << vivos.join(" ").toStdString();
        EXPECT_FALSE(vivos.contains("07.MDB")) << punto;
        // A live run keeps its files.
        limpia_restos_ejecuciones();
        EXPECT_EQ(restos_copia(carpeta()), vivos) << punto;

        hijo.kill();
        ASSERT_TRUE(hijo.waitForFinished(30000));
        // What the next start runs.
        EXPECT_GE(limpia_restos_ejecuciones(), 1) << punto;
        EXPECT_EQ(restos_copia(carpeta()), QStringList()) << punto;
        // Its marks in the open company name a dead run and a company that never stood: the first
        // write that meets them takes the receipt, and they go.
        auto bd = BaseDatos::abre(carpeta() + "/01.MDB");
        Transaccion t(*bd);
        ASSERT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM [Traspasos Empresa Nueva]").toInt(), marcas) << punto;
        EXPECT_EQ(texto_traspasados(*bd, "Recibos de Clientes", {5}), QString()) << punto;
        t.confirma();
        EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM [Traspasos Empresa Nueva]").toInt(), 0) << punto;
    }
}

}  // namespace
}  // namespace tarnex

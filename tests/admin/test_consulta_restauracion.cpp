// Last week's backup restored through the backup window on a new computer (a program folder that
// holds nothing of the company's), against the local test AEAT: the restore asks the AEAT what it
// holds, and the invoice declared after the backup is never issued again.

#include "PruebaVerifactu.h"
#include "RestauracionVentana.h"

#include "admin/VentanasAdmin.h"
#include "admin/frmCopiaSeguridad.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/data/ReemplazoBase.h"
#include "core/platform/LibroSalidas.h"
#include "core/services/AperturaEmpresa.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosVerifactu.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/agencia/PaseEnvio.h"
#include "fiscal/verifactu/ConsultaSalidasVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QTreeView>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString Factura = QStringLiteral("Facturas de Venta");

class ConsultaTrasRestaurar : public PruebaEmpresaVerifactu {
protected:
    void SetUp() override {
        PruebaEmpresaVerifactu::SetUp();
        reloj(QDateTime());
        emite_como_el_programa();
        registra_ventanas_admin();
        arranca_envio_del_programa();
    }
    void TearDown() override {
        para_envio_del_programa();
        borra_registro_ventanas();
        PruebaEmpresaVerifactu::TearDown();
    }
    qint32 emite(double precio) { return emite_una_linea(precio, QDate::currentDate()); }
    // The company file as it stands, archived as the backup writes an entry.
    QString archiva() {
        const QString copia = ruta("copia-01.MDB");
        EXPECT_TRUE(copia_base_datos(ruta("01.MDB"), copia));
        const QDateTime m = QDateTime::currentDateTime().addSecs(-1);
        archiva_como_copia(copia, encima() + "/copia.zip", m);
        QFile::remove(copia);
        return encima() + "/copia.zip";
    }
};

TEST_F(ConsultaTrasRestaurar, ABackupRestoredOnANewComputerNeverGivesADeclaredNumberAgain) {
    emite(100);
    envia_todo();
    const QString archivo = archiva();
    const qint32 segunda = emite(200);
    envia_todo();
    ASSERT_EQ(num_serie(segunda), "F26 - 2");

    // The disk dies: the new computer's program folder holds nothing of the company's, and the
    // backup is restored there, then the company opened.
    pase_envio::espera(QStringLiteral("VERI*FACTU"), QString());
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    suelta_base_datos_empresa_hilo();
    estado().FicheroEmpresa.clear();
    ASSERT_TRUE(QFile::remove(ruta("01.MDB")));
    QDir(ruta("cnfg")).removeRecursively();
    ASSERT_TRUE(QFile::remove(ruta("LibroSalidas.db")));
    olvida_libros_conocidos();
    restaura_en_ventana(archivo);
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    abre_empresa();
    pase_envio::espera(QStringLiteral("VERI*FACTU"), QString());
    const QString dicho = msg.textos_mostrados().join("\n---\n");
    EXPECT_TRUE(dicho.contains("Restauración realizada correctamente.")) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains("La AEAT tiene una factura declarada")) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains("F26 - 2")) << dicho.toStdString();

    bd = BaseDatos::abre(QStringLiteral("01.MDB"));
    estado().BaseDatosEmpresa = bd;
    EXPECT_FALSE(consulta_salidas_debida(*bd));
    // The day after: the next invoice takes the next number, chained after the AEAT's last record.
    const qint32 nueva = emite(363);
    EXPECT_EQ(num_serie(nueva), "F26 - 3");
    envia_todo();
    EXPECT_EQ(aeat.veces("F26 - 2"), 1);
    EXPECT_EQ(aeat.veces("F26 - 3"), 1);
    EXPECT_EQ(aeat.problemas(), "");
}

}  // namespace

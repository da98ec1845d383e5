// The pending items' import beside another workstation's write in the company the items leave.
// The import marks what it takes there in its own write hold, as the new year's copy does: a
// collection of a receipt it takes, saved at another workstation while that hold lasts, waits for
// the file and is then refused naming this company, so the receipt is collected or sent to the
// bank in one company only.

#include "PruebaImportacion.h"

#include "BaseDatosPrueba.h"
#include "ProgramaExterno.h"
#include "core/data/BaseDatos.h"
#include "exchange/importaciones/ImportacionDatos.h"

#include <QProcess>

namespace tarnex::pruebas {
namespace {

class ImportacionEnDosPuestos : public PruebaImportacion {
protected:
    void SetUp() override {
        PruebaImportacion::SetUp();
        auto u = crea_usuarios();
        inserta_usuario(*u, QStringLiteral("PEPE"), derechos_usuario());
    }
};

TEST_F(ImportacionEnDosPuestos, ElCobroEnLaEmpresaQueDejaEsperaYSeRechazaNombrandoLaNueva) {
    en_origen("Clientes", {{"Codigo", 45}, {"Razon Social", "CLIENTE UNO SA"}});
    en_origen("Recibos de Clientes", {{"Numero", 10}, {"Cliente", 45}, {"Importe", 49.61}, {"Estado", "Pendiente"},
                                      {"Vencimiento", QDate(2027, 1, 15)}, {"Moneda", 2}});
    QProcess hijo;
    {
        // The import's hold of the company it leaves lasts while the other workstation saves.
        Transaccion t(*origen);
        ASSERT_TRUE(traspasa_pendientes(ruta_origen(), "t")) << msg.textos_mostrados().join(" / ").toStdString();
        hijo.start(TARNEX_COBRO_OTRO_PUESTO, {carpeta(), "02.MDB", "pagado", "10"});
        ASSERT_TRUE(lee_hasta(hijo, {"esperando"}));
        t.confirma();
    }
    const QString salida = termina(hijo);
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 0"));
    EXPECT_TRUE(salida.contains("Lo que sigue pasó a la empresa del nuevo año")) << salida.toStdString();
    EXPECT_TRUE(salida.contains("(01.MDB)"));
    EXPECT_EQ(origen->valor_consulta("SELECT [Estado] FROM [Recibos de Clientes] WHERE [Numero] = 10").toString(),
              "Pendiente");
    EXPECT_EQ(valor("SELECT [Estado] FROM [Recibos de Clientes] WHERE [Numero] = 10").toString(), "Pendiente");
}

}  // namespace
}  // namespace tarnex::pruebas

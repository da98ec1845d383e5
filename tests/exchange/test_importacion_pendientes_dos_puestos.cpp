// The pending items' import beside another workstation's write in the company the items leave.
// The import marks what it takes there in its own write hold, as the new year's copy does: a
// collection of a receipt it takes, saved at another workstation while that hold lasts, waits for
// the file and is then refused naming this company, so the receipt is collected or sent to the
// bank in one company only; and the new year's copy made meanwhile at another workstation keeps
// the import from carrying the same items again.

#include "PruebaImportacion.h"

#include "BaseDatosPrueba.h"
#include "ProgramaExterno.h"
#include "core/base/Mensajes.h"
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

// The messages of the test, with the other workstation let go on at the import's last question.
class SigueAlConfirmar : public InterfazMensajes {
public:
    SigueAlConfirmar(InterfazMensajes& base, QProcess& hijo) : base_(base), hijo_(hijo) { fija_interfaz_mensajes(this); }
    ~SigueAlConfirmar() override { fija_interfaz_mensajes(&base_); }
    Respuesta mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo) override {
        if (texto == QStringLiteral("¿Confirma el inicio del proceso?")) {
            hijo_.write("sigue\n");
            hijo_.waitForBytesWritten(60000);
        }
        return base_.mensaje(texto, botones, icono, titulo);
    }
    std::optional<QString> pide_texto(const QString& p, const QString& t, const QString& d, bool o) override {
        return base_.pide_texto(p, t, d, o);
    }
    std::optional<QString> pide_serie_numero(const QString& a, const QString& b, const QString& c, const QString& d) override {
        return base_.pide_serie_numero(a, b, c, d);
    }
    void muestra_espera(const QString& t) override { base_.muestra_espera(t); }
    void oculta_espera() override { base_.oculta_espera(); }
    void puntero(Puntero p) override { base_.puntero(p); }

private:
    InterfazMensajes& base_;
    QProcess& hijo_;
};

// The new year's company made of the same company at another workstation, held in its write hold
// of it when this import's user confirms: the import's marks wait for that hold and, once the copy
// has marked what it carries, the import is refused naming the new company. Each receipt is carried
// into one company only.
TEST_F(ImportacionEnDosPuestos, LaImportacionQueEsperaALaEmpresaNuevaNoSeLlevaNadaOtraVez) {
    for (int n : {10, 12})
        en_origen("Recibos de Clientes", {{"Numero", n}, {"Importe", 55.36}, {"Estado", "Pendiente"}});
    fija_espera_bloqueo(120000);
    QProcess copia;
    copia.start(TARNEX_EMPRESA_NUEVA_A_MEDIAS, {carpeta(), "02.MDB", "retenida"});
    ASSERT_TRUE(lee_hasta(copia, {"parado"}));
    bool hecho = true;
    {
        SigueAlConfirmar sigue(mensajes(), copia);
        hecho = traspasa_pendientes(ruta_origen(), "t");
    }
    const QString salida = termina(copia);
    SCOPED_TRACE(salida.toStdString() + "\n" + msg.textos_mostrados().join(" / ").toStdString());
    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_FALSE(hecho);
    EXPECT_TRUE(msg.ultimo().texto.contains("«7 - Nueva» (07.MDB)")) << msg.ultimo().texto.toStdString();
    EXPECT_TRUE(msg.ultimo().texto.endsWith("No se ha importado nada."));
    EXPECT_EQ(cuenta("Recibos de Clientes"), 0);
    EXPECT_EQ(BaseDatos::abre(ruta("07.MDB"), true)->valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes]").toInt(), 2);
}

}  // namespace
}  // namespace tarnex::pruebas

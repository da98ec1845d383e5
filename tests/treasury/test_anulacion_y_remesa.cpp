// An invoice cancelled at its agency at one workstation while another puts its receipt in a bank
// file. The second workstation is a real program: held inside its file's write transaction, the
// cancellation waits for the file, then finds the receipt in the bank and names it, changing
// nothing of it; stopped before its hold with the receipt chosen, its file finds the receipt gone
// once the cancellation landed and does not debit it.

#include "EntradasRemesa.h"
#include "PruebaTesoreria.h"
#include "ProgramaExterno.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/sepa/RemesaSepa.h"

#include <QDir>
#include <QProcess>

#include <set>

namespace tarnex::pruebas {
namespace {

constexpr qint32 Factura = 2400001;  // the invoice of receipt 1

class AnulacionYRemesa : public PruebaTesoreria {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        recibos_sellados(3);
        inserta(QStringLiteral("Cabecera Facturas de Venta"),
                {{"Numero", Factura}, {"Fecha", QDate(2024, 6, 1)}, {"Cliente", 41}, {"Moneda", 2}, {"Anulada", "0"}});
        QDir(carpeta()).mkpath("hijo");
    }
    QString anula() {
        return ServicioDocumentos::anula(base_datos_empresa(), ServicioDocumentos::clase(documentos::FacturasVenta),
                                         Factura, AnuladaVerifactu);
    }
    std::set<qint32> lleva() {
        std::set<qint32> r;
        for (const QString& n : QDir(ruta("hijo")).entryList(QDir::Files))
            if (!n.endsWith(".tmp"))
                for (qint32 x : recibos_del_fichero(QDir(ruta("hijo")).filePath(n), ruta("pain.008.001.02.xsd"))) r.insert(x);
        return r;
    }
    int existe_recibo(qint32 n) {
        return base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Numero] = ?", {n}).toInt();
    }
};

// The bank file holds the file with receipt 1 recorded: the cancellation waits, then leaves it as
// the bank holds it and tells what the bank will collect.
TEST_F(AnulacionYRemesa, LaAnulacionQueEsperaAlFicheroNombraElReciboDelBanco) {
    QProcess hijo;
    hijo.start(TARNEX_REMESA_EN_PAUSA, {carpeta(), "01.MDB", "sepa", ruta("hijo"), "temporal"});
    ASSERT_TRUE(lee_hasta(hijo, {"parado"}));
    int esperas = 0;
    // On this thread, which waits for the file: the other program is let go from here.
    fija_aviso_espera_bloqueo([&] {
        if (esperas++ > 0) return;
        hijo.write("sigue\n");
        hijo.waitForBytesWritten();
    });
    const QString texto = anula();
    fija_aviso_espera_bloqueo({});
    const QString salida = termina(hijo);
    SCOPED_TRACE(salida.toStdString());
    SCOPED_TRACE(texto.toStdString());
    EXPECT_GT(esperas, 0) << "the cancellation never waited for the bank file";
    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_EQ(lleva(), (std::set<qint32>{1, 2, 3}));
    EXPECT_TRUE(texto.contains("- Recibo 1 (")) << "the receipt the bank holds is named";
    EXPECT_TRUE(texto.contains("el banco cobrará igualmente"));
    EXPECT_EQ(existe_recibo(1), 1);
    EXPECT_TRUE(ServicioDocumentos::anulada(base_datos_empresa(), ServicioDocumentos::clase(documentos::FacturasVenta), Factura));
}

// The bank file's user chose receipts 1 to 3 and is asked where to save it; meanwhile the invoice of
// receipt 1 is cancelled here. The file, made in its hold, does not debit it.
TEST_F(AnulacionYRemesa, ElFicheroHechoTrasLaAnulacionNoCobraSuRecibo) {
    QProcess hijo;
    hijo.start(TARNEX_REMESA_EN_PAUSA, {carpeta(), "01.MDB", "sepa", ruta("hijo"), "Guardar fichero"});
    ASSERT_TRUE(lee_hasta(hijo, {"parado"}));
    const QString texto = anula();
    SCOPED_TRACE(texto.toStdString());
    EXPECT_EQ(existe_recibo(1), 0);
    hijo.write("sigue\n");
    const QString salida = termina(hijo);
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_EQ(lleva(), (std::set<qint32>{2, 3}));
    EXPECT_TRUE(salida.contains("- Recibo 1")) << "the receipt left out is named";
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Recibos Remesados] WHERE [Recibo] = 1").toInt(), 0);
}

// A receipt of a cancelled invoice left pending (carried by a file before the cancellation and
// returned by the bank since): the search leaves it unticked and a file that is given it anyway
// leaves it out, naming it.
TEST_F(AnulacionYRemesa, UnReciboDeFacturaAnuladaNuncaSeCobra) {
    base_datos_empresa().Execute("UPDATE [Cabecera Facturas de Venta] SET [Anulada] = '4' WHERE [Numero] = ?", {Factura});
    const BusquedaRecibos b = busca_recibos(QStringLiteral("Pendiente"), QDate(2024, 6, 1), QDate(2024, 6, 30));
    ASSERT_EQ(b.recibos.size(), 3);
    for (const ReciboEncontrado& e : b.recibos)
        if (e.NumeroRecibo == "1") EXPECT_FALSE(e.marcado);
    msg.responde_texto(QDir(ruta("hijo")).filePath(QStringLiteral("remesa.xml")));
    ASSERT_FALSE(generarSepa(datos_sepa_remesa({1, 2, 3})).isEmpty()) << msg.textos_mostrados().join(" / ").toStdString();
    EXPECT_EQ(lleva(), (std::set<qint32>{2, 3}));
    const QString dicho = msg.textos_mostrados().join(" / ");
    EXPECT_TRUE(dicho.contains("son de facturas anuladas")) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains("- Recibo 1 (")) << dicho.toStdString();
}

// In a company that issues into series, receipt 2 is a draft's (its invoice never issued, while
// the others' were): nothing is owed of it yet. The search leaves it unticked and the file leaves
// it out, naming it; a company that never issued debits it.
TEST_F(AnulacionYRemesa, ElFicheroNoCobraElReciboDeUnBorradorEnUnaEmpresaQueEmite) {
    for (const qint32 f : {2400002, 2400003})
        inserta(QStringLiteral("Cabecera Facturas de Venta"),
                {{"Numero", f}, {"Fecha", QDate(2024, 6, 1)}, {"Cliente", 40 + f - 2400000}, {"Moneda", 2}, {"Anulada", "0"}});
    base_datos_empresa().Execute("UPDATE [Cabecera Facturas de Venta] SET [SerieE] = 'F24', [NumeroE] = [Numero] - 2400000 "
                                 "WHERE [Numero] <> 2400002");
    const BusquedaRecibos b = busca_recibos(QStringLiteral("Pendiente"), QDate(2024, 6, 1), QDate(2024, 6, 30));
    ASSERT_EQ(b.recibos.size(), 3);
    for (const ReciboEncontrado& e : b.recibos) EXPECT_EQ(e.marcado, e.NumeroRecibo != "2") << e.NumeroRecibo.toStdString();
    msg.responde_texto(QDir(ruta("hijo")).filePath(QStringLiteral("remesa.xml")));
    ASSERT_FALSE(generarSepa(datos_sepa_remesa({1, 2, 3})).isEmpty()) << msg.textos_mostrados().join(" / ").toStdString();
    EXPECT_EQ(lleva(), (std::set<qint32>{1, 3}));
    const QString dicho = msg.textos_mostrados().join(" / ");
    EXPECT_TRUE(dicho.contains("son de facturas anuladas o sin emitir")) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains("- Recibo 2 (")) << dicho.toStdString();

    base_datos_empresa().Execute("UPDATE [Cabecera Facturas de Venta] SET [SerieE] = NULL, [NumeroE] = NULL");
    for (const ReciboEncontrado& e : busca_recibos(QStringLiteral("Pendiente"), QDate(2024, 6, 1), QDate(2024, 6, 30)).recibos)
        EXPECT_TRUE(e.marcado) << e.NumeroRecibo.toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas

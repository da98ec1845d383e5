// What a sales document's stored receipts leave to collect, and the dues writer that never lets
// them go past the document's total: the collection of the pending amount takes the uncovered
// part as a new receipt, else the planned receipt still pending itself, else nothing.

#include "../EmpresaDocumentos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/text/FormatoImporte.h"
#include "documents/servicio/CobrosDocumento.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/ServicioDocumentos.h"

namespace tarnex::pruebas {
namespace {

constexpr qint32 Numero = 2600001;

struct Recibo {
    qint32 numero;
    double importe;
    const char* estado;
};

class CobrosDocumentoPrueba : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        // 121,00 each: an invoice, the rectifying invoice of the same number and a note.
        for (const QString& t : {documentos::FacturasVenta, documentos::RectificativasVenta, documentos::NotasVenta})
            documento(t, Numero, {{"Fecha", QDate(2026, 3, 20)}, {"Cliente", 7}}, {{"A", 1, 100, 0, 21}});
    }
    void recibos(const QString& tabla, const std::vector<Recibo>& r, bool rectificativa = false) {
        int orden = 0;
        for (const Recibo& x : r) {
            const QString clave = tabla == QLatin1String("Recibos de Clientes") ? "Numero" : "Numero Cobro";
            bd().Execute(QStringLiteral("INSERT INTO [%1] ([%2], [Factura], [Orden], [Importe], [Estado], [Cliente]%3) "
                                        "VALUES (?, ?, ?, ?, ?, 7%4)")
                             .arg(tabla, clave, rectificativa ? ", [Rectificativa]" : "", rectificativa ? ", 1" : ""),
                         {x.numero, Numero, ++orden, rectificativa ? -x.importe : x.importe, x.estado});
        }
    }
    CobrosDocumento cobros(const QString& tipo = documentos::FacturasVenta) {
        const auto c = cobros_documento(bd(), ServicioDocumentos::clase(tipo), Numero);
        EXPECT_TRUE(c);
        return c.value_or(CobrosDocumento{});
    }
    static Importe euros(double v) { return a_importe(v, 2); }
};

TEST_F(CobrosDocumentoPrueba, LoQueQuedaPorCobrarSegunLosRecibosGuardados) {
    const struct {
        const char* que;
        std::vector<Recibo> recibos;
        qint32 elegido;
        bool falta;
        double pendiente, exceso;
        qint32 a_cobrar;
    } casos[] = {
        {"no receipt", {}, 0, true, 121, 0, 0},
        {"the plan's receipt, pending", {{1, 121, "Pendiente"}}, 0, false, 0, 0, 1},
        {"collected", {{1, 121, "Pagado"}}, 0, false, 0, 0, 0},
        {"sent to the bank", {{1, 121, "Remesa"}}, 0, false, 0, 0, 0},
        {"instalments, the first pending", {{1, 60.5, "Pagado"}, {2, 30.25, "Pendiente"}, {3, 30.25, "Pendiente"}}, 0,
         false, 0, 0, 2},
        {"instalments, the one chosen", {{1, 60.5, "Pagado"}, {2, 30.25, "Pendiente"}, {3, 30.25, "Pendiente"}}, 3,
         false, 0, 0, 3},
        {"a chosen one already paid", {{1, 60.5, "Pagado"}, {2, 60.5, "Pendiente"}}, 1, false, 0, 0, 2},
        {"a plan short of the total", {{1, 100, "Pendiente"}}, 0, true, 21, 0, 1},
        {"collected twice", {{1, 121, "Pagado"}, {2, 121, "Pagado"}}, 0, false, -121, 121, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        bd().Execute("DELETE FROM [Recibos de Clientes]");
        recibos("Recibos de Clientes", c.recibos);
        const CobrosDocumento d = cobros();
        EXPECT_EQ(d.total, euros(121));
        EXPECT_EQ(d.falta(), c.falta);
        EXPECT_EQ(d.pendiente(), euros(c.pendiente));
        EXPECT_EQ(d.exceso(), euros(c.exceso));
        EXPECT_EQ(cobro_a_cobrar(d, c.elegido), c.a_cobrar);
    }
    EXPECT_EQ(texto_nada_pendiente(cobros()), "Esta Factura de Venta no tiene nada pendiente de cobro: sus recibos suman "
                                              "242,00 de un total de 121,00 y ninguno está «Pendiente».");

    // The rectifying invoice's receipts, stored negated with their mark, read as its total reads;
    // the invoice of the same number keeps to its own.
    bd().Execute("DELETE FROM [Recibos de Clientes]");
    recibos("Recibos de Clientes", {{5, 121, "Pendiente"}}, true);
    const CobrosDocumento r = cobros(documentos::RectificativasVenta);
    EXPECT_EQ(r.suma, euros(121));
    EXPECT_FALSE(r.falta());
    EXPECT_EQ(cobro_a_cobrar(r, 0), 5);
    EXPECT_TRUE(cobros().cobros.empty());
    EXPECT_FALSE(cobros_documento(bd(), ServicioDocumentos::clase(documentos::FacturasVenta), Numero + 1));
}

// Whatever the receipts window writes, a document's dues go no further past its total than they
// were; a write that keeps them where they were, or brings them back, passes.
TEST_F(CobrosDocumentoPrueba, ElEscritorDeVencimientosNoPasaDelTotal) {
    recibos("Recibos de Clientes", {{1, 121, "Pendiente"}});
    recibos("Cobros de Notas de Venta", {{1, 121, "Pendiente"}});
    const QVariantMap otro{{"Numero", 2}, {"Factura", Numero}, {"Importe", 0.01}, {"Estado", "Pagado"}, {"Cliente", 7}};
    const auto rechazo = [&](const QString& tabla, const QVariantMap& v, bool nuevo) {
        try {
            guarda_vencimiento(bd(), tabla, v, nuevo);
        } catch (const CobrosSobreTotal& e) {
            return e.texto();
        }
        return QString();
    };
    // A cent more than the total: refused, nothing written, the invoice and its receipts named.
    EXPECT_EQ(rechazo("Recibos de Clientes", otro, true),
              "No se ha guardado el recibo: los recibos de la Factura de Venta nº 26/00001 sumarían 121,01 y su total "
              "es 121,00.\nYa tiene estos:\n- Recibo 1 (121,00): «Pendiente»\nSi el cliente ha pagado uno de ellos, "
              "márquelo «Pagado» en lugar de añadir otro.");
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes]").toInt(), 1);
    QVariantMap cobro = otro;
    cobro.remove("Numero");
    cobro["Numero Cobro"] = 2;
    EXPECT_TRUE(rechazo("Cobros de Notas de Venta", cobro, true).startsWith(
        "No se ha guardado el cobro: los cobros de la Nota de Venta nº 26/00001 sumarían 121,01"));
    // The rectifying invoice of the same number has its own total to reach.
    QVariantMap suyo = otro;
    suyo["Importe"] = -121.0;
    suyo["Rectificativa"] = true;
    EXPECT_EQ(rechazo("Recibos de Clientes", suyo, true), QString());
    // Receipts of no stored document are not judged.
    QVariantMap suelto = otro;
    suelto["Numero"] = 3;
    suelto["Factura"] = Numero + 1;
    suelto["Importe"] = 500.0;
    EXPECT_EQ(rechazo("Recibos de Clientes", suelto, true), QString());

    // Moving it onto the invoice is refused; collected twice already, a receipt still changes its
    // state, and lowering one passes.
    suelto["Factura"] = Numero;
    EXPECT_FALSE(rechazo("Recibos de Clientes", suelto, false).isEmpty());
    recibos("Recibos de Clientes", {{4, 121, "Pagado"}});
    EXPECT_EQ(rechazo("Recibos de Clientes", {{"Numero", 1}, {"Estado", "Pagado"}}, false), QString());
    EXPECT_EQ(rechazo("Recibos de Clientes", {{"Numero", 4}, {"Importe", 100.0}}, false), QString());
    EXPECT_FALSE(rechazo("Recibos de Clientes", {{"Numero", 4}, {"Importe", 110.0}}, false).isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas

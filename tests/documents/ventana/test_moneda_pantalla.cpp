// A stored document kept in the company's other currency, shown in each document window that
// totals its lines: the lines, the sums, the bases, the withholding and the TOTAL on screen are
// the stored breakdown's, in the document's own currency (a peseta document in a euro company and
// a euro one in a peseta company).

#include "../lineas/PruebaLineas.h"
#include "../VentanaPrueba.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/compras/frmDocCompras.h"
#include "documents/compras/frmFacCompras.h"
#include "documents/compras/frmFacRectificativasCompras.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventana/VentanaLineasDocumento.h"
#include "documents/ventas/frmDocVentas.h"
#include "documents/ventas/frmFacPeriodica.h"
#include "documents/ventas/frmFacRectificativasVentas.h"
#include "documents/ventas/frmFacVentas.h"

#include <QLabel>
#include <functional>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

class MonedaPantalla : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        reloj(QDateTime(QDate(2026, 1, 10), QTime(10, 0)));
        estado().UsuarioActual = QStringLiteral("ana");
        fila("Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete"}});
        fila("Proveedores", {{"Codigo", 7}, {"Razon Social", "Proveedor Siete"}});
        articulo("A", "Artículo A", {{"Tipo Impuesto", 1}});
        articulo("B", "Artículo B", {{"Tipo Impuesto", 2}});
    }

    // A document whose line amounts round otherwise in the other currency (a quantity with
    // decimals), with expenses, carriage, a prompt-payment discount and a withholding on the net.
    void guarda(const QString& tipo, qint32 numero, qint16 moneda, bool compra, const std::vector<Linea>& lineas) {
        V c{{"Fecha", QDate(2026, 1, 10)}, {compra ? "Proveedor" : "Cliente", 7}, {"Moneda", moneda},
            {"Descuento PP", 2}, {"Gastos", 10.5}, {"Portes", 4.25}, {"Retencion", 15}};
        if (!compra) {
            c["Comision"] = 5;
            c["Aplicar Comision"] = "Total";
        }
        documento(tipo, numero, c, lineas);
    }
};

// The figure a text shows is `v` rounded to the decimals the text has.
::testing::AssertionResult muestra(const QString& texto, const Importe& v) {
    const std::optional<Importe> leido = lee_importe(texto);
    const qsizetype coma = texto.indexOf(QLatin1Char(','));
    const int decimales = coma < 0 ? 0 : static_cast<int>(texto.size() - coma - 1);
    if (leido && *leido == v.redondeado(decimales)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << texto.toStdString() << " shows no " << v.a_doble();
}

struct Ventana {
    const char* nombre;
    QString tipo;
    bool compra;
    // Opens the window on the kind, showing its last document; gives the window.
    std::function<VentanaLineasDocumento*(const QString&)> abre;
};

template <class W>
std::function<VentanaLineasDocumento*(const QString&)> ventana_de(std::unique_ptr<VentanaLineasDocumento>& w) {
    return [&w](const QString& tipo) {
        auto v = std::make_unique<W>();
        v->NombreDocumento = tipo;
        v->carga();
        W* r = v.get();
        w = std::move(v);
        return r;
    };
}

TEST_F(MonedaPantalla, EveryWindowShowsTheStoredFiguresOfADocumentInTheOtherCurrency) {
    std::unique_ptr<VentanaLineasDocumento> w;
    const Ventana ventanas[] = {
        {"sales invoice", documentos::FacturasVenta, false, ventana_de<frmFacVentas>(w)},
        {"sales note", documentos::NotasVenta, false, ventana_de<frmFacVentas>(w)},
        {"rectifying sales invoice", documentos::RectificativasVenta, false,
         ventana_de<frmFacRectificativasVentas>(w)},
        {"delivery note", documentos::AlbaranesVenta, false, ventana_de<frmDocVentas>(w)},
        {"quotation", documentos::Presupuestos, false, ventana_de<frmDocVentas>(w)},
        {"periodic invoice", documentos::Periodicas, false, ventana_de<frmFacPeriodica>(w)},
        {"purchase invoice", documentos::FacturasCompra, true, ventana_de<frmFacCompras>(w)},
        {"rectifying purchase invoice", documentos::RectificativasCompra, true,
         ventana_de<frmFacRectificativasCompras>(w)},
        {"purchase delivery note", documentos::AlbaranesCompra, true, ventana_de<frmDocCompras>(w)},
    };
    const struct Sentido {
        const char* nombre;
        qint16 principal, documento;
        std::vector<Linea> lineas;
        // The lines' amounts as the document's currency rounds and shows them.
        QStringList importes;
    } sentidos[] = {
        // 2,5 × 1.235 is 3.088 pesetas less 10 %, 7,5 × 15 is 113 (3.087,50 and 112,50 in euros).
        {"pesetas in a euro company", formato::Euros, formato::Pesetas,
         {{"A", 2.5, 1235, 10, 21, 5.2}, {"B", 7.5, 15, 0, 10, 1.4}}, {"2.779", "113"}},
        // 3,3 × 12,34 is 40,72 euros less 10 %, 1,7 × 0,99 is 1,68 (41 and 2 in pesetas).
        {"euros in a peseta company", formato::Pesetas, formato::Euros,
         {{"A", 3.3, 12.34, 10, 21, 5.2}, {"B", 1.7, 0.99, 0, 10, 1.4}}, {"36,65", "1,68"}},
    };
    qint32 numero = 2600001;
    for (const Sentido& s : sentidos)
        for (const Ventana& v : ventanas) {
            SCOPED_TRACE(std::string(s.nombre) + " / " + v.nombre);
            estado().MonedaPrincipal = s.principal;
            guarda(v.tipo, ++numero, s.documento, v.compra, s.lineas);
            VentanaLineasDocumento* ventana = v.abre(v.tipo);
            LineasDocumento& l = ventana->rejilla()->lineas();
            const int importe = l.perfil().celdas.importe;
            EXPECT_EQ(QStringList({l.texto(1, importe), l.texto(2, importe)}), s.importes);

            const TotalesDocumento guardado = calcula_totales_documento(numero, v.tipo);
            ASSERT_EQ(guardado.MonedaDocumento, s.documento);
            const struct {
                int etiqueta;
                const char* nombre;
            } figuras[] = {{1, "Suma Bruto"},     {2, "Dtos. Lineales"}, {3, "Importe Dto. PP"},
                           {4, "Suma Neto"},      {5, "Base Imponible"}, {6, "Importe IVA"},
                           {7, "Importe RE"},     {8, "Total"},          {13, "Importe Retencion"},
                           {0, "Importe Comision"}};
            for (const auto& f : figuras) {
                const QLabel* etiqueta = ventana->importe(f.etiqueta);
                if (!etiqueta) continue;
                SCOPED_TRACE(f.nombre);
                // Each label the figure of the stored breakdown, as its decimals round it.
                EXPECT_TRUE(muestra(etiqueta->text(), importe_nombrado_documento(guardado, QString::fromUtf8(f.nombre))));
            }
            // One row per rate, with the base and the tax the stored document prints.
            const TotalesPantalla& t = l.totales();
            ASSERT_EQ(t.bases.size(), guardado.tramos.size());
            for (std::size_t i = 0; i < t.bases.size(); ++i) {
                EXPECT_TRUE(muestra(t.bases[i].base, guardado.tramos[i].base_impresa));
                EXPECT_TRUE(muestra(t.bases[i].cuota, guardado.tramos[i].cuota_iva));
            }
            EXPECT_EQ(t.total, total_documento_mostrado(guardado));
            w.reset();
        }
}

}  // namespace
}  // namespace tarnex::pruebas

// A document kept in the other currency made again by the runs that copy one: the invoice a
// periodic template issues, the copies of an invoice to a range of clients, the window's
// duplicate and a conversion into another kind. Each keeps the source's currency, its lines and
// its figures in that currency, dues that add up to its own TOTAL, and the same euro figures.

#include "../EmpresaDocumentos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/DuplicacionFacturas.h"
#include "documents/ventas/FacturasPeriodicas.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <functional>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

class OtraMoneda : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        reloj(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
        EstadoPrograma& e = estado();
        e.CajaRecibos = 3;
        e.EstadoInicialRecibos = QStringLiteral("Pendiente");
        fila("Formas de Pago", {{"Codigo", 1}, {"Nombre", "Tres plazos"}, {"Numero Pagos", 3},
                                {"Dias Pago 1", 30}, {"Porcentaje Pago 1", 33.33},
                                {"Dias Pago 2", 60}, {"Porcentaje Pago 2", 33.33},
                                {"Dias Pago 3", 90}, {"Porcentaje Pago 3", 33.34}});
        fila("Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete"}});
        fila("Clientes", {{"Codigo", 8}, {"Razon Social", "Cliente Ocho"}});
        fila("Articulos", {{"Referencia", "A"}, {"Descripcion", "Art A"}, {"Stock", 100.0}});
        fila("Articulos", {{"Referencia", "B"}, {"Descripcion", "Art B"}, {"Stock", 100.0}});
    }

    // A document in pesetas with a prompt-payment discount, carriage, expenses, two rates with a
    // surcharge and a line without tax: figures whose roundings show a wrong currency.
    void en_pesetas(const QString& tipo, qint32 numero, V extra = {}) {
        V c{{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}, {"Razon Social", "Cliente Siete"},
            {"Forma de Pago", 1}, {"Moneda", 1}, {"Descuento PP", 2}, {"Portes", 1500}, {"Gastos", 333}};
        for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
        documento(tipo, numero, c,
                  {{"A", 3, 16639, 0, 21, 0}, {"B", 2, 4990, 5, 10, 1.4},
                   {"", 1, 2500, 0, 0, 0, V{{"Descripcion", "Sin impuesto"}}}});
    }
    QString lineas(const QString& tipo, qint32 numero) {
        return bd().valor_consulta(QStringLiteral("SELECT group_concat(x, '|') FROM (SELECT [Articulo] || '/' || "
                                                  "[Cantidad] || '/' || [Precio] || '/' || [Descuento] || '/' || "
                                                  "[IVA] || '/' || [RE] AS x FROM [Lineas %1] WHERE [Numero] = ? "
                                                  "ORDER BY [Linea])")
                                       .arg(tipo),
                                   {numero})
            .toString();
    }
};

TEST_F(OtraMoneda, EveryRunThatCopiesADocumentKeepsItsCurrencyFiguresAndDues) {
    const struct Camino {
        const char* nombre;
        QString origen, destino;
        bool con_recibos;  // a copy to a range of clients plans no dues, nor does a delivery note
        std::function<qint32(qint32)> hace;
    } caminos[] = {
        {"plantilla periódica", documentos::Periodicas, documentos::FacturasVenta, true,
         [](qint32 origen) {
             const auto r = EmisionPeriodica().procesa(EmisionPeriodica().listado(QDate(2026, 1, 10), QDate(2026, 1, 10)));
             EXPECT_TRUE(r.fallos.isEmpty()) << r.fallos.join('\n').toStdString();
             EXPECT_EQ(r.facturas.size(), 1u) << origen;
             return r.facturas.empty() ? 0 : r.facturas.front();
         }},
        {"copia a otro cliente", documentos::FacturasVenta, documentos::FacturasVenta, false,
         [](qint32 origen) { return duplica_factura(origen, 8); }},
        {"duplicado de la ventana", documentos::FacturasVenta, documentos::FacturasVenta, true,
         [](qint32 origen) {
             const ResultadoDocumento r = ServicioDocumentos::convierte(
                 base_datos_empresa(), ServicioDocumentos::clase(documentos::FacturasVenta), origen,
                 ServicioDocumentos::clase(documentos::FacturasVenta), origen + 50);
             EXPECT_TRUE(r.ok()) << r.texto.toStdString();
             return r.numero;
         }},
        {"pedido servido en albarán", QStringLiteral("Pedidos de Clientes"), QStringLiteral("Albaranes de Venta"), false,
         [](qint32 origen) {
             const ResultadoDocumento r = ServicioDocumentos::convierte(
                 base_datos_empresa(), ServicioDocumentos::clase(QStringLiteral("Pedidos de Clientes")), origen,
                 ServicioDocumentos::clase(QStringLiteral("Albaranes de Venta")), 0);
             EXPECT_TRUE(r.ok()) << r.texto.toStdString();
             return r.numero;
         }},
    };
    qint32 origen = 2600000;
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        origen += 100;
        en_pesetas(c.origen, origen,
                   c.origen == documentos::Periodicas
                       ? V{{"Periocidad", 1}, {"Frecuencia", 1}, {"FechaSiguiente", QDate(2026, 1, 10)}, {"activo", "1"}}
                       : V{});
        const qint32 nuevo = c.hace(origen);
        ASSERT_NE(nuevo, 0);
        ASSERT_NE(nuevo, origen);
        EXPECT_EQ(bd().valor_consulta(QStringLiteral("SELECT [Moneda] FROM [Cabecera %1] WHERE [Numero] = ?").arg(c.destino),
                                      {nuevo})
                      .toInt(),
                  1);
        EXPECT_EQ(lineas(c.destino, nuevo), lineas(c.origen, origen));

        // Its figures in pesetas are the source's, and its parts add up to its TOTAL.
        const TotalesDocumento o = calcula_totales_documento(origen, c.origen);
        const TotalesDocumento n = calcula_totales_documento(nuevo, c.destino);
        EXPECT_EQ(n.MonedaDocumento, 1);
        for (const char* nombre : {"Suma Neto", "Base Imponible", "Importe IVA", "Importe RE", "Gastos", "Portes", "Total"})
            EXPECT_EQ(importe_nombrado_documento(n, nombre).a_doble(), importe_nombrado_documento(o, nombre).a_doble()) << nombre;
        const Importe total = total_documento_mostrado(n);
        EXPECT_EQ(total.a_doble(), total_documento_mostrado(o).a_doble());
        EXPECT_EQ(importe_nombrado_documento(n, "Base Imponible") + importe_nombrado_documento(n, "Importe No Sujeto") +
                      importe_nombrado_documento(n, "Gastos") + importe_nombrado_documento(n, "Portes") +
                      importe_nombrado_documento(n, "Importe IVA") + importe_nombrado_documento(n, "Importe RE"),
                  total) << total.a_doble();

        // Its euro figure is the source's one conversion, not the pesetas read as euros.
        const std::optional<Importe> euros = importe_nombrado(n, "Total");
        ASSERT_TRUE(euros);
        EXPECT_EQ(euros->a_doble(), importe_nombrado(o, "Total").value_or(Importe()).a_doble());
        EXPECT_LE(std::fabs(euros->a_doble() - total.a_doble() / 166.386), 0.05) << euros->a_doble();

        // Its dues, where it owes them, in pesetas and adding up to the TOTAL.
        auto rc = bd().OpenRecordset(QStringLiteral("SELECT [Importe], [Moneda] FROM [Recibos de Clientes] "
                                                    "WHERE [Factura] = ? ORDER BY [Orden]"),
                                     TipoRecordset::Dinamico, {nuevo});
        double suma = 0;
        int cuantos = 0;
        for (; !rc->Eof(); rc->MoveNext(), ++cuantos) {
            suma += rc->valor(0).toDouble();
            EXPECT_EQ(rc->valor(1).toInt(), 1);
        }
        EXPECT_EQ(cuantos, c.con_recibos ? 3 : 0);
        if (c.con_recibos) EXPECT_DOUBLE_EQ(suma, total.a_doble());
    }
}

}  // namespace
}  // namespace tarnex::pruebas

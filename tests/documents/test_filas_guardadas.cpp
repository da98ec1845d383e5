// What a save leaves in the file, value for value: a sales invoice with stock (plain, lot,
// serial, composite and an article that moves nothing), dues and history, saved, changed and
// saved again; then an invoice of two delivery notes, which marks and reseals them. Every row
// of every table those saves touch is compared, as SQLite quotes it, with what the program
// stored when these figures were taken. A faster save path must store the same seals, stock,
// history and dues, not values that merely look alike.

#include "EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/codec/modMD5.h"
#include "core/data/BaseDatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/ventas/FacturacionAlbaranes.h"
#include "documents/ventas/FacturasVentas.h"

#include <QDate>
#include <QTime>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

class FilasGuardadas : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        reloj(QDateTime(QDate(2026, 5, 20), QTime(10, 30, 15)));
        estado().UsuarioActual = "ana";
        for (const char* a : {"A", "L", "S", "K", "C1", "C2", "N"})
            fila("Articulos", {{"Referencia", a}, {"Descripcion", QString("Artículo ") + a}, {"Stock", 50}});
        bd().Execute("UPDATE [Articulos] SET [Compuesto] = 1 WHERE [Referencia] = 'K'");
        bd().Execute("UPDATE [Articulos] SET [No Actualizar Stock] = 1 WHERE [Referencia] = 'N'");
        fila("Articulos Compuestos", {{"Articulo", "K"}, {"Linea", 1}, {"Referencia", "C1"}, {"Cantidad", 2}});
        fila("Articulos Compuestos", {{"Articulo", "K"}, {"Linea", 2}, {"Referencia", "C2"}, {"Cantidad", 0.5}});
        fila("Articulos por Lotes", {{"Articulo", "L"}, {"Linea", 1}, {"Lote", "L-7"},
                                     {"Caducidad", QDate(2027, 1, 31)}, {"Cantidad", 3}});
        fila("Formas de Pago", {{"Codigo", 2}, {"Nombre", "50-50"}, {"Numero Pagos", 2}, {"Dias Pago 1", 30},
                                {"Dias Pago 2", 60}, {"Porcentaje Pago 1", 50}, {"Porcentaje Pago 2", 50}});
    }

    Documento factura(qint32 numero) const {
        Documento d(*clase_documento("Facturas de Venta"));
        d.numero = numero;
        d.fecha = QDate(2026, 5, 20);
        d.tercero = 1;
        d.forma_pago = 2;
        for (int r = 0; r < 2; ++r) {
            Vencimiento v;
            v.fecha = QDate(2026, 6 + r, 19);
            v.importe = 100.5 + r;
            v.estado = "Pendiente";
            d.vencimientos.push_back(v);
        }
        auto linea = [&](const char* articulo, double cantidad, double precio) -> LineaDocVentas& {
            LineaDocVentas l;
            l.articulo = articulo;
            l.descripcion = QString("Artículo ") + articulo;
            l.cantidad = cantidad;
            l.precio = precio;
            l.iva = 21;
            d.lineas.push_back(l);
            return d.lineas.back();
        };
        linea("A", 2, 10.004);
        linea("L", 3, 7.5).lote = "L-7";
        d.lineas.back().caducidad = QDate(2027, 1, 31);
        linea("L", 1.5, 7.5).lote = "L-9";
        linea("S", 1, 120).numero_serie = "SN-1";
        linea("K", 2, 33.3);
        linea("N", 4, 1.1);
        linea("A", 1, 0.1).descuento = 12.5;
        return d;
    }

    // Every row of the tables a save writes, each value as SQLite quotes it, in stored order.
    QString filas() {
        QString t;
        for (const char* tabla :
             {"Cabecera Facturas de Venta", "Lineas Facturas de Venta", "Recibos de Clientes", "Historico_Cabecera",
              "Historico_Lineas", "Articulos", "Articulos por Lotes", "Articulos por Numeros de Serie",
              "Cabecera Albaranes de Venta", "Lineas Albaranes de Venta"}) {
            QStringList columnas;
            for (const DefCampo& c : bd().definicion_tabla(tabla).Campos)
                columnas << QString("quote(%1)").arg(cita_identificador(c.Nombre));
            t += QString("[%1]\n").arg(tabla);
            bd().recorre_consulta(QString("SELECT %1 FROM %2 ORDER BY rowid")
                                      .arg(columnas.join(" || '|' || "), cita_identificador(tabla)),
                                  {}, [&](std::vector<QVariant>& f) { t += f[0].toString() + '\n'; });
        }
        return t;
    }
};

TEST_F(FilasGuardadas, SavesStoreTheSameValuesAndSeals) {
    const FacturasVentas logica("Facturas de Venta");
    Documento d = factura(2600001);
    ASSERT_EQ(logica.guarda(d, true, false).resultado, FacturasVentas::Resultado::Hecho);
    // Changed and saved again: the old lines give their stock back, the new ones take it.
    d.lineas.erase(d.lineas.begin() + 3);
    d.lineas[0].cantidad = 5;
    ASSERT_EQ(logica.guarda(d, false, false).resultado, FacturasVentas::Resultado::Hecho);

    documento("Albaranes de Venta", 2600031, V{{"Cliente", 1}, {"Fecha", QDate(2026, 5, 2)}},
              {{"A", 1, 4, 0, 21, 0}, {"L", 2, 3, 10, 21, 0}});
    documento("Albaranes de Venta", 2600032, V{{"Cliente", 1}, {"Fecha", QDate(2026, 5, 3)}},
              {{"C1", 1.25, 8.08, 0, 10, 0}});
    ASSERT_EQ(SelloHashDocumento("Albaranes de Venta", 2600031, true), "Emitida");
    ASSERT_EQ(SelloHashDocumento("Albaranes de Venta", 2600032, true), "Emitida");
    FacturacionAlbaranes f("Facturas de Venta", true);
    FacturaDeAlbaranes n;
    n.documento = Documento(f.clase());
    n.documento.numero = 2600002;
    n.documento.fecha = QDate(2026, 5, 20);
    n.documento.tercero = 1;
    n.documento.forma_pago = 2;
    n.albaranes = {2600031, 2600032};
    n.totales = totaliza_seleccion(albaranes_pendientes(1, false));
    ASSERT_TRUE(f.genera_factura(n).rechazo.isEmpty());

    const QString t = filas();
    EXPECT_EQ(Md5Hex(t).toUpper().toStdString(), "1DAAD212C6CEACE6FE390EF923F7E095") << t.toStdString();
    for (qint32 numero : {2600001, 2600002})
        EXPECT_EQ(SelloHashDocumento("Facturas de Venta", numero, false), "Emitida") << numero;
    for (qint32 numero : {2600031, 2600032})
        EXPECT_EQ(SelloHashDocumento("Albaranes de Venta", numero, false), "Emitida") << numero;
}

}  // namespace
}  // namespace tarnex::pruebas

// Stored documents copied from another company's file as they stand, through the document
// service and with no window: the range import's rules, the carry-over's plain adding, one
// transaction, and the seals of the company that receives them.

#include "../EmpresaDocumentos.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/EscritorVentas.h"

#include <QDateTime>
#include <memory>

namespace tarnex::pruebas {
namespace {

class CopiaDoc : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        prepara_servicio();
        crea_otra_empresa(QStringLiteral("02.MDB"), 2, QStringLiteral("Empresa de Origen"));
        origen = BaseDatos::abre(ruta(QStringLiteral("02.MDB")));
        for (BaseDatos* b : {&bd(), origen.get()}) maestros_servicio(*b);
    }
    void TearDown() override {
        origen.reset();
        PruebaDocumentos::TearDown();
    }

    QVariant valor(const QString& sql, const QVariantList& p = {}) { return bd().valor_consulta(sql, p); }
    qlonglong filas(const QString& tabla) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + cita_identificador(tabla)).toLongLong();
    }
    const ClaseDocumento& clase(const QString& nombre) { return ServicioDocumentos::clase(nombre); }

    // Documents saved by the program in the source company, which is the open one meanwhile:
    // their seals are the source's own.
    template <typename F>
    void en_la_empresa_origen(F&& f) {
        estado().BaseDatosEmpresa.reset();
        estado().FicheroEmpresa = QStringLiteral("02.MDB");
        f();
        estado().BaseDatosEmpresa.reset();
        estado().FicheroEmpresa = QStringLiteral("01.MDB");
    }
    qint32 guarda_en_origen(const QString& tipo, int lineas) {
        qint32 numero = 0;
        en_la_empresa_origen([&] {
            Documento d(clase(tipo));
            d.numero = Documento::compone(26, 0);
            d.fecha = QDate(2026, 3, 10);
            d.tercero = 7;
            d.forma_pago = 2;
            d.razon_social = QStringLiteral("Cliente Siete");
            for (int i = 1; i <= lineas; ++i) {
                LineaDocumento l;
                l.articulo = QStringLiteral("A");
                l.descripcion = QStringLiteral("Línea %1").arg(i);
                l.cantidad = i;
                l.precio = 10;
                l.iva = 21;
                d.lineas.push_back(l);
            }
            const ResultadoDocumento r = ServicioDocumentos::guarda(base_datos_empresa(), escritor_ventas(), d, true);
            ASSERT_TRUE(r.ok()) << r.texto.toStdString();
            numero = d.numero;
        });
        return numero;
    }

    std::shared_ptr<BaseDatos> origen;
};

// The range import's rules: an existing number stays with its lines, a Null or empty header
// field takes this company's default, and a line already under a new number is written over.
TEST_F(CopiaDoc, RangeCopyKeepsDefaultsAndLeavesExistingDocumentsAlone) {
    const QString tipo = QStringLiteral("Pedidos de Clientes");
    for (int n : {4, 5, 6, 9})
        documento(*origen, tipo, n, {{"Cliente", 7}, {"Notas", QStringLiteral("origen %1").arg(n)}},
                  {{"A", 1, 10}, {"A", 2, 10}});
    origen->Execute("UPDATE [Cabecera Pedidos de Clientes] SET Moneda = NULL, Notas = '' WHERE Numero = 5");
    origen->Execute("UPDATE [Lineas Pedidos de Clientes] SET Cantidad = NULL WHERE Numero = 5 AND Linea = 2");
    documento(tipo, 6, {{"Notas", "mio"}}, {{"B", 7, 1}});
    fila("Lineas Pedidos de Clientes", {{"Numero", 8}, {"Linea", 1}, {"Articulo", "HUERFANA"}});
    documento(*origen, tipo, 8, {{"Cliente", 7}}, {{"A", 3, 10}});

    OpcionesCopia o;
    o.salta_existentes = o.vacios_por_defecto = o.reemplaza_lineas = true;
    EXPECT_EQ(ServicioDocumentos::copia_documentos(*origen, bd(), clase(tipo), "[Numero] BETWEEN ? AND ?", {5, 8}, o), 2);

    const QVariant moneda = bd().definicion_tabla("Cabecera Pedidos de Clientes").campo("Moneda")->ValorPredeterminado;
    const QVariant notas = bd().definicion_tabla("Cabecera Pedidos de Clientes").campo("Notas")->ValorPredeterminado;
    ASSERT_FALSE(moneda.isNull());
    EXPECT_EQ(valor("SELECT Moneda FROM [Cabecera Pedidos de Clientes] WHERE Numero = 5"), moneda);
    EXPECT_EQ(valor("SELECT Notas FROM [Cabecera Pedidos de Clientes] WHERE Numero = 5"), notas);
    // A line's Null is copied as stored.
    EXPECT_TRUE(valor("SELECT Cantidad FROM [Lineas Pedidos de Clientes] WHERE Numero = 5 AND Linea = 2").isNull());
    EXPECT_EQ(valor("SELECT group_concat(Numero || ':' || Notas) FROM "
                    "(SELECT * FROM [Cabecera Pedidos de Clientes] ORDER BY Numero)").toString(),
              "5:" + notas.toString() + ",6:mio,8:");
    EXPECT_EQ(valor("SELECT group_concat(Articulo || Cantidad) FROM [Lineas Pedidos de Clientes] WHERE Numero = 6")
                  .toString(),
              "B7.0");
    EXPECT_EQ(valor("SELECT group_concat(Articulo) FROM [Lineas Pedidos de Clientes] WHERE Numero = 8").toString(), "A");
    EXPECT_EQ(filas("Lineas Pedidos de Clientes"), 4);
}

// The carry-over's plain adding: every column as stored, lines in their order whatever the order
// they were stored in, and a number this company holds already stops the copy.
TEST_F(CopiaDoc, PlainCopyAddsLinesInOrderAndStopsAtATakenNumber) {
    const QString tipo = QStringLiteral("Albaranes de Compra");
    documento(*origen, tipo, 3, {{"Proveedor", 1}, {"Facturado", false}}, {});
    for (int l : {3, 1, 2})
        fila(*origen, "Lineas Albaranes de Compra", {{"Numero", 3}, {"Linea", l}, {"Articulo", "A"}, {"Cantidad", l}});
    origen->Execute("UPDATE [Cabecera Albaranes de Compra] SET Moneda = NULL");

    EXPECT_TRUE(ServicioDocumentos::copia_documento(*origen, bd(), clase(tipo), 3));
    EXPECT_TRUE(valor("SELECT Moneda FROM [Cabecera Albaranes de Compra]").isNull());
    EXPECT_EQ(valor("SELECT group_concat(Linea || ':' || Cantidad) FROM "
                    "(SELECT * FROM [Lineas Albaranes de Compra] ORDER BY rowid)")
                  .toString(),
              "1:1.0,2:2.0,3:3.0");
    EXPECT_DOUBLE_EQ(valor("SELECT Stock FROM Articulos").toDouble(), 10);

    EXPECT_THROW(ServicioDocumentos::copia_documento(*origen, bd(), clase(tipo), 3), ErrorTarnex);
    EXPECT_EQ(filas("Cabecera Albaranes de Compra"), 1);
    EXPECT_EQ(filas("Lineas Albaranes de Compra"), 3);
    EXPECT_FALSE(ServicioDocumentos::copia_documento(*origen, bd(), clase(tipo), 4));
}

// One transaction: a failure after some documents are written leaves nothing of the copy, and
// a bad text is refused with the error that names it.
TEST_F(CopiaDoc, AFailureHalfWayLeavesTheDestinationUntouched) {
    const QString tipo = QStringLiteral("Presupuestos de Venta");
    for (int n : {1, 2, 3}) documento(*origen, tipo, n, {{"Cliente", 7}}, {{"A", 1, 10}});
    OpcionesCopia o;
    o.fallo_prueba = [](qint32 numero) {
        if (numero == 2) throw ErrorTarnex(3021, QStringLiteral("fallo forzado"));
    };
    EXPECT_THROW(ServicioDocumentos::copia_documentos(*origen, bd(), clase(tipo), "1", {}, o), ErrorTarnex);
    EXPECT_EQ(filas("Cabecera Presupuestos de Venta"), 0);
    EXPECT_EQ(filas("Lineas Presupuestos de Venta"), 0);

    origen->Execute("UPDATE [Lineas Presupuestos de Venta] SET Descripcion = x'ff00' WHERE Numero = 3");
    try {
        ServicioDocumentos::copia_documentos(*origen, bd(), clase(tipo), "1", {});
        ADD_FAILURE() << "a BLOB in a text field was copied";
    } catch (const ErrorTarnex& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Descripcion")) << e.what();
    }
    EXPECT_EQ(filas("Cabecera Presupuestos de Venta"), 0);
}

// A document whose seals held in its own company holds them here, though the copy took this
// company's defaults; one changed outside the program there, or joined here by a line it did not
// bring, shows as changed.
TEST_F(CopiaDoc, SealsHoldAfterTheCopyAndATamperedDocumentStaysVisible) {
    const QString tipo = QStringLiteral("Albaranes de Venta");
    const qint32 sano = guarda_en_origen(tipo, 3);
    const qint32 tocado = guarda_en_origen(tipo, 2);
    const qint32 con_huerfana = guarda_en_origen(tipo, 1);
    fila("Lineas Albaranes de Venta", {{"Numero", con_huerfana}, {"Linea", 9}, {"Articulo", "A"}, {"Cantidad", 1}});
    en_la_empresa_origen([&] {
        // A Null where this company has a default, sealed as the source stores it.
        base_datos_empresa().Execute("UPDATE [Cabecera Albaranes de Venta] SET Moneda = NULL WHERE Numero = ?", {sano});
        SelloHashDocumento(tipo, sano, true);
        EXPECT_EQ(SelloHashDocumento(tipo, sano, false), "Emitida");
        base_datos_empresa().Execute("UPDATE [Lineas Albaranes de Venta] SET Cantidad = 9 WHERE Numero = ?", {tocado});
        EXPECT_EQ(SelloHashDocumento(tipo, tocado, false), "Modificada");
    });

    OpcionesCopia o;
    o.salta_existentes = o.vacios_por_defecto = o.reemplaza_lineas = true;
    EXPECT_EQ(ServicioDocumentos::copia_documentos(*origen, bd(), clase(tipo), "1", {}, o), 3);
    EXPECT_FALSE(valor("SELECT Moneda FROM [Cabecera Albaranes de Venta] WHERE Numero = ?", {sano}).isNull());
    EXPECT_EQ(SelloHashDocumento(tipo, sano, false), "Emitida");
    EXPECT_EQ(SelloHashDocumento(tipo, tocado, false), "Modificada");
    EXPECT_NE(SelloHashDocumento(tipo, con_huerfana, false), "Emitida");
    // The seal is this company's: a later change shows.
    bd().Execute("UPDATE [Lineas Albaranes de Venta] SET Cantidad = 8 WHERE Numero = ? AND Linea = 1", {sano});
    EXPECT_EQ(SelloHashDocumento(tipo, sano, false), "Modificada");
}

// A kind with dues brings them: an invoice with its receipts, each sealed here.
TEST_F(CopiaDoc, AnInvoiceBringsItsReceiptsSealed) {
    const QString tipo = QStringLiteral("Facturas de Venta");
    const qint32 n = guarda_en_origen(tipo, 2);
    ASSERT_EQ(origen->valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE Factura = ?", {n}).toInt(), 1);

    EXPECT_TRUE(ServicioDocumentos::copia_documento(*origen, bd(), clase(tipo), n));
    EXPECT_EQ(SelloHashDocumento(tipo, n, false), "Emitida");
    const QVariant recibo = valor("SELECT Numero FROM [Recibos de Clientes] WHERE Factura = ?", {n});
    ASSERT_FALSE(recibo.isNull());
    EXPECT_EQ(SelloHashDocumento("Recibos de Clientes", recibo.toInt(), false), "Emitida");
    EXPECT_DOUBLE_EQ(valor("SELECT Stock FROM Articulos").toDouble(), 10);
}

}  // namespace
}  // namespace tarnex::pruebas

// Receipt and payment numbers are given once: a due deleted leaves its number behind, and no path
// that makes dues (a document's save, a conversion, the receipts and payments window) gives it
// again, so a bank file or a printed receipt that names it never names another. A document that
// owes nothing makes no due at all.

#include "PruebaTesoreria.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "documents/servicio/CobrosDocumento.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "core/data/NumeracionVencimientos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/FacturasVentas.h"
#include "treasury/recibos/frmRecibosPagos.h"

#include <QLineEdit>

namespace tarnex::pruebas {
namespace {

class NumeracionVencimientos : public PruebaTesoreria {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        decimales_e_impuestos();
        estado().EstadoInicialRecibos = QStringLiteral("Pendiente");
        reloj(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
        // Three instalments of a third each: a TOTAL of 0,00 would make three dues of 0,00.
        inserta("Formas de Pago", {{"Codigo", 7}, {"Nombre", "TRES PLAZOS"}, {"Numero Pagos", 3}, {"Dias Pago 1", 30},
                                   {"Dias Pago 2", 60}, {"Dias Pago 3", 90}, {"Porcentaje Pago 1", 33.33},
                                   {"Porcentaje Pago 2", 33.33}, {"Porcentaje Pago 3", 33.34}});
        inserta_cliente(45, QStringLiteral("CLIENTE UNO SA"),
                        {{"Forma de Pago", 7}, {"IBAN", "ES91"}, {"Entidad", "2100"}, {"Sucursal", "0418"},
                         {"DC", "45"}, {"Cuenta", "0200051332"}});
        inserta("Proveedores", {{"Codigo", 7}, {"Razon Social", "SUMINISTROS SIETE SL"}, {"Forma de Pago", 7}});
    }

    Documento documento(const QString& tipo, qint32 numero, double precio) {
        Documento d(ServicioDocumentos::clase(tipo));
        d.numero = numero;
        d.fecha = QDate(2024, 6, 5);
        d.tercero = ServicioDocumentos::clase(tipo).es_compra() ? 7 : 45;
        d.forma_pago = 7;
        d.su_numero = QStringLiteral("S-%1").arg(numero);
        LineaDocumento l;
        l.descripcion = QStringLiteral("Material");
        l.cantidad = 1;
        l.precio = precio;
        l.iva = 21;
        d.lineas.push_back(l);
        return d;
    }
    void guarda(const QString& tipo, qint32 numero, double precio) {
        Documento d = documento(tipo, numero, precio);
        const ResultadoDocumento r = ServicioDocumentos::guarda(base_datos_empresa(), d, true);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
    }
    QList<qint32> numeros(const QString& tabla, qint32 factura) {
        const QString clave = tabla == QLatin1String("Recibos de Clientes") || tabla == QLatin1String("Pagos a Proveedores")
                                  ? QStringLiteral("Numero")
                                  : QStringLiteral("Numero Cobro");
        QList<qint32> r;
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [%1] FROM [%2] WHERE [Factura] = ? ORDER BY 1").arg(clave, tabla), TipoRecordset::Dinamico,
            {factura});
        for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toInt();
        return r;
    }
};

// Each path that numbers a document's dues, after the document holding the highest numbers was
// deleted with them.
TEST_F(NumeracionVencimientos, UnNumeroDadoNoSeVuelveADarAunqueSuVencimientoSeElimine) {
    const struct {
        const char* tipo;
        const char* tabla;
        bool conversion;  // the second document comes from an order, converted
    } casos[] = {
        {"Facturas de Venta", "Recibos de Clientes", false},
        {"Notas de Venta", "Cobros de Notas de Venta", false},
        {"Facturas de Compra", "Pagos a Proveedores", false},
        {"Facturas de Venta", "Recibos de Clientes", true},
    };
    qint32 n = 2400001;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.conversion ? " (conversión)" : ""));
        const QString tipo = QString::fromUtf8(c.tipo), tabla = QString::fromUtf8(c.tabla);
        const qint32 primera = n++, segunda = n++;
        guarda(tipo, primera, 100);
        if (HasFatalFailure()) return;
        const QList<qint32> dados = numeros(tabla, primera);
        ASSERT_EQ(dados.size(), 3);
        ASSERT_TRUE(ServicioDocumentos::elimina(base_datos_empresa(), ServicioDocumentos::clase(tipo), primera, true).ok());
        ASSERT_TRUE(numeros(tabla, primera).isEmpty());
        if (c.conversion) {
            guarda(documentos::PedidosClientes, segunda, 100);
            const ResultadoDocumento r =
                ServicioDocumentos::convierte(base_datos_empresa(), ServicioDocumentos::clase(documentos::PedidosClientes),
                                              segunda, ServicioDocumentos::clase(tipo), segunda);
            ASSERT_TRUE(r.ok()) << r.texto.toStdString();
        } else {
            guarda(tipo, segunda, 100);
        }
        const QList<qint32> nuevos = numeros(tabla, segunda);
        ASSERT_EQ(nuevos.size(), 3);
        EXPECT_EQ(nuevos.front(), dados.back() + 1);
        EXPECT_EQ(numero_vencimiento_siguiente(base_datos_empresa(), tabla), nuevos.back() + 1);
    }
}

// A counter at the end of the numbers (or set there outside the program) gives no negative
// number: the document that would need one is refused with a message and nothing of it is kept.
TEST_F(NumeracionVencimientos, UnContadorAlFinalDeLosNumerosRechazaElDocumentoSinNumerosNegativos) {
    for (const qint64 ultimo : {2147483646LL, 2147483647LL}) {
        SCOPED_TRACE(ultimo);
        BaseDatos& bd = base_datos_empresa();
        bd.Execute("DELETE FROM [Numeracion Vencimientos]");
        bd.Execute("INSERT INTO [Numeracion Vencimientos] ([Tabla], [Ultimo]) VALUES ('Recibos de Clientes', ?)", {ultimo});
        Documento d = documento("Facturas de Venta", 2400001, 100);
        QString texto;
        try {
            const ResultadoDocumento r = ServicioDocumentos::guarda(bd, d, true);
            EXPECT_FALSE(r.ok());
            texto = r.texto;
        } catch (const ErrorTarnex& e) {
            texto = e.descripcion();
        }
        EXPECT_EQ(texto, "Se han agotado los números de recibo: el siguiente pasaría del mayor posible (2147483647). No "
                         "se ha guardado nada");
        EXPECT_EQ(bd.valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes]").toLongLong(), 0);
        EXPECT_EQ(bd.valor_consulta("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toLongLong(), 0);
        EXPECT_EQ(bd.valor_consulta("SELECT [Ultimo] FROM [Numeracion Vencimientos]").toLongLong(), ultimo);
    }
}

// The receipts window proposes the number after the deleted one, and a deleted receipt's number
// typed in is refused, naming it and the number to use; the one proposed then saves.
TEST_F(NumeracionVencimientos, LaVentanaDeRecibosNoDaElNumeroDeUnReciboEliminado) {
    for (int i = 1; i <= 2; ++i)
        guarda_vencimiento(base_datos_empresa(), QStringLiteral("Recibos de Clientes"),
                           {{"Numero", i}, {"Cliente", 45}, {"Importe", 10.0}, {"Estado", "Pendiente"},
                            {"Vencimiento", QDate(2024, 7, 5)}, {"Moneda", 2}},
                           true);
    frmRecibosPagos& v = abre(QStringLiteral("Recibos de Clientes"));
    v.ultimo();
    ASSERT_EQ(v.campo(0)->text(), "2");
    elimina_vencimiento(base_datos_empresa(), QStringLiteral("Recibos de Clientes"), 2);
    v.anadir();
    EXPECT_EQ(v.campo(0)->text(), "3");
    v.campo(0)->setText(QStringLiteral("2"));
    v.rellenaCampo(3, QStringLiteral("45"));
    v.rellenaCampo(1, QStringLiteral("12,00"));
    msg.limpia();
    EXPECT_FALSE(v.guardar());
    EXPECT_EQ(msg.ultimo().texto.toStdString(),
              "El número 2 ya se dio a un recibo que se eliminó, y un número no se vuelve a dar (un fichero del banco o "
              "un papel ya impreso pueden nombrarlo): no se ha guardado.\nSe le propone el número 3: pulse «Guardar» "
              "de nuevo.");
    EXPECT_TRUE(fila(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero"), 2).isEmpty());
    EXPECT_EQ(v.campo(0)->text(), "3");
    ASSERT_TRUE(v.guardar()) << msg.textos_mostrados().join('|').toStdString();
    EXPECT_DOUBLE_EQ(fila(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero"), 3).value("Importe").toDouble(), 12);
}

// The new year's company numbers the dues it keeps 1, 2...: its next number follows them, not the
// old company's count.
TEST_F(NumeracionVencimientos, LaEmpresaNuevaNumeraTrasLosVencimientosQueConserva) {
    BaseDatos& bd = base_datos_empresa();
    for (int i = 1; i <= 5; ++i)
        guarda_vencimiento(bd, QStringLiteral("Recibos de Clientes"),
                           {{"Numero", i}, {"Cliente", 45}, {"Importe", 10.0},
                            {"Estado", i % 2 == 0 ? "Pagado" : "Pendiente"}, {"Vencimiento", QDate(2024, 7, 5)},
                            {"Moneda", 2}},
                           true);
    elimina_vencimiento(bd, QStringLiteral("Recibos de Clientes"), 5);
    traspasa_vencimientos(bd, QStringLiteral("Recibos de Clientes"), QStringLiteral("[Estado] = ?"), {QStringLiteral("Pagado")});
    EXPECT_EQ(bd.valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes]").toInt(), 2);
    EXPECT_EQ(numero_vencimiento_siguiente(bd, QStringLiteral("Recibos de Clientes")), 3);
}

// A document of TOTAL 0,00 owes nothing: no receipt, collection or payment, on every path that
// plans its dues, and the plan the windows show is empty too.
// A number a bank record still names (its receipt deleted silently by an older version, the counter
// taken from the highest stored) is never given again: the new receipt would read as carried by
// that file and never go to the bank.
TEST_F(NumeracionVencimientos, UnNumeroQueNombraElBancoNoSeVuelveADar) {
    BaseDatos& bd = base_datos_empresa();
    for (int n = 1; n <= 3; ++n)
        inserta("Recibos de Clientes", {{"Numero", n}, {"Cliente", 45}, {"Importe", 10.0}, {"Estado", "Pendiente"}});
    bd.Execute("DELETE FROM [Numeracion Vencimientos]");
    anota_numeros_vencimiento(bd, "Recibos de Clientes", 3);
    inserta("Recibos Remesados", {{"Recibo", 5}, {"Importe", 243.51}, {"Formato", "SEPA"}, {"Fichero", "dic.xml"}});
    inserta("Remesa_linea", {{"Recibo", 6}});
    EXPECT_EQ(numero_vencimiento_siguiente(bd, "Recibos de Clientes"), 7);
    EXPECT_EQ(toma_numeros_vencimiento(bd, "Recibos de Clientes", 1), 7);
    EXPECT_THROW(toma_numero_vencimiento(bd, "Recibos de Clientes", 5), NumeroVencimientoTomado);
    // The payments' numbers are no bank file's.
    EXPECT_EQ(numero_vencimiento_siguiente(bd, "Pagos a Proveedores"), 1);
}

TEST_F(NumeracionVencimientos, UnDocumentoQueNoDebeNadaNoTieneVencimientos) {
    const struct {
        const char* tipo;
        const char* tabla;
        bool conversion;
    } casos[] = {
        {"Facturas de Venta", "Recibos de Clientes", false},
        {"Notas de Venta", "Cobros de Notas de Venta", false},
        {"Facturas de Compra", "Pagos a Proveedores", false},
        {"Facturas de Venta", "Recibos de Clientes", true},
    };
    qint32 n = 2400001;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.conversion ? " (conversión)" : ""));
        const QString tipo = QString::fromUtf8(c.tipo);
        const qint32 numero = n++;
        if (c.conversion) {
            guarda(documentos::PedidosClientes, numero, 0);
            const ResultadoDocumento r =
                ServicioDocumentos::convierte(base_datos_empresa(), ServicioDocumentos::clase(documentos::PedidosClientes),
                                              numero, ServicioDocumentos::clase(tipo), numero);
            ASSERT_TRUE(r.ok()) << r.texto.toStdString();
        } else {
            guarda(tipo, numero, 0);
        }
        if (HasFatalFailure()) return;
        EXPECT_TRUE(numeros(QString::fromUtf8(c.tabla), numero).isEmpty());
    }
    // A plan handed to the save with an instalment of 0,00 (as a window shows it) writes the
    // others only.
    for (const char* tipo : {"Facturas de Venta", "Facturas de Compra"}) {
        SCOPED_TRACE(tipo);
        const bool compra = QString::fromUtf8(tipo) == documentos::FacturasCompra;
        Documento d = documento(QString::fromUtf8(tipo), n, 100);
        Vencimiento cero, todo;
        cero.fecha = QDate(2024, 7, 5);
        cero.estado = todo.estado = QStringLiteral("Pendiente");
        todo.fecha = QDate(2024, 8, 5);
        todo.importe = 121;
        d.vencimientos = {cero, todo};
        d.planificar_vencimientos = false;
        ASSERT_TRUE(ServicioDocumentos::guarda(base_datos_empresa(), d, true).ok());
        const QString tabla = compra ? QStringLiteral("Pagos a Proveedores") : QStringLiteral("Recibos de Clientes");
        const QList<qint32> hechos = numeros(tabla, n);
        ASSERT_EQ(hechos.size(), 1);
        EXPECT_DOUBLE_EQ(fila(tabla, QStringLiteral("Numero"), hechos.front()).value("Importe").toDouble(), 121);
        ++n;
    }

    // A receipt of 0,00 an earlier version stored is there to see, and in nobody's way: nothing is
    // collected on it, the invoice is saved again, and a receipt past its TOTAL is still refused.
    BaseDatos& bd = base_datos_empresa();
    inserta(QStringLiteral("Recibos de Clientes"), {{"Numero", 90}, {"Factura", 2400001}, {"Cliente", 45}, {"Importe", 0.0},
                                                    {"Estado", "Pendiente"}, {"Moneda", 2}});
    const auto c = cobros_documento(bd, ServicioDocumentos::clase(documentos::FacturasVenta), 2400001);
    ASSERT_TRUE(c);
    EXPECT_EQ(cobro_a_cobrar(*c, 90), 0);
    Documento otra = documento(documentos::FacturasVenta, 2400001, 0);
    otra.lineas.front().descripcion = QStringLiteral("Material sin cargo");
    EXPECT_TRUE(ServicioDocumentos::guarda(bd, otra, false).ok());
    EXPECT_THROW(guarda_vencimiento(bd, QStringLiteral("Recibos de Clientes"),
                                    {{"Numero", 91}, {"Factura", 2400001}, {"Cliente", 45}, {"Importe", 10.0},
                                     {"Estado", "Pendiente"}, {"Vencimiento", QDate(2024, 7, 5)}, {"Moneda", 2}},
                                    true),
                 CobrosSobreTotal);
    EXPECT_EQ(numeros(QStringLiteral("Recibos de Clientes"), 2400001), QList<qint32>{90});

    EXPECT_TRUE(plan_recibos(QStringLiteral("7"), QStringLiteral("05-06-2024"), QStringLiteral("45"), Importe(),
                             QStringLiteral("Recibos de Clientes"), 2)
                    .empty());
    // With something owed, every instalment is planned and they add up to it.
    const auto plan = plan_recibos(QStringLiteral("7"), QStringLiteral("05-06-2024"), QStringLiteral("45"),
                                   Importe::de_unidades(12100, 2), QStringLiteral("Recibos de Clientes"), 2);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].importe + plan[1].importe + plan[2].importe, Importe::de_unidades(12100, 2));
}

}  // namespace
}  // namespace tarnex::pruebas

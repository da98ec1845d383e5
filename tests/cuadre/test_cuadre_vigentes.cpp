// Every reader of invoices' amounts reads the same four invoices alike: one issued, one cancelled at
// its agency (TicketBAI or VERI*FACTU), one credited whole and one credited in part, with a credit
// typed for the cancelled one beside them; in euros and in the second currency. The cancelled one
// reads as nothing sold and nothing owed, the credited ones as what is left of them, in the
// client's and the agent's figures, the calculated fields of listings and formats, the company's
// statistics, the VAT book, form 347, the listing models of issued and pending invoices, the bank
// files' choice of receipts and Facturae.

#include "EmpresaCuadre.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "SqliteDirecta.h"
#include "app/RegistroPrograma.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/empresa/FigurasEmpresa.h"
#include "documents/servicio/CobrosDocumento.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/FacturasVigentes.h"
#include "fiscal/facturae/Facturae.h"
#include "masters/agents/LogicaRepresentantes.h"
#include "masters/common/FigurasTercero.h"
#include "reports/listados/ConsultaListado.h"
#include "reports/listados/DefinicionListado.h"
#include "reports/listados/RellenaListado.h"
#include "reports/registers/LibroFacturasIva.h"
#include "reports/special/Listado347.h"

#include <set>

namespace tarnex::pruebas {
namespace {

constexpr qint32 Cliente = 60;
constexpr qint32 Agente = 7;
const QDate Dia(2026, 6, 1);

// The invoices and credits of every case, by number.
enum : qint32 { Emitida = 1, Anulada = 2, AbonadaEntera = 3, AbonadaEnParte = 4 };
enum : qint32 { AbonoEntero = 1, AbonoParcial = 2, AbonoDeAnulada = 3 };

struct Caso {
    const char* nombre;
    int moneda;        // as `Moneda` stores it: 2 euros, 1 the second currency
    int motivo;        // the agency whose cancellation it is
    double base;       // of every invoice and of the whole credits, in the document's currency
    double parcial;    // of the part credit
    double recibo, recibo_parcial;  // the dues of an invoice and of the part credit
    // What the readers show, in euros (the main currency).
    const char* total;              // of an invoice
    const char* queda;              // of the part-credited invoice
    const char* saldo;              // the client's balance
    const char* facturado;          // the client's invoices as they count
    const char* comisiones;         // the agent's commissions
    const char* comision_parcial;   // what the agent may still be paid of the part-credited invoice,
                                    // in its own currency
    const char* contraprestacion;   // the client's total in form 347
};

// 166.386 units of the second currency are one euro: a base of 166.386 is 1.000,00 €.
const Caso Casos[] = {
    {"euros, VERI*FACTU", 2, AnuladaVerifactu, 100, 50, 121, 60.5, "121,00", "60,50", "181,50", "181,50", "15,00",
     "5", "181,50"},
    {"euros, TicketBAI", 2, AnuladaTbai, 100, 50, 121, 60.5, "121,00", "60,50", "181,50", "181,50", "15,00", "5",
     "181,50"},
    {"second currency, VERI*FACTU", 1, AnuladaVerifactu, 166386, 83193, 201327, 100664, "1.210,00", "605,00", "1.815,00",
     "1.815,00", "150,00", "8320", "1.815,00"},
    {"second currency, TicketBAI", 1, AnuladaTbai, 166386, 83193, 201327, 100664, "1.210,00", "605,00", "1.815,00",
     "1.815,00", "150,00", "8320", "1.815,00"},
};

class CuadreVigentes : public cuadre::EmpresaCuadre {
protected:
    void SetUp() override {
        cuadre::EmpresaCuadre::SetUp();
        if (HasFatalFailure()) return;
        bd().Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], [NIF]) VALUES (?, 'CLIENTE SESENTA SL', "
                                    "'B00000060')"),
                     {Cliente});
        bd().Execute(QStringLiteral("INSERT INTO [Representantes] ([Codigo], [Nombre]) VALUES (?, 'Agente Siete')"), {Agente});
    }
    // A header with one line of `base` at 21 %, the agent's 10 % of the base.
    void documento(const QString& tipo, qint32 numero, int moneda, double base, const QVariantMap& mas = {}) {
        QStringList campos{"[Numero]", "[Fecha]", "[Cliente]", "[Moneda]", "[Representante]", "[Comision]",
                           "[Aplicar Comision]", "[Razon Social]"};
        QVariantList valores{numero, Dia, Cliente, moneda, Agente, 10, QStringLiteral("Base Imponible"),
                             QStringLiteral("CLIENTE SESENTA SL")};
        for (auto i = mas.cbegin(); i != mas.cend(); ++i) {
            campos << QLatin1Char('[') + i.key() + QLatin1Char(']');
            valores << i.value();
        }
        const QStringList marcas(valores.size(), QStringLiteral("?"));
        bd().Execute(QStringLiteral("INSERT INTO [Cabecera %1] (%2) VALUES (%3)").arg(tipo, campos.join(','), marcas.join(',')),
                     valores);
        bd().Execute(QStringLiteral("INSERT INTO [Lineas %1] ([Numero], [Linea], [Articulo], [Descripcion], [Cantidad], "
                                    "[Precio], [Descuento], [IVA], [RE]) VALUES (?, 1, 'A', 'Servicio', 1, ?, 0, 21, 0)")
                         .arg(tipo),
                     {numero, base});
    }
    void recibo(qint32 numero, qint32 factura, bool rectificativa, double importe, const char* estado, int moneda) {
        bd().Execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero], [Cliente], [Factura], [Orden], [Fecha], "
                                    "[Vencimiento], [Importe], [Estado], [Moneda], [Rectificativa]) "
                                    "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
                     {numero, Cliente, factura, Dia, Dia, importe, QString::fromLatin1(estado), moneda, rectificativa});
    }
    // The four invoices of a case and their credits. The cancelled invoice's pending receipt went
    // with its cancellation but one a bank file carried (7); the whole credit settled both sides.
    void prepara(const Caso& c) {
        const QString facturas = documentos::FacturasVenta, rectificativas = documentos::RectificativasVenta;
        for (qint32 n : {Emitida, Anulada, AbonadaEntera, AbonadaEnParte})
            documento(facturas, n, c.moneda, c.base, {{"Anulada", n == Anulada ? QString::number(c.motivo) : "0"}});
        documento(rectificativas, AbonoEntero, c.moneda, c.base, {{"facOriginal", AbonadaEntera}, {"Anulada", "0"}});
        documento(rectificativas, AbonoParcial, c.moneda, c.parcial, {{"facOriginal", AbonadaEnParte}, {"Anulada", "0"}});
        documento(rectificativas, AbonoDeAnulada, c.moneda, c.base, {{"facOriginal", Anulada}, {"Anulada", "0"}});
        recibo(1, Emitida, false, c.recibo, "Pendiente", c.moneda);
        recibo(3, AbonadaEntera, false, c.recibo, "Pagado", c.moneda);
        recibo(4, AbonoEntero, true, -c.recibo, "Pagado", c.moneda);
        recibo(5, AbonadaEnParte, false, c.recibo, "Pendiente", c.moneda);
        recibo(6, AbonoParcial, true, -c.recibo_parcial, "Pendiente", c.moneda);
        recibo(7, Anulada, false, c.recibo, "Pendiente", c.moneda);
    }
    QString fila(const QStringList& titulos, const QStringList& valores, const QString& titulo) {
        const qsizetype i = titulos.indexOf(titulo);
        return i < 0 || i >= valores.size() ? QStringLiteral("(no row %1)").arg(titulo) : valores[i];
    }
    // The client's statistics read its balance and its three invoices that count.
    void lee_cliente(const Caso& c) {
        const QStringList titulos = filas_estadisticas_tercero(tercero_clientes(), false);
        const QStringList cliente = estadisticas_tercero(tercero_clientes(), Cliente, {std::nullopt}, {}, {QString()}, false, {})
                                        .front();
        EXPECT_EQ(fila(titulos, cliente, "Saldo Actual"), c.saldo);
        EXPECT_EQ(fila(titulos, cliente, "Nº Total Facturas"), "3");
        EXPECT_EQ(fila(titulos, cliente, "Importe Total Facturas"), c.facturado);
    }
    std::set<qint32> numeros_libro(const QString& tipo) {
        std::set<qint32> r;
        for (const informes::FilaFacturaIva& f : informes::libro_facturas_iva(bd(), Dia, Dia, {}))
            if (f.tipo == tipo) r.insert(f.numero);
        return r;
    }
    // A listing model of the sales invoices, as its window runs it: its rows' numbers and, by
    // number, the cell of `columna`.
    std::map<qint32, QString> modelo(qint32 numero_modelo, const QString& columna) {
        listados::DefinicionListado d;
        d.Tabla = QStringLiteral("Cabecera Facturas de Venta");
        d.tabla2 = documentos::FacturasVenta;
        d.modelo = numero_modelo;
        listados::prepara_listado(d, bd(), QDate(2026, 6, 15));
        const listados::ConsultaListado c = listados::construye_consulta(d, bd().definicion_tabla(d.Tabla));
        auto rs = AbrirRecordset(bd(), c.sql, 2, c.valores);
        EXPECT_TRUE(rs);
        listados::FuenteEmpresa motor;
        const listados::ResultadoListado r = listados::rellena_listado(d, c, *rs, motor);
        std::map<qint32, QString> celdas;
        int numero = -1, col = -1;
        for (std::size_t k = 0; k < c.columnas.size(); ++k) {
            if (c.columnas[k].nombre == QLatin1String("Numero")) numero = static_cast<int>(k);
            if (c.columnas[k].nombre == columna) col = static_cast<int>(k);
        }
        EXPECT_GE(numero, 0);
        EXPECT_GE(col, 0) << columna.toStdString();
        if (numero < 0 || col < 0) return celdas;
        // The sums' row names no invoice.
        for (const listados::FilaListado& f : r.filas)
            if (!f.celdas[numero].isEmpty()) celdas[a_largo(f.celdas[numero])] = f.celdas[col];
        return celdas;
    }
};

TEST_F(CuadreVigentes, CadaLectorLeeLoQueCuentaDeCadaFactura) {
    const ClaseDocumento& factura = ServicioDocumentos::clase(documentos::FacturasVenta);
    const ClaseDocumento& rectificativa = ServicioDocumentos::clase(documentos::RectificativasVenta);
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"Recibos de Clientes", "Lineas Facturas de Venta", "Cabecera Facturas de Venta",
                              "Lineas Facturas Rectificativas de Venta", "Cabecera Facturas Rectificativas de Venta"})
            bd().Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        prepara(c);
        const auto euros = [](qint32 n) { return formatea(cifras_vigentes(ServicioDocumentos::clase(documentos::FacturasVenta), n)
                                                              .total(true)
                                                              .redondeado(2),
                                                          formato::Euros); };

        // The routine: what counts, and for how much.
        EXPECT_TRUE(documento_vigente(bd(), factura, Emitida));
        EXPECT_FALSE(documento_vigente(bd(), factura, Anulada));
        EXPECT_FALSE(documento_vigente(bd(), rectificativa, AbonoDeAnulada)) << "a credit of what never existed";
        EXPECT_TRUE(documento_vigente(bd(), rectificativa, AbonoParcial));
        EXPECT_EQ(euros(Emitida), c.total);
        EXPECT_EQ(euros(Anulada), "0,00");
        EXPECT_EQ(euros(AbonadaEntera), "0,00");
        EXPECT_EQ(euros(AbonadaEnParte), c.queda);
        EXPECT_TRUE(cifras_vigentes(factura, AbonadaEntera).abonada_entera());
        EXPECT_TRUE(cifras_vigentes(factura, Anulada).sin_importe());
        EXPECT_FALSE(cifras_vigentes(factura, AbonadaEnParte).sin_importe());
        // In the invoice's own currency the part left is its total less the credit's.
        const CifrasVigentes parte = cifras_vigentes(factura, AbonadaEnParte);
        EXPECT_EQ(parte.total(), parte.total_propio() - cifras_vigentes(rectificativa, AbonoParcial).total_propio().abs());

        // The client's statistics and the same calculated fields of listings and formats.
        lee_cliente(c);
        EXPECT_EQ(campo_calculado("Clientes", Cliente, "Saldo Actual"), c.saldo);
        EXPECT_EQ(campo_calculado("Clientes", Cliente, "Nº Total Facturas"), "3");
        EXPECT_EQ(campo_calculado("Clientes", Cliente, "Importe Total Facturas"), c.facturado);
        // What is still owed of each invoice: nothing of the cancelled or wholly credited one.
        EXPECT_EQ(campo_calculado("Cabecera Facturas de Venta", Emitida, "Pendiente Cobro"), c.total);
        EXPECT_EQ(campo_calculado("Cabecera Facturas de Venta", AbonadaEntera, "Pendiente Cobro"), "0,00");
        EXPECT_EQ(campo_calculado("Cabecera Facturas de Venta", Anulada, "Pendiente Cobro"), "0,00");
        EXPECT_EQ(campo_calculado("Cabecera Facturas de Venta", AbonadaEnParte, "Pendiente Cobro"), c.queda);

        // The agent: commissions of what counts, and what its payments may still come to.
        const QStringList agente = estadisticas_representante(Agente, {}, {QString()}, false);
        const QStringList titulos_agente = filas_estadisticas_representante(false);
        EXPECT_EQ(fila(titulos_agente, agente, "Importe Comisiones Facturas"), c.comisiones);
        EXPECT_EQ(fila(titulos_agente, agente, "Nº Total Facturas"), "3");
        EXPECT_EQ(campo_calculado("Representantes", Agente, "Importe Comisiones Facturas"), c.comisiones);
        for (const auto& [numero, debe] : std::vector<std::pair<qint32, QString>>{
                 {Anulada, "0"}, {AbonadaEntera, "0"}, {AbonadaEnParte, QString::fromLatin1(c.comision_parcial)}}) {
            const std::optional<CobrosDocumento> pagos = cobros_documento(bd(), factura, numero, "Pagos a Representantes");
            ASSERT_TRUE(pagos);
            EXPECT_TRUE(pagos->comision);
            EXPECT_EQ(formatea(pagos->total.redondeado(2).a_doble(), std::nullopt, 0, false), debe) << numero;
        }

        // The company's statistics.
        QStringList empresa;
        calcula_estadisticas_empresa({}, false, false, empresa);
        const QStringList titulos_empresa = filas_estadisticas_empresa(false);
        EXPECT_EQ(fila(titulos_empresa, empresa, "Nº Total Facturas Venta"), "3");
        EXPECT_EQ(fila(titulos_empresa, empresa, "Importe Total Facturas Venta"), c.facturado);

        // The books: each document on its own row, the cancelled invoice and its credit on none.
        EXPECT_EQ(numeros_libro(factura.nombre), (std::set<qint32>{Emitida, AbonadaEntera, AbonadaEnParte}));
        EXPECT_EQ(numeros_libro(rectificativa.nombre), (std::set<qint32>{AbonoEntero, AbonoParcial}));
        const std::vector<informes::Fila347> f347 = informes::listado_347(bd(), "Cliente", "Venta", 2026, "", {});
        ASSERT_EQ(f347.size(), 1u);
        EXPECT_EQ(formatea(QVariant(f347[0].total), formato::Euros), c.contraprestacion);

        // The listing models: the book of issued invoices and the pending ones.
        std::map<qint32, QString> libro = modelo(8501, "Total");
        EXPECT_EQ(libro.count(Anulada), 0u);
        EXPECT_EQ(libro.size(), 3u);
        const std::map<qint32, QString> pendientes = modelo(8506, "Pendiente Cobro");
        EXPECT_EQ(pendientes, (std::map<qint32, QString>{{Emitida, c.total}, {AbonadaEnParte, c.queda}}));
        EXPECT_EQ(modelo(8509, "Total").count(Anulada), 0u);

        // The bank files: the receipt a bank carried of the cancelled invoice is owed by nobody.
        EXPECT_EQ(vencimientos_no_vigentes(bd(), "Recibos de Clientes", {1, 3, 4, 5, 6, 7}), (std::set<qint32>{7}));

        // The issued invoice paid, in its own currency: nothing is pending of it, and the client
        // owes what is left of the part-credited one.
        bd().Execute("UPDATE [Recibos de Clientes] SET [Estado] = 'Pagado' WHERE [Numero] = 1");
        EXPECT_EQ(campo_calculado("Cabecera Facturas de Venta", Emitida, "Pendiente Cobro"), "0,00");
        EXPECT_EQ(campo_calculado("Clientes", Cliente, "Saldo Actual"), c.queda);

        // Facturae: no e-invoice of a cancelled invoice.
        const ResultadoFacturae e = GenerarFacturae(Anulada);
        EXPECT_FALSE(e.generada);
        EXPECT_TRUE(e.motivo.contains("está anulada")) << e.motivo.toStdString();
    }
}

// In a company that issues into series, a draft is no invoice yet: beside the same four invoices
// and their credits, now issued, a draft invoice with its pending receipt and a draft credit of the
// issued one are read by no reader (the figures of the case above stand). A company that never
// issued reads its drafts as it always did.
TEST_F(CuadreVigentes, UnBorradorNoLoLeeNingunLectorEnUnaEmpresaQueEmite) {
    enum : qint32 { Borrador = 5, AbonoBorrador = 4 };
    const ClaseDocumento& factura = ServicioDocumentos::clase(documentos::FacturasVenta);
    const ClaseDocumento& rectificativa = ServicioDocumentos::clase(documentos::RectificativasVenta);
    for (const Caso& c : {Casos[0], Casos[3]}) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"Recibos de Clientes", "Lineas Facturas de Venta", "Cabecera Facturas de Venta",
                              "Lineas Facturas Rectificativas de Venta", "Cabecera Facturas Rectificativas de Venta"})
            bd().Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        prepara(c);
        documento(documentos::FacturasVenta, Borrador, c.moneda, c.base, {{"Anulada", "0"}});
        documento(documentos::RectificativasVenta, AbonoBorrador, c.moneda, c.parcial,
                  {{"facOriginal", Emitida}, {"Anulada", "0"}});
        recibo(8, Borrador, false, c.recibo, "Pendiente", c.moneda);
        recibo(9, AbonoBorrador, true, -c.recibo_parcial, "Pendiente", c.moneda);
        // Every document issued but the drafts.
        for (const QString& tipo : {documentos::FacturasVenta, documentos::RectificativasVenta}) {
            const bool facturas = tipo == documentos::FacturasVenta;
            bd().Execute(QStringLiteral("UPDATE [Cabecera %1] SET [SerieE] = 'F26', [NumeroE] = [Numero] + ? "
                                        "WHERE [Numero] <> ?")
                             .arg(tipo),
                         {facturas ? 0 : 10, facturas ? Borrador : AbonoBorrador});
        }

        EXPECT_FALSE(documento_vigente(bd(), factura, Borrador));
        EXPECT_FALSE(documento_vigente(bd(), rectificativa, AbonoBorrador));
        EXPECT_TRUE(cifras_vigentes(factura, Emitida).abonos.empty()) << "the draft credit gives nothing back";
        lee_cliente(c);
        EXPECT_EQ(campo_calculado("Cabecera Facturas de Venta", Emitida, "Pendiente Cobro"), c.total);
        EXPECT_EQ(campo_calculado("Cabecera Facturas de Venta", Borrador, "Pendiente Cobro"), "0,00");
        const QStringList agente = estadisticas_representante(Agente, {}, {QString()}, false);
        EXPECT_EQ(fila(filas_estadisticas_representante(false), agente, "Importe Comisiones Facturas"), c.comisiones);
        QStringList empresa;
        calcula_estadisticas_empresa({}, false, false, empresa);
        EXPECT_EQ(fila(filas_estadisticas_empresa(false), empresa, "Importe Total Facturas Venta"), c.facturado);
        EXPECT_EQ(numeros_libro(factura.nombre), (std::set<qint32>{Emitida, AbonadaEntera, AbonadaEnParte}));
        EXPECT_EQ(numeros_libro(rectificativa.nombre), (std::set<qint32>{AbonoEntero, AbonoParcial}));
        const std::vector<informes::Fila347> f347 = informes::listado_347(bd(), "Cliente", "Venta", 2026, "", {});
        ASSERT_EQ(f347.size(), 1u);
        EXPECT_EQ(formatea(QVariant(f347[0].total), formato::Euros), c.contraprestacion);
        EXPECT_EQ(modelo(8501, "Total").count(Borrador), 0u);
        EXPECT_EQ(modelo(8509, "Total").count(Borrador), 0u);
        EXPECT_EQ(modelo(8506, "Pendiente Cobro"), (std::map<qint32, QString>{{Emitida, c.total}, {AbonadaEnParte, c.queda}}));
        EXPECT_EQ(vencimientos_no_vigentes(bd(), "Recibos de Clientes", {1, 5, 6, 7, 8, 9}), (std::set<qint32>{7, 8, 9}));
        const ResultadoFacturae e = GenerarFacturae(Borrador);
        EXPECT_FALSE(e.generada);
        EXPECT_TRUE(e.motivo.contains("no está emitida")) << e.motivo.toStdString();

        // Nothing issued: the drafts count as they are stored.
        for (const QString& tipo : {documentos::FacturasVenta, documentos::RectificativasVenta})
            bd().Execute(QStringLiteral("UPDATE [Cabecera %1] SET [SerieE] = NULL, [NumeroE] = NULL").arg(tipo));
        EXPECT_TRUE(documento_vigente(bd(), factura, Borrador));
        EXPECT_TRUE(documento_vigente(bd(), rectificativa, AbonoBorrador));
        EXPECT_EQ(numeros_libro(factura.nombre), (std::set<qint32>{Emitida, AbonadaEntera, AbonadaEnParte, Borrador}));
        EXPECT_EQ(modelo(8501, "Total").count(Borrador), 1u);
        EXPECT_EQ(vencimientos_no_vigentes(bd(), "Recibos de Clientes", {1, 5, 6, 7, 8, 9}), (std::set<qint32>{7}));
    }
}

// A listing asks for what counts at every field of every row, and a company file reads it through
// the index of issued numbers, whether it issues into series or not: no condition of a header or
// of a dues table reads a whole table (the series alone, against that index, which leaves out
// the rows without a series and a number, read every header at every statement).
TEST_F(CuadreVigentes, LoQueCuentaSeLeePorIndices) {
    SqliteDirecta sql(ruta(QStringLiteral("01.MDB")));
    const auto plan = [&](const QString& consulta) {
        QStringList pasos;
        for (const QVariantList& f : sql.filas(QStringLiteral("EXPLAIN QUERY PLAN ") + consulta)) pasos << f.value(3).toString();
        return pasos;
    };
    std::set<QString> vencimientos;
    int leidas = 0;
    for (const ClaseDocumento& c : catalogo_documentos()) {
        if (!bd().existe_tabla(c.tabla_cabecera())) continue;
        if (!c.tabla_vencimientos.isEmpty() && bd().existe_tabla(c.tabla_vencimientos)) vencimientos.insert(c.tabla_vencimientos);
        const QString condicion = condicion_vigente(bd(), c.tabla_cabecera(), QStringLiteral("C"));
        if (condicion.isEmpty()) continue;
        ++leidas;
        const QStringList pasos =
            plan(QStringLiteral("SELECT 1 FROM [%1] AS C WHERE C.[Numero] = 1%2").arg(c.tabla_cabecera(), condicion));
        EXPECT_FALSE(pasos.join(' ').contains(QStringLiteral("SCAN"))) << c.nombre.toStdString() << ": "
                                                                        << pasos.join(" | ").toStdString();
    }
    for (const QString& t : vencimientos) {
        const QString condicion = condicion_vencimiento_vigente(bd(), t, QStringLiteral("M"));
        if (condicion.isEmpty()) continue;
        ++leidas;
        const QStringList pasos = plan(
            QStringLiteral("SELECT 1 FROM [%1] AS M WHERE M.[%2] = 1%3").arg(t, bd().definicion_tabla(t).campo_clave(), condicion));
        EXPECT_FALSE(pasos.join(' ').contains(QStringLiteral("SCAN"))) << t.toStdString() << ": "
                                                                        << pasos.join(" | ").toStdString();
    }
    EXPECT_GE(leidas, 4);
}

}  // namespace
}  // namespace tarnex::pruebas

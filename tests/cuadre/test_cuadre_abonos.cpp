// The credits' arithmetic as the firm meets it, documents made through the document service as
// their windows save them, in euros and in the second currency: a rectifying invoice that raises
// an invoice is owed, never settled; several corrections by substitution each state the invoice's
// new amounts; two halves of each invoice of a corpus credit it whole whatever their rounding; a
// receipt cut by hand after a part credit is that credit's settlement, or refused; a negative
// invoice credited whole is owed by nobody. What a client owes reads the same in the dues, the
// invoice's pending field, listing 8506 and the client's statistics.

#include "Corpus.h"
#include "EmpresaCuadre.h"

#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "app/RegistroPrograma.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/empresa/FigurasEmpresa.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/modelo/Documento.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/SaldoFacturas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/RepartoVencimientos.h"
#include "documents/totales/TotalesNombrados.h"
#include "masters/common/FigurasTercero.h"
#include "reports/listados/ConsultaListado.h"
#include "reports/listados/DefinicionListado.h"
#include "reports/listados/RellenaListado.h"
#include "reports/registers/LibroFacturasIva.h"
#include "reports/special/Listado347.h"
#include "treasury/remesas/RecibosRemesados.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace tarnex::pruebas {
namespace {

using Estado = ResultadoDocumento::Estado;

constexpr qint32 Tercero = 1;  // the corpus company's first client, and a supplier of the same code
const QDate Dia(2026, 6, 1);

// Both currencies: 166.386 units of the second are one euro, so a base of 1.000,00 € is 166.386.
// Its dues keep the decimals of the documents' totals.
struct Moneda {
    const char* nombre;
    int moneda;     // as `Moneda` stores it
    double unidad;  // a euro in it
    int decimales;  // of its dues
};
const Moneda Monedas[] = {{"euros", 2, 1, 2}, {"second currency", 1, 166.386, 2}};

class CuadreAbonos : public cuadre::EmpresaCuadre {
protected:
    void SetUp() override {
        cuadre::EmpresaCuadre::SetUp();
        if (HasFatalFailure()) return;
        EstadoPrograma& e = estado();
        e.EstadoInicialRecibos = QStringLiteral("Pendiente");
        e.CajaRecibos = 1;
        cuadre::prepara_empresa(bd());
        bd().Execute(QStringLiteral("INSERT INTO [Proveedores] ([Codigo], [Razon Social], [NIF]) "
                                    "VALUES (?, 'PROVEEDOR UNO SL', "
                                    "'B00000018')"),
                     {Tercero});
    }
    static const ClaseDocumento& clase(const QString& nombre) {
        return ServicioDocumentos::clase(nombre);
    }

    // A document for the client (or supplier) paid in one due, its lines of (quantity, price) at
    // 21 %; a rectifying invoice names `rectificada` and corrects by differences ("I") or by
    // substitution ("S").
    static Documento documento(const QString& tipo, int moneda,
                               std::vector<std::pair<double, double>> lineas,
                               qint32 rectificada = 0, const char* como = "I") {
        Documento d(ServicioDocumentos::clase(tipo));
        d.numero = Documento::compone(26, 0);
        d.fecha = Dia;
        d.tercero = Tercero;
        d.forma_pago = 1;
        d.moneda = moneda;
        d.razon_social = QStringLiteral("TERCERO UNO SL");
        d.rectificada = rectificada;
        d.tipo_rectificacion = QString::fromLatin1(como);
        for (const auto& [cantidad, precio] : lineas) {
            LineaDocumento l;
            l.articulo = QStringLiteral("A");
            l.descripcion = QStringLiteral("Servicio");
            l.cantidad = cantidad;
            l.precio = precio;
            l.iva = 21;
            d.lineas.push_back(l);
        }
        return d;
    }
    ResultadoDocumento guarda(Documento& d) { return ServicioDocumentos::guarda(bd(), d, true); }
    // The document's dues (its rectifying mark) in that state, in units of their last decimal.
    qint64 dues(const ClaseDocumento& c, qint32 documento, const QString& estado, int decimales) {
        const double v =
            bd().valor_consulta(
                    QStringLiteral(
                        "SELECT COALESCE(SUM([Importe]), 0) FROM %1 WHERE [Factura] = ? AND "
                        "COALESCE([Rectificativa], 0) = ? AND COALESCE([Estado], '') = ?")
                        .arg(cita_identificador(c.tabla_vencimientos)),
                    {documento, c.rectificativa, estado})
                .toDouble();
        return std::llround(v * std::pow(10.0, decimales));
    }
    // What the invoice still owes as the writers count it, in units of its dues' last decimal.
    qint64 queda(const ClaseDocumento& factura, qint32 numero, int decimales) {
        return cuenta_factura(bd(), factura, numero).queda().unidades(decimales);
    }
    // What the invoice's pending dues and its corrections' say the client owes of it (or the firm
    // owes the supplier), in units of their last decimal: it must be what the invoice comes to.
    qint64 debe_segun_dues(const ClaseDocumento& factura, qint32 numero, int decimales) {
        const ClaseDocumento& r = clase(factura.es_compra() ? documentos::RectificativasCompra
                                                            : documentos::RectificativasVenta);
        // A supplier's credit note's payments are stored with its own sign: what it gives back.
        const qint64 signo = factura.es_compra() ? -1 : 1;
        qint64 s = dues(factura, numero, "Pendiente", decimales);
        auto rs =
            bd().OpenRecordset(QStringLiteral("SELECT [Numero] FROM %1 WHERE [facOriginal] = ?")
                                   .arg(cita_identificador(r.tabla_cabecera())),
                               TipoRecordset::Dinamico, {numero});
        for (; !rs->Eof(); rs->MoveNext())
            s += signo * dues(r, rs->valor(0).toInt(), "Pendiente", decimales);
        return s;
    }
    static qint64 total_de(const ClaseDocumento& c, qint32 numero, int decimales) {
        return total_documento_mostrado(calcula_totales_documento(numero, c.nombre))
            .unidades(decimales);
    }
    std::string pendiente(const ClaseDocumento& factura, qint32 numero) {
        return campo_calculado(factura.tabla_cabecera(), numero,
                               factura.es_compra() ? QStringLiteral("Pendiente Pago")
                                                   : QStringLiteral("Pendiente Cobro"))
            .toStdString();
    }
    std::string saldo_cliente(qint32 cliente = Tercero) {
        const QStringList titulos = filas_estadisticas_tercero(tercero_clientes(), false);
        const QStringList fila = estadisticas_tercero(tercero_clientes(), cliente, {std::nullopt},
                                                      {}, {QString()}, false, {})
                                     .front();
        const qsizetype i = titulos.indexOf(QStringLiteral("Saldo Actual"));
        return i < 0 || i >= fila.size() ? "(no row)" : fila[i].toStdString();
    }
    // A listing of the sales documents of kind `tipo` as its window runs it: each row's document
    // and its cells of `columnas`.
    std::map<qint32, QStringList> listado(int modelo, const QString& tipo, const QStringList& columnas) {
        listados::DefinicionListado d;
        d.Tabla = QStringLiteral("Cabecera ") + tipo;
        d.tabla2 = tipo;
        d.modelo = modelo;
        listados::prepara_listado(d, bd(), QDate(2026, 6, 15));
        const listados::ConsultaListado c =
            listados::construye_consulta(d, bd().definicion_tabla(d.Tabla));
        auto rs = AbrirRecordset(bd(), c.sql, 2, c.valores);
        EXPECT_TRUE(rs);
        listados::FuenteEmpresa motor;
        const listados::ResultadoListado r = listados::rellena_listado(d, c, *rs, motor);
        int numero = -1;
        std::vector<int> cols;
        for (std::size_t k = 0; k < c.columnas.size(); ++k)
            if (c.columnas[k].nombre == QLatin1String("Numero")) numero = static_cast<int>(k);
        for (const QString& n : columnas)
            for (std::size_t k = 0; k < c.columnas.size(); ++k)
                if (c.columnas[k].nombre == n) cols.push_back(static_cast<int>(k));
        std::map<qint32, QStringList> filas;
        if (numero < 0 || cols.size() != static_cast<std::size_t>(columnas.size())) {
            ADD_FAILURE() << "listing " << modelo << " lacks a column";
            return filas;
        }
        for (const listados::FilaListado& f : r.filas)
            if (!f.celdas[numero].isEmpty())
                for (const int k : cols) filas[a_largo(f.celdas[numero])] << f.celdas[k];
        return filas;
    }
    // Listing 8506 of the pending sales invoices: each row's invoice and what it shows pending.
    std::map<qint32, std::string> pendientes_8506() {
        std::map<qint32, std::string> celdas;
        for (const auto& [n, f] : listado(8506, documentos::FacturasVenta, {QStringLiteral("Pendiente Cobro")}))
            celdas[n] = f.front().toStdString();
        return celdas;
    }
    // Every reader of what the client owes of the one invoice `numero` it owes, in euros: the
    // invoice's pending field, listing 8506 (no row when nothing is owed) and the client's balance.
    void comprueba_lectores(qint32 numero, const std::string& debe) {
        const ClaseDocumento& fv = clase(documentos::FacturasVenta);
        EXPECT_EQ(pendiente(fv, numero), debe) << "the invoice's pending field";
        const std::map<qint32, std::string> listado = pendientes_8506();
        const std::map<qint32, std::string> debido =
            debe == "0,00" ? std::map<qint32, std::string>{}
                           : std::map<qint32, std::string>{{numero, debe}};
        EXPECT_EQ(listado, debido) << "listing 8506";
        EXPECT_EQ(saldo_cliente(), debe) << "the client's balance";
    }
    // Each currency and side in turn, on a company without documents: the invoice's kind and its
    // credits'.
    void en_cada_caso(const std::function<void(const Moneda&, const ClaseDocumento&,
                                               const ClaseDocumento&)>& caso) {
        for (const Moneda& m : Monedas)
            for (const bool compra : {false, true}) {
                SCOPED_TRACE(std::string(m.nombre) + (compra ? ", compra" : ", venta"));
                borra_documentos();
                caso(m, clase(compra ? documentos::FacturasCompra : documentos::FacturasVenta),
                     clase(compra ? documentos::RectificativasCompra
                                  : documentos::RectificativasVenta));
            }
    }
    void borra_documentos() {
        for (const char* t :
             {"Recibos de Clientes", "Pagos a Proveedores", "Vencimientos Saldados",
              "Lineas Facturas de Venta", "Cabecera Facturas de Venta",
              "Lineas Facturas Rectificativas de Venta",
              "Cabecera Facturas Rectificativas de Venta", "Lineas Facturas de Compra",
              "Cabecera Facturas de Compra", "Lineas Facturas Rectificativas de Compra",
              "Cabecera Facturas Rectificativas de Compra"})
            bd().Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
    }
};

// A raise is owed: by exactly the invoice's amount, by more, and after a whole credit; none is
// refused, none settles the invoice, the invoice raised is still credited whole by its conversion,
// and the client owes the invoice and its raises.
TEST_F(CuadreAbonos, ARaiseIsOwedNeverSettled) {
    const ClaseDocumento& fv = clase(documentos::FacturasVenta);
    const ClaseDocumento& frv = clase(documentos::RectificativasVenta);
    for (const Moneda& m : Monedas) {
        SCOPED_TRACE(m.nombre);
        borra_documentos();
        const double base = 1000 * m.unidad;  // 1.210,00 € with its VAT
        Documento f = documento(documentos::FacturasVenta, m.moneda, {{1, base}});
        ASSERT_TRUE(guarda(f).ok());
        const qint64 total = dues(fv, f.numero, "Pendiente", m.decimales);

        // Raised by exactly its amount: stored negative, its receipt positive, owed.
        Documento subida =
            documento(documentos::RectificativasVenta, m.moneda, {{-1, base}}, f.numero);
        const ResultadoDocumento r = guarda(subida);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
        EXPECT_EQ(dues(fv, f.numero, "Pendiente", m.decimales), total)
            << "the invoice's receipt stays owed";
        EXPECT_EQ(dues(frv, subida.numero, "Pendiente", m.decimales), total) << "and the raise's";
        EXPECT_EQ(dues(fv, f.numero, "Pagado", m.decimales) +
                      dues(frv, subida.numero, "Pagado", m.decimales),
                  0);
        EXPECT_EQ(queda(fv, f.numero, m.decimales), 2 * total);
        comprueba_lectores(f.numero, "2.420,00");

        // A larger raise yet: owed too.
        Documento otra =
            documento(documentos::RectificativasVenta, m.moneda, {{-1, base / 2}}, f.numero);
        ASSERT_TRUE(guarda(otra).ok());
        EXPECT_EQ(queda(fv, f.numero, m.decimales),
                  2 * total + dues(frv, otra.numero, "Pendiente", m.decimales));
        EXPECT_EQ(queda(fv, f.numero, m.decimales), debe_segun_dues(fv, f.numero, m.decimales));
        comprueba_lectores(f.numero, "3.025,00");

        // Raised, the invoice is still credited whole by its conversion: the raise is what is owed.
        const ResultadoDocumento entera = ServicioDocumentos::convierte(bd(), fv, f.numero, frv);
        ASSERT_TRUE(entera.ok()) << entera.texto.toStdString();
        EXPECT_EQ(queda(fv, f.numero, m.decimales),
                  total + dues(frv, otra.numero, "Pendiente", m.decimales));
        EXPECT_EQ(queda(fv, f.numero, m.decimales), debe_segun_dues(fv, f.numero, m.decimales));
        comprueba_lectores(f.numero, "1.815,00");

        // After a whole credit, a raise is what the client owes of it.
        borra_documentos();
        Documento g = documento(documentos::FacturasVenta, m.moneda, {{1, base}});
        ASSERT_TRUE(guarda(g).ok());
        const ResultadoDocumento abono = ServicioDocumentos::convierte(bd(), fv, g.numero, frv);
        ASSERT_TRUE(abono.ok()) << abono.texto.toStdString();
        comprueba_lectores(g.numero, "0,00");
        Documento despues =
            documento(documentos::RectificativasVenta, m.moneda, {{-1, base / 10}}, g.numero);
        const ResultadoDocumento d = guarda(despues);
        ASSERT_TRUE(d.ok()) << d.texto.toStdString();
        EXPECT_EQ(queda(fv, g.numero, m.decimales),
                  dues(frv, despues.numero, "Pendiente", m.decimales));
        EXPECT_EQ(queda(fv, g.numero, m.decimales), debe_segun_dues(fv, g.numero, m.decimales));
        comprueba_lectores(g.numero, "121,00");
    }
}

// Eight corrections of one invoice by substitution, each stating it at one unit less: each
// replaces what the one before stated, so none is refused, each gives back the unit it takes
// off, and the invoice comes to what the last one states; a credit by differences after them
// takes its own amount off that.
TEST_F(CuadreAbonos, EachSubstitutionStatesTheInvoicesNewAmounts) {
    const ClaseDocumento& fv = clase(documentos::FacturasVenta);
    const ClaseDocumento& frv = clase(documentos::RectificativasVenta);
    for (const Moneda& m : Monedas) {
        SCOPED_TRACE(m.nombre);
        borra_documentos();
        const double precio = 100 * m.unidad;  // 121,00 € a unit with its VAT
        Documento f = documento(documentos::FacturasVenta, m.moneda, {{10, precio}});
        ASSERT_TRUE(guarda(f).ok());
        const qint64 total = dues(fv, f.numero, "Pendiente", m.decimales);
        std::vector<qint32> sustituciones;
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(k);
            // The invoice at 10 - k units: it takes k units off the invoice as it was issued.
            Documento s = documento(documentos::RectificativasVenta, m.moneda,
                                    {{static_cast<double>(k), precio}}, f.numero, "S");
            const ResultadoDocumento r = guarda(s);
            ASSERT_TRUE(r.ok()) << r.texto.toStdString();
            sustituciones.push_back(s.numero);
            EXPECT_EQ(queda(fv, f.numero, m.decimales),
                      total - total_de(frv, s.numero, m.decimales))
                << "the invoice less it";
            EXPECT_EQ(queda(fv, f.numero, m.decimales), debe_segun_dues(fv, f.numero, m.decimales));
        }
        if (m.moneda == 2) {
            for (const qint32 s : sustituciones)
                EXPECT_EQ(dues(frv, s, "Pendiente", m.decimales), -12100)
                    << "each gives back the unit it takes off";
        }
        comprueba_lectores(f.numero, "242,00");

        Documento d = documento(documentos::RectificativasVenta, m.moneda, {{1, precio}}, f.numero);
        ASSERT_TRUE(guarda(d).ok());
        EXPECT_EQ(queda(fv, f.numero, m.decimales), debe_segun_dues(fv, f.numero, m.decimales));
        comprueba_lectores(f.numero, "121,00");
        // Past what is left: refused.
        Documento mas =
            documento(documentos::RectificativasVenta, m.moneda, {{2, precio}}, f.numero);
        const ResultadoDocumento r = guarda(mas);
        EXPECT_EQ(r.estado, Estado::Rechazado);
        EXPECT_TRUE(r.texto.contains("se abonaría más de lo que se facturó"))
            << r.texto.toStdString();
    }
}

// A negative invoice (a return) credited whole, sales and purchases: nothing is pending of it in
// any reader, nor in the company's balance.
TEST_F(CuadreAbonos, ANegativeInvoiceCreditedWholeIsOwedByNobody) {
    en_cada_caso([&](const Moneda& m, const ClaseDocumento& fv, const ClaseDocumento& frv) {
        const bool compra = fv.es_compra();
        Documento f = documento(fv.nombre, m.moneda, {{-1, 1000 * m.unidad}});
        ASSERT_TRUE(guarda(f).ok());
        ASSERT_LT(dues(fv, f.numero, "Pendiente", m.decimales), 0);
        const ResultadoDocumento r = ServicioDocumentos::convierte(bd(), fv, f.numero, frv);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
        EXPECT_EQ(dues(fv, f.numero, "Pendiente", m.decimales), 0);
        EXPECT_EQ(dues(frv, r.numero, "Pendiente", m.decimales), 0)
            << "nothing was paid, nothing is owed back";
        EXPECT_EQ(queda(fv, f.numero, m.decimales), 0);
        if (compra)
            EXPECT_EQ(pendiente(fv, f.numero), "0,00");
        else
            comprueba_lectores(f.numero, "0,00");
        QStringList empresa;
        calcula_estadisticas_empresa({}, false, false, empresa);
        EXPECT_EQ(
            empresa.value(filas_estadisticas_empresa(false).indexOf(QStringLiteral("Saldo Actual")))
                .toStdString(),
            "0,00");
    });
}

// A part credit and the invoice's receipt cut by hand by as much, as the receipts window writes
// it, sales and purchases: the cut is the credit's settlement (its due «Pagado»), and what the
// client owes reads the same everywhere. A cut past what the credit still gives back, or after the
// credit was refunded, is refused with nothing written; the cut undone owes the credit again.
TEST_F(CuadreAbonos, AReceiptCutByHandAfterAPartCreditIsItsSettlement) {
    en_cada_caso([&](const Moneda& m, const ClaseDocumento& fv, const ClaseDocumento& frv) {
        const bool compra = fv.es_compra();
        const QString tabla = fv.tabla_vencimientos;
        const QString clave = campo_clave_tabla(tabla);
        Documento f = documento(fv.nombre, m.moneda, {{1, 1000 * m.unidad}});
        ASSERT_TRUE(guarda(f).ok());
        Documento parte = documento(frv.nombre, m.moneda, {{1, 500 * m.unidad}}, f.numero);
        ASSERT_TRUE(guarda(parte).ok());
        const qint64 total = dues(fv, f.numero, "Pendiente", m.decimales);
        const qint64 queda_antes = queda(fv, f.numero, m.decimales);
        ASSERT_EQ(debe_segun_dues(fv, f.numero, m.decimales), queda_antes);
        const qint32 recibo =
            bd().valor_consulta(QStringLiteral("SELECT %1 FROM %2 WHERE [Factura] = ? AND "
                                               "COALESCE([Rectificativa], 0) = 0")
                                    .arg(cita_identificador(clave), cita_identificador(tabla)),
                                {f.numero})
                .toInt();
        // The receipt as the window shows it, saved with `importe` (in units of its decimals).
        const auto corta = [&](qint64 importe) {
            QVariantMap fila;
            {
                auto rs = bd().OpenRecordset(
                    QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                        .arg(cita_identificador(tabla), cita_identificador(clave)),
                    TipoRecordset::Dinamico, {recibo});
                for (int i = 0; i < rs->Campos(); ++i)
                    fila.insert(rs->Campo(i).Nombre, rs->valor(i));
            }
            const VencimientoMostrado mostrado{fila.value("Estado").toString(),
                                               fila.value("Importe")};
            fila["Importe"] = static_cast<double>(importe) / std::pow(10.0, m.decimales);
            guarda_vencimiento(bd(), tabla, fila, false, mostrado);
        };
        const auto rechazo = [&](qint64 importe) -> QString {
            try {
                corta(importe);
            } catch (const CobrosBajoAbonos& r) {
                return r.texto();
            }
            return {};
        };

        corta(queda_antes);
        EXPECT_EQ(dues(fv, f.numero, "Pendiente", m.decimales), queda_antes);
        EXPECT_EQ(dues(frv, parte.numero, "Pendiente", m.decimales), 0)
            << "the cut gave the credit back";
        EXPECT_EQ(queda(fv, f.numero, m.decimales), queda_antes);
        EXPECT_EQ(debe_segun_dues(fv, f.numero, m.decimales), queda_antes);
        if (compra)
            EXPECT_EQ(pendiente(fv, f.numero), "605,00");
        else
            comprueba_lectores(f.numero, "605,00");

        // Further: it would give the same money back twice.
        const QString no = rechazo(queda_antes / 2);
        EXPECT_TRUE(no.contains(QStringLiteral("se devolvería dos veces lo mismo")))
            << no.toStdString();
        EXPECT_EQ(dues(fv, f.numero, "Pendiente", m.decimales), queda_antes) << "nothing written";
        EXPECT_EQ(debe_segun_dues(fv, f.numero, m.decimales), queda_antes);

        // Back to the whole: the credit gives its part back again.
        corta(total);
        EXPECT_EQ(dues(fv, f.numero, "Pendiente", m.decimales), total);
        EXPECT_EQ(debe_segun_dues(fv, f.numero, m.decimales), queda_antes);
        EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Vencimientos Saldados]").toInt(), 0);

        // The credit refunded, then the receipt cut: refused.
        bd().Execute(
            QStringLiteral(
                "UPDATE %1 SET [Estado] = 'Pagado' WHERE [Factura] = ? AND [Rectificativa] <> 0")
                .arg(cita_identificador(tabla)),
            {parte.numero});
        EXPECT_FALSE(rechazo(queda_antes).isEmpty());
        EXPECT_EQ(dues(fv, f.numero, "Pendiente", m.decimales), total);
    });
}

// Where the company issues into series, a credit saved is a draft: it settles nothing and takes
// nothing off what is left of its invoice, so the client is owed the invoice whole by every
// reader, until its issue settles it in the issue's own transaction (a failure there takes the
// settlement back with the number). A company that never issued, and the suppliers' credit notes,
// which are never issued, settle on the save as they always did.
TEST_F(CuadreAbonos, ADraftCreditSettlesNothingUntilIssued) {
    en_cada_caso([&](const Moneda& m, const ClaseDocumento& fv, const ClaseDocumento& frv) {
        for (const bool emite : {false, true}) {
            SCOPED_TRACE(emite ? "a company that issues" : "a company that never issued");
            borra_documentos();
            Documento f = documento(fv.nombre, m.moneda, {{2, 100 * m.unidad}});
            ASSERT_TRUE(guarda(f).ok());
            const qint64 total = dues(fv, f.numero, "Pendiente", m.decimales);
            if (emite && fv.serie_emitida) {
                const ResultadoDocumento r = ServicioDocumentos::emite(bd(), fv, f.numero, QStringLiteral("F26"));
                ASSERT_TRUE(r.ok()) << r.texto.toStdString();
            }
            Documento a = documento(frv.nombre, m.moneda, {{2, 100 * m.unidad}}, f.numero);
            ASSERT_TRUE(guarda(a).ok());
            const bool borrador = emite && frv.serie_emitida;
            const auto saldada = [&](bool si) {
                EXPECT_EQ(dues(fv, f.numero, "Pendiente", m.decimales), si ? 0 : total);
                EXPECT_EQ(dues(frv, a.numero, "Pendiente", m.decimales), si ? 0 : (fv.es_compra() ? total : -total));
                EXPECT_EQ(queda(fv, f.numero, m.decimales), si ? 0 : total);
                EXPECT_EQ(cuenta_factura(bd(), fv, f.numero).abonada_entera(), si);
                if (fv.es_compra()) EXPECT_EQ(pendiente(fv, f.numero), si ? "0,00" : "242,00");
                else comprueba_lectores(f.numero, si ? "0,00" : "242,00");
            };
            saldada(!borrador);
            if (!borrador) continue;

            ServicioDocumentos::fija_pausa_prueba([](const QString& punto) {
                if (punto == QLatin1String("emite")) throw ErrorTarnex(errores::ErrorBaseDatos, QStringLiteral("Disco lleno"));
            });
            EXPECT_THROW((void)ServicioDocumentos::emite(bd(), frv, a.numero), ErrorTarnex);
            ServicioDocumentos::fija_pausa_prueba({});
            EXPECT_FALSE(TieneSerieEmitida(a.numero, frv.nombre));
            saldada(false);

            const ResultadoDocumento r = ServicioDocumentos::emite(bd(), frv, a.numero);
            ASSERT_TRUE(r.ok()) << r.texto.toStdString();
            saldada(true);
            EXPECT_EQ(dues(fv, f.numero, "Pagado", m.decimales), total);
        }
    });
}

// Two halves of each invoice of a seeded corpus (every line's quantity split in two, the second
// half carrying its carriage and expenses), saved and issued as credits: the second half is never
// refused, and each invoice is credited whole, its dues and its halves' settled, though for some
// the halves' rounding leaves them a cent or two past or short of the invoice.
TEST_F(CuadreAbonos, TwoHalvesOfEachInvoiceOfACorpusCreditItWhole) {
    const ClaseDocumento& fv = clase(documentos::FacturasVenta);
    const ClaseDocumento& frv = clase(documentos::RectificativasVenta);
    for (const int moneda : {0, 1}) {
        SCOPED_TRACE(moneda);
        borra_documentos();
        std::vector<cuadre::DocumentoCorpus> corpus;
        for (cuadre::DocumentoCorpus& d : cuadre::genera_corpus(163, 90))
            if (!d.rectificativa() && d.albaranes.empty()) {
                d.moneda = moneda;
                corpus.push_back(std::move(d));
            }
        ASSERT_EQ(cuadre::guarda_corpus(bd(), corpus), "");
        const int decimales = decimales_formato(formato_vencimiento(moneda_o_principal(moneda)));
        int redondeadas = 0;
        for (const cuadre::DocumentoCorpus& c : corpus) {
            SCOPED_TRACE(c.numero);
            std::optional<Documento> mitades[2] = {ServicioDocumentos::carga(bd(), fv, c.numero),
                                                   ServicioDocumentos::carga(bd(), fv, c.numero)};
            qint64 devuelto = 0;
            for (int k = 0; k < 2; ++k) {
                ASSERT_TRUE(mitades[k]);
                Documento& d = *mitades[k];
                d.clase = &frv;
                d.numero = Documento::compone(26, 0);
                d.rectificada = c.numero;
                d.serie_emitida.clear();
                d.numero_emitido = 0;
                d.vencimientos.clear();
                d.planificar_vencimientos = true;
                if (k == 0) d.portes = d.gastos = 0;
                for (LineaDocumento& l : d.lineas) {
                    const double mitad = std::trunc(l.cantidad * 50.0) / 100.0;
                    l.cantidad = k == 0 ? mitad : l.cantidad - mitad;
                }
                std::erase_if(d.lineas, [](const LineaDocumento& l) { return l.cantidad == 0; });
                const ResultadoDocumento g = guarda(d);
                ASSERT_TRUE(g.ok()) << "half " << k << ": " << g.texto.toStdString();
                const ResultadoDocumento e =
                    ServicioDocumentos::emite(bd(), frv, d.numero, QStringLiteral("R26"));
                ASSERT_TRUE(e.ok()) << "half " << k << ": " << e.texto.toStdString();
                devuelto += total_de(frv, d.numero, decimales);
            }
            if (devuelto != total_de(fv, c.numero, decimales)) ++redondeadas;
            const CuentaFactura k = cuenta_factura(bd(), fv, c.numero);
            EXPECT_TRUE(k.abonada_entera());
            EXPECT_EQ(dues(fv, c.numero, "Pendiente", decimales), 0);
            for (const std::optional<Documento>& d : mitades)
                EXPECT_EQ(dues(frv, d->numero, "Pendiente", decimales), 0);
            EXPECT_EQ(pendiente(fv, c.numero), "0,00");
        }
        EXPECT_GT(redondeadas, 0) << "no invoice of the corpus has halves that round";
    }
}

// Invoices of a seeded corpus kept in the second currency, some credited in part as the corpus
// credits them and a few corrected by two substitutions, at rates to the euro that round: what a
// client owes of an invoice is, in the invoice's pending field and in listing 8506, the euros the
// bank files ask for its dues and its corrections' still pending (each document's euros shared
// among its dues), paid in part or not at all; once every due is paid it reads 0,00 there, in the
// client's balance and statistics, and the company's treasury holds the invoices' euros. Each
// document's dues come to what it counts for in both currencies: its total, or what a
// substitution changes of the substitution before it.
TEST_F(CuadreAbonos, WhatIsOwedInTheSecondCurrencyIsTheEurosOfItsDues) {
    const ClaseDocumento& fv = clase(documentos::FacturasVenta);
    const ClaseDocumento& frv = clase(documentos::RectificativasVenta);
    const QString recibos = fv.tabla_vencimientos;
    const QString clave = campo_clave_tabla(recibos);
    const int decimales = decimales_formato(formato_vencimiento(1));
    const auto centimos = [](const QString& t) { return a_importe(a_doble(t), 2).unidades(2); };
    struct Tasa {
        double unidades;  // of the second currency in a euro
        unsigned semilla;
    };
    const Tasa Tasas[] = {{166.386, 1631}, {40.3399, 1632}, {6.55957, 1633}, {1.95583, 1634}, {0.787564, 1635}};
    for (const Tasa& tasa : Tasas) {
        SCOPED_TRACE(tasa.unidades);
        borra_documentos();
        estado().RelacionMonedas = tasa.unidades;
        std::vector<cuadre::DocumentoCorpus> corpus = cuadre::genera_corpus(tasa.semilla, 40);
        for (cuadre::DocumentoCorpus& d : corpus) d.moneda = 1;
        ASSERT_EQ(cuadre::guarda_corpus(bd(), corpus), "");
        // Two substitutions of a few invoices no credit names: the first takes 30 % of each line
        // off, the second (in its place) half.
        std::set<qint32> abonadas;
        for (const cuadre::DocumentoCorpus& d : corpus)
            if (d.rectificativa()) abonadas.insert(d.original);
        struct Sustitucion {
            qint32 factura, numero;
            qint64 propios, euros;  // what it changes of the invoice, in both currencies
        };
        std::vector<Sustitucion> sustituciones;
        for (const cuadre::DocumentoCorpus& c : corpus) {
            if (c.rectificativa() || abonadas.count(c.numero) || sustituciones.size() >= 8) continue;
            const TotalesDocumento propia = calcula_totales_documento(c.numero, fv.nombre);
            if (total_documento_mostrado(propia).signo() <= 0) continue;
            Importe antes, antes_euros;  // what the substitution before this one took off
            for (const double parte : {0.3, 0.5}) {
                std::optional<Documento> d = ServicioDocumentos::carga(bd(), fv, c.numero);
                ASSERT_TRUE(d);
                d->clase = &frv;
                d->numero = Documento::compone(26, 0);
                d->rectificada = c.numero;
                d->tipo_rectificacion = QStringLiteral("S");
                d->serie_emitida.clear();
                d->numero_emitido = 0;
                d->vencimientos.clear();
                d->planificar_vencimientos = true;
                d->portes = d->gastos = 0;
                for (LineaDocumento& l : d->lineas) l.cantidad = std::trunc(l.cantidad * parte * 100.0) / 100.0;
                std::erase_if(d->lineas, [](const LineaDocumento& l) { return l.cantidad == 0; });
                d->fecha = corpus.back().fecha;  // after every issued document of the corpus
                const ResultadoDocumento g = guarda(*d);
                ASSERT_TRUE(g.ok()) << g.texto.toStdString();
                const ResultadoDocumento e = ServicioDocumentos::emite(bd(), frv, d->numero, QStringLiteral("R26"));
                ASSERT_TRUE(e.ok()) << e.texto.toStdString();
                const TotalesDocumento t = calcula_totales_documento(d->numero, frv.nombre);
                const Importe total = total_documento_mostrado(t), euros = total_documento_mostrado(totales_en_euros(t));
                sustituciones.push_back({c.numero, d->numero, (total - antes).unidades(decimales), (euros - antes_euros).unidades(2)});
                antes = total;
                antes_euros = euros;
            }
        }
        ASSERT_FALSE(sustituciones.empty());
        // Each invoice's dues and its corrections'.
        std::map<qint32, std::vector<qint32>> dues_de;
        std::set<qint32> clientes;
        qint64 facturado = 0;  // the invoices' euros, net of their corrections
        // The document's dues come to `propios` in its currency, and to `euros` as the bank files
        // ask for them and the readers take them.
        const auto suyos_suman = [&](qint32 numero, bool rectificativa, qint32 factura, qint64 propios, qint64 euros) {
            SCOPED_TRACE(numero);
            std::vector<qint32> suyos;
            qint64 en_propia = 0, en_euros = 0, leidos = 0;
            auto rs = bd().OpenRecordset(
                QStringLiteral("SELECT %1, [Importe] FROM %2 WHERE [Factura] = ? AND COALESCE([Rectificativa], 0) = ?")
                    .arg(cita_identificador(clave), cita_identificador(recibos)),
                TipoRecordset::Dinamico, {numero, rectificativa});
            for (; !rs->Eof(); rs->MoveNext()) {
                suyos.push_back(rs->valor(0).toInt());
                en_propia += a_importe(rs->valor(1).toDouble(), 4).unidades(decimales);
            }
            ASSERT_FALSE(suyos.empty());
            for (const auto& [n, b] : importes_banco(suyos)) {
                en_euros += b.euros.unidades(2);
                leidos += importe_registro(n, recibos, AmbitoEmpresa()).value_or(Importe()).unidades(2);
            }
            EXPECT_EQ(en_propia, propios) << "in its own currency";
            EXPECT_EQ(en_euros, euros) << "in euros, as the bank files ask for them";
            EXPECT_EQ(leidos, euros) << "in euros, as the readers take them";
            facturado += euros;
            dues_de[factura].insert(dues_de[factura].end(), suyos.begin(), suyos.end());
        };
        for (const cuadre::DocumentoCorpus& d : corpus) {
            const TotalesDocumento t = calcula_totales_documento(d.numero, (d.rectificativa() ? frv : fv).nombre);
            const qint64 signo = d.rectificativa() ? -1 : 1;
            suyos_suman(d.numero, d.rectificativa(), d.rectificativa() ? d.original : d.numero,
                        signo * total_documento_mostrado(t).unidades(decimales),
                        signo * total_documento_mostrado(totales_en_euros(t)).unidades(2));
            clientes.insert(d.cliente);
        }
        for (const Sustitucion& x : sustituciones) suyos_suman(x.numero, true, x.factura, -x.propios, -x.euros);
        // What the bank would still be asked for of each invoice and its credits.
        const auto pendiente_en_banco = [&](qint32 factura) {
            std::vector<qint32> pendientes;
            for (const qint32 n : dues_de[factura])
                if (bd().valor_consulta(QStringLiteral("SELECT [Estado] FROM %1 WHERE %2 = ?")
                                            .arg(cita_identificador(recibos), cita_identificador(clave)),
                                        {n})
                        .toString() != QLatin1String("Pagado"))
                    pendientes.push_back(n);
            qint64 s = 0;
            for (const auto& [n, b] : importes_banco(pendientes)) s += b.euros.unidades(2);
            return s;
        };
        const auto comprueba = [&](const char* paso) {
            SCOPED_TRACE(paso);
            const std::map<qint32, std::string> listado = pendientes_8506();
            for (const auto& [factura, dues] : dues_de) {
                SCOPED_TRACE(factura);
                const std::string campo = pendiente(fv, factura);
                EXPECT_EQ(centimos(QString::fromStdString(campo)), pendiente_en_banco(factura));
                if (const auto l = listado.find(factura); l != listado.end()) {
                    EXPECT_EQ(l->second, campo) << "listing 8506";
                }
            }
        };
        comprueba("nothing paid");
        for (const auto& [factura, dues] : dues_de)
            cambia_vencimientos(bd(), recibos, {dues.front()}, {{QStringLiteral("Estado"), QStringLiteral("Pagado")}});
        comprueba("the first due of each invoice paid");
        for (const auto& [factura, dues] : dues_de)
            cambia_vencimientos(bd(), recibos, dues, {{QStringLiteral("Estado"), QStringLiteral("Pagado")}});
        comprueba("every due paid");
        for (const auto& [factura, dues] : dues_de) EXPECT_EQ(pendiente(fv, factura), "0,00") << factura;
        EXPECT_EQ(pendientes_8506(), (std::map<qint32, std::string>{}));
        for (const qint32 c : clientes) {
            SCOPED_TRACE(c);
            EXPECT_EQ(campo_calculado(QStringLiteral("Clientes"), c, QStringLiteral("Saldo Actual")), "0,00");
            EXPECT_EQ(saldo_cliente(c), "0,00") << "the client's statistics";
        }
        QStringList empresa;
        calcula_estadisticas_empresa({}, false, false, empresa);
        EXPECT_EQ(centimos(empresa.value(filas_estadisticas_empresa(false).indexOf(QStringLiteral("Saldo Tesoreria")))),
                  facturado)
            << "the company's treasury";
    }
}

// An invoice at two rates corrected by substitutions, each stating its new quantities, and by
// credits by differences among them, in both currencies and issued: the VAT book, form 347 and
// the book of issued invoices (listing 8501) state each correction by what it changes, so that
// the invoice's rows and its corrections' come, rate by rate, to the invoice as the last
// substitution left it less the credits after it; several substitutions are not added up.
TEST_F(CuadreAbonos, TheBooksComeToTheInvoiceAsItsLastSubstitutionLeftIt) {
    const ClaseDocumento& fv = clase(documentos::FacturasVenta);
    const ClaseDocumento& frv = clase(documentos::RectificativasVenta);
    // 'S' states the invoice's new quantities of each rate; 'I' gives back quantities of them.
    struct Correccion {
        char como;
        double a21, a10;
    };
    struct Caso {
        const char* nombre;
        std::vector<Correccion> correcciones;
        double a21, a10;  // what the invoice comes to after them
    };
    const Caso Casos[] = {
        {"one substitution", {{'S', 7, 4}}, 7, 4},
        {"two substitutions", {{'S', 7, 4}, {'S', 8, 2}}, 8, 2},
        {"three substitutions", {{'S', 7, 4}, {'S', 8, 2}, {'S', 5, 3}}, 5, 3},
        {"a credit, then a substitution", {{'I', 1, 1}, {'S', 6, 4}}, 6, 4},
        {"a substitution, a credit and another", {{'S', 9, 4}, {'I', 2, 0}, {'S', 6, 1}}, 6, 1},
        {"two substitutions, then a credit", {{'S', 9, 3}, {'S', 8, 4}, {'I', 1, 1}}, 7, 3},
    };
    // 10 units at 100,00 € and 21 %, 4 at 50,00 € and 10 %; a substitution stores what it takes
    // off them.
    const auto documento_de = [&](const QString& tipo, const Moneda& m, double a21, double a10, qint32 rectificada,
                                  const char* como) {
        std::vector<std::pair<double, double>> lineas;
        if (a21 != 0) lineas.push_back({a21, 100 * m.unidad});
        if (a10 != 0) lineas.push_back({a10, 50 * m.unidad});
        Documento d = documento(tipo, m.moneda, lineas, rectificada, como);
        for (LineaDocumento& l : d.lineas)
            if (l.precio == 50 * m.unidad) {
                l.articulo = QStringLiteral("B");
                l.iva = 10;
            }
        return d;
    };
    const auto emitida = [&](Documento& d, const QString& serie) {
        const ResultadoDocumento g = guarda(d);
        ASSERT_TRUE(g.ok()) << g.texto.toStdString();
        const ResultadoDocumento e = ServicioDocumentos::emite(bd(), *d.clase, d.numero, serie);
        ASSERT_TRUE(e.ok()) << e.texto.toStdString();
    };
    const auto centimos = [](const QString& t) { return a_importe(a_doble(t), 2).unidades(2); };
    for (const Moneda& m : Monedas)
        for (const Caso& caso : Casos) {
            SCOPED_TRACE(std::string(m.nombre) + ", " + caso.nombre);
            borra_documentos();
            Documento f = documento_de(fv.nombre, m, 10, 4, 0, "I");
            emitida(f, QStringLiteral("F26"));
            if (HasFatalFailure()) return;
            for (const Correccion& c : caso.correcciones) {
                Documento r = c.como == 'S' ? documento_de(frv.nombre, m, 10 - c.a21, 4 - c.a10, f.numero, "S")
                                            : documento_de(frv.nombre, m, c.a21, c.a10, f.numero, "I");
                emitida(r, QStringLiteral("R26"));
                if (HasFatalFailure()) return;
            }
            const qint64 base21 = std::llround(caso.a21 * 10000), base10 = std::llround(caso.a10 * 5000);
            const qint64 total = base21 * 121 / 100 + base10 * 110 / 100;

            // The VAT book: each rate's base and VAT, and each document's total once.
            std::map<std::string, std::pair<qint64, qint64>> tipos;
            std::map<std::pair<QString, qint32>, qint64> totales;
            for (const informes::FilaFacturaIva& x :
                 informes::libro_facturas_iva(bd(), QDate(2026, 1, 1), QDate(2026, 12, 31), {})) {
                std::pair<qint64, qint64>& t = tipos[x.textos.value(4).toStdString()];
                t.first += centimos(x.textos.value(5));
                t.second += centimos(x.textos.value(6));
                totales[{x.tipo, x.numero}] = centimos(x.textos.value(8));
            }
            std::erase_if(tipos, [](const auto& t) { return t.second == std::pair<qint64, qint64>{0, 0}; });
            std::map<std::string, std::pair<qint64, qint64>> esperado;
            if (base21 != 0) esperado["21"] = {base21, base21 * 21 / 100};
            if (base10 != 0) esperado["10"] = {base10, base10 / 10};
            EXPECT_EQ(tipos, esperado) << "the VAT book, rate by rate";
            qint64 libro = 0;
            for (const auto& [d, t] : totales) libro += t;
            EXPECT_EQ(libro, total) << "the VAT book's totals";

            // Form 347.
            const std::vector<informes::Fila347> filas =
                informes::listado_347(bd(), QStringLiteral("Cliente"), QStringLiteral("Venta"), 2026, QString());
            ASSERT_EQ(filas.size(), 1u);
            EXPECT_EQ(std::llround(filas[0].total * 100), total) << "form 347";

            // The book of issued invoices, of the invoices and of the rectifying invoices.
            qint64 bases = 0, importes = 0;
            for (const QString& tipo : {fv.nombre, frv.nombre})
                for (const auto& [n, celdas] : listado(8501, tipo, {QStringLiteral("Base Imponible"), QStringLiteral("Total")})) {
                    bases += centimos(celdas.value(0));
                    importes += centimos(celdas.value(1));
                }
            EXPECT_EQ(bases, base21 + base10) << "listing 8501's bases";
            EXPECT_EQ(importes, total) << "listing 8501's totals";
        }
}

}  // namespace
}  // namespace tarnex::pruebas

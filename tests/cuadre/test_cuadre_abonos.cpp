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
#include "core/widgets/RegistroVentanas.h"
#include "documents/empresa/FigurasEmpresa.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/modelo/Documento.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/SaldoFacturas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/RepartoVencimientos.h"
#include "documents/totales/TotalesNombrados.h"
#include "masters/common/FigurasTercero.h"
#include "reports/listados/ConsultaListado.h"
#include "reports/listados/DefinicionListado.h"
#include "reports/listados/RellenaListado.h"

#include <cmath>
#include <functional>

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
    std::string saldo_cliente() {
        const QStringList titulos = filas_estadisticas_tercero(tercero_clientes(), false);
        const QStringList fila = estadisticas_tercero(tercero_clientes(), Tercero, {std::nullopt},
                                                      {}, {QString()}, false, {})
                                     .front();
        const qsizetype i = titulos.indexOf(QStringLiteral("Saldo Actual"));
        return i < 0 || i >= fila.size() ? "(no row)" : fila[i].toStdString();
    }
    // Listing 8506 of the pending sales invoices as its window runs it: each row's invoice and
    // what it shows pending.
    std::map<qint32, std::string> pendientes_8506() {
        listados::DefinicionListado d;
        d.Tabla = QStringLiteral("Cabecera Facturas de Venta");
        d.tabla2 = documentos::FacturasVenta;
        d.modelo = 8506;
        listados::prepara_listado(d, bd(), QDate(2026, 6, 15));
        const listados::ConsultaListado c =
            listados::construye_consulta(d, bd().definicion_tabla(d.Tabla));
        auto rs = AbrirRecordset(bd(), c.sql, 2, c.valores);
        EXPECT_TRUE(rs);
        listados::FuenteEmpresa motor;
        const listados::ResultadoListado r = listados::rellena_listado(d, c, *rs, motor);
        int numero = -1, col = -1;
        for (std::size_t k = 0; k < c.columnas.size(); ++k) {
            if (c.columnas[k].nombre == QLatin1String("Numero")) numero = static_cast<int>(k);
            if (c.columnas[k].nombre == QLatin1String("Pendiente Cobro")) col = static_cast<int>(k);
        }
        std::map<qint32, std::string> celdas;
        if (numero < 0 || col < 0) return celdas;
        for (const listados::FilaListado& f : r.filas)
            if (!f.celdas[numero].isEmpty())
                celdas[a_largo(f.celdas[numero])] = f.celdas[col].toStdString();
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
            // In the second currency the euros of each document's breakdown and of each of its
            // receipts are each converted on their own.
            if (moneda == 0) EXPECT_EQ(pendiente(fv, c.numero), "0,00");
        }
        EXPECT_GT(redondeadas, 0) << "no invoice of the corpus has halves that round";
    }
}

}  // namespace
}  // namespace tarnex::pruebas

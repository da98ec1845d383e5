// The document service driven with no window: typed documents made, saved, issued, converted,
// rectified and deleted for every kind it stores, and the kinds' differences read from the
// catalogue.

#include "../EmpresaDocumentos.h"
#include "core/base/CatalogoDocumentos.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/TextosDocumentos.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosTbai.h"
#include "documents/compras/EscritorCompras.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/ActualizacionRecibos.h"
#include "documents/totales/TotalesNombrados.h"
#include "core/data/NumeracionVencimientos.h"
#include "documents/ventas/EscritorVentas.h"
#include "schema/PasoEsquema.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QDateTime>
#include <functional>
#include <set>
#include <string_view>

namespace tarnex::pruebas {
namespace {

using Estado = ResultadoDocumento::Estado;

class ServicioDoc : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        prepara_servicio();
        maestros_servicio(bd());
        fila("Proveedores", {{"Codigo", 7}, {"Razon Social", "Proveedor Siete"}, {"Forma de Pago", 2}});
        bd().Execute("DELETE FROM [SeriesFacturacion]");
        fila("SeriesFacturacion", {{"SerieE", "F26"}, {"Descripcion", "General"}, {"Documento", "Facturas de Venta"},
                                   {"Predeterminada", true}});
    }
    void TearDown() override {
        servicio_comprobacion_tbai.instala({});
        servicio_tbai_documento.instala({});
        servicio_registro_tbai.instala({});
        PruebaDocumentos::TearDown();
    }

    // A document of the kind for party 7, one line of two A at 10 plus 21% VAT, series 26.
    static Documento nuevo(const ClaseDocumento& clase, const QDate& fecha = QDate(2026, 3, 10)) {
        Documento d(clase);
        d.numero = Documento::compone(26, 0);
        d.fecha = fecha;
        d.tercero = 7;
        d.forma_pago = 2;
        d.razon_social = QStringLiteral("Tercero Siete");
        LineaDocumento l;
        l.articulo = QStringLiteral("A");
        l.descripcion = QStringLiteral("Artículo A");
        l.cantidad = 2;
        l.precio = 10;
        l.iva = 21;
        d.lineas.push_back(l);
        return d;
    }
    static const ClaseDocumento& clase(const QString& nombre) { return *clase_documento(nombre); }
    // The service with the writer of the kind's family, as the windows call it.
    static const EscritorDocumentos& escritor(const ClaseDocumento& c) {
        return c.es_venta() ? escritor_ventas() : escritor_compras();
    }
    ResultadoDocumento guarda(Documento& d, bool nuevo) {
        return ServicioDocumentos::guarda(bd(), escritor(*d.clase), d, nuevo);
    }
    ResultadoDocumento elimina(const ClaseDocumento& c, qint32 numero) {
        return ServicioDocumentos::elimina(bd(), escritor(c), c, numero);
    }
    ResultadoDocumento emite(const ClaseDocumento& c, qint32 numero) {
        return ServicioDocumentos::emite(bd(), escritor(c), c, numero);
    }
    double stock() {
        return bd().valor_consulta("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = 'A'").toDouble();
    }
    int cuenta(const QString& sql, const QVariantList& p = {}) { return bd().valor_consulta(sql, p).toInt(); }
    int vencimientos(const ClaseDocumento& c, qint32 numero) {
        if (c.tabla_vencimientos.isEmpty()) return 0;
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [Factura] = ?%2")
                          .arg(c.tabla_vencimientos, filtro_rectificativa(c)),
                      {numero});
    }
    QString filtro_rectificativa(const ClaseDocumento& c) {
        if (bd().definicion_tabla(c.tabla_vencimientos).posicion_campo("Rectificativa") < 0) return {};
        return c.rectificativa ? QStringLiteral(" AND [Rectificativa] <> 0") : QStringLiteral(" AND COALESCE([Rectificativa], 0) = 0");
    }
    std::vector<const ClaseDocumento*> clases_servidas() {
        std::vector<const ClaseDocumento*> r;
        for (const ClaseDocumento& c : catalogo_documentos())
            if (escritor(c).admite(c)) r.push_back(&c);
        return r;
    }
};

// Each kind as the catalogue describes it: numbering, stock sign, dues table, seal and the
// rectifying mark, then its delete undoing what its save did.
TEST_F(ServicioDoc, EveryKindSavesAndDeletesAsTheCatalogueSays) {
    const auto clases = clases_servidas();
    ASSERT_EQ(clases.size(), 12u) << "every written document kind but the templates and the reports";
    EXPECT_FALSE(escritor_ventas().admite(*clase_documento(documentos::Periodicas)));
    for (const ClaseDocumento* c : clases) {
        SCOPED_TRACE(c->nombre.toStdString());
        const double antes = stock();
        Documento d = nuevo(*c);
        ResultadoDocumento r = guarda(d, true);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
        EXPECT_EQ(d.numero, 2600001);
        EXPECT_EQ(stock(), antes + 2 * c->signo_stock);
        EXPECT_EQ(vencimientos(*c, d.numero), c->vencimientos == Vencimientos::Ninguno ? 0 : 1);
        if (c->sellado) EXPECT_EQ(SelloHashDocumento(c->nombre, d.numero, false), "Emitida");

        const std::optional<Documento> leido = ServicioDocumentos::carga(bd(), *c, d.numero);
        ASSERT_TRUE(leido);
        ASSERT_EQ(leido->lineas.size(), 1u);
        EXPECT_EQ(leido->lineas[0].cantidad, 2);
        EXPECT_EQ(leido->tercero, 7);
        if (c->vencimientos != Vencimientos::Ninguno) {
            ASSERT_EQ(leido->vencimientos.size(), 1u);
            // The plan reads as the total, whatever sign the rectifying dues are stored with.
            EXPECT_DOUBLE_EQ(leido->vencimientos[0].importe, 24.2);
        }
        if (c->rectificativa && c->es_venta())
            EXPECT_LT(bd().valor_consulta(QStringLiteral("SELECT [Importe] FROM [%1] WHERE [Factura] = 2600001 "
                                                         "AND [Rectificativa] <> 0").arg(c->tabla_vencimientos))
                          .toDouble(),
                      0);

        // The next one numbers on; the taken number is refused with the next offered.
        Documento otro = nuevo(*c);
        ASSERT_TRUE(guarda(otro, true).ok());
        EXPECT_EQ(otro.numero, 2600002);
        // What a form's number field is offered: the counter alone.
        EXPECT_EQ(ServicioDocumentos::contador_nuevo(bd(), *c, 26), "00003");
        Documento repetido = nuevo(*c);
        repetido.numero = 2600001;
        const double con_dos = stock();
        r = guarda(repetido, true);
        EXPECT_EQ(r.estado, Estado::NumeroExiste);
        EXPECT_EQ(r.texto, "Este número ya existe.");
        EXPECT_EQ(r.siguiente, 2600003);
        EXPECT_EQ(stock(), con_dos);

        for (qint32 n : {2600001, 2600002}) ASSERT_TRUE(elimina(*c, n).ok());
        EXPECT_EQ(stock(), antes);
        EXPECT_FALSE(ServicioDocumentos::carga(bd(), *c, 2600001));
        EXPECT_EQ(vencimientos(*c, 2600001), 0);
        EXPECT_EQ(elimina(*c, 2600001).estado, Estado::NoEncontrado);
    }
}

// Other areas ask the service for their marks: written on the header, resealed only where the
// seal held; an unknown column or a missing document writes nothing. The lines' costs likewise,
// refused on an issued invoice. A purge takes lines and headers together.
TEST_F(ServicioDoc, MarksCostsAndPurgesAreTheServicesWrites) {
    const ClaseDocumento& fv = clase("Facturas de Venta");
    Documento f = nuevo(fv);
    ASSERT_TRUE(guarda(f, true).ok());
    Documento otra = nuevo(fv);
    ASSERT_TRUE(guarda(otra, true).ok());
    ASSERT_TRUE(ServicioDocumentos::marca(bd(), fv, f.numero, {{"EstadoTbai", "Aceptado"}, {"CodigosTbai", QVariant()}}));
    EXPECT_EQ(bd().valor_consulta("SELECT [EstadoTbai] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?", {f.numero})
                  .toString(),
              "Aceptado");
    EXPECT_EQ(SelloHashDocumento(fv.nombre, f.numero, false), "Emitida");
    EXPECT_FALSE(ServicioDocumentos::marca(bd(), fv, 2699999, {{"EstadoTbai", "Aceptado"}}));
    EXPECT_THROW(ServicioDocumentos::marca(bd(), fv, f.numero, {{"NoEsUnaColumna", 1}}), ErrorTarnex);
    EXPECT_THROW(ServicioDocumentos::marca(bd(), fv, f.numero, {{"hash", "x"}}), ErrorTarnex);
    // A change made outside the program stays visible: the mark does not reseal it.
    bd().Execute("UPDATE [Lineas Facturas de Venta] SET [Precio] = 11 WHERE [Numero] = ?", {otra.numero});
    ServicioDocumentos::marca_documentos(bd(), fv, {f.numero, otra.numero}, [](qint32 n) {
        return MarcasDocumento{{"EstadoTbai", QStringLiteral("Marca %1").arg(n)}};
    });
    EXPECT_EQ(SelloHashDocumento(fv.nombre, f.numero, false), "Emitida");
    EXPECT_NE(SelloHashDocumento(fv.nombre, otra.numero, false), "Emitida");
    EXPECT_EQ(bd().valor_consulta("SELECT [EstadoTbai] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?", {otra.numero})
                  .toString(),
              QStringLiteral("Marca %1").arg(otra.numero));

    ASSERT_TRUE(ServicioDocumentos::fija_lineas(bd(), fv, f.numero, "Coste", {{1, 4.5}}).ok());
    EXPECT_DOUBLE_EQ(bd().valor_consulta("SELECT [Coste] FROM [Lineas Facturas de Venta] WHERE [Numero] = ?", {f.numero})
                         .toDouble(),
                     4.5);
    EXPECT_EQ(SelloHashDocumento(fv.nombre, f.numero, false), "Emitida");
    ASSERT_TRUE(ServicioDocumentos::emite(bd(), fv, f.numero).ok());
    EXPECT_EQ(ServicioDocumentos::fija_lineas(bd(), fv, f.numero, "Coste", {{1, 9.0}}).estado, Estado::Emitido);

    EXPECT_EQ(ServicioDocumentos::depura(bd(), fv, "[Numero] = ?", {otra.numero}), 1);
    EXPECT_FALSE(ServicioDocumentos::carga(bd(), fv, otra.numero));
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE [Numero] = ?", {otra.numero})
                  .toInt(),
              0);
    EXPECT_TRUE(ServicioDocumentos::carga(bd(), fv, f.numero));
}

// Runs and process windows name their kind: one the catalogue lacks never reaches a table.
TEST_F(ServicioDoc, AKindIsTakenFromTheCatalogueByName) {
    EXPECT_EQ(&ServicioDocumentos::clase(documentos::AlbaranesCompra), clase_documento(documentos::AlbaranesCompra));
    EXPECT_THROW(ServicioDocumentos::clase(QStringLiteral("Facturas de Nadie")), ErrorTarnex);
}

// A note's mark names the document that billed it in every wording the windows, runs and
// conversions store: by its last digits, whatever follows them, and by the kind the words say.
TEST_F(ServicioDoc, ANotesMarkNamesItsDocumentByItsLastDigitsAndItsKind) {
    const struct {
        const char* marca;
        const QString& clase;
        qint32 numero;
        bool nombra;
    } casos[] = {
        {"En Factura nº 2400002", documentos::FacturasVenta, 2400002, true},
        {"  En Facturas de Venta nº 2400002  ", documentos::FacturasVenta, 2400002, true},
        {"En Factura Compra nº 2400002", documentos::FacturasCompra, 2400002, true},
        {"En Factura nº 2400002 (F27 - 3)", documentos::FacturasVenta, 2400002, false},
        {"En Factura nº 2400002.", documentos::FacturasVenta, 2400002, true},
        {"En Factura nº 2400003", documentos::FacturasVenta, 2400002, false},
        {"En Factura nº 12400002", documentos::FacturasVenta, 2400002, false},
        {"En Factura nº 2400002", documentos::NotasVenta, 2400002, true},
        {"En Nota de Venta nº 2400002", documentos::NotasVenta, 2400002, true},
        {"En Nota de Venta nº 2400002", documentos::FacturasVenta, 2400002, false},
        {"En Factura Rectificativa nº 5", documentos::RectificativasVenta, 5, true},
        {"En Factura Rectificativa nº 5", documentos::FacturasVenta, 5, false},
        {"En Factura de Venta Periodica nº 7", documentos::Periodicas, 7, true},
        {"En Factura de Venta Periodica nº 7", documentos::FacturasVenta, 7, false},
        {"FACTURADO", documentos::FacturasVenta, 0, false},
        {"", documentos::FacturasVenta, 0, false},
        {"En Factura nº 99999999999999999999", documentos::FacturasVenta, 1, false},
        {"En Factura nº ٣", documentos::FacturasVenta, 3, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ServicioDocumentos::marca_nombra(QString::fromUtf8(c.marca), ServicioDocumentos::clase(c.clase), c.numero),
                  c.nombra)
            << c.marca << " / " << c.clase.toStdString() << " " << c.numero;
}

// Named header fields go to their columns and come back; a change is saved over the stored one.
TEST_F(ServicioDoc, NamedFieldsRoundTripThroughTheStore) {
    for (const char* nombre : {"Facturas de Venta", "Albaranes de Venta", "Facturas de Compra"}) {
        SCOPED_TRACE(nombre);
        const ClaseDocumento& c = clase(nombre);
        Documento d = nuevo(c);
        d.observaciones = QStringLiteral("Entregar por la tarde");
        d.descuento_pp = 5;
        d.gastos = 3.5;
        d.portes = 12.25;
        d.retencion = 15;
        d.transportista = QStringLiteral("Trans Sur");
        d.portes_debidos = false;
        ASSERT_TRUE(guarda(d, true).ok());
        std::optional<Documento> l = ServicioDocumentos::carga(bd(), c, d.numero);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->fecha, QDate(2026, 3, 10));
        EXPECT_EQ(l->observaciones, d.observaciones);
        EXPECT_EQ(l->descuento_pp, 5);
        EXPECT_EQ(l->gastos, 3.5);
        EXPECT_EQ(l->portes, 12.25);
        EXPECT_EQ(l->retencion, 15);
        EXPECT_EQ(l->transportista, "Trans Sur");
        EXPECT_FALSE(l->portes_debidos);
        if (c.es_venta()) EXPECT_EQ(l->razon_social, "Tercero Siete");

        l->observaciones = QStringLiteral("Cambiado");
        l->lineas[0].cantidad = 3;
        const double antes = stock();
        ASSERT_TRUE(guarda(*l, false).ok());
        EXPECT_EQ(ServicioDocumentos::carga(bd(), c, d.numero)->observaciones, "Cambiado");
        // The stored line's stock was given back before the new one took its own.
        EXPECT_EQ(stock(), antes + c.signo_stock);
        ASSERT_TRUE(elimina(c, d.numero).ok());
    }
}

// The field table keeps every field's value: what the form shows reads back the same.
TEST_F(ServicioDoc, FieldTableBridgesTheFormWithoutLoss) {
    for (const ClaseDocumento* c : clases_servidas()) {
        SCOPED_TRACE(c->nombre.toStdString());
        const DefTabla def = bd().definicion_tabla(c->tabla_cabecera());
        std::set<int> indices;
        std::set<QString> controles;
        for (const CampoTabla& f : campos_documento(*c)) {
            EXPECT_GE(def.posicion_campo(f.columna), 0) << f.columna.toStdString();
            EXPECT_TRUE(indices.insert(f.indice).second);
            EXPECT_TRUE(controles.insert(f.control).second);
        }
    }
    const ClaseDocumento& fv = clase("Facturas de Venta");
    Documento d = nuevo(fv);
    d.numero = 2600042;
    d.descuento_pp = 2.5;
    d.gastos = 1234.5;
    d.codigo_postal = 46001;
    d.observaciones = QStringLiteral("Línea uno\nLínea dos");
    // What the form shows of each field, typed back in.
    Documento vuelta(fv);
    vuelta.numero = d.numero;
    for (const CampoTabla& f : campos_documento(fv)) fija_texto_campo(vuelta, f.campo, texto_campo(d, f.campo));
    for (const CampoTabla& f : campos_documento(fv)) EXPECT_EQ(vuelta.valor(f.campo), d.valor(f.campo)) << f.columna.toStdString();
    EXPECT_EQ(texto_campo(d, Campo::Fecha), "10-03-2026");
    fija_texto_campo(d, Campo::Gastos, "1.000,75");
    EXPECT_DOUBLE_EQ(d.gastos, 1000.75);
}

// Issue: a number of the series in date order, refused for an earlier date; with TicketBAI on,
// the pre-check stops it before numbering and the registered service gets the issued document.
TEST_F(ServicioDoc, IssueKeepsTheSeriesInDateOrderAndCallsTicketBai) {
    const ClaseDocumento& fv = clase("Facturas de Venta");
    Documento a = nuevo(fv, QDate(2026, 3, 10));
    Documento b = nuevo(fv, QDate(2026, 3, 5));
    ASSERT_TRUE(guarda(a, true).ok());
    ASSERT_TRUE(guarda(b, true).ok());
    ASSERT_TRUE(emite(fv, a.numero).ok());
    EXPECT_EQ(NumeroFacturaEmitida(a.numero, fv.nombre), "F26 - 1");
    EXPECT_EQ(SelloHashDocumento(fv.nombre, a.numero, false), "Emitida");

    ResultadoDocumento r = emite(fv, b.numero);
    EXPECT_EQ(r.estado, Estado::Rechazado);
    EXPECT_TRUE(r.texto.contains("10/03/2026")) << r.texto.toStdString();
    EXPECT_FALSE(TieneSerieEmitida(b.numero, fv.nombre));

    // An issued invoice cannot change or go.
    std::optional<Documento> emitida = ServicioDocumentos::carga(bd(), fv, a.numero);
    ASSERT_TRUE(emitida && emitida->emitido());
    r = guarda(*emitida, false);
    EXPECT_EQ(r.estado, Estado::Emitido);
    EXPECT_EQ(r.texto, "Este documento ya ha sido emitido, no se puede alterar");
    EXPECT_EQ(elimina(fv, a.numero).estado, Estado::Emitido);
    EXPECT_EQ(emite(fv, a.numero).estado, Estado::Emitido);

    GuardarConfiguracion("tBai", "Activar", "1");
    QStringList llamadas;
    QString motivo = QStringLiteral("DNI/NIF del cliente no es correcto");
    servicio_comprobacion_tbai.instala([&](qint32 n, const QString& t) {
        llamadas << QStringLiteral("comprueba %1 %2").arg(t).arg(n);
        return motivo;
    });
    servicio_tbai_documento.instala([&](const QString& t, qint32 n) {
        llamadas << QStringLiteral("envia %1 %2").arg(t).arg(n);
        return true;
    });
    b.fecha = QDate(2026, 3, 12);
    ASSERT_TRUE(guarda(b, false).ok());
    r = emite(fv, b.numero);
    EXPECT_EQ(r.estado, Estado::Rechazado);
    EXPECT_EQ(r.texto, motivo);
    EXPECT_FALSE(TieneSerieEmitida(b.numero, fv.nombre));
    motivo.clear();
    // The TicketBAI record lands in the issue's transaction: when it fails, the number goes too and
    // nothing is sent.
    servicio_registro_tbai.instala([&](const QString& t, qint32 n) -> bool {
        llamadas << QStringLiteral("registra %1 %2").arg(t).arg(n);
        bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [QrLabel] = 'TBAI-prueba' WHERE [Numero] = ?", {n});
        throw ErrorTarnex(errores::ErrorBaseDatos, QStringLiteral("sin certificado"));
    });
    EXPECT_THROW(emite(fv, b.numero), ErrorTarnex);
    EXPECT_FALSE(TieneSerieEmitida(b.numero, fv.nombre));
    EXPECT_TRUE(bd().valor_consulta("SELECT [QrLabel] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?",
                                    {b.numero}).toString().isEmpty());
    servicio_registro_tbai.instala([&](const QString& t, qint32 n) {
        // The number it records is already there.
        llamadas << QStringLiteral("registra %1 %2 %3").arg(t).arg(n).arg(NumeroFacturaEmitida(n, t));
        return true;
    });
    ASSERT_TRUE(emite(fv, b.numero).ok());
    EXPECT_EQ(NumeroFacturaEmitida(b.numero, fv.nombre), "F26 - 2");
    EXPECT_EQ(llamadas, QStringList({"comprueba Facturas de Venta 2600002", "comprueba Facturas de Venta 2600002",
                                     "registra Facturas de Venta 2600002", "comprueba Facturas de Venta 2600002",
                                     "registra Facturas de Venta 2600002 F26 - 2", "envia Facturas de Venta 2600002"}));
    GuardarConfiguracion("tBai", "Activar", "0");
}

// Convert a delivery note into an invoice, refuse a taken target number, rectify the invoice.
TEST_F(ServicioDoc, ConvertAndRectify) {
    const ClaseDocumento& alb = clase("Albaranes de Venta");
    const ClaseDocumento& fv = clase("Facturas de Venta");
    const ClaseDocumento& frv = clase("Facturas Rectificativas de Venta");
    Documento a = nuevo(alb);
    ASSERT_TRUE(guarda(a, true).ok());
    Documento ocupada = nuevo(fv);
    ASSERT_TRUE(guarda(ocupada, true).ok());

    ResultadoDocumento r = ServicioDocumentos::convierte(bd(), alb, a.numero, fv, ocupada.numero);
    EXPECT_EQ(r.estado, Estado::NumeroExiste);
    EXPECT_EQ(r.texto, texto_numero_existe());
    EXPECT_EQ(r.siguiente, 2600002);
    EXPECT_FALSE(ServicioDocumentos::carga(bd(), alb, a.numero)->facturado);

    r = ServicioDocumentos::convierte(bd(), alb, a.numero, fv, r.siguiente);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.numero, 2600002);
    const std::optional<Documento> f = ServicioDocumentos::carga(bd(), fv, r.numero);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->tercero, 7);
    // The invoice holds the note whole, as its reference line.
    ASSERT_EQ(f->lineas.size(), 1u);
    EXPECT_TRUE(f->lineas[0].es_albaran());
    EXPECT_EQ(f->lineas[0].albaran(), a.numero);
    EXPECT_EQ(f->vencimientos.size(), 1u);
    EXPECT_TRUE(ServicioDocumentos::carga(bd(), alb, a.numero)->facturado);
    EXPECT_EQ(ServicioDocumentos::convierte(bd(), alb, 2699999, fv).estado, Estado::NoEncontrado);

    const double antes = stock();
    r = ServicioDocumentos::convierte(bd(), fv, ocupada.numero, frv);
    ASSERT_TRUE(r.ok());
    const std::optional<Documento> rect = ServicioDocumentos::carga(bd(), frv, r.numero);
    ASSERT_TRUE(rect);
    ASSERT_EQ(rect->lineas.size(), 1u);
    EXPECT_EQ(rect->lineas[0].articulo, "A");
    // The rectifying invoice brings the goods back in.
    EXPECT_EQ(stock(), antes + frv.signo_stock * 2);
}

// An invoice or note typed with money paid on account, of either side, plans its dues from the
// rest: the money paid is one due «Pagado» and only the rest is left to collect or pay. Beyond
// the total, the total is paid; a rectifying invoice takes none.
TEST_F(ServicioDoc, MoneyPaidOnAccountIsOneDuePaidAndTheRestIsPlanned) {
    struct Caso {
        const char* clase;
        double entrega;
        std::vector<std::pair<qint64, QString>> dues;  // cents and state, in order
    };
    const Caso casos[] = {
        {"Facturas de Venta", 10, {{1420, "Pendiente"}, {1000, "Pagado"}}},
        {"Notas de Venta", 10, {{1420, "Pendiente"}, {1000, "Pagado"}}},
        {"Facturas de Compra", 10, {{1420, "Pendiente"}, {1000, "Pagado"}}},
        {"Notas de Compra", 10, {{1420, "Pendiente"}, {1000, "Pagado"}}},
        {"Facturas de Venta", 30, {{2420, "Pagado"}}},
        {"Facturas Rectificativas de Compra", 10, {{2420, "Pendiente"}}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.clase) + " " + std::to_string(k.entrega));
        const ClaseDocumento& c = clase(k.clase);
        bd().Execute(QStringLiteral("DELETE FROM %1").arg(cita_identificador(c.tabla_vencimientos)));
        Documento d = nuevo(c);
        d.entrega_cuenta = k.entrega;
        ASSERT_TRUE(guarda(d, true).ok());
        std::vector<std::pair<qint64, QString>> dues;
        auto rs = bd().OpenRecordset(QStringLiteral("SELECT [Importe], [Estado] FROM %1 ORDER BY [Orden]")
                                         .arg(cita_identificador(c.tabla_vencimientos)),
                                     TipoRecordset::Dinamico);
        for (; !rs->Eof(); rs->MoveNext())
            dues.push_back({std::llround(std::abs(rs->valor(0).toDouble()) * 100), rs->valor(1).toString()});
        EXPECT_EQ(dues, k.dues);
    }
}

// «Crear Rectificativa» of a whole invoice: what it still owed is owed no more. Its pending
// receipt is settled and so is the rectifying invoice's, so no bank file debits the client for a
// cancelled invoice nor pays back what was never paid. Paid in part, the client is owed back
// only what was paid.
TEST_F(ServicioDoc, AnInvoiceCreditedWholeOwesNothingMore) {
    for (const bool compra : {false, true}) {
        const ClaseDocumento& fv = clase(compra ? "Facturas de Compra" : "Facturas de Venta");
        const ClaseDocumento& frv = clase(compra ? "Facturas Rectificativas de Compra" : "Facturas Rectificativas de Venta");
        const QString tabla = cita_identificador(fv.tabla_vencimientos);
        // A sales rectifying invoice's receipts carry the reversed sign; a supplier's do not.
        const qint64 signo = compra ? 1 : -1;
        for (const double pagado : {0.0, 10.0}) {
            SCOPED_TRACE(std::string(compra ? "compra " : "venta ") + std::to_string(pagado));
            bd().Execute(QStringLiteral("DELETE FROM %1").arg(tabla));
            Documento f = nuevo(fv);
            f.entrega_cuenta = pagado;
            ASSERT_TRUE(guarda(f, true).ok());
            const ResultadoDocumento r = ServicioDocumentos::convierte(bd(), fv, f.numero, frv);
            ASSERT_TRUE(r.ok()) << r.texto.toStdString();
            const auto suma = [&](qint32 factura, bool rectificativa, const char* estado) {
                return std::llround(bd().valor_consulta(QStringLiteral("SELECT COALESCE(SUM([Importe]), 0) FROM %1 WHERE "
                                                                       "[Factura] = ? AND COALESCE([Rectificativa], 0) = ? "
                                                                       "AND [Estado] = ?")
                                                            .arg(tabla),
                                                        {factura, rectificativa, estado})
                                        .toDouble() *
                                    100);
            };
            EXPECT_EQ(suma(f.numero, false, "Pendiente"), 0);
            EXPECT_EQ(suma(f.numero, false, "Pagado"), 2420);
            // The credit's own dues still add up to it; only what was paid is to give back.
            EXPECT_EQ(suma(r.numero, true, "Pagado") + suma(r.numero, true, "Pendiente"), signo * 2420);
            EXPECT_EQ(suma(r.numero, true, "Pendiente"), std::llround(signo * pagado * 100));
        }
    }
}

// The differences between kinds, each read from the kind's row of the catalogue and seen in what
// the service stores, sales and purchases alike: the stock sign, the dues table and its rectifying
// mark (an invoice and its rectifying invoice share one table and never see each other's dues),
// and the numbering of series 99 (the table's highest plus one, with no series part).
TEST_F(ServicioDoc, KindDifferencesComeFromTheCatalogue) {
    for (const ClaseDocumento* c : clases_servidas()) {
        SCOPED_TRACE(c->nombre.toStdString());
        const double antes = stock();
        Documento d = nuevo(*c);
        ASSERT_TRUE(guarda(d, true).ok());
        EXPECT_EQ(stock() - antes, 2 * c->signo_stock);
        if (c->vencimientos != Vencimientos::Ninguno) {
            const QString con_marca =
                bd().definicion_tabla(c->tabla_vencimientos).posicion_campo("Rectificativa") >= 0
                    ? QStringLiteral("COALESCE([Rectificativa], 0) <> 0")
                    : QStringLiteral("0");
            EXPECT_EQ(bd().valor_consulta(QStringLiteral("SELECT %1 FROM [%2] WHERE [Factura] = ?")
                                              .arg(con_marca, c->tabla_vencimientos),
                                          {d.numero})
                          .toBool(),
                      c->rectificativa);
            // The kind that shares the table reads none of these dues as its own.
            for (const ClaseDocumento* otra : clases_servidas())
                if (otra != c && otra->tabla_vencimientos == c->tabla_vencimientos) {
                    Documento suya = nuevo(*otra);
                    suya.numero = d.numero;
                    ASSERT_TRUE(guarda(suya, true).ok());
                    EXPECT_EQ(ServicioDocumentos::carga(bd(), *c, d.numero)->vencimientos.size(), 1u);
                    ASSERT_TRUE(elimina(*otra, d.numero).ok());
                    EXPECT_EQ(vencimientos(*c, d.numero), 1);
                }
        }
        // Series 99 numbers plainly after the table's highest, whatever its series; a form's
        // number field is refused a taken number with the next of its series offered.
        fila(c->tabla_cabecera(), {{"Numero", 2500007}, {"Fecha", QDate(2025, 1, 1)}});
        EXPECT_EQ(ServicioDocumentos::numero_nuevo(bd(), *c, 99), d.numero + 1);
        EXPECT_EQ(ServicioDocumentos::numero_nuevo(bd(), *c, 25), 2500008);
        const std::optional<ResultadoDocumento> tomado = ServicioDocumentos::rechaza_numero(bd(), *c, 2500007);
        ASSERT_TRUE(tomado);
        EXPECT_EQ(tomado->texto, "Este número ya existe.");
        EXPECT_EQ(tomado->siguiente, 2500008);
        EXPECT_FALSE(ServicioDocumentos::rechaza_numero(bd(), *c, 2500008));
        bd().Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = 2500007").arg(c->tabla_cabecera()));
        ASSERT_TRUE(elimina(*c, d.numero).ok());
        EXPECT_EQ(stock(), antes);
    }
}

// Conversions of each family, one table: where the lines go (a delivery note's reference line, or
// the lines copied), the stock the new document moves by its kind's sign, the source marked
// invoiced when the target is an invoice, and the dues the target plans.
TEST_F(ServicioDoc, ConversionsOfEachFamily) {
    struct Caso {
        const char *origen, *destino;
        bool referencia;  // the target holds the source whole as one reference line
    };
    const Caso casos[] = {
        {"Presupuestos de Venta", "Pedidos de Clientes", false},
        {"Pedidos de Clientes", "Albaranes de Venta", false},
        {"Albaranes de Venta", "Facturas de Venta", true},
        {"Facturas de Venta", "Facturas Rectificativas de Venta", false},
        {"Pedidos a Proveedores", "Albaranes de Compra", false},
        {"Albaranes de Compra", "Facturas de Compra", true},
        {"Facturas de Compra", "Facturas Rectificativas de Compra", false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.origen) + " -> " + k.destino);
        const ClaseDocumento& o = clase(k.origen);
        const ClaseDocumento& t = clase(k.destino);
        Documento d = nuevo(o);
        ASSERT_TRUE(guarda(d, true).ok());
        const double antes = stock();
        const ResultadoDocumento r = ServicioDocumentos::convierte(bd(), o, d.numero, t);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
        const std::optional<Documento> hecho = ServicioDocumentos::carga(bd(), t, r.numero);
        ASSERT_TRUE(hecho);
        EXPECT_EQ(hecho->tercero, 7);
        ASSERT_EQ(hecho->lineas.size(), 1u);
        EXPECT_EQ(hecho->lineas[0].es_albaran(), k.referencia);
        double cantidad = 0;
        for (const LineaDocumento& l : hecho->lineas) cantidad += l.es_albaran() ? 0 : l.cantidad;
        EXPECT_EQ(stock() - antes, t.signo_stock * cantidad);
        EXPECT_EQ(hecho->vencimientos.size(), t.vencimientos == Vencimientos::Ninguno ? 0u : 1u);
        if (t.factura && !t.rectificativa) {
            EXPECT_TRUE(ServicioDocumentos::carga(bd(), o, d.numero)->facturado);
        }
    }
}

// A delivery note of either side is invoiced once, through the service alone and one conversion
// after the other: an invoice or a note of a note stored as invoiced is refused, named with where
// it went, and nothing is written; a conversion that does not invoice it still converts.
TEST_F(ServicioDoc, ADeliveryNoteIsInvoicedOnce) {
    const struct {
        const char *albaran, *factura, *nota, *otro;
        const char* texto;
    } casos[] = {
        {"Albaranes de Venta", "Facturas de Venta", "Notas de Venta", "Presupuestos de Venta",
         "El albarán nº %1 ya lo ha facturado otro puesto (En Facturas de Venta nº %2).\nNo se ha generado ningún "
         "documento."},
        {"Albaranes de Compra", "Facturas de Compra", "Notas de Compra", "Albaranes de Venta",
         "El albarán de compra nº %1 ya lo ha registrado otro puesto (En Facturas de Compra nº %2).\nNo se ha "
         "generado ningún documento."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.albaran);
        const ClaseDocumento& alb = clase(k.albaran);
        Documento a = nuevo(alb);
        ASSERT_TRUE(guarda(a, true).ok());
        const ResultadoDocumento primera = ServicioDocumentos::convierte(bd(), alb, a.numero, clase(k.factura));
        ASSERT_TRUE(primera.ok()) << primera.texto.toStdString();
        // Everything a second invoice of the note would write.
        const auto foto = [&] {
            QStringList f;
            for (const char* t : {k.factura, k.nota}) {
                const ClaseDocumento& c = clase(t);
                f << QString::number(cuenta("SELECT COUNT(*) FROM [" + c.tabla_cabecera() + "]"))
                  << QString::number(cuenta("SELECT COUNT(*) FROM [" + c.tabla_lineas() + "]"))
                  << QString::number(cuenta("SELECT COUNT(*) FROM [" + c.tabla_vencimientos + "]"));
            }
            f << bd().valor_consulta("SELECT [Documento] FROM [" + alb.tabla_cabecera() + "] WHERE [Numero] = ?",
                                     {a.numero})
                     .toString()
              << QString::number(stock());
            return f;
        };
        const QStringList antes = foto();
        for (const char* destino : {k.factura, k.nota}) {
            SCOPED_TRACE(destino);
            const ResultadoDocumento r = ServicioDocumentos::convierte(bd(), alb, a.numero, clase(destino));
            EXPECT_EQ(r.estado, Estado::Facturado);
            EXPECT_EQ(r.texto, QString::fromUtf8(k.texto).arg(documento_visto(a.numero)).arg(primera.numero));
            EXPECT_EQ(foto(), antes);
        }
        EXPECT_TRUE(ServicioDocumentos::convierte(bd(), alb, a.numero, clase(k.otro)).ok());
    }
}

// Issue, kind by kind: the kinds of an issued series get their number; the others are refused
// before anything is read.
TEST_F(ServicioDoc, OnlyKindsOfAnIssuedSeriesIssue) {
    for (const ClaseDocumento* c : clases_servidas()) {
        SCOPED_TRACE(c->nombre.toStdString());
        Documento d = nuevo(*c);
        ASSERT_TRUE(guarda(d, true).ok());
        if (!c->serie_emitida) {
            EXPECT_THROW(emite(*c, d.numero), ErrorTarnex);
            continue;
        }
        if (c->rectificativa) {
            // A rectifying invoice names an issued invoice first.
            Documento f = nuevo(clase(c->serie_de));
            ASSERT_TRUE(guarda(f, true).ok());
            ASSERT_TRUE(emite(clase(c->serie_de), f.numero).ok());
            d.rectificada = f.numero;
            ASSERT_TRUE(guarda(d, false).ok());
        }
        const ResultadoDocumento r = emite(*c, d.numero);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
        EXPECT_TRUE(TieneSerieEmitida(d.numero, c->nombre));
        EXPECT_EQ(emite(*c, d.numero).estado, Estado::Emitido);
    }
}

// What a save writes beside the rows, as its options say: a purchase invoice copied without its
// stock moving or its prices changing; a plan made elsewhere brought to the written total under
// the text given; a sales delivery note copied with neither stock nor seal. A writer that cannot
// leave them out refuses, nothing written.
TEST_F(ServicioDoc, SaveOptionsLeaveStockOutOrBringThePlanToTheTotal) {
    const ClaseDocumento& fc = clase("Facturas de Compra");
    const double antes = stock();
    const QVariant coste = bd().valor_consulta("SELECT [Ultimo Precio Compra] FROM [Articulos] WHERE [Referencia] = 'A'");
    Documento d = nuevo(fc);
    Vencimiento v;
    v.fecha = QDate(2026, 4, 10);
    v.importe = 24.25;  // a cent and a half from the written 24,20
    v.estado = QStringLiteral("Pendiente");
    d.vencimientos = {v, v};
    d.vencimientos[0].importe = 12;
    d.vencimientos[1].importe = 12.25;
    d.planificar_vencimientos = false;
    OpcionesGuardado o;
    o.mueve_stock = false;
    o.ajusta_vencimientos = true;
    o.descripcion_vencimientos = QStringLiteral("Pago de prueba");
    ASSERT_TRUE(ServicioDocumentos::guarda(bd(), escritor_compras(), d, true, o).ok());
    EXPECT_EQ(stock(), antes);
    EXPECT_EQ(bd().valor_consulta("SELECT [Ultimo Precio Compra] FROM [Articulos] WHERE [Referencia] = 'A'"), coste);
    const std::optional<Documento> l = ServicioDocumentos::carga(bd(), fc, d.numero);
    ASSERT_TRUE(l);
    ASSERT_EQ(l->vencimientos.size(), 2u);
    EXPECT_NEAR(l->vencimientos[0].importe + l->vencimientos[1].importe, 24.2, 1e-6);
    EXPECT_EQ(bd().valor_consulta("SELECT group_concat(DISTINCT [Descripcion]) FROM [Pagos a Proveedores] "
                                  "WHERE [Factura] = ?", {d.numero}).toString(),
              "Pago de prueba");

    // A sales delivery note copied by an import: no stock, no version, no seal.
    const ClaseDocumento& av = clase("Albaranes de Venta");
    Documento copia = nuevo(av);
    OpcionesGuardado importada;
    importada.mueve_stock = false;
    importada.sella = false;
    const int versiones = cuenta("SELECT COUNT(*) FROM [Historico_Cabecera]");
    ASSERT_TRUE(ServicioDocumentos::guarda(bd(), escritor_ventas(), copia, true, importada).ok());
    EXPECT_EQ(stock(), antes);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Historico_Cabecera]"), versiones);
    EXPECT_TRUE(bd().valor_consulta("SELECT [hash] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = ?",
                                    {copia.numero}).toString().isEmpty());
    ASSERT_EQ(ServicioDocumentos::carga(bd(), av, copia.numero)->lineas.size(), 1u);

    // Kinds whose writer cannot leave them out refuse, nothing written.
    for (const char* nombre : {"Facturas de Venta", "Albaranes de Compra"}) {
        SCOPED_TRACE(nombre);
        Documento n = nuevo(clase(nombre));
        EXPECT_THROW(ServicioDocumentos::guarda(bd(), escritor(clase(nombre)), n, true, importada), ErrorTarnex);
        EXPECT_FALSE(ServicioDocumentos::carga(bd(), clase(nombre), Documento::compone(26, 1)));
    }
}

// The template's own series: a rectifying invoice issued with no series named lands in the series
// kept for rectifying invoices, in a new company and in one that gains it by its upgrade; a
// company with none issues it in the invoices' default series.
class ServicioDocSeries : public ServicioDoc {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        prepara_servicio();
        maestros_servicio(bd());
    }
    QString serie_emitida(const ClaseDocumento& c, qint32 numero) {
        return bd().valor_consulta(QStringLiteral("SELECT [SerieE] FROM [%1] WHERE [Numero] = ?").arg(c.tabla_cabecera()),
                                   {numero}).toString();
    }
};

TEST_F(ServicioDocSeries, ARectifyingInvoiceIsIssuedInItsOwnSeries) {
    const ClaseDocumento& fv = clase(documentos::FacturasVenta);
    const ClaseDocumento& frv = clase(documentos::RectificativasVenta);
    const QString ordinaria =
        bd().valor_consulta("SELECT [SerieE] FROM [SeriesFacturacion] WHERE [Documento] = 'Facturas de Venta' "
                            "AND [Predeterminada] <> 0").toString();
    ASSERT_FALSE(ordinaria.isEmpty());
    // The template's row, as a new company has it.
    const QString propia = SerieRectificativas(bd());
    ASSERT_TRUE(propia.startsWith('R')) << propia.toStdString();
    ASSERT_NE(propia, ordinaria);
    EXPECT_EQ(bd().valor_consulta("SELECT [Descripcion] FROM [SeriesFacturacion] WHERE [SerieE] = ?", {propia}).toString(),
              "Facturas Rectificativas de Venta");
    const struct {
        const char* caso;
        std::function<void()> prepara;
        QString serie;
    } casos[] = {
        {"empresa nueva", [] {}, propia},
        {"empresa actualizada",
         [&] {
             bd().Execute("DELETE FROM [SeriesFacturacion] WHERE [SerieE] = ?", {propia});
             bd().Execute("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = 'serie_Rectificativas'");
             ASSERT_TRUE(SerieRectificativas(bd()).isEmpty());
             ASSERT_TRUE(ComprobarEstructuraBaseDatos());
         },
         propia},
        {"sin serie propia", [&] { bd().Execute("UPDATE [SeriesFacturacion] SET [Rectificativas] = 0"); }, ordinaria},
    };
    int dia = 10;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        k.prepara();
        Documento f = nuevo(fv, QDate(2026, 3, dia));
        ASSERT_TRUE(guarda(f, true).ok());
        ASSERT_TRUE(emite(fv, f.numero).ok());
        EXPECT_EQ(serie_emitida(fv, f.numero), ordinaria);
        Documento r = nuevo(frv, QDate(2026, 3, dia++));
        r.rectificada = f.numero;
        ASSERT_TRUE(guarda(r, true).ok());
        const ResultadoDocumento e = ServicioDocumentos::emite(bd(), frv, r.numero);
        ASSERT_TRUE(e.ok()) << e.texto.toStdString();
        EXPECT_EQ(serie_emitida(frv, r.numero), k.serie);
    }
}

// A credit stored beside an invoice cancelled since (a file of an earlier version let it be) is not
// issued: nothing of the invoice is left to credit, and no number is drawn for it.
TEST_F(ServicioDocSeries, ACreditOfACancelledInvoiceIsNotIssued) {
    const ClaseDocumento& fv = clase(documentos::FacturasVenta);
    const ClaseDocumento& frv = clase(documentos::RectificativasVenta);
    Documento f = nuevo(fv, QDate(2026, 3, 10));
    ASSERT_TRUE(guarda(f, true).ok());
    ASSERT_TRUE(emite(fv, f.numero).ok());
    Documento r = nuevo(frv, QDate(2026, 3, 11));
    r.rectificada = f.numero;
    r.lineas.front().cantidad = 1;
    ASSERT_TRUE(guarda(r, true).ok());
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [Anulada] = '4' WHERE [Numero] = ?", {f.numero});
    const ResultadoDocumento e = ServicioDocumentos::emite(bd(), frv, r.numero);
    EXPECT_EQ(e.estado, ResultadoDocumento::Estado::Rechazado);
    EXPECT_TRUE(e.texto.contains("está anulada: no hay nada que rectificar.\nNo se ha emitido.")) << e.texto.toStdString();
    EXPECT_TRUE(serie_emitida(frv, r.numero).isEmpty());
}

// What is owed of an invoice once nothing more should be: credited whole by a rectifying invoice
// (made by the conversion or typed by hand) or cancelled at its agency, sales and purchases, in
// pesetas and in euros. Nothing is left for the bank to debit, nothing reads «Pagado» that was not
// paid, what was paid is named as owed back, and deleting a credit before its issue gives its
// invoice's dues back as they were.
class SaldoFacturas : public ServicioDoc {
protected:
    // The service's document in that currency (1 pesetas, 2 euros), its line at `precio`.
    static Documento nuevo(const ClaseDocumento& c, qint32 moneda, double precio = 10) {
        Documento d = ServicioDoc::nuevo(c);
        d.moneda = moneda;
        d.lineas.front().precio = precio;
        return d;
    }
    ResultadoDocumento guarda(Documento& d) { return ServicioDoc::guarda(d, true); }
    // The dues of a document (its rectifying mark) in that state, in cents with their sign.
    qint64 suma(const ClaseDocumento& c, qint32 factura, bool rectificativa, const QString& estado) {
        return std::llround(bd().valor_consulta(QStringLiteral("SELECT COALESCE(SUM([Importe]), 0) FROM %1 WHERE "
                                                               "[Factura] = ? AND COALESCE([Rectificativa], 0) = ? AND "
                                                               "COALESCE([Estado], '') = ?")
                                                    .arg(cita_identificador(c.tabla_vencimientos)),
                                                {factura, rectificativa, estado})
                                .toDouble() *
                            100);
    }
};

struct Camino {
    const char* nombre;
    bool compra;
    qint32 moneda;
    bool a_mano;  // typed by hand for the whole, not made by the conversion
};

// Every way of crediting an invoice whole, both sides and both currencies: its pending dues and as
// much of the credit's are settled in the write's own transaction; a credit typed for part of it
// settles nothing; the credit deleted before its issue leaves the invoice owing what it owed. A
// supplier's credit note typed by hand names the invoice it credits as a client's does.
TEST_F(SaldoFacturas, EveryWholeCreditSettlesItsInvoiceAndItsDeleteGivesItBack) {
    const Camino caminos[] = {{"venta conversión euros", false, 2, false}, {"venta conversión pesetas", false, 1, false},
                              {"venta a mano euros", false, 2, true},      {"venta a mano pesetas", false, 1, true},
                              {"compra conversión euros", true, 2, false}, {"compra conversión pesetas", true, 1, false},
                              {"compra a mano euros", true, 2, true},      {"compra a mano pesetas", true, 1, true}};
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        const ClaseDocumento& fv = clase(c.compra ? documentos::FacturasCompra : documentos::FacturasVenta);
        const ClaseDocumento& frv = clase(c.compra ? documentos::RectificativasCompra : documentos::RectificativasVenta);
        bd().Execute(QStringLiteral("DELETE FROM %1").arg(cita_identificador(fv.tabla_vencimientos)));
        Documento f = nuevo(fv, c.moneda);
        ASSERT_TRUE(guarda(f).ok());
        const qint64 total = suma(fv, f.numero, false, "Pendiente");
        ASSERT_NE(total, 0);
        // A sales credit's receipts carry the reversed sign; a supplier's do not.
        const qint64 signo = c.compra ? 1 : -1;

        if (c.a_mano) {
            // Part of it first: which due it lowers would be a guess, so nothing is settled.
            Documento parte = nuevo(frv, c.moneda, 5);
            parte.rectificada = f.numero;
            ASSERT_TRUE(guarda(parte).ok());
            EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), total);
            ASSERT_TRUE(ServicioDocumentos::elimina(bd(), escritor(frv), frv, parte.numero).ok());
        }
        qint32 abono = 0;
        if (c.a_mano) {
            Documento r = nuevo(frv, c.moneda);
            r.rectificada = f.numero;
            ASSERT_TRUE(guarda(r).ok());
            abono = r.numero;
        } else {
            const ResultadoDocumento r = ServicioDocumentos::convierte(bd(), fv, f.numero, frv);
            ASSERT_TRUE(r.ok()) << r.texto.toStdString();
            abono = r.numero;
        }
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), 0);
        EXPECT_EQ(suma(fv, f.numero, false, "Pagado"), total);
        EXPECT_EQ(suma(frv, abono, true, "Pagado"), signo * total);
        EXPECT_EQ(suma(frv, abono, true, "Pendiente"), 0) << "nothing was paid, nothing is owed back";

        // Deleted before its issue: the invoice owes again what it owed, nothing of it «Pagado».
        ASSERT_TRUE(ServicioDocumentos::elimina(bd(), escritor(frv), frv, abono).ok());
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), total);
        EXPECT_EQ(suma(fv, f.numero, false, "Pagado"), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COALESCE([Rectificativa], 0) <> 0")
                             .arg(cita_identificador(fv.tabla_vencimientos))),
                  0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Vencimientos Saldados]"), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COALESCE([Estado], '') <> 'Pendiente' OR [%2] IS NOT NULL")
                             .arg(cita_identificador(fv.tabla_vencimientos), c.compra ? "Fecha Pago" : "Fecha Cobro")),
                  0);
    }
}

// A whole credit saved again follows what it now credits, both sides: edited down to part of the
// invoice, the settlement is given back and the invoice owes what it owed; edited back to the
// whole, it is settled again; saved unchanged, it stays settled once.
TEST_F(SaldoFacturas, AWholeCreditEditedAfterItsSaveSettlesAsItNowStands) {
    for (const bool compra : {false, true}) {
        SCOPED_TRACE(compra ? "compra" : "venta");
        const ClaseDocumento& fv = clase(compra ? documentos::FacturasCompra : documentos::FacturasVenta);
        const ClaseDocumento& frv = clase(compra ? documentos::RectificativasCompra : documentos::RectificativasVenta);
        bd().Execute(QStringLiteral("DELETE FROM %1").arg(cita_identificador(fv.tabla_vencimientos)));
        Documento f = nuevo(fv, 2);
        ASSERT_TRUE(guarda(f).ok());
        const qint64 total = suma(fv, f.numero, false, "Pendiente");
        ASSERT_NE(total, 0);
        Documento r = nuevo(frv, 2);
        r.rectificada = f.numero;
        ASSERT_TRUE(guarda(r).ok());
        const struct {
            const char* paso;
            double precio;
            bool saldada;
        } pasos[] = {{"whole", 10, true}, {"edited to half", 5, false}, {"edited back to whole", 10, true},
                     {"saved unchanged", 10, true}};
        for (const auto& p : pasos) {
            SCOPED_TRACE(p.paso);
            r.lineas.front().precio = p.precio;
            if (std::string_view(p.paso) != "whole") ASSERT_TRUE(ServicioDoc::guarda(r, false).ok());
            EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), p.saldada ? 0 : total);
            EXPECT_EQ(suma(fv, f.numero, false, "Pagado"), p.saldada ? total : 0);
        }
        ASSERT_TRUE(ServicioDocumentos::elimina(bd(), escritor(frv), frv, r.numero).ok());
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), total);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Vencimientos Saldados]"), 0);
    }
}

// A credit whose settlement split one of its own dues (the client paid part of the invoice): deleted,
// the split part goes back into its due, which owes what it owed before.
TEST_F(SaldoFacturas, ACreditDeletedPutsTheSplitPartBackIntoItsDue) {
    const ClaseDocumento& fv = clase(documentos::FacturasVenta);
    const ClaseDocumento& frv = clase(documentos::RectificativasVenta);
    Documento f = nuevo(fv, 2);
    f.entrega_cuenta = 10;
    ASSERT_TRUE(guarda(f).ok());
    const ResultadoDocumento r = ServicioDocumentos::convierte(bd(), fv, f.numero, frv);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(suma(frv, r.numero, true, "Pendiente"), -1000) << "what was paid is owed back";
    EXPECT_TRUE(r.texto.isEmpty()) << "nothing at the bank, nothing more to say: " << r.texto.toStdString();
    // Kept without its document (under no invoice), the credit's dues read as they were made.
    ASSERT_TRUE(ServicioDocumentos::elimina(bd(), escritor(frv), frv, r.numero, false).ok());
    EXPECT_EQ(suma(frv, 0, true, "Pendiente"), -2420);
    EXPECT_EQ(suma(frv, 0, true, "Pagado"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE COALESCE([Rectificativa], 0) <> 0"), 1)
        << "the split part is back in its due";
    EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), 1420);
    EXPECT_EQ(suma(fv, f.numero, false, "Pagado"), 1000);
}

// Credited whole while a bank file carries its receipt, in both currencies: that receipt stays as
// the bank holds it, the credit gives it back, and the conversion says what the bank will still
// collect and what is owed back.
TEST_F(SaldoFacturas, ACreditOfAReceiptTheBankHoldsSaysWhatTheBankStillCollects) {
    const ClaseDocumento& fv = clase(documentos::FacturasVenta);
    const ClaseDocumento& frv = clase(documentos::RectificativasVenta);
    for (const qint32 moneda : {1, 2}) {
        SCOPED_TRACE(moneda);
        Documento f = nuevo(fv, moneda);
        f.entrega_cuenta = 10;
        ASSERT_TRUE(guarda(f).ok());
        const qint32 recibo = bd().valor_consulta("SELECT MIN([Numero]) FROM [Recibos de Clientes] WHERE [Factura] = ? AND "
                                                  "[Estado] = 'Pendiente'",
                                                  {f.numero})
                                  .toInt();
        const qint64 debe = suma(fv, f.numero, false, "Pendiente");
        bd().Execute("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], [Devuelto]) "
                     "VALUES (?, 14.2, 'SEPA', 'remesa.xml', ?, 0)",
                     {recibo, QDateTime(QDate(2026, 3, 15), QTime(9, 0))});
        const ResultadoDocumento r = ServicioDocumentos::convierte(bd(), fv, f.numero, frv);
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r.texto.contains(QStringLiteral("- Recibo %1 (").arg(recibo))) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains("el banco cobrará igualmente")) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains("El cliente ya pagó 10")) << r.texto.toStdString();
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), debe) << "the bank's receipt is not changed";
        EXPECT_EQ(suma(frv, r.numero, true, "Pendiente"), -suma(fv, f.numero, false, "Pendiente") - 1000)
            << "what the bank collects and what was paid are owed back";
    }
}

// The invoice cancelled at its agency, in both currencies, sales invoice and credit: it reads
// cancelled, its pending dues are gone (the bank debits nothing, nothing reads «Pagado» unpaid),
// what was paid stays and is named as owed back, a receipt a bank file carried stays and is named,
// and a cancelled credit's settlement is undone.
TEST_F(SaldoFacturas, ACancelledInvoiceOwesNothingAndNamesWhatTheBankHoldsAndWhatWasPaid) {
    const ClaseDocumento& fv = clase(documentos::FacturasVenta);
    const ClaseDocumento& frv = clase(documentos::RectificativasVenta);
    for (const qint32 moneda : {1, 2}) {
        SCOPED_TRACE(moneda);
        bd().Execute("DELETE FROM [Recibos de Clientes]");
        bd().Execute("DELETE FROM [Recibos Remesados]");
        Documento f = nuevo(fv, moneda);
        f.entrega_cuenta = 10;
        ASSERT_TRUE(guarda(f).ok());
        EXPECT_FALSE(ServicioDocumentos::anulada(bd(), fv, f.numero));
        const qint64 pendiente = suma(fv, f.numero, false, "Pendiente");
        ASSERT_NE(pendiente, 0);
        const QString texto = ServicioDocumentos::anula(bd(), fv, f.numero, AnuladaVerifactu);
        EXPECT_TRUE(ServicioDocumentos::anulada(bd(), fv, f.numero));
        EXPECT_EQ(bd().valor_consulta("SELECT [Anulada] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?", {f.numero})
                      .toString(),
                  "4");
        EXPECT_EQ(SelloHashDocumento(fv.nombre, f.numero, false), "Emitida") << "resealed with its mark";
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), 0);
        EXPECT_EQ(suma(fv, f.numero, false, "Pagado"), 1000);
        EXPECT_TRUE(texto.contains("se han quitado")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("El cliente ya pagó 10")) << texto.toStdString();
        // Nothing of it is left to credit.
        const ResultadoDocumento credito = ServicioDocumentos::convierte(bd(), fv, f.numero, frv);
        EXPECT_EQ(credito.estado, ResultadoDocumento::Estado::Rechazado);
        EXPECT_TRUE(credito.texto.contains("está anulada")) << credito.texto.toStdString();
        // Cancelled again (a refused cancellation made again): nothing more changes.
        EXPECT_EQ(ServicioDocumentos::anula(bd(), fv, f.numero, AnuladaVerifactu).contains("se han quitado"), false);

        // A receipt a bank file carried stays as the bank holds it, named with its file.
        Documento g = nuevo(fv, moneda);
        ASSERT_TRUE(guarda(g).ok());
        const qint32 recibo = bd().valor_consulta("SELECT MIN([Numero]) FROM [Recibos de Clientes] WHERE [Factura] = ?",
                                                  {g.numero})
                                  .toInt();
        bd().Execute("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], [Devuelto]) "
                     "VALUES (?, 24.2, 'SEPA', 'remesa.xml', ?, 0)",
                     {recibo, QDateTime(QDate(2026, 3, 15), QTime(9, 0))});
        const QString banco = ServicioDocumentos::anula(bd(), fv, g.numero, AnuladaTbai);
        EXPECT_TRUE(banco.contains(QStringLiteral("- Recibo %1 (").arg(recibo))) << banco.toStdString();
        EXPECT_TRUE(banco.contains("el banco cobrará igualmente")) << banco.toStdString();
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Numero] = ? AND [Estado] = 'Pendiente'", {recibo}), 1);

        // A credit cancelled: it should never have existed, so its invoice owes again.
        Documento h = nuevo(fv, moneda);
        ASSERT_TRUE(guarda(h).ok());
        const qint64 debe = suma(fv, h.numero, false, "Pendiente");
        const ResultadoDocumento r = ServicioDocumentos::convierte(bd(), fv, h.numero, frv);
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(suma(fv, h.numero, false, "Pendiente"), 0);
        (void)ServicioDocumentos::anula(bd(), frv, r.numero, AnuladaVerifactu);
        EXPECT_TRUE(ServicioDocumentos::anulada(bd(), frv, r.numero));
        EXPECT_EQ(suma(fv, h.numero, false, "Pendiente"), debe);
        EXPECT_EQ(suma(fv, h.numero, false, "Pagado"), 0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = ? AND [Rectificativa] <> 0",
                         {r.numero}),
                  0);
    }
}


// The settlement follows the credits of its invoice on every save, edit and delete, sales and
// purchases, in both currencies and for an invoice of a negative total (a return): a whole credit
// edited to a part gives the invoice's dues back (the client is asked for them, the credit gives
// its part back); parts that together reach the whole settle as one, each credit's dues with the
// invoice's; one of them deleted leaves the invoice owing again; a credit past what is left is
// refused whichever path makes it (typed, converted, duplicated), nothing written.
TEST_F(SaldoFacturas, TheSettlementFollowsEveryCreditOfItsInvoice) {
    struct Caso {
        const char* nombre;
        bool compra;
        qint32 moneda;
        double precio;  // the invoice's line: 2 at it, 21 % VAT
    };
    const Caso casos[] = {{"venta euros", false, 2, 10},     {"venta pesetas", false, 1, 10},
                          {"compra euros", true, 2, 10},     {"compra pesetas", true, 1, 10},
                          {"devolución de venta", false, 2, -10}, {"devolución de compra", true, 2, -10}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ClaseDocumento& fv = clase(c.compra ? documentos::FacturasCompra : documentos::FacturasVenta);
        const ClaseDocumento& frv = clase(c.compra ? documentos::RectificativasCompra : documentos::RectificativasVenta);
        Documento f = nuevo(fv, c.moneda, c.precio);
        ASSERT_TRUE(guarda(f).ok());
        const qint64 total = suma(fv, f.numero, false, "Pendiente");
        ASSERT_NE(total, 0);
        const qint64 signo = c.compra ? 1 : -1;
        const auto abonos = [&] {
            return cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [facOriginal] = ?").arg(cita_identificador(frv.tabla_cabecera())),
                          {f.numero});
        };
        const auto credito = [&](double precio) {
            Documento r = nuevo(frv, c.moneda, precio);
            r.rectificada = f.numero;
            return r;
        };

        // Whole, then edited to half: the invoice owes again, the credit gives its half back.
        Documento entera = credito(c.precio);
        ASSERT_TRUE(guarda(entera).ok());
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), 0);
        std::optional<Documento> editada = ServicioDocumentos::carga(bd(), frv, entera.numero);
        ASSERT_TRUE(editada);
        editada->lineas.front().precio = c.precio / 2;
        const ResultadoDocumento e = ServicioDoc::guarda(*editada, false);
        ASSERT_TRUE(e.ok()) << e.texto.toStdString();
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), total) << "the invoice's dues are asked again";
        EXPECT_EQ(suma(fv, f.numero, false, "Pagado"), 0);
        EXPECT_EQ(suma(frv, entera.numero, true, "Pendiente"), signo * total / 2) << "the credit gives its half back";
        EXPECT_EQ(suma(frv, entera.numero, true, "Pagado"), 0);

        // A second half reaches the whole: all settles as one, nothing left for the bank.
        Documento mitad = credito(c.precio / 2);
        ASSERT_TRUE(guarda(mitad).ok());
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), 0);
        EXPECT_EQ(suma(fv, f.numero, false, "Pagado"), total);
        EXPECT_EQ(suma(frv, entera.numero, true, "Pendiente") + suma(frv, mitad.numero, true, "Pendiente"), 0);
        EXPECT_EQ(suma(frv, entera.numero, true, "Pagado") + suma(frv, mitad.numero, true, "Pagado"), signo * total);

        // Nothing more can be credited: typed, converted or duplicated.
        Documento tercera = credito(c.precio / 10);
        const ResultadoDocumento t = guarda(tercera);
        EXPECT_EQ(t.estado, Estado::Rechazado);
        EXPECT_TRUE(t.texto.contains("se abonaría más de lo que se facturó")) << t.texto.toStdString();
        const ResultadoDocumento conv = ServicioDocumentos::convierte(bd(), fv, f.numero, frv);
        EXPECT_EQ(conv.estado, Estado::Rechazado);
        EXPECT_TRUE(conv.texto.contains("ya está rectificada")) << conv.texto.toStdString();
        const ResultadoDocumento dup = ServicioDocumentos::convierte(bd(), frv, mitad.numero, frv);
        EXPECT_EQ(dup.estado, Estado::Rechazado);
        EXPECT_TRUE(dup.texto.contains("No se ha generado ningún documento")) << dup.texto.toStdString();
        EXPECT_EQ(abonos(), 2);
        EXPECT_EQ(suma(fv, f.numero, false, "Pagado"), total) << "a refused credit changes nothing";

        // One half deleted: the invoice owes again, and the other half gives its part back.
        ASSERT_TRUE(elimina(frv, mitad.numero).ok());
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), total);
        EXPECT_EQ(suma(frv, entera.numero, true, "Pendiente"), signo * total / 2);
        ASSERT_TRUE(elimina(frv, entera.numero).ok());
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), total);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Vencimientos Saldados]"), 0);

        // Converted whole, then a second whole typed by hand: refused, 2 × the total never credited.
        const ResultadoDocumento r = ServicioDocumentos::convierte(bd(), fv, f.numero, frv);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), 0);
        EXPECT_EQ(suma(frv, r.numero, true, "Pagado"), signo * total);
        Documento otra = credito(c.precio);
        EXPECT_EQ(guarda(otra).estado, Estado::Rechazado);
        EXPECT_EQ(abonos(), 1);
        ASSERT_TRUE(elimina(frv, r.numero).ok());
    }
}

// A whole credit typed by hand in the other currency, sales and purchases, either way round: it
// gives back the invoice's euros at the cent (2 × 1.663,86 pesetas plus 21 % is 24,20 euros), so
// the invoice's dues and the credit's are settled, each in its own currency, nothing owed back; a
// second credit of any amount is past the whole.
TEST_F(SaldoFacturas, AWholeCreditInTheOtherCurrencySettlesItsInvoice) {
    estado().RelacionMonedas = 166.386;
    struct Caso {
        const char* nombre;
        bool compra;
        qint32 moneda_factura, moneda_abono;
        double precio_factura, precio_abono;
    };
    const Caso casos[] = {{"venta en euros, abono en pesetas", false, 2, 1, 10, 1663.86},
                          {"compra en euros, abono en pesetas", true, 2, 1, 10, 1663.86},
                          {"venta en pesetas, abono en euros", false, 1, 2, 1663.86, 10}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ClaseDocumento& fv = clase(c.compra ? documentos::FacturasCompra : documentos::FacturasVenta);
        const ClaseDocumento& frv = clase(c.compra ? documentos::RectificativasCompra : documentos::RectificativasVenta);
        Documento f = nuevo(fv, c.moneda_factura, c.precio_factura);
        ASSERT_TRUE(guarda(f).ok());
        const qint64 total = suma(fv, f.numero, false, "Pendiente");
        Documento r = nuevo(frv, c.moneda_abono, c.precio_abono);
        r.rectificada = f.numero;
        const ResultadoDocumento g = guarda(r);
        ASSERT_TRUE(g.ok()) << g.texto.toStdString();
        const qint64 propio = suma(frv, r.numero, true, "Pagado") + suma(frv, r.numero, true, "Pendiente");
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), 0);
        EXPECT_EQ(suma(fv, f.numero, false, "Pagado"), total);
        EXPECT_EQ(suma(frv, r.numero, true, "Pendiente"), 0) << "nothing was paid, nothing is owed back";
        EXPECT_EQ(suma(frv, r.numero, true, "Pagado"), propio) << "in its own currency";
        Documento otra = nuevo(frv, c.moneda_factura, 1);
        otra.rectificada = f.numero;
        EXPECT_EQ(guarda(otra).estado, Estado::Rechazado);
        ASSERT_TRUE(elimina(frv, r.numero).ok());
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), total);
    }
}

// An undo gives back only what still reads as the settlement left it: a due the user changed
// since (collected on another day, its amount changed) stays as the user left it when the credit
// goes; the others owe again.
TEST_F(SaldoFacturas, AnUndoLeavesADueTheUserChangedSince) {
    for (const bool compra : {false, true}) {
        SCOPED_TRACE(compra ? "compra" : "venta");
        const ClaseDocumento& fv = clase(compra ? documentos::FacturasCompra : documentos::FacturasVenta);
        const ClaseDocumento& frv = clase(compra ? documentos::RectificativasCompra : documentos::RectificativasVenta);
        const QString tabla = fv.tabla_vencimientos;
        const QString fecha = compra ? QStringLiteral("Fecha Pago") : QStringLiteral("Fecha Cobro");
        Documento f = nuevo(fv, 2);
        ASSERT_TRUE(guarda(f).ok());
        // Two dues of the invoice: the settlement marks both.
        const qint32 primero = bd().valor_consulta(QStringLiteral("SELECT MIN([%1]) FROM %2 WHERE [Factura] = ?")
                                                       .arg(campo_clave_tabla(tabla), cita_identificador(tabla)),
                                                   {f.numero})
                                   .toInt();
        cambia_vencimientos(bd(), tabla, {primero}, {{"Importe", 12.1}});
        QVariantMap segundo{{campo_clave_tabla(tabla), numero_vencimiento_siguiente(bd(), tabla)},
                            {"Factura", f.numero}, {"Importe", 12.1}, {"Estado", "Pendiente"},
                            {"Vencimiento", QDate(2026, 4, 10)}, {"Moneda", 2}, {"Orden", 2}};
        segundo.insert(compra ? "Proveedor" : "Cliente", 7);
        guarda_vencimiento(bd(), tabla, segundo, true);
        const ResultadoDocumento r = ServicioDocumentos::convierte(bd(), fv, f.numero, frv);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
        ASSERT_EQ(suma(fv, f.numero, false, "Pagado"), 2420);
        // The client really paid the first one, on the 18th.
        cambia_vencimientos(bd(), tabla, {primero}, {{fecha, QDate(2026, 3, 18)}});
        ASSERT_TRUE(elimina(frv, r.numero).ok());
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND [Estado] = 'Pagado' AND [%3] = ?")
                             .arg(cita_identificador(tabla), cita_identificador(campo_clave_tabla(tabla)), fecha),
                         {primero, QDate(2026, 3, 18)}),
                  1)
            << "the user's collection stays";
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), 1210) << "the other owes again";
        bd().Execute(QStringLiteral("DELETE FROM %1").arg(cita_identificador(tabla)));
    }
}

// No writer takes a cancelled invoice, each refusing with why, in both currencies: a receipt typed
// by hand, an agent's payment, a credit typed by hand or converted, the receipts brought to the
// total; an invoice credited whole or in part is collected and paid only for what is left.
TEST_F(SaldoFacturas, NoWriterTakesACancelledInvoiceNorMoreThanItsCreditsLeave) {
    const ClaseDocumento& fv = clase(documentos::FacturasVenta);
    const ClaseDocumento& frv = clase(documentos::RectificativasVenta);
    fila("Representantes", {{"Codigo", 3}, {"Nombre", "Ana Representante"}});
    for (const qint32 moneda : {2, 1}) {
        SCOPED_TRACE(moneda);
        bd().Execute("DELETE FROM [Recibos de Clientes]");
        Documento f = nuevo(fv, moneda);
        f.representante = 3;
        f.comision = 10;
        ASSERT_TRUE(guarda(f).ok());
        const QString texto = ServicioDocumentos::anula(bd(), fv, f.numero, AnuladaVerifactu);
        ASSERT_TRUE(ServicioDocumentos::anulada(bd(), fv, f.numero));
        const auto rechazo = [&](const std::function<void()>& escribe) -> QString {
            try {
                escribe();
            } catch (const Rechazo& r) {
                return r.texto();
            }
            return {};
        };
        struct Escritor {
            const char* nombre;
            std::function<QString()> escribe;  // the refusal's text
        };
        const auto siguiente = [&](const QString& t) { return numero_vencimiento_siguiente(bd(), t); };
        const Escritor escritores[] = {
            {"recibo a mano",
             [&] {
                 return rechazo([&] {
                     guarda_vencimiento(bd(), "Recibos de Clientes",
                                        {{"Numero", siguiente("Recibos de Clientes")}, {"Factura", f.numero}, {"Cliente", 7},
                                         {"Importe", 24.2}, {"Estado", "Pagado"}, {"Vencimiento", QDate(2026, 3, 20)},
                                         {"Moneda", moneda}},
                                        true);
                 });
             }},
            {"pago al representante",
             [&] {
                 return rechazo([&] {
                     guarda_vencimiento(bd(), "Pagos a Representantes",
                                        {{"Numero Pago", siguiente("Pagos a Representantes")}, {"Factura", f.numero},
                                         {"Representante", 3}, {"Importe", 2.42}, {"Estado", "Pendiente"},
                                         {"Vencimiento", QDate(2026, 4, 20)}, {"Moneda", moneda}},
                                        true);
                 });
             }},
            {"rectificativa a mano",
             [&] {
                 Documento r = nuevo(frv, moneda, 5);
                 r.rectificada = f.numero;
                 const ResultadoDocumento x = guarda(r);
                 return x.estado == Estado::Rechazado ? x.texto : QString();
             }},
            {"rectificativa convertida",
             [&] {
                 const ResultadoDocumento x = ServicioDocumentos::convierte(bd(), fv, f.numero, frv);
                 return x.estado == Estado::Rechazado ? x.texto : QString();
             }},
        };
        for (const Escritor& e : escritores) {
            SCOPED_TRACE(e.nombre);
            const QString t = e.escribe();
            EXPECT_TRUE(t.contains("está anulada")) << t.toStdString();
        }
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = ?", {f.numero}), 0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Pagos a Representantes] WHERE [Factura] = ?", {f.numero}), 0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Cabecera Facturas Rectificativas de Venta] WHERE [facOriginal] = ?", {f.numero}), 0);
        EXPECT_EQ(reparte_diferencia_recibos(f.numero, fv.nombre), ResultadoRecibos::SinDiferencia);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = ?", {f.numero}), 0);
        (void)texto;

        // Credited in half: a second collection of the whole, or the agent's whole commission (10 % of
        // the base, 2,00), is past what is left; the half left of the commission is paid.
        Documento g = nuevo(fv, moneda);
        g.representante = 3;
        g.comision = 10;
        ASSERT_TRUE(guarda(g).ok());
        Documento parte = nuevo(frv, moneda, 5);
        parte.rectificada = g.numero;
        parte.representante = 3;
        parte.comision = 10;
        ASSERT_TRUE(guarda(parte).ok());
        const QString cobro = rechazo([&] {
            guarda_vencimiento(bd(), "Recibos de Clientes",
                               {{"Numero", siguiente("Recibos de Clientes")}, {"Factura", g.numero}, {"Cliente", 7},
                                {"Importe", 12.1}, {"Estado", "Pagado"}, {"Vencimiento", QDate(2026, 3, 20)},
                                {"Moneda", moneda}},
                               true);
        });
        EXPECT_TRUE(cobro.contains("Sus facturas rectificativas la abonan")) << cobro.toStdString();
        const QString comision = rechazo([&] {
            guarda_vencimiento(bd(), "Pagos a Representantes",
                               {{"Numero Pago", siguiente("Pagos a Representantes")}, {"Factura", g.numero},
                                {"Representante", 3}, {"Importe", 2.0}, {"Estado", "Pendiente"},
                                {"Vencimiento", QDate(2026, 4, 20)}, {"Moneda", moneda}},
                               true);
        });
        EXPECT_TRUE(comision.contains("lo que queda de la comisión es")) << comision.toStdString();
        EXPECT_EQ(rechazo([&] {
                        guarda_vencimiento(bd(), "Pagos a Representantes",
                                           {{"Numero Pago", siguiente("Pagos a Representantes")}, {"Factura", g.numero},
                                            {"Representante", 3}, {"Importe", 1.0}, {"Estado", "Pendiente"},
                                            {"Vencimiento", QDate(2026, 4, 20)}, {"Moneda", moneda}},
                                           true);
                    }).toStdString(),
                  "")
            << "what is left of the commission is paid";
        bd().Execute("DELETE FROM [Pagos a Representantes]");
    }
}

// A credited invoice is not cancelled, in both agencies' words: the credit the agency holds says
// what is owed of it, so the cancellation is refused naming it and nothing changes (the books keep
// the invoice and its credit, which net to nothing). Once its credit is cancelled too, the invoice
// owes again and may be cancelled, and then nothing of it is owed.
TEST_F(SaldoFacturas, ACreditedInvoiceIsNotCancelled) {
    const ClaseDocumento& fv = clase(documentos::FacturasVenta);
    const ClaseDocumento& frv = clase(documentos::RectificativasVenta);
    for (const int motivo : {AnuladaVerifactu, AnuladaTbai}) {
        SCOPED_TRACE(motivo);
        Documento f = nuevo(fv, 2, 50);
        ASSERT_TRUE(guarda(f).ok());
        const ResultadoDocumento r = ServicioDocumentos::convierte(bd(), fv, f.numero, frv);
        ASSERT_TRUE(r.ok());
        try {
            (void)ServicioDocumentos::anula(bd(), fv, f.numero, motivo);
            ADD_FAILURE() << "a credited invoice was cancelled";
        } catch (const ErrorTarnex& e) {
            EXPECT_EQ(e.numero(), ErrorNoAnulable);
            EXPECT_TRUE(e.descripcion().contains(QStringLiteral("rectificativa nº %1").arg(documento_visto(r.numero))))
                << e.descripcion().toStdString();
            EXPECT_FALSE(e.descripcion().contains("se le debe devolver"));
        }
        EXPECT_FALSE(ServicioDocumentos::anulada(bd(), fv, f.numero));
        EXPECT_EQ(suma(fv, f.numero, false, "Pagado"), 12100) << "the credit's settlement stands";
        (void)ServicioDocumentos::anula(bd(), frv, r.numero, motivo);
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), 12100);
        const QString texto = ServicioDocumentos::anula(bd(), fv, f.numero, motivo);
        EXPECT_FALSE(texto.contains("se le debe devolver")) << "nothing was paid: " << texto.toStdString();
        EXPECT_EQ(suma(fv, f.numero, false, "Pendiente"), 0);
        EXPECT_EQ(suma(fv, f.numero, false, "Pagado"), 0);
    }
}

}  // namespace
}  // namespace tarnex::pruebas

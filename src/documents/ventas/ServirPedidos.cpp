/*
 * Reads a customer order with what was already served of it and turns the chosen lines into a new
 * note, invoice or rectifying invoice. `CargaPedido` sums the served quantities by article and
 * spreads them over the order's lines, which is what the window shows. `ServirPedido` filters the
 * lines through `lineas_a_servir`, builds a document from the stored order's header and saves it
 * with a writer made from a `PedidoServido`, which carries what the document model lacks. The
 * order is read and the document saved inside one transaction, and the returns before `confirma`
 * leave it unconfirmed.
 */
#include "documents/ventas/ServirPedidos.h"

#include "core/base/Avance.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/servicio/PedidoCambiado.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/ventas/EscritorVentas.h"

#include <QHash>
#include <algorithm>

namespace tarnex {

namespace {

// Empty until `fija_fallo_servir_prueba` sets it; `ServirPedido` hands it to the save as it is.
std::function<void()> fallo_prueba;

const QString kPedidos = QStringLiteral("Cabecera Pedidos de Clientes");

const QString& kTipoPedidos = documentos::PedidosClientes;

// Quantities are doubles, so sums and differences are rounded to the configured decimals before
// they are compared with 0: a remainder like 0.00000001 would otherwise count as a quantity.
double redondea_cantidad(double q) {
    return redondea(q, estado().DecCantidades);
}

// What the delivery notes or invoices linked to the order hold of each article (lower case). A
// cancelled invoice served nothing: what it held is pending again.
void suma_servido(BaseDatos& bd, const QString& tipo, qint32 pedido, QHash<QString, double>& servido) {
    // Both table names are this file's own.
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT l.[Articulo], SUM(l.[Cantidad]) FROM [Lineas %1] l "
                       "JOIN [Cabecera %1] c ON c.[Numero] = l.[Numero] "
                       "WHERE c.[Pedido Servido] = ?%2 GROUP BY l.[Articulo]")
            .arg(tipo, condicion_movimiento_vigente(bd, QStringLiteral("Cabecera ") + tipo, QStringLiteral("c"))),
        TipoRecordset::Dinamico, {pedido});
    while (!rs->Eof()) {
        const QString articulo = rs->valor(0).toString().toLower();
        // Adding under the lower-case key joins groups that differ just in letter case, and lets
        // the call for invoices add to what the call for notes left in the same map. Rows without
        // article are text lines and hold nothing to count.
        if (!articulo.isEmpty()) servido[articulo] += redondea_cantidad(rs->valor(1).toDouble());
        rs->MoveNext();
    }
}

// A stored 1 stays 1; 0, null or any other value becomes 2.
qint16 moneda_de(const QVariant& v) {
    return v.toInt() == 1 ? 1 : 2;
}

}  // namespace

const std::vector<DestinoServir>& destinos_servir() {
    // Built on the first call and kept until the program ends, so the pointers that
    // `destino_servir` returns into it stay valid.
    static const std::vector<DestinoServir> d = {
        {QStringLiteral("Albaran de Venta"), QStringLiteral("Albaranes de Venta"), false, false},
        {QStringLiteral("Factura de Venta"), QStringLiteral("Facturas de Venta"), true, false},
        {QStringLiteral("Factura Rectificativa de Venta"), QStringLiteral("Facturas Rectificativas de Venta"), false,
         true},
    };
    return d;
}

const DestinoServir* destino_servir(const QString& texto) {
    for (const DestinoServir& d : destinos_servir())
        if (d.texto == texto) return &d;
    return nullptr;
}

// Puts the reads of the header, the lines and the served sums inside one read transaction. A
// caller that already has its own transaction uses the overload below.
PedidoServir CargaPedido(qint32 numero) {
    BaseDatos& bd = base_datos_empresa();
    TransaccionLectura lectura(bd);
    return CargaPedido(bd, numero);
}

PedidoServir CargaPedido(BaseDatos& bd, qint32 numero) {
    PedidoServir p;
    p.numero = numero;
    auto cab = bd.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ?").arg(kPedidos),
                                TipoRecordset::Dinamico, {numero});
    // A missing order comes back with its number, `existe` false and no lines, so callers must
    // test `existe` first.
    if (cab->Eof()) return p;
    p.existe = true;
    p.moneda = moneda_de(cab->valor(QStringLiteral("Moneda")));
    p.cliente = cab->valor(QStringLiteral("Cliente")).toInt();
    p.descuento_pp = cab->valor(QStringLiteral("Descuento PP")).toDouble();
    p.gastos = cab->valor(QStringLiteral("Gastos")).toDouble();
    p.portes = cab->valor(QStringLiteral("Portes")).toDouble();
    cab.reset();

    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [Lineas Pedidos de Clientes] WHERE [Numero] = ? ORDER BY [Linea]"),
        TipoRecordset::Dinamico, {numero});
    while (!rs->Eof()) {
        p.lineas.push_back({linea_de_registro(*rs), 0});
        rs->MoveNext();
    }
    rs.reset();

    QHash<QString, double> servido;
    suma_servido(bd, QStringLiteral("Albaranes de Venta"), numero, servido);
    suma_servido(bd, QStringLiteral("Facturas de Venta"), numero, servido);
    // Each article's served quantity fills its lines in order; the last one takes the rest.
    QHash<QString, std::size_t> ultima;
    // Later positions overwrite earlier ones, so the map ends with the last line of each article.
    for (std::size_t i = 0; i < p.lineas.size(); ++i) ultima[p.lineas[i].linea.articulo.toLower()] = i;
    for (std::size_t i = 0; i < p.lineas.size(); ++i) {
        LineaPedidoServir& l = p.lineas[i];
        const QString clave = l.linea.articulo.toLower();
        if (clave.isEmpty() || !servido.contains(clave)) continue;
        double& resto = servido[clave];
        // With lines of 5 and 3 of one article and 6 served, the first takes 5 and the last 1.
        // With 10 served they take 5 and 5, so the last line's pending is -2 and the excess stays
        // visible instead of being lost.
        if (ultima.value(clave) == i) {
            l.servido = resto;
        } else {
            // `std::clamp` needs an upper bound not under the lower one, so a line ordered with a
            // negative quantity is given the range 0 to 0 and its share passes on to the next
            // line.
            l.servido = std::clamp(resto, 0.0, std::max(l.linea.cantidad, 0.0));
        }
        // `resto` is a reference into the map: the next line of the article starts from what is
        // left here.
        resto = redondea_cantidad(resto - l.servido);
    }
    return p;
}

std::optional<QString> pedido_cambiado(const PedidoServir& ahora, const std::vector<LineaPedidoServir>& mostrado,
                                       const std::vector<LineaDocVentas>& a_servir) {
    const auto vista = [](const std::vector<LineaPedidoServir>& lineas) {
        std::vector<LineaPedidoVista> v;
        for (const LineaPedidoServir& l : lineas) v.push_back({l.linea.articulo, l.linea.cantidad, l.servido, l.pendiente()});
        return v;
    };
    QHash<QString, double> pide;
    // Rows of the same article are added up before the comparison, so two rows of 2 ask for 4 and
    // cannot each pass on their own.
    for (const LineaDocVentas& l : a_servir)
        if (!l.articulo.isEmpty()) pide[l.articulo.toCaseFolded()] += l.cantidad;
    // The number is padded to seven digits, so order 100005 is named as 0100005.
    return pedido_cambiado(QStringLiteral("El pedido nº %1").arg(ahora.numero, 7, 10, QLatin1Char('0')),
                           vista(ahora.lineas), vista(mostrado), pide,
                           {QStringLiteral("servir"), QStringLiteral("servido")}, redondea_cantidad);
}

double cantidad_propuesta(const LineaPedidoServir& l) {
    return std::max(0.0, redondea_cantidad(l.pendiente()));
}

QString comprueba_numero_servir(const QString& entrada) {
    const QString t = entrada.trimmed();
    bool digitos = !t.isEmpty();
    // `isDigit` also accepts the digits of other scripts; the limit of 128 leaves just 0 to 9.
    for (QChar c : t) digitos = digitos && c.isDigit() && c.unicode() < 128;
    if (!digitos) return QStringLiteral("Solo se permiten valores numéricos");
    // "1300005" passes because its last five digits give 5; "1300000" is refused for its counter
    // of 0.
    if (t.size() != 7 || t.right(5).toInt() == 0)
        return QStringLiteral("El número debe tener 7 cifras: 2 de serie y 5 de contador, mayor que 0.");
    return {};
}

std::vector<LineaDocVentas> lineas_a_servir(const std::vector<LineaDocVentas>& filas) {
    std::vector<LineaDocVentas> r;
    for (const LineaDocVentas& l : filas) {
        const bool articulo = !l.articulo.trimmed().isEmpty();
        // An article row is judged by its rounded quantity, so 0.001 at two decimals is dropped
        // while a negative quantity stays. A row without article is judged by its description
        // alone.
        if (articulo ? redondea_cantidad(l.cantidad) == 0 : l.descripcion.trimmed().isEmpty()) continue;
        LineaDocVentas x = l;
        // Serving leaves serial numbers out.
        x.numero_serie.clear();
        x.residuo = 0;
        r.push_back(std::move(x));
    }
    return r;
}

ResultadoServir ServirPedido(const PeticionServir& p, Avance* avance, QString* rechazo) {
    const DestinoServir* d = destino_servir(p.destino);
    if (!d) return ResultadoServir::SinLineas;
    const std::vector<LineaDocVentas> lineas = lineas_a_servir(p.lineas);
    // Text lines alone make no document: at least one article line must be left after the filter.
    if (std::none_of(lineas.begin(), lineas.end(), [](const LineaDocVentas& l) { return !l.articulo.trimmed().isEmpty(); }))
        return ResultadoServir::SinLineas;

    BaseDatos& bd = base_datos_empresa();
    const ClaseDocumento& destino = ServicioDocumentos::clase(d->tipo);
    // The order is read and the new document saved in one transaction: the save nests in it.
    Transaccion tr(bd);
    const std::optional<Documento> pedido = ServicioDocumentos::carga(bd, ServicioDocumentos::clase(kTipoPedidos), p.pedido);
    if (!pedido) return ResultadoServir::PedidoNoExiste;

    // The order's header as it stands, dated today, with the three amounts as shown.
    Documento doc(destino);
    doc.numero = p.numero;
    doc.fecha = hoy();
    for (Campo c : {Campo::Obra, Campo::Tercero, Campo::Observaciones, Campo::Representante, Campo::Comision,
                    Campo::FormaPago, Campo::FechaCaducidad, Campo::RazonSocial, Campo::Domicilio,
                    Campo::CodigoPostal, Campo::Poblacion, Campo::Provincia, Campo::Pais, Campo::Telefono,
                    Campo::Notas, Campo::Transportista})
        doc.fija(c, pedido->valor(c));
    doc.aplicar_comision = pedido->aplicar_comision;
    doc.portes_debidos = pedido->portes_debidos;
    doc.descuento_pp = a_simple(p.descuento_pp);
    doc.gastos = a_simple(p.gastos);
    doc.portes = a_simple(p.portes);
    doc.lineas.insert(doc.lineas.end(), lineas.begin(), lineas.end());
    // Last point where a stop is obeyed; from here on the save runs to its end.
    if (avance && avance->para()) return ResultadoServir::Detenido;

    PedidoServido servido;
    servido.pedido = p.pedido;
    // Gives, for example, "En Factura de Venta nº 1300005".
    servido.marca = QStringLiteral("En ") + d->texto + QStringLiteral(" nº ") + QString::number(p.numero);
    {
        // What the model does not carry: the order's currency and author, kept by the new document.
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Moneda], [Realizado por] FROM [%1] WHERE [Numero] = ?").arg(kPedidos),
                                   TipoRecordset::Dinamico, {p.pedido});
        // Read without testing for a row: the same transaction has just loaded this order by its
        // number.
        servido.moneda = moneda_de(rs->valor(0));
        servido.realizado_por = rs->valor(1).toString();
    }
    doc.moneda = servido.moneda;
    servido.recibos = d->recibos;
    servido.mostrado = p.mostrado;
    // The order's advance goes with a note or an invoice served from it.
    servido.entrega = d->recibos || d->tipo == QLatin1String("Albaranes de Venta");
    const ResultadoDocumento r = ServicioDocumentos::guarda(bd, *escritor_pedido_servido(servido), doc, true, false,
                                                            fallo_prueba);
    // Just `Hecho` goes on to the confirmation. The refusal's text is copied when the caller gave
    // somewhere to put it, and an outcome without a result of its own is thrown.
    switch (r.estado) {
        case ResultadoDocumento::Estado::Hecho: break;
        case ResultadoDocumento::Estado::NumeroExiste: return ResultadoServir::NumeroExiste;
        case ResultadoDocumento::Estado::NoEncontrado: return ResultadoServir::PedidoNoExiste;
        case ResultadoDocumento::Estado::Rechazado:
            if (rechazo) *rechazo = r.texto;
            return ResultadoServir::Cambiado;
        default: throw ErrorTarnex(errores::ArgumentoNoValido, r.texto);
    }
    tr.confirma();
    if (avance) avance->avanza();
    return ResultadoServir::Hecho;
}

// The function stays set for later serves until another call replaces it; an empty one takes it
// off.
void fija_fallo_servir_prueba(std::function<void()> f) {
    fallo_prueba = std::move(f);
}

}  // namespace tarnex

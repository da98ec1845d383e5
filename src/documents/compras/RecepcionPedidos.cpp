/*
 * Compares a supplier order with what its delivery notes and invoices brought, and turns what is
 * received now into a new purchase document. The reading adds up the received quantities per
 * article and shares them over the order's lines; the window shows that result and hands it back
 * as `mostrado` with the receipt. The receipt builds a document from the stored order and the
 * window's texts, then passes it to the document service with a writer that knows the order. It
 * all happens inside one transaction that is confirmed only after the service accepts the
 * document.
 */
#include "documents/compras/RecepcionPedidos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/Definiciones.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/compras/LineasCompras.h"
#include "documents/servicio/PedidoCambiado.h"
#include "documents/compras/EscritorCompras.h"
#include "documents/compras/PedidosAlbaranesCompra.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/FacturasVigentes.h"

#include <QHash>
#include <QVariantList>
#include <algorithm>

namespace tarnex {

namespace {

const QString TablaPedidos = QStringLiteral("Cabecera Pedidos a Proveedores");
const QString LineasPedidos = QStringLiteral("Lineas Pedidos a Proveedores");
const QString TipoPedidos = QStringLiteral("Pedidos a Proveedores");

// Held inside a function so that the hook exists from its first use; it stays set for later
// receipts until another one replaces it.
std::function<void()>& fallo_prueba() {
    static std::function<void()> f;
    return f;
}

// The number goes out without decimals so that `a_largo` can read it back when the line is
// received; an unset value becomes an empty text, not "0".
QString texto_obra(const QVariant& v) {
    if (v.isNull()) return {};
    return QString::number(static_cast<qint64>(v.toDouble()));
}

// Quantity as the window shows it and reads it back: rounded to the quantity decimals.
double cantidad_redondeada(double q) {
    return redondea(q, estado().DecCantidades);
}

// Received per article (case-insensitive code) in the documents made from the order, as what they
// moved counts.
QHash<QString, double> recibido_por_articulo(BaseDatos& bd, qint32 pedido) {
    QHash<QString, double> r;
    // Rectifying invoices are not added up here, though an order can be received into one:
    // receiving that way leaves the pending quantities as they were.
    for (const char* tipo : {"Albaranes de Compra", "Facturas de Compra"}) {
        const QString t = QString::fromLatin1(tipo);
        auto rs = bd.OpenRecordset(
            QStringLiteral("SELECT l.[Articulo], SUM(l.[Cantidad]) FROM [Lineas %1] l "
                           "JOIN [Cabecera %1] c ON c.[Numero] = l.[Numero] "
                           "WHERE c.[Pedido Recibido] = ?%2 GROUP BY l.[Articulo] COLLATE NOCASE")
                .arg(t, condicion_movimiento_vigente(bd, QStringLiteral("Cabecera ") + t, QStringLiteral("c"))),
            TipoRecordset::Dinamico, {pedido});
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString k = rs->valor(0).toString().toCaseFolded();
            // Adds instead of assigning, because an article can come from both notes and invoices.
            // NOCASE folds ASCII letters only, so codes that differ in the case of an accented
            // letter arrive as separate rows and are joined here by the folded key.
            r[k] += cantidad_redondeada(rs->valor(1).toDouble());
        }
    }
    return r;
}

// Names are lowered here and the caller lowers the one it looks for, so the case a column was
// created with does not matter.
QStringList campos_de(BaseDatos& bd, const QString& tabla) {
    QStringList r;
    for (const DefCampo& c : bd.definicion_tabla(tabla).Campos) r << c.Nombre.toLower();
    return r;
}

// A blank or unreadable date becomes a null of date type; `toDate()` on it gives an invalid date.
QVariant fecha_o_nula(const QString& texto) {
    const QDate f = texto.trimmed().isEmpty() ? QDate() : a_fecha(texto);
    return f.isValid() ? QVariant(f) : QVariant(QMetaType(QMetaType::QDate));
}

}  // namespace

QString numero_pedido_texto(const QString& serie, const QString& contador) {
    // The texts are joined before they are read as one number, so the counter's own leading zeros
    // set the place of the series: "5" and "00012" give 500012, shown as 0500012.
    const qint32 n = a_largo(serie.trimmed() + contador.trimmed());
    return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
}

std::optional<PedidoRecepcion> lee_pedido_recepcion(qint32 numero) {
    BaseDatos& bd = base_datos_empresa();
    // One read transaction covers the header, the received sums and the lines, so that the three
    // come from the same state of the data.
    TransaccionLectura lectura(bd);
    return lee_pedido_recepcion(bd, numero);
}

std::optional<PedidoRecepcion> lee_pedido_recepcion(BaseDatos& bd, qint32 numero) {
    PedidoRecepcion p;
    p.numero = numero;
    {
        auto rs = bd.OpenRecordset(
            QStringLiteral("SELECT [Descuento PP], [Gastos], [Portes], [Moneda] FROM [%1] WHERE [Numero] = ?")
                .arg(TablaPedidos),
            TipoRecordset::Dinamico, {numero});
        if (rs->Eof()) return std::nullopt;
        // Any stored value other than 1, an unset one included, is read as 2. The amounts below
        // are formatted with this currency, so it has to be settled first.
        p.moneda = rs->valor(3).toInt() == 1 ? 1 : 2;
        p.descuento_pp = formatea(rs->valor(0), formato::Descuento);
        p.gastos = formatea(rs->valor(1), p.moneda);
        p.portes = formatea(rs->valor(2), p.moneda);
    }
    const QHash<QString, double> recibido = recibido_por_articulo(bd, numero);
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT [Linea], [Articulo], [Descripcion], [Coste], [Cantidad], [Precio], [Lote], "
                       "[Caducidad], [Descuento], [IVA], [RE], [Obra] FROM [%1] WHERE [Numero] = ? "
                       "ORDER BY [Linea]")
            .arg(LineasPedidos),
        TipoRecordset::Dinamico, {numero});
    for (; !rs->Eof(); rs->MoveNext()) {
        LineaPedidoRecepcion l;
        l.linea = rs->valor(0).toInt();
        l.articulo = rs->valor(1).toString();
        l.descripcion = rs->valor(2).toString();
        l.coste = formatea(rs->valor(3), p.moneda);
        l.pedida = rs->valor(4).toDouble();
        l.precio = formatea(rs->valor(5), p.moneda);
        l.lote = rs->valor(6).toString();
        l.caducidad = formatea(rs->valor(7));
        l.descuento = formatea(rs->valor(8), formato::Descuento);
        l.iva = formatea(rs->valor(9));
        l.re = formatea(rs->valor(10));
        l.obra = texto_obra(rs->valor(11));
        p.lineas.push_back(l);
    }
    // Each article's received quantity goes to its lines in order, up to what each ordered; the
    // last line of the article takes what is left, excess included.
    QHash<QString, int> ultima;
    // A later line overwrites an earlier one, which leaves the index of the last line of each
    // article.
    for (int i = 0; i < static_cast<int>(p.lineas.size()); ++i)
        ultima[p.lineas[static_cast<std::size_t>(i)].articulo.toCaseFolded()] = i;
    QHash<QString, double> queda = recibido;
    for (int i = 0; i < static_cast<int>(p.lineas.size()); ++i) {
        LineaPedidoRecepcion& l = p.lineas[static_cast<std::size_t>(i)];
        const QString k = l.articulo.toCaseFolded();
        // A reference, so what one line takes is gone for the article's next line. An article with
        // nothing received gets a 0 entry here.
        double& resto = queda[k];
        // Lines of 10 and 5 of one article with 12 received take 10 and 2, leaving 0 and 3
        // pending. With 18 received they take 10 and 8: the last line shows -3 pending and starts
        // with 0 to receive.
        l.servida = ultima.value(k) == i ? resto : std::clamp(l.pedida, 0.0, std::max(resto, 0.0));
        resto -= l.servida;
        l.pendiente = cantidad_redondeada(l.pedida - l.servida);
        l.a_recibir = std::max(0.0, l.pendiente);
    }
    return p;
}

std::optional<QString> pedido_recepcion_cambiado(BaseDatos& bd, qint32 pedido,
                                                 const std::vector<LineaPedidoRecepcion>& mostrado,
                                                 const std::vector<LineaDocumento>& a_recibir) {
    const QString nombre = QStringLiteral("El pedido a proveedor nº %1").arg(pedido, 7, 10, QLatin1Char('0'));
    // Reads through the caller's `bd`, so the comparison sees the order as it stands inside the
    // transaction that will write the receipt.
    const std::optional<PedidoRecepcion> ahora = lee_pedido_recepcion(bd, pedido);
    if (!ahora)
        return nombre + QStringLiteral(" ya no existe.\nNo se ha generado ningún documento: cargue el pedido de nuevo "
                                       "para ver lo que queda pendiente.");
    // Only the article and the three quantities are compared; a price, description or lot changed
    // in the order meanwhile does not count as a change here.
    const auto vista = [](const std::vector<LineaPedidoRecepcion>& lineas) {
        std::vector<LineaPedidoVista> v;
        for (const LineaPedidoRecepcion& l : lineas) v.push_back({l.articulo, l.pedida, l.servida, l.pendiente});
        return v;
    };
    // Quantities are added up per folded code, as the received ones are, since one article may
    // fill several grid rows. Rows without an article ask for nothing.
    QHash<QString, double> pide;
    for (const LineaDocumento& l : a_recibir)
        if (!l.articulo.isEmpty()) pide[l.articulo.toCaseFolded()] += l.cantidad;
    return pedido_cambiado(nombre, vista(ahora->lineas), vista(mostrado), pide,
                           {QStringLiteral("recibir"), QStringLiteral("recibido")}, cantidad_redondeada);
}

// The list is built once and lives as long as the program, so the pointers that
// `destino_recepcion` gives out stay valid.
const std::vector<DestinoRecepcion>& destinos_recepcion() {
    static const std::vector<DestinoRecepcion> d = {
        {QStringLiteral("Albaran de Compra"), QStringLiteral("Albaranes de Compra"),
         QStringLiteral("Su Albaran"), QStringLiteral("frmDocCompras"), QStringLiteral(" el ")},
        {QStringLiteral("Factura de Compra"), QStringLiteral("Facturas de Compra"),
         QStringLiteral("Su Factura"), QStringLiteral("frmFacCompras"), QStringLiteral(" la ")},
        // Rectifying invoices keep the supplier's number in `Su Factura` too.
        {QStringLiteral("Factura Rectificativa de Compra"), QStringLiteral("Facturas Rectificativas de Compra"),
         QStringLiteral("Su Factura"), QStringLiteral("frmFacRectificativasCompras"), QStringLiteral(" la ")},
    };
    return d;
}

// The text has to match an entry exactly, case included; otherwise the result is null, which
// `recibir_pedido` answers with SinPedido before it opens a transaction.
const DestinoRecepcion* destino_recepcion(const QString& entrada) {
    for (const DestinoRecepcion& d : destinos_recepcion())
        if (d.entrada == entrada) return &d;
    return nullptr;
}

QString texto_fin_recepcion(const DestinoRecepcion& d, const QString& numero_texto) {
    return QStringLiteral("Proceso terminado con éxito.") + QLatin1Char('\n') + QStringLiteral("Se ha generado") +
           d.articulo + d.entrada + QStringLiteral(" con número ") + numero_texto + QLatin1Char('.') +
           QLatin1Char('\n') + QStringLiteral("¿Desea comprobarlo ahora?");
}

void fija_fallo_prueba_recepcion(std::function<void()> f) {
    fallo_prueba() = std::move(f);
}

// Each return before `confirma` leaves the transaction unconfirmed, so nothing of the receipt
// stays. `rechazo` is filled only when the service turned the document down; SinPedido leaves it
// untouched.
ResultadoRecepcion recibir_pedido(const Recepcion& r, ResultadoDocumento* rechazo) {
    const DestinoRecepcion* d = destino_recepcion(r.entrada);
    if (!d) return ResultadoRecepcion::SinPedido;
    const qint32 numero = a_largo(r.numero_texto);

    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    auto pedido = bd.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ?").arg(TablaPedidos),
                                   TipoRecordset::Dinamico, {r.pedido});
    if (pedido->Eof()) return ResultadoRecepcion::SinPedido;

    const QStringList campos_pedido = campos_de(bd, TablaPedidos);
    // A column that the order's table lacks gives an empty value, which the conversions below turn
    // into 0 or an empty text.
    auto del_pedido = [&](const QString& campo) {
        return campos_pedido.contains(campo.toLower()) ? pedido->valor(campo) : QVariant();
    };
    // The new document as the target's save takes it: header from the order, today's date, the
    // lines with their stock (article, components, lot; the lines carry no serial numbers) and
    // the articles' purchase prices; no payments.
    Documento doc(ServicioDocumentos::clase(d->tipo));
    doc.numero = numero;
    doc.fecha = hoy();
    doc.tercero = del_pedido(QStringLiteral("Proveedor")).toInt();
    doc.su_numero = del_pedido(QStringLiteral("Su Pedido")).toString();
    doc.observaciones = del_pedido(QStringLiteral("Observaciones")).toString();
    doc.forma_pago = del_pedido(QStringLiteral("Forma de Pago")).toInt();
    doc.transportista = del_pedido(QStringLiteral("Transportista")).toString();
    // Only "P" means prepaid carriage: an empty or missing value counts as carriage due.
    doc.portes_debidos = del_pedido(QStringLiteral("Tipo Portes")).toString() != QLatin1String("P");
    // Discount, expenses and carriage come from the receipt and not from the stored order, so the
    // figures the window sent are the ones that count.
    doc.descuento_pp = a_simple(r.descuento_pp);
    doc.gastos = a_simple(r.gastos);
    doc.portes = a_simple(r.portes);
    doc.moneda = del_pedido(QStringLiteral("Moneda")).toInt();
    // The order's advance goes with the note or invoice received: the payments of the invoice
    // are planned less it.
    if (d->tipo != QLatin1String("Facturas Rectificativas de Compra"))
        doc.entrega_cuenta = del_pedido(QStringLiteral("EntregaCuenta")).toDouble();
    // This link is what `recibido_por_articulo` searches for: without it the quantities of a note
    // or invoice would still show as pending the next time the order is read.
    doc.pedido_recibido = r.pedido;
    doc.planificar_vencimientos = false;
    // `del_pedido` reads through this recordset, so it must not be called after this point.
    pedido.reset();
    doc.lineas.reserve(r.lineas.size());
    for (const LineaRecepcion& l : r.lineas) {
        // The grid holds display texts, so each figure is parsed back here; a figure formatted
        // with fewer decimals than the order stores is received as it was shown.
        LineaCompra c;
        c.articulo = l.articulo;
        c.descripcion = l.descripcion;
        c.coste = a_simple(l.coste);
        c.lote = l.lote;
        c.caducidad = fecha_o_nula(l.caducidad).toDate();
        c.cantidad = a_simple(l.cantidad);
        c.precio = a_simple(l.precio);
        c.descuento = a_simple(l.descuento);
        c.iva = a_simple(l.iva);
        c.re = a_simple(l.re);
        c.obra = a_largo(l.obra);
        doc.lineas.push_back(c);
    }
    PedidoRecibido recibido;
    recibido.pedido = r.pedido;
    recibido.marca = QStringLiteral("En ") + d->entrada + QStringLiteral(" nº ") + r.numero_texto;
    // The lines as the window showed them travel with the writer, for the check against the order
    // as it is stored now.
    recibido.mostrado = r.mostrado;
    const ResultadoDocumento guardado = ServicioDocumentos::guarda(bd, *escritor_pedido_recibido(std::move(recibido)),
                                                                   doc, true, false, fallo_prueba());
    // Copied before the states are told apart, so a taken number and a refusal both leave the
    // service's text to the caller.
    if (!guardado.ok() && rechazo) *rechazo = guardado;
    if (guardado.estado == ResultadoDocumento::Estado::NumeroExiste) return ResultadoRecepcion::NumeroExiste;
    if (!guardado.ok()) return ResultadoRecepcion::Rechazada;
    tr.confirma();
    return ResultadoRecepcion::Hecha;
}

}  // namespace tarnex

/*
 * Stores manufactures of composite articles and keeps stock in step with them. Each operation is
 * built from mueve(), which makes or reverses one version of a manufacture, and runs in a single
 * transaction with any change to [Fabricaciones], so record and stock change together. An edit is
 * a reversal of the old version followed by the making of the new one. The functions return the
 * messages for the user in the order in which the movements produced them.
 */
#include "masters/auxiliaries/Fabricaciones.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "masters/articles/MovimientosStock.h"

#include <QVariantList>

namespace tarnex {

QString aviso_stock_minimo(const QString& referencia, const QString& descripcion,
                           const QString& stock, const QString& minimo) {
    return QStringLiteral("Articulo ") + referencia + QStringLiteral(" - ") + descripcion +
           QLatin1Char('\r') + QStringLiteral("STOCK INFERIOR AL MINIMO.") + QLatin1Char('\r') +
           QStringLiteral("Stock Actual: ") + stock + QLatin1Char('\r') +
           QStringLiteral("Stock Minimo: ") + minimo;
}

namespace {

// An invalid date is stored as null, and lee_fabricacion turns a null back into an invalid date,
// so an empty date survives the round trip.
QVariant fecha_o_nula(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

// Selecting the constant 1 means that a null can only come from a missing row, not from an empty
// field of the article.
bool existe_articulo(BaseDatos& bd, const QString& articulo) {
    return !bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Articulos] WHERE [Referencia] = ?"),
                              {articulo})
                .isNull();
}

// The components left below their minimum, compared as the quantities are shown.
void avisos_componentes(BaseDatos& bd, const QString& articulo, QStringList& mensajes) {
    // The query is only a coarse filter, with nulls counted as 0: minimum 10 and stock 10.5 pass
    // it, as 11 > 10.5, and are dropped below. A component used on two lines is reported twice.
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT a.[Referencia], a.[Descripcion], a.[Stock], a.[Stock Minimo], "
                       "a.[No Avisar Stock] FROM [Articulos Compuestos] c JOIN [Articulos] a "
                       "ON a.[Referencia] = c.[Referencia] WHERE c.[Articulo] = ? "
                       // Only those that may show below their minimum; the exact test follows.
                       "AND COALESCE(a.[No Avisar Stock], 0) = 0 "
                       "AND COALESCE(a.[Stock Minimo], 0) + 1 > COALESCE(a.[Stock], 0) "
                       "ORDER BY c.[Linea]"),
        TipoRecordset::Dinamico, {articulo});
    for (; !rs->Eof(); rs->MoveNext()) {
        if (rs->valor(4).toBool()) continue;
        const QString stock = formatea(rs->valor(2).isNull() ? 0.0 : rs->valor(2).toDouble(),
                                       formato::Cantidades);
        const QString minimo = formatea(rs->valor(3).isNull() ? 0.0 : rs->valor(3).toDouble(),
                                        formato::Cantidades);
        // Both sides are compared as rounded for display, so a warning cannot show two equal
        // figures. With two decimals, a stock of 4.999 against a minimum of 5 reads 5,00 on both
        // sides and gives none.
        if (a_simple(minimo) > a_simple(stock))
            mensajes << aviso_stock_minimo(rs->valor(0).toString(), rs->valor(1).toString(), stock,
                                           minimo);
    }
}

// The movement of one version of a manufacture: "mas" makes it, "menos" reverses it. An article
// that is gone moves nothing.
void mueve(BaseDatos& bd, const Fabricacion& f, const QString& sentido, bool con_lotes,
           QStringList& mensajes) {
    if (!existe_articulo(bd, f.articulo)) return;
    // Components move against the article: making 10 units adds 10 to the article and takes the
    // matching components out, and reversing does the opposite. The quantity is passed unchanged;
    // only the direction word differs.
    const QString contrario =
        sentido == QLatin1String(SentidoMas) ? QString::fromLatin1(SentidoMenos)
                                             : QString::fromLatin1(SentidoMas);
    movimiento_stock_componentes(bd, f.articulo, f.cantidad, contrario, true);
    if (con_lotes) movimiento_lote(bd, f.articulo, f.cantidad, f.lote, f.caducidad, sentido);
    movimiento_stock_articulo(bd, f.articulo, f.cantidad, sentido);
    // This must follow the movements, because it reads the stock they leave behind.
    avisos_componentes(bd, f.articulo, mensajes);
    mensajes << QString::fromLatin1(MensajeProcesoCorrecto);
}

// The order is that of the column lists in both the INSERT and the UPDATE of guarda_fabricacion; a
// new field has to be added at the same position in all three.
QVariantList valores(const Fabricacion& f) {
    return {f.numero, fecha_o_nula(f.fecha), f.articulo, f.cantidad, f.lote,
            fecha_o_nula(f.caducidad), f.observaciones};
}

}  // namespace

std::optional<Fabricacion> lee_fabricacion(BaseDatos& bd, qint32 numero) {
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT [Numero Fabricacion], [Fecha], [Articulo], [Cantidad], [Lote], "
                       "[Caducidad], [Observaciones] FROM [Fabricaciones] "
                       "WHERE [Numero Fabricacion] = ?"),
        TipoRecordset::Dinamico, {numero});
    if (rs->Eof()) return std::nullopt;
    Fabricacion f;
    f.numero = rs->valor(0).toInt();
    f.fecha = rs->valor(1).toDate();
    f.articulo = rs->valor(2).toString();
    f.cantidad = rs->valor(3).toDouble();
    f.lote = rs->valor(4).toString();
    f.caducidad = rs->valor(5).toDate();
    f.observaciones = rs->valor(6).toString();
    return f;
}

QStringList guarda_fabricacion(BaseDatos& bd, const Fabricacion& nueva,
                               const std::optional<Fabricacion>& anterior, bool con_lotes) {
    // A manufacture of an article that does not exist would move nothing now and a later
    // article of that code when it is reversed.
    if (!existe_articulo(bd, nueva.articulo))
        throw ErrorTarnex(ErrorArticuloFabricacion, QStringLiteral("El código ") + nueva.articulo +
                                                        QStringLiteral(" no existe."));
    QStringList mensajes;
    Transaccion tr(bd);
    if (anterior) {
        // The old version is reversed with its own article, quantity and lot, which may all differ
        // from the new ones. Going from 10 to 12 units of one article moves it by -10 and then
        // +12, a net 2.
        mueve(bd, *anterior, QString::fromLatin1(SentidoMenos), con_lotes, mensajes);
        QVariantList v = valores(nueva);
        // The WHERE clause needs the old number, because the edit may change the number itself.
        v << anterior->numero;
        bd.Execute(QStringLiteral("UPDATE [Fabricaciones] SET [Numero Fabricacion] = ?, [Fecha] = ?, "
                                  "[Articulo] = ?, [Cantidad] = ?, [Lote] = ?, [Caducidad] = ?, "
                                  "[Observaciones] = ? WHERE [Numero Fabricacion] = ?"),
                   v);
    } else {
        // Checked before anything is inserted or moved, so a number already in use leaves the
        // stock as it was.
        if (lee_fabricacion(bd, nueva.numero))
            throw ErrorTarnex(ErrorNumeroFabricacion, QStringLiteral("Este código ya existe."));
        bd.Execute(QStringLiteral("INSERT INTO [Fabricaciones] ([Numero Fabricacion], [Fecha], "
                                  "[Articulo], [Cantidad], [Lote], [Caducidad], [Observaciones]) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   valores(nueva));
    }
    mueve(bd, nueva, QString::fromLatin1(SentidoMas), con_lotes, mensajes);
    tr.confirma();
    return mensajes;
}

// Moves stock only and does not touch [Fabricaciones]. Passing just anterior reverses a
// manufacture, just nueva makes one, and both replace one by the other; with neither, the list
// comes back empty.
QStringList mueve_fabricacion(BaseDatos& bd, const std::optional<Fabricacion>& anterior,
                              const std::optional<Fabricacion>& nueva, bool con_lotes) {
    QStringList mensajes;
    Transaccion tr(bd);
    if (anterior) mueve(bd, *anterior, QString::fromLatin1(SentidoMenos), con_lotes, mensajes);
    if (nueva) mueve(bd, *nueva, QString::fromLatin1(SentidoMas), con_lotes, mensajes);
    tr.confirma();
    return mensajes;
}

QStringList elimina_fabricacion(BaseDatos& bd, const Fabricacion& guardada, bool con_lotes) {
    QStringList mensajes;
    Transaccion tr(bd);
    // The reversal relies on guardada holding the values that were stored, since they are not read
    // again here. If the article is gone, nothing moves and no message is returned, but the record
    // is still deleted.
    mueve(bd, guardada, QString::fromLatin1(SentidoMenos), con_lotes, mensajes);
    bd.Execute(QStringLiteral("DELETE FROM [Fabricaciones] WHERE [Numero Fabricacion] = ?"),
               {guardada.numero});
    tr.confirma();
    return mensajes;
}

}  // namespace tarnex

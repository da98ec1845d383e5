#include "masters/articles/MovimientosStock.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"

namespace tarnex {

namespace {

// The article's lots and serial numbers are few; every look-up below starts from the article's
// key prefix (Articulo, Linea), so none of them reads more than that article's rows.

QVariant fecha_o_nulo(const QDate& f) {
    return es_fecha_cero(f) ? QVariant() : QVariant(f);
}

bool es_cero_en_cantidades(double v) {
    return redondea(v, estado().DecCantidades) == 0;
}

bool tiene_campo(BaseDatos& bd, const QString& tabla, const QString& campo) {
    return bd.definicion_tabla(tabla).posicion_campo(campo) >= 0;
}

}  // namespace

int signo_sentido(const QString& sentido) {
    if (sentido == QLatin1String(SentidoMas)) return 1;
    if (sentido == QLatin1String(SentidoMenos)) return -1;
    return 0;
}

qint32 siguiente_linea_lotes(BaseDatos& bd, const QString& articulo) {
    return bd.valor_consulta(
                 QStringLiteral("SELECT MAX([Linea]) FROM [Articulos por Lotes] WHERE [Articulo] = ?"),
                 {articulo})
               .toInt() +
           1;
}

qint32 siguiente_linea_series(BaseDatos& bd, const QString& articulo) {
    return bd.valor_consulta(QStringLiteral("SELECT MAX([Linea]) FROM [Articulos por Numeros de "
                                            "Serie] WHERE [Articulo] = ?"),
                             {articulo})
               .toInt() +
           1;
}

void movimiento_lote(BaseDatos& bd, const QString& articulo, double cantidad, const QString& lote,
                     const QDate& caducidad, const QString& sentido) {
    const int signo = signo_sentido(sentido);
    if (signo == 0 || es_cero_en_cantidades(cantidad)) return;
    const double delta = signo * cantidad;
    Transaccion tr(bd);
    // A row without lot may have kept a Null lot.
    QString sql = QStringLiteral(
        "SELECT [Linea] FROM [Articulos por Lotes] WHERE [Articulo] = ? AND "
        "([Lote] = ? OR ([Lote] IS NULL AND ? = ''))");
    QVariantList p{articulo, lote, lote};
    if (!es_fecha_cero(caducidad)) {
        sql += QStringLiteral(" AND substr([Caducidad], 1, 10) = ?");
        p << caducidad.toString(Qt::ISODate);
    }
    sql += QStringLiteral(" ORDER BY [Linea] LIMIT 1");
    const QVariant linea = bd.valor_consulta(sql, p);
    if (linea.isNull()) {
        bd.Execute(QStringLiteral("INSERT INTO [Articulos por Lotes] ([Articulo], [Linea], [Lote], "
                                  "[Caducidad], [Cantidad], [Notas]) VALUES (?, ?, ?, ?, ?, '')"),
                   {articulo, siguiente_linea_lotes(bd, articulo), lote, fecha_o_nulo(caducidad),
                    delta});
    } else {
        bd.Execute(QStringLiteral("UPDATE [Articulos por Lotes] SET [Cantidad] = "
                                  "COALESCE([Cantidad], 0) + ? WHERE [Articulo] = ? AND [Linea] = ?"),
                   {delta, articulo, linea});
        const double queda = bd.valor_consulta(QStringLiteral("SELECT COALESCE([Cantidad], 0) FROM "
                                                              "[Articulos por Lotes] WHERE "
                                                              "[Articulo] = ? AND [Linea] = ?"),
                                               {articulo, linea})
                                 .toDouble();
        if (es_cero_en_cantidades(queda))
            bd.Execute(QStringLiteral(
                           "DELETE FROM [Articulos por Lotes] WHERE [Articulo] = ? AND [Linea] = ?"),
                       {articulo, linea});
    }
    tr.confirma();
}

void movimiento_numero_serie(BaseDatos& bd, const QString& articulo, const QString& numero_serie,
                             const QString& sentido) {
    const int signo = signo_sentido(sentido);
    if (signo == 0 || numero_serie.isEmpty()) return;
    Transaccion tr(bd);
    if (signo > 0) {
        bd.Execute(QStringLiteral("INSERT INTO [Articulos por Numeros de Serie] ([Articulo], "
                                  "[Linea], [Numero Serie], [Descripcion], [Notas]) "
                                  "VALUES (?, ?, ?, '', '')"),
                   {articulo, siguiente_linea_series(bd, articulo), numero_serie});
    } else {
        bd.Execute(QStringLiteral(
                       "DELETE FROM [Articulos por Numeros de Serie] WHERE [Articulo] = ? AND "
                       "[Linea] = (SELECT MIN([Linea]) FROM [Articulos por Numeros de Serie] "
                       "WHERE [Articulo] = ? AND [Numero Serie] = ?)"),
                   {articulo, articulo, numero_serie});
    }
    tr.confirma();
}

namespace {

// The components' move once the article is known to be composite.
void mueve_componentes(BaseDatos& bd, const QString& articulo, double delta, bool siempre = false) {
    if (!siempre && GetSetting(QStringLiteral("Opciones"), QStringLiteral("StockComponentes")) ==
                        QLatin1String("No"))
        return;
    // One relative update per component article; a component named on two rows moves by both.
    // The composition is read once: a correlated update would scan it again for every component.
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT [Referencia], TOTAL([Cantidad]) FROM [Articulos Compuestos] "
                       "WHERE [Articulo] = ? GROUP BY [Referencia]"),
        TipoRecordset::Dinamico, {articulo});
    std::vector<std::pair<QVariant, double>> componentes;
    for (; !rs->Eof(); rs->MoveNext()) componentes.emplace_back(rs->valor(0), rs->valor(1).toDouble());
    rs->Close();
    for (const auto& [referencia, cantidad] : componentes)
        bd.Execute(QStringLiteral("UPDATE [Articulos] SET [Stock] = COALESCE([Stock], 0) + ? "
                                  "WHERE [Referencia] = ?"),
                   {delta * cantidad, referencia});
}

}  // namespace

void movimiento_stock_componentes(BaseDatos& bd, const QString& articulo, double cantidad,
                                  const QString& sentido, bool siempre) {
    const int signo = signo_sentido(sentido);
    if (signo == 0) return;
    Transaccion tr(bd);
    if (siempre) {
        mueve_componentes(bd, articulo, signo * cantidad, true);
        tr.confirma();
        return;
    }
    const QVariant compuesto = bd.valor_consulta(
        QStringLiteral("SELECT [Compuesto] FROM [Articulos] WHERE [Referencia] = ?"), {articulo});
    if (compuesto.toBool()) mueve_componentes(bd, articulo, signo * cantidad);
    tr.confirma();
}

void movimiento_stock_articulo(BaseDatos& bd, const QString& articulo, double cantidad,
                               const QString& sentido) {
    const int signo = signo_sentido(sentido);
    if (signo == 0) return;
    Transaccion tr(bd);
    bd.Execute(QStringLiteral("UPDATE [Articulos] SET [Stock] = COALESCE([Stock], 0) + ? "
                              "WHERE [Referencia] = ?"),
               {signo * cantidad, articulo});
    tr.confirma();
}

bool mueve_stock_linea(BaseDatos& bd, const LineaStock& l, const QString& sentido, unsigned que) {
    const int signo = signo_sentido(sentido);
    if (signo == 0 || l.articulo.isEmpty()) return false;
    Transaccion tr(bd);
    // Older files may lack either mark; a missing one reads as off.
    const bool con_marca =
        tiene_campo(bd, QStringLiteral("Articulos"), QStringLiteral("No Actualizar Stock"));
    const bool con_compuesto =
        tiene_campo(bd, QStringLiteral("Articulos"), QStringLiteral("Compuesto"));
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT %1, %2 FROM [Articulos] WHERE [Referencia] = ?")
            .arg(con_marca ? QStringLiteral("[No Actualizar Stock]") : QStringLiteral("0"),
                 con_compuesto ? QStringLiteral("[Compuesto]") : QStringLiteral("0")),
        TipoRecordset::Dinamico, {l.articulo});
    if (rs->Eof() || rs->valor(0).toBool()) return false;
    const bool compuesto = rs->valor(1).toBool();
    rs->Close();
    const double delta = signo * l.cantidad;
    if (que & MueveStock)
        bd.Execute(QStringLiteral("UPDATE [Articulos] SET [Stock] = COALESCE([Stock], 0) + ? "
                                  "WHERE [Referencia] = ?"),
                   {delta, l.articulo});
    if ((que & MueveComponentes) && compuesto) mueve_componentes(bd, l.articulo, delta);
    if (que & MueveLote) movimiento_lote(bd, l.articulo, l.cantidad, l.lote, l.caducidad, sentido);
    if (que & MueveSerie) movimiento_numero_serie(bd, l.articulo, l.numero_serie, sentido);
    tr.confirma();
    return true;
}

std::vector<std::pair<QString, double>> stock_calculado_articulos(BaseDatos& bd) {
    // The four kinds whose lines make the stock, summed per article in one pass.
    QStringList partes;
    const struct {
        const char* tabla;
        const char* signo;
    } tipos[] = {{"Lineas Facturas de Compra", ""},
                 {"Lineas Albaranes de Compra", ""},
                 {"Lineas Facturas de Venta", "-"},
                 {"Lineas Albaranes de Venta", "-"}};
    for (const auto& t : tipos)
        if (bd.existe_tabla(QString::fromUtf8(t.tabla)))
            partes << QStringLiteral("SELECT [Articulo] AS a, %1COALESCE([Cantidad], 0) AS c "
                                     "FROM [%2] WHERE [Articulo] IS NOT NULL")
                          .arg(QLatin1String(t.signo), QString::fromUtf8(t.tabla));
    const bool con_inicial =
        tiene_campo(bd, QStringLiteral("Articulos"), QStringLiteral("Stock Inicial"));
    const QString inicial =
        con_inicial ? QStringLiteral("COALESCE(x.[Stock Inicial], 0)") : QStringLiteral("0");
    QString sql;
    if (partes.isEmpty())
        sql = QStringLiteral("SELECT x.[Referencia], %1 FROM [Articulos] x ORDER BY x.[Referencia]")
                  .arg(inicial);
    else
        sql = QStringLiteral(
                  "SELECT x.[Referencia], %1 + COALESCE(m.c, 0) FROM [Articulos] x LEFT JOIN "
                  "(SELECT a COLLATE NOCASE AS a, TOTAL(c) AS c FROM (%2) GROUP BY a COLLATE NOCASE) m "
                  "ON m.a = x.[Referencia] ORDER BY x.[Referencia]")
                  .arg(inicial, partes.join(QStringLiteral(" UNION ALL ")));
    std::vector<std::pair<QString, double>> r;
    auto rs = bd.OpenRecordset(sql);
    const int dec = estado().DecCantidades;
    for (; !rs->Eof(); rs->MoveNext())
        r.emplace_back(rs->valor(0).toString(), redondea(rs->valor(1).toDouble(), dec));
    return r;
}

}  // namespace tarnex

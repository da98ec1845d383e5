#include "masters/articles/MovimientosStock.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/DocumentosVigentes.h"
#include "core/data/FilasPreparadas.h"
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
    return tabla_tiene_campo(bd, tabla, campo);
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

namespace {

// The movements' own work, in a transaction the caller holds.
void mueve_lote(BaseDatos& bd, const QString& articulo, double cantidad, const QString& lote,
                const QDate& caducidad, int signo) {
    const double delta = signo * cantidad;
    // The first qualifying row moves in the same statement that finds it, and tells what it
    // holds afterwards. A row without lot may have kept a Null lot. Two fixed texts, with and
    // without the expiry date: nothing is composed per movement.
    static const QString sin_caducidad = QStringLiteral(
        "UPDATE [Articulos por Lotes] SET [Cantidad] = COALESCE([Cantidad], 0) + ? "
        "WHERE [Articulo] = ? AND [Linea] = (SELECT [Linea] FROM [Articulos por Lotes] WHERE [Articulo] = ? AND "
        "([Lote] = ? OR ([Lote] IS NULL AND ? = '')) ORDER BY [Linea] LIMIT 1) "
        "RETURNING [Linea], COALESCE([Cantidad], 0)");
    static const QString con_caducidad = QStringLiteral(
        "UPDATE [Articulos por Lotes] SET [Cantidad] = COALESCE([Cantidad], 0) + ? "
        "WHERE [Articulo] = ? AND [Linea] = (SELECT [Linea] FROM [Articulos por Lotes] WHERE [Articulo] = ? AND "
        "([Lote] = ? OR ([Lote] IS NULL AND ? = '')) AND substr([Caducidad], 1, 10) = ? ORDER BY [Linea] LIMIT 1) "
        "RETURNING [Linea], COALESCE([Cantidad], 0)");
    const bool fechada = !es_fecha_cero(caducidad);
    QVariantList p{delta, articulo, articulo, lote, lote};
    if (fechada) p << caducidad.toString(Qt::ISODate);
    const std::vector<QVariant> movida = ejecuta_devolviendo(bd, fechada ? con_caducidad : sin_caducidad, p);
    if (movida.empty()) {
        bd.Execute(QStringLiteral("INSERT INTO [Articulos por Lotes] ([Articulo], [Linea], [Lote], "
                                  "[Caducidad], [Cantidad], [Notas]) VALUES (?, ?, ?, ?, ?, '')"),
                   {articulo, siguiente_linea_lotes(bd, articulo), lote, fecha_o_nulo(caducidad),
                    delta});
    } else if (es_cero_en_cantidades(movida[1].toDouble())) {
        bd.Execute(QStringLiteral("DELETE FROM [Articulos por Lotes] WHERE [Articulo] = ? AND [Linea] = ?"),
                   {articulo, movida[0]});
    }
}

void mueve_numero_serie(BaseDatos& bd, const QString& articulo, const QString& numero_serie, int signo) {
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
}

}  // namespace

void movimiento_lote(BaseDatos& bd, const QString& articulo, double cantidad, const QString& lote,
                     const QDate& caducidad, const QString& sentido) {
    const int signo = signo_sentido(sentido);
    if (signo == 0 || es_cero_en_cantidades(cantidad)) return;
    Transaccion tr(bd);
    mueve_lote(bd, articulo, cantidad, lote, caducidad, signo);
    tr.confirma();
}

void movimiento_numero_serie(BaseDatos& bd, const QString& articulo, const QString& numero_serie,
                             const QString& sentido) {
    const int signo = signo_sentido(sentido);
    if (signo == 0 || numero_serie.isEmpty()) return;
    Transaccion tr(bd);
    mueve_numero_serie(bd, articulo, numero_serie, signo);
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

namespace {

// The article statements of a run of movements: the stock moved with the composite mark
// returned, and the mark alone read. Older files may lack either of the article's two marks, and
// a missing one reads as off.
struct SentenciasArticulo {
    QString mueve, lee;
};

SentenciasArticulo sentencias_articulo(bool con_marca, bool con_compuesto) {
    const QString marcada = con_marca ? QStringLiteral("COALESCE([No Actualizar Stock], 0) <> 0") : QStringLiteral("0");
    const QString compuesta =
        con_compuesto ? QStringLiteral("CASE WHEN COALESCE([Compuesto], 0) <> 0 THEN 1 ELSE 0 END") : QStringLiteral("0");
    return {QStringLiteral("UPDATE [Articulos] SET [Stock] = COALESCE([Stock], 0) + ? "
                           "WHERE [Referencia] = ? AND NOT (%1) RETURNING %2")
                .arg(marcada, compuesta),
            QStringLiteral("SELECT %2 FROM [Articulos] WHERE [Referencia] = ? AND NOT (%1)").arg(marcada, compuesta)};
}

// The pair for the file's fields as they are now, chosen once per run of movements (a movement
// changes no table's definition); the four texts are made once.
const SentenciasArticulo& sentencias_articulo(BaseDatos& bd) {
    static const SentenciasArticulo pares[2][2] = {
        {sentencias_articulo(false, false), sentencias_articulo(false, true)},
        {sentencias_articulo(true, false), sentencias_articulo(true, true)}};
    const bool con_marca = tiene_campo(bd, QStringLiteral("Articulos"), QStringLiteral("No Actualizar Stock"));
    const bool con_compuesto = tiene_campo(bd, QStringLiteral("Articulos"), QStringLiteral("Compuesto"));
    return pares[con_marca][con_compuesto];
}

// One line's movement in the caller's transaction. The article's two marks are read in one
// keyed look-up.
bool mueve_linea(BaseDatos& bd, const SentenciasArticulo& sql, const LineaStock& l, int signo, unsigned que) {
    if (l.articulo.isEmpty()) return false;
    const double delta = signo * l.cantidad;
    bool compuesto = false;
    if (que & MueveStock) {
        // The article's own stock moves in the statement that reads its marks: no row, no
        // article that moves.
        const std::vector<QVariant> movido = ejecuta_devolviendo(bd, sql.mueve, {delta, l.articulo});
        if (movido.empty()) return false;
        compuesto = movido[0].toInt() != 0;
    } else {
        const QVariant c = bd.valor_consulta(sql.lee, {l.articulo});
        if (c.isNull()) return false;
        compuesto = c.toInt() != 0;
    }
    if ((que & MueveComponentes) && compuesto) mueve_componentes(bd, l.articulo, delta);
    if ((que & MueveLote) && !es_cero_en_cantidades(l.cantidad))
        mueve_lote(bd, l.articulo, l.cantidad, l.lote, l.caducidad, signo);
    if ((que & MueveSerie) && !l.numero_serie.isEmpty()) mueve_numero_serie(bd, l.articulo, l.numero_serie, signo);
    return true;
}

}  // namespace

bool mueve_stock_linea(BaseDatos& bd, const LineaStock& l, const QString& sentido, unsigned que) {
    const int signo = signo_sentido(sentido);
    if (signo == 0 || l.articulo.isEmpty()) return false;
    Transaccion tr(bd);
    const bool movida = mueve_linea(bd, sentencias_articulo(bd), l, signo, que);
    tr.confirma();
    return movida;
}

void mueve_stock_lineas(BaseDatos& bd, const std::vector<LineaStock>& lineas, const QString& sentido,
                        unsigned que) {
    const int signo = signo_sentido(sentido);
    if (signo == 0 || lineas.empty()) return;
    Transaccion tr(bd);
    // The fields are read once for the run: a movement changes no table's definition.
    const SentenciasArticulo& sql = sentencias_articulo(bd);
    for (const LineaStock& l : lineas) mueve_linea(bd, sql, l, signo, que);
    tr.confirma();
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
    for (const auto& t : tipos) {
        const QString lineas = QString::fromUtf8(t.tabla);
        if (!bd.existe_tabla(lineas)) continue;
        // A cancelled invoice gave its goods back.
        const QString cabecera = QStringLiteral("Cabecera ") + lineas.mid(QStringLiteral("Lineas ").size());
        const QString movio = condicion_movimiento_documento_vigente(bd, cabecera, QStringLiteral("H"));
        partes << QStringLiteral("SELECT [Articulo] AS a, %1COALESCE([Cantidad], 0) AS c "
                                 "FROM [%2] WHERE [Articulo] IS NOT NULL%3")
                      .arg(QLatin1String(t.signo), lineas,
                           movio.isEmpty() ? QString()
                                           : QStringLiteral(" AND [Numero] NOT IN (SELECT H.[Numero] FROM [%1] AS H WHERE "
                                                            "NOT (1 = 1%2))")
                                                 .arg(cabecera, movio));
    }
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

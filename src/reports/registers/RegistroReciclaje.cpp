/*
 * Builds three listings of purchase or sale delivery notes, as `compra` says: by line, grouped by
 * article, and one row per document. Each assembles its SQL and the list of bound values side by
 * side, turns the rows into text while adding up the figures, and closes with a row of dashes and
 * a row of sums. A query without rows returns before that closing, so the caller then gets no rows
 * at all. The heading functions must keep the same columns as the rows built here.
 */
#include "reports/registers/RegistroReciclaje.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"
#include "reports/comun/AvanceFilas.h"

namespace tarnex::informes {

// Five columns with the totals hidden and six otherwise; registro_reciclaje must be given the same
// choices, or headings and cells fall out of step.
QString formato_registro(bool compra, bool ocultar_totales) {
    return QStringLiteral("^Fecha |<") + (compra ? QStringLiteral("Proveedor") : QStringLiteral("Cliente")) +
           (ocultar_totales ? QStringLiteral("|<DNI/NIF|<Articulo|Cantidad") : QStringLiteral("|<DNI/NIF|<Articulo|Cantidad|Total"));
}

// Condition and value are added together, so the question marks keep matching `ps` as long as the
// caller appends to both in the same order. `campo` goes into the SQL as it is and must be a
// column name, while the article codes are bound. An end without a start is ignored, and a range
// includes both ends.
void condicion_articulos(const CriteriosRegistro& c, const QString& campo, QString& sql, QVariantList& ps) {
    if (c.articulo.isEmpty()) return;
    if (c.articulo_fin.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(campo);
        ps << c.articulo;
    } else {
        sql += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(campo);
        ps << c.articulo << c.articulo_fin;
    }
}

// A line's amount is quantity times price, without discount or taxes, so the sum need not match
// registro_asesoria, which takes document totals. The inner joins leave out notes without lines or
// whose client or supplier is not on file.
ResultadoRegistro registro_reciclaje(BaseDatos& bd, const CriteriosRegistro& c, Avance* avance) {
    const QString clase = c.compra ? QStringLiteral("Albaranes de Compra") : QStringLiteral("Albaranes de Venta");
    const QString campo = c.compra ? QStringLiteral("Proveedor") : QStringLiteral("Cliente");
    const QString maestro = c.compra ? QStringLiteral("Proveedores") : QStringLiteral("Clientes");
    QString sql = QStringLiteral("SELECT C.[Fecha], T.[Razon Social], T.[NIF], L.[Descripcion], L.[Cantidad], "
                                 "L.[Cantidad] * L.[Precio] AS total FROM [Cabecera %1] AS C "
                                 "INNER JOIN [Lineas %1] AS L ON C.[Numero] = L.[Numero] "
                                 "INNER JOIN [%2] AS T ON C.[%3] = T.[Codigo] WHERE C.[Fecha] >= ? AND C.[Fecha] < ?")
                      .arg(clase, maestro, campo);
    // The limit is the day after `hasta`, excluded, so that a time on the last day still falls in
    // the range.
    QVariantList ps{c.desde, c.hasta.addDays(1)};
    if (!c.tercero.isEmpty()) {
        sql += QStringLiteral(" AND C.[%1] = ?").arg(campo);
        ps << c.tercero;
    }
    condicion_articulos(c, QStringLiteral("L.[Articulo]"), sql, ps);
    ResultadoRegistro r;
    const int moneda = estado().MonedaPrincipal;
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, ps);
    AvanceFilas pasos(avance);
    pasos.suma_total(rs->RecordCount());
    for (; !rs->Eof(); rs->MoveNext(), pasos.paso()) {
        const double cantidad = rs->valor(4).toDouble(), total = rs->valor(5).toDouble();
        QStringList f{rs->valor(0).toDate().toString(QStringLiteral("dd/MM/yyyy")), formatea(rs->valor(1)),
                      formatea(rs->valor(2)), formatea(rs->valor(3)),
                      formatea(Redondear(cantidad, 2), std::nullopt, 0, false)};
        if (!c.ocultar_totales) f << formatea(total, moneda, 0, false);
        r.filas.push_back(f);
        // Added unrounded: two lines of 1.004 are each rounded to 1 in their rows, while the sum
        // holds 2.008.
        r.cantidad += cantidad;
        r.importe += total;
    }
    if (r.filas.empty()) return r;
    // Must equal the cells of the rows above. `importe` is summed either way, but `total` stays
    // empty when the totals are hidden.
    const int n = c.ocultar_totales ? 5 : 6;
    QStringList raya(n), suma(n);
    raya[4] = QStringLiteral("-----");
    suma[4] = formatea(r.cantidad, moneda, 0, false);
    if (!c.ocultar_totales) {
        raya[5] = QStringLiteral("-----");
        suma[5] = formatea(r.importe, moneda, 0, false);
        r.total = formatea(r.importe, moneda);
    }
    r.filas.push_back(raya);
    r.filas.push_back(suma);
    return r;
}

// Of `c` it takes the kind and the two dates; the family is the one other filter.
ResultadoRegistro registro_agrupado(BaseDatos& bd, const CriteriosRegistro& c, const QString& familia,
                                    Avance* avance) {
    const QString clase = c.compra ? QStringLiteral("Albaranes de Compra") : QStringLiteral("Albaranes de Venta");
    QString sql = QStringLiteral("SELECT A.[Referencia], L.[Descripcion], SUM(L.[Cantidad]) AS cantiad, "
                                 "SUM(L.[Cantidad] * L.[Precio]) AS total FROM [Cabecera %1] AS C "
                                 "INNER JOIN [Lineas %1] AS L ON C.[Numero] = L.[Numero] "
                                 "INNER JOIN [Articulos] AS A ON L.[Articulo] = A.[Referencia] "
                                 "WHERE C.[Fecha] >= ? AND C.[Fecha] < ?")
                      .arg(clase);
    QVariantList ps{c.desde, c.hasta.addDays(1)};
    if (!familia.isEmpty()) {
        sql += QStringLiteral(" AND A.[Familia] = ?");
        ps << familia;
    }
    // The description is the one on the note's line, so an article written under two texts gives
    // two rows, each with its own sums.
    sql += QStringLiteral(" GROUP BY A.[Referencia], L.[Descripcion]");
    ResultadoRegistro r;
    const int moneda = estado().MonedaPrincipal;
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, ps);
    AvanceFilas pasos(avance);
    pasos.suma_total(rs->RecordCount());
    for (; !rs->Eof(); rs->MoveNext(), pasos.paso()) {
        const double cantidad = rs->valor(2).toDouble(), total = rs->valor(3).toDouble();
        r.filas.push_back({formatea(rs->valor(0)), formatea(rs->valor(1)),
                           formatea(Redondear(cantidad, 2), std::nullopt, 0, false), formatea(total, moneda)});
        r.cantidad += cantidad;
        r.importe += total;
    }
    if (r.filas.empty()) return r;
    r.filas.push_back({QString(), QString(), QStringLiteral("-----"), QStringLiteral("-----")});
    r.filas.push_back({QString(), QString(), formatea(r.cantidad, moneda), formatea(r.importe, moneda)});
    r.total = formatea(r.importe, moneda);
    return r;
}

QString formato_asesoria(bool compra) {
    return QStringLiteral("<Numero|^Fecha |>codigo|<") + (compra ? QStringLiteral("Proveedor") : QStringLiteral("Cliente")) +
           QStringLiteral("|^DNI/NIF|Total");
}

ResultadoRegistro registro_asesoria(BaseDatos& bd, const CriteriosRegistro& c, Avance* avance) {
    const QString clase = c.compra ? QStringLiteral("Albaranes de Compra") : QStringLiteral("Albaranes de Venta");
    const QString campo = c.compra ? QStringLiteral("Proveedor") : QStringLiteral("Cliente");
    const QString maestro = c.compra ? QStringLiteral("Proveedores") : QStringLiteral("Clientes");
    QString sql = QStringLiteral("SELECT C.[Numero], C.[Fecha], T.[Codigo], T.[Razon Social], T.[NIF] FROM [Cabecera %1] AS C "
                                 "INNER JOIN [%2] AS T ON C.[%3] = T.[Codigo] WHERE C.[Fecha] >= ? AND C.[Fecha] < ?")
                      .arg(clase, maestro, campo);
    QVariantList ps{c.desde, c.hasta.addDays(1)};
    if (!c.tercero.isEmpty()) {
        sql += QStringLiteral(" AND C.[%1] = ?").arg(campo);
        ps << c.tercero;
    }
    // The article filter picks documents, not lines: the total is still that of the whole
    // document. EXISTS keeps one row for each, where a join would count a document of 100 with two
    // matching lines as 200.
    if (!c.articulo.isEmpty()) {
        QString sub = QStringLiteral(" AND EXISTS (SELECT 1 FROM [Lineas %1] AS L WHERE L.[Numero] = C.[Numero]").arg(clase);
        // The subquery's values follow the client's or supplier's in `ps`, as its text does in
        // `sql`.
        condicion_articulos(c, QStringLiteral("L.[Articulo]"), sub, ps);
        sql += sub + QLatin1Char(')');
    }
    ResultadoRegistro r;
    const int moneda = estado().MonedaPrincipal;
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, ps);
    AvanceFilas pasos(avance);
    pasos.suma_total(rs->RecordCount());
    for (; !rs->Eof(); rs->MoveNext(), pasos.paso()) {
        // In the main currency, as the sum below is formatted: a document in the other currency
        // by the breakdown's one conversion.
        const double total = total_mostrado(calcula_totales_documento(rs->valor(0).toInt(), clase)).a_doble();
        r.filas.push_back({formatea(rs->valor(0)), rs->valor(1).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                           formatea(rs->valor(2)), formatea(rs->valor(3)), formatea(rs->valor(4)),
                           formatea(total, std::nullopt, 0, false)});
        r.importe += total;
    }
    if (r.filas.empty()) return r;
    // With the totals hidden both closing rows are still added, as six empty cells.
    QStringList raya(6), suma(6);
    if (!c.ocultar_totales) {
        raya[5] = QStringLiteral("-----");
        suma[5] = formatea(r.importe, moneda, 0, false);
        r.total = formatea(r.importe, moneda);
    }
    r.filas.push_back(raya);
    r.filas.push_back(suma);
    return r;
}

}  // namespace tarnex::informes

/*
 * Builds the rows of the lot report for one article: the stock first, then sales, sales
 * rectifications, purchases and purchase rectifications. trazabilidad_lotes fills one row list in
 * that order and hands it to seccion, which appends a block for each kind of document. Both narrow
 * their SQL through filtros, so a lot or expiry given in the criteria applies equally to the stock
 * and to the movements. Placeholders are positional, so SQL text and values have to grow together.
 */
#include "reports/registers/TrazabilidadLotes.h"

#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"
#include "documents/totales/FacturasVigentes.h"
#include "reports/comun/AvanceFilas.h"

#include <QHash>

namespace tarnex::informes {

namespace {

QString plano(double v) {
    return formatea(v, std::nullopt, 0, false);
}

// A null or invalid date gives an empty text, so a lot without expiry shows an empty cell.
QString fecha(const QVariant& v) {
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

const QString Blanco = QStringLiteral(" ");

// The lot and expiry conditions on the columns of `alias`.
void filtros(const CriteriosLotes& c, const QString& alias, QString& sql, QVariantList& ps) {
    // Each condition adds its text and its value together, keeping the list in step with the
    // question marks. `alias` carries its own dot: "L." gives L.[Lote], while an empty one gives
    // plain [Lote] for the single-table stock query.
    if (!c.lote.isEmpty()) {
        sql += QStringLiteral(" AND %1[Lote] = ?").arg(alias);
        ps << c.lote;
    }
    if (c.caducidad) {
        sql += QStringLiteral(" AND %1[Caducidad] = ?").arg(alias);
        ps << *c.caducidad;
    }
}

// One document section: its rows grouped by party, lot and expiry, `signo` -1 for rectifying ones.
void seccion(BaseDatos& bd, const CriteriosLotes& c, const QString& titulo, const QString& campo, const QString& maestro,
             const QStringList& clases, double signo, std::vector<QStringList>& r) {
    QStringList partes;
    QVariantList ps;
    for (const QString& k : clases) {
        // A cancelled invoice's lots came back: it took none to its client.
        QString s = QStringLiteral("SELECT C.[%1] AS tercero, L.[Lote] AS lote, L.[Caducidad] AS caducidad, L.[Cantidad] AS cantidad "
                                   "FROM [Cabecera %2] AS C INNER JOIN [Lineas %2] AS L ON C.[Numero] = L.[Numero] "
                                   "WHERE C.[Fecha] >= ? AND C.[Fecha] < ? AND L.[Articulo] = ?%3")
                        .arg(campo, k, condicion_movimiento_vigente(bd, QStringLiteral("Cabecera ") + k, QStringLiteral("C")));
        // The values follow the order of the marks in this SELECT, and filtros adds its own after
        // them. The upper bound is the day after `hasta`, exclusive, so a document stamped 31/01
        // at 18:30 still counts when `hasta` is 31/01.
        ps << c.desde << c.hasta.addDays(1) << c.articulo;
        filtros(c, QStringLiteral("L."), s, ps);
        partes << s;
    }
    // UNION ALL keeps equal rows. Two lines of 5 units for the same party, lot and expiry must add
    // up to 10; a plain UNION would merge them and give 5.
    const QString sql = QStringLiteral("SELECT tercero, lote, caducidad, SUM(cantidad) FROM (") +
                        partes.join(QStringLiteral(" UNION ALL ")) +
                        QStringLiteral(") GROUP BY tercero, lote, caducidad");
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, ps);
    // A section without movements adds nothing, not even its heading. The stock block, in
    // contrast, is shown even when empty.
    if (rs->Eof()) return;
    r.push_back({Blanco, {}, {}, {}});
    r.push_back({Blanco, {}, {}, {}});
    r.push_back({titulo, QStringLiteral("Lote"), QStringLiteral("Caducidad"), QStringLiteral("Unidades")});
    QHash<QString, QString> nombres;
    double total = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString codigo = formatea(rs->valor(0));
        // The grouping can return a party several times, once per lot and expiry, so its name is
        // looked up once and kept by code.
        auto n = nombres.find(codigo);
        if (n == nombres.end())
            n = nombres.insert(codigo, descripcion_codigo(maestro, rs->valor(0), QStringLiteral("Razon Social"), true, true));
        const double unidades = rs->valor(3).toDouble();
        r.push_back({*n, formatea(rs->valor(1)), fecha(rs->valor(2)), plano(unidades)});
        // The sign reaches only the total. With `signo` -1, rows of 3 and 2 units are listed as 3
        // and 2 and the total is -5.
        total += signo * unidades;
    }
    r.push_back({Blanco, Blanco, Blanco, QStringLiteral("-------")});
    r.push_back({Blanco, Blanco, QStringLiteral("Total"), plano(total)});
}

}  // namespace

std::vector<QStringList> trazabilidad_lotes(BaseDatos& bd, const CriteriosLotes& c, Avance* avance) {
    // Each section is one grouped query: the steps are the five queries.
    AvanceFilas pasos(avance);
    // This count must match the calls to pasos.paso() below: one after the stock and one after
    // each of the four document sections.
    pasos.suma_total(5);
    std::vector<QStringList> r;
    r.push_back({QStringLiteral("En Stock"), QStringLiteral("Lote"), QStringLiteral("Caducidad"), QStringLiteral("Unidades")});
    QString sql = QStringLiteral("SELECT [Articulo], [Cantidad], [Lote], [Caducidad] FROM [Articulos por Lotes] WHERE [Articulo] = ?");
    QVariantList ps{c.articulo};
    filtros(c, QString(), sql, ps);
    double total = 0;
    {
        auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, ps);
        // With no stock rows the block gets one "Referencia" row with 0 in place of lots; the loop
        // is then skipped and the total row still follows.
        if (rs->Eof()) r.push_back({QStringLiteral("Referencia"), {}, {}, QStringLiteral("0")});
        for (; !rs->Eof(); rs->MoveNext()) {
            const double q = rs->valor(1).toDouble();
            r.push_back({formatea(rs->valor(0)), formatea(rs->valor(2)), fecha(rs->valor(3)), plano(q)});
            total += q;
        }
    }
    r.push_back({Blanco, Blanco, Blanco, QStringLiteral("-------")});
    r.push_back({Blanco, Blanco, QStringLiteral("Total"), plano(total)});
    pasos.paso();
    const QString cli = QStringLiteral("Cliente"), pro = QStringLiteral("Proveedor");
    seccion(bd, c, QStringLiteral("VENTAS"), cli, QStringLiteral("Clientes"),
            {QStringLiteral("Albaranes de Venta"), QStringLiteral("Facturas de Venta")}, 1, r);
    pasos.paso();
    // Rectifying invoices get their own section with sign -1, so they are not netted against the
    // sales above. The purchase pair below works the same way.
    seccion(bd, c, QStringLiteral("VENTAS REC"), cli, QStringLiteral("Clientes"), {QStringLiteral("Facturas Rectificativas de Venta")},
            -1, r);
    pasos.paso();
    seccion(bd, c, QStringLiteral("COMPRAS"), pro, QStringLiteral("Proveedores"),
            {QStringLiteral("Albaranes de Compra"), QStringLiteral("Facturas de Compra")}, 1, r);
    pasos.paso();
    seccion(bd, c, QStringLiteral("COMPRAS Rec"), pro, QStringLiteral("Proveedores"),
            {QStringLiteral("Facturas Rectificativas de Compra")}, -1, r);
    pasos.paso();
    return r;
}

}  // namespace tarnex::informes

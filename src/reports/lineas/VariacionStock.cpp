#include "reports/lineas/VariacionStock.h"

#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"

#include <QHash>

namespace tarnex::informes {

namespace {

// One kind's quantities per article, rounded as shown.
QHash<QString, double> sumas(BaseDatos& bd, const QString& clase, const CriteriosVariacion& c) {
    QString sql = QStringLiteral("SELECT M.[Articulo], SUM(M.[Cantidad]) FROM [Lineas %1] AS M "
                                 "LEFT JOIN [Cabecera %1] AS C ON M.[Numero] = C.[Numero] WHERE 1=1")
                      .arg(clase);
    QVariantList ps;
    if (c.fechas) {
        // A line without header counts only while no date range is asked.
        sql += QStringLiteral(" AND C.[Fecha] >= ? AND C.[Fecha] < ?");
        ps << c.fechas->first.toString(Qt::ISODate) << c.fechas->second.addDays(1).toString(Qt::ISODate);
    }
    sql += QStringLiteral(" GROUP BY M.[Articulo]");
    QHash<QString, double> r;
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, ps);
    for (; !rs->Eof(); rs->MoveNext())
        r[rs->valor(0).toString().toCaseFolded()] += a_doble(formatea(rs->valor(1), 3));
    return r;
}

}  // namespace

std::vector<QStringList> variacion_stock(BaseDatos& bd, const CriteriosVariacion& c,
                                         const std::function<void(int)>& progreso) {
    const QHash<QString, double> fv = sumas(bd, QStringLiteral("Facturas de Venta"), c);
    const QHash<QString, double> av = sumas(bd, QStringLiteral("Albaranes de Venta"), c);
    const QHash<QString, double> fc = sumas(bd, QStringLiteral("Facturas de Compra"), c);
    const QHash<QString, double> ac = sumas(bd, QStringLiteral("Albaranes de Compra"), c);
    QString sql = QStringLiteral("SELECT [Referencia], [Descripcion], [Stock], [Stock Inicial] FROM [Articulos]");
    QVariantList ps;
    if (c.articulos) {
        sql += QStringLiteral(" WHERE [Referencia] BETWEEN ? AND ?");
        ps << c.articulos->first << c.articulos->second;
    }
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, ps);
    std::vector<QStringList> filas;
    const long total = rs->RecordCount();
    for (long i = 0; !rs->Eof(); rs->MoveNext(), ++i) {
        if (progreso && total > 0) progreso(static_cast<int>(i * 100 / total));
        const QString k = rs->valor(0).toString().toCaseFolded();
        filas.push_back({formatea(rs->valor(0)), formatea(rs->valor(1)), formatea(rs->valor(2), 3),
                         formatea(rs->valor(3), 3), formatea(fv.value(k) + av.value(k), 3),
                         formatea(fc.value(k) + ac.value(k), 3)});
    }
    return filas;
}

}  // namespace tarnex::informes

#include "reports/lineas/VariacionStock.h"

#include "core/data/BaseDatos.h"
#include "core/data/FilaConsulta.h"
#include "core/text/Formato.h"
#include "documents/totales/FacturasVigentes.h"

#include <QHash>
#include <array>

namespace tarnex::informes {

namespace {

// The four kinds, sold ones first.
const std::array<const char*, 4> Clases = {"Facturas de Venta", "Albaranes de Venta", "Facturas de Compra",
                                           "Albaranes de Compra"};

// Each article's quantities of every kind (letter case aside), each rounded as shown.
using Sumas = QHash<QString, std::array<double, 4>>;

// A code's key: its text folded, Null apart from the empty text (as a case-blind grouping keeps
// them).
QString clave(const FilaConsulta& f) {
    const char* utf8 = nullptr;
    int largo = 0;
    if (f.utf8(0, utf8, largo)) return u'\x01' + QString::fromUtf8(utf8, largo).toCaseFolded();
    if (f.nula(0)) return {};
    return u'\x01' + f.valor(0).toString().toCaseFolded();
}

// One kind's quantities into `r`: each article's lines summed in the order they were written,
// the codes that differ only in letter case together, as a case-blind grouping sums them. The
// lines are grouped on their codes' bytes, which the sorter compares far faster than letter
// case aside, and the few codes written in more than one case are summed again together. The
// headers are read only for a range of dates: each line's own, by its number.
void suma_clase(BaseDatos& bd, int clase, const CriteriosVariacion& c, Sumas& r) {
    const QString k = QString::fromLatin1(Clases[static_cast<std::size_t>(clase)]);
    QVariantList ps;
    QString lineas = QStringLiteral("[Lineas %1] AS M").arg(k);
    // A cancelled invoice gave its goods back: its lines moved nothing (the few cancelled, read once).
    const QString movio = condicion_movimiento_vigente(bd, QStringLiteral("Cabecera ") + k, QStringLiteral("H"));
    const QString sin_anuladas =
        movio.isEmpty() ? QString()
                        : QStringLiteral(" M.[Numero] NOT IN (SELECT H.[Numero] FROM [Cabecera %1] AS H WHERE NOT (1 = 1%2))")
                              .arg(k, movio);
    if (c.fechas) {
        // A line without header counts only while no date range is asked. The lines first, so
        // that they are taken in the order they were written.
        lineas += QStringLiteral(" CROSS JOIN [Cabecera %1] AS C ON M.[Numero] = C.[Numero] WHERE C.[Fecha] >= ? AND "
                                 "C.[Fecha] < ?")
                      .arg(k);
        ps << c.fechas->first.toString(Qt::ISODate) << c.fechas->second.addDays(1).toString(Qt::ISODate);
        if (!sin_anuladas.isEmpty()) lineas += QStringLiteral(" AND") + sin_anuladas;
    } else if (!sin_anuladas.isEmpty()) {
        lineas += QStringLiteral(" WHERE") + sin_anuladas;
    }
    struct Grupo {
        QVariant codigo;  // the first code met
        double suma = 0;
        bool varios = false;  // written in more than one case
    };
    QHash<QString, Grupo> grupos;
    QList<QString> orden;
    recorre_consulta_directa(
        bd, QStringLiteral("SELECT M.[Articulo], SUM(M.[Cantidad]) FROM %1 GROUP BY M.[Articulo] COLLATE BINARY").arg(lineas),
        ps, [&](const FilaConsulta& f) {
            const QString g = clave(f);
            auto i = grupos.find(g);
            if (i != grupos.end()) {
                i->varios = true;
                return;
            }
            grupos.insert(g, {f.valor(0), a_doble(formatea(f.valor(1), 3))});
            orden << g;
        });
    for (const QString& g : orden) {
        Grupo& x = grupos[g];
        if (x.varios) {
            QString sql = QStringLiteral("SELECT SUM(M.[Cantidad]) FROM [Lineas %1] AS M LEFT JOIN [Cabecera %1] AS C "
                                         "ON M.[Numero] = C.[Numero] WHERE M.[Articulo] = ?%2")
                              .arg(k, condicion_movimiento_vigente(bd, QStringLiteral("Cabecera ") + k, QStringLiteral("C")));
            if (c.fechas) sql += QStringLiteral(" AND C.[Fecha] >= ? AND C.[Fecha] < ?");
            x.suma = a_doble(formatea(bd.valor_consulta(sql, QVariantList{x.codigo} + ps), 3));
        }
        r[g.isNull() ? QStringLiteral("") : g.mid(1)][static_cast<std::size_t>(clase)] += x.suma;
    }
}

}  // namespace

std::vector<QStringList> variacion_stock(BaseDatos& bd, const CriteriosVariacion& c,
                                         const std::function<void(int)>& progreso) {
    Sumas sumas;
    for (int clase = 0; clase < static_cast<int>(Clases.size()); ++clase) suma_clase(bd, clase, c, sumas);
    QString donde;
    QVariantList ps;
    if (c.articulos) {
        donde = QStringLiteral(" WHERE [Referencia] BETWEEN ? AND ?");
        ps << c.articulos->first << c.articulos->second;
    }
    const qint64 total =
        progreso ? bd.valor_consulta(QStringLiteral("SELECT count(*) FROM [Articulos]") + donde, ps).toLongLong() : 0;
    std::vector<QStringList> filas;
    filas.reserve(static_cast<std::size_t>(total));
    recorre_consulta_directa(
        bd, QStringLiteral("SELECT [Referencia], [Descripcion], [Stock], [Stock Inicial] FROM [Articulos]") + donde, ps,
        [&](const FilaConsulta& f) {
            if (progreso && total > 0) progreso(static_cast<int>(static_cast<qint64>(filas.size()) * 100 / total));
            const QVariant referencia = f.valor(0);
            const std::array<double, 4> s = sumas.value(referencia.toString().toCaseFolded());
            filas.push_back({formatea(referencia), formatea(f.valor(1)), formatea(f.valor(2), 3),
                             formatea(f.valor(3), 3), formatea(s[0] + s[1], 3), formatea(s[2] + s[3], 3)});
        });
    return filas;
}

}  // namespace tarnex::informes

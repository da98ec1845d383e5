#include "reports/special/ResumenVentas.h"

#include "core/base/Avance.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"

#include <QRegularExpression>
#include <algorithm>

namespace tarnex::informes {

namespace {

struct Linea {
    double base = 0, total = 0, coste = 0;
};

// Null numbers count 0, so a line never takes its neighbour's figures.
double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

double base_linea(double cantidad, double precio, double descuento, double dto_pp) {
    return cantidad * precio * (100 - descuento) / 100 * (100 - dto_pp) / 100;
}

// The lines of the delivery note named by a reference article, at the invoice's prompt-payment
// discount.
Linea totales_albaran(BaseDatos& bd, QString articulo, double dto_pp) {
    articulo.remove(QStringLiteral("ALBARAN"));
    articulo.remove(QStringLiteral("ALBARA"));
    Linea r;
    bool ok = false;
    const qint64 numero = articulo.trimmed().toLongLong(&ok);
    if (!ok) return r;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Cantidad],[Precio],[Descuento],[Coste],[IVA],[RE] "
                                              "FROM [Lineas Albaranes de Venta] WHERE [Numero] = ?"),
                               TipoRecordset::Dinamico, {numero});
    for (; !rs->Eof(); rs->MoveNext()) {
        const double cantidad = num(rs->valor(0));
        const double base = base_linea(cantidad, num(rs->valor(1)), num(rs->valor(2)), dto_pp);
        r.base += base;
        r.total += base * (1 + num(rs->valor(4)) / 100 + num(rs->valor(5)) / 100);
        r.coste += cantidad * num(rs->valor(3));
    }
    return r;
}

}  // namespace

const std::array<ResumenTipo, 4>& tipos_resumen() {
    static const std::array<ResumenTipo, 4> t{{{0, QStringLiteral("Presupuestos de Venta"), {}, {}, {}},
                                               {1, QStringLiteral("Pedidos de Clientes"), {}, {}, {}},
                                               {2, QStringLiteral("Albaranes de Venta"), {}, {}, {}},
                                               {4, QStringLiteral("Facturas de Venta"), {}, {}, {}}}};
    return t;
}

std::array<ResumenTipo, 4> resumen_ventas(BaseDatos& bd, const QDate& fecha, bool omitir, Avance* avance) {
    auto r = tipos_resumen();
    const QDate inicio(fecha.year(), 1, 1), fin(fecha.year() + 1, 1, 1);
    if (avance) avance->fija_total(PasosPorTipoResumen * static_cast<qint64>(r.size()));
    qint64 tipos_hechos = 0;
    for (ResumenTipo& t : r) {
        if (avance && avance->para()) throw ProcesoCancelado{};
        // One pass over headers and their lines, in document order; periods compared as dates.
        auto rs = bd.OpenRecordset(
            QStringLiteral("SELECT C.[Numero], C.[Fecha], C.[Descuento PP], C.[Retencion], L.[Numero], L.[Articulo], "
                           "L.[Cantidad], L.[Precio], L.[Descuento], L.[Coste], L.[IVA], L.[RE] "
                           "FROM [Cabecera %1] AS C LEFT JOIN [Lineas %1] AS L ON L.[Numero] = C.[Numero] "
                           "WHERE C.[Fecha] >= ? AND C.[Fecha] < ? ORDER BY C.[Numero], L.[Linea]")
                .arg(t.tipo),
            TipoRecordset::Dinamico, {inicio, fin});
        const qint64 filas = rs->RecordCount(), base_pasos = tipos_hechos * PasosPorTipoResumen;
        qint64 fila = 0;
        bool primero = true;
        QVariant numero;
        double retencion = 0, base_doc = 0;
        bool en_mes = false, en_dia = false;
        auto cierra = [&] {
            if (primero) return;
            const double ret = base_doc * retencion / 100;
            t.anyo.total -= ret;
            if (en_mes) t.mes.total -= ret;
            if (en_dia) t.dia.total -= ret;
        };
        for (; !rs->Eof(); rs->MoveNext(), ++fila) {
            if (avance) {
                if (avance->para()) throw ProcesoCancelado{};
                avance->fija_hecho(base_pasos + fila * PasosPorTipoResumen / std::max<qint64>(filas, 1));
            }
            if (primero || rs->valor(0) != numero) {
                cierra();
                primero = false;
                numero = rs->valor(0);
                const QDate f = rs->valor(1).toDate();
                retencion = num(rs->valor(3));
                base_doc = 0;
                en_mes = f.month() == fecha.month();
                en_dia = en_mes && f.day() == fecha.day();
                ++t.anyo.cantidad;
                if (en_mes) ++t.mes.cantidad;
                if (en_dia) ++t.dia.cantidad;
            }
            if (rs->valor(4).isNull()) continue;  // a document without lines
            const double dto_pp = num(rs->valor(2));
            const QString articulo = rs->valor(5).toString();
            const double cantidad = num(rs->valor(6));
            Linea l;
            l.base = base_linea(cantidad, num(rs->valor(7)), num(rs->valor(8)), dto_pp);
            l.coste = cantidad * num(rs->valor(9));
            if (l.base == 0 && !omitir && articulo.startsWith(QStringLiteral("ALBARA"), Qt::CaseSensitive))
                l = totales_albaran(bd, articulo, dto_pp);
            else
                l.total = l.base * (1 + num(rs->valor(10)) / 100 + num(rs->valor(11)) / 100);
            base_doc += l.base;
            auto suma = [&](CifrasPeriodo& p) {
                p.total += l.total;
                p.bases += l.base;
                p.costes += l.coste;
            };
            suma(t.anyo);
            if (en_mes) suma(t.mes);
            if (en_dia) suma(t.dia);
        }
        cierra();
        if (avance) avance->fija_hecho(++tipos_hechos * PasosPorTipoResumen);
    }
    return r;
}

QString formato_resumen(double valor, bool porcentaje) {
    const double v = Redondear(valor, 2);
    QString s = QString::number(std::abs(v), 'f', 2);
    QString entera = s.left(s.size() - 3);
    for (int i = entera.size() - 3; i > 0; i -= 3) entera.insert(i, QLatin1Char('.'));
    s = (v < 0 ? QStringLiteral("-") : QString()) + entera + QLatin1Char(',') + s.right(2);
    if (porcentaje) s += QLatin1Char('%');
    return s;
}

QString porcentaje_resumen(const CifrasPeriodo& c) {
    if (c.bases == 0) return QStringLiteral("0");
    return formato_resumen((c.bases - c.costes) * 100 / c.bases, true);
}

}  // namespace tarnex::informes

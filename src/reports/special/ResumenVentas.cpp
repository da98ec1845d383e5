#include "reports/special/ResumenVentas.h"

#include "core/base/Avance.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/FacturasVigentes.h"

#include <QRegularExpression>
#include <algorithm>

namespace tarnex::informes {

namespace {

// Null numbers count 0, so a line never takes its neighbour's figures.
double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The cost of the lines of the delivery note named by a reference article.
double coste_albaran(BaseDatos& bd, QString articulo) {
    articulo.remove(QStringLiteral("ALBARAN"));
    articulo.remove(QStringLiteral("ALBARA"));
    bool ok = false;
    const qint64 numero = articulo.trimmed().toLongLong(&ok);
    if (!ok) return 0;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Cantidad],[Coste] FROM [Lineas Albaranes de Venta] WHERE [Numero] = ?"),
                               TipoRecordset::Dinamico, {numero});
    double r = 0;
    for (; !rs->Eof(); rs->MoveNext()) r += num(rs->valor(0)) * num(rs->valor(1));
    return r;
}

// A document's figures as its breakdown has them, in euros (one in the other currency by the
// breakdown's one conversion): the total, and the bases as printed with the lines outside VAT
// (carriage and expenses are no line's base).
struct CifrasDocumento {
    double total = 0, bases = 0;
};
CifrasDocumento cifras(const TotalesDocumento& documento) {
    const TotalesDocumento t = totales_en_euros(documento);
    return {t.total.a_doble(), (t.imponible - t.gastos - t.portes).a_doble()};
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
            QStringLiteral("SELECT C.[Numero], C.[Fecha], L.[Numero], L.[Articulo], L.[Cantidad], L.[Precio], "
                           "L.[Descuento], L.[Coste], L.[IVA], L.[RE], L.[pResiduos] "
                           "FROM [Cabecera %1] AS C LEFT JOIN [Lineas %1] AS L ON L.[Numero] = C.[Numero] "
                           "WHERE C.[Fecha] >= ? AND C.[Fecha] < ?%2 ORDER BY C.[Numero], L.[Linea]")
                .arg(t.tipo, condicion_vigente(bd, QStringLiteral("Cabecera ") + t.tipo,
                                                                      QStringLiteral("C"))),
            TipoRecordset::Dinamico, {inicio, fin});
        const qint64 filas = rs->RecordCount(), base_pasos = tipos_hechos * PasosPorTipoResumen;
        qint64 fila = 0;
        bool primero = true;
        QVariant numero;
        bool en_mes = false, en_dia = false;
        // The document's lines, kept only when reference lines are to be left unexpanded.
        std::vector<LineaTotales> lineas;
        bool con_referencias = false;
        double coste = 0;
        auto cierra = [&] {
            if (primero) return;
            const qint32 n = numero.toInt();
            TotalesDocumento tt = calcula_totales_documento(n, t.tipo);
            if (con_referencias) {
                // The same document with its reference lines counted as the lines they are.
                CabeceraTotales cab;
                cab.tipo = t.tipo;
                cab.moneda = tt.MonedaDocumento;
                // The notes' discounts came off the notes' own lines: the invoice's own lines
                // bear none then, and a percentage worked back from them applies to nothing.
                cab.descuento_pp = tt.dto_pp_de_albaranes ? 0.0 : tt.PorcentajeDtoPP;
                cab.gastos = tt.gastos.a_doble();
                cab.portes = tt.portes.a_doble();
                cab.retencion = tt.RetencionCabecera;
                tt = calcula_totales_documento(cab, lineas);
            }
            const CifrasDocumento c = cifras(tt);
            auto suma = [&](CifrasPeriodo& p) {
                p.total += c.total;
                p.bases += c.bases;
                p.costes += coste;
            };
            suma(t.anyo);
            if (en_mes) suma(t.mes);
            if (en_dia) suma(t.dia);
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
                lineas.clear();
                con_referencias = false;
                coste = 0;
                en_mes = f.month() == fecha.month();
                en_dia = en_mes && f.day() == fecha.day();
                ++t.anyo.cantidad;
                if (en_mes) ++t.mes.cantidad;
                if (en_dia) ++t.dia.cantidad;
            }
            if (rs->valor(2).isNull()) continue;  // a document without lines
            const QString articulo = rs->valor(3).toString();
            const double cantidad = num(rs->valor(4));
            const bool referencia = articulo.startsWith(QStringLiteral("ALBARA"), Qt::CaseSensitive);
            if (referencia && !omitir)
                coste += coste_albaran(bd, articulo);
            else
                coste += cantidad * num(rs->valor(7));
            if (omitir) {
                con_referencias = con_referencias || referencia;
                // `articulo` of a reference line left empty: counted as its own figures.
                lineas.push_back({QStringView(), cantidad, num(rs->valor(5)), num(rs->valor(10)), num(rs->valor(6)),
                                  num(rs->valor(8)), num(rs->valor(9)), true});
            }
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

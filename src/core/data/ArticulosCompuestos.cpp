#include "core/data/ArticulosCompuestos.h"

#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/base/Mensajes.h"

#include <utility>

namespace tarnex {

namespace {

// A number as plain text with the decimal comma and no fixed decimals ("1,5", "-3", "1E-05").
QString numero_simple(double v) {
    if (v == 0) return QStringLiteral("0");
    return QString::number(v, 'g', 15).toUpper().replace(QLatin1Char('.'), QLatin1Char(','));
}

// A field of the article as a number, read through its display text; 0 when it cannot be read.
double numero_de(Recordset& articulo, const QString& campo) {
    try {
        return a_doble(formatea(articulo.valor(campo)));
    } catch (const std::exception&) {
        return 0;
    }
}

// Stock and minimum stock of a component, found with one lookup. A missing component, or one
// that cannot be read, has stock 0 and minimum 0.
std::pair<double, double> stock_y_minimo(const QVariant& referencia) {
    try {
        auto articulo = busca_clave(base_datos_empresa(), QStringLiteral("Articulos"), referencia);
        if (articulo->NoMatch()) return {0, 0};
        return {numero_de(*articulo, QStringLiteral("Stock")),
                numero_de(*articulo, QStringLiteral("Stock Minimo"))};
    } catch (const std::exception&) {
        return {0, 0};
    }
}

}  // namespace

void AvisoStockCompuesto(const QString& articulo, double cantidad) {
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT * FROM [Articulos Compuestos] WHERE Articulo = ? ORDER BY Linea"),
        TipoRecordset::Dinamico, {articulo});
    if (rs->RecordCount() == 0) {
        rs->Close();
        return;
    }
    rs->MoveLast();
    rs->MoveFirst();
    const long total = rs->RecordCount();
    for (long i = 0; i < total; ++i) {
        const QVariant referencia = rs->valor(QStringLiteral("Referencia"));
        const QVariant por_unidad = rs->valor(QStringLiteral("Cantidad"));
        const auto [stock, minimo] = stock_y_minimo(referencia);
        // A line without a quantity has nothing to compare (as an unknown value never warns).
        if (!por_unidad.isNull()) {
            const double restante = stock - cantidad * por_unidad.toDouble();
            if (!(restante >= minimo)) {
                const QVariant descripcion = rs->valor(QStringLiteral("Descripcion"));
                MsgBox(QStringLiteral("stock bajo minimo para el compuesto: ") +
                           QStringLiteral("\r\n") + articulo + QStringLiteral(" - ") +
                           (descripcion.isNull() ? QString() : descripcion.toString()) +
                           QStringLiteral("\r\n") + QStringLiteral("Stock restante: ") +
                           numero_simple(restante),
                       Botones::Aceptar, Icono::Ninguno);
            }
        }
        rs->MoveNext();
    }
    rs->Close();
}

bool ImprimirDetalleCompuesto(const QString& articulo, qint32 formato) {
    const QString si = QStringLiteral("Si");
    return descripcion_codigo(QStringLiteral("Formatos Impresion Documentos"), formato,
                              QStringLiteral("Detalle Compuesto")) == si &&
           descripcion_codigo(QStringLiteral("Articulos"), articulo,
                              QStringLiteral("Compuesto")) == si;
}

}  // namespace tarnex

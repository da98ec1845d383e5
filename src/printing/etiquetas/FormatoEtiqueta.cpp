#include "printing/etiquetas/FormatoEtiqueta.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnex::impresion {

using formatos::Col;
using formatos::ColumnasElemento;

double FormatoSimple::numero(const QString& columna) const {
    const QVariant v = fila.value(columna);
    return v.isNull() ? 0.0 : v.toDouble();
}

namespace {

std::optional<FormatoSimple> lee_fila(BaseDatos& bd, const QString& tabla, qint32 codigo) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [Codigo] = ?").arg(tabla),
                               TipoRecordset::Dinamico, {codigo});
    if (rs->Eof()) return std::nullopt;
    FormatoSimple f;
    for (int i = 0; i < rs->Campos(); ++i) f.fila.insert(rs->Campo(i).Nombre, rs->valor(i));
    return f;
}

}  // namespace

std::optional<FormatoSimple> lee_formato_simple(BaseDatos& bd, const QString& tabla_formatos,
                                                const QString& tabla_campos, qint32 codigo) {
    std::optional<FormatoSimple> r = lee_fila(bd, tabla_formatos, codigo);
    if (!r) return r;
    FormatoSimple& f = *r;

    auto items = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [Codigo] = ? ORDER BY [Linea]").arg(tabla_campos),
        TipoRecordset::Dinamico, {codigo});
    std::array<int, ColumnasElemento> pos{};
    for (int c = 0; c < ColumnasElemento; ++c)
        pos[static_cast<std::size_t>(c)] = items->posicion_campo(formatos::columnas_elemento()[c]);
    const int pos_linea = items->posicion_campo(QStringLiteral("Linea"));
    for (; !items->Eof(); items->MoveNext()) {
        formatos::ElementoFormato e;
        e.Linea = static_cast<qint16>(items->valor(pos_linea).toInt());
        for (int c = 0; c < ColumnasElemento; ++c) {
            const int p = pos[static_cast<std::size_t>(c)];
            if (p >= 0) e.valores[static_cast<std::size_t>(c)] = items->valor(p);
        }
        f.elementos.push_back(std::move(e));
    }
    return r;
}

namespace {

qint16 cuenta(qint32 formato, const char* pagina, const char* margen1, const char* margen2,
              const char* etiqueta) {
    std::optional<FormatoSimple> f;
    try {
        f = lee_fila(base_datos_empresa(), TablaFormatosEtiquetas, formato);
    } catch (const std::exception&) {
        return 1;
    }
    if (!f) return 1;
    const float lado = static_cast<float>(f->numero(QString::fromUtf8(etiqueta)));
    if (lado == 0.0f) return 1;
    const float util = static_cast<float>(f->numero(QString::fromUtf8(pagina))) -
                       static_cast<float>(f->numero(QString::fromUtf8(margen1))) -
                       static_cast<float>(f->numero(QString::fromUtf8(margen2)));
    const double n = std::floor(static_cast<double>(util / lado));
    // A label a thousandth of the sheet wide is no sheet anyone prints: kept within 16 bits.
    constexpr double Maximo = std::numeric_limits<qint16>::max();
    constexpr double Minimo = std::numeric_limits<qint16>::min();
    return static_cast<qint16>(std::clamp(n, Minimo, Maximo));
}

}  // namespace

qint16 etiquetas_por_fila(qint32 formato) {
    return cuenta(formato, "Tamaño Pagina Ancho", "Margen Pagina Izquierdo",
                  "Margen Pagina Derecho", "Tamaño Etiqueta Ancho");
}

qint16 etiquetas_por_columna(qint32 formato) {
    return cuenta(formato, "Tamaño Pagina Alto", "Margen Pagina Superior", "Margen Pagina Inferior",
                  "Tamaño Etiqueta Alto");
}

OrigenEtiqueta origen_etiqueta(const FormatoSimple& f, int fila, int columna) {
    OrigenEtiqueta o;
    o.izquierda = (columna - 1) * f.numero(QStringLiteral("Tamaño Etiqueta Ancho")) +
                  f.numero(QStringLiteral("Margen Pagina Izquierdo")) +
                  f.numero(QStringLiteral("Margen Etiqueta Izquierdo"));
    o.arriba = (fila - 1) * f.numero(QStringLiteral("Tamaño Etiqueta Alto")) +
               f.numero(QStringLiteral("Margen Pagina Superior")) +
               f.numero(QStringLiteral("Margen Etiqueta Superior"));
    return o;
}

}  // namespace tarnex::impresion

/*
 * Works out a label sheet's geometry from the stored format: how many labels fit across and down,
 * and where one label's content starts. The counts look up the format's row themselves by code,
 * while the origin works on a format already loaded. Lengths are centimetres throughout.
 */
#include "printing/etiquetas/FormatoEtiqueta.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnex::impresion {

std::optional<FormatoFicha> lee_formato_etiqueta(BaseDatos& bd, qint32 codigo) {
    return lee_formato_items(bd, TablaFormatosEtiquetas, TablaCamposEtiquetas, codigo);
}

namespace {

qint16 cuenta(qint32 formato, const char* pagina, const char* margen1, const char* margen2,
              const char* etiqueta) {
    QVariantMap fila;
    try {
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT * FROM [Formatos Impresion Etiquetas] WHERE [Codigo] = ?"),
            TipoRecordset::Dinamico, {formato});
        if (rs->Eof()) return 1;
        for (int i = 0; i < rs->Campos(); ++i) fila.insert(rs->Campo(i).Nombre, rs->valor(i));
    } catch (const std::exception&) {
        // A failed read gives the same count as a missing format, so callers cannot tell the two
        // apart; lee_formato_etiqueta lets such errors through instead.
        return 1;
    }
    // Single precision, as the sizes are stored.
    const auto medida = [&](const char* c) {
        // A null or absent column reads as 0, so a margin left empty takes no room.
        return static_cast<float>(fila.value(QString::fromUtf8(c)).toDouble());
    };
    const float lado = medida(etiqueta);
    if (lado == 0.0f) return 1;
    const float util = medida(pagina) - medida(margen1) - medida(margen2);
    // A ten-thousandth of slack: sizes that fit exactly (29.7 - 0.7 over 7.25) count in full
    // although single precision puts the quotient a hair below.
    const double n = std::floor(static_cast<double>(util / lado) + 1e-4);
    // A label a thousandth of the sheet wide is no sheet anyone prints: kept within 16 bits.
    constexpr double Maximo = std::numeric_limits<qint16>::max();
    constexpr double Minimo = std::numeric_limits<qint16>::min();
    // Clamped before the cast, since converting a double outside the 16-bit range is undefined.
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

OrigenEtiqueta origen_etiqueta(const FormatoFicha& f, int fila, int columna) {
    OrigenEtiqueta o;
    // Labels lie edge to edge, with no gap added: column 2 with labels 7 wide, a page margin of
    // 0.5 and a label margin of 0.3 starts at 7 + 0.5 + 0.3 = 7.8.
    o.izquierda = (columna - 1) * f.numero(QStringLiteral("Tamaño Etiqueta Ancho")) +
                  f.numero(QStringLiteral("Margen Pagina Izquierdo")) +
                  f.numero(QStringLiteral("Margen Etiqueta Izquierdo"));
    o.arriba = (fila - 1) * f.numero(QStringLiteral("Tamaño Etiqueta Alto")) +
               f.numero(QStringLiteral("Margen Pagina Superior")) +
               f.numero(QStringLiteral("Margen Etiqueta Superior"));
    return o;
}

}  // namespace tarnex::impresion

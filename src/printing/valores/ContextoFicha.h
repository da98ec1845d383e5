#pragma once

// A record card: one record of a master table (or of any table the card format names) printed
// with a card format. The context of one card, read once, and its field values for every card
// engine (printer, HTML, PDF) through the shared field values.

#include "printing/formatos/FormatosDocumentos.h"
#include "printing/valores/CamposRegistro.h"

#include <QVariantMap>
#include <optional>
#include <vector>

namespace tarnex {
class BaseDatos;
}  // namespace tarnex

namespace tarnex::impresion {

inline const QString TablaFormatosFicheros = QStringLiteral("Formatos Impresion Ficheros");
inline const QString TablaCamposFicheros = QStringLiteral("Campos Impresion Ficheros");

// A card format: its row by column name (Null where it holds none) and its items in ascending
// `Linea`, each with the 13 item columns of the document formats.
struct FormatoFicha {
    QVariantMap fila;
    std::vector<formatos::ElementoFormato> elementos;

    qint32 codigo() const { return fila.value(QStringLiteral("Codigo")).toInt(); }
    QString fichero() const { return fila.value(QStringLiteral("Fichero")).toString(); }
    QVariant valor(const QString& columna) const { return fila.value(columna); }
    double numero(const QString& columna) const { return fila.value(columna).toDouble(); }
};

// The card format of that code with its items, or nothing when no format has it. Errors of the
// data layer reach the caller.
std::optional<FormatoFicha> lee_formato_ficha(BaseDatos& bd, qint32 codigo);
// The same from another pair of a format table and its items table (the label formats).
std::optional<FormatoFicha> lee_formato_items(BaseDatos& bd, const QString& tabla_formatos,
                                              const QString& tabla_campos, qint32 codigo);

// One card: the format, the record sought by its key on the first index of the format's table
// (a table the company file does not hold has no record), and the test flag.
struct ContextoFicha {
    // `clave` is a whole number (`imprime_ficha`) or an article's reference (text).
    ContextoFicha(CacheImpresion& c, const FormatoFicha& f, QVariant clave, bool prueba);

    CacheImpresion& cache;
    const FormatoFicha& formato;
    QVariant clave;
    bool prueba;
    QString fichero;                        // the format's table
    const DefTabla* definicion = nullptr;   // of that table; nullptr when the file lacks it
    std::optional<Fila> registro;           // the record, when found
    qint16 pagina = 0;                      // the document engines' page counter, as found
    int caracteres_linea = 70;              // where a memo value wraps

    bool encontrado() const { return registro.has_value(); }
    // The company row, or nullptr.
    const Fila* empresa() { return cache.primer_registro(QStringLiteral("Datos Empresa")); }
    OrigenCampos origen();
};

// The value of an item's `Campo` on this card: a named field, else the record's column of that
// name (empty, or its placeholder in a test print). Drawing kinds ("Texto Fijo", "Línea",
// "Cuadro", "Cuadro Sombreado") are the engine's and never reach here.
ValorCampo valor_campo_ficha(ContextoFicha& ctx, const QString& campo, Perfil perfil);

}  // namespace tarnex::impresion

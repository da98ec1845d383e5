#pragma once

// Label and record-card formats as the engines read them: the format row and its items in
// ascending `Linea`, and where a label lies on its sheet.

#include "printing/formatos/FormatosDocumentos.h"

#include <QVariantMap>
#include <optional>
#include <vector>

namespace tarnex {
class BaseDatos;
}

namespace tarnex::impresion {

inline const QString TablaFormatosEtiquetas = QStringLiteral("Formatos Impresion Etiquetas");
inline const QString TablaCamposEtiquetas = QStringLiteral("Campos Impresion Etiquetas");
inline const QString TablaFormatosFicheros = QStringLiteral("Formatos Impresion Ficheros");
inline const QString TablaCamposFicheros = QStringLiteral("Campos Impresion Ficheros");

// A format row (columns by name, Null where none is stored) and its items.
struct FormatoSimple {
    QVariantMap fila;
    std::vector<formatos::ElementoFormato> elementos;

    QString fichero() const { return fila.value(QStringLiteral("Fichero")).toString(); }
    QVariant valor(const QString& columna) const { return fila.value(columna); }
    // A length of the row; an empty one counts as 0.
    double numero(const QString& columna) const;
};

// The format of that code from one of the two pairs of tables above, its items in ascending
// `Linea`; nothing when no row has the code. Errors of the data layer reach the caller.
std::optional<FormatoSimple> lee_formato_simple(BaseDatos& bd, const QString& tabla_formatos,
                                                const QString& tabla_campos, qint32 codigo);

// Labels across and down a sheet: the usable width (height) over the label's, rounded down, in
// single precision; 1 for a format that does not exist or a label size of 0. Labels wider than
// the usable width give 0, margins wider than the sheet a negative count.
qint16 etiquetas_por_fila(qint32 formato);
qint16 etiquetas_por_columna(qint32 formato);

// The top-left corner of a label's content at a row and a column (from 1) of its sheet, cm.
struct OrigenEtiqueta {
    double izquierda = 0;
    double arriba = 0;
};
OrigenEtiqueta origen_etiqueta(const FormatoSimple& f, int fila, int columna);

}  // namespace tarnex::impresion

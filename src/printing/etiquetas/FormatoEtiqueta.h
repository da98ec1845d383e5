#pragma once

// Label formats as the engines read them, and where a label lies on its sheet.

#include "printing/valores/ContextoFicha.h"

#include <optional>

namespace tarnex::impresion {

inline const QString TablaFormatosEtiquetas = QStringLiteral("Formatos Impresion Etiquetas");
inline const QString TablaCamposEtiquetas = QStringLiteral("Campos Impresion Etiquetas");

// The label format of that code with its items in ascending `Linea`; nothing when no row has
// the code. Errors of the data layer reach the caller.
std::optional<FormatoFicha> lee_formato_etiqueta(BaseDatos& bd, qint32 codigo);

// Labels across and down a sheet: the usable width (height) over the label's, rounded down, in
// single precision with 1e-4 of slack so an exact fit counts in full; 1 for a format that does
// not exist or a label size of 0. Labels wider than the usable width give 0, margins wider than
// the sheet a negative count.
qint16 etiquetas_por_fila(qint32 formato);
qint16 etiquetas_por_columna(qint32 formato);

// The top-left corner of a label's content at a row and a column (from 1) of its sheet, cm.
struct OrigenEtiqueta {
    double izquierda = 0;
    double arriba = 0;
};
OrigenEtiqueta origen_etiqueta(const FormatoFicha& f, int fila, int columna);

}  // namespace tarnex::impresion

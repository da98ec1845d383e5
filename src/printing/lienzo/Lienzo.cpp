#include "printing/lienzo/Lienzo.h"

namespace tarnex::impresion {

namespace {
// A text with line breaks takes one line per piece.
int lineas(const QString& texto) {
    int n = 1;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto.at(i) == QLatin1Char('\n')) {
            ++n;
        } else if (texto.at(i) == QLatin1Char('\r')) {
            ++n;
            if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n')) ++i;
        }
    }
    return n;
}
}  // namespace

void Lienzo::Print(const QString& texto) {
    if (!texto.isEmpty()) escribe(CurrentX, CurrentY, texto);
    CurrentY += alto_linea() * lineas(texto);
    CurrentX = 0;
}

}  // namespace tarnex::impresion

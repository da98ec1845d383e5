#pragma once

// The label sheet layout (section "Etiquetas"): page size and margins, label size and inner
// margins, spacing and the font of the label text, read by the label printing.

#include <QString>
#include <QStringList>
#include <array>

namespace tarnex::opciones {

struct ValoresEtiquetas {
    std::array<QString, 15> medidas;   // as shown; index 14 is the font size
    QString fuente;
    bool negrita = false, cursiva = false, subrayado = false;
};

// The stored values, each empty box showing its default.
ValoresEtiquetas carga_etiquetas();
// Writes every value as shown (an empty box stores the empty text).
void guarda_etiquetas(const ValoresEtiquetas& v);

// A length box once left: the number it holds, 1000 as "1.000", 9,5 as "9,5"; empty stays empty.
QString reescribe_medida(const QString& texto);

// The fonts the window offers: the screen fonts, with "Arial" first when it is not among them,
// so that the default can always be shown.
QStringList fuentes_etiquetas(const QStringList& fuentes_pantalla);

}  // namespace tarnex::opciones

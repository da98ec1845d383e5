#pragma once

// The block forms of the HTML renderings of formats: every piece is an absolutely positioned
// block in centimetres. Texts from data or formats are escaped; the markup of rules and boxes,
// built here, is not. Files are written in Windows-1252 with CR LF.

#include <QString>
#include <QStringList>

namespace tarnex::impresion {

struct EstiloBloque {
    QString fuente;
    QString tamano;   // display text of the size in points
    bool negrita = false, cursiva = false, subrayado = false;
    QString color;    // colour name of the format
};

// A text block (two lines). `contenido` is markup: escape data with `escapa_html` first.
void bloque_texto(QStringList& lineas, const EstiloBloque& e, double izquierda, double arriba,
                  const QString& contenido);
// The heading of a delivery-note group: bold, three lines.
void bloque_titulo(QStringList& lineas, const EstiloBloque& e, double izquierda, double arriba,
                   const QString& contenido);
void bloque_imagen(QStringList& lineas, double izquierda, double arriba, const QString& ruta);

// The markup of the rules and boxes (sizes in screen pixels).
QString regla_horizontal(double ancho);
QString regla_vertical(double alto);
QString cuadro(double ancho, double alto, bool sombreado);
// Centimetres as screen pixels.
double cm_a_pixeles(double cm);

// The head of a rendering file ("<html>" ... "<body>", the title escaped) and its end.
void inicio_html(QStringList& lineas, const QString& titulo);
void fin_html(QStringList& lineas);

// One line as Windows-1252 bytes; a character that the code page lacks is written as a numeric
// character reference ("&#8364;" never: the euro sign is byte 80), so nothing is lost.
QByteArray a_ansi_html(const QString& linea);

// Writes the lines into a file, Windows-1252, each ending in CR LF, under a temporary name that
// is then renamed into place; with `anadir` the file's old content comes first. False when the
// file could not be written (the old file, if any, is then left as it was).
bool escribe_lineas_html(const QString& ruta, const QStringList& lineas, bool anadir = false);

}  // namespace tarnex::impresion

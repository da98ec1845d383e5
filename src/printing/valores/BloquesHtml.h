#pragma once

// The block forms of the HTML renderings of formats: every piece is an absolutely positioned
// block in centimetres. Texts from data or formats are escaped; the markup of rules and boxes,
// built here, is not. Files are written in Windows-1252 with CR LF.

#include <QString>
#include <QStringList>
#include <optional>

namespace tarnex::impresion {

// Record cards write "color: #" with its blank; documents "color:#".
enum class FormaBloque { Documento, Ficha };

struct EstiloBloque {
    QString fuente;
    QString tamano;   // display text of the size in points
    bool negrita = false, cursiva = false, subrayado = false;
    QString color;    // colour name of the format
    FormaBloque forma = FormaBloque::Documento;
};

// A text block (two lines). `contenido` is markup: escape data with `escapa_html` first.
void bloque_texto(QStringList& lineas, const EstiloBloque& e, double izquierda, double arriba,
                  const QString& contenido);
// The heading of a delivery-note group: bold, three lines.
void bloque_titulo(QStringList& lineas, const EstiloBloque& e, double izquierda, double arriba,
                   const QString& contenido);
void bloque_imagen(QStringList& lineas, double izquierda, double arriba, const QString& ruta);

// The markup of the rules and boxes (sizes in screen pixels). Documents draw them in black
// (a shaded box grey); record cards pass the item's colour name, which colours the rule, the
// box's outline or the shaded box's fill.
QString regla_horizontal(double ancho, const std::optional<QString>& color = std::nullopt);
QString regla_vertical(double alto, const std::optional<QString>& color = std::nullopt);
QString cuadro(double ancho, double alto, bool sombreado,
               const std::optional<QString>& color = std::nullopt);
// Centimetres as screen pixels.
double cm_a_pixeles(double cm);

// The head of a rendering file ("<html>" ... "<body>", the title escaped) and its end.
void inicio_html(QStringList& lineas, const QString& titulo);
void fin_html(QStringList& lineas);

// One line as Windows-1252 bytes; a character that the code page lacks is written as a numeric
// character reference ("&#8364;" never: the euro sign is byte 80), so nothing is lost.
QByteArray a_ansi_html(const QString& linea);

// Writes the lines into a file, Windows-1252, each ending in CR LF, under a temporary name that
// is then renamed into place. With `anadir` the lines go at the end of the file (created when
// missing) and what it held is not touched again, so that a long run of pages costs no more per
// page; a write that falls short is cut back off. False when the file could not be written
// (the old file, if any, is then left as it was).
bool escribe_lineas_html(const QString& ruta, const QStringList& lineas, bool anadir = false);

}  // namespace tarnex::impresion

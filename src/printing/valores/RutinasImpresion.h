#pragma once

// Small routines shared by the printer, HTML and PDF engines of document formats: colours,
// number and line-break clean-up, the word wrap, test placeholders and the printed number.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace tarnex::impresion {

// The colour of a format's colour name as 0xBBGGRR (black for any other name, letter case
// counts), and the same colour as six hexadecimal digits red-green-blue or blue-green-red.
qint32 color_de_nombre(const QString& nombre);
QString color_html_rgb(const QString& nombre);
QString color_html_bgr(const QString& nombre);

// The text without carriage returns and line feeds (nothing put in their place).
QString quita_saltos_linea(const QString& texto);
// The display text of a value without grouping, its first "," turned into "." (HTML and style
// values: 2.5, 1234, -0.75).
QString numero_con_punto(const QVariant& valor);
// A fixed text as printed: control characters (below 32 and 127) removed, nothing else touched.
QString limpia_texto_fijo(const QString& texto);
// "&", "<", ">", "'" and '"' as character references; without `comillas` the quotes stay (text
// between tags).
QString escapa_html(const QString& texto, bool comillas = true);

// Wrap limit from a setting of "Opciones": 70 when absent, empty, not a number or below 1.
int limite_caracteres(const QString& clave);
inline int limite_linea() { return limite_caracteres(QStringLiteral("ImprimirCaracteresLinea")); }
inline int limite_articulos() {
    return limite_caracteres(QStringLiteral("ImprimirCaracteresArticulos"));
}
// Cuts one piece off `pendiente`: up to and including the last blank within its first `n`
// characters; with no blank there, its first `n` characters. `n` below 1 counts as 70. The rest
// stays in `pendiente`, untrimmed.
QString parte_texto(QString& pendiente, int n);
// The whole text in pieces by `parte_texto`; the last piece holds what is left (possibly empty).
QStringList trozos_texto(const QString& texto, int n);
// The part of a text that fits in `sitio` (centimetres) as `ancho` measures it: its longest
// beginning (never half a character), the whole text when it fits. A right-aligned text takes 1,1
// times its width, as it is placed. A label's text is cut so at its label's edge, never printed
// over the next label.
QString parte_que_cabe(const QString& texto, double sitio, bool derecha,
                       const std::function<double(const QString&)>& ancho);
// A test-print piece: as many "9" as it has characters when it reads as a number, else "X".
QString texto_de_prueba(const QString& trozo);

// Height of a detail slot or a wrapped line of a row of that font size, in centimetres.
inline double alto_fila(double tamano) { return tamano * 28.0 / 567.0; }

// The mark of currency `moneda` as it prints beside an amount: "pts." for currency 1, "€" for
// any other (a receipt or document says its own currency; 2 is the euro).
QString simbolo_moneda(int moneda);

// The document number as printed: seven digits, the first two "/" the last five ("23/00012").
QString numero_impreso(qint64 numero);

// An invoice line that stands for a delivery note ("ALBARAN2300007"), and the note's number.
bool es_linea_albaran(const QVariant& articulo);
qint32 numero_de_linea_albaran(const QString& articulo);

}  // namespace tarnex::impresion

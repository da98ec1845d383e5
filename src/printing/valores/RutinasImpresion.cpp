/*
 * Turns the names, texts and numbers of a document format into what the engines print. No function
 * keeps state between calls. The colour functions share one look-up and differ in how they pack
 * its bytes; for the wrap, trozos_texto calls parte_texto, which shortens the pending text, until
 * the rest fits.
 */
#include "printing/valores/RutinasImpresion.h"

#include "core/config/Configuracion.h"
#include "core/text/Formato.h"

#include <array>

namespace tarnex::impresion {

namespace {

struct ColorNombrado {
    const char* nombre;
    quint8 r, g, b;
};
// The fifteen names of the print formats, in their palette order; anything else is black.
constexpr std::array<ColorNombrado, 15> Colores{{{"Azul", 0, 0, 128},
                                                 {"Verde", 0, 128, 0},
                                                 {"Aguamarina", 0, 128, 128},
                                                 {"Rojo", 128, 0, 0},
                                                 {"Fucsia", 128, 0, 128},
                                                 {"Amarillo", 128, 128, 0},
                                                 {"Blanco", 192, 192, 192},
                                                 {"Gris", 128, 128, 128},
                                                 {"Azul Claro", 0, 0, 255},
                                                 {"Verde claro", 0, 255, 0},
                                                 {"Aguamarina claro", 0, 255, 255},
                                                 {"Rojo claro", 255, 0, 0},
                                                 {"Fucsia claro", 255, 0, 255},
                                                 {"Amarillo claro", 255, 255, 0},
                                                 {"Blanco brillante", 255, 255, 255}}};

// The comparison is exact: "Azul Claro" is found, while "Azul claro" falls through to black.
ColorNombrado busca_color(const QString& nombre) {
    for (const ColorNombrado& c : Colores)
        if (nombre == QString::fromUtf8(c.nombre)) return c;
    return {"", 0, 0, 0};
}

QString hex(quint8 a, quint8 b, quint8 c) {
    return QStringLiteral("%1%2%3")
        .arg(a, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'))
        .arg(c, 2, 16, QLatin1Char('0'))
        .toUpper();
}

}  // namespace

qint32 color_de_nombre(const QString& nombre) {
    const ColorNombrado c = busca_color(nombre);
    // Red goes in the lowest byte: "Rojo" gives 128 and "Azul" 128 << 16 = 8388608.
    return c.r | (c.g << 8) | (c.b << 16);
}

QString color_html_rgb(const QString& nombre) {
    const ColorNombrado c = busca_color(nombre);
    return hex(c.r, c.g, c.b);
}

QString color_html_bgr(const QString& nombre) {
    const ColorNombrado c = busca_color(nombre);
    // The same helper with the ends swapped: "Azul" is "000080" as red-green-blue and "800000"
    // here.
    return hex(c.b, c.g, c.r);
}

QString quita_saltos_linea(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) r += c;
    return r;
}

QString numero_con_punto(const QVariant& valor) {
    // Grouping stays off so that the first comma found below is the decimal one.
    QString t = formatea(valor, std::nullopt, 0, false);
    const qsizetype coma = t.indexOf(QLatin1Char(','));
    if (coma >= 0) t[coma] = QLatin1Char('.');
    return t;
}

QString limpia_texto_fijo(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c.unicode() >= 32 && c.unicode() != 127) r += c;
    return r;
}

// A single pass over the source, so the "&" of a reference just added is not escaped again; text
// that is already escaped would be, "&lt;" becoming "&amp;lt;".
QString escapa_html(const QString& texto, bool comillas) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        switch (c.unicode()) {
            case '&': r += QStringLiteral("&amp;"); break;
            case '<': r += QStringLiteral("&lt;"); break;
            case '>': r += QStringLiteral("&gt;"); break;
            case '\'': r += comillas ? QStringLiteral("&#39;") : QStringLiteral("'"); break;
            case '"': r += comillas ? QStringLiteral("&quot;") : QStringLiteral("\""); break;
            default: r += c;
        }
    }
    return r;
}

int limite_caracteres(const QString& clave) {
    const QString v = GetSetting(QStringLiteral("Opciones"), clave);
    const int n = v.isEmpty() ? 70 : a_entero(v);
    return n < 1 ? 70 : n;
}

QString parte_texto(QString& pendiente, int n) {
    if (n < 1) n = 70;
    if (pendiente.size() <= n) {
        QString t = pendiente;
        pendiente.clear();
        return t;
    }
    // The blank stays at the end of its piece, so the pieces joined give back the text. With n =
    // 6, "uno dos tres" yields "uno " and leaves "dos tres". At least one character goes each
    // time, which lets a caller's loop end.
    qsizetype corte = n;   // a word longer than the limit is cut at the limit
    for (qsizetype p = n; p >= 1; --p) {
        if (pendiente.at(p - 1) == QLatin1Char(' ')) {
            corte = p;
            break;
        }
    }
    const QString trozo = pendiente.left(corte);
    pendiente.remove(0, corte);
    return trozo;
}

QStringList trozos_texto(const QString& texto, int n) {
    // Needed here as well as in parte_texto: with a negative limit the loop condition would hold
    // even for an empty rest and never end.
    if (n < 1) n = 70;
    QStringList r;
    QString pendiente = texto;
    while (pendiente.size() > n) r << parte_texto(pendiente, n);
    r << pendiente;
    return r;
}

QString parte_que_cabe(const QString& texto, double sitio, bool derecha,
                       const std::function<double(const QString&)>& ancho) {
    const double factor = derecha ? 1.1 : 1.0;
    // The tiny margin lets a text exactly as wide as its place fit despite rounding.
    const auto cabe = [&](const QString& t) { return ancho(t) * factor <= sitio + 1e-9; };
    if (texto.isEmpty() || cabe(texto)) return texto;
    // Halving search: `si` is a length that fits (0 is assumed to), `no` one that does not, which
    // relies on width not shrinking as text grows. If 6 of 10 characters fit, it tries 5, 7 and 6
    // and ends with si = 6. When not even one fits, the result is empty.
    qsizetype si = 0, no = texto.size();
    while (no - si > 1) {
        const qsizetype medio = (si + no) / 2;
        (cabe(texto.left(medio)) ? si : no) = medio;
    }
    // A cut between the two halves of a surrogate pair steps back one unit, dropping the whole
    // character.
    if (si > 0 && texto.at(si - 1).isHighSurrogate()) --si;
    return texto.left(si);
}

QString texto_de_prueba(const QString& trozo) {
    const QChar c = es_numero(trozo.trimmed()) && !trozo.trimmed().isEmpty() ? QLatin1Char('9')
                                                                             : QLatin1Char('X');
    // The length is that of the untrimmed piece, so "12 " becomes "999".
    return QString(trozo.size(), c);
}

QString simbolo_moneda(int moneda) {
    return moneda == 1 ? QStringLiteral("pts.") : QStringLiteral("€");
}

QString numero_impreso(qint64 numero) {
    // Without the padding both parts would take the same digits: 12 becomes "0000012" and prints
    // as "00/00012", not "12/12".
    QString t = QString::number(numero < 0 ? -numero : numero).rightJustified(7, QLatin1Char('0'));
    if (numero < 0) t.prepend(QLatin1Char('-'));
    return t.left(2) + QLatin1Char('/') + t.right(5);
}

bool es_linea_albaran(const QVariant& articulo) {
    if (articulo.isNull()) return false;
    const QString t = articulo.toString();
    if (t.size() < 6) return false;
    // Six characters are compared, so the seventh may be anything; an all-lower-case "albara" does
    // not match.
    const QString ini = t.left(6);
    return ini == QStringLiteral("Albara") || ini == QStringLiteral("ALBARA");
}

// The prefix is not checked here, so callers test the line with es_linea_albaran first. In
// "ALBARAN2300007" the character after the first six is "N", so reading starts one later, at
// "2300007"; if it is a digit, the number starts there.
qint32 numero_de_linea_albaran(const QString& articulo) {
    const QString resto = articulo.mid(6);
    if (resto.isEmpty()) return 0;
    if (resto.at(0).isDigit()) return a_largo(resto);
    return a_largo(articulo.mid(7));
}

}  // namespace tarnex::impresion

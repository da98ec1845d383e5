#include "printing/valores/BloquesHtml.h"

#include "core/base/Twips.h"
#include "core/codec/Ansi.h"
#include "printing/valores/RutinasImpresion.h"

#include <QFile>
#include <QSaveFile>

namespace tarnex::impresion {

namespace {

QString apertura(const EstiloBloque& e, double izquierda, double arriba, bool negrita, bool resto) {
    QString t = QStringLiteral("<font face='") + escapa_html(e.fuente) + QStringLiteral("'>");
    if (negrita) t += QStringLiteral("<b>");
    if (resto && e.cursiva) t += QStringLiteral("<i>");
    if (resto && e.subrayado) t += QStringLiteral("<u>");
    t += QStringLiteral("<div style='LEFT: ") + numero_con_punto(izquierda) +
         QStringLiteral(" cm; POSITION: absolute; TOP: ") + numero_con_punto(arriba) +
         QStringLiteral(" cm; font-size: ") + e.tamano +
         (e.forma == FormaBloque::Ficha ? QStringLiteral(" pt; color: #")
                                        : QStringLiteral(" pt; color:#")) +
         color_html_rgb(e.color) + QStringLiteral("'>");
    return t;
}

const QString InicioTabla = QStringLiteral(
    "<table border=1 style='border-collapse:collapse;border:none;mso-border-alt:solid windowtext "
    ".5pt'><tr>");
// A card's horizontal rule opens without "windowtext".
const QString InicioTablaFicha = QStringLiteral(
    "<table border=1 style='border-collapse:collapse;border:none;mso-border-alt:solid .5pt'><tr>");
const QString FinCelda = QStringLiteral("></td></tr></table>");

// The border of a rule: black, or the card item's colour.
QString borde(const std::optional<QString>& color) {
    return color ? QStringLiteral("solid .5pt #") + color_html_rgb(*color) + QLatin1Char(';')
                 : QStringLiteral("solid windowtext .5pt");
}

}  // namespace

void bloque_texto(QStringList& lineas, const EstiloBloque& e, double izquierda, double arriba,
                  const QString& contenido) {
    lineas << apertura(e, izquierda, arriba, e.negrita, true);
    QString cierre = contenido + QStringLiteral("</div>");
    if (e.subrayado) cierre += QStringLiteral("</u>");
    if (e.cursiva) cierre += QStringLiteral("</i>");
    if (e.negrita) cierre += QStringLiteral("</b>");
    lineas << cierre + QStringLiteral("</font>");
}

void bloque_titulo(QStringList& lineas, const EstiloBloque& e, double izquierda, double arriba,
                   const QString& contenido) {
    lineas << apertura(e, izquierda, arriba, true, false) << contenido
           << QStringLiteral("</div></b></font>");
}

void bloque_imagen(QStringList& lineas, double izquierda, double arriba, const QString& ruta) {
    const QString p = escapa_html(ruta);
    lineas << QStringLiteral("<div style='LEFT: ") + numero_con_punto(izquierda) +
                  QStringLiteral(" cm; POSITION: absolute; TOP: ") + numero_con_punto(arriba) +
                  QStringLiteral(" cm'><img src='") + p + QStringLiteral("' alt='") + p +
                  QStringLiteral("'></div>");
}

double cm_a_pixeles(double cm) {
    return cm * TwipsPorCm / TwipsPorPixel;
}

QString regla_horizontal(double ancho, const std::optional<QString>& color) {
    return (color ? InicioTablaFicha : InicioTabla) + QStringLiteral("<td width=") +
           numero_con_punto(ancho) + QStringLiteral(" style='border:none;border-top:") +
           borde(color) + QLatin1Char('\'') + FinCelda;
}

QString regla_vertical(double alto, const std::optional<QString>& color) {
    return InicioTabla + QStringLiteral("<td height=") + numero_con_punto(alto) +
           QStringLiteral(" style='border:none;border-left:") + borde(color) +
           QLatin1Char('\'') + FinCelda;
}

QString cuadro(double ancho, double alto, bool sombreado, const std::optional<QString>& color) {
    QString t = QStringLiteral("<table border=1 style='");
    if (sombreado)
        t += QStringLiteral("background:#") +
             (color ? color_html_rgb(*color) : QStringLiteral("CCCCCC")) + QLatin1Char(';');
    if (color && !sombreado)
        t += QStringLiteral("border-collapse:collapse; border:solid .5pt #") +
             color_html_rgb(*color) + QStringLiteral(";'><tr>");
    else
        t += QStringLiteral("border-collapse:collapse;mso-border-alt:solid windowtext .5pt'><tr>");
    return t + QStringLiteral("<td width=") + numero_con_punto(ancho) +
           QStringLiteral(" height=") + numero_con_punto(alto) +
           QStringLiteral(" style='border:solid windowtext .5pt'") + FinCelda;
}

void inicio_html(QStringList& lineas, const QString& titulo) {
    lineas << QStringLiteral("<html>") << QStringLiteral("<head>")
           << QStringLiteral("<title>") + escapa_html(titulo) + QStringLiteral("</title>")
           << QStringLiteral("</head>") << QStringLiteral("<body>");
}

void fin_html(QStringList& lineas) {
    lineas << QStringLiteral("</body>") << QStringLiteral("</html>");
}

QByteArray a_ansi_html(const QString& linea) {
    QByteArray b = a_ansi(linea);
    // "?" stands for what the code page lacks: only then is the line taken apart.
    if (b.count('?') == linea.count(QLatin1Char('?'))) return b;
    b.clear();
    b.reserve(linea.size() + 16);
    for (qsizetype i = 0; i < linea.size(); ++i) {
        char32_t cp = linea.at(i).unicode();
        qsizetype n = 1;
        if (QChar::isHighSurrogate(cp) && i + 1 < linea.size() &&
            linea.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(linea.at(i), linea.at(i + 1));
            n = 2;
        }
        const QByteArray c = n == 1 ? a_ansi(linea.mid(i, 1)) : QByteArrayLiteral("?");
        if (cp != U'?' && c == "?")
            b += "&#" + QByteArray::number(static_cast<quint32>(cp)) + ';';
        else
            b += c;
        i += n - 1;
    }
    return b;
}

bool escribe_lineas_html(const QString& ruta, const QStringList& lineas, bool anadir) {
    qsizetype total = 0;
    for (const QString& l : lineas) total += l.size() + 2;
    QByteArray datos;
    datos.reserve(total);
    for (const QString& l : lineas) {
        datos += a_ansi_html(l);
        datos += "\r\n";
    }
    if (anadir) {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
        const qint64 antes = f.size();
        if (f.write(datos) == datos.size() && f.flush()) return true;
        // Half a page is no page: what was there before stays, nothing more.
        f.resize(antes);
        return false;
    }
    // Unbuffered, so that a short write (a full disk) is seen here and nothing is renamed.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (f.write(datos) != datos.size()) {
        f.cancelWriting();
        f.commit();
        return false;
    }
    return f.commit();
}

}  // namespace tarnex::impresion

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
         QStringLiteral(" cm; font-size: ") + e.tamano + QStringLiteral(" pt; color:#") +
         color_html_rgb(e.color) + QStringLiteral("'>");
    return t;
}

const QString InicioTabla = QStringLiteral(
    "<table border=1 style='border-collapse:collapse;border:none;mso-border-alt:solid windowtext "
    ".5pt'><tr>");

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

QString regla_horizontal(double ancho) {
    return InicioTabla + QStringLiteral("<td width=") + numero_con_punto(ancho) +
           QStringLiteral(" style='border:none;border-top:solid windowtext .5pt'></td></tr></table>");
}

QString regla_vertical(double alto) {
    return InicioTabla + QStringLiteral("<td height=") + numero_con_punto(alto) +
           QStringLiteral(
               " style='border:none;border-left:solid windowtext .5pt'></td></tr></table>");
}

QString cuadro(double ancho, double alto, bool sombreado) {
    return QStringLiteral("<table border=1 style='") +
           (sombreado ? QStringLiteral("background:#CCCCCC;") : QString()) +
           QStringLiteral("border-collapse:collapse;mso-border-alt:solid windowtext .5pt'><tr>") +
           QStringLiteral("<td width=") + numero_con_punto(ancho) + QStringLiteral(" height=") +
           numero_con_punto(alto) +
           QStringLiteral(" style='border:solid windowtext .5pt'></td></tr></table>");
}

bool escribe_lineas_html(const QString& ruta, const QStringList& lineas, bool anadir) {
    QByteArray datos;
    for (const QString& l : lineas) datos += a_ansi(l) + QByteArrayLiteral("\r\n");
    if (anadir) {
        QFile f(ruta);
        if (!f.open(QIODevice::Append)) return false;
        return f.write(datos) == datos.size();
    }
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(datos);
    return f.commit();
}

}  // namespace tarnex::impresion

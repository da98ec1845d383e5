/*
 * Builds the ribbon of a record window from a list of buttons, fits captions into two lines, and
 * paints the pictures of the pickers. A click on the ribbon comes back as a caption, which is
 * looked up in the button list to find its command. The label and button captions both go through
 * dos_lineas, and the painted pictures all start from the same transparent canvas.
 */
#include "users/VentanasComunes.h"

#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextLayout>
#include <QToolButton>
#include <QWidget>

namespace tarnex {

ACPRibbon* crea_ribbon(QWidget* ventana, const QStringList& grupos, std::vector<BotonVentana> botones) {
    auto* r = new ACPRibbon(ventana);
    r->setObjectName(QStringLiteral("ACPRibbon1"));
    r->setTheme(3);
    r->setImageList(&listaimagenesribbon());
    r->setButtonCenter(false);
    r->AddTab(QStringLiteral("1"), ventana->windowTitle());
    // The one tab is named after the window, also when the window takes its caption later.
    QObject::connect(ventana, &QWidget::windowTitleChanged, r,
                     [r](const QString& titulo) { r->cambia_titulo_pestana(QStringLiteral("1"), titulo); });
    // Group ids count from 1 and are what BotonVentana::grupo must hold: a button with "2" goes
    // into the second entry of grupos.
    for (int i = 0; i < grupos.size(); ++i)
        r->AddCat(QString::number(i + 1), QStringLiteral("1"), grupos[i], false);
    for (std::size_t i = 0; i < botones.size(); ++i) {
        const BotonVentana& b = botones[i];
        r->AddButton(QString::number(i), b.grupo, b.rotulo, b.imagen, false, b.ayuda);
    }
    r->Refresh();
    // The list is moved into the handler only now, after the loop above has read it. The handler
    // owns it from here on, so the commands stay available for as long as the connection lasts.
    QObject::connect(r, &ACPRibbon::ButtonClick, ventana,
                     [botones = std::move(botones)](const QString&, const QString& rotulo) {
                         // The first button with the caption wins, so captions must differ within
                         // a ribbon even across groups.
                         for (const BotonVentana& b : botones)
                             if (b.rotulo == rotulo) return b.accion();
                     });
    return r;
}

// Reads the state from the ribbon's model and stops at the first button with the caption.
bool boton_activo(const ACPRibbon* ribbon, const QString& rotulo) {
    for (const BotonRibbon& b : ribbon->modelo().botones())
        if (b.ButtonCaption == rotulo) return b.ButtonEnabled;
    return false;
}

// Only the first line is laid out by Qt; whatever follows it becomes the second. In a fixed-width
// font with room for ten characters, "Comercial Norte Sur" gives "Comercial" and "Norte Sur".
QStringList dos_lineas(const QString& texto, const QFont& letra, int ancho) {
    const QFontMetrics fm(letra);
    QTextLayout capa(texto, letra);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    capa.setTextOption(opcion);
    capa.beginLayout();
    QTextLine primera = capa.createLine();
    if (primera.isValid()) primera.setLineWidth(ancho);
    capa.endLayout();
    // Without a valid line the list is empty, which the callers' join turns into an empty caption.
    if (!primera.isValid()) return {};
    const QString uno = texto.mid(primera.textStart(), primera.textLength()).trimmed();
    const QString resto = texto.mid(primera.textStart() + primera.textLength()).trimmed();
    QStringList l{fm.elidedText(uno, Qt::ElideRight, ancho)};
    // The rest is not wrapped again: it stays one line, cut with an ellipsis when it is wider than
    // ancho. A text that fits the first line gives a list of one.
    if (!resto.isEmpty()) l << fm.elidedText(resto, Qt::ElideRight, ancho);
    return l;
}

void rotulo_dos_lineas(QLabel* etiqueta, const QString& texto) {
    // The line break is already in the text; the label's own wrapping could add a third line.
    etiqueta->setWordWrap(false);
    etiqueta->setText(dos_lineas(texto, etiqueta->font(), etiqueta->width()).join(QLatin1Char('\n')));
    etiqueta->setToolTip(texto);
    etiqueta->setAccessibleName(texto);
}

void rotulo_dos_lineas(QToolButton* boton, const QString& texto) {
    // The button's frame and margins take a few pixels of each side.
    boton->setText(dos_lineas(texto, boton->font(), boton->width() - 12).join(QLatin1Char('\n')));
    boton->setToolTip(texto);
    boton->setAccessibleName(texto);
}

namespace {

// A new pixmap has undefined contents, so it is cleared before painting. The pictures below use
// coordinates within these 64 by 64 pixels.
QPixmap lienzo() {
    QPixmap p(64, 64);
    p.fill(Qt::transparent);
    return p;
}

}  // namespace

QIcon imagen_usuario(bool administrador) {
    QPixmap p = lienzo();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(52, 101, 164));
    g.drawEllipse(QRectF(20, 6, 24, 24));
    QPainterPath cuerpo;
    cuerpo.addRoundedRect(QRectF(10, 32, 44, 28), 12, 12);
    g.drawPath(cuerpo);
    // Drawn last, so the badge covers the lower right corner of the body. Both circles are centred
    // on (50, 48), which leaves an even ring around the white.
    if (administrador) {
        g.setBrush(QColor(230, 140, 20));
        g.drawEllipse(QRectF(38, 36, 24, 24));
        g.setBrush(Qt::white);
        g.drawEllipse(QRectF(45, 43, 10, 10));
    }
    return QIcon(p);
}

QIcon imagen_empresa(bool de_este_anio) {
    QPixmap p = lienzo();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // One base colour gives the lighter top, the plain left face, the darker right face and the
    // outline, so a change here recolours the whole cube. The faces share corners: (32, 30)
    // belongs to all three.
    const QColor base = de_este_anio ? QColor(40, 100, 200) : QColor(140, 140, 140);
    g.setPen(QPen(base.darker(160), 2));
    const QPointF arriba[] = {{32, 6}, {58, 18}, {32, 30}, {6, 18}};
    const QPointF izquierda[] = {{6, 18}, {32, 30}, {32, 58}, {6, 46}};
    const QPointF derecha[] = {{32, 30}, {58, 18}, {58, 46}, {32, 58}};
    g.setBrush(base.lighter(140));
    g.drawPolygon(arriba, 4);
    g.setBrush(base);
    g.drawPolygon(izquierda, 4);
    g.setBrush(base.darker(130));
    g.drawPolygon(derecha, 4);
    return QIcon(p);
}

QPixmap imagen_salir() {
    // The inner block destroys the painter, which ends the drawing before the pixmap is returned.
    QPixmap p = lienzo();
    {
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(170, 30, 30), 6, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(18, 18, 46, 46);
        g.drawLine(46, 18, 18, 46);
    }
    return p;
}

}  // namespace tarnex

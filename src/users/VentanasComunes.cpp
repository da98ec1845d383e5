#include "users/VentanasComunes.h"

#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

namespace tarnex {

ACPRibbon* crea_ribbon(QWidget* ventana, const QStringList& grupos, std::vector<BotonVentana> botones) {
    auto* r = new ACPRibbon(ventana);
    r->setObjectName(QStringLiteral("ACPRibbon1"));
    r->setTheme(3);
    r->setImageList(&listaimagenesribbon());
    r->setButtonCenter(false);
    r->AddTab(QStringLiteral("1"), ventana->windowTitle());
    for (int i = 0; i < grupos.size(); ++i)
        r->AddCat(QString::number(i + 1), QStringLiteral("1"), grupos[i], false);
    for (std::size_t i = 0; i < botones.size(); ++i) {
        const BotonVentana& b = botones[i];
        r->AddButton(QString::number(i), b.grupo, b.rotulo, b.imagen, false, b.ayuda);
    }
    r->Refresh();
    QObject::connect(r, &ACPRibbon::ButtonClick, ventana,
                     [botones = std::move(botones)](const QString&, const QString& rotulo) {
                         for (const BotonVentana& b : botones)
                             if (b.rotulo == rotulo) return b.accion();
                     });
    return r;
}

bool boton_activo(const ACPRibbon* ribbon, const QString& rotulo) {
    for (const BotonRibbon& b : ribbon->modelo().botones())
        if (b.ButtonCaption == rotulo) return b.ButtonEnabled;
    return false;
}

namespace {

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

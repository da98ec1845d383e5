#include "users/VentanasComunes.h"

#include "core/base/Mensajes.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace tarnex {

QPushButton* boton_comando(QWidget* ventana, QBoxLayout* barra, const QString& rotulo,
                           const QString& ayuda) {
    auto* b = new QPushButton(rotulo, ventana);
    QString nombre = rotulo;
    nombre.remove(QLatin1Char('&'));
    b->setObjectName(QStringLiteral("cmd") + nombre);
    b->setToolTip(ayuda);
    b->setFocusPolicy(Qt::NoFocus);   // commands never take the focus from a field
    barra->addWidget(b);
    return b;
}

void botones_modo(QWidget* ventana, int modo, bool habilitado) {
    QStringList rotulos;
    if (modo == 1) rotulos = {QStringLiteral("&Añadir"), QStringLiteral("A&yuda"), QStringLiteral("Sa&lir")};
    if (modo == 2) rotulos = {QStringLiteral("&Guardar"), QStringLiteral("&Cancelar")};
    if (modo == 3) rotulos = {QStringLiteral("A&yuda"), QStringLiteral("Sa&lir")};
    for (QPushButton* b : ventana->findChildren<QPushButton*>())
        if (rotulos.contains(b->text())) b->setEnabled(habilitado);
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

QIcon imagen_salir() {
    QPixmap p = lienzo();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(170, 30, 30), 6, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(18, 18, 46, 46);
    g.drawLine(46, 18, 18, 46);
    return QIcon(p);
}

void ayuda_ventana(const QString&) {
    MsgBox(QStringLiteral("No se encuentra el fichero de ayuda."), Botones::Aceptar,
           Icono::Informacion);
}

}  // namespace tarnex

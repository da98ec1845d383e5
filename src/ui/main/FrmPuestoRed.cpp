#include "ui/main/FrmPuestoRed.h"

#include "core/config/Configuracion.h"
#include "core/platform/Descargas.h"
#include "core/platform/modRutinasAPI.h"
#include "ui/controls/TamletButton.h"

#include <QGridLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace tarnex {

namespace {

QPixmap simbolo(const QColor& color, const QString& texto, int lado) {
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(color);
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(1, 1, lado - 2, lado - 2), lado / 6.0, lado / 6.0);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPixelSize(lado / 2);
    f.setBold(true);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, texto);
    return p;
}

TamletButton* boton(QWidget* padre, const char* nombre, const QString& titulo, const QPixmap& imagen) {
    auto* b = new TamletButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setCaption(titulo);
    b->setPicture(imagen);
    b->setMinimumSize(190, 80);
    return b;
}

}  // namespace

FrmPuestoRed::FrmPuestoRed(QWidget* parent) : QWidget(parent) {
    setObjectName(u"FrmPuestoRed"_s);
    setWindowTitle(u"Puesto de red."_s);
    auto* capa = new QGridLayout(this);
    cmdIndicaciones = boton(this, "cmdIndicaciones", u"Ver Video Explicativo"_s, simbolo(QColor(21, 101, 192), u"▶"_s, 60));
    cmdDescargarMultipuesto =
        boton(this, "cmdDescargarMultipuesto", u"Descargar Multipuesto"_s, simbolo(QColor(46, 125, 50), u"↓"_s, 60));
    btnRegistrar = boton(this, "btnRegistrar", u"Aceptar"_s, simbolo(QColor(2, 121, 41), u"✓"_s, 50));
    btnRegistrar->setBackColor(0x297902);
    btnSalir = boton(this, "btnSalir", u"Salir"_s, simbolo(QColor(198, 3, 0), u"✕"_s, 40));
    btnSalir->setBackColor(0x0003C6);
    capa->addWidget(cmdIndicaciones, 0, 0);
    capa->addWidget(cmdDescargarMultipuesto, 0, 1);
    capa->addWidget(btnRegistrar, 1, 0);
    capa->addWidget(btnSalir, 1, 1);
    connect(cmdIndicaciones, &TamletButton::Click, this, [] {
        const QString video = GetSetting(u"Instalación"_s, u"DireccionVideoPuestoRed"_s);
        if (!video.isEmpty()) abre_asociado(video, u"open"_s);
    });
    connect(cmdDescargarMultipuesto, &TamletButton::Click, this, [this] { DescargarMultipuesto(this); });
    connect(btnRegistrar, &TamletButton::Click, this, &QWidget::close);
    connect(btnSalir, &TamletButton::Click, this, &QWidget::close);
    adjustSize();
}

}  // namespace tarnex

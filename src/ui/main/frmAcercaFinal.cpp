#include "ui/main/frmAcercaFinal.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "ui/controls/TamletButton.h"
#include "ui/main/frmInicio.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnex {

namespace {

// A flag of horizontal (or, with `vertical`, upright) bands.
QPixmap bandera(std::initializer_list<std::pair<QColor, int>> bandas, bool vertical = false) {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    int total = 0;
    for (const auto& b : bandas) total += b.second;
    int pos = 0;
    for (const auto& b : bandas) {
        const int tam = 24 * b.second / total;
        if (vertical)
            g.fillRect(QRect(4 + pos * 24 / 24, 6, tam, 20), b.first);
        else
            g.fillRect(QRect(2, 6 + pos, 28, tam), b.first);
        pos += tam;
    }
    g.setPen(QColor(90, 90, 90));
    g.drawRect(vertical ? QRect(4, 6, 24, 20) : QRect(2, 6, 28, 20));
    return p;
}

QPixmap logotipo() {
    QPixmap p(300, 125);
    p.fill(QColor(47, 111, 176));
    QPainter g(&p);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPointSize(26);
    f.setBold(true);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, u"Tarnex"_s);
    return p;
}

}  // namespace

frmAcercaFinal::frmAcercaFinal(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(u"frmAcercaFinal"_s);
    setWindowTitle(u"Acerca de "_s + titulo_programa());
    auto* capa = new QGridLayout(this);
    auto* Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(logotipo());
    capa->addWidget(Image1, 0, 0, 3, 1);

    lblVersion = new QLabel(u"Tarnex V "_s + numeros_version() + u"."_s, this);
    lblVersion->setObjectName(u"lblVersion"_s);
    QFont fv(u"Arial Black"_s);
    fv.setPointSizeF(21.75);
    lblVersion->setFont(fv);
    lblVersion->setStyleSheet(u"color: blue"_s);
    capa->addWidget(lblVersion, 0, 1);
    lblDescription = new QLabel(u"Sistema Profesional para gestión de una empresa."_s, this);
    lblDescription->setObjectName(u"lblDescription"_s);
    capa->addWidget(lblDescription, 1, 1);

    const QString web = GetSetting(u"Instalación"_s, u"WebFabricante"_s, u"https://www.tarnex.es"_s);
    auto* Label1 = new QLabel(web, this);
    Label1->setObjectName(u"Label1"_s);
    capa->addWidget(Label1, 2, 1);
    auto* Text1 = new QLabel(u"Tarnex Software\nCalle Mayor, 1\n28001 Madrid\nEspaña"_s, this);
    Text1->setObjectName(u"Text1"_s);
    capa->addWidget(Text1, 3, 0);
    auto* Text2 = new QLabel(u"Tel. 900 000 000\nDesde el extranjero +34 900 000 000\nFax 900 000 001\nsoporte@tarnex.es"_s, this);
    Text2->setObjectName(u"Text2"_s);
    capa->addWidget(Text2, 3, 1);

    auto* fila = new QHBoxLayout;
    const QString web_mexico = GetSetting(u"Instalación"_s, u"WebFabricanteMexico"_s, web);
    const struct {
        const char* nombre;
        QPixmap imagen;
        QString url;
    } paises[] = {
        {"cmdSpain", bandera({{QColor(198, 11, 30), 1}, {QColor(255, 196, 0), 2}, {QColor(198, 11, 30), 1}}), web},
        {"cmdMexico", bandera({{QColor(0, 104, 71), 1}, {Qt::white, 1}, {QColor(206, 17, 38), 1}}, true), web_mexico},
        {"cmdChile", bandera({{Qt::white, 1}, {QColor(213, 43, 30), 1}}), web},
        {"cmdColombia", bandera({{QColor(252, 209, 22), 2}, {QColor(0, 56, 147), 1}, {QColor(206, 17, 38), 1}}), web},
        {"cmdEcuador", bandera({{QColor(255, 221, 0), 2}, {QColor(3, 78, 162), 1}, {QColor(237, 28, 36), 1}}), web},
        {"cmdPeru", bandera({{QColor(217, 16, 35), 1}, {Qt::white, 1}, {QColor(217, 16, 35), 1}}, true), web},
    };
    for (const auto& p : paises) {
        auto* b = new TamletButton(this);
        b->setObjectName(QString::fromLatin1(p.nombre));
        b->setPicture(p.imagen);
        b->setUrl(p.url);
        b->setFixedSize(40, 40);
        fila->addWidget(b);
        banderas << b;
    }
    fila->addStretch();
    cmdSalir = new TamletButton(this);
    cmdSalir->setObjectName(u"cmdSalir"_s);
    cmdSalir->setCaption(u"&Aceptar"_s);
    cmdSalir->setMinimumSize(120, 48);
    fila->addWidget(cmdSalir);
    capa->addLayout(fila, 4, 0, 1, 2);
    connect(cmdSalir, &TamletButton::Click, this, &QWidget::close);

    adjustSize();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move((s->size().width() - width()) / 2, (s->size().height() - height()) / 2);
}

}  // namespace tarnex

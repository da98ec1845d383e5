#include "ui/main/frmAcercaFinal.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/widgets/ColoresFondo.h"
#include "fiscal/verifactu/IdentidadSistema.h"
#include "ui/controls/TamletButton.h"
#include "ui/main/frmInicio.h"
#include "ui_frmAcercaFinal.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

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

frmAcercaFinal::frmAcercaFinal(QWidget* parent)
    : QWidget(parent, Qt::Dialog), ui_(std::make_unique<Ui::frmAcercaFinal>()) {
    ui_->setupUi(this);
    setWindowTitle(u"Acerca de "_s + titulo_programa());
    ui_->Image1->setPixmap(logotipo());

    lblVersion = ui_->lblVersion;
    lblVersion->setText(u"Tarnex V "_s + numeros_version() + u"."_s);
    QFont fv(u"Arial Black"_s);
    fv.setPointSizeF(21.75);
    lblVersion->setFont(fv);
    pon_texto(lblVersion, Qt::blue);
    lblDescription = ui_->lblDescription;

    const IdentidadSistema& identidad = identidad_sistema();
    lblProductor = ui_->Text1;
    lblProductor->setText(identidad.nombre_razon_productor + u"\n"_s + identidad.domicilio_productor);
    txtDeclaracion = ui_->txtDeclaracion;
    txtDeclaracion->setPlainText(declaracion_responsable(identidad).join(u"\n\n"_s));

    const QString web = GetSetting(u"Instalación"_s, u"WebFabricante"_s, u"https://www.tarnex.es"_s);
    ui_->Label1->setText(web);

    const QString web_mexico = GetSetting(u"Instalación"_s, u"WebFabricanteMexico"_s, web);
    const struct {
        TamletButton* boton;
        QPixmap imagen;
        QString url;
    } paises[] = {
        {ui_->cmdSpain, bandera({{QColor(198, 11, 30), 1}, {QColor(255, 196, 0), 2}, {QColor(198, 11, 30), 1}}), web},
        {ui_->cmdMexico, bandera({{QColor(0, 104, 71), 1}, {Qt::white, 1}, {QColor(206, 17, 38), 1}}, true), web_mexico},
        {ui_->cmdChile, bandera({{Qt::white, 1}, {QColor(213, 43, 30), 1}}), web},
        {ui_->cmdColombia, bandera({{QColor(252, 209, 22), 2}, {QColor(0, 56, 147), 1}, {QColor(206, 17, 38), 1}}), web},
        {ui_->cmdEcuador, bandera({{QColor(255, 221, 0), 2}, {QColor(3, 78, 162), 1}, {QColor(237, 28, 36), 1}}), web},
        {ui_->cmdPeru, bandera({{QColor(217, 16, 35), 1}, {Qt::white, 1}, {QColor(217, 16, 35), 1}}, true), web},
    };
    for (const auto& p : paises) {
        p.boton->setPicture(p.imagen);
        p.boton->setUrl(p.url);
        banderas << p.boton;
    }
    cmdSalir = ui_->cmdSalir;
    cmdSalir->setCaption(u"&Aceptar"_s);
    connect(cmdSalir, &TamletButton::Click, this, &QWidget::close);

    adjustSize();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move((s->size().width() - width()) / 2, (s->size().height() - height()) / 2);
}

frmAcercaFinal::~frmAcercaFinal() = default;

}  // namespace tarnex

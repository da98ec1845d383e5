#include "ui/main/frmInicio.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/platform/Descargas.h"
#include "core/startup/Main.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>
#include <QVersionNumber>

using namespace Qt::StringLiterals;

namespace tarnex {

namespace {

// The built-in start picture: the program's name on its own colours.
QPixmap imagen_inicio() {
    QPixmap p(480, 260);
    p.fill(QColor(47, 111, 176));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillRect(QRect(0, 190, 480, 70), QColor(31, 78, 125));
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPointSize(30);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(0, 50, 480, 80), Qt::AlignCenter, u"Tarnex Gestión"_s);
    f.setPointSize(11);
    f.setBold(false);
    g.setFont(f);
    g.drawText(QRect(0, 120, 480, 40), Qt::AlignCenter, u"Sistema Profesional para gestión de una empresa."_s);
    return p;
}

}  // namespace

QString numeros_version() {
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return u"%1.%2.%3"_s.arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

QString texto_version() { return u"Versión "_s + numeros_version(); }

bool inicia_actualizador() {
    if (!estado().IgnorarErrores) return false;
    const QString nombre = GetSetting(u"Instalación"_s, u"ProgramaActualizador"_s).trimmed();
    if (nombre.isEmpty() || QFileInfo(nombre).fileName() != nombre) return false;
    const QString programa = ruta_programa(nombre);
    if (!QFileInfo::exists(programa) ||
        !coincide_huella(programa, GetSetting(u"Instalación"_s, u"HuellaActualizador"_s)))
        return false;
    return QProcess::startDetached(programa, {QFileInfo(QCoreApplication::applicationFilePath()).fileName()},
                                   ruta_programa(QString()));
}

frmInicio::frmInicio(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint) {
    setObjectName(u"frmInicio"_s);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    imagen_ = new QLabel(this);
    imagen_->setObjectName(u"Picture"_s);
    imagen_->setPixmap(imagen_inicio());
    capa->addWidget(imagen_);
    lblVersion_ = new QLabel(this);
    lblVersion_->setObjectName(u"lblVersion"_s);
    lblVersion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion_->setContentsMargins(8, 4, 12, 4);
    capa->addWidget(lblVersion_);

    // The load: with IgnorarErrores a failing step is skipped.
    prepara_arranque();
    try {
        inicia_actualizador();
    } catch (const std::exception&) {
        // Without the updater the program starts as it is.
    }
    lblVersion_->setText(texto_version());
    const QString grafico = GetSetting(u"Instalación"_s, u"GraficoInicio"_s);
    if (!grafico.isEmpty()) {
        imagen_->setPixmap(QPixmap());
        const QString ruta = ruta_programa(grafico);
        QPixmap p;
        if (QFileInfo::exists(ruta) && p.load(ruta)) imagen_->setPixmap(p);
    }
    adjustSize();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move((s->size().width() - width()) / 2, (s->size().height() - height()) / 2);
    timer_.setInterval(5000);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QWidget::close);
    timer_.start();
}

void frmInicio::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    raise();
}

void frmInicio::mousePressEvent(QMouseEvent*) {
    timer_.stop();
    close();
}

void frmInicio::keyPressEvent(QKeyEvent*) {
    timer_.stop();
    close();
}

}  // namespace tarnex

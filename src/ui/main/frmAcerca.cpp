/*
 * Builds the about window from the installation's settings, with built-in texts for those left
 * empty, and measures text through a hidden label. The constructor makes the labels, fills them,
 * then sizes and centres the window. The contact lines come from a free function, so they can be
 * had without the window.
 */
#include "ui/main/frmAcerca.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/widgets/MedidaTexto.h"
#include "ui/main/frmInicio.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnex {

namespace {

// An empty value counts as missing, so a setting cannot blank out its default.
QString ajuste(const char* clave, const QString& defecto) {
    const QString v = GetSetting(u"Instalación"_s, QString::fromUtf8(clave));
    return v.isEmpty() ? defecto : v;
}

}  // namespace

QString lineas_contacto() {
    QStringList l;
    l << ajuste("NombreEmpresa", u"Tarnex Software"_s) << ajuste("DomicilioEmpresa1", u"Calle Mayor, 1"_s)
      << ajuste("DomicilioEmpresa2", u"28001 Madrid"_s) << ajuste("DomicilioEmpresa3", u" "_s);
    const QString telefono = GetSetting(u"Instalación"_s, u"TelefonoContacto"_s);
    // The fax is read only beside a phone: with the phone empty, both default numbers are shown
    // and a fax set alone is ignored.
    l << (telefono.isEmpty() ? u"Tel. 900 000 000  Fax 900 000 001"_s
                             : telefono + u"  "_s + GetSetting(u"Instalación"_s, u"FaxContacto"_s));
    l << ajuste("EmailContacto", u"soporte@tarnex.es"_s);
    return l.join(QLatin1Char('\n'));
}

frmAcerca::frmAcerca(QWidget* parent) : QWidget(parent) {
    setObjectName(u"frmAcerca"_s);
    auto* capa = new QVBoxLayout(this);
    // The pointer comes by reference so that the member itself is set. Hidden labels stay out of
    // the layout but are still children of the window, which deletes them.
    auto etiqueta = [&](QLabel*& l, const char* nombre, bool visible) {
        l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setVisible(visible);
        if (visible) capa->addWidget(l);
    };
    etiqueta(eti, "eti", false);
    etiqueta(picCaptura, "picCaptura", false);
    etiqueta(imgCaptura, "imgCaptura", false);
    etiqueta(picVentana, "picVentana", false);
    etiqueta(lblTitle, "lblTitle", true);
    etiqueta(lblVersion, "lblVersion", true);
    etiqueta(lblDescription, "lblDescription", true);
    etiqueta(lblDisclaimer, "lblDisclaimer", true);
    cmdOK = new QPushButton(u"&Aceptar"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    capa->addWidget(cmdOK, 0, Qt::AlignRight);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

    setWindowTitle(u"Acerca de "_s + titulo_programa());
    lblVersion->setText(texto_version());
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    lblTitle->setText(QFileInfo::exists(QCoreApplication::applicationFilePath()) ? exe : QString());
    lblDescription->setText(u"Sistema Profesional para gestión de una empresa."_s);
    setWindowTitle(u"Acerca de "_s + ajuste("NombrePrograma", u"Tarnex"_s) + u" Gestión"_s);
    lblDisclaimer->setText(lineas_contacto());
    adjustSize();
    // Centring needs the final size, hence adjustSize first: a window 400 wide on a screen of 1920
    // goes to x = 760. Without a screen the position is left alone.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move((s->size().width() - width()) / 2, (s->size().height() - height()) / 2);
}

double frmAcerca::ancho_eti() const { return ancho_impreso(eti->text(), eti->font()); }

// Font and text must both be on the label before the width is taken, as ancho_eti reads them back
// from it. They stay there afterwards, so a later ancho_eti measures this same text.
double frmAcerca::mide(const QString& texto, const QFont& fuente) {
    eti->setFont(fuente);
    eti->setText(texto);
    return ancho_eti();
}

void frmAcerca::StartSysInfo() { MsgBox(u"System Information Is Unavailable At This Time"_s); }

}  // namespace tarnex

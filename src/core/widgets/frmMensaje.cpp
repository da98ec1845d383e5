#include "core/widgets/frmMensaje.h"

#include "core/widgets/ColoresFondo.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui_frmMensaje.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStyle>

namespace tarnex {

namespace {

QPointer<frmMensaje>& compartida() {
    static QPointer<frmMensaje> w;
    return w;
}

}  // namespace

frmMensaje* frmMensaje::instancia() {
    QPointer<frmMensaje>& w = compartida();
    if (!w) w = new frmMensaje;
    return w;
}

frmMensaje* frmMensaje::existente() {
    return compartida();
}

void frmMensaje::descarga() {
    QPointer<frmMensaje>& w = compartida();
    if (!w) return;
    w->hide();
    // Destroyed at once, not later: a wait window asked for right after must be a new one.
    delete w.data();
}

frmMensaje::frmMensaje()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      ui_(std::make_unique<Ui::frmMensaje>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);

    QPalette fondo = palette();
    fondo.setColor(QPalette::WindowText, Qt::black);
    setPalette(fondo);
    pon_fondo(this, QPalette::Window, QColor(0xC0, 0xC0, 0xC0), true);

    Image1 = ui_->Image1;
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Label1 = ui_->Label1;
    Label2 = ui_->Label2;
    // Centred on the screen when it is created; after that it stays where it is.
    centra_formulario(this, false);
}

frmMensaje::~frmMensaje() = default;

void frmMensaje::muestra(const QString& texto) {
    Label1->setText(texto);
    if (isVisible())
        raise();
    else
        show();
    // Let the window be mapped and painted now: the caller's work blocks the event loop next.
    // User input stays queued meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void frmMensaje::showEvent(QShowEvent* e) {
    // Above the other windows each time it is shown, without moving, resizing or activating.
    QWidget::showEvent(e);
    raise();
}

}  // namespace tarnex

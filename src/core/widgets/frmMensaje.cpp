#include "core/widgets/frmMensaje.h"

#include "core/widgets/RutinasVentanas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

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
                           Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("frmMensaje"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setFocusPolicy(Qt::NoFocus);

    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    fondo.setColor(QPalette::WindowText, Qt::black);
    setPalette(fondo);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Image1->setAlignment(Qt::AlignCenter);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);

    Label2 = new QLabel(QStringLiteral("Espere un momento por favor ..."), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    auto* textos = new QVBoxLayout;
    textos->addWidget(Label1);
    textos->addWidget(Label2);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(16, 12, 16, 12);
    capa->setSpacing(14);
    capa->addWidget(Image1);
    capa->addLayout(textos, 1);

    setFixedSize(420, 96);
    // Centred on the screen when it is created; after that it stays where it is.
    centra_formulario(this, false);
}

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

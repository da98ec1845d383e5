/*
 * Keeps a system tray icon in step with the widget's properties and turns its activations into
 * mouse signals. Left, double and right activations are replayed through `mensaje_raton` as a
 * press or double-click message followed by a release. `aplica` compares the wanted state
 * `visible_` with the actual one `mostrado_` and creates, shows or hides the tray icon when they
 * differ.
 */
#include "ui/controls/ShellIcon.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace tarnex {

namespace {
constexpr int Lado = 32;   // 480 twips
}

ShellIcon::ShellIcon(QWidget* parent) : QWidget(parent) {
    setFixedSize(Lado, Lado);
    temporizador_.setInterval(500);
    temporizador_.setSingleShot(false);
    connect(&temporizador_, &QTimer::timeout, this, [this] {
        // The timer repeats, so it is stopped before the signal goes out: one start gives one
        // SingleClick, even if a slot runs its own event loop.
        temporizador_.stop();
        emit SingleClick(1);
    });
}

ShellIcon::~ShellIcon() {
    if (mostrado_ && bandeja_) bandeja_->hide();
}

void ShellIcon::setToolTipText(const QString& t) {
    texto_ = t;
    if (mostrado_) actualiza_bandeja();
}

void ShellIcon::setIcon(const QIcon& i) {
    icono_ = i;
    update();
    if (mostrado_) actualiza_bandeja();
}

void ShellIcon::setVisible_(bool v) {
    visible_ = v;
    aplica();
}

void ShellIcon::actualiza_bandeja() {
    // Before the first showing there is no tray icon yet; `aplica` creates it and then calls this
    // method.
    if (!bandeja_) return;
    bandeja_->setIcon(icono_);
    bandeja_->setToolTip(texto_bandeja());
}

void ShellIcon::aplica() {
    if (visible_ && !mostrado_) {
        if (!bandeja_) {
            bandeja_ = new QSystemTrayIcon(this);
            connect(bandeja_, &QSystemTrayIcon::activated, this,
                    [this](QSystemTrayIcon::ActivationReason motivo) {
                        switch (motivo) {
                            case QSystemTrayIcon::Trigger:
                                mensaje_raton(IzquierdoAbajo);
                                mensaje_raton(IzquierdoArriba);
                                break;
                            // The release after the double click matters: if the timer started by
                            // a preceding Trigger is still running, that release stops it and no
                            // SingleClick follows.
                            case QSystemTrayIcon::DoubleClick:
                                mensaje_raton(IzquierdoDoble);
                                mensaje_raton(IzquierdoArriba);
                                break;
                            case QSystemTrayIcon::Context:
                                mensaje_raton(DerechoAbajo);
                                mensaje_raton(DerechoArriba);
                                break;
                            default:
                                break;
                        }
                    });
        }
        // Picture and text are set before `show`, since Qt warns about a tray icon shown without
        // an icon.
        actualiza_bandeja();
        bandeja_->show();
        mostrado_ = true;
    } else if (!visible_ && mostrado_) {
        if (bandeja_) bandeja_->hide();
        mostrado_ = false;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ShellIcon::mensaje_raton(int mensaje) {
    switch (mensaje) {
        case Mover:
            emit MouseMove();
            break;
        case IzquierdoAbajo:
            emit MouseDown(1);
            break;
        case IzquierdoArriba:
            emit MouseUp(1);
            emit Click(1);
            // A second release within the interval was a double click: no single click then.
            if (temporizador_.isActive())
                temporizador_.stop();
            else
                temporizador_.start();
            break;
        case IzquierdoDoble:
            emit DblClick(1);
            break;
        case DerechoAbajo:
            emit MouseDown(2);
            break;
        case DerechoArriba:
            // With the system menu on, a right release opens it and sends neither MouseUp(2) nor
            // Click(2), although the press has sent MouseDown(2).
            if (menu_sistema_) {
                ShowSysMenu();
            } else {
                emit MouseUp(2);
                emit Click(2);
            }
            break;
        case DerechoDoble:
            emit DblClick(2);
            break;
        default:
            break;
    }
}

void ShellIcon::ShowSysMenu(QWidget* ventana) {
    QWidget* v = ventana ? ventana : window();
    if (!v) return;
    if (menu_) menu_->deleteLater();
    menu_ = new QMenu(v);
    // Closing deletes the menu, and the QPointer `menu_` then turns null; a menu replaced earlier
    // goes through the deleteLater above.
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> destino = v;
    // The window's own moves; the chosen item goes to the window, not back to the icon.
    menu_->addAction(QStringLiteral("&Restaurar"), v, [destino] {
        // The menu is built anew each time, so these enabled states match the window at the moment
        // the menu opens.
        if (destino) destino->showNormal();
    })->setEnabled(v->isMinimized() || v->isMaximized());
    menu_->addAction(QStringLiteral("Mi&nimizar"), v, [destino] {
        if (destino) destino->showMinimized();
    })->setEnabled(!v->isMinimized());
    menu_->addAction(QStringLiteral("Ma&ximizar"), v, [destino] {
        if (destino) destino->showMaximized();
    })->setEnabled(!v->isMaximized());
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("&Cerrar"), v, [destino] {
        if (destino) destino->close();
    });
    menu_->popup(QCursor::pos());
}

QVariantMap ShellIcon::WriteProperties() const {
    return {{QStringLiteral("ToolTipText"), texto_},
            {QStringLiteral("Icon"), icono_},
            {QStringLiteral("Visible"), visible_},
            {QStringLiteral("SysMenu"), menu_sistema_}};
}

void ShellIcon::ReadProperties(const QVariantMap& b) {
    // The fields are written directly and `aplica` runs once at the end, so a tray icon created
    // there starts with the text and picture just read.
    texto_ = b.value(QStringLiteral("ToolTipText"), QString()).toString();
    icono_ = b.value(QStringLiteral("Icon"), QIcon()).value<QIcon>();
    menu_sistema_ = b.value(QStringLiteral("SysMenu"), true).toBool();
    visible_ = b.value(QStringLiteral("Visible"), false).toBool();
    update();
    aplica();
}

void ShellIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!icono_.isNull()) icono_.paint(&p, rect());
}

void ShellIcon::resizeEvent(QResizeEvent* e) {
    // Another size is put back to 32 by 32; the resize event that follows finds the right size and
    // goes no further.
    if (size() != QSize(Lado, Lado)) resize(Lado, Lado);
    QWidget::resizeEvent(e);
}

}  // namespace tarnex

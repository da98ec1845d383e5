/*
 * Filters the events of the whole application to refuse closing a window while a later modal one
 * is visible. Each showing gets a rising number, kept on the window itself, and modal windows are
 * also listed with theirs. A close request compares the window's number with those in the list.
 */
#include "core/widgets/CierresConDialogo.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace tarnex {

namespace {

// When each window was last shown, in the order of the showing.
constexpr const char* kMostrada = "_tarnex_orden_mostrada";

class VigilanteCierres : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        const QEvent::Type tipo = e->type();
        if ((tipo != QEvent::Show && tipo != QEvent::Hide && tipo != QEvent::Close) || !objeto->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(objeto);
        if (!w->isWindow() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) return false;
        switch (tipo) {
            case QEvent::Show: {
                // Numbers start at 1, so that 0, which a window without the property reads as, is
                // free to mean "never shown".
                const quint64 orden = ++mostradas_;
                w->setProperty(kMostrada, orden);
                // A window shown again must not be listed twice, nor keep its old number.
                quita(w);
                if (w->isModal()) modales_.push_back({w, orden});
                break;
            }
            case QEvent::Hide: quita(w); break;
            default:
                if (dialogo_despues(w)) {
                    // The ignored event makes QWidget::close give up, and returning true keeps it
                    // from the window's own closeEvent.
                    e->ignore();
                    QApplication::beep();
                    return true;
                }
                break;
        }
        return false;
    }

private:
    struct Modal {
        QPointer<QWidget> ventana;
        quint64 orden;
    };

    void quita(const QWidget* w) {
        modales_.erase(std::remove_if(modales_.begin(), modales_.end(),
                                      [w](const Modal& m) { return !m.ventana || m.ventana == w; }),
                       modales_.end());
    }

    // A modal window shown after `w` and still open.
    bool dialogo_despues(const QWidget* w) const {
        const quint64 orden = w->property(kMostrada).toULongLong();
        // A window never shown runs no code of its own yet.
        if (orden == 0) return false;
        // With a window at 1, its dialog at 2 and a question at 3, only the question may close;
        // then the dialog, then the window.
        return std::any_of(modales_.cbegin(), modales_.cend(), [&](const Modal& m) {
            return m.ventana && m.ventana != w && m.orden > orden && m.ventana->isVisible();
        });
    }

    quint64 mostradas_ = 0;
    std::vector<Modal> modales_;
};

}  // namespace

void vigila_cierres_con_dialogo() {
    // The application owns the filter, and the QPointer turns null when it is destroyed.
    static QPointer<VigilanteCierres> vigilante;
    if (vigilante || !qApp) return;
    vigilante = new VigilanteCierres(qApp);
    qApp->installEventFilter(vigilante);
}

}  // namespace tarnex

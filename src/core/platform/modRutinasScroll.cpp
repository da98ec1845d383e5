#include "core/platform/modRutinasScroll.h"

#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>

namespace tarnex {

namespace {

constexpr int kMuesca = 120;   // angle delta of one notch of a standard wheel

// Takes the wheel events of one grid (its cells and its vertical scroll bar) and turns each
// notch into one line down (towards the user) or up.
class FiltroRueda : public QObject {
public:
    explicit FiltroRueda(QAbstractScrollArea* rejilla) : QObject(rejilla), rejilla_(rejilla) {
        setObjectName(QStringLiteral("FiltroRueda"));
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (e->type() != QEvent::Wheel || !rejilla_) return QObject::eventFilter(objeto, e);
        auto* rueda = static_cast<QWheelEvent*>(e);
        const int dy = rueda->angleDelta().y();
        if (dy == 0) return false;   // a sideways wheel goes on as before
        // A fine-grained wheel or a touch pad sends parts of a notch: they add up to one line.
        // A whole notch, or a fast turn sent as one larger delta, is one line.
        if ((acumulado_ < 0) != (dy < 0)) acumulado_ = 0;
        acumulado_ += dy;
        if (std::abs(dy) < kMuesca && std::abs(acumulado_) < kMuesca) {
            e->accept();
            return true;
        }
        acumulado_ = 0;
        rejilla_->verticalScrollBar()->triggerAction(dy < 0 ? QAbstractSlider::SliderSingleStepAdd
                                                            : QAbstractSlider::SliderSingleStepSub);
        e->accept();
        return true;
    }

private:
    QPointer<QAbstractScrollArea> rejilla_;
    int acumulado_ = 0;
};

FiltroRueda* filtro_de(QAbstractScrollArea* rejilla) {
    return rejilla->findChild<FiltroRueda*>(QStringLiteral("FiltroRueda"),
                                            Qt::FindDirectChildrenOnly);
}

}  // namespace

void enganchar_rueda_rejilla(QAbstractScrollArea* rejilla) {
    if (!rejilla || filtro_de(rejilla)) return;
    auto* f = new FiltroRueda(rejilla);
    rejilla->viewport()->installEventFilter(f);
    rejilla->verticalScrollBar()->installEventFilter(f);
}

void soltar_rueda_rejilla(QAbstractScrollArea* rejilla) {
    if (!rejilla) return;
    if (FiltroRueda* f = filtro_de(rejilla)) {
        rejilla->viewport()->removeEventFilter(f);
        rejilla->verticalScrollBar()->removeEventFilter(f);
        delete f;
    }
}

QString clase_ventana(const QWidget* ventana) {
    return ventana ? QString::fromLatin1(ventana->metaObject()->className()) : QString();
}

}  // namespace tarnex

#include "core/widgets/IntroEnBotones.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace tarnex {

namespace {

// A button that Return should press: not a check or option box, which Return leaves like a field.
QAbstractButton* boton_pulsable(const QObject* objeto) {
    auto* b = qobject_cast<QAbstractButton*>(const_cast<QObject*>(objeto));
    if (!b || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) return nullptr;
    return b;
}

class IntroEnBotones : public QObject {
protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (!intro_en_boton(objeto, evento)) return false;
        auto* b = boton_pulsable(objeto);
        // A dialog's buttons press themselves on Return; pressing them here too would press twice.
        if (auto* p = qobject_cast<QPushButton*>(b); p && (p->autoDefault() || p->isDefault())) return false;
        b->click();
        return true;
    }
};

}  // namespace

bool intro_en_boton(const QObject* objeto, const QEvent* evento) {
    if (!evento || evento->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<const QKeyEvent*>(evento);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
    if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || k->isAutoRepeat()) return false;
    // Only the button that has the focus: the key passes its parents too when nobody takes it.
    const QAbstractButton* b = boton_pulsable(objeto);
    return b && b == QApplication::focusWidget() && b->isEnabled() && b->isVisible();
}

void instala_intro_en_botones() {
    static IntroEnBotones* filtro = nullptr;
    if (filtro || !QCoreApplication::instance()) return;
    filtro = new IntroEnBotones;
    filtro->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtro);
}

}  // namespace tarnex

#include "core/widgets/IntroEnBotones.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace tarnex {

namespace {

// A button that Return should press: not a check or option box, which Return leaves like a field.
QAbstractButton* boton_pulsable(const QObject* objeto) {
    auto* b = qobject_cast<QAbstractButton*>(const_cast<QObject*>(objeto));
    if (!b || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) return nullptr;
    return b;
}

// Alt and a letter that no ribbon, label or button took: a text field would type the letter.
// Ctrl+Alt is the Windows desktops' AltGr, which types "@", "#"... and passes.
bool alt_en_campo(const QObject* objeto, const QEvent* evento) {
    if (evento->type() != QEvent::KeyPress || !es_campo_de_texto(objeto)) return false;
    const auto* k = static_cast<const QKeyEvent*>(evento);
    const auto m = k->modifiers();
    return (m & Qt::AltModifier) && !(m & (Qt::ControlModifier | Qt::MetaModifier)) && !k->text().isEmpty() &&
           k->text().at(0).isPrint();
}

class IntroEnBotones : public QObject {
protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (alt_en_campo(objeto, evento)) return true;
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

bool es_boton_de_orden(const QObject* objeto) { return boton_pulsable(objeto) != nullptr; }

bool es_control_de_eleccion(const QObject* objeto) {
    return qobject_cast<const QCheckBox*>(objeto) || qobject_cast<const QRadioButton*>(objeto) ||
           qobject_cast<const QComboBox*>(objeto) || qobject_cast<const QAbstractSpinBox*>(objeto);
}

bool es_campo_de_texto(const QObject* objeto) {
    if (qobject_cast<const QLineEdit*>(objeto) || qobject_cast<const QAbstractSpinBox*>(objeto)) return true;
    if (const auto* c = qobject_cast<const QComboBox*>(objeto)) return c->isEditable();
    if (const auto* t = qobject_cast<const QTextEdit*>(objeto)) return !t->isReadOnly();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(objeto)) return !p->isReadOnly();
    return false;
}

void instala_intro_en_botones() {
    static IntroEnBotones* filtro = nullptr;
    if (filtro || !QCoreApplication::instance()) return;
    filtro = new IntroEnBotones;
    filtro->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtro);
}

}  // namespace tarnex

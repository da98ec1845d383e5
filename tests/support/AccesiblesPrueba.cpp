#include "AccesiblesPrueba.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QWidget>

namespace tarnex::pruebas {

// Qt Widgets builds some of the accessibility interfaces it makes for the items of its own
// controls without type information (their vtables carry no type_info), so no call through a
// QAccessibleInterface* to one of them can pass the sanitizer's vptr check, whatever the object.
// The walks below call into every interface a window has; they leave that one check out.
#define SIN_COMPROBAR_VPTR __attribute__((no_sanitize("vptr")))

SIN_COMPROBAR_VPTR QAccessibleInterface* busca_accesible(QAccessibleInterface* raiz, QAccessible::Role rol, const QString& nombre) {
    if (!raiz) return nullptr;
    if (raiz->role() == rol && raiz->text(QAccessible::Name) == nombre) return raiz;
    for (int i = 0; i < raiz->childCount(); ++i)
        if (QAccessibleInterface* h = busca_accesible(raiz->child(i), rol, nombre)) return h;
    return nullptr;
}

namespace {

bool se_maneja(QAccessible::Role r) {
    switch (r) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::EditableText:
        case QAccessible::ComboBox:
        case QAccessible::SpinBox:
        case QAccessible::Slider:
        case QAccessible::Dial:
        case QAccessible::List:
        case QAccessible::Tree:
        case QAccessible::Table:
        case QAccessible::PageTab:
        case QAccessible::Link:
            return true;
        default:
            return false;
    }
}

// Hidden by its window (a hidden page's controls are reached when the walk turns to that page).
SIN_COMPROBAR_VPTR bool oculto(const QAccessibleInterface* i) {
    const auto* w = qobject_cast<const QWidget*>(i->object());
    if (!w) return i->state().invisible && i->role() != QAccessible::PageTab;
    // A combo box's own list is a window of its own, shown only while it drops down.
    if (w->inherits("QComboBoxListView")) return true;
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (w->isHidden()) return true;
    return false;
}

SIN_COMPROBAR_VPTR void camina(QAccessibleInterface* i, QStringList& r) {
    if (!i || oculto(i)) return;
    const QAccessible::Role rol = i->role();
    if (se_maneja(rol) && i->text(QAccessible::Name).remove(u'&').trimmed().isEmpty()) {
        const QObject* o = i->object();
        r << QStringLiteral("%1 (role %2)")
                 .arg(o && !o->objectName().isEmpty() ? o->objectName() : QStringLiteral("<sin nombre>"))
                 .arg(int(rol));
    }
    // The cells of a list are its rows, named by what they show.
    if (rol == QAccessible::List || rol == QAccessible::Tree || rol == QAccessible::Table) return;
    for (int k = 0; k < i->childCount(); ++k) camina(i->child(k), r);
}

}  // namespace

QStringList accesibles_sin_nombre(QWidget* ventana) {
    QPointer<QWidget> v = ventana;
    QStringList r;
    camina(QAccessible::queryAccessibleInterface(ventana), r);
    QList<QPointer<QTabWidget>> juegos;
    for (QTabWidget* t : ventana->findChildren<QTabWidget*>()) juegos << t;
    for (const QPointer<QTabWidget>& t : juegos) {
        if (!v || !t) break;
        const int antes = t->currentIndex();
        for (int k = 0; t && k < t->count(); ++k) {
            if (k == antes) continue;
            t->setCurrentIndex(k);
            QApplication::processEvents();
            if (!v) return r;
            camina(QAccessible::queryAccessibleInterface(ventana), r);
        }
        if (t) t->setCurrentIndex(antes);
    }
    r.removeDuplicates();
    return r;
}

}  // namespace tarnex::pruebas

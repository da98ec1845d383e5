/*
 * Presents the self-painted ribbon to Qt's accessibility as a tool bar whose children are the
 * laid-out tabs followed by the laid-out buttons. The factory answers Qt's query for a ribbon with
 * an AccesibleRibbon, which makes a child interface for a place when it is first asked for and
 * keeps its registered id. A child holds just a kind and an index, and reads caption, state and
 * rectangle from the ribbon's layout and model at the moment of the call. A press travels the
 * other way, through pulsa_elemento.
 */
#include "ui/controls/AccesibleRibbon.h"

#include "ui/controls/ACPRibbon.h"

#include <QAccessibleActionInterface>
#include <QWindow>

namespace tarnex {

namespace {

// One tab or one button of the current tab, found by its place in the ribbon's layout.
class AccesibleElementoRibbon : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccesibleElementoRibbon(ACPRibbon* ribbon, bool pestana, int indice)
        : ribbon_(ribbon), pestana_(pestana), indice_(indice) {}

    // The layout can shrink under an interface that stays registered, so the index is checked
    // against the current size at each call. With 5 buttons laid out, button 5 is invalid, and it
    // becomes valid again when a tab with 6 or more is shown.
    bool isValid() const override {
        if (!ribbon_ || indice_ < 0) return false;
        const DisenoRibbon& d = ribbon_->diseno();
        return indice_ < (pestana_ ? d.pestanas.size() : d.botones.size());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return ribbon_ ? ribbon_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(ribbon_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
            case QAccessible::Name: return rotulo_leido(rotulo());
            case QAccessible::Description:
                return pestana_ ? QString() : ribbon_->modelo().botones()[registro()].ButtonToolTip;
            case QAccessible::Accelerator: {
                const QChar l = letra_acceso(rotulo());
                return l.isNull() ? QString() : QStringLiteral("Alt+") + l.toUpper();
            }
            default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const DisenoRibbon& d = ribbon_->diseno();
        const QRect r = ribbon_->rect_pixeles(pestana_ ? d.pestanas[indice_].raton : d.botones[indice_].raton);
        // Accessibility works in screen coordinates, so the corner is mapped from the ribbon to
        // the screen; the size is already in pixels.
        return {ribbon_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override {
        return pestana_ ? QAccessible::PageTab : QAccessible::Button;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (!ribbon_->isVisible()) s.invisible = true;
        if (pestana_) {
            s.selectable = true;
            s.selected = indice_ == ribbon_->pestana_seleccionada();
        } else {
            // A button is out of use by its own flag or because the whole ribbon is disabled.
            // actionNames and doAction both read this bit, so it also decides whether a press is
            // offered and carried out.
            s.disabled = !ribbon_->modelo().botones()[registro()].ButtonEnabled || !ribbon_->isEnabled();
            s.hotTracked = indice_ == ribbon_->boton_resaltado();
            s.pressed = indice_ == ribbon_->boton_pulsado();
            s.focused = indice_ == ribbon_->boton_con_foco();
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The class has two bases, so the action part lies at another address than the object. The
        // caller gets a bare void pointer, and without this cast it would use the wrong one.
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid() || state().disabled) return {};
        return {pressAction()};
    }
    void doAction(const QString& accion) override {
        // Checked again at the press itself, because a client may act on action names it fetched
        // before the button was disabled or the tab changed.
        if (accion == pressAction() && isValid() && !state().disabled)
            ribbon_->pulsa_elemento(pestana_, indice_);
    }
    QStringList keyBindingsForAction(const QString& accion) const override {
        const QString tecla = text(QAccessible::Accelerator);
        if (accion != pressAction() || tecla.isEmpty()) return {};
        return {tecla};
    }

private:
    // Goes from the place in the layout to the position in the model's table. It indexes without a
    // check, so callers test isValid() first.
    int registro() const {
        const DisenoRibbon& d = ribbon_->diseno();
        return pestana_ ? d.pestanas[indice_].registro : d.botones[indice_].registro;
    }
    QString rotulo() const {
        return pestana_ ? ribbon_->modelo().pestanas()[registro()].TabCaption
                        : ribbon_->modelo().botones()[registro()].ButtonCaption;
    }

    // Becomes null when the ribbon is destroyed, which makes isValid() false for an interface that
    // a client still holds.
    QPointer<ACPRibbon> ribbon_;
    bool pestana_;
    int indice_;
};

QAccessibleInterface* fabrica(const QString& clase, QObject* objeto) {
    // Qt asks with the object's class name and then with those of its base classes, so a class
    // derived from the ribbon is served too. A null answer lets Qt go on to the next factory.
    if (clase == QLatin1String("tarnex::ACPRibbon"))
        if (auto* r = qobject_cast<ACPRibbon*>(objeto)) return new AccesibleRibbon(r);
    return nullptr;
}

}  // namespace

QString rotulo_leido(const QString& rotulo) {
    // Carriage return and line feed become a blank each and simplified() joins them:
    // "Nuevo\r\nregistro" is read as "Nuevo registro".
    return sin_ampersand(rotulo).replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .simplified();
}

void instala_accesibilidad_ribbon() {
    // The static's initialiser runs once, so the factory is installed a single time however many
    // ribbons call this.
    static const bool hecho = [] {
        QAccessible::installFactory(fabrica);
        return true;
    }();
    (void)hecho;
}

AccesibleRibbon::AccesibleRibbon(ACPRibbon* ribbon)
    : QAccessibleWidget(ribbon, QAccessible::ToolBar, QStringLiteral("Cinta de comandos")) {}

AccesibleRibbon::~AccesibleRibbon() {
    // Registered interfaces belong to Qt's table of ids, not to their parent. Deleting them by id
    // here keeps them from outliving the ribbon's interface.
    for (QAccessible::Id id : std::as_const(hijos_)) QAccessible::deleteAccessibleInterface(id);
}

ACPRibbon* AccesibleRibbon::ribbon() const { return static_cast<ACPRibbon*>(widget()); }

int AccesibleRibbon::pestanas() const { return static_cast<int>(ribbon()->diseno().pestanas.size()); }

int AccesibleRibbon::childCount() const {
    return pestanas() + static_cast<int>(ribbon()->diseno().botones.size());
}

// Children are kept by what they stand for (tab n: -n-1, button n: n), never by their position
// among the children, which moves when the tabs change.
QAccessibleInterface* AccesibleRibbon::child(int indice) const {
    // With 3 tabs, child 2 is tab 2 under key -3, and child 4 is button 1 under key 1. The extra
    // -1 keeps tab 0 apart from button 0.
    if (indice < 0 || indice >= childCount()) return nullptr;
    const bool pestana = indice < pestanas();
    const int n = pestana ? indice : indice - pestanas();
    const int clave = pestana ? -n - 1 : n;
    const auto it = hijos_.constFind(clave);
    if (it != hijos_.constEnd()) return QAccessible::accessibleInterface(*it);
    auto* hijo = new AccesibleElementoRibbon(ribbon(), pestana, n);
    hijos_.insert(clave, QAccessible::registerAccessibleInterface(hijo));
    return hijo;
}

int AccesibleRibbon::indexOfChild(const QAccessibleInterface* hijo) const {
    // Finds the child by identity and turns its key back into an index: with 3 tabs, key -3 gives
    // 2 and key 1 gives 4. A child whose place is no longer laid out gives -1.
    for (auto it = hijos_.constBegin(); it != hijos_.constEnd(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) != hijo) continue;
        if (!hijo->isValid()) return -1;
        return it.key() < 0 ? -it.key() - 1 : pestanas() + it.key();
    }
    return -1;
}

QAccessibleInterface* AccesibleRibbon::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* h = child(i); h && h->rect().contains(x, y)) return h;
    return nullptr;
}

}  // namespace tarnex

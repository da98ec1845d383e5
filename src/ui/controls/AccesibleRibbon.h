#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace tarnex {

class ACPRibbon;

// What assistive technology sees of a ribbon: its tabs (page tabs) and the buttons of the current
// tab (buttons), each named by its caption as read, with a press action that does what a click does.
// The ribbon paints them all itself, so each is an interface of its own, not a widget.
class AccesibleRibbon : public QAccessibleWidget {
public:
    explicit AccesibleRibbon(ACPRibbon* ribbon);
    ~AccesibleRibbon() override;

    int childCount() const override;
    QAccessibleInterface* child(int indice) const override;
    int indexOfChild(const QAccessibleInterface* hijo) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    ACPRibbon* ribbon() const;
    int pestanas() const;
    // Children stay registered for the ribbon's life and describe whatever sits at their place.
    mutable QHash<int, QAccessible::Id> hijos_;
};

// Installs the factory that gives every ribbon its accessible interface. Called by the ribbon.
void instala_accesibilidad_ribbon();

// A caption as a person reads it: no access mark, no line breaks, single blanks.
QString rotulo_leido(const QString& rotulo);

}  // namespace tarnex

#pragma once

// Finding a control as assistive technology sees it: by its role and its accessible name, from a
// window down, without coordinates.

#include <QAccessible>
#include <QString>

namespace tarnex::pruebas {

// The first element under `raiz` (itself included) with that role and name; nullptr when none.
QAccessibleInterface* busca_accesible(QAccessibleInterface* raiz, QAccessible::Role rol, const QString& nombre);

}  // namespace tarnex::pruebas

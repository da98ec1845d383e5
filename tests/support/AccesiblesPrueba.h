#pragma once

// Finding a control as assistive technology sees it: by its role and its accessible name, from a
// window down, without coordinates.

#include <QAccessible>
#include <QString>
#include <QStringList>

class QWidget;

namespace tarnex::pruebas {

// The first element under `raiz` (itself included) with that role and name; nullptr when none.
QAccessibleInterface* busca_accesible(QAccessibleInterface* raiz, QAccessible::Role rol, const QString& nombre);

// What a screen reader reaches in the window and cannot name: every control a user acts on
// (buttons, boxes, fields, lists, tables, trees, tabs) that is not hidden and has no name, walked
// through the accessibility tree on every page of every tab set. Each as "objectName (role n)".
QStringList accesibles_sin_nombre(QWidget* ventana);

}  // namespace tarnex::pruebas

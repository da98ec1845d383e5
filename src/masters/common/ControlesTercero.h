#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QKeyEvent;
class QToolButton;
class QTreeView;
class QWidget;

namespace tarnex {

// Small pieces both the clients and suppliers windows build their pages from.

// A flat, multi-select list, a view over `modelo`.
QTreeView* nueva_vista(QWidget* padre, const char* nombre, QAbstractItemModel* modelo);

// A tool button whose caption doubles as tooltip and accessible name.
QToolButton* herramienta(QWidget* padre, const QString& nombre, const QString& texto);
QToolButton* herramienta(QWidget* padre, const char* nombre, const QString& texto);

// True when the key came without Shift/Ctrl/Alt (the keypad flag does not count).
bool sin_modificadores(const QKeyEvent* e);

// The captions of the main and second currency from the options, with their defaults.
void lee_nombres_moneda(QString& principal, QString& secundaria);

}  // namespace tarnex

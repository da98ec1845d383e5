#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QWidget>

namespace tarnex {

// The grids of the windows scroll one line for each notch of the mouse wheel. A window hooks its
// grid when it loads and releases it when it unloads; a grid destroyed while hooked needs no
// release, and hooking a grid twice hooks it once.
void enganchar_rueda_rejilla(QAbstractScrollArea* rejilla);
void soltar_rueda_rejilla(QAbstractScrollArea* rejilla);

// The class name of a window ("QTableWidget"...).
QString clase_ventana(const QWidget* ventana);

}  // namespace tarnex

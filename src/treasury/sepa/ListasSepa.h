#pragma once

#include <QDate>
#include <QString>

class QTableWidget;

namespace tarnex {

// Prints a SEPA list after the printer dialog: landscape, the window's title, the date range and
// today's date at the foot, columns fitted to the page.
void imprime_lista_sepa(QTableWidget* grid, const QString& titulo, const QDate& desde, const QDate& hasta);
// Exports a SEPA list as the spreadsheet `nombre` + ".xlsx" (a plain file name) in the program
// folder and opens it. Returns the path written, or empty.
QString exporta_lista_sepa(QTableWidget* grid, const QString& nombre);

}  // namespace tarnex

#pragma once

// The sales summary's 17 x 7 layout, shared by its workbook and its print grid.

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace tarnex::informes {

struct CeldaParte {
    int fila, columna;  // from 1, as the spreadsheet numbers them
    QString texto;
};

// The box text of a column ("Cantidad", "Cantidades", "Bases", "Costes", "Beneficios",
// "Porcentaje"), a period ("Dia", "Mes", "Anyo") and a kind index.
using TextoCaja = std::function<QString(const QString& columna, const QString& periodo, int indice)>;

// The 77 written cells in row order, left to right.
std::vector<CeldaParte> celdas_parte(const TextoCaja& caja);

// A new workbook of one sheet holding the cells as strings; false (nothing shown) on failure,
// leaving any earlier file as it was.
bool escribe_libro_parte(const QString& ruta, const std::vector<CeldaParte>& celdas);

QString titulo_impresion_parte(const QDate& fecha);

}  // namespace tarnex::informes

#pragma once

// The spreadsheet import run: each row of a sheet becomes a record of a master table, found or
// created by its code, its fields filled from the sheet columns the mapping names. A value or a
// save that the company refuses goes to the error list, its row is not stored, and the run goes
// on; the rows stored land in one transaction, and the closing message counts the rows left out.

#include "exchange/importaciones/LibroHojas.h"
#include "schema/ImportaTabla.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace tarnex {

// The tables a sheet may go into, in the window's order.
const QStringList& tablas_importacion_externa();

struct PeticionExterna {
    QString fichero;
    QString hoja;
    QString tabla;
    FilasHoja filas;  // row 0: column titles
    CeldasSinValor sin_valor;  // cells of `filas` with a formula whose value the file does not keep
    std::vector<std::pair<QString, QString>> asignacion;  // field, column title (empty: none)
    Sobreescribir modo = Sobreescribir::Si;
    bool solo_precios = false;
    bool resumen = true;
    QString titulo;
    std::function<void(int)> progreso;
};

struct ResultadoExterna {
    bool hecho = false;  // the closing message was shown
    long importados = 0;
    // Rows not stored: a field that could not take its cell (a value outside its field's range, a
    // formula with no value), a row with data and no code, a refused save.
    long rechazadas = 0;
    QString errores;     // the error list, three lines per failing step
};

ResultadoExterna importa_externos(const PeticionExterna& p);

}  // namespace tarnex

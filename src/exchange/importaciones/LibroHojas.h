#pragma once

// Workbooks read for the spreadsheet import: the names of their sheets, and a sheet as rows of
// the texts a grid shows (row 0 the column titles). ".xlsx" files are read from their zip parts,
// ".xls" (BIFF) files through libfreexl. Numbers come in their general form with "," as decimal
// sign, dates as "dd/mm/yyyy", Booleans as "Si"/"No". Only rows that hold a cell are kept, each as
// long as its last cell. A damaged file, an oversized part, a sheet beyond the row or column caps
// or past the cell cap, or a shared-strings part past its item cap throws ErrorTarnex as soon as
// the cap is passed.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tarnex {

using FilasHoja = std::vector<QStringList>;

// The places (row among the rows read, column) of the cells that hold a formula whose value the
// file does not store, as a workbook written by a program that computes no formulas has them: they
// read as empty texts, and are no empty cells.
using CeldasSinValor = std::vector<std::pair<qsizetype, qsizetype>>;

QStringList hojas_libro(const QString& fichero);
FilasHoja lee_hoja(const QString& fichero, const QString& hoja, CeldasSinValor* sin_valor = nullptr);

// The caps: rows and columns of a sheet (a spreadsheet's own limits), bytes of one unzipped part,
// cells held for a sheet (every place up to each row's last cell, and one for each row) and items
// of the shared strings. A few bytes of zipped XML can name a cell far away or millions of empty
// strings; the caps keep what a file makes the program hold to a few hundred megabytes.
constexpr int MaxFilasHoja = 1048576;
constexpr int MaxColumnasHoja = 16384;
constexpr qint64 MaxBytesParte = 256LL * 1024 * 1024;
constexpr qint64 MaxCeldasHoja = 2500000;
constexpr qint64 MaxTextosCompartidos = 2000000;

}  // namespace tarnex

#pragma once

// Workbooks read for the spreadsheet import: the names of their sheets, and a sheet as rows of
// the texts a grid shows (row 0 the column titles). ".xlsx" files are read from their zip parts,
// ".xls" (BIFF) files through libfreexl. Numbers come in their general form with "," as decimal
// sign, dates as "dd/mm/yyyy", Booleans as "Si"/"No". A damaged file, an oversized part or a
// sheet beyond the row or column caps throws ErrorTarnex.

#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {

using FilasHoja = std::vector<QStringList>;

QStringList hojas_libro(const QString& fichero);
FilasHoja lee_hoja(const QString& fichero, const QString& hoja);

// The caps: rows and columns of a sheet (a spreadsheet's own limits) and bytes of one unzipped part.
constexpr int MaxFilasHoja = 1048576;
constexpr int MaxColumnasHoja = 16384;
constexpr qint64 MaxBytesParte = 256LL * 1024 * 1024;

}  // namespace tarnex

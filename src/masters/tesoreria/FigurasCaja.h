#pragma once

// The figures of a cash box, without widgets: how many paid receipts and payments, incomes and
// expenses went through it, their amounts in the main currency, and its balance, over the open
// company or the company files of an analysis.

#include "masters/common/FigurasTercero.h"

#include <QStringList>

namespace tarnex {

// The statistics captions, "Saldo Actual" first; 13 without the note documents, 17 with them.
QStringList filas_estadisticas_caja(bool modo_b);
// The values, in the order of the captions.
QStringList estadisticas_caja(qint32 caja, const FiltroFechas& filtro, const QStringList& ficheros, bool modo_b);

}  // namespace tarnex

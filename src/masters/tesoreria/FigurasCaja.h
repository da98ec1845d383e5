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

// The accumulated figures' headers ("Mes y Año" first), and the kinds "Datos a mostrar:" offers.
QStringList columnas_acumulados_caja(bool modo_b);
QStringList datos_acumulados_caja(bool modo_b);
// One row per month from the oldest counted movement (or the month of `hoy`) to the month of
// `hoy`, then "Suma" and "Media Mensual": a count and an amount per kind.
std::vector<CifrasMes> acumulados_caja(qint32 caja, const QStringList& ficheros, bool modo_b, const QDate& hoy);

// "[Todos]" and the kinds of movement (each the name of its table).
QStringList tipos_documentos_caja(bool modo_b);
// +1 for what comes into the box, -1 for what goes out.
int signo_documento_caja(const QString& tipo);
// The movements of a kind (every kind for "[Todos]"), in any state, file by file, kind by kind.
// Amounts in the main currency.
std::vector<FilaDocumento> documentos_caja(qint32 caja, const QString& tipo, const FiltroFechas& filtro,
                                           const QStringList& ficheros, bool modo_b);

}  // namespace tarnex

#pragma once

// The company's own figures for the statistics and accumulated tabs of the company window: counts
// and amounts of documents, receipts, payments, incomes and expenses over a period, and their
// month-by-month totals, over the open company or every company file of the program folder that
// may be read in this run. Amounts come from the totals engine in the main currency.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tarnex {

struct PeriodoEmpresa {
    QDate desde, hasta;   // both valid: only records dated between them, both days included
};

// The captions of the statistics rows (22, or 30 with series-B documents).
QStringList filas_estadisticas_empresa(bool modo_b);
// Fills `valores` (one text per caption) as the figures come in, so that a failure part-way
// leaves what was already set; errors reach the caller as ErrorTarnex.
void calcula_estadisticas_empresa(const PeriodoEmpresa& periodo, bool otras_empresas, bool modo_b,
                                  QStringList& valores);

// The kind columns of the accumulated totals (8, or 12 with series-B documents).
QStringList columnas_acumulados_empresa(bool modo_b);
struct FilaAcumuladosEmpresa {
    QString titulo;                 // "noviembre 2025", "Suma", "Media Mensual"
    std::vector<double> importes;   // one per kind column
};
// Month rows from the month of the first sales invoice (or sales note) up to this month, then
// "Suma" and "Media Mensual". Each row is handed to `fila` as soon as it is complete; a failure
// stops there and reaches the caller.
void calcula_acumulados_empresa(bool otras_empresas, bool modo_b,
                                const std::function<void(const FilaAcumuladosEmpresa&)>& fila);

}  // namespace tarnex

#pragma once

// The figures of the job types and families windows, without widgets. A job type's figures are
// its work reports; a family's are its articles' document lines, read by the articles' own
// queries; a zone's are its clients' figures (selector_zona over FigurasTercero).

#include "masters/common/FigurasTercero.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tarnex {

class BaseDatos;

// --- Job types -----------------------------------------------------------------------------------

QStringList filas_estadisticas_tipo_trabajo();
// Count, amount, latest and earliest work report of the job type over the company files; the
// dates of a type without reports stay empty.
QStringList estadisticas_tipo_trabajo(qint32 tipo, const FiltroFechas& filtro, const QStringList& ficheros);

QStringList columnas_acumulados_tipo_trabajo();
// One row per month from the oldest dated report to the month of `hoy`, then "Suma" and
// "Media Mensual".
std::vector<CifrasMes> acumulados_tipo_trabajo(qint32 tipo, const QStringList& ficheros, const QDate& hoy);

// A work report of the documents tab, its employee named from the report's own file.
struct FilaParteTipo {
    FilaDocumento fila;
    QString empleado;
};
// File by file, numbers descending.
std::vector<FilaParteTipo> documentos_tipo_trabajo(qint32 tipo, const FiltroFechas& filtro,
                                                   const QStringList& ficheros);

// --- Families ------------------------------------------------------------------------------------

QStringList filas_estadisticas_familia(bool modo_b);
// Over the open company, or every company file that may be read.
QStringList estadisticas_familia(BaseDatos& bd, qint32 familia, const FiltroFechas& filtro,
                                 bool otras_empresas, bool modo_b);

QStringList columnas_acumulados_familia(bool modo_b);
QStringList datos_grafico_familia(bool modo_b);
// The months start at the first sales invoice (or sales note in series-B mode).
// Quantity and amount of each family of kinds, as numbers.
std::vector<CifrasMes> acumulados_familia(BaseDatos& bd, qint32 familia, bool otras_empresas, bool modo_b);

// --- Shared by the three windows -----------------------------------------------------------------

// The date range of a statistics tab: with the box ticked both bounds must be dates, else the
// computation stops with the standard error (ErrorTarnex 13) before any query.
FiltroFechas rango_figuras(bool activo, const QString& desde, const QString& hasta);

}  // namespace tarnex

#pragma once

// What every master's analysis tabs share below their own figures: one company file read for
// them, the date range as a condition, the key of a payments table, and the month rows of the
// accumulated figures with their sum and monthly mean.

#include "masters/common/FigurasTercero.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <memory>
#include <vector>

namespace tarnex {

class BaseDatos;

// One company file of an analysis: the open company's own connection, or the file opened
// read-only.
class BaseAnalisis {
public:
    explicit BaseAnalisis(const QString& fichero);
    BaseDatos& bd();
    // What the totals engine is told: the file, empty for the open company.
    const QString& fichero() const { return fichero_; }

private:
    QString fichero_;
    std::shared_ptr<BaseDatos> propia_;
};

// " AND [campo] >= ? AND [campo] < ?" with both ends added to `p`; nothing when the range is off.
// A side left open (an empty date) does not limit.
QString condicion_fechas(const FiltroFechas& f, const QString& campo, QVariantList& p);
// The first field of the table's first index.
QString clave_tabla(BaseDatos& bd, const QString& tabla);

// The month of a date as a key (year * 12 + month - 1).
inline int clave_mes(const QDate& d) { return d.year() * 12 + d.month() - 1; }
// One row per month from `inicio` to `fin` ("noviembre 2023"), then "Suma" and "Media Mensual";
// `meses` holds the figures of the months that have any, `columnas` of them.
std::vector<CifrasMes> cifras_meses(const std::map<int, std::vector<double>>& meses, int inicio, int fin,
                                    int columnas);

}  // namespace tarnex

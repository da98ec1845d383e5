#pragma once

// What the totals pass of a line grid shows beside it: the totals labels (`etiImportes`, by index)
// and the rows of the tax-bases grid, all as display text.

#include "core/base/Importe.h"

#include <QString>
#include <array>
#include <vector>

namespace tarnex {

struct FilaBases {
    QString base, tipo, cuota, tipo_re, cuota_re;  // columns 0 to 4 of the bases grid
};

struct TotalesPantalla {
    // Label texts by index: 0 commission, 1 gross, 2 line discounts, 3 prompt-payment discount,
    // 4 net, 5 bases, 6 tax, 7 surcharge, 8 total, 13 withholding (9 to 12 are not the pass's).
    std::array<QString, 14> etiquetas;
    // One row per tax rate, then the surcharges that matched no tax row.
    std::vector<FilaBases> bases;
    // The total of label 8 as a figure, for the dues planned on it.
    Importe total;

    const QString& etiqueta(int i) const { return etiquetas.at(static_cast<std::size_t>(i)); }
};

}  // namespace tarnex

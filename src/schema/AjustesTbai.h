#pragma once

// The company's "tBai" settings, which alone decide TicketBAI: the invoice windows and the
// TicketBAI services read them here, never the per-user copies that older versions kept.

#include <QString>

namespace tarnex {

// The setting `llave` of section "tBai" of the open company, blanks trimmed; `defecto` when unset.
QString ajuste_tbai(const QString& llave, const QString& defecto = {});
// "Activar" is "1".
bool tbai_activo();

}  // namespace tarnex

#pragma once

#include <QString>

namespace tarnex {

// Creditor settings of the remittances (section "remesa", group "General"), shared by the SEPA
// file and the older bank disks.
QString lee_ajuste_remesa(const QString& llave, const QString& defecto = {});
void guarda_ajuste_remesa(const QString& llave, const QString& valor);

}  // namespace tarnex

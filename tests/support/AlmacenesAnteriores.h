#pragma once

// A folder of company files as the version before the folder's ledger left it: each file without
// its incarnation (the schema step that keeps it not run yet), and beside them the stores that
// version wrote of what left them, of their shape and content as it wrote them:
//   cnfg/Salidas.db           the records with their invoices whole, the items carried (v2)
//   VeriFactu/Cadenas.db      every record of the installation's chains, their heads, the
//                             installation's number
//   cnfg/ficheros_banco.txt   a line per bank file with the receipts it carried
// The ledger, if any, is removed. Written by set, so that a folder of 100,000 records takes
// seconds.

#include <QString>

namespace tarnex::pruebas {

void deja_como_version_anterior(const QString& carpeta);

}  // namespace tarnex::pruebas

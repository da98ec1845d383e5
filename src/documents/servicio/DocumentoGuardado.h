#pragma once

// An invoice put back as the program folder's store of what left the company kept it at its issue
// (factura_entera: its header, lines and dues as JSON), where a company file put in place from an
// older copy holds a draft of it or nothing: the issued invoice, whole, in place of the draft.

#include <QString>

#include <utility>
#include <vector>

namespace tarnex {

class BaseDatos;
struct ClaseDocumento;

// In the caller's transaction; false when `json` holds no header of it (nothing is written).
// Dues whose number another document took since get the next free one (noted in `renumerados`,
// had and takes, where given).
bool pon_documento_guardado(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, const QString& json,
                            std::vector<std::pair<qint32, qint32>>* renumerados = nullptr);

}  // namespace tarnex

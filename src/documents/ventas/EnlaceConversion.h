#pragma once

// The document windows reach the conversion routine through this one hook, installed at
// start-up by the documents area, so that a window and its tests need not link it.

#include <QString>
#include <functional>

namespace tarnex {

// (source kind, source number, target kind, target number, offer to open the new one)
using FuncionConversion = std::function<void(const QString&, qint32, const QString&, qint32, bool)>;

void fija_conversion_documentos(FuncionConversion f);
// Converts through the hook; without one installed, the standard "not available" message.
void convierte_documento_enlazado(const QString& origen, qint32 numero, const QString& destino,
                                  qint32 nuevo, bool ofrecer);

}  // namespace tarnex

#pragma once

// The document totals, reached from the areas below documents (search lists, listings) through a
// hook that the documents area fills at start-up. Until it is filled every total reads empty.

#include <QString>
#include <functional>

namespace tarnex {

// One total of a stored document as display text: `numero` and `tipo` name the document ("Facturas
// de Venta"), `nombre` the total ("Total", "Base Imponible"...).
using FuncionTotalDocumento = std::function<QString(qint32 numero, const QString& tipo,
                                                    const QString& serie, const QString& nombre,
                                                    bool formateado)>;

QString total_documento(qint32 numero, const QString& tipo, const QString& serie,
                        const QString& nombre, bool formateado);
// Installs the totals engine; an empty function takes it away.
void fija_total_documento(FuncionTotalDocumento funcion);

}  // namespace tarnex

#pragma once

// The document totals, reached from the areas below documents (search lists, listings) through a
// hook that the documents area fills at start-up. Until it is filled every total reads empty.

#include <QString>
#include <functional>

namespace tarnex {

// One total of a stored document as display text: `numero` and `tipo` name the document ("Facturas
// de Venta"), `nombre` the total ("Total", "Base Imponible"...). The third argument is empty for
// the open company or names another company file of the program folder ("02.MDB").
using FuncionTotalDocumento = std::function<QString(qint32 numero, const QString& tipo,
                                                    const QString& serie, const QString& nombre,
                                                    bool formateado)>;

QString total_documento(qint32 numero, const QString& tipo, const QString& serie,
                        const QString& nombre, bool formateado);
// Installs the totals engine; an empty function takes it away.
void fija_total_documento(FuncionTotalDocumento funcion);

// The amount of one receipt, payment, income or expense (`clave` on the first index of `tabla`)
// as display text in the main currency; `ambito` is empty for the open company or names another
// company file. Empty until the documents area fills it.
using FuncionImporteEnMoneda =
    std::function<QString(qint32 clave, const QString& tabla, const QString& ambito)>;

QString importe_en_moneda(qint32 clave, const QString& tabla, const QString& ambito);
void fija_importe_en_moneda(FuncionImporteEnMoneda funcion);

}  // namespace tarnex

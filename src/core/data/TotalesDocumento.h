#pragma once

// The document totals, reached from the areas below documents (search lists, listings, master
// windows) through a hook that the documents area fills at start-up. Until it is filled every
// total reads empty.

#include <QString>
#include <QVariant>
#include <functional>

namespace tarnex {

// One total of a stored document as display text: `numero` and `tipo` name the document ("Facturas
// de Venta"), `nombre` the total ("Total", "Base Imponible"...). `fichero` is the company file the
// document is read from ("02.MDB"), empty for the open company; the amount comes in the open
// company's current currency.
using FuncionTotalDocumento = std::function<QString(qint32 numero, const QString& tipo,
                                                    const QString& fichero, const QString& nombre,
                                                    bool formateado)>;
QString total_documento(qint32 numero, const QString& tipo, const QString& fichero,
                        const QString& nombre, bool formateado);
// Installs the totals engine; an empty function takes it away.
void fija_total_documento(FuncionTotalDocumento funcion);

// The amount of a receipt or note collection (`tabla` "Recibos de Clientes" or "Cobros de Notas
// de Venta", the row whose key is `numero`) in the current currency, formatted; read from the
// company file `fichero` (empty: the open company). Empty while no engine is installed.
using FuncionImporteEnMoneda =
    std::function<QString(qint32 numero, const QString& tabla, const QString& fichero)>;
QString importe_en_moneda(qint32 numero, const QString& tabla, const QString& fichero);
void fija_importe_en_moneda(FuncionImporteEnMoneda funcion);
// A computed field of a record ("Stock Fabricado" of an article...) as the totals engine gives
// it; empty while no engine is installed.
using FuncionCampoCalculado =
    std::function<QString(const QString& tabla, const QVariant& clave, const QString& campo)>;
QString valor_campo_calculado(const QString& tabla, const QVariant& clave, const QString& campo);
void fija_campo_calculado(FuncionCampoCalculado funcion);
bool hay_campos_calculados();
// Both routines have an engine behind them.
bool hay_motor_totales();

}  // namespace tarnex

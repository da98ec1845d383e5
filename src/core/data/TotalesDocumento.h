#pragma once

// The document totals, reached from the areas below documents (search lists, listings, master
// windows) through services that the documents area installs at start-up. Until they are
// installed every total reads empty.

#include "core/base/Importe.h"
#include "core/base/RegistroServicios.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace tarnex {

// One total of a stored document as display text: `numero` and `tipo` name the document ("Facturas
// de Venta"), `nombre` the total ("Total", "Base Imponible"...). `fichero` is the company file the
// document is read from ("02.MDB"), empty for the open company; the amount comes in the open
// company's current currency.
extern Servicio<QString(qint32 numero, const QString& tipo, const QString& fichero, const QString& nombre,
                        bool formateado)>
    servicio_total_documento;
QString total_documento(qint32 numero, const QString& tipo, const QString& fichero,
                        const QString& nombre, bool formateado);
// The same total as a figure, rounded as its display text shows it, for code that needs the
// number (never the display text read back). Nothing when the main currency is neither 1 nor 2
// or no engine is installed. A document whose totals cannot be computed throws ErrorTarnex.
extern Servicio<std::optional<Importe>(qint32 numero, const QString& tipo, const QString& fichero,
                                       const QString& nombre)>
    servicio_importe_documento;
std::optional<Importe> importe_documento(qint32 numero, const QString& tipo, const QString& fichero,
                                         const QString& nombre);

// The amount of a receipt or note collection (`tabla` "Recibos de Clientes" or "Cobros de Notas
// de Venta", the row whose key is `numero`) in the current currency, formatted; read from the
// company file `fichero` (empty: the open company). Empty while no engine is installed.
extern Servicio<QString(qint32 numero, const QString& tabla, const QString& fichero)> servicio_importe_en_moneda;
QString importe_en_moneda(qint32 numero, const QString& tabla, const QString& fichero);
// The same amount as a figure, rounded as its text shows it, for code that sums or compares it.
// Nothing for a table outside the list, a main currency other than 1 or 2, or no engine.
extern Servicio<std::optional<Importe>(qint32 numero, const QString& tabla, const QString& fichero)>
    servicio_importe_registro;
std::optional<Importe> importe_registro_en_moneda(qint32 numero, const QString& tabla, const QString& fichero);
// The agent commission of a stored document (`tipo` "Facturas de Venta"...), formatted in the
// main currency; read from the company file `fichero` (empty: the open company). Empty while no
// engine is installed.
extern Servicio<QString(qint32 numero, const QString& tipo, const QString& fichero)> servicio_comision_documento;
QString comision_documento(qint32 numero, const QString& tipo, const QString& fichero);
// The same commission as a figure (the breakdown's, in the main currency, rounded as shown);
// nothing with a main currency other than 1 or 2 or no engine. A document whose totals cannot be
// computed throws ErrorTarnex.
extern Servicio<std::optional<Importe>(qint32 numero, const QString& tipo, const QString& fichero)>
    servicio_importe_comision;
std::optional<Importe> importe_comision_documento(qint32 numero, const QString& tipo, const QString& fichero);
// Price by hours of the work report `numero` of `tabla` ("Partes de Trabajo"), formatted in the
// main currency; empty while no engine is installed.
extern Servicio<QString(qint32 numero, const QString& tabla, const QString& fichero)>
    servicio_importe_trabajo_en_moneda;
QString importe_trabajo_en_moneda(qint32 numero, const QString& tabla, const QString& fichero);
// A computed field of a record ("Stock Fabricado" of an article...) as the totals engine gives
// it; empty while no engine is installed.
extern Servicio<QString(const QString& tabla, const QVariant& clave, const QString& campo)> servicio_campo_calculado;
QString valor_campo_calculado(const QString& tabla, const QVariant& clave, const QString& campo);
bool hay_campos_calculados();
// Both routines have an engine behind them; otherwise shows the standard error naming the missing
// service and gives false.
bool comprueba_motor_totales();

}  // namespace tarnex

#pragma once

// Which documents count and for how much, reached from the areas below documents (masters'
// figures, search lists) through services that the documents area installs at start-up
// (documents/totales/FacturasVigentes says what counts). Until they are installed nothing is
// read: each routine throws ErrorTarnex naming its service, never a figure read another way.

#include "core/base/Importe.h"
#include "core/base/RegistroServicios.h"

#include <QString>
#include <optional>

namespace tarnex {

class BaseDatos;

// The condition a header row of `tabla` (alias `alias`, schema `esquema` of an attached file)
// counts by, " AND ..." or empty; it binds nothing.
extern Servicio<QString(BaseDatos& bd, const QString& tabla, const QString& alias, const QString& esquema)>
    servicio_condicion_vigente;
QString condicion_documento_vigente(BaseDatos& bd, const QString& tabla, const QString& alias = {},
                                    const QString& esquema = {});
// The same for a row of a dues table: a due still owed of a document that does not count is none.
extern Servicio<QString(BaseDatos& bd, const QString& tabla, const QString& alias, const QString& esquema)>
    servicio_condicion_vencimiento_vigente;
QString condicion_vencimiento_documento_vigente(BaseDatos& bd, const QString& tabla, const QString& alias = {},
                                                const QString& esquema = {});
// The same for what a document moved beside its amounts (goods, an order served): a cancelled one
// gave them back, a draft's moved all the same.
extern Servicio<QString(BaseDatos& bd, const QString& tabla, const QString& alias, const QString& esquema)>
    servicio_condicion_movimiento_vigente;
QString condicion_movimiento_documento_vigente(BaseDatos& bd, const QString& tabla, const QString& alias = {},
                                               const QString& esquema = {});
// One named total of the stored document `numero` of kind `tipo` ("Total", "Base Imponible"...),
// in the main currency as importe_documento gives it, as the document counts: nothing (0) when it
// does not count; with `neto`, less the same total of the rectifying invoices that count against
// it. `fichero` is the company file read, empty for the open company. Nothing with a main
// currency other than 1 or 2 or no engine; throws ErrorTarnex as the engine does.
extern Servicio<std::optional<Importe>(qint32 numero, const QString& tipo, const QString& fichero, const QString& nombre,
                                       bool neto)>
    servicio_importe_vigente;
std::optional<Importe> importe_documento_vigente(qint32 numero, const QString& tipo, const QString& fichero,
                                                 const QString& nombre, bool neto);
// The agent commission of the document as it counts, in the main currency, net of its credits'.
extern Servicio<std::optional<Importe>(qint32 numero, const QString& tipo, const QString& fichero)>
    servicio_comision_vigente;
std::optional<Importe> comision_documento_vigente(qint32 numero, const QString& tipo, const QString& fichero);

}  // namespace tarnex

#pragma once

// The service reports without any widget: the hours of a labour line, the stored report (header
// and its labour and material lines) read, written and deleted under the document service, and
// the checks before a report becomes another document. Its totals are the lines' totals pass over both grids
// (`PerfilLineas::partes_trabajo`, `partes_material`).

#include "documents/partes/CamposParte.h"
#include "documents/servicio/ServicioDocumentos.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;

namespace partes {
inline QString tipo_trabajo() { return QStringLiteral("Trabajo"); }
inline QString tipo_material() { return QStringLiteral("Material"); }
// The entity noun of every message and log line (its trailing blank is part of it).
inline QString sustantivo() { return QStringLiteral("Parte de Asitencia "); }
}  // namespace partes

// Cells of the labour grid.
namespace col_trabajo {
constexpr int Empleado = 0, Nombre = 1, Articulo = 2, Descripcion = 3, HoraInicio = 4, HoraFin = 5,
              Coste = 6, Cantidad = 7, Precio = 8, Descuento = 9, Importe = 10, IVA = 11, RE = 12,
              Columnas = 13;
}
// Cells of the material grid (4 is kept empty).
namespace col_material {
constexpr int Articulo = 0, Descripcion = 1, Coste = 2, Serie = 3, Vacia = 4, Cantidad = 5,
              Precio = 6, Descuento = 7, Importe = 8, IVA = 9, RE = 10, Columnas = 11;
}

// Hours between two times typed "HH:mm" (seconds dropped); an end before the start is on the next
// day. Nothing when either is empty or not a time.
std::optional<double> horas_parte(const QString& inicio, const QString& fin);
// A stored time as the grid shows it, "HH:mm" whatever the locale; an empty one reads "00:00".
QString hora_parte(const QVariant& guardada);

// The header field of the form's field table (CamposParte.h) as a typed value of the report, and
// set from one; the number parts and an unknown field read as nothing.
QVariant valor_parte(const Documento& d, CampoParte campo);
void fija_parte(Documento& d, CampoParte campo, const QVariant& valor);

// The stored report, its lines by `Tipo` then `Linea` (gaps ignored) in `lineas_parte`; nothing
// when it is missing. Read from the company, or from `bd` (another company's file, read-only).
std::optional<Documento> lee_parte(BaseDatos& bd, qint32 numero);
std::optional<Documento> lee_parte(qint32 numero);
bool existe_parte(qint32 numero);

// The reports' writer: what the document service stores the kind through. A new report gets the
// main currency when it brings none and is not invoiced; a stored one keeps its `Moneda`,
// `Documento` and `Facturado` (the conversion's), and has its lines replaced. No stock, dues or
// seal: the documents made from a report carry those.
const EscritorDocumentos& escritor_partes();

// What refuses a conversion of the stored report into `destino`; empty when it may go on.
QString rechaza_conversion(qint32 numero, const QString& destino);
// The kinds a report converts into, in the list's order.
QStringList destinos_parte(bool modo_b);

}  // namespace tarnex

#pragma once

// What the employees window decides, without widgets: its words and references, the record
// fields and how each is shown and stored, and the time-clock key.

#include "masters/common/CampoFicha.h"
#include "masters/common/EntidadMaestro.h"
#include "masters/common/FigurasTercero.h"
#include "masters/common/TiposCampo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tarnex {

EntidadMaestro entidad_empleados();

namespace caja_emp {
enum : int {
    Codigo = 0, Nombre = 1, Domicilio = 3, CodigoPostal = 4, Poblacion = 5, Provincia = 6, Pais = 7,
    Telefono1 = 8, Telefono2 = 9, Fax = 10, Email = 11, Nif = 12, Antiguedad = 13, Registro = 15,
    PrecioHora = 16, Afiliacion = 17, ArchivoImagen = 18, Observaciones = 19, Banco = 20,
    DomicilioBanco = 21, CodigoPostalBanco = 22, PoblacionBanco = 23, ProvinciaBanco = 24,
    PaisBanco = 25, Entidad = 26, Sucursal = 27, DigitoControl = 28, Cuenta = 29, PrecioHoraExtra = 30,
    PrecioVentaExtra3 = 36, TipoContrato = 37, FechaInicio = 38, FechaFinal = 39, FechaRevision = 40,
    Clave = 41, Iban = 48
};
}

// The record's fields but the time-clock key, which is never shown.
const TablaFicha& campos_empleado();
bool es_caja_precio(int caja);
bool es_caja_fecha(int caja);
QString texto_campo_empleado(const CampoFicha& c, const QVariant& valor);
// The value a box's text stores; an unreadable date gives no value (the save refuses it first).
QVariant valor_campo_empleado(const CampoFicha& c, const QString& texto);
// A price as the box shows it: "1.500" for a whole value, "12,5" otherwise.
QString texto_precio(double precio);
// What a save writes into [Categoria]: the digest of a typed key; nothing (keep the stored
// value) when the box is empty.
std::optional<QString> clave_a_guardar(const QString& tecleada);

// --- Statistics ----------------------------------------------------------------------------------

// The eleven captions of the statistics rows.
QStringList filas_estadisticas_empleado();
// The figures of the employee over the company files: the first column for every work, then one
// column per work of `obras`, each the eleven rows of filas_estadisticas_empleado. Each file is
// read once and its rows grouped by work here; each report's amount is fetched once.
std::vector<QStringList> estadisticas_empleado(qint32 codigo, const FiltroFechas& filtro,
                                               const QStringList& ficheros, const QList<qint32>& obras);

// --- Monthly figures -----------------------------------------------------------------------------

QStringList columnas_acumulados_empleado();
std::vector<FormatoFigura> formatos_acumulados_empleado();
QStringList datos_grafico_empleado();
// One row per month from the oldest dated work report to the month of `hoy`, then "Suma" and
// "Media Mensual", as numbers: reports by their date, paid payments by their due date. `obra` 0:
// every work.
std::vector<CifrasMes> acumulados_empleado(qint32 codigo, qint32 obra, const QStringList& ficheros,
                                           const QDate& hoy);

// --- Documents -----------------------------------------------------------------------------------

QStringList tipos_documentos_empleado();
// A document row, with the work's "code - name" as read in the row's own file.
struct FilaDocumentoEmp {
    FilaDocumento fila;
    QString obra;
};
// The documents of one kind, or every kind for "[Todos]", file by file, kind by kind, numbers
// descending; a service report with several lines for the employee comes once.
// `obra` 0: every work.
std::vector<FilaDocumentoEmp> documentos_empleado(qint32 codigo, const QString& tipo, qint32 obra,
                                                  const FiltroFechas& filtro, const QStringList& ficheros);
// "[Todos]" adds work reports, subtracts payments and ignores service reports; a single kind
// adds every row.
double signo_documento_empleado(const QString& tipo, bool todos);
QString ventana_documento_empleado(const QString& tipo);

}  // namespace tarnex

#pragma once

// What the works window decides, without widgets: its words and references, the record fields
// and how each is shown and stored, and the figures of its statistics, accumulated and documents
// tabs over the documents, dues, income and expenses that name the work.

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

EntidadMaestro entidad_obras();

// The boxes of the record by index.
namespace caja_obra {
enum : int {
    Codigo = 0, Nombre = 1, Cliente = 2, Domicilio = 3, CodigoPostal = 4, Poblacion = 5, Provincia = 6,
    Pais = 7, Telefono1 = 8, Telefono2 = 9, Fax = 10, Email = 11, FechaInicio = 12, PersonaContacto = 13,
    RazonSocial = 14, ArchivoImagen = 18, Observaciones = 19
};
}

// In the order the record is written.
const TablaFicha& campos_obra();
QString texto_campo_obra(const CampoFicha& c, const QVariant& valor);
// The value a box's text stores: codes 0 when empty, text never Null, an unreadable date no value
// (the save refuses it first).
QVariant valor_campo_obra(const CampoFicha& c, const QString& texto);

// --- Analysis tabs -----------------------------------------------------------------------------

// The statistics captions, 24 without series B and 31 with it.
QStringList filas_estadisticas_obra(bool modo_b);
QStringList estadisticas_obra(qint32 codigo, const FiltroFechas& filtro, const QStringList& ficheros,
                              bool modo_b);

QStringList columnas_acumulados_obra(bool modo_b);
// Every figure an amount.
std::vector<FormatoFigura> formatos_acumulados_obra(bool modo_b);
// The chart's data list; entry n charts column n.
QStringList datos_grafico_obra(bool modo_b);
// One row per month from the oldest dated sales invoice, work report or (series B) sales note to
// the month of `hoy`, then "Suma" and "Media Mensual", as numbers.
std::vector<CifrasMes> acumulados_obra(qint32 codigo, const QStringList& ficheros, bool modo_b,
                                       const QDate& hoy);

QStringList tipos_documentos_obra(bool modo_b);
struct FilaDocumentoObra {
    QString tipo;
    qint32 numero = 0;
    QDate fecha;
    QString tercero;     // "code - name" of the party, or the `Causante` of income and expenses
    double importe = 0;
    QString fichero;     // company file of the row, empty for the open company
};
// The documents of one kind, or every kind for "[Todos]", file by file, kind by kind, numbers
// descending; a kind a file cannot read is left out there.
std::vector<FilaDocumentoObra> documentos_obra(qint32 codigo, const QString& tipo, const FiltroFechas& filtro,
                                               const QStringList& ficheros, bool modo_b);
// How a row counts: "[Todos]" adds sales invoices and notes, subtracts purchase invoices and notes
// and work reports, ignores the rest; a single kind adds every row.
double signo_documento_obra(const QString& tipo, bool todos);
// The window a row opens in and the right of the main window's command for it (empty: none).
QString ventana_documento_obra(const QString& tipo);
QString derecho_documento_obra(const QString& tipo);

}  // namespace tarnex

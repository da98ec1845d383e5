#pragma once

// What the agents window decides, without widgets: its words and references, the record fields
// and how each is shown and stored, and the figures of its statistics, accumulated and documents
// tabs (commissions and totals come from the totals engine behind core's hooks).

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

EntidadMaestro entidad_representantes();

// The boxes of the record by index.
namespace caja_rep {
enum : int {
    Codigo = 0, Nombre = 1, Domicilio = 3, CodigoPostal = 4, Poblacion = 5, Provincia = 6, Pais = 7,
    Telefono1 = 8, Telefono2 = 9, Fax = 10, Email = 11, Web = 12, Nif = 13, Comision = 14,
    Antiguedad = 15, ArchivoImagen = 18, Observaciones = 19, Banco = 20, DomicilioBanco = 21,
    CodigoPostalBanco = 22, PoblacionBanco = 23, Entidad = 24, Sucursal = 25, DigitoControl = 26,
    Cuenta = 27, Libre1 = 45, Libre2 = 46, Libre3 = 47, Iban = 48
};
}

const TablaFicha& campos_representante();
QString texto_campo_representante(const CampoFicha& c, const QVariant& valor);
// The value a box's text stores; an unreadable date gives no value (the save refuses it first).
QVariant valor_campo_representante(const CampoFicha& c, const QString& texto);
// The commission as the box shows it: "1.234" for a whole value, "-2,5" otherwise.
QString texto_comision(double comision);

// "Total" and "Base Imponible".
QStringList entradas_aplicar_comision();

// --- Analysis tabs -----------------------------------------------------------------------------

// The statistics captions, 9 without series B and 12 with it.
QStringList filas_estadisticas_representante(bool modo_b);
// Their values over the company files (see filas_estadisticas_representante).
QStringList estadisticas_representante(qint32 codigo, const FiltroFechas& filtro,
                                       const QStringList& ficheros, bool modo_b);

QStringList columnas_acumulados_representante(bool modo_b);
// Counts as numbers; amounts and commissions as amounts.
std::vector<FormatoFigura> formatos_acumulados_representante(bool modo_b);
QStringList datos_grafico_representante(bool modo_b);
// One row per month from the oldest dated invoice or note to the month of `hoy`, then "Suma"
// and "Media Mensual", as numbers in the order of the columns.
std::vector<CifrasMes> acumulados_representante(qint32 codigo, const QStringList& ficheros,
                                                bool modo_b, const QDate& hoy);

QStringList tipos_documentos_representante(bool modo_b);
struct FilaDocumentoRep {
    QString tipo;
    qint32 numero = 0;
    QDate fecha;
    QVariant comision;   // the document's rate; null for a payment
    double importe = 0;  // the commission of a document, the amount of a payment
    double total = 0;
    QString fichero;
};
// The documents of one kind, or every kind for "[Todos]", file by file, kind by kind, numbers
// descending; a kind a file cannot read is left out there.
std::vector<FilaDocumentoRep> documentos_representante(qint32 codigo, const QString& tipo,
                                                       const FiltroFechas& filtro,
                                                       const QStringList& ficheros, bool modo_b);
// How a row counts: "[Todos]" adds invoices and notes, subtracts payments, ignores the rest;
// a single kind adds every row.
double signo_documento_representante(const QString& tipo, bool todos);
QString ventana_documento_representante(const QString& tipo);

}  // namespace tarnex

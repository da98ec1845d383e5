#pragma once

#include "masters/common/CampoFicha.h"
#include "masters/common/TiposCampo.h"

// What the supplier window decides, without widgets: the record fields and how each is shown and
// stored, the coded lists, the list row, the duplicate tax-number warning, the
// risk tool tip, and the figures of the statistics, accumulated and documents tabs (their amounts
// come from the document totals engine behind core's hook).

#include "masters/common/EntidadMaestro.h"
#include "masters/common/FigurasTercero.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace tarnex {

// The words, rights, protected codes and references of the suppliers window.
EntidadMaestro entidad_proveedores();


// Every field box, in the order the record is shown and written.
const TablaFicha& campos_proveedor();
const CampoFicha* campo_proveedor(int caja);

// The text a box shows for a stored value, and the value a box's text stores.
QString texto_campo_proveedor(const CampoFicha& c, const QVariant& valor);
QVariant valor_campo_proveedor(const CampoFicha& c, const QString& texto);

// Tax treatment: "Exento", "Solo I.V.A.", "I.V.A. + R.E." for "E", "I", "R"; -1 for any other
// stored value (the list then selects nothing and the value is kept on save).
QStringList entradas_impuestos_proveedor();
int posicion_impuestos_proveedor(const QVariant& letra);
QString letra_impuestos_proveedor(int posicion);

// The warning when another supplier holds the same tax number, or nothing.
std::optional<QString> aviso_nif_proveedor(const QString& nif, const QString& codigo);

// The tool tip of the risk: the amount in the other currency, after the name of that currency.
QString texto_riesgo_otra_moneda(double importe, int moneda_principal, double relacion,
                                 const QString& nombre_principal,
                                 const QString& nombre_secundaria);

// --- Analysis tabs -----------------------------------------------------------------------------

// The statistics rows (label, value), 9 without series B and 13 with it.
std::vector<std::pair<QString, QString>> estadisticas_proveedor(qint32 proveedor,
                                                                const FiltroFechas& filtro,
                                                                const QStringList& ficheros,
                                                                bool modo_b);

// The column headers of the accumulated figures, how their columns write, and their rows as
// numbers: one per month from the oldest purchase invoice (or note) to `hoy`, then "Suma" and
// "Media Mensual".
QStringList columnas_acumulados(bool modo_b);
std::vector<FormatoFigura> formatos_acumulados(bool modo_b);
std::vector<CifrasMes> acumulados_proveedor(qint32 proveedor, const QStringList& ficheros,
                                            bool modo_b, const QDate& hoy);

// The kinds of the documents tab, "[Todos]" first.
QStringList tipos_documentos_proveedor(bool modo_b);

// The documents of one kind (or every kind for "[Todos]"), file by file, kind by kind, numbers
// descending. A kind that cannot be read in a file is left out there.
std::vector<FilaDocumento> documentos_proveedor(qint32 proveedor, const QString& tipo,
                                                const FiltroFechas& filtro,
                                                const QStringList& ficheros, bool modo_b);
// How a row counts in the sum (a chosen kind) or the balance ("[Todos]": invoices and notes add,
// payments subtract, the rest does not count).
double signo_documento(const QString& tipo, bool todos);
// The window that opens a row of that kind.
QString ventana_documento_compra(const QString& tipo);

}  // namespace tarnex

#pragma once

// The figures of the analysis tabs of the clients and suppliers windows, without widgets: the
// statistics per work, the monthly figures and the documents list of one client or supplier, over
// the open company or every company file of the program folder that may be read in this run.
// Amounts come from the document totals engine behind core's hook, in the main currency.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace tarnex {

// What tells a client's figures from a supplier's: the key field, the kinds of each figure
// (invoices, paid receipts or payments, notes, paid note collections or payments), the captions
// and the documents tab's kinds.
struct TerceroAnalisis {
    QString campo;                    // "Cliente" or "Proveedor"
    bool con_obras = false;           // documents carry the client's work (`Obra`)
    QString facturas, cobros, notas, cobros_notas;
    QString titulo_cobros;            // "Recibos" / "Pagos" in the statistics captions
    QString titulo_cobros_notas;      // "Cobros de Notas" / "Pagos de Notas"
    QStringList columnas_acumulados;  // with the four note columns at the end
    QStringList datos_grafico;        // the chart's data list, the two note entries at the end
    QStringList tipos_documentos;     // without "[Todos]", the two note kinds at the end
    QStringList suman, restan;        // kinds that add to and subtract from the balance
};
const TerceroAnalisis& tercero_clientes();
const TerceroAnalisis& tercero_proveedores();

// One row of accumulated figures: a month ("marzo 2026"), "Suma" or "Media Mensual", and its
// numbers as they were summed (amounts in the main currency); `media` marks the monthly mean,
// whose counts are not whole.
struct CifrasMes {
    QString titulo;
    std::vector<double> valores;
    bool media = false;
};

// How a column of accumulated figures writes its number.
enum class FormatoFigura {
    Numero,    // as the program's formatter writes a number
    Cantidad,  // at the quantity decimals
    Importe,   // an amount, with the other currency when both are shown
    Cuenta,    // how many: a whole number, at the quantity decimals in the mean's row
};
// The text of one figure; `media` for the monthly mean's row.
QString texto_cifra(FormatoFigura formato, double valor, bool media);
// Figures in pairs of how many and how much: each count as a number, each amount as an amount.
std::vector<FormatoFigura> formatos_cuenta_importe(int pares);

struct FiltroFechas {
    bool activo = false;
    QDate desde;
    QDate hasta;
};

// The company files an analysis reads: the open company alone (one empty name), or every company
// file of the program folder that may be read; `omitidas` names the ones left out because their
// password was not given in this run.
struct AmbitoAnalisis {
    QStringList ficheros;
    QStringList omitidas;
};
AmbitoAnalisis ambito_analisis(bool otras_empresas);
// The message that names the companies left out, or empty text.
QString mensaje_empresas_omitidas(const QStringList& omitidas);
// Runs a tab's computation over its company files with the busy pointer; a failure shows the
// standard error message (what was already filled stays); then the companies left out are named
// in a message titled `titulo`. False when the computation failed.
bool ejecuta_analisis(const QString& titulo, bool otras_empresas,
                      const std::function<void(const QStringList& ficheros)>& calculo);

// Whose documents a computation reads: one client or supplier, or a set of them (the clients of
// a zone) as a condition on the key field, written for the file being read.
struct SelectorTercero {
    QString condicion;        // over the key field, with a "?" for each parameter
    QVariantList parametros;
};
SelectorTercero selector_tercero(const TerceroAnalisis& t, qint32 codigo);
// The clients whose [Zona] names a row of [Zonas] of the same file.
SelectorTercero selector_zona(qint32 zona);

// The statistics captions, 9 without series B and 13 with it.
QStringList filas_estadisticas_tercero(const TerceroAnalisis& t, bool modo_b);
// One column of values per entry of `obras` (no value: every work, documents without one
// included), in the order of the captions. A date that was never found leaves its two cells empty.
// `parcial` gets the figures so far after each company file, so that a failure in a later file
// leaves them shown.
using FigurasParciales = std::function<void(const std::vector<QStringList>&)>;
std::vector<QStringList> estadisticas_tercero(const TerceroAnalisis& t, qint32 codigo,
                                              const std::vector<std::optional<qint32>>& obras,
                                              const FiltroFechas& filtro,
                                              const QStringList& ficheros, bool modo_b,
                                              const FigurasParciales& parcial = {});
// The same over the documents of a selector, one column.
QStringList estadisticas_tercero(const TerceroAnalisis& t, const SelectorTercero& s,
                                 const FiltroFechas& filtro, const QStringList& ficheros, bool modo_b);

// The accumulated figures' headers ("Mes y Año" first), how their columns write, and rows: one
// per month from the oldest invoice (or note) to the month of `hoy`, then "Suma" and "Media
// Mensual", as numbers.
QStringList columnas_acumulados_tercero(const TerceroAnalisis& t, bool modo_b);
std::vector<FormatoFigura> formatos_acumulados_tercero(bool modo_b);
std::vector<CifrasMes> acumulados_tercero(const TerceroAnalisis& t, qint32 codigo,
                                          std::optional<qint32> obra, const QStringList& ficheros,
                                          bool modo_b, const QDate& hoy);
// The same over the documents of a selector (the clients of a zone).
std::vector<CifrasMes> acumulados_tercero(const TerceroAnalisis& t, const SelectorTercero& s,
                                          const QStringList& ficheros, bool modo_b, const QDate& hoy);

// "[Todos]" and the documents tab's kinds.
QStringList tipos_documentos_tercero(const TerceroAnalisis& t, bool modo_b);

struct FilaDocumento {
    QString tipo;
    qint32 numero = 0;
    QDate fecha;
    double importe = 0;
    QString fichero;   // company file of the row, empty for the open company
    QVariant obra = {};  // the work of a client's document, null without one
};
// The documents of one kind (or every kind for "[Todos]"), file by file, kind by kind, numbers
// descending. A kind that cannot be read in a file is left out there.
std::vector<FilaDocumento> documentos_tercero(const TerceroAnalisis& t, qint32 codigo,
                                              const QString& tipo, std::optional<qint32> obra,
                                              const FiltroFechas& filtro,
                                              const QStringList& ficheros, bool modo_b);
// How a row counts in the sum (a chosen kind, `todos` false) or the balance ("[Todos]").
double signo_documento(const TerceroAnalisis& t, const QString& tipo, bool todos);

// The works of a client in ascending code, as the work lists and statistics columns show them
// ("code. name"); empty when [Obras] cannot be read.
QStringList obras_tercero(qint32 cliente);
// The work code of such an entry (the text before the first "."); no value for "[Todos]".
std::optional<qint32> obra_de_entrada(const QString& entrada);

}  // namespace tarnex

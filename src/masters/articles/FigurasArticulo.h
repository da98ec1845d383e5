#pragma once

// The figure pages of the article window without widgets: the document lines that carry the
// article, its monthly figures and its statistics, over the open company or, on request, every
// company file of the program folder that may be read (`empresa_legible`), each attached to the
// open company's connection only while a computation reads it.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;

struct FiltroFiguras {
    QString articulo;
    // The articles of a family of the file read (its [Familias] row) in place of `articulo`.
    std::optional<qint32> familia;
    // The kinds whose first line starts the monthly figures; empty: every sale that moves stock.
    QStringList tipos_inicio;
    std::optional<qint32> obra;   // no value: every work
    QDate desde, hasta;           // both valid: the header's date lies between them
    bool otras_empresas = false;
    bool modo_b = false;
};

// A company file read by a computation: the open company ("main") or another one attached.
struct OrigenFiguras {
    QString esquema;   // SQL schema name: "main" or the attached alias
    QString fichero;   // the file's bare name ("02.MDB")
};

// The files a computation reads. The other companies are attached to the open company's
// connection a few at a time while `recorre` reads them: SQLite attaches at most ten files at once,
// and a firm may have more companies than that.
class EmpresasFiguras {
public:
    EmpresasFiguras(BaseDatos& bd, bool otras_empresas);
    EmpresasFiguras(const EmpresasFiguras&) = delete;
    EmpresasFiguras& operator=(const EmpresasFiguras&) = delete;
    // Files attached at once.
    static constexpr int Lote = 4;
    // Calls `lee` for each file in order, the file attached while it runs.
    void recorre(const std::function<void(const OrigenFiguras&)>& lee);

private:
    BaseDatos& bd_;
    std::vector<OrigenFiguras> origenes_;   // attached ones with an empty alias until attached
};

// The document kinds of the documents page's filter: "[Todos]", then the kinds (the notes only
// in series-B mode).
QStringList tipos_documentos_articulo(bool modo_b);
bool es_tipo_venta(const QString& tipo);

// ---- Documents page ----

struct FilaDocumentoArticulo {
    QString tipo;
    qint32 numero = 0;
    QString fecha;       // "dd-mm-yyyy", empty without a header
    QString parte;       // "code - name" of the client or supplier, from the row's own file
    double cantidad = 0; // at the quantity decimals
    double precio = 0;
    QString empresa;     // "code - name (file)" with other companies, else empty
    QString fichero;     // the file the row came from (empty for the open company)
};

struct DocumentosArticulo {
    std::vector<FilaDocumentoArticulo> filas;
    double total = 0;    // sales less purchases for "[Todos]", the sum for one kind
};

DocumentosArticulo calcula_documentos(BaseDatos& bd, const FiltroFiguras& f, const QString& tipo);
// The quantity of the chosen rows, as the total counts them.
double cantidad_seleccion(const std::vector<FilaDocumentoArticulo>& filas,
                          const std::vector<int>& seleccion, bool todos);

// ---- Monthly figures ----

// Quantity and amount of sales, purchases, sales notes and purchase notes.
struct FigurasMes {
    double valores[8] = {};
};
struct FilaAcumulados {
    QString titulo;      // "marzo 2026", "Suma", "Media Mensual"
    FigurasMes figuras;
};
// Month rows from the month of the first sale (this month when there is none, or it is later) to
// this month, then "Suma" and "Media Mensual".
std::vector<FilaAcumulados> calcula_acumulados(BaseDatos& bd, const FiltroFiguras& f);

// ---- Statistics ----

struct ColumnaEstadistica {
    std::optional<qint32> obra;   // no value: "[Todos]"
};
struct ArticuloEstadistica {
    double stock_inicial = 0, pvp1 = 0, precio_medio_compra = 0;
};
// Quantity and amount of the lines of a family of kinds (sales, purchases, sales notes, purchase
// notes), each kind's quantity at the quantity decimals as it was read from one file.
struct SumasFiguras {
    double cantidad = 0;
    double importe = 0;
};
struct FigurasVentasCompras {
    SumasFiguras familias[4];
    QDate ultima[2];          // the latest sale and purchase
    double precio[2] = {};    // the price of the line of each
};
// The sums and latest dates of each column over the files of the filter; the notes only in
// series-B mode.
std::vector<FigurasVentasCompras> figuras_ventas_compras(BaseDatos& bd, const FiltroFiguras& f,
                                                         const std::vector<ColumnaEstadistica>& columnas);

// The row captions, in order (the note rows only in series-B mode).
QStringList filas_estadisticas(bool modo_b);
// One text column per work column; the six order and manufacturing rows come from the computed
// fields of the totals engine (open company, "[Todos]" only) and stay empty without one.
std::vector<QStringList> calcula_estadisticas(BaseDatos& bd, const FiltroFiguras& f,
                                              const ArticuloEstadistica& a,
                                              const std::vector<ColumnaEstadistica>& columnas);

}  // namespace tarnex

#pragma once

// The engine of the line reports: document lines of some kinds, grouped under an outer set (works,
// articles, parties), each group closed by a subtotal row, the whole by a sums row and a count
// row. One query per document kind reads every matching line, grouped in memory under the outer
// set; the rows come out as a model (texts, bold and enlarged cells) that the window writes into
// its grid, the first row white and the next ones alternating. Sums add the values as they are
// shown, amounts unconverted whatever their document's currency.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace tarnex {
class Avance;
class BaseDatos;
}

namespace tarnex::informes {

enum class ClaseFilaLineas { Linea, Subtotal, Sumas, Cuenta };

struct FilaLineas {
    QStringList textos;
    ClaseFilaLineas clase = ClaseFilaLineas::Linea;
    std::vector<int> negrita;  // columns in bold
    std::vector<int> grandes;  // columns 2 points larger
};

struct ResultadoLineas {
    std::vector<FilaLineas> filas;
    QString suma_cantidad, suma_importe, suma_servido, suma_pendiente;
    int filas_subtotal = 0;
    int documentos_listados = 0;
};

// What a line report's window asks for. Ranges count only while ticked; the party, work and
// family bounds and the payment method are numbers (anything else is error 13 before any row).
struct CriteriosLineas {
    QString tipo;    // "Ventas" or purchases
    QString clase;   // "", "Obra", "Pedidos"
    QString modelo;  // "" or an article field compared as a number ("Familia")
    bool tercero = false;
    QString tercero_desde, tercero_hasta;
    bool articulo = false;  // articles, families or, in the works report, works
    QString articulo_desde, articulo_hasta;
    bool fecha = false;
    QDate fecha_desde, fecha_hasta;
    bool forma_pago = false;
    QString forma_pago_codigo;
    bool lote = false;
    QString lote_desde, lote_hasta;
    bool caducidad = false;
    QDate caducidad_desde, caducidad_hasta;
    // Document boxes of the line selection.
    bool pedidos = false, albaranes = false, facturas = false, rectificativas = false, notas = false;
    // Document boxes of the lot detail, in the window's order.
    std::vector<bool> documentos;
    bool solo_subtotales = false;
    bool sin_subtotales = false;
    int columnas_sigaus = 0;
    bool modo_b = false;
};

// One document kind of a report.
struct BloqueLineas {
    QString clase;                 // "Albaranes de Compra": column 0 and the stem of its tables
    QString campo_tercero;         // the header's party field
    QString tabla_tercero;         // its table
    int signo = 1;                 // -1 takes the lines off the sums
    bool filas_siempre = false;    // rows written even with "Solo Subtotales"
    bool servido = false;          // served and pending per order line
};

// What a report's line rows show, cell by cell.
enum class FormaLineas {
    Obras,      // document, number, date, party, work, article and description, figures
    Articulos,  // document, number, date, party, the group's article, figures (and litres, weight)
    Terceros,   // document, number, date, party, the line's article, figures (and served, pending)
    Lotes,      // document, number, date, party, the group's article, lot, expiry, figures
};

// The columns of each kind of report row.
struct PerfilLineas {
    // Outer set, in its order: its first column is the key that the lines are grouped on; the
    // others reach the cells (an article's litres and weight).
    QString consulta_grupos;
    QVariantList parametros_grupos;
    // The same set with the column that names a group last, where the set is its table whole
    // (`tabla_grupo`, named by `campo_grupo`): the names then come with the set rather than from
    // a second read of the table and a look-up per group.
    QString consulta_grupos_nombrados;
    bool clave_numerica = false;
    // The line expression that names a line's group (on M, C and, with `une_articulos`, A).
    QString clave_lineas;
    bool une_articulos = false;
    bool con_obra = false;  // the lines' M.[Obra]
    bool con_lote = false;  // the lines' M.[Lote] and M.[Caducidad]
    bool con_descripcion = false;  // the lines' M.[Descripcion]
    QString condiciones;  // "AND ..." over M, C, A
    QVariantList parametros;
    // The same conditions apart by the table they read, the lines' (M) and their headers' (C), for
    // the lines read without their headers joined; `condiciones_juntas` where one reads another.
    QString condiciones_lineas, condiciones_cabecera;
    QVariantList parametros_lineas, parametros_cabecera;
    bool condiciones_juntas = false;
    QString orden;        // ORDER BY of the lines within a group
    std::vector<BloqueLineas> bloques;
    int columnas = 10;
    int col_cantidad = 6, col_importe = 9;
    int col_servido = -1, col_pendiente = -1;
    bool servido_en_fila = false;
    int col_litros = -1, col_peso = -1;  // "Litros Totales", "Peso Total" of the article
    QString texto_subtotal;
    int col_subtotal = 4;
    bool subtotal_negrita = false;  // the group's cell and the figures in bold (lot detail)
    int col_cuenta = 3;
    bool solo_subtotales = false;
    bool sin_subtotales = false;
    FormaLineas forma = FormaLineas::Articulos;
    // Where a group's name in its subtotal row comes from: the group's code looked up there.
    QString tabla_grupo, campo_grupo;
    // Litres and weight of each line of an article and their sums ("Litros Totales", "Peso Total").
    bool litros_peso = false;
};

// Error 13 "No coinciden los tipos" unless the text is a whole number.
qint64 numero_criterio(const QString& texto);

PerfilLineas perfil_obras(const CriteriosLineas& c);
PerfilLineas perfil_articulos(const CriteriosLineas& c);
PerfilLineas perfil_terceros(const CriteriosLineas& c);
PerfilLineas perfil_lotes(const CriteriosLineas& c);

// The steps of a report's Avance: the lines read take the first `PasosLectura`, the groups
// written (and shown, when a window takes the rows as they are made) the rest up to `PasosLineas`.
constexpr qint64 PasosLectura = 500;
constexpr qint64 PasosLineas = 800;

// Rows handed on as they are made, a batch at a time, in their order; the batch may be moved from.
using EntregaFilasLineas = std::function<void(std::vector<FilaLineas>& filas)>;

// A batch of rows as a grid keeps them: each cell an index into the run's list of texts, which
// grows batch by batch. Index 0 is the empty text; a batch brings the texts that its rows are the
// first to use, the first of them at index `primer_texto`. A million lines share a few hundred
// thousand texts (documents, dates, names, figures), so a row costs four bytes a cell.
struct LoteLineas {
    int columnas = 0;
    quint32 primer_texto = 1;
    std::vector<QString> textos;
    std::vector<quint32> celdas;  // `columnas` a row
    std::vector<ClaseFilaLineas> clases;
    // The rows with cells in bold or larger, in their order: a bit a column (a line report has
    // fewer than 32), so that the marks of 20,000 subtotals cost no allocation each.
    struct Marcas {
        int fila = 0;
        quint32 negrita = 0, grandes = 0;
        static quint32 bit(int columna) { return columna >= 0 && columna < 32 ? 1u << columna : 0; }
        // The columns of `bits`, in their order.
        static std::vector<int> columnas(quint32 bits) {
            std::vector<int> r;
            for (int c = 0; bits != 0; ++c, bits >>= 1)
                if (bits & 1u) r.push_back(c);
            return r;
        }
    };
    std::vector<Marcas> marcas;
    // With the first batch: the most rows the whole listing will have, so that a grid makes its
    // room once rather than moving its rows as it grows.
    std::size_t filas_previstas = 0;
    std::size_t filas() const { return clases.size(); }
};
using EntregaLoteLineas = std::function<void(LoteLineas& lote)>;

// Runs a profile; throws the data layer's error on a failure. With `avance` it moves with the
// lines read and the groups written, and takes the user's stop at once (ProcesoCancelado: a
// report only reads). With `entrega` every row goes to it as soon as its batch is made and the
// result keeps none (`filas` empty), so a window shows the rows while the rest are made and the
// whole listing is never held twice; the sums and counts are the result's as ever.
ResultadoLineas ejecuta_listado_lineas(BaseDatos& bd, const PerfilLineas& p, Avance* avance = nullptr,
                                       const EntregaFilasLineas& entrega = {});
// The same with the rows in batches of text indexes (what a report grid keeps), each batch handed
// to `entrega` as soon as it is made; the result keeps no row.
ResultadoLineas ejecuta_listado_lineas_por_lotes(BaseDatos& bd, const PerfilLineas& p, Avance* avance,
                                                 const EntregaLoteLineas& entrega);

}  // namespace tarnex::informes

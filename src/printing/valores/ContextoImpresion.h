#pragma once

// The one field-value layer of the document engines (printer, HTML, PDF): the state of a run
// and of each document in it, and the look-ups they share, read once per run.

#include "core/base/Importe.h"
#include "core/data/Definiciones.h"
#include "printing/formatos/FormatosDocumentos.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tarnex {
class BaseDatos;
class Recordset;
struct TotalesDocumento;
}  // namespace tarnex

namespace tarnex::impresion {

// A record by its column names, letter case ignored as the database does; a column the table
// lacks reads Null and `tiene` tells it apart.
class Fila {
public:
    Fila() = default;
    // The current record of a recordset.
    static Fila de(const Recordset& rs);

    bool tiene(const QString& columna) const { return valores_.contains(columna.toLower()); }
    QVariant valor(const QString& columna) const { return valores_.value(columna.toLower()); }
    void fija(const QString& columna, const QVariant& v) { valores_.insert(columna.toLower(), v); }

private:
    QHash<QString, QVariant> valores_;
};

// The records of a query, or none when it fails: a print run goes on without them.
std::vector<Fila> lee_filas(BaseDatos& bd, const QString& sql, const QVariantList& p = {});

// A Yes/No value that is set and true, or set and false; Null and missing are neither.
inline bool es_cierto(const QVariant& v) { return v.isValid() && !v.isNull() && v.toBool(); }
inline bool es_falso(const QVariant& v) { return v.isValid() && !v.isNull() && !v.toBool(); }

// Lets the window repaint between documents without letting the user's input in.
void deja_pasar_eventos();

// The company's document format of that code; nullopt when it is missing or cannot be read.
std::optional<formatos::FormatoDocumento> formato_documento(qint32 codigo);

// Look-ups of one run. The data do not change while a document prints, so each record,
// definition and total is read once.
class CacheImpresion {
public:
    explicit CacheImpresion(BaseDatos& bd) : bd_(bd) {}
    BaseDatos& bd() { return bd_; }

    // The definition of a table, or nullptr when there is none.
    const DefTabla* definicion(const QString& tabla);
    // The record of that key on the table's first index, or nullptr (no table, no record, an
    // empty key).
    const Fila* registro(const QString& tabla, const QVariant& clave);
    // The first record of a table, or nullptr.
    const Fila* primer_registro(const QString& tabla);
    // A field of the record of that key as display text; for a missing record the key and/or
    // the " ¡¡ NO EXISTE !! " marker as the flags ask, else the empty text.
    QString descripcion(const QString& tabla, const QVariant& clave, const QString& campo,
                        bool con_codigo = false, bool marca = false);
    // A field of the first record as display text.
    QString texto_registro(const QString& tabla, const QString& campo);
    // The test placeholder of a column: `c` repeated to its defined size (a text column's width,
    // a number's storage size in bytes, 0 for a memo); empty when there is no such column.
    QString marcador(const QString& tabla, const QString& campo, QChar c = QLatin1Char('X'));

    // A named total of a document as display text (the totals engine, main currency). A total
    // that cannot be computed throws, as the breakdown does.
    QString total(qint32 numero, const QString& tipo, const QString& nombre);
    // The totals engine's breakdown of a document, every figure of its footer. A document whose
    // totals cannot be computed throws (a run refuses it before drawing: `fallo_totales`).
    const TotalesDocumento* totales(qint32 numero, const QString& tipo);

private:
    BaseDatos& bd_;
    std::map<QString, std::optional<DefTabla>> definiciones_;
    std::map<std::pair<QString, QString>, std::optional<Fila>> registros_;
    std::map<QString, std::optional<Fila>> primeros_;
    std::map<QString, QString> totales_;
    std::map<QString, std::shared_ptr<const TotalesDocumento>> desgloses_;
};

// Storage size of a column in bytes, as the test placeholders take it.
int tamano_definido(const DefCampo& campo);

// The kinds of document: the thirteen with header and lines, and the side they belong to.
bool es_tipo_documento(const QString& fichero);
// The seven sales kinds and the service reports.
bool es_tipo_venta(const QString& fichero);
// The header table of a kind: "Cabecera " + kind, or the kind's own table.
QString tabla_cabecera(const QString& fichero);

// Why the totals of the document `numero` of kind `fichero` cannot be computed (a lock, a
// damaged row), in the program's words; nothing when they can or the kind has none. A run checks
// each document with it before drawing anything, so that no paper, PDF or HTML goes out with
// blanks in place of its figures.
std::optional<QString> fallo_totales(const QString& fichero, qint32 numero);

// One document of a run: the format, the record and the counters that the bands share.
struct ContextoDocumento {
    ContextoDocumento(CacheImpresion& c, const formatos::FormatoDocumento& f, qint32 n, bool p);

    CacheImpresion& cache;
    const formatos::FormatoDocumento& formato;
    qint32 numero;
    bool prueba;
    QString fichero;        // the format's kind
    QString tabla;          // the header table
    std::optional<Fila> cabecera;   // the header record, when found
    const DefTabla* definicion = nullptr;   // of the header table

    qint16 pagina = 1;      // PaginaActual
    int fila = 1;           // the slot of the current detail line
    Importe suma_partida;   // the chapter's printed amounts, exact
    bool linea_total_partida = false;
    bool sin_residuo = false;   // "Importe" leaves `pResiduos` out (purchase side of the PDF)
    int caracteres_linea = 70;
    int caracteres_articulos = 70;

    bool encontrado() const { return cabecera.has_value(); }
    QVariant cab(const QString& columna) const {
        return cabecera ? cabecera->valor(columna) : QVariant();
    }
    BaseDatos& bd() { return cache.bd(); }
};

// The lines of the document, of that `Tipo` when one is given (a service report's work or
// material), in the format's order; a test print without lines takes the sample lines.
std::vector<Fila> lineas_documento(ContextoDocumento& ctx, const QString& tipo = {});

// What a field gives: its text, and whether it is a long text that the band wraps itself.
struct TextoCampo {
    QString texto;
    bool largo = false;
};

}  // namespace tarnex::impresion

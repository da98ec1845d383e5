#pragma once

// What a save does many times over, without the work of a recordset: whether a table has a
// field, from the definitions the connection keeps until the schema changes; rows read forward
// with their column names; a document's rows read for their seals; rows added to one table
// through one prepared statement. Values are typed and stored exactly as the recordsets type and
// store them.

#include "core/data/Definiciones.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

namespace tarnex {

class BaseDatos;

// Whether a table has a field (false when the table does not exist). Nothing is copied or read
// again while the schema stays as it is.
bool tabla_tiene_campo(BaseDatos& bd, const QString& tabla, const QString& campo);

// Where each of the fields `campos` gives stands in `tabla` as the connection defines it now
// (its position among the table's fields, -1 for one it lacks; every one -1 when the table does
// not exist). Worked out once per definition and kept on the thread: the table's fields are
// compared by name with those it was worked out from, so another field, a field gone or another
// order works it out anew. `clave` names the list (the same `clave`, the same fields), and
// `campos` is called only to work it out.
const std::vector<int>& posiciones_campos(BaseDatos& bd, const QString& tabla, const QString& clave,
                                          const std::function<QStringList()>& campos);

// A connection's own writes and schema as they stand, to tell later whether it has changed
// anything since (the same marks: it has written no row, altered no table and undone no
// transaction or savepoint). Marks of another connection, or of one closed since, are never the
// same.
class MarcaEscrituras {
public:
    MarcaEscrituras() = default;
    explicit MarcaEscrituras(BaseDatos& bd);
    bool misma(const MarcaEscrituras& o) const;

private:
    std::weak_ptr<const void> c_;
    const void* id_ = nullptr;
    qint64 cambios_ = -1;
    int generacion_ = -1;
    std::uint64_t deshechas_ = 0;
};
// The file's data version as the connection sees it (PRAGMA data_version): moved by every commit
// of another connection, never by its own.
qint64 version_datos_ajena(BaseDatos& bd);
// Whether the connection holds the file for writing now (no other connection can commit until it
// ends its transaction).
bool escribe_en_exclusiva(BaseDatos& bd);

// Whether what a run's document `anterior` (numbered from 1, 0 for none) left still holds for its
// document `ambito`: the one right after it, with the file as it left it (`sigue`).
bool sigue_tras(std::uint64_t anterior, std::uint64_t ambito, bool sigue);

// The rows of a query read whole, typed as a recordset gives them, with the result's column names.
struct FilasLeidas {
    QStringList columnas;
    std::vector<std::vector<QVariant>> filas;
};
FilasLeidas lee_filas(BaseDatos& bd, const QString& sql, const QVariantList& parametros = {});

// A change with RETURNING, run whole: the values of the first row it gives (none when it
// changed no row), as SQLite gives them. Refused (3027) on a file opened read-only.
std::vector<QVariant> ejecuta_devolviendo(BaseDatos& bd, const QString& sql, const QVariantList& parametros);

// The seal of a row from its values as a recordset gives them (sello_fila without a recordset):
// every value but the one at `omitido` (the row's `hash`; -1 for none), then `cola`.
QString sello_valores(const std::vector<QVariant>& valores, int omitido, const QString& cola = {});

// A row's seal kept to be made again once some of its values change, without the row itself: the
// seal's text of each value as sello_valores makes it, and where each one lies in it. The text may
// go on past the last value's piece: that tail (the seal's `cola`, kept with the row) follows the
// values in every seal made from it.
struct TextoSelloFila {
    std::string texto;                   // UTF-8, each value's text followed by U+001F
    std::vector<std::uint32_t> limites;  // value i's piece is [limites[i], limites[i + 1])
};
TextoSelloFila texto_sello_valores(const std::vector<QVariant>& valores, int omitido);
// The row's seal, `cola` after its values: sello_valores of the same row.
QString sello_de_texto(const TextoSelloFila& t, const QString& cola = {});
// The seal of the row with the value at each position of `cambios` replaced (the omitted one
// stays left out): sello_valores of the row so changed.
QString sello_con_cambios(const TextoSelloFila& t, std::vector<std::pair<int, QVariant>> cambios,
                          const QString& cola = {});
// The same as 32 ASCII digits.
void sello_con_cambios(const TextoSelloFila& t, std::vector<std::pair<int, QVariant>> cambios, const QString& cola,
                       char (&hex)[32]);
// The same with each new value's piece of the seal's text made already (detalle::anade_texto_valor
// of it), for many rows changed alike; the positions in ascending order.
void sello_con_piezas(const TextoSelloFila& t, std::initializer_list<std::pair<int, std::string_view>> piezas,
                      const QString& cola, char (&hex)[32]);

// A value bound as it is to a change run many times over: a whole number, or (`texto` given) a
// text of `largo` bytes of UTF-8; what Execute binds for a yes/no, a number and a text.
struct EnlaceDirecto {
    qint64 entero = 0;
    const char* texto = nullptr;
    std::size_t largo = 0;
};
// Runs a change through the connection's prepared statement of `sql`, as Execute runs it (3027 on
// a file opened read-only), with those values bound in order; the rows it changed.
long ejecuta_enlazados(BaseDatos& bd, const QString& sql, std::initializer_list<EnlaceDirecto> valores);

namespace detalle {
// The MD5 of `texto` followed by `cola`, as 32 upper-case hexadecimal digits.
void sello_hex(std::string_view texto, std::string_view cola, char (&hex)[32]);
// The same as a text, `cola` given as it is stored.
QString sello_hex(std::string_view texto, const QString& cola);
// A seal's text written in place: `b` holds room past the text's end `n`, grown (and zeroed)
// only when a piece does not fit, so that a row's pieces are written without a check per byte.
struct TextoEnCurso {
    std::string b;
    std::size_t n = 0;
    // Room for `k` bytes at the end; the text's own bytes stay as they are.
    [[gnu::always_inline]] char* sitio(std::size_t k) {
        if (b.size() - n < k) [[unlikely]]
            crece(k);
        return b.data() + n;
    }
    void crece(std::size_t k);
    std::string_view hecho() const { return {b.data(), n}; }
};
// The columns of a statement's row read for their seal.
struct ColumnasSello {
    sqlite3_stmt* st = nullptr;
    int primera = 0;               // the statement's column of the first one
    std::size_t n = 0;
    const TipoCampo* tipos = nullptr;
    const char* leida = nullptr;   // per column: its value is made
    QVariant* valores = nullptr;
    std::uint32_t* limites = nullptr;  // where each column's piece starts
    std::size_t omitida = 0;       // a column without a piece (past every column when none)
};
// Appends the seal's text of the columns from `desde` on, each as texto_sello_valores writes the
// value lee_valor(st, c, tipo) reads, straight from the column with its separator, and the value
// of each column read; stops at the omitted column or at one whose value is left to lee_valor (a
// type its column does not declare, text that is not valid UTF-8, and the like), its start set and
// nothing appended for it, and gives its place; `n` once every column is done.
std::size_t anade_texto_columnas(TextoEnCurso& texto, const ColumnasSello& f, std::size_t desde);
// Appends the seal's text of a value and its separator, as texto_sello_valores writes it.
void anade_texto_valor(std::string& texto, const QVariant& v);
}  // namespace detalle

// A stored value as an ORDER BY on a column without a collation of its own compares it: Null
// first, then numbers by their value, then texts by their bytes, then blobs by theirs.
struct ValorOrden {
    int rango = 0;  // 0 Null, 1 number, 2 text, 3 blob
    bool entero = false;
    qint64 i = 0;
    double r = 0;
    std::string bytes;
};
// Below zero, zero or above, as SQLite orders the two.
int compara_orden(const ValorOrden& a, const ValorOrden& b);
// Whether the field's column is ordered by its bytes (no collation declared, or BINARY); false
// for a table or field the connection does not know.
bool orden_binario(BaseDatos& bd, const QString& tabla, const QString& campo);

// The rows of one table read forward for their seals: every column as a recordset of `SELECT *`
// types it, with the row identity beside it. `resto` is the SQL after the table's name
// (WHERE ... ORDER BY ...), its values bound. The statement stays open while it lives: nothing
// may be written meanwhile. The seals are made from the columns as stored; values are made only
// for the columns `leidas` names (by their place in the table; every column when empty).
class LecturaSellos {
public:
    LecturaSellos(BaseDatos& bd, const QString& tabla, const QString& resto, const QVariantList& parametros,
                  const std::vector<int>& leidas = {});
    ~LecturaSellos();
    LecturaSellos(const LecturaSellos&) = delete;
    LecturaSellos& operator=(const LecturaSellos&) = delete;

    bool siguiente();
    qint64 rowid() const { return rowid_; }
    // The current row's seal as sello_fila gives it, with `cola` after its values.
    QString sello(const QString& cola = {}) const;
    // The same as 32 ASCII digits, `cola` given as UTF-8.
    void sello(char (&hex)[32], std::string_view cola = {}) const { detalle::sello_hex(texto_.hecho(), cola, hex); }
    // The current row's seal text, to seal it again later with some values changed.
    TextoSelloFila texto_sello() const { return {std::string(texto_.hecho()), limites_}; }
    bool con_hash() const { return hash_ >= 0; }
    // The seal stored in the row; empty when it has none.
    QString guardado() const;
    // Whether the seal stored in the row is `hex` (guardado() == hex, without making texts).
    bool guardado_es(const char (&hex)[32]) const;
    // The current row's values, typed, in the table's order (those not in `leidas` left empty).
    const std::vector<QVariant>& valores() const { return valores_; }
    // The columns (by their place in the table) whose stored values each row keeps as they
    // order, taken before anything else reads them.
    void con_orden(std::vector<int> columnas) {
        ordenadas_ = std::move(columnas);
        orden_.resize(ordenadas_.size());
    }
    // The k-th of those of the current row.
    const ValorOrden& orden(std::size_t k) const { return orden_[k]; }

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
    std::vector<QVariant> valores_;
    detalle::TextoEnCurso texto_;         // the row's seal text, as texto_sello_valores makes it
    std::vector<std::uint32_t> limites_;
    std::vector<char> leida_;             // per column: its value is made
    std::vector<TipoCampo> tipos_;        // per column, as the statement types it
    std::vector<int> ordenadas_;
    std::vector<ValorOrden> orden_;
    qint64 rowid_ = 0;
    int hash_ = -1;
};

// Rows added to one table many times over: the columns are named once and the statement
// prepared once for the object's life, in the caller's transaction. Each value is stored exactly
// as a table recordset stores it through AddNew, setting the field and Update (converted to the
// field's type, its width checked); the columns left out take the table's defaults, as the
// recordset leaves them. 3078 for a table that does not exist, 3265 for a field it lacks, 3027
// on a file opened read-only.
class InsercionFilas {
public:
    InsercionFilas(BaseDatos& bd, const QString& tabla, const QStringList& columnas);
    ~InsercionFilas();
    InsercionFilas(const InsercionFilas&) = delete;
    InsercionFilas& operator=(const InsercionFilas&) = delete;

    // One row, its values in the order of `columnas`; the new row's identity.
    qint64 inserta(const QVariantList& valores);

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};


// Rows added to one table whose stored values are known before they are written: every column of
// the table in its defined order, typed as a recordset of `SELECT *` types it (the values given
// converted as InsercionFilas stores them, the columns left out their defaults, a counter field
// numbered as its trigger numbers it, MAX + 1). A row's seal is then computed from the values
// bound and written with the row, with no read back. The plan (columns, statement, defaults) is
// made at the first row and kept while the connection's definition of the table is the one it
// was made from. The first row of a plan is read back once and compared: a table whose defaults
// do not read back as planned leaves the plan not `fiable`, and the caller seals by reading.
class FilasSelladas {
public:
    // `libres`: the values are bound as a statement binds them (bd.Execute), not converted to the
    // field's type first; the row is then what the columns' affinity makes of them, and a value
    // whose stored form is not certain (a text that may read as a number in a number field)
    // makes that row be read back for its seal.
    FilasSelladas(QString tabla, QStringList columnas, bool libres = false);
    ~FilasSelladas();
    FilasSelladas(FilasSelladas&&) noexcept;
    FilasSelladas& operator=(FilasSelladas&&) noexcept;

    const QStringList& columnas() const { return columnas_; }
    // A new transaction: counters are read again at its first row.
    void empieza() { empieza(0, false); }
    // A new document of a run, in the run's `ambito`-th one (numbered from 1): its counters go on
    // from the plan's last rows when those were written in the one just before and the file is as
    // that one left it (`sigue`: nothing written, undone or committed by anyone since); else they
    // are read again at its first row.
    void empieza(std::uint64_t ambito, bool sigue);
    // The row as it will be stored, from `valores` in the order of `columnas` (converted and
    // checked as InsercionFilas does: 3163 for a text too long, and so on).
    const std::vector<QVariant>& prepara(BaseDatos& bd, const QVariantList& valores);
    // The prepared row's seal, `cola` after its values.
    QString sello(const QString& cola = {}) const;
    // The same as 32 ASCII digits, `cola` given as UTF-8.
    void sello(char (&hex)[32], std::string_view cola) const;
    // Writes the prepared row, `sello` in its `hash` (when the table has one); the row identity.
    qint64 escribe(BaseDatos& bd, const QString& sello = {});
    // Every row written through this plan so far is stored as it was prepared.
    bool fiable() const;
    bool con_hash() const;
    // The last row written was read back for its seal.
    bool releida() const { return leer_; }

private:
    struct Plan;
    QString tabla_;
    QStringList columnas_;
    bool libres_ = false;
    bool leer_ = false;  // the prepared row must be read back for its seal
    std::uint64_t ambito_ = 0;  // the run's document the plan last started
    std::unique_ptr<Plan> p_;
    std::vector<QVariant> fila_;
    // Each value's piece of the seal's text, kept while its value stays from one row to the next.
    mutable std::vector<std::string> piezas_;
    mutable std::vector<char> pieza_hecha_;
    void cambia(std::size_t i) {
        if (i < pieza_hecha_.size()) pieza_hecha_[i] = 0;
    }
    void cambian_todos() { pieza_hecha_.assign(pieza_hecha_.size(), 0); }
};

// `cuerpo(marcas, valores)` for each block of at most `bloque` of `numeros`, in their order:
// `marcas` is the block's "?, ?, ..." for an IN list and `valores` its numbers, to bind.
template <typename F>
void por_bloques(const std::vector<qint32>& numeros, std::size_t bloque, F&& cuerpo) {
    for (std::size_t i = 0; i < numeros.size(); i += bloque) {
        const std::size_t fin = std::min(numeros.size(), i + bloque);
        QStringList marcas;
        QVariantList valores;
        for (std::size_t k = i; k < fin; ++k) {
            marcas << QStringLiteral("?");
            valores << numeros[k];
        }
        cuerpo(marcas.join(QStringLiteral(", ")), valores);
    }
}

}  // namespace tarnex

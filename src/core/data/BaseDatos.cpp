/*
 * Opens, creates and queries a database file over a shared SQLite connection, and reads result
 * rows value by value. A BaseDatos holds a share of its file's connection and hands it to a
 * statement together with its own read-only mark. A query is prepared, bound, stepped, and its
 * values converted by column type, since SQLite's storage class alone does not tell a date or a
 * Yes/No. The row readers keep no row of their own: they read wherever the statement stands, so
 * their answers change with each step. After Close, whatever goes through `conexion()` throws
 * 3420.
 */
#include "core/data/BaseDatos.h"
#include "core/data/FilaConsulta.h"
#include "core/data/ClaseValor.h"

#include "core/data/ConexionSqlite.h"
#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace tarnex {

Servicio<QString(const QString&)> servicio_escritura_retenida("escritura_retenida", "admin");

using detalle::Conexion;
using detalle::Sentencia;

// Only the last part of the path is matched without regard to case; the folder must exist as
// written, or the path comes back unchanged.
QString ruta_base_datos(const QString& fichero) {
    const QString ruta = ruta_programa(fichero);
    const QFileInfo fi(ruta);
    const QDir dir = fi.absoluteDir();
    if (!dir.exists()) return ruta;
    const QString nombre = fi.fileName();
    const QStringList nombres = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // An exact match wins before the loop looks at other cases: where both "Datos.db" and
    // "DATOS.db" exist, asking for "DATOS.db" must not open the first one listed.
    if (nombres.contains(nombre)) return QDir::cleanPath(dir.absoluteFilePath(nombre));
    for (const QString& n : nombres)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(dir.absoluteFilePath(n));
    return ruta;
}

QString cita_identificador(const QString& nombre) {
    return detalle::cita(nombre);
}

// `conexion_` is declared before `ruta_`, so it is filled first and the path can be read from it;
// by then `c` has been moved from and is empty.
BaseDatos::BaseDatos(std::shared_ptr<Conexion> c, bool solo_lectura)
    : conexion_(std::move(c)), ruta_(conexion_->ruta()), solo_lectura_(solo_lectura) {}

BaseDatos::~BaseDatos() = default;

std::shared_ptr<BaseDatos> BaseDatos::abre(
    const QString& fichero, bool solo_lectura,
    const QString& /*conexion: no file password in SQLite*/) {
    const QString ruta = ruta_base_datos(fichero);
    auto c = Conexion::obtiene(ruta, false, solo_lectura);
    // The connection is shared, so one already prepared by an earlier opening is not prepared
    // again. A read-only opening never asks for it.
    if (!solo_lectura && c->preparacion == 0) prepara_conexion(c);
    return std::shared_ptr<BaseDatos>(new BaseDatos(std::move(c), solo_lectura));
}

std::shared_ptr<BaseDatos> BaseDatos::crea(const QString& fichero) {
    const QString ruta = ruta_base_datos(fichero);
    // Checked outside the `try`: the handler below deletes the file, so a file that was already
    // there must be refused before reaching it.
    if (QFileInfo::exists(ruta))
        throw ErrorTarnex(errores::BaseDatosYaExiste,
                          QStringLiteral("La base de datos '%1' ya existe").arg(ruta));
    try {
        auto c = Conexion::obtiene(ruta, true);
        // Writing the header makes the file a database at once, and marks it as this program's.
        c->ejecuta(QStringLiteral("PRAGMA application_id=1414680152"));  // "TRNX"
        c->ejecuta(QStringLiteral("PRAGMA user_version=1"));
        return std::shared_ptr<BaseDatos>(new BaseDatos(std::move(c), false));
    } catch (...) {
        // The local `c` was released while the exception unwound, before this line, so this
        // routine no longer holds the half-made file when it removes it.
        QFile::remove(ruta);
        throw;
    }
}

int BaseDatos::version_datos() const { return conexion()->version_datos(); }

// The one gate for a closed database: it throws instead of handing out an empty pointer, so
// callers use the result without testing it.
const std::shared_ptr<Conexion>& BaseDatos::conexion() const {
    if (!conexion_) throw ErrorTarnex(3420, QStringLiteral("La base de datos está cerrada"));
    return conexion_;
}

// Only this object's share goes. `ruta_` stays, so `Name()` still answers afterwards.
void BaseDatos::Close() {
    conexion_.reset();
}

QString BaseDatos::version_formato() const {
    // Called only for its throw: a closed database has no version to give.
    conexion();
    return QStringLiteral("09.50");
}

// A closed database is reported as closed (3420) even if it was opened read-only, because that
// test comes first.
void BaseDatos::comprueba_escritura() const {
    conexion();
    if (solo_lectura_) throw detalle::error_solo_lectura(ruta_);
}

long BaseDatos::Execute(const QString& sql, const QVariantList& parametros) {
    comprueba_escritura();
    return conexion()->ejecuta(sql, parametros, solo_lectura_);
}

QVariant BaseDatos::valor_consulta(const QString& sql, const QVariantList& parametros) {
    const auto& c = conexion();
    Sentencia s(*c, sql, solo_lectura_);
    s.enlaza_libres(parametros);
    if (!s.paso()) return {};
    const auto& tipos = s.tipos(sql);
    // A result with no column types is read as Desconocido instead of indexing an empty list.
    return s.valor(0, tipos.empty() ? TipoCampo::Desconocido : tipos[0].tipo);
}

void BaseDatos::recorre_consulta(const QString& sql, const QVariantList& parametros,
                                 const std::function<void(std::vector<QVariant>& fila)>& fila) {
    const auto& c = conexion();
    Sentencia s(*c, sql, solo_lectura_);
    s.enlaza_libres(parametros);
    const auto& tipos = s.tipos(sql);
    std::vector<QVariant> valores;
    while (s.paso()) {
        // Sized again for each row because `fila` may have moved the vector itself away, not just
        // its values.
        valores.resize(tipos.size());
        for (std::size_t i = 0; i < tipos.size(); ++i) valores[i] = s.valor(static_cast<int>(i), tipos[i].tipo);
        fila(valores);
    }
}

void recorre_consulta_directa(BaseDatos& bd, const QString& sql, const QVariantList& parametros,
                              const std::function<void(const FilaConsulta& fila)>& fila) {
    const auto& c = bd.conexion();
    Sentencia s(*c, sql, bd.SoloLectura());
    s.enlaza_libres(parametros);
    // One reader serves the whole query: it looks at the statement's current row, so a callback
    // must take what it needs before returning.
    const FilaConsulta f(s.st(), s.tipos(sql));
    while (s.paso()) fila(f);
}

FilaConsulta::FilaConsulta(void* st, const std::vector<detalle::TipoColumna>& tipos)
    : st_(st), tipos_(tipos), columnas_(static_cast<int>(tipos.size())) {}

QVariant FilaConsulta::valor(int columna) const {
    if (columna < 0 || columna >= columnas_) return {};
    return detalle::lee_valor(static_cast<sqlite3_stmt*>(st_), columna, tipos_[static_cast<std::size_t>(columna)].tipo);
}

// A Yes/No column is never null here, even when NULL is stored. A position out of range, such as
// the -1 of an absent column, counts as null.
bool FilaConsulta::nula(int c) const {
    if (c < 0 || c >= columnas_) return true;
    return tipos_[static_cast<std::size_t>(c)].tipo != TipoCampo::SiNo &&
           sqlite3_column_type(static_cast<sqlite3_stmt*>(st_), c) == SQLITE_NULL;
}

QString FilaConsulta::texto(int c) const {
    qint64 entero = 0;
    double doble = 0;
    QString t;
    switch (lee(c, entero, doble, t)) {
        case Nulo:
            return {};
        case Texto:
            return t;
        case Entero:
            return formatea(QVariant(entero));
        case Doble:
            return formatea(QVariant(doble));
        // A date arrives in `entero` as a Julian day number: 2451545 gives 1 January 2000.
        case Fecha:
            return formatea(QVariant(QDate::fromJulianDay(entero)));
        case Otro:
            break;
    }
    return formatea(valor(c));
}

// On false, `datos` and `largo` are left as they were. On true, the bytes belong to SQLite and
// last only until the statement steps on or the value is converted again, so copy them to keep
// them.
bool FilaConsulta::utf8(int c, const char*& datos, int& largo) const {
    if (c < 0 || c >= columnas_) return false;
    auto* st = static_cast<sqlite3_stmt*>(st_);
    const TipoCampo tipo = tipos_[static_cast<std::size_t>(c)].tipo;
    const int clase = sqlite3_column_type(st, c);
    // The cases where lee reads a Texto, and only those.
    const bool texto = tipo == TipoCampo::Texto || tipo == TipoCampo::Memo
                           ? clase != SQLITE_NULL && clase != SQLITE_BLOB
                           : tipo == TipoCampo::Desconocido && clase == SQLITE_TEXT;
    if (!texto) return false;
    // The text is asked for before its length, since this call may convert the value: a number 42
    // held in a Texto column becomes "42", and `sqlite3_column_bytes` then counts 2.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    if (!p) return false;
    datos = p;
    largo = sqlite3_column_bytes(st, c);
    return true;
}

namespace detalle {
FilaConsulta::Clase clase_columna(sqlite3_stmt* st, int c, TipoCampo tipo, qint64& entero, double& doble,
                                  const char*& utf8, int& largo) {
    // The column's value taken once: each sqlite3_column_* call finds it again and checks the
    // connection's state after it, two calls or three a column of every row. The connection is
    // opened without SQLite's mutex (one thread uses it at a time), so the value's own calls are
    // as safe here as the column's.
    return clase_valor(sqlite3_column_value(st, c), tipo, entero, doble, utf8, largo);
}

FilaConsulta::Clase clase_valor(sqlite3_value* valor, TipoCampo tipo, qint64& entero, double& doble, const char*& utf8,
                                int& largo) {
    return clase_valor_en_linea(valor, sqlite3_value_type(valor), tipo, entero, doble, utf8, largo);
}
}  // namespace detalle

// `texto` is assigned only when the answer is Texto; for other classes it keeps what the caller
// had in it.
FilaConsulta::Clase FilaConsulta::lee(int c, qint64& entero, double& doble, QString& texto) const {
    if (c < 0 || c >= columnas_) return Nulo;
    const char* utf8 = nullptr;
    int largo = 0;
    const Clase r = detalle::clase_columna(static_cast<sqlite3_stmt*>(st_), c, tipos_[static_cast<std::size_t>(c)].tipo, entero,
                                doble, utf8, largo);
    if (r == Texto) texto = utf8 ? QString::fromUtf8(utf8, largo) : QString();
    return r;
}

// `valores` must have room for one entry per result column; no size is passed to check it.
void FilaConsulta::lee_fila(ValorLeido* valores) const {
    auto* st = static_cast<sqlite3_stmt*>(st_);
    for (int c = 0; c < columnas_; ++c) {
        ValorLeido& v = valores[c];
        // Cleared first so that an entry reused from row to row does not keep the previous row's
        // text.
        v.utf8 = nullptr;
        v.largo = 0;
        v.clase = detalle::clase_columna(st, c, tipos_[static_cast<std::size_t>(c)].tipo, v.entero, v.doble, v.utf8, v.largo);
    }
}

FilaConsulta::Clase FilaConsulta::lee(int c, ValorLeido& v) const {
    v.utf8 = nullptr;
    v.largo = 0;
    if (c < 0 || c >= columnas_) return v.clase = Nulo;
    return v.clase = detalle::clase_columna(static_cast<sqlite3_stmt*>(st_), c, tipos_[static_cast<std::size_t>(c)].tipo, v.entero,
                                 v.doble, v.utf8, v.largo);
}

// `s` is declared first and so destroyed last: `tipos` and `fila` both lean on the statement and
// must not outlive it.
struct LecturaConsulta::Estado {
    Estado(Conexion& c, const QString& sql, bool solo_lectura) : s(c, sql, solo_lectura) {}
    Sentencia s;
    const std::vector<detalle::TipoColumna>* tipos = nullptr;  // kept with the statement
    // Optional because it can be built only once the statement exists and its column types are
    // known.
    std::optional<FilaConsulta> fila;
    bool terminada = false;  // a step past the end would run the statement again
};

LecturaConsulta::LecturaConsulta(BaseDatos& bd, const QString& sql, const QVariantList& parametros) {
    const auto& c = bd.conexion();
    e_ = std::make_unique<Estado>(*c, sql, bd.SoloLectura());
    e_->s.enlaza_libres(parametros);
    e_->tipos = &e_->s.tipos(sql);
    e_->fila.emplace(FilaConsulta(e_->s.st(), *e_->tipos));
}

const FilaConsulta& LecturaConsulta::fila() const {
    return *e_->fila;
}

// Defined here, where Estado is complete, as `unique_ptr` needs in order to delete it.
LecturaConsulta::~LecturaConsulta() = default;

// With repeated column names the first one wins. The -1 for an absent name can go straight to
// `valor`, which answers null.
int LecturaConsulta::posicion(const QString& columna) const {
    const QStringList& nombres = e_->s.nombres();
    for (qsizetype i = 0; i < nombres.size(); ++i)
        // Every letter folds to one letter of its plane: names of other lengths never match.
        if (nombres[i].size() == columna.size() && nombres[i].compare(columna, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

bool LecturaConsulta::siguiente() {
    if (e_->terminada) return false;
    if (e_->s.paso()) return true;
    e_->terminada = true;
    return false;
}

QVariant LecturaConsulta::valor(int columna) const {
    const auto& tipos = *e_->tipos;
    if (columna < 0 || columna >= static_cast<int>(tipos.size())) return {};
    return e_->s.valor(columna, tipos[static_cast<std::size_t>(columna)].tipo);
}

std::unique_ptr<Recordset> BaseDatos::OpenRecordset(const QString& origen, TipoRecordset tipo,
                                                    const QVariantList& parametros) {
    const auto& c = conexion();
    // A table is opened by name, so `parametros` is ignored; every other type takes `origen` as
    // SQL.
    if (tipo == TipoRecordset::Tabla) return detalle::abre_tabla(c, origen, solo_lectura_);
    return detalle::abre_consulta(c, origen, parametros, solo_lectura_);
}

// SQLite keeps one progress handler per connection, so a call through another BaseDatos sharing it
// replaces this one. The handler holds a bare pointer to this object, which must stay alive until
// an empty `parar` removes it; that has to come before Close, after which this does nothing.
void BaseDatos::interrumpe_si(std::function<bool()> parar) {
    if (!conexion_) return;
    parar_ = std::move(parar);
    if (parar_)
        sqlite3_progress_handler(
            conexion_->h(), 2000, [](void* b) { return static_cast<BaseDatos*>(b)->parar_() ? 1 : 0; }, this);
    else
        sqlite3_progress_handler(conexion_->h(), 0, nullptr, nullptr);
}

}  // namespace tarnex

/*
 * Reads table definitions from SQLite's catalogue, caches them, and builds the SQL text for
 * fields. definicion() is the way in: a deferred definition wins; otherwise comprueba_esquema()
 * drops what has gone stale, and the caches are tried before lee_definicion() reads the catalogue.
 * That check depends on autorizador(), which records the tables a statement changes while SQLite
 * prepares it. The same callback notes which deferred tables a statement touches, and
 * aplica_diferidas() writes the waiting definitions, all of them or a chosen few. Keys for tables
 * are lower case throughout, except in por_nombre_, which keeps the text as it was asked for.
 */
#include "core/data/ConexionSqlite.h"

#include "core/data/ErroresDatos.h"

#include <QRegularExpression>
#include <cstring>

// Table definitions: read from the schema, kept while the schema stays as it was, and the SQL
// that creates fields.

namespace tarnex {

// ---------------------------------------------------------------------------------------------
// DefTabla

int DefTabla::posicion_campo(const QString& nombre, bool exacto) const {
    // Letter case aside, two names that match have the same length (each character folds to
    // one), so only names of that length are compared.
    const qsizetype n = nombre.size();
    const Qt::CaseSensitivity cs = exacto ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (std::size_t i = 0; i < Campos.size(); ++i)
        if (Campos[i].Nombre.size() == n && Campos[i].Nombre.compare(nombre, cs) == 0)
            return static_cast<int>(i);
    return -1;
}

// Null when no field has the name. The pointer reaches into Campos, so adding or removing fields
// can leave it dangling.
const DefCampo* DefTabla::campo(const QString& nombre) const {
    const int p = posicion_campo(nombre);
    return p < 0 ? nullptr : &Campos[static_cast<std::size_t>(p)];
}

DefCampo* DefTabla::campo(const QString& nombre) {
    const int p = posicion_campo(nombre);
    return p < 0 ? nullptr : &Campos[static_cast<std::size_t>(p)];
}

int DefTabla::posicion_indice(const QString& nombre) const {
    for (std::size_t i = 0; i < Indices.size(); ++i)
        if (Indices[i].Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

const DefIndice* DefTabla::indice(const QString& nombre) const {
    const int p = posicion_indice(nombre);
    return p < 0 ? nullptr : &Indices[static_cast<std::size_t>(p)];
}

// lee_definicion() puts the primary key in front of Indices, so its first field is the answer when
// the table has one. Failing that, the first index listed counts, then the first field; a table
// without fields gives a null string.
QString DefTabla::campo_clave() const {
    if (!Indices.empty() && !Indices.front().Campos.isEmpty()) return Indices.front().Campos.front();
    return Campos.empty() ? QString() : Campos.front().Nombre;
}

namespace detalle {

QString cita(const QString& identificador) {
    if (!identificador.contains(QLatin1Char('"'))) {
        // The usual name: one allocation.
        QString s;
        s.reserve(identificador.size() + 2);
        s += QLatin1Char('"');
        s += identificador;
        s += QLatin1Char('"');
        return s;
    }
    // A quote inside a name is written twice: a"b becomes "a""b".
    QString s = identificador;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// SQLite keeps index names in one space for the whole database, so the table goes in front: two
// tables can each have an index Nombre, as Clientes.Nombre and Pagos.Nombre. lee_definicion()
// takes the prefix off again.
QString nombre_indice_sqlite(const QString& tabla, const QString& indice) {
    return tabla + QLatin1Char('.') + indice;
}

// The name carries data: lee_definicion() cuts the field out of it to know which one is a counter,
// and puede_diferir() recognises these triggers by their ending. A change of format has to reach
// all three.
QString nombre_disparador_contador(const QString& tabla, const QString& campo) {
    return tabla + QLatin1Char('.') + campo + QStringLiteral(".autonumero");
}

// The suffix is what lets lee_definicion() leave this index out of the table's definition.
QString nombre_indice_contador(const QString& tabla, const QString& campo) {
    return tabla + QLatin1Char('.') + campo + SufijoIndiceContador;
}


// ---------------------------------------------------------------------------------------------
// SQL of definitions

QString literal_predeterminado(const QVariant& v, TipoCampo tipo) {
    // An empty result means no default at all, and sql_campo() then writes no DEFAULT clause; that
    // differs from the text NULL returned below.
    if (!v.isValid() || v.isNull()) return {};
    QVariant a;
    try {
        a = a_almacen(v, tipo, 0, QString());
    } catch (const ErrorTarnex&) {
        // A default that cannot be converted to the field's type is kept as text and ends up as a
        // quoted literal, so the definition can still be written.
        a = v.toString();
    }
    if (a.isNull()) return QStringLiteral("NULL");
    switch (a.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            return QString::number(a.toLongLong());
        case QMetaType::Double:
            // Seventeen significant digits are enough for any double to read back as the same
            // value; with fewer, some would change slightly.
            return QString::number(a.toDouble(), 'g', 17);
        case QMetaType::QByteArray:
            return QStringLiteral("X'%1'").arg(QString::fromLatin1(a.toByteArray().toHex()));
        default: {
            QString t = a.toString();
            // Quotes within the text are doubled so that they do not end the literal: O'Higgins
            // becomes 'O''Higgins'.
            t.replace(QLatin1Char('\''), QStringLiteral("''"));
            return QLatin1Char('\'') + t + QLatin1Char('\'');
        }
    }
}

// Builds one column of a CREATE TABLE: name, declared type, collation, NOT NULL, DEFAULT, CHECK.
// con_regla decides whether the length of a Texto field is enforced; without it the size shows
// only in what tipo_declarado() makes of it.
QString sql_campo(const DefCampo& c, bool con_regla) {
    QString s = cita(c.Nombre) + QLatin1Char(' ') + tipo_declarado(c.Tipo, c.Tamano);
    if (c.Tipo == TipoCampo::Texto || c.Tipo == TipoCampo::Memo)
        s += QStringLiteral(" COLLATE NOCASE");
    if (c.Requerido) s += QStringLiteral(" NOT NULL");
    QVariant pred = c.ValorPredeterminado;
    // A Yes/No field is never Null for the engine: No unless said otherwise.
    if (c.Tipo == TipoCampo::SiNo && (!pred.isValid() || pred.isNull())) pred = false;
    const QString lit = literal_predeterminado(pred, c.Tipo);
    if (!lit.isEmpty()) s += QStringLiteral(" DEFAULT ") + lit;
    // A size of zero or less is checked as 255. Null still gets through: length(NULL)<=50 is NULL,
    // and SQLite rejects a row only when the CHECK is false.
    if (c.Tipo == TipoCampo::Texto && con_regla)
        s += QStringLiteral(" CHECK(length(%1)<=%2)")
                 .arg(cita(c.Nombre))
                 .arg(c.Tamano > 0 ? c.Tamano : 255);
    return s;
}


// The name has to be spelled as in the catalogue, since this comparison heeds letter case, unlike
// the one in lee_definicion(). A null string means there is no such table.
QString Conexion::sql_tabla(const QString& tabla) {
    SinVaciados sv(*this);
    Sentencia s(*this, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?1"));
    s.enlaza(1, tabla);
    return s.paso() ? s.texto(0) : QString();
}

// Replaces the stored CREATE TABLE text without touching a row, so the new text must describe the
// rows just as they already lie in the file. Call it within a transaction: on failure the
// catalogue is put right by the caller's rollback, not here.
void Conexion::reescribe_tabla(const QString& tabla, const QString& sql) {
    SinVaciados sv(*this);
    const int version = version_esquema();
    ejecuta(QStringLiteral("PRAGMA writable_schema=ON"));
    try {
        // Anything but one changed row means the name was not found exactly as spelled, and the
        // change is abandoned.
        if (ejecuta(QStringLiteral("UPDATE sqlite_master SET sql=?1 WHERE type='table' AND name=?2"),
                    {sql, tabla}) != 1)
            throw ErrorTarnex(errores::ErrorBaseDatos,
                              QStringLiteral("No se encuentra la tabla '%1'").arg(tabla));
        // A direct edit of the catalogue does not move this number by itself. Going from, say, 40
        // to 41 is what tells other connections that the schema they hold is old.
        ejecuta(QStringLiteral("PRAGMA schema_version=%1").arg(version + 1));
    } catch (...) {
        try {
            ejecuta(QStringLiteral("PRAGMA writable_schema=RESET"));
        } catch (const std::exception&) {
            // The error on its way up is the one told; the caller undoes the transaction.
        }
        throw;
    }
    // RESET also makes the connection read the schema again: without it the table would keep the
    // text it was parsed from.
    ejecuta(QStringLiteral("PRAGMA writable_schema=RESET"));
    // autorizador() sees the edit above as an UPDATE of sqlite_master, not as one of the schema
    // actions it records, so the mark is made by hand. The next comprueba_esquema() then forgets
    // every definition.
    esquema_propio_ = true;
    ++generacion_esquema_;
}

int Conexion::version_esquema() {
    Sentencia s(*this, QStringLiteral("PRAGMA schema_version"));
    return s.paso() ? static_cast<int>(s.entero(0)) : 0;
}

void Conexion::olvida_definiciones() {
    definiciones_.clear();
    por_nombre_.clear();
    // -1 stands for "no version known". It keeps comprueba_esquema() from taking either of its
    // early exits, so the number is read again even inside a transaction.
    version_definiciones_ = -1;
}

// Asks SQLite for a counter that moves when the database file changes, with no statement to
// prepare or run. It reflects what this connection last saw: another connection's commit may not
// show until something is read.
int Conexion::version_datos() const {
    int v = 0;
    sqlite3_file_control(h_, "main", SQLITE_FCNTL_DATA_VERSION, &v);
    return v;
}

void Conexion::anota_tocada(const char* tabla) {
    // autorizador() passes on SQLite's arguments as they come, and for some actions they are null.
    if (!tabla) return;
    const QString t = QString::fromUtf8(tabla).toLower();
    if (tablas_vaciado_.count(t)) tocadas_.insert(t);
    if (!diferidas_.empty() && !toca_diferidas_) {
        // The catalogue does not hold the deferred changes yet, and a read of it may concern any
        // table, so the general flag is raised instead of noting one name.
        if (t.startsWith(QLatin1String("sqlite_")) || t.startsWith(QLatin1String("pragma_")))
            toca_diferidas_ = true;
        for (const auto& d : diferidas_)
            if (d.first == t) tocadas_diferidas_.insert(t);
    }
}

namespace {
// One switch for all connections of the process, not a setting of each.
bool diferir_activo = true;
}

void Conexion::fija_diferir(bool si) { diferir_activo = si; }
bool Conexion::diferir() { return diferir_activo; }

// The pointer reaches into diferidas_, so difiere() and aplica_diferidas() can leave it dangling;
// definicion() copies the shared pointer out at once.
const Conexion::Diferida* Conexion::diferida(const QString& tabla) const {
    if (diferidas_.empty()) return nullptr;
    const QString t = tabla.toLower();
    for (const auto& d : diferidas_)
        if (d.first == t) return &d.second;
    return nullptr;
}

// Says whether the table's new definition may wait in memory. It needs an open writing
// transaction, no cached statement in use that mentions the table, and no trigger or view that
// does, its own counter triggers aside. It also has an effect: the idle cached statements that
// mention the table are finalized.
bool Conexion::puede_diferir(const QString& tabla) {
    if (!diferir_activo || nivel_ == 0 || solo_lectura_) return false;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A statement already prepared can run again without passing through autorizador(), and
        // its use of a deferred table would go unnoticed. The match is on any part of the text, so
        // asking for Pago also drops statements on Pagos; that costs only a new preparation.
        if (!it->first.contains(tabla, Qt::CaseInsensitive)) {
            ++it;
            continue;
        }
        if (it->second.en_uso) return false;
        sqlite3_finalize(it->second.st);
        olvida_recientes();
        it = cache_.erase(it);
    }
    SinVaciados sv(*this);
    // This too matches any part of the text, so a view over Pagos keeps Pago from being deferred:
    // the doubt falls on the side of writing at once.
    Sentencia s(*this, QStringLiteral(
                           "SELECT 1 FROM sqlite_master WHERE type IN ('trigger','view') AND "
                           "instr(lower(sql), lower(?1)) > 0 AND NOT (type='trigger' AND "
                           "tbl_name=?1 AND name LIKE '%.autonumero') LIMIT 1"));
    s.enlaza(1, tabla);
    return !s.paso();
}

// d.nueva must not be null. Each table has one entry at most, and a later deferral replaces it
// whole: the earlier vieja is not carried over, so the caller has to supply the right one.
void Conexion::difiere(Diferida d) {
    const QString t = d.nueva->Nombre.toLower();
    for (auto& e : diferidas_)
        if (e.first == t) {
            e.second = std::move(d);
            return;
        }
    diferidas_.emplace_back(t, std::move(d));
}

void Conexion::aplica_diferidas() { aplica_diferidas({}); }

void Conexion::aplica_diferidas(const std::set<QString>& solo) {
    // Writing a definition runs statements of its own, which could lead back here; the flag makes
    // such a nested call do nothing.
    if (diferidas_.empty() || aplicando_diferidas_) return;
    // The tables without rows stand on their own (no trigger or view reaches them): those a
    // statement needs are written, the rest keep waiting.
    std::vector<std::pair<QString, Diferida>> pendientes;
    // An empty set means every deferred table, not none. The names in a set must be lower case,
    // like the keys of diferidas_.
    if (solo.empty()) {
        // The entries leave diferidas_ before any is written, so from here on definicion() no
        // longer answers with them but looks to the catalogue. The clear() matters because a
        // moved-from vector is not guaranteed to be empty.
        pendientes = std::move(diferidas_);
        diferidas_.clear();
    } else {
        for (auto it = diferidas_.begin(); it != diferidas_.end();) {
            if (solo.count(it->first)) {
                pendientes.push_back(std::move(*it));
                it = diferidas_.erase(it);
            } else {
                ++it;
            }
        }
    }
    aplicando_diferidas_ = true;
    try {
        SinVaciados sv(*this);
        for (const auto& [t, d] : pendientes) escribe_diferida(*this, d.vieja.get(), *d.nueva);
    } catch (...) {
        aplicando_diferidas_ = false;
        throw;  // the caller undoes its savepoint, and with it what was deferred there
    }
    aplicando_diferidas_ = false;
}

// SQLite calls this while preparing a statement, once per action in it, with yo as the connection.
// Tables are noted first, then vigilante_ may refuse, and schema changes are recorded last, so a
// refused action leaves no mark in cambiadas_.
int Conexion::autorizador(void* yo, int accion, const char* a1, const char* a2, const char* bd,
                          const char*) {
    if (static_cast<Conexion*>(yo)->vigila_vaciados_) {
        // Reads and writes name their table first; the changes of definitions second.
        switch (accion) {
            case SQLITE_READ:
            case SQLITE_INSERT:
            case SQLITE_UPDATE:
            case SQLITE_DELETE:
            case SQLITE_DROP_TABLE:
            case SQLITE_ANALYZE:
                static_cast<Conexion*>(yo)->anota_tocada(a1);
                break;
            // These name no table. Left to the default branch, any plain SELECT would raise
            // toca_diferidas_ while definitions are waiting.
            case SQLITE_SELECT:
            case SQLITE_FUNCTION:
            case SQLITE_TRANSACTION:
            case SQLITE_SAVEPOINT:
            case SQLITE_RECURSIVE:
                break;
            default:
                // The schema read or changed some other way (a pragma, DDL): deferred
                // definitions are written first.
                static_cast<Conexion*>(yo)->anota_tocada(a2);
                if (!static_cast<Conexion*>(yo)->diferidas_.empty())
                    static_cast<Conexion*>(yo)->toca_diferidas_ = true;
                break;
        }
    }
    if (const Vigilante* v = static_cast<Conexion*>(yo)->vigilante_) {
        const int r = (*v)(accion, a1, a2, bd);
        if (r != SQLITE_OK) return r;
    }
    switch (accion) {
        case SQLITE_CREATE_INDEX:
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_CREATE_VIEW:
        case SQLITE_DROP_INDEX:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_INDEX:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_TEMP_TRIGGER:
        case SQLITE_DROP_TEMP_VIEW:
        case SQLITE_DROP_TRIGGER:
        case SQLITE_DROP_VIEW:
        case SQLITE_ALTER_TABLE:
        case SQLITE_CREATE_VTABLE:
        case SQLITE_DROP_VTABLE: {
            // Seen when the statement is prepared, and again whenever SQLite prepares it anew.
            Conexion* c = static_cast<Conexion*>(yo);
            const char* tabla = nullptr;
            bool nombres = false;
            // Only changes in main are followed table by table. Those in temp or an attached
            // database leave tabla null, as views and virtual tables do, and so cause everything
            // to be forgotten.
            if (!bd || std::strcmp(bd, "main") == 0) {
                switch (accion) {
                    case SQLITE_CREATE_TABLE:
                    case SQLITE_DROP_TABLE:
                        tabla = a1;
                        nombres = true;
                        break;
                    // ALTER TABLE passes the database first and the table second; for indexes and
                    // triggers the second argument is also the table, after their own name. It
                    // counts as a change of names because it may be a rename.
                    case SQLITE_ALTER_TABLE:
                        tabla = a2;
                        nombres = true;
                        break;
                    case SQLITE_CREATE_INDEX:
                    case SQLITE_DROP_INDEX:
                    case SQLITE_CREATE_TRIGGER:
                    case SQLITE_DROP_TRIGGER:
                        tabla = a2;
                        break;
                    default:
                        break;
                }
            }
            // CREATE INDEX on Clientes adds just "clientes", and the other cached definitions
            // survive.
            if (tabla) {
                c->cambiadas_.insert(QString::fromUtf8(tabla).toLower());
                c->cambian_nombres_ = c->cambian_nombres_ || nombres;
            } else {
                c->esquema_propio_ = true;
            }
            ++c->generacion_esquema_;
            break;
        }
        default:
            break;
    }
    return SQLITE_OK;
}

void Conexion::comprueba_esquema(bool al_dia) {
    if (esquema_propio_) {
        esquema_propio_ = false;
        cambiadas_.clear();
        cambian_nombres_ = false;
        olvida_definiciones();
    } else if (!cambiadas_.empty()) {
        // Keyed by the text as asked, it may hold one table under several spellings, so it is
        // emptied whole; it fills again from definiciones_.
        por_nombre_.clear();
        for (const QString& t : cambiadas_) definiciones_.erase(t);
        // Null entries record tables that were absent. Renaming Pagos to Cobros marks only
        // "pagos", yet a null kept for "cobros" would now be wrong, so all the nulls go.
        if (cambian_nombres_)
            std::erase_if(definiciones_, [](const auto& e) { return !e.second; });
        cambiadas_.clear();
        cambian_nombres_ = false;
    }
    // A writing transaction holds the file: no one else changes the schema meanwhile.
    if (nivel_ > 0 && !solo_lectura_ && version_definiciones_ >= 0) return;
    if (!al_dia && version_definiciones_ >= 0 && version_datos() == version_datos_) return;
    // The order counts: this read can move the data counter. Noted beforehand, the counter would
    // already be old and the next call would repeat the work.
    const int v = version_esquema();
    version_datos_ = version_datos();  // as the read above left it
    // This connection's own schema changes move the number too. Inside a writing transaction the
    // return above spares the untouched definitions; the first full check afterwards clears them
    // all once.
    if (v != version_definiciones_) {
        definiciones_.clear();
        por_nombre_.clear();
        version_definiciones_ = v;
    }
}

// Returns null if there is no such table. The shared pointer keeps the definition alive for its
// holder after the caches drop it, though it may then be out of date.
std::shared_ptr<const DefTabla> Conexion::definicion(const QString& tabla, bool al_dia) {
    // The catalogue still has the old definition of a deferred table, so this has to come before
    // any cache or read.
    if (const Diferida* d = diferida(tabla)) return d->nueva;
    SinVaciados sv(*this);  // the catalogue only: no row is read
    comprueba_esquema(al_dia);
    // Asked for by the same text as before: no lower-case copy to make.
    if (auto it = por_nombre_.find(tabla); it != por_nombre_.end()) return it->second;
    const QString clave = tabla.toLower();
    std::shared_ptr<const DefTabla> d;
    if (auto it = definiciones_.find(clave); it != definiciones_.end()) {
        d = it->second;
    } else {
        d = lee_definicion(tabla);
        definiciones_[clave] = d;  // an absent table too, until a table is made or renamed
    }
    // Asking for Clientes and then CLIENTES leaves two entries here but a single one, "clientes",
    // in definiciones_.
    por_nombre_.emplace(tabla, d);
    return d;
}

namespace {

// Undoes the quoting forms SQLite accepts for names: "a""b" gives a"b and [a b] gives a b.
// Brackets have no doubled form, and text without quotes is only trimmed.
QString quita_comillas(QString s) {
    s = s.trimmed();
    if (s.size() >= 2) {
        const QChar a = s.front(), z = s.back();
        if ((a == '"' && z == '"') || (a == '`' && z == '`')) {
            const QString doble = QString(a) + a;
            return s.mid(1, s.size() - 2).replace(doble, QString(a));
        }
        if (a == '[' && z == ']') return s.mid(1, s.size() - 2);
        if (a == '\'' && z == '\'')
            return s.mid(1, s.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    return s;
}

QVariant predeterminado_de_sql(const QString& sql, TipoCampo tipo) {
    QString t = sql.trimmed();
    while (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
        t = t.mid(1, t.size() - 2).trimmed();
    // DEFAULT NULL and no default at all come out the same, as an invalid value.
    if (t.isEmpty() || t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return {};
    QVariant v;
    // Quoted text stays text: '5' gives the string 5, while a bare 5 gives an integer and 2.5 a
    // double. Whatever is no number, such as CURRENT_TIMESTAMP, is kept as its own text.
    if (t.startsWith(QLatin1Char('\''))) {
        v = quita_comillas(t);
    } else if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
        v = true;
    } else if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
        v = false;
    } else {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (ok) {
            v = n;
        } else {
            const double d = t.toDouble(&ok);
            v = ok ? QVariant(d) : QVariant(t);
        }
    }
    // For a Yes/No field 0 and empty text mean No, and any other value, such as 1 or -1, means
    // Yes.
    if (tipo == TipoCampo::SiNo && v.typeId() != QMetaType::Bool)
        v = v.toString().trimmed() != QLatin1String("0") && !v.toString().isEmpty();
    return v;
}

}  // namespace

// Reads the fields first, because campo() needs them to mark counters later, then the primary key,
// so that it heads Indices, then the other indexes and the counter triggers. Null when the table
// does not exist.
std::shared_ptr<DefTabla> Conexion::lee_definicion(const QString& tabla) {
    auto d = std::make_shared<DefTabla>();
    QString sql_tabla;
    {
        // Letter case is ignored, but an exact spelling sorts first. The catalogue's spelling goes
        // into d->Nombre, and the queries below depend on it, as they compare tbl_name with case.
        Sentencia s(*this,
                    QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' "
                                   "AND name=?1 COLLATE NOCASE ORDER BY name=?1 DESC LIMIT 1"));
        s.enlaza(1, tabla);
        if (!s.paso()) return nullptr;
        d->Nombre = s.texto(0);
        sql_tabla = s.texto(1);
    }
    QStringList clave;  // primary key fields, in key order
    std::map<int, QString> orden_clave;
    {
        // hidden=0 leaves out generated columns. pk is 0 outside the key and otherwise the place
        // in it, from 1: with A at 2 and B at 1, the ordered map yields the key B, A.
        Sentencia s(*this, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM "
                                          "pragma_table_xinfo(?1, 'main') WHERE hidden=0 ORDER BY cid"));
        s.enlaza(1, d->Nombre);
        while (s.paso()) {
            DefCampo c;
            c.Nombre = s.texto(0);
            int tamano = 0;
            c.Tipo = tipo_de_declarado(s.texto(1), &tamano);
            c.Tamano = tamano;
            c.Requerido = s.entero(2) != 0;
            if (!s.nula(3)) c.ValorPredeterminado = predeterminado_de_sql(s.texto(3), c.Tipo);
            if (s.entero(4) > 0) orden_clave[static_cast<int>(s.entero(4))] = c.Nombre;
            d->Campos.push_back(std::move(c));
        }
    }
    for (const auto& [n, campo] : orden_clave) clave << campo;
    if (!clave.isEmpty()) {
        static const QRegularExpression re(
            QStringLiteral("CONSTRAINT\\s+(\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|`[^`]+`|'[^']+'|\\w+)"
                           "\\s+PRIMARY\\s+KEY"),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(sql_tabla);
        DefIndice primario(
            m.hasMatch() ? quita_comillas(m.captured(1)) : QStringLiteral("PrimaryKey"), clave,
            true, true);
        d->Indices.push_back(primario);
        // SQLite allows AUTOINCREMENT only on a key of a single integer column, so longer keys
        // need no search.
        if (clave.size() == 1) {
            DefCampo* c = d->campo(clave.front());
            static const QRegularExpression autoinc(QStringLiteral("\\bAUTOINCREMENT\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
            if (c && c->Tipo == TipoCampo::Largo && autoinc.match(sql_tabla).hasMatch())
                c->AutoIncremento = true;
        }
    }
    {
        // The join with sqlite_master is there for its rowid, which gives the indexes a stable
        // order, and the primary key's index is skipped because it was added above.
        Sentencia s(
            *this,
            QStringLiteral("SELECT m.name, l.\"unique\", l.origin, l.partial FROM sqlite_master m "
                           "JOIN pragma_index_list(?1, 'main') l ON l.name = m.name "
                           "WHERE m.type='index' AND m.tbl_name=?1 ORDER BY m.rowid"));
        s.enlaza(1, d->Nombre);
        std::vector<std::pair<QString, DefIndice>> otros;
        while (s.paso()) {
            if (s.texto(2) == QLatin1String("pk")) continue;
            DefIndice i;
            const QString nombre = s.texto(0);
            // A counter's own index belongs to the counter, not to the table's definition.
            if (nombre.endsWith(SufijoIndiceContador)) continue;
            // Nor does an index's start index (an expression, which a definition cannot hold).
            if (nombre.endsWith(SufijoIndiceInicio)) continue;
            const QString prefijo = d->Nombre + QLatin1Char('.');
            i.Nombre = nombre.startsWith(prefijo, Qt::CaseInsensitive) ? nombre.mid(prefijo.size())
                                                                       : nombre;
            i.Unico = s.entero(1) != 0;
            // Any partial index is taken as one that leaves Nulls out; its WHERE text is not
            // looked at.
            i.IgnorarNulos = s.entero(3) != 0;
            otros.emplace_back(nombre, i);
        }
        for (auto& [nombre, i] : otros) {
            Sentencia c(*this,
                        QStringLiteral("SELECT name FROM pragma_index_info(?1, 'main') ORDER BY seqno"));
            c.enlaza(1, nombre);
            while (c.paso()) i.Campos << c.texto(0);
            d->Indices.push_back(i);
        }
    }
    {
        Sentencia s(
            *this,
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='trigger' AND tbl_name=?1"));
        s.enlaza(1, d->Nombre);
        const QString sufijo = QStringLiteral(".autonumero");
        while (s.paso()) {
            const QString n = s.texto(0);
            const QString prefijo = d->Nombre + QLatin1Char('.');
            // The field is what lies between prefix and suffix: Clientes.Id.autonumero has 22
            // characters, less 9 and 11 leaves the 2 of Id. A trigger naming a field the table
            // lacks is passed over.
            if (n.startsWith(prefijo) && n.endsWith(sufijo)) {
                if (DefCampo* c =
                        d->campo(n.mid(prefijo.size(), n.size() - prefijo.size() - sufijo.size())))
                    c->AutoIncremento = true;
            }
        }
    }
    return d;
}

}  // namespace detalle
}  // namespace tarnex

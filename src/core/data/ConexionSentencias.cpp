#include "core/data/ConexionSqlite.h"

#include "core/data/AnalisisSql.h"
#include "core/data/ErroresDatos.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <string>
#include <unordered_map>

// Prepared statements: the connection's cache, running them, and SQLite's failures as the
// program's errors.

namespace tarnex::detalle {

// ---------------------------------------------------------------------------------------------
// Errors

namespace {

QString entre_comillas(const QString& mensaje) {
    // "CHECK constraint failed: length("Articulo")<=25" -> Articulo; "...failed: t.col" -> col
    static const QRegularExpression comillas(QStringLiteral("\"((?:[^\"]|\"\")+)\""));
    auto m = comillas.match(mensaje);
    if (m.hasMatch()) return m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    const int dos = mensaje.lastIndexOf(QLatin1Char(':'));
    QString resto = mensaje.mid(dos + 1).trimmed();
    const int punto = resto.indexOf(QLatin1Char('.'));
    return punto >= 0 ? resto.mid(punto + 1) : resto;
}

}  // namespace

ErrorTarnex error_solo_lectura(const QString& fichero) {
    return ErrorTarnex(errores::SoloLectura,
                       QStringLiteral("No se puede actualizar: la base de datos '%1' se abrió "
                                      "de sólo lectura")
                           .arg(QFileInfo(fichero).fileName()));
}

ErrorTarnex error_sqlite(int codigo, const QString& mensaje, const QString& fichero) {
    const QString nombre = QFileInfo(fichero).fileName();
    // Errors raised by the layer's own SQL function carry their number: "tarnex#3421#text".
    if (mensaje.startsWith(QLatin1String("tarnex#"))) {
        const QStringList p = mensaje.split(QLatin1Char('#'));
        if (p.size() >= 3) return ErrorTarnex(p[1].toLong(), p.mid(2).join(QLatin1Char('#')));
    }
    switch (codigo) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return ErrorTarnex(errores::ClaveDuplicada,
                               QStringLiteral("No se han guardado los cambios porque repetirían un "
                                              "valor en la clave o en un índice que no admite "
                                              "duplicados"));
        case SQLITE_CONSTRAINT_NOTNULL:
            return ErrorTarnex(
                errores::ValorNuloNoPermitido,
                QStringLiteral("El campo '%1' no puede quedar vacío").arg(entre_comillas(mensaje)));
        case SQLITE_CONSTRAINT_CHECK:
            if (mensaje.contains(QLatin1String("length(")))
                return ErrorTarnex(
                    errores::CampoDemasiadoPequeno,
                    QStringLiteral("El campo '%1' es demasiado pequeño para el texto "
                                   "que se intentó guardar")
                        .arg(entre_comillas(mensaje)));
            break;
        case SQLITE_READONLY_ROLLBACK:
            return ErrorTarnex(errores::SoloLectura,
                               QStringLiteral("No se puede abrir '%1': hay que deshacer una "
                                              "escritura que quedó a medias y el archivo no se "
                                              "puede modificar")
                                   .arg(nombre));
        default:
            break;
    }
    switch (codigo & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ErrorTarnex(
                errores::FicheroBloqueado,
                QStringLiteral("No se puede bloquear el archivo '%1': está en uso por "
                               "otro programa")
                    .arg(nombre));
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return ErrorTarnex(errores::BaseDatosNoValida,
                               QStringLiteral("Formato de base de datos no reconocido o archivo "
                                              "dañado '%1'")
                                   .arg(nombre));
        case SQLITE_CANTOPEN:
            return ErrorTarnex(errores::RutaNoValida,
                               QStringLiteral("'%1' no es una ruta válida").arg(fichero));
        case SQLITE_READONLY:
            return ErrorTarnex(errores::SoloLectura,
                               QStringLiteral("No se puede actualizar: la base de datos '%1' es de "
                                              "sólo lectura")
                                   .arg(nombre));
        case SQLITE_FULL:
            return ErrorTarnex(errores::DiscoLleno,
                               QStringLiteral("No hay espacio suficiente en el disco"));
        case SQLITE_IOERR:
            return ErrorTarnex(
                errores::ErrorDisco,
                QStringLiteral("Error de disco o de red con el archivo '%1'").arg(nombre));
        case SQLITE_CONSTRAINT:
            return ErrorTarnex(
                errores::ErrorBaseDatos,
                QStringLiteral("Los datos no cumplen una regla de la tabla (%1)").arg(mensaje));
        default:
            break;
    }
    if (mensaje.startsWith(QLatin1String("no such table")))
        return ErrorTarnex(errores::TablaNoEncontrada,
                           QStringLiteral("No se encuentra la tabla o consulta '%1'")
                               .arg(mensaje.section(QLatin1Char(':'), 1).trimmed()));
    if (mensaje.startsWith(QLatin1String("no such column")))
        return ErrorTarnex(errores::ElementoNoEncontrado,
                           QStringLiteral("No se encuentra el campo '%1'")
                               .arg(mensaje.section(QLatin1Char(':'), 1).trimmed()));
    if (mensaje.contains(QLatin1String("already exists")) ||
        mensaje.startsWith(QLatin1String("duplicate column name")))
        return ErrorTarnex(errores::YaExiste, QStringLiteral("Ya existe: %1").arg(mensaje));
    if (mensaje.contains(QLatin1String("syntax error")) ||
        mensaje.startsWith(QLatin1String("near ")) ||
        mensaje.startsWith(QLatin1String("incomplete input")))
        return ErrorTarnex(
            errores::SqlNoValida,
            QStringLiteral("Error de sintaxis en la instrucción SQL (%1)").arg(mensaje));
    return ErrorTarnex(errores::ErrorBaseDatos,
                       QStringLiteral("Error de la base de datos (%1)").arg(mensaje));
}


// ---------------------------------------------------------------------------------------------
// Statements

Sentencia::Sentencia(Conexion& c, const QString& sql, bool solo_lectura) : c_(c) {
    entrada_ = c.prepara(sql, st_);
    if (entrada_) st_ = entrada_->st;
    // Decided by SQLite from the statement itself: a DELETE with RETURNING is a write too.
    if (solo_lectura && !lectura()) {
        c.devuelve(entrada_, entrada_ ? nullptr : st_);
        st_ = nullptr;
        throw error_solo_lectura(c.ruta());
    }
}

Sentencia::~Sentencia() {
    if (st_) c_.devuelve(entrada_, entrada_ ? nullptr : st_);
}

ColumnasSentencia& Sentencia::columnas_memoria() {
    ColumnasSentencia& m = entrada_ ? entrada_->columnas : propia_;
    const int repreparada = sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (m.repreparada != repreparada || m.generacion != c_.generacion_esquema()) {
        // Prepared again since (its columns may be others), or the schema changed here.
        m.con_tipos = false;
        m.con_nombres = false;
        m.sql_tipos.clear();
        m.repreparada = repreparada;
        m.generacion = c_.generacion_esquema();
    }
    return m;
}

const std::vector<TipoColumna>& Sentencia::tipos(const QString& sql) {
    ColumnasSentencia& m = columnas_memoria();
    if (!m.con_tipos || m.sql_tipos != sql) {
        m.tipos = tipos_columnas(c_, st_, sql);
        m.sql_tipos = sql;
        m.con_tipos = true;
        // Typing an aggregate prepares statements of its own: whatever they changed is seen
        // at the next call.
        m.repreparada = sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_REPREPARE, 0);
        m.generacion = c_.generacion_esquema();
    }
    return m.tipos;
}

const QStringList& Sentencia::nombres() {
    ColumnasSentencia& m = columnas_memoria();
    if (!m.con_nombres) {
        m.nombres.clear();
        const int n = sqlite3_column_count(st_);
        m.nombres.reserve(n);
        for (int i = 0; i < n; ++i) m.nombres << QString::fromUtf8(sqlite3_column_name(st_, i));
        m.con_nombres = true;
    }
    return m.nombres;
}

void Sentencia::enlaza_libres(const QVariantList& valores) {
    const int n =
        std::min<int>(static_cast<int>(valores.size()), sqlite3_bind_parameter_count(st_));
    for (int i = 0; i < n; ++i) enlaza_valor(st_, i + 1, a_almacen_libre(valores[i]));
}

bool Sentencia::paso() {
    const int rc = sqlite3_step(st_);
    c_.deja_turno();
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const QString mensaje = QString::fromUtf8(sqlite3_errmsg(c_.h()));
    sqlite3_reset(st_);
    c_.lanza_retencion(rc);
    throw error_sqlite(rc, mensaje, c_.ruta());
}

QString Sentencia::texto(int c) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st_, c)) : QString();
}


SentenciaEnCache* Conexion::prepara(const QString& sql, sqlite3_stmt*& privada) {
    if (!h_) throw ErrorTarnex(3420, QStringLiteral("La base de datos está cerrada"));
    comprueba_transaccion();
    privada = nullptr;
    // A statement taken from the cache was prepared after the last field was added (every
    // ALTER moves the schema's generation): one that touched a pending table made its pass then.
    // Two places for each address: texts that meet in one place do not push each other out.
    auto* par = &recientes_[2 * (lugar_reciente(sql.constData()) % (RecientesN / 2))];
    const auto es = [&sql](const std::pair<const QString*, EnCache*>& r) {
        return r.first && r.first->constData() == sql.constData() && r.first->size() == sql.size();
    };
    EnCache* e = nullptr;
    if (es(par[0])) {
        e = par[0].second;
    } else if (es(par[1])) {
        e = par[1].second;
        std::swap(par[0], par[1]);
    } else {
        const auto it = cache_.find(sql);
        if (it != cache_.end()) {
            e = &it->second;
            recuerda_reciente(&it->first, e);
        }
    }
    if (e && !e->en_uso && e->generacion != generacion_esquema_) {
        // Prepared before this connection changed the schema: prepare it anew.
        sqlite3_finalize(e->st);
        cache_.erase(sql);
        olvida_recientes();
        e = nullptr;
    }
    if (e && !e->en_uso) {
        e->en_uso = true;
        return e;
    }
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    int rc = SQLITE_OK;
    for (;;) {
        const bool diferidas = !diferidas_.empty() && !aplicando_diferidas_;
        const bool vigila = sin_vaciados_ == 0 && (diferidas || vaciados_pendientes());
        if (vigila) {
            tablas_vaciado_.clear();
            for (const Vaciado& v : vaciados_)
                if (!v.hecho) tablas_vaciado_.insert(v.tabla.toLower());
            tocadas_.clear();
            toca_diferidas_ = false;
            tocadas_diferidas_.clear();
            vigila_vaciados_ = true;
        }
        rc = sqlite3_prepare_v2(h_, u.constData(), static_cast<int>(u.size()), &st, nullptr);
        vigila_vaciados_ = false;
        if (!vigila || !diferidas ||
            (rc == SQLITE_OK && !toca_diferidas_ && tocadas_diferidas_.empty()))
            break;
        // It reaches a definition still in memory (or names a table not yet made, or reads or
        // changes the schema): those definitions are written, and the statement prepared again
        // against them.
        sqlite3_finalize(st);
        st = nullptr;
        if (rc != SQLITE_OK || toca_diferidas_) {
            aplica_diferidas();
        } else {
            const std::set<QString> tocadas = std::move(tocadas_diferidas_);
            tocadas_diferidas_.clear();
            aplica_diferidas(tocadas);
        }
    }
    if (rc != SQLITE_OK) {
        const QString mensaje = QString::fromUtf8(sqlite3_errmsg(h_));
        sqlite3_finalize(st);
        throw error_sqlite(rc, mensaje, ruta_);
    }
    if (!tocadas_.empty()) {
        // The statement reads or changes a table whose stored rows still owe their pass: made
        // now, before it runs (an UPDATE leaves the statement just prepared valid).
        const std::set<QString> tocadas = std::move(tocadas_);
        tocadas_.clear();
        try {
            aplica_vaciados(tocadas);
        } catch (...) {
            sqlite3_finalize(st);
            throw;
        }
    }
    if (!st)  // empty text
        throw ErrorTarnex(errores::SqlNoValida, QStringLiteral("La instrucción SQL está vacía"));
    if (!e) {
        if (cache_.size() >= 256) {  // keep the cache small: drop what is idle
            for (auto i = cache_.begin(); i != cache_.end();) {
                if (!i->second.en_uso) {
                    sqlite3_finalize(i->second.st);
                    i = cache_.erase(i);
                } else {
                    ++i;
                }
            }
            olvida_recientes();
        }
        const auto [it, nueva] = cache_.try_emplace(sql);
        EnCache& n = it->second;
        if (!nueva) {
            // Writing the deferred definitions above ran the same text and cached it: that one
            // goes (or, when still in use, this one stays the caller's own), else its handle
            // would never be let go and the file never closed.
            if (n.en_uso) {
                privada = st;
                return nullptr;
            }
            sqlite3_finalize(n.st);
            n.columnas = {};
        }
        n.st = st;
        // The schema as it stands once this statement was prepared (a statement that changes it
        // counts its own change at preparation).
        n.generacion = generacion_esquema_;
        n.en_uso = true;
        recuerda_reciente(&it->first, &n);
        return &n;
    }
    privada = st;  // the cached one is busy (a nested use): this one is the caller's own
    return nullptr;
}

void Conexion::devuelve(SentenciaEnCache* entrada, sqlite3_stmt* privada) {
    if (entrada) {
        sqlite3_reset(entrada->st);
        sqlite3_clear_bindings(entrada->st);
        entrada->en_uso = false;
    } else if (privada) {
        sqlite3_finalize(privada);
    }
}

long Conexion::ejecuta(const QString& sql, const QVariantList& parametros, bool solo_lectura) {
    Sentencia s(*this, sql, solo_lectura);
    s.enlaza_libres(parametros);
    return ejecuta(s);
}

long Conexion::ejecuta(Sentencia& s) {
    const sqlite3_int64 antes = sqlite3_total_changes64(h_);
    s.ejecuta();
    // sqlite3_changes keeps the count of the last row change, also after a CREATE or a query.
    if (s.lectura() || sqlite3_total_changes64(h_) == antes) return 0;
    return static_cast<long>(sqlite3_changes64(h_));
}

void Conexion::ejecuta_guion(const QByteArray& guion, const QVariantMap& parametros) {
    if (!h_) throw ErrorTarnex(3420, QStringLiteral("La base de datos está cerrada"));
    comprueba_transaccion();
    // What waits in memory is written first: the script's statements are not watched.
    aplica_diferidas();
    aplica_vaciados();
    const char* p = guion.constData();
    const char* const fin = p + guion.size();
    const auto falla = [this](sqlite3_stmt* st, int rc) {
        const QString mensaje = QString::fromUtf8(sqlite3_errmsg(h_));
        sqlite3_finalize(st);
        ++generacion_esquema_;
        olvida_definiciones();
        lanza_retencion(rc);
        throw error_sqlite(rc, mensaje, ruta_);
    };
    while (p < fin) {
        sqlite3_stmt* st = nullptr;
        const char* resto = nullptr;
        int rc = sqlite3_prepare_v2(h_, p, static_cast<int>(fin - p), &st, &resto);
        if (rc != SQLITE_OK) falla(st, rc);
        p = resto;
        if (!st) continue;  // blanks or a comment
        for (int i = 1, n = sqlite3_bind_parameter_count(st); i <= n; ++i) {
            const char* nombre = sqlite3_bind_parameter_name(st, i);
            if (!nombre) continue;
            const auto v = parametros.constFind(QString::fromUtf8(nombre + 1));
            if (v != parametros.constEnd()) enlaza_valor(st, i, a_almacen_libre(*v));
        }
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        deja_turno();
        if (rc != SQLITE_DONE) falla(st, rc);
        sqlite3_finalize(st);
    }
    // The script may have made or changed any table.
    ++generacion_esquema_;
    olvida_definiciones();
}

std::vector<TipoColumna> tipos_columnas(Conexion& c, sqlite3_stmt* st, const QString& sql) {
    const int n = sqlite3_column_count(st);
    std::vector<TipoColumna> r(static_cast<std::size_t>(n));
    bool sin_tipo = false;
    for (int i = 0; i < n; ++i) {
        const char* decl = sqlite3_column_decltype(st, i);
        if (!decl) {
            sin_tipo = true;
            continue;
        }
        // The same few declared types come back in every statement: each text is read once.
        thread_local std::unordered_map<std::string, std::pair<TipoCampo, int>> leidos;
        auto it = leidos.find(decl);
        if (it == leidos.end()) {
            int tamano = 0;
            const TipoCampo t = tipo_de_declarado(QString::fromUtf8(decl), &tamano);
            it = leidos.emplace(decl, std::make_pair(t, tamano)).first;
        }
        r[i].tipo = it->second.first;
        r[i].tamano = it->second.second;
    }
    if (!sin_tipo) return r;
    // An expression has no declared type: for an aggregate of one column, the type of that
    // column in the same FROM clause, as SQLite itself resolves it.
    QString desde;
    for (const analisis_sql::Agregado& a : analisis_sql::agregados(sql, desde)) {
        if (a.columna >= n || r[a.columna].tipo != TipoCampo::Desconocido) continue;
        try {
            Sentencia prueba(c, QStringLiteral("SELECT ") + a.argumento + QLatin1Char(' ') + desde);
            const char* decl = sqlite3_column_decltype(prueba.st(), 0);
            if (decl && tipo_de_declarado(QString::fromUtf8(decl)) == TipoCampo::Moneda)
                r[a.columna].tipo = TipoCampo::Moneda;
        } catch (const ErrorTarnex&) {
            // Not a column this clause resolves: the value stays as SQLite gives it.
        }
    }
    return r;
}

}  // namespace tarnex::detalle

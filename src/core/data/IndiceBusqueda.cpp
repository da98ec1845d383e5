#include "core/data/IndiceBusqueda.h"

#include "core/base/Avance.h"

#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"
#include "core/data/ErroresDatos.h"

#include <QSet>
#include <array>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <tuple>
#include <vector>

namespace tarnex {

using detalle::cita;
using detalle::Conexion;
using detalle::Sentencia;

namespace {

QString disparador(const QString& tabla, const char* que) {
    return nombre_indice_busqueda(tabla) + QLatin1Char('.') + QLatin1String(que);
}

// A text value inside an FTS5 argument list.
QString literal(const QString& texto) {
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString pendientes(const QString& tabla) { return nombre_indice_busqueda(tabla) + QStringLiteral("_pendientes"); }

// Looked up in the schema SQLite holds in memory, as its statements see it (read again whenever
// the file's schema changed): a search asks at every keystroke, and a walk of the whole schema's
// rows cost as much as the page it narrows. A look-up that fails asks the file itself.
bool existe_indice(Conexion& c, const QString& tabla) {
    const QByteArray nombre = nombre_indice_busqueda(tabla).toUtf8();
    if (sqlite3_table_column_metadata(c.h(), "main", nombre.constData(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr) == SQLITE_OK)
        return true;
    Sentencia s(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1"));
    s.enlaza(1, nombre_indice_busqueda(tabla));
    return s.paso();
}

// What a search asks of a table at every keystroke, kept for the connection while the file holds
// still as the connection sees it. The search index's columns hold while the table's definition
// (which follows another program's change of the schema as the definitions do) and this
// connection's own schema changes stay as they were; that no row was noted and the table's
// highest row identity hold, besides, while the file's data version does, outside a transaction
// of this connection's.
struct MemoriaTabla {
    std::weak_ptr<Conexion> conexion;
    QString tabla;
    std::shared_ptr<const DefTabla> definicion;
    int generacion = 0;
    std::optional<QStringList> columnas;
    int datos = 0;  // the data version `sin_notas`, `filas` and `claves` were seen at
    bool sin_notas = false;
    std::optional<qint64> filas;
    // Keys at places of a key's order: the key's column, the place, the key.
    std::vector<std::tuple<QString, qint64, QVariant>> claves;
};

// The table's entry, emptied when what it was kept under moved; null for a table the connection
// has no definition of. A few tables a thread: the searches of one dialog ask for one.
MemoriaTabla* memoria_tabla(BaseDatos& bd, const QString& tabla) {
    thread_local std::array<MemoriaTabla, 8> memorias;
    thread_local std::size_t siguiente = 0;
    const std::shared_ptr<Conexion>& c = bd.conexion();
    std::shared_ptr<const DefTabla> def = c->definicion(tabla, false);
    if (!def) return nullptr;
    MemoriaTabla* m = nullptr;
    for (MemoriaTabla& x : memorias)
        if (x.tabla == tabla && x.conexion.lock() == c) m = &x;
    if (!m) {
        m = &memorias[siguiente];
        siguiente = (siguiente + 1) % memorias.size();
        *m = MemoriaTabla{};
        m->conexion = c;
        m->tabla = tabla;
    }
    if (m->definicion != def || m->generacion != c->generacion_esquema()) {
        m->definicion = std::move(def);
        m->generacion = c->generacion_esquema();
        m->columnas.reset();
        m->sin_notas = false;
        m->filas.reset();
        m->claves.clear();
    }
    return m;
}

// The entry's facts of the data as of the file's data version now: forgotten when it moved.
void datos_al_dia(MemoriaTabla& m, const Conexion& c) {
    if (m.datos == c.version_datos()) return;
    m.datos = c.version_datos();
    m.sin_notas = false;
    m.filas.reset();
    m.claves.clear();
}

QStringList indices_del_fichero(Conexion& c) {
    QStringList r;
    const QString sufijo = QStringLiteral(".busqueda");
    Sentencia s(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND "
                                  "sql LIKE 'CREATE VIRTUAL TABLE%' ORDER BY rowid"));
    while (s.paso())
        if (s.texto(0).endsWith(sufijo)) r << s.texto(0).chopped(sufijo.size());
    return r;
}

// Rows per batch of a catch-up. Inside the caller's transaction a batch is only where the
// progress moves and a stop is taken: a fraction of a second of the articles' every column.
// A batch in a transaction of its own also pays a commit (FTS5 writes out what it holds, the
// file is synced), so those are larger. The search's own catch-up on the interface thread does
// one short batch at most.
constexpr qint64 FilasLote = 2000;
constexpr qint64 FilasLotePropio = 10000;
constexpr qint64 FilasLoteBusqueda = 400;
// FTS5 writes a segment each time the terms it holds in memory pass this size (1 MB unless
// told): a catch-up of many rows writes fewer, larger segments and merges them less.
constexpr int MemoriaIndice = 8 * 1024 * 1024;

qint64 cuenta(Conexion& c, const QString& tabla) {
    Sentencia s(c, QStringLiteral("SELECT count(*) FROM ") + cita(tabla));
    return s.paso() ? s.entero(0) : 0;
}

bool hay_pendientes(Conexion& c, const QString& tabla) {
    Sentencia s(c, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(cita(pendientes(tabla))));
    return s.paso();
}

void ajusta_memoria(Conexion& c, const QString& tabla) {
    const QString indice = nombre_indice_busqueda(tabla);
    {
        Sentencia s(c, QStringLiteral("SELECT v FROM %1 WHERE k = 'hashsize'").arg(cita(indice + QStringLiteral("_config"))));
        if (s.paso() && s.entero(0) == MemoriaIndice) return;
    }
    c.ejecuta(QStringLiteral("INSERT INTO %1 (%1, rank) VALUES ('hashsize', %2)").arg(cita(indice)).arg(MemoriaIndice));
}

// The index emptied and every row of the table noted as new: what is left is one addition a
// row, where a row changed costs a removal of its old values and an addition of its new ones.
void vacia_para_llenar(Conexion& c, const QString& tabla) {
    const QString p = cita(pendientes(tabla));
    c.ejecuta(QStringLiteral("INSERT INTO %1 (%1) VALUES ('delete-all')").arg(cita(nombre_indice_busqueda(tabla))));
    c.ejecuta(QStringLiteral("DELETE FROM ") + p);
    c.ejecuta(QStringLiteral("INSERT INTO %1 (fila, en_indice) SELECT rowid, 0 FROM %2").arg(p, cita(tabla)));
}

// Applies the noted rows to the index a batch of `lote` rows at a time, each batch in a
// transaction of its own unless the caller holds one (its savepoints would make FTS5 write a
// segment each). After each batch `hecho` is told its rows; false stops there, with the rows
// not reached still noted. True when no noted row is left.
bool aplica_pendientes(BaseDatos& bd, const QString& tabla, const QStringList& columnas, qint64 lote,
                       const std::function<bool(qint64)>& hecho) {
    Conexion& c = *bd.conexion();
    const bool propia = bd.nivel_transaccion() == 0;
    const QString indice = cita(nombre_indice_busqueda(tabla));
    const QString p = cita(pendientes(tabla));
    const int n = static_cast<int>(columnas.size());
    QStringList cols, de_notas, de_tabla, marcas;
    for (const QString& col : columnas) {
        cols << cita(col);
        de_notas << QStringLiteral("p.") + cita(col);
        de_tabla << QStringLiteral("t.") + cita(col);
        marcas << QStringLiteral("?");
    }
    const QString lista = cols.join(QLatin1Char(','));
    const QString valores = marcas.join(QLatin1Char(','));
    // Each noted row read once, with the values the index holds for it and the table's.
    Sentencia lee(c, QStringLiteral("SELECT p.en_indice, p.fila, %1, t.rowid, %2 FROM %3 AS p LEFT JOIN %4 AS t "
                                    "ON t.rowid = p.fila WHERE p.fila > ?1 ORDER BY p.fila LIMIT ?2")
                         .arg(de_notas.join(QLatin1Char(',')), de_tabla.join(QLatin1Char(',')), p, cita(tabla)));
    Sentencia quita(c, QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', ?, %3)").arg(indice, lista, valores));
    Sentencia pone(c, QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (?, %3)").arg(indice, lista, valores));
    Sentencia olvida(c, QStringLiteral("DELETE FROM %1 WHERE fila > ?1 AND fila <= ?2").arg(p));
    // A row's old values leave the index right before its new ones go in, row after row in
    // rowid order: FTS5 goes on adding to the segment it is making, where a statement of every
    // removal and then one of every addition made it start another at the turn.
    const auto escribe = [&](Sentencia& s, int desde) {
        sqlite3_stmt* st = s.st();
        sqlite3_reset(st);
        for (int i = 0; i <= n; ++i) sqlite3_bind_value(st, i + 1, sqlite3_column_value(lee.st(), desde + i));
        s.ejecuta();
    };
    qint64 desde = 0;
    for (;;) {
        std::optional<Transaccion> tr;
        if (propia) tr.emplace(bd);
        sqlite3_reset(lee.st());
        sqlite3_bind_int64(lee.st(), 1, desde);
        sqlite3_bind_int64(lee.st(), 2, lote);
        qint64 hasta = desde, filas = 0;
        while (lee.paso()) {
            hasta = lee.entero(1);
            ++filas;
            if (lee.entero(0) == 1) escribe(quita, 1);
            if (!lee.nula(2 + n)) escribe(pone, 2 + n);
        }
        sqlite3_reset(lee.st());
        if (filas > 0) {
            sqlite3_reset(olvida.st());
            sqlite3_bind_int64(olvida.st(), 1, desde);
            sqlite3_bind_int64(olvida.st(), 2, hasta);
            olvida.ejecuta();
        }
        if (tr) tr->confirma();
        desde = hasta;
        const bool sigue = !hecho || hecho(filas);
        if (filas < lote) return true;
        if (!sigue) return false;
    }
}

}  // namespace

namespace detalle {

QStringList columnas_indice_busqueda(Conexion& c, const QString& tabla) {
    QStringList r;
    if (!existe_indice(c, tabla)) return r;
    Sentencia s(c, QStringLiteral("SELECT name FROM pragma_table_info(?1, 'main') ORDER BY cid"));
    s.enlaza(1, nombre_indice_busqueda(tabla));
    while (s.paso()) r << s.texto(0);
    return r;
}

void borra_indice_busqueda(Conexion& c, const QString& tabla) {
    for (const char* t : {"alta", "baja", "cambio"})
        c.ejecuta(QStringLiteral("DROP TRIGGER IF EXISTS ") + cita(disparador(tabla, t)));
    c.ejecuta(QStringLiteral("DROP TABLE IF EXISTS ") + cita(pendientes(tabla)));
    c.ejecuta(QStringLiteral("DROP TABLE IF EXISTS ") + cita(nombre_indice_busqueda(tabla)));
}

void crea_indice_busqueda(Conexion& c, const QString& tabla, const QStringList& columnas) {
    borra_indice_busqueda(c, tabla);
    if (columnas.isEmpty()) return;
    const QString indice = cita(nombre_indice_busqueda(tabla));
    const QString t = cita(tabla);
    QStringList cols, viejos;
    for (const QString& col : columnas) {
        cols << cita(col);
        viejos << QStringLiteral("old.") + cita(col);
    }
    const QString lista = cols.join(QLatin1Char(','));
    // Column detail only: the search asks for trigrams, never for their positions, and the
    // index stays a fraction of the size.
    c.ejecuta(QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content=%3, "
                             "tokenize='trigram', detail=column)")
                  .arg(indice, lista, literal(tabla)));
    // The triggers note the rows changed since the index was last brought up to date, with the
    // values the index holds for them: FTS5 writes a segment at every statement of a
    // transaction, which made a row-by-row import many times slower. The notes are applied in
    // batches later on, and meanwhile a search reads the noted rows as well.
    c.ejecuta(QStringLiteral("CREATE TABLE %1 (fila INTEGER PRIMARY KEY, en_indice INTEGER, %2)")
                  .arg(cita(pendientes(tabla)), lista));
    const QString nota_alta = QStringLiteral("INSERT OR IGNORE INTO %1 (fila, en_indice) VALUES (new.rowid, 0);")
                                  .arg(cita(pendientes(tabla)));
    const QString nota_baja = QStringLiteral("INSERT OR IGNORE INTO %1 (fila, en_indice, %2) VALUES (old.rowid, 1, %3);")
                                  .arg(cita(pendientes(tabla)), lista, viejos.join(QLatin1Char(',')));
    c.ejecuta(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END")
                  .arg(cita(disparador(tabla, "alta")), t, nota_alta));
    c.ejecuta(QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END")
                  .arg(cita(disparador(tabla, "baja")), t, nota_baja));
    // Only a change of an indexed column concerns the index (stock and prices change often).
    c.ejecuta(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4 END")
                  .arg(cita(disparador(tabla, "cambio")), lista, t, nota_baja));
    c.ejecuta(QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(indice));
}

}  // namespace detalle

QString nombre_indice_busqueda(const QString& tabla) { return tabla + QStringLiteral(".busqueda"); }

bool es_tabla_indice_busqueda(const QString& nombre) {
    return nombre.endsWith(QLatin1String(".busqueda")) || nombre.contains(QLatin1String(".busqueda_"));
}

QStringList columnas_indice_busqueda(BaseDatos& bd, const QString& tabla) {
    MemoriaTabla* m = memoria_tabla(bd, tabla);
    if (!m) return detalle::columnas_indice_busqueda(*bd.conexion(), tabla);
    if (!m->columnas) m->columnas = detalle::columnas_indice_busqueda(*bd.conexion(), tabla);
    return *m->columnas;
}

qint64 filas_busqueda(BaseDatos& bd, const QString& tabla) {
    const auto lee = [&] {
        return bd.valor_consulta(QStringLiteral("SELECT max(rowid) FROM ") + cita(tabla)).toLongLong();
    };
    MemoriaTabla* m = bd.nivel_transaccion() == 0 ? memoria_tabla(bd, tabla) : nullptr;
    if (!m) return lee();
    const Conexion& c = *bd.conexion();
    datos_al_dia(*m, c);
    if (m->filas) return *m->filas;
    const qint64 n = lee();
    // As of the data version the read saw.
    datos_al_dia(*m, c);
    m->filas = n;
    return n;
}

void crea_indice_busqueda(BaseDatos& bd, const QString& tabla, const QStringList& columnas) {
    if (bd.SoloLectura()) throw detalle::error_solo_lectura(bd.Name());
    const DefTabla def = bd.definicion_tabla(tabla);  // 3265 for a table the file lacks
    QStringList cols;
    for (const QString& col : columnas) {
        const DefCampo* f = def.campo(col);
        if (!f)
            throw ErrorTarnex(errores::ElementoNoEncontrado,
                              QStringLiteral("Elemento no encontrado en esta colección: %1").arg(col));
        cols << f->Nombre;
    }
    Transaccion tr(bd);
    detalle::crea_indice_busqueda(*bd.conexion(), def.Nombre, cols);
    tr.confirma();
    bd.conexion()->olvida_definiciones();
}

void rehace_indices_busqueda(BaseDatos& bd) {
    if (bd.SoloLectura()) throw detalle::error_solo_lectura(bd.Name());
    Conexion& c = *bd.conexion();
    Transaccion tr(bd);
    for (const QString& tabla : indices_del_fichero(c)) {
        c.ejecuta(QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')")
                      .arg(cita(nombre_indice_busqueda(tabla))));
        c.ejecuta(QStringLiteral("DELETE FROM ") + cita(pendientes(tabla)));
    }
    tr.confirma();
}

QString filas_indice_busqueda(const QString& tabla, const QString& columna) {
    return QStringLiteral("SELECT rowid FROM %1 WHERE %2 MATCH ? UNION ALL SELECT fila FROM %3")
        .arg(cita(nombre_indice_busqueda(tabla)), cita(columna), cita(pendientes(tabla)));
}

QString filas_indice_busqueda_en_orden(const QString& tabla, const QString& columna) {
    return QStringLiteral("SELECT rowid AS fila FROM %1 WHERE %2 MATCH ? ORDER BY rowid")
        .arg(cita(nombre_indice_busqueda(tabla)), cita(columna));
}

QString filas_pendientes_indice_busqueda(const QString& tabla) {
    return QStringLiteral("SELECT fila FROM %1").arg(cita(pendientes(tabla)));
}

bool pon_al_dia_indices_busqueda(BaseDatos& bd, const QStringList& tablas, const SeguimientoIndice& seguimiento) {
    if (bd.SoloLectura()) return true;
    Conexion& c = *bd.conexion();
    struct Trabajo {
        QString tabla;
        QStringList columnas;
        bool de_nuevo = false;
    };
    std::vector<Trabajo> trabajos;
    qint64 total = 0;
    for (const QString& tabla : tablas.isEmpty() ? indices_del_fichero(c) : tablas) {
        if (!existe_indice(c, tabla) || !hay_pendientes(c, tabla)) continue;
        Trabajo t{tabla, detalle::columnas_indice_busqueda(c, tabla)};
        const QString p = cita(pendientes(tabla));
        qint64 notadas = 0, en_indice = 0;
        {
            Sentencia s(c, QStringLiteral("SELECT count(*), total(en_indice) FROM ") + p);
            if (s.paso()) {
                notadas = s.entero(0);
                en_indice = s.entero(1);
            }
        }
        // A removal and an addition for each row noted, against one addition for each row of
        // the table when the index is filled anew: most of a table changed is filled anew.
        const qint64 filas = cuenta(c, tabla);
        t.de_nuevo = notadas + en_indice > filas;
        total += t.de_nuevo ? filas : notadas;
        trabajos.push_back(std::move(t));
    }
    if (trabajos.empty()) return true;
    qint64 hechas = 0;
    if (seguimiento && !seguimiento(hechas, total)) return false;
    for (const Trabajo& t : trabajos) {
        {
            std::optional<Transaccion> tr;
            if (bd.nivel_transaccion() == 0) tr.emplace(bd);
            ajusta_memoria(c, t.tabla);
            if (t.de_nuevo) vacia_para_llenar(c, t.tabla);
            if (tr) tr->confirma();
        }
        const qint64 lote = bd.nivel_transaccion() > 0 ? FilasLote : FilasLotePropio;
        const bool acabada = aplica_pendientes(bd, t.tabla, t.columnas, lote, [&](qint64 filas) {
            hechas += filas;
            return !seguimiento || seguimiento(std::min(hechas, total), total);
        });
        if (!acabada) return false;
    }
    return true;
}

bool pon_al_dia_indices_busqueda(BaseDatos& bd, const QStringList& tablas, Avance& avance, qint64 desde,
                                 qint64 parte) {
    return pon_al_dia_indices_busqueda(bd, tablas, [&](qint64 hechas, qint64 total) {
        if (parte > 0) {
            avance.fija_hecho(desde + (total > 0 ? parte * hechas / total : parte));
        } else {
            avance.fija_total(total);
            avance.fija_hecho(hechas);
        }
        return !avance.para();
    });
}

void pon_al_dia_indice_busqueda(BaseDatos& bd, const QString& tabla) { pon_al_dia_indices_busqueda(bd, {tabla}); }

QVariant clave_busqueda_en(BaseDatos& bd, const QString& tabla, const QString& clave, qint64 posicion) {
    const auto lee = [&] {
        return bd.valor_consulta(
            QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1 LIMIT 1 OFFSET ?").arg(cita(clave), cita(tabla)),
            {posicion});
    };
    MemoriaTabla* m = bd.nivel_transaccion() == 0 ? memoria_tabla(bd, tabla) : nullptr;
    if (!m) return lee();
    const Conexion& c = *bd.conexion();
    datos_al_dia(*m, c);
    for (const auto& [k, p, v] : m->claves)
        if (p == posicion && k == clave) return v;
    const QVariant v = lee();
    datos_al_dia(*m, c);
    if (m->claves.size() >= 8) m->claves.erase(m->claves.begin());
    m->claves.emplace_back(clave, posicion, v);
    return v;
}

void adelanta_indice_busqueda(BaseDatos& bd, const QString& tabla) {
    if (bd.SoloLectura() || bd.nivel_transaccion() > 0) return;
    Conexion& c = *bd.conexion();
    // Nothing was noted when the file last changed as this connection saw it: nothing can be now.
    MemoriaTabla* m = memoria_tabla(bd, tabla);
    if (m) {
        datos_al_dia(*m, c);
        if (m->sin_notas) return;
    }
    if (!existe_indice(c, tabla) || !hay_pendientes(c, tabla)) {
        if (m) {
            datos_al_dia(*m, c);
            m->sin_notas = true;
        }
        return;
    }
    aplica_pendientes(bd, tabla, columnas_indice_busqueda(bd, tabla), FilasLoteBusqueda, [](qint64) { return false; });
}

bool caracter_indexable(char32_t c) {
    // Latin letters up to Latin Extended-B fold alike in both; some scripts further on do not
    // (letters whose case pairs were added to Unicode after SQLite's tables were made).
    return c >= 0x20 && c < 0x250;
}

QString consulta_indice_busqueda(const QString& patron_like) {
    QStringList trigramas;
    QSet<QString> vistos;
    std::u32string tramo;
    auto cierra = [&] {
        for (std::size_t i = 0; i + 3 <= tramo.size(); ++i) {
            const QString t = QString::fromUcs4(tramo.data() + i, 3);
            if (vistos.contains(t.toCaseFolded())) continue;
            vistos.insert(t.toCaseFolded());
            trigramas << QLatin1Char('"') + QString(t).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                             QLatin1Char('"');
        }
        tramo.clear();
    };
    const std::u32string p = patron_like.toStdU32String();
    for (std::size_t i = 0; i < p.size(); ++i) {
        char32_t ch = p[i];
        if (ch == U'\\' && i + 1 < p.size()) {
            ch = p[++i];
        } else if (ch == U'%' || ch == U'_') {
            cierra();
            continue;
        }
        if (caracter_indexable(ch)) tramo.push_back(ch);
        else cierra();
    }
    cierra();
    return trigramas.join(QStringLiteral(" AND "));
}

}  // namespace tarnex

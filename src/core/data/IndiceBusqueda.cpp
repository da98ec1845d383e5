#include "core/data/IndiceBusqueda.h"

#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"
#include "core/data/ErroresDatos.h"

#include <QSet>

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

bool existe_indice(Conexion& c, const QString& tabla) {
    Sentencia s(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1"));
    s.enlaza(1, nombre_indice_busqueda(tabla));
    return s.paso();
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

}  // namespace

namespace detalle {

QStringList columnas_indice_busqueda(Conexion& c, const QString& tabla) {
    QStringList r;
    if (!existe_indice(c, tabla)) return r;
    Sentencia s(c, QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"));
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
    // one statement later on, and meanwhile a search reads the noted rows as well.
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

void aplica_pendientes(Conexion& c, const QString& tabla, const QStringList& columnas) {
    const QString indice = cita(nombre_indice_busqueda(tabla));
    const QString p = cita(pendientes(tabla));
    QStringList cols, de_tabla;
    for (const QString& col : columnas) {
        cols << cita(col);
        de_tabla << QStringLiteral("t.") + cita(col);
    }
    const QString lista = cols.join(QLatin1Char(','));
    c.ejecuta(QStringLiteral("INSERT INTO %1 (%1, rowid, %2) SELECT 'delete', fila, %2 FROM %3 WHERE en_indice = 1")
                  .arg(indice, lista, p));
    c.ejecuta(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT t.rowid, %3 FROM %4 JOIN %5 AS t ON t.rowid = fila")
                  .arg(indice, lista, de_tabla.join(QLatin1Char(',')), p, cita(tabla)));
    c.ejecuta(QStringLiteral("DELETE FROM ") + p);
}

}  // namespace detalle

QString nombre_indice_busqueda(const QString& tabla) { return tabla + QStringLiteral(".busqueda"); }

bool es_tabla_indice_busqueda(const QString& nombre) {
    return nombre.endsWith(QLatin1String(".busqueda")) || nombre.contains(QLatin1String(".busqueda_"));
}

QStringList columnas_indice_busqueda(BaseDatos& bd, const QString& tabla) {
    return detalle::columnas_indice_busqueda(*bd.conexion(), tabla);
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

void pon_al_dia_indice_busqueda(BaseDatos& bd, const QString& tabla) {
    if (bd.SoloLectura() || bd.nivel_transaccion() > 0) return;
    Conexion& c = *bd.conexion();
    const QStringList columnas = detalle::columnas_indice_busqueda(c, tabla);
    if (columnas.isEmpty()) return;
    {
        Sentencia s(c, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(cita(pendientes(tabla))));
        if (!s.paso()) return;
    }
    Transaccion tr(bd);
    detalle::aplica_pendientes(c, tabla, columnas);
    tr.confirma();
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

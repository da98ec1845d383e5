/*
 * Turns a database file into an ordered list of SQL statements, turns that list into script text,
 * and decides whether a script carried as a resource still applies. vuelca_base_datos reads the
 * schema and calls vuelca_filas for the rows, and texto_guion joins the result, packing
 * neighbouring rows that share a head. con_huella puts a fingerprint on the first line;
 * guion_embebido compares that line with huella_cadena as computed now and returns the rest only
 * when they agree. The only state kept between calls is the guiones_embebidos switch.
 */
#include "schema/GuionPlantilla.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ErroresDatos.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "schema/TablasBase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <map>
#include <set>

namespace tarnex {

namespace {

// Atomic, so guion_embebido may read the switch on one thread while another sets it.
std::atomic<bool> guiones_embebidos{true};

// One row of sqlite_master. sql is empty for the indexes SQLite makes by itself for UNIQUE and
// PRIMARY KEY, which have no statement of their own.
struct Objeto {
    QString tipo, nombre, tabla, sql;
};

QString texto(const QVariant& v) { return v.toString(); }

// The rows of `tabla` as SQL literals (quote() gives back every value with its storage class, a
// real number with the digits that read back as the same double), in rowid order, the rowid first
// where it is not one of the columns.
void vuelca_filas(BaseDatos& bd, const QString& tabla, bool sin_rowid,
                  std::vector<SentenciaGuion>& r) {
    QStringList columnas;
    QString alias;  // the column that is the rowid itself, if any
    int claves = 0;
    bd.recorre_consulta(QStringLiteral("SELECT name, type, pk, hidden FROM pragma_table_xinfo(?)"),
                        {tabla}, [&](std::vector<QVariant>& f) {
                            // Generated columns are computed, never written.
                            if (f[3].toInt() >= 2) return;
                            columnas << texto(f[0]);
                            // pk is the column's place in the primary key, counted from 1, and 0
                            // outside it.
                            if (f[2].toInt() > 0) {
                                ++claves;
                                if (texto(f[1]).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                                    alias = texto(f[0]);
                            }
                        });
    // A lone INTEGER key is the rowid itself, so its column already carries it. A key of an
    // INTEGER and a text column sets alias but leaves claves at 2, and the rowid is then written
    // apart. A WITHOUT ROWID table has none to ask for.
    const bool con_rowid = !sin_rowid && (claves != 1 || alias.isEmpty());
    QStringList citadas, valores;
    if (con_rowid) {
        citadas << QStringLiteral("rowid");
        valores << QStringLiteral("quote(rowid)");
    }
    for (const QString& c : columnas) {
        citadas << cita_identificador(c);
        valores << QStringLiteral("quote(%1)").arg(cita_identificador(c));
    }
    // The same head goes into every row of the table; texto_guion recognises rows it can join by
    // comparing this text.
    const QString cabeza = QStringLiteral("INSERT INTO %1(%2) VALUES")
                               .arg(cita_identificador(tabla), citadas.join(QLatin1Char(',')));
    const QString consulta = QStringLiteral("SELECT %1 FROM %2%3")
                                 .arg(valores.join(QLatin1Char(',')), cita_identificador(tabla),
                                      sin_rowid ? QString() : QStringLiteral(" ORDER BY rowid"));
    bd.recorre_consulta(consulta, {}, [&](std::vector<QVariant>& f) {
        SentenciaGuion s;
        s.texto = cabeza;
        // The values arrive as finished literals: a text it's comes as 'it''s', quotes included,
        // and a Null as the word NULL. They can be joined later without more escaping.
        for (const QVariant& v : f) s.valores << texto(v);
        r.push_back(std::move(s));
    });
}

}  // namespace

std::vector<SentenciaGuion> vuelca_base_datos(BaseDatos& bd) {
    std::vector<SentenciaGuion> r;
    const auto pragma = [&](const char* nombre) {
        return bd.valor_consulta(QStringLiteral("PRAGMA %1").arg(QLatin1String(nombre))).toString();
    };
    // Only an empty file takes these; they say what the file is made with.
    r.push_back({QStringLiteral("PRAGMA page_size=%1").arg(pragma("page_size")), {}});
    r.push_back({QStringLiteral("PRAGMA encoding='%1'").arg(pragma("encoding")), {}});
    r.push_back({QStringLiteral("PRAGMA auto_vacuum=%1").arg(pragma("auto_vacuum")), {}});
    r.push_back({QStringLiteral("PRAGMA application_id=%1").arg(pragma("application_id")), {}});

    std::map<QString, QString> clase;  // table name -> table, virtual, shadow
    std::set<QString> sin_rowid;
    bd.recorre_consulta(QStringLiteral("SELECT name, type, wr FROM pragma_table_list WHERE schema = 'main'"),
                        {}, [&](std::vector<QVariant>& f) {
                            clase[texto(f[0])] = texto(f[1]);
                            if (f[2].toInt() != 0) sin_rowid.insert(texto(f[0]));
                        });
    std::vector<Objeto> objetos;
    bd.recorre_consulta(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"),
                        {}, [&](std::vector<QVariant>& f) {
                            objetos.push_back({texto(f[0]), texto(f[1]), texto(f[2]), texto(f[3])});
                        });

    const auto interna = [](const QString& n) { return n.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); };
    // SQLite reserves names that begin with sqlite_, so a script could not create a table such as
    // sqlite_stat1; the dump fails instead of leaving it out. sqlite_sequence passes because
    // SQLite makes it along with the first AUTOINCREMENT table.
    for (const Objeto& o : objetos)
        if (o.tipo == QLatin1String("table") && interna(o.nombre) && o.nombre != QLatin1String("sqlite_sequence"))
            throw ErrorTarnex(errores::ErrorBaseDatos,
                              QStringLiteral("La tabla interna '%1' no se puede volcar").arg(o.nombre));
    // The tables, then their rows.
    for (const Objeto& o : objetos)
        if (o.tipo == QLatin1String("table") && clase[o.nombre] == QLatin1String("table") && !interna(o.nombre))
            r.push_back({o.sql, {}});
    for (const Objeto& o : objetos)
        if (o.tipo == QLatin1String("table") && clase[o.nombre] == QLatin1String("table") && !interna(o.nombre))
            vuelca_filas(bd, o.nombre, sin_rowid.count(o.nombre) != 0, r);
    // A search index makes its own tables; they then take the rows the file holds.
    for (const Objeto& o : objetos) {
        if (o.tipo != QLatin1String("table") || clase[o.nombre] != QLatin1String("virtual")) continue;
        r.push_back({o.sql, {}});
        for (const Objeto& s : objetos) {
            if (s.tipo != QLatin1String("table") || clase[s.nombre] != QLatin1String("shadow") ||
                !s.nombre.startsWith(o.nombre + QLatin1Char('_'), Qt::CaseInsensitive))
                continue;
            // Creating the virtual table may already put rows in its own tables, as FTS5 does, and
            // these would collide with the rows inserted next.
            r.push_back({QStringLiteral("DELETE FROM %1").arg(cita_identificador(s.nombre)), {}});
            vuelca_filas(bd, s.nombre, sin_rowid.count(s.nombre) != 0, r);
        }
    }
    // The counters go on from where the file's did (the rows above moved them).
    for (const Objeto& o : objetos)
        if (o.tipo == QLatin1String("table") && o.nombre == QLatin1String("sqlite_sequence")) {
            // If a table once reached key 9 but now ends at 5, the inserts above leave its counter
            // at 5. Restoring the stored 9 makes the next key 10, so deleted numbers are not given
            // out again.
            r.push_back({QStringLiteral("DELETE FROM sqlite_sequence"), {}});
            vuelca_filas(bd, o.nombre, false, r);
        }
    // After all the rows, so that triggers do not fire on copied rows and each index is built over
    // a full table. Objects on a search index's own tables are left out, since they come with it.
    for (const Objeto& o : objetos)
        if (o.tipo != QLatin1String("table") && !o.sql.isEmpty() && clase[o.tabla] != QLatin1String("shadow"))
            r.push_back({o.sql, {}});
    // Written last, so a file whose script stopped partway does not yet carry its version number.
    r.push_back({QStringLiteral("PRAGMA user_version=%1").arg(pragma("user_version")), {}});
    return r;
}

QByteArray texto_guion(const std::vector<SentenciaGuion>& sentencias) {
    // The rows of one table go in INSERTs of many rows each: SQLite prepares one statement for
    // them instead of one for every row.
    constexpr int FilasPorSentencia = 200;
    QByteArray r;
    for (std::size_t i = 0; i < sentencias.size(); ++i) {
        const SentenciaGuion& s = sentencias[i];
        r += s.texto.toUtf8();
        if (!s.valores.isEmpty()) {
            r += '(' + s.valores.join(QLatin1Char(',')).toUtf8() + ')';
            // n starts at 1 because the first row is already written, and ++i in the body uses up
            // the joined rows so that the outer loop passes over them. A table of 450 rows gives
            // INSERTs of 200, 200 and 50.
            for (int n = 1; n < FilasPorSentencia && i + 1 < sentencias.size() &&
                            !sentencias[i + 1].valores.isEmpty() && sentencias[i + 1].texto == s.texto;
                 ++n)
                r += ",\n(" + sentencias[++i].valores.join(QLatin1Char(',')).toUtf8() + ')';
        }
        r += ";\n";
    }
    return r;
}

// The order of the steps counts, and previo enters only as present or absent. What a step does is
// not part of the text, so the hash stays the same when only its work changes.
QByteArray huella_cadena() {
    QByteArray t = "tablas base " + QByteArray::number(VersionTablasBase) + '\n';
    for (const QString& f : formatos_registrados()) t += "formatos " + f.toUtf8() + '\n';
    for (const PasoEsquema& p : cadena_actualizacion())
        t += QByteArray::number(p.numero) + '|' + p.nombre.toUtf8() + '|' + p.clave.toUtf8() + '|' +
             QByteArray::number(static_cast<int>(p.politica)) + '|' + (p.previo ? "previo" : "") + '\n';
    return QCryptographicHash::hash(t, QCryptographicHash::Sha256).toHex();
}

// The added line is an SQL comment, so the script still runs with it. Its wording must stay equal
// to the one guion_embebido compares.
QByteArray con_huella(const QByteArray& guion, const QByteArray& huella) {
    return "-- huella " + huella + '\n' + guion;
}

QByteArray guion_embebido(const QString& fichero) {
    if (!guiones_embebidos) return {};
    // Directory and last suffix are dropped: "MODELO.MDB" looks for MODELO.sql.
    QFile f(QStringLiteral(":/plantillas/%1.sql").arg(QFileInfo(fichero).completeBaseName()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // readLine moves past the fingerprint, so readAll below returns only the statements; trimmed
    // removes the line end, which would make the comparison fail.
    const QByteArray primera = f.readLine().trimmed();
    if (primera != "-- huella " + huella_cadena()) return {};
    return f.readAll();
}

void usa_guiones_embebidos(bool si) { guiones_embebidos = si; }

QVariantMap parametros_guion() {
    // The date is taken once, so both values belong to the same day even around midnight. A day in
    // 2031 gives "31" for aa.
    const QDate d = hoy();
    return {{QStringLiteral("hoy"), d}, {QStringLiteral("aa"), d.toString(QStringLiteral("yy"))}};
}

}  // namespace tarnex

/*
 * Cuts SQL into tokens just far enough to answer questions about a statement without parsing it.
 * The tokens carry their place in the text and their parenthesis depth; each public function makes
 * its own list of them and judges clauses at depth 0, so that subqueries do not mislead it.
 * Answers are positions in the original text or pieces of it, and a statement of a shape not
 * handled gives -1, an empty text or an empty list.
 */
#include "core/data/AnalisisSql.h"

#include <QStringList>

namespace tarnex::detalle::analisis_sql {

namespace {

// Palabra is a bare word, keyword or name alike; Nombre is a quoted one. Keywords are looked for
// among the bare words only, so a column called "FROM" in quotes is never taken for the clause.
enum class Clase { Palabra, Nombre, Cadena, Numero, Parametro, Simbolo };

// The places refer to the original text, so mid(inicio, fin - inicio) gives the token as written,
// quotes included.
struct Pieza {
    Clase clase;
    int inicio;
    int fin;    // one past the last character
    int nivel;  // parentheses around it
    QChar simbolo;
};

// SQLite too takes every character from 0x80 up as part of a name.
bool empieza_nombre(QChar c) {
    return c.isLetter() || c == u'_' || c.unicode() >= 0x80;
}

bool sigue_nombre(QChar c) {
    return empieza_nombre(c) || c.isDigit() || c == u'$';
}

// SQLite's tokens, enough to tell words, names, strings and symbols apart.
std::vector<Pieza> piezas(const QString& s) {
    std::vector<Pieza> r;
    const int n = static_cast<int>(s.size());
    int nivel = 0;
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            // A comment left open runs to the end of the text.
            const int f = s.indexOf(QStringLiteral("*/"), i + 2);
            i = f < 0 ? n : f + 2;
            continue;
        }
        const int inicio = i;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar cierre = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n) {
                if (s[i] == cierre) {
                    // 'it''s' is one string: the quote at 3 is followed by another, so the scan
                    // goes on at 5 and closes at 6. A bracketed name has no such doubling and ends
                    // at its first "]".
                    if (cierre != u']' && i + 1 < n && s[i + 1] == cierre) {
                        i += 2;  // doubled quote
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            r.push_back({c == u'\'' ? Clase::Cadena : Clase::Nombre, inicio, i, nivel, {}});
            continue;
        }
        if (empieza_nombre(c)) {
            while (i < n && sigue_nombre(s[i])) ++i;
            r.push_back({Clase::Palabra, inicio, i, nivel, {}});
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            // A sign belongs to the number only right after an e: "1.5e-3" is one token, "1-3" is
            // three.
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'.' ||
                             ((s[i] == u'+' || s[i] == u'-') &&
                              (s[i - 1] == u'e' || s[i - 1] == u'E'))))
                ++i;
            r.push_back({Clase::Numero, inicio, i, nivel, {}});
            continue;
        }
        if (c == u'?' || c == u':' || c == u'@' || c == u'$') {
            ++i;
            while (i < n && sigue_nombre(s[i])) ++i;
            r.push_back({Clase::Parametro, inicio, i, nivel, {}});
            continue;
        }
        // The level drops before ")" is stored and rises after "(" is, so both carry the level
        // outside them: in "SUM(a)" they have 0 and the name has 1.
        if (c == u')') --nivel;
        r.push_back({Clase::Simbolo, inicio, i + 1, nivel, c});
        if (c == u'(') ++nivel;
        ++i;
    }
    return r;
}

bool es_palabra(const QString& s, const Pieza& p, const char* palabra) {
    return p.clase == Clase::Palabra &&
           QStringView(s).mid(p.inicio, p.fin - p.inicio).compare(QLatin1String(palabra),
                                                                 Qt::CaseInsensitive) == 0;
}

bool es_simbolo(const Pieza& p, char16_t c) {
    return p.clase == Clase::Simbolo && p.simbolo == c;
}

}  // namespace

// The place right after SELECT or SELECT ALL, where a column can be put in: 6 for "SELECT a FROM
// b", 10 for "SELECT ALL a FROM b". It is -1 for anything else, and for DISTINCT, grouped or
// compound queries; those words inside parentheses do not count.
int inicio_lista_seleccion(const QString& sql) {
    const std::vector<Pieza> t = piezas(sql);
    if (t.empty() || !es_palabra(sql, t[0], "SELECT")) return -1;
    std::size_t primera = 1;
    if (primera < t.size() && es_palabra(sql, t[primera], "ALL")) ++primera;
    if (primera < t.size() && es_palabra(sql, t[primera], "DISTINCT")) return -1;
    for (std::size_t i = primera; i < t.size(); ++i) {
        if (t[i].nivel != 0) continue;
        for (const char* p : {"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT", "WINDOW",
                              "VALUES", "SELECT"})
            if (es_palabra(sql, t[i], p)) return -1;
    }
    return t[primera - 1].fin;
}

// Looks past EXPLAIN and EXPLAIN QUERY PLAN: "explain query plan select 1" gives "SELECT". Empty
// when there is no token or the first is not a bare word.
QString palabra_inicial(const QString& sql) {
    const std::vector<Pieza> t = piezas(sql);
    std::size_t i = 0;
    if (i < t.size() && es_palabra(sql, t[i], "EXPLAIN")) ++i;
    if (i + 1 < t.size() && es_palabra(sql, t[i], "QUERY") && es_palabra(sql, t[i + 1], "PLAN")) i += 2;
    if (i >= t.size() || t[i].clase != Clase::Palabra) return {};
    return sql.mid(t[i].inicio, t[i].fin - t[i].inicio).toUpper();
}

// "SELECT a, b FROM t ORDER BY 2" becomes "SELECT _ROWID_, a, b FROM t ORDER BY 3". Empty when the
// select list cannot take another column.
QString con_rowid_delante(const QString& sql) {
    const int p = inicio_lista_seleccion(sql);
    if (p < 0) return {};
    // A term of the outer ORDER BY given by position counts the select list, which now starts one
    // column later.
    const std::vector<Pieza> t = piezas(sql);
    std::vector<std::pair<int, int>> numeros;  // [start, end) of the positions to move on
    bool en_orden = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].nivel != 0) continue;
        if (es_palabra(sql, t[i], "BY") && i > 0 && es_palabra(sql, t[i - 1], "ORDER")) {
            en_orden = true;
            continue;
        }
        if (es_palabra(sql, t[i], "LIMIT")) en_orden = false;
        if (!en_orden || t[i].clase != Clase::Numero) continue;
        // Only a number that is the whole term is a position: in "ORDER BY a + 1" the 1 follows
        // neither BY nor a comma and stays.
        const bool tras_separador = es_palabra(sql, t[i - 1], "BY") || es_simbolo(t[i - 1], u',');
        const bool termina = i + 1 == t.size() || es_simbolo(t[i + 1], u',') ||
                             es_palabra(sql, t[i + 1], "ASC") || es_palabra(sql, t[i + 1], "DESC") ||
                             es_palabra(sql, t[i + 1], "COLLATE") ||
                             es_palabra(sql, t[i + 1], "NULLS") || es_palabra(sql, t[i + 1], "LIMIT") ||
                             es_simbolo(t[i + 1], u';');
        if (tras_separador && termina) numeros.emplace_back(t[i].inicio, t[i].fin);
    }
    QString r = sql;
    // From the last to the first, because a number may grow (9 to 10) and would shift the places
    // after it.
    for (auto it = numeros.rbegin(); it != numeros.rend(); ++it) {
        bool ok = false;
        const qlonglong n = QStringView(sql).mid(it->first, it->second - it->first).toLongLong(&ok);
        // A term such as 1.5 is no whole number, so the rewrite is given up.
        if (!ok) return {};
        r.replace(it->first, it->second - it->first, QString::number(n + 1));
    }
    return r.left(p) + QStringLiteral(" _ROWID_,") + r.mid(p);
}

// Finds the columns that are one aggregate over one plain column, with their index counted from 0.
// "SELECT a, SUM(t.b) AS s FROM t WHERE c" gives index 1 with "t.b", and `resto` holds "FROM t ".
// An early return leaves `resto` empty; a list without aggregates still fills it.
std::vector<Agregado> agregados(const QString& sql, QString& resto) {
    resto.clear();
    const std::vector<Pieza> t = piezas(sql);
    if (t.empty() || !es_palabra(sql, t[0], "SELECT")) return {};
    std::size_t i = 1;
    if (i < t.size() && (es_palabra(sql, t[i], "ALL") || es_palabra(sql, t[i], "DISTINCT"))) ++i;
    // The select list, split at its own commas, up to FROM.
    std::vector<std::pair<std::size_t, std::size_t>> columnas;  // [first, last) tokens
    std::size_t desde = i;
    std::size_t from = t.size();
    for (; i < t.size(); ++i) {
        if (t[i].nivel != 0) continue;
        if (es_palabra(sql, t[i], "FROM")) {
            from = i;
            break;
        }
        if (es_simbolo(t[i], u',')) {
            columnas.emplace_back(desde, i);
            desde = i + 1;
        }
        // A star that opens a column stands for a number of columns the text does not tell, so
        // later indexes would be wrong. Elsewhere it may be a multiplication.
        if (es_simbolo(t[i], u'*') && i == desde) return {};  // "*" or "t.*" comes below
    }
    if (from == t.size()) return {};
    columnas.emplace_back(desde, from);
    std::vector<Agregado> r;
    for (std::size_t c = 0; c < columnas.size(); ++c) {
        auto [a, z] = columnas[c];
        // "t.*" counts an unknown number of columns.
        for (std::size_t k = a; k < z; ++k)
            if (es_simbolo(t[k], u'*') && k > a && es_simbolo(t[k - 1], u'.')) return {};
        // Function, "(", name and ")" are the least that can match, and this many tokens keep the
        // look-ahead below in range.
        if (z - a < 4) continue;
        bool funcion = false;
        for (const char* f : {"SUM", "TOTAL", "AVG", "MIN", "MAX"})
            funcion = funcion || es_palabra(sql, t[a], f);
        if (!funcion || !es_simbolo(t[a + 1], u'(')) continue;
        std::size_t k = a + 2;
        if (es_palabra(sql, t[k], "ALL") || es_palabra(sql, t[k], "DISTINCT")) ++k;
        // name [. name [. name]] )
        const std::size_t inicio_ref = k;
        int nombres = 0;
        while (k < z && (t[k].clase == Clase::Palabra || t[k].clase == Clase::Nombre)) {
            ++nombres;
            ++k;
            if (k < z && es_simbolo(t[k], u'.') && nombres < 3)
                ++k;
            else
                break;
        }
        // The name must be followed at once by the function's own ")". SUM(a + b) drops out here,
        // and so does MAX(a, b), which SQLite treats as a scalar function.
        if (nombres == 0 || k >= z || !es_simbolo(t[k], u')') || t[k].nivel != 0) continue;
        const std::size_t fin_ref = k;
        ++k;
        // An alias, with or without AS, and nothing else.
        if (k < z && es_palabra(sql, t[k], "AS")) ++k;
        if (k < z && t[k].clase != Clase::Simbolo && t[k].clase != Clase::Numero &&
            t[k].clase != Clase::Parametro)
            ++k;
        // SUM(a) + 1 has tokens left over and is no plain aggregate. In SUM(a) OVER (...) the word
        // OVER passes as an alias, but the parenthesis after it rules the column out.
        if (k != z) continue;
        r.push_back({static_cast<int>(c),
                     sql.mid(t[inicio_ref].inicio, t[fin_ref - 1].fin - t[inicio_ref].inicio)});
    }
    // The FROM clause alone: it is what names the column, and the rest may use the list's aliases.
    int fin = static_cast<int>(sql.size());
    for (std::size_t k = from + 1; k < t.size() && fin == sql.size(); ++k) {
        if (t[k].nivel != 0) continue;
        for (const char* p : {"WHERE", "GROUP", "HAVING", "WINDOW", "ORDER", "LIMIT", "UNION",
                              "INTERSECT", "EXCEPT"})
            if (es_palabra(sql, t[k], p)) fin = t[k].inicio;
        if (es_simbolo(t[k], u';')) fin = t[k].inicio;
    }
    resto = sql.mid(t[from].inicio, fin - t[from].inicio);
    return r;
}

}  // namespace tarnex::detalle::analisis_sql

#include "ui/dialogs/search/ConsultaBusqueda.h"
#include "ui/dialogs/search/ModeloRegistros.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/DefinicionCompartida.h"
#include "core/data/ErroresDatos.h"
#include "core/data/IndiceBusqueda.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/Formato.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace tarnex::busqueda {

namespace {

const QString Cabecera = QStringLiteral("Cabecera ");

const QStringList& cabeceras_venta() {
    static const QStringList t = {
        QStringLiteral("Cabecera Partes de Asistencia"),
        QStringLiteral("Cabecera Presupuestos de Venta"),
        QStringLiteral("Cabecera Facturas ProForma"),
        QStringLiteral("Cabecera Pedidos de Clientes"),
        QStringLiteral("Cabecera Albaranes de Venta"),
        QStringLiteral("Cabecera Facturas de Venta"),
        QStringLiteral("Cabecera Notas de Venta"),
    };
    return t;
}

const QStringList& cabeceras_compra() {
    static const QStringList t = {
        QStringLiteral("Cabecera Pedidos a Proveedores"),
        QStringLiteral("Cabecera Albaranes de Compra"),
        QStringLiteral("Cabecera Facturas de Compra"),
        QStringLiteral("Cabecera Notas de Compra"),
    };
    return t;
}

const QString NumeroEmision = QStringLiteral("Numero Emision");

bool emite_numero(const QString& tabla) {
    return tabla == QLatin1String("Cabecera Facturas de Venta") ||
           tabla == QLatin1String("Cabecera Tickets de Venta");
}

QStringList lista(std::initializer_list<const char*> textos) {
    QStringList l;
    for (const char* t : textos) l << QString::fromUtf8(t);
    return l;
}

// The totals pseudo-fields, by the document families that offer them.
const QStringList& totales_facturas_venta() {
    static const QStringList t = lista(
        {"Suma Bruto", "Dtos. Lineales", "Importe Dto. PP", "Suma Neto", "Base Imponible",
         "% Retencion", "Importe Retencion", "Importe IVA", "Importe RE", "Base 4%", "Base 8%",
         "Base 18%", "IVA 4%", "IVA 8%", "IVA 18%", "RE 0.5%", "RE 1%", "RE 4%", "Gastos",
         "Portes", "Total", "Coste", "Beneficio", "Total Cobrado", "Pendiente Cobro"});
    return t;
}
const QStringList& totales_otras_ventas() {
    static const QStringList t =
        lista({"Suma Bruto", "Dtos. Lineales", "Importe Dto. PP", "Suma Neto", "Base Imponible",
               "Importe IVA", "Importe RE", "Gastos", "Portes", "Total", "Coste", "Beneficio"});
    return t;
}
const QStringList& totales_facturas_compra() {
    static const QStringList t = lista(
        {"Suma Bruto", "Dtos. Lineales", "Importe Dto. PP", "Suma Neto", "Base Imponible",
         "Importe IVA", "Importe RE", "Base 4%", "Base 8%", "Base 18%", "IVA 4%", "IVA 8%",
         "IVA 18%", "RE 0.5%", "RE 1%", "RE 4%", "Gastos", "Portes", "Total", "Total Pagado",
         "Pendiente Pago"});
    return t;
}
const QStringList& totales_otras_compras() {
    static const QStringList t =
        lista({"Suma Bruto", "Dtos. Lineales", "Importe Dto. PP", "Suma Neto", "Base Imponible",
               "Importe IVA", "Importe RE", "Gastos", "Portes", "Total"});
    return t;
}

QString texto_tipo(double tipo) {
    return QString::number(tipo, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

ClaseCampo clase_de(TipoCampo t) {
    switch (t) {
    case TipoCampo::Texto:
    case TipoCampo::Memo: return ClaseCampo::Texto;
    case TipoCampo::FechaHora: return ClaseCampo::Fecha;
    case TipoCampo::SiNo: return ClaseCampo::SiNo;
    default: return ClaseCampo::Numero;
    }
}

int bytes_de(TipoCampo t) {
    switch (t) {
    case TipoCampo::SiNo:
    case TipoCampo::Byte: return 1;
    case TipoCampo::Entero: return 2;
    case TipoCampo::Largo:
    case TipoCampo::Simple: return 4;
    default: return 8;
    }
}

bool alineada_izquierda(const QString& titulo) {
    static const QSet<QString> t = {NumeroEmision,
                                    QStringLiteral("Numero Gasto"),
                                    QStringLiteral("Numero Pago"),
                                    QStringLiteral("Numero Cobro"),
                                    QStringLiteral("Numero Ingreso"),
                                    QStringLiteral("Numero Recibo"),
                                    QStringLiteral("Numero Parte"),
                                    QStringLiteral("Numero"),
                                    QStringLiteral("Codigo")};
    return t.contains(titulo);
}

// A field of the table as the file names it; error 3265 when it has none of that name.
const DefCampo& campo_de(const DefTabla& def, const QString& nombre) {
    if (const DefCampo* c = def.campo(nombre)) return *c;
    throw ErrorTarnex(errores::ElementoNoEncontrado,
                      QStringLiteral("Elemento no encontrado en esta colección: %1").arg(nombre));
}

ErrorTarnex tipo_incorrecto(const QString& texto) {
    return ErrorTarnex(errores::ConversionNoValida,
                       QStringLiteral("No coinciden los tipos: '%1'").arg(texto));
}

// The user's pattern in SQLite's LIKE with "\" as escape: "*" and "?" keep their meaning, while
// "%", "_" and "\" match themselves.
QString patron_like(const QString& texto) {
    QString p;
    p.reserve(texto.size() + 4);
    for (QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_') {
            p += u'\\';
            p += c;
        } else if (c == u'*') {
            p += u'%';
        } else if (c == u'?') {
            p += u'_';
        } else {
            p += c;
        }
    }
    return p;
}

// The literal start of a "Empieza por" text (up to its first "*" or "?"), and whether the text is
// that start alone or followed only by "*".
QString inicio_literal(const QString& texto, bool& solo) {
    qsizetype fin = 0;
    while (fin < texto.size() && texto.at(fin) != u'*' && texto.at(fin) != u'?') ++fin;
    qsizetype resto = fin;
    while (resto < texto.size() && texto.at(resto) == u'*') ++resto;
    solo = fin > 0 && resto == texto.size();
    return texto.left(fin);
}

// The last search built on this thread whose statement does not depend on its text: a start of
// a column that leads an index (the text only bound). The next search of the same dialog state
// with another such text takes its statement and binds the new text. The definition is held, so
// that a table changed since (a new definition) never matches.
struct UltimaBusqueda {
    std::shared_ptr<const DefTabla> def;
    Estado e;  // without its text
    bool solo_rango = false;
    std::array<double, 5> iva{}, re{};  // the rates the columns' names were read with
    Consulta c;
    // For a column with a start index (of the table itself): the column, and whether the
    // statement reads the page from it (por_inicio); another text is bound only where that
    // choice stays.
    QString columna_inicio;
    std::optional<bool> por_inicio;
};

// The same dialog state but for the text searched for (`a` holds none).
bool mismo_estado(const Estado& a, const Estado& b) {
    Estado sin_texto = b;
    sin_texto.texto_busqueda.clear();
    return a == sin_texto;
}

thread_local std::optional<UltimaBusqueda> ultima;

// A longer start walks the rows of its first characters in key order, checking the whole start
// on each: about a page times group/range rows read from the table, where sorting the range
// reads its entries of the index of the column and the key. Bounded counts decide: a range of
// fewer than MinimoInicio entries is sorted; a wider one is walked while its group holds fewer
// than GrupoInicio times that (a page then reads at most that many pages of rows), and sorted
// otherwise.
constexpr int MinimoInicio = 2000;
constexpr int GrupoInicio = 4;

// Whether a start of a column with a start index (sql_indice_inicio) reads its page from that
// index: a start of its length always (every row of its group is a match); a shorter one never;
// a longer one as the counts above say.
bool por_inicio(BaseDatos& bd, const QString& tabla, const QString& columna, const QString& prefijo) {
    const qsizetype largo = prefijo.toUcs4().size();
    if (largo < LargoInicio) return false;
    if (largo == LargoInicio) return true;
    const QString t = cita_identificador(tabla), c = cita_identificador(columna);
    const qint64 rango =
        bd.valor_consulta(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %2 >= ?1 AND %2 < ?2 LIMIT %3)")
                              .arg(t, c)
                              .arg(MinimoInicio),
                          {prefijo, prefijo + QChar(0xFFFF)})
            .toLongLong();
    if (rango < MinimoInicio) return false;
    const qint64 maximo = qint64(MinimoInicio) * GrupoInicio;
    return bd.valor_consulta(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE substr(%2,1,%3) COLLATE "
                                            "NOCASE = substr(?1,1,%3) LIMIT %4)")
                                 .arg(t, c)
                                 .arg(LargoInicio)
                                 .arg(maximo),
                             {prefijo})
               .toLongLong() < maximo;
}

// Whether the table has the start index of its index `indice`.
bool tiene_inicio(BaseDatos& bd, const QString& tabla, const QString& indice) {
    return !bd.valor_consulta(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?1"),
                              {nombre_indice_inicio(tabla, indice)})
                .isNull();
}

// Whether the table's search index can narrow a search of the pattern in the column: an index
// over the column and a run of three characters it can answer (`match`, the pattern's MATCH
// text, empty without one). The rows other copies of the program noted are brought up first.
// Any failure of the index leaves the plain search.
bool indice_sirve(BaseDatos& bd, const QString& tabla, const QString& columna, const QString& match) {
    try {
        if (match.isEmpty()) return false;
        if (!columnas_indice_busqueda(bd, tabla).contains(columna)) return false;
        try {
            adelanta_indice_busqueda(bd, tabla);
        } catch (const std::exception&) {
            // Another program writing: the rows noted are read as they are.
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The most candidates of the search index that a page reads sorted: reading the table in its
// order costs about a page times rows/c rows when c candidates are spread over it; each
// candidate costs about as much as eight rows read in order (found by its identity, checked,
// sorted). So the index serves while c stays under the square root of page times rows over
// eight.
qint64 maximo_candidatos(qint64 filas) {
    constexpr qint64 Pagina = ModeloRegistros::Pagina;
    return std::max<qint64>(2000, static_cast<qint64>(std::sqrt(double(filas) * Pagina / 8.0)));
}

// The highest row identity stands for the number of rows without counting them (kept while the
// file does not change: the user typing on asks again at every keystroke).
qint64 filas_de(BaseDatos& bd, const QString& tabla) { return filas_busqueda(bd, tabla); }

// The rows of the table's search index that can hold the pattern, as a subquery with one
// parameter (its MATCH text, `match`), for an index that serves the search (indice_sirve); empty
// when it has more candidates than a page reads sorted (maximo_candidatos).
QString filtro_indice(BaseDatos& bd, const QString& tabla, const QString& columna, const QString& match) {
    try {
        const QString sub = filas_indice_busqueda(tabla, columna);
        const qint64 maximo = maximo_candidatos(filas_de(bd, tabla));
        const qint64 n =
            bd.valor_consulta(
                  QStringLiteral("SELECT count(*) FROM (%1 LIMIT %2)").arg(sub).arg(maximo + 1), {match})
                .toLongLong();
        return n <= maximo ? sub : QString();
    } catch (const std::exception&) {
        return {};
    }
}

// Whether the table has a unique index of the key alone.
bool clave_unica(const DefTabla& def, const QString& clave) {
    for (const DefIndice& i : def.Indices)
        if (i.Unico && i.Campos.size() == 1 &&
            i.Campos.front().compare(clave, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A split page's walk of the key's index (see pagina_partida): the first keys it samples, one in
// this many of the rows, and the most it walks, one in this many.
constexpr qint64 MuestraClave = 256;
constexpr qint64 MaximoClave = 4;

// `texto` with its parameters numbered from `primero` on ("?N"), in their order; quoted names
// and texts are left as they are.
QString numera_parametros(const QString& texto, int primero, int* siguiente = nullptr) {
    QString r;
    r.reserve(texto.size() + 16);
    QChar comilla;
    for (QChar ch : texto) {
        if (!comilla.isNull()) {
            if (ch == comilla) comilla = QChar();
        } else if (ch == u'"' || ch == u'\'') {
            comilla = ch;
        } else if (ch == u'?') {
            r += u'?' + QString::number(primero++);
            continue;
        }
        r += ch;
    }
    if (siguiente) *siguiente = primero;
    return r;
}

// A condition that no index narrows, over a table whose key has an index of its own: SQLite
// walks that index for the key order and reads every row by its identity, about twice as slow
// as reading the table in its own order, which costs a whole read of the table when few rows
// match. The pages then walk the key's index only as far as the matches of its first keys say
// that a page lies (none in the first of 256 rows: that far; at most a quarter of the rows), and
// read the rest in the table's order, or in that of an index that holds what the condition
// reads, sorting its matches: the same rows in the same order, at most a little more than one
// read of the table when the sample was right and a read and a half when it was not. Rows
// without a key come first, as in the key's order. `cabeza` is the statement up to its
// condition, `condicion` from " WHERE".
void pagina_partida(BaseDatos& bd, const DefTabla& def, const QString& campo_clave, const QString& cabeza,
                    const QString& condicion, Consulta& c) {
    constexpr qint64 Pagina = ModeloRegistros::Pagina;
    const DefCampo& clave = campo_de(def, campo_clave);
    if (!clave_unica(def, clave.Nombre) || !condicion.startsWith(QLatin1String(" WHERE "))) return;
    const QString tabla = cita_identificador(def.Nombre);
    const QString k = cita_identificador(clave.Nombre);
    const QString condicion_n = numera_parametros(condicion.mid(7), 1);
    const int n = static_cast<int>(c.valores.size());
    // (Kept while the file holds still: the user typing on asks for the same places again.)
    auto clave_en = [&](qint64 posicion) { return clave_busqueda_en(bd, def.Nombre, clave.Nombre, posicion); };
    const qint64 filas = filas_de(bd, def.Nombre);
    const qint64 muestra = std::max<qint64>(Pagina, filas / MuestraClave);
    QVariant cota = clave_en(muestra);
    // A table of fewer keys is walked whole in less than one read.
    if (cota.isNull()) return;
    const qint64 halladas =
        bd.valor_consulta(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %2 < ?%3 AND (%4) ORDER BY %2 "
                                         "LIMIT %5)")
                              .arg(tabla, k, QString::number(n + 1), condicion_n, QString::number(Pagina)),
                          c.valores + QVariantList{cota})
            .toLongLong();
    if (halladas > 0 && halladas < Pagina) {
        // Twice as far as a page lies by the sample, while walking there costs less than a read.
        const qint64 lejos = 2 * Pagina * muestra / halladas;
        if (lejos < filas / 2) {
            const QVariant otra = clave_en(std::min(lejos, filas / MaximoClave));
            if (!otra.isNull()) cota = otra;
        }
    }
    const QString tamano = QStringLiteral("?%1").arg(n + 1), primera = QStringLiteral("?%1").arg(n + 2),
                  hasta = QStringLiteral("?%1").arg(n + 3);
    const QString seleccion = cabeza.left(cabeza.size() - (QStringLiteral(" FROM ") + tabla).size());
    const QString hasta_pagina = QStringLiteral(" LIMIT %1 + %2").arg(tamano, primera);
    auto parte = [&](const QString& donde, const QString& orden) {
        return QStringLiteral("SELECT * FROM (%1 FROM %2 WHERE %3 ORDER BY %4%5)")
            .arg(seleccion, tabla, donde, orden, hasta_pagina);
    };
    // The rest is read in the order of the table, or of an index that holds every column the
    // condition reads (the "+" keeps SQLite from walking the key's index again): only the
    // page's matches are then read from the table.
    const QString resto =
        QStringLiteral("rowid IN (SELECT rowid FROM %1 WHERE (%2) AND +%3 >= %4 ORDER BY +%3%5)")
            .arg(tabla, condicion_n, k, hasta, hasta_pagina);
    c.sql_pagina = parte(QStringLiteral("%1 IS NULL AND (%2)").arg(k, condicion_n), k) + QStringLiteral(" UNION ALL ") +
                   parte(QStringLiteral("%1 < %2 AND (%3)").arg(k, hasta, condicion_n), k) +
                   QStringLiteral(" UNION ALL ") + parte(resto, QLatin1Char('+') + k) +
                   QStringLiteral(" LIMIT %1 OFFSET %2").arg(tamano, primera);
    c.valores_pagina = {cota};
}

// Where a page of a search the search index narrows lies when the table's rows were added in
// about the order of their keys, as in most files: the first matches in the table's order, the
// index's candidates read in the order of their identities, are then the first in key order.
// That holds when no row after the last of them has a key below the highest of theirs (nor
// none), which the key's index alone tells by walking its keys up to that one: about as many as
// the rows the table's order read, each far smaller than a row. When it does not hold, or when
// those rows lie so far apart that sorting the index's candidates costs less, the page is the
// statement's own in key order, with the index's candidates or without them as filtro_indice
// would choose; that count is made only then. `cabeza` is the statement up to its condition,
// `condicion` the whole condition with the index's candidates (from " WHERE", numbered from 1,
// their MATCH text at `match`) and `sin_indice` the same without them.
void pagina_en_orden_de_filas(BaseDatos& bd, const DefTabla& def, const QString& campo_clave,
                              const QString& cabeza, const QString& condicion,
                              const QString& sin_indice, int match, const QString& columna,
                              Consulta& c) {
    const QString tabla = cita_identificador(def.Nombre);
    const QString k = cita_identificador(campo_de(def, campo_clave).Nombre);
    const int n = static_cast<int>(c.valores.size());
    const QString tamano = QStringLiteral("?%1").arg(n + 1),
                  primera = QStringLiteral("?%1").arg(n + 2);
    const QString hasta = QStringLiteral("(%1 + %2)").arg(tamano, primera);
    const qint64 filas = filas_de(bd, def.Nombre);
    const qint64 maximo = maximo_candidatos(filas);
    const QString respuesta =
        numera_parametros(filas_indice_busqueda_en_orden(def.Nombre, columna), match);
    const QString pendientes = filas_pendientes_indice_busqueda(def.Nombre);
    // The first matches by identity among the index's candidates and among the rows noted since.
    auto primeras = [&](const QString& origen, const QString& orden) {
        return QStringLiteral(
                   "SELECT * FROM (SELECT %1.rowid AS r, %1.%2 AS k FROM (SELECT fila AS \"fila "
                   "del indice\" "
                   "FROM (%3)) AS i CROSS JOIN %1 ON %1.rowid = i.\"fila del indice\" WHERE %4%5 "
                   "LIMIT %6)")
            .arg(tabla, k, origen, sin_indice, orden, hasta);
    };
    const QString seleccion =
        cabeza.left(cabeza.size() - (QStringLiteral(" FROM ") + tabla).size());
    const QString orden = QStringLiteral(" ORDER BY ") + k;
    auto limite = [&](const QString& cuando) {
        return QStringLiteral(" LIMIT CASE %1 END OFFSET %2").arg(cuando, primera);
    };
    // The statement's own page in key order, with the index's candidates (while they are few
    // enough to sort) or without them; none when the table's order holds the page.
    auto en_orden_de_clave = [&](const QString& donde, bool con_candidatas) {
        return QStringLiteral(" UNION ALL SELECT * FROM (%1%2%3%4)")
            .arg(cabeza, donde, orden,
                 limite(QStringLiteral("WHEN (SELECT si FROM \"en orden\") THEN 0 WHEN (SELECT n "
                                       "FROM \"candidatas del indice\") <= %1 THEN %2 ELSE %3")
                            .arg(maximo)
                            .arg(con_candidatas ? tamano : QStringLiteral("0"),
                                 con_candidatas ? QStringLiteral("0") : tamano)));
    };
    // The walk of the keys is tried while it costs less than sorting the candidates: one read and
    // sorted costs about as much as 25 keys walked, and the matches up to row u stand for about
    // m * rows / u candidates (m the rows the pages need), so while u * u < 25 * m * rows.
    c.sql_pagina =
        QStringLiteral(
            "WITH \"primeras filas\"(r, k) AS MATERIALIZED (SELECT r, k FROM (%1 UNION %2) ORDER "
            "BY r "
            "LIMIT %3), "
            "\"hasta la ultima\"(ultima, mayor, leidas) AS MATERIALIZED (SELECT max(r), max(k), "
            "count(*) "
            "FROM \"primeras filas\"), "
            "\"en orden\"(si) AS MATERIALIZED (SELECT CASE WHEN leidas < %3 THEN 1 "
            "WHEN ultima * ultima > %4 * %3 THEN 0 "
            "WHEN EXISTS (SELECT 1 FROM %5 WHERE %6 < mayor AND +rowid > ultima) THEN 0 "
            "WHEN EXISTS (SELECT 1 FROM %5 WHERE %6 IS NULL AND +rowid > ultima) THEN 0 ELSE 1 END "
            "FROM \"hasta la ultima\"), "
            "\"candidatas del indice\"(n) AS MATERIALIZED (SELECT count(*) FROM (SELECT fila FROM "
            "(%7) UNION ALL %8 "
            "LIMIT %9)) ")
            .arg(primeras(respuesta, QString()),
                 primeras(pendientes, QStringLiteral(" ORDER BY r")), hasta)
            .arg(QString::number(25 * filas), tabla, k, respuesta, pendientes)
            .arg(maximo + 1) +
        QStringLiteral(
            "SELECT * FROM (%1 FROM %2 WHERE rowid IN (SELECT r FROM \"primeras filas\")%3%4)")
            .arg(seleccion, tabla, orden,
                 limite(QStringLiteral("WHEN (SELECT si FROM \"en orden\") THEN %1 ELSE 0")
                            .arg(tamano))) +
        en_orden_de_clave(condicion, true) + en_orden_de_clave(QStringLiteral(" WHERE ") + sin_indice, false);
    // Tried first: the first keys, twice as many as the pages need, walked in the key's index,
    // each row checked and the page's own columns read in one pass. When they hold a whole page,
    // it is the page of the whole table in key order (no later key sorts before them), and the
    // plan above is not run. A table with rows without a key leaves them to that plan (they come
    // first, in no order of their own): the first key is then none and this gives no row.
    c.sql_primeras =
        QStringLiteral("%1 FROM %2 WHERE (SELECT %3 FROM %2 ORDER BY %3 LIMIT 1) IS NOT NULL AND %3 <= "
                       "coalesce((SELECT %3 FROM %2 ORDER BY %3 LIMIT 1 OFFSET 2 * %4 - 1), (SELECT max(%3) FROM %2)) "
                       "AND (%5)%6 LIMIT %7 OFFSET %8")
            .arg(seleccion, tabla, k, hasta, sin_indice, orden, tamano, primera);
}

}  // namespace

Familia familia_tabla(const QString& tabla) {
    if (cabeceras_venta().contains(tabla)) return Familia::CabeceraVenta;
    if (cabeceras_compra().contains(tabla)) return Familia::CabeceraCompra;
    return Familia::Normal;
}

QString tipo_documento(const QString& tabla) {
    return tabla.startsWith(Cabecera) ? tabla.mid(Cabecera.size()) : tabla;
}

QString palabra_entidad(const QString& tabla) {
    return familia_tabla(tabla) == Familia::Normal ? tabla : tabla.mid(Cabecera.size());
}

QStringList campos_totales(const QString& tabla) {
    if (tabla == QLatin1String("Cabecera Facturas de Venta") ||
        tabla == QLatin1String("Cabecera Notas de Venta"))
        return totales_facturas_venta();
    if (familia_tabla(tabla) == Familia::CabeceraVenta) return totales_otras_ventas();
    if (tabla == QLatin1String("Cabecera Facturas de Compra") ||
        tabla == QLatin1String("Cabecera Notas de Compra"))
        return totales_facturas_compra();
    if (familia_tabla(tabla) == Familia::CabeceraCompra) return totales_otras_compras();
    if (tabla == QLatin1String("Partes de Trabajo")) return {QStringLiteral("Total")};
    return {};
}

bool columnas_totales(const QString& campo) {
    if (campo == NumeroEmision) return true;
    for (const QStringList* l : {&totales_facturas_venta(), &totales_facturas_compra()})
        if (l->contains(campo)) return true;
    // The rates' columns all end in "%"; a field name seldom does.
    if (!campo.endsWith(u'%')) return false;
    const auto& e = estado();
    for (double t : e.TiposIVA) {
        if (campo == QStringLiteral("Base ") + texto_tipo(t) + u'%' ||
            campo == QStringLiteral("IVA ") + texto_tipo(t) + u'%')
            return true;
    }
    for (double t : e.TiposRE)
        if (campo == QStringLiteral("RE ") + texto_tipo(t) + u'%') return true;
    return false;
}

QStringList contenido_lista_campos(const DefTabla& tabla) {
    QStringList l;
    for (const DefCampo& c : tabla.Campos) l << c.Nombre;
    if (emite_numero(tabla.Nombre)) l << NumeroEmision;
    l << campos_totales(tabla.Nombre);
    return l;
}

QStringList campos_iniciales(const QString& tabla, const QString& campo1,
                             const QString& campo2) {
    QStringList l = {campo1, campo2};
    if (emite_numero(tabla)) l << NumeroEmision;
    const Familia f = familia_tabla(tabla);
    if (f == Familia::CabeceraVenta) l << lista({"Cliente", "Total"});
    else if (f == Familia::CabeceraCompra) l << lista({"Proveedor", "Total"});
    static const QHash<QString, QStringList> usuales = {
        {QStringLiteral("Articulos"), lista({"PVP 1", "Stock", "Ubicacion"})},
        {QStringLiteral("Clientes"), lista({"Poblacion", "Telefono 1", "Domicilio"})},
        {QStringLiteral("Proveedores"), lista({"Poblacion", "Telefono 1", "Domicilio"})},
        {QStringLiteral("Representantes"), lista({"Aplicar Comisión", "% Comisión"})},
        {QStringLiteral("Formas de Pago"), lista({"Nombre"})},
        {QStringLiteral("Obras"), lista({"Cliente"})},
        {QStringLiteral("Partes de Trabajo"), lista({"Obra", "Empleado"})},
        {QStringLiteral("Recibos de Clientes"), lista({"Vencimiento", "Cliente"})},
        {QStringLiteral("Cobros de Notas de Venta"), lista({"Vencimiento", "Cliente"})},
        {QStringLiteral("Pagos a Proveedores"), lista({"Vencimiento", "Proveedor"})},
        {QStringLiteral("Pagos de Notas de Compra"), lista({"Vencimiento", "Proveedor"})},
        {QStringLiteral("Pagos a Representantes"), lista({"Vencimiento", "Representante"})},
        {QStringLiteral("Pagos a Empleados"), lista({"Vencimiento", "Empleado"})},
        {QStringLiteral("Telefonos"), lista({"Letra", "E-Mail"})},
        {QStringLiteral("Ingresos"), lista({"Causante", "Importe"})},
        {QStringLiteral("Gastos"), lista({"Causante", "Importe"})},
    };
    l << usuales.value(tabla);
    return l;
}

QStringList contenido_campos_busqueda(const DefTabla& tabla, QString* inicial) {
    QStringList l;
    for (const DefCampo& c : tabla.Campos) l << c.Nombre;
    auto inserta = [&l](qsizetype posicion, const char* nombre) {
        l.insert(std::min(posicion, l.size()), QString::fromUtf8(nombre));
    };
    QString primero;
    switch (familia_tabla(tabla.Nombre)) {
    case Familia::CabeceraVenta:
        inserta(4, "Razon Social Cliente");
        inserta(5, "Referencia Articulo");
        inserta(6, "Descripcion Articulo");
        primero = QStringLiteral("Razon Social");
        break;
    case Familia::CabeceraCompra:
        inserta(3, "Razon Social Proveedor");
        inserta(4, "Referencia Articulo");
        inserta(5, "Descripcion Articulo");
        inserta(7, "Codigo Obra");
        primero = QStringLiteral("Razon Social Proveedor");
        break;
    case Familia::Normal: break;
    }
    if (inicial) *inicial = primero;
    return l;
}

Consulta construye_consulta(BaseDatos& bd, const Estado& e) {
    Consulta c;
    c.tabla = e.Tabla;
    c.familia = familia_tabla(e.Tabla);
    const bool cabecera = c.familia != Familia::Normal;
    // 3265 for a table the file lacks. Held, not copied: a search is built at every keystroke.
    const std::shared_ptr<const DefTabla> definicion = definicion_compartida(bd, e.Tabla);
    const DefTabla& def = *definicion;
    const auto& programa = estado();
    if (ultima && ultima->def == definicion && ultima->iva == programa.TiposIVA && ultima->re == programa.TiposRE &&
        mismo_estado(ultima->e, e)) {
        bool solo = false;
        const QString prefijo = inicio_literal(e.texto_busqueda, solo);
        if (!prefijo.isEmpty() && solo == ultima->solo_rango &&
            (!ultima->por_inicio ||
             por_inicio(bd, ultima->def->Nombre, ultima->columna_inicio, prefijo) == *ultima->por_inicio)) {
            // The values the text gives come first, in the order the statement reads them.
            Consulta c = ultima->c;
            qsizetype i = 0;
            if (!solo) c.valores[i++] = patron_like(e.texto_busqueda) + u'%';
            c.valores[i++] = prefijo;
            c.valores[i] = prefijo + QChar(0xFFFF);
            return c;
        }
    }
    // Whether the statement built reads the text only through its bound values.
    bool solo_valores = false, solo_rango_ultima = false;
    // A start of a column of the table itself, and the number of its parameter.
    QString prefijo_inicio, columna_inicio;
    int parametro_inicio = 0;
    std::optional<bool> inicio_ultima;
    const QString m = cabecera ? QStringLiteral("M.") : QString();
    auto columna_de = [&](const DefCampo& campo) { return m + cita_identificador(campo.Nombre); };
    auto columna_sql = [&](const QString& campo) { return columna_de(campo_de(def, campo)); };
    // The key's field and column, looked up once, when first needed.
    const DefCampo* campo_clave = nullptr;
    QString columna_clave;
    auto clave = [&]() -> const QString& {
        if (!campo_clave) {
            campo_clave = &campo_de(def, e.Campo1);
            columna_clave = columna_de(*campo_clave);
        }
        return columna_clave;
    };

    // Columns: every selected item in its order; table fields read from the statement.
    QStringList seleccion;
    auto en_seleccion = [&seleccion](const QString& expresion) {
        seleccion << expresion;
        return static_cast<int>(seleccion.size() - 1);
    };
    if (cabecera) {
        en_seleccion(QStringLiteral("DISTINCT ") + clave());
        en_seleccion(columna_sql(e.Campo2));
    }
    for (const QString& item : e.campos) {
        Columna col;
        col.titulo = item;
        col.clave = item == e.Campo1;
        if (columnas_totales(item)) {
            col.clase = ClaseCampo::Calculada;
            col.derecha = true;
        } else {
            const DefCampo& campo = campo_de(def, item);
            col.clase = clase_de(campo.Tipo);
            col.derecha = col.clase == ClaseCampo::Numero;
            col.tamano = bytes_de(campo.Tipo);
            if (cabecera && item == e.Campo1) col.origen = 0;
            else if (cabecera && item == e.Campo2) col.origen = 1;
            else col.origen = en_seleccion(columna_de(campo));
        }
        if (alineada_izquierda(item)) col.derecha = false;
        c.columnas.push_back(col);
    }
    if (seleccion.isEmpty())
        throw ErrorTarnex(errores::SqlNoValida,
                          QStringLiteral("No se ha elegido ningún dato a mostrar"));

    // The issued number, one text; an invoice not issued yet reads " - ". Its counter is Null in
    // rows older than the column and 0, the column's default, in the others.
    if (emite_numero(e.Tabla)) {
        const DefCampo* numero = def.campo(QStringLiteral("numeroE"));
        const DefCampo* serie = def.campo(QStringLiteral("SerieE"));
        QString expresion = QStringLiteral("' - '");
        if (numero && serie)
            expresion = QStringLiteral("CASE WHEN COALESCE(%1,0)=0 THEN ' - ' "
                                       "ELSE CAST(%1 AS TEXT) || ' - ' || COALESCE(%2,'') END")
                            .arg(m + cita_identificador(numero->Nombre),
                                 m + cita_identificador(serie->Nombre));
        const int origen = en_seleccion(expresion);
        for (Columna& col : c.columnas)
            if (col.titulo == NumeroEmision) col.origen = origen;
    }
    if (c.familia == Familia::CabeceraVenta) en_seleccion(QStringLiteral("C.\"Razon Social\""));
    if (c.familia == Familia::CabeceraCompra) en_seleccion(QStringLiteral("P.\"Razon Social\""));

    QString sql = QStringLiteral("SELECT ") + seleccion.join(QLatin1Char(','));
    const QString tabla = cita_identificador(def.Nombre);
    const QString lineas =
        cita_identificador(QStringLiteral("Lineas ") + tipo_documento(e.Tabla));
    if (c.familia == Familia::CabeceraVenta)
        sql += QStringLiteral(" FROM %1 AS M LEFT JOIN \"Clientes\" AS C ON M.\"Cliente\"=C.\"Codigo\""
                              " LEFT JOIN %2 AS L ON M.\"Numero\"=L.\"Numero\"")
                   .arg(tabla, lineas);
    else if (c.familia == Familia::CabeceraCompra)
        sql += QStringLiteral(" FROM %1 AS M LEFT JOIN \"Proveedores\" AS P ON "
                              "M.\"Proveedor\"=P.\"Codigo\" LEFT JOIN %2 AS L ON "
                              "M.\"Numero\"=L.\"Numero\"")
                   .arg(tabla, lineas);
    else
        sql += QStringLiteral(" FROM ") + tabla;

    // The column that alone decides the rows, when the condition reads no other.
    const qsizetype inicio_condicion = sql.size();
    QString columna_condicion;
    // A search whose rows no index narrows: neither the search index nor a range of an index.
    bool sin_estrechar = false;
    // The search index's candidates in the condition, from `filtro_desde` to `filtro_hasta`, and
    // whether the page may lie in the table's order.
    qsizetype filtro_desde = -1, filtro_hasta = -1;
    bool por_filas = false;
    QString columna_indice;
    if (!e.Actualiza && e.modo == Modo::Seleccion && e.Tabla != QLatin1String("Telefonos")) {
        const DefCampo& campo = campo_de(def, e.campo_seleccion);
        const QString f = m + cita_identificador(campo.Nombre);
        columna_condicion = campo.Nombre;
        switch (clase_de(campo.Tipo)) {
        case ClaseCampo::Texto:
            sql += QStringLiteral(" WHERE %1 BETWEEN ? AND ?").arg(f);
            c.valores << e.desde << e.hasta;
            break;
        case ClaseCampo::Fecha: {
            // Both days whole: a stored value with a time on the last day is still in range.
            const QDate desde = es_fecha(e.desde) ? a_fecha(e.desde) : QDate();
            const QDate hasta = es_fecha(e.hasta) ? a_fecha(e.hasta) : QDate();
            if (!desde.isValid()) throw tipo_incorrecto(e.desde);
            if (!hasta.isValid()) throw tipo_incorrecto(e.hasta);
            sql += QStringLiteral(" WHERE %1 >= ? AND %1 < ?").arg(f);
            c.valores << desde << hasta.addDays(1);
            break;
        }
        default: {
            const auto desde = lee_numero(e.desde);
            const auto hasta = lee_numero(e.hasta);
            if (!desde) throw tipo_incorrecto(e.desde);
            if (!hasta) throw tipo_incorrecto(e.hasta);
            sql += QStringLiteral(" WHERE %1 BETWEEN ? AND ?").arg(f);
            c.valores << *desde << *hasta;
            break;
        }
        }
    } else if (!e.Actualiza && e.modo == Modo::Busqueda) {
        const QString& s = e.campo_busqueda;
        QString x;
        bool texto = true;
        // The table and column behind x, and how the statement names that table.
        QString tabla_x, columna_x, alias_x;
        if (c.familia == Familia::CabeceraVenta && s == QLatin1String("Razon Social Cliente")) {
            x = QStringLiteral("C.\"Razon Social\"");
            tabla_x = QStringLiteral("Clientes");
            columna_x = QStringLiteral("Razon Social");
            alias_x = QStringLiteral("C.");
        } else if (c.familia == Familia::CabeceraCompra &&
                   s == QLatin1String("Razon Social Proveedor")) {
            x = QStringLiteral("P.\"Razon Social\"");
            tabla_x = QStringLiteral("Proveedores");
            columna_x = QStringLiteral("Razon Social");
            alias_x = QStringLiteral("P.");
        } else if (cabecera && s == QLatin1String("Referencia Articulo"))
            x = QStringLiteral("L.\"Articulo\"");
        else if (cabecera && s == QLatin1String("Descripcion Articulo"))
            x = QStringLiteral("L.\"Descripcion\"");
        else {
            const DefCampo& campo = campo_de(def, s);
            x = m + cita_identificador(campo.Nombre);
            texto = clase_de(campo.Tipo) == ClaseCampo::Texto;
            tabla_x = def.Nombre;
            columna_x = campo.Nombre;
            alias_x = m;
        }
        const QString t = patron_like(e.texto_busqueda);
        const QString& opcion = e.opcion_busqueda;
        const bool empieza = opcion == QLatin1String("Empieza por");
        const QString patron = empieza                                   ? t + u'%'
                               : opcion == QLatin1String("Termina por") ? u'%' + t
                                                                          : u'%' + t + u'%';
        // The case-blind LIKE cannot use an index; a range on the field's own collation (case-blind
        // for every letter) can, for the literal start of the text. When the text is that start
        // alone (or followed only by "*"), the range finds exactly the rows LIKE finds and stands
        // in its place; otherwise it narrows the rows LIKE is asked about.
        QString prefijo;
        bool solo_rango = false;
        if (empieza && texto) prefijo = inicio_literal(e.texto_busqueda, solo_rango);
        if (solo_rango) {
            sql += QStringLiteral(" WHERE %1 >= ? AND %1 < ?").arg(x);
            c.valores << prefijo << prefijo + QChar(0xFFFF);
        } else {
            sql += QStringLiteral(" WHERE %1 LIKE ? ESCAPE '\\'").arg(x);
            c.valores << patron;
        }
        // A field that leads an index of its table answers "Empieza por" by the range.
        bool con_rango = false;
        if (empieza && tabla_x == def.Nombre)
            for (const DefIndice& i : def.Indices)
                if (!i.Campos.isEmpty() && i.Campos.front().compare(columna_x, Qt::CaseInsensitive) == 0)
                    con_rango = true;
        bool por_indice = false;
        if (texto && !con_rango && !tabla_x.isEmpty()) {
            // A search in a column of the table itself, whose key has an index of its own: the
            // page may lie in the table's order (pagina_en_orden_de_filas), which reads the
            // index's candidates as it needs them and counts them only when it does not.
            const QString match = consulta_indice_busqueda(patron);
            const bool sirve = indice_sirve(bd, tabla_x, columna_x, match);
            por_filas = sirve && !cabecera && tabla_x == def.Nombre &&
                        clave_unica(def, campo_de(def, e.Campo1).Nombre);
            const QString indice = !sirve     ? QString()
                                   : por_filas ? filas_indice_busqueda(tabla_x, columna_x)
                                               : filtro_indice(bd, tabla_x, columna_x, match);
            por_indice = !indice.isEmpty();
            if (por_filas) columna_indice = columna_x;
            if (por_indice) {
                filtro_desde = sql.size();
                sql += QStringLiteral(" AND %1rowid IN (%2)").arg(alias_x, indice);
                filtro_hasta = sql.size();
                c.valores << match;
            }
        }
        if (!solo_rango && !prefijo.isEmpty()) {
            sql += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(x);
            c.valores << prefijo << prefijo + QChar(0xFFFF);
        }
        if (!prefijo.isEmpty() && tabla_x == def.Nombre) columna_condicion = columna_x;
        sin_estrechar = !cabecera && !por_indice && !(con_rango && !prefijo.isEmpty());
        solo_valores = con_rango && !por_indice && !prefijo.isEmpty();
        if (solo_valores && tabla_x == def.Nombre) {
            prefijo_inicio = prefijo;
            columna_inicio = columna_x;
            parametro_inicio = static_cast<int>(c.valores.size()) - 1;
        }
        solo_rango_ultima = solo_rango;
        if (e.NoCompuestos || e.SoloCompuestos || e.SoloMaterial || e.SoloManodeObra)
            columna_condicion.clear();
        if (e.NoCompuestos) sql += QStringLiteral(" AND \"Compuesto\"=0");
        if (e.SoloCompuestos) sql += QStringLiteral(" AND \"Compuesto\"<>0");
        if (e.SoloMaterial) {
            sql += QStringLiteral(" AND \"Tipo Articulo\"=?");
            c.valores << QStringLiteral("Material");
        }
        if (e.SoloManodeObra) {
            sql += QStringLiteral(" AND \"Tipo Articulo\"=?");
            c.valores << QStringLiteral("Mano de Obra");
        }
    }
    const QString orden = QStringLiteral(" ORDER BY ") + clave();
    // A range of a column with an index of that column and the key gives its matches in key
    // order from the index alone: the page's rows are chosen there, and only they are read
    // from the table.
    if (!cabecera && !columna_condicion.isEmpty() &&
        columna_condicion.compare(e.Campo1, Qt::CaseInsensitive) != 0) {
        for (const DefIndice& i : def.Indices)
            if (i.Campos.size() == 2 && i.Campos[0].compare(columna_condicion, Qt::CaseInsensitive) == 0 &&
                i.Campos[1].compare(campo_clave->Nombre, Qt::CaseInsensitive) == 0) {
                // A start of the column's start index's length or longer: the rows of its first
                // characters walked in key order, each checked against the whole start, as far
                // as the page goes.
                if (parametro_inicio > 0 && columna_inicio.compare(columna_condicion, Qt::CaseInsensitive) == 0 &&
                    !sql_indice_inicio(def, i).isEmpty() && tiene_inicio(bd, def.Nombre, i.Nombre)) {
                    inicio_ultima = por_inicio(bd, def.Nombre, columna_inicio, prefijo_inicio);
                    if (*inicio_ultima) {
                        c.sql_pagina = sql +
                                       QStringLiteral(" AND substr(%1,1,%2) COLLATE NOCASE = substr(?%3,1,%2)")
                                           .arg(cita_identificador(columna_inicio))
                                           .arg(LargoInicio)
                                           .arg(parametro_inicio) +
                                       orden + QStringLiteral(" LIMIT ? OFFSET ?");
                        break;
                    }
                }
                c.sql_pagina = sql.left(inicio_condicion) +
                               QStringLiteral(" WHERE rowid IN (SELECT rowid FROM %1%2%3 LIMIT ? OFFSET ?)")
                                   .arg(tabla, sql.mid(inicio_condicion), orden) +
                               orden;
                break;
            }
    }
    if (c.sql_pagina.isEmpty() && por_filas && filtro_desde >= 0) {
        int siguiente = 1;
        const QString antes = numera_parametros(
            sql.mid(inicio_condicion, filtro_desde - inicio_condicion), 1, &siguiente);
        const int match = siguiente;
        const QString despues = numera_parametros(sql.mid(filtro_hasta), match + 1);
        pagina_en_orden_de_filas(bd, def, e.Campo1, sql.left(inicio_condicion),
                                 numera_parametros(sql.mid(inicio_condicion), 1),
                                 antes.mid(7) + despues, match, columna_indice, c);
    }
    if (c.sql_pagina.isEmpty() && sin_estrechar)
        pagina_partida(bd, def, e.Campo1, sql.left(inicio_condicion), sql.mid(inicio_condicion), c);
    sql += orden;
    c.sql = sql;
    if (solo_valores) {
        Estado sin_texto = e;
        sin_texto.texto_busqueda.clear();
        ultima = UltimaBusqueda{definicion, std::move(sin_texto), solo_rango_ultima, programa.TiposIVA,
                                programa.TiposRE, c, columna_inicio, inicio_ultima};
    }
    return c;
}

namespace {
const std::array<std::array<const char*, 3>, 5> busquedas_codigo{{
    {"Cliente", "Clientes", "Razon Social"},
    {"Proveedor", "Proveedores", "Razon Social"},
    {"Obra", "Obras", "Nombre"},
    {"Representante", "Representantes", "Nombre"},
    {"Empleado", "Empleados", "Nombre"},
}};
}  // namespace

ViaCelda via_celda(const Consulta& c, const Columna& col) {
    // texto_celda takes the first two ways from here; the list makes their texts itself.
    if (col.origen < 0) return ViaCelda::Otra;
    if (col.clave) {
        if (c.familia != Familia::Normal) return ViaCelda::Otra;
        return col.clase == ClaseCampo::Texto ? ViaCelda::Tal : ViaCelda::Otra;
    }
    if (col.titulo == NumeroEmision || col.clase == ClaseCampo::Calculada) return ViaCelda::Otra;
    for (const auto& b : busquedas_codigo)
        if (col.titulo == QLatin1String(b[0])) return ViaCelda::Otra;
    if (col.titulo == QLatin1String("Importe")) return ViaCelda::Otra;
    return ViaCelda::Formato;
}

QString texto_celda(const Consulta& c, const Columna& col, const Recordset& rs) {
    std::vector<QVariant> fila(static_cast<std::size_t>(rs.Campos()));
    for (std::size_t i = 0; i < fila.size(); ++i) fila[i] = rs.valor(static_cast<int>(i));
    return texto_celda(c, col, fila);
}

QString texto_celda(const Consulta& c, const Columna& col, const std::vector<QVariant>& fila) {
    auto valor = [&fila](int i) {
        return i >= 0 && static_cast<std::size_t>(i) < fila.size() ? fila[static_cast<std::size_t>(i)] : QVariant();
    };
    const QVariant v = valor(col.origen);
    switch (via_celda(c, col)) {
        case ViaCelda::Tal: return v.toString();
        case ViaCelda::Formato: return formatea(v);
        case ViaCelda::Otra: break;
    }
    const bool cabecera = c.familia != Familia::Normal;
    if (col.clave) {
        if (cabecera) return formatea(v, std::nullopt, 7);
        if (col.clase == ClaseCampo::Texto) return v.toString();
        return formatea(v, std::nullopt, static_cast<qint16>(col.tamano));
    }
    if (col.titulo == NumeroEmision) {
        const QString t = v.toString();
        return t == QLatin1String(" - ") ? QString() : t;
    }
    if (col.clase == ClaseCampo::Calculada) {
        // The document totals: the engine of the documents area, by the row's number.
        const qint32 numero = a_largo(formatea(valor(0)));
        return total_documento(numero, tipo_documento(c.tabla), QString(), col.titulo, true);
    }
    for (const auto& [titulo, tabla, nombre] : busquedas_codigo)
        if (col.titulo == QLatin1String(titulo))
            return descripcion_codigo(QString::fromUtf8(tabla), formatea(v),
                                      QString::fromUtf8(nombre), true, true);
    if (col.titulo == QLatin1String("Importe")) return formatea(v, estado().MonedaPrincipal);
    return formatea(v);
}

}  // namespace tarnex::busqueda

/*
 * Moves an article's detail lines between their database tables and rows of cell texts, and prices
 * the component lines of a composed article. A DefinicionLineas names the table, its columns and
 * its key columns, so one set of functions reads, fingerprints and rewrites lots, barcodes and
 * serial numbers alike. A caller that wants to detect changes made meanwhile takes huella_lineas
 * when it reads the lines and hands the result back to escribe_lineas. Both write functions delete
 * the article's lines and insert them anew inside one transaction. The calculations at the end
 * work on rows already in memory and touch no table.
 */
#include "masters/articles/LineasArticulo.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"

#include <QDate>

namespace tarnex {

namespace {

using T = TipoColumnaLinea;

QString formatea_columna(T tipo, const QVariant& v) {
    switch (tipo) {
        case T::Texto: return formatea(v);
        // A zero date is shown as an empty cell, the counterpart of valor_columna, which stores a
        // null for it.
        case T::Fecha: return es_fecha_cero(v.toDate()) ? QString() : formatea(v.toDate());
        case T::Cantidad: return formatea(v.toDouble(), formato::Cantidades);
        case T::Precio: return formatea(v.toDouble(), formato::Euros);
        case T::Descuento: return formatea(v.toDouble(), formato::Descuento);
    }
    return {};
}

// Turns a cell text back into the value to store. What reaches the table is the number as the text
// gives it, so decimals that formatea_columna left out of the text are not written back.
QVariant valor_columna(T tipo, const QString& texto) {
    switch (tipo) {
        case T::Texto: return texto;
        case T::Fecha: {
            // A text that is no date is stored without a date.
            if (!es_fecha(texto)) return QVariant();
            const QDate d = a_fecha(texto);
            return es_fecha_cero(d) ? QVariant() : QVariant(d);
        }
        // Quantity, price and discount are all plain numbers in the table; they differ only in how
        // they are formatted.
        default: return a_simple(texto);
    }
}

// The bracketed names of the columns that have a table field, in column order. The SELECT and
// INSERT statements are both built from this list, so the loops that walk the columns beside them
// must skip the same columns, those with a null campo, or values land in the wrong field.
QStringList campos_guardados(const DefinicionLineas& d) {
    QStringList r;
    for (const ColumnaLinea& c : d.columnas)
        if (c.campo) r << QStringLiteral("[%1]").arg(QString::fromUtf8(c.campo));
    return r;
}

}  // namespace

// The numbers in braces after the columns are the key columns, as zero-based positions: lot,
// expiry and quantity. Moving a column means updating them, and suma_lotes too, which takes the
// quantity from position 2.
const DefinicionLineas& lineas_lotes() {
    static const DefinicionLineas d{"Articulos por Lotes",
                                    {{"Lote", "Lote", T::Texto, 25},
                                     {"Caducidad", "Caducidad", T::Fecha, 10},
                                     {"Cantidad", "Cantidad", T::Cantidad, 14},
                                     {"Notas", "Notas", T::Texto, 40}},
                                    {0, 1, 2},
                                    true,
                                    "lotes_",
                                    "Lotes y Caducidad"};
    return d;
}

// Code and description are the key columns, so a row holding only notes is not stored.
const DefinicionLineas& lineas_codigos_barras() {
    static const DefinicionLineas d{"Articulos por Codigos de Barras",
                                    {{"Código Barras", "Codigo Barras", T::Texto, 25},
                                     {"Descripcion", "Descripcion", T::Texto, 60},
                                     {"Notas", "Notas", T::Texto, 40}},
                                    {0, 1},
                                    false,
                                    "barras_",
                                    "Códigos de Barras"};
    return d;
}

const DefinicionLineas& lineas_numeros_serie() {
    static const DefinicionLineas d{"Articulos por Numeros de Serie",
                                    {{"Número Serie", "Numero Serie", T::Texto, 30},
                                     {"Descripción", "Descripcion", T::Texto, 60},
                                     {"Notas", "Notas", T::Texto, 40}},
                                    {0, 1},
                                    true,
                                    "serie_",
                                    "Números de Serie"};
    return d;
}

// The rows come back in line order but without their [Linea] numbers, so gaps left by skipped rows
// are closed here and the next save renumbers them.
std::vector<FilaLinea> lee_lineas(BaseDatos& bd, const DefinicionLineas& d,
                                  const QString& articulo) {
    std::vector<FilaLinea> r;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1 FROM [%2] WHERE [Articulo] = ? ORDER BY "
                                              "[Linea]")
                                   .arg(campos_guardados(d).join(QStringLiteral(", ")),
                                        QString::fromUtf8(d.tabla)),
                               TipoRecordset::Dinamico, {articulo});
    for (; !rs->Eof(); rs->MoveNext()) {
        FilaLinea f;
        // Position in the recordset, which advances only for stored columns; a column without a
        // field gets an empty cell and consumes no value.
        int i = 0;
        for (const ColumnaLinea& c : d.columnas)
            f << (c.campo ? formatea_columna(c.tipo, rs->valor(i++)) : QString());
        r.push_back(f);
    }
    // An article without lines still yields one blank row as wide as the definition. Saving it
    // untouched stores nothing, because fila_se_guarda rejects it.
    if (r.empty()) r.push_back(FilaLinea(static_cast<int>(d.columnas.size())));
    return r;
}

// Joins the raw stored values of the article's lines into one text to compare later. [Linea] is
// included, so a mere renumbering also changes it; no lines give an empty text.
QString huella_lineas(BaseDatos& bd, const DefinicionLineas& d, const QString& articulo) {
    QString h;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Linea], %1 FROM [%2] WHERE [Articulo] = ? "
                                              "ORDER BY [Linea]")
                                   .arg(campos_guardados(d).join(QStringLiteral(", ")),
                                        QString::fromUtf8(d.tabla)),
                               TipoRecordset::Dinamico, {articulo});
    const int n = rs->Campos();
    for (; !rs->Eof(); rs->MoveNext()) {
        for (int i = 0; i < n; ++i) {
            const QVariant v = rs->valor(i);
            h += v.isNull() ? QStringLiteral("\x01") : v.toString();
            h += QChar(0x1F);
        }
        h += QChar(0x1E);
    }
    return h;
}

// A row is worth storing when at least one key column is filled; text in other columns alone does
// not count.
bool fila_se_guarda(const DefinicionLineas& d, const FilaLinea& fila) {
    for (int c : d.columnas_clave) {
        const QString t = fila.value(c);
        // Quantities are compared as numbers, because a formatted zero is a non-empty text and
        // would otherwise make a blank row count as filled.
        if (d.columnas[static_cast<std::size_t>(c)].tipo == T::Cantidad) {
            if (a_simple(t) != 0) return true;
        } else if (!t.isEmpty()) {
            return true;
        }
    }
    return false;
}

// Replaces all the article's lines with the given rows. With a fingerprint, it throws before
// deleting anything if the stored lines no longer match it; without one, the check is skipped.
void escribe_lineas(BaseDatos& bd, const DefinicionLineas& d, const QString& articulo,
                    const std::vector<FilaLinea>& filas, const std::optional<QString>& huella) {
    // Opened before the fingerprint is read, so that the check, the delete and the inserts belong
    // to the same transaction.
    Transaccion tr(bd);
    if (huella && huella_lineas(bd, d, articulo) != *huella)
        throw ErrorTarnex(ErrorLineasCambiadas, QString::fromUtf8(TextoLineasCambiadas));
    const QString tabla = QString::fromUtf8(d.tabla);
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Articulo] = ?").arg(tabla), {articulo});
    const QStringList campos = campos_guardados(d);
    // Two more marks than fields, for [Articulo] and [Linea]: the four lot fields need six.
    QStringList marcas(campos.size() + 2, QStringLiteral("?"));
    const QString sql = QStringLiteral("INSERT INTO [%1] ([Articulo], [Linea], %2) VALUES (%3)")
                            .arg(tabla, campos.join(QStringLiteral(", ")),
                                 marcas.join(QStringLiteral(", ")));
    for (std::size_t r = 0; r < filas.size(); ++r) {
        if (!fila_se_guarda(d, filas[r])) continue;
        // The line number is the row's place in the grid, so with the second of three rows blank,
        // the stored lines are 1 and 3.
        QVariantList p{articulo, static_cast<qint32>(r + 1)};
        for (std::size_t c = 0; c < d.columnas.size(); ++c)
            if (d.columnas[c].campo)
                p << valor_columna(d.columnas[c].tipo, filas[r].value(static_cast<int>(c)));
        bd.Execute(sql, p);
    }
    tr.confirma();
}

// Normalises what was typed in a cell. No value means the text is not an acceptable date, while an
// empty date is valid and stays empty.
std::optional<QString> texto_celda(TipoColumnaLinea tipo, const QString& texto) {
    switch (tipo) {
        case T::Texto: return texto;
        case T::Fecha: {
            QString t = texto.trimmed();
            if (t.isEmpty()) return QString();
            // Allows dates typed without separators: "010226" becomes "01-02-26" and "01022026"
            // becomes "01-02-2026". Shorter texts are left as they are, and the result is still
            // checked below.
            if (!es_fecha(t) && t.size() > 5) t = t.left(2) + '-' + t.mid(2, 2) + '-' + t.mid(4);
            if (!es_fecha(t)) return std::nullopt;
            const auto f = lee_fecha_hora(t);
            if (!f || !f->fecha.isValid()) return std::nullopt;
            return formatea(f->fecha);
        }
        case T::Cantidad: return formatea(a_simple(texto), formato::Cantidades);
        case T::Precio: return formatea(a_simple(texto), formato::Euros);
        case T::Descuento: return formatea(a_simple(texto), formato::Descuento);
    }
    return texto;
}

QString suma_lotes(const std::vector<FilaLinea>& filas) {
    double s = 0;
    for (const FilaLinea& f : filas) s += a_simple(f.value(2));
    return formatea(s, formato::Cantidades);
}

// Every character other than a letter, digit, hyphen or space becomes an underscore, so "AB/12.3"
// with the prefix "lotes_" gives "lotes_AB_12_3.xlsx".
QString nombre_fichero_exportacion(const QString& prefijo, const QString& articulo) {
    QString limpio;
    for (QChar c : articulo)
        limpio += c.isLetterOrNumber() || c == '-' || c == ' ' ? c : QChar('_');
    return prefijo + limpio + QStringLiteral(".xlsx");
}

// The amounts in the result run parallel to the lines given. The variable part is a percentage on
// the sum of amounts, and the fixed part is added after it, untouched by the percentage. One line
// of 2 at 10 with 10 % discount amounts to 18; with fijo 5 and variable 20 the total is 5 + 1.2 *
// 18 = 26.6.
TotalesComposicion calcula_composicion(const std::vector<LineaComposicion>& lineas, double fijo,
                                       double variable) {
    TotalesComposicion t;
    double suma = 0;
    for (const LineaComposicion& l : lineas) {
        double importe = l.cantidad * l.precio;
        importe -= importe * l.descuento / 100;
        t.importes.push_back(importe);
        suma += importe;
        t.cantidades += l.cantidad;
        t.suma_coste += l.coste;
    }
    t.total = fijo + (1 + variable / 100) * suma;
    return t;
}

namespace {

// The sale price field of tariff n, under whichever name the file has.
QString campo_tarifa(BaseDatos& bd, int n) {
    const DefTabla t = bd.definicion_tabla(QStringLiteral("Articulos"));
    // The spelling with a space wins when both exist; an empty result tells the caller that the
    // file has neither.
    for (const QString& c : {QStringLiteral("PVP %1").arg(n), QStringLiteral("PVP%1").arg(n)})
        if (t.posicion_campo(c) >= 0) return c;
    return {};
}

}  // namespace

// Reads the components in line order, with the cost taken from each component's own article. The
// left join keeps lines whose reference matches no article; their cost is null and reads as 0.
std::vector<LineaComposicion> lee_composicion(BaseDatos& bd, const QString& articulo,
                                              bool recalcular, int tarifa) {
    const DefTabla art = bd.definicion_tabla(QStringLiteral("Articulos"));
    const QString coste = art.posicion_campo(QStringLiteral("Precio Medio Compra")) >= 0
                              ? QStringLiteral("a.[Precio Medio Compra]")
                              : QStringLiteral("NULL");
    const QString pvp = campo_tarifa(bd, tarifa);
    // Recalculating takes the article's present price in the given tariff instead of the one
    // stored in the line. If the tariff has no field, or the reference no article, the price
    // becomes 0.
    const QString precio = recalcular ? (pvp.isEmpty() ? QStringLiteral("NULL")
                                                        : QStringLiteral("a.[%1]").arg(pvp))
                                      : QStringLiteral("c.[Precio]");
    // A file without the discount field reads as 0 % on each line, which keeps the six result
    // positions fixed.
    const bool con_descuento = bd.definicion_tabla(QStringLiteral("Articulos Compuestos"))
                                   .posicion_campo(QStringLiteral("Descuento")) >= 0;
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT c.[Referencia], c.[Descripcion], %1, c.[Cantidad], %2, %3 FROM "
                       "[Articulos Compuestos] c LEFT JOIN [Articulos] a ON a.[Referencia] = "
                       "c.[Referencia] WHERE c.[Articulo] = ? ORDER BY c.[Linea]")
            .arg(coste, precio, con_descuento ? QStringLiteral("c.[Descuento]") : QStringLiteral("0")),
        TipoRecordset::Dinamico, {articulo});
    std::vector<LineaComposicion> r;
    for (; !rs->Eof(); rs->MoveNext())
        r.push_back({rs->valor(0).toString(), rs->valor(1).toString(), rs->valor(2).toDouble(),
                     rs->valor(3).toDouble(), rs->valor(4).toDouble(), rs->valor(5).toDouble()});
    return r;
}

void escribe_composicion(BaseDatos& bd, const QString& articulo,
                         const std::vector<LineaComposicion>& lineas) {
    Transaccion tr(bd);
    bd.Execute(QStringLiteral("DELETE FROM [Articulos Compuestos] WHERE [Articulo] = ?"), {articulo});
    qint32 linea = 0;
    for (const LineaComposicion& l : lineas) {
        // Counted before the skip below, so a blank line leaves a gap and the others keep their
        // grid position.
        ++linea;
        // A line needs a reference or a description to be stored; a quantity or price alone is
        // dropped.
        if (l.referencia.isEmpty() && l.descripcion.isEmpty()) continue;
        bd.Execute(QStringLiteral("INSERT INTO [Articulos Compuestos] ([Articulo], [Linea], "
                                  "[Referencia], [Descripcion], [Cantidad], [Precio], [Descuento]) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {articulo, linea, l.referencia, l.descripcion, l.cantidad, l.precio,
                    l.descuento});
    }
    tr.confirma();
}

}  // namespace tarnex

/*
 * Turns a purchase document as read into grid rows of text cells, and grid rows back into the
 * lines to store. The two directions are tied by the row marks: `filas_compra` gives a note's
 * title the stored reference and its other rows a "+n" mark, and `lineas_de_filas` keeps the first
 * as a reference line and drops the second. A change to the marks on one side must be matched on
 * the other. The kind's words and the list tab's source are both drawn from `TipoCompras`.
 */
#include "documents/compras/MuestraCompras.h"

#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/PerfilLineas.h"
#include "documents/totales/LineasAlbaran.h"
#include "ui/controls/ModeloListaPaginada.h"

namespace tarnex {

namespace {

// Sized by the work's name, so a row has a cell for that index too.
constexpr int kColumnas = col_compras::NombreObra + 1;

// The cells must exist before they are filled: `QStringList` does not grow when a position past
// its end is assigned.
QStringList celdas_vacias() {
    QStringList c;
    for (int i = 0; i < kColumnas; ++i) c << QString();
    return c;
}

// Currency 1 formats cost and price as pesetas; any other value, 0 included, as euros. Quantity,
// discount and rates do not depend on it.
QStringList celdas_de_linea(const LineaCompra& l, qint16 moneda) {
    const int kind = moneda == 1 ? formato::Pesetas : formato::Euros;
    QStringList c = celdas_vacias();
    c[col::Articulo] = l.articulo;
    c[col::Descripcion] = l.descripcion;
    c[col::Coste] = formatea(l.coste, kind);
    c[col::Lote] = l.lote;
    // A line without expiry date gets an empty cell, which `linea_de_celdas` reads back as no
    // date.
    c[col::Caducidad] = l.caducidad.isValid() ? formatea(l.caducidad) : QString();
    c[col::Serie] = l.numero_serie;
    c[col::Cantidad] = formatea(l.cantidad, formato::Cantidades);
    c[col::Precio] = formatea(l.precio, kind);
    c[col::Descuento] = formatea(l.descuento, formato::Descuento);
    c[col::IVA] = formatea(l.iva);
    c[col::RE] = formatea(l.re);
    // Work 0 means none: code and name both stay empty and no name is looked up.
    if (l.obra != 0) {
        c[col_compras::Obra] = QString::number(l.obra);
        // A work that is not there shows no name.
        c[col_compras::NombreObra] = descripcion_codigo(QStringLiteral("Obras"), l.obra, QStringLiteral("Nombre"));
    }
    return c;
}

}  // namespace

// The four words are matched to the struct's fields by position. All are strings, so a swapped
// pair would still compile.
PalabrasCompra palabras_compra(const QString& tipo) {
    const TipoCompras t(tipo);
    return {t.rotulo_su_numero(), t.columna_su_numero(), t.tabla_pagos(), t.palabra_pago()};
}

FilasCompra filas_compra(const DocCompraLeido& d) {
    using Clase = FilaCompraMostrada::Clase;
    FilasCompra r;
    std::vector<FilaMostrada>& filas = r.filas;
    filas.reserve(d.filas.size());
    // Each note's title row carries its stored reference line, once.
    const std::vector<LineaCompra>& lineas = d.documento.lineas;
    // One flag per stored line, so that two references to the same note number serve two titles in
    // turn instead of the first one twice.
    std::vector<bool> usadas(lineas.size(), false);
    const auto referencia = [&](qint32 albaran) {
        for (std::size_t i = 0; i < lineas.size(); ++i)
            if (!usadas[i] && es_linea_albaran(lineas[i].articulo) &&
                numero_de_linea_albaran(lineas[i].articulo) == albaran) {
                usadas[i] = true;
                return lineas[i].articulo;
            }
        // No stored reference is left for this note, so one is built with the number padded to
        // seven digits: 42 gives "ALBARAN0000042".
        return QStringLiteral("ALBARAN%1").arg(albaran, 7, 10, QLatin1Char('0'));
    };
    // Advanced at each title before its rows are marked, so the first note's rows carry "+1" and
    // the second's "+2". This relies on a title coming ahead of its rows.
    int nota = 0;  // the place of the note whose rows come
    for (const FilaCompraMostrada& x : d.filas) {
        FilaMostrada f;
        switch (x.clase) {
            case Clase::Linea:
                f.celdas = celdas_de_linea(x.linea, x.moneda);
                // A row from a note is marked as expanded; the document's own line keeps an empty
                // mark, and is bold when its description is the section total text.
                if (x.albaran != 0) f.marca = marca_expansion(nota);
                else f.negrita = x.linea.descripcion == texto_total_partida();
                break;
            case Clase::TituloAlbaran:
                ++nota;
                f.celdas = celdas_vacias();
                f.celdas[col::Descripcion] = x.texto;
                f.cabecera_albaran = true;
                f.marca = referencia(x.albaran);
                break;
            case Clase::DescuentoPP:
                // No rates of its own: the note's discount comes off each of the note's rates.
                f.celdas = celdas_vacias();
                f.celdas[col::Descripcion] = x.texto;
                // As quantity times price, -1 makes the price count against the note: a price of
                // 3,00 gives -3,00.
                f.celdas[col::Cantidad] = QStringLiteral("-1");
                f.celdas[col::Precio] = x.precio;
                f.marca = marca_expansion(nota);
                // Keyed by the same mark as the note's lines, which is how the percentage finds
                // them.
                r.pronto_pago[f.marca] = x.descuento_pp;
                break;
            // This row is the note's whole presence in the grid. It carries the reference itself,
            // so that a save keeps the note, and it does not advance the count.
            case Clase::AlbaranVacio:
                f.celdas = celdas_vacias();
                f.vacia = true;
                f.marca = referencia(x.albaran);
                break;
        }
        filas.push_back(std::move(f));
    }
    return r;
}

// The work's name is not read back, since it follows from the code. Amounts come back as plain
// numbers, without their currency.
std::optional<LineaCompra> linea_de_celdas(const QStringList& c) {
    if (fila_sin_datos(c)) return std::nullopt;
    // `value` gives an empty text for a position past the end, so a row shorter than the grid can
    // be read.
    const auto t = [&](int i) { return c.value(i); };
    LineaCompra l;
    l.articulo = t(col::Articulo);
    l.descripcion = t(col::Descripcion);
    l.coste = a_doble(t(col::Coste));
    l.lote = t(col::Lote);
    const QDate f = a_fecha(t(col::Caducidad));
    if (f.isValid() && !t(col::Caducidad).isEmpty()) l.caducidad = f;
    l.numero_serie = t(col::Serie);
    l.cantidad = a_doble(t(col::Cantidad));
    l.precio = a_doble(t(col::Precio));
    l.descuento = a_doble(t(col::Descuento));
    l.iva = a_doble(t(col::IVA));
    l.re = a_doble(t(col::RE));
    l.obra = a_largo(t(col_compras::Obra));
    return l;
}

// Marks "", "ALBARAN0000042", "+1", "+1" give two lines: the document's own and the reference.
std::vector<LineaCompra> lineas_de_filas(const std::vector<std::pair<QStringList, QString>>& filas) {
    std::vector<LineaCompra> r;
    for (const auto& [celdas, marca] : filas) {
        // Tested before the next case: "+1" is not empty either and would be stored as an article.
        if (es_marca_expansion(marca)) continue;
        if (!marca.isEmpty()) {
            // The mark goes in as the article; the other fields keep their defaults.
            LineaCompra referencia;
            referencia.articulo = marca;
            r.push_back(std::move(referencia));
            continue;
        }
        if (auto l = linea_de_celdas(celdas)) r.push_back(std::move(*l));
    }
    return r;
}

OrigenListaPaginada origen_lista_compras(const TipoCompras& tipo) {
    OrigenListaPaginada o;
    o.tabla = tipo.tabla_cabecera();
    o.campo_clave = QStringLiteral("Numero");
    o.campo_nombre = QStringLiteral("Fecha");
    o.ancho_codigo = 7;
    const QString su_numero = tipo.columna_su_numero();
    o.campos = {QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Proveedor"), su_numero};
    o.orden_columnas = {QStringLiteral("Fecha"), QStringLiteral("Proveedor"), su_numero};
    // The supplier's code is fetched from the joined table besides the name, so that the row text
    // can tell a missing supplier from one without a name.
    o.union_nombre = {QStringLiteral("Proveedores"), QStringLiteral("Proveedor"), QStringLiteral("Razon Social"),
                      QStringLiteral("NombreProveedor"), QStringLiteral("CodigoProveedor")};
    // The column name is captured by value because the function is kept in `o` and runs after this
    // one has returned.
    o.columnas = [su_numero](const QVariantMap& f) {
        const QString proveedor = formatea(f.value(QStringLiteral("Proveedor"))) + QStringLiteral(". ") +
                                  (f.value(QStringLiteral("CodigoProveedor")).isNull()
                                       ? marca_no_existe()
                                       : formatea(f.value(QStringLiteral("NombreProveedor"))));
        return QStringList{formatea(f.value(QStringLiteral("Fecha"))), proveedor, formatea(f.value(su_numero))};
    };
    return o;
}

}  // namespace tarnex

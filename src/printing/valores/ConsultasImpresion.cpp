/*
 * Builds the SQL texts of the printing layer, with values left as ? parameters and only names and
 * ordering written into the text. The line queries grow out of the one-record query, so the key is
 * their first parameter. The closing list calls these same builders for each kind of document,
 * which keeps what is listed equal to what is run; a new builder has to be added to that list by
 * hand.
 */
#include "printing/valores/ConsultasImpresion.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "printing/formatos/FormatosDocumentos.h"
#include "printing/valores/ContextoImpresion.h"

namespace tarnex::impresion {

// A missing definition, a table without indexes and an index without fields all fall back to
// "Numero". Of an index on several fields just the first counts.
QString columna_clave(const DefTabla* definicion) {
    const DefIndice* ind = definicion ? definicion->primer_indice() : nullptr;
    return ind && !ind->Campos.isEmpty() ? ind->Campos.front() : QStringLiteral("Numero");
}

QString sql_registro(const QString& tabla, const QString& clave) {
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
        .arg(cita_identificador(tabla), cita_identificador(clave));
}

QString sql_lineas(const QString& tipo, const QString& clave, OrdenLineas orden, bool con_tipo) {
    QString sql = sql_registro(QStringLiteral("Lineas ") + tipo, clave);
    // Has to go in before the ORDER BY, and its ? follows the key's: callers bind the key first
    // and the type second.
    if (con_tipo) sql += QStringLiteral(" AND [Tipo] = ?");
    switch (orden) {
        case OrdenLineas::Linea: return sql + QStringLiteral(" ORDER BY [Linea]");
        // `Linea` settles the order among lines of the same article.
        case OrdenLineas::ArticuloLinea: return sql + QStringLiteral(" ORDER BY [Articulo], [Linea]");
        case OrdenLineas::TipoLinea: return sql + QStringLiteral(" ORDER BY [Tipo] DESC, [Linea]");
    }
    return sql;
}

OrdenLineas orden_articulos(const formatos::FormatoDocumento& formato) {
    return es_cierto(formato.valor(QStringLiteral("Ordenar Articulos"))) ? OrdenLineas::ArticuloLinea
                                                                         : OrdenLineas::Linea;
}

QString sql_componentes() {
    return QStringLiteral("SELECT * FROM [Articulos Compuestos] WHERE [Articulo] = ? ORDER BY [Linea]");
}

QString sql_lineas_prueba() {
    return QStringLiteral("SELECT * FROM [Lineas Pruebas Impresion] WHERE [Numero] = ? ORDER BY [Linea]");
}

// COALESCE counts a receipt with a null `Rectificativa` as one of an ordinary invoice; a bare
// comparison with null would leave it out of both variants. Callers bind the invoice number and
// then the offset: offset 2 gives the third receipt by due date, and no row when there are just
// two.
QString sql_recibo_factura(bool rectificativa) {
    return QStringLiteral("SELECT [Numero], [Importe], [Moneda], [Vencimiento] FROM "
                          "[Recibos de Clientes] WHERE [Factura] = ? AND COALESCE([Rectificativa], 0) %1 0 "
                          "ORDER BY [Vencimiento] LIMIT 1 OFFSET ?")
        .arg(rectificativa ? QStringLiteral("<>") : QStringLiteral("="));
}

// The key column is fixed as `Numero` here, not taken from the index. For a document without lines
// SUM gives one row holding null, not a zero.
QString sql_suma_cantidades(const QString& tipo) {
    return QStringLiteral("SELECT SUM([Cantidad]) FROM %1 WHERE [Numero] = ?")
        .arg(cita_identificador(QStringLiteral("Lineas ") + tipo));
}

bool tiene_suma_cantidades(const QString& tipo) {
    const ClaseDocumento* c = clase_documento(tipo);
    return c && c->suma_cantidades;
}

std::vector<ConsultaImpresion> consultas_impresion(BaseDatos& bd) {
    std::vector<ConsultaImpresion> r;
    // A table that the company lacks still gets a key name, so its query stays in the list instead
    // of dropping out unnoticed.
    const auto clave_de = [&bd](const QString& tabla) {
        if (!bd.existe_tabla(tabla)) return columna_clave(nullptr);
        const DefTabla d = bd.definicion_tabla(tabla);
        return columna_clave(&d);
    };
    const auto pon = [&r](const QString& tipo, const char* uso, const QString& sql) {
        r.push_back({tipo + QStringLiteral(": ") + QString::fromUtf8(uso), sql});
    };
    for (const formatos::TipoDocumento& t : formatos::tipos_documento()) {
        const QString clave = clave_de(t.tabla);
        pon(t.nombre, "registro", sql_registro(t.tabla, clave));
        // Kinds that are not printed as header and lines contribute just their record query.
        if (!es_tipo_documento(t.nombre)) continue;
        if (const ClaseDocumento* c = clase_documento(t.nombre); c && c->lineas_trabajo) {
            pon(t.nombre, "líneas de un tipo", sql_lineas(t.nombre, clave, OrdenLineas::Linea, true));
            pon(t.nombre, "líneas por tipo", sql_lineas(t.nombre, clave, OrdenLineas::TipoLinea));
        } else {
            pon(t.nombre, "líneas", sql_lineas(t.nombre, clave, OrdenLineas::Linea));
            pon(t.nombre, "líneas por artículo", sql_lineas(t.nombre, clave, OrdenLineas::ArticuloLinea));
        }
        if (tiene_suma_cantidades(t.nombre))
            pon(t.nombre, "cantidades", sql_suma_cantidades(t.nombre));
    }
    // Delivery notes printed inside an invoice are sought by their lines' own key.
    for (const QString& tipo : {documentos::AlbaranesVenta, documentos::AlbaranesCompra}) {
        // This key comes from the index of the lines table, whereas the loop above takes it from
        // the kind's own table, so the two texts for the same lines can differ.
        const QString clave = clave_de(QStringLiteral("Lineas ") + tipo);
        pon(tipo, "líneas de albarán", sql_lineas(tipo, clave, OrdenLineas::Linea));
        pon(tipo, "líneas de albarán por artículo", sql_lineas(tipo, clave, OrdenLineas::ArticuloLinea));
    }
    r.push_back({QStringLiteral("componentes"), sql_componentes()});
    r.push_back({QStringLiteral("líneas de prueba"), sql_lineas_prueba()});
    r.push_back({QStringLiteral("recibos"), sql_recibo_factura(false)});
    r.push_back({QStringLiteral("recibos de rectificativa"), sql_recibo_factura(true)});
    return r;
}

}  // namespace tarnex::impresion

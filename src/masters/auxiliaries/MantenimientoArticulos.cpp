/*
 * Builds the SQL behind the quick article maintenance. Reading turns the filter into at most one
 * WHERE condition and gives each record back as five display texts; writing turns edited texts
 * back into values, with one UPDATE per article that has something to store. Typed text travels
 * only as bound parameters, while the column name a filter puts into the SQL is taken from the
 * table's definition.
 */
#include "masters/auxiliaries/MantenimientoArticulos.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"

namespace tarnex {

QStringList campos_articulos(BaseDatos& bd) {
    QStringList r;
    for (const DefCampo& c : bd.definicion_tabla(QStringLiteral("Articulos")).Campos) r << c.Nombre;
    return r;
}

// The rate is a percentage: 200 at 10 gives 220 before formatting.
QString texto_pvp_con_iva(double precio, double tasa) {
    return formatea(precio + precio * tasa / 100, estado().MonedaPrincipal);
}

namespace {

// The backslash goes first, or those added for "%" and "_" would be doubled in turn; "5%" becomes
// "5\%".
QString escapa_patron(QString t) {
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return t;
}

// A bound of the range as the field's type compares it.
QVariant limite(TipoCampo tipo, const QString& texto) {
    switch (tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return texto;
    case TipoCampo::FechaHora: {
        const QDate d = a_fecha(texto);
        // A text that is no date gives a null bound, and BETWEEN with a null bound matches no row.
        return d.isValid() ? QVariant(d) : QVariant();
    }
    default:
        return a_doble(texto);
    }
}

}  // namespace

std::vector<FilaMantenimiento> lee_articulos_mantenimiento(BaseDatos& bd, const FiltroArticulos& f) {
    QString donde;
    QVariantList p;
    if (f.eleccion != EleccionArticulos::Todos) {
        // The field is one the table holds: it comes from the schema, never from typing.
        const DefTabla t = bd.definicion_tabla(QStringLiteral("Articulos"));
        const DefCampo* campo = nullptr;
        for (const DefCampo& c : t.Campos)
            if (c.Nombre.compare(f.campo, Qt::CaseInsensitive) == 0) campo = &c;
        if (!campo) throw ErrorTarnex(3265, QStringLiteral("Elemento no encontrado en esta colección."));
        const QString nombre = QStringLiteral("a.") + cita_identificador(campo->Nombre);
        if (f.eleccion == EleccionArticulos::Seleccion) {
            donde = QStringLiteral(" WHERE %1 BETWEEN ? AND ?").arg(nombre);
            p << limite(campo->Tipo, f.desde) << limite(campo->Tipo, f.hasta);
        } else {
            const QString t = escapa_patron(f.texto);
            donde = QStringLiteral(" WHERE %1 LIKE ? ESCAPE '\\'").arg(nombre);
            // "ab" is searched as "ab%", "%ab" or "%ab%".
            p << (f.modo == ModoBusqueda::Empieza   ? t + QLatin1Char('%')
                  : f.modo == ModoBusqueda::Termina ? QLatin1Char('%') + t
                                                    : QLatin1Char('%') + t + QLatin1Char('%'));
        }
    }
    // The left join keeps articles whose tax code has no match; their null rate counts as 0, so
    // the tax adds nothing.
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT a.[Referencia], a.[Descripcion], a.[Stock], a.[PVP 1], t.[IVA] "
                       "FROM [Articulos] a LEFT JOIN [Tipos de Impuestos] t "
                       "ON t.[Codigo] = a.[Tipo Impuesto]%1 ORDER BY a.[Referencia]")
            .arg(donde),
        TipoRecordset::Dinamico, p);
    std::vector<FilaMantenimiento> r;
    for (; !rs->Eof(); rs->MoveNext()) {
        // The price with tax is worked out from this text, the same one column 3 shows.
        const QString precio = formatea(rs->valor(3));
        const QVariant stock = rs->valor(2);
        r.push_back({formatea(rs->valor(0)), formatea(rs->valor(1)),
                     formatea(stock.isNull() ? QVariant() : QVariant(stock.toDouble()), formato::Cantidades),
                     precio, texto_pvp_con_iva(a_simple(precio), rs->valor(4).toDouble())});
    }
    return r;
}

void escribe_articulos_mantenimiento(BaseDatos& bd,
                                     const std::map<QString, CambiosArticulo>& cambios) {
    for (const auto& [referencia, celdas] : cambios) {
        QStringList asigna;
        QVariantList p;
        for (const auto& [columna, texto] : celdas) {
            if (columna == 1) {
                asigna << QStringLiteral("[Descripcion] = ?");
                p << texto;
            } else if (columna == 2) {
                asigna << QStringLiteral("[Stock] = ?");
                p << a_doble(texto);
            } else if (columna == 3) {
                asigna << QStringLiteral("[PVP 1] = ?");
                p << a_simple(texto);
            }
        }
        // With no known column there is nothing to set, and an UPDATE with an empty SET list is
        // not valid SQL.
        if (asigna.isEmpty()) continue;
        // The reference is bound last because its placeholder comes after those of the SET list.
        p << referencia;
        bd.Execute(QStringLiteral("UPDATE [Articulos] SET %1 WHERE [Referencia] = ?")
                       .arg(asigna.join(QStringLiteral(", "))),
                   p);
    }
}

}  // namespace tarnex

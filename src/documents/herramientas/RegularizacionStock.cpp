/*
 * Lists articles with their stock figures and writes back the stock the user has changed.
 * lee_stocks turns the filter into a query with bound values, and stores the current stock of each
 * row twice, as actual and leido. The caller may then edit actual, and graba_stock updates the
 * rows where the two differ. Quantities travel between both as formatted text.
 */
#include "documents/herramientas/RegularizacionStock.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/totales/CamposCalculados.h"

namespace tarnex {

namespace {

// Range limits are typed as text but must be compared in the field's own type: as texts, 10 would
// sort before 9. For a yes/no field, whatever is not Si, Verdadero or 1 counts as no.
QVariant valor_de_tipo(TipoCampo tipo, const QString& texto) {
    switch (tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return texto;
    case TipoCampo::FechaHora:
        return a_fecha(texto);
    case TipoCampo::SiNo:
        return texto.compare(QStringLiteral("Si"), Qt::CaseInsensitive) == 0 || texto == QLatin1String("1") ||
               texto.compare(QStringLiteral("Verdadero"), Qt::CaseInsensitive) == 0;
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo:
        return static_cast<qint64>(a_largo(texto));
    default:
        return a_doble(texto);
    }
}

// A null quantity stays an empty text, so it can be told from a stored 0.
QString cantidad(const QVariant& v) { return v.isNull() ? QString() : formatea(v, formato::Cantidades); }

}  // namespace

// Turns the user's wildcards * and ? into those of LIKE, and escapes characters LIKE would treat
// as special. With Contiene, a_b*c becomes %a\_b%c%. The backslash has to match the ESCAPE clause
// in lee_stocks.
QString patron_busqueda(const QString& texto, ModoBusquedaStock modo) {
    QString p;
    for (QChar c : texto) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) p += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('*')) p += QLatin1Char('%');
        else if (c == QLatin1Char('?')) p += QLatin1Char('_');
        else p += c;
    }
    const QString todo = QStringLiteral("%");
    switch (modo) {
    case ModoBusquedaStock::Empieza: return p + todo;
    case ModoBusquedaStock::Termina: return todo + p;
    case ModoBusquedaStock::Contiene: break;
    }
    return todo + p + todo;
}

std::vector<FilaStock> lee_stocks(BaseDatos& bd, const FiltroStock& filtro) {
    QString donde;
    QVariantList parametros;
    if (filtro.tipo != FiltroStock::Tipo::Todos) {
        const DefTabla def = bd.definicion_tabla(QStringLiteral("Articulos"));
        const DefCampo* campo = def.campo(filtro.campo);
        // An unknown field stops here, before its name could reach the query.
        if (!campo) throw ErrorTarnex(3265, QStringLiteral("Elemento no encontrado en esta colección"));
        // The name as the schema holds it, never as typed.
        const QString nombre = QLatin1Char('[') + campo->Nombre + QLatin1Char(']');
        if (filtro.tipo == FiltroStock::Tipo::Seleccion) {
            donde = QStringLiteral(" WHERE ") + nombre + QStringLiteral(" BETWEEN ? AND ?");
            parametros = {valor_de_tipo(campo->Tipo, filtro.desde), valor_de_tipo(campo->Tipo, filtro.hasta)};
        } else {
            donde = QStringLiteral(" WHERE ") + nombre + QStringLiteral(" LIKE ? ESCAPE '\\'");
            parametros = {patron_busqueda(filtro.texto, filtro.modo)};
        }
    }
    // The values are read by position below: 2 is the current stock and 3 the initial one.
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Referencia], [Descripcion], [Stock], [Stock Inicial] FROM "
                                              "[Articulos]") +
                                   donde + QStringLiteral(" ORDER BY [Referencia]"),
                               TipoRecordset::Dinamico, parametros);
    std::vector<FilaStock> filas;
    for (; !rs->Eof(); rs->MoveNext()) {
        FilaStock f;
        f.referencia = formatea(rs->valor(0));
        f.descripcion = formatea(rs->valor(1));
        f.inicial = cantidad(rs->valor(3));
        // Two computed fields per article, so 500 rows mean 1000 of these calls; a narrow filter
        // keeps the list quick.
        f.comprado = campo_calculado(QStringLiteral("Articulos"), f.referencia, QStringLiteral("Stock Comprado"));
        f.vendido = campo_calculado(QStringLiteral("Articulos"), f.referencia, QStringLiteral("Stock Vendido"));
        // Initial plus bought less sold: 10, 5 and 3 give 12. It is for comparison only and is
        // never written by graba_stock.
        f.calculado = cantidad(a_doble(f.inicial) + a_doble(f.comprado) - a_doble(f.vendido));
        f.actual = f.leido = cantidad(rs->valor(2));
        filas.push_back(std::move(f));
    }
    return filas;
}

GrabacionStock graba_stock(BaseDatos& bd, const std::vector<FilaStock>& filas) {
    GrabacionStock r;
    Transaccion t(bd);
    for (const FilaStock& f : filas) {
        // The comparison is between texts, so the same amount typed in another form counts as a
        // change and is written again.
        if (f.referencia.isEmpty() || f.actual == f.leido) continue;
        // No row updated means the article no longer exists under that reference; it is noted for
        // the caller and the remaining rows go on.
        if (bd.Execute(QStringLiteral("UPDATE [Articulos] SET [Stock] = ? WHERE [Referencia] = ?"),
                       {a_doble(f.actual), f.referencia}) == 0)
            r.desaparecidas << f.referencia;
        else
            ++r.escritas;
    }
    // Confirms even when some articles had disappeared; only an exception leaves the whole batch
    // unwritten.
    t.confirma();
    return r;
}

}  // namespace tarnex

/*
 * Converts the component lines of a composite article between the database, the texts an editor
 * shows and their totals. Numbers travel as formatted text: each step parses them with a_simple
 * and formats the result with texto_columna_composicion, so the column positions 0 to 5 must mean
 * the same in all the functions. Writing replaces the stored lines as a whole.
 */
#include "masters/auxiliaries/Composicion.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"

namespace tarnex {

namespace {

// Values kept in single precision are shown from their single value; amounts from their
// double, so that no cent is lost to single precision.
QVariant simple(double v) {
    return QVariant::fromValue(static_cast<float>(v));
}

}  // namespace

// Columns 2 and 4, and also 6, fall to the currency case; 6 is not part of a line but stands for
// its computed amount and the total.
QString texto_columna_composicion(int columna, double valor) {
    switch (columna) {
    case 3:
        return formatea(simple(valor), formato::Cantidades);
    case 5:
        return formatea(simple(valor), formato::Descuento);
    default:
        return formatea(valor, estado().MonedaPrincipal);
    }
}

// The LEFT JOIN keeps a line whose component is no longer in [Articulos]; its cost is then null
// and shows as zero. The description is the one stored with the line.
std::vector<LineaComposicion> lee_composicion(BaseDatos& bd, const QString& articulo) {
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT c.[Referencia], c.[Descripcion], a.[Precio Medio Compra], "
                       "c.[Cantidad], c.[Precio], c.[Descuento] FROM [Articulos Compuestos] c "
                       "LEFT JOIN [Articulos] a ON a.[Referencia] = c.[Referencia] "
                       "WHERE c.[Articulo] = ? ORDER BY c.[Linea]"),
        TipoRecordset::Dinamico, {articulo});
    std::vector<LineaComposicion> r;
    for (; !rs->Eof(); rs->MoveNext()) {
        LineaComposicion l;
        l[0] = formatea(rs->valor(0));
        l[1] = formatea(rs->valor(1));
        for (int c = 2; c < 6; ++c) l[c] = texto_columna_composicion(c, rs->valor(c).toDouble());
        r.push_back(l);
    }
    return r;
}

LineaComposicion linea_de_articulo(const QString& referencia, const QString& cantidad) {
    const QString tabla = QStringLiteral("Articulos");
    LineaComposicion l;
    l[0] = referencia;
    l[1] = descripcion_codigo(tabla, referencia, QStringLiteral("Descripcion"));
    l[2] = texto_columna_composicion(
        2, a_simple(descripcion_codigo(tabla, referencia, QStringLiteral("Precio Medio Compra"))));
    l[3] = cantidad.isEmpty() ? texto_columna_composicion(3, 1) : cantidad;
    l[4] = texto_columna_composicion(
        4, a_simple(descripcion_codigo(tabla, referencia, QStringLiteral("PVP 1"))));
    return l;
}

TotalesComposicionTextos totales_composicion(const std::vector<LineaComposicion>& lineas) {
    TotalesComposicionTextos t;
    // In double: in single precision a composition of 1.234.567,89 showed 1.234.567,88.
    double cantidades = 0, total = 0, coste = 0;
    for (const LineaComposicion& l : lineas) {
        const double c = a_simple(l[3]);
        double importe = c * a_simple(l[4]);
        // Quantity 3 at price 10 with 5 % discount gives 30 - 30 * 5 / 100 = 28.5. The unrounded
        // amount goes into the total, which can therefore differ slightly from the sum of the
        // amounts shown.
        importe = importe - importe * a_simple(l[5]) / 100;
        cantidades += c;
        total += importe;
        coste += a_simple(l[2]) * c;
        t.importes.push_back(texto_columna_composicion(6, importe));
    }
    const EstadoPrograma& e = estado();
    t.cantidades = texto_columna_composicion(3, cantidades);
    t.total = texto_columna_composicion(6, total);
    t.coste = texto_columna_composicion(2, coste);
    // The other currency from the total as shown.
    const double mostrado = a_simple(t.total);
    // Without a rate the text stays empty, which also avoids dividing by zero. With a rate of
    // 166.386, 1663.86 becomes 10 euros, and in the other branch 10 becomes 1663.86 pesetas.
    if (e.RelacionMonedas != 0)
        t.otra_moneda = e.MonedaPrincipal == 1
                            ? formatea(mostrado / e.RelacionMonedas, formato::Euros)
                            : formatea(mostrado / (1 / e.RelacionMonedas), formato::Pesetas);
    return t;
}

void escribe_composicion(BaseDatos& bd, const QString& articulo,
                         const std::vector<LineaComposicion>& lineas) {
    // The caller's transaction matters here: without it, a failed insert would leave the article
    // with only part of its lines.
    bd.Execute(QStringLiteral("DELETE FROM [Articulos Compuestos] WHERE [Articulo] = ?"), {articulo});
    int linea = 0;
    for (const LineaComposicion& l : lineas) {
        // A skipped line uses no number, so a blank between two components still gives 1 and 2.
        // The cost, l[2], is not stored, since lee_composicion reads it from the component.
        if (l[0].isEmpty() && l[1].isEmpty()) continue;
        bd.Execute(QStringLiteral("INSERT INTO [Articulos Compuestos] ([Articulo], [Linea], "
                                  "[Referencia], [Descripcion], [Cantidad], [Precio], [Descuento]) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {articulo, ++linea, l[0], l[1], a_simple(l[3]), a_simple(l[4]), a_simple(l[5])});
    }
}

}  // namespace tarnex

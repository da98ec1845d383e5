/*
 * Works out the statistics, monthly accumulations and document lists of the classification
 * windows. Job types are read file by file: partes_tipo fetches the work reports of one file, and
 * the public functions add them up, group them by month or list them. Families fill a
 * FiltroFiguras and leave the sums to the article figures code, then put the results in display
 * order. Headings and values come from separate functions and are matched only by position, so
 * both must change together and receive the same modo_b.
 */
#include "masters/classification/FigurasClasificacion.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"
#include "masters/articles/FigurasArticulo.h"
#include "masters/common/BaseAnalisis.h"

#include <map>
#include <optional>

namespace tarnex {

namespace {

const QString Partes = QStringLiteral("Partes de Trabajo");

// One work report as read by partes_tipo; empleado stays empty when employees were not asked for
// or the report names none.
struct ParteTipo {
    qint32 numero = 0;
    QDate fecha;
    QString empleado;
    double importe = 0;
};

// The job type's work reports of one file, by number, each with its amount in the main
// currency; with `empleados` the employee as "code - name" from the same file.
std::vector<ParteTipo> partes_tipo(BaseAnalisis& base, qint32 tipo, const FiltroFechas& filtro,
                                   bool descendente, bool empleados) {
    std::vector<ParteTipo> r;
    BaseDatos& bd = base.bd();
    // A file without the work reports table counts as having no reports, not as an error.
    if (!bd.existe_tabla(Partes)) return r;
    const QString clave = cita_identificador(clave_tabla(bd, Partes));
    const bool con_empleados = empleados && bd.existe_tabla(QStringLiteral("Empleados"));
    // The type must be the first parameter because its placeholder comes first in the query;
    // condicion_fechas receives the same list for its own values.
    QVariantList p{tipo};
    const QString partes = QStringLiteral("SELECT * FROM [Partes de Trabajo] WHERE [Tipo de Trabajo] = ?") +
                           condicion_fechas(filtro, QStringLiteral("Fecha"), p);
    // The query returns five columns in both cases: number, date, employee code, and then the code
    // and name from Empleados or two NULLs. The reads by position below therefore hold with or
    // without the join. The LEFT JOIN keeps reports whose employee no longer has a row. All the
    // pieces go into one arg call, so percent signs inside an inserted text are not taken for
    // placeholders.
    const QString sql =
        QStringLiteral("SELECT M.%1, M.[Fecha], M.[Empleado], %2 FROM (%3) AS M %4ORDER BY M.%1%5")
            .arg(clave, con_empleados ? QStringLiteral("E.[Codigo], E.[Nombre]") : QStringLiteral("NULL, NULL"),
                 partes,
                 con_empleados ? QStringLiteral("LEFT JOIN [Empleados] AS E ON E.[Codigo] = M.[Empleado] ")
                               : QString(),
                 descendente ? QStringLiteral(" DESC") : QString());
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
    if (rs->RecordCount() == 0) return r;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        ParteTipo t;
        t.numero = rs->valor(0).toInt();
        t.fecha = rs->valor(1).toDate();
        // Column 2 is the code in the report and column 3 the one found in Empleados. If 2 holds 7
        // and 3 is null, the text is 7 followed by the "NO EXISTE" mark; with a match it is the
        // code, a dash and the name.
        if (empleados && !rs->valor(2).isNull())
            t.empleado = formatea(rs->valor(2)) + QStringLiteral(" - ") +
                         (rs->valor(3).isNull() ? QStringLiteral(" ¡¡ NO EXISTE !! ") : formatea(rs->valor(4)));
        // The amount is not part of the query; it is worked out for each report by its number, in
        // the file being read.
        t.importe = a_doble(importe_trabajo_en_moneda(t.numero, Partes, base.fichero()));
        r.push_back(t);
    }
    return r;
}

}  // namespace

// An inactive range returns before the texts are parsed, so they may hold anything. An active one
// needs two valid dates: an invalid result from a_fecha raises ErrorTarnex here, and an exception
// of its own passes on to the caller.
FiltroFechas rango_figuras(bool activo, const QString& desde, const QString& hasta) {
    FiltroFechas f;
    f.activo = activo;
    if (!activo) return f;
    f.desde = a_fecha(desde);
    f.hasta = a_fecha(hasta);
    if (!f.desde.isValid() || !f.hasta.isValid())
        throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
    return f;
}

// --- Job types -----------------------------------------------------------------------------------

QStringList filas_estadisticas_tipo_trabajo() {
    // These six labels follow the order of the values returned by estadisticas_tipo_trabajo.
    return {QStringLiteral("Nº Total P. Trabajo"),     QStringLiteral("Importe Total P. Trabajo"),
            QStringLiteral("Fecha Ultimo P. Trabajo"), QStringLiteral("Importe Ultimo P. Trabajo"),
            QStringLiteral("Fecha Primer P. Trabajo"), QStringLiteral("Importe Primer P. Trabajo")};
}

// Adds up the reports of all the files given in one pass. Undated reports enter the count and the
// sum but cannot be first or last. With 10 on 5 January, 20 undated and 30 on 3 February, the
// count is 3, the sum 60, the last amount 30 and the first 10.
QStringList estadisticas_tipo_trabajo(qint32 tipo, const FiltroFechas& filtro, const QStringList& ficheros) {
    qint32 n = 0;
    double suma = 0;
    std::optional<std::pair<QDate, double>> ultima, primera;
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        for (const ParteTipo& p : partes_tipo(base, tipo, filtro, false, false)) {
            ++n;
            suma += p.importe;
            if (!p.fecha.isValid()) continue;
            // An equal date keeps the report found first, so an earlier file wins a tie.
            if (!ultima || p.fecha > ultima->first) ultima = {p.fecha, p.importe};
            if (!primera || p.fecha < primera->first) primera = {p.fecha, p.importe};
        }
    }
    auto importe = [](double v) { return texto_importe_monedas(QVariant(v)); };
    // Without a dated report the four first and last values are empty texts, while the count and
    // the sum are still given.
    return {formatea(QVariant(n)),
            importe(suma),
            ultima ? formatea(ultima->first) : QString(),
            ultima ? importe(ultima->second) : QString(),
            primera ? formatea(primera->first) : QString(),
            primera ? importe(primera->second) : QString()};
}

QStringList columnas_acumulados_tipo_trabajo() {
    return {QStringLiteral("Mes y Año"), QStringLiteral("Nº P. Trabajo"), QStringLiteral("Importe P. Trabajo")};
}

// Groups the reports by month as a count and an amount, from the earliest month found up to the
// current one. If today is in March, reports of 10 and 5 in January give that month {2, 15}, and
// one in April is skipped. With no usable reports the range is just the current month.
std::vector<CifrasMes> acumulados_tipo_trabajo(qint32 tipo, const QStringList& ficheros, const QDate& hoy) {
    std::map<int, std::vector<double>> meses;
    const int fin = clave_mes(hoy);
    int inicio = fin;
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        for (const ParteTipo& p : partes_tipo(base, tipo, {}, false, false)) {
            // An undated report sets no month; a later one starts none and counts nowhere.
            if (!p.fecha.isValid()) continue;
            const int k = clave_mes(p.fecha);
            if (k > fin) continue;
            inicio = std::min(inicio, k);
            auto& v = meses[k];
            // Gives a month its two zeros when it first appears; on later reports the size is
            // already 2 and nothing changes.
            v.resize(2, 0.0);
            v[0] += 1;
            v[1] += p.importe;
        }
    }
    return cifras_meses(meses, inicio, fin, 2);
}

// Lists the reports from the highest number down within each file, with the files one after
// another in the order given; they are not merged by number or date.
std::vector<FilaParteTipo> documentos_tipo_trabajo(qint32 tipo, const FiltroFechas& filtro,
                                                   const QStringList& ficheros) {
    std::vector<FilaParteTipo> r;
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        for (const ParteTipo& p : partes_tipo(base, tipo, filtro, true, true)) {
            FilaParteTipo e;
            e.fila.tipo = Partes;
            e.fila.numero = p.numero;
            e.fila.fecha = p.fecha;
            e.fila.importe = p.importe;
            // The file is kept with the row because the same number can occur in more than one
            // file.
            e.fila.fichero = f;
            e.empleado = p.empleado;
            r.push_back(e);
        }
    }
    return r;
}

// --- Families ------------------------------------------------------------------------------------

namespace {

// Leaves the dates at their defaults; estadisticas_familia sets them when its range is active.
FiltroFiguras filtro_familia(qint32 familia, bool otras_empresas, bool modo_b) {
    FiltroFiguras f;
    f.familia = familia;
    f.otras_empresas = otras_empresas;
    f.modo_b = modo_b;
    return f;
}

QString cantidad(double v) { return formatea(QVariant(v), formato::Cantidades, 0, true); }

}  // namespace

// The note rows go between the purchases and the two dates, the same place where
// estadisticas_familia puts their values.
QStringList filas_estadisticas_familia(bool modo_b) {
    QStringList r{QStringLiteral("Saldo Actual"), QStringLiteral("Stock Vendido"), QStringLiteral("Importe Vendido"),
                  QStringLiteral("Stock Comprado"), QStringLiteral("Importe Comprado")};
    if (modo_b)
        r << QStringLiteral("Stock Notas Venta") << QStringLiteral("Importe Notas Venta")
          << QStringLiteral("Stock Notas Compra") << QStringLiteral("Importe Notas Compra");
    r << QStringLiteral("Fecha Ultima Venta") << QStringLiteral("Fecha Ultima Compra");
    return r;
}

QStringList estadisticas_familia(BaseDatos& bd, qint32 familia, const FiltroFechas& filtro,
                                 bool otras_empresas, bool modo_b) {
    FiltroFiguras f = filtro_familia(familia, otras_empresas, modo_b);
    if (filtro.activo) {
        f.desde = filtro.desde;
        f.hasta = filtro.hasta;
    }
    // Asks for a single default column, so the first result is the one wanted. v must stay alive
    // while s is used, because s points into it.
    const FigurasVentasCompras v = figuras_ventas_compras(bd, f, {ColumnaEstadistica{}}).front();
    const SumasFiguras* s = v.familias;
    const int grupos = modo_b ? 4 : 2;
    // By the labels, the groups are sales, purchases, sale notes and purchase notes. Amounts of
    // 500, 300, 50 and 20 give a balance of 500 + 50 - 300 - 20 = 230.
    QStringList r{texto_importe_monedas(QVariant(s[0].importe + s[2].importe - s[1].importe - s[3].importe))};
    // Two values for each group after the balance make 5 values, or 9 with modo_b, as many as the
    // labels before the dates.
    for (int i = 0; i < grupos; ++i) r << cantidad(s[i].cantidad) << texto_importe_monedas(QVariant(s[i].importe));
    for (const QDate& d : v.ultima) r << (d.isValid() ? formatea(d) : QString());
    return r;
}

QStringList columnas_acumulados_familia(bool modo_b) {
    QStringList r{QStringLiteral("Mes y Año"), QStringLiteral("Stock Ventas"), QStringLiteral("Importe Ventas"),
                  QStringLiteral("Stock Compras"), QStringLiteral("Importe Compras")};
    if (modo_b)
        r << QStringLiteral("Stock N. Venta") << QStringLiteral("Importe Notas Venta")
          << QStringLiteral("Stock N. Compra") << QStringLiteral("Importe Notas Compra");
    return r;
}

QStringList datos_grafico_familia(bool modo_b) {
    const QStringList c = columnas_acumulados_familia(modo_b);
    QStringList r;
    // Column 0 is the month and each quantity comes before its amount, so the even positions from
    // 2 on are the amounts: 2 and 4, and also 6 and 8 with modo_b. A new column in between would
    // upset this choice.
    for (int i = 2; i < c.size(); i += 2) r << c[i];
    return r;
}

std::vector<CifrasMes> acumulados_familia(BaseDatos& bd, qint32 familia, bool otras_empresas, bool modo_b) {
    FiltroFiguras f = filtro_familia(familia, otras_empresas, modo_b);
    f.tipos_inicio = {documentos::FacturasVenta};
    if (modo_b) f.tipos_inicio << documentos::NotasVenta;
    std::vector<CifrasMes> r;
    // One figure for each heading after the month: 4, or 8 with modo_b.
    const std::size_t columnas = modo_b ? 8 : 4;
    // Copies only the first figures of each row, so without modo_b the later ones are dropped. The
    // average row is recognised by its title alone, which must stay the same as the one
    // calcula_acumulados gives.
    for (const FilaAcumulados& a : calcula_acumulados(bd, f))
        r.push_back({a.titulo, {std::begin(a.figuras.valores), std::begin(a.figuras.valores) + columnas},
                     a.titulo == QLatin1String("Media Mensual")});
    return r;
}

}  // namespace tarnex

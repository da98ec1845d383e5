/*
 * Works out the figures of one cash box: its statistics, its month-by-month table and its list of
 * documents. Everything walks the Origenes table by position, so captions, counts, amounts and
 * signs line up only while all functions keep that order. For each company file base_de() gives
 * the connection, lee_origen() reads the key and date of each movement, and the amount is then
 * fetched by key in the main currency's terms through importe_registro_en_moneda(). An empty file
 * name stands for the open company.
 */
#include "masters/tesoreria/FigurasCaja.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/DocumentosVigentes.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/data/TotalesDocumento.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"

#include <QLocale>
#include <array>

namespace tarnex {

namespace {

// One kind of movement. fecha names the date column that filters and groups it, pagados tells that
// its rows have a state and count in the totals only once paid, and signo is +1 for money coming
// in and -1 for money going out.
struct Origen {
    const char* titulo;
    const char* tabla;
    const char* fecha;
    bool pagados;
    int signo;
};

// In the order of the rows; the last two only with the note documents.
constexpr std::array<Origen, 8> Origenes = {{
    {"Recibos", "Recibos de Clientes", "Vencimiento", true, 1},
    {"Ingresos", "Ingresos", "Fecha", false, 1},
    {"Pagos a Proveedores", "Pagos a Proveedores", "Vencimiento", true, -1},
    {"Pagos a Representantes", "Pagos a Representantes", "Vencimiento", true, -1},
    {"Pagos a Empleados", "Pagos a Empleados", "Vencimiento", true, -1},
    {"Gastos", "Gastos", "Fecha", false, -1},
    {"Cobros Notas Venta", "Cobros de Notas de Venta", "Vencimiento", true, 1},
    {"Pagos Notas Compra", "Pagos de Notas de Compra", "Vencimiento", true, -1},
}};

// How many leading entries of Origenes are in use. The note kinds must therefore stay last, and a
// new kind also means changing these numbers, the arrays of 8 in estadisticas_caja() and the names
// in columnas_acumulados_caja().
std::size_t origenes(bool modo_b) { return modo_b ? 8 : 6; }

// The key of a table: its first index's first field.
QString clave_de(BaseDatos& bd, const QString& tabla) {
    // A table without indexes falls back on its first field, so the definition must have at least
    // one.
    const DefTabla def = bd.definicion_tabla(tabla);
    return def.primer_indice() ? def.primer_indice()->Campos.first() : def.Campos.front().Nombre;
}

// The file of an analysis: the open company's connection, or the file read-only.
BaseDatos& base_de(const QString& fichero, std::shared_ptr<BaseDatos>& propia) {
    // The reference returned may point into propia, so the caller must keep propia alive while
    // using it. Callers declare it inside the file loop, which releases each file's connection
    // before the next one is opened.
    if (!fichero.isEmpty()) propia = BaseDatos::abre(ruta_fichero_empresa(fichero), true);
    return propia ? *propia : base_datos_empresa();
}

// The movements of one source booked to the box in one file: key and date.
std::unique_ptr<Recordset> lee_origen(BaseDatos& bd, const Origen& o, qint32 caja, const FiltroFechas& filtro,
                                      bool solo_pagados) {
    const QString tabla = QString::fromUtf8(o.tabla);
    const QString fecha = QString::fromUtf8(o.fecha);
    // Table and column names cannot be bound as parameters, so they are written in from Origenes;
    // the box and the dates are bound.
    QString sql = QStringLiteral("SELECT [%1], [%2] FROM [%3] WHERE [Caja] = ?").arg(clave_de(bd, tabla), fecha, tabla);
    QVariantList p = {caja};
    // The statistics and the months ask for paid rows only. The document list passes false and so
    // shows unpaid ones too.
    if (solo_pagados && o.pagados) sql += QStringLiteral(" AND [Estado] = 'Pagado'");
    // A due still owed of a document that does not count is owed by nobody: not the box's.
    sql += condicion_vencimiento_documento_vigente(bd, tabla);
    if (filtro.activo) {
        // Dates may carry a time: the last day counts whole.
        sql += QStringLiteral(" AND [%1] >= ? AND [%1] < ?").arg(fecha);
        // Up to 31 March becomes "before 1 April", which takes in a movement of 31 March at 18:30.
        // The values must be appended in the order of the question marks: box, first day, day
        // after the last.
        p << filtro.desde << filtro.hasta.addDays(1);
    }
    return bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
}

}  // namespace

// Must give the same rows, in the same order, as estadisticas_caja(): the balance and then a count
// and an amount per kind, 1 + 2 x 6 = 13 rows, or 17 with the notes.
QStringList filas_estadisticas_caja(bool modo_b) {
    QStringList r = {QStringLiteral("Saldo Actual")};
    for (std::size_t i = 0; i < origenes(modo_b); ++i) {
        const QString t = QString::fromUtf8(Origenes[i].titulo);
        r << QStringLiteral("Nº Total ") + t << QStringLiteral("Importe Total ") + t;
    }
    return r;
}

QStringList estadisticas_caja(qint32 caja, const FiltroFechas& filtro, const QStringList& ficheros, bool modo_b) {
    std::array<double, 8> sumas{};
    std::array<qint32, 8> cuentas{};
    for (const QString& f : ficheros) {
        std::shared_ptr<BaseDatos> propia;
        BaseDatos& bd = base_de(f, propia);
        for (std::size_t i = 0; i < origenes(modo_b); ++i) {
            const QString tabla = QString::fromUtf8(Origenes[i].tabla);
            // A company file may lack a table; that kind then adds nothing for that file.
            if (!bd.existe_tabla(tabla)) continue;
            for (auto rs = lee_origen(bd, Origenes[i], caja, filtro, true); !rs->Eof(); rs->MoveNext()) {
                ++cuentas[i];
                // A movement whose amount cannot be obtained still counts as one, with an amount
                // of 0.
                sumas[i] += importe_registro_en_moneda(rs->valor(0).toInt(), tabla, f).value_or(Importe()).a_doble();
            }
        }
    }
    const int moneda = estado().MonedaPrincipal;
    double saldo = 0;
    QStringList r;
    for (std::size_t i = 0; i < origenes(modo_b); ++i) {
        // Sums are kept positive and signed only here: receipts of 1000 and expenses of 300 show
        // as such and leave a balance of 700.
        saldo += Origenes[i].signo * sumas[i];
        r << formatea(cuentas[i]) << formatea(sumas[i], moneda);
    }
    // The balance is known only after the loop but belongs in the first row, hence the prepend.
    r.prepend(texto_importe_monedas(redondea(saldo, 4)));
    return r;
}

QStringList columnas_acumulados_caja(bool modo_b) {
    static const char* const columnas[] = {"Recibos", "Ingresos", "Pagos Proveedores", "Pagos Representantes",
                                           "Pagos Empleados", "Gastos", "Cobros Notas Venta", "Pagos Notas Compra"};
    QStringList r = {QStringLiteral("Mes y Año")};
    for (std::size_t i = 0; i < origenes(modo_b); ++i)
        r << QStringLiteral("Nº ") + QString::fromUtf8(columnas[i]) << QStringLiteral("Importe ") + QString::fromUtf8(columnas[i]);
    return r;
}

QStringList datos_acumulados_caja(bool modo_b) {
    QStringList r;
    for (std::size_t i = 0; i < origenes(modo_b); ++i) r << QString::fromUtf8(Origenes[i].titulo);
    if (modo_b) {
        // Positions 6 and 7 exist only with the notes, where the list has 8 entries.
        r[6] = QStringLiteral("Cobros Notas de Venta");
        r[7] = QStringLiteral("Pagos Notas de Compra");
    }
    return r;
}

// Works in two passes: it first gathers the movements of all files, because the number of month
// rows depends on the oldest date among them, and then spreads them over the months.
std::vector<CifrasMes> acumulados_caja(qint32 caja, const QStringList& ficheros, bool modo_b, const QDate& hoy) {
    struct Movimiento {
        std::size_t origen;
        QDate fecha;
        double importe;
    };
    std::vector<Movimiento> m;
    for (const QString& f : ficheros) {
        std::shared_ptr<BaseDatos> propia;
        BaseDatos& bd = base_de(f, propia);
        for (std::size_t i = 0; i < origenes(modo_b); ++i) {
            const QString tabla = QString::fromUtf8(Origenes[i].tabla);
            if (!bd.existe_tabla(tabla)) continue;
            for (auto rs = lee_origen(bd, Origenes[i], caja, {}, true); !rs->Eof(); rs->MoveNext()) {
                const QDate d = rs->valor(1).toDate();
                // A movement without a valid date belongs to no month and is left out, although
                // estadisticas_caja() can count it.
                if (d.isValid()) m.push_back({i, d, importe_registro_en_moneda(rs->valor(0).toInt(), tabla, f).value_or(Importe()).a_doble()});
            }
        }
    }
    // The first month is the oldest movement of any kind counted, so that none falls out of "Suma".
    QDate primero(hoy.year(), hoy.month(), 1);
    for (const Movimiento& x : m)
        if (x.fecha < primero) primero = QDate(x.fecha.year(), x.fecha.month(), 1);
    // Both ends are included: from November 2023 to February 2024 is 12 + 2 - 11 + 1 = 4 months.
    // primero is never later than the current month, so the result is at least 1 and the averages
    // never divide by zero.
    const int meses = (hoy.year() - primero.year()) * 12 + hoy.month() - primero.month() + 1;
    const std::size_t n = origenes(modo_b);
    // In each row, kind i has its count at 2i and its amount at 2i + 1, matching the column pairs
    // after the month label.
    std::vector<std::vector<double>> cifras(static_cast<std::size_t>(meses), std::vector<double>(2 * n, 0));
    std::vector<double> suma(2 * n, 0);
    for (const Movimiento& x : m) {
        const int mes = (x.fecha.year() - primero.year()) * 12 + x.fecha.month() - primero.month();
        // Skips movements dated after the current month. They are skipped before suma is touched,
        // so "Suma" equals the month rows added up.
        if (mes < 0 || mes >= meses) continue;
        auto& c = cifras[static_cast<std::size_t>(mes)];
        c[2 * x.origen] += 1;
        c[2 * x.origen + 1] += x.importe;
        suma[2 * x.origen] += 1;
        suma[2 * x.origen + 1] += x.importe;
    }
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    const auto fila = [&](const QString& etiqueta, std::vector<double> v, bool media) {
        // Rounds the amounts only, which sit at the odd positions.
        for (std::size_t i = 1; i < v.size(); i += 2) v[i] = redondea(v[i], 4);
        return CifrasMes{etiqueta, std::move(v), media};
    };
    std::vector<CifrasMes> r;
    for (int i = 0; i < meses; ++i) {
        const QDate d = primero.addMonths(i);
        r.push_back(fila(es.toString(QDate(2000, d.month(), 1), QStringLiteral("MMMM")) + QLatin1Char(' ') +
                             QString::number(d.year()),
                         cifras[static_cast<std::size_t>(i)], false));
    }
    r.push_back(fila(QStringLiteral("Suma"), suma, false));
    std::vector<double> media(suma);
    // Counts are averaged as well, so 6 receipts in 4 months give 1.5. The current month weighs as
    // a full one.
    for (double& x : media) x /= meses;
    r.push_back(fila(QStringLiteral("Media Mensual"), media, true));
    return r;
}

QStringList tipos_documentos_caja(bool modo_b) {
    QStringList r = {QStringLiteral("[Todos]")};
    // Offers the table names and not the titles, because documentos_caja() and
    // signo_documento_caja() compare the chosen text with the table name.
    for (std::size_t i = 0; i < origenes(modo_b); ++i) r << QString::fromUtf8(Origenes[i].tabla);
    return r;
}

int signo_documento_caja(const QString& tipo) {
    for (const Origen& o : Origenes)
        if (tipo == QLatin1String(o.tabla)) return o.signo;
    return 1;
}

std::vector<FilaDocumento> documentos_caja(qint32 caja, const QString& tipo, const FiltroFechas& filtro,
                                           const QStringList& ficheros, bool modo_b) {
    std::vector<FilaDocumento> r;
    for (const QString& f : ficheros) {
        std::shared_ptr<BaseDatos> propia;
        BaseDatos& bd = base_de(f, propia);
        for (std::size_t i = 0; i < origenes(modo_b); ++i) {
            const QString tabla = QString::fromUtf8(Origenes[i].tabla);
            // A kind is read if it was chosen or if all were asked for, and only where the file
            // has its table.
            if ((tipo != QLatin1String("[Todos]") && tipo != tabla) || !bd.existe_tabla(tabla)) continue;
            for (auto rs = lee_origen(bd, Origenes[i], caja, filtro, false); !rs->Eof(); rs->MoveNext()) {
                const qint32 numero = rs->valor(0).toInt();
                // The file name goes with each row, since the same number can exist in several
                // company files.
                r.push_back({tabla, numero, rs->valor(1).toDate(),
                             importe_registro_en_moneda(numero, tabla, f).value_or(Importe()).a_doble(), f});
            }
        }
    }
    return r;
}

}  // namespace tarnex

// Sales invoices: saving a new 100-line invoice (header, lines, stock, lots, receipts, history,
// seal, numbering check) and opening a stored 1,000-line one in its window. Alternating with each
// save, its yardstick: every row the program's save wrote (header, lines, receipts, the history's
// copy), taken out and written again bare on the sqlite3 C API in one transaction with the
// number's keyed check and each line's stock and lot moved, same journal mode and synchronous
// (`razon`, `razon_cpu`: the program's time over the yardstick's, summed over the rounds).

#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/ventas/FacturasVentas.h"
#include "documents/ventas/frmFacVentas.h"
#include "PrincipalQt.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

using namespace tarnex;
using tarnex::medida::FilasCopiadas;

namespace {

// Builds the invoice in memory; nothing is stored until it is passed to guarda. The save benchmark
// expects the number composed here to be 2600000 plus the counter, so counter 7 must give 2600007.
Documento factura(qint32 contador, int lineas) {
    Documento p(*clase_documento(QStringLiteral("Facturas de Venta")));
    p.numero = Documento::compone(26, contador);
    p.fecha = QDate(2026, 1, 10);
    p.tercero = 1;
    p.forma_pago = 1;
    for (int l = 1; l <= lineas; ++l) {
        LineaDocVentas x;
        x.articulo = QStringLiteral("A%1").arg(l % 100);
        x.descripcion = QStringLiteral("Artículo %1").arg(l);
        x.cantidad = 1 + l % 5;
        x.precio = 1.25 * (l % 40);
        x.iva = 21;
        p.lineas.push_back(x);
    }
    // Three pending dues on 10 February, 10 March and 10 April 2026. Their amount is fixed at 100,
    // whatever the lines add up to.
    for (int r = 0; r < 3; ++r) {
        Vencimiento v;
        v.fecha = QDate(2026, r + 2, 10);
        v.importe = 100;
        v.estado = QStringLiteral("Pendiente");
        p.vencimientos.push_back(v);
    }
    return p;
}

bool prepara() {
    // The static makes this run once per process, and the benchmarks share the company it opens. A
    // failure is remembered too: later calls return false without trying again.
    static const bool hecho = [] {
        auto bd = medida::abre_empresa_plantilla();
        if (!bd) return false;
        medida::moneda_euros();
        {
            // The articles must exist before an invoice names them, because the yardstick treats
            // an article it cannot update as an error. The stock of 100,000 each leaves room for
            // many rounds of at most 5 units per article and save.
            Transaccion tr(*bd);
            for (int a = 0; a < 100; ++a)
                bd->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [Stock]) "
                                           "VALUES (?, ?, 100000)"),
                            {QStringLiteral("A%1").arg(a), QStringLiteral("Artículo %1").arg(a)});
            bd->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social]) VALUES (1, 'Uno')"));
            tr.confirma();
        }
        // The 1,000-line invoice takes counter 99999, far above the counters the save benchmark
        // hands out from 1 upwards, so the two do not meet on a number.
        return FacturasVentas(QStringLiteral("Facturas de Venta")).guarda(factura(99999, 1000), true, false).resultado ==
               FacturasVentas::Resultado::Hecho;
    }();
    return hecho;
}

using Valor = std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)>;
using Fila = std::vector<Valor>;

// "[a],[b]", or with `marcas` "?,?".
QString lista(const QStringList& columnas, bool marcas = false) {
    // GuardaDesnuda calls this twice with the same columns, once for names and once for marks, so
    // both halves of its INSERT agree in number.
    QStringList r;
    for (const QString& c : columnas) r << (marcas ? QStringLiteral("?") : QStringLiteral("[%1]").arg(c));
    return r.join(QLatin1Char(','));
}

// A table's columns but `sin`, in the table's order.
QStringList columnas_de(medida::Desnuda& d, const QString& tabla, const QString& sin) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.h, ("PRAGMA table_info(" + ("[" + tabla + "]") + ")").toUtf8().constData(), -1, &st, nullptr);
    QStringList r;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString c = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        // SQLite ignores case in column names, so the comparison does too.
        if (c.compare(sin, Qt::CaseInsensitive) != 0) r << c;
    }
    sqlite3_finalize(st);
    return r;
}

std::vector<Fila> lee(medida::Desnuda& d, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d.h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(d.h));
    std::vector<Fila> r;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Fila f;
        // A value from sqlite3_column_value lasts only until the next step, so each one is
        // duplicated. The copy keeps its SQLite type, null included, and the unique_ptr releases
        // it with sqlite3_value_free.
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            f.emplace_back(sqlite3_value_dup(sqlite3_column_value(st, i)), &sqlite3_value_free);
        r.push_back(std::move(f));
    }
    sqlite3_finalize(st);
    return r;
}

// The rows the save of `numero` wrote, taken and removed from the file: what the yardstick writes.
// The history's copy is taken without its own counter, which the bare save leaves to SQLite as
// the program does.
struct FacturaCopiada {
    FacturaCopiada(medida::Desnuda& d, qint64 n, const QStringList& historico_cabecera,
                   const QStringList& historico_lineas)
        : numero(n),
          cabecera(d, QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Numero"), donde("Numero", n)),
          lineas(d, QStringLiteral("Lineas Facturas de Venta"), QStringLiteral("Numero"), donde("Numero", n)),
          recibos(d, QStringLiteral("Recibos de Clientes"), QStringLiteral("Factura"), donde("Factura", n)) {
        sqlite3_stmt* st = nullptr;
        // Read from the stored lines, so it has to come before the deletion below. A null lot is
        // turned into an empty text, which the lot search in GuardaDesnuda matches against both
        // null and empty lots. The byte arrays copy the text before the next step invalidates it.
        sqlite3_prepare_v2(d.h,
                           ("SELECT [Articulo], [Cantidad], COALESCE([Lote], '') FROM [Lineas Facturas de Venta] " +
                            donde("Numero", n) + " ORDER BY [Linea]")
                               .toUtf8()
                               .constData(),
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            stock.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_double(st, 1),
                             reinterpret_cast<const char*>(sqlite3_column_text(st, 2))});
        sqlite3_finalize(st);
        // The highest ID is taken as the history entry of the save just made, so the copy must
        // follow that save directly, with no other history written in between.
        id_historico = d.entero(QStringLiteral("SELECT MAX([ID]) FROM [Historico_Cabecera]"));
        historico = lee(d, QStringLiteral("SELECT %1 FROM [Historico_Cabecera] WHERE [ID] = %2")
                               .arg(lista(historico_cabecera))
                               .arg(id_historico));
        historico_lin = lee(d, QStringLiteral("SELECT %1 FROM [Historico_Lineas] WHERE [IdCabecera] = %2 ORDER BY [ID]")
                                   .arg(lista(historico_lineas))
                                   .arg(id_historico));
        // Removal comes last, once all the copies above are in memory, and in one transaction.
        // Stock and lots are not put back, so the yardstick takes the same quantities out a second
        // time: each round lowers them twice.
        d.ejecuta(QStringLiteral("BEGIN; DELETE FROM [Cabecera Facturas de Venta] WHERE [Numero] = %1; "
                                 "DELETE FROM [Lineas Facturas de Venta] WHERE [Numero] = %1; "
                                 "DELETE FROM [Recibos de Clientes] WHERE [Factura] = %1; "
                                 "DELETE FROM [Historico_Lineas] WHERE [IdCabecera] = %2; "
                                 "DELETE FROM [Historico_Cabecera] WHERE [ID] = %2; COMMIT")
                      .arg(n)
                      .arg(id_historico));
    }
    static QString donde(const char* campo, qint64 n) {
        return QStringLiteral("WHERE [%1] = %2").arg(QLatin1String(campo)).arg(n);
    }
    // The quantity is kept as the line has it, positive for a sale; mueve changes the sign when it
    // applies it.
    struct Movimiento {
        QByteArray articulo;
        double cantidad;
        QByteArray lote;
    };
    qint64 numero, id_historico = 0;
    FilasCopiadas cabecera, lineas, recibos;
    std::vector<Movimiento> stock;
    std::vector<Fila> historico, historico_lin;
};

// The bare save, in one transaction: the number's keyed check; header and lines; each line's
// article stock moved by the statement that reads its marks, and its lot (found and moved in one
// statement, added when missing, removed when it comes to nothing); receipts; the history's copy
// of header and lines under the header's new ID; the receipts' numbers given noted in the dues'
// counter, as the save notes them (the highest of the counter, the stored numbers and the numbers
// a bank record names, raised).
struct GuardaDesnuda {
    // All statements are prepared here, once, so the measured rounds pay for binding and running
    // them but not for parsing SQL.
    explicit GuardaDesnuda(medida::Desnuda& bd)
        : d(bd),
          columnas_hc(columnas_de(d, QStringLiteral("Historico_Cabecera"), QStringLiteral("ID"))),
          columnas_hl(columnas_de(d, QStringLiteral("Historico_Lineas"), QStringLiteral("ID"))),
          existe(d.prepara(QStringLiteral("SELECT 1 FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"))),
          resta(d.prepara(QStringLiteral(
              "UPDATE [Articulos] SET [Stock] = COALESCE([Stock], 0) + ? WHERE [Referencia] = ? AND NOT "
              "(COALESCE([No Actualizar Stock], 0) <> 0) RETURNING CASE WHEN COALESCE([Compuesto], 0) <> 0 "
              "THEN 1 ELSE 0 END"))),
          lote(d.prepara(QStringLiteral(
              "UPDATE [Articulos por Lotes] SET [Cantidad] = COALESCE([Cantidad], 0) + ? WHERE [Articulo] = ? "
              "AND [Linea] = (SELECT [Linea] FROM [Articulos por Lotes] WHERE [Articulo] = ? AND ([Lote] = ? OR "
              "([Lote] IS NULL AND ? = '')) ORDER BY [Linea] LIMIT 1) RETURNING [Linea], COALESCE([Cantidad], 0)"))),
          linea_lote(d.prepara(QStringLiteral("SELECT MAX([Linea]) FROM [Articulos por Lotes] WHERE [Articulo] = ?"))),
          nuevo_lote(d.prepara(QStringLiteral("INSERT INTO [Articulos por Lotes] ([Articulo], [Linea], [Lote], "
                                              "[Caducidad], [Cantidad], [Notas]) VALUES (?, ?, ?, NULL, ?, '')"))),
          borra_lote(d.prepara(QStringLiteral("DELETE FROM [Articulos por Lotes] WHERE [Articulo] = ? AND [Linea] = ?"))),
          historico(d.prepara(QStringLiteral("INSERT INTO [Historico_Cabecera] (%1) VALUES (%2)")
                                  .arg(lista(columnas_hc), lista(columnas_hc, true)))),
          id_historico(d.prepara(QStringLiteral("SELECT MAX([ID]) FROM [Historico_Cabecera]"))),
          historico_lin(d.prepara(QStringLiteral("INSERT INTO [Historico_Lineas] (%1) VALUES (%2)")
                                      .arg(lista(columnas_hl), lista(columnas_hl, true)))),
          ultimo_dado(d.prepara(QStringLiteral(
              "SELECT COALESCE(MAX([Ultimo]), 0) FROM [Numeracion Vencimientos] WHERE [Tabla] = 'Recibos de Clientes'"))),
          ultimo_guardado(d.prepara(QStringLiteral("SELECT COALESCE(MAX([Numero]), 0) FROM [Recibos de Clientes]"))),
          ultimo_en_banco(d.prepara(QStringLiteral("SELECT MAX((SELECT COALESCE(MAX([Recibo]), 0) FROM [Recibos Remesados]), "
                                                   "(SELECT COALESCE(MAX([Recibo]), 0) FROM [Remesa_linea]))"))),
          anota(d.prepara(QStringLiteral("UPDATE [Numeracion Vencimientos] SET [Ultimo] = MAX(COALESCE([Ultimo], 0), ?) "
                                         "WHERE [Tabla] = 'Recibos de Clientes'"))),
          empieza(d.prepara(QStringLiteral("BEGIN"))),
          confirma(d.prepara(QStringLiteral("COMMIT"))) {
        // The copy loop binds the new header's ID to parameter 1 and the saved values from the
        // second column on. That holds only if IdCabecera is the first column once ID is left out,
        // so another order stops the yardstick here.
        if (columnas_hl.indexOf(QStringLiteral("IdCabecera")) != 0) throw std::runtime_error("history lines");
    }
    // Applies one line to the article's stock and then to its lot. It runs inside the transaction
    // opened by operator() and throws when the article's stock was not updated.
    void mueve(const FacturaCopiada::Movimiento& m) {
        sqlite3_bind_double(resta, 1, -m.cantidad);
        // SQLITE_STATIC means SQLite keeps the pointer without copying the text. The byte arrays
        // belong to the FacturaCopiada, which outlives the run, and each parameter is bound again
        // before its next use.
        sqlite3_bind_text(resta, 2, m.articulo.constData(), -1, SQLITE_STATIC);
        const int rc = sqlite3_step(resta);
        // The UPDATE returns a row only if it changed an article, so no row means the reference is
        // missing or the article is marked as not tracking stock. The flag is read before paso
        // moves the statement on, as column values do not outlive the next step.
        const bool movido = rc == SQLITE_ROW, compuesto = movido && sqlite3_column_int(resta, 0) != 0;
        d.paso(resta);
        // The measured articles hold no components.
        if (!movido || compuesto) throw std::runtime_error("article");
        // Article and lot are each bound twice, because the inner SELECT that picks the lowest
        // matching Linea needs them again.
        sqlite3_bind_double(lote, 1, -m.cantidad);
        sqlite3_bind_text(lote, 2, m.articulo.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(lote, 3, m.articulo.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(lote, 4, m.lote.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(lote, 5, m.lote.constData(), -1, SQLITE_STATIC);
        if (sqlite3_step(lote) == SQLITE_ROW) {
            const qint64 linea = sqlite3_column_int64(lote, 0);
            // Quantities are doubles, so zero is tested with a margin. A lot holding 5 that sells
            // 5 comes to nothing and its row is deleted below; one left at 2 stays.
            const bool vacio = std::abs(sqlite3_column_double(lote, 1)) < 1e-9;
            d.paso(lote);
            if (vacio) {
                sqlite3_bind_text(borra_lote, 1, m.articulo.constData(), -1, SQLITE_STATIC);
                sqlite3_bind_int64(borra_lote, 2, linea);
                d.paso(borra_lote);
            }
            return;
        }
        d.paso(lote);
        sqlite3_bind_text(linea_lote, 1, m.articulo.constData(), -1, SQLITE_STATIC);
        // MAX over no rows still gives a row, holding null, which sqlite3_column_int64 reads as 0.
        // An article's first lot therefore gets Linea 1, and one whose highest is 4 gets 5.
        const qint64 linea = sqlite3_step(linea_lote) == SQLITE_ROW ? sqlite3_column_int64(linea_lote, 0) : 0;
        d.paso(linea_lote);
        sqlite3_bind_text(nuevo_lote, 1, m.articulo.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(nuevo_lote, 2, linea + 1);
        sqlite3_bind_text(nuevo_lote, 3, m.lote.constData(), -1, SQLITE_STATIC);
        // A lot that had no row starts below zero: selling 3 units from it adds a row with -3.
        sqlite3_bind_double(nuevo_lote, 4, -m.cantidad);
        d.paso(nuevo_lote);
    }
    // Replays one copied invoice in a single transaction. The FacturaCopiada must already have
    // removed the program's rows, otherwise the number check finds the invoice and throws.
    void operator()(FacturaCopiada& f) {
        d.paso(empieza);
        sqlite3_bind_int64(existe, 1, f.numero);
        const bool tomado = sqlite3_step(existe) == SQLITE_ROW;
        sqlite3_reset(existe);
        if (tomado) throw std::runtime_error("taken");
        f.cabecera.escribe(d, f.numero);
        f.lineas.escribe(d, f.numero);
        for (const auto& m : f.stock) mueve(m);
        // The three highest receipt numbers are read before the receipts are written. Read
        // afterwards, the stored maximum would already include the new ones and the sum below
        // would count them twice.
        const qint64 dado = sqlite3_step(ultimo_dado) == SQLITE_ROW ? sqlite3_column_int64(ultimo_dado, 0) : 0;
        d.paso(ultimo_dado);
        const qint64 guardado =
            sqlite3_step(ultimo_guardado) == SQLITE_ROW ? sqlite3_column_int64(ultimo_guardado, 0) : 0;
        d.paso(ultimo_guardado);
        const qint64 en_banco =
            sqlite3_step(ultimo_en_banco) == SQLITE_ROW ? sqlite3_column_int64(ultimo_en_banco, 0) : 0;
        d.paso(ultimo_en_banco);
        const int recibos = f.recibos.escribe(d, f.numero);
        // The highest of the three is raised by the number of receipts: with 30, 33 and 12 and
        // three receipts, the counter is offered 36. The UPDATE itself takes a maximum as well, so
        // the counter cannot go down.
        sqlite3_bind_int64(anota, 1, std::max({dado, guardado, en_banco}) + recibos);
        d.paso(anota);
        for (const Fila& c : f.historico) {
            for (std::size_t i = 0; i < c.size(); ++i) sqlite3_bind_value(historico, static_cast<int>(i + 1), c[i].get());
            d.paso(historico);
        }
        // The header was inserted without an ID, so the one SQLite gave it is read back here,
        // within the same transaction, for the lines to refer to.
        const qint64 id = sqlite3_step(id_historico) == SQLITE_ROW ? sqlite3_column_int64(id_historico, 0) : 0;
        d.paso(id_historico);
        for (const Fila& l : f.historico_lin) {
            // The first copied value is the ID of the history header that was deleted, so it is
            // replaced by the new one and the loop starts at the second column.
            sqlite3_bind_int64(historico_lin, 1, id);
            for (std::size_t i = 1; i < l.size(); ++i)
                sqlite3_bind_value(historico_lin, static_cast<int>(i + 1), l[i].get());
            d.paso(historico_lin);
        }
        d.paso(confirma);
    }
    medida::Desnuda& d;
    const QStringList columnas_hc, columnas_hl;
    // Members are initialised in the order declared here, not in that of the constructor's list.
    // The connection has to come first and the column lists before the statements, whose SQL is
    // built from them.
    sqlite3_stmt *existe, *resta, *lote, *linea_lote, *nuevo_lote, *borra_lote, *historico, *id_historico,
        *historico_lin, *ultimo_dado, *ultimo_guardado, *ultimo_en_banco, *anota, *empieza, *confirma;
};

// The tables the bare save writes. Once per process the program's save is compared with them:
// every table of the file is read before and after one save, and a table it changed that the
// bare save does not write (or one it writes that the save left alone) stops the yardstick.
const QStringList TablasDesnudas = {QStringLiteral("Articulos"),
                                    QStringLiteral("Articulos por Lotes"),
                                    QStringLiteral("Cabecera Facturas de Venta"),
                                    QStringLiteral("Historico_Cabecera"),
                                    QStringLiteral("Historico_Lineas"),
                                    QStringLiteral("Lineas Facturas de Venta"),
                                    QStringLiteral("Numeracion Vencimientos"),
                                    QStringLiteral("Recibos de Clientes"),
                                    QStringLiteral("sqlite_sequence")};

// The sums the bare save moves, read outside the clock to check it: articles' stock, lots' stock.
std::pair<double, double> existencias(medida::Desnuda& d) {
    // TOTAL gives 0.0 for a table without rows, where SUM would give null, so a company without
    // lots needs no special case.
    const auto total = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(d.h, sql, -1, &st, nullptr);
        const double v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
        sqlite3_finalize(st);
        return v;
    };
    return {total("SELECT TOTAL([Stock]) FROM [Articulos]"), total("SELECT TOTAL([Cantidad]) FROM [Articulos por Lotes]")};
}

// The program's save and its yardstick in alternating rounds: each iteration the program saves a
// new invoice (the benchmark's time), its rows are taken out of the file and written again bare,
// timed apart. `razon` and `razon_cpu` are the program's sums over the yardstick's.
void BM_GuardaFactura100Lineas(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no company");
    const FacturasVentas d(QStringLiteral("Facturas de Venta"));
    // Static because the library may call this function several times while it settles the number
    // of iterations. Starting again from 1 would reuse numbers that are already stored.
    static qint32 contador = 0;
    // A second connection to the file the program has open. Program and yardstick take turns on
    // it, each committing before the other begins.
    medida::Desnuda desnuda(estado().BaseDatosEmpresa->Name());
    // Worked out on the first call and kept for later ones. It spends one invoice number on a save
    // that is not measured.
    static const QStringList escritas = [&] {
        const auto antes = medida::instantanea(desnuda);
        d.guarda(factura(++contador, 100), true, false);
        return medida::cambiadas(antes, medida::instantanea(desnuda));
    }();
    // The lists are compared element by element, order included, so TablasDesnudas has to name the
    // tables in the order cambiadas returns them.
    if (escritas != TablasDesnudas)
        return s.SkipWithError(("the save writes " + escritas.join(", ")).toUtf8().constData());
    GuardaDesnuda guarda(desnuda);
    double programa_ms = 0, programa_cpu_ms = 0, desnuda_ms = 0, desnuda_cpu_ms = 0;
    for (auto _ : s) {
        QElapsedTimer reloj;
        // Both clocks are read around the same call. Wall time includes waiting for the disk and
        // processor time does not, which is why there are two ratios.
        double cpu = medida::cpu_proceso_ms();
        reloj.start();
        if (d.guarda(factura(++contador, 100), true, false).resultado != FacturasVentas::Resultado::Hecho)
            return s.SkipWithError("not saved");
        programa_ms += static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        programa_cpu_ms += medida::cpu_proceso_ms() - cpu;
        // From here to ResumeTiming nothing counts towards the benchmark's own time; the yardstick
        // is measured by the two clocks alone.
        s.PauseTiming();
        FacturaCopiada copia(desnuda, 2600000 + contador, guarda.columnas_hc, guarda.columnas_hl);
        // The yardstick is a fair comparison only if it writes as much as the program did: 100
        // lines, at least one receipt, one history header and its 100 lines.
        if (copia.lineas.filas() != 100 || copia.recibos.filas() == 0 || copia.historico.size() != 1 ||
            copia.historico_lin.size() != 100)
            return s.SkipWithError("the save wrote other rows");
        // The quantities 1 to 5 appear twenty times each in the 100 lines, so this comes to 300
        // units.
        double movido = 0;
        for (const auto& m : copia.stock) movido += m.cantidad;
        const auto antes = existencias(desnuda);
        cpu = medida::cpu_proceso_ms();
        reloj.start();
        // The bare save throws on a number already in use or an article it cannot move; the
        // benchmark is then reported as skipped instead of ending the process.
        try {
            guarda(copia);
        } catch (const std::exception&) {
            return s.SkipWithError("the yardstick did not write the invoice");
        }
        desnuda_ms += static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        desnuda_cpu_ms += medida::cpu_proceso_ms() - cpu;
        const auto despues = existencias(desnuda);
        // History lines are counted through the invoice number, since the rewritten header has a
        // new ID. Exactly 100 also shows that the program's own copy was removed; with both
        // present there would be 200.
        if (desnuda.entero(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE [Numero] = %1")
                               .arg(copia.numero)) != 100 ||
            desnuda.entero(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = %1")
                               .arg(copia.numero)) != copia.recibos.filas() ||
            desnuda.entero(QStringLiteral("SELECT COUNT(*) FROM [Historico_Lineas] l JOIN [Historico_Cabecera] c "
                                          "ON c.[ID] = l.[IdCabecera] WHERE c.[Numero] = %1")
                               .arg(copia.numero)) != 100)
            return s.SkipWithError("the yardstick lost rows");
        // Articles and lots must each have fallen by the units sold, 300 here. The margin absorbs
        // rounding in sums of doubles.
        if (std::abs(antes.first - despues.first - movido) > 1e-6 || std::abs(antes.second - despues.second - movido) > 1e-6)
            return s.SkipWithError("the yardstick did not move the stock");
        s.ResumeTiming();
    }
    if (desnuda_ms > 0) s.counters["razon"] = programa_ms / desnuda_ms;
    if (desnuda_cpu_ms > 0) s.counters["razon_cpu"] = programa_cpu_ms / desnuda_cpu_ms;
    s.counters["desnuda_ms"] = desnuda_ms / static_cast<double>(s.iterations());
    // Fixed figures reported beside the measured ratios for reading them together; nothing here
    // compares the two.
    s.counters["objetivo_razon"] = 2;
    s.counters["objetivo_razon_cpu"] = 2;
}
BENCHMARK(BM_GuardaFactura100Lineas)->Unit(benchmark::kMillisecond);

// The window showing it: header, 1,000 grid rows, the totals pass and the stored receipts.
void BM_VentanaMuestraFactura1000Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    // The window is built and loaded once, outside the measured time, with its document type set
    // before carga. Each round then measures a refresh of the same window.
    frmFacVentas w;
    w.NombreDocumento = QStringLiteral("Facturas de Venta");
    w.carga();
    for (auto _ : s) {
        w.actualizar();
        // Reading a field back gives the refresh a result that is used, so the loop has an
        // observable value.
        benchmark::DoNotOptimize(w.campo(0)->text());
    }
}
BENCHMARK(BM_VentanaMuestraFactura1000Lineas)->Unit(benchmark::kMillisecond);

}  // namespace

// Placed outside the unnamed namespace because a program's main function must be global, and none
// is written out in this file.
TARNEX_BENCHMARK_MAIN_QT()

// Receiving supplier orders and registering delivery notes: the receive window loading a
// 200-line order, receiving 500 lines into a delivery note, "Agregar todos  >>" over 200 pending
// notes in the supplier-invoicing window, and registering them as one invoice.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/compras/RecepcionPedidos.h"
#include "documents/compras/RegistroAlbaranesCompra.h"
#include "documents/compras/frmFacturarProveedor.h"
#include "documents/compras/frmRecibirPedidos.h"
#include "PrincipalQt.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// BM_VentanaCargaPedido200Lineas types this number in two parts, 24 and 00001; change them
// together.
constexpr qint32 Pedido = 2400001;
// The pending notes are numbered 2300001 to 2300200. The yardstick also expects this many lines in
// the invoice, one for each note.
constexpr int Notas = 200;

// A supplier order of `lineas` lines of 5 units.
void crea_pedido(BaseDatos& bd, qint32 numero, int lineas) {
    // Opens no transaction of its own: both callers hold one, so the header and its lines are
    // committed together.
    bd.Execute(QStringLiteral("INSERT INTO [Cabecera Pedidos a Proveedores] ([Numero], [Proveedor], [Moneda]) "
                              "VALUES (?, 7, 2)"),
               {numero});
    for (int l = 1; l <= lineas; ++l)
        bd.Execute(QStringLiteral("INSERT INTO [Lineas Pedidos a Proveedores] ([Numero], [Linea], [Articulo], "
                                  "[Descripcion], [Cantidad], [Precio], [IVA]) VALUES (?, ?, ?, ?, ?, ?, 21)"),
                   {numero, l, QStringLiteral("A%1").arg(l % 100), QStringLiteral("Línea %1").arg(l), 5, 2.5});
}

// Filled once per process and shared by the benchmarks here, so what one of them leaves in the
// tables is what the next one finds.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        usuario_con_derechos("ana", {"C51", "C81", "C82"});
        Transaccion tr(*bd);
        bd->Execute(QStringLiteral("INSERT INTO [Proveedores] ([Codigo], [Razon Social], [Forma de Pago]) "
                                   "VALUES (7, 'Proveedor', 1)"));
        // A single payment of 100 % at 0 days. The invoice benchmark uses this form, and its
        // yardstick reports a failure when the register writes no payment.
        bd->Execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Numero Pagos], "
                                   "[Dias Pago 1], [Porcentaje Pago 1]) VALUES (1, 'Contado', 1, 0, 100)"));
        // A0 to A99, the range that the remainder by 100 gives in the order lines.
        for (int a = 0; a < 100; ++a)
            bd->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [Stock]) VALUES (?, ?, 0)"),
                        {QStringLiteral("A%1").arg(a), QStringLiteral("Artículo %1").arg(a)});
        // The note that follows belongs to supplier 8 and is already invoiced, which keeps it
        // apart from the pending notes of supplier 7.
        crea_pedido(*bd, Pedido, 200);
        // A delivery note received from the order, and the supplier's pending notes.
        bd->Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Compra] ([Numero], [Proveedor], [Moneda], "
                                   "[Pedido Recibido], [Facturado]) VALUES (2399999, 8, 2, ?, 1)"),
                    {Pedido});
        for (int a = 0; a < 100; ++a)
            bd->Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Compra] ([Numero], [Linea], [Articulo], "
                                       "[Cantidad], [Precio]) VALUES (2399999, ?, ?, 2, 2.5)"),
                        {a + 1, QStringLiteral("A%1").arg(a)});
        // Each note has 3 lines of 1 unit at 10, so 30 net, and the 200 together make 6,000 before
        // tax.
        for (int n = 1; n <= Notas; ++n) {
            bd->Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Compra] ([Numero], [Proveedor], [Moneda], "
                                       "[Facturado]) VALUES (?, 7, 2, 0)"),
                        {2300000 + n});
            for (int l = 1; l <= 3; ++l)
                bd->Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Compra] ([Numero], [Linea], [Articulo], "
                                           "[Cantidad], [Precio], [IVA]) VALUES (?, ?, 'A1', 1, 10, 21)"),
                            {2300000 + n, l});
        }
        tr.confirma();
        return true;
    }();
    return hecho;
}

// The fields are found by object name, and sale_contador is called directly because setText does
// not emit editingFinished.
void BM_VentanaCargaPedido200Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmRecibirPedidos w;
    auto* serie = w.findChild<QLineEdit*>(QStringLiteral("bdCampo(24)"));
    auto* contador = w.findChild<QLineEdit*>(QStringLiteral("bdCampo(0)"));
    for (auto _ : s) {
        // Both fields are set again on each pass, so the load does not depend on what the previous
        // one left in them.
        serie->setText(QStringLiteral("24"));
        contador->setText(QStringLiteral("00001"));
        w.sale_contador();
    }
}
BENCHMARK(BM_VentanaCargaPedido200Lineas)->Unit(benchmark::kMillisecond);

void BM_RecibePedido500Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    Recepcion r;
    r.pedido = Pedido;
    r.entrada = QStringLiteral("Albaran de Compra");
    // The values are texts as typed in a grid, with a decimal comma: 2,5 is the order's price of
    // 2.5. Each article is on 5 of the 500 lines, so 15 units of it are received out of 25
    // ordered.
    for (int l = 0; l < 500; ++l)
        r.lineas.push_back({QStringLiteral("A%1").arg(l % 100), QStringLiteral("Línea"), QStringLiteral("0"), QString(),
                            QString(), QStringLiteral("3"), QStringLiteral("2,5"), QStringLiteral("0"),
                            QStringLiteral("21"), QStringLiteral("0"), QString()});
    // An order is received once: every run, off the clock, makes a new order of 500 lines and
    // takes it as the window shows it; 3 units of each line are received.
    static qint32 pedido = Pedido + 1000, numero = 2500000;
    // The counters above are static because the library may call this function several times while
    // it looks for an iteration count. Starting them again would reuse numbers of orders already
    // received.
    for (auto _ : s) {
        s.PauseTiming();
        {
            BaseDatos& bd = *estado().BaseDatosEmpresa;
            // The inner block ends this transaction before the order is read back and received.
            Transaccion tr(bd);
            crea_pedido(bd, ++pedido, 500);
            tr.confirma();
        }
        r.pedido = pedido;
        // The order has just been committed, so the result is used without a check that it was
        // found.
        r.mostrado = lee_pedido_recepcion(*estado().BaseDatosEmpresa, pedido)->lineas;
        r.numero_texto = QString::number(++numero);
        s.ResumeTiming();
        if (recibir_pedido(r) != ResultadoRecepcion::Hecha) return s.SkipWithError("not received");
    }
}
BENCHMARK(BM_RecibePedido500Lineas)->Unit(benchmark::kMillisecond);

// Needs the notes still pending, so it is registered before BM_Registra200Albaranes, whose rounds
// end with them marked as invoiced.
void BM_VentanaAgregarTodos200Albaranes(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmFacturarProveedor w;
    w.anadir();
    auto* proveedor = w.findChild<QLineEdit*>(QStringLiteral("bdCampo(4)"));
    proveedor->setText(QStringLiteral("7"));
    // Setting the text from code does not emit this signal, so it is sent by hand, as if the user
    // had left the field.
    emit proveedor->editingFinished();
    for (auto _ : s) {
        w.agregar_todos();
        s.PauseTiming();
        // Taken out off the clock, so that the next pass again has the 200 notes to add.
        w.quitar_todos();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_VentanaAgregarTodos200Albaranes)->Unit(benchmark::kMillisecond);

// The tables the register writes; checked once against a whole picture of the file.
const QStringList TablasRegistro = {QStringLiteral("Cabecera Albaranes de Compra"),
                                    QStringLiteral("Cabecera Facturas de Compra"),
                                    QStringLiteral("Lineas Facturas de Compra"),
                                    QStringLiteral("Numeracion Vencimientos"),
                                    QStringLiteral("Pagos a Proveedores")};

// The register's yardstick: takes the rows the register of invoice `factura` wrote, puts the file
// back as before it, and does the same reads and writes bare in one transaction: each note's
// pending check and its mark with its seal, the notes' charges and lines read for the total,
// the number's check, the invoice's header, reference lines and payments, the dues' numbering.
QString registro_desnudo(medida::Desnuda& d, qint64 factura, qint64 ultimo_antes, double& ms, double& cpu) {
    const QString donde = QStringLiteral("WHERE [Numero] = %1").arg(factura);
    // The three copies must be taken before the deletes below, because the replay writes the
    // invoice back from them.
    medida::FilasCopiadas cabecera(d, QStringLiteral("Cabecera Facturas de Compra"), QStringLiteral("Numero"), donde);
    medida::FilasCopiadas lineas(d, QStringLiteral("Lineas Facturas de Compra"), QStringLiteral("Numero"), donde);
    medida::FilasCopiadas pagos(d, QStringLiteral("Pagos a Proveedores"), QStringLiteral("Factura"),
                                QStringLiteral("WHERE [Factura] = %1").arg(factura));
    struct Marca {
        qint64 numero;
        // Owned copies made with sqlite3_value_dup. The struct has no destructor, so they are
        // freed by hand at the end of the function.
        sqlite3_value *facturado, *documento, *hash;
    };
    std::vector<Marca> marcas;
    {
        sqlite3_stmt* st = d.prepara(QStringLiteral("SELECT [Numero], [Facturado], [Documento], [hash] FROM "
                                                    "[Cabecera Albaranes de Compra] WHERE [Proveedor] = 7 ORDER BY [Numero]"));
        // The value that sqlite3_column_value returns does not outlast the next step, hence the
        // copies. They also keep the type, NULL included, so the replay binds exactly what the
        // register stored.
        while (sqlite3_step(st) == SQLITE_ROW)
            marcas.push_back({sqlite3_column_int64(st, 0), sqlite3_value_dup(sqlite3_column_value(st, 1)),
                              sqlite3_value_dup(sqlite3_column_value(st, 2)), sqlite3_value_dup(sqlite3_column_value(st, 3))});
        sqlite3_reset(st);
    }
    // COALESCE gives 0 when the table has no numbering row yet.
    const QString ultimo = QStringLiteral("SELECT COALESCE(MAX([Ultimo]), 0) FROM [Numeracion Vencimientos] "
                                          "WHERE [Tabla] = 'Pagos a Proveedores'");
    // Read before the numbering is put back below, since the replay has to end on this number.
    const qint64 ultimo_despues = d.entero(ultimo);
    // Undoes the register in a transaction of its own, before the clock starts. The numbering row
    // is set back and not deleted, because the replay only updates it.
    d.ejecuta(QStringLiteral("BEGIN; DELETE FROM [Cabecera Facturas de Compra] %1; DELETE FROM [Lineas Facturas de Compra] %1; "
                             "DELETE FROM [Pagos a Proveedores] WHERE [Factura] = %2; "
                             "UPDATE [Cabecera Albaranes de Compra] SET [Facturado] = 0, [Documento] = '' WHERE [Proveedor] = 7; "
                             "UPDATE [Numeracion Vencimientos] SET [Ultimo] = %3 WHERE [Tabla] = 'Pagos a Proveedores'; COMMIT")
                  .arg(donde)
                  .arg(factura)
                  .arg(ultimo_antes));
    // One placeholder for each note: three notes would give ?,?,? inside the IN list.
    QStringList m;
    for (std::size_t i = 0; i < marcas.size(); ++i) m << QStringLiteral("?");
    const QString en = m.join(',');
    // The statements are prepared ahead of the clock, so the yardstick times their running and not
    // their parsing.
    sqlite3_stmt* empieza = d.prepara(QStringLiteral("BEGIN"));
    sqlite3_stmt* confirma = d.prepara(QStringLiteral("COMMIT"));
    sqlite3_stmt* pendiente = d.prepara(QStringLiteral("SELECT [Facturado], [Documento] FROM [Cabecera Albaranes de Compra] "
                                                       "WHERE [Numero] = ?"));
    sqlite3_stmt* marca = d.prepara(QStringLiteral("UPDATE [Cabecera Albaranes de Compra] SET [Facturado] = ?, "
                                                   "[Documento] = ?, [hash] = ? WHERE [Numero] = ?"));
    sqlite3_stmt* cargos = d.prepara(QStringLiteral("SELECT [Moneda], [Gastos], [Portes] FROM [Cabecera Albaranes de Compra] "
                                                    "WHERE [Numero] IN (%1)")
                                         .arg(en));
    sqlite3_stmt* notas = d.prepara(QStringLiteral("SELECT * FROM [Cabecera Albaranes de Compra] WHERE [Numero] IN (%1)").arg(en));
    sqlite3_stmt* lineas_notas =
        d.prepara(QStringLiteral("SELECT * FROM [Lineas Albaranes de Compra] WHERE [Numero] IN (%1) ORDER BY [Numero], [Linea]")
                      .arg(en));
    sqlite3_stmt* tomado = d.prepara(QStringLiteral("SELECT 1 FROM [Cabecera Facturas de Compra] WHERE [Numero] = ?"));
    sqlite3_stmt* anota = d.prepara(QStringLiteral("UPDATE [Numeracion Vencimientos] SET [Ultimo] = MAX(COALESCE([Ultimo], 0), ?) "
                                                   "WHERE [Tabla] = 'Pagos a Proveedores'"));
    // SQLite numbers parameters from 1, so marcas[0] goes to parameter 1. With con_notas false the
    // caller has already bound what the statement needs.
    const auto lee_todo = [&](sqlite3_stmt* st, bool con_notas) {
        if (con_notas)
            for (std::size_t i = 0; i < marcas.size(); ++i) sqlite3_bind_int64(st, static_cast<int>(i + 1), marcas[i].numero);
        return d.lee_todo(st);
    };
    // A failed check only fills this text and the run goes on, so the commit and the freeing of
    // the copies are still reached. A later failure replaces an earlier one.
    QString fallo;
    QElapsedTimer reloj;
    const double cpu0 = medida::cpu_proceso_ms();
    reloj.start();
    d.paso(empieza);
    for (const Marca& x : marcas) {
        sqlite3_bind_int64(pendiente, 1, x.numero);
        // Fails for a note that is missing as well as for one already marked.
        if (sqlite3_step(pendiente) != SQLITE_ROW || sqlite3_column_int(pendiente, 0) != 0)
            fallo = QStringLiteral("note %1 not pending").arg(x.numero);
        // SQLite refuses to bind a statement that has been stepped and not reset, so the next note
        // needs this.
        sqlite3_reset(pendiente);
    }
    for (const Marca& x : marcas) {
        sqlite3_bind_value(marca, 1, x.facturado);
        sqlite3_bind_value(marca, 2, x.documento);
        sqlite3_bind_value(marca, 3, x.hash);
        sqlite3_bind_int64(marca, 4, x.numero);
        d.paso(marca);
    }
    lee_todo(cargos, true);
    lee_todo(notas, true);
    lee_todo(lineas_notas, true);
    sqlite3_bind_int64(tomado, 1, factura);
    // The invoice was deleted above, so a row found here means that its number is still in use.
    if (lee_todo(tomado, false) != 0) fallo = QStringLiteral("number taken");
    cabecera.escribe(d, factura);
    lineas.escribe(d, factura);
    pagos.escribe(d, factura);
    sqlite3_bind_int64(anota, 1, ultimo_despues);
    d.paso(anota);
    d.paso(confirma);
    // Stopped after the commit, so its cost counts here as it does in the register's own time.
    ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
    cpu = medida::cpu_proceso_ms() - cpu0;
    for (Marca& x : marcas) {
        sqlite3_value_free(x.facturado);
        sqlite3_value_free(x.documento);
        sqlite3_value_free(x.hash);
    }
    if (lineas.filas() != Notas || pagos.filas() == 0) fallo = QStringLiteral("the register wrote other rows");
    return fallo;
}

// Registering the supplier's 200 notes as one invoice, and beside it, in alternating rounds on
// the same file, its yardstick (`registro_desnudo`); each round's bare rows are checked equal to
// the register's, table by table. `razon` and `razon_cpu` are over the sums of the rounds.
void BM_Registra200Albaranes(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    std::vector<qint32> notas;
    for (int n = 1; n <= Notas; ++n) notas.push_back(2300000 + n);
    // The document is built once, off the clock; only its number changes from round to round.
    Documento r = factura_de_albaranes(0, notas);
    r.fecha = QDate(2024, 3, 15);
    r.tercero = 7;
    r.forma_pago = 1;
    // Static, so that a further call of this function does not reuse an invoice number already
    // registered.
    static qint32 contador = 0;
    static bool mirada = false;
    medida::Desnuda d(estado().BaseDatosEmpresa->Name());
    double programa_ms = 0, programa_cpu = 0, desnuda_ms = 0, desnuda_cpu = 0;
    for (auto _ : s) {
        s.PauseTiming();
        // The previous round ends with the notes marked again by the yardstick, so they are made
        // pending before each register.
        estado().BaseDatosEmpresa->Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Compra] SET [Facturado] = 0, "
                                                          "[Documento] = '' WHERE [Proveedor] = 7"));
        r.numero = Documento::compone(23, ++contador);
        // This picture and the last due number must be taken before the register runs: one shows
        // which tables it changes, the other is what the yardstick puts back.
        const medida::Instantanea antes = medida::instantanea(d);
        const qint64 ultimo_antes = d.entero(QStringLiteral("SELECT COALESCE(MAX([Ultimo]), 0) FROM [Numeracion Vencimientos] "
                                                            "WHERE [Tabla] = 'Pagos a Proveedores'"));
        s.ResumeTiming();
        // A clock apart from the library's, because the ratios need the register's wall and CPU
        // time to set against the yardstick's.
        QElapsedTimer reloj;
        const double cpu0 = medida::cpu_proceso_ms();
        reloj.start();
        const ResultadoRegistro x = registra_albaranes(r);
        const double ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6, cpu = medida::cpu_proceso_ms() - cpu0;
        s.PauseTiming();
        if (x.tipo != ResultadoRegistro::Hecho) {
            s.SkipWithError(x.mensaje.toStdString().c_str());
            break;
        }
        // Used twice: against the earlier picture to see what the register changed, and against
        // the later one to check the yardstick.
        const medida::Instantanea escrito = medida::instantanea(d);
        if (!mirada) {
            // Lists are equal only with the same names in the same order, so TablasRegistro must
            // follow the order in which cambiadas gives them.
            if (const QStringList t = medida::cambiadas(antes, escrito); t != TablasRegistro)
                return s.SkipWithError(("the register writes " + t.join(", ")).toUtf8().constData());
            mirada = true;
        }
        double dms = 0, dcpu = 0;
        if (const QString e = registro_desnudo(d, r.numero, ultimo_antes, dms, dcpu); !e.isEmpty())
            return s.SkipWithError(("yardstick: " + e).toUtf8().constData());
        // The yardstick has undone and rewritten the invoice, so no table may differ from what the
        // register left. A difference would mean that the two times measure different work.
        if (const QStringList t = medida::cambiadas(escrito, medida::instantanea(d)); !t.isEmpty())
            return s.SkipWithError(("the yardstick wrote other rows in " + t.join(", ")).toUtf8().constData());
        // Added only once the round has passed its checks.
        programa_ms += ms;
        programa_cpu += cpu;
        desnuda_ms += dms;
        desnuda_cpu += dcpu;
        s.ResumeTiming();
    }
    // Dividing the sums gives long rounds more weight: 10 over 5 ms and 30 over 10 ms give 40 / 15
    // = 2.67, not the mean of 2 and 3.
    if (desnuda_ms > 0) s.counters["razon"] = programa_ms / desnuda_ms;
    if (desnuda_cpu > 0) s.counters["razon_cpu"] = programa_cpu / desnuda_cpu;
    s.counters["desnuda_ms"] = desnuda_ms / static_cast<double>(s.iterations());
    s.counters["objetivo_razon_cpu"] = 3;
}
// The count is fixed, so the library does not raise it to fill its minimum time; each round also
// carries the pictures and the yardstick off the clock.
BENCHMARK(BM_Registra200Albaranes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()

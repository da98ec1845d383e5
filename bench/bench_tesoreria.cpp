// Treasury: the receipts window opening on 100,000 receipts (the list filled, and limited to 100),
// the CSB 19 file of a range 1-999,999 holding 2,000 receipts, and the norm 19-14 file of 999
// receipts (the most one file takes) with their marking. The balance of one cash box over 100,000
// movements (receipts, incomes, payments, expenses), beside its yardstick: one bare aggregate
// query over the same tables on the sqlite3 C API (`razon`, program / yardstick; the balance
// checked to the cent in both).

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/TotalesNombrados.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/Norma1914.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <cmath>

#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr int Recibos = 100000;

bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        estado().MonedaPrincipal = 2;
        bd->BeginTrans();
        bd->Execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (15, 'CLIENTE UNO SA')"));
        for (int i = 1; i <= Recibos; ++i)
            bd->Execute(QStringLiteral("INSERT INTO [Recibos de Clientes] (Numero, Cliente, Importe, Estado, "
                                       "Vencimiento, Moneda, Factura, IBAN, Entidad, Sucursal, DC, Cuenta) "
                                       "VALUES (?, 15, ?, 'Pendiente', ?, 2, 2400015, 'ES08', '0182', '1234', "
                                       "'81', '0123456789')"),
                        {i, 10.0 + i % 97, i <= 999 ? QDate(2024, 3, 10) : QDate(2023, 1, 1)});
        bd->CommitTrans();
        usuario_con_derechos(QStringLiteral("PEPE"), {"C91", "C92", "C93", "C94"});
        return true;
    }();
    return hecho;
}

void BM_AbreRecibos(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    SaveSetting(QStringLiteral("Opciones"), QStringLiteral("chkLimite100"), s.range(0) ? QStringLiteral("Si") : QString());
    for (auto _ : s) {
        frmRecibosPagos f;
        f.setNombreDocumento(QStringLiteral("Recibos de Clientes"));
        if (f.lista_lateral()->model()->rowCount() == 0) s.SkipWithError("no list");
    }
}
BENCHMARK(BM_AbreRecibos)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DiscoCsb19(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    EntradaCsb19 e;
    e.desde = 98001;
    e.hasta = 999999;
    e.estado = QStringLiteral("Todos");
    e.cargo = QDate(2024, 3, 10);
    e.carpeta = carpeta().path();
    for (auto _ : s) {
        genera_disco_csb19(e, {"2100", "0418", "45", "0200051332"}, QDateTime::currentDateTime());
        // A disk carries a receipt once: the bank returns them before the next one takes them again.
        s.PauseTiming();
        estado().BaseDatosEmpresa->Execute(QStringLiteral("UPDATE [Recibos Remesados] SET [Devuelto] = 1"));
        s.ResumeTiming();
    }
}
BENCHMARK(BM_DiscoCsb19)->Unit(benchmark::kMillisecond);

void BM_Norma1914(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    EntradaNorma1914 e;
    e.version = QStringLiteral("19143");
    e.cargo = QDate(2024, 3, 10);
    e.carpeta = carpeta().path();
    e.nombre = QStringLiteral("Remesa");
    e.acreedor = {QStringLiteral("TARNEX PRUEBAS SL"), QStringLiteral("ES97000B12345678"), QStringLiteral("000"),
                  QStringLiteral("ES91"), QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"),
                  QStringLiteral("0200051332"), false};
    // Each file takes 999 receipts of its own: one that a file carried and marked no other takes.
    const QDate dia(2024, 3, 11);
    static int siguiente = 200000;  // the benchmark runs this more than once
    for (auto _ : s) {
        s.PauseTiming();
        BaseDatos& bd = *estado().BaseDatosEmpresa;
        bd.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                                  "INSERT INTO [Recibos de Clientes] (Numero, Cliente, Importe, Estado, Vencimiento, "
                                  "Moneda, Factura, IBAN, Entidad, Sucursal, DC, Cuenta) SELECT ? + i, 15, 10 + i % 97, "
                                  "'Pendiente', ?, 2, 2400015, 'ES08', '0182', '1234', '81', '0123456789' FROM n"),
                   {siguiente, dia});
        siguiente += 999;
        e.recibos = seleccion_emision(QStringLiteral("Pendiente"), dia, dia);
        s.ResumeTiming();
        genera_norma1914(e, QDateTime::currentDateTime());
        marca_remesa(e.recibos, false, e.cargo, e.nombre);
    }
}
BENCHMARK(BM_Norma1914)->Unit(benchmark::kMillisecond);

constexpr int Movimientos = 100000;

// Box 1 with 100,000 movements: 40,000 receipts (a tenth of them not paid, which do not count),
// 30,000 incomes, 20,000 expenses and 10,000 supplier payments; box 2 with a few of each, which
// must not count either. Amounts in quarters of a euro, in euros.
bool prepara_caja() {
    static const bool hecho = [] {
        if (!prepara()) return false;
        BaseDatos& bd = *estado().BaseDatosEmpresa;
        Transaccion tr(bd);
        bd.Execute(QStringLiteral("INSERT INTO [Cajas] ([Codigo], [Nombre]) VALUES (1, 'Caja'), (2, 'Otra')"));
        const struct {
            const char* tabla;
            int filas;
            bool pago;
        } tablas[] = {{"Recibos de Clientes", 40000, true},
                      {"Ingresos", 30000, false},
                      {"Gastos", 20000, false},
                      {"Pagos a Proveedores", 10000, true}};
        for (const auto& t : tablas) {
            const QString tabla = QString::fromLatin1(t.tabla);
            const QString clave = campo_clave_tabla(tabla);
            // Receipts 1 to 100,000 are the window's; the box's come after them.
            const int desde = tabla == QLatin1String("Recibos de Clientes") ? Recibos : 0;
            bd.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                      "INSERT INTO %1 (%2, [Caja], [Moneda], [Importe], [Fecha]%3) "
                                      "SELECT ? + i, CASE WHEN i % 1000 = 0 THEN 2 ELSE 1 END, 2, "
                                      "(i % 397) * 0.25 + 1, '2024-05-01'%4 FROM n")
                           .arg(cita_identificador(tabla), cita_identificador(clave),
                                t.pago ? QStringLiteral(", [Estado]") : QString(),
                                t.pago ? QStringLiteral(", CASE WHEN i % 10 = 3 THEN 'Pendiente' ELSE 'Pagado' END")
                                       : QString()),
                       {t.filas, desde});
        }
        tr.confirma();
        return true;
    }();
    return hecho;
}

// The balance as one bare aggregate: what comes in less what goes out, each amount rounded to
// cents, over every table of movements the box has.
double saldo_desnudo(sqlite3_stmt* st) {
    sqlite3_bind_int(st, 1, 1);
    double r = 0;
    if (sqlite3_step(st) == SQLITE_ROW) r = sqlite3_column_double(st, 0);
    sqlite3_reset(st);
    return r;
}

void BM_SaldoCaja100000Movimientos(benchmark::State& s) {
    if (!prepara_caja()) return s.SkipWithError("no company");
    medida::Desnuda d(estado().BaseDatosEmpresa->Name());
    QString partes;
    for (const char* t : {"+Recibos de Clientes", "+Ingresos", "+Cobros de Notas de Venta", "-Pagos a Proveedores",
                          "-Pagos a Representantes", "-Pagos a Empleados", "-Gastos", "-Pagos de Notas de Compra"}) {
        const QString tabla = QString::fromLatin1(t + 1);
        const bool pago = !tabla.startsWith(QLatin1String("Ingresos")) && !tabla.startsWith(QLatin1String("Gastos"));
        partes += QStringLiteral("%1 SELECT %2 round([Importe], 2) AS v FROM %3 WHERE [Caja] = ?1%4")
                      .arg(partes.isEmpty() ? QString() : QStringLiteral(" UNION ALL"), t[0] == '-' ? "-" : "",
                           cita_identificador(tabla), pago ? QStringLiteral(" AND [Estado] = 'Pagado'") : QString());
    }
    sqlite3_stmt* st = d.prepara(QStringLiteral("SELECT total(v) FROM (") + partes + QStringLiteral(")"));
    const QString campo = QStringLiteral("Saldo Actual");
    double programa_ms = 0, programa_cpu = 0, desnuda_ms = 0, desnuda_cpu = 0;
    for (auto _ : s) {
        QElapsedTimer reloj;
        double cpu = medida::cpu_proceso_ms();
        reloj.start();
        const QString saldo = campo_calculado(QStringLiteral("Cajas"), 1, campo);
        programa_ms += static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        programa_cpu += medida::cpu_proceso_ms() - cpu;
        s.PauseTiming();
        cpu = medida::cpu_proceso_ms();
        reloj.restart();
        const double desnudo = saldo_desnudo(st);
        desnuda_ms += static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        desnuda_cpu += medida::cpu_proceso_ms() - cpu;
        if (std::abs(a_doble(saldo) - desnudo) > 0.005 || desnudo == 0) {
            static std::string texto;  // SkipWithError keeps the pointer
            texto = "the balances differ: " + saldo.toStdString() + " " + std::to_string(desnudo);
            return s.SkipWithError(texto.c_str());
        }
        s.ResumeTiming();
    }
    const double n = static_cast<double>(s.iterations());
    s.counters["desnuda_ms"] = desnuda_ms / n;
    s.counters["razon"] = programa_ms / desnuda_ms;
    s.counters["razon_cpu"] = programa_cpu / desnuda_cpu;
    s.counters["objetivo_razon"] = 2;
    s.SetLabel("1 caja, 100.000 movimientos");
}
BENCHMARK(BM_SaldoCaja100000Movimientos)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }

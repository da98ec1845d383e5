// Invoicing every client's pending delivery notes: 10,000 notes of 3 lines for 1,000 clients, each
// client's notes different, the all-clients walk driven to "Proceso terminado." without printing,
// one transaction per invoice. The notes are made anew before every repetition (outside the
// clock), and the run is checked: no note left pending, invoice numbers without gaps, the totals
// of a sample of invoices against their notes' lines.
//
// Beside it, in the same repetition and file, the yardstick: the same invoice headers, lines,
// receipts and note marks the program wrote, written back with the sqlite3 C API in the same
// transactions (one per invoice), rollback journal and default synchronous as the program's
// connection. Counters: `desnuda_s` (yardstick wall time), `desnuda_cpu_s`, `razon` (program /
// yardstick, wall), `razon_cpu`, and `hueco_max_ms`, the longest gap between two ticks of a 10 ms
// timer on the interface thread during the walk (the answers to its messages are immediate).

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/ventas/frmFacturarAlbaranes.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <map>

#include "comun/Desnuda.h"
#include "comun/HuecoInterfaz.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr int Clientes = 1000;
constexpr int Albaranes = 10000;
constexpr int PrimerAlbaran = 2600001;
const double Tasas[] = {21, 10, 4};

// Answers No to every question and counts the end of the walk.
class MensajesMedida : public InterfazMensajes {
public:
    bool terminado = false;
    Respuesta mensaje(const QString& texto, Botones, Icono, const QString&) override {
        if (texto == QLatin1String("Proceso terminado.")) terminado = true;
        return Respuesta::No;
    }
    std::optional<QString> pide_texto(const QString&, const QString&, const QString&, bool) override { return {}; }
    std::optional<QString> pide_serie_numero(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    void muestra_espera(const QString&) override {}
    void oculta_espera() override {}
    void puntero(Puntero) override {}
};

// Note n's client and its line l: article, quantity and price vary with the note, so no two
// clients have the same notes.
int cliente_de(int n) { return 1 + n % Clientes; }
double cantidad(int n, int l) { return 1 + (n + l) % 5; }
double precio(int n, int l) { return 1.25 * l + 0.05 * (n % 37); }

bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        usuario_con_derechos(QStringLiteral("PEPE"), {"C51", "C72"});
        estado().EstadoInicialRecibos = QStringLiteral("Pendiente");
        Transaccion tr(*bd);
        bd->Execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Numero Pagos], [Dias Pago 1], "
                                   "[Dias Pago 2], [Porcentaje Pago 1], [Porcentaje Pago 2]) "
                                   "VALUES (2, '70-30', 2, 30, 60, 70, 30)"));
        for (int c = 1; c <= Clientes; ++c)
            bd->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], [Forma de Pago]) "
                                       "VALUES (?, ?, 2)"),
                        {c, QStringLiteral("Cliente %1").arg(c)});
        tr.confirma();
        return true;
    }();
    return hecho;
}

// Every invoice, receipt and note gone, then the 10,000 notes written pending and sealed.
void crea_albaranes() {
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    for (const char* t : {"Cabecera Facturas de Venta", "Lineas Facturas de Venta", "Recibos de Clientes",
                          "Cabecera Albaranes de Venta", "Lineas Albaranes de Venta"})
        bd.Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    for (int n = 0; n < Albaranes; ++n) {
        const qint32 numero = PrimerAlbaran + n;
        bd.Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] ([Numero], [Fecha], [Cliente], "
                                  "[Moneda], [Facturado]) VALUES (?, '2026-03-10', ?, 2, 0)"),
                   {numero, cliente_de(n)});
        for (int l = 1; l <= 3; ++l)
            bd.Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] ([Numero], [Linea], [Articulo], "
                                      "[Cantidad], [Precio], [IVA]) VALUES (?, ?, ?, ?, ?, ?)"),
                       {numero, l, QStringLiteral("A%1").arg((n * 7 + l) % 50), cantidad(n, l), precio(n, l),
                        Tasas[l - 1]});
        SelloHashDocumento(QStringLiteral("Albaranes de Venta"), numero, true);
    }
    tr.confirma();
}

// Rows of every table, to tell which ones a run wrote.
std::map<QString, qint64> cuenta_tablas(Desnuda& d) {
    std::map<QString, qint64> r;
    QStringList tablas;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.h, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) tablas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString& t : tablas) r[t] = d.entero(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(t));
    return r;
}

// What the run must have left; empty when it holds.
QString comprueba(Desnuda& d) {
    if (d.entero(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta] WHERE NOT [Facturado]")) != 0)
        return QStringLiteral("notes left pending");
    if (d.entero(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")) != Clientes)
        return QStringLiteral("not one invoice per client");
    if (d.entero(QStringLiteral("SELECT MAX([Numero]) - MIN([Numero]) + 1 FROM [Cabecera Facturas de Venta]")) !=
        Clientes)
        return QStringLiteral("gaps in the numbering");
    // A sample of clients: the invoice's total is its notes' lines with their tax.
    for (int c = 1; c <= Clientes; c += 97) {
        const qint64 factura =
            d.entero(QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta] WHERE [Cliente] = %1").arg(c));
        double bases[3] = {};
        for (int n = 0; n < Albaranes; ++n)
            if (cliente_de(n) == c)
                for (int l = 1; l <= 3; ++l) bases[l - 1] += cantidad(n, l) * precio(n, l);
        double esperado = 0;
        for (int i = 0; i < 3; ++i) {
            const double b = std::round(bases[i] * 100) / 100;
            esperado += b + std::round(b * Tasas[i]) / 100;
        }
        const double total = calcula_totales_documento(static_cast<qint32>(factura),
                                                       QStringLiteral("Facturas de Venta")).Total;
        if (std::abs(total - esperado) > 0.011)
            return QStringLiteral("client %1: total %2, expected %3").arg(c).arg(total).arg(esperado);
    }
    return {};
}

// SkipWithError keeps the pointer: the text lives on.
void falla(benchmark::State& s, const QString& texto) {
    static std::string guardado;
    guardado = texto.toStdString();
    fija_interfaz_mensajes(nullptr);
    s.SkipWithError(guardado.c_str());
}

struct Marca {
    qint64 numero;
    sqlite3_value* facturado;
    sqlite3_value* documento;
    sqlite3_value* hash;
};

// The yardstick: takes what the run wrote, puts the file back as before the run, and writes it
// again bare, one transaction per invoice. Wall and CPU milliseconds; an error text when the rows
// written differ.
QString desnuda(Desnuda& d, double& ms, double& cpu, double& sistema) {
    FilasCopiadas cabeceras(d, QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Numero"));
    FilasCopiadas lineas(d, QStringLiteral("Lineas Facturas de Venta"), QStringLiteral("Numero"));
    FilasCopiadas recibos(d, QStringLiteral("Recibos de Clientes"), QStringLiteral("Factura"));
    std::map<qint64, std::vector<Marca>> marcas;  // by invoice
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(d.h,
                           "SELECT f.[Numero], a.[Numero], a.[Facturado], a.[Documento], a.[hash] "
                           "FROM [Cabecera Albaranes de Venta] a JOIN [Cabecera Facturas de Venta] f "
                           "ON f.[Cliente] = a.[Cliente] ORDER BY a.[Numero]",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            marcas[sqlite3_column_int64(st, 0)].push_back({sqlite3_column_int64(st, 1),
                                                           sqlite3_value_dup(sqlite3_column_value(st, 2)),
                                                           sqlite3_value_dup(sqlite3_column_value(st, 3)),
                                                           sqlite3_value_dup(sqlite3_column_value(st, 4))});
        sqlite3_finalize(st);
    }
    const qint64 lineas_antes = lineas.filas(), recibos_antes = recibos.filas();
    d.ejecuta("BEGIN; DELETE FROM [Cabecera Facturas de Venta]; DELETE FROM [Lineas Facturas de Venta]; "
              "DELETE FROM [Recibos de Clientes]; "
              "UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = 0, [Documento] = NULL; COMMIT");

    sqlite3_stmt* marca = d.prepara(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = ?, "
                                                   "[Documento] = ?, [hash] = ? WHERE [Numero] = ? AND NOT [Facturado]"));
    sqlite3_stmt* empieza = d.prepara(QStringLiteral("BEGIN"));
    sqlite3_stmt* confirma = d.prepara(QStringLiteral("COMMIT"));
    QElapsedTimer reloj;
    const double cpu0 = cpu_proceso_ms(), sistema0 = cpu_sistema_proceso_ms();
    reloj.start();
    for (const auto& [factura, filas] : cabeceras.grupos()) {
        d.paso(empieza);
        cabeceras.escribe(d, factura);
        lineas.escribe(d, factura);
        for (const Marca& m : marcas[factura]) {
            sqlite3_bind_value(marca, 1, m.facturado);
            sqlite3_bind_value(marca, 2, m.documento);
            sqlite3_bind_value(marca, 3, m.hash);
            sqlite3_bind_int64(marca, 4, m.numero);
            d.paso(marca);
        }
        recibos.escribe(d, factura);
        d.paso(confirma);
    }
    ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
    cpu = cpu_proceso_ms() - cpu0;
    sistema = cpu_sistema_proceso_ms() - sistema0;
    for (auto& [f, v] : marcas)
        for (Marca& m : v) {
            sqlite3_value_free(m.facturado);
            sqlite3_value_free(m.documento);
            sqlite3_value_free(m.hash);
        }
    if (d.entero(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta]")) != lineas_antes ||
        d.entero(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes]")) != recibos_antes)
        return QStringLiteral("the yardstick wrote other rows (lines %1 of %2, receipts %3 of %4)")
            .arg(d.entero(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta]")))
            .arg(lineas_antes)
            .arg(d.entero(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes]")))
            .arg(recibos_antes);
    return comprueba(d);
}

void BM_FacturacionGeneral10000Albaranes(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no company");
    MensajesMedida m;
    fija_interfaz_mensajes(&m);
    Desnuda d(base_datos_empresa().Name());
    for (auto _ : s) {
        s.PauseTiming();
        crea_albaranes();
        m.terminado = false;
        const auto antes = cuenta_tablas(d);
        s.ResumeTiming();

        QElapsedTimer reloj;
        const double cpu0 = cpu_proceso_ms(), sistema0 = cpu_sistema_proceso_ms();
        const double interfaz0 = cpu_hilo_ms(), interfaz_sistema0 = cpu_sistema_hilo_ms();
        reloj.start();
        qint64 hueco = 0;
        {
            frmFacturarTodo w;
            w.carga();
            w.findChild<QComboBox*>(QStringLiteral("comOpcionesImpresion"))->setCurrentText(QStringLiteral("No"));
            // The interface thread's longest time away from its event loop, as a 10 ms timer sees it.
            medida::SondaHueco sonda;
            sonda.empieza();
            w.iniciar();
            while (!m.terminado) w.facturar();
            hueco = sonda.maximo_ms();
        }
        const double programa_ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        const double programa_cpu = cpu_proceso_ms() - cpu0;
        const double programa_sistema = cpu_sistema_proceso_ms() - sistema0;
        const double interfaz = cpu_hilo_ms() - interfaz0, interfaz_sistema = cpu_sistema_hilo_ms() - interfaz_sistema0;

        s.PauseTiming();
        // Only the tables the yardstick writes may have grown.
        for (const auto& [t, n] : cuenta_tablas(d))
            if (antes.at(t) != n && t != QLatin1String("Cabecera Facturas de Venta") &&
                t != QLatin1String("Lineas Facturas de Venta") && t != QLatin1String("Recibos de Clientes")) {
                return falla(s, QStringLiteral("the run also wrote ") + t);
            }
        if (const QString e = comprueba(d); !e.isEmpty()) {
            return falla(s, e);
        }
        double desnuda_ms = 0, desnuda_cpu = 0, desnuda_sistema = 0;
        if (const QString e = desnuda(d, desnuda_ms, desnuda_cpu, desnuda_sistema); !e.isEmpty()) {
            return falla(s, QStringLiteral("yardstick: ") + e);
        }
        s.counters["facturas"] = Clientes;
        s.counters["desnuda_s"] = desnuda_ms / 1e3;
        s.counters["desnuda_cpu_s"] = desnuda_cpu / 1e3;
        s.counters["programa_cpu_s"] = programa_cpu / 1e3;
        // The kernel's part (the commits' writes and syncs) apart: both sides make the same.
        s.counters["desnuda_sistema_s"] = desnuda_sistema / 1e3;
        s.counters["programa_sistema_s"] = programa_sistema / 1e3;
        // The interface thread's part of the program's (the walk's thread has the rest).
        s.counters["interfaz_cpu_s"] = interfaz / 1e3;
        s.counters["interfaz_sistema_s"] = interfaz_sistema / 1e3;
        s.counters["razon"] = programa_ms / desnuda_ms;
        s.counters["razon_cpu"] = programa_cpu / desnuda_cpu;
        s.counters["hueco_max_ms"] = static_cast<double>(hueco);
        s.counters["objetivo_razon"] = 2;
        s.counters["objetivo_razon_cpu"] = 1.5;
        s.counters["objetivo_hueco_max_ms"] = 100;
        s.counters["synchronous"] = d.synchronous();
        s.ResumeTiming();
    }
    fija_interfaz_mensajes(nullptr);
}
BENCHMARK(BM_FacturacionGeneral10000Albaranes)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }

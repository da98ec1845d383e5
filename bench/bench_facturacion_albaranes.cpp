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
#include "documents/ventas/FacturacionAlbaranes.h"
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


// --- One invoice per article ---------------------------------------------------------------------
//
// One client's 200 pending notes of 3 lines over 40 articles (three articles a note, each article
// on 15 notes), made into one invoice per article as «Una factura por artículo» makes them: one
// transaction, 40 invoices of a reference line and 15 lines each, their receipts and the notes'
// marks. Beside it, in alternating rounds on the same file, the yardstick: the same reads (the
// notes' marks taken only while pending, their headers, their articles, each article's lines)
// and the same rows written back bare in one transaction (headers, lines, receipts, the notes'
// marks with their seals, the dues' numbering). The rows the yardstick writes are checked equal
// to the program's, table by table.

constexpr int ClientePorArticulo = 1;
constexpr int PrimeraNotaPorArticulo = 2800001;

int notas_por_articulo() { return a_escala(200, 20); }
QString articulo_por_articulo(int n, int l) { return QStringLiteral("B%1").arg((n * 3 + l) % 40, 2, 10, QLatin1Char('0')); }

// Every invoice, receipt and note gone, then the client's notes written pending and sealed.
void crea_notas_por_articulo() {
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    for (const char* t : {"Cabecera Facturas de Venta", "Lineas Facturas de Venta", "Recibos de Clientes",
                          "Cabecera Albaranes de Venta", "Lineas Albaranes de Venta"})
        bd.Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    for (int n = 0; n < notas_por_articulo(); ++n) {
        const qint32 numero = PrimeraNotaPorArticulo + n;
        bd.Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] ([Numero], [Fecha], [Cliente], "
                                  "[Moneda], [Facturado]) VALUES (?, '2026-03-10', ?, 2, 0)"),
                   {numero, ClientePorArticulo});
        for (int l = 1; l <= 3; ++l)
            bd.Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] ([Numero], [Linea], [Articulo], "
                                      "[Descripcion], [Cantidad], [Precio], [IVA]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {numero, l, articulo_por_articulo(n, l), QStringLiteral("Artículo %1").arg(articulo_por_articulo(n, l)),
                        cantidad(n, l), precio(n, l), Tasas[l - 1]});
        SelloHashDocumento(QStringLiteral("Albaranes de Venta"), numero, true);
    }
    tr.confirma();
}

// The run as the window hands it: the client's pending notes, all selected, and their totals.
FacturaDeAlbaranes factura_por_articulo(const FacturacionAlbaranes& run) {
    FacturaDeAlbaranes f;
    f.documento = Documento(run.clase());
    f.documento.numero = Documento::compone(26, 1);
    f.documento.fecha = QDate(2026, 3, 15);
    f.documento.tercero = ClientePorArticulo;
    f.documento.razon_social = QStringLiteral("Cliente 1");
    f.documento.forma_pago = 2;
    const std::vector<AlbaranPendiente> pendientes = albaranes_pendientes(ClientePorArticulo, false);
    for (const AlbaranPendiente& a : pendientes) f.albaranes.push_back(a.numero);
    f.totales = totaliza_seleccion(pendientes);
    f.hoy = QDate(2026, 3, 15);
    return f;
}

// The tables one invoice per article writes; checked once against a whole picture of the file.
const QStringList TablasPorArticulo = {QStringLiteral("Cabecera Albaranes de Venta"),
                                       QStringLiteral("Cabecera Facturas de Venta"),
                                       QStringLiteral("Lineas Facturas de Venta"),
                                       QStringLiteral("Numeracion Vencimientos"),
                                       QStringLiteral("Recibos de Clientes")};

// The yardstick of one invoice per article: takes what the run wrote, puts the file back as
// before it, and does the same reads and writes bare in one transaction.
struct PorArticuloDesnuda {
    explicit PorArticuloDesnuda(Desnuda& d) : d(d) {}

    // Wall and CPU milliseconds; an error text when it could not do the program's work.
    QString corre(const std::vector<qint32>& notas, qint64 ultimo_antes, double& ms, double& cpu) {
        FilasCopiadas cabeceras(d, QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Numero"));
        FilasCopiadas lineas(d, QStringLiteral("Lineas Facturas de Venta"), QStringLiteral("Numero"));
        FilasCopiadas recibos(d, QStringLiteral("Recibos de Clientes"), QStringLiteral("Factura"));
        std::vector<Marca> marcas;
        {
            sqlite3_stmt* st = d.prepara(QStringLiteral("SELECT [Numero], [Facturado], [Documento], [hash] FROM "
                                                        "[Cabecera Albaranes de Venta] WHERE [Cliente] = %1 ORDER BY [Numero]")
                                             .arg(ClientePorArticulo));
            while (sqlite3_step(st) == SQLITE_ROW)
                marcas.push_back({sqlite3_column_int64(st, 0), sqlite3_value_dup(sqlite3_column_value(st, 1)),
                                  sqlite3_value_dup(sqlite3_column_value(st, 2)),
                                  sqlite3_value_dup(sqlite3_column_value(st, 3))});
            sqlite3_reset(st);
        }
        const qint64 ultimo_recibo = d.entero(QStringLiteral(
            "SELECT COALESCE(MAX([Ultimo]), 0) FROM [Numeracion Vencimientos] WHERE [Tabla] = 'Recibos de Clientes'"));
        d.ejecuta("BEGIN; DELETE FROM [Cabecera Facturas de Venta]; DELETE FROM [Lineas Facturas de Venta]; "
                  "DELETE FROM [Recibos de Clientes]; "
                  "UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = 0, [Documento] = NULL; COMMIT");
        d.ejecuta(QStringLiteral("UPDATE [Numeracion Vencimientos] SET [Ultimo] = %1 WHERE [Tabla] = 'Recibos de Clientes'")
                      .arg(ultimo_antes));
        QStringList m;
        for (std::size_t i = 0; i < notas.size(); ++i) m << QStringLiteral("?");
        const QString en = m.join(',');
        sqlite3_stmt* empieza = d.prepara(QStringLiteral("BEGIN"));
        sqlite3_stmt* confirma = d.prepara(QStringLiteral("COMMIT"));
        sqlite3_stmt* marca = d.prepara(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = ?, "
                                                       "[Documento] = ?, [hash] = ? WHERE [Numero] = ? AND "
                                                       "([Facturado] = 0 OR [Facturado] IS NULL)"));
        sqlite3_stmt* notas_cab = d.prepara(QStringLiteral("SELECT [Numero], [Moneda], [Descuento PP], [Gastos], [Portes] "
                                                           "FROM [Cabecera Albaranes de Venta] WHERE [Numero] IN (%1)")
                                                .arg(en));
        sqlite3_stmt* articulos = d.prepara(QStringLiteral("SELECT DISTINCT COALESCE([Articulo], '') FROM "
                                                           "[Lineas Albaranes de Venta] WHERE [Numero] IN (%1) "
                                                           "ORDER BY COALESCE([Articulo], '')")
                                                .arg(en));
        sqlite3_stmt* de_articulo = d.prepara(QStringLiteral("SELECT * FROM [Lineas Albaranes de Venta] WHERE [Numero] IN (%1) "
                                                             "AND COALESCE([Articulo], '') = ? ORDER BY [Numero], [Linea]")
                                                  .arg(en));
        sqlite3_stmt* numero_libre = d.prepara(QStringLiteral("SELECT COALESCE(MAX([Numero]), 0) FROM [Cabecera Facturas de Venta] "
                                                              "WHERE [Numero] BETWEEN ? AND ?"));
        sqlite3_stmt* anota = d.prepara(QStringLiteral("UPDATE [Numeracion Vencimientos] SET [Ultimo] = MAX(COALESCE([Ultimo], 0), ?) "
                                                       "WHERE [Tabla] = 'Recibos de Clientes'"));
        const auto ata_notas = [&](sqlite3_stmt* st) {
            for (std::size_t i = 0; i < notas.size(); ++i) sqlite3_bind_int64(st, static_cast<int>(i + 1), notas[i]);
        };
        const auto lee_todo = [&](sqlite3_stmt* st) { return d.lee_todo(st); };
        QString fallo;
        QElapsedTimer reloj;
        const double cpu0 = cpu_proceso_ms();
        reloj.start();
        d.paso(empieza);
        for (const Marca& x : marcas) {
            sqlite3_bind_value(marca, 1, x.facturado);
            sqlite3_bind_value(marca, 2, x.documento);
            sqlite3_bind_value(marca, 3, x.hash);
            sqlite3_bind_int64(marca, 4, x.numero);
            d.paso(marca);
            if (sqlite3_changes(d.h) != 1) fallo = QStringLiteral("note %1 not pending").arg(x.numero);
        }
        ata_notas(notas_cab);
        lee_todo(notas_cab);
        ata_notas(articulos);
        std::vector<QByteArray> leidos;
        while (sqlite3_step(articulos) == SQLITE_ROW)
            leidos.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(articulos, 0)));
        sqlite3_reset(articulos);
        ata_notas(de_articulo);
        for (const QByteArray& a : leidos) {
            sqlite3_bind_text(de_articulo, static_cast<int>(notas.size() + 1), a.constData(), static_cast<int>(a.size()),
                              SQLITE_STATIC);
            lee_todo(de_articulo);
        }
        for (const auto& [factura, filas] : cabeceras.grupos()) {
            sqlite3_bind_int64(numero_libre, 1, factura / 100000 * 100000);
            sqlite3_bind_int64(numero_libre, 2, factura / 100000 * 100000 + 99999);
            lee_todo(numero_libre);
            cabeceras.escribe(d, factura);
            lineas.escribe(d, factura);
            recibos.escribe(d, factura);
        }
        sqlite3_bind_int64(anota, 1, ultimo_recibo);
        d.paso(anota);
        d.paso(confirma);
        ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        cpu = cpu_proceso_ms() - cpu0;
        for (Marca& x : marcas) {
            sqlite3_value_free(x.facturado);
            sqlite3_value_free(x.documento);
            sqlite3_value_free(x.hash);
        }
        return fallo;
    }
    Desnuda& d;
};

void BM_FacturaPorArticulo(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no company");
    MensajesMedida m;
    fija_interfaz_mensajes(&m);
    Desnuda d(base_datos_empresa().Name());
    const FacturacionAlbaranes run(QStringLiteral("Facturas de Venta"), false);
    PorArticuloDesnuda desnuda(d);
    double programa_ms = 0, programa_cpu = 0, desnuda_ms = 0, desnuda_cpu = 0;
    qint64 documentos = 0;
    bool mirada = false;
    for (auto _ : s) {
        s.PauseTiming();
        crea_notas_por_articulo();
        const FacturaDeAlbaranes f = factura_por_articulo(run);
        const Instantanea antes = instantanea(d);
        const qint64 ultimo_antes = d.entero(QStringLiteral(
            "SELECT COALESCE(MAX([Ultimo]), 0) FROM [Numeracion Vencimientos] WHERE [Tabla] = 'Recibos de Clientes'"));
        s.ResumeTiming();
        QElapsedTimer reloj;
        const double cpu0 = cpu_proceso_ms();
        reloj.start();
        const FacturacionAlbaranes::Resultado r = run.genera_por_articulo(f);
        const double ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6, cpu = cpu_proceso_ms() - cpu0;
        s.PauseTiming();
        if (!r.rechazo.isEmpty()) return falla(s, r.rechazo);
        if (r.documentos.size() != 40) return falla(s, QStringLiteral("%1 documents").arg(r.documentos.size()));
        const Instantanea escrito = instantanea(d);
        if (!mirada) {
            if (const QStringList t = cambiadas(antes, escrito); t != TablasPorArticulo)
                return falla(s, QStringLiteral("the run writes ") + t.join(QStringLiteral(", ")));
            mirada = true;
        }
        double dms = 0, dcpu = 0;
        if (const QString e = desnuda.corre(f.albaranes, ultimo_antes, dms, dcpu); !e.isEmpty()) return falla(s, QStringLiteral("yardstick: ") + e);
        if (const QStringList t = cambiadas(escrito, instantanea(d)); !t.isEmpty())
            return falla(s, QStringLiteral("the yardstick wrote other rows in ") + t.join(QStringLiteral(", ")));
        programa_ms += ms;
        programa_cpu += cpu;
        desnuda_ms += dms;
        desnuda_cpu += dcpu;
        documentos += static_cast<qint64>(r.documentos.size());
        s.ResumeTiming();
    }
    fija_interfaz_mensajes(nullptr);
    s.counters["documentos"] = static_cast<double>(documentos) / static_cast<double>(s.iterations());
    s.counters["desnuda_ms"] = desnuda_ms / static_cast<double>(s.iterations());
    s.counters["programa_ms"] = programa_ms / static_cast<double>(s.iterations());
    if (desnuda_ms > 0) s.counters["razon"] = programa_ms / desnuda_ms;
    if (desnuda_cpu > 0) s.counters["razon_cpu"] = programa_cpu / desnuda_cpu;
    s.counters["objetivo_razon_cpu"] = 3;
}
BENCHMARK(BM_FacturaPorArticulo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }

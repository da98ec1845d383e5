/*
 * Prepares the companies that the benchmarks work on and holds the mains that run them.
 * abre_empresa_plantilla points the global state at one temporary folder and leaves the open
 * database in estado(), where the runners release it after the last benchmark, while the
 * application object still exists. The functions that insert rows use fixed formulas or a given
 * seed, so equal arguments give equal data on every run.
 */
#include "EmpresaMedida.h"
#include "core/base/MemoriaProceso.h"
#include "core/base/NumerosFicheros.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "schema/PlantillaEmpresa.h"
#include "users/BaseUsuarios.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace tarnex::medida {

// Created at the first call and shared by every later one, so all callers in the process get the
// same folder.
QTemporaryDir& carpeta() {
    static QTemporaryDir d;
    return d;
}

std::shared_ptr<BaseDatos> abre_empresa_plantilla() {
    EstadoPrograma& e = estado();
    // The folder is set before the template is written and opened, since both steps give the file
    // by its bare name.
    e.CarpetaPrograma = carpeta().path();
    fija_carpeta_configuracion(QDir(carpeta().path()).filePath(QStringLiteral("cnf")));
    registra_esquema();
    if (!escribe_modelo(QStringLiteral("01.MDB"))) return nullptr;
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    auto bd = BaseDatos::abre(e.FicheroEmpresa);
    e.BaseDatosEmpresa = bd;
    return bd;
}

int ejecuta_sobre_plantilla(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    numeros_de_ficheros_en_c();
    if (!abre_empresa_plantilla()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    estado().BaseDatosEmpresa.reset();
    return 0;
}

void inserta_facturas_cinco_lineas(BaseDatos& bd, int n) {
    const double tasas[] = {21, 10, 4};
    // Runs on across invoices: the lines of invoice 2 get idLin 6 to 10.
    qint32 id = 0;
    for (int f = 1; f <= n; ++f) {
        bd.Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda) "
                                  "VALUES (?, '2024-03-15', 1, 2)"),
                   {f});
        for (int l = 1; l <= 5; ++l)
            bd.Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, idLin, Articulo, "
                                      "Cantidad, Precio, Descuento, IVA, RE) VALUES (?, ?, ?, 'A1', ?, ?, 0, ?, 0)"),
                       {f, l, ++id, l, 1.25 * l, tasas[l % 3]});
    }
}

// A variable set to an empty text counts as not set.
bool tamano_grande() { return !qEnvironmentVariableIsEmpty("TARNEX_BENCH_GRANDE"); }

bool tamano_prueba() { return !qEnvironmentVariableIsEmpty("TARNEX_BENCH_PRUEBA"); }

int a_escala(int n, int prueba) { return tamano_prueba() ? prueba : n; }

void moneda_euros() {
    EstadoPrograma& e = estado();
    e.MonedaPrincipal = 2;
    e.DecEuros = e.DecCantidades = e.DecDescuento = e.DecTotalDocumento = e.DecSumasDocumento = 2;
}

void inserta_facturas_clientes(BaseDatos& bd, int facturas, int con_facturas) {
    // The days added run from 0 to 1094. With 100 clients, invoice 1 is dated 2022-01-08 and goes
    // to client 20 (7919 % 100 = 19, plus 1). `con_facturas` has to be at least 1, because SQLite
    // gives NULL for a remainder by zero.
    bd.Execute(serie(facturas) +
               QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero],[Fecha],[Cliente],[Moneda]) "
                              "SELECT n, date('2022-01-01', '+' || (n * 7 % 1095) || ' days'), "
                              "1 + (n * 7919) % %1, 2 FROM s")
                   .arg(con_facturas));
    bd.Execute(serie(facturas * 2) +
               QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero],[Linea],[idLin],[Articulo],"
                              "[Cantidad],[Precio],[Descuento],[IVA],[RE]) "
                              "SELECT (n + 1) / 2, 1 + n % 2, n, 'A1', 1 + n % 5, 2.5 * (1 + n % 7), "
                              "CASE WHEN n % 11 = 0 THEN 7.5 ELSE 0 END, "
                              "CASE n % 3 WHEN 0 THEN 21 WHEN 1 THEN 10 ELSE 4 END, 0 FROM s"));
}

// The first SELECT has no condition, so row 1 comes out even when `n` is below 1. The trailing
// space lets the INSERT be joined on directly.
QString serie(int n) {
    return QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) ").arg(n);
}

int ejecuta_con_ventanas(int argc, char** argv) {
    // As the program's main does, before any thread.
    tarnex::limites_de_memoria_del_proceso();
    // Qt reads this while QApplication is being built, so it has to come first; a platform already
    // chosen outside is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    estado().BaseDatosEmpresa.reset();
    return 0;
}

void usuario_con_derechos(const QString& usuario, std::initializer_list<const char*> derechos) {
    estado().FicheroUsuarios = QStringLiteral("USUARIOS.MDB");
    auto u = BaseDatos::crea(QStringLiteral("USUARIOS.MDB"));
    u->crea_tabla(tabla_usuarios());
    auto rs = u->OpenRecordset(QStringLiteral("Usuarios"), TipoRecordset::Tabla);
    rs->AddNew();
    rs->fija(QStringLiteral("Usuario"), usuario);
    // A right that the table has no field for is passed over, and the others are still granted.
    for (const char* d : derechos)
        if (rs->posicion_campo(QString::fromLatin1(d)) >= 0) rs->fija(QString::fromLatin1(d), true);
    rs->Update();
    estado().UsuarioActual = usuario;
}

// Opens no transaction of its own, so a caller with many suppliers can put one around the call.
void inserta_proveedores(BaseDatos& bd, int n) {
    for (int i = 1; i <= n; ++i)
        bd.Execute(QStringLiteral("INSERT INTO Proveedores (Codigo, [Razon Social]) VALUES (?, ?)"),
                   {i, QStringLiteral("Proveedor %1").arg(i)});
}

void inserta_albaranes_con_observaciones(BaseDatos& bd, int n, quint32 semilla) {
    QRandomGenerator azar(semilla);
    // One transaction for all the rows spares a commit, with its writes to disk, for each of them.
    Transaccion tr(bd);
    for (int i = 1; i <= n; ++i) {
        // Left uninitialized because the loop below fills every byte; bounded(26) gives 0 to 25,
        // hence 'a' to 'z'.
        QByteArray texto(1024, Qt::Uninitialized);
        for (char& c : texto) c = char('a' + azar.bounded(26));
        bd.Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Observaciones) VALUES (?, ?)"),
                   {i, QString::fromLatin1(texto)});
    }
    tr.confirma();
}

}  // namespace tarnex::medida

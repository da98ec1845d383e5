// The record lists read a page at a time: a master of 100,000 clients, the list tab of 100,000
// sales invoices and that of 1,000,000 articles (200,000 unless TARNEX_BENCH_GRANDE is set). For
// each, the time to show its first rows against a bare read of the same first page on the sqlite3
// C API, names joined as the list shows them, in alternating rounds of the same process (counters
// `razon` and `razon_cpu`, at most 2); and the memory the list takes once a view scrolled it to
// the end and back, measured in a process of its own beside one that only opens the company
// (`memoria_mb`, under 100); for the clients, the whole window too.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/ventas/FacturasVentas.h"
#include "masters/articles/frmArticulos.h"
#include "masters/clients/frmClientes.h"
#include "masters/common/ModeloListaMaestro.h"
#include "ui/controls/ModeloListaPaginada.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

#include "comun/Alternadas.h"
#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"
#include "comun/MemoriaAparte.h"
#include "core/config/Configuracion.h"
#include "schema/PlantillaEmpresa.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr int Clientes = 100000;
constexpr int Facturas = 100000;

int articulos() { return tamano_grande() ? 1000000 : 200000; }

// The company: clients, sales invoices for them and articles in families, each made once.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        bd->Execute(serie(Clientes) + QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], [NIF]) "
                                                     "SELECT n, 'Cliente ' || n, 'B' || n FROM s"));
        bd->Execute(serie(Facturas) +
                    QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Fecha], [Cliente], [Obra], "
                                   "[Domicilio]) SELECT 2000000 + n, date('2020-01-01', '+' || (n / 50) || ' days'), "
                                   "1 + n % %1, 0, 'Calle ' || n FROM s")
                        .arg(Clientes));
        bd->Execute(serie(20) + QStringLiteral("INSERT INTO [Familias] ([Codigo], [Nombre]) SELECT n, 'Familia ' || n FROM s"));
        bd->Execute(serie(articulos()) +
                    QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [Familia], [Stock], "
                                   "[Ultimo Precio Compra], [PVP 1]) SELECT printf('R%07d', n), 'Articulo ' || n, "
                                   "1 + n % 25, n % 100, n % 70, n % 90 FROM s"));
        usuario_con_derechos(QStringLiteral("PEPE"), {"C51", "C52", "C53", "C54"});
        return true;
    }();
    return hecho;
}

// What any list must do to show anything: its first page of rows read bare on the sqlite3 C API,
// every cell made a text as the list shows it.
void lectura_desnuda(sqlite3_stmt* st) {
    std::vector<QStringList> filas;
    filas.reserve(ModeloListaPaginada::Pagina);
    sqlite3_bind_int(st, 1, ModeloListaPaginada::Pagina);
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList textos;
        textos.reserve(n);
        for (int i = 0; i < n; ++i)
            textos << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                        sqlite3_column_bytes(st, i));
        filas.push_back(std::move(textos));
    }
    sqlite3_reset(st);
    benchmark::DoNotOptimize(filas);
}

struct ListaMedida {
    QStringList cabeceras;
    std::function<OrigenListaPaginada()> origen;
    // The same first page, bare (without LIMIT).
    QString desnuda;
    int filas = 0;
    // The first key as the list shows it.
    QString primera;
};

ListaMedida lista_clientes() {
    return {{QStringLiteral("Cod."), QStringLiteral("Razon Social")},
            [] {
                return OrigenListaPaginada{QStringLiteral("Clientes"), QStringLiteral("Razon Social"),
                                           QStringLiteral("[Inactivo] = 0 OR [Inactivo] IS NULL"), 6};
            },
            QStringLiteral("SELECT [Codigo], [Razon Social] FROM [Clientes] WHERE ([Inactivo] = 0 OR "
                           "[Inactivo] IS NULL) ORDER BY [Codigo]"),
            Clientes, QStringLiteral("000001")};
}

// The invoices' list tab: number, date, work and client with their names, address.
ListaMedida lista_facturas() {
    return {{QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Obra"), QStringLiteral("Cliente"),
             QStringLiteral("Domicilio")},
            [] {
                static const FacturasVentas facturas(QStringLiteral("Facturas de Venta"));
                return facturas.origen_lista();
            },
            QStringLiteral("SELECT c.[Numero], c.[Fecha], c.[Obra], o.[Nombre], o.[Codigo], c.[Cliente], "
                           "cl.[Razon Social], cl.[Codigo], c.[Domicilio] FROM [Cabecera Facturas de Venta] c "
                           "LEFT JOIN [Obras] o ON o.[Codigo] = c.[Obra] "
                           "LEFT JOIN [Clientes] cl ON cl.[Codigo] = c.[Cliente] ORDER BY c.[Numero]"),
            Facturas, QStringLiteral("2000001")};
}

// The articles' list tab: reference, description, family with its name, stock and two prices.
ListaMedida lista_articulos() {
    return {{QStringLiteral("Referencia"), QStringLiteral("Descripcion"), QStringLiteral("Familia"),
             QStringLiteral("Stock"), QStringLiteral("Ult. Pr. Compra"), QStringLiteral("Precio Venta 1")},
            [] { return frmArticulos::origen_lista(*estado().BaseDatosEmpresa); },
            QStringLiteral("SELECT a.[Referencia], a.[Descripcion], a.[Familia], f.[Nombre], f.[Codigo], a.[Stock], "
                           "a.[Ultimo Precio Compra], a.[PVP 1] FROM [Articulos] a "
                           "LEFT JOIN [Familias] f ON f.[Codigo] = a.[Familia] ORDER BY a.[Referencia]"),
            articulos(), QStringLiteral("R0000001")};
}

// Run in a memory child: the list loaded, shown in a view, its last row marked, scrolled to and
// back; or the whole clients window opened on its last client.
bool recorre_lista(const QString& cual) {
    if (cual == QLatin1String("ventana_clientes")) {
        frmClientes f;
        return !f.campo(0)->text().isEmpty();
    }
    const ListaMedida m = cual == QLatin1String("clientes")   ? lista_clientes()
                          : cual == QLatin1String("facturas") ? lista_facturas()
                                                              : lista_articulos();
    BaseDatos& bd = *estado().BaseDatosEmpresa;
    ModeloListaPaginada modelo(m.cabeceras);
    modelo.carga(bd, m.origen());
    QTreeView vista;
    vista.setUniformRowHeights(true);
    vista.setModel(&modelo);
    vista.resize(300, 700);
    vista.show();
    QApplication::processEvents();
    if (modelo.texto(0, 0) != m.primera || modelo.fila_de_clave(modelo.clave(0)) != 0) return false;
    modelo.cuenta_todas();
    if (modelo.rowCount() != m.filas) return false;
    vista.scrollTo(modelo.index(m.filas - 1, 0));
    QApplication::processEvents();
    vista.scrollToTop();
    QApplication::processEvents();
    return true;
}

// The list's first rows as a view of 700 pixels asks them (the model loaded and the rows of one
// screen read) against lectura_desnuda, in alternating rounds (comun/Alternadas.h); then its
// memory, in a process of its own.
void mide(benchmark::State& s, const ListaMedida& m, const char* cual) {
    if (!prepara()) return s.SkipWithError("no company");
    BaseDatos& bd = *estado().BaseDatosEmpresa;
    Desnuda desnuda(bd.Name());
    sqlite3_stmt* st = desnuda.prepara(m.desnuda + QStringLiteral(" LIMIT ?"));
    bool primera = true;
    Alternadas a;
    for (auto _ : s)
        a = alterna(
            11, 20,
            [&](int) {
                ModeloListaPaginada modelo(m.cabeceras);
                modelo.carga(bd, m.origen());
                QString visto;
                for (int f = 0; f < 40; ++f) visto = modelo.texto(f, 1);
                primera = primera && modelo.texto(0, 0) == m.primera;
                return true;
            },
            [&](int) {
                lectura_desnuda(st);
                return true;
            });
    if (!primera) return s.SkipWithError("first row not shown");
    anota(s, a, 2);
    const double mb = memoria_aparte_mb(QString::fromLatin1(cual), carpeta().path());
    if (mb < 0) return s.SkipWithError("the memory child failed");
    s.counters["memoria_mb"] = mb;
    s.counters["objetivo_memoria_mb"] = 100;
}

void BM_ListaClientesPrimerasFilas(benchmark::State& s) { mide(s, lista_clientes(), "clientes"); }
BENCHMARK(BM_ListaClientesPrimerasFilas)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListaFacturasPrimerasFilas(benchmark::State& s) { mide(s, lista_facturas(), "facturas"); }
BENCHMARK(BM_ListaFacturasPrimerasFilas)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListaArticulosPrimerasFilas(benchmark::State& s) { mide(s, lista_articulos(), "articulos"); }
BENCHMARK(BM_ListaArticulosPrimerasFilas)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole clients window on the same company: opened with its last client shown and marked
// in the list; its memory in a process of its own.
void BM_AbreClientes100000(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no company");
    for (auto _ : s) {
        frmClientes f;
        if (f.campo(0)->text().isEmpty()) return s.SkipWithError("no client shown");
    }
    const double mb = memoria_aparte_mb(QStringLiteral("ventana_clientes"), carpeta().path());
    if (mb < 0) return s.SkipWithError("the memory child failed");
    s.counters["memoria_mb"] = mb;
    s.counters["objetivo_memoria_mb"] = 100;
}
BENCHMARK(BM_AbreClientes100000)->Unit(benchmark::kMillisecond);

// A memory child: the parent's company opened from its folder, read only.
bool abre_empresa_del_padre() {
    EstadoPrograma& e = estado();
    e.CarpetaPrograma = dato_hijo();
    fija_carpeta_configuracion(QDir(e.CarpetaPrograma).filePath(QStringLiteral("cnf")));
    registra_esquema();
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    e.BaseDatosEmpresa = BaseDatos::abre(e.FicheroEmpresa);
    e.FicheroUsuarios = QStringLiteral("USUARIOS.MDB");
    e.UsuarioActual = QStringLiteral("PEPE");
    return e.BaseDatosEmpresa != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const int hijo = hijo_memoria(argc, argv, abre_empresa_del_padre, recorre_lista);
    if (hijo >= 0) return hijo;
    return ejecuta_con_ventanas(argc, argv);
}

// The record lists read a page at a time: a master of 100,000 clients, the list tab of 100,000
// sales invoices and that of 1,000,000 articles (200,000 unless TARNEX_BENCH_GRANDE is set). For
// each, the time to show its first rows against a bare read of the same first page in the same
// run (counter `razon`, at most 2), and the memory the list takes after a view scrolled it to the
// end and back (counter in MB, under 100); for the clients, the whole window too.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/ventas/FacturasVentas.h"
#include "masters/articles/frmArticulos.h"
#include "masters/clients/frmClientes.h"
#include "masters/common/ModeloListaMaestro.h"
#include "ui/controls/ModeloListaPaginada.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

#include "comun/EmpresaMedida.h"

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

// The resident memory of the process in MB, 0 where the system does not tell it.
double memoria_mb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// What any list must do to show anything: its first page of rows read into memory.
qint64 lectura_desnuda(BaseDatos& bd, const QString& sql) {
    QElapsedTimer t;
    t.start();
    std::vector<QStringList> filas;
    filas.reserve(ModeloListaPaginada::Pagina);
    bd.recorre_consulta(sql + QStringLiteral(" LIMIT ?"), {ModeloListaPaginada::Pagina}, [&](std::vector<QVariant>& f) {
        QStringList textos;
        for (const QVariant& v : f) textos << v.toString();
        filas.push_back(std::move(textos));
    });
    benchmark::DoNotOptimize(filas);
    return t.nsecsElapsed();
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

// The list's first rows as a view of 700 pixels asks them: the model loaded and the rows of one
// screen read, timed against lectura_desnuda. Then the list is shown in a view, its last row
// marked, scrolled to and back, for its memory.
void mide(benchmark::State& s, const ListaMedida& m) {
    if (!prepara()) s.SkipWithError("no company");
    BaseDatos& bd = *estado().BaseDatosEmpresa;
    double desnuda = 0, lista = 0, memoria = 0;
    for (auto _ : s) {
        desnuda += static_cast<double>(lectura_desnuda(bd, m.desnuda));
        const double antes = memoria_mb();
        ModeloListaPaginada modelo(m.cabeceras);
        QElapsedTimer t;
        t.start();
        modelo.carga(bd, m.origen());
        QString visto;
        for (int f = 0; f < 40; ++f) visto = modelo.texto(f, 1);
        lista += static_cast<double>(t.nsecsElapsed());
        if (modelo.texto(0, 0) != m.primera) s.SkipWithError("first row not shown");
        s.PauseTiming();
        {
            QTreeView vista;
            vista.setUniformRowHeights(true);
            vista.setModel(&modelo);
            vista.resize(300, 700);
            vista.show();
            QApplication::processEvents();
            if (modelo.fila_de_clave(modelo.clave(0)) != 0) s.SkipWithError("first row not found");
            modelo.cuenta_todas();
            if (modelo.rowCount() != m.filas) s.SkipWithError("not every row listed");
            vista.scrollTo(modelo.index(m.filas - 1, 0));
            QApplication::processEvents();
            vista.scrollToTop();
            QApplication::processEvents();
            memoria = std::max(memoria, memoria_mb() - antes);
        }
        s.ResumeTiming();
    }
    s.counters["razon"] = desnuda > 0 ? lista / desnuda : 0;
    s.counters["memoria_mb"] = memoria;
}

void BM_ListaClientesPrimerasFilas(benchmark::State& s) {
    mide(s, {{QStringLiteral("Cod."), QStringLiteral("Razon Social")},
             [] {
                 return OrigenListaPaginada{QStringLiteral("Clientes"), QStringLiteral("Razon Social"),
                                            QStringLiteral("[Inactivo] = 0 OR [Inactivo] IS NULL"), 6};
             },
             QStringLiteral("SELECT [Codigo], [Razon Social] FROM [Clientes] WHERE ([Inactivo] = 0 OR "
                            "[Inactivo] IS NULL) ORDER BY [Codigo]"),
             Clientes, QStringLiteral("000001")});
}
BENCHMARK(BM_ListaClientesPrimerasFilas)->Unit(benchmark::kMillisecond);

// The invoices' list tab: number, date, work and client with their names, address.
void BM_ListaFacturasPrimerasFilas(benchmark::State& s) {
    static const FacturasVentas facturas(QStringLiteral("Facturas de Venta"));
    mide(s, {{QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Obra"), QStringLiteral("Cliente"),
              QStringLiteral("Domicilio")},
             [] { return facturas.origen_lista(); },
             QStringLiteral("SELECT c.[Numero], c.[Fecha], c.[Obra], o.[Nombre], o.[Codigo], c.[Cliente], "
                            "cl.[Razon Social], cl.[Codigo], c.[Domicilio] FROM [Cabecera Facturas de Venta] c "
                            "LEFT JOIN [Obras] o ON o.[Codigo] = c.[Obra] "
                            "LEFT JOIN [Clientes] cl ON cl.[Codigo] = c.[Cliente] ORDER BY c.[Numero]"),
             Facturas, QStringLiteral("2000001")});
}
BENCHMARK(BM_ListaFacturasPrimerasFilas)->Unit(benchmark::kMillisecond);

// The articles' list tab: reference, description, family with its name, stock and two prices.
void BM_ListaArticulosPrimerasFilas(benchmark::State& s) {
    mide(s, {{QStringLiteral("Referencia"), QStringLiteral("Descripcion"), QStringLiteral("Familia"),
              QStringLiteral("Stock"), QStringLiteral("Ult. Pr. Compra"), QStringLiteral("Precio Venta 1")},
             [] { return frmArticulos::origen_lista(*estado().BaseDatosEmpresa); },
             QStringLiteral("SELECT a.[Referencia], a.[Descripcion], a.[Familia], f.[Nombre], f.[Codigo], a.[Stock], "
                            "a.[Ultimo Precio Compra], a.[PVP 1] FROM [Articulos] a "
                            "LEFT JOIN [Familias] f ON f.[Codigo] = a.[Familia] ORDER BY a.[Referencia]"),
             articulos(), QStringLiteral("R0000001")});
}
BENCHMARK(BM_ListaArticulosPrimerasFilas)->Unit(benchmark::kMillisecond);

// The whole clients window on the same company: opened with its last client shown and marked
// in the list.
void BM_AbreClientes100000(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    double memoria = 0;
    for (auto _ : s) {
        const double antes = memoria_mb();
        frmClientes f;
        if (f.campo(0)->text().isEmpty()) s.SkipWithError("no client shown");
        memoria = std::max(memoria, memoria_mb() - antes);
    }
    s.counters["memoria_mb"] = memoria;
}
BENCHMARK(BM_AbreClientes100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }

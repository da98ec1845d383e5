// The three print-selection windows listing every record of a company with 10,000: sales
// invoices (party from the header), purchase invoices (supplier names looked up) and client
// record cards. Each run opens the window on one record and then lists them all.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "printing/seleccion/frmImprimirDocumentos.h"
#include "printing/seleccion/frmImprimirFicheros.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QRadioButton>
#include <QTreeView>

#include "comun/EmpresaMedida.h"

#include <benchmark/benchmark.h>

using namespace tarnex;
using namespace tarnex::medida;
using namespace tarnex::seleccion;

namespace {

// Clients, sales invoices and purchase invoices each reach this number, so one row check serves
// the three lists.
constexpr int Registros = 10000;

bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        bd->BeginTrans();
        // Only the first 200 clients and suppliers are parties to invoices; the loop after this
        // one brings the clients alone up to the full number.
        for (int i = 1; i <= 200; ++i) {
            bd->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social]) VALUES (?, ?)"),
                        {i, QStringLiteral("Cliente %1 SL").arg(i)});
            bd->Execute(QStringLiteral("INSERT INTO [Proveedores] ([Codigo], [Razon Social]) VALUES (?, ?)"),
                        {i, QStringLiteral("Proveedor %1 SA").arg(i)});
        }
        for (int i = 201; i <= Registros; ++i)
            bd->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social]) VALUES (?, ?)"),
                        {i, QStringLiteral("Cliente %1 SL").arg(i)});
        const QDate dia(2024, 1, 1);
        for (int i = 0; i < Registros; ++i) {
            // 2024 has 366 days, so the dates run from 1 January to 31 December and record 366
            // starts again on 1 January.
            const QString fecha = dia.addDays(i % 366).toString(Qt::ISODate);
            // Numbers start at 2400001, the record the invoice benchmarks open on. The party
            // repeats every 200 records: i = 0 and i = 200 both take client 1, and the name
            // written matches that client's own.
            bd->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Fecha], "
                                       "[Cliente], [Razon Social]) VALUES (?, ?, ?, ?)"),
                        {2400001 + i, fecha, 1 + i % 200, QStringLiteral("Cliente %1 SL").arg(1 + i % 200)});
            bd->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Compra] ([Numero], [Fecha], "
                                       "[Proveedor]) VALUES (?, ?, ?)"),
                        {2400001 + i, fecha, 1 + i % 200});
        }
        bd->CommitTrans();
        return true;
    }();
    return hecho;
}

// Works for any window type with these setters, the optTodos button, actualizar and the
// lvRegistros list. The record in codigo should be one that prepara inserted in tabla.
template <class Ventana>
void lista_todos(benchmark::State& s, const QString& tabla, const QString& codigo) {
    if (!prepara()) {
        s.SkipWithError("no company");
        return;
    }
    int filas = 0;
    for (auto _ : s) {
        // A new window on each pass, so its construction and destruction count in the time along
        // with the listing.
        Ventana w;
        w.setTabla(tabla);
        w.setCodigoRegistro(codigo);
        w.show();
        // Chosen before actualizar, so that the refresh lists every record and not just the one
        // the window was opened on.
        w.optTodos->setChecked(true);
        w.actualizar();
        filas = w.lvRegistros->model()->rowCount();
    }
    // Looks at the last pass only, outside the measured time; a short list turns the run into an
    // error instead of a flattering figure.
    if (filas != Registros) s.SkipWithError("the list does not hold every record");
    s.counters["filas"] = filas;
}

void BM_ListaFacturasVenta(benchmark::State& s) {
    lista_todos<frmImprimirDocumentos>(s, QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("2400001"));
}
BENCHMARK(BM_ListaFacturasVenta)->Unit(benchmark::kMillisecond);

void BM_ListaFacturasCompra(benchmark::State& s) {
    lista_todos<frmImprimirDocumentos>(s, QStringLiteral("Cabecera Facturas de Compra"), QStringLiteral("2400001"));
}
BENCHMARK(BM_ListaFacturasCompra)->Unit(benchmark::kMillisecond);

void BM_ListaFichasClientes(benchmark::State& s) {
    lista_todos<frmImprimirFicheros>(s, QStringLiteral("Clientes"), QStringLiteral("1"));
}
BENCHMARK(BM_ListaFichasClientes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ejecuta_con_ventanas(argc, argv); }

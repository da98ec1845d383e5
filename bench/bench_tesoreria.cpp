// Treasury: the receipts window opening on 100,000 receipts (the list filled, and limited to 100),
// the CSB 19 file of a range 1-999,999 holding 2,000 receipts, and the norm 19-14 file of 999
// receipts (the most one file takes) with their marking.

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/Norma1914.h"

#include <QDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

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
        if (f.lista()->topLevelItemCount() == 0) s.SkipWithError("no list");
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
    for (auto _ : s) genera_disco_csb19(e, {"2100", "0418", "45", "0200051332"}, QDateTime::currentDateTime());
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
    e.recibos = seleccion_emision(QStringLiteral("Todos"), QDate(2024, 3, 10), QDate(2024, 3, 10));
    for (auto _ : s) {
        genera_norma1914(e, QDateTime::currentDateTime());
        marca_remesa(e.recibos, false, e.cargo, e.nombre);
    }
}
BENCHMARK(BM_Norma1914)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }

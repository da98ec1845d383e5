// Bank files of 50,000 receipts (a SEPA file and a CSB 19 disk) while another workstation saves
// now and then: the longest wait of that workstation's save for the file's write lock
// (`espera_ms`), beside the whole run. Another program's connection (the sqlite3 C API) takes the
// write lock every 2 ms and lets it go; a run that kept the file held while it made its whole
// document kept that save waiting for most of the run.

#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <functional>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <thread>

using namespace tarnex;

namespace {

constexpr int Recibos = 50000;

void empresa() {
    static bool hecha = false;
    if (hecha) return;
    EstadoPrograma& e = estado();
    e.MonedaPrincipal = 2;
    e.DecEuros = 2;
    e.DecTotalDocumento = 2;
    e.EmpNIF = QStringLiteral("B46123451");
    e.EmpRazonSocial = QStringLiteral("Talleres Uno SL");
    e.EmpDomicilio = QStringLiteral("C/ Mayor 1");
    BaseDatos& bd = base_datos_empresa();
    Transaccion t(bd);
    bd.Execute(QStringLiteral("UPDATE [Datos Empresa] SET [Nombre] = 'Talleres Uno SL', [NIF] = 'B46123451'"));
    bd.Execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (45, 'CLIENTE UNO SA')"));
    bd.Execute(medida::serie(Recibos) +
               QStringLiteral("INSERT INTO [Recibos de Clientes] (Numero, Cliente, Importe, Moneda, Vencimiento, "
                              "Estado, Factura, IBAN, Entidad, Sucursal, DC, Cuenta) SELECT n, 45, 10.5 + n % 7, 2, "
                              "'2024-06-10', 'Pendiente', 2400015, 'ES70', '0049', '1500', '01', '0512345678' FROM s"));
    t.confirma();
    hecha = true;
}

// Another program's saves, each taking the write lock at once when it can; the longest wait.
class OtroPuesto {
public:
    OtroPuesto() {
        sqlite3_open_v2(QFile::encodeName(ruta_programa(QStringLiteral("01.MDB"))).constData(), &h_,
                        SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(h_, 60000);
        hilo_ = std::thread([this] {
            while (!fin_) {
                QElapsedTimer t;
                t.start();
                sqlite3_exec(h_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                const qint64 e = t.elapsed();
                sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
                if (e > mayor_) mayor_ = e;
                listo_ = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        while (!listo_) std::this_thread::yield();
    }
    ~OtroPuesto() {
        termina();
        sqlite3_close_v2(h_);
    }
    // Once the save under way has ended.
    qint64 termina() {
        fin_ = true;
        if (hilo_.joinable()) hilo_.join();
        return mayor_;
    }

private:
    sqlite3* h_ = nullptr;
    std::atomic<bool> fin_{false}, listo_{false};
    std::atomic<qint64> mayor_{0};
    std::thread hilo_;
};

// Runs `fichero` at each iteration while the other workstation saves; its longest wait. A file
// carries a receipt once: the bank returns them before the next one takes them again.
void mide(benchmark::State& s, const std::function<void()>& fichero) {
    qint64 espera = 0;
    for (auto _ : s) {
        {
            OtroPuesto otro;
            fichero();
            espera = std::max(espera, otro.termina());
        }
        s.PauseTiming();
        base_datos_empresa().Execute(QStringLiteral("UPDATE [Recibos Remesados] SET [Devuelto] = 1"));
        s.ResumeTiming();
    }
    s.counters["espera_ms"] = static_cast<double>(espera);
}

void BM_FicheroSepa50000(benchmark::State& s) {
    empresa();
    DatosFicheroSepa d;
    d.fecha = QDate(2024, 6, 10);
    d.titulo = QStringLiteral("Remesa");
    d.cc = QStringLiteral("ES9121000418450200051332");
    d.id = identificador_acreedor_empresa(d.cc, QStringLiteral("000"), false);
    d.nm = QStringLiteral("Talleres Uno SL");
    for (int i = 1; i <= Recibos; ++i)
        d.lineas << LineaRemesa{QString::number(i), QStringLiteral("CLIENTE UNO SA"),
                                QStringLiteral("ES7000491500010512345678"), QStringLiteral("10,5"),
                                QStringLiteral("Pendiente"), false};
    const QString destino = QDir(medida::carpeta().path()).filePath(QStringLiteral("remesa.xml"));
    mide(s, [&] { escribe_fichero_sepa(d, destino); });
}
BENCHMARK(BM_FicheroSepa50000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DiscoCsb1950000(benchmark::State& s) {
    empresa();
    EntradaCsb19 e;
    e.desde = 1;
    e.hasta = Recibos;
    e.estado = QStringLiteral("Todos");
    e.cargo = QDate(2024, 6, 10);
    e.carpeta = medida::carpeta().path();
    mide(s, [&] { genera_disco_csb19(e, {"2100", "0418", "45", "0200051332"}, QDateTime::currentDateTime()); });
}
BENCHMARK(BM_DiscoCsb1950000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return medida::ejecuta_sobre_plantilla(argc, argv); }

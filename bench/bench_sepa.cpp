// SEPA remittances: the pain.008 document of 10,000 lines (its transactions, count and control sum
// read back), the receipts search over 100,000 receipts and storing a new remittance of 10,000
// lines at every iteration (its stored lines counted).

#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"

#include <QDate>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

// 100,000 receipts in euros of one client with a good account, due over 100 days.
void empresa() {
    static bool hecha = false;
    if (hecha) return;
    // A euro company with the program's rate between its currencies: the remittance's amounts
    // go through the one conversion to euros, which refuses a rate it has not got.
    EstadoPrograma& e = estado();
    e.MonedaPrincipal = 2;
    e.RelacionMonedas = 166.386;
    e.DecEuros = 2;
    BaseDatos& bd = base_datos_empresa();
    Transaccion t(bd);
    bd.Execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (45, 'CLIENTE UNO SA')"));
    bd.Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO [Recibos de Clientes] (Numero, Cliente, Importe, Moneda, Vencimiento, Estado, IBAN, Entidad, Sucursal, DC, Cuenta) "
        "SELECT i, 45, 10.5 + i % 7, 2, date('2024-06-01', '+' || (i % 100) || ' days'), 'Pendiente', "
        "'ES70', '0049', '1500', '01', '0512345678' FROM n"));
    t.confirma();
    estado().EmpNIF = QStringLiteral("B00000000");
    estado().EmpRazonSocial = QStringLiteral("PEÑA Y CÍA, S.L.");
    estado().EmpDomicilio = QStringLiteral("C/ Mayor 1, Bilbao");
    estado().DecTotalDocumento = 2;
    hecha = true;
}

QList<LineaRemesa> lineas(int n) {
    QList<LineaRemesa> r;
    for (int i = 1; i <= n; ++i)
        r << LineaRemesa{QString::number(i), QStringLiteral("Ñoño SL"), QStringLiteral("ES7000491500010512345678"),
                         QStringLiteral("10,5"), QStringLiteral("Pendiente"), false};
    return r;
}

void BM_DocumentoPain008De10000Lineas(benchmark::State& state) {
    empresa();
    const DatosFicheroSepa d{QDate(2024, 6, 5), QStringLiteral("Remesa"), QStringLiteral("ES9121000418450200051332"),
                             QStringLiteral("ES81000B00000000"), QStringLiteral("PENA Y CÍA, S.L."), lineas(10000)};
    QString error;
    QByteArray xml;
    for (auto _ : state) {
        xml = documento_pain008(d, QDateTime(QDate(2024, 6, 5), QTime(10, 30)), error);
        benchmark::DoNotOptimize(xml.data());
    }
    // The group header's count and sum, and one transaction per line.
    QXmlStreamReader r(xml);
    int transacciones = 0;
    QString cuenta, suma;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        if (r.name() == QLatin1String("DrctDbtTxInf")) ++transacciones;
        else if (r.name() == QLatin1String("NbOfTxs") && cuenta.isEmpty()) cuenta = r.readElementText();
        else if (r.name() == QLatin1String("CtrlSum") && suma.isEmpty()) suma = r.readElementText();
    }
    if (r.hasError() || !error.isEmpty() || transacciones != 10000 || cuenta != QLatin1String("10000") ||
        suma != QLatin1String("105000.00")) {
        static std::string texto;  // SkipWithError keeps the pointer
        texto = QStringLiteral("the document does not hold the 10,000 lines: %1 %2 %3 %4")
                    .arg(transacciones)
                    .arg(cuenta, suma, error)
                    .toStdString();
        state.SkipWithError(texto.c_str());
    }
}
BENCHMARK(BM_DocumentoPain008De10000Lineas)->Unit(benchmark::kMillisecond);

void BM_BuscaRecibosEntre100000(benchmark::State& state) {
    empresa();
    for (auto _ : state)
        benchmark::DoNotOptimize(busca_recibos(QStringLiteral("Todos"), QDate(2024, 6, 1), QDate(2024, 12, 31)));
}
BENCHMARK(BM_BuscaRecibosEntre100000)->Unit(benchmark::kMillisecond);

void BM_GuardaRemesaDe10000Lineas(benchmark::State& state) {
    empresa();
    Remesa r{cabecera_nueva(), lineas(10000)};
    r.cabecera.titulo = QStringLiteral("Remesa");
    qint32 anterior = 0;
    for (auto _ : state) {
        r.cabecera.numero = 0;  // a new remittance each time
        const qint32 numero = guarda_remesa(r);
        state.PauseTiming();
        const qint64 guardadas = base_datos_empresa()
                                     .valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Remesa_linea] "
                                                                    "WHERE [ID_remesa_cabecera] = ?"),
                                                     {numero})
                                     .toLongLong();
        if (numero <= anterior || guardadas != 10000) return state.SkipWithError("the remittance was not stored whole");
        anterior = numero;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GuardaRemesaDe10000Lineas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return medida::ejecuta_sobre_plantilla(argc, argv); }

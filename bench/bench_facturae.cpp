// The Facturae file of an invoice: a 1,000-line invoice built, checked and saved, beside the same
// lines read and their items built bare (`razon`); a 10-line one
// signed beside the TicketBAI signature of the same document; a keystroke of the electronic
// invoice window stored on an issued invoice.

#include "comun/Desnuda.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "fiscal/facturae/Facturae.h"
#include "fiscal/facturae/LogicaFace.h"
#include "fiscal/tbai/FirmaTbai.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/PlantillaEmpresa.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <libxml/tree.h>
#include <cmath>
#include <benchmark/benchmark.h>

namespace {

using namespace tarnex;

// A throwaway company in its own temporary folder. The constructor points the program's global
// state at that folder, so two of these alive at once would overwrite each other's settings. The
// destructor body drops the reference held in the global state, then members go in reverse order:
// the database handle first, the folder it lives in last.
struct Empresa {
    QTemporaryDir dir;
    std::shared_ptr<BaseDatos> bd;

    Empresa() {
        qputenv("TARNEX_HOME", dir.path().toUtf8());
        estado().CarpetaPrograma = dir.path();
        fija_carpeta_configuracion(dir.path() + "/ajustes");
        // The order matters: the first run writes c.key and c.pem, and the second packs them into
        // c.p12 under the password x. The signing benchmarks load the certificate by that same
        // name and password.
        for (const QStringList& a :
             {QStringList{"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "c.key", "-out", "c.pem", "-days",
                          "30", "-subj", "/CN=BENCH"},
              QStringList{"pkcs12", "-export", "-in", "c.pem", "-inkey", "c.key", "-out", "c.p12", "-passout", "pass:x"}}) {
            QProcess p;
            p.setWorkingDirectory(dir.path());
            p.start("openssl", a);
            // No bound: on a busy machine the key takes as long as it takes, and a killed openssl
            // leaves no certificate to sign with.
            if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                qWarning("openssl %s failed: %s", qPrintable(a.first()), p.readAllStandardError().constData());
        }
        registra_esquema();
        escribe_modelo(dir.path() + "/MODELO.MDB");
        QFile::copy(dir.path() + "/MODELO.MDB", dir.path() + "/01.MDB");
        estado().FicheroEmpresa = "01.MDB";
        bd = BaseDatos::abre("01.MDB");
        estado().BaseDatosEmpresa = bd;
        estado().MonedaPrincipal = 2;
        estado().DecEuros = estado().DecDescuento = estado().DecTotalDocumento = estado().DecSumasDocumento = 2;
        // Emptied first, so that the row with Codigo 1 inserted next is the one company row
        // whatever the template brought.
        bd->Execute("DELETE FROM [Datos Empresa]");
        bd->Execute("INSERT INTO [Datos Empresa] (Codigo, [Razon Social], NIF, NombreF, [1apellido], Domicilio, "
                    "[Codigo Postal], Poblacion, Provincia) VALUES (1, 'EMPRESA SL', 'B00000034', 'Ana', 'Garcia', "
                    "'Calle 1', 8001, 'Barcelona', 'Barcelona')");
        bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social], NIF) VALUES (12, 'AYUNTAMIENTO', 'P0800000B')");
        bd->Execute("INSERT INTO ORGANISMOS (CentreCode, Name, Address, PostCode, Town, Province, CountryCode) "
                    "VALUES ('L01', 'Ayuntamiento', 'Plaza 1', '28001', 'Madrid', 'Madrid', 'ESP')");
    }
    ~Empresa() { estado().BaseDatosEmpresa.reset(); }

    // Stores an issued invoice with identical lines of 3 x 10.25 less 5%, except that odd lines
    // carry 21% tax and even ones 10%. A thousand lines therefore split into 500 of each rate.
    // NumeroE keeps the last five digits of the number: 2400001 gives 1.
    void factura(qint32 numero, int lineas) {
        bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, [Razon Social], Domicilio, "
                    "[Codigo Postal], Poblacion, Provincia, SerieE, NumeroE, Emitida, Moneda, EntidadPublica, "
                    "OficinaContable) VALUES (?, ?, 12, 'AYUNTAMIENTO', 'Plaza 1', 28001, 'Madrid', 'Madrid', 'F24', ?, "
                    "1, 2, '1', 'L01')",
                    {numero, QDate(2024, 3, 15), numero % 100000});
        // One transaction for all the lines; without it SQLite would commit after each insert.
        // They must be committed before the yardstick reads them through its own connection.
        Transaccion tr(*bd);
        for (int l = 1; l <= lineas; ++l)
            bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
                        "Descuento, IVA, RE) VALUES (?, ?, 'A1', 'Articulo', 3, 10.25, 5, ?, 0)",
                        {numero, l, l % 2 ? 21 : 10});
        tr.confirma();
    }
};

// The yardstick: the same lines read bare, their items built bare with libxml2 (the same
// elements, amounts in plain C++), the program's document checked against the same schema and
// saved. What is left over it is the totals engine and the writer's own work.
double segundos_desnudos(Empresa& e, const QByteArray& documento, const QString& destino) {
    QElapsedTimer reloj;
    reloj.start();
    medida::Desnuda bd(e.dir.path() + "/01.MDB");
    // The number is written into the query and must stay the one BM_FacturaMilLineas stores, or
    // the yardstick would find no lines and build an empty tree.
    sqlite3_stmt* st = bd.prepara("SELECT Descripcion, Cantidad, Precio, Descuento, IVA FROM [Lineas Facturas de Venta] "
                                  "WHERE Numero = 2400001 ORDER BY Linea");
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr items = xmlNewDocNode(doc, nullptr, BAD_CAST "Items", nullptr);
    xmlDocSetRootElement(doc, items);
    // Empty text becomes a null content, which gives a bare element to hang children from.
    // xmlNewTextChild also escapes characters such as &, and it copies the text, so the temporary
    // UTF-8 buffer may die at the end of the call.
    auto hijo = [](xmlNodePtr p, const char* n, const QString& v = {}) {
        return xmlNewTextChild(p, nullptr, BAD_CAST n, v.isEmpty() ? nullptr : BAD_CAST v.toUtf8().constData());
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        const double q = sqlite3_column_double(st, 1), p = sqlite3_column_double(st, 2);
        const double d = sqlite3_column_double(st, 3), iva = sqlite3_column_double(st, 4);
        // Only the cost is rounded here. For 3 x 10.25 at 5%: c = 30.75, a = 1.5375 and g =
        // 29.2125, which is why discount and gross are written with eight decimals.
        const double c = std::round(q * p * 100) / 100, a = c * d / 100, g = c - a;
        xmlNodePtr l = hijo(items, "InvoiceLine");
        hijo(l, "ItemDescription", QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        hijo(l, "Quantity", QString::number(q, 'f', 2));
        hijo(l, "UnitOfMeasure", QStringLiteral("01"));
        hijo(l, "UnitPriceWithoutTax", QString::number(p, 'f', 4));
        hijo(l, "TotalCost", QString::number(c, 'f', 2));
        xmlNodePtr dto = hijo(hijo(l, "DiscountsAndRebates"), "Discount");
        hijo(dto, "DiscountReason", QStringLiteral("Descueto Lineal"));
        hijo(dto, "DiscountRate", QString::number(d, 'f', 2));
        hijo(dto, "DiscountAmount", QString::number(a, 'f', 8));
        hijo(l, "GrossAmount", QString::number(g, 'f', 8));
        xmlNodePtr t = hijo(hijo(l, "TaxesOutputs"), "Tax");
        hijo(t, "TaxTypeCode", QStringLiteral("01"));
        hijo(t, "TaxRate", QString::number(iva, 'f', 2));
        hijo(hijo(t, "TaxableBase"), "TotalAmount", QString::number(g, 'f', 8));
        // The rate is a percentage, so g * iva is already the tax in cents: 29.2125 x 21 =
        // 613.4625 rounds to 613 and is written as 6.13.
        hijo(hijo(t, "TaxAmount"), "TotalAmount", QString::number(std::round(g * iva) / 100, 'f', 2));
    }
    sqlite3_reset(st);
    xmlChar* texto = nullptr;
    int n = 0;
    // libxml2 allocates the text, so it is released with xmlFree; xmlFreeDoc then frees the whole
    // tree, including the nodes made through hijo.
    xmlDocDumpMemoryEnc(doc, &texto, &n, "UTF-8");
    benchmark::DoNotOptimize(n);
    xmlFree(texto);
    xmlFreeDoc(doc);
    if (!errores_esquema_facturae(documento).isEmpty()) return -1;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a return after a
    // short write leaves no partial file at the destination.
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly) || f.write(documento) != documento.size() || !f.commit()) return -1;
    return reloj.nsecsElapsed() / 1e9;
}

void BM_FacturaMilLineas(benchmark::State& state) {
    Empresa e;
    GuardarConfiguracion("firma", "FicheroFirma", "");
    e.factura(2400001, 1000);
    // Built once before the loop, so the yardstick checks and saves the same bytes each round and
    // their making is in neither time.
    const QByteArray documento = xml_facturae(2400001);
    double programa = 0, desnudo = 0;
    for (auto _ : state) {
        // The yardstick runs with the benchmark's clock stopped, so the reported time is the
        // program's. The separate timer below measures the same call again for the ratio.
        state.PauseTiming();
        desnudo += segundos_desnudos(e, documento, e.dir.path() + "/desnudo.xml");
        state.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        const ResultadoFacturae r = GenerarFacturae(2400001);
        programa += reloj.nsecsElapsed() / 1e9;
        if (!r.generada) state.SkipWithError(r.motivo.toStdString().c_str());
    }
    // Sum over sum rather than a mean of ratios: 60 ms of program against 20 ms of yardstick gives
    // 3.
    state.counters["razon"] = desnudo > 0 ? programa / desnudo : 0;
}
BENCHMARK(BM_FacturaMilLineas)->Unit(benchmark::kMillisecond);

// The same 10-line document signed under each policy.
void firma(benchmark::State& state, bool facturae) {
    Empresa e;
    e.factura(2400002, 10);
    // Document, certificate and policy are all made before the loop, leaving just the signing in
    // the measured time. Both policies get a Facturae document of the same ten lines.
    const QByteArray xml = xml_facturae(2400002);
    const CertificadoFirma c = CertificadoFirma::carga(e.dir.path() + "/c.p12", "x");
    const PoliticaFirma p = facturae ? politica_firma_facturae() : politica_firma_tbai(2);
    for (auto _ : state) benchmark::DoNotOptimize(firma_xades_epes(xml, c, p, QDateTime::currentDateTime()));
}
void BM_FirmaFacturae(benchmark::State& state) { firma(state, true); }
void BM_FirmaTbai(benchmark::State& state) { firma(state, false); }
BENCHMARK(BM_FirmaFacturae)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirmaTbai)->Unit(benchmark::kMillisecond);

void BM_TeclaEnFacturaEmitida(benchmark::State& state) {
    Empresa e;
    e.factura(2400003, 20);
    {
        // The inner block ends the transaction before the loop starts, so the measured calls do
        // not run inside it and the seal is already committed.
        Transaccion tr(*e.bd);
        SelloHashDocumento("Facturas de Venta", 2400003, true);
        tr.confirma();
    }
    QString texto;
    for (auto _ : state) {
        // The field grows one letter per round, from 1 to 200, then starts again at one. Each call
        // thus stores a text different from the one before, with a bounded length.
        texto += QLatin1Char('x');
        if (texto.size() > 200) texto = QStringLiteral("x");
        guarda_campo_face(2400003, QStringLiteral("ExpedienteFace"), texto);
    }
}
BENCHMARK(BM_TeclaEnFacturaEmitida)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Called after the application object exists: on Unix its constructor adopts the environment's
    // locale, which would overwrite a numeric locale set earlier.
    tarnex::numeros_de_ficheros_en_c();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// Bank files of 50,000 receipts (a SEPA file and a CSB 19 disk) while another workstation saves
// now and then: the longest wait of that workstation's save for the file's write lock
// (`espera_ms`), beside the whole run. Another program's connection (the sqlite3 C API) takes the
// write lock every 2 ms and lets it go; a run that kept the file held while it made its whole
// document kept that save waiting for most of the run.
// Each file starts from the company as it was made: the record of the files before it is taken
// away (kept, it would grow the hold's reads from file to file). The yardstick, in alternating
// rounds (comun/Alternadas.h), does the same statements bare on the sqlite3 C API, with the same
// other workstation saving: the receipts read (every column, each row's seal digested as the
// program digests a receipt's, then what the file needs), the file written to a temporary (for
// SEPA the same pain.008 document built with libxml2, dumped, read back and validated against the
// schema the program validates with; for CSB 19 a flat text of the records), and in one write
// transaction the receipts read again, the earlier files' record of them, one row a receipt into
// [Recibos Remesados] and the delivery's mark; the temporary then takes its name and the mark
// goes.

#include "comun/Alternadas.h"
#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <filesystem>
#include <functional>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <sqlite3.h>
#include <thread>

using namespace tarnex;

namespace {

const int Recibos = medida::a_escala(50000, 500);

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

// The company as made: no file carried any receipt.
void empresa_limpia() {
    base_datos_empresa().Execute(QStringLiteral("DELETE FROM [Recibos Remesados]"));
    base_datos_empresa().Execute(QStringLiteral("DELETE FROM [Ficheros Banco Pendientes]"));
}

// The pain.008 schema the program validates its files against, compiled once as the program
// compiles it.
xmlSchemaPtr esquema_sepa() {
    static xmlSchemaPtr compilado = [] {
        QFile f(QStringLiteral(":/sepa/pain.008.001.02.xsd"));
        f.open(QIODevice::ReadOnly);
        const QByteArray texto = f.readAll();
        xmlSchemaParserCtxtPtr p = xmlSchemaNewMemParserCtxt(texto.constData(), static_cast<int>(texto.size()));
        xmlSchemaPtr s = xmlSchemaParse(p);
        xmlSchemaFreeParserCtxt(p);
        if (!s) throw std::runtime_error("no SEPA schema");
        return s;
    }();
    return compilado;
}

xmlNodePtr hijo(xmlNodePtr padre, const char* nombre, const QByteArray& texto = {}) {
    return xmlNewTextChild(padre, nullptr, BAD_CAST nombre, texto.isNull() ? nullptr : BAD_CAST texto.constData());
}

// The same document the program writes, from the receipts read (number, client, mandate date,
// amount): header, one payment block and a transaction a receipt; dumped, read back and
// validated.
QByteArray pain008_desnudo(sqlite3_stmt* st, std::vector<qint32>& numeros) {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr raiz = xmlNewNode(nullptr, BAD_CAST "Document");
    xmlDocSetRootElement(doc, raiz);
    xmlNewProp(raiz, BAD_CAST "xmlns", BAD_CAST "urn:iso:std:iso:20022:tech:xsd:pain.008.001.02");
    xmlNodePtr inic = hijo(raiz, "CstmrDrctDbtInitn");
    xmlNodePtr cab = hijo(inic, "GrpHdr");
    hijo(cab, "MsgId", "B46123451Tarnex20240605100000'");
    hijo(cab, "CreDtTm", "2024-06-05T10:00:00");
    xmlNodePtr cuenta_cab = hijo(cab, "NbOfTxs", "0");
    xmlNodePtr suma_cab = hijo(cab, "CtrlSum", "0.00");
    xmlNodePtr inicia = hijo(cab, "InitgPty");
    hijo(inicia, "Nm", "TALLERES UNO SL");
    hijo(hijo(hijo(hijo(inicia, "Id"), "OrgId"), "Othr"), "Id", "ES00000B46123451");
    xmlNodePtr pago = hijo(inic, "PmtInf");
    hijo(pago, "PmtInfId", "ES00000B461234512024-06-05T10:00:00");
    hijo(pago, "PmtMtd", "DD");
    xmlNodePtr cuenta_pago = hijo(pago, "NbOfTxs", "0");
    xmlNodePtr suma_pago = hijo(pago, "CtrlSum", "0.00");
    xmlNodePtr tipo = hijo(pago, "PmtTpInf");
    hijo(hijo(tipo, "SvcLvl"), "Cd", "SEPA");
    hijo(hijo(tipo, "LclInstrm"), "Cd", "CORE");
    hijo(tipo, "SeqTp", "RCUR");
    hijo(hijo(tipo, "CtgyPurp"), "Cd", "TRAD");
    hijo(pago, "ReqdColltnDt", "2024-06-10");
    xmlNodePtr acreedor = hijo(pago, "Cdtr");
    hijo(acreedor, "Nm", "TALLERES UNO SL");
    xmlNodePtr dir = hijo(acreedor, "PstlAdr");
    hijo(dir, "Ctry", "ES");
    hijo(dir, "AdrLine", "C/ MAYOR 1");
    xmlNodePtr cta = hijo(pago, "CdtrAcct");
    hijo(hijo(cta, "Id"), "IBAN", "ES9121000418450200051332");
    hijo(cta, "Ccy", "EUR");
    hijo(hijo(hijo(pago, "CdtrAgt"), "FinInstnId"), "BIC", "CAIXESBBXXX");
    hijo(pago, "ChrgBr", "SLEV");
    xmlNodePtr otro = hijo(hijo(hijo(hijo(pago, "CdtrSchmeId"), "Id"), "PrvtId"), "Othr");
    hijo(otro, "Id", "ES00000B46123451");
    hijo(hijo(otro, "SchmeNm"), "Prtry", "SEPA");
    qint64 centimos = 0;
    int p = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const qint32 numero = sqlite3_column_int(st, 0);
        numeros.push_back(numero);
        const qint64 c = std::llround(sqlite3_column_double(st, 3) * 100);
        centimos += c;
        const QByteArray ident = QByteArray::number(numero) + '.' + QByteArray::number(sqlite3_column_int(st, 1)) + '.' +
                                 QByteArray::number(p++);
        xmlNodePtr tx = hijo(pago, "DrctDbtTxInf");
        xmlNodePtr pid = hijo(tx, "PmtId");
        hijo(pid, "InstrId", ident);
        hijo(pid, "EndToEndId", ident);
        xmlNodePtr imp = hijo(tx, "InstdAmt", QByteArray::number(c / 100) + '.' + QByteArray::number(c % 100).rightJustified(2, '0'));
        xmlNewProp(imp, BAD_CAST "Ccy", BAD_CAST "EUR");
        xmlNodePtr mandato = hijo(hijo(tx, "DrctDbtTx"), "MndtRltdInf");
        hijo(mandato, "MndtId", QByteArray::number(numero));
        const unsigned char* firma = sqlite3_column_text(st, 2);
        hijo(mandato, "DtOfSgntr", firma ? QByteArray(reinterpret_cast<const char*>(firma)).left(10) : "2024-06-10");
        hijo(mandato, "AmdmntInd", "false");
        hijo(hijo(hijo(tx, "DbtrAgt"), "FinInstnId"), "BIC", "BSABESBBXXX");
        hijo(hijo(tx, "Dbtr"), "Nm", "CLIENTE UNO SA");
        hijo(hijo(hijo(tx, "DbtrAcct"), "Id"), "IBAN", "ES7000491500010512345678");
        hijo(hijo(tx, "Purp"), "Cd", "TRAD");
        hijo(hijo(tx, "RmtInf"), "Ustrd", "10 junio 2024");
    }
    sqlite3_reset(st);
    const QByteArray total = QByteArray::number(centimos / 100) + '.' + QByteArray::number(centimos % 100).rightJustified(2, '0');
    const QByteArray cuantos = QByteArray::number(p);
    for (xmlNodePtr n : {cuenta_cab, cuenta_pago}) xmlNodeSetContent(n, BAD_CAST cuantos.constData());
    for (xmlNodePtr n : {suma_cab, suma_pago}) xmlNodeSetContent(n, BAD_CAST total.constData());
    xmlChar* buf = nullptr;
    int largo = 0;
    xmlDocDumpFormatMemoryEnc(doc, &buf, &largo, "UTF-8", 0);
    QByteArray r(reinterpret_cast<const char*>(buf), largo);
    xmlFree(buf);
    xmlFreeDoc(doc);
    xmlDocPtr leido = xmlReadMemory(r.constData(), static_cast<int>(r.size()), "remesa.xml", nullptr, XML_PARSE_NONET);
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(esquema_sepa());
    const int fallos = leido ? xmlSchemaValidateDoc(v, leido) : -1;
    xmlSchemaFreeValidCtxt(v);
    if (leido) xmlFreeDoc(leido);
    if (fallos != 0) throw std::runtime_error("the bare pain.008 does not meet its schema");
    return r;
}

// The bare delivery: every column of the receipts read, each row's seal digested (MD5 of its
// values, each followed by U+001F, as the program seals a receipt); `lectura` then reads what the
// file needs of them (number first). The file is the pain.008 document (`sepa`) or one text line
// a receipt.
void entrega_desnuda(medida::Desnuda& d, const QString& donde, const QString& lectura, const QString& destino,
                     bool sepa) {
    const auto lee_todo = [&](const QString& sql) {
        sqlite3_stmt* st = d.prepara(sql);
        qint64 n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) n += sqlite3_column_bytes(st, c);
        sqlite3_reset(st);
        return n;
    };
    {
        sqlite3_stmt* st = d.prepara(QStringLiteral("SELECT * FROM [Recibos de Clientes] r WHERE ") + donde);
        QByteArray texto;
        QCryptographicHash md5(QCryptographicHash::Md5);
        while (sqlite3_step(st) == SQLITE_ROW) {
            texto.clear();
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (const unsigned char* v = sqlite3_column_text(st, c))
                    texto.append(reinterpret_cast<const char*>(v), sqlite3_column_bytes(st, c));
                texto += '\x1F';
            }
            md5.reset();
            md5.addData(texto);
            benchmark::DoNotOptimize(md5.result().toHex().toUpper());
        }
        sqlite3_reset(st);
    }
    std::vector<qint32> numeros;
    QByteArray bytes;
    if (sepa) {
        bytes = pain008_desnudo(d.prepara(lectura), numeros);
    } else {
        sqlite3_stmt* st = d.prepara(lectura);
        while (sqlite3_step(st) == SQLITE_ROW) {
            numeros.push_back(sqlite3_column_int(st, 0));
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                bytes += reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                bytes += ';';
            }
            bytes += "\r\n";
        }
        sqlite3_reset(st);
    }
    const QString temporal = destino + QStringLiteral(".desnudo.tmp");
    {
        QFile f(temporal);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    d.ejecuta("BEGIN IMMEDIATE");
    lee_todo(QStringLiteral("SELECT * FROM [Recibos de Clientes] r WHERE ") + donde);
    lee_todo(QStringLiteral("SELECT [Recibo], [ID] FROM [Recibos Remesados] WHERE NOT COALESCE([Devuelto], 0) AND "
                            "[Recibo] IN (SELECT r.[Numero] FROM [Recibos de Clientes] r WHERE ") +
             donde + QLatin1Char(')'));
    sqlite3_stmt* anota = d.prepara(QStringLiteral(
        "INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], [Cargo], [Remesa], "
        "[Devuelto]) VALUES (?, 10.5, 'SEPA', ?, '2024-06-05 10:00:00', '2024-06-10', 0, 0)"));
    const QByteArray fichero = destino.toUtf8();
    for (qint32 n : numeros) {
        sqlite3_bind_int(anota, 1, n);
        sqlite3_bind_text(anota, 2, fichero.constData(), static_cast<int>(fichero.size()), SQLITE_STATIC);
        d.paso(anota);
    }
    d.ejecuta("INSERT INTO [Ficheros Banco Pendientes] ([Formato], [Fichero], [Temporal], [Cerrojo], [Huella], [Desde], "
              "[Hasta], [Fecha]) VALUES ('SEPA', 'f', 't', 'c', 'h', 0, 0, '2024-06-05 10:00:00')");
    d.ejecuta("COMMIT");
    std::filesystem::rename(std::filesystem::path(temporal.toStdU16String()), std::filesystem::path(destino.toStdU16String()));
    d.ejecuta("DELETE FROM [Ficheros Banco Pendientes]");
}

// The program's file and the bare one in alternating rounds, each from the company as made and
// with the other workstation saving; the longest waits of that workstation beside each.
void mide(benchmark::State& s, const std::function<void()>& fichero, const QString& donde, const QString& lectura,
          bool sepa) {
    medida::Desnuda d(ruta_programa(QStringLiteral("01.MDB")));
    const QString destino = QDir(medida::carpeta().path()).filePath(QStringLiteral("desnudo.txt"));
    qint64 espera = 0, espera_desnuda = 0;
    std::vector<double> razones_espera;
    medida::Alternadas a;
    for (auto _ : s) {
        qint64 ronda_programa = 0;
        a = medida::alterna(
            3, 1,
            [&](int) {
                OtroPuesto otro;
                fichero();
                ronda_programa = otro.termina();
                espera = std::max(espera, ronda_programa);
                return true;
            },
            [&](int) {
                OtroPuesto otro;
                entrega_desnuda(d, donde, lectura, destino, sepa);
                const qint64 e = otro.termina();
                espera_desnuda = std::max(espera_desnuda, e);
                if (e > 0 && ronda_programa > 0) razones_espera.push_back(double(ronda_programa) / double(e));
                return true;
            },
            [&](int) { empresa_limpia(); });
    }
    medida::anota(s, a, 3);
    s.counters["espera_ms"] = static_cast<double>(espera);
    s.counters["espera_desnuda_ms"] = static_cast<double>(espera_desnuda);
    s.counters["objetivo_espera_ms"] = 1000;
    s.counters["razon_espera"] = medida::mediana_de(razones_espera);
    s.counters["objetivo_razon_espera"] = 3;
}

const QString TodosLosRecibos = QStringLiteral("r.[Numero] BETWEEN 1 AND %1").arg(Recibos);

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
    mide(s, [&] { escribe_fichero_sepa(d, destino); }, TodosLosRecibos,
         QStringLiteral("SELECT r.[Numero], r.[Cliente], c.[FechaFirma], r.[Importe], r.[Moneda] FROM [Recibos de "
                        "Clientes] r LEFT JOIN [Clientes] c ON c.[Codigo] = r.[Cliente] WHERE ") +
             TodosLosRecibos,
         true);
}
BENCHMARK(BM_FicheroSepa50000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_DiscoCsb1950000(benchmark::State& s) {
    empresa();
    EntradaCsb19 e;
    e.desde = 1;
    e.hasta = Recibos;
    e.estado = QStringLiteral("Todos");
    e.cargo = QDate(2024, 6, 10);
    e.carpeta = medida::carpeta().path();
    mide(s, [&] { genera_disco_csb19(e, {"2100", "0418", "45", "0200051332"}, QDateTime::currentDateTime()); },
         TodosLosRecibos,
         QStringLiteral("SELECT r.[Numero], r.[Cliente], c.[Razon Social], r.[Entidad], r.[Sucursal], r.[DC], "
                        "r.[Cuenta], r.[Importe], r.[Factura], r.[Estado], r.[Moneda] FROM [Recibos de Clientes] r "
                        "LEFT JOIN [Clientes] c ON c.[Codigo] = r.[Cliente] WHERE ") +
             TodosLosRecibos + QStringLiteral(" ORDER BY r.[Numero]"),
         false);
}
BENCHMARK(BM_DiscoCsb1950000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return medida::ejecuta_sobre_plantilla(argc, argv); }

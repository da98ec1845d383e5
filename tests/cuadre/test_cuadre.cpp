// Every file the program writes of an invoice says what the totals engine's breakdown says, to
// the cent and rate by rate, and adds up inside itself: the printed footer, the receipts, the
// Facturae file, the TicketBAI message and its Bizkaia batch, the VAT book and both accounting
// links, over a seeded corpus of more than a thousand documents. Each file is read back by a
// reader of its own (xmllint and the official schemas, openpyxl, dbfread, Qt's XML reader).
// A dozen invoices of the corpus have their figures worked out by hand: for those, every file is
// held against the hand's figures, and the engine too.
//
// A check whose writer does not agree yet is written with the DISABLED_ prefix; taking the prefix
// away turns it on.

#include "Corpus.h"
#include "Lectores.h"

#include "PlantillaDbf.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "PruebaTbai.h"
#include "SqliteDirecta.h"
#include "app/RegistroPrograma.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/CodigosBancarios.h"
#include "core/text/Formato.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/ventas/DuplicacionFacturas.h"
#include "documents/ventas/EscritorVentas.h"
#include "documents/ventas/FacturacionAlbaranes.h"
#include "documents/ventas/FacturasPeriodicas.h"
#include "exchange/dbase_link/ProcesoEnlace.h"
#include "exchange/spreadsheet_link/ExportacionesHojas.h"
#include "exchange/spreadsheet_link/HojaExportacion.h"
#include "fiscal/agencia/FacturaFiscal.h"
#include "fiscal/facturae/Facturae.h"
#include "fiscal/tbai/FirmaTbai.h"
#include "fiscal/tbai/XmlTbai.h"
#include "printing/FormatosPredeterminados.h"
#include "printing/valores/CamposPie.h"
#include "printing/valores/ContextoFicha.h"
#include "printing/valores/ContextoImpresion.h"
#include "reports/registers/LibroFacturasIva.h"
#include "reports/special/Listado347.h"
#include "schema/ConfiguracionEmpresa.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/Norma1914.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"

#include <shapefil.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>

namespace tarnex::pruebas::cuadre {
namespace {

// Another seed or another count gives other documents. comprueba_variedad then tells whether there
// are still enough of each kind for the comparisons to mean something.
constexpr unsigned Semilla = 20260615;
constexpr int Documentos = 1100;
// The rate of the VAT book's row of what is outside VAT, as the comparisons keep it.
constexpr qint64 NoSujeta = -1;

// For messages only: 1271 gives "12.71". The comparisons themselves are made on the whole cents.
QString eur(qint64 centimos) {
    return QString::number(centimos / 100.0, 'f', 2);
}

// What a check found wrong, a few named in full and the rest counted.
class Faltas {
public:
    // Keeps the text of the first twelve and counts the rest, so that a fault common to the whole
    // corpus does not bury the report. Noting a fault does not end the test, so the loops go on to
    // the next document.
    void anota(qint32 numero, const QString& que) {
        ++cuantas_;
        if (textos_.size() < 12) textos_ << QStringLiteral("%1: %2").arg(numero).arg(que);
    }
    bool vacio() const { return cuantas_ == 0; }
    // Meant for the message of the closing EXPECT: it gives the full count and then the kept
    // texts, one a line, each beginning with the document's number.
    std::string informe() const {
        return QStringLiteral("%1 faults, the first:\n%2").arg(cuantas_).arg(textos_.join(QLatin1Char('\n'))).toStdString();
    }

private:
    int cuantas_ = 0;
    QStringList textos_;
};

// --- invoices worked out by hand ----------------------------------------------------------------

// Each figure below is worked out by hand from the rules of the totals: a line's gross rounded to
// the cent, its discount and the early-payment discount not rounded, a rate's base rounded as it
// prints and its VAT worked out on the base before that rounding, the surcharge at its own rate on
// the printed base, the withholding on the net (carriage and expenses outside it, and untaxed),
// halves rounded away from zero. Rates in hundredths, amounts in cents.
struct FacturaAMano {
    // Names the case in a failure, through SCOPED_TRACE.
    const char* que;
    qint32 cliente, forma_pago;
    // The first two are percentages, the last two amounts in euros.
    double descuento_pp, retencion, portes, gastos;
    std::vector<LineaCorpus> lineas;  // quantity, price, discount, VAT, surcharge
    // The total is base, outside VAT, VAT, surcharge, carriage and expenses added, less the
    // withholding. For the invoice with 15 % withheld that is 125000 + 26250 + 1234 - 18750 =
    // 133734 cents, the withholding being 15 % of 1250,00.
    Cuadre cifras;                    // {{VAT, base, VAT amount, surcharge, its amount}...},
                                      // base, outside VAT, VAT, surcharge, carriage, expenses,
                                      // withholding, total
    std::vector<AlbaranCorpus> albaranes = {};  // an invoice of notes: their discount and lines
};

// The list is static, so the pointers to its elements kept in `a_mano` stay good for the whole
// run. SetUp appends the invoices in this order and finds them again by their place from the end
// of the corpus, so a new case can go anywhere in the list. A case must name a client and a
// payment method that prepara_empresa creates.
const std::vector<FacturaAMano>& facturas_a_mano() {
    static const std::vector<FacturaAMano> f{
        {"one rate, its VAT a half cent: 10,50 x 21 % = 2,205", 1, 1, 0, 0, 0, 0,
         {{2, 5.25, 0, 21, 0}},
         {{{2100, 1050, 221, 0, 0}}, 1050, 0, 221, 0, 0, 0, 0, 1271}},
        {"a line discount of 12,5 %: 86,45 - 10,80625 = 75,64375 at 10 %, beside 5,97 at 4 %", 2, 2, 0, 0, 0, 0,
         {{7, 12.35, 12.5, 10, 0}, {3, 1.99, 0, 4, 0}},
         {{{1000, 7564, 756, 0, 0}, {400, 597, 24, 0, 0}}, 8161, 0, 780, 0, 0, 0, 0, 8941}},
        {"an early-payment discount of 3,5 % on two rates: 333,33 -> 321,66345, 100 -> 96,50", 3, 1, 3.5, 0, 0, 0,
         {{1, 333.33, 0, 21, 0}, {4, 25, 0, 10, 0}},
         {{{2100, 32166, 6755, 0, 0}, {1000, 9650, 965, 0, 0}}, 41816, 0, 7720, 0, 0, 0, 0, 49536}},
        {"the surcharge at each rate's own: 5,2 % beside 21 %, 1,4 % beside 10 % (0,707), 0,5 % beside 4 % (0,1225)",
         4, 3, 0, 0, 0, 0,
         {{1, 100, 0, 21, 5.2}, {1, 50.5, 0, 10, 1.4}, {2, 12.25, 0, 4, 0.5}},
         {{{2100, 10000, 2100, 520, 520}, {1000, 5050, 505, 140, 71}, {400, 2450, 98, 50, 12}},
          17500, 0, 2703, 603, 0, 0, 0, 20806}},
        {"the surcharge on the printed base: 192,49 less 50 % is 96,245, printed 96,25, whose 5,2 % is 5,005",
         5, 1, 0, 0, 0, 0,
         {{1, 192.49, 50, 21, 5.2}},
         {{{2100, 9625, 2021, 520, 501}}, 9625, 0, 2021, 501, 0, 0, 0, 12147}},
        {"a withholding of 15 % on the net, expenses of 12,34 outside it", 6, 2, 0, 15, 0, 12.34,
         {{1, 1250, 0, 21, 0}},
         {{{2100, 125000, 26250, 0, 0}}, 125000, 0, 26250, 0, 0, 1234, 18750, 133734}},
        {"line and early-payment discounts and 7 % withheld, with carriage: 99,95 - 4,9975 - 2,848575 = 92,103925",
         1, 1, 3, 7, 8.5, 0,
         {{5, 19.99, 5, 21, 0}},
         {{{2100, 9210, 1934, 0, 0}}, 9210, 0, 1934, 0, 850, 0, 645, 11349}},
        {"four rates, one of them 0 %, with carriage and expenses untaxed", 2, 3, 0, 0, 5, 10,
         {{1, 10, 0, 21, 0}, {1, 10, 0, 10, 0}, {1, 10, 0, 4, 0}, {1, 10, 0, 0, 0}},
         {{{2100, 1000, 210, 0, 0}, {1000, 1000, 100, 0, 0}, {400, 1000, 40, 0, 0}, {0, 1000, 0, 0, 0}},
          4000, 0, 350, 0, 500, 1000, 0, 5850}},
        {"halves to the cent above: a gross of 3 x 0,335 = 1,005, a VAT of 1,05 x 10 % = 0,105", 3, 1, 0, 0, 0, 0,
         {{3, 0.335, 0, 21, 0}, {1, 1.05, 0, 10, 0}},
         {{{2100, 101, 21, 0, 0}, {1000, 105, 11, 0, 0}}, 206, 0, 32, 0, 0, 0, 0, 238}},
        {"quantities with decimals, discounts of 33 % and 15 %: 19,425 -> 19,43 and 3,075 -> 3,08 gross", 4, 3, 0, 0,
         0, 0,
         {{2.5, 7.77, 33, 21, 0}, {0.75, 4.1, 15, 21, 0}},
         {{{2100, 1564, 328, 0, 0}}, 1564, 0, 328, 0, 0, 0, 0, 1892}},
        {"all at once: surcharges, line and early-payment discounts, 19 % withheld, carriage and expenses", 5, 2, 2,
         19, 6.05, 3.10,
         {{4, 24.95, 10, 21, 5.2}, {12, 3.45, 0, 10, 1.4}},
         {{{2100, 8802, 1848, 520, 458}, {1000, 4057, 406, 140, 57}}, 12859, 0, 2254, 515, 605, 310, 2443, 14100}},
        {"a rate's lines added before rounding (5,005 + 5,005 - 2), a line given back, and a VAT on the base "
         "before it prints: 7,545 x 10 % = 0,7545, not 7,55 x 10 %",
         6, 1, 0, 0, 0, 0,
         {{1, 10.01, 50, 21, 0}, {1, 10.01, 50, 21, 0}, {-1, 2, 0, 21, 0}, {1, 10.06, 25, 10, 0}},
         {{{2100, 801, 168, 0, 0}, {1000, 755, 75, 0, 0}}, 1556, 0, 243, 0, 0, 0, 0, 1799}},
        {"a line outside VAT ending at half a cent below zero: -0,01 less 50 % is -0,005, printed -0,01, and the "
         "total takes the printed figure",
         1, 1, 0, 0, 0, 0,
         {{1, 100, 0, 21, 0}, {-1, 0.01, 50, MarcaTipoVacio, 0}},
         {{{2100, 10000, 2100, 0, 0}}, 10000, -1, 2100, 0, 0, 0, 0, 12099}},
        // Invoices of delivery notes: each note's own prompt-payment discount comes off its own
        // lines, so the invoice's bases, taxes and total are what its notes' add up to, and
        // nothing is outside VAT but lines that are.
        {"two notes at their own discounts: 1.000 less 2 % and 2.000 less 3 % make a base of 2.920", 7, 3, 0, 0, 0,
         0,
         {},
         {{{2100, 292000, 61320, 0, 0}}, 292000, 0, 61320, 0, 0, 0, 0, 353320},
         {{2, {{1, 1000, 0, 21, 0}}}, {3, {{1, 2000, 0, 21, 0}}}}},
        {"the invoice's own line beside a note less 2 %: 500 + 980, its own line undiscounted", 7, 2, 0, 0, 0, 0,
         {{1, 500, 0, 21, 0}},
         {{{2100, 148000, 31080, 0, 0}}, 148000, 0, 31080, 0, 0, 0, 0, 179080},
         {{2, {{1, 1000, 0, 21, 0}}}}},
        {"a note without a discount beside one less 3 %: 1.000 at 10 % whole, 970 at 21 %", 7, 1, 0, 0, 0, 0,
         {},
         {{{2100, 97000, 20370, 0, 0}, {1000, 100000, 10000, 0, 0}}, 197000, 0, 30370, 0, 0, 0, 0, 227370},
         {{0, {{1, 1000, 0, 10, 0}}}, {3, {{1, 1000, 0, 21, 0}}}}},
        {"outside VAT in a note less 2 % and on the invoice: 98 + 50 not subject beside a base of 980", 7, 1, 0, 0, 0,
         0,
         {{1, 50, 0, MarcaTipoVacio, 0}},
         {{{2100, 98000, 20580, 0, 0}}, 98000, 14800, 20580, 0, 0, 0, 0, 133380},
         {{2, {{1, 1000, 0, 21, 0}, {1, 100, 0, MarcaTipoVacio, 0}}}}},
        {"six pairs of rates from a note without surcharge and one with: every one on the paper", 7, 3, 0, 0, 0, 0,
         {},
         {{{2100, 10000, 2100, 0, 0},
           {1000, 20000, 2000, 0, 0},
           {400, 30000, 1200, 0, 0},
           {2100, 40000, 8400, 520, 2080},
           {1000, 50000, 5000, 140, 700},
           {400, 60000, 2400, 50, 300}},
          210000, 0, 21100, 3080, 0, 0, 0, 234180},
         {{0, {{1, 100, 0, 21, 0}, {1, 200, 0, 10, 0}, {1, 300, 0, 4, 0}}},
          {0, {{1, 400, 0, 21, 5.2}, {1, 500, 0, 10, 1.4}, {1, 600, 0, 4, 0.5}}}}},
    };
    return f;
}

// The corpus is stored once per test program; each test works on a copy of the company file.
struct Almacen {
    // Holds the company file as it was once all documents were in. The folder goes when the object
    // is destroyed at the end of the program.
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/tarnex_cuadre_XXXXXX")};
    std::vector<DocumentoCorpus> corpus;
    // Holds ordinary invoices alone, pointing into the static list of facturas_a_mano.
    std::map<qint32, const FacturaAMano*> a_mano;  // by the stored invoice's number
    QString error;
    // Set before the building starts, so a build that fails is not tried again. No file is kept in
    // that case, and each later test stops at its copy.
    bool hecho = false;
};
// Made when the program starts, in the system's temporary folder: each test's own folder goes
// when the test ends.
Almacen almacen_corpus;
Almacen& almacen() {
    return almacen_corpus;
}

// What a document's files must say: the hand's figures for an invoice worked out by hand, the
// engine's breakdown for the rest.
Cuadre esperado(const DocumentoCorpus& d) {
    // The map goes by number alone and knows just ordinary invoices. A rectifying invoice is
    // numbered in its own type and could bear the same number, so it must not be looked up there.
    if (!d.rectificativa())
        if (const auto it = almacen().a_mano.find(d.numero); it != almacen().a_mano.end()) return it->second->cifras;
    return cuadre_de(d.numero, d.tipo);
}

// Lets go of both the auxiliary database and the program's handle on the company. SetUp needs this
// before it copies the file, and TearDown before the base fixture finishes.
void cierra_empresa() {
    cierra_base_datos_auxiliar();
    estado().BaseDatosEmpresa.reset();
}

// Sets the same values however often it is called. SetUp calls it at the start, again once the
// company has been made from its template, and at the end, so the test that builds the corpus and
// those that copy it begin from the same state.
void fija_estado() {
    EstadoPrograma& e = estado();
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    fija_euros(true);
    e.UsuarioActual = QStringLiteral("ana");
    e.EstadoInicialRecibos = QStringLiteral("Pendiente");
    e.CajaRecibos = 1;
}

class CuadreCorpus : public PruebaTarnex {
protected:
    // The ContaPlus link's journal of the documents (or dues) of `tipo` numbered `desde` to
    // `hasta`, as dbfread reads it back; empty, with the failure told, when it could not be.
    QJsonArray diario_contaplus(const QString& tipo, qint32 desde, qint32 hasta, const std::function<void()>& pitido = {}) {
        // Writes the two empty tables the link fills, exports the range of documents into a folder
        // of its own, and reads the journal back with dbfread. The peseta columns have no decimals
        // and the euro columns have two, so the callers take their amounts from EURODEBE and
        // EUROHABER.
        const VarianteEnlace& v = variante_contaplus();
        const bool plantillas =
            escribe_plantilla_dbf(ruta(v.plantilla_diario),
                                  {{"ASIEN", 'N', 6, 0},     {"FECHA", 'D', 8, 0},     {"SUBCTA", 'C', 12, 0},
                                   {"CONTRA", 'C', 12, 0},   {"PTADEBE", 'N', 16, 0},  {"CONCEPTO", 'C', 25, 0},
                                   {"PTAHABER", 'N', 16, 0}, {"FACTURA", 'N', 8, 0},   {"BASEIMPO", 'N', 16, 0},
                                   {"IVA", 'N', 5, 2},       {"RECEQUIV", 'N', 5, 2},  {"DOCUMENTO", 'C', 10, 0},
                                   {"MONEDAUSO", 'C', 1, 0}, {"EURODEBE", 'N', 16, 2}, {"EUROHABER", 'N', 16, 2},
                                   {"BASEEURO", 'N', 16, 2}}) &&
            escribe_plantilla_dbf(ruta(v.plantilla_subcuentas),
                                  {{"COD", 'C', 12, 0}, {"TITULO", 'C', 30, 0}, {"NIF", 'C', 15, 0},
                                   {"DOMICILIO", 'C', 35, 0}, {"POBLACION", 'C', 25, 0}, {"PROVINCIA", 'C', 20, 0},
                                   {"CODPOSTAL", 'C', 5, 0}});
        // An EXPECT and a return, not an ASSERT, because the method returns a value and the ASSERT
        // macros can be used only in functions that return void.
        EXPECT_TRUE(plantillas);
        if (!plantillas) return {};
        PeticionEnlace p;
        p.tipo = tipo;
        p.carpeta = ruta(QStringLiteral("Enlace"));
        QDir().mkpath(p.carpeta);
        // The callers recognise the rows by the beginnings of these accounts: 430 for the client,
        // 477 for the VAT and 475 for the surcharge. A change here has to be made in those tests
        // too.
        p.cuentas = {QStringLiteral("430"), QStringLiteral("400"), QStringLiteral("477"), QStringLiteral("472"),
                     QStringLiteral("475"), QStringLiteral("7"), QStringLiteral("7000001"), QStringLiteral("6000001"),
                     QStringLiteral("5700001")};
        p.desde = QString::number(desde);
        p.hasta = QString::number(hasta);
        // With no callback given, an empty one stands in, so the link has something to call. The
        // dBASE test passes one that counts the calls.
        exporta_enlace(p, v, pitido ? pitido : [] {});
        QString error;
        const QJsonArray diario = lee_dbf(QDir(p.carpeta).filePath(QStringLiteral("XDIARIO.DBF")), &error);
        // Tells the reader's message and goes on, so a caller may still receive an empty array and
        // has to allow for it.
        EXPECT_FALSE(diario.isEmpty()) << error.toStdString();
        return diario;
    }
    // The first test to get here builds the corpus in its own folder and keeps a copy of the
    // closed file; the others begin by copying that file into theirs. A test may therefore change
    // its company freely, as the next one starts from the kept copy. The list of documents in
    // memory is shared, so the tests take it as const.
    void SetUp() override {
        PruebaTarnex::SetUp();
        borra_registro_ventanas();
        registra_programa();
        fija_estado();
        Almacen& a = almacen();
        const QString guardado = a.dir.filePath(QStringLiteral("01.MDB"));
        if (!a.hecho) {
            a.hecho = true;
            auto bd = empresa_de_plantilla(QStringLiteral("01.MDB"));
            if (!bd) {
                a.error = QStringLiteral("no template");
            } else {
                fija_estado();
                // Clients, payment methods and series have to exist before any document is stored
                // or issued.
                prepara_empresa(*bd);
                a.corpus = genera_corpus(Semilla, Documentos);
                // The hand's invoices last, on the year's last day.
                for (const FacturaAMano& f : facturas_a_mano()) {
                    DocumentoCorpus d;
                    d.tipo = documentos::FacturasVenta;
                    // The random dates stop at 30 December, so these invoices keep the list in
                    // date order, the order in which a series is issued.
                    d.fecha = QDate(2026, 12, 31);
                    d.cliente = f.cliente;
                    d.forma_pago = f.forma_pago;
                    d.descuento_pp = f.descuento_pp;
                    d.retencion = f.retencion;
                    d.portes = f.portes;
                    d.gastos = f.gastos;
                    d.lineas = f.lineas;
                    d.albaranes = f.albaranes;
                    a.corpus.push_back(d);
                }
                a.error = guarda_corpus(*bd, a.corpus);
                // Pairs each case with its stored number, counting from the end: with 18 cases
                // after 1100 random documents, case 0 is at place 1118 - 18 + 0 = 1100. It has to
                // come after guarda_corpus, which fills the numbers in.
                for (std::size_t i = 0; i < facturas_a_mano().size(); ++i)
                    a.a_mano[a.corpus[a.corpus.size() - facturas_a_mano().size() + i].numero] = &facturas_a_mano()[i];
                // Every handle is dropped before the file is copied, so that the copy is of a
                // closed and complete company. The copy is skipped when storing has failed.
                bd.reset();
                cierra_empresa();
                if (a.error.isEmpty() && !QFile::copy(ruta(QStringLiteral("01.MDB")), guardado))
                    a.error = QStringLiteral("the company could not be kept");
            }
        } else {
            // The corpus in memory already has its numbers from the first build, and this file is
            // the one they were given in, so the two agree.
            ASSERT_TRUE(QFile::copy(guardado, ruta(QStringLiteral("01.MDB"))));
        }
        ASSERT_TRUE(a.error.isEmpty()) << a.error.toStdString();
        msg.limpia();
        fija_estado();
        // The firm is a company.
        GuardarConfiguracion(QStringLiteral("face"), QStringLiteral("Persona"), QStringLiteral("Juridica"));
    }
    void TearDown() override {
        // The company is let go before the base fixture's TearDown, as in EmpresaCuadre.
        cierra_empresa();
        PruebaTarnex::TearDown();
    }

    const std::vector<DocumentoCorpus>& corpus() const { return almacen().corpus; }
    BaseDatos& bd() { return base_datos_empresa(); }
    // The stored breakdown of a rectifying invoice is positive, while its paper, its receipts and
    // its rows in the books are negative. Expected figures are multiplied by this sign.
    static int signo(const DocumentoCorpus& d) { return d.rectificativa() ? -1 : 1; }
    // The rates keep their sign and the amounts change theirs. Sorting again is needed because
    // that can turn the order round: two entries at 21 % with bases 1000 and 40000 become -1000
    // and -40000, and the second now goes first.
    static std::vector<TramoCuadre> con_signo(std::vector<TramoCuadre> t, int s) {
        for (TramoCuadre& x : t) {
            x.base *= s;
            x.cuota *= s;
            x.cuota_re *= s;
        }
        std::sort(t.begin(), t.end());
        return t;
    }
    // The rates the corpus draws from come with and without surcharge, several to a document.
    void comprueba_variedad() {
        // Counts how many documents show each feature and asks for a minimum. The minimums are set
        // well under what the odds of genera_corpus lead to: a withholding is drawn for a quarter
        // of some 1100 documents, about 275, and 150 are asked for. Without this a change in the
        // generator could leave the comparisons passing over documents that test little.
        int rectificativas = 0, negativas = 0, cuatro = 0, recargo = 0, retencion = 0, portes = 0, fuera = 0;
        for (const DocumentoCorpus& d : corpus()) {
            // The lines below are read with front(), which needs at least one.
            if (d.lineas.empty()) continue;  // an invoice of notes alone
            rectificativas += d.rectificativa();
            negativas += d.lineas.front().cantidad < 0;
            // A set, so that several lines at one rate count once. Lines outside VAT are left out:
            // their mark is not a rate and would pass for a fifth one.
            std::set<double> tipos;
            for (const LineaCorpus& l : d.lineas)
                if (l.iva != MarcaTipoVacio) tipos.insert(l.iva);
            fuera += std::any_of(d.lineas.begin(), d.lineas.end(),
                                 [](const LineaCorpus& l) { return l.iva == MarcaTipoVacio; });
            cuatro += tipos.size() == 4;
            recargo += d.lineas.front().re != 0 || d.lineas.front().iva == 0;
            retencion += d.retencion != 0;
            portes += d.portes != 0 || d.gastos != 0;
        }
        EXPECT_GT(rectificativas, 50);
        EXPECT_GT(negativas, 20);
        EXPECT_GT(cuatro, 50);
        EXPECT_GT(recargo, 200);
        EXPECT_GT(retencion, 150);
        EXPECT_GT(portes, 150);
        EXPECT_GT(fuera, 50);
    }
};

// --- the printed footer ------------------------------------------------------------------------

// The footer items of the default invoice format, with the value the field layer gives each: the
// paper as it prints, for both invoices and rectifying invoices (these with the sign of their
// receipts, every figure negative, and still adding up).
TEST_F(CuadreCorpus, PrintedFooterAgreesAndAddsUp) {
    // Run here once, since the corpus is the same for every test.
    comprueba_variedad();
    formatos::FormatoDocumento formato;
    for (const formatos::FormatoDocumento& f : formatos::formatos_predeterminados())
        if (f.fichero() == documentos::FacturasVenta) formato = f;
    // The names of the fields in the footer of the default format. Below, a part the format does
    // not print is not added to the sum.
    QSet<QString> impresos;
    for (const formatos::ElementoFormato& e : formato.banda(formatos::Banda::Pie))
        impresos << e.texto(formatos::Col::Campo);
    // If the format were not found the set would be empty and the parts below would be skipped;
    // these two stop the test before that.
    ASSERT_TRUE(impresos.contains(QStringLiteral("Total")));
    ASSERT_TRUE(impresos.contains(QStringLiteral("Total No Sujeto")));

    // One cache serves all the documents.
    impresion::CacheImpresion cache(bd());
    Faltas faltas;
    for (const DocumentoCorpus& d : corpus()) {
        formatos::FormatoDocumento f = formato;
        // The same layout is used for both types: each document gets a copy of the format with its
        // own type written in, so that the fields are looked up among the right documents.
        f.fila[QStringLiteral("Fichero")] = d.tipo;
        impresion::ContextoDocumento ctx(cache, f, d.numero, false);
        auto campo = [&](const QString& n) { return impresion::texto_campo_pie(ctx, n).texto; };
        // Three outcomes are kept apart: a blank field counts as 0, a readable amount gives its
        // cents, and anything else gives nothing, which the checks below report as a fault.
        auto importe = [&](const QString& n) -> std::optional<qint64> {
            const QString t = campo(n);
            if (t.isEmpty()) return 0;
            return centimos_de(t, QLatin1Char(','));
        };
        const Cuadre c = esperado(d);
        const int s = signo(d);
        // The rows of rates the paper prints: the format's five, and one more for each further
        // entry of the breakdown.
        int filas = 0;
        for (const formatos::ElementoFormato& e : impresion::elementos_pie(ctx)) {
            // Takes the highest row number from the field names: "IVA 6" gives 6. A name with no
            // number after the space gives 0 and changes nothing.
            const QString n = e.texto(formatos::Col::Campo);
            if (n.startsWith(QStringLiteral("IVA "))) filas = std::max(filas, n.mid(4).toInt());
        }
        std::vector<TramoCuadre> tramos;
        bool legible = true;
        for (int i = 1; i <= filas; ++i) {
            const QString tasa = campo(QStringLiteral("IVA %1").arg(i));
            // A row without a rate is blank on the paper and is passed over; rows after it are
            // still read.
            if (tasa.isEmpty()) continue;
            const auto tipo = centesimas_de(tasa, QLatin1Char(','));
            const QString re = campo(QStringLiteral("RE %1").arg(i));
            const auto tipo_re = re.isEmpty() ? std::optional<qint64>(0) : centesimas_de(re, QLatin1Char(','));
            const auto base = importe(QStringLiteral("Base Imponible %1").arg(i));
            const auto cuota = importe(QStringLiteral("Importe IVA %1").arg(i));
            const auto cuota_re = importe(QStringLiteral("Importe RE %1").arg(i));
            // One unreadable amount leaves the document's rates incomplete, so the reading stops
            // and the fault is noted once instead of a misleading difference.
            if (!tipo || !tipo_re || !base || !cuota || !cuota_re) {
                legible = false;
                break;
            }
            tramos.push_back({*tipo, *base, *cuota, *tipo_re, *cuota_re});
        }
        tramos = normaliza(tramos);
        if (!legible) {
            faltas.anota(d.numero, QStringLiteral("a rate's amounts are not at the cent"));
            continue;
        }
        // Both sides pass through normaliza, so neither the order of the rows nor the rate of a
        // surcharge that comes to 0,00 makes a difference. The sign goes on first, as it affects
        // the sorting.
        const std::vector<TramoCuadre> impresas = normaliza(con_signo(c.tramos, s));
        if (tramos != impresas)
            faltas.anota(d.numero, QStringLiteral("rates printed %1, breakdown %2").arg(texto(tramos), texto(impresas)));

        // The parts the format prints add up to its TOTAL, and each is the breakdown's.
        struct Parte {
            const char* nombre;
            qint64 esperado;
            // The sign with which the part enters the total: -1 for the withholding, which is
            // printed as an amount and taken off.
            int signo;
        };
        const Parte partes[] = {{"Total Base Imponible", c.base, 1}, {"Total No Sujeto", c.no_sujeto, 1},
                                {"Portes", c.portes, 1},             {"Gastos", c.gastos, 1},
                                {"Total IVA", c.iva, 1},             {"Total RE", c.re, 1},
                                {"Importe Retencion", c.retencion, -1}};
        qint64 suma = 0;
        for (const Parte& p : partes) {
            const QString nombre = QString::fromLatin1(p.nombre);
            // A part missing from the format is skipped here, but not forgotten: if its amount is
            // not 0, the sum of the others falls short of the TOTAL and is reported below.
            if (!impresos.contains(nombre)) continue;
            const auto v = importe(nombre);
            if (!v || *v != s * p.esperado)
                faltas.anota(d.numero, QStringLiteral("%1 printed «%2», breakdown %3").arg(nombre, campo(nombre)).arg(eur(s * p.esperado)));
            // Adds what is printed, not what is expected, so the sum tests the paper against
            // itself. An unreadable part counts as 0, having been noted just above.
            suma += p.signo * v.value_or(0);
        }
        const auto total = importe(QStringLiteral("Total"));
        // The sum of the parts is looked at just when the TOTAL itself is right, so one wrong
        // TOTAL is not reported twice.
        if (!total || *total != s * c.total)
            faltas.anota(d.numero, QStringLiteral("TOTAL printed «%1», breakdown %2").arg(campo("Total")).arg(eur(s * c.total)));
        else if (suma != *total)
            faltas.anota(d.numero, QStringLiteral("the printed parts come to %1, the TOTAL is %2").arg(eur(suma)).arg(eur(*total)));
        // The TOTAL in pesetas, at 166,386 a euro worked here in whole numbers, halves away from
        // zero: the paper's conversion is the exact one.
        if (d.moneda == 0 && total) {
            const int dec = estado().DecPesetas;
            // A cent is 1.66386 pesetas, so cents by 166386 gives hundred-thousandths of a peseta
            // with nothing lost. A total of 12,71 is 1271 x 166386 = 211476606, that is 2114.76606
            // pesetas. The 128-bit type leaves room for the product.
            const __int128 n = static_cast<__int128>(*total) * 166386;  // 10^-5 pesetas
            // How many of those units make one printed unit: 1000 for a hundredth of a peseta,
            // 100000 for a whole one. Adding half of it to the absolute value before dividing
            // rounds halves away from zero: 211476606 gives 2115 whole pesetas, or 211477
            // hundredths.
            const __int128 paso = dec >= 2 ? 1000 : 100000;
            const __int128 m = n < 0 ? -n : n;
            const qint64 unidades = static_cast<qint64>((m + paso / 2) / paso) * (n < 0 ? -1 : 1);
            // Brought to hundredths in both cases, as centimos_de reads the printed text in them:
            // 2115 whole pesetas are compared as 211500.
            const qint64 esperado_pts = dec >= 2 ? unidades : unidades * 100;
            const auto impreso = centimos_de(campo(QStringLiteral("Total Euros")), QLatin1Char(','));
            if (!impreso || *impreso != esperado_pts)
                faltas.anota(d.numero, QStringLiteral("«Total Euros» printed «%1» for %2 €")
                                           .arg(campo(QStringLiteral("Total Euros")), eur(*total)));
        }
    }
    EXPECT_TRUE(faltas.vacio()) << faltas.informe();
}

// --- the engine against the hand ---------------------------------------------------------------

TEST_F(CuadreCorpus, TheEngineGivesTheHandWorkedFigures) {
    // The map is keyed by number, so an equal size shows that each case was stored under a number
    // of its own.
    ASSERT_EQ(almacen().a_mano.size(), facturas_a_mano().size());
    for (const auto& [numero, f] : almacen().a_mano) {
        SCOPED_TRACE(f->que);
        const Cuadre c = cuadre_de(numero, documentos::FacturasVenta);
        const Cuadre& m = f->cifras;
        // Compared as text so that a failure shows all the rates of both sides at once. The sums
        // after it are compared one by one, as each may go wrong alone.
        EXPECT_EQ(texto(normaliza(c.tramos)).toStdString(), texto(normaliza(m.tramos)).toStdString());
        EXPECT_EQ(c.base, m.base);
        EXPECT_EQ(c.no_sujeto, m.no_sujeto);
        EXPECT_EQ(c.iva, m.iva);
        EXPECT_EQ(c.re, m.re);
        EXPECT_EQ(c.portes, m.portes);
        EXPECT_EQ(c.gastos, m.gastos);
        EXPECT_EQ(c.retencion, m.retencion);
        EXPECT_EQ(c.total, m.total);
    }
}

// --- the receipts ------------------------------------------------------------------------------

TEST_F(CuadreCorpus, ReceiptsAddUpToTheTotal) {
    // Reads the receipts straight from the file with SQL, without the program's own data layer.
    SqliteDirecta sql(ruta(QStringLiteral("01.MDB")));
    // The key holds the type as well as the number, since an invoice and a rectifying invoice may
    // share a number. A null in [Rectificativa] is read as 0, an ordinary invoice.
    std::map<std::pair<bool, qint64>, std::vector<double>> recibos;
    for (const QVariantList& f : sql.filas(QStringLiteral("SELECT [Factura], COALESCE([Rectificativa], 0), [Importe] "
                                                        "FROM [Recibos de Clientes]")))
        recibos[{f[1].toLongLong() != 0, f[0].toLongLong()}].push_back(f[2].toDouble());
    Faltas faltas;
    for (const DocumentoCorpus& d : corpus()) {
        const Cuadre c = esperado(d);
        // A document without receipts gets an empty list here and is reported below for the
        // missing dues.
        const auto& r = recibos[{d.rectificativa(), d.numero}];
        qint64 suma = 0;
        for (double v : r) {
            const auto x = centimos_de_numero(v);
            // A receipt with a fraction of a cent is reported on its own and then left out of the
            // sum.
            if (!x) faltas.anota(d.numero, QStringLiteral("a receipt of %1 is not at the cent").arg(v));
            suma += x.value_or(0);
        }
        // The payment methods 1, 2 and 3 have as many dues as their code says, so the code is the
        // count to expect.
        if (static_cast<int>(r.size()) != d.forma_pago)
            faltas.anota(d.numero, QStringLiteral("%1 receipts for %2 dues").arg(r.size()).arg(d.forma_pago));
        // The sum has to be exact: whatever the division among the dues leaves over must be in one
        // of them. A total of 100,01 in two halves has to come out as, say, 50,01 and 50,00.
        if (suma != signo(d) * c.total)
            faltas.anota(d.numero, QStringLiteral("receipts %1, total %2").arg(eur(suma)).arg(eur(signo(d) * c.total)));
    }
    EXPECT_TRUE(faltas.vacio()) << faltas.informe();
}

// --- the VAT book ------------------------------------------------------------------------------

// One row per invoice and rate at the cent, each surcharge beside its own rate, and one not
// subject for what the total holds besides (lines outside VAT, carriage, expenses); rectifying
// invoices count against the period.
TEST_F(CuadreCorpus, VatBookAgreesRateByRate) {
    // The book is asked for once and its rows are gathered by type and number, since a document
    // has one row for each rate. The corpus is dated within 2026, so the whole year covers it.
    std::map<std::pair<QString, qint32>, std::vector<informes::FilaFacturaIva>> filas;
    for (informes::FilaFacturaIva& f :
         informes::libro_facturas_iva(bd(), QDate(2026, 1, 1), QDate(2026, 12, 31), {}))
        filas[{f.tipo, f.numero}].push_back(std::move(f));
    Faltas faltas;
    for (const DocumentoCorpus& d : corpus()) {
        const Cuadre c = esperado(d);
        // From here the name hides the function esperado(), so the breakdown has to be taken
        // before this declaration.
        std::vector<TramoCuadre> esperado;
        for (const TramoCuadre& t : con_signo(c.tramos, signo(d)))
            if (t.base != 0) esperado.push_back({t.tipo_iva, t.base, t.cuota, 0, t.cuota_re});
        // Outside VAT, carriage and expenses share one row. For the hand-worked invoice with
        // carriage of 5,00 and expenses of 10,00 that is {NoSujeta, 1500, 0, 0, 0}. When they come
        // to nothing no row is expected.
        if (const qint64 fuera = c.no_sujeto + c.portes + c.gastos; fuera != 0)
            esperado.push_back({NoSujeta, signo(d) * fuera, 0, 0, 0});
        std::sort(esperado.begin(), esperado.end());
        std::vector<TramoCuadre> libro;
        // The texts of a row are read by place: 4 is the rate or the words for not subject, 5 the
        // base, 6 the VAT, 7 the surcharge and 8 the invoice total.
        for (const informes::FilaFacturaIva& f : filas[{d.tipo, d.numero}]) {
            const auto tipo = f.textos.value(4) == informes::texto_no_sujeta()
                                  ? std::optional<qint64>(NoSujeta)
                                  : centesimas_de(f.textos.value(4), QLatin1Char(','));
            const auto base = centimos_de(f.textos.value(5), QLatin1Char(','));
            const auto cuota = centimos_de(f.textos.value(6), QLatin1Char(','));
            const auto re = centimos_de(f.textos.value(7), QLatin1Char(','));
            const auto total = centimos_de(f.textos.value(8), QLatin1Char(','));
            if (!tipo || !base || !cuota || !re || !total) {
                faltas.anota(d.numero, QStringLiteral("a row not at the cent: ") + f.textos.mid(4, 5).join(QLatin1Char(' ')));
                continue;
            }
            // Each row of a document repeats the total of the whole document, so it is checked row
            // by row and never added up.
            if (*total != signo(d) * c.total)
                faltas.anota(d.numero, QStringLiteral("row total %1, invoice total %2").arg(f.textos.value(8)).arg(eur(signo(d) * c.total)));
            // The row gives the amount of the surcharge without its rate, so the surcharge rate is
            // left at 0 here and in the expected entries alike.
            libro.push_back({*tipo, *base, *cuota, 0, *re});
        }
        std::sort(libro.begin(), libro.end());
        if (libro != esperado)
            faltas.anota(d.numero, QStringLiteral("book %1, breakdown %2").arg(texto(libro), texto(esperado)));
    }
    EXPECT_TRUE(faltas.vacio()) << faltas.informe();
}

// --- form 347 ----------------------------------------------------------------------------------

// Each client's year is what its invoices and rectifying invoices come to before withholding,
// those of its delivery notes' invoices included, quarter by quarter.
TEST_F(CuadreCorpus, Form347AddsEachClientsInvoices) {
    // Sums by client code, kept as text because the listing gives the code as text.
    std::map<QString, qint64> por_cliente;
    std::map<QString, std::array<qint64, 4>> trimestres;
    for (const DocumentoCorpus& d : corpus()) {
        const Cuadre c = esperado(d);
        const QString cliente = QString::number(d.cliente);
        // The withholding is added back, since the total already has it taken off: 1337,34 with
        // 187,50 withheld counts as 1524,84. Rectifying invoices are subtracted.
        por_cliente[cliente] += signo(d) * (c.total + c.retencion);
        // Months 1 to 3 give place 0, 4 to 6 place 1, 7 to 9 place 2 and 10 to 12 place 3.
        trimestres[cliente][static_cast<std::size_t>((d.fecha.month() - 1) / 3)] += signo(d) * (c.total + c.retencion);
    }
    std::map<QString, qint64> listado;
    for (const informes::Fila347& f : informes::listado_347(bd(), QStringLiteral("Cliente"), QStringLiteral("Venta"),
                                                            2026, QString())) {
        // The listing holds doubles, so each is rounded to the nearest cent before it is compared.
        listado[f.codigo] = std::llround(f.total * 100);
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(std::llround(f.trimestres[t] * 100), trimestres[f.codigo][static_cast<std::size_t>(t)])
                << f.codigo.toStdString() << " T" << t + 1;
    }
    // Comparing the whole maps also catches a client missing from the listing or one that should
    // not be there, which the loop over the listing's rows alone would not.
    EXPECT_EQ(listado, por_cliente);
    // The client invoiced by notes alone is there with them.
    EXPECT_GT(listado[QStringLiteral("7")], 0);
}

// --- Facturae ----------------------------------------------------------------------------------

TEST_F(CuadreCorpus, FacturaeValidatesAgreesAndAddsUp) {
    // Goes in three passes: write a file for each ordinary invoice, check them all against the
    // schema in a few runs, then parse each one and compare it. `de_fichero` leads from a file's
    // path back to its document.
    Faltas faltas;
    QStringList ficheros;
    std::map<QString, const DocumentoCorpus*> de_fichero;
    for (const DocumentoCorpus& d : corpus()) {
        if (d.rectificativa()) continue;
        const ResultadoFacturae r = GenerarFacturae(d.numero);
        // An invoice that gives no file is noted with the reason and left out of the later passes.
        if (!r.generada) {
            faltas.anota(d.numero, QStringLiteral("not written: ") + r.motivo);
            continue;
        }
        ficheros << r.fichero;
        de_fichero[r.fichero] = &d;
    }
    // The files are validated together because starting xmllint for each of them would be slow.
    for (const auto& [f, que] : rechazados_por_esquema(QStringLiteral(TARNEX_DATOS_FISCAL) + "/facturae/offline-3.2.2.xsd", ficheros))
        faltas.anota(de_fichero[f]->numero, QStringLiteral("schema: ") + que.left(300));
    for (const QString& fichero : ficheros) {
        const DocumentoCorpus& d = *de_fichero[fichero];
        QFile f(fichero);
        f.open(QIODevice::ReadOnly);
        QString error;
        const auto raiz = lee_xml(f.readAll(), &error);
        if (!raiz) {
            faltas.anota(d.numero, error);
            continue;
        }
        // Without this element there is nothing to read the figures from, so the document is noted
        // and passed over.
        const Nodo* factura = raiz->en(QStringLiteral("Invoices/Invoice"));
        if (!factura) {
            faltas.anota(d.numero, QStringLiteral("no Invoice"));
            continue;
        }
        auto cent = [](const QString& t) { return centimos_de(t, QLatin1Char('.')); };
        const Cuadre c = esperado(d);
        std::vector<TramoCuadre> tramos;
        for (const Nodo* t : factura->todos(QStringLiteral("TaxesOutputs/Tax"))) {
            const auto tipo = centesimas_de(t->valor(QStringLiteral("TaxRate")), QLatin1Char('.'));
            const auto base = cent(t->valor(QStringLiteral("TaxableBase/TotalAmount")));
            const auto cuota = cent(t->valor(QStringLiteral("TaxAmount/TotalAmount")));
            const QString re = t->valor(QStringLiteral("EquivalenceSurcharge"));
            // A missing surcharge element means none. A text that is there but cannot be read is a
            // different matter and is noted as a fault.
            const auto tipo_re = re.isEmpty() ? std::optional<qint64>(0) : centesimas_de(re, QLatin1Char('.'));
            const QString cuota_re_texto = t->valor(QStringLiteral("EquivalenceSurchargeAmount/TotalAmount"));
            const auto cuota_re = cuota_re_texto.isEmpty() ? std::optional<qint64>(0) : cent(cuota_re_texto);
            if (!tipo || !base || !cuota || !tipo_re || !cuota_re) {
                faltas.anota(d.numero, QStringLiteral("a tax not at the cent"));
                continue;
            }
            tramos.push_back({*tipo, *base, *cuota, *tipo_re, *cuota_re});
        }
        // What is outside VAT goes at 0 %, beside any exempt rate.
        std::vector<TramoCuadre> impuestos = c.tramos;
        // Kept as an entry apart even when the invoice also has a line at 0 %, so two entries at
        // that rate are then expected in the file.
        if (c.no_sujeto != 0) impuestos.push_back({0, c.no_sujeto, 0, 0, 0});
        if (normaliza(tramos) != normaliza(impuestos))
            faltas.anota(d.numero, QStringLiteral("taxes %1, breakdown %2").arg(texto(tramos), texto(impuestos)));
        // Inside the file: each line, the lines against the gross, the totals. Line amounts and
        // the gross may carry up to eight decimals: they are added exactly.
        auto exacto = [](const QString& t) { return unidades_de(t, QLatin1Char('.'), 8); };
        // From here on the units are hundred-millionths: a GrossAmount of 12.5 is 1250000000.
        // Whole numbers are added, so the comparisons with the totals can ask for equality.
        qint64 lineas = 0;
        for (const Nodo* l : factura->todos(QStringLiteral("Items/InvoiceLine"))) {
            const auto coste = exacto(l->valor(QStringLiteral("TotalCost")));
            const auto bruto = exacto(l->valor(QStringLiteral("GrossAmount")));
            qint64 dto = 0;
            // A line may have several discounts or none; with none, the cost and the gross have to
            // be the same.
            for (const Nodo* x : l->todos(QStringLiteral("DiscountsAndRebates/Discount")))
                dto += exacto(x->valor(QStringLiteral("DiscountAmount"))).value_or(0);
            if (!coste || !bruto || *coste - dto != *bruto)
                faltas.anota(d.numero, QStringLiteral("a line's TotalCost − DiscountAmount is not its GrossAmount"));
            lineas += bruto.value_or(0);
        }
        // If the element is missing, the lambdas below give 0 for every total, and the comparisons
        // report it as a difference instead of failing on a null pointer.
        const Nodo* tot = factura->en(QStringLiteral("InvoiceTotals"));
        auto total = [&](const char* n) { return cent(tot ? tot->valor(QString::fromLatin1(n)) : QString()).value_or(0); };
        auto total_exacto = [&](const char* n) { return exacto(tot ? tot->valor(QString::fromLatin1(n)) : QString()).value_or(0); };
        if (lineas != total_exacto("TotalGrossAmount"))
            faltas.anota(d.numero, QStringLiteral("the lines do not come to TotalGrossAmount"));
        // The gross figures are compared at eight places, as rounding each to the cent first could
        // hide or create a difference.
        if (total_exacto("TotalGrossAmount") - total_exacto("TotalGeneralDiscounts") + total_exacto("TotalGeneralSurcharges") !=
            total_exacto("TotalGrossAmountBeforeTaxes"))
            faltas.anota(d.numero, QStringLiteral("before taxes is not gross − discounts + surcharges"));
        // Carriage and expenses carry no VAT but belong to the amount before taxes, next to the
        // base and to what is outside VAT.
        if (total("TotalGrossAmountBeforeTaxes") != c.base + c.no_sujeto + c.portes + c.gastos)
            faltas.anota(d.numero, QStringLiteral("before taxes %1, breakdown %2").arg(eur(total("TotalGrossAmountBeforeTaxes"))).arg(eur(c.base + c.no_sujeto + c.portes + c.gastos)));
        if (total("TotalTaxOutputs") != c.iva + c.re)
            faltas.anota(d.numero, QStringLiteral("TotalTaxOutputs %1, breakdown %2").arg(eur(total("TotalTaxOutputs"))).arg(eur((c.iva + c.re))));
        if (total("TotalTaxesWithheld") != c.retencion)
            faltas.anota(d.numero, QStringLiteral("TotalTaxesWithheld %1, breakdown %2").arg(eur(total("TotalTaxesWithheld"))).arg(eur(c.retencion)));
        if (total("InvoiceTotal") != c.total)
            faltas.anota(d.numero, QStringLiteral("InvoiceTotal %1, breakdown %2").arg(eur(total("InvoiceTotal"))).arg(eur(c.total)));
        // Checks the file against itself, without the breakdown: someone who has just the file
        // must be able to reach its total from its parts.
        if (total("InvoiceTotal") != total("TotalGrossAmountBeforeTaxes") + total("TotalTaxOutputs") - total("TotalTaxesWithheld"))
            faltas.anota(d.numero, QStringLiteral("InvoiceTotal is not before taxes + taxes − withheld"));
    }
    EXPECT_TRUE(faltas.vacio()) << faltas.informe();
}

// --- the other currency --------------------------------------------------------------------------

// Invoices kept in the other currency (pesetas at 166,386 to the euro) state one amount in one
// currency in every writer: the paper and the receipts in pesetas, marked as pesetas; the VAT
// book, form 347, the Facturae file and the bank files (SEPA, CSB 19, norm 19-14, with the record
// of what each carried) in euros, each the breakdown's one conversion, which adds up as the paper
// does and is the pesetas figure in euros to within a cent a part.
TEST_F(CuadreCorpus, TheOtherCurrencyStatesOneAmountInEveryWriter) {
    bd().Execute(QStringLiteral("INSERT INTO [SeriesFacturacion] ([SerieE], [Descripcion], [Documento], [Predeterminada]) "
                                "VALUES ('P25', 'Pesetas', 'Facturas de Venta', 0)"));
    // Takes the arguments in the order that suits these lines, with surcharge and discount last
    // and optional; LineaCorpus has the discount third.
    const auto linea = [](double cantidad, double precio, double iva, double re = 0, double descuento = 0) {
        return LineaCorpus{cantidad, precio, descuento, iva, re};
    };
    std::vector<DocumentoCorpus> docs(3);
    docs[0].lineas = {linea(3, 16639, 21), linea(2, 4990, 10, 1.4, 5), linea(1, 2500, MarcaTipoVacio)};
    docs[0].descuento_pp = 2;
    docs[0].portes = 1500;
    docs[1].lineas = {linea(1, 83193, 21), linea(7, 1234, 4, 0.5)};
    docs[1].retencion = 15;
    docs[1].gastos = 333;
    docs[2].lineas = {linea(12, 999, 21, 0, 12.5), linea(1, 100, MarcaTipoVacio)};
    // Dated in 2025, on days that follow one another, so the year's book and form 347 hold these
    // three and nothing of the 2026 corpus. The payment method 2 gives each of them two receipts,
    // six in all.
    for (std::size_t i = 0; i < docs.size(); ++i) {
        docs[i].tipo = documentos::FacturasVenta;
        docs[i].fecha = QDate(2025, 3, 10 + static_cast<int>(i));
        docs[i].cliente = 1;
        docs[i].forma_pago = 2;
        docs[i].moneda = 1;
    }
    // The client's account goes into the receipts the invoices plan, for the bank files.
    bd().Execute(QStringLiteral("UPDATE [Clientes] SET [IBAN] = 'ES70', [Entidad] = '0049', [Sucursal] = '1500', "
                                "[DC] = '01', [Cuenta] = '0512345678' WHERE [Codigo] = 1"));
    // Stored in series 25 and issued in P25, the series inserted above. An empty answer means that
    // all went in.
    ASSERT_EQ(guarda_corpus(bd(), docs, 25, QStringLiteral("P25")), QString());

    formatos::FormatoDocumento formato;
    for (const formatos::FormatoDocumento& f : formatos::formatos_predeterminados())
        if (f.fichero() == documentos::FacturasVenta) formato = f;
    impresion::CacheImpresion cache(bd());
    SqliteDirecta sql(ruta(QStringLiteral("01.MDB")));
    // Each row of the book repeats the invoice's total, so writing it again for the next row of
    // the same invoice does no harm.
    std::map<qint32, qint64> libro;   // the book's total column, euros
    std::map<qint32, std::vector<TramoCuadre>> libro_tramos;
    for (const informes::FilaFacturaIva& f : informes::libro_facturas_iva(bd(), QDate(2025, 1, 1), QDate(2025, 12, 31), {})) {
        libro[f.numero] = centimos_de(f.textos.value(8), QLatin1Char(',')).value_or(-1);
        // The row of what is not subject has no rate and is left to the comparison of the totals.
        // An unreadable amount becomes -1, which matches no expected figure here.
        if (f.textos.value(4) != informes::texto_no_sujeta())
            libro_tramos[f.numero].push_back({centesimas_de(f.textos.value(4), QLatin1Char(',')).value_or(-1),
                                              centimos_de(f.textos.value(5), QLatin1Char(',')).value_or(-1),
                                              centimos_de(f.textos.value(6), QLatin1Char(',')).value_or(-1), 0,
                                              centimos_de(f.textos.value(7), QLatin1Char(',')).value_or(-1)});
    }
    QStringList ficheros;
    qint64 declarado = 0;
    std::map<qint32, qint64> en_euros_total;  // each invoice's euro total, as the book states it
    for (const DocumentoCorpus& d : docs) {
        SCOPED_TRACE(d.numero);
        // `p` is in pesetas as stored and `e` in euros, both in hundredths. Each check below has
        // to use the one its writer is to state.
        const Cuadre p = cuadre_de(d.numero, d.tipo), e = cuadre_en_euros(d.numero, d.tipo);
        const auto cabecera = sql.filas(QStringLiteral("SELECT [Moneda] FROM [Cabecera Facturas de Venta] WHERE [Numero] = %1")
                                            .arg(d.numero));
        ASSERT_EQ(cabecera.size(), 1u);
        // Code 1 in [Moneda] is the other currency, as the corpus asked for.
        EXPECT_EQ(cabecera[0][0].toInt(), 1);

        // The paper: pesetas, marked as such, its parts adding up to its TOTAL.
        impresion::ContextoDocumento ctx(cache, formato, d.numero, false);
        auto campo = [&](const char* n) { return impresion::texto_campo_pie(ctx, QString::fromUtf8(n)).texto; };
        // The left side may hold nothing when the text cannot be read; it is then unequal to any
        // number and the check fails.
        EXPECT_EQ(centimos_de(campo("Total"), QLatin1Char(',')), p.total);
        EXPECT_EQ(campo("Simbolo Moneda"), "pts.");
        // A blank field counts as 0. One that has text but cannot be read counts as -1000000, so
        // that the sum goes wrong visibly instead of coming out right without it.
        qint64 partes = 0;
        for (const char* n : {"Total Base Imponible", "Total No Sujeto", "Portes", "Gastos", "Total IVA", "Total RE"})
            partes += centimos_de(campo(n), QLatin1Char(',')).value_or(campo(n).isEmpty() ? 0 : -1000000);
        partes -= centimos_de(campo("Importe Retencion"), QLatin1Char(',')).value_or(0);
        EXPECT_EQ(partes, p.total) << texto(p).toStdString();
        // On a peseta invoice the field «Total Euros» gives the euro figure; on a euro one the
        // footer test expects pesetas in it.
        EXPECT_EQ(centimos_de(campo("Total Euros"), QLatin1Char(',')), e.total);
        // Its receipts as it prints them come to the TOTAL it prints, cents and all.
        qint64 impresos = 0;
        // The footer has places for up to six receipts. Those the invoice does not use are blank
        // and count as 0.
        for (int k = 1; k <= 6; ++k) {
            const QString r = impresion::texto_campo_pie(ctx, QStringLiteral("Importe %1º Recibo").arg(k)).texto;
            impresos += r.isEmpty() ? 0 : centimos_de(r, QLatin1Char(',')).value_or(-1000000);
        }
        EXPECT_EQ(impresos, p.total);

        // The receipts: the paper's TOTAL, in pesetas and marked so.
        qint64 recibos = 0;
        for (const QVariantList& f : sql.filas(QStringLiteral("SELECT [Importe], [Moneda] FROM [Recibos de Clientes] "
                                                              "WHERE [Factura] = %1").arg(d.numero))) {
            recibos += centimos_de_numero(f[0].toDouble()).value_or(-1);
            EXPECT_EQ(f[1].toInt(), 1);
        }
        EXPECT_EQ(recibos, p.total);

        // One amount: each euro part is its pesetas part converted, the euro total their sum.
        const double relacion = 166.386;
        // Works on hundredths of both currencies: 1000 pesetas are 100000, and 100000 / 166.386 =
        // 601.01 is rounded to 601, or 6,01 euros.
        const auto en_euros = [relacion](qint64 pesetas) { return std::llround(pesetas / relacion); };
        // Each part is rounded by itself, so the sum may differ from the total converted at once.
        // The allowance is a cent for the total, three for each rate (base, VAT and surcharge) and
        // four for what is outside VAT, carriage, expenses and withholding: with two rates, 1 + 6
        // + 4 = 11 cents.
        EXPECT_LE(std::llabs(e.total - en_euros(p.total)), 1 + static_cast<qint64>(p.tramos.size()) * 3 + 4);
        EXPECT_EQ(e.base + e.no_sujeto + e.portes + e.gastos + e.iva + e.re - e.retencion, e.total);
        // The entries are paired by place. That works because both lists are sorted by rate and no
        // invoice here has one VAT rate twice.
        for (std::size_t i = 0; i < e.tramos.size(); ++i) {
            EXPECT_EQ(e.tramos[i].base, en_euros(p.tramos[i].base));
            EXPECT_EQ(e.tramos[i].cuota, en_euros(p.tramos[i].cuota));
        }

        // The VAT book and form 347 in euros.
        EXPECT_EQ(libro[d.numero], e.total);
        std::vector<TramoCuadre> rates;
        // The surcharge rate is left at 0, because the book's rows do not state it.
        for (const TramoCuadre& t : e.tramos) rates.push_back({t.tipo_iva, t.base, t.cuota, 0, t.cuota_re});
        std::sort(rates.begin(), rates.end());
        std::sort(libro_tramos[d.numero].begin(), libro_tramos[d.numero].end());
        EXPECT_EQ(libro_tramos[d.numero], rates);
        // Form 347 counts an invoice before its withholding, so it is added back here for the
        // check after the loop.
        declarado += e.total + e.retencion;
        // These totals are what every bank file, record and accounting link further down is held
        // against.
        en_euros_total[d.numero] = e.total;

        // The Facturae file in euros.
        const ResultadoFacturae r = GenerarFacturae(d.numero);
        ASSERT_TRUE(r.generada) << r.motivo.toStdString();
        ficheros << r.fichero;
        QFile x(r.fichero);
        ASSERT_TRUE(x.open(QIODevice::ReadOnly));
        const auto raiz = lee_xml(x.readAll());
        ASSERT_TRUE(raiz);
        // The currency is stated in the batch header and again in the invoice, and both have to
        // say euros.
        EXPECT_EQ(raiz->valor(QStringLiteral("FileHeader/Batch/InvoiceCurrencyCode")), "EUR");
        const Nodo* factura = raiz->en(QStringLiteral("Invoices/Invoice"));
        ASSERT_TRUE(factura);
        EXPECT_EQ(factura->valor(QStringLiteral("InvoiceIssueData/InvoiceCurrencyCode")), "EUR");
        EXPECT_EQ(centimos_de(factura->valor(QStringLiteral("InvoiceTotals/InvoiceTotal")), QLatin1Char('.')), e.total);
        EXPECT_EQ(centimos_de(factura->valor(QStringLiteral("InvoiceTotals/TotalTaxOutputs")), QLatin1Char('.')),
                  e.iva + e.re);
        EXPECT_EQ(centimos_de(raiz->valor(QStringLiteral("FileHeader/Batch/TotalInvoicesAmount/TotalAmount")),
                              QLatin1Char('.')),
                  e.total);
    }
    for (const auto& [f, que] : rechazados_por_esquema(QStringLiteral(TARNEX_DATOS_FISCAL) + "/facturae/offline-3.2.2.xsd", ficheros))
        ADD_FAILURE() << f.toStdString() << ": " << que.left(300).toStdString();

    const std::vector<informes::Fila347> filas = informes::listado_347(bd(), QStringLiteral("Cliente"),
                                                                       QStringLiteral("Venta"), 2025, QString());
    // The three invoices share one client, so the year has a single row.
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(std::llround(filas[0].total * 100), declarado);

    // The bank files ask for euros: each invoice's receipts come to its euro total there, in the
    // record of what each file carried and in the lists the files are made from.
    std::map<qint32, qint32> factura_de;  // receipt -> invoice
    // The first and last due date of the six receipts, which bound the searches made for the SEPA
    // file and for norm 19-14.
    QDate primero, ultimo;
    for (const auto& [factura, total] : en_euros_total) {
        auto rs = bd().OpenRecordset(QStringLiteral("SELECT [Numero], [Vencimiento] FROM [Recibos de Clientes] "
                                                    "WHERE [Factura] = ?"),
                                     TipoRecordset::Dinamico, {factura});
        for (; !rs->Eof(); rs->MoveNext()) {
            // Keyed by receipt, so that a line of a bank file naming a receipt can be credited to
            // its invoice. The map is in order of number, which gives the CSB 19 range its ends.
            factura_de[rs->valor(0).toInt()] = factura;
            const QDate v = rs->valor(1).toDate();
            if (!primero.isValid() || v < primero) primero = v;
            if (!ultimo.isValid() || v > ultimo) ultimo = v;
        }
    }
    ASSERT_EQ(factura_de.size(), 6u);
    // For each source, named by a text, what it states of each invoice. At the end every inner map
    // must equal the invoices' euro totals.
    std::map<QString, std::map<qint32, qint64>> llevado;  // what -> invoice -> cents
    // An invoice not among the three fails at once instead of opening an entry of its own. An
    // unreadable amount is added as -1000000, which no other receipt can make up for.
    const auto suma_a = [&](const QString& que, qint32 factura, std::optional<qint64> centimos) {
        if (!en_euros_total.count(factura)) ADD_FAILURE() << que.toStdString() << ": invoice " << factura;
        else llevado[que][factura] += centimos.value_or(-1000000);
    };
    // For sources that name the receipt. An unknown receipt is passed on as a negative number,
    // which is no invoice's, so suma_a reports it and the message still shows which it was.
    const auto anota = [&](const QString& que, qint32 recibo, std::optional<qint64> centimos) {
        const auto f = factura_de.find(recibo);
        suma_a(que, f == factura_de.end() ? -recibo : f->second, centimos);
    };
    const QString id = CalcularIdentificadorAcreedor(QStringLiteral("B00000034"), QStringLiteral("000"),
                                                     QStringLiteral("ES"), false);
    const QDate cargo(2025, 6, 2);
    const QDateTime momento(QDate(2025, 6, 1), QTime(10, 0));

    // SEPA, from the remittance search's lines.
    DatosFicheroSepa sepa{cargo, QStringLiteral("Pesetas"), QStringLiteral("ES9121000418450200051332"), id,
                          QStringLiteral("EMPRESA DE PRUEBAS SL"), {}, 0};
    // The search returns whatever falls due in the range, so the lines are filtered by receipt
    // number. Each amount is counted twice on its way: here as the search shows it, and below as
    // the file carries it.
    for (const ReciboEncontrado& r : busca_recibos(QStringLiteral("Todos"), primero, ultimo).recibos)
        if (factura_de.count(r.NumeroRecibo.toInt())) {
            sepa.lineas << LineaRemesa{r.NumeroRecibo, r.NombreCliente, r.CC, r.Importe, r.Estado, false};
            anota(QStringLiteral("SEPA search"), r.NumeroRecibo.toInt(), centimos_de(r.Importe, QLatin1Char(',')));
        }
    const QString xml = ruta(QStringLiteral("Pesetas.xml"));
    escribe_fichero_sepa(sepa, xml);
    for (const auto& [f, que] : rechazados_por_esquema(QStringLiteral(TARNEX_ESQUEMAS_SEPA "/pain.008.001.02.xsd"), {xml}))
        ADD_FAILURE() << f.toStdString() << ": " << que.left(300).toStdString();
    QFile x(xml);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    const auto remesa = lee_xml(x.readAll());
    ASSERT_TRUE(remesa);
    qint64 suma = 0;
    for (const Nodo* t : remesa->todos(QStringLiteral("CstmrDrctDbtInitn/PmtInf/DrctDbtTxInf"))) {
        const auto c = centimos_de(t->valor(QStringLiteral("InstdAmt")), QLatin1Char('.'));
        // The mandate's identifier is read as the receipt's number, which is how a transaction is
        // led back to its invoice.
        anota(QStringLiteral("SEPA file"), t->valor(QStringLiteral("DrctDbtTx/MndtRltdInf/MndtId")).toInt(), c);
        suma += c.value_or(0);
    }
    // The control sum in the header must be what the transactions in the file add up to.
    EXPECT_EQ(centimos_de(remesa->valor(QStringLiteral("CstmrDrctDbtInitn/GrpHdr/CtrlSum")), QLatin1Char('.')), suma);

    // A debit record of the flat files names its invoice at its end.
    const auto lee_lineas = [](const QString& fichero) {
        // The records end in CR and LF. The check is an EXPECT because the lambda returns a value;
        // a file that does not open is reported and gives no lines.
        QFile f(fichero);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };
    const auto por_factura = [&](const QString& que, const QString& linea, qint64 centimos) {
        // The text looked for is 11 characters long, so the invoice number begins 11 places after
        // its start and runs to the end of the record.
        suma_a(que, linea.mid(linea.indexOf(QStringLiteral("FACTURA N. ")) + 11).trimmed().toInt(), centimos);
    };

    // CSB 19 over the range of the invoices' receipts.
    EntradaCsb19 csb;
    // The lowest and highest receipt number, taken from the ends of the ordered map.
    csb.desde = factura_de.begin()->first;
    csb.hasta = factura_de.rbegin()->first;
    csb.estado = QStringLiteral("Todos");
    csb.cargo = cargo;
    csb.carpeta = carpeta();
    csb.longitud = 162;
    // The same receipts in every format, each file after the last: sent again, as its user chose.
    const auto otra_vez = [&] {
        // Gathers, for each receipt already carried by a file, the identifier of its record, and
        // marks it as sent again. It has to be called afresh before each format, since the file
        // made just before has added records of its own.
        std::vector<qint32> numeros;
        for (const auto& [n, f] : factura_de) numeros.push_back(n);
        EleccionRemesados r;
        for (const ReciboRemesado& y : recibos_ya_remesados(numeros)) r.reenviados[y.recibo] = y.id;
        return r;
    };
    csb.remesados = otra_vez();
    const QStringList disco = lee_lineas(genera_disco_csb19(csb, {"2100", "0418", "45", "0200051332"}, momento));
    int debitos = 0;
    // Only the records that begin with 5680 are debits. Their amount is in cents without a decimal
    // mark, in the ten characters from place 88, counted from 0.
    for (const QString& l : disco)
        if (l.startsWith(QStringLiteral("5680"))) {
            ++debitos;
            por_factura(QStringLiteral("CSB 19 file"), l, l.mid(88, 10).toLongLong());
        }
    // One debit for each receipt; the sums by invoice alone would not show two receipts merged
    // into one.
    EXPECT_EQ(debitos, 6);

    // Norm 19-14 from the emission window's list.
    EntradaNorma1914 norma;
    norma.version = QStringLiteral("19143");
    norma.cargo = cargo;
    norma.carpeta = carpeta();
    norma.nombre = QStringLiteral("Pesetas1914.txt");
    // Asked for again, because the CSB 19 file has been recorded since the last time.
    norma.remesados = otra_vez();
    norma.acreedor = {QStringLiteral("EMPRESA DE PRUEBAS SL"), id, QStringLiteral("000"), QStringLiteral("ES91"),
                      QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"), QStringLiteral("0200051332"),
                      false};
    for (const ReciboEmision& r : seleccion_emision(QStringLiteral("Todos"), primero, ultimo))
        if (factura_de.count(r.numero)) {
            // The list's own entries go into the file unchanged, so a difference between the
            // "19-14 list" and "19-14 file" sums lies in the writing of the file.
            norma.recibos.push_back(r);
            anota(QStringLiteral("19-14 list"), r.numero, std::llround(r.importe * 100));
        }
    // In this format the debits begin with 03 and the amount takes eleven characters from place
    // 88, again in cents.
    for (const QString& l : lee_lineas(genera_norma1914(norma, momento)))
        if (l.startsWith(QStringLiteral("03"))) por_factura(QStringLiteral("19-14 file"), l, l.mid(88, 11).toLongLong());

    // What each file carried, as recorded.
    for (const auto& [recibo, factura] : factura_de) {
        auto rs = bd().OpenRecordset(QStringLiteral("SELECT [Formato], [Importe] FROM [Recibos Remesados] WHERE [Recibo] = ?"),
                                     TipoRecordset::Dinamico, {recibo});
        // A receipt has one record for each format it went out in. The format's name becomes part
        // of the key, so the three are added up apart.
        for (; !rs->Eof(); rs->MoveNext())
            anota(QStringLiteral("record ") + rs->valor(0).toString(), recibo, centimos_de_numero(rs->valor(1).toDouble()));
    }
    // Each receipt's paper states in euros what the bank files ask for it.
    {
        // A cache of its own, made after the bank files, so that the receipts' papers do not read
        // from one filled earlier in the test.
        impresion::CacheImpresion cache_recibos(bd());
        impresion::FormatoFicha ficha;
        ficha.fila = {{"Codigo", 1}, {"Fichero", "Recibos de Clientes"}};
        for (const auto& [recibo, factura] : factura_de) {
            impresion::ContextoFicha ctx(cache_recibos, ficha, recibo, false);
            const QString t = impresion::valor_campo_ficha(ctx, QStringLiteral("Importe en Euros"),
                                                           impresion::Perfil::FichaImpresora)
                                  .texto;
            anota(QStringLiteral("receipt paper"), recibo, centimos_de(t, QLatin1Char(',')));
        }
    }
    // The accounting links post each receipt in euros as the bank is asked for it: the client's
    // account credited by it in the ContaPlus journal, the amount of the spreadsheet link's effect.
    for (const QJsonValue& x : diario_contaplus(QStringLiteral("Recibos de Clientes"), factura_de.begin()->first,
                                                factura_de.rbegin()->first)) {
        const QJsonObject f = x.toObject();
        // Just the client's account is wanted: the other rows of an entry repeat the amount on the
        // other side. The document reference has two characters before the number.
        if (f.value(QStringLiteral("SUBCTA")).toString().startsWith(QLatin1String("430")))
            anota(QStringLiteral("dBASE link"), f.value(QStringLiteral("DOCUMENTO")).toString().mid(2).toInt(),
                  centimos_de_numero(f.value(QStringLiteral("EUROHABER")).toDouble()));
    }
    {
        DatosEnlace enlace;
        enlace.programa = ProgramaEnlace::ContaSol;
        const char* valores[] = {"", "430", "400", "477", "472", "475", "8", "70000000", "60000000", "57000000", "47510001"};
        // The fields are numbered from 1, which is why the list opens with an unused empty text:
        // valores[1] goes to campo[1].
        for (int i = 1; i <= 10; ++i) enlace.campo[i] = QString::fromLatin1(valores[i]);
        const std::optional<HojaExportacion> efectos = hoja_efectos(enlace, true, QDate(2025, 6, 1));
        ASSERT_TRUE(efectos);
        // In a row of effects, cell 0 is the receipt's number and cell 9 its amount. Receipts of
        // other invoices are skipped.
        for (const std::vector<Celda>& f : efectos->filas)
            if (factura_de.count(static_cast<qint32>(f[0].numero)))
                anota(QStringLiteral("spreadsheet link"), static_cast<qint32>(f[0].numero), centimos_de_numero(f[9].numero));
    }
    const QStringList todos = {"SEPA search",  "SEPA file",     "CSB 19 file",   "19-14 list",
                               "19-14 file",   "record SEPA",   "record CSB 19", "record 19-14",
                               "receipt paper", "dBASE link",   "spreadsheet link"};
    for (const QString& que : todos) {
        SCOPED_TRACE(que.toStdString());
        // Equality of the maps asks for all three invoices at their exact totals. A source that
        // gave nothing has an empty map here and fails, so a writer that was skipped cannot pass
        // unseen.
        EXPECT_EQ(llevado[que], en_euros_total);
    }
}


// A peseta invoice copied to another client and the invoice a peseta template issues: each a
// peseta invoice with the source's figures, its receipts (the template's) in pesetas adding up to
// its TOTAL, and in the VAT book and the Facturae file the same euros as the source, the
// breakdown's one conversion.
TEST_F(CuadreCorpus, ACopiedOrPeriodicInvoiceInTheOtherCurrencyStatesTheSourcesEuros) {
    bd().Execute(QStringLiteral("INSERT INTO [SeriesFacturacion] ([SerieE], [Descripcion], [Documento], [Predeterminada]) "
                                "VALUES ('P27', 'Pesetas', 'Facturas de Venta', 0)"));
    std::vector<DocumentoCorpus> docs(1);
    DocumentoCorpus& d = docs[0];
    d.tipo = documentos::FacturasVenta;
    // In 2027, away from the corpus of 2026, so that the book of that year holds just what this
    // test makes.
    d.fecha = QDate(2027, 3, 1);
    d.cliente = 1;
    d.forma_pago = 3;
    d.moneda = 1;
    d.descuento_pp = 2;
    d.portes = 1500;
    d.gastos = 333;
    // Here the order is that of LineaCorpus: quantity, price, discount, VAT, surcharge. The
    // surcharge is on two of the rates, and one line is outside VAT.
    d.lineas = {{3, 16639, 0, 21, 0}, {2, 4990, 5, 10, 1.4}, {1, 2500, 0, MarcaTipoVacio, 0}, {12, 999, 12.5, 4, 0.5}};
    ASSERT_EQ(guarda_corpus(bd(), docs, 27, QStringLiteral("P27")), QString());
    const ClaseDocumento& facturas = ServicioDocumentos::clase(documentos::FacturasVenta);

    // The copy first: the series is issued in date order.
    const qint32 copia = duplica_factura(d.numero, 2);
    ASSERT_TRUE(ServicioDocumentos::emite(bd(), escritor_ventas(), facturas, copia, QStringLiteral("P27")).ok());
    // The template: the invoice's header and lines, due on the day of the run.
    const qint32 plantilla = 2700001;
    // The values bound are, in order, the template's number, the day it is next due and the source
    // invoice. Everything else of the header is copied by the SELECT, the currency included, which
    // is what the run has to carry over.
    bd().Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta Periodicas] ([Numero], [Fecha], [Cliente], "
                                "[Razon Social], [Domicilio], [Codigo Postal], [Poblacion], [Provincia], [Forma de Pago], "
                                "[Moneda], [Descuento PP], [Portes], [Gastos], [Periocidad], [Frecuencia], "
                                "[FechaSiguiente], [activo]) SELECT ?, [Fecha], [Cliente], [Razon Social], [Domicilio], "
                                "[Codigo Postal], [Poblacion], [Provincia], [Forma de Pago], [Moneda], [Descuento PP], "
                                "[Portes], [Gastos], 1, 1, ?, '1' FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"),
                 {plantilla, QDate(2027, 3, 10), d.numero});
    bd().Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta Periodicas] ([Numero], [Linea], [Articulo], "
                                "[Descripcion], [Cantidad], [Precio], [Descuento], [IVA], [RE]) SELECT ?, [Linea], "
                                "[Articulo], [Descripcion], [Cantidad], [Precio], [Descuento], [IVA], [RE] "
                                "FROM [Lineas Facturas de Venta] WHERE [Numero] = ?"),
                 {plantilla, d.numero});
    // The clock is moved to the day the template falls due, before the run looks at it.
    reloj(QDateTime(QDate(2027, 3, 10), QTime(9, 0)));
    const EmisionPeriodica::Informe run =
        EmisionPeriodica().procesa(EmisionPeriodica().listado(QDate(2027, 3, 10), QDate(2027, 3, 10)));
    ASSERT_TRUE(run.fallos.isEmpty()) << run.fallos.join('\n').toStdString();
    // The listing runs from 10 March to 10 March, so it takes in the one template made above.
    ASSERT_EQ(run.facturas.size(), 1u);
    const qint32 periodica = run.facturas.front();
    ASSERT_TRUE(ServicioDocumentos::emite(bd(), escritor_ventas(), facturas, periodica, QStringLiteral("P27")).ok());

    const Cuadre p = cuadre_de(d.numero, d.tipo), e = cuadre_en_euros(d.numero, d.tipo);
    // Pesetas converted in one go against parts converted one by one: they may drift apart by some
    // cents, and eight are allowed.
    EXPECT_LE(std::llabs(e.total - std::llround(p.total / 166.386)), 8) << texto(e).toStdString();
    std::map<qint32, qint64> libro;
    for (const informes::FilaFacturaIva& f : informes::libro_facturas_iva(bd(), QDate(2027, 1, 1), QDate(2027, 12, 31), {}))
        libro[f.numero] = centimos_de(f.textos.value(8), QLatin1Char(',')).value_or(-1);
    SqliteDirecta sql(ruta(QStringLiteral("01.MDB")));
    QStringList ficheros;
    // With the number of receipts each must have: the copy has none here, while the periodic
    // invoice has the three dues of payment method 3.
    const struct {
        const char* nombre;
        qint32 numero;
        int recibos;
    } hechas[] = {{"copia", copia, 0}, {"periódica", periodica, 3}};
    for (const auto& h : hechas) {
        SCOPED_TRACE(h.nombre);
        const auto cabecera = sql.filas(QStringLiteral("SELECT [Moneda] FROM [Cabecera Facturas de Venta] WHERE [Numero] = %1")
                                            .arg(h.numero));
        ASSERT_EQ(cabecera.size(), 1u);
        EXPECT_EQ(cabecera[0][0].toInt(), 1);
        const Cuadre hp = cuadre_de(h.numero, documentos::FacturasVenta), he = cuadre_en_euros(h.numero, documentos::FacturasVenta);
        // The source's text is the yardstick for both invoices, in pesetas and then in euros.
        // Since the parts are equal in pesetas, a difference in euros alone would point to the
        // conversion.
        EXPECT_EQ(texto(hp).toStdString(), texto(p).toStdString());
        EXPECT_EQ(texto(he).toStdString(), texto(e).toStdString());

        qint64 recibos = 0;
        int cuantos = 0;
        for (const QVariantList& x : sql.filas(QStringLiteral("SELECT [Importe], [Moneda] FROM [Recibos de Clientes] "
                                                              "WHERE [Factura] = %1").arg(h.numero))) {
            recibos += centimos_de_numero(x[0].toDouble()).value_or(-1);
            EXPECT_EQ(x[1].toInt(), 1);
            ++cuantos;
        }
        EXPECT_EQ(cuantos, h.recibos);
        // The sum is compared just where receipts are expected; for the copy the count of 0 above
        // says all there is to say.
        if (h.recibos) EXPECT_EQ(recibos, p.total);

        // The book is keyed by invoice number and was read after both invoices were issued, so it
        // holds the copy and the periodic one as well as the source.
        EXPECT_EQ(libro[h.numero], e.total);
        const ResultadoFacturae r = GenerarFacturae(h.numero);
        ASSERT_TRUE(r.generada) << r.motivo.toStdString();
        ficheros << r.fichero;
        QFile x(r.fichero);
        ASSERT_TRUE(x.open(QIODevice::ReadOnly));
        const auto raiz = lee_xml(x.readAll());
        ASSERT_TRUE(raiz);
        const Nodo* factura = raiz->en(QStringLiteral("Invoices/Invoice"));
        ASSERT_TRUE(factura);
        EXPECT_EQ(factura->valor(QStringLiteral("InvoiceIssueData/InvoiceCurrencyCode")), "EUR");
        EXPECT_EQ(centimos_de(factura->valor(QStringLiteral("InvoiceTotals/InvoiceTotal")), QLatin1Char('.')), e.total);
        EXPECT_EQ(centimos_de(factura->valor(QStringLiteral("InvoiceTotals/TotalTaxOutputs")), QLatin1Char('.')),
                  e.iva + e.re);
    }
    for (const auto& [f, que] : rechazados_por_esquema(QStringLiteral(TARNEX_DATOS_FISCAL) + "/facturae/offline-3.2.2.xsd", ficheros))
        ADD_FAILURE() << f.toStdString() << ": " << que.left(300).toStdString();
}

// --- TicketBAI and the Bizkaia batch -----------------------------------------------------------

// The amounts of a message: the subject rates, the exempt and not-subject bases, the total and
// the withholding.
struct MensajeTbai {
    // The amounts carry the sign the message gives them, negative for a rectifying invoice;
    // compara puts the sign on the expected side.
    std::vector<TramoCuadre> tramos;
    qint64 exento = 0, no_sujeto = 0, total = 0, retencion = 0;
    int anio = 0;
    // Cleared at the first amount that cannot be read at the cent. The reading goes on, and
    // whoever uses the figures has to look at this first.
    bool legible = true;
};

// Reads by path, so an element that is left out gives 0 and one with a bad amount clears
// `legible`. It works on a message on its own and on one taken out of a batch.
MensajeTbai lee_mensaje(const Nodo& raiz) {
    MensajeTbai m;
    auto cent = [&](const QString& t) {
        if (t.isEmpty()) return qint64(0);
        const auto v = centimos_de(t, QLatin1Char('.'));
        if (!v) m.legible = false;
        return v.value_or(0);
    };
    const Nodo* factura = raiz.en(QStringLiteral("Factura"));
    if (!factura) {
        m.legible = false;
        return m;
    }
    // The year of issue, which the batch test compares with the batch's own. A date that cannot be
    // read gives 0, which is no batch's year.
    m.anio = QDate::fromString(factura->valor(QStringLiteral("CabeceraFactura/FechaExpedicionFactura")),
                               QStringLiteral("dd-MM-yyyy"))
                 .year();
    m.total = cent(factura->valor(QStringLiteral("DatosFactura/ImporteTotalFactura")));
    m.retencion = cent(factura->valor(QStringLiteral("DatosFactura/RetencionSoportada")));
    const Nodo* desglose = factura->en(QStringLiteral("TipoDesglose/DesgloseFactura"));
    // A message without this breakdown keeps its total and withholding, and the missing rates then
    // show up as differences in compara.
    if (!desglose) return m;
    for (const Nodo* x : desglose->todos(QStringLiteral("Sujeta/NoExenta/DetalleNoExenta/DesgloseIVA/DetalleIVA"))) {
        TramoCuadre t;
        // An unreadable rate becomes -1, which no expected entry has, so the comparison of the
        // rates fails.
        t.tipo_iva = centesimas_de(x->valor(QStringLiteral("TipoImpositivo")), QLatin1Char('.')).value_or(-1);
        t.base = cent(x->valor(QStringLiteral("BaseImponible")));
        t.cuota = cent(x->valor(QStringLiteral("CuotaImpuesto")));
        t.cuota_re = cent(x->valor(QStringLiteral("CuotaRecargoEquivalencia")));
        const QString re = x->valor(QStringLiteral("TipoRecargoEquivalencia"));
        t.tipo_re = re.isEmpty() ? 0 : centesimas_de(re, QLatin1Char('.')).value_or(-1);
        m.tramos.push_back(t);
    }
    // There may be one exempt entry for each cause, so they are added up; the same goes for what
    // is not subject.
    for (const Nodo* x : desglose->todos(QStringLiteral("Sujeta/Exenta/DetalleExenta")))
        m.exento += cent(x->valor(QStringLiteral("BaseImponible")));
    for (const Nodo* x : desglose->todos(QStringLiteral("NoSujeta/DetalleNoSujeta")))
        m.no_sujeto += cent(x->valor(QStringLiteral("Importe")));
    return m;
}

// The message against the breakdown: each rate with VAT as it is, the zero rate as exempt or at
// 0 %, lines outside VAT, carriage and expenses not subject; the total before withholding.
void compara(const MensajeTbai& m, const DocumentoCorpus& d, Faltas& faltas) {
    // With an amount unread the figures are incomplete, so nothing more is compared for this
    // document.
    if (!m.legible) {
        faltas.anota(d.numero, QStringLiteral("an amount not at the cent"));
        return;
    }
    const int s = d.rectificativa() ? -1 : 1;
    const Cuadre c = esperado(d);
    std::vector<TramoCuadre> esperado, leido;
    // The zero rate is taken out of the list and compared as one sum, since a writer may put its
    // base under the exempt ones or among the rates at 0 %. Both ways have to come to the same:
    // for the hand-worked invoice with four rates, 1000 cents.
    qint64 cero = 0;
    for (const TramoCuadre& t : c.tramos)
        if (t.tipo_iva == 0)
            cero += s * t.base;
        else
            esperado.push_back({t.tipo_iva, s * t.base, s * t.cuota, t.tipo_re, s * t.cuota_re});
    qint64 cero_leido = m.exento;
    for (const TramoCuadre& t : m.tramos)
        if (t.tipo_iva == 0)
            cero_leido += t.base;
        else
            leido.push_back(t);
    esperado = normaliza(esperado);
    leido = normaliza(leido);
    if (leido != esperado)
        faltas.anota(d.numero, QStringLiteral("rates %1, breakdown %2").arg(texto(leido), texto(esperado)));
    if (cero_leido != cero)
        faltas.anota(d.numero, QStringLiteral("exempt base %1, breakdown %2").arg(eur(cero_leido)).arg(eur(cero)));
    if (m.no_sujeto != s * (c.no_sujeto + c.portes + c.gastos))
        faltas.anota(d.numero, QStringLiteral("not subject %1, outside VAT, carriage and expenses %2")
                                   .arg(eur(m.no_sujeto))
                                   .arg(eur(s * (c.no_sujeto + c.portes + c.gastos))));
    // The message's total leaves the withholding out of account, so it is added back to the
    // breakdown's total; the withholding is then compared by itself.
    if (m.total != s * (c.total + c.retencion))
        faltas.anota(d.numero, QStringLiteral("ImporteTotalFactura %1, breakdown %2").arg(eur(m.total)).arg(eur(s * (c.total + c.retencion))));
    if (m.retencion != s * c.retencion)
        faltas.anota(d.numero, QStringLiteral("RetencionSoportada %1, breakdown %2").arg(eur(m.retencion)).arg(eur(s * c.retencion)));
    // Adds up the message by its own figures. For the invoice with four rates: 1000 exempt, 1500
    // not subject, bases of 3000 and VAT of 350 make 5850, which must be its total.
    qint64 suma = m.exento + m.no_sujeto;
    for (const TramoCuadre& t : m.tramos) suma += t.base + t.cuota + t.cuota_re;
    if (suma != m.total)
        faltas.anota(d.numero, QStringLiteral("the breakdown of the message comes to %1, its total is %2").arg(eur(suma)).arg(eur(m.total)));
}

class CuadreTbai : public CuadreCorpus {
protected:
    // The signed message of every document, written to a file of its own.
    void escribe_mensajes() {
        const SoftwareTbai software{QStringLiteral("TBAIPRUEBAS000000001"), QStringLiteral("A99800005"),
                                    QStringLiteral("Tarnex Gestion"), QStringLiteral("1.0")};
        // The certificate and the policy are loaded once and used to sign all the messages.
        const CertificadoTbai certificado = CertificadoTbai::carga(certificados().cliente_p12, QStringLiteral("secreto"));
        const PoliticaFirmaTbai politica = politica_firma_tbai(1);
        QDir().mkpath(ruta(QStringLiteral("tbai")));
        for (const DocumentoCorpus& d : corpus()) {
            // The writer and the signature report a failure by throwing. It is caught for each
            // document, so that one refusal is noted and the rest are still written.
            try {
                const QByteArray xml = firma_xades_tbai(
                    xml_factura_tbai(carga_factura_fiscal(bd(), d.tipo, d.numero), std::nullopt, software, QString()),
                    certificado, politica, QDateTime(d.fecha, QTime(12, 0)));
                // The letter in the name keeps an invoice and a rectifying invoice with the same
                // number from writing to one file.
                const QString f = ruta(QStringLiteral("tbai/%1-%2.xml").arg(d.rectificativa() ? "R" : "F").arg(d.numero));
                QFile x(f);
                x.open(QIODevice::WriteOnly);
                x.write(xml);
                // Keeps a pointer to the document, which is good as long as the corpus is not
                // changed after SetUp.
                mensajes.push_back({&d, f, xml});
            } catch (const std::exception& e) {
                faltas.anota(d.numero, QStringLiteral("no message: ") + QString::fromUtf8(e.what()));
            }
        }
    }
    struct Mensaje {
        const DocumentoCorpus* documento;
        QString fichero;
        QByteArray xml;
    };
    std::vector<Mensaje> mensajes;
    Faltas faltas;
};

TEST_F(CuadreTbai, MessagesValidateAgreeAndAddUp) {
    escribe_mensajes();
    QStringList ficheros;
    std::map<QString, const DocumentoCorpus*> de_fichero;
    // Leads from each path back to its document, since xmllint's messages name just the file.
    for (const Mensaje& m : mensajes) {
        ficheros << m.fichero;
        de_fichero[m.fichero] = m.documento;
    }
    for (const auto& [f, que] : rechazados_por_esquema(QStringLiteral(TARNEX_DATOS_FISCAL) + "/ticketbai/offline-1.2.2.xsd", ficheros))
        faltas.anota(de_fichero[f]->numero, QStringLiteral("schema: ") + que.left(300));
    for (const Mensaje& m : mensajes) {
        // Parses the bytes kept in memory, the same that went to the file xmllint has read.
        const auto raiz = lee_xml(m.xml);
        if (!raiz) {
            faltas.anota(m.documento->numero, QStringLiteral("no XML"));
            continue;
        }
        compara(lee_mensaje(*raiz), *m.documento, faltas);
    }
    EXPECT_TRUE(faltas.vacio()) << faltas.informe();
}

// The batch of a year carries the year's messages as they were written, and declares that year.
TEST_F(CuadreTbai, BizkaiaBatchDeclaresItsYearAndAgrees) {
    escribe_mensajes();
    std::vector<QByteArray> firmados;
    // In the order of `mensajes`, which the comparison below relies on to pair them again.
    for (const Mensaje& m : mensajes) firmados.push_back(m.xml);
    const QByteArray lote = xml_lote_lroe(QStringLiteral("240"), QStringLiteral("B00000034"),
                                          QStringLiteral("EMPRESA DE PRUEBAS SL"), 2026, firmados, {});
    const auto raiz = lee_xml(lote);
    ASSERT_TRUE(raiz);
    const QString ejercicio = raiz->valor(QStringLiteral("Cabecera/Ejercicio"));
    const auto emitidas = raiz->todos(QStringLiteral("FacturasEmitidas/FacturaEmitida"));
    // The messages are paired with the documents by place, so the counts have to agree before the
    // loop indexes one list by the other.
    ASSERT_EQ(emitidas.size(), mensajes.size());
    for (std::size_t i = 0; i < emitidas.size(); ++i) {
        const DocumentoCorpus& d = *mensajes[i].documento;
        // Each message travels inside the batch as base64 text. It is decoded and parsed again, so
        // that the comparison is made on what the batch carries and not on what was put in.
        const auto mensaje = lee_xml(QByteArray::fromBase64(emitidas[i]->valor(QStringLiteral("TicketBai")).toLatin1()));
        if (!mensaje) {
            faltas.anota(d.numero, QStringLiteral("the batch carries no message"));
            continue;
        }
        const MensajeTbai m = lee_mensaje(*mensaje);
        // Compared as text, because the batch states its year as text.
        if (QString::number(m.anio) != ejercicio)
            faltas.anota(d.numero, QStringLiteral("an invoice of %1 in a batch of %2").arg(m.anio).arg(ejercicio));
        compara(m, d, faltas);
    }
    EXPECT_TRUE(faltas.vacio()) << faltas.informe();
}

// An invoice in the other currency is declared in euros, as the VAT book and Facturae state it.
// The TicketBAI writer still declares the pesetas figures.
TEST_F(CuadreTbai, TheOtherCurrencyIsDeclaredInEuros) {
    bd().Execute(QStringLiteral("INSERT INTO [SeriesFacturacion] ([SerieE], [Descripcion], [Documento], [Predeterminada]) "
                                "VALUES ('P25', 'Pesetas', 'Facturas de Venta', 0)"));
    std::vector<DocumentoCorpus> docs(1);
    docs[0].tipo = documentos::FacturasVenta;
    docs[0].fecha = QDate(2025, 3, 10);
    docs[0].cliente = 1;
    docs[0].forma_pago = 1;
    docs[0].moneda = 1;
    // Three at 16639 pesetas with 21 % VAT: some 60400 pesetas or 363 euros, too far apart for one
    // currency to pass for the other.
    docs[0].lineas = {LineaCorpus{3, 16639, 0, 21, 0}};
    ASSERT_EQ(guarda_corpus(bd(), docs, 25, QStringLiteral("P25")), QString());
    const SoftwareTbai software{QStringLiteral("TBAIPRUEBAS000000001"), QStringLiteral("A99800005"),
                                QStringLiteral("Tarnex Gestion"), QStringLiteral("1.0")};
    const auto raiz = lee_xml(xml_factura_tbai(carga_factura_fiscal(bd(), docs[0].tipo, docs[0].numero), std::nullopt,
                                               software, QString()));
    ASSERT_TRUE(raiz);
    const Cuadre e = cuadre_en_euros(docs[0].numero, docs[0].tipo);
    // The message's total is stated before withholding, so it is added back to the euro total.
    EXPECT_EQ(lee_mensaje(*raiz).total, e.total + e.retencion);
}

// Delivery notes kept in pesetas invoiced in bulk, as the window calls the run: the invoice is in
// euros, each note converted into it, and the invoice, its receipts, its Facturae file and its
// TicketBAI message state one amount, the notes' own euro totals to within a cent each.
TEST_F(CuadreTbai, NotesInTheOtherCurrencyInvoicedInBulkStateOneAmount) {
    bd().Execute(QStringLiteral("INSERT INTO [SeriesFacturacion] ([SerieE], [Descripcion], [Documento], [Predeterminada]) "
                                "VALUES ('B27', 'Albaranes', 'Facturas de Venta', 0)"));
    struct LineaNota {
        double cantidad, precio, descuento, iva, re;
    };
    // Five lines over two notes, with a price that has a half peseta, a surcharge, line discounts
    // and a line outside VAT. The line count is checked again in the Facturae file.
    const std::pair<qint32, std::vector<LineaNota>> notas[] = {
        {2700001, {{3, 16639, 0, 21, 0}, {2, 4990, 5, 10, 1.4}}},
        {2700002, {{7, 12345.5, 12.5, 21, 0}, {1, 2500, 0, MarcaTipoVacio, 0}, {4, 9999, 0, 4, 0}}},
    };
    qint64 euros_notas = 0;
    for (const auto& [numero, lineas] : notas) {
        // The notes are written straight into the tables: client 1, the other currency, payment
        // method 2 and not yet invoiced.
        bd().Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] ([Numero], [Fecha], [Cliente], [Moneda], "
                                    "[Forma de Pago], [Facturado]) VALUES (?, ?, 1, 1, 2, 0)"),
                     {numero, QDate(2026, 6, 1)});
        int n = 0;
        for (const LineaNota& l : lineas) {
            ++n;
            bd().Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] ([Numero], [Linea], [Articulo], "
                                        "[Descripcion], [Cantidad], [Precio], [Descuento], [IVA], [RE]) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {numero, n, QStringLiteral("ART%1").arg(n), QStringLiteral("Artículo %1").arg(n), l.cantidad,
                          l.precio, l.descuento, l.iva, l.re});
        }
        // Each note is converted by itself and the totals added, which is the figure the one
        // invoice is measured against.
        euros_notas += cuadre_en_euros(numero, documentos::AlbaranesVenta).total;
    }
    // The pending list: each note's column in its own pesetas, its figures for the sums in euros.
    const std::vector<AlbaranPendiente> pendientes = albaranes_pendientes(1, false);
    // The notes of the corpus belong to client 7, so client 1 has just the two made here pending.
    ASSERT_EQ(pendientes.size(), 2u);
    double en_euros = 0;
    for (const AlbaranPendiente& a : pendientes) {
        const Cuadre p = cuadre_de(a.numero, documentos::AlbaranesVenta);
        // The column is read back from its text and may differ from the stored total by up to half
        // a peseta, which leaves room for amounts shown in whole pesetas. The breakdown is in
        // hundredths, hence the division.
        EXPECT_LE(std::fabs(a_doble(a.importe) - p.total / 100.0), 0.5) << a.importe.toStdString();
        en_euros += a.total;
    }
    // The sums are made with the euro figures of the list, and they have to come exactly to the
    // notes' own euro totals.
    EXPECT_EQ(std::llround(en_euros * 100), euros_notas);

    FacturacionAlbaranes run(documentos::FacturasVenta, false);
    FacturaDeAlbaranes f;
    f.documento = Documento(run.clase());
    // Place 1 of series 27, named beforehand here; guarda_corpus asks for place 0 and reads the
    // number back.
    f.documento.numero = Documento::compone(27, 1);
    f.documento.fecha = QDate(2026, 6, 15);
    f.documento.tercero = 1;
    f.documento.razon_social = QStringLiteral("FERRETERIA NORTE SL");
    f.documento.domicilio = QStringLiteral("Calle Mayor 1");
    f.documento.codigo_postal = 48001;
    f.documento.poblacion = QStringLiteral("Bilbao");
    f.documento.provincia = QStringLiteral("Bizkaia");
    f.documento.forma_pago = 2;
    f.albaranes = {2700001, 2700002};
    // The totals are worked out from the pending list, so it has to be read before the run marks
    // its notes as invoiced.
    f.totales = totaliza_seleccion(pendientes);
    f.hoy = QDate(2026, 6, 15);
    const FacturacionAlbaranes::Resultado r = run.genera_factura(f);
    ASSERT_TRUE(r.rechazo.isEmpty()) << r.rechazo.toStdString();
    const qint32 numero = f.documento.numero;
    // The run stores the invoice and this issues it. The Facturae file and the message below are
    // made from the issued invoice.
    const ResultadoDocumento e = ServicioDocumentos::emite(bd(), escritor_ventas(), run.clase(), numero, QStringLiteral("B27"));
    ASSERT_TRUE(e.ok()) << e.texto.toStdString();

    SqliteDirecta sql(ruta(QStringLiteral("01.MDB")));
    const auto cabecera = sql.filas(QStringLiteral("SELECT [Moneda] FROM [Cabecera Facturas de Venta] WHERE [Numero] = %1").arg(numero));
    ASSERT_EQ(cabecera.size(), 1u);
    // The notes have currency 1 and the invoice 2: its figures need no further conversion, which
    // is why cuadre_de is used for it below.
    EXPECT_EQ(cabecera[0][0].toInt(), 2);
    const Cuadre c = cuadre_de(numero, documentos::FacturasVenta);
    EXPECT_EQ(c.base + c.no_sujeto + c.portes + c.gastos + c.iva + c.re - c.retencion, c.total) << texto(c).toStdString();
    // A cent for each of the two notes, since the notes are rounded one by one and the invoice
    // works out its rates over both together.
    EXPECT_LE(std::llabs(c.total - euros_notas), 2) << texto(c).toStdString();

    qint64 recibos = 0;
    int cuantos = 0;
    for (const QVariantList& x : sql.filas(QStringLiteral("SELECT [Importe], [Moneda] FROM [Recibos de Clientes] "
                                                          "WHERE [Factura] = %1").arg(numero))) {
        recibos += centimos_de_numero(x[0].toDouble()).value_or(-1);
        // The receipts have to be marked with the invoice's currency, not with that of the notes.
        EXPECT_EQ(x[1].toInt(), 2);
        ++cuantos;
    }
    // Payment method 2 has two dues.
    EXPECT_EQ(cuantos, 2);
    EXPECT_EQ(recibos, c.total);

    const ResultadoFacturae fe = GenerarFacturae(numero);
    ASSERT_TRUE(fe.generada) << fe.motivo.toStdString();
    QFile x(fe.fichero);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    const auto raiz = lee_xml(x.readAll());
    ASSERT_TRUE(raiz);
    const Nodo* factura = raiz->en(QStringLiteral("Invoices/Invoice"));
    ASSERT_TRUE(factura);
    EXPECT_EQ(centimos_de(factura->valor(QStringLiteral("InvoiceTotals/InvoiceTotal")), QLatin1Char('.')), c.total);
    // The items, the notes' rows at the file's eight decimals, come to the invoice's lines.
    double items = 0;
    for (const Nodo* l : factura->todos(QStringLiteral("Items/InvoiceLine")))
        items += l->valor(QStringLiteral("GrossAmount")).toDouble();
    // Two lines from the first note and three from the second: the invoice has to itemise them and
    // not name each note in a single line.
    EXPECT_EQ(factura->todos(QStringLiteral("Items/InvoiceLine")).size(), 5u);
    // No early-payment discount is given here, so the lines' gross is the base plus what is
    // outside VAT. A cent is allowed, as each rate's base is rounded by itself.
    EXPECT_LE(std::llabs(std::llround(items * 100) - (c.base + c.no_sujeto)), 1);
    for (const auto& [fichero, que] :
         rechazados_por_esquema(QStringLiteral(TARNEX_DATOS_FISCAL) + "/facturae/offline-3.2.2.xsd", {fe.fichero}))
        ADD_FAILURE() << fichero.toStdString() << ": " << que.left(300).toStdString();

    const SoftwareTbai software{QStringLiteral("TBAIPRUEBAS000000001"), QStringLiteral("A99800005"),
                                QStringLiteral("Tarnex Gestion"), QStringLiteral("1.0")};
    const QByteArray mensaje = firma_xades_tbai(
        xml_factura_tbai(carga_factura_fiscal(bd(), documentos::FacturasVenta, numero), std::nullopt, software, QString()),
        CertificadoTbai::carga(certificados().cliente_p12, QStringLiteral("secreto")), politica_firma_tbai(1),
        QDateTime(QDate(2026, 6, 15), QTime(12, 0)));
    const QString fichero = ruta(QStringLiteral("tbai-albaranes.xml"));
    {
        // The block closes the file, and so writes out what is still in its buffer, before xmllint
        // reads it.
        QFile m(fichero);
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
        m.write(mensaje);
    }
    for (const auto& [f2, que] :
         rechazados_por_esquema(QStringLiteral(TARNEX_DATOS_FISCAL) + "/ticketbai/offline-1.2.2.xsd", {fichero}))
        ADD_FAILURE() << f2.toStdString() << ": " << que.left(300).toStdString();
    const auto leido = lee_xml(mensaje);
    ASSERT_TRUE(leido);
    const MensajeTbai m = lee_mensaje(*leido);
    ASSERT_TRUE(m.legible);
    EXPECT_EQ(m.total, c.total + c.retencion);
    // The parts of the message must come to its own total, as in compara, which is not used here
    // because this invoice is no document of the corpus.
    qint64 suma = m.exento + m.no_sujeto;
    for (const TramoCuadre& t : m.tramos) suma += t.base + t.cuota + t.cuota_re;
    EXPECT_EQ(suma, m.total);
}

// --- the accounting links ----------------------------------------------------------------------

// Each invoice's journal entry: the client's debit is the total, the VAT and surcharge of each
// rate are credited as the breakdown has them, and the entry balances.
TEST_F(CuadreCorpus, DbaseLinkEntriesAgreeAndBalance) {
    // Counts the calls the link makes to its callback during the export. None is expected, and
    // that is checked at the end, after the figures.
    int pitidos = 0;
    const QJsonArray diario = diario_contaplus(documentos::FacturasVenta, 2600001, 2699999, [&] { ++pitidos; });
    ASSERT_FALSE(diario.isEmpty());

    struct Asiento {
        // The client's amount is kept as debit less credit, VAT and surcharge as credit less
        // debit. A negative invoice therefore compares with its sign, whichever side of the entry
        // the link puts it on.
        qint64 debe = 0, haber = 0, cliente = 0, iva = 0, re = 0;
        std::map<qint64, qint64> por_tipo;   // VAT rate -> VAT credited
        bool legible = true;
    };
    // Rows go by entry; every row names the invoice in its document reference (an invoice at
    // 0 % has no tax row to give its number in FACTURA).
    std::map<qint64, Asiento> por_asiento;
    std::map<qint64, qint64> asiento_de;
    for (const QJsonValue& x : diario) {
        const QJsonObject f = x.toObject();
        const qint64 asien = f.value(QStringLiteral("ASIEN")).toVariant().toLongLong();
        // Two maps are needed because the entry's number is not the invoice's: "F.2600001" in a
        // row of entry 7 gives asiento_de[2600001] = 7.
        if (const QString doc = f.value(QStringLiteral("DOCUMENTO")).toString(); doc.startsWith(QLatin1String("F.")))
            asiento_de[doc.mid(2).toLongLong()] = asien;
        Asiento& a = por_asiento[asien];
        const auto debe = centimos_de_numero(f.value(QStringLiteral("EURODEBE")).toDouble());
        const auto haber = centimos_de_numero(f.value(QStringLiteral("EUROHABER")).toDouble());
        if (!debe || !haber) {
            // The entry is marked and the row left out of the sums; the document's fault is noted
            // when the corpus is gone through.
            a.legible = false;
            continue;
        }
        a.debe += *debe;
        a.haber += *haber;
        const QString cuenta = f.value(QStringLiteral("SUBCTA")).toString();
        if (cuenta.startsWith(QLatin1String("430"))) a.cliente += *debe - *haber;
        if (cuenta.startsWith(QLatin1String("477"))) {
            a.iva += *haber - *debe;
            // The row gives the rate in percent, so 21 becomes 2100, as in the breakdown. Several
            // rows at one rate are added together.
            a.por_tipo[std::llround(f.value(QStringLiteral("IVA")).toDouble() * 100)] += *haber - *debe;
        }
        if (cuenta.startsWith(QLatin1String("475"))) a.re += *haber - *debe;
    }
    Faltas faltas;
    for (const DocumentoCorpus& d : corpus()) {
        if (d.rectificativa()) continue;
        const auto it = asiento_de.find(d.numero);
        if (it == asiento_de.end()) {
            faltas.anota(d.numero, QStringLiteral("no entry"));
            continue;
        }
        const Asiento& a = por_asiento[it->second];
        const Cuadre c = esperado(d);
        if (!a.legible) faltas.anota(d.numero, QStringLiteral("an amount not at the cent"));
        if (a.debe != a.haber)
            faltas.anota(d.numero, QStringLiteral("debit %1, credit %2; breakdown %3").arg(eur(a.debe)).arg(eur(a.haber)).arg(texto(c)));
        if (a.cliente != c.total) faltas.anota(d.numero, QStringLiteral("client %1, total %2").arg(eur(a.cliente)).arg(eur(c.total)));
        if (a.re != c.re) faltas.anota(d.numero, QStringLiteral("surcharge %1, breakdown %2").arg(eur(a.re)).arg(eur(c.re)));
        // Entries with the same VAT rate and different surcharges are merged, as the journal is
        // read by VAT rate alone: in the invoice with six pairs, 2100 and 8400 cents at 21 % make
        // 10500.
        std::map<qint64, qint64> por_tipo;
        for (const TramoCuadre& t : c.tramos)
            if (t.tipo_iva != 0) por_tipo[t.tipo_iva] += t.cuota;
        std::map<qint64, qint64> leido;
        // A row at 0 % without VAT is dropped, as the zero rate was on the breakdown's side. With
        // an amount it stays, and shows as a difference.
        for (const auto& [tipo, cuota] : a.por_tipo)
            if (tipo != 0 || cuota != 0) leido[tipo] = cuota;
        if (leido != por_tipo) faltas.anota(d.numero, QStringLiteral("VAT by rate differs from the breakdown"));
    }
    EXPECT_TRUE(faltas.vacio()) << faltas.informe();
    // Checked last, so that a call does not keep the faults in the entries from being told.
    EXPECT_EQ(pitidos, 0);
}

// The spreadsheet link's entries: the client's debit is the total, VAT and surcharge credited as
// the breakdown has them, and each entry balances.
TEST_F(CuadreCorpus, SpreadsheetLinkEntriesAgreeAndBalance) {
    DatosEnlace datos;
    datos.programa = ProgramaEnlace::ContaSol;
    // Begins with an empty text so that the places match the numbered fields; field 0 is set apart
    // below, as it is the folder the workbook goes to.
    const char* valores[] = {"", "430", "400", "477", "472", "475", "8", "70000000", "60000000", "57000000", "47510001"};
    for (int i = 1; i <= 10; ++i) datos.campo[i] = QString::fromLatin1(valores[i]);
    datos.campo[0] = ruta(QStringLiteral("EnlaceHojas"));
    QDir().mkpath(datos.campo[0]);
    datos.inicio = QDate(2026, 1, 1);
    datos.fin = QDate(2026, 12, 31);
    const auto hoja = hoja_apuntes(datos);
    ASSERT_TRUE(hoja);
    const QString fichero = QDir(datos.campo[0]).filePath(ficheros_enlace::Apuntes);
    escribe_hoja_xlsx(fichero, *hoja);
    QString error;
    const QJsonArray filas = lee_xlsx(fichero, &error);
    // The first row holds the headings, so a workbook with entries has at least two. An empty
    // result is shown with the reader's message.
    ASSERT_GT(filas.size(), 1) << error.toStdString();

    struct Asiento {
        qint64 debe = 0, haber = 0, cliente = 0, impuestos = 0;
        bool legible = true;
    };
    std::map<qint64, Asiento> asientos;
    for (qsizetype i = 1; i < filas.size(); ++i) {
        const QJsonArray f = filas.at(i).toArray();
        // The columns are read by place: 4 is the account, 7 the number of the entry, 8 the debit
        // and 9 the credit.
        Asiento& a = asientos[f.at(7).toVariant().toLongLong()];
        const auto debe = centimos_de_numero(f.at(8).toDouble());
        const auto haber = centimos_de_numero(f.at(9).toDouble());
        if (!debe || !haber) {
            a.legible = false;
            continue;
        }
        a.debe += *debe;
        a.haber += *haber;
        const QString cuenta = f.at(4).toVariant().toString();
        if (cuenta.startsWith(QLatin1String("430"))) a.cliente += *debe - *haber;
        // This link books the surcharge under the same account as the VAT, so the two are added
        // here and compared with their sum; the dBASE link has them in two accounts.
        if (cuenta.startsWith(QLatin1String("477"))) a.impuestos += *haber - *debe;
    }
    Faltas faltas;
    for (const DocumentoCorpus& d : corpus()) {
        if (d.rectificativa()) continue;
        // Here the entry bears the invoice's own number, so no second map is needed. An invoice
        // without an entry gets one full of zeros and is reported for its client's amount.
        const Asiento& a = asientos[d.numero];
        const Cuadre c = esperado(d);
        if (!a.legible) faltas.anota(d.numero, QStringLiteral("an amount not at the cent"));
        if (a.debe != a.haber)
            faltas.anota(d.numero, QStringLiteral("debit %1, credit %2; breakdown %3").arg(eur(a.debe)).arg(eur(a.haber)).arg(texto(c)));
        if (a.cliente != c.total) faltas.anota(d.numero, QStringLiteral("client %1, total %2").arg(eur(a.cliente)).arg(eur(c.total)));
        if (a.impuestos != c.iva + c.re)
            faltas.anota(d.numero, QStringLiteral("VAT and surcharge %1, breakdown %2").arg(eur(a.impuestos)).arg(eur((c.iva + c.re))));
    }
    EXPECT_TRUE(faltas.vacio()) << faltas.informe();
}

}  // namespace
}  // namespace tarnex::pruebas::cuadre

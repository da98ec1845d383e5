/*
 * These tests follow a direct-debit remittance from its receipts to the bank's XML file, first
 * through the functions and then through the windows. The usual path is to search receipts by
 * state and due date, add the marked ones as lines, total them, store the remittance and generate
 * the file, which xmllint then checks against the schema. The fixture stands on a fixed clock,
 * four known receipts and scripted answers to dialogs, so answers must be queued before the action
 * that asks. Later tests cover long runs on a worker, stopping them, and presses that arrive under
 * an open dialog.
 */
#include "ProgramaExterno.h"
#include "PruebaTesoreria.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/platform/modRutinasAPI.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/sepa/RemesaSepa.h"
#include "treasury/sepa/SepaHistorico.h"
#include "treasury/sepa/SepaHistoricoEmision.h"
#include "treasury/sepa/frmbic.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "core/text/MensajesEstandar.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/CuadernoSepa.h"
#include "BaseDatosPrueba.h"
#include "RespuestaInterfaz.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/MensajesQt.h"
#include "core/widgets/RutinasVentanas.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace tarnex::pruebas {
namespace {

// The name holds blanks, so SQL text has to put it in brackets. The same string is also the first
// argument of the seal calls, so a receipt is written and its seal looked up under one name.
const QString Recibos = QStringLiteral("Recibos de Clientes");

// The company of the remittance road: four receipts due 05-06-2024, two with good accounts, one
// without bank data, one with an amount of 0.
class Sepa : public PruebaTesoreria {
protected:
    // The base set-up runs first because the company, the clients and the receipts are then
    // inserted on top of it. The clock is fixed at 10:30:00 on 5 June 2024, the receipts' due
    // date, so identifiers and times inside the file can be compared as literal text.
    void SetUp() override {
        PruebaTesoreria::SetUp();
        empresa_remesadora(QStringLiteral("B00000000"), QStringLiteral("Peña y Cía, S.L."), QStringLiteral("C/ Mayor 1, Bilbao"));
        inserta_cliente(45, QStringLiteral("CLIENTE UNO SA"));
        inserta_cliente(46, QStringLiteral("Ñoño SL"));
        recibo(123, 45, 100.5, "ES70", "0049", "1500", "01", "0512345678");
        // The tests expect no stored BIC for bank 2077, so this receipt exercises the unknown-bank
        // road, while 0049 of receipt 123 resolves to a real code.
        recibo(124, 46, 50, "ES76", "2077", "0024", "00", "3102575766");
        recibo(125, 45, 20, {}, {}, {}, {}, {});
        recibo(126, 45, 0, "ES08", "0182", "1234", "81", "0123456789");
        reloj(QDateTime(QDate(2024, 6, 5), QTime(10, 30, 0)));
        // Replaces the opening of a file on the desktop: the path is noted in abiertos and true is
        // returned as if it had opened, so no viewer starts during the tests.
        fija_apertura_escritorio([this](const QUrl& u) {
            abiertos << u.toLocalFile();
            return true;
        });
        // valida passes xmllint the schema from the test folder, so it has to be copied there
        // before a file is checked.
        QFile::copy(QStringLiteral(TARNEX_ESQUEMAS "/sepa/pain.008.001.02.xsd"), ruta("pain.008.001.02.xsd"));
    }
    void TearDown() override {
        // The handler captured this fixture, so it is taken out before the fixture is destroyed;
        // left in place, a later opening would call into a dead object.
        fija_apertura_escritorio({});
        PruebaTesoreria::TearDown();
    }

    void recibo(qint32 n, qint32 cliente, double importe, const QString& iban, const QString& entidad,
                const QString& sucursal, const QString& dc, const QString& cuenta,
                const QDate& vencimiento = QDate(2024, 6, 5), int moneda = 2) {
        QVariantMap v{{"Numero", n}, {"Cliente", cliente}, {"Importe", importe},
                      {"Vencimiento", vencimiento}, {"Estado", "Pendiente"}, {"Moneda", moneda}};
        // The IBAN alone decides for the five bank columns: with it empty they are left out of the
        // insert, as for receipt 125, instead of being stored as empty texts.
        if (!iban.isEmpty())
            v.insert({{"IBAN", iban}, {"Entidad", entidad}, {"Sucursal", sucursal}, {"DC", dc}, {"Cuenta", cuenta}});
        // Stored through the program's sealed write, which seals a receipt it creates.
        EscrituraSellada(Recibos, n, [&] { inserta(Recibos, v); });
    }

    // The remittance as the builder makes it from the search.
    Remesa remesa_del_dia() {
        Remesa r;
        r.cabecera = cabecera_nueva();
        r.cabecera.titulo = QStringLiteral("Remesa junio 2024");
        BusquedaRecibos b = busca_recibos(QStringLiteral("Pendiente"), QDate(2024, 6, 5), QDate(2024, 6, 5));
        for (ReciboEncontrado& e : b.recibos)
            if (e.NumeroRecibo == QLatin1String("126")) e.marcado = false;
        agrega_marcados(b, r.lineas);
        totales_remesa(r.lineas, r.cabecera.recibos, r.cabecera.total);
        return r;
    }

    // "&Procesar" with its save question answered by that file of the test folder.
    // The same receipts go again and again: each time by the user's choice.
    QString escribe(const DatosFicheroSepa& d, const QString& nombre = QStringLiteral("Remesa_junio_2024.xml")) {
        // Lines carry the receipt number as text, while the lookup of receipts already sent takes
        // integers.
        std::vector<qint32> numeros;
        for (const LineaRemesa& l : d.lineas) numeros.push_back(l.recibo.toInt());
        // The answer is queued only when some receipt has gone before, since only then is the
        // question asked. No is the answer that lets the receipts go again; an answer queued
        // without its question would stay waiting for a later one.
        if (!recibos_ya_remesados(numeros).empty()) msg.responde(Respuesta::No);
        msg.responde_texto(ruta(nombre));
        return generarSepa(d);
    }

    static DatosFicheroSepa datos(const Remesa& r) {
        // The fields are filled by position, so their order must match the struct. The header's
        // count and total are not handed over: the file's sums come from its lines.
        return {r.cabecera.fecha, r.cabecera.titulo, r.cabecera.cc, r.cabecera.id, r.cabecera.nm, r.lineas};
    }

    Salida valida(const QString& fichero) {
        // xmllint ends with code 0 when the file meets the schema, so callers compare codigo with
        // 0 and print texto on failure. --nonet keeps it from fetching anything and --noout from
        // echoing the document.
        return ejecuta(QStringLiteral("xmllint"),
                       {"--nonet", "--noout", "--schema", ruta("pain.008.001.02.xsd"), fichero});
    }
    // Text of the nodes that match a local-name path.
    QString xpath(const QString& fichero, const QString& expresion) {
        // xmllint ends its output with a line break, which would spoil an exact comparison, hence
        // the trim.
        return ejecuta(QStringLiteral("xmllint"), {"--nonet", "--xpath", expresion, fichero}).texto.trimmed();
    }
    static QString nodo(const QString& camino) {
        QStringList partes;
        for (const QString& p : camino.split(QLatin1Char('/'))) partes << QStringLiteral("*[local-name()='%1']").arg(p);
        return QStringLiteral("string(//") + partes.join(QLatin1Char('/')) + QLatin1Char(')');
    }
    QStringList ficheros_xml() const { return QDir(carpeta()).entryList({"*.xml"}, QDir::Files); }
    // What the folder above the program folder holds (the test's own folder).
    QStringList en_la_carpeta_encima() const {
        // Used to prove that a title such as ".." has not made the program write one level up;
        // hidden entries count too, so a leftover dot file would show.
        return QDir(encima()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    qint64 filas(const QString& tabla) {
        // The table name is spliced into the query and bracketed, so it must be a plain name given
        // by the test.
        return base_datos_empresa().valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(tabla)).toLongLong();
    }

    // Paths the program asked the desktop to open, in order. An empty list after a refusal shows
    // that no file was offered to the user.
    QStringList abiertos;
};

// The creditor's data is derived, not copied. For ES81000B00000000, the tax number, country and 00
// are turned into digits (B = 11, E = 14, S = 28): 1100000000142800 leaves 17 when divided by 97,
// and 98 - 17 = 81. The business code 000 takes no part in the sum.
TEST_F(Sepa, UnaRemesaNuevaTomaLosDatosDelAcreedor) {
    const CabeceraRemesa c = cabecera_nueva();
    // At this stage the name is in capitals and its Ñ has become N, but the accent of Í stays; it
    // is dropped only when the file is written, where the name reads PENA Y CIA.
    EXPECT_EQ(c.nm, "PENA Y CÍA, S.L.");
    EXPECT_EQ(c.cc, "ES9121000418450200051332");
    EXPECT_EQ(c.id, "ES81000B00000000");
    EXPECT_EQ(c.recibos, "0");
    // A new header starts with the text 0.00, with a point. Totals worked out later use a comma
    // and drop trailing zeros, as in 150,5, so the two forms must not be compared as text.
    EXPECT_EQ(c.total, "0.00");
    EXPECT_EQ(c.fecha, QDate(2024, 6, 5));

    // A ticked personalised identifier is taken, cleaned of its separators.
    guarda_ajuste_remesa("chkIdentificadorAcreedor", "1");
    guarda_ajuste_remesa("IdentificadorAcreedor", "ES37-001-X1234567");
    EXPECT_EQ(cabecera_nueva().id, "ES37001X1234567");
}

// The mark and the warnings are separate matters: 125 has no account and comes unmarked, raising
// filasSinMarcar, whereas 126 has a valid account and stays marked in spite of its amount of 0,
// raising only importeCero.
TEST_F(Sepa, LaBusquedaMarcaSoloCuentasValidasYNoRepiteRecibos) {
    BusquedaRecibos b = busca_recibos(QStringLiteral("Pendiente"), QDate(2024, 6, 5), QDate(2024, 6, 5));
    ASSERT_EQ(b.recibos.size(), 4);
    QStringList marcados;
    for (const auto& e : b.recibos)
        if (e.marcado) marcados << e.NumeroRecibo;
    EXPECT_EQ(marcados, QStringList({"123", "124", "126"}));
    EXPECT_TRUE(b.filasSinMarcar);
    EXPECT_TRUE(b.importeCero);
    EXPECT_EQ(b.recibos[0].CC, "ES7000491500010512345678");
    EXPECT_EQ(b.recibos[0].Importe, "100,5");
    EXPECT_EQ(b.recibos[1].NombreCliente, "Ñoño SL");
    // No receipt is in the state Remesa yet, so the same day gives an empty list: the state
    // filters as well as the dates.
    EXPECT_TRUE(busca_recibos("Remesa", QDate(2024, 6, 5), QDate(2024, 6, 5)).recibos.isEmpty());

    b.recibos[3].marcado = false;
    QList<LineaRemesa> lineas;
    // The return value is the number of lines added. The second call finds 123 and 124 already
    // among the lines and adds neither, which is what lets a user search and select again without
    // charging a client twice.
    EXPECT_EQ(agrega_marcados(b, lineas), 2);
    EXPECT_EQ(agrega_marcados(b, lineas), 0);
    QString n, total;
    totales_remesa(lineas, n, total);
    EXPECT_EQ(n, "2");
    EXPECT_EQ(total, "150,5");
}

// The file is checked at three levels: against the schema, value by value, and by an outside
// library for the check digits. The settings are then changed one at a time and the file is
// written again at the same path, so f keeps pointing to the latest one.
TEST_F(Sepa, ElFicheroLlevaLoQueElBancoEsperaYValida) {
    Remesa r = remesa_del_dia();
    r.cabecera.numero = guarda_remesa(r);
    const QString f = escribe(datos(r));
    ASSERT_EQ(f, ruta("Remesa_junio_2024.xml"));
    EXPECT_EQ(abiertos, QStringList{f});
    // The file holds clients' accounts, so neither the group nor other users may read it.
    EXPECT_EQ(QFileInfo(f).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    const Salida v = valida(f);
    EXPECT_EQ(v.codigo, 0) << v.texto.toStdString();

    struct Caso {
        const char* camino;
        const char* valor;
    };
    // Amounts go to the bank with a point and two decimals, so 100,5 becomes 100.50. A debit's
    // reference joins receipt, client and zero-based position: the second line, receipt 124 of
    // client 46, gives 124.46.1. The mandate carries the receipt number, and its date is
    // 2024-06-05 until the client has a signing date.
    for (const Caso& c : {Caso{"GrpHdr/MsgId", "B00000000Tarnex20240605103000'"},
                          Caso{"GrpHdr/CreDtTm", "2024-06-05T10:30:00"},
                          Caso{"GrpHdr/NbOfTxs", "2"},
                          Caso{"GrpHdr/CtrlSum", "150.50"},
                          Caso{"PmtInf/NbOfTxs", "2"},
                          Caso{"PmtInf/CtrlSum", "150.50"},
                          Caso{"PmtInf/PmtInfId", "ES81000B000000002024-06-05T10:30:00"},
                          Caso{"PmtInf/ReqdColltnDt", "2024-06-05"},
                          Caso{"Cdtr/Nm", "PENA Y CIA, S.L."},
                          Caso{"Cdtr/PstlAdr/AdrLine", "C/ Mayor 1, Bilbao"},
                          Caso{"CdtrAcct/Id/IBAN", "ES9121000418450200051332"},
                          Caso{"CdtrAgt/FinInstnId/BIC", "CAIXESBBXXX"},
                          Caso{"CdtrSchmeId/Id/PrvtId/Othr/Id", "ES81000B00000000"},
                          Caso{"DrctDbtTxInf[1]/PmtId/EndToEndId", "123.45.0"},
                          Caso{"DrctDbtTxInf[2]/PmtId/InstrId", "124.46.1"},
                          Caso{"DrctDbtTxInf[1]/InstdAmt", "100.50"},
                          Caso{"DrctDbtTxInf[2]/InstdAmt", "50.00"},
                          Caso{"DrctDbtTxInf[1]/DrctDbtTx/MndtRltdInf/MndtId", "123"},
                          Caso{"DrctDbtTxInf[1]/DrctDbtTx/MndtRltdInf/DtOfSgntr", "2024-06-05"},
                          Caso{"DrctDbtTxInf[1]/DbtrAgt/FinInstnId/BIC", "BSCHESMMXXX"},
                          Caso{"DrctDbtTxInf[2]/DbtrAgt/FinInstnId/BIC", "XXXXXXXXXXX"},
                          Caso{"DrctDbtTxInf[2]/Dbtr/Nm", "Nono SL"},
                          Caso{"DrctDbtTxInf[2]/DbtrAcct/Id/IBAN", "ES7620770024003102575766"},
                          Caso{"DrctDbtTxInf[1]/RmtInf/Ustrd", "05 junio 2024"}}) {
        // Positional steps keep their predicate outside the local-name test.
        QString camino = QString::fromUtf8(c.camino);
        // The part before the bracket is the whole path when there is no bracket, so plain paths
        // are finished here; for a positional path the result is replaced below.
        QString expr = nodo(camino.section(QLatin1Char('['), 0, 0));
        if (camino.contains(QLatin1Char('['))) {
            const QString pos = camino.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0);
            // For "DrctDbtTxInf[2]/Dbtr/Nm" pos is 2 and what follows the bracket is "/Dbtr/Nm";
            // mid(1) drops the leading slash, since each step adds its own.
            const QString resto = camino.section(QLatin1Char(']'), 1).mid(1);
            // The inner parentheses make the position count over the whole document. Without them
            // [2] would mean the second such child of its own parent.
            expr = QStringLiteral("string((//*[local-name()='DrctDbtTxInf'])[%1]").arg(pos);
            for (const QString& p : resto.split(QLatin1Char('/'))) expr += QStringLiteral("/*[local-name()='%1']").arg(p);
            expr += QLatin1Char(')');
        }
        EXPECT_EQ(xpath(f, expr).toStdString(), c.valor) << c.camino;
    }
    // The bytes are kept from this first writing and serve again further down as the base of the
    // two spoilt copies, untouched by the files written in between.
    const QByteArray texto = [&] {
        QFile x(f);
        x.open(QIODevice::ReadOnly);
        return x.readAll();
    }();
    EXPECT_FALSE(texto.mid(texto.indexOf("<Document")).trimmed().contains('\n')) << "no whitespace between elements";

    // The accounts and the creditor identifier pass an independent check.
    const Salida stdnum = ejecuta("/usr/bin/python3",
                                  {"-c", "import sys\nfrom stdnum import iban\nfrom stdnum.eu import at_02\n"
                                         "ok = all(iban.is_valid(a) for a in sys.argv[2:]) and at_02.is_valid(sys.argv[1])\n"
                                         "sys.exit(0 if ok else 1)",
                                   xpath(f, nodo("CdtrSchmeId/Id/PrvtId/Othr/Id")), xpath(f, nodo("CdtrAcct/Id/IBAN")),
                                   "ES7000491500010512345678", "ES7620770024003102575766"});
    EXPECT_EQ(stdnum.codigo, 0) << stdnum.texto.toStdString();

    // The mandate is dated when the client signed it.
    base_datos_empresa().Execute("UPDATE Clientes SET FechaFirma = ? WHERE Codigo = 45", {QDate(2019, 2, 1)});
    escribe(datos(r));
    EXPECT_EQ(xpath(f, "string((//*[local-name()='DtOfSgntr'])[1])"), "2019-02-01");
    EXPECT_EQ(valida(f).codigo, 0);

    // "Rellenar Bic con X" cleared: an unknown bank is written as not provided.
    guarda_ajuste_remesa("RellenarBic", "0");
    escribe(datos(r));
    // An unknown bank moves from the BIC element to Othr/Id, whereas the known bank of the first
    // debit keeps its BIC: the setting affects only banks without a code.
    EXPECT_EQ(xpath(f, "string((//*[local-name()='DrctDbtTxInf'])[2]/*[local-name()='DbtrAgt']//*[local-name()='Othr']/*[local-name()='Id'])"),
              "NOTPROVIDED");
    EXPECT_EQ(xpath(f, "string((//*[local-name()='DrctDbtTxInf'])[1]/*[local-name()='DbtrAgt']//*[local-name()='BIC'])"),
              "BSCHESMMXXX");
    EXPECT_EQ(valida(f).codigo, 0);

    // The schema itself refuses a blank inside an IBAN and a negative amount.
    for (const auto& [de, a] : {std::pair<QByteArray, QByteArray>{"ES7000491500010512345678", "ES70 0049 1500 01 0512345678"},
                                {"<InstdAmt Ccy=\"EUR\">100.50", "<InstdAmt Ccy=\"EUR\">-1.00"}}) {
        QByteArray malo = texto;
        // Only one detail of a valid file is altered in each round. Should the searched text not
        // be found, the copy would remain valid and the expectation would fail, so the test cannot
        // pass by accident.
        malo.replace(de, a);
        QFile m(ruta("malo.xml"));
        m.open(QIODevice::WriteOnly);
        m.write(malo);
        m.close();
        EXPECT_NE(valida(ruta("malo.xml")).codigo, 0) << a.constData();
    }
}

// The total on screen follows the company's decimals, but the bank's sum must be exact. With 0
// decimals, 1234,50 + 0,06 is shown as 1235 while the file carries 1234.56; a sum taken from the
// rounded header would not match its debits.
TEST_F(Sepa, LosTotalesDelFicheroSonLosDeSusLineas) {
    estado().DecTotalDocumento = 0;
    Remesa r = remesa_del_dia();
    r.lineas[0].importe = "1234,50";
    r.lineas[1].importe = "0,06";
    totales_remesa(r.lineas, r.cabecera.recibos, r.cabecera.total);
    EXPECT_EQ(r.cabecera.total, "1235");
    const QString f = escribe(datos(r));
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(xpath(f, nodo("GrpHdr/CtrlSum")), "1234.56");
    EXPECT_EQ(xpath(f, nodo("PmtInf/CtrlSum")), "1234.56");
    EXPECT_EQ(xpath(f, nodo("PmtInf/NbOfTxs")), "2");
    EXPECT_EQ(valida(f).codigo, 0);
}

// A refund of a rectifying invoice falls due beside a normal receipt: a debit cannot pay it back,
// so the search lists it unmarked and the day's remittance is written with the other alone.
TEST_F(Sepa, UnAbonoSeListaSinMarcarYNoImpideLaRemesa) {
    // A day later than the fixture's receipts, so the search finds just the two created here.
    const QDate dia(2024, 6, 6);
    // The account is the good one of receipt 123, so the sign of the amount is the only reason for
    // this receipt to come unmarked.
    recibo(127, 45, -30, "ES70", "0049", "1500", "01", "0512345678", dia);
    recibo(128, 46, 40, "ES76", "2077", "0024", "00", "3102575766", dia);
    const BusquedaRecibos b = busca_recibos(QStringLiteral("Todos"), dia, dia);
    ASSERT_EQ(b.recibos.size(), 2);
    EXPECT_EQ(b.recibos[0].Importe, "-30");
    EXPECT_FALSE(b.recibos[0].marcado);
    EXPECT_TRUE(b.recibos[1].marcado);
    EXPECT_TRUE(b.importeNegativo);
    // This flag speaks of missing bank data and has its own warning; a refund raises
    // importeNegativo instead, so the user is not sent to look for an account that is there.
    EXPECT_FALSE(b.filasSinMarcar);
    EXPECT_FALSE(busca_recibos(QStringLiteral("Todos"), QDate(2024, 6, 5), QDate(2024, 6, 5)).importeNegativo);

    Remesa r;
    r.cabecera = cabecera_nueva();
    r.cabecera.titulo = QStringLiteral("Remesa 6 junio");
    EXPECT_EQ(agrega_marcados(b, r.lineas), 1);
    totales_remesa(r.lineas, r.cabecera.recibos, r.cabecera.total);
    EXPECT_EQ(r.cabecera.total, "40");
    const QString f = escribe(datos(r), QStringLiteral("Remesa_6_junio.xml"));
    ASSERT_FALSE(f.isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_EQ(valida(f).codigo, 0);
    EXPECT_EQ(xpath(f, nodo("GrpHdr/CtrlSum")), "40.00");
    EXPECT_EQ(xpath(f, nodo("DrctDbtTxInf/DrctDbtTx/MndtRltdInf/MndtId")), "128");
}

// A receipt kept in pesetas, of no invoice, is listed and debited as its euros at the rate, and
// recorded so; a line that carries the pesetas figure refuses the file, naming the receipt.
TEST_F(Sepa, UnReciboEnPesetasVaAlBancoEnEuros) {
    // The rate is pesetas per euro: 60399 / 166.386 = 363.0053, which rounds to 363.01. In these
    // receipts Moneda 1 marks pesetas and 2 euros.
    estado().RelacionMonedas = 166.386;
    const QDate dia(2024, 6, 7);
    recibo(130, 45, 60399, "ES70", "0049", "1500", "01", "0512345678", dia, 1);
    const BusquedaRecibos b = busca_recibos(QStringLiteral("Todos"), dia, dia);
    ASSERT_EQ(b.recibos.size(), 1);
    EXPECT_EQ(b.recibos[0].Importe, "363,01");
    Remesa r;
    r.cabecera = cabecera_nueva();
    r.cabecera.titulo = QStringLiteral("Pesetas");
    agrega_marcados(b, r.lineas);
    totales_remesa(r.lineas, r.cabecera.recibos, r.cabecera.total);
    EXPECT_EQ(r.cabecera.total, "363,01");
    const QString f = escribe(datos(r), QStringLiteral("Pesetas.xml"));
    ASSERT_FALSE(f.isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_EQ(valida(f).codigo, 0);
    EXPECT_EQ(xpath(f, nodo("DrctDbtTxInf/InstdAmt")), "363.01");
    EXPECT_EQ(xpath(f, nodo("GrpHdr/CtrlSum")), "363.01");
    ASSERT_EQ(recibos_ya_remesados({130}).size(), 1u);
    // The comparison is exact, so the record must hold the rounded figure; an unrounded 363.0053
    // or the original 60399 would fail.
    EXPECT_EQ(recibos_ya_remesados({130})[0].importe, 363.01);

    // Puts the pesetas figure back into the line, as if it had skipped the conversion. The file
    // must be refused, since the bank would read it as 60399 euros.
    r.lineas[0].importe = QStringLiteral("60399");
    msg.limpia();
    EXPECT_TRUE(escribe(datos(r), QStringLiteral("Pesetas2.xml")).isEmpty());
    EXPECT_TRUE(msg.ultimo().texto.contains("- Recibo 130: la línea lleva 60.399,00 y el recibo son 363,01 euros"))
        << msg.ultimo().texto.toStdString();
    EXPECT_FALSE(QFile::exists(ruta("Pesetas2.xml")));
}

// A refusal has to come before anything is written and must name every bad receipt in a single
// message, so the user can correct them in one go.
TEST_F(Sepa, UnaRemesaQueElBancoRechazariaNoDejaFichero) {
    struct Caso {
        const char* nombre;
        std::function<void(DatosFicheroSepa&)> cambia;
        QString mensaje;
    };
    // Each receipt named with why: the bank would refuse the whole file for one.
    const QString revise = QStringLiteral("No se ha generado el fichero. Revise estos recibos:\n");
    const QString borrado = QStringLiteral("\n- Recibo 124: no existe");
    // The remittance is built before receipt 124 is deleted, so its lines still name it. That is
    // why each expected list of receipts ends with 124 as missing, after the fault put into 123.
    const Remesa r = remesa_del_dia();
    base_datos_empresa().Execute("DELETE FROM [Recibos de Clientes] WHERE Numero = 124");
    // In the grouped account the digits are right and only the blanks are wrong; in ES92 the check
    // digits are off by one from the valid ES91. An empty expected text means that only the
    // refusal and its single message are checked, not the wording.
    const std::vector<Caso> casos{
        {"sin lineas", [](DatosFicheroSepa& d) { d.lineas.clear(); }, "No hay ningún recibo que remesar"},
        {"iban agrupado", [](DatosFicheroSepa& d) { d.lineas[0].cc = "ES91 2100 0418 4502 0005 1332"; },
         revise + "- Recibo 123: la cuenta «ES91 2100 0418 4502 0005 1332» no es un IBAN correcto" + borrado},
        {"digitos malos", [](DatosFicheroSepa& d) { d.lineas[0].cc = "ES9221000418450200051332"; },
         revise + "- Recibo 123: la cuenta «ES9221000418450200051332» no es un IBAN correcto" + borrado},
        {"importe cero", [](DatosFicheroSepa& d) { d.lineas[0].importe = "0"; },
         revise + "- Recibo 123: su importe es 0,00: no hay nada que cobrar" + borrado},
        {"importe negativo", [](DatosFicheroSepa& d) { d.lineas[0].importe = "-5"; },
         revise + "- Recibo 123: su importe es negativo (-5,00)" + borrado},
        {"identificador malo", [](DatosFicheroSepa& d) { d.id = "ES12001X1234567"; }, {}},
        {"titulo ..", [](DatosFicheroSepa& d) { d.titulo = ".."; }, {}},
        {"titulo /", [](DatosFicheroSepa& d) { d.titulo = "/"; }, {}},
        {"titulo :", [](DatosFicheroSepa& d) { d.titulo = ":"; }, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        msg.limpia();
        DatosFicheroSepa d = datos(r);
        c.cambia(d);
        // generarSepa is called directly, with no file name queued: these refusals must come
        // before the save question. A file question is recorded too, so the single entry expected
        // below also shows that none was asked.
        EXPECT_TRUE(generarSepa(d).isEmpty());
        ASSERT_EQ(msg.registro().size(), 1u);
        if (!c.mensaje.isEmpty()) EXPECT_EQ(msg.ultimo().texto.toStdString(), c.mensaje.toStdString());
        // The hidden filter matters: a title of dots could leave a file whose name starts with a
        // point, which a normal listing would not show.
        EXPECT_EQ(QDir(carpeta()).entryList({"*.xml"}, QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(en_la_carpeta_encima(), QStringList({"programa"}));
    }
    EXPECT_TRUE(abiertos.isEmpty());

    // A file that cannot be written: the standard error, nothing left behind.
    base_datos_empresa().Execute("INSERT INTO [Recibos de Clientes] (Numero, Cliente, Importe, Estado) VALUES (124, 46, 50, 'Pendiente')");
    // A folder with the file's own name takes its place, so the writing has to fail. The listing
    // below asks for files only, so this folder does not count and a temporary leftover would.
    ASSERT_TRUE(QDir(carpeta()).mkdir("Remesa_junio_2024.xml"));
    msg.limpia();
    EXPECT_TRUE(escribe(datos(r)).isEmpty());
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error")) << msg.ultimo().texto.toStdString();
    EXPECT_EQ(QDir(carpeta()).entryList({"Remesa*"}, QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_TRUE(abiertos.isEmpty());
}

// The title holds an apostrophe, which would break a query that pasted the text in unescaped. The
// round trip also shows what is stored with a line and what is looked up again: the account and
// amount are kept, while the state is read from the receipt.
TEST_F(Sepa, GuardarYLeerUnaRemesa) {
    Remesa r = remesa_del_dia();
    r.cabecera.titulo = "Remesa d'ejemplo";
    const qint32 n = guarda_remesa(r);
    ASSERT_GT(n, 0);
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT BIC FROM Remesa_linea WHERE Recibo = 124").toString(),
              "XXXXXXXXXXX");
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT CreDtTm FROM Remesa_cabecera").toString(), "2024-06-05");
    base_datos_empresa().Execute("DELETE FROM [Recibos de Clientes] WHERE Numero = 124");

    auto leida = lee_remesa(n);
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->cabecera.titulo, "Remesa d'ejemplo");
    EXPECT_EQ(leida->cabecera.cc, "ES9121000418450200051332");
    ASSERT_EQ(leida->lineas.size(), 2);
    // Receipt 124 was deleted after the save. Its line is still returned, with a notice in place
    // of the state, and the total still includes its 50.
    EXPECT_EQ(leida->lineas[0].estado, "Pendiente");
    EXPECT_EQ(leida->lineas[1].estado, " ¡¡ NO EXISTE !! ");
    EXPECT_EQ(leida->cabecera.total, "150,5");

    // A save replaces the lines; one that fails midway leaves what was stored.
    leida->lineas.removeLast();
    guarda_remesa(*leida);
    EXPECT_EQ(filas("Remesa_linea"), 1);
    // The overlong name of 80 letters makes the save throw. One line remaining, not none or two,
    // shows that removing the old lines and storing the new ones succeed or fail as one.
    leida->lineas << LineaRemesa{"124", QString(80, QLatin1Char('N')), "ES7620770024003102575766", "50", {}, false};
    EXPECT_THROW(guarda_remesa(*leida), ErrorTarnex);
    EXPECT_EQ(filas("Remesa_linea"), 1);
    EXPECT_EQ(filas("Remesa_cabecera"), 1);
    // Number 0 asks for a new remittance, so here a header would be inserted before the bad line;
    // the count staying at 1 shows that it is undone as well.
    leida->cabecera.numero = 0;
    EXPECT_THROW(guarda_remesa(*leida), ErrorTarnex);
    EXPECT_EQ(filas("Remesa_cabecera"), 1);
}

// The state is part of a sealed receipt, so a change must go through the sealed write. A plain
// UPDATE would risk a seal that no longer matches; the last check reads the seal after the change.
TEST_F(Sepa, ElCambioDeEstadoTocaSoloSusRecibosYMantieneElSello) {
    cambia_estado_recibos({123}, "Remesa");
    EXPECT_EQ(estado_recibo("123"), "Remesa");
    EXPECT_EQ(estado_recibo("124"), "Pendiente");
    EXPECT_EQ(SelloHashDocumento(Recibos, 123, false), "Emitida");
}


// --- the windows -------------------------------------------------------------------------------

class VentanasSepa : public Sepa {
protected:
    std::unique_ptr<SepaHistoricoEmision> abre_emision(qint32 consulta = 0) {
        auto e = std::make_unique<SepaHistoricoEmision>();
        // The property has to be set before inicio_formulario, which prepares the window from it:
        // 0 gives a new remittance and any other number opens the stored one.
        e->setProperty("consulta", consulta);
        e->inicio_formulario();
        e->show();
        procesa();
        return e;
    }
    // It returns void because a fatal gtest assertion can only be used in such a function, and
    // failing here leaves the helper, not the test. A click on a disabled button has no effect, so
    // callers check the outcome.
    static void pulsa(QWidget* w, const char* nombre) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(nombre));
        ASSERT_NE(b, nullptr) << nombre;
        b->click();
    }
    static void elige(QComboBox* c, const QString& texto) {
        c->setCurrentIndex(c->findText(texto));
        // Changing the index from code does not emit activated, which Qt sends only for a user's
        // choice, so it is emitted by hand to run what the window ties to it.
        emit c->activated(c->currentIndex());
    }
    // What the list shows: a column's texts, the receipts whose box is ticked, a cell.
    static QStringList columna(QTreeView* t, int c) {
        QStringList r;
        for (int i = 0; i < t->model()->rowCount(); ++i) r << texto(t, i, c);
        return r;
    }
    // The box is in column 0 and the receipt number in column 1, so the check state is read from
    // one cell and the text from the other.
    static QStringList marcadas(QTreeView* t) {
        QStringList r;
        for (int i = 0; i < t->model()->rowCount(); ++i)
            if (t->model()->index(i, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked) r << texto(t, i, 1);
        return r;
    }
    static QString texto(QTreeView* t, int fila, int c) { return t->model()->index(fila, c).data().toString(); }
    // Ticks or clears a row's box, as a click on it does.
    static void marca(QTreeView* t, int fila, bool si) {
        // Setting the data through the model goes past the view, which would stop a user from
        // ticking a row that has no box; the flag is therefore checked first.
        ASSERT_TRUE(t->model()->flags(t->model()->index(fila, 0)) & Qt::ItemIsUserCheckable);
        t->model()->setData(t->model()->index(fila, 0), si ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    static void elige_fila(QTreeView* t, int fila) { t->setCurrentIndex(t->model()->index(fila, 0)); }
    // Searches the day's pending receipts and adds all but 126.
    void selecciona(SepaHistoricoEmision& e) {
        // The dates are left as the window offers them, which is 5 June by the fixed clock.
        // Receipt 126 is found by its number and not by its row, and the warnings of the search
        // stay in msg, so callers clear it before counting messages.
        pulsa(&e, "btnRecBuscar");
        elige(e.comEstado, "Pendiente");
        pulsa(&e, "cmdMostrar");
        for (int i = 0; i < e.lvRegistros->model()->rowCount(); ++i)
            if (texto(e.lvRegistros, i, 1) == "126") marca(e.lvRegistros, i, false);
        pulsa(&e, "btnSeleccionar");
    }
    QString estado_de(qint32 n) { return fila(Recibos, "Numero", n).value("Estado").toString(); }
    // Debian's own interpreter, which has the Debian modules.
    Salida python(const QString& codigo) { return ejecuta("/usr/bin/python3", {"-c", codigo}); }
};

// Walks one new remittance through each step a user takes: search, select, save, write the file,
// print and export. The database and the files on disk are checked along the way, not just the
// screen.
TEST_F(VentanasSepa, ElCaminoDeUnaRemesaNuevaHastaElFichero) {
    auto e = abre_emision();
    EXPECT_EQ(e->windowTitle(), "Emision Sepa");
    EXPECT_EQ(e->cmbEstado->currentText(), "Abierta");
    EXPECT_EQ(e->txtRecibos->text(), "0");
    EXPECT_EQ(e->txtTotal->text(), "0.00");
    EXPECT_EQ(e->txtNm->text(), "PENA Y CÍA, S.L.");
    EXPECT_EQ(e->txtCC->text(), "ES9121000418450200051332");
    EXPECT_EQ(e->txtId->text(), "ES81000B00000000");

    pulsa(e.get(), "btnRecBuscar");
    EXPECT_TRUE(e->frmBuscar->isVisible());
    elige(e->comEstado, "Pendiente");
    pulsa(e.get(), "cmdMostrar");
    EXPECT_EQ(columna(e->lvRegistros, 1), QStringList({"123", "124", "125", "126"}));
    EXPECT_EQ(marcadas(e->lvRegistros), QStringList({"123", "124", "126"}));
    // One warning for each kind of trouble, in this order: 125 without bank data, then 126 with an
    // amount of 0.
    ASSERT_EQ(msg.registro().size(), 2u);
    EXPECT_EQ(msg.registro()[0].texto, "ATENCIÓN, HAY FILAS DE RECIBOS NO MARCADAS DEBIDO A QUE ESOS RECIBOS TIENEN "
                                       "LOS DATOS BANCARIOS INCOMPLETOS.");
    EXPECT_EQ(msg.registro()[0].titulo, "Aviso");
    EXPECT_EQ(msg.registro()[1].texto, "ATENCIÓN, HAY RECIBOS CON IMPORTE 0 Y ESTAN MARCADO REVISALO.");
    marca(e->lvRegistros, 3, false);
    pulsa(e.get(), "btnSeleccionar");
    EXPECT_FALSE(e->frmBuscar->isVisible());
    EXPECT_EQ(e->txtRecibos->text(), "2");
    EXPECT_EQ(e->txtTotal->text(), "150,5");
    // Receipts already among the lines are not added again.
    pulsa(e.get(), "btnRecBuscar");
    pulsa(e.get(), "btnSeleccionar");
    EXPECT_EQ(columna(e->gridListados, 1), QStringList({"123", "124"}));

    // A title that is no file name exports nothing, anywhere.
    for (const char* t : {"..", "/", ":"}) {
        // cmdExcel_Click returns the path it wrote, so an empty text means that nothing was
        // exported.
        e->txtTitulo->setText(t);
        EXPECT_TRUE(e->cmdExcel_Click().isEmpty()) << t;
    }
    EXPECT_EQ(QDir(carpeta()).entryList({"*.xlsx"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(en_la_carpeta_encima(), QStringList({"programa"}));

    e->txtTitulo->setText("Remesa junio 2024");
    pulsa(e.get(), "btnGuardar");
    EXPECT_EQ(filas("Remesa_cabecera"), 1);
    EXPECT_EQ(filas("Remesa_linea"), 2);
    const QString numero = base_datos_empresa().valor_consulta("SELECT ID_remesa_cabecera FROM Remesa_cabecera").toString();
    // Saving gives the remittance its number, and the window must show it; a later save then
    // updates this remittance and does not create a second one.
    EXPECT_EQ(e->txtRemesa->text(), numero);
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT BIC FROM Remesa_linea WHERE Recibo = 124").toString(), "XXXXXXXXXXX");

    const QString f = ruta("Remesa_junio_2024.xml");
    // The answers are queued ahead: the file's name, the acceptance, and the refusal to mark the
    // receipts, which are therefore still pending when printed and exported.
    msg.responde_texto(f);
    msg.responde(Respuesta::Aceptar);
    msg.responde(Respuesta::No);  // the marking offered after the file waits
    pulsa(e.get(), "btnProcesar");
    ASSERT_TRUE(QFile::exists(f));
    EXPECT_TRUE(msg.ultimo().texto.startsWith("El fichero no cambia el estado de sus 2 recibos")) << msg.ultimo().texto.toStdString();
    EXPECT_EQ(valida(f).codigo, 0);
    EXPECT_EQ(xpath(f, nodo("GrpHdr/CtrlSum")), "150.50");
    EXPECT_EQ(abiertos, QStringList{f});

    // The lines print and export as the window shows them; the print names the search's range.
    const QString impreso = imprime_pdf([&] { e->cmdImprimir_Click(); });
    EXPECT_TRUE(impreso.contains("Emision Sepa"));
    EXPECT_TRUE(impreso.contains("CORRESPONDIENTE ENTRE LAS FECHAS 05/06/2024 Y 05/06/2024"));
    EXPECT_TRUE(impreso.contains("CLIENTE UNO SA"));
    EXPECT_TRUE(impreso.contains("Fecha de emisión: 05/06/24"));
    const QString x = e->cmdExcel_Click();
    // The title goes into the file name with its blanks turned into underscores, behind the prefix
    // sepa_.
    ASSERT_EQ(x, ruta("sepa_Remesa_junio_2024.xlsx"));
    const Salida celdas = python(QStringLiteral("import openpyxl\nws = openpyxl.load_workbook(r'%1').active\n"
                                                "print([[c.value for c in r] for r in ws.iter_rows()])").arg(x));
    // In the printed list 123 and 100.5 stand without quotes, so the receipt and the amount were
    // stored as numbers a sheet can add up, while the account stays text.
    EXPECT_EQ(celdas.texto.trimmed(),
              "[['Recibo ', 'Cliente', 'CC', 'Importe ', 'Estado'], [123, 'CLIENTE UNO SA', 'ES7000491500010512345678', "
              "100.5, 'Pendiente'], [124, 'Ñoño SL', 'ES7620770024003102575766', 50, 'Pendiente']]")
        << celdas.texto.toStdString();
}

// The window's side of the refund case: a single warning of its own, and «Seleccionar» takes only
// the ticked 128, so the total is 40 and not 40 - 30 = 10.
TEST_F(VentanasSepa, UnAbonoSeMuestraSinMarcarYSeAvisa) {
    const QDate dia(2024, 6, 6);
    recibo(127, 45, -30, "ES70", "0049", "1500", "01", "0512345678", dia);
    recibo(128, 46, 40, "ES76", "2077", "0024", "00", "3102575766", dia);
    auto e = abre_emision();
    pulsa(e.get(), "btnRecBuscar");
    // Both ends of the range are moved to 6 June; with the offered dates the search would list the
    // fixture's receipts and their two warnings.
    e->txtFechaInicio->setDate(dia);
    e->txtFechaFin->setDate(dia);
    pulsa(e.get(), "cmdMostrar");
    EXPECT_EQ(columna(e->lvRegistros, 1), QStringList({"127", "128"}));
    EXPECT_EQ(marcadas(e->lvRegistros), QStringList({"128"}));
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_EQ(msg.registro()[0].texto, "ATENCIÓN, HAY RECIBOS CON IMPORTE NEGATIVO (ABONOS) QUE NO SE HAN MARCADO: UNA "
                                       "REMESA DE ADEUDOS NO PUEDE COBRARLOS.");
    EXPECT_EQ(msg.registro()[0].titulo, "Aviso");
    pulsa(e.get(), "btnSeleccionar");
    EXPECT_EQ(columna(e->gridListados, 1), QStringList({"128"}));
    EXPECT_EQ(e->txtTotal->text(), "40");
}

// One window is taken through the ways of changing a state: no option chosen, cancelled, without
// the right, accepted, and one by one in the modify frame. The chosen state survives a cancel and
// a refusal, so the later presses need no new choice.
TEST_F(VentanasSepa, CambiosDeEstadoDeLosRecibos) {
    auto e = abre_emision();
    selecciona(*e);
    msg.limpia();
    elige(e->cmCambioEstado, "Seleccione");
    pulsa(e.get(), "btnProcesarEstados");
    EXPECT_EQ(msg.ultimo().texto, "Seleccione una opcion");

    // Cancel stores nothing.
    marca(e->gridListados, 0, true);
    elige(e->cmCambioEstado, "Remesa");
    // Cancelling must come before the save as well: neither the receipt nor the unsaved remittance
    // reaches the database.
    msg.responde(Respuesta::Cancelar);
    pulsa(e.get(), "btnProcesarEstados");
    EXPECT_EQ(msg.ultimo().texto, "¿Desea Actualizar el estado de todos los recibo?");
    EXPECT_EQ(msg.ultimo().titulo, "Confirmar Cambio Estado");
    EXPECT_EQ(estado_de(123), "Pendiente");
    EXPECT_EQ(filas("Remesa_cabecera"), 0);

    // Without the right nothing is asked or changed.
    QStringList sin = derechos_usuario();
    // The right is removed from a copy, so the full list can be granted again below from
    // derechos_usuario().
    sin.removeAll("C93");
    derechos(sin);
    msg.limpia();
    pulsa(e.get(), "btnProcesarEstados");
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual PEPE no tiene acceso a esta opción.");
    EXPECT_EQ(estado_de(123), "Pendiente");
    derechos(derechos_usuario());

    // OK: the unsaved lines are stored first, then only the marked receipt changes, resealed.
    msg.responde(Respuesta::Aceptar);
    pulsa(e.get(), "btnProcesarEstados");
    EXPECT_EQ(estado_de(123), "Remesa");
    EXPECT_EQ(estado_de(124), "Pendiente");
    EXPECT_EQ(SelloHashDocumento(Recibos, 123, false), "Emitida");
    // Two lines are stored although only one receipt was ticked: the whole remittance is saved
    // before the change of state, which affects the ticked receipt alone.
    EXPECT_EQ(filas("Remesa_linea"), 2);
    EXPECT_EQ(columna(e->gridListados, 5), QStringList({"Remesa", "Pendiente"}));
    EXPECT_EQ(e->cmCambioEstado->currentText(), "Seleccione");

    // The modify frame asks before it changes one receipt.
    elige_fila(e->gridListados, 1);
    e->gridListados_DblClick();
    EXPECT_TRUE(e->FrmMod->isVisible());
    EXPECT_EQ(e->txtModRecibo->text(), "124");
    EXPECT_FALSE(e->txtModImporte->isEnabled());
    msg.responde(Respuesta::Aceptar);
    elige(e->comModEstado, "Pagado");
    EXPECT_EQ(msg.ultimo().texto, "¿Desea Actualizar el estado del recibo?");
    EXPECT_EQ(estado_de(124), "Pagado");
    EXPECT_EQ(texto(e->gridListados, 1, 5), "Pagado");

    // A deleted receipt shows as missing when the remittance is read again.
    base_datos_empresa().Execute("DELETE FROM [Recibos de Clientes] WHERE Numero = 124");
    e->iniciarDocumento();
    EXPECT_EQ(texto(e->gridListados, 1, 5), " ¡¡ NO EXISTE !! ");
}

// Removing a line stores what is left at once, so the header and the one remaining line exist
// without pressing «Guardar».
TEST_F(VentanasSepa, QuitarUnaLineaGuardaYSalirPreguntaPorLoNoGuardado) {
    auto e = abre_emision();
    selecciona(*e);
    elige_fila(e->gridListados, 0);
    pulsa(e.get(), "btneliminarLin");
    EXPECT_EQ(filas("Remesa_cabecera"), 1);
    EXPECT_EQ(filas("Remesa_linea"), 1);
    EXPECT_EQ(columna(e->gridListados, 1), QStringList({"124"}));
    EXPECT_EQ(e->txtTotal->text(), "50");

    // Adds back only 123, since 124 is still among the lines. This change is not stored, so
    // leaving has to ask: Cancel keeps the window open, while Yes stores both lines and closes it.
    selecciona(*e);
    msg.limpia();
    msg.responde(Respuesta::Cancelar);
    pulsa(e.get(), "cmdSalir");
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(msg.ultimo().texto, "¿Desea guardar los cambios de la remesa?");
    msg.responde(Respuesta::Si);
    pulsa(e.get(), "cmdSalir");
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(filas("Remesa_linea"), 2);
}

// The history window also holds the remittance settings. The test starts from none stored, to see
// the defaults, then follows the settings into a new remittance and ends with the list, its print
// and its export.
TEST_F(VentanasSepa, ElHistoricoGuardaLosAjustesQueCambiaYListaSuPeriodo) {
    base_datos_empresa().Execute("DELETE FROM Configuraciones");
    std::unique_ptr<QWidget> w(crea_ventana("SepaHistorico"));
    auto* a = qobject_cast<SepaHistorico*>(w.get());
    ASSERT_NE(a, nullptr);
    // The temporary owner deletes the window at the end of this statement, so the pointer is only
    // compared with null and not kept.
    ASSERT_NE(dynamic_cast<frmbic*>(std::unique_ptr<QWidget>(crea_ventana("frmbic")).get()), nullptr);
    EXPECT_EQ(a->txtCodigoComercialAcreedor->text(), "000");
    EXPECT_EQ(a->txtFechaInicio->date(), QDate(2024, 1, 1));
    EXPECT_EQ(a->txtFechaFin->date(), QDate(2024, 12, 31));
    EXPECT_FALSE(a->txtIdentificadorAcreedor->isEnabled());
    a->txtIban->setText("ES91");
    // The box starts clear, so the two clicks tick it and clear it again. The field must then show
    // the identifier worked out from the company, here with its separators.
    a->chkIdentificadorAcreedor->click();
    a->chkIdentificadorAcreedor->click();
    EXPECT_EQ(a->txtIdentificadorAcreedor->text(), "ES81-000-B00000000");

    // Two windows: the untouched one closed last does not undo the other's change.
    SepaHistorico b;
    a->txtEntidad->setText("2100");
    a->close();
    b.close();
    EXPECT_EQ(lee_ajuste_remesa("EntidadRemesaRecibos"), "2100");
    EXPECT_EQ(lee_ajuste_remesa("ibanRemesaRecibos"), "ES91");

    // A ticked personalised identifier reaches a new remittance, and a bad one stops the file.
    guarda_ajuste_remesa("SucursalRemesaRecibos", "0418");
    guarda_ajuste_remesa("DCRemesaRecibos", "45");
    guarda_ajuste_remesa("CuentaRemesaRecibos", "0200051332");
    guarda_ajuste_remesa("chkIdentificadorAcreedor", "1");
    // The right check digits for X1234567 are 37, so 12 is wrong. The window still shows the
    // identifier as typed, and it is the generation of the file that refuses it.
    guarda_ajuste_remesa("IdentificadorAcreedor", "ES12-001-X1234567");
    auto e = abre_emision();
    EXPECT_EQ(e->txtId->text(), "ES12001X1234567");
    selecciona(*e);
    e->txtTitulo->setText("Junio");
    msg.limpia();
    pulsa(e.get(), "btnProcesar");
    EXPECT_TRUE(ficheros_xml().isEmpty());
    EXPECT_EQ(msg.registro().size(), 1u);

    // Without the right the settings are shown read-only and not written.
    QStringList sin = derechos_usuario();
    sin.removeAll("C153");
    derechos(sin);
    {
        SepaHistorico c;
        EXPECT_FALSE(c.txtEntidad->isEnabled());
        c.txtEntidad->setText("9999");
        c.close();
    }
    EXPECT_EQ(lee_ajuste_remesa("EntidadRemesaRecibos"), "2100");

    // The list and its print hold the range's remittances only.
    for (const auto& [titulo, dia] : {std::pair<QString, QString>{"Enero", "2024-01-15"}, {"Pasada", "2023-12-31"}})
        base_datos_empresa().Execute("INSERT INTO Remesa_cabecera (Titulo, CreDtTm, NbOfTxs, CtrlSum) VALUES (?, ?, '1', '10')",
                                     {titulo, dia});
    SepaHistorico h;
    EXPECT_EQ(h.gridListados->rowCount(), 1);
    QString tamano;
    const QString texto = imprime_pdf([&] { h.cmdImprimir_Click(); }, &tamano);
    EXPECT_TRUE(texto.contains("Historicos Sepa"));
    EXPECT_TRUE(texto.contains("CORRESPONDIENTE ENTRE LAS FECHAS 01/01/2024 Y 31/12/2024"));
    EXPECT_TRUE(texto.contains("Enero"));
    EXPECT_FALSE(texto.contains("Pasada"));
    // The size is in points: an A4 sheet is 595 by 842, so the larger figure first means the page
    // lies on its side.
    EXPECT_TRUE(tamano.startsWith("842 x 595")) << tamano.toStdString();  // landscape
    // A double click opens the remittance in the builder, and the list is read again after it.
    h.gridListados->setCurrentCell(0, 0);
    QString abierta;
    // The double click does not return until the remittance is closed, so the reading and the
    // closing are queued first and run inside that wait. Without them the test would hang.
    QTimer::singleShot(0, &h, [&] {
        abierta = h.emision().txtTitulo->text();
        h.emision().close();
    });
    // Changed behind the window's back: the list was loaded with 10, so finding 11 afterwards
    // proves a new reading and not a repaint.
    base_datos_empresa().Execute("UPDATE Remesa_cabecera SET CtrlSum = '11' WHERE Titulo = 'Enero'");
    h.gridListados_DblClick();
    EXPECT_EQ(abierta, "Enero");
    EXPECT_EQ(h.gridListados->item(0, 4)->text(), "11");

    const QString x = h.cmdExcel_Click();
    EXPECT_EQ(x, ruta("Historicos Sepa.xlsx"));
    const Salida celdas = python(QStringLiteral("import openpyxl\nws = openpyxl.load_workbook(r'%1').active\n"
                                                "print(ws.max_row, ws['D2'].value)").arg(x));
    EXPECT_EQ(celdas.texto.trimmed(), "2 Enero") << celdas.texto.toStdString();
}

// A stored remittance of `n` receipts of one client, numbered from 1000.
qint32 remesa_grande(int n) {
    Remesa r;
    r.cabecera = cabecera_nueva();
    r.cabecera.fecha = QDate(2024, 6, 5);
    r.cabecera.titulo = QStringLiteral("Remesa grande");
    BaseDatos& bd = base_datos_empresa();
    Transaccion t(bd);
    for (int i = 0; i < n; ++i) {
        bd.Execute("INSERT INTO [Recibos de Clientes] (Numero, Cliente, Importe, Vencimiento, Estado, Moneda) "
                   "VALUES (?, 45, 10, ?, 'Pendiente', 2)",
                   {1000 + i, QDate(2024, 6, 5)});
        r.lineas << LineaRemesa{QString::number(1000 + i), "CLIENTE UNO SA", "ES7000491500010512345678", "10",
                                "Pendiente", true};
    }
    t.confirma();
    totales_remesa(r.lineas, r.cabecera.recibos, r.cabecera.total);
    return guarda_remesa(r);
}

// With 3000 receipts the run lasts long enough to be watched. A timer of one millisecond looks at
// the button while the run goes, which works only if the interface keeps handling events.
TEST_F(VentanasSepa, UnaRemesaGrandeSeHaceFueraDeLaInterfazConLaVentanaViva) {
    auto e = abre_emision(remesa_grande(3000));
    auto* procesar = e->findChild<QPushButton*>("btnProcesar");
    // While the run goes only its stop takes input: the window's buttons are off.
    bool procesar_activo = false;
    int vistas = 0;
    QTimer mira;
    QObject::connect(&mira, &QTimer::timeout, [&] {
        if (!ejecucion_en_curso()) return;
        // Counts the looks made during a run. Without it, a timer that never fired would leave
        // procesar_activo false and the test would pass having seen nothing.
        ++vistas;
        // Once true it stays true, so a single moment with the button enabled is enough to fail.
        procesar_activo = procesar_activo || procesar->isEnabled();
    });
    mira.start(1);
    const QString f = ruta("grande.xml");
    msg.responde_texto(f);
    const auto r = mide_respuesta([&] { pulsa(e.get(), "btnProcesar"); });
    mira.stop();
    EXPECT_EQ(r.ejecuciones, 2) << "the check, then the file";
    // None of the two runs did its work on the interface thread.
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(pruebas::interfaz_viva(r));
    EXPECT_GT(vistas, 0);
    EXPECT_FALSE(procesar_activo);
    EXPECT_TRUE(procesar->isEnabled());
    ASSERT_TRUE(QFile::exists(f));
    EXPECT_EQ(valida(f).codigo, 0);
    EXPECT_EQ(xpath(f, "count(//*[local-name()='DrctDbtTxInf'])"), "3000");
    EXPECT_TRUE(msg.textos_mostrados().contains("Se ha generado el fichero de la remesa:\n" + QDir::toNativeSeparators(f)));
}

// The moment of the last file is kept in the settings so that no two files share one. A stopped
// run must leave that moment, the earlier file and the folder as they were.
TEST_F(VentanasSepa, EscapeParaLaRemesaSinFicheroYSinGastarSuMomento) {
    auto e = abre_emision(remesa_grande(50));
    const QString f = ruta("Remesa_grande.xml");
    const auto ultimo = [] { return LeerConfiguracion("remesa", "UltimoFicheroSepa", {}); };
    msg.responde_texto(f);
    // Not marked «Remesa»: still pending, they may go again by choice below.
    msg.responde(Respuesta::Aceptar);
    msg.responde(Respuesta::No);
    pulsa(e.get(), "btnProcesar");
    ASSERT_TRUE(QFile::exists(f));
    const QByteArray antes = [&] {
        QFile x(f);
        return x.open(QIODevice::ReadOnly) ? x.readAll() : QByteArray();
    }();
    ASSERT_EQ(ultimo(), "20240605103000");

    // Stopped in the check (no question then) or in the writing (after the question): the file
    // of that name stays as it was and the next file's moment is not spent.
    for (int n : {1, 2}) {
        SCOPED_TRACE(n == 1 ? "comprobando" : "escribiendo");
        msg.limpia();
        // The receipts went in the first file: sent again by choice, once the check has run.
        if (n == 2) {
            msg.responde(Respuesta::No);
            msg.responde_texto(f);
        }
        {
            EscapeEnEjecucion escape(e.get(), n);
            pulsa(e.get(), "btnProcesar");
            EXPECT_EQ(escape.ejecuciones(), n);
        }
        // Nothing left in the queue shows that the questions asked were those foreseen; a spare
        // answer would also upset the next round.
        EXPECT_EQ(msg.respuestas_pendientes(), 0u);
        const auto preguntas = std::count_if(msg.registro().begin(), msg.registro().end(), [](const auto& r) {
            return r.tipo == MensajesGuionizados::Tipo::Fichero;
        });
        EXPECT_EQ(preguntas, n - 1);
        ASSERT_FALSE(msg.textos_mostrados().isEmpty());
        EXPECT_EQ(msg.textos_mostrados().last(), "Proceso cancelado. No se ha generado el fichero de la remesa.");
        QFile x(f);
        ASSERT_TRUE(x.open(QIODevice::ReadOnly));
        EXPECT_EQ(x.readAll(), antes);
        EXPECT_EQ(ultimo(), "20240605103000");
        // The wider pattern and the hidden filter would reveal a half-written file under a
        // temporary name, not only one ending in .xml.
        EXPECT_EQ(QDir(carpeta()).entryList({"*.xml*"}, QDir::Files | QDir::Hidden), QStringList{"Remesa_grande.xml"});
        EXPECT_TRUE(e->findChild<QPushButton*>("btnProcesar")->isEnabled());
    }
    // The next file takes the next moment.
    msg.limpia();
    msg.responde(Respuesta::No);
    msg.responde_texto(ruta("otra.xml"));
    pulsa(e.get(), "btnProcesar");
    // The clock stands still, so the next moment is the stored one plus a second, 10:30:01. Had a
    // stopped run used one up, this file would carry a later time.
    EXPECT_EQ(xpath(ruta("otra.xml"), nodo("GrpHdr/CreDtTm")), "2024-06-05T10:30:01");
}

// Checks the upkeep of the bank codes: the numbering of a new record, the rules a code must meet,
// and that the list at the side follows each change.
TEST_F(VentanasSepa, VentanaDeCodigosBic) {
    frmbic w;
    w.show();
    w.activateWindow();
    procesa();
    EXPECT_EQ(w.campo(0)->text(), "9096");
    ASSERT_NE(w.lista_lateral(), nullptr);
    QAbstractItemModel* lista = w.lista_lateral()->model();
    EXPECT_EQ(lista->rowCount(), 97);
    EXPECT_EQ(lista->index(0, 0).data().toString(), "0019");
    EXPECT_EQ(w.lista_lateral()->currentIndex().data().toString(), "9096");
    w.anadir();
    // A new record is offered the number after the highest, 9096 + 1.
    EXPECT_EQ(w.campo(0)->text(), "9097");
    // The number is typed without its zeros and stored with four digits, so 49 stands for the key
    // 0049.
    w.campo(0)->setText("49");
    w.campo(1)->setText("bschesmm");
    w.campo(2)->setText("Banco");
    msg.limpia();
    EXPECT_FALSE(w.guardar());  // 0049 is stored already
    w.cancelar();

    base_datos_empresa().Execute("DELETE FROM BIC WHERE NRBE = '0049'");
    // The three refused codes have 7 characters, 10 characters, and 11 with a hyphen among the
    // letters. The last one is accepted in small letters and stored in capitals.
    for (const auto& [bic, bueno] : {std::pair<QString, bool>{"BSCHESM", false}, {"BSCHESMMXX", false},
                                     {"BSCH-SMMXXX", false}, {"bschesmmxxx", true}}) {
        SCOPED_TRACE(bic.toStdString());
        w.anadir();
        w.campo(0)->setText("49");
        w.campo(1)->setText(bic);
        EXPECT_EQ(w.guardar(), bueno);
        // A refused record is still being edited, so it is cancelled before the next one is begun.
        if (!bueno) w.cancelar();
    }
    const QVariantMap f = fila("BIC", "NRBE", 0);
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT Bic FROM BIC WHERE NRBE = '0049'").toString(), "BSCHESMMXXX");
    EXPECT_EQ(BuscarBIC("0049", true), "BSCHESMMXXX");

    msg.limpia();
    msg.responde(Respuesta::Si);
    w.eliminar();
    EXPECT_EQ(msg.registro().front().texto, "Confirma la eliminación de la Codigos BIC \n0049 - BSCHESMMXXX");
    EXPECT_TRUE(log().last().endsWith("ELIMINACION Codigos BIC  0049")) << log().last().toStdString();
    // With the record gone, the lookup falls back to eleven X, the same filler the files carry for
    // an unknown bank.
    EXPECT_EQ(BuscarBIC("0049", true), "XXXXXXXXXXX");
    EXPECT_TRUE(lista->match(lista->index(0, 0), Qt::DisplayRole, "0049", -1, Qt::MatchExactly).isEmpty());
    // From 97: one deleted by the query, one added by the accepted save and one deleted by the
    // window leave 96.
    EXPECT_EQ(lista->rowCount(), 96);
}

}  // namespace
}  // namespace tarnex::pruebas


namespace tarnex::pruebas {
namespace {

// Many receipts due on one day: the search goes on a worker and lists them in batches, the
// window alive; the search frame's «Cancelar» stops it at once, leaving nothing listed.
TEST_F(VentanasSepa, LaBusquedaLargaVaFueraDeLaInterfazYSuCancelarLaParaEnSeguida) {
    {
        // One transaction for the 40000 inserts, since committing each by itself would make the
        // preparation far slower than the search under test.
        BaseDatos& bd = base_datos_empresa();
        Transaccion t(bd);
        for (int n = 1000; n < 41000; ++n)
            bd.Execute("INSERT INTO [Recibos de Clientes] ([Numero],[Cliente],[Importe],[Vencimiento],[Estado],[Moneda],"
                       "[IBAN],[Entidad],[Sucursal],[DC],[Cuenta]) VALUES (?,45,10,?,'Pendiente',2,'ES70','0049','1500',"
                       "'01','0512345678')",
                       {n, QDate(2024, 6, 5)});
        t.confirma();
    }
    auto e = abre_emision();
    pulsa(e.get(), "btnRecBuscar");
    elige(e->comEstado, "Pendiente");
    auto* cerrar = e->findChild<QPushButton*>("cmdCerrarBuscar");
    // Pressed once the search is under way (its panel is up).
    const auto en_marcha = [&]() -> QPushButton* {
        // The progress panel is a top-level window, so it is looked for among those. Returning
        // null means that the search has not started yet and the press must wait.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmProgreso" && w->isVisible()) return cerrar;
        return nullptr;
    };
    EXPECT_EQ(pruebas::cancela_al_avanzar([&] { pulsa(e.get(), "cmdMostrar"); }, en_marcha), 0);
    EXPECT_EQ(e->lvRegistros->model()->rowCount(), 0);
    EXPECT_FALSE(e->frmBuscar->isVisible());
    // Receipts 125 and 126 are in the range and would raise their warnings in a finished search; a
    // cancelled one must say nothing.
    EXPECT_TRUE(msg.registro().empty());

    pulsa(e.get(), "btnRecBuscar");
    const auto r = pruebas::mide_respuesta([&] { pulsa(e.get(), "cmdMostrar"); });
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(pruebas::interfaz_viva(r));
    // The 40000 numbered from 1000 to 40999 plus the fixture's four: the batches lose none and
    // repeat none.
    EXPECT_EQ(e->lvRegistros->model()->rowCount(), 40004);
    EXPECT_TRUE(e->frmBuscar->isVisible());
    EXPECT_TRUE(e->findChild<QPushButton*>("cmdMostrar")->isEnabled());
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// Presses a control as a screen reader does, through its accessible action: past the modality of
// any dialog in front, as the mouse cannot.
void pulsa_accesible(QWidget* ventana, const char* nombre) {
    auto* b = ventana->findChild<QAbstractButton*>(QString::fromLatin1(nombre));
    ASSERT_NE(b, nullptr) << nombre;
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(b);
    ASSERT_TRUE(i && i->actionInterface()) << nombre;
    // The action shows the button pressed and releases it a moment later, so clicked has not been
    // emitted yet when this returns; callers have to wait for it.
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// A remittance opened from the history as the program opens them, with the program's own
// dialogs. Just as its save dialog opens, a screen reader presses «Guardar» and «Salir» of the
// remittance and «Salir» of the history behind it: both windows stay open under the dialog (the
// code that asked goes on in them once the dialog is answered; the history closed then took the
// remittance and the dialog with it) and the file is written as asked; «Salir» pressed once the
// file is done closes the remittance.
TEST_F(VentanasSepa, SalirPulsadoBajoElDialogoDeGuardarCierraSoloTrasElDialogo) {
    // The remittance is stored before the scripted dialogs are replaced by the real ones, so that
    // any question here would still be met by the script.
    const qint32 id = guarda_remesa(remesa_del_dia());
    fija_interfaz_mensajes(nullptr);
    instala_interfaz_escritorio();
    // Puts the scripted dialogs back when the test ends in any way, including an assertion that
    // returns early; otherwise the following tests would meet real dialogs.
    struct Vuelve {
        MensajesGuionizados& m;
        ~Vuelve() { fija_interfaz_mensajes(&m); }
    } vuelve{msg};
    // The history window deletes itself when closed, so it is held by a pointer that turns null
    // then, as the last line expects.
    QPointer<QWidget> w = crea_ventana(QStringLiteral("SepaHistorico"));
    auto* historico = qobject_cast<SepaHistorico*>(w.data());
    ASSERT_NE(historico, nullptr);
    muestra_ventana(historico, false);
    procesa();

    const QString f = ruta(QStringLiteral("Remesa_junio_2024.xml"));
    // The script moves one way: the remittance appears, its file is being made, the closing
    // question has been answered, and «Salir» has been pressed. Each step acts once although the
    // timer keeps firing.
    enum class Fase { Abierta, Procesando, Hecho, Saliendo };
    Fase fase = Fase::Abierta;
    QPointer<QWidget> emision;
    bool abierta_bajo_el_dialogo = false, abierta_tras_el_fichero = false;
    int pulsados = -1;
    QStringList dichos;
    QTimer guion;
    // Opening the remittance blocks in nested loops, so the test acts from a timer, which fires
    // within whichever dialog is in front. Each tick looks at the active modal window and takes
    // the step that belongs to it.
    QObject::connect(&guion, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m) return;
        if (qobject_cast<SepaHistoricoEmision*>(m)) {
            emision = m;
            if (fase == Fase::Abierta) {
                fase = Fase::Procesando;
                // Out of this slot: the run and its dialogs go on under the loop.
                QTimer::singleShot(0, m, [m] { pulsa_accesible(m, "btnProcesar"); });
            } else if (fase == Fase::Hecho) {
                fase = Fase::Saliendo;
                abierta_tras_el_fichero = m->isVisible();
                pulsa_accesible(m, "cmdSalir");
            }
            return;
        }
        if (auto* d = qobject_cast<QFileDialog*>(m); d && emision) {
            // The presses land as the button's pressed look ends, a moment later: the dialog is
            // answered once both have.
            if (pulsados < 0) {
                pulsados = 0;
                const std::pair<QWidget*, const char*> botones[] = {
                    {emision, "btnGuardar"}, {emision, "cmdSalir"}, {w, "cmdSalir"}};
                for (const auto& [ventana, b] : botones) {
                    // Connected before the press so that no click is missed. The dialog is the
                    // context, so the connection ends with it and the later «Salir» is not
                    // counted.
                    QObject::connect(ventana->findChild<QAbstractButton*>(QString::fromLatin1(b)),
                                     &QAbstractButton::clicked, d, [&] { ++pulsados; });
                    pulsa_accesible(ventana, b);
                }
            } else if (pulsados == 3) {
                // Read before the dialog is answered and after the three clicks, the only moment
                // at which both windows must be seen to have stayed open.
                abierta_bajo_el_dialogo = emision && emision->isVisible() && w && w->isVisible();
                d->selectFile(f);
                // accept is protected in QFileDialog, so it is invoked by name through the
                // meta-object.
                QMetaObject::invokeMethod(d, "accept");
            }
            return;
        }
        if (auto* c = qobject_cast<QMessageBox*>(m)) {
            dichos << c->text();
            // Not marked «Remesa» now: the question of the marking ends the run.
            if (QAbstractButton* no = c->button(QMessageBox::No)) {
                fase = Fase::Hecho;
                no->click();
            } else if (QAbstractButton* si = c->button(QMessageBox::Ok)) {
                si->click();
            }
        }
    });
    guion.start(10);
    // Returns only once the remittance is closed, so what follows sees the final state.
    historico->abre_remesa(id);
    guion.stop();
    EXPECT_TRUE(abierta_bajo_el_dialogo);
    EXPECT_TRUE(abierta_tras_el_fichero);
    EXPECT_EQ(fase, Fase::Saliendo);
    // The remittance window belongs to the history and outlives its closing: it must exist still,
    // but hidden.
    EXPECT_TRUE(emision && !emision->isVisible());
    EXPECT_TRUE(QFile::exists(f));
    EXPECT_EQ(valida(f).codigo, 0);
    EXPECT_TRUE(dichos.contains("Se ha generado el fichero de la remesa:\n" + QDir::toNativeSeparators(f)))
        << dichos.join(" / ").toStdString();
    // The «Salir» pressed on the history under the dialog must not be carried out late: it is
    // still open here, and only the close below ends it.
    ASSERT_TRUE(w && w->isVisible());
    w->close();
    procesa();
    EXPECT_FALSE(w);
}

}  // namespace
}  // namespace tarnex::pruebas

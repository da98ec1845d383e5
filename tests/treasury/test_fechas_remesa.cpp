#include "PruebaTesoreria.h"
#include "ZonaPrueba.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modRutinasAPI.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/sepa/SepaHistoricoEmision.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

namespace tarnex::pruebas {
namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");

// The days of a remittance typed into its window, in the users' zones and in one west of UTC:
// the receipts due on the day typed are found, and the file asks the bank for the day typed.
class FechasRemesa : public PruebaTesoreria {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        empresa_remesadora(QStringLiteral("B00000000"), QStringLiteral("Peña y Cía, S.L."), QStringLiteral("C/ Mayor 1, Bilbao"));
        inserta_cliente(45, QStringLiteral("CLIENTE UNO SA"));
        recibo(123, 100.5, QDate(2027, 1, 30));
        recibo(124, 50, QDate(2027, 1, 30));
        recibo(125, 20, QDate(2027, 1, 29));   // the day before: never in the remittance
        recibo(126, 30, QDate(2027, 1, 31));   // the day after: never either
        QFile::copy(QStringLiteral(TARNEX_ESQUEMAS "/sepa/pain.008.001.02.xsd"), ruta("pain.008.001.02.xsd"));
        fija_apertura_escritorio([](const QUrl&) { return true; });   // the file is not shown
    }
    void TearDown() override {
        fija_apertura_escritorio({});
        PruebaTesoreria::TearDown();
    }
    void recibo(qint32 n, double importe, const QDate& vencimiento) {
        const QVariantMap v{{"Numero", n},          {"Cliente", 45},      {"Importe", importe},
                            {"Vencimiento", vencimiento}, {"Estado", "Pendiente"}, {"Moneda", 2},
                            {"IBAN", "ES70"},       {"Entidad", "0049"},  {"Sucursal", "1500"},
                            {"DC", "01"},           {"Cuenta", "0512345678"}};
        EscrituraSellada(Recibos, n, [&] { inserta(Recibos, v); });
    }
    // Typed over the whole date as a user types it, then left with `salida`.
    void teclea(QDateEdit* f, const QString& texto, Qt::Key salida) {
        f->setFocus();
        procesa();
        ASSERT_TRUE(f->hasFocus()) << f->objectName().toStdString();
        QTest::keyClicks(f, texto);
        QTest::keyClick(f, salida);
        procesa();
    }
    static QString xpath(const QString& fichero, const QString& camino) {
        QStringList partes;
        for (const QString& p : camino.split(QLatin1Char('/'))) partes << QStringLiteral("*[local-name()='%1']").arg(p);
        QProcess p;
        p.start("xmllint", {"--nonet", "--xpath", "string(//" + partes.join('/') + ")", fichero});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    static QStringList columna(QTreeView* t, int c) {
        QStringList r;
        for (int i = 0; i < t->model()->rowCount(); ++i) r << t->model()->index(i, c).data().toString();
        return r;
    }
};

TEST_F(FechasRemesa, TheDaysTypedAreTheDaysSearchedAndAskedOfTheBank) {
    int n = 0;
    for (const char* zona : {"Europe/Madrid", "Atlantic/Canary", "America/Bogota"}) {
        ASSERT_TRUE(ZonaPrueba::existe(zona)) << zona << ": tzdata is missing";
        const ZonaPrueba en(zona);
        for (Qt::Key salida : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(std::string(zona) + (salida == Qt::Key_Tab ? " Tab" : " Return"));
            // A summer day where the islands are an hour ahead of UTC too.
            const QDate cargo = salida == Qt::Key_Tab ? QDate(2027, 3, 16) : QDate(2027, 7, 15);
            reloj(QDateTime(QDate(2027, 1, 20), QTime(10, 30)));
            SepaHistoricoEmision e;
            e.inicio_formulario();
            e.show();
            QApplication::setActiveWindow(&e);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
            procesa();

            e.findChild<QPushButton*>("btnRecBuscar")->click();
            procesa();
            e.comEstado->setCurrentIndex(e.comEstado->findText("Pendiente"));
            emit e.comEstado->activated(e.comEstado->currentIndex());
            teclea(e.txtFechaInicio, "30/01/2027", salida);
            teclea(e.txtFechaFin, "30/01/2027", salida);
            EXPECT_EQ(e.txtFechaInicio->date(), QDate(2027, 1, 30));
            EXPECT_EQ(e.txtFechaFin->date(), QDate(2027, 1, 30));
            e.findChild<QPushButton*>("cmdMostrar")->click();
            procesa();
            EXPECT_EQ(columna(e.lvRegistros, 1), QStringList({"123", "124"}));
            e.findChild<QPushButton*>("btnSeleccionar")->click();
            procesa();
            ASSERT_EQ(columna(e.gridListados, 1), QStringList({"123", "124"}));

            e.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(0);
            procesa();
            teclea(e.dtFecha, cargo.toString("dd/MM/yyyy"), salida);
            EXPECT_EQ(e.dtFecha->date(), cargo);
            e.txtTitulo->setText("Remesa");
            const QString f = ruta(QStringLiteral("remesa_%1.xml").arg(++n));
            msg.responde_texto(f);
            msg.responde(Respuesta::Aceptar);
            msg.responde(Respuesta::No);   // the marking offered after the file
            e.findChild<QPushButton*>("btnProcesar")->click();
            procesa();
            ASSERT_TRUE(QFile::exists(f)) << msg.textos_mostrados().join('|').toStdString();
            EXPECT_EQ(xpath(f, "PmtInf/ReqdColltnDt"), cargo.toString("yyyy-MM-dd"));
            EXPECT_EQ(xpath(f, "GrpHdr/CtrlSum"), "150.50");
            EXPECT_EQ(xpath(f, "DrctDbtTxInf/DrctDbtTx/MndtRltdInf/DtOfSgntr"), cargo.toString("yyyy-MM-dd"));
            // The receipts taken to the bank keep the charge day.
            BaseDatos& bd = base_datos_empresa();
            EXPECT_EQ(bd.valor_consulta("SELECT CAST(MIN([Cargo]) AS TEXT) || ' ' || CAST(MAX([Cargo]) AS TEXT) "
                                        "FROM [Recibos Remesados]").toString(),
                      cargo.toString("yyyy-MM-dd") + " " + cargo.toString("yyyy-MM-dd"));
            // Each round is the receipts' first remittance.
            bd.Execute("DELETE FROM [Recibos Remesados]");
        }
    }
}

// The stamp that makes a file's identifiers unique goes up with the clock's readings, also in
// the hour that the clock goes back, which reads twice.
TEST_F(FechasRemesa, TheFileStampGoesUpThroughTheHourTheClockGoesBack) {
    ASSERT_TRUE(ZonaPrueba::existe("Europe/Madrid"));
    const ZonaPrueba en("Europe/Madrid");
    // 02:20 and 02:40 before the change (CEST), then 02:10 after it (CET), an hour later.
    const QDateTime momentos[] = {QDateTime(QDate(2027, 10, 31), QTime(0, 20), Qt::UTC),
                                  QDateTime(QDate(2027, 10, 31), QTime(0, 40), Qt::UTC),
                                  QDateTime(QDate(2027, 10, 31), QTime(1, 10), Qt::UTC)};
    QStringList sellos;
    for (const QDateTime& m : momentos) {
        reloj(m);
        sellos << momento_fichero_sepa().toString("yyyyMMddHHmmss");
    }
    EXPECT_EQ(sellos[0], "20271031022000");
    EXPECT_EQ(sellos[1], "20271031024000");
    EXPECT_GT(sellos[2], sellos[1]);
    EXPECT_EQ(sellos[2], "20271031024001");
    // The spring change: the readings jump from 01:59:59 to 03:00:00.
    reloj(QDateTime(QDate(2028, 3, 26), QTime(0, 59, 59), Qt::UTC));
    EXPECT_EQ(momento_fichero_sepa().toString("yyyyMMddHHmmss"), "20280326015959");
    EXPECT_EQ(momento_fichero_sepa().toString("yyyyMMddHHmmss"), "20280326030000");
}

}  // namespace
}  // namespace tarnex::pruebas

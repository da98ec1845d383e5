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
#include "treasury/sepa/RemesaSepa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace tarnex::pruebas {
namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");

struct Salida {
    int codigo = -1;
    QString texto;
};

Salida ejecuta(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// The company of the remittance road: four receipts due 05-06-2024, two with good accounts, one
// without bank data, one with an amount of 0.
class Sepa : public PruebaTesoreria {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        estado().EmpNIF = QStringLiteral("B00000000");
        estado().EmpRazonSocial = QStringLiteral("Peña y Cía, S.L.");
        estado().EmpDomicilio = QStringLiteral("C/ Mayor 1, Bilbao");
        estado().DecTotalDocumento = 2;
        guarda_ajuste_remesa(QStringLiteral("ibanRemesaRecibos"), QStringLiteral("ES91"));
        guarda_ajuste_remesa(QStringLiteral("EntidadRemesaRecibos"), QStringLiteral("2100"));
        guarda_ajuste_remesa(QStringLiteral("SucursalRemesaRecibos"), QStringLiteral("0418"));
        guarda_ajuste_remesa(QStringLiteral("DCRemesaRecibos"), QStringLiteral("45"));
        guarda_ajuste_remesa(QStringLiteral("CuentaRemesaRecibos"), QStringLiteral("0200051332"));
        inserta_cliente(45, QStringLiteral("CLIENTE UNO SA"));
        inserta_cliente(46, QStringLiteral("Ñoño SL"));
        recibo(123, 45, 100.5, "ES70", "0049", "1500", "01", "0512345678");
        recibo(124, 46, 50, "ES76", "2077", "0024", "00", "3102575766");
        recibo(125, 45, 20, {}, {}, {}, {}, {});
        recibo(126, 45, 0, "ES08", "0182", "1234", "81", "0123456789");
        reloj(QDateTime(QDate(2024, 6, 5), QTime(10, 30, 0)));
        fija_apertura_escritorio([this](const QUrl& u) {
            abiertos << u.toLocalFile();
            return true;
        });
        QFile::copy(QStringLiteral(TARNEX_ESQUEMAS "/sepa/pain.008.001.02.xsd"), ruta("pain.008.001.02.xsd"));
    }
    void TearDown() override {
        fija_apertura_escritorio({});
        PruebaTesoreria::TearDown();
    }

    void recibo(qint32 n, qint32 cliente, double importe, const QString& iban, const QString& entidad,
                const QString& sucursal, const QString& dc, const QString& cuenta) {
        QVariantMap v{{"Numero", n}, {"Cliente", cliente}, {"Importe", importe},
                      {"Vencimiento", QDate(2024, 6, 5)}, {"Estado", "Pendiente"}, {"Moneda", 2}};
        if (!iban.isEmpty())
            v.insert({{"IBAN", iban}, {"Entidad", entidad}, {"Sucursal", sucursal}, {"DC", dc}, {"Cuenta", cuenta}});
        inserta(Recibos, v);
        // Receipts are sealed as the program stores them.
        Transaccion t(base_datos_empresa());
        SelloHashDocumento(Recibos, n, true);
        t.confirma();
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

    static DatosFicheroSepa datos(const Remesa& r) {
        return {r.cabecera.fecha, r.cabecera.titulo, r.cabecera.cc, r.cabecera.id, r.cabecera.nm, r.lineas};
    }

    Salida valida(const QString& fichero) {
        return ejecuta(QStringLiteral("xmllint"),
                       {"--nonet", "--noout", "--schema", ruta("pain.008.001.02.xsd"), fichero});
    }
    // Text of the nodes that match a local-name path.
    QString xpath(const QString& fichero, const QString& expresion) {
        return ejecuta(QStringLiteral("xmllint"), {"--nonet", "--xpath", expresion, fichero}).texto.trimmed();
    }
    static QString nodo(const QString& camino) {
        QStringList partes;
        for (const QString& p : camino.split(QLatin1Char('/'))) partes << QStringLiteral("*[local-name()='%1']").arg(p);
        return QStringLiteral("string(//") + partes.join(QLatin1Char('/')) + QLatin1Char(')');
    }
    QStringList ficheros_xml() const { return QDir(carpeta()).entryList({"*.xml"}, QDir::Files); }
    qint64 filas(const QString& tabla) {
        return base_datos_empresa().valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(tabla)).toLongLong();
    }

    QStringList abiertos;
};

TEST_F(Sepa, UnaRemesaNuevaTomaLosDatosDelAcreedor) {
    const CabeceraRemesa c = cabecera_nueva();
    EXPECT_EQ(c.nm, "PENA Y CÍA, S.L.");
    EXPECT_EQ(c.cc, "ES9121000418450200051332");
    EXPECT_EQ(c.id, "ES81000B00000000");
    EXPECT_EQ(c.recibos, "0");
    EXPECT_EQ(c.total, "0.00");
    EXPECT_EQ(c.fecha, QDate(2024, 6, 5));

    // A ticked personalised identifier is taken, cleaned of its separators.
    guarda_ajuste_remesa("chkIdentificadorAcreedor", "1");
    guarda_ajuste_remesa("IdentificadorAcreedor", "ES37-001-X1234567");
    EXPECT_EQ(cabecera_nueva().id, "ES37001X1234567");
}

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
    EXPECT_TRUE(busca_recibos("Remesa", QDate(2024, 6, 5), QDate(2024, 6, 5)).recibos.isEmpty());

    b.recibos[3].marcado = false;
    QList<LineaRemesa> lineas;
    EXPECT_EQ(agrega_marcados(b, lineas), 2);
    EXPECT_EQ(agrega_marcados(b, lineas), 0);
    QString n, total;
    totales_remesa(lineas, n, total);
    EXPECT_EQ(n, "2");
    EXPECT_EQ(total, "150,5");
}

TEST_F(Sepa, ElFicheroLlevaLoQueElBancoEsperaYValida) {
    Remesa r = remesa_del_dia();
    r.cabecera.numero = guarda_remesa(r);
    const QString f = generarSepa(datos(r));
    ASSERT_EQ(f, ruta("Remesa_junio_2024.xml"));
    EXPECT_EQ(abiertos, QStringList{f});
    EXPECT_EQ(QFileInfo(f).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    const Salida v = valida(f);
    EXPECT_EQ(v.codigo, 0) << v.texto.toStdString();

    struct Caso {
        const char* camino;
        const char* valor;
    };
    for (const Caso& c : {Caso{"GrpHdr/MsgId", "B00000000Tarnex20240605103000'"},
                          Caso{"GrpHdr/CreDtTm", "2024-06-05T10:30:00"},
                          Caso{"GrpHdr/NbOfTxs", "2"},
                          Caso{"GrpHdr/CtrlSum", "150.50"},
                          Caso{"PmtInf/NbOfTxs", "2"},
                          Caso{"PmtInf/CtrlSum", "150.50"},
                          Caso{"PmtInf/PmtInfId", "ES81000B000000002024-06-05T10:30:00"},
                          Caso{"PmtInf/ReqdColltnDt", "2024-06-05"},
                          Caso{"Cdtr/Nm", "PENA Y CÍA, S.L."},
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
        QString expr = nodo(camino.section(QLatin1Char('['), 0, 0));
        if (camino.contains(QLatin1Char('['))) {
            const QString pos = camino.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0);
            const QString resto = camino.section(QLatin1Char(']'), 1).mid(1);
            expr = QStringLiteral("string((//*[local-name()='DrctDbtTxInf'])[%1]").arg(pos);
            for (const QString& p : resto.split(QLatin1Char('/'))) expr += QStringLiteral("/*[local-name()='%1']").arg(p);
            expr += QLatin1Char(')');
        }
        EXPECT_EQ(xpath(f, expr).toStdString(), c.valor) << c.camino;
    }
    const QByteArray texto = [&] {
        QFile x(f);
        x.open(QIODevice::ReadOnly);
        return x.readAll();
    }();
    EXPECT_FALSE(texto.mid(texto.indexOf("<Document")).trimmed().contains('\n')) << "no whitespace between elements";

    // The mandate is dated when the client signed it.
    base_datos_empresa().Execute("UPDATE Clientes SET FechaFirma = ? WHERE Codigo = 45", {QDate(2019, 2, 1)});
    generarSepa(datos(r));
    EXPECT_EQ(xpath(f, "string((//*[local-name()='DtOfSgntr'])[1])"), "2019-02-01");

    // The schema itself refuses a blank inside an IBAN and a negative amount.
    for (const auto& [de, a] : {std::pair<QByteArray, QByteArray>{"ES7000491500010512345678", "ES70 0049 1500 01 0512345678"},
                                {"<InstdAmt Ccy=\"EUR\">100.50", "<InstdAmt Ccy=\"EUR\">-1.00"}}) {
        QByteArray malo = texto;
        malo.replace(de, a);
        QFile m(ruta("malo.xml"));
        m.open(QIODevice::WriteOnly);
        m.write(malo);
        m.close();
        EXPECT_NE(valida(ruta("malo.xml")).codigo, 0) << a.constData();
    }
}

TEST_F(Sepa, LosTotalesDelFicheroSonLosDeSusLineas) {
    estado().DecTotalDocumento = 0;
    Remesa r = remesa_del_dia();
    r.lineas[0].importe = "1234,50";
    r.lineas[1].importe = "0,06";
    totales_remesa(r.lineas, r.cabecera.recibos, r.cabecera.total);
    EXPECT_EQ(r.cabecera.total, "1235");
    const QString f = generarSepa(datos(r));
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(xpath(f, nodo("GrpHdr/CtrlSum")), "1234.56");
    EXPECT_EQ(xpath(f, nodo("PmtInf/CtrlSum")), "1234.56");
    EXPECT_EQ(xpath(f, nodo("PmtInf/NbOfTxs")), "2");
    EXPECT_EQ(valida(f).codigo, 0);
}

TEST_F(Sepa, UnaRemesaQueElBancoRechazariaNoDejaFichero) {
    struct Caso {
        const char* nombre;
        std::function<void(DatosFicheroSepa&)> cambia;
        QString mensaje;
    };
    const QString revise = QStringLiteral("No se ha generado el fichero. Revise los recibos: ");
    const Remesa r = remesa_del_dia();
    base_datos_empresa().Execute("DELETE FROM [Recibos de Clientes] WHERE Numero = 124");
    const std::vector<Caso> casos{
        {"sin lineas", [](DatosFicheroSepa& d) { d.lineas.clear(); }, "No hay ningún recibo que remesar"},
        {"iban agrupado", [](DatosFicheroSepa& d) { d.lineas[0].cc = "ES91 2100 0418 4502 0005 1332"; }, revise + "123, 124"},
        {"digitos malos", [](DatosFicheroSepa& d) { d.lineas[0].cc = "ES9221000418450200051332"; }, revise + "123, 124"},
        {"importe cero", [](DatosFicheroSepa& d) { d.lineas[0].importe = "0"; }, revise + "123, 124"},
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
        EXPECT_TRUE(generarSepa(d).isEmpty());
        ASSERT_EQ(msg.registro().size(), 1u);
        if (!c.mensaje.isEmpty()) EXPECT_EQ(msg.ultimo().texto.toStdString(), c.mensaje.toStdString());
        EXPECT_TRUE(ficheros_xml().isEmpty());
        EXPECT_TRUE(QDir(carpeta() + "/..").entryList({"*.xml"}, QDir::Files).isEmpty());
    }
    EXPECT_TRUE(abiertos.isEmpty());
}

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
    EXPECT_EQ(leida->lineas[0].estado, "Pendiente");
    EXPECT_EQ(leida->lineas[1].estado, " ¡¡ NO EXISTE !! ");
    EXPECT_EQ(leida->cabecera.total, "150,5");

    // A save replaces the lines; one that fails midway leaves what was stored.
    leida->lineas.removeLast();
    guarda_remesa(*leida);
    EXPECT_EQ(filas("Remesa_linea"), 1);
    leida->lineas << LineaRemesa{"124", QString(80, QLatin1Char('N')), "ES7620770024003102575766", "50", {}, false};
    EXPECT_THROW(guarda_remesa(*leida), ErrorTarnex);
    EXPECT_EQ(filas("Remesa_linea"), 1);
    EXPECT_EQ(filas("Remesa_cabecera"), 1);
    leida->cabecera.numero = 0;
    EXPECT_THROW(guarda_remesa(*leida), ErrorTarnex);
    EXPECT_EQ(filas("Remesa_cabecera"), 1);
}

TEST_F(Sepa, ElCambioDeEstadoTocaSoloSusRecibosYMantieneElSello) {
    cambia_estado_recibos({123}, "Remesa");
    EXPECT_EQ(estado_recibo("123"), "Remesa");
    EXPECT_EQ(estado_recibo("124"), "Pendiente");
    EXPECT_EQ(SelloHashDocumento(Recibos, 123, false), "Emitida");
}

}  // namespace
}  // namespace tarnex::pruebas

// VERI*FACTU records made by the issue of invoices, rectifying invoices and tickets on the
// template company: each kind validated against the AEAT's schemas, one chain whose every
// fingerprint an independent reading of the stored values recomputes, what a record cannot
// describe refused with nothing issued, two programs issuing at once, a kill at each point of the
// issue, and the new year's company continuing the chain.

#include "OtroPrograma.h"
#include "PruebaTbai.h"
#include "RespuestaInterfaz.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/base/TurnoSistema.h"
#include "core/data/DepuracionDocumentos.h"
#include "core/data/SelloFila.h"
#include "core/platform/LibroSalidas.h"
#include "core/platform/NumerosEmisor.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosVerifactu.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/agencia/FacturaFiscal.h"
#include "fiscal/verifactu/AjustesVerifactu.h"
#include "fiscal/verifactu/CadenaVerifactu.h"
#include "fiscal/verifactu/HuellaVerifactu.h"
#include "fiscal/verifactu/QrVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "fiscal/verifactu/XmlVerifactu.h"
#include "schema/AjustesTbai.h"
#include "schema/ConfiguracionEmpresa.h"
#include "users/GuardaEmpresa.h"
#include "users/SeleccionEmpresa.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString Factura = QStringLiteral("Facturas de Venta");
const QString Rectificativa = QStringLiteral("Facturas Rectificativas de Venta");
const QString Ticket = QStringLiteral("Tickets de Venta");
constexpr int EsperaBloqueo = 60000;
constexpr int EsperaPredeterminada = 5000;

QString datos_fiscal() { return QStringLiteral(TARNEX_DATOS_FISCAL); }

struct Fila {
    qint64 orden;
    QString tipo, operacion, nif, num_serie, fecha, tipo_factura, cuota, importe, huella, anterior, momento, xml,
        estado, cadena;
    qint32 numero;
};

// The settings, series and services of a company declaring to VERI*FACTU.
void prepara_verifactu() {
    GuardarConfiguracion("tBai", "Activar", "0");
    GuardarConfiguracion("VeriFactu", "Activar", "1");
    GuardarConfiguracion("VeriFactu", "Pre", "1");
    registra_documentos();
    registra_servicios_verifactu();
}

class PruebaVerifactu : public PruebaEmpresaTbai {
protected:
    void SetUp() override {
        PruebaEmpresaTbai::SetUp();
        prepara_verifactu();
        bd->Execute("DELETE FROM SeriesFacturacion");
        bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) VALUES ('F26', "
                    "'Facturas', 'Facturas de Venta', 1)");
        bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) VALUES ('T26', "
                    "'Tickets', 'Tickets de Venta', 1)");
    }
    void TearDown() override {
        fija_espera_bloqueo(EsperaPredeterminada);
        borra_registro_ventanas();
        PruebaEmpresaTbai::TearDown();
    }
    // A saved document not issued yet, dated 15-06-2026.
    void guardado(qint32 numero, const QList<std::array<double, 4>>& lineas, qint32 cliente = 1,
                  const QString& tipo = Factura, qint32 original = 0) {
        factura(numero, lineas, cliente, tipo, original);
        bd->Execute("UPDATE [Cabecera " + tipo + "] SET SerieE = NULL, NumeroE = NULL, Emitida = 0 WHERE Numero = ?",
                    {numero});
        SelloHashDocumento(tipo, numero, true);
    }
    ResultadoDocumento emite(qint32 numero, const QString& tipo = Factura) {
        return ServicioDocumentos::emite(*bd, ServicioDocumentos::clase(tipo), numero, "F26");
    }
    QList<Fila> registros(BaseDatos& b) {
        QList<Fila> r;
        auto rs = b.OpenRecordset("SELECT Orden, TipoDocumento, Operacion, IDEmisorFactura, NumSerieFactura, "
                                  "FechaExpedicionFactura, TipoFactura, CuotaTotal, ImporteTotal, Huella, HuellaAnterior, "
                                  "FechaHoraHusoGenRegistro, Xml, Estado, Cadena, Numero FROM [Registros VeriFactu] ORDER BY Orden");
        for (; !rs->Eof(); rs->MoveNext()) {
            Fila f;
            f.orden = rs->valor(0).toLongLong();
            f.tipo = rs->valor(1).toString();
            f.operacion = rs->valor(2).toString();
            f.nif = rs->valor(3).toString();
            f.num_serie = rs->valor(4).toString();
            f.fecha = rs->valor(5).toString();
            f.tipo_factura = rs->valor(6).toString();
            f.cuota = rs->valor(7).toString();
            f.importe = rs->valor(8).toString();
            f.huella = rs->valor(9).toString();
            f.anterior = rs->valor(10).toString();
            f.momento = rs->valor(11).toString();
            f.xml = rs->valor(12).toString();
            f.estado = rs->valor(13).toString();
            f.cadena = rs->valor(14).toString();
            f.numero = rs->valor(15).toInt();
            r << f;
        }
        return r;
    }
    // The schema's verdict on a record sent alone, through xmllint on the official files.
    Salida valida(const QString& xml) {
        const QString f = ruta(QStringLiteral("envio_%1.xml").arg(++validados_));
        QFile s(f);
        s.open(QIODevice::WriteOnly);
        s.write(xml_envio_verifactu("B00000034", "EMPRESA DE PRUEBAS SL", {xml.toUtf8()}));
        s.close();
        return ejecuta("xmllint", {"--nonet", "--noout", "--schema", datos_fiscal() + "/verifactu/offline-SuministroLR.xsd", f});
    }
    // Every record recomputed from its own stored values, each chained to the one before it.
    void comprueba_cadena(const QList<Fila>& filas, const QString& primera_anterior = {}) {
        QString anterior = primera_anterior;
        for (const Fila& f : filas) {
            SCOPED_TRACE(f.num_serie.toStdString());
            EXPECT_EQ(f.anterior, anterior);
            const QString h = f.operacion == "Alta"
                                  ? huella_alta_verifactu(f.nif, f.num_serie, f.fecha, f.tipo_factura, f.cuota, f.importe,
                                                          f.anterior, f.momento)
                                  : huella_anulacion_verifactu(f.nif, f.num_serie, f.fecha, f.anterior, f.momento);
            EXPECT_EQ(f.huella, h);
            EXPECT_TRUE(f.xml.contains("<sum1:Huella>" + f.huella + "</sum1:Huella>"));
            EXPECT_EQ(f.xml.contains("<sum1:PrimerRegistro>S</sum1:PrimerRegistro>"), anterior.isEmpty());
            anterior = f.huella;
        }
    }
    // The first invoice of the open new year's company, in its series F27, issued: its records.
    QList<Fila> primera_de_la_nueva(double precio) {
        bd->Execute("DELETE FROM SeriesFacturacion");
        bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) VALUES ('F27', "
                    "'Facturas', 'Facturas de Venta', 1)");
        guardado(1, {{{1, precio, 21, 0}}});
        const ResultadoDocumento r = ServicioDocumentos::emite(*bd, ServicioDocumentos::clase(Factura), 1, "F27");
        EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
        return registros(*bd);
    }
    int validados_ = 0;
};

}  // namespace

TEST_F(PruebaVerifactu, EachKindOfRecordIsMadeInTheIssueValidatesAndChains) {
    bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social], NIF, PaisAlfa2) VALUES (3, 'US BUYER INC', '98-7654321', 'US')");
    guardado(1, {{{2, 50, 21, 0}}, {{1, 10, 10, 0}}});          // F1, two rates
    guardado(2, {{{1, 100, 21, 5.2}}});                          // F1 with the client's surcharge
    guardado(3, {{{1, 200, 0, 0}}}, 2);                          // a delivery to France: exempt
    guardado(4, {{{1, 300, 0, 0}}}, 3);                          // an export
    for (qint32 n : {1, 2, 3, 4}) {
        const ResultadoDocumento r = emite(n);
        ASSERT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << n << " " << r.texto.toStdString();
    }
    guardado(5, {{{1, 50, 21, 0}}}, 1, Rectificativa, 1);        // credits part of invoice 1
    ASSERT_EQ(emite(5, Rectificativa).estado, ResultadoDocumento::Estado::Hecho);
    anula_verifactu(Factura, 4);
    // Twice is refused.
    EXPECT_THROW(anula_verifactu(Factura, 4), ErrorTarnex);

    const QList<Fila> filas = registros(*bd);
    ASSERT_EQ(filas.size(), 6);
    for (int i = 0; i < filas.size(); ++i) {
        SCOPED_TRACE(filas[i].num_serie.toStdString());
        EXPECT_EQ(filas[i].orden, i + 1);
        EXPECT_EQ(filas[i].estado, "Pendiente");
        const Salida s = valida(filas[i].xml);
        EXPECT_EQ(s.codigo, 0) << s.texto.toStdString() << "\n" << filas[i].xml.toStdString();
    }
    comprueba_cadena(filas);
    // The series and number as printed; the figures of the breakdown.
    EXPECT_EQ(filas[0].num_serie, "F26 - 1");
    EXPECT_EQ(filas[0].fecha, "15-06-2026");
    EXPECT_EQ(filas[0].tipo_factura, "F1");
    EXPECT_EQ(filas[0].cuota, "22.00");       // 100 × 21 % + 10 × 10 %
    EXPECT_EQ(filas[0].importe, "132.00");
    EXPECT_EQ(filas[1].cuota, "26.20");       // 21.00 + 5.20 of surcharge
    EXPECT_EQ(filas[1].importe, "126.20");
    EXPECT_TRUE(filas[1].xml.contains("<sum1:ClaveRegimen>01</sum1:ClaveRegimen>"));
    EXPECT_TRUE(filas[1].xml.contains("<sum1:TipoRecargoEquivalencia>5.20</sum1:TipoRecargoEquivalencia>"));
    EXPECT_TRUE(filas[2].xml.contains("<sum1:OperacionExenta>E5</sum1:OperacionExenta>"));
    EXPECT_TRUE(filas[2].xml.contains("<sum1:IDType>02</sum1:IDType><sum1:ID>FR12345678901</sum1:ID>"));
    EXPECT_TRUE(filas[3].xml.contains("<sum1:ClaveRegimen>02</sum1:ClaveRegimen><sum1:OperacionExenta>E2"));
    EXPECT_EQ(filas[4].tipo_factura, "R1");
    EXPECT_EQ(filas[4].importe, "-60.50");    // by differences: a credit is negative
    EXPECT_EQ(filas[4].cuota, "-10.50");
    EXPECT_TRUE(filas[4].xml.contains("<sum1:TipoRectificativa>I</sum1:TipoRectificativa>"));
    EXPECT_TRUE(filas[4].xml.contains("<sum1:IDFacturaRectificada><sum1:IDEmisorFactura>B00000034</sum1:IDEmisorFactura>"
                                      "<sum1:NumSerieFactura>F26 - 1</sum1:NumSerieFactura>"));
    EXPECT_EQ(filas[5].operacion, "Anulacion");
    EXPECT_EQ(filas[5].num_serie, "F26 - 4");
    EXPECT_TRUE(filas[5].xml.contains("<sum1:NumSerieFacturaAnulada>F26 - 4</sum1:NumSerieFacturaAnulada>"));
    // Every record of one chain, with one installation.
    for (const Fila& f : filas) EXPECT_EQ(f.cadena, filas[0].cadena);
    EXPECT_TRUE(filas[0].cadena.startsWith("B00000034|"));
    EXPECT_TRUE(filas[0].xml.contains("<sum1:NumeroInstalacion>" + filas[0].cadena.section('|', 1) + "</sum1:NumeroInstalacion>"));
    EXPECT_TRUE(filas[0].momento.endsWith("+02:00"));
    // The header's QR and state, written with the record; the row sealed.
    EXPECT_EQ(valor("SELECT QrVerifactu FROM [Cabecera Facturas de Venta] WHERE Numero = 1").toString(),
              url_qr_verifactu("B00000034", "F26 - 1", "15-06-2026", "132.00", true));
    EXPECT_EQ(valor("SELECT EstadoVerifactu FROM [Cabecera Facturas de Venta] WHERE Numero = 1").toString(), "Pendiente");
    EXPECT_EQ(SelloHashDocumento(Factura, 1, false), "Emitida");
    auto rs = bd->OpenRecordset("SELECT * FROM [Registros VeriFactu] ORDER BY Orden");
    for (; !rs->Eof(); rs->MoveNext()) EXPECT_EQ(rs->valor("hash").toString(), sello_fila(*rs));
}

// Text lines and lines given away leave a rate at nought that declares nothing: no breakdown
// line goes for it (each counts toward the AEAT's twelve). An invoice that is all nought keeps the
// one line the schema needs.
TEST_F(PruebaVerifactu, LinesThatDeclareNothingTakeNoBreakdownLine) {
    const auto guardado_con_regalo = [&](qint32 numero, const QList<std::array<double, 4>>& lineas, QList<int> regaladas) {
        guardado(numero, lineas);
        for (int l : regaladas)
            bd->Execute("UPDATE [Lineas Facturas de Venta] SET Descuento = 100 WHERE Numero = ? AND Linea = ?", {numero, l});
        SelloHashDocumento(Factura, numero, true);
    };
    // A real rate, a text line, a line of another rate given away, a reference line at nought.
    guardado_con_regalo(1, {{{2, 50, 21, 0}}, {{0, 0, 0, 0}}, {{1, 40, 10, 0}}, {{0, 0, 4, 0}}}, {3});
    guardado_con_regalo(2, {{{1, 40, 21, 0}}, {{0, 0, 0, 0}}}, {1});
    for (qint32 n : {1, 2}) ASSERT_EQ(emite(n).estado, ResultadoDocumento::Estado::Hecho) << n;
    const QList<Fila> filas = registros(*bd);
    ASSERT_EQ(filas.size(), 2);
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.num_serie.toStdString());
        const Salida s = valida(f.xml);
        EXPECT_EQ(s.codigo, 0) << s.texto.toStdString() << "\n" << f.xml.toStdString();
        EXPECT_EQ(f.xml.count("<sum1:DetalleDesglose>"), 1) << f.xml.toStdString();
    }
    EXPECT_TRUE(filas[0].xml.contains("<sum1:TipoImpositivo>21.00</sum1:TipoImpositivo><sum1:BaseImponibleOimporteNoSujeto>100.00"))
        << filas[0].xml.toStdString();
    EXPECT_EQ(filas[0].importe, "121.00");
    EXPECT_TRUE(filas[1].xml.contains("<sum1:CalificacionOperacion>S1</sum1:CalificacionOperacion><sum1:TipoImpositivo>0.00"))
        << filas[1].xml.toStdString();
    EXPECT_EQ(filas[1].importe, "0.00");
}

TEST_F(PruebaVerifactu, WhatARecordCannotDescribeIsRefusedNamingTheFieldAndNothingIsIssued) {
    struct Caso {
        const char* que;
        std::function<void(qint32)> prepara;
        QString tipo;
        const char* campo;
    };
    const QList<Caso> casos = {
        {"an invoice with no client", [&](qint32 n) { guardado(n, {{{1, 10, 21, 0}}}, 99); }, Factura, "Destinatarios"},
        {"reverse charge charging VAT",
         [&](qint32 n) {
             guardado(n, {{{1, 10, 21, 0}}});
             bd->Execute("UPDATE [Cabecera Facturas de Venta] SET InversionSujetoPasivo = 1 WHERE Numero = ?", {n});
         },
         Factura, "CalificacionOperacion"},
        {"a surcharge of another rate", [&](qint32 n) { guardado(n, {{{1, 10, 21, 1.4}}}); }, Factura,
         "TipoRecargoEquivalencia"},
        {"thirteen tax lines",
         [&](qint32 n) {
             QList<std::array<double, 4>> l;
             for (int t = 1; t <= 13; ++t) l.push_back({1, 10, double(t), 0});
             guardado(n, l);
         },
         Factura, "Desglose"},
        {"an amount beyond 12 digits", [&](qint32 n) { guardado(n, {{{1, 2e12, 21, 0}}}); }, Factura, "ImporteTotal"},
        {"a text with a forbidden character",
         [&](qint32 n) {
             guardado(n, {{{1, 10, 21, 0}}});
             bd->Execute("UPDATE [Cabecera Facturas de Venta] SET Observaciones = 'Obra <urgente>' WHERE Numero = ?", {n});
         },
         Factura, "DescripcionOperacion"},
        {"a text beyond its length",
         [&](qint32 n) {
             guardado(n, {{{1, 10, 21, 0}}});
             bd->Execute("UPDATE [Cabecera Facturas de Venta] SET Observaciones = ? WHERE Numero = ?", {QString(501, 'x'), n});
         },
         Factura, "DescripcionOperacion"},
        {"a client named with a quote",
         [&](qint32 n) {
             guardado(n, {{{1, 10, 21, 0}}});
             bd->Execute("UPDATE [Cabecera Facturas de Venta] SET [Razon Social] = 'O''Brien SL' WHERE Numero = ?", {n});
         },
         Factura, "NombreRazon"},
        {"an issue date after today",
         [&](qint32 n) {
             guardado(n, {{{1, 10, 21, 0}}});
             bd->Execute("UPDATE [Cabecera Facturas de Venta] SET Fecha = ? WHERE Numero = ?", {QDate(2026, 6, 16), n});
         },
         Factura, "FechaExpedicionFactura"},
    };
    qint32 n = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ++n;
        c.prepara(n);
        const ResultadoDocumento r = emite(n, c.tipo);
        EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
        EXPECT_TRUE(r.texto.contains(c.campo)) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains(QStringLiteral("nº %1").arg(n))) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains("No se ha emitido.")) << r.texto.toStdString();
        EXPECT_TRUE(valor("SELECT SerieE FROM [Cabecera " + c.tipo + "] WHERE Numero = ?", {n}).isNull());
        EXPECT_EQ(valor("SELECT count(*) FROM [Registros VeriFactu]").toInt(), 0);
    }
    // The chain never moved: the next good invoice is its first record.
    guardado(200, {{{1, 10, 21, 0}}});
    ASSERT_EQ(emite(200).estado, ResultadoDocumento::Estado::Hecho);
    comprueba_cadena(registros(*bd));
}

// A ticket of 33 € as the till's fiscal view gives it, dated the tests' today.
static FacturaFiscal ticket_siete() {
    FacturaFiscal f;
    f.tipo = Ticket;
    f.simplificada = true;
    f.emisor_nif = "B00000034";
    f.emisor_nombre = "EMPRESA DE PRUEBAS SL";
    f.serie = "T26";
    f.numero_emitido = "7";
    f.fecha = QDate(2026, 6, 15);
    f.desglose = {{10, 30, 3, 0, 0}};
    f.total = 33;
    return f;
}

// Tickets by the fiscal view the till gives: F2 with no recipient up to 3,000 €, F1 naming its
// client (a simplified invoice with the recipient), R5 when one is rectified.
TEST_F(PruebaVerifactu, TicketsGoAsSimplifiedInvoicesUpToTheirLimit) {
    const FacturaFiscal f = ticket_siete();
    struct Caso {
        const char* que;
        std::function<void(FacturaFiscal&)> cambia;
        const char* tipo;     // empty: refused
        const char* rechazo;
    };
    const QList<Caso> casos = {
        {"a plain ticket", [](FacturaFiscal&) {}, "F2", ""},
        {"a ticket naming its client",
         [](FacturaFiscal& t) { t.destinatario = DestinatarioFiscal{"12345678Z", "ES", "02", "CLIENTE ESPAÑOL SA", {}, {}}; },
         "F1", ""},
        {"a rectified ticket", [](FacturaFiscal& t) { t.rectificada = FacturaOriginalFiscal{"T26", "3", QDate(2026, 6, 1)}; },
         "R5", ""},
        {"a ticket of exactly 3,000 €",
         [](FacturaFiscal& t) {
             t.desglose = {{21, 2479.34, 520.66, 0, 0}};
             t.total = 3000;
         },
         "F2", ""},
        {"a ticket past 3,000 €",
         [](FacturaFiscal& t) {
             t.desglose = {{21, 2500, 525, 0, 0}};
             t.total = 3025;
         },
         "", "ImporteTotal"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        FacturaFiscal t = f;
        c.cambia(t);
        QString rechazo;
        RegistroAltaVerifactu r = alta_de_factura(t, {}, &rechazo);
        if (QByteArray(c.tipo).isEmpty()) {
            EXPECT_TRUE(rechazo.contains(c.rechazo)) << rechazo.toStdString();
            continue;
        }
        ASSERT_TRUE(rechazo.isEmpty()) << rechazo.toStdString();
        EXPECT_EQ(r.tipo_factura, c.tipo);
        EXPECT_EQ(r.destinatario.has_value(), r.tipo_factura == "F1");
        EXPECT_EQ(r.simplificada_7273, r.tipo_factura == "F1");
        EXPECT_EQ(rechazo_alta_verifactu(r, "ticket nº 7"), "");
        r.sistema = {"TARNEX SOFTWARE SA", "A99800005", "Tarnex Gestion", "TX", "1.0", "1", false, true, false};
        r.fecha_hora_huso = "2026-06-15T10:30:00+02:00";
        r.huella = huella_alta_verifactu(r.id.nif, r.id.num_serie, r.id.fecha, r.tipo_factura, r.cuota_total,
                                         r.importe_total, {}, r.fecha_hora_huso);
        const Salida s = valida(QString::fromUtf8(xml_registro_alta(r)));
        EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    }
}

// The issue date as the agency takes it: from its first day (28/10/2024) to today, both included;
// a day outside either end is refused naming the field.
TEST_F(PruebaVerifactu, TheIssueDateIsTakenFromTheAgencysFirstDayToTodayBothIncluded) {
    FacturaFiscal f = ticket_siete();
    const struct {
        QDate fecha;
        bool admitida;
    } casos[] = {{QDate(2024, 10, 27), false}, {QDate(2024, 10, 28), true}, {hoy(), true}, {hoy().addDays(1), false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fecha.toString(Qt::ISODate).toStdString());
        f.fecha = c.fecha;
        QString rechazo;
        const RegistroAltaVerifactu r = alta_de_factura(f, {}, &rechazo);
        ASSERT_TRUE(rechazo.isEmpty()) << rechazo.toStdString();
        const QString motivo = rechazo_alta_verifactu(r, "ticket nº 7");
        if (c.admitida)
            EXPECT_EQ(motivo, "");
        else
            EXPECT_TRUE(motivo.contains("FechaExpedicionFactura")) << motivo.toStdString();
    }
}

// A rectifying invoice by its cause and how it corrects: by differences its own (credit) amounts,
// by substitution the rectified invoice as this one leaves it, with the rectified invoice's amounts
// in ImporteRectificacion; what the record cannot say is refused naming the field.
TEST_F(PruebaVerifactu, RectifyingInvoicesGoByTheirCauseByDifferencesOrBySubstitution) {
    FacturaFiscal f;
    f.tipo = Rectificativa;
    f.emisor_nif = "B00000034";
    f.emisor_nombre = "EMPRESA DE PRUEBAS SL";
    f.destinatario = DestinatarioFiscal{"12345678Z", "ES", "02", "CLIENTE ESPAÑOL SA", {}, {}};
    f.serie = "F26";
    f.numero_emitido = "9";
    f.fecha = QDate(2026, 6, 15);
    f.rectificada = FacturaOriginalFiscal{"F26", "1", QDate(2026, 6, 1), 1};
    // 50,00 at 21 % given back, with the sign of a credit as the fiscal view gives it.
    f.desglose = {{21, -50, -10.5, 0, 0}};
    f.total = -60.5;
    FacturaFiscal o = f;
    o.tipo = Factura;
    o.rectificada.reset();
    o.numero_emitido = "1";
    o.desglose = {{21, 100, 21, 0, 0}, {10, 10, 1, 0, 0}};
    o.total = 132;
    FacturaFiscal con_recargo = o;
    con_recargo.desglose = {{21, 100, 21, 5.2, 5.2}};
    con_recargo.total = 126.2;
    struct Caso {
        const char* que;
        const char* causa;
        const char* como;
        const FacturaFiscal* original;
        const char* tipo;        // empty: refused
        const char* rechazo;     // the field the refusal names
        const char* cuota;
        const char* importe;
        const char* rectificado;   // "base|cuota|recargo" under S
    };
    const Caso casos[] = {
        {"an error founded in law (80 Uno, Dos, Seis)", "R1", "I", nullptr, "R1", "", "-10.50", "-60.50", ""},
        {"insolvency proceedings (80.3)", "R2", "I", nullptr, "R2", "", "-10.50", "-60.50", ""},
        {"bad debts (80.4)", "R3", "I", nullptr, "R3", "", "-10.50", "-60.50", ""},
        {"any other cause", "R4", "I", nullptr, "R4", "", "-10.50", "-60.50", ""},
        {"by substitution: the invoice as corrected", "R2", "S", &o, "R2", "", "11.50", "71.50", "110.00|22.00|"},
        {"by substitution of an invoice with surcharge", "R1", "S", &con_recargo, "R1", "", "15.70", "65.70",
         "100.00|21.00|5.20"},
        {"by substitution with the rectified invoice unknown", "R1", "S", nullptr, "", "ImporteRectificacion", "", "", ""},
        {"a stored cause that is none of the four", "R7", "I", nullptr, "", "TipoFactura", "", "", ""},
        {"a stored kind that is neither", "R1", "X", nullptr, "", "TipoRectificativa", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        FacturaFiscal t = f;
        t.causa_rectificacion = c.causa;
        t.tipo_rectificacion = c.como;
        QString rechazo;
        RegistroAltaVerifactu r = alta_de_factura(t, {}, &rechazo, c.original);
        if (QByteArray(c.tipo).isEmpty()) {
            EXPECT_TRUE(rechazo.startsWith(c.rechazo)) << rechazo.toStdString();
            continue;
        }
        ASSERT_TRUE(rechazo.isEmpty()) << rechazo.toStdString();
        EXPECT_EQ(r.tipo_factura, c.tipo);
        EXPECT_EQ(r.tipo_rectificativa, c.como);
        ASSERT_EQ(r.rectificadas.size(), 1);
        EXPECT_EQ(r.rectificadas[0].num_serie, "F26 - 1");
        EXPECT_EQ(r.cuota_total, c.cuota);
        EXPECT_EQ(r.importe_total, c.importe);
        EXPECT_EQ(QStringList({r.base_rectificada, r.cuota_rectificada, r.cuota_recargo_rectificado}).join('|'),
                  QString(c.rectificado).isEmpty() ? "||" : c.rectificado);
        EXPECT_EQ(rechazo_alta_verifactu(r, "factura rectificativa nº 9"), "");
        r.sistema = {"TARNEX SOFTWARE SA", "A99800005", "Tarnex Gestion", "TX", "1.0", "1", false, true, false};
        r.fecha_hora_huso = "2026-06-15T10:30:00+02:00";
        r.huella = huella_alta_verifactu(r.id.nif, r.id.num_serie, r.id.fecha, r.tipo_factura, r.cuota_total,
                                         r.importe_total, {}, r.fecha_hora_huso);
        const QString xml = QString::fromUtf8(xml_registro_alta(r));
        EXPECT_EQ(xml.contains("<sum1:ImporteRectificacion>"), QByteArray(c.como) == "S");
        EXPECT_EQ(errores_esquema_verifactu(xml.toUtf8(), "B00000034", "EMPRESA DE PRUEBAS SL"), "");
        const Salida s = valida(xml);
        EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    }
}

// Several corrections of one invoice through the issue, by substitution and by differences: each
// substitution's record declares as rectified what the invoice stood at before it (its amounts as
// the corrections issued before left them: the first its own, the second what the first stated,
// the third what the second stated less the credit between them), and as the invoice's new
// amounts what it states; every record validates against the AEAT's schema.
TEST_F(PruebaVerifactu, EachSubstitutionRectifiesWhatTheCorrectionsBeforeItLeft) {
    // 10 at 10,00 with 21 % and its 5,2 % surcharge; 2 at 50,00 with 10 %.
    guardado(1, {{{10, 10, 21, 5.2}}, {{2, 50, 10, 0}}});
    ASSERT_EQ(emite(1).estado, ResultadoDocumento::Estado::Hecho);
    const ClaseDocumento& clase = ServicioDocumentos::clase(Rectificativa);
    struct Caso {
        const char* que;
        const char* como;
        QList<std::array<double, 4>> lineas;  // a substitution's: what it takes off the invoice
        const char* rectificado;              // "base|cuota|recargo"; empty by differences
        const char* importe;
    };
    const Caso casos[] = {
        {"a first substitution", "S", {{{3, 10, 21, 5.2}}}, "200.00|31.00|5.20", "198.34"},
        {"a second", "S", {{{1, 50, 10, 0}}}, "170.00|24.70|3.64", "181.20"},
        {"a credit by differences", "I", {{{2, 10, 21, 5.2}}}, "", "-25.24"},
        {"a third, after the credit", "S", {{{5, 10, 21, 5.2}}, {{1, 50, 10, 0}}}, "130.00|21.80|4.16", "118.10"},
    };
    qint32 n = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        guardado(++n, c.lineas, 1, Rectificativa, 1);
        std::optional<Documento> d = ServicioDocumentos::carga(*bd, clase, n);
        ASSERT_TRUE(d.has_value());
        d->tipo_rectificacion = c.como;
        ASSERT_TRUE(ServicioDocumentos::guarda(*bd, *d, false, true).ok());
        const ResultadoDocumento r = emite(n, Rectificativa);
        ASSERT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
        const Fila f = registros(*bd).last();
        EXPECT_EQ(f.numero, n);
        EXPECT_EQ(f.importe, c.importe);
        QStringList rectificado;
        if (f.xml.contains("<sum1:ImporteRectificacion>"))
            for (const char* campo : {"BaseRectificada", "CuotaRectificada", "CuotaRecargoRectificado"}) {
                const QRegularExpression e(QStringLiteral("<sum1:%1>([^<]*)</sum1:%1>").arg(campo));
                rectificado << e.match(f.xml).captured(1);
            }
        EXPECT_EQ(rectificado.join('|').toStdString(), c.rectificado) << f.xml.toStdString();
        const Salida s = valida(f.xml);
        EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    }
    comprueba_cadena(registros(*bd));
}

// Through the issue: the cause and kind the rectifying invoice was saved with (through the
// document service, as its window saves them), a substitution's amounts read from the rectified
// invoice's breakdown, a stored invoice of before read as R1 by differences, and a rectified
// invoice not issued refused naming the field and the document, with nothing issued.
TEST_F(PruebaVerifactu, ARectifyingInvoiceIsIssuedAsItsSavedCauseAndKindSays) {
    guardado(1, {{{2, 50, 21, 0}}, {{1, 10, 10, 0}}});
    ASSERT_EQ(emite(1).estado, ResultadoDocumento::Estado::Hecho);
    const ClaseDocumento& clase = ServicioDocumentos::clase(Rectificativa);
    const auto guarda_como = [&](qint32 n, const char* causa, const char* como) {
        std::optional<Documento> d = ServicioDocumentos::carga(*bd, clase, n);
        ASSERT_TRUE(d.has_value());
        // A stored one of before reads as it was declared.
        EXPECT_EQ(d->causa_rectificacion, "R1");
        EXPECT_EQ(d->tipo_rectificacion, "I");
        d->causa_rectificacion = causa;
        d->tipo_rectificacion = como;
        ASSERT_TRUE(ServicioDocumentos::guarda(*bd, *d, false, true).ok());
        EXPECT_EQ(ServicioDocumentos::carga(*bd, clase, n)->causa_rectificacion, causa);
    };
    guardado(5, {{{1, 50, 21, 0}}}, 1, Rectificativa, 1);
    guarda_como(5, "R3", "I");
    guardado(6, {{{1, 50, 21, 0}}}, 1, Rectificativa, 1);
    guarda_como(6, "R2", "S");
    for (qint32 n : {5, 6}) {
        const ResultadoDocumento r = emite(n, Rectificativa);
        ASSERT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << n << " " << r.texto.toStdString();
    }
    const QList<Fila> filas = registros(*bd);
    ASSERT_EQ(filas.size(), 3);
    comprueba_cadena(filas);
    EXPECT_EQ(filas[1].tipo_factura, "R3");
    EXPECT_TRUE(filas[1].xml.contains("<sum1:TipoRectificativa>I</sum1:TipoRectificativa>"));
    EXPECT_EQ(filas[1].importe, "-60.50");
    EXPECT_EQ(filas[2].tipo_factura, "R2");
    EXPECT_TRUE(filas[2].xml.contains("<sum1:TipoRectificativa>S</sum1:TipoRectificativa>"));
    // Invoice 1 declared 110.00 and 22.00, and the credit before this one left it at 60.00 and
    // 11.50: what it rectifies. Corrected by this one it is 50.00 + 10.50 at 21 % and 10.00 +
    // 1.00 at 10 %.
    EXPECT_TRUE(filas[2].xml.contains("<sum1:ImporteRectificacion><sum1:BaseRectificada>60.00</sum1:BaseRectificada>"
                                      "<sum1:CuotaRectificada>11.50</sum1:CuotaRectificada></sum1:ImporteRectificacion>"))
        << filas[2].xml.toStdString();
    EXPECT_EQ(filas[2].cuota, "11.50");
    EXPECT_EQ(filas[2].importe, "71.50");
    for (const Fila& f : filas) {
        const Salida s = valida(f.xml);
        EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    }

    // The rectified invoice saved but never issued: its record could not name it, by either kind.
    guardado(2, {{{1, 30, 21, 0}}});
    qint32 n = 6;
    for (const char* como : {"I", "S"}) {
        SCOPED_TRACE(como);
        guardado(++n, {{{1, 10, 21, 0}}}, 1, Rectificativa, 2);
        guarda_como(n, "R1", como);
        const ResultadoDocumento r = emite(n, Rectificativa);
        EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
        EXPECT_TRUE(r.texto.contains("FacturasRectificadas")) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains(QStringLiteral("nº %1").arg(n))) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains("No se ha emitido.")) << r.texto.toStdString();
        EXPECT_TRUE(valor("SELECT SerieE FROM [Cabecera " + Rectificativa + "] WHERE Numero = ?", {n}).isNull());
    }
    EXPECT_EQ(registros(*bd).size(), 3);
}

TEST_F(PruebaVerifactu, OneAgencyPerCompanyAndTheNifCheckedBeforeActivation) {
    GuardarConfiguracion("VeriFactu", "Activar", "0");
    GuardarConfiguracion("tBai", "Activar", "1");
    QString motivo;
    EXPECT_FALSE(activa_verifactu(true, &motivo));
    EXPECT_TRUE(motivo.contains("TicketBAI")) << motivo.toStdString();
    EXPECT_FALSE(verifactu_activo());
    GuardarConfiguracion("tBai", "Activar", "0");
    bd->Execute("UPDATE [Datos Empresa] SET NIF = 'B00000035'");
    EXPECT_FALSE(activa_verifactu(true, &motivo));
    EXPECT_TRUE(motivo.contains("B00000035")) << motivo.toStdString();
    bd->Execute("UPDATE [Datos Empresa] SET NIF = 'B00000034'");
    EXPECT_TRUE(activa_verifactu(true, &motivo));
    EXPECT_TRUE(verifactu_activo());
    EXPECT_TRUE(rechazo_activacion_tbai().contains("VERI*FACTU"));
    EXPECT_TRUE(aviso_activacion_verifactu().contains("SII"));
    // The certificate's password is kept encrypted, per user, out of the shared file.
    GuardarConfiguracion("VeriFactu", "ClaveCertificado", "secreto");
    EXPECT_EQ(lee_ajustes_verifactu().clave, "secreto");
    EXPECT_TRUE(valor("SELECT count(*) FROM Configuraciones WHERE Valor LIKE '%secreto%'").toInt() == 0);
}

// The new year's company: a copy with none of the old company's records, whose next invoice
// continues the old chain, with the same installation; the old company goes on after it.
TEST_F(PruebaVerifactu, TheNewYearsCompanyContinuesTheChainWithoutTheOldRecords) {
    servicio_ficheros_banco_copia.instala([](BaseDatos&) { return 0; });
    servicio_puesto_fichero_banco.instala([](const QString&) { return std::optional<QString>(); });
    guardado(1, {{{1, 10, 21, 0}}});
    ASSERT_EQ(emite(1).estado, ResultadoDocumento::Estado::Hecho);
    const QList<Fila> viejos = registros(*bd);
    ASSERT_TRUE(crea_copia_empresa({{0, "7"}, {1, "Nueva"}, {2, "EMPRESA DE PRUEBAS SL"}, {13, "B00000034"}, {28, "2027"}}, false))
        << msg.textos_mostrados().join("\n").toStdString();
    abre("07.MDB");
    EXPECT_EQ(valor("SELECT count(*) FROM [Registros VeriFactu]").toInt(), 0);
    EXPECT_TRUE(verifactu_activo());
    const QList<Fila> nuevos = primera_de_la_nueva(20);
    ASSERT_EQ(nuevos.size(), 1);
    EXPECT_EQ(nuevos[0].orden, 2);
    EXPECT_EQ(nuevos[0].cadena, viejos[0].cadena);
    comprueba_cadena(nuevos, viejos[0].huella);

    abre("01.MDB");
    guardado(2, {{{1, 30, 21, 0}}});
    ASSERT_EQ(emite(2).estado, ResultadoDocumento::Estado::Hecho);
    const QList<Fila> otra = registros(*bd);
    ASSERT_EQ(otra.size(), 2);
    EXPECT_EQ(otra[1].orden, 3);
    comprueba_cadena({otra[1]}, nuevos[0].huella);
}

// The numbers an agency holds for the old company are the old company's, by its NIF in the
// folder's ledger: a company made from it for another firm never takes them (its series start at
// its first number), and the old company goes on after them.
TEST_F(PruebaVerifactu, TheNumbersHeldForTheOldCompanyAreNeverThoseOfAFirmMadeFromIt) {
    servicio_ficheros_banco_copia.instala([](BaseDatos&) { return 0; });
    servicio_puesto_fichero_banco.instala([](const QString&) { return std::optional<QString>(); });
    guardado(1, {{{1, 10, 21, 0}}});
    ASSERT_EQ(emite(1).estado, ResultadoDocumento::Estado::Hecho);
    ASSERT_TRUE(da_ultimo_numero_declarado(*bd, "F26", 2026, 5));
    ASSERT_GE(valor("SELECT count(*) FROM [Numeros Declarados]").toInt(), 1);
    ASSERT_TRUE(crea_copia_empresa({{0, "7"}, {1, "Nueva"}, {2, "OTRA SA"}, {13, "A39200019"}, {28, "2027"}}, false))
        << msg.textos_mostrados().join("\n").toStdString();
    abre("07.MDB");
    EXPECT_EQ(valor("SELECT count(*) FROM [Numeros Declarados]").toInt(), 0);
    guardado(2, {{{1, 20, 21, 0}}});
    ASSERT_EQ(emite(2).estado, ResultadoDocumento::Estado::Hecho);
    EXPECT_EQ(valor("SELECT SerieE || ' - ' || NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = 2").toString(), "F26 - 1");
    abre("01.MDB");
    guardado(3, {{{1, 30, 21, 0}}});
    ASSERT_EQ(emite(3).estado, ResultadoDocumento::Estado::Hecho);
    EXPECT_EQ(valor("SELECT SerieE || ' - ' || NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = 3").toString(), "F26 - 6");
}

// The same after the company was restored from a backup into another folder, whose chain store
// knows nothing yet: the new year's company made there, with no records of its own, still goes on
// from the old company's chain (its installation and head), never a second PrimerRegistro.
TEST_F(PruebaVerifactu, TheNewYearsCompanyOfARestoredCompanyContinuesItsChain) {
    servicio_ficheros_banco_copia.instala([](BaseDatos&) { return 0; });
    servicio_puesto_fichero_banco.instala([](const QString&) { return std::optional<QString>(); });
    guardado(1, {{{1, 10, 21, 0}}});
    ASSERT_EQ(emite(1).estado, ResultadoDocumento::Estado::Hecho);
    const QList<Fila> viejos = registros(*bd);
    // The folder as a restore leaves it: the company file without the store of the folder it came from.
    ASSERT_TRUE(QDir(QFileInfo(ruta("01.MDB")).absolutePath() + "/VeriFactu").removeRecursively());
    ASSERT_TRUE(crea_copia_empresa({{0, "7"}, {1, "Nueva"}, {2, "EMPRESA DE PRUEBAS SL"}, {13, "B00000034"}, {28, "2027"}}, false))
        << msg.textos_mostrados().join("\n").toStdString();
    estado().BaseDatosEmpresa.reset();
    bd.reset();
    estado().FicheroEmpresa = "07.MDB";
    bd = BaseDatos::abre("07.MDB");
    estado().BaseDatosEmpresa = bd;
    const QList<Fila> nuevos = primera_de_la_nueva(20);
    ASSERT_EQ(nuevos.size(), 1);
    EXPECT_EQ(nuevos[0].orden, 2);
    EXPECT_EQ(nuevos[0].cadena, viejos[0].cadena);
    comprueba_cadena(nuevos, viejos[0].huella);
}

// A second firm on the installation: its own chain on the same installation, and from then on
// every record says the system serves more than one obligado.
TEST_F(PruebaVerifactu, ASecondNifOnTheInstallationHasItsOwnChainAndMarksMultipleObligados) {
    guardado(1, {{{1, 10, 21, 0}}});
    ASSERT_EQ(emite(1).estado, ResultadoDocumento::Estado::Hecho);
    guardado(2, {{{1, 20, 21, 0}}});
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("03.MDB")));
    abre("03.MDB");
    bd->Execute("DELETE FROM [Registros VeriFactu]");
    bd->Execute("UPDATE [Datos Empresa] SET NIF = 'A99800005', [Razon Social] = 'OTRA SA'");
    ASSERT_EQ(emite(2).estado, ResultadoDocumento::Estado::Hecho);
    const QList<Fila> otra = registros(*bd);
    abre("01.MDB");
    const QList<Fila> primera = registros(*bd);
    ASSERT_EQ(otra.size(), 1);
    ASSERT_EQ(primera.size(), 1);
    EXPECT_TRUE(otra[0].cadena.startsWith("A99800005|"));
    EXPECT_EQ(otra[0].cadena.section('|', 1), primera[0].cadena.section('|', 1));
    comprueba_cadena(otra);
    EXPECT_TRUE(primera[0].xml.contains("<sum1:IndicadorMultiplesOT>N</sum1:IndicadorMultiplesOT>"));
    EXPECT_TRUE(otra[0].xml.contains("<sum1:IndicadorMultiplesOT>S</sum1:IndicadorMultiplesOT>"));
}

// IndicadorMultiplesOT says, at each issue, whether the company files of the program folder hold
// more than one company NIF: copies of the template company written as another workstation would
// write them, a NIF changed, files that hold no company, a company retired.
TEST_F(PruebaVerifactu, IndicadorMultiplesOTSaysWhetherTheCompanyFilesHoldMoreThanOneNif) {
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("plantilla.tmp")));
    const auto empresa = [&](const QString& fichero, const QString& nif) {
        if (!QFile::exists(ruta(fichero))) ASSERT_TRUE(QFile::copy(ruta("plantilla.tmp"), ruta(fichero)));
        auto otra = BaseDatos::abre(ruta(fichero));
        otra->Execute("UPDATE [Datos Empresa] SET NIF = ?", {nif});
    };
    qint32 n = 0;
    const auto indicador = [&]() -> QString {
        guardado(++n, {{{1, 10, 21, 0}}});
        const ResultadoDocumento r = emite(n);
        EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
        for (const Fila& f : registros(*bd)) {
            if (f.numero != n) continue;
            static const QRegularExpression marca("<sum1:IndicadorMultiplesOT>([SN])</sum1:IndicadorMultiplesOT>");
            const QRegularExpressionMatch m = marca.match(f.xml);
            EXPECT_EQ(valida(f.xml).codigo, 0);
            return m.hasMatch() ? m.captured(1) : QStringLiteral("sin marca");
        }
        return QStringLiteral("sin registro");
    };
    ASSERT_TRUE(nif_correcto("A99800005"));
    ASSERT_FALSE(nif_correcto("B00000035"));
    EXPECT_EQ(indicador(), "N");                        // one company
    empresa("02.MDB", "B-00000034");
    EXPECT_EQ(indicador(), "N");                        // two files, one NIF
    empresa("02.MDB", "A99800005");
    EXPECT_EQ(indicador(), "S");                        // its NIF changed: two NIFs
    // A damaged file and a company with no valid NIF count as nothing, and stop no issue.
    {
        QFile roto(ruta("03.MDB"));
        ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
        roto.write(QByteArray(4096, 'x'));
    }
    empresa("04.MDB", "B00000035");
    EXPECT_EQ(indicador(), "S");
    ASSERT_TRUE(QFile::rename(ruta("02.MDB"), ruta(nombre_empresa_retirada("02.MDB"))));   // as retiring does
    EXPECT_EQ(indicador(), "N");
    empresa("04.MDB", "A99800005");
    EXPECT_EQ(indicador(), "S");
    // The open company's own NIF changed in its file: it is read as it stands.
    bd->Execute("UPDATE [Datos Empresa] SET NIF = 'A99800005'");
    EXPECT_EQ(indicador(), "N");
}

namespace {

class VerifactuOtroProceso : public PruebaTarnex {};

// Run by the tests below in another process: issues, with VERI*FACTU on, the saved invoices it is
// given of the company file it is given; with TARNEX_PARADA_VF it stops at that point of the first
// issue, saying so, for good (until it is killed) or, with TARNEX_SIGUE_VF, until that file is made.
// TARNEX_PARADA_TURNO stops it likewise at that point of the first taking of the chain's turn.
// It says "esperando turno" the first time it waits for the chain's turn, "esperando fichero" the
// first time it waits for a database file another program holds.
TEST_F(VerifactuOtroProceso, DISABLED_Emite) {
    const QString fichero = qEnvironmentVariable("TARNEX_EMPRESA_VF");
    const int desde = qEnvironmentVariableIntValue("TARNEX_DESDE_VF");
    const int cuantas = qEnvironmentVariableIntValue("TARNEX_CUANTAS_VF");
    const QString serie = qEnvironmentVariable("TARNEX_SERIE_VF", "F26");
    ASSERT_FALSE(fichero.isEmpty());
    fija_espera_bloqueo(EsperaBloqueo);
    estado().FicheroEmpresa = fichero;
    decimales_tbai();
    registra_documentos();
    registra_servicios_verifactu();
    static QByteArray parada, parada_turno;
    static QString sigue;
    parada = qgetenv("TARNEX_PARADA_VF");
    parada_turno = qgetenv("TARNEX_PARADA_TURNO");
    sigue = qEnvironmentVariable("TARNEX_SIGUE_VF");
    static const auto para = [](QByteArray& cual, const char* punto) {
        if (cual != punto) return;
        std::printf("parado %s\n", punto);
        std::fflush(stdout);
        cual.clear();
        // The test's word; the guard only ends a hang.
        if (!sigue.isEmpty()) {
            EXPECT_TRUE(espera_a_que([] { return QFile::exists(sigue); }, 600000));
            return;
        }
        for (;;) QThread::sleep(60);
    };
    fija_pausa_verifactu([](const char* punto) { para(parada, punto); });
    fija_pausa_turnos([](const char* punto, const QString& ruta) {
        if (ruta.endsWith(QStringLiteral("LibroSalidas.lock"))) para(parada_turno, punto);
    });
    static std::atomic<bool> turno_dicho{false}, fichero_dicho{false};
    fija_aviso_espera_turno([] {
        if (turno_dicho.exchange(true)) return;
        std::printf("esperando turno\n");
        std::fflush(stdout);
    });
    fija_aviso_espera_bloqueo([] {
        if (fichero_dicho.exchange(true)) return;
        std::printf("esperando fichero\n");
        std::fflush(stdout);
    });
    int hechas = 0;
    auto bd = BaseDatos::abre(fichero);
    estado().BaseDatosEmpresa = bd;
    for (int n = desde; n < desde + cuantas; ++n) {
        const ResultadoDocumento r = ServicioDocumentos::emite(*bd, ServicioDocumentos::clase(Factura), n, serie);
        if (r.estado == ResultadoDocumento::Estado::Hecho) ++hechas;
        else std::printf("rechazada %d: %s\n", n, r.texto.toUtf8().constData());
    }
    std::fflush(stdout);
    fija_pausa_verifactu(nullptr);
    fija_pausa_turnos({});
    fija_aviso_espera_turno({});
    fija_aviso_espera_bloqueo({});
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    // With TARNEX_RECHAZO_VF the caller judges the refusals it printed.
    if (!qEnvironmentVariableIsSet("TARNEX_RECHAZO_VF")) EXPECT_EQ(hechas, cuantas);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
}

std::unique_ptr<QProcess> otro_programa(const QString& fichero, int desde, int cuantas, const QString& parada = {},
                                        const QString& serie = "F26", bool rechazo = false, const QString& sigue = {},
                                        const QString& parada_turno = {}) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!parada_turno.isEmpty()) env.insert("TARNEX_PARADA_TURNO", parada_turno);
    if (!sigue.isEmpty()) env.insert("TARNEX_SIGUE_VF", sigue);
    if (rechazo) env.insert("TARNEX_RECHAZO_VF", "1");
    env.insert("TARNEX_EMPRESA_VF", fichero);
    env.insert("TARNEX_DESDE_VF", QString::number(desde));
    env.insert("TARNEX_CUANTAS_VF", QString::number(cuantas));
    if (!parada.isEmpty()) env.insert("TARNEX_PARADA_VF", parada);
    env.insert("TARNEX_SERIE_VF", serie);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {"--gtest_filter=VerifactuOtroProceso.DISABLED_Emite", "--gtest_also_run_disabled_tests"});
    return p;
}

}  // namespace

TEST_F(PruebaVerifactu, TwoProgramsIssuingAtOnceKeepOneChainEachRecordAfterTheOneBefore) {
    constexpr int PorCopia = 25;
    fija_espera_bloqueo(EsperaBloqueo);
    for (int n = 1; n <= 2 * PorCopia; ++n) guardado(n, {{{1, double(10 + n), 21, 0}}});
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    std::vector<std::unique_ptr<QProcess>> copias;
    for (int desde : {1, 1 + PorCopia}) copias.push_back(otro_programa(ruta("01.MDB"), desde, PorCopia));
    for (auto& p : copias) {
        ASSERT_TRUE(p->waitForFinished(600000));
        const QString salida = QString::fromLocal8Bit(p->readAll());
        ASSERT_EQ(p->exitCode(), 0) << salida.toStdString();
        ASSERT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
    }
    bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
    const QList<Fila> filas = registros(*bd);
    ASSERT_EQ(filas.size(), 2 * PorCopia);
    comprueba_cadena(filas);
    QSet<QString> anteriores, numeros;
    for (const Fila& f : filas) {
        anteriores.insert(f.anterior);
        numeros.insert(f.num_serie);
    }
    // No two records with the same previous one, every invoice once.
    EXPECT_EQ(anteriores.size(), filas.size());
    EXPECT_EQ(numeros.size(), filas.size());
    for (int n = 1; n <= 2 * PorCopia; ++n) EXPECT_EQ(SelloHashDocumento(Factura, n, false), "Emitida") << n;
}

// The old company and the new year's, one NIF in two files, issuing at once from two programs:
// the installation's turn keeps one chain across both files.
TEST_F(PruebaVerifactu, TwoCompanyFilesOfOneNifIssuingAtOnceKeepOneChain) {
    constexpr int PorCopia = 25;
    fija_espera_bloqueo(EsperaBloqueo);
    for (int n = 1; n <= 2 * PorCopia; ++n) guardado(n, {{{1, double(10 + n), 21, 0}}});
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("02.MDB")));
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        otra->Execute("UPDATE SeriesFacturacion SET SerieE = 'G27' WHERE SerieE = 'F26'");
    }
    std::vector<std::unique_ptr<QProcess>> copias;
    copias.push_back(otro_programa(ruta("01.MDB"), 1, PorCopia, {}, "F26"));
    copias.push_back(otro_programa(ruta("02.MDB"), 1 + PorCopia, PorCopia, {}, "G27"));
    for (auto& p : copias) {
        ASSERT_TRUE(p->waitForFinished(600000));
        const QString salida = QString::fromLocal8Bit(p->readAll());
        ASSERT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
    }
    QList<Fila> filas;
    for (const char* f : {"01.MDB", "02.MDB"}) {
        auto b = BaseDatos::abre(ruta(f));
        filas += registros(*b);
    }
    std::sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) { return a.orden < b.orden; });
    ASSERT_EQ(filas.size(), 2 * PorCopia);
    for (int i = 0; i < filas.size(); ++i) EXPECT_EQ(filas[i].orden, i + 1);
    comprueba_cadena(filas);
    bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
}

namespace {

// What a program printed up to a line holding `texto` (or its end).
QString lee_hasta(QProcess& p, const QString& texto) {
    QString salida;
    while (!salida.contains(texto) && (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0)) {
        p.waitForReadyRead(1000);
        salida += QString::fromLocal8Bit(p.readAll());
    }
    return salida;
}

}  // namespace

// Two and three programs issuing at once into one chain (from one company file, from two files of
// one NIF, from a company and its copy made by hand), the first stopped at each point of taking
// the chain's turn, the others stopped once they hold it. Stopped holding it, every other waits;
// stopped with its lock file made and the turn not yet held, at most one other takes the turn
// (and stops holding it) while the rest wait, and the first, going on, waits for it too. The chain
// never forks: each record after the one before, no two after one.
TEST_F(PruebaVerifactu, ProgramsIssuingAtOnceWaitInsideTheTurnsTakingAndTheChainNeverForks) {
    constexpr int PorCopia = 3;
    fija_espera_bloqueo(EsperaBloqueo);
    for (int n = 1; n <= 60; ++n) guardado(n, {{{1, double(10 + n), 21, 0}}});
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    // Another file of the issuer with nothing issued (its own series), and later a copy of the
    // company made by hand once it holds records (its own series too).
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("02.MDB")));
    BaseDatos::abre(ruta("02.MDB"))->Execute("UPDATE SeriesFacturacion SET SerieE = 'G26' WHERE SerieE = 'F26'");
    const QMap<QString, QString> serie{{"01.MDB", "F26"}, {"02.MDB", "G26"}, {"03.MDB", "H26"}};
    const struct Caso {
        const char* nombre;
        QStringList ficheros;   // the first one's program stops
    } casos[] = {{"one file", {"01.MDB", "01.MDB"}},
                 {"two files of one NIF", {"01.MDB", "02.MDB"}},
                 {"a company and its copy by hand", {"03.MDB", "01.MDB"}},
                 {"three programs", {"02.MDB", "03.MDB", "01.MDB"}}};
    int desde = 1, vez = 0;
    for (const char* punto : {"nombrado", "tomado"}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(punto) + ", " + c.nombre);
            if (c.ficheros.contains("03.MDB") && !QFile::exists(ruta("03.MDB"))) {
                ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("03.MDB")));
                BaseDatos::abre(ruta("03.MDB"))->Execute("UPDATE SeriesFacturacion SET SerieE = 'H26' WHERE SerieE = 'F26'");
            }
            ++vez;
            const auto sigue = [&](qsizetype i) { return ruta(QStringLiteral("sigue-%1-%2").arg(vez).arg(i)); };
            const auto deja_seguir = [&](qsizetype i) {
                QFile f(sigue(i));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            };
            std::vector<std::unique_ptr<QProcess>> programas;
            programas.push_back(otro_programa(ruta(c.ficheros[0]), desde, PorCopia, {}, serie[c.ficheros[0]], false, sigue(0),
                                              punto));
            ASSERT_TRUE(lee_hasta(*programas[0], QStringLiteral("parado %1").arg(punto)).contains(QStringLiteral("parado ")))
                << "the first program never came to its stop";
            int con_turno = 0;
            for (qsizetype i = 1; i < c.ficheros.size(); ++i) {
                programas.push_back(otro_programa(ruta(c.ficheros[i]), desde + int(i) * PorCopia, PorCopia, {},
                                                  serie[c.ficheros[i]], false, sigue(i), "tomado"));
                // One of the first's file waits for that file, which the first's issue holds.
                const QString espera = c.ficheros[i] == c.ficheros[0] ? "esperando fichero" : "esperando turno";
                QString dicho;
                while (!dicho.contains(espera) && !dicho.contains("esperando turno") && !dicho.contains("parado") &&
                       (programas.back()->state() != QProcess::NotRunning || programas.back()->bytesAvailable() > 0)) {
                    programas.back()->waitForReadyRead(1000);
                    dicho += QString::fromLocal8Bit(programas.back()->readAll());
                }
                const bool tomado = dicho.contains("parado tomado");
                con_turno += tomado ? 1 : 0;
                // Nobody holds the turn while the first stops before asking for it.
                EXPECT_TRUE(dicho.contains(espera) || dicho.contains("esperando turno") ||
                            (tomado && std::string(punto) == "nombrado"))
                    << "program " << i << " did not wait:\n" << dicho.toStdString();
            }
            EXPECT_LE(con_turno, 1) << "two programs hold the turn";
            if (con_turno == 1) {
                // The first goes on to ask for the turn that another holds now.
                ASSERT_NO_FATAL_FAILURE(deja_seguir(0));
                EXPECT_TRUE(lee_hasta(*programas[0], "esperando turno").contains("esperando turno"))
                    << "the first program took the turn another held";
            }
            for (qsizetype i = 0; i < c.ficheros.size(); ++i) ASSERT_NO_FATAL_FAILURE(deja_seguir(i));
            for (auto& p : programas) {
                ASSERT_TRUE(p->waitForFinished(600000));
                const QString salida = QString::fromLocal8Bit(p->readAll());
                EXPECT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
            }
            desde += int(c.ficheros.size()) * PorCopia;

            // The chain across every file: a copy by hand holds the records it was copied with too.
            QList<Fila> filas;
            QSet<QString> vistas;
            for (const QString& f : {"01.MDB", "02.MDB", "03.MDB"}) {
                if (!QFile::exists(ruta(f))) continue;
                auto b = BaseDatos::abre(ruta(f));
                for (const Fila& r : registros(*b))
                    if (!vistas.contains(r.huella)) {
                        vistas.insert(r.huella);
                        filas << r;
                    }
            }
            std::sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) { return a.orden < b.orden; });
            ASSERT_EQ(filas.size(), desde - 1);
            QSet<QString> anteriores;
            for (int i = 0; i < filas.size(); ++i) {
                EXPECT_EQ(filas[i].orden, i + 1);
                anteriores.insert(filas[i].anterior);
            }
            EXPECT_EQ(anteriores.size(), filas.size()) << "two records follow one";
            comprueba_cadena(filas);
        }
    }
    bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
}

// A program killed at each point of an issue leaves the whole issue with its record or neither,
// and the next issue chains to the last record that stands.
TEST_F(PruebaVerifactu, AKillAtAnyPointOfTheIssueLeavesTheIssueWithItsRecordOrNeither) {
    struct Caso {
        const char* punto;
        bool queda;   // the killed issue stands
    };
    const Caso casos[] = {{"cabeza", false}, {"registro", false}, {"confirmado", true}};
    qint32 n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.punto);
        const qint32 matada = ++n, siguiente = ++n;
        guardado(matada, {{{1, 10, 21, 0}}});
        guardado(siguiente, {{{1, 20, 21, 0}}});
        const QList<Fila> antes = registros(*bd);
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        auto p = otro_programa(ruta("01.MDB"), matada, 1, c.punto);
        QString salida;
        while (!salida.contains("parado") && p->state() != QProcess::NotRunning) {
            p->waitForReadyRead(1000);
            salida += QString::fromLocal8Bit(p->readAll());
        }
        ASSERT_TRUE(salida.contains(QStringLiteral("parado %1").arg(c.punto))) << salida.toStdString();
        p->kill();
        p->waitForFinished(30000);
        bd = BaseDatos::abre("01.MDB");
        estado().BaseDatosEmpresa = bd;
        const bool emitida = !valor("SELECT SerieE FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {matada}).isNull();
        const QList<Fila> despues = registros(*bd);
        EXPECT_EQ(emitida, c.queda);
        EXPECT_EQ(despues.size(), antes.size() + (c.queda ? 1 : 0));
        EXPECT_EQ(valor("SELECT count(*) FROM [Registros VeriFactu] WHERE Numero = ?", {matada}).toInt(), c.queda ? 1 : 0);
        ASSERT_EQ(emite(siguiente).estado, ResultadoDocumento::Estado::Hecho);
        comprueba_cadena(registros(*bd));
    }
}

namespace {

// Waits for the other program to say it stopped at `punto` (or to end).
QString espera_parada(QProcess& p, const QString& punto) {
    QString salida;
    while (!salida.contains("parado " + punto) && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(1000);
        salida += QString::fromLocal8Bit(p.readAll());
    }
    return salida;
}

}  // namespace

// The folder's ledger found without its tables (a kill while it was being made), empty, damaged or
// gone: the next opening keeps a damaged one aside and makes it again from the company files, the
// head the last record of the issuer among them (here the other file's) and the installation the
// one its records name. What the lost ledger knew beyond the files is asked of the AEAT: until it
// answers, or the user gives the last number declared, the issuer's series give no number.
TEST_F(PruebaVerifactu, TheLedgerFoundEmptyDamagedOrGoneIsMadeAgainFromTheCompanyFiles) {
    const QString carpeta = QFileInfo(ruta("01.MDB")).absolutePath();
    const QString libro = carpeta + "/LibroSalidas.db";
    std::vector<AlmacenEstropeado> casos = almacenes_estropeados();
    casos.push_back({"borrado", [](const QString& f) { ASSERT_TRUE(QFile::remove(f)); }});
    guardado(1, {{{1, 10, 21, 0}}});
    ASSERT_EQ(emite(1).estado, ResultadoDocumento::Estado::Hecho);
    const QString cadena = registros(*bd).first().cadena;
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    // Another company file of the issuer, issuing on its own series.
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("02.MDB")));
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        otra->Execute("DELETE FROM [Registros VeriFactu]");
        otra->Execute("UPDATE SeriesFacturacion SET SerieE = 'G26' WHERE SerieE = 'F26'");
    }
    qint32 n = 1;
    for (const AlmacenEstropeado& c : casos) {
        SCOPED_TRACE(c.nombre);
        abre("02.MDB");
        guardado(++n, {{{1, 20, 21, 0}}});
        const ResultadoDocumento en_g = ServicioDocumentos::emite(*bd, ServicioDocumentos::clase(Factura), n, "G26");
        ASSERT_EQ(en_g.estado, ResultadoDocumento::Estado::Hecho) << en_g.texto.toStdString();
        const Fila ultima = registros(*bd).last();
        const qint64 de_g = valor("SELECT MAX(NumeroE) FROM [Cabecera Facturas de Venta] WHERE SerieE = 'G26'").toLongLong();
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        ASSERT_NO_FATAL_FAILURE(c.estropea(libro));
        // The opening makes it again (here without its run's window).
        olvida_libros_conocidos();
        ASSERT_TRUE(prepara_libro_salidas(carpeta, nullptr));
        abre("01.MDB");
        guardado(++n, {{{1, 30, 21, 0}}});
        const ResultadoDocumento retenida = emite(n);
        EXPECT_EQ(retenida.estado, ResultadoDocumento::Estado::Rechazado);
        EXPECT_TRUE(retenida.texto.contains("La serie F26 no da números todavía")) << retenida.texto.toStdString();
        const qint64 de_f = valor("SELECT MAX(NumeroE) FROM [Cabecera Facturas de Venta] WHERE SerieE = 'F26'").toLongLong();
        ASSERT_TRUE(da_ultimo_numero_declarado(*bd, "F26", 2026, de_f));
        ASSERT_TRUE(da_ultimo_numero_declarado(*bd, "G26", 2026, de_g));
        const ResultadoDocumento r = emite(n);
        ASSERT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
        const Fila f = registros(*bd).last();
        EXPECT_EQ(f.orden, ultima.orden + 1);
        EXPECT_EQ(f.anterior, ultima.huella);
        EXPECT_EQ(f.cadena, cadena);
        comprueba_cadena({f}, ultima.huella);
        EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    }
    EXPECT_TRUE(QFile::exists(libro + ".dañado"));
}

// A ledger the user cannot write (no file where it belongs, or a file without the right to write
// when the tests do not run as the superuser) is told as such at once: it is no colleague's turn
// to wait for, and nothing is issued.
TEST_F(PruebaVerifactu, ALedgerTheUserCannotWriteIsToldAtOnceNotAsAColleaguesTurn) {
    const QString libro = QFileInfo(ruta("01.MDB")).absolutePath() + "/LibroSalidas.db";
    struct Caso {
        const char* nombre;
        std::function<void()> impide, devuelve;
    };
    std::vector<Caso> casos = {{"una carpeta", [&] {
                                    ASSERT_TRUE(QFile::rename(libro, libro + ".guardado"));
                                    ASSERT_TRUE(QDir().mkpath(libro));
                                },
                                [&] {
                                    QDir(libro).removeRecursively();
                                    QFile::rename(libro + ".guardado", libro);
                                }}};
    if (::geteuid() != 0)
        casos.push_back({"sin permiso", [&] { QFile::setPermissions(libro, QFile::ReadOwner); },
                         [&] { QFile::setPermissions(libro, QFile::ReadOwner | QFile::WriteOwner); }});
    qint32 n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guardado(++n, {{{1, 10, 21, 0}}});
        ASSERT_NO_FATAL_FAILURE(c.impide());
        const ResultadoDocumento r = emite(n);
        c.devuelve();
        EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
        const QString texto = r.texto + msg.textos_mostrados().join("\n");
        EXPECT_TRUE(texto.contains("No se puede escribir el libro de salidas «" + QDir::toNativeSeparators(libro) + "»"))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains("Otro puesto")) << texto.toStdString();
        EXPECT_TRUE(valor("SELECT SerieE FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {n}).isNull());
        EXPECT_EQ(valor("SELECT count(*) FROM [Registros VeriFactu]").toInt(), 0);
        msg.limpia();
    }
}

// A company file restored from a backup older than its last invoices would give their numbers
// again: the counter goes past the numbers the chain holds of the year, so the next invoice takes
// the next free one and the invoice the chain's record belongs to is never confused with a new one.
TEST_F(PruebaVerifactu, AfterARestoreTheNextInvoiceTakesTheNumberAfterThoseTheChainHolds) {
    guardado(1, {{{1, 10, 21, 0}}});
    ASSERT_EQ(emite(1).estado, ResultadoDocumento::Estado::Hecho);
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("copia.tmp")));
    bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
    guardado(2, {{{1, 20, 21, 0}}});
    ASSERT_EQ(emite(2).estado, ResultadoDocumento::Estado::Hecho);
    ASSERT_EQ(valor("SELECT NumSerieFactura FROM [Registros VeriFactu] WHERE Numero = 2").toString(), "F26 - 2");
    // The backup put back over the company file.
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    ASSERT_TRUE(QFile::remove(ruta("01.MDB")));
    ASSERT_TRUE(QFile::copy(ruta("copia.tmp"), ruta("01.MDB")));
    bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
    EXPECT_EQ(SiguienteNumeroSerie(*bd, "F26", QDate(2026, 6, 15)), 3);
    // Another year starts the series again: the chain's numbers of this one do not hold it.
    EXPECT_EQ(SiguienteNumeroSerie(*bd, "F26", QDate(2027, 1, 3)), 2);
    guardado(3, {{{1, 99, 21, 0}}});
    const ResultadoDocumento r = emite(3);
    ASSERT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
    const QList<Fila> f = registros(*bd);
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[1].num_serie, "F26 - 3");
    EXPECT_EQ(f[1].numero, 3);
}

// Two company files of the issuer with the same series and counters (a backup brought in as
// another company, told apart at its first write as a company of its own), issuing at once: the
// second waits at the folder's fiscal turn while the first's issue is not committed, and takes the
// next free number once it lands: no two invoices ever get one number.
TEST_F(PruebaVerifactu, AFileIssuingWhileAnotherFileOfTheIssuerIssuesWaitsAndTakesTheNextNumber) {
    fija_espera_bloqueo(EsperaBloqueo);
    guardado(1, {{{1, 10, 21, 0}}});
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("02.MDB")));
    auto primero = otro_programa(ruta("01.MDB"), 1, 1, "registro", "F26", false, ruta("sigue_primero"));
    const QString salida = espera_parada(*primero, "registro");
    ASSERT_TRUE(salida.contains("parado registro")) << salida.toStdString();
    // The second's issue waits for the first's turn, its number not taken yet.
    auto segundo = otro_programa(ruta("02.MDB"), 1, 1, {}, "F26");
    const QString antes = lee_hasta(*segundo, "esperando turno");
    ASSERT_TRUE(antes.contains("esperando turno")) << antes.toStdString();
    QFile(ruta("sigue_primero")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(primero->waitForFinished(600000));
    EXPECT_EQ(primero->exitCode(), 0) << QString::fromUtf8(primero->readAll()).toStdString();
    ASSERT_TRUE(segundo->waitForFinished(600000));
    const QString dicho = QString::fromUtf8(segundo->readAll());
    EXPECT_TRUE(dicho.contains("[  PASSED  ] 1 test")) << dicho.toStdString();
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        EXPECT_EQ(otra->valor_consulta("SELECT NumSerieFactura FROM [Registros VeriFactu] WHERE Numero = 1").toString(), "F26 - 2");
    }
    abre("01.MDB");
    ASSERT_EQ(registros(*bd).size(), 1);
    EXPECT_EQ(registros(*bd).first().num_serie, "F26 - 1");
}

// A workstation of an earlier version of the program chains its records under its own stores'
// turns, which this version no longer takes for its own records: once this version has made the
// folder's ledger (and issued there), both are files this version made, which an earlier version
// finds held for good, so it never chains a record beside the ledger.
TEST_F(PruebaVerifactu, AfterAnIssueAnEarlierVersionFindsItsChainTurnsHeldForGood) {
    guardado(1, {{{1, 10, 21, 0}}});
    ASSERT_EQ(emite(1).estado, ResultadoDocumento::Estado::Hecho);
    for (const char* f : {"VeriFactu/Cadenas.lock", "Tbai/Cadenas.lock"}) {
        QLockFile anterior(ruta(f));
        anterior.setStaleLockTime(0);   // as that version kept it: never stale by age
        EXPECT_FALSE(anterior.tryLock(0)) << f;
        EXPECT_TRUE(anterior.getLockInfo(nullptr, nullptr, nullptr)) << f;
        EXPECT_TRUE(QFileInfo(ruta(f)).isFile()) << f;
    }
}

// A program killed after its issue was committed and before its head was confirmed: the next
// record, issued from the issuer's other company file (the new year's, which holds no record of
// its own to hide a dropped proposal), follows the killed issue's record.
TEST_F(PruebaVerifactu, AHeadLeftProposedByAKillIsSettledForTheIssuersOtherCompanyFile) {
    servicio_ficheros_banco_copia.instala([](BaseDatos&) { return 0; });
    servicio_puesto_fichero_banco.instala([](const QString&) { return std::optional<QString>(); });
    fija_espera_bloqueo(EsperaBloqueo);
    guardado(1, {{{1, 10, 21, 0}}});
    ASSERT_EQ(emite(1).estado, ResultadoDocumento::Estado::Hecho);
    guardado(2, {{{1, 20, 21, 0}}});
    ASSERT_TRUE(crea_copia_empresa({{0, "7"}, {1, "Nueva"}, {2, "EMPRESA DE PRUEBAS SL"}, {13, "B00000034"}, {28, "2027"}}, false))
        << msg.textos_mostrados().join("\n").toStdString();
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    auto p = otro_programa(ruta("01.MDB"), 2, 1, "confirmado");
    const QString salida = espera_parada(*p, "confirmado");
    ASSERT_TRUE(salida.contains("parado confirmado")) << salida.toStdString();
    p->kill();
    p->waitForFinished(30000);
    Fila matada;
    {
        auto vieja = BaseDatos::abre(ruta("01.MDB"));
        const QList<Fila> filas = registros(*vieja);
        ASSERT_EQ(filas.size(), 2);
        matada = filas.last();
    }
    estado().FicheroEmpresa = "07.MDB";
    bd = BaseDatos::abre("07.MDB");
    estado().BaseDatosEmpresa = bd;
    const QList<Fila> nuevos = primera_de_la_nueva(30);
    ASSERT_EQ(nuevos.size(), 1);
    EXPECT_EQ(nuevos[0].orden, matada.orden + 1);
    comprueba_cadena(nuevos, matada.huella);
}

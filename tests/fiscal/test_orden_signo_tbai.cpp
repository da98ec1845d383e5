// The TicketBAI chain in date order, and sales rectifying invoices declared as the books count
// them, against the agency's test server: in Gipuzkoa one message at a time, in Bizkaia inside
// the LROE batch.

#include "PruebaTbai.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "documents/totales/CalculoTotales.h"
#include "fiscal/agencia/EnvioAgencia.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QFile>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString kRect = QStringLiteral("Facturas Rectificativas de Venta");

class OrdenSignoTbai : public PruebaEmpresaTbai {
protected:
    void SetUp() override {
        PruebaEmpresaTbai::SetUp();
        apunta_a(agencia);
        agencia.modo("acepta");
        reloj(QDateTime(QDate(2026, 6, 17), QTime(9, 0)));
    }
    void fecha(const QString& tipo, qint32 numero, const QDate& f) {
        bd->Execute("UPDATE [Cabecera " + tipo + "] SET Fecha = ? WHERE Numero = ?", {f, numero});
    }
    // The rectifying invoice 1300001 of invoice 2600001, issued as F26 - 2 (its series is the invoices').
    void rectificativa(const QList<std::array<double, 4>>& lineas) {
        factura(1300001, lineas, 1, kRect, 2600001);
        bd->Execute("UPDATE [Cabecera Facturas Rectificativas de Venta] SET NumeroE = 2 WHERE Numero = 1300001");
    }
    QString guarda(const QString& nombre, const QByteArray& datos) {
        const QString f = ruta(nombre);
        QFile s(f);
        s.open(QIODevice::WriteOnly);
        s.write(datos);
        return f;
    }
    QString texto_cadena(const QString& dia) {
        return "No se puede encadenar el documento en TicketBAI: su fecha (" + dia +
               ") es anterior a la del último documento encadenado (F26-1, de 19/06/2026).\n"
               "La fecha del documento debe ser el 19/06/2026 o posterior.";
    }
    // Every amount of the message of a rectifying invoice with lines 1 × 50 at 21 % and 2 × 10 at 10 %,
    // and its cause.
    void declarada_en_negativo(const QString& fichero, const char* causa = "R1") {
        const Salida esquema = valida_tbai(fichero);
        EXPECT_EQ(esquema.codigo, 0) << esquema.texto.toStdString();
        const struct {
            const char* expresion;
            const char* esperado;
        } reglas[] = {
            {"string(//FacturaRectificativa/Codigo)", causa},
            {"string(//FacturaRectificativa/Tipo)", "I"},
            {"count(//ImporteRectificacionSustitutiva)", "0"},
            {"string(//ImporteTotalFactura)", "-82.50"},
            {"string(//DetalleIVA[TipoImpositivo = '21.00']/BaseImponible)", "-50.00"},
            {"string(//DetalleIVA[TipoImpositivo = '21.00']/CuotaImpuesto)", "-10.50"},
            {"string(//DetalleIVA[TipoImpositivo = '10.00']/BaseImponible)", "-20.00"},
            {"string(//DetalleIVA[TipoImpositivo = '10.00']/CuotaImpuesto)", "-2.00"},
            {"concat(//IDDetalleFactura[1]/Cantidad, '|', //IDDetalleFactura[1]/ImporteUnitario, '|', "
             "//IDDetalleFactura[1]/ImporteTotal)", "-1.00|50.00|-60.50"},
            {"concat(//IDDetalleFactura[2]/Cantidad, '|', //IDDetalleFactura[2]/ImporteTotal)", "-2.00|-22.00"},
            {"concat(//IDFacturaRectificadaSustituida/SerieFactura, '|', //IDFacturaRectificadaSustituida/NumFactura)",
             "F26|1"},
            {"concat(//SerieFacturaAnterior, '|', //NumFacturaAnterior)", "F26|1"},
        };
        for (const auto& r : reglas) EXPECT_EQ(xpath(fichero, r.expresion).toStdString(), r.esperado) << r.expresion;
    }

    AgenciaPrueba agencia;
};

}  // namespace

// Sent in the order invoice +2 days, rectifying invoice today, invoice -3 days: only the first is
// chained; the others are refused before anything is signed, naming the date to reach, and the
// head stays. Dated on the head's day, the rectifying invoice follows it.
TEST_F(OrdenSignoTbai, TheChainTakesNothingDatedBeforeItsHead) {
    factura(2600001, {{{1, 100, 21, 0}}});
    fecha("Facturas de Venta", 2600001, QDate(2026, 6, 19));
    ASSERT_TRUE(EnviarFacturaTbai("Facturas de Venta", 2600001));
    rectificativa({{{1, 50, 21, 0}}});
    fecha(kRect, 1300001, QDate(2026, 6, 17));
    factura(2600002, {{{1, 10, 21, 0}}});
    fecha("Facturas de Venta", 2600002, QDate(2026, 6, 14));

    const struct {
        QString tipo;
        qint32 numero;
        QString dia;
    } casos[] = {{kRect, 1300001, "17/06/2026"}, {"Facturas de Venta", 2600002, "14/06/2026"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        // The window's check before numbering says it first.
        EXPECT_EQ(ComprobarNifCliente(c.numero, c.tipo).toStdString(), texto_cadena(c.dia).toStdString());
        msg.limpia();
        EXPECT_FALSE(EnviarFacturaTbai(c.tipo, c.numero));
        EXPECT_EQ(msg.ultimo().texto.toStdString(), texto_cadena(c.dia).toStdString());
        EXPECT_EQ(msg.ultimo().icono, Icono::Exclamacion);
        EXPECT_TRUE(valor("SELECT QrLabel FROM [Cabecera " + c.tipo + "] WHERE Numero = ?", {c.numero})
                        .toString().isEmpty());
    }
    EXPECT_EQ(agencia.peticiones().size(), 1);
    EXPECT_EQ(valor("SELECT NumFacturaAnterior || '|' || FechaExpedicionFacturaAnterior FROM cadena "
                    "WHERE Documento = 'Facturas de Venta'").toString(), "1|19-06-2026");
    EXPECT_EQ(valor("SELECT count(*) FROM ColaTbai").toInt(), 1);

    fecha(kRect, 1300001, QDate(2026, 6, 19));
    EXPECT_TRUE(ComprobarNifCliente(1300001, kRect).isEmpty());
    EXPECT_TRUE(EnviarFacturaTbai(kRect, 1300001)) << msg.ultimo().texto.toStdString();
    const QString f = ruta("Tbai/facturasRectificativa/F26_2_signed.xml");
    EXPECT_EQ(xpath(f, "concat(//SerieFacturaAnterior, '|', //NumFacturaAnterior, '|', "
                       "//FechaExpedicionFacturaAnterior)").toStdString(), "F26|1|19-06-2026");
}

// The rectifying invoice keeps the original's amounts in its lines, and the books count it as a
// reduction: its message says so with every amount negative, by differences, and it is chained.
// Sent, it is not sent again.
TEST_F(OrdenSignoTbai, ARectifyingInvoiceIsDeclaredAsAReduction) {
    factura(2600001, {{{2, 50, 21, 0}}, {{2, 10, 10, 0}}});
    ASSERT_TRUE(EnviarFacturaTbai("Facturas de Venta", 2600001));
    rectificativa({{{1, 50, 21, 0}}, {{2, 10, 10, 0}}});
    ASSERT_TRUE(EnviarFacturaTbai(kRect, 1300001)) << msg.ultimo().texto.toStdString();
    ASSERT_EQ(agencia.peticiones().size(), 2);
    const QString enviado = guarda("rectificativa_enviada.xml", agencia.peticiones().last());
    declarada_en_negativo(enviado);
    EXPECT_EQ(verifica_firma(enviado).codigo, 0);
    // What the stored lines total, with the opposite sign; the QR says the same.
    EXPECT_DOUBLE_EQ(calcula_totales_documento(1300001, kRect).Total, 82.5);
    EXPECT_TRUE(valor("SELECT QrContenido FROM [Cabecera Facturas Rectificativas de Venta] WHERE Numero = 1300001")
                    .toString().contains("&i=-82.50&"));

    EnviarFacturaTbai(kRect, 1300001);
    EXPECT_EQ(agencia.peticiones().size(), 2);
}

// A rectifying invoice stored as a substitution (no window of a TicketBAI company saves one so)
// is not declared by differences with the lines it takes off the invoice as issued: it is refused,
// saying what to do, and nothing is signed or sent. Saved by differences, it goes.
TEST_F(OrdenSignoTbai, ASubstitutionIsNotDeclaredAsDifferences) {
    factura(2600001, {{{2, 50, 21, 0}}, {{2, 10, 10, 0}}});
    ASSERT_TRUE(EnviarFacturaTbai("Facturas de Venta", 2600001));
    rectificativa({{{1, 50, 21, 0}}, {{2, 10, 10, 0}}});
    bd->Execute("UPDATE [Cabecera Facturas Rectificativas de Venta] SET TipoRectificacion = 'S' WHERE Numero = 1300001");
    msg.limpia();
    EXPECT_FALSE(EnviarFacturaTbai(kRect, 1300001));
    EXPECT_TRUE(msg.ultimo().texto.contains(QStringLiteral("rectificación por sustitución")))
        << msg.ultimo().texto.toStdString();
    EXPECT_TRUE(msg.ultimo().texto.contains(QStringLiteral("Guárdela por diferencias")));
    EXPECT_EQ(msg.ultimo().icono, Icono::Exclamacion);
    EXPECT_TRUE(valor("SELECT QrLabel FROM [Cabecera " + kRect + "] WHERE Numero = 1300001").toString().isEmpty());
    EXPECT_EQ(agencia.peticiones().size(), 1);
    EXPECT_EQ(valor("SELECT count(*) FROM ColaTbai").toInt(), 1);

    bd->Execute("UPDATE [Cabecera Facturas Rectificativas de Venta] SET TipoRectificacion = 'I' WHERE Numero = 1300001");
    ASSERT_TRUE(EnviarFacturaTbai(kRect, 1300001)) << msg.ultimo().texto.toStdString();
    declarada_en_negativo(guarda("rectificativa_por_diferencias.xml", agencia.peticiones().last()));
}

// Bizkaia: the same negative amounts in the invoice that the LROE batch carries.
TEST_F(OrdenSignoTbai, BizkaiaBatchesCarryTheSameNegativeAmounts) {
    GuardarConfiguracion("tBai", "foral", "1");
    agencia.modo("lroe");
    factura(2600001, {{{2, 50, 21, 0}}, {{2, 10, 10, 0}}});
    ASSERT_EQ(emite_tbai("Facturas de Venta", 2600001).estado, EstadoEnvioTbai::Aceptado);
    rectificativa({{{1, 50, 21, 0}}, {{2, 10, 10, 0}}});
    // A bad debt's rectification (art. 80.4), as its window stored it.
    bd->Execute("UPDATE [Cabecera Facturas Rectificativas de Venta] SET CausaRectificacion = 'R3' WHERE Numero = 1300001");
    ASSERT_EQ(emite_tbai(kRect, 1300001).estado, EstadoEnvioTbai::Aceptado);
    const QString lote = guarda("lote_rectificativa.xml", descomprime_gzip(agencia.peticiones().last()));
    const QByteArray base64 = xpath(lote, "string(/*/FacturasEmitidas/FacturaEmitida[1]/TicketBai)").toLatin1();
    ASSERT_FALSE(base64.isEmpty());
    declarada_en_negativo(guarda("lote_rectificativa_factura.xml", QByteArray::fromBase64(base64)), "R3");
}

// An invoice issued by mistake cancelled at each agency, in euros and in pesetas, as its history
// window cancels it, against the agencies' local test servers: the cancellation gives back its
// goods and the delivery note it billed from its own transaction on. TicketBAI refusing it brings
// the invoice back, taking them again; refusing it after the note was invoiced again (the agency
// out of reach at first), the note stays with the new invoice and the agency's answer names it.
// VERI*FACTU refusing a cancellation leaves it cancelled here (the AEAT may hold nothing of it), and
// the cancellation made again gives nothing back twice.
// A credit saved in these companies, which issue into series, is a draft: it settles nothing of the
// invoice it credits until its issue settles it, in the issue's own transaction; the issue failing
// there, or VERI*FACTU unable to describe it, leaves the invoice owed and the credit a draft.

#include "PruebaVerifactu.h"
#include "RespuestaInterfaz.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "documents/RegistroDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosTbai.h"
#include "documents/servicio/SaldoFacturas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "fiscal/tbai/frmTbaiHistorico.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

constexpr qint32 Nota = 2600001;
constexpr qint32 DeNota = 2600011;    // the invoice of the note
constexpr qint32 Tecleada = 2600012;  // an invoice typed with the goods
constexpr qint32 Nueva = 2600021;     // the note invoiced again
constexpr qint32 Abono = 2600001;     // the whole credit of the typed invoice

const QString F = QStringLiteral("Facturas de Venta");
const QString R = QStringLiteral("Facturas Rectificativas de Venta");

// What each test sets up in the agency's company, in the document's currency.
template <class Base>
class AnulacionEnAgencia : public Base, public ::testing::WithParamInterface<qint32> {
protected:
    void SetUp() override {
        Base::SetUp();
        registra_documentos();
        estado().RelacionMonedas = 166.386;
        estado().UsuarioActual = QStringLiteral("ana");
        estado().EstadoInicialRecibos = QStringLiteral("Pendiente");
        this->bd->Execute("INSERT INTO Articulos (Referencia, Descripcion, Stock) VALUES ('A', 'Tornillo de acero', 10)");
        this->bd->Execute("INSERT INTO [Formas de Pago] (Codigo, Nombre, [Numero Pagos], [Dias Pago 1], [Porcentaje Pago 1]) "
                          "VALUES (2, 'Contado', 1, 0, 100)");
        this->bd->Execute("UPDATE Clientes SET [Forma de Pago] = 2");
        this->bd->Execute("DELETE FROM SeriesFacturacion");
        this->bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) VALUES ('F26', "
                          "'Facturas', 'Facturas de Venta', 1)");
        this->reloj(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    }

    qint32 moneda() const { return this->GetParam(); }
    // Issued as each agency's company issues it.
    virtual void emite(qint32 numero) = 0;
    const ClaseDocumento& facturas() { return ServicioDocumentos::clase(F); }

    // Saved as the window saves it: stock moved, dues planned; a rectifying invoice naming the
    // invoice it credits.
    void guarda(const QString& tipo, qint32 numero, double cantidad, qint32 rectificada = 0) {
        Documento d(ServicioDocumentos::clase(tipo));
        d.numero = numero;
        d.rectificada = rectificada;
        // The day conversions date their documents too.
        d.fecha = hoy();
        d.tercero = 1;
        d.forma_pago = 2;
        d.moneda = moneda();
        LineaDocumento l;
        l.articulo = QStringLiteral("A");
        l.descripcion = QStringLiteral("Tornillo de acero");
        l.cantidad = cantidad;
        l.precio = moneda() == 1 ? 1700 : 10;
        l.iva = 21;
        d.lineas = {l};
        const ResultadoDocumento r = ServicioDocumentos::guarda(*this->bd, d, true);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
    }
    // The note of one unit, invoiced from its window's conversion, and an invoice of two typed.
    void vende() {
        guarda(documentos::AlbaranesVenta, Nota, 1);
        const ResultadoDocumento r = ServicioDocumentos::convierte(
            *this->bd, ServicioDocumentos::clase(documentos::AlbaranesVenta), Nota, facturas(), DeNota);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
        guarda(F, Tecleada, 2);
        ASSERT_EQ(stock(), 7);
    }
    void factura_nota(qint32 numero) {
        const ResultadoDocumento r = ServicioDocumentos::convierte(
            *this->bd, ServicioDocumentos::clase(documentos::AlbaranesVenta), Nota, facturas(), numero);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
    }
    double stock() { return this->valor("SELECT Stock FROM Articulos WHERE Referencia = 'A'").toDouble(); }
    QString marca_nota() {
        return this->valor("SELECT CASE WHEN COALESCE(Facturado, 0) <> 0 THEN Documento ELSE '' END FROM [Cabecera "
                           "Albaranes de Venta] WHERE Numero = ?",
                           {Nota})
            .toString();
    }
    bool de(qint32 factura) { return ServicioDocumentos::marca_nombra(marca_nota(), facturas(), factura); }
    bool anulada(qint32 numero) { return ServicioDocumentos::anulada(*this->bd, facturas(), numero); }

    // What the typed invoice's receipts and its credit's still owe, in hundredths of their currency
    // (the credit's stored negative), and what the writers leave of the invoice.
    std::array<qint64, 3> debido() {
        const auto pendiente = [&](qint32 factura, bool rectificativa) {
            return std::llround(this->valor("SELECT COALESCE(SUM(Importe), 0) FROM [Recibos de Clientes] WHERE Factura = ? "
                                            "AND COALESCE(Rectificativa, 0) = ? AND Estado = 'Pendiente'",
                                            {factura, rectificativa})
                                    .toDouble() *
                                100);
        };
        return {pendiente(Tecleada, false), pendiente(Abono, true),
                cuenta_factura(*this->bd, facturas(), Tecleada).queda().unidades(2)};
    }
    // The typed invoice issued, its whole credit saved: a draft, it settles nothing.
    void abona_tecleada() {
        guarda(F, Tecleada, 2);
        this->emite(Tecleada);
        guarda(R, Abono, 2, Tecleada);
        const qint64 total = moneda() == 1 ? 411400 : 2420;
        ASSERT_EQ(debido(), (std::array<qint64, 3>{total, -total, total}));
        // Failing inside the transaction, nothing of it stays.
        ServicioDocumentos::fija_pausa_prueba([](const QString& punto) {
            if (punto == QLatin1String("emite")) throw ErrorTarnex(errores::ErrorBaseDatos, QStringLiteral("Disco lleno"));
        });
        EXPECT_THROW((void)ServicioDocumentos::emite(*this->bd, ServicioDocumentos::clase(R), Abono, QStringLiteral("R26")),
                     ErrorTarnex);
        ServicioDocumentos::fija_pausa_prueba({});
        EXPECT_FALSE(TieneSerieEmitida(Abono, R));
        EXPECT_EQ(debido(), (std::array<qint64, 3>{total, -total, total}));
    }
    // The credit issued settles the invoice and its own receipt.
    void emite_abono() {
        const ResultadoDocumento r = ServicioDocumentos::emite(*this->bd, ServicioDocumentos::clase(R), Abono, QStringLiteral("R26"));
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
        EXPECT_TRUE(TieneSerieEmitida(Abono, R));
        EXPECT_EQ(debido(), (std::array<qint64, 3>{0, 0, 0}));
    }
};

class AnulacionTbai : public AnulacionEnAgencia<PruebaEmpresaTbai> {
protected:
    void SetUp() override {
        AnulacionEnAgencia::SetUp();
        // The document service's issue checks, records and sends as the program's does.
        registra_servicios_tbai();
        apunta_a(agencia);
        agencia.modo("acepta");
    }
    void TearDown() override {
        servicio_comprobacion_tbai.instala({});
        servicio_tbai_documento.instala({});
        servicio_registro_tbai.instala({});
        servicio_rectificativa_tbai.instala({});
        AnulacionEnAgencia::TearDown();
    }
    void emite(qint32 numero) override {
        ASSERT_TRUE(AsignarNumeroEmitido(numero, F, QStringLiteral("F26")));
        ASSERT_EQ(emite_tbai(F, numero).estado, EstadoEnvioTbai::Aceptado);
    }
    // Cancelled from its TicketBAI history window, the user answering Sí: what the window told.
    QString anula(qint32 numero) {
        frmTbaiHistorico h;
        h.setTipoDocumento(F);
        h.setNumeroTickets(numero);
        msg.limpia();
        msg.responde(Respuesta::Si);
        h.anular();
        return msg.textos_mostrados().join(QStringLiteral(" / "));
    }
    AgenciaPrueba agencia;
};

TEST_P(AnulacionTbai, RechazadaLaFacturaVuelveConSusMercanciasYAceptadaLasDevuelve) {
    vende();
    emite(DeNota);
    emite(Tecleada);
    agencia.modo("rechaza");
    for (const qint32 f : {DeNota, Tecleada}) {
        const QString dicho = anula(f);
        EXPECT_TRUE(dicho.contains("Hacienda no ha aceptado la anulación")) << dicho.toStdString();
        EXPECT_FALSE(anulada(f));
    }
    EXPECT_EQ(stock(), 7) << "the goods went out again with the invoice the agency holds";
    EXPECT_TRUE(de(DeNota)) << marca_nota().toStdString();

    agencia.modo("acepta");
    for (const qint32 f : {DeNota, Tecleada}) {
        (void)anula(f);
        EXPECT_TRUE(anulada(f));
    }
    EXPECT_EQ(stock(), 9);
    EXPECT_EQ(marca_nota(), QString());
    factura_nota(Nueva);
    emite(Nueva);
    EXPECT_TRUE(de(Nueva));
    EXPECT_EQ(stock(), 9);
}

TEST_P(AnulacionTbai, RechazadaTrasFacturarOtraVezElAlbaranLaRespuestaLoNombra) {
    vende();
    emite(DeNota);
    // Out of reach: cancelled here while the message waits, the note is free.
    agencia.modo("error500");
    (void)anula(DeNota);
    ASSERT_TRUE(anulada(DeNota));
    factura_nota(Nueva);
    ASSERT_TRUE(de(Nueva));
    agencia.modo("rechaza");
    const ResultadoColaTbai c = procesa_cola_tbai();
    EXPECT_FALSE(anulada(DeNota));
    EXPECT_TRUE(de(Nueva)) << "never billed twice: " << marca_nota().toStdString();
    ASSERT_EQ(c.anulaciones_rechazadas.size(), 1);
    EXPECT_TRUE(c.anulaciones_rechazadas[0].contains("El albarán nº 26/00001 lo ha facturado mientras tanto"))
        << c.anulaciones_rechazadas[0].toStdString();
    const QString respuesta =
        valor("SELECT Respuesta FROM ColaTbai WHERE Operacion = 'Anulacion' AND Numero = ?", {DeNota}).toString();
    EXPECT_TRUE(respuesta.contains("El albarán nº 26/00001 lo ha facturado mientras tanto")) << respuesta.toStdString();
}

TEST_P(AnulacionTbai, UnAbonoSinEmitirNoSaldaNadaHastaQueSeEmite) {
    abona_tecleada();
    emite_abono();
    EXPECT_EQ(valor("SELECT EstadoTbai FROM [Cabecera Facturas Rectificativas de Venta] WHERE Numero = ?", {Abono}).toString(),
              "Aceptado");
}

INSTANTIATE_TEST_SUITE_P(Monedas, AnulacionTbai, ::testing::Values(2, 1),
                         [](const ::testing::TestParamInfo<qint32>& i) { return i.param == 1 ? "Pesetas" : "Euros"; });

class AnulacionVerifactu : public AnulacionEnAgencia<PruebaEmpresaVerifactu> {
protected:
    void SetUp() override {
        AnulacionEnAgencia::SetUp();
        // The records are made at the real time, which the AEAT compares with its own.
        reloj(QDateTime());
        emite_como_el_programa();
    }
    void emite(qint32 numero) override {
        const ResultadoDocumento r = ServicioDocumentos::emite(*bd, facturas(), numero, QStringLiteral("F26"));
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
    }
    QString estado_anulacion(qint32 numero) {
        return valor("SELECT Estado FROM [Registros VeriFactu] WHERE Numero = ? AND Operacion = 'Anulacion' ORDER BY ID DESC "
                     "LIMIT 1",
                     {numero})
            .toString();
    }
};

TEST_P(AnulacionVerifactu, RechazadaPorLaAeatSigueAnuladaYAnularOtraVezNoDevuelveDosVeces) {
    vende();
    emite(DeNota);
    emite(Tecleada);
    envia_todo();
    for (const qint32 f : {DeNota, Tecleada}) (void)anula_verifactu(F, f);
    EXPECT_EQ(stock(), 9);
    EXPECT_EQ(marca_nota(), QString());
    aeat.pon("rechazar", num_serie(Tecleada));
    aeat.admite(num_serie(Tecleada));
    envia_todo();
    ASSERT_EQ(estado_anulacion(Tecleada), "Incorrecto");
    EXPECT_TRUE(anulada(Tecleada));
    EXPECT_EQ(stock(), 9);
    aeat.pon("rechazar", "");
    (void)anula_verifactu(F, Tecleada);
    envia_todo();
    EXPECT_EQ(estado_anulacion(Tecleada), "Correcto");
    EXPECT_EQ(stock(), 9) << "the goods came back once";
    factura_nota(Nueva);
    emite(Nueva);
    envia_todo();
    EXPECT_TRUE(de(Nueva));
    EXPECT_EQ(stock(), 9);
}

// Cancelled while its alta waited, and the AEAT refused the alta: it holds nothing of this
// installation's under that number, so the cancellation never goes (it would cancel whatever the
// AEAT holds there) and the invoice counts here again, taking back what the cancellation gave:
// its goods, its note and its receipts, once. The other invoice's cancellation goes as it should.
TEST_P(AnulacionVerifactu, SinElAltaEnLaAeatLaAnulacionNoVaYLaFacturaVuelveATomarLoQueDevolvio) {
    vende();
    emite(DeNota);
    emite(Tecleada);
    const auto pendiente = [&](qint32 factura) {
        return std::llround(valor("SELECT COALESCE(SUM(Importe), 0) FROM [Recibos de Clientes] WHERE Factura = ? AND "
                                  "COALESCE(Rectificativa, 0) = 0 AND Estado = 'Pendiente'",
                                  {factura})
                                .toDouble() *
                            100);
    };
    const qint64 debe = pendiente(DeNota);
    ASSERT_GT(debe, 0);
    const QString nota = marca_nota();
    for (const qint32 f : {DeNota, Tecleada}) (void)anula_verifactu(F, f);
    ASSERT_EQ(stock(), 9);
    ASSERT_EQ(marca_nota(), QString());
    ASSERT_EQ(pendiente(DeNota), 0);
    aeat.pon("rechazar", num_serie(DeNota));
    aeat.admite(num_serie(DeNota));
    envia_todo();
    EXPECT_EQ(estado_anulacion(DeNota), "Invalido");
    EXPECT_EQ(estado_anulacion(Tecleada), "Correcto");
    EXPECT_EQ(aeat.veces(num_serie(DeNota), QStringLiteral("Anulacion")), 0);
    EXPECT_FALSE(anulada(DeNota));
    EXPECT_TRUE(anulada(Tecleada));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Vencimientos Anulados] WHERE Factura = ?", {Tecleada}).toInt(), 0)
        << "taken by the AEAT, nothing is kept to give back";
    EXPECT_EQ(marca_nota(), nota) << "the note is billed by the invoice that counts again";
    EXPECT_EQ(pendiente(DeNota), debe);
    EXPECT_EQ(stock(), 9) << "the note holds its goods; the typed invoice's came back";
    // Sent again, nothing comes back twice.
    envia_todo();
    EXPECT_FALSE(anulada(DeNota));
    EXPECT_EQ(pendiente(DeNota), debe);
    EXPECT_EQ(stock(), 9);
}

TEST_P(AnulacionVerifactu, UnAbonoSinEmitirNoSaldaNadaHastaQueSeEmite) {
    abona_tecleada();
    // A record VERI*FACTU cannot take: the number goes back, and nothing is settled.
    bd->Execute("UPDATE Clientes SET NIF = '1234' WHERE Codigo = 1");
    const ResultadoDocumento no = ServicioDocumentos::emite(*bd, ServicioDocumentos::clase(R), Abono, QStringLiteral("R26"));
    EXPECT_FALSE(no.ok());
    EXPECT_TRUE(no.texto.contains("NIF")) << no.texto.toStdString();
    EXPECT_FALSE(TieneSerieEmitida(Abono, R));
    const qint64 total = moneda() == 1 ? 411400 : 2420;
    EXPECT_EQ(debido(), (std::array<qint64, 3>{total, -total, total}));
    bd->Execute("UPDATE Clientes SET NIF = '12345678Z' WHERE Codigo = 1");
    emite_abono();
    envia_todo();
    EXPECT_EQ(valor("SELECT Estado FROM [Registros VeriFactu] WHERE Numero = ? AND TipoDocumento = ? ORDER BY ID DESC LIMIT 1",
                    {Abono, R})
                  .toString(),
              "Correcto");
}

INSTANTIATE_TEST_SUITE_P(Monedas, AnulacionVerifactu, ::testing::Values(2, 1),
                         [](const ::testing::TestParamInfo<qint32>& i) { return i.param == 1 ? "Pesetas" : "Euros"; });

}  // namespace

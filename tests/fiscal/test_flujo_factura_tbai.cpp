// The whole TicketBAI road through the real sales invoice window, with the fiscal area's services
// installed by its registration and the agency's test server: two invoices issued and sent from
// the window, the first one turned into a rectifying invoice which is sent in turn; the agency
// receives three signed, valid messages chained in date order.

#include "RespuestaInterfaz.h"
#include "PruebaTbai.h"
#include "BaseDatosPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosTbai.h"
#include "documents/ventas/frmFacVentas.h"
#include "fiscal/tbai/FirmaTbai.h"
#include "fiscal/tbai/ServicioTbai.h"

#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTest>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

class FlujoFacturaTbai : public PruebaEmpresaTbai {
protected:
    void SetUp() override {
        PruebaEmpresaTbai::SetUp();
        registra_servicios_tbai();
        apunta_a(agencia);
        agencia.modo("acepta");
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C51", "C72", "C73"});
        estado().UsuarioActual = "ana";
        bd->Execute("DELETE FROM SeriesFacturacion");
        bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) "
                    "VALUES ('F26', 'General', 'Facturas de Venta', 1)");
    }
    void TearDown() override {
        w.reset();
        servicio_comprobacion_tbai.instala({});
        servicio_tbai_documento.instala({});
        servicio_rectificativa_tbai.instala({});
        PruebaEmpresaTbai::TearDown();
    }
    // A saved invoice not issued yet.
    void guardada(qint32 numero, const QDate& fecha, double precio) {
        factura(numero, {{{1, precio, 21, 0}}});
        bd->Execute("UPDATE [Cabecera Facturas de Venta] SET SerieE = NULL, NumeroE = NULL, Emitida = 0, "
                    "Fecha = ? WHERE Numero = ?",
                    {fecha, numero});
    }
    frmFacVentas& abre(qint32 numero) {
        w = std::make_unique<frmFacVentas>();
        w->NombreDocumento = "Facturas de Venta";
        w->setCodigoBusqueda(QString::number(numero));
        w->show();
        EXPECT_TRUE(atiende_lo_pendiente());
        return *w;
    }
    // Issues the shown invoice from its button and the series picker.
    void emite_desde_ventana() {
        msg.limpia();
        EXPECT_EQ(w->boton_emitir()->text(), "Mandar Tbai");
        w->mandar_tbai();
        ASSERT_FALSE(w->marco_serie()->isHidden());
        w->seleccionar_serie();
        EXPECT_EQ(msg.ultimo().texto, "Envio Realizado Correctamente.");
        EXPECT_EQ(w->boton_emitir()->text(), "Mostrar Tbai");
    }

    AgenciaPrueba agencia;
    std::unique_ptr<frmFacVentas> w;
};

// Text, so that a failure prints it.
std::string texto_xpath(const QString& fichero, const QString& expresion) {
    return xpath(fichero, expresion).toStdString();
}

std::string en_cabecera(const QString& fichero, const QString& campo) {
    return texto_xpath(fichero, "string(//CabeceraFactura/" + campo + ")");
}

}  // namespace

TEST_F(FlujoFacturaTbai, TwoInvoicesAndARectifyingOneReachTheAgencyChainedInDateOrder) {
    guardada(2600001, QDate(2026, 6, 10), 100);
    guardada(2600002, QDate(2026, 6, 12), 50);
    reloj(QDateTime(QDate(2026, 6, 12), QTime(10, 0)));
    abre(2600001);
    emite_desde_ventana();
    abre(2600002);
    emite_desde_ventana();

    // Days later the first one is rectified from its window; the copy's own window comes later,
    // so it is numbered and sent through the same service it will use.
    reloj(QDateTime(QDate(2026, 6, 17), QTime(9, 0)));
    abre(2600001);
    msg.limpia();
    w->rectificar();
    EXPECT_EQ(msg.ultimo().texto, "Factura Rectificativa Creada correctamente");
    const qint32 r = valor("SELECT max(Numero) FROM [Cabecera Facturas Rectificativas de Venta]").toInt();
    ASSERT_EQ(r, 1300001);
    // Issued in the invoices' series, after them in number and date.
    ASSERT_TRUE(AsignarNumeroEmitido(r, "Facturas Rectificativas de Venta"));
    EXPECT_TRUE(servicio_tbai_documento("Facturas Rectificativas de Venta", r));
    EXPECT_EQ(msg.ultimo().texto, "Envio Realizado Correctamente.");

    const QList<QByteArray> recibidos = agencia.peticiones();
    ASSERT_EQ(recibidos.size(), 3);
    QStringList ficheros;
    for (int i = 0; i < recibidos.size(); ++i) {
        ficheros << ruta(QString("recibido_%1.xml").arg(i + 1));
        QFile f(ficheros.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(recibidos[i]);
        f.close();
        SCOPED_TRACE(ficheros.last().toStdString());
        const Salida esquema = valida_tbai(ficheros.last());
        EXPECT_EQ(esquema.codigo, 0) << esquema.texto.toStdString();
        EXPECT_EQ(verifica_firma(ficheros.last()).codigo, 0);
    }
    EXPECT_EQ(en_cabecera(ficheros[0], "FechaExpedicionFactura"), "10-06-2026");
    EXPECT_EQ(en_cabecera(ficheros[1], "FechaExpedicionFactura"), "12-06-2026");
    EXPECT_EQ(en_cabecera(ficheros[2], "FechaExpedicionFactura"), "17-06-2026");
    EXPECT_EQ(en_cabecera(ficheros[2], "SerieFactura"), "F26");
    EXPECT_EQ(en_cabecera(ficheros[2], "NumFactura"), "3");
    // The rectifying invoice keeps the reference to the first one, with that one's date.
    EXPECT_EQ(texto_xpath(ficheros[2], "string(//IDFacturaRectificadaSustituida/NumFactura)"), "1");
    EXPECT_EQ(texto_xpath(ficheros[2], "string(//IDFacturaRectificadaSustituida/FechaExpedicionFactura)"), "10-06-2026");
    // Each message names the one before it.
    EXPECT_EQ(texto_xpath(ficheros[0], "count(//EncadenamientoFacturaAnterior)"), "0");
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        QFile anterior(ficheros[i - 1]);
        ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
        EXPECT_EQ(texto_xpath(ficheros[i], "string(//SerieFacturaAnterior)"), en_cabecera(ficheros[i - 1], "SerieFactura"));
        EXPECT_EQ(texto_xpath(ficheros[i], "string(//NumFacturaAnterior)"), en_cabecera(ficheros[i - 1], "NumFactura"));
        EXPECT_EQ(texto_xpath(ficheros[i], "string(//FechaExpedicionFacturaAnterior)"),
                  en_cabecera(ficheros[i - 1], "FechaExpedicionFactura"));
        EXPECT_EQ(texto_xpath(ficheros[i], "string(//SignatureValueFirmaFacturaAnterior)"),
                  valor_firma_tbai(anterior.readAll()).left(100).toStdString());
    }

    // Shown again, both invoices read as sent.
    for (qint32 n : {2600001, 2600002}) {
        abre(n);
        EXPECT_EQ(w->boton_emitir()->text(), "Mostrar Tbai");
        EXPECT_EQ(valor("SELECT EstadoTbai FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {n}).toString(),
                  "Aceptado");
    }
}

// A sales rectifying invoice issued and sent from its own window with the fiscal area's services
// installed by their registration, against the agency's test server: accepted, it is shown as
// sent and its message names the invoice it rectifies and passes the schema; rejected, or with no
// certificate to sign with, nothing reads as sent.

#include "RespuestaInterfaz.h"
#include "PruebaTbai.h"
#include "BaseDatosPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "schema/ConfiguracionEmpresa.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosTbai.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/ventas/frmFacRectificativasVentas.h"
#include "fiscal/tbai/ServicioTbai.h"

#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString kRect = QStringLiteral("Facturas Rectificativas de Venta");

class FlujoRectificativaTbai : public PruebaEmpresaTbai {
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
        reloj(QDateTime(QDate(2026, 6, 17), QTime(9, 0)));
        // The invoice, issued as F26 - 1; the rectifying invoice of it saved, not issued yet.
        factura(2600001, {{{2, 100, 21, 0}}});
        factura(1300001, {{{1, 100, 21, 0}}}, 1, kRect, 2600001);
        bd->Execute("UPDATE [Cabecera Facturas Rectificativas de Venta] SET SerieE = NULL, NumeroE = NULL, "
                    "Emitida = 0, QrLabel = NULL WHERE Numero = 1300001");
    }
    void TearDown() override {
        w.reset();
        servicio_comprobacion_tbai.instala({});
        servicio_tbai_documento.instala({});
        servicio_rectificativa_tbai.instala({});
        PruebaEmpresaTbai::TearDown();
    }
    void emite() {
        w = std::make_unique<frmFacRectificativasVentas>();
        w->setCodigoBusqueda("1300001");
        w->show();
        EXPECT_TRUE(atiende_lo_pendiente());
        ASSERT_EQ(w->campo(def_campo(*clase_documento(documentos::RectificativasVenta), Campo::Rectificada)->indice)->text().toStdString(), "26/00001");
        EXPECT_EQ(w->boton_emitir()->text().toStdString(), "Enviar Tbai");
        msg.limpia();
        w->mandar_tbai();
        ASSERT_FALSE(w->marco_serie()->isHidden());
        w->seleccionar_serie();
    }
    QString enviado() {
        return valor("SELECT QrLabel FROM [Cabecera Facturas Rectificativas de Venta] WHERE Numero = 1300001").toString();
    }

    AgenciaPrueba agencia;
    std::unique_ptr<frmFacRectificativasVentas> w;
};

}  // namespace

TEST_F(FlujoRectificativaTbai, AcceptedItIsShownAsSentAndNamesTheRectifiedInvoice) {
    emite();
    EXPECT_EQ(msg.ultimo().texto.toStdString(), "Envio Realizado Correctamente.");
    EXPECT_EQ(w->boton_emitir()->text().toStdString(), "Mostrar Tbai");
    EXPECT_EQ(valor("SELECT SerieE FROM [Cabecera Facturas Rectificativas de Venta] WHERE Numero = 1300001").toString(),
              "F26");
    EXPECT_EQ(valor("SELECT NumeroE FROM [Cabecera Facturas Rectificativas de Venta] WHERE Numero = 1300001").toInt(), 2);

    const QList<QByteArray> recibidos = agencia.peticiones();
    ASSERT_EQ(recibidos.size(), 1);
    const QString fichero = ruta("rectificativa.xml");
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(recibidos[0]);
    f.close();
    const Salida esquema = valida_tbai(fichero);
    EXPECT_EQ(esquema.codigo, 0) << esquema.texto.toStdString();
    EXPECT_EQ(xpath(fichero, "string(//IDFacturaRectificadaSustituida/SerieFactura)").toStdString(), "F26");
    EXPECT_EQ(xpath(fichero, "string(//IDFacturaRectificadaSustituida/NumFactura)").toStdString(), "1");

    // Sent: the button no longer issues.
    msg.limpia();
    w->emitir_factura("F26");
    EXPECT_EQ(agencia.peticiones().size(), 1);
}

TEST_F(FlujoRectificativaTbai, RejectedNothingReadsAsSent) {
    agencia.modo("rechaza");
    emite();
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Ha ocurrido un error con en el envio")) << msg.ultimo().texto.toStdString();
    EXPECT_EQ(w->boton_emitir()->text().toStdString(), "Enviar Tbai");
    // Shown again, it still does not read as sent.
    w->actualizar();
    EXPECT_EQ(w->boton_emitir()->text().toStdString(), "Enviar Tbai");
}

TEST_F(FlujoRectificativaTbai, WithoutACertificateNothingLeaves) {
    GuardarConfiguracion("firma", "FicheroFirma", QString());
    emite();
    EXPECT_TRUE(agencia.peticiones().isEmpty());
    EXPECT_EQ(w->boton_emitir()->text().toStdString(), "Enviar Tbai");
    EXPECT_FALSE(msg.textos_mostrados().contains("Envio Realizado Correctamente."));
}

#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"

#include "admin/escritorio/PasarelaSms.h"
#include "admin/escritorio/frmUtiSMS.h"
#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"
#include "core/config/SecretoGuardado.h"
#include "ui/controls/rejilla/EditorCelda.h"
#include "ui/dialogs/options/ClavesOpciones.h"
#include "ui/dialogs/options/CuentaSms.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

namespace tarnex::pruebas {
namespace {

TEST(ContadorSms, TheFirstMessageHoldsOneHundredSixtyAndEachFurtherOneHundredFiftyThree) {
    struct Caso {
        int n, mensajes, caracteres, restantes;
    };
    for (const Caso& c : {Caso{0, 1, 0, 160}, Caso{160, 1, 160, 0}, Caso{161, 2, 1, 152}, Caso{313, 2, 153, 0},
                          Caso{314, 3, 1, 152}, Caso{1000, 7, 75, 78}}) {
        const CuentaSms s = cuenta_sms(QString(c.n, 'x'));
        EXPECT_EQ(s.mensajes, c.mensajes) << c.n;
        EXPECT_EQ(s.caracteres, c.caracteres) << c.n;
        EXPECT_EQ(s.restantes, c.restantes) << c.n;
        EXPECT_EQ(s.total, c.n);
    }
}

TEST(RutasSms, ValuesAreEncodedAndEmptyRowsLeftOut) {
    PeticionSms p{"a@b.es", "p&ss=1", "Tarnex", "Hola & adiós", {"600111222", "", "600333444"}};
    EXPECT_EQ(ruta_envio_sms(true, p),
              "/get/send.php?username=a%40b.es&password=p%26ss%3D1&message=Hola%20%26%20adi%C3%B3s"
              "&msisdn=34600111222,34600333444&sender=Tarnex");
    p.usuario = "cliente1";
    EXPECT_EQ(ruta_envio_sms(false, p),
              "/APIv2/sendsms.php?username=cliente1&password=p%26ss%3D1&remitente=Tarnex"
              "&mensaje=Hola%20%26%20adi%C3%B3s&destino=600111222,600333444");
    EXPECT_EQ(ruta_saldo_sms(false, "cliente1", "x"),
              "/APIv2/quotesms.php?username=cliente1&password=x&mensaje=prueba&destino=666666666");
    EXPECT_TRUE(pasarela_xml("a@b.es"));
    EXPECT_FALSE(pasarela_xml("cliente1"));
    EXPECT_EQ(solo_digitos("+34 (600) 11-22-33"), "34600112233");
}

// The local gateway of servidor_sms.py over a folder of replies.
class Sms : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd_ = empresa_de_plantilla("01.MDB");
        QDir().mkpath(ruta("web/get"));
        QDir().mkpath(ruta("web/APIv2"));
        servidor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        servidor_.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                        {QString(TARNEX_PRUEBAS_ADMIN) + "/servidor_sms.py", ruta("web")});
        ASSERT_TRUE(servidor_.waitForReadyRead(60000));
        base_ = "http://127.0.0.1:" + QString::fromLatin1(servidor_.readLine()).trimmed();
        SaveSetting("Instalación", DireccionPasarelaSMSXML, base_);
        SaveSetting("Instalación", DireccionPasarelaSMSTexto, base_);
    }
    void TearDown() override {
        servidor_.kill();
        servidor_.waitForFinished(5000);
        PruebaTarnex::TearDown();
    }
    void respuesta(const QString& camino, const QByteArray& cuerpo) {
        QFile f(ruta("web/" + camino));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cuerpo);
    }
    void estado_http(int estado) { respuesta("estado", QByteArray::number(estado)); }
    QStringList peticiones() {
        QFile f(ruta("web/peticiones.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void cuenta(const QString& usuario, const QString& remitente = "Tarnex") {
        opciones::ValoresSms v;
        v.usuario = usuario;
        v.contrasena = QString("p&ss=1");
        v.remitente = remitente;
        opciones::guarda_sms(v);
    }
    std::shared_ptr<BaseDatos> bd_;
    QProcess servidor_;
    QString base_;
};

TEST_F(Sms, TheXmlGatewayTakesTheMessageOnlyWithCodeZero) {
    const PeticionSms p{"a@b.es", "p", "Tarnex", "Hola", {"600111222"}};
    respuesta("get/send.php", "<response><code>0</code></response>");
    EXPECT_TRUE(envia_sms(p, true));
    respuesta("get/send.php", "<response><code>5</code></response>");
    EXPECT_THROW(envia_sms(p, true), ErrorTarnex);
    respuesta("get/send.php", "no es xml");
    EXPECT_THROW(envia_sms(p, true), ErrorTarnex);
    respuesta("get/balance.php", "<response><messages>250</messages></response>");
    EXPECT_EQ(consulta_saldo_sms("a@b.es", "p", true), QString("250"));
    EXPECT_EQ(peticiones().last(), "/get/balance.php?username=a%40b.es&password=p");
}

TEST_F(Sms, TheTextGatewayNeedsASuccessStatusAndAFourthField) {
    const PeticionSms p{"cliente1", "p", "Tarnex", "Hola", {"600111222"}};
    EXPECT_TRUE(envia_sms(p, false));
    estado_http(500);
    EXPECT_THROW(envia_sms(p, false), ErrorTarnex);
    QFile::remove(ruta("web/estado"));
    respuesta("APIv2/quotesms.php", "OK|a|b|37|x");
    EXPECT_EQ(consulta_saldo_sms("cliente1", "p", false), QString("37"));
    respuesta("APIv2/quotesms.php", "a|b|c");
    EXPECT_FALSE(consulta_saldo_sms("cliente1", "p", false));

    servidor_.kill();
    servidor_.waitForFinished(5000);
    EXPECT_THROW(envia_sms(p, false), ErrorTarnex);
}

TEST_F(Sms, WithoutAGatewayAddressNothingIsSent) {
    SaveSetting("Instalación", DireccionPasarelaSMSTexto, "");
    EXPECT_FALSE(envia_sms({"cliente1", "p", "T", "Hola", {"600"}}, false));
    EXPECT_FALSE(consulta_saldo_sms("cliente1", "p", false));
    EXPECT_TRUE(peticiones().isEmpty());
}

TEST_F(Sms, TheWindowCountsSendsAndShowsTheBalance) {
    cuenta("a@b.es");
    respuesta("get/send.php", "<response><code>0</code></response>");
    respuesta("get/balance.php", "<response><messages>250</messages></response>");
    frmUtiSMS w;
    w.setDestinatarioInicio("600111222");
    EXPECT_FALSE(w.cmdGuardar->isEnabled());
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.destinatarios(), QStringList{"600111222"});
    EXPECT_EQ(w.etiCampo[11]->text(), "Saldo SMS: 250");
    w.txtTexto->setPlainText(QString(161, 'x'));
    const QStringList esperado{"2 mensajes SMS", "1 caracteres SMS", "152 caracteres SMS restantes",
                               "161 caracteres totales", "839 caracteres totales restantes"};
    EXPECT_EQ((QStringList{w.etiCampo[10]->text(), w.etiCampo[9]->text(), w.etiCampo[8]->text(),
                           w.etiCampo[7]->text(), w.etiCampo[6]->text()}),
              esperado);
    w.txtTexto->setPlainText("Hola & adiós");
    w.enviar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Mensaje Enviado"});
    EXPECT_TRUE(peticiones().contains("/get/send.php?username=a%40b.es&password=p%26ss%3D1&message=Hola%20%26%20adi%C3%B3s"
                                      "&msisdn=34600111222&sender=Tarnex"));
    // Taken once: a later showing leaves the list alone.
    w.gridDestinatarios->item(0, 0)->setText("700");
    w.hide();
    w.show();
    EXPECT_EQ(w.destinatarios(), QStringList{"700"});

    respuesta("get/send.php", "<response><code>5</code></response>");
    w.enviar();
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error"));
}

// A password stored clear by an earlier version goes back encrypted once the gateway has taken
// it, and not before.
TEST_F(Sms, AnOldClearPasswordIsEncryptedOnceTheGatewayTakesIt) {
    SaveSetting(opciones::SeccionOpciones, opciones::UsuarioSMS, "a@b.es");
    SaveSetting(opciones::SeccionOpciones, opciones::ContrasenaSMS, "p&ss=1");
    SaveSetting(opciones::SeccionOpciones, opciones::RemitenteSMS, "Tarnex");
    frmUtiSMS w;
    w.setDestinatarioInicio("600111222");
    w.show();
    QApplication::processEvents();   // the balance is asked and not given
    EXPECT_EQ(GetSetting(opciones::SeccionOpciones, opciones::ContrasenaSMS), "p&ss=1");
    respuesta("get/send.php", "<response><code>5</code></response>");
    w.txtTexto->setPlainText("Hola");
    w.enviar();
    EXPECT_EQ(GetSetting(opciones::SeccionOpciones, opciones::ContrasenaSMS), "p&ss=1");

    respuesta("get/send.php", "<response><code>0</code></response>");
    w.enviar();
    EXPECT_EQ(msg.ultimo().texto, "Mensaje Enviado");
    const QString guardada = GetSetting(opciones::SeccionOpciones, opciones::ContrasenaSMS);
    EXPECT_TRUE(es_secreto_cifrado(guardada)) << guardada.toStdString();
    EXPECT_EQ(opciones::contrasena_sms(), QString("p&ss=1"));
    const QStringList envios = peticiones().filter("/get/send.php");
    ASSERT_EQ(envios.size(), 2);
    EXPECT_TRUE(envios.last().contains("password=p%26ss%3D1")) << envios.last().toStdString();
}

TEST_F(Sms, TemplatesAreSavedAndDeletedByTheirExactText) {
    cuenta("cliente1");
    frmUtiSMS w;
    w.txtTexto->setPlainText("Oferta");
    ASSERT_TRUE(w.cmdGuardar->isEnabled());
    w.guarda_plantilla();
    EXPECT_EQ(msg.ultimo().texto, "Se ha guardado una nueva plantilla");
    EXPECT_TRUE(w.txtTexto->toPlainText().isEmpty());
    EXPECT_FALSE(w.cmdGuardar->isEnabled());
    w.txtTexto->setPlainText("Oferta");
    w.guarda_plantilla();
    guarda_plantilla_sms(*bd_, "OFERTA");
    EXPECT_EQ(plantillas_sms(*bd_), (QStringList{"Oferta", "Oferta", "OFERTA"}));
    w.cmbPlantilla->setCurrentIndex(1);
    w.elimina_plantilla();
    EXPECT_EQ(msg.ultimo().texto, "Se ha eliminado la plantilla seleccionada");
    EXPECT_EQ(plantillas_sms(*bd_), (QStringList{"Oferta", "OFERTA"}));

    // Gone meanwhile: nothing to announce.
    w.cmbPlantilla->setCurrentIndex(1);
    bd_->Execute("DELETE FROM SMS WHERE Texto = 'Oferta' COLLATE BINARY");
    msg.limpia();
    w.elimina_plantilla();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(plantillas_sms(*bd_), QStringList{"OFERTA"});
}

TEST_F(Sms, SubscribedClientsBringOnlyTheDigitsOfTheirSecondPhone) {
    cuenta("cliente1");
    bd_->Execute("INSERT INTO Clientes (Codigo, [Telefono 2], Publicidad) VALUES (1, '+34(600) 11-22-33', 1),"
                 " (2, '611', 0), (3, 'sin número', 1)");
    frmUtiSMS w;
    w.importa_suscritos();
    EXPECT_EQ(w.destinatarios(), QStringList{"34600112233"});
    bd_->Execute("UPDATE Clientes SET Publicidad = 0");
    w.importa_suscritos();
    EXPECT_EQ(w.destinatarios(), QStringList{""});
}

TEST_F(Sms, WithoutASenderTheUserIsSentToTheOptionsAndTheWindowCloses) {
    cuenta("cliente1", "");
    frmUtiSMS w;
    w.show();
    QApplication::processEvents();
    ASSERT_FALSE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(msg.textos_mostrados().first(), "     Para acceder a la utilidad\rcree su Usuario y Contraseña en\r"
                                              "   Utilidades/Configuración/SMS ");
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace tarnex::pruebas

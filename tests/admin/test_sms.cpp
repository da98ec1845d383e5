/*
 * Checks the SMS feature from its pure functions up to the window frmUtiSMS, with real HTTP
 * against a small server started for each fixture test. A test writes the gateway's reply as a
 * file under the served folder, runs a send or a balance query, then reads the returned result or
 * the message shown and the log of requests that reached the server. The reply files, the status
 * file, the request log and the saved settings are shared state within a test, so a step that
 * reuses them has to clear or overwrite what the step before left. The central distinction is
 * between a message surely not sent, one surely sent and one that may have gone, because that
 * decides whether the user may simply send again.
 */
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"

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

// A first message takes 160 characters and each later one 153, and the counts describe the message
// being filled. For 1000: 160 fill the first, the other 840 fill five more (765) and leave 75 in a
// seventh, with 153 - 75 = 78 still free.
TEST(ContadorSms, TheFirstMessageHoldsOneHundredSixtyAndEachFurtherOneHundredFiftyThree) {
    struct Caso {
        int n, mensajes, caracteres, restantes;
    };
    // The edges matter most: empty text still counts as one message with 160 free, and an exactly
    // full message (160 or 313) shows 0 left without opening the next. One more character, 161 or
    // 314, opens it with 152 free.
    for (const Caso& c : {Caso{0, 1, 0, 160}, Caso{160, 1, 160, 0}, Caso{161, 2, 1, 152}, Caso{313, 2, 153, 0},
                          Caso{314, 3, 1, 152}, Caso{1000, 7, 75, 78}}) {
        const CuentaSms s = cuenta_sms(QString(c.n, 'x'));
        EXPECT_EQ(s.mensajes, c.mensajes) << c.n;
        EXPECT_EQ(s.caracteres, c.caracteres) << c.n;
        EXPECT_EQ(s.restantes, c.restantes) << c.n;
        EXPECT_EQ(s.total, c.n);
    }
}

// The flag picks the gateway: true gives the XML route, which puts 34 before each number, and
// false the text route, which sends the numbers as they are and uses other parameter names. Values
// are percent-encoded, so the & and = of the password cannot split the query, while the commas
// between recipients stay bare. The empty middle recipient must vanish, or the list would hold two
// commas in a row.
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
    // The user name alone decides the gateway, which is why the window tests below switch gateway
    // just by passing another name to cuenta().
    EXPECT_TRUE(pasarela_xml("a@b.es"));
    EXPECT_FALSE(pasarela_xml("cliente1"));
    EXPECT_EQ(solo_digitos("+34 (600) 11-22-33"), "34600112233");
}

// The local gateway of servidor_http.py over a folder of replies.
class Sms : public PruebaTarnex {
protected:
    // The order counts: the base set-up comes first, the reply folders must exist before a test
    // writes into them, and the port is known only after the server has started. The gateway
    // addresses are therefore the last thing saved.
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd_ = empresa_de_plantilla("01.MDB");
        QDir().mkpath(ruta("web/get"));
        QDir().mkpath(ruta("web/APIv2"));
        // Errors of the script go to the test's own error output, so what readLine() takes below
        // comes from its standard output alone.
        servidor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        servidor_.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                        {QString(TARNEX_SOPORTE) + "/servidor_http.py", ruta("web")});
        // The server announces its port on its first line of output. Reading without this wait
        // could give an empty line and an address with no port; the assertion ends the set-up
        // there if the server never speaks.
        ASSERT_TRUE(servidor_.waitForReadyRead(60000));
        base_ = "http://127.0.0.1:" + QString::fromLatin1(servidor_.readLine()).trimmed();
        // Both gateways point at the one server; they are told apart by path, /get for XML and
        // /APIv2 for text.
        SaveSetting("Instalación", DireccionPasarelaSMSXML, base_);
        SaveSetting("Instalación", DireccionPasarelaSMSTexto, base_);
    }
    // The server is stopped and waited for before the base class cleans up, so it no longer runs
    // over the folder. Tests that have already killed it pass through here without harm, as
    // killing a finished QProcess does nothing.
    void TearDown() override {
        servidor_.kill();
        servidor_.waitForFinished(5000);
        PruebaTarnex::TearDown();
    }
    // The path under web mirrors the path of the request, so "get/send.php" answers a send.
    // Opening for writing truncates, so a second call replaces the reply, and the file is closed
    // on return, before the next request can read it.
    void respuesta(const QString& camino, const QByteArray& cuerpo) {
        QFile f(ruta("web/" + camino));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cuerpo);
    }
    // The status stays in force for later requests until the file is removed, so a test that goes
    // on to other checks has to delete web/estado.
    void estado_http(int estado) { respuesta("estado", QByteArray::number(estado)); }
    // One line per request, oldest first, with path and query as received. A log that does not
    // exist yet gives an empty list, which the tests read as nothing having been asked.
    QStringList peticiones() {
        QFile f(ruta("web/peticiones.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Saves the account through the same function as the options, before the window that will read
    // it is made. The password carries & and = on purpose, so that a missing encoding shows up in
    // the logged request.
    void cuenta(const QString& usuario, const QString& remitente = "Tarnex") {
        opciones::ValoresSms v;
        v.usuario = usuario;
        v.contrasena = QString("p&ss=1");
        v.remitente = remitente;
        opciones::guarda_sms(v);
    }
    // Kept so that the tests can read and change templates and clients behind the window's back.
    std::shared_ptr<BaseDatos> bd_;
    QProcess servidor_;
    QString base_;
};

using FinSms = ResultadoSms::Fin;

// Code 0 is a send, another code is a refusal that quotes the code, and a body that cannot be read
// is neither: it must come back as QuizaEnviado, since calling it unsent would invite a duplicate.
TEST_F(Sms, TheXmlGatewayTakesTheMessageOnlyWithCodeZero) {
    const PeticionSms p{"a@b.es", "p", "Tarnex", "Hola", {"600111222"}};
    respuesta("get/send.php", "<response><code>0</code></response>");
    EXPECT_EQ(envia_sms(p, true).fin, FinSms::Enviado);
    respuesta("get/send.php", "<response><code>5</code></response>");
    const ResultadoSms r = envia_sms(p, true);
    EXPECT_EQ(r.fin, FinSms::NoEnviado);
    EXPECT_EQ(r.descripcion, "La pasarela de SMS ha rechazado el mensaje (código 5): no se ha enviado.");
    // An answer that does not say: the gateway had the request, and may have sent it.
    respuesta("get/send.php", "no es xml");
    EXPECT_EQ(envia_sms(p, true).fin, FinSms::QuizaEnviado);
    respuesta("get/balance.php", "<response><messages>250</messages></response>");
    EXPECT_EQ(consulta_saldo_sms("a@b.es", "p", true), QString("250"));
    EXPECT_EQ(peticiones().last(), "/get/balance.php?username=a%40b.es&password=p");
}

// For a send the HTTP status is what counts: no reply body is prepared for sendsms.php and the
// message is still taken as sent. The balance needs the body, and reads the fourth field between
// bars.
TEST_F(Sms, TheTextGatewayNeedsASuccessStatusAndAFourthField) {
    const PeticionSms p{"cliente1", "p", "Tarnex", "Hola", {"600111222"}};
    EXPECT_EQ(envia_sms(p, false).fin, FinSms::Enviado);
    // A plain 500 counts as a refusal, unlike the 502 and 504 tried further down, which leave the
    // outcome open.
    estado_http(500);
    EXPECT_EQ(envia_sms(p, false).descripcion, "La pasarela de SMS ha rechazado el mensaje (estado 500): no se ha enviado.");
    // Without this the balance queries that follow would also be answered with 500.
    QFile::remove(ruta("web/estado"));
    // Split at the bars, "OK|a|b|37|x" has 37 in fourth place; "a|b|c" has no fourth field, so the
    // result is empty and not an error.
    respuesta("APIv2/quotesms.php", "OK|a|b|37|x");
    EXPECT_EQ(consulta_saldo_sms("cliente1", "p", false), QString("37"));
    respuesta("APIv2/quotesms.php", "a|b|c");
    EXPECT_FALSE(consulta_saldo_sms("cliente1", "p", false));

    // With the server gone the connection itself fails, so the request cannot have arrived and the
    // send is a firm NoEnviado. The balance query throws here, which keeps a dead gateway apart
    // from one that answers without a balance.
    servidor_.kill();
    servidor_.waitForFinished(5000);
    const ResultadoSms r = envia_sms(p, false);
    EXPECT_EQ(r.fin, FinSms::NoEnviado);
    EXPECT_EQ(r.descripcion, "No se puede conectar con la pasarela de SMS: el mensaje no se ha enviado.");
    EXPECT_THROW(consulta_saldo_sms("cliente1", "p", false), ErrorTarnex);
}

// An empty address has its own outcome, SinPasarela, and is settled before any connection: the
// server is running and its log stays empty. The balance comes back empty instead of throwing.
TEST_F(Sms, WithoutAGatewayAddressNothingIsSent) {
    SaveSetting("Instalación", DireccionPasarelaSMSTexto, "");
    EXPECT_EQ(envia_sms({"cliente1", "p", "T", "Hola", {"600"}}, false).fin, FinSms::SinPasarela);
    EXPECT_FALSE(consulta_saldo_sms("cliente1", "p", false));
    EXPECT_TRUE(peticiones().isEmpty());
}

// Follows one window from opening to a refused send. The user name selects the XML gateway, so
// both replies are prepared under get/ before the window asks for its balance.
TEST_F(Sms, TheWindowCountsSendsAndShowsTheBalance) {
    cuenta("a@b.es");
    respuesta("get/send.php", "<response><code>0</code></response>");
    respuesta("get/balance.php", "<response><messages>250</messages></response>");
    frmUtiSMS w;
    // Given before the first showing, which is when the number is put into the grid.
    w.setDestinatarioInicio("600111222");
    // With no text there is no template to save, so the button starts disabled.
    EXPECT_FALSE(w.cmdGuardar->isEnabled());
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.destinatarios(), QStringList{"600111222"});
    // Asked off the interface thread; the label takes the answer when it comes.
    EXPECT_TRUE(espera_a_que([&] { return w.etiCampo[11]->text() == "Saldo SMS: 250"; }));
    // 161 characters are one past the first message: 2 messages, 1 used and 152 left in the
    // second. The total allowed is 1000, hence 839 remaining.
    w.txtTexto->setPlainText(QString(161, 'x'));
    const QStringList esperado{"2 mensajes SMS", "1 caracteres SMS", "152 caracteres SMS restantes",
                               "161 caracteres totales", "839 caracteres totales restantes"};
    EXPECT_EQ((QStringList{w.etiCampo[10]->text(), w.etiCampo[9]->text(), w.etiCampo[8]->text(),
                           w.etiCampo[7]->text(), w.etiCampo[6]->text()}),
              esperado);
    w.txtTexto->setPlainText("Hola & adiós");
    w.enviar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Mensaje Enviado"});
    // Searched for in the whole log, because the balance query is written there too.
    EXPECT_TRUE(peticiones().contains("/get/send.php?username=a%40b.es&password=p%26ss%3D1&message=Hola%20%26%20adi%C3%B3s"
                                      "&msisdn=34600111222&sender=Tarnex"));
    // Taken once: a later showing leaves the list alone.
    w.gridDestinatarios->item(0, 0)->setText("700");
    // Hiding and showing again must not put the initial number back over the 700 typed by the
    // user.
    w.hide();
    w.show();
    EXPECT_EQ(w.destinatarios(), QStringList{"700"});

    // The refusal replaces the earlier reply file; the window must pass on the gateway's own code
    // under the critical icon, not the success text.
    respuesta("get/send.php", "<response><code>5</code></response>");
    w.enviar();
    EXPECT_EQ(msg.ultimo().texto, "La pasarela de SMS ha rechazado el mensaje (código 5): no se ha enviado.");
    EXPECT_EQ(msg.ultimo().icono, Icono::Critico);
}

// The send runs off the interface thread under the run's panel, each wait bounded by its step:
// a gateway that answers late is waited for; one later than the bound, one that drops the
// connection once it has the request, or a proxy's 502 or 504 in its place, may have sent the message, and the user is told to look
// before sending it again (every client would get, and the firm pay for, a second one).
TEST_F(Sms, ALateOrLostAnswerOfTheGatewayIsToldAsAMessageThatMayHaveGone) {
    // The send reply is code 0 throughout, so what changes the outcome in each case is the control
    // file placed beside it.
    cuenta("a@b.es");
    respuesta("get/send.php", "<response><code>0</code></response>");
    const QString mirar = "\n\nAntes de enviarlo otra vez, compruebe si ha llegado: mire los mensajes enviados en su "
                          "cuenta del servicio de SMS o pregunte al destinatario.";
    // A case is a control file with its content, an optional bound for the wait, and the single
    // message and icon expected. The icon separates a sure send (information) from a doubtful one
    // (exclamation).
    struct Caso {
        const char* fichero;
        QByteArray contenido;
        const char* espera;   // "EsperaSmsRespuesta", when set
        QString mensaje;
        Icono icono;
    };
    const Caso casos[] = {
        {"get/send.php.retraso", "espera", nullptr, "Mensaje Enviado", Icono::Informacion},
        {"get/send.php.retraso", "600", "1", "La pasarela de SMS no ha contestado en 1 segundo: puede haberse enviado." + mirar,
         Icono::Exclamacion},
        {"get/send.php.corta", "", nullptr,
         "Se ha cortado la conexión con la pasarela de SMS antes de que contestara: puede haberse enviado." + mirar,
         Icono::Exclamacion},
        // Dropped halfway through its answer, once it had read the whole message.
        {"get/send.php.corta_respuesta", "", nullptr,
         "Se ha cortado la conexión con la pasarela de SMS antes de que contestara: puede haberse enviado." + mirar,
         Icono::Exclamacion},
        // A proxy in front of the gateway that lost the gateway's answer.
        {"estado", "502", nullptr,
         "La pasarela de SMS ha contestado con el error 502 sin decir si ha enviado el mensaje: puede haberse "
         "enviado." + mirar,
         Icono::Exclamacion},
        {"estado", "504", nullptr,
         "La pasarela de SMS ha contestado con el error 504 sin decir si ha enviado el mensaje: puede haberse "
         "enviado." + mirar,
         Icono::Exclamacion},
    };
    for (const Caso& c : casos) {
        // Names the case in a failure, since all of them fail on the same lines of the loop.
        SCOPED_TRACE(c.fichero + std::string(" ") + c.contenido.toStdString());
        respuesta(c.fichero, c.contenido);
        // Only a case that names a bound sets one; it is deleted at the end of the round so that
        // the next case waits the default time.
        if (c.espera) SaveSetting("Opciones", "EsperaSmsRespuesta", c.espera);
        // The log starts empty in each round: the probe below watches it for this send, and the
        // count of one request must not include earlier rounds.
        QFile::remove(ruta("web/peticiones.txt"));
        msg.limpia();
        frmUtiSMS w;
        w.setDestinatarioInicio("600111222");
        w.show();
        w.txtTexto->setPlainText("Hola");
        // The late answer: the gateway holds it until the interface, still turning, has seen the
        // request arrive.
        SondaRespuesta tic([&] {
            // Removing the file is what releases the reply. If the send blocked the interface,
            // this probe would never run and the answer would not be let go, so the success of the
            // case shows that the wait keeps the interface turning.
            if (c.contenido == "espera" && !peticiones().filter("/get/send.php").isEmpty())
                QFile::remove(ruta(QString("web/") + c.fichero));
        });
        const RespuestaInterfaz r = mide_respuesta([&] { w.enviar(); });
        EXPECT_EQ(r.ejecuciones, 1);
        EXPECT_TRUE(interfaz_viva(r));
        EXPECT_EQ(msg.textos_mostrados(), QStringList{c.mensaje});
        EXPECT_EQ(msg.ultimo().icono, c.icono);
        // Exactly one request: a silent retry after a lost connection could make the gateway send
        // the message twice.
        EXPECT_EQ(peticiones().filter("/get/send.php").size(), 1);
        // The control file must go before the next round, or a leftover delay or status would
        // decide that case as well.
        QFile::remove(ruta(QString("web/") + c.fichero));
        DeleteSetting("Opciones", "EsperaSmsRespuesta");
    }
}

// «Cancelar» ends the wait for a gateway that stalls: pressed before the request went, nothing is
// sent, then or later; pressed once the gateway holds it, the message may have gone.
TEST_F(Sms, CancelarEndsAStalledSendAndSaysWhetherTheGatewayHadTheMessage) {
    cuenta("a@b.es");
    respuesta("get/send.php", "<response><code>0</code></response>");
    // The delay holds the gateway's answer, so the second send is still waiting when its button is
    // pressed.
    respuesta("get/send.php.retraso", "600");
    // The lambda captures this pointer by reference, so one finder serves both windows. It must be
    // aimed at the new window before the next send, because the first one is destroyed at the end
    // of its block.
    QWidget* ventana = nullptr;
    const auto boton = [&ventana] { return ventana->findChild<QPushButton*>("cmdCancelar"); };
    {
        frmUtiSMS w;
        ventana = &w;
        w.show();
        w.txtTexto->setPlainText("Hola");
        w.gridDestinatarios->item(0, 0)->setText("600111222");
        // Cancelled before the request leaves, so the text can state flatly that nothing was sent
        // and needs no advice to check.
        EXPECT_EQ(cancela_al_avanzar([&] { w.enviar(); }, boton, {}, [&] { servidor_.kill(); }), 0);
        EXPECT_EQ(msg.textos_mostrados(), QStringList{"Envío cancelado: el mensaje no se ha enviado."});
    }
    msg.limpia();
    frmUtiSMS w;
    ventana = &w;
    w.show();
    w.txtTexto->setPlainText("Hola");
    w.gridDestinatarios->item(0, 0)->setText("600111222");
    // The press waits until the request shows in the log, which proves that the gateway has it.
    // From then on cancelling ends only the wait, and the message has to warn of a possible send.
    EXPECT_TRUE(cancela_cuando([&] { w.enviar(); }, boton,
                               [&] { return !peticiones().filter("/get/send.php").isEmpty(); },
                               [&] { servidor_.kill(); }));
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"Envío cancelado cuando el mensaje ya había salido: la pasarela de SMS puede haberlo "
                          "enviado ya.\n\nAntes de enviarlo otra vez, compruebe si ha llegado: mire los mensajes "
                          "enviados en su cuenta del servicio de SMS o pregunte al destinatario."});
    EXPECT_EQ(msg.ultimo().icono, Icono::Exclamacion);
    // Only the second press found the request at the gateway.
    servidor_.kill();
    // Waiting for the server to end means nothing more can be added to the log. It was not cleared
    // between the two windows, so a late request from the first would make the count two.
    servidor_.waitForFinished(5000);
    EXPECT_EQ(peticiones().filter("/get/send.php").size(), 1);
}

// A password stored clear by an earlier version goes back encrypted once the gateway has taken
// it, and not before.
TEST_F(Sms, AnOldClearPasswordIsEncryptedOnceTheGatewayTakesIt) {
    // Written straight into the settings and not through cuenta(), so that the stored password is
    // certainly the clear text.
    SaveSetting(opciones::SeccionOpciones, opciones::UsuarioSMS, "a@b.es");
    SaveSetting(opciones::SeccionOpciones, opciones::ContrasenaSMS, "p&ss=1");
    SaveSetting(opciones::SeccionOpciones, opciones::RemitenteSMS, "Tarnex");
    frmUtiSMS w;
    w.setDestinatarioInicio("600111222");
    w.show();
    QApplication::processEvents();   // the balance is asked and not given
    // Opening the window and asking for a balance that never comes proves nothing about the
    // password, so it stays as it was.
    EXPECT_EQ(GetSetting(opciones::SeccionOpciones, opciones::ContrasenaSMS), "p&ss=1");
    // A refusal is no proof either: code 5 leaves the clear value in place.
    respuesta("get/send.php", "<response><code>5</code></response>");
    w.txtTexto->setPlainText("Hola");
    w.enviar();
    EXPECT_EQ(GetSetting(opciones::SeccionOpciones, opciones::ContrasenaSMS), "p&ss=1");

    respuesta("get/send.php", "<response><code>0</code></response>");
    w.enviar();
    EXPECT_EQ(msg.ultimo().texto, "Mensaje Enviado");
    const QString guardada = GetSetting(opciones::SeccionOpciones, opciones::ContrasenaSMS);
    // The stored form changes but its meaning must not: contrasena_sms() still gives back
    // "p&ss=1".
    EXPECT_TRUE(es_secreto_cifrado(guardada)) << guardada.toStdString();
    EXPECT_EQ(opciones::contrasena_sms(), QString("p&ss=1"));
    const QStringList envios = peticiones().filter("/get/send.php");
    // The refused send and the accepted one. The assertion guards last() below, which must be the
    // request that carried the accepted password.
    ASSERT_EQ(envios.size(), 2);
    EXPECT_TRUE(envios.last().contains("password=p%26ss%3D1")) << envios.last().toStdString();
}

// Templates may repeat and may differ only in case, so saving never merges them, and deleting
// takes one row whose text matches exactly.
TEST_F(Sms, TemplatesAreSavedAndDeletedByTheirExactText) {
    cuenta("cliente1");
    frmUtiSMS w;
    w.txtTexto->setPlainText("Oferta");
    ASSERT_TRUE(w.cmdGuardar->isEnabled());
    w.guarda_plantilla();
    EXPECT_EQ(msg.ultimo().texto, "Se ha guardado una nueva plantilla");
    // Saving empties the box, and the empty box disables the button again, so the same text cannot
    // be saved twice by a second press.
    EXPECT_TRUE(w.txtTexto->toPlainText().isEmpty());
    EXPECT_FALSE(w.cmdGuardar->isEnabled());
    w.txtTexto->setPlainText("Oferta");
    w.guarda_plantilla();
    // Added past the window, to have a neighbour that a comparison ignoring case would confuse
    // with "Oferta".
    guarda_plantilla_sms(*bd_, "OFERTA");
    EXPECT_EQ(plantillas_sms(*bd_), (QStringList{"Oferta", "Oferta", "OFERTA"}));
    w.cmbPlantilla->setCurrentIndex(1);
    w.elimina_plantilla();
    EXPECT_EQ(msg.ultimo().texto, "Se ha eliminado la plantilla seleccionada");
    // Of the two equal rows one remains: the deletion takes a single row, not every row with that
    // text.
    EXPECT_EQ(plantillas_sms(*bd_), (QStringList{"Oferta", "OFERTA"}));

    // Gone meanwhile: nothing to announce.
    w.cmbPlantilla->setCurrentIndex(1);
    // The binary comparison removes "Oferta" and spares "OFERTA". The window still offers the
    // deleted text, and deleting it must neither announce success nor fall on the capital one.
    bd_->Execute("DELETE FROM SMS WHERE Texto = 'Oferta' COLLATE BINARY");
    msg.limpia();
    w.elimina_plantilla();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(plantillas_sms(*bd_), QStringList{"OFERTA"});
}

TEST_F(Sms, SubscribedClientsBringOnlyTheDigitsOfTheirSecondPhone) {
    cuenta("cliente1");
    // Each row tests one condition: client 1 is subscribed and has digits, client 2 has a number
    // but no subscription, and client 3 is subscribed but its telephone holds no digits.
    bd_->Execute("INSERT INTO Clientes (Codigo, [Telefono 2], Publicidad) VALUES (1, '+34(600) 11-22-33', 1),"
                 " (2, '611', 0), (3, 'sin número', 1)");
    frmUtiSMS w;
    w.importa_suscritos();
    EXPECT_EQ(w.destinatarios(), QStringList{"34600112233"});
    // With nobody subscribed, a new import clears the earlier number and leaves one blank row, so
    // the list is replaced and not added to.
    bd_->Execute("UPDATE Clientes SET Publicidad = 0");
    w.importa_suscritos();
    EXPECT_EQ(w.destinatarios(), QStringList{""});
}

TEST_F(Sms, WithoutASenderTheUserIsSentToTheOptionsAndTheWindowCloses) {
    // The user and password are there and only the sender is empty, which is enough to count the
    // account as incomplete.
    cuenta("cliente1", "");
    frmUtiSMS w;
    w.show();
    QApplication::processEvents();
    // Stops the test here if nothing was shown, as first() on an empty list is not allowed.
    ASSERT_FALSE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(msg.textos_mostrados().first(), "     Para acceder a la utilidad\rcree su Usuario y Contraseña en\r"
                                              "   Utilidades/Configuración/SMS ");
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace tarnex::pruebas

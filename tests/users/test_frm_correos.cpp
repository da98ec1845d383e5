#include "UsuariosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/SecretoGuardado.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/services/EnvioCorreo.h"
#include "ui/dialogs/correo/frmCorreos.h"
#include "users/GestionUsuarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QtTest/QTest>

namespace tarnex::pruebas {
namespace {

// The composer against the local SMTP server (implicit TLS, account "cuenta" / "s3creta"), with
// Ana's stored account pointing at it.
class Composer : public PruebaUsuarios {
protected:
    void SetUp() override {
        PruebaUsuarios::SetUp();
        usuario("Ana", todos());
        usuario("pepe", {});
        estado().UsuarioActual = "Ana";
        empresa("01.MDB", 1, "Uno");
        abre("01.MDB");
        cert_ = ruta("cert.pem");
        const QString clave = ruta("key.pem");
        ASSERT_EQ(QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", clave,
                                                "-out", cert_, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                                "subjectAltName=IP:127.0.0.1"}),
                  0);
        puerto_ = arranca(servidor_, "buzon");
        fija_autoridades_correo(cert_);
        auto f = lee_ficha_usuario("Ana");
        ASSERT_TRUE(f);
        f->smtp = "127.0.0.1";
        f->puerto = puerto_;
        f->usuario_correo = "cuenta";
        f->mail = "yo@x.test";
        f->auth = 2;
        f->ssl = 1;
        f->firma = "Atentamente\r\nVentas";
        ASSERT_TRUE(guarda_usuario(*f, false, std::nullopt, QString("s3creta"), "Usuarios"));
    }
    void TearDown() override {
        fija_autoridades_correo({});
        for (QProcess* p : {&servidor_, &otro_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->closeWriteChannel();
            if (!p->waitForFinished(5000)) p->kill();
        }
        PruebaUsuarios::TearDown();
    }
    // Implicit TLS, or STARTTLS with a login required.
    QString arranca(QProcess& p, const QString& buzon, bool starttls = false) {
        QDir().mkpath(ruta(buzon));
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList a{QString(TARNEX_SOPORTE) + "/servidor_smtp.py", "--carpeta", ruta(buzon), "--usuario", "cuenta",
                      "--clave", "s3creta", "--cert", cert_, "--key", ruta("key.pem")};
        a << (starttls ? "--exige-auth" : "--implicito");
        p.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", a);
        if (!p.waitForReadyRead(60000)) return {};
        return QString::fromLatin1(p.readLine()).trimmed();
    }
    QStringList recibido(const QString& fichero) {
        QFile f(ruta(fichero));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n');
    }
    QProcess servidor_, otro_;
    QString puerto_, cert_;
};

TEST_F(Composer, SendsTheHandedOverMailWithBlindCopySignatureAndAttachmentThenCloses) {
    QFile pdf(ruta("factura.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    const QByteArray bytes("%PDF-1.4\n\x01\x02\xff binario\n%%EOF\n");
    pdf.write(bytes);
    pdf.close();
    estado().CorreoDireccion = "cli@x.test";
    estado().CorreoAdjunto = ruta("factura.pdf");
    frmCorreos w;
    EXPECT_TRUE(estado().CorreoDireccion.isEmpty());
    EXPECT_TRUE(estado().CorreoAdjunto.isEmpty());
    EXPECT_EQ(w.ddlAuthenticationType->currentText(), "AUTH LOGIN");
    EXPECT_TRUE(w.chkSSL->isChecked());
    EXPECT_EQ(w.txtBCC->text(), "yo@x.test");
    EXPECT_EQ(w.txtTo->text(), "cli@x.test");
    EXPECT_TRUE(w.txtPassword->text().isEmpty());  // the stored password never reaches a widget
    w.txtSubject->setText("Pedido");
    w.txtMsg->setPlainText("Hola\nAdiós");
    w.enviar();
    EXPECT_TRUE(w.txtStatus->toPlainText().contains("AUTH")) << w.txtStatus->toPlainText().toStdString();
    EXPECT_EQ(msg.ultimo().texto, "Mensaje enviado satisfactoriamente");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const QStringList l = recibido("buzon/mensaje1.txt");
    EXPECT_EQ(l.value(1), "TO:cli@x.test,yo@x.test");
    EXPECT_EQ(l.value(3), "BODY:Hola<br>Adiós<br>Atentamente<br>Ventas");
    EXPECT_EQ(l.value(5), "BCC:");
    const QString adjunto = l.filter("ADJUNTO:").value(0).mid(8);
    QFile a(ruta("buzon/" + adjunto));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly)) << adjunto.toStdString();
    EXPECT_EQ(a.readAll(), bytes);
}

TEST_F(Composer, TheBodyIsEscapedAndTheSignatureGoesOnce) {
    const QString firma = "Atentamente\r\nVentas";
    EXPECT_EQ(frmCorreos::cuerpo_html("a<b & c", firma), "a&lt;b &amp; c<br>Atentamente<br>Ventas");
    EXPECT_EQ(frmCorreos::cuerpo_html("Oferta\n\nAtentamente\nVentas", firma), "Oferta<br><br>Atentamente<br>Ventas");
    EXPECT_EQ(frmCorreos::cuerpo_html("Hola", ""), "Hola<br>");
}

TEST_F(Composer, AFailedSendKeepsTheWindowAndShowsNoSecretAndAnotherServerGetsNoStoredPassword) {
    // The same account on another server (STARTTLS, login required).
    const QString otro = arranca(otro_, "buzon2", true);
    ASSERT_FALSE(otro.isEmpty());
    frmCorreos w;
    w.txtTo->setText("cli@x.test");
    w.chkSSL->setChecked(false);
    w.TXTPORT->setText(otro);
    w.txtPassword->setText("mala");
    w.enviar();
    const QString estado_envio = w.txtStatus->toPlainText();
    EXPECT_TRUE(estado_envio.contains(QRegularExpression("Error \\d+: "))) << estado_envio.toStdString();
    EXPECT_FALSE(estado_envio.contains("mala"));
    EXPECT_FALSE(estado_envio.contains(QByteArray("mala").toBase64()));
    EXPECT_NE(w.result(), QDialog::Accepted);

    // With the box empty the stored password would open the account: it stays home.
    w.txtPassword->clear();
    w.enviar();
    EXPECT_TRUE(w.txtStatus->toPlainText().contains("Error ")) << w.txtStatus->toPlainText().toStdString();
    EXPECT_FALSE(QFile::exists(ruta("buzon2/mensaje1.txt")));
    EXPECT_NE(w.result(), QDialog::Accepted);
}

// A mail password stored clear by an earlier version goes back encrypted after the first use the
// server accepts, from the composer or from the users window's test message; a refused one stays.
TEST_F(Composer, AnOldClearPasswordIsEncryptedOnceTheServerTakesIt) {
    const auto guardada = [] {
        auto bd = base_datos_usuarios(true);
        return busca_clave(*bd, "Usuarios", "Ana")->valor("PASS CORREO").toString();
    };
    const auto fija = [](const QString& v) {
        base_datos_usuarios()->Execute("UPDATE Usuarios SET [PASS CORREO] = ? WHERE Usuario = 'Ana'", {v});
    };
    const auto envia = [] {
        frmCorreos w;
        w.txtTo->setText("cli@x.test");
        w.enviar();
        return w.result() == QDialog::Accepted;
    };
    fija("mala");
    EXPECT_FALSE(envia());
    EXPECT_EQ(guardada(), "mala");

    fija("s3creta");
    EXPECT_TRUE(envia());
    EXPECT_TRUE(es_secreto_cifrado(guardada())) << guardada().toStdString();
    EXPECT_EQ(correo_usuario("Ana")->cuenta.clave, "s3creta");

    fija("s3creta");
    const auto f = lee_ficha_usuario("Ana");
    ASSERT_TRUE(f);
    const auto r = prueba_correo(*f, "Ana", std::nullopt, {});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->enviado) << r->descripcion.toStdString();
    EXPECT_TRUE(es_secreto_cifrado(guardada())) << guardada().toStdString();
    EXPECT_EQ(correo_usuario("Ana")->cuenta.clave, "s3creta");
}

TEST_F(Composer, TemplatesAreAddedPickedByTypedIdAndDeleted) {
    frmCorreos w;
    ASSERT_EQ(w.cmbPlantilla->count(), 1);
    EXPECT_EQ(w.cmbPlantilla->itemText(0), "0 - [Sin Seleccionar]");
    w.txtSubject->setText("Oferta");
    w.txtMsg->setPlainText("Precios nuevos");
    w.crearPlantilla();
    ASSERT_EQ(w.cmbPlantilla->count(), 2);
    EXPECT_EQ(w.cmbPlantilla->itemText(1), "1 - Oferta");
    EXPECT_EQ(w.cmbPlantilla->currentIndex(), 0);
    EXPECT_EQ(w.txtSubject->text(), "Oferta");
    EXPECT_EQ(w.txtMsg->toPlainText(), "Precios nuevos");

    const auto teclea = [&](const QString& t) {
        w.cmbPlantilla->lineEdit()->clear();
        QTest::keyClicks(w.cmbPlantilla->lineEdit(), t);
    };
    w.txtSubject->clear();
    w.txtMsg->clear();
    teclea("1-");
    EXPECT_EQ(w.txtSubject->text(), "Oferta");
    EXPECT_EQ(w.txtMsg->toPlainText(), "Precios nuevos\nAtentamente\nVentas");
    EXPECT_EQ(frmCorreos::cuerpo_html(w.txtMsg->toPlainText(), "Atentamente\r\nVentas"),
              "Precios nuevos<br>Atentamente<br>Ventas");
    w.txtSubject->setText("mío");
    teclea("9-");
    EXPECT_EQ(w.txtSubject->text(), "mío");

    w.cmbPlantilla->setCurrentIndex(1);
    w.borrarPlantilla();
    EXPECT_EQ(w.cmbPlantilla->count(), 1);
    EXPECT_TRUE(w.txtSubject->text().isEmpty());
    EXPECT_EQ(w.txtMsg->toPlainText(), w.texto_firma());
    EXPECT_FALSE(plantilla_correo(1));
}

TEST_F(Composer, AUserWithoutTheRightIsRefusedWhoeverOpensIt) {
    estado().UsuarioActual = "pepe";
    estado().CorreoAdjunto = "x.pdf";
    frmCorreos w;
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");
    EXPECT_TRUE(w.txtAttach->text().isEmpty());
    EXPECT_TRUE(estado().CorreoAdjunto.isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas

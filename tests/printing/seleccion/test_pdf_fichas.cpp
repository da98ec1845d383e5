#include "../fichas/FichasPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/EnvioCorreo.h"
#include "core/widgets/RegistroVentanas.h"
#include "printing/seleccion/frmImprimirFicheros.h"
#include "ui/dialogs/correo/frmCorreos.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using seleccion::frmImprimirFicheros;

class PdfFichas : public PruebaFichas {
protected:
    void SetUp() override {
        PruebaFichas::SetUp();
        fija_apertura_escritorio([this](const QUrl& u) {
            abiertos << u.toLocalFile();
            return true;
        });
        for (qint32 c : {42, 43})
            inserta("Clientes", {{"Codigo", c},
                                 {"Razon Social", QStringLiteral("Cliente%1").arg(c)},
                                 {"E-Mail", QStringLiteral("c%1@example.com").arg(c)}});
        formato_ficha(1, "Clientes");
        item_ficha(1, 1, "Razon Social", 2, 3);
    }
    void TearDown() override {
        fija_apertura_escritorio({});
        borra_registro_ventanas();
        PruebaFichas::TearDown();
    }
    // The window on every client (7, 42, 43), opened on `codigo`, with those rows checked.
    std::unique_ptr<frmImprimirFicheros> ventana(const QString& codigo, const QList<int>& marcadas) {
        auto w = std::make_unique<frmImprimirFicheros>();
        w->setTabla("Clientes");
        w->setCodigoRegistro(codigo);
        w->show();
        w->optTodos->setChecked(true);
        w->actualizar();
        auto* m = w->lvRegistros->model();
        for (int r = 0; r < m->rowCount(); ++r)
            m->setData(m->index(r, 0), marcadas.contains(r) ? Qt::Checked : Qt::Unchecked,
                       Qt::CheckStateRole);
        return w;
    }
    static QString texto_pdf(const QString& pdf) {
        QProcess p;
        p.start("pdftotext", {pdf, "-"});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QStringList abiertos;
};

TEST_F(PdfFichas, ElPdfDeLasMarcadasSeAbreSoloSiSeEscribio) {
    auto w = ventana("7", {1, 2});
    w->btnPDF->click();
    ASSERT_EQ(abiertos, QStringList{ruta("cliente42.pdf")});
    const QString texto = texto_pdf(abiertos[0]);
    EXPECT_TRUE(texto.contains("Cliente42") && texto.contains("Cliente43")) << qPrintable(texto);

    // Nothing checked, or the format gone: no file, nothing opened, not even the older one.
    abiertos.clear();
    auto* m = w->lvRegistros->model();
    for (int r = 0; r < 3; ++r) m->setData(m->index(r, 0), Qt::Unchecked, Qt::CheckStateRole);
    w->btnPDF->click();
    m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    bd->Execute("DELETE FROM [Formatos Impresion Ficheros]");
    w->btnPDF->click();
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

// The composer, through the local SMTP server of tests/support.
TEST_F(PdfFichas, ElCorreoVaALaFichaMarcadaConSuPdf) {
    const QString cert = ruta("smtp.pem"), clave = ruta("smtp.key");
    ASSERT_EQ(QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                            "-keyout", clave, "-out", cert, "-days", "2", "-subj",
                                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}),
              0);
    QDir().mkpath(ruta("buzon"));
    QProcess servidor;
    servidor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    servidor.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                   {QString(TARNEX_SOPORTE) + "/servidor_smtp.py", "--carpeta", ruta("buzon"),
                    "--usuario", "cuenta", "--clave", "s3creta", "--cert", cert, "--key", clave});
    ASSERT_TRUE(servidor.waitForReadyRead(20000));
    const QString puerto = QString::fromLatin1(servidor.readLine()).trimmed();
    fija_autoridades_correo(cert);
    registra_ventana("frmCorreos", [] { return new frmCorreos; });

    // Opened on client 7, client 42 checked alone: the mail goes to 42.
    auto w = ventana("7", {1});
    QString para, adjunto;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto* c = qobject_cast<frmCorreos*>(QApplication::activeModalWidget());
        if (!c) return;
        espera.stop();
        para = c->txtTo->text();
        adjunto = c->txtAttach->text();
        c->txtServer->setText("127.0.0.1");
        c->TXTPORT->setText(puerto);
        c->txtUserName->setText("cuenta");
        c->txtPassword->setText("s3creta");
        c->ddlAuthenticationType->setCurrentIndex(2);
        c->txtFrom->setText("ventas@example.com");
        c->txtBCC->clear();
        c->txtSubject->setText("Su ficha");
        c->txtMsg->setPlainText("Adjunta");
        c->enviar();
        if (c->isVisible()) c->reject();
    });
    espera.start(20);
    w->btnCorreo->click();
    espera.stop();
    servidor.closeWriteChannel();
    if (!servidor.waitForFinished(5000)) servidor.kill();
    fija_autoridades_correo({});

    EXPECT_EQ(para, "c42@example.com");
    EXPECT_EQ(adjunto, ruta("cliente42.pdf"));
    EXPECT_TRUE(abiertos.isEmpty());
    QFile m(ruta("buzon/mensaje1.txt"));
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    const QStringList l = QString::fromUtf8(m.readAll()).split('\n');
    EXPECT_EQ(l.value(1), "TO:c42@example.com");
    const QString adjuntado = l.filter("ADJUNTO:").value(0).mid(8);
    ASSERT_FALSE(adjuntado.isEmpty());
    EXPECT_TRUE(texto_pdf(ruta("buzon/" + adjuntado)).contains("Cliente42"));

    // Several cards have no one address.
    registra_ventana("frmCorreos", [] { return new QDialog; });
    auto varias = ventana("42", {1, 2});
    QTimer cierra;
    QObject::connect(&cierra, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    cierra.start(20);
    varias->btnCorreo->click();
    EXPECT_EQ(estado().CorreoDireccion, "");
    EXPECT_EQ(estado().CorreoAdjunto, ruta("cliente42.pdf"));
}

}  // namespace
}  // namespace tarnex::pruebas

/*
 * Signs a PDF with a certificate made on the spot and judges the result from outside, with the
 * pdfsig tool and the file system. The fixture builds the certificate and prints one invoice to
 * PDF before each test, so the tests share no files through the code here. One test passes
 * everything to the signing call, one breaks a single input at a time, and the last leaves all but
 * the source path to the stored settings.
 */
#include "PdfPrueba.h"

#include "printing/pdf/FirmaPdf.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using formatos::Banda;

// The non-ASCII letter matters: openssl and the signing code must encode the password alike or the
// certificate does not open.
const QString Clave = QStringLiteral("s3creta-Ñu");

class FirmaPdf : public PruebaPdf {
protected:
    void SetUp() override {
        PruebaPdf::SetUp();
        // A test certificate; the password reaches openssl through the environment only.
        const QStringList env{"CLAVE_P12=" + Clave};
        // With -nodes the key is written unencrypted, so the pkcs12 step below can read it without
        // asking for a password.
        ejecuta("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30",
                            "-subj", "/CN=Tarnex Prueba", "-keyout", ruta("clave.pem"), "-out",
                            ruta("cert.pem")});
        ejecuta("openssl", {"pkcs12", "-export", "-inkey", ruta("clave.pem"), "-in",
                            ruta("cert.pem"), "-out", ruta("cert.p12"), "-passout", "env:CLAVE_P12"},
                env);
        ASSERT_TRUE(QFile::exists(ruta("cert.p12")));
        factura(2400001, {{1, 10}});
        auto f = formato_de(1, "Facturas de Venta");
        pon(f, Banda::Cabecera, item("Texto Fijo", 2, 2, 14, {{"Texto", "FACTURA"}}));
        guarda(f);
        ASSERT_TRUE(impresion::escribe_documentos_pdf(1, {{"2400001", true}}, ruta("factura.pdf"))
                        .escrito());
    }
};

TEST_F(FirmaPdf, SignedCopyIsValidAndCoversTheWholeFile) {
    const auto r = impresion::firma_pdf(ruta("factura.pdf"), ruta("factura_signed.pdf"),
                                        ruta("cert.p12"), Clave, QRectF(QPointF(100, 100), QPointF(300, 200)));
    ASSERT_TRUE(r.firmado) << qPrintable(r.mensaje);
    const QString sig = ejecuta("pdfsig", {ruta("factura_signed.pdf")});
    // One signature exactly: a second would mean the file was signed twice.
    EXPECT_EQ(sig.count("Signature #"), 1) << qPrintable(sig);
    EXPECT_TRUE(sig.contains("Signature is Valid.")) << qPrintable(sig);
    // pdfsig says this only when the signed ranges reach the end of the file; bytes added after
    // signing would change the answer.
    EXPECT_TRUE(sig.contains("Total document signed")) << qPrintable(sig);
    EXPECT_TRUE(sig.contains("adbe.pkcs7.detached")) << qPrintable(sig);
    QFile f(ruta("factura_signed.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    EXPECT_FALSE(datos.contains(Clave.toUtf8()));
    EXPECT_TRUE(datos.startsWith("%PDF"));
}

TEST_F(FirmaPdf, WrongPasswordOrBadFilesWriteNothing) {
    struct Caso {
        QString origen, certificado, clave;
    };
    // Each row spoils one input and keeps the other two good: the password, the certificate path,
    // then a source that is PEM text and not a PDF.
    const Caso casos[] = {{ruta("factura.pdf"), ruta("cert.p12"), "otra"},
                          {ruta("factura.pdf"), ruta("no-existe.p12"), Clave},
                          {ruta("cert.pem"), ruta("cert.p12"), Clave}};
    for (const Caso& c : casos) {
        const auto r = impresion::firma_pdf(c.origen, ruta("firmado.pdf"), c.certificado, c.clave,
                                            QRectF(0, 0, 10, 10));
        EXPECT_FALSE(r.firmado) << qPrintable(c.certificado);
        EXPECT_FALSE(r.mensaje.isEmpty());
        EXPECT_FALSE(r.mensaje.contains(c.clave));
        EXPECT_FALSE(QFile::exists(ruta("firmado.pdf")));
    }
    // The names begin with a dot, so without QDir::Hidden the listing would skip them and the
    // check would pass whatever was left behind.
    EXPECT_EQ(QDir(carpeta()).entryList({".firma_*"}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(FirmaPdf, CompanySettingsSignIntoTheSignedName) {
    GuardarConfiguracion("firma", "FicheroFirma", ruta("cert.p12"));
    GuardarConfiguracion("firma", "FicheroPass", Clave);
    GuardarConfiguracion("firma", "FirmarPDF", "1");
    const auto a = impresion::lee_ajustes_firma_pdf();
    EXPECT_TRUE(a.firmar);
    EXPECT_EQ(a.contrasena, Clave);
    EXPECT_EQ(a.rectangulo, QRectF(QPointF(100, 100), QPointF(300, 200)));
    // The folder also contains ".pdf", which shows that only the ending of the file name changes.
    EXPECT_EQ(impresion::ruta_firmada("/a.pdf/factura.pdf"), "/a.pdf/factura_signed.pdf");
    ASSERT_TRUE(impresion::firma_pdf_empresa(ruta("factura.pdf")).firmado);
    EXPECT_TRUE(ejecuta("pdfsig", {ruta("factura_signed.pdf")}).contains("Signature is Valid."));
}

}  // namespace
}  // namespace tarnex::pruebas

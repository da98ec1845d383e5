/*
 * Signs a PDF with the key of a PKCS#12 file. firma_pdf_empresa reads the settings and hands them
 * to firma_pdf, which opens the certificate, loads the PDF and adds a signature field. PoDoFo
 * writes the update with a hole for the signature; firma_cms signs the bytes around the hole, and
 * its result fills it. That order is fixed, because the byte range describing the hole is itself
 * among the signed bytes. The work is done on a temporary file, renamed onto the destination last.
 */
#include "printing/pdf/FirmaPdf.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/FicheroAcotado.h"
#include "core/base/Mensajes.h"
#include "core/text/Formato.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <podofo/podofo.h>

namespace tarnex::impresion {

namespace {

// Room kept in the file for the signature, in bytes (written as hexadecimal, twice as long).
constexpr std::size_t TamanoFirma = 16384;
// A PDF to sign larger than this is refused: it is read whole into memory.
constexpr qint64 MaximoBytesPdf = 512LL * 1024 * 1024;

struct LiberaBio {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct LiberaP12 {
    void operator()(PKCS12* p) const { PKCS12_free(p); }
};
struct LiberaClave {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct LiberaX509 {
    void operator()(X509* x) const { X509_free(x); }
};
// The stack owns its certificates, so they are released with it; sk_X509_free alone would leak
// them.
struct LiberaPila {
    void operator()(STACK_OF(X509)* s) const { sk_X509_pop_free(s, X509_free); }
};
struct LiberaCms {
    void operator()(CMS_ContentInfo* c) const { CMS_ContentInfo_free(c); }
};

struct Certificado {
    std::unique_ptr<EVP_PKEY, LiberaClave> clave;
    std::unique_ptr<X509, LiberaX509> cert;
    std::unique_ptr<STACK_OF(X509), LiberaPila> cadena;
};

// The key and certificate of a PKCS#12 file; false when the file cannot be read or the password
// does not open it.
bool abre_certificado(const QString& ruta, const QString& contrasena, Certificado& c) {
    // Named by a setting: a FIFO or a device there is never opened.
    const std::optional<QByteArray> leidos = lee_fichero_acotado(ruta);
    if (!leidos) return false;
    const QByteArray& datos = *leidos;
    std::unique_ptr<BIO, LiberaBio> bio(BIO_new_mem_buf(datos.constData(), static_cast<int>(datos.size())));
    if (!bio) return false;
    std::unique_ptr<PKCS12, LiberaP12> p12(d2i_PKCS12_bio(bio.get(), nullptr));
    if (!p12) return false;
    QByteArray clave = contrasena.toUtf8();
    EVP_PKEY* k = nullptr;
    X509* x = nullptr;
    STACK_OF(X509)* ca = nullptr;
    const int ok = PKCS12_parse(p12.get(), clave.constData(), &k, &x, &ca);
    OPENSSL_cleanse(clave.data(), static_cast<std::size_t>(clave.size()));
    // PKCS12_parse passes ownership of these objects to the caller. A file can parse correctly and
    // still lack a key or a certificate, so the return below tests both besides `ok`.
    c.clave.reset(k);
    c.cert.reset(x);
    c.cadena.reset(ca);
    ERR_clear_error();
    return ok == 1 && c.clave && c.cert;
}

// Detached CMS signature with SHA-256 of `datos`, DER.
QByteArray firma_cms(const Certificado& c, const QByteArray& datos) {
    // CMS_PARTIAL leaves the structure open so that the signer can be added with SHA-256 named
    // explicitly; CMS_final then hashes the data and completes it. CMS_BINARY hashes the bytes as
    // they are, without the line-ending conversion meant for text, and CMS_DETACHED keeps the data
    // itself out of the result.
    const unsigned flags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL;
    std::unique_ptr<CMS_ContentInfo, LiberaCms> cms(
        CMS_sign(nullptr, nullptr, c.cadena.get(), nullptr, flags));
    if (!cms) return {};
    if (!CMS_add1_signer(cms.get(), c.cert.get(), c.clave.get(), EVP_sha256(), flags))
        return {};
    std::unique_ptr<BIO, LiberaBio> entrada(
        BIO_new_mem_buf(datos.constData(), static_cast<int>(datos.size())));
    if (!entrada || CMS_final(cms.get(), entrada.get(), nullptr, flags) != 1) return {};
    std::unique_ptr<BIO, LiberaBio> salida(BIO_new(BIO_s_mem()));
    if (!salida || i2d_CMS_bio(salida.get(), cms.get()) != 1) return {};
    // `p` points into the BIO's own memory, so the bytes are copied before `salida` frees it. An
    // empty array means failure, as in the returns above.
    char* p = nullptr;
    const long n = BIO_get_mem_data(salida.get(), &p);
    return n > 0 ? QByteArray(p, static_cast<qsizetype>(n)) : QByteArray();
}

ResultadoFirma fallo(const QString& m) {
    ERR_clear_error();
    return {false, m};
}

}  // namespace

// The match is case-sensitive: "factura.pdf" gives "factura_signed.pdf", but "factura.PDF" gives
// "factura.PDF_signed.pdf". The result always differs from `ruta`.
QString ruta_firmada(const QString& ruta) {
    // Only the file's own ending: a folder named "a.pdf.d" keeps its name.
    if (ruta.endsWith(QLatin1String(".pdf"))) return ruta.chopped(4) + QStringLiteral("_signed.pdf");
    return ruta + QStringLiteral("_signed.pdf");
}

ResultadoFirma firma_pdf(const QString& origen, const QString& destino, const QString& certificado,
                         const QString& contrasena, const QRectF& rectangulo) {
    Certificado cert;
    if (!abre_certificado(certificado, contrasena, cert))
        return fallo(QStringLiteral("No se ha podido abrir el certificado de firma: el fichero no "
                                    "se puede leer o la contraseña no es correcta."));
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly) || entrada.size() > MaximoBytesPdf)
        return fallo(QStringLiteral("No se ha podido leer el fichero PDF que se iba a firmar."));
    const QByteArray pdf = entrada.readAll();
    entrada.close();

    // The signed file is made beside its final place and renamed over it at the end.
    const QFileInfo fi(destino);
    // Being in the destination's folder keeps the final rename within one file system.
    // QTemporaryFile deletes the file when `temporal` goes out of scope, which covers the early
    // returns below.
    QTemporaryFile temporal(fi.absolutePath() + QStringLiteral("/.firma_XXXXXX.pdf"));
    if (!temporal.open())
        return fallo(QStringLiteral("No se ha podido crear el fichero PDF firmado."));
    const QByteArray ruta_temporal = QFile::encodeName(temporal.fileName());
    temporal.close();

    try {
        PoDoFo::PdfMemDocument doc;
        // The last argument loads the document for an incremental update, which WriteUpdate needs
        // to keep the original bytes and append the changes.
        doc.LoadFromBuffer(pdf.constData(), static_cast<long>(pdf.size()), true);
        if (doc.GetPageCount() < 1)
            return fallo(QStringLiteral("El fichero PDF que se iba a firmar no tiene páginas."));
        PoDoFo::PdfOutputDevice dispositivo(ruta_temporal.constData(), true);
        PoDoFo::PdfSignOutputDevice firmante(&dispositivo);

        PoDoFo::PdfAcroForm* formulario = doc.GetAcroForm(true);
        // In the PDF standard, 3 is SignaturesExist (1) plus AppendOnly (2), which asks viewers to
        // append later changes instead of rewriting signed bytes.
        formulario->GetObject()->GetDictionary().AddKey(PoDoFo::PdfName("SigFlags"),
                                                        PoDoFo::PdfObject(PoDoFo::pdf_int64(3)));
        if (formulario->GetNeedAppearances()) formulario->SetNeedAppearances(false);

        const QRectF r = rectangulo.normalized();
        PoDoFo::PdfPage* pagina = doc.GetPage(0);
        // PDF y grows upwards, so top() of the normalized rectangle, its smallest y, is the bottom
        // edge. The default corners 100, 100 and 300, 200 give left 100, bottom 100, width 200 and
        // height 100, and swapped corners give the same.
        const PoDoFo::PdfRect rect(r.left(), r.top(), r.width(), r.height());
        PoDoFo::PdfAnnotation* widget = pagina->CreateAnnotation(PoDoFo::ePdfAnnotation_Widget, rect);
        widget->SetFlags(PoDoFo::ePdfAnnotationFlags_Print);
        PoDoFo::PdfSignatureField campo(widget, formulario, &doc);
        campo.SetFieldName(PoDoFo::PdfString("Firma"));
        campo.SetSignatureDate(PoDoFo::PdfDate());
        // The beacon is a placeholder of this size that stands in the field for the signature; the
        // device recognises it while writing and notes its position. The size is therefore set
        // before the beacon is attached.
        firmante.SetSignatureSize(TamanoFirma);
        campo.SetSignature(*firmante.GetSignatureBeacon());
        if (PoDoFo::PdfObject* v = campo.GetSignatureObject())
            v->GetDictionary().AddKey(PoDoFo::PdfName("SubFilter"),
                                      PoDoFo::PdfName("adbe.pkcs7.detached"));
        doc.WriteUpdate(&firmante, true);
        if (!firmante.HasSignaturePosition())
            return fallo(QStringLiteral("No se ha podido firmar el fichero PDF."));
        // Puts the real offsets around the hole into ByteRange. This must come before the reading
        // loop, which skips the hole but includes these digits in what is signed.
        firmante.AdjustByteRange();
        firmante.Seek(0);
        QByteArray firmado;
        char trozo[65536];
        for (std::size_t n; (n = firmante.ReadForSignature(trozo, sizeof trozo)) > 0;)
            firmado.append(trozo, static_cast<qsizetype>(n));
        const QByteArray cms = firma_cms(cert, firmado);
        // A long certificate chain can make the CMS larger than the reserved room, which cannot
        // grow now without moving signed bytes.
        if (cms.isEmpty() || static_cast<std::size_t>(cms.size()) > TamanoFirma)
            return fallo(QStringLiteral("No se ha podido firmar el fichero PDF."));
        firmante.SetSignature(PoDoFo::PdfData(cms.constData(), static_cast<std::size_t>(cms.size())));
        firmante.Flush();
    } catch (const PoDoFo::PdfError&) {
        QFile::remove(temporal.fileName());
        return fallo(QStringLiteral("No se ha podido firmar el fichero PDF: el fichero no es un PDF "
                                    "válido."));
    }
    // Leaving the try block has destroyed the PoDoFo devices, so the file is closed by now.
    // std::filesystem::rename replaces an existing `destino`, which QFile::rename refuses to do.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(ruta_temporal.toStdString()),
                            std::filesystem::path(QFile::encodeName(destino).toStdString()), ec);
    if (ec) {
        QFile::remove(temporal.fileName());
        return fallo(QStringLiteral("No se ha podido guardar el fichero PDF firmado."));
    }
    return {true, {}};
}

AjustesFirmaPdf lee_ajustes_firma_pdf() {
    const auto lee = [](const char* llave, const char* defecto) {
        return LeerConfiguracion(QStringLiteral("firma"), QString::fromUtf8(llave),
                                 QString::fromUtf8(defecto));
    };
    AjustesFirmaPdf a;
    a.firmar = lee("FirmarPDF", "0") == QStringLiteral("1");
    a.certificado = lee("FicheroFirma", "");
    a.contrasena = lee("FicheroPass", "");
    a.rectangulo = QRectF(QPointF(a_simple(lee("LeftX", "100")), a_simple(lee("LeftY", "100"))),
                          QPointF(a_simple(lee("RightX", "300")), a_simple(lee("RightY", "200"))));
    return a;
}

// `a.firmar` is not consulted here: a call signs whatever that setting says. A std::exception from
// the settings or the signing becomes a failed result, and success shows no message.
ResultadoFirma firma_pdf_empresa(const QString& ruta) {
    ResultadoFirma r;
    try {
        AjustesFirmaPdf a = lee_ajustes_firma_pdf();
        r = firma_pdf(ruta, ruta_firmada(ruta), a.certificado, a.contrasena, a.rectangulo);
        a.contrasena.fill(QLatin1Char('\0'));
    } catch (const std::exception&) {
        r = {false, QStringLiteral("No se han podido leer los ajustes de la firma de PDF.")};
    }
    if (!r.firmado) MsgBox(r.mensaje, Botones::Aceptar, Icono::Informacion, titulo_programa());
    return r;
}

}  // namespace tarnex::impresion

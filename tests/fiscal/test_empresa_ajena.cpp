// A company file made by hand (as an adviser, a former employee or a restored copy brings it)
// against the local agencies: what it holds sends nothing elsewhere, declares nothing the program did
// not make, freezes nothing; and the user's certificate password follows the company wherever its
// file goes.

#include "PruebaVerifactu.h"
#include "RespuestaInterfaz.h"
#include "core/base/EstadoPrograma.h"
#include "core/codec/modMD5.h"
#include "core/config/Configuracion.h"
#include "core/config/SecretoGuardado.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "fiscal/verifactu/AjustesVerifactu.h"
#include "fiscal/verifactu/ComprobacionRegistroVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/HuellaVerifactu.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace tarnex;
using namespace tarnex::pruebas;
using namespace tarnex::verifactu;

namespace {

// A FIFO that nobody writes: whoever opens it to read waits for good.
QString fifo(const QString& ruta) {
    EXPECT_EQ(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
    return ruta;
}

QString grande(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2 * 1024 * 1024, '0'));
    return ruta;
}

// The open company's file taken to `carpeta` and opened there as the company.
void mueve_empresa(std::shared_ptr<BaseDatos>& bd, const QString& carpeta) {
    const QString antes = bd->Name();
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ASSERT_TRUE(QFile::rename(antes, carpeta + "/01.MDB"));
    estado().FicheroEmpresa = carpeta + "/01.MDB";
    bd = BaseDatos::abre(estado().FicheroEmpresa);
    estado().BaseDatosEmpresa = bd;
}

class EmpresaAjenaVerifactu : public PruebaEmpresaVerifactu {
protected:
    QString xml(qint64 id) { return columna(id, "Xml"); }
    void cambia(qint64 id, const QString& columna_, const QString& valor) {
        bd->Execute("UPDATE [Registros VeriFactu] SET " + columna_ + " = ? WHERE ID = ?", {valor, id});
    }
};

}  // namespace

// A company file's own address and trusted authority for the AEAT are never used: its records go
// to the AEAT (here the test service this computer names), never to the file's server, and the
// file's authority does not replace this computer's.
TEST_F(EmpresaAjenaVerifactu, TheCompanyFilesAddressAndAuthorityAreNeverUsed) {
    AeatPrueba ajena;
    const struct {
        const char* llave;
        QString valor;
    } casos[] = {
        {"UrlEnvio", ajena.url()},
        // Were it used, the TLS handshake with the test AEAT would fail.
        {"CertificadoCA", certificados().otra_ca},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.llave);
        GuardarConfiguracion("VeriFactu", c.llave, c.valor);
        const QString numero = QStringLiteral("U/%1").arg(++n);
        const qint64 id = registro(numero);
        const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
        EXPECT_EQ(columna(id, "Estado"), "Correcto") << r.motivo.toStdString();
        EXPECT_EQ(aeat.veces(numero), 1);
        EXPECT_EQ(ajena.peticiones(), 0);
        GuardarConfiguracion("VeriFactu", c.llave, "");
    }
}

// Only what the program made and sealed goes: a record whose row, XML, fingerprint, chain or
// invoice does not hold is never sent, its row says which and why, it is not tried again, and the
// records around it go.
TEST_F(EmpresaAjenaVerifactu, ARecordThatDoesNotHoldIsNeverSentAndSaysWhy) {
    const qint64 antes = registro("G/1");
    const qint64 segundo = registro("F27/1");
    const qint64 sello = registro("F27/2");
    const qint64 huella = registro("F27/3");
    const qint64 qr = registro("F27/4");
    const qint64 sin_documento = registro("F27/5");
    const qint64 distinto = registro("F27/7");
    const qint64 despues = registro("G/2");
    const qint64 cadena = registro("F27/6");

    // Its element closed and another invoice's alta added after it, the row sealed again.
    const QString otro = xml(segundo).replace("F27/1", "F27 - 777");
    cambia(segundo, "Xml", xml(segundo) + otro);
    resella_registro(*bd, segundo);
    // The XML changed, the row not sealed again.
    cambia(sello, "Xml", xml(sello).replace("Venta de tornillos", "Venta de tuercas"));
    // A quota changed in the row and its XML alike, sealed again: the fingerprint was made of the other.
    cambia(huella, "CuotaTotal", "22.00");
    cambia(huella, "Xml", xml(huella).replace("<sum1:CuotaTotal>21.00<", "<sum1:CuotaTotal>22.00<"));
    resella_registro(*bd, huella);
    // The invoice's own QR names another amount; or the row names no document of the company.
    bd->Execute("UPDATE [Cabecera Facturas de Venta] SET QrVerifactu = replace(QrVerifactu, 'importe=121.00', "
                "'importe=999.00') WHERE Numero = ?",
                {columna(qr, "Numero")});
    bd->Execute("DELETE FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {columna(sin_documento, "Numero")});
    // A quota changed in its XML alone, the XML's fingerprint made again for it, the row sealed
    // again: the XML holds in itself, its chain and its invoice's QR, but says other than its row.
    {
        const QString nueva = huella_alta_verifactu("B00000034", "F27/7", columna(distinto, "FechaExpedicionFactura"), "F1",
                                                    "22.00", columna(distinto, "ImporteTotal"),
                                                    columna(distinto, "HuellaAnterior"),
                                                    columna(distinto, "FechaHoraHusoGenRegistro"));
        cambia(distinto, "Xml",
               xml(distinto)
                   .replace("<sum1:CuotaTotal>21.00<", "<sum1:CuotaTotal>22.00<")
                   .replace("<sum1:Huella>" + columna(distinto, "Huella") + "<", "<sum1:Huella>" + nueva + "<"));
        resella_registro(*bd, distinto);
    }
    // Chained to a record that is not the one before it, its fingerprint made again for that link.
    {
        const QString previa = columna(cadena, "HuellaAnterior");
        const QString falsa = QString(64, QLatin1Char('A'));
        const QString nueva = huella_alta_verifactu("B00000034", "F27/6", columna(cadena, "FechaExpedicionFactura"), "F1",
                                                    columna(cadena, "CuotaTotal"), columna(cadena, "ImporteTotal"), falsa,
                                                    columna(cadena, "FechaHoraHusoGenRegistro"));
        cambia(cadena, "Xml", xml(cadena).replace(previa, falsa).replace(columna(cadena, "Huella"), nueva));
        cambia(cadena, "HuellaAnterior", falsa);
        cambia(cadena, "Huella", nueva);
        resella_registro(*bd, cadena);
    }

    // The records that stay out leave gaps in the chain the AEAT receives.
    aeat.admite(QStringLiteral("cadena de "));
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_TRUE(texto_resultado_verifactu(r).contains("Registros que no se envían porque no son los que el programa "
                                                      "generó: 7"))
        << texto_resultado_verifactu(r).toStdString();
    for (const qint64 id : {antes, despues}) EXPECT_EQ(columna(id, "Estado"), "Correcto") << id;
    EXPECT_EQ(aeat.veces("G/1"), 1);
    EXPECT_EQ(aeat.veces("G/2"), 1);
    const struct {
        qint64 id;
        const char* numero;
        const char* palabras;
    } casos[] = {
        {segundo, "F27/1", "un único registro bien formado"},
        {sello, "F27/2", "el sello no corresponde"},
        {huella, "F27/3", "su huella no corresponde a sus datos"},
        {qr, "F27/4", "no es el de su factura"},
        {sin_documento, "F27/5", "no está en esta empresa"},
        {distinto, "F27/7", "su XML no dice la cuota total de su fila («22.00» en lugar de «21.00»)"},
        {cadena, "F27/6", "no sigue al registro anterior de su cadena (G/2)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(columna(c.id, "Estado"), Invalido);
        EXPECT_TRUE(columna(c.id, "Descripcion").contains(QString::fromUtf8(c.palabras)))
            << columna(c.id, "Descripcion").toStdString();
        EXPECT_EQ(aeat.veces(QString::fromLatin1(c.numero)), 0);
    }
    EXPECT_EQ(aeat.veces("F27 - 777"), 0);
    // The invoice the record is of tells it where the user works.
    EXPECT_EQ(valor("SELECT EstadoVerifactu FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {columna(huella, "Numero")})
                  .toString(),
              Invalido);
    // Never tried again: the next passes send nothing and leave them so.
    const int peticiones = aeat.peticiones();
    envia_cola_verifactu(true);
    envia_cola_verifactu(true);
    EXPECT_EQ(aeat.peticiones(), peticiones);
    for (const auto& c : casos) EXPECT_EQ(columna(c.id, "Estado"), Invalido) << c.numero;
    // The way out: the document's alta made anew by the program, a first one, which goes.
    const auto m = marcas_correccion(*bd, huella);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->subsanacion, "");
    EXPECT_EQ(m->rechazo_previo, "");
    const qint64 nuevo = corrige_registro_verifactu(huella);
    envia_cola_verifactu(true);
    EXPECT_EQ(columna(nuevo, "Estado"), "Correcto") << columna(nuevo, "Descripcion").toStdString();
    EXPECT_EQ(aeat.veces("F27/3"), 1);
}

// A setting that names a FIFO nobody writes, a device or a huge file as a certificate or an
// authority's bundle: the company's opening and a send come back, saying which file and why, and
// nothing goes.
TEST_F(EmpresaAjenaVerifactu, ACertificateThatIsNoFileIsNeverRead) {
    const qint64 id = registro("C/1");
    const struct {
        const char* caso;
        bool instalacion;   // this computer's authority, else the company's certificate
        QString fichero;
        const char* palabras;
    } casos[] = {
        {"fifo", false, fifo(ruta("certificado.p12")), "no es un fichero normal"},
        {"device", false, "/dev/zero", "no es un fichero normal"},
        {"huge", false, grande(ruta("grande.p12")), "es demasiado grande"},
        {"authority fifo", true, fifo(ruta("ca.pem")), "no es un fichero normal"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.instalacion) SaveSetting("VeriFactu", "CertificadoCA", c.fichero);
        else GuardarConfiguracion("VeriFactu", "Certificado", c.fichero);
        EXPECT_FALSE(es_certificado_de_sello(c.fichero, "secreto"));
        // What opening the company runs.
        inicia_envio_verifactu();
        const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
        EXPECT_TRUE(r.motivo.contains(QString::fromUtf8(c.palabras))) << r.motivo.toStdString();
        EXPECT_TRUE(r.motivo.contains(c.fichero)) << r.motivo.toStdString();
        EXPECT_EQ(columna(id, "Estado"), "Pendiente");
        SaveSetting("VeriFactu", "CertificadoCA", certificados().ca);
        GuardarConfiguracion("VeriFactu", "Certificado", certificados().cliente_p12);
    }
    EXPECT_EQ(aeat.peticiones(), 0);
    envia_cola_verifactu(true);
    EXPECT_EQ(columna(id, "Estado"), "Correcto");
}

// The password kept for the company follows it: moved into another folder (and, kept by an earlier
// version under the file's path, it is still read), the company declares without retyping it.
TEST_F(EmpresaAjenaVerifactu, TheCertificatePasswordFollowsAMovedCompany) {
    // As an earlier version kept it: under the digest of the file's path only.
    const QString antigua = Md5Hex(QFileInfo(bd->Name()).absoluteFilePath()) + "_VERIFACTU_CLAVECERTIFICADO";
    SaveSetting("ConfiguracionEmpresa", "NIF_B00000034_VERIFACTU_CLAVECERTIFICADO", "");
    guarda_secreto("ConfiguracionEmpresa", antigua, "secreto");
    EXPECT_EQ(LeerConfiguracion("VeriFactu", "ClaveCertificado", "-"), "secreto");
    const qint64 id = registro("T/1");
    ASSERT_NO_FATAL_FAILURE(mueve_empresa(bd, ruta("otra carpeta")));
    EXPECT_EQ(lee_ajustes_verifactu().clave, "secreto");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_EQ(columna(id, "Estado"), "Correcto") << r.motivo.toStdString();
    EXPECT_EQ(aeat.veces("T/1"), 1);
    // Its NIF corrected afterwards, the file still has it.
    bd->Execute("UPDATE [Datos Empresa] SET NIF = 'A58818501'");
    EXPECT_EQ(lee_ajustes_verifactu().clave, "secreto");
    // Nothing of it went into the company file.
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    QFile f(estado().FicheroEmpresa);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("secreto"));
}

namespace {

class EmpresaAjenaTbai : public PruebaEmpresaTbai {
protected:
    void SetUp() override {
        PruebaEmpresaTbai::SetUp();
        apunta_a(agencia);
        agencia.modo("acepta");
    }
    QString estado_tbai(qint32 numero) {
        return valor("SELECT EstadoTbai FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {numero}).toString();
    }
    AgenciaPrueba agencia;
};

}  // namespace

// TicketBAI the same: the company file's addresses and authority are not read, its invoices go to
// the tax office this computer names.
TEST_F(EmpresaAjenaTbai, TheCompanyFilesAddressesAndAuthorityAreNeverUsed) {
    AgenciaPrueba ajena;
    ajena.modo("acepta");
    GuardarConfiguracion("tBai", "tbaiAlt", ajena.url("alta"));
    GuardarConfiguracion("tBai", "tbaiAnu", ajena.url("baja"));
    GuardarConfiguracion("tBai", "CertificadoCA", certificados().otra_ca);
    factura(2600001, {{{1, 100, 21, 0}}});
    EnviarFacturaTbai("Facturas de Venta", 2600001);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Envio Realizado Correctamente."});
    EXPECT_EQ(estado_tbai(2600001), "Aceptado");
    EXPECT_EQ(agencia.peticiones().size(), 1);
    EXPECT_TRUE(ajena.peticiones().isEmpty());
}

// A signing certificate that is a FIFO nobody writes, a device or a huge file: the issue comes
// back refused, naming why, and nothing is signed or sent.
TEST_F(EmpresaAjenaTbai, ASigningCertificateThatIsNoFileIsNeverRead) {
    const struct {
        const char* caso;
        QString fichero;
        const char* palabras;
    } casos[] = {
        {"fifo", fifo(ruta("firma.p12")), "no es un fichero normal"},
        {"device", "/dev/zero", "no es un fichero normal"},
        {"huge", grande(ruta("grande.p12")), "es demasiado grande"},
    };
    qint32 numero = 2600001;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        GuardarConfiguracion("firma", "FicheroFirma", c.fichero);
        factura(numero, {{{1, 100, 21, 0}}});
        msg.limpia();
        EnviarFacturaTbai("Facturas de Venta", numero);
        EXPECT_TRUE(msg.textos_mostrados().join("\n").contains(QString::fromUtf8(c.palabras)))
            << msg.textos_mostrados().join("\n").toStdString();
        EXPECT_NE(estado_tbai(numero), "Aceptado");
        ++numero;
    }
    EXPECT_TRUE(agencia.peticiones().isEmpty());
}

// Moved into another folder, the company signs with the user's certificate without the password
// typed again.
TEST_F(EmpresaAjenaTbai, TheCertificatePasswordFollowsAMovedCompany) {
    ASSERT_NO_FATAL_FAILURE(mueve_empresa(bd, ruta("otra carpeta")));
    EXPECT_TRUE(faltas_tbai_en_equipo(estado().FicheroEmpresa).isEmpty());
    factura(2600001, {{{1, 100, 21, 0}}});
    EnviarFacturaTbai("Facturas de Venta", 2600001);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Envio Realizado Correctamente."});
    EXPECT_EQ(estado_tbai(2600001), "Aceptado");
}

// The new year's company, made by the program's own routine, signs and sends its first invoice
// with the user's certificate, the password never typed again.
TEST_F(EmpresaAjenaTbai, TheNewYearsCompanySignsWithoutRetypingThePassword) {
    abre_empresa_del_ano();
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(faltas_tbai_en_equipo(ruta("07.MDB")).isEmpty());
    factura(2700001, {{{1, 100, 21, 0}}});
    EnviarFacturaTbai("Facturas de Venta", 2700001);
    EXPECT_EQ(msg.textos_mostrados().last(), "Envio Realizado Correctamente.");
    EXPECT_EQ(estado_tbai(2700001), "Aceptado");
}

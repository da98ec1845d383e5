#include "PruebaTbai.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/DepuracionDocumentos.h"
#include "documents/RegistroDocumentos.h"
#include "core/services/ModuloTbaiInicio.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "users/GuardaEmpresa.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tarnex::pruebas {

namespace {

// Runs in dir, so the arguments can use bare file names. A non-zero exit is recorded as a test
// failure, but ADD_FAILURE does not return, so the caller goes on to its next command.
void openssl(const QString& dir, const QStringList& a) {
    QProcess p;
    p.setWorkingDirectory(dir);
    // openssl reports its errors on stderr; merging the channels puts them in the failure message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), a);
    p.waitForFinished(60000);
    if (p.exitCode() != 0)
        ADD_FAILURE() << "openssl " << a.join(' ').toStdString() << "\n" << p.readAll().toStdString();
}

// Self-signed, with the key left unencrypted by -nodes so that later commands can sign with it
// without asking for a password.
void crea_ca(const QString& d, const QString& nombre, const QString& cn) {
    openssl(d, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", nombre + ".key", "-out",
                nombre + ".pem", "-days", "3650", "-subj", "/CN=" + cn});
}

// Makes a key and a request, then signs the request with ca, whose .pem and .key must already be
// in d.
void crea_firmado(const QString& d, const QString& ca, const QString& nombre, const QString& subj,
                  const QString& ext) {
    openssl(d, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", nombre + ".key", "-out",
                nombre + ".csr", "-subj", subj});
    // By default "x509 -req" does not carry extensions over from the request, so they are given in
    // a file of their own.
    QFile e(d + "/" + nombre + ".ext");
    e.open(QIODevice::WriteOnly);
    e.write(ext.toUtf8());
    // Closing flushes the text to disk before openssl reads it.
    e.close();
    openssl(d, {"x509", "-req", "-in", nombre + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
                "-CAcreateserial", "-out", nombre + ".pem", "-days", "3650", "-extfile", nombre + ".ext"});
}

QString datos_fiscal() { return QStringLiteral(TARNEX_DATOS_FISCAL); }

}  // namespace

const CertificadosPrueba& certificados() {
    // Outside the test folder, which goes with each test.
    static QTemporaryDir dir(QStringLiteral("/tmp/tarnex_tbai_cert_XXXXXX"));
    // Runs once, on the first call. The folder is static too, because the paths kept here are good
    // only as long as it exists.
    static CertificadosPrueba c = [] {
        CertificadosPrueba r;
        const QString d = dir.path();
        r.carpeta = d;
        crea_ca(d, "ca", "Agencia de Pruebas CA");
        // The agency's url names an IP address, and a TLS client that checks the host looks for it
        // in subjectAltName.
        crea_firmado(d, "ca", "servidor", "/CN=127.0.0.1", "subjectAltName=IP:127.0.0.1\n");
        crea_firmado(d, "ca", "cliente", "/CN=EMPRESA DE PRUEBAS/serialNumber=B00000034",
                     "keyUsage=digitalSignature,nonRepudiation\n");
        // The password has to match the one that prepara_tbai writes to FicheroPass.
        openssl(d, {"pkcs12", "-export", "-in", "cliente.pem", "-inkey", "cliente.key", "-out",
                    "cliente.p12", "-passout", "pass:secreto"});
        // The agency is started with the first CA alone, so a certificate signed by this one does
        // not chain to the authority it was given.
        crea_ca(d, "otra", "Otra CA");
        crea_firmado(d, "otra", "extrano", "/CN=EXTRANO", "keyUsage=digitalSignature\n");
        openssl(d, {"pkcs12", "-export", "-in", "extrano.pem", "-inkey", "extrano.key", "-out",
                    "extrano.p12", "-passout", "pass:secreto"});
        r.ca = d + "/ca.pem";
        r.servidor = d + "/servidor.pem";
        r.clave_servidor = d + "/servidor.key";
        r.cliente_p12 = d + "/cliente.p12";
        r.cliente_pem = d + "/cliente.pem";
        r.extrano_p12 = d + "/extrano.p12";
        r.otra_ca = d + "/otra.pem";
        return r;
    }();
    return c;
}

Salida valida_tbai(const QString& fichero, bool revision_122) {
    return ejecuta(QStringLiteral("xmllint"),
                   {"--nonet", "--noout", "--schema",
                    datos_fiscal() + (revision_122 ? "/ticketbai/offline-1.2.2.xsd" : "/ticketbai/offline-1.2.xsd"),
                    fichero});
}

Salida verifica_firma(const QString& fichero) {
    // xmlsec1 must be told that Id on SignedProperties is an XML ID; otherwise a signature
    // reference to it by fragment cannot be resolved.
    return ejecuta(QStringLiteral("xmlsec1"),
                   {"--verify", "--id-attr:Id", "http://uri.etsi.org/01903/v1.3.2#:SignedProperties",
                    "--trusted-pem", certificados().ca, fichero});
}

QString xpath(const QString& fichero, const QString& expresion) {
    return ejecuta(QStringLiteral("xmllint"), {"--nonet", "--xpath", expresion, fichero}).texto.trimmed();
}

AgenciaPrueba::AgenciaPrueba() : dir_(std::make_unique<QTemporaryDir>()) {
    const CertificadosPrueba& c = certificados();
    proceso_.start(QStringLiteral("python3"),
                   {QStringLiteral(TARNEX_DATOS_FISCAL) + "/../servidor_agencia.py", dir_->path(),
                    c.servidor, c.clave_servidor, c.ca});
    proceso_.waitForStarted();
    // The server's first output line is its port. puerto_ stays 0 if nothing arrives in 60
    // seconds, and toInt gives 0 for a line that is not a number, so 0 means a failed start.
    if (proceso_.waitForReadyRead(60000)) puerto_ = proceso_.readLine().trimmed().toInt();
    if (puerto_ == 0) ADD_FAILURE() << "the agency did not start: " << proceso_.readAllStandardError().toStdString();
}

AgenciaPrueba::~AgenciaPrueba() {
    proceso_.kill();
    // kill does not wait. The process should be gone before the members are destroyed, proceso_
    // first and then the folder it was using.
    proceso_.waitForFinished(5000);
}

QString AgenciaPrueba::url(const QString& ruta) const {
    return QStringLiteral("https://127.0.0.1:%1/%2").arg(puerto_).arg(ruta);
}

void AgenciaPrueba::modo(const QString& m) {
    QFile f(dir_->path() + "/modo");
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(m.toUtf8());
}

void AgenciaPrueba::suelta() {
    QFile f(dir_->path() + "/suelta");
    // Opening for writing creates the file, and nothing is put in it: its presence is the signal.
    f.open(QIODevice::WriteOnly);
}

QList<QByteArray> AgenciaPrueba::peticiones() const {
    QList<QByteArray> r;
    // Counts up to the first number with no file: with peticion_1 and peticion_2 present the list
    // has two bodies. Index 0 is request 1, the number that cabeceras takes.
    for (int n = 1;; ++n) {
        QFile f(dir_->path() + QStringLiteral("/peticion_%1.bin").arg(n));
        if (!f.open(QIODevice::ReadOnly)) break;
        r << f.readAll();
    }
    return r;
}

QString AgenciaPrueba::cabeceras(int n) const {
    QFile f(dir_->path() + QStringLiteral("/peticion_%1.cab").arg(n));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

const std::vector<AlmacenEstropeado>& almacenes_estropeados() {
    // The lambdas capture nothing, so they convert to the plain function pointer in
    // AlmacenEstropeado. A failed ASSERT_TRUE leaves only the lambda, not the test that called it.
    static const std::vector<AlmacenEstropeado> casos = {
        {"sin tablas", [](const QString& f) {
             ASSERT_TRUE(QFile::remove(f));
             BaseDatos::crea(f)->Close();
         }},
        {"vacío", [](const QString& f) {
             QFile v(f);
             ASSERT_TRUE(v.open(QIODevice::WriteOnly | QIODevice::Truncate));
         }},
        {"dañado", [](const QString& f) {
             QFile v(f);
             ASSERT_TRUE(v.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // Content with no database structure, unlike the case above, which leaves 0 bytes.
             v.write(QByteArray(4096, 'x'));
         }},
    };
    return casos;
}

void decimales_tbai() {
    estado().MonedaPrincipal = 2;
    estado().DecEuros = 2;
    estado().DecCantidades = 2;
    estado().DecDescuento = 2;
    estado().DecTotalDocumento = 2;
    estado().DecSumasDocumento = 2;
}

// SetUp calls this last, with the company's database already open. The password is fixed, so
// certificado must be a file exported with it, as cliente_p12 and extrano_p12 are.
void prepara_tbai(const QString& certificado) {
    decimales_tbai();
    GuardarConfiguracion("tBai", "Activar", "1");
    GuardarConfiguracion("tBai", "foral", "2");
    GuardarConfiguracion("tBai", "Pre", "1");
    GuardarConfiguracion("tBai", "LicenciaTBAI", "TBAIPRUEBAS000000001");
    GuardarConfiguracion("tBai", "NifDesarrollador", "A99800005");
    GuardarConfiguracion("tBai", "NombreSoftware", "Tarnex Gestion");
    GuardarConfiguracion("tBai", "VersionSoftware", "1.0");
    // The local agency's authority, as this computer names it: a company file never does.
    SaveSetting("tBai", "CertificadoCA", certificados().ca);
    GuardarConfiguracion("tBai", "TiempoConexion", "2");
    GuardarConfiguracion("tBai", "TiempoEspera", "2");
    GuardarConfiguracion("firma", "FicheroFirma", certificado);
    GuardarConfiguracion("firma", "FicheroPass", "secreto");
}

void PruebaEmpresaTbai::SetUp() {
    PruebaTarnex::SetUp();
    // Emptied here and again in TearDown, so that registrations do not pile up from test to test.
    // The template is written only after registra_esquema.
    vacia_cadena();
    registra_esquema();
    // A template of the program's own, copied as the company.
    static QTemporaryDir plantilla(QStringLiteral("/tmp/tarnex_tbai_modelo_XXXXXX"));
    // The first test to run writes the template and later ones reuse it; what a test changes stays
    // in its own copy.
    static const QString modelo = [] {
        const QString m = plantilla.path() + "/MODELO.MDB";
        escribe_modelo(m);
        return m;
    }();
    // QFile::copy does not overwrite, so this fails if the test's folder already has a 01.MDB.
    ASSERT_TRUE(QFile::copy(modelo, ruta("01.MDB")));
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    bd = BaseDatos::abre(QStringLiteral("01.MDB"));
    estado().BaseDatosEmpresa = bd;
    estado().VarianteInstalacion = 3;
    IniciarUrlsTbai();
    // Clears any row that came with the template, leaving the one inserted next as the company's
    // only data.
    bd->Execute("DELETE FROM [Datos Empresa]");
    bd->Execute("INSERT INTO [Datos Empresa] (Codigo, Nombre, [Razon Social], NIF, NombreF, [1apellido], [2apellido]) "
                "VALUES (1, 'Empresa', 'EMPRESA DE PRUEBAS SL', 'B00000034', 'Ana', 'Garcia', 'Lopez')");
    bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social], NIF, PaisAlfa2, [Codigo Postal], Domicilio) "
                "VALUES (1, 'CLIENTE ESPAÑOL SA', '12345678Z', 'ES', 48001, 'Gran Vía 1')");
    bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social], NIF, PaisAlfa2) "
                "VALUES (2, 'CLIENT FRANÇAIS SARL', 'FR12345678901', 'FR')");
    prepara_tbai(certificados().cliente_p12);
}

void PruebaEmpresaTbai::TearDown() {
    bd.reset();
    vacia_cadena();
    PruebaTarnex::TearDown();
}

void apunta_tbai_a(const QString& alta, const QString& baja) {
    // This computer's addresses of every office and environment: a company file's are not read.
    for (const bool pruebas : {true, false})
        for (int p = 0; p < 3; ++p) {
            // The third argument is 0 for alta and 1 for baja. Two environments by three offices
            // make 6 addresses, or 12 with baja; without it the cancellation addresses stay as
            // they were.
            GuardarUrlTbai(pruebas, p, 0, alta);
            if (!baja.isEmpty()) GuardarUrlTbai(pruebas, p, 1, baja);
        }
}

std::shared_ptr<BaseDatos> PruebaEmpresaTbai::abre_empresa_del_ano() {
    registra_documentos();
    // Both services get fixed answers, 0 and no value, for the company copy made below.
    servicio_ficheros_banco_copia.instala([](BaseDatos&) { return 0; });
    servicio_puesto_fichero_banco.instala([](const QString&) { return std::optional<QString>(); });
    // Entry 0 is the new company's code, 7, hence the 07.MDB opened below. A failure adds the
    // messages shown by the program to the report and does not stop the method.
    EXPECT_TRUE(crea_copia_empresa({{0, "7"}, {1, "Nueva"}, {2, "EMPRESA DE PRUEBAS SL"}, {13, "B00000034"}, {28, "2027"}},
                                   false))
        << msg.textos_mostrados().join("\n").toStdString();
    // This second pointer keeps the old database open once the state and bd let go of it.
    auto vieja = bd;
    estado().BaseDatosEmpresa.reset();
    estado().FicheroEmpresa = QStringLiteral("07.MDB");
    bd = BaseDatos::abre(QStringLiteral("07.MDB"));
    estado().BaseDatosEmpresa = bd;
    return vieja;
}

void PruebaEmpresaTbai::apunta_a(const AgenciaPrueba& agencia) { apunta_tbai_a(agencia.url("alta"), agencia.url("baja")); }

void PruebaEmpresaTbai::factura(qint32 numero, const QList<std::array<double, 4>>& lineas, qint32 cliente,
                                const QString& tipo, qint32 original) {
    const QString cab = "[Cabecera " + tipo + "]";
    // Numbers run separately for each kind of document, as each has its own table: 1 when F26 has
    // none there, 3 after 1 and 2.
    const QVariant siguiente = bd->valor_consulta(
        "SELECT COALESCE(max(NumeroE), 0) + 1 FROM " + cab + " WHERE SerieE = 'F26'");
    bd->Execute("INSERT INTO " + cab + " (Numero, Fecha, Cliente, [Razon Social], Domicilio, [Codigo Postal], "
                "SerieE, NumeroE, Emitida, Moneda) VALUES (?, ?, ?, ?, 'Gran Vía 1', 48001, 'F26', ?, 1, 2)",
                {numero, QDate(2026, 6, 15), cliente, cliente == 1 ? "CLIENTE ESPAÑOL SA" : "CLIENT FRANÇAIS SARL",
                 siguiente});
    // With original at 0 the column is not written and keeps its default.
    if (original)
        bd->Execute("UPDATE " + cab + " SET facOriginal = ? WHERE Numero = ?", {original, numero});
    // Lines are numbered from 1 in list order. {2, 10, 21, 0} is 2 units at 10 with 21 % VAT and
    // no surcharge, a base of 20 since the discount is fixed at 0.
    int n = 0;
    for (const auto& l : lineas)
        bd->Execute("INSERT INTO [Lineas " + tipo + "] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
                    "Descuento, IVA, RE) VALUES (?, ?, 'A1', 'Tornillo de acero', ?, ?, 0, ?, ?)",
                    {numero, ++n, l[0], l[1], l[2], l[3]});
}

QVariant PruebaEmpresaTbai::valor(const QString& sql, const QVariantList& p) {
    return bd->valor_consulta(sql, p);
}

void PruebaEmpresaTbai::abre(const QString& fichero) {
    // Both references go before the next file is opened, so the earlier database is released
    // first, unless a test holds another pointer to it, such as the one abre_empresa_del_ano
    // returns.
    estado().BaseDatosEmpresa.reset();
    bd.reset();
    estado().FicheroEmpresa = fichero;
    bd = BaseDatos::abre(fichero);
    estado().BaseDatosEmpresa = bd;
}

}  // namespace tarnex::pruebas

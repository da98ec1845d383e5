#include "PruebaVerifactu.h"

#include "../procesos/FacturaUnaLinea.h"

#include "core/config/Configuracion.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/data/SelloFila.h"
#include "documents/RegistroDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosVerifactu.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/agencia/PaseEnvio.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "fiscal/verifactu/SoapVerifactu.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>

namespace tarnex::pruebas {

AeatPrueba::AeatPrueba() : dir_(std::make_unique<QTemporaryDir>()) {
    const CertificadosPrueba& c = certificados();
    proceso_.start(QStringLiteral("python3"),
                   {QStringLiteral(TARNEX_DATOS_FISCAL) + "/../servidor_aeat.py", dir_->path(), c.servidor,
                    c.clave_servidor, c.ca, QStringLiteral(TARNEX_DATOS_FISCAL) + "/verifactu"});
    proceso_.waitForStarted();
    if (proceso_.waitForReadyRead(60000)) puerto_ = proceso_.readLine().trimmed().toInt();
    if (puerto_ == 0) ADD_FAILURE() << "the test AEAT did not start: " << proceso_.readAllStandardError().toStdString();
}

AeatPrueba::~AeatPrueba() {
    proceso_.kill();
    proceso_.waitForFinished(5000);
}

QString AeatPrueba::url() const {
    return QStringLiteral("https://127.0.0.1:%1/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP").arg(puerto_);
}

QString AeatPrueba::carpeta() const { return dir_->path(); }

void AeatPrueba::pon(const QString& fichero, const QString& texto) {
    // Replaced whole: the server, reading it at any moment, never meets it half-written.
    QSaveFile f(dir_->path() + "/" + fichero);
    f.open(QIODevice::WriteOnly);
    f.write(texto.toUtf8());
    f.commit();
}

QStringList AeatPrueba::recibidos() const {
    QFile f(dir_->path() + "/recibidos");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList AeatPrueba::numeros_recibidos() const {
    QStringList r;
    for (const QString& l : recibidos()) r << l.section('|', 0, 0);
    return r;
}

int AeatPrueba::veces(const QString& num_serie, const QString& operacion) const {
    int n = 0;
    for (const QString& l : recibidos())
        if (l.section('|', 0, 0) == num_serie && l.section('|', 1, 1) == operacion) ++n;
    return n;
}

QString AeatPrueba::problemas() const {
    QFile f(dir_->path() + "/problemas");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

QString AeatPrueba::problemas_no_admitidos() const {
    QStringList r;
    for (const QString& l : problemas().split('\n', Qt::SkipEmptyParts))
        if (std::none_of(admitidos_.begin(), admitidos_.end(), [&](const QString& a) { return l.contains(a); })) r << l;
    return r.join('\n');
}

int AeatPrueba::peticiones() const {
    int n = 0;
    while (QFile::exists(dir_->path() + QStringLiteral("/peticion_%1.xml").arg(n + 1))) ++n;
    return n;
}

int AeatPrueba::consultas(int desde) const {
    int n = 0;
    for (int i = desde; i <= peticiones(); ++i)
        if (peticion(i).contains("ConsultaFactuSistemaFacturacion")) ++n;
    return n;
}

void AeatPrueba::siembra(const QString& json) {
    QFile f(dir_->path() + "/siembra");
    QByteArray antes;
    if (f.open(QIODevice::ReadOnly)) antes = f.readAll();
    f.close();
    pon(QStringLiteral("siembra"), QString::fromUtf8(antes) + json + QLatin1Char('\n'));
}

QByteArray AeatPrueba::peticion(int n) const {
    QFile f(dir_->path() + QStringLiteral("/peticion_%1.xml").arg(n));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void PruebaEmpresaVerifactu::SetUp() {
    PruebaEmpresaTbai::SetUp();
    GuardarConfiguracion("tBai", "Activar", "0");
    GuardarConfiguracion("VeriFactu", "Activar", "1");
    GuardarConfiguracion("VeriFactu", "Pre", "1");
    GuardarConfiguracion("VeriFactu", "Certificado", certificados().cliente_p12);
    GuardarConfiguracion("VeriFactu", "ClaveCertificado", "secreto");
    // The local AEAT, as this computer names it for the test environment: a company file never does.
    SaveSetting("VeriFactu", "CertificadoCA", certificados().ca);
    SaveSetting("VeriFactu", "UrlPruebas", aeat.url());
    // Waits no busy machine reaches: a test of a late answer shortens its own.
    GuardarConfiguracion("VeriFactu", "EsperaConexion", "30");
    GuardarConfiguracion("VeriFactu", "EsperaRespuesta", "30");
    // What a correction makes: a new record of the document at the chain head.
    instala_hacedor_correcciones_verifactu([this](const QString& tipo, qint32 numero, const MarcasCorreccion& m) {
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT NumSerieFactura, FechaExpedicionFactura FROM [Registros VeriFactu] "
                                                   "WHERE TipoDocumento = ? AND Numero = ? ORDER BY Orden DESC LIMIT 1"),
                                    TipoRecordset::Dinamico, {tipo, numero});
        DatosRegistro d;
        d.num_serie = rs->valor(0).toString();
        d.fecha = rs->valor(1).toString();
        rs.reset();
        d.tipo_documento = tipo;
        d.numero = numero;
        d.subsanacion = m.subsanacion;
        d.rechazo_previo = m.rechazo_previo;
        d.anulacion = m.operacion == QLatin1String("Anulacion");
        return escribe_registro_prueba(*bd, d);
    });
}

void PruebaEmpresaVerifactu::emite_como_el_programa() {
    registra_documentos();
    registra_servicios_verifactu();
    instala_hacedor_correcciones_verifactu([](const QString& tipo, qint32 numero, const MarcasCorreccion& m) {
        return registra_correccion_verifactu(tipo, numero, m.operacion, m.subsanacion, m.rechazo_previo);
    });
    bd->Execute("DELETE FROM SeriesFacturacion");
    bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) VALUES ('F26', "
                "'Facturas', 'Facturas de Venta', 1)");
}

qint32 PruebaEmpresaVerifactu::emite_una_linea(double precio, const QDate& fecha, const QString& serie) {
    qint32 numero = 0;
    const ResultadoDocumento r = intenta_emitir_una_linea(precio, fecha, serie, &numero);
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
    return numero;
}

qint32 PruebaEmpresaVerifactu::guardada_una_linea(double precio, const QDate& fecha) {
    return guarda_factura_una_linea(base_datos_empresa(), precio, fecha);
}

ResultadoDocumento PruebaEmpresaVerifactu::intenta_emitir_una_linea(double precio, const QDate& fecha, const QString& serie,
                                                                    qint32* numero_hecho) {
    BaseDatos& e = base_datos_empresa();
    const qint32 numero = guarda_factura_una_linea(e, precio, fecha);
    if (numero_hecho) *numero_hecho = numero;
    return ServicioDocumentos::emite(e, ServicioDocumentos::clase(QStringLiteral("Facturas de Venta")), numero, serie);
}

QString PruebaEmpresaVerifactu::num_serie(qint32 numero) {
    return base_datos_empresa()
        .valor_consulta("SELECT SerieE || ' - ' || NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {numero})
        .toString();
}

void PruebaEmpresaVerifactu::envia_todo() {
    for (int i = 0; i < 10; ++i)
        if (envia_cola_verifactu(true).enviados == 0) break;
}

void PruebaEmpresaVerifactu::arranca_envio_del_programa() {
    registra_verifactu_envio();
    servicio_envio_verifactu.instala([] {});
}

void PruebaEmpresaVerifactu::para_envio_del_programa() {
    pase_envio::espera(QStringLiteral("VERI*FACTU"), QString());
    delete QCoreApplication::instance()->findChild<QTimer*>(QStringLiteral("EnvioVerifactuPeriodico"));
}

void PruebaEmpresaVerifactu::TearDown() {
    // Whatever a test asserts, the AEAT never finds the program at fault (a broken chain, a wrong
    // mark, a wait not kept, a resend without end).
    EXPECT_EQ(aeat.problemas_no_admitidos().toStdString(), "");
    instala_hacedor_correcciones_verifactu({});
    PruebaEmpresaTbai::TearDown();
}

qint64 PruebaEmpresaVerifactu::registro(const QString& num_serie, const DatosRegistro& extra) {
    DatosRegistro d = extra;
    d.num_serie = num_serie;
    if (d.numero == 0) d.numero = ++documentos_;
    return escribe_registro_prueba(*bd, d);
}

QString PruebaEmpresaVerifactu::columna(qint64 id, const QString& c) {
    return bd->valor_consulta("SELECT " + c + " FROM [Registros VeriFactu] WHERE ID = ?", {id}).toString();
}

int PruebaEmpresaVerifactu::filas(const QString& donde, const QVariantList& p) {
    return bd->valor_consulta("SELECT count(*) FROM [Registros VeriFactu] WHERE " + donde, p).toInt();
}

}  // namespace tarnex::pruebas

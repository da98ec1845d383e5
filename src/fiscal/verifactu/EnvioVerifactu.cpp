#include "fiscal/verifactu/EnvioVerifactu.h"

#include "core/platform/AlmacenCadenas.h"
#include "core/platform/LibroSalidas.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/FicheroAcotado.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/DefinicionCompartida.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/SelloFila.h"
#include "core/services/AvisosAgencia.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/agencia/CerrojoEnvio.h"
#include "fiscal/agencia/EnvioAgencia.h"
#include "fiscal/agencia/PaseEnvio.h"
#include "fiscal/verifactu/AjustesVerifactu.h"
#include "fiscal/verifactu/CadenaVerifactu.h"
#include "fiscal/verifactu/ComprobacionRegistroVerifactu.h"
#include "fiscal/verifactu/ConsultaSalidasVerifactu.h"
#include "fiscal/verifactu/EsperaVerifactu.h"
#include "fiscal/verifactu/SoapVerifactu.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace tarnex {

using namespace verifactu;

namespace {

const QString Tabla = QStringLiteral("[Registros VeriFactu]");
const QString TituloPase = QStringLiteral("VERI*FACTU");
const QString TextoPase = QStringLiteral("Enviando a la AEAT (VERI*FACTU) ...");
const long ErrorSinCorreccion = 31040;
// The AEAT's code of a record it holds already.
const QString CodigoDuplicado = QStringLiteral("3000");

std::function<void(const QString&)>& gancho() {
    static std::function<void(const QString&)> g;
    return g;
}

void gancho_envio(const QString& punto) {
    if (gancho()) gancho()(punto);
}

HacedorCorreccionVerifactu& hacedor() {
    static HacedorCorreccionVerifactu h;
    return h;
}

std::shared_ptr<BaseDatos> empresa() {
    if (estado().BaseDatosEmpresa && estado().BaseDatosEmpresa->abierta()) return estado().BaseDatosEmpresa;
    return BaseDatos::abre(estado().FicheroEmpresa);
}

QString ajuste(const char* llave) {
    return LeerConfiguracion(QStringLiteral("VeriFactu"), QString::fromLatin1(llave), QString()).trimmed();
}

}  // namespace

namespace {

// The certificate of a PKCS#12 file that `clave` opens; nullptr otherwise. Named by a setting: a
// FIFO or a device there would hold this thread for good, so only a bounded regular file is read.
X509* certificado_de(const QString& fichero, const QString& clave) {
    const std::optional<QByteArray> leidos = lee_fichero_acotado(fichero);
    if (!leidos) return nullptr;
    const QByteArray& datos = *leidos;
    BIO* bio = BIO_new_mem_buf(datos.constData(), static_cast<int>(datos.size()));
    PKCS12* p12 = d2i_PKCS12_bio(bio, nullptr);
    BIO_free(bio);
    if (!p12) return nullptr;
    EVP_PKEY* clave_privada = nullptr;
    X509* cert = nullptr;
    const QByteArray c = clave.toUtf8();
    const bool leido = PKCS12_parse(p12, c.constData(), &clave_privada, &cert, nullptr) == 1 && cert;
    PKCS12_free(p12);
    EVP_PKEY_free(clave_privada);
    if (!leido) {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

}  // namespace

bool es_certificado_de_sello(const QString& fichero, const QString& clave) {
    X509* cert = certificado_de(fichero, clave);
    if (!cert) return false;
    unsigned char* der = nullptr;
    const int n = i2d_X509(cert, &der);
    X509_free(cert);
    if (n <= 0) return false;
    const QByteArray todo(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    // The ETSI marks of a certificate of a legal person's seal: its statement QcType eseal
    // (0.4.0.1862.1.6.2), or the policies QCP-l / QCP-l-qscd (0.4.0.194112.1.1 / .1.3).
    static const QByteArray marcas[] = {QByteArray::fromHex("060704008e46010602"), QByteArray::fromHex("060704008bec400101"),
                                        QByteArray::fromHex("060704008bec400103")};
    return std::any_of(std::begin(marcas), std::end(marcas), [&](const QByteArray& m) { return todo.contains(m); });
}

QString direccion_verifactu(const AjustesVerifactu& a) {
    // A company file's «UrlEnvio» is never read: one made elsewhere would send the firm's records,
    // with its certificate, to a server of its choosing.
    if (a.pre) {
        const QString pruebas = GetSetting(QStringLiteral("VeriFactu"), QStringLiteral("UrlPruebas")).trimmed();
        if (!pruebas.isEmpty()) return pruebas;
    }
    const QString sello = ajuste("Sello");
    const bool de_sello = sello.isEmpty() ? es_certificado_de_sello(a.certificado, a.clave) : sello == QLatin1String("1");
    return url_verifactu(a.pre, de_sello);
}

QString autoridades_verifactu() {
    // This computer's, never the company file's «CertificadoCA».
    return GetSetting(QStringLiteral("VeriFactu"), QStringLiteral("CertificadoCA")).trimmed();
}

OpcionesEnvioAgencia opciones_verifactu(const AjustesVerifactu& a) {
    OpcionesEnvioAgencia o;
    o.certificado = a.certificado;
    o.clave = a.clave;
    o.ca = autoridades_verifactu();
    o.segundos_conexion = a.espera_conexion;
    o.segundos_espera = a.espera_respuesta;
    o.cabeceras = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/xml; charset=UTF-8")},
                   {QByteArrayLiteral("SOAPAction"), QByteArrayLiteral("\"\"")}};
    return o;
}

namespace {

Obligado obligado_de(BaseDatos& bd, const QString& nif) {
    Obligado o;
    o.nif = nif;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Razon Social] FROM [Datos Empresa]"));
    if (!rs->Eof()) o.nombre = rs->valor(0).toString().trimmed();
    return o;
}

// The wait before a record whose request failed goes again: a minute, doubling, up to an hour.
QDateTime tras_espera_creciente(int intentos) {
    const int n = std::clamp(intentos - 1, 0, 6);
    return ahora().addSecs(std::min(60 << n, 3600));
}

using Cambios = std::vector<std::pair<QString, QVariant>>;

// The program's writes to a record row keep its seal when the seal held before them: the row is
// read once, and the new seal made from its values as changed goes in the same statement. With
// `solo_desde`, only a row in that state is written (false otherwise).
bool escribe_registro(BaseDatos& bd, qint64 id, const Cambios& cambios, const QString& solo_desde = {}) {
    return escribe_registro_verifactu(bd, id, cambios, solo_desde);
}

// A record as the sender reads it.
struct Fila {
    qint64 id = 0;
    QString tipo;
    qint32 numero = 0;
    QString operacion;
    IdFactura factura;
    QString huella;
    QByteArray xml;
    QString generado;        // FechaHoraHusoGenRegistro, as the record carries it
    bool incidencia = false;
    int intentos = 0;
    QVariant proximo_intento;   // the end of its growing wait, when it has one
    QString estado;
    qint64 orden = 0;
    QString cadena;
    QString codigo;
};

const QString ColumnasFila = QStringLiteral(
    "ID, TipoDocumento, Numero, Operacion, IDEmisorFactura, NumSerieFactura, FechaExpedicionFactura, Huella, Xml, "
    "Incidencia, Intentos, FechaHoraHusoGenRegistro, ProximoIntento, Estado, Orden, Cadena, Codigo");

Fila fila_de(const Recordset& rs) {
    Fila f;
    f.id = rs.valor(0).toLongLong();
    f.tipo = rs.valor(1).toString();
    f.numero = rs.valor(2).toInt();
    f.operacion = rs.valor(3).toString();
    f.factura = {rs.valor(4).toString().trimmed(), rs.valor(5).toString().trimmed(), rs.valor(6).toString().trimmed()};
    f.huella = rs.valor(7).toString().trimmed();
    f.xml = rs.valor(8).toString().toUtf8();
    f.incidencia = rs.valor(9).toBool();
    f.intentos = rs.valor(10).toInt();
    f.generado = rs.valor(11).toString().trimmed();
    f.proximo_intento = rs.valor(12);
    f.estado = rs.valor(13).toString();
    f.orden = rs.valor(14).toLongLong();
    f.cadena = rs.valor(15).toString();
    f.codigo = rs.valor(16).toString().trimmed();
    return f;
}

// The AEAT takes a record as sent on time while its FechaHoraHusoGenRegistro is at most this far
// from its own clock (past it: 2004, accepted with errors).
constexpr qint64 MargenAeat = 240;
// What a record taken now may still lose before the AEAT's clock reads it: the request's way
// (connection, upload) and this computer's clock a few seconds behind the AEAT's.
constexpr qint64 HolguraAeat = 60;

// Whether the record goes as delayed by an incident when taken at `momento`: it was so already
// (the flag, once set, stays), or the AEAT may read it past its margin when it arrives.
bool va_con_incidencia(const Fila& f, const QDateTime& momento) {
    if (f.incidencia) return true;
    const QDateTime generado = QDateTime::fromString(f.generado, Qt::ISODate);
    return generado.isValid() && generado.secsTo(momento) > MargenAeat - HolguraAeat;
}

std::optional<Fila> primera(BaseDatos& bd, const QString& donde, const QVariantList& p = {}) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY Cadena, Orden LIMIT 1")
                                   .arg(ColumnasFila, Tabla, donde),
                               TipoRecordset::Dinamico, p);
    if (rs->Eof()) return std::nullopt;
    return fila_de(*rs);
}

// Whether a document kind's header keeps its last record's state. The connection's own definition
// is asked, never copied: the sender asks it for every record it writes.
bool cabecera_con_estado(BaseDatos& bd, const QString& tipo) {
    try {
        return definicion_compartida(bd, QStringLiteral("Cabecera ") + tipo)->posicion_campo(QStringLiteral("EstadoVerifactu")) >= 0;
    } catch (const ErrorTarnex&) {
        return false;   // a kind without a header table of its own
    }
}

// The document's header shows the state of its last record.
void estado_en_cabecera(BaseDatos& bd, const Fila& f, const QString& estado_registro) {
    if (f.tipo.isEmpty() || !cabecera_con_estado(bd, f.tipo)) return;
    const qint64 ultimo = bd.valor_consulta(QStringLiteral("SELECT ID FROM %1 WHERE TipoDocumento = ? AND Numero = ? "
                                                           "ORDER BY Orden DESC LIMIT 1")
                                                .arg(Tabla),
                                            {f.tipo, f.numero})
                              .toLongLong();
    if (ultimo != f.id) return;
    // A cancellation the AEAT took leaves no live invoice to read «Correcto».
    const bool anulada = f.operacion == QLatin1String("Anulacion") && estado_registro == QLatin1String("Correcto");
    ServicioDocumentos::marca(bd, ServicioDocumentos::clase(f.tipo), f.numero,
                              {{QStringLiteral("EstadoVerifactu"), anulada ? QStringLiteral("Anulada") : estado_registro}});
    // Taken by the AEAT, the cancellation is for good: the dues it kept to give back are let go.
    if (anulada || (f.operacion == QLatin1String("Anulacion") && estado_registro == QLatin1String("AceptadoConErrores")))
        ServicioDocumentos::anulacion_aceptada(bd, ServicioDocumentos::clase(f.tipo), f.numero);
}

// A record's row as the file holds it now, found by what the record is (its chain, place and
// fingerprint) and not by the ID read before a request: a file whose content was replaced meanwhile
// (a restore at another workstation) may have given that ID, and that document's number, to
// another. None when the file no longer holds the record.
std::optional<Fila> fila_actual(BaseDatos& bd, const Fila& f) {
    if (f.huella.isEmpty()) return f;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT ID, TipoDocumento, Numero FROM %1 WHERE Cadena = ? AND Orden = ? AND "
                                              "Huella = ?")
                                   .arg(Tabla),
                               TipoRecordset::Dinamico, {f.cadena, f.orden, f.huella});
    if (rs->Eof()) return std::nullopt;
    Fila actual = f;
    actual.id = rs->valor(0).toLongLong();
    actual.tipo = rs->valor(1).toString();
    actual.numero = rs->valor(2).toInt();
    return actual;
}

bool pon_estado(BaseDatos& bd, const Fila& f, const QString& estado_registro, Cambios otros = {},
                const QString& solo_desde = {}) {
    const std::optional<Fila> actual = fila_actual(bd, f);
    if (!actual) return false;
    otros.emplace_back(QStringLiteral("Estado"), estado_registro);
    if (!escribe_registro(bd, actual->id, otros, solo_desde)) return false;
    estado_en_cabecera(bd, *actual, estado_registro);
    return true;
}

// When the AEAT lets the issuer's next request go: the wait its last answer asked, kept per issuer
// beside the company files (whichever file's sender got it) and on the company file's own row,
// each taken from the answer's time and TiempoEsperaEnvio, never longer than the AEAT may ask (a
// stored «ProximoEnvio» is not believed).
QDateTime proximo_envio(BaseDatos& bd, const QString& nif, QDateTime* adelantado = nullptr) {
    const QDateTime ya = ahora();
    std::vector<EsperaAeat> esperas{espera_aeat(bd.Name(), nif)};
    if (bd.existe_tabla(QStringLiteral("Envio VeriFactu"))) {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT UltimoEnvio, TiempoEsperaEnvio FROM [Envio VeriFactu] ORDER BY ID "
                                                  "LIMIT 1"));
        if (!rs->Eof()) esperas.push_back(EsperaAeat{rs->valor(0).toDateTime(), rs->valor(1).toInt()});
    }
    QDateTime p;
    for (const EsperaAeat& e : esperas) {
        const QDateTime hasta = e.proximo(ya);
        if (!hasta.isValid() || (p.isValid() && hasta <= p)) continue;
        p = hasta;
        if (adelantado) *adelantado = e.adelantada(ya) ? e.ultimo : QDateTime();
    }
    return p;
}

void guarda_envio(BaseDatos& bd, const QString& nif, const RespuestaRegistro& r, const QByteArray& cuerpo) {
    const QDateTime ya = ahora();
    guarda_espera_aeat(bd, nif, ya, r.tiempo_espera);
    if (!bd.existe_tabla(QStringLiteral("Envio VeriFactu"))) return;
    const QVariantList v{ya.addSecs(std::min(r.tiempo_espera, MaximaEsperaAeat)), r.tiempo_espera, ya, r.csv.left(100),
                         r.estado_envio, QString::fromUtf8(cuerpo.left(200000))};
    if (bd.Execute(QStringLiteral("UPDATE [Envio VeriFactu] SET ProximoEnvio = ?, TiempoEsperaEnvio = ?, UltimoEnvio = ?, "
                                  "UltimoCSV = ?, UltimoEstado = ?, UltimaRespuesta = ?"),
                   v) == 0)
        bd.Execute(QStringLiteral("INSERT INTO [Envio VeriFactu] (ProximoEnvio, TiempoEsperaEnvio, UltimoEnvio, UltimoCSV, "
                                  "UltimoEstado, UltimaRespuesta) VALUES (?, ?, ?, ?, ?, ?)"),
                   v);
}

// What an answer line says of the record it names.
void aplica_linea(BaseDatos& bd, const Fila& f, const LineaRespuesta& l, const QString& csv, ResultadoEnvioVerifactu& r) {
    Cambios c{{QStringLiteral("Codigo"), l.codigo.left(10)},
              {QStringLiteral("Descripcion"), l.descripcion},
              {QStringLiteral("ProximoIntento"), QVariant()},
              {QStringLiteral("EstadoRegistroDuplicado"), l.estado_duplicado.left(30)}};
    const QString e = l.estado;
    if (l.estado == Incorrecto && (l.duplicado || l.codigo == CodigoDuplicado)) {
        // The AEAT holds a record of this invoice already: this one, or another invoice's under the
        // same number (a number given again after a restore). Asked before anything is said of it.
        c[1].second = QStringLiteral("La AEAT dice que ya tiene un registro de esta factura: se le preguntará cuál "
                                     "antes de darlo por declarado");
        pon_estado(bd, f, Enviando, c);
        return;
    }
    if (l.estado != Incorrecto) c.emplace_back(QStringLiteral("CSV"), csv.left(100));
    pon_estado(bd, f, e, c);
    ++r.enviados;
    if (e == Incorrecto) ++r.incorrectos;
    else ++r.correctos;
}

// A request's records that the answer did not settle. What the delay makes of them is judged when
// they go again.
enum class Destino { Pendiente, Enviando };
void deja(BaseDatos& bd, const std::vector<Fila>& filas, Destino d, const QString& codigo, const QString& texto) {
    for (const Fila& f : filas) {
        Cambios c{{QStringLiteral("Codigo"), codigo.left(10)}, {QStringLiteral("Descripcion"), texto}};
        if (d == Destino::Pendiente) c.emplace_back(QStringLiteral("ProximoIntento"), tras_espera_creciente(f.intentos));
        pon_estado(bd, f, d == Destino::Pendiente ? Pendiente : Enviando, c);
    }
}

// What the user reads of a request that never reached the AEAT: what failed, where, and that the
// records wait and go by themselves.
QString texto_sin_envio(const QString& error, const QString& url) {
    const QString donde = QUrl(url).host();
    QString que = error;
    if (error.contains(QStringLiteral("certificado de cliente")))
        que += QStringLiteral(" de VERI*FACTU: la contraseña no lo abre o el fichero no es un certificado; corríjalo en "
                              "«Activar VERI*FACTU»");
    else if (!donde.isEmpty())
        que += QStringLiteral(" (la AEAT, %1)").arg(donde);
    return que + QStringLiteral(". Los registros quedan a la espera y se enviarán solos en cuanto se pueda");
}

QString texto_id(const IdFactura& id) { return id.num_serie + QStringLiteral(" (") + id.fecha + QLatin1Char(')'); }

// One pass over the company's records: first the ones that may have gone, asked of the AEAT; then
// the waiting ones, a request at a time.
struct Pase {
    // The company file, and its connection of the thread the pass runs on (opened there by the
    // pass's source).
    QString ruta;
    std::shared_ptr<BaseDatos> bd;
    AjustesVerifactu a;
    QString url;
    bool ya = false;
    std::shared_ptr<ResultadoEnvioVerifactu> r;
    qint64 consultando = 0;
    PaginacionConsulta paginas;
    // What the AEAT holds of the invoices in doubt, by invoice: the query reads whole months, and
    // keeps only these.
    QHash<QString, RegistroConsultado> vistos;
    std::shared_ptr<LectorConsulta> lector;   // the answer of the query on the wire
    bool preguntada = false;                  // the file's owed question was asked in this pass
    // Records a request takes in this pass: halved after the AEAT's schema refused a request
    // whole, so that the one record it refused is found and the others go.
    int limite = MaximoRegistros;
    // The chain's records still undeclared in the folder's other company files (the year before
    // the new year's company): they go first, by a pass on their own file, and this file's
    // records from there on wait for them: the files holding records of the chains waiting here,
    // found when this file's last record of each chain was `vistas_hasta`'s. A record made after
    // that may follow one of a file that had none then (the new year's company's first): the
    // files are looked at again before it goes, and no request takes it with the earlier ones.
    std::optional<QStringList> vecinas;
    std::map<QString, qint64> vistas_hasta;
    std::shared_ptr<Pase> previa;          // the pass on the file whose earlier records go now
    std::shared_ptr<CerrojoEnvio> cerrojo_previa;
    QString nombre_previa;
    QStringList probadas;                  // files a pass of this one has run on already
    QString por_previa;                    // why that pass left records undeclared
    QDateTime no_antes;                    // the AEAT's wait after that pass's last request
    QString espera_cadena;                 // this file's records waiting for that pass: from
    qint64 espera_orden = 0;               // this one of this chain on
    // This file's records of `tope_cadena` from `tope_orden` on wait for another file's.
    QString tope_cadena;
    qint64 tope_orden = 0;
    // Records this pass has taken for a request: `ya` lets a record go before its growing wait
    // ends once a pass, never again in the same pass.
    std::set<qint64> tomadas;
    // The chain's records of this file that another file holding them too sends (see `reparto`):
    // no request of this file takes them.
    std::set<qint64> ajenas;
    // The other files read in this pass, and the installation's record of which file made each
    // record; opened on the pass's thread, let go with it.
    std::map<QString, std::shared_ptr<BaseDatos>> lecturas;
    std::optional<EmisorasVerifactu> emisoras;
};

// Whether a waiting record may go now: its growing wait over, or the user's send and not yet tried
// in this pass.
bool a_su_hora(const Pase& p, const Fila& f, const QDateTime& momento) {
    if (f.estado != Pendiente) return false;
    if (p.ya && !p.tomadas.count(f.id)) return true;
    return f.proximo_intento.isNull() || f.proximo_intento.toDateTime() <= momento;
}

QString fecha_y_hora(const QDateTime& t) {
    return QStringLiteral("el %1 a las %2").arg(t.toString(QStringLiteral("dd/MM/yyyy")), t.toString(QStringLiteral("HH:mm:ss")));
}

// The records in doubt of one period (the month): all of them when several are, else the
// one, by its number.
std::vector<Fila> en_duda(BaseDatos& bd, const Fila& f, bool solo_esta) {
    std::vector<Fila> r;
    if (solo_esta) {
        r.push_back(f);
        return r;
    }
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE Estado = ? AND IDEmisorFactura = ? AND "
                                              "substr(FechaExpedicionFactura, 4, 7) = ? ORDER BY Cadena, Orden")
                                   .arg(ColumnasFila, Tabla),
                               TipoRecordset::Dinamico, {Enviando, f.factura.nif, f.factura.fecha.mid(3, 7)});
    for (; !rs->Eof(); rs->MoveNext()) r.push_back(fila_de(*rs));
    return r;
}

// Settles a record in doubt by what the AEAT holds of its invoice (one record an invoice, its latest:
// an alta, a correction or the cancellation). Its own fingerprint: held, with the state the AEAT
// keeps. A later record of the invoice of this file: this one went before it. An earlier one:
// this one never reached the AEAT, and goes again after a growing wait, as when the AEAT holds
// nothing of the invoice. A record that is none of this file's: the AEAT holds another invoice
// under the number, and this one is not declared.
QString clave_factura(const IdFactura& id) { return id.nif + QLatin1Char('|') + id.num_serie + QLatin1Char('|') + id.fecha; }

void resuelve_duda(BaseDatos& bd, const Fila& d, const QHash<QString, RegistroConsultado>& vistos) {
    const auto it = vistos.constFind(clave_factura(d.factura));
    const auto vuelve = [&](const QString& texto) {
        pon_estado(bd, d, Pendiente,
                   {{QStringLiteral("Descripcion"), texto}, {QStringLiteral("ProximoIntento"), tras_espera_creciente(d.intentos)}},
                   Enviando);
    };
    if (it == vistos.cend()) {
        vuelve(QStringLiteral("La AEAT no lo tiene: se enviará de nuevo"));
        return;
    }
    const QString descripcion =
        it->descripcion.isEmpty() ? QStringLiteral("La AEAT lo tiene (comprobado con una consulta)") : it->descripcion;
    if (it->huella.compare(d.huella, Qt::CaseInsensitive) == 0) {
        // Held. Told it by a duplicate answer, it stays a duplicate, with the state the AEAT keeps.
        if (d.codigo == CodigoDuplicado)
            pon_estado(bd, d, Duplicado,
                       {{QStringLiteral("Descripcion"), QStringLiteral("La AEAT ya lo tenía (comprobado con una consulta)")},
                        {QStringLiteral("EstadoRegistroDuplicado"), it->estado.left(30)},
                        {QStringLiteral("ProximoIntento"), QVariant()}},
                       Enviando);
        else
            pon_estado(bd, d, estado_de_guardado(it->estado),
                       {{QStringLiteral("Codigo"), it->codigo.left(10)},
                        {QStringLiteral("Descripcion"), descripcion},
                        {QStringLiteral("ProximoIntento"), QVariant()}},
                       Enviando);
        return;
    }
    // This document's records (through the document's index).
    const QVariant orden = bd.valor_consulta(QStringLiteral("SELECT Orden FROM %1 WHERE TipoDocumento = ? AND Numero = ? AND "
                                                            "NumSerieFactura = ? AND Huella = ? ORDER BY Orden DESC LIMIT 1")
                                                 .arg(Tabla),
                                             {d.tipo, d.numero, d.factura.num_serie, it->huella.toUpper()});
    if (orden.isNull()) {
        pon_estado(bd, d, Incorrecto,
                   {{QStringLiteral("Codigo"), CodigoDuplicado},
                    {QStringLiteral("Descripcion"),
                     QStringLiteral("La AEAT tiene otra factura con este número y fecha (otra huella): este registro no "
                                    "está declarado. La factura necesita otro número")},
                    {QStringLiteral("ProximoIntento"), QVariant()}},
                   Enviando);
    } else if (orden.toLongLong() > d.orden) {
        pon_estado(bd, d, Correcto,
                   {{QStringLiteral("Codigo"), QString()},
                    {QStringLiteral("Descripcion"), QStringLiteral("La AEAT tiene un registro posterior de esta factura, que "
                                                                   "llegó tras este (comprobado con una consulta)")},
                    {QStringLiteral("ProximoIntento"), QVariant()}},
                   Enviando);
    } else {
        vuelve(QStringLiteral("La AEAT tiene un registro anterior de esta factura, no este: se enviará de nuevo"));
    }
}

// Asks the AEAT what it holds of the records in doubt of `f`'s period (by the number when it is the
// only one), page after page, and settles each one: held (the same fingerprint) takes the state the
// AEAT keeps; not held goes back to wait, to go again as it is.
std::optional<PeticionAgencia> consulta_de(const std::shared_ptr<Pase>& p, const Fila& f, bool solo_esta = false) {
    if (p->consultando != f.id) {
        p->consultando = f.id;
        p->paginas.reinicia();
        p->vistos.clear();
    }
    const std::vector<Fila> dudas = en_duda(*p->bd, f, solo_esta);
    const bool por_numero = dudas.size() <= 1;
    const QDate fecha = QDate::fromString(f.factura.fecha, QStringLiteral("dd-MM-yyyy"));
    const QByteArray cuerpo = peticion_consulta(obligado_de(*p->bd, f.factura.nif), fecha.year(), fecha.month(),
                                                por_numero ? f.factura.num_serie : QString(), p->paginas.clave);
    // The month's answer is read as it comes, whatever it weighs.
    auto lector = std::make_shared<LectorConsulta>();
    p->lector = lector;
    const OpcionesEnvioAgencia o = opciones_consulta(opciones_verifactu(p->a), lector);
    auto aplica = [p, f, dudas, lector](const RespuestaHttpAgencia& h) {
        const RespuestaConsulta c = h.estado_http ? lector->respuesta() : RespuestaConsulta{};
        const auto no_se_pudo = [&](const QString& por) {
            p->r->motivo = QStringLiteral("No se ha podido preguntar a la AEAT si tiene el registro de %1, que puede "
                                          "haberse enviado: %2. Queda a la espera y no se envía de nuevo hasta saberlo.")
                               .arg(texto_id(f.factura), por);
            p->consultando = 0;
            return false;
        };
        if (!c.leida) return no_se_pudo(motivo_sin_respuesta(c, h));
        // Only the invoices in doubt are kept of the month.
        QSet<QString> buscadas;
        for (const Fila& d : dudas) buscadas.insert(clave_factura(d.factura));
        int nuevos = 0;
        for (const RegistroConsultado& x : c.registros) {
            const QString k = clave_factura(x.id);
            if (!p->vistos.contains(k)) ++nuevos;
            if (buscadas.contains(k)) p->vistos.insert(k, x);
        }
        QString por;
        if (p->paginas.sigue(c, nuevos, &por)) return true;   // the next page
        if (!por.isEmpty()) return no_se_pudo(por);
        Transaccion t(*p->bd);
        for (const Fila& d : dudas) {
            resuelve_duda(*p->bd, d, p->vistos);
            ++p->r->consultados;
        }
        gancho_envio(QStringLiteral("consulta_leida"));
        t.confirma();
        p->consultando = 0;
        p->paginas.reinicia();
        p->vistos.clear();
        return true;
    };
    return PeticionAgencia{p->url, cuerpo, o, aplica};
}

// The records a request of `cabeza`'s chain takes, read at `momento`: from the chain's first
// undeclared record on, in chain order, up to the first one that cannot go now (its growing wait,
// another sender's, or another file's earlier record of the chain), so that none overtakes another.
std::vector<Fila> lote_de(const Pase& p, const Fila& cabeza, const QDateTime& momento) {
    std::vector<Fila> filas;
    const bool con_tope = p.tope_cadena == cabeza.cadena;
    auto rs = p.bd->OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE Cadena = ? AND Orden >= ? %3ORDER BY Orden LIMIT %4")
                                      .arg(ColumnasFila, Tabla, con_tope ? QStringLiteral("AND Orden < ? ") : QString())
                                      .arg(p.limite),
                                  TipoRecordset::Dinamico,
                                  QVariantList{cabeza.cadena, cabeza.orden} +
                                      (con_tope ? QVariantList{p.tope_orden} : QVariantList{}));
    for (; !rs->Eof(); rs->MoveNext()) {
        Fila f = fila_de(*rs);
        if (f.estado != Pendiente && f.estado != Enviando) continue;   // settled: refused ones stay in the chain
        if (p.ajenas.count(f.id) || !a_su_hora(p, f, momento)) break;
        filas.push_back(std::move(f));
    }
    return filas;
}

std::optional<PeticionAgencia> siguiente(const std::shared_ptr<Pase>& p);

// Whether a cancellation may go in the request being made of `tomadas`: its invoice's alta is
// held by the AEAT as this installation's; it waits while that alta is still to go or unanswered
// (in this request too: the alta's answer comes first); otherwise it names no invoice of this
// installation. One made with SinRegistroPrevio was made after the AEAT was found to hold nothing
// under the number.
enum class BaseAnulacion { Va, Espera, SinBase };
BaseAnulacion base_de_anulacion(BaseDatos& bd, const Fila& f, const std::vector<Fila>& tomadas) {
    if (f.xml.contains("SinRegistroPrevio>S<")) return BaseAnulacion::Va;
    if (std::any_of(tomadas.begin(), tomadas.end(),
                    [&](const Fila& t) { return t.factura == f.factura && t.operacion == QLatin1String("Alta"); }))
        return BaseAnulacion::Espera;
    // The invoice's altas: by its document (through the document's index), else by the invoice
    // the cancellation names.
    std::optional<BaseAnulacion> base;
    const auto mira = [&](const QString& donde, const QVariantList& p) {
        bd.recorre_consulta(QStringLiteral("SELECT Estado FROM %1 WHERE %2 AND Operacion = 'Alta' AND Orden < ?").arg(Tabla, donde),
                            p + QVariantList{f.orden}, [&](std::vector<QVariant>& x) {
                                const QString e = x[0].toString();
                                if (e == Correcto || e == AceptadoConErrores || e == Duplicado) base = BaseAnulacion::Va;
                                else if ((e == Pendiente || e == Enviando) && base != BaseAnulacion::Va) base = BaseAnulacion::Espera;
                                else if (!base) base = BaseAnulacion::SinBase;
                            });
    };
    mira(QStringLiteral("TipoDocumento = ? AND Numero = ? AND NumSerieFactura = ?"), {f.tipo, f.numero, f.factura.num_serie});
    if (!base)
        mira(QStringLiteral("IDEmisorFactura = ? AND NumSerieFactura = ? AND FechaExpedicionFactura = ?"),
             {f.factura.nif, f.factura.num_serie, f.factura.fecha});
    return base.value_or(BaseAnulacion::SinBase);
}

std::optional<PeticionAgencia> envio_de(const std::shared_ptr<Pase>& p, const Fila& cabeza) {
    BaseDatos& bd = *p->bd;
    const QDateTime ya = ahora();
    // The AEAT's wait between two requests of the issuer, unless a full request is waiting.
    QDateTime adelantado;
    const QDateTime propio = proximo_envio(bd, cabeza.factura.nif, &adelantado);
    const QDateTime proximo = std::max(propio, p->no_antes);
    if (proximo.isValid() && proximo > ya && static_cast<int>(lote_de(*p, cabeza, ya).size()) < MaximoRegistros) {
        p->r->espera_hasta = proximo;
        if (proximo == propio) p->r->ultimo_adelantado = adelantado;
        return std::nullopt;
    }
    // Records of one kind, in chain order, taken in the file's write hold: a record another
    // sender took meanwhile ends the request there. The kind is the first one's: delayed past
    // the AEAT's margin (a failed send, the program closed), which go in requests of their own
    // marked Incidencia, or on time; the request ends where the kind changes, so no record ever
    // goes in the other kind's request and none overtakes another. A delayed record is marked so
    // here, in the write that takes it, and keeps its FechaHoraHusoGenRegistro.
    bool incidencia = false;
    std::vector<Fila> filas;
    int invalidos = 0;
    {
        Transaccion t(bd);
        // The moment the hold is had (another workstation's write may have been waited for).
        const QDateTime al_tomar = ahora();
        std::vector<Fila> leidas = lote_de(*p, cabeza, al_tomar);
        if (!leidas.empty() && leidas.front().id != cabeza.id) leidas.clear();   // the head went meanwhile
        for (Fila& f : leidas) {
            if (filas.empty()) incidencia = va_con_incidencia(f, al_tomar);
            else if (va_con_incidencia(f, al_tomar) != incidencia) break;
            // A cancellation names its invoice by number and date alone: it goes only after the
            // AEAT took this installation's alta of it (or, made with SinRegistroPrevio, when the
            // AEAT was found to hold nothing under them).
            if (f.operacion == QLatin1String("Anulacion")) {
                const BaseAnulacion b = base_de_anulacion(bd, f, filas);
                if (b == BaseAnulacion::Espera) break;
                if (b == BaseAnulacion::SinBase) {
                    if (pon_estado(bd, f, Invalido,
                                   {{QStringLiteral("Descripcion"),
                                     QStringLiteral("La AEAT no tiene el alta de esta factura hecha por esta instalación (la "
                                                    "rechazó, o tiene otra factura con su número y fecha): esta anulación no se "
                                                    "envía, porque anularía la factura que la AEAT tenga con ese número. La "
                                                    "factura vuelve a contar en este fichero")},
                                    {QStringLiteral("ProximoIntento"), QVariant()}},
                                   Pendiente)) {
                        (void)ServicioDocumentos::anulacion_rechazada(bd, ServicioDocumentos::clase(f.tipo), f.numero);
                        ++invalidos;
                    }
                    continue;
                }
            }
            // Only what the program made and sealed goes; a record that does not hold stays out
            // for good, its row saying why, and holds no other back.
            if (const QString no = rechazo_envio_verifactu(bd, f.id); !no.isEmpty()) {
                if (pon_estado(bd, f, Invalido, {{QStringLiteral("Descripcion"), no}, {QStringLiteral("ProximoIntento"), QVariant()}},
                               Pendiente))
                    ++invalidos;
                continue;
            }
            ++f.intentos;
            Cambios c{{QStringLiteral("FechaEnvio"), al_tomar},
                      {QStringLiteral("Intentos"), f.intentos},
                      {QStringLiteral("Descripcion"), QStringLiteral("Enviado a la AEAT, esperando su respuesta")}};
            if (incidencia && !f.incidencia) c.emplace_back(QStringLiteral("Incidencia"), true);
            if (!pon_estado(bd, f, Enviando, c, Pendiente)) break;
            f.incidencia = incidencia;
            p->tomadas.insert(f.id);
            filas.push_back(std::move(f));
        }
        t.confirma();
    }
    p->r->invalidos += invalidos;
    if (filas.empty()) return invalidos ? siguiente(p) : std::nullopt;
    gancho_envio(QStringLiteral("antes_peticion"));
    QList<QByteArray> xml;
    for (const Fila& f : filas) xml << f.xml;
    const QByteArray cuerpo = peticion_registro(obligado_de(bd, cabeza.factura.nif), xml, incidencia);
    auto lote = std::make_shared<std::vector<Fila>>(std::move(filas));
    auto aplica = [p, lote](const RespuestaHttpAgencia& h) {
        BaseDatos& bd = *p->bd;
        const RespuestaRegistro resp = h.estado_http ? lee_respuesta_registro(h.cuerpo) : RespuestaRegistro{};
        gancho_envio(QStringLiteral("respuesta_recibida"));
        Transaccion t(bd);
        if (resp.clase == RespuestaRegistro::Clase::Respuesta) {
            std::vector<bool> usada(static_cast<std::size_t>(resp.lineas.size()), false);
            for (const Fila& f : *lote) {
                qsizetype k = -1;
                for (qsizetype i = 0; i < resp.lineas.size(); ++i)
                    if (!usada[static_cast<std::size_t>(i)] && resp.lineas[i].id == f.factura &&
                        (resp.lineas[i].operacion.isEmpty() || resp.lineas[i].operacion == f.operacion)) {
                        k = i;
                        break;
                    }
                if (k < 0) {
                    // Not named by the answer: what became of it is asked before it goes again.
                    deja(bd, {f}, Destino::Enviando, {},
                         QStringLiteral("La respuesta de la AEAT no lo nombra: se le preguntará antes de enviarlo de nuevo"));
                    continue;
                }
                usada[static_cast<std::size_t>(k)] = true;
                aplica_linea(bd, f, resp.lineas[k], resp.csv, *p->r);
            }
            guarda_envio(bd, lote->front().factura.nif, resp, h.cuerpo);
            gancho_envio(QStringLiteral("respuesta_escrita"));
            // What the AEAT now holds reaches the ledger in this commit: each state the record
            // writer changed was noted there, and is written once for the request as it commits.
            t.confirma();
            return true;
        }
        if (resp.rechazo_entero() && resp.codigo_fallo == QLatin1String("4102")) {
            // The schema refused the request: with several records, one may be the cause, and it
            // must not hold the others back; alone, it is that record the AEAT refuses.
            const QString texto = QStringLiteral("La AEAT ha rechazado el registro: no cumple su esquema (") +
                                  resp.texto_fallo + QLatin1Char(')');
            if (lote->size() > 1) {
                for (const Fila& f : *lote)
                    pon_estado(bd, f, Pendiente,
                               {{QStringLiteral("Descripcion"), QStringLiteral("La AEAT rechazó el envío en que iba; se "
                                                                               "envía de nuevo en uno más pequeño")}});
                p->limite = std::max<int>(1, static_cast<int>(lote->size()) / 2);
            } else {
                pon_estado(bd, lote->front(), Incorrecto,
                           {{QStringLiteral("Codigo"), resp.codigo_fallo}, {QStringLiteral("Descripcion"), texto},
                            {QStringLiteral("ProximoIntento"), QVariant()}});
                ++p->r->enviados;
                ++p->r->incorrectos;
            }
            t.confirma();
            return true;
        }
        if (resp.rechazo_entero()) {
            const QString texto = QStringLiteral("La AEAT ha rechazado el envío entero: ") + resp.texto_fallo +
                                  QStringLiteral(". Los registros quedan a la espera y se intentará de nuevo más tarde");
            deja(bd, *lote, Destino::Pendiente, resp.codigo_fallo, texto);
            t.confirma();
            p->r->motivo = texto;
            return false;
        }
        if (h.estado_http == 401) {
            const QString texto = QStringLiteral("La AEAT ha rechazado el certificado de cliente (HTTP 401): compruebe que "
                                                 "es el de la empresa, o de quien la representa, y que no ha caducado. Los registros quedan a "
                                                 "la espera y se enviarán solos cuando la AEAT lo acepte");
            deja(bd, *lote, Destino::Pendiente, QStringLiteral("401"), texto);
            t.confirma();
            p->r->motivo = texto;
            return false;
        }
        // The user's «Cancelar» is no technical incident: what it held back waits as it was.
        const bool cancelado = !h.estado_http && h.error.startsWith(QStringLiteral("Envío cancelado"));
        // The request went whole (an answer came, or the wire broke after it had gone): the AEAT
        // may hold its records.
        if (h.estado_http || h.quiza) {
            QString que;
            if (resp.clase == RespuestaRegistro::Clase::Fallo)
                que = QStringLiteral("Error SOAP de la AEAT: ") + resp.texto_fallo;
            else if (h.estado_http && !h.entregado)
                que = QStringLiteral("El servidor de la AEAT respondió con el error HTTP %1").arg(h.estado_http);
            else if (h.estado_http)
                que = QStringLiteral("Respuesta no reconocida de la AEAT");
            else
                que = h.error;
            const QString texto = que + QStringLiteral(". Puede haberse enviado: se preguntará a la AEAT antes de "
                                                       "enviarlo de nuevo");
            deja(bd, *lote, Destino::Enviando, resp.codigo_fallo, texto);
            t.confirma();
            p->r->motivo = texto;
            return false;
        }
        // Never went: it waits (with growing waits, unless the user stopped it).
        if (cancelado) {
            for (const Fila& f : *lote)
                pon_estado(bd, f, Pendiente, {{QStringLiteral("Descripcion"), h.error}, {QStringLiteral("ProximoIntento"), QVariant()}});
        } else {
            deja(bd, *lote, Destino::Pendiente, {}, texto_sin_envio(h.error, p->url));
        }
        t.confirma();
        p->r->motivo = cancelado ? h.error : texto_sin_envio(h.error, p->url);
        return false;
    };
    return PeticionAgencia{p->url, cuerpo, opciones_verifactu(p->a), aplica};
}

// What the user reads of another company file: its name and year.
QString nombre_empresa(BaseDatos& bd, const QString& ruta) {
    try {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Nombre], [Año] FROM [Datos Empresa] LIMIT 1"));
        if (!rs->Eof()) {
            const QString nombre = rs->valor(0).toString().trimmed();
            const QString ano = rs->valor(1).toString().trimmed();
            if (!nombre.isEmpty()) return ano.isEmpty() || ano == QLatin1String("0") ? nombre : nombre + QStringLiteral(" (") + ano + QLatin1Char(')');
        }
    } catch (const std::exception&) {
    }
    return QFileInfo(ruta).fileName();
}

// A file as one path, however it was named.
QString ruta_canonica(const QString& ruta) {
    const QFileInfo i(ruta);
    const QString c = i.canonicalFilePath();
    return c.isEmpty() ? i.absoluteFilePath() : c;
}

// Another company file, read-only, on the pass's thread (once a pass).
std::shared_ptr<BaseDatos> lectura(Pase& p, const QString& ruta) {
    std::shared_ptr<BaseDatos>& bd = p.lecturas[ruta];
    if (!bd) bd = BaseDatos::abre(ruta, true);
    return bd;
}

// The folder's other company files holding records of the pass's chains: looked at again when this
// file has a record of `cadena` past what they were looked at for (`orden`).
void mira_vecinas(Pase& p, const QString& cadena, qint64 orden) {
    const auto vista = p.vistas_hasta.find(cadena);
    if (p.vecinas && vista != p.vistas_hasta.end() && orden <= vista->second) return;
    p.vecinas = QStringList();
    p.vistas_hasta.clear();
    QStringList mias;
    auto rs = p.bd->OpenRecordset(QStringLiteral("SELECT DISTINCT Cadena FROM %1 WHERE Estado IN (?, ?)").arg(Tabla),
                                  TipoRecordset::Dinamico, {Pendiente, Enviando});
    for (; !rs->Eof(); rs->MoveNext()) mias << rs->valor(0).toString();
    rs.reset();
    if (!mias.contains(cadena)) mias << cadena;
    // Read before the folder: a record of another file made after the walk passed it comes
    // after each of these.
    for (const QString& c : std::as_const(mias))
        p.vistas_hasta[c] =
            p.bd->valor_consulta(QStringLiteral("SELECT MAX(Orden) FROM %1 WHERE Cadena = ?").arg(Tabla), {c}).toLongLong();
    recorre_otras_empresas(p.bd->Name(), [&](const QString& ruta, BaseDatos& otra) {
        if (!otra.existe_tabla(QStringLiteral("Registros VeriFactu"))) return true;
        for (const QString& c : mias)
            if (!otra.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE Cadena = ? LIMIT 1").arg(Tabla), {c}).isNull()) {
                p.vecinas->append(ruta);
                break;
            }
        return true;
    });
}

// Who sends a record that other company files of the folder hold too: a file copied by hand holds
// every record of the one it was copied from, the same records (chain, place and fingerprint), and
// each goes once. Declared or refused in one of them (`hecho`), it is so in all, and the others take
// that state; sent from one with its answer unknown, that one settles it; waiting in several, the
// file that made it sends it (the installation's store says which), else the first of them by
// name, as every sender of them finds. A copy that is not the program's own (set aside) holds
// nothing; nor does a file that cannot be read now.
struct Reparto {
    bool hecho = false;
    QString ruta;   // the file that sends it, or where it was declared or refused
    QString estado, codigo, descripcion, csv, estado_duplicado;
};
Reparto reparto(Pase& p, const QString& cadena, qint64 orden, const QString& huella) {
    std::vector<Reparto> copias;
    const auto lee = [&](const QString& ruta, BaseDatos& bd) {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT Estado, Codigo, Descripcion, CSV, EstadoRegistroDuplicado FROM %1 "
                                                  "WHERE Cadena = ? AND Orden = ? AND Huella = ?")
                                       .arg(Tabla),
                                   TipoRecordset::Dinamico, {cadena, orden, huella});
        if (rs->Eof()) return;
        Reparto c;
        c.ruta = ruta_canonica(ruta);
        c.estado = rs->valor(0).toString();
        c.codigo = rs->valor(1).toString().trimmed();
        c.descripcion = rs->valor(2).toString();
        c.csv = rs->valor(3).toString();
        c.estado_duplicado = rs->valor(4).toString();
        // Inherited by a copy made by hand: the copy holds it, and says nothing of its fate.
        c.hecho = c.estado != Pendiente && c.estado != Enviando && c.estado != Invalido && c.estado != Heredado;
        copias.push_back(std::move(c));
    };
    lee(p.bd->Name(), *p.bd);
    if (p.vecinas)
        for (const QString& ruta : std::as_const(*p.vecinas)) {
            try {
                lee(ruta, *lectura(p, ruta));
            } catch (const std::exception&) {
                // Unreadable now: it holds nothing back (see anterior_sin_declarar).
            }
        }
    if (copias.empty()) return Reparto{false, ruta_canonica(p.bd->Name())};
    if (copias.size() == 1) return copias.front();
    for (const Reparto& c : copias)
        if (c.hecho) return c;
    std::erase_if(copias, [](const Reparto& c) { return c.estado == Invalido || c.estado == Heredado; });
    if (copias.empty()) return Reparto{false, ruta_canonica(p.bd->Name())};
    std::sort(copias.begin(), copias.end(), [](const Reparto& a, const Reparto& b) { return a.ruta < b.ruta; });
    for (const Reparto& c : copias)
        if (c.estado == Enviando) return c;
    if (!p.emisoras) p.emisoras.emplace(p.bd->Name());
    if (const QString emisora = p.emisoras->de(cadena.section(QLatin1Char('|'), 0, 0), huella.toUpper()); !emisora.isEmpty()) {
        const QString suya = ruta_canonica(emisora);
        for (const Reparto& c : copias)
            if (c.ruta == suya) return c;
    }
    return copias.front();
}

// The lowest record of `cadena` not yet declared (waiting, or sent with its answer unknown) that
// one of the folder's other company files of the pass's chains sends (its copies of this file's
// records, or of a third's, go from their own file). A file that cannot be read now is passed
// over: it would stop this company's declaring for as long as it stays unreadable, and what it
// holds goes from its own sender once it can be read.
struct Anterior {
    QString ruta, nombre;
    qint64 orden = 0;
};
std::optional<Anterior> anterior_sin_declarar(Pase& p, const QString& cadena, qint64 orden) {
    mira_vecinas(p, cadena, orden);
    std::optional<Anterior> mejor;
    for (const QString& ruta : std::as_const(*p.vecinas)) {
        try {
            auto otra = lectura(p, ruta);
            std::vector<std::pair<qint64, QString>> suyas;
            {
                auto rs = otra->OpenRecordset(QStringLiteral("SELECT Orden, Huella FROM %1 WHERE Estado IN (?, ?) AND +Cadena = ? "
                                                             "ORDER BY Orden")
                                                  .arg(Tabla),
                                              TipoRecordset::Dinamico, {Pendiente, Enviando, cadena});
                for (; !rs->Eof(); rs->MoveNext()) suyas.emplace_back(rs->valor(0).toLongLong(), rs->valor(1).toString());
            }
            const QString esta = ruta_canonica(ruta);
            for (const auto& [suya, huella] : suyas) {
                if (mejor && suya >= mejor->orden) break;
                const Reparto r = reparto(p, cadena, suya, huella);
                if (r.hecho || r.ruta != esta) continue;
                mejor = Anterior{ruta, nombre_empresa(*otra, ruta), suya};
                break;
            }
        } catch (const std::exception&) {
            // Unreadable now: passed over (see above).
        }
    }
    return mejor;
}

// A record this file holds that was declared (or refused) from another file holding it too: this
// file's copy takes that state, saying from where, and never goes.
void toma_estado_de(Pase& p, const Fila& f, const Reparto& r) {
    QString nombre = QFileInfo(r.ruta).fileName();
    try {
        nombre = nombre_empresa(*lectura(p, r.ruta), r.ruta);
    } catch (const std::exception&) {
    }
    Transaccion t(*p.bd);
    pon_estado(*p.bd, f, r.estado,
               {{QStringLiteral("Codigo"), r.codigo.left(10)},
                {QStringLiteral("Descripcion"), QStringLiteral("Enviado desde la empresa «%1», que tiene el mismo registro: %2")
                                                    .arg(nombre, r.descripcion)},
                {QStringLiteral("CSV"), r.csv.left(100)},
                {QStringLiteral("EstadoRegistroDuplicado"), r.estado_duplicado.left(30)},
                {QStringLiteral("ProximoIntento"), QVariant()}},
               Pendiente);
    t.confirma();
}

// This file's records of `cadena` not yet declared, each as the other files holding it say (see
// `reparto`): one declared elsewhere takes its state there; the first one this file sends is the
// head; the ones another file sends stay out of its requests (`Pase::ajenas`).
struct Propias {
    std::optional<Fila> cabeza;
    bool ajenas = false;
};
Propias propias(Pase& p, const QString& cadena) {
    Propias r;
    p.ajenas.clear();
    std::vector<Fila> filas;
    {
        // Through the state's index (the unary «+» keeps the chain's off this term): the
        // undeclared records are few, the chain's settled ones many.
        auto rs = p.bd->OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE Estado IN (?, ?) AND +Cadena = ? ORDER BY Orden")
                                          .arg(ColumnasFila, Tabla),
                                      TipoRecordset::Dinamico, {Pendiente, Enviando, cadena});
        for (; !rs->Eof(); rs->MoveNext()) filas.push_back(fila_de(*rs));
    }
    if (filas.empty()) return r;
    mira_vecinas(p, cadena, filas.back().orden);
    const QString propia = ruta_canonica(p.bd->Name());
    bool tomados = false;
    for (const Fila& f : filas) {
        // Sent from here with its answer unknown: this file settles it.
        const Reparto de = f.estado == Enviando ? Reparto{false, propia} : reparto(p, cadena, f.orden, f.huella);
        if (de.hecho) {
            toma_estado_de(p, f, de);
            tomados = true;
        } else if (de.ruta != propia) {
            p.ajenas.insert(f.id);
            r.ajenas = true;
        } else if (!r.cabeza) {
            r.cabeza = f;
        }
    }
    if (tomados) AvisosAgencia::instancia().registros_cambiados();
    return r;
}

// This file's records from `desde` on wait for another's: the records window says why.
void dice_que_esperan(BaseDatos& bd, const QString& cadena, qint64 desde, const QString& texto) {
    Transaccion t(bd);
    std::vector<Fila> filas;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE Estado = ? AND Cadena = ? AND Orden >= ? AND "
                                              "COALESCE(Descripcion, '') <> ?")
                                   .arg(ColumnasFila, Tabla),
                               TipoRecordset::Dinamico, {Pendiente, cadena, desde, texto});
    for (; !rs->Eof(); rs->MoveNext()) filas.push_back(fila_de(*rs));
    rs.reset();
    for (const Fila& f : filas) escribe_registro(bd, f.id, {{QStringLiteral("Descripcion"), texto}}, Pendiente);
    t.confirma();
}

// The chain's earlier records elsewhere went: what said this file's waited for them goes too.
void ya_no_esperan(BaseDatos& bd, const QString& cadena) {
    const QString antes = QStringLiteral("Esperando a que se declaren los registros anteriores");
    std::vector<qint64> ids;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT ID FROM %1 WHERE Estado = ? AND Cadena = ? AND substr(Descripcion, 1, %2) = ?")
                                   .arg(Tabla)
                                   .arg(antes.size()),
                               TipoRecordset::Dinamico, {Pendiente, cadena, antes});
    for (; !rs->Eof(); rs->MoveNext()) ids.push_back(rs->valor(0).toLongLong());
    rs.reset();
    if (ids.empty()) return;
    Transaccion t(bd);
    for (qint64 id : ids)
        escribe_registro(bd, id, {{QStringLiteral("Descripcion"), QStringLiteral("Los registros anteriores ya se han declarado: "
                                                                                 "pendiente de envío")}},
                         Pendiente);
    t.confirma();
}

FuenteEnviosAgencia fuente(std::shared_ptr<Pase> p);

void suma(ResultadoEnvioVerifactu& a, const ResultadoEnvioVerifactu& b) {
    a.enviados += b.enviados;
    a.consultados += b.consultados;
    a.correctos += b.correctos;
    a.incorrectos += b.incorrectos;
    a.invalidos += b.invalidos;
}

// The next request of a pass: this file's records that may have gone are asked about first; then,
// before this file's next records of a chain, the chain's earlier records still undeclared in
// another company file of the folder go, by a pass on that file under its own sending lock (its
// records taken in its own write hold, so that only one sender of any workstation declares each),
// and this file's records wait while those cannot go.
std::optional<PeticionAgencia> siguiente(const std::shared_ptr<Pase>& p) {
    // What the AEAT holds of a file the folder could not vouch for is asked before anything goes.
    // The user's send asks it even where it was cancelled or refused a while ago: once a pass.
    bool esperan = false;
    if (auto q = consulta_salidas_pendiente(*p->bd, p->url, opciones_verifactu(p->a), [r = p->r](const QString& t) { r->motivo = t; },
                                            p->ya && !p->preguntada, &esperan)) {
        p->preguntada = true;
        return q;
    }
    if (esperan) return std::nullopt;
    if (auto f = primera(*p->bd, QStringLiteral("Estado = ?"), {Enviando})) return consulta_de(p, *f);
    if (p->previa) {
        std::optional<PeticionAgencia> q = fuente(p->previa)();
        if (q) {
            auto aplica = q->aplica;
            q->aplica = [p, previa = p->previa, aplica](const RespuestaHttpAgencia& h) {
                const bool sigue = aplica(h);
                if (!sigue) {
                    suma(*p->r, *previa->r);
                    if (!previa->r->motivo.isEmpty()) {
                        const QString texto = QStringLiteral("Esperando a que se declaren los registros anteriores de "
                                                             "la empresa «%1»: %2")
                                                  .arg(p->nombre_previa, previa->r->motivo);
                        dice_que_esperan(*p->bd, p->espera_cadena, p->espera_orden, texto);
                        p->r->motivo = texto;
                    }
                }
                return sigue;
            };
            return q;
        }
        suma(*p->r, *p->previa->r);
        p->por_previa = p->previa->r->motivo;
        p->no_antes = std::max(p->no_antes, proximo_envio(*p->previa->bd, p->espera_cadena.section(QLatin1Char('|'), 0, 0)));
        if (p->por_previa.isEmpty() && p->previa->r->espera_hasta.isValid())
            p->por_previa = QStringLiteral("la AEAT pide esperar hasta ") + fecha_y_hora(p->previa->r->espera_hasta);
        p->previa.reset();
        p->cerrojo_previa.reset();
    }
    // The chains with records waiting, each from its first undeclared record: the one that goes
    // next, or holds every later one of its chain.
    QStringList cadenas;
    {
        auto rs = p->bd->OpenRecordset(QStringLiteral("SELECT DISTINCT Cadena FROM %1 WHERE Estado = ?").arg(Tabla),
                                       TipoRecordset::Dinamico, {Pendiente});
        for (; !rs->Eof(); rs->MoveNext()) cadenas << rs->valor(0).toString();
    }
    cadenas.sort();
    for (const QString& cadena : std::as_const(cadenas)) {
        const Propias mias = propias(*p, cadena);
        const std::optional<Fila>& cabeza = mias.cabeza;
        if (!cabeza && !mias.ajenas) continue;
        // With none of its own left, this file still holds copies of the chain's records another
        // file sends: they go from there now, by that file's pass.
        const qint64 orden = cabeza ? cabeza->orden : std::numeric_limits<qint64>::max();
        p->tope_cadena.clear();
        const std::optional<Anterior> antes = anterior_sin_declarar(*p, cadena, orden);
        if (!antes) ya_no_esperan(*p->bd, cadena);
        if (antes && antes->orden < orden) {
            QString por;
            if (p->probadas.contains(antes->ruta)) {
                por = !p->por_previa.isEmpty() ? p->por_previa : QStringLiteral("aún no pueden enviarse");
            } else if (!pase_envio::escribe_en(antes->ruta)) {
                // Its content is being replaced: its records wait for the restore, and so do the
                // later ones of this file.
                por = QStringLiteral("se está restaurando una copia de seguridad de esa empresa");
            } else {
                p->probadas << antes->ruta;
                try {
                    auto cerrojo = std::make_shared<CerrojoEnvio>(antes->ruta);
                    if (!cerrojo->tomado()) {
                        por = QStringLiteral("otro envío los está declarando");
                    } else {
                        auto previa = std::make_shared<Pase>();
                        previa->bd = BaseDatos::abre(antes->ruta);
                        previa->a = p->a;
                        previa->url = p->url;
                        previa->ya = p->ya;
                        previa->r = std::make_shared<ResultadoEnvioVerifactu>();
                        previa->probadas = p->probadas;
                        previa->probadas << QFileInfo(p->bd->Name()).absoluteFilePath();
                        p->previa = previa;
                        p->cerrojo_previa = cerrojo;
                        p->nombre_previa = antes->nombre;
                        p->espera_cadena = cadena;
                        p->espera_orden = orden;
                        return siguiente(p);
                    }
                } catch (const std::exception&) {
                    // It can be read but not written now: as a file that cannot be read, it holds
                    // nothing back, and its records go from its own sender.
                    p->vecinas->removeAll(antes->ruta);
                    return siguiente(p);
                }
            }
            const QString texto = QStringLiteral("Esperando a que se declaren los registros anteriores de la empresa «%1»: %2")
                                      .arg(antes->nombre, por);
            if (cabeza) dice_que_esperan(*p->bd, cadena, orden, texto);
            if (p->r->motivo.isEmpty()) p->r->motivo = texto;
            continue;
        }
        if (!cabeza) continue;
        if (!a_su_hora(*p, *cabeza, ahora())) {
            // Waiting out its retry (or in doubt): every later record of the chain waits for it.
            if (cabeza->estado == Pendiente && !cabeza->proximo_intento.isNull()) {
                const QString cuando = fecha_y_hora(cabeza->proximo_intento.toDateTime());
                dice_que_esperan(*p->bd, cadena, orden + 1,
                                 QStringLiteral("Espera a que se declare antes el registro de %1, que se enviará de nuevo %2")
                                     .arg(texto_id(cabeza->factura), cuando));
                if (p->r->motivo.isEmpty()) {
                    p->r->motivo = QStringLiteral("El registro de %1 se enviará de nuevo %2; los posteriores de su cadena "
                                                  "esperan a que se declare.")
                                       .arg(texto_id(cabeza->factura), cuando);
                    p->r->motivo_reintento = p->r->motivo;
                }
            }
            continue;
        }
        // Up to what the files were looked at for, and before another file's earlier record.
        p->tope_cadena = cadena;
        p->tope_orden = p->vistas_hasta[cadena] + 1;
        if (antes) p->tope_orden = std::min(p->tope_orden, antes->orden);
        std::optional<PeticionAgencia> q = envio_de(p, *cabeza);
        // Records of this file went: another file's records after them may go in their turn.
        if (q) {
            p->probadas.clear();
            return q;
        }
        if (p->r->espera_hasta.isValid()) return std::nullopt;
    }
    return std::nullopt;
}

// The pass's connection, opened on the thread that asks (the pass's worker).
BaseDatos& conecta(Pase& p) {
    if (!p.bd) p.bd = BaseDatos::abre(p.ruta);
    return *p.bd;
}

FuenteEnviosAgencia fuente(std::shared_ptr<Pase> p) {
    return [p]() -> std::optional<PeticionAgencia> {
        conecta(*p);
        return siguiente(p);
    };
}

// A request whose answer, once written, tells the windows that records changed.
std::optional<PeticionAgencia> con_aviso(std::optional<PeticionAgencia> q) {
    if (!q) return q;
    q->aplica = [aplica = std::move(q->aplica)](const RespuestaHttpAgencia& h) {
        const bool sigue = aplica(h);
        AvisosAgencia::instancia().registros_cambiados();
        return sigue;
    };
    return q;
}

// The documents whose last record is in `estado` (refused, or not the program's own): nothing
// sends them again until a correction is made. Through the state's index: they are few.
int sin_corregir(BaseDatos& bd, const QString& estado_registro) {
    return bd.valor_consulta(QStringLiteral("SELECT count(*) FROM %1 r WHERE r.Estado = ? AND NOT EXISTS (SELECT 1 FROM %1 s "
                                            "WHERE s.TipoDocumento = r.TipoDocumento AND s.Numero = r.Numero AND "
                                            "s.Orden > r.Orden)")
                                 .arg(Tabla),
                             {estado_registro})
        .toInt();
}

// Whether `ruta` is the company open now (a pass may end after the interface opened another).
bool es_la_abierta(const QString& ruta) {
    const EstadoPrograma& e = estado();
    const QString abierta = e.BaseDatosEmpresa && e.BaseDatosEmpresa->abierta() ? e.BaseDatosEmpresa->Name()
                            : e.FicheroEmpresa.isEmpty()                        ? QString()
                                                                                : ruta_programa(e.FicheroEmpresa);
    if (abierta.isEmpty() || ruta.isEmpty()) return false;
    const QFileInfo a(abierta), b(ruta);
    return a.exists() && b.exists() ? a.canonicalFilePath() == b.canonicalFilePath() : a.absoluteFilePath() == b.absoluteFilePath();
}

// What a pass's end tells the windows: what records cannot go, once per cause, each until it is
// mended (a refusal until no document's last record is refused), and that they went when they
// did. A pass of a company no longer open tells nothing: the one open now has its own.
void avisa(const ResultadoEnvioVerifactu& r, const QString& ruta) {
    if (!es_la_abierta(ruta)) return;
    AvisosAgencia& a = AvisosAgencia::instancia();
    if (r.rechazados_sin_corregir > 0 || (r.rechazados_sin_corregir < 0 && r.incorrectos))
        a.no_se_envia(QStringLiteral("rechazo"),
                      QStringLiteral("La AEAT ha rechazado registros de VERI*FACTU (%1 sin corregir). No se envían "
                                     "de nuevo solos: ábralos en «Registros VERI*FACTU» para ver el motivo y corregirlos.")
                          .arg(r.rechazados_sin_corregir > 0 ? r.rechazados_sin_corregir : r.incorrectos));
    else if (r.rechazados_sin_corregir == 0)
        a.resuelta(QStringLiteral("rechazo"));
    if (r.invalidos_sin_corregir > 0)
        a.no_se_envia(QStringLiteral("invalido"),
                      QStringLiteral("Hay registros de VERI*FACTU que no se envían porque no son los que el programa "
                                     "generó (%1 sin corregir): ábralos en «Registros VERI*FACTU» para ver el motivo y "
                                     "generarlos de nuevo.")
                          .arg(r.invalidos_sin_corregir));
    else if (r.invalidos_sin_corregir == 0)
        a.resuelta(QStringLiteral("invalido"));
    if (r.cancelado || r.motivo.isEmpty() || r.motivo.startsWith(QStringLiteral("Otro envío"))) {
        if (!r.incorrectos && (r.correctos || r.consultados) && r.motivo.isEmpty()) a.se_envia();
        return;
    }
    // A record waiting out its retry follows the failure already told: that notice stands.
    const bool reintento = !r.motivo_reintento.isEmpty() && r.motivo == r.motivo_reintento;
    if (reintento && !a.causa().isEmpty()) return;
    const QString m = r.motivo;
    const QString causa = reintento ? QStringLiteral("reintento")
                          : m.contains(QStringLiteral("certificado")) ? QStringLiteral("certificado")
                          : m.startsWith(QStringLiteral("Esperando a que se declaren")) ? QStringLiteral("anteriores")
                          : m.contains(QStringLiteral("Puede haberse enviado")) || m.contains(QStringLiteral("puede haberse"))
                              ? QStringLiteral("duda")
                              : QStringLiteral("conexion");
    a.no_se_envia(causa, QStringLiteral("VERI*FACTU: ") + m);
}

// Starts a pass holding the company's sending lock for its whole length, the pass's database work
// on its worker with its own connection (the interface only waits, if it waits). Empty when it
// started. Each answer written tells the windows showing its documents (the signal crosses to the
// interface thread).
QString arranca(const std::shared_ptr<Pase>& p, FuenteEnviosAgencia f, std::function<void(const QString&)> fin) {
    if (pase_envio::en_curso()) return QStringLiteral("Otro envío de esta empresa está en curso");
    if (const QString no = pase_envio::rechazo_fichero(p->ruta); !no.isEmpty()) return no;
    auto cerrojo = std::make_shared<CerrojoEnvio>(p->ruta);
    if (!cerrojo->tomado()) return cerrojo->por_que_no();
    // The connection goes with the source, on the thread that opened it.
    auto cierre = std::shared_ptr<void>(nullptr, [p](void*) {
        // What cannot go until corrected, counted as the pass leaves it.
        try {
            if (p->bd) {
                p->r->rechazados_sin_corregir = sin_corregir(*p->bd, Incorrecto);
                p->r->invalidos_sin_corregir = sin_corregir(*p->bd, Invalido);
            }
        } catch (const std::exception&) {
            // Not counted: the notice of the pass's own refusals stands for it.
        }
        p->bd.reset();
        p->previa.reset();
        p->lecturas.clear();
        p->emisoras.reset();
    });
    if (!pase_envio::inicia_en_trabajador([cerrojo, cierre, f = std::move(f)] { return con_aviso(f()); },
                                          [fin = std::move(fin)](const QString& error) {
                                              if (fin) fin(error);
                                          },
                                          p->ruta))
        return QStringLiteral("Otro envío de esta empresa está en curso");
    return {};
}

QString arranca(const std::shared_ptr<Pase>& p) {
    auto r = p->r;
    return arranca(p, fuente(p), [r, ruta = p->ruta](const QString& error) {
        if (!error.isEmpty() && r->motivo.isEmpty()) r->motivo = error;
        avisa(*r, ruta);
    });
}

std::shared_ptr<Pase> pase_de(bool ya, QString& motivo) {
    if (estado().FicheroEmpresa.isEmpty()) return nullptr;
    auto bd = empresa();
    if (!bd->existe_tabla(QStringLiteral("Registros VeriFactu"))) return nullptr;
    auto p = std::make_shared<Pase>();
    p->ruta = bd->Name();
    p->a = lee_ajustes_verifactu();
    p->url = direccion_verifactu(p->a);
    p->ya = ya;
    p->r = std::make_shared<ResultadoEnvioVerifactu>();
    if (p->a.certificado.isEmpty()) {
        motivo = QStringLiteral("No hay certificado de cliente para VERI*FACTU en la configuración de la empresa: los "
                                "registros quedan a la espera. Indíquelo en «Activar VERI*FACTU» y se enviarán solos");
        return nullptr;
    }
    if (const QString por = rechazo_fichero_acotado(p->a.certificado); !por.isEmpty()) {
        motivo = QStringLiteral("No se puede usar el certificado de cliente de VERI*FACTU («%1»): %2").arg(p->a.certificado, por);
        return nullptr;
    }
    if (p->a.clave.isEmpty() && !std::unique_ptr<X509, decltype(&X509_free)>(certificado_de(p->a.certificado, {}), &X509_free)) {
        motivo = QStringLiteral("Falta la contraseña del certificado de cliente de VERI*FACTU en este equipo: vuelva a "
                                "indicarla en «Configuración Factura Electronica»");
        return nullptr;
    }
    return p;
}

}  // namespace

ResultadoEnvioVerifactu envia_cola_verifactu(bool ya) {
    ResultadoEnvioVerifactu r;
    if (!pase_envio::espera(TituloPase, TextoPase)) {
        r.cancelado = true;
        r.motivo = pase_envio::texto_cancelado();
        return r;
    }
    auto p = pase_de(ya, r.motivo);
    if (!p) return r;
    r.motivo = arranca(p);
    if (!r.motivo.isEmpty()) return r;
    const bool entera = pase_envio::espera(TituloPase, TextoPase);
    r = *p->r;
    r.cancelado = !entera;
    return r;
}

bool inicia_envio_verifactu() {
    if (estado().FicheroEmpresa.isEmpty() || pase_envio::en_curso()) return false;
    // Off: nothing else of its settings is read.
    if (!verifactu_activo()) return false;
    QString motivo;
    auto p = pase_de(false, motivo);
    if (!p && !motivo.isEmpty()) AvisosAgencia::instancia().no_se_envia(QStringLiteral("certificado"), QStringLiteral("VERI*FACTU: ") + motivo);
    return p && arranca(p).isEmpty();
}

QString texto_resultado_verifactu(const ResultadoEnvioVerifactu& r) {
    QStringList partes;
    if (r.enviados)
        partes << QStringLiteral("Registros enviados a la AEAT: %1 (aceptados: %2; rechazados: %3).")
                      .arg(r.enviados)
                      .arg(r.correctos)
                      .arg(r.incorrectos);
    if (r.consultados) partes << QStringLiteral("Registros comprobados con la AEAT: %1.").arg(r.consultados);
    if (r.invalidos)
        partes << QStringLiteral("Registros que no se envían porque no son los que el programa generó: %1 (la ventana "
                                 "de registros VERI*FACTU dice el motivo de cada uno).")
                      .arg(r.invalidos);
    if (!r.motivo.isEmpty()) partes << r.motivo;
    if (r.espera_hasta.isValid() && r.ultimo_adelantado.isValid())
        partes << QStringLiteral("La última respuesta de la AEAT consta con una hora posterior a la de este equipo (%1): "
                                 "revise la hora de este equipo y la de los demás puestos. Se espera como mucho lo que "
                                 "la AEAT pidió, desde ahora: los registros pendientes saldrán %2.")
                      .arg(fecha_y_hora(r.ultimo_adelantado), fecha_y_hora(r.espera_hasta));
    else if (r.espera_hasta.isValid())
        partes << QStringLiteral("La AEAT pide esperar hasta el %1 a las %2 para el próximo envío; los registros "
                                 "pendientes saldrán entonces.")
                      .arg(r.espera_hasta.toString(QStringLiteral("dd/MM/yyyy")),
                           r.espera_hasta.toString(QStringLiteral("HH:mm:ss")));
    if (partes.isEmpty()) partes << QStringLiteral("No hay registros pendientes de envío.");
    return partes.join(QLatin1Char('\n'));
}

std::optional<MarcasCorreccion> marcas_correccion(BaseDatos& bd, qint64 id) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT TipoDocumento, Numero, Operacion, Estado, Subsanacion, RechazoPrevio, "
                                              "Orden, Codigo FROM %1 WHERE ID = ?")
                                   .arg(Tabla),
                               TipoRecordset::Dinamico, {id});
    if (rs->Eof()) return std::nullopt;
    const QString tipo = rs->valor(0).toString();
    const qint32 numero = rs->valor(1).toInt();
    const QString operacion = rs->valor(2).toString();
    const QString e = rs->valor(3).toString();
    const QString subsanacion = rs->valor(4).toString().trimmed();
    const QString rechazo = rs->valor(5).toString().trimmed();
    const QString codigo = rs->valor(7).toString().trimmed();
    rs.reset();
    // The AEAT holds another invoice under its number: a record of this invoice would mend that one.
    if (e == Incorrecto && codigo == CodigoDuplicado) return std::nullopt;
    // Only the document's last record is mended: a later one mended it already.
    const qint64 ultimo = bd.valor_consulta(QStringLiteral("SELECT ID FROM %1 WHERE TipoDocumento = ? AND Numero = ? "
                                                           "ORDER BY Orden DESC LIMIT 1")
                                                .arg(Tabla),
                                            {tipo, numero})
                              .toLongLong();
    if (ultimo != id) return std::nullopt;
    MarcasCorreccion m;
    m.operacion = operacion;
    // A record that never went for not being the program's own: the program makes the
    // document's alta anew, as a first one (the AEAT holds nothing of it from this record).
    if (e == Invalido) return operacion == QLatin1String("Alta") ? std::optional(m) : std::nullopt;
    const bool guardado = e == Correcto || e == AceptadoConErrores || e == Duplicado;
    if (operacion == QLatin1String("Anulacion")) {
        // A held cancellation needs nothing; a refused one is sent again as refused before.
        if (e != Incorrecto) return std::nullopt;
        m.rechazo_previo = QStringLiteral("S");
        return m;
    }
    if (guardado) {
        m.subsanacion = QStringLiteral("S");
    } else if (e == Incorrecto) {
        m.subsanacion = QStringLiteral("S");
        // A refused correction of a record the AEAT holds: «S»; a refused alta (or a refused
        // correction of one that was never held): nothing is held, «X».
        m.rechazo_previo = subsanacion == QLatin1String("S") && rechazo != QLatin1String("X") ? QStringLiteral("S")
                                                                                               : QStringLiteral("X");
    } else {
        return std::nullopt;   // its answer is awaited
    }
    return m;
}

void instala_hacedor_correcciones_verifactu(HacedorCorreccionVerifactu h) { hacedor() = std::move(h); }

void pon_gancho_envio_verifactu(std::function<void(const QString& punto)> g) { gancho() = std::move(g); }

qint64 corrige_registro_verifactu(qint64 id) {
    auto bd = empresa();
    const std::optional<MarcasCorreccion> m = marcas_correccion(*bd, id);
    if (!m && bd->valor_consulta(QStringLiteral("SELECT Codigo FROM %1 WHERE ID = ? AND Estado = ?").arg(Tabla), {id, Incorrecto})
                      .toString()
                      .trimmed() == CodigoDuplicado)
        throw ErrorTarnex(ErrorSinCorreccion, QStringLiteral("La AEAT tiene otra factura con este número y fecha: un registro "
                                                             "de esta factura la sustituiría. La factura necesita otro "
                                                             "número"));
    if (!m)
        throw ErrorTarnex(ErrorSinCorreccion, QStringLiteral("Este registro no se puede corregir ahora: espera la respuesta "
                                                             "de la AEAT o ya lo corrige un registro posterior"));
    if (!hacedor())
        throw ErrorTarnex(ErrorSinCorreccion, QStringLiteral("Esta versión del programa no puede generar el registro de "
                                                             "corrección"));
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT TipoDocumento, Numero FROM %1 WHERE ID = ?").arg(Tabla),
                                TipoRecordset::Dinamico, {id});
    const QString tipo = rs->valor(0).toString();
    const qint32 numero = rs->valor(1).toInt();
    rs.reset();
    const qint64 nuevo = hacedor()(tipo, numero, *m);
    inicia_envio_verifactu();
    return nuevo;
}

QString consulta_registro_verifactu(qint64 id) {
    if (!pase_envio::espera(TituloPase, TextoPase)) return pase_envio::texto_cancelado();
    QString motivo;
    auto p = pase_de(true, motivo);
    if (!p) return motivo.isEmpty() ? QStringLiteral("No hay ninguna empresa con VERI*FACTU abierta") : motivo;
    auto rs = empresa()->OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(ColumnasFila, Tabla),
                                       TipoRecordset::Dinamico, {id});
    if (rs->Eof()) return QStringLiteral("El registro ya no existe");
    const Fila f = fila_de(*rs);
    rs.reset();
    // A query pass of this one record: it pages on while the AEAT has more.
    auto resultado = std::make_shared<QString>();
    auto una = std::make_shared<bool>(false);
    FuenteEnviosAgencia fuente = [p, f, una, resultado]() -> std::optional<PeticionAgencia> {
        if (*una) return std::nullopt;
        conecta(*p);
        std::optional<PeticionAgencia> q = consulta_de(p, f, true);
        auto aplica = q->aplica;
        q->aplica = [p, f, una, resultado, aplica](const RespuestaHttpAgencia& h) {
            // A record under no doubt is not changed by a query: only its answer is told.
            const QString antes = p->bd->valor_consulta(QStringLiteral("SELECT Estado FROM %1 WHERE ID = ?").arg(Tabla), {f.id}).toString();
            if (antes != Enviando) {
                const RespuestaConsulta c = h.estado_http && p->lector ? p->lector->respuesta() : RespuestaConsulta{};
                *una = true;
                if (!c.leida) {
                    *resultado = QStringLiteral("No se ha podido consultar a la AEAT: ") +
                                 (h.error.isEmpty() ? c.fallo.texto_fallo : h.error);
                    return false;
                }
                const auto it = std::find_if(c.registros.begin(), c.registros.end(),
                                             [&](const RegistroConsultado& x) { return x.id == f.factura; });
                if (it == c.registros.end()) *resultado = QStringLiteral("La AEAT no tiene ningún registro de esta factura");
                else
                    *resultado = QStringLiteral("La AEAT tiene esta factura: %1%2%3")
                                     .arg(it->estado,
                                          it->huella.compare(f.huella, Qt::CaseInsensitive) == 0
                                              ? QStringLiteral(", con la huella de este registro")
                                              : QStringLiteral(", con otra huella (un registro anterior o posterior)"),
                                          it->codigo.isEmpty() ? QString() : QStringLiteral(" (") + it->codigo + QStringLiteral(")"));
                return false;
            }
            const bool sigue = aplica(h);
            if (p->consultando == 0) {
                *una = true;
                *resultado = QStringLiteral("Estado del registro tras la consulta: ") +
                             p->bd->valor_consulta(QStringLiteral("SELECT Estado FROM %1 WHERE ID = ?").arg(Tabla), {f.id}).toString();
            }
            if (!sigue) *resultado = p->r->motivo;
            return sigue;
        };
        return q;
    };
    const QString ocupado = arranca(p, fuente, [resultado](const QString& e) {
        if (!e.isEmpty() && resultado->isEmpty()) *resultado = e;
    });
    if (!ocupado.isEmpty()) return ocupado;
    pase_envio::espera(TituloPase, TextoPase);
    return *resultado;
}

bool escribe_registro_verifactu(BaseDatos& bd, qint64 id, const std::vector<std::pair<QString, QVariant>>& cambios,
                                const QString& solo_desde) {
    FilasLeidas f = lee_filas(bd, QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(Tabla), {id});
    if (f.filas.empty()) return false;
    std::vector<QVariant>& valores = f.filas.front();
    const auto posicion = [&](const QString& c) -> int {
        for (int i = 0; i < f.columnas.size(); ++i)
            if (f.columnas[i].compare(c, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    const int sello = posicion(QStringLiteral("hash"));
    if (!solo_desde.isEmpty() && valores[static_cast<std::size_t>(posicion(QStringLiteral("Estado")))].toString() != solo_desde)
        return false;
    const bool sellada = sello >= 0 && valores[static_cast<std::size_t>(sello)].toString() == sello_valores(valores, sello);
    QStringList sets;
    QVariantList v;
    for (const auto& [c, valor] : cambios) {
        sets << QLatin1Char('[') + c + QStringLiteral("] = ?");
        v << valor;
        if (const int i = posicion(c); i >= 0) valores[static_cast<std::size_t>(i)] = valor;
    }
    if (sellada) {
        sets << QStringLiteral("hash = ?");
        v << sello_valores(valores, sello);
    }
    v << id;
    Transaccion t(bd);
    bd.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(Tabla, sets.join(QStringLiteral(", "))), v);
    // The folder's ledger keeps each record's state as the file has it, in the same commit: a
    // restore's question and reconciliation read it there. Noted here, written as it commits.
    if (std::any_of(cambios.begin(), cambios.end(), [](const auto& c) { return c.first.compare(QLatin1String("Estado"), Qt::CaseInsensitive) == 0; }))
        anota_estados_salidos(bd, {id});
    t.confirma();
    return true;
}

}  // namespace tarnex

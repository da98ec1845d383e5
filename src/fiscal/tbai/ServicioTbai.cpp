#include "fiscal/tbai/ServicioTbai.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/platform/CadenasTbai.h"
#include "core/platform/RestauracionEnCurso.h"
#include "core/services/ModuloTbaiInicio.h"
#include "core/text/ComprobacionesIdentidad.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/agencia/CerrojoEnvio.h"
#include "fiscal/agencia/EnvioAgencia.h"
#include "fiscal/agencia/FacturaFiscal.h"
#include "fiscal/agencia/PaseEnvio.h"
#include "fiscal/tbai/FirmaTbai.h"
#include "fiscal/tbai/IdentificadorTbai.h"
#include "fiscal/tbai/RespuestaTbai.h"
#include "fiscal/tbai/RespuestasTbai.h"
#include "fiscal/tbai/XmlTbai.h"
#include "schema/AjustesTbai.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <optional>
#include <set>

namespace tarnex {

namespace {

const QString Pendiente = QStringLiteral("Pendiente");
const QString TituloPase = QStringLiteral("TicketBAI");
const QString TextoPase = QStringLiteral("Enviando a TicketBAI ...");
const long ErrorFechaCadena = 31016;
const long ErrorSinAnulacion = 31017;
const long ErrorTbaiNumeroDado = 31019;
const long ErrorTbaiSustitucion = 31020;
const QString Aceptado = QStringLiteral("Aceptado");
const QString Rechazado = QStringLiteral("Rechazado");
// A message, or a Bizkaia batch, that went and got no answer: the agency may hold it.
const QString SinRespuesta = QStringLiteral("Sin respuesta");
const QString NoEntregado = QStringLiteral("No entregado");
// The queue rows filed in a batch that got no answer.
const QString EnLoteSinRespuesta = QStringLiteral("Lote IN (SELECT ID FROM LotesLroe WHERE Estado = 'Sin respuesta')");

// Whether the pending message of a document may be at the agency already: sent since it was
// queued and never answered, or (`en_lotes`) filed in a Bizkaia batch that got no answer. A new,
// different message would declare the document twice.
bool quiza_en_hacienda(BaseDatos& bd, const QString& tipo, qint32 numero, const QString& operacion, bool en_lotes) {
    return bd.valor_consulta(QStringLiteral("SELECT count(*) FROM ColaTbai c WHERE c.TipoDocumento = ? AND "
                                            "c.Numero = ? AND c.Operacion = ? AND c.Estado = ? AND (EXISTS (SELECT "
                                            "1 FROM Historico_tbai h WHERE h.TipoDocumento = c.TipoDocumento AND "
                                            "h.Numero = c.Numero AND h.Operacion = c.Operacion AND h.Estado = ? AND "
                                            "h.Fecha >= c.Fecha)%1)")
                                 .arg(en_lotes ? QStringLiteral(" OR c.") + EnLoteSinRespuesta : QString()),
                             {tipo, numero, operacion, Pendiente, SinRespuesta})
               .toInt() > 0;
}

std::shared_ptr<BaseDatos> empresa() {
    if (estado().BaseDatosEmpresa && estado().BaseDatosEmpresa->abierta())
        return estado().BaseDatosEmpresa;
    return BaseDatos::abre(estado().FicheroEmpresa);
}

QString ajuste(const QString& llave, const QString& defecto = {}) { return ajuste_tbai(llave, defecto); }

QString cabecera_de(const QString& tipo) {
    return cita_identificador(QStringLiteral("Cabecera ") + tipo);
}

SoftwareTbai software() {
    SoftwareTbai s;
    s.licencia = ajuste(QStringLiteral("LicenciaTBAI"), estado().IdentificadorSoftwareTbai);
    s.nif = ajuste(QStringLiteral("NifDesarrollador"));
    s.nombre = ajuste(QStringLiteral("NombreSoftware"), titulo_programa());
    s.version = ajuste(QStringLiteral("VersionSoftware"), QStringLiteral("1.0"));
    if (s.licencia.isEmpty() || s.nif.isEmpty())
        throw ErrorTarnex(31010, QStringLiteral("Falta la licencia TicketBAI o el NIF de la entidad "
                                                "desarrolladora en la configuración"));
    return s;
}

QString dispositivo(BaseDatos& bd) {
    if (!bd.existe_tabla(QStringLiteral("tbai"))) return {};
    return bd.valor_consulta(QStringLiteral("SELECT NumSerieDispositivo FROM tbai LIMIT 1"))
        .toString()
        .trimmed();
}

QString carpeta_de(const QString& tipo) {
    if (tipo == QLatin1String("Facturas Rectificativas de Venta"))
        return ruta_programa(QStringLiteral("Tbai/facturasRectificativa"));
    if (tipo == QLatin1String("Tickets de Venta")) return ruta_programa(QStringLiteral("Tbai/tickets"));
    return ruta_programa(QStringLiteral("Tbai/facturas"));
}

// Names made from a series stay inside their folder.
QString nombre_seguro(const QString& s) {
    QString r = s;
    r.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    return r;
}

QString fichero_mensaje(const QString& tipo, const QString& serie, const QString& numero,
                        const QString& sufijo = {}) {
    return carpeta_de(tipo) + QLatin1Char('/') + nombre_seguro(serie) + QLatin1Char('_') +
           nombre_seguro(numero) + sufijo + QStringLiteral(".xml");
}

QString firmado_de(const QString& fichero) {
    QString base = fichero;
    if (base.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) base.chop(4);
    return base + QStringLiteral("_signed.xml");
}

// Written whole under a temporary name; put in place by `coloca`.
QString escribe_temporal(const QString& destino, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(destino).absolutePath());
    const QString tmp = destino + QStringLiteral(".tmp");
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(datos) != datos.size() ||
        !f.flush())
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se puede escribir el fichero ") + destino);
    f.close();
    return tmp;
}

void coloca(const QString& tmp, const QString& destino) {
    QFile::remove(destino);
    QFile::rename(tmp, destino);
}

// The issuer of the company file's invoices, as the chains of the installation know it.
QString emisor(BaseDatos& bd) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT NIF FROM [Datos Empresa]"));
    return rs->Eof() ? QString() : emisor_cadena_tbai(rs->valor(0).toString());
}

std::optional<EncadenamientoTbai> enlace(const std::optional<CabezaCadenaTbai>& c, QString* tbai = nullptr) {
    if (!c || c->numero.isEmpty()) return std::nullopt;
    if (tbai) *tbai = c->tbai;
    return EncadenamientoTbai{c->serie, c->numero, c->fecha, c->firma};
}

// The head the issuer's next document would follow: the installation's, shared by every company
// file of the issuer.
std::optional<EncadenamientoTbai> cabeza(BaseDatos& bd, const QString& cadena, QString* tbai = nullptr) {
    return enlace(lee_cabeza_tbai(emisor(bd), cadena, bd), tbai);
}

QDate fecha_cadena(const QString& texto) { return QDate::fromString(texto, QStringLiteral("dd-MM-yyyy")); }

QString dia(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The chain follows the order of issue: a document dated before the head cannot follow it.
QString rechazo_cadena(const std::optional<EncadenamientoTbai>& anterior, const QDate& fecha) {
    if (!anterior || !fecha.isValid()) return {};
    const QDate cabeza = fecha_cadena(anterior->fecha);
    if (!cabeza.isValid() || fecha >= cabeza) return {};
    const QString ultimo = anterior->serie.isEmpty() ? anterior->numero : anterior->serie + QLatin1Char('-') + anterior->numero;
    return QStringLiteral("No se puede encadenar el documento en TicketBAI: su fecha (%1) es anterior a la del último "
                          "documento encadenado (%2, de %3).\nLa fecha del documento debe ser el %3 o posterior.")
        .arg(dia(fecha), ultimo, dia(cabeza));
}

void mueve_cabeza(BaseDatos& bd, const QString& cadena, const QString& id, const FacturaFiscal& f,
                  const QString& firma) {
    const QVariantList v = {id, f.serie, f.numero_emitido,
                            f.fecha.toString(QStringLiteral("dd-MM-yyyy")), firma.left(100), cadena};
    if (bd.Execute(QStringLiteral("UPDATE cadena SET tbai = ?, SerieFacturaAnterior = ?, "
                                  "NumFacturaAnterior = ?, FechaExpedicionFacturaAnterior = ?, "
                                  "SignatureValueFirmaFacturaAnterior = ? WHERE Documento = ?"),
                   v) == 0)
        bd.Execute(QStringLiteral("INSERT INTO cadena (tbai, SerieFacturaAnterior, NumFacturaAnterior, "
                                  "FechaExpedicionFacturaAnterior, SignatureValueFirmaFacturaAnterior, "
                                  "Documento) VALUES (?, ?, ?, ?, ?, ?)"),
                   v);
}

// The program's writes to an issued header keep its seal when the seal held before them.
// The TicketBAI marks of a stored document, written by the document service.
void escribe_cabecera(BaseDatos& bd, const QString& tipo, qint32 numero, const MarcasDocumento& marcas) {
    ServicioDocumentos::marca(bd, ServicioDocumentos::clase(tipo), numero, marcas);
}

CertificadoTbai certificado(const AjustesTbai& a) {
    if (a.certificado.isEmpty())
        throw ErrorTarnex(31011, QStringLiteral("No hay certificado de firma configurado"));
    return CertificadoTbai::carga(a.certificado, a.clave);
}

// Builds and signs the message of a document with `anterior` as the previous link; stores its
// columns on the header, moves the head and queues it, in the caller's transaction.
struct Firmado {
    QString fichero, temporal, identificador;
};

Firmado firma_y_guarda(BaseDatos& bd, const QString& tipo, qint32 numero,
                       const std::optional<EncadenamientoTbai>& anterior, const AjustesTbai& a,
                       const CertificadoTbai& cert, TurnoCadenaTbai& turno) {
    FacturaFiscal f = carga_factura_fiscal(bd, tipo, numero);
    if (const QString r = rechazo_cadena(anterior, f.fecha); !r.isEmpty()) throw ErrorTarnex(ErrorFechaCadena, r);
    // The message states a rectifying invoice's own lines as what it changes (by differences): a
    // substitution's lines are what it takes off the invoice as issued, which once the invoice
    // was corrected before is not what it changes.
    if (f.rectificada && f.tipo_rectificacion == QLatin1String("S"))
        throw ErrorTarnex(ErrorTbaiSustitucion,
                          QStringLiteral("No se puede enviar la factura rectificativa %1 a TicketBAI: está guardada como "
                                         "rectificación por sustitución, y TicketBAI declara cada rectificativa por "
                                         "diferencias, con lo que cambia de la factura.\nGuárdela por diferencias, con "
                                         "las líneas que devuelve o añade, y envíela de nuevo.")
                              .arg(numero));
    const QByteArray xml = xml_factura_tbai(f, anterior, software(), dispositivo(bd));
    const QByteArray firmado = firma_xades_tbai(xml, cert, politica_firma_tbai(a.provincia), ahora());
    const QString sv = valor_firma_tbai(firmado);
    const QString id = identificador_tbai(f.emisor_nif, f.fecha, sv);
    const QString qr = url_qr_tbai(UrlTbai(QStringLiteral("QR")), id, f.serie, f.numero_emitido,
                                   importe_tbai(f.total));
    Firmado r;
    r.identificador = id;
    r.fichero = firmado_de(fichero_mensaje(tipo, f.serie, f.numero_emitido));
    r.temporal = escribe_temporal(r.fichero, firmado);
    escribe_cabecera(bd, tipo, numero,
                     {{QStringLiteral("tbai"), id},
                      {QStringLiteral("SerieFacturaAnterior"), anterior ? anterior->serie : QString()},
                      {QStringLiteral("NumFacturaAnterior"), anterior ? anterior->numero : QString()},
                      {QStringLiteral("FechaExpedicionFacturaAnterior"), anterior ? anterior->fecha : QString()},
                      {QStringLiteral("SignatureValueFirmaFacturaAnterior"), anterior ? anterior->firma : QString()},
                      {QStringLiteral("QrLabel"), id},
                      {QStringLiteral("QrContenido"), qr},
                      {QStringLiteral("SignatureValue"), sv},
                      {QStringLiteral("EstadoTbai"), Pendiente},
                      {QStringLiteral("CodigosTbai"), QVariant()}});
    mueve_cabeza(bd, cadena_de(tipo), id, f, sv);
    turno.propone({id, f.serie, f.numero_emitido, f.fecha.toString(QStringLiteral("dd-MM-yyyy")), sv.left(100)}, tipo, numero);
    // A message of the same document still waiting is replaced by this one.
    bd.Execute(QStringLiteral("DELETE FROM ColaTbai WHERE TipoDocumento = ? AND Numero = ? AND "
                              "Operacion = 'Alta' AND Estado <> ?"),
               {tipo, numero, Aceptado});
    bd.Execute(QStringLiteral("INSERT INTO ColaTbai (TipoDocumento, Numero, Operacion, Fichero, "
                              "Mensaje, Fecha, Estado, Intentos) VALUES (?, ?, 'Alta', ?, ?, ?, ?, 0)"),
               {tipo, numero, r.fichero, QString::fromUtf8(firmado), ahora(), Pendiente});
    return r;
}

ResultadoTbai resultado_de(BaseDatos& bd, const QString& tipo, qint32 numero, const QString& operacion,
                           const QString& motivo_cola, const QList<qint64>& quiza = {}) {
    ResultadoTbai r;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT Estado, Respuesta, Lote, ID, Fecha FROM ColaTbai WHERE "
                                              "TipoDocumento = ? AND Numero = ? AND Operacion = ? "
                                              "ORDER BY ID DESC LIMIT 1"),
                               TipoRecordset::Dinamico, {tipo, numero, operacion});
    if (rs->Eof()) return r;
    const QString e = rs->valor(0).toString();
    if (e == Aceptado) r.estado = EstadoEnvioTbai::Aceptado;
    else if (e == Rechazado) r.estado = EstadoEnvioTbai::Rechazado;
    else r.estado = EstadoEnvioTbai::EnCola;
    r.quiza_enviado = r.estado == EstadoEnvioTbai::EnCola && quiza.contains(rs->valor(3).toLongLong());
    // A message that may have gone is told by what befell it, not by the pass's last word.
    r.motivo = r.estado == EstadoEnvioTbai::EnCola && !motivo_cola.isEmpty() && !r.quiza_enviado
                   ? motivo_cola
                   : rs->valor(1).toString();
    // The pass's last word was of an earlier message of the queue, not of this one.
    if (r.estado == EstadoEnvioTbai::EnCola && !r.quiza_enviado && !quiza.isEmpty())
        r.motivo = QStringLiteral("no ha salido: va detrás de otra factura de la cola que puede haberse enviado sin "
                                  "respuesta de Hacienda (%1)")
                       .arg(motivo_cola);
    // An earlier send of this same message that got no answer may still be at the agency, whatever
    // became of the later ones that did not reach it.
    if (r.estado == EstadoEnvioTbai::EnCola && !r.quiza_enviado && quiza_en_hacienda(bd, tipo, numero, operacion, false)) {
        r.quiza_enviado = true;
        r.motivo = QStringLiteral("un envío anterior quedó sin respuesta de Hacienda (el último: %1)").arg(r.motivo);
    }
    r.identificador = bd.valor_consulta(QStringLiteral("SELECT QrLabel FROM %1 WHERE Numero = ?")
                                            .arg(cabecera_de(tipo)),
                                        {numero})
                          .toString();
    return r;
}

void historico(BaseDatos& bd, const QString& url, const QString& tipo, qint32 numero,
               const QString& operacion, const QString& estado_envio, const QString& respuesta) {
    bd.Execute(QStringLiteral("INSERT INTO Historico_tbai (urlEnvio, Numero, Respuesta, TipoDocumento, "
                              "Operacion, Fecha, Estado) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {url.left(255), numero, respuesta, tipo, operacion, ahora(), estado_envio});
}

OpcionesEnvioAgencia opciones(const AjustesTbai& a) {
    OpcionesEnvioAgencia o;
    o.certificado = a.certificado;
    o.clave = a.clave;
    o.ca = a.ca;
    o.segundos_conexion = a.segundos_conexion;
    o.segundos_espera = a.segundos_espera;
    return o;
}

QString texto_resultado(const ResultadoTbai& r) {
    switch (r.estado) {
    case EstadoEnvioTbai::Aceptado:
        return QStringLiteral("Envio Realizado Correctamente.");
    case EstadoEnvioTbai::Rechazado:
        return QStringLiteral("Ha ocurrido un error con en el envio") +
               (r.motivo.isEmpty() ? QString() : QStringLiteral("\n") + r.motivo);
    case EstadoEnvioTbai::EnLote:
        return QStringLiteral("Factura incluida en el lote LROE: ") + r.motivo;
    case EstadoEnvioTbai::EnCola:
        if (r.quiza_enviado) return texto_quiza_enviado_tbai(r.motivo);
        return QStringLiteral("La factura queda pendiente de envío a TicketBAI: ") + r.motivo;
    case EstadoEnvioTbai::Fallo:
        break;
    }
    return r.motivo;
}

}  // namespace

AjustesTbai lee_ajustes_tbai() {
    AjustesTbai a;
    a.activo = tbai_activo();
    const QString foral = ajuste(QStringLiteral("foral"));
    a.provincia = foral.isEmpty() ? -1 : foral.toInt();
    a.pruebas = ajuste(QStringLiteral("Pre")) == QLatin1String("1");
    a.certificado = LeerConfiguracion(QStringLiteral("firma"), QStringLiteral("FicheroFirma"), QString());
    a.clave = LeerConfiguracion(QStringLiteral("firma"), QStringLiteral("FicheroPass"), QString());
    // This computer's, never the company file's: one made elsewhere would trust its own server.
    a.ca = CertificadoCaTbai();
    const int c = ajuste(QStringLiteral("TiempoConexion")).toInt();
    const int e = ajuste(QStringLiteral("TiempoEspera")).toInt();
    if (c > 0) a.segundos_conexion = c;
    if (e > 0) a.segundos_espera = e;
    return a;
}

QStringList faltas_tbai_en_equipo(const QString& fichero) {
    const QString general = QStringLiteral("General");
    auto lee = [&](const char* seccion, const char* llave) {
        return LeerConfiguracion(QString::fromLatin1(seccion), QString::fromLatin1(llave), QString(), general, fichero)
            .trimmed();
    };
    if (lee("tBai", "Activar") != QLatin1String("1")) return {};
    QStringList faltas;
    // The TicketBAI window's certificate, else the one of the electronic invoices.
    QString certificado = lee("tBai", "FicheroFirma");
    if (certificado.isEmpty()) certificado = lee("firma", "FicheroFirma");
    if (certificado.isEmpty() || !QFileInfo(certificado).isFile())
        faltas << (certificado.isEmpty() ? QStringLiteral("el certificado de firma")
                                         : QStringLiteral("el certificado de firma («%1»)").arg(certificado));
    bool clave = false;
    for (const char* seccion : {"tBai", "firma"}) {
        try {
            if (!lee(seccion, "FicheroPass").isEmpty()) clave = true;
        } catch (const ErrorTarnex&) {
            // Kept for another user or another computer: it cannot be read here.
        }
        if (clave) break;
    }
    if (!clave) faltas << QStringLiteral("la contraseña del certificado");
    return faltas;
}

QString aviso_faltas_tbai(const QString& nombre, const QStringList& faltas) {
    if (faltas.isEmpty()) return {};
    QString lista = faltas.value(0);
    for (int i = 1; i < faltas.size(); ++i)
        lista += (i + 1 == faltas.size() ? QStringLiteral(" y ") : QStringLiteral(", ")) + faltas[i];
    const bool varias = faltas.size() > 1;
    return QStringLiteral("La empresa %1 envía sus facturas a TicketBAI, pero en este equipo %2 %3. Vuelva a "
                          "%4 en «Configuración Factura Electronica» antes de emitir facturas.")
        .arg(nombre, varias ? QStringLiteral("faltan") : QStringLiteral("falta"), lista,
             varias ? QStringLiteral("indicarlos") : QStringLiteral("indicarlo"));
}

QString texto_quiza_enviado_tbai(const QString& motivo, bool anulacion) {
    return QStringLiteral("%1 puede haberse enviado a TicketBAI: %2.\nHacienda puede tenerla ya. No la regenere ni "
                          "la declare de otra forma: queda pendiente con el mismo mensaje, que el programa volverá a "
                          "enviar, y su respuesta dirá si Hacienda la ha aceptado.")
        .arg(anulacion ? QStringLiteral("La anulación de la factura") : QStringLiteral("La factura"), motivo);
}

QString UrlTbai(const QString& operacion) {
    // The program's own addresses, as this computer may replace them; never a company file's
    // (its old rows «tbaiAlt», «tbaiAnu», «tbaiQr» are not read).
    const bool alta = operacion.compare(QLatin1String("Alta"), Qt::CaseInsensitive) == 0;
    const bool anulacion = operacion.compare(QLatin1String("anulacion"), Qt::CaseInsensitive) == 0;
    const bool qr = operacion.compare(QLatin1String("QR"), Qt::CaseInsensitive) == 0;
    if (!alta && !anulacion && !qr) return {};
    const AjustesTbai a = lee_ajustes_tbai();
    if (a.provincia < 0 || a.provincia > 2) return {};
    const UrlsTbai& u = a.pruebas ? estado().UrlsTbaiPruebas[a.provincia]
                                  : estado().UrlsTbaiProduccion[a.provincia];
    return alta ? u.Alta : anulacion ? u.Anulacion : u.Qr;
}

// Each issued series keeps its own chain; rectifying invoices chain with the invoices.
QString cadena_de(const QString& tipo) {
    const ClaseDocumento* c = clase_documento(tipo);
    return c && c->serie_emitida ? c->serie_de : documentos::FacturasVenta;
}

namespace {

// Why the document's issued number cannot be signed: a message of the issuer's chains already took
// it for another invoice (this document has none yet); empty when none did.
QString numero_dado_tbai(BaseDatos& bd, const QString& tipo, qint32 numero, const TurnoCadenaTbai& turno) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT SerieE, NumeroE, Fecha FROM %1 WHERE Numero = ?").arg(cabecera_de(tipo)),
                               TipoRecordset::Dinamico, {numero});
    if (rs->Eof()) return {};
    const QString serie = rs->valor(0).toString(), emitido = QString::number(rs->valor(1).toLongLong());
    QString dada_en;
    const QString otra = turno.numero_ya_dado(serie, emitido, rs->valor(2).toDate().toString(QStringLiteral("dd-MM-yyyy")),
                                              &dada_en);
    if (otra.isEmpty()) return {};
    const QString nombre = QFileInfo(dada_en).fileName();
    const bool propia = QFileInfo(dada_en).absoluteFilePath() == QFileInfo(bd.Name()).absoluteFilePath();
    return QStringLiteral("No se puede encadenar el documento en TicketBAI: el número %1-%2 ya se dio a otra factura (%3), "
                          "cuyo mensaje guarda el encadenamiento de la instalación. Darlo de nuevo declararía a Hacienda "
                          "dos facturas con el mismo número.\n%4Vuelva a emitir la factura: tomará el número siguiente "
                          "libre de la serie.")
        .arg(serie, emitido, otra,
             (propia ? QStringLiteral("Esta empresa (%1) no guarda ya esa factura, pero su mensaje sigue en la cadena. ")
                     : QStringLiteral("La dio la empresa %1 mientras se emitía esta. "))
                 .arg(nombre));
}

}  // namespace

bool encola_tbai(const QString& tipo, qint32 numero) {
    const AjustesTbai a = lee_ajustes_tbai();
    auto bd = empresa();
    std::optional<Firmado> hecho;
    {
        // Everything that can fail before a byte is written.
        const CertificadoTbai cert = certificado(a);
        Transaccion t(*bd);
        const QString etiqueta = bd->valor_consulta(QStringLiteral("SELECT QrLabel FROM %1 WHERE Numero = ?")
                                                        .arg(cabecera_de(tipo)),
                                                    {numero})
                                     .toString();
        if (etiqueta.trimmed().isEmpty()) {
            // The issuer's chain is held from its head's read to the commit.
            auto turno = std::make_shared<TurnoCadenaTbai>(emisor(*bd), cadena_de(tipo), *bd);
            // Its first message, read with the chain held: a number another file (or this one
            // before a restore) gave is never signed for a second invoice.
            if (const QString otra = numero_dado_tbai(*bd, tipo, numero, *turno); !otra.isEmpty())
                throw ErrorTarnex(ErrorTbaiNumeroDado, otra);
            hecho = firma_y_guarda(*bd, tipo, numero, enlace(turno->cabeza()), a, cert, *turno);
            // The signed file takes its place only when the record is committed, with the issue
            // around it when there is one: a rolled-back issue leaves no file for its number, and
            // the head it proposed goes with the turn.
            bd->tras_confirmar([turno, temporal = hecho->temporal, fichero = hecho->fichero] {
                turno->confirma();
                coloca(temporal, fichero);
            });
            t.confirma();
        }
    }
    return hecho.has_value();
}

ResultadoTbai emite_tbai(const QString& tipo, qint32 numero) {
    ResultadoTbai r;
    encola_tbai(tipo, numero);
    const AjustesTbai a = lee_ajustes_tbai();
    auto bd = empresa();
    if (a.provincia == provincia_tbai::Bizkaia) {
        const QString lote = GenerarLoteLroe(tipo == QLatin1String("Tickets de Venta"));
        r = resultado_de(*bd, tipo, numero, QStringLiteral("Alta"), lote);
        if (r.estado == EstadoEnvioTbai::EnCola) r.estado = EstadoEnvioTbai::EnLote;
        return r;
    }
    const ResultadoColaTbai c = procesa_cola_tbai();
    return resultado_de(*bd, tipo, numero, QStringLiteral("Alta"), c.motivo, c.quiza);
}

bool EnviarFacturaTbai(const QString& tipo, qint32 numero) {
    try {
        const ResultadoTbai r = emite_tbai(tipo, numero);
        MsgBox(texto_resultado(r), Botones::Aceptar,
               r.estado == EstadoEnvioTbai::Aceptado ? Icono::Ninguno : Icono::Exclamacion);
        return r.estado == EstadoEnvioTbai::Aceptado;
    } catch (const ErrorTarnex& e) {
        // A refusal of the chain order is the user's to mend, not a failure of the program.
        if (e.numero() == ErrorFechaCadena || e.numero() == ErrorTbaiSustitucion)
            MsgBox(e.descripcion(), Botones::Aceptar, Icono::Exclamacion);
        else muestra_error(e);
        return false;
    }
}

namespace {

// A pass's own connection to the company file: opened by the pass's worker at its first request
// and let go there, so that the interface thread does none of the pass's database work.
struct ConexionPase {
    QString ruta;
    std::shared_ptr<BaseDatos> bd;
    // The caller's connection holds a transaction (an issue inside a larger write): a connection
    // of its own would wait for that hold, and would not see what it wrote. The pass then runs as
    // before, its answers written on the caller's connection, inside that transaction.
    bool en_sitio = false;
    BaseDatos& conecta() {
        if (!bd) bd = BaseDatos::abre(ruta);
        return *bd;
    }
};

// A queued message as the pass read it before its delivery. What it is, whichever row holds it
// after a restore (which may give that row's ID, and its document's number, to others), is the
// signed message itself.
struct MensajeCola {
    qint64 id = 0;
    QString tipo, operacion, url;
    qint32 numero = 0;
    QByteArray mensaje;
    QString firma;   // its SignatureValue
};

// Where the file holds the message now, waiting for its answer: its queue row and that row's
// document (an alta's header signed with this very message, or with none). None when the file
// holds it no more (`respondido`: it holds it answered already).
std::optional<MensajeCola> en_la_cola(BaseDatos& bd, const MensajeCola& m, bool& respondido) {
    respondido = false;
    const QString texto = QString::fromUtf8(m.mensaje);
    std::optional<MensajeCola> r;
    {
        // The row read before, when it still holds the message; else the waiting ones (few,
        // through the state's index).
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT ID, TipoDocumento, Numero, Mensaje, Estado FROM ColaTbai WHERE ID = ? "
                                                  "AND Operacion = ?"),
                                   TipoRecordset::Dinamico, {m.id, m.operacion});
        if (!rs->Eof() && rs->valor(3).toString() == texto) {
            if (rs->valor(4).toString() != Pendiente) {
                respondido = true;
                return std::nullopt;
            }
            r = m;
            r->tipo = rs->valor(1).toString();
            r->numero = rs->valor(2).toInt();
        }
    }
    if (!r) {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT ID, TipoDocumento, Numero, Mensaje FROM ColaTbai WHERE Estado = ? AND "
                                                  "Operacion = ? ORDER BY ID"),
                                   TipoRecordset::Dinamico, {Pendiente, m.operacion});
        for (; !rs->Eof(); rs->MoveNext())
            if (rs->valor(3).toString() == texto) {
                r = m;
                r->id = rs->valor(0).toLongLong();
                r->tipo = rs->valor(1).toString();
                r->numero = rs->valor(2).toInt();
                break;
            }
    }
    if (!r || r->operacion != QLatin1String("Alta")) return r;
    // A header signed with another message is another document's.
    const QString firma_cabecera =
        bd.valor_consulta(QStringLiteral("SELECT SignatureValue FROM %1 WHERE Numero = ?").arg(cabecera_de(r->tipo)), {r->numero})
            .toString();
    if (!firma_cabecera.isEmpty() && firma_cabecera != m.firma) return std::nullopt;
    return r;
}

// Writes the agency's answer to message `m` as the file holds it now (`en`), in one transaction;
// false when the pass must end there (the message did not settle).
bool escribe_respuesta(BaseDatos& bd, const MensajeCola& en, const RespuestaHttpAgencia& h, ResultadoColaTbai& r) {
    std::optional<RespuestaTbai> resp;
    if (h.entregado) resp = lee_respuesta_tbai(h.cuerpo);
    const qint64 id = en.id;
    const QString& tipo = en.tipo;
    const qint32 numero = en.numero;
    const QString& operacion = en.operacion;
    Transaccion t(bd);
    if (!resp) {
        const QString motivo = h.entregado ? QStringLiteral("Respuesta no reconocida del servidor") : h.error;
        // Taken by the agency with an answer that does not say, or gone with no answer: it stays
        // queued as it is, and the same message goes again.
        const bool quiza = h.entregado || h.quiza;
        if (quiza) r.quiza << id;
        historico(bd, en.url, tipo, numero, operacion, quiza ? SinRespuesta : NoEntregado,
                  h.entregado ? QString::fromUtf8(h.cuerpo) : motivo);
        bd.Execute(QStringLiteral("UPDATE ColaTbai SET Intentos = COALESCE(Intentos, 0) + 1, Respuesta = ? WHERE ID = ?"),
                   {motivo, id});
        t.confirma();
        r.motivo = motivo;
        return false;
    }
    const bool ok = resp->aceptada();
    const QString codigos = resp->codigos.join(QStringLiteral("; "));
    historico(bd, en.url, tipo, numero, operacion, ok ? Aceptado : Rechazado, QString::fromUtf8(h.cuerpo));
    bd.Execute(QStringLiteral("UPDATE ColaTbai SET Estado = ?, Intentos = COALESCE(Intentos, 0) + 1, Respuesta = ? WHERE ID = ?"),
               {ok ? Aceptado : Rechazado, ok ? resp->descripcion : codigos, id});
    if (operacion == QLatin1String("Anulacion")) {
        if (ok) {
            // Only the sales invoices carry the cancelled mark.
            const bool con_anulada =
                bd.definicion_tabla(QStringLiteral("Cabecera ") + tipo).posicion_campo(QStringLiteral("Anulada")) >= 0;
            MarcasDocumento m{{QStringLiteral("EstadoTbai"), QStringLiteral("Anulada")}};
            if (con_anulada) m.emplace_back(QStringLiteral("Anulada"), QStringLiteral("3"));
            escribe_cabecera(bd, tipo, numero, m);
            if (con_anulada) ServicioDocumentos::anulacion_aceptada(bd, ServicioDocumentos::clase(tipo), numero);
        } else {
            escribe_cabecera(bd, tipo, numero, {{QStringLiteral("CodigosTbai"), codigos.left(250)}});
            // The agency holds it alive: it counts here as it does there, its dues back and
            // what the cancellation undid done again; what another document took meanwhile
            // is told with the agency's answer.
            const ClaseDocumento* clase = clase_documento(tipo);
            if (clase && !ServicioDocumentos::condicion_no_anulada(bd, clase->tabla_cabecera()).isEmpty())
                if (const QString otros = ServicioDocumentos::anulacion_rechazada(bd, *clase, numero); !otros.isEmpty()) {
                    bd.Execute(QStringLiteral("UPDATE ColaTbai SET Respuesta = ? WHERE ID = ?"),
                               {codigos + QLatin1Char('\n') + otros, id});
                    r.anulaciones_rechazadas << otros;
                }
        }
    } else {
        escribe_cabecera(bd, tipo, numero,
                         {{QStringLiteral("EstadoTbai"), ok ? Aceptado : Rechazado},
                          {QStringLiteral("CodigosTbai"), ok ? QVariant() : QVariant(codigos.left(250))}});
    }
    t.confirma();
    ++r.enviados;
    return true;
}

void (*pausa_respuesta_tbai)(const char*) = nullptr;

QString texto_error(const std::exception& e) {
    if (const auto* t = dynamic_cast<const ErrorTarnex*>(&e)) return t->descripcion();
    return QString::fromLocal8Bit(e.what());
}

// What became of an answer: written into the file (or found there already), and whether the pass
// goes on.
struct Respondido {
    bool escrita = false;
    bool sigue = false;
};

// The agency's answer to message `m`, sent from the company file `ruta`: written on the message
// wherever the file holds it now. While a restore of the file runs, while the file is held past
// the wait, or when the file no longer holds the message waiting, it is kept beside the company
// files and written when the file holds the message and is free: the message never goes again.
Respondido responde(BaseDatos& bd, const QString& ruta, const MensajeCola& m, const RespuestaHttpAgencia& h,
                     ResultadoColaTbai& r) {
    QString por;
    // A restore at another workstation (or in another program here) may be replacing the file: the
    // answer waits for it. One of this program waits for this pass before it holds the file.
    if (restauracion_en_curso(ruta) && !pase_envio::esperado_aqui(ruta)) {
        por = QStringLiteral("se está restaurando una copia de seguridad de la empresa");
    } else {
        try {
            bool respondido = false;
            const std::optional<MensajeCola> en = en_la_cola(bd, m, respondido);
            if (en) return {true, escribe_respuesta(bd, *en, h, r)};
            if (respondido) return {true, true};
            por = QStringLiteral("la empresa ya no tiene ese mensaje pendiente");
        } catch (const std::exception& e) {
            por = texto_error(e);
        }
    }
    try {
        guarda_respuesta_tbai({m.firma, ruta, m.operacion, m.url, h});
        if (pausa_respuesta_tbai) pausa_respuesta_tbai("guardada");
        r.motivo = QStringLiteral("La respuesta de Hacienda al envío de %1 nº %2 no se ha podido anotar en la empresa (%3): "
                                  "queda guardada y se anotará en cuanto se pueda, sin enviarlo de nuevo")
                       .arg(m.tipo, QString::number(m.numero), por);
    } catch (const std::exception& e) {
        r.motivo = QStringLiteral("La respuesta de Hacienda al envío de %1 nº %2 no se ha podido anotar en la empresa (%3) ni "
                                  "guardar aparte (%4): el mismo mensaje se enviará de nuevo")
                       .arg(m.tipo, QString::number(m.numero), por, texto_error(e));
    }
    return {};
}

// The answers kept for the file's messages, written where the file holds them waiting (false when
// the file cannot be written now: they stay kept). One no longer in the file stays kept.
bool escribe_guardadas(BaseDatos& bd, const QString& ruta, ResultadoColaTbai& r) {
    std::vector<RespuestaGuardadaTbai> guardadas;
    try {
        guardadas = respuestas_guardadas_tbai(ruta);
    } catch (const std::exception&) {
        return true;   // the store cannot be read now: what it keeps waits
    }
    for (const RespuestaGuardadaTbai& g : guardadas) {
        MensajeCola m;
        m.operacion = g.operacion;
        m.url = g.url;
        m.firma = g.firma;
        bool respondido = false;
        std::optional<MensajeCola> en;
        {
            // Its message, by its signature, among the waiting rows.
            auto rs = bd.OpenRecordset(QStringLiteral("SELECT ID, TipoDocumento, Numero, Mensaje FROM ColaTbai WHERE Estado = ? AND "
                                                      "Operacion = ? ORDER BY ID"),
                                       TipoRecordset::Dinamico, {Pendiente, g.operacion});
            for (; !rs->Eof() && !m.id; rs->MoveNext()) {
                const QByteArray mensaje = rs->valor(3).toString().toUtf8();
                if (valor_firma_tbai(mensaje) != g.firma) continue;
                m.id = rs->valor(0).toLongLong();
                m.tipo = rs->valor(1).toString();
                m.numero = rs->valor(2).toInt();
                m.mensaje = mensaje;
            }
        }
        if (!m.id) continue;
        en = en_la_cola(bd, m, respondido);
        if (!en) continue;
        escribe_respuesta(bd, *en, g.respuesta, r);
        olvida_respuesta_tbai(ruta, g.firma);
    }
    return true;
}

// The queue of the pass's file, oldest first, one message per delivery; an undelivered message
// ends the pass with its reason in `r`. The addresses are read before the pass, on the interface.
// The answers kept for the file's messages are written first, and a message whose answer is kept
// is never sent again.
FuenteEnviosAgencia fuente_cola(std::shared_ptr<ConexionPase> c, const AjustesTbai& a,
                             std::shared_ptr<ResultadoColaTbai> r) {
    const QString alta = UrlTbai(QStringLiteral("Alta")), baja = UrlTbai(QStringLiteral("anulacion"));
    auto guardadas = std::make_shared<bool>(false);
    return [c, a, r, alta, baja, guardadas]() -> std::optional<PeticionAgencia> {
        BaseDatos* bd = &c->conecta();
        if (!*guardadas) {
            *guardadas = true;
            escribe_guardadas(*bd, c->ruta, *r);
        }
        for (;;) {
            MensajeCola m;
            {
                // Through the state's index: the accepted messages stay, the pending ones are few.
                auto rs = bd->OpenRecordset(QStringLiteral("SELECT ID, TipoDocumento, Numero, Operacion, Mensaje "
                                                           "FROM ColaTbai WHERE Estado = ? ORDER BY ID LIMIT 1"),
                                            TipoRecordset::Dinamico, {Pendiente});
                if (rs->Eof()) return std::nullopt;
                m.id = rs->valor(0).toLongLong();
                m.tipo = rs->valor(1).toString();
                m.numero = rs->valor(2).toInt();
                m.operacion = rs->valor(3).toString();
                m.mensaje = rs->valor(4).toString().toUtf8();
            }
            m.url = m.operacion == QLatin1String("Anulacion") ? baja : alta;
            m.firma = valor_firma_tbai(m.mensaje);
            std::optional<RespuestaGuardadaTbai> guardada;
            try {
                guardada = respuesta_guardada_tbai(c->ruta, m.firma);
            } catch (const std::exception&) {
                // The store cannot be read: what it keeps of this message is not known, and the
                // message waits rather than go a second time.
                r->motivo = QStringLiteral("No se pueden leer las respuestas de Hacienda guardadas en el libro de salidas: "
                                           "los envíos esperan");
                return std::nullopt;
            }
            if (!guardada) {
                auto aplica = [c, r, m](const RespuestaHttpAgencia& h) {
                    return responde(c->conecta(), c->ruta, m, h, *r).sigue;
                };
                return PeticionAgencia{m.url, m.mensaje, opciones(a), aplica};
            }
            // Answered already: written now, never sent again.
            const Respondido hecho = responde(*bd, c->ruta, m, guardada->respuesta, *r);
            if (hecho.escrita) olvida_respuesta_tbai(c->ruta, m.firma);
            if (!hecho.sigue) return std::nullopt;
        }
    };
}

// Starts a pass over the file of `c` holding the company's sending lock for its whole length, its
// database work on its worker over the pass's own connection. Empty when it started; else why not.
QString arranca_pase(const std::shared_ptr<ConexionPase>& c, FuenteEnviosAgencia fuente,
                     std::function<void(const QString&)> fin) {
    if (pase_envio::en_curso()) return QStringLiteral("Otro envío de esta empresa está en curso");
    if (const QString no = pase_envio::rechazo_fichero(c->ruta); !no.isEmpty()) return no;
    auto cerrojo = std::make_shared<CerrojoEnvio>(c->ruta);
    if (!cerrojo->tomado()) return cerrojo->por_que_no();
    // The connection goes with the source, on the thread that opened it.
    auto cierre = std::shared_ptr<void>(nullptr, [c](void*) { c->bd.reset(); });
    auto propia = [cerrojo, cierre, fuente = std::move(fuente)] { return fuente(); };
    const bool iniciado = c->en_sitio ? pase_envio::inicia(std::move(propia), std::move(fin), c->ruta)
                                      : pase_envio::inicia_en_trabajador(std::move(propia), std::move(fin), c->ruta);
    if (!iniciado) return QStringLiteral("Otro envío de esta empresa está en curso");
    return {};
}

std::shared_ptr<ConexionPase> conexion_pase(const std::shared_ptr<BaseDatos>& bd) {
    const bool en_sitio = bd->nivel_transaccion() > 0;
    return std::make_shared<ConexionPase>(ConexionPase{bd->Name(), en_sitio ? bd : nullptr, en_sitio});
}

}  // namespace

ResultadoColaTbai procesa_cola_tbai() {
    ResultadoColaTbai r;
    // A pass already under way (at opening, periodic) ends first; this one then finds what is left.
    if (!pase_envio::espera(TituloPase, TextoPase)) {
        r.cancelado = true;
        r.motivo = pase_envio::texto_cancelado();
        return r;
    }
    if (estado().FicheroEmpresa.isEmpty()) return r;
    auto bd = empresa();
    if (!bd->existe_tabla(QStringLiteral("ColaTbai"))) return r;
    const AjustesTbai a = lee_ajustes_tbai();
    if (a.provincia == provincia_tbai::Bizkaia) {
        // Bizkaia takes its invoices in batches.
        return r;
    }
    auto resultado = std::make_shared<ResultadoColaTbai>();
    const auto c = conexion_pase(bd);
    r.motivo = arranca_pase(c, fuente_cola(c, a, resultado), [resultado](const QString& error) {
        if (!error.isEmpty()) resultado->motivo = error;
    });
    if (!r.motivo.isEmpty()) return r;
    const bool entera = pase_envio::espera(TituloPase, TextoPase);
    r = *resultado;
    r.cancelado = !entera;
    return r;
}

QString rechazo_anulacion_tbai() {
    if (lee_ajustes_tbai().provincia != provincia_tbai::Bizkaia) return {};
    // Bizkaia takes invoices only in LROE batches of new records: a cancellation queued there
    // would wait for ever while the invoice reads as accepted.
    return QStringLiteral("En Bizkaia la anulación no se puede enviar a TicketBAI desde el programa: la factura "
                          "sigue aceptada y no se ha guardado nada.\nPara corregirla, emita una factura rectificativa.");
}

ResultadoTbai anula_tbai(const QString& tipo, qint32 numero) {
    if (const QString r = rechazo_anulacion_tbai(); !r.isEmpty()) throw ErrorTarnex(ErrorSinAnulacion, r);
    const AjustesTbai a = lee_ajustes_tbai();
    auto bd = empresa();
    // The invoice's acceptance may be an answer kept for this file: written first.
    {
        ResultadoColaTbai guardadas;
        escribe_guardadas(*bd, bd->Name(), guardadas);
    }
    std::optional<std::pair<QString, QString>> ficheros;
    QString recibos;
    {
        const CertificadoTbai cert = certificado(a);
        Transaccion t(*bd);
        // Read with the file held, before any message is made: a credited invoice is not cancelled.
        if (const ClaseDocumento* c = clase_documento(tipo))
            if (const QString no = ServicioDocumentos::motivo_no_anulable(*bd, *c, numero); !no.isEmpty())
                throw ErrorRechazo(ErrorNoAnulable, no);
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT SerieE, NumeroE, Fecha, QrLabel, EstadoTbai FROM %1 "
                                                   "WHERE Numero = ?")
                                        .arg(cabecera_de(tipo)),
                                    TipoRecordset::Dinamico, {numero});
        if (rs->Eof() || rs->valor(3).toString().trimmed().isEmpty())
            throw ErrorTarnex(31012, QStringLiteral("El documento no se ha enviado a TicketBAI"));
        if (rs->valor(4).toString() != Aceptado)
            throw ErrorTarnex(31013, QStringLiteral("Solo se puede anular un documento aceptado en TicketBAI"));
        const QString serie = rs->valor(0).toString().trimmed();
        const QString num = QString::number(rs->valor(1).toLongLong());
        const QDate fecha = rs->valor(2).toDate();
        auto emp = bd->OpenRecordset(QStringLiteral("SELECT NIF, [Razon Social] FROM [Datos Empresa]"));
        const QString nif = emp->Eof() ? QString() : emp->valor(0).toString().remove(QLatin1Char('-')).trimmed();
        const QString nombre = emp->Eof() ? QString() : emp->valor(1).toString();
        emp.reset();
        const QByteArray xml = xml_anulacion_tbai(nif, nombre, serie, num, fecha, software());
        const QByteArray firmado = firma_xades_tbai(xml, cert, politica_firma_tbai(a.provincia), ahora());
        const QString destino = firmado_de(fichero_mensaje(tipo, serie, num, QStringLiteral("_anulacion")));
        const QString tmp = escribe_temporal(destino, firmado);
        bd->Execute(QStringLiteral("DELETE FROM ColaTbai WHERE TipoDocumento = ? AND Numero = ? AND "
                                   "Operacion = 'Anulacion' AND Estado = ?"),
                    {tipo, numero, Pendiente});
        bd->Execute(QStringLiteral("INSERT INTO ColaTbai (TipoDocumento, Numero, Operacion, Fichero, "
                                   "Mensaje, Fecha, Estado, Intentos) VALUES (?, ?, 'Anulacion', ?, ?, ?, ?, 0)"),
                    {tipo, numero, destino, QString::fromUtf8(firmado), ahora(), Pendiente});
        // Cancelled from the queued message's own transaction on: no book, bank file or paper
        // takes it as alive while the message waits for the agency.
        const ClaseDocumento& clase = ServicioDocumentos::clase(tipo);
        if (!ServicioDocumentos::condicion_no_anulada(*bd, clase.tabla_cabecera()).isEmpty())
            recibos = ServicioDocumentos::anula(*bd, clase, numero, AnuladaTbai);
        t.confirma();
        ficheros = std::pair{tmp, destino};
    }
    coloca(ficheros->first, ficheros->second);
    const ResultadoColaTbai c = procesa_cola_tbai();
    ResultadoTbai r = resultado_de(*bd, tipo, numero, QStringLiteral("Anulacion"), c.motivo, c.quiza);
    r.recibos = recibos;
    // Refused by the agency: what the cancellation took away is back, and the user is told (with
    // what another document took meanwhile).
    const ClaseDocumento& clase = ServicioDocumentos::clase(tipo);
    if (!ServicioDocumentos::condicion_no_anulada(*bd, clase.tabla_cabecera()).isEmpty() &&
        !ServicioDocumentos::anulada(*bd, clase, numero)) {
        r.recibos = texto_anulacion_rechazada();
        for (const QString& otros : c.anulaciones_rechazadas) r.recibos += QStringLiteral("\n\n") + otros;
    }
    return r;
}

void fija_pausa_respuesta_tbai(void (*pausa)(const char* punto)) { pausa_respuesta_tbai = pausa; }

ResultadoTbai regenera_tbai(const QString& tipo, qint32 numero) {
    const AjustesTbai a = lee_ajustes_tbai();
    auto bd = empresa();
    // An answer of the agency kept for this file is written first: the message it answers may be
    // the one this would replace.
    {
        ResultadoColaTbai guardadas;
        escribe_guardadas(*bd, bd->Name(), guardadas);
    }
    std::optional<Firmado> hecho;
    {
        const CertificadoTbai cert = certificado(a);
        Transaccion t(*bd);
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT tbai, EstadoTbai, SerieFacturaAnterior, "
                                                   "NumFacturaAnterior, FechaExpedicionFacturaAnterior, "
                                                   "SignatureValueFirmaFacturaAnterior FROM %1 WHERE Numero = ?")
                                        .arg(cabecera_de(tipo)),
                                    TipoRecordset::Dinamico, {numero});
        if (rs->Eof()) throw ErrorTarnex(31012, QStringLiteral("No existe el documento ") + QString::number(numero));
        const QString id = rs->valor(0).toString();
        if (rs->valor(1).toString() == Aceptado || rs->valor(1).toString() == QLatin1String("Anulada"))
            throw ErrorTarnex(31014, QStringLiteral("No se puede regenerar un documento aceptado en TicketBAI"));
        // A queued message that went without an answer may be at the agency: a new, different one
        // would declare the invoice twice. The queue sends it again until the agency answers.
        if (quiza_en_hacienda(*bd, tipo, numero, QStringLiteral("Alta"), true))
            throw ErrorTarnex(ErrorTbaiQuizaEnviado,
                              QStringLiteral("No se puede regenerar: un envío de este documento quedó sin respuesta de "
                                             "Hacienda, que puede tenerlo ya, y un mensaje nuevo lo declararía dos "
                                             "veces.\nEl programa volverá a enviar el mismo mensaje hasta que Hacienda "
                                             "conteste."));
        auto turno = std::make_shared<TurnoCadenaTbai>(emisor(*bd), cadena_de(tipo), *bd);
        QString cabeza_id;
        const std::optional<EncadenamientoTbai> actual = enlace(turno->cabeza(), &cabeza_id);
        if (!id.isEmpty() && cabeza_id != id)
            throw ErrorTarnex(31015, QStringLiteral("No se puede regenerar: otro documento se encadena a este"));
        std::optional<EncadenamientoTbai> anterior;
        if (!id.isEmpty()) {
            if (!rs->valor(3).toString().isEmpty())
                anterior = EncadenamientoTbai{rs->valor(2).toString(), rs->valor(3).toString(),
                                              rs->valor(4).toString(), rs->valor(5).toString()};
        } else {
            anterior = actual;
        }
        rs.reset();
        hecho = firma_y_guarda(*bd, tipo, numero, anterior, a, cert, *turno);
        bd->tras_confirmar([turno] { turno->confirma(); });
        t.confirma();
    }
    coloca(hecho->temporal, hecho->fichero);
    const ResultadoColaTbai c = procesa_cola_tbai();
    return resultado_de(*bd, tipo, numero, QStringLiteral("Alta"), c.motivo, c.quiza);
}

namespace {

// The year an LROE record is filed in: that of the invoice's own issue date in its message (the
// first FechaExpedicionFactura, before any of a rectified invoice), else of its stored date.
int ejercicio_registro(BaseDatos& bd, const QString& tipo, qint32 numero, const QByteArray& mensaje) {
    QXmlStreamReader x(mensaje);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("FechaExpedicionFactura")) {
            const QDate d = fecha_cadena(x.readElementText().trimmed());
            if (d.isValid()) return d.year();
            break;
        }
    }
    const QDate d = bd.valor_consulta(QStringLiteral("SELECT Fecha FROM %1 WHERE Numero = ?").arg(cabecera_de(tipo)),
                                      {numero})
                        .toDate();
    return d.isValid() ? d.year() : hoy().year();
}

// Records of a batch the agency took without an answer may be filed already: a new batch leaves
// them out unless the user, having checked, presents them again.
QString fuera_de_lotes_sin_respuesta() {
    return QStringLiteral("AND NOT COALESCE(") + EnLoteSinRespuesta + QStringLiteral(", 0)");
}

// Bizkaia: the batch of the waiting invoices (or tickets) of `bd`, built when the pass asks for
// it; `resultado` gets the batch's state or why it was not delivered. A batch declares one year,
// that of its invoices: it takes the waiting records of the oldest one's year, not yet in
// `hechos`, and adds that year to `hechos`; the others wait for the next batch.
std::optional<PeticionAgencia> lote_lroe(const std::shared_ptr<ConexionPase>& c, const AjustesTbai& a,
                                      const QString& url, bool fisica, bool tickets,
                                      const std::shared_ptr<QString>& resultado, std::set<int>& hechos,
                                      const std::shared_ptr<QStringList>& partes, bool con_sin_respuesta) {
    BaseDatos* bd = &c->conecta();
    const QString modelo = fisica ? QStringLiteral("140") : QStringLiteral("240");
    struct Registro {
        qint64 id;
        QString tipo;
        qint32 numero;
        QByteArray mensaje;
        QString epigrafe;
    };
    std::vector<Registro> registros;
    {
        auto rs = bd->OpenRecordset(
            QStringLiteral("SELECT ID, TipoDocumento, Numero, Mensaje FROM ColaTbai WHERE Estado = ? AND "
                           "Operacion = 'Alta' AND TipoDocumento %1 'Tickets de Venta' %2ORDER BY ID")
                .arg(tickets ? QStringLiteral("=") : QStringLiteral("<>"),
                     con_sin_respuesta ? QString() : fuera_de_lotes_sin_respuesta() + QLatin1Char(' ')),
            TipoRecordset::Dinamico, {Pendiente});
        for (; !rs->Eof(); rs->MoveNext())
            registros.push_back({rs->valor(0).toLongLong(), rs->valor(1).toString(), rs->valor(2).toInt(),
                                 rs->valor(3).toString().toUtf8(), {}});
    }
    std::optional<int> ejercicio;
    std::erase_if(registros, [&](const Registro& reg) {
        const int e = ejercicio_registro(*bd, reg.tipo, reg.numero, reg.mensaje);
        if (hechos.count(e)) return true;
        if (!ejercicio) ejercicio = e;
        return e != *ejercicio;
    });
    if (registros.empty()) return std::nullopt;
    hechos.insert(*ejercicio);
    std::vector<QByteArray> firmados;
    std::vector<QString> epigrafes;
    for (Registro& reg : registros) {
        if (fisica) {
            // The heading of the document's first article, else the company's.
            reg.epigrafe = bd->valor_consulta(
                                 QStringLiteral("SELECT e.Epigrafe FROM %1 l JOIN Articulos a ON a.Referencia = l.Articulo "
                                                "JOIN Epigrafes e ON e.num = a.Epigrafe WHERE l.Numero = ? "
                                                "ORDER BY l.Linea LIMIT 1")
                                     .arg(cita_identificador(QStringLiteral("Lineas ") + reg.tipo)),
                                 {reg.numero})
                               .toString();
            if (reg.epigrafe.isEmpty())
                reg.epigrafe = bd->valor_consulta(QStringLiteral("SELECT Epigrafe FROM Epigrafes ORDER BY num LIMIT 1")).toString();
        }
        firmados.push_back(reg.mensaje);
        epigrafes.push_back(reg.epigrafe);
    }
    auto emp = bd->OpenRecordset(QStringLiteral("SELECT NIF, [Razon Social] FROM [Datos Empresa]"));
    const QString nif = emp->Eof() ? QString() : emp->valor(0).toString().remove(QLatin1Char('-')).trimmed();
    const QString nombre = emp->Eof() ? QString() : emp->valor(1).toString();
    emp.reset();
    const QByteArray lote = xml_lote_lroe(modelo, nif, nombre, *ejercicio, firmados, epigrafes);
    qint64 id_lote = 0;
    QString carpeta;
    {
        Transaccion t(*bd);
        bd->Execute(QStringLiteral("INSERT INTO LotesLroe (Fecha, Modelo, Tickets, Estado) VALUES (?, ?, ?, ?)"),
                    {ahora(), modelo, tickets, Pendiente});
        id_lote = bd->valor_consulta(QStringLiteral("SELECT max(ID) FROM LotesLroe")).toLongLong();
        // A dated folder of its own for each batch.
        carpeta = ruta_programa(QStringLiteral("Tbai/Lore/") +
                                (tickets ? QStringLiteral("Tickets/") : QStringLiteral("Facturas/")) +
                                ahora().toString(QStringLiteral("yyyyMMdd_HHmmss_")) + QString::number(id_lote));
        bd->Execute(QStringLiteral("UPDATE LotesLroe SET Carpeta = ? WHERE ID = ?"), {carpeta, id_lote});
        for (const Registro& reg : registros)
            bd->Execute(QStringLiteral("UPDATE ColaTbai SET Lote = ? WHERE ID = ?"), {id_lote, reg.id});
        const QString fichero = carpeta + QStringLiteral("/lote.xml");
        const QString tmp = escribe_temporal(fichero, lote);
        t.confirma();
        coloca(tmp, fichero);
    }
    OpcionesEnvioAgencia o = opciones(a);
    const QString datos = QStringLiteral("{\"con\":\"LROE\",\"apa\":\"1.1\",\"inte\":{\"nif\":\"%1\",\"nrs\":\"%2\"},"
                                         "\"drs\":{\"mode\":\"%3\",\"ejer\":\"%4\"}}")
                              .arg(nif, QString(nombre).replace(QLatin1Char('"'), QLatin1Char('\'')), modelo,
                                   QString::number(*ejercicio));
    o.cabeceras = {{"Accept-Encoding", "gzip"},
                   {"Content-Encoding", "gzip"},
                   {"eus-bizkaia-n3-version", "1.0"},
                   {"eus-bizkaia-n3-content-type", "application/xml"},
                   {"eus-bizkaia-n3-data", datos.toUtf8()}};
    auto aplica = [c, registros, url, id_lote, resultado, partes, ejercicio = *ejercicio](const RespuestaHttpAgencia& h) {
        BaseDatos* bd = &c->conecta();
        QByteArray cuerpo = h.cuerpo;
        if (cuerpo.startsWith("\x1f\x8b")) cuerpo = descomprime_gzip(cuerpo);
        const QString tipo_respuesta = QString::fromUtf8(h.cabecera("eus-bizkaia-n3-tipo-respuesta"));
        // The state of each record, in the order they were sent.
        QStringList estados, errores;
        if (h.entregado) {
            QXmlStreamReader x(cuerpo);
            QString error;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == QLatin1String("Registro")) error.clear();
                else if (x.isStartElement() && x.name() == QLatin1String("EstadoRegistro")) estados << x.readElementText().trimmed();
                else if (x.isStartElement() && (x.name() == QLatin1String("CodigoErrorRegistro") ||
                                                x.name() == QLatin1String("DescripcionErrorRegistroES")))
                    error += (error.isEmpty() ? QString() : QStringLiteral(": ")) + x.readElementText().trimmed();
                else if (x.isEndElement() && x.name() == QLatin1String("Registro")) errores << error;
            }
        }
        // Taken with an answer that says nothing of the batch: it may be filed, as one never answered.
        const bool sin_estado = h.entregado && tipo_respuesta.isEmpty() && estados.isEmpty();
        Transaccion t(*bd);
        if (!h.entregado || sin_estado) {
            const bool quiza = h.quiza || sin_estado;
            const QString error = sin_estado ? QStringLiteral("Respuesta no reconocida del servidor") : h.error;
            const QString estado_lote = quiza ? SinRespuesta : NoEntregado;
            bd->Execute(QStringLiteral("UPDATE LotesLroe SET Estado = ?, Respuesta = ? WHERE ID = ?"),
                        {estado_lote, sin_estado ? QString::fromUtf8(cuerpo) : error, id_lote});
            for (const Registro& reg : registros) {
                historico(*bd, url, reg.tipo, reg.numero, QStringLiteral("LROE"), estado_lote, error);
                bd->Execute(QStringLiteral("UPDATE ColaTbai SET Intentos = COALESCE(Intentos, 0) + 1, Respuesta = ? WHERE ID = ?"),
                            {error, reg.id});
            }
            t.confirma();
            *resultado = quiza ? QStringLiteral("El lote LROE puede haberse presentado: %1.\nHacienda puede tenerlo "
                                                "ya: compruebe en su sede electrónica si lo ha recibido antes de "
                                                "presentar otro lote.")
                                     .arg(error)
                               : error;
            return false;
        }
        bd->Execute(QStringLiteral("UPDATE LotesLroe SET Estado = ?, Identificativo = ?, Respuesta = ? WHERE ID = ?"),
                    {tipo_respuesta, QString::fromUtf8(h.cabecera("eus-bizkaia-n3-identificativo")),
                     QString::fromUtf8(cuerpo), id_lote});
        for (std::size_t i = 0; i < registros.size(); ++i) {
            const Registro& reg = registros[i];
            QString e = static_cast<qsizetype>(i) < estados.size() ? estados[static_cast<qsizetype>(i)]
                                                                   : (tipo_respuesta == QLatin1String("Correcto") ? QStringLiteral("Correcto") : QString());
            const bool ok = e == QLatin1String("Correcto") || e == QLatin1String("Aceptado con errores");
            const QString err = static_cast<qsizetype>(i) < errores.size() ? errores[static_cast<qsizetype>(i)] : QString();
            historico(*bd, url, reg.tipo, reg.numero, QStringLiteral("LROE"), ok ? Aceptado : Rechazado,
                      e + (err.isEmpty() ? QString() : QStringLiteral(" ") + err));
            bd->Execute(QStringLiteral("UPDATE ColaTbai SET Estado = ?, Intentos = COALESCE(Intentos, 0) + 1, Respuesta = ? WHERE ID = ?"),
                        {ok ? Aceptado : Rechazado, err, reg.id});
            escribe_cabecera(*bd, reg.tipo, reg.numero,
                             {{QStringLiteral("EstadoTbai"), ok ? Aceptado : Rechazado},
                              {QStringLiteral("CodigosTbai"), ok ? QVariant() : QVariant(err.left(250))}});
        }
        t.confirma();
        // A pass that sends the batches of two years tells the state of each.
        partes->append(QStringLiteral("Ejercicio %1: %2").arg(ejercicio).arg(tipo_respuesta));
        *resultado = partes->size() == 1 ? tipo_respuesta : partes->join(QStringLiteral("; "));
        return true;
    };
    return PeticionAgencia{url, comprime_gzip(lote), o, aplica};
}

// The batches a pass in Bizkaia sends: the invoices', then the tickets'.
FuenteEnviosAgencia fuente_lotes(std::shared_ptr<ConexionPase> c, const AjustesTbai& a, QList<bool> clases,
                              std::shared_ptr<QString> resultado, bool con_sin_respuesta = false) {
    auto partes = std::make_shared<QStringList>();
    std::set<int> hechos;
    bool sin_anulaciones = false;
    // What the pass needs of the settings, read on the interface before it starts.
    const QString url = UrlTbai(QStringLiteral("Alta"));
    const QString sin_anulacion = rechazo_anulacion_tbai();
    const bool fisica = LeerConfiguracion(QStringLiteral("face"), QStringLiteral("Persona"), QString()) ==
                        QLatin1String("Fisica");
    return [c, a, url, sin_anulacion, fisica, clases, resultado, partes, hechos, sin_anulaciones,
            con_sin_respuesta]() mutable -> std::optional<PeticionAgencia> {
        BaseDatos* bd = &c->conecta();
        if (!sin_anulaciones) {
            // Cancellations queued before Bizkaia refused them would wait for ever: they are
            // closed with the reason, and their invoices stay accepted.
            // The invoices read alive again here too, their dues back.
            Transaccion t(*bd);
            std::vector<std::pair<QString, qint32>> anuladas;
            {
                auto rs = bd->OpenRecordset(QStringLiteral("SELECT TipoDocumento, Numero FROM ColaTbai WHERE Operacion = "
                                                           "'Anulacion' AND Estado = ?"),
                                            TipoRecordset::Dinamico, {Pendiente});
                for (; !rs->Eof(); rs->MoveNext()) anuladas.emplace_back(rs->valor(0).toString(), rs->valor(1).toInt());
            }
            bd->Execute(QStringLiteral("UPDATE ColaTbai SET Estado = ?, Respuesta = ? WHERE Operacion = 'Anulacion' "
                                       "AND Estado = ?"),
                        {Rechazado, sin_anulacion, Pendiente});
            for (const auto& [tipo, numero] : anuladas)
                if (const ClaseDocumento* c = clase_documento(tipo);
                    c && !ServicioDocumentos::condicion_no_anulada(*bd, c->tabla_cabecera()).isEmpty())
                    if (const QString otros = ServicioDocumentos::anulacion_rechazada(*bd, *c, numero); !otros.isEmpty())
                        bd->Execute(QStringLiteral("UPDATE ColaTbai SET Respuesta = ? WHERE TipoDocumento = ? AND "
                                                   "Numero = ? AND Operacion = 'Anulacion' AND Estado = ?"),
                                    {sin_anulacion + QLatin1Char('\n') + otros, tipo, numero, Rechazado});
            t.confirma();
            sin_anulaciones = true;
        }
        // Each class sends one batch per year of its waiting records.
        while (!clases.isEmpty()) {
            if (auto p = lote_lroe(c, a, url, fisica, clases.first(), resultado, hechos, partes, con_sin_respuesta))
                return p;
            clases.removeFirst();
            hechos.clear();
        }
        return std::nullopt;
    };
}

}  // namespace

int registros_lote_sin_respuesta(bool tickets) {
    auto bd = empresa();
    if (!bd->existe_tabla(QStringLiteral("ColaTbai"))) return 0;
    return bd->valor_consulta(QStringLiteral("SELECT count(*) FROM ColaTbai WHERE Estado = ? AND Operacion = 'Alta' "
                                             "AND TipoDocumento %1 'Tickets de Venta' AND %2")
                                  .arg(tickets ? QStringLiteral("=") : QStringLiteral("<>"), EnLoteSinRespuesta),
                              {Pendiente})
        .toInt();
}

QString GenerarLoteLroe(bool tickets, bool con_sin_respuesta) {
    if (!pase_envio::espera(TituloPase, TextoPase)) return pase_envio::texto_cancelado();
    const AjustesTbai a = lee_ajustes_tbai();
    auto bd = empresa();
    auto resultado = std::make_shared<QString>();
    const auto c = conexion_pase(bd);
    const QString no = arranca_pase(c, fuente_lotes(c, a, {tickets}, resultado, con_sin_respuesta),
                                    [resultado](const QString& error) {
        if (!error.isEmpty()) *resultado = error;
    });
    if (!no.isEmpty()) return no;
    pase_envio::espera(TituloPase, TextoPase);
    return *resultado;
}

bool inicia_envio_tbai() {
    if (estado().FicheroEmpresa.isEmpty() || pase_envio::en_curso()) return false;
    // Off: nothing else of its settings is read.
    if (!tbai_activo()) return false;
    const AjustesTbai a = lee_ajustes_tbai();
    auto bd = empresa();
    if (!bd->existe_tabla(QStringLiteral("ColaTbai"))) return false;
    const auto c = conexion_pase(bd);
    FuenteEnviosAgencia fuente = a.provincia == provincia_tbai::Bizkaia
                                  ? fuente_lotes(c, a, {false, true}, std::make_shared<QString>())
                                  : fuente_cola(c, a, std::make_shared<ResultadoColaTbai>());
    // Whatever stops it, the queue keeps every message for the next pass.
    return arranca_pase(c, std::move(fuente), {}).isEmpty();
}

QString ComprobarNifCliente(qint32 numero, const QString& tipo) {
    auto bd = empresa();
    auto emp = bd->OpenRecordset(QStringLiteral("SELECT * FROM [Datos Empresa]"));
    if (emp->Eof()) return QStringLiteral("El Nombre Fiscal No esta relleno correctamente en Datos de Empresa");
    auto col = [&](const char* n) {
        return emp->posicion_campo(QString::fromLatin1(n)) >= 0 ? emp->valor(QString::fromLatin1(n)).toString().trimmed() : QString();
    };
    if (LeerConfiguracion(QStringLiteral("face"), QStringLiteral("Persona"), QString()) == QLatin1String("Fisica") &&
        (col("NombreF").isEmpty() || col("1apellido").isEmpty()))
        return QStringLiteral("El nombre y Apellidos no esta relleno correctamente en Datos de Empresa");
    if (emp->valor(QStringLiteral("Razon Social")).toString().trimmed().isEmpty())
        return QStringLiteral("El Nombre Fiscal No esta relleno correctamente en Datos de Empresa");
    if (!letra_nif_correcta(col("NIF").remove(QLatin1Char('-')).remove(QLatin1Char(' '))))
        return QStringLiteral("DNI/NIF de la Empresa no es correcto");
    emp.reset();
    const QString tabla = QStringLiteral("Cabecera ") + tipo;
    if (!bd->existe_tabla(tabla)) return {};
    QVariant cliente;
    {
        auto doc = bd->OpenRecordset(QStringLiteral("SELECT Cliente, Fecha, QrLabel FROM %1 WHERE Numero = ?")
                                         .arg(cita_identificador(tabla)),
                                     TipoRecordset::Dinamico, {numero});
        if (doc->Eof()) return {};
        cliente = doc->valor(0);
        // A document not chained yet must not come before the chain's head.
        if (doc->valor(2).toString().trimmed().isEmpty() && bd->existe_tabla(QStringLiteral("cadena"))) {
            const QVariant v = doc->valor(1);
            const QDate fecha = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date()
                                : v.typeId() == QMetaType::QDate   ? v.toDate()
                                                                    : QDate::fromString(v.toString().left(10), Qt::ISODate);
            if (const QString r = rechazo_cadena(cabeza(*bd, cadena_de(tipo)), fecha); !r.isEmpty()) return r;
        }
    }
    if (cliente.isNull()) return {};
    auto cli = bd->OpenRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Codigo = ?"),
                                 TipoRecordset::Dinamico, {cliente});
    if (cli->Eof()) return {};
    const QString pais = cli->posicion_campo(QStringLiteral("PaisAlfa2")) >= 0
                             ? cli->valor(QStringLiteral("PaisAlfa2")).toString().trimmed().toUpper()
                             : QString();
    if (!pais.isEmpty() && pais != QLatin1String("ES")) return {};
    const QString nif = cli->valor(QStringLiteral("NIF")).toString().remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    if (!letra_nif_correcta(nif)) return QStringLiteral("DNI/NIF del cliente no es correcto");
    return {};
}

qint32 CrearRectificativaDesdeFactura(qint32 numero) {
    try {
        auto bd = empresa();
        QString serie = LeerConfiguracion(QStringLiteral("Opciones"), QStringLiteral("SerieRectificativa"), QString()).trimmed();
        if (serie.isEmpty()) serie = QStringLiteral("13");
        const ClaseDocumento& rectificativas = ServicioDocumentos::clase(documentos::RectificativasVenta);
        qint32 nuevo = 0;
        QString saldo;
        // A refusal met with the file held (rectified already, at this workstation or another) is
        // told as the service words it, nothing written, once the file is let go.
        const QString rechazo = [&]() -> QString {
            Transaccion t(*bd);
            if (bd->valor_consulta(QStringLiteral("SELECT count(*) FROM [Cabecera Facturas de Venta] WHERE Numero = ?"),
                                   {numero})
                    .toInt() == 0)
                throw ErrorTarnex(errores::SinRegistroActual,
                                  QStringLiteral("No existe la factura ") + QString::number(numero));
            // The next number of its series (a full series is refused), dated the day it is made: a
            // copied date would put it before invoices issued since, in its series and in the chain.
            nuevo = ServicioDocumentos::numero_nuevo(*bd, rectificativas, a_largo(serie));
            // Made as the window makes it without TicketBAI, so the goods come back into stock and
            // the receipts are written; the original's issued identity, chain and seal stay its own.
            const ResultadoDocumento hecha = ServicioDocumentos::convierte(
                *bd, ServicioDocumentos::clase(documentos::FacturasVenta), numero, rectificativas, nuevo);
            if (hecha.estado == ResultadoDocumento::Estado::Rechazado && !hecha.texto.isEmpty()) return hecha.texto;
            if (!hecha.ok())
                throw ErrorTarnex(errores::SinRegistroActual, QStringLiteral("La factura ") + QString::number(numero) +
                                                                  QStringLiteral(" no tiene líneas"));
            saldo = hecha.texto;
            t.confirma();
            return {};
        }();
        if (!rechazo.isEmpty()) {
            MsgBox(rechazo, Botones::Aceptar, Icono::Informacion);
            return 0;
        }
        MsgBox(QStringLiteral("Factura Rectificativa Creada correctamente") +
               (saldo.isEmpty() ? QString() : QStringLiteral("\n\n") + saldo));
        return nuevo;
    } catch (const std::exception& e) {
        muestra_error(e);
        return 0;
    }
}

QString GenerarXmlTbai(const QString& tipo, qint32 numero, bool regenerar) {
    auto bd = empresa();
    FacturaFiscal f = carga_factura_fiscal(*bd, tipo, numero);
    const QString fichero = fichero_mensaje(tipo, f.serie, f.numero_emitido);
    const QString firmado = firmado_de(fichero);
    const QString guardada = bd->valor_consulta(QStringLiteral("SELECT SignatureValue FROM %1 WHERE Numero = ?")
                                                    .arg(cabecera_de(tipo)),
                                                {numero})
                                 .toString();
    if (!regenerar && !guardada.isEmpty() && QFile::exists(firmado)) {
        QFile ff(firmado);
        if (ff.open(QIODevice::ReadOnly) && valor_firma_tbai(ff.readAll()) == guardada) return firmado;
    }
    // The chain the message would join now; only issuing moves it.
    const QByteArray xml = xml_factura_tbai(f, cabeza(*bd, cadena_de(tipo)), software(), dispositivo(*bd));
    coloca(escribe_temporal(fichero, xml), fichero);
    return fichero;
}

QString FirmarXmlTbai(const QString& certificado_, const QString& clave, const QString& fichero, bool forzar) {
    const QString destino = firmado_de(fichero);
    if (!forzar && QFile::exists(destino)) return destino;
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorTarnex(errores::ArchivoNoEncontrado, QStringLiteral("No se puede leer el fichero ") + fichero);
    const CertificadoTbai cert = CertificadoTbai::carga(certificado_, clave);
    const QByteArray firmado = firma_xades_tbai(f.readAll(), cert, politica_firma_tbai(lee_ajustes_tbai().provincia), ahora());
    coloca(escribe_temporal(destino, firmado), destino);
    return destino;
}

QString GuardarQrTbai(const QString& fichero, qint32 numero, const QString& tipo) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString sv = valor_firma_tbai(f.readAll());
    if (sv.isEmpty()) return {};   // an unsigned message gets no identifier
    auto bd = empresa();
    FacturaFiscal fa = carga_factura_fiscal(*bd, tipo, numero);
    const QString id = identificador_tbai(fa.emisor_nif, fa.fecha, sv);
    const QString qr = url_qr_tbai(UrlTbai(QStringLiteral("QR")), id, fa.serie, fa.numero_emitido, importe_tbai(fa.total));
    Transaccion t(*bd);
    escribe_cabecera(*bd, tipo, numero,
                     {{QStringLiteral("QrLabel"), id}, {QStringLiteral("QrContenido"), qr}, {QStringLiteral("SignatureValue"), sv}});
    t.confirma();
    return id;
}

QString EnviarTbai(const QString& certificado_, const QString& clave, const QString& fichero, const QString& url,
                   qint32 numero, bool) {
    if (fichero.isEmpty()) return {};
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return {};
    AjustesTbai a = lee_ajustes_tbai();
    a.certificado = certificado_;
    a.clave = clave;
    const QByteArray mensaje = f.readAll();
    RespuestaHttpAgencia h;
    espera_red(QStringLiteral("TicketBAI"), QStringLiteral("Enviando a TicketBAI ..."),
               [&](const std::function<bool()>& parar) { h = envia_https_agencia(url, mensaje, opciones(a), parar); });
    const std::optional<RespuestaTbai> r = h.entregado ? lee_respuesta_tbai(h.cuerpo) : std::nullopt;
    const bool quiza = h.quiza || (h.entregado && !r);
    const QString respuesta = h.entregado ? QString::fromUtf8(h.cuerpo)
                              : quiza     ? texto_quiza_enviado_tbai(h.error)
                                          : h.error;
    auto bd = empresa();
    historico(*bd, url, QStringLiteral("Facturas de Venta"), numero, QStringLiteral("Alta"),
              r ? (r->aceptada() ? Aceptado : Rechazado) : quiza ? SinRespuesta : NoEntregado,
              respuesta);
    return respuesta;
}

}  // namespace tarnex

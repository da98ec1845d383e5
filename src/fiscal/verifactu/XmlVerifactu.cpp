/*
 * Writes VERI*FACTU records as XML and checks them against the AEAT's schemas. A registration or
 * cancellation is streamed into a bare element that carries its own namespace declaration; the
 * envelope builder then joins such elements, as bytes, under one header. The check wraps a single
 * record in that same envelope, so what is validated has the shape of what is sent. The small
 * helpers write into the caller's writer, and the order of the calls is the order of the elements
 * in the output. The compiled schema is the only state shared between calls.
 */
#include "fiscal/verifactu/XmlVerifactu.h"

#include "fiscal/esquemas/EsquemasXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <mutex>

// Stands outside `tarnex` because Q_INIT_RESOURCE declares the resource's initialiser in the scope
// where it is used, and inside a namespace the name would not link.
static void inicia_recursos_verifactu() { Q_INIT_RESOURCE(verifactu); }

namespace tarnex {

// Identifies the vocabulary; nothing is fetched from it. The stream writer and the hand-built
// envelope must both use this same string, or records and header would fall into different
// namespaces.
const QString NsSuministroInformacion = QStringLiteral(
    "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/tike/cont/ws/"
    "SuministroInformacion.xsd");
const QString NsSuministroLR = QStringLiteral(
    "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/tike/cont/ws/"
    "SuministroLR.xsd");

namespace {

// Writes the element even when the value is empty. The writer escapes the value, so callers pass
// plain text; the name must be Latin-1, as the literals used here are.
void texto(QXmlStreamWriter& w, const char* nombre, const QString& valor) {
    w.writeTextElement(NsSuministroInformacion, QString::fromLatin1(nombre), valor);
}

// Leaves an empty value out altogether, since an absent element and an empty one are different
// things to a schema.
void opcional(QXmlStreamWriter& w, const char* nombre, const QString& valor) {
    if (!valor.isEmpty()) texto(w, nombre, valor);
}

// The three values are the same for both kinds of record; `anulada` only switches to the element
// names of a cancelled invoice. With it, the number goes into NumSerieFacturaAnulada instead of
// NumSerieFactura.
void id_factura(QXmlStreamWriter& w, const char* elemento, const IdFacturaVerifactu& id, bool anulada = false) {
    w.writeStartElement(NsSuministroInformacion, QString::fromLatin1(elemento));
    texto(w, anulada ? "IDEmisorFacturaAnulada" : "IDEmisorFactura", id.nif);
    texto(w, anulada ? "NumSerieFacturaAnulada" : "NumSerieFactura", id.num_serie);
    texto(w, anulada ? "FechaExpedicionFacturaAnulada" : "FechaExpedicionFactura", id.fecha);
    w.writeEndElement();
}

// Links the record to the one before it in the chain. Without a previous record it writes
// PrimerRegistro and ignores `huella`; with one, `huella` must be the previous record's, not that
// of the record being written.
void encadenamiento(QXmlStreamWriter& w, const std::optional<IdFacturaVerifactu>& anterior, const QString& huella) {
    w.writeStartElement(NsSuministroInformacion, QStringLiteral("Encadenamiento"));
    if (!anterior) {
        texto(w, "PrimerRegistro", QStringLiteral("S"));
    } else {
        w.writeStartElement(NsSuministroInformacion, QStringLiteral("RegistroAnterior"));
        texto(w, "IDEmisorFactura", anterior->nif);
        texto(w, "NumSerieFactura", anterior->num_serie);
        texto(w, "FechaExpedicionFactura", anterior->fecha);
        texto(w, "Huella", huella);
        w.writeEndElement();
    }
    w.writeEndElement();
}

QString si_no(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }

void sistema(QXmlStreamWriter& w, const SistemaVerifactu& s) {
    w.writeStartElement(NsSuministroInformacion, QStringLiteral("SistemaInformatico"));
    texto(w, "NombreRazon", s.nombre_razon);
    texto(w, "NIF", s.nif);
    texto(w, "NombreSistemaInformatico", s.nombre_sistema);
    texto(w, "IdSistemaInformatico", s.id_sistema);
    texto(w, "Version", s.version);
    texto(w, "NumeroInstalacion", s.numero_instalacion);
    texto(w, "TipoUsoPosibleSoloVerifactu", si_no(s.solo_verifactu));
    texto(w, "TipoUsoPosibleMultiOT", si_no(s.multi_ot));
    texto(w, "IndicadorMultiplesOT", si_no(s.multiples_ot));
    w.writeEndElement();
}

// Opens the root element and leaves it open: the caller must close it. The namespace is declared
// first so that it lands on this root with the prefix sum1; declared later, the writer would
// already have made up a prefix of its own.
void empieza(QXmlStreamWriter& w, const char* elemento) {
    w.writeNamespace(NsSuministroInformacion, QStringLiteral("sum1"));
    w.writeStartElement(NsSuministroInformacion, QString::fromLatin1(elemento));
}

// The compiled schema of a send, made once from the copies compiled into the program.
xmlSchemaPtr esquema() {
    // The flag and the pointer live as long as the process, so later calls reuse one compiled
    // schema and threads arriving together wait for the first. A null result is kept too: once
    // compilation has returned null, it is not tried again.
    static std::once_flag hecho;
    static xmlSchemaPtr compilado = nullptr;
    std::call_once(hecho, [] {
        // The resources must be registered before the next statement reads them by their
        // `:/verifactu/` path.
        inicia_recursos_verifactu();
        compilado = compila_esquema_recursos(QStringLiteral(":/verifactu/"),
                                             {QStringLiteral("verifactu/offline-SuministroLR.xsd"),
                                              QStringLiteral("verifactu/SuministroLR.xsd"),
                                              QStringLiteral("verifactu/SuministroInformacion.xsd"),
                                              QStringLiteral("xmldsig/xmldsig-core-schema.xsd")});
    });
    return compilado;
}

}  // namespace

// Fields are written in the sequence the schema expects, so a new one has to go in at its place
// and not simply at the end. Amounts and dates arrive as finished text and are copied without
// formatting or arithmetic.
QByteArray xml_registro_alta(const RegistroAltaVerifactu& r) {
    QByteArray salida;
    QXmlStreamWriter w(&salida);
    empieza(w, "RegistroAlta");
    texto(w, "IDVersion", QStringLiteral("1.0"));
    id_factura(w, "IDFactura", r.id);
    texto(w, "NombreRazonEmisor", r.nombre_emisor);
    opcional(w, "Subsanacion", r.subsanacion);
    opcional(w, "RechazoPrevio", r.rechazo_previo);
    texto(w, "TipoFactura", r.tipo_factura);
    opcional(w, "TipoRectificativa", r.tipo_rectificativa);
    // The wrapper is written only when there is something to put in it; an empty list leaves no
    // empty FacturasRectificadas behind.
    if (!r.rectificadas.isEmpty()) {
        w.writeStartElement(NsSuministroInformacion, QStringLiteral("FacturasRectificadas"));
        for (const IdFacturaVerifactu& f : r.rectificadas) id_factura(w, "IDFacturaRectificada", f);
        w.writeEndElement();
    }
    // Only type S carries the replaced amounts. With I, or with no type, the three fields are
    // ignored even if they are filled.
    if (r.tipo_rectificativa == QLatin1String("S")) {
        w.writeStartElement(NsSuministroInformacion, QStringLiteral("ImporteRectificacion"));
        texto(w, "BaseRectificada", r.base_rectificada);
        texto(w, "CuotaRectificada", r.cuota_rectificada);
        opcional(w, "CuotaRecargoRectificado", r.cuota_recargo_rectificado);
        w.writeEndElement();
    }
    texto(w, "DescripcionOperacion", r.descripcion);
    if (r.simplificada_7273) texto(w, "FacturaSimplificadaArt7273", QStringLiteral("S"));
    if (r.destinatario) {
        const DestinatarioVerifactu& d = *r.destinatario;
        w.writeStartElement(NsSuministroInformacion, QStringLiteral("Destinatarios"));
        w.writeStartElement(NsSuministroInformacion, QStringLiteral("IDDestinatario"));
        texto(w, "NombreRazon", d.nombre);
        // Exactly one identification is written: a NIF wins, and the other fields of the recipient
        // are then ignored. Without it, IDType and ID are written even if empty, while the country
        // may be absent.
        if (!d.nif.isEmpty()) {
            texto(w, "NIF", d.nif);
        } else {
            w.writeStartElement(NsSuministroInformacion, QStringLiteral("IDOtro"));
            opcional(w, "CodigoPais", d.pais);
            texto(w, "IDType", d.tipo_id);
            texto(w, "ID", d.id);
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeStartElement(NsSuministroInformacion, QStringLiteral("Desglose"));
    for (const DetalleVerifactu& d : r.desglose) {
        w.writeStartElement(NsSuministroInformacion, QStringLiteral("DetalleDesglose"));
        opcional(w, "Impuesto", d.impuesto);
        opcional(w, "ClaveRegimen", d.clave_regimen);
        // Exemption and qualification exclude each other. With `exenta` E1 and `calificacion` S1
        // both set, only OperacionExenta is written.
        if (!d.exenta.isEmpty()) texto(w, "OperacionExenta", d.exenta);
        else texto(w, "CalificacionOperacion", d.calificacion);
        opcional(w, "TipoImpositivo", d.tipo);
        texto(w, "BaseImponibleOimporteNoSujeto", d.base);
        opcional(w, "CuotaRepercutida", d.cuota);
        opcional(w, "TipoRecargoEquivalencia", d.tipo_re);
        opcional(w, "CuotaRecargoEquivalencia", d.cuota_re);
        w.writeEndElement();
    }
    w.writeEndElement();
    texto(w, "CuotaTotal", r.cuota_total);
    texto(w, "ImporteTotal", r.importe_total);
    encadenamiento(w, r.anterior, r.huella_anterior);
    sistema(w, r.sistema);
    texto(w, "FechaHoraHusoGenRegistro", r.fecha_hora_huso);
    texto(w, "TipoHuella", QStringLiteral("01"));
    texto(w, "Huella", r.huella);
    w.writeEndElement();
    // No start of document was written, so the bytes hold no XML declaration and can be placed
    // inside the envelope as they are.
    return salida;
}

QByteArray xml_registro_anulacion(const RegistroAnulacionVerifactu& r) {
    QByteArray salida;
    QXmlStreamWriter w(&salida);
    empieza(w, "RegistroAnulacion");
    texto(w, "IDVersion", QStringLiteral("1.0"));
    id_factura(w, "IDFactura", r.id, true);
    if (r.sin_registro_previo) texto(w, "SinRegistroPrevio", QStringLiteral("S"));
    if (r.rechazo_previo) texto(w, "RechazoPrevio", QStringLiteral("S"));
    encadenamiento(w, r.anterior, r.huella_anterior);
    sistema(w, r.sistema);
    texto(w, "FechaHoraHusoGenRegistro", r.fecha_hora_huso);
    texto(w, "TipoHuella", QStringLiteral("01"));
    texto(w, "Huella", r.huella);
    w.writeEndElement();
    return salida;
}

// Builds the envelope by joining bytes, so that stored records go in unchanged. They are not
// escaped or parsed here: each must be a well-formed element without an XML declaration. The name
// and NIF are plain text and are escaped.
QByteArray xml_envio_verifactu(const QString& nif, const QString& nombre, const QList<QByteArray>& registros) {
    QByteArray s = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sum:RegFactuSistemaFacturacion xmlns:sum=\"") +
                   NsSuministroLR.toUtf8() + QByteArrayLiteral("\" xmlns:sum1=\"") + NsSuministroInformacion.toUtf8() +
                   QByteArrayLiteral("\"><sum:Cabecera><sum1:ObligadoEmision><sum1:NombreRazon>");
    s += nombre.toHtmlEscaped().toUtf8();
    s += QByteArrayLiteral("</sum1:NombreRazon><sum1:NIF>") + nif.toHtmlEscaped().toUtf8() +
         QByteArrayLiteral("</sum1:NIF></sum1:ObligadoEmision></sum:Cabecera>");
    for (const QByteArray& r : registros)
        s += QByteArrayLiteral("<sum:RegistroFactura>") + r + QByteArrayLiteral("</sum:RegistroFactura>");
    s += QByteArrayLiteral("</sum:RegFactuSistemaFacturacion>\n");
    return s;
}

// An empty result means that the record passes; each kind of failure must therefore return some
// text, including a schema that could not be loaded.
QString errores_esquema_verifactu(const QByteArray& registro, const QString& nif, const QString& nombre) {
    xmlSchemaPtr s = esquema();
    if (!s) return QStringLiteral("No se puede cargar el esquema de VERI*FACTU");
    // No value means that the XML could not be read at all; an empty list means that it was read
    // and nothing was found.
    const std::optional<QStringList> errores = incumplimientos_esquema(s, xml_envio_verifactu(nif, nombre, {registro}));
    if (!errores) return QStringLiteral("El registro no es XML válido");
    if (errores->isEmpty()) return {};
    const QString texto = errores->join(QLatin1Char('\n')).trimmed();
    // Complaints made only of blanks would trim to an empty string and look like a pass, so a
    // general message takes their place.
    return texto.isEmpty() ? QStringLiteral("El registro no cumple el esquema de VERI*FACTU") : texto;
}

}  // namespace tarnex

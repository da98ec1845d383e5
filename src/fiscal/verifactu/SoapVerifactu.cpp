/*
 * Builds the SOAP requests sent to the AEAT and turns the bodies that come back into plain
 * structures, with no I/O of its own. Both requests start from the same envelope opening and are
 * closed by writeEndDocument. The answer to a registration is loaded whole as a small tree and
 * then searched. The answer to a query can be far larger, so a pull parser takes it block by
 * block: lee feeds it, opening and closing elements move a set of depth marks, and respuesta
 * closes the reading and judges the result. PaginacionConsulta then decides from that result
 * whether another page is asked.
 */
#include "fiscal/verifactu/SoapVerifactu.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace tarnex::verifactu {

namespace {

// The SOAP 1.1 envelope namespace. Only the writer uses it: the readers match local names, so the
// prefixes an answer picks make no difference to them.
const QString NsSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// An answer read whole as a tree of elements by their local names.
struct Nodo {
    QString nombre;
    // All the character data directly inside the element, indentation included, which is why
    // readers trim it.
    QString texto;
    // Each child is held through its own pointer, so its address stays the same when the vector
    // grows. The stack in lee_arbol relies on this.
    std::vector<std::unique_ptr<Nodo>> hijos;

    // Looks at direct children and gives the first match, or null. The pointer belongs to the tree
    // and dies with it.
    const Nodo* hijo(QLatin1StringView n) const {
        for (const auto& h : hijos)
            if (h->nombre == n) return h.get();
        return nullptr;
    }
    // A missing child and an empty one both give an empty text, so callers can't tell them apart
    // here.
    QString texto_de(QLatin1StringView n) const {
        const Nodo* h = hijo(n);
        return h ? h->texto.trimmed() : QString();
    }
    // The first element of that name anywhere below.
    const Nodo* busca(QLatin1StringView n) const {
        // Depth first: a match inside an earlier sibling wins over a later sibling at this level.
        for (const auto& h : hijos) {
            if (h->nombre == n) return h.get();
            if (const Nodo* r = h->busca(n)) return r;
        }
        return nullptr;
    }
};

// Gives null for a body that is not well formed, including one cut short, so a partial tree never
// reaches the callers.
std::unique_ptr<Nodo> lee_arbol(const QByteArray& cuerpo) {
    QXmlStreamReader x(cuerpo);
    // A nameless node above the document's own element. It keeps the stack from being empty, so
    // back() is valid before the first element opens and after the last one closes.
    auto raiz = std::make_unique<Nodo>();
    std::vector<Nodo*> pila{raiz.get()};
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto n = std::make_unique<Nodo>();
            n->nombre = x.name().toString();
            Nodo* p = n.get();
            pila.back()->hijos.push_back(std::move(n));
            pila.push_back(p);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (pila.size() > 1) pila.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Appended, not assigned, because the parser may give one text in several pieces, for
            // example around a CDATA section.
            pila.back()->texto += x.text();
            break;
        default:
            break;
        }
    }
    // Checked after the loop, since atEnd() is also true once an error has stopped the reader.
    if (x.hasError()) return nullptr;
    return raiz;
}

// Accepts null, so a line without its IDFactura gives an empty identity instead of failing.
IdFactura id_de(const Nodo* n) {
    IdFactura r;
    if (!n) return r;
    r.nif = n->texto_de(QLatin1StringView("IDEmisorFactura"));
    r.num_serie = n->texto_de(QLatin1StringView("NumSerieFactura"));
    r.fecha = n->texto_de(QLatin1StringView("FechaExpedicionFactura"));
    return r;
}

// A SOAP fault: its faultstring, and the AEAT's code in it («Codigo[4102].El XML no ...»).
bool lee_fallo(const Nodo& raiz, RespuestaRegistro& r) {
    // Searched at any depth, because the fault sits inside Envelope and Body.
    const Nodo* f = raiz.busca(QLatin1StringView("Fault"));
    if (!f) return false;
    r.clase = RespuestaRegistro::Clase::Fallo;
    r.texto_fallo = f->texto_de(QLatin1StringView("faultstring"));
    if (r.texto_fallo.isEmpty()) r.texto_fallo = f->texto_de(QLatin1StringView("faultcode"));
    static const QRegularExpression codigo(QStringLiteral("Codigo\\[(\\d+)\\]"));
    const auto m = codigo.match(r.texto_fallo);
    // With «Codigo[4102].El XML no ...» the capture is 4102, which rechazo_entero() takes as a
    // refusal of the whole request. A fault without that pattern leaves the code empty and is
    // still a fault.
    if (m.hasMatch()) r.codigo_fallo = m.captured(1);
    return true;
}

// Leaves Envelope and Body open. The caller writes its request inside Body, and its
// writeEndDocument closes both.
void abre_sobre(QXmlStreamWriter& w) {
    w.writeStartDocument();
    w.writeNamespace(NsSoap, QStringLiteral("soapenv"));
    w.writeStartElement(NsSoap, QStringLiteral("Envelope"));
    w.writeEmptyElement(NsSoap, QStringLiteral("Header"));
    w.writeStartElement(NsSoap, QStringLiteral("Body"));
}

// The block's elements are in the common information namespace even though the Cabecera around
// them is in the request's own.
void obligado(QXmlStreamWriter& w, const Obligado& o) {
    w.writeStartElement(NsSuministroInformacion, QStringLiteral("ObligadoEmision"));
    w.writeTextElement(NsSuministroInformacion, QStringLiteral("NombreRazon"), o.nombre);
    w.writeTextElement(NsSuministroInformacion, QStringLiteral("NIF"), o.nif);
    w.writeEndElement();
}

// Only the wrapping element takes the namespace and name given; the three fields inside stay in
// NsSuministroInformacion.
void id_factura(QXmlStreamWriter& w, const QString& ns, const QString& nombre, const IdFactura& id) {
    w.writeStartElement(ns, nombre);
    w.writeTextElement(NsSuministroInformacion, QStringLiteral("IDEmisorFactura"), id.nif);
    w.writeTextElement(NsSuministroInformacion, QStringLiteral("NumSerieFactura"), id.num_serie);
    w.writeTextElement(NsSuministroInformacion, QStringLiteral("FechaExpedicionFactura"), id.fecha);
    w.writeEndElement();
}

}  // namespace

QString url_verifactu(bool pre, bool sello) {
    const QString host = pre ? (sello ? QStringLiteral("prewww10.aeat.es") : QStringLiteral("prewww1.aeat.es"))
                             : (sello ? QStringLiteral("www10.agenciatributaria.gob.es")
                                      : QStringLiteral("www1.agenciatributaria.gob.es"));
    return QStringLiteral("https://") + host + QStringLiteral("/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP");
}

QByteArray peticion_registro(const Obligado& o, const QList<QByteArray>& registros, bool incidencia) {
    // The envelope is written around a marker; each record goes in as it is stored, byte for
    // byte, since its fingerprint was made from those very texts.
    QByteArray sobre;
    {
        // The writer lives in its own block so that it is finished with the buffer before the
        // records are put into it.
        QXmlStreamWriter w(&sobre);
        abre_sobre(w);
        // Body is the element still open here, so these prefixes are declared on it and hold for
        // everything inside. The sum: tags added by hand further down need exactly this prefix.
        w.writeNamespace(NsSuministroLR, QStringLiteral("sum"));
        w.writeNamespace(NsSuministroInformacion, QStringLiteral("sum1"));
        w.writeStartElement(NsSuministroLR, QStringLiteral("RegFactuSistemaFacturacion"));
        w.writeStartElement(NsSuministroLR, QStringLiteral("Cabecera"));
        obligado(w, o);
        // The whole RemisionVoluntaria element is left out when there is no incident, rather than
        // sent with another value.
        if (incidencia) {
            w.writeStartElement(NsSuministroInformacion, QStringLiteral("RemisionVoluntaria"));
            w.writeTextElement(NsSuministroInformacion, QStringLiteral("Incidencia"), QStringLiteral("S"));
            w.writeEndElement();
        }
        w.writeEndElement();
        // The writer escapes «<» in the names and numbers it writes, so no text of the header can
        // produce this marker a second time.
        w.writeComment(QStringLiteral("REGISTROS"));
        w.writeEndDocument();
    }
    QByteArray cuerpo;
    // Only an estimate to save reallocations; larger records just make the array grow.
    cuerpo.reserve(sobre.size() + registros.size() * 4096);
    for (const QByteArray& r : registros) {
        cuerpo += QByteArrayLiteral("<sum:RegistroFactura>");
        // Trimmed first so that a declaration after leading white space is still recognised below.
        // Only the space around the element goes; its inside is untouched.
        QByteArray x = r.trimmed();
        // A stored element keeps no XML declaration of its own inside the envelope.
        if (x.startsWith("<?xml")) x = x.mid(x.indexOf("?>") + 2).trimmed();
        cuerpo += x;
        cuerpo += QByteArrayLiteral("</sum:RegistroFactura>");
    }
    sobre.replace(QByteArrayLiteral("<!--REGISTROS-->"), cuerpo);
    return sobre;
}

// The result starts as Ilegible and every early return leaves it so, except a fault, which
// lee_fallo marks itself.
RespuestaRegistro lee_respuesta_registro(const QByteArray& cuerpo) {
    RespuestaRegistro r;
    const auto raiz = lee_arbol(cuerpo);
    if (!raiz) return r;
    if (lee_fallo(*raiz, r)) return r;
    const Nodo* resp = raiz->busca(QLatin1StringView("RespuestaRegFactuSistemaFacturacion"));
    if (!resp) return r;
    const QString estado_envio = resp->texto_de(QLatin1StringView("EstadoEnvio"));
    bool espera_ok = false;
    const int espera = resp->texto_de(QLatin1StringView("TiempoEsperaEnvio")).toInt(&espera_ok);
    // Both values are required. An answer without a numeric wait is unreadable as a whole, since a
    // missing wait would otherwise pass for zero seconds.
    if (estado_envio.isEmpty() || !espera_ok) return r;
    r.estado_envio = estado_envio;
    // A negative wait becomes 0, so callers can add it to a time without going backwards.
    r.tiempo_espera = std::max(0, espera);
    r.csv = resp->texto_de(QLatin1StringView("CSV"));
    for (const auto& h : resp->hijos) {
        if (h->nombre != QLatin1String("RespuestaLinea")) continue;
        LineaRespuesta l;
        l.id = id_de(h->hijo(QLatin1StringView("IDFactura")));
        // The operation is looked for at any depth below the line, unlike the other fields, which
        // are direct children.
        l.operacion = h->busca(QLatin1StringView("TipoOperacion")) ? h->busca(QLatin1StringView("TipoOperacion"))->texto.trimmed()
                                                                  : QString();
        QString e = h->texto_de(QLatin1StringView("EstadoRegistro"));
        // A real answer spelled the accepted-with-errors state as the query does.
        if (e == QLatin1String("AceptadaConErrores")) e = QStringLiteral("AceptadoConErrores");
        // One unknown state discards the whole answer, lines already read included: a fresh result
        // is returned, so no caller acts on half an answer.
        if (e != QLatin1String("Correcto") && e != QLatin1String("AceptadoConErrores") && e != QLatin1String("Incorrecto"))
            return RespuestaRegistro{};
        l.estado = e;
        l.codigo = h->texto_de(QLatin1StringView("CodigoErrorRegistro"));
        l.descripcion = h->texto_de(QLatin1StringView("DescripcionErrorRegistro"));
        // A duplicate is recognised by its own block or, failing that, by code 3000. In the second
        // case id_duplicado and estado_duplicado stay empty.
        if (const Nodo* d = h->hijo(QLatin1StringView("RegistroDuplicado"))) {
            l.duplicado = true;
            l.id_duplicado = d->texto_de(QLatin1StringView("IdPeticionRegistroDuplicado"));
            l.estado_duplicado = d->texto_de(QLatin1StringView("EstadoRegistroDuplicado"));
        } else if (l.codigo == QLatin1String("3000")) {
            l.duplicado = true;
        }
        r.lineas << l;
    }
    // Set last, so the class Respuesta means every line had one of the three known states. An
    // answer with no lines also gets here, with an empty list.
    r.clase = RespuestaRegistro::Clase::Respuesta;
    return r;
}

QByteArray peticion_consulta(const Obligado& o, int ejercicio, int periodo, const QString& num_serie,
                             const std::optional<IdFactura>& desde, const QDate& desde_fecha) {
    QByteArray sobre;
    QXmlStreamWriter w(&sobre);
    abre_sobre(w);
    w.writeNamespace(NsConsultaLR, QStringLiteral("con"));
    w.writeNamespace(NsSuministroInformacion, QStringLiteral("sum1"));
    w.writeStartElement(NsConsultaLR, QStringLiteral("ConsultaFactuSistemaFacturacion"));
    w.writeStartElement(NsConsultaLR, QStringLiteral("Cabecera"));
    w.writeTextElement(NsSuministroInformacion, QStringLiteral("IDVersion"), QStringLiteral("1.0"));
    obligado(w, o);
    w.writeEndElement();
    w.writeStartElement(NsConsultaLR, QStringLiteral("FiltroConsulta"));
    w.writeStartElement(NsConsultaLR, QStringLiteral("PeriodoImputacion"));
    w.writeTextElement(NsSuministroInformacion, QStringLiteral("Ejercicio"), QString::number(ejercicio));
    // Padded to two digits: 3 is written «03» and 12 stays «12».
    w.writeTextElement(NsSuministroInformacion, QStringLiteral("Periodo"), QStringLiteral("%1").arg(periodo, 2, 10, QLatin1Char('0')));
    w.writeEndElement();
    if (!num_serie.isEmpty()) w.writeTextElement(NsConsultaLR, QStringLiteral("NumSerieFactura"), num_serie);
    // The default argument is an invalid date, which leaves the filter out. Only the lower end is
    // written: 7 March 2025 gives «07-03-2025» and no upper limit.
    if (desde_fecha.isValid()) {
        w.writeStartElement(NsConsultaLR, QStringLiteral("FechaExpedicionFactura"));
        w.writeStartElement(NsSuministroInformacion, QStringLiteral("RangoFechaExpedicion"));
        w.writeTextElement(NsSuministroInformacion, QStringLiteral("Desde"), desde_fecha.toString(QStringLiteral("dd-MM-yyyy")));
        w.writeEndElement();
        w.writeEndElement();
    }
    if (desde) id_factura(w, NsConsultaLR, QStringLiteral("ClavePaginacion"), *desde);
    w.writeEndElement();
    w.writeStartElement(NsConsultaLR, QStringLiteral("DatosAdicionalesRespuesta"));
    w.writeTextElement(NsConsultaLR, QStringLiteral("MostrarSistemaInformatico"), QStringLiteral("S"));
    w.writeEndElement();
    w.writeEndDocument();
    return sobre;
}

namespace {

// What is kept of a text of the answer: the widest the program reads is a 500-character
// description.
constexpr qsizetype LargoTexto = 600;
// Deeper than any answer of the AEAT nests.
constexpr qsizetype Profundidad = 64;

// Ninguno stands for a path that is not kept. Sistema has no text of its own; it only records that
// the block was present.
enum class Campo {
    Ninguno, Emisor, NumSerie, Fecha, Huella, Generado, Anterior, Sistema, NifSistema, IdSistema, Instalacion, Estado, Codigo,
    Descripcion
};

// A record's field by its path below the record's element.
Campo campo_de(const QStringList& ruta) {
    // The whole path is the key because names repeat: Huella directly under
    // DatosRegistroFacturacion is the record's own fingerprint, while the one under
    // Encadenamiento/RegistroAnterior belongs to the record before it.
    static const QHash<QString, Campo> campos = {
        {QStringLiteral("IDFactura/IDEmisorFactura"), Campo::Emisor},
        {QStringLiteral("IDFactura/NumSerieFactura"), Campo::NumSerie},
        {QStringLiteral("IDFactura/FechaExpedicionFactura"), Campo::Fecha},
        {QStringLiteral("DatosRegistroFacturacion/Huella"), Campo::Huella},
        {QStringLiteral("DatosRegistroFacturacion/FechaHoraHusoGenRegistro"), Campo::Generado},
        {QStringLiteral("DatosRegistroFacturacion/Encadenamiento/RegistroAnterior/Huella"), Campo::Anterior},
        {QStringLiteral("DatosRegistroFacturacion/SistemaInformatico"), Campo::Sistema},
        {QStringLiteral("DatosRegistroFacturacion/SistemaInformatico/NIF"), Campo::NifSistema},
        {QStringLiteral("DatosRegistroFacturacion/SistemaInformatico/IdSistemaInformatico"), Campo::IdSistema},
        {QStringLiteral("DatosRegistroFacturacion/SistemaInformatico/NumeroInstalacion"), Campo::Instalacion},
        {QStringLiteral("EstadoRegistro/EstadoRegistro"), Campo::Estado},
        {QStringLiteral("EstadoRegistro/CodigoErrorRegistro"), Campo::Codigo},
        {QStringLiteral("EstadoRegistro/DescripcionErrorRegistro"), Campo::Descripcion},
    };
    return campos.value(ruta.join(QLatin1Char('/')), Campo::Ninguno);
}

// Gives the address of the member that receives the text, valid while r lives. Null, for Ninguno
// and Sistema, means the text is dropped.
QString* destino_de(RegistroConsultado& r, Campo c) {
    switch (c) {
    case Campo::Emisor: return &r.id.nif;
    case Campo::NumSerie: return &r.id.num_serie;
    case Campo::Fecha: return &r.id.fecha;
    case Campo::Huella: return &r.huella;
    case Campo::Generado: return &r.generado;
    case Campo::Anterior: return &r.anterior;
    case Campo::NifSistema: return &r.nif_sistema;
    case Campo::IdSistema: return &r.id_sistema;
    case Campo::Instalacion: return &r.instalacion;
    case Campo::Estado: return &r.estado;
    case Campo::Codigo: return &r.codigo;
    case Campo::Descripcion: return &r.descripcion;
    default: return nullptr;
    }
}

// Runs once the record is complete. Trimming each piece as it came could remove spaces from the
// middle of a text.
void recorta(RegistroConsultado& r) {
    for (QString* t : {&r.id.nif, &r.id.num_serie, &r.id.fecha, &r.huella, &r.generado, &r.anterior, &r.nif_sistema,
                       &r.id_sistema, &r.instalacion, &r.estado, &r.codigo, &r.descripcion})
        *t = t->trimmed();
}

}  // namespace

// What has to survive between two blocks, as a block may end anywhere, even inside a tag. destino
// can point into this same object, so it must stay at one address; the reader holds it by pointer.
struct LectorConsulta::Estado {
    QXmlStreamReader x;
    QStringList pila;
    RespuestaConsulta r;
    // Set by the first call to respuesta(); from then on blocks are ignored and the result no
    // longer changes.
    bool acabada = false;
    bool en_fallo = false, con_respuesta = false;
    QString fallo_texto, fallo_codigo, indicador, resultado;
    qsizetype nivel_respuesta = -1;   // depth of the answer's element
    qsizetype nivel_registro = -1;    // of the record being read
    qsizetype nivel_clave = -1;       // of its ClavePaginacion
    int registros = 0;
    RegistroConsultado actual;
    IdFactura clave;
    bool con_clave = false;
    // Where the text of the open element goes, or null. Each opening and closing clears it, so the
    // white space after a child is not added to a field.
    QString* destino = nullptr;
    qint64 exceso = 0;   // elements open below the deepest kept

    // Places the element by its depth and the marks set by its ancestors, then chooses where its
    // text goes.
    void abre(const QString& nombre) {
        destino = nullptr;
        // Past 64 levels elements are counted, not stored. With 64 open, two more make exceso 2,
        // and their two closings bring it back to 0 with the stack still in step.
        if (exceso || pila.size() >= Profundidad) {
            ++exceso;
            r.ilegible = QStringLiteral("la respuesta anida sus elementos más de lo que admite su esquema");
            return;
        }
        pila << nombre;
        const qsizetype nivel = pila.size() - 1;
        if (nombre == QLatin1String("Fault")) en_fallo = true;
        // Once a Fault has opened, the mode stays on to the end of the body, and only its two
        // texts are collected.
        if (en_fallo) {
            if (nombre == QLatin1String("faultstring")) destino = &fallo_texto;
            else if (nombre == QLatin1String("faultcode")) destino = &fallo_codigo;
            return;
        }
        if (nombre == QLatin1String("RespuestaConsultaFactuSistemaFacturacion") && nivel_respuesta < 0) {
            nivel_respuesta = nivel;
            con_respuesta = true;
            return;
        }
        if (nivel_respuesta < 0) return;
        // Matched at this exact depth, so an element of the same name deeper inside a record is
        // not taken for one of the answer's own.
        if (nivel == nivel_respuesta + 1) {
            if (nombre == QLatin1String("IndicadorPaginacion")) destino = &indicador;
            else if (nombre == QLatin1String("ResultadoConsulta")) destino = &resultado;
            else if (nombre == QLatin1String("RegistroRespuestaConsultaFactuSistemaFacturacion")) {
                nivel_registro = nivel;
                // Cleared at each opening, so a field missing in this record can't keep the value
                // of the previous one.
                actual = RegistroConsultado{};
            } else if (nombre == QLatin1String("ClavePaginacion")) {
                nivel_clave = nivel;
                clave = IdFactura{};
                con_clave = true;
            }
            return;
        }
        if (nivel_registro >= 0) {
            // With Envelope at 0, Body at 1, the answer at 2 and the record at 3, the path is
            // taken from index 4 on: «IDFactura/NumSerieFactura».
            const Campo c = campo_de(pila.mid(nivel_registro + 1));
            if (c == Campo::Sistema) actual.con_sistema = true;
            destino = destino_de(actual, c);
        } else if (nivel_clave >= 0 && nivel == nivel_clave + 1) {
            if (nombre == QLatin1String("IDEmisorFactura")) destino = &clave.nif;
            else if (nombre == QLatin1String("NumSerieFactura")) destino = &clave.num_serie;
            else if (nombre == QLatin1String("FechaExpedicionFactura")) destino = &clave.fecha;
        }
    }

    // Undoes what abre did, in reverse. A record is stored here, at its end, when all its fields
    // have come.
    void cierra() {
        destino = nullptr;
        if (exceso) {
            --exceso;
            return;
        }
        if (pila.isEmpty()) return;
        const qsizetype nivel = pila.size() - 1;
        pila.removeLast();
        if (nivel == nivel_registro) {
            nivel_registro = -1;
            // More than a page holds: no answer of the AEAT.
            if (++registros > MaximoRegistrosPagina) {
                r.ilegible = QStringLiteral("la respuesta trae más de %L1 registros en una página, más de los que da la AEAT")
                                 .arg(MaximoRegistrosPagina);
                return;
            }
            recorta(actual);
            r.registros << actual;
        } else if (nivel == nivel_clave) {
            nivel_clave = -1;
        } else if (nivel == nivel_respuesta) {
            nivel_respuesta = -2;   // one answer, the first
        }
    }

    // Runs until the data at hand is used up. The reader then reports a premature end, an error it
    // recovers from when addData brings the next block.
    void avanza() {
        while (!x.atEnd()) {
            switch (x.readNext()) {
            case QXmlStreamReader::StartElement:
                abre(x.name().toString());
                break;
            case QXmlStreamReader::EndElement:
                cierra();
                break;
            case QXmlStreamReader::Characters:
                // Cuts each text at 600 characters while it arrives: with 590 already kept, a
                // piece of 50 adds only its first 10.
                if (destino && destino->size() < LargoTexto) destino->append(x.text().left(LargoTexto - destino->size()));
                break;
            default:
                break;
            }
        }
    }
};

// Constructor and destructor are defined here because Estado is complete only in this file, and
// unique_ptr needs the full type to delete it.
LectorConsulta::LectorConsulta() : e_(std::make_unique<Estado>()) {}
LectorConsulta::~LectorConsulta() = default;

void LectorConsulta::lee(const char* datos, qint64 tamano) {
    if (e_->acabada || tamano <= 0) return;
    // The bytes are copied, so the caller may reuse its buffer as soon as this returns.
    e_->x.addData(QByteArray(datos, static_cast<qsizetype>(tamano)));
    e_->avanza();
}

// To be called after the last block, since the first call ends the reading. The reference is valid
// while the reader lives.
const RespuestaConsulta& LectorConsulta::respuesta() {
    Estado& e = *e_;
    if (e.acabada) return e.r;
    e.acabada = true;
    RespuestaConsulta& r = e.r;
    // A body cut short, or no XML at all.
    if (e.x.hasError() || !e.x.atEnd()) {
        // Taken out before the reset, which would erase it. A reader that was given no block also
        // comes here: it has no error, but it is not at its end either.
        const QString ilegible = r.ilegible;
        r = RespuestaConsulta{};
        r.ilegible = ilegible;
        return r;
    }
    // A fault goes before any records that were read: they are cleared and leida stays false.
    if (e.en_fallo) {
        r.registros.clear();
        r.fallo.clase = RespuestaRegistro::Clase::Fallo;
        r.fallo.texto_fallo = e.fallo_texto.trimmed().isEmpty() ? e.fallo_codigo.trimmed() : e.fallo_texto.trimmed();
        static const QRegularExpression codigo(QStringLiteral("Codigo\\[(\\d+)\\]"));
        if (const auto m = codigo.match(r.fallo.texto_fallo); m.hasMatch()) r.fallo.codigo_fallo = m.captured(1);
        return r;
    }
    const QString indicador = e.indicador.trimmed(), resultado = e.resultado.trimmed();
    // Records are dropped along with the verdict, so a partial list is not mistaken for what the
    // AEAT holds.
    if (!e.con_respuesta || indicador.isEmpty() || resultado.isEmpty() || !r.ilegible.isEmpty()) {
        r.registros.clear();
        return r;
    }
    // Anything other than «S» means there are no more pages.
    r.mas = indicador == QLatin1String("S");
    if (e.con_clave) {
        IdFactura k = e.clave;
        k.nif = k.nif.trimmed();
        k.num_serie = k.num_serie.trimmed();
        k.fecha = k.fecha.trimmed();
        r.clave = k;
    } else if (!r.registros.isEmpty()) {
        // Without a paging key the last record's identity serves. With no records either, clave
        // stays empty, and sigue refuses to go on if more were announced.
        r.clave = r.registros.last().id;
    }
    r.leida = true;
    return r;
}

RespuestaConsulta lee_respuesta_consulta(const QByteArray& cuerpo) {
    LectorConsulta l;
    l.lee(cuerpo.constData(), cuerpo.size());
    // Returned by value, so the result is copied out before the local reader is destroyed.
    return l.respuesta();
}

// Every page counts, the last one too. When the month is done por is left as it was, so a caller
// tells the two kinds of false apart by starting with it empty.
bool PaginacionConsulta::sigue(const RespuestaConsulta& c, int nuevos, QString* por) {
    ++paginas;
    if (!c.mas) return false;
    const auto no = [&](const QString& t) {
        if (por) *por = t;
        return false;
    };
    if (!c.clave || c.clave->num_serie.isEmpty())
        return no(QStringLiteral("la AEAT dice que tiene más registros del mes, pero no dónde seguir"));
    const QString k = c.clave->nif + QLatin1Char('|') + c.clave->num_serie + QLatin1Char('|') + c.clave->fecha;
    // The second test also covers a clave set directly from outside, which would not be in
    // seguidas.
    if (seguidas.contains(k) || (clave && *clave == *c.clave))
        return no(QStringLiteral("la AEAT da otra vez una página ya leída (repite su clave de paginación)"));
    if (nuevos == 0) return no(QStringLiteral("la AEAT da páginas que no traen ningún registro nuevo"));
    // The count already includes this page, so after the 100th there is no 101st request, even if
    // the AEAT announces more.
    if (paginas >= MaximoPaginas)
        return no(QStringLiteral("la AEAT sigue dando páginas del mes después de %1 (%L2 registros)")
                      .arg(MaximoPaginas)
                      .arg(qint64(MaximoPaginas) * MaximoRegistrosPagina));
    // State changes only when going on; a refusal leaves clave at the start of the page just read.
    seguidas << k;
    clave = c.clave;
    return true;
}

// Needed before another query with the same object; otherwise the pages and keys of the earlier
// one would count against it.
void PaginacionConsulta::reinicia() { *this = PaginacionConsulta{}; }

QString estado_de_guardado(const QString& guardado) {
    // Both spellings are taken, as in the answer to a registration. Every other text, Anulada and
    // an empty one included, gives «Correcto».
    if (guardado == QLatin1String("AceptadaConErrores") || guardado == QLatin1String("AceptadoConErrores"))
        return QStringLiteral("AceptadoConErrores");
    return QStringLiteral("Correcto");
}

}  // namespace tarnex::verifactu

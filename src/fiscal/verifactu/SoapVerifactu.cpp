#include "fiscal/verifactu/SoapVerifactu.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace tarnex::verifactu {

namespace {

const QString NsSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// An answer read whole as a tree of elements by their local names.
struct Nodo {
    QString nombre;
    QString texto;
    std::vector<std::unique_ptr<Nodo>> hijos;

    const Nodo* hijo(QLatin1StringView n) const {
        for (const auto& h : hijos)
            if (h->nombre == n) return h.get();
        return nullptr;
    }
    QString texto_de(QLatin1StringView n) const {
        const Nodo* h = hijo(n);
        return h ? h->texto.trimmed() : QString();
    }
    // The first element of that name anywhere below.
    const Nodo* busca(QLatin1StringView n) const {
        for (const auto& h : hijos) {
            if (h->nombre == n) return h.get();
            if (const Nodo* r = h->busca(n)) return r;
        }
        return nullptr;
    }
};

std::unique_ptr<Nodo> lee_arbol(const QByteArray& cuerpo) {
    QXmlStreamReader x(cuerpo);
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
            pila.back()->texto += x.text();
            break;
        default:
            break;
        }
    }
    if (x.hasError()) return nullptr;
    return raiz;
}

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
    const Nodo* f = raiz.busca(QLatin1StringView("Fault"));
    if (!f) return false;
    r.clase = RespuestaRegistro::Clase::Fallo;
    r.texto_fallo = f->texto_de(QLatin1StringView("faultstring"));
    if (r.texto_fallo.isEmpty()) r.texto_fallo = f->texto_de(QLatin1StringView("faultcode"));
    static const QRegularExpression codigo(QStringLiteral("Codigo\\[(\\d+)\\]"));
    const auto m = codigo.match(r.texto_fallo);
    if (m.hasMatch()) r.codigo_fallo = m.captured(1);
    return true;
}

void abre_sobre(QXmlStreamWriter& w) {
    w.writeStartDocument();
    w.writeNamespace(NsSoap, QStringLiteral("soapenv"));
    w.writeStartElement(NsSoap, QStringLiteral("Envelope"));
    w.writeEmptyElement(NsSoap, QStringLiteral("Header"));
    w.writeStartElement(NsSoap, QStringLiteral("Body"));
}

void obligado(QXmlStreamWriter& w, const Obligado& o) {
    w.writeStartElement(NsSuministroInformacion, QStringLiteral("ObligadoEmision"));
    w.writeTextElement(NsSuministroInformacion, QStringLiteral("NombreRazon"), o.nombre);
    w.writeTextElement(NsSuministroInformacion, QStringLiteral("NIF"), o.nif);
    w.writeEndElement();
}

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
        QXmlStreamWriter w(&sobre);
        abre_sobre(w);
        w.writeNamespace(NsSuministroLR, QStringLiteral("sum"));
        w.writeNamespace(NsSuministroInformacion, QStringLiteral("sum1"));
        w.writeStartElement(NsSuministroLR, QStringLiteral("RegFactuSistemaFacturacion"));
        w.writeStartElement(NsSuministroLR, QStringLiteral("Cabecera"));
        obligado(w, o);
        if (incidencia) {
            w.writeStartElement(NsSuministroInformacion, QStringLiteral("RemisionVoluntaria"));
            w.writeTextElement(NsSuministroInformacion, QStringLiteral("Incidencia"), QStringLiteral("S"));
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeComment(QStringLiteral("REGISTROS"));
        w.writeEndDocument();
    }
    QByteArray cuerpo;
    cuerpo.reserve(sobre.size() + registros.size() * 4096);
    for (const QByteArray& r : registros) {
        cuerpo += QByteArrayLiteral("<sum:RegistroFactura>");
        QByteArray x = r.trimmed();
        // A stored element keeps no XML declaration of its own inside the envelope.
        if (x.startsWith("<?xml")) x = x.mid(x.indexOf("?>") + 2).trimmed();
        cuerpo += x;
        cuerpo += QByteArrayLiteral("</sum:RegistroFactura>");
    }
    sobre.replace(QByteArrayLiteral("<!--REGISTROS-->"), cuerpo);
    return sobre;
}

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
    if (estado_envio.isEmpty() || !espera_ok) return r;
    r.estado_envio = estado_envio;
    r.tiempo_espera = std::max(0, espera);
    r.csv = resp->texto_de(QLatin1StringView("CSV"));
    for (const auto& h : resp->hijos) {
        if (h->nombre != QLatin1String("RespuestaLinea")) continue;
        LineaRespuesta l;
        l.id = id_de(h->hijo(QLatin1StringView("IDFactura")));
        l.operacion = h->busca(QLatin1StringView("TipoOperacion")) ? h->busca(QLatin1StringView("TipoOperacion"))->texto.trimmed()
                                                                  : QString();
        QString e = h->texto_de(QLatin1StringView("EstadoRegistro"));
        // A real answer spelled the accepted-with-errors state as the query does.
        if (e == QLatin1String("AceptadaConErrores")) e = QStringLiteral("AceptadoConErrores");
        if (e != QLatin1String("Correcto") && e != QLatin1String("AceptadoConErrores") && e != QLatin1String("Incorrecto"))
            return RespuestaRegistro{};
        l.estado = e;
        l.codigo = h->texto_de(QLatin1StringView("CodigoErrorRegistro"));
        l.descripcion = h->texto_de(QLatin1StringView("DescripcionErrorRegistro"));
        if (const Nodo* d = h->hijo(QLatin1StringView("RegistroDuplicado"))) {
            l.duplicado = true;
            l.id_duplicado = d->texto_de(QLatin1StringView("IdPeticionRegistroDuplicado"));
            l.estado_duplicado = d->texto_de(QLatin1StringView("EstadoRegistroDuplicado"));
        } else if (l.codigo == QLatin1String("3000")) {
            l.duplicado = true;
        }
        r.lineas << l;
    }
    r.clase = RespuestaRegistro::Clase::Respuesta;
    return r;
}

QByteArray peticion_consulta(const Obligado& o, int ejercicio, int periodo, const QString& num_serie,
                             const std::optional<IdFactura>& desde) {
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
    w.writeTextElement(NsSuministroInformacion, QStringLiteral("Periodo"), QStringLiteral("%1").arg(periodo, 2, 10, QLatin1Char('0')));
    w.writeEndElement();
    if (!num_serie.isEmpty()) w.writeTextElement(NsConsultaLR, QStringLiteral("NumSerieFactura"), num_serie);
    if (desde) id_factura(w, NsConsultaLR, QStringLiteral("ClavePaginacion"), *desde);
    w.writeEndElement();
    w.writeEndDocument();
    return sobre;
}

RespuestaConsulta lee_respuesta_consulta(const QByteArray& cuerpo) {
    RespuestaConsulta r;
    const auto raiz = lee_arbol(cuerpo);
    if (!raiz) return r;
    if (lee_fallo(*raiz, r.fallo)) return r;
    const Nodo* resp = raiz->busca(QLatin1StringView("RespuestaConsultaFactuSistemaFacturacion"));
    if (!resp) return r;
    const QString indicador = resp->texto_de(QLatin1StringView("IndicadorPaginacion"));
    const QString resultado = resp->texto_de(QLatin1StringView("ResultadoConsulta"));
    if (indicador.isEmpty() || resultado.isEmpty()) return r;
    r.mas = indicador == QLatin1String("S");
    for (const auto& h : resp->hijos) {
        if (h->nombre != QLatin1String("RegistroRespuestaConsultaFactuSistemaFacturacion")) continue;
        RegistroConsultado c;
        c.id = id_de(h->hijo(QLatin1StringView("IDFactura")));
        // The record's own fingerprint, never its previous record's inside the chain block.
        if (const Nodo* d = h->hijo(QLatin1StringView("DatosRegistroFacturacion"))) {
            c.huella = d->texto_de(QLatin1StringView("Huella"));
            c.generado = d->texto_de(QLatin1StringView("FechaHoraHusoGenRegistro"));
            if (const Nodo* e = d->hijo(QLatin1StringView("Encadenamiento")))
                if (const Nodo* a = e->hijo(QLatin1StringView("RegistroAnterior"))) c.anterior = a->texto_de(QLatin1StringView("Huella"));
        }
        if (const Nodo* e = h->hijo(QLatin1StringView("EstadoRegistro"))) {
            c.estado = e->texto_de(QLatin1StringView("EstadoRegistro"));
            c.codigo = e->texto_de(QLatin1StringView("CodigoErrorRegistro"));
            c.descripcion = e->texto_de(QLatin1StringView("DescripcionErrorRegistro"));
        }
        r.registros << c;
    }
    if (const Nodo* k = resp->hijo(QLatin1StringView("ClavePaginacion"))) r.clave = id_de(k);
    else if (!r.registros.isEmpty()) r.clave = r.registros.last().id;
    r.leida = true;
    return r;
}

QString estado_de_guardado(const QString& guardado) {
    if (guardado == QLatin1String("AceptadaConErrores") || guardado == QLatin1String("AceptadoConErrores"))
        return QStringLiteral("AceptadoConErrores");
    return QStringLiteral("Correcto");
}

}  // namespace tarnex::verifactu

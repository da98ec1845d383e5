/*
 * Checks an XML text against the SEPA schema held in the program's resources. esquema() compiles
 * the schema on the first call and keeps it; each call of errores_esquema_sepa parses its own
 * document and makes its own validation context, whose errors recoge_error gathers in a list.
 */
#include "treasury/sepa/EsquemaSepa.h"

#include <QFile>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <mutex>

// Stays outside the namespace: Q_INIT_RESOURCE declares a global function and does not work inside
// one.
static void inicia_recursos_sepa() { Q_INIT_RESOURCE(sepa); }

namespace tarnex {

namespace {

void calla(void*, const xmlError*) {}

// ctx is the QStringList given when the handler is set; errors after the fifth are dropped.
void recoge_error(void* ctx, const xmlError* e) {
    auto* r = static_cast<QStringList*>(ctx);
    if (r->size() < 5) r->append(QString::fromUtf8(e->message).trimmed());
}

// The compiled schema, made once; it is only read afterwards, by a context of each check's own.
xmlSchemaPtr esquema() {
    static std::once_flag hecho;
    static xmlSchemaPtr compilado = nullptr;
    static QByteArray texto;
    std::call_once(hecho, [] {
        inicia_recursos_sepa();
        QFile f(QStringLiteral(":/sepa/pain.008.001.02.xsd"));
        // A failure here is final: call_once does not run again, so compilado stays null and later
        // checks report that the schema cannot be loaded.
        if (!f.open(QIODevice::ReadOnly)) return;
        texto = f.readAll();
        xmlSchemaParserCtxtPtr p = xmlSchemaNewMemParserCtxt(texto.constData(), static_cast<int>(texto.size()));
        if (!p) return;
        xmlSchemaSetParserStructuredErrors(p, reinterpret_cast<xmlStructuredErrorFunc>(&calla), nullptr);
        compilado = xmlSchemaParse(p);
        xmlSchemaFreeParserCtxt(p);
    });
    return compilado;
}

}  // namespace

QString errores_esquema_sepa(const QByteArray& xml) {
    xmlSchemaPtr s = esquema();
    if (!s) return QStringLiteral("No se puede cargar el esquema SEPA.");
    xmlDocPtr doc = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return QStringLiteral("El fichero no es XML válido.");
    QStringList errores;
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(s);
    if (!v) {
        xmlFreeDoc(doc);
        return QStringLiteral("No se puede cargar el esquema SEPA.");
    }
    xmlSchemaSetValidStructuredErrors(v, reinterpret_cast<xmlStructuredErrorFunc>(&recoge_error), &errores);
    const int r = xmlSchemaValidateDoc(v, doc);
    xmlSchemaFreeValidCtxt(v);
    xmlFreeDoc(doc);
    // Zero means valid; a positive result is a schema error and a negative one a failure of the
    // validator, which may leave the list empty.
    if (r == 0) return {};
    return errores.isEmpty() ? QStringLiteral("El fichero no cumple el esquema SEPA.") : errores.join(QLatin1Char('\n'));
}

}  // namespace tarnex

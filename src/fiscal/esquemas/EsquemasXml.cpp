/*
 * Unpacks a set of schema files from the resources into a temporary folder, compiles them with
 * libxml2, and validates in-memory documents against the result. Compiling and checking are
 * separate, so one compiled schema can serve many checks; releasing it is left to the caller.
 */
#include "fiscal/esquemas/EsquemasXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace tarnex {

namespace {

void calla(void*, const xmlError*) {}

// `ctx` is the list that incumplimientos_esquema hands over; the text is copied because `e`
// belongs to libxml2, and trimmed of its final line break.
void recoge_error(void* ctx, const xmlError* e) {
    auto* r = static_cast<QStringList*>(ctx);
    if (r->size() < 5) r->append(QString::fromUtf8(e->message).trimmed());
}

}  // namespace

xmlSchemaPtr compila_esquema_recursos(const QString& prefijo, const QStringList& ficheros) {
    QTemporaryDir dir;
    if (!dir.isValid() || ficheros.isEmpty()) return nullptr;
    for (const QString& f : ficheros) {
        const QString destino = dir.filePath(f);
        // QFile::copy creates no folders, so an entry such as "a/b.xsd" needs "a" made first.
        QDir().mkpath(QFileInfo(destino).path());
        QFile::copy(prefijo + f, destino);
    }
    const QByteArray entrada = QFile::encodeName(dir.filePath(ficheros.first()));
    xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(entrada.constData());
    if (!p) return nullptr;
    xmlSchemaSetParserStructuredErrors(p, reinterpret_cast<xmlStructuredErrorFunc>(&calla), nullptr);
    xmlSchemaPtr compilado = xmlSchemaParse(p);
    xmlSchemaFreeParserCtxt(p);
    return compilado;
}

std::optional<QStringList> incumplimientos_esquema(xmlSchemaPtr esquema, const QByteArray& xml) {
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    xmlDocPtr doc = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    if (!doc) return std::nullopt;
    QStringList errores;
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(esquema);
    xmlSchemaSetValidStructuredErrors(v, reinterpret_cast<xmlStructuredErrorFunc>(&recoge_error), &errores);
    const int r = xmlSchemaValidateDoc(v, doc);
    xmlSchemaFreeValidCtxt(v);
    xmlFreeDoc(doc);
    // Both a positive code (the document breaks the schema) and -1 (libxml2 failed internally)
    // count as a refusal.
    if (r == 0) return QStringList{};
    // A refusal the reader gave no words for still refuses.
    if (errores.isEmpty()) errores << QString();
    return errores;
}

}  // namespace tarnex

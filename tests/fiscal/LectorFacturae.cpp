/*
 * Judges a Facturae file by running outside programs on it, xmllint for the schema and a Python
 * script for the sums, and hands back their outcome as a Salida, a text or a JSON object.
 */
#include "LectorFacturae.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tarnex::pruebas {

namespace {
QString lector() { return QStringLiteral(TARNEX_DATOS_FISCAL) + "/../lee_facturae.py"; }
}  // namespace

Salida valida_facturae(const QString& fichero) {
    return ejecuta(QStringLiteral("xmllint"),
                   {"--nonet", "--noout", "--schema",
                    QStringLiteral(TARNEX_DATOS_FISCAL) + "/facturae/offline-3.2.2.xsd", fichero});
}

QString descuadre_facturae(const QString& fichero) {
    const Salida s = ejecuta(QStringLiteral("python3"), {lector(), fichero});
    // A script that fails without printing anything still gives a text, since callers take an
    // empty one as sums that add up.
    return s.codigo == 0 ? QString() : (s.texto.isEmpty() ? QStringLiteral("the reader failed") : s.texto.trimmed());
}

QJsonObject cifras_facturae(const QString& fichero) {
    const Salida s = ejecuta(QStringLiteral("python3"), {lector(), "--json", fichero});
    return QJsonDocument::fromJson(s.texto.toUtf8()).object().value("cifras").toObject();
}

}  // namespace tarnex::pruebas

/*
 * Supplies the signing certificates found on disk and the rules that turn a stored tax code into a
 * list entry and back. Tax entries are tied to codes by position alone, so their order and
 * EntradaPersonalizado must change together.
 */
#include "fiscal/facturae/AjustesFace.h"

#include "core/base/EstadoPrograma.h"

#include <QDir>

namespace tarnex {

QStringList certificados_disponibles() {
    const QDir dir(ruta_programa(QStringLiteral("Certificados")));
    QStringList r;
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.pfx"), QStringLiteral("*.p12")},
                                                QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        r << QDir::toNativeSeparators(f.absoluteFilePath());
    return r;
}

QStringList entradas_impuesto() {
    return {QStringLiteral("IVA: Impuesto sobre el valor añadido"), QStringLiteral("IPSI: Ceuta y Melilla"),
            QStringLiteral("IGIC: Canarias"), QStringLiteral("IRPF: Personas Físicas"), QStringLiteral("Otros"),
            QStringLiteral("Personalizado")};
}

QString codigo_de_entrada(int entrada) {
    // The bounds also cover -1, the index of a combo with nothing selected.
    if (entrada < 0 || entrada >= EntradaPersonalizado) return {};
    return QStringLiteral("0") + QString::number(entrada + 1);
}

EleccionImpuesto eleccion_impuesto(const QString& guardado) {
    const QString t = guardado.trimmed();
    if (t.isEmpty()) return {0, QStringLiteral("01"), false};
    bool ok = false;
    const int n = t.toInt(&ok);
    // Text too large for an int fails the conversion and lands here too, kept as typed apart from
    // outer spaces.
    if (!ok || n > EntradaPersonalizado) return {EntradaPersonalizado, t, true};
    if (n <= 0) return {-1, t, false};
    // " 3 " gives entry 2 and the code is rewritten as "03".
    return {n - 1, codigo_de_entrada(n - 1), false};
}

QString url_autofirma() { return QStringLiteral("https://firmaelectronica.gob.es/Home/Descargas.html"); }

}  // namespace tarnex

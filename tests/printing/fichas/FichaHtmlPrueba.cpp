/*
 * Reads back the files the card tests write, raw or as decoded lines; a file that cannot be opened
 * gives an empty result.
 */
#include "FichaHtmlPrueba.h"

#include "core/codec/Ansi.h"

#include <QFile>

namespace tarnex::pruebas {

QByteArray PruebaFichaHtml::bytes(const QString& nombre) const {
    QFile f(ruta(nombre));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QStringList PruebaFichaHtml::lineas(const QString& nombre) const {
    QStringList l = de_ansi(bytes(nombre)).split(QStringLiteral("\r\n"));
    // A final CR LF leaves an empty last piece, which is not a line.
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

}  // namespace tarnex::pruebas

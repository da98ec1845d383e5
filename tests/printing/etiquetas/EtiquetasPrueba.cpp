/*
 * Fills the label-format tables row by row for a test and reads a written label sheet back as
 * lines. SetUp empties both tables, then a test calls formato_etiqueta once per format and item
 * once per field, joined by the same `codigo`. Both start from a full row of defaults and lay the
 * caller's columns over it before inserting.
 */
#include "EtiquetasPrueba.h"

#include "core/codec/Ansi.h"

#include <QFile>

namespace tarnex::pruebas {

void PruebaEtiquetas::SetUp() {
    PruebaImpresion::SetUp();
    // Items are deleted before the formats they belong to.
    bd->Execute(QStringLiteral("DELETE FROM [Campos Impresion Etiquetas]"));
    bd->Execute(QStringLiteral("DELETE FROM [Formatos Impresion Etiquetas]"));
}

void PruebaEtiquetas::formato_etiqueta(qint32 codigo, const QString& fichero,
                                       const QVariantMap& otros) {
    QVariantMap f{{"Codigo", codigo},
                  {"Descripcion", QStringLiteral("Etiquetas %1").arg(codigo)},
                  {"Fichero", fichero},
                  {"Tamaño Pagina Ancho", 21.0},
                  {"Tamaño Pagina Alto", 29.7},
                  {"Tamaño Etiqueta Ancho", 7.0},
                  {"Tamaño Etiqueta Alto", 3.5},
                  {"Margen Pagina Superior", 1.0},
                  {"Margen Pagina Inferior", 0.0},
                  {"Margen Pagina Izquierdo", 0.5},
                  {"Margen Pagina Derecho", 0.5},
                  {"Margen Etiqueta Superior", 0.2},
                  {"Margen Etiqueta Izquierdo", 0.3},
                  {"Pagina Predeterminada", true}};
    // QMap::insert overwrites an existing key: passing {"Tamaño Etiqueta Ancho", 15.0} turns the
    // 7.0 above into 15.0. A key not listed above becomes one more column of the insert.
    for (auto it = otros.cbegin(); it != otros.cend(); ++it) f.insert(it.key(), it.value());
    inserta(QStringLiteral("Formatos Impresion Etiquetas"), f);
}

void PruebaEtiquetas::item(qint32 codigo, int linea, const QString& campo, double h, double v,
                           const QVariantMap& otros) {
    QVariantMap i{{"Codigo", codigo}, {"Linea", linea},      {"Campo", campo},
                  {"Horizontal", h},  {"Vertical", v},       {"Fuente", QStringLiteral("Arial")},
                  {"Tamaño", 10},     {"Color", QString()},  {"Alineacion", QString()},
                  {"Negrita", false}, {"Cursiva", false},    {"Subrayado", false}};
    for (auto it = otros.cbegin(); it != otros.cend(); ++it) i.insert(it.key(), it.value());
    inserta(QStringLiteral("Campos Impresion Etiquetas"), i);
}

QStringList PruebaEtiquetas::lineas(const QString& nombre) const {
    QFile f(ruta(nombre));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList l = de_ansi(f.readAll()).split(QStringLiteral("\r\n"));
    // Text that ends in CR LF splits with an empty last piece: "a\r\nb\r\n" gives "a", "b" and "".
    // Just that one piece is dropped, so blank lines inside the file keep their place.
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

}  // namespace tarnex::pruebas

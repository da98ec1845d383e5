#include "FichaHtmlPrueba.h"

#include "core/codec/Ansi.h"
#include "printing/fichas/FichaHtml.h"

#include <QFile>

namespace tarnex::pruebas {

void PruebaFichaHtml::TearDown() {
    impresion::fija_medida_ficha_html({});
    PruebaImpresion::TearDown();
}

void PruebaFichaHtml::formato_ficha(qint32 codigo, const QString& fichero, const QVariantMap& otros) {
    QVariantMap v{{"Codigo", codigo},
                  {"Descripcion", QStringLiteral("Ficha %1").arg(codigo)},
                  {"Fichero", fichero},
                  {"Ancho", 21.0},
                  {"Alto", 29.7},
                  {"Pagina Predeterminada", false}};
    v.insert(otros);
    inserta(QStringLiteral("Formatos Impresion Ficheros"), v);
}

void PruebaFichaHtml::elemento_ficha(qint32 formato, int linea, const QString& campo, double x,
                                 double y, const QVariantMap& otros) {
    QVariantMap v{{"Codigo", formato}, {"Linea", linea},   {"Campo", campo},
                  {"Horizontal", x},   {"Vertical", y},    {"Fuente", "Arial"},
                  {"Tamaño", 10},      {"Negrita", false}, {"Cursiva", false},
                  {"Subrayado", false}};
    v.insert(otros);
    inserta(QStringLiteral("Campos Impresion Ficheros"), v);
}

QByteArray PruebaFichaHtml::bytes(const QString& nombre) const {
    QFile f(ruta(nombre));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QStringList PruebaFichaHtml::lineas(const QString& nombre) const {
    QStringList l = de_ansi(bytes(nombre)).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

}  // namespace tarnex::pruebas

/*
 * Prepares the company, tax types and header that the line grid tests start from, and gives them
 * ways to fill lines. A test first calls lineas() to build the logic object on the shared host,
 * then writes cells straight into the model or types through the editor.
 */
#include "PruebaLineas.h"

#include "core/config/Configuracion.h"

namespace tarnex::pruebas {

void PruebaLineas::SetUp() {
    PruebaDocumentos::SetUp();
    bd().Execute(QStringLiteral("DELETE FROM [Tipos de Impuestos]"));
    fila("Tipos de Impuestos", {{"Codigo", 1}, {"Nombre", "General"}, {"IVA", 21}, {"Recargo", 5.2}});
    fila("Tipos de Impuestos", {{"Codigo", 2}, {"Nombre", "Reducido"}, {"IVA", 10}, {"Recargo", 1.4}});
    fila("Tipos de Impuestos", {{"Codigo", 3}, {"Nombre", "Superreducido"}, {"IVA", 4}, {"Recargo", 0.5}});
    host.campos[cabecera::Fecha] = QStringLiteral("15-06-2026");
    host.campos[cabecera::Cliente] = QStringLiteral("1");
    // What making the company showed is not the test's.
    msg.limpia();
}

LineasDocumento& PruebaLineas::lineas(const PerfilLineas& perfil) {
    // Replaces any earlier object, so references from a previous call no longer hold.
    l = std::make_unique<LineasDocumento>(perfil, host);
    l->configura();
    return *l;
}

// Adds rows until row f exists; cells not named keep their text.
void PruebaLineas::linea(int f, std::initializer_list<std::pair<int, QString>> celdas) {
    while (l->modelo().filas() <= f) l->modelo().agrega_fila();
    for (const auto& [c, t] : celdas) l->modelo().fija_texto(f, c, t);
}

void PruebaLineas::articulo(const QString& codigo, const QString& descripcion,
                            std::initializer_list<std::pair<QString, QVariant>> otros) {
    QStringList campos{QStringLiteral("[Referencia]"), QStringLiteral("[Descripcion]")};
    QStringList marcas{QStringLiteral("?"), QStringLiteral("?")};
    QVariantList v{codigo, descripcion};
    for (const auto& [c, x] : otros) {
        // Column names go into the SQL in brackets, while values are bound. One extra field gives
        // three names and three question marks.
        campos << QLatin1Char('[') + c + QLatin1Char(']');
        marcas << QStringLiteral("?");
        v << x;
    }
    bd().Execute(QStringLiteral("INSERT INTO [Articulos] (%1) VALUES (%2)")
                     .arg(campos.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                 v);
}

void PruebaLineas::opcion(const QString& clave, const QString& valor) {
    SaveSetting(QStringLiteral("Opciones"), clave, valor);
}

void PruebaLineas::teclea(const QString& texto) {
    if (texto.isEmpty()) {
        // An empty text has no first character, so a space opens the editor and is then cleared.
        // Otherwise "A12" sends the key for A, then the full text.
        l->tecla_rejilla(32);
        l->texto_editor(QString());
    } else {
        l->tecla_rejilla(texto.at(0).unicode());
        l->texto_editor(texto);
    }
    l->tecla_editor(Qt::Key_Return);
}

}  // namespace tarnex::pruebas

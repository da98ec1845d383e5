#include "schema/PasoCodigosCero.h"

#include "core/data/BaseDatos.h"

namespace tarnex {

namespace {

void trabajo_codigos_cero(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const char* t : {"Obras", "Representantes", "Zonas"}) {
        const QString tabla = QString::fromUtf8(t);
        if (!bd.existe_tabla(tabla)) continue;
        // A company that made its own code 0 keeps it.
        ctx.sentencia([&] {
            if (bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [Codigo] = 0").arg(tabla))
                    .toLongLong())
                return;
            if (tabla == QLatin1String("Obras"))
                bd.Execute(QStringLiteral("INSERT INTO [Obras] ([Codigo], [Nombre], [Cliente]) VALUES (0, ?, 0)"),
                           {nombre_codigo_cero()});
            else
                bd.Execute(QStringLiteral("INSERT INTO [%1] ([Codigo], [Nombre]) VALUES (0, ?)").arg(tabla),
                           {nombre_codigo_cero()});
        });
    }
}

}  // namespace

PasoEsquema paso_codigos_cero() {
    PasoEsquema p;
    p.numero = 130;
    p.nombre = QStringLiteral("codigos_cero");
    p.clave = QStringLiteral("codigos_cero");
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_codigos_cero;
    return p;
}

}  // namespace tarnex

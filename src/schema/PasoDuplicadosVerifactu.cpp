#include "schema/PasoDuplicadosVerifactu.h"

#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

namespace {

// What the sender writes on a duplicate it asked about: those stand.
const QString Comprobado = QStringLiteral("La AEAT ya lo tenía (comprobado con una consulta)");

void duplicados_verifactu(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    if (!bd.existe_tabla(QStringLiteral("Registros VeriFactu"))) return;
    FilasLeidas f = lee_filas(bd, QStringLiteral("SELECT * FROM [Registros VeriFactu] WHERE Estado = 'Duplicado' AND "
                                                 "COALESCE(Descripcion, '') <> ?"),
                              {Comprobado});
    const auto posicion = [&](const char* c) {
        for (int i = 0; i < f.columnas.size(); ++i)
            if (f.columnas[i].compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    const int id = posicion("ID"), sello = posicion("hash"), estado = posicion("Estado"), codigo = posicion("Codigo"),
              descripcion = posicion("Descripcion"), proximo = posicion("ProximoIntento");
    if (id < 0 || estado < 0 || codigo < 0 || descripcion < 0) return;
    const QString texto = QStringLiteral("Una versión anterior lo dio por declarado porque la AEAT dijo tener ya un registro "
                                         "de esta factura (3000): se le preguntará cuál antes de darlo por declarado, y se "
                                         "enviará si no lo tiene");
    for (std::vector<QVariant>& v : f.filas) {
        // Resealed only where the seal held: a row changed outside the program stays found out.
        const bool sellada = sello >= 0 && v[static_cast<std::size_t>(sello)].toString() == sello_valores(v, sello);
        v[static_cast<std::size_t>(estado)] = QStringLiteral("Enviando");
        v[static_cast<std::size_t>(codigo)] = QStringLiteral("3000");
        v[static_cast<std::size_t>(descripcion)] = texto;
        if (proximo >= 0) v[static_cast<std::size_t>(proximo)] = QVariant();
        QVariantList p{QStringLiteral("Enviando"), QStringLiteral("3000"), texto};
        QString sets = QStringLiteral("Estado = ?, Codigo = ?, Descripcion = ?, ProximoIntento = NULL");
        if (sellada) {
            sets += QStringLiteral(", hash = ?");
            p << sello_valores(v, sello);
        }
        p << v[static_cast<std::size_t>(id)];
        ctx.sentencia([&] { bd.Execute(QStringLiteral("UPDATE [Registros VeriFactu] SET %1 WHERE ID = ?").arg(sets), p); });
    }
}

}  // namespace

void registra_paso_duplicados_verifactu() {
    registra_paso({.numero = 164, .nombre = QStringLiteral("comprueba_DuplicadosVerifactu"),
                   .clave = QStringLiteral("DuplicadosVerifactu"), .trabajo = duplicados_verifactu});
}

}  // namespace tarnex

#include "fiscal/registros/ComprobacionSellos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "schema/SellosConservados.h"

#include <QSet>

namespace tarnex {

namespace {

QString veredicto(const QString& actual, const QString& guardado, const QString& sello) {
    if (actual != QLatin1String("Emitida")) return actual;
    if (guardado.isEmpty()) return QStringLiteral("NO Controlado");
    if (guardado != sello) return QStringLiteral("Modificada");
    return actual;
}

}  // namespace

QHash<qint32, QString> comprueba_sellos_tipo(BaseDatos& bd, const QString& tipo) {
    QHash<qint32, QString> r;
    const ClaseDocumento* clase = clase_documento(tipo);
    if (!clase || !clase->sellado) return r;
    QSet<qint32> con_cabecera, con_lineas;
    recorre_sellos(bd, tipo, [&](const FilaSellada& f) {
        auto it = r.find(f.numero);
        const QString antes = it == r.end() ? QStringLiteral("Emitida") : *it;
        r[f.numero] = veredicto(antes, f.guardado, f.sello);
        (f.cabecera ? con_cabecera : con_lineas).insert(f.numero);
    });
    for (const qint32 n : con_lineas)
        if (!con_cabecera.contains(n)) r[n] = QStringLiteral("Modificada");
    return r;
}

}  // namespace tarnex

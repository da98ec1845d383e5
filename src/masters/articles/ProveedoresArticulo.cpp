/*
 * Turns a supplier text into a whole number, reads the article's three supplier slots and fills at
 * most one of them, in a transaction that is confirmed only once the update has run.
 */
#include "masters/articles/ProveedoresArticulo.h"

#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"

#include <cmath>
#include <limits>

namespace tarnex {

namespace {

// The supplier code of a text, or 0 when it is none.
qint32 codigo_proveedor(const QString& texto) {
    const auto n = lee_numero(texto.trimmed());
    // The range is tested on the double before the cast, since converting a double that does not
    // fit to an integer is undefined in C++.
    if (!n || *n != std::floor(*n) || *n < std::numeric_limits<qint32>::min() ||
        *n > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(*n);
}

}  // namespace

void actualiza_proveedores_articulo(BaseDatos& bd, const QString& articulo,
                                    const QString& proveedor) {
    if (articulo.isEmpty() || proveedor.isEmpty()) return;
    const qint32 s = codigo_proveedor(proveedor);
    // 0 is the free slot's own value: recording it would change nothing.
    if (s == 0) return;
    Transaccion tr(bd);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Proveedor 1], [Proveedor 2], [Proveedor 3] "
                                              "FROM [Articulos] WHERE [Referencia] = ?"),
                               TipoRecordset::Dinamico, {articulo});
    if (rs->Eof()) return;
    int libre = 0;
    for (int i = 0; i < 3; ++i) {
        const QVariant v = rs->valor(i);
        if (v.isNull()) continue;
        if (v.toLongLong() == s) return;
        // Kept 1-based, so that 0 can mean no free slot and the number fits the column name: slots
        // 7, 0, 0 give 2, hence [Proveedor 2]. The loop goes on, because a later slot may already
        // hold the supplier.
        if (libre == 0 && v.toLongLong() == 0) libre = i + 1;
    }
    rs->Close();
    if (libre == 0) return;
    const QString campo = QStringLiteral("[Proveedor %1]").arg(libre);
    bd.Execute(QStringLiteral("UPDATE [Articulos] SET %1 = ? WHERE [Referencia] = ? AND %1 = 0")
                   .arg(campo),
               {s, articulo});
    tr.confirma();
}

}  // namespace tarnex

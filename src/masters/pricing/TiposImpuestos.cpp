/*
 * Loads and stores four tax types by position. Element i carries no key, so both directions go
 * through [Codigo] order: lee_tipos fills the array in it and claves fetches the keys in it again
 * for the write.
 */
#include "masters/pricing/TiposImpuestos.h"

#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"

#include <QVariantList>

namespace tarnex {

namespace {

// Must keep the same ORDER BY and limit as lee_tipos, or an edited type would land on another
// record.
QVariantList claves(BaseDatos& bd) {
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT [Codigo] FROM [Tipos de Impuestos] ORDER BY [Codigo] LIMIT 4"));
    QVariantList r;
    for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0);
    if (r.size() < 4) throw ErrorTarnex(3021, QStringLiteral("No hay ningún registro activo"));
    return r;
}

// An empty rate counts as 0; other text that lee_numero cannot read throws, which ends
// escribe_tipos before its first UPDATE.
QVariant tasa(const QString& texto) {
    if (texto.isEmpty()) return 0.0;
    const std::optional<double> v = lee_numero(texto);
    if (!v) throw ErrorTarnex(13, QStringLiteral("No coinciden los tipos"));
    return *v;
}

}  // namespace

CuatroTipos lee_tipos(BaseDatos& bd) {
    auto rs = bd.OpenRecordset(QStringLiteral(
        "SELECT [Nombre], [IVA], [Recargo] FROM [Tipos de Impuestos] ORDER BY [Codigo] LIMIT 4"));
    CuatroTipos r;
    for (std::size_t i = 0; i < 4; ++i, rs->MoveNext()) {
        // Tested before each row is read: with three records the throw comes at i = 3, and no
        // partly filled array is returned.
        if (rs->Eof()) throw ErrorTarnex(3021, QStringLiteral("No hay ningún registro activo"));
        for (int c = 0; c < 3; ++c)
            if (rs->valor(c).isNull())
                throw ErrorTarnex(94, QStringLiteral("Uso no válido de Null"));
        r[i] = {rs->valor(0).toString(), formatea(rs->valor(1)), formatea(rs->valor(2))};
    }
    return r;
}

void escribe_tipos(BaseDatos& bd, const CuatroTipos& tipos) {
    const QVariantList c = claves(bd);
    std::array<QVariantList, 4> valores;
    // Every text is checked before anything is written.
    for (std::size_t i = 0; i < 4; ++i)
        valores[i] = {tipos[i].nombre, tasa(tipos[i].iva), tasa(tipos[i].recargo),
                      c[static_cast<int>(i)]};
    // The key is bound last, for the WHERE, and is itself never changed, so the order of the
    // records survives the save.
    for (const QVariantList& v : valores)
        bd.Execute(QStringLiteral("UPDATE [Tipos de Impuestos] SET [Nombre] = ?, [IVA] = ?, "
                                  "[Recargo] = ? WHERE [Codigo] = ?"),
                   v);
}

QString valor_promotores() {
    const QString p = GetSetting(QStringLiteral("Opciones"), QStringLiteral("Promotores"));
    return p.isEmpty() ? QStringLiteral("10") : p;
}

}  // namespace tarnex

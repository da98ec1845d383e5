/*
 * Reads a card format with its items, then the record the card shows, and passes both to the
 * shared field values. The format is loaded first, because the context keeps references to it and
 * to the cache; both must outlive the context. Each field value is then worked out from a light
 * view that points into the context.
 */
#include "printing/valores/ContextoFicha.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"

namespace tarnex::impresion {

std::optional<FormatoFicha> lee_formato_items(BaseDatos& bd, const QString& tabla_formatos,
                                              const QString& tabla_campos, qint32 codigo) {
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [Codigo] = ?").arg(tabla_formatos),
        TipoRecordset::Dinamico, {codigo});
    if (rs->Eof()) return std::nullopt;
    FormatoFicha f;
    for (int i = 0; i < rs->Campos(); ++i) f.fila.insert(rs->Campo(i).Nombre, rs->valor(i));
    rs->Close();

    auto items = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [Codigo] = ? ORDER BY [Linea]").arg(tabla_campos),
        TipoRecordset::Dinamico, {codigo});
    // Column positions are looked up once, before the rows are walked, and serve for each item.
    std::array<int, formatos::ColumnasElemento> pos{};
    for (int c = 0; c < formatos::ColumnasElemento; ++c)
        pos[static_cast<std::size_t>(c)] = items->posicion_campo(formatos::columnas_elemento()[c]);
    const int pos_linea = items->posicion_campo(QStringLiteral("Linea"));
    for (; !items->Eof(); items->MoveNext()) {
        formatos::ElementoFormato e;
        e.Linea = static_cast<qint16>(items->valor(pos_linea).toInt());
        for (int c = 0; c < formatos::ColumnasElemento; ++c) {
            const int p = pos[static_cast<std::size_t>(c)];
            // A negative position means that the items table lacks the column; the item's value
            // then stays as default-built.
            if (p >= 0) e.valores[static_cast<std::size_t>(c)] = items->valor(p);
        }
        f.elementos.push_back(std::move(e));
    }
    return f;
}

std::optional<FormatoFicha> lee_formato_ficha(BaseDatos& bd, qint32 codigo) {
    return lee_formato_items(bd, TablaFormatosFicheros, TablaCamposFicheros, codigo);
}

ContextoFicha::ContextoFicha(CacheImpresion& c, const FormatoFicha& f, QVariant k, bool p)
    : cache(c), formato(f), clave(std::move(k)), prueba(p) {
    fichero = f.fichero();
    // Only a table the file holds is read, by the name its definition gives.
    definicion = cache.definicion(fichero);
    // The record is copied out of the cache, so the card holds its own row; when nothing is found
    // `registro` stays empty.
    if (definicion)
        if (const Fila* r = cache.registro(fichero, clave)) registro = *r;
    // Taken once, when the card is built: a later change of the program's counter does not reach
    // it.
    pagina = estado().PaginaActual;
}

OrigenCampos ContextoFicha::origen() {
    // The view borrows the address of `registro` and a reference to the cache, so it must not
    // outlive this context.
    return OrigenCampos{cache, prueba, fichero, registro ? &*registro : nullptr, definicion, clave,
                        pagina};
}

ValorCampo valor_campo_ficha(ContextoFicha& ctx, const QString& campo, Perfil perfil) {
    return valor_campo(ctx.origen(), campo, reglas(perfil));
}

}  // namespace tarnex::impresion

#include "schema/PasoSeriesEmitidas.h"

#include "core/data/BaseDatos.h"

namespace tarnex {

namespace {

const char* const TablasEmitidas[] = {"Cabecera Facturas de Venta", "Cabecera Facturas Rectificativas de Venta",
                                      "Cabecera Tickets de Venta"};

bool indice_emitido(const DefTabla& d) {
    for (const DefIndice& i : d.Indices)
        if (i.Unico && i.Campos.size() == 2 && i.Campos[0].compare(QLatin1String("SerieE"), Qt::CaseInsensitive) == 0 &&
            i.Campos[1].compare(QLatin1String("NumeroE"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void mejora_tabla(BaseDatos& bd, const QString& tabla) {
    if (!bd.existe_tabla(tabla)) return;
    DefTabla d = bd.definicion_tabla(tabla);
    DefCampo* serie = d.campo(QStringLiteral("SerieE"));
    DefCampo* numero = d.campo(QStringLiteral("NumeroE"));
    if (!serie || !numero) return;
    const QString t = cita_identificador(tabla);
    // The stored number stays: it is part of the row seal, and every reader takes a header as
    // issued by its series alone.
    bd.Execute(QStringLiteral("UPDATE %1 SET [SerieE] = NULL WHERE TRIM([SerieE]) = ''").arg(t));
    const bool sin_predeterminados = serie->ValorPredeterminado.isNull() && numero->ValorPredeterminado.isNull();
    serie->ValorPredeterminado = QVariant();
    numero->ValorPredeterminado = QVariant();
    // Numbers repeated by an older program keep their rows; numbering goes on from the highest.
    const bool repetidos = !bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [SerieE] IS NOT NULL AND "
                                                             "[NumeroE] IS NOT NULL GROUP BY [SerieE], [NumeroE] "
                                                             "HAVING count(*) > 1 LIMIT 1")
                                                  .arg(t))
                                .isNull();
    const bool falta_indice = !indice_emitido(d) && !repetidos && !d.indice(QStringLiteral("SerieNumeroEmitido"));
    if (falta_indice) {
        DefIndice i(QStringLiteral("SerieNumeroEmitido"), {QStringLiteral("SerieE"), QStringLiteral("NumeroE")}, false,
                    true);
        i.IgnorarNulos = true;
        d.Indices.push_back(i);
    }
    // A rebuild reads every row: only when the definition changes.
    if (!sin_predeterminados || falta_indice) bd.reconstruye_tabla(tabla, d);
}

}  // namespace

PasoEsquema paso_series_emitidas() {
    PasoEsquema p;
    p.numero = 128;
    p.nombre = QStringLiteral("series_Emitidas");
    p.clave = QStringLiteral("series_Emitidas");
    p.politica = PoliticaError::Mensaje;
    p.trabajo = [](ContextoPaso& ctx) {
        for (const char* t : TablasEmitidas) mejora_tabla(ctx.bd(), QString::fromUtf8(t));
    };
    return p;
}

}  // namespace tarnex

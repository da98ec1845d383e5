/*
 * Adds the `Rectificativas` mark to the series master and, when no series carries it, inserts one
 * that does. The step asks codigo_serie_rectificativas() for a code and lends it a query as the
 * test of what is free, so the choice of code itself needs no database.
 */
#include "schema/PasoSerieRectificativas.h"

#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "schema/EdicionEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

const QString Series = QStringLiteral("SeriesFacturacion");

void serie_rectificativas(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    if (!bd.existe_tabla(Series)) return;
    agrega_si_falta(bd, Series, si_no(QStringLiteral("Rectificativas")));
    // One marked series ends the step, and that includes the row inserted below: a second run adds
    // nothing. The field must exist before this query names it.
    if (!bd.valor_consulta(QStringLiteral("SELECT 1 FROM [SeriesFacturacion] WHERE COALESCE([Rectificativas], 0) <> 0 "
                                          "LIMIT 1"))
             .isNull())
        return;
    const QString codigo = codigo_serie_rectificativas(hoy().year(), [&](const QString& c) {
        return bd.valor_consulta(QStringLiteral("SELECT 1 FROM [SeriesFacturacion] WHERE [SerieE] = ?"), {c}).isNull();
    });
    // With all three codes taken no series is added; the new field stays.
    if (codigo.isEmpty()) return;
    bd.Execute(QStringLiteral("INSERT INTO [SeriesFacturacion] ([SerieE], [Descripcion], [Documento], [Predeterminada], "
                              "[Rectificativas]) VALUES (?, ?, ?, ?, ?)"),
               {codigo, QStringLiteral("Facturas Rectificativas de Venta"), QStringLiteral("Facturas de Venta"), false,
                true});
}

}  // namespace

QString codigo_serie_rectificativas(int anio, const std::function<bool(const QString&)>& libre) {
    // Two digits with a leading zero: 2009 gives "09", so the codes tried are "R09", "RE09" and
    // "FR09".
    const QString yy = QStringLiteral("%1").arg(anio % 100, 2, 10, QLatin1Char('0'));
    for (const char* letras : {"R", "RE", "FR"}) {
        const QString c = QString::fromLatin1(letras) + yy;
        if (libre(c)) return c;
    }
    return {};
}

PasoEsquema paso_serie_rectificativas() {
    PasoEsquema p;
    p.numero = 136;
    p.nombre = QStringLiteral("serie_Rectificativas");
    p.clave = QStringLiteral("serie_Rectificativas");
    p.trabajo = serie_rectificativas;
    return p;
}

}  // namespace tarnex

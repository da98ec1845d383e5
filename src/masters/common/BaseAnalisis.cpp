/*
 * Supplies the database, the date condition and the month table that analysis queries are built
 * from. BaseAnalisis picks the connection once, when constructed, and bd() hands it out.
 * condicion_fechas adds SQL text and its values together, and cifras_meses turns figures keyed by
 * month number into named rows.
 */
#include "masters/common/BaseAnalisis.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/services/FicherosEmpresa.h"

#include <QLocale>
#include <algorithm>

namespace tarnex {

BaseAnalisis::BaseAnalisis(const QString& fichero) : fichero_(fichero) {
    // With no file, propia_ stays null and bd() falls back to the open company's connection.
    if (fichero.isEmpty()) return;
    const QString ruta = ruta_fichero_empresa(fichero);
    propia_ = BaseDatos::abre(ruta.isEmpty() ? fichero : ruta, true);
}

BaseDatos& BaseAnalisis::bd() { return propia_ ? *propia_ : base_datos_empresa(); }

// The values go into `p` in the order of their marks, so the text must follow any condition whose
// values are already there.
QString condicion_fechas(const FiltroFechas& f, const QString& campo, QVariantList& p) {
    if (!f.activo) return {};
    QString r;
    if (f.desde.isValid()) {
        p << f.desde;
        r += QStringLiteral(" AND %1 >= ?").arg(cita_identificador(campo));
    }
    if (f.hasta.isValid()) {
        // Dates may carry a time: the last day counts whole.
        p << f.hasta.addDays(1);
        r += QStringLiteral(" AND %1 < ?").arg(cita_identificador(campo));
    }
    return r;
}

QString clave_tabla(BaseDatos& bd, const QString& tabla) {
    // Without a usable index the first field serves as key, and without fields the name "Numero".
    const DefTabla t = bd.definicion_tabla(tabla);
    if (const DefIndice* i = t.primer_indice(); i && !i->Campos.isEmpty()) return i->Campos.first();
    return t.Campos.empty() ? QStringLiteral("Numero") : t.Campos.front().Nombre;
}

std::vector<CifrasMes> cifras_meses(const std::map<int, std::vector<double>>& meses, int inicio, int fin,
                                    int columnas) {
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    const std::size_t n = static_cast<std::size_t>(std::max(columnas, 0));
    std::vector<double> total(n, 0.0);
    std::vector<CifrasMes> filas;
    for (int k = inicio; k <= fin; ++k) {
        // A month without figures still gives a row of zeros and counts in the mean; missing
        // columns stay 0 and extra ones are ignored.
        std::vector<double> v(n, 0.0);
        if (auto it = meses.find(k); it != meses.end())
            for (std::size_t i = 0; i < n && i < it->second.size(); ++i) v[i] = it->second[i];
        for (std::size_t i = 0; i < n; ++i) total[i] += v[i];
        // Key 24286 gives 24286 % 12 + 1 = 11 and 24286 / 12 = 2023, "noviembre 2023".
        filas.push_back({es.monthName(k % 12 + 1, QLocale::LongFormat) + QLatin1Char(' ') + QString::number(k / 12),
                         std::move(v)});
    }
    // An empty range divides by 1, leaving both closing rows at zero.
    const double meses_vistos = filas.empty() ? 1.0 : static_cast<double>(filas.size());
    std::vector<double> media(total);
    for (double& x : media) x /= meses_vistos;
    filas.push_back({QStringLiteral("Suma"), std::move(total)});
    filas.push_back({QStringLiteral("Media Mensual"), std::move(media), true});
    return filas;
}

}  // namespace tarnex

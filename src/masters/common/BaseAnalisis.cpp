#include "masters/common/BaseAnalisis.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"

#include <QLocale>

namespace tarnex {

BaseAnalisis::BaseAnalisis(const QString& fichero) : fichero_(fichero) {
    if (fichero.isEmpty()) return;
    const QString ruta = ruta_fichero_empresa(fichero);
    propia_ = BaseDatos::abre(ruta.isEmpty() ? fichero : ruta, true);
}

BaseDatos& BaseAnalisis::bd() { return propia_ ? *propia_ : base_datos_empresa(); }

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
    const DefTabla t = bd.definicion_tabla(tabla);
    if (const DefIndice* i = t.primer_indice(); i && !i->Campos.isEmpty()) return i->Campos.first();
    return t.Campos.empty() ? QStringLiteral("Numero") : t.Campos.front().Nombre;
}

std::vector<QStringList> filas_meses(const std::map<int, std::vector<double>>& meses, int inicio,
                                     int fin, int columnas) {
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    std::vector<double> total(static_cast<std::size_t>(columnas), 0.0);
    std::vector<QStringList> filas;
    auto fila = [&](const QString& texto, const std::vector<double>& v, double divisor) {
        QStringList f{texto};
        for (int i = 0; i < columnas; ++i) {
            const double x = (static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0) / divisor;
            f << (i % 2 == 0 ? formatea(QVariant(x)) : texto_importe_monedas(QVariant(x)));
        }
        return f;
    };
    const std::vector<double> vacio(static_cast<std::size_t>(columnas), 0.0);
    for (int k = inicio; k <= fin; ++k) {
        auto it = meses.find(k);
        const std::vector<double>& v = it != meses.end() ? it->second : vacio;
        for (std::size_t i = 0; i < total.size() && i < v.size(); ++i) total[i] += v[i];
        filas.push_back(fila(es.monthName(k % 12 + 1, QLocale::LongFormat) + QLatin1Char(' ') +
                                 QString::number(k / 12),
                             v, 1));
    }
    const double n = static_cast<double>(filas.size());
    filas.push_back(fila(QStringLiteral("Suma"), total, 1));
    filas.push_back(fila(QStringLiteral("Media Mensual"), total, n > 0 ? n : 1));
    return filas;
}

}  // namespace tarnex

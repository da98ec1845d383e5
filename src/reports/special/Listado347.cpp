#include "reports/special/Listado347.h"

#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "documents/totales/CalculoTotales.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace tarnex::informes {

namespace {

// Adds each document of the year to its party's quarter, with `signo`.
void acumula(BaseDatos& bd, const QString& tabla, const QString& clase, const QString& campo, int anyo, double signo,
             QHash<QString, Fila347>& filas, const std::function<void(int)>& progreso, int desde, int hasta) {
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT [Numero], [%1], [Fecha] FROM [%2] WHERE [Fecha] >= ? AND [Fecha] < ? AND [%1] IS NOT NULL "
                       "AND [%1] <> 0")
            .arg(campo, tabla),
        TipoRecordset::Dinamico, {QDate(anyo, 1, 1), QDate(anyo + 1, 1, 1)});
    const long n = rs->RecordCount();
    for (long i = 0; !rs->Eof(); rs->MoveNext(), ++i) {
        if (progreso && n > 0) progreso(desde + static_cast<int>(i * (hasta - desde) / n));
        auto f = filas.find(rs->valor(1).toString());
        if (f == filas.end()) continue;  // only parties with invoices count
        const QDate fecha = rs->valor(2).toDate();
        if (!fecha.isValid()) continue;
        // The total as the document shows it.
        const TotalesDocumento t = calcula_totales_documento(rs->valor(0).toInt(), clase);
        const double v = a_doble(formatea(t.Total, formato::TotalDocumento));
        f->trimestres[(fecha.month() - 1) / 3] += signo * v;
    }
}

}  // namespace

std::vector<Fila347> listado_347(BaseDatos& bd, const QString& tipo, const QString& compra_venta, int anyo,
                                 const QString& minimo, const std::function<void(int)>& progreso) {
    std::vector<Fila347> r;
    if (anyo < 1 || anyo > 9998) return r;
    const QString campo = tipo == QLatin1String("Cliente") ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    const QString facturas = QStringLiteral("Facturas de ") + compra_venta;
    const QString rectificativas = QStringLiteral("Facturas Rectificativas de ") + compra_venta;
    QStringList orden;
    QHash<QString, Fila347> filas;
    {
        auto rs = bd.OpenRecordset(
            QStringLiteral("SELECT DISTINCT [%1] FROM [Cabecera %2] WHERE [Fecha] >= ? AND [Fecha] < ? AND [%1] IS NOT NULL "
                           "AND [%1] <> 0")
                .arg(campo, facturas),
            TipoRecordset::Dinamico, {QDate(anyo, 1, 1), QDate(anyo + 1, 1, 1)});
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString c = rs->valor(0).toString();
            if (filas.contains(c)) continue;
            orden << c;
            filas[c].codigo = formatea(rs->valor(0));
        }
    }
    acumula(bd, QStringLiteral("Cabecera ") + facturas, facturas, campo, anyo, 1, filas, progreso, 0, 80);
    acumula(bd, QStringLiteral("Cabecera ") + rectificativas, rectificativas, campo, anyo, -1, filas, progreso, 80, 100);
    // A minimum that is no number lists everyone.
    std::optional<double> tope;
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?[0-9.]*,?[0-9]+\\s*$|^\\s*[-+]?[0-9.]+,\\s*$"));
    if (numero.match(minimo).hasMatch()) tope = a_doble(minimo.trimmed());
    for (const QString& c : orden) {
        Fila347 f = filas.value(c);
        f.total = (f.trimestres[0] + f.trimestres[1] + f.trimestres[2] + f.trimestres[3]);
        if (tope && *tope > f.total + 1e-9) continue;
        r.push_back(f);
    }
    return r;
}

}  // namespace tarnex::informes

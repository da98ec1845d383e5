#include "reports/special/Listado347.h"

#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/TotalesNombrados.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace tarnex::informes {

namespace {

// The amount of a document's operations as the form declares it: the whole consideration with
// VAT and surcharge, before the withholding (which the client pays to the tax office for us,
// and which is no less part of what the operation was worth), in euros as the form is kept (a
// document in the other currency by the breakdown's one conversion), as shown.
Importe contraprestacion(const TotalesDocumento& t) {
    const TotalesDocumento euros = totales_en_euros(t);
    return total_documento_mostrado(euros) + importe_nombrado_documento(euros, QStringLiteral("Importe Retencion"));
}

// A document's: a substitution's is what it changes of what stood before it, so that an invoice
// and its corrections come to it as the last one leaves it.
Importe contraprestacion(const QString& clase, qint32 numero) {
    const ClaseDocumento& c = ServicioDocumentos::clase(clase);
    if (c.rectificativa) {
        const AmbitoEmpresa empresa;
        if (const std::optional<CifrasVigentes> s = sustituida_por(empresa, c, numero))
            return s->efecto(numero, [](const TotalesDocumento& t) { return contraprestacion(t); });
    }
    return contraprestacion(calcula_totales_documento(numero, clase));
}

struct Acumulado {
    Fila347 fila;
    Importe trimestres[4];
};

// Adds each document of the year to its party's quarter, with `signo`; a cancelled one was no
// operation.
void acumula(BaseDatos& bd, const QString& tabla, const QString& clase, const QString& campo, int anyo, int signo,
             QHash<QString, Acumulado>& filas, const std::function<void(int)>& progreso, int desde, int hasta) {
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT [Numero], [%1], [Fecha] FROM [%2] WHERE [Fecha] >= ? AND [Fecha] < ? AND [%1] IS NOT NULL "
                       "AND [%1] <> 0%3")
            .arg(campo, tabla, condicion_vigente(bd, tabla)),
        TipoRecordset::Dinamico, {QDate(anyo, 1, 1), QDate(anyo + 1, 1, 1)});
    const long n = rs->RecordCount();
    for (long i = 0; !rs->Eof(); rs->MoveNext(), ++i) {
        if (progreso && n > 0) progreso(desde + static_cast<int>(i * (hasta - desde) / n));
        auto f = filas.find(rs->valor(1).toString());
        if (f == filas.end()) continue;
        const QDate fecha = rs->valor(2).toDate();
        if (!fecha.isValid()) continue;
        const Importe v = contraprestacion(clase, rs->valor(0).toInt());
        f->trimestres[(fecha.month() - 1) / 3] += signo < 0 ? -v : v;
    }
}

// The parties of the year's documents of a table, in the order their documents come.
void partes(BaseDatos& bd, const QString& tabla, const QString& campo, int anyo, QStringList& orden,
            QHash<QString, Acumulado>& filas) {
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT DISTINCT [%1] FROM [%2] WHERE [Fecha] >= ? AND [Fecha] < ? AND [%1] IS NOT NULL "
                       "AND [%1] <> 0%3")
            .arg(campo, tabla, condicion_vigente(bd, tabla)),
        TipoRecordset::Dinamico, {QDate(anyo, 1, 1), QDate(anyo + 1, 1, 1)});
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString c = rs->valor(0).toString();
        if (filas.contains(c)) continue;
        orden << c;
        filas[c].fila.codigo = formatea(rs->valor(0));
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
    QHash<QString, Acumulado> filas;
    // A party with only rectifying invoices in the year has operations to declare too.
    partes(bd, QStringLiteral("Cabecera ") + facturas, campo, anyo, orden, filas);
    partes(bd, QStringLiteral("Cabecera ") + rectificativas, campo, anyo, orden, filas);
    acumula(bd, QStringLiteral("Cabecera ") + facturas, facturas, campo, anyo, 1, filas, progreso, 0, 80);
    acumula(bd, QStringLiteral("Cabecera ") + rectificativas, rectificativas, campo, anyo, -1, filas, progreso, 80, 100);
    // A minimum that is no number lists everyone.
    std::optional<Importe> tope;
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?[0-9.]*,?[0-9]+\\s*$|^\\s*[-+]?[0-9.]+,\\s*$"));
    if (numero.match(minimo).hasMatch()) tope = lee_importe(QString(minimo.trimmed()).remove(QLatin1Char('+')));
    for (const QString& c : orden) {
        Acumulado a = filas.value(c);
        Importe total;
        for (int q = 0; q < 4; ++q) {
            total += a.trimestres[q];
            a.fila.trimestres[q] = a.trimestres[q].a_doble();
        }
        a.fila.total = total.a_doble();
        // The minimum is of the amount, whichever its sign: a year that nets to a refund past it
        // is declared, negative.
        if (tope && total.abs() < *tope) continue;
        r.push_back(a.fila);
    }
    return r;
}

}  // namespace tarnex::informes

#include "documents/empresa/FigurasEmpresa.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/TotalesNombrados.h"

#include <QLocale>
#include <memory>

namespace tarnex {

namespace {

// A source of records: its table, key and date, whether only paid rows count, and the document
// kind whose "Total" is its amount (none: the row's `Importe` in the main currency).
struct Fuente {
    const char* tabla;
    const char* clave;
    const char* fecha;
    bool pagado;
    const char* documento;
    const char* titulo;   // the accumulated totals' column
    bool modo_b;
};

// In the order of the statistics rows; the budgets are not in the accumulated totals.
const Fuente Fuentes[] = {
    {"Cabecera Presupuestos de Venta", "Numero", "Fecha", false, "Presupuestos de Venta", nullptr, false},
    {"Cabecera Facturas de Venta", "Numero", "Fecha", false, "Facturas de Venta", "Facturas de Venta", false},
    {"Cabecera Facturas de Compra", "Numero", "Fecha", false, "Facturas de Compra", "Facturas de Compra", false},
    {"Recibos de Clientes", "Numero Recibo", "Vencimiento", true, nullptr, "Recibos", false},
    {"Ingresos", "Numero Ingreso", "Fecha", false, nullptr, "Ingresos", false},
    {"Pagos a Proveedores", "Numero Pago", "Vencimiento", true, nullptr, "Pagos a Proveedores", false},
    {"Pagos a Representantes", "Numero Pago", "Vencimiento", true, nullptr, "Pagos a Representantes", false},
    {"Pagos a Empleados", "Numero Pago", "Vencimiento", true, nullptr, "Pagos a Empleados", false},
    {"Gastos", "Numero Gasto", "Fecha", false, nullptr, "Gastos", false},
    {"Cabecera Notas de Venta", "Numero", "Fecha", false, "Notas de Venta", "Notas de Venta", true},
    {"Cabecera Notas de Compra", "Numero", "Fecha", false, "Notas de Compra", "Notas de Compra", true},
    {"Cobros de Notas de Venta", "Numero Cobro", "Vencimiento", true, nullptr, "Cobros de Notas Venta", true},
    {"Pagos de Notas de Compra", "Numero Pago", "Vencimiento", true, nullptr, "Pagos de Notas Compra", true},
};
constexpr int NumFuentes = static_cast<int>(std::size(Fuentes));

// The company files a computation reads, attached for as long as it lasts. The open company is
// read once, as itself; files whose password was not given in this run are left out.
std::vector<std::unique_ptr<AmbitoEmpresa>> ambitos(bool otras_empresas) {
    std::vector<std::unique_ptr<AmbitoEmpresa>> r;
    if (!otras_empresas) {
        r.push_back(std::make_unique<AmbitoEmpresa>());
        return r;
    }
    estado().IndiceFicheroEmpresa = 0;
    for (QString f = siguiente_fichero_empresa(); !f.isEmpty(); f = siguiente_fichero_empresa()) {
        if (f.compare(estado().FicheroEmpresa, Qt::CaseInsensitive) == 0)
            r.push_back(std::make_unique<AmbitoEmpresa>());
        else if (empresa_legible(f))
            r.push_back(std::make_unique<AmbitoEmpresa>(f));
    }
    return r;
}

struct Suma {
    qint32 numero = 0;
    double importe = 0;
};

// The records of a source in one file (dated between `desde` and `hasta` when both are valid)
// and their amount. A missing table fails as the query does.
Suma suma_fuente(const AmbitoEmpresa& a, const Fuente& f, const QDate& desde, const QDate& hasta) {
    // A table that the open company itself does not hold yet (its area has not made it) counts
    // nothing; another file lacking a table the open company holds fails as its query does.
    const QString tabla = QString::fromLatin1(f.tabla);
    if (!base_datos_empresa().existe_tabla(tabla)) return {};
    // The key the amount is looked up by: the table's own first index (receipts keep theirs in
    // `Numero`), or the field named for it.
    QString clave = campo_clave_tabla(QString::fromLatin1(f.tabla));
    if (clave.isEmpty()) clave = QString::fromLatin1(f.clave);
    // A cancelled document was no sale nor purchase; a due still owed of one is owed by nobody.
    QString sql = QStringLiteral("SELECT M.[%1] FROM %2 AS M WHERE 1 = 1%3")
                      .arg(clave, a.tabla(QString::fromLatin1(f.tabla)),
                           f.documento ? condicion_vigente(a, tabla, QStringLiteral("M"))
                                       : condicion_vencimiento_vigente(a.bd(), tabla, QStringLiteral("M"), esquema_ambito(a)));
    QVariantList p;
    if (f.pagado) {
        sql += QStringLiteral(" AND M.[Estado] = ?");
        p << QStringLiteral("Pagado");
    }
    if (desde.isValid() && hasta.isValid()) {
        // Both end days, whatever time a row keeps.
        sql += QStringLiteral(" AND M.[%1] >= ? AND M.[%1] < ?").arg(QString::fromLatin1(f.fecha));
        p << desde.toString(Qt::ISODate) << hasta.addDays(1).toString(Qt::ISODate);
    }
    Suma s;
    auto rs = a.bd().OpenRecordset(sql, TipoRecordset::Dinamico, p);
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint32 clave = rs->valor(0).toInt();
        // An invoice for what is left of it once its credits are taken off.
        s.importe += f.documento ? importe_vigente(a, *clase_documento(QString::fromLatin1(f.documento)), clave,
                                                   QStringLiteral("Total"), true)
                                       .value_or(Importe())
                                       .a_doble()
                                 : importe_registro(clave, QString::fromLatin1(f.tabla), a).value_or(Importe()).a_doble();
        ++s.numero;
    }
    return s;
}

}  // namespace

QStringList filas_estadisticas_empresa(bool modo_b) {
    QStringList r{QStringLiteral("Saldo Actual"), QStringLiteral("Saldo Tesoreria"),
                  QStringLiteral("Fecha Ultima Factura"), QStringLiteral("Importe Ultima Factura")};
    static const char* const nombres[] = {"Presupuestos", "Facturas Venta", "Facturas Compra", "Recibos",
                                          "Ingresos", "Pagos a Proveedores", "Pagos a Representantes",
                                          "Pagos a Empleados", "Gastos", "Notas Venta", "Notas Compra",
                                          "Cobros Notas Venta", "Pagos Notas Compra"};
    for (int i = 0; i < NumFuentes; ++i) {
        if (Fuentes[i].modo_b && !modo_b) continue;
        r << QStringLiteral("Nº Total ") + QString::fromUtf8(nombres[i])
          << QStringLiteral("Importe Total ") + QString::fromUtf8(nombres[i]);
    }
    return r;
}

void calcula_estadisticas_empresa(const PeriodoEmpresa& periodo, bool otras_empresas, bool modo_b,
                                  QStringList& valores) {
    valores = QStringList();
    const int filas = static_cast<int>(filas_estadisticas_empresa(modo_b).size());
    for (int i = 0; i < filas; ++i) valores << QString();
    Suma sumas[NumFuentes];
    QDate ultima;
    for (const auto& a : ambitos(otras_empresas)) {
        // The latest sales invoice of every file: a later date wins, an equal one does not.
        QString sql = QStringLiteral("SELECT M.[Numero], M.[Fecha] FROM %1 AS M WHERE 1 = 1%2")
                          .arg(a->tabla(QStringLiteral("Cabecera Facturas de Venta")),
                               condicion_vigente(*a, QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("M")));
        QVariantList p;
        if (periodo.desde.isValid() && periodo.hasta.isValid()) {
            sql += QStringLiteral(" AND M.[Fecha] >= ? AND M.[Fecha] < ?");
            p << periodo.desde.toString(Qt::ISODate) << periodo.hasta.addDays(1).toString(Qt::ISODate);
        }
        auto rs = a->bd().OpenRecordset(sql + QStringLiteral(" ORDER BY M.[Fecha] DESC LIMIT 1"),
                                        TipoRecordset::Dinamico, p);
        if (!rs->Eof()) {
            const QDate d = rs->valor(1).toDate();
            if (!ultima.isValid() || d > ultima) {
                ultima = d;
                valores[2] = formatea(QVariant(d));
                valores[3] = texto_importe_monedas(importe_vigente(*a, *clase_documento(documentos::FacturasVenta),
                                                                   rs->valor(0).toInt(), QStringLiteral("Total"), true)
                                                       .value_or(Importe())
                                                       .a_doble());
            }
        }
        int fila = 4;
        for (int i = 0; i < NumFuentes; ++i) {
            if (Fuentes[i].modo_b && !modo_b) continue;
            const Suma s = suma_fuente(*a, Fuentes[i], periodo.desde, periodo.hasta);
            sumas[i].numero += s.numero;
            sumas[i].importe += s.importe;
            valores[fila++] = formatea(QVariant(sumas[i].numero));
            valores[fila++] = texto_importe_monedas(sumas[i].importe);
        }
        auto imp = [&](int i) { return Fuentes[i].modo_b && !modo_b ? 0.0 : sumas[i].importe; };
        valores[0] = texto_importe_monedas(imp(1) + imp(9) - imp(2) - imp(10));
        valores[1] = texto_importe_monedas(imp(3) + imp(4) + imp(11) - imp(5) - imp(6) - imp(7) - imp(8) - imp(12));
    }
}

QStringList columnas_acumulados_empresa(bool modo_b) {
    QStringList r;
    for (const Fuente& f : Fuentes)
        if (f.titulo && (modo_b || !f.modo_b)) r << QString::fromUtf8(f.titulo);
    return r;
}

void calcula_acumulados_empresa(bool otras_empresas, bool modo_b,
                                const std::function<void(const FilaAcumuladosEmpresa&)>& fila) {
    const auto files = ambitos(otras_empresas);
    const QDate hoy_ = hoy();
    QDate primera = hoy_;
    for (const auto& a : files) {
        QStringList tablas{QStringLiteral("Cabecera Facturas de Venta")};
        if (modo_b) tablas << QStringLiteral("Cabecera Notas de Venta");
        for (const QString& t : tablas) {
            const QDate d = QDate::fromString(
                a->bd()
                    .valor_consulta(QStringLiteral("SELECT substr(MIN(M.[Fecha]), 1, 10) FROM %1 AS M").arg(a->tabla(t)))
                    .toString(),
                Qt::ISODate);
            if (d.isValid() && d < primera) primera = d;
        }
    }
    std::vector<const Fuente*> fuentes;
    for (const Fuente& f : Fuentes)
        if (f.titulo && (modo_b || !f.modo_b)) fuentes.push_back(&f);
    const std::size_t n = fuentes.size();
    std::vector<double> suma(n, 0.0);
    int meses = 0;
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    for (QDate d(primera.year(), primera.month(), 1); d <= hoy_; d = d.addMonths(1)) {
        FilaAcumuladosEmpresa f{es.standaloneMonthName(d.month()) + QLatin1Char(' ') + QString::number(d.year()),
                                std::vector<double>(n, 0.0)};
        const QDate fin = d.addMonths(1).addDays(-1);
        for (const auto& a : files)
            for (std::size_t k = 0; k < n; ++k) f.importes[k] += suma_fuente(*a, *fuentes[k], d, fin).importe;
        for (std::size_t k = 0; k < n; ++k) suma[k] += f.importes[k];
        ++meses;
        fila(f);
    }
    FilaAcumuladosEmpresa media{QStringLiteral("Media Mensual"), suma};
    for (double& v : media.importes) v /= meses;
    fila({QStringLiteral("Suma"), suma});
    fila(media);
}

}  // namespace tarnex

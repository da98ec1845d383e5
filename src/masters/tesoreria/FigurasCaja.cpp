#include "masters/tesoreria/FigurasCaja.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/data/TotalesDocumento.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"

#include <array>

namespace tarnex {

namespace {

struct Origen {
    const char* titulo;
    const char* tabla;
    const char* fecha;
    bool pagados;
    int signo;
};

// In the order of the rows; the last two only with the note documents.
constexpr std::array<Origen, 8> Origenes = {{
    {"Recibos", "Recibos de Clientes", "Vencimiento", true, 1},
    {"Ingresos", "Ingresos", "Fecha", false, 1},
    {"Pagos a Proveedores", "Pagos a Proveedores", "Vencimiento", true, -1},
    {"Pagos a Representantes", "Pagos a Representantes", "Vencimiento", true, -1},
    {"Pagos a Empleados", "Pagos a Empleados", "Vencimiento", true, -1},
    {"Gastos", "Gastos", "Fecha", false, -1},
    {"Cobros Notas Venta", "Cobros de Notas de Venta", "Vencimiento", true, 1},
    {"Pagos Notas Compra", "Pagos de Notas de Compra", "Vencimiento", true, -1},
}};

std::size_t origenes(bool modo_b) { return modo_b ? 8 : 6; }

}  // namespace

QStringList filas_estadisticas_caja(bool modo_b) {
    QStringList r = {QStringLiteral("Saldo Actual")};
    for (std::size_t i = 0; i < origenes(modo_b); ++i) {
        const QString t = QString::fromUtf8(Origenes[i].titulo);
        r << QStringLiteral("Nº Total ") + t << QStringLiteral("Importe Total ") + t;
    }
    return r;
}

QStringList estadisticas_caja(qint32 caja, const FiltroFechas& filtro, const QStringList& ficheros, bool modo_b) {
    std::array<double, 8> sumas{};
    std::array<qint32, 8> cuentas{};
    for (const QString& f : ficheros) {
        std::shared_ptr<BaseDatos> propia;
        if (!f.isEmpty()) propia = BaseDatos::abre(ruta_fichero_empresa(f), true);
        BaseDatos& bd = propia ? *propia : base_datos_empresa();
        for (std::size_t i = 0; i < origenes(modo_b); ++i) {
            const Origen& o = Origenes[i];
            const QString tabla = QString::fromUtf8(o.tabla);
            if (!bd.existe_tabla(tabla)) continue;
            const DefTabla def = bd.definicion_tabla(tabla);
            const QString clave = def.primer_indice() ? def.primer_indice()->Campos.first() : def.Campos.front().Nombre;
            QString sql = QStringLiteral("SELECT [%1] FROM [%2] WHERE [Caja] = ?").arg(clave, tabla);
            QVariantList p = {caja};
            if (o.pagados) sql += QStringLiteral(" AND [Estado] = 'Pagado'");
            if (filtro.activo) {
                // Dates may carry a time: the last day counts whole.
                sql += QStringLiteral(" AND [%1] >= ? AND [%1] < ?").arg(QString::fromUtf8(o.fecha));
                p << filtro.desde << filtro.hasta.addDays(1);
            }
            auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
            for (; !rs->Eof(); rs->MoveNext()) {
                ++cuentas[i];
                sumas[i] += a_doble(importe_en_moneda(rs->valor(0).toInt(), tabla, f));
            }
        }
    }
    const int moneda = estado().MonedaPrincipal;
    double saldo = 0;
    QStringList r;
    for (std::size_t i = 0; i < origenes(modo_b); ++i) {
        saldo += Origenes[i].signo * sumas[i];
        r << formatea(cuentas[i]) << formatea(sumas[i], moneda);
    }
    r.prepend(texto_importe_monedas(redondea(saldo, 4)));
    return r;
}

}  // namespace tarnex
